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

#include "platform/db/database.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

namespace vq {

inline const QString kTablaEnviosCocina = QStringLiteral("Envios Cocina");
// The column of a ticket line that carries the key of its send's record.
inline const QString kColumnaEnvioCocina = QStringLiteral("EnvioCocina");

struct EnvioSinMarcas {
    int32_t linea = 0;
    QString articulo;
    QString descripcion;
    double cantidad = 0; // what the send took the line to
    double marcada = 0; // what the file marks as sent
    int impresora = 0;
    QString terminal;
    QDateTime fecha;
};

// The lines of ticket `numero` whose recorded send the file's marks do not
// cover, by line. None when the file has no such table.
std::vector<EnvioSinMarcas> envios_sin_marcas(db::Database& base, int32_t numero);
// Removes the records of the sends of ticket `numero`'s lines, inside the
// caller's transaction (a ticket deleted leaves none behind).
void borra_envios_ticket(db::Database& base, int32_t numero);
// The tickets that have such lines, by number.
std::vector<int32_t> tickets_con_envios_sin_marcas(db::Database& base);
// The same lines in words, one a line ("1 x Hamburguesa"), and who sent
// them and when.
QString texto_envios_sin_marcas(db::Database& base, const std::vector<EnvioSinMarcas>& envios);

} // namespace vq
