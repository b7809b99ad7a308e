#include "core/errores.h"

#include "core/estado.h"
#include "platform/context.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/db/server.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/windowservices.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace vq {

QString texto_error(int numero, const QString& descripcion)
{
    // A description that is a whole sentence already keeps its own end.
    const QString fin = descripcion.endsWith(u'.') || descripcion.endsWith(u'…') || descripcion.endsWith(u'!')
            || descripcion.endsWith(u'?')
        ? QString()
        : QStringLiteral(".");
    return QStringLiteral("Se ha producido el error nº ") + QString::number(numero) + QStringLiteral(".\n")
        + descripcion + fin;
}

QString texto_error(const std::exception& e)
{
    if (const auto* v = dynamic_cast<const VqError*>(&e))
        return texto_error(v->numero(), v->descripcion());
    return texto_error(err::Generic, QString::fromUtf8(e.what()));
}

namespace {
    // What the user was told of the server connection: one box when it is
    // lost, one when it is back; the reads in between fail quietly.
    struct AvisosConexion {
        bool perdida_avisada = false;
        bool vuelta_por_avisar = false; // the box of the connection back, not shown yet
        bool oyente = false;
        // The outcomes of saves left unknown, by their commits, not told
        // yet; and the commits whose outcome was told: a screen that settles
        // its save after the listener told its outcome says nothing more of it.
        std::vector<std::pair<db::UnknownCommit, bool>> por_avisar;
        std::set<db::UnknownCommit> dichos;
        // While an action of the person is under way (EsperaAvisosConexion),
        // what the listener heard waits for its end.
        int acciones = 0;
        // While a loss is told, the server is asked now and then, off the
        // window's thread, so that its return is told when it comes and not
        // at the next thing the person does.
        std::unique_ptr<QTimer> vigia;
        // Who reads again when the server is back.
        std::vector<std::pair<QPointer<QObject>, std::function<void()>>> al_volver;
        // Who tells, as the program is left, what it kept for the return.
        std::vector<std::pair<QPointer<QObject>, std::function<QString()>>> al_salir;
        // Who may hold on screen what a save left unknown did not store.
        std::vector<std::pair<QPointer<QObject>, std::function<bool(db::UnknownCommit, bool)>>> pantallas_inciertas;
        std::vector<std::pair<QPointer<QObject>, std::function<std::optional<QString>(db::UnknownCommit, bool)>>>
            descripciones;
        // The request under way, and the loss it was asked for: an answer
        // belongs to the loss that asked it, never to a later one.
        QThread* sondeo = nullptr;
        std::shared_ptr<std::atomic<bool>> responde;
        uint64_t perdida = 0; // the losses told so far
        uint64_t perdida_sondeo = 0;
        // Requests given up (a loss told after they were asked, or the watch
        // stopped meanwhile), left to end on their own.
        std::vector<QThread*> sueltos;
        // Error boxes held while a write lock is (ErroresTrasBloqueo).
        int aplazando = 0;
        QStringList aplazados;
        ~AvisosConexion()
        {
            if (sondeo)
                sueltos.push_back(sondeo);
            for (QThread* t : sueltos) {
                t->wait();
                delete t;
            }
        }
    };
    AvisosConexion& avisos_conexion() { return context().part<AvisosConexion>(); }

    constexpr int kIntervaloVueltaMs = 2000;

    void avisa_vuelta_a_receptores()
    {
        auto& lista = avisos_conexion().al_volver;
        lista.erase(std::remove_if(lista.begin(), lista.end(), [](const auto& r) { return r.first.isNull(); }),
            lista.end());
        // A copy: a receptor may register another, or close, while it reads.
        const auto receptores = lista;
        for (const auto& [receptor, f] : receptores)
            if (receptor)
                f();
    }

    void avisa_pendientes();

    // While a loss is told or a save is of unknown end, the server is asked
    // off the window's thread: its return is told, and how those saves came
    // out, without waiting for the next statement.
    // The request under way is given up: what it answers, later, says
    // nothing of the server now.
    void suelta_sondeo()
    {
        AvisosConexion& a = avisos_conexion();
        if (a.sondeo)
            a.sueltos.push_back(std::exchange(a.sondeo, nullptr));
        a.responde.reset();
        std::erase_if(a.sueltos, [](QThread* t) {
            if (!t->isFinished())
                return false;
            delete t;
            return true;
        });
    }

