#pragma once
// A network link between the program and the test server that breaks when
// the test says, as a cable pulled out: a relay on a loopback port of its
// own. Armed for a commit, it breaks inside the next message of the program
// that names COMMIT, either after handing it to the server (the server
// commits and its answer never comes back) or before (the server never sees
// it and rolls the transaction back when the link goes). Broken, the server
// loses every connection through it at once and new ones are refused until
// the test mends it; the program learns of a connection's end only when it
// next sends on it (as a socket the far end dropped answers once the route
// is back), while the server itself goes on running.
//
// Frozen, it stops forwarding without closing either side, as a relay process
// that hangs while its system still acknowledges what it is sent: the
// connections open then carry nothing more either way, and, frozen whole,
// new ones are taken and never answered either; or only the connection whose
// program sends a given text freezes, that message kept. Mended or cut, the
// frozen connections close at both ends.

#include "platform/db/server.h"
#include "tests/support/loopback.h"
#include "tests/support/pgtestdb.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vq::test {

class EnlaceCortable {
public:
    enum class Commit { Llega, SePierde };
    enum class Congela { Todo, SoloAbiertas };

    explicit EnlaceCortable(int puertoServidor)
        : m_servidor(puertoServidor)
    {
        m_escucha = escucha_loopback(m_puerto, 32);
        m_hilo = std::thread([this] { acepta(); });
    }
    ~EnlaceCortable()
    {
        m_fin = true;
        ::shutdown(m_escucha, SHUT_RDWR);
        ::close(m_escucha);
        m_hilo.join();
        corta_todo();
        suelta_retenidas();
        std::vector<std::thread> relevos;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            relevos.swap(m_relevos);
        }
        for (std::thread& t : relevos)
            t.join();
    }
    EnlaceCortable(const EnlaceCortable&) = delete;
    EnlaceCortable& operator=(const EnlaceCortable&) = delete;

    int puerto() const { return m_puerto; }
    // The next commit breaks the link, as the kind says; or the next
    // message that names texto (a statement of its own, outside any
    // transaction: Llega, the server makes it and its answer is lost).
    // With saltos, that many such messages go through first (the commits of
    // earlier transactions of the same action).
    void arma(Commit c, const std::string& texto = "COMMIT", int saltos = 0)
    {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_textoArmado = texto;
            m_saltos = saltos;
        }
        m_pasa = c == Commit::Llega;
        m_armado = true;
    }
    void corta()
    {
        m_roto = true;
        m_congelaHasta = 0;
        ++m_deshielos;
        corta_todo();
        suelta_retenidas();
    }
    void congela(Congela c)
    {
        m_congelaHasta = m_serie.load();
        m_retiene = c == Congela::Todo;
    }
    // The connection that next sends text freezes.
    void congela_al_ver(const std::string& texto)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_marca = texto;
    }
    void repara()
    {
        m_armado = false;
        m_roto = false;
        m_congelaHasta = 0;
        ++m_deshielos;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_marca.clear();
        }
        suelta_retenidas();
    }
    bool roto() const { return m_roto; }
    // How many commits it broke.
    int cortes() const { return m_cortes; }

