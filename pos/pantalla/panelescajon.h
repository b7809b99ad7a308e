#pragma once
// The two drawer panels of the ticket screen, laid over its middle: the
// reasons for opening the drawer, and the cash machine's change and pay-in.
// Each press runs the ticket's operation through the screen's press handler.

#include <QString>
#include <functional>

class QGroupBox;
class QPushButton;
class QWidget;

namespace vq::pos {

class TicketPantalla;

struct PanelesCajon {
    QGroupBox* frmCajon = nullptr;
    QGroupBox* frmCashkeeper = nullptr;
    // Shows each panel as the ticket says.
    void refresca(const TicketPantalla& t) const;
};

// pulsacion connects a button to an action as the screen does for its own.
PanelesCajon crea_paneles_cajon(QWidget* pantalla, TicketPantalla& t,
    const std::function<void(QPushButton*, const std::function<void()>&)>& pulsacion);

} // namespace vq::pos
