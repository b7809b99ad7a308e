#include "treasury/cambiocuenta.h"

#include "core/estado.h"
#include "core/validaciones.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/settings.h"

namespace vq::tesoreria {

ResultadoCambioCuenta guarda_cambio_cuenta(
    int32_t recibo, const QString& entidad, const QString& sucursal, QString& dc, const QString& cuenta)
{
    const QChar cero(u'0');
    const QString banco_sucursal = entidad.rightJustified(4, cero) + sucursal.rightJustified(4, cero);
    const QString numero = cuenta.rightJustified(10, cero);
    comprueba_digito_control(dc, banco_sucursal, numero);
    if (settings().get(QStringLiteral("Opciones"), QStringLiteral("ComprobarDC")) == u"Si"
        && dc != calcula_digitos_control(banco_sucursal, numero))
        return ResultadoCambioCuenta::DigitoIncorrecto;
    const auto& base = estado().BaseDatosEmpresa;
    if (!base)
        throw VqError(err::Generic, QStringLiteral("No hay ninguna empresa abierta."));
    // One statement: the four fields change together or not at all.
    const int64_t filas = base->execute(
        QStringLiteral("UPDATE [Recibos de Clientes] SET [Entidad] = ?, [Sucursal] = ?, [DC] = ?, [Cuenta] = ? "
                       "WHERE [Numero Recibo] = ?"),
        { entidad, sucursal, dc, cuenta, recibo });
    return filas > 0 ? ResultadoCambioCuenta::Guardado : ResultadoCambioCuenta::NoExiste;
}

} // namespace vq::tesoreria
