/*
 * Tests actualiza_campos_base, the update step that brings a company file with base tables up to
 * date by adding fields, tables, indexes and seed rows. The fixture creates such a file and
 * ejecuta() calls the step directly, without the driver or its log; the tests then read back
 * definitions and rows through the same connection. Derived fixtures prepare files with a narrow
 * NIF column or with print formats to import. With CapturaErrores on, a failing section is undone
 * and the next ones go on; with it off, the error leaves the step. The last test sends the step
 * through the driver, where it is logged and not repeated.
 */
#include "platform/db/storage.h"
#include "platform/error.h"
#include "schema/campos_base.h"
#include "schema/pasos.h"
#include "schema/tablasbase.h"
#include "core/estado.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::schema;
using db::FieldType;

namespace {

// One open connection serves both the step and the checks. Tests put their old data in through
// base before they call ejecuta().
class CamposBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Trapping is on by default here, so sections after a failing one still run. Tests that
        // expect an exception switch it off themselves.
        estado().CapturaErrores = true;
        base = abre(env.path(QStringLiteral("EMPRESA.MDB")));
        // Creates the state before the step: base tables without the fields, tables and rows that
        // the step adds.
        crea_tablas_base(*base, TipoBase::Empresa);
    }
    void TearDown() override
    {
        base.reset();
    }

    // Creates the file when it is missing.
    static std::unique_ptr<db::Database> abre(const QString& ruta)
    {
        db::OpenOptions o;
        o.create = true;
        return db::Database::open(ruta, o);
    }

    // Runs the step without the driver, so neither the guard nor the log can skip it and a second
    // call really goes through the sections again.
    void ejecuta()
    {
        ContextoPaso c(*base);
        actualiza_campos_base(c);
    }

    // Names come in the order of the table definition; tests rely on that for positions and for
    // comparing whole lists.
    QStringList campos(const QString& tabla) const
    {
        QStringList r;
        for (const auto& f : base->tableDef(tabla).fields)
            r << f.name;
        return r;
    }
    // A missing field gives a default FieldDef rather than a failure, so check for presence first
    // where the difference matters.
    db::FieldDef campo(const QString& tabla, const QString& nombre) const
    {
        // field() yields a pointer, so the definition is held in a local until the field has been
        // copied out.
        const auto def = base->tableDef(tabla);
        const auto* f = def.field(nombre);
        return f ? *f : db::FieldDef();
    }
    // First column of the first row as a number. A NULL there also becomes 0, so a test that must
    // tell the two apart needs a query with IS NULL or IS NOT NULL.
    int64_t cuenta(const QString& sql, const db::Params& p = {})
    {
        auto rs = base->openRecordset(sql, db::RecordsetType::Snapshot, p);
        return rs->value(0).toLongLong();
    }
    // Everything a run could change: every table definition and row count.
    QString foto()
    {
        QString r;
        for (const auto& t : base->tableDefs()) {
            r += t.name + QStringLiteral(":");
            // Fields are listed in definition order, so a column that moves changes the text as
            // much as one that is added.
            for (const auto& f : t.fields)
                r += QStringLiteral("%1/%2/%3/%4,")
                         .arg(f.name)
                         .arg(int(f.type))
                         .arg(f.size)
                         .arg(f.defaultValue.toString());
            // Name, key fields joined by a plus sign, then the primary and unique flags as digits:
            // the index of Articulos por Familias reads [ART_FAM Articulo+Linea 11].
            for (const auto& i : t.indexes)
                r += QStringLiteral("[%1 %2 %3%4]").arg(i.name, i.fields.join(u'+')).arg(i.primary).arg(i.unique);
            // Rows enter by number, not by content. That is enough to notice seed rows written a
            // second time.
            r += QStringLiteral(" rows=%1\n").arg(cuenta(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(t.name)));
        }
        return r;
    }

    // Declared before base, so it is destroyed after it and the environment outlives the
    // connection.
    test::TestEnvironment env;
    std::unique_ptr<db::Database> base;
};

TEST_F(CamposBase, StepIsRegisteredAtPlaceEleven)
{
    const PasoActualizacion p = paso_campos_base();
    EXPECT_EQ(p.orden, 11);
    EXPECT_EQ(p.procedimiento, QStringLiteral("actualiza_campos_base"));
    // The log name is not the procedure name. Files that have run the step are recognised by this
    // text, so changing it would make the step run on them again.
    EXPECT_EQ(p.nombre_log, QStringLiteral("comprueba_campos"));
    EXPECT_EQ(p.marco, Marco::ContinuaError);
    EXPECT_FALSE(p.vuelve_sin_empresa);
    // An empty std::function converts to false, so this proves that the step has a body to call.
    ASSERT_TRUE(bool(p.ejecuta));
}

