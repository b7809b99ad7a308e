/*
 * Drives a serial port through QSerialPort, and offers a port in memory with the same rules about
 * being open. The caller sets CommPort or Ruta, and Settings, then calls abre, which checks them,
 * finds the device path and keeps the port only once it is fully set up. Reading, writing and
 * emptying the input raise VqError on a closed port, while cierra does nothing there. In the real
 * port, unsent bytes make escribe return false, but a lost device raises an error.
 */
#include "devices/puertoserie.h"

#include "platform/error.h"
#include "platform/settings.h"

#include <QSerialPort>

namespace vq {

namespace {
    [[noreturn]] void lanza_error_puerto(int numero, const QString& texto) { throw VqError(numero, texto); }
} // namespace

// Values are stored as they are read, so after false the struct may be partly changed and must not
// be used. Blanks and small letters are accepted: "19200, e, 7, 1.5" gives 19200, 'E', 7 and 15.
bool lee_ajustes_puerto(const QString& texto, AjustesPuertoSerie& a)
{
    const QStringList p = texto.split(u',');
    if (p.size() != 4)
        return false;
    bool ok = false;
    a.velocidad = p[0].trimmed().toInt(&ok);
    if (!ok || a.velocidad <= 0)
        return false;
    const QString par = p[1].trimmed().toUpper();
    // The length is tested because contains would also accept an empty text or a run such as "NE".
    if (par.size() != 1 || !QStringLiteral("NEOMS").contains(par))
        return false;
    a.paridad = par[0].toLatin1();
    a.datos = p[2].trimmed().toInt(&ok);
    if (!ok || a.datos < 5 || a.datos > 8)
        return false;
    const QString st = p[3].trimmed();
    if (st == u"1")
        a.parada = 1;
    else if (st == u"2")
        a.parada = 2;
    else if (st == u"1.5" || st == u"1,5")
        a.parada = 15;
    else
        return false;
    return true;
}

QString ruta_puerto_com(int numero)
{
    return settings().get(QStringLiteral("Dispositivos"), QStringLiteral("PuertoCOM%1").arg(numero));
}

QString texto_puerto_sin_dispositivo(int numero)
{
    return QStringLiteral("El puerto COM %1 no tiene ningún dispositivo asignado en este equipo (\"PuertoCOM%1\" de "
                          "la sección \"Dispositivos\").")
        .arg(numero);
}

PuertoSerie::~PuertoSerie() = default;

PuertoSerieQt::PuertoSerieQt() = default;
PuertoSerieQt::~PuertoSerieQt() = default;

void PuertoSerieQt::abre()
{
    if (abierto())
        lanza_error_puerto(err_puerto::PuertoYaAbierto, QStringLiteral("El puerto ya está abierto"));
    // A typed Ruta wins over CommPort, whose range is then not looked at.
    if (Ruta.isEmpty() && (CommPort < 1 || CommPort > 99))
        lanza_error_puerto(err_puerto::PuertoNoValido, QStringLiteral("Número de puerto no válido"));
    const QString ruta = Ruta.isEmpty() ? ruta_puerto_com(CommPort) : Ruta;
    if (ruta.isEmpty())
        lanza_error_puerto(err_puerto::SinDispositivo, texto_puerto_sin_dispositivo(CommPort));
    AjustesPuertoSerie a;
    if (!lee_ajustes_puerto(Settings, a))
        lanza_error_puerto(err_puerto::AjustesNoValidos, QStringLiteral("Valor de propiedad no válido"));
    // The port stays a local until every setting has been taken, so a failure below leaves the
    // object closed and ready for another abre.
    auto p = std::make_unique<QSerialPort>();
    p->setPortName(ruta);
    if (!p->open(QIODevice::ReadWrite))
        lanza_error_puerto(err_puerto::PuertoNoValido,
            QStringLiteral("Número de puerto no válido (%1: %2)").arg(p->portName(), p->errorString()));
    const auto paridad = a.paridad == 'E' ? QSerialPort::EvenParity
        : a.paridad == 'O'                ? QSerialPort::OddParity
        : a.paridad == 'M'                ? QSerialPort::MarkParity
        : a.paridad == 'S'                ? QSerialPort::SpaceParity
                                          : QSerialPort::NoParity;
    // Set after open, so each value is applied to the device at once and a refusal is seen here.
    const bool ok = p->setBaudRate(a.velocidad) && p->setParity(paridad)
        && p->setDataBits(static_cast<QSerialPort::DataBits>(a.datos))
        && p->setStopBits(a.parada == 2 ? QSerialPort::TwoStop
                : a.parada == 15        ? QSerialPort::OneAndHalfStop
                                        : QSerialPort::OneStop)
        && p->setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        p->close();
        lanza_error_puerto(err_puerto::AjustesNoValidos, QStringLiteral("Valor de propiedad no válido"));
    }
    m_puerto = std::move(p);
}

