#pragma once
// frmIngresosGastos: the cash income or expenses window. The caller sets
// NombreDocumento ("Ingresos" or "Gastos") after creating it, so the window
// builds its record form for that kind then; the record form adds the
// amount's currency and its other-currency label, the till with its search,
// and the print button with the kind's print formats.

#include "forms/frmfichaportipo.h"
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

class frmIngresosGastos : public frmFichaPorTipo {
    Q_OBJECT
public:
    explicit frmIngresosGastos(QWidget* parent = nullptr);

    // The record form; null until the kind is known.
    FichaIngresosGastos* ficha() const { return static_cast<FichaIngresosGastos*>(ficha_base()); }

protected:
    frmFichaRegistro* crea_ficha(const QString& nombre) override;
};

} // namespace vq::maestros