TEST_F(CamposBase, BaseFileGetsEveryFieldTableAndIndex)
{
    ejecuta();
    struct Esperado {
        const char* tabla;
        const char* campo;
        FieldType tipo;
        // Compared only when it is not 0; the entries with 0 check just the type.
        int tamano;
    };
    const Esperado esperados[] = {
        { "Familias", "Descripcion Centrada", FieldType::Boolean, 0 },
        { "Articulos", "Descripcion Centrada", FieldType::Boolean, 0 },
        { "Clientes", "Propina", FieldType::Single, 0 },
        { "Cabecera Tickets de Venta", "Porcentaje Propina", FieldType::Single, 0 },
        { "Cabecera Tickets de Venta", "FormaPago3", FieldType::Text, 10 },
        { "Cabecera Tickets de Venta", "Entrega3", FieldType::Single, 0 },
        { "Formas de Pago", "Mostrar en TPV", FieldType::Boolean, 0 },
        { "Lineas Tickets de Venta", "Detalle", FieldType::Text, 25 },
        { "Familias", "Sumar Importes", FieldType::Boolean, 0 },
        { "Familias", "Archivo Imagen", FieldType::Text, 100 },
        { "Mesas", "Salon", FieldType::Long, 0 },
        { "Lineas Tickets de Venta", "CantidadImpresa2", FieldType::Single, 0 },
        { "Mesas", "Horizontal", FieldType::Single, 0 },
        { "Mesas", "Vertical", FieldType::Single, 0 },
        { "Camareros", "No Mostrar en Tickets", FieldType::Boolean, 0 },
        { "Cabecera Tickets de Venta", "Notas", FieldType::Text, 25 },
        { "Gastos", "Facturado", FieldType::Boolean, 0 },
        { "Recibos de Clientes", "Facturado", FieldType::Boolean, 0 },
        { "Formatos Impresion Documentos", "Longitud Descripcion", FieldType::Long, 0 },
        { "Lineas Tickets de Venta", "Impreso2", FieldType::Boolean, 0 },
        { "Articulos", "Referencia Proveedor 3", FieldType::Text, 13 },
        { "Articulos", "Precio Compra Proveedor 3", FieldType::Single, 0 },
        { "Familias", "Color Fondo", FieldType::Text, 25 },
        { "Mesas", "Archivo Imagen", FieldType::Text, 100 },
        { "Familias", "Combinados", FieldType::Boolean, 0 },
        { "Formatos Impresion Documentos", "Pagina Predeterminada", FieldType::Boolean, 0 },
        { "Articulos", "No Segunda Impresora", FieldType::Boolean, 0 },
        { "Cabecera Tickets de Venta", "Personas", FieldType::Long, 0 },
        { "Mesas", "Personas", FieldType::Long, 0 },
        { "Mesas", "Precios", FieldType::Text, 25 },
        { "Datos Empresa", "Contraseña", FieldType::Text, 255 },
        { "Datos Empresa", "Cliente Tarjeta", FieldType::Long, 0 },
        { "Cabecera Tickets de Venta", "Forma de Pago", FieldType::Text, 10 },
        { "Cajas", "Saldo Inicial", FieldType::Single, 0 },
        { "Cabecera Tickets de Venta", "Aplazado", FieldType::Boolean, 0 },
        { "Articulos", "Preguntar Precio", FieldType::Boolean, 0 },
    };
    for (const auto& e : esperados) {
        // The names are UTF-8 literals, and "Contraseña" has a letter outside ASCII.
        const QString t = QString::fromUtf8(e.tabla), n = QString::fromUtf8(e.campo);
        SCOPED_TRACE(t.toStdString() + "." + n.toStdString());
        // Stops here if the field is missing; campo() would otherwise return a default definition
        // and the type check below would mislead.
        ASSERT_TRUE(campos(t).contains(n));
        const auto f = campo(t, n);
        EXPECT_EQ(f.type, e.tipo);
        if (e.tamano)
            EXPECT_EQ(f.size, e.tamano);
    }
    // Family fields in the order the sections add them.
    const QStringList fam = campos(QStringLiteral("Familias"));
    EXPECT_LT(fam.indexOf(QStringLiteral("Sumar Importes")), fam.indexOf(QStringLiteral("Archivo Imagen")));

    // For a table that the step creates: its fields in exact order, its index and the key fields
    // of that index.
    struct Tabla {
        const char* nombre;
        QStringList campos;
        const char* indice;
        QStringList clave;
    };
    const Tabla tablas[] = {
        { "Detalles", { "Codigo", "Detalle" }, "DET_COD", { "Codigo" } },
        { "Articulos por Familias", { "Articulo", "Linea", "Familia" }, "ART_FAM", { "Articulo", "Linea" } },
        { "Reservas",
            { "Numero", "Fecha", "Hora", "Nombre", "Telefono", "Personas", "Camarero", "Mesa", "Observaciones" },
            "RES_NUM", { "Numero" } },
        { "Accesos Directos", { "Orden", "Comando", "Visible", "Texto" }, "ACC_ORD", { "Orden" } },
        { "Salones", { "Codigo", "Nombre", "Observaciones" }, "SAL_COD", { "Codigo" } },
        { "Anotaciones", { "Fichero", "Codigo", "Linea", "Fecha", "Descripcion" }, "ANO_NUM",
            { "Fichero", "Codigo", "Linea" } },
        { "Fabricaciones", { "Numero Fabricacion", "Fecha", "Articulo", "Cantidad", "Observaciones" }, "FAB_NUM",
            { "Numero Fabricacion" } },
    };
    for (const auto& t : tablas) {
        const QString nombre = QString::fromUtf8(t.nombre);
        SCOPED_TRACE(t.nombre);
        ASSERT_TRUE(base->tableExists(nombre));
        EXPECT_EQ(campos(nombre), t.campos);
        const auto def = base->tableDef(nombre);
        // Must hold before indexes[0] is read, and shows that the primary key is the sole index.
        ASSERT_EQ(def.indexes.size(), 1);
        EXPECT_EQ(def.indexes[0].name, QString::fromUtf8(t.indice));
        EXPECT_EQ(def.indexes[0].fields, t.clave);
        EXPECT_TRUE(def.indexes[0].primary && def.indexes[0].unique);
    }
    // This date is stored as text, unlike what the name of the field suggests.
    EXPECT_EQ(campo(QStringLiteral("Anotaciones"), QStringLiteral("Fecha")).type, FieldType::Text);
    EXPECT_EQ(campo(QStringLiteral("Reservas"), QStringLiteral("Observaciones")).type, FieldType::Memo);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Reservas]")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Fabricaciones]")), 0);

    // The supplier-reference index repeats and admits articles without one.
    const db::TableDef articulos = base->tableDef(QStringLiteral("Articulos"));
    const auto* zr = articulos.index(QStringLiteral("ART_ZRPRO"));
    ASSERT_TRUE(zr);
    EXPECT_EQ(zr->fields, QStringList { QStringLiteral("Referencia Proveedor") });
    EXPECT_FALSE(zr->primary || zr->unique);
    // A1 and A2 share the reference "P" and A3 has none. A unique index would refuse the second
    // row, and a required one the third.
    for (const char* ref : { "A1", "A2", "A3" })
        base->execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Referencia Proveedor]) VALUES (?, ?)"),
            { QString::fromUtf8(ref),
                QString::fromUtf8(ref) == QStringLiteral("A3") ? QVariant() : QVariant(QStringLiteral("P")) });
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Articulos]")), 3);

    // The discount matrix: every cell C00 to C99, the new ones Single with 0.
    const QStringList desc = campos(QStringLiteral("Tabla Descuentos"));
    EXPECT_EQ(desc.size(), 100);
    // The number is padded to two digits, so 7 gives C07.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(desc.contains(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')))) << i;
    // The base table already has 25 columns of the matrix, at positions 0 to 24. The step appends
    // the other 75, beginning with C00 and ending with C99.
    EXPECT_EQ(desc.indexOf(QStringLiteral("C00")), 25);
    EXPECT_EQ(desc.last(), QStringLiteral("C99"));
    EXPECT_EQ(campo(QStringLiteral("Tabla Descuentos"), QStringLiteral("C77")).type, FieldType::Single);
}

