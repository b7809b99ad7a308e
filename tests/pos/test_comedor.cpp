// The dining-room map: rooms and tables read, what each table shows, picking,
// moving, arranging and storing the layout, and the window in both modes.
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/db/server.h"
#include "platform/db/cursor.h"
#include "platform/oledate.h"
#include "platform/ui/screenarea.h"
#include "pos/comedor/comedor.h"
#include "pos/comedor/frmcomedor.h"
#include "pos/registro.h"
#include "core/errores.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/enlacecortable.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QLabel>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::pos;

namespace {

constexpr int kSalonTerraza = 1;
constexpr int kSalonGrande = 40000; // a room code beyond 16 bits

// Seeds a company database with two rooms, five tables and four tickets that the tests below count
// on exactly: four tables in the first room, one in the second, and states free, occupied, receipt
// printed, free for tables 1 to 4. Adding a row here changes the expected sizes and positions in
// nearly every test.
class MapaComedor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The company folder has to be opened first, because the next line takes its database out
        // of the shared state.
        carpeta.abre();
        base = estado().BaseDatosEmpresa;
        // The company name becomes the start of the settings key under which the diners switch is
        // stored, so the tests look for "El PuertoMostrarComensales".
        estado().NombreEmpresa = QStringLiteral("El Puerto");
        // Rooms and tables are emptied so that counts and list positions depend only on the rows
        // inserted below.
        base->execute(QStringLiteral("DELETE FROM [Salones]"));
        base->execute(QStringLiteral("DELETE FROM [Mesas]"));
        salon(kSalonTerraza, QStringLiteral("TERRAZA"), 0x0000FF, 0x00FFFF);
        salon(kSalonGrande, QStringLiteral("SALON"), 0, 0);
        // A picture of its own for table 1, free; its occupied picture is missing.
        QImage propia(64, 64, QImage::Format_RGB32);
        // A plain blue picture lets the window tests recognise it by reading a single pixel of the
        // floor.
        propia.fill(Qt::blue);
        ASSERT_TRUE(propia.save(env.path(QStringLiteral("mesa1.png"))));
        mesa(1, QStringLiteral("M1"), kSalonTerraza, 0, 0, 4, QStringLiteral("VENTANA"), QStringLiteral("mesa1.png"),
            QStringLiteral("falta.png"));
        mesa(2, QStringLiteral("M2"), kSalonTerraza, 1, 0, 2);
        mesa(3, QStringLiteral("M3"), kSalonTerraza, 2, 0, 6);
        mesa(4, QStringLiteral("M4"), kSalonTerraza, 2, 0, 8); // on the cell of M3
        mesa(5, QStringLiteral("M5"), kSalonGrande, 0, 0, 2);
        // Table 2: two parked tickets, the newest without its receipt printed.
        ticket(101, 2, QDate(2026, 3, 1), 3, QStringLiteral("Comprobante"), true);
        // Both tickets of table 2 are parked but differ in date, diners and receipt, so the result
        // shows which of them was used: 5 diners and no receipt from this one, 3 and a printed
        // receipt from the older.
        ticket(102, 2, QDate(2026, 3, 2), 5, QString(), true);
        // Table 3: its receipt printed. Table 1: a charged ticket only.
        ticket(103, 3, QDate(2026, 3, 2), 6, QStringLiteral("Comprobante"), true);
        // This has the latest date and 9 diners but is not parked, so table 1 must still show as
        // free.
        ticket(104, 1, QDate(2026, 3, 3), 9, QString(), false);
    }
    // The connection lives in state shared by the whole program, so it is released here and not
    // left for the next test.
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }

    void salon(int codigo, const QString& nombre, int texto, int fondo)
    {
        base->execute(QStringLiteral("INSERT INTO [Salones] ([Codigo], [Nombre], [Color Texto], [Color Fondo]) "
                                     "VALUES (?, ?, ?, ?)"),
            { codigo, nombre, texto, fondo });
    }
    void mesa(int codigo, const QString& nombre, int salon, int h, int v, int personas, const QString& alias = {},
        const QString& imagen = {}, const QString& ocupada = {})
    {
        base->execute(QStringLiteral("INSERT INTO [Mesas] ([Codigo], [Nombre], [Salon], [Horizontal], [Vertical], "
                                     "[Personas], [alias], [Archivo Imagen], [Archivo Imagen Ocupado]) VALUES (?, ?, "
                                     "?, ?, ?, ?, ?, ?, ?)"),
            { codigo, nombre, salon, h, v, personas, alias, imagen, ocupada });
    }
    // The table's state follows from two of these values: aparcado makes the ticket count at all,
    // and a documento of "Comprobante" makes the table show its receipt as printed. The date is
    // stored at midnight.
    void ticket(int numero, int mesa, const QDate& fecha, int personas, const QString& documento, bool aparcado)
    {
        base->execute(QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] ([Numero], [Mesa], [Fecha], "
                                     "[Personas], [Documento], [Aplazado]) VALUES (?, ?, ?, ?, ?, ?)"),
            { numero, mesa, QDateTime(fecha, QTime(0, 0)), personas, documento, aparcado });
    }
    // Reads the position from the database and not from a Comedor, which is how the tests tell a
    // stored move from one still held in memory. The table must exist, as the row is read straight
    // away.
    QPoint posicion_guardada(int codigo)
    {
        auto c = base->openCursor(
            QStringLiteral("SELECT [Horizontal], [Vertical] FROM [Mesas] WHERE [Codigo] = ?"), { codigo });
        return QPoint(int(c->number(0)), int(c->number(1)));
    }
    // Gives a map ready to use with the first room chosen. It starts locked, so a test that moves
    // tables has to clear bloqueado itself, and again after each change of room.
    Comedor cargado(bool verTicket = false)
    {
        Comedor c;
        c.VerTicket = verTicket;
        c.carga_salones();
        c.carga_mesas();
        c.elige_salon(0);
        return c;
    }
    // Turns a table code into its position in mesas(), which covers all rooms. It gives -1 for an
    // unknown code, so callers that index with the result must ask for a table that was loaded.
    static int indice(const Comedor& c, const QString& codigo)
    {
        for (int i = 0; i < c.NumMesas(); ++i)
            if (c.mesas()[i].Codigo == codigo)
                return i;
        return -1;
    }
    // The pixel in the middle of a cell.
    static int px(int celda) { return celda * kLadoCelda + kLadoCelda / 2; }

    // Declared before carpeta, which is built from it. Members are destroyed in reverse order, so
    // the environment also outlives the folder.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    std::shared_ptr<db::Database> base;
};

