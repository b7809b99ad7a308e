// Loading, activation and closing of the main window, apart from its widgets.
#include "backoffice/principal.h"
#include "core/actualizador.h"
#include "core/estado.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::backoffice;

namespace {

// Stands in for the real window. Each override counts its call or keeps its argument instead of
// showing anything, and the two std::function members let a test decide how the login and the
// company chooser end.
struct VentanaFalsa : VentanaPrincipal {
    QList<bool> cashguard;
    int logins = 0, selectores = 0, accesos = 0, tpv = 0, cierres = 0, finales = 0;
    bool tpv_cargado = false;
    QString linea;
    std::function<bool()> login = [] {
        estado().UsuarioActual = QStringLiteral("ANA");
        return true;
    };
    std::function<void()> selector = [] {};
    // Indexed directly by the panel number, so only panels 0 to 2 fit.
    QString paneles[3];

    void muestra_boton_cashguard(bool v) override { cashguard << v; }
    void pon_panel_estado(int panel, const QString& texto) override { paneles[panel] = texto; }
    // The comma operator raises the counter before the hook runs, so a refused login is counted
    // too; the result is the hook's.
    bool muestra_login() override { return ++logins, login(); }
    void muestra_selector_empresa() override { ++selectores, selector(); }
    void abre_accesos_directos() override { ++accesos; }
    void abre_tpv() override { ++tpv; }
    bool hay_tpv_cargado() override { return tpv_cargado; }
    QString linea_ordenes() override { return linea; }
    void cierra() override { ++cierres; }
    void termina() override { ++finales; }
};

class Principal : public ::testing::Test {
protected:
    // Must stay ahead of carpeta, which is built from it: members are constructed in declaration
    // order.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    QObject ventana;
    EstadoPrincipal propio;
    VentanaFalsa v;

    void SetUp() override
    {
        // An updater with an empty list is in place before loading; TearDown replaces it so that
        // it does not outlive the test.
        registra_actualizador([] { return QStringList(); });
        carga_principal(propio, &ventana);
    }
    void TearDown() override { registra_actualizador({}); }
    void ajusta(const char* seccion, const char* clave, const char* valor)
    {
        env.settingsStore().save(QString::fromUtf8(seccion), QString::fromUtf8(clave), QString::fromUtf8(valor));
    }
    QString ajuste(const char* seccion, const char* clave)
    {
        return env.settingsStore().get(QString::fromUtf8(seccion), QString::fromUtf8(clave));
    }
};

} // namespace

TEST_F(Principal, LoadNormalisesTheDebugSetting)
{
    // Only "1" survives loading; any other value here ends as "0". The first entry spells out
    // std::pair so that the list's type can be deduced for the bare braces after it.
    for (const auto& [antes, despues] : { std::pair { "2", "0" }, { "yes", "0" }, { "", "0" }, { "1", "1" } }) {
        ajusta("Opciones", "Debug", antes);
        // Raised before each load, so that finding it false afterwards shows the load itself reset
        // it.
        propio.CerrarSinPreguntar = true;
        carga_principal(propio, &ventana);
        EXPECT_EQ(ajuste("Opciones", "Debug"), QString::fromUtf8(despues)) << antes;
        EXPECT_FALSE(propio.CerrarSinPreguntar);
    }
    EXPECT_EQ(estado().FormularioPrincipal, &ventana);
    EXPECT_TRUE(estado().SinEmpresaElegida);
}

TEST_F(Principal, BackgroundPicture)
{
    // With neither picture on disk the result is empty, though the default name is still stored in
    // the state.
    EXPECT_EQ(imagen_fondo(), QString());
    EXPECT_EQ(estado().ImagenFondo, u"fondobar90.jpg");
    // The temporary QFile leaves an empty file behind, so existence alone decides. This name is
    // the fallback: once fondobar90.jpg exists as well, that one wins.
    QFile(env.path(QStringLiteral("fondo1024.jpg"))).open(QIODevice::WriteOnly);
    EXPECT_TRUE(imagen_fondo().endsWith(u"fondo1024.jpg"));
    QFile(env.path(QStringLiteral("fondobar90.jpg"))).open(QIODevice::WriteOnly);
    EXPECT_TRUE(imagen_fondo().endsWith(u"fondobar90.jpg"));
    // The installation's own picture, when missing, leaves none at all.
    ajusta("Instalación", "FondoPantalla", "no_esta.jpg");
    EXPECT_EQ(imagen_fondo(), QString());
}

