/*
 * Exercises the Cashlogy driver over a real local socket, with a test peer playing the connector,
 * and also feeds replies straight to its parser. A command leaves as text between "#" signs and
 * its letter stays in ComandoPendienteCashlogy until a reply settles it; the reply then decides
 * the messages, the database rows and the code left in TxtRespuesta. A charge that gets no
 * readable answer becomes uncertain, and that mark outlives reconnections and later commands until
 * it is settled or a new charge is sent. Driver state is global in cashlogy() and
 * conexion_cashlogy(), so the fixture prepares it before each test. Most tests begin with
 * activa(), since the machine counts as active only after answering "#I#".
 */
#include "devices/cashlogy.h"
#include "devices/ui/fmcashlogy.h"
#include "devices/ui/registro.h"

#include "core/estado.h"
#include "platform/db/database.h"
#include "tests/devices/movimientos.h"
#include "tests/devices/peercashlogy.h"
#include "tests/support/empresa/carpetaempresa.h"

#include "forms/formularios.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::dispositivos;

namespace {

// Points the driver at the peer's port on the local host and replaces the launching of the
// connector with a recorder, so no process is started. The waiting times are shortened and
// individual tests adjust them further.
class Cashlogy : public ::testing::Test {
protected:
    Cashlogy()
    {
        carpeta.abre();
        estado().DecimalesTotal = 2;
        estado().DecimalesEuros = 2;
        // The port must come from the peer, which is already built at this point. The 3 saved as
        // UltimaCaja comes back as the third value of the expected Gastos and Ingresos rows.
        auto& s = env.settingsStore();
        s.save(QStringLiteral("Opciones"), QStringLiteral("IpcashLogy"), QStringLiteral("127.0.0.1"));
        s.save(QStringLiteral("Opciones"), QStringLiteral("PuertocashLogy"), QString::number(peer.puerto()));
        s.save(QStringLiteral("Tickets"), QStringLiteral("UltimaCaja"), QStringLiteral("3"));
        EstadoCashlogy& e = cashlogy();
        // Stands in for starting the connector: it notes the path and marks it as running. Tests
        // count rutas to know how many launches took place.
        e.lanza_conector = [this](const QString& ruta) {
            rutas.append(ruta);
            conector_en_marcha = true;
            return true;
        };
        // The driver asks this before launching, so a test can pretend that the connector has gone
        // by clearing the fixture's flag.
        e.conector_en_marcha = [this] { return conector_en_marcha; };
        // Text without a closing "#" is taken as a whole reply after this quiet time. Tests that
        // split a reply must leave gaps well below 60 ms, and those that check a reconnection must
        // wait longer than the 50 ms pause.
        e.silencio_ms = 60;
        e.pausa_reconexion_ms = 50;
    }

    // Connects and answers the start command: the machine is active.
    void activa()
    {
        // The steps follow the handshake: connection, "#I#" from the driver, version reply, active
        // flag. The received bytes and the messages are dropped at the end, so that a test sees
        // only what it causes itself.
        conexion_cashlogy().bntConnect_Click();
        ASSERT_TRUE(peer.espera_conexion(1));
        ASSERT_TRUE(peer.espera("#I#"));
        peer.envia("#0#2.1#");
        ASSERT_TRUE(QTest::qWaitFor([] { return cashlogy().CashlogyActivo; }, 3000));
        peer.olvida();
        env.windows().clear();
    }

    // Sends a command and waits until the connector has it whole.
    void manda(const std::function<bool()>& envio, const QByteArray& esperado)
    {
        // Forgetting earlier bytes first keeps the wait from being satisfied by an identical
        // command sent before.
        peer.olvida();
        ASSERT_TRUE(envio());
        ASSERT_TRUE(peer.espera(esperado)) << peer.recibido().toStdString();
    }

    // A charge for the reference 1700001, as the payment window sends it.
    void cobra(int32_t centimos)
    {
        // The amount travels in cents as plain digits in the fourth field, so 500 stands for 5,00
        // €. The call must return true, which also proves that the line was not held by another
        // charge.
        manda([centimos] { return cobra_cashlogy(QStringLiteral("1700001"), QStringLiteral("1"), centimos); },
            "#C#1700001#1#" + QByteArray::number(centimos) + "#0#0#0#0#0#1#0#0#");
    }

    // An empty pending command is the sign that a reply has been processed, so effects can be
    // checked after this returns true.
    bool espera_pendiente_vacio()
    {
        return QTest::qWaitFor([] { return cashlogy().ComandoPendienteCashlogy.isEmpty(); }, 3000);
    }