    // A loss told: its return is asked anew, by a request of its own.
    void marca_perdida()
    {
        AvisosConexion& a = avisos_conexion();
        if (std::exchange(a.perdida_avisada, true))
            return;
        ++a.perdida;
        suelta_sondeo();
    }

    void sondea_servidor()
    {
        AvisosConexion& a = avisos_conexion();
        if (!a.perdida_avisada && !db::unknownCommitsPending()) {
            a.vigia->stop();
            suelta_sondeo();
            return;
        }
        if (a.sondeo && a.perdida_sondeo != a.perdida)
            suelta_sondeo(); // asked before the loss told since
        if (a.sondeo) {
            if (!a.sondeo->isFinished())
                return;
            delete std::exchange(a.sondeo, nullptr);
            if (std::exchange(a.responde, nullptr)->load()) {
                if (std::exchange(a.perdida_avisada, false)) {
                    avisa_vuelta_a_receptores();
                    a.vuelta_por_avisar = true;
                }
                db::tellSettledUnknownCommits();
                if (!db::unknownCommitsPending())
                    a.vigia->stop();
                avisa_pendientes();
                return;
            }
        }
        auto responde = std::make_shared<std::atomic<bool>>(false);
        a.responde = responde;
        a.perdida_sondeo = a.perdida;
        a.sondeo = QThread::create([responde, s = db::server(), pregunta = db::unknownCommitsSettler()] {
            const bool si = db::serverAnswers(s);
            if (si)
                pregunta();
            responde->store(si);
        });
        a.sondeo->start();
    }

    void vigila_vuelta_servidor()
    {
        if (!db::onServer())
            return;
        AvisosConexion& a = avisos_conexion();
        if (!a.vigia) {
            a.vigia = std::make_unique<QTimer>();
            a.vigia->setInterval(kIntervaloVueltaMs);
            QObject::connect(a.vigia.get(), &QTimer::timeout, [] { sondea_servidor(); });
        }
        if (!a.vigia->isActive())
            a.vigia->start();
    }

    // The words of how a commit of unknown end came out: the window's that
    // knows what it wrote, or the general ones.
    std::optional<QString> texto_propio_desenlace(db::UnknownCommit commit, bool guardado)
    {
        AvisosConexion& a = avisos_conexion();
        std::erase_if(a.descripciones, [](const auto& p) { return p.first.isNull(); });
        const auto descripciones = a.descripciones;
        for (const auto& [receptor, f] : descripciones)
            if (receptor)
                if (std::optional<QString> t = f(commit, guardado))
                    return t;
        return std::nullopt;
    }

    // What the listener heard and nobody told yet: the connection back,
    // then how a save left unknown came out, one box after the other (both
    // taken first, so that the second never shows over the first).
    void avisa_pendientes()
    {
        AvisosConexion& a = avisos_conexion();
        if (a.acciones > 0)
            return; // told when the action is over
        const bool vuelta = std::exchange(a.vuelta_por_avisar, false);
        const auto desenlaces = std::exchange(a.por_avisar, {});
        for (const auto& d : desenlaces)
            a.dichos.insert(d.first);
        if (vuelta)
            msgBox(texto_conexion_recuperada(), MsgIcon::Information, MsgButtons::Ok, kAppTitle);
        for (const auto& [commit, g] : desenlaces) {
            // Told by itself, it may meet a person about to save again (a
            // press lost under the box): the screen of that save that still
            // holds what is not stored says so.
            if (const std::optional<QString> propio = texto_propio_desenlace(commit, g)) {
                msgBox(*propio, MsgIcon::Information, MsgButtons::Ok, kAppTitle);
                continue;
            }
            QString texto = texto_guardado_incierto(g);
            std::erase_if(a.pantallas_inciertas, [](const auto& p) { return p.first.isNull(); });
            const auto pantallas = a.pantallas_inciertas;
            if (std::any_of(pantallas.begin(), pantallas.end(), [&](const auto& p) { return p.second(commit, g); }))
                texto += u' ' + texto_pantalla_sin_guardar(g);
            msgBox(texto, MsgIcon::Information, MsgButtons::Ok, kAppTitle);
        }
    }

