#pragma once
// The watch over the link of a server connection while the program waits on
// it. A link whose far end stops acknowledging is given up by the system
// after the connection's tcp_user_timeout; one whose far end acknowledges
// everything and never answers (a relay or router process that hangs, its
// system still acknowledging) is not, and a wait for its answer would never
// end. The watch looks, from a thread of its own, at every connection the
// program waits on (inside a Wait) whose link acknowledged all it was sent
// and brought nothing back for that same time, and asks the server on a new
// connection about its session:
//  - the server cannot be reached at all: the link is gone;
//  - the session is gone, idle (its answer sent and lost on the way), or
//    stuck sending its answer: the link is gone, and the session, if still
//    there, is ended so that what it locked goes with it;
//  - the session is at work on the request (a long closing, a lock wait):
//    nothing is done and the wait goes on, asked again after the same time;
//  - the server answers but refuses (no room, a password changed): nothing
//    can be told and the wait goes on.
// A link given up is shut at this end: the wait ends as a lost connection,
// which the engine already reports as such.

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

typedef struct pg_conn PGconn;

namespace vq::db::detail {

class LinkWatch {
public:
    // Watches c, made from conninfo, until destroyed (destroy it before c is
    // closed or made again). Connections without a tcp_user_timeout (a
    // local socket, a bare connection string) are not watched.
    LinkWatch(PGconn* c, const QString& conninfo);
    ~LinkWatch();
    LinkWatch(const LinkWatch&) = delete;
    LinkWatch& operator=(const LinkWatch&) = delete;

    struct State {
        std::atomic<int> depth { 0 };
        std::atomic<int64_t> since { 0 }; // when the outermost wait began; 0 without one
    };

    // The program waits on the connection while one lives (they nest);
    // nothing without a watch.
    class Wait {
    public:
        explicit Wait(LinkWatch* w);
        ~Wait();
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;

    private:
        std::shared_ptr<State> m_state;
    };

private:
    uint64_t m_id = 0;
    std::shared_ptr<State> m_state;
};

} // namespace vq::db::detail
