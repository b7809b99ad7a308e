#include "masterfiles/frmdetalles.h"

#include "masterfiles/detalles.h"
#include "platform/twips.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace vq::maestros {

frmDetalles::frmDetalles(QWidget* parent)
    : frmFichaRegistro(new LogicaDetalles, parent)
{
    // The code column is practically hidden: the list shows the texts.
    lvLista->header()->setMinimumSectionSize(0);
    lvLista->setColumnWidth(0, twipsToPixels(logica().descripcion().columnas[0].ancho));
    construye_y_carga();
}

} // namespace vq::maestros
