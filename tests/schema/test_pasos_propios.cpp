// The program's own upgrade steps, on a company file an older version left.

#include "platform/error.h"
#include "platform/db/cursor.h"
#include "schema/empresaejemplo.h"
#include "schema/pasos.h"
#include "tests/schema/empresa_antigua.h"

#include <QMap>
#include <cmath>

using namespace vq;
using namespace vq::schema;
using db::FieldType;

namespace {

class PasosPropios : public test::EmpresaAntigua {
protected:
    void SetUp() override
    {
        EmpresaAntigua::SetUp();
        registra_pasos_propios();
        auto base = abre();
        db::FieldDef visible(QStringLiteral("Visible"), FieldType::Boolean);
        visible.defaultValue = true;
        base->addField(QStringLiteral("Articulos"), visible);
        base->execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, Facturado) VALUES (1, False)"));
        base->execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, Facturado) VALUES (2, True)"));
        base->execute(QStringLiteral("INSERT INTO Articulos (Referencia, Visible) VALUES ('A1', True)"));
        base->execute(QStringLiteral("INSERT INTO Articulos (Referencia, Visible) VALUES ('A2', False)"));
        // An upgraded file of the old version.
        comprueba_actualizacion(*base, kGuardaActualizaciones, false);
    }
    // Yes/No columns as the older version declared them, and so able to
    // hold Null; then the Nulls it let in.
    void formato_antiguo()
    {
        {
            auto base = abre();
            base->connection().exec(QStringLiteral(
                "PRAGMA writable_schema = ON;"
                "UPDATE sqlite_master SET sql = replace(replace(sql, ' NOT NULL ON CONFLICT REPLACE DEFAULT 0', ''), "
                "' NOT NULL ON CONFLICT REPLACE', '') WHERE type = 'table';"
                "PRAGMA writable_schema = OFF;"));
        }
        auto base = abre();
        base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET Facturado = Null WHERE Numero = 1"));
        base->execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero) VALUES (3)"));
        base->execute(QStringLiteral("UPDATE Articulos SET Visible = Null, Compuesto = Null WHERE Referencia = 'A1'"));
        ASSERT_EQ(nulos(*base), 5); // Facturado of 1 and 3, Cuenta of 3, two of A1
    }
    // Nulls in the Yes/No fields of every table.
    static int64_t nulos(db::Database& base)
    {
        int64_t n = 0;
        for (const db::TableDef& t : base.tableDefs())
            for (const db::FieldDef& f : t.fields)
                if (f.type == FieldType::Boolean)
                    n += base.openRecordset(
                                 QStringLiteral("SELECT Count(*) FROM [%1] WHERE [%2] Is Null").arg(t.name, f.name),
                                 db::RecordsetType::Snapshot)
                             ->value(0)
                             .toLongLong();
        return n;
    }
    QList<int> sin_facturar(db::Database& base)
    {
        QList<int> out;
        auto rs = base.openRecordset(
            QStringLiteral("SELECT Numero FROM [Cabecera Tickets de Venta] WHERE [Facturado] = 0 ORDER BY Numero"),
            db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toInt();
        return out;
    }
};

TEST_F(PasosPropios, YesNoNullsBecomeFalseOnAFileThatRecordedTheGuard)
{
    formato_antiguo();
    EXPECT_EQ(sin_facturar(*abre()), QList<int> {});

    EXPECT_EQ(ejecuta_actualizaciones_bd(ruta),
        (QStringList { kPasoSiNoSinNulos, kPasoHistoricosSoloAnadir, kPasoBloqueoTickets, kPasoImportesCierres,
            kPasoFacturaTickets, kPasoPagosRectificativa, kPasoIndicesTesoreriaDocumento, kPasoHuecosIvaFormatosEjemplo,
            kPasoRecargoFormatosEjemplo, kPasoReglaTotales, kPasoDescuentoFormatosEjemplo, kPasoLimitesFacturaMoneda,
            kPasoFidelizacionTickets, kPasoVentaEnFacturaTickets, kPasoFacturaEnLimiteTickets, kPasoEnviosCocina,
            kPasoEstadoCobroFormatosEjemplo, kPasoIndicesVentaFactura, kPasoClaveEnviosCocina,
            kPasoIndicesTicketsCliente, kPasoFicherosRetenidos, kPasoRectificaTickets, kPasoRectificaTicketsRecuperadas,
            kPasoPuestoFicherosRetenidos, kPasoDocumentoRectificado, kPasoDocumentoRectificadoPorMarca,
            kPasoTraspasadaContaplus, kPasoTesoreriaHuerfana }));
    auto base = abre();
    EXPECT_EQ(nulos(*base), 0);
    EXPECT_EQ(sin_facturar(*base), (QList<int> { 1, 3 }));
    auto rs = base->openRecordset(
        QStringLiteral("SELECT Referencia, Visible, Compuesto FROM Articulos ORDER BY Referencia"),
        db::RecordsetType::Snapshot);
    EXPECT_EQ(rs->value(1), QVariant(false)); // a Null is no value: False, not the default
    EXPECT_EQ(rs->value(2), QVariant(false));
    rs->moveNext();
    EXPECT_EQ(rs->value(1), QVariant(false));

    // From now on a row that leaves them out takes False, or the default.
    EXPECT_TRUE(base->tableDef(QStringLiteral("Articulos")).field(QStringLiteral("Visible"))->defaultValue.toBool());
    base->execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero) VALUES (4)"));
    base->execute(QStringLiteral("INSERT INTO Articulos (Referencia) VALUES ('A3')"));
    EXPECT_EQ(sin_facturar(*base), (QList<int> { 1, 3, 4 }));
    EXPECT_EQ(base->openRecordset(QStringLiteral("SELECT Visible, Compuesto FROM Articulos WHERE Referencia = 'A3'"),
                      db::RecordsetType::Snapshot)
                  ->value(0),
        QVariant(true));
    EXPECT_EQ(nulos(*base), 0);
    base.reset();
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).isEmpty());
}

