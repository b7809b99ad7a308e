// The main window: its menu bar and toolbar built from the tables, the
// company menus, the commands run through the window, the caption and the
// exit.
#include "backoffice/frmvenquor.h"
#include "core/actualizador.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "core/login.h"
#include "core/menusempresa.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "backoffice/menuprincipal.h"
#include "platform/ui/iconos.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QIcon>
#include <QToolButton>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QFile>
#include <QMdiArea>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

using namespace vq;
using namespace vq::backoffice;

namespace {

// The fixture builds a real main window over a folder with one company and two users, and cuts it
// off from what a test cannot have: ending the program is counted in finales and the company
// chooser does nothing. Two forms are registered as plain widgets, noted in creadas as they are
// made, so a test can follow a command from the menu or toolbar to the window it opens. No user is
// logged in and the company menus stay hidden until a test changes that.
class Ventana : public ::testing::Test {
protected:
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    std::unique_ptr<frmVenquor> w;
    int finales = 0;
    // Holds pointers without owning them. An entry stays in the list after its window has been
    // deleted, so from then on it may be counted but not used.
    QList<QWidget*> creadas;

    void SetUp() override
    {
        // As the program does: with its pictures the toolbar fits the window.
        installIconTheme();
        registra_actualizador([] { return QStringList(); });
        // ANA can use the commands guarded by "C81" and "C111"; LUIS gets no rights, for the
        // refusals.
        carpeta.añade_usuario(
            QStringLiteral("ANA"), QStringLiteral("Ana"), {}, { QStringLiteral("C81"), QStringLiteral("C111") });
        carpeta.añade_usuario(QStringLiteral("LUIS"), QStringLiteral("Luis"));
        carpeta.pon_datos_empresa({ { QStringLiteral("Nombre"), QStringLiteral("BAR") } });
        // These are the forms that open in most tests. The commands of a form that is not
        // registered, such as mnuFicClientes, stay disabled and open nothing.
        for (const char* n : { "frmFacCompras", "frmListados347" }) {
            registra_formulario(QString::fromUtf8(n), [this] {
                auto* v = new QWidget;
                creadas << v;
                return v;
            });
        }
        nueva_ventana();
    }
    void TearDown() override
    {
        w.reset();
        // The login and updater functions are registered for the whole program, and a test's login
        // may refer to its local variables, so both are emptied after each test.
        registra_login({});
        registra_actualizador({});
        cierra_base_usuarios();
    }
    void nueva_ventana()
    {
        // The old window goes first; by assignment alone the new one would be built while the old
        // one still existed.
        w.reset();
        w = std::make_unique<frmVenquor>();
        // The unique_ptr owns the window. If closing deleted it as well, the tests that close it
        // could not look at it afterwards and it would be deleted twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->fin_programa = [this] { ++finales; };
        w->selector_empresa = [] {};
    }
    // An action's own visible flag does not depend on the window being shown, so this works on a
    // window that has not appeared yet. The names keep the order of the menu.
    QStringList visibles(const QList<QAction*>& acciones)
    {
        QStringList r;
        for (QAction* a : acciones) {
            if (a->isVisible())
                r << a->objectName();
        }
        return r;
    }
    QMenu* menu(const char* nombre) { return w->findChild<QMenu*>(QString::fromUtf8(nombre)); }
};

} // namespace

