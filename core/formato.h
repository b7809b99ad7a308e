#pragma once
// Value formatting and text conversions that every screen uses to move values
// between the database, the screen, SQL text and paper. Numbers follow the
// Spanish regional settings (decimal comma, thousands point) and dates are
// written day-month-year with hyphens, whatever the machine's locale.

#include "platform/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace vq {

// Kinds of quantity of formatea_valor; each takes its number of decimals
// from the open company (estado().Decimales...).
namespace tipo_valor {
    constexpr int Pesetas = 1; // DecimalesPesetas
    constexpr int Euros = 2; // DecimalesEuros
    constexpr int Cantidades = 3; // DecimalesCantidades
    constexpr int Descuento = 4; // DecimalesDescuento
    constexpr int Total = 5; // DecimalesTotal
    constexpr int CantidadTicket = 6; // DecimalesCantTicket
    constexpr int RelacionMonedas = 9; // 2 to 6 decimals
    constexpr int Codigo = 99; // five digits with leading zeros
} // namespace tipo_valor

// The text the program shows, prints or writes into SQL for a value, by its
// type: whole numbers as plain digits (kind 99: "00000"; a width pads with
// zeros); Single, Double and Currency values with the decimals of the kind
// (no kind: "###,###,###,##0" when whole, otherwise the general number form);
// dates "dd-mm-yyyy" (the zero date gives ""); texts unchanged; yes/no
// values "Si" / "No"; Null "".
QString formatea_valor(const QVariant& valor, std::optional<int> tipo = std::nullopt, int ancho = 0);
// What formatea_valor writes for a date of that day and time, without the
// QVariant: "dd-mm-yyyy", "" for the zero date (30-12-1899 at 0:00:00).
QString formatea_fecha(const QDate& dia, const QTime& hora);

// An amount as formatea_valor writes it, in either currency, read back
// exactly: "." only groups the thousands and "," marks the decimals, so
// "2.412" is two thousand four hundred and twelve and "2.412,5" carries a
// half. A sign may come first; blanks and the currency's sign ("€", "Pts")
// around the figure are passed over. Nothing for an empty text and for one
// that is no figure (a misplaced grouping mark, a second comma, letters).
// Beyond four decimals it rounds halves away from zero.
std::optional<Currency> lee_importe(const QString& texto);

// What the user typed back into a number or a date; the empty text gives 0
// (the zero date). A text that is no number gives 0 while CapturaErrores is
// on and throws VqError otherwise; texto_a_byte and texto_a_fecha always
// throw. The whole-number conversions round halves to even.
double texto_a_double(const QString& texto);
// texto_a_single reads the texts of single-precision boxes ("-" gives 0, a
// leading "--" is dropped) but keeps every digit: amounts, rates and
// quantities are never narrowed to seven digits.
double texto_a_single(const QString& texto);
int32_t texto_a_long(const QString& texto);
int16_t texto_a_entero(const QString& texto);
uint8_t texto_a_byte(const QString& texto);
QDateTime texto_a_fecha(const QString& texto);

// The number after the first ":" of a caption ("Mesa: 12" gives 12), or of
// the whole text when it has none.
int32_t dime_numero_tras_dos_puntos(const QString& texto);
// The code in front of " - " in a combo entry ("12 - Nombre" gives 12); 0 and
// a beep when the text has no separator or the code is no number. An empty
// separator means "-".
int32_t extrae_codigo_texto(const QString& texto, const QString& separador = {});

// The text cut into blocks of four characters from the left, separated by one
// blank (the last block may be shorter): "ES9121000418" gives "ES91 2100
// 0418". The width is not read; the blocks are always four characters.
QString formatea_bloques_cuatro(const QString& texto, int ancho = 4);

// An amount of currency moneda (1 or 2) shown in the other currency: an
// amount of currency 1 divided by the ratio RelacionMonedas with the decimals
// of kind 2, any other multiplied by it with those of kind 1, exact; the
// empty text when the ratio is 0.
QString importe_otra_moneda(Currency importe, int moneda);

// An amount in the other currency: multiplied (or, with dividir, divided) by
// the ratio RelacionMonedas once, exactly, and rounded once, halves away from
// zero, to the decimals given (0 to 4). A division by a ratio of 0 throws.
Currency convierte_moneda(Currency importe, bool dividir, int decimales);
// The same with the ratio given (a company's rules read elsewhere).
Currency convierte_con_relacion(Currency importe, bool dividir, int decimales, double relacion_monedas);
// The decimals a formatea_valor kind writes (amounts, quantities, discounts,
// totals and ticket quantities; the other kinds whole units), as the
// company's state holds them.
int decimales_importe(int tipo);

// A due date moved onto the payment days of a customer or supplier (0 = no
// day); a day the month lacks becomes its 28th.
QDate ajusta_dias_pago(const QDate& fecha, int dia_pago1, int dia_pago2);

// The caption of a touch button on two lines: a text of more than 12
// characters is cut after the last blank among its first 12, or after the
// 12th when they hold none; nothing is trimmed, so the two lines joined give
// the text back. dime_segunda_linea is empty for 12 characters or fewer.
QString dime_primera_linea(const QString& texto);
QString dime_segunda_linea(const QString& texto);

// An amount in Spanish words in capitals; currency 1 takes the feminine
// forms; without sin_moneda the currency text of the settings follows the
// words and the cents are written as words followed by " CENTIMOS". A
// negative amount begins with "MENOS ".
QString convierte_importe_letras(Currency importe, int moneda, bool sin_moneda);

} // namespace vq
