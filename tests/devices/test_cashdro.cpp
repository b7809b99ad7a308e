/*
 * Checks the exchange of files with a CashDro cash machine: the till writes a request as a .TXT
 * file into a shared folder, and the machine answers with a file of the same base name ending in
 * .ok or .ko. The fixture plays the machine in a temporary folder and fixes the clock that goes
 * into the request names. EsperaRespuestaCashDro looks for the reply, on its timer or when a test
 * calls comprueba(), and its terminada signal leads to atiende_respuesta_tpv_cashdro, which writes
 * a cash row or shows a message.
 */
#include "devices/cashdro.h"

#include "core/estado.h"
#include "tests/devices/movimientos.h"
#include "tests/support/empresa/carpetaempresa.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::dispositivos;

namespace {

// 16 December is day 350 of 2026, so dated request names carry 161226350: day, month, two-digit
// year and day of the year. The time follows as 053007.
const QDateTime kMomento(QDate(2026, 12, 16), QTime(5, 30, 7));

class CashDro : public ::testing::Test {
protected:
    // The members are built before this body runs, so maquina already has its path. The UltimaCaja
    // of 2 set here is the 2 expected in the movements.
    CashDro()
    {
        carpeta.abre();
        ajuste(QStringLiteral("Opciones"), QStringLiteral("EnlaceCashDrop"), maquina.path());
        ajuste(QStringLiteral("Tickets"), QStringLiteral("UltimaCaja"), QStringLiteral("2"));
        cashdro().reloj = [] { return kMomento; };
    }