TEST_F(Ventana, MenuBarFollowsTheTable)
{
    muestra_menus_empresa();
    // The function calls itself for submenus, so it needs a named type instead of auto. An ASSERT
    // inside it leaves just the level where it fails, and the levels above go on comparing.
    std::function<void(const QString&, const QList<QAction*>&)> compara
        = [&](const QString& padre, const QList<QAction*>& acciones) {
              const auto entradas = entradas_de(padre);
              // The sizes must agree before the loop, which uses one index for both lists.
              ASSERT_EQ(acciones.size(), entradas.size()) << padre.toStdString();
              for (int i = 0; i < entradas.size(); ++i) {
                  const EntradaMenu* e = entradas[i];
                  QAction* a = acciones[i];
                  // The traces of the outer levels stay active during the recursion, so a failure
                  // deep in a submenu is reported with the names of all the menus above it.
                  SCOPED_TRACE(e->nombre.toStdString());
                  EXPECT_EQ(a->objectName(), e->nombre);
                  EXPECT_EQ(a->isSeparator(), e->tipo == TipoEntrada::Separador);
                  if (!a->isSeparator()) {
                      EXPECT_EQ(a->text(), e->titulo);
                  }
                  EXPECT_EQ(a->shortcut(), e->atajo.isEmpty() ? QKeySequence() : QKeySequence(e->atajo));
                  EXPECT_EQ(a->isVisible(), !e->oculta);
                  if (e->tipo == TipoEntrada::Menu)
                      compara(e->nombre, a->menu()->actions());
              }
          };
    compara(QString(), w->menuBar()->actions());
    EXPECT_TRUE(w->toolAlquiler->isVisibleTo(w.get()));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Morvel Quorvanta"));
}

TEST_F(Ventana, WithoutACompanyOnlyTheCompanyEntries)
{
    EXPECT_EQ(visibles(w->menuBar()->actions()), QStringList { QStringLiteral("mnuEmpresa") });
    EXPECT_EQ(visibles(menu("mnuEmpresa")->actions()),
        (QStringList { QStringLiteral("mnuEmpSeleccion"), QStringLiteral("mnuEmpEliminar"),
            QStringLiteral("mnuSelUsuario"), QStringLiteral("mnuFicSalir") }));
    // The main window is not shown here, so isVisible() would be false in any case; isVisibleTo()
    // asks whether the toolbar would appear together with it.
    EXPECT_FALSE(w->toolAlquiler->isVisibleTo(w.get()));

    muestra_menus_empresa();
    EXPECT_EQ(visibles(w->menuBar()->actions()).size(), 10);
    // The company menu grows from the four entries checked above to seven once a company is open.
    EXPECT_EQ(visibles(menu("mnuEmpresa")->actions()).size(), 7);
    EXPECT_EQ(visibles(menu("mnuVentana")->actions()), QStringList { QStringLiteral("mnuVenOrganizar") });
    EXPECT_EQ(visibles(menu("mnuAyuda")->actions()),
        (QStringList { QStringLiteral("mnuAyuConexion"), QStringLiteral("mnuAyuAcerca") }));
}

TEST_F(Ventana, ActivationSetsTheCaptionAndThenShowsTheMenus)
{
    // As in the running program, where the start window has turned error
    // trapping on: the columns the company comes without are passed over.
    estado().CapturaErrores = true;
    int logins = 0;
    registra_login([&] {
        ++logins;
        estado().UsuarioActual = QStringLiteral("ANA");
        return true;
    });
    // The company to reopen has to be stored before the first activation, which reads it after the
    // login.
    env.settingsStore().save(QStringLiteral("Empresa"), QStringLiteral("ultima"), QStringLiteral("01.MDB"));
    w->MDIForm_Activate();
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Morvel Quorvanta. Usuario: ANA. Empresa: 1 - BAR"));
    EXPECT_EQ(w->panel_estado(2), estado().CarpetaTrabajo);
    // The first activation logs in, opens the company and sets the caption, but leaves the menus
    // hidden; they appear with the second one, which must not ask for the login again.
    EXPECT_FALSE(menu("mnuFichero")->menuAction()->isVisible());

    w->MDIForm_Activate();
    EXPECT_TRUE(menu("mnuFichero")->menuAction()->isVisible());
    EXPECT_TRUE(w->toolAlquiler->isVisibleTo(w.get()));
    EXPECT_FALSE(w->boton(QStringLiteral("cashguard"))->isVisible());
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(finales, 0);
}

TEST_F(Ventana, CancelledLoginEndsWithoutTheQuestion)
{
    registra_login([] {
        estado().UsuarioActual = kNingunUsuarioActivo;
        return false;
    });
    w->show();
    w->MDIForm_Activate();
    // The program ends once and no message was shown: a cancelled login closes the window without
    // the question that the normal exit asks.
    EXPECT_EQ(finales, 1);
    EXPECT_TRUE(w->CerrarSinPreguntar());
    EXPECT_TRUE(env.windows().shown().isEmpty());
}

