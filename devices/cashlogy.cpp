#include "devices/cashlogy.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "devices/movimientoscajon.h"
#include "platform/context.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "platform/windowservices.h"

#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <optional>
#include <signal.h>

namespace vq::dispositivos {

namespace {
    const QString kOpcionesCashlogy = QStringLiteral("Opciones");
    const QString kFinLinea = QStringLiteral("\r\n");

    struct ConectorLanzado {
        qint64 pid = 0;
    };

    bool lanza_detached(const QString& ruta)
    {
        qint64 pid = 0;
        if (!QProcess::startDetached(ruta, {}, QString(), &pid))
            return false;
        context().part<ConectorLanzado>().pid = pid;
        return true;
    }

    bool sigue_en_marcha()
    {
        const qint64 pid = context().part<ConectorLanzado>().pid;
        return pid > 0 && ::kill(pid_t(pid), 0) == 0;
    }

    QString campo_respuesta_cashlogy(const QStringList& campos, int i)
    {
        return i < campos.size() ? campos[i] : QString();
    }

    bool es_entero_cashlogy(const QString& t, int64_t& valor)
    {
        bool ok = false;
        valor = t.trimmed().toLongLong(&ok);
        return ok;
    }

    bool espera_su_resultado(const QString& letra) { return letra == u"C" || letra == u"R" || letra == u"A"; }

    QString importe_texto_cashlogy(Currency importe)
    {
        return formatea_valor(QVariant::fromValue(importe), tipo_valor::Total);
    }
    QString importe_texto_cashlogy(int64_t centimos) { return importe_texto_cashlogy(centimos_a_moneda(centimos)); }

    // An amount field of a reply, refused with words when the ticket cannot
    // hold it (que: what it is, "el importe retirado").
    std::optional<Currency> cifra_cashlogy(const QString& campo, const QString& que)
    {
        return cifra_de_maquina(campo, que + QStringLiteral(" que ha enviado el Cashlogy"));
    }

    // What the cashier reads of a reply that cannot be read: its printable
    // characters, not too many of them.
    QString muestra_respuesta_cashlogy(const QString& respuesta)
    {
        QString t;
        for (const QChar c : respuesta.left(60))
            t += c.isPrint() ? c : QChar(u'?');
        return t;
    }

    // A command that waited for its result got none it can read: no reply
    // at all (respuesta null) or one that cannot be read. A charge becomes
    // uncertain; the cashier is told to check the machine.
    void avisa_sin_resultado(const QString& letra, const QString& respuesta = QString())
    {
        EstadoCashlogy& e = cashlogy();
        const bool ilegible = !respuesta.isNull();
        const QString que = ilegible ? QStringLiteral("El cajón ha dado una respuesta que no se puede leer (")
                + muestra_respuesta_cashlogy(respuesta) + QStringLiteral(") ")
                                     : QStringLiteral("El cajón no ha respondido ");
        if (ilegible) {
            try {
                escribe_linea_log(QStringLiteral("Cashlogy: respuesta ilegible a la orden ") + letra
                    + QStringLiteral(": ") + muestra_respuesta_cashlogy(respuesta));
            } catch (const std::exception&) {
                // No log: the cashier is told all the same.
            }
        }
        if (letra == u"C") {
            e.CobroInciertoCashlogy = true;
            if (e.ventana) {
                e.ventana->TxtRespuesta = kRespuestaInciertaCashlogy;
                emit e.ventana->cambiado();
            }
            msgBox(que
                    + QStringLiteral("al cobro de %1 €.\r\n"
                                     "Compruebe en la máquina si el cliente ha pagado antes de cobrar de nuevo.")
                          .arg(importe_texto_cashlogy(e.ImporteCobroCashlogy)),
                MsgIcon::Exclamation);
        } else if (letra == u"R") {
            msgBox(que
                    + QStringLiteral("a la retirada de efectivo.\r\n"
                                     "Compruebe en la máquina si se ha entregado el dinero y anótelo a mano."),
                MsgIcon::Exclamation);
        } else {
            msgBox(que
                    + QStringLiteral("al ingreso de cambio.\r\n"
                                     "Compruebe en la máquina lo ingresado y anótelo a mano."),
                MsgIcon::Exclamation);
        }
    }

