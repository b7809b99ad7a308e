#pragma once
// Invoicing one stored ticket: a sales invoice for the customer with the
// ticket's lines at prices net of tax (the ticket moved their stock), and
// receipts of what the ticket's payment collected, the rest pending, all in
// one transaction; then the notice and the printing. The ticket stays the
// sale the closing counts by how it was paid, linked to the invoice
// (FacturaTicket, VentaEnFactura): while that invoice stands no second
// invoice of it is written.
//
// Window-less: the windows frmFacturarTicket2 (touch screen and menu) and
// frmFacturarTicket (back office) hand in the typed fields and run acepta();
// the two differ only in their options.

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace vq::db {
class Database;
}

namespace vq::editores {

struct OpcionesFacturaTicket {
    QString nombre_ventana;
    QString titulo = QStringLiteral("Facturar un Ticket");
    QString derecho; // the right Accept asks for; empty: none
    bool consulta_no_imp_final = true; // leave out the lines of articles marked noImpFinal
    bool conserva_linea = false; // each line keeps the ticket line's number
    bool queda_abierta = false; // the window stays open for the next ticket
    // The window shows the till the ticket was charged at (where its money
    // is counted), the till of what the invoice's receipts leave owed, and
    // offers the customers file.
    bool con_caja_y_fichero = true;
    QString opcion_inicial = QStringLiteral("No");
};
const OpcionesFacturaTicket& opciones_factura_ticket_tactil(); // frmFacturarTicket2
const OpcionesFacturaTicket& opciones_factura_ticket_oficina(); // frmFacturarTicket

// The ticket price without the tax of its rate; rounded to the decimals of
// the currency (1 pesetas, 2 euros) when one is given.
double precio_neto_ticket(double precio, double iva, std::optional<int> moneda);
// A sale is on one invoice at a time: the refusal of invoicing a ticket
// whose sale is already an invoice's, naming it and what to do; empty when
// it can be invoiced.
QString rechazo_ticket_facturado(db::Database& base, int32_t ticket);

struct PeticionFacturaTicket {
    int32_t ticket = 0;
    int32_t cliente = 0;
    QString terminal = QStringLiteral("0"); // this terminal's lock mark
    int32_t caja = 0; // the till of what is owed; 0: the ticket's own
};

struct FacturaDeTicket {
    int32_t factura = 0;
};

// Why a write was refused; nothing of it was stored.
// What a ticket not yet charged is told: its invoice would say paid what
// was not handed.
QString texto_ticket_sin_cobrar(int32_t ticket);

struct TicketNoFacturable {
    enum class Motivo { EnUso, SinCobrar } motivo;
    QString marca; // the holder's lock mark (EnUso)
};

// Writes the invoice, its lines, its receipts and the ticket's links in one
// transaction. nullopt when the ticket is not on
// file. Throws TicketNoFacturable, documentos::TicketEnFactura (its sale is
// an invoice's), or the database error; either way the file is left as it
// was. tras_fila runs after each row is stored (tests).
std::optional<FacturaDeTicket> escribe_factura_ticket(const OpcionesFacturaTicket& opciones,
    const PeticionFacturaTicket& peticion, const std::function<void(const QString& tabla)>& tras_fila = {});

class FacturacionTicket : public QObject {
    Q_OBJECT
public:
    explicit FacturacionTicket(const OpcionesFacturaTicket& opciones);

    const OpcionesFacturaTicket& opciones() const { return m_opciones; }
    // The print choices and formats ("<code> - <description>"), the tills
    // ("0 - [Sin Seleccionar]" first). Failures go to the caller.
    void carga();

    int32_t CajaActual = 999; // the till the window was opened from (999: the menu)
    QString terminal = QStringLiteral("0");
    QString ticket; // bdCampo(1) as typed
    QString cliente; // bdCampo(5) as typed
    // txtCaja: the till of what the invoice leaves owed; the ticket's own
    // till when a ticket is entered, another when one is chosen.
    QString caja = QStringLiteral("0");
    QString opcion_impresion = QStringLiteral("No");
    QStringList formatos;
    QString formato;
    QStringList cajas;

    // The four-line summary of a ticket, or " ¡¡ NO EXISTE !! " (an empty or
    // non-numeric number is ticket 0).
    static QString resumen_ticket(const QString& numero);
    // Leaving the ticket number: its summary; a ticket found, other than the
    // one shown, also shows its till (caja), one not found leaves caja alone
    // (so does the same ticket left again: a till chosen for it stays).
    QString sale_ticket(const QString& numero);

    enum class Fin {
        Sigue, // a check stopped it: the window stays as it is
        Limpia, // the fields go empty, the focus to the ticket number
        Cierra, // the window closes
    };
    Fin acepta();
    bool ocupado() const { return m_ocupado; }
    std::optional<FacturaDeTicket> ultima() const { return m_ultima; }

    std::function<void(const QString& tabla)> tras_fila; // tests stop a write there

signals:
    void pide_foco(int campo);

private:
    Fin termina(bool escrita);
    void anuncia_e_imprime(int32_t factura);

    OpcionesFacturaTicket m_opciones;
    bool m_ocupado = false;
    std::optional<FacturaDeTicket> m_ultima;
    QString m_ticketDeCaja; // the ticket whose till caja took last
};

} // namespace vq::editores
