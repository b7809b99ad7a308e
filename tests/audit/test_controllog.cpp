// The operation log and the document history as trails of the change they
// record: they commit and roll back with it, survive no half-written state,
// refuse what does not fit, and the file keeps their rows unchanged.
#include "core/controllog.h"
#include "audit/historicoley.h"
#include "platform/db/dberrors.h"
#include "platform/error.h"
#include "tests/documents/empresa_documentos.h"

#include <QDate>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vq;
using namespace vq::auditoria;

namespace {

const QString kFactura = QStringLiteral("Facturas de Venta");

// Starts each test with one sales invoice, number 1, whose Notas is "antes" and whose lines are A,
// 2 x 10, and B, 1 x 5. The helpers count and read with plain SQL, so the tests judge the rows in
// the tables and not what the trail functions report.
class Trazas : public test::EmpresaDocumentos {
protected:
    // Looked up at each call, because the test with the child process closes the database and
    // opens it again.
    db::Database& base() { return *estado().BaseDatosEmpresa; }
    int64_t cuenta(const QString& sql)
    {
        return base().openRecordset(sql, db::RecordsetType::Snapshot)->value(0).toLongLong();
    }
    int64_t filas_log() { return cuenta(QStringLiteral("SELECT Count(*) FROM Logusuarios")); }
    int64_t versiones() { return cuenta(QStringLiteral("SELECT Count(*) FROM Historico_Cabecera")); }
    int64_t lineas_historico() { return cuenta(QStringLiteral("SELECT Count(*) FROM Historico_Lineas")); }
    QString notas_factura()
    {
        return base()
            .openRecordset(QStringLiteral("SELECT Notas FROM [Cabecera Facturas de Venta] WHERE Numero = 1"),
                db::RecordsetType::Snapshot)
            ->value(0)
            .toString();
    }
    // The change a trail records: an invoice's notes rewritten.
    void cambia_factura(const QString& notas)
    {
        base().execute(
            QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET Notas = ? WHERE Numero = 1"), { notas });
    }
    // Writes one log row with fixed values. The description can be replaced, which the failure
    // test uses to pass a text that is refused.
    void registra(const QString& descripcion = QStringLiteral("Abrir Cajon"))
    {
        registra_log_usuario(operacion_log::Varios, 3, 1200001, QStringLiteral(" "), descripcion, 0, {}, {}, {});
    }
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        documento(kFactura, 1, { { QStringLiteral("Notas"), QStringLiteral("antes") } },
            { { QStringLiteral("A"), 2, 10 }, { QStringLiteral("B"), 1, 5 } });
    }
};

// Puts the log and the history through the same two rounds. An abandoned transaction must leave
// invoice and trail as they were, and a committed one must keep both.
TEST_F(Trazas, ARowCommitsAndRollsBackWithTheChangeItRecords)
{
    // Each trail written inside the editor's transaction, then the
    // transaction committed or abandoned.
    struct Caso {
        const char* nombre;
        std::function<void()> escribe;
        std::function<int64_t()> cuenta;
    };
    // The history count folds two tables into one number: one version with two lines gives 1 * 100
    // + 2 = 102, so either table changing shows in the comparison.
    const std::vector<Caso> casos = {
        { "log", [&] { registra(); }, [&] { return filas_log(); } },
        { "historico", [&] { guarda_historico_documento(1, kFactura, kAccionModificacion); },
            [&] { return versiones() * 100 + lineas_historico(); } },
    };
    for (const Caso& c : casos) {
        const int64_t antes = c.cuenta();
        {
            // The inner block sets the life of the guard. It ends without commit(), and the
            // destructor undoes the note and the trail together.
            db::Transaction t(base());
            cambia_factura(QStringLiteral("abandonado"));
            c.escribe();
            EXPECT_NE(c.cuenta(), antes) << c.nombre; // visible inside the transaction
        } // no commit
        EXPECT_EQ(notas_factura(), QStringLiteral("antes")) << c.nombre;
        EXPECT_EQ(c.cuenta(), antes) << c.nombre;

        {
            db::Transaction t(base());
            cambia_factura(QString::fromUtf8(c.nombre));
            c.escribe();
            t.commit();
        }
        EXPECT_EQ(notas_factura(), QString::fromUtf8(c.nombre));
        EXPECT_GT(c.cuenta(), antes) << c.nombre;
        // The next case expects to find "antes" again after its own abandoned round.
        cambia_factura(QStringLiteral("antes"));
    }
    // The committed rounds leave one log row and one version with the invoice's two lines.
    // Anything above that would come from the abandoned rounds.
    EXPECT_EQ(filas_log(), 1);
    EXPECT_EQ(versiones(), 1);
    EXPECT_EQ(lineas_historico(), 2);
    // With no transaction open each call commits on its own.
    registra();
    // A depth of 0 shows that the call has closed whatever transaction it opened for itself.
    EXPECT_EQ(base().transactionDepth(), 0);
    EXPECT_EQ(filas_log(), 2);
}

// Checks refused input in both trails. The log case runs inside a transaction with a change to the
// invoice; the history cases call the function directly and look for leftovers in its two tables.
TEST_F(Trazas, AFailedWriteRaisesAndTheChangeRollsBack)
{
    // A description too long for its column: refused before anything is
    // written; the editor's guard then rolls its change back.
    EXPECT_THROW(
        {
            db::Transaction t(base());
            cambia_factura(QStringLiteral("perdido"));
            registra(QString(251, QLatin1Char('x')));
            t.commit();
        },
        VqError);
    EXPECT_EQ(notas_factura(), QStringLiteral("antes"));
    EXPECT_EQ(filas_log(), 0);

    // A history text longer than its column, a missing document and a kind
    // that keeps no history are errors, and write nothing.
    auto articulo = *base().tableDef(QStringLiteral("Lineas Facturas de Venta")).field(QStringLiteral("Articulo"));
    // The invoice line gets room for 50 characters so that documento can store an article of 41.
    // The refusal then comes from the narrower history column and not from preparing the test.
    articulo.size = 50;
    base().alterField(QStringLiteral("Lineas Facturas de Venta"), QStringLiteral("Articulo"), articulo);
    documento(kFactura, 2, {}, { { QString(41, QLatin1Char('A')), 1, 1 } });
    // The tables are counted after each pair, not once at the end, so a half-written version is
    // reported with the pair that caused it.
    for (const auto& [numero, tipo] : std::vector<std::pair<int, QString>> {
             { 2, kFactura }, { 99, kFactura }, { 1, QStringLiteral("Tickets de Venta") },
             { 1, QStringLiteral("Facturas de Compra") } }) {
        EXPECT_THROW(guarda_historico_documento(numero, tipo, kAccionCreada), VqError) << numero << tipo.toStdString();
        EXPECT_EQ(versiones(), 0);
        EXPECT_EQ(lineas_historico(), 0);
    }
}

// SIGKILL ends the child with the note, the log row and the version written but not committed. No
// destructor runs, so the guard cannot roll back; the unfinished change has to vanish when the
// file is opened again.
TEST_F(Trazas, AChildKilledMidTransactionLeavesTheFileAsBefore)
{
    const QString ruta = carpeta.ruta(test::kEmpresa01);
    estado().BaseDatosEmpresa.reset(); // nothing of ours open across the fork
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        estado().BaseDatosEmpresa = db::Database::open(ruta);
        db::Transaction t(*estado().BaseDatosEmpresa);
        cambia_factura(QStringLiteral("a medias"));
        registra();
        guarda_historico_documento(1, kFactura, kAccionModificacion);
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that had exited normally would prove nothing about an interrupted transaction.
    ASSERT_TRUE(WIFSIGNALED(status));
    // The parent closed its database before the fork, and the counters below need an open one.
    carpeta.abre();
    EXPECT_EQ(notas_factura(), QStringLiteral("antes"));
    EXPECT_EQ(filas_log(), 0);
    EXPECT_EQ(versiones(), 0);
    EXPECT_EQ(lineas_historico(), 0);
    // The file takes the next write as usual.
    registra();
    EXPECT_EQ(filas_log(), 1);
}

// Tries to alter the trail rows by SQL and through a recordset, first on the tables as created and
// then again after their structure has changed.
TEST_F(Trazas, TheFileRefusesToChangeOrDeleteTrailRows)
{
    registra();
    guarda_historico_documento(1, kFactura, kAccionCreada);
    // Each of the three tables gets an update and a delete, and the last delete names a single
    // line, so a guard that stops just the unfiltered statements would fail.
    const QStringList sentencias {
        QStringLiteral("UPDATE Logusuarios SET Total = 0"),
        QStringLiteral("DELETE FROM Logusuarios"),
        QStringLiteral("UPDATE Historico_Cabecera SET accion = 'Creada'"),
        QStringLiteral("DELETE FROM Historico_Cabecera"),
        QStringLiteral("UPDATE Historico_Lineas SET Precio = 0"),
        QStringLiteral("DELETE FROM Historico_Lineas WHERE Linea = 1"),
    };
    auto todas_refusadas = [&](const char* cuando) {
        for (const QString& s : sentencias) {
            // A try block instead of EXPECT_THROW gives access to the error number: the refusal
            // must be ReadOnly, and another error, such as a misspelt column, does not pass.
            try {
                base().execute(s);
                ADD_FAILURE() << cuando << ": " << s.toStdString();
            } catch (const VqError& e) {
                EXPECT_EQ(e.numero(), db::dberr::ReadOnly) << cuando << ": " << s.toStdString();
            }
        }
        // A recordset is a second way to delete a row, without a statement in the test's own SQL,
        // and must be refused as well.
        auto rs = base().openRecordset(QStringLiteral("Logusuarios"), db::RecordsetType::Table);
        EXPECT_THROW(rs->deleteRecord(), VqError) << cuando;
        // The counts show that the refused deletes removed nothing, and they stay the same for the
        // second run because no row is added between the two.
        EXPECT_EQ(filas_log(), 1);
        EXPECT_EQ(versiones(), 1);
        EXPECT_EQ(lineas_historico(), 2);
    };
    todas_refusadas("al crearse");

    // The layer rebuilds a table to change a field; the guard comes back with it.
    auto campo = *base().tableDef(QStringLiteral("Logusuarios")).field(QStringLiteral("Descripcion"));
    campo.size = 255;
    base().alterField(QStringLiteral("Logusuarios"), QStringLiteral("Descripcion"), campo);
    // The other two tables are changed by different routes, one by an SQL statement and one by a
    // renamed field, so each trail table has been altered once before the second run.
    base().execute(QStringLiteral("ALTER TABLE Historico_Lineas ADD COLUMN Extra Long"));
    base().renameField(QStringLiteral("Historico_Cabecera"), QStringLiteral("Pagado"), QStringLiteral("Cobrado"));
    todas_refusadas("tras cambiar las tablas");
    // The lower-case name shows that the lookup ignores case. An ordinary table has to answer
    // false, or the guard would cover more than the trails.
    EXPECT_TRUE(base().isAppendOnly(QStringLiteral("logusuarios")));
    EXPECT_FALSE(base().isAppendOnly(QStringLiteral("Articulos")));
}

TEST_F(Trazas, LogRowHoldsTodayTheTimeOfDayAndTheValuesAsPassed)
{
    // The accent and the apostrophes would come back altered, or break the statement, if the text
    // were pasted into the SQL.
    const QString nombre = QStringLiteral("Café d'Angelo 'doble'");
    registra_log_usuario(operacion_log::CambiarPrecio, 7, 1200034, QString(40, QLatin1Char('R')), nombre,
        cantidad_log(QStringLiteral("2,5")), Currency::fromDouble(2.35), Currency::fromDouble(1.9),
        Currency::fromDouble(0.9));
    registra_log_usuario(operacion_log::Varios, 7, 1200034, QStringLiteral(" "), QStringLiteral("Abrir Cajon"), 0, {},
        {}, {});
    auto rs = base().openRecordset(
        QStringLiteral("SELECT * FROM Logusuarios ORDER BY Id"), db::RecordsetType::Snapshot);
    const QDateTime fecha = rs->value(QStringLiteral("fecha")).toDateTime();
    EXPECT_EQ(fecha, QDateTime(QDate::currentDate(), QTime(0, 0)));
    const QDateTime hora = rs->value(QStringLiteral("Hora")).toDateTime();
    // 30 December 1899 is day zero of the OLE date scale, so a value on that day carries a time
    // and no date.
    EXPECT_EQ(hora.date(), QDate(1899, 12, 30)); // the time alone
    EXPECT_LE(std::abs(hora.time().secsTo(QTime::currentTime())), 5);
    // The number is written out on purpose: renumbering CambiarPrecio would change the meaning of
    // rows already stored, and this line would fail.
    EXPECT_EQ(rs->value(QStringLiteral("Operacion")).toInt(), 4);
    EXPECT_EQ(rs->value(QStringLiteral("Camarero")).toInt(), 7);
    EXPECT_EQ(rs->value(QStringLiteral("Ticket")).toInt(), 1200034);
    EXPECT_EQ(rs->value(QStringLiteral("Referencia")).toString(), QString(40, QLatin1Char('R')));
    EXPECT_EQ(rs->value(QStringLiteral("Descripcion")).toString(), nombre);
    // The text "2,5" lies halfway between 2 and 3 and goes to the even one, 2.
    EXPECT_EQ(rs->value(QStringLiteral("Cantidad")).toInt(), 2);
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("pvp")).toDouble(), 2.35);
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("Total")).toDouble(), 0.9);
    const int id = rs->value(QStringLiteral("Id")).toInt();
    rs->moveNext();
    // Two rows within the same second: same date, their own Id.
    EXPECT_EQ(rs->value(QStringLiteral("fecha")).toDateTime(), fecha);
    EXPECT_GT(rs->value(QStringLiteral("Id")).toInt(), id);
}

