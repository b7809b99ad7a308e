#pragma once
// Next free codes of the master files and document tables, the ticket number
// of a till (the till number followed by a five-digit sequence) and the
// invoice number the ticket screen gives the invoices it makes.
//
// The siguiente_* procedures only propose a number. A record that must never
// share its key with another terminal's is added through the alta_* forms:
// they read the highest number and insert the record in one transaction that
// holds the file's write lock, and try the next number when the key is taken.

#include "platform/db/recordset.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>

namespace vq {

namespace db {
    class Database;
}

// Tickets of one till lie between <till>00001 and <till>99999; tills are
// numbered 1 to 99.
constexpr int32_t kTicketsPorCaja = 99999;
constexpr int32_t kUltimaFacturaAutomatica = 99999;

// The code that follows the last one of the table's first index: "1" for an
// empty table or when opcion is not 0; a numeric last code plus one; a text
// code that is no number comes back unchanged. A table that cannot be opened
// gives "2" while CapturaErrores is on and throws otherwise.
QString siguiente_codigo(const QString& tabla, int32_t opcion = 0);

// The next ticket number of a till ("3" gives "300001" for a till without
// tickets, then "300002" ...). A failure (no company, no table) gives the first
// number of the till. A till whose range is used up, or a series that is no
// till number 1 to 99, throws VqError: no number of another till is handed out.
QString siguiente_numero_ticket(const QString& serie);

// The next sales invoice number below 100000 ("00001" when there is none or
// on a failure). A full range throws VqError.
QString siguiente_numero_factura();

// Fills the fields of the new record other than its key (the record is in
// AddNew; the key is already set).
using RellenaRegistro = std::function<void(db::Recordset&)>;

// Adds a record to the table with the next free code as its key and returns
// that code. Throws VqError when it cannot (unknown table, the file stays
// locked, a text code that is taken).
QVariant alta_con_siguiente_codigo(const QString& tabla, const RellenaRegistro& rellena);
// The code after the highest of a table keyed by a number (its first index's
// first field), for a writer that adds several records inside its own open
// transaction: that transaction holds the file's write lock from its start,
// so the codes from this one on stay free until it ends, and the writer
// numbers its records one after another from here with a single read. An
// empty table gives 1. Throws VqError outside a transaction, for a table not
// on file or a key that is no whole number.
int64_t siguiente_codigo_en_transaccion(db::Database& bd, const QString& tabla);
// Adds a ticket header of the till with its next number, and returns it.
int32_t alta_ticket_con_siguiente_numero(const QString& serie, const RellenaRegistro& rellena);
// Adds a sales invoice header with the next number below 100000.
int32_t alta_factura_con_siguiente_numero(const RellenaRegistro& rellena);

} // namespace vq
