// The command-bar layout editor: loading the stored bar and the hidden flags,
// dragging commands into the grid, saving and restoring, and what a damaged
// layout or a half-done save leaves.
#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/db/cursor.h"
#include "pos/pantalla/organizarmenutpv.h"
#include "pos/pantalla/menutpv.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QMap>
#include <QProcess>
#include <QTextStream>
#include <QThread>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::pos;

namespace {

using Disposicion = QMap<QString, int>; // command -> cell

// Reads the stored bar as command to cell number, row x 10 + column: row 4, column 1 is cell 41.
// Being keyed by command, it would show a command stored twice just once, with the cell read last.
Disposicion disposicion_guardada(db::Database& base)
{
    Disposicion d;
    auto c = base.openCursor(QStringLiteral("SELECT [Comando], [Fila], [Columna] FROM [Comandos TPV]"));
    for (; !c->eof(); c->moveNext())
        d.insert(c->text(0), int(c->number(1)) * 10 + int(c->number(2)));
    return d;
}

// The bar as the catalogue defines it. It is comparable with disposicion_guardada because
// numero_celda numbers the cells in the same way.
Disposicion disposicion_inicial()
{
    Disposicion d;
    for (const ComandoTpv& c : catalogo_comandos_tpv())
        d.insert(QLatin1String(c.comando), numero_celda(c.fila, c.columna));
    return d;
}

// The default bar with every command moved one cell on (the last to the first).
Disposicion disposicion_girada()
{
    Disposicion d;
    const auto& celdas = celdas_rejilla();
    // The modulo sends the last command to the first cell. Each command gets a cell of its own, so
    // this is a complete and valid bar that differs from the default, and a save that did nothing
    // cannot pass for a good one.
    for (size_t i = 0; i < catalogo_comandos_tpv().size(); ++i)
        d.insert(QLatin1String(catalogo_comandos_tpv()[i].comando), celdas[(i + 1) % celdas.size()]);
    return d;
}

// Fixture with a company folder of its own and an opened database. The tests read the table and
// the settings directly, to check what the editor really stored and not what it holds in memory.
class MenuTpv : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Opens the company first; the next line picks up the database that this leaves in the
        // shared state.
        carpeta.abre();
        base = estado().BaseDatosEmpresa;
        // The hidden flags are stored under the company's name, so it has to be set before an
        // editor loads or saves them.
        estado().NombreEmpresa = QStringLiteral("El Puerto");
    }
    // The shared state outlives the fixture, so its hold on the database is dropped before the
    // company folder goes away.
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }

    // Reads a command's hidden flag by its full key, company name + "Tpv" + command, as stored:
    // "1" hidden, "0" shown, empty when there is no flag.
    QString marca(const QString& comando)
    {
        return env.settingsStore().get(QStringLiteral("OpcionesTPV"), QStringLiteral("El PuertoTpv") + comando);
    }
    // Drags each command, as loaded in its parking place, into the cell given.
    static void coloca(OrganizadorMenuTpv& o, const Disposicion& d)
    {
        // Buttons are numbered by their parking place, and the layout is keyed by command, so the
        // command is looked up first. Commands missing from the layout stay parked, which the
        // tests use to leave cells empty.
        for (int n : celdas_rejilla()) {
            const QString comando = o.boton(n).comando;
            if (!d.contains(comando))
                continue;
            // Selecting comes first: arrastra_sobre_celda takes no button and moves the one
            // selected.
            o.selecciona(n);
            o.arrastra_sobre_celda(d.value(comando));
        }
    }

    // The order of these members matters: carpeta is built on env, and base, declared last, is
    // released first, before the folder it lives in.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    std::shared_ptr<db::Database> base;
};

TEST_F(MenuTpv, CargaLaBarraYCreaLasMarcasQueFaltan)
{
    // One flag exists before loading, and the load must keep it at "1" while creating the missing
    // ones as "0".
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("El PuertoTpvCajon"), QStringLiteral("1"));
    OrganizadorMenuTpv o;
    EXPECT_TRUE(o.InicializarTodo());
    EXPECT_TRUE(env.windows().shown().isEmpty());
    EXPECT_EQ(o.boton(11).comando, QStringLiteral("Terminar"));
    EXPECT_EQ(o.boton(92).comando, QStringLiteral("Salir"));
    EXPECT_TRUE(o.boton(32).oculto);
    EXPECT_EQ(OrganizadorMenuTpv::rotulo(o.boton(32)), QStringLiteral("OCULTO"));
    EXPECT_EQ(marca(QStringLiteral("Terminar")), QStringLiteral("0"));
    EXPECT_EQ(marca(QStringLiteral("Cajon")), QStringLiteral("1"));
    // Loading fills the buttons, not the grid: each button starts parked (cell 0) and each cell
    // empty, so the user has to place them all again.
    for (int n : celdas_rejilla()) {
        EXPECT_EQ(o.boton(n).celda, 0) << n;
        EXPECT_EQ(o.celda(n), QString()) << n;
    }
}