    // The peer comes first because the constructor body needs its port; being declared first, it
    // is also destroyed last.
    test::PeerCashlogy peer;
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    QStringList rutas;
    bool conector_en_marcha = false;
};

} // namespace

TEST_F(Cashlogy, ArrancaElConectorYSeActivaConLaRespuestaDeInicio)
{
    activa();
    EXPECT_EQ(rutas, QStringList { kConectorCashlogy });
    EXPECT_EQ(cashlogy().NumeroCajonCashlogy, 1);
    EXPECT_TRUE(conexion_cashlogy().txtLog.startsWith(QStringLiteral("Conectado a 127.0.0.1\r\n")));
    // The log keeps the reply exactly as received, "#" signs included.
    EXPECT_TRUE(conexion_cashlogy().txtLog.contains(QStringLiteral("Servidor : #0#2.1#\r\n")));
}

TEST_F(Cashlogy, CadaOrdenSaleTalCualSinNadaDetras)
{
    activa();
    struct Caso {
        std::function<bool()> envio;
        QByteArray bytes;
    };
    // Each entry pairs a driver call with the exact bytes it must produce. Comparing whole
    // commands catches a stray terminator or a changed field count, which a check on the letter
    // alone would miss.
    const Caso casos[] = {
        { [] { return cobra_cashlogy(QStringLiteral("1700001"), QStringLiteral("1"), 1250); },
            "#C#1700001#1#1250#0#0#0#0#0#1#0#0#" },
        // Above the old 16-bit limit the amount goes out as its digits.
        { [] { return cobra_cashlogy(QStringLiteral("300012"), QStringLiteral("4"), 45000); },
            "#C#300012#4#45000#0#0#0#0#0#1#0#0#" },
        { [] { return retira_efectivo_cashlogy(2, QStringLiteral("Proveedor")); }, "#R#1#" },
        { [] { return agrega_cambio_cashlogy(); }, "#A#1#" },
        { [] { return solicita_cambio_cashlogy(); }, "#H#1#" },
        { [] { return consulta_saldo_cashlogy(); }, "#T#" },
        { [] { return cierra_caja_cashlogy(); }, "#F#1#" },
        { [] { return abre_backoffice_cashlogy(); }, "#G#1#1#1#1#1#1#1#1#1#1#1#1#1#" },
        { [] { return abre_backoffice_reducido_cashlogy(); }, "#G#1#1#1#1#0#0#0#0#0#0#0#1#0#" },
    };
    for (const Caso& c : casos) {
        manda(c.envio, c.bytes);
        peer.envia("#ER:GENERIC#"); // answered: the line is free again
        ASSERT_TRUE(espera_pendiente_vacio());
    }
    // The second charge leaves its amount here, and the orders that follow it must not overwrite
    // it.
    EXPECT_EQ(cashlogy().ImporteCobroCashlogy, 45000);
}

TEST_F(Cashlogy, RetiradaEIngresoEscribenSusFilas)
{
    activa();
    env.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("chkCrearIngresoCajon"), QStringLiteral("1"));

    manda([] { return retira_efectivo_cashlogy(4, QStringLiteral("Pago proveedor")); }, "#R#1#");
    // A first reply without an amount keeps the pay-out waiting.
    peer.envia("#0#0#");
    // A fixed wait, because a reply that changes nothing gives no event to wait for.
    QTest::qWait(100);
    EXPECT_EQ(cashlogy().ComandoPendienteCashlogy, QStringLiteral("R"));
    // 2050 cents are told as 20,50 €, stored as raw 205000 in Gastos and logged as 20.5.
    peer.envia("#0#2050#");
    ASSERT_TRUE(espera_pendiente_vacio());

    manda([] { return agrega_cambio_cashlogy(); }, "#A#1#");
    peer.envia("#0#1000#");
    ASSERT_TRUE(espera_pendiente_vacio());

    env.settingsStore().save(
        QStringLiteral("OpcionesTPV"), QStringLiteral("chkCrearIngresoCajon"), QStringLiteral("0"));
    // With the setting at 0 the pay-in is still told to the user but writes no row, which is why
    // Ingresos ends with the 10,00 € one alone.
    manda([] { return agrega_cambio_cashlogy(); }, "#A#1#");
    peer.envia("#0#500#");
    ASSERT_TRUE(espera_pendiente_vacio());

    EXPECT_EQ(env.windows().messages(),
        (QStringList { QStringLiteral("Retirado: 20,50 €"), QStringLiteral("Ingresado: 10,00 €"),
            QStringLiteral("Ingresado: 5,00 €") }));
    EXPECT_EQ(test::movimientos(QStringLiteral("Gastos")),
        (QList<test::Movimiento> { { 1, Currency::fromRaw(205000), 3, QStringLiteral("Pago proveedor") } }));
    EXPECT_EQ(test::movimientos(QStringLiteral("Ingresos")),
        (QList<test::Movimiento> { { 1, Currency::fromRaw(100000), 3, QStringLiteral("ingreso en cashlogy") } }));
    EXPECT_EQ(test::lineas_log(), (QList<test::LineaLog> { { 7, 4, QStringLiteral("Pago proveedor"), 20.5 } }));
}