TEST_F(MapaComedor, CargaSalonesYMesasConCodigosGrandesYCamposVacios)
{
    // A room without a name and a table with empty position, room and seats.
    base->execute(QStringLiteral("INSERT INTO [Salones] ([Codigo]) VALUES (7)"));
    // Only the code is given, so the other columns stay without a value and the load has to turn
    // them into 0 and empty text.
    base->execute(QStringLiteral("INSERT INTO [Mesas] ([Codigo]) VALUES (9)"));
    Comedor c = cargado();
    ASSERT_EQ(c.NumSalones(), 3);
    EXPECT_EQ(c.salones()[0].rotulo(), QStringLiteral("1 - TERRAZA"));
    // Room 40000 comes before room 7, so the list keeps the order in which the rows were added and
    // is not sorted by code.
    EXPECT_EQ(c.salones()[1].Codigo, kSalonGrande);
    EXPECT_EQ(c.salones()[2].rotulo(), QStringLiteral("7 - "));
    ASSERT_EQ(c.NumMesas(), 6);
    // The alias replaces the name in the visible text, while TextoMesa keeps code and name. Table
    // 2 has no alias and falls back to its name.
    EXPECT_EQ(c.mesas()[0].NombreVisible, QStringLiteral("VENTANA"));
    EXPECT_EQ(c.mesas()[0].TextoMesa, QStringLiteral("1 - M1"));
    EXPECT_EQ(c.mesas()[1].NombreVisible, QStringLiteral("M2"));
    // Held in a signed 16-bit integer, 40000 would turn into -25536 and the table would lose its
    // room.
    EXPECT_EQ(c.mesas()[4].Salon, kSalonGrande);
    EXPECT_EQ(c.mesas()[5].Codigo, QStringLiteral("9"));
    EXPECT_EQ(c.mesas()[5].Horizontal, 0);
    EXPECT_EQ(c.mesas()[5].NombreVisible, QString());
}

TEST_F(MapaComedor, CadaMesaMuestraSuEstadoSuImagenYSusComensales)
{
    Comedor c = cargado();
    // What one table should show, with its text given for the diners switch off and on.
    struct Caso {
        QString codigo;
        EstadoMesa estado;
        bool imagen_propia;
        QString sin_comensales;
        QString con_comensales;
    };
    const Caso casos[] = {
        // Free with its own picture: the seats.
        { "1", EstadoMesa::Libre, true, "VENTANA", "VENTANA(4)" },
        // The newest parked ticket decides: diners 5, no receipt picture.
        { "2", EstadoMesa::Ocupada, false, "M2", "M2(5)" },
        { "3", EstadoMesa::Comprobante, false, "M3", "M3(6)" },
        { "4", EstadoMesa::Libre, false, "M4", "M4(8)" },
    };
    // The same map is drawn with the switch off and then on, so the text must follow the switch at
    // each drawing without loading the tables again.
    for (bool comensales : { false, true }) {
        c.MostrarComensales = comensales;
        const QVector<MesaDibujada> dibujo = c.MostrarMesas();
        ASSERT_EQ(dibujo.size(), 4) << "only the tables of the room shown";
        for (const Caso& caso : casos) {
            SCOPED_TRACE(caso.codigo.toStdString());
            // A drawn table holds only its position in mesas(), so the code is looked up through
            // that index.
            const auto d = std::find_if(dibujo.begin(), dibujo.end(),
                [&](const MesaDibujada& m) { return c.mesas()[m.indice].Codigo == caso.codigo; });
            ASSERT_NE(d, dibujo.end());
            EXPECT_EQ(d->estado, caso.estado);
            // An empty image name stands for the built-in picture, so only a table whose own file
            // was found carries a name here.
            EXPECT_EQ(!d->imagen.isEmpty(), caso.imagen_propia);
            EXPECT_EQ(d->texto, comensales ? caso.con_comensales : caso.sin_comensales);
        }
    }
    // The occupied picture of table 1 is missing: the built-in one.
    ticket(105, 1, QDate(2026, 3, 4), 2, QString(), true);
    // The map was loaded before this ticket existed. Each call to MostrarMesas reads the tickets
    // again, so table 1 turns occupied without a new load.
    const QVector<MesaDibujada> ocupada = c.MostrarMesas();
    EXPECT_EQ(ocupada[0].estado, EstadoMesa::Ocupada);
    EXPECT_EQ(ocupada[0].imagen, QString());
}