TEST_F(CamposBase, SeedRowsAsListed)
{
    ejecuta();
    // Line details: 24 rows, 23 texts.
    auto det = base->openRecordset(QStringLiteral("SELECT * FROM [Detalles] ORDER BY [Codigo]"));
    QStringList detalles;
    // Advances together with the recordset, so the codes have to run from 1 without a gap.
    int codigo = 1;
    for (; !det->eof(); det->moveNext(), ++codigo) {
        EXPECT_EQ(det->value(QStringLiteral("Codigo")).toInt(), codigo);
        detalles << det->value(QStringLiteral("Detalle")).toString();
    }
    ASSERT_EQ(detalles.size(), 24);
    EXPECT_EQ(detalles[0], QStringLiteral("Poco Hecho"));
    EXPECT_EQ(detalles[3], QStringLiteral("Con Guarnicion"));
    // The same text as code 4, which is why 24 rows hold 23 different texts.
    EXPECT_EQ(detalles[15], QStringLiteral("Con Guarnicion"));
    EXPECT_EQ(detalles[16], QStringLiteral("Sin Guarnicion"));
    EXPECT_EQ(detalles[23], QStringLiteral("Frio"));

    // Shortcuts: 28 rows, 14 visible.
    auto acc = base->openRecordset(QStringLiteral("SELECT * FROM [Accesos Directos] ORDER BY [Orden]"));
    QList<QStringList> filas;
    QList<bool> visibles;
    for (; !acc->eof(); acc->moveNext()) {
        filas.append(
            { acc->value(QStringLiteral("Comando")).toString(), acc->value(QStringLiteral("Texto")).toString() });
        visibles << acc->value(QStringLiteral("Visible")).toBool();
        // The row has just been appended, so the size is its place counted from 1, and Orden has
        // to match it without gaps.
        EXPECT_EQ(acc->value(QStringLiteral("Orden")).toInt(), filas.size());
    }
    ASSERT_EQ(filas.size(), 28);
    EXPECT_EQ(visibles.count(true), 14);
    // These are Orden values counted from 1, while the list visibles is indexed from 0; hence the
    // orden - 1 below.
    const QList<int> visibles_esperados = { 2, 3, 4, 5, 6, 7, 9, 11, 15, 18, 23, 24, 27, 28 };
    for (int orden = 1; orden <= 28; ++orden)
        EXPECT_EQ(visibles[orden - 1], visibles_esperados.contains(orden)) << orden;
    EXPECT_EQ(filas[0], (QStringList { "Datos Empresa", "Datos Empresa" }));
    // Index 2 is the shortcut with Orden 3. The command and the text shown for it may differ, as
    // they do here.
    EXPECT_EQ(filas[2], (QStringList { QStringLiteral("Familias de Artículos"), "Familias" }));
    EXPECT_EQ(filas[8], (QStringList { QStringLiteral("Diseño de Salones"), QStringLiteral("Diseño Salones") }));
    EXPECT_EQ(filas[10], (QStringList { "Tickets", QStringLiteral("TPV Táctil") }));
    EXPECT_EQ(filas[13], (QStringList { "Albaranes", "Albaranes de Venta" }));
    EXPECT_EQ(filas[23],
        (QStringList { QStringLiteral("Formatos Impresión Documentos"), QStringLiteral("Formatos Impresión") }));
    EXPECT_EQ(filas[27], (QStringList { "Salir", "Salir" }));

    // One room, "Salon 0"; the payment method "Entrada" with code 1.
    auto sal = base->openRecordset(QStringLiteral("SELECT * FROM [Salones]"));
    ASSERT_EQ(sal->recordCount(), 1);
    EXPECT_EQ(sal->value(QStringLiteral("Codigo")).toInt(), 0);
    EXPECT_EQ(sal->value(QStringLiteral("Nombre")).toString(), QStringLiteral("Salon 0"));
    // An empty QString equals a null one, so both an empty text and a NULL pass.
    EXPECT_EQ(sal->value(QStringLiteral("Observaciones")).toString(), QString());
    auto fp = base->openRecordset(QStringLiteral("SELECT * FROM [Formas de Pago]"));
    ASSERT_EQ(fp->recordCount(), 1);
    // The table had no payment methods, so the new one starts at 1. The test with codes 9 and 5
    // covers the other case.
    EXPECT_EQ(fp->value(QStringLiteral("Codigo")).toInt(), 1);
    EXPECT_EQ(fp->value(QStringLiteral("Nombre")).toString(), QStringLiteral("Entrada"));
    EXPECT_EQ(fp->value(QStringLiteral("Numero Pagos")).toInt(), 0);
    EXPECT_TRUE(fp->value(QStringLiteral("Mostrar en TPV")).toBool());
}

