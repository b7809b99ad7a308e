/*
 * Checks the backup of a company file (archive name, contents, log deletion, pruning, leftovers of
 * dead processes) and the import of print formats from one company file into another. Except for
 * the naming test, each test builds an Entorno, which makes a working folder with a company file
 * and sets the backup settings in the shared estado(). The tests then write plain files into that
 * folder, call the function under test and look at what is left on disk. Archives are read back
 * with libzip and tables through a fresh database connection, so the checks see what was really
 * stored. Import failures are counted through the message boxes the environment records.
 */
#include "core/copiaseguridad.h"
#include "core/estado.h"
#include "core/importatablas.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

using namespace vq;

namespace {
// Member order matters: carpeta is built from env, so env must be declared first; it is also
// destroyed last. The constructor then sets the backup folder and limit in the global state, so a
// test that changes either does not depend on what an earlier test left there.
struct Entorno {
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    Entorno()
    {
        estado().CarpetaCopias = QStringLiteral("COPIAS");
        estado().NumCopiasAutomaticas = 5;
    }
    // WriteOnly truncates, so writing to an existing name replaces the whole file.
    // FailedArchiveKeepsTheLogs relies on this to turn 01.MDB into something that is no database.
    void escribe(const QString& nombre, const QByteArray& datos)
    {
        QFile f(env.path(nombre));
        f.open(QIODevice::WriteOnly);
        f.write(datos);
    }
    bool existe(const QString& nombre) const { return QFile::exists(env.path(nombre)); }
};

// Names of the entries in an archive, sorted so that a comparison does not depend on the order in
// which they were added. An archive that cannot be opened gives an empty list, which fails any
// comparison with expected names.
QStringList entradas(const QString& archivo)
{
    QStringList r;
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &error);
    if (!za)
        return r;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        r << QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
    // Closes the archive without writing anything back to it.
    zip_discard(za);
    r.sort();
    return r;
}
} // namespace

// The name is the folder, the company file without its extension, then day, month, year and time,
// padded with zeros: 9 January 2026 at 8:03 gives 09012026_0803. A separator is added only when
// the folder does not already end in one, whether slash or backslash.
TEST(CopiaSeguridad, ArchiveName)
{
    const QDateTime t(QDate(2025, 7, 3), QTime(21, 5));
    EXPECT_EQ(nombre_copia_seguridad(QStringLiteral("COPIAS"), QStringLiteral("01.MDB"), t), u"COPIAS/01_03072025_2105.ZIP");
    EXPECT_EQ(nombre_copia_seguridad(QStringLiteral("C:\\NUBE\\"), QStringLiteral("12.MDB"), t), u"C:\\NUBE\\12_03072025_2105.ZIP");
    EXPECT_EQ(nombre_copia_seguridad(QStringLiteral("/copias/"), QStringLiteral("07.MDB"), QDateTime(QDate(2026, 1, 9), QTime(8, 3))),
        u"/copias/07_09012026_0803.ZIP");
}

