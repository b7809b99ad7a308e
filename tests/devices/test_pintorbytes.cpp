// The bytes painter's rules that hold whatever the route: a record's text
// blanked byte by byte, which ports pause and what they hold before a pause,
// a large job whole or failed, and the fixed-pitch family that stands in for
// a missing one.
#include "devices/medidatexto.h"
#include "devices/pintorbytes.h"
#include "devices/puertoserie.h"
#include "devices/salidatickets.h"
#include "tests/devices/ajustestpv.h"
#include "tests/devices/parpty.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace vq;
using namespace vq::test;

TEST(PintorBytes, CadaCaracterDeControlEsUnBlanco)
{
    for (int c = 0; c < 256; ++c) {
        const QString t = QStringLiteral("a") + QChar(c) + QStringLiteral("b");
        const QByteArray b = bytes_texto_recibo(t);
        ASSERT_EQ(b.size(), 3) << c;
        const bool control = c < 32 || c == 127;
        EXPECT_EQ(b[1] == ' ', control || c == 32) << c;
        EXPECT_EQ(texto_sin_control(t)[1] == u' ', control || c == 32) << c;
    }
    // Windows-1252, the code page the program writes.
    EXPECT_EQ(bytes_texto_recibo(QStringLiteral("Cafetería Peñón €")), QByteArray("Cafeter\xed" "a Pe\xf1\xf3n \x80"));
}

TEST(PintorBytes, SoloUnDispositivoEsLento)
{
    TestEnvironment env;
    const QString fichero = env.path(QStringLiteral("ticket.prn"));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(puerto_es_dispositivo(fichero));
    EXPECT_FALSE(puerto_es_dispositivo(env.path(QStringLiteral("no-existe.prn"))));
    EXPECT_TRUE(puerto_es_dispositivo(QStringLiteral("/dev/null")));
    EXPECT_TRUE(puerto_es_dispositivo(QStringLiteral("COM 2")));
}

// A slow device has every line before the pause that follows it, so that it
// drains them meanwhile: a serial port and a port that is a terminal line.
TEST(PintorBytes, UnDispositivoLentoTieneCadaLineaAntesDeSuPausa)
{
    TestEnvironment env;
    PuertoSerieFalso serie;
    ParPty pty;
    ASSERT_TRUE(pty.listo());
    struct Caso {
        const char* nombre;
        std::function<PintorBytes()> abre;
        std::function<QByteArray()> llegado;
        QByteArray fin;
    };
    const Caso casos[] = {
        { "serie", [&] { return PintorBytes::serie(serie, 2, QStringLiteral("Ticket")); },
            [&] { return std::exchange(serie.escrito, QByteArray()); }, QByteArray("\n\r", 2) },
        { "terminal", [&] { return PintorBytes::fichero(pty.extremo_dispositivo()); }, [&] { return pty.lee(100); },
            QByteArray("\r\n", 2) },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QList<QByteArray> vistos;
        instala_pausa_impresion([&](int32_t) { vistos << c.llegado(); });
        PintorBytes p = c.abre();
        EXPECT_TRUE(p.lento());
        for (const QString& l : { QStringLiteral("UNO"), QStringLiteral("DOS") }) {
            p.linea(l);
            p.pausa(10);
        }
        p.linea(QStringLiteral("TRES"));
        EXPECT_TRUE(p.termina());
        vistos << c.llegado();
        instala_pausa_impresion({});
        EXPECT_EQ(vistos, (QList<QByteArray> { "UNO" + c.fin, "DOS" + c.fin, "TRES" + c.fin }));
    }
}

// A job of several megabytes reaches a port file whole and in order; a
// reader that takes part of it and goes away makes it a failure, its cause
// naming the port.
TEST(PintorBytes, UnTrabajoGrandeLlegaEnteroOSeDiceQueNo)
{
    TestEnvironment env;
    QList<QByteArray> lineas;
    QByteArray esperado;
    for (int i = 0; i < 3000; ++i) {
        lineas << QByteArray::number(i).rightJustified(1000, '.');
        esperado += lineas.last() + "\r\n";
    }
    const QString fichero = env.path(QStringLiteral("grande.prn"));
    {
        PintorBytes p = PintorBytes::fichero(fichero);
        for (const QByteArray& l : lineas)
            p.linea(QString::fromLatin1(l));
        EXPECT_TRUE(p.termina());
    }
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == esperado);

    const QString fifo = env.path(QStringLiteral("se-va"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int lector = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lector, 0);
    std::atomic<qint64> leidos { 0 };
    std::thread par([&] {
        char buf[4096];
        while (leidos < 10000) {
            pollfd pf { lector, POLLIN, 0 };
            if (::poll(&pf, 1, 2000) <= 0)
                break;
            const ssize_t n = ::read(lector, buf, sizeof buf);
            if (n > 0)
                leidos += n;
        }
        ::close(lector);
    });
    olvida_fallo_impresora();
    {
        PintorBytes p = PintorBytes::fichero(fifo);
        for (const QByteArray& l : lineas)
            p.linea(QString::fromLatin1(l));
        EXPECT_FALSE(p.termina());
    }
    par.join();
    EXPECT_LT(leidos, esperado.size());
    EXPECT_TRUE(ultimo_fallo_impresora().contains(fifo)) << ultimo_fallo_impresora().toStdString();
}