TEST_F(CamposBase, SecondRunChangesNothing)
{
    ejecuta();
    // Taken after the first run, so the second finds its own work: it must add no field, index or
    // table and must not repeat the seed rows.
    const QString antes = foto();
    ejecuta();
    EXPECT_EQ(foto(), antes);
}

TEST_F(CamposBase, EntradaTakesTheHighestCodeAndExistingMethodsStayHidden)
{
    // Rows stored out of code order: the new method follows the highest.
    for (int c : { 9, 5 })
        base->execute(QStringLiteral("INSERT INTO [Formas de Pago] ([Codigo], [Nombre]) VALUES (?, ?)"),
            { c, QStringLiteral("F%1").arg(c) });
    ejecuta();
    // The highest code is 9, so the new one is 10. Counting on from the row inserted last would
    // give 6.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT [Codigo] FROM [Formas de Pago] WHERE [Nombre]='Entrada'")), 10);
    // The one row marked is "Entrada"; F9 and F5 were there before the field and are not switched
    // on.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Formas de Pago] WHERE [Mostrar en TPV]=True")), 1);
    ejecuta();
    // The second run meets the field it added and does not insert the method again.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Formas de Pago] WHERE [Nombre]='Entrada'")), 1);
}

TEST_F(CamposBase, ExistingDiningTablesGoIntoRoomZero)
{
    for (int c : { 1, 2, 3 })
        base->execute(QStringLiteral("INSERT INTO [Mesas] ([Codigo]) VALUES (?)"), { c });
    ejecuta();
    // Zero is the code of the seeded room "Salon 0", so tables from before the upgrade belong to a
    // room that exists.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Mesas] WHERE [Salon]=0")), 3);
    // The other new fields get no value in the rows that were there.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Mesas] WHERE [Personas] IS NULL")), 3);
    // Inserted after the step, this row takes the default of the new field, in contrast to the
    // three older rows.
    base->execute(QStringLiteral("INSERT INTO [Mesas] ([Codigo]) VALUES (4)"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT [Personas] FROM [Mesas] WHERE [Codigo]=4")), 0);
    // Needed beside the check above, because cuenta() would also return 0 for a NULL.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Mesas] WHERE [Codigo]=4 AND [Personas] IS NOT NULL")), 1);
}

TEST_F(CamposBase, FacturadoMarksUpToTheHighestNumberedClosingInvoice)
{
    // The date of invoice 9, which has the highest number among the closing invoices. Invoice 7 is
    // dated 20 days later and invoice 12 has a higher number but no closing, so neither may set
    // the limit.
    const QDate corte(2023, 3, 10);
    auto factura = [&](int numero, QDate fecha, bool cierre) {
        base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Fecha], [Cierre Caja]) "
                                     "VALUES (?, ?, ?)"),
            { numero, fecha, cierre });
    };
    factura(7, corte.addDays(20), true); // dated later, lower number
    factura(9, corte, true); // the latest closing invoice
    factura(12, corte.addDays(40), false); // no closing
    struct Mov {
        int numero;
        QVariant fecha;
        bool marcado;
    };
    // The limit is inclusive: expense 2, dated on the day itself, is marked and expense 3, one day
    // later, is not. An expense without a date stays unmarked.
    const Mov gastos[] = {
        { 1, corte.addDays(-5), true },
        { 2, corte, true },
        { 3, corte.addDays(1), false },
        { 4, QVariant(), false },
    };
    for (const auto& m : gastos)
        base->execute(
            QStringLiteral("INSERT INTO [Gastos] ([Numero Gasto], [Fecha]) VALUES (?, ?)"), { m.numero, m.fecha });
    // Receipts compare their due date, not their issue date.
    for (const auto& r : { QVariantList { 1, corte.addDays(-30), corte.addDays(3) },
             QVariantList { 2, corte.addDays(-30), corte.addDays(-1) } })
        base->execute(
            QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero Recibo], [Fecha Libramiento], [Vencimiento]) "
                           "VALUES (?, ?, ?)"),
            db::Params(r));
    // A table that already has the field is not marked.
    base->addField(QStringLiteral("Ingresos"), db::FieldDef(QStringLiteral("Facturado"), FieldType::Boolean));
    // Dated three days before the limit, so it would be marked if the step treated this table like
    // the others.
    base->execute(
        QStringLiteral("INSERT INTO [Ingresos] ([Numero Ingreso], [Fecha], [Facturado]) VALUES (1, ?, False)"),
        { corte.addDays(-3) });

    ejecuta();
    for (const auto& m : gastos)
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Gastos] WHERE [Numero Gasto]=? AND [Facturado]=True"),
                      { m.numero }),
            m.marcado ? 1 : 0)
            << m.numero;
    // Both receipts were issued 30 days before the limit. Receipt 2 fell due the day before it and
    // is marked; receipt 1 falls due three days after it and is not.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT [Numero Recibo] FROM [Recibos de Clientes] WHERE [Facturado]=True")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Ingresos] WHERE [Facturado]=True")), 0);
    // This table has no rows here; the check is that it gets the field as well.
    EXPECT_EQ(campo(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Facturado")).type, FieldType::Boolean);
}

TEST_F(CamposBase, FacturadoWithoutClosingInvoiceMarksNothing)
{
    // The one invoice has no closing, so there is no date to compare with. The expense, a year
    // older, must stay unmarked instead of counting as earlier than everything.
    base->execute(
        QStringLiteral(
            "INSERT INTO [Cabecera Facturas de Venta] ([Numero], [Fecha], [Cierre Caja]) VALUES (1, ?, False)"),
        { QDate(2023, 1, 1) });
    base->execute(
        QStringLiteral("INSERT INTO [Gastos] ([Numero Gasto], [Fecha]) VALUES (1, ?)"), { QDate(2022, 1, 1) });
    ejecuta();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Gastos] WHERE [Facturado]=True")), 0);
}

