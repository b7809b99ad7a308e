#pragma once
// A stored ticket and the sales invoice its sale became: at the invoice
// limit, invoiced by hand ("Facturar Ticket", on the till and in the back
// office) or with its customer's other tickets. The ticket stays the sale
// (its payment rows are what the closing counts, its lines what moved the
// stock); the invoice is its paper. Every route that writes, changes,
// deletes, rectifies or offers either of the pair asks here: which invoices
// hold a ticket's sale, whether an invoice is made of tickets, what a
// refusal says; and the pair's marks and the invoice's receipts are written
// here.

#include "documents/clientefactura.h"
#include "documents/cobroticket.h"

#include <QDate>
#include <map>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <vector>

namespace vq::db {
class Database;
}

namespace vq::documentos {

// ---- What is asked about the pair

// An invoice of a customer's tickets made one an article names its article
// on its first line ("Referencia: " and the code) and each ticket it took
// lines of on those lines ("Alb. " and the ticket's number): which of a
// ticket's articles an invoice holds is read back from the invoices
// themselves, in a file of any age.
inline const QString kPrefijoTicketPorArticulo = QStringLiteral("Alb. ");
inline const QString kPrefijoReferenciaArticulo = QStringLiteral("Referencia: ");

// By ticket, the articles of it that invoices by article hold, each with
// the lowest such invoice; the invoice `salvo` (one being deleted) is left
// out. Read in blocks of bound numbers over the invoices' lines.
std::map<int32_t, std::map<QString, int32_t>> articulos_en_facturas(
    db::Database& base, const std::vector<int32_t>& tickets, int32_t salvo = 0);


// The sales invoices a stored ticket's sale is part of, in ascending order,
// all of them: the one its marks name ([VentaEnFactura], [FacturaTicket])
// and every invoice by article that holds lines of it; for a ticket
// invoiced to its customer without marks (a file of an earlier version),
// the stored invoices whose lines name it. Empty when none: the ticket is a
// sale of its own.
std::vector<int32_t> facturas_de_venta_ticket(db::Database& base, int32_t ticket);
// The invoices whose headings ("Fac. Simp. Nº: " and the number) name each
// ticket, read once over every invoice's lines for a reader of many tickets
// invoiced without marks, instead of a search of them for each ticket.
// The ticket an invoice line's heading names ("Fac. Simp. Nº: " and its
// number ending the text, as the search of one ticket's heading matches
// it); 0 for any other line.
int32_t ticket_de_encabezado(const QString& descripcion);
struct TicketsEnEncabezados {
    bool leidos = false;
    std::map<int32_t, std::vector<int32_t>> facturas;
};
std::vector<int32_t> facturas_de_venta_ticket(db::Database& base, int32_t ticket, TicketsEnEncabezados* encabezados);
// The invoice made of a stored ticket (at the limit, or invoiced on its
// own: [FacturaTicket]); 0 when none.
int32_t factura_del_ticket(db::Database& base, int32_t ticket);
// The invoice a stored ticket's sale was stored as at the invoice limit
// ([FacturaEnLimite]): that invoice is the sale's paper, and its ticket is
// not printed. 0 for every other ticket, one invoiced by hand or to its
// customer included, whose ticket prints as any other.
int32_t factura_en_limite_del_ticket(db::Database& base, int32_t ticket);
// Whether the sales invoice is made of stored tickets: [FacturaTicket] or
// [VentaEnFactura] of a ticket names it, or it is an invoice of a
// customer's tickets by article (its first line "Referencia: ", and a line
// "Alb. " that names a ticket those invoices hold), whichever of the run it
// is. The tickets moved its lines' stock, so the invoice books none of its
// own and gives none back, and its receipts are the sale's: they go with it.
bool factura_de_tickets(db::Database& base, int32_t factura);
// The column of a rectifying sales invoice that names the document made of
// tickets it rectifies (an invoice of tickets, or a rectifying invoice of
// one), as that document was when the rectifying invoice was written; 0 for
// every other one; -1 for one of an earlier version known to rectify an
// invoice of tickets when which of them could not be told.
inline const QString kColumnaRectificaTickets = QStringLiteral("FacturaDeTickets");
// Whether the rectifying sales invoice rectifies an invoice made of tickets:
// as that invoice, it took no stock and gives none back, and its receipts
// go with it.
bool rectificativa_de_tickets(db::Database& base, int32_t rectificativa);
// The columns of a rectifying invoice (sales and purchase) that name the
// document it rectifies, as the conversion that wrote it was asked: its kind
// ("Facturas de Venta", "Notas de Venta", "Facturas de Compra") and number;
// "" and 0 for one typed anew, or of an earlier version whose document could
// not be told.
inline const QString kColumnaTipoRectificado = QStringLiteral("TipoRectificado");
inline const QString kColumnaNumeroRectificado = QStringLiteral("NumeroRectificado");
// The header table of the rectifying invoices of a kind that has them; ""
// for any other kind.
QString tabla_rectificativas_de(const QString& tipo);
// The standing rectifying invoices that name the document of that kind as
// the one they rectify, in ascending order. While one stands the document is
// not deleted: the rectifying invoice and its receipts would name a document
// that is gone, and its number would be taken again (for an invoice of
// tickets, the tickets would owe the sale again beside it).
std::vector<int32_t> rectificativas_de_documento(db::Database& base, const QString& tipo, int32_t numero);
// The refusal of deleting such a document, naming its rectifying invoices.
QString texto_documento_rectificado(const QString& tipo, int32_t numero, const std::vector<int32_t>& rectificativas);
// Either question by the document's kind ("Facturas de Venta", "Facturas
// Rectificativas de Venta"); false for any other kind.
bool documento_de_tickets(db::Database& base, const QString& tipo, int32_t numero);

// Where ticket sales are added to invoice sales (an article's, a family's or
// a customer's figures), a ticket whose sale became a sales invoice (at the
// invoice limit, invoiced on its own or with its customer's tickets:
// [VentaEnFactura] of its header) is that invoice's sale and counts once, as
// the invoice. The condition that keeps every other ticket, over the ticket
// header named alias ("C", "M"), as " AND (...)" to append to a WHERE part;
// empty when the file's tickets carry no such link. Where the sums are of
// an article's lines, lineas names the ticket lines' alias: a ticket line is
// then left out only when its invoice holds a line of the same article (an
// invoice of a customer's tickets by article names the tickets, not the
// article, on its lines: the article's sale stays the ticket line's).
QString y_ticket_sin_venta_en_factura(db::Database& base, const QString& alias, const QString& lineas = {});
// Over a ticket line (alias lineas) and its header (alias): the condition
// that an invoice by article holds it, i.e. its ticket's sale is that
// invoice's for the line's article, kept in the ticket's figures at the
// invoice's price without the tax. Every other line a ticket keeps of its
// sale (all of an uninvoiced ticket, the articles no invoice holds of one
// invoiced in part) counts at the ticket's price. Found by the invoice
// lines' article index from the ticket's number; "0=1" when the file's
// tickets carry no such link.
QString linea_ticket_en_factura_por_articulo(db::Database& base, const QString& alias, const QString& lineas);
// Over a ticket header (alias): the condition that keeps a ticket whose
// sale is at least in part its own (no invoice holds it, or invoices by
// article hold only some of its articles), where a customer's tickets are
// read one by one (its figures tab: how many, and what each still
// charges). Empty when the file's tickets carry no such link.
QString y_ticket_con_venta_propia(db::Database& base, const QString& alias);

// ---- What a ticket whose sale is an invoice's is refused

// What a ticket whose sale is an invoice cannot be put through alone, nor
// invoiced again (a sale is on one invoice at a time).
// Cambiar: ring, price, quantity, discount, tip, customer, lines included
// into it, a save or a charge.
enum class UsoTicketFacturado { Eliminar, Dividir, Incluir, Facturar, Cambiar };
// The refusal of that command on the ticket, naming its invoices and what to
// do instead (to invoice it to another customer, its invoice goes first).
QString texto_ticket_en_factura(int32_t ticket, const std::vector<int32_t>& facturas, UsoTicketFacturado uso);
// Thrown inside a write that would delete or replace such a ticket: nothing
// of the write may be stored.
struct TicketEnFactura {
    int32_t ticket = 0;
    std::vector<int32_t> facturas;
};
// Throws TicketEnFactura when the ticket's sale is an invoice.
void exige_ticket_sin_factura(db::Database& base, int32_t ticket);

// ---- What is written of the pair

// The payment of a stored ticket as the cash closing reads it, from its
// header's columns (names compared without regard to case). A header whose
// [Aplazado] says it is still parked handed nothing.
PagoTicketCierre pago_ticket_guardado(const QVariantMap& cabecera);
// The receipts of a sales invoice made of a charged ticket, inside the
// caller's write: what the ticket's payment rows collected, method by
// method, "Pagado" up to the invoice's total, the rest "Pendiente" in the
// instalments of the invoice's payment method (one on the day without).
// Those collected are on no till (Caja 0), as their money is the till's
// through the ticket's rows; those pending on caja_pendiente, whose closing
// counts them once they are paid.
// Gives how the sale was paid: the methods that collected and whether a part
// is owed (what nombra_forma_pago_de_venta names the invoice's method by).
CobroDeVenta cobra_factura_limite(db::Database& base, int32_t factura, int32_t cliente, int moneda, const QDate& fecha,
    PagoTicketCierre pago, int32_t caja_pendiente);
// Whether a receipt of the invoice (its [Estado] and [Descripcion]) is one
// cobra_factura_limite wrote as collected by the till's payment rows: the
// money is the ticket's, not one a person collected on the receipt.
bool recibo_cobrado_en_caja(int32_t factura, const QString& estado, const QString& descripcion);
// Marks the stored ticket as the sale of the invoice, inside the caller's
// write: [FacturaTicket] and [VentaEnFactura] name it (its sale counts once,
// as the invoice), with en_limite [FacturaEnLimite] says it was stored as
// it; a ticket on credit is "Facturado", no longer among the customer's
// pending tickets. Each mark where the file has its column.
void anota_venta_en_factura(db::Database& base, int32_t ticket, int32_t factura, bool en_limite);

} // namespace vq::documentos
