// Device output: a 4 KB receipt through the raw job to a network printer
// against a bare socket write of the same bytes to the same listener (the
// aim: 2 or less), and one drawer opening on a serial port (open, set up,
// write, close; the aim: under 20 ms).
#include "bench/impresoravacia.h"
#include "bench/medida.h"
#include "devices/cajon.h"
#include "devices/impresoras.h"
#include "devices/salidatickets.h"
#include "platform/context.h"
#include "platform/settings.h"
// Each receipt must reach the printer whole and each drawer opening the port,
// or the benchmark fails.

#include <QCoreApplication>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kRepeats = 200;

// Kept as separate pieces because the raw job writes them one at a time, while the socket side
// sends them joined. Only the item lines count towards the total, not the control codes at either
// end; a line is added while the total is under 4036, so the text passes that mark by less than
// one line.
QList<QByteArray> recibo_4k()
{
    QList<QByteArray> piezas;
    piezas << vq::convierte_codigos_control(QStringLiteral("27,64"));
    int total = 0;
    for (int i = 0; total < 4096 - 60; ++i) {
        const QByteArray l = QStringLiteral("%1  Referencia %2          2,50    5,00").arg(2, 3).arg(i, 3).toLatin1()
            + vq::kFinLineaTicket;
        piezas << l;
        total += l.size();
    }
    piezas << vq::convierte_codigos_control(QStringLiteral("29,86,1"));
    return piezas;
}

// Times a single call, in seconds, and leaves the minimum to the caller, so that work done between
// rounds stays out of the figure.
double mejor_una(const std::function<void()>& f)
{
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double mejor(const std::function<void()>& f)
{
    double best = 1e9;
    for (int i = 0; i < kRepeats; ++i) {
        const auto t0 = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    vq::SettingsStore store(dir.filePath(QStringLiteral("venquor.ini")));
    vq::setSettings(&store);

    vq::bench::ImpresoraVacia red;
    const auto piezas = recibo_4k();
    QByteArray todo;
    for (const auto& p : piezas)
        todo += p;
    vq::instala_impresoras(std::make_unique<vq::ImpresorasFijas>(QList<vq::ImpresoraInstalada> {
        { QStringLiteral("Barra"), QStringLiteral("socket://127.0.0.1:%1").arg(red.puerto) } }));
    vq::selecciona_impresora(QStringLiteral("Barra"));

    // Every round's receipt must reach the printer whole (waited for
    // outside the time taken).
    double raw = 1e9;
    for (int i = 0; i < kRepeats; ++i) {
        // The count runs on from round to round, so each wait is for a rise of one receipt: with
        // 4100 bytes, a round starting at 8200 waits for 12300.
        const long long antes = red.recibidos;
        bool escrito = true;
        raw = std::min(raw, mejor_una([&] {
            escrito = vq::abre_impresora_raw(false);
            for (const auto& p : piezas)
                escrito = vq::escribe_impresora_raw(p) && escrito;
            // The call stands left of && here and in the loop above, so each piece is tried and
            // the job closed even after a failure; the other way round, one failure would skip the
            // close.
            escrito = vq::cierra_impresora_raw() && escrito;
        }));
        if (!escrito || !red.espera_bytes(antes + todo.size()))
            vq::bench::falla("network printer, round %d: the receipt did not reach the printer", i + 1);
    }
    const double socket = mejor([&] {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(red.puerto));
        ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE that
        // would end the process. The byte total checked after the rounds is what shows a loss.
        [[maybe_unused]] auto n = ::send(s, todo.constData(), size_t(todo.size()), MSG_NOSIGNAL);
        ::shutdown(s, SHUT_WR);
        ::close(s);
    });
    // 200 raw jobs and 200 socket rounds make 400 receipts in the running count.
    if (!red.espera_bytes(2LL * kRepeats * todo.size()))
        vq::bench::falla("socket: the bytes did not reach the printer");
    std::printf("Receipt of %lld bytes (best of %d runs)\n", static_cast<long long>(todo.size()), kRepeats);
    std::printf("%-34s raw job %8.3f ms   socket %8.3f ms   ratio %.2f (aim <= 2)\n", "network printer", raw * 1e3,
        socket * 1e3, raw / socket);
    vq::bench::objetivo_maximo("network printer (ratio)", raw / socket, 2);

    int maestro = -1;
    // Held open until the last round: on Linux, reading the master fails with EIO once no slave
    // descriptor is open.
    int esclavo = -1;
    char nombre[256] = {};
    if (::openpty(&maestro, &esclavo, nombre, nullptr, nullptr) != 0) {
        std::printf("no pseudo-terminal: drawer not measured\n");
        return vq::bench::resultado();
    }
    // The drawer is set to COM 1 and COM 1 to the slave's path, so both must be stored before the
    // first opening.
    store.save(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM1"), QString::fromLocal8Bit(nombre));
    store.save(QStringLiteral("OpcionesTPV"), QStringLiteral("PuertoCajon"), QStringLiteral("COM 1"));
    store.save(QStringLiteral("OpcionesTPV"), QStringLiteral("Texto"), QStringLiteral("27,112,0,60,240"));
    const double cajon = mejor([&] {
        // A failed opening skips the read, which could otherwise block for bytes that never come.
        // Reading inside the round also takes its bytes out of the terminal, so they cannot pass
        // for the next round's.
        const bool abierto = vq::abre_cajon();
        char buf[64];
        // Every round's opening code reaches the port.
        if (!abierto || ::read(maestro, buf, sizeof buf) <= 0)
            vq::bench::falla("the drawer was not sent its code");
    });
    std::printf("%-34s %8.3f ms (aim < 20 ms)\n", "drawer opening on a serial port", cajon * 1e3);
    vq::bench::objetivo_bajo("drawer opening on a serial port (ms)", cajon * 1e3, 20);
    ::close(esclavo);
    ::close(maestro);
    // Done while the settings store still exists, since it is destroyed on return.
    vq::context().reset();
    return vq::bench::resultado();
}
