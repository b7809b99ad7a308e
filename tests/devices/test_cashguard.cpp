/*
 * Drives the CashGuard window against a simulated machine: starting, logging in, charging a
 * ticket, receiving money and leaving. The fixture stores the settings and installs a factory for
 * the control, which records the calls it gets and can be told to fail. Calls go from the window's
 * buttons to the control, and money comes back by events into txtDineroCajon and
 * estado().ImporteCashGuard. The start has to succeed before a charge is made, and CobroEnCurso
 * tells whether one is under way.
 */
#include "devices/cashguard.h"
#include "devices/ui/frmcashguard.h"

#include "core/estado.h"
#include "devices/ui/registro.h"
#include "forms/formularios.h"
#include "tests/support/testenv.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::dispositivos;

namespace {

class CashGuard : public ::testing::Test {
protected:
    CashGuard()
    {
        auto& s = env.settingsStore();
        s.save(QStringLiteral("Opciones"), QStringLiteral("PuertoCashGuard"), QStringLiteral("COM3"));
        s.save(QStringLiteral("Opciones"), QStringLiteral("CRIdCashGuard"), QStringLiteral("7"));
        s.save(QStringLiteral("Opciones"), QStringLiteral("CashierIdCashGuard"), QStringLiteral("2"));
        // maquina stays null until this factory builds a control, hence the assertions on it. The
        // pointer is borrowed: the unique_ptr goes to whoever asked for the control.
        instala_control_cashguard([this] {
            auto c = std::make_unique<ControlCashGuardSimulado>();
            maquina = c.get();
            return c;
        });
    }
    // The ticket screen's start: the window loaded, not shown, and the machine started.
    VentanaCashGuard& arranca()
    {
        VentanaCashGuard& v = frmCashGuard_datos();
        estado().CobroEnCurso = false;
        v.cmdIniciarOcx_Click();
        return v;
    }
    // The payment window's charge.
    bool cobra(VentanaCashGuard& v, int32_t centimos, const QString& ticket)
    {
        // Set before money arrives, because the amount is weighed against the debt while a charge
        // is under way and not outside one.
        estado().CobroEnCurso = true;
        v.TxtDeuda = QString::number(centimos);
        v.txtNumFactura = ticket;
        return v.cmdPagar_Click();
    }

    test::TestEnvironment env;
    ControlCashGuardSimulado* maquina = nullptr;
};

} // namespace

TEST_F(CashGuard, ArrancaConLosAjustesYCobra)
{
    VentanaCashGuard& v = arranca();
    ASSERT_TRUE(maquina);
    ASSERT_EQ(maquina->llamadas.size(), 2u);
    EXPECT_EQ(maquina->llamadas[0].miembro, QStringLiteral("initCG"));
    // The port setting COM3 is wrapped into a connection string for initCG, while loginCG gets the
    // two ids, 7 and 2, as they were set.
    EXPECT_EQ(maquina->llamadas[0].argumentos,
        (QStringList { QStringLiteral("Type:RS232;Name:COM3;"), QString(), QStringLiteral("Not performed") }));
    EXPECT_EQ(maquina->llamadas[1].argumentos,
        (QStringList { QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("Not performed") }));

    EXPECT_TRUE(cobra(v, 1250, QStringLiteral("300045")));
    EXPECT_EQ(maquina->llamadas[2].argumentos,
        (QStringList {
            QStringLiteral("1250"), QStringLiteral("300045"), QStringLiteral("0"), QStringLiteral("Not performed") }));
    // inserta reports the total so far, not an added sum. 1249 is one cent short of 1250, so the
    // button stays disabled; at 1250 it is enabled.
    maquina->inserta(1249);
    EXPECT_EQ(v.txtDineroCajon, QStringLiteral("1249"));
    EXPECT_EQ(estado().ImporteCashGuard, 1249);
    EXPECT_FALSE(v.cmdPagar_habilitado);
    maquina->inserta(1250);
    EXPECT_TRUE(v.cmdPagar_habilitado);

    // Money reported while no payment window is open: stored and shown, the button kept.
    estado().CobroEnCurso = false;
    // 10 is below the debt of 1250, yet the button is not disabled again: outside a charge the
    // amount is recorded but not compared.
    maquina->inserta(10);
    EXPECT_EQ(estado().ImporteCashGuard, 10);
    EXPECT_TRUE(v.cmdPagar_habilitado);

    EXPECT_TRUE(v.cmdSalirOcx_Click());
    EXPECT_EQ(maquina->llamadas.back().miembro, QStringLiteral("logoutCG"));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST_F(CashGuard, ElDineroDeUnCobroNoPasaAlSiguiente)
{
    VentanaCashGuard& v = arranca();
    cobra(v, 1000, QStringLiteral("1"));
    maquina->inserta(2000);
    ASSERT_EQ(estado().ImporteCashGuard, 2000);
    estado().CobroEnCurso = false; // accepted
    cobra(v, 800, QStringLiteral("2"));
    // Without this reset the 2000 of the first ticket would already cover the 800 of the second.
    EXPECT_EQ(estado().ImporteCashGuard, 0);
    EXPECT_EQ(v.txtDineroCajon, QStringLiteral("0"));
}

TEST_F(CashGuard, DineroNegativoSeRechazaConPalabras)
{
    VentanaCashGuard& v = arranca();
    cobra(v, 1000, QStringLiteral("1"));
    maquina->inserta(600);
    maquina->inserta(-500);
    EXPECT_EQ(estado().ImporteCashGuard, 600);
    EXPECT_EQ(v.txtDineroCajon, QStringLiteral("600"));
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].startsWith(QStringLiteral("La cifra «-500» no puede ser negativa.")))
        << env.windows().messages()[0].toStdString();
}

