/*
 * Writes one log row into the open company with a single bound INSERT.
 */
#include "core/logusuarios.h"

#include "core/estado.h"
#include "platform/db/database.h"

#include <QDateTime>

namespace vq {

void registra_log_usuario(int32_t operacion, int32_t camarero, double ticket, const QString& referencia,
    const QString& descripcion, int32_t cantidad, double precio, double modificado, double total)
{
    // The clock is read once, so the date and the hour belong to the same moment even around
    // midnight.
    const QDateTime ahora = QDateTime::currentDateTime();
    // The hour is stored on 30 December 1899, the day zero of Access dates, in whole seconds:
    // 45296789 ms becomes 45296000, which is 12:34:56.
    base_empresa_abierta().execute(
        QStringLiteral("INSERT INTO [Logusuarios] ([fecha], [Hora], [Operacion], [Camarero], [Ticket], [Referencia], "
                       "[Descripcion], [Cantidad], [pvp], [Modificado], [Total]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?)"),
        { QDateTime(ahora.date(), QTime(0, 0)),
            QDateTime(QDate(1899, 12, 30),
                QTime::fromMSecsSinceStartOfDay(ahora.time().msecsSinceStartOfDay() / 1000 * 1000)),
            operacion, camarero, ticket, referencia, descripcion, cantidad, precio, modificado, total });
}

} // namespace vq