TEST_F(Ventana, ExitRunsTheBackup)
{
    estado().UsuarioActual = QStringLiteral("ANA");
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    estado().CarpetaCopias = QStringLiteral("COPIAS");
    estado().NumCopiasAutomaticas = 10;
    w->show();

    // The question of the exit takes the answer queued here. With No the window stays and the
    // program goes on; with Yes, asked this time from the toolbar, it closes and ends once.
    env.windows().answerMessage(MsgResult::No);
    w->mnuFicSalir_Click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(finales, 0);

    env.windows().answerMessage(MsgResult::Yes);
    w->toolAlquiler_ButtonClick(QStringLiteral("salir"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(finales, 1);
    // Two attempts give two messages, one question each, so the backup made on the way out shows
    // nothing of its own.
    EXPECT_EQ(env.windows().messages().size(), 2);
    EXPECT_EQ(
        QDir(env.path(QStringLiteral("COPIAS"))).entryList({ QStringLiteral("01_*.ZIP") }, QDir::Files).size(), 1);
}

TEST_F(Ventana, CommandsOpenTheirWindows)
{
    estado().UsuarioActual = QStringLiteral("ANA");
    muestra_menus_empresa();
    w->show();
    // Brings the enabled state of the entries up to date: the purchase command has its registered
    // form, while the customers' form is missing.
    w->actualiza_disponibles();
    EXPECT_TRUE(w->entrada(QStringLiteral("mnuComFacturas"))->isEnabled());
    EXPECT_FALSE(w->entrada(QStringLiteral("mnuFicClientes"))->isEnabled());

    // Two choices, two windows, each with its kind set before it shows.
    w->mnuComFacturas_Click();
    // The name is matched without regard to case and may carry the "_click" ending; further down
    // the same function takes a name without the ending.
    EXPECT_TRUE(w->ejecuta_orden(QStringLiteral("MNUCOMNOTAS_click")));
    ASSERT_EQ(creadas.size(), 2);
    EXPECT_EQ(creadas[0]->property("NombreDocumento").toString(), QStringLiteral("Facturas de Compra"));
    EXPECT_EQ(creadas[1]->property("NombreDocumento").toString(), QStringLiteral("Notas de Compra"));
    EXPECT_EQ(w->mdi->subWindowList().size(), 2);

    // A window that closes itself takes its frame with it; one that refuses
    // to close keeps both.
    class Rehusa : public QObject {
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Close) {
                e->ignore();
                return true;
            }
            return false;
        }
    } rehusa;
    creadas[1]->installEventFilter(&rehusa);
    creadas[1]->close();
    QCoreApplication::processEvents();
    // Windows that delete themselves do so through a deferred event, which processEvents() does
    // not deliver at this level. It is sent explicitly, so the count below is not taken too early;
    // here it shows that nothing was waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->mdi->subWindowList().size(), 2);
    creadas[1]->removeEventFilter(&rehusa);
    creadas[1]->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(w->mdi->subWindowList().size(), 1);
    EXPECT_EQ(w->mdi->subWindowList().first()->widget(), creadas[0]);

    // The single window of the tax-form listing is reused with new inputs.
    w->mnuInfGrandesClientes_Click();
    w->ejecuta_orden(QStringLiteral("mnuInfGrandesProveedores"));
    // Two commands have added just one window, from two to three, and the properties below hold
    // the inputs of the second command.
    ASSERT_EQ(creadas.size(), 3);
    EXPECT_EQ(creadas[2]->property("tipo").toString(), u"Proveedor");
    EXPECT_EQ(creadas[2]->property("CompraVenta").toString(), u"Compra");

    // A command whose window is missing does nothing at all.
    w->mnuFicClientes_Click();
    EXPECT_TRUE(env.windows().shown().isEmpty());

    // "&Cerrar Todas" closes what the commands opened.
    w->mnuVenOrganizar_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->mdi->subWindowList().isEmpty());

    // The toolbar runs the same command, with its right check.
    estado().UsuarioActual = QStringLiteral("LUIS");
    w->toolAlquiler_ButtonClick(QStringLiteral("facturascompra"));
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("El usuario actual LUIS no tiene acceso a esta opción.") });
    // The refused command must not have created its window either, so the count stays at three.
    EXPECT_EQ(creadas.size(), 3);
}