TEST_F(MenuTpv, OcultarGuardaLaMarcaSalvoSalir)
{
    OrganizadorMenuTpv o;
    o.InicializarTodo();
    o.marca_oculto(true); // nothing selected yet
    EXPECT_EQ(marca(QStringLiteral("Imprimir")), QStringLiteral("0"));
    // selecciona returns the command's current flag, for the check box to show. An empty result,
    // as for "Salir" below, means that this command cannot be hidden.
    EXPECT_EQ(o.selecciona(12), std::optional<bool>(false));
    o.marca_oculto(true);
    EXPECT_EQ(marca(QStringLiteral("Imprimir")), QStringLiteral("1"));
    EXPECT_TRUE(comando_tpv_oculto(QStringLiteral("Imprimir")));
    // Selecting stores nothing; "Salir" disables the box.
    EXPECT_EQ(o.selecciona(12), std::optional<bool>(true));
    EXPECT_EQ(o.selecciona(92), std::nullopt);
    // The flag must be refused here too and not just by the disabled box: a bar without "Salir"
    // would have lost its way out.
    o.marca_oculto(true);
    EXPECT_EQ(marca(QStringLiteral("Salir")), QStringLiteral("0"));
    EXPECT_FALSE(comando_tpv_oculto(QStringLiteral("Salir")));
}

TEST_F(MenuTpv, GuardarExigeCadaCeldaConUnComandoDistinto)
{
    // prepara brings a freshly loaded editor to the state in which it is saved; guarda says
    // whether that save must be accepted.
    struct Caso {
        const char* que;
        std::function<void(OrganizadorMenuTpv&)> prepara;
        bool guarda;
    };
    const Caso casos[] = {
        { "right after opening", [](OrganizadorMenuTpv&) {}, false },
        { "seventeen cells",
            [](OrganizadorMenuTpv& o) {
                Disposicion d = disposicion_girada();
                d.remove(QStringLiteral("Notas"));
                coloca(o, d);
            },
            false },
        { "one command twice, another left out",
            [](OrganizadorMenuTpv& o) {
                // Builds a full grid that is still wrong: the 17 other commands are placed, then
                // "Terminar" is dragged on into the free cell and leaves its command there as
                // well. All 18 cells are filled, yet "Notas" is nowhere, so counting filled cells
                // would not be enough.
                Disposicion d = disposicion_girada();
                const int celdaNotas = d.take(QStringLiteral("Notas"));
                coloca(o, d);
                // "Terminar" passes over the cell "Notas" would take.
                o.selecciona(11);
                o.arrastra_sobre_celda(celdaNotas);
            },
            false },
        { "every cell", [](OrganizadorMenuTpv& o) { coloca(o, disposicion_girada()); }, true },
        { "parked again after placing",
            [](OrganizadorMenuTpv& o) {
                coloca(o, disposicion_girada());
                // Sends the buttons back to their parking places, while the cells keep the
                // commands they received; the save must still go through.
                o.restablece_posicion();
            },
            true },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        OrganizadorMenuTpv o;
        o.InicializarTodo();
        caso.prepara(o);
        env.windows().clear();
        EXPECT_EQ(o.guarda_posiciones(), caso.guarda);
        EXPECT_EQ(
            env.windows().messages(), QStringList { caso.guarda ? kMensajeProcesoCompletado : kMensajeCompleteMenu });
        // A refused save must leave the table at the default bar, not partly changed.
        EXPECT_EQ(disposicion_guardada(*base), caso.guarda ? disposicion_girada() : disposicion_inicial());
        // Back to the default for the next case.
        env.windows().answerMessage(MsgResult::Ok);
        // Asserted, because the later cases compare with the default bar and would fail for the
        // wrong reason without it.
        ASSERT_TRUE(o.restablece_botones());
    }
}