TEST_F(PasosPropios, YesNoStepIsOneTransaction)
{
    formato_antiguo();
    // The articles come after the tickets and refuse the change: nothing of
    // the step stays, the error shows, and the next opening tries again.
    abre()->connection().exec(
        QStringLiteral("CREATE TRIGGER prueba BEFORE UPDATE ON Articulos BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_EQ(ejecuta_actualizaciones_bd(ruta),
        (QStringList { kPasoHistoricosSoloAnadir, kPasoBloqueoTickets, kPasoImportesCierres, kPasoFacturaTickets,
            kPasoPagosRectificativa, kPasoIndicesTesoreriaDocumento, kPasoHuecosIvaFormatosEjemplo,
            kPasoRecargoFormatosEjemplo, kPasoReglaTotales, kPasoDescuentoFormatosEjemplo, kPasoLimitesFacturaMoneda,
            kPasoFidelizacionTickets, kPasoVentaEnFacturaTickets, kPasoFacturaEnLimiteTickets, kPasoEnviosCocina,
            kPasoEstadoCobroFormatosEjemplo, kPasoIndicesVentaFactura, kPasoClaveEnviosCocina,
            kPasoIndicesTicketsCliente, kPasoFicherosRetenidos, kPasoRectificaTickets, kPasoRectificaTicketsRecuperadas,
            kPasoPuestoFicherosRetenidos, kPasoDocumentoRectificado, kPasoDocumentoRectificadoPorMarca,
            kPasoTraspasadaContaplus, kPasoTesoreriaHuerfana }));
    EXPECT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(nulos(*abre()), 5);
    EXPECT_FALSE(abre()->upgradeTableStorage(QStringLiteral("Familias"))); // no Yes/No field: nothing to do
    EXPECT_TRUE(abre()->upgradeTableStorage(QStringLiteral("Cabecera Tickets de Venta")));

    abre()->connection().exec(QStringLiteral("DROP TRIGGER prueba"));
    EXPECT_EQ(ejecuta_actualizaciones_bd(ruta), QStringList { kPasoSiNoSinNulos });
    EXPECT_EQ(nulos(*abre()), 0);
}

TEST_F(PasosPropios, AuditTrailsWidenedAndAppendOnly)
{
    {
        // The trails as their first versions made them.
        auto base = abre();
        for (const char* t : { "Logusuarios", "Historico_Cabecera", "Historico_Lineas" })
            if (base->tableExists(QString::fromUtf8(t)))
                base->dropTable(QString::fromUtf8(t));
        base->execute(QStringLiteral("CREATE TABLE Logusuarios (Id AUTOINCREMENT, Operacion Long, Referencia "
                                     "VarChar(25), Primary Key(Id))"));
        base->execute(QStringLiteral("CREATE TABLE Historico_Cabecera ( ID AUTOINCREMENT, Notas VarChar(40), "
                                     "Primary Key(ID))"));
        base->execute(QStringLiteral("CREATE TABLE Historico_Lineas ( ID long, Linea Long, Lote VarChar(25))"));
        base->execute(QStringLiteral("INSERT INTO Logusuarios (Operacion, Referencia) VALUES (2, 'A1')"));
    }
    ejecuta_actualizaciones_bd(ruta);
    auto base = abre();
    auto tamano = [&](const char* tabla, const char* campo) {
        return base->tableDef(QString::fromUtf8(tabla)).field(QString::fromUtf8(campo))->size;
    };
    EXPECT_EQ(tamano("Logusuarios", "Referencia"), 40);
    EXPECT_EQ(tamano("Historico_Cabecera", "Notas"), 250);
    const db::TableDef lineas = base->tableDef(QStringLiteral("Historico_Lineas"));
    EXPECT_EQ(lineas.field(QStringLiteral("Caducidad"))->type, FieldType::Date);
    EXPECT_EQ(lineas.field(QStringLiteral("BeneficioVenta"))->type, FieldType::Single);
    for (const char* t : { "Logusuarios", "Historico_Cabecera", "Historico_Lineas" })
        EXPECT_TRUE(base->isAppendOnly(QString::fromUtf8(t))) << t;
    // The rows written before stay, and stay as they were.
    EXPECT_THROW(base->execute(QStringLiteral("UPDATE Logusuarios SET Referencia = 'B'")), VqError);
    EXPECT_EQ(base->openRecordset(QStringLiteral("SELECT Referencia FROM Logusuarios"), db::RecordsetType::Snapshot)
                  ->value(0)
                  .toString(),
        QStringLiteral("A1"));
}

// The ticket lock takes terminal numbers of several digits and keeps the
// moment it was taken; the marks already set stay.
TEST_F(PasosPropios, TicketLockHoldsLongTerminalNumbersAndItsMoment)
{
    {
        auto base = abre();
        const QString tabla = QStringLiteral("Cabecera Tickets de Venta");
        if (!base->fieldExists(tabla, QStringLiteral("flag"))) {
            db::FieldDef flag(QStringLiteral("flag"), FieldType::Text, 1);
            base->addField(tabla, flag);
        }
        base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '4' WHERE Numero = 2"));
    }
    ejecuta_actualizaciones_bd(ruta);
    auto base = abre();
    const db::TableDef def = base->tableDef(QStringLiteral("Cabecera Tickets de Venta"));
    EXPECT_GE(def.field(QStringLiteral("flag"))->size, 10);
    EXPECT_EQ(def.field(QStringLiteral("FechaFlag"))->type, FieldType::Date);
    base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [flag] = '12' WHERE Numero = 1"));
    auto rs = base->openRecordset(
        QStringLiteral("SELECT flag FROM [Cabecera Tickets de Venta] ORDER BY Numero"), db::RecordsetType::Snapshot);
    EXPECT_EQ(rs->value(0).toString(), u"12");
    rs->moveNext();
    EXPECT_EQ(rs->value(0).toString(), u"4");
}

} // namespace

TEST_F(PasosPropios, ClosingAmountsBecomeCurrencyKeepingEveryValue)
{
    const QString tabla = QStringLiteral("Histórico Cierres Caja");
    {
        // The table as older files keep it: its amounts Single.
        auto base = abre();
        if (base->tableExists(tabla))
            base->dropTable(tabla);
        db::TableDef t;
        t.name = tabla;
        db::FieldDef numero(QStringLiteral("Numero"), FieldType::Long);
        numero.autoIncrement = true;
        t.fields << numero << db::FieldDef(QStringLiteral("Caja"), FieldType::Long);
        for (const char* n : { "Total", "Suma Gastos", "Importe caja", "Suma Tickets Efectivo" })
            t.fields << db::FieldDef(QString::fromUtf8(n), FieldType::Single);
        base->createTable(t);
        base->execute(QStringLiteral("INSERT INTO [Histórico Cierres Caja] ([Caja], [Total], [Suma Gastos], "
                                     "[Importe caja]) VALUES (1, 123456.78, 0.05, Null)"));
    }
    ejecuta_actualizaciones_bd(ruta);
    auto base = abre();
    for (const char* n : { "Total", "Suma Tickets Efectivo", "Suma Gastos", "Importe caja" })
        EXPECT_EQ(base->tableDef(tabla).field(QString::fromUtf8(n))->type, FieldType::Currency) << n;
    auto rs = base->openRecordset(QStringLiteral("SELECT [Total], [Suma Gastos], [Importe caja], [Caja] FROM [Histórico "
                                                 "Cierres Caja]"),
        db::RecordsetType::Snapshot);
    EXPECT_EQ(rs->value(0).value<Currency>(), Currency::fromRaw(1234567800));
    EXPECT_EQ(rs->value(1).value<Currency>(), Currency::fromRaw(500));
    EXPECT_TRUE(rs->value(2).isNull());
    EXPECT_EQ(rs->value(3).toInt(), 1);
    // A large day's total keeps its cents.
    base->execute(QStringLiteral("UPDATE [Histórico Cierres Caja] SET [Total] = ?"),
        { QVariant::fromValue(Currency::fromRaw(987654321012345)) });
    EXPECT_EQ(base->openRecordset(QStringLiteral("SELECT [Total] FROM [Histórico Cierres Caja]"), db::RecordsetType::Snapshot)
                  ->value(0)
                  .value<Currency>(),
        Currency::fromRaw(987654321012345));
}

namespace {

TEST_F(PasosPropios, SupplierPaymentsTakeTheRectifyingMark)
{
    {
        auto base = abre();
        ASSERT_FALSE(base->fieldExists(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Rectificativa")));
        const QString rect = QStringLiteral("Cabecera Facturas Rectificativas de Compra");
        if (!base->tableExists(rect)) {
            db::TableDef t;
            t.name = rect;
            t.fields << db::FieldDef(QStringLiteral("Numero"), FieldType::Long);
            base->createTable(t);
        }
        // 1: a plain invoice; 2: a rectifying one; 3: both kinds hold the number.
        for (int n : { 1, 3 })
            base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Compra] (Numero) VALUES (?)"), { n });
        for (int n : { 2, 3 })
            base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Compra] (Numero) VALUES (?)"),
                { n });
        for (int n : { 1, 2, 3 })
            base->execute(QStringLiteral("INSERT INTO [Pagos a Proveedores] ([Numero Pago], Factura) VALUES (?, ?)"),
                { n, n });
    }
    ejecuta_actualizaciones_bd(ruta);
    auto base = abre();
    auto rs = base->openRecordset(
        QStringLiteral("SELECT [Rectificativa] FROM [Pagos a Proveedores] ORDER BY [Numero Pago]"),
        db::RecordsetType::Snapshot);
    QList<bool> marcas;
    for (; !rs->eof(); rs->moveNext())
        marcas << rs->value(0).toBool();
    EXPECT_EQ(marcas, (QList<bool> { false, true, false }));
    rs.reset();
    // A new row that leaves it out is no rectifying invoice's.
    base->execute(QStringLiteral("INSERT INTO [Pagos a Proveedores] ([Numero Pago], Factura) VALUES (9, 9)"));
    EXPECT_EQ(base->openRecordset(QStringLiteral("SELECT [Rectificativa] FROM [Pagos a Proveedores] WHERE [Numero Pago]=9"),
                      db::RecordsetType::Snapshot)
                  ->value(0),
        QVariant(false));
}

