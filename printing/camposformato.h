#pragma once
// The field resolver of the print formats: what one item of a print format
// prints for the document being printed. The receipt print engine walks the
// items of a format section by section and calls dime_valor_campo_formato
// once per item; it places the returned text itself (position, alignment,
// font, colour). The resolver draws nothing: the lines and boxes of a page
// format and the rows of a memo column come back as items for the page's
// painter (a memo also through its memo-printed flag).
//
// No window is needed: the records are rows of recordsets (or rows of values
// in the tests), the printer object is the one of devices/impresoras.h.

#include "documents/totales.h"

#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <optional>
#include <vector>

namespace vq::db {
class Recordset;
}

namespace vq::impresion {

// One record the resolver reads: the current row of a recordset, a row of
// values, or none. Column names are matched without regard to case.
class RegistroFormato {
public:
    RegistroFormato() = default;
    // The recordset's current row at the moment of each read; null: none.
    RegistroFormato(const db::Recordset* rs)
        : m_rs(rs)
    {
    }
    RegistroFormato(const db::Recordset& rs)
        : m_rs(&rs)
    {
    }
    // A row of values; memos names the columns of the long-text type.
    static RegistroFormato de_valores(const QVariantMap& valores, const QStringList& memos = {});

    bool hay() const { return m_rs || m_filas; }
    bool tiene(const QString& campo) const;
    // The column's value (Null as an invalid QVariant). VqError when there is
    // no record, no current row or no such column.
    QVariant valor(const QString& campo) const;
    bool es_memo(const QString& campo) const;

private:
    const db::Recordset* m_rs = nullptr;
    bool m_filas = false;
    QVariantMap m_valores; // keys in lower case
    QSet<QString> m_memos; // lower case
};

// Whose rules the texts of a printout follow. The same item prints its own
// way in each: a line's description cut or whole, the quantity's decimals,
// the base of a tax slot, the header block, the PDF's own names.
enum class Vocabulario {
    // The point-of-sale engine: the till's receipts, bills and kitchen orders
    // (on a receipt format, or laid out on a page).
    ReciboTpv,
    // The document engine on a page format.
    DocumentoPagina,
    // The document engine on a receipt format (a reprint, a document on the
    // receipt printer).
    DocumentoRecibo,
    // The HTML export.
    Html,
    // The PDF renderer.
    Pdf,
};

// The section of the format an item belongs to.
enum class SeccionCampos { Cabecera, Detalle, Pie };

// What a vocabulary decides in a section; reglas_vocabulario is the one place
// where a route's own text rules are chosen.
struct ReglasVocabulario {
    // The document engines' header block: only the names of the header
    // vocabulary are resolved (the lines and boxes on a page only); any
    // other name is the header's column of that name, read only when the
    // document was found, a memo column printed in pieces on a page and
    // whole on a receipt format.
    bool bloque_cabecera = false;
    // A receipt's own detail line: the quantity with the ticket decimals
    // (the pending quantity when set), the description cut to the format's
    // length; on the document engine the amount from the printed quantity
    // and price with the decimals of a document total and no article names,
    // at the till the amount with the document's decimals. Both know
    // "Descripcion Larga", the article's description.
    bool detalle_recibo = false;
    // A line's description prints whole, whatever the format's description
    // length (every vocabulary but the till's receipt).
    bool descripcion_entera = false;
    // The document engine's receipt footer: "Entrega1" to "Entrega3" are the
    // header's amounts with the decimals of a document total, and of the
    // customer names only the receipt's own (name, address, town, first
    // phone, tax number, zone) are looked up; the others are read as header
    // columns.
    bool pie_recibo_documento = false;
    // The base of a tax slot: the page rule (the document engine and the
    // HTML) leaves out the base of a 0 % rate and writes a free slot's zero
    // base; the till's receipts and the PDF leave out the base of a free
    // slot and print that of a 0 % rate.
    bool base_hueco_pagina = false;
    // A footer text that reads as the number zero prints nothing: on a page
    // format's footer (at the till or on the document engine) and in the
    // PDF as a page reads a number, in the HTML as the HTML reads it; a
    // receipt's footer prints it.
    enum class Cero { SeImprime, FormatoPagina, Pdf, Html };
    Cero cero_pie = Cero::SeImprime;
};
ReglasVocabulario reglas_vocabulario(Vocabulario v, SeccionCampos s, bool linea_incluida = false);

// What one printout shares among the calls for its items. Optional: without
// it every total and slot item recomputes the document on its own, with the
// till's vocabulary.
struct ContextoFormato {
    Vocabulario vocabulario = Vocabulario::ReciboTpv;
    SeccionCampos seccion = SeccionCampos::Cabecera;

