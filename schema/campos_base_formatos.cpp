// Base-table step, sections 27 to 39 and 42 to 49: print-format, ticket,
// article, family and table fields, the manufacturing table, the discount
// matrix and the late fields with the supplier-reference index.
#include "schema/campos_base.h"

namespace vq::schema::campos_base {

using db::FieldType;

void secciones_formatos_fabricaciones(db::Database& base)
{
    const QString formatos = QStringLiteral("Formatos Impresion Documentos");
    const QString articulos = QStringLiteral("Articulos");
    const QString familias = QStringLiteral("Familias");
    const QString mesas = QStringLiteral("Mesas");

    seccion(
        base, [&] { anade_si_falta(base, formatos, numero(QStringLiteral("Longitud Descripcion"), FieldType::Long)); });
    seccion(base,
        [&] { anade_si_falta(base, QStringLiteral("Lineas Tickets de Venta"), si_no(QStringLiteral("Impreso2"))); });
    seccion(base, [&] {
        // One group: the first field found ends it.
        const QList<db::FieldDef> grupo = {
            texto(QStringLiteral("Referencia Proveedor 2"), 13),
            texto(QStringLiteral("Referencia Proveedor 3"), 13),
            numero(QStringLiteral("Precio Compra Proveedor"), FieldType::Single),
            numero(QStringLiteral("Precio Compra Proveedor 2"), FieldType::Single),
            numero(QStringLiteral("Precio Compra Proveedor 3"), FieldType::Single),
        };
        for (const db::FieldDef& f : grupo)
            if (!anade_si_falta(base, articulos, f))
                return;
    });
    seccion(base, [&] { anade_si_falta(base, familias, texto(QStringLiteral("Color Fondo"), 25)); });
    seccion(base, [&] { anade_si_falta(base, mesas, texto(QStringLiteral("Archivo Imagen"), 100)); });
    seccion(base, [&] { anade_si_falta(base, familias, si_no(QStringLiteral("No Mostrar en Tickets"))); });
    seccion(base, [&] { anade_si_falta(base, familias, si_no(QStringLiteral("Combinados"))); });
    seccion(base, [&] { anade_si_falta(base, formatos, si_no(QStringLiteral("Pagina Predeterminada"))); });
    seccion(base, [&] { anade_si_falta(base, articulos, si_no(QStringLiteral("No Segunda Impresora"))); });
    seccion(base, [&] {
        const QString tabla = QStringLiteral("Fabricaciones");
        if (hay_tabla(base, tabla))
            return;
        db::TableDef t;
        t.name = tabla;
        t.fields = { numero(QStringLiteral("Numero Fabricacion"), FieldType::Long), fecha(QStringLiteral("Fecha")),
            texto(QStringLiteral("Articulo"), 13), numero(QStringLiteral("Cantidad"), FieldType::Single),
            memo(QStringLiteral("Observaciones")) };
        t.indexes = { indice_primario(QStringLiteral("FAB_NUM"), { QStringLiteral("Numero Fabricacion") }) };
        base.createTable(t);
    });
    seccion(base, [&] {
        anade_si_falta(
            base, QStringLiteral("Cabecera Tickets de Venta"), numero(QStringLiteral("Personas"), FieldType::Long));
    });
    seccion(base, [&] { anade_si_falta(base, mesas, numero(QStringLiteral("Personas"), FieldType::Long)); });
}

void seccion_descuentos(db::Database& base)
{
    seccion(base, [&] {
        const QString tabla = QStringLiteral("Tabla Descuentos");
        // The table is judged by C00 alone.
        if (!falta_campo(base, tabla, QStringLiteral("C00")))
            return;
        QStringList nombres;
        for (int fila = 0; fila <= 9; ++fila)
            for (int columna = 0; columna <= 9; ++columna)
                if (!(fila >= 1 && fila <= 5 && columna >= 1 && columna <= 5)) // the shipped cells
                    nombres << QStringLiteral("C%1%2").arg(fila).arg(columna);
        db::TableDef def = base.tableDef(tabla);
        // A new file's table, empty, without indexes and with none of the
        // cells yet, is made again with every cell after the shipped ones:
        // one change of definitions instead of one per cell, the same
        // columns in the same places.
        bool entera = def.indexes.isEmpty()
            && base.openCursor(QStringLiteral("SELECT TOP 1 * FROM [%1]").arg(tabla))->eof();
        for (const QString& nombre : std::as_const(nombres))
            entera = entera && !def.field(nombre);
        if (entera) {
            for (const QString& nombre : std::as_const(nombres))
                def.fields.append(numero(nombre, FieldType::Single));
            base.dropTable(tabla);
            base.createTable(def);
            return;
        }
        for (const QString& nombre : std::as_const(nombres)) {
            const db::TableDef actual = base.tableDef(tabla);
            if (const db::FieldDef* existente = actual.field(nombre)) {
                // A column of the list already there keeps its place and
                // type; it only takes the default 0.
                db::FieldDef f = *existente;
                f.defaultValue = 0;
                base.alterField(tabla, existente->name, f);
            } else {
                base.addField(tabla, numero(nombre, FieldType::Single));
            }
        }
    });
}

void secciones_finales(db::Database& base)
{
    const QString mesas = QStringLiteral("Mesas");
    const QString articulos = QStringLiteral("Articulos");
    const QString empresa = QStringLiteral("Datos Empresa");
    const QString cabecera = QStringLiteral("Cabecera Tickets de Venta");

    seccion(base, [&] { anade_si_falta(base, mesas, texto(QStringLiteral("Precios"), 25)); });
    seccion(base, [&] {
        const QString indice = QStringLiteral("ART_ZRPRO");
        if (!falta_indice(base, articulos, indice))
            return;
        db::IndexDef i;
        i.name = indice;
        i.fields = { QStringLiteral("Referencia Proveedor") };
        i.primary = false;
        i.unique = false;
        base.createIndex(articulos, i);
    });
    // Wide enough for the hashed form in which the company password is kept.
    seccion(base, [&] { anade_si_falta(base, empresa, texto(QStringLiteral("Contraseña"), 255)); });
    seccion(base, [&] { anade_si_falta(base, empresa, numero(QStringLiteral("Cliente Tarjeta"), FieldType::Long)); });
    seccion(base, [&] { anade_si_falta(base, cabecera, texto(QStringLiteral("Forma de Pago"), 10)); });
    seccion(base, [&] {
        anade_si_falta(base, QStringLiteral("Cajas"), numero(QStringLiteral("Saldo Inicial"), FieldType::Single));
    });
    seccion(base, [&] { anade_si_falta(base, cabecera, si_no(QStringLiteral("Aplazado"))); });
    seccion(base, [&] { anade_si_falta(base, articulos, si_no(QStringLiteral("Preguntar Precio"))); });
}

} // namespace vq::schema::campos_base
