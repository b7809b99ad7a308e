// The shortcuts panel beside the main window, and the two menu commands that
// pass through the shift window first.
#include "backoffice/accesosdirectos.h"
#include "backoffice/frmaccesosdirectos.h"
#include "backoffice/frmvenquor.h"
#include "backoffice/registro.h"
#include "core/actualizador.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "core/login.h"
#include "editors/registro.h"
#include "options/frmopcionesgenerales.h"
#include "options/registro.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/ui/qtwindowservices.h"
#include "platform/settings.h"
#include "pos/ticket/frminicioticket.h"
#include "pos/registro.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"
#include "zumbel/pngbutton.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::backoffice;

namespace {

// A window that records the till it was given.
class VentanaCaja : public QDialog {
public:
    // The list is borrowed, not owned: it belongs to the fixture and has to outlive the window,
    // which writes to it when it shows.
    VentanaCaja(QString nombre, QStringList* abiertas)
        : m_nombre(std::move(nombre))
        , m_abiertas(abiertas)
    {
    }
    // Adds one entry as name, colon, till, so a closing window given till 3 leaves
    // "frmCierreCaja:3" and a window given no till leaves just the name and the colon. The till is
    // read at show time, so the opener must have set it before that.
    void showEvent(QShowEvent*) override
    {
        *m_abiertas << m_nombre + QLatin1Char(':') + lee_entrada(this, EntradaVentana::CajaActual).toString();
        // The accept waits for the event loop. Called right here, under exec(), it would come
        // before the dialog has a loop to end, and the opener would stay blocked.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
    QString m_nombre;
    QStringList* m_abiertas;
};

// A company on file with one open shift, a main window kept by the fixture, and three windows
// replaced by ones that note their opening in abiertas. The tests read that list to learn what a
// command opened and with which till.
class Accesos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An updater that reports an empty list. It is a global hook, which cierra_programa clears
        // again in TearDown.
        registra_actualizador([] { return QStringList(); });
        // ANA holds the single right C111. With it the cash closing opens for her but the ticket
        // screen is refused, and the shift window test relies on both.
        carpeta.añade_usuario(QStringLiteral("ANA"), QStringLiteral("Ana"), {}, { QStringLiteral("C111") });
        carpeta.abre();
        estado().UsuarioActual = QStringLiteral("ANA");
        pos::registra_modulo();
        backoffice::registra_modulo();
        // These registrations come after those of the two modules, because the tests count on the
        // recording windows being the ones opened under these names.
        for (const char* n : { "frmCierreCaja", "frmTicket1024So", "frmControlPresencia" }) {
            const QString nombre = QString::fromLatin1(n);
            registra_formulario(nombre, [this, nombre] { return new VentanaCaja(nombre, &abiertas); });
        }
        w = test::crea_ventana_principal();
        // The shared state gets a plain pointer; w remains the owner, and TearDown destroys the
        // window through it.
        estado().FormularioPrincipal = w.get();
        auto& b = *estado().BaseDatosEmpresa;
        // Emptying the table first makes shift 4 the one at index 0, which entra_en_el_turno
        // picks.
        b.execute(QStringLiteral("DELETE FROM [Turnos]"));
        // Two values come back in the tests: the till "3 - Barra" reaches the opened window as 3,
        // and the code 4 is stored as the last shift used.
        b.execute(QStringLiteral("INSERT INTO [Turnos] ([Codigo], [Nombre], [Estado], [Caja], [Terminal]) VALUES "
                                 "(4, 'T4', 'Abierto', '3 - Barra', 0)"));
        b.execute(QStringLiteral("INSERT INTO [Camareros a Turnos] ([Camarero], [Turno]) VALUES (1, 4)"));
    }
    // The window goes first, while the company and the test environment are still there, and then
    // the login and updater hooks are cleared, so tests that register a login need no cleanup of
    // their own.
    void TearDown() override { test::cierra_programa(w); }
    // Enters the first shift of the shift window as soon as it shows.
    void entra_en_el_turno()
    {
        // Call this before the command that opens the shift window: the command blocks in the
        // window's own event loop, and the queued shot fires inside that loop. It serves one
        // opening, and if another window or none is modal at that moment it does nothing.
        QTimer::singleShot(0, [] {
            if (auto* f = qobject_cast<pos::frmInicioTicket*>(QApplication::activeModalWidget()))
                f->pTurnos_Click(0);
        });
    }

