#pragma once
// What the ticket logic asks of the world around it, each behind a small
// interface: the touch dialogs and pickers, the customer display, the scale
// and the cancelled-order slip of the kitchen printer. The window installs
// the real ones; tests install fakes. Without one installed, a dialog is
// cancelled and a device does nothing.

#include "pos/cobro/resultadocobro.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace vq::pos {

class DialogosTicket {
public:
    virtual ~DialogosTicket() = default;
    // The article search (several may be chosen): the chosen references in
    // order, or nothing when cancelled.
    virtual std::optional<QStringList> busca_articulos() { return std::nullopt; }
    // The picker of an article's price levels (1), discount rows (2) or sizes
    // and colours (3): the first two columns of the chosen row.
    virtual std::optional<std::pair<QString, QString>> elige_tarifa(
        int modelo, const QString& referencia, int32_t cliente)
    {
        return std::nullopt;
    }
    // The touch keyboard starting with a text (details button on request).
    virtual std::optional<QString> pide_texto(const QString& inicial, bool verDetalles) { return std::nullopt; }
    // The two-column picker over two fields of a table: (first, second).
    virtual std::optional<std::pair<QString, QString>> elige_detalle(
        const QString& tabla, const QString& campo1, const QString& campo2, const QString& inicial)
    {
        return std::nullopt;
    }
    // The price-level picker: 1 to 9.
    virtual std::optional<int> elige_nivel_precio() { return std::nullopt; }
    // The touch customer dialog starting on a customer: the code accepted,
    // or nothing (or an empty text) when cancelled.
    virtual std::optional<QString> elige_cliente(int32_t inicial) { return std::nullopt; }
    // The waiter picker: the accepted waiter's code, or nothing.
    virtual std::optional<QString> elige_camarero() { return std::nullopt; }
    // The dining-room map in picker mode: the code of the table touched.
    virtual std::optional<QString> elige_mesa() { return std::nullopt; }
    // The reservations window.
    virtual void abre_reservas() {}
    // The split window over a stored ticket.
    virtual void divide_ticket(const QString& numero) {}
    // The numeric keypad in a mode (20 to 23: the header percentages and
    // amounts), starting from the current text: the number accepted, formatted
    // for the mode.
    virtual std::optional<QString> pide_numero(int modelo, const QString& actual) { return std::nullopt; }
    // The search window over the ticket headers in its parked-ticket modes:
    // 100 "Mesas Ocupadas" (parked and not invoiced, of the till caja while
    // "Mostrar Solo Caja Actual" is ticked), 101 "Incluir Ticket" (every parked
    // ticket). The number chosen, or nothing when cancelled.
    // actual: the ticket on screen, left out of the tickets to include.
    virtual std::optional<QString> busca_tickets_aplazados(int modelo, int32_t caja, const QString& actual)
    {
        return std::nullopt;
    }
    // The payment window over the ticket; not accepted when there is none.
    virtual ResultadoCobro cobra_ticket(const EntradaCobro& entrada) { return {}; }
    // The window that turns a ticket of the till into a sales invoice.
    virtual void factura_ticket(int32_t caja) {}
    // The income and expenses file on the expenses; false when this build
    // has no such window.
    virtual bool abre_gastos() { return false; }
};

// The receipt printers as the charge and the print buttons use them: the
// print engine over a stored ticket (true when the printer took the whole
// job; the kitchen marks are written only then), the kitchen quantities still
// to send, and the switch to the second printer's system printer. Without one
// installed the screen uses the engine itself.
class ImpresionTicket {
public:
    virtual ~ImpresionTicket() = default;
    virtual bool imprime_ticket_formato(int32_t formato, int32_t numero, bool soloPie, bool impresoraPropia,
        bool sinCorte, bool opcionCabecera, bool barra, int impresora, bool marcar, bool todo)
        = 0;
    virtual bool hay_lineas_sin_imprimir(int32_t numero, int codigo, bool combinados) = 0;
    virtual void guarda_impresora_actual() {}
    virtual void selecciona_impresora2() {}
    virtual void restaura_impresora() {}
};

// The customer display: one line (1 or 2) of text.
class VisorTicket {
public:
    virtual ~VisorTicket() = default;
    virtual void muestra_linea_visor(const QString& texto, int linea) = 0;
};

// One poll of the scale: the weight read (digits and ","), an empty text
// when nothing new was read, or nothing when the scale cannot be reached.
class BalanzaTicket {
public:
    virtual ~BalanzaTicket() = default;
    virtual std::optional<QString> lee_peso_balanza() = 0;
};

// The cancelled-order slip for the kitchen.
class AnulacionesCocina {
public:
    virtual ~AnulacionesCocina() = default;
    // Whether slips go out at all ("Imprimir Anulaciones."): without them
    // the kitchen is never told of a line taken off.
    virtual bool se_imprimen() const = 0;
    // True when the slip went out: the kitchen was told.
    virtual bool imprime_comanda_anulada(
        const QString& articulo, const QString& camarero, const QString& mesa, const QString& linea)
        = 0;
};

} // namespace vq::pos
