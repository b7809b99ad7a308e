#pragma once
// The one totals engine of every document: gross amount, line discounts,
// prompt-payment discount, net, extra charges, carriage, the tax breakdown by
// rate (IVA and equivalence surcharge), total and agent commission. It works
// on figures already read: no database, no global state, no windows. The
// ticket screen, the document editors and the stored-document services all
// total through it.
//
// Money is exact (4 decimals), rounded halves away from zero, as
// formatea_valor writes a value with the decimals of its kind. A document
// whose prices exclude tax (every kind but tickets) is totalled as it prints:
// each line, each rate's base, tax and surcharge rounded once to the cent of
// the document's currency, and the total the sum of those rows. A ticket's
// line amounts are not rounded; rounding happens only where named below.

#include "platform/currency.h"

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vq::documentos {

// The rate of an empty IVA slot.
constexpr double kSlotLibre = 888.0;
constexpr int kSlotsDesglose = 5;

// The decimals the rounding of each kind keeps (formatea_valor kinds 1, 2
// and 4) and the main currency.
struct ReglasRedondeo {
    int decimales_pesetas = 0; // kind 1
    int decimales_euros = 2; // kind 2
    int decimales_descuento = 2; // kind 4
    int moneda_principal = 2;
    // Pesetas (currency 1) to one euro (any other code); 0: no conversion.
    double relacion_monedas = 0;

    // The decimals of a formatea_valor kind; a code outside them (0) keeps whole units.
    int decimales(int tipo) const;
    Currency redondea(Currency valor, int tipo) const;
    double redondea(double valor, int tipo) const;
};
// The rules of the open company (estado()).
ReglasRedondeo reglas_empresa();

struct LineaDocumento {
    QString articulo; // a Null code counts as an ordinary line
    double cantidad = 0;
    double precio = 0;
    double descuento = 0; // percent
    double iva = 0; // percent
    double re = 0; // percent
    // A line an invoice of tickets adds per rate to make its copies up to
    // what the ticket charged (es_linea_ajuste_ticket), and a number that
    // names the line within its document (its [Linea]) for importe_ajuste.
    bool ajuste = false;
    int32_t linea = 0;
};

// How a document's amounts are reckoned, as its header's "Regla Totales"
// says (a table without the column, or a row without a value: the first).
enum class ReglaTotales {
    // Prices without tax: each line, each rate's base, tax and surcharge
    // rounded once, the total the sum of those rows.
    SinImpuestos = 0,
    // Made of a tax-included sale (an invoice of a ticket): each line's
    // price with its tax is what the sale charged, and the document is
    // reckoned as the ticket is, so its total is the sale's amount; per rate
    // the share of that amount, its base with the tax taken out once, and
    // its tax the share less the base.
    ImpuestosIncluidos = 1,
    // Stored before documents were totalled as they print: reckoned as they
    // were then, so a document keeps the totals it was stored, printed and
    // collected with (the taxes of unrounded bases, rounded once in the
    // total).
    Anterior = 2,
};
inline const QString kColumnaReglaTotales = QStringLiteral("Regla Totales");
// The rule a stored value names; an empty or unknown value is the first.
ReglaTotales regla_totales_de(const QVariant& valor);

struct CabeceraDocumento {
    int32_t numero = 0;
    double descuento_pp = 0; // percent
    int moneda = 0;
    // Only where the header table has these columns.
    std::optional<Currency> gastos;
    std::optional<Currency> portes;
    bool tiene_comision = false; // the table has "Aplicar Comision"
    QString aplicar_comision; // "Total": commission on the total, else on the base
    double comision = 0; // percent
    ReglaTotales regla = ReglaTotales::SinImpuestos;
};

struct DocumentoEntrada {
    QString tipo; // the document kind, e.g. "Facturas de Venta"
    CabeceraDocumento cabecera;
    std::vector<LineaDocumento> lineas; // in [Linea] order
};

// One rate of the breakdown with its base and amount of tax.
struct SlotImpuesto {
    double tipo = 0;
    Currency base;
    Currency cuota;
    // A surcharge slot: the IVA rate of the lines that carry it, and whether
    // lines of more than one IVA rate carry it (its row then belongs to no
    // single IVA row).
    double tipo_iva = kSlotLibre;
    bool varios_iva = false;
};

// IVA and surcharge slots, each in the order in which their rates first occur
// among the lines. The first five of each are the classic slots; a sixth rate
// and beyond follow them and count in the bases, taxes and total as well.
struct Desglose {
    std::vector<SlotImpuesto> iva;
    std::vector<SlotImpuesto> re;

    // The classic fixed view: slot i of five, an empty IVA slot with the rate
    // 888, an empty surcharge slot with the rate 0.
    double tipo_iva(int i) const;
    Currency base_iva(int i) const;
    Currency cuota_iva(int i) const;
    double tipo_re(int i) const;
    Currency base_re(int i) const;
    Currency cuota_re(int i) const;
};

// What one delivery note a document refers to takes off on its own: its
// prompt-payment discount (and those of the notes it refers to in turn), in
// the document's currency.
struct DescuentoAlbaran {
    int32_t numero = 0;
    double por = 0; // the note's own percentage
    Currency importe;
};

struct TotalesDocumento {
    bool encontrado = false;
    int32_t numero = 0;
    Currency imp_bruto;
    Currency imp_dtoslin;
    double por_dtopp = 0;
    Currency imp_dtopp;
    // The notes' part of imp_dtopp, note by note in the order they come;
    // the rest is the document's own discount.
    std::vector<DescuentoAlbaran> dtopp_albaranes;
    Currency imp_neto;
    Currency imp_baseim;
    Currency imp_gastos;
    Currency imp_portes;
    Currency imp_total;
    Currency imp_comision;
    Currency imp_iva;
    Currency imp_re;
    int moneda_documento = 0;
    Desglose desglose;
    QVariant extra; // the header's value of FiltroDocumentos::columna, when the caller asked for one
    // A document reckoned as a tax-included sale, without a discount
    // percentage of its own, prints on its last make-up line of each rate
    // what the rate's base leaves of the other lines' printed amounts, so
    // the make-up stands once on the page and the document discount is
    // nothing there: the printed amount of each such line, by its number.
    std::vector<std::pair<int32_t, Currency>> importes_ajuste;
};

// The tax rows of a document as a file hands them on, in its own currency:
// each IVA rate of the breakdown (every one, not only five) with the
// surcharge its lines carry. A surcharge slot goes with the IVA row of the
// rate its lines carry (never by an equal base), when lines of that one rate
// alone carry it and that rate carries no other surcharge; the surcharges
// that go with no single IVA row are left in sueltos. Bases and amounts are
// rounded to the decimals given, each on its own as the document prints it
// (a document of the earlier rule, reckoned unrounded and rounded once in
// its total, can then print rows a cent away from the taxes its total holds).
struct FilaImpuesto {
    SlotImpuesto iva;
    std::optional<SlotImpuesto> re;
};
struct FilasImpuesto {
    std::vector<FilaImpuesto> filas;
    std::vector<SlotImpuesto> sueltos;
};
FilasImpuesto filas_impuesto(const TotalesDocumento& t, int decimales);

// "albaran" for a line that stands for a whole delivery note (a code longer
// than five characters beginning with exactly "ALBARA" or "Albara"),
// otherwise "normal".
QString dime_tipo_linea(const QString& articulo);
// The number of the delivery note a reference line names: the digits after
// "ALBARAN" (the form rectifying invoices carry) or after "ALBARA"; 0 for
// none.
int32_t numero_albaran_referido(const QString& articulo);
// The kind of the delivery notes a document kind refers to: "Albaranes de
// Compra" for purchase kinds, "Albaranes de Venta" for every sales kind.
QString tipo_albaran_referido(const QString& tipo);
bool es_tipo_compra(const QString& tipo);

inline const QString kTickets = QStringLiteral("Tickets de Venta");

// The amounts of one line of a document whose prices exclude tax, as it
// prints: quantity x price, and that less the line's discount, each worked
// out exactly and rounded once (halves away from zero) to the decimals
// given. What the lines print adds up to "Suma Bruto" and "Suma Neto".
Currency bruto_linea(double cantidad, double precio, int decimales);
Currency importe_linea(double cantidad, double precio, double descuento, int decimales);
// The printed amount of the make-up line of that number, when the totals
// give it one (TotalesDocumento::importes_ajuste): the line prints one unit
// at that price and that amount.
std::optional<Currency> importe_ajuste(const TotalesDocumento& t, int32_t linea);
// A line's amount as the page prints it: its make-up amount, else
// importe_linea.
Currency importe_linea_impreso(
    const TotalesDocumento& t, int32_t linea, double cantidad, double precio, double descuento, int decimales);
// Whether a line of an invoice reckoned as a tax-included sale is one the
// invoicing of tickets added to make its copies up to the ticket: no
// article, one unit, no discount, and the description it writes
// ("Redondeo del cambio de moneda", "Redondeo", "Dto. Ticket <por> %").
bool es_linea_ajuste_ticket(const QString& articulo, const QString& descripcion, double cantidad, double descuento);

// A percentage of an amount, exact and rounded once to the decimals given:
// the tax of a rate's base, its surcharge, a prompt-payment discount.
Currency porcentaje_de(Currency importe, double porcentaje, int decimales);

// Gives the delivery note of that kind and number, or nothing when there is
// none. May throw: the failure reaches the caller of calcula_totales.
using ResolutorAlbaranes = std::function<std::optional<DocumentoEntrada>(const QString& tipo, int32_t numero)>;

// The totals of one document. ticket_destacado leaves out the first line
// (a reference line is still expanded). A reference that leads back to a note
// already being totalled adds nothing.
TotalesDocumento calcula_totales(const DocumentoEntrada& documento, const ReglasRedondeo& reglas,
    const ResolutorAlbaranes& resolutor = {}, bool ticket_destacado = false);

// Whether an amount of a document kept in currency de enters a document of
// currency a converted: one of them is in pesetas (1), the other in euros
// (any other code), and the ratio is known.
bool conversion_entre(int de, int a, const ReglasRedondeo& reglas);
// That amount in currency a: divided by the ratio (pesetas into euros) or
// multiplied by it once, exactly, and rounded once to the decimals given;
// unchanged where conversion_entre says no.
Currency convierte_entre(Currency v, int de, int a, int decimales, const ReglasRedondeo& reglas);

// The lines of a delivery note as a document of the currency moneda that
// refers to it (an invoice of notes) shows, prints and files them. In the
// note's own currency they are its lines as they stand. Of the other
// currency each price is converted once, to four decimals, and each line's
// amount is worked out from it as the document's own lines are; then, per
// IVA rate in the order the rates first occur, a line of one unit makes up
// what those amounts leave of the rate's base converted once (as the totals
// count it): so the listed lines add up to the document's base.
struct AjusteLineasNota {
    double iva = 0;
    double re = 0; // the surcharge of the rate's lines when they all carry the same
    Currency importe;
};
struct LineasNotaEnDocumento {
    bool convertida = false;
    std::vector<Currency> precios; // one per line of the note, in its order
    std::vector<AjusteLineasNota> ajustes; // listed after the note's lines
};
LineasNotaEnDocumento lineas_nota_en_documento(
    const DocumentoEntrada& nota, int moneda, const ReglasRedondeo& reglas);
// The description of such a make-up line.
inline const QString kRedondeoCambioMoneda = QStringLiteral("Redondeo del cambio de moneda");

// A document reckoned as a tax-included sale (ReglaTotales::ImpuestosIncluidos)
// takes each line's price with its tax back from the net price it stores:
// this is that price, in a currency of those decimals (a line in no IVA slot
// has no tax). precio_sin_impuesto is the net price that gives it back.
Currency precio_con_impuesto(double precio_neto, double iva, int decimales);
int decimales_precio_con_impuesto(int decimales);
double precio_sin_impuesto(Currency precio, double iva);

// The totals of a new invoice of the currency moneda, without a discount,
// charges or carriage of its own, made of one reference line for each of
// these delivery notes, from their totals as calcula_totales gave them: the
// figures calcula_totales gives that invoice once stored, its taxes rounded
// per rate over all the notes. A note of the other currency counts with each
// of its figures converted once into the invoice's (its net, bases, taxes
// and total as stored; the stored invoice, which has the note's lines, parts
// its gross between line and prompt-payment discounts as it lists them).
TotalesDocumento totales_factura_de_albaranes(
    const std::vector<const TotalesDocumento*>& albaranes, int moneda, const ReglasRedondeo& reglas);

} // namespace vq::documentos
