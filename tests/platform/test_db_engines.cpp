// The database layer on both engines: the SQLite files and the PostgreSQL
// server (VQ_TEST_PG; the server cases skip without it). Each case runs
// the same calls on a temporary file and on a fresh schema, and expects the
// same rows, errors and messages.

#include "platform/currency.h"
#include "platform/db/database.h"
#include "platform/db/dbinternal.h"
#include "platform/db/dberrors.h"
#include "platform/db/pgengine.h"
#include "platform/db/server.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "tests/support/expectations.h"
#include "tests/support/loopback.h"
#include "tests/support/pgtestdb.h"
#include "tests/support/servidorpg.h"
#include "tests/support/testenv.h"

#include <QProcess>
#include <atomic>
#include <bit>
#include <charconv>
#include <cstdint>
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace vq::db;
using vq::VqError;
namespace err = vq::err;

namespace {

// SetUp turns this into a name of the right kind, and the few expectations that differ between
// engines ask for it again through GetParam().
enum class Motor { Sqlite, Postgres };

// Fixture of the cases that run once per engine. SetUp fixes a database name and creates no
// database: that happens when a case calls crea(). Further connections to the same name, from
// abre() or Database::open, play the part of other terminals. Each connection belongs to the
// pointer returned, so it closes when that pointer is reset or leaves its block.
class MotoresTest : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override
    {
        if (GetParam() == Motor::Postgres) {
            // Without a server the skip ends SetUp with file still empty. That does no harm,
            // because GoogleTest does not run the body of a case skipped in SetUp.
            const auto s = vq::test::servidorPg();
            if (!s)
                GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
            // Held by the fixture so that it outlives the connections a case opens, which are
            // locals of the test body and go before the fixture's members.
            servidor = std::make_unique<vq::test::ServidorPruebas>(*s);
            file = servidor->fichero(env.folder());
        } else {
            file = env.path(QStringLiteral("01.MDB"));
        }
    }
    // Cases that need the creator out of the way call this inside a block of its own, so that
    // later connections find a database nobody else has open.
    std::unique_ptr<Database> crea() { return Database::open(file, { .create = true }); }
    // Does not create: a name without a database is an error. esperaMs limits the wait for a lock
    // held by another connection; the default of 5000 outlasts the 300 ms hold in the lock case,
    // which also passes 200 to see the wait run out.
    std::unique_ptr<Database> abre(int esperaMs = 5000) { return Database::open(file, { .busyTimeoutMs = esperaMs }); }

    // Gives the first column of the result as texts, in the order the query returns them. A Null
    // becomes "<null>", which keeps it apart from an empty text in the comparisons. An error while
    // opening or reading passes through to the caller, which the case on runtime errors relies on.
    static QStringList columna(Database& db, const QString& sql, const Params& p = {})
    {
        QStringList out;
        auto rs = db.openRecordset(sql, RecordsetType::Snapshot, p);
        for (; !rs->eof(); rs->moveNext())
            out << toText(rs->value(0), QStringLiteral("<null>"));
        return out;
    }
    // The brackets let the name hold spaces, as in "Copia Mesas". The value is read without asking
    // for eof(), because a Count(*) without grouping gives one row even over an empty table.
    static int64_t cuenta(Database& db, const QString& tabla)
    {
        return toLong(db.openRecordset(QStringLiteral("SELECT Count(*) FROM [%1]").arg(tabla), RecordsetType::Snapshot)
                          ->value(0));
    }

    // Mesas: Codigo (primary key), Nombre (text of 20, required), Zona
    // (text of 10, indexed; may be Null).
    void creaMesas(Database& db)
    {
        TableDef t;
        t.name = QStringLiteral("Mesas");
        FieldDef nombre(QStringLiteral("Nombre"), FieldType::Text, 20);
        // Required and no zero length are two separate rules with two separate errors: leaving
        // Nombre out breaks the first, writing '' breaks the second. The case on errors provokes
        // both.
        nombre.required = true;
        nombre.allowZeroLength = false;
        t.fields << FieldDef(QStringLiteral("Codigo"), FieldType::Long) << nombre
                 << FieldDef(QStringLiteral("Zona"), FieldType::Text, 10);
        IndexDef pk;
        // This name is also what index() is expected to return on a table recordset for which no
        // index has been chosen.
        pk.name = QStringLiteral("PrimaryKey");
        pk.fields << QStringLiteral("Codigo");
        pk.primary = true;
        IndexDef zona;
        zona.name = QStringLiteral("Zona");
        zona.fields << QStringLiteral("Zona");
        t.indexes << pk << zona;
        db.createTable(t);
        // The rows go in as 3, 1, 2, so the order of entry differs from the order of the key, and
        // a walk that ignored the index would show. Row 3 has no Zona and gives the sorting and Nz
        // cases their Null.
        db.execute("INSERT INTO Mesas (Codigo, Nombre, Zona) VALUES (3, 'Tres', Null)");
        db.execute("INSERT INTO Mesas (Codigo, Nombre, Zona) VALUES (1, 'Uno', 'Terraza')");
        db.execute("INSERT INTO Mesas (Codigo, Nombre, Zona) VALUES (2, 'Dos', 'Barra')");
    }

    // A table of a Long key "Id" (its primary key) and the given fields.
    static void creaConClave(Database& db, const QString& nombre, const QList<FieldDef>& campos)
    {
        TableDef t;
        t.name = nombre;
        // Id is a plain Long and not a counter, so each INSERT has to bring its own value. It
        // stands before the given fields, which keeps its place the same whatever the caller adds.
        t.fields << FieldDef(QStringLiteral("Id"), FieldType::Long) << campos;
        IndexDef pk;
        pk.name = QStringLiteral("PrimaryKey");
        pk.fields << QStringLiteral("Id");
        pk.primary = true;
        t.indexes << pk;
        db.createTable(t);
    }

    // Members are destroyed in reverse order, so servidor, which was given a path in this
    // environment's folder, goes while the environment still stands.
    vq::test::TestEnvironment env;
    std::unique_ptr<vq::test::ServidorPruebas> servidor;
    QString file;
};

// Follows a database from a missing name to creation, reopening and read-only use.
TEST_P(MotoresTest, OpenCreateAndMissing)
{
    // Nothing has been created yet. Opening without the create option has to say so and must not
    // leave an empty database behind, or the second attempt, the read-only one, would succeed.
    EXPECT_VQERROR(Database::open(file), err::FileNotFound);
    EXPECT_VQERROR(Database::open(file, { .readOnly = true }), err::FileNotFound);
    {
        auto db = crea();
        creaMesas(*db);
    }
    // The creator closed at the end of its block, so what is seen now comes from storage and not
    // from anything the first connection kept in memory.
    auto db = Database::open(file);
    EXPECT_EQ(db->tableNames(), QStringList { "Mesas" });
    EXPECT_EQ(cuenta(*db, "Mesas"), 3);

    auto ro = Database::open(file, { .readOnly = true });
    EXPECT_TRUE(ro->readOnly());
    EXPECT_EQ(cuenta(*ro, "Mesas"), 3);
    // Both ways of writing are refused: SQL when it is executed, and a recordset already at
    // edit(), before any value has been set.
    EXPECT_VQERROR(ro->execute("DELETE * FROM Mesas"), dberr::ReadOnly);
    auto rs = ro->openRecordset("Mesas", RecordsetType::Table);
    EXPECT_VQERROR(rs->edit(), dberr::ReadOnly);
    // Counted through the writing connection, which would see the deletion had it gone through.
    EXPECT_EQ(cuenta(*db, "Mesas"), 3);
}

// A transaction of a read-only database (a copy of the company is read so)
// sees the state of its first read until it ends, whatever others write.
TEST_P(MotoresTest, AReadOnlyTransactionReadsOneMoment)
{
    {
        auto db = crea();
        creaMesas(*db);
    }
    auto db = abre();
    auto ro = Database::open(file, { .readOnly = true });
    ro->beginTrans();
    // This read, not beginTrans() before it, fixes the state the transaction sees. Without it the
    // deletion below could come first and the later count would be 2.
    EXPECT_EQ(cuenta(*ro, "Mesas"), 3);
    // The open read transaction must not hold up the writer: this returns and is stored while ro
    // is still reading the earlier state.
    db->execute("DELETE * FROM Mesas WHERE Codigo = 1");
    EXPECT_EQ(cuenta(*db, "Mesas"), 2);
    EXPECT_EQ(cuenta(*ro, "Mesas"), 3);
    ro->commitTrans();
    // With the transaction ended, the next read takes a new view and finds the row gone.
    EXPECT_EQ(cuenta(*ro, "Mesas"), 2);
}

// Stores extreme and awkward values through a recordset, a bound marker and a literal, and reads
// them back both from the table and from a query. Four rows result: one filled, one with nothing
// set, and two written by SQL with Activo Null or left out.
TEST_P(MotoresTest, ValuesComeBackAsStored)
{
    auto db = crea();
    TableDef t;
    t.name = QStringLiteral("Tipos");
    FieldDef id(QStringLiteral("Id"), FieldType::Long);
    // No row sets Id, so the numbers 1 to 4 expected below also show that recordset and SQL
    // insertions draw from the same counter.
    id.autoIncrement = true;
    t.fields << id << FieldDef(QStringLiteral("Activo"), FieldType::Boolean)
             << FieldDef(QStringLiteral("Cantidad"), FieldType::Byte)
             << FieldDef(QStringLiteral("Orden"), FieldType::Integer)
             << FieldDef(QStringLiteral("Numero"), FieldType::Long)
             << FieldDef(QStringLiteral("Importe"), FieldType::Currency)
             << FieldDef(QStringLiteral("Tasa"), FieldType::Double) << FieldDef(QStringLiteral("Fecha"), FieldType::Date)
             << FieldDef(QStringLiteral("Nombre"), FieldType::Text, 20)
             << FieldDef(QStringLiteral("Notas"), FieldType::Memo)
             << FieldDef(QStringLiteral("Foto"), FieldType::LongBinary);
    db->createTable(t);

    const QDateTime cuando(QDate(2024, 2, 29), QTime(13, 45, 10));
    // The length is given because the first byte is zero: taken as a C string, the literal would
    // be empty.
    const QByteArray bytes("\x00\x01\xff\x7f'\\x", 7);
    {
        auto rs = db->openRecordset("Tipos", RecordsetType::Table);
        rs->addNew();
        rs->setValue("Activo", true);
        rs->setValue("Cantidad", 255);
        rs->setValue("Orden", -32768);
        rs->setValue("Numero", 2147483647);
        rs->setValue("Importe", QVariant::fromValue(vq::Currency::fromRaw(123456)));
        rs->setValue("Tasa", 0.1);
        rs->setValue("Fecha", cuando);
        rs->setValue("Nombre", QString::fromUtf8("Ñandú café 'x'"));
        rs->setValue("Notas", QString(300, QChar(u'é')));
        rs->setValue("Foto", bytes);
        rs->update();
        // Adding a record and storing it at once, with no field set, gives a row of defaults: the
        // next number in Id, False in Activo and Null in the fields checked below.
        rs->addNew();
        rs->update();
    }
    // Null written by SQL into a Yes/No field, and the field left out: False.
    db->execute("INSERT INTO Tipos (Nombre, Activo) VALUES (?, Null)", { QStringLiteral("sql") });
    db->execute("INSERT INTO Tipos (Nombre) VALUES ('sin')");

    for (const QString& source : { QStringLiteral("Tipos"), QStringLiteral("SELECT * FROM Tipos ORDER BY Id") }) {
        SCOPED_TRACE(source.toStdString());
        // The same checks run over two ways of reading. The bare table name opens as a table; the
        // SELECT opens as a snapshot and names its order.
        auto rs = db->openRecordset(source, source == u"Tipos" ? RecordsetType::Table : RecordsetType::Snapshot);
        ASSERT_EQ(rs->fieldCount(), 11); // the server's row numbers never show
        EXPECT_EQ(toLong(rs->value("Id")), 1);
        EXPECT_EQ(rs->value("Activo").toBool(), true);
        EXPECT_EQ(toLong(rs->value("Cantidad")), 255);
        EXPECT_EQ(toLong(rs->value("Orden")), -32768);
        EXPECT_EQ(toLong(rs->value("Numero")), 2147483647);
        EXPECT_EQ(toCurrency(rs->value("Importe")), vq::Currency::fromRaw(123456));
        EXPECT_EQ(toDouble(rs->value("Tasa")), 0.1);
        EXPECT_EQ(toDate(rs->value("Fecha")), cuando);
        EXPECT_EQ(toText(rs->value("Nombre")), QString::fromUtf8("Ñandú café 'x'"));
        EXPECT_EQ(toText(rs->value("Notas")), QString(300, QChar(u'é')));
        EXPECT_EQ(rs->value("Foto").toByteArray(), bytes);
        rs->moveNext();
        EXPECT_EQ(toLong(rs->value("Id")), 2);
        EXPECT_EQ(rs->value("Activo").toBool(), false);
        for (const char* nulo : { "Cantidad", "Importe", "Fecha", "Nombre", "Foto" })
            EXPECT_TRUE(isNull(rs->value(nulo))) << nulo;
        // Rows 3 and 4 are the ones SQL wrote. Their Activo has to read as a real False, so both
        // the Null test and the value are checked, since a Null turned into bool would be false as
        // well.
        for (int fila = 3; fila <= 4; ++fila) {
            rs->moveNext();
            EXPECT_EQ(toLong(rs->value("Id")), fila);
            EXPECT_FALSE(isNull(rs->value("Activo")));
            EXPECT_EQ(rs->value("Activo").toBool(), false);
        }
    }
    // Asking in SQL shows that False is what is stored. If the reading side merely turned Null
    // into False, the comparison with 0 would find none of these rows.
    EXPECT_EQ(columna(*db, "SELECT Nombre FROM Tipos WHERE Activo = 0 ORDER BY Id"),
        (QStringList { "<null>", "sql", "sin" }));
    // The match is on equality down to the second, so a bound date has to reach the engine in the
    // same form as the one the recordset stored.
    EXPECT_EQ(columna(*db, "SELECT Nombre FROM Tipos WHERE Fecha = ?", { cuando }),
        QStringList { QString::fromUtf8("Ñandú café 'x'") });
}