    void ajuste(const QString& seccion, const QString& clave, const QString& valor)
    {
        env.settingsStore().save(seccion, clave, valor);
    }
    QString ruta(const QString& nombre) const { return QDir(maquina.path()).filePath(nombre); }
    // The machine writes a file into the folder.
    void deja(const QString& nombre, const QByteArray& contenido = {})
    {
        QFile f(ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    QByteArray lee(const QString& nombre) const
    {
        QFile f(ruta(nombre));
        // A missing file gives a marker, so it cannot pass for an empty one, which is what a
        // pay-in request is.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
    }
    QStringList ficheros() const { return QDir(maquina.path()).entryList(QDir::Files, QDir::Name); }

    // carpeta is built from env, so env has to be declared before it: members are built in this
    // order and destroyed in reverse.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    QTemporaryDir maquina;
};

} // namespace

TEST_F(CashDro, NombresDeLasPeticiones)
{
    struct Caso {
        int32_t tipo;
        QDateTime momento;
        const char* eliminar_logs;
        const char* nombre;
    };
    const QDateTime enero(QDate(2026, 1, 5), QTime(23, 4, 9));
    // The separators differ by kind: Carga has an underscore on both sides of the date, Cambio
    // lacks the second and Pago lacks the first. A sale uses its ticket number in place of the
    // date, and drops the time when ChkCashDropEliminarLogs is 1. The January row shows that the
    // day of the year is not padded: 5 January 2026 gives 050126 and then 5.
    const Caso casos[] = {
        { peticion_cashdro::Carga, kMomento, "", "G_161226350_053007" },
        { peticion_cashdro::Cambio, kMomento, "", "C_161226350053007" },
        { peticion_cashdro::Pago, kMomento, "", "P161226350_053007" },
        { peticion_cashdro::Venta, kMomento, "", "V100012_053007" },
        { peticion_cashdro::Venta, kMomento, "1", "V100012" },
        { peticion_cashdro::Informe, kMomento, "", "I_161226350053007" },
        { peticion_cashdro::TraspasoCasete, kMomento, "", "N_161226350053007" },
        { peticion_cashdro::RetiradaCasete, kMomento, "", "U_161226350_053007" },
        { peticion_cashdro::Carga, enero, "", "G_0501265_230409" },
    };
    for (const Caso& c : casos) {
        ajuste(QStringLiteral("OpcionesTPV"), QStringLiteral("ChkCashDropEliminarLogs"),
            QString::fromLatin1(c.eliminar_logs));
        EXPECT_EQ(nombre_peticion_cashdro(c.tipo, QStringLiteral("100012"), c.momento), QString::fromLatin1(c.nombre));
    }
}

TEST_F(CashDro, LaPeticionApareceEnteraYBorraRespuestasViejasDelMismoNombre)
{
    ASSERT_TRUE(prepara_carpeta_cashdro());
    // Old replies with the request's own base name have to go, whatever the case of their ending,
    // or the wait could take one for the new answer. The reply to another request stays.
    deja(QStringLiteral("P161226350_053007.OK"), "<ImporteTransaccion>1</ImporteTransaccion>");
    deja(QStringLiteral("P161226350_053007.ko"));
    deja(QStringLiteral("P161226350_053007.cd"));
    deja(QStringLiteral("G_otro.ok"));
    ASSERT_TRUE(solicita_pago_cashdro(3, QStringLiteral("Compra pan"), 2050));
    EXPECT_EQ(ficheros(), (QStringList { QStringLiteral("G_otro.ok"), QStringLiteral("P161226350_053007.TXT") }));
    EXPECT_EQ(lee(QStringLiteral("P161226350_053007.TXT")), QByteArray("2050\r\n"));
    EXPECT_EQ(cashdro().ConceptoPagoCashDro, QStringLiteral("Compra pan"));
    EXPECT_EQ(cashdro().TipoPeticionCashDro, QStringLiteral("3"));

    ASSERT_TRUE(solicita_venta_cashdro(QStringLiteral("300045"), QStringLiteral("1"), QStringLiteral("1275")));
    // The amount goes on the first line and the second argument, here 1, on the next.
    EXPECT_EQ(lee(QStringLiteral("V300045_053007.TXT")), QByteArray("1275\r\n1\r\n"));
    // The sale empties the concept left by the pay-out before it.
    EXPECT_TRUE(cashdro().ConceptoPagoCashDro.isEmpty());
    ASSERT_TRUE(solicita_carga_cashdro());
    EXPECT_EQ(lee(QStringLiteral("G_161226350_053007.TXT")), QByteArray());
    EXPECT_FALSE(ficheros().contains(QStringLiteral("tmp")));
}

TEST_F(CashDro, NadaSeEscribeSiLaMaquinaEstaOcupadaOLaCarpetaNoSirve)
{
    ASSERT_TRUE(prepara_carpeta_cashdro());
    deja(QStringLiteral("proceso.BLC"));
    // A .BLC file in the folder stands for a busy machine: the request is refused and the folder
    // is left as it was.
    EXPECT_FALSE(solicita_carga_cashdro());
    EXPECT_EQ(ficheros(), QStringList { QStringLiteral("proceso.BLC") });

    // A folder that does not exist: the request cannot be written.
    ajuste(QStringLiteral("Opciones"), QStringLiteral("EnlaceCashDrop"), ruta(QStringLiteral("no/existe")));
    // Preparing succeeds although the folder does not exist; the failure comes when the request is
    // written.
    ASSERT_TRUE(prepara_carpeta_cashdro());
    EXPECT_FALSE(solicita_venta_cashdro(QStringLiteral("1"), {}, QStringLiteral("100")));

    // No folder set: refused with a message, never the root or the current folder.
    env.windows().clear();
    ajuste(QStringLiteral("Opciones"), QStringLiteral("EnlaceCashDrop"), QString());
    EXPECT_FALSE(prepara_carpeta_cashdro());
    EXPECT_FALSE(solicita_cambio_cashdro());
    // The preparation and the request are both refused, with two messages in all. Without a folder
    // a relative path would land in the current one, hence the last check.
    EXPECT_EQ(env.windows().messages().size(), 2);
    EXPECT_TRUE(env.windows().messages().value(0).contains(QStringLiteral("EnlaceCashDrop")));
    EXPECT_FALSE(QDir::current().exists(QStringLiteral("tmp")));
}

TEST_F(CashDro, PrepararBorraLasRespuestasViejasSoloSiSePide)
{
    const QStringList todos { QStringLiteral("a.cd"), QStringLiteral("b.OK"), QStringLiteral("c.ko"),
        QStringLiteral("d.TXT"), QStringLiteral("e.blc"), QStringLiteral("tmp") };
    for (const QString& f : todos)
        deja(f);
    ASSERT_TRUE(prepara_carpeta_cashdro());
    EXPECT_EQ(ficheros().size(), todos.size());
    EXPECT_EQ(cashdro().CarpetaCashDro, maquina.path() + u'/');

    ajuste(QStringLiteral("OpcionesTPV"), QStringLiteral("ChkCashDropEliminarLogs"), QStringLiteral("1"));
    ASSERT_TRUE(prepara_carpeta_cashdro());
    // With the setting on, the .cd, .OK and .ko replies and the leftover tmp go. The request and
    // the busy mark stay, so two of the six files remain, and cancelling then removes the request
    // but not the mark.
    EXPECT_EQ(ficheros(), (QStringList { QStringLiteral("d.TXT"), QStringLiteral("e.blc") }));
    cancela_peticiones_cashdro();
    EXPECT_EQ(ficheros(), QStringList { QStringLiteral("e.blc") });
}

TEST_F(CashDro, CargaYPagoContestadosEscribenSusFilas)
{
    ajuste(QStringLiteral("OpcionesTPV"), QStringLiteral("chkCrearIngresoCajon"), QStringLiteral("1"));
    ASSERT_TRUE(prepara_carpeta_cashdro());
    EsperaRespuestaCashDro espera;
    QSignalSpy terminada(&espera, &EsperaRespuestaCashDro::terminada);
    // The handler runs inside the signal and gets the same wait that sent it. Holding espera by
    // reference works because the connection ends with that object.
    QObject::connect(&espera, &EsperaRespuestaCashDro::terminada,
        [&espera](EsperaRespuestaCashDro::Resultado r, const QString&) { atiende_respuesta_tpv_cashdro(espera, r); });

    ASSERT_TRUE(solicita_carga_cashdro());
    espera.empieza(EsperaRespuestaCashDro::kLimiteTpvMs);
    deja(QStringLiteral("G_161226350_053007.OK"), "<Respuesta><ImporteIngreso>15000</ImporteIngreso></Respuesta>");
    // wait() runs the event loop, so here the timer finds the reply by itself, written after the
    // wait began. Neither the upper-case .OK nor the enclosing Respuesta tag may hide it.
    ASSERT_TRUE(terminada.wait(3000));
    EXPECT_EQ(
        terminada.at(0).at(0).value<EsperaRespuestaCashDro::Resultado>(), EsperaRespuestaCashDro::Resultado::Correcto);
    EXPECT_FALSE(espera.activa());

    cashdro().reloj = [] { return kMomento.addSecs(1); };
    ASSERT_TRUE(solicita_pago_cashdro(1, QStringLiteral("Cambio a proveedor"), 2050));
    deja(QStringLiteral("P161226350_053008.ok"), "<ImporteTransaccion>2000</ImporteTransaccion>");
    // This time the check is made by hand: the reply is already in place, and one comprueba()
    // reads it without the event loop.
    espera.empieza(0);
    espera.comprueba();

    // Replies give cents and Currency counts ten-thousandths, so the raw value is cents times 100:
    // 15000 gives 1500000, or 150.00. The pay-out row takes the 2000 of the reply, not the 2050
    // requested.
    EXPECT_EQ(test::movimientos(QStringLiteral("Ingresos")),
        (QList<test::Movimiento> { { 1, Currency::fromRaw(1500000), 2, QStringLiteral("ingreso en cashdro") } }));
    EXPECT_EQ(test::movimientos(QStringLiteral("Gastos")),
        (QList<test::Movimiento> { { 1, Currency::fromRaw(200000), 2, QStringLiteral("Cambio a proveedor") } }));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST_F(CashDro, RespuestasQueNoDejanFila)
{
    ASSERT_TRUE(prepara_carpeta_cashdro());
    EsperaRespuestaCashDro espera;
    QObject::connect(&espera, &EsperaRespuestaCashDro::terminada,
        [&espera](EsperaRespuestaCashDro::Resultado r, const QString&) { atiende_respuesta_tpv_cashdro(espera, r); });

    // A pay-in without chkCrearIngresoCajon writes nothing.
    ASSERT_TRUE(solicita_carga_cashdro());
    deja(QStringLiteral("G_161226350_053007.ok"), "<ImporteIngreso>500</ImporteIngreso>");
    espera.empieza(0);
    espera.comprueba();
    // A refused pay-out is told and writes nothing.
    cashdro().reloj = [] { return kMomento.addSecs(1); };
    ASSERT_TRUE(solicita_pago_cashdro(1, QStringLiteral("x"), 100));
    // This reply carries a valid amount, yet its ending decides: no row is written.
    deja(QStringLiteral("P161226350_053008.KO"), "<ImporteTransaccion>100</ImporteTransaccion>");
    espera.empieza(0);
    espera.comprueba();
    // A pay-out whose reply lacks the amount (or holds no number) is told.
    for (const QByteArray& contenido :
        { QByteArray("<Otro>1</Otro>"), QByteArray("<ImporteTransaccion>12a</ImporteTransaccion>") }) {
        // Both passes use the same second and so the same name, P161226350_053009. That works
        // because a new request first deletes the old reply of its name.
        cashdro().reloj = [] { return kMomento.addSecs(2); };
        ASSERT_TRUE(solicita_pago_cashdro(1, QStringLiteral("y"), 100));
        deja(QStringLiteral("P161226350_053009.ok"), contenido);
        espera.empieza(0);
        espera.comprueba();
    }

    const QStringList m = env.windows().messages();
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[0], QStringLiteral("ha ocurrido alguna incidencia"));
    EXPECT_TRUE(m[1].contains(QStringLiteral("ImporteTransaccion")));
    EXPECT_TRUE(m[2].startsWith(QStringLiteral("La cifra «12a» no es un número.")));
    EXPECT_TRUE(m[2].contains(QStringLiteral("ImporteTransaccion")));
    EXPECT_TRUE(test::movimientos(QStringLiteral("Ingresos")).isEmpty());
    EXPECT_TRUE(test::movimientos(QStringLiteral("Gastos")).isEmpty());
}

// An amount the ticket cannot hold, a negative one and one that is no
// number are refused in the till's words: no row is written.
TEST_F(CashDro, ImportesQueElTicketNoPuedeTenerSeRechazanConPalabras)
{
    ajuste(QStringLiteral("OpcionesTPV"), QStringLiteral("chkCrearIngresoCajon"), QStringLiteral("1"));
    ASSERT_TRUE(prepara_carpeta_cashdro());
    EsperaRespuestaCashDro espera;
    QObject::connect(&espera, &EsperaRespuestaCashDro::terminada,
        [&espera](EsperaRespuestaCashDro::Resultado r, const QString&) { atiende_respuesta_tpv_cashdro(espera, r); });
    struct Caso {
        const char* cifra;
        const char* palabras;
    };
    // The first number fits in 64 bits and the second does not, but both must give the same
    // overflow words. -500 reads as a number and is refused for its sign, while 12a is refused as
    // no number.
    const Caso casos[] = {
        { "12345678901234567", "Desbordamiento: la cifra «12345678901234567» no cabe en el ticket." },
        { "123456789012345678901", "Desbordamiento: la cifra «123456789012345678901» no cabe en el ticket." },
        { "-500", "La cifra «-500» no puede ser negativa." },
        { "12a", "La cifra «12a» no es un número." },
    };
    int segundo = 0;
    for (const Caso& k : casos) {
        for (const bool pago : { false, true }) {
            SCOPED_TRACE(std::string(k.cifra) + (pago ? " pago" : " carga"));
            env.windows().clear();
            // segundo runs from 1 to 8 over the four numbers and two kinds, so no two requests
            // share a moment. The clock captures this value by copy, because it stays installed
            // after the local is gone.
            const QDateTime momento = kMomento.addSecs(++segundo);
            cashdro().reloj = [momento] { return momento; };
            const QString etiqueta = pago ? QStringLiteral("ImporteTransaccion") : QStringLiteral("ImporteIngreso");
            ASSERT_TRUE(pago ? solicita_pago_cashdro(1, QStringLiteral("x"), 100) : solicita_carga_cashdro());
            deja(cashdro().PeticionCashDro + QStringLiteral(".ok"),
                QStringLiteral("<%1>%2</%1>").arg(etiqueta, QString::fromLatin1(k.cifra)).toLatin1());
            espera.empieza(0);
            espera.comprueba();
            ASSERT_EQ(env.windows().messages().size(), 1);
            EXPECT_TRUE(env.windows().messages()[0].startsWith(QString::fromUtf8(k.palabras)))
                << env.windows().messages()[0].toStdString();
        }
    }
    // Pay-in rows are switched on in this test, so it is the refusal of the amounts that keeps
    // them out.
    EXPECT_TRUE(test::movimientos(QStringLiteral("Ingresos")).isEmpty());
    EXPECT_TRUE(test::movimientos(QStringLiteral("Gastos")).isEmpty());
}

// The ticket screen waits for its pay-in while a sale is written: the
// pay-in's reply is still read, and for the pay-in.
TEST_F(CashDro, CadaEsperaLeeLaRespuestaDeSuPeticion)
{
    ajuste(QStringLiteral("OpcionesTPV"), QStringLiteral("chkCrearIngresoCajon"), QStringLiteral("1"));
    ASSERT_TRUE(prepara_carpeta_cashdro());
    EsperaRespuestaCashDro tpv;
    QSignalSpy terminada(&tpv, &EsperaRespuestaCashDro::terminada);
    QObject::connect(&tpv, &EsperaRespuestaCashDro::terminada,
        [&tpv](EsperaRespuestaCashDro::Resultado r, const QString&) { atiende_respuesta_tpv_cashdro(tpv, r); });
    ASSERT_TRUE(solicita_carga_cashdro());
    // The wait keeps the request that is current when it begins, so empieza has to come before the
    // sale below, which takes that place.
    tpv.empieza(EsperaRespuestaCashDro::kLimiteTpvMs);
    cashdro().reloj = [] { return kMomento.addSecs(1); };
    ASSERT_TRUE(solicita_venta_cashdro(QStringLiteral("100012"), {}, QStringLiteral("2000")));
    deja(QStringLiteral("V100012_053008.ok"), "<ImporteCobrado>2000</ImporteCobrado>");
    tpv.comprueba();
    EXPECT_EQ(terminada.size(), 0);
    deja(QStringLiteral("G_161226350_053007.ok"), "<ImporteIngreso>1500</ImporteIngreso>");
    tpv.comprueba();
    ASSERT_EQ(terminada.size(), 1);
    EXPECT_EQ(terminada.at(0).at(1).toString(), ruta(QStringLiteral("G_161226350_053007.ok")));
    EXPECT_EQ(test::movimientos(QStringLiteral("Ingresos")),
        (QList<test::Movimiento> { { 1, Currency::fromRaw(150000), 2, QStringLiteral("ingreso en cashdro") } }));
}

TEST_F(CashDro, AlRendirseRetiraLaPeticionSiLaMaquinaNoLaTomo)
{
    ASSERT_TRUE(prepara_carpeta_cashdro());
    EsperaRespuestaCashDro espera;
    QSignalSpy terminada(&espera, &EsperaRespuestaCashDro::terminada);

    ASSERT_TRUE(solicita_cambio_cashdro());
    espera.empieza(1000); // gives up on the second tick
    espera.comprueba();
    EXPECT_TRUE(espera.activa());
    // One check counts 600 against the limit of 1000, so the wait goes on and the second check
    // ends it. With the limit of 500 used below, the first check is enough.
    EXPECT_DOUBLE_EQ(estado().EsperaCashDro, 600);
    espera.comprueba();
    ASSERT_EQ(terminada.size(), 1);
    EXPECT_EQ(terminada.at(0).at(0).value<EsperaRespuestaCashDro::Resultado>(),
        EsperaRespuestaCashDro::Resultado::Abandonado);
    EXPECT_TRUE(ficheros().isEmpty());
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("El CashDro no ha respondido: se ha retirado la petición.") });

