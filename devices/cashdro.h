#pragma once
// The CashDro cash machine, reached through an exchange folder that its own
// software watches: one request file per operation, reply files beside it
// named like the request (".ok", ".ko", ".cd"; letter case does not matter).
// The driver never waits; EsperaRespuestaCashDro polls for the reply.

#include "platform/currency.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

namespace vq::dispositivos {

// One request written: what its reply is read for.
struct SolicitudCashDro {
    QString nombre; // base name
    QString tipo; // "1" to "7"
    QString concepto; // the cause of a pay-out
};

struct EstadoCashDro {
    QString CarpetaCashDro; // the exchange folder, ending in "/"
    QString PeticionCashDro; // base name of the last request
    QString TipoPeticionCashDro; // "1" to "7"
    QString ConceptoPagoCashDro;
    // Requests the machine took and that were given up before their reply
    // came. A reply names only its request, and a sale's name may be used
    // again (the same ticket, with no time in the name): the first reply
    // under such a name is the given-up one's, read and dropped.
    QStringList RespuestasDebidasCashDro;
    // The clock the request names are made from; tests set it.
    std::function<QDateTime()> reloj;
};
EstadoCashDro& cashdro();

// Request kinds.
namespace peticion_cashdro {
    constexpr int32_t Carga = 1;
    constexpr int32_t Cambio = 2;
    constexpr int32_t Pago = 3;
    constexpr int32_t Venta = 4;
    constexpr int32_t Informe = 5;
    constexpr int32_t TraspasoCasete = 6;
    constexpr int32_t RetiradaCasete = 7;
}

// The base name of a request made at that moment ("G_161226350_053007").
QString nombre_peticion_cashdro(int32_t tipo, const QString& referencia, const QDateTime& momento);

// Sets the folder from "Opciones"/"EnlaceCashDrop" and, with
// "ChkCashDropEliminarLogs" "1", deletes its old reply files. An empty
// setting is refused with a message (false).
bool prepara_carpeta_cashdro();
// Writes one request; false when the machine is busy (a ".blc" file), no
// folder is set, or the request could not be written whole.
bool escribe_peticion_cashdro(int32_t tipo, const QString& linea1, const QString& texto);

bool solicita_carga_cashdro();
bool solicita_cambio_cashdro();
bool solicita_pago_cashdro(int32_t camarero, const QString& concepto, int32_t centimos);
bool solicita_venta_cashdro(const QString& referencia, const QString& no_usado, const QString& centimos);
bool solicita_traspaso_casete_cashdro();
bool solicita_retirada_casete_cashdro();

// The last request written.
SolicitudCashDro ultima_solicitud_cashdro();

// After an ".ok" reply: the movement row of that request (of the last one
// when none is named). False when the reply lacks an amount the ticket can
// hold (told; no row) or the row could not be written (told).
bool registra_movimiento_cashdro();
bool registra_movimiento_cashdro(const SolicitudCashDro& solicitud);
// The amount of a tag of a reply file as money: none when the tag is
// missing or empty (nothing told), or when its figure is refused (told:
// not a number, beyond what the ticket holds, negative unless it may be).
std::optional<Currency> importe_respuesta_cashdro(
    const QString& ruta, const QString& etiqueta, bool negativo_posible = false);
// The text between <tag> and </tag> in the file; empty when either is
// missing or the file cannot be read.
QString lee_etiqueta_cashdro(const QString& ruta, const QString& etiqueta);
// Deletes every request (".txt") of the folder.
void cancela_peticiones_cashdro();

// The reply file of the last request (or of the one named) with that
// extension ("ok", "ko", "cd", "txt" for the request itself), whatever its
// letter case; empty when there is none.
QString respuesta_cashdro(const QString& extension);
QString respuesta_cashdro(const QString& nombre, const QString& extension);

// Polls every 600 ms for the reply of the request that was the last one
// when it started, whatever is written after it. With a limit, it gives up
// once the waiting time (kept in EsperaCashDro) passes it: the user is
// told, and the request is withdrawn when the machine has not taken it yet.
// A request given up after the machine took it has its reply owed.
class EsperaRespuestaCashDro : public QObject {
    Q_OBJECT
public:
    enum class Resultado { Correcto, Incidencia, Abandonado };
    Q_ENUM(Resultado)
    static constexpr int kIntervaloMs = 600;
    static constexpr double kLimiteTpvMs = 300000;

    explicit EsperaRespuestaCashDro(QObject* padre = nullptr);
    // limite_ms 0: no limit.
    void empieza(double limite_ms);
    void para();
    // Stops waiting before the reply came: the request is withdrawn when
    // the machine has not taken it, or else its reply is owed.
    void abandona();
    const SolicitudCashDro& solicitud() const { return m_solicitud; }
    bool activa() const { return m_timer.isActive(); }
    // One poll (the timer's tick).
    void comprueba();
    QTimer& temporizador() { return m_timer; }

signals:
    // The ".ok" or ".ko" file found (its path), or the wait abandoned.
    void terminada(EsperaRespuestaCashDro::Resultado resultado, const QString& fichero);

private:
    QTimer m_timer;
    double m_limite = 0;
    SolicitudCashDro m_solicitud;
};

// What the ticket screen does with the reply its wait found: ".ko" tells
// "ha ocurrido alguna incidencia", ".ok" writes the movement row of the
// request waited for.
void atiende_respuesta_tpv_cashdro(
    const EsperaRespuestaCashDro& espera, EsperaRespuestaCashDro::Resultado resultado);

} // namespace vq::dispositivos
