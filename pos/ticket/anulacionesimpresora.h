#pragma once
// The cancelled-order slip of the ticket screen, printed on the kitchen or bar
// printer of the article.

#include "pos/ticket/ticketservicios.h"

namespace vq::pos {

class AnulacionesImpresora : public AnulacionesCocina {
public:
    bool se_imprimen() const override;
    bool imprime_comanda_anulada(
        const QString& articulo, const QString& camarero, const QString& mesa, const QString& linea) override;
};

} // namespace vq::pos
