#pragma once
// What the field groups of the print-format resolver share: the call being
// resolved, the table of field names with their handlers, and the small
// reading, formatting and money steps every group uses. Internal to the
// resolver.

#include "platform/currency.h"
#include "printing/camposformato.h"

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace vq::impresion::detalle {

// One call of the resolver. A handler builds `texto` step by step; a step
// that fails throws, and the text keeps what the steps before it left.
struct Peticion {
    const RegistroFormato& formato;
    const RegistroFormato& elemento;
    const RegistroFormato& cabecera;
    const RegistroFormato& linea;
    const RegistroFormato& empresa;
    int32_t numero;
    bool& memo_impreso;
    bool cabecera_encontrada;
    ContextoFormato* contexto;
    QString texto;
    // Where the rules, boxes and memo rows go; none: they are left out.
    std::vector<DibujoFormato>* dibujos;
};

using Manejador = void (*)(Peticion&);
using TablaCampos = std::vector<std::pair<QString, Manejador>>;

// The names of each group, in the order they are tried.
void añade_campos_empresa_cliente(TablaCampos& t);
void añade_campos_cabecera(TablaCampos& t);
void añade_campos_linea(TablaCampos& t);
void añade_campos_totales(TablaCampos& t);

// The amount of the current line ("Importe" outside the header section).
void importe_linea(Peticion& p);
Currency importe_linea_documento(Peticion& p);
// An item of a receipt's own detail line: the document engine's, and the
// till's (see ReglasVocabulario::detalle_recibo).
void detalle_ticket(Peticion& p, const QString& campo);
void detalle_ticket_tpv(Peticion& p, const QString& campo);
// The HTML export's own names: true when the name was resolved.
bool resuelve_campo_html(Peticion& p, const QString& campo);
// The header block's vocabulary: true when the name is one of it.
bool es_campo_bloque_cabecera(const QString& campo);
// The PDF renderer's names, by section.
void resuelve_campo_pdf(Peticion& p, const QString& campo);
// The handler the shared table has for a name; null for none.
Manejador manejador_campo(const QString& campo);

// Steps the HTML export and the PDF renderer share.
// A time column as hours and minutes ("17:45"); "" for none.
QString hora_corta(const QVariant& v);
// The line's quantity in the article's boxes ("Unidades Bulto"); nothing
// without boxes or quantity.
void cantidad_cajas(Peticion& p);
// The article's notes.
void notas_articulo(Peticion& p);
// The line's net amount plus its tax and surcharge rates: from the figures as
// they print with redondeados, from the stored ones otherwise.
void importe_con_iva(Peticion& p, bool redondeados);
// The foot's names only the layout engines know (work-order sums, gross less
// line discounts, withholding, the instalments): true when the name was one.
bool pie_comun_html_pdf(Peticion& p, const QString& campo);

// The line's quantity x price less its discount: the figures as they print
// with redondeados, as stored otherwise.
Currency neto_linea(Peticion& p, bool redondeados);
// An amount as printed, or nothing when its text reads back as 0.
QString importe_o_nada(Currency v, int tipo);
// The change of the document's amount handed over against its total, with
// the decimals of that kind: 0 when short or on account.
void cambio_en_tipo(Peticion& p, int tipo);

// A value formatted without a kind, or with one.
QString sin_tipo(const QVariant& v);
QString con_tipo(const QVariant& v, int tipo);
// A column used as a formatea_valor kind (the document's Moneda): its whole
// value; a Null fails.
int tipo_de(const QVariant& v);
// A column read as a number or an amount; a Null fails.
double numero(const QVariant& v);
Currency importe(const QVariant& v);
// Rounded as its text with the decimals of that kind reads back (halves away
// from zero; an unknown kind keeps whole units).
Currency redondea(Currency v, int tipo);
double redondea(double v, int tipo);
QString texto_importe(Currency v, int tipo);
// A text read back as an amount (the regional form; "" gives 0).
Currency lee_importe(const QString& texto);
// A master lookup by code: the column of the row with that key, formatted
// without a kind; "" when no row has it (see dime_campo_tabla).
QString busca(const QString& tabla, const QVariant& clave, const QString& columna, bool con_codigo = false,
    bool con_aviso = false);
// A master lookup keyed by a code column of the header or of the line: the
// column of the master row with that code ("" when there is none); and the
// looked-up text read as a whole number written as five digits (a missing
// row or an empty column gives "00000").
QString de_maestro(
    const RegistroFormato& registro, const QString& codigo, const QString& tabla, const QString& columna);
QString codigo_postal_de(const RegistroFormato& registro, const QString& codigo, const QString& tabla);

// The handler of a master field: Tabla, keyed by the Codigo column of the
// header (of the line with DeLinea), column Columna.
template <const char16_t* Tabla, const char16_t* Codigo, const char16_t* Columna, bool DeLinea = false>
void columna_maestro(Peticion& p)
{
    p.texto = de_maestro(DeLinea ? p.linea : p.cabecera, QString::fromUtf16(Codigo), QString::fromUtf16(Tabla),
        QString::fromUtf16(Columna));
}

// A text printed in the main currency shown in the other one: divided by the
// ratio with the euro decimals when the main currency is the peseta,
// multiplied by it with the peseta decimals otherwise. A ratio of 0 fails.
QString en_segunda_moneda(const QString& texto);
// A text printed in currency moneda (1 or 2) shown in the other one, the
// same way: divided by the ratio from currency 1, multiplied from any other.
QString en_otra_moneda(const QString& texto, int moneda);
// The currency the document's amounts print in: its own (the header's
// Moneda, 1 or 2), otherwise the main one.
int moneda_impresa(Peticion& p);
// One named total of the document ("Suma Bruto", "Total"...) in the
// document's own currency, as its lines and tax slots print, leaving its
// tax breakdown in the global state.
QString total_documento(Peticion& p, const QString& nombre);
// Slot i (0 to 4) of the breakdown the last total_documento left: the
// printout's own document with a context, otherwise the global breakdown.
struct HuecoDesglose {
    double tipo_iva = 0;
    Currency base_iva;
    Currency cuota_iva;
    double tipo_re = 0;
    Currency cuota_re;
    bool libre = false; // the rate of a free slot
};
HuecoDesglose hueco_desglose(Peticion& p, int i);

} // namespace vq::impresion::detalle
