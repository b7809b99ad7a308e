#pragma once
// The shift-opening window's logic: the shifts of this terminal as tiles,
// entering an open shift, opening a closed one with its waiter and opening
// balance, and the drawer. The choice is handed on through the settings
// "Tickets"/"UltimoTurno", "UltimaCaja" and "UltimoCamarero".

#include "platform/currency.h"

#include <QRect>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace vq::pos {

// The cash devices the window and the ticket screen's drawer button use.
// The program installs the real ones at start (they are also what answers
// before anything is installed); tests install a fake.
class DispositivosTurno {
public:
    virtual ~DispositivosTurno() = default;
    // Opens the cash drawer; a failure is reported by the device itself.
    virtual void abre_cajon() = 0;
    // The amount the CashKeeper machine holds, in currency units as text;
    // "0,00" when it reports a failure.
    virtual QString lee_saldo_cashkeeper() = 0;
    // Sends the level request "#T#" to the Cashlogy connector; its reply,
    // handled later, becomes the opening balance of the shift in "UltimoTurno".
    virtual void pide_saldo_cashlogy() = 0;
};
DispositivosTurno& dispositivos_turno();
void instala_dispositivos_turno(std::unique_ptr<DispositivosTurno> d);
// The drawer of devices/cajon and the cash machines' drivers.
std::unique_ptr<DispositivosTurno> dispositivos_turno_reales();

// One tile: the shift as read when the window loaded, and where it goes
// (pixels, inside the panel).
struct TurnoTile {
    QString codigo;
    QString nombre;
    QString estado;
    QRect tile;
    int topCodigo = 0;
    int topNombre = 0;
    bool abierto() const { return estado == QLatin1String("Abierto"); }
};

// The position of tile i: six to a row, the seventh starting a second row.
void coloca_tile(TurnoTile& t, int i, const TurnoTile* anterior);

// The dialogs a touch may open, given by the window (tests script them).
struct DialogosTurno {
    // The waiter picker: the waiter's code, or nothing when closed without a choice.
    std::function<std::optional<QString>()> elige_camarero;
    // The opening-amount dialog: the amount it holds once it closes (what
    // its Resultado gives), or nothing when no amount could be asked.
    std::function<std::optional<Currency>()> pide_importe;
    // The shifts file, shown so that waiters can be assigned.
    std::function<void()> muestra_turnos;
};

class InicioTicket {
public:
    // The shifts for every terminal (Terminal 0) and for this one, in the
    // order the file gives them. Errors go to the caller.
    void carga();
    const QVector<TurnoTile>& turnos() const { return m_turnos; }
    int terminal() const { return m_terminal; }

    // A touch on tile i; true when the shift was entered (the window closes).
    bool toca(int i, const DialogosTurno& dialogos);
    // The drawer button: logs "Abrir TPV" and opens the drawer.
    void abre_cajon();

    bool Entrada = false;

private:
    void entra(const QString& codigo, const QString& caja);

    QVector<TurnoTile> m_turnos;
    int m_terminal = 0;
};

} // namespace vq::pos