// The sales invoices say how their amounts are reckoned: those already
// stored keep the earlier rule (2), a new row that leaves the column out
// takes the ordinary one (0); a second opening changes nothing.
TEST_F(PasosPropios, SalesInvoicesTakeTheirReckoningRule)
{
    const QString tabla = QStringLiteral("Cabecera Facturas de Venta");
    {
        auto base = abre();
        ASSERT_FALSE(base->fieldExists(tabla, QStringLiteral("Regla Totales")));
        for (int n : { 1, 2 })
            base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero) VALUES (?)"), { n });
    }
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoReglaTotales));
    auto base = abre();
    const db::TableDef def = base->tableDef(tabla);
    ASSERT_TRUE(def.field(QStringLiteral("Regla Totales")));
    EXPECT_EQ(def.field(QStringLiteral("Regla Totales"))->type, FieldType::Integer);
    base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero) VALUES (3)"));
    auto rs = base->openRecordset(
        QStringLiteral("SELECT [Regla Totales] FROM [Cabecera Facturas de Venta] ORDER BY Numero"), db::RecordsetType::Snapshot);
    QList<int> reglas;
    for (; !rs->eof(); rs->moveNext())
        reglas << rs->value(0).toInt();
    EXPECT_EQ(reglas, (QList<int> { 2, 2, 0 }));
    rs.reset();
    base.reset();
    EXPECT_FALSE(ejecuta_actualizaciones_bd(ruta).contains(kPasoReglaTotales));
}

// The tickets a file already holds as stored at the invoice limit are those
// naming one invoice both as their sale and as the invoice made of them;
// one invoiced by hand (the invoice made of it alone), one invoiced to its
// customer (its sale alone) and a plain ticket are not. A ticket written
// later without the column takes False.
TEST_F(PasosPropios, LosTicketsGuardadosComoFacturaEnElLimiteLoDicen)
{
    const QString tabla = QStringLiteral("Cabecera Tickets de Venta");
    {
        auto base = abre();
        for (const char* c : { "FacturaTicket", "VentaEnFactura" })
            base->addField(tabla, db::FieldDef(QString::fromUtf8(c), FieldType::Long));
        const struct {
            int numero;
            QVariant factura_ticket, venta_en_factura;
        } filas[] = { { 100001, 5, 5 }, { 100002, 6, 0 }, { 100003, QVariant(), 7 }, { 100004, QVariant(), QVariant() },
            { 100005, 0, 0 } };
        for (const auto& f : filas)
            base->execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, FacturaTicket, VentaEnFactura) "
                                         "VALUES (?, ?, ?)"),
                { f.numero, f.factura_ticket, f.venta_en_factura });
    }
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoFacturaEnLimiteTickets));
    auto base = abre();
    const db::TableDef def = base->tableDef(tabla);
    ASSERT_TRUE(def.field(QStringLiteral("FacturaEnLimite")));
    EXPECT_EQ(def.field(QStringLiteral("FacturaEnLimite"))->type, FieldType::Boolean);
    base->execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero) VALUES (100006)"));
    auto rs = base->openRecordset(
        QStringLiteral("SELECT Numero FROM [Cabecera Tickets de Venta] WHERE [FacturaEnLimite] = True ORDER BY Numero"),
        db::RecordsetType::Snapshot);
    QList<int> marcados;
    for (; !rs->eof(); rs->moveNext())
        marcados << rs->value(0).toInt();
    EXPECT_EQ(marcados, QList<int> { 100001 });
    EXPECT_EQ(base->openRecordset(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta] WHERE "
                                                 "[FacturaEnLimite] = False"),
                      db::RecordsetType::Snapshot)
                  ->value(0)
                  .toInt(),
        7) << "every other ticket, the two of the fixture's own included, False and never Null";
    rs.reset();
    base.reset();
    EXPECT_FALSE(ejecuta_actualizaciones_bd(ruta).contains(kPasoFacturaEnLimiteTickets));
}

// The sends under way an older version recorded by line number keep what
// they say, each under a key of its own that its line now carries; a send
// recorded afterwards takes its own key, and a second line of the ticket
// with the same number, once renumbered, is never taken for it.
TEST_F(PasosPropios, LosEnviosACocinaEnCursoSiguenASuLinea)
{
    {
        auto base = abre();
        db::TableDef t;
        t.name = QStringLiteral("Envios Cocina");
        db::FieldDef articulo(QStringLiteral("Articulo"), FieldType::Text, 25);
        db::FieldDef terminal(QStringLiteral("Terminal"), FieldType::Text, 10);
        t.fields = { db::FieldDef(QStringLiteral("Numero"), FieldType::Long),
            db::FieldDef(QStringLiteral("Linea"), FieldType::Long), articulo,
            db::FieldDef(QStringLiteral("Cantidad"), FieldType::Double),
            db::FieldDef(QStringLiteral("Impresora"), FieldType::Long), terminal,
            db::FieldDef(QStringLiteral("Fecha"), FieldType::Date) };
        db::IndexDef clave;
        clave.name = QStringLiteral("PrimaryKey");
        clave.fields = { QStringLiteral("Numero"), QStringLiteral("Linea") };
        clave.primary = true;
        clave.unique = true;
        t.indexes = { clave };
        base->createTable(t);
        for (int linea : { 1, 2 })
            base->execute(QStringLiteral("INSERT INTO [Lineas Tickets de Venta] (Numero, Linea, Articulo, Cantidad) "
                                         "VALUES (100001, ?, ?, 2)"),
                { linea, linea == 1 ? QStringLiteral("5") : QStringLiteral("11") });
        base->execute(QStringLiteral("INSERT INTO [Envios Cocina] (Numero, Linea, Articulo, Cantidad, Impresora, "
                                     "Terminal, Fecha) VALUES (100001, 2, '11', 2, 2, '1', #2026-12-31 21:30:00#)"));
    }
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoClaveEnviosCocina));
    auto base = abre();
    const auto filas = [&](const QString& sql) {
        QStringList r;
        for (auto c = base->openCursor(sql); !c->eof(); c->moveNext()) {
            QStringList f;
            for (int i = 0; i < c->fieldCount(); ++i)
                f << c->value(i).toString();
            r << f.join(u'|');
        }
        return r;
    };
    const QString une = QStringLiteral(
        "SELECT l.[Linea], l.[Articulo], e.[Cantidad], e.[Terminal] FROM [Lineas Tickets de Venta] AS l "
        "INNER JOIN [Envios Cocina] AS e ON e.[Clave] = l.[EnvioCocina] WHERE l.[Numero] = 100001 ORDER BY l.[Linea]");
    EXPECT_EQ(filas(une), QStringList { "2|11|2|1" });
    EXPECT_EQ(filas(QStringLiteral("SELECT Count(*) FROM [Envios Cocina] WHERE [Clave] Is Null OR [Clave] = ''")),
        QStringList { "0" });
    // The line above goes and the ticket's lines are numbered anew: the
    // record follows the hamburger, now line 1.
    base->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta] WHERE Numero = 100001 AND Linea = 1"));
    base->execute(QStringLiteral("UPDATE [Lineas Tickets de Venta] SET Linea = 1 WHERE Numero = 100001"));
    EXPECT_EQ(filas(une), QStringList { "1|11|2|1" });
    base.reset();
    EXPECT_FALSE(ejecuta_actualizaciones_bd(ruta).contains(kPasoClaveEnviosCocina));
}

