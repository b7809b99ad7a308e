/*
 * Checks the lookups of the company file, the rights of users, the stock updates and the way
 * errors reach the user. Most calls here do not throw: a failure becomes a message box, which the
 * test environment records, so the tests count boxes as well as results. The fixture stores one
 * complete customer and one with empty columns, opens the company and turns error trapping on. The
 * tests about a lost server send its events by hand, and the boxes they expect depend on the order
 * of events and errors. The last tests work through exact stock sums.
 */
#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/stock.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/db/server.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/servidorpg.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace vq;

namespace {

class Consultas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Customer 7 has a name and a risk; customer 8 exists with both columns null, which is not
        // the same case as a customer who is not on file. Both go in before the company is opened.
        carpeta.añade_filas(QStringLiteral("Clientes"),
            { { { QStringLiteral("Codigo"), 7 }, { QStringLiteral("Razon Social"), QStringLiteral("Bar Central") },
                  { QStringLiteral("Riesgo"), 1500.25 } },
                { { QStringLiteral("Codigo"), 8 }, { QStringLiteral("Razon Social"), QVariant() },
                    { QStringLiteral("Riesgo"), QVariant() } } });
        carpeta.abre();
        bd = estado().BaseDatosEmpresa;
        estado().CapturaErrores = true;
    }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the users file is closed while its
        // folder still exists.
        cierra_base_usuarios();
    }

    // The texts of the boxes shown since the last clear(), in order.
    QStringList mensajes() { return env.windows().messages(); }
    // Reads the row without looking for the end first, so the article must exist.
    double stock(const char* ref)
    {
        auto rs = bd->openRecordset(QStringLiteral("SELECT Stock FROM Articulos WHERE Referencia = ?"),
            db::RecordsetType::Snapshot, db::Params { QString::fromUtf8(ref) });
        return rs->value(0).toDouble();
    }

    void articulo(const char* ref, const char* ref_proveedor, bool compuesto, double stock)
    {
        bd->execute(QStringLiteral("INSERT INTO Articulos (Referencia, [Referencia Proveedor], Compuesto, Stock) "
                                   "VALUES (?, ?, ?, ?)"),
            { QString::fromUtf8(ref), QString::fromUtf8(ref_proveedor), compuesto, stock });
    }
    // cantidad is how much of ref goes into one unit of articulo.
    void componente(const char* articulo, int linea, const char* ref, double cantidad)
    {
        bd->execute(QStringLiteral("INSERT INTO [Articulos Compuestos] (Articulo, Linea, Referencia, Cantidad) "
                                   "VALUES (?, ?, ?, ?)"),
            { QString::fromUtf8(articulo), linea, QString::fromUtf8(ref), cantidad });
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    std::shared_ptr<db::Database> bd;
};

const QString kCli = QStringLiteral("Clientes");
const QString kRazon = QStringLiteral("Razon Social");

} // namespace

