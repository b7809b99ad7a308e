// The company files copied whole, and the company commands when the files
// live on a server: the chooser's list, existence, retiring, repairing.

#include "core/copiaseguridad.h"
#include "core/empresa.h"
#include "core/estado.h"
#include "core/mantenimiento.h"
#include "platform/db/copydatabase.h"
#include "platform/db/storage.h"
#include "platform/error.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/expectations.h"
#include "tests/support/pgtestdb.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

using namespace vq;

namespace {

// Every value of a table as stored, field by field in the table's order
// (a file may keep its columns in another order than its fields).
QByteArray imagen_tabla(db::Database& base, const QString& tabla)
{
    // Names are bracketed because several hold blanks, as Cabecera Tickets de Venta does. There is
    // no ORDER BY, so two images are equal only when the rows also come in the same order; a table
    // without rows gives an empty image.
    QStringList campos;
    for (const db::FieldDef& f : base.tableDef(tabla).fields)
        campos << u'[' + f.name + u']';
    QByteArray img;
    for (auto c = base.openCursor(QStringLiteral("SELECT %1 FROM [%2]").arg(campos.join(u','), tabla)); !c->eof();
         c->moveNext())
        c->appendRowImage(img);
    return img;
}

TEST(CopiaEmpresa, TheExampleCompanyArrivesWhole)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta(env, schema::DatosEjemplo::Con);
    auto origen = db::Database::open(carpeta.ruta(test::kEmpresa01), { .readOnly = true });
    auto copia = db::Database::open(carpeta.ruta(QStringLiteral("copia.MDB")), { .create = true });
    db::copyDatabase(*origen, *copia);

    const QStringList tablas = origen->tableNames();
    // Fatal on purpose: the loop below looks up each of these names in both databases.
    ASSERT_EQ(copia->tableNames(), tablas);
    int con_filas = 0;
    for (const QString& t : tablas) {
        const QByteArray a = imagen_tabla(*origen, t);
        EXPECT_EQ(a, imagen_tabla(*copia, t)) << t.toStdString();
        EXPECT_EQ(origen->isAppendOnly(t), copia->isAppendOnly(t)) << t.toStdString();
        // Two empty tables compare equal, so the tables with rows are counted; without the check
        // after the loop, an example company with no data would pass every comparison.
        con_filas += a.isEmpty() ? 0 : 1;
    }
    EXPECT_GT(con_filas, 10);
    // The copy is a company file the program opens as any other.
    copia.reset();
    estado().CapturaErrores = false;
    EXPECT_FALSE(db::Database::integrityCheck(carpeta.ruta(QStringLiteral("copia.MDB"))).size());
}

TEST(CopiaEmpresa, WithoutAServerNothingIsCopied)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta(env);
    // Empty server settings make the copy throw, and the failed call must leave the process
    // working on files.
    EXPECT_THROW(copia_empresa_servidor(test::kEmpresa01, true, {}), VqError);
    EXPECT_FALSE(db::onServer());
}

// Gives each test its own server database with two small company schemas and the users' one. Tests
// that need a real company drop empresa01 first and bring their own.
class EmpresasServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping inside SetUp keeps the test body from running, so a machine without a test
        // server reports a skip and not a failure.
        if (!pg.make())
            GTEST_SKIP() << "VQ_TEST_PG no está definido";
        // The numbers leave a gap at 2, which the search for a free company number has to find.
        for (const char* s : { "empresa01", "empresa03", "usuarios" })
            pg.sql(QStringLiteral("CREATE SCHEMA %1; CREATE TABLE %1.t (n integer)").arg(s));
        estado().CapturaErrores = false;
        // The current folder belongs to the whole process, so it is remembered here and put back
        // in TearDown; otherwise later tests would run in this test's folder.
        previa = QDir::currentPath();
        QDir::setCurrent(env.folder());
    }
    void TearDown() override { QDir::setCurrent(previa); }
    QString previa;
    test::TestEnvironment env;
    test::PgTestDatabase pg;
};