TEST_F(Cashlogy, RespuestaCortadaSeUneYDosJuntasSeAtiendenUnaAUna)
{
    activa();
    manda([] { return agrega_cambio_cashlogy(); }, "#A#1#");
    // The reply comes in three reads; only the whole of it counts.
    peer.envia("#0");
    // The 20 ms gaps stay under the 60 ms quiet time, so the pieces are joined into "#0#1250#". A
    // longer gap would let "#0" be taken for a whole reply.
    QTest::qWait(20);
    peer.envia("#12");
    QTest::qWait(20);
    peer.envia("50#");
    ASSERT_TRUE(espera_pendiente_vacio());
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Ingresado: 12,50 €") });

    // A busy answer and the result in one read: the busy one keeps the
    // pay-in waiting, the second is its result.
    env.windows().clear();
    manda([] { return agrega_cambio_cashlogy(); }, "#A#1#");
    // Two replies touch at "##", where they are separated and handled in turn: the first leaves
    // "A" pending and the second closes it with 300 cents.
    peer.envia("#ER:BUSY##0#300#");
    ASSERT_TRUE(espera_pendiente_vacio());
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Ingresado: 3,00 €") });
    // The field holds the code of the last reply handled, here the "0" of the result and not the
    // busy code before it.
    EXPECT_EQ(conexion_cashlogy().TxtRespuesta, QStringLiteral("0"));

    // A reply that never ends in "#" counts as whole after the quiet time.
    env.windows().clear();
    manda([] { return solicita_cambio_cashlogy(); }, "#H#1#");
    // This text has no final "#", so it is processed only when silencio_ms runs out without more
    // data.
    peer.envia("#0");
    ASSERT_TRUE(espera_pendiente_vacio());
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("proceso correcto") });
}

TEST_F(Cashlogy, OtraOrdenMientrasUnCobroEsperaSeRechazaComoOcupado)
{
    activa();
    manda([] { return cobra_cashlogy(QStringLiteral("1700001"), QStringLiteral("1"), 800); },
        "#C#1700001#1#800#0#0#0#0#0#1#0#0#");
    // Emptied here so that the last check of the test can show that neither refused order reached
    // the socket.
    peer.olvida();
    EXPECT_FALSE(retira_efectivo_cashlogy(1, QStringLiteral("x")));
    EXPECT_FALSE(cobra_cashlogy(QStringLiteral("1700002"), QStringLiteral("1"), 999));
    // This busy answer is set by the driver itself, as nothing was sent to the machine.
    EXPECT_EQ(conexion_cashlogy().TxtRespuesta, kRespuestaOcupadoCashlogy);
    EXPECT_EQ(cashlogy().ComandoPendienteCashlogy, QStringLiteral("C"));
    // The refused charge of 999 must not replace the amount of the one still waiting: later
    // messages and the change to give back are worked out from it.
    EXPECT_EQ(cashlogy().ImporteCobroCashlogy, 800);

    // The machine's own busy answer keeps the charge waiting for its result.
    peer.envia("#ER:BUSY#");
    QTest::qWait(100);
    EXPECT_EQ(cashlogy().ComandoPendienteCashlogy, QStringLiteral("C"));
    EXPECT_EQ(conexion_cashlogy().TxtRespuesta, QStringLiteral("ER:BUSY"));
    // A success code ends the wait, and the field goes from the busy code to "0", where the
    // payment window finds the result.
    peer.envia("#0#800#0#");
    ASSERT_TRUE(espera_pendiente_vacio());
    EXPECT_EQ(conexion_cashlogy().TxtRespuesta, QStringLiteral("0"));
    EXPECT_TRUE(peer.recibido().isEmpty());
}