namespace {
// A window of the menu that notes each input as it is set, and closes at once
// when it is shown modally.
class Receptora : public QWidget {
public:
    // The list belongs to the test and is kept by reference: the windows are deleted after each
    // command, but what they noted is still needed for the comparison.
    explicit Receptora(QList<QPair<QString, QVariant>>& recibidas)
        : m_recibidas(recibidas)
    {
    }

protected:
    bool event(QEvent* e) override
    {
        // Qt sends this event during setProperty() itself, once the value is stored, so property()
        // already returns the new value and the entries keep the order in which they were set.
        if (e->type() == QEvent::DynamicPropertyChange) {
            const QByteArray nombre = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
            m_recibidas.append({ QString::fromLatin1(nombre), property(nombre) });
        } else if (e->type() == QEvent::Show && windowModality() != Qt::NonModal) {
            // A modal window would hold the test until somebody closed it. The timer of zero
            // closes it as soon as its event loop runs; windows that are not modal stay open until
            // the test closes them.
            QTimer::singleShot(0, this, &QWidget::close);
        }
        return QWidget::event(e);
    }

private:
    QList<QPair<QString, QVariant>>& m_recibidas;
};
} // namespace

TEST_F(Ventana, EveryMenuInputReachesItsWindowUnderItsName)
{
    // The user needs the rights of every command tried below, since a refused one would set no
    // inputs and show a message instead.
    carpeta.añade_usuario(QStringLiteral("JEFE"), QStringLiteral("Jefe"), {},
        QStringLiteral("C11 C22 C24 C41 C51 C61 C71 C81 C91 C101 C111 C121 C131 C141 C151 C161").split(u' '));
    estado().UsuarioActual = QStringLiteral("JEFE");

    QList<QPair<QString, QVariant>> recibidas;
    for (const EntradaMenu& e : tabla_menus()) {
        // Entries without inputs have nothing to compare, so their forms are not registered here.
        if (!e.propiedades.isEmpty())
            registra_formulario(e.ventana, [&recibidas] { return new Receptora(recibidas); });
    }
    muestra_menus_empresa();
    w->show();
    w->actualiza_disponibles();

    QSet<QString> nombres;
    for (const EntradaMenu& e : tabla_menus()) {
        if (e.propiedades.isEmpty())
            continue;
        SCOPED_TRACE(e.nombre.toStdString());
        QList<QPair<QString, QVariant>> esperadas;
        for (const auto& [entrada, valor] : e.propiedades) {
            const char* nombre = nombre_entrada(entrada);
            ASSERT_NE(nombre, nullptr) << "an input outside the known list";
            esperadas.append({ QString::fromLatin1(nombre), valor });
            nombres.insert(QString::fromLatin1(nombre));
        }
        // Emptied before each command, so that inputs of the previous window cannot be taken for
        // those of this one.
        recibidas.clear();
        QAction* orden = w->entrada(e.nombre);
        ASSERT_TRUE(orden->isEnabled());
        orden->trigger();
        // Comparing the lists checks names, values and order together, and also that nothing extra
        // was set.
        EXPECT_EQ(recibidas, esperadas);
        // Each command gets a window of its own, single instances included.
        w->mnuVenOrganizar_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // An empty message list confirms that no command was refused on the way.
    EXPECT_TRUE(env.windows().messages().isEmpty());
    // The names the windows read, exactly as they have always been.
    EXPECT_EQ(nombres,
        (QSet<QString> { QStringLiteral("NombreDocumento"), QStringLiteral("tabla"), QStringLiteral("tabla2"),
            QStringLiteral("modelo"), QStringLiteral("tipo"), QStringLiteral("CompraVenta") }));
}

TEST_F(Ventana, CommandsAreReachableByName)
{
    const QMetaObject* mo = w->metaObject();
    const QStringList privadas { QStringLiteral("mnuFicReservas"), QStringLiteral("mnuFicDetalles"),
        QStringLiteral("mnuFicTerminales"), QStringLiteral("mnuFicTurnos"), QStringLiteral("mnuVenFacturasRec"),
        QStringLiteral("mnuVenFacClienteTickets") };
    for (const EntradaMenu& e : tabla_menus()) {
        if (e.tipo != TipoEntrada::Orden)
            continue;
        int encontrados = 0;
        // The count starts at methodOffset() to pass over what is inherited from the Qt classes
        // and look just at the window's own methods.
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (QString::fromLatin1(m.name()).compare(nombre_orden(e.nombre), Qt::CaseInsensitive) == 0) {
                ++encontrados;
                // Commands outside the list above must be public and those in it must not; a wrong
                // access on either side fails here.
                EXPECT_EQ(m.access() == QMetaMethod::Public, !privadas.contains(e.nombre)) << e.nombre.toStdString();
            }
        }
        // Zero would mean that the table names a command the window does not have, and more than
        // one that the name without regard to case is ambiguous.
        EXPECT_EQ(encontrados, 1) << e.nombre.toStdString();
    }
    // Being found by name is not enough: a command that is not public is refused just like one
    // that does not exist.
    EXPECT_FALSE(w->ejecuta_orden(QStringLiteral("mnuFicReservas_Click")));
    EXPECT_FALSE(w->ejecuta_orden(QStringLiteral("mnuNoExiste_Click")));
}

