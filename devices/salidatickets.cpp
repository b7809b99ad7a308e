#include "devices/salidatickets.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/sistema.h"
#include "devices/impresoras.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/textcodec.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/lp.h>
#include <map>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vq {

namespace {
    const QString kSeccionSalidaTickets = QStringLiteral("OpcionesTPV");

    QString ajuste_salida_tickets(const QString& clave) { return settings().get(kSeccionSalidaTickets, clave); }

    // The one raw job of the program.
    struct TrabajoRawPrograma {
        std::unique_ptr<TrabajoRaw> trabajo;
        bool ModoImpresoraWindows = false;
        bool sustituta = false;
        bool bytes_perdidos = false;
        int32_t siguiente_manejador = 0;
        LectorEstadoPuerto lector;
    };
    TrabajoRawPrograma& trabajo_programa() { return context().part<TrabajoRawPrograma>(); }

    constexpr int kMayorLp = 6;
    constexpr int kMayorUsb = 180;

    EstadoPuertoImpresora lee_estado_puerto_sistema(const QString& ruta)
    {
        EstadoPuertoImpresora r;
        const QByteArray camino = QFile::encodeName(ruta);
        // "Open always": a missing file is made, but never under /dev.
        int flags = O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        if (!ruta.startsWith(QStringLiteral("/dev/")))
            flags |= O_CREAT;
        const int fd = camino.isEmpty() ? -1 : ::open(camino.constData(), flags, 0644);
        if (fd < 0) {
            r.manejador = -1;
            return r;
        }
        r.abierto = true;
        r.manejador = fd;
        struct stat st { };
        const bool es_lp = ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode)
            && (major(st.st_rdev) == kMayorLp || (major(st.st_rdev) == kMayorUsb && minor(st.st_rdev) < 16));
        if (!es_lp) {
            // Nothing to read on a file or another device: no fault.
            r.estado_leido = true;
        } else {
            int estado = 0;
            if (::ioctl(fd, LPGETSTATUS, &estado) == 0) {
                r.estado_leido = true;
                r.mascara = mascara_estado_lp(estado);
            } else if (errno == EIO) {
                r.estado_leido = true;
                r.mascara = 0x0400;
            }
        }
        ::close(fd);
        return r;
    }

    void caja_puerto(const QString& texto)
    {
        msgBox(texto, MsgIcon::Exclamation, MsgButtons::Ok, QStringLiteral("Impresora de tickets"));
    }

    int32_t nuevo_manejador()
    {
        auto& t = trabajo_programa();
        if (++t.siguiente_manejador <= 0)
            t.siguiente_manejador = 1;
        return t.siguiente_manejador;
    }
} // namespace

QByteArray convierte_codigos_control(const QString& secuencia)
{
    QByteArray r;
    if (secuencia.isEmpty())
        return r;
    for (const QString& parte : secuencia.split(u',')) {
        const QString t = parte.trimmed();
        int valor = 0;
        if (!t.isEmpty()) {
            try {
                valor = vb::cint(t);
            } catch (const std::exception&) {
                valor = 0; // not a number, or beyond 16 bits
            }
        }
        if (valor >= 0 && valor <= 255)
            r.append(static_cast<char>(valor));
    }
    return r;
}

QByteArray dime_codigos_control(const QString& clave)
{
    return convierte_codigos_control(ajuste_salida_tickets(clave));
}

QString dime_parametros_puerto(const QString& prefijo)
{
    auto valor = [&](const QString& clave, const QString& defecto) {
        const QString v = ajuste_salida_tickets(prefijo + clave);
        return v.isEmpty() ? defecto : v;
    };
    return valor(QStringLiteral("VelocidadPuerto"), QStringLiteral("9600")) + u','
        + valor(QStringLiteral("ParidadPuerto"), QStringLiteral("N")) + u','
        + valor(QStringLiteral("DatosPuerto"), QStringLiteral("8")) + u','
        + valor(QStringLiteral("ParadaPuerto"), QStringLiteral("1"));
}

bool es_conexion_windows(const QString& conexion) { return conexion.startsWith(QStringLiteral("[Windows]")); }