void PuertoSerieQt::cierra()
{
    if (m_puerto) {
        m_puerto->close();
        m_puerto.reset();
    }
}

bool PuertoSerieQt::abierto() const { return m_puerto && m_puerto->isOpen(); }

void PuertoSerieQt::comprueba_abierto() const
{
    if (!abierto())
        lanza_error_puerto(err_puerto::PuertoNoAbierto, QStringLiteral("El dispositivo no está abierto"));
    // A port can still count as open after its device was unplugged; QSerialPort reports that as
    // ResourceError.
    if (m_puerto->error() == QSerialPort::ResourceError)
        lanza_error_puerto(err_puerto::FalloLectura, QStringLiteral("Se ha perdido la conexión con el dispositivo"));
}

void PuertoSerieQt::vacia_entrada()
{
    comprueba_abierto();
    m_puerto->clear(QSerialPort::Input);
    m_puerto->readAll();
}

bool PuertoSerieQt::escribe(const QByteArray& datos)
{
    comprueba_abierto();
    if (datos.isEmpty())
        return true;
    if (m_puerto->write(datos) != datos.size())
        return false;
    // Out before the next step: the classic control wrote synchronously.
    while (m_puerto->bytesToWrite() > 0) {
        // The 3 seconds bound each wait, not the whole write: a long job goes on while bytes keep
        // leaving.
        if (!m_puerto->waitForBytesWritten(3000))
            break;
    }
    // A lost device raises here; a port that is merely stuck, with bytes still queued, gives
    // false.
    comprueba_abierto();
    return m_puerto->bytesToWrite() == 0;
}

// Waits of 0 ms take in only what has already arrived, and the cap of 64 rounds keeps a device
// that sends without pause from holding the program here. Nothing waiting gives an empty array.
QByteArray PuertoSerieQt::lee()
{
    comprueba_abierto();
    // What the system holds for the port, without waiting for more.
    for (int i = 0; i < 64 && m_puerto->waitForReadyRead(0); ++i) { }
    comprueba_abierto();
    return m_puerto->readAll();
}

void PuertoSerieFalso::abre()
{
    if (m_abierto)
        lanza_error_puerto(err_puerto::PuertoYaAbierto, QStringLiteral("El puerto ya está abierto"));
    // A refused opening leaves no step in pasos.
    if (falla_al_abrir)
        lanza_error_puerto(err_puerto::PuertoNoValido, QStringLiteral("Número de puerto no válido"));
    pasos << (Ruta.isEmpty() ? QStringLiteral("abre COM%1 %2").arg(CommPort).arg(Settings)
                             : QStringLiteral("abre %1 %2").arg(Ruta, Settings));
    m_abierto = true;
}

void PuertoSerieFalso::cierra()
{
    if (m_abierto)
        pasos << QStringLiteral("cierra");
    m_abierto = false;
}

void PuertoSerieFalso::vacia_entrada()
{
    if (!m_abierto)
        lanza_error_puerto(err_puerto::PuertoNoAbierto, QStringLiteral("El dispositivo no está abierto"));
    pasos << QStringLiteral("vacia");
}

bool PuertoSerieFalso::escribe(const QByteArray& datos)
{
    if (!m_abierto)
        lanza_error_puerto(err_puerto::PuertoNoAbierto, QStringLiteral("El dispositivo no está abierto"));
    // Noted before acceptance is decided: a refused write shows in pasos but adds nothing to
    // escrito or escrituras.
    pasos << QStringLiteral("escribe");
    if (!acepta_escrituras)
        return false;
    escrito += datos;
    escrituras << datos;
    return true;
}

QByteArray PuertoSerieFalso::lee()
{
    if (!m_abierto)
        lanza_error_puerto(err_puerto::PuertoNoAbierto, QStringLiteral("El dispositivo no está abierto"));
    if (falla_al_leer)
        lanza_error_puerto(err_puerto::FalloLectura, QStringLiteral("Se ha perdido la conexión con el dispositivo"));
    // With no answers left it reads like a silent device. Reads add no step to pasos.
    if (respuestas.empty())
        return {};
    QByteArray r = respuestas.front();
    respuestas.pop_front();
    return r;
}

} // namespace vq