TEST_F(Cashlogy, CobroFallidoAnotaLoRetenidoYAvisaDeLaDevolucion)
{
    activa();
    // The sum to return by hand is what went in, less what came back, less what was asked: 2000 -
    // 500 - 1250 = 250 cents. This needs the amount kept from when the charge was sent.
    manda([] { return cobra_cashlogy(QStringLiteral("1700001"), QStringLiteral("1"), 1250); },
        "#C#1700001#1#1250#0#0#0#0#0#1#0#0#");
    // 20 € in, 5 € given back, 12,50 asked: 2,50 to give back by hand; the
    // machine kept 15 €.
    peer.envia("#ER:GENERIC#2000#500#0#1500#");
    ASSERT_TRUE(espera_pendiente_vacio());
    EXPECT_EQ(conexion_cashlogy().TxtRespuesta, QStringLiteral("ER:GENERIC"));
    EXPECT_EQ(cashlogy().AvisoDevolucionCashlogy, QStringLiteral("Se tiene que devolver Manualmente 2,50 €"));
    // The row takes the kept amount from the last field of the reply, 1500 cents or raw 150000.
    // The test does not switch on chkCrearIngresoCajon, yet the row is expected.
    EXPECT_EQ(test::movimientos(QStringLiteral("Ingresos")),
        (QList<test::Movimiento> {
            { 1, Currency::fromRaw(150000), 3, QStringLiteral("ingreso en cashlogy cambio cobrar") } }));
}

TEST_F(Cashlogy, CobroCortadoQuedaInciertoYNoSeRepite)
{
    activa();
    EXPECT_EQ(rutas.size(), 1);
    manda([] { return cobra_cashlogy(QStringLiteral("1700001"), QStringLiteral("1"), 1250); },
        "#C#1700001#1#1250#0#0#0#0#0#1#0#0#");
    // The connection drops while the charge waits, so nobody can tell whether the customer's money
    // was taken. The driver must mark the charge uncertain instead of failed.
    peer.corta();

    ASSERT_TRUE(QTest::qWaitFor([] { return cashlogy().CobroInciertoCashlogy; }, 3000));
    EXPECT_EQ(conexion_cashlogy().TxtRespuesta, kRespuestaInciertaCashlogy);
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(
        env.windows().messages()[0].startsWith(QStringLiteral("El cajón no ha respondido al cobro de 12,50 €")));

    // The reconnection comes after the pause, with the connector still
    // running: nothing is launched again and only the start command goes out.
    ASSERT_TRUE(peer.espera_conexion(2));
    ASSERT_TRUE(peer.espera("#I#"));
    EXPECT_EQ(rutas.size(), 1);
    peer.envia("#0#2.1#");
    ASSERT_TRUE(QTest::qWaitFor([] { return cashlogy().CashlogyActivo; }, 3000));
    // Leaves time for a repeated charge to arrive before the exact comparison; a second "#C#"
    // would make the received bytes differ from "#I#".
    QTest::qWait(100);
    EXPECT_EQ(peer.recibido(), QByteArray("#I#"));
    EXPECT_TRUE(cashlogy().CobroInciertoCashlogy);
    EXPECT_TRUE(test::movimientos(QStringLiteral("Ingresos")).isEmpty());
    // The start reply ("#0#…") is no answer to the charge: whoever reads the
    // reply field after the reconnection still finds the charge uncertain,
    // and so after any other command and its reply.
    EXPECT_EQ(conexion_cashlogy().TxtRespuesta, kRespuestaInciertaCashlogy);
    // An uncertain charge does not block other orders. This one runs and is answered, but its "0"
    // must not reach the field, where it would read as a successful charge.
    manda([] { return solicita_cambio_cashlogy(); }, "#H#1#");
    peer.envia("#0#");
    ASSERT_TRUE(espera_pendiente_vacio());
    EXPECT_EQ(conexion_cashlogy().TxtRespuesta, kRespuestaInciertaCashlogy);
    // The ordinary clearing of the field respects the mark too; it takes
    // zanja_cobro_incierto_cashlogy to remove it.
    vacia_respuesta_cashlogy();
    EXPECT_EQ(conexion_cashlogy().TxtRespuesta, kRespuestaInciertaCashlogy);

    // Once the cashier has settled it, the field is free again.
    zanja_cobro_incierto_cashlogy();
    EXPECT_FALSE(cashlogy().CobroInciertoCashlogy);
    EXPECT_TRUE(conexion_cashlogy().TxtRespuesta.isEmpty());
}