std::optional<int> numero_puerto_serie(const QString& puerto, int maximo)
{
    static const QRegularExpression com(QStringLiteral("^COM ([1-9])$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(puerto);
    if (!m.hasMatch())
        return std::nullopt;
    const int n = m.captured(1).toInt();
    if (n > maximo)
        return std::nullopt;
    return n;
}

QString ruta_puerto(const QString& puerto)
{
    static const QRegularExpression lpt(QStringLiteral("^LPT([1-9])$"), QRegularExpression::CaseInsensitiveOption);
    const QString p
        = puerto.compare(QStringLiteral("Impresora"), Qt::CaseInsensitive) == 0 ? QStringLiteral("LPT1") : puerto;
    if (const auto m = lpt.match(p); m.hasMatch()) {
        const int n = m.captured(1).toInt();
        return settings().get(QStringLiteral("Dispositivos"), QStringLiteral("PuertoLPT%1").arg(n),
            QStringLiteral("/dev/lp%1").arg(n - 1));
    }
    if (const auto n = numero_puerto_serie(p))
        return ruta_puerto_com(*n);
    return ruta_local(p);
}

uint32_t mascara_estado_lp(int estado)
{
    uint32_t m = 0;
    if (!(estado & LP_PERRORP))
        m |= 0x0010; // the printer reports a fault
    if (!(estado & LP_PBUSY))
        m |= 0x0200; // busy: it takes nothing
    if (!(estado & LP_PSELECD))
        m |= 0x0800;
    if (estado & LP_POUTPA)
        m |= 0x1000;
    return m;
}

void instala_lector_estado_puerto(LectorEstadoPuerto lector) { trabajo_programa().lector = std::move(lector); }

bool comprueba_impresora_tickets(const QString& clave_puerto)
{
    bool respuesta = true;
    bool abierto = false;
    try {
        QString puerto = ajuste_salida_tickets(clave_puerto);
        if (puerto.compare(QStringLiteral("Impresora"), Qt::CaseInsensitive) == 0)
            puerto = QStringLiteral("LPT1");
        if (numero_puerto_serie(puerto, 8))
            return true;
        if (puerto.trimmed().isEmpty()) {
            // Nothing to open: the box says what is missing, not a handle.
            caja_puerto(QStringLiteral("La impresora de tickets no tiene puerto. Elíjalo en Utilidades > "
                                       "Configuración, Configurar Impresoras."));
            return false;
        }
        const auto& lector = trabajo_programa().lector;
        const EstadoPuertoImpresora e
            = lector ? lector(ruta_puerto(puerto)) : lee_estado_puerto_sistema(ruta_puerto(puerto));
        abierto = e.abierto;
        if (!e.abierto) {
            caja_puerto(puerto + QStringLiteral(". Error de apertura del puerto ") + QString::number(e.manejador));
            return false;
        }
        if (!e.estado_leido) {
            caja_puerto(puerto + QStringLiteral(". Error en ClearCommError"));
            respuesta = false;
        }
        static const std::pair<uint32_t, const char*> kFallos[] = {
            { 0x0010, ". Error genérico" },
            { 0x0200, ". Timeout de impresora" },
            { 0x0400, ". Error de entrada/salida" },
            { 0x0800, ". Dispositivo no seleccionado" },
            { 0x1000, ". Sin papel" },
        };
        for (const auto& [bit, texto] : kFallos) {
            if (e.mascara & bit) {
                caja_puerto(puerto + QString::fromUtf8(texto));
                respuesta = false;
            }
        }
        return respuesta;
    } catch (const std::exception& ex) {
        muestra_error(ex);
        return abierto ? respuesta : false;
    }
}

bool hay_impresoras_instaladas() { return !impresoras_sistema().lista().isEmpty(); }

void avisa_sin_impresoras()
{
    msgBox(QStringLiteral("No existe ninguna impresora instalada en este equipo."), MsgIcon::Information);
}

QString nombre_base_impresora(const QString& nombre)
{
    const qsizetype p = nombre.indexOf(u'(');
    if (p < 2)
        return {};
    return nombre.left(p - 1);
}

bool abre_impresora_raw(bool modo_texto)
{
    auto& t = trabajo_programa();
    if (t.trabajo)
        cierra_impresora_raw();
    t.sustituta = false;
    t.bytes_perdidos = false;
    const auto tipo = modo_texto ? TipoDatosTrabajo::Texto : TipoDatosTrabajo::Raw;
    Impresoras& impresoras = impresoras_sistema();
    const QString actual = nombre_impresora_actual();
    std::unique_ptr<TrabajoRaw> trabajo = impresoras.abre_trabajo(actual, tipo, kAppTitle);
    if (!trabajo) {
        // Another copy of the same printer: only among names that share a
        // base name, never any printer at all.
        const QString base = nombre_base_impresora(actual);
        if (!base.isEmpty()) {
            QString probadas = actual + u'|';
            for (const auto& p : impresoras.lista()) {
                if (!p.DeviceName.contains(base) || probadas.contains(p.DeviceName))
                    continue;
                selecciona_impresora(p.DeviceName);
                trabajo = impresoras.abre_trabajo(p.DeviceName, tipo, kAppTitle);
                if (trabajo) {
                    t.sustituta = true;
                    break;
                }
                probadas += p.DeviceName + u'|';
            }
        }
    }
    if (!trabajo) {
        msgBox(QStringLiteral("Controlador de Impresora no reconocido."), MsgIcon::Information);
        anota_fallo_impresora(QStringLiteral("Controlador de Impresora no reconocido: no se puede abrir la impresora ")
            + (actual.isEmpty() ? QStringLiteral("del sistema (no hay ninguna elegida)") : actual) + u'.');
        estado().ManejadorImpresora = 0;
        return false;
    }
    t.trabajo = std::move(trabajo);
    estado().ManejadorImpresora = nuevo_manejador();
    return true;
}

namespace {
    // Every change between raw bytes and lines on the printer object ends
    // the document that was open and starts one of the other kind.
    void pasa_a_modo_impresora(bool windows)
    {
        auto& t = trabajo_programa();
        if (t.ModoImpresoraWindows == windows)
            return;
        t.ModoImpresoraWindows = windows;
        cierra_impresora_raw();
        services().processEvents();
        abre_impresora_raw(windows);
        services().processEvents();
    }
} // namespace

bool escribe_impresora_raw(const QByteArray& datos, bool por_windows)
{
    if (por_windows)
        return escribe_impresora_raw(fromWindows1252(datos), true);
    pasa_a_modo_impresora(false);
    auto& t = trabajo_programa();
    if (!t.trabajo)
        return false;
    if (!t.trabajo->escribe(datos)) {
        t.bytes_perdidos = true;
        return false;
    }
    return true;
}

bool escribe_impresora_raw(const QString& texto, bool por_windows)
{
    if (!por_windows)
        return escribe_impresora_raw(toWindows1252(texto), false);
    pasa_a_modo_impresora(true);
    objeto_impresora().imprime(texto);
    return true;
}

bool cierra_impresora_raw()
{
    auto& t = trabajo_programa();
    if (!t.trabajo)
        return false;
    std::unique_ptr<TrabajoRaw> trabajo = std::move(t.trabajo);
    const bool ok = trabajo->termina() && !t.bytes_perdidos;
    t.bytes_perdidos = false;
    return ok;
}

bool hay_trabajo_raw_abierto() { return trabajo_programa().trabajo != nullptr; }
bool trabajo_raw_en_sustituta() { return trabajo_programa().sustituta; }

GuardaTrabajoRaw::~GuardaTrabajoRaw()
{
    if (hay_trabajo_raw_abierto())
        cierra_impresora_raw();
}

SalidaPuertoSerie::SalidaPuertoSerie(PuertoSerie& puerto, int numero, const QString& prefijo)
    : m_puerto(puerto)
{
    m_puerto.InputLen = 0;
    m_puerto.CommPort = numero;
    m_puerto.Ruta.clear();
    m_puerto.Settings = dime_parametros_puerto(prefijo);
    m_puerto.abre();
    m_puerto.vacia_entrada();
}

SalidaPuertoSerie::SalidaPuertoSerie(PuertoSerie& puerto)
    : m_puerto(puerto)
{
    m_puerto.InputLen = 0;
    m_puerto.abre();
    m_puerto.vacia_entrada();
}

SalidaPuertoSerie::~SalidaPuertoSerie() { cierra(); }

bool SalidaPuertoSerie::escribe(const QByteArray& datos)
{
    const bool ok = m_puerto.escribe(datos);
    if (!ok && m_completo)
        anota_fallo_impresora(
            QStringLiteral("El puerto COM %1 no ha recibido todo el impreso.").arg(m_puerto.CommPort));
    m_completo = m_completo && ok;
    return ok;
}

void SalidaPuertoSerie::cierra()
{
    if (m_puerto.abierto())
        m_puerto.cierra();
}

// ---- Faults of the receipt printers ----

namespace {
    struct FalloImpresora {
        QString causa;
    };
    FalloImpresora& fallo_impresora() { return context().part<FalloImpresora>(); }
} // namespace

void anota_fallo_impresora(const QString& causa)
{
    fallo_impresora().causa = causa;
    try {
        escribe_linea_log(QStringLiteral("Impresora: ") + QString(causa).replace(u'\r', u' ').replace(u'\n', u' '));
    } catch (const std::exception&) {
        // No log: the user is told all the same.
    }
}

QString ultimo_fallo_impresora() { return fallo_impresora().causa; }
QString toma_fallo_impresora() { return std::exchange(fallo_impresora().causa, QString()); }
void olvida_fallo_impresora() { fallo_impresora().causa.clear(); }
QString texto_no_impreso(int impresora)
{
    const QString causa = toma_fallo_impresora();
    return QStringLiteral("No se ha podido imprimir en la impresora %1. ").arg(impresora)
        + (causa.isEmpty() ? QString() : causa + QStringLiteral("\r\n"))
        + QStringLiteral("Revise la impresora y vuelva a imprimir.");
}

int espera_puerto_impresion()
{
    bool ok = false;
    const int ms
        = settings().get(QStringLiteral("Dispositivos"), QStringLiteral("EsperaPuertoImpresion")).trimmed().toInt(&ok);
    return ok && ms > 0 ? ms : 5000;
}

// ---- Ports opened as files ----

struct SalidaPuertoFichero::Fichero {
    QString ruta;
    int fd = -1;
    // Set once the port has failed: the cause, told again without waiting.
    QString fallo;

    ~Fichero() { cierra(); }

    bool cierra()
    {
        if (fd < 0)
            return true;
        const bool ok = ::close(fd) == 0;
        fd = -1;
        return ok;
    }

    [[noreturn]] void falla_apertura(const QString& causa)
    {
        fallo = causa;
        anota_fallo_impresora(causa);
        // The error box ends the description with its own full stop.
        throw VqError(err::FileIo, causa.endsWith(u'.') ? causa.chopped(1) : causa);
    }

    QString sin_respuesta() const
    {
        return kImpresoraTicketsNoConectada + QStringLiteral(" El puerto ") + ruta
            + QStringLiteral(" no ha respondido en %1 ms.").arg(espera_puerto_impresion());
    }

    void abre()
    {
        if (ruta.isEmpty())
            falla_apertura(QStringLiteral("No hay puerto para la impresora de tickets: escríbalo en la configuración "
                                          "de impresoras."));
        const QByteArray camino = QFile::encodeName(ruta);
        // A missing file is made, but never under /dev.
        int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        if (!ruta.startsWith(QStringLiteral("/dev/")))
            flags |= O_CREAT;
        const int limite = espera_puerto_impresion();
        QElapsedTimer reloj;
        reloj.start();
        for (;;) {
            fd = ::open(camino.constData(), flags, 0644);
            if (fd >= 0)
                return;
            const int e = errno;
            if (e == EINTR)
                continue;
            // No one at the other end yet (a FIFO without its reader, a
            // device that is not there or is busy): tried again until the
            // time limit.
            if (e != ENXIO && e != EAGAIN && e != EBUSY && e != ENODEV)
                falla_apertura(QStringLiteral("No se puede abrir el puerto ") + ruta + QStringLiteral(": ")
                    + QString::fromLocal8Bit(std::strerror(e)) + u'.');
            if (reloj.elapsed() >= limite)
                falla_apertura(sin_respuesta());
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(20, limite - reloj.elapsed() + 1)));
        }
    }

    // The whole piece, or false with the cause noted once the port stops
    // taking bytes for longer than the time limit.
    bool escribe(const QByteArray& datos)
    {
        if (!fallo.isEmpty() || fd < 0)
            return false;
        // A FIFO whose reader went away must not end the program.
        SinSenalTuberia sin_senal;
        const int limite = espera_puerto_impresion();
        QElapsedTimer reloj;
        reloj.start();
        qsizetype hecho = 0;
        while (hecho < datos.size()) {
            const ssize_t n = ::write(fd, datos.constData() + hecho, size_t(datos.size() - hecho));
            if (n > 0) {
                hecho += n;
                reloj.restart();
                continue;
            }
            const int e = n < 0 ? errno : EAGAIN;
            if (e == EINTR)
                continue;
            if (e != EAGAIN && e != EWOULDBLOCK) {
                falla(QStringLiteral("El puerto ") + ruta + QStringLiteral(" no ha recibido todo el impreso: ")
                    + QString::fromLocal8Bit(std::strerror(e)) + u'.');
                return false;
            }
            const qint64 falta = limite - reloj.elapsed();
            pollfd p { fd, POLLOUT, 0 };
            if (falta <= 0 || ::poll(&p, 1, int(falta)) == 0) {
                falla(sin_respuesta());
                return false;
            }
        }
        return true;
    }

    void falla(const QString& causa)
    {
        fallo = causa;
        anota_fallo_impresora(causa);
    }

    // Blocks SIGPIPE for the writes of one piece and drops one they raised.
    struct SinSenalTuberia {
        sigset_t anterior {};
        bool pendiente_antes = false;
        SinSenalTuberia()
        {
            sigset_t s;
            sigemptyset(&s);
            sigaddset(&s, SIGPIPE);
            sigset_t pendientes;
            sigpending(&pendientes);
            pendiente_antes = sigismember(&pendientes, SIGPIPE) == 1;
            pthread_sigmask(SIG_BLOCK, &s, &anterior);
        }
        ~SinSenalTuberia()
        {
            sigset_t pendientes;
            sigpending(&pendientes);
            if (!pendiente_antes && sigismember(&pendientes, SIGPIPE) == 1) {
                sigset_t s;
                sigemptyset(&s);
                sigaddset(&s, SIGPIPE);
                const timespec cero { 0, 0 };
                while (sigtimedwait(&s, nullptr, &cero) < 0 && errno == EINTR) { }
            }
            pthread_sigmask(SIG_SETMASK, &anterior, nullptr);
        }
    };
};

