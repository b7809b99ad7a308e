#pragma once
// A box that holds an amount of one currency: the key it takes, how its text
// reads, and the words that refuse a text that is no amount. The whole rule
// of such a box, shared by every window that has one.
//
// Where the currency has decimals, a point typed is the decimal comma (as
// every figure box takes it). Where it has none (pesetas as a first start
// sets them), a point typed stays the thousands mark it is in every figure
// the program writes: "1.500" is fifteen hundred, and the box shows it so.
// The text reads as the box shows it (`lee_importe`), and an amount of a
// currency without decimals holds no fraction: "1,5" pesetas is refused in
// words, never rounded to 2 nor taken as a fraction.

#include "platform/currency.h"
#include "platform/db/schema.h"

#include <QString>
#include <optional>

namespace vq {

// The decimals of currency 1 (pesetas) or 2 (euros) as the company sets them.
int decimales_de_moneda(int moneda);
// The main currency as such a box takes it: 1 (pesetas) or 2 (euros).
int moneda_principal();

// The key code to let into an amount box of that currency (0 drops it):
// digits, control keys, "-" where negatives go and one comma; the point as
// said above. texto_activo: the box's text before the key.
int filtra_tecla_importe(int tecla, bool negativos, const QString& texto_activo, int moneda);

// The amount the box's text holds, as the box shows it; nothing for a text
// that is no figure and, in a currency without decimals, for one with a
// fraction. An empty text is no figure either.
std::optional<Currency> lee_importe_tecleado(const QString& texto, int moneda);

// The words that refuse such a text: "La cifra «.500» no es un número." or
// "La cifra «1,5» lleva decimales, y un importe en Pesetas no los tiene.";
// empty for a text that reads.
QString texto_importe_rechazado(const QString& texto, int moneda);

// The refusal in a box: the words above, then what became of the text
// (despues), titled titulo.
void dice_importe_rechazado(const QString& texto, int moneda, const QString& despues, const QString& titulo = {});

// Whether a stored column holds an amount of money (a price, a cost, an
// amount, a risk), so that a figure typed for it (a new value, a bound of a
// range, a sought value) follows the rule above; a rate, a quantity or a
// measure keeps its decimal point. A column of the Currency type is one
// whatever its name.
bool es_columna_importe(const QString& columna, db::FieldType tipo);

// A box that holds either kind of figure: its key filter (an amount of
// moneda, or a rate or quantity with the decimal comma).
int filtra_tecla_cifra(int tecla, bool importe, const QString& texto_activo, int moneda);

} // namespace vq
