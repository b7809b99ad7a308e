// What the person saves on the example company of a first start, the
// program started as it starts (the last company reopened by the main
// window's activation): after saving the company's data or the options the
// company stays open for every window and every setting of the terminal
// stays as it was; "Crear Nueva Empresa" makes the next company file; the
// cash closing makes its backup where the README says.
#include "backoffice/empresas.h"
#include "backoffice/frmempresas.h"
#include "backoffice/registro.h"
#include "cashclosing/frmcierrecaja.h"
#include "options/frmopcionesgenerales.h"
#include "options/opcionesgenerales.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "platform/ui/screenarea.h"
#include "printing/frmimpresoras.h"
#include "tests/backoffice/arranqueprograma.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/filasconsulta.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;
using C = backoffice::LogicaEmpresas::Caja;

namespace {

class GuardadosEmpresa : public ::testing::Test {
protected:
    void SetUp() override
    {
        registra_actualizador([] { return QStringList(); });
        opciones::escribe_ajustes_iniciales();
        test::registra_carpetas_del_arranque();
        backoffice::registra_modulo();
        w = test::crea_ventana_principal();
        if (const QRect area = screenArea(w.get()); !area.isEmpty())
            w->setGeometry(area);
        w->show();
        test::arranca_con_la_ultima_empresa(*w);
        ASSERT_TRUE(estado().BaseDatosEmpresa) << mensajes().toStdString();
    }
    void TearDown() override { test::cierra_programa(w); }

    QString mensajes() { return env.windows().messages().join(QStringLiteral(" | ")); }

    // The window of that name the last command opened in the work area.
    template <class T> T* ventana(const QString& nombre)
    {
        const QList<QMdiSubWindow*> subs = w->mdi->subWindowList(QMdiArea::CreationOrder);
        for (auto it = subs.rbegin(); it != subs.rend(); ++it)
            if ((*it)->widget() && (*it)->widget()->objectName() == nombre && (*it)->isVisible())
                return qobject_cast<T*>((*it)->widget());
        return nullptr;
    }
    opciones::frmOpcionesGenerales* abre_configuracion()
    {
        w->ejecuta_orden(QStringLiteral("mnuUtiOpcionesGenerales"));
        return ventana<opciones::frmOpcionesGenerales>(QStringLiteral("frmOpcionesGenerales"));
    }
    void cierra(QWidget* ventana)
    {
        ventana->parentWidget()->close();
        QApplication::processEvents();
    }

    // Every setting of the terminal by "section/key".
    QMap<QString, QString> ajustes()
    {
        QMap<QString, QString> r;
        SettingsStore& s = env.settingsStore();
        for (const QString& seccion : s.sections(kAppTitle))
            for (const auto& [clave, valor] : s.sectionValues(kAppTitle, seccion))
                r.insert(seccion + u'/' + clave, valor);
        return r;
    }
    // The settings that differ: "key: before -> after" ("(none)" when absent).
    static std::string cambios(const QMap<QString, QString>& antes, const QMap<QString, QString>& despues)
    {
        QStringList r;
        QStringList claves = antes.keys() + despues.keys();
        claves.removeDuplicates();
        for (const QString& k : claves)
            if (antes.value(k, QStringLiteral("(none)")) != despues.value(k, QStringLiteral("(none)")))
                r << k + QStringLiteral(": ") + antes.value(k, QStringLiteral("(none)")) + QStringLiteral(" -> ")
                        + despues.value(k, QStringLiteral("(none)"));
        return r.join(u'\n').toStdString();
    }
    QStringList datos_empresa(const QString& fichero = test::kEmpresa01)
    {
        auto base = db::Database::open(env.path(fichero));
        return test::filas_consulta(*base, QStringLiteral("SELECT * FROM [Datos Empresa]"));
    }

    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env, schema::DatosEjemplo::Con };
    std::unique_ptr<backoffice::frmVenquor> w;
};

} // namespace