// The archive takes the company file and the two logs; the historico files are deleted with the
// logs although they are not among the entries. A file of any other name stays, and so does the
// company file itself.
TEST(CopiaSeguridad, ArchivesCompanyAndLogsThenDeletesLogs)
{
    Entorno t;
    t.escribe(QStringLiteral("LOG"), "Bd:01.MDB linea\r\n");
    t.escribe(QStringLiteral("LOGELI"), "Bd:01.MDB otra\r\n");
    t.escribe(QStringLiteral("historico1.TXT"), "h1");
    t.escribe(QStringLiteral("historico2.TXT"), "h2");
    t.escribe(QStringLiteral("otro.txt"), "x");
    const QDateTime momento(QDate(2025, 7, 3), QTime(21, 5));

    const QString archivo = crea_copia_seguridad(QStringLiteral("01.MDB"), momento);
    EXPECT_EQ(archivo, t.env.path(QStringLiteral("COPIAS/01_03072025_2105.ZIP")));
    EXPECT_EQ(entradas(archivo), QStringList({ QStringLiteral("01.MDB"), QStringLiteral("LOG"), QStringLiteral("LOGELI") }));
    for (const char* n : { "LOG", "LOGELI", "historico1.TXT", "historico2.TXT" })
        EXPECT_FALSE(t.existe(QString::fromUtf8(n))) << n;
    EXPECT_TRUE(t.existe(QStringLiteral("otro.txt")));
    EXPECT_TRUE(t.existe(QStringLiteral("01.MDB")));
    // No temporary file is left beside the archive.
    EXPECT_EQ(QDir(t.env.path(QStringLiteral("COPIAS"))).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // The archived company file is a working database.
    {
        int error = 0;
        zip_t* za = zip_open(QFile::encodeName(archivo).constData(), ZIP_RDONLY, &error);
        ASSERT_TRUE(za);
        zip_stat_t st;
        // The uncompressed size is needed first, because it sets the size of the buffer the entry
        // is read into.
        ASSERT_EQ(zip_stat(za, "01.MDB", 0, &st), 0);
        zip_file_t* f = zip_fopen(za, "01.MDB", 0);
        QByteArray datos(qsizetype(st.size), 0);
        const zip_int64_t n = zip_fread(f, datos.data(), zip_uint64_t(datos.size()));
        zip_fclose(f);
        zip_discard(za);
        // Extracted under another name, so that opening it proves the archived copy and leaves the
        // live 01.MDB alone.
        t.escribe(QStringLiteral("copia.db"), datos.left(int(n)));
        auto base = db::Database::open(t.env.path(QStringLiteral("copia.db")));
        EXPECT_EQ(base->openRecordset(QStringLiteral("Datos Empresa"))->value(QStringLiteral("Nombre")).toString(),
            u"EMPRESA DE EJEMPLO");
    }

    // A second backup in the same minute gets its own archive; LOG missing:
    // its deletion fails first, so none of the others is deleted.
    t.escribe(QStringLiteral("LOGELI"), "nueva\r\n");
    // The same moment is passed again, so the plain name is already taken and the new archive gets
    // the suffix _2 instead of overwriting the first.
    const QString segundo = crea_copia_seguridad(QStringLiteral("01.MDB"), momento);
    EXPECT_EQ(segundo, t.env.path(QStringLiteral("COPIAS/01_03072025_2105_2.ZIP")));
    // A missing LOG does not stop the backup; it is just absent from the archive.
    EXPECT_EQ(entradas(segundo), QStringList({ QStringLiteral("01.MDB"), QStringLiteral("LOGELI") }));
    EXPECT_EQ(entradas(archivo).size(), 3); // the first one is untouched
    EXPECT_TRUE(t.existe(QStringLiteral("LOGELI")));
}

// A failed backup returns an empty name, keeps the logs, which would otherwise be lost without a
// copy, and leaves no partial file in the folder, hidden ones included.
TEST(CopiaSeguridad, FailedArchiveKeepsTheLogs)
{
    Entorno t;
    t.escribe(QStringLiteral("01.MDB"), "esto no es una base de datos, solo texto");
    t.escribe(QStringLiteral("LOG"), "linea\r\n");
    t.escribe(QStringLiteral("LOGELI"), "linea\r\n");
    EXPECT_EQ(crea_copia_seguridad(QStringLiteral("01.MDB")), u"");
    EXPECT_TRUE(t.existe(QStringLiteral("LOG")));
    EXPECT_TRUE(t.existe(QStringLiteral("LOGELI")));
    EXPECT_TRUE(QDir(t.env.path(QStringLiteral("COPIAS"))).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // A backup folder that cannot be made (a file stands in its place).
    t.carpeta.añade_empresa(QStringLiteral("02.MDB"), 2, QStringLiteral("PUB"), 2025);
    t.escribe(QStringLiteral("BLOQUEO"), "x");
    estado().CarpetaCopias = QStringLiteral("BLOQUEO");
    // Uses 02.MDB because 01.MDB is plain text by now: with it the backup would fail for that
    // reason and the blocked folder would not be tested.
    EXPECT_EQ(crea_copia_seguridad(QStringLiteral("02.MDB")), u"");
    EXPECT_TRUE(t.existe(QStringLiteral("LOG")));
}

// One call deletes at most one archive, the oldest by file date, when the company already has as
// many as the limit or more. With a limit of 5, 5 archives become 4, which leaves room for the
// next one, 4 stay 4, and 7 become 6, not 4. A limit of 0 with one archive leaves none.
TEST(CopiaSeguridad, PruningDeletesTheOldest)
{
    Entorno t;
    QDir().mkpath(t.env.path(QStringLiteral("COPIAS")));
    struct {
        int archivos;
        int copias;
        int quedan; // after the pruning
    } casos[] = { { 5, 5, 4 }, { 4, 5, 4 }, { 7, 5, 6 }, { 1, 0, 0 } };
    for (const auto& c : casos) {
        // Starts each case from an empty folder; archives left by the previous case would change
        // the count.
        QDir(t.env.path(QStringLiteral("COPIAS"))).removeRecursively();
        QDir().mkpath(t.env.path(QStringLiteral("COPIAS")));
        for (int i = 0; i < c.archivos; ++i) {
            const QString n = QStringLiteral("COPIAS/01_%1.ZIP").arg(i);
            t.escribe(n, "z");
            cFileTime ft;
            // Archive 2 is the oldest (or 0 when there is one).
            const int dia = i == 2 ? 1 : 10 + i;
            ASSERT_TRUE(ft.AsignarFechaHora(t.env.path(n), QDate(2025, 3, dia), QTime(9, 5, 0), false, false, true));
        }
        // An archive of another company must neither count towards the limit nor be deleted.
        t.escribe(QStringLiteral("COPIAS/02_1.ZIP"), "otra empresa");
        estado().NumCopiasAutomaticas = int16_t(c.copias);
        poda_copias_antiguas(QStringLiteral("COPIAS"), QStringLiteral("01.MDB"));
        const QStringList quedan = QDir(t.env.path(QStringLiteral("COPIAS"))).entryList({ QStringLiteral("01*.ZIP") });
        EXPECT_EQ(quedan.size(), c.quedan) << c.archivos;
        // Archive 2 exists only with three or more files, and something is deleted only in the
        // cases of 5 and 7.
        if (c.archivos >= 3 && c.quedan < c.archivos)
            EXPECT_FALSE(quedan.contains(QStringLiteral("01_2.ZIP")));
        EXPECT_TRUE(t.existe(QStringLiteral("COPIAS/02_1.ZIP")));
    }
    cFileTime ft;
    ASSERT_TRUE(ft.LeerFechaHora(t.env.path(QStringLiteral("COPIAS/02_1.ZIP"))));
    EXPECT_FALSE(ft.LeerFechaHora(t.env.path(QStringLiteral("NOHAY"))));
    t.escribe(QStringLiteral("f.txt"), "x");
    ASSERT_TRUE(ft.AsignarFechaHora(t.env.path(QStringLiteral("f.txt")), QDate(2025, 7, 3), QTime(9, 5, 0), false, false, true));
    // The date is read back as text without zero padding, unlike the one in archive names.
    EXPECT_EQ(ft.FechaUltimaEscritura, u"3/7/2025 9:5:0");
}

namespace {
// An update file of an older layout: its print formats have fewer fields
// than the company's.
void crea_formatos_cortos(const QString& ruta, const QList<QVariantList>& formatos)
{
    using namespace vq::db;
    OpenOptions o;
    o.create = true;
    auto base = Database::open(ruta, o);
    TableDef f;
    f.name = QStringLiteral("Formatos Impresion Documentos");
    f.fields = { FieldDef(QStringLiteral("Codigo"), FieldType::Long),
        FieldDef(QStringLiteral("Descripcion"), FieldType::Text, 40) };
    IndexDef i;
    i.name = QStringLiteral("PrimaryKey");
    i.fields = { QStringLiteral("Codigo") };
    i.primary = i.unique = true;
    f.indexes = { i };
    base->createTable(f);
    // Values go in by position, so each row must hold exactly the code and the description.
    for (const auto& r : formatos)
        base->execute(QStringLiteral("INSERT INTO [Formatos Impresion Documentos] VALUES (?, ?)"), Params(r));
    base->close();
}

// Print formats (code, description, width) and their items (code, place,
// line, text) added to a company file.
void añade_formatos(test::CarpetaEmpresa& c, const QString& fichero, const QList<QVariantList>& formatos,
    const QList<QVariantList>& campos)
{
    // Rows are read by position: a format needs three values and an item four. The maps name the
    // fields, so the other columns of the tables need not be given.
    QList<QVariantMap> f, i;
    for (const auto& r : formatos)
        f << QVariantMap { { QStringLiteral("Codigo"), r[0] }, { QStringLiteral("Descripcion"), r[1] },
            { QStringLiteral("Ancho"), r[2] } };
    for (const auto& r : campos)
        i << QVariantMap { { QStringLiteral("Codigo"), r[0] }, { QStringLiteral("Ubicacion"), r[1] },
            { QStringLiteral("Linea"), r[2] }, { QStringLiteral("Texto"), r[3] } };
    c.añade_filas(QStringLiteral("Formatos Impresion Documentos"), f, fichero);
    c.añade_filas(QStringLiteral("Campos Impresion Documentos"), i, fichero);
}

// Runs a query on a newly opened file and returns each row as its fields joined with a bar, such
// as "1|Ticket|1". Rows keep the order of the query, so a comparison of several rows needs an
// ORDER BY.
QStringList filas(const QString& ruta, const QString& sql)
{
    auto base = db::Database::open(ruta);
    auto rs = base->openRecordset(sql, db::RecordsetType::Snapshot);
    QStringList r;
    while (!rs->eof()) {
        QStringList c;
        for (int i = 0; i < rs->fieldCount(); ++i)
            c << rs->value(i).toString();
        r << c.join(u'|');
        rs->moveNext();
    }
    return r;
}
} // namespace

// The process number inside the name decides: a partial archive or temporary folder goes only if
// that process no longer runs. This test's own number stands for a backup in progress.
TEST(CopiaSeguridad, LeftoversOfAKilledBackupGoAtStart)
{
    Entorno t;
    QDir().mkpath(t.env.path(QStringLiteral("COPIAS")));
    const QString muerto = QStringLiteral("999999"); // no such process
    const QString vivo = QString::number(QCoreApplication::applicationPid());
    t.escribe(QStringLiteral("COPIAS/.01_17122026_1010.ZIP.") + muerto + QStringLiteral(".part"), "medio");
    t.escribe(QStringLiteral("COPIAS/.01_17122026_1011.ZIP.") + vivo + QStringLiteral(".part"), "en curso");
    t.escribe(QStringLiteral("COPIAS/01_17122026_1009.ZIP"), "copia buena");
    t.escribe(QStringLiteral("COPIAS/.otra.part"), "ajeno");
    const QString resto = QDir::temp().filePath(kPrefijoInstantanea + muerto + QStringLiteral("-abc123"));
    const QString enCurso = QDir::temp().filePath(kPrefijoInstantanea + vivo + QStringLiteral("-def456"));
    QDir().mkpath(resto);
    QDir().mkpath(enCurso);

    // The two are the partial archive and the temporary folder of the dead process.
    EXPECT_EQ(borra_restos_de_copias(QStringLiteral("COPIAS")), 2);
    EXPECT_FALSE(t.existe(QStringLiteral("COPIAS/.01_17122026_1010.ZIP.") + muerto + QStringLiteral(".part")));
    EXPECT_FALSE(QDir(resto).exists());
    // What a running backup writes, finished archives and foreign files stay.
    EXPECT_TRUE(t.existe(QStringLiteral("COPIAS/.01_17122026_1011.ZIP.") + vivo + QStringLiteral(".part")));
    EXPECT_TRUE(QDir(enCurso).exists());
    EXPECT_TRUE(t.existe(QStringLiteral("COPIAS/01_17122026_1009.ZIP")));
    EXPECT_TRUE(t.existe(QStringLiteral("COPIAS/.otra.part")));
    // This folder lies in the system's temporary directory, outside the test's own, so it is
    // removed by hand.
    QDir(enCurso).removeRecursively();
}

// The import merges by key. Format 1 is in both files and takes the new values, 2 exists only in
// the destination and stays, 3 is added. Naming the formats table brings its items along: item
// (1,1,1) is replaced, (1,1,2) and (3,1,1) are added, and (1,9,9) stays although the origin lacks
// it.
TEST(ImportaTablas, FormatsWithTheirItems)
{
    Entorno t;
    t.carpeta.añade_empresa(QStringLiteral("ACT325.MDB"));
    añade_formatos(t.carpeta, QStringLiteral("ACT325.MDB"),
        { { 1, QStringLiteral("Ticket nuevo"), 2 }, { 3, QStringLiteral("Factura"), 1 } },
        { { 1, 1, 1, QStringLiteral("nuevo 1") }, { 1, 1, 2, QStringLiteral("nuevo 2") },
            { 3, 1, 1, QStringLiteral("fac") } });
    añade_formatos(t.carpeta, QStringLiteral("01.MDB"),
        { { 1, QStringLiteral("Ticket"), 1 }, { 2, QStringLiteral("Solo aquí"), 1 } },
        { { 1, 1, 1, QStringLiteral("viejo 1") }, { 1, 9, 9, QStringLiteral("queda") },
            { 2, 1, 1, QStringLiteral("propio") } });

    importa_tablas_empresa(QStringLiteral("ACT325.MDB"), QStringLiteral("01.MDB"), QStringLiteral("Formatos Impresion Documentos"));
    EXPECT_TRUE(t.env.windows().messages().isEmpty());
    const QString ruta = t.env.path(QStringLiteral("01.MDB"));
    EXPECT_EQ(
        filas(ruta,
            QStringLiteral("SELECT Codigo, Descripcion, Ancho FROM [Formatos Impresion Documentos] ORDER BY [Codigo]")),
        QStringList(
            { QStringLiteral("1|Ticket nuevo|2"), QStringLiteral("2|Solo aquí|1"), QStringLiteral("3|Factura|1") }));
    EXPECT_EQ(filas(ruta, QStringLiteral("SELECT [Texto] FROM [Campos Impresion Documentos] ORDER BY [Codigo],[Ubicacion],[Linea]")),
        QStringList({ QStringLiteral("nuevo 1"), QStringLiteral("nuevo 2"), QStringLiteral("queda"), QStringLiteral("propio"),
            QStringLiteral("fac") }));
}

TEST(ImportaTablas, FailureRollsBack)
{
    Entorno t;
    // The origin has fewer fields than the destination: the copy fails
    // halfway through a row, and nothing stays.
    crea_formatos_cortos(
        t.env.path(QStringLiteral("ORIGEN.MDB")), { { 1, QStringLiteral("a") }, { 2, QStringLiteral("b") } });
    añade_formatos(t.carpeta, QStringLiteral("01.MDB"), { { 1, QStringLiteral("Ticket"), 1 } }, {});
    importa_tablas_empresa(QStringLiteral("ORIGEN.MDB"), QStringLiteral("01.MDB"), QStringLiteral("Formatos Impresion Documentos"));
    EXPECT_EQ(t.env.windows().messages().size(), 1);
    // Origin row 1 has the same code as the existing format, so a partly kept copy would show "a"
    // in place of "Ticket", or a second row.
    EXPECT_EQ(filas(t.env.path(QStringLiteral("01.MDB")),
                  QStringLiteral("SELECT Codigo, Descripcion, Ancho FROM [Formatos Impresion Documentos]")),
        QStringList { QStringLiteral("1|Ticket|1") });

    // A missing origin: the error box, destination untouched.
    importa_tablas_empresa(QStringLiteral("NOHAY.MDB"), QStringLiteral("01.MDB"), QStringLiteral("Formatos Impresion Documentos"));
    // The recorded messages add up within a test: one from the failed copy and one from this call.
    EXPECT_EQ(t.env.windows().messages().size(), 2);
}
