/*
 * Serves TLS connections one after another on a single background thread, which the constructor
 * starts once the certificate, key and listening socket are set up. For each connection the thread
 * finishes the handshake, reads headers and body, records the request, and only then asks the
 * test's function for the answer and closes. The records are shared with the test's thread under a
 * mutex and handed out as copies. The certificate files must exist before the peer is built, and
 * the destructor waits for the thread.
 */
#pragma once
// A small HTTPS peer on loopback, run by a thread of the test until it is
// destroyed: it takes one request per connection, keeps its target (path and
// query, byte for byte; pedidos() keeps method, headers and body too) and answers it through the test's own function.
// certificados() makes a certificate authority of the test's own and a
// certificate for "localhost" signed by it, with the openssl program.

#include "tests/support/loopback.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QProcess>
#include <QString>

#include <atomic>
#include <functional>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vq::test {

struct CertificadosPrueba {
    QString ca; // the authority's certificate: what the client trusts
    QString cert; // the server's certificate
    QString clave; // the server's key
};

// Made in carpeta; false when openssl is missing or failed.
inline bool certificados_prueba(const QString& carpeta, CertificadosPrueba& c, bool autofirmado = false)
{
    auto ruta = [&](const char* n) { return carpeta + u'/' + QString::fromLatin1(n); };
    c.ca = ruta("ca.pem");
    c.cert = ruta("servidor.pem");
    c.clave = ruta("servidor.key");
    // Succeeds only if the program ends normally within a minute with exit code 0; a program that
    // cannot start also gives false.
    auto ejecuta = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("openssl"), args);
        return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    // A self-signed certificate has no authority behind it: only the key and c.cert are written
    // here, and c.ca names a file this branch does not make.
    if (autofirmado)
        return ejecuta({ "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", c.clave, "-out", c.cert, "-days",
            "1", "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost" });
    const QString ca_clave = ruta("ca.key");
    const QString pedido = ruta("servidor.csr");
    const QString extension = ruta("ext.cnf");
    QFile ext(extension);
    if (!ext.open(QIODevice::WriteOnly))
        return false;
    // Clients match the host against subjectAltName, and CA:FALSE marks the certificate as one
    // that cannot sign others.
    ext.write("subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n");
    ext.close();
    // Each step needs the files of the one before (authority, then signing request, then signed
    // certificate), so the first failure stops the chain.
    return ejecuta({ "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", ca_clave, "-out", c.ca, "-days", "1",
               "-subj", "/CN=Autoridad de prueba" })
        && ejecuta({ "req", "-newkey", "rsa:2048", "-nodes", "-keyout", c.clave, "-out", pedido, "-subj",
            "/CN=localhost" })
        && ejecuta({ "x509", "-req", "-in", pedido, "-CA", c.ca, "-CAkey", ca_clave, "-CAcreateserial", "-out", c.cert,
            "-days", "1", "-extfile", extension });
}

class PeerHttps {
public:
    // The whole answer (status line, headers and body) to a request target.
    using Respuesta = std::function<QByteArray(const QByteArray& destino)>;

