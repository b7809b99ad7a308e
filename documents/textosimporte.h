#pragma once
// Two small texts of the print formats and the statistics: the colour a
// print-format item's colour name stands for, and an amount in the main
// currency followed, when the company shows dual amounts, by the same amount
// in the other currency.

#include <QString>
#include <QVariant>
#include <cstdint>

namespace vq::documentos {

// red + 256 x green + 65536 x blue of the named colour of the classic
// 16-colour palette; any other name (exact, letter case included) is black.
int32_t dime_color_qb(const QString& nombre);

// The amount with the main currency's decimals and, with MonedaDual on,
// " (" and the amount in the other currency followed by that currency's
// name (texto_de_moneda: currency 1 "TextoMonedaPrincipal", currency 2
// "TextoMonedaSecundaria" of "Opciones") and ")".
QString formatea_importe_dos_monedas(const QVariant& importe);
// The caption of the choice of amounts in both currencies: "Importes en ",
// the main currency's name, " y " and the other's, in the order the amounts
// show them.
QString texto_importes_dos_monedas();

} // namespace vq::documentos