// A read that fails keeps each table as the last read showed it (free when
// none did), says it failed until a read goes through, and never ends the
// program.
TEST_F(MapaComedor, UnaLecturaQueFallaConservaElUltimoEstadoConocido)
{
    const auto estados = [](const QVector<MesaDibujada>& dibujo) {
        QList<EstadoMesa> r;
        for (const MesaDibujada& d : dibujo)
            r << d.estado;
        return r;
    };
    // The states that the fixture's tickets give to tables 1 to 4, in list order.
    const QList<EstadoMesa> leidos
        = { EstadoMesa::Libre, EstadoMesa::Ocupada, EstadoMesa::Comprobante, EstadoMesa::Libre };
    {
        // A separate map whose very first reading fails, so it has no earlier state to fall back
        // on. Renaming the ticket table is what makes the query fail.
        Comedor nunca = cargado();
        base->renameTable(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Apartada"));
        EXPECT_EQ(estados(nunca.MostrarMesas()), QList<EstadoMesa>(4, EstadoMesa::Libre));
        EXPECT_TRUE(nunca.fallo_lectura());
        base->renameTable(QStringLiteral("Apartada"), QStringLiteral("Cabecera Tickets de Venta"));
    }
    Comedor c = cargado();
    // This successful reading is the state that the failed one below has to repeat.
    ASSERT_EQ(estados(c.MostrarMesas()), leidos);
    EXPECT_FALSE(c.fallo_lectura());
    base->renameTable(QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Apartada"));
    EXPECT_EQ(estados(c.MostrarMesas()), leidos);
    EXPECT_TRUE(c.fallo_lectura());
    base->renameTable(QStringLiteral("Apartada"), QStringLiteral("Cabecera Tickets de Venta"));
    // No ticket is parked any more, so the true state now differs from the remembered one. Getting
    // four free tables proves that the map really read again.
    base->execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Aplazado] = 0"));
    EXPECT_EQ(estados(c.MostrarMesas()), QList<EstadoMesa>(4, EstadoMesa::Libre));
    EXPECT_FALSE(c.fallo_lectura());
}

TEST_F(MapaComedor, PulsarYSoltarEligeMueveONada)
{
    // One press and release, with the mode, the lock and what must come of it. Resultado is filled
    // only when a table is chosen.
    struct Caso {
        const char* que;
        bool verTicket;
        bool desbloqueado;
        QPoint pulsa; // cells; the press and release land in their middle
        QPoint suelta;
        Comedor::Suelta esperado;
        QString resultado;
    };
    // Negative cells need care: the middle of cell -1 lies half a cell below zero, and a division
    // that truncates would give cell 0, the pressed table's own, and choose it. Large cells are
    // the opposite case: (400, 300) is accepted and kept as it is, not pulled back to the visible
    // floor. Two tables on one cell choose nothing, even in the picker.
    const Caso casos[] = {
        { "own cell, picker", true, false, { 0, 0 }, { 0, 0 }, Comedor::Suelta::Elegida, "1" },
        { "own cell, layout", false, true, { 0, 0 }, { 0, 0 }, Comedor::Suelta::Nada, "" },
        { "occupied cell", true, true, { 0, 0 }, { 1, 0 }, Comedor::Suelta::Nada, "" },
        { "negative cell", true, true, { 0, 0 }, { -1, 0 }, Comedor::Suelta::Nada, "" },
        { "negative row", false, true, { 0, 0 }, { 3, -2 }, Comedor::Suelta::Nada, "" },
        { "free cell, locked", false, false, { 0, 0 }, { 5, 5 }, Comedor::Suelta::Nada, "" },
        { "free cell, unlocked", true, true, { 0, 0 }, { 5, 5 }, Comedor::Suelta::Movida, "" },
        { "far beyond the floor", false, true, { 1, 0 }, { 400, 300 }, Comedor::Suelta::Movida, "" },
        { "two tables on one cell", true, true, { 2, 0 }, { 2, 0 }, Comedor::Suelta::Nada, "" },
        { "nothing pressed", true, true, { 6, 6 }, { 7, 7 }, Comedor::Suelta::Nada, "" },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        Comedor c = cargado(caso.verTicket);
        c.bloqueado = !caso.desbloqueado;
        const auto marcador = c.pulsa(px(caso.pulsa.x()), px(caso.pulsa.y()));
        // Has to be kept before the release, which sets the pressed table back to -1. It is needed
        // below to find the table that moved.
        const int pulsada = c.MesaPulsada();
        EXPECT_EQ(marcador.has_value(), pulsada >= 0);
        EXPECT_EQ(c.suelta(px(caso.suelta.x()), px(caso.suelta.y())), caso.esperado);
        EXPECT_EQ(c.MesaPulsada(), -1);
        EXPECT_EQ(c.Resultado, caso.resultado);
        EXPECT_EQ(c.Eleccion, !caso.resultado.isEmpty());
        EXPECT_EQ(c.hay_cambios(), caso.esperado == Comedor::Suelta::Movida);
        if (caso.esperado == Comedor::Suelta::Movida)
            EXPECT_EQ(QPoint(c.mesas()[pulsada].Horizontal, c.mesas()[pulsada].Vertical), caso.suelta);
    }
    // The two tables on one cell: the earlier one in the list is pressed.
    Comedor c = cargado();
    // Tables 3 and 4 both stand on cell (2, 0).
    c.pulsa(px(2), px(0));
    EXPECT_EQ(c.MesaPulsada(), indice(c, QStringLiteral("3")));
}

TEST_F(MapaComedor, ElMarcadorSigueAlPunteroSoloSinBloqueo)
{
    Comedor c = cargado();
    ASSERT_TRUE(c.pulsa(px(1), px(0)));
    // While locked, the marker stays on the cell of the pressed table, (1, 0), wherever the
    // pointer goes. The result is in cells, not pixels.
    EXPECT_EQ(c.arrastra(px(6), px(3)), QPoint(1, 0));
    c.bloqueado = false;
    EXPECT_EQ(c.arrastra(px(6), px(3)), QPoint(6, 3));
    // Choosing a room locks the layout again.
    c.elige_salon(1);
    EXPECT_TRUE(c.bloqueado);
}

TEST_F(MapaComedor, OrdenarPoneLasMesasDelSalonEnFilasDeSiete)
{
    // Five more tables far from the others, at columns 30 to 34 of row 20, to make nine in the
    // room and so overflow the first row of seven.
    for (int i = 10; i < 15; ++i)
        mesa(i, QStringLiteral("T%1").arg(i), kSalonTerraza, 20 + i, 20, 2);
    Comedor c = cargado();
    // Cancel changes nothing.
    env.windows().answerMessage(MsgResult::Cancel);
    // The answer is queued beforehand because the question is asked inside this call.
    EXPECT_FALSE(c.ordena_mesas_salon());
    EXPECT_FALSE(c.hay_cambios());
    EXPECT_EQ(c.mesas()[indice(c, "14")].Horizontal, 34);

    env.windows().answerMessage(MsgResult::Ok);
    ASSERT_TRUE(c.ordena_mesas_salon());
    EXPECT_EQ(env.windows().shown().last().text, kAvisoOrdenarMesas);
    EXPECT_EQ(env.windows().shown().last().icon, MsgIcon::Information);
    // Tables are placed in list order, not by where they stood. Tables 3 and 4, which shared a
    // cell, end up on cells of their own.
    const QStringList orden { "1", "2", "3", "4", "10", "11", "12", "13", "14" };
    for (int k = 0; k < orden.size(); ++k) {
        const DatosMesa& m = c.mesas()[indice(c, orden[k])];
        // Column is k % 7 and row is k / 7: table 12 has k = 6 and goes to (6, 0), table 13 has k
        // = 7 and starts the second row at (0, 1).
        EXPECT_EQ(QPoint(m.Horizontal, m.Vertical), QPoint(k % 7, k / 7)) << orden[k].toStdString();
    }
    EXPECT_EQ(c.mesas()[indice(c, "5")].Horizontal, 0) << "other rooms keep their places";
    EXPECT_TRUE(c.hay_cambios());
}

TEST_F(MapaComedor, GuardarEscribeSoloLasMesasMovidasEnUnaTransaccion)
{
    Comedor c = cargado();
    c.bloqueado = false;
    c.pulsa(px(0), px(0));
    ASSERT_EQ(c.suelta(px(4), px(2)), Comedor::Suelta::Movida);
    // Moves made in another room stay and are stored together.
    c.elige_salon(1);
    // Choosing the room locked the layout again. Without this line the release below would move
    // nothing.
    c.bloqueado = false;
    c.pulsa(px(0), px(0));
    ASSERT_EQ(c.suelta(px(3), px(3)), Comedor::Suelta::Movida);
    // Meanwhile another terminal stores a position of table 2.
    base->execute(QStringLiteral("UPDATE [Mesas] SET [Horizontal] = 8, [Vertical] = 9 WHERE [Codigo] = 2"));

    ASSERT_TRUE(c.guarda_disposicion_salon());
    EXPECT_FALSE(c.hay_cambios());
    EXPECT_EQ(posicion_guardada(1), QPoint(4, 2));
    EXPECT_EQ(posicion_guardada(5), QPoint(3, 3));
    // The map still holds (1, 0) for table 2. Writing every table and not just the moved ones
    // would undo what the other terminal stored.
    EXPECT_EQ(posicion_guardada(2), QPoint(8, 9));
    EXPECT_EQ(posicion_guardada(3), QPoint(2, 0));
}

TEST_F(MapaComedor, UnGuardadoFallidoLoDiceYConservaLosCambios)
{
    // Two tables are moved so that the failed save has more than one change to keep.
    Comedor c = cargado();
    c.bloqueado = false;
    c.pulsa(px(0), px(0));
    c.suelta(px(4), px(2));
    c.pulsa(px(1), px(0));
    c.suelta(px(5), px(2));
    // The file no longer takes the positions.
    base->renameField(QStringLiteral("Mesas"), QStringLiteral("Vertical"), QStringLiteral("Fila"));
    EXPECT_FALSE(c.guarda_disposicion_salon());
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages().first().startsWith(QStringLiteral("No se ha podido guardar")));
    EXPECT_TRUE(c.hay_cambios());
    // With the column back, the same map can save again. Its moves are not repeated, so what gets
    // stored below comes from the changes kept after the failure.
    base->renameField(QStringLiteral("Mesas"), QStringLiteral("Fila"), QStringLiteral("Vertical"));
    EXPECT_EQ(posicion_guardada(1), QPoint(0, 0));
    EXPECT_TRUE(c.guarda_disposicion_salon());
    EXPECT_EQ(posicion_guardada(1), QPoint(4, 2));
    EXPECT_EQ(posicion_guardada(2), QPoint(5, 2));
}

