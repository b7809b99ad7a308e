#pragma once
// The kitchen's sends under way, on file ([Envios Cocina]): before a kitchen
// printer is asked, the lines it is to print, up to what quantity, by which
// terminal and when, each row under a key its line carries (EnvioCocina of
// [Lineas Tickets de Venta]) through every save, merge and move; cleared
// with the sent marks once the printer took the job, or when the terminal
// knows the print took nothing. A row whose line the file still marks
// below its quantity is a send that may have reached the kitchen without
// its marks (the terminal stopped, or lost the server, before storing
// them): the next send of the ticket and the release of its hold ask.
//
// A cancellation slip is noted in the same records, before it prints: the
// save that lowers a sent line writes, with the line still marked as the
// kitchen had it, a row whose quantity is the mark the line goes down to;
// once the slip went out the mark goes down and the row goes, in one
// transaction. A row whose line the file still marks above it is a slip
// that may have reached the kitchen without its lowered mark.

#include "platform/db/database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace vq {

inline const QString kTablaEnviosCocina = QStringLiteral("Envios Cocina");
// The column of a ticket line that carries the key of its send's record.
inline const QString kColumnaEnvioCocina = QStringLiteral("EnvioCocina");

struct EnvioSinMarcas {
    QString clave;
    int32_t linea = 0;
    QString articulo;
    QString descripcion;
    double cantidad = 0; // what the send (or the slip) took the line to
    double marcada = 0; // what the file marks as sent
    int impresora = 0;
    QString terminal;
    QDateTime fecha;
};

// The lines of ticket `numero` whose recorded send the file's marks do not
// cover, by line. None when the file has no such table.
std::vector<EnvioSinMarcas> envios_sin_marcas(db::Database& base, int32_t numero);
// Removes the records of the sends of ticket `numero`'s lines, and of the
// slips of its deleted lines, inside the caller's transaction (a ticket
// deleted leaves none behind); those under the keys `salvo` stay.
void borra_envios_ticket(db::Database& base, int32_t numero, const QStringList& salvo = {});
// The tickets that have such lines, by number.
std::vector<int32_t> tickets_con_envios_sin_marcas(db::Database& base);
// The same lines in words, one a line ("1 x Hamburguesa"), and who sent
// them and when.
QString texto_envios_sin_marcas(db::Database& base, const std::vector<EnvioSinMarcas>& envios);

// Inside the caller's transaction, the save's: the slip that lowers line
// `linea` of ticket `numero` down to the mark `hasta`, under `clave`, which
// the caller's line carries; or, with `linea` 0, the slip of a line deleted,
// `hasta` the units it cancels as a negative figure, found by the ticket
// alone. False when the file keeps no such records.
bool anota_anulacion_cocina(db::Database& base, const QString& clave, int32_t numero, int32_t linea,
    const QString& articulo, double hasta, const QString& terminal);
// Inside the caller's transaction: the records noted with ticket `de`'s
// number (its deleted lines', its lines' slips) go to ticket `a`, which
// took its lines.
void mueve_anulaciones_borradas(db::Database& base, int32_t de, int32_t a);
// Inside the caller's transaction, once the slip under `clave` went out or
// surely did not: its line's mark down to what the record says, but for the
// units `sin_decir` the kitchen was not told of, and the record gone. False
// when the record is gone already (settled elsewhere): nothing is written.
bool asienta_anulacion_cocina(db::Database& base, const QString& clave, double sin_decir = 0);
// Inside the caller's transaction, the save's: the key of a new slip of
// the line that carries `linea`, beside the line's other records (its send
// under way, its earlier slips), so that the line names them all.
QString clave_anulacion_linea(db::Database& base, const QString& linea);
// Inside the caller's transaction, the save's, before the lines are written
// again: the record of the send under way of the line that carried `clave`
// and leaves ticket `numero` (deleted) stays as a record of the ticket's
// deleted lines, for the units its mark did not cover, so that the next
// send asks about them. Its slips still to settle go: those of `vistas`
// (this terminal saw how they ended) as settled; what the others may have
// cancelled beyond the lowest mark any of them takes the line to (the
// units the deletion's own slip leaves alone, see nivel_anulaciones_linea)
// stays as a slip of the ticket's deleted lines, asked about at the next
// send. False when the line had no such send.
bool aparta_envio_linea_quitada(
    db::Database& base, const QString& clave, int32_t numero, const QStringList& vistas = {});
// The lowest mark that the slips still to settle of the line carrying
// `clave` (but those of `vistas`) take it to: what the kitchen surely still
// has of it, whichever of them reached it. Nothing when it has none.
std::optional<double> nivel_anulaciones_linea(
    db::Database& base, const QString& clave, const QString& articulo, const QStringList& vistas = {});
// Inside the caller's transaction, once the sends `envios` of ticket
// `numero` are taken as in the kitchen (their marks written): a slip noted
// for each line that is now below what the kitchen has (lowered, or
// deleted, since), as the save notes one, by `terminal`; the slips, as
// anulaciones_sin_marcas gives them.
std::vector<EnvioSinMarcas> anota_anulaciones_sobrantes(
    db::Database& base, int32_t numero, const std::vector<EnvioSinMarcas>& envios, const QString& terminal);
// Whether the slip under `clave` was settled already (its record gone from
// a file that keeps them).
bool anulacion_asentada(db::Database& base, const QString& clave);
// The lines of ticket `numero` whose recorded slip the file's marks do not
// follow (the mark still above where the slip takes it), by line, then the
// recorded slips of its deleted lines (line 0, nothing marked).
std::vector<EnvioSinMarcas> anulaciones_sin_marcas(db::Database& base, int32_t numero);
// The same in words, one a line ("2 x Hamburguesa": the units cancelled),
// and who printed them and when.
QString texto_anulaciones_sin_marcas(db::Database& base, const std::vector<EnvioSinMarcas>& anulaciones);

// Whether ticket `numero` has a recorded send (first) or slip left without
// its marks, without the lines' words: one read of its lines' records, one
// of those noted with its number and, for a line's slip, its marks.
enum class CocinaSinMarcas { Ninguna, Envio, Anulacion };
CocinaSinMarcas cocina_sin_marcas(db::Database& base, int32_t numero);

// Of the records of sends under the keys `claves`, those still on file
// whose line (ticket `numero`'s) still owes the kitchen units beyond its
// mark: what a send meant to print them again did not get out.
QStringList envios_con_lineas_por_enviar(db::Database& base, int32_t numero, const QStringList& claves);
// The quantity of ticket `numero`'s line that carries the key `clave` for
// the article `articulo`; nothing when no line of the ticket carries it.
std::optional<double> cantidad_linea_de_envio(
    db::Database& base, int32_t numero, const QString& clave, const QString& articulo);

} // namespace vq
