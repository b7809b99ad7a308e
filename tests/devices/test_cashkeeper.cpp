/*
 * Drives the CashKeeper functions against a simulated client and checks what reaches the machine,
 * what the user is told and what is written to the company database. The fixture installs a
 * factory, the driver calls it to create its client, and the fixture keeps a pointer to that
 * client so that tests can script its answers and read its recorded calls. Amounts go to and from
 * the machine in cents. Connection state is shared through cashkeeper(), so a test that wants a
 * second connection attempt must first clear CashKeeperConectado.
 */
#include "devices/cashkeeper.h"

#include "tests/devices/movimientos.h"
#include "tests/support/empresa/carpetaempresa.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::dispositivos;

namespace {

// Opens a company folder with two decimals for totals and euros, then hands the driver a factory
// for simulated clients. No client exists until the driver first connects, so maquina stays null
// until then.
class CashKeeper : public ::testing::Test {
protected:
    CashKeeper()
    {
        carpeta.abre();
        estado().DecimalesTotal = 2;
        estado().DecimalesEuros = 2;
        // The driver owns the client through the returned unique_ptr. maquina only observes it,
        // and creados counts how often the factory ran, which shows whether a client is reused.
        instala_cliente_cashkeeper([this] {
            auto c = std::make_unique<ClienteCashKeeperSimulado>();
            maquina = c.get();
            ++creados;
            return c;
        });
    }
    void ajuste(const QString& clave, const QString& valor, const QString& seccion = QStringLiteral("Opciones"))
    {
        env.settingsStore().save(seccion, clave, valor);
    }
    // The machine, once the driver created its client.
    ClienteCashKeeperSimulado& m()
    {
        // Clearing the flag first matters: with CashKeeperConectado still true, conecta_cashkeeper
        // returns without doing anything and there would be no client to return.
        if (!maquina)
            cashkeeper().CashKeeperConectado = false, conecta_cashkeeper();
        return *maquina;
    }
    // Reads maquina directly and does not connect, so a client must already have been created,
    // either by conecta_cashkeeper or by m().
    QStringList operaciones() const
    {
        QStringList r;
        for (const auto& l : maquina->llamadas)
            r << l.operacion;
        return r;
    }

    // env is declared before carpeta because carpeta is built from it; members are destroyed in
    // reverse order, so the folder goes first.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    ClienteCashKeeperSimulado* maquina = nullptr;
    int creados = 0;
};

} // namespace

TEST_F(CashKeeper, ConectaUnaVezAlHostLocalOAlDeLosAjustes)
{
    conecta_cashkeeper();
    ASSERT_TRUE(maquina);
    EXPECT_EQ(maquina->host, QStringLiteral("localhost"));
    EXPECT_TRUE(cashkeeper().CashKeeperConectado);
    conecta_cashkeeper();
    // The second call adds no operation: the host is set and the connection checked once, by the
    // first call.
    EXPECT_EQ(operaciones(), (QStringList { QStringLiteral("pon_host"), QStringLiteral("conectado") }));
    EXPECT_EQ(creados, 1);

    // Forces another attempt. The failure is scripted on the existing client, so the expected
    // message also depends on the driver reusing that client. The host is read again from
    // PuertoCashKeeper, which holds a host name here.
    cashkeeper().CashKeeperConectado = false;
    ajuste(QStringLiteral("PuertoCashKeeper"), QStringLiteral("caja2.local"));
    maquina->responde_conectado = false;
    maquina->codigo_error = 12;
    maquina->texto_error = QStringLiteral("Servicio parado");
    conecta_cashkeeper();
    EXPECT_EQ(maquina->host, QStringLiteral("caja2.local"));
    EXPECT_FALSE(cashkeeper().CashKeeperConectado);
    EXPECT_EQ(
        env.windows().messages(), QStringList { QStringLiteral("CashKeeper No conectado, \r\n12-Servicio parado") });
}

