#pragma once
// The check both trails make before they write: a text longer than its
// column is refused before any row is written.

#include "platform/db/schema.h"

#include <QList>
#include <QPair>
#include <QString>

namespace vq::auditoria {

// VqError(err::FieldTooSmall) naming the first text of `textos` (column,
// value) longer than its column of `tabla`.
void comprueba_textos(const db::TableDef& tabla, const QList<QPair<QString, QString>>& textos);

} // namespace vq::auditoria
