/*
 * Reads wristband codes from a serial port and looks up which waiter a code belongs to. After
 * abre(), each port event goes to MSComm1_OnComm(), which passes the bytes to recibe(); that
 * gathers them in m_buffer and returns a code once a carriage return arrives. existePulsera()
 * stands apart, with a database connection of its own.
 */
#include "masterfiles/lectorpulseras.h"

#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "devices/puertoserie.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/settings.h"

#include <QDir>

namespace vq::maestros {

ResultadoPulsera existePulsera(const QString& codigo)
{
    ResultadoPulsera r;
    try {
        const auto base = abrir_base_datos(QDir(ruta_aplicacion()).filePath(estado().FicheroEmpresa));
        {
            // The inner block destroys the cursor before the connection under it is closed.
            auto c = base->openCursor(QStringLiteral("SELECT [Nombre] FROM [Camareros] WHERE [rediff] = ?"), { codigo });
            if (!c->eof()) {
                r.tipo = ResultadoPulsera::Asignada;
                r.nombre = db::toText(c->value(0));
            }
        }
        base->close();
    } catch (const std::exception&) {
        // A failed query is reported as its own kind of result, so callers can tell it from a code
        // nobody has.
        r = { ResultadoPulsera::Fallo, {} };
    }
    return r;
}

LectorPulseras::LectorPulseras(std::unique_ptr<PuertoSerie> puerto)
    : m_puerto(puerto ? std::move(puerto) : std::make_unique<PuertoSerieQt>())
{
}

LectorPulseras::~LectorPulseras()
{
    // Closes the port whatever the setting now says, and swallows errors because an exception
    // leaving a destructor would end the program.
    try {
        m_puerto->cierra();
    } catch (...) {
    }
}

bool LectorPulseras::en_uso()
{
    return settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("Tarjeta")) == u"1";
}

void LectorPulseras::abre()
{
    if (!en_uso())
        return;
    try {
        m_puerto->Settings = QStringLiteral("9600,n,8,1");
        QString puerto = settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("rediff"));
        // The setting may be "COM3" or plain "3"; both give port 3.
        puerto.remove(QStringLiteral("COM"));
        m_puerto->CommPort = texto_a_entero(puerto);
        m_puerto->InputLen = 0;
        m_puerto->RThreshold = 2;
        m_puerto->abre();
    } catch (const std::exception&) {
        if (!estado().CapturaErrores)
            throw;
    }
}

void LectorPulseras::cierra()
{
    if (en_uso() && m_puerto->abierto())
        m_puerto->cierra();
}

bool LectorPulseras::abierto() const { return m_puerto->abierto(); }

std::optional<QString> LectorPulseras::MSComm1_OnComm()
{
    try {
        if (!m_puerto->abierto())
            return std::nullopt;
        const QByteArray trozo = m_puerto->lee();
        if (trozo.isEmpty())
            return std::nullopt;
        return recibe(trozo);
    } catch (const std::exception&) {
        if (!estado().CapturaErrores)
            throw;
        return std::nullopt;
    }
}

std::optional<QString> LectorPulseras::recibe(const QByteArray& trozo)
{
    m_buffer += QString::fromLatin1(trozo);
    // Codes can arrive in pieces: "12" returns nothing, then "34\r" returns "1234".
    if (!trozo.contains('\r'))
        return std::nullopt;
    QString codigo = m_buffer;
    codigo.remove(QChar(13));
    // A line feed arriving after its carriage return waits in the buffer and is removed from the
    // next code here.
    codigo.remove(QChar(10));
    m_buffer.clear();
    return codigo;
}

} // namespace vq::maestros