// A company kept in pesetas whose invoice limits are the euro figures an
// earlier start wrote leaves them unset, the defaults of its currency; other
// figures, and a company in euros, keep theirs.
TEST_F(PasosPropios, LosLimitesDeFacturaDeEurosEnPesetasQuedanSinFijar)
{
    struct Caso {
        int moneda;
        QVariant simplificada, factura;
        bool sin_fijar;
    };
    {
        // The columns as the earlier upgrade added them.
        auto base = abre();
        for (const char* c : { "Importe minimo Fac Simpl", "Importe minimo Fac" })
            if (!base->fieldExists(QStringLiteral("Datos Empresa"), QString::fromUtf8(c)))
                base->addField(QStringLiteral("Datos Empresa"), db::FieldDef(QString::fromUtf8(c), FieldType::Long));
        if (base->openCursor(QStringLiteral("SELECT COUNT(*) FROM [Datos Empresa]"))->value(0).toInt() == 0)
            base->execute(QStringLiteral("INSERT INTO [Datos Empresa] ([Codigo], [Moneda Principal]) VALUES (1, 2)"));
    }
    ejecuta_actualizaciones_bd(ruta);
    for (const Caso& k : { Caso { 1, 400, 3000, true }, Caso { 2, 400, 3000, false }, Caso { 1, 400, 5000, false } }) {
        SCOPED_TRACE(k.moneda * 10000 + k.factura.toInt());
        {
            auto base = abre();
            base->execute(QStringLiteral("UPDATE [Datos Empresa] SET [Moneda Principal] = ?, "
                                         "[Importe minimo Fac Simpl] = ?, [Importe minimo Fac] = ?"),
                { k.moneda, k.simplificada, k.factura });
            base->execute(QStringLiteral("DELETE FROM [Actualizaciones] WHERE [Numero Actualizacion] = ?"), { kPasoLimitesFacturaMoneda });
        }
        EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoLimitesFacturaMoneda));
        auto base = abre();
        auto c = base->openCursor(QStringLiteral("SELECT [Importe minimo Fac Simpl], [Importe minimo Fac] FROM [Datos Empresa]"));
        ASSERT_FALSE(c->eof());
        EXPECT_EQ(c->value(0).isNull(), k.sin_fijar);
        EXPECT_EQ(c->value(1).isNull(), k.sin_fijar);
        if (!k.sin_fijar)
            EXPECT_EQ(c->value(1).toInt(), k.factura.toInt());
    }
}

// The treasury tables get an index on the document they settle, after their
// key: the key stays the first index (what table recordsets and the next
// code walk). A table that already has one is left alone, and running the
// step again changes nothing.
TEST_F(PasosPropios, TreasuryTablesIndexedByTheirDocumentAfterTheKey)
{
    QMap<QString, QList<db::IndexDef>> antes;
    {
        auto base = abre();
        db::IndexDef propio;
        propio.name = QStringLiteral("Factura");
        propio.fields = { QStringLiteral("Factura") };
        base->createIndex(QStringLiteral("Pagos de Notas de Compra"), propio);
        for (const auto& t : kIndicesTesoreriaDocumento)
            antes.insert(QString::fromUtf8(t.tabla), base->tableDef(QString::fromUtf8(t.tabla)).indexes);
    }
    ASSERT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoIndicesTesoreriaDocumento));

    auto indices = [&] {
        auto base = abre();
        QMap<QString, QList<db::IndexDef>> out;
        for (const auto& t : kIndicesTesoreriaDocumento)
            out.insert(QString::fromUtf8(t.tabla), base->tableDef(QString::fromUtf8(t.tabla)).indexes);
        return out;
    };
    const auto despues = indices();
    for (const auto& t : kIndicesTesoreriaDocumento) {
        const QString tabla = QString::fromUtf8(t.tabla);
        SCOPED_TRACE(tabla.toStdString());
        const QList<db::IndexDef>& previos = antes.value(tabla);
        const QList<db::IndexDef>& ahora = despues.value(tabla);
        ASSERT_FALSE(previos.isEmpty());
        EXPECT_EQ(ahora.first().name, previos.first().name);
        EXPECT_EQ(ahora.first().fields, previos.first().fields);
        if (tabla == u"Pagos de Notas de Compra") {
            EXPECT_EQ(ahora.size(), previos.size()); // its own index serves
            continue;
        }
        ASSERT_EQ(ahora.size(), previos.size() + 1);
        EXPECT_EQ(ahora.last().name, QString::fromUtf8(t.indice));
        EXPECT_EQ(ahora.last().fields, QStringList { QStringLiteral("Factura") });
        EXPECT_FALSE(ahora.last().unique || ahora.last().primary);
    }
    EXPECT_EQ(despues.value(QStringLiteral("Recibos de Clientes")).first().fields,
        QStringList { QStringLiteral("Numero Recibo") });

    // Several receipts of one document, and a second run of the step.
    auto base = abre();
    for (int n : { 1, 2, 3 })
        base->execute(QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero Recibo], Factura) VALUES (?, 7)"), { n });
    EXPECT_EQ(base->openRecordset(QStringLiteral("SELECT Count(*) FROM [Recibos de Clientes] WHERE Factura = 7"),
                      db::RecordsetType::Snapshot)
                  ->value(0)
                  .toInt(),
        3);
    {
        db::Transaction tx(*base);
        ContextoPaso c(*base);
        paso_indices_tesoreria_documento().ejecuta(c);
        tx.commit();
    }
    base.reset();
    const auto otra_vez = indices();
    for (const auto& t : kIndicesTesoreriaDocumento) {
        const QString tabla = QString::fromUtf8(t.tabla);
        QStringList a, b;
        for (const auto& i : despues.value(tabla))
            a << i.name;
        for (const auto& i : otra_vez.value(tabla))
            b << i.name;
        EXPECT_EQ(b, a) << tabla.toStdString();
    }
}

// The example A4 invoice and note as an earlier first start wrote them, two
// tax slots in their foot: the invoice's foot becomes the one a first start
// writes now, a row for every slot; the note, whose foot the person changed,
// stays theirs; a second run changes nothing.
// A ticket and its invoice are found by an index from either side, on the
// columns the earlier steps added; a file whose table has its own index on
// the column keeps it, and a second run adds nothing.
TEST_F(PasosPropios, ATicketAndItsInvoiceAreFoundByAnIndex)
{
    {
        auto base = abre();
        db::IndexDef propio;
        propio.name = QStringLiteral("Articulo");
        propio.fields = { QStringLiteral("Articulo") };
        base->createIndex(QStringLiteral("Lineas Facturas de Venta"), propio);
    }
    ASSERT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoIndicesVentaFactura));
    const auto nombres = [&] {
        auto base = abre();
        QMap<QString, QStringList> r;
        for (const auto& t : kIndicesVentaFactura)
            for (const db::IndexDef& i : base->tableDef(QString::fromUtf8(t.tabla)).indexes)
                if (i.fields.value(0) == QString::fromUtf8(t.campo))
                    r[QString::fromUtf8(t.campo)] << i.name;
        return r;
    };
    const QMap<QString, QStringList> despues = nombres();
    EXPECT_EQ(despues.value(QStringLiteral("FacturaTicket")), QStringList { QStringLiteral("TKV_FACTURA") });
    EXPECT_EQ(despues.value(QStringLiteral("VentaEnFactura")), QStringList { QStringLiteral("TKV_VENTAFAC") });
    EXPECT_EQ(despues.value(QStringLiteral("Articulo")), QStringList { QStringLiteral("Articulo") });
    {
        auto base = abre();
        db::Transaction tx(*base);
        ContextoPaso c(*base);
        paso_indices_venta_factura().ejecuta(c);
        tx.commit();
    }
    EXPECT_EQ(nombres(), despues);
}