TEST_F(MenuTpv, UnaCeldaOcupadaNoRecibeOtroBoton)
{
    OrganizadorMenuTpv o;
    o.InicializarTodo();
    o.selecciona(11);
    o.arrastra_sobre_celda(41);
    o.selecciona(12);
    // Cell 41 already holds "Terminar". The drag is ignored: the cell keeps its command and button
    // 12 stays unplaced.
    o.arrastra_sobre_celda(41);
    EXPECT_EQ(o.celda(41), QStringLiteral("Terminar"));
    EXPECT_EQ(o.boton(12).celda, 0);
    // Dragged across two free cells, the button leaves its command in both.
    o.arrastra_sobre_celda(51);
    o.arrastra_sobre_celda(52);
    EXPECT_EQ(o.celda(51), QStringLiteral("Imprimir"));
    EXPECT_EQ(o.celda(52), QStringLiteral("Imprimir"));
    // The command is in both cells, but the button itself sits in the last one it crossed.
    EXPECT_EQ(o.boton(12).celda, 52);
}

TEST_F(MenuTpv, RestablecerPideConfirmacionYVuelveALaBarraInicial)
{
    OrganizadorMenuTpv o;
    o.InicializarTodo();
    // Both the bar and a flag are moved away from their defaults, so that cancelling and
    // confirming can be told apart in each of them.
    coloca(o, disposicion_girada());
    ASSERT_TRUE(o.guarda_posiciones());
    o.selecciona(12);
    o.marca_oculto(true);
    const QString oculto = o.boton(12).comando;

    env.windows().clear();
    // Cancelling must change neither the table nor the flags.
    env.windows().answerMessage(MsgResult::Cancel);
    EXPECT_FALSE(o.restablece_botones());
    EXPECT_EQ(disposicion_guardada(*base), disposicion_girada());
    EXPECT_EQ(marca(oculto), QStringLiteral("1"));
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown()[0].text,
        QStringLiteral("             ¿Desea Restablecer los Botones? \r\nUna vez Restablecido, no se puede deshacer"));
    EXPECT_EQ(env.windows().shown()[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(env.windows().shown()[0].icon, MsgIcon::Question);

    env.windows().answerMessage(MsgResult::Ok);
    EXPECT_TRUE(o.restablece_botones());
    EXPECT_EQ(disposicion_guardada(*base), disposicion_inicial());
    for (const ComandoTpv& c : catalogo_comandos_tpv())
        EXPECT_EQ(marca(QLatin1String(c.comando)), QStringLiteral("0")) << c.comando;
    // The open editor has to follow the reset as well: flags cleared, buttons parked and cells
    // emptied, ready to be filled again.
    for (int n : celdas_rejilla()) {
        EXPECT_FALSE(o.boton(n).oculto);
        EXPECT_EQ(o.boton(n).celda, 0);
        EXPECT_EQ(o.celda(n), QString());
    }
}

TEST_F(MenuTpv, ApartarSacaCadaFilaDeLaRejilla)
{
    OrganizadorMenuTpv o;
    {
        // Nothing commits this transaction, so leaving the block undoes the change; the last check
        // of the test relies on it.
        db::Transaction t(*base);
        o.prepararComandosTpv();
        const Disposicion d = disposicion_guardada(*base);
        // Setting aside writes the digits "11" after each row and column: row 1, column 1 become
        // 111 and 111, and row 9, column 2 become 911 and 211. With the usual reckoning that gives
        // 1221 and 9321, far from any cell number of the grid (11 to 92), so a row set aside
        // cannot be mistaken for a placed one.
        EXPECT_EQ(d.value(QStringLiteral("Terminar")), 111 * 10 + 111);
        EXPECT_EQ(d.value(QStringLiteral("Salir")), 911 * 10 + 211);
    }
    EXPECT_EQ(disposicion_guardada(*base), disposicion_inicial()) << "rolled back with its transaction";
}

TEST_F(MenuTpv, UnaDisposicionDanadaSeAvisaYSeRepara)
{
    // One kind of damage per case, made by a statement on the table or by a value in the flag of
    // "Notas"; an empty string skips that kind.
    struct Caso {
        const char* que;
        QString sql;
        QVariantList valores;
        QString ajuste;
    };
    // 311 and 211 are row 3, column 2 as the setting aside writes them, the trace of a save
    // stopped half way. The empty table goes last: the reset cannot bring its rows back, so no
    // later case could start from a whole bar.
    const Caso casos[] = {
        { "a row outside the grid", "UPDATE [Comandos TPV] SET [Fila] = 311, [Columna] = 211 WHERE [Comando] = ?",
            { "Cajon" }, "" },
        { "a flag that is no number", "", {}, "quizá" },
        { "an empty table", "DELETE FROM [Comandos TPV]", {}, "" },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        env.windows().clear();
        if (!caso.sql.isEmpty())
            base->execute(caso.sql, caso.valores);
        if (!caso.ajuste.isEmpty())
            env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("El PuertoTpvNotas"), caso.ajuste);
        OrganizadorMenuTpv o;
        // Damage is reported by the return value and by a single message that names the button
        // which repairs it; the editor stays usable for that repair.
        EXPECT_FALSE(o.InicializarTodo());
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_TRUE(env.windows().messages()[0].contains(QStringLiteral("Restablecer Botones")));
        env.windows().answerMessage(MsgResult::Ok);
        EXPECT_TRUE(o.restablece_botones());
        if (caso.sql.startsWith(QStringLiteral("DELETE"))) {
            // Nothing to put back: the reset says which commands the table lacks.
            EXPECT_TRUE(env.windows().messages().join(u'\n').contains(QStringLiteral("faltan en la tabla: Terminar")));
            continue;
        }
        EXPECT_EQ(disposicion_guardada(*base), disposicion_inicial());
    }
    // No company open.
    estado().BaseDatosEmpresa.reset();
    env.windows().clear();
    OrganizadorMenuTpv o;
    EXPECT_FALSE(o.InicializarTodo());
    EXPECT_EQ(env.windows().messages().size(), 1);
}