TEST_F(Principal, FirstActivationLogsInAndReopensTheLastCompany)
{
    // As in the running program, where the start window has turned error
    // trapping on: the columns the company comes without are passed over.
    estado().CapturaErrores = true;
    carpeta.pon_datos_empresa({ { QStringLiteral("Nombre"), QStringLiteral("BAR") } });
    ajusta("Empresa", "ultima", "01.MDB");
    ajusta("Instalación", "NombrePrograma", "Bar Pepe");

    EXPECT_TRUE(activa_principal(propio, v));
    EXPECT_EQ(v.logins, 1);
    EXPECT_EQ(v.selectores, 0);
    EXPECT_EQ(estado().FicheroEmpresa, u"01.MDB");
    EXPECT_EQ(ventana.property("windowTitle").toString(),
        QStringLiteral("Bar Pepe Quorvanta. Usuario: ANA. Empresa: 1 - BAR"));
    EXPECT_EQ(v.accesos, 1);
    EXPECT_EQ(v.paneles[1], QString());
    EXPECT_EQ(v.paneles[2], estado().CarpetaTrabajo);
    EXPECT_EQ(v.tpv, 0);

    // The next activation finds the company open: menus, and the ticket
    // screen once when the settings ask for it.
    ajusta("OpcionesTPV", "AbrirTicketsInicio", "Si");
    EXPECT_FALSE(activa_principal(propio, v));
    EXPECT_EQ(v.tpv, 1);
    // A single entry after two activations: the one that opened the company never touched the
    // button.
    EXPECT_EQ(v.cashguard, QList<bool> { false });
    // The fake abre_tpv only counts, so the test raises this flag itself; the setting still says
    // "Si", yet the count stays at 1.
    estado().TpvAbierto = true;
    activa_principal(propio, v);
    EXPECT_EQ(v.tpv, 1);
    EXPECT_EQ(v.logins, 1);
    EXPECT_EQ(v.accesos, 1);
}

TEST_F(Principal, StartWithoutACompany)
{
    ajusta("Empresa", "ultima", "01.MDB");

    // A hand-held start opens nothing, whatever the settings say.
    v.linea = QStringLiteral("pda");
    EXPECT_FALSE(activa_principal(propio, v));
    EXPECT_TRUE(estado().FicheroEmpresa.isEmpty());
    EXPECT_EQ(v.accesos, 0);

    // A cancelled chooser: later activations change nothing.
    v.linea.clear();
    // With "No" the chooser appears even though a last company is set; with the key absent, the
    // previous test expects that company to be reopened directly.
    ajusta("OpcionesTPV", "NoMostrarSeleccionEmpresa", "No");
    // Cancelling is played by clearing this flag while FicheroEmpresa stays empty. The second
    // activation then neither asks again nor closes anything.
    v.selector = [] { estado().SinEmpresaElegida = false; };
    EXPECT_FALSE(activa_principal(propio, v));
    EXPECT_FALSE(activa_principal(propio, v));
    EXPECT_EQ(v.selectores, 1);
    EXPECT_EQ(v.accesos, 0);
    EXPECT_EQ(v.cierres + v.finales, 0);
}

TEST_F(Principal, RefusedUsers)
{
    // A cancelled login closes the window without the question.
    v.login = [] {
        estado().UsuarioActual = kNingunUsuarioActivo;
        return false;
    };
    EXPECT_FALSE(activa_principal(propio, v));
    EXPECT_EQ(v.cierres, 1);
    // This flag is what lets secuencia_salida skip its question, as the fourth case of
    // ExitSequence shows.
    EXPECT_TRUE(propio.CerrarSinPreguntar);
    EXPECT_EQ(v.finales, 0);

    // A later activation with that user ends the program at once.
    EXPECT_FALSE(activa_principal(propio, v));
    EXPECT_EQ(v.finales, 1);
    EXPECT_EQ(v.logins, 1);
    EXPECT_TRUE(env.windows().shown().isEmpty());
}

