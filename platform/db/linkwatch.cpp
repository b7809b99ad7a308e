#include "platform/db/linkwatch.h"

#include <QByteArray>
#include <chrono>
#include <condition_variable>
#include <libpq-fe.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <linux/tcp.h> // tcp_info with the byte counts
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>

namespace vq::db::detail {

namespace {

    using Clock = std::chrono::steady_clock;
    using std::chrono::milliseconds;

    struct Watched {
        int fd = -1;
        dev_t dev = 0;
        ino_t ino = 0; // the socket's identity: a descriptor the library closed is soon another's
        QByteArray pid; // of the connection's session on the server
        QByteArray conninfo;
        int timeoutMs = 0;
        std::shared_ptr<LinkWatch::State> state;
        // The data received so far, and when it last grew (or the wait began).
        uint64_t received = 0;
        int64_t quietSince = 0;
        Clock::time_point notBefore;
    };

    struct Watcher {
        std::mutex mutex;
        std::map<uint64_t, Watched> watched;
        uint64_t next = 0;
        bool running = false;
    };

    // Never destroyed: its thread runs until the program ends.
    Watcher& watcher()
    {
        static Watcher* w = new Watcher;
        return *w;
    }

    bool stillThere(const Watched& w)
    {
        struct stat st {};
        return ::fstat(w.fd, &st) == 0 && st.st_dev == w.dev && st.st_ino == w.ino;
    }

    int64_t nowMs()
    {
        return std::chrono::duration_cast<milliseconds>(Clock::now().time_since_epoch()).count();
    }

    // The bytes of data the socket received; false when it is no TCP one.
    bool bytesReceived(int fd, uint64_t& received)
    {
        tcp_info t {};
        socklen_t n = sizeof t;
        if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &t, &n) != 0)
            return false;
        received = t.tcpi_bytes_received;
        return true;
    }

    // What was sent and not yet acknowledged by the far end: a link that
    // takes it slowly is alive, and one that takes it no more is the
    // system's to give up (tcp_user_timeout).
    int bytesOnTheWay(int fd)
    {
        int n = 0;
        return ::ioctl(fd, TIOCOUTQ, &n) == 0 ? n : 0;
    }

    // Waited on, everything sent acknowledged, and nothing received for the
    // watch's time.
    bool waitingInSilence(Watched& w, int64_t now)
    {
        const int64_t since = w.state->since;
        uint64_t received = 0;
        if (!since || !stillThere(w) || !bytesReceived(w.fd, received))
            return false;
        if (received != w.received || bytesOnTheWay(w.fd) > 0) {
            w.received = received;
            w.quietSince = now;
        }
        return now - std::max(since, w.quietSince) >= w.timeoutMs;
    }

    // The result of one statement with one parameter, waited for at most ms;
    // null without an answer in time.
    PGresult* ask(PGconn* c, const char* sql, const QByteArray& param, int ms)
    {
        const char* values[] = { param.constData() };
        if (PQsendQueryParams(c, sql, 1, nullptr, values, nullptr, nullptr, 0) != 1)
            return nullptr;
        const Clock::time_point end = Clock::now() + milliseconds(ms);
        PGresult* first = nullptr;
        for (;;) {
            while (PQisBusy(c)) {
                const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
                pollfd p { PQsocket(c), POLLIN, 0 };
                if (left <= 0 || ::poll(&p, 1, int(left)) <= 0 || PQconsumeInput(c) == 0) {
                    PQclear(first);
                    return nullptr;
                }
            }
            PGresult* r = PQgetResult(c);
            if (!r)
                return first;
            if (first)
                PQclear(r);
            else
                first = r;
        }
    }

    enum class Verdict { AtWork, Gone, CannotTell };

    Verdict judge(uint64_t id, const Watched& w)
    {
        const int64_t waitBegan = w.state->since;
        if (PQping(w.conninfo.constData()) == PQPING_NO_RESPONSE)
            return Verdict::Gone;
        PGconn* c = PQconnectdb(w.conninfo.constData());
        Verdict v = Verdict::CannotTell;
        if (PQstatus(c) == CONNECTION_OK) {
            PGresult* r = ask(c, "SELECT state, wait_event FROM pg_catalog.pg_stat_activity WHERE pid = $1", w.pid,
                w.timeoutMs);
            bool stuck = false;
            if (r && PQresultStatus(r) == PGRES_TUPLES_OK) {
                if (PQntuples(r) == 0)
                    v = Verdict::Gone;
                else if (!PQgetisnull(r, 0, 0)) {
                    const QByteArray state = PQgetvalue(r, 0, 0);
                    const QByteArray wait = PQgetvalue(r, 0, 1);
                    // Idle, its answer sent and lost, or blocked sending it.
                    stuck = !(state == "active" || state == "fastpath function call") || wait == "ClientWrite";
                    v = stuck ? Verdict::Gone : Verdict::AtWork;
                }
            }
            PQclear(r);
            if (stuck) {
                // An answer on its way when the session was seen idle has
                // arrived by now.
                std::this_thread::sleep_for(milliseconds(300));
                {
                    std::lock_guard<std::mutex> l(watcher().mutex);
                    const auto it = watcher().watched.find(id);
                    uint64_t received = 0;
                    if (it == watcher().watched.end() || !stillThere(it->second)
                        || !bytesReceived(it->second.fd, received) || received != w.received
                        || w.state->since != waitBegan)
                        v = Verdict::AtWork;
                }
                if (v == Verdict::Gone)
                    PQclear(ask(c,
                        "SELECT pg_catalog.pg_terminate_backend(pid) FROM pg_catalog.pg_stat_activity "
                        "WHERE pid = $1 AND (state NOT IN ('active', 'fastpath function call') OR wait_event = 'ClientWrite')",
                        w.pid, w.timeoutMs));
            }
        }
        PQfinish(c);
        return v;
    }

    void watch()
    {
        Watcher& w = watcher();
        std::unique_lock<std::mutex> l(w.mutex);
        for (;;) {
            l.unlock();
            std::this_thread::sleep_for(milliseconds(200));
            l.lock();
            const Clock::time_point now = Clock::now();
            const int64_t ms = nowMs();
            for (auto& [id, x] : w.watched) {
                if (!waitingInSilence(x, ms) || now < x.notBefore)
                    continue;
                const uint64_t key = id;
                const Watched copy = x;
                l.unlock();
                const Verdict v = judge(key, copy);
                l.lock();
                const auto it = w.watched.find(key);
                if (it != w.watched.end()) {
                    if (v == Verdict::Gone && stillThere(it->second))
                        ::shutdown(it->second.fd, SHUT_RDWR); // the wait on it ends as a lost connection
                    it->second.notBefore = Clock::now() + milliseconds(it->second.timeoutMs);
                }
                break; // the map may have changed meanwhile
            }
        }
    }

} // namespace