namespace {
    // The files of the print job under way, by path.
    struct FicherosTrabajoPuerto {
        int niveles = 0;
        std::map<QString, std::shared_ptr<SalidaPuertoFichero::Fichero>> abiertos;
        bool perdido = false;
    };
    FicherosTrabajoPuerto& ficheros_trabajo() { return context().part<FicherosTrabajoPuerto>(); }
} // namespace

SalidaPuertoFichero::SalidaPuertoFichero(const QString& ruta)
{
    auto& t = ficheros_trabajo();
    if (t.niveles > 0) {
        if (const auto it = t.abiertos.find(ruta); it != t.abiertos.end()) {
            m_fichero = it->second;
            // A port that already failed in this job fails again at once.
            if (m_fichero->fd < 0 && !m_fichero->fallo.isEmpty())
                m_fichero->falla_apertura(m_fichero->fallo);
            return;
        }
    }
    m_fichero = std::make_shared<Fichero>();
    m_fichero->ruta = ruta;
    if (t.niveles > 0)
        t.abiertos[ruta] = m_fichero;
    m_fichero->abre();
}

SalidaPuertoFichero::~SalidaPuertoFichero() { cierra(); }

bool SalidaPuertoFichero::escribe(const QByteArray& datos) { return escribe_seguido(datos + kFinLineaFichero); }