// An older file: NIF of 9 characters in the five tables, with values.
class CamposBaseNif : public CamposBase {
protected:
    void SetUp() override
    {
        // Has to come first: it opens base and creates the tables altered below.
        CamposBase::SetUp();
        for (const char* t : { "Representantes", "Proveedores", "Datos Empresa", "Camareros", "Clientes" }) {
            const QString tabla = QString::fromUtf8(t);
            db::FieldDef f(QStringLiteral("NIF"), FieldType::Text, 9);
            base->alterField(tabla, QStringLiteral("NIF"), f);
            // A filled value, a NULL and an empty text, so that copying the column is tried on
            // each kind.
            for (const auto& r : { QVariantList { 1, QStringLiteral("12345678Z") }, QVariantList { 2, QVariant() },
                     QVariantList { 3, QString("") } })
                base->execute(
                    QStringLiteral("INSERT INTO [%1] ([Codigo], [NIF]) VALUES (?, ?)").arg(tabla), db::Params(r));
        }
    }
};

TEST_F(CamposBaseNif, WidensToFifteenKeepingValuesAndPlace)
{
    ejecuta();
    // The place of NIF in its table, counted from 0.
    struct Caso {
        const char* tabla;
        int posicion;
    };
    for (const Caso& c : { Caso { "Representantes", 11 }, Caso { "Proveedores", 14 }, Caso { "Datos Empresa", 15 },
             Caso { "Camareros", 11 }, Caso { "Clientes", 13 } }) {
        const QString tabla = QString::fromUtf8(c.tabla);
        SCOPED_TRACE(c.tabla);
        const QStringList cs = campos(tabla);
        EXPECT_EQ(campo(tabla, QStringLiteral("NIF")).size, 15);
        // No helper column may be left behind: after widening there is one NIF and no NIF2.
        EXPECT_FALSE(cs.contains(QStringLiteral("NIF2")));
        EXPECT_EQ(cs.count(QStringLiteral("NIF")), 1);
        // The expected place is capped at the last column. With posicion 15 in a table of 12
        // columns, for example, NIF is expected at index 11.
        EXPECT_EQ(cs.indexOf(QStringLiteral("NIF")), std::min(c.posicion, int(cs.size()) - 1));
        auto rs = base->openRecordset(QStringLiteral("SELECT [Codigo], [NIF] FROM [%1] ORDER BY [Codigo]").arg(tabla));
        // Ordered by code, the rows are the filled value, the NULL and the empty text from SetUp.
        EXPECT_EQ(rs->value(1).toString(), QStringLiteral("12345678Z"));
        rs->moveNext();
        EXPECT_TRUE(rs->value(1).isNull());
        rs->moveNext();
        EXPECT_EQ(rs->value(1).toString(), QString());
    }
    // Here the columns are already 15 wide, and a second run must not rebuild or move them.
    const QString antes = foto();
    ejecuta();
    EXPECT_EQ(foto(), antes);
}

