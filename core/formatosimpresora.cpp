/*
 * Holds the table of default printer formats and answers lookups by key: the stored setting is
 * read first, and the table is searched only when that setting is empty.
 */
#include "core/formatosimpresora.h"

#include "platform/settings.h"

namespace vq {

const QList<std::pair<QString, QString>>& formatos_impresora_predeterminados()
{
    static const QList<std::pair<QString, QString>> f {
        { QStringLiteral("FormatoImpresora1"), QStringLiteral("1 - Ticket") },
        { QStringLiteral("FormatoImpresoraComprobante"), QStringLiteral("2 - Comprobante") },
        { QStringLiteral("FormatoImpresoraBarra"), QStringLiteral("3 - Comanda Cocina") },
        { QStringLiteral("FormatoImpresora2"), QStringLiteral("3 - Comanda Cocina") },
    };
    return f;
}

QString formato_impresora_predeterminado(const QString& clave)
{
    // Case is ignored, so "formatoimpresora2" also finds "3 - Comanda Cocina".
    for (const auto& [k, v] : formatos_impresora_predeterminados())
        if (k.compare(clave, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QString formato_impresora_en_vigor(const QString& clave)
{
    const QString v = settings().get(QStringLiteral("OpcionesTPV"), clave);
    // A value stored as empty text counts as unset.
    return v.isEmpty() ? formato_impresora_predeterminado(clave) : v;
}

} // namespace vq