TEST_F(MapaComedor, LaPreguntaDeCierreGuardaDescartaOSigueAbierto)
{
    struct Caso {
        MsgResult respuesta;
        bool cierra;
        QPoint guardada;
    };
    for (const Caso& caso : { Caso { MsgResult::Yes, true, { 4, 2 } }, Caso { MsgResult::No, true, { 0, 0 } },
             Caso { MsgResult::Cancel, false, { 0, 0 } } }) {
        // The Yes case leaves table 1 at (4, 2) in the database, so each round puts it back on (0,
        // 0), where the press below expects it.
        base->execute(QStringLiteral("UPDATE [Mesas] SET [Horizontal] = 0, [Vertical] = 0 WHERE [Codigo] = 1"));
        Comedor c = cargado();
        c.MostrarComensales = true;
        EXPECT_TRUE(c.puede_cerrar()) << "nothing to store: no question";
        c.bloqueado = false;
        c.pulsa(px(0), px(0));
        c.suelta(px(4), px(2));
        // Forgets what was shown before, so that the count below covers the closing question
        // alone.
        env.windows().clear();
        env.windows().answerMessage(caso.respuesta);
        EXPECT_EQ(c.puede_cerrar(), caso.cierra);
        ASSERT_EQ(env.windows().shown().size(), 1);
        EXPECT_EQ(env.windows().shown()[0].text, kPreguntaGuardarSalon);
        EXPECT_EQ(env.windows().shown()[0].title, kTituloComedor);
        EXPECT_EQ(env.windows().shown()[0].buttons, MsgButtons::YesNoCancel);
        // Only Yes writes the move. No closes and drops it, and Cancel stays open with nothing
        // stored.
        EXPECT_EQ(posicion_guardada(1), caso.guardada);
        // The diners switch is stored on every attempt, per company.
        EXPECT_EQ(env.settingsStore().get(QStringLiteral("Opciones"), QStringLiteral("El PuertoMostrarComensales")),
            QStringLiteral("1"));
    }
}