TEST_F(EmpresasServidor, ChooserListRetireAndRepair)
{
    // A file of the folder is no company while the companies are on the server.
    QFile(env.path("02.MDB")).open(QIODevice::WriteOnly);
    // The walk keeps its place in the shared state, so it has to be zeroed before the first call.
    // An empty name ends the list.
    estado().IndiceListaEmpresas = 0;
    QStringList vistos;
    for (QString f = siguiente_fichero_empresa(); !f.isEmpty(); f = siguiente_fichero_empresa())
        vistos << f;
    // Schema empresa01 is listed as 01.MDB; the usuarios schema is not a company and stays out.
    EXPECT_EQ(vistos, QStringList({ "01.MDB", "03.MDB" }));
    EXPECT_TRUE(existe_fichero_empresa(3));
    EXPECT_FALSE(existe_fichero_empresa(2));
    // The free number comes without a leading zero, and the stray 02.MDB in the folder does not
    // take it.
    EXPECT_EQ(primer_fichero_empresa_libre(), QStringLiteral("2"));

    // A fixed moment makes the retired schema's name predictable: f, then 20250111 and 010203,
    // then _03.
    const QDateTime momento(QDate(2025, 1, 11), QTime(1, 2, 3));
    EXPECT_TRUE(retira_fichero_empresa(QStringLiteral("03.MDB"), momento));
    EXPECT_FALSE(existe_fichero_empresa(3));
    EXPECT_EQ(pg.sql("SELECT count(*) FROM pg_namespace WHERE nspname = 'f20250111010203_03'"), QStringLiteral("1"));
    // The company is already gone, so a second retirement answers false and does not throw.
    EXPECT_FALSE(retira_fichero_empresa(QStringLiteral("03.MDB"), momento));

    // Repairing is compacting, refused while a terminal has the company open.
    repara_fichero_empresa(QStringLiteral("01.MDB"));
    EXPECT_VQERROR(repara_fichero_empresa(QStringLiteral("05.MDB")), err::FileNotFound);
    test::PgTestConnection terminal(pg.settings().conninfo());
    // A second connection plays the other terminal by setting the same open mark the program uses.
    ASSERT_TRUE(terminal.run(db::openMarkSql(QStringLiteral("empresa01"))));
    EXPECT_VQERROR(repara_fichero_empresa(QStringLiteral("01.MDB")), err::DatabaseLocked);
}

