#pragma once
// A listening TCP socket on 127.0.0.1 at a free port, for the peers the tests
// start (SMTP, HTTPS).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace vq::test {

// The socket; puerto receives the port it listens on.
inline int escucha_loopback(int& puerto, int cola = 8)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(s, cola);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    puerto = ntohs(a.sin_port);
    return s;
}

} // namespace vq::test
