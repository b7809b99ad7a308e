/*
 * Checks how the next free code is found for customers, articles, tickets and invoices, and how
 * new records are stored under it. The siguiente_ calls answer a number without storing anything,
 * while the alta_ calls store the record and answer the code it got. The fixture opens a fresh
 * company and turns error trapping on, which decides whether a table that cannot be read gives a
 * default or an exception. The last two tests are a pair: the parent starts this executable twice
 * and checks that the children never got the same ticket number.
 */
#include "platform/db/database.h"
#include "platform/error.h"
#include "core/codigos.h"
#include "core/estado.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

using namespace vq;

namespace {

std::shared_ptr<db::Database> abre(const QString& ruta)
{
    // The long wait is for the tests with two processes, where one often finds the file locked by
    // the other.
    db::OpenOptions o;
    o.busyTimeoutMs = 20000;
    return std::shared_ptr<db::Database>(db::Database::open(ruta, o).release());
}

// The key column of each table the tests number.
QString clave_de(const QString& tabla)
{
    if (tabla == u"Clientes")
        return QStringLiteral("Codigo");
    if (tabla == u"Articulos")
        return QStringLiteral("Referencia");
    // Right for the ticket and invoice headers. A table with yet another key, such as the
    // customers' receipts, has to be filled with its own statement.
    return QStringLiteral("Numero");
}

class Codigos : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta.abre();
        bd = estado().BaseDatosEmpresa;
        // With trapping on, an unreadable table is answered with a default value; SiguienteCodigo
        // turns it off to see the exception itself.
        estado().CapturaErrores = true;
    }

    // Stores a row with nothing but its key. Table and column names cannot be bound as parameters,
    // so they are put in brackets, and only the key is bound.
    void inserta(const QString& t, const QVariant& clave)
    {
        bd->execute(QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (?)").arg(t, clave_de(t)), db::Params { clave });
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    std::shared_ptr<db::Database> bd;
};

} // namespace

TEST_F(Codigos, SiguienteCodigo)
{
    EXPECT_EQ(siguiente_codigo(QStringLiteral("Clientes")), QStringLiteral("1"));
    inserta(QStringLiteral("Clientes"), 41);
    inserta(QStringLiteral("Clientes"), 7);
    // The highest key decides and not the last one stored: 41 went in before 7, and the answer is
    // 42.
    EXPECT_EQ(siguiente_codigo(QStringLiteral("Clientes")), QStringLiteral("42"));
    // With 1 as second argument the same rows give "1", where the plain call gives "42".
    EXPECT_EQ(siguiente_codigo(QStringLiteral("Clientes"), 1), QStringLiteral("1"));

    inserta(QStringLiteral("Articulos"), QStringLiteral("00123"));
    // A text key made of digits is read as a number: "00123" becomes 123, plus one is 124, and the
    // leading zeros are not kept.
    EXPECT_EQ(siguiente_codigo(QStringLiteral("Articulos")), QStringLiteral("124"));
    inserta(QStringLiteral("Articulos"), QStringLiteral("ABC"));
    // "ABC" sorts after the digits and so is the last key. Nothing can be added to it, and it
    // comes back unchanged.
    EXPECT_EQ(siguiente_codigo(QStringLiteral("Articulos")), QStringLiteral("ABC"));

    // A table that cannot be read: "1" plus one under error trapping, the
    // error itself without it.
    EXPECT_EQ(siguiente_codigo(QStringLiteral("No Existe")), QStringLiteral("2"));
    estado().CapturaErrores = false;
    EXPECT_THROW(siguiente_codigo(QStringLiteral("No Existe")), VqError);
}

// A table indexed also by another column still numbers by its key: the
// receipts' index by document comes after the key.
TEST_F(Codigos, SiguienteCodigoPorLaClaveNoPorOtroIndice)
{
    const QString tabla = QStringLiteral("Recibos de Clientes");
    const auto indices = bd->tableDef(tabla).indexes;
    // At least two indexes are needed for the first and the last to be different ones.
    ASSERT_GE(indices.size(), 2);
    EXPECT_EQ(indices.first().fields, QStringList { QStringLiteral("Numero Recibo") });
    EXPECT_EQ(indices.last().fields, QStringList { QStringLiteral("Factura") });
    // Document order is the reverse of the key's.
    for (int n : { 1, 5, 2 })
        bd->execute(QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero Recibo], Factura) VALUES (?, ?)"),
            db::Params { n, 10 - n });
    // The keys 1, 5 and 2 get the documents 9, 5 and 8. Going by document, key 1 would be last and
    // the answer 2; going by the key it is 5 plus one.
    EXPECT_EQ(siguiente_codigo(tabla), QStringLiteral("6"));
}