    // The line table the line record comes from ("Lineas Albaranes de
    // Compra"...): the supplier's reference of an article ("Ref. Proveedor
    // Actual") is known only on purchase delivery notes.
    QString tabla_lineas;

    // A receipt's detail for the kitchen: the quantity not yet printed.
    std::optional<double> cantidad_pendiente;

    // The line belongs to a delivery note the document includes: on a
    // receipt format its lines print with the values a page gives them; the
    // HTML export and the PDF renderer have names of their own for them.
    bool linea_incluida = false;

    // The HTML export draws lines, boxes and memo columns itself (a memo
    // column comes back whole with memo_impreso set); the detail knows the
    // amount with tax, the boxes, the times and the article's notes, with
    // every line break taken out; the foot knows its totals, withholding and
    // customer names and reads any other name as a header column (none
    // without a header). The PDF renderer has its own names in each section
    // and draws nothing either: lines, boxes and pictures are the
    // renderer's, and a memo column comes back whole with memo_impreso set.
    bool es(Vocabulario v) const { return vocabulario == v; }
    ReglasVocabulario reglas() const { return reglas_vocabulario(vocabulario, seccion, linea_incluida); }

    // The document's totals, computed once for the printout: every item
    // reads the figures the document gives at that moment, as a recompute
    // would, while the document does not change during the printout. Call
    // olvida_totales when it does.
    void olvida_totales() { m_totales.reset(); }

    // Internal: the totals of (numero, tipo), computed on first use.
    const documentos::TotalesDocumento& totales(int32_t numero, const QString& tipo);

private:
    std::optional<documentos::TotalesDocumento> m_totales;
    int32_t m_numero = 0;
    QString m_tipo;
};

// What an item of a page gives besides its text, for the page painter to
// draw (pinta_dibujos_formato, printing/paginaformato.h): a rule or a box
// from the item's place (the print position) to (x, y), or a row of a memo
// column at (x, y), ending there when derecha. Centimetres, from the page's
// top left corner.
struct DibujoFormato {
    enum class Clase { Linea, Cuadro, CuadroSombreado, FilaMemo } clase = Clase::Linea;
    double x = 0, y = 0;
    uint32_t color = 0; // the box's, as 0x00BBGGRR
    QString texto;
    bool derecha = false;
};

// The text of one item. formato: the row of [Formatos Impresion Documentos];
// elemento: the item's row of [Campos Impresion Documentos]; cabecera: the
// document's header row; linea: the current line (none in the header
// section); empresa: the row of [Datos Empresa] (header section only);
// numero: the document's number. memo_impreso is set only by a header column
// (true when the resolver printed a memo column itself); cabecera_encontrada
// is true only in the header section when the header row was found.
//
// A failing step (a column the record lacks, no current row, a Null that a
// number needs) leaves the text as it was while CapturaErrores is on; with it
// off the error (VqError) goes to the caller.
//
// The resolver draws nothing: a rule, a box and the rows of a memo column
// (memo_impreso set) are added to dibujos for the caller's painter; a caller
// that draws no page passes none, and they are left out.
QString dime_valor_campo_formato(const RegistroFormato& formato, const RegistroFormato& elemento,
    const RegistroFormato& cabecera, const RegistroFormato& linea, const RegistroFormato& empresa, int32_t numero,
    bool& memo_impreso, bool cabecera_encontrada, ContextoFormato* contexto = nullptr,
    std::vector<DibujoFormato>* dibujos = nullptr);

// Whether the resolver has a name of its own for an item's "Campo" (any
// other name is read as a column of the document's header).
bool campo_formato_conocido(const QString& campo);

// The characters a memo line takes ("Opciones"/"ImprimirCaracteresLinea",
// 70 when unset, at least 1).
int caracteres_linea_memo();
// The pieces a memo column prints as, one per line: cut at the last blank of
// each line's length (kept at the end of the piece), or at the line length
// when a word is longer than the line. An empty text gives one empty piece.
QStringList trocea_memo(const QString& texto, int longitud);

// The foot (cm from the page's top) of the band a memo of a page format
// stands in: a header item above the header band's foot keeps to the header
// band (the detail rows start below it); any other header item, and a footer
// item, to the page's foot. 0 when the format gives no page height: no limit.
double fin_banda_memo(bool pie, double vertical, double alto_cabecera, double alto);
// How many of a memo's `filas` rows, `paso` cm apart from `y`, stand whole
// in a band whose foot is `fin` (0 or less: no limit). The first row always
// prints, at the item's own place; the rows past the band are left out, and
// the log says which item was cut. `campo` names the item there.
int filas_memo_en_banda(int filas, double y, double paso, double fin, const QString& campo);

} // namespace vq::impresion
