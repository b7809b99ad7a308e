#pragma once
// The frame every closing printout runs in, on receipt printer 1: it takes
// the printer's destination (elige_destino), opens the device, prints the
// company header, the title, the till and date lines, lets the printout write
// its body, feeds the paper and releases the device. The closing ticket, the
// summaries, the cash journal and the sales journals all print through it.
//
// The four routes:
// - printer: the printer object on the current printer, in the window's font,
//   bold;
// - spooler: every line raw in one job of the current printer, with the
//   "[Windows]" connection and control codes on;
// - file: the port (TicketPuerto, "Impresora" meaning LPT1) opened as a file,
//   every line ending in CR LF;
// - serial: "COM 1" to "COM 8", every line ending in LF CR, the start and end
//   sequences around the whole printout.
//
// The frame reads nothing of the closing itself: the printouts read a
// snapshot of the closing view (ImagenCierre) that the window hands over.
// What the device refuses, a failed read and any other fault end the
// printout with "Error de impresora. Por favor, revise la configuración de
// impresora."; whatever was opened is released on every way out. Only one
// printout runs at a time: a second one asked for meanwhile is refused.

#include "cashclosing/vistacierre.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vq::caja {

// What the closing window shows at the moment of printing.
struct ImagenCierre {
    std::vector<FilaCierre> filas; // the list's rows, in its current order
    std::map<int, QString> etiCampo; // captions as shown, by index
    std::map<int, QString> etiNombre;
    bool pendientes_visibles = true; // etiCampo(16) "Suma Pendientes:" shown
    QString fuente = QStringLiteral("Courier New"); // comFuente
    QString tamaño_fuente = QStringLiteral("8"); // bdCampo(1)

    QString campo(int i) const;
    QString nombre(int i) const;
};

// A snapshot built straight from a closing view (its rows in their own order,
// the design captions of the window where the view wrote none).
ImagenCierre imagen_de_vista(const VistaCierre& vista);

enum class RutaImpresionCierre { Impresora = 0, Spooler = 1, Fichero = 2, Serie = 3 };

// What a printout puts into the frame, by route where the routes differ.
struct PiezasImpresionCierre {
    // The title line of the printer and spooler routes, blanks included.
    QString titulo_impresora;
    QString titulo_spooler;
    // The file and serial routes: blancos_puerto blanks, underline on, this
    // text, underline off.
    QString titulo_puerto;
    int blancos_puerto = 13;
    // Width of the star rules of the header on the printer route (40 on the others).
    int estrellas_impresora = 40;
    // Lines between the date line and the line after it.
    QStringList extra;
    // The line after the date line, by route (the serial route adds its line end).
    std::array<QString, 4> tras_fecha { QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
        QStringLiteral(" ") };
    // Feed lines at the end, by route: " " each, empty on the serial route.
    std::array<int, 4> avance { 12, 12, 12, 12 };
};

class MarcoImpresionCierre {
public:
    // The snapshot is read, not copied: it outlives the frame.
    explicit MarcoImpresionCierre(const ImagenCierre& imagen);
    explicit MarcoImpresionCierre(ImagenCierre&&) = delete;
    ~MarcoImpresionCierre();
    MarcoImpresionCierre(const MarcoImpresionCierre&) = delete;
    MarcoImpresionCierre& operator=(const MarcoImpresionCierre&) = delete;

    // Runs one printout: true when the printer took all of it. A failed port
    // check, a busy frame or a device fault print nothing more and give false
    // (the user has been told, except for the busy frame).
    bool imprime(const PiezasImpresionCierre& piezas, const std::function<void(MarcoImpresionCierre&)>& cuerpo);

    // For the body: the route chosen, the snapshot, and the line writers.
    RutaImpresionCierre ruta() const { return m_ruta; }
    bool ruta_ancha() const { return m_ruta != RutaImpresionCierre::Impresora; }
    const ImagenCierre& imagen() const { return m_imagen; }
    // One line through the route's writer; VqError when the device refuses it.
    void linea(const QString& texto);
    // A line of the closing rules, which the old spooler route sent raw on
    // their own; now every route sends it as any other line.
    void linea_raw(const QString& texto);
    // A pause that keeps the window answering.
    void pausa(int milisegundos);

    // Whether a closing printout is running now.
    static bool en_curso();

private:
    struct Dispositivo;
    void abre(const PiezasImpresionCierre& piezas);
    void cabecera(const PiezasImpresionCierre& piezas);
    void cierra(const PiezasImpresionCierre& piezas);
    void libera();

    const ImagenCierre& m_imagen;
    RutaImpresionCierre m_ruta = RutaImpresionCierre::Impresora;
    std::unique_ptr<Dispositivo> m_dispositivo;
};

// Layout helpers of the printouts' fixed-width lines.
//
// The text right-aligned in a column; a text wider than the column comes
// whole, with no blank before it.
QString alinea_derecha(const QString& texto, int ancho);
// A label line of that width: the caption, blanks, the value ending in the
// last column; caption and value together wider than the line follow each
// other with no blank.
QString linea_etiqueta(const QString& rotulo, const QString& valor, int ancho);

// The installed printer that a "[Windows]" connection names, by the one
// match of the printing routes (devices/destino.h).
QString impresora_de_conexion(const QString& nombre);

inline const QString kErrorImpresoraCierre
    = QStringLiteral("Error de impresora. Por favor, revise la configuración de impresora.");
inline const QString kImpresoraNoConectada = QStringLiteral("Impresora de tickets no conectada o fuera de línea.");

} // namespace vq::caja
