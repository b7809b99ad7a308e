#include "masterfiles/frmdetalles.h"

#include "masterfiles/detalles.h"

namespace vq::maestros {

frmDetalles::frmDetalles(QWidget* parent)
    : frmFichaRegistro(new LogicaDetalles, parent)
{
    construye_y_carga();
}

} // namespace vq::maestros
