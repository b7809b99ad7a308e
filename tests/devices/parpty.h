#pragma once
// Peers for the device tests: a socat pseudo-terminal pair (the device code
// opens one end as its serial port, the test reads and answers at the other),
// a loopback TCP listener that keeps what a network printer receives, and a
// FIFO that stands for a printer port that does not answer.

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "tests/support/loopback.h"

namespace vq::test {

class ParPty {
public:
    ParPty()
    {
        m_a = m_dir.filePath(QStringLiteral("ttyA"));
        m_b = m_dir.filePath(QStringLiteral("ttyB"));
        m_socat.start(QStringLiteral("socat"),
            { QStringLiteral("pty,raw,echo=0,link=%1").arg(m_a), QStringLiteral("pty,raw,echo=0,link=%1").arg(m_b) });
        m_socat.waitForStarted(5000);
        QElapsedTimer t;
        t.start();
        while (!(QFileInfo::exists(m_a) && QFileInfo::exists(m_b)) && t.elapsed() < 5000)
            QThread::msleep(5);
        // Both ends held open by the test, so a device closing its end does
        // not end the pair.
        m_fd_a = ::open(QFile::encodeName(m_a).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        m_fd_b = ::open(QFile::encodeName(m_b).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    ~ParPty()
    {
        detiene();
        if (m_fd_a >= 0)
            ::close(m_fd_a);
        if (m_fd_b >= 0)
            ::close(m_fd_b);
    }
    bool listo() const { return m_fd_a >= 0 && m_fd_b >= 0; }
    // The end the device code opens.
    QString extremo_dispositivo() const { return m_a; }
    // Ends the pair: the device's end is lost.
    void detiene()
    {
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.kill();
            m_socat.waitForFinished(3000);
        }
    }
    // What reached the far end, until nothing more comes for `silencio` ms.
    QByteArray lee(int silencio = 150)
    {
        QByteArray r;
        char buf[4096];
        for (;;) {
            pollfd p { m_fd_b, POLLIN, 0 };
            if (::poll(&p, 1, silencio) <= 0)
                break;
            const ssize_t n = ::read(m_fd_b, buf, sizeof buf);
            if (n <= 0)
                break;
            r.append(buf, n);
        }
        return r;
    }
    void escribe(const QByteArray& datos)
    {
        [[maybe_unused]] auto n = ::write(m_fd_b, datos.constData(), datos.size());
    }
    int fd_lejano() const { return m_fd_b; }

private:
    QTemporaryDir m_dir;
    QString m_a;
    QString m_b;
    QProcess m_socat;
    int m_fd_a = -1;
    int m_fd_b = -1;
};

// A network printer on 127.0.0.1: takes one connection after another and
// keeps every byte received.
class ImpresoraRed {
public:
    ImpresoraRed()
    {
        m_socket = escucha_loopback(m_puerto);
        m_hilo = std::thread([this] {
            for (;;) {
                const int c = ::accept(m_socket, nullptr, nullptr);
                if (c < 0 || m_fin)
                    break;
                ++m_conexiones;
                char buf[4096];
                ssize_t n;
                while ((n = ::read(c, buf, sizeof buf)) > 0) {
                    std::lock_guard l(m_mutex);
                    m_datos.append(buf, n);
                }
                ::close(c);
                ++m_cerradas;
            }
        });
    }
    ~ImpresoraRed()
    {
        m_fin = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_hilo.join();
    }
    int puerto() const { return m_puerto; }
    QString uri() const { return QStringLiteral("socket://127.0.0.1:%1").arg(m_puerto); }
    // The bytes received once `conexiones` connections have ended.
    QByteArray datos(int conexiones = 1)
    {
        QElapsedTimer t;
        t.start();
        while (m_cerradas < conexiones && t.elapsed() < 5000)
            QThread::msleep(2);
        std::lock_guard l(m_mutex);
        return m_datos;
    }
    int conexiones() const { return m_conexiones; }

private:
    int m_puerto = 0;
    int m_socket = -1;
    std::thread m_hilo;
    std::mutex m_mutex;
    QByteArray m_datos;
    std::atomic<bool> m_fin { false };
    std::atomic<int> m_conexiones { 0 };
    std::atomic<int> m_cerradas { 0 };
};

// A FIFO standing for a receipt printer that does not answer. Its reader
// turns up only after `tras_ms`; with `lector_mudo` a reader is there from
// the start but reads nothing until then. From then on everything is read
// and kept. Output that waits on it without a time limit ends only then.
class FifoLento {
public:
    explicit FifoLento(int tras_ms, bool lector_mudo = false)
        : m_ruta(m_dir.filePath(QStringLiteral("impresora")))
    {
        ::mkfifo(QFile::encodeName(m_ruta).constData(), 0600);
        if (lector_mudo)
            m_fd = ::open(QFile::encodeName(m_ruta).constData(), O_RDONLY | O_NONBLOCK);
        m_hilo = std::thread([this, tras_ms] {
            QElapsedTimer t;
            t.start();
            while (!m_fin && t.elapsed() < tras_ms)
                QThread::msleep(5);
            if (m_fin)
                return;
            if (m_fd < 0)
                m_fd = ::open(QFile::encodeName(m_ruta).constData(), O_RDONLY | O_NONBLOCK);
            char buf[65536];
            while (!m_fin && m_fd >= 0) {
                pollfd p { m_fd, POLLIN, 0 };
                if (::poll(&p, 1, 20) <= 0)
                    continue;
                const ssize_t n = ::read(m_fd, buf, sizeof buf);
                if (n > 0) {
                    std::lock_guard l(m_mutex);
                    m_datos.append(buf, n);
                } else {
                    QThread::msleep(5); // no writer at the moment
                }
            }
        });
    }
    ~FifoLento()
    {
        m_fin = true;
        m_hilo.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    QString ruta() const { return m_ruta; }
    QByteArray datos()
    {
        std::lock_guard l(m_mutex);
        return m_datos;
    }

private:
    QTemporaryDir m_dir;
    QString m_ruta;
    std::atomic<int> m_fd { -1 };
    std::thread m_hilo;
    std::mutex m_mutex;
    QByteArray m_datos;
    std::atomic<bool> m_fin { false };
};

} // namespace vq::test
