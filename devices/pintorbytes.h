#pragma once
// The bytes painter of the receipt printers: the only place where bytes go to
// a receipt printer's serial port, its port file or the spooler's raw job.
// Two kinds of bytes reach it: the control sequences of the settings and the
// formats (start and end of data, big letters, underline, colour, paper cut),
// which go out as they are, and texts (a record's description, a customer's
// name, a caption), which go out in Windows-1252 with every control character
// (below 32, and DEL) turned into a blank, so that a text can never open the
// drawer, cut the paper or reset the printer.
//
// The pauses of a slow device's buffer are taken here too, and only where
// there is such a device: a serial port, or a port that is a character device
// (a printer device, a terminal line). A port that is a plain file, a FIFO and
// the spooler take none; while it waits the window keeps repainting.
//
// A serial port and a port file get the job in as few writes as it allows:
// the painter holds the bytes and sends them before each pause, at termina,
// and whenever a megabyte has gathered. The spooler's job already holds its
// bytes until it is submitted, so they go to it piece by piece as before.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace vq {

class PuertoSerie;

// The receipt line end of lines sent raw or to a serial port: LF then CR.
inline const QByteArray kFinLineaRecibo = QByteArray("\n\r", 2);

// The text with every control character (below 32, and DEL) a blank.
QString texto_sin_control(const QString& texto);
// The bytes of a text for a receipt printer: Windows-1252 (the code page the
// program writes; a character it lacks is "?"), control characters blanked.
QByteArray bytes_texto_recibo(const QString& texto);

// The setting keys of POS printer n (1 to 5), section "OpcionesTPV".
struct ClavesImpresoraTicket {
    QString conexion, codigos_control, modelo, puerto, inicio, fin, corte, activa_grande, quita_grande, activa_color,
        quita_color, activa_subrayado, quita_subrayado, prefijo;
    static ClavesImpresoraTicket de(int n);
};

// One receipt line with its attributes.
struct LineaTicket {
    QString texto;
    QString fuente = QStringLiteral("Courier New");
    int tamaño = 8;
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
    bool color = false;
};

// The control sequences of a printer that frame a line.
struct SecuenciasLinea {
    QByteArray activa_grande, quita_grande, activa_subrayado, quita_subrayado, activa_color, quita_color;
    static SecuenciasLinea de(const ClavesImpresoraTicket& c);
};
// The line's text (control characters blanked, Windows-1252) framed by its
// attributes: colour around underline around big text (sizes from 11 up).
QByteArray envuelve_linea(const LineaTicket& l, const SecuenciasLinea& s);

// The pause of the printouts. A test installs its own (empty puts the real
// one back), so a printout need not really wait.
void instala_pausa_impresion(std::function<void(int32_t)> pausa);
// Pauses the printout that long, the window repainting meanwhile; nothing
// for 0 or less.
void pausa_impresion(int32_t milisegundos);
// The delay after each line on a slow device ("RetardoPuertoImpresion",
// section "OpcionesTPV"): 100 when unset, 0 for a text that is no number.
int retardo_puerto_impresion();
// Whether the port text (as ruta_puerto reads it) is a device slow enough to
// need the pauses: a serial port, or a path that is a character device.
bool puerto_es_dispositivo(const QString& puerto);

// The sinks of the bytes painter.
enum class SumideroBytes {
    Cola, // the spooler's raw job, opened by the caller (abre_impresora_raw)
    Serie, // a serial port "COM 1" to "COM 8"
    Fichero, // a port opened as a file: each piece ends in CR LF
};

class PintorBytes {
public:
    // The spooler's raw job that is open now.
    static PintorBytes cola();
    // A serial port with the settings of that prefix ("Ticket", "Ticket2"…),
    // on the receipt printers' serial control, or on the one given (the
    // drawer's).
    static PintorBytes serie(int numero, const QString& prefijo);
    static PintorBytes serie(PuertoSerie& puerto, int numero, const QString& prefijo);
    // A port opened as a file; VqError when it cannot be opened.
    static PintorBytes fichero(const QString& puerto);

    PintorBytes(PintorBytes&&) noexcept;
    PintorBytes& operator=(PintorBytes&&) noexcept;
    ~PintorBytes();

    SumideroBytes sumidero() const;
    // A control sequence of the settings or the format, as it is (on a port
    // file a piece of its own). Nothing for an empty one, except on a file
    // when vacia_cuenta (a piece of its own all the same).
    void secuencia(const QByteArray& bytes, bool vacia_cuenta = false);
    // A line: its text blanked and framed by its sequences, then the sink's
    // line end.
    void linea(const LineaTicket& l, const SecuenciasLinea& s);
    // A line of plain text, blanked, then the sink's line end.
    void linea(const QString& texto);
    // A text blanked, with no line end (on a file a piece of its own).
    void texto(const QString& texto);
    // Bytes made of sequences and blanked texts by the caller (through
    // bytes_texto_recibo), followed by the sink's line end.
    void linea_compuesta(const QByteArray& bytes);
    // The pause of a slow device, once the bytes held have gone out;
    // nothing on the spooler or a plain file.
    void pausa(int32_t milisegundos);
    // Sends the bytes held so far (before a wait of the caller's own).
    void envia();
    // Whether the sink is a slow device (see puerto_es_dispositivo).
    bool lento() const;
    // Every byte sent so far went out whole (bytes still held are told by
    // envia and termina).
    bool completo() const;
    // Sends what is held and closes the port (the spooler's job stays for its
    // opener to end); true when every byte went out.
    bool termina();

private:
    struct Impl;
    explicit PintorBytes(std::unique_ptr<Impl> d);
    std::unique_ptr<Impl> d;
};

} // namespace vq