// A customer's tickets are found by an index of their own; the pairing
// indexes an earlier version of the step before made with every row are
// made again without the rows that hold no value, keeping the tickets as
// they were; an index of the file's own on one of the columns is left as
// it is; and a second run changes nothing.
TEST_F(PasosPropios, ACustomersTicketsHaveTheirIndexAndThePairingIndexesLeaveNullsOut)
{
    const QString tickets = QStringLiteral("Cabecera Tickets de Venta");
    {
        auto base = abre();
        for (const char* campo : { "FacturaTicket", "VentaEnFactura" }) {
            base->addField(tickets, db::FieldDef(QString::fromUtf8(campo), FieldType::Long));
            db::IndexDef completo;
            completo.name = QString::fromUtf8(campo) == u"FacturaTicket" ? QStringLiteral("TKV_FACTURA")
                                                                          : QStringLiteral("TKV_VENTAFAC");
            completo.fields = { QString::fromUtf8(campo) };
            base->createIndex(tickets, completo);
        }
        db::IndexDef propio;
        propio.name = QStringLiteral("Articulo");
        propio.fields = { QStringLiteral("Articulo") };
        base->createIndex(QStringLiteral("Lineas Facturas de Venta"), propio);
        base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [VentaEnFactura] = 5, [Cliente] = 1001 "
                                     "WHERE [Numero] = 2"));
    }
    ASSERT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoIndicesTicketsCliente));
    // By column: each index's name and whether it leaves Nulls out.
    const auto indices = [&] {
        auto base = abre();
        QMap<QString, QStringList> r;
        for (const char* tabla : { "Cabecera Tickets de Venta", "Lineas Facturas de Venta" })
            for (const db::IndexDef& i : base->tableDef(QString::fromUtf8(tabla)).indexes)
                if (!i.primary)
                    r[i.fields.join(u',')] << i.name + (i.ignoreNulls ? QStringLiteral(" sin nulos") : QString());
        return r;
    };
    const QMap<QString, QStringList> despues = indices();
    EXPECT_EQ(despues.value(QStringLiteral("Cliente")), QStringList { QStringLiteral("TKV_CLIENTE sin nulos") });
    EXPECT_EQ(despues.value(QStringLiteral("FacturaTicket")), QStringList { QStringLiteral("TKV_FACTURA sin nulos") });
    EXPECT_EQ(despues.value(QStringLiteral("VentaEnFactura")), QStringList { QStringLiteral("TKV_VENTAFAC sin nulos") });
    EXPECT_EQ(despues.value(QStringLiteral("Articulo")), QStringList { QStringLiteral("Articulo") });
    {
        auto base = abre();
        auto c = base->openCursor(
            QStringLiteral("SELECT [Numero] FROM [Cabecera Tickets de Venta] WHERE [VentaEnFactura] = 5 AND [Cliente] = 1001"));
        ASSERT_FALSE(c->eof());
        EXPECT_EQ(c->number(0), 2);
        db::Transaction tx(*base);
        ContextoPaso paso(*base);
        paso_indices_tickets_cliente().ejecuta(paso);
        tx.commit();
    }
    EXPECT_EQ(indices(), despues);
}

TEST_F(PasosPropios, ExampleA4FormatsPrintEveryTaxSlot)
{
    using Pie = QList<std::tuple<QString, QString, double, double>>;
    auto pie = [&](int codigo) {
        Pie r;
        auto base = abre();
        auto c = base->openCursor(QStringLiteral("SELECT Campo, Texto, Horizontal, Vertical FROM [Campos Impresion "
                                                   "Documentos] WHERE Codigo = ? AND Ubicacion = 'Pie' ORDER BY Linea"),
            { codigo });
        for (; !c->eof(); c->moveNext())
            r << std::tuple { c->value(0).toString(), c->value(1).toString(), std::round(c->number(2) * 100) / 100,
                std::round(c->number(3) * 100) / 100 };
        return r;
    };
    {
        auto base = abre();
        rellena_empresa_ejemplo(*base);
    }
    const Pie nuevo = pie(6);
    // The rule and titles, the discount, the expenses and carriage, five
    // slots, the total and the payment method.
    ASSERT_EQ(nuevo.size(), 6 + 4 + 4 + 5 * 5 + 4);
    ASSERT_EQ(pie(7), nuevo);

    // The foot those first starts wrote: a rule, the titles, slots 1 and 2,
    // the total, the payment method.
    const Pie dos_huecos { { "Línea", "", 1.5, 0.3 }, { "Texto Fijo", "Base imponible", 1.5, 0.7 },
        { "Texto Fijo", "% IVA", 6, 0.7 }, { "Texto Fijo", "Cuota IVA", 8, 0.7 }, { "Base Imponible 1", "", 4.5, 1.3 },
        { "IVA 1", "", 7, 1.3 }, { "Importe IVA 1", "", 10, 1.3 }, { "Base Imponible 2", "", 4.5, 1.9 },
        { "IVA 2", "", 7, 1.9 }, { "Importe IVA 2", "", 10, 1.9 }, { "Texto Fijo", "TOTAL", 13, 1.3 },
        { "Total", "", 19.5, 1.3 }, { "Texto Fijo", "Forma de pago:", 1.5, 3 }, { "Nombre Forma de Pago", "", 4.5, 3 } };
    const QStringList derecha { "Base Imponible 1", "IVA 1", "Importe IVA 1", "Base Imponible 2", "IVA 2",
        "Importe IVA 2", "Total" };
    {
        auto base = abre();
        base->execute(QStringLiteral("DELETE FROM [Campos Impresion Documentos] WHERE Ubicacion = 'Pie' AND Codigo IN (6, 7)"));
        for (const int codigo : { 6, 7 }) {
            int linea = 0;
            for (const auto& [campo, texto, h, v] : dos_huecos) {
                const bool grande = campo == u"Total" || texto == u"TOTAL";
                // The person moved the note's total.
                const double x = codigo == 7 && campo == u"Total" ? 18.0 : h;
                base->execute(QStringLiteral("INSERT INTO [Campos Impresion Documentos] (Codigo, Ubicacion, Linea, "
                                             "Campo, Texto, Horizontal, Vertical, Alineacion, Fuente, [Tamaño], "
                                             "Negrita) VALUES (?, 'Pie', ?, ?, ?, ?, ?, ?, 'Arial', ?, ?)"),
                    { codigo, ++linea, campo, texto, x, v,
                        derecha.contains(campo) ? QStringLiteral("Derecha") : QStringLiteral("Izquierda"),
                        grande ? 12 : 10, grande || (campo == u"Texto Fijo" && v < 1) });
            }
        }
    }
    const Pie de_la_persona = pie(7);
    ASSERT_EQ(pie(6), dos_huecos);

    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoHuecosIvaFormatosEjemplo));
    EXPECT_EQ(pie(6), nuevo);
    EXPECT_EQ(pie(7), de_la_persona);

    auto base = abre();
    ContextoPaso c(*base);
    paso_huecos_iva_formatos_ejemplo().ejecuta(c);
    base.reset();
    EXPECT_EQ(pie(6), nuevo);
    EXPECT_EQ(pie(7), de_la_persona);
}

