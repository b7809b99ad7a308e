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
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <atomic>
#include <thread>
#include <unistd.h>

using namespace vq;
using test::escucha_loopback;

namespace {

const QByteArray kJpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(2000, 'j');
const QByteArray kPrograma = QByteArray("#!/bin/sh\necho remoto\n");

// Serves a few paths over TLS until it is destroyed.
class PeerHttps {
public:
    PeerHttps(const QString& cert, const QString& clave)
    {
        m_ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_file(m_ctx, QFile::encodeName(cert).constData(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(m_ctx, QFile::encodeName(clave).constData(), SSL_FILETYPE_PEM);
        m_escucha = escucha_loopback(m_puerto, 8);
        m_hilo = std::thread([this] { atiende(); });
    }
    ~PeerHttps()
    {
        m_fin = true;
        m_hilo.join();
        ::close(m_escucha);
        SSL_CTX_free(m_ctx);
    }
    QString direccion(const char* ruta) const
    {
        return QStringLiteral("https://localhost:%1/%2").arg(m_puerto).arg(QString::fromLatin1(ruta));
    }
    std::atomic<int> peticiones { 0 };

private:
    void atiende()
    {
        while (!m_fin) {
            pollfd p { m_escucha, POLLIN, 0 };
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const int con = ::accept(m_escucha, nullptr, nullptr);
            SSL* ssl = SSL_new(m_ctx);
            SSL_set_fd(ssl, con);
            if (SSL_accept(ssl) == 1) {
                QByteArray pedido;
                char b[2048];
                while (!pedido.contains("\r\n\r\n")) {
                    const int n = SSL_read(ssl, b, sizeof b);
                    if (n <= 0)
                        break;
                    pedido.append(b, n);
                }
                ++peticiones;
                responde(ssl, pedido.split(' ').value(1));
            }
            SSL_shutdown(ssl);
            SSL_free(ssl);
            ::close(con);
        }
    }
    static void escribe(SSL* ssl, const QByteArray& d) { SSL_write(ssl, d.constData(), int(d.size())); }
    static void responde(SSL* ssl, const QByteArray& ruta)
    {
        auto cuerpo = [&](const QByteArray& c, qsizetype anunciado) {
            escribe(ssl, "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(anunciado) + "\r\nConnection: close\r\n\r\n");
            escribe(ssl, c);
        };
        if (ruta == "/fondo.jpg")
            cuerpo(kJpeg, kJpeg.size());
        else if (ruta == "/texto.jpg")
            cuerpo("<html>no</html>", 15);
        else if (ruta == "/cortado.jpg")
            cuerpo(kJpeg.left(100), kJpeg.size());
        else if (ruta == "/grande.jpg")
            cuerpo(kJpeg + QByteArray(5000, 'x'), kJpeg.size() + 5000);
        else if (ruta == "/REMOTO.exe")
            cuerpo(kPrograma, kPrograma.size());
        else
            escribe(ssl, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }

    SSL_CTX* m_ctx = nullptr;
    int m_escucha = -1, m_puerto = 0;
    std::atomic<bool> m_fin { false };
    std::thread m_hilo;
};

class Descargas : public ::testing::Test {
protected:
    void SetUp() override
    {
        cert = certs.filePath(QStringLiteral("c.pem"));
        const QString clave = certs.filePath(QStringLiteral("k.pem"));
        const int r = QProcess::execute(QStringLiteral("openssl"),
            { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", clave, "-out", cert, "-days", "1", "-subj",
                "/CN=localhost", "-addext", "subjectAltName=DNS:localhost" });
        ASSERT_EQ(r, 0);
        peer = std::make_unique<PeerHttps>(cert, clave);
        opciones.segundos_total = 10;
        opciones.tamano_maximo = 4000;
    }
    void confia() { settings().save(QStringLiteral("Instalación"), QStringLiteral("CertificadosDescargas"), cert); }

    test::TestEnvironment env;
    QTemporaryDir certs;
    QString cert;
    std::unique_ptr<PeerHttps> peer;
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
    EXPECT_FALSE(QFileInfo::exists(destino));
    confia();
    ASSERT_TRUE(descarga_fichero(peer->direccion("fondo.jpg"), destino, {}, opciones, &error)) << error.toStdString();
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kJpeg);
    f.close();

    // Each failure leaves the previous file as it was.
    const char* malas[] = { "cortado.jpg", "grande.jpg", "nohay.jpg" };
    for (const char* m : malas) {
        EXPECT_FALSE(descarga_fichero(peer->direccion(m), destino, {}, opciones, &error)) << m;
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), kJpeg) << m;
        f.close();
    }
    EXPECT_FALSE(descarga_fichero(QStringLiteral("http://localhost/fondo.jpg"), destino, {}, opciones, &error));
    EXPECT_FALSE(descarga_fichero(QStringLiteral("file:///etc/passwd"), destino, {}, opciones, &error));
}

TEST_F(Descargas, ImagenDeFondo)
{
    confia();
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
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("x");
    f.close();
    EXPECT_EQ(programa_asistencia_verificado(), QString());
}