TEST_F(Codigos, NumerosDeTicketPorCaja)
{
    const QString t = QStringLiteral("Cabecera Tickets de Venta");
    // A till's numbers begin at the till times 100000 plus one, so till 3 starts at 300001.
    EXPECT_EQ(siguiente_numero_ticket(QStringLiteral("3")), QStringLiteral("300001"));
    for (int n = 300001; n <= 300017; ++n)
        inserta(t, n);
    inserta(t, 3000001); // till 30
    inserta(t, 3000002);
    inserta(t, 400005); // till 4
    // Each till counts only inside its own range: 3000002 also begins with a 3 but belongs to till
    // 30, so till 3 goes on from 300017. Tills 12 and 99 have no tickets and start at their first
    // number.
    struct {
        const char* serie;
        const char* esperado;
    } cases[] = { { "3", "300018" }, { "30", "3000003" }, { "4", "400006" }, { "12", "1200001" }, { "99", "9900001" } };
    for (const auto& c : cases)
        EXPECT_EQ(siguiente_numero_ticket(QString::fromUtf8(c.serie)).toStdString(), std::string(c.esperado))
            << c.serie;

    // A full till reports it instead of handing out a number of till 4.
    inserta(t, 399999);
    // 399999 is the last number of till 3, as 400000 would fall in the range of till 4. Storing a
    // ticket is refused in the same way as asking for the number.
    EXPECT_THROW(siguiente_numero_ticket(QStringLiteral("3")), VqError);
    EXPECT_THROW(alta_ticket_con_siguiente_numero(QStringLiteral("3"), {}), VqError);
    // Zero, a till of three digits, an empty text and a letter are all refused with an exception,
    // while 99 was accepted above.
    for (const char* mala : { "0", "100", "", "A" })
        EXPECT_THROW(siguiente_numero_ticket(QString::fromUtf8(mala)), VqError) << mala;

    // No company open: the till's first number.
    estado().BaseDatosEmpresa.reset();
    EXPECT_EQ(siguiente_numero_ticket(QStringLiteral("5")), QStringLiteral("500001"));
}

TEST_F(Codigos, NumerosDeFactura)
{
    const QString t = QStringLiteral("Cabecera Facturas de Venta");
    // The first invoice number is padded to five digits, but later ones are not, as "251" shows
    // below.
    EXPECT_EQ(siguiente_numero_factura(), QStringLiteral("00001"));
    for (int n = 1; n <= 250; ++n)
        inserta(t, n);
    // A number of six digits lies outside the range that is counted, so the answer stays 251 and
    // does not become 100001.
    inserta(t, 100000);
    EXPECT_EQ(siguiente_numero_factura(), QStringLiteral("251"));
    // This call stores the invoice, which is why the next question gives 252. An empty filler is
    // accepted.
    EXPECT_EQ(alta_factura_con_siguiente_numero({}), 251);
    EXPECT_EQ(siguiente_numero_factura(), QStringLiteral("252"));
    // Once the last number of five digits is taken there is no next one, and the call throws.
    inserta(t, 99999);
    EXPECT_THROW(siguiente_numero_factura(), VqError);
    estado().BaseDatosEmpresa.reset();
    EXPECT_EQ(siguiente_numero_factura(), QStringLiteral("00001"));
}

TEST_F(Codigos, AltaGuardaElRegistroConSuCodigo)
{
    // Builds a filler that writes the given name into the new record. It keeps only the pointer,
    // which is enough for the string literals passed here.
    auto nombre = [](const char* n) {
        return [n](db::Recordset& rs) { rs.setValue(QStringLiteral("Razon Social"), QString::fromUtf8(n)); };
    };
    EXPECT_EQ(alta_con_siguiente_codigo(QStringLiteral("Clientes"), nombre("Uno")).toInt(), 1);
    EXPECT_EQ(alta_con_siguiente_codigo(QStringLiteral("Clientes"), nombre("Dos")).toInt(), 2);
    // The filler cannot change the key it was given.
    EXPECT_EQ(alta_con_siguiente_codigo(
                  QStringLiteral("Clientes"), [](db::Recordset& rs) { rs.setValue(QStringLiteral("Codigo"), 1); })
                  .toInt(),
        3);
    auto rs = bd->openRecordset(QStringLiteral("SELECT [Razon Social] FROM Clientes WHERE Codigo = 2"));
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("Dos"));

    // Text codes sort as text: after "9" comes "10", which is already there,
    // so the next free number is taken.
    inserta(QStringLiteral("Articulos"), QStringLiteral("10"));
    inserta(QStringLiteral("Articulos"), QStringLiteral("9"));
    EXPECT_EQ(alta_con_siguiente_codigo(QStringLiteral("Articulos"), {}).toString(), QStringLiteral("11"));
    // A text code that is no number cannot move on: the clash is reported.
    inserta(QStringLiteral("Articulos"), QStringLiteral("ZZ"));
    EXPECT_THROW(alta_con_siguiente_codigo(QStringLiteral("Articulos"), {}), VqError);
    EXPECT_THROW(alta_con_siguiente_codigo(QStringLiteral("Clientes]; DROP TABLE Clientes; --"), {}), VqError);
    // The refused table name carried a DROP statement; the table must still be there.
    EXPECT_TRUE(bd->tableExists(QStringLiteral("Clientes")));
}