// One item of a format's foot as the tests of the example formats compare it.
struct Item {
    QString campo, texto;
    double h, v;
    QString alineacion, fuente;
    double tamaño;
    bool negrita;
    bool operator==(const Item&) const = default;
};
using Pie = QList<Item>;

// A foot without the discount row of the example formats: on a receipt
// format (whole lines) what stood under it one line higher.
Pie sin_descuento(const Pie& p)
{
    Pie r;
    double fila = -1;
    for (const Item& i : p)
        if (i.texto == u"Descuento")
            fila = i.v;
    for (const Item& i : p) {
        if (i.campo == u"% Dto. PP." || i.campo == u"Importe Dto. PP." || i.texto == u"Descuento"
            || i.texto == u"%")
            continue;
        Item j = i;
        if (fila >= 1 && j.v > fila)
            j.v -= 1;
        r << j;
    }
    return r;
}

// A foot of the example receipt and bill without the tip's row, as the last
// first start wrote it: the total without the tip, one line higher with
// what stood under it.
Pie sin_propina(const Pie& p)
{
    Pie r;
    double fila = -1;
    for (const Item& i : p)
        if (i.texto == u"Propina")
            fila = i.v;
    for (const Item& i : p) {
        if (i.campo == u"Propina" || i.texto == u"Propina")
            continue;
        Item j = i;
        if (j.campo == u"Total con Propina")
            j.campo = QStringLiteral("Total");
        if (fila >= 1 && j.v > fila)
            j.v -= 1;
        r << j;
    }
    return r;
}

// A foot without the expenses' and carriage's rows of the example invoices
// and notes, as earlier first starts wrote it: on a receipt format the total
// two lines higher, on a page the total beside the first slot again.
Pie sin_cargos(const Pie& p)
{
    Pie r;
    double fila = -1;
    for (const Item& i : p)
        if (i.texto == u"Portes")
            fila = i.v;
    const bool pagina = fila >= 0 && fila != std::floor(fila);
    for (const Item& i : p) {
        if (i.campo == u"Gastos" || i.campo == u"Portes" || i.texto == u"Gastos" || i.texto == u"Portes")
            continue;
        Item j = i;
        if (pagina && (j.campo == u"Total" || j.texto == u"TOTAL")) {
            j.v = 1.3;
            if (j.texto == u"TOTAL")
                j.h = 15;
        } else if (!pagina && fila >= 1 && j.v > fila) {
            j.v -= 2;
        }
        r << j;
    }
    return r;
}

class PasosFormatos : public PasosPropios {
protected:
    Pie pie(int codigo)
    {
        Pie r;
        auto base = abre();
        auto c = base->openCursor(QStringLiteral("SELECT Campo, Texto, Horizontal, Vertical, Alineacion, Fuente, "
                                                   "[Tamaño], Negrita FROM [Campos Impresion Documentos] WHERE "
                                                   "Codigo = ? AND Ubicacion = 'Pie' ORDER BY Linea"),
            { codigo });
        for (; !c->eof(); c->moveNext())
            r << Item { c->value(0).toString(), c->value(1).toString(), std::round(c->number(2) * 100) / 100,
                std::round(c->number(3) * 100) / 100, c->value(4).toString(), c->value(5).toString(), c->number(6),
                c->value(7).toBool() };
        return r;
    }
    void escribe(int codigo, const Pie& items)
    {
        auto base = abre();
        base->execute(
            QStringLiteral("DELETE FROM [Campos Impresion Documentos] WHERE Ubicacion = 'Pie' AND Codigo = ?"), { codigo });
        int linea = 0;
        for (const Item& i : items)
            base->execute(QStringLiteral("INSERT INTO [Campos Impresion Documentos] (Codigo, Ubicacion, Linea, Campo, "
                                         "Texto, Horizontal, Vertical, Alineacion, Fuente, [Tamaño], Negrita) "
                                         "VALUES (?, 'Pie', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                { codigo, ++linea, i.campo, i.texto, i.h, i.v, i.alineacion, i.fuente, i.tamaño, i.negrita });
    }
};

// The example invoices and notes as earlier first starts wrote them, without
// the equivalence surcharge: the receipt invoice and note get a line with the
// surcharge's amount, the A4 invoice the surcharge's rate and amount for
// every tax slot, each the foot a first start writes now; the A4 note, whose
// foot the person changed, stays theirs; a second run changes nothing.
TEST_F(PasosFormatos, ExampleInvoicesPrintTheSurcharge)
{
    {
        auto base = abre();
        rellena_empresa_ejemplo(*base);
    }
    QMap<int, Pie> nuevos;
    for (const int codigo : { 4, 5, 6, 7 })
        nuevos[codigo] = pie(codigo);
    // Now: the receipt's surcharge line between the tax and the total, the
    // page's rate and amount beside each slot's tax.
    auto campos = [](const Pie& p) {
        QStringList r;
        for (const Item& i : p)
            r << i.campo + u'/' + i.texto;
        return r;
    };
    EXPECT_EQ(campos(nuevos[4]).mid(7, 4),
        (QStringList { "Texto Fijo/IVA", "Total IVA/", "Texto Fijo/R.E.", "Total RE/" }));
    EXPECT_EQ(campos(nuevos[6]).mid(10, 5),
        (QStringList { "Base Imponible 1/", "IVA 1/", "Importe IVA 1/", "RE 1/", "Importe RE 1/" }));
    EXPECT_TRUE(campos(nuevos[6]).contains(QStringLiteral("Importe RE 5/")));
    EXPECT_EQ(nuevos[5], nuevos[4]);
    EXPECT_EQ(nuevos[7], nuevos[6]);

    // The feet those first starts wrote: the receipt's without the surcharge
    // line (the total one line higher), the page's without its columns (the
    // total's title further left), neither with the discount.
    Pie recibo;
    for (const Item& i : sin_descuento(sin_cargos(nuevos[4]))) {
        if (i.campo == u"Total RE" || i.texto == u"R.E.")
            continue;
        Item j = i;
        if (j.v > 4)
            j.v -= 1;
        recibo << j;
    }
    Pie pagina;
    for (const Item& i : sin_descuento(sin_cargos(nuevos[6]))) {
        if (i.campo.startsWith(QStringLiteral("RE ")) || i.campo.startsWith(QStringLiteral("Importe RE "))
            || i.texto.contains(QStringLiteral("R.E.")))
            continue;
        Item j = i;
        if (j.texto == u"TOTAL")
            j.h = 13;
        pagina << j;
    }
    ASSERT_EQ(recibo.size(), 7);
    ASSERT_EQ(pagina.size(), 4 + 5 * 3 + 4);
    for (const int codigo : { 4, 5 })
        escribe(codigo, recibo);
    escribe(6, pagina);
    Pie de_la_persona = pagina;
    de_la_persona.last().texto = QStringLiteral("Gracias");
    escribe(7, de_la_persona);
    de_la_persona = pie(7);

    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoRecargoFormatosEjemplo));
    for (const int codigo : { 4, 5, 6 })
        EXPECT_EQ(pie(codigo), nuevos[codigo]) << codigo;
    EXPECT_EQ(pie(7), de_la_persona);

    auto base = abre();
    ContextoPaso c(*base);
    paso_recargo_formatos_ejemplo().ejecuta(c);
    base.reset();
    for (const int codigo : { 4, 5, 6 })
        EXPECT_EQ(pie(codigo), nuevos[codigo]) << codigo;
    EXPECT_EQ(pie(7), de_la_persona);
}

