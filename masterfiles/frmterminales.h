#pragma once
// frmTerminales: the window of the terminals file on the record-form window,
// with its extra function keys (F2 add, F3 search, F7 delete, F8 close, F9
// save, F10 cancel, Page Up and Page Down previous and next).

#include "forms/frmficharegistro.h"

namespace vq::maestros {

class LogicaTerminales;

class frmTerminales : public frmFichaRegistro {
    Q_OBJECT
public:
    explicit frmTerminales(QWidget* parent = nullptr);
    LogicaTerminales& terminales() const;

protected:
    void al_salir_campo(int i) override;
    bool eventFilter(QObject* o, QEvent* e) override;
};

} // namespace vq::maestros
