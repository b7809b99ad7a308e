/*
 * Talks to a CashDro cash machine through files in a shared folder. prepara_carpeta_cashdro must
 * run first, since it sets the folder that the other functions use. A request is written as a .TXT
 * file whose name identifies it, and EsperaRespuestaCashDro then polls for an .ok or .ko file of
 * the same name and emits terminada. After a correct reply the amount is read from its tags and
 * recorded as a drawer movement. The shared state keeps the latest request and the names of
 * abandoned requests whose reply may still arrive.
 */
#include "devices/cashdro.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "devices/movimientoscajon.h"
#include "platform/context.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace vq::dispositivos {

namespace {
    const QString kTxtCashDro = QStringLiteral(".TXT");

    // The state may carry its own clock, which then replaces the system time in request names.
    QDateTime ahora_cashdro()
    {
        const auto& reloj = cashdro().reloj;
        return reloj ? reloj() : QDateTime::currentDateTime();
    }

    // "DDMMYYY" with the day of the year after the two year digits.
    QString fecha_cashdro(const QDateTime& m)
    {
        // The day of the year is not padded, so the length varies: 5 February 2024 gives "050224"
        // followed by "36".
        const QDate d = m.date();
        return d.toString(QStringLiteral("ddMMyy")) + QString::number(d.dayOfYear());
    }
    QString hora_cashdro(const QDateTime& m) { return m.time().toString(QStringLiteral("hhmmss")); }

    // The file of the folder with that name, whatever the letter case of its
    // extension or of the whole name (the folder is shared with Windows).
    QString busca_sin_caso_cashdro(const QString& carpeta, const QString& base, const QString& extension)
    {
        const QString ext = extension.toLower();
        QStringList extensiones { ext, ext.toUpper() };
        // Two-letter extensions also get their mixed forms: "ok" is tried as ok, OK, Ok and oK,
        // but "txt" only as txt and TXT. The first path that exists wins, with the name as given
        // tried before its upper and lower case forms. The folder must end in a slash, because the
        // parts are simply joined.
        if (ext.size() == 2)
            extensiones << QString(ext[0].toUpper()) + ext[1] << QString(ext[0]) + ext[1].toUpper();
        for (const QString& b : { base, base.toUpper(), base.toLower() }) {
            for (const QString& e : extensiones) {
                const QString ruta = carpeta + b + u'.' + e;
                if (QFileInfo::exists(ruta))
                    return ruta;
            }
        }
        return {};
    }

    void borra_patron_cashdro(const QString& carpeta, const QString& patron)
    {
        QDir dir(carpeta);
        // QDir name filters ignore letter case by default, so "*.txt" also takes files ending in
        // ".TXT". A file that cannot be removed is passed over silently.
        for (const QString& f : dir.entryList({ patron }, QDir::Files | QDir::Hidden))
            dir.remove(f);
    }

    // Tells the user when no folder is set, so callers only have to give up on false.
    bool carpeta_lista()
    {
        if (!cashdro().CarpetaCashDro.isEmpty())
            return true;
        msgBox(QStringLiteral("No está configurada la carpeta de intercambio del CashDro (EnlaceCashDrop)."),
            MsgIcon::Exclamation);
        return false;
    }

    bool aviso_sin_importe(const QString& etiqueta)
    {
        msgBox(QStringLiteral("La respuesta del CashDro no trae un importe legible (%1).\r\n"
                              "Compruebe la operación en la máquina y anótela a mano.")
                   .arg(etiqueta),
            MsgIcon::Exclamation);
        return false;
    }

    // The amount of a movement's ".ok" reply; a missing one is told here,
    // a refused one by the reader.
    std::optional<Currency> importe_movimiento(const SolicitudCashDro& s, const QString& etiqueta)
    {
        // Looks up the reply by the name in s and not by the current request, which may have
        // changed since.
        const QString ok = respuesta_cashdro(s.nombre, QStringLiteral("ok"));
        if (ok.isEmpty() || lee_etiqueta_cashdro(ok, etiqueta).trimmed().isEmpty()) {
            aviso_sin_importe(etiqueta);
            return std::nullopt;
        }
        return importe_respuesta_cashdro(ok, etiqueta);
    }

