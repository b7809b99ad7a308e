#pragma once
// What a ticket still owes the kitchen: the quantity of each line already
// sent to the kitchen printers is kept in CantidadImpresa2 of its line, and
// Impreso2 says the line went out at least once.

#include "platform/db/dberrors.h"
#include "platform/error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace vq::impresion {

// True when some line of the ticket has a quantity not yet sent to the
// kitchen: the lines of articles routed to that printer code (field
// `impresora` of Articulos: 1 kitchen, 2 bar, 3 to 5 printers 3 to 5), or,
// with solo_combinados, every line whose article code holds a "+". Each line
// counts on its own (a line lowered below what was sent never hides another
// one that is new) and a printed quantity never written counts as 0.
bool hay_lineas_sin_imprimir(int32_t NumTicket, int CodigoImpresora, bool SoloCombinados);

// One line of a printed kitchen order and the quantity that went out; its
// place among the ticket's lines in line order (from 0) and its article,
// by which the ticket screen finds it among its own lines.
struct LineaComandaImpresa {
    int32_t linea = 0;
    double cantidad = 0;
    int orden = -1;
    QString articulo;
    // A line deleted since (linea 0): the key of its record, which goes
    // with the marks.
    QString clave {};
};

// A kitchen printout that went out: its printer, the lines it carried, and,
// when their marks' write did not surely reach the file, what that write met
// (a lost server, a commit whose end is unknown, any other fault).
struct ComandaImpresa {
    int32_t numero = 0;
    int impresora = 0;
    QList<LineaComandaImpresa> lineas;
    std::optional<VqError> fallo;
    // The write of unknown end, when that was what it met (0: none).
    db::UnknownCommit commit = 0;
};

// The record of one send on file: the key of each of its rows, which the
// line it names carries (EnvioCocina) through every save, merge and move.
struct NotaEnvio {
    int32_t numero = 0;
    QStringList claves;
    // Its write's commit, when that was left unknown (0: none).
    db::UnknownCommit commit = 0;
};

// The terminal whose sends are recorded from now on (its number as the
// ticket screen holds it).
void pon_terminal_envios(const QString& terminal);
// Written before the kitchen printer is asked: the lines this print is to
// carry, each up to its quantity, by the terminal and the moment, all or
// none (one transaction); each line takes the key of its row. Throws what
// the write met, and keeps it for toma_envio_sin_anotar: nothing is to be
// printed then, and the record, which the file may hold all the same (a
// commit whose end is unknown), is kept for toma_notas_por_retirar.
NotaEnvio anota_envio_cocina(int32_t NumTicket, int impresora, const QList<LineaComandaImpresa>& lineas);
// A send that printed nothing takes its record back, wherever its lines
// went since; a key the file lacks is no fault. Throws what the write met.
void retira_nota_envio(const NotaEnvio& nota);
// A print that failed took nothing: its record is to go. When the file
// cannot take that now, the record is kept for toma_notas_por_retirar.
void olvida_envio_cocina(const NotaEnvio& nota);
// The records of sends known to have printed nothing that are still to be
// taken back, and forgotten.
QList<NotaEnvio> toma_notas_por_retirar();
// Every record of the sends of the ticket's lines, once a send is over with
// its marks stored, but those under the keys `salvo`.
void olvida_envios_ticket(int32_t NumTicket, const QStringList& salvo = {});
// What the last record before a print met, and forgotten; nothing when
// every record was written.
std::optional<VqError> toma_envio_sin_anotar();

// Called once the printer took the whole job: records the printout and
// writes its marks. What the printer took was sent, whatever became of that
// write, so a write that fails is kept with the record and not thrown; the
// caller shows the lines as sent and stores them later (escribe_marcas_cocina).
void marca_lineas_impresas(int32_t NumTicket, int impresora, const QList<LineaComandaImpresa>& lineas);
// The write of the marks, all of them or none (one transaction) with the
// clearing of their record of the send; a line whose article is no longer
// the one printed is left alone. Throws what the write met.
void escribe_marcas_cocina(int32_t NumTicket, const QList<LineaComandaImpresa>& lineas);
// True when the file marks every one of the lines as sent up to its quantity
// (a line whose article changed counts as marked). Throws what the read met.
bool marcas_en_fichero(int32_t NumTicket, const QList<LineaComandaImpresa>& lineas);
// The printouts recorded since the last call, in order, and forgotten.
QList<ComandaImpresa> toma_comandas_impresas();

} // namespace vq::impresion
