#pragma once
// A printer port on loopback for the benchmarks that print.

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vq::bench {

// A printer port on loopback that reads and drops every connection's bytes,
// counting them.
struct ImpresoraVacia {
    int socket = -1;
    int puerto = 0;
    std::atomic<bool> fin { false };
    std::atomic<long long> recibidos { 0 };
    std::thread hilo;
    ImpresoraVacia()
    {
        socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(socket, 64);
        socklen_t n = sizeof a;
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&a), &n);
        puerto = ntohs(a.sin_port);
        hilo = std::thread([this] {
            char buf[8192];
            for (;;) {
                const int c = ::accept(socket, nullptr, nullptr);
                if (c < 0 || fin)
                    break;
                for (ssize_t n; (n = ::read(c, buf, sizeof buf)) > 0;)
                    recibidos += n;
                ::close(c);
            }
        });
    }
    // Waits (up to two seconds) until the port has received `total` bytes in
    // all; false when it has not.
    bool espera_bytes(long long total) const
    {
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (recibidos < total && std::chrono::steady_clock::now() < limite)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return recibidos >= total;
    }
    ~ImpresoraVacia()
    {
        fin = true;
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
        hilo.join();
    }
};

} // namespace vq::bench
