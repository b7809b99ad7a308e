// Base-table step, sections 1 to 19: tip and payment fields, the payment
// method "Entrada", line details, extra families, reservations, family
// fields, shortcuts, dining rooms, tables, annotations and ticket notes.
#include "schema/campos_base.h"

namespace vq::schema::campos_base {

using db::FieldType;

namespace {

    // Creates the table when the file lacks it; true when it was created.
    bool crea_si_falta(db::Database& base, const db::TableDef& def)
    {
        // Only the name is compared. A table that is already there keeps its columns and indexes
        // as they are, so a later change to a definition below does not reach files that have the
        // table.
        if (hay_tabla(base, def.name))
            return false;
        base.createTable(def);
        // Callers seed only on true. That way rows a user has since deleted do not come back on
        // the next run.
        return true;
    }

    // Writes the seed rows into a table that reads empty.
    void siembra(db::Database& base, const QString& tabla, const QStringList& campos, const QList<QVariantList>& filas)
    {
        // The name is put into the SQL text because a table name cannot be bound as a parameter.
        // The brackets let it contain spaces, as in "Accesos Directos".
        auto rs = base.openRecordset(QStringLiteral("SELECT * FROM [%1]").arg(tabla), db::RecordsetType::Dynaset);
        // The seed goes in whole or not at all: one existing row is enough to skip it, and nothing
        // is merged.
        if (rs->recordCount() == 0) {
            for (const QVariantList& fila : filas) {
                rs->addNew();
                // Values pair with columns by position, and the column list sets the count. A row
                // that is too short gives an invalid QVariant for the missing places instead of
                // failing, and surplus values are ignored.
                for (int i = 0; i < campos.size(); ++i)
                    rs->setValue(campos[i], fila.value(i));
                rs->update();
            }
        }
        rs->close();
    }

} // namespace

// The lambdas capture by reference, including the local table name, so they must run before
// seccion returns. Each change first looks for what it adds, which lets the whole step run again
// on a file that already has it.
void secciones_tickets_pagos(db::Database& base)
{
    const QString cabecera = QStringLiteral("Cabecera Tickets de Venta");
    seccion(
        base, [&] { anade_si_falta(base, QStringLiteral("Familias"), si_no(QStringLiteral("Descripcion Centrada"))); });
    seccion(base,
        [&] { anade_si_falta(base, QStringLiteral("Articulos"), si_no(QStringLiteral("Descripcion Centrada"))); });
    seccion(base, [&] {
        anade_si_falta(base, QStringLiteral("Clientes"), numero(QStringLiteral("Propina"), FieldType::Single));
    });
    seccion(base, [&] {
        // Each of the eight fields is looked for by itself.
        const QList<db::FieldDef> campos = {
            numero(QStringLiteral("Porcentaje Propina"), FieldType::Single),
            numero(QStringLiteral("Importe Propina"), FieldType::Single),
            texto(QStringLiteral("FormaPago1"), 10),
            texto(QStringLiteral("FormaPago2"), 10),
            texto(QStringLiteral("FormaPago3"), 10),
            numero(QStringLiteral("Entrega1"), FieldType::Single),
            numero(QStringLiteral("Entrega2"), FieldType::Single),
            numero(QStringLiteral("Entrega3"), FieldType::Single),
        };
        // The result is ignored on purpose: a file with some of the eight fields still gets the
        // others.
        for (const db::FieldDef& f : campos)
            anade_si_falta(base, cabecera, f);
    });
    seccion(base, [&] {
        const QString formas = QStringLiteral("Formas de Pago");
        // The new column also marks that the payment method was inserted. Only the run that adds
        // the column goes on, so later runs neither duplicate "Entrada" nor restore it after a
        // user deletes or renames it.
        if (!anade_si_falta(base, formas, si_no(QStringLiteral("Mostrar en TPV"))))
            return;
        eventos();
        // The new method takes the code after the highest one in use.
        int32_t codigo = 1;
        {
            // MAX without GROUP BY returns one row even for an empty table, so the value can be
            // read without an end-of-data check. The enclosing block drops this recordset before
            // the table is opened for writing.
            auto max = base.openRecordset(
                QStringLiteral("SELECT MAX([Codigo]) AS [Ultimo] FROM [Formas de Pago]"), db::RecordsetType::Snapshot);
            const QVariant v = max->value(0);
            // On an empty table the maximum is null and the code stays 1. With codes 1, 2 and 5 in
            // use the result is 6; gaps are not filled.
            if (v.isValid() && !v.isNull())
                codigo = v.toInt() + 1;
        }
        auto rs = base.openRecordset(QStringLiteral("SELECT * FROM [Formas de Pago]"), db::RecordsetType::Dynaset);
        rs->addNew();
        rs->setValue(QStringLiteral("Codigo"), codigo);
        rs->setValue(QStringLiteral("Numero Pagos"), 0);
        rs->setValue(QStringLiteral("Nombre"), QStringLiteral("Entrada"));
        // Set only on the new row. The payment methods already in the table are not touched here
        // and keep whatever the added column gave them.
        rs->setValue(QStringLiteral("Mostrar en TPV"), true);
        rs->update();
        rs->close();
        eventos();
    });
    seccion(base,
        [&] { anade_si_falta(base, QStringLiteral("Lineas Tickets de Venta"), texto(QStringLiteral("Detalle"), 25)); });
}

void secciones_tablas(db::Database& base)
{
    // 7: line details.
    seccion(base, [&] {
        db::TableDef t;
        t.name = QStringLiteral("Detalles");
        // The text has the same width, 25, as the Detalle field added to the ticket lines above,
        // so a detail chosen here fits there. Keep the two equal.
        t.fields = { numero(QStringLiteral("Codigo"), FieldType::Long), texto(QStringLiteral("Detalle"), 25) };
        t.indexes = { indice_primario(QStringLiteral("DET_COD"), { QStringLiteral("Codigo") }) };
        if (!crea_si_falta(base, t))
            return;
        eventos();
        // The position gives the code: "Poco Hecho" is 1 and "Frio" is 24. Add new texts at the
        // end, since one put in the middle would give later texts other codes than in existing
        // files.
        const char* textos[] = { "Poco Hecho", "Muy Hecho", "Al Punto", "Con Guarnicion", "Con Salsa Verduras",
            "Con Salsa Verde", "Con Salsa Barbacoa", "Con Patatas", "Sin Patatas", "Con Mahonesa", "Sin Mahonesa",
            "Con Tomate", "Sin Tomate", "Con Ensalada", "Sin Ensalada", "Con Guarnicion", "Sin Guarnicion",
            "Con Poca Sal", "Con Sacarina", "Poco Picante", "Muy Picante", "Urgente", "Caliente", "Frio" };
        QList<QVariantList> filas;
        int codigo = 1;
        for (const char* texto_detalle : textos)
            filas.append({ codigo++, QString::fromUtf8(texto_detalle) });
        siembra(base, t.name, { QStringLiteral("Codigo"), QStringLiteral("Detalle") }, filas);
        eventos();
    });

    // 8: extra families of an article.
    seccion(base, [&] {
        db::TableDef t;
        t.name = QStringLiteral("Articulos por Familias");
        t.fields = { texto(QStringLiteral("Articulo"), 13), numero(QStringLiteral("Linea"), FieldType::Long),
            numero(QStringLiteral("Familia"), FieldType::Long) };
        // The key is article plus line number, so one article can have several rows. The family is
        // outside the key, so the index does not stop the same family from appearing twice.
        t.indexes
            = { indice_primario(QStringLiteral("ART_FAM"), { QStringLiteral("Articulo"), QStringLiteral("Linea") }) };
        crea_si_falta(base, t);
    });

    // 9
    seccion(base, [&] { anade_si_falta(base, QStringLiteral("Familias"), si_no(QStringLiteral("Sumar Importes"))); });

    // 10: reservations.
    seccion(base, [&] {
        db::TableDef t;
        t.name = QStringLiteral("Reservas");
        t.fields = { numero(QStringLiteral("Numero"), FieldType::Long), fecha(QStringLiteral("Fecha")),
            fecha(QStringLiteral("Hora")), texto(QStringLiteral("Nombre"), 40), texto(QStringLiteral("Telefono"), 17),
            numero(QStringLiteral("Personas"), FieldType::Long), numero(QStringLiteral("Camarero"), FieldType::Long),
            numero(QStringLiteral("Mesa"), FieldType::Long), memo(QStringLiteral("Observaciones")) };
        // Only the number is unique. Two reservations for the same table, date and hour do not
        // clash in this index.
        t.indexes = { indice_primario(QStringLiteral("RES_NUM"), { QStringLiteral("Numero") }) };
        if (crea_si_falta(base, t))
            eventos();
    });

    // 11
    seccion(
        base, [&] { anade_si_falta(base, QStringLiteral("Familias"), texto(QStringLiteral("Archivo Imagen"), 100)); });

    // 12: the buttons of the shortcuts panel.
    seccion(base, [&] {
        db::TableDef t;
        t.name = QStringLiteral("Accesos Directos");
        // Check the widths when adding a button: the longest command seeded below, "Formatos
        // Impresión Documentos", takes 29 of the 30 characters.
        t.fields = { numero(QStringLiteral("Orden"), FieldType::Long), texto(QStringLiteral("Comando"), 30),
            si_no(QStringLiteral("Visible")), texto(QStringLiteral("Texto"), 40) };
        t.indexes = { indice_primario(QStringLiteral("ACC_ORD"), { QStringLiteral("Orden") }) };
        if (!crea_si_falta(base, t))
            return;
        eventos();
        struct Acceso {
            const char* comando;
            const char* texto;
            bool visible;
        };
        // Command and caption are separate, so "Tickets" is stored with the text "TPV Táctil".
        // Hidden entries are stored too and use up a number: the orders run from 1 to 28 whether
        // visible or not.
        const Acceso accesos[] = {
            { "Datos Empresa", "Datos Empresa", false },
            { "Artículos", "Artículos", true },
            { "Familias de Artículos", "Familias", true },
            { "Clientes", "Clientes", true },
            { "Proveedores", "Proveedores", true },
            { "Camareros", "Camareros", true },
            { "Mesas", "Mesas", true },
            { "Salones", "Salones", false },
            { "Diseño de Salones", "Diseño Salones", true },
            { "Reservas", "Reservas", false },
            { "Tickets", "TPV Táctil", true },
            { "Tickets en PDA", "TPV en PDA", false },
            { "Presupuestos", "Presupuestos", false },
            { "Albaranes", "Albaranes de Venta", false },
            { "Facturas de Venta", "Facturas Venta", true },
            { "Facturar un Ticket", "Facturar un Ticket", false },
            { "Albaranes de Compra", "Albaranes de Compra", false },
            { "Facturas de Compra", "Facturas Compra", true },
            { "Recibos de Clientes", "Recibos de Clientes", false },
            { "Pagos a Proveedores", "Pagos a Proveedores", false },
            { "Pagos a Camareros", "Pagos a Camareros", false },
            { "Gastos", "Gastos", false },
            { "Cierre de Caja", "Cierre Caja", true },
            { "Formatos Impresión Documentos", "Formatos Impresión", true },
            { "Teléfonos", "Teléfonos", false },
            { "Agenda", "Agenda", false },
            { "Configuración", "Configuración", true },
            { "Salir", "Salir", true },
        };
        QList<QVariantList> filas;
        int orden = 1;
        for (const Acceso& a : accesos)
            filas.append({ orden++, QString::fromUtf8(a.comando), QString::fromUtf8(a.texto), a.visible });
        // This list follows the order of the values in each row, with Texto before Visible, and
        // not the order of the table's fields. Changing one without the other would put values in
        // the wrong columns.
        siembra(base, t.name,
            { QStringLiteral("Orden"), QStringLiteral("Comando"), QStringLiteral("Texto"), QStringLiteral("Visible") },
            filas);
        eventos();
    });

    // 13: dining rooms, with the first room.
    seccion(base, [&] {
        db::TableDef t;
        t.name = QStringLiteral("Salones");
        t.fields = { numero(QStringLiteral("Codigo"), FieldType::Long), texto(QStringLiteral("Nombre"), 40),
            memo(QStringLiteral("Observaciones")) };
        t.indexes = { indice_primario(QStringLiteral("SAL_COD"), { QStringLiteral("Codigo") }) };
        if (!crea_si_falta(base, t))
            return;
        eventos();
        // The code has to be 0, because the next section assigns the existing dining tables to
        // that room. Observaciones is not in the list and is left unset.
        siembra(
            base, t.name, { QStringLiteral("Codigo"), QStringLiteral("Nombre") }, { { 0, QStringLiteral("Salon 0") } });
        eventos();
    });

    // 14: every dining table goes into room 0.
    seccion(base, [&] {
        // This check protects the room assignments: without it, each run would move every table
        // back to room 0.
        if (!anade_si_falta(base, QStringLiteral("Mesas"), numero(QStringLiteral("Salon"), FieldType::Long)))
            return;
        eventos();
        // No WHERE is needed, since the column is new and holds no assignment that could be lost.
        base.execute(QStringLiteral("UPDATE [Mesas] SET [Salon]=0"));
        eventos();
    });

    // 15
    seccion(base, [&] {
        anade_si_falta(base, QStringLiteral("Lineas Tickets de Venta"),
            numero(QStringLiteral("CantidadImpresa2"), FieldType::Single));
    });

    // 16: annotations of any record.
    seccion(base, [&] {
        db::TableDef t;
        t.name = QStringLiteral("Anotaciones");
        // Codigo is text, so it can hold numeric codes as well as article references, which are
        // also 13 wide. Fecha is text too, not a date field, so sorting by it compares characters.
        t.fields = { texto(QStringLiteral("Fichero"), 20), texto(QStringLiteral("Codigo"), 13),
            numero(QStringLiteral("Linea"), FieldType::Long), texto(QStringLiteral("Fecha"), 20),
            texto(QStringLiteral("Descripcion"), 50) };
        // Linea tells apart several annotations of the same record, so each new one needs a line
        // number not yet used for that Fichero and Codigo.
        t.indexes = { indice_primario(QStringLiteral("ANO_NUM"),
            { QStringLiteral("Fichero"), QStringLiteral("Codigo"), QStringLiteral("Linea") }) };
        crea_si_falta(base, t);
    });

    // 17: Vertical is looked for only when Horizontal was just added.
    seccion(base, [&] {
        // Both coordinates are Single and can hold fractions. No position is written here for the
        // tables already in the file.
        if (anade_si_falta(base, QStringLiteral("Mesas"), numero(QStringLiteral("Horizontal"), FieldType::Single)))
            anade_si_falta(base, QStringLiteral("Mesas"), numero(QStringLiteral("Vertical"), FieldType::Single));
    });

    // 18
    seccion(base,
        [&] { anade_si_falta(base, QStringLiteral("Camareros"), si_no(QStringLiteral("No Mostrar en Tickets"))); });

    // 19
    seccion(base,
        [&] { anade_si_falta(base, QStringLiteral("Cabecera Tickets de Venta"), texto(QStringLiteral("Notas"), 25)); });
}

} // namespace vq::schema::campos_base
