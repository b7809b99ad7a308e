/*
 * Reads and writes the e-invoicing fields of sales invoice headers and the rows of ORGANISMOS
 * through the open company database, and turns list entries, tool output and tax codes into values
 * a window can use. Reads turn Null into an empty text, and writes through sin_nulo store an empty
 * text rather than Null. Invoice writes go through documentos::escribe_documento_mostrado, while
 * centre writes open their own transaction. The last three functions are pure text parsing and
 * need no open company.
 */
#include "integrations/datosface.h"

#include "core/basedatos2.h"
#include "core/estado.h"
#include "documents/escrituramostrada.h"
#include "platform/db/database.h"
#include "platform/error.h"

#include <QRegularExpression>
#include <algorithm>

namespace vq::integraciones {

namespace {
    // An empty text is stored as such, never as Null.
    QVariant sin_nulo(const QString& t) { return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t); }

    // A column the table lacks reads like a Null one, as an empty text. With the SELECT * in
    // lee_datos_face, an invoice table without some of these columns can still be read.
    QString texto_de(const db::Cursor& c, const QString& nombre)
    {
        const int i = c.fieldIndex(nombre);
        if (i < 0)
            return {};
        const QVariant v = c.value(i);
        return v.isNull() ? QString() : v.toString();
    }
} // namespace

std::optional<DatosFace> lee_datos_face(int32_t factura)
{
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT * FROM [Cabecera Facturas de Venta] WHERE [Numero] = ?"), { factura });
    if (c->eof())
        return std::nullopt;
    DatosFace d;
    d.razon_social = texto_de(*c, QStringLiteral("Razon Social"));
    for (size_t i = 0; i < kColumnasFace.size(); ++i)
        d.columnas[i] = texto_de(*c, kColumnasFace[i]);
    return d;
}

void actualiza_campo_factura(int32_t factura, const QString& columna, const QString& texto)
{
    actualiza_campos_factura(factura, { { columna, texto } });
}

void actualiza_campos_factura(int32_t factura, const std::vector<std::pair<QString, QString>>& campos)
{
    // Column names cannot be bound as parameters, so they are spliced into the UPDATE below; this
    // check limits them to kColumnasFace. It covers the whole list before the first write, so one
    // unknown name leaves the invoice untouched.
    for (const auto& [columna, texto] : campos)
        if (std::find(kColumnasFace.begin(), kColumnasFace.end(), columna) == kColumnasFace.end())
            throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección."));
    // The invoice's window, where it shows this one, takes the write as its
    // own: its next save is not refused for it.
    documentos::escribe_documento_mostrado(QStringLiteral("Cabecera Facturas de Venta"), factura, [&](db::Database&) {
        for (const auto& [columna, texto] : campos)
            ejecuta_sql_empresa(
                QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET [%1] = ? WHERE [Numero] = ?").arg(columna),
                { sin_nulo(texto), factura });
    });
}

std::optional<Organismo> lee_organismo(const QString& codigo)
{
    auto c = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT [CentreCode], [Name], [Address], [PostCode], [Town], [Province], [CountryCode] "
                       "FROM [ORGANISMOS] WHERE [CentreCode] = ?"),
        { codigo });
    if (c->eof())
        return std::nullopt;
    const auto t = [&](int i) {
        const QVariant v = c->value(i);
        return v.isNull() ? QString() : v.toString();
    };
    // The indexes follow the SELECT list and the member order of Organismo; change all three
    // together.
    return Organismo { t(0), t(1), t(2), t(3), t(4), t(5), t(6) };
}

void guarda_organismo(const Organismo& o)
{
    db::Database& base = base_empresa_abierta();
    db::Transaction t(base);
    // The code is bound through sin_nulo because a comparison with Null matches no row: a null
    // code would then be inserted again at each save.
    auto c = base.openCursor(QStringLiteral("SELECT COUNT(*) FROM [ORGANISMOS] WHERE [CentreCode] = ?"), { sin_nulo(o.CentreCode) });
    const bool existe = !c->eof() && c->value(0).toLongLong() > 0;
    // Releases the counting cursor before the write on the same connection.
    c.reset();
    if (existe)
        base.execute(QStringLiteral("UPDATE [ORGANISMOS] SET [CentreCode] = ?, [Name] = ?, [Address] = ?, "
                                    "[PostCode] = ?, [Town] = ?, [Province] = ?, [CountryCode] = ? "
                                    "WHERE [CentreCode] = ?"),
            { sin_nulo(o.CentreCode), sin_nulo(o.Name), sin_nulo(o.Address), sin_nulo(o.PostCode), sin_nulo(o.Town),
                sin_nulo(o.Province), sin_nulo(o.CountryCode), sin_nulo(o.CentreCode) });
    else
        base.execute(QStringLiteral("INSERT INTO [ORGANISMOS] ([CentreCode], [Name], [Address], [PostCode], [Town], "
                                    "[Province], [CountryCode]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { sin_nulo(o.CentreCode), sin_nulo(o.Name), sin_nulo(o.Address), sin_nulo(o.PostCode), sin_nulo(o.Town),
                sin_nulo(o.Province), sin_nulo(o.CountryCode) });
    t.commit();
}

QString codigo_entrada_organismo(const QString& entrada)
{
    const qsizetype guion = entrada.indexOf(u'-');
    // A hyphen at 0 must stop here, since left(-1) returns the whole text. In "L1 - Oficina" the
    // hyphen is at 3, so left(2) gives "L1".
    if (guion <= 0)
        return {};
    return entrada.left(guion - 1);
}

QStringList alias_de_listado(const QByteArray& salida)
{
    static const QRegularExpression kSaltos(QStringLiteral("[\\r\\n]+"));
    return QString::fromLocal8Bit(salida).split(kSaltos, Qt::SkipEmptyParts);
}

int entrada_impuesto(const QString& codigo)
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    // "03" gives 2; "6", "0" and "abc" give 5.
    if (!ok || n < 1 || n >= 6)
        return 5;
    return n - 1;
}

} // namespace vq::integraciones
