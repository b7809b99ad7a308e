#pragma once
// frmIngresosGastos: the cash income or expenses window. The caller sets
// NombreDocumento ("Ingresos" or "Gastos") after creating it, so the window
// builds its record form for that kind then; the record form adds the
// amount's currency and its other-currency label, the till with its search,
// and the print button with the kind's print formats.

#include "forms/frmficharegistro.h"

class QLabel;
class QMenu;
class QTimer;
class QToolButton;

namespace vq::maestros {

class LogicaIngresosGastos;

class FichaIngresosGastos : public frmFichaRegistro {
    Q_OBJECT
public:
    explicit FichaIngresosGastos(const QString& NombreDocumento, QWidget* parent = nullptr);

    LogicaIngresosGastos& ingresos() const;

    QLabel* etiNombre1 = nullptr; // the entry's currency
    QLabel* etiNombre3 = nullptr; // the till's name
    QLabel* etiEuro1 = nullptr; // the amount in the other currency
    QLabel* picEuro1 = nullptr;
    QLabel* picPts1 = nullptr;
    QToolButton* btnBuscar3 = nullptr;
    QTimer* timerBuscar3 = nullptr;
    QMenu* menuImprimir = nullptr;

    // The print button and Ctrl+I: the first format.
    void imprime_primero();
    // F4 and the search button: the till search.
    void busca_caja();

protected:
    void refresca_extras() override;
    void al_salir_campo(int i) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye_extras();
};

class frmIngresosGastos : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString NombreDocumento READ nombreDocumento WRITE setNombreDocumento)
    Q_PROPERTY(QString CodigoBusqueda READ codigoBusqueda WRITE setCodigoBusqueda)
    Q_PROPERTY(QString AltaRapida READ altaRapida WRITE setAltaRapida)
    Q_PROPERTY(int CreandoAlta READ creandoAlta WRITE setCreandoAlta)
public:
    explicit frmIngresosGastos(QWidget* parent = nullptr);

    QString nombreDocumento() const { return m_nombre; }
    // Builds and loads the record form of the kind (once).
    void setNombreDocumento(const QString& nombre);
    QString codigoBusqueda() const { return m_codigo; }
    void setCodigoBusqueda(const QString& v);
    QString altaRapida() const { return m_alta; }
    void setAltaRapida(const QString& v);
    int creandoAlta() const;
    void setCreandoAlta(int v);

    // The record form; null until the kind is known.
    FichaIngresosGastos* ficha() const { return m_ficha; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QString m_nombre;
    QString m_codigo;
    QString m_alta;
    int m_creando = 0;
    FichaIngresosGastos* m_ficha = nullptr;
};

} // namespace vq::maestros
