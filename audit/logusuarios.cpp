/*
 * Appends one row to the operation log on the open company's connection, cutting the two texts to
 * fixed lengths first.
 */
#include "audit/logusuarios.h"

#include "core/estado.h"
#include "platform/db/database.h"

#include <QDateTime>

namespace vq::auditoria {

void registra_log_usuario(int16_t operacion, int16_t camarero, double ticket, const QString& referencia,
    const QString& descripcion, int16_t cantidad, Currency pvp, Currency modificado, Currency total)
{
    db::Database& base = base_empresa_abierta();
    // Read once, so that date and time belong to the same instant even around midnight.
    const QDateTime ahora = QDateTime::currentDateTime();
    // Date and time go to separate columns: 14:30 is stored as 30 December 1899 14:30, the zero
    // day of Automation dates.
    base.execute(QStringLiteral("INSERT INTO [Logusuarios] ([fecha], [Hora], [Operacion], [Camarero], [Ticket], "
                                "[Referencia], [Descripcion], [Cantidad], [pvp], [Modificado], [Total]) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { QDateTime(ahora.date(), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), ahora.time()), int(operacion),
            int(camarero), ticket, referencia.left(25), descripcion.left(250), int(cantidad), pvp.toDouble(),
            modificado.toDouble(), total.toDouble() });
}

} // namespace vq::auditoria