TEST_F(CashKeeper, SinLibreriaLoDiceYNoQuedaConectado)
{
    // A null factory leaves the driver without a client: it must warn and stay unconnected.
    instala_cliente_cashkeeper(nullptr);
    conecta_cashkeeper();
    EXPECT_FALSE(cashkeeper().CashKeeperConectado);
    EXPECT_EQ(env.windows().messages(),
        QStringList {
            QStringLiteral("Revise la configuración del CashKeeper\r\nY que esten instaladas las librerías.") });
}

TEST_F(CashKeeper, CierreDeCaja)
{
    struct Caso {
        const char* modo;
        const char* importe;
        int32_t codigo;
        int32_t centimos;
    };
    // The amount counts in mode 2 alone: "150" becomes 15000 cents there and is ignored in mode 1.
    // Mode 2 with an empty amount falls back to 30000 cents, that is 300,00.
    const Caso casos[] = {
        { "", "", 7, 0 },
        { "1", "150", 7, 0 },
        { "2", "", 15, 30000 },
        { "2", "150", 15, 15000 },
    };
    for (const Caso& c : casos) {
        ajuste(QStringLiteral("cierreCajaCashKeeper"), QString::fromLatin1(c.modo));
        ajuste(QStringLiteral("cierreimporteCashKeeper"), QString::fromLatin1(c.importe));
        // On the first pass m() connects, which records calls of its own; clearing them leaves
        // just the closing call to be counted.
        m().llamadas.clear();
        EXPECT_TRUE(cierra_caja_cashkeeper());
        ASSERT_EQ(maquina->llamadas.size(), 1u);
        EXPECT_EQ(maquina->llamadas[0].codigo, c.codigo) << c.modo << c.importe;
        EXPECT_EQ(maquina->llamadas[0].importe, c.centimos) << c.modo << c.importe;
    }
}

TEST_F(CashKeeper, RetiradaEIngresoEscribenSusFilas)
{
    // The rows must carry what the machine paid, not what was asked: 2000 cents give a raw
    // Currency of 200000 (four decimals) and 20.0 in the log line.
    m().pagado = 2000; // asked 20,50, the machine had 20,00
    EXPECT_EQ(retira_efectivo_cashkeeper(2050, QStringLiteral("4"), 6, QStringLiteral("Proveedor")),
        ResultadoCashKeeper::Hecho);
    maquina->ingresado = 5000;
    ingresa_efectivo_cashkeeper(QStringLiteral("4")); // chkCrearIngresoCajon unset: no row
    ajuste(QStringLiteral("chkCrearIngresoCajon"), QStringLiteral("1"), QStringLiteral("OpcionesTPV"));
    ingresa_efectivo_cashkeeper(QStringLiteral("4"));

    EXPECT_EQ(test::movimientos(QStringLiteral("Gastos")),
        (QList<test::Movimiento> { { 1, Currency::fromRaw(200000), 4, QStringLiteral("cashkeeper: Proveedor") } }));
    EXPECT_EQ(test::lineas_log(), (QList<test::LineaLog> { { 7, 6, QStringLiteral("Proveedor"), 20.0 } }));
    EXPECT_EQ(test::movimientos(QStringLiteral("Ingresos")),
        (QList<test::Movimiento> { { 1, Currency::fromRaw(500000), 4, QStringLiteral("ingreso en cashkeeper") } }));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

// The machine did the work but its answer was lost: told as no answer,
// distinct from a refusal, and never asked again.
TEST_F(CashKeeper, SinRespuestaNoEsRechazoNiSeRepite)
{
    // A refusal is reported by both operations through their result, but the pay-out alone shows a
    // message. The words for a refused charge come from mensaje_cobro_cashkeeper.
    m().exito = false;
    EXPECT_EQ(cobra_cashkeeper(1250), ResultadoCashKeeper::Rechazado);
    EXPECT_EQ(
        retira_efectivo_cashkeeper(1000, QStringLiteral("1"), 1, QStringLiteral("x")), ResultadoCashKeeper::Rechazado);
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Pago no realizado.") });

    env.windows().clear();
    maquina->llamadas.clear();
    maquina->exito = true;
    maquina->pierde_respuesta = true;
    EXPECT_EQ(cobra_cashkeeper(1250), ResultadoCashKeeper::SinRespuesta);
    EXPECT_EQ(retira_efectivo_cashkeeper(1000, QStringLiteral("1"), 1, QStringLiteral("x")),
        ResultadoCashKeeper::SinRespuesta);
    // One entry per operation shows that neither was sent a second time after its answer was lost.
    EXPECT_EQ(operaciones(), (QStringList { QStringLiteral("cobro"), QStringLiteral("pago") }));
    EXPECT_EQ(maquina->movido, 250); // 12,50 taken, 10,00 paid out
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].startsWith(
        QStringLiteral("El CashKeeper no ha respondido a la retirada de 10,00 €")));
    EXPECT_NE(mensaje_cobro_cashkeeper(ResultadoCashKeeper::SinRespuesta),
        mensaje_cobro_cashkeeper(ResultadoCashKeeper::Rechazado));
    EXPECT_EQ(mensaje_cobro_cashkeeper(ResultadoCashKeeper::Rechazado),
        QStringLiteral("Hay algun error al cobrar con el CashKeeper"));
    // With no answer the amount paid is unknown, so no expense row may be written.
    EXPECT_TRUE(test::movimientos(QStringLiteral("Gastos")).isEmpty());
}

