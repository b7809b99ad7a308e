#pragma once
// frmTurnos: the window of the shifts file on the record-form window, with
// its till and terminal combos and the list of waiters assigned.

#include "forms/frmficharegistro.h"

class QComboBox;
class QListWidget;

namespace vq::caja {

class LogicaTurnos;

class frmTurnos : public frmFichaRegistro {
    Q_OBJECT
public:
    explicit frmTurnos(QWidget* parent = nullptr);

    LogicaTurnos& turnos() const;

    QComboBox* cmbCaja = nullptr;
    QComboBox* cmbTerminal = nullptr;
    QListWidget* lstCamareros = nullptr;

protected:
    void refresca_extras() override;
    void al_salir_campo(int i) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

} // namespace vq::caja