// Adds the real window to the same data. Its tests go through mouse events, buttons and direct
// calls to the timer handler, and then check what the window drew or stored.
class VentanaComedor : public MapaComedor {
protected:
    // The mode is set before the window is shown, so it opens already as picker or as layout
    // editor.
    std::unique_ptr<frmComedor> abre(bool verTicket)
    {
        auto f = std::make_unique<frmComedor>();
        f->setVerTicket(verTicket);
        f->show();
        return f;
    }
    // Takes cells and turns them into pixels with kLadoCelda, so it fits only a window drawn at
    // that cell size. The large-screen test works out its own points for that reason.
    static void clic(frmComedor& f, QPoint pulsa, QPoint suelta)
    {
        QTest::mousePress(f.p(), Qt::LeftButton, {}, QPoint(px(pulsa.x()), px(pulsa.y())));
        QTest::mouseRelease(f.p(), Qt::LeftButton, {}, QPoint(px(suelta.x()), px(suelta.y())));
    }
};

TEST_F(VentanaComedor, AbreConSusSalonesYElPrimeroDibujado)
{
    auto f = abre(false);
    ASSERT_TRUE(f->cargado());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Salón Comedor"));
    EXPECT_FALSE(f->optSalon(0)->isVisible()) << "the template never shows";
    // Room buttons count from 1 because number 0 is the template, while the drop-down counts from
    // 0: its entry 1 is button 2.
    ASSERT_NE(f->optSalon(2), nullptr);
    EXPECT_EQ(f->optSalon(1)->text().replace(u'\n', u' '), QStringLiteral("1 - TERRAZA")); // on two lines when narrow
    EXPECT_TRUE(f->optSalon(1)->isChecked());
    EXPECT_EQ(f->comSalon()->count(), 2);
    EXPECT_EQ(f->comSalon()->currentIndex(), 0);
    EXPECT_EQ(f->dibujo().size(), 4);
    EXPECT_TRUE(f->TmrRecarga().isActive());
    // One minute, in milliseconds.
    EXPECT_EQ(f->TmrRecarga().interval(), 60000);
    EXPECT_TRUE(f->boton("bloquear")->isChecked());
    EXPECT_FALSE(f->boton("guardar")->isEnabled());
    EXPECT_TRUE(f->boton("resetear")->isVisible());
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    // The free table with its own picture shows it.
    EXPECT_EQ(f->suelo().toImage().pixelColor(px(0), 10), QColor(Qt::blue));
    // The drop-down chooses the room too.
    f->comSalon_Click(1);
    EXPECT_TRUE(f->optSalon(2)->isChecked());
    // The second room holds only table 5.
    EXPECT_EQ(f->dibujo().size(), 1);
    // Reloading reads the tables added since and shows the first room.
    mesa(20, QStringLiteral("NUEVA"), kSalonTerraza, 6, 6, 2);
    // The second room was showing, yet a reload goes back to the first, now with five tables.
    f->RecargarMesas();
    EXPECT_TRUE(f->optSalon(1)->isChecked());
    EXPECT_EQ(f->dibujo().size(), 5);
    f->close();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(VentanaComedor, EnModoEleccionUnaMesaCierraConSuCodigo)
{
    auto f = abre(true);
    EXPECT_FALSE(f->boton("resetear")->isVisible());
    clic(*f, { 1, 0 }, { 1, 0 });
    // The release chose table 2 and the window closed by itself. With no unsaved moves there is
    // nothing to ask.
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->Eleccion());
    EXPECT_EQ(f->Resultado(), QStringLiteral("2"));
    // The same code is also available through the generic window outputs, for callers that do not
    // know the frmComedor type.
    EXPECT_EQ(lee_salida(f.get(), SalidaVentana::Resultado).toString(), QStringLiteral("2"));
    EXPECT_TRUE(env.windows().shown().isEmpty());
}