    // Removes every reply file of that name; true when there was one.
    bool borra_respuestas_cashdro(const QString& carpeta, const QString& nombre, bool& fallo)
    {
        bool habia = false;
        fallo = false;
        for (const char* ext : { "cd", "ok", "ko" }) {
            // The search is repeated after each removal because variants in different letter case
            // can exist side by side. A failed removal has to end the loop, or the same file would
            // be found again forever; habia is already true by then.
            for (QString viejo; !(viejo = busca_sin_caso_cashdro(carpeta, nombre, QString::fromLatin1(ext))).isEmpty();) {
                habia = true;
                if (!QFile::remove(viejo)) {
                    fallo = true;
                    return habia;
                }
            }
        }
        return habia;
    }
} // namespace

EstadoCashDro& cashdro() { return context().part<EstadoCashDro>(); }

// Builds the base name that ties a request to its replies. Separators differ between types, so
// each pattern has to stay as it is. An unknown type gives an empty name.
QString nombre_peticion_cashdro(int32_t tipo, const QString& referencia, const QDateTime& m)
{
    const QString fecha = fecha_cashdro(m);
    const QString hora = hora_cashdro(m);
    switch (tipo) {
    case peticion_cashdro::Carga:
        return QStringLiteral("G_") + fecha + u'_' + hora;
    case peticion_cashdro::Cambio:
        return QStringLiteral("C_") + fecha + hora;
    case peticion_cashdro::Pago:
        return QStringLiteral("P") + fecha + u'_' + hora;
    case peticion_cashdro::Venta:
        // Without the time, a repeated sale of one reference reuses its name: reference "123"
        // gives "V123", against "V123_101530" at 10:15:30. Old replies under a reused name are
        // handled when the request is written and while it is awaited.
        if (settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("ChkCashDropEliminarLogs")) == u"1")
            return QStringLiteral("V") + referencia;
        return QStringLiteral("V") + referencia + u'_' + hora;
    case peticion_cashdro::Informe:
        return QStringLiteral("I_") + fecha + hora;
    case peticion_cashdro::TraspasoCasete:
        return QStringLiteral("N_") + fecha + hora;
    case peticion_cashdro::RetiradaCasete:
        return QStringLiteral("U_") + fecha + u'_' + hora;
    default:
        return {};
    }
}

bool prepara_carpeta_cashdro()
{
    EstadoCashDro& e = cashdro();
    QString carpeta
        = QDir::fromNativeSeparators(settings().get(QStringLiteral("Opciones"), QStringLiteral("EnlaceCashDrop")));
    if (carpeta.trimmed().isEmpty()) {
        // Clearing the stored folder makes carpeta_lista show its message and return false, and
        // later requests are refused too.
        e.CarpetaCashDro.clear();
        return carpeta_lista();
    }
    // Paths are built by appending file names directly, so the slash is required.
    if (!carpeta.endsWith(u'/'))
        carpeta += u'/';
    e.CarpetaCashDro = carpeta;
    if (settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("ChkCashDropEliminarLogs")) != u"1")
        return true;
    // Only replies and the staging file are cleared; pending .txt requests stay.
    for (const char* patron : { "*.cd", "*.ok", "*.ko", "tmp" })
        borra_patron_cashdro(carpeta, QString::fromLatin1(patron));
    return true;
}

