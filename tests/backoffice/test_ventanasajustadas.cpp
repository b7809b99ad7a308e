// Windows opened from the main window on a 1024×768 screen: each lies inside
// the main window's client area, its commands in view (none behind the
// toolbar's overflow arrow), and what its layout cannot fit scrolls.
#include "backoffice/frmvenquor.h"
#include "cashclosing/registro.h"
#include "core/actualizador.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "core/login.h"
#include "core/menusempresa.h"
#include "editors/frmfacventas.h"
#include "editors/registro.h"
#include "forms/formularios.h"
#include "forms/frmficharegistro.h"
#include "forms/ventanas.h"
#include "masterfiles/registro.h"
#include "platform/ui/iconos.h"
#include "pos/registro.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::backoffice;

namespace {

// Fixture that puts the main window, sized 1024×768, over a freshly opened company and measures
// real widget geometry once the event loop has laid everything out. The tests open forms by
// command name, find them as MDI frames or as the active modal widget, and compare their
// rectangles with the client area. Forms, toolbars and tab bars must fit whole; only a form's
// inner scroll area may hold more than it shows, and then only vertically. The global state points
// at the window and the database, so both are cleared after each test.
class VentanasAjustadas : public ::testing::Test {
protected:
    void SetUp() override
    {
        installIconTheme();
        registra_actualizador([] { return QStringList(); });
        carpeta.añade_usuario(QStringLiteral("ANA"), QStringLiteral("Ana"), {},
            { QStringLiteral("C41"), QStringLiteral("C51"), QStringLiteral("C91") });
        carpeta.abre();
        estado().UsuarioActual = QStringLiteral("ANA");
        estado().NombreEmpresa = QStringLiteral("BAR");
        pos::registra_modulo();
        maestros::registra_modulo();
        caja::registra_modulo();
        w = std::make_unique<frmVenquor>();
        // The unique_ptr owns the window, so closing it must not delete it as well.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Both callbacks become empty functions, so a call to them during a test does nothing.
        w->fin_programa = [] {};
        w->selector_empresa = [] {};
        // The main window of a 1024×768 screen, with the company open.
        w->setGeometry(0, 0, 1024, 768);
        muestra_menus_empresa();
        w->show();
        // The global state keeps a plain pointer to a window it does not own; TearDown clears it.
        estado().FormularioPrincipal = w.get();
        // Lets the pending show and layout events run, since sizes read before that would not be
        // the final ones.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, so its child forms are destroyed while the company database is
        // still held by the global state.
        w.reset();
        estado().FormularioPrincipal = nullptr;
        estado().BaseDatosEmpresa.reset();
        registra_login({});
        registra_actualizador({});
        cierra_base_usuarios();
    }

    // The client area in global coordinates.
    QRect cliente() const
    {
        // The viewport is the part of the MDI area that shows its windows, so its size leaves out
        // any scroll bars.
        QWidget* v = w->mdi->viewport();
        return QRect(v->mapToGlobal(QPoint(0, 0)), v->size());
    }

    // What a person sees of a record form: the whole window inside the area,
    // every toolbar button on the bar, "Salir" among them.
    static void comprueba_ficha(QWidget* ventana, const QRect& area, const char* nombre)
    {
        SCOPED_TRACE(nombre);
        auto* ficha = qobject_cast<frmFichaRegistro*>(ventana);
        ASSERT_TRUE(ficha);
        // A modal form is a window of its own, and its frame geometry, already global, includes
        // the title bar. A form inside an MDI frame is a child widget: its own rectangle is mapped
        // to global coordinates without the frame, which the caller checks apart.
        const QRect marco = ventana->isWindow() ? ventana->frameGeometry()
                                                : QRect(ventana->mapToGlobal(QPoint(0, 0)), ventana->size());
        EXPECT_TRUE(area.contains(marco)) << marco.x() << "," << marco.y() << " " << marco.width() << "x"
                                          << marco.height() << " in " << area.width() << "x" << area.height();
        QToolBar* barra = ficha->toolFichero;
        // The loop below only sees the actions that are on the bar, so a missing exit command has
        // to be caught here.
        ASSERT_TRUE(ficha->accion(QStringLiteral("salir")));
        for (QAction* a : barra->actions()) {
            if (a->isSeparator())
                continue;
            // A toolbar that is too short hides the buttons that do not fit, so an invisible
            // button means its command went behind the arrow.
            QWidget* boton = barra->widgetForAction(a);
            ASSERT_TRUE(boton) << a->objectName().toStdString();
            EXPECT_TRUE(boton->isVisible()) << a->objectName().toStdString() << " behind the overflow";
            EXPECT_TRUE(barra->rect().contains(boton->geometry())) << a->objectName().toStdString();
        }
        // The search is recursive and takes in nested tab bars. A form without tabs passes with
        // nothing checked.
        for (QTabBar* pestañas : ventana->findChildren<QTabBar*>()) {
            for (int i = 0; i < pestañas->count(); ++i)
                EXPECT_TRUE(pestañas->rect().contains(pestañas->tabRect(i)))
                    << pestañas->tabText(i).toStdString() << " cut";
        }
    }