    // Declared before carpeta, which is built on it, and so destroyed after it.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    std::unique_ptr<frmVenquor> w;
    QStringList abiertas;
};

TEST_F(Accesos, TheSeededTableGivesFourteenButtonsTwoToARow)
{
    frmAccesosDirectos panel;
    // Fills the panel without showing it, so the order and the geometry can be checked on a hidden
    // window.
    panel.carga();
    QStringList comandos;
    for (QToolButton* b : panel.botones())
        comandos << b->objectName();
    // Each button carries its command as object name, so this compares both the set of commands
    // and their order.
    EXPECT_EQ(comandos,
        (QStringList { "Artículos", "Familias de Artículos", "Clientes", "Proveedores", "Camareros", "Mesas",
            "Diseño de Salones", "Tickets", "Facturas de Venta", "Facturas de Compra", "Cierre de Caja",
            "Formatos Impresión Documentos", "Configuración", "Salir" }));
    // Two to a row: buttons 0 and 1 share a height, button 2 starts the next row, and the panel is
    // as wide as two buttons. The presence button spans that width right below the toolbar.
    const QToolButton* primero = panel.botones()[0];
    const QToolButton* segundo = panel.botones()[1];
    const QToolButton* tercero = panel.botones()[2];
    EXPECT_EQ(segundo->y(), primero->y());
    EXPECT_GT(tercero->y(), primero->y());
    EXPECT_EQ(panel.width(), 2 * primero->width());
    EXPECT_EQ(panel.CmdControlPresencia()->width(), panel.width());
    EXPECT_EQ(panel.CmdControlPresencia()->y(), panel.toolAccesos()->height());
    EXPECT_EQ(panel.botones()[2]->toolTip(), QStringLiteral("Clientes"));
    // The buttons made as a panel first shows are shown with it.
    frmAccesosDirectos mostrado;
    // There is no carga() here: showing the panel has to load the buttons by itself.
    mostrado.show();
    // Checked before the loop, which would pass without testing anything on an empty list.
    ASSERT_EQ(mostrado.botones().size(), 14);
    for (QToolButton* b : mostrado.botones())
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
}