// The example receipts, invoices and notes as earlier first starts wrote
// them, without a discount row, and the invoices and notes without the rows
// of their expenses and carriage: each gets the foot a first start writes
// now, where the discount leads from the lines to the total or the base and
// the charges from the taxes to the total; the A4 note, whose foot the
// person changed, stays theirs; a second run changes nothing.
TEST_F(PasosFormatos, ExampleFormatsPrintTheDiscount)
{
    {
        auto base = abre();
        rellena_empresa_ejemplo(*base);
    }
    const std::vector<int> codigos { 1, 2, 4, 5, 6, 7 };
    QMap<int, Pie> nuevos;
    auto campos_fila = [](const Pie& p, const Item& primero) {
        QStringList fila;
        for (const Item& i : p)
            if (i.v == primero.v && i.h >= primero.h)
                fila << i.campo + u'/' + i.texto;
        return fila;
    };
    auto busca = [](const Pie& p, const char16_t* texto) {
        return std::find_if(p.begin(), p.end(), [texto](const Item& i) { return i.texto == texto; });
    };
    for (const int codigo : codigos) {
        nuevos[codigo] = pie(codigo);
        SCOPED_TRACE(codigo);
        // Now: "Descuento", its percentage and its amount on one row, right
        // under the lines' rule on a receipt, beside the breakdown's titles
        // on a page.
        const Pie& p = nuevos[codigo];
        const auto d = busca(p, u"Descuento");
        ASSERT_NE(d, p.end());
        EXPECT_EQ(campos_fila(p, *d),
            (QStringList { "Texto Fijo/Descuento", "% Dto. PP./", "Texto Fijo/%", "Importe Dto. PP./" }));
        EXPECT_EQ(d->v, codigo >= 6 ? 0.7 : 2);
        // The receipt and the bill: the tip on its own row under the
        // discount, and the total charged, tip included, under it.
        const auto pr = busca(p, u"Propina"), t = busca(p, u"TOTAL");
        if (codigo < 4) {
            ASSERT_NE(pr, p.end());
            ASSERT_NE(t, p.end());
            EXPECT_EQ(campos_fila(p, *pr), (QStringList { "Texto Fijo/Propina", "Propina/" }));
            EXPECT_EQ(campos_fila(p, *t), (QStringList { "Texto Fijo/TOTAL", "Total con Propina/" }));
            EXPECT_EQ(pr->v, d->v + 1);
            EXPECT_EQ(t->v, pr->v + 1);
        } else {
            EXPECT_EQ(pr, p.end());
        }
        // The invoices and notes: "Gastos" and "Portes" with their amounts,
        // one under the other right above the total; on a receipt under the
        // surcharge, on a page under the discount.
        const auto g = busca(p, u"Gastos"), po = busca(p, u"Portes");
        if (codigo < 4) {
            EXPECT_EQ(g, p.end());
            continue;
        }
        ASSERT_NE(g, p.end());
        ASSERT_NE(po, p.end());
        ASSERT_NE(t, p.end());
        EXPECT_EQ(campos_fila(p, *g), (QStringList { "Texto Fijo/Gastos", "Gastos/" }));
        EXPECT_EQ(campos_fila(p, *po), (QStringList { "Texto Fijo/Portes", "Portes/" }));
        const double paso = codigo >= 6 ? 0.6 : 1;
        EXPECT_EQ(g->v, codigo >= 6 ? 1.3 : 6);
        EXPECT_NEAR(po->v, g->v + paso, 1e-9);
        EXPECT_GT(t->v, po->v);
        if (codigo < 6)
            EXPECT_EQ(busca(p, u"R.E.")->v, g->v - 1);
        else
            EXPECT_EQ(g->h, d->h);
    }
    // Written then: the receipt without the discount, the bill with the
    // discount but without the tip (as the last first start wrote it), the
    // invoices and notes with neither the discount nor the charges.
    // The bill then said "Pendiente de cobro" as a fixed text.
    const auto pendiente_fijo = [](Pie p) {
        p.last().campo = QStringLiteral("Texto Fijo");
        p.last().texto = QStringLiteral("Pendiente de cobro");
        return p;
    };
    for (const int codigo : codigos)
        escribe(codigo,
            codigo == 2 ? pendiente_fijo(sin_propina(nuevos[codigo]))
                        : sin_descuento(sin_cargos(sin_propina(nuevos[codigo]))));
    Pie de_la_persona = sin_descuento(sin_cargos(nuevos[7]));
    de_la_persona.last().texto = QStringLiteral("Gracias");
    escribe(7, de_la_persona);
    de_la_persona = pie(7);
    // The receipt's total two lines under the rule again, as then; the
    // invoice's total five lines under it, the A4 invoice's beside the
    // first slot.
    ASSERT_EQ(pie(1)[1].texto, QStringLiteral("TOTAL"));
    ASSERT_EQ(pie(1)[1].v, 2);
    EXPECT_EQ(busca(pie(4), u"TOTAL")->v, 5);
    EXPECT_EQ(busca(pie(6), u"TOTAL")->v, 1.3);

    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoDescuentoFormatosEjemplo));
    for (const int codigo : { 1, 2, 4, 5, 6 })
        EXPECT_EQ(pie(codigo), nuevos[codigo]) << codigo;
    EXPECT_EQ(pie(7), de_la_persona);

    auto base = abre();
    ContextoPaso c(*base);
    paso_descuento_formatos_ejemplo().ejecuta(c);
    base.reset();
    for (const int codigo : { 1, 2, 4, 5, 6 })
        EXPECT_EQ(pie(codigo), nuevos[codigo]) << codigo;
    EXPECT_EQ(pie(7), de_la_persona);
}

} // namespace

namespace {

// The example bill as earlier first starts wrote it, saying "Pendiente de
// cobro" on every bill: it gets the foot a first start writes now, which says
// what the ticket owes; a bill whose foot the person changed stays theirs; a
// second run changes nothing.
TEST_F(PasosFormatos, ExampleBillSaysWhatTheTicketOwes)
{
    {
        auto base = abre();
        rellena_empresa_ejemplo(*base);
    }
    const Pie nuevo = pie(2);
    ASSERT_FALSE(nuevo.isEmpty());
    EXPECT_EQ(nuevo.last().campo, QStringLiteral("Estado Cobro"));
    EXPECT_EQ(nuevo.last().texto, QString());
    Pie antes = nuevo;
    antes.last().campo = QStringLiteral("Texto Fijo");
    antes.last().texto = QStringLiteral("Pendiente de cobro");
    escribe(2, antes);
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoEstadoCobroFormatosEjemplo));
    EXPECT_EQ(pie(2), nuevo);

    Pie de_la_persona = antes;
    de_la_persona.last().texto = QStringLiteral("Gracias");
    escribe(2, de_la_persona);
    de_la_persona = pie(2);
    auto base = abre();
    ContextoPaso c(*base);
    paso_estado_cobro_formatos_ejemplo().ejecuta(c);
    base.reset();
    EXPECT_EQ(pie(2), de_la_persona);
    escribe(2, nuevo);
    base = abre();
    ContextoPaso otra(*base);
    paso_estado_cobro_formatos_ejemplo().ejecuta(otra);
    base.reset();
    EXPECT_EQ(pie(2), nuevo);
}

} // namespace