    // The frame of a window opened inside the main window.
    QMdiSubWindow* marco_de(const char* nombre) const
    {
        // Matches by the object name of the inner form, not of the frame, and skips frames that
        // hold no widget. The first match wins; null means no such form is open.
        for (QMdiSubWindow* sub : w->mdi->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String(nombre))
                return sub;
        return nullptr;
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    std::unique_ptr<frmVenquor> w;
};

} // namespace

TEST_F(VentanasAjustadas, LasFichasNoModalesCabenEnElAreaCliente)
{
    // Each case pairs a menu command with the object name that its form must carry.
    const struct {
        const char* orden;
        const char* ventana;
    } casos[] = {
        { "mnuFicCajas", "frmcajas" },
        { "mnuFicTurnos", "frmTurnos" },
        { "mnuFicFamilias", "frmFamilias" },
        { "mnuFicMesas", "frmMesas" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.orden);
        // Calls the menu's handler by name, for example mnuFicCajas_Click; the assertion fails if
        // the window has no invokable method of that name.
        ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), (QByteArray(c.orden) + "_Click").constData()));
        QApplication::processEvents();
        QMdiSubWindow* sub = marco_de(c.ventana);
        ASSERT_TRUE(sub);
        // The frame, title bar included, lies inside the client area.
        EXPECT_TRUE(w->mdi->viewport()->rect().contains(sub->geometry()))
            << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height();
        comprueba_ficha(sub->widget(), cliente(), c.ventana);
        // At 1024 wide these forms need no sideways scrolling.
        auto* area = sub->widget()->findChild<AreaDesplazable*>();
        ASSERT_TRUE(area);
        // A maximum of 0 means the content is no wider than the view, so there is nowhere to
        // scroll to.
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
        // Closed before the next case, so that each form is measured with the previous one out of
        // the way.
        sub->close();
        QApplication::processEvents();
    }
}

TEST_F(VentanasAjustadas, LaFichaDeArticulosModalCabeYDesplazaLoQueNoCabe)
{
    bool vista = false;
    // Queued before the command because the modal form blocks until it closes: the timer fires
    // inside the form's own event loop, where the form is the active modal widget.
    QTimer::singleShot(0, [&] {
        QWidget* f = QApplication::activeModalWidget();
        if (!f || f->objectName() != u"frmArticulos")
            return;
        // Set before the checks, so the final expectation tells a form that never appeared from
        // one that failed a measurement.
        vista = true;
        comprueba_ficha(f, cliente(), "frmArticulos");
        // The card is taller than the area: it scrolls under the toolbar.
        auto* area = f->findChild<AreaDesplazable*>();
        ASSERT_TRUE(area);
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
        // Closing the form ends its event loop and lets the command below return.
        f->close();
    });
    w->ejecuta_orden(QStringLiteral("mnuFicArticulos"));
    EXPECT_TRUE(vista);
}

TEST_F(VentanasAjustadas, LaFacturaDeVentaCabeConSuBarraYSusPestanas)
{
    // The user of the fixture lacks these rights, so a second user who has them becomes the
    // current one before any sales command runs.
    carpeta.añade_usuario(QStringLiteral("EVA"), QStringLiteral("Eva"), {},
        { QStringLiteral("C71"), QStringLiteral("C72"), QStringLiteral("C73"), QStringLiteral("C74") });
    estado().UsuarioActual = QStringLiteral("EVA");
    // SetUp does not register the document editors; only this test needs them.
    editores::registra_modulo();
    // The invoice, and a delivery note in the same editor with its own tabs.
    const struct {
        const char* orden;
        const char* ventana;
        const char* tipo;
    } casos[] = { { "mnuVenFacturas", "frmFacVentas", "Facturas de Venta" },
        { "mnuVenAlbaranes", "frmDocVentas", "Albaranes de Venta" } };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        w->ejecuta_orden(QString::fromUtf8(c.orden));
        QApplication::processEvents();
        QMdiSubWindow* sub = marco_de(c.ventana);
        ASSERT_TRUE(sub);
        EXPECT_TRUE(w->mdi->viewport()->rect().contains(sub->geometry()))
            << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height();
        // Both commands must give the same editor class; the object name and the title tell the
        // invoice from the delivery note.
        auto* f = qobject_cast<editores::frmFacVentas*>(sub->widget());
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.tipo));
        for (QAction* a : f->toolFichero->actions()) {
            // Hidden actions are skipped here, unlike in comprueba_ficha, which expects a visible
            // button for every action except separators.
            if (a->isSeparator() || !a->isVisible())
                continue;
            QWidget* boton = f->toolFichero->widgetForAction(a);
            ASSERT_TRUE(boton) << a->objectName().toStdString();
            EXPECT_TRUE(boton->isVisible()) << a->objectName().toStdString() << " behind the overflow";
            EXPECT_TRUE(f->toolFichero->rect().contains(boton->geometry())) << a->objectName().toStdString();
        }
        for (QTabBar* pestañas : f->findChildren<QTabBar*>())
            for (int i = 0; i < pestañas->count(); ++i)
                EXPECT_TRUE(pestañas->rect().contains(pestañas->tabRect(i)))
                    << pestañas->tabText(i).toStdString() << " cut";
        // The card scrolls up and down where it must, never sideways at 1024.
        auto* area = f->findChild<AreaDesplazable*>(QStringLiteral("areaFicha"));
        ASSERT_TRUE(area);
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
        // The totals block stays on the card: the total's label is inside the
        // window's width.
        const QRect total(f->etiImportes[8]->mapTo(f, QPoint(0, 0)), f->etiImportes[8]->size());
        EXPECT_LE(total.right(), f->width());
        sub->close();
        QApplication::processEvents();
    }
}