// Several records numbered from one read inside the writer's transaction;
// refused outside one, for a text key and for a name not on file.
TEST_F(Codigos, CodigosSeguidosDentroDeUnaTransaccion)
{
    // Without an open transaction another writer could take the number between the read and the
    // insert, so the call is refused.
    EXPECT_THROW(siguiente_codigo_en_transaccion(*bd, QStringLiteral("Clientes")), VqError);
    {
        db::Transaction t(*bd);
        EXPECT_EQ(siguiente_codigo_en_transaccion(*bd, QStringLiteral("Clientes")), 1);
        // inserta writes through the same connection, so the next question sees 41 and 7 before
        // they are committed and answers 42.
        inserta(QStringLiteral("Clientes"), 41);
        inserta(QStringLiteral("Clientes"), 7);
        EXPECT_EQ(siguiente_codigo_en_transaccion(*bd, QStringLiteral("Clientes")), 42);
        // siguiente_codigo accepts this table with its text key, but here the answer is a number
        // and the call throws. The transaction stays usable afterwards.
        EXPECT_THROW(siguiente_codigo_en_transaccion(*bd, QStringLiteral("Articulos")), VqError);
        EXPECT_THROW(
            siguiente_codigo_en_transaccion(*bd, QStringLiteral("Clientes]; DROP TABLE Clientes; --")), VqError);
        t.commit();
    }
    EXPECT_TRUE(bd->tableExists(QStringLiteral("Clientes")));
}
// Run by TicketsEnDosProcesos in a child process: takes tickets of till 7 on
// the shared file named in the environment and prints each number.
TEST(TomaTicketsHijo, Toma)
{
    const QString ruta = qEnvironmentVariable("VQ_TOMA_TICKETS_FICHERO");
    if (ruta.isEmpty())
        GTEST_SKIP() << "only as the child of TicketsEnDosProcesos";
    // A missing or unreadable count gives 0, and then no ticket is taken.
    const int cuantos = qEnvironmentVariableIntValue("VQ_TOMA_TICKETS_CUANTOS");
    estado().BaseDatosEmpresa = abre(ruta);
    QTextStream salida(stdout);
    for (int i = 0; i < cuantos; ++i) {
        const int32_t n = alta_ticket_con_siguiente_numero(QStringLiteral("7"), {});
        salida << "TICKET " << n << "\n";
    }
    salida.flush();
}

TEST(TicketsEnDosProcesos, NuncaDanElMismoNumero)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta(env);
    const QString ruta = carpeta.ruta(test::kEmpresa01);
    // Twice this many tickets, 240, fit easily in the range of till 7.
    constexpr int kCuantos = 120;
    QList<QProcess*> hijos;
    for (int i = 0; i < 2; ++i) {
        auto* p = new QProcess;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("VQ_TOMA_TICKETS_FICHERO"), ruta);
        e.insert(QStringLiteral("VQ_TOMA_TICKETS_CUANTOS"), QString::number(kCuantos));
        p->setProcessEnvironment(e);
        // The filter keeps a child from running this test again and starting more processes.
        p->start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=TomaTicketsHijo.*") });
        hijos << p;
    }
    QList<int> numeros;
    for (QProcess* p : hijos) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // The output also holds googletest's own lines; only those with the prefix are read, and
        // mid(7) cuts it off.
        for (const QByteArray& linea : p->readAllStandardOutput().split('\n'))
            if (linea.startsWith("TICKET "))
                numeros << linea.mid(7).toInt();
        delete p;
    }
    ASSERT_EQ(numeros.size(), 2 * kCuantos);
    const QSet<int> distintos(numeros.begin(), numeros.end());
    EXPECT_EQ(distintos.size(), numeros.size());
    std::sort(numeros.begin(), numeros.end());
    EXPECT_EQ(numeros.first(), 700001);
    // With 240 different numbers, the first 700001 and the last 700240, no number in between can
    // be missing.
    EXPECT_EQ(numeros.last(), 700000 + 2 * kCuantos);
    // Opened only after both children have ended: the rows on file must match the numbers printed,
    // so no number was given out without its ticket.
    auto bd = abre(ruta);
    auto rs = bd->openRecordset(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta]"));
    EXPECT_EQ(rs->value(0).toInt(), 2 * kCuantos);
}
