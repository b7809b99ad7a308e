#include "platform/db/server.h"

#include "platform/context.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <QRegularExpression>
#include <libpq-fe.h>
#include <poll.h>

namespace vq::db {

namespace {

    // The probes of an idle link: the first after this many seconds, then
    // one every interval, the link given up after this many unanswered.
    constexpr int kSondeoInactivoS = 30, kSondeoIntervaloS = 10, kSondeosPerdidos = 3;

    ServerSettings& current()
    {
        static ServerSettings s;
        return s;
    }

    // A libpq keyword value: quoted, with backslashes and quotes escaped.
    QString connValue(const QString& v)
    {
        QString s = v;
        s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        s.replace(QLatin1Char('\''), QLatin1String("\\'"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }

    QString conninfoOf(const ServerSettings& s, bool withPassword)
    {
        QStringList parts;
        if (!s.host.trimmed().isEmpty())
            parts << QStringLiteral("host=") + connValue(s.host.trimmed());
        if (s.port > 0)
            parts << QStringLiteral("port=%1").arg(s.port);
        if (!s.database.trimmed().isEmpty())
            parts << QStringLiteral("dbname=") + connValue(s.database.trimmed());
        if (!s.user.trimmed().isEmpty())
            parts << QStringLiteral("user=") + connValue(s.user.trimmed());
        if (withPassword && !s.password.isEmpty())
            parts << QStringLiteral("password=") + connValue(s.password);
        parts << QStringLiteral("application_name='Venquor'");
        return parts.join(QLatin1Char(' '));
    }

    // A link that dies without a word (a terminal switched off, a cable
    // pulled out) is found within a minute and a half at both ends, and the
    // server drops the dead terminal's sessions, and with them its number
    // and its locks, instead of keeping them for the two hours of the
    // system's default: an idle link by probes; a busy one, whose data
    // waits for an acknowledgement and gets no probes, by the time it may
    // wait (tcp_user_timeout), which also ends the probes as soon as they
    // go unanswered for that long. A link behind a relay that hangs while
    // its system still acknowledges everything looks alive to both systems:
    // the program never leaves a transaction standing idle between its
    // statements (it asks the person before, never inside one), so a
    // session idle in a transaction for twice that time has lost its
    // terminal, and the server rolls it back and lets go of its locks.
    QString linkBounds(const ServerSettings& s)
    {
        const int idle = std::min(kSondeoInactivoS, std::max(1, s.deadLinkSeconds / 2));
        const int interval = std::min(kSondeoIntervaloS, std::max(1, s.deadLinkSeconds / 6));
        const int userTimeoutMs = std::max(1, s.deadLinkSeconds) * 1000;
        return QStringLiteral(" connect_timeout=%1 keepalives=1 keepalives_idle=%2 keepalives_interval=%3 "
                              "keepalives_count=%4 tcp_user_timeout=%5 "
                              "options='-c tcp_keepalives_idle=%2 -c tcp_keepalives_interval=%3 "
                              "-c tcp_keepalives_count=%4 -c tcp_user_timeout=%5 "
                              "-c idle_in_transaction_session_timeout=%6'")
            .arg(std::max(1, s.connectSeconds))
            .arg(idle)
            .arg(interval)
            .arg(kSondeosPerdidos)
            .arg(userTimeoutMs)
            .arg(2 * userTimeoutMs);
    }

} // namespace

QString ServerSettings::conninfo() const { return conninfoOf(*this, true) + linkBounds(*this); }

QString ServerSettings::conninfoWithoutPassword() const { return conninfoOf(*this, false) + linkBounds(*this); }

QString ServerSettings::description() const { return conninfoOf(*this, false); }

namespace {
    // The losses met since the server was chosen, and how many of them a
    // request that went through came after.
    struct EstadoEnlace {
        std::atomic<uint64_t> perdidas { 0 };
        std::atomic<uint64_t> respondidas { 0 };
    };
    EstadoEnlace& estado_enlace()
    {
        static EstadoEnlace e;
        return e;
    }
} // namespace

void setServer(const ServerSettings& settings)
{
    current() = settings;
    EstadoEnlace& e = estado_enlace();
    e.respondidas = e.perdidas.load();
}

const ServerSettings& server() { return current(); }

namespace {
    struct OyenteServidor {
        ServerEventListener listener;
    };
} // namespace

void setServerEventListener(ServerEventListener listener)
{
    context().part<OyenteServidor>().listener = std::move(listener);
}

void notifyServerEvent(ServerEvent event, uint64_t commit)
{
    if (const ServerEventListener& l = context().part<OyenteServidor>().listener)
        l(event, commit);
}

namespace {
    bool serverAnswersNow(const ServerSettings& settings);
} // namespace

bool serverKnownLost()
{
    const EstadoEnlace& e = estado_enlace();
    return e.respondidas.load() < e.perdidas.load();
}

void noteServerLost() { ++estado_enlace().perdidas; }

namespace {
    thread_local uint64_t intentosConexion = 0;
} // namespace

uint64_t connectionAttemptsOnThisThread() { return intentosConexion; }

void noteConnectionAttempt() { ++intentosConexion; }

uint64_t serverLossesMet() { return estado_enlace().perdidas.load(); }

void noteServerAnswered(uint64_t lossesBefore)
{
    std::atomic<uint64_t>& r = estado_enlace().respondidas;
    uint64_t antes = r.load();
    while (antes < lossesBefore && !r.compare_exchange_weak(antes, lossesBefore)) {
    }
}

bool serverAnswers(const ServerSettings& settings)
{
    if (!settings.isSet())
        return true;
    const uint64_t perdidas = serverLossesMet();
    const bool responde = serverAnswersNow(settings);
    if (responde)
        noteServerAnswered(perdidas);
    return responde;
}

namespace {
    bool serverAnswersNow(const ServerSettings& settings)
    {
        // A request that goes through, not only a server that takes a
        // connection: a link that lets a connection be made and then carries
        // nothing is still down. Each step waits a few seconds at most.
        constexpr int kEsperaMs = 3000;
        const QByteArray info = (settings.conninfo() + QStringLiteral(" connect_timeout=3")).toUtf8();
        PGconn* c = PQconnectdb(info.constData());
        const auto cierra = qScopeGuard([c] { PQfinish(c); });
        if (!c || PQstatus(c) != CONNECTION_OK || !PQsendQuery(c, "SELECT 1"))
            return false;
        QElapsedTimer reloj;
        reloj.start();
        while (PQisBusy(c)) {
            const qint64 queda = kEsperaMs - reloj.elapsed();
            pollfd p { PQsocket(c), POLLIN, 0 };
            if (queda <= 0 || ::poll(&p, 1, int(queda)) <= 0 || !PQconsumeInput(c))
                return false;
        }
        bool responde = false;
        while (PGresult* r = PQgetResult(c)) {
            responde = responde || PQresultStatus(r) == PGRES_TUPLES_OK;
            PQclear(r);
        }
        return responde;
    }
} // namespace

QString serverDatabaseWords(const QString& path)
{
    const QString schema = schemaForFile(path);
    if (schema == u"usuarios")
        return QStringLiteral("la base de datos de usuarios del servidor");
    if (schema == u"agenda")
        return QStringLiteral("la agenda del servidor");
    static const QRegularExpression empresa(QStringLiteral("^empresa([0-9]+)$"));
    if (const QRegularExpressionMatch m = empresa.match(schema); m.hasMatch())
        return QStringLiteral("la base de datos de la empresa %1 del servidor").arg(m.captured(1));
    return QStringLiteral("la base de datos «%1» del servidor").arg(schema);
}

QString schemaForFile(const QString& path)
{
    QString base = QFileInfo(path).completeBaseName().toLower();
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (digits.match(base).hasMatch())
        return QStringLiteral("empresa") + base;
    for (QChar& ch : base) {
        const ushort u = ch.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_'))
            ch = QLatin1Char('_');
    }
    if (base.isEmpty() || base.at(0).isDigit())
        base.prepend(QLatin1Char('f'));
    return base;
}

} // namespace vq::db
