#pragma once
// Receipt formats are printed in lines: an item's Vertical is its line and its
// Horizontal its column. The header and the footer of a format are composed
// into a buffer of lines with their attributes and sent to the receipt
// printer in one of four ways (spooled job with control codes, the printer
// object, a serial port, a port file).

#include "devices/pintorbytes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace vq::impresion {

// The pause, the port delay, the printer keys, the receipt line and its
// sequences belong to the bytes painter of devices/.
using vq::ClavesImpresoraTicket;
using vq::envuelve_linea;
using vq::instala_pausa_impresion;
using vq::LineaTicket;
using vq::pausa_impresion;
using vq::retardo_puerto_impresion;
using vq::SecuenciasLinea;

// What the placement reads of a format item.
struct ElementoLinea {
    double vertical = 1;
    double horizontal = 1;
    QString alineacion;
    QString fuente = QStringLiteral("Courier New");
    double tamaño = 8;
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
    QString color = QStringLiteral("Negro");
};

// The number of lines of a section ("Cabecera", "Pie"...) of a format: the
// highest Vertical of its items, at least 1.
int dime_ultima_linea_formato(int32_t codigo, const QString& ubicacion);

// Where one item's text lies on a receipt line being composed: from
// character inicio (0-based), largo characters; derecha for a right-aligned
// item (a figure, never cut).
struct TramoLinea {
    int inicio = 0;
    int largo = 0;
    bool derecha = false;
};

class BufferLineasTicket {
public:
    // Lines 1 to n (at least one).
    explicit BufferLineasTicket(int n);
    // Places the item's text on its line: a left-aligned text starts in its
    // column, and one that does not fit after what the line already holds is
    // left out, never shifted or cut; a right-aligned one ends there, making
    // room as coloca_derecha_linea does. The item's font, size and flags
    // count for its line either way.
    void coloca(const ElementoLinea& e, const QString& texto);
    // Line i, 1-based.
    LineaTicket& linea(int i) { return m_lineas[i - 1]; }
    int lineas() const { return static_cast<int>(m_lineas.size()); }
    // The line of the last item placed: the lines after it are not sent.
    int ultima() const { return m_ultima; }

private:
    QList<LineaTicket> m_lineas;
    QList<QList<TramoLinea>> m_tramos; // the items placed on each line
    int m_ultima = 0;
};

enum class FormaEmision { ColaCodigos, Objeto, Serie, Fichero };
// The way printer n is driven with that connection text and control-code
// switch.
FormaEmision elige_forma_emision(int n, const QString& conexion, const QString& codigos_control);

// The bytes painter of printer n's port or raw job for a way out other than
// the printer object.
PintorBytes abre_pintor_bytes(FormaEmision forma, const ClavesImpresoraTicket& c);

// Sends lines 1 to ultima() of the buffer to printer n (the preamble before
// line 1, or with en_lugar the preamble alone in place of the lines) and
// empties each line sent. The spooled job and the printer object are left
// open for the caller to end; a port is closed on every way out. False when
// the printer did not take every byte; errors reach the caller.
bool emite_buffer(BufferLineasTicket& b, int n, const QString& conexion, const QString& codigos_control,
    const QStringList& preambulo = {}, bool en_lugar = false);

} // namespace vq::impresion