// A rectifying sales invoice names the invoice of tickets it rectifies: of
// those stored before, the ones whose invoice names them and is named by a
// ticket's marks; every other one, and a new one, 0.
TEST_F(PasosPropios, LaRectificativaDeUnaFacturaDeTicketsLoDice)
{
    const QString tabla = QStringLiteral("Cabecera Facturas Rectificativas de Venta");
    {
        auto base = abre();
        db::TableDef t;
        t.name = tabla;
        t.fields = { db::FieldDef(QStringLiteral("Numero"), FieldType::Long),
            db::FieldDef(QStringLiteral("Cliente"), FieldType::Long) };
        base->createTable(t);
        for (const char* c : { "FacturaTicket", "VentaEnFactura" })
            base->addField(
                QStringLiteral("Cabecera Tickets de Venta"), db::FieldDef(QString::fromUtf8(c), FieldType::Long));
        // Invoice 1 is a ticket's sale, rectified by 3; invoice 2 is one of
        // its own, rectified by 4.
        for (const auto& [factura, rectificativa] : { std::pair { 1, 3 }, std::pair { 2, 4 } }) {
            base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Documento) VALUES (?, ?)"),
                { factura, QStringLiteral("En Facturas Rectificativas de Venta nº %1").arg(rectificativa) });
            base->execute(QStringLiteral("INSERT INTO [%1] (Numero) VALUES (?)").arg(tabla), { rectificativa });
        }
        base->execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, FacturaTicket, VentaEnFactura) "
                                     "VALUES (100001, 1, 1)"));
    }
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoRectificaTickets));
    auto base = abre();
    base->execute(QStringLiteral("INSERT INTO [%1] (Numero) VALUES (5)").arg(tabla));
    QStringList filas;
    auto rs
        = base->openRecordset(QStringLiteral("SELECT Numero, FacturaDeTickets FROM [%1] ORDER BY Numero").arg(tabla),
            db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        filas << rs->value(0).toString() + u'|' + rs->value(1).toString();
    EXPECT_EQ(filas.join(u' ').toStdString(), "3|1 4|0 5|0");
    rs.reset();
    base.reset();
    EXPECT_FALSE(ejecuta_actualizaciones_bd(ruta).contains(kPasoRectificaTickets));
}

// Rectifying invoices 10 and on: their invoice's 40-character [Documento]
// never named them. Each is told by what it copied of its invoice (its
// customer, its lines' articles, a date not after its own), on a file of
// the older version and on one the first of the two steps already
// upgraded: 12 (its quantities since typed over) is invoice 2's, a ticket's
// sale; 13 rectifies invoice 3, a sale of its own; 14 fits two invoices of
// tickets and 15 one of tickets and one of its own, so which is not known,
// and neither gives back stock (-1); 16 fits only an invoice of a later
// date; 3, whose invoice names it, as before.
TEST_F(PasosPropios, LaRectificativaDeUnaFacturaDeTicketsMasAllaDeLaNovenaLoDice)
{
    for (const bool ya_actualizado : { false, true }) {
        SCOPED_TRACE(ya_actualizado ? "upgraded by the first step" : "never upgraded");
        ruta = env.path(ya_actualizado ? QStringLiteral("02.MDB") : QStringLiteral("03.MDB"));
        schema::crea_tablas_base(*abre(true), schema::TipoBase::Empresa);
        {
            auto base = abre();
            comprueba_actualizacion(*base, kGuardaActualizaciones, false);
            const QString cab = QStringLiteral("Cabecera Facturas Rectificativas de Venta");
            db::TableDef t;
            t.name = cab;
            t.fields = { db::FieldDef(QStringLiteral("Numero"), FieldType::Long),
                db::FieldDef(QStringLiteral("Cliente"), FieldType::Long),
                db::FieldDef(QStringLiteral("Fecha"), FieldType::Date) };
            if (ya_actualizado)
                t.fields.push_back(db::FieldDef(QStringLiteral("FacturaDeTickets"), FieldType::Long));
            base->createTable(t);
            db::TableDef l;
            l.name = QStringLiteral("Lineas Facturas Rectificativas de Venta");
            db::FieldDef articulo(QStringLiteral("Articulo"), FieldType::Text, 25);
            l.fields = { db::FieldDef(QStringLiteral("Numero"), FieldType::Long),
                db::FieldDef(QStringLiteral("Linea"), FieldType::Long), articulo,
                db::FieldDef(QStringLiteral("Cantidad"), FieldType::Double) };
            base->createTable(l);
            for (const char* c : { "FacturaTicket", "VentaEnFactura" })
                base->addField(
                    QStringLiteral("Cabecera Tickets de Venta"), db::FieldDef(QString::fromUtf8(c), FieldType::Long));
            const QDate dia(2024, 5, 10);
            // Invoices: number, customer, day, articles, the ticket whose sale it is (0: none), its mark.
            struct Factura {
                int numero, cliente, dias;
                QStringList articulos;
                int ticket;
                const char* documento;
            };
            const Factura facturas[] = {
                { 1, 4, 0, { "A" }, 100001, "En Facturas Rectificativas de Venta nº 3" },
                { 2, 4, -3, { "A", "B" }, 100002, "" },
                { 3, 4, -2, { "C" }, 0, "" },
                { 5, 0, -1, { "D" }, 100005, "" },
                { 6, 0, -1, { "D" }, 100006, "" },
                { 7, 0, -1, { "E" }, 100007, "" },
                { 8, 0, -1, { "E" }, 0, "" },
                { 9, 0, 5, { "F" }, 100009, "" },
            };
            for (const Factura& f : facturas) {
                base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Cliente, Fecha, "
                                             "Documento) VALUES (?, ?, ?, ?)"),
                    { f.numero, f.cliente, dia.addDays(f.dias), QString::fromUtf8(f.documento) });
                int linea = 0;
                for (const QString& a : f.articulos)
                    base->execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, "
                                                 "Cantidad) VALUES (?, ?, ?, 1)"),
                        { f.numero, ++linea, a });
                if (f.ticket)
                    base->execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, %1) VALUES (?, ?)")
                                      .arg(f.ticket % 2 ? QStringLiteral("FacturaTicket") : QStringLiteral("VentaEnFactura")),
                        { f.ticket, f.numero });
            }
            // Rectifying invoices: number, customer, articles (B typed to -1).
            const std::tuple<int, int, QStringList> rectificativas[] = { { 3, 4, { "A" } }, { 12, 4, { "B", "A" } },
                { 13, 4, { "C" } }, { 14, 0, { "D" } }, { 15, 0, { "E" } }, { 16, 0, { "F" } } };
            for (const auto& [n, cliente, articulos] : rectificativas) {
                base->execute(ya_actualizado
                        ? QStringLiteral("INSERT INTO [%1] (Numero, Cliente, Fecha, FacturaDeTickets) VALUES (?, ?, ?, "
                                         "?)")
                              .arg(cab)
                        : QStringLiteral("INSERT INTO [%1] (Numero, Cliente, Fecha) VALUES (?, ?, ?)").arg(cab),
                    ya_actualizado ? db::Params { n, cliente, dia, n == 3 ? 1 : 0 } : db::Params { n, cliente, dia });
                int linea = 0;
                for (const QString& a : articulos)
                    base->execute(QStringLiteral("INSERT INTO [Lineas Facturas Rectificativas de Venta] (Numero, "
                                                 "Linea, Articulo, Cantidad) VALUES (?, ?, ?, ?)"),
                        { n, ++linea, a, a == u"B" ? -1 : 1 });
            }
            if (ya_actualizado)
                comprueba_actualizacion(*base, kPasoRectificaTickets, false);
        }
        const QStringList pasos = ejecuta_actualizaciones_bd(ruta);
        EXPECT_EQ(pasos.contains(kPasoRectificaTickets), !ya_actualizado);
        EXPECT_TRUE(pasos.contains(kPasoRectificaTicketsRecuperadas));
        auto base = abre();
        QStringList filas;
        auto rs = base->openRecordset(QStringLiteral("SELECT Numero, FacturaDeTickets FROM [Cabecera Facturas "
                                                     "Rectificativas de Venta] ORDER BY Numero"),
            db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            filas << rs->value(0).toString() + u'|' + rs->value(1).toString();
        EXPECT_EQ(filas.join(u' ').toStdString(), "3|1 12|2 13|0 14|-1 15|-1 16|0");
        rs.reset();
        base.reset();
        EXPECT_FALSE(ejecuta_actualizaciones_bd(ruta).contains(kPasoRectificaTicketsRecuperadas));
    }
}
