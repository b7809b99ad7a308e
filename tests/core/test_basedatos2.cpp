/*
 * Runs the record helpers against a real company file copied afresh for each test: inserting with
 * the next key, updating, reading, filling combo lists, and small lookups on tables, tickets and
 * articles, plus the photo, path and date helpers. The helpers take no connection argument, so the
 * company opened by the fixture is the one they work on, and most assertions read the result back
 * with plain SQL through bd. The last two tests form a pair: the parent starts this same
 * executable twice with a filter and an environment variable, and collects the keys its children
 * print.
 */
#include "core/basedatos2.h"
#include "core/estado.h"
#include "core/funcionesvarias.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace vq;

namespace {

// Member order matters: carpeta is built from env, and members are destroyed in reverse, so bd
// gives up its hold on the connection before the folder objects go.
class Registros2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The company must be open before bd is copied from estado(). The copy shares ownership,
        // so bd stays on this first company even when a test opens another one later.
        carpeta.abre();
        bd = estado().BaseDatosEmpresa;
    }
    // Gives the first column of the first row. With no row it gives an invalid QVariant, which
    // turns into an empty text or 0, so a missing record fails the comparison and not the read.
    QVariant valor(const QString& sql)
    {
        auto rs = bd->openRecordset(sql, db::RecordsetType::Snapshot);
        return rs->eof() ? QVariant() : rs->value(0);
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    std::shared_ptr<db::Database> bd;
};

} // namespace

