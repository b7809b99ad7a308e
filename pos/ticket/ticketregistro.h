#pragma once
// What the ticket screen keeps of its stored tickets: the navigation set of
// its till (the numbers in order, with the current one), the search dialog it
// opens to find a ticket by number, and the loyalty balance drawn on the
// calculator button. The ticket logic that loads, saves, locks, deletes and
// browses tickets is part of TicketPantalla.

#include "documents/cobroticket.h"
#include "platform/currency.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace vq::db {
class Cursor;
class Database;
}

namespace vq::pos {

// This terminal's number as the ticket lock writes it, from the setting
// "TerminalActivo" ("3 - Barra" gives "3"; "0" when none is chosen).
QString terminal_activo_ajustes();
// Takes the terminal number for this program on the company file (kept while
// the program runs): empty when it is this program's own; otherwise what the
// screen tells, the number being none, or in use by another running program.
// When the server cannot be asked the number stays (empty) and sinRespuesta,
// if given, is set.
QString toma_terminal_propio(const QString& fichero, const QString& terminal, bool* sinRespuesta = nullptr);
QString texto_sin_terminal_propio(const QString& terminal);
// What a charge is told when the shift of the screen ("Tickets"/"UltimoTurno")
// is no longer open; empty while it is (or no shift is named).
QString turno_cerrado_cobro();
// The loyalty percentage a charge for the customer credits: 0 with loyalty
// off ("OpcionesTPV"/"fidelizacion") and for the default cash and card
// customers.
int porcentaje_fidelizacion(int32_t cliente);
// Credits the customer's loyalty balance with the percentage of a charge of
// total (in the currency moneda; the balance is kept in the main one), read
// and written inside the charge's own write. Gives the credit (0 when none).
Currency abona_fidelizacion(db::Database& base, int32_t cliente, Currency total, int moneda, int porcentaje);
// Sets the customer's loyalty balance to saldo inside the charge's write;
// gives what that moved (saldo less the balance stored).
Currency fija_saldo_fidelizacion(db::Database& base, int32_t cliente, Currency saldo);
// Keeps on the charged ticket what its charge moved on the loyalty balance,
// where the file has room for it.
void anota_fidelizacion_ticket(db::Database& base, int32_t numero, Currency movido);
// Takes back from the customer's balance what the charge of a stored ticket
// moved on it, before the ticket is deleted in the same write. Gives it.
Currency devuelve_fidelizacion_ticket(db::Database& base, int32_t numero);
// Whether a sale of total in currency moneda reaches the company's invoice
// limit (an amount of the main currency; never with "ChkLeyEsp" "1").
bool venta_en_limite_factura(Currency total, int moneda);
// Writes the sales invoice a charged sale at the invoice limit becomes, from
// its stored ticket, inside the caller's write: the ticket's lines at prices
// without their tax (their stock stays the ticket's), and receipts of what
// its payment collected as the closing counts the ticket's rows, the rest
// one receipt pending, on no till. The ticket stays the sale, linked to the
// invoice ([FacturaTicket], [VentaEnFactura]) and marked as stored as it
// ([FacturaEnLimite]); on credit it is "Facturado", no longer pending for the
// customer's invoicing. Gives the invoice's number.
int32_t factura_venta_en_limite(db::Database& base, int32_t ticket);
// What the charge of a sale that became that invoice says in place of its
// ticket's print, and so does a print of that ticket.
QString texto_venta_facturada(int32_t factura);
// Why a ticket in currency moneda cannot be charged: in the other currency
// while the company's ratio between the two is 0. Empty when it can.
QString cobro_sin_conversion(int moneda);
// The refusal of a sale at or over the invoice limit left on the tickets' or
// the card's customer.
QString texto_limite_factura_sin_cliente(int32_t limite);
// A read or write of a charge that failed: a lost server is told as a charge
// not stored, even while the loss itself was told already.
void muestra_error_cobro(const std::exception& e);
// The same for another command of the ticket screen that could not begin:
// a lost server is told as the command (its caption) not done.
void muestra_error_sin_hacer(const std::exception& e, const QString& comando);
// The settling of kitchen cancellation slips of ticket `numero` that could
// not be stored, in words: which slips reached the kitchen (impresas) and
// which did not (sin_imprimir), their lines ("2 - Hamburguesa"), that the
// ticket's next "Cocina" asks about them, and the cause.
void muestra_anulaciones_sin_guardar(
    const std::exception& e, const QStringList& impresas, const QStringList& sin_imprimir, int32_t numero);
// The mark the lock gives a screen without a number of its own for a free
// ticket: refused, never taken.
extern const QString kTicketSinTerminalPropio;
// The terminal lock of a stored ticket: its mark ("0" when free or when the
// ticket does not exist). With reservar, a free ticket is taken for the
// terminal in one conditional write and the terminal comes back; a ticket
// another terminal holds gives that terminal's mark.
QString marca_terminal_ticket(db::Database& base, int64_t numero, const QString& terminal, bool reservar);
// Lets go of the tickets of numeros that terminal holds, in one conditional
// write: a mark of another terminal stays. Gives how many were let go.
int64_t suelta_marca_terminal(db::Database& base, const std::vector<int32_t>& numeros, const QString& terminal);
// What the user is told about a ticket that the terminal of the mark holds.
QString texto_ticket_en_uso(const QString& marca);

// ---- The holds a ticket screen could not let go as it closed

// The tickets of terminal a ticket screen still held when it closed and
// could not let go (the server lost or failing): the program lets them go
// when the server answers again (every one of the terminal when todas and
// no ticket screen is open by then), each while its mark is still that
// terminal's and no ticket screen of this program took it again meanwhile.
void pasa_sueltas_al_programa(const QString& terminal, const std::vector<int32_t>& numeros, bool todas);
// A ticket screen takes numero again: it is the screen's to let go.
void retoma_suelta_del_programa(int32_t numero);
// Makes the program's releases now, unless the server is known lost (then
// at its return); a failure is told and kept for the return.
void suelta_pendientes_del_programa();
// The tickets whose release is still the program's, in order.
std::vector<int32_t> sueltas_del_programa();
// What leaving the program says of them (empty when none are left): which
// stay held, and that "Liberar Mesas" frees them.
QString aviso_sueltas_al_salir();
// The ticket screens of this program that are open.
void cuenta_pantalla_ticket(int delta);

// ---- What every write of a stored ticket checks inside its transaction

// Why a write refuses to change a stored ticket.
enum class RechazoTicket {
    Ninguno,
    NoExiste, // deleted meanwhile
    EnUso, // another terminal holds it
    EnCierre, // it went into a cash closing
    Cobrado, // the write needs it parked and it was charged meanwhile
    Cambiado, // another terminal changed it since it was shown here
};

struct EstadoTicketGuardado {
    RechazoTicket rechazo = RechazoTicket::Ninguno;
    int64_t numero = 0;
    // The holder's mark (EnUso) and the closing's number (EnCierre).
    QString flag;
    QVariant historico;
    // The cash-closing mark as read (a write that leaves it goes on with it).
    QVariant facturado;
    bool aceptado() const { return rechazo == RechazoTicket::Ninguno; }
};

// Reads the stored ticket inside the caller's write transaction, so that
// what it finds still holds when the write commits. The ticket must exist,
// be out of any cash closing and not be held by a terminal other than this
// one; with aplazado it must still be parked (a charged ticket is never
// split, moved, merged or parked again); with a fingerprint, it must still be
// the ticket that was shown (huella_ticket_guardado when it was loaded).
EstadoTicketGuardado comprueba_ticket_guardado(
    db::Database& base, int64_t numero, const QString& terminal, bool aplazado, const QByteArray& huella = {});
// A stored line as the check read it, for a write that goes on with it:
// with the article its whole code names, read with it (enFichero false when
// there is none), so that the write need not look the article up again.
struct LineaTicketLeida {
    QString articulo;
    QVariant cantidad;
    bool enFichero = false;
    QString referencia; // the article's code as stored
    bool sinStock = false; // [No Actualizar Stock]
    bool compuesto = false;
    bool ventaLocal = false; // marked as sold in the premises ([ventaLocal] = -1)
};
// The same check that, once the ticket is accepted, also hands the stored
// lines (in line order) with their articles to the write, so that they are
// read once.
EstadoTicketGuardado comprueba_ticket_guardado(db::Database& base, int64_t numero, const QString& terminal,
    bool aplazado, const QByteArray& huella, std::vector<LineaTicketLeida>* lineas);

// What a check read of a stored ticket with its lines, kept by the terminal
// that holds the ticket for its next write: the stored header's state, the
// fingerprint of the stored ticket and its lines with their articles, as the
// transaction of the check left them (its own writes, such as the hold's
// mark, included), with the file's change mark at the end of that
// transaction (db::Database::changeMark).
struct LecturaTicketGuardado {
    db::ChangeMark marca;
    int64_t numero = 0;
    bool aplazado = false;
    QVariant facturado;
    QVariant historico;
    QString flag;
    QByteArray huella;
    std::vector<LineaTicketLeida> lineas;
};
// The check with a kept read: when it is of this ticket and the file still
// has its mark (under the write lock of the caller's transaction), the
// stored ticket is exactly what that read found, and the check is made on
// it without reading the ticket again; otherwise the ticket is read. With
// leida, what the check read or took is left there (the lines only when
// asked for), for the caller to keep once its transaction commits and its
// mark is read.
EstadoTicketGuardado comprueba_ticket_guardado(db::Database& base, int64_t numero, const QString& terminal,
    bool aplazado, const QByteArray& huella, std::vector<LineaTicketLeida>* lineas,
    const LecturaTicketGuardado* retenida, LecturaTicketGuardado* leida = nullptr);

// Thrown by exige_ticket_guardado: nothing of the write may be stored.
struct TicketRechazado {
    EstadoTicketGuardado estado;
};
// comprueba_ticket_guardado that throws TicketRechazado on a refusal; the
// state of the accepted ticket.
EstadoTicketGuardado exige_ticket_guardado(db::Database& base, int64_t numero, const QString& terminal, bool aplazado,
    const QByteArray& huella = {}, std::vector<LineaTicketLeida>* lineas = nullptr,
    const LecturaTicketGuardado* retenida = nullptr);

// What the user is told about a refusal.
QString texto_rechazo_ticket(const EstadoTicketGuardado& estado);

// A fingerprint of what a person sees of a stored ticket: its header (without
// the lock and the print marks) and its lines. Any save, split, move, merge or
// charge of it by another terminal changes it. Empty when there is no such
// ticket.
QByteArray huella_ticket_guardado(db::Database& base, int64_t numero);

// A line of a ticket in the fingerprint's columns, as a write stores it.
struct LineaHuella {
    int64_t linea = 0;
    QString articulo, descripcion, talla, detalle;
    double cantidad = 0, precio = 0, descuento = 0, iva = 0;
};

// The fingerprint of a ticket whose lines were just written inside the
// caller's transaction: the stored header is read, the lines are taken as
// written (they read back the same). Empty when there is no such ticket.
QByteArray huella_ticket_escrito(db::Database& base, int64_t numero, const std::vector<LineaHuella>& lineas);
// The same after a write of the header's columns too (by name, the values as
// written): nothing is read back. A fingerprint column the write left alone
// is taken from `leidos` (by name, as the write's check read it); when one is
// in neither, or the file's form of a value cannot be told
// (db::Database::storedValues), the header is read.
QByteArray huella_ticket_escrito(db::Database& base, int64_t numero, const QList<QPair<QString, QVariant>>& cabecera,
    const QVariantMap& leidos, const std::vector<LineaHuella>& lineas);

// The same fingerprint out of rows a caller reads anyway (a load reads the
// whole header and lines): the header first, then each line in line order.
class CalculoHuellaTicket {
public:
    CalculoHuellaTicket();
    ~CalculoHuellaTicket();
    void cabecera(const db::Cursor& c);
    void cabecera(const QVariantMap& fila);
    void linea(const db::Cursor& c);
    // The same of a query whose fingerprint columns come in the
    // fingerprint's order from column `primera` on (one of the queries the
    // checks run), without looking them up by name.
    void cabecera(const db::Cursor& c, int primera);
    void linea(const db::Cursor& c, int primera);
    // The same of the current row of a cursor whose columns were all read
    // into fila (db::Cursor::views from column 0).
    void linea(const db::Cursor& c, const db::CellView* fila);
    // The header's values in the order of the fingerprint's columns, as a
    // read of them gives them.
    void cabecera(const QVariantList& valores);
    void linea(const LineaHuella& l);
    // Empty without a header.
    QByteArray resultado() const;

private:
    struct Datos;
    std::unique_ptr<Datos> d;
};

// The tickets of one till, ascending (the general set) or descending (as a
// delete leaves it), with a current one. Read once when opened: tickets other
// terminals store meanwhile come in with the next rebuild.
class NavegacionTickets {
public:
    // Reads the numbers of the till's range from the company file.
    void abre(int32_t caja, bool descendente);
    // Adds a number (a ticket just stored) in its place and makes it current.
    void anade(int32_t numero);
    // Takes the current number out; no current one afterwards.
    void quita_actual();