TEST_F(Principal, DebugShowsTheTestButton)
{
    // Written after SetUp has already loaded the window, so the activation has to pick up the
    // value itself.
    ajusta("Opciones", "Debug", "1");
    estado().UsuarioActual = QStringLiteral("ANA");
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    activa_principal(propio, v);
    // Debug adds the leading true; the false after it is the same call an ordinary activation
    // makes. The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(v.cashguard, (QList<bool> { true, false }));
}

TEST_F(Principal, ExitSequence)
{
    estado().FicheroEmpresa = QStringLiteral("01.MDB");
    estado().CarpetaCopias = QStringLiteral("COPIAS");
    // Far above the three copies the cases produce; the running total below counts on every
    // earlier archive still being there.
    estado().NumCopiasAutomaticas = 50;
    int cashlogy = 0;
    registra_cierre_cashlogy([&] { ++cashlogy; });

    // The first three fields are inputs, respuesta is used only when pregunta is set, and the last
    // three are expected results. In the third case, for example, Atajo "1" suppresses the
    // question, so its No is never given and the program exits with a copy.
    struct Caso {
        const char* atajo;
        const char* copias;
        bool sin_preguntar;
        MsgResult respuesta;
        bool pregunta, sale, copia;
    } casos[] = {
        { "", "", false, MsgResult::No, true, false, false },
        { "", "", false, MsgResult::Yes, true, true, true },
        { "1", "", false, MsgResult::No, false, true, true },
        { "", "no", true, MsgResult::No, false, true, true }, // only "No" switches it off
        { "", "No", false, MsgResult::Yes, true, true, false },
    };
    int copias = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.atajo) + "/" + c.copias);
        // Forgets the previous case's messages, so that shown() holds only this one's.
        env.windows().clear();
        ajusta("Opciones", "Atajo", c.atajo);
        ajusta("OpcionesTPV", "CopiasSeguridadAutomaticas", c.copias);
        ajusta("Opciones", "ActivarCashLogy", "Si");
        propio.CerrarSinPreguntar = c.sin_preguntar;
        const int cash_antes = cashlogy;
        if (c.pregunta)
            env.windows().answerMessage(c.respuesta);
        EXPECT_EQ(secuencia_salida(propio), c.sale);
        const auto& mostrado = env.windows().shown();
        // An ASSERT, because the first element is read right after it.
        ASSERT_EQ(mostrado.size(), c.pregunta ? 1 : 0);
        if (c.pregunta) {
            EXPECT_EQ(mostrado[0].text, QStringLiteral("¿Está seguro de que quiere\nabandonar la aplicación?"));
            EXPECT_EQ(mostrado[0].icon, MsgIcon::Question);
            EXPECT_EQ(mostrado[0].buttons, MsgButtons::YesNo);
        }
        EXPECT_EQ(cashlogy - cash_antes, c.sale ? 1 : 0);
        copias += c.copia ? 1 : 0;
        // The folder is not emptied between cases, so the expected totals run 0, 1, 2, 3, 3.
        // Copies made in quick succession must therefore get different names.
        EXPECT_EQ(QDir(env.path(QStringLiteral("COPIAS"))).entryList({ QStringLiteral("*.ZIP") }, QDir::Files).size(),
            copias);
        // Holds after a refused exit as well as a completed one.
        EXPECT_FALSE(env.windows().busy());
    }
    // Without a company there is nothing to back up.
    estado().FicheroEmpresa.clear();
    ajusta("Opciones", "Atajo", "1");
    ajusta("OpcionesTPV", "CopiasSeguridadAutomaticas", "");
    EXPECT_TRUE(secuencia_salida(propio));
    // The registered lambda refers to a local of this test, so it must be dropped before that
    // local goes away.
    registra_cierre_cashlogy({});
}
