#pragma once
// The receipts (or payments) of a document written again by a later save of
// it: what was collected stays as it was collected, whoever collected it.
// A document whose first save could not learn whether it was stored, and
// that was changed on the screen since, gets the receipts of its new total
// in place of those that save wrote: only those still pending as that save
// left them are changed (keeping their numbers), and what is collected,
// remitted or changed by another terminal is never deleted or replaced.

#include "platform/currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vq::db {
class Database;
}

namespace vq::documentos {

// One receipt or payment as a save writes it.
struct PlazoRecibo {
    QDate vencimiento;
    Currency importe;
    QString estado;
    QString banco;
    QString domicilio_banco;
    QString entidad;
    QString sucursal;
    QString dc;
    QString cuenta;
    QString iban;
};

// Where a document's receipts are kept, and which rows of it are its own.
struct TablaRecibos {
    QString tabla; // "Recibos de Clientes", "Pagos a Proveedores"...
    QString clave; // its key column: "Numero Recibo", "Numero Pago"...
    QString columna_parte; // "Cliente" or "Proveedor"
    // Only rows with the rectifying mark (true), only those without it
    // (false, Null counting as without), or every row (none).
    std::optional<bool> rectificativa;
};

// What each receipt takes from the document's header.
struct CabeceraRecibos {
    int32_t documento = 0; // [Factura]
    int32_t parte = 0;
    QVariant fecha_libramiento;
    QString descripcion;
};

// Whether a receipt of this state is still to be collected ("Pendiente", or
// no state): any other ("Pagado", "Remesa") has been collected or handed to
// the bank.
bool recibo_pendiente(const QString& estado);

// Writes the receipts `nuevos` (in their order, adding up to the document's
// total) for a document whose stored receipts were written by a save that
// wrote `escritos` (by [Orden]). A stored receipt that is pending and as that
// save wrote it is replaced in place, its number kept; one collected or
// changed since stays as it is, and the new receipts of the other orders
// carry what it leaves of the total (the last of them taking the
// difference). Receipts beyond those needed are deleted; more are added
// through `alta` (order, receipt), numbered by the caller under the write
// lock. Runs on the caller's transaction.
// False, and nothing written, when what was kept leaves no room for the
// rest of the total (more collected than the new total, or every order of
// the schedule collected with something left to collect).
bool rehace_recibos(db::Database& base, const TablaRecibos& tabla, const CabeceraRecibos& cabecera,
    const std::vector<PlazoRecibo>& escritos, const std::vector<PlazoRecibo>& nuevos,
    const std::function<void(int orden, const PlazoRecibo&)>& alta);

} // namespace vq::documentos
