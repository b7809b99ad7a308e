#pragma once
// The wait window and the folder picker.

#include "core/esperacancelable.h"
#include "core/mensajeespera.h"

#include <QDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListView;
class QPushButton;

namespace vq {

class frmMensaje : public QWidget {
    Q_OBJECT
public:
    explicit frmMensaje(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};

// The wait window behind muestra_mensaje_espera: one default instance,
// created when first shown and deleted when hidden.
class VentanaEsperaQt : public VentanaEspera {
public:
    ~VentanaEsperaQt() override;
    void muestra(const QString& texto) override;
    void oculta() override;
    frmMensaje* ventana() const { return m_ventana; }

private:
    QPointer<frmMensaje> m_ventana;
};

// The wait that can be cancelled: a dialog with the text, a running bar and
// "Cancelar", modal to the whole program while it is shown.
class VentanaCancelableQt : public VentanaCancelable {
public:
    ~VentanaCancelableQt() override;
    void empieza(const QString& texto) override;
    bool sigue() override;
    void termina() override;
    QProgressDialog* dialogo() const { return m_dialogo; }

private:
    QPointer<QProgressDialog> m_dialogo;
};

// Registers the program's wait window and its wait that can be cancelled.
void instala_ventana_espera();

// The drive part of a folder: up to and including its first ":" ("" when it
// has none).
QString unidad_de_carpeta(const QString& carpeta);

class frmCarpetas : public QDialog {
    Q_OBJECT
public:
    explicit frmCarpetas(QWidget* parent = nullptr);

    void setCarpeta(const QString& carpeta) { m_carpeta = carpeta; }
    QString Resultado() const { return m_resultado; }
    bool Eleccion() const { return m_eleccion; }

    QComboBox* driveCarpetas = nullptr;
    QListView* dirCarpetas = nullptr;
    QPushButton* btnAceptar = nullptr;
    QPushButton* btnCancelar = nullptr;

    // The folder list's path.
    QString rutaCarpetas() const { return m_ruta; }
    void setRutaCarpetas(const QString& ruta);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void situa_carpeta_inicial();
    void driveCarpetas_Change();
    void btnAceptar_Click();
    void btnCancelar_Click();

    QFileSystemModel* m_modelo = nullptr;
    QString m_carpeta;
    QString m_resultado;
    bool m_eleccion = false;
    QString m_ruta;
};

} // namespace vq