// Puts one request file in the folder and returns true once it is in place under its final name.
// It returns false when the folder is not set, a .blc file is present, an old reply cannot be
// removed or the writing fails; only the missing folder is reported to the user here.
bool escribe_peticion_cashdro(int32_t tipo, const QString& linea1, const QString& texto)
{
    EstadoCashDro& e = cashdro();
    if (!carpeta_lista())
        return false;
    const QString carpeta = e.CarpetaCashDro;
    // Checked before the state is touched, so a refusal here leaves the previous request as the
    // current one.
    if (!QDir(carpeta).entryList({ QStringLiteral("*.blc") }, QDir::Files | QDir::Hidden).isEmpty())
        return false;

    // From here on the state describes the new request, even if a later step fails.
    e.TipoPeticionCashDro = QString::number(tipo);
    e.ConceptoPagoCashDro.clear();
    QString l1, l2;
    // For a payment, texto is the concept, kept in the state for the later drawer entry and
    // written neither in the name nor in the file. For a sale it is the reference that goes into
    // the name. Other types produce an empty file.
    if (tipo == peticion_cashdro::Pago) {
        l1 = linea1;
        e.ConceptoPagoCashDro = texto;
    } else if (tipo == peticion_cashdro::Venta) {
        l1 = linea1;
        l2 = QStringLiteral("1");
    }
    e.PeticionCashDro = nombre_peticion_cashdro(tipo, texto, ahora_cashdro());

    // An old reply of the same name goes first; when it was owed to a
    // given-up request, that reply has come and is dropped with it.
    bool fallo = false;
    if (borra_respuestas_cashdro(carpeta, e.PeticionCashDro, fallo))
        e.RespuestasDebidasCashDro.removeAll(e.PeticionCashDro);
    // A reply left behind would be taken for the answer to the new request.
    if (fallo)
        return false;

    // The request appears whole: written under the staging name, then
    // renamed in one step.
    const QString tmp = carpeta + QStringLiteral("tmp");
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray contenido;
    // A sale of 1250 cents becomes "1250\r\n1\r\n"; empty lines are left out.
    for (const QString& l : { l1, l2 })
        if (!l.isEmpty())
            contenido += l.toLatin1() + "\r\n";
    // Flushed and checked before the rename, so a partly written file never gets the final name.
    // It is closed first because Windows does not normally rename an open file.
    const bool escrito = f.write(contenido) == contenido.size() && f.flush();
    f.close();
    std::error_code error;
    // The overload with an error code reports failure without throwing, so the staging file can be
    // removed below.
    if (escrito)
        std::filesystem::rename(QFile::encodeName(tmp).toStdString(),
            QFile::encodeName(carpeta + e.PeticionCashDro + kTxtCashDro).toStdString(), error);
    if (!escrito || error) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

bool solicita_carga_cashdro() { return escribe_peticion_cashdro(peticion_cashdro::Carga, {}, {}); }
bool solicita_cambio_cashdro() { return escribe_peticion_cashdro(peticion_cashdro::Cambio, {}, {}); }
bool solicita_pago_cashdro(int32_t, const QString& concepto, int32_t centimos)
{
    return escribe_peticion_cashdro(peticion_cashdro::Pago, QString::number(centimos), concepto);
}
bool solicita_venta_cashdro(const QString& referencia, const QString&, const QString& centimos)
{
    return escribe_peticion_cashdro(peticion_cashdro::Venta, centimos, referencia);
}
bool solicita_traspaso_casete_cashdro() { return escribe_peticion_cashdro(peticion_cashdro::TraspasoCasete, {}, {}); }
bool solicita_retirada_casete_cashdro() { return escribe_peticion_cashdro(peticion_cashdro::RetiradaCasete, {}, {}); }

// Returns the text between the first opening tag and the next closing one:
// "<ImporteIngreso>500</ImporteIngreso>" gives "500". Tag names must match in letter case. An
// unreadable file, a missing tag and an unclosed tag all give an empty text, just as an empty tag
// does.
QString lee_etiqueta_cashdro(const QString& ruta, const QString& etiqueta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromLatin1(f.readAll());
    const QString abre = u'<' + etiqueta + u'>';
    const qsizetype inicio = texto.indexOf(abre);
    if (inicio < 0)
        return {};
    const qsizetype desde = inicio + abre.size();
    const qsizetype fin = texto.indexOf(QStringLiteral("</") + etiqueta + u'>', desde);
    return fin < 0 ? QString() : texto.mid(desde, fin - desde);
}

QString respuesta_cashdro(const QString& extension) { return respuesta_cashdro(cashdro().PeticionCashDro, extension); }

QString respuesta_cashdro(const QString& nombre, const QString& extension)
{
    // Without a name the search would look for a file called just ".ok" or ".ko".
    if (nombre.isEmpty())
        return {};
    return busca_sin_caso_cashdro(cashdro().CarpetaCashDro, nombre, extension);
}

// Returned by value, so a wait can hold on to its request while a later one replaces the shared
// fields.
SolicitudCashDro ultima_solicitud_cashdro()
{
    const EstadoCashDro& e = cashdro();
    return { e.PeticionCashDro, e.TipoPeticionCashDro, e.ConceptoPagoCashDro };
}

std::optional<Currency> importe_respuesta_cashdro(const QString& ruta, const QString& etiqueta, bool negativo_posible)
{
    const QString cifra = lee_etiqueta_cashdro(ruta, etiqueta);
    // An absent or blank amount gives no value and no message here; the caller decides what to
    // tell.
    if (cifra.trimmed().isEmpty())
        return std::nullopt;
    return cifra_de_maquina(
        cifra, QStringLiteral("el importe «%1» que ha enviado el CashDro").arg(etiqueta), negativo_posible);
}

bool registra_movimiento_cashdro() { return registra_movimiento_cashdro(ultima_solicitud_cashdro()); }

// Type "1" is recorded as income from ImporteIngreso, and type "3" as an expense from
// ImporteTransaccion under the request's concept. Any other type has nothing to record and counts
// as success. False means that the amount was missing or refused, or that the entry was not made.
bool registra_movimiento_cashdro(const SolicitudCashDro& s)
{
    if (s.tipo == u"1") {
        // When no income entry is wanted, the reply is not even read and the result is still
        // success.
        if (!crea_ingreso_cajon())
            return true;
        const std::optional<Currency> importe = importe_movimiento(s, QStringLiteral("ImporteIngreso"));
        return importe && anota_ingreso_cajon(*importe, caja_terminal(), QStringLiteral("ingreso en cashdro"));
    }
    if (s.tipo == u"3") {
        const std::optional<Currency> importe = importe_movimiento(s, QStringLiteral("ImporteTransaccion"));
        return importe && anota_gasto_cajon(*importe, caja_terminal(), s.concepto);
    }
    return true;
}

void cancela_peticiones_cashdro()
{
    const QString carpeta = cashdro().CarpetaCashDro;
    // Removes every request file still in the folder, not just the latest; replies and the list of
    // owed ones are untouched.
    if (!carpeta.isEmpty())
        borra_patron_cashdro(carpeta, QStringLiteral("*.txt"));
}

EsperaRespuestaCashDro::EsperaRespuestaCashDro(QObject* padre)
    : QObject(padre)
{
    m_timer.setInterval(kIntervaloMs);
    connect(&m_timer, &QTimer::timeout, this, &EsperaRespuestaCashDro::comprueba);
}

// Call it after the request has been written, since it copies the latest one and waits for that
// name alone. A limit of zero or less waits indefinitely. The elapsed time lives in the shared
// state and starts again from 0.
void EsperaRespuestaCashDro::empieza(double limite_ms)
{
    m_limite = limite_ms;
    m_solicitud = ultima_solicitud_cashdro();
    estado().EsperaCashDro = 0;
    m_timer.start();
}

void EsperaRespuestaCashDro::para() { m_timer.stop(); }

namespace {
    bool debe_respuesta_cashdro(const QString& nombre)
    {
        return !nombre.isEmpty() && cashdro().RespuestasDebidasCashDro.contains(nombre);
    }

    // Notes that a reply to this name may still come, so that it is not mistaken for the answer to
    // a later request of the same name. A name is kept once.
    void debe_respuesta(const QString& nombre)
    {
        QStringList& debidas = cashdro().RespuestasDebidasCashDro;
        if (!nombre.isEmpty() && !debidas.contains(nombre))
            debidas.append(nombre);
    }

    void escribe_log_cashdro(const QString& linea)
    {
        try {
            escribe_linea_log(QStringLiteral("CashDro: ") + linea);
        } catch (const std::exception&) {
            // No log: nothing else depends on it.
        }
    }
} // namespace

// Gives up the wait without a message or a terminada signal. A reply that is already there is left
// in place and is not noted as owed.
void EsperaRespuestaCashDro::abandona()
{
    if (!activa())
        return;
    para();
    const QString& nombre = m_solicitud.nombre;
    if (!respuesta_cashdro(nombre, QStringLiteral("ok")).isEmpty()
        || !respuesta_cashdro(nombre, QStringLiteral("ko")).isEmpty())
        return;
    const QString peticion = respuesta_cashdro(nombre, QStringLiteral("txt"));
    // If the request file can still be removed, it is withdrawn and no reply is expected. If it is
    // gone or cannot be removed, the machine may have taken it, so a reply is noted as owed.
    if (peticion.isEmpty() || !QFile::remove(peticion))
        debe_respuesta(nombre);
}

// Runs on each timer tick and ends in one of four ways: a late reply is dropped, an own reply is
// delivered, the wait goes on, or the limit is passed.
void EsperaRespuestaCashDro::comprueba()
{
    const QString& nombre = m_solicitud.nombre;
    const QString ko = respuesta_cashdro(nombre, QStringLiteral("ko"));
    // A .ko takes precedence: the .ok is not looked for when both exist.
    const QString ok = ko.isEmpty() ? respuesta_cashdro(nombre, QStringLiteral("ok")) : QString();
    if ((!ko.isEmpty() || !ok.isEmpty()) && debe_respuesta_cashdro(nombre)) {
        // The late reply of an earlier request of this name that was given
        // up: read and dropped; this request's own reply comes after it.
        escribe_log_cashdro(QStringLiteral("respuesta tardía de una petición abandonada, no se toma: ")
            + QFileInfo(ko.isEmpty() ? ok : ko).fileName());
        bool fallo = false;
        borra_respuestas_cashdro(cashdro().CarpetaCashDro, nombre, fallo);
        cashdro().RespuestasDebidasCashDro.removeAll(nombre);
        if (fallo) {
            // It cannot be told from this one's own reply any more.
            para();
            estado().EsperaCashDro = 0;
            msgBox(QStringLiteral("No se puede quitar del CashDro la respuesta tardía de una petición anterior.\r\n"
                                  "Compruebe la operación en la máquina."),
                MsgIcon::Exclamation);
            emit terminada(Resultado::Abandonado, {});
        }
        // The wait goes on after a dropped reply, and this tick does not count towards the limit.
        return;
    }
    if (!ko.isEmpty() || !ok.isEmpty()) {
        // Timer and counter are settled before the signal, so a slot can start a new wait from
        // inside it without having it stopped here.
        para();
        estado().EsperaCashDro = 0;
        emit terminada(ko.isEmpty() ? Resultado::Correcto : Resultado::Incidencia, ko.isEmpty() ? ok : ko);
        return;
    }
    // Time is counted in nominal intervals, not measured. Since reaching the limit exactly still
    // waits, a limit of ten intervals gives up on the eleventh counted tick.
    estado().EsperaCashDro += kIntervaloMs;
    if (m_limite <= 0 || estado().EsperaCashDro <= m_limite)
        return;
    para();
    estado().EsperaCashDro = 0;
    const QString peticion = respuesta_cashdro(nombre, QStringLiteral("txt"));
    // Removing the file shows that it was still waiting in the folder, so the request is
    // withdrawn. Otherwise its reply is noted as owed and the user is sent to check the machine.
    if (!peticion.isEmpty() && QFile::remove(peticion)) {
        msgBox(QStringLiteral("El CashDro no ha respondido: se ha retirado la petición."), MsgIcon::Exclamation);
    } else {
        debe_respuesta(nombre);
        msgBox(QStringLiteral("El CashDro ha recogido la petición pero no ha respondido.\r\n"
                              "Compruebe la operación en la máquina."),
            MsgIcon::Exclamation);
    }
    emit terminada(Resultado::Abandonado, {});
}

// Records the movement of the request this wait was started for, not of the latest one. An
// abandoned wait needs nothing here, because comprueba has already told the user.
void atiende_respuesta_tpv_cashdro(const EsperaRespuestaCashDro& espera, EsperaRespuestaCashDro::Resultado resultado)
{
    if (resultado == EsperaRespuestaCashDro::Resultado::Incidencia)
        msgBox(QStringLiteral("ha ocurrido alguna incidencia"));
    else if (resultado == EsperaRespuestaCashDro::Resultado::Correcto)
        registra_movimiento_cashdro(espera.solicitud());
}

} // namespace vq::dispositivos