TEST_F(Accesos, CommandsComeFromThePanelsOwnTable)
{
    struct Caso {
        const char* comando;
        const char* accion;
    };
    // Pairs of a command's text and the action expected for it, where an empty action means that
    // the text is not known. "Clientes" gives mnuFicClientes_Click, while "clientes" gives nothing
    // because case counts.
    const Caso casos[] = {
        { "Clientes", "mnuFicClientes_Click" }, { "Cierre de Caja", "mnuInfCierreCaja_Click" },
        { "Datos Empresa", "mnuFicEmpresas_Click" }, { "clientes", "" }, // exact text only
        { "Reservas", "" }, { "Agenda", "" }, { "mnuFicSalir_Click", "" }, // a command name in the file runs nothing
    };
    for (const Caso& c : casos)
        EXPECT_EQ(accion_acceso(QString::fromUtf8(c.comando)), QString::fromUtf8(c.accion)) << c.comando;
    // An unknown name yields an empty image name rather than some default picture.
    EXPECT_TRUE(imagen_acceso(QStringLiteral("Salones")).isEmpty());

    // A row made visible for a command not in the table shows and does nothing.
    auto& b = *estado().BaseDatosEmpresa;
    // The seeded rows go, so that the panel holds exactly the two inserted below and their
    // positions are known.
    b.execute(QStringLiteral("DELETE FROM [Accesos Directos]"));
    b.execute(QStringLiteral("INSERT INTO [Accesos Directos] ([Orden], [Comando], [Visible], [Texto]) VALUES (1, "
                             "'mnuFicSalir_Click', ?, 'Fuera')"),
        { true });
    b.execute(QStringLiteral("INSERT INTO [Accesos Directos] ([Orden], [Comando], [Visible], [Texto]) VALUES (2, "
                             "'Cierre de Caja', ?, 'Cierre')"),
        { true });
    frmAccesosDirectos panel;
    panel.carga();
    ASSERT_EQ(panel.botones().size(), 2);
    EXPECT_EQ(panel.botones()[0]->text(), QStringLiteral("Fuera"));
    // The text looks like a menu command, but it is looked up as a shortcut name and finds no
    // action, so abiertas stays empty.
    panel.toolAccesos_ButtonClick(QStringLiteral("mnuFicSalir_Click"));
    EXPECT_TRUE(abiertas.isEmpty());
    // Queued before the click, since the click does not return until the shift window has closed.
    entra_en_el_turno();
    panel.toolAccesos_ButtonClick(QStringLiteral("Cierre de Caja"));
    EXPECT_EQ(abiertas, QStringList { QStringLiteral("frmCierreCaja:3") });
    panel.CmdControlPresencia_Click();
    // Nothing follows the colon: the presence window opens without passing through the shift
    // window and is given no till.
    EXPECT_EQ(abiertas.last(), QStringLiteral("frmControlPresencia:"));
}