TEST_F(EmpresasServidor, TheExitBackupHoldsTheDumpOfTheCompanySchema)
{
    // An easily recognised value, searched for later in the dump.
    pg.sql("INSERT INTO empresa01.t VALUES (4711)");
    {
        // The inner block closes the log, so its text is on disk before the backup reads it.
        QFile log(env.path("LOG"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("Bd:01.MDB linea\r\n");
    }
    estado().CarpetaCopias = QStringLiteral("COPIAS");
    estado().NumCopiasAutomaticas = 5;
    const QString archivo = crea_copia_seguridad(QStringLiteral("01.MDB"), QDateTime(QDate(2025, 7, 3), QTime(21, 5)));
    // Company number, then day, month and year, then hour and minute: 3 July 2025 at 21:05 gives
    // 01_03072025_2105. The relative COPIAS lands in the test folder.
    ASSERT_EQ(archivo, env.path(QStringLiteral("COPIAS/01_03072025_2105.ZIP")));

    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &error);
    ASSERT_TRUE(za);
    QStringList nombres;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        nombres << QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
    EXPECT_EQ(nombres, QStringList({ "empresa01.sql", "LOG" }));
    zip_stat_t st;
    ASSERT_EQ(zip_stat(za, "empresa01.sql", 0, &st), 0);
    // The size from zip_stat is the uncompressed one, so a single read fills the buffer with the
    // whole dump.
    QByteArray volcado(qsizetype(st.size), 0);
    zip_file_t* f = zip_fopen(za, "empresa01.sql", 0);
    zip_fread(f, volcado.data(), zip_uint64_t(volcado.size()));
    zip_fclose(f);
    zip_discard(za);
    EXPECT_TRUE(volcado.contains("CREATE TABLE empresa01.t"));
    EXPECT_TRUE(volcado.contains("4711"));
    // The dump covers one company's schema; its neighbour on the same server must not leak into
    // it.
    EXPECT_FALSE(volcado.contains("empresa03"));
    // The log is moved into the archive, not just copied.
    EXPECT_FALSE(QFile::exists(env.path("LOG")));
}

TEST_F(EmpresasServidor, TheExampleCompanyGoesToTheServerAndBackWhole)
{
    pg.sql("DROP SCHEMA empresa01 CASCADE");
    db::setServer({});
    test::CarpetaEmpresa carpeta(env, schema::DatosEjemplo::Con);
    try {
        // True sends the file to the server; the call with false further down brings it back.
        copia_empresa_servidor(test::kEmpresa01, true, pg.settings());
    } catch (const VqError& e) {
        // Just this one message means the build has no server engine, which is a skip; any other
        // error is thrown on and fails the test.
        if (e.descripcion().startsWith(QStringLiteral("Esta versión del programa no puede abrir")))
            GTEST_SKIP() << "sin el motor del servidor";
        throw;
    }
    EXPECT_FALSE(db::onServer());
    // The original is moved aside so the return trip writes a new file, and the comparison is not
    // of a file with itself.
    ASSERT_TRUE(QFile::rename(carpeta.ruta(test::kEmpresa01), carpeta.ruta(QStringLiteral("antes.MDB"))));
    copia_empresa_servidor(test::kEmpresa01, false, pg.settings());

    auto antes = db::Database::open(carpeta.ruta(QStringLiteral("antes.MDB")), { .readOnly = true });
    auto despues = db::Database::open(carpeta.ruta(test::kEmpresa01), { .readOnly = true });
    const QStringList tablas = antes->tableNames();
    ASSERT_EQ(despues->tableNames(), tablas);
    for (const QString& t : tablas) {
        EXPECT_EQ(imagen_tabla(*antes, t), imagen_tabla(*despues, t)) << t.toStdString();
        EXPECT_EQ(antes->isAppendOnly(t), despues->isAppendOnly(t)) << t.toStdString();
    }
}

TEST_F(EmpresasServidor, ANewCompanyIsACopyOfTheOpenOneOnTheServer)
{
    pg.sql("DROP SCHEMA empresa01 CASCADE");
    db::setServer({});
    test::CarpetaEmpresa carpeta(env, schema::DatosEjemplo::Con);
    // One sale in the open company, to show below that a new company starts without sales.
    carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"), { { QStringLiteral("Numero"), 100001 } });
    try {
        copia_empresa_servidor(test::kEmpresa01, true, pg.settings());
    } catch (const VqError& e) {
        if (e.descripcion().startsWith(QStringLiteral("Esta versión del programa no puede abrir")))
            GTEST_SKIP() << "sin el motor del servidor";
        throw;
    }
    // Only after the copy: from here on the name 01.MDB opens the schema, not the file.
    db::setServer(pg.settings());
    estado().FicheroEmpresa = test::kEmpresa01;
    // Held open to the end: it is the company the new one is copied from, and the reason the
    // repair is refused.
    auto abierta = db::Database::open(test::kEmpresa01);

    // Open on this terminal: not to be repaired.
    EXPECT_VQERROR(repara_fichero_empresa(test::kEmpresa01), err::DatabaseLocked);

    // Number 3 is taken by the fixture's schema, and creating over it is an error, not a
    // replacement.
    EXPECT_VQERROR(crea_fichero_empresa(3, {}, false), err::FileIo);
    EXPECT_EQ(crea_fichero_empresa(4, { { QStringLiteral("Nombre"), QStringLiteral("CAFE") } }, false),
        QStringLiteral("04.MDB"));
    EXPECT_EQ(db::listCompanyFiles(env.folder()), QStringList({ "01.MDB", "03.MDB", "04.MDB" }));
    // No schema with the obra prefix may be left behind once the company is in place.
    EXPECT_EQ(pg.sql("SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'obra%'"), QStringLiteral("0"));
    auto nueva = db::Database::open(QStringLiteral("04.MDB"));
    EXPECT_EQ(nueva->openCursor(QStringLiteral("SELECT Nombre FROM [Datos Empresa]"))->text(0), u"CAFE");
    // Sales are emptied in the new company while articles come along, and the ticket of the open
    // company is still there.
    EXPECT_EQ(nueva->openCursor(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta]"))->number(0), 0);
    EXPECT_EQ(abierta->openCursor(QStringLiteral("SELECT Count(*) FROM [Cabecera Tickets de Venta]"))->number(0), 1);
    EXPECT_GT(nueva->openCursor(QStringLiteral("SELECT Count(*) FROM Articulos"))->number(0), 0);
}

} // namespace
