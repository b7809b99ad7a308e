/*
 * Plays the server's side of one SMTP session in a background thread: the constructor opens the
 * listening socket and starts atiende(), which reads commands through linea() and replies through
 * envia(). The thread writes the recorded lines and the login result without a lock, so a test
 * reads them after recibido() has joined it. The session ends on QUIT, a closed connection or ten
 * seconds without data.
 */
#pragma once
// A small SMTP peer on loopback, run by a thread of the test (a send blocks
// the form's thread): it takes one connection, answers the commands of a
// send with or without authentication and keeps every line it was sent.

#include <QByteArray>
#include <QList>

#include "tests/support/loopback.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vq::test {

class PeerSmtp {
public:
    PeerSmtp(QByteArray usuario, QByteArray clave)
        : m_usuario(std::move(usuario))
        , m_clave(std::move(clave))
    {
        m_escucha = escucha_loopback(m_puerto, 1);
        // Started in the body, not the initialiser list: m_lineas is declared after m_hilo and
        // would not exist yet, and atiende() needs m_escucha already set.
        m_hilo = std::thread([this] { atiende(); });
    }
    ~PeerSmtp()
    {
        // Join before closing, as the thread may still be polling m_escucha; destroying a joinable
        // std::thread would end the program. If no client ever connects, this waits up to ten
        // seconds.
        if (m_hilo.joinable())
            m_hilo.join();
        ::close(m_escucha);
    }
    int puerto() const { return m_puerto; }
    // Everything the client sent, line by line (after the peer is done).
    QList<QByteArray> recibido()
    {
        // A second call finds nothing to join and returns the same lines.
        if (m_hilo.joinable())
            m_hilo.join();
        return m_lineas;
    }
    bool autenticado = false;

private:
    // MSG_NOSIGNAL turns a write to a client that has gone into an error instead of a SIGPIPE that
    // would kill the test program.
    void envia(const char* t) { (void)::send(m_con, t, strlen(t), MSG_NOSIGNAL); }
    bool linea(QByteArray& out)
    {
        for (;;) {
            const int fin = m_buffer.indexOf("\r\n");
            if (fin >= 0) {
                out = m_buffer.left(fin);
                // What follows the line end stays for the next call: "QUIT\r\nAB" gives "QUIT" and
                // leaves "AB" in m_buffer.
                m_buffer.remove(0, fin + 2);
                m_lineas << out;
                return true;
            }
            pollfd p { m_con, POLLIN, 0 };
            if (::poll(&p, 1, 10000) <= 0)
                return false;
            char b[1024];
            const ssize_t n = ::recv(m_con, b, sizeof b, 0);
            if (n <= 0)
                return false;
            m_buffer.append(b, n);
        }
    }
    void atiende()
    {
        pollfd p { m_escucha, POLLIN, 0 };
        if (::poll(&p, 1, 10000) <= 0)
            return;
        m_con = ::accept(m_escucha, nullptr, nullptr);
        envia("220 peer ESMTP\r\n");
        QByteArray l;
        while (linea(l)) {
            const QByteArray orden = l.left(4).toUpper();
            if (orden == "EHLO") {
                envia("250-peer\r\n250 AUTH PLAIN LOGIN\r\n");
            } else if (l.toUpper().startsWith("AUTH PLAIN")) {
                // "AUTH PLAIN " is 11 characters; the rest is the credentials, if the client sent
                // them along. If not, the empty 334 asks for them on a line of their own.
                QByteArray r = l.mid(11).trimmed();
                if (r.isEmpty()) {
                    envia("334 \r\n");
                    if (!linea(r))
                        break;
                }
                autenticado = QByteArray::fromBase64(r) == QByteArray('\0' + m_usuario + '\0' + m_clave);
                envia(autenticado ? "235 ok\r\n" : "535 bad credentials\r\n");
            } else if (l.toUpper().startsWith("AUTH LOGIN")) {
                QByteArray u, c;
                envia("334 VXNlcm5hbWU6\r\n");
                if (!linea(u))
                    break;
                envia("334 UGFzc3dvcmQ6\r\n");
                if (!linea(c))
                    break;
                autenticado = QByteArray::fromBase64(u) == m_usuario && QByteArray::fromBase64(c) == m_clave;
                envia(autenticado ? "235 ok\r\n" : "535 bad credentials\r\n");
            } else if (orden == "MAIL" || orden == "RCPT") {
                // Accepted whether or not the login succeeded, so a missing RCPT line shows that
                // the client itself stopped.
                envia("250 ok\r\n");
            } else if (orden == "DATA") {
                envia("354 go\r\n");
                while (linea(l) && l != ".") { }
                envia("250 queued\r\n");
            } else if (orden == "QUIT") {
                envia("221 bye\r\n");
                break;
            } else {
                envia("500 what\r\n");
            }
        }
        ::close(m_con);
    }

    QByteArray m_usuario, m_clave, m_buffer;
    int m_escucha = -1, m_con = -1, m_puerto = 0;
    std::thread m_hilo;
    QList<QByteArray> m_lineas;
};

} // namespace vq::test