// Amounts the machine reports that cannot be are refused with words and
// write nothing.
TEST_F(CashKeeper, CifrasImposiblesSeRechazanConPalabras)
{
    // Pay-in rows are switched on so that the empty Ingresos table checked below is due to the
    // refused figure and not to the setting.
    ajuste(QStringLiteral("chkCrearIngresoCajon"), QStringLiteral("1"), QStringLiteral("OpcionesTPV"));
    m().pagado = -2000;
    // The result is SinRespuesta and not Rechazado: the machine accepted the order, but its figure
    // does not tell how much was paid.
    EXPECT_EQ(retira_efectivo_cashkeeper(2050, QStringLiteral("4"), 6, QStringLiteral("Proveedor")),
        ResultadoCashKeeper::SinRespuesta);
    maquina->ingresado = -5000;
    ingresa_efectivo_cashkeeper(QStringLiteral("4"));
    maquina->nivel = -100;
    EXPECT_EQ(consulta_saldo_cashkeeper(), std::nullopt);
    const QStringList m = env.windows().messages();
    ASSERT_EQ(m.size(), 3);
    // The messages come in call order: pay-out, pay-in, balance. Each must quote the figure in the
    // cents the machine sent.
    for (int i = 0; i < 3; ++i) {
        const char* cifra[] = { "-2000", "-5000", "-100" };
        EXPECT_TRUE(m[i].startsWith(QStringLiteral("La cifra «%1» no puede ser negativa.").arg(QLatin1String(cifra[i]))))
            << m[i].toStdString();
        EXPECT_TRUE(m[i].contains(QStringLiteral("CashKeeper"))) << m[i].toStdString();
    }
    EXPECT_TRUE(test::movimientos(QStringLiteral("Gastos")).isEmpty());
    EXPECT_TRUE(test::movimientos(QStringLiteral("Ingresos")).isEmpty());
    EXPECT_TRUE(test::lineas_log().isEmpty());
}

TEST_F(CashKeeper, SaldoCajonYConfiguracion)
{
    // The balance comes in cents and is returned as text with a decimal comma and no thousands
    // separator: 123456 becomes "1234,56".
    m().nivel = 123456;
    EXPECT_EQ(consulta_saldo_cashkeeper(), std::optional<QString>(QStringLiteral("1234,56")));
    // From here the machine refuses everything. The balance gives no value instead of a zero, and
    // each of the three calls adds its own message, in the order made.
    maquina->exito = false;
    EXPECT_EQ(consulta_saldo_cashkeeper(), std::nullopt);
    abre_cajon_cashkeeper();
    configura_cashkeeper();
    EXPECT_EQ(env.windows().messages(),
        (QStringList { QStringLiteral("No se ha podido leer el saldo del CashKeeper."),
            QStringLiteral("Error con el cajón, Revise la configuración"), QStringLiteral("Configuracion Fallida ") }));
    EXPECT_EQ(maquina->llamadas.back().operacion, QStringLiteral("configura"));
}