TEST_F(Consultas, DimeCampoTablaSegunLasMarcas)
{
    // codigo puts the key before the value, and aviso gives the "does not exist" text when there
    // is no row. The same key may come as a number or as text. A missing key 9 with codigo alone
    // gives just "9", while customer 8, who exists without a name, gives "8 - " with the
    // separator.
    struct {
        QVariant clave;
        bool codigo, aviso;
        QString esperado;
    } cases[] = {
        { 7, false, false, QStringLiteral("Bar Central") },
        { 7, true, false, QStringLiteral("7 - Bar Central") },
        { QStringLiteral("7"), true, true, QStringLiteral("7 - Bar Central") },
        { 9, false, false, QString() },
        { 9, false, true, kNoExiste },
        { 9, true, false, QStringLiteral("9") },
        { 9, true, true, QStringLiteral("9 - ") + kNoExiste },
        { 8, true, false, QStringLiteral("8 - ") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(dime_campo_tabla(kCli, c.clave, kRazon, c.codigo, c.aviso), c.esperado)
            << c.clave.toString().toStdString();
    // Fixes the exact text: the constant begins with a space of its own, hence the two spaces
    // after the dash.
    EXPECT_EQ(QStringLiteral("9 - ") + kNoExiste, QStringLiteral("9 -  ¡¡ NO EXISTE !! "));
    // Numbers come out with a decimal comma and without a thousands separator.
    EXPECT_EQ(dime_campo_tabla(kCli, 7, QStringLiteral("Riesgo"), false, false), QStringLiteral("1500,25"));
    EXPECT_TRUE(mensajes().isEmpty());

    // Unformatted: the plain number; an empty column is an error.
    EXPECT_EQ(dime_campo_tabla_formateado(kCli, 7, QStringLiteral("Riesgo"), false, false), QStringLiteral("1500,25"));
    // The same null name that dime_campo_tabla accepts quietly shows an error box here, and the
    // answer is empty.
    EXPECT_EQ(dime_campo_tabla_formateado(kCli, 8, kRazon, false, false), QString());
    EXPECT_EQ(mensajes().size(), 1);
}

TEST_F(Consultas, NombresDesconocidosDanElErrorYNada)
{
    // Each of the four calls shows one box and goes on: lookups answer an empty text, the
    // existence check answers false, and the update changes nothing. Names with SQL inside end the
    // same way as names that are merely unknown.
    EXPECT_EQ(dime_campo_tabla(QStringLiteral("Clientes] WHERE 1=1; --"), 7, kRazon, false, false), QString());
    EXPECT_EQ(dime_campo_tabla(kCli, 7, QStringLiteral("Razon Social] FROM Articulos --"), false, false), QString());
    EXPECT_FALSE(existe_registro(QStringLiteral("Nada"), 7));
    actualiza_campo_tabla(kCli, 7, QStringLiteral("Nada"), 1);
    EXPECT_EQ(mensajes().size(), 4);
    for (const QString& m : mensajes())
        EXPECT_TRUE(m.startsWith(QStringLiteral("Se ha producido el error nº "))) << m.toStdString();
    // Only the pointer in estado() is cleared. With no company open the check answers false and
    // adds a fifth box.
    estado().BaseDatosEmpresa.reset();
    EXPECT_FALSE(existe_registro(kCli, 7));
    EXPECT_EQ(mensajes().size(), 5);
}

TEST_F(Consultas, ExisteYActualiza)
{
    EXPECT_TRUE(existe_registro(kCli, 7));
    EXPECT_FALSE(existe_registro(kCli, 9));
    // The second index of the table is the name, and the search on it ignores upper and lower
    // case.
    EXPECT_TRUE(existe_registro_segundo_indice(kCli, QStringLiteral("bar central")));
    EXPECT_FALSE(existe_registro_segundo_indice(kCli, QStringLiteral("Otro")));

    actualiza_campo_tabla(kCli, 7, kRazon, QStringLiteral("Bar Nuevo"));
    // Updating a key that is not on file neither adds a row nor shows a box.
    actualiza_campo_tabla(kCli, 99, kRazon, QStringLiteral("Nadie"));
    EXPECT_EQ(dime_campo_tabla(kCli, 7, kRazon, false, false), QStringLiteral("Bar Nuevo"));
    EXPECT_FALSE(existe_registro(kCli, 99));
    EXPECT_TRUE(mensajes().isEmpty());
    QStringList campos;
    for (const db::FieldDef& f : bd->tableDef(kCli).fields)
        campos << f.name;
    // The names must come in the order of the table's definition, as lists built from them depend
    // on position.
    EXPECT_EQ(nombres_campos_tabla(kCli), campos);
    EXPECT_EQ(campos.mid(0, 2), QStringList({ QStringLiteral("Codigo"), kRazon }));
}

TEST_F(Consultas, ReferenciaDeArticulo)
{
    articulo("CAFE", "P-1", false, 0);
    articulo("TE", "CAFE", false, 0);
    EXPECT_EQ(busca_referencia_articulo(QStringLiteral("CAFE")), QStringLiteral("CAFE")); // the reference wins
    // No article has this as its own reference, so the supplier's reference is tried and leads to
    // CAFE. A text found in neither column comes back as it was given.
    EXPECT_EQ(busca_referencia_articulo(QStringLiteral("P-1")), QStringLiteral("CAFE"));
    EXPECT_EQ(busca_referencia_articulo(QStringLiteral("NADA")), QStringLiteral("NADA"));
}

TEST_F(Consultas, DerechosDeUsuarioLeidosCadaVez)
{
    // C53 is the only right given, so C161 is a real right she lacks. That refusal and the one for
    // the unknown user PEPE are plain answers without a box.
    carpeta.añade_usuario(QStringLiteral("ANA"), QStringLiteral("Ana"), {}, { QStringLiteral("C53") });
    EXPECT_TRUE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("C53")));
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("C161")));
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("PEPE"), QStringLiteral("C53")));
    EXPECT_TRUE(existe_usuario(QStringLiteral("Usuarios"), QStringLiteral("ANA")));
    EXPECT_TRUE(mensajes().isEmpty());

    // Another terminal takes the right away, and gives it back: each next
    // check sees it.
    auto otro = db::Database::open(env.path(QStringLiteral("USUARIOS.MDB")));
    otro->execute(QStringLiteral("UPDATE Usuarios SET C53 = False WHERE Usuario = 'ANA'"));
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("C53")));
    // Asked twice running, so that a repeated check is seen to give the same refusal as the first.
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("C53")));
    otro->execute(QStringLiteral("UPDATE Usuarios SET C53 = True WHERE Usuario = 'ANA'"));
    EXPECT_TRUE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("C53")));
    otro->execute(QStringLiteral("UPDATE Usuarios SET C53 = False WHERE Usuario = 'ANA'"));
    otro.reset();
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("C53")));

    // Codes that are no right column are refused with the error box.
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("C99")));
    // A real column of the table, but not a right, so it is refused just like a name that does not
    // exist.
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("Usuario")));
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("C53] FROM Usuarios --")));
    EXPECT_EQ(mensajes().size(), 3);

    // Empties the record of boxes, so that the single box expected below can only come from the
    // call under test.
    env.windows().clear();
    // comprueba_acceso_o_avisa takes no user and goes by this one, whose name also appears in the
    // text of the box.
    estado().UsuarioActual = QStringLiteral("ANA");
    EXPECT_FALSE(comprueba_acceso_o_avisa(QStringLiteral("C161")));
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown()[0].text, QStringLiteral("El usuario actual ANA no tiene acceso a esta opción."));
    EXPECT_EQ(env.windows().shown()[0].icon, MsgIcon::Critical);
}