TEST_F(Accesos, ShiftWindowStandsBeforeTheTicketScreenAndTheClosing)
{
    // Without the right the shift window does not open.
    w->ejecuta_orden(QStringLiteral("mnuVenTickets"));
    // Nothing was queued to answer a shift window here. The refusal comes first, as a message
    // naming ANA.
    EXPECT_TRUE(abiertas.isEmpty());
    EXPECT_EQ(env.windows().messages().last(), texto_sin_acceso(QStringLiteral("ANA")));

    entra_en_el_turno();
    w->ejecuta_orden(QStringLiteral("mnuInfCierreCaja"));
    EXPECT_EQ(abiertas, QStringList { QStringLiteral("frmCierreCaja:3") });
    // Entering the shift also stores its code, 4, in the settings; the till number 3 is a separate
    // value.
    EXPECT_EQ(settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno")), QStringLiteral("4"));

    // Cancelling the shift window opens nothing.
    QTimer::singleShot(0, [] {
        if (auto* f = qobject_cast<pos::frmInicioTicket*>(QApplication::activeModalWidget()))
            f->btnCancelar_Click();
    });
    w->ejecuta_orden(QStringLiteral("mnuInfCierreCaja"));
    // The single entry is the one from the closing opened above; the cancelled attempt adds none.
    EXPECT_EQ(abiertas.size(), 1);
}

TEST_F(Accesos, PanelShowsBesideTheMainWindowAndReadsTheKey)
{
    frmAccesosDirectos panel;
    panel.carga();
    estado().CarpetaTrabajo = QStringLiteral("/datos");
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    // The answer is prepared before the key is pressed, because the input box is asked for while
    // the key is being handled.
    env.windows().answerInput(QStringLiteral("/datos/01.MDB"));
    QTest::keyClick(&panel, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    const auto vistos = env.windows().shown();
    // Two things show in order: the input box, which has the work folder and the company file
    // joined as its argument, then the folder opened as a document.
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[0].title, QStringLiteral("Aqui esta el nombre de la empresa"));
    EXPECT_EQ(vistos[0].arguments, QStringList { QStringLiteral("/datos/01.MDB") });
    EXPECT_EQ(vistos[1].kind, QStringLiteral("document"));
    EXPECT_EQ(vistos[1].text, QStringLiteral("/datos"));
}

TEST_F(Accesos, PanelOpensWithTheCompanyAtTheLeftEdge)
{
    // As in the running program: the columns the company comes without are passed over.
    estado().CapturaErrores = true;
    // The fixture already opened a company. Dropping it and marking none as chosen makes the
    // activation below go through the opening itself, guided by the stored "ultima" setting and
    // let through by the login hook.
    estado().BaseDatosEmpresa.reset();
    estado().FicheroEmpresa.clear();
    estado().SinEmpresaElegida = true;
    registra_login([] { return true; });
    env.settingsStore().save(QStringLiteral("Empresa"), QStringLiteral("ultima"), QStringLiteral("01.MDB"));
    w->resize(1024, 740);
    w->show();
    w->MDIForm_Activate();
    // Stops here if the company did not open, since the panel checked below comes with it.
    ASSERT_FALSE(estado().FicheroEmpresa.isEmpty());
    const auto paneles = w->findChildren<frmAccesosDirectos*>();
    ASSERT_EQ(paneles.size(), 1);
    // The MDI area wraps an added widget in a frame, so the position and the window flags to check
    // are those of the parent.
    auto* sub = qobject_cast<QMdiSubWindow*>(paneles[0]->parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_TRUE(sub->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(sub->x(), 0);
    EXPECT_EQ(paneles[0]->botones().size(), 14);
}

// Closing a window gives the front back to the window worked in before it,
// not to the shortcuts panel, also when a button of the panel opened it.
TEST_F(Accesos, AClosingWindowHandsTheFrontToTheWindowBeforeItNotToThePanel)
{
    estado().CapturaErrores = true;
    estado().BaseDatosEmpresa.reset();
    estado().FicheroEmpresa.clear();
    estado().SinEmpresaElegida = true;
    registra_login([] { return true; });
    env.settingsStore().save(QStringLiteral("Empresa"), QStringLiteral("ultima"), QStringLiteral("01.MDB"));
    w->resize(1024, 740);
    w->show();
    w->MDIForm_Activate();
    const auto paneles = w->findChildren<frmAccesosDirectos*>();
    ASSERT_EQ(paneles.size(), 1);
    auto* panel = qobject_cast<QMdiSubWindow*>(paneles[0]->parentWidget());
    ASSERT_TRUE(panel);

    // Opens an empty titled window in the MDI area. Its frame is deleted after closing, so the
    // returned pointer must not be used once close() has been called. The short wait lets the
    // activation settle before the next step.
    auto abre = [this](const QString& titulo) {
        auto* v = new QWidget;
        v->setWindowTitle(titulo);
        QMdiSubWindow* sub = w->mdi->addSubWindow(v);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(400, 300);
        sub->show();
        QTest::qWait(10);
        return sub;
    };
    // Stacking order runs from bottom to top, so the last entry is the window in front. This is
    // checked apart from the active window, because the two can differ.
    auto al_frente = [this] {
        const auto pila = w->mdi->subWindowList(QMdiArea::StackingOrder);
        return pila.isEmpty() ? QString() : pila.last()->windowTitle();
    };
    auto activa = [this] {
        QMdiSubWindow* s = w->mdi->activeSubWindow();
        return s ? s->windowTitle() : QString();
    };

    QMdiSubWindow* articulos = abre(QStringLiteral("Artículos"));
    // A window opened from the menu, then closed.
    QMdiSubWindow* clientes = abre(QStringLiteral("Clientes"));
    clientes->close();
    // The front is handed over once the closed window is gone, which takes
    // longer on a loaded machine.
    QTest::qWaitFor([&] { return activa() == QStringLiteral("Artículos"); }, 2000);
    EXPECT_EQ(activa(), QStringLiteral("Artículos"));
    EXPECT_EQ(al_frente(), QStringLiteral("Artículos"));

    // A window opened from the panel (which the click made active), then closed.
    w->mdi->setActiveSubWindow(panel);
    // The panel was the active window just before this one, so going back to the most recently
    // active window would land on the panel. The expected result is Artículos, the last window
    // worked in.
    QMdiSubWindow* familias = abre(QStringLiteral("Familias"));
    familias->close();
    // The result of the wait is not used: on a timeout the expectations that follow fail and show
    // which title was found instead.
    QTest::qWaitFor([&] { return activa() == QStringLiteral("Artículos"); }, 2000);
    EXPECT_EQ(activa(), QStringLiteral("Artículos"));
    EXPECT_EQ(al_frente(), QStringLiteral("Artículos"));

    // With no other window left, the panel is what remains.
    articulos->close();
    QTest::qWaitFor([&] { return w->mdi->activeSubWindow() == panel; }, 2000);
    EXPECT_EQ(w->mdi->activeSubWindow(), panel);
}

// On the real windows: Facturas de Venta, then "Facturar un cliente" over it,
// left by its "Salir" (which asks about the invoice being entered). The
// invoices are in front again with the focus, the panel behind them.
TEST_F(Accesos, TheWindowUnderAClosedOneComesBackInFrontWithTheFocus)
{
    // The real message boxes, answered by a click.
    QtWindowServices cajas;
    // From here on messages are true modal boxes that block the caller, so the answers can no
    // longer be queued beforehand as with env.windows().
    setServices(&cajas);
    QStringList preguntas;
    QTimer responde;
    // The timer keeps firing inside a box's own event loop, which is how a blocked box gets
    // answered. It notes the text, then clicks No, or the first button when the box has no No.
    QObject::connect(&responde, &QTimer::timeout, [&preguntas] {
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); caja && caja->isVisible()) {
            preguntas << caja->text();
            QAbstractButton* no = caja->button(QMessageBox::No);
            (no ? no : caja->buttons().value(0))->click();
        }
    });
    responde.start(10);
    estado().CapturaErrores = true;
    estado().BaseDatosEmpresa.reset();
    estado().FicheroEmpresa.clear();
    estado().SinEmpresaElegida = true;
    registra_login([] { return true; });
    // ANA lacks what this route needs, so a second user with C71 as well takes her place.
    carpeta.añade_usuario(QStringLiteral("JEFE"), QStringLiteral("Jefe"), {}, { QStringLiteral("C71"), QStringLiteral("C111") });
    estado().UsuarioActual = QStringLiteral("JEFE");
    editores::registra_modulo();
    // Runs after the change of user and the registration of the editors, so that it takes both
    // into account.
    w->actualiza_disponibles();
    env.settingsStore().save(QStringLiteral("Empresa"), QStringLiteral("ultima"), QStringLiteral("01.MDB"));
    w->resize(1024, 740);
    w->show();
    w->activateWindow();
    // Needed for the focus check at the end: Qt reports no focus widget while none of the
    // program's windows is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->MDIForm_Activate();
    const auto paneles = w->findChildren<frmAccesosDirectos*>();
    ASSERT_EQ(paneles.size(), 1);
    auto* panel = qobject_cast<QMdiSubWindow*>(paneles[0]->parentWidget());
    ASSERT_TRUE(panel);

    w->mnuVenFacturas_Click();
    QTest::qWait(20);
    QMdiSubWindow* facturas = w->mdi->activeSubWindow();
    // Makes sure that the invoices really opened and that the panel was not simply still active.
    ASSERT_TRUE(facturas && facturas != panel);
    // From the panel, which the click made active.
    w->mdi->setActiveSubWindow(panel);
    w->mnuVenFacCliente_Click();
    QTest::qWait(20);
    QMdiSubWindow* cliente = w->mdi->activeSubWindow();
    ASSERT_TRUE(cliente && cliente != facturas && cliente != panel);
    // A guarded pointer, which turns null when the window is deleted, so the wait below can see it
    // go without touching freed memory.
    const QPointer<QWidget> ventana = cliente->widget();
    ASSERT_TRUE(ventana);
    QAction* salir = ventana->findChild<QAction*>(QStringLiteral("salir"));
    ASSERT_TRUE(salir);
    salir->trigger();
    // Both must hold, the customer window deleted and the invoices active, as the front is handed
    // over only after the closing has run through the event loop.
    QTest::qWaitFor([&] { return !ventana && w->mdi->activeSubWindow() == facturas; }, 3000);
    responde.stop();
    // Exactly one box is allowed over the whole route, the start of the company included. If there
    // were more, their texts are printed joined by a bar.
    EXPECT_EQ(preguntas.size(), 1) << preguntas.join(u'|').toStdString();

    EXPECT_FALSE(ventana);
    EXPECT_EQ(w->mdi->activeSubWindow(), facturas);
    const auto pila = w->mdi->subWindowList(QMdiArea::StackingOrder);
    ASSERT_FALSE(pila.isEmpty());
    EXPECT_EQ(pila.last(), facturas);
    // Being in front is not enough: the keyboard focus must also lie within the invoices' frame,
    // or typing would go elsewhere.
    QWidget* foco = QApplication::focusWidget();
    EXPECT_TRUE(foco && facturas->isAncestorOf(foco)) << (foco ? foco->metaObject()->className() : "no focus");
}

// The options window left with its changes saved ("Sí" to the question of
// its close, a real message box): its frame goes with it.
TEST_F(Accesos, TheOptionsWindowLeftWithItsChangesSavedTakesItsFrameAlong)
{
    estado().CapturaErrores = true;
    estado().BaseDatosEmpresa.reset();
    estado().FicheroEmpresa.clear();
    estado().SinEmpresaElegida = true;
    registra_login([] { return true; });
    // The options command needs a user with other rights than ANA's, so this one is added and made
    // current before the available commands are refreshed.
    carpeta.añade_usuario(
        QStringLiteral("JEFE"), QStringLiteral("Jefe"), {}, { QStringLiteral("C151"), QStringLiteral("C153"), QStringLiteral("C111") });
    estado().UsuarioActual = QStringLiteral("JEFE");
    opciones::registra_modulo();
    w->actualiza_disponibles();
    QtWindowServices cajas;
    setServices(&cajas);
    QStringList preguntas;
    QTimer responde;
    QObject::connect(&responde, &QTimer::timeout, [&preguntas] {
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); caja && caja->isVisible()) {
            preguntas << caja->text();
            // Yes this time, so that leaving the window takes the path that saves the changes.
            QAbstractButton* si = caja->button(QMessageBox::Yes);
            (si ? si : caja->buttons().value(0))->click();
        }
    });
    responde.start(10);
    env.settingsStore().save(QStringLiteral("Empresa"), QStringLiteral("ultima"), QStringLiteral("01.MDB"));
    w->resize(1024, 740);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->MDIForm_Activate();

    ASSERT_TRUE(w->ejecuta_orden(QStringLiteral("mnuUtiOpcionesGenerales")));
    QTest::qWait(20);
    QMdiSubWindow* marco = w->mdi->activeSubWindow();
    ASSERT_TRUE(marco && marco->widget());
    auto* opciones = qobject_cast<opciones::frmOpcionesGenerales*>(marco->widget());
    ASSERT_TRUE(opciones);
    // The frame may be deleted or merely hidden on closing. The guarded pointer lets both outcomes
    // be tested safely.
    const QPointer<QMdiSubWindow> vigilado = marco;
    // Toggling one box creates an unsaved change. The check on marcado() confirms it, because
    // without a pending change leaving would have nothing to ask about.
    opciones->casilla(QStringLiteral("chkDual"))->toggle();
    ASSERT_TRUE(opciones->marcado());
    opciones->accion(QStringLiteral("salir"))->trigger();
    QTest::qWaitFor([&] { return !vigilado || vigilado->isHidden(); }, 3000);
    responde.stop();
    // Proves that the question was asked, so the frame went away after a save and not after a
    // plain close.
    EXPECT_FALSE(preguntas.isEmpty());
    EXPECT_TRUE(!vigilado || vigilado->isHidden()) << "an empty frame stays";
}

} // namespace