    // Taken by the machine but never answered: only told.
    env.windows().clear();
    ASSERT_TRUE(solicita_cambio_cashdro());
    // Deleting the .TXT plays the machine taking the request. There is then nothing left to
    // withdraw, so the message differs.
    QFile::remove(ruta(QStringLiteral("C_161226350053007.TXT")));
    espera.empieza(500);
    espera.comprueba();
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].startsWith(QStringLiteral("El CashDro ha recogido la petición")));
}

TEST_F(CashDro, LeeEtiqueta)
{
    deja(QStringLiteral("r.ok"), "<A>12</A><ImporteCobrado>-350</ImporteCobrado>");
    const QString r = ruta(QStringLiteral("r.ok"));
    // The text comes back as written, sign included. Tag names are case-sensitive, and a missing
    // tag and a missing file give the same empty result.
    EXPECT_EQ(lee_etiqueta_cashdro(r, QStringLiteral("ImporteCobrado")), QStringLiteral("-350"));
    EXPECT_EQ(lee_etiqueta_cashdro(r, QStringLiteral("importecobrado")), QString());
    EXPECT_EQ(lee_etiqueta_cashdro(r, QStringLiteral("Falta")), QString());
    EXPECT_EQ(lee_etiqueta_cashdro(ruta(QStringLiteral("no.ok")), QStringLiteral("A")), QString());
}
