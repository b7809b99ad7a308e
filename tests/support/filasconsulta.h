#pragma once
// The rows a query gives, for a test to compare at a glance.

#include "platform/db/cursor.h"
#include "platform/db/database.h"

#include <QStringList>
#include <QVariantList>

namespace vq::test {

// Each row its fields as text joined by '|'.
inline QStringList filas_consulta(db::Database& base, const QString& sql, const QVariantList& p = {})
{
    QStringList r;
    auto c = base.openCursor(sql, p);
    for (; !c->eof(); c->moveNext()) {
        QStringList f;
        for (int i = 0; i < c->fieldCount(); ++i)
            f << c->text(i);
        r << f.join(u'|');
    }
    return r;
}

} // namespace vq::test
