#pragma once
// The base tables of the three kinds of database file: the layout a company
// file has before any upgrade step, and the tables of USUARIOS.MDB and
// AGENDA.MDB. The definition is the data file tablas_base.json, built into
// the program.

#include "platform/db/database.h"

#include <QList>

namespace vq::schema {

enum class TipoBase { Empresa, Usuarios, Agenda };

// The tables in the order they are created; each index list in the order the
// engine walks it (the first index is the one Seek uses by default).
const QList<db::TableDef>& tablas_base(TipoBase tipo);

// Creates every base table the file lacks, in one transaction. Tables that
// exist are left as they are. Returns the number of tables created.
int crea_tablas_base(db::Database& base, TipoBase tipo);

} // namespace vq::schema