// Numbers read several at a time give what each read alone and its value
// give, of every kind of field, Null and texts (a number's among them).
TEST_P(MotoresTest, NumbersReadTogetherAreTheValuesRead)
{
    auto db = crea();
    TableDef t;
    t.name = QStringLiteral("Cifras");
    t.fields << FieldDef(QStringLiteral("Activo"), FieldType::Boolean) << FieldDef(QStringLiteral("Numero"), FieldType::Long)
             << FieldDef(QStringLiteral("Importe"), FieldType::Currency)
             << FieldDef(QStringLiteral("Tasa"), FieldType::Double) << FieldDef(QStringLiteral("Nombre"), FieldType::Text, 20);
    db->createTable(t);
    const QVariant nulo;
    // The large amount is a tenth of the 64-bit limit, so that Importe * 3 in the query still
    // fits. The rates include a value beyond the whole numbers a double holds one by one, and the
    // names include one text that reads as a number.
    const QList<QVariantList> filas {
        { true, 7, QVariant::fromValue(vq::Currency::fromRaw(123456)), 0.1, QStringLiteral("a") },
        { false, -2147483647, QVariant::fromValue(vq::Currency::fromRaw(-5)), -1234567.8912345, QStringLiteral("12") },
        { nulo, nulo, QVariant::fromValue(vq::Currency::fromRaw(9223372036854775807LL / 10)), 1e-7, nulo },
        { true, 0, QVariant::fromValue(vq::Currency::fromRaw(0)), 123456789012345678.0, QStringLiteral("x") },
    };
    db->beginTrans();
    for (const QVariantList& f : filas)
        db->execute("INSERT INTO Cifras (Activo, Numero, Importe, Tasa, Nombre) VALUES (?, ?, ?, ?, ?)", f);
    db->commitTrans();
    auto cur = db->openCursor("SELECT Activo, Numero, Importe, Tasa, Nombre, Importe * 3 AS Triple FROM Cifras");
    int vistas = 0;
    for (; !cur->eof(); cur->moveNext(), ++vistas) {
        double juntos[6];
        // Fills the six places from column 0 onwards. The array has to have room for as many
        // doubles as columns are asked for.
        cur->numbers(0, 6, juntos);
        for (int i = 0; i < 6; ++i) {
            const QVariant v = cur->value(i);
            // An amount is taken out of the variant by its own type; QVariant converts the rest.
            // Null and a text such as "a" come out as 0 there, so number() and numbers() have to
            // give 0 for them too.
            const double solo
                = v.metaType() == QMetaType::fromType<vq::Currency>() ? v.value<vq::Currency>().toDouble() : v.toDouble();
            EXPECT_EQ(cur->number(i), solo) << vistas << " " << i;
            EXPECT_EQ(juntos[i], solo) << vistas << " " << i;
        }
    }
    // Without this count a query that returned no rows would pass, as the loop would have compared
    // nothing.
    EXPECT_EQ(vistas, 4);
}

// The server's decimals read as a correctly rounded reading of their text
// reads them, whatever their digits, sign and decimals.
TEST(DecimalesServidor, SeLeenComoUnaLecturaExacta)
{
    // The reference reading: from_chars gives the double nearest to the text. The minus is taken
    // off first and applied to the result, so "-0" ends as minus zero, which the comparison of
    // bits below tells from zero.
    const auto exacta = [](const std::string& t) {
        double d = 0;
        const char* p = t.c_str();
        if (*p == '-') {
            std::from_chars(p + 1, p + t.size(), d);
            return -d;
        }
        std::from_chars(p, p + t.size(), d);
        return d;
    };
    // 9007199254740993 is one more than 2 to the 53rd and lies half-way between two doubles, so it
    // has to round to the even one, 9007199254740992. Others have no digit before or after the
    // point, an exponent, or more digits than a 64-bit integer can take.
    std::vector<std::string> casos { "0", "-0", "1", "0.1", "-0.5", "12.3400", "1.", ".5", "9007199254740992",
        "9007199254740993", "90071992547409.93", "0.0000000000000000000001", "0.00000000000000000000001", "123456789012345678901",
        "1e-05", "1.2345678901234567e+20", "-3.4e38", "99999999999999.9999", "922337203685477.5807" };
    // The fixed seed makes the 200000 texts the same on each run, so a failing text can be found
    // again.
    std::mt19937_64 azar(20261231);
    for (int n = 0; n < 200000; ++n) {
        std::string t = azar() % 3 == 0 ? "-" : "";
        // Up to 18 whole digits, with at least one written, and up to 25 decimals. The longest
        // texts have 43 digits, far more than a 64-bit integer can gather, so a reading that
        // collects digits in one has to notice when they stop fitting.
        const int enteras = int(azar() % 19);
        const int decimales = int(azar() % 26);
        for (int i = 0; i < std::max(enteras, 1); ++i)
            t += char('0' + azar() % 10);
        // With no decimals a point is still added about one time in five, which gives texts that
        // end in it, such as "12.".
        if (decimales > 0 || azar() % 5 == 0)
            t += '.';
        for (int i = 0; i < decimales; ++i)
            t += char('0' + azar() % 10);
        casos.push_back(t);
    }
    // The bits are compared and not the values, because 0.0 == -0.0 is true and a lost sign would
    // go unseen.
    for (const std::string& t : casos)
        ASSERT_EQ(std::bit_cast<uint64_t>(detail::parseServerDecimal(t.c_str())), std::bit_cast<uint64_t>(exacta(t))) << t;
}

// A text reads back as it was written on either engine, a NUL and the
// characters the server keeps in its place included, however it went in.
TEST_P(MotoresTest, TextsHoldingANulComeBackWhole)
{
    auto db = crea();
    creaConClave(*db, QStringLiteral("Textos"), { FieldDef(QStringLiteral("Nota"), FieldType::Memo) });
    const QString textos[] = {
        QStringLiteral("Dulces") + QChar(0) + QStringLiteral("caseros de la casa"),
        QString(QChar(0)),
        QString(QChar(0)) + QChar(0) + QStringLiteral("x"),
        QStringLiteral("a") + QChar(0xFFFE) + QStringLiteral("b") + QChar(0xFFFF),
        QString(QChar(0xFFFF)) + QChar(0),
        QString(QChar(0xFFFF)) + QChar(0xFFFE) + QChar(0) + QChar(0xFFFF) + QChar(0xFFFF),
    };
    int id = 0;
    for (const QString& t : textos) {
        // Each text is stored twice, by a bound marker under an odd Id and by a recordset under
        // the even Id after it. The reading loop below counts Ids the same way, so the two orders
        // have to stay in step.
        db->execute("INSERT INTO Textos (Id, Nota) VALUES (?, ?)", { ++id, t });
        auto rs = db->openRecordset("Textos", RecordsetType::Table);
        rs->addNew();
        rs->setValue("Id", ++id);
        rs->setValue("Nota", t);
        rs->update();
    }
    id = 0;
    for (const QString& t : textos) {
        for (int vez = 0; vez < 2; ++vez) {
            ++id;
            SCOPED_TRACE(id);
            EXPECT_EQ(columna(*db, "SELECT Nota FROM Textos WHERE Id = ?", { id }), QStringList { t });
            // The server counts a character it keeps as two.
            if (GetParam() == Motor::Sqlite || (!t.contains(QChar(0xFFFE)) && !t.contains(QChar(0xFFFF)))) {
                EXPECT_EQ(columna(*db, "SELECT Len(Nota) FROM Textos WHERE Id = ?", { id }),
                    QStringList { QString::number(t.size()) });
            }
        }
        // Searching by the text itself has to find its two rows and no more. A comparison that
        // stopped at the NUL, or mixed up the characters that stand in for one another, would give
        // another count.
        EXPECT_EQ(columna(*db, "SELECT Count(*) FROM Textos WHERE Nota = ?", { t }), QStringList { "2" });
    }
    // The first record is the text "Dulces..." stored under Id 1. It is written again with a NUL
    // at its very end, where a text treated as ending at its first NUL would lose it.
    auto rs = db->openRecordset("SELECT Nota FROM Textos ORDER BY Id", RecordsetType::Dynaset);
    rs->edit();
    rs->setValue("Nota", textos[0] + QChar(0));
    rs->update();
    EXPECT_EQ(columna(*db, "SELECT Nota FROM Textos WHERE Id = 1"), QStringList { textos[0] + QChar(0) });
}