TEST_F(CamposBaseNif, AValueThatDoesNotFitKeepsTheOldColumn)
{
    // Room for the value inserted next, which has 17 characters: it fits in 20 but not in the 15
    // that the step wants.
    base->alterField(
        QStringLiteral("Clientes"), QStringLiteral("NIF"), db::FieldDef(QStringLiteral("NIF"), FieldType::Text, 20));
    base->execute(QStringLiteral("INSERT INTO [Clientes] ([Codigo], [NIF]) VALUES (9, 'ES-B12345678-XYZ9')"));
    ejecuta();
    // Neither cut nor half converted: the column keeps its width and, as the count below shows,
    // its value.
    EXPECT_EQ(campo(QStringLiteral("Clientes"), QStringLiteral("NIF")).size, 20);
    EXPECT_FALSE(campos(QStringLiteral("Clientes")).contains(QStringLiteral("NIF2")));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Clientes] WHERE [NIF]='ES-B12345678-XYZ9'")), 1);
    // The other tables are widened all the same.
    EXPECT_EQ(campo(QStringLiteral("Camareros"), QStringLiteral("NIF")).size, 15);

    // With trapping off the failure leaves the step.
    estado().CapturaErrores = false;
    // The long value is still there, so the same section fails again, this time without being
    // trapped.
    EXPECT_THROW(ejecuta(), VqError);
}

TEST_F(CamposBase, PartlyUpgradedFileGetsOnlyWhatItLacks)
{
    const QString cab = QStringLiteral("Cabecera Tickets de Venta");
    for (const char* f : { "FormaPago1", "FormaPago2", "FormaPago3" })
        base->addField(cab, db::FieldDef(QString::fromUtf8(f), FieldType::Text, 30));
    // The supplier group: Referencia Proveedor 3 present, 2 missing.
    base->addField(
        QStringLiteral("Articulos"), db::FieldDef(QStringLiteral("Referencia Proveedor 3"), FieldType::Text, 13));
    // Horizontal alone decides for the pair: since it is present, the step does not add Vertical,
    // as checked below.
    base->addField(QStringLiteral("Mesas"), db::FieldDef(QStringLiteral("Horizontal"), FieldType::Single));
    // An empty shortcuts table of the user's: no rows are written into it.
    base->createTable(db::TableDef {
        QStringLiteral("Accesos Directos"), { db::FieldDef(QStringLiteral("Orden"), FieldType::Long) }, {} });
    // A file that lacks Cajas: its section changes nothing.
    base->dropTable(QStringLiteral("Cajas"));

    ejecuta();
    const QStringList c = campos(cab);
    for (const char* f : { "Porcentaje Propina", "Importe Propina", "Entrega1", "Entrega2", "Entrega3" })
        EXPECT_TRUE(c.contains(QString::fromUtf8(f))) << f;
    // The existing fields keep their width of 30; the step would have created FormaPago3 with 10.
    EXPECT_EQ(campo(cab, QStringLiteral("FormaPago1")).size, 30);

    const QStringList art = campos(QStringLiteral("Articulos"));
    // Referencia Proveedor 2 is added on its own, but the price fields are not: with Referencia
    // Proveedor 3 in place, their absence goes unnoticed by the step.
    EXPECT_TRUE(art.contains(QStringLiteral("Referencia Proveedor 2")));
    for (const char* f : { "Precio Compra Proveedor", "Precio Compra Proveedor 2", "Precio Compra Proveedor 3" })
        EXPECT_FALSE(art.contains(QString::fromUtf8(f))) << f;

    EXPECT_FALSE(campos(QStringLiteral("Mesas")).contains(QStringLiteral("Vertical")));
    // The user's table is not completed either; it keeps its single field.
    EXPECT_EQ(campos(QStringLiteral("Accesos Directos")), QStringList { QStringLiteral("Orden") });
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Accesos Directos]")), 0);
    EXPECT_FALSE(base->tableExists(QStringLiteral("Cajas")));
    // The sections after the missing table ran.
    EXPECT_TRUE(campos(QStringLiteral("Articulos")).contains(QStringLiteral("Preguntar Precio")));
}

TEST_F(CamposBase, DiscountMatrixJudgedByC00)
{
    const QString td = QStringLiteral("Tabla Descuentos");
    // A column of the list already there keeps its type and takes default 0.
    base->addField(td, db::FieldDef(QStringLiteral("C07"), FieldType::Double));
    ejecuta();
    QStringList cs = campos(td);
    EXPECT_EQ(cs.size(), 100);
    // The column added beforehand follows the 25 base columns and stays there, ahead of those the
    // step appends. The total is still 100 because C07 is not added twice.
    EXPECT_EQ(cs.indexOf(QStringLiteral("C07")), 25);
    EXPECT_EQ(campo(td, QStringLiteral("C07")).type, FieldType::Double);
    EXPECT_EQ(campo(td, QStringLiteral("C07")).defaultValue.toInt(), 0);

    // With C00 present nothing more is added.
    base->deleteField(td, QStringLiteral("C99"));
    ejecuta();
    EXPECT_FALSE(campos(td).contains(QStringLiteral("C99")));
}