TEST_F(Ventana, ToolbarHints)
{
    muestra_menus_empresa();
    w->show();
    // Gives the horizontal middle of a button, the only coordinate the hint needs. The window must
    // be shown first, because the buttons have no useful place before the toolbar is laid out.
    auto centro = [&](const char* clave) {
        return double(w->toolAlquiler->widgetForAction(w->boton(QString::fromUtf8(clave)))->geometry().center().x());
    };
    w->toolAlquiler_MouseMove(centro("salir"));
    EXPECT_EQ(w->panel_estado(1), QStringLiteral("Termina la ejecución del programa."));
    w->toolAlquiler_MouseMove(centro("partediario"));
    // A button without a hint has to clear the one left by the button before it, and so does a
    // position outside the buttons, such as -5.
    EXPECT_EQ(w->panel_estado(1), QString());
    w->toolAlquiler_MouseMove(centro("mesas"));
    EXPECT_EQ(w->panel_estado(1), QStringLiteral("Fichero de Mesas."));
    w->toolAlquiler_MouseMove(-5);
    EXPECT_EQ(w->panel_estado(1), QString());

    // Buttons without an action do nothing.
    for (const char* n : { "ticketspda", "partediario", "agenda", "calculadora" })
        w->toolAlquiler_ButtonClick(QString::fromUtf8(n));
    EXPECT_TRUE(env.windows().shown().isEmpty());
    EXPECT_TRUE(creadas.isEmpty());
}

// Every picture of the toolbar's table is a real file of the installed theme,
// and two buttons share one only where their image-list pictures are the same.
TEST(IconosBarra, EveryNameIsAFileOfTheInstalledTheme)
{
    ASSERT_TRUE(installIconTheme());
    // Keeps the image number last seen for each icon name, so that a second button with the same
    // icon can be compared with the earlier one.
    QHash<QString, int> imagen_de;
    for (const BotonBarra& b : tabla_barra()) {
        if (b.separador())
            continue;
        SCOPED_TRACE(b.clave.toStdString());
        ASSERT_FALSE(b.icono.isEmpty());
        EXPECT_TRUE(QIcon::hasThemeIcon(b.icono));
        const QIcon i = themeIcon(b.icono);
        // The name is compared because a theme may answer with a more general icon when the exact
        // one is missing.
        EXPECT_EQ(i.name(), b.icono);
        EXPECT_FALSE(i.pixmap(24, 24).isNull());
        // Looks for the file itself in the installed folder, since Qt can also find an icon in a
        // fallback theme elsewhere on the system.
        QDirIterator it(QDir(kCarpetaIconos).filePath(kTemaIconos), { b.icono + QStringLiteral(".svg") }, QDir::Files,
            QDirIterator::Subdirectories);
        EXPECT_TRUE(it.hasNext());
        if (imagen_de.contains(b.icono))
            EXPECT_EQ(imagen_de.value(b.icono), b.imagen);
        imagen_de.insert(b.icono, b.imagen);
    }
}

