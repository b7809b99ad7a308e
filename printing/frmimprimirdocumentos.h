#pragma once
// frmImprimirDocumentos, "Imprimir Documentos": prints records of a table
// through a print format (the record on show, a selection, a search or all),
// in copies on a chosen printer; "Crear PDF" opens the record on show as a
// PDF and "E-Mail" hands that PDF to the e-mail form. Inputs: tabla,
// CodigoFormato, CodigoRegistro; the caller writes the format's name into
// etiFormato2. The work itself is in printing/imprimirdocumentos.h.

#include "printing/imprimirdocumentos.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

namespace vq::impresion {

class frmImprimirDocumentos : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString tabla READ tabla WRITE setTabla)
    Q_PROPERTY(int CodigoFormato READ codigoFormato WRITE setCodigoFormato)
    Q_PROPERTY(QString CodigoRegistro READ codigoRegistro WRITE setCodigoRegistro)
public:
    explicit frmImprimirDocumentos(QWidget* parent = nullptr);

    QString tabla() const { return m_logica.tabla; }
    void setTabla(const QString& t) { m_logica.tabla = t; }
    int codigoFormato() const { return m_logica.CodigoFormato; }
    void setCodigoFormato(int c) { m_logica.CodigoFormato = c; }
    QString codigoRegistro() const { return m_logica.CodigoRegistro; }
    void setCodigoRegistro(const QString& c) { m_logica.CodigoRegistro = c; }

    QRadioButton* optActual = nullptr;
    QRadioButton* optSeleccion = nullptr;
    QRadioButton* optBusqueda = nullptr;
    QRadioButton* optTodos = nullptr;
    QGroupBox* frameSeleccion = nullptr;
    std::array<QCheckBox*, 2> chkSeleccion {};
    std::array<QComboBox*, 2> comCampoSeleccion {};
    std::array<QComboBox*, 2> comOperador1 {};
    std::array<QLineEdit*, 2> texSeleccion {};
    QComboBox* comOperador2 = nullptr;
    QGroupBox* frameBusqueda = nullptr;
    QComboBox* comCampoBusqueda = nullptr;
    QLineEdit* texBusqueda = nullptr;
    QRadioButton* optBusEmpieza = nullptr;
    QRadioButton* optBusContiene = nullptr;
    QRadioButton* optBusTermina = nullptr;
    QCheckBox* chkBusMayusculas = nullptr;
    QTreeWidget* lvRegistros = nullptr;
    QLineEdit* texCopias = nullptr;
    QSpinBox* updownCopias = nullptr;
    QComboBox* comImpresora = nullptr;
    QPushButton* btnPropiedades = nullptr;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnWeb = nullptr;
    QPushButton* btnEmail = nullptr;
    QPushButton* btnSalir = nullptr;
    QLabel* etiFormato1 = nullptr;
    QLabel* etiFormato2 = nullptr;

    // Fills the dialog from its inputs; done once, when it first shows.
    void carga();
    void optSeleccion_Click();
    void optBusqueda_Click();
    void chkSeleccion_Click(int i);
    void comImpresora_Click();
    void btnPropiedades_Click();
    void btnImprimir_Click();
    void btnWeb_Click();
    void btnEmail_Click();

    // What the controls ask for.
    ImprimirDocumentos::Peticion peticion() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The record's PDF handed to uso; a message when no file was written.
    void con_pdf(const std::function<void(const QString&)>& uso);

    ImprimirDocumentos m_logica;
    bool m_cargado = false;
};

} // namespace vq::impresion