// A fixed-pitch family the system lacks is drawn and measured in the
// system's fixed-pitch family, never in whatever family comes first.
TEST(FuentePasoFijo, UnaFamiliaQueFaltaDaUnaDePasoFijo)
{
    if (familia_paso_fijo_sistema() == u"Monospace" && !QFontDatabase::hasFamily(QStringLiteral("Monospace")))
        GTEST_SKIP() << "El sistema no tiene ningún tipo de letra de paso fijo";
    const QString sistema = familia_paso_fijo_sistema();
    EXPECT_TRUE(QFontDatabase::hasFamily(sistema));
    EXPECT_TRUE(QFontDatabase::isFixedPitch(sistema)) << sistema.toStdString();
    for (const char* nombre : { "Courier New", "Lucida Console", "Consolas" }) {
        SCOPED_TRACE(nombre);
        const QString n = QString::fromUtf8(nombre);
        EXPECT_TRUE(es_familia_paso_fijo(n));
        const QString f = familia_impresion(n);
        EXPECT_EQ(f, QFontDatabase::hasFamily(n) ? n : sistema);
        const QFont q = fuente_impresion(FuenteTexto { n, 10 });
        EXPECT_TRUE(QFontInfo(q).fixedPitch()) << QFontInfo(q).family().toStdString();
        // Every character one width: the columns line up.
        const FuenteTexto ft { n, 10 };
        EXPECT_DOUBLE_EQ(ancho_texto_twips(ft, QStringLiteral("iiiii")), ancho_texto_twips(ft, QStringLiteral("MMMMM")));
    }
    // A proportional family is left to the system.
    EXPECT_EQ(familia_impresion(QStringLiteral("Arial")), QStringLiteral("Arial"));
    EXPECT_EQ(familia_impresion(QString()), QStringLiteral("Arial"));
}

// The answers about a family are kept per name, and a font added or removed
// afterwards (a font file the program or a test loads) is seen at the next
// question: a family of its own, copied from an installed fixed-pitch font
// under a name nothing else has.
TEST(FuentePasoFijo, UnaFuenteAnadidaSeVeEnLaSiguientePregunta)
{
    QFile f(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    if (!f.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "Falta DejaVuSansMono.ttf (fonts-dejavu-core)";
    QByteArray datos = f.readAll();
    // The same length, so every offset of the name table stays as it was.
    const QString original = QStringLiteral("DejaVu Sans Mono"), propia = QStringLiteral("Vqprueba Fija Mo");
    const auto utf16 = [](const QString& t) {
        QByteArray b;
        for (QChar c : t)
            b.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
        return b;
    };
    datos.replace(original.toLatin1(), propia.toLatin1());
    datos.replace(utf16(original), utf16(propia));

    const FuenteTexto ft { propia, 10 };
    const double proporcional = ancho_texto_twips(ft, QStringLiteral("iiiii"));
    ASSERT_FALSE(es_familia_paso_fijo(propia));
    const int id = QFontDatabase::addApplicationFontFromData(datos);
    ASSERT_GE(id, 0);
    ASSERT_EQ(QFontDatabase::applicationFontFamilies(id).value(0), propia);
    EXPECT_TRUE(es_familia_paso_fijo(propia));
    EXPECT_EQ(familia_impresion(propia), propia);
    EXPECT_TRUE(fuente_impresion(ft).fixedPitch());
    // Measured in the font now there, not in the substitute measured before.
    EXPECT_DOUBLE_EQ(ancho_texto_twips(ft, QStringLiteral("iiiii")), ancho_texto_twips(ft, QStringLiteral("MMMMM")));
    EXPECT_NE(ancho_texto_twips(ft, QStringLiteral("iiiii")), proporcional);
    QFontDatabase::removeApplicationFont(id);
    EXPECT_FALSE(es_familia_paso_fijo(propia));
}