    // Told once the statement that learnt it is over, and the person's
    // action with it.
    void programa_avisos() { QTimer::singleShot(0, QCoreApplication::instance(), [] { avisa_pendientes(); }); }
} // namespace

const QString& texto_conexion_perdida()
{
    static const QString t = QStringLiteral("Se perdió la conexión con el servidor. Mientras no vuelva no se pueden "
                                            "leer ni guardar datos; se avisará cuando vuelva.");
    return t;
}

const QString& texto_conexion_recuperada()
{
    static const QString t = QStringLiteral("Se recuperó la conexión con el servidor.");
    return t;
}

QString texto_guardado_incierto(bool guardado)
{
    return guardado ? QStringLiteral("Se ha comprobado con el servidor que el último guardado, que no se pudo "
                                     "confirmar al perderse la conexión, sí se guardó.")
                    : QStringLiteral("Se ha comprobado con el servidor que el último guardado, que no se pudo "
                                     "confirmar al perderse la conexión, no se guardó.");
}

QString texto_pantalla_sin_guardar(bool guardado)
{
    return guardado ? QStringLiteral("Lo cambiado en pantalla después de aquel guardado todavía no está guardado: "
                                     "pulse Guardar para guardarlo.")
                    : QStringLiteral("Lo que muestra la pantalla todavía no está guardado: pulse Guardar para "
                                     "guardarlo.");
}

void al_saberse_guardado_incierto(
    QObject* receptor, std::function<bool(db::UnknownCommit commit, bool guardado)> pantalla_sin_guardar)
{
    avisos_conexion().pantallas_inciertas.emplace_back(receptor, std::move(pantalla_sin_guardar));
}

void al_describir_guardado_incierto(
    QObject* receptor, std::function<std::optional<QString>(db::UnknownCommit commit, bool guardado)> texto)
{
    avisos_conexion().descripciones.emplace_back(receptor, std::move(texto));
}

void avisa_guardado_incierto(db::UnknownCommit commit, bool guardado)
{
    AvisosConexion& a = avisos_conexion();
    // Told already, by the listener, at an earlier action: one box for one
    // outcome.
    std::erase_if(a.por_avisar, [commit](const auto& d) { return d.first == commit; });
    const bool dicho = commit != 0 && !a.dichos.insert(commit).second;
    // The connection back first (asking brought it back), then what the
    // server said, one box after the other.
    if (std::exchange(a.vuelta_por_avisar, false))
        msgBox(texto_conexion_recuperada(), MsgIcon::Information, MsgButtons::Ok, kAppTitle);
    if (!dicho)
        msgBox(texto_propio_desenlace(commit, guardado).value_or(texto_guardado_incierto(guardado)),
            MsgIcon::Information, MsgButtons::Ok, kAppTitle);
}

std::optional<bool> desenlace_guardado_incierto(
    db::Database& base, db::UnknownCommit commit, const QString& que, const QString& titulo, const QString& despues)
{
    const std::optional<bool> guardado = base.unknownCommitOutcome(commit);
    if (!guardado) {
        // Checked as the box says, when the server answers.
        vigila_vuelta_servidor();
        msgBox(QStringLiteral("Todavía no se sabe si se ") + que
                + QStringLiteral(": se comprobará cuando vuelva la conexión con el servidor.") + despues,
            MsgIcon::Information, MsgButtons::Ok, titulo);
    }
    return guardado;
}

EsperaAvisosConexion::EsperaAvisosConexion() { ++avisos_conexion().acciones; }

EsperaAvisosConexion::~EsperaAvisosConexion()
{
    if (--avisos_conexion().acciones == 0)
        programa_avisos();
}

void al_volver_conexion(QObject* receptor, std::function<void()> f)
{
    avisos_conexion().al_volver.emplace_back(receptor, std::move(f));
}

void al_salir_sin_conexion(QObject* receptor, std::function<QString()> aviso)
{
    avisos_conexion().al_salir.emplace_back(receptor, std::move(aviso));
}

