#pragma once
// Splitting a parked table ticket without its window: the lines still to
// share out (the source), parts 1 to 6 with their rows, the keyed quantity,
// the moves, the automatic division and the finishing that writes part 1 back
// to the parked ticket and the other parts as new tickets, then charges them.
//
// Part 1 stays parked on the table; parts 2 to n become new tickets of the
// same table in the till's own number series. Nothing is written before the
// finishing, which writes everything in one transaction.
//
// Kitchen marks follow the food: each row carries how much of it was already
// sent to the kitchen. A quantity moved by hand takes the sent units of its
// line first; the automatic division leaves the line's sent state on part 1
// and counts the shares of the other parts as sent, since their food is the
// one part 1 orders. Rows left in the source or in parts hidden by a lower
// part count stay on the parked ticket, after the rows of part 1.

#include "pos/cobro/resultadocobro.h"
#include "pos/ticket/ticketregistro.h"
#include "platform/currency.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vq::pos {

inline constexpr int kPartesDivision = 6;

// One grid row: a ticket line or a share of one. A row without article and
// description is blank.
struct LineaDivision {
    QString Articulo;
    QString Descripcion;
    Currency Coste;
    QString Talla;
    QString Color;
    double Cantidad = 0;
    Currency Precio;
    double Descuento = 0;
    double IVA = 0;
    // The line amount as the grid shows it.
    Currency Importe;
    // Units of it already sent to the kitchen.
    double Enviada = 0;

    bool vacia() const { return Articulo.isEmpty() && Descripcion.isEmpty(); }
};

// Quantity × price less the discount percent, rounded once to the decimals
// of the ticket's currency (1 pesetas, 2 euros; any other, the main
// currency's), halves away from zero, as the ticket's own reckoning does.
Currency importe_linea_division(double cantidad, Currency precio, double descuento, int moneda = 0);
// The share of a price among n parts for parts 1 to n − 1: price / n rounded
// to the decimals of the ticket's currency, as above.
Currency parte_precio_division(Currency precio, int partes, int moneda = 0);

// A grid: its rows (row 1 of the window is index 0; never empty, an empty
// grid holds one blank row) and the selected row.
struct RejillaDivision {
    std::vector<LineaDivision> filas { LineaDivision {} };
    int seleccionada = 0;

    bool sin_lineas() const;
    void vacia();
    LineaDivision& actual() { return filas[size_t(seleccionada)]; }
};

class DivisionTicket {
public:
    // The payment method chosen for each part (1 to 6); a charged part's
    // payment window starts on it.
    std::array<QString, kPartesDivision + 1> FormaPago {};
    // The payment methods offered beside each part: "Efectivo", "Tarjeta"
    // and those shown at the point of sale, in code order.
    static QStringList formas_pago_division();

    // Reads the ticket's table and currency and its lines in [Linea] order.
    // False when no header has that number (the grids stay empty).
    bool carga(int32_t numero);
    // Empties the source, the six parts and the keyed quantity.
    void limpia();
    // "Limpiar": every move undone, the stored lines loaded again.
    void recarga();

    int32_t numero() const { return m_numero; }
    const QString& mesa() const { return m_mesa; }
    int16_t moneda() const { return m_moneda; }
    // The ticket's discount (percent), which every part keeps.
    double descuento() const { return m_descuento; }
    // The ticket's tip (percent), which every part keeps.
    double propina() const { return m_propina; }
    // What the ticket came to when it was loaded: its lines less its
    // discount. The parts add up to it.
    Currency total_ticket() const;
    // The tip of the ticket as it was loaded: the percentage of that net.
    Currency propina_ticket() const;

    // Parts shown (2 to 6). Parts above it keep their rows.
    int partes() const { return m_partes; }
    void pon_partes(int n);

    // The keypad: a digit appended, "BORRAR".
    const QString& cantidad() const { return m_cantidad; }
    void pulsa_digito(int digito);
    void borra_cantidad() { m_cantidad.clear(); }

    void sube_linea();
    void baja_linea();