// Checks first that each kind of document can be copied, then that repeated versions of one
// invoice stay separate and complete.
TEST_F(Trazas, AVersionCopiesHeaderLinesAndTheShownTotal)
{
    // Every kind the editors pass, "Pedidos de Clientes" (no SuDocumento) too.
    for (const QString& tipo : tipos_historico_documentos())
        if (tipo != kFactura)
            documento(tipo, 3, { { QStringLiteral("Cliente"), 7 } }, { { QStringLiteral("X"), 1, 2.5 } });
    documento(QStringLiteral("Notas de Venta"), 4, {}, {}); // no lines
    for (const QString& tipo : tipos_historico_documentos())
        if (tipo != kFactura)
            EXPECT_NO_THROW(guarda_historico_documento(3, tipo, kAccionCreada)) << tipo.toStdString();
    // Five kinds besides the invoice, each with a single line, give five versions and five lines.
    EXPECT_EQ(versiones(), 5);
    EXPECT_EQ(lineas_historico(), 5);
    guarda_historico_documento(4, QStringLiteral("Notas de Venta"), kAccionCreada);
    // A document without lines adds its header alone: versions go from 5 to 6 while the lines stay
    // at 5.
    EXPECT_EQ(versiones(), 6);
    EXPECT_EQ(lineas_historico(), 5);

    // Two saves and a delete of one invoice: three versions, each whole.
    const int32_t v1 = guarda_historico_documento(1, kFactura, kAccionCreada);
    const int32_t v2 = guarda_historico_documento(1, kFactura, kAccionModificacion);
    // The note changes between the second and the third version, so the check on v3 shows that
    // each call copies the document as it stands at that moment.
    cambia_factura(QStringLiteral("última"));
    const int32_t v3 = guarda_historico_documento(1, kFactura, kAccionEliminada);
    EXPECT_LT(v1, v2);
    EXPECT_LT(v2, v3);
    auto rs = base().openRecordset(
        QStringLiteral("SELECT * FROM Historico_Cabecera WHERE ID = ?"), db::RecordsetType::Snapshot, { v3 });
    EXPECT_EQ(rs->value(QStringLiteral("TipoDocumento")).toString(), kFactura);
    EXPECT_EQ(rs->value(QStringLiteral("accion")).toString(), kAccionEliminada);
    EXPECT_EQ(rs->value(QStringLiteral("Usuario")).toString(), estado().UsuarioActual);
    EXPECT_EQ(rs->value(QStringLiteral("Notas")).toString(), QStringLiteral("última"));
    EXPECT_EQ(rs->value(QStringLiteral("Numero")).toInt(), 1);
    // A fixed day in 2024, so fecha is not the moment the version was written, unlike the date of
    // a log row.
    EXPECT_EQ(rs->value(QStringLiteral("fecha")).toDateTime().date(), QDate(2024, 3, 1));
    // The total as the document shows it: 2 x 10 + 5 at 21%.
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("TotalDocumento")).toDouble(), 30.25);
    // An invalid QVariant stands for Null here: an absent value must not turn into an empty text
    // or a 0.
    EXPECT_FALSE(rs->value(QStringLiteral("SuDocumento")).isValid());
    EXPECT_FALSE(rs->value(QStringLiteral("Dependiente")).isValid());
    for (int32_t v : { v1, v2, v3 }) {
        auto rl = base().openRecordset(QStringLiteral("SELECT * FROM Historico_Lineas WHERE ID = ? ORDER BY Linea"),
            db::RecordsetType::Snapshot, { v });
        EXPECT_EQ(rl->value(QStringLiteral("Articulo")).toString(), QStringLiteral("A"));
        EXPECT_EQ(rl->value(QStringLiteral("Numero")).toInt(), 1);
        EXPECT_FALSE(rl->value(QStringLiteral("Talla")).isValid()); // a Null stays Null
        rl->moveNext();
        EXPECT_EQ(rl->value(QStringLiteral("Linea")).toInt(), 2);
        EXPECT_DOUBLE_EQ(rl->value(QStringLiteral("Precio")).toDouble(), 5);
        rl->moveNext();
        EXPECT_TRUE(rl->eof());
    }
}

