/*
 * Compares texts with the sizes in a table definition and throws at the first that is too long;
 * columns that are unknown or not Text are skipped.
 */
#include "audit/textoscolumnas.h"

#include "platform/error.h"

namespace vq::auditoria {

void comprueba_textos(const db::TableDef& tabla, const QList<QPair<QString, QString>>& textos)
{
    for (const auto& [columna, texto] : textos) {
        const db::FieldDef* campo = tabla.field(columna);
        if (!campo || campo->type != db::FieldType::Text)
            continue;
        // A Text column with no declared size counts as 255 characters; a text of exactly the
        // limit passes.
        const int tamano = campo->size > 0 ? campo->size : 255;
        if (texto.size() > tamano)
            throw VqError(err::FieldTooSmall,
                QStringLiteral("El campo '%1' de '%2' admite %3 caracteres y el texto '%4' tiene %5")
                    .arg(campo->name, tabla.name)
                    .arg(tamano)
                    .arg(texto)
                    .arg(texto.size()));
    }
}

} // namespace vq::auditoria