TEST_F(CashGuard, CodigosDeFalloYErroresSeDicen)
{
    struct Caso {
        const char* falla;
        int16_t init, login, importe;
        int llamadas; // members reached
        const char* texto;
    };
    // The calls stop at the first failure, which the count shows: initCG alone makes 1, loginCG 2
    // and amountDueCG 3. A non-zero code and an error raised by the control both end in one box,
    // with the source in brackets.
    const Caso casos[] = {
        { "", 3, 0, 0, 1, "3: initCG ha devuelto el código 3 (CashGuard)" },
        { "", 0, 5, 0, 2, "5: loginCG ha devuelto el código 5 (CashGuard)" },
        { "", 0, 0, 9, 3, "9: amountDueCG ha devuelto el código 9 (CashGuard)" },
        { "initCG", 0, 0, 0, 1, "-2147467259: Sin respuesta de la máquina (cgactivexcontrol)" },
        // The machine took the amount but its answer was lost.
        { "amountDueCG", 0, 0, 0, 3, "-2147467259: Sin respuesta de la máquina (cgactivexcontrol)" },
    };
    for (const Caso& c : casos) {
        // Each row starts from a reset context and its own environment, so the one box counted
        // below belongs to that row.
        context().reset();
        test::TestEnvironment entorno;
        ControlCashGuardSimulado* m = nullptr;
        instala_control_cashguard([&] {
            auto p = std::make_unique<ControlCashGuardSimulado>();
            m = p.get();
            m->falla = QString::fromLatin1(c.falla);
            m->codigo_init = c.init;
            m->codigo_login = c.login;
            m->codigo_importe = c.importe;
            return p;
        });
        VentanaCashGuard& v = frmCashGuard_datos();
        const bool iniciado = v.cmdIniciarOcx_Click();
        if (iniciado) {
            EXPECT_FALSE(cobra(v, 500, QStringLiteral("9")));
        }
        EXPECT_EQ(int(m->llamadas.size()), c.llamadas) << c.texto;
        ASSERT_EQ(entorno.windows().shown().size(), 1) << c.texto;
        const auto& caja = entorno.windows().shown()[0];
        EXPECT_EQ(caja.title, QStringLiteral("Error"));
        EXPECT_EQ(caja.icon, MsgIcon::Critical);
        // Takes what follows the first closing bracket, which leaves out the time stamp, different
        // on every run.
        EXPECT_EQ(caja.text.section(u']', 1).toStdString(),
            (QStringLiteral(" Error occured. ") + QString::fromUtf8(c.texto)).toStdString());
        if (QString::fromLatin1(c.falla) == u"amountDueCG") {
            m->inserta(500); // its money still arrives through the event
            EXPECT_EQ(estado().ImporteCashGuard, 500);
        }
    }
}

TEST_F(CashGuard, SinControlInstaladoSeDice)
{
    // Replaces the fixture's factory with none, so the start has no control to build: it returns
    // false and shows one box.
    instala_control_cashguard(nullptr);
    EXPECT_FALSE(frmCashGuard_datos().cmdIniciarOcx_Click());
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].contains(QStringLiteral("Error occured. 429: ")));
}

TEST(CashGuardTexto, CajaDeError)
{
    // The moment is passed in, so the text can be compared whole: 4 March 2026 at 9:05:01 comes
    // out day first and padded, as 04/03/2026 09:05:01.
    const ErrorCashGuard e(5, QStringLiteral("Puerto ocupado"), QStringLiteral("cgactivexcontrol"));
    EXPECT_EQ(texto_error_cashguard(e, QDateTime(QDate(2026, 3, 4), QTime(9, 5, 1))),
        QStringLiteral("[04/03/2026 09:05:01] Error occured. 5: Puerto ocupado (cgactivexcontrol)"));
}

TEST_F(CashGuard, LaVentanaSeAbrePorSuNombreYMuestraLosAjustes)
{
    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("CRIdCashGuard"), QString());
    // The form has to be registered before it can be found and created by its name.
    registra_modulo();
    ASSERT_TRUE(hay_formulario(QStringLiteral("frmCashGuard")));
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmCashGuard")));
    auto* f = qobject_cast<frmCashGuard*>(w.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("CashGuard"));
    EXPECT_EQ(f->txtPort->text(), QStringLiteral("COM3"));
    EXPECT_EQ(f->txtWsid->text(), QString());
    // Typed after the window filled itself from the settings. loginCG must receive this 8, so the
    // start reads the box and not the stored id, which was cleared above.
    f->txtWsid->setText(QStringLiteral("8"));
    f->cmdIniciarOcx->click();
    ASSERT_TRUE(maquina);
    EXPECT_EQ(maquina->llamadas[1].argumentos.value(0), QStringLiteral("8"));
    maquina->inserta(420);
    EXPECT_EQ(f->txtDineroCajon->text(), QStringLiteral("420"));
}