// On a screen larger than 1024 x 768, with no size given, the floor's cells
// grow with it: the tables are drawn and touched on the bigger cells.
TEST_F(VentanaComedor, EnUnaPantallaGrandeLasCeldasCrecenYSeTocanEnSuSitio)
{
    struct Caso {
        QRect pantalla;
        int lado;
    };
    // The cell grows by the smaller of the two ratios: 1080 / 768 gives 64 * 1.40625 = 90, while
    // the width alone, 1920 / 1024, would give 120.
    for (const Caso& caso : { Caso { QRect(0, 0, 1024, 768), 64 }, Caso { QRect(0, 0, 1920, 1080), 90 } }) {
        SCOPED_TRACE(caso.pantalla.width());
        // Screen and sizes have to be set before the window is opened; a size of 0 counts as not
        // given.
        setScreenAreaOverride(caso.pantalla);
        estado().AnchoPantallaTpv = 0;
        estado().AltoPantallaTpv = 0;
        auto f = abre(true);
        ASSERT_EQ(f->lado_celda(), caso.lado);
        // Table 1's own picture fills its whole cell.
        const QImage suelo = f->suelo().toImage();
        // Three pixels inside the right edge of cell 0, and then three pixels past it, show that
        // the picture ends exactly where the cell does.
        EXPECT_EQ(suelo.pixelColor(caso.lado - 3, caso.lado / 3), QColor(Qt::blue));
        EXPECT_NE(suelo.pixelColor(caso.lado + 3, caso.lado / 3), QColor(Qt::blue));
        // Table 2 stands on cell (1, 0): touched near the far edge of that cell.
        const QPoint punto(2 * caso.lado - 4, caso.lado - 4);
        QTest::mousePress(f->p(), Qt::LeftButton, {}, punto);
        EXPECT_EQ(f->s()->pos(), QPoint(caso.lado, 0));
        EXPECT_GE(f->s()->width(), caso.lado);
        QTest::mouseRelease(f->p(), Qt::LeftButton, {}, punto);
        EXPECT_TRUE(f->Eleccion());
        EXPECT_EQ(f->Resultado(), QStringLiteral("2"));
    }
    // The override is global and would otherwise reach the tests that run later.
    setScreenAreaOverride({});
}