TEST_F(Registros2, SiguienteClaveInsercionYActualizacion)
{
    const QString cajas = QStringLiteral("Cajas");
    // "Nulo" as the key asks the helper to number the row itself. The table starts empty, so the
    // row is stored under 1 and 1 is also the answer.
    EXPECT_EQ(inserta_registro(cajas, QStringLiteral("Codigo"), { { QStringLiteral("Nombre"), QStringLiteral("Barra") } },
                  QStringLiteral("Nulo")),
        QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Cajas WHERE Codigo = 1")).toString(), QStringLiteral("Barra"));
    // Leaves a gap on purpose: with 1 and 40 stored the next answer is 41, not 2, so numbering
    // goes on from the highest key. The row stored below under 25 does not move it.
    inserta_registro(cajas, QStringLiteral("Codigo"), {}, QStringLiteral("40"));
    // A key given is written; the answer is still the next free one.
    EXPECT_EQ(inserta_registro(cajas, QStringLiteral("Codigo"), { { QStringLiteral("Nombre"), QStringLiteral("O'Brien") } },
                  QStringLiteral("25")),
        QStringLiteral("41"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Nombre FROM Cajas WHERE Codigo = 25")).toString(), QStringLiteral("O'Brien"));

    // The list at the end is bound to the question mark of the condition, here 25. The double
    // quote and the empty name test that values are stored as they are.
    actualiza_registro(cajas, { { QStringLiteral("Nombre"), QString() }, { QStringLiteral("Ubicacion"), QStringLiteral("x\"y") } },
        QStringLiteral("WHERE Codigo = ?"), { 25 });
    EXPECT_EQ(valor(QStringLiteral("SELECT Ubicacion FROM Cajas WHERE Codigo = 25")).toString(), QStringLiteral("x\"y"));
    // An empty QString equals a null one in Qt, so this holds whether the column was left null or
    // holds an empty text.
    EXPECT_EQ(lee_registro(QStringLiteral("SELECT * FROM Cajas WHERE Codigo = ?"), { 25 }).value(QStringLiteral("Nombre")).toString(), QString());
    // A query without rows is answered with an empty result and no exception.
    EXPECT_TRUE(lee_registro(QStringLiteral("SELECT * FROM Cajas WHERE Codigo = 99")).isEmpty());

    // Names are checked against the file: nothing is pasted into the statement.
    EXPECT_THROW(inserta_registro(QStringLiteral("Cajas] (Codigo) VALUES (7); --"), QStringLiteral("Codigo"), {}, QStringLiteral("Nulo")), VqError);
    EXPECT_THROW(actualiza_registro(cajas, { { QStringLiteral("Nombre] = 'x', [Ubicacion"), 1 } }, QStringLiteral("WHERE Codigo = 1")), VqError);
    // Three rows are the ones stored under 1, 40 and 25; neither refused call left anything
    // behind.
    EXPECT_EQ(valor(QStringLiteral("SELECT Count(*) FROM Cajas")).toInt(), 3);
}

TEST_F(Registros2, SigueALaEmpresaYASuTransaccion)
{
    // Blank statements, empty or only spaces, must pass without an exception, which would fail the
    // test here.
    ejecuta_sql_bd2(QString());
    ejecuta_sql_empresa(QStringLiteral("   "));
    // Stored before the transaction begins, so this is the one row that must survive the rollback
    // below.
    ejecuta_sql_bd2(QStringLiteral("INSERT INTO Cajas (Codigo, Nombre) VALUES (?, ?)"), { 1, QStringLiteral("uno") });
    // Inside a transaction of the program's own connection the helpers join
    // it: no wait on its lock, and a rollback takes their work back.
    bd->beginTrans();
    // Compares addresses, not paths: during the transaction the helpers must use the very same
    // connection object, as a second one would not see its uncommitted rows.
    EXPECT_EQ(&conexion_secundaria(), bd.get());
    // After key 1 the helper takes 2, which is why the next statement updates Codigo 2. That row
    // exists only inside the transaction.
    inserta_registro(QStringLiteral("Cajas"), QStringLiteral("Codigo"), {}, QStringLiteral("Nulo"));
    ejecuta_sql_empresa(QStringLiteral("UPDATE Cajas SET Nombre = 'dos' WHERE Codigo = 2"));
    bd->rollback();
    EXPECT_EQ(valor(QStringLiteral("SELECT Count(*) FROM Cajas")).toInt(), 1);

    // Another company opened later: the second connection follows it.
    carpeta.añade_empresa(QStringLiteral("02.MDB"));
    carpeta.abre(QStringLiteral("02.MDB"));
    // The connection is asked for again after the change of company; a reference kept from before
    // would say nothing about the switch.
    EXPECT_TRUE(conexion_secundaria().path().endsWith(QStringLiteral("02.MDB")));
}

TEST_F(Registros2, ItemsDeCombos)
{
    // Two rows are edge cases: key 0, which is listed only on request, and key 2, which has no
    // name and so gives a label that ends after the dash.
    carpeta.añade_filas(QStringLiteral("Cajas"),
        { { { "Codigo", 0 }, { "Nombre", "Ninguna" } }, { { "Codigo", 1 }, { "Nombre", "Barra" } }, { { "Codigo", 2 } } });
    struct Caso {
        bool sin, todos, cero;
        const char* condicion;
        QStringList esperado;
    };
    // In the third case "Codigo < 2" leaves keys 0 and 1, and cero keeps the 0, so two labels come
    // out. The last case matches no row and adds no fixed entry, so its list is empty.
    const Caso casos[] = {
        { true, false, false, "", { "0 - [Sin Seleccionar]", "1 - Barra", "2 - " } },
        { true, true, true, "", { "0 - [Sin Seleccionar]", "TODOS", "0 - Ninguna", "1 - Barra", "2 - " } },
        { false, false, true, "Codigo < 2", { "0 - Ninguna", "1 - Barra" } },
        { false, false, false, "Codigo > 5", {} },
    };
    for (const auto& c : casos)
        EXPECT_EQ(items_combo_tabla(QStringLiteral("Cajas"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), c.sin,
                      QString::fromLatin1(c.condicion), c.todos, c.cero),
            c.esperado)
            << c.condicion;
    EXPECT_THROW(items_combo_tabla(QStringLiteral("Cajas"), QStringLiteral("No Hay"), QStringLiteral("Nombre"), false, {}, false, false), VqError);

    // Values come back in the order the columns are asked for, not in the table's order. Row 1 is
    // key 1, whose unset Ubicacion reads as an empty text.
    const auto filas = filas_consulta(QStringLiteral("SELECT * FROM Cajas ORDER BY Codigo"),
        { QStringLiteral("Ubicacion"), QStringLiteral("Nombre"), QStringLiteral("Codigo") });
    // Stops the test on a wrong count, because the next line indexes into the list.
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(filas[1], (QStringList { QString(), QStringLiteral("Barra"), QStringLiteral("1") }));
}

TEST_F(Registros2, MesasTicketsYArticulos)
{
    carpeta.añade_filas(QStringLiteral("Mesas"), { { { "Codigo", 4 }, { "Nombre", "Mesa 4" } } });
    carpeta.añade_filas(QStringLiteral("Cabecera Tickets de Venta"),
        { { { "Numero", 100001 }, { "Aplazado", true } }, { { "Numero", 100002 }, { "Aplazado", false } } });
    carpeta.añade_filas(QStringLiteral("Articulos"), { { { "Referencia", "A'1" } } });
    EXPECT_EQ(dime_nombre_mesa(QStringLiteral("4")), QStringLiteral("Mesa 4"));
    // An alias replaces the table's own name in the answer; saving an empty alias further down
    // brings "Mesa 4" back.
    guarda_alias_mesa(QStringLiteral("4"), QStringLiteral("Terraza 'sol'"));
    EXPECT_EQ(dime_nombre_mesa(QStringLiteral("4")), QStringLiteral("Terraza 'sol'"));
    guarda_alias_mesa(QStringLiteral("4"), QString());
    EXPECT_EQ(dime_nombre_mesa(QStringLiteral("4")), QStringLiteral("Mesa 4"));
    // An unknown table code gives an empty name and no exception, unlike a code that is not a
    // number.
    EXPECT_EQ(dime_nombre_mesa(QStringLiteral("9")), QString());
    // A code is a number: text cannot reach the statement.
    EXPECT_THROW(dime_nombre_mesa(QStringLiteral("4 OR 1=1")), VqError);

    EXPECT_TRUE(dime_ticket_aplazado(QStringLiteral("100001")));
    EXPECT_FALSE(dime_ticket_aplazado(QStringLiteral("100002")));
    // A ticket that is not on file counts as deferred, and so does a number that cannot be read.
    // Callers cannot tell these cases from a ticket really marked so.
    EXPECT_TRUE(dime_ticket_aplazado(QStringLiteral("999")));
    EXPECT_TRUE(dime_ticket_aplazado(QStringLiteral("100002 OR 1=1")));

    marca_venta_local_articulo(QStringLiteral("A'1"));
    EXPECT_TRUE(valor(QStringLiteral("SELECT ventaLocal FROM Articulos WHERE Referencia = 'A''1'")).toBool());
}

TEST(FuncionesVarias, FotosRutasYFechas)
{
    test::TestEnvironment env;
    QDir d(env.folder());
    // Makes an empty file, since only its presence matters to the helpers. The folder is made
    // first because QFile::open does not create missing folders.
    auto crea = [&](const QString& n) {
        d.mkpath(QFileInfo(env.path(n)).absolutePath());
        QFile f(env.path(n));
        f.open(QIODevice::WriteOnly);
    };
    // The files are added from the weakest choice to the strongest, so each new one must displace
    // the answer before it: the copy under 1ARTICULOS, then nofoto_.jpg, then nofoto.jpg, and last
    // the photo at its own stored path. Creating them in another order would hide a step.
    crea(QStringLiteral("1ARTICULOS/foto.jpg"));
    EXPECT_EQ(dime_foto_articulo(QStringLiteral("BarARTICULOS\\foto.jpg")), env.path(QStringLiteral("1ARTICULOS/foto.jpg")));
    EXPECT_EQ(dime_foto_articulo(QStringLiteral("sinbarra.jpg")), QString());
    crea(QStringLiteral("nofoto_.jpg"));
    EXPECT_EQ(dime_foto_articulo(QStringLiteral("BarARTICULOS\\foto.jpg")), QStringLiteral("nofoto_.jpg"));
    crea(QStringLiteral("nofoto.jpg"));
    EXPECT_EQ(dime_foto_articulo(QStringLiteral("BarARTICULOS\\foto.jpg")), QStringLiteral("nofoto.jpg"));
    crea(QStringLiteral("BarARTICULOS/foto.jpg"));
    // The stored text comes back unchanged, backslash included, although the file on disk was made
    // with a forward slash.
    EXPECT_EQ(dime_foto_articulo(QStringLiteral("BarARTICULOS\\foto.jpg")), QStringLiteral("BarARTICULOS\\foto.jpg"));

    EXPECT_TRUE(existe_ruta(env.path(QStringLiteral("1ARTICULOS"))));
    // A trailing slash makes the same existing folder count as missing. existe_archivo below
    // accepts a pattern but does not take a folder for a file.
    EXPECT_FALSE(existe_ruta(env.path(QStringLiteral("1ARTICULOS/"))));
    EXPECT_TRUE(existe_archivo(env.path(QStringLiteral("1ARTICULOS/*.jpg"))));
    EXPECT_FALSE(existe_archivo(env.path(QStringLiteral("1ARTICULOS"))));

    EXPECT_EQ(formatea_fecha_separador(QStringLiteral("5-3-2024"), QStringLiteral("/")), QStringLiteral("05/03/2024"));

    // The name is cleaned before it becomes part of a folder: the leading "../" turns into two
    // underscores, and the colon and the last slash into one each.
    estado().NombreEmpresa = QStringLiteral("../Bar: Pepe/");
    const DestinoImagen di = destino_imagen(QStringLiteral("/tmp/a.b/foto.jpg"), QStringLiteral("7"), QStringLiteral("ARTICULOS"), false);
    // The stored name keeps a backslash while the file path uses a forward slash; the extension
    // .jpg comes from the source file and the 7 from the given name.
    EXPECT_EQ(di.nombre_guardado, QStringLiteral("__Bar_ Pepe_ARTICULOS\\7.jpg"));
    EXPECT_EQ(di.fichero, env.path(QStringLiteral("__Bar_ Pepe_ARTICULOS/7.jpg")));
    // A dot in a folder of the source is no extension: the file stays in the company's folder.
    for (const char* origen : { "/tmp/a.b/foto", "C:\\Fotos.d\\..\\..\\x" }) {
        const DestinoImagen dx = destino_imagen(QString::fromUtf8(origen), QStringLiteral("7"), QStringLiteral("ARTICULOS"), false);
        EXPECT_EQ(dx.nombre_guardado, QStringLiteral("__Bar_ Pepe_ARTICULOS\\7")) << origen;
    }
    // With the last argument true the given name is used as it stands: fijo.bmp keeps its
    // extension although the source is a .png, and the MESAS folder gets no company prefix.
    const DestinoImagen dm = destino_imagen(QStringLiteral("x.png"), QStringLiteral("fijo.bmp"), QStringLiteral("MESAS"), true);
    EXPECT_EQ(dm.nombre_guardado, QStringLiteral("fijo.bmp"));
    EXPECT_EQ(dm.fichero, env.path(QStringLiteral("MESAS/fijo.bmp")));

    // The saved value is compared with its capital letter: "si" does not count, only "Si" turns
    // the option on.
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("chkInvertirLinVisor"), QStringLiteral("si"));
    EXPECT_FALSE(dime_invertir_lineas_visor());
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("chkInvertirLinVisor"), QStringLiteral("Si"));
    EXPECT_TRUE(dime_invertir_lineas_visor());
}

// Run by ClavesEnDosProcesos in a child process: adds tills with the next
// free key on the shared file and prints each key taken.
TEST(TomaClavesHijo, Toma)
{
    // An ordinary run of the whole executable has no such variable and skips this test; the parent
    // sets it for its children.
    const QString ruta = qEnvironmentVariable("VQ_TOMA_CLAVES_FICHERO");
    if (ruta.isEmpty())
        GTEST_SKIP() << "only as the child of ClavesEnDosProcesos";
    db::OpenOptions o;
    // Both children write to one file, so each must be ready to wait for the other's lock, up to
    // 20 seconds, and not fail at once.
    o.busyTimeoutMs = 20000;
    // inserta_registro finds its company through estado(), so the connection is placed there;
    // release() hands its ownership over to the shared pointer.
    estado().BaseDatosEmpresa = std::shared_ptr<db::Database>(db::Database::open(ruta, o).release());
    QTextStream salida(stdout);
    for (int i = 0; i < 60; ++i) {
        const QString antes = inserta_registro(QStringLiteral("Cajas"), QStringLiteral("Codigo"), {}, QStringLiteral("Nulo"));
        // The prefix lets the parent tell these lines from the ones googletest prints on the same
        // output.
        salida << "CLAVE " << antes << "\n";
    }
    salida.flush();
}

TEST(ClavesEnDosProcesos, NuncaLaMismaClave)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta(env);
    QList<QProcess*> hijos;
    for (int i = 0; i < 2; ++i) {
        auto* p = new QProcess;
        // setProcessEnvironment replaces the whole environment, so the variable is added to a copy
        // of the current one.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("VQ_TOMA_CLAVES_FICHERO"), carpeta.ruta(test::kEmpresa01));
        p->setProcessEnvironment(e);
        // Without the filter each child would run every test, this one too, and start children of
        // its own. Both are started before either is waited for, so that they write at the same
        // time.
        p->start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=TomaClavesHijo.*") });
        hijos << p;
    }
    QList<int> claves;
    for (QProcess* p : hijos) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // Only the lines with the prefix count; mid(6) drops its six characters and leaves the
        // number.
        for (const QByteArray& l : p->readAllStandardOutput().split('\n'))
            if (l.startsWith("CLAVE "))
                claves << l.mid(6).toInt();
        delete p;
    }
    // Two children with 60 keys each give 120 lines. Checking the count first tells a lost line
    // from a repeated key, which would only make the set smaller.
    ASSERT_EQ(claves.size(), 120);
    EXPECT_EQ(QSet<int>(claves.begin(), claves.end()).size(), 120);
}