TEST(CantidadLog, WholeUnitsHalvesToEven)
{
    // Halves go to the even neighbour, so "1,5" and "2,5" both give 2 and "3,5" gives 4. Empty
    // text counts as 0, spaces around the number are ignored, and 40000 would not fit a signed
    // 16-bit value.
    const std::vector<std::pair<const char*, int32_t>> casos
        = { { "", 0 }, { "1", 1 }, { "1,5", 2 }, { "2,5", 2 }, { "3,5", 4 }, { "0,4", 0 }, { "-1,5", -2 },
              { " 12 ", 12 }, { "40000", 40000 } };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(cantidad_log(QString::fromUtf8(texto)), esperado) << texto;
    // Text that is no number raises an error instead of being logged as 0.
    EXPECT_THROW(cantidad_log(QStringLiteral("dos")), VqError);
}

TEST(OperacionesLog, NamesOfTheCodes)
{
    EXPECT_EQ(nombres_operaciones_log().size(), 10);
    EXPECT_EQ(nombre_operacion_log(6), QStringLiteral("Abrir Cajon"));
    EXPECT_EQ(nombre_operacion_log(9), QStringLiteral("Cambio Mesa"));
    // A code without a name comes back as its digits, so a row with an unknown operation can still
    // be shown.
    EXPECT_EQ(nombre_operacion_log(0), QStringLiteral("0"));
    EXPECT_EQ(nombre_operacion_log(12), QStringLiteral("12"));
}

} // namespace