    // Readies a row of part n to receive a line: the selected row when it is
    // blank, else a blank row inserted below it.
    void nueva_linea_ticket(int n);
    // Removes a source row (0: the selected one) and selects row 1.
    void eliminar_articulo(int fila = 0);

    // The selected source line (or the keyed quantity of it) to part n. A
    // keyed quantity above the line's is refused with "Cantidad introducida
    // mayor a la disponible". False when nothing moved; the keyed quantity is
    // emptied in every case. A press with no line in the source does nothing.
    bool mueve_a_parte(int n);
    // "Mesa Aplazada >": every source line whole to part 1, from the selected
    // one; stops at a line whose move is refused and keeps it.
    void mueve_todo_a_parte1();
    // Every source line shared among the parts shown: each part gets the
    // quantity whole and an equal share of the unit price, the last one the
    // remainder. The source ends empty.
    void division_automatica();

    // What part n comes to: its rows as shown, less the ticket's discount.
    Currency total_parte(int n) const;
    // The tip part n is charged (part 1: what stays on the table), the
    // ticket's percentage of its net rounded once; the last new ticket with
    // rows takes what the others leave of the ticket's tip, so that the tips
    // add up to it (when that would turn its tip against the percentage, the
    // last one before it that can; none when none can).
    Currency propina_parte(int n) const;
    // The tips of parts 1 to the part count (index 0 unused).
    std::array<Currency, kPartesDivision + 1> propinas_partes() const;
    // What part n is charged: its net plus its tip, as the ticket screen
    // totals a ticket.
    Currency cobro_parte(int n) const;
    // Part n as it is shown and written: the last part with rows takes what
    // the others leave of the ticket (one of its prices made up for the
    // cents that the rounding of each part loses or gains: in whole cents,
    // on one unit of a row set apart when no whole row can take it, to the
    // ten-thousandth only when neither can), so that the parts add up to the
    // ticket to the cent.
    RejillaDivision parte_mostrada(int n) const;

    // The rows parked ticket keeps when the split is finished: part 1, then
    // what is still in the source and in hidden parts; each with its line
    // number (blank rows of part 1 keep their number unused).
    std::vector<std::pair<int, LineaDivision>> lineas_aparcadas() const;
    // The rows of part n (2 to the part count) with their line numbers.
    std::vector<std::pair<int, LineaDivision>> lineas_parte(int n) const;

    RejillaDivision origen;
    // Index 1 to 6; index 0 unused.
    std::array<RejillaDivision, kPartesDivision + 1> parte;

    // A finish whose write could not learn whether it was stored (the
    // server connection went inside its commit): the new tickets it made and
    // the split as it wrote it. The next finish asks the server before it
    // writes anything again.
    struct EscrituraIncierta {
        std::vector<int32_t> nuevos;
        QStringList escrito;
        db::UnknownCommit commit = 0; // the one to ask about
    };
    std::optional<EscrituraIncierta> incierta;
    // The split as a finish writes it, to tell whether it changed since.
    QStringList imagen_escrita() const;

private:
    bool mueve_linea(int n, bool avisa);
    // The price that makes the last part with rows take what the others
    // leave: its part, its row in that part's grid and the price; with
    // separa, the row keeps its price less one unit, and that unit follows
    // it as a row of its own at the price.
    struct AjusteResto {
        int parte = 0;
        size_t fila = 0;
        Currency precio;
        bool separa = false;
    };
    // A row as the adjustment leaves it: itself and, when a unit goes apart,
    // that unit.
    std::pair<LineaDivision, std::optional<LineaDivision>> ajusta_fila(
        const LineaDivision& l, const AjusteResto& a) const;
    std::optional<AjusteResto> ajuste_resto() const;
    std::vector<std::pair<int, LineaDivision>> filas_parte(int n) const;
    std::vector<std::pair<int, LineaDivision>> filas_aparcadas() const;
    // The tip of rows by the ticket's own reckoning.
    Currency propina_de(const std::vector<std::pair<int, LineaDivision>>& filas) const;
    void aplica(std::vector<std::pair<int, LineaDivision>>& lineas, int n) const;

