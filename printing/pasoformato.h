#pragma once
// The one layout pass of the print formats, internal to printing/: a stored
// document through a page format (rows, page breaks, delivery-note groups,
// footer band) or a receipt format (detail lines, footer lines, control
// codes), for the point-of-sale receipt engine and the document engine
// alike. One printout at a time for both.

#include "printing/camposformato.h"
#include "printing/lineasticket.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

namespace vq::db {
class Recordset;
}

namespace vq::impresion {

// Which engine asks: they share the pass and differ where their rules do
// (printer keys, receipt placement, receipt values, kitchen filter and
// marks, the header block, an unknown document or receipt printer).
enum class MotorImpresion { Ticket, Documento };

// The pass under the shared guard, printer n (1 to 5), with the receipt
// engine's arguments (see imprime_ticket_formato); the document engine
// passes its second-printer flag as ImpresoraPropia and n 1 or 2.
bool imprime_paso_formato(int32_t CodigoFormato, int32_t NumeroDocumento, bool SoloPie, bool ImpresoraPropia,
    bool SinCorte, bool OpcionCabecera, bool ComandaBarra, int NumeroImpresora, bool MarcarImpreso, bool ImprimirTodo,
    MotorImpresion motor);

// The lines the document engine sends to the receipt printer for document
// `numero` through receipt format `codigo` (the header's, one per line of
// the document or of a delivery note it includes, the footer's), laid out
// without a device call and without control sequences: what the PDF and the
// HTML page of a receipt format show. None for a format that is not stored.
// lineas_cabecera, when given, takes how many of them are the header's.
QList<LineaTicket> lineas_recibo_documento(int32_t codigo, int32_t numero, int* lineas_cabecera = nullptr);

// What the placement reads of a format item's row.
ElementoLinea elemento_de(const db::Recordset& item);

// The one rule of a right-aligned text (a figure) on a receipt line, for
// the header and footer, the till's detail lines and the document engine's
// alike: it ends on its column c (1-based) with at least one blank before
// it, and none of its characters is ever cut. Where what the line holds
// reaches that far, the items before it give way, from the nearest back:
// a right-aligned one moves left whole, a left-aligned text loses its last
// characters (all of them if need be). Only when even that leaves no room
// (figures from the line's start on) does the text follow the line past its
// column, after one blank. tramos: the items already on the line, kept up
// to date with the new one.
void coloca_derecha_linea(QString& linea, QList<TramoLinea>& tramos, const QString& texto, int c);
// Notes the text just added at the end of the line as the line's last item.
void anota_tramo_linea(QList<TramoLinea>& tramos, const QString& linea, const QString& texto, bool derecha);

// The document engine's placement of a text on a receipt line: C the
// item's column, L the line's length. A right-aligned text ends on C by
// coloca_derecha_linea; a column the line already reached leaves a left
// one out; the first text of a line ends on C; a later left text starts on
// C; a left text that does not fit before its column is left out whole.
void coloca_texto_linea(QString& linea, QList<TramoLinea>& tramos, const QString& texto_item, int c, bool derecha);

// The delivery note a reference line of an invoice or note names, as the
// totals count it: its number ("ALBARA15", "ALBARAN15"), its kind by the
// document's side, its header (none when the note is not stored) and its
// heading ("Albarán nº 15 del 03-02-2011").
//
// moneda: the currency of the document that refers to it (0: the note's).
// Every figure it prints is in that currency: a note of the other one is
// listed converted (documentos::lineas_nota_en_documento).
struct AlbaranReferido {
    int32_t nota = 0;
    QString clase, titulo;
    std::unique_ptr<db::Recordset> cabecera;
    int moneda = 0;

    AlbaranReferido(const QVariant& articulo, const QString& tipo, int moneda = 0);
    ~AlbaranReferido();
    // The note's lines in their order.
    std::unique_ptr<db::Recordset> lineas() const;
    // The rows its lines print from: the header they print under (the
    // note's, with the document's currency) and each line, a note of the
    // other currency with its prices converted and the lines of what that
    // leaves of each rate's base last.
    struct Filas {
        RegistroFormato cabecera;
        std::vector<RegistroFormato> lineas;
    };
    // largo: a make-up line's description cut to that length (a receipt
    // format's, so that its figures find their places); 0 keeps it whole.
    Filas filas(int largo = 0) const;
    // The text of a detail item on the note's one summary row: its fixed
    // text, the heading, the note's total; nothing else.
    QString resumen(const db::Recordset& item) const;
    QString resumen(const QString& campo, const QVariant& texto) const;
};
// The currency a document's header names (0: none).
int moneda_de(const RegistroFormato& cabecera);

} // namespace vq::impresion