TEST_F(Cashlogy, RespuestaIlegibleNoEsExitoNiSeEsperaSiempre)
{
    activa();
    // Replies that carry no recognisable code at their start, for a charge or a pay-in. The second
    // has a plausible success further on, and it must not be picked out of the middle.
    struct Caso {
        QByteArray respuesta;
        bool cobro; // a charge; else a pay-in
        const char* aviso;
    } casos[] = {
        { "ruido#", true, "al cobro de 12,50 €" },
        { "XX#0#1250#0#0#", true, "al cobro de 12,50 €" }, // a success code after garbage is still garbage
        { "#", true, "al cobro de 12,50 €" },
        { "\x02\x15", true, "al cobro de 12,50 €" }, // no "#" at all
        { "zz#500#", false, "al ingreso de cambio" },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.respuesta.toStdString());
        env.windows().clear();
        if (k.cobro)
            manda([] { return cobra_cashlogy(QStringLiteral("1700001"), QStringLiteral("1"), 1250); },
                "#C#1700001#1#1250#0#0#0#0#0#1#0#0#");
        else
            manda([] { return agrega_cambio_cashlogy(); }, "#A#1#");
        peer.envia(k.respuesta);
        // An unreadable reply still frees the line; otherwise the driver would stay busy waiting
        // for a better one.
        ASSERT_TRUE(espera_pendiente_vacio());
        ASSERT_EQ(env.windows().messages().size(), 1);
        const QString aviso = env.windows().messages()[0];
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("El cajón ha dado una respuesta que no se puede leer")))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QString::fromUtf8(k.aviso))) << aviso.toStdString();
        // Just the charge becomes uncertain. An unreadable pay-in gives its warning and leaves the
        // mark unset.
        EXPECT_EQ(cashlogy().CobroInciertoCashlogy, k.cobro);
        if (k.cobro)
            EXPECT_EQ(conexion_cashlogy().TxtRespuesta, kRespuestaInciertaCashlogy);
        // Settles the charge before the next case, so that a mark left by one case cannot pass for
        // the result of another.
        zanja_cobro_incierto_cashlogy();
    }
    EXPECT_TRUE(test::movimientos(QStringLiteral("Ingresos")).isEmpty());
}

TEST_F(Cashlogy, CobroSinRespuestaQuedaInciertoAlPasarLaEspera)
{
    // Shortens the time the driver waits for an answer, so that the charge expires while the
    // connection stays open.
    cashlogy().espera_respuesta_ms = 150;
    activa();
    manda([] { return cobra_cashlogy(QStringLiteral("1700001"), QStringLiteral("1"), 990); },
        "#C#1700001#1#990#0#0#0#0#0#1#0#0#");
    ASSERT_TRUE(QTest::qWaitFor([] { return cashlogy().CobroInciertoCashlogy; }, 3000));
    EXPECT_EQ(conexion_cashlogy().TxtRespuesta, kRespuestaInciertaCashlogy);
    // Giving up also clears the pending letter; if "C" stayed there, the next order would be
    // refused as busy.
    EXPECT_TRUE(cashlogy().ComandoPendienteCashlogy.isEmpty());
    // The line is free again for the cashier's next step.
    manda([] { return solicita_cambio_cashlogy(); }, "#H#1#");
}

// A reply owed to an earlier command (a charge given up, a change whose
// answer is slow) that comes while the next charge waits is read for the
// command it belongs to, never for the charge.
TEST_F(Cashlogy, RespuestaDeUnaOrdenAnteriorNoCierraElCobroSiguiente)
{
    activa();
    // Each case first leaves one reply owed, then a charge of 500 is sent, and only afterwards
    // does the owed reply arrive.
    struct Caso {
        const char* nombre;
        std::function<void()> deja_debida; // leaves a reply owed
        QByteArray tardia;
        QStringList mensajes; // what the late reply tells
    };
    const Caso casos[] = {
        { "cobro abandonado",
            [this] {
                // Lets the first charge expire after 150 ms. The limit is raised again afterwards
                // because the test later waits 150 ms itself, and the second charge must still be
                // pending by then.
                cashlogy().espera_respuesta_ms = 150;
                cobra(1234);
                ASSERT_TRUE(QTest::qWaitFor([] { return cashlogy().CobroInciertoCashlogy; }, 3000));
                cashlogy().espera_respuesta_ms = 5000;
            },
            "#0#1234#0#0#0#", {} },
        { "cambio sin contestar", [this] { manda([] { return solicita_cambio_cashlogy(); }, "#H#1#"); }, "#0#",
            { QStringLiteral("proceso correcto") } },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        k.deja_debida();
        env.windows().clear();
        // Sent while the earlier reply is outstanding: a change request, unlike a charge, does not
        // make the driver refuse the next order. In the first case the old charge was not settled,
        // so the new one must also replace its uncertain mark.
        cobra(500);
        peer.envia(k.tardia);
        // The late reply must leave the charge as it was, so there is no state change to wait for.
        QTest::qWait(150);
        EXPECT_TRUE(conexion_cashlogy().TxtRespuesta.isEmpty()) << conexion_cashlogy().TxtRespuesta.toStdString();
        EXPECT_EQ(cashlogy().ComandoPendienteCashlogy, QStringLiteral("C"));
        // The late answer to the given-up charge is dropped without a word, while the one to the
        // change request still tells its result.
        EXPECT_EQ(env.windows().messages(), k.mensajes);
        // Even a reply that is dropped must remain in the log as it came.
        EXPECT_TRUE(conexion_cashlogy().txtLog.contains(QStringLiteral("Servidor : ") + QString::fromLatin1(k.tardia)));
        // The charge's own answer closes it.
        peer.envia("#0#500#0#0#0#");
        ASSERT_TRUE(espera_pendiente_vacio());
        EXPECT_EQ(conexion_cashlogy().TxtRespuesta, QStringLiteral("0"));
        EXPECT_FALSE(cashlogy().CobroInciertoCashlogy);
    }
    // In both cases the owed reply did arrive, so the order of replies was kept and no new
    // connection was needed.
    EXPECT_EQ(peer.conexiones(), 1);
}

