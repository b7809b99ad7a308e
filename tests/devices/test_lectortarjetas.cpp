// The staff card reader over a scripted smart-card service, the pcsc-lite
// service where no reader can exist, and the serial card reader's lines over
// a pseudo-terminal pair.
#include "devices/lectorserie.h"
#include "devices/lectortarjetas.h"
#include "devices/puertoserie.h"
#include "tests/devices/parpty.h"
#include "tests/support/testenv.h"
#include "tests/support/worklog.h"

#include <gtest/gtest.h>

using namespace vq;

namespace {

// A card is its data block plus the two status bytes written in hex; 9000 is the smart-card answer
// for success.
ServicioTarjetasFalso::Tarjeta tarjeta(const QByteArray& bloque, const char* estado = "9000")
{
    return { bloque, QByteArray::fromHex(estado) };
}

// Pads the digits with NUL bytes to a block of 16, so "17" is followed by 14 zeros. The digits
// must not be longer than 16.
QByteArray bloque_codigo(const QByteArray& digitos) { return digitos + QByteArray(16 - digitos.size(), '\0'); }

} // namespace

// Each case gets its own service and reader, so no code or context passes from one to the next.
// The service is declared before the reader, which works on it and must not outlive it.
TEST(LectorTarjetas, CasosDeUnaLectura)
{
    struct Caso {
        const char* nombre;
        bool servicio;
        QStringList lectores;
        QMap<QString, ServicioTarjetasFalso::Tarjeta> tarjetas;
        QString esperado;
        QString lector_usado;
    };
    const QString acr = QStringLiteral("ACS ACR122U PICC Interface 00 00");
    const QString acr2 = QStringLiteral("ACS ACR122U PICC Interface 01 00");
    // The NUL padding is part of what the reader returns, so the expected text carries it too.
    const QString diecisiete = QStringLiteral("17") + QString(14, QChar(0));
    // Two empty-handed answers are kept apart: kNoHayTarjeta when no card could be reached, and an
    // empty text when a card was there but its status was not 9000. The match on ACR122 is case
    // sensitive, and with two matching readers the first in the list is used.
    const Caso casos[] = {
        { "sin servicio", false, { acr }, { { acr, tarjeta(bloque_codigo("17")) } }, kNoHayTarjeta, {} },
        { "sin lectores", true, {}, {}, kNoHayTarjeta, {} },
        { "solo otro lector", true, { QStringLiteral("Gemalto PC Twin Reader") }, {}, kNoHayTarjeta, {} },
        { "minusculas", true, { QStringLiteral("acs acr122u") },
            { { QStringLiteral("acs acr122u"), tarjeta(bloque_codigo("17")) } }, kNoHayTarjeta, {} },
        { "sin tarjeta", true, { acr }, {}, kNoHayTarjeta, acr },
        { "17 y ceros", true, { acr }, { { acr, tarjeta(bloque_codigo("17")) } }, diecisiete, acr },
        { "dos ACR122: el primero", true, { QStringLiteral("Otro"), acr, acr2 },
            { { acr, tarjeta(bloque_codigo("5")) }, { acr2, tarjeta(bloque_codigo("9")) } },
            QStringLiteral("5") + QString(15, QChar(0)), acr },
        { "estado 63 00", true, { acr }, { { acr, tarjeta(bloque_codigo("17"), "6300") } }, QString(), acr },
        { "bytes de Windows-1252", true, { acr }, { { acr, tarjeta(QByteArray("\x80\xF1") + QByteArray(14, 'A')) } },
            QStringLiteral("€ñ") + QString(14, QChar('A')), acr },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ServicioTarjetasFalso servicio;
        servicio.hay_servicio = c.servicio;
        servicio.lectores = c.lectores;
        servicio.tarjetas = c.tarjetas;
        LectorTarjetas lector(servicio);
        const QString leido = lector.lee_tarjeta_camarero();
        EXPECT_EQ(leido, c.esperado);
        EXPECT_EQ(leido.size(), c.esperado.size());
        // The reader's name stays empty when no service or no ACR122 was found, but it is set as
        // soon as one is chosen, even with no card on it.
        EXPECT_EQ(QString::fromLatin1(lector.lector()), c.lector_usado);
    }
}

