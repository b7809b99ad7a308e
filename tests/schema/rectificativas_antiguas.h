#pragma once
// The rectifying invoices' tables as an older version left them: no column
// saying what each one rectifies, and the tickets' mark of their invoice.

#include "platform/db/database.h"

namespace vq::test {

inline void crea_rectificativas_antiguas(db::Database& base)
{
    for (const auto& [tabla, parte] : { std::pair { "Cabecera Facturas Rectificativas de Venta", "Cliente" },
             std::pair { "Cabecera Facturas Rectificativas de Compra", "Proveedor" } }) {
        db::TableDef t;
        t.name = QString::fromUtf8(tabla);
        t.fields = { db::FieldDef(QStringLiteral("Numero"), db::FieldType::Long),
            db::FieldDef(QString::fromUtf8(parte), db::FieldType::Long),
            db::FieldDef(QStringLiteral("Fecha"), db::FieldType::Date) };
        base.createTable(t);
    }
    db::TableDef l;
    l.name = QStringLiteral("Lineas Facturas Rectificativas de Venta");
    l.fields = { db::FieldDef(QStringLiteral("Numero"), db::FieldType::Long),
        db::FieldDef(QStringLiteral("Linea"), db::FieldType::Long),
        db::FieldDef(QStringLiteral("Articulo"), db::FieldType::Text, 25) };
    base.createTable(l);
    for (const char* c : { "FacturaTicket", "VentaEnFactura" })
        base.addField(QStringLiteral("Cabecera Tickets de Venta"), db::FieldDef(QString::fromUtf8(c), db::FieldType::Long));
}

} // namespace vq::test
