#pragma once
// frmClientes and frmProveedores: the windows of the customers and suppliers
// files, one party window over one party logic. Code and name above three
// tabs of their own (general, commercial and miscellaneous data), then the
// figure tabs of the party (statistics, months, documents).

#include "masterfiles/frmfichacifrasmaestra.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace vq::maestros {

class LogicaTerceros;

class frmTerceros : public frmFichaCifrasMaestra {
    Q_OBJECT
public:
    LogicaTerceros& terceros() const;

    QComboBox* comImpuestos = nullptr;
    QComboBox* comPortes = nullptr;
    QCheckBox* cSMS = nullptr; // customers
    QLabel* ImagenCliente = nullptr; // customers
    QLabel* etiEuroRiesgo = nullptr; // etiEuro(43)
    QLabel* picEuroRiesgo = nullptr; // picEuro(43)
    QLabel* picPtsRiesgo = nullptr; // picPts(43)
    QMap<int, QLabel*> etiNombre; // beside the look-up boxes
    QMap<int, QPushButton*> btnBuscar;
    QMap<int, QTimer*> timerBuscar;
    QPushButton* cmdCalculoIban = nullptr;
    QPushButton* btnAnotaciones = nullptr;
    QTabWidget* pestañasFicha = nullptr;

    // F4 or btnBuscar on a look-up box.
    void busca_codigo(int caja);
    // The card of the record shown, on the program's printer object.
    void imprime_ficha();

protected:
    frmTerceros(LogicaTerceros* logica, QWidget* parent);
    bool pestañas_activas() const override;
    void refresca_extras() override;
    void al_salir_campo(int i) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye_pestañas();
    int m_versionRegistro = -1;
};

class frmClientes : public frmTerceros {
    Q_OBJECT
    Q_PROPERTY(bool AltaTPV READ altaTPV WRITE setAltaTPV)
    Q_PROPERTY(QString Resultado1 READ resultado1)
    Q_PROPERTY(bool Eleccion READ eleccion)
public:
    explicit frmClientes(QWidget* parent = nullptr);
    bool altaTPV() const;
    void setAltaTPV(bool v);
    QString resultado1() const;
    bool eleccion() const;
};

class frmProveedores : public frmTerceros {
    Q_OBJECT
public:
    explicit frmProveedores(QWidget* parent = nullptr);
};

} // namespace vq::maestros
