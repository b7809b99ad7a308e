#pragma once
// Totals of the documents stored in the company file, and the amounts of its
// treasury movements and work orders, as figures and as the texts forms,
// listings and print formats show: converted into the main currency and
// formatted with its decimals.
//
// fichero_mdb names another company file whose lines are read instead of the
// open one's: a company file name of the program folder ("02.MDB"), also
// accepted inside an " IN '02.MDB' " clause; anything else is refused. The
// empty text means the open company file. Every failure (a missing table, an
// unreadable value, an unknown file) goes to the caller as VqError.

#include "documents/totales.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vq::documentos {

// The document of that kind and number: its header from the open company
// file, its lines from fichero_mdb (or the open file); nothing when the
// header is not there.
std::optional<DocumentoEntrada> lee_documento(int32_t numero, const QString& cadena, const QString& fichero_mdb = {});

// Recomputes one stored document. Not found: every figure 0, encontrado false.
TotalesDocumento calcula_documento(
    int32_t numero, const QString& cadena, const QString& fichero_mdb = {}, bool ticket_destacado = false);

// One named figure ("Suma Bruto", "Base 21%", "Total"...) of a stored
// document as text in the main currency. Leaves the document's breakdown in
// the global state (estado().TiposIvaDesglose...).
QString dime_total_documento(int32_t numero, const QString& cadena, const QString& fichero_mdb, const QString& dato);
// The agent commission of a stored document, likewise.
QString dime_total_documento_moneda(int32_t numero, const QString& cadena, const QString& fichero_mdb);

// The amount of one row of a treasury table ("Recibos de Clientes",
// "Ingresos"...) found by its number, and price x hours of one work order
// ("Partes de Trabajo"), as text in the main currency; 0 when no row has it.
QString dime_importe_movimiento(int32_t numero, const QString& tabla, const QString& fichero_mdb = {});
QString dime_importe_parte_trabajo(int32_t numero, const QString& tabla, const QString& fichero_mdb = {});

// The pieces the services above are made of, for callers that total many
// documents or movements from one query.
//
// The text of one figure of computed totals, as dime_total_documento gives it.
QString texto_total(const TotalesDocumento& t, const QString& dato);
// The same figure in the document's own currency (1 or 2), unconverted, as
// a printout of the document prints it beside its lines, with its currency's
// decimals ("Total" of a document of the main currency with the
// document-total decimals). A document of neither currency takes texto_total.
QString texto_total_propio(const TotalesDocumento& t, const QString& dato);
QString texto_comision(const TotalesDocumento& t);
// The total of a delivery note as a document of currency moneda that refers
// to it prints it: converted once into that currency when the note is of the
// other one (0: in the note's own, as texto_total_propio).
QString texto_total_nota(const TotalesDocumento& t, int moneda);
// The text of a movement amount stored in a currency (Importe, Moneda).
QString texto_importe_movimiento(const QVariant& importe, const QVariant& moneda);
// The numbers those texts read back as ("Total" and the movement amount),
// without going through the text.
double valor_total(const TotalesDocumento& t);
double valor_importe_movimiento(const QVariant& importe, const QVariant& moneda);
// The same amounts kept exact: rounded to the decimals their texts show.
Currency importe_total(const TotalesDocumento& t);
// The total as texto_total_propio shows it, in the document's own currency.
Currency importe_total_propio(const TotalesDocumento& t);
Currency importe_movimiento(const QVariant& importe, const QVariant& moneda, const ReglasRedondeo& reglas);
// An amount stored in currency 1 or 2 in the main currency (unchanged when
// the main currency is neither). A conversion multiplies or divides once and
// rounds once: to the main currency's decimals, or to the decimals given
// (those of a total).
Currency importe_en_moneda_principal(Currency v, int moneda);
// An amount of a document or movement kept in currency moneda as a figure of
// the main currency, for a place that adds it to main-currency figures: left
// as it is in the main currency itself, else converted and rounded to the
// main currency's decimals.
Currency importe_a_moneda_principal(Currency v, int moneda);
// Whether importe_en_moneda_principal converts an amount of that currency.
bool es_otra_moneda(int moneda);
// The same amount in euros (currency 2), as a bank file takes it: an amount in
// pesetas (currency 1) divided by the ratio and rounded to the cent.
Currency importe_en_euros(Currency v, int moneda);
Currency importe_en_moneda_principal(Currency v, int moneda, int decimales);
// Puts a breakdown into the global state, as printing and listings read it.
void publica_desglose(const Desglose& d);

// The documents of one kind picked by a filter over their headers: desde is
// the FROM part naming the header table as M (joins included), donde the
// condition with its bound values. One query for the headers and one for all
// their lines; each document is totalled by the engine.
struct FiltroDocumentos {
    QString desde; // e.g. "FROM [Cabecera Tickets de Venta] AS M "
    QString donde; // e.g. "M.[Camarero]=?"
    db::Params valores;
    // Another company file whose headers `desde` names (" IN 02.MDB "): the
    // lines are read from it too.
    QString fuente;
    // One more value of each header, an expression over M ("M.[Fecha]"),
    // read into TotalesDocumento::extra; a date comes as its day (QDate).
    QString columna;
    // Set, the header values columna names (one or more expressions) go to
    // it instead, once per header row with the position of the first, in
    // the order of the result: for callers that need several values of
    // each header without reading the headers a second time.
    std::function<void(const db::Cursor& cabecera, int primera)> lee_columnas;
    // Set, the caller reads only the documents' totals (the figures up to
    // imp_total, valor_total, importe_total): the lines' rates are then left
    // unread where they cannot change a total (tickets, whose prices include
    // their taxes, in a header table without a commission), and those
    // documents' breakdown, bases and taxes are not worked out.
    bool solo_totales = false;
};
// The day the extra value holds (invalid for Null).
QDate dia_extra(const TotalesDocumento& t);
std::vector<TotalesDocumento> calcula_documentos(const QString& cadena, const FiltroDocumentos& filtro);
// The same over the headers and lines of another company file opened by the
// caller (the rounding rules stay the open company's).
std::vector<TotalesDocumento> calcula_documentos(
    const QString& cadena, const FiltroDocumentos& filtro, db::Database& base);

} // namespace vq::documentos