// A given-up charge whose answer never comes: the next charge's answer may
// be taken for it and dropped; that charge is then uncertain too, never
// closed, and the connection is made afresh so that later answers are read
// in their order again.
TEST_F(Cashlogy, CobroTrasOtroSinRespuestaQuedaInciertoYRenuevaLaConexion)
{
    // Applies to both charges: each must run out of time for the test to advance.
    cashlogy().espera_respuesta_ms = 150;
    activa();
    cobra(1234);
    ASSERT_TRUE(QTest::qWaitFor([] { return cashlogy().CobroInciertoCashlogy; }, 3000));
    // Clears the first mark, so the flag awaited below can only come from the second charge.
    zanja_cobro_incierto_cashlogy();
    env.windows().clear();
    cobra(500);
    // The reply names no charge, so it is matched by order and spent on the 1234 one that never
    // got its own. The 500 charge then expires, although its answer did come.
    peer.envia("#0#500#0#0#0#");
    ASSERT_TRUE(QTest::qWaitFor([] { return cashlogy().CobroInciertoCashlogy; }, 3000));
    EXPECT_EQ(conexion_cashlogy().TxtRespuesta, kRespuestaInciertaCashlogy);
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(
        env.windows().messages()[0].startsWith(QStringLiteral("El cajón no ha respondido al cobro de 5,00 €")));
    // A new connection starts with no replies owed, which puts commands and answers back in step.
    ASSERT_TRUE(peer.espera_conexion(2));
    ASSERT_TRUE(peer.espera("#I#"));
    peer.envia("#0#2.1#");
    ASSERT_TRUE(QTest::qWaitFor([] { return cashlogy().CashlogyActivo; }, 3000));
    EXPECT_EQ(conexion_cashlogy().TxtRespuesta, kRespuestaInciertaCashlogy);
}

TEST_F(Cashlogy, ConectorSinRespuestaSeReintentaConPausaYLanzandoloUnaVez)
{
    // Nobody listens: every attempt fails.
    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("PuertocashLogy"), QStringLiteral("1"));
    // Attempts fall at roughly 0, 200, 400 and 600 ms within the 700 ms wait. The accepted range
    // of 2 to 5 leaves room for timing while still catching a loop without a pause.
    cashlogy().pausa_reconexion_ms = 200;
    conexion_cashlogy().bntConnect_Click();
    QTest::qWait(700);
    const int intentos = conexion_cashlogy().txtLog.count(QStringLiteral("*** Error : "));
    EXPECT_GE(intentos, 2);
    EXPECT_LE(intentos, 5);
    // The launcher marked the connector as running, so the later attempts connect without
    // launching it again.
    EXPECT_EQ(rutas.size(), 1);
    // Once the connector is gone, the next attempt starts it again.
    conector_en_marcha = false;
    // Longer than the 200 ms pause, so that at least one more attempt happens with the connector
    // gone.
    QTest::qWait(300);
    EXPECT_GE(rutas.size(), 2);
    cierra_conexion_cashlogy(); // nothing to close: the socket is not connected
    // The close mark must stay unset here, since it stops later reconnections and no close was
    // sent.
    EXPECT_FALSE(cashlogy().CierreSolicitadoCashlogy);
}

