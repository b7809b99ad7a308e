#pragma once
// The Cashlogy cash machine, reached through its connector program over one
// TCP connection: commands between "#" signs, one text reply each. The
// connection window fmCashLogy is never shown by the system: its fields (the
// address and port, the result of the last reply, the log and the console's
// send text) and its socket live in ConexionCashlogy; the window in
// devices/ui only shows them.
//
// The driver never waits: the callers read CashlogyActivo before an
// operation, send it, and learn the outcome by polling TxtRespuesta or by
// reading CashlogyActivo and AvisoDevolucionCashlogy later.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace vq::dispositivos {

// What TxtRespuesta holds when a charge got no answer it can read (the
// connection dropped, the reply never came, or it came unreadable): the
// payment window stops waiting without accepting, and the cashier has been
// told to check the machine. It stays there, whatever other replies come,
// until the cashier settles the charge or starts a new one.
inline const QString kRespuestaInciertaCashlogy = QStringLiteral("INCIERTO");
// What TxtRespuesta holds when a command is refused because another one
// still waits for its reply (the payment window then says the machine is
// busy).
inline const QString kRespuestaOcupadoCashlogy = QStringLiteral("ER:BUSY");

// The setting with the connector's path ("Opciones") and its default.
inline const QString kClaveConectorCashlogy = QStringLiteral("RutaConectorCashlogy");
inline const QString kConectorCashlogy = QStringLiteral("C:\\Cashlogy\\CashlogyConnector\\CashlogyConnector.exe");

class ConexionCashlogy : public QObject {
    Q_OBJECT
public:
    ConexionCashlogy();
    ~ConexionCashlogy() override;

    // The window's fields.
    QString txtIP;
    QString txtPort;
    QString TxtRespuesta;
    QString txtLog;
    QString txtSend;
    QTcpSocket Winsock1;

    bool socket_cerrado() const { return Winsock1.state() == QAbstractSocket::UnconnectedState; }

    // Public members the callers use.
    void bntConnect_Click();
    void CerrarCashlogy_Click();
    void ENVIAR(const QString& comando);
    // Console buttons.
    void bntSend_Click();
    void Command1_Click();
    void Command2_Click();
    void CmdAgregarCambio_Click();
    void cmdCobrar2_Click();
    void CmdBackOffice_Click();
    void cmdCerrarCaja_Click();
    void Command4_Click();

    // Form_Load: the address and port from the settings.
    void carga_ajustes();
    // Writes a command on the socket; false when it could not.
    bool escribe(const QString& texto);
    // Starts a new connection attempt after the pause, unless one is due.
    void programa_reconexion(int pausa_ms);
    // The reply of a command that waits for its result is due by then.
    void vigila_respuesta(int espera_ms);
    void deja_de_vigilar();
    // Drops the connection and makes a new one after the pause: what was
    // owed on the old one is never read.
    void renueva();

signals:
    // A field changed: the window shows it again.
    void cambiado();

private:
    void al_conectar();
    void al_llegar_datos();
    void al_cerrar();
    void al_error(QAbstractSocket::SocketError error);
    void procesa_recibido();
    void anota(const QString& linea);

    QString m_recibido;
    bool m_atendiendo = false;
    QTimer m_silencio;
    QTimer m_reconexion;
    QTimer m_espera;
};

// A command sent on the connection whose reply has not come yet. The
// connector answers in the order it was asked, and a reply carries nothing
// that names its command: each reply belongs to the oldest command still
// owed one.
struct OrdenCashlogy {
    QString letra; // empty for a console send
    // Given up: the reply, when it comes, is read and dropped.
    bool abandonada = false;
    // A reply was read for an earlier command after this one went out: it
    // may have been this one's.
    bool respuesta_ajena = false;
    uint64_t numero = 0;
};

struct EstadoCashlogy {
    bool CashlogyActivo = false;
    // The command the next reply is read for: the oldest one owed a reply;
    // empty when none is, or when that one was given up.
    QString ComandoPendienteCashlogy;
    // Every command still owed a reply on this connection, oldest first.
    std::deque<OrdenCashlogy> OrdenesEnCursoCashlogy;
    uint64_t UltimaOrdenCashlogy = 0;
    int32_t NumeroCajonCashlogy = 0;
    int32_t ImporteCobroCashlogy = 0;
    int32_t CamareroRetiradaCashlogy = 0;
    QString ConceptoRetiradaCashlogy;
    bool CierreSolicitadoCashlogy = false;
    QString AvisoDevolucionCashlogy;
    // A charge left without an answer it can read: the cashier must check
    // the machine before charging the ticket again. Cleared when the cashier
    // settles it (zanja_cobro_incierto_cashlogy) or starts the next charge.
    bool CobroInciertoCashlogy = false;

    // Timing: the quiet time after which a reply that does not end in "#"
    // counts as whole, the pause between connection attempts, and how long
    // a charge, pay-out or pay-in may wait for its reply.
    int silencio_ms = 300;
    int pausa_reconexion_ms = 5000;
    int espera_respuesta_ms = 300000;

    // Starts the connector program, detached; false when it could not. The
    // second tells whether the one started last still runs. Tests replace
    // both.
    std::function<bool(const QString& ruta)> lanza_conector;
    std::function<bool()> conector_en_marcha;

    std::unique_ptr<ConexionCashlogy> ventana;
};

// The state of the run; the connection window is loaded on first use.
EstadoCashlogy& cashlogy();
ConexionCashlogy& conexion_cashlogy();

void inicia_conector_cashlogy();
// Sends one command unchanged; false when it was dropped (no connection) or
// refused (another command still waits for its reply).
bool envia_comando_cashlogy(const QString& comando);

bool inicializa_cashlogy();
bool consulta_saldo_cashlogy();
bool cierra_caja_cashlogy();
bool solicita_cambio_cashlogy();
bool agrega_cambio_cashlogy();
bool abre_backoffice_cashlogy();
bool abre_backoffice_reducido_cashlogy();
bool cobra_cashlogy(const QString& referencia, const QString& usuario, int32_t centimos);
bool retira_efectivo_cashlogy(int32_t camarero, const QString& concepto);
void cierra_conexion_cashlogy();
bool reconecta_cashlogy();

// The command texts.
QString comando_cobro_cashlogy(const QString& referencia, const QString& usuario, int32_t centimos, int32_t cajon);

// A reply that cannot be read: it does not start with "#", or its result
// field is empty.
bool respuesta_ilegible_cashlogy(const QString& respuesta);
// Empties TxtRespuesta before a command, unless it marks an uncertain charge.
void vacia_respuesta_cashlogy();
// The cashier has said what became of the uncertain charge.
void zanja_cobro_incierto_cashlogy();

// One reply for ComandoPendienteCashlogy: the state, the messages and the
// rows it calls for. False when it is not the command's last (the machine
// is busy, or a pay-out or pay-in tells its amount later).
bool procesa_respuesta_cashlogy(const QString& respuesta);
// Whether the reply leaves its command waiting for another one.
bool respuesta_intermedia_cashlogy(const QString& letra, const QString& respuesta);
// What arrived, cut into replies: a reply ends in "#" and the next one starts
// with "#" and a result code.
QStringList separa_respuestas_cashlogy(const QString& recibido);

template <class T> bool es_objeto_vacio(const T* objeto) { return objeto == nullptr; }

} // namespace vq::dispositivos