QStringList avisos_al_salir()
{
    auto& lista = avisos_conexion().al_salir;
    std::erase_if(lista, [](const auto& r) { return r.first.isNull(); });
    const auto receptores = lista;
    QStringList r;
    for (const auto& [receptor, f] : receptores)
        if (receptor)
            if (const QString t = f(); !t.isEmpty())
                r << t;
    return r;
}

void vigila_conexion_servidor()
{
    AvisosConexion& a = avisos_conexion();
    if (std::exchange(a.oyente, true))
        return;
    db::setServerEventListener([](db::ServerEvent ev, db::UnknownCommit commit) {
        switch (ev) {
        case db::ServerEvent::Lost:
            // A connection made again and lost before its request went
            // through: the return was never real and is not told; the loss
            // told already stands, and its return is watched for again.
            if (std::exchange(avisos_conexion().vuelta_por_avisar, false)) {
                marca_perdida();
                vigila_vuelta_servidor();
            }
            break; // otherwise told by the first failure that meets it
        case db::ServerEvent::Back:
            QTimer::singleShot(0, QCoreApplication::instance(), [] { avisa_vuelta_a_receptores(); });
            if (std::exchange(avisos_conexion().perdida_avisada, false)) {
                // Told once the statement that learnt it is over.
                avisos_conexion().vuelta_por_avisar = true;
                programa_avisos();
            }
            break;
        case db::ServerEvent::UnknownCommitStored:
        case db::ServerEvent::UnknownCommitNotStored:
            if (!avisos_conexion().dichos.contains(commit)) {
                avisos_conexion().por_avisar.emplace_back(commit, ev == db::ServerEvent::UnknownCommitStored);
                programa_avisos();
            }
            break;
        }
    });
}

namespace {
    void dice(const QString& texto)
    {
        AvisosConexion& a = avisos_conexion();
        if (a.aplazando > 0)
            a.aplazados << texto;
        else
            msgBox(texto, MsgIcon::Information, MsgButtons::Ok, kAppTitle);
    }

    enum class Aviso { Lectura, Guardado, LecturaPedida };

    void muestra(const std::exception& e, Aviso aviso)
    {
        const bool guardado = aviso == Aviso::Guardado;
        services().setBusy(false);
        const auto* v = dynamic_cast<const VqError*>(&e);
        if (v && !v->detalle().isEmpty())
            escribe_causa_log(QStringLiteral("muestra_error"), e);
        if (v && v->numero() == db::dberr::NetworkError) {
            // A save that failed is always told; a read only as the first
            // news of the loss. A save is known by its caller; a statement
            // that wrote says so itself.
            static const QString kGuardar = QStringLiteral("No se pudo guardar");
            const bool guardando = guardado || v->descripcion().startsWith(kGuardar);
            AvisosConexion& a = avisos_conexion();
            const bool avisada = a.perdida_avisada;
            marca_perdida();
            if (avisada && !guardando) {
                // A press that could not act says so, in its own words
                // when it has them.
                static const QString kPerdida = QStringLiteral("Se perdió la conexión con el servidor");
                if (aviso == Aviso::LecturaPedida)
                    dice(texto_error(
                        v->numero(), v->descripcion() == kPerdida ? texto_lectura_perdida() : v->descripcion()));
                return;
            }
            vigila_vuelta_servidor();
            if (!guardando)
                dice(texto_conexion_perdida());
            else if (v->descripcion().startsWith(kGuardar))
                dice(texto_error(e));
            else
                dice(texto_error(v->numero(), kGuardar + QStringLiteral(": se perdió la conexión con el servidor")));
            return;
        }
        if (v && v->numero() == db::dberr::CommitUnknown) {
            // Its outcome is asked as soon as the server answers.
            marca_perdida();
            vigila_vuelta_servidor();
        }
        dice(texto_error(e));
    }
} // namespace

const QString& texto_lectura_perdida()
{
    static const QString t = QStringLiteral("No se pudieron leer los datos: se perdió la conexión con el servidor");
    return t;
}

void muestra_error(const VqError& e) { muestra(e, Aviso::Lectura); }

void muestra_error(const std::exception& e) { muestra(e, Aviso::Lectura); }

void muestra_error_guardado(const std::exception& e) { muestra(e, Aviso::Guardado); }

void muestra_error_lectura(const std::exception& e) { muestra(e, Aviso::LecturaPedida); }

