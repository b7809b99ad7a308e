#include "core/logusuarios.h"

#include "platform/db/database.h"

#include <QDateTime>

namespace vq {

void registra_log_usuario(db::Database& bd, const LineaLogUsuario& l)
{
    const QDateTime ahora = QDateTime::currentDateTime();
    // The time alone is a date of day 0, as the log viewer reads it.
    const QDateTime hora(QDate(1899, 12, 30), ahora.time());
    bd.execute(QStringLiteral("INSERT INTO [Logusuarios] ([fecha], [Hora], [Operacion], [Camarero], [Ticket], "
                              "[Referencia], [Descripcion], [Cantidad], [pvp], [Modificado], [Total]) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { QDateTime(ahora.date(), QTime(0, 0)), hora, l.operacion, l.camarero, l.ticket, l.referencia, l.descripcion,
            l.cantidad, l.pvp.toDouble(), l.modificado, l.total });
}

} // namespace vq
