// The bytes painter's rules that hold whatever the route: a record's text
// blanked byte by byte, which ports pause, and the fixed-pitch family that
// stands in for a missing one.
#include "devices/medidatexto.h"
#include "devices/pintorbytes.h"
#include "tests/devices/ajustestpv.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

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
