#pragma once
// The dialogs of the drawer and cash-machine commands of the ticket screen,
// reached by their registered names: the amount pad, the keyboard and the
// income and expenses file.

#include "pos/cajontpv.h"

namespace vq::pos {

class ServiciosCajonTpvTactiles : public ServiciosCajonTpv {
public:
    std::optional<QString> pide_importe() override;
    std::optional<QString> pide_concepto() override;
    void abre_gastos() override;
};

} // namespace vq::pos