// Polling goes on while a card lies on the reader, so its code is kept and the card is not read
// again until it has been lifted.
TEST(LectorTarjetas, UnaLecturaPorEstanciaYOtraTarjetaSeLeeDeNuevo)
{
    const QString acr = QStringLiteral("ACR122U");
    ServicioTarjetasFalso servicio;
    servicio.lectores = { acr };
    servicio.tarjetas[acr] = tarjeta(bloque_codigo("17"));
    LectorTarjetas lector(servicio);

    const QString primero = lector.lee_tarjeta_camarero();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lector.lee_tarjeta_camarero(), primero);
    // Six polls so far, one read and one authentication.
    EXPECT_EQ(servicio.lecturas, 1);
    EXPECT_EQ(servicio.autenticaciones, 1);

    // Lifted, then another card laid.
    servicio.tarjetas.remove(acr);
    // This poll finds the reader empty between the two cards, so the next card counts as a new
    // stay.
    EXPECT_EQ(lector.lee_tarjeta_camarero(), kNoHayTarjeta);
    servicio.tarjetas[acr] = tarjeta(bloque_codigo("42"));
    EXPECT_EQ(lector.lee_tarjeta_camarero().left(2), QStringLiteral("42"));
    EXPECT_EQ(servicio.lecturas, 2);

    // A card that refuses the read stays empty while it lies there.
    servicio.tarjetas.remove(acr);
    lector.lee_tarjeta_camarero();
    servicio.tarjetas[acr] = tarjeta(bloque_codigo("42"), "6300");
    EXPECT_EQ(lector.lee_tarjeta_camarero(), QString());
    EXPECT_EQ(lector.lee_tarjeta_camarero(), QString());
    // Three reads in all: 17, 42 and the refused one. The second poll of the refused card did not
    // try again.
    EXPECT_EQ(servicio.lecturas, 3);
}

// The context with the service is opened once and kept between polls. It is dropped when the
// service fails, and the next poll that finds the service back opens another without being told
// to.
TEST(LectorTarjetas, UnContextoParaTodaLaSesionYOtroTrasPerderElServicio)
{
    const QString acr = QStringLiteral("ACR122U");
    ServicioTarjetasFalso servicio;
    servicio.lectores = { acr };
    LectorTarjetas lector(servicio);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(lector.lee_tarjeta_camarero(), kNoHayTarjeta);
    EXPECT_EQ(servicio.contextos_abiertos, 1);

    // The service stops and comes back: its old context is gone.
    servicio.hay_servicio = false;
    EXPECT_EQ(lector.lee_tarjeta_camarero(), kNoHayTarjeta);
    // The failed poll itself gave up the context; nothing here called for a disconnection.
    EXPECT_FALSE(lector.tiene_contexto());
    servicio.hay_servicio = true;
    servicio.tarjetas[acr] = tarjeta(bloque_codigo("7"));
    EXPECT_EQ(lector.lee_tarjeta_camarero().left(1), QStringLiteral("7"));
    EXPECT_EQ(servicio.contextos_abiertos, 2);
}

TEST(LectorTarjetas, LaTarjetaPorLeerDeLaVentanaLaLeeOtraVez)
{
    test::TestEnvironment env;
    const QString acr = QStringLiteral("ACR122U");
    auto propio = std::make_unique<ServicioTarjetasFalso>();
    // Ownership passes to the program below. The reference is taken first and stays good after the
    // move, since only the pointer moves and not the service it points to.
    ServicioTarjetasFalso& servicio = *propio;
    servicio.lectores = { acr };
    servicio.tarjetas[acr] = tarjeta(bloque_codigo("3"));
    instala_servicio_tarjetas(std::move(propio));

    lee_tarjeta_camarero();
    lee_tarjeta_camarero();
    // Two polls and a disconnection still leave one read; only pon_tarjeta_por_leer makes the
    // card, which never left the reader, be read a second time.
    desconecta_lector_tarjetas();
    EXPECT_EQ(servicio.lecturas, 1);
    pon_tarjeta_por_leer();
    EXPECT_EQ(lee_tarjeta_camarero().left(1), QStringLiteral("3"));
    EXPECT_EQ(servicio.lecturas, 2);
}

TEST(LectorTarjetas, BuscaLectorACR122)
{
    // The list is a run of names, each ended by a NUL, and the match may lie anywhere in a name.
    // The length is given by hand because a plain literal would stop at its first NUL, leaving
    // just "A".
    EXPECT_EQ(LectorTarjetas::busca_lector_acr122(QByteArray("A\0x ACR122 y\0", 13)), QByteArray("x ACR122 y"));
    // The walk ends at the empty name.
    EXPECT_EQ(LectorTarjetas::busca_lector_acr122(QByteArray("A\0\0ACR122\0", 11)), QByteArray());
    EXPECT_EQ(LectorTarjetas::busca_lector_acr122(QByteArray()), QByteArray());
}