TEST_F(Cashlogy, LaConsolaEnviaTalCualSinTocarLaOrdenPendiente)
{
    activa();
    // Has to run before crea_formulario, which finds the form by its registered name.
    registra_modulo();
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("fmCashLogy")));
    auto* f = qobject_cast<fmCashLogy*>(w.get());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->txtPort->text(), QString::number(peer.puerto()));
    f->txtSend->setText(QStringLiteral("#A#0#"));
    f->findChild<QPushButton*>(QStringLiteral("bntSend"))->click();
    ASSERT_TRUE(peer.espera("#A#0#"));
    // The text looks like a pay-in order, but from the console it is sent raw. No letter is set as
    // pending, so its reply is not booked as a pay-in.
    EXPECT_TRUE(cashlogy().ComandoPendienteCashlogy.isEmpty());
    // The text widget gives its line ends as "\n", whereas the driver's own log string uses
    // "\r\n".
    EXPECT_TRUE(f->txtLog->toPlainText().endsWith(QStringLiteral("Cliente : #A#0#\n")));
    EXPECT_TRUE(f->txtSend->text().isEmpty());

    // A reply without any "#" is the whole result; no command was pending.
    peer.envia("HOLA");
    // Without a "#" the reply is accepted after the quiet time, and the form shows it through its
    // own field.
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->TxtRespuesta->text() == u"HOLA"; }, 3000));

    // Connecting again while connected only reloads the address and port.
    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("IpcashLogy"), QStringLiteral("127.0.0.2"));
    f->findChild<QPushButton*>(QStringLiteral("bntConnect"))->click();
    QTest::qWait(100);
    // The new address is shown but not used yet: the peer still counts one connection and nothing
    // is launched.
    EXPECT_EQ(f->txtIP->text(), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(peer.conexiones(), 1);
    EXPECT_EQ(rutas.size(), 1);
}

TEST_F(Cashlogy, TrasElCierreNoSeReconecta)
{
    activa();
    // Sends "#E#" and marks the close as requested. That mark makes the disconnection that follows
    // an expected one.
    conexion_cashlogy().CerrarCashlogy_Click();
    ASSERT_TRUE(peer.espera("#E#"));
    EXPECT_TRUE(cashlogy().CierreSolicitadoCashlogy);
    peer.corta();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return conexion_cashlogy().txtLog.endsWith(QStringLiteral("*** Desconectado\r\n")); }, 3000));
    // Four times the 50 ms pause, enough for an unwanted reconnection to show up in the peer's
    // count.
    QTest::qWait(200);
    EXPECT_EQ(peer.conexiones(), 1);
    EXPECT_FALSE(cashlogy().CashlogyActivo);
    // A direct request is refused as well, not just the automatic one.
    EXPECT_FALSE(reconecta_cashlogy());
}

TEST_F(Cashlogy, ElSaldoDelCajonPoneElSaldoInicialDelTurno)
{
    // Names the shift whose opening balance is set; it matches the Codigo read back below.
    env.settingsStore().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("1"));
    activa();
    manda([] { return consulta_saldo_cashlogy(); }, "#T#");
    // 15075 cents are stored as 150.75 in the shift's row.
    peer.envia("#0#15075#");
    ASSERT_TRUE(espera_pendiente_vacio());
    auto rs = base_empresa_abierta().openRecordset(
        QStringLiteral("SELECT [Saldo inicial] FROM [Turnos] WHERE [Codigo] = 1"), db::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->eof());
    EXPECT_DOUBLE_EQ(rs->value(0).toDouble(), 150.75);
}

