#pragma once
// The IBAN check digits of a domestic bank account. Customers, suppliers,
// agents, waiters and receipts keep only the start of the IBAN (the country
// code and the two check digits) beside the four fields of the account; the
// whole IBAN is that start followed by bank, branch, control digits and
// account (printed in blocks of four by formatea_bloques_cuatro).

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

} // namespace vq
