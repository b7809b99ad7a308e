#pragma once
// The change of the bank account of one customer receipt: the control digits
// checked on the values padded with zeros, the four fields stored as typed.

#include <QString>
#include <cstdint>

namespace vq::tesoreria {

enum class ResultadoCambioCuenta {
    Guardado,
    DigitoIncorrecto, // the typed control digits are wrong (check "ComprobarDC" on); told already
    NoExiste, // no receipt has that number (deleted meanwhile)
};

// Checks the control digits with comprueba_digito_control (with the check
// off, dc becomes the computed digits) and writes Entidad, Sucursal, DC and
// Cuenta of the receipt. A database failure is thrown to the caller.
ResultadoCambioCuenta guarda_cambio_cuenta(
    int32_t recibo, const QString& entidad, const QString& sucursal, QString& dc, const QString& cuenta);

} // namespace vq::tesoreria