// Replies processed without a connection: the effect of each by the pending
// command.
TEST(CashlogyRespuestas, EfectoSegunLaOrdenPendiente)
{
    // One row gives the pending letter, the reply, the messages expected, whether the machine ends
    // active and which letter remains pending.
    struct Caso {
        const char* pendiente;
        const char* respuesta;
        QStringList mensajes;
        bool activo;
        const char* pendiente_despues;
    };
    // A busy answer or a zero amount keeps the order waiting. A success with no amount field at
    // all closes it and asks for a manual entry, since no figure can be booked. For a charge,
    // success gives no message because the payment window reads the result itself. "WR" counts as
    // success, and only a successful "I" makes the machine active.
    const Caso casos[] = {
        { "", "#0#", { QStringLiteral("proceso correcto") }, false, "" },
        { "", "#WR:LEVEL#", { QStringLiteral("proceso correcto") }, false, "" },
        { "", "#ER:GENERIC#", {}, false, "" },
        { "I", "#0#3.4#", { QStringLiteral("Conectado con exito al cajon version: 3.4") }, true, "" },
        { "I", "#ER:GENERIC#", {}, false, "" },
        { "E", "#0#", {}, false, "" },
        { "C", "#0#1250#0#", {}, false, "" },
        { "A", "#0#0#", {}, false, "A" },
        { "R", "#ER:BUSY#", {}, false, "R" },
        { "H", "#0#", { QStringLiteral("proceso correcto") }, false, "" },
        { "A", "#0#",
            { QStringLiteral(
                "El cajón ha respondido sin importe: #0#\r\nCompruebe la operación en la máquina y anótela a mano.") },
            false, "" },
        // Figures the ticket cannot hold: refused with words, nothing written.
        { "R", "#0#12345678901234567#",
            { QStringLiteral("Desbordamiento: la cifra «12345678901234567» no cabe en el ticket. Es el importe "
                             "retirado que ha enviado el Cashlogy; no se ha tomado. Compruebe la operación en la "
                             "máquina.") },
            false, "" },
        { "A", "#0#-500#",
            { QStringLiteral("La cifra «-500» no puede ser negativa. Es el importe ingresado que ha enviado el "
                             "Cashlogy; no se ha tomado. Compruebe la operación en la máquina.") },
            false, "" },
        { "A", "#0#12a#",
            { QStringLiteral("La cifra «12a» no es un número. Es el importe ingresado que ha enviado el Cashlogy; "
                             "no se ha tomado. Compruebe la operación en la máquina.") },
            false, "" },
        { "C", "#ER:GENERIC#2000#500#0#99999999999999999#",
            { QStringLiteral("Desbordamiento: la cifra «99999999999999999» no cabe en el ticket. Es el importe "
                             "retenido que ha enviado el Cashlogy; no se ha tomado. Compruebe la operación en la "
                             "máquina.") },
            false, "" },
        { "T", "#0#-100#",
            { QStringLiteral("La cifra «-100» no puede ser negativa. Es el saldo que ha enviado el Cashlogy; no se "
                             "ha tomado. Compruebe la operación en la máquina.") },
            false, "" },
    };
    // One company for every case (on the server its file outlives the
    // folder); each case starts from a fresh driver state.
    test::TestEnvironment entorno;
    test::CarpetaEmpresa empresa { entorno };
    empresa.abre();
    estado().DecimalesTotal = 2;
    for (const Caso& c : casos) {
        // Assigning a new state drops the pending letter and active flag of the previous case, and
        // nothing from the socket tests carries over.
        cashlogy() = EstadoCashlogy {};
        entorno.windows().clear();
        // Set by hand in place of sending the command, since the parser looks at this letter to
        // decide what the reply means.
        cashlogy().ComandoPendienteCashlogy = QString::fromLatin1(c.pendiente);
        // The reply is handled within the call, so its effects can be checked at once without
        // waiting.
        procesa_respuesta_cashlogy(QString::fromLatin1(c.respuesta));
        EXPECT_EQ(entorno.windows().messages(), c.mensajes) << c.pendiente << c.respuesta;
        EXPECT_EQ(cashlogy().CashlogyActivo, c.activo) << c.pendiente << c.respuesta;
        EXPECT_EQ(cashlogy().ComandoPendienteCashlogy, QString::fromLatin1(c.pendiente_despues)) << c.respuesta;
        // The refused figures must leave the tables empty, as a row with a wrong amount would
        // upset the till count.
        EXPECT_TRUE(test::movimientos(QStringLiteral("Ingresos")).isEmpty());
        EXPECT_TRUE(test::movimientos(QStringLiteral("Gastos")).isEmpty());
    }
}

TEST(SeparaRespuestasCashlogy, CortaEntreRespuestasNoDentro)
{
    // A single "#" inside a reply separates its fields and must not cut it. The cut goes between
    // the two signs of "##", so each part keeps its opening and closing "#".
    EXPECT_EQ(separa_respuestas_cashlogy(QStringLiteral("#0#12#")), QStringList { QStringLiteral("#0#12#") });
    EXPECT_EQ(separa_respuestas_cashlogy(QStringLiteral("#ER:BUSY##0#300#")),
        (QStringList { QStringLiteral("#ER:BUSY#"), QStringLiteral("#0#300#") }));
    EXPECT_EQ(separa_respuestas_cashlogy(QStringLiteral("#0#1.2##WR:LEVEL#5#")),
        (QStringList { QStringLiteral("#0#1.2#"), QStringLiteral("#WR:LEVEL#5#") }));
    // Text without the sign comes back whole, which is what lets the driver handle such a reply
    // after the quiet time.
    EXPECT_EQ(separa_respuestas_cashlogy(QStringLiteral("sin almohadilla")),
        QStringList { QStringLiteral("sin almohadilla") });
}