    int32_t m_numero = 0;
    QString m_mesa;
    int16_t m_moneda = 0;
    double m_descuento = 0;
    double m_propina = 0;
    std::vector<LineaDivision> m_cargadas;
    int m_partes = 2;
    QString m_cantidad;
};

// ---- holding the ticket while it is split

// Takes the parked ticket for this terminal. A ticket another terminal holds
// is refused: its mark comes back in otro. tomado tells whether this call
// took it (so that closing the split gives it back).
struct BloqueoDivision {
    bool concedido = false;
    bool tomado = false;
    QString otro;
};
BloqueoDivision toma_ticket_division(int32_t numero, const QString& terminal);
// Frees the ticket when this terminal still holds it. A release the server
// does not take is handed to the program, which makes it when the server
// answers again; the failure still comes back.
void libera_ticket_division(int32_t numero, const QString& terminal);
// Lets go the new tickets of a split that this terminal still holds; a
// release the server does not take is the program's to make when it
// answers again.
void suelta_partes_division(const std::vector<int32_t>& numeros, const QString& terminal) noexcept;
// Why a ticket cannot be split (comprueba_ticket_guardado's answer).
QString texto_rechazo_division(const EstadoTicketGuardado& estado);
// Why a ticket with lines whose kitchen send or cancellation slip is not
// settled is not split (empty when none is): asked as the split window
// opens, before a line is moved, and again under the finish's write lock.
QString rechazo_division_cocina(db::Database& base, int32_t numero);
// Tells that refusal.
void avisa_division_cocina(const QString& texto);

// ---- finishing

// What one payment window answered.

// What finishing reaches outside the company file. The defaults are the
// receipt printers; the split window charges through the payment window
// (pos/cobro/ventanacobro.h).
struct ServiciosDivision {
    // Charges one new ticket; nothing when it cannot be charged (no charge
    // is then recorded).
    std::function<std::optional<ResultadoCobro>(int32_t numero, const QString& total, const QString& forma)> cobra;
    // The final receipt of a ticket on receipt printer 1.
    std::function<bool(int32_t formato, int32_t numero)> imprime_ticket1;
    // Every new ticket on the second receipt printer (switching to it first
    // and back afterwards); false when one did not print whole.
    std::function<bool(int32_t formato, const std::vector<int32_t>& numeros)> imprime_impresora2;
    // Called after each line row written, with its ticket and line number.
    std::function<void(int32_t numero, int linea)> tras_linea_escrita;
    // Charges and prints after the writes (off in the benchmark).
    bool cobrar = true;

    static ServiciosDivision por_defecto();
};

enum class FinDivision {
    NoConfirmado, // answered No: nothing written
    Fallido, // nothing written; the user was told why
    Hecho, // written (and charged as the payment windows said)
    SinCobrar, // written, but a charge the payment window took was not
               // stored: the user was told which ticket stays parked
};

// "Terminar": the remaining source lines stay with part 1, "¿Finalizar el
// ticket?" unless "NoPreguntarFinalizarTickets" is "Si", then one transaction
// writes part 1 over the parked ticket's lines (with Aplazado and Personas)
// and parts 2 to n as new tickets of the till; afterwards each new ticket is
// charged through its own payment window and printed as the windows say.
// The new tickets are held by terminal from that write on (when they are to
// be charged), each let go once its charge is stored, refused or given up.
// A part charged, invoiced, closed or taken by another terminal meanwhile
// opens no payment window, and its charge is refused under the write lock
// too, in the words of the ticket screen's charge.
// numeros receives the new tickets' numbers.
FinDivision termina_division(DivisionTicket& division, const QString& terminal, const ServiciosDivision& servicios,
    std::vector<int32_t>* numeros = nullptr);

// An amount as a payment window shows it, read as its currency writes it
// ("25,50", "1.234,56 €", "2.412" pesetas): nothing when it is no amount;
// an empty text is 0.
std::optional<Currency> importe_texto_cobro(const QString& texto);

} // namespace vq::pos
