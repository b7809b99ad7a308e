#pragma once
// Maintenance of the company files without a window: freeing the tables of
// the ticket headers, repairing (compacting) a company file and making a new
// company file from the open one.

#include "platform/db/database.h"
#include "platform/db/server.h"
#include "platform/db/storage.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <vector>

namespace vq {

// The compaction work file of the repair, in the working folder.
inline const QString kFicheroReparacion = QStringLiteral("REPARA.MDB");

// Parked tickets that were invoiced stop holding their table: Aplazado
// becomes False where both Aplazado and Facturado are True; nothing else
// changes. The rows changed.
int64_t libera_mesas_facturadas(db::Database& base);
// Every ticket header, held on any terminal, is marked free (flag "0"). The
// rows changed.
int64_t libera_mesas_terminales(db::Database& base);

// A ticket a terminal holds: its number, its table, the mark of the terminal
// and that terminal's "code - description" (the mark alone when the
// terminal is not in [Terminales]).
struct MesaRetenida {
    int32_t numero = 0;
    int32_t mesa = 0;
    QString marca;
    QString terminal;
    // The lines a send of that terminal may have taken to the kitchen
    // without their marks on file, in words; empty when none.
    QString sin_marcas;
};
// The tickets held by a terminal, by number.
std::vector<MesaRetenida> mesas_retenidas(db::Database& base);
// Frees those holds in one transaction, each only while the same terminal
// still holds that ticket (one taken since the list was read stays). The
// holds freed.
int64_t libera_mesas_retenidas(db::Database& base, const std::vector<MesaRetenida>& mesas);
// A ticket no terminal holds with lines a send may have taken to the
// kitchen without their marks on file: its number, its table, those lines
// in words.
struct EnvioSinMarcasMesa {
    int32_t numero = 0;
    int32_t mesa = 0;
    QString lineas;
};
// Those tickets, by number, leaving out the ones in `retenidas`.
std::vector<EnvioSinMarcasMesa> envios_sin_marcas_sueltos(
    db::Database& base, const std::vector<MesaRetenida>& retenidas);
// What is known of such lines, in words: they may or may not be in the
// kitchen, and the next Cocina of their table asks. Empty when none.
QString aviso_envios_sin_marcas(const std::vector<MesaRetenida>& mesas, const std::vector<EnvioSinMarcasMesa>& sueltos);
// The question before freeing them: every table, ticket and terminal, and
// the lines that may have reached the kitchen without their marks, held or
// not.
QString pregunta_liberar_mesas(
    const std::vector<MesaRetenida>& mesas, const std::vector<EnvioSinMarcasMesa>& sueltos = {});

// Repairs the company file `fichero` of the working folder: a stale work
// file is removed first; the file is compacted into kFicheroReparacion, the
// compacted copy is checked whole and only then takes the company file's
// place in one rename, so the company file is never missing. The caller has
// closed its own connections. A file that another connection holds is left
// alone: VqError(err::DatabaseLocked). Any other failure leaves the company
// file as it was and removes the work file.
void repara_fichero_empresa(const QString& fichero);
// The refusal when the file is in use.
inline const QString kEmpresaEnUso = QStringLiteral(
    "La base de datos está abierta en otro terminal o en otra ventana. Ciérrela en todos y vuelva a intentarlo.");

// The tables a new company starts without, emptied in this order (headers
// before their lines).
const QStringList& tablas_vaciadas_nueva_empresa();

// The file name of a company code: two digits and ".MDB" (7 -> "07.MDB").
QString nombre_fichero_empresa(int codigo);
inline const QString kCodigoEmpresaFueraDeRango = QStringLiteral("El código de empresa ha de estar entre 1 y 99.");

// Makes the file of a new company from the open one (FicheroEmpresa, which
// stays open and in use): a consistent copy of the live file under a work
// name, whose [Datos Empresa] row takes `columnas` (column -> value) and,
// unless `conserva_movimientos`, whose documents and movements are emptied,
// all in one transaction; then compacted, and given the name "NN.MDB" only
// when complete and only if no file of that name appeared meanwhile.
// Failures remove the work files and go to the caller as VqError. Returns
// the new file's name.
QString crea_fichero_empresa(int codigo, const QVariantMap& columnas, bool conserva_movimientos);

// Copies the company file `fichero` of the working folder to the server
// `servidor` (al_servidor), or its schema there back into the working
// folder as a file, whole and checked (db::moveCompany); the source stays.
// The server the program works on otherwise is left as it was. progreso
// gets each table's name, place and the number of tables.
void copia_empresa_servidor(const QString& fichero, bool al_servidor, const db::ServerSettings& servidor,
    const std::function<void(const QString&, int, int)>& progreso = {});

} // namespace vq
