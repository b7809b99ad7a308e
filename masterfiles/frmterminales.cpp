/*
 * Ties LogicaTerminales to the general record form: the base window handles the record, while this
 * class adds tooltips, the function keys and one reaction on leaving the code box. The logic
 * object handed to the base at construction is the one terminales() casts back to its own type.
 */
#include "masterfiles/frmterminales.h"

#include "masterfiles/terminales.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolBar>

namespace vq::maestros {

frmTerminales::frmTerminales(QWidget* parent)
    : frmFichaRegistro(new LogicaTerminales, parent)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    // The tooltips name the function keys too.
    for (const auto& [clave, ayuda] : { std::pair { "guardar", "Guardar (F9, Ctrl+G)" },
             { "cancelar", "Cancelar (F10, Ctrl+C)" }, { "añadir", "Añadir (F2, Ctrl+D)" },
             { "eliminar", "Eliminar (F7, Ctrl+M)" }, { "anterior", "Anterior (Re Pag, Ctrl+flecha izq.)" },
             { "siguiente", "Siguiente (Av Pag, Ctrl+flecha der.)" }, { "buscar", "Buscar (F3, Ctrl+B)" },
             { "salir", "Salir (F8, Ctrl+S)" } })
        if (QAction* a = accion(QString::fromUtf8(clave)))
            a->setToolTip(QString::fromUtf8(ayuda));
    // Called from this constructor's body, where virtual calls already reach the overrides below;
    // from the base constructor they would not.
    construye_y_carga();
}

LogicaTerminales& frmTerminales::terminales() const { return static_cast<LogicaTerminales&>(logica()); }

void frmTerminales::al_salir_campo(int i)
{
    if (i == LogicaTerminales::Codigo)
        terminales().sale_codigo();
}

bool frmTerminales::eventFilter(QObject* o, QEvent* e)
{
    // A key used as a function key stops here and reaches neither the field nor the base filter.
    if (e->type() == QEvent::KeyPress && tecla_funcion_ficha(static_cast<QKeyEvent*>(e)))
        return true;
    return frmFichaRegistro::eventFilter(o, e);
}

} // namespace vq::maestros