TEST_F(CamposBase, AFailingSectionLeavesItsTableAsItWas)
{
    // A field that differs from the wanted one only in letter case: the check
    // misses it, the engine refuses the duplicate, the section is undone
    // (no "Entrada" without its field) and the next sections run.
    base->addField(
        QStringLiteral("Formas de Pago"), db::FieldDef(QStringLiteral("mostrar en tpv"), FieldType::Boolean));
    ejecuta();
    // The field and the "Entrada" row belong to one section, so undoing it has to leave the table
    // without rows.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Formas de Pago]")), 0);
    EXPECT_TRUE(campos(QStringLiteral("Lineas Tickets de Venta")).contains(QStringLiteral("Detalle")));

    estado().CapturaErrores = false;
    // The field in lower case is still there and the clash repeats; with trapping off it reaches
    // the caller.
    EXPECT_THROW(ejecuta(), VqError);
}

TEST_F(CamposBase, StepLogTableIsCreatedWhenMissing)
{
    base->dropTable(QStringLiteral("Actualizaciones"));
    ejecuta();
    ASSERT_TRUE(base->tableExists(QStringLiteral("Actualizaciones")));
    EXPECT_EQ(campos(QStringLiteral("Actualizaciones")),
        (QStringList { QStringLiteral("Numero Actualizacion"), QStringLiteral("Fecha") }));
    EXPECT_EQ(campo(QStringLiteral("Actualizaciones"), QStringLiteral("Numero Actualizacion")).size, 25);
    const db::TableDef actualizaciones = base->tableDef(QStringLiteral("Actualizaciones"));
    const auto* i = actualizaciones.index(QStringLiteral("ACT_NUM"));
    ASSERT_TRUE(i);
    EXPECT_TRUE(i->primary && i->unique);
    // The driver logs steps and ejecuta() does not go through it. A row for Actualizacion325 would
    // need an import, and there is no file for one here.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Actualizaciones]")), 0);
}

// The working folder holding ACT325.MDB, put back afterwards.
class CamposBaseImportacion : public CamposBase {
protected:
    void SetUp() override
    {
        CamposBase::SetUp();
        // Saved before the change, since afterwards the old folder could no longer be asked for.
        anterior = QDir::currentPath();
        QDir::setCurrent(trabajo.path());
        // The import depends on this: the step tries it when the log table is missing and skips it
        // when the table exists.
        base->dropTable(QStringLiteral("Actualizaciones"));
        base->execute(
            QStringLiteral("INSERT INTO [Formatos Impresion Documentos] ([Codigo], [Descripcion]) VALUES (1, 'Mio')"));
        // Format 2 also exists in the file to import and will be overwritten; format 1 has no
        // counterpart there and must survive.
        base->execute(QStringLiteral(
            "INSERT INTO [Formatos Impresion Documentos] ([Codigo], [Descripcion]) VALUES (2, 'Viejo')"));
        base->execute(QStringLiteral("INSERT INTO [Campos Impresion Documentos] ([Codigo], [Ubicacion], [Linea], "
                                     "[Texto]) VALUES (2, 'Cabecera', 1, 'viejo')"));
        base->execute(QStringLiteral("INSERT INTO [Campos Impresion Documentos] ([Codigo], [Ubicacion], [Linea], "
                                     "[Texto]) VALUES (2, 'Cabecera', 5, 'queda')"));
    }
    void TearDown() override
    {
        // Leaves the temporary folder before the destructor of trabajo deletes it.
        QDir::setCurrent(anterior);
        CamposBase::TearDown();
    }
    // Writes the import file: format 2, which clashes with a row of the company, and format 3,
    // which is new, with one print item for each.
    void crea_origen()
    {
        // Shipped as a file, wherever the company files are.
        auto o = db::openLocalFile(trabajo.filePath(QStringLiteral("ACT325.MDB")), { .create = true });
        crea_tablas_base(*o, TipoBase::Empresa);
        o->execute(QStringLiteral("INSERT INTO [Formatos Impresion Documentos] ([Codigo], [Descripcion], [Ticket]) "
                                  "VALUES (2, 'Nuevo', True)"));
        o->execute(QStringLiteral("INSERT INTO [Formatos Impresion Documentos] ([Codigo], [Descripcion], [Ticket]) "
                                  "VALUES (3, 'Otro', False)"));
        o->execute(QStringLiteral("INSERT INTO [Campos Impresion Documentos] ([Codigo], [Ubicacion], [Linea], [Texto]) "
                                  "VALUES (2, 'Cabecera', 1, 'nuevo')"));
        o->execute(QStringLiteral("INSERT INTO [Campos Impresion Documentos] ([Codigo], [Ubicacion], [Linea], [Texto]) "
                                  "VALUES (3, 'Pie', 1, 'pie')"));
    }
    // The date logged for the import in ISO form, or a null string when there is no such row. The
    // log table itself must exist.
    QString registro325()
    {
        auto rs = base->openRecordset(
            QStringLiteral("SELECT [Fecha] FROM [Actualizaciones] WHERE [Numero Actualizacion]=?"),
            db::RecordsetType::Snapshot, { QStringLiteral("Actualizacion325") });
        return rs->eof() ? QString() : rs->value(0).toDateTime().toString(Qt::ISODate);
    }

