#pragma once
// The tax-form 347 listing: for one calendar year, the customers (or the
// suppliers) whose invoiced amount with tax, less their rectifying invoices,
// reaches a threshold, with the four quarterly amounts. Invoice lines that
// stand for a delivery note pulled into the invoice ("ALBARA…") count that
// note's lines with the invoice's prompt-payment discount. Amounts are exact
// (vq::Currency, each line to the ten-thousandth); the window rounds them
// only to show them.

#include "platform/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace vq::db {
class Database;
}

namespace vq::informes {

struct Fila347 {
    QString codigo;
    QString razon_social;
    QString nif;
    Currency total;
    std::array<Currency, 4> trimestres {}; // invoices less rectifying invoices
};

struct ImporteAlbaran347 {
    Currency base;
    Currency total;
};

// tipo "Cliente" or "Proveedor"; CompraVenta "Venta" or "Compra".
struct Ambito347 {
    QString tipo;
    QString CompraVenta;
};

// The invoices and the rectifying invoices of a party dated within the
// period (both ends included): the sum of their totals with tax; on the sales
// side a rectifying invoice takes its withholding off.
Currency DevolverImporteTrimestral(
    db::Database& bd, const Ambito347& a, const QString& codigo, const QDate& desde, const QDate& hasta);
Currency DevolverImporteTrimestralRec(
    db::Database& bd, const Ambito347& a, const QString& codigo, const QDate& desde, const QDate& hasta);
// The base and total of the delivery note an invoice line names, with the
// invoice's prompt-payment discount; nothing for a number that is none.
ImporteAlbaran347 dime_importe_albaran_347(
    db::Database& bd, const QString& CompraVenta, const QString& articulo, double descuento_pp);

// The threshold typed, read with the program's regional settings (decimal
// comma, thousands point: "3.005,50"); nullopt for anything else.
std::optional<Currency> lee_umbral_347(const QString& texto);
// The threshold the window offers: 3.005,06 euros in the main currency, as text.
QString texto_umbral_347();

// The listing of a year: every party with an invoice in the year, in code
// order, whose yearly total reaches the threshold. The progress gets 0 to 100.
QList<Fila347> calcula_listado_347(
    db::Database& bd, const Ambito347& a, int anyo, Currency umbral, const std::function<void(int)>& progreso = {});

// The eight column titles.
QStringList titulos_listado_347(const QString& tipo);

} // namespace vq::informes
