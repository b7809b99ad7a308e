#pragma once
// Supplier orders and purchase delivery notes as they are stored. Saving a
// delivery note is its goods receipt: the stored lines leave stock and the
// average first, then every line is written again and taken in through the
// purchase goods-in of compras.h (stock, last price, slot price, average,
// sale prices). An order changes no article. Deleting a delivery note gives
// its stock back and takes its lines out of the average; the last purchase
// price stays as stored.
//
// Each writer is one transaction (a savepoint inside a caller's one): a
// failure anywhere leaves the company file as it was.

#include "documents/compras.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace vq::documentos {

inline const QString kDocPedidosProveedores = QStringLiteral("Pedidos a Proveedores");
inline const QString kDocAlbaranesCompra = QStringLiteral("Albaranes de Compra");

// Whether the kind is one of the two.
bool es_doc_compra(const QString& tipo);
// The header column of the supplier's own number: "Su Pedido" / "Su Albaran".
QString columna_su_numero(const QString& tipo);

struct LineaDocCompra {
    LineaDocumentoCompra linea;
    double almacen = 0;
};

struct DocCompra {
    QString tipo = kDocAlbaranesCompra;
    int32_t numero = 0;
    QDate fecha;
    int32_t proveedor = 0;
    QString su_numero;
    QString observaciones;
    int32_t forma_pago = 0;
    QString transportista;
    bool portes_pagados = false; // "P"; "D" otherwise
    bool facturado = false;
    QString documento;
    double descuento_pp = 0;
    Currency gastos;
    Currency portes;
    // The warehouse column is written only when the lines carry one (the
    // setting "almacen" is "1"); otherwise stored lines keep its default.
    bool con_almacen = false;
    std::vector<LineaDocCompra> lineas;
};

// Saves the document: header (a new one in the main currency, a stored one
// keeping the currency it states), lines renumbered 1..n, and for a delivery
// note its goods receipt, its prices taken in from that currency. A new document whose
// number is taken throws VqError(err::DuplicateKey, "Este número ya existe.")
// and writes nothing; a stored one that is gone throws err::NoCurrentRecord.
// antes_de_confirmar runs before the commit.
void guarda_doc_compra(const DocCompra& documento, bool nuevo, const std::function<void()>& antes_de_confirmar = {});

// Deletes a stored document with its lines; a delivery note gives its stock
// back first.
void elimina_doc_compra(const QString& tipo, int32_t numero, const std::function<void()>& antes_de_confirmar = {});

} // namespace vq::documentos
