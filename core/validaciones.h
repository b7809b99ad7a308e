#pragma once
// Checks of Spanish identity and address data while the user types it: the
// province of a postal code, the control letter of a NIF and the control
// digits of a bank account. They work on the texts of the boxes concerned:
// the window passes the box texts and puts back what changed.

#include <QString>
#include <cstdint>

namespace vq {

// The province of a postal code by its first two characters as typed
// ("06800" gives "Badajoz"); "" for a prefix with no province.
QString provincia_codigo_postal(const QString& codigo_postal);
// Sets provincia to the province of the postal code when the code is a
// number whose prefix has one; otherwise leaves it as it was.
void asigna_provincia_cp(const QString& codigo_postal, QString& provincia);

// The control letter of a NIF number ("TRWAGMYFPDXBNJZSQVHLCKE" by the
// number modulo 23).
QChar letra_nif(int32_t numero);
// Upper-cases nif; when it begins with a digit and is not exactly eight
// digits followed by the right letter, shows "Error, la letra del NIF/CIF no
// corresponde con el dato. Revise el número de NIF/CIF.".
void comprueba_letra_nif(QString& nif);

// Whether a Spanish tax identifier carries the right check character: a
// DNI (eight digits and their letter), a NIE (X, Y or Z, seven digits and
// the letter of the number they make), a NIF of K, L or M (seven digits and
// their letter) or the CIF of an entity (its letter, seven digits and a
// control digit or the control letter JABCDEFGHI standing for it). Blanks
// and hyphens are left out, letters taken in any case, and an "ES" in
// front is the country's prefix.
bool nif_valido(const QString& nif);

// The two control digits of a bank account: bank and branch (8 digits) and
// account number (10 digits). A character that is no digit counts 0 while
// CapturaErrores is on and throws VqError(err::TypeMismatch) otherwise.
QString calcula_digitos_control(const QString& banco_sucursal, const QString& cuenta);
// With the setting "ComprobarDC" = "Si" checks digitos_control (message
// "Error, el dígito de control no es correcto. Revise todos los campos
// bancarios." when it differs); otherwise sets it to the computed digits.
void comprueba_digito_control(QString& digitos_control, const QString& banco_sucursal, const QString& cuenta);

} // namespace vq
