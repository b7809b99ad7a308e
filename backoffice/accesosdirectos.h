#pragma once
// The shortcuts panel's logic: the buttons of [Accesos Directos] marked
// visible, in their order, and the main-window command each one runs. The
// command comes from the panel's own table, matched exactly by the row's
// Comando; a name read from the file is never run as it stands.

#include <QList>
#include <QString>

namespace vq::backoffice {

struct AccesoDirecto {
    QString comando; // the row's Comando: what it does and its picture
    QString texto; // the tooltip
};

// The rows whose Visible is true, by Orden. Errors go to the caller.
QList<AccesoDirecto> lee_accesos_directos();

// The main-window command of a Comando ("mnuFicClientes_Click"), or "" for one
// that runs nothing (a command not in the table, "Reservas", or one the main
// window does not offer).
QString accion_acceso(const QString& comando);
// The icon theme's picture of a command, or "" for the commands without one.
QString imagen_acceso(const QString& comando);

} // namespace vq::backoffice