TEST_F(VentanaComedor, UnaEleccionConCambiosSinGuardarPreguntaYLaEleccionSeMantiene)
{
    auto f = abre(true);
    f->boton("bloquear")->trigger(); // released
    clic(*f, { 0, 0 }, { 4, 4 });
    EXPECT_TRUE(f->boton("guardar")->isEnabled());
    // Queued before the click, because choosing a table tries to close the window, and the unsaved
    // move of table 1 raises the question at that moment.
    env.windows().answerMessage(MsgResult::Cancel);
    clic(*f, { 1, 0 }, { 1, 0 });
    EXPECT_TRUE(f->isVisible());
    // Cancel stops only the closing. The choice already made stays, and leaving later with No
    // still returns table 2.
    EXPECT_TRUE(f->Eleccion());
    EXPECT_EQ(f->Resultado(), QStringLiteral("2"));
    env.windows().answerMessage(MsgResult::No);
    f->toolFichero_ButtonClick(QStringLiteral("salir"));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(posicion_guardada(1), QPoint(0, 0));
}

TEST_F(VentanaComedor, ElRelojRedibujaYNadaTerminaElPrograma)
{
    auto f = abre(false);
    ticket(106, 4, QDate(2026, 3, 5), 2, QString(), true);
    // The handler is called directly, so the test does not wait a minute for the timer.
    f->TmrRecarga_Timer();
    EXPECT_EQ(f->dibujo().last().estado, EstadoMesa::Ocupada);
    // A table removed and a picture that is no picture.
    base->execute(QStringLiteral("DELETE FROM [Mesas] WHERE [Codigo] = 4"));
    // Opening for writing empties the file, which now holds text under the name of a picture.
    QFile roto(env.path(QStringLiteral("mesa1.png")));
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    roto.write("no es una imagen");
    roto.close();
    f->TmrRecarga_Timer();
    // The timer reads the tickets again but not the list of tables, so the deleted table 4 is
    // still drawn until a reload.
    EXPECT_EQ(f->dibujo().size(), 4);
    f->chkComensales()->click();
    // Table 1 is free, so the number is its 4 seats. Its broken picture does not keep it from
    // being drawn.
    EXPECT_EQ(f->dibujo().first().texto, QStringLiteral("VENTANA(4)"));
    f->close();
    EXPECT_EQ(env.settingsStore().get(QStringLiteral("Opciones"), QStringLiteral("El PuertoMostrarComensales")),
        QStringLiteral("1"));
    EXPECT_TRUE(env.windows().shown().isEmpty());
}

// A map opened while the rooms cannot be read (the server gone) says so
// once and fills on its own once they can, without being opened again.
TEST_F(VentanaComedor, UnMapaAbiertoSinConexionSeLlenaCuandoVuelve)
{
    base->renameTable(QStringLiteral("Salones"), QStringLiteral("Apartada"));
    auto f = abre(false);
    EXPECT_EQ(env.windows().shown().size(), 1);
    EXPECT_FALSE(f->cargado());
    EXPECT_TRUE(f->dibujo().isEmpty());
    ASSERT_TRUE(f->TmrRecarga().isActive());
    // While nothing could be loaded, the timer runs at a shorter interval than the usual minute,
    // to try again soon.
    EXPECT_LT(f->TmrRecarga().interval(), 60000);
    // Still unreadable: the next try tells nothing more.
    f->TmrRecarga_Timer();
    EXPECT_FALSE(f->cargado());
    EXPECT_EQ(env.windows().shown().size(), 1);

    base->renameTable(QStringLiteral("Apartada"), QStringLiteral("Salones"));
    // The same handler that redraws a loaded map does the pending load here, then goes back to the
    // usual interval and chooses the first room.
    f->TmrRecarga_Timer();
    ASSERT_TRUE(f->cargado());
    ASSERT_NE(f->optSalon(2), nullptr);
    EXPECT_TRUE(f->optSalon(1)->isChecked());
    EXPECT_EQ(f->dibujo().size(), 4);
    EXPECT_EQ(f->TmrRecarga().interval(), 60000);
    EXPECT_EQ(env.windows().shown().size(), 1);
    f->close();
}

TEST_F(VentanaComedor, SinSalonesElMapaAbreVacioYNoFalla)
{
    base->execute(QStringLiteral("DELETE FROM [Salones]"));
    auto f = abre(true);
    EXPECT_TRUE(f->dibujo().isEmpty());
    // Pressing on an empty floor, switching the diners and a timer tick must all work without a
    // room or a table to act on.
    clic(*f, { 0, 0 }, { 0, 0 });
    f->chkComensales()->click();
    f->TmrRecarga_Timer();
    EXPECT_FALSE(f->Eleccion());
    EXPECT_TRUE(env.windows().shown().isEmpty());
    f->close();
}

