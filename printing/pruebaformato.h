#pragma once
// The document a print format is tried on: the designer's preview and test
// print take the last stored document of the format's kind.

#include "platform/db/database.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace vq::impresion {

// The table of a kind's documents: the header table ("Cabecera " + kind) for
// the 13 kinds with lines, the kind's own table for the others. Exact
// comparison.
QString tabla_documentos_formato(const QString& fichero);

// The kinds without lines (work orders, receipts, payments, income and
// expenses): their formats have a header section only.
bool fichero_sin_lineas(const QString& fichero);

// The number of the last document of the kind in the key order of its table
// (the value of its first column); none when the table is empty. A kind
// whose table the company file does not hold throws VqError.
std::optional<int32_t> ultimo_documento_formato(db::Database& base, const QString& fichero);

} // namespace vq::impresion