// Saving "Datos Empresa" (a new phone number) or "Configuración" as it
// stands, then "Configuración" → "Configurar Impresoras" → "Aceptar" →
// "Guardar": the company stays open, the options window reads every value
// and offers nothing to save, each setting of the terminal and the company's
// options keep their values, and "Facturas de Venta" opens.
TEST_F(GuardadosEmpresa, TrasGuardarLaEmpresaSigueAbiertaYCadaAjusteComoEstaba)
{
    // The terminal's options stored once as the window shows them, so that
    // the file holds every key it writes; the printers window, with nothing
    // changed, writes none.
    {
        opciones::frmOpcionesGenerales* o = abre_configuracion();
        ASSERT_NE(o, nullptr);
        test::al_abrirse_modal<impresion::FrmImpresoras>([](impresion::FrmImpresoras* f) { f->btnAceptar->click(); });
        o->btnImprimir_Click();
        o->guarda_todas_opciones();
        cierra(o);
    }
    ASSERT_TRUE(mensajes().isEmpty()) << mensajes().toStdString();

    for (const bool datos_empresa_primero : { true, false }) {
        SCOPED_TRACE(datos_empresa_primero ? "Datos Empresa" : "Configuración");
        const QMap<QString, QString> antes = ajustes();
        QStringList empresa_antes = datos_empresa();
        if (datos_empresa_primero) {
            w->ejecuta_orden(QStringLiteral("mnuFicEmpresas"));
            auto* f = ventana<backoffice::frmEmpresas>(QStringLiteral("frmEmpresas"));
            ASSERT_NE(f, nullptr);
            f->bdCampo[C::Telefono1]->setText(QStringLiteral("976 000 111"));
            f->accion(QStringLiteral("guardar"))->trigger();
            cierra(f);
            empresa_antes = datos_empresa();
            ASSERT_TRUE(empresa_antes.first().contains(QStringLiteral("|976 000 111|")));
        } else {
            opciones::frmOpcionesGenerales* o = abre_configuracion();
            o->guarda_todas_opciones();
            cierra(o);
        }
        ASSERT_TRUE(mensajes().isEmpty()) << mensajes().toStdString();
        ASSERT_TRUE(estado().BaseDatosEmpresa && estado().BaseDatosEmpresa->isOpen());

        opciones::frmOpcionesGenerales* o = abre_configuracion();
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(o->marcado());
        EXPECT_EQ(o->campo(18)->text(), u"2"); // the euro's decimals
        EXPECT_EQ(o->lista(QStringLiteral("comMonedaPrincipal"))->currentIndex(), 1);
        bool configurada = false;
        test::al_abrirse_modal<impresion::FrmImpresoras>([&configurada](impresion::FrmImpresoras* f) {
            configurada = f->btnAceptar->isEnabled();
            f->btnAceptar->click();
        });
        o->btnImprimir_Click();
        EXPECT_TRUE(configurada);
        EXPECT_FALSE(o->marcado());
        o->guarda_todas_opciones();
        cierra(o);
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().toStdString();
        EXPECT_EQ(cambios(antes, ajustes()), "");
        EXPECT_EQ(datos_empresa(), empresa_antes);

        w->ejecuta_orden(QStringLiteral("mnuVenFacturas"));
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().toStdString();
        QWidget* facturas = ventana<QWidget>(QStringLiteral("frmFacVentas"));
        ASSERT_NE(facturas, nullptr);
        cierra(facturas);
        env.windows().clear();
    }
}

// An options window that cannot read what it shows (the company's file
// unreachable as it opens) says so once and never offers to save: "Guardar"
// stays off whatever is touched, closing asks nothing, Ctrl+G stores nothing.
TEST_F(GuardadosEmpresa, UnaConfiguracionQueNoSePudoLeerNoSeGuarda)
{
    const QMap<QString, QString> antes = ajustes();
    estado().BaseDatosEmpresa->close();
    opciones::frmOpcionesGenerales* o = abre_configuracion();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(env.windows().messages().isEmpty());
    env.windows().clear();
    EXPECT_FALSE(o->marcado());
    o->casilla(QStringLiteral("chkVisor"))->toggle();
    EXPECT_FALSE(o->marcado());
    QTest::keyClick(o->campo(18), Qt::Key_G, Qt::ControlModifier);
    cierra(o);
    EXPECT_TRUE(env.windows().shown().isEmpty()) << mensajes().toStdString();
    EXPECT_EQ(cambios(antes, ajustes()), "");
}