    // A charge, pay-out or pay-in that still waits for its result on this
    // connection: the line is taken until it comes or is given up.
    OrdenCashlogy* orden_con_resultado_en_curso()
    {
        for (OrdenCashlogy& o : cashlogy().OrdenesEnCursoCashlogy)
            if (!o.abandonada && espera_su_resultado(o.letra))
                return &o;
        return nullptr;
    }

    void recalcula_pendiente()
    {
        EstadoCashlogy& e = cashlogy();
        const auto& ordenes = e.OrdenesEnCursoCashlogy;
        e.ComandoPendienteCashlogy
            = ordenes.empty() || ordenes.front().abandonada ? QString() : ordenes.front().letra;
    }

    void anota_orden(const QString& letra)
    {
        EstadoCashlogy& e = cashlogy();
        e.OrdenesEnCursoCashlogy.push_back({ letra, false, false, ++e.UltimaOrdenCashlogy });
        recalcula_pendiente();
    }

    // The connection is gone (or a new one starts): no reply owed on it will
    // come. A command that waited for its result is told as lost.
    void pierde_ordenes()
    {
        EstadoCashlogy& e = cashlogy();
        const OrdenCashlogy* en_curso = orden_con_resultado_en_curso();
        const QString letra = en_curso ? en_curso->letra : QString();
        e.OrdenesEnCursoCashlogy.clear();
        recalcula_pendiente();
        if (e.ventana)
            e.ventana->deja_de_vigilar();
        if (!letra.isEmpty())
            avisa_sin_resultado(letra);
    }

    // The command that waited for its result got no answer in time. Its
    // reply may still come: it stays owed, to be read and dropped. When a
    // reply was read for an earlier command after it went out, that reply
    // may have been its own, and the order of the line is no longer known:
    // the connection is made afresh.
    void abandona_pendiente()
    {
        EstadoCashlogy& e = cashlogy();
        OrdenCashlogy* o = orden_con_resultado_en_curso();
        if (!o)
            return;
        const QString letra = o->letra;
        o->abandonada = true;
        const bool renovar = o->respuesta_ajena;
        recalcula_pendiente();
        if (renovar && e.ventana)
            e.ventana->renueva();
        avisa_sin_resultado(letra);
    }