TEST_F(Consultas, SinFicheroDeUsuariosSeNiegaConElError)
{
    // Removed before any right is checked in this test, so the first check already finds no file.
    // It answers false, and its one box is the error.
    QFile::remove(env.path(QStringLiteral("USUARIOS.MDB")));
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("C53")));
    EXPECT_EQ(mensajes().size(), 1);
    // A right that cannot be read is no refusal of the user's: the error
    // box alone says what failed.
    env.windows().clear();
    estado().UsuarioActual = QStringLiteral("ANA");
    EXPECT_FALSE(comprueba_acceso_o_avisa(QStringLiteral("C53")));
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_FALSE(mensajes()[0].contains(QStringLiteral("no tiene acceso"))) << mensajes()[0].toStdString();
}

// A server that goes while the user types: one box when it is lost, reads
// fail quietly (a right that cannot be read too), a save that fails is still
// told, one box when it is back. The library's own words go to LOG.
TEST_F(Consultas, UnaConexionPerdidaSeAvisaUnaVezYSuVueltaOtra)
{
    // LOG is written in the working folder.
    const QString antes = QDir::currentPath();
    QDir::setCurrent(env.folder());
    // Runs also when an ASSERT leaves the test early, so later tests find the working folder as it
    // was.
    const auto vuelve = qScopeGuard([&antes] { QDir::setCurrent(antes); });
    vigila_conexion_servidor();
    // Both errors carry the same number and differ in their text: one is a read, the other says
    // that saving failed. The third argument holds the library's own words, which must not appear
    // in a box.
    const VqError lectura(db::dberr::NetworkError, QStringLiteral("Se perdió la conexión con el servidor"),
        QStringLiteral("server closed the connection unexpectedly"));
    const VqError guardado(db::dberr::NetworkError,
        QStringLiteral("No se pudo guardar: se perdió la conexión con el servidor"), QStringLiteral("no connection"));
    db::notifyServerEvent(db::ServerEvent::Lost);
    // However many reads fail while the server is away, the list must hold the one box about the
    // loss.
    for (int i = 0; i < 248; ++i)
        muestra_error(lectura);
    EXPECT_EQ(mensajes(), QStringList { texto_conexion_perdida() });
    muestra_error(guardado);
    ASSERT_EQ(mensajes().size(), 2);
    // The box gives the error's number on the first line, and then its text with a full stop
    // added.
    EXPECT_EQ(mensajes()[1],
        QStringLiteral(
            "Se ha producido el error nº 3043.\nNo se pudo guardar: se perdió la conexión con el servidor."));
    for (const QString& m : mensajes())
        EXPECT_FALSE(m.contains(QStringLiteral("server")) || m.contains(QStringLiteral("connection")));
    QFile log(QDir::current().filePath(QStringLiteral("LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("server closed the connection unexpectedly"));

    env.windows().clear();
    db::notifyServerEvent(db::ServerEvent::Back);
    // The return is not told at the moment of the event but when the event loop runs, so the loop
    // has to turn once before the boxes are looked at.
    QCoreApplication::processEvents();
    EXPECT_EQ(mensajes(), QStringList { texto_conexion_recuperada() });
    // Lost again: told again.
    muestra_error(lectura);
    // The two boxes are the return and the new loss. A failed read is enough to tell the loss
    // again, without an event before it.
    EXPECT_EQ(mensajes().size(), 2);
}

// A connection made again whose request then fails: the return was never
// real, so neither "Se recuperó" nor a second loss is told; the save that
// fails is, and the return is told once a request goes through.
TEST_F(Consultas, LaVueltaSoloSeAvisaSiSuPeticionLlega)
{
    vigila_conexion_servidor();
    const VqError lectura(db::dberr::NetworkError, QStringLiteral("Se perdió la conexión con el servidor"),
        QStringLiteral("server closed the connection unexpectedly"));
    db::notifyServerEvent(db::ServerEvent::Lost);
    muestra_error(lectura);
    ASSERT_EQ(mensajes(), QStringList { texto_conexion_perdida() });
    env.windows().clear();
    // Connected again, and the request on it lost.
    db::notifyServerEvent(db::ServerEvent::Back);
    // Comes before the event loop has run, so the return just announced must not be shown any
    // more.
    db::notifyServerEvent(db::ServerEvent::Lost);
    muestra_error(lectura);
    // Gives a waiting box its chance to appear; without this the empty list below would prove
    // nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(mensajes(), QStringList());
    // Takes the same read error and words it as a failed save, which is told even though the loss
    // is already known.
    muestra_error_guardado(lectura);
    EXPECT_EQ(mensajes(),
        QStringList { QStringLiteral(
            "Se ha producido el error nº 3043.\nNo se pudo guardar: se perdió la conexión con el servidor.") });
    env.windows().clear();
    // This time no loss follows before the loop runs, so the return is shown.
    db::notifyServerEvent(db::ServerEvent::Back);
    QCoreApplication::processEvents();
    EXPECT_EQ(mensajes(), QStringList { texto_conexion_recuperada() });
}

// With the company on a server that comes back while nobody works, its
// return is told as soon as it answers, not at the next thing done; the
// connection then made again tells nothing more.
TEST_F(Consultas, LaVueltaDelServidorSeAvisaEnCuantoResponde)
{
    // The test needs a real server to answer, and is skipped where none is set up.
    const auto s = test::servidorPg();
    if (!s)
        GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
    const QString antes = QDir::currentPath();
    QDir::setCurrent(env.folder());
    const db::ServerSettings servidorAntes = db::server();
    db::setServer(*s);
    // Puts back both the server settings and the working folder, however the test ends; otherwise
    // later tests would work against this server.
    const auto vuelve = qScopeGuard([&] {
        db::setServer(servidorAntes);
        QDir::setCurrent(antes);
    });
    vigila_conexion_servidor();
    db::notifyServerEvent(db::ServerEvent::Lost);
    muestra_error(VqError(db::dberr::NetworkError, QStringLiteral("Se perdió la conexión con el servidor"),
        QStringLiteral("server closed the connection unexpectedly")));
    EXPECT_EQ(mensajes(), QStringList { texto_conexion_perdida() });
    QElapsedTimer reloj;
    reloj.start();
    // No event is sent by hand here: the second box has to come from the program noticing that the
    // server answers. The loop ends as soon as it appears, or after 20 seconds.
    while (mensajes().size() < 2 && reloj.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(mensajes(), (QStringList { texto_conexion_perdida(), texto_conexion_recuperada() }));
    // The return has been told already, so one more event must not add a third box.
    db::notifyServerEvent(db::ServerEvent::Back);
    QCoreApplication::processEvents();
    EXPECT_EQ(mensajes().size(), 2);
}

TEST_F(Consultas, StockDeCompuestosYTallas)
{
    // MENU is marked compound and has three components, one of which, FALTA, is no article on
    // file. SOLO has a component but no mark, so it must not count as compound.
    articulo("MENU", "", true, 4);
    articulo("A", "", false, 100);
    articulo("B", "", false, 100);
    articulo("SOLO", "", false, 10);
    componente("MENU", 1, "A", 2);
    componente("MENU", 2, "B", 0.5);
    componente("MENU", 3, "FALTA", 1);
    componente("SOLO", 1, "A", 1);

    actualiza_stock_compuesto(QStringLiteral("MENU"), 5, QStringLiteral("menos"));
    // Taking 5 menus uses 5 times 2 of A, which leaves 90, and 5 times 0.5 of B, which leaves
    // 97.5. The missing component is passed over, and the menu's own stock stays at 4.
    EXPECT_DOUBLE_EQ(stock("A"), 90);
    EXPECT_DOUBLE_EQ(stock("B"), 97.5);
    EXPECT_DOUBLE_EQ(stock("MENU"), 4);
    actualiza_stock_compuesto(QStringLiteral("MENU"), 5, QStringLiteral("mas"));
    // The direction is compared in lower case only. Were "MENOS" accepted, A would end at 90 and
    // not at the 100 expected below.
    actualiza_stock_compuesto(QStringLiteral("MENU"), 5, QStringLiteral("MENOS"));
    actualiza_stock_compuesto(QStringLiteral("SOLO"), 5, QStringLiteral("menos")); // not compound
    actualiza_stock_compuesto(QStringLiteral("NADA"), 5, QStringLiteral("menos"));
    EXPECT_DOUBLE_EQ(stock("A"), 100);
    EXPECT_DOUBLE_EQ(stock("B"), 100);
    actualiza_stock_articulo(QStringLiteral("SOLO"), 2.5, QStringLiteral("menos"));
    EXPECT_DOUBLE_EQ(stock("SOLO"), 7.5);

    const struct {
        int linea;
        const char* talla;
        double cantidad;
    } tallas[] = { { 2, "L", 8 }, { 1, "M", 5 }, { 3, "M", 6 } };
    for (const auto& t : tallas)
        bd->execute(QStringLiteral("INSERT INTO [Articulos por Tallas] (Articulo, Linea, Talla, Cantidad, Color) "
                                   "VALUES ('CAMISA', ?, ?, ?, 'Rojo')"),
            { t.linea, QString::fromUtf8(t.talla), t.cantidad });
    actualiza_stock_talla_color(
        QStringLiteral("CAMISA"), 2, QStringLiteral("M"), QStringLiteral("Rojo"), QStringLiteral("menos"));
    actualiza_stock_talla_color(
        QStringLiteral("CAMISA"), 2, QStringLiteral("XL"), QStringLiteral("Rojo"), QStringLiteral("mas"));
    actualiza_stock_talla_color(
        QStringLiteral("CAMISA"), 2, QStringLiteral("L"), QStringLiteral("Rojo"), QStringLiteral("Mas"));
    auto rs = bd->openRecordset(QStringLiteral("SELECT Linea, Cantidad FROM [Articulos por Tallas] ORDER BY Linea"));
    QList<double> cantidades;
    for (; !rs->eof(); rs->moveNext())
        cantidades << rs->value(1).toDouble();
    EXPECT_EQ(cantidades, QList<double>({ 3, 8, 6 })); // only the first row of M/Rojo; no XL row added
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(Consultas, StockEnDecimasYGrandesCantidadesSinPerdidas)
{
    // A component quantity of 0,1 typed in the article form (written through
    // a recordset) and a size that sells by tenths.
    articulo("MENU", "", true, 0);
    articulo("CAFE", "", false, 0);
    auto comp = bd->openRecordset(QStringLiteral("Articulos Compuestos"), db::RecordsetType::Table);
    comp->addNew();
    comp->setValue(QStringLiteral("Articulo"), QStringLiteral("MENU"));
    comp->setValue(QStringLiteral("Linea"), 1);
    comp->setValue(QStringLiteral("Referencia"), QStringLiteral("CAFE"));
    comp->setValue(QStringLiteral("Cantidad"), 0.1);
    comp->update();
    comp->close();
    for (int linea : { 1, 2 })
        bd->execute(QStringLiteral("INSERT INTO [Articulos por Tallas] (Articulo, Linea, Talla, Cantidad, Color) "
                                   "VALUES ('TELA', ?, ?, 0, 'Azul')"),
            { linea, linea == 1 ? QStringLiteral("M") : QStringLiteral("L") });

    // Ten steps of 0.1 must add up to 1, for the component and for the size. The comparison below
    // forgives the tiny rounding of a double, but not the larger drift of sums kept in single
    // precision.
    for (int i = 0; i < 10; ++i) {
        actualiza_stock_compuesto(QStringLiteral("MENU"), 1, QStringLiteral("mas"));
        actualiza_stock_talla_color(
            QStringLiteral("TELA"), 0.1, QStringLiteral("M"), QStringLiteral("Azul"), QStringLiteral("mas"));
    }
    // This is 2 to the power of 24 plus one, the first whole number that single precision cannot
    // hold, so it shows a loss at any step on the way to the file.
    actualiza_stock_talla_color(
        QStringLiteral("TELA"), 16777217, QStringLiteral("L"), QStringLiteral("Azul"), QStringLiteral("mas"));

    EXPECT_DOUBLE_EQ(stock("CAFE"), 1);
    auto rs = bd->openRecordset(QStringLiteral("SELECT Cantidad FROM [Articulos por Tallas] ORDER BY Linea"));
    EXPECT_DOUBLE_EQ(rs->value(0).toDouble(), 1);
    rs->moveNext();
    EXPECT_EQ(rs->value(0).toDouble(), 16777217); // a single would hold 16777216
    EXPECT_TRUE(mensajes().isEmpty());
}