// "Crear Nueva Empresa", alone or with "Datos Empresa" open, starts a new
// company with the first free code and an empty name; "Guardar" makes
// 02.MDB and leaves company 1 as it was.
TEST_F(GuardadosEmpresa, CrearNuevaEmpresaHaceElSiguienteFichero)
{
    const QStringList empresa1 = datos_empresa();
    struct Caso {
        bool datos_abiertos;
        const char* fichero;
        const char* codigo;
    } casos[] = { { false, "02.MDB", "2" }, { true, "03.MDB", "3" } };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichero);
        if (c.datos_abiertos)
            w->ejecuta_orden(QStringLiteral("mnuFicEmpresas"));
        w->ejecuta_orden(QStringLiteral("mnuEmpCrearNueva"));
        auto* f = ventana<backoffice::frmEmpresas>(QStringLiteral("frmEmpresas"));
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->logica().añadiendo());
        EXPECT_EQ(f->bdCampo[C::Codigo]->text(), QString::fromLatin1(c.codigo));
        EXPECT_TRUE(f->bdCampo[C::Nombre]->text().isEmpty());
        f->bdCampo[C::Nombre]->setText(QStringLiteral("BAR NUEVO"));
        f->accion(QStringLiteral("guardar"))->trigger();
        EXPECT_EQ(env.windows().messages().value(0),
            QStringLiteral("Nueva Empresa %1 - BAR NUEVO\ncreada correctamente.").arg(QString::fromLatin1(c.codigo)));
        ASSERT_TRUE(QFileInfo::exists(env.path(QString::fromLatin1(c.fichero))));
        const QStringList nueva = datos_empresa(QString::fromLatin1(c.fichero));
        ASSERT_EQ(nueva.size(), 1);
        EXPECT_TRUE(nueva[0].startsWith(QString::fromLatin1(c.codigo) + u'|')) << nueva[0].toStdString();
        EXPECT_TRUE(nueva[0].contains(QStringLiteral("|BAR NUEVO|"))) << nueva[0].toStdString();
        EXPECT_EQ(datos_empresa(), empresa1);
        QApplication::processEvents();
        for (QMdiSubWindow* s : w->mdi->subWindowList())
            if (s->widget() && s->widget()->objectName() == u"frmEmpresas")
                s->close();
        env.windows().clear();
    }
}

// The closing's backup is "Copia de Seguridad y Salir": the closing window
// goes, the ZIP of the company is made, then the program's own exit runs
// (refused here, so its own backup is not made).
TEST_F(GuardadosEmpresa, ElCierreHaceLaCopiaConCopiaDeSeguridadYSalir)
{
    estado().CarpetaCopias = QStringLiteral("COPIAS");
    bool abierto = false;
    test::al_abrirse_modal<pos::frmInicioTicket>([this, &abierto](pos::frmInicioTicket* t) {
        test::al_abrirse_modal<caja::frmCierreCaja>([this, &abierto](caja::frmCierreCaja* c) {
            abierto = true;
            env.windows().answerMessage(MsgResult::No); // "¿Está seguro de que quiere abandonar la aplicación?"
            c->btnCierre[12]->click();
            EXPECT_FALSE(c->isVisible()) << mensajes().toStdString();
            if (c->isVisible())
                c->btnCierre_Click(2);
        });
        t->pTurnos_Click(0);
    });
    w->ejecuta_orden(QStringLiteral("mnuInfCierreCaja"));
    ASSERT_TRUE(abierto) << mensajes().toStdString();
    EXPECT_EQ(QDir(env.path(QStringLiteral("COPIAS"))).entryList({ QStringLiteral("01_*.ZIP") }, QDir::Files).size(), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(env.windows().messages().value(0), QStringLiteral("¿Está seguro de que quiere\nabandonar la aplicación?"));
}
