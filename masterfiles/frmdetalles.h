#pragma once
// frmDetalles: the window of the line details file on the record-form window.

#include "forms/frmficharegistro.h"

namespace vq::maestros {

class frmDetalles : public frmFichaRegistro {
    Q_OBJECT
public:
    explicit frmDetalles(QWidget* parent = nullptr);
};

} // namespace vq::maestros
