/*
 * Turns the name of a receipt kind into a filled TipoRecibo. The position of the name in the fixed
 * list drives the later choices, so reordering that list changes the words and the party of the
 * kinds. Slots are written by zero-based index while entrada() counts from one, and the two
 * questions come last because they read slots filled earlier.
 */
#include "treasury/tiporecibo.h"

#include "platform/error.h"

namespace vq::tesoreria {

const QStringList& nombres_tipos_recibo()
{
    static const QStringList nombres { QStringLiteral("Recibos de Clientes"),
        QStringLiteral("Cobros de Notas de Venta"), QStringLiteral("Pagos a Proveedores"),
        QStringLiteral("Pagos de Notas de Compra"), QStringLiteral("Pagos a Representantes"),
        QStringLiteral("Pagos a Camareros") };
    return nombres;
}

TipoRecibo establece_tipo_recibo(const QString& NombreDocumento)
{
    const int n = int(nombres_tipos_recibo().indexOf(NombreDocumento));
    if (n < 0)
        throw VqError(err::Generic, QStringLiteral("Tipo de recibo desconocido: %1").arg(NombreDocumento));
    TipoRecibo t;
    t.textos[0] = NombreDocumento;
    if (n == 0) {
        t.textos[1] = QStringLiteral("recibo ");
        t.textos[9] = QStringLiteral("Numero Recibo");
        t.boton_banco = true;
    } else if (n == 1) {
        t.textos[1] = QStringLiteral("cobro ");
        t.textos[9] = QStringLiteral("Numero Cobro");
    } else {
        t.textos[1] = QStringLiteral("pago ");
        t.textos[9] = QStringLiteral("Numero Pago");
    }
    const char* parte[4][4] = {
        { "Clientes", "Cliente", "Razon Social", "Factura" },
        { "Proveedores", "Proveedor", "Razon Social", "Factura" },
        { "Representantes", "Representante", "Nombre", "Factura" },
        { "Camareros", "Camarero", "Nombre", "Parte Trabajo" },
    };
    // Kinds 0 and 1 share the customers row and 2 and 3 the suppliers row: "Pagos de Notas de
    // Compra" is n = 3, so p = 1 and entrada(11) becomes "Proveedores".
    const int p = n < 2 ? 0 : n < 4 ? 1 : n == 4 ? 2 : 3;
    for (int k = 0; k < 4; ++k)
        t.textos[size_t(10 + k)] = QString::fromUtf8(parte[p][k]);
    t.etiqueta_documento = p == 3 ? QStringLiteral("P.Trabajo:") : QStringLiteral("Factura:");
    const char* palabras[] = { "del ", "un ", "el ", "mostrado ", "primer ", "ultimo ", "nuevo " };
    for (int k = 0; k < 7; ++k)
        t.textos[size_t(2 + k)] = QString::fromUtf8(palabras[k]);
    t.PreguntaCambios = QStringLiteral("El ") + t.palabra()
        + QStringLiteral("actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    // The pieces carry their own trailing blanks, so kind 0 gives "¿Guardar los datos del recibo
    // actual?".
    t.PreguntaGuardar = QStringLiteral("¿Guardar los datos ") + t.entrada(3) + t.palabra() + QStringLiteral("actual?");
    return t;
}

} // namespace vq::tesoreria
