// The cash devices of the shift window and of the ticket screen's drawer
// button: the drawer as the terminal's settings configure it, and the
// CashKeeper and Cashlogy drivers.
#include "pos/ticket/inicioticket.h"

#include "devices/cajon.h"
#include "devices/cashkeeper.h"
#include "devices/cashlogy.h"

namespace vq::pos {

namespace {

    class DispositivosTurnoReales : public DispositivosTurno {
    public:
        void abre_cajon() override { vq::abre_cajon(); }
        // The driver tells the person why the amount could not be read.
        QString lee_saldo_cashkeeper() override
        {
            return dispositivos::consulta_saldo_cashkeeper().value_or(QStringLiteral("0,00"));
        }
        // Dropped without a connection; the reply sets the shift's balance.
        void pide_saldo_cashlogy() override { dispositivos::consulta_saldo_cashlogy(); }
    };

} // namespace

std::unique_ptr<DispositivosTurno> dispositivos_turno_reales()
{
    return std::make_unique<DispositivosTurnoReales>();
}

} // namespace vq::pos