TEST_F(VentanaComedor, ResetearYGuardarDesdeLaBarra)
{
    auto f = abre(false);
    env.windows().answerMessage(MsgResult::Ok);
    f->toolFichero_ButtonClick(QStringLiteral("resetear"));
    // Tables 3 and 4 share a cell, so arranging always moves table 4 and leaves something to save.
    EXPECT_TRUE(f->boton("guardar")->isEnabled());
    f->toolFichero_ButtonClick(QStringLiteral("guardar"));
    EXPECT_FALSE(f->boton("guardar")->isEnabled());
    // Table 4 is fourth in the list, k = 3, and so goes to column 3 of the first row.
    EXPECT_EQ(posicion_guardada(4), QPoint(3, 0));
    // Choosing a room presses the lock again.
    f->boton("bloquear")->trigger();
    EXPECT_FALSE(f->comedor().bloqueado);
    f->optSalon(2)->click();
    EXPECT_TRUE(f->boton("bloquear")->isChecked());
    EXPECT_TRUE(f->comedor().bloqueado);
    f->close();
}

TEST_F(VentanaComedor, SeAbrePorSuNombreEnModoEleccion)
{
    // The forms have to be registered before one can be created by name.
    pos::registra_modulo();
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmComedor")));
    // The mode is passed as a generic input, so code that opens the window by name needs no
    // knowledge of its class. The cast below is only for the checks.
    pon_entrada(w.get(), EntradaVentana::VerTicket, true);
    auto* mapa = qobject_cast<frmComedor*>(w.get());
    ASSERT_NE(mapa, nullptr);
    EXPECT_TRUE(mapa->VerTicket());
    EXPECT_TRUE(hay_formulario(QStringLiteral("frmElegirCamarero")));
    EXPECT_TRUE(hay_formulario(QStringLiteral("OrganizarMenuTpv")));
}

// The map on the test server while the link to it breaks: it says it cannot
// read, keeps the tables as it last read them, and reads again as soon as
// the server answers, not at its next reload.
class ComedorTrasEnlace : public test::ServidorTrasEnlace, public VentanaComedor {
protected:
    void SetUp() override
    {
        // Checked before the rest of the setup, so without a test server no company is opened.
        if (!hay_servidor())
            GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
        VentanaComedor::SetUp();
    }
    // Takes the states from the window's current drawing and reads nothing itself, so it shows
    // what the user would see.
    static QList<EstadoMesa> estados(const frmComedor& f)
    {
        QList<EstadoMesa> r;
        for (const MesaDibujada& d : f.dibujo())
            r << d.estado;
        return r;
    }
};

TEST_F(ComedorTrasEnlace, SinServidorLoDiceConservaLasMesasYSeRellenaAlVolver)
{
    vigila_conexion_servidor();
    auto f = abre(false);
    ASSERT_TRUE(f->cargado());
    const QList<EstadoMesa> leidos
        = { EstadoMesa::Libre, EstadoMesa::Ocupada, EstadoMesa::Comprobante, EstadoMesa::Libre };
    ASSERT_EQ(estados(*f), leidos);
    EXPECT_FALSE(f->aviso_lectura()->isVisible());

    env.windows().clear();
    enlace().corta();
    f->TmrRecarga_Timer();
    EXPECT_EQ(estados(*f), leidos);
    EXPECT_TRUE(f->aviso_lectura()->isVisible());
    // Its reload, once the loss is known, does not wait on the server again.
    const uint64_t intentos = db::connectionAttemptsOnThisThread();
    f->TmrRecarga_Timer();
    EXPECT_EQ(db::connectionAttemptsOnThisThread(), intentos);
    EXPECT_EQ(env.windows().messages(), QStringList { texto_conexion_perdida() });

    // Meanwhile another terminal parks a ticket on table 4.
    const QString escrito = test::PgTestDatabase::exec(base_servidor().settings().conninfo(),
        QStringLiteral("INSERT INTO %1.\"Cabecera Tickets de Venta\" (\"Numero\", \"Mesa\", \"Fecha\", "
                       "\"Personas\", \"Aplazado\") VALUES (107, 4, %2, 2, -1)")
            .arg(db::schemaForFile(estado().FicheroEmpresa))
            .arg(toOleDate(QDate(2026, 3, 6))));
    // An empty text means the insert worked. It went in while the link was cut, through the
    // server's own settings, so the map could not have seen it yet.
    ASSERT_EQ(escrito, QString()) << escrito.toStdString();
    enlace().repara();
    // The limit of 20 seconds is well under the usual minute between reloads, so an ordinary timer
    // tick at that interval could not pass this check.
    QTRY_VERIFY_WITH_TIMEOUT(!f->aviso_lectura()->isVisible(), 20000);
    // Table 4 was free in the remembered state, so seeing it occupied proves a new reading and not
    // just a hidden notice.
    EXPECT_EQ(estados(*f).last(), EstadoMesa::Ocupada);
    EXPECT_EQ(env.windows().messages(), (QStringList { texto_conexion_perdida(), texto_conexion_recuperada() }));
    f->close();
}

} // namespace