TEST_F(MenuTpv, UnComandoQueNoSePuedeColocarDeshaceElGuardado)
{
    // A nineteenth row the grid has no room for, named with a quote.
    base->execute(QStringLiteral("UPDATE [Comandos TPV] SET [Comando] = ? WHERE [Comando] = 'Notas'"),
        { QStringLiteral("Not'as") });
    base->execute(QStringLiteral("INSERT INTO [Comandos TPV] ([Fila], [Columna], [Comando]) VALUES (10, 1, ?)"),
        { QStringLiteral("Extra") });
    // Taken after both changes to the table, so it includes the renamed command and the extra one.
    const Disposicion antes = disposicion_guardada(*base);
    OrganizadorMenuTpv o;
    o.InicializarTodo();
    Disposicion d = disposicion_girada();
    // Moves the cell of "Notas" to the new name. coloca looks commands up as they were loaded, so
    // under the old name the button would stay parked and the grid would be incomplete.
    d.insert(QStringLiteral("Not'as"), d.take(QStringLiteral("Notas")));
    coloca(o, d);
    env.windows().clear();
    // All 18 cells are filled, so the grid itself is accepted; the save fails on the row that has
    // no cell. The message names it, and the rows already moved must go back too.
    EXPECT_FALSE(o.guarda_posiciones());
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].contains(QStringLiteral("\"Extra\"")));
    EXPECT_EQ(disposicion_guardada(*base), antes);
    // Without the extra row the command with the quote goes where it was put.
    base->execute(QStringLiteral("DELETE FROM [Comandos TPV] WHERE [Comando] = 'Extra'"));
    env.windows().clear();
    // The same editor saves again without dragging anything: the failed attempt kept its grid. The
    // quote in the name must not break the statement that stores it.
    EXPECT_TRUE(o.guarda_posiciones());
    EXPECT_EQ(disposicion_guardada(*base).value(QStringLiteral("Not'as")), d.value(QStringLiteral("Not'as")));
}

// Run by UnGuardadoInterrumpido in a child process: saves a full grid on the
// file named in the environment and stops for good half way through.
TEST(GuardadoMenuTpvHijo, Guarda)
{
    // In an ordinary run the variable is not set and the test is skipped; otherwise its endless
    // wait would hang the whole run.
    const QString ruta = qEnvironmentVariable("VQ_MENU_TPV_FICHERO");
    if (ruta.isEmpty())
        GTEST_SKIP() << "only as the child of UnGuardadoInterrumpido";
    // Uses no MenuTpv fixture, which would prepare a company folder of its own: the child has to
    // work on the parent's file.
    test::TestEnvironment env;
    estado().BaseDatosEmpresa = abrir_base_datos(ruta);
    estado().NombreEmpresa = QStringLiteral("El Puerto");
    OrganizadorMenuTpv o;
    o.InicializarTodo();
    for (int n : celdas_rejilla()) {
        o.selecciona(n);
        o.arrastra_sobre_celda(disposicion_girada().value(o.boton(n).comando));
    }
    // This hook runs inside the save, once the rows are set aside and before they get their new
    // cells. The word tells the parent that this point is reached, and Qt::endl flushes it, since
    // text left in the buffer would not get there.
    o.tras_apartar = [] {
        QTextStream(stdout) << "APARTADAS" << Qt::endl;
        // Never returns, so the save cannot finish by itself, however long the parent takes to
        // kill the process.
        for (;;)
            QThread::sleep(1);
    };
    o.guarda_posiciones();
}

