#pragma once
// The customer's data a sales document's header carries: the name, the
// address (the delivery address field by field, the main one where a
// delivery field is empty), the telephone, the payment method and the
// carriage terms, read from the customer's record. Every route that makes a
// sales invoice of a customer takes them from here: the document editor's
// fill on choosing the customer, the invoice of a customer's tickets, the
// invoice of one ticket and the invoice a sale at the limit becomes, so that
// an invoice names its customer the same way whichever way it was made.

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <optional>

namespace vq::db {
class Database;
class Recordset;
} // namespace vq::db

namespace vq::documentos {

struct DatosClienteCabecera {
    QString razon_social;
    QString domicilio;
    QString codigo_postal; // five digits, "00000" for none
    QString poblacion;
    QString provincia;
    QString pais;
    QString telefono;
    QString forma_pago; // the payment method's code as the record keeps it ("" for none)
    bool portes_pagados = false; // the customer's "Portes" is "P"
};

// The data of a customer's record already read (its columns by name,
// compared without regard to case).
DatosClienteCabecera datos_cliente_de_fila(const QVariantMap& fila);
// The data of customer `cliente` of table `tabla` (a supplier's table gives
// a supplier's), none when no row has that code. A database failure reaches
// the caller.
std::optional<DatosClienteCabecera> datos_cliente_cabecera(
    db::Database& base, int32_t cliente, const QString& tabla = QStringLiteral("Clientes"));

// Sets the header columns the customer's data go into on a row being
// written: Razon Social, Domicilio, Codigo Postal (as a number), Poblacion,
// Provincia, Pais, Telefono, Forma de Pago (as a number) and Tipo Portes
// ("P" or "D"). No customer on file writes them empty, 0 and "D".
void pon_cliente_en_cabecera(db::Recordset& rs, const std::optional<DatosClienteCabecera>& datos);

// How a sale charged at the till was paid, as its invoice's receipts took
// it: the methods that collected part of it, in the order they did, and
// whether any part of it is left owed.
struct CobroDeVenta {
    QStringList formas;
    bool debe = false;
};

// The payment method the invoice of a sale charged at the till names. A
// sale left owed, in whole or in part, is owed on the customer's terms: its
// own method (nothing here). A sale paid in full at the till was paid on the
// spot and names an immediate method, never deferred terms: the one method
// it was paid by where that is a method on file with no instalment due
// later; else the customer's method where that is immediate; else the first
// immediate method on file (at least one instalment, every one due at 0
// days, as "Contado"); else no method (0), rather than terms nobody agreed.
std::optional<int32_t> forma_pago_de_venta(
    db::Database& base, const CobroDeVenta& cobro, const std::optional<DatosClienteCabecera>& cliente);
// Writes that method into the header of invoice factura, inside the
// caller's write; a sale left owed keeps the customer's method it was
// written with.
void nombra_forma_pago_de_venta(db::Database& base, int32_t factura, const CobroDeVenta& cobro,
    const std::optional<DatosClienteCabecera>& cliente);

} // namespace vq::documentos
