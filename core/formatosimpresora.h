#pragma once
// The print format each POS printer prints with (section "OpcionesTPV"):
// the first start writes the formats of the example company under their
// keys, and a key left unset reads as that same format wherever it is read,
// so the bill never prints as a paid receipt nor the kitchen gets prices.

#include <QList>
#include <QString>
#include <utility>

namespace vq {

// The keys with a format of their own and that format: "FormatoImpresora1"
// the customer's receipt "1 - Ticket", "FormatoImpresoraComprobante" the
// bill "2 - Comprobante", "FormatoImpresoraBarra" and "FormatoImpresora2"
// the kitchen order "3 - Comanda Cocina".
const QList<std::pair<QString, QString>>& formatos_impresora_predeterminados();
// The format of that key when it is unset; "" for a key without one.
QString formato_impresora_predeterminado(const QString& clave);
// The format in force under that key: as stored, else its default.
QString formato_impresora_en_vigor(const QString& clave);

} // namespace vq