void avisa_perdida_conocida()
{
    if (!db::onServer() || !db::serverKnownLost() || avisos_conexion().perdida_avisada)
        return;
    services().setBusy(false);
    marca_perdida();
    vigila_vuelta_servidor();
    dice(texto_conexion_perdida());
}

ErroresTrasBloqueo::ErroresTrasBloqueo() { ++avisos_conexion().aplazando; }

ErroresTrasBloqueo::~ErroresTrasBloqueo()
{
    AvisosConexion& a = avisos_conexion();
    if (--a.aplazando > 0)
        return;
    try {
        for (const QString& t : std::exchange(a.aplazados, {}))
            msgBox(t, MsgIcon::Information, MsgButtons::Ok, kAppTitle);
    } catch (...) {
        // Left by an error already: the boxes go with it.
    }
}

QString linea_log(const QString& fichero_empresa, const QDateTime& momento, const QString& texto)
{
    // The long time of the Spanish regional settings: hours without a
    // leading zero.
    return QStringLiteral("Bd:") + fichero_empresa + u' ' + momento.date().toString(QStringLiteral("dd-MM-yyyy"))
        + u' ' + momento.time().toString(QStringLiteral("H:mm:ss")) + QStringLiteral(" ;") + texto;
}

namespace {
void escribe(const QString& nombre, const QString& texto)
{
    const QString ruta = QDir::current().filePath(nombre);
    QString error;
    if (!appendLineWindows1252(ruta, linea_log(estado().FicheroEmpresa, QDateTime::currentDateTime(), texto), &error))
        throw VqError(err::FileIo, QStringLiteral("Error de acceso a la ruta o el archivo ") + ruta + u' ' + error);
}
} // namespace

void escribe_linea_log(const QString& texto) { escribe(QStringLiteral("LOG"), texto); }
void escribe_linea_logeli(const QString& texto) { escribe(QStringLiteral("LOGELI"), texto); }

QString motivo_fichero(const QFileDevice& f, const QString& ruta)
{
    return motivo_fichero(ruta, f.errorString(), f.error() == QFileDevice::WriteError || f.error() == QFileDevice::ResourceError);
}

QString motivo_fichero(const QString& ruta, const QString& texto_sistema, bool escritura)
{
    try {
        escribe_linea_log(QStringLiteral("Fichero %1: %2").arg(ruta, texto_sistema));
    } catch (const std::exception&) {
        // A log that cannot be written loses the line; the caller tells the person.
    }
    const QFileInfo info(ruta);
    const QString carpeta = QDir::toNativeSeparators(info.absolutePath());
    if (QFile::encodeName(info.fileName()).size() > 255 || QFile::encodeName(info.absoluteFilePath()).size() >= 4096)
        return QStringLiteral("el nombre del fichero es demasiado largo");
    if (!QFileInfo(info.absolutePath()).isDir())
        return QStringLiteral("la carpeta %1 no existe").arg(carpeta);
    if (!QFileInfo(info.absolutePath()).isWritable())
        return QStringLiteral("no tiene permiso para escribir en la carpeta %1").arg(carpeta);
    if (escritura)
        return QStringLiteral("no se pudo escribir en el disco (puede que esté lleno)");
    return QStringLiteral("el sistema no permite crear el fichero");
}

QString texto_fichero_no_escrito(const QFileDevice& f, const QString& ruta)
{
    return QStringLiteral("No se ha podido escribir el fichero «%1»: %2")
        .arg(QDir::toNativeSeparators(ruta), motivo_fichero(f, ruta));
}

void escribe_causa_log(const QString& donde, const std::exception& e) noexcept
{
    try {
        const auto* v = dynamic_cast<const VqError*>(&e);
        QString descripcion = v ? v->descripcion() : QString::fromUtf8(e.what());
        descripcion.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (v && !v->detalle().isEmpty())
            descripcion += QStringLiteral(" (") + v->detalle() + u')';
        descripcion.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        escribe_linea_log(donde + QStringLiteral(": error ") + QString::number(v ? v->numero() : err::Generic)
            + QStringLiteral(": ") + descripcion);
    } catch (...) {
        // No log: the caller still tells the user of the failure it handles.
    }
}

} // namespace vq