TEST_F(Ventana, ToolbarAndMenuEntriesShowThePictures)
{
    for (const BotonBarra& b : tabla_barra()) {
        if (b.separador())
            continue;
        SCOPED_TRACE(b.clave.toStdString());
        EXPECT_EQ(w->boton(b.clave)->icon().name(), b.icono);
        EXPECT_EQ(w->boton(b.clave)->toolTip(), b.consejo);
    }
    for (auto [entrada, icono] : { std::pair { "mnuFicClientes", "x-office-contact" },
             { "mnuVenFacturas", "view-financial-category-income" }, { "mnuFicCajas", "view-financial-account-cash" },
             { "mnuFicSalir", "application-exit" }, { "mnuAyuConexion", "network-connect" } })
        EXPECT_EQ(w->entrada(QString::fromUtf8(entrada))->icon().name(), QString::fromUtf8(icono)) << entrada;

    // Without the theme every button shows its caption (its key when it has
    // no tooltip) and the menu entries their text alone.
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    QIcon::setFallbackThemeName(QStringLiteral("no-such-theme"));
    // The window takes its icons while it is built, so it is made after the theme names were
    // changed. These names hold for the whole application, so the real theme is put back at once;
    // this window keeps the empty icons it has taken.
    nueva_ventana();
    installIconTheme();
    for (const char* clave : { "clientes", "salir", "Conexion" }) {
        QAction* a = w->boton(QString::fromUtf8(clave));
        EXPECT_TRUE(a->icon().isNull()) << clave;
        auto* boton = qobject_cast<QToolButton*>(w->toolAlquiler->widgetForAction(a));
        ASSERT_TRUE(boton);
        // The expected caption follows the table: a button with a tooltip shows that text, and one
        // without shows its key.
        EXPECT_EQ(boton->text(), busca_boton(QString::fromUtf8(clave))->consejo.isEmpty()
                ? QString::fromUtf8(clave)
                : busca_boton(QString::fromUtf8(clave))->consejo);
    }
    EXPECT_TRUE(w->entrada(QStringLiteral("mnuFicClientes"))->icon().isNull());
}

// Ctrl+S in a window of the work area reaches that window (which closes
// itself with it) instead of the menu's "Salir", which would ask to leave
// the program.
TEST_F(Ventana, CtrlSInAWindowOfTheWorkAreaIsThatWindowsKey)
{
    estado().UsuarioActual = QStringLiteral("ANA");
    muestra_menus_empresa();
    w->show();
    // A window that is not yet on screen cannot take the focus, and the key has to go to a box
    // that really has it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->mnuComFacturas_Click();
    ASSERT_EQ(creadas.size(), 1);
    auto* caja = new QLineEdit(creadas[0]);
    int pulsadas = 0;
    // Counts the presses of S that arrive and returns false, so the event goes on to the box as if
    // nobody were watching.
    class Cuenta : public QObject {
    public:
        int* n;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_S)
                ++*n;
            return false;
        }
    } cuenta;
    cuenta.n = &pulsadas;
    caja->installEventFilter(&cuenta);
    caja->show();
    w->activateWindow();
    caja->setFocus();
    QCoreApplication::processEvents();
    // Without the focus in this box the key would prove nothing about who receives it, so the test
    // stops here in that case.
    ASSERT_EQ(QApplication::focusWidget(), caja);
    QTest::keyClick(caja, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // Had the menu's shortcut taken the key, the box would have received no key press and the
    // count would be 0; the empty message list confirms that the question of the exit was not
    // asked.
    EXPECT_EQ(pulsadas, 1);
    EXPECT_TRUE(env.windows().messages().isEmpty());
    EXPECT_EQ(finales, 0);
    // The box belongs to the opened window and lives until TearDown, longer than the local filter,
    // so the filter is taken off first.
    caja->removeEventFilter(&cuenta);
}
