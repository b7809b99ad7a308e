#pragma once
// The Cashlogy connector played by the test: a loopback server that takes
// the driver's connections, keeps every byte each one sent and answers what
// the test scripts.

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace vq::test {

class PeerCashlogy {
public:
    PeerCashlogy()
    {
        m_servidor.listen(QHostAddress::LocalHost);
        QObject::connect(&m_servidor, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_servidor.nextPendingConnection()) {
                ++m_conexiones;
                m_cliente = s;
                m_recibido.clear();
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                    if (s == m_cliente)
                        m_recibido += s->readAll();
                });
            }
        });
    }

    quint16 puerto() const { return m_servidor.serverPort(); }
    int conexiones() const { return m_conexiones; }
    // What the current connection has sent so far.
    const QByteArray& recibido() const { return m_recibido; }
    void olvida() { m_recibido.clear(); }

    // Waits until the current connection has sent exactly that.
    bool espera(const QByteArray& bytes, int ms = 3000)
    {
        return QTest::qWaitFor([&] { return m_recibido == bytes; }, ms);
    }
    bool espera_conexion(int n, int ms = 3000)
    {
        return QTest::qWaitFor([&] { return m_conexiones >= n && m_cliente; }, ms);
    }
    void envia(const QByteArray& bytes)
    {
        m_cliente->write(bytes);
        m_cliente->flush();
    }
    void corta()
    {
        m_cliente->disconnectFromHost();
        m_cliente = nullptr;
    }

private:
    QTcpServer m_servidor;
    QTcpSocket* m_cliente = nullptr;
    QByteArray m_recibido;
    int m_conexiones = 0;
};

} // namespace vq::test
