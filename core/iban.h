#pragma once
// The IBAN check digits of a domestic bank account. Customers, suppliers,
// agents, waiters and receipts keep only the start of the IBAN (the country
// code and the two check digits) beside the four fields of the account; the
// whole IBAN is that start followed by bank, branch, control digits and
// account (printed in blocks of four by formatea_bloques_cuatro). The bank
// of an entity code, its BIC and name, comes from the table BIC.

#include <QString>

namespace vq {

// The country code in capitals and the two check digits (ISO 7064 MOD 97-10)
// of the account (bank, branch, control digits and account joined; blanks
// are ignored); the empty text for an empty account, "ZZZZ" when they cannot
// be computed (a character that is no digit, a country code of other than
// letters).
QString calcula_iban(const QString& cuenta, const QString& pais);

// The question every IBAN button asks: the country code, "ES" proposed; a
// cancelled box gives the empty text.
QString pregunta_pais_iban();

// The BIC of the bank whose entity code (NRBE) is exactly the one given (not
// trimmed nor padded: "49" does not find "0049"), from the table BIC of the
// open company file; without one, eleven "X" with rellena set, else the
// empty text. A missing table is an error to the caller.
QString dime_bic(const QString& entidad, bool rellena);
// The bank's name, or the empty text.
QString dime_nombre_banco(const QString& entidad);

} // namespace vq