LinkWatch::LinkWatch(PGconn* c, const QString& conninfo)
{
    if (!c || PQstatus(c) != CONNECTION_OK)
        return;
    int timeoutMs = 0;
    if (PQconninfoOption* options = PQconninfo(c)) {
        for (PQconninfoOption* o = options; o->keyword; ++o)
            if (qstrcmp(o->keyword, "tcp_user_timeout") == 0 && o->val)
                timeoutMs = QByteArray(o->val).toInt();
        PQconninfoFree(options);
    }
    Watched x;
    x.fd = PQsocket(c);
    struct stat st {};
    if (timeoutMs <= 0 || x.fd < 0 || ::fstat(x.fd, &st) != 0 || !bytesReceived(x.fd, x.received))
        return;
    x.dev = st.st_dev;
    x.ino = st.st_ino;
    x.pid = QByteArray::number(PQbackendPID(c));
    x.conninfo = conninfo.toUtf8();
    x.timeoutMs = timeoutMs;
    m_state = std::make_shared<State>();
    x.state = m_state;
    Watcher& w = watcher();
    std::lock_guard<std::mutex> l(w.mutex);
    m_id = ++w.next;
    w.watched.emplace(m_id, std::move(x));
    if (!w.running) {
        w.running = true;
        std::thread(watch).detach();
    }
}

LinkWatch::~LinkWatch()
{
    if (!m_id)
        return;
    std::lock_guard<std::mutex> l(watcher().mutex);
    watcher().watched.erase(m_id);
}

LinkWatch::Wait::Wait(LinkWatch* w)
    : m_state(w ? w->m_state : nullptr)
{
    if (m_state && m_state->depth++ == 0)
        m_state->since = std::max<int64_t>(1, nowMs());
}

LinkWatch::Wait::~Wait()
{
    if (m_state && --m_state->depth == 0)
        m_state->since = 0;
}

} // namespace vq::db::detail