// The pcsc-lite service on a machine without readers (and maybe without the
// service): every poll is "no card" and nothing is left half open. With a
// reader attached, the card commands could not be tried here.
TEST(LectorTarjetas, PcscSinLector)
{
    auto servicio = crea_servicio_pcsc();
    LectorTarjetas lector(*servicio);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lector.lee_tarjeta_camarero(), kNoHayTarjeta);
    EXPECT_NE(lector.UltimoResultado, res_tarjeta::Exito);
    lector.desconecta_lector_tarjetas();

    uint64_t tarjeta_falsa = 0;
    uint32_t protocolo = 0;
    QByteArray respuesta;
    // From here the calls use a card handle and a context that this test never obtained. Each must
    // come back with an error code, and the answer buffer must stay empty.
    EXPECT_NE(servicio->estado(12345, protocolo), res_tarjeta::Exito);
    EXPECT_NE(servicio->transmite(12345, 2, QByteArray::fromHex("FFB0000110"), respuesta, 18), res_tarjeta::Exito);
    EXPECT_TRUE(respuesta.isEmpty());
    EXPECT_NE(servicio->conecta(0, "ACR122", tarjeta_falsa, protocolo), res_tarjeta::Exito);
}

TEST(LectorSerie, LineaEnTrozosSobreUnParDePseudoterminales)
{
    test::TestEnvironment env;
    test::ParPty par;
    ASSERT_TRUE(par.listo());
    PuertoSerieQt puerto;
    // No port and a closed port both read as an empty text, so a caller can poll without asking
    // first.
    EXPECT_EQ(lee_lector_serie(nullptr), QString());
    EXPECT_EQ(lee_lector_serie(&puerto), QString()); // not open
    // The setting ties port number 1 to the pseudo-terminal, so it has to be stored before the
    // port is opened.
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM1"), par.extremo_dispositivo());
    puerto.CommPort = 1;
    puerto.abre();

    // Bytes take a moment to cross the pseudo-terminal; a poll made at once could find none.
    auto espera = [] { QThread::msleep(60); };
    par.escribe("12");
    espera();
    // A piece without its line end is not handed over. It is kept between calls, where
    // linea_lector_serie shows it, until "34" and the carriage return complete it.
    EXPECT_EQ(lee_lector_serie(&puerto), QString());
    EXPECT_EQ(linea_lector_serie(), QStringLiteral("12"));
    par.escribe("34\r");
    espera();
    const QString linea = lee_lector_serie(&puerto);
    // The line comes back with its carriage return; limpia_codigo_lector is what takes the line
    // ends off.
    EXPECT_EQ(linea, QStringLiteral("1234\r"));
    EXPECT_EQ(limpia_codigo_lector(linea + QStringLiteral("\n")), QStringLiteral("1234"));
    EXPECT_EQ(linea_lector_serie(), QString());
    EXPECT_EQ(lee_lector_serie(&puerto), QString());
    puerto.cierra();
}

TEST(LectorSerie, RuidoSinFinDeLineaSeDescartaYSeAnota)
{
    test::TestEnvironment env;
    test::WorkingFolderLog log(env.folder());
    test::ParPty par;
    ASSERT_TRUE(par.listo());
    env.settingsStore().save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM1"), par.extremo_dispositivo());
    PuertoSerieQt puerto;
    puerto.CommPort = 1;
    puerto.abre();

    // A reader that never sends its line end, polled again and again.
    for (int i = 0; i < 12; ++i) {
        // Twelve rounds send 480 bytes with no line end. The kept text may never pass its limit,
        // so noise is thrown away and a line about it goes to the log.
        par.escribe(QByteArray(40, 'x'));
        QThread::msleep(20);
        EXPECT_EQ(lee_lector_serie(&puerto), QString());
        EXPECT_LE(linea_lector_serie().size(), kLargoMaximoLineaLector);
    }
    EXPECT_TRUE(log.text().contains(QStringLiteral("Lector de tarjetas: descartados"))) << log.text().toStdString();

    // The next card reads whole, without the noise before it.
    par.escribe("\r");
    QThread::msleep(60);
    // The carriage return closes whatever noise is still kept, and the result is ignored on
    // purpose. Without this step the leftover would come out in front of 5678.
    lee_lector_serie(&puerto);
    par.escribe("5678\r");
    QThread::msleep(60);
    const QString linea = lee_lector_serie(&puerto);
    EXPECT_EQ(limpia_codigo_lector(linea), QStringLiteral("5678"));
    puerto.cierra();
}
