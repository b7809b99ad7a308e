#pragma once
// Byte output to receipt printers and the other devices at the counter:
// control sequences kept in the settings, the settings text of a serial port,
// connection and port texts, the raw job on the current printer, the receipt
// port check and the installed-printer check. Settings come from section
// "OpcionesTPV", read afresh on every call.
//
// Control sequences are bytes (0 to 255) and go out as they are; printed text
// goes out in Windows-1252.

#include "devices/puertoserie.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QFile;

namespace vq {

// The receipt line end of lines sent raw or to a serial port: LF then CR.
inline const QByteArray kFinLineaTicket = QByteArray("\n\r", 2);
// What the port file output adds after each piece: CR then LF.
inline const QByteArray kFinLineaFichero = QByteArray("\r\n", 2);

// "27,64" gives the bytes 27 and 64. Blanks around a number are allowed; an
// empty part, a part that is no number and one beyond the 16-bit range give
// a byte 0; a value from 256 up, or a negative one, is left out.
QByteArray convierte_codigos_control(const QString& secuencia);
// The sequence stored under that key, as bytes; an unset key gives none.
QByteArray dime_codigos_control(const QString& clave);
// "speed,parity,data bits,stop bits" from the four keys of that prefix
// (…VelocidadPuerto, …ParidadPuerto, …DatosPuerto, …ParadaPuerto), with the
// defaults 9600, N, 8, 1 for the empty ones.
QString dime_parametros_puerto(const QString& prefijo);
// True when the connection text begins with "[Windows]".
bool es_conexion_windows(const QString& conexion);

// Port texts, recognised without regard to case. The serial port number of
// "COM 1" to "COM <maximo>" (with the blank); nullopt for any other text.
std::optional<int> numero_puerto_serie(const QString& puerto, int maximo = 9);
// The device path of a port text that is opened as a file: "Impresora" and
// "LPT n" by the setting "Dispositivos"/"PuertoLPT<n>" (by default
// /dev/lp<n-1>), "COM n" as its serial device, any other text as the path it
// names.
QString ruta_puerto(const QString& puerto);

// True when the receipt printer's port stored under that key (printer 1's
// TicketPuerto unless another is named) may be used; one box, captioned
// "Impresora de tickets", for each fault found. Serial ports "COM 1" to
// "COM 8" pass untested; parallel and USB printer devices report their
// status lines.
bool comprueba_impresora_tickets(const QString& clave_puerto = QStringLiteral("TicketPuerto"));

// What the port check learns of a port opened as a device.
struct EstadoPuertoImpresora {
    bool abierto = false;
    int manejador = -1; // the failed handle value when it could not be opened
    bool estado_leido = false;
    uint32_t mascara = 0; // the classic error bits (0x0010, 0x0200, 0x0400, 0x0800, 0x1000)
};
// The error bits of a printer port's status byte (as LPGETSTATUS gives it).
uint32_t mascara_estado_lp(int estado);
// The check of a device path; the system's, unless a test puts another.
using LectorEstadoPuerto = std::function<EstadoPuertoImpresora(const QString& ruta)>;
void instala_lector_estado_puerto(LectorEstadoPuerto lector);

bool hay_impresoras_instaladas();
// "No existe ninguna impresora instalada en este equipo."
void avisa_sin_impresoras();

// The one raw job of the program, on the current printer. abre_impresora_raw
// opens it ("TEXT" data when modo_texto, else "RAW"); when the current
// printer cannot be opened another installed printer of the same base name
// (the name before " (") is tried, which then stays current. False, after
// the message "Controlador de Impresora no reconocido.", when none opens. A
// job still open is ended first.
bool abre_impresora_raw(bool modo_texto);
// Raw bytes into the job, or (por_windows) one line on the printer object;
// switches the job between the two kinds first when needed. False when the
// printer did not take every byte.
bool escribe_impresora_raw(const QByteArray& datos, bool por_windows = false);
bool escribe_impresora_raw(const QString& texto, bool por_windows = false);
// Ends the job. True when the job was submitted with every byte written to
// it since it was opened.
bool cierra_impresora_raw();
// Whether a raw job is open now, and whether the open one (or the last one)
// went to another printer of the same base name.
bool hay_trabajo_raw_abierto();
bool trabajo_raw_en_sustituta();
// The base name that the fallback looks for; "" when the name has no " (".
QString nombre_base_impresora(const QString& nombre);

// Ends the raw job on every way out of the scope that opened it.
class GuardaTrabajoRaw {
public:
    GuardaTrabajoRaw() = default;
    ~GuardaTrabajoRaw();
    GuardaTrabajoRaw(const GuardaTrabajoRaw&) = delete;
    GuardaTrabajoRaw& operator=(const GuardaTrabajoRaw&) = delete;
};

// A serial port prepared in the writers' order (input length 0, port number,
// settings of the prefix, open, input emptied) and closed on every way out.
class SalidaPuertoSerie {
public:
    SalidaPuertoSerie(PuertoSerie& puerto, int numero, const QString& prefijo);
    // The port as it was last set up (the customer display's lines).
    explicit SalidaPuertoSerie(PuertoSerie& puerto);
    ~SalidaPuertoSerie();
    SalidaPuertoSerie(const SalidaPuertoSerie&) = delete;
    SalidaPuertoSerie& operator=(const SalidaPuertoSerie&) = delete;
    // False when not every byte went out.
    bool escribe(const QByteArray& datos);
    bool completo() const { return m_completo; }
    void cierra();

private:
    PuertoSerie& m_puerto;
    bool m_completo = true;
};

// What the user reads when a receipt printer cannot be reached.
inline const QString kImpresoraTicketsNoConectada
    = QStringLiteral("Impresora de tickets no conectada o fuera de línea.");

// The cause of the last receipt-printer fault, in words for the user after
// the caller's own message (the port, the format, the printer and what went
// wrong). Each fault is written to LOG as it is noted. The print engine
// forgets the last one when a printout starts; a message that shows the
// cause takes it (tomado: "" when none was noted).
void anota_fallo_impresora(const QString& causa);
QString ultimo_fallo_impresora();
QString toma_fallo_impresora();
void olvida_fallo_impresora();
// "No se ha podido imprimir en la impresora n. ", the cause noted (taken),
// and what to do: the words of a printout that did not go out.
QString texto_no_impreso(int impresora);

// How long a port opened as a file may take to open and to take each piece
// before it counts as not connected: "Dispositivos"/"EsperaPuertoImpresion"
// in milliseconds, 5000 when unset or not a positive number.
int espera_puerto_impresion();

// A port opened as a file for sequential output: each piece is followed by
// CR LF, and the file is appended to. It is opened and written without
// blocking: a FIFO nobody reads, or a printer device that takes nothing,
// fails once the time limit passes, with the cause noted
// (anota_fallo_impresora). Inside a TrabajoPuertoFichero every output to the
// same path writes into the one file opened for the job, so the job's pieces
// (a receipt's header, lines and footer) all reach it. VqError, its
// description the cause, when the file cannot be opened.
class SalidaPuertoFichero {
public:
    explicit SalidaPuertoFichero(const QString& ruta);
    ~SalidaPuertoFichero();
    SalidaPuertoFichero(const SalidaPuertoFichero&) = delete;
    SalidaPuertoFichero& operator=(const SalidaPuertoFichero&) = delete;
    // False when the piece did not go out whole (nothing more is tried on a
    // port that ran out of time).
    bool escribe(const QByteArray& datos);
    bool escribe(const QString& texto);
    // Several pieces in one write, as they are: the caller has ended each
    // with CR LF. False as escribe.
    bool escribe_seguido(const QByteArray& piezas);
    // True when every piece was written whole. A file of the job stays open
    // for the job's next pieces.
    bool cierra();

    struct Fichero;

private:
    std::shared_ptr<Fichero> m_fichero;
    bool m_completo = true;
};

// One print job on ports opened as files: from its start to its end (or
// cierra) the outputs to one path share one open file. Jobs nest; the
// outermost one closes the files.
class TrabajoPuertoFichero {
public:
    TrabajoPuertoFichero();
    ~TrabajoPuertoFichero();
    TrabajoPuertoFichero(const TrabajoPuertoFichero&) = delete;
    TrabajoPuertoFichero& operator=(const TrabajoPuertoFichero&) = delete;
    // Closes the job's files; false when one of them lost a piece.
    bool cierra();

private:
    bool m_abierto = true;
};

} // namespace vq