    QTemporaryDir trabajo;
    QString anterior;
};

TEST_F(CamposBaseImportacion, ImportsPrintFormatsOnceAndRecordsIt)
{
    crea_origen();
    ejecuta();
    // The log keeps the day without a time, so the text ends in T00:00:00.
    EXPECT_EQ(registro325(), QDateTime(QDate::currentDate(), QTime(0, 0)).toString(Qt::ISODate));
    // The import is noted twice, in the log table of the company file and in the settings store.
    EXPECT_EQ(env.settingsStore().get(QStringLiteral("Actualizaciones"), QStringLiteral("Actualizacion325")),
        QStringLiteral("Si"));
    auto f = base->openRecordset(
        QStringLiteral("SELECT [Codigo], [Descripcion] FROM [Formatos Impresion Documentos] ORDER BY [Codigo]"));
    QStringList formatos;
    for (; !f->eof(); f->moveNext())
        formatos << f->value(0).toString() + u':' + f->value(1).toString();
    // Format 1 is kept, 2 is overwritten and 3 is added.
    EXPECT_EQ(formatos, (QStringList { "1:Mio", "2:Nuevo", "3:Otro" }));
    auto c = base->openRecordset(QStringLiteral("SELECT [Codigo], [Linea], [Texto] FROM [Campos Impresion Documentos] "
                                                "ORDER BY [Codigo], [Linea]"));
    QStringList items;
    for (; !c->eof(); c->moveNext())
        items << c->value(2).toString();
    EXPECT_EQ(items, (QStringList { "nuevo", "queda", "pie" }));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST_F(CamposBaseImportacion, NoFileLeavesTheLogEmpty)
{
    ejecuta();
    // The query also shows that the step put back the log table dropped in SetUp, though with
    // nothing to import it wrote no row.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Actualizaciones]")), 0);
    EXPECT_EQ(
        env.settingsStore().get(QStringLiteral("Actualizaciones"), QStringLiteral("Actualizacion325")), QString());
}

TEST_F(CamposBaseImportacion, FailedImportShowsTheErrorAndRecordsNothing)
{
    // A file with the expected name that holds plain text, so it is found but cannot be read as a
    // database.
    QFile malo(trabajo.filePath(QStringLiteral("ACT325.MDB")));
    ASSERT_TRUE(malo.open(QIODevice::WriteOnly));
    malo.write("esto no es una base de datos");
    // Flushes the text to disk before the step opens the file.
    malo.close();
    ejecuta();
    EXPECT_EQ(env.windows().messages().size(), 1);
    // The message appeared with no transaction open, so a user who leaves it on screen does not
    // keep the file locked.
    EXPECT_TRUE(env.windows().shownInTransaction().isEmpty());
    EXPECT_EQ(registro325(), QString());
    EXPECT_EQ(
        env.settingsStore().get(QStringLiteral("Actualizaciones"), QStringLiteral("Actualizacion325")), QString());
    // The two formats from SetUp and nothing more.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Formatos Impresion Documentos]")), 2);
    // The log table stands and the step went on.
    EXPECT_TRUE(base->tableExists(QStringLiteral("Actualizaciones")));
    EXPECT_TRUE(campos(QStringLiteral("Articulos")).contains(QStringLiteral("Preguntar Precio")));
}

TEST_F(CamposBaseImportacion, ExistingLogTableIsLeftAlone)
{
    crea_origen();
    crea_tablas_base(*base, TipoBase::Empresa); // puts Actualizaciones back
    ejecuta();
    // The import file is in place but goes unused, because the log table was there when the step
    // began.
    EXPECT_EQ(registro325(), QString());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Formatos Impresion Documentos] WHERE [Codigo]=3")), 0);
}

} // namespace

namespace {

// Goes through the real driver, unlike the fixture's ejecuta(), so here the step is also logged
// and skipped the second time.
TEST(CamposBaseDriver, NewCompanyFileCarriesTheStepRecorded)
{
    test::TestEnvironment env;
    estado().CapturaErrores = true;
    const QString ruta = env.path(QStringLiteral("NUEVA.MDB"));
    {
        db::OpenOptions o;
        o.create = true;
        // Lives in its own block so that this connection is closed before the driver opens the
        // same file.
        auto base = db::Database::open(ruta, o);
        crea_tablas_base(*base, TipoBase::Empresa);
    }
    registra_paso_campos_base();
    const QStringList aplicados = ejecuta_actualizaciones_bd(ruta);
    // Asks whether the name is in the list instead of comparing the whole list, so other
    // registered steps do not matter.
    EXPECT_TRUE(aplicados.contains(QStringLiteral("comprueba_campos")));
    auto base = db::Database::open(ruta);
    EXPECT_TRUE(comprueba_actualizacion(*base, QStringLiteral("comprueba_campos"), true));
    EXPECT_TRUE(base->tableExists(QStringLiteral("Accesos Directos")));
    // The next opening does not run it again.
    base.reset();
    EXPECT_FALSE(ejecuta_actualizaciones_bd(ruta).contains(QStringLiteral("comprueba_campos")));
}

} // namespace