    void escribe_log_cashlogy(const QString& linea)
    {
        try {
            escribe_linea_log(QStringLiteral("Cashlogy: ") + linea);
        } catch (const std::exception&) {
            // No log: the connection's own log keeps it.
        }
    }
} // namespace

EstadoCashlogy& cashlogy() { return context().part<EstadoCashlogy>(); }

ConexionCashlogy& conexion_cashlogy()
{
    EstadoCashlogy& e = cashlogy();
    if (!e.ventana) {
        e.ventana = std::make_unique<ConexionCashlogy>();
        e.ventana->carga_ajustes();
    }
    return *e.ventana;
}

// ---- The connection window's logic ----

ConexionCashlogy::ConexionCashlogy()
{
    m_silencio.setSingleShot(true);
    m_reconexion.setSingleShot(true);
    m_espera.setSingleShot(true);
    connect(&Winsock1, &QTcpSocket::connected, this, &ConexionCashlogy::al_conectar);
    connect(&Winsock1, &QTcpSocket::readyRead, this, &ConexionCashlogy::al_llegar_datos);
    connect(&Winsock1, &QTcpSocket::disconnected, this, &ConexionCashlogy::al_cerrar);
    connect(&Winsock1, &QTcpSocket::errorOccurred, this, &ConexionCashlogy::al_error);
    connect(&m_silencio, &QTimer::timeout, this, &ConexionCashlogy::procesa_recibido);
    connect(&m_reconexion, &QTimer::timeout, this, [] { inicia_conector_cashlogy(); });
    connect(&m_espera, &QTimer::timeout, this, [] { abandona_pendiente(); });
}

ConexionCashlogy::~ConexionCashlogy()
{
    Winsock1.disconnect(this);
    Winsock1.abort();
}

void ConexionCashlogy::carga_ajustes()
{
    txtIP = settings().get(kOpcionesCashlogy, QStringLiteral("IpcashLogy"));
    txtPort = settings().get(kOpcionesCashlogy, QStringLiteral("PuertocashLogy"));
    emit cambiado();
}

void ConexionCashlogy::anota(const QString& linea)
{
    txtLog += linea + kFinLinea;
    emit cambiado();
}

bool ConexionCashlogy::escribe(const QString& texto)
{
    if (socket_cerrado())
        return false;
    const QByteArray bytes = texto.toLatin1();
    return Winsock1.write(bytes) == bytes.size();
}

void ConexionCashlogy::programa_reconexion(int pausa_ms)
{
    if (!m_reconexion.isActive())
        m_reconexion.start(pausa_ms);
}

void ConexionCashlogy::vigila_respuesta(int espera_ms) { m_espera.start(espera_ms); }
void ConexionCashlogy::deja_de_vigilar() { m_espera.stop(); }

void ConexionCashlogy::renueva()
{
    EstadoCashlogy& e = cashlogy();
    e.OrdenesEnCursoCashlogy.clear();
    recalcula_pendiente();
    e.CashlogyActivo = false;
    deja_de_vigilar();
    m_silencio.stop();
    m_recibido.clear();
    {
        // Dropped on purpose: not a loss to tell again.
        const QSignalBlocker bloqueo(&Winsock1);
        Winsock1.abort();
    }
    anota(QStringLiteral("*** Conexión renovada: no se sabe a qué orden corresponde cada respuesta"));
    escribe_log_cashlogy(QStringLiteral("conexión renovada tras un cobro sin respuesta detrás de otro"));
    if (!reconecta_cashlogy())
        anota(QStringLiteral("*** Desconectado"));
}

void ConexionCashlogy::al_conectar()
{
    m_recibido.clear();
    pierde_ordenes();
    txtLog = QStringLiteral("Conectado a ") + Winsock1.peerAddress().toString() + kFinLinea;
    emit cambiado();
    inicializa_cashlogy();
}

void ConexionCashlogy::al_llegar_datos()
{
    m_recibido += QString::fromLatin1(Winsock1.readAll());
    // A reply is whole when it ends in "#"; otherwise the rest may still be
    // on its way, and what came counts as whole after a quiet time.
    if (m_recibido.endsWith(u'#')) {
        m_silencio.stop();
        procesa_recibido();
    } else {
        m_silencio.start(cashlogy().silencio_ms);
    }
}

void ConexionCashlogy::procesa_recibido()
{
    // A reply's message box lets events run: what arrives meanwhile waits
    // until this reply is done, so replies are read one at a time, in order.
    if (m_atendiendo)
        return;
    m_atendiendo = true;
    EstadoCashlogy& e = cashlogy();
    const QString recibido = std::exchange(m_recibido, QString());
    for (const QString& respuesta : separa_respuestas_cashlogy(recibido)) {
        auto& ordenes = e.OrdenesEnCursoCashlogy;
        const OrdenCashlogy orden = ordenes.empty() ? OrdenCashlogy {} : ordenes.front();
        const bool ultima = !respuesta_intermedia_cashlogy(orden.letra, respuesta);
        // While a command waits for its result, the result field is its
        // own: the reply of an earlier command does not fill it.
        const OrdenCashlogy* en_curso = orden_con_resultado_en_curso();
        const bool suya = !en_curso || (!ordenes.empty() && en_curso->numero == orden.numero);
        if (ultima && !ordenes.empty()) {
            ordenes.pop_front();
            for (OrdenCashlogy& o : ordenes)
                o.respuesta_ajena = true;
        }
        if (orden.abandonada) {
            // The late reply of a command given up: it was told as uncertain
            // and stays so; nothing else takes it.
            anota(QStringLiteral("Servidor : ") + respuesta);
            anota(QStringLiteral("*** Respuesta tardía a la orden ") + orden.letra
                + QStringLiteral(" abandonada: no se toma"));
            escribe_log_cashlogy(QStringLiteral("respuesta tardía a la orden ") + orden.letra
                + QStringLiteral(" abandonada, no se toma: ") + respuesta.left(60));
            recalcula_pendiente();
            continue;
        }
        const QStringList campos = respuesta.split(u'#');
        // An uncertain charge keeps its mark whatever answers come after it
        // (the reconnection's start reply among them) until the cashier
        // settles it.
        if (!e.CobroInciertoCashlogy && suya)
            TxtRespuesta = campos.size() == 1 ? respuesta : campos[1];
        e.ComandoPendienteCashlogy = orden.letra;
        procesa_respuesta_cashlogy(respuesta);
        recalcula_pendiente();
        anota(QStringLiteral("Servidor : ") + respuesta);
    }
    m_atendiendo = false;
    if (m_recibido.endsWith(u'#'))
        procesa_recibido();
    else if (!m_recibido.isEmpty())
        m_silencio.start(e.silencio_ms);
}

void ConexionCashlogy::al_cerrar()
{
    EstadoCashlogy& e = cashlogy();
    e.CashlogyActivo = false;
    if (!m_recibido.isEmpty()) {
        m_silencio.stop();
        procesa_recibido();
    }
    pierde_ordenes();
    if (!reconecta_cashlogy()) {
        Winsock1.abort();
        anota(QStringLiteral("*** Desconectado"));
    }
}

void ConexionCashlogy::al_error(QAbstractSocket::SocketError error)
{
    // The connector closing its end also raises disconnected, handled there.
    if (error == QAbstractSocket::RemoteHostClosedError)
        return;
    anota(QStringLiteral("*** Error : ") + Winsock1.errorString());
    al_cerrar();
}

void ConexionCashlogy::bntConnect_Click()
{
    carga_ajustes();
    if (txtIP.isEmpty() || txtPort.isEmpty())
        msgBox(QStringLiteral(" No esta configurado el Cajón"));
    if (socket_cerrado())
        inicia_conector_cashlogy();
}

void ConexionCashlogy::CerrarCashlogy_Click() { cierra_conexion_cashlogy(); }

void ConexionCashlogy::ENVIAR(const QString& comando)
{
    txtSend = comando;
    bntSend_Click();
}

void ConexionCashlogy::bntSend_Click()
{
    const QString texto = txtSend;
    if (!escribe(texto)) {
        msgBox(QStringLiteral("Error : ")
            + (socket_cerrado() ? QStringLiteral("No hay conexión con el cajón") : Winsock1.errorString()));
        al_cerrar();
        return;
    }
    txtSend.clear();
    // Its reply is owed like any other, read for no command.
    anota_orden(QString());
    anota(QStringLiteral("Cliente : ") + texto);
}

void ConexionCashlogy::Command1_Click() { envia_comando_cashlogy(QStringLiteral("#I#")); }
void ConexionCashlogy::Command2_Click() { ENVIAR(QStringLiteral("#E#")); }
void ConexionCashlogy::CmdAgregarCambio_Click() { ENVIAR(QStringLiteral("#A#0#")); }
void ConexionCashlogy::cmdCobrar2_Click() { cobra_cashlogy(QStringLiteral("1700001"), QStringLiteral("1"), 220); }
void ConexionCashlogy::CmdBackOffice_Click() { abre_backoffice_cashlogy(); }
void ConexionCashlogy::cmdCerrarCaja_Click() { cierra_caja_cashlogy(); }
void ConexionCashlogy::Command4_Click() { msgBox(QString::number(int(Winsock1.state()))); }

// ---- The module ----

void inicia_conector_cashlogy()
{
    EstadoCashlogy& e = cashlogy();
    ConexionCashlogy& v = conexion_cashlogy();
    const QString direccion = v.txtIP;
    bool ok = false;
    const int puerto = v.txtPort.trimmed().toInt(&ok);
    e.NumeroCajonCashlogy = 1;
    if (!ok || puerto <= 0 || puerto > 65535) {
        msgBox(QStringLiteral("Error : El puerto del cajón no es válido: ") + v.txtPort, MsgIcon::Critical);
        return;
    }
    // The connector is started once: a reconnection finds it running.
    const bool en_marcha = e.conector_en_marcha ? e.conector_en_marcha() : sigue_en_marcha();
    if (!en_marcha) {
        const QString ruta = settings().get(kOpcionesCashlogy, kClaveConectorCashlogy, kConectorCashlogy);
        const bool lanzado = e.lanza_conector ? e.lanza_conector(ruta) : lanza_detached(ruta);
        if (!lanzado) {
            msgBox(QStringLiteral("Error : No se puede iniciar el programa ") + ruta, MsgIcon::Critical);
            return;
        }
    }
    {
        // Dropping a connection that is up is no loss of it to recover from.
        const QSignalBlocker bloqueo(&v.Winsock1);
        v.Winsock1.abort();
    }
    v.Winsock1.connectToHost(direccion, quint16(puerto));
}

bool envia_comando_cashlogy(const QString& comando)
{
    EstadoCashlogy& e = cashlogy();
    if (!e.ventana || e.ventana->socket_cerrado())
        return false;
    ConexionCashlogy& v = *e.ventana;
    QString letras = comando;
    letras.remove(u'#');
    const QString letra = letras.left(1);
    // A charge, pay-out or pay-in waiting for its result keeps the line: its
    // reply must not be read for another command. Only the closing goes out,
    // leaving the pending command as it is.
    if (orden_con_resultado_en_curso()) {
        if (letra != u"E") {
            if (!e.CobroInciertoCashlogy || letra == u"C") {
                v.TxtRespuesta = kRespuestaOcupadoCashlogy;
                emit v.cambiado();
            }
            return false;
        }
        if (!v.escribe(comando))
            return false;
        anota_orden(letra);
        return true;
    }
    if (!v.escribe(comando))
        return false;
    // A new charge is the cashier's own step after being told of the
    // uncertain one; any other command leaves that mark as it is.
    if (letra == u"C")
        e.CobroInciertoCashlogy = false;
    if (!e.CobroInciertoCashlogy)
        v.TxtRespuesta.clear();
    anota_orden(letra);
    if (espera_su_resultado(letra))
        v.vigila_respuesta(e.espera_respuesta_ms);
    emit v.cambiado();
    return true;
}

namespace {
    QString n_cajon_cashlogy() { return QString::number(cashlogy().NumeroCajonCashlogy); }
}

bool inicializa_cashlogy() { return envia_comando_cashlogy(QStringLiteral("#I#")); }
bool consulta_saldo_cashlogy() { return envia_comando_cashlogy(QStringLiteral("#T#")); }
bool cierra_caja_cashlogy() { return envia_comando_cashlogy(QStringLiteral("#F#") + n_cajon_cashlogy() + u'#'); }
bool solicita_cambio_cashlogy() { return envia_comando_cashlogy(QStringLiteral("#H#") + n_cajon_cashlogy() + u'#'); }
bool agrega_cambio_cashlogy() { return envia_comando_cashlogy(QStringLiteral("#A#") + n_cajon_cashlogy() + u'#'); }
bool abre_backoffice_cashlogy()
{
    return envia_comando_cashlogy(
        QStringLiteral("#G#1#1#1#1#1#1#1#1#1#1#1#") + n_cajon_cashlogy() + QStringLiteral("#1#"));
}
bool abre_backoffice_reducido_cashlogy()
{
    return envia_comando_cashlogy(
        QStringLiteral("#G#1#1#1#1#0#0#0#0#0#0#0#") + n_cajon_cashlogy() + QStringLiteral("#0#"));
}

QString comando_cobro_cashlogy(const QString& referencia, const QString& usuario, int32_t centimos, int32_t cajon)
{
    return QStringLiteral("#C#") + referencia + u'#' + usuario + u'#' + QString::number(centimos)
        + QStringLiteral("#0#0#0#0#0#") + QString::number(cajon) + QStringLiteral("#0#0#");
}

bool cobra_cashlogy(const QString& referencia, const QString& usuario, int32_t centimos)
{
    EstadoCashlogy& e = cashlogy();
    if (orden_con_resultado_en_curso())
        return envia_comando_cashlogy(QStringLiteral("#C#")); // refused as busy; the amount of the charge stays
    e.ImporteCobroCashlogy = centimos;
    return envia_comando_cashlogy(comando_cobro_cashlogy(referencia, usuario, centimos, e.NumeroCajonCashlogy));
}

bool retira_efectivo_cashlogy(int32_t camarero, const QString& concepto)
{
    EstadoCashlogy& e = cashlogy();
    if (orden_con_resultado_en_curso())
        return envia_comando_cashlogy(QStringLiteral("#R#"));
    e.CamareroRetiradaCashlogy = camarero;
    e.ConceptoRetiradaCashlogy = concepto;
    return envia_comando_cashlogy(QStringLiteral("#R#") + n_cajon_cashlogy() + u'#');
}

void cierra_conexion_cashlogy()
{
    EstadoCashlogy& e = cashlogy();
    if (!e.ventana || e.ventana->socket_cerrado())
        return;
    e.CierreSolicitadoCashlogy = true;
    envia_comando_cashlogy(QStringLiteral("#E#"));
}

bool reconecta_cashlogy()
{
    EstadoCashlogy& e = cashlogy();
    e.CashlogyActivo = false;
    if (e.CierreSolicitadoCashlogy)
        return false;
    conexion_cashlogy().programa_reconexion(e.pausa_reconexion_ms);
    return true;
}

bool respuesta_ilegible_cashlogy(const QString& respuesta)
{
    return !respuesta.startsWith(u'#') || respuesta.section(u'#', 1, 1).isEmpty();
}

void vacia_respuesta_cashlogy()
{
    if (cashlogy().CobroInciertoCashlogy)
        return;
    ConexionCashlogy& v = conexion_cashlogy();
    v.TxtRespuesta.clear();
    emit v.cambiado();
}

void zanja_cobro_incierto_cashlogy()
{
    EstadoCashlogy& e = cashlogy();
    e.CobroInciertoCashlogy = false;
    if (e.ventana && e.ventana->TxtRespuesta == kRespuestaInciertaCashlogy) {
        e.ventana->TxtRespuesta.clear();
        emit e.ventana->cambiado();
    }
}

QStringList separa_respuestas_cashlogy(const QString& recibido)
{
    static const QRegularExpression inicio(QStringLiteral("#(?=#(-?\\d+|[A-Z]{2}:[A-Z_]+)(#|$))"));
    QStringList respuestas;
    qsizetype desde = 0;
    auto it = inicio.globalMatch(recibido);
    while (it.hasNext()) {
        const auto m = it.next();
        const qsizetype fin = m.capturedEnd(0);
        respuestas << recibido.mid(desde, fin - desde);
        desde = fin;
    }
    if (desde < recibido.size() || respuestas.isEmpty())
        respuestas << recibido.mid(desde);
    return respuestas;
}

bool respuesta_intermedia_cashlogy(const QString& letra, const QString& respuesta)
{
    if (respuesta == u"#ER:BUSY#")
        return true;
    // A pay-out or pay-in tells its amount in a later reply.
    return (letra == u"R" || letra == u"A") && !respuesta_ilegible_cashlogy(respuesta)
        && respuesta.section(u'#', 2, 2) == u"0";
}

bool procesa_respuesta_cashlogy(const QString& respuesta)
{
    EstadoCashlogy& e = cashlogy();
    if (respuesta_intermedia_cashlogy(e.ComandoPendienteCashlogy, respuesta))
        return false;
    const QStringList campos = respuesta.split(u'#');
    const QString resultado = campo_respuesta_cashlogy(campos, 1);
    const QString letra = e.ComandoPendienteCashlogy;
    const bool exito = resultado == u"0" || resultado == u"WR:LEVEL";

    // A charge, pay-out or pay-in whose reply cannot be read has no known
    // result: never read as a success, never waited for for ever.
    if (espera_su_resultado(letra) && respuesta_ilegible_cashlogy(respuesta)) {
        if (e.ventana)
            e.ventana->deja_de_vigilar();
        e.ComandoPendienteCashlogy.clear();
        avisa_sin_resultado(letra, respuesta);
        return true;
    }
    // The result of the command that waited for it has come.
    if (espera_su_resultado(letra) && e.ventana)
        e.ventana->deja_de_vigilar();

    if (letra == u"I") {
        int64_t codigo = -1;
        if (es_entero_cashlogy(resultado, codigo) && codigo == 0) {
            e.CashlogyActivo = true;
            msgBox(QStringLiteral("Conectado con exito al cajon version: ") + campo_respuesta_cashlogy(campos, 2));
        }
    } else if (letra == u"R" || letra == u"A") {
        const QString campo = campo_respuesta_cashlogy(campos, 2);
        std::optional<Currency> dinero;
        if (campo.trimmed().isEmpty()) {
            msgBox(QStringLiteral("El cajón ha respondido sin importe: ") + respuesta
                    + QStringLiteral("\r\nCompruebe la operación en la máquina y anótela a mano."),
                MsgIcon::Exclamation);
        } else if (letra == u"R") {
            if ((dinero = cifra_cashlogy(campo, QStringLiteral("el importe retirado")))) {
                msgBox(QStringLiteral("Retirado: ") + importe_texto_cashlogy(*dinero) + QStringLiteral(" €"));
                anota_gasto_cajon(*dinero, caja_terminal(), e.ConceptoRetiradaCashlogy,
                    linea_retirada_cajon(e.CamareroRetiradaCashlogy, e.ConceptoRetiradaCashlogy, *dinero));
            }
        } else if ((dinero = cifra_cashlogy(campo, QStringLiteral("el importe ingresado")))) {
            msgBox(QStringLiteral("Ingresado: ") + importe_texto_cashlogy(*dinero) + QStringLiteral(" €"));
            if (crea_ingreso_cajon())
                anota_ingreso_cajon(*dinero, caja_terminal(), QStringLiteral("ingreso en cashlogy"));
        }
    } else if (letra == u"C") {
        e.CobroInciertoCashlogy = false;
        if (resultado == u"ER:GENERIC") {
            const QString campo_retenido = campo_respuesta_cashlogy(campos, 5);
            if (!campo_retenido.trimmed().isEmpty() && campo_retenido.trimmed() != u"0")
                if (const auto retenido = cifra_cashlogy(campo_retenido, QStringLiteral("el importe retenido")))
                    anota_ingreso_cajon(*retenido, caja_terminal(), QStringLiteral("ingreso en cashlogy cambio cobrar"));
            // A figure refused (told) leaves no notice: the excess is not known.
            const QString campo_entregado = campo_respuesta_cashlogy(campos, 2);
            const QString campo_devuelto = campo_respuesta_cashlogy(campos, 3);
            const std::optional<Currency> entregado = campo_entregado.trimmed().isEmpty()
                ? Currency()
                : cifra_cashlogy(campo_entregado, QStringLiteral("el importe entregado"));
            const std::optional<Currency> devuelto = !entregado || campo_devuelto.trimmed().isEmpty()
                ? std::optional<Currency>(Currency())
                : cifra_cashlogy(campo_devuelto, QStringLiteral("el importe devuelto"));
            if (entregado && devuelto) {
                const Currency exceso = *entregado - *devuelto - centimos_a_moneda(e.ImporteCobroCashlogy);
                if (exceso > Currency())
                    e.AvisoDevolucionCashlogy = QStringLiteral("Se tiene que devolver Manualmente ")
                        + formatea_valor(QVariant::fromValue(exceso), tipo_valor::Euros) + QStringLiteral(" €");
            }
        }
    } else if (letra == u"E" || letra == u"?") {
        // nothing
    } else if (letra == u"T") {
        const QString campo = campo_respuesta_cashlogy(campos, 2);
        if (!campo.trimmed().isEmpty()) {
            if (const auto total = cifra_cashlogy(campo, QStringLiteral("el saldo"))) {
                try {
                    base_empresa_abierta().execute(
                        QStringLiteral("UPDATE [Turnos] SET [Saldo inicial] = ? WHERE [Codigo] = ?"),
                        { QVariant::fromValue(*total),
                            texto_a_long(settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"))) });
                } catch (const std::exception& ex) {
                    msgBox(QStringLiteral("No se ha podido poner el saldo inicial del turno (")
                            + importe_texto_cashlogy(*total) + QStringLiteral(" €): ") + QString::fromUtf8(ex.what()),
                        MsgIcon::Critical);
                }
            }
        }
    } else if (exito) {
        msgBox(QStringLiteral("proceso correcto"));
    }
    e.ComandoPendienteCashlogy.clear();
    return true;
}

} // namespace vq::dispositivos