private:
    // The server's ends of every connection; the program's ends stay until
    // the program sends.
    void corta_todo()
    {
        ++m_generacion;
        std::lock_guard<std::mutex> l(m_mutex);
        for (int fd : m_abiertos)
            ::shutdown(fd, SHUT_RDWR);
    }
    void suelta_retenidas()
    {
        m_retiene = false;
        std::lock_guard<std::mutex> l(m_mutex);
        for (int fd : m_retenidas)
            ::close(fd);
        m_retenidas.clear();
    }
    void acepta()
    {
        while (!m_fin) {
            const int cliente = ::accept(m_escucha, nullptr, nullptr);
            if (cliente < 0)
                return;
            if (m_retiene) {
                std::lock_guard<std::mutex> l(m_mutex);
                m_retenidas.push_back(cliente); // taken, never answered
                continue;
            }
            if (m_roto) {
                ::close(cliente); // no way through
                continue;
            }
            const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a {};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(uint16_t(m_servidor));
            if (::connect(servidor, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                ::close(cliente);
                ::close(servidor);
                continue;
            }
            std::lock_guard<std::mutex> l(m_mutex);
            m_abiertos.insert(servidor);
            m_relevos.emplace_back([this, cliente, servidor, g = m_generacion.load(), n = ++m_serie] {
                releva(cliente, servidor, g, n);
            });
        }
    }
    // A far end already closed is the end of this relay, never a signal
    // that takes the test program down with it: sends go without SIGPIPE.
    void releva(int cliente, int servidor, int generacion, int serie)
    {
        bool esperando = false;
        bool helada = false;
        bool propia = false; // frozen by what it sent, until the next mend or cut
        int deshielos = 0;
        std::vector<char> buf(65536);
        while (!m_fin) {
            if (propia && m_deshielos != deshielos)
                break;
            if (serie <= m_congelaHasta || propia) {
                helada = true; // nothing read, nothing written, nothing closed
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            if (helada)
                break;
            if (m_generacion != generacion) {
                // Broken: what the program sends now gets no further.
                pollfd p { cliente, POLLIN, 0 };
                if (::poll(&p, 1, 100) != 0)
                    break;
                continue;
            }
            pollfd p[2] = { { cliente, POLLIN, 0 }, { servidor, POLLIN, 0 } };
            if (::poll(p, 2, 100) < 0)
                break;
            if (m_generacion != generacion || serie <= m_congelaHasta)
                continue;
            if (p[0].revents) {
                const ssize_t n = ::read(cliente, buf.data(), buf.size());
                if (n <= 0)
                    break;
                {
                    std::lock_guard<std::mutex> l(m_mutex);
                    if (!m_marca.empty()
                        && std::string_view(buf.data(), size_t(n)).find(m_marca) != std::string_view::npos) {
                        m_marca.clear();
                        propia = true;
                        deshielos = m_deshielos;
                        continue;
                    }
                }
                bool nombra = false;
                if (m_armado) {
                    std::lock_guard<std::mutex> l(m_mutex);
                    nombra = std::string_view(buf.data(), size_t(n)).find(m_textoArmado) != std::string_view::npos;
                    if (nombra && m_saltos > 0) {
                        --m_saltos;
                        nombra = false;
                    }
                }
                if (m_armado && nombra) {
                    if (!m_pasa) {
                        rompe();
                        break;
                    }
                    esperando = true;
                }
                if (::send(servidor, buf.data(), size_t(n), MSG_NOSIGNAL) != n)
                    break;
            }
            if (p[1].revents) {
                const ssize_t n = ::read(servidor, buf.data(), buf.size());
                if (n <= 0)
                    break;
                if (esperando) {
                    rompe();
                    break;
                }
                if (::send(cliente, buf.data(), size_t(n), MSG_NOSIGNAL) != n)
                    break;
            }
        }
        std::lock_guard<std::mutex> l(m_mutex);
        m_abiertos.erase(servidor);
        ::close(cliente);
        ::close(servidor);
    }
    // Breaks the link from inside a relay: every other connection goes too.
    void rompe()
    {
        m_armado = false;
        ++m_cortes;
        m_roto = true;
        corta_todo();
    }

    int m_servidor;
    int m_puerto = 0;
    int m_escucha = -1;
    std::atomic<bool> m_fin { false }, m_armado { false }, m_pasa { true }, m_roto { false };
    std::atomic<bool> m_retiene { false };
    std::atomic<int> m_cortes { 0 }, m_generacion { 0 }, m_serie { 0 }, m_congelaHasta { 0 }, m_deshielos { 0 };
    std::string m_marca;
    std::string m_textoArmado = "COMMIT";
    int m_saltos = 0;
    std::vector<int> m_retenidas;
    std::mutex m_mutex;
    std::set<int> m_abiertos;
    std::thread m_hilo;
    std::vector<std::thread> m_relevos;
};

// A database of the test's own on the test server, which every company file
// opened from now on lives in, reached through a link the test can break.
// Put it first among a fixture's bases, so that the company folder the
// fixture makes goes there. Without a test server there is no link.
class ServidorTrasEnlace {
public:
    ServidorTrasEnlace()
    {
        if (!m_base.make())
            return;
        m_enlace.emplace(m_base.settings().port);
        db::ServerSettings s = m_base.settings();
        s.port = m_enlace->puerto();
        db::setServer(s);
    }
    bool hay_servidor() const { return m_enlace.has_value(); }
    EnlaceCortable& enlace() { return *m_enlace; }
    PgTestDatabase& base_servidor() { return m_base; }

private:
    PgTestDatabase m_base;
    std::optional<EnlaceCortable> m_enlace;
};

} // namespace vq::test