bool SalidaPuertoFichero::escribe_seguido(const QByteArray& piezas)
{
    const bool ok = m_fichero->escribe(piezas);
    m_completo = m_completo && ok;
    if (!ok && ficheros_trabajo().niveles > 0)
        ficheros_trabajo().perdido = true;
    return ok;
}

bool SalidaPuertoFichero::escribe(const QString& texto) { return escribe(toWindows1252(texto)); }

bool SalidaPuertoFichero::cierra()
{
    if (!m_fichero)
        return m_completo;
    // A file of the job stays open for the job's next pieces.
    if (m_fichero.use_count() == 1) {
        if (!m_fichero->cierra())
            m_completo = false;
    }
    m_fichero.reset();
    return m_completo;
}

TrabajoPuertoFichero::TrabajoPuertoFichero()
{
    auto& t = ficheros_trabajo();
    if (t.niveles++ == 0) {
        t.abiertos.clear();
        t.perdido = false;
    }
}

TrabajoPuertoFichero::~TrabajoPuertoFichero() { cierra(); }

bool TrabajoPuertoFichero::cierra()
{
    if (!m_abierto)
        return true;
    m_abierto = false;
    auto& t = ficheros_trabajo();
    if (--t.niveles > 0)
        return !t.perdido;
    bool ok = !t.perdido;
    for (auto& [ruta, f] : t.abiertos)
        ok = f->cierra() && ok;
    t.abiertos.clear();
    t.perdido = false;
    return ok;
}

} // namespace vq
