// The downloads against an HTTPS peer the test starts on loopback, with a
// certificate of its own that the program first refuses and then trusts.
#include "core/descargas.h"
#include "core/estado.h"
#include "core/utilidades.h"
#include "platform/settings.h"
#include "tests/support/testenv.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/peerhttps.h"

using namespace vq;

namespace {

// This is 4 + 2000 = 2004 bytes, which fits under the fixture's limit of 4000. Changing the length
// means checking that limit and the sizes derived from it below.
const QByteArray kJpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(2000, 'j');
// The program test computes the expected digest from these same bytes, so the text can change
// without touching the test.
const QByteArray kPrograma = QByteArray("#!/bin/sh\necho remoto\n");

// The answers of the download peer, by path.
QByteArray responde_descarga(const QByteArray& ruta)
{
    // The announced length is separate from the body, so a path can promise more bytes than it
    // sends.
    auto cuerpo = [&](const QByteArray& c, qsizetype anunciado) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(anunciado) + "\r\nConnection: close\r\n\r\n" + c;
    };
    if (ruta == "/fondo.jpg")
        return cuerpo(kJpeg, kJpeg.size());
    // 15 is the exact length of this body, so the transfer itself is complete and only the content
    // can give a reason to refuse it.
    if (ruta == "/texto.jpg")
        return cuerpo("<html>no</html>", 15);
    // Sends 100 bytes but announces 2004, then closes: a transfer cut short.
    if (ruta == "/cortado.jpg")
        return cuerpo(kJpeg.left(100), kJpeg.size());
    // Here the announced 2004 + 5000 = 7004 bytes are true, but they exceed the limit of 4000.
    if (ruta == "/grande.jpg")
        return cuerpo(kJpeg + QByteArray(5000, 'x'), kJpeg.size() + 5000);
    if (ruta == "/REMOTO.exe")
        return cuerpo(kPrograma, kPrograma.size());
    // Any other path, such as /nohay.jpg, ends here.
    return test::PeerHttps::respuesta(404);
}

class Descargas : public ::testing::Test {
protected:
    // The peer gets its certificate here, but trusting it is left to confia(), so that a test can
    // first see it refused.
    void SetUp() override
    {
        test::CertificadosPrueba c;
        ASSERT_TRUE(test::certificados_prueba(certs.path(), c, true));
        cert = c.cert;
        peer = std::make_unique<test::PeerHttps>(cert, c.clave, responde_descarga);
        opciones.segundos_total = 10;
        opciones.tamano_maximo = 4000;
    }
    // Stores the path of the certificate file, not its contents, so the file in certs has to
    // outlive the downloads.
    void confia() { settings().save(QStringLiteral("Instalación"), QStringLiteral("CertificadosDescargas"), cert); }

    // Members are destroyed in reverse order: the peer goes before the certificate folder, and the
    // environment goes last.
    test::TestEnvironment env;
    QTemporaryDir certs;
    QString cert;
    std::unique_ptr<test::PeerHttps> peer;
    OpcionesDescarga opciones;
};

bool con_conexion() { return true; }

} // namespace

TEST_F(Descargas, CertificadoTamanoYCortes)
{
    const QString destino = env.path(QStringLiteral("f.jpg"));
    QString error;
    // The peer's own certificate is refused until the installation trusts it.
    EXPECT_FALSE(descarga_fichero(peer->direccion("fondo.jpg"), destino, {}, opciones, &error));
    // A refused connection must not leave an empty or partial file behind.
    EXPECT_FALSE(QFileInfo::exists(destino));
    confia();
    ASSERT_TRUE(descarga_fichero(peer->direccion("fondo.jpg"), destino, {}, opciones, &error)) << error.toStdString();
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kJpeg);
    f.close();

    // Each failure leaves the previous file as it was.
    const char* malas[] = { "cortado.jpg", "grande.jpg", "nohay.jpg" };
    // A good picture is already at the destination, so a download that truncated or replaced it
    // before failing would show in the comparison.
    for (const char* m : malas) {
        EXPECT_FALSE(descarga_fichero(peer->direccion(m), destino, {}, opciones, &error)) << m;
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), kJpeg) << m;
        f.close();
    }
    // The certificate is already trusted at this point, so what these two addresses are refused
    // for is not the certificate.
    EXPECT_FALSE(descarga_fichero(QStringLiteral("http://localhost/fondo.jpg"), destino, {}, opciones, &error));
    EXPECT_FALSE(descarga_fichero(QStringLiteral("file:///etc/passwd"), destino, {}, opciones, &error));
}

TEST_F(Descargas, ImagenDeFondo)
{
    confia();
    // Only the base address is stored; the name in ImagenFondo completes it.
    settings().save(QStringLiteral("Instalación"), QStringLiteral("DireccionFondos"), peer->direccion(""));
    estado().ImagenFondo = QStringLiteral("fondo.jpg");
    // No connection: nothing is asked.
    descarga_imagen_fondo(opciones);
    EXPECT_EQ(peer->peticiones.load(), 0);
    registra_prueba_conexion(con_conexion);
    descarga_imagen_fondo(opciones);
    EXPECT_TRUE(QFileInfo::exists(env.path(QStringLiteral("fondo.jpg"))));
    // A picture that is no picture never takes the place of one.
    estado().ImagenFondo = QStringLiteral("texto.jpg");
    descarga_imagen_fondo(opciones);
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("texto.jpg"))));
    // Present already: asked again only on the first of the month.
    estado().ImagenFondo = QStringLiteral("fondo.jpg");
    // The counter runs over the whole test, so only the difference from here on tells whether this
    // call asked.
    const int antes = peer->peticiones.load();
    descarga_imagen_fondo(opciones);
    EXPECT_EQ(peer->peticiones.load() - antes, QDate::currentDate().day() == 1 ? 1 : 0);
}

TEST_F(Descargas, ProgramaDeAsistenciaSoloConSuHuella)
{
    confia();
    settings().save(QStringLiteral("Instalación"), QStringLiteral("DireccionAsistencia"), peer->direccion("REMOTO.exe"));
    const QString destino = env.path(kProgramaAsistencia);
    QString error;
    EXPECT_FALSE(descarga_asistencia_remota(opciones, &error)); // no digest kept: never fetched
    EXPECT_FALSE(QFileInfo::exists(destino));
    // 64 hexadecimal digits have the form of a SHA-256 digest but do not match the program, so
    // this covers a mismatch and not a missing digest.
    settings().save(QStringLiteral("Instalación"), QStringLiteral("HuellaAsistencia"), QString(64, u'a'));
    EXPECT_FALSE(descarga_asistencia_remota(opciones, &error));
    EXPECT_FALSE(QFileInfo::exists(destino));
    EXPECT_EQ(programa_asistencia_verificado(), QString());
    const QString huella = QString::fromLatin1(QCryptographicHash::hash(kPrograma, QCryptographicHash::Sha256).toHex());
    settings().save(QStringLiteral("Instalación"), QStringLiteral("HuellaAsistencia"), huella);
    ASSERT_TRUE(descarga_asistencia_remota(opciones, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(destino).isExecutable());
    EXPECT_EQ(programa_asistencia_verificado(), destino);
    // A file changed afterwards is no longer the verified program.
    QFile f(destino);
    // One more byte changes the digest while the stored one stays, so the check has to read the
    // file again and cannot rely on the earlier download.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("x");
    f.close();
    EXPECT_EQ(programa_asistencia_verificado(), QString());
}
