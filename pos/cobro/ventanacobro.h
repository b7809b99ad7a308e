#pragma once
// The payment window "frmTerminarTicketso" reached by its registered name:
// its inputs set as properties, shown modal, its results read after it has
// closed.

#include "pos/cobro/resultadocobro.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace vq::pos {

// Charges the stored ticket of that number and total (as text) with the
// payment under way (CobroEnCurso); nothing when no payment window is
// registered.
std::optional<ResultadoCobro> cobra_ticket_ventana(int32_t numero, const QString& total, const QString& forma = {});

// Shows the payment window with these inputs and reads its results once it
// has closed; nothing when no payment window is registered. The caller sets
// CobroEnCurso first.
std::optional<ResultadoCobro> abre_ventana_cobro(const EntradaCobro& entrada);

} // namespace vq::pos
