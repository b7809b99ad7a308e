/*
 * Passes both calls unchanged to the printing functions and returns their answers, so whether
 * voided orders are printed is decided there.
 */
#include "pos/ticket/anulacionesimpresora.h"

#include "printing/comandaanulada.h"

namespace vq::pos {

bool AnulacionesImpresora::se_imprimen() const
{
    return impresion::se_imprimen_anulaciones();
}

bool AnulacionesImpresora::imprime_comanda_anulada(
    const QString& articulo, const QString& camarero, const QString& mesa, const QString& linea)
{
    return impresion::imprime_comanda_anulada(articulo, camarero, mesa, linea);
}

} // namespace vq::pos