    bool abierto() const { return m_abierto; }
    bool general() const { return m_abierto && !m_descendente; }
    int32_t caja() const { return m_caja; }
    int64_t recordCount() const { return int64_t(m_numeros.size()); }
    bool vacio() const { return m_numeros.empty(); }
    bool bof() const { return m_pos < 0; }
    bool eof() const { return m_pos >= int(m_numeros.size()); }
    bool hay_actual() const { return !bof() && !eof(); }
    // The current number; 0 without one.
    int32_t actual() const { return hay_actual() ? m_numeros[size_t(m_pos)] : 0; }

    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = int(m_numeros.size()) - 1; }
    void moveNext();
    void movePrevious();
    // Moves to the number; false (and no move) when the set lacks it.
    bool findFirst(int32_t numero);

private:
    std::vector<int32_t> m_numeros;
    int m_pos = -1;
    int32_t m_caja = 0;
    bool m_descendente = false;
    bool m_abierto = false;
};

// The search dialog over a table: the first column of the row chosen, or
// nothing when it was cancelled.
class BuscadorTicket {
public:
    virtual ~BuscadorTicket() = default;
    virtual std::optional<QString> buscar(
        const QString& tabla, const QString& campo1, const QString& campo2, bool actualiza)
        = 0;
};

// The calculator button while the loyalty scheme is on: the balance in its
// tag, "SALDO" and the balance drawn on it in these colours (0x00BBGGRR).
struct BotonSaldo {
    bool dibujado = false;
    QString Tag;
    uint32_t BackColor = 0;
    uint32_t ForeColor = 0;
};

} // namespace vq::pos
