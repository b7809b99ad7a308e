/*
 * Turns rows of the movement tables and of Logusuarios into plain structs in key order, so that a
 * test can compare a whole list with ==. Both readers take a snapshot from the open company
 * database, which must therefore be open before they are called.
 */
#pragma once
// Reading back the movement rows and log lines a cash machine wrote.

#include "core/estado.h"
#include "platform/currency.h"
#include "platform/db/database.h"

#include <QList>
#include <QString>

namespace vq::test {

struct Movimiento {
    int numero = 0;
    Currency importe;
    int caja = 0;
    QString causante;
    bool operator==(const Movimiento&) const = default;
};

inline QList<Movimiento> movimientos(const QString& tabla)
{
    // Any name but Ingresos is taken to have the key Numero Gasto. An empty table gives an empty
    // list.
    const QString clave = tabla == u"Ingresos" ? QStringLiteral("Numero Ingreso") : QStringLiteral("Numero Gasto");
    auto rs = base_empresa_abierta().openRecordset(
        QStringLiteral("SELECT * FROM [%1] ORDER BY [%2]").arg(tabla, clave), db::RecordsetType::Snapshot);
    QList<Movimiento> r;
    for (; !rs->eof(); rs->moveNext())
        r.append({ rs->value(clave).toInt(), Currency::fromDouble(rs->value(QStringLiteral("Importe")).toDouble()),
            rs->value(QStringLiteral("Caja")).toInt(), rs->value(QStringLiteral("Causante")).toString() });
    return r;
}

struct LineaLog {
    int operacion = 0;
    int camarero = 0;
    QString descripcion;
    double pvp = 0;
    // pvp is compared as an exact double, so expected values must be written as the stored number
    // reads back.
    bool operator==(const LineaLog&) const = default;
};

inline QList<LineaLog> lineas_log()
{
    auto rs = base_empresa_abierta().openRecordset(
        QStringLiteral("SELECT * FROM [Logusuarios] ORDER BY [Id]"), db::RecordsetType::Snapshot);
    QList<LineaLog> r;
    for (; !rs->eof(); rs->moveNext())
        r.append({ rs->value(QStringLiteral("Operacion")).toInt(), rs->value(QStringLiteral("Camarero")).toInt(),
            rs->value(QStringLiteral("Descripcion")).toString(), rs->value(QStringLiteral("pvp")).toDouble() });
    return r;
}

} // namespace vq::test
