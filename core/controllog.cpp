#include "core/controllog.h"

#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/vbruntime.h"

#include <QDate>
#include <QTime>

namespace vq::auditoria {

const QStringList& nombres_operaciones_log()
{
    static const QStringList nombres { QStringLiteral("Todos"), QStringLiteral("eliminar ticket completo"),
        QStringLiteral("eliminar lineas ticket"), QStringLiteral("cambiar unidades de las líneas"),
        QStringLiteral("cambiar precios"), QStringLiteral("Varios"), QStringLiteral("Abrir Cajon"),
        QStringLiteral("Retirada Efectivo Cajón Autocobro"), QStringLiteral("Impresiones Tickets"),
        QStringLiteral("Cambio Mesa") };
    return nombres;
}

QString nombre_operacion_log(int64_t codigo)
{
    const QStringList& nombres = nombres_operaciones_log();
    if (codigo >= 1 && codigo < nombres.size())
        return nombres[int(codigo)];
    return QString::number(codigo);
}

void registra_log_usuario(int Operacion, int32_t Camarero, int32_t Ticket, const QString& Referencia,
    const QString& Descripcion, int32_t Cantidad, Currency pvp, Currency Modificado, Currency Total)
{
    // One statement: it lands whole or not at all, inside the caller's
    // transaction when one is open (and goes with it), committed on its own
    // otherwise. A text longer than its column is refused by the file before
    // the row is written.
    const QTime ahora = QTime::currentTime();
    base_empresa_abierta().execute(
        QStringLiteral("INSERT INTO Logusuarios (fecha, Hora, Operacion, Camarero, Ticket, Referencia, Descripcion, "
                       "Cantidad, pvp, Modificado, Total) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { QDate::currentDate(), QTime(ahora.hour(), ahora.minute(), ahora.second()), Operacion, Camarero, Ticket,
            Referencia, Descripcion, Cantidad, QVariant::fromValue(pvp), QVariant::fromValue(Modificado),
            QVariant::fromValue(Total) });
}

int32_t cantidad_log(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    return vb::clng(t);
}

} // namespace vq::auditoria