    PeerHttps(const QString& cert, const QString& clave, Respuesta respuesta)
        : m_respuesta(std::move(respuesta))
    {
        m_ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_file(m_ctx, QFile::encodeName(cert).constData(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(m_ctx, QFile::encodeName(clave).constData(), SSL_FILETYPE_PEM);
        m_escucha = escucha_loopback(m_puerto, 8);
        m_hilo = std::thread([this] { atiende(); });
    }
    ~PeerHttps()
    {
        // The flag goes up before the join, or the thread would never leave its loop. The socket
        // and the TLS context are released only afterwards, because the thread uses both until it
        // ends.
        m_fin = true;
        m_hilo.join();
        ::close(m_escucha);
        SSL_CTX_free(m_ctx);
    }
    int puerto() const { return m_puerto; }
    QString direccion(const char* ruta = "") const
    {
        return QStringLiteral("https://localhost:%1/%2").arg(m_puerto).arg(QString::fromLatin1(ruta));
    }
    // The targets received so far, in order.
    QList<QByteArray> destinos() const
    {
        QMutexLocker l(&m_mutex);
        return m_destinos;
    }
    // Raised once a request is on record and before its answer is made. A client that completes
    // the handshake and sends nothing counts too.
    std::atomic<int> peticiones { 0 };

    // A whole request: method, target, headers (names in lower case) and body.
    struct Pedido {
        QByteArray metodo;
        QByteArray destino;
        QList<QPair<QByteArray, QByteArray>> cabeceras;
        QByteArray cuerpo;
        // The comparison is exact, so nombre must be in lower case. The first of repeated headers
        // wins, and a missing one gives an empty array.
        QByteArray cabecera(const QByteArray& nombre) const
        {
            for (const auto& c : cabeceras)
                if (c.first == nombre)
                    return c.second;
            return {};
        }
    };
    QList<Pedido> pedidos() const
    {
        QMutexLocker l(&m_mutex);
        return m_pedidos;
    }

    // For example, 404 with body "no" gives the status line "HTTP/1.1 404 X" and Content-Length:
    // 2.
    static QByteArray respuesta(int estado, const QByteArray& cuerpo = {})
    {
        return "HTTP/1.1 " + QByteArray::number(estado) + " X\r\nContent-Length: " + QByteArray::number(cuerpo.size())
            + "\r\nConnection: close\r\n\r\n" + cuerpo;
    }

private:
    void atiende()
    {
        while (!m_fin) {
            // Waiting at most 100 ms at a time lets the loop notice m_fin when nobody connects.
            pollfd p { m_escucha, POLLIN, 0 };
            if (::poll(&p, 1, 100) <= 0)
                continue;
            const int con = ::accept(m_escucha, nullptr, nullptr);
            SSL* ssl = SSL_new(m_ctx);
            SSL_set_fd(ssl, con);
            // A failed handshake, as when the client rejects the certificate, leaves no record and
            // is not counted.
            if (SSL_accept(ssl) == 1) {
                QByteArray pedido;
                char b[2048];
                while (!pedido.contains("\r\n\r\n")) {
                    const int n = SSL_read(ssl, b, sizeof b);
                    if (n <= 0)
                        break;
                    pedido.append(b, n);
                }
                // The body, as long as its Content-Length says.
                const qsizetype fin_cabeceras = pedido.indexOf("\r\n\r\n");
                Pedido p;
                if (fin_cabeceras >= 0) {
                    const QList<QByteArray> lineas = pedido.left(fin_cabeceras).split('\n');
                    const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
                    p.metodo = primera.value(0);
                    qsizetype largo = 0;
                    for (qsizetype i = 1; i < lineas.size(); ++i) {
                        const QByteArray linea = lineas[i].trimmed();
                        // Only the first colon separates: "Host: localhost:4433" keeps
                        // "localhost:4433" as its value.
                        const qsizetype dos_puntos = linea.indexOf(':');
                        if (dos_puntos < 0)
                            continue;
                        const QByteArray nombre = linea.left(dos_puntos).trimmed().toLower();
                        const QByteArray valor = linea.mid(dos_puntos + 1).trimmed();
                        p.cabeceras.append({ nombre, valor });
                        if (nombre == "content-length")
                            largo = valor.toLongLong();
                    }
                    // The reads above may already have brought part of the body. With
                    // Content-Length 3000 and 1200 bytes here, the loop reads the other 1800;
                    // without that header, largo stays 0 and nothing more is read.
                    p.cuerpo = pedido.mid(fin_cabeceras + 4);
                    while (p.cuerpo.size() < largo) {
                        const int n = SSL_read(ssl, b, sizeof b);
                        if (n <= 0)
                            break;
                        p.cuerpo.append(b, n);
                    }
                }
                // Taken from the raw bytes, so "GET /a?b=1 HTTP/1.1" gives "/a?b=1" with nothing
                // decoded.
                const QByteArray destino = pedido.split(' ').value(1);
                p.destino = destino;
                {
                    // The lock ends before m_respuesta runs, so that function can call destinos()
                    // or pedidos() without deadlock.
                    QMutexLocker l(&m_mutex);
                    m_destinos << destino;
                    m_pedidos << p;
                }
                ++peticiones;
                // Runs on the peer's thread, so anything the function shares with the test needs
                // its own protection.
                const QByteArray r = m_respuesta(destino);
                SSL_write(ssl, r.constData(), int(r.size()));
            }
            SSL_shutdown(ssl);
            SSL_free(ssl);
            ::close(con);
        }
    }

    Respuesta m_respuesta;
    SSL_CTX* m_ctx = nullptr;
    int m_escucha = -1, m_puerto = 0;
    std::atomic<bool> m_fin { false };
    // Started in the constructor's body, when the members declared below it already exist.
    std::thread m_hilo;
    mutable QMutex m_mutex;
    QList<QByteArray> m_destinos;
    QList<Pedido> m_pedidos;
};

} // namespace vq::test
