#pragma once
// The window of the collection and payment entries. Its caller names the
// kind (NombreDocumento) after creating it, so the window builds its record
// form for that kind when it is told: frmRecibosPagos holds the record form
// FichaRecibosPagos, which shows the state of LogicaRecibos.

#include "forms/frmfichaportipo.h"
#include "forms/frmficharegistro.h"
#include "treasury/recibos.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

namespace vq::tesoreria {

class FichaRecibosPagos : public frmFichaRegistro {
    Q_OBJECT
public:
    explicit FichaRecibosPagos(const QString& NombreDocumento, QWidget* parent = nullptr);

    LogicaRecibos& recibos() const { return static_cast<LogicaRecibos&>(logica()); }

    QLabel* etiNombre1 = nullptr; // the amount's currency
    QLabel* etiEuro1 = nullptr; // the amount in the other currency
    QLabel* picEuro1 = nullptr; // the currency picture beside it
    QLabel* picPts1 = nullptr;
    QLabel* etiNombre3 = nullptr; // the party's name
    QLabel* etiNombre4 = nullptr; // the till's name
    QPushButton* btnBuscar3 = nullptr;
    QPushButton* btnBuscar4 = nullptr;
    QComboBox* comEstado = nullptr;
    QPushButton* cmdCalculoIban = nullptr;
    QTimer* timerBuscar3 = nullptr;
    QTimer* timerBuscar4 = nullptr;
    QMenu* menuImprimir = nullptr;

    void btnBuscar_Click(int campo);

protected:
    void refresca_extras() override;
    void al_salir_campo(int i) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye_extras();
    void imprime_primero();
};

class frmRecibosPagos : public frmFichaPorTipo {
    Q_OBJECT
public:
    explicit frmRecibosPagos(QWidget* parent = nullptr);

    // The record form; null until the kind is known.
    FichaRecibosPagos* ficha() const { return static_cast<FichaRecibosPagos*>(ficha_base()); }

protected:
    frmFichaRegistro* crea_ficha(const QString& nombre) override;
};

} // namespace vq::tesoreria
