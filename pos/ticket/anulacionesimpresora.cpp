#include "pos/ticket/anulacionesimpresora.h"

#include "printing/comandaanulada.h"

namespace vq::pos {

void AnulacionesImpresora::imprime_comanda_anulada(
    const QString& articulo, const QString& camarero, const QString& mesa, const QString& linea)
{
    impresion::imprime_comanda_anulada(articulo, camarero, mesa, linea);
}

} // namespace vq::pos