TEST_F(MenuTpv, UnGuardadoInterrumpidoDejaLaBarraAnterior)
{
    const QString ruta = carpeta.ruta(test::kEmpresa01);
    // Both holders of the database let go of it, so that the child is alone on the file.
    estado().BaseDatosEmpresa.reset();
    base.reset();
    QProcess hijo;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("VQ_MENU_TPV_FICHERO"), ruta);
    hijo.setProcessEnvironment(e);
    // Starts this same test program, filtered down to the child test.
    hijo.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=GuardadoMenuTpvHijo.*") });
    ASSERT_TRUE(hijo.waitForStarted(30000));
    QByteArray salida;
    // Output may arrive in pieces, so it is gathered until the word is complete. The loop also
    // ends if 60 seconds pass with nothing to read or the child exits, and the check below then
    // shows the child's errors.
    while (!salida.contains("APARTADAS") && hijo.waitForReadyRead(60000))
        salida += hijo.readAllStandardOutput();
    ASSERT_TRUE(salida.contains("APARTADAS")) << hijo.readAllStandardError().toStdString();
    // A kill leaves the child no chance to roll back or close anything, as in a power cut or a
    // crash.
    hijo.kill(); // SIGKILL
    // The file is opened again after the process has ended and released it.
    hijo.waitForFinished(30000);

    auto tras = abrir_base_datos(ruta);
    // The initial bar, with no row set aside: the half-done save has left no trace once the file
    // is reopened.
    EXPECT_EQ(disposicion_guardada(*tras), disposicion_inicial());
}

// Adds nothing to the fixture; it gives the window's tests a group name of their own.
class VentanaMenuTpv : public MenuTpv { };

TEST_F(VentanaMenuTpv, ArrastrarAlCuadroYGuardarDesdeLaVentana)
{
    OrganizarMenuTpv f;
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Organizar Menu TPV"));
    EXPECT_EQ(f.organizador().BotonSeleccionado(), 12) << "the first in the keyboard order";
    EXPECT_TRUE(f.chkVisible()->isEnabled());
    // Compared with the window's own parking function, so a change to the design does not break
    // the test.
    for (int n : celdas_rejilla())
        EXPECT_EQ(f.Command1(n)->geometry(), OrganizarMenuTpv::aparcamiento(n)) << n;

    // Toggling right after opening hides the command parked at cell 12.
    f.chkVisible()->click();
    EXPECT_EQ(marca(QStringLiteral("Imprimir")), QStringLiteral("1"));
    EXPECT_EQ(f.Command1(12)->text(), QStringLiteral("OCULTO"));
    // Focus on "Salir" disables and clears the box.
    f.Command1_GotFocus(92);
    EXPECT_FALSE(f.chkVisible()->isEnabled());
    EXPECT_FALSE(f.chkVisible()->isChecked());

    // Each button dragged over its new cell takes it.
    for (int n : celdas_rejilla()) {
        // The destination is looked up by the command that the button carries, as its number is
        // just its parking place.
        const int destino = disposicion_girada().value(f.organizador().boton(n).comando);
        // Pressing selects the button that the drag then moves. The drag takes screen coordinates,
        // so the centre of the target cell is mapped from the window; the button must then fit the
        // cell exactly instead of staying under the pointer.
        f.Command1_MouseDown(n);
        f.Command1_Arrastre(f.mapToGlobal(f.Cuadro(destino)->geometry().center()));
        EXPECT_EQ(f.Command1(n)->geometry(), OrganizarMenuTpv::rect_celda(destino)) << n;
    }
    f.Command2_Click();
    EXPECT_EQ(disposicion_guardada(*base), disposicion_girada());
    EXPECT_EQ(env.windows().messages().last(), kMensajeProcesoCompletado);

    // Parking moves the buttons on the window and stores nothing; the bar saved above stays until
    // the reset.
    f.cmdPosicion_Click();
    EXPECT_EQ(f.Command1(11)->geometry(), OrganizarMenuTpv::aparcamiento(11));
    // The reset asks for confirmation, so its answer is queued before the click.
    env.windows().answerMessage(MsgResult::Ok);
    f.CmdRestablecer_Click();
    EXPECT_EQ(disposicion_guardada(*base), disposicion_inicial());
    EXPECT_FALSE(f.organizador().boton(12).oculto);
    EXPECT_NE(f.Command1(12)->text(), QStringLiteral("OCULTO"));
}

} // namespace