TEST_P(MotoresTest, ChecksGiveTheSameErrorsAndTexts)
{
    auto db = crea();
    creaMesas(*db);
    // The wording is compared letter by letter on both engines, with the field's name inside the
    // text, so neither engine's own message may show through.
    const QString demasiado = QStringLiteral(
        "El campo 'Nombre' es demasiado pequeño para aceptar la cantidad de datos que intentó agregar. Intente "
        "insertar o pegar menos datos");
    const QString requerido = QStringLiteral(
        "El campo 'Nombre' no puede contener un valor nulo porque la propiedad Requerido para este campo está "
        "establecida en True. Escriba un valor en este campo");
    // One forbidden action with the number and text it has to raise. The actions hold db by
    // reference and run one after another on the same rows, which works because each of them fails
    // and leaves nothing behind.
    struct Caso {
        const char* que;
        std::function<void()> hace;
        int numero;
        QString texto; // empty: any
    };
    // The cases go through SQL and through recordsets, since each road has to apply the table's
    // rules. The last one names a field the table lacks: as in Jet, an unknown name in SQL counts
    // as a parameter left without a value, hence TooFewParameters.
    const std::vector<Caso> casos = {
        { "texto largo por SQL", [&] { db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (9, ?)", { QString(21, u'x') }); },
            err::FieldTooSmall, demasiado },
        { "texto largo al cambiar", [&] { db->execute("UPDATE Mesas SET Nombre = ? WHERE Codigo = 1", { QString(21, u'x') }); },
            err::FieldTooSmall, demasiado },
        { "requerido por SQL", [&] { db->execute("INSERT INTO Mesas (Codigo, Zona) VALUES (9, 'x')"); },
            err::NullNotAllowed, requerido },
        { "longitud cero", [&] { db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (9, '')"); },
            err::ZeroLengthNotAllowed, QStringLiteral("El campo 'Nombre' no puede ser una cadena de longitud cero") },
        { "clave repetida", [&] { db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (1, 'Otra')"); },
            err::DuplicateKey, {} },
        { "requerido en el recordset",
            [&] {
                // Nombre is left unset, so the required rule has to hold for a record added here
                // as it does for an INSERT.
                auto rs = db->openRecordset("Mesas", RecordsetType::Table);
                rs->addNew();
                rs->setValue("Codigo", 9);
                rs->update();
            },
            err::NullNotAllowed, requerido },
        { "clave repetida en el recordset",
            [&] {
                // Changes the key of record 2 to 3, which another record holds.
                auto rs = db->openRecordset("SELECT * FROM Mesas WHERE Codigo = 2");
                rs->edit();
                rs->setValue("Codigo", 3);
                rs->update();
            },
            err::DuplicateKey, {} },
        { "tabla que no existe", [&] { db->execute("DELETE * FROM Sillas"); }, err::TableNotFound,
            QStringLiteral("No se encuentra la tabla o consulta de entrada 'Sillas'. Asegúrese de que existe y de que su "
                           "nombre está escrito correctamente") },
        { "campo que no existe", [&] { db->execute("UPDATE Mesas SET Sillas = 1"); }, dberr::TooFewParameters, {} },
    };
    for (const Caso& c : casos) {
        // Caught by hand because the description is compared as well as the number. Reaching the
        // line after the call means nothing was refused.
        try {
            c.hace();
            ADD_FAILURE() << c.que << ": sin error";
        } catch (const VqError& e) {
            EXPECT_EQ(e.numero(), c.numero) << c.que << ": " << e.descripcion().toStdString();
            if (!c.texto.isEmpty())
                EXPECT_EQ(e.descripcion(), c.texto) << c.que;
        }
    }
    // The three rows are as they were entered, so none of the refused actions left half a change.
    EXPECT_EQ(columna(*db, "SELECT Nombre FROM Mesas ORDER BY Codigo"), (QStringList { "Uno", "Dos", "Tres" }));
}

TEST_P(MotoresTest, AutonumbersGoOnFromTheHighest)
{
    auto db = crea();
    db->execute("CREATE TABLE Notas (Id COUNTER, Texto TEXT(20))");
    db->execute("INSERT INTO Notas (Texto) VALUES ('a')");
    EXPECT_EQ(db->lastInsertId(), 1);
    db->execute("INSERT INTO Notas (Texto) VALUES ('b')");
    EXPECT_EQ(db->lastInsertId(), 2);
    // A number given by hand is kept and also moves the counter, so the next one handed out is 11
    // and not 3.
    db->execute("INSERT INTO Notas (Id, Texto) VALUES (10, 'diez')");
    EXPECT_EQ(db->lastInsertId(), 10);
    auto rs = db->openRecordset("Notas", RecordsetType::Dynaset);
    rs->addNew();
    rs->setValue("Texto", "once");
    rs->update();
    // The new record is reached through the bookmark of the last one written, and only then are
    // its values read.
    rs->setBookmark(rs->lastModified());
    EXPECT_EQ(toLong(rs->value("Id")), 11);
    EXPECT_EQ(toText(rs->value("Texto")), "once");
    // Changing the definition keeps the counter.
    FieldDef texto(QStringLiteral("Texto"), FieldType::Text, 40);
    // The counter has to survive the change of definition. Row 11 is deleted next so that the
    // highest number left is 10: a counter worked out from the rows would give 11 again, while the
    // kept one gives 12.
    db->alterField("Notas", "Texto", texto);
    db->execute("DELETE * FROM Notas WHERE Id = 11");
    db->execute("INSERT INTO Notas (Texto) VALUES ('doce')");
    EXPECT_EQ(db->lastInsertId(), 12);
}

// One long walk through record handling, where each step starts from the position and the data the
// previous one left. New steps are best added at the end.
TEST_P(MotoresTest, RecordsetsWalkSeekEditAndDelete)
{
    auto db = crea();
    creaMesas(*db);
    // No index is chosen, yet the walk follows the primary key: rows entered as 3, 1, 2 come out
    // as Uno, Dos, Tres.
    auto rs = db->openRecordset("Mesas", RecordsetType::Table);
    EXPECT_EQ(rs->index(), "PrimaryKey");
    QStringList orden;
    for (; !rs->eof(); rs->moveNext())
        orden << toText(rs->value("Nombre"));
    EXPECT_EQ(orden, (QStringList { "Uno", "Dos", "Tres" }));
    // The loop ended past the last record; one step back from there lands on the last one.
    rs->movePrevious();
    EXPECT_EQ(toText(rs->value("Nombre")), "Tres");

    rs->seek("=", 2);
    ASSERT_FALSE(rs->noMatch());
    EXPECT_EQ(toText(rs->value("Nombre")), "Dos");
    // Taken while the primary key is the current index and used later under another, so it has to
    // identify the record and not a place in an order.
    const QByteArray dos = rs->bookmark();
    // The codes end at 3, so nothing is 4 or more and noMatch() has to say so. The seek for less
    // than 3 next has to give the nearest one below, 2, and not the first record, 1.
    rs->seek(">=", 4);
    EXPECT_TRUE(rs->noMatch());
    rs->seek("<", 3);
    EXPECT_EQ(toLong(rs->value("Codigo")), 2);
    rs->setIndex("Zona"); // Nulls first
    orden.clear();
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        orden << toText(rs->value("Nombre"));
    EXPECT_EQ(orden, (QStringList { "Tres", "Dos", "Uno" }));
    // From here the seeks look in Zona, and letter case does not count: "TERRAZA" finds Terraza.
    // For the same reason ">" with "barra" has to pass over Barra itself and stop at Terraza, the
    // row of Uno.
    rs->seek("=", QStringLiteral("TERRAZA"));
    EXPECT_EQ(toText(rs->value("Nombre")), "Uno");
    rs->seek(">", QStringLiteral("barra"));
    EXPECT_EQ(toText(rs->value("Nombre")), "Uno");

    // Goes back to Dos although the current index is now Zona, and then changes the very field
    // that index orders by. The bookmark stays good after the change, as the next use of it shows.
    rs->setBookmark(dos);
    rs->edit();
    rs->setValue("Zona", "Salón");
    rs->update();
    EXPECT_EQ(columna(*db, "SELECT Zona FROM Mesas WHERE Codigo = 2"), QStringList { QString::fromUtf8("Salón") });
    rs->setBookmark(dos);
    rs->deleteRecord();
    // A bookmark of a deleted record must be refused and not lead quietly to a neighbour.
    EXPECT_VQERROR(rs->setBookmark(dos), dberr::NotValidBookmark);
    EXPECT_EQ(rs->recordCount(), 2);

    // With no type given, a query on one table can still be edited. Codigo 2 is gone by now, so
    // the one row left above 1 is 3, and the edit acts on it without any move.
    auto dyn = db->openRecordset("SELECT * FROM Mesas WHERE Codigo > 1");
    ASSERT_TRUE(dyn->updatable());
    EXPECT_EQ(dyn->fieldCount(), 3);
    dyn->edit();
    dyn->setValue("Nombre", "Tercera");
    dyn->update();
    EXPECT_EQ(columna(*db, "SELECT Nombre FROM Mesas ORDER BY Codigo"), (QStringList { "Uno", "Tercera" }));
    auto snap = db->openRecordset("SELECT * FROM Mesas", RecordsetType::Snapshot);
    EXPECT_FALSE(snap->updatable());
}

// Changes one table step by step: fields, conversions, indexes and names. The rows and checks at
// the end depend on every step before.
TEST_P(MotoresTest, DefinitionsChange)
{
    auto db = crea();
    creaMesas(*db);
    db->addField("Mesas", FieldDef(QStringLiteral("Plazas"), FieldType::Text, 5));
    // Rows 1 and 2 get the text '4' and row 3 stays Null. After the conversion to Long the sum has
    // to be 8, which shows that the texts became numbers and that the Null did not stop the
    // change.
    db->execute("UPDATE Mesas SET Plazas = '4' WHERE Codigo < 3");
    db->renameField("Mesas", "Plazas", "Sillas");
    FieldDef sillas(QStringLiteral("Sillas"), FieldType::Long);
    db->alterField("Mesas", "Sillas", sillas);
    EXPECT_EQ(db->tableDef("Mesas").field("Sillas")->type, FieldType::Long);
    EXPECT_EQ(columna(*db, "SELECT Sum(Sillas) FROM Mesas"), QStringList { "8" });

    db->execute("UPDATE Mesas SET Zona = 'x' WHERE Codigo = 1");
    FieldDef corta(QStringLiteral("Zona"), FieldType::Long);
    // 'x' has no value as a number, so the whole change is refused, and the line after checks that
    // the field kept its type.
    EXPECT_VQERROR(db->alterField("Mesas", "Zona", corta), dberr::CannotConvert);
    EXPECT_EQ(db->tableDef("Mesas").field("Zona")->type, FieldType::Text); // as it was

    IndexDef unico;
    unico.name = QStringLiteral("PorNombre");
    unico.fields << QStringLiteral("Nombre");
    unico.unique = true;
    db->createIndex("Mesas", unico);
    // 'UNO' clashes with 'Uno' because a unique index on text ignores letter case. Once the index
    // is dropped the same row goes in, and it is the fourth one counted after the renaming.
    EXPECT_VQERROR(db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (7, 'UNO')"), err::DuplicateKey);
    db->dropIndex("Mesas", "PorNombre");
    db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (7, 'UNO')");

    db->deleteField("Mesas", "Sillas");
    EXPECT_FALSE(db->fieldExists("Mesas", "Sillas"));
    // Zona belongs to an index, so it cannot be deleted while that index exists. Sillas, which
    // belongs to none, could.
    EXPECT_VQERROR(db->deleteField("Mesas", "Zona"), dberr::FieldInIndex);
    db->renameTable("Mesas", "Mesas del Salón");
    EXPECT_EQ(db->tableNames(), QStringList { QString::fromUtf8("Mesas del Salón") });
    // Table names are found whatever their case, the accented letter included.
    EXPECT_EQ(cuenta(*db, QString::fromUtf8("mesas del salón")), 4);
    const TableDef def = db->tableDef(QString::fromUtf8("Mesas del Salón"));
    ASSERT_EQ(def.fields.size(), 3);
    EXPECT_EQ(def.fields[1].size, 20);
    EXPECT_TRUE(def.fields[1].required);
    ASSERT_EQ(def.indexes.size(), 2);
    EXPECT_TRUE(def.indexes[0].primary);
    // The length limit of 20 still holds under the new name, so the rules have to move with the
    // table when it is renamed.
    EXPECT_VQERROR(db->execute(QString::fromUtf8("INSERT INTO [Mesas del Salón] (Codigo, Nombre) VALUES (8, ?)"),
                       { QString(21, u'x') }),
        err::FieldTooSmall);
    db->dropTable(QString::fromUtf8("Mesas del Salón"));
    EXPECT_TRUE(db->tableNames().isEmpty());
}

// Without fail-on-error an UPDATE leaves as they were the rows that would
// break a key, in the order the rows were added, and changes the others.
TEST_P(MotoresTest, UpdatesSkipTheRowsBreakingAKey)
{
    auto db = crea();
    creaMesas(*db); // added as 3, 1, 2
    ExecuteOptions quiet;
    quiet.failOnError = false;
    // With the default options the first row to break the key ends the statement and undoes all of
    // it, which leaves the codes as they were for the run below.
    EXPECT_VQERROR(db->execute("UPDATE Mesas SET Codigo = Codigo + 1"), err::DuplicateKey);
    Transaction tx(*db);
    // Taken in order of entry: 3 becomes 4; 1 would become 2, which is still taken, so it stays; 2
    // becomes 3, which is free by then. That makes two rows changed. Any other order of work would
    // give another result.
    EXPECT_EQ(db->execute("UPDATE Mesas SET Codigo = Codigo + 1, Zona = ? WHERE Codigo < ?", { "x", 10 }, quiet), 2);
    tx.commit();
    EXPECT_EQ(columna(*db, "SELECT Codigo FROM Mesas ORDER BY Codigo"), (QStringList { "1", "3", "4" }));
    EXPECT_EQ(columna(*db, "SELECT Nombre FROM Mesas ORDER BY Codigo"), (QStringList { "Uno", "Dos", "Tres" }));
    // Uno keeps Terraza: a row that is passed over keeps its other fields too, not just its key.
    EXPECT_EQ(columna(*db, "SELECT Zona FROM Mesas ORDER BY Codigo"), (QStringList { "Terraza", "x", "x" }));
}

// What another terminal changes in the definitions shows here, in the
// statements already prepared too.
TEST_P(MotoresTest, AnotherTerminalsDefinitionsShow)
{
    auto db = crea();
    creaMesas(*db);
    auto otro = abre();
    // Runs the statement once before the change, so that the same text is already prepared on this
    // connection when the table gains a field.
    EXPECT_EQ(db->openRecordset("SELECT * FROM Mesas", RecordsetType::Snapshot)->fieldCount(), 3);
    otro->addField("Mesas", FieldDef(QStringLiteral("Sillas"), FieldType::Long));
    otro->execute("UPDATE Mesas SET Sillas = 4");
    // The transaction begins after the other terminal's change, and its first read has to notice
    // the new definition even though the connection had the old one in use.
    Transaction tx(*db);
    auto rs = db->openRecordset("SELECT * FROM Mesas", RecordsetType::Snapshot);
    ASSERT_EQ(rs->fieldCount(), 4);
    EXPECT_EQ(toLong(rs->value("Sillas")), 4);
    EXPECT_TRUE(db->fieldExists("Mesas", "Sillas"));
}

// The mark bars changing and deleting rows; adding rows and changing the definition stay possible.
TEST_P(MotoresTest, AppendOnlyTablesRefuseChanges)
{
    auto db = crea();
    db->execute("CREATE TABLE Registro (Id COUNTER, Texto TEXT(20))");
    db->setAppendOnly("Registro");
    db->execute("INSERT INTO Registro (Texto) VALUES ('a')");
    const QString texto = QStringLiteral(
        "No se puede actualizar. Los registros de la tabla 'Registro' no se pueden modificar ni eliminar");
    // Both statements would touch the one row there is, and both have to give the same number and
    // the same text, with the table's name in it.
    for (const char* sql : { "UPDATE Registro SET Texto = 'b'", "DELETE * FROM Registro" }) {
        try {
            db->execute(sql);
            ADD_FAILURE() << sql;
        } catch (const VqError& e) {
            EXPECT_EQ(e.numero(), dberr::ReadOnly);
            EXPECT_EQ(e.descripcion(), texto);
        }
    }
    // Adding a field must not lose the mark, so the flag is asked and a deletion is tried again
    // afterwards.
    db->addField("Registro", FieldDef(QStringLiteral("Mas"), FieldType::Long));
    EXPECT_TRUE(db->isAppendOnly("Registro"));
    EXPECT_VQERROR(db->execute("DELETE * FROM Registro"), dberr::ReadOnly);
    EXPECT_EQ(cuenta(*db, "Registro"), 1);
}

TEST_P(MotoresTest, NestedTransactionsAndFailedStatements)
{
    auto db = crea();
    creaMesas(*db);
    {
        // Transactions nest: the end of an inner one settles what was done inside it, and the
        // outer one settles everything. A Transaction that goes out of scope without commit()
        // rolls back.
        Transaction fuera(*db);
        db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (10, 'A')");
        {
            Transaction dentro(*db);
            db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (11, 'B')");
        } // rolled back
        // A statement that fails leaves the transaction as it was before it.
        EXPECT_VQERROR(db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (10, 'repetida')"), err::DuplicateKey);
        // PostgreSQL on its own refuses every statement after a failed one until something is
        // rolled back. That this row goes in shows that the layer undid the failed statement
        // alone.
        db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (12, 'C')");
        {
            Transaction dentro(*db);
            db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (13, 'D')");
            // This commit does not store anything for good yet: 'D' stays in the end because fuera
            // commits as well.
            dentro.commit();
        }
        fuera.commit();
    }
    EXPECT_EQ(columna(*db, "SELECT Nombre FROM Mesas WHERE Codigo >= 10 ORDER BY Codigo"),
        (QStringList { "A", "C", "D" }));
    {
        Transaction todo(*db);
        db->execute("DELETE * FROM Mesas");
    }
    // Three rows from the start plus A, C and D. The deletion of all of them was never committed.
    EXPECT_EQ(cuenta(*db, "Mesas"), 6);
    // With no transaction open, a commit is an error and not a silent success.
    EXPECT_VQERROR(db->commitTrans(), err::CommitWithoutBegin);
}

// Statements that stand or fall together: on the server they share one
// rollback point, so a failed one undoes the batch's statements before it
// too; on a file each still undoes only itself. Either way the transaction
// goes on, and what came before the batch, a nested transaction inside it,
// a statement after it and a batch after that keep their own ends.
TEST_P(MotoresTest, ABatchOfStatementsStandsOrFallsTogether)
{
    auto db = crea();
    creaMesas(*db);
    {
        Transaction t(*db);
        db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (10, 'antes')");
        {
            // The batch lasts as long as this object, and the transaction around it stays in
            // charge of what is finally kept.
            StatementBatch lote(*db);
            db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (11, 'lote')");
            // The point where the engines part: on the server this failure also takes 'lote' with
            // it. The row after it starts from a new rollback point and stays on both.
            EXPECT_VQERROR(db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (10, 'repetida')"), err::DuplicateKey);
            db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (12, 'tras el fallo')");
            {
                // A nested transaction keeps its own rollback point inside the batch, so only
                // 'deshecha' goes.
                Transaction dentro(*db);
                db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (13, 'deshecha')");
            } // rolled back
            db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (14, 'tras la anidada')");
        }
        // The batch has ended, so this failure undoes itself alone and 'tras la anidada' stays, on
        // the server too.
        EXPECT_VQERROR(db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (10, 'repetida')"), err::DuplicateKey);
        db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (15, 'entre lotes')");
        {
            StatementBatch otro(*db);
            db->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (16, 'otro lote')");
            // A prepared write inside a batch follows the same rule as execute(): its repeated key
            // takes 'otro lote' away on the server, while 'entre lotes', written before the batch,
            // stays.
            const auto escribe = db->prepareWrite("INSERT INTO Mesas (Codigo, Nombre) VALUES (?, ?)");
            const QString repetida = QStringLiteral("repetida");
            EXPECT_VQERROR(escribe->run({ 15, repetida }), err::DuplicateKey);
        }
        t.commit();
    }
    const QStringList esperadas = GetParam() == Motor::Postgres
        ? QStringList { "antes", "tras el fallo", "tras la anidada", "entre lotes" }
        : QStringList { "antes", "lote", "tras el fallo", "tras la anidada", "entre lotes", "otro lote" };
    EXPECT_EQ(columna(*db, "SELECT Nombre FROM Mesas WHERE Codigo >= 10 ORDER BY Codigo"), esperadas);
}

// A long walk is read as it goes (on the server a row at a time); other
// statements in between, a failed one among them, a walk left half way and
// one dropped half way leave every row and the transaction as they are.
TEST_P(MotoresTest, LongWalksAndOtherStatementsInBetween)
{
    auto db = crea();
    db->execute("CREATE TABLE Filas (N LONG, Texto TEXT(30), CONSTRAINT Clave PRIMARY KEY (N))");
    {
        Transaction t(*db);
        for (int i = 1; i <= 3000; ++i)
            db->execute("INSERT INTO Filas (N, Texto) VALUES (?, ?)", { i, QStringLiteral("fila %1").arg(i) });
        t.commit();
    }
    // The walk is run twice. With dentro it also makes a failed insertion and a change half way,
    // which needs an open transaction around it. That run comes second because it changes the text
    // of row 5, which the first part of the walk compares.
    auto recorre = [&](bool dentro) {
        int64_t suma = 0;
        int filas = 0;
        // Two cursors are open on one connection at the same time, and neither may swallow or
        // disturb the rows of the other.
        auto a = db->openCursor("SELECT N, Texto FROM Filas ORDER BY N");
        auto b = db->openCursor("SELECT N FROM Filas WHERE N > 2990 ORDER BY N DESC");
        for (; !a->eof(); a->moveNext()) {
            ++filas;
            const int n = a->value(0).toInt();
            EXPECT_EQ(n, filas);
            EXPECT_EQ(a->text(1), QStringLiteral("fila %1").arg(n));
            suma += n;
            if (filas == 10)
                EXPECT_EQ(cuenta(*db, "Filas"), 3000);
            // By row 20 the walk has already passed row 5, so changing its text does not upset the
            // comparison of texts above.
            if (filas == 20 && dentro) {
                EXPECT_VQERROR(db->execute("INSERT INTO Filas (N, Texto) VALUES (5, 'repetida')"), err::DuplicateKey);
                db->execute("UPDATE Filas SET Texto = 'cambiada' WHERE N = 5");
            }
            // Takes a single step of the second walk, from 3000 to 2999, and leaves it there until
            // the first walk has gone through its rows.
            if (filas == 30 && !b->eof()) {
                EXPECT_EQ(b->value(0).toInt(), 3000);
                b->moveNext();
            }
        }
        EXPECT_EQ(filas, 3000);
        // The sum of 1 to 3000 is 4501500. Together with the check of each number it shows that no
        // row was lost or repeated around the interruptions.
        EXPECT_EQ(suma, 3000 * 3001 / 2);
        // The second walk goes on where it was left.
        ASSERT_FALSE(b->eof());
        EXPECT_EQ(b->value(0).toInt(), 2999);
        // Dropped half way: the connection is free for what follows.
        auto c = db->openCursor("SELECT N FROM Filas ORDER BY N");
        c->moveNext();
        c.reset();
        // Both walks are let go before they reach their end. Whatever they had open has to be
        // released here, as the second run and the commit that follows use the same connection.
        b.reset();
    };
    recorre(false);
    {
        Transaction t(*db);
        recorre(true);
        t.commit();
    }
    EXPECT_EQ(columna(*db, "SELECT Texto FROM Filas WHERE N = 5"), QStringList { "cambiada" });
    EXPECT_EQ(cuenta(*db, "Filas"), 3000);
    if (GetParam() == Motor::Postgres) {
        // A row the server cannot work out ends the walk with its error, after
        // the rows before it; the transaction goes on.
        Transaction t(*db);
        // The expression divides by zero at N = 2000. Since rows are read as the walk goes, the
        // error comes up in the middle and not when the cursor is opened.
        auto a = db->openCursor("SELECT N, 1 / (N - 2000) FROM Filas ORDER BY N");
        int filas = 0;
        // Wrapped in a function so that the whole loop can be the expression expected to fail;
        // filas keeps count of the rows seen before the error.
        auto anda = [&] {
            for (; !a->eof(); a->moveNext())
                ++filas;
        };
        EXPECT_VQERROR(anda(), err::DivisionByZero);
        EXPECT_GT(filas, 0);
        // At most the 1999 rows before the faulty one can be counted. The exact number is left
        // open.
        EXPECT_LT(filas, 2000);
        // The transaction still takes a write after the failed walk, and the read after the commit
        // shows that it was kept.
        db->execute("UPDATE Filas SET Texto = 'tras el error' WHERE N = 6");
        t.commit();
        EXPECT_EQ(columna(*db, "SELECT Texto FROM Filas WHERE N = 6"), QStringList { "tras el error" });
    }
}

TEST_P(MotoresTest, TextComparesAsJetText)
{
    auto db = crea();
    db->execute("CREATE TABLE Palabras (Palabra TEXT(20))");
    db->execute("CREATE INDEX PorPalabra ON Palabras (Palabra)");
    for (const char* p : { "nube", "ñu", "Ñandú", "oso", "Nada", "ábaco", "abeja", "Abaco", "cafe", "CAFE", "café" })
        db->execute("INSERT INTO Palabras (Palabra) VALUES (?)", { QString::fromUtf8(p) });
    const QStringList ordenadas = columna(*db, "SELECT Palabra FROM Palabras ORDER BY Palabra");
    // Case apart, the order is the same on both engines; "ñ" after "n".
    QStringList plegadas;
    // Words that differ only in case, like cafe and CAFE, are equal for sorting and may come in
    // either order, so case is removed before comparing. Accents stay: ábaco has to follow abaco.
    for (const QString& p : ordenadas)
        plegadas << p.toLower();
    EXPECT_EQ(plegadas.join(' ').toStdString(),
        QString::fromUtf8("abaco ábaco abeja cafe cafe café nada nube ñandú ñu oso").toStdString());
    // Case is ignored and accents are not: 'Cafe' equals cafe and CAFE, but not café.
    EXPECT_EQ(columna(*db, "SELECT Count(*) FROM Palabras WHERE Palabra = 'Cafe'"), QStringList { "2" });
    EXPECT_EQ(columna(*db, QString::fromUtf8("SELECT Count(*) FROM Palabras WHERE Palabra = 'CAFÉ'")),
        QStringList { "1" });
    // The words after nube are ñu, Ñandú and oso. nube itself equals 'NUBE' and is left out, and
    // the two with ñ count because that letter comes after every word with n.
    EXPECT_EQ(columna(*db, "SELECT Count(*) FROM Palabras WHERE Palabra > 'NUBE'"), QStringList { "3" });
    auto rs = db->openRecordset("Palabras", RecordsetType::Table);
    // No index is named: the table has no primary key, and the seek works with the one index there
    // is. The first word from "N" on is Nada.
    rs->seek(">=", QStringLiteral("N"));
    EXPECT_EQ(toText(rs->value(0)), "Nada");
    rs->seek("=", QString::fromUtf8("ÑU"));
    EXPECT_EQ(toText(rs->value(0)), QString::fromUtf8("ñu"));
}

// Program SQL through the translator: Jet functions, LIKE, copies of whole
// rows (the server's hidden row number stays out of them) and the runtime's
// own errors, alike on both engines.
TEST_P(MotoresTest, JetSqlRunsAlike)
{
    auto db = crea();
    creaMesas(*db);
    EXPECT_EQ(columna(*db, "SELECT Left([Nombre], 2) & '-' & Format([Codigo], '00') FROM Mesas ORDER BY Codigo"),
        (QStringList { "Un-01", "Do-02", "Tr-03" }));
    // 't*' uses Jet's wildcard and ignores case, so it finds Tres. Dos comes in by the second
    // condition, where IIf gives its code, 2; for Tres the same IIf gives 0 because its Zona is
    // Null.
    EXPECT_EQ(columna(*db, "SELECT Nombre FROM Mesas WHERE Nombre Like 't*' OR IIf(IsNull(Zona), 0, Codigo) = 2 "
                           "ORDER BY Codigo"),
        (QStringList { "Dos", "Tres" }));
    EXPECT_EQ(columna(*db, "SELECT Nz(Zona, '?') FROM Mesas WHERE Codigo = ?", { 3 }), QStringList { "?" });
    // Null sorts before any value going up, after every one going down.
    EXPECT_EQ(columna(*db, "SELECT Codigo FROM Mesas ORDER BY Zona, Codigo"), (QStringList { "3", "2", "1" }));
    EXPECT_EQ(columna(*db, "SELECT Codigo FROM Mesas ORDER BY Zona DESC"), (QStringList { "1", "2", "3" }));
    // Bound numbers keep their type next to a Jet function.
    EXPECT_EQ(columna(*db, "SELECT [Codigo] + ? FROM Mesas WHERE Codigo = 1", { 1.5 }), QStringList { "2.5" });
    // Between two texts + joins them, so a text marker must not be taken for a number, as the 1.5
    // above must not be taken for a text.
    EXPECT_EQ(columna(*db, "SELECT [Nombre] + ? FROM Mesas WHERE Codigo = 1", { QStringLiteral("x") }),
        QStringList { "Unox" });
    // 3 times 0.55 is 1.65, and Jet's Round takes a half to the even digit: 1.6, not 1.7.
    EXPECT_EQ(columna(*db, "SELECT Round([Codigo] * ?, 1) FROM Mesas WHERE Codigo = 3", { 0.55 }), QStringList { "1.6" });
    // Makes the new table and fills it with codes 1 and 2. The INSERT that follows brings in code
    // 3 with SELECT *, which works only if both tables show the same fields in the same order.
    db->execute("SELECT * INTO [Copia Mesas] FROM [Mesas] WHERE Codigo < 3");
    EXPECT_EQ(cuenta(*db, QStringLiteral("Copia Mesas")), 2);
    db->execute("INSERT INTO [Copia Mesas] SELECT * FROM [Mesas] WHERE Codigo = 3");
    EXPECT_EQ(columna(*db, "SELECT Nombre FROM [Copia Mesas] ORDER BY Codigo"), (QStringList { "Uno", "Dos", "Tres" }));
    // The value is of no interest: either opening the query or reading its row has to raise the
    // error, and columna() lets it through.
    try {
        columna(*db, "SELECT CLng('abc') FROM Mesas");
        ADD_FAILURE() << "CLng('abc') gave a value";
    } catch (const VqError& e) {
        EXPECT_EQ(e.numero(), 13) << e.what();
    }
}

// A statement run again and again keeps each text marker's own value,
// short or long, empty or beyond ASCII, whatever the other markers hold.
TEST_P(MotoresTest, EachTextMarkerKeepsItsValueRunAfterRun)
{
    auto db = crea();
    creaMesas(*db);
    // Run after run, the two markers swap between short and long: "a" with "b", then a name of 18
    // characters with "z", then an empty Zona. "Sala 12345" fills its field of 10 exactly. A
    // buffer shared or left over between markers would show up here.
    const QStringList nombres { "a", "Una mesa de nombre", "c", QString::fromUtf8("Añil"), "e" };
    const QStringList zonas { "b", "z", "", "Sala 12345", QString::fromUtf8("Ñ") };
    Transaction t(*db);
    for (int i = 0; i < nombres.size(); ++i)
        db->execute("INSERT INTO Mesas (Codigo, Nombre, Zona) VALUES (?, ?, ?)", { 10 + i, nombres[i], zonas[i] });
    t.commit();
    EXPECT_EQ(columna(*db, "SELECT Nombre FROM Mesas WHERE Codigo >= 10 ORDER BY Codigo"), nombres);
    // Read as texts with Null shown as "<null>", so this also checks that the empty Zona stayed
    // empty and did not turn into Null.
    EXPECT_EQ(columna(*db, "SELECT Zona FROM Mesas WHERE Codigo >= 10 ORDER BY Codigo"), zonas);
}

// A counter that is its table's key keeps its index through later changes of
// the table (the company upgrades add fields to such tables).
// An index of one field that ignores Nulls holds only the rows with a
// value, through a rebuild of its table too; every question on the field
// gives what it gave with every row in the index.
TEST_P(MotoresTest, AnIndexIgnoringNullsLeavesOutTheRowsWithout)
{
    auto db = crea();
    creaConClave(*db, QStringLiteral("Tickets"),
        { FieldDef(QStringLiteral("Factura"), FieldType::Long), FieldDef(QStringLiteral("Nota"), FieldType::Text, 5) });
    IndexDef factura;
    factura.name = QStringLiteral("PorFactura");
    factura.fields << QStringLiteral("Factura");
    // The rows below hold Null, 0 and 7 twice: one row the index leaves out, one whose value is
    // easily mistaken for nothing, and two that share a value.
    factura.ignoreNulls = true;
    db->createIndex("Tickets", factura);
    db->execute("INSERT INTO Tickets (Id, Factura) VALUES (1, Null)");
    db->execute("INSERT INTO Tickets (Id, Factura) VALUES (2, 0)");
    db->execute("INSERT INTO Tickets (Id, Factura) VALUES (3, 7)");
    db->execute("INSERT INTO Tickets (Id, Factura) VALUES (4, 7)");
    // A change of another field's type makes the table again.
    db->alterField("Tickets", "Nota", FieldDef(QStringLiteral("Nota"), FieldType::Text, 10));
    const TableDef def = db->tableDef("Tickets");
    // Points into def, so the definition is kept in a variable for as long as the pointer is used.
    const IndexDef* i = def.index("PorFactura");
    ASSERT_NE(i, nullptr);
    EXPECT_TRUE(i->ignoreNulls);
    // Looks at the file's own catalogue: SQLite marks an index that covers part of the rows as
    // partial. The flag in the definition alone would not prove that the rebuilt index still
    // leaves rows out.
    if (GetParam() == Motor::Sqlite) {
        auto st = db->connection().prepare(
            QStringLiteral("SELECT COUNT(*) FROM pragma_index_list('Tickets') WHERE partial = 1"), false);
        ASSERT_TRUE(st->step());
        EXPECT_EQ(st->columnInt(0), 1);
    }
    // Row 1 is not in the index, so a question that has to find it, with Is Null alone or joined
    // by Or, cannot be answered from the index. "Factura <> 0" must not return it, because a
    // comparison with Null is not true.
    const struct {
        const char* donde;
        QStringList ids;
    } casos[] = {
        { "Factura = 7", { "3", "4" } },
        { "Factura = 0", { "2" } },
        { "Factura Is Null", { "1" } },
        { "Factura Is Null Or Factura = 0", { "1", "2" } },
        { "Factura <> 0", { "3", "4" } },
    };
    for (const auto& c : casos)
        EXPECT_EQ(columna(*db, QStringLiteral("SELECT Id FROM Tickets WHERE %1 ORDER BY Id").arg(QString::fromUtf8(c.donde))),
            c.ids)
            << c.donde;
}

TEST_P(MotoresTest, ACounterKeyKeepsItsIndex)
{
    auto db = crea();
    // The key is declared next to the field and bears the field's own name, Codigo.
    db->execute("CREATE TABLE Turnos (Codigo COUNTER CONSTRAINT Codigo PRIMARY KEY, Nombre TEXT(20))");
    ASSERT_EQ(db->tableDef("Turnos").indexes.size(), 1);
    // One field is added by a call and one by SQL; after both there has to be one index still,
    // neither lost nor doubled.
    db->addField("Turnos", FieldDef(QStringLiteral("Terminal"), FieldType::Long));
    db->execute("ALTER TABLE Turnos ADD COLUMN Fecha DATETIME");
    const TableDef t = db->tableDef("Turnos");
    ASSERT_EQ(t.indexes.size(), 1);
    EXPECT_EQ(t.indexes[0].fields, QStringList { "Codigo" });
    EXPECT_TRUE(t.indexes[0].primary);
    db->execute("INSERT INTO Turnos (Nombre) VALUES ('Turno 1')");
    auto rs = db->openRecordset("Turnos", RecordsetType::Table);
    // The index is used by the name the definition gives and has to find the row, so it has to
    // work and not just be listed.
    rs->setIndex(t.indexes[0].name);
    rs->seek("=", 1);
    EXPECT_FALSE(rs->noMatch());
}

TEST_P(MotoresTest, TheWriteLockMakesAnotherTerminalWait)
{
    {
        auto db = crea();
        creaMesas(*db);
    }
    // Two connections stand for two terminals. While the thread runs, each is used by one thread
    // alone: uno here, otro there.
    auto uno = abre();
    auto otro = abre();
    uno->beginTrans();
    uno->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (20, 'primero')");
    std::atomic<bool> dentro { false };
    std::atomic<bool> confirmado { false };
    // A plain bool is enough, since the thread writes it and this side reads it only after join().
    bool despuesDeConfirmar = false;
    std::thread t([&] {
        // Expected to block here until uno commits. What the thread sees is noted in variables and
        // judged by the main thread.
        otro->beginTrans();
        dentro = true;
        despuesDeConfirmar = confirmado;
        otro->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (21, 'segundo')");
        otro->commitTrans();
    });
    // Gives the thread time to reach its beginTrans() and stays far below the 5000 ms it is
    // willing to wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(dentro);
    // Set before the commit on purpose. Set after it, the other thread could enter between the two
    // steps, read false and fail the case although the lock had worked.
    confirmado = true;
    uno->commitTrans();
    t.join();
    EXPECT_TRUE(despuesDeConfirmar);
    // Three rows from the start and one from each terminal.
    EXPECT_EQ(cuenta(*uno, "Mesas"), 5);

    // Waiting has an end: the lock still held after it is an error.
    auto impaciente = abre(200);
    uno->beginTrans();
    EXPECT_VQERROR(impaciente->beginTrans(), err::DatabaseLocked);
    uno->rollback();
    // The connection that gave up waiting is not spoiled by it: once the lock is free it can begin
    // a transaction.
    impaciente->beginTrans();
    impaciente->rollback();
}

// What a write stores, told without reading it back: for every value that
// storedValues() answers for, a read of the row gives the same value of the
// same type; the values whose stored form is the engine's to decide get no
// answer.
TEST_P(MotoresTest, WhatAWriteStoresIsToldWithoutReadingItBack)
{
    auto db = crea();
    TableDef t;
    t.name = QStringLiteral("Escritos");
    t.fields << FieldDef(QStringLiteral("Id"), FieldType::Long) << FieldDef(QStringLiteral("Activo"), FieldType::Boolean)
             << FieldDef(QStringLiteral("Cantidad"), FieldType::Byte)
             << FieldDef(QStringLiteral("Numero"), FieldType::Long)
             << FieldDef(QStringLiteral("Importe"), FieldType::Currency)
             << FieldDef(QStringLiteral("Tasa"), FieldType::Double) << FieldDef(QStringLiteral("Fecha"), FieldType::Date)
             << FieldDef(QStringLiteral("Nombre"), FieldType::Text, 20)
             << FieldDef(QStringLiteral("Notas"), FieldType::Memo);
    db->createTable(t);

    // A field, a value to write to it, and whether storedValues() is expected to answer or to
    // leave the question open.
    struct Caso {
        const char* campo;
        QVariant valor;
        bool responde;
    };
    const QDateTime cuando(QDate(2026, 12, 19), QTime(21, 5, 30));
    // A number is answered for when its stored form is plain: 7.0 is whole and fits a Long, 7.5 is
    // not. 1.23456 fits Currency, whose four decimals make it 1.2346.
    const std::vector<Caso> casos {
        { "Activo", true, true },
        { "Activo", -1, true },
        { "Activo", 0, true },
        { "Activo", QVariant(), false }, // a Yes/No field takes its default
        { "Cantidad", 200, true },
        { "Numero", qlonglong(-2147483647), true },
        { "Numero", 7.0, true },
        { "Numero", 7.5, false }, // a fraction into a whole number
        { "Numero", QStringLiteral("12"), false }, // a text into a number
        { "Numero", QVariant(), true },
        { "Importe", QVariant::fromValue(vq::Currency::fromRaw(1234567)), true },
        { "Importe", 150.0, true },
        { "Importe", 3, true },
        { "Importe", 1.23456, true },
        { "Tasa", 0.1, true },
        { "Tasa", 10, true },
        { "Fecha", cuando, true },
        { "Fecha", QDate(2026, 12, 19), true },
        { "Fecha", QDateTime(QDate(2026, 12, 19), QTime(21, 5, 30, 250)), true },
        { "Nombre", QString::fromUtf8("Ñandú 'x' "), true },
        { "Nombre", QString(), true },
        { "Nombre", 5, false },
        { "Notas", QString(300, QChar(u'é')), true },
    };
    int id = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " = " + c.valor.toString().toStdString());
        const QString campo = QString::fromLatin1(c.campo);
        // Asked before the row is written. The answer has to come from the definition and the
        // value, as there is nothing to read yet.
        const auto dicho = db->storedValues(QStringLiteral("Escritos"), { campo }, { c.valor });
        ASSERT_EQ(dicho.has_value(), c.responde);
        // With no answer there is nothing to compare, so the value is not written either.
        if (!dicho)
            continue;
        db->execute(QStringLiteral("INSERT INTO Escritos (Id, [%1]) VALUES (?, ?)").arg(campo), { ++id, c.valor });
        auto leido = db->openCursor(QStringLiteral("SELECT [%1] FROM Escritos WHERE Id = ?").arg(campo), { id });
        ASSERT_FALSE(leido->eof());
        const QVariant v = leido->value(0);
        // The type is compared apart from the value, because QVariant finds numbers of different
        // types equal: an int 3 equals a double 3.0.
        EXPECT_EQ(dicho->at(0).metaType(), v.metaType()) << v.metaType().name();
        EXPECT_EQ(dicho->at(0), v);
    }
    // A field the table lacks, or values and fields that do not pair up.
    EXPECT_FALSE(db->storedValues(QStringLiteral("Escritos"), { QStringLiteral("Falta") }, { 1 }));
    EXPECT_FALSE(db->storedValues(QStringLiteral("Escritos"), { QStringLiteral("Numero") }, {}));
}

// A light transaction (a terminal's hold on a ticket) is seen at once by the
// other terminals, rolls back like any other, and leaves the next ones as
// they were.
TEST_P(MotoresTest, ALightCommitIsSeenAtOnce)
{
    {
        auto db = crea();
        creaMesas(*db);
    }
    auto uno = abre();
    auto otro = abre();
    {
        // The light kind is asked for per transaction, in its constructor; the plain Transaction
        // further down uses the default.
        Transaction t(*uno, Commit::Light);
        uno->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (30, 'ligera')");
        t.commit();
    }
    EXPECT_EQ(columna(*otro, "SELECT Nombre FROM Mesas WHERE Codigo = 30"), QStringList { "ligera" });
    {
        // Never committed, so 'deshecha' has to be gone at the end of the block.
        Transaction t(*uno, Commit::Light);
        uno->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (31, 'deshecha')");
    }
    {
        Transaction t(*uno);
        uno->execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (32, 'durable')");
        t.commit();
    }
    // Rows 30 and 32 are seen from the other connection, 31 is not: a light transaction changes
    // neither how a rollback works nor what the transaction after it stores.
    EXPECT_EQ(columna(*otro, "SELECT Nombre FROM Mesas WHERE Codigo >= 30 ORDER BY Codigo"),
        (QStringList { "ligera", "durable" }));
}

// The image is a byte string of the record's values that callers can compare to learn whether a
// row has changed. The case checks that it stays the same when equal values are written again and
// differs for each kind of change tried.
TEST_P(MotoresTest, ARowsImageChangesWithItsValuesAlone)
{
    {
        auto db = crea();
        creaConClave(*db, QStringLiteral("Cifras"),
            { FieldDef(QStringLiteral("Tasa"), FieldType::Double), FieldDef(QStringLiteral("Importe"), FieldType::Currency),
                FieldDef(QStringLiteral("Nombre"), FieldType::Text, 20) });
        db->execute("INSERT INTO Cifras (Id, Tasa, Importe, Nombre) VALUES (1, 10, 2.5, 'Uno')");
    }
    auto uno = abre();
    auto otro = abre();
    auto rs = uno->openRecordset(QStringLiteral("Cifras"), RecordsetType::Table);
    const QByteArray antes = rs->rowImage();
    // Moves to the record again before asking, because the other terminal's change is to be seen
    // in a new reading and not in what rs already holds.
    const auto imagen = [&] {
        rs->moveFirst(); // read again
        return rs->rowImage();
    };

    // Another terminal writing the same values, whatever their form: the
    // same image.
    otro->execute("UPDATE Cifras SET Tasa = 10.0, Importe = 2.50, Nombre = 'Uno' WHERE Id = 1");
    EXPECT_EQ(imagen(), antes);
    // Any value changed, or Null for nothing: another.
    struct Caso {
        const char* cambio;
        const char* vuelta;
    };
    // 2.5001 is one smallest unit away from 2.5, and 'uno' differs from 'Uno' in case alone, which
    // a comparison in SQL would not notice. Tasa is tried with Null and with 0 as well. Each
    // change is undone before the next, so all are compared with the same first image.
    for (const Caso& c : { Caso { "Tasa = 10.5", "Tasa = 10" }, Caso { "Importe = 2.5001", "Importe = 2.5" },
             Caso { "Nombre = 'uno'", "Nombre = 'Uno'" }, Caso { "Tasa = Null", "Tasa = 10" },
             Caso { "Tasa = 0", "Tasa = 10" } }) {
        SCOPED_TRACE(c.cambio);
        otro->execute(QStringLiteral("UPDATE Cifras SET %1 WHERE Id = 1").arg(QString::fromLatin1(c.cambio)));
        EXPECT_NE(imagen(), antes);
        otro->execute(QStringLiteral("UPDATE Cifras SET %1 WHERE Id = 1").arg(QString::fromLatin1(c.vuelta)));
        EXPECT_EQ(imagen(), antes);
    }

    // During an edit, the copy buffer's values; after the update, the row
    // as stored.
    rs->edit();
    EXPECT_EQ(rs->rowImage(), antes);
    rs->setValue(QStringLiteral("Nombre"), QStringLiteral("Otro"));
    // The value is only in the copy buffer here, yet the image already has to be the one the
    // stored row will give; the two checks after update() compare it with the row as shown and as
    // read again.
    const QByteArray editado = rs->rowImage();
    EXPECT_NE(editado, antes);
    rs->update();
    EXPECT_EQ(rs->rowImage(), editado);
    EXPECT_EQ(imagen(), editado);
}

// After update() the open recordset has to show the row as a new reading would give it, types
// included, and not the values in the form the program passed them.
TEST_P(MotoresTest, AnUpdatedRowShowsWhatIsStored)
{
    auto db = crea();
    creaConClave(*db, QStringLiteral("Filas"),
        { FieldDef(QStringLiteral("Numero"), FieldType::Long), FieldDef(QStringLiteral("Importe"), FieldType::Currency),
            FieldDef(QStringLiteral("Tasa"), FieldType::Double), FieldDef(QStringLiteral("Poca"), FieldType::Single),
            FieldDef(QStringLiteral("Fecha"), FieldType::Date), FieldDef(QStringLiteral("Activo"), FieldType::Boolean),
            FieldDef(QStringLiteral("Nombre"), FieldType::Text, 20) });
    db->execute("INSERT INTO Filas (Id, Numero, Importe, Tasa, Poca, Nombre) VALUES (1, 1, 1, 1, 1, 'uno')");
    auto rs = db->openRecordset(QStringLiteral("Filas"), RecordsetType::Table);
    // Opens a recordset of its own on each call, so it tells what is stored. It returns the values
    // as type and text, and the row image.
    const auto leida = [&] {
        auto otra = db->openRecordset(QStringLiteral("Filas"), RecordsetType::Table);
        QStringList v;
        for (int f = 0; f < otra->fieldCount(); ++f)
            v << QString::fromLatin1(otra->value(f).typeName()) + u':' + otra->value(f).toString();
        return std::pair { v, otra->rowImage() };
    };
    // The same description, taken from the recordset that made the change and without moving it.
    const auto mostrada = [&] {
        QStringList v;
        for (int f = 0; f < rs->fieldCount(); ++f)
            v << QString::fromLatin1(rs->value(f).typeName()) + u':' + rs->value(f).toString();
        return std::pair { v, rs->rowImage() };
    };
    struct Caso {
        const char* campo;
        QVariant valor;
    };
    // Most values arrive in another form than the field's own: 7.0 for a whole number, 3 for an
    // amount, 0.1 for a Single, which cannot hold all its digits. NaN is why the comparison goes
    // by text, as NaN does not equal itself.
    const std::vector<Caso> casos {
        { "Numero", 7.0 },
        { "Numero", qlonglong(-5) },
        { "Importe", QVariant::fromValue(vq::Currency::fromRaw(12345)) },
        { "Importe", 3 },
        { "Importe", 2.25 },
        { "Tasa", 10 },
        { "Tasa", 0.1 },
        { "Tasa", std::nan("") },
        { "Poca", 0.1 },
        { "Fecha", QDateTime(QDate(2026, 12, 19), QTime(21, 5, 30, 250)) },
        { "Activo", true },
        { "Activo", QVariant() },
        { "Nombre", QString::fromUtf8("Ñandú ") },
        { "Nombre", QVariant() },
    };
    for (const bool enTransaccion : { true, false })
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.campo) + " = " + c.valor.toString().toStdString()
                + (enTransaccion ? " (transaction)" : ""));
            // Empty in the second round, where update() runs with no transaction around it. It is
            // made anew for each value and ends with it.
            std::optional<Transaction> tx;
            if (enTransaccion)
                tx.emplace(*db);
            rs->edit();
            rs->setValue(QString::fromLatin1(c.campo), c.valor);
            rs->update();
            // Compared straight after the update and again once the transaction, if there is one,
            // has been committed.
            EXPECT_EQ(mostrada(), leida());
            if (tx)
                tx->commit();
            EXPECT_EQ(mostrada(), leida());
        }

    // A change made on this connection between the edit and the update is
    // shown too.
    {
        Transaction tx(*db);
        // The record is loaded with the old Nombre before SQL changes it. update() writes Numero,
        // and what is shown afterwards has to be the stored row with 'aparte', not the loaded copy
        // with one value replaced.
        rs->edit();
        db->execute("UPDATE Filas SET Nombre = 'aparte' WHERE Id = 1");
        rs->setValue(QStringLiteral("Numero"), 99);
        rs->update();
        EXPECT_EQ(rs->value(QStringLiteral("Nombre")).toString(), QStringLiteral("aparte"));
        EXPECT_EQ(mostrada(), leida());
        tx.commit();
    }
}

// A prepared write stores what execute() of its text stores with the same
// values, run after run (the definitions changed in between too), and
// refuses a text that changes no rows.
TEST_P(MotoresTest, APreparedWriteStoresWhatExecuteStores)
{
    auto db = crea();
    TableDef t;
    t.name = QStringLiteral("Valores");
    t.fields << FieldDef(QStringLiteral("Id"), FieldType::Long) << FieldDef(QStringLiteral("Activo"), FieldType::Boolean)
             << FieldDef(QStringLiteral("Numero"), FieldType::Long) << FieldDef(QStringLiteral("Importe"), FieldType::Currency)
             << FieldDef(QStringLiteral("Tasa"), FieldType::Double) << FieldDef(QStringLiteral("Nombre"), FieldType::Text, 20);
    db->createTable(t);
    // Odd Ids are stored by the prepared write and the even Id after each by execute() with the
    // same values, so the rows can be compared in pairs further down.
    const QString inserta = QStringLiteral("INSERT INTO Valores (Id, Activo, Numero, Importe, Tasa, Nombre) VALUES (?, ?, ?, ?, ?, ?)");
    const QString ascii = QStringLiteral("Mesa 4");
    const QString acentos = QString::fromUtf8("Ñandú 'x'");
    const QString vacio = QStringLiteral("");
    const QVariant importe = QVariant::fromValue(vq::Currency::fromRaw(12345));
    const QVariant nulo;
    // Prepared once and run three times, with other types in the same places: a double and then a
    // Currency in Importe, a double and then an int in Tasa.
    auto escribe = db->prepareWrite(inserta);
    EXPECT_EQ(escribe->run({ 1, true, qlonglong(-2147483647), 1.5, 0.1, ascii }), 1);
    db->execute(inserta, { 2, true, qlonglong(-2147483647), 1.5, 0.1, ascii });
    EXPECT_EQ(escribe->run({ 3, false, int64_t(7), importe, 10, acentos }), 1);
    db->execute(inserta, { 4, false, qlonglong(7), importe, 10, acentos });
    // Changes the table between two runs. The prepared write has to go on working and must not
    // write by the definition it was prepared with.
    db->addField("Valores", FieldDef(QStringLiteral("Mas"), FieldType::Long));
    EXPECT_EQ(escribe->run({ 5, nulo, {}, {}, 2.25, vacio }), 1);
    db->execute(inserta, { 6, nulo, QVariant(), QVariant(), 2.25, vacio });
    // Reads a row without its Id, since the Id is the one value in which the two rows of a pair
    // differ.
    const auto fila = [&](int id) {
        auto c = db->openCursor(
            QStringLiteral("SELECT Activo, Numero, Importe, Tasa, Nombre FROM Valores WHERE Id = ?"), { id });
        QVariantList r;
        for (int i = 0; i < c->fieldCount(); ++i)
            r << c->value(i);
        return r;
    };
    for (int id : { 1, 3, 5 }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(fila(id), fila(id + 1));
    }
    // Comparing the pairs would not notice both roads going wrong in the same way, so two texts
    // are checked on their own.
    EXPECT_EQ(fila(3).at(4).toString(), acentos);
    EXPECT_TRUE(fila(5).at(4).toString().isEmpty());
    auto cambia = db->prepareWrite("UPDATE Valores SET Tasa = Tasa * ? WHERE Id > ?");
    // Rows 5 and 6 hold 2.25, so each becomes 4.5 and their sum 9, values a double holds exactly.
    EXPECT_EQ(cambia->run({ 2.0, 4 }), 2);
    EXPECT_EQ(db->openCursor("SELECT Sum(Tasa) FROM Valores WHERE Id > 4")->number(0), 9.0);
    EXPECT_VQERROR(db->prepareWrite("SELECT Id FROM Valores"), dberr::InvalidOperation);
    // Statements on definitions are refused when they are prepared. The check after the loop shows
    // that the DROP was not carried out on the way to its error.
    for (const char* sql : { "CREATE TABLE Otra (N LONG)", "DROP TABLE Valores" })
        EXPECT_THROW(db->prepareWrite(QString::fromUtf8(sql)), VqError) << sql;
    EXPECT_TRUE(db->tableExists("Valores"));
}

// The change mark of a file stays while nothing at all is written to it,
// here or by another connection: a transaction's mark read after its writes
// is the file's once it commits, light or durable, and a later write may go
// on with what that transaction read. A server has no such mark.
TEST_P(MotoresTest, AChangeMarkStaysUntilAnythingIsWritten)
{
    {
        auto db = crea();
        creaMesas(*db);
    }
    auto uno = abre();
    auto otro = abre();
    // Here the server's answer is the absence of a mark; the rest of the case concerns files.
    if (GetParam() == Motor::Postgres) {
        EXPECT_FALSE(uno->changeMark().has_value());
        return;
    }
    int codigo = 100;
    // Raises the shared counter first, so each row gets a key not used before. The same counter
    // also makes the names of new fields, tables and indexes unique, as each action runs twice,
    // once per kind of commit.
    const auto inserta = [&codigo](Database& db) {
        db.execute("INSERT INTO Mesas (Codigo, Nombre) VALUES (?, 'nueva')", { ++codigo });
    };
    // entre is what happens between the commit and the next look at the mark; igual tells whether
    // the mark has to be the same after it.
    struct Caso {
        const char* que;
        std::function<void()> entre;
        bool igual;
    };
    // A rollback counts differently on each side: another terminal's leaves the mark alone, while
    // one on this connection changes it. An UPDATE here that matches no row changes it as well, so
    // a new mark means a write may have happened, not that data differ.
    const std::vector<Caso> casos {
        { "reads only, here and there",
            [&] {
                columna(*uno, "SELECT Nombre FROM Mesas");
                Transaction t(*otro);
                columna(*otro, "SELECT Nombre FROM Mesas");
                t.commit();
            },
            true },
        { "another terminal's write rolled back",
            [&] {
                Transaction t(*otro);
                inserta(*otro);
            },
            true },
        { "another terminal's write", [&] { inserta(*otro); }, false },
        { "another terminal's definitions",
            [&] { otro->addField("Mesas", FieldDef(QStringLiteral("Otro%1").arg(++codigo), FieldType::Long)); }, false },
        { "a write here", [&] { inserta(*uno); }, false },
        { "a write here rolled back",
            [&] {
                Transaction t(*uno);
                inserta(*uno);
            },
            false },
        { "a write here that finds no row", [&] { uno->execute("UPDATE Mesas SET Zona = 'x' WHERE Codigo < 0"); }, false },
        { "definitions here", [&] { uno->execute(QStringLiteral("CREATE TABLE T%1 (N LONG)").arg(++codigo)); }, false },
        { "an index here",
            [&] {
                IndexDef i;
                i.name = QStringLiteral("Nombre%1").arg(++codigo);
                i.fields = QStringList { QStringLiteral("Nombre") };
                uno->createIndex("Mesas", i);
            },
            false },
    };
    for (const Caso& c : casos)
        for (const Commit k : { Commit::Light, Commit::Durable }) {
            SCOPED_TRACE(std::string(c.que) + (k == Commit::Light ? ", light" : ", durable"));
            std::optional<ChangeMark> antes;
            {
                Transaction t(*uno, k);
                uno->execute("UPDATE Mesas SET Zona = 'Barra' WHERE Codigo = 1");
                // Read after the write and before the commit. It has to be equal to what a later
                // transaction reads when nothing was written in between.
                antes = uno->changeMark();
                t.commit();
            }
            ASSERT_TRUE(antes.has_value());
            c.entre();
            // The second look is also taken inside a transaction, which ends uncommitted at the
            // close of the round.
            Transaction t(*uno);
            EXPECT_EQ(uno->changeMark() == antes, c.igual);
        }

    // A write of the transaction after its mark, and another open database
    // of the same file.
    Transaction t(*uno);
    const std::optional<ChangeMark> antes = uno->changeMark();
    // Asking twice with nothing written between gives the same mark, so reading it does not change
    // it.
    EXPECT_EQ(uno->changeMark(), antes);
    inserta(*uno);
    EXPECT_NE(uno->changeMark(), antes);
    t.commit();
    const std::optional<ChangeMark> ultima = uno->changeMark();
    uno.reset();
    // Nothing was written after ultima was read, and still the marks differ: a mark is worth
    // comparing only within the open database that gave it.
    EXPECT_NE(abre()->changeMark(), ultima);
}

// Runs each case once per engine. The function names the two runs Sqlite and Postgres, which shows
// in reports and can be used in a filter, in place of the numbers 0 and 1.
INSTANTIATE_TEST_SUITE_P(Motores, MotoresTest, ::testing::Values(Motor::Sqlite, Motor::Postgres),
    [](const ::testing::TestParamInfo<Motor>& i) { return i.param == Motor::Sqlite ? "Sqlite" : "Postgres"; });

// The text the server gets: markers numbered, the file's own schema named,
// literals, quoted names, casts and comments left alone.
TEST(TextoServidor, MarkersAndTheFilesOwnSchema)
{
    // nombres lists, in the order of the server's numbers, the name each marker had in the text;
    // it is empty for a plain question mark.
    struct Caso {
        const char* sql;
        const char* pg;
        std::vector<QByteArray> nombres;
    };
    // Numbered markers keep their number wherever they stand. :cod and :Cod are one parameter,
    // since case does not count. main is replaced only as the schema before a table: as a table, a
    // column or part of a literal it stays. The two colons of a cast do not begin a named marker,
    // and a doubled quote does not end a literal.
    const std::vector<Caso> casos = {
        { "SELECT a FROM t WHERE b = ? AND c = ?", "SELECT a FROM t WHERE b = $1 AND c = $2", { "", "" } },
        { "UPDATE main.\"T\" SET a = ?2 WHERE rowid = ?1", "UPDATE \"empresa01\".\"T\" SET a = $2 WHERE rowid = $1",
            { "?1", "?2" } },
        { "SELECT * FROM \"main\".\"T\" WHERE x = :cod OR y = :Cod", "SELECT * FROM \"empresa01\".\"T\" WHERE x = $1 OR y = $1",
            { ":cod" } },
        { "SELECT '?', 'main.x', \"a?b\", x::text, \"t\".main.y FROM main -- ?\n WHERE z = ?",
            "SELECT '?', 'main.x', \"a?b\", x::text, \"t\".main.y FROM main -- ?\n WHERE z = $1", { "" } },
        { "SELECT 'it''s ?' || ?", "SELECT 'it''s ?' || $1", { "" } },
    };
    for (const Caso& c : casos) {
        std::vector<QByteArray> nombres;
        EXPECT_EQ(pgStatementText(QString::fromUtf8(c.sql), QStringLiteral("empresa01"), &nombres).toStdString(),
            std::string(c.pg));
        EXPECT_EQ(nombres, c.nombres) << c.sql;
    }
}

// ---------------------------------------------------------------------------
// A server of the test's own, stopped and started under a running program.

class ServidorPropio {
public:
    // Runs the script with "start" and waits up to two minutes. The settings come from the lines
    // of the form export NAME='value' in its output; other lines are passed over. If the script
    // fails, no setting is found and ok() is false, so it has to be asked before the server is
    // used.
    ServidorPropio()
    {
        QProcess p;
        p.start(QStringLiteral("bash"), { QStringLiteral(VQ_PG_TEST_SERVER_SCRIPT), QStringLiteral("start") });
        p.waitForFinished(120000);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        static const QRegularExpression var(QStringLiteral("export (\\w+)='([^']*)'"));
        for (auto it = var.globalMatch(out); it.hasNext();) {
            const auto m = it.next();
            m_vars.insert(m.captured(1), m.captured(2));
        }
    }
    ~ServidorPropio()
    {
        // Without a directory there is nothing that could be stopped, which is the case when the
        // start gave no settings.
        if (!dir().isEmpty())
            QProcess::execute(QStringLiteral("bash"), { QStringLiteral(VQ_PG_TEST_SERVER_SCRIPT), QStringLiteral("stop"), dir() });
    }
    bool ok() const { return !m_vars.value(QStringLiteral("VQ_TEST_PG")).isEmpty(); }
    QString conninfo() const { return m_vars.value(QStringLiteral("VQ_TEST_PG")); }
    QString dir() const { return m_vars.value(QStringLiteral("VQ_TEST_PG_DIR")); }

    // pg_ctl on the cluster, as the server's own user when run by root.
    void pgCtl(const QString& what)
    {
        const QString bin = m_vars.value(QStringLiteral("VQ_TEST_PG_BIN"));
        // The -w makes pg_ctl wait until the server is up or down, so callers can count on the new
        // state when this returns. On a start, the options come from the file the server left in
        // its data directory: cut drops the program's path, the first word, and keeps the rest, so
        // the server comes back as it was first started.
        QString cmd = QStringLiteral("'%1/pg_ctl' -D '%2/data' -l '%2/server.log' -w ").arg(bin, dir());
        if (what == u"start")
            cmd += QStringLiteral("-o \"$(cut -d' ' -f2- '%1/data/postmaster.opts')\" start").arg(dir());
        else if (what == u"immediate")
            cmd += QStringLiteral("-m immediate stop"); // as a machine that goes off
        else
            cmd += QStringLiteral("-m fast stop"); // the test server does not wait for its disk on commit
        // PostgreSQL's server programs refuse to run as root, so the whole command is quoted once
        // more and handed to a shell of the postgres user.
        if (geteuid() == 0)
            cmd = QStringLiteral("runuser -u postgres -- sh -c %1").arg(shellQuote(cmd));
        // A failed ASSERT leaves this function but not the test that called it.
        ASSERT_EQ(QProcess::execute(QStringLiteral("sh"), { QStringLiteral("-c"), cmd }), 0) << cmd.toStdString();
    }

private:
    // Encloses a text in single quotes for the shell; a quote inside closes them, adds an escaped
    // quote and opens them again: a'b becomes 'a'\''b'. The parameter is a copy because replace()
    // changes the string in place.
    static QString shellQuote(QString s) { return QLatin1Char('\'') + s.replace(QLatin1String("'"), QLatin1String("'\\''")) + QLatin1Char('\''); }
    QHash<QString, QString> m_vars;
};

TEST(ServidorCaido, ASaveCutShortFailsAndTheNextOneWorks)
{
    if (!vq::test::servidorPg())
        GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
    vq::test::TestEnvironment env;
    ServidorPropio pg;
    ASSERT_TRUE(pg.ok());
    // The settings are read from the environment, so the variable points at this case's own server
    // just for that one call and then gets its value back. Later cases would otherwise look for a
    // server that has been stopped.
    const QByteArray comun = qgetenv("VQ_TEST_PG");
    qputenv("VQ_TEST_PG", pg.conninfo().toUtf8());
    const auto s = vq::test::servidorPg();
    qputenv("VQ_TEST_PG", comun);
    vq::test::ServidorPruebas servidor(*s);
    const QString file = servidor.fichero(env.folder());
    auto db = Database::open(file, { .create = true });
    db->execute("CREATE TABLE Tickets (Numero LONG, Total CURRENCY, CONSTRAINT PK PRIMARY KEY (Numero))");
    db->execute("INSERT INTO Tickets (Numero, Total) VALUES (1, 10)");

    db->beginTrans();
    db->execute("INSERT INTO Tickets (Numero, Total) VALUES (2, 20)");
    // Stops the server with row 2 written but not committed, so the connection is lost in the
    // middle of a transaction.
    pg.pgCtl("stop");
    // The loss may come to light in the INSERT or in the commit, so both are inside the try;
    // either way the error has to say that nothing was saved.
    try {
        db->execute("INSERT INTO Tickets (Numero, Total) VALUES (3, 30)");
        db->commitTrans();
        ADD_FAILURE() << "guardado sin servidor";
    } catch (const VqError& e) {
        EXPECT_EQ(e.numero(), dberr::NetworkError);
        EXPECT_TRUE(e.descripcion().startsWith("No se pudo guardar: se perdió la conexión con el servidor"))
            << e.descripcion().toStdString();
    }
    // Nothing more of that transaction runs, even once the server is back.
    EXPECT_VQERROR(db->execute("INSERT INTO Tickets (Numero, Total) VALUES (4, 40)"), dberr::NetworkError);
    // Ends the broken transaction. The next statement stands alone and fails for another reason:
    // the server is still down.
    db->rollback();
    EXPECT_VQERROR(db->execute("INSERT INTO Tickets (Numero, Total) VALUES (4, 40)"), dberr::NetworkError);
    pg.pgCtl("start");
    {
        // The same Database object connects again by itself once the server is back. Ticket 2 can
        // be entered anew, with 22, because the 20 of the lost transaction was not kept.
        Transaction tx(*db);
        db->execute("INSERT INTO Tickets (Numero, Total) VALUES (2, 22)");
        tx.commit();
    }
    auto rs = db->openRecordset("SELECT Numero, Total FROM Tickets ORDER BY Numero", RecordsetType::Snapshot);
    QStringList filas;
    for (; !rs->eof(); rs->moveNext())
        filas << QStringLiteral("%1=%2").arg(toLong(rs->value(0))).arg(toCurrency(rs->value(1)).toString());
    EXPECT_EQ(filas, (QStringList { "1=10", "2=22" }));
}

// A connection left idle while the server restarts (an outage that ends
// before anyone works): the server dropped it, and the next read goes on a
// new connection at once, with no loss to tell.
TEST(ServidorCaido, AnIdleConnectionThroughARestartReadsAtOnce)
{
    if (!vq::test::servidorPg())
        GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
    vq::test::TestEnvironment env;
    ServidorPropio pg;
    ASSERT_TRUE(pg.ok());
    const QByteArray comun = qgetenv("VQ_TEST_PG");
    qputenv("VQ_TEST_PG", pg.conninfo().toUtf8());
    const auto s = vq::test::servidorPg();
    qputenv("VQ_TEST_PG", comun);
    vq::test::ServidorPruebas servidor(*s);
    const QString file = servidor.fichero(env.folder());
    std::vector<ServerEvent> eventos;
    // The listener writes into a local vector, so it is taken off again at the end of the case.
    setServerEventListener([&eventos](ServerEvent e, uint64_t) { eventos.push_back(e); });
    auto db = Database::open(file, { .create = true });
    db->execute("CREATE TABLE Tickets (Numero LONG, Total CURRENCY, CONSTRAINT PK PRIMARY KEY (Numero))");
    db->execute("INSERT INTO Tickets (Numero, Total) VALUES (1, 10)");
    EXPECT_EQ(toLong(db->openRecordset("SELECT Count(*) FROM Tickets", RecordsetType::Snapshot)->value(0)), 1);

    // The server goes and comes back while no statement is running, so the program still holds a
    // connection that has been dropped and does not know it yet.
    pg.pgCtl("stop");
    pg.pgCtl("start");
    EXPECT_EQ(toLong(db->openRecordset("SELECT Count(*) FROM Tickets", RecordsetType::Snapshot)->value(0)), 1);
    // A write outside a transaction the same way, and one inside one.
    pg.pgCtl("stop");
    pg.pgCtl("start");
    EXPECT_EQ(db->execute("INSERT INTO Tickets (Numero, Total) VALUES (2, 20)"), 1);
    pg.pgCtl("stop");
    pg.pgCtl("start");
    {
        // Here the dropped connection is met while beginning the transaction. Nothing has been
        // written in it yet, so it can begin on a new connection with nothing lost.
        Transaction tx(*db);
        db->execute("INSERT INTO Tickets (Numero, Total) VALUES (3, 30)");
        tx.commit();
    }
    EXPECT_EQ(toLong(db->openRecordset("SELECT Count(*) FROM Tickets", RecordsetType::Snapshot)->value(0)), 3);
    // Since no work was lost in the three restarts, the listener must not have been told of any.
    EXPECT_TRUE(eventos.empty()) << eventos.size();
    db.reset();
    setServerEventListener({});
}

} // namespace

// The connection cut while the server is still committing: a check that
// runs at commit time takes its time, and another connection ends the
// saving one meanwhile. The save is refused as not saved, nothing of it is
// on the server, the same database reads again at once, and the next save
// of the same ticket goes through.
// A company file of its own on the test server holding a table of
// tickets, for the cases of a commit cut short.
// The server goes (stopped at once) while it commits: whether the save was
// stored cannot be learnt then. It is told as unknown, not as a failure (a
// cashier who saves again would store it twice), and the server is asked as
// soon as it answers again.
TEST(ServidorCaido, ACommitTheServerTookDownWithItIsUnknownUntilItIsBack)
{
    if (!vq::test::servidorPg())
        GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
    vq::test::TestEnvironment env;
    ServidorPropio pg;
    ASSERT_TRUE(pg.ok());
    const QByteArray comun = qgetenv("VQ_TEST_PG");
    qputenv("VQ_TEST_PG", pg.conninfo().toUtf8());
    const auto s = vq::test::servidorPg();
    qputenv("VQ_TEST_PG", comun);
    vq::test::ServidorPruebas servidor(*s);
    const QString file = servidor.fichero(env.folder());
    std::vector<ServerEvent> eventos;
    setServerEventListener([&eventos](ServerEvent e, uint64_t) { eventos.push_back(e); });
    auto db = Database::open(file, { .create = true });
    db->execute("CREATE TABLE Tickets (Numero LONG, Total CURRENCY, CONSTRAINT PK PRIMARY KEY (Numero))");
    // Entered before the trigger below exists, so this row is stored without delay.
    db->execute("INSERT INTO Tickets (Numero, Total) VALUES (1, 10)");
    const QString schema = Connection::quote(schemaForFile(file));
    using vq::test::PgTestDatabase;
    // A deferred constraint trigger runs at commit and not at the INSERT. Its 30 seconds of sleep
    // hold the commit open long enough to stop the server inside it. An empty text from exec() is
    // the expected answer when the statements succeed.
    ASSERT_EQ(PgTestDatabase::exec(s->conninfo(),
                  QStringLiteral("CREATE FUNCTION %1.lento() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$ BEGIN PERFORM pg_sleep(30); RETURN NULL; END $$; "
                                 "CREATE CONSTRAINT TRIGGER lento AFTER INSERT ON %1.\"Tickets\" "
                                 "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION %1.lento()")
                      .arg(schema)),
        QString());

    std::atomic<bool> parado { false };
    // Watches from connections of its own, since the main thread is held inside commitTrans(). It
    // finds the saving connection by its application name and by the wait on pg_sleep, and gives
    // up after 500 looks, 20 ms apart.
    std::thread para([&] {
        // Once the saving connection sleeps inside its commit.
        const QString sql = QStringLiteral("SELECT count(*) > 0 FROM pg_stat_activity WHERE application_name = %1 "
                                           "AND wait_event = 'PgSleep'")
                                .arg(Connection::quoteText(pgApplicationName(schemaForFile(file))));
        for (int i = 0; i < 500 && !parado; ++i) {
            if (PgTestDatabase::exec(s->conninfo(), sql) == u"t") {
                pg.pgCtl("immediate");
                parado = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    db->beginTrans();
    db->execute("INSERT INTO Tickets (Numero, Total) VALUES (2, 20)");
    // Zero stands for no commit; the error has to bring another number, which is used below to ask
    // what became of this one.
    UnknownCommit commit = 0;
    try {
        db->commitTrans();
        ADD_FAILURE() << "guardado con el servidor parado";
    } catch (const VqError& e) {
        EXPECT_EQ(e.numero(), dberr::CommitUnknown);
        commit = unknownCommitOf(e);
        EXPECT_NE(commit, 0u);
        EXPECT_TRUE(e.descripcion().startsWith("No se sabe si se guardó")) << e.descripcion().toStdString();
        EXPECT_FALSE(e.detalle().isEmpty()); // the library's words, for the log
    }
    // The thread may still be inside pgCtl(), so it is joined before the server is asked for or
    // started again.
    para.join();
    ASSERT_TRUE(parado);
    // The transaction is over for the program even though its outcome is not known.
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(db->unknownCommitOutcome(commit), std::nullopt); // nobody to ask yet
    try {
        db->openRecordset("SELECT Count(*) FROM Tickets", RecordsetType::Snapshot);
        ADD_FAILURE() << "leído con el servidor parado";
    } catch (const VqError& e) {
        // A read says the connection went, not that something was not saved.
        EXPECT_EQ(e.numero(), dberr::NetworkError);
        EXPECT_EQ(e.descripcion(), QStringLiteral("Se perdió la conexión con el servidor"));
    }
    pg.pgCtl("start");
    // Asking now reaches the server. The trigger was still asleep when it stopped, so the commit
    // had not been completed, and the answer is a definite false.
    EXPECT_EQ(db->unknownCommitOutcome(commit), std::optional<bool>(false));
    // One loss, one return and one answer about the commit, in that order and without repeats,
    // although several calls failed in between.
    EXPECT_EQ(eventos,
        (std::vector<ServerEvent> { ServerEvent::Lost, ServerEvent::Back, ServerEvent::UnknownCommitNotStored }));
    EXPECT_EQ(toLong(db->openRecordset("SELECT Count(*) FROM Tickets", RecordsetType::Snapshot)->value(0)), 1);
    db.reset();
    setServerEventListener({});
}

// Gives each case the server's settings and the name of a database on it but opens nothing, so a
// case can change the server settings before it calls abre(). After a skip s is empty; the bodies
// use it without asking because they do not run then.
class CommitCortado : public ::testing::Test {
protected:
    void SetUp() override
    {
        s = vq::test::servidorPg();
        if (!s)
            GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
        servidor.emplace(*s);
        file = servidor->fichero(env.folder());
    }
    // Opens the file (on the server the settings name now) with its table.
    std::unique_ptr<Database> abre()
    {
        auto db = Database::open(file, { .create = true });
        db->execute("CREATE TABLE Tickets (Numero LONG, Total CURRENCY, CONSTRAINT PK PRIMARY KEY (Numero))");
        return db;
    }

    std::optional<ServerSettings> s;
    vq::test::TestEnvironment env;
    std::optional<vq::test::ServidorPruebas> servidor;
    QString file;
};

// A relay between the program and the test server. Once armed, the first
// answer the server gives after a message of the program that names COMMIT
// never reaches the program: both sides are cut there, as a network that
// goes just after the server committed.
class CorteTrasCommit {
public:
    explicit CorteTrasCommit(int puertoServidor)
        : m_servidor(puertoServidor)
    {
        // The socket listens before the thread starts, so puerto() is good as soon as the
        // constructor returns and no connection can come too early.
        m_escucha = vq::test::escucha_loopback(m_puerto);
        m_hilo = std::thread([this] { acepta(); });
    }
    ~CorteTrasCommit()
    {
        // The order matters. The flag goes up first, then the shutdown wakes the accept(), and the
        // accepting thread is joined before the list of relays is walked, because that thread adds
        // to it. The relays see the flag at their next turn, within about 200 ms.
        m_fin = true;
        ::shutdown(m_escucha, SHUT_RDWR);
        ::close(m_escucha);
        m_hilo.join();
        for (std::thread& t : m_relevos)
            t.join();
    }
    int puerto() const { return m_puerto; }
    void arma() { m_armado = true; }
    bool cortado() const { return m_cortado; }

private:
    void acepta()
    {
        // Each client gets a connection of its own to the server and a thread of its own, so the
        // program can connect again through the same port after a cut.
        while (!m_fin) {
            const int cliente = ::accept(m_escucha, nullptr, nullptr);
            if (cliente < 0)
                return;
            const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a {};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(uint16_t(m_servidor));
            if (::connect(servidor, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                ::close(cliente);
                ::close(servidor);
                // If the server cannot be reached, this client is dropped and the relay goes on
                // listening.
                continue;
            }
            m_relevos.emplace_back([this, cliente, servidor] { releva(cliente, servidor); });
        }
    }
    // Passes bytes both ways until one side closes, an error comes up, the relay ends or the cut
    // is made. It owns both sockets and closes them on the way out.
    void releva(int cliente, int servidor)
    {
        // Kept per connection: the answer held back has to be the one on the connection that sent
        // the COMMIT.
        bool esperando = false;
        char buf[65536];
        for (;;) {
            pollfd p[2] = { { cliente, POLLIN, 0 }, { servidor, POLLIN, 0 } };
            // The time limit lets an idle relay look at m_fin. When it runs out, neither socket
            // has events and the loop simply turns again.
            if (::poll(p, 2, 200) < 0 || m_fin)
                break;
            if (p[0].revents) {
                const ssize_t n = ::read(cliente, buf, sizeof buf);
                if (n <= 0)
                    break;
                // Looked for before sending, but the message is still passed on below: the server
                // has to receive the COMMIT and carry it out.
                if (m_armado && std::string_view(buf, size_t(n)).find("COMMIT") != std::string_view::npos)
                    esperando = true;
                if (::send(servidor, buf, size_t(n), MSG_NOSIGNAL) != n)
                    break;
            }
            if (p[1].revents) {
                const ssize_t n = ::read(servidor, buf, sizeof buf);
                if (n <= 0)
                    break;
                // The answer has been read from the server and is dropped here. The relay is
                // disarmed at the same time, so the connection the program opens next can commit
                // without being cut.
                if (esperando) {
                    m_armado = false;
                    m_cortado = true;
                    break;
                }
                if (::send(cliente, buf, size_t(n), MSG_NOSIGNAL) != n)
                    break;
            }
        }
        ::close(cliente);
        ::close(servidor);
    }

    int m_servidor;
    int m_puerto = 0;
    int m_escucha = -1;
    // Shared between the test, which arms the relay and asks whether it has cut, and the threads
    // that pass the bytes.
    std::atomic<bool> m_fin { false }, m_armado { false }, m_cortado { false };
    std::thread m_hilo;
    std::vector<std::thread> m_relevos;
};

// The connection goes after the server committed, before its answer came:
// the save is there, and the program says it is (told as lost, the ticket
// would be saved a second time).
TEST_F(CommitCortado, ACommitWhoseAnswerIsLostIsStillASave)
{
    CorteTrasCommit corte(s->port);
    // Only the port differs from the real settings. They are put in force before abre(), so that
    // the connection goes through the relay.
    ServerSettings porElRelevo = *s;
    porElRelevo.port = corte.puerto();
    setServer(porElRelevo);
    auto db = abre();
    db->beginTrans();
    db->execute("INSERT INTO Tickets (Numero, Total) VALUES (1, 10)");
    // Armed at the last moment: creating the table goes through the relay as well, and a COMMIT
    // there would have used up the cut.
    corte.arma();
    // The program cannot know from this connection what happened, so it has to find out in another
    // way that the row was stored, and return as from any other commit.
    EXPECT_NO_THROW(db->commitTrans());
    // Makes sure the answer really was held back; otherwise the case would have tested an ordinary
    // commit.
    EXPECT_TRUE(corte.cortado());
    EXPECT_EQ(db->transactionDepth(), 0);
    // Read at once on a new connection, through the same relay.
    EXPECT_EQ(toLong(db->openRecordset("SELECT Count(*) FROM Tickets", RecordsetType::Snapshot)->value(0)), 1);
    Transaction tx(*db);
    db->execute("INSERT INTO Tickets (Numero, Total) VALUES (2, 20)");
    tx.commit();
    EXPECT_EQ(toLong(db->openRecordset("SELECT Count(*) FROM Tickets", RecordsetType::Snapshot)->value(0)), 2);
    // The database is closed and the real settings are put back while the relay still runs.
    db.reset();
    setServer(*s);
}

TEST_F(CommitCortado, ACommitCutShortIsNotASave)
{
    const QString schema = Connection::quote(schemaForFile(file));
    const QString conninfo = s->conninfo();
    auto db = abre();
    db->execute("INSERT INTO Tickets (Numero, Total) VALUES (1, 10)");
    using vq::test::PgTestDatabase;
    // The same slow check at commit as in the case above. Here it gives time to end one connection
    // while the server stays up. Row 1 is already stored and not affected.
    ASSERT_EQ(PgTestDatabase::exec(conninfo,
                  QStringLiteral("CREATE FUNCTION %1.lento() RETURNS trigger LANGUAGE plpgsql AS "
                                 "$$ BEGIN PERFORM pg_sleep(30); RETURN NULL; END $$; "
                                 "CREATE CONSTRAINT TRIGGER lento AFTER INSERT ON %1.\"Tickets\" "
                                 "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION %1.lento()")
                      .arg(schema)),
        QString());

    std::atomic<bool> cortada { false };
    std::thread corta([&] {
        // The saving connection, once it sleeps inside its commit.
        const QString sql = QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                                           "application_name = %1 AND wait_event = 'PgSleep'")
                                .arg(Connection::quoteText(pgApplicationName(schemaForFile(file))));
        for (int i = 0; i < 500 && !cortada; ++i) {
            // The server answers "t" when it has signalled the connection. Before the commit is
            // asleep no row matches, the answer is something else and the loop looks again.
            cortada = PgTestDatabase::exec(conninfo, sql) == u"t";
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    db->beginTrans();
    db->execute("INSERT INTO Tickets (Numero, Total) VALUES (2, 20)");
    try {
        db->commitTrans();
        ADD_FAILURE() << "guardado con la conexión cortada";
    } catch (const VqError& e) {
        // Unlike a server that has gone, this one can still be asked, so the outcome is known: a
        // plain "not saved" and not CommitUnknown.
        EXPECT_EQ(e.numero(), dberr::NetworkError);
        EXPECT_TRUE(e.descripcion().startsWith("No se pudo guardar: se perdió la conexión con el servidor"))
            << e.descripcion().toStdString();
    }
    corta.join();
    ASSERT_TRUE(cortada);
    EXPECT_EQ(db->transactionDepth(), 0);
    // Counted on a separate connection, without the database layer, so the layer's own view of the
    // loss cannot colour the result.
    EXPECT_EQ(PgTestDatabase::exec(conninfo, QStringLiteral("SELECT count(*) FROM %1.\"Tickets\"").arg(schema)), u"1");

    // With the trigger still there, the next save would sleep 30 seconds in its commit too.
    ASSERT_EQ(PgTestDatabase::exec(conninfo, QStringLiteral("DROP TRIGGER lento ON %1.\"Tickets\"").arg(schema)), QString());
    EXPECT_EQ(toLong(db->openRecordset("SELECT Count(*) FROM Tickets", RecordsetType::Snapshot)->value(0)), 1);
    {
        Transaction tx(*db);
        db->execute("INSERT INTO Tickets (Numero, Total) VALUES (2, 20)");
        tx.commit();
    }
    // 10 and 20 make 30, so ticket 2 is stored once: the cut save left nothing and the repeated
    // one went in.
    EXPECT_EQ(PgTestDatabase::exec(conninfo, QStringLiteral("SELECT sum(\"Total\") FROM %1.\"Tickets\"").arg(schema)),
        u"30");
}
