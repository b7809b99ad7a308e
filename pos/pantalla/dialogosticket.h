#pragma once
// The touch dialogs of the ticket screen behind the ticket's dialog
// interface: the keyboard, the detail, tariff and price-level pickers, and
// the search window, which is reached by its registered name (over the
// articles, the parked tickets, and the ticket headers of "Buscar").

#include "pos/ticket/ticketregistro.h"
#include "pos/ticket/ticketservicios.h"

class QWidget;

namespace vq::pos {

class DialogosTicketTactiles : public DialogosTicket, public BuscadorTicket {
public:
    explicit DialogosTicketTactiles(QWidget* padre = nullptr)
        : m_padre(padre)
    {
    }

    // frmBuscar over Articulos by Referencia and Descripcion, several rows
    // allowed; nothing while no search window is registered.
    std::optional<QStringList> busca_articulos() override;
    std::optional<std::pair<QString, QString>> elige_tarifa(
        int modelo, const QString& referencia, int32_t cliente) override;
    std::optional<QString> pide_texto(const QString& inicial, bool verDetalles) override;
    std::optional<std::pair<QString, QString>> elige_detalle(
        const QString& tabla, const QString& campo1, const QString& campo2, const QString& inicial) override;
    std::optional<int> elige_nivel_precio() override;
    std::optional<QString> pide_numero(int modelo, const QString& actual) override;
    // The dining-room map in picker mode.
    std::optional<QString> elige_mesa() override;
    // The waiter picker of the open shift.
    std::optional<QString> elige_camarero() override;
    // frmReservas and frmDividirTicket, by their registered names.
    void abre_reservas() override;
    void divide_ticket(const QString& numero) override;
    // frmClienteTicketTacSS, by its registered name.
    std::optional<QString> elige_cliente(int32_t inicial) override;
    // frmBuscar over the ticket headers in its parked-ticket modes.
    std::optional<QString> busca_tickets_aplazados(int modelo, int32_t caja, const QString& actual) override;
    // frmBuscar over a table by its two fields (the ticket headers of
    // "Buscar"): the first field of the row chosen, or nothing when the
    // search was cancelled or no search window is registered.
    std::optional<QString> buscar(
        const QString& tabla, const QString& campo1, const QString& campo2, bool actualiza) override;
    // frmTerminarTicketso and frmFacturarTicket2, by their registered names;
    // without the payment window nothing is charged.
    ResultadoCobro cobra_ticket(const EntradaCobro& entrada) override;
    void factura_ticket(int32_t caja) override;
    // frmIngresosGastos on "Gastos", by its registered name.
    bool abre_gastos() override;

private:
    QWidget* m_padre;
};

} // namespace vq::pos
