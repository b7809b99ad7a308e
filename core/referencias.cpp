/*
 * Reads the conventions that article codes and displayed values carry inside their text. The text
 * helpers work on the string alone, while tiene_lineas_albaran also queries the open company's
 * file and reports its own errors.
 */
#include "core/referencias.h"

#include "platform/db/database.h"
#include "platform/error.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"

namespace vq {

bool contiene_signo_mas(const QString& texto) { return texto.contains(u'+'); }

QString dime_parte_antes_mas(const QString& texto)
{
    // Only the first sign splits: "A+B+C" gives "A" here and "B+C" in dime_parte_despues_mas.
    const qsizetype p = texto.indexOf(u'+');
    return p < 0 ? QString() : texto.left(p);
}

QString dime_parte_despues_mas(const QString& texto)
{
    const qsizetype p = texto.indexOf(u'+');
    return p < 0 ? QString() : texto.mid(p + 1);
}

bool es_linea_albaran(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return false;
    return es_linea_albaran(valor.toString());
}

bool es_linea_albaran(const QString& articulo)
{
    if (articulo.size() < 6)
        return false;
    // Just these two spellings count: "ALBARAN 12" and "Albaran 12" pass, "albaran 12" does not.
    const QStringView inicio = QStringView(articulo).left(6);
    return inicio == u"ALBARA" || inicio == u"Albara";
}

bool tiene_lineas_albaran(const QString& tabla_lineas, int32_t numero)
{
    bool encontrada = false;
    try {
        db::Database& bd = base_empresa_abierta();
        // Only a table of the file itself is named in the SQL; the number is bound.
        const QString tabla = bd.tableDef(tabla_lineas).name;
        auto rs = bd.openRecordset(
            QStringLiteral("SELECT * FROM [") + tabla + QStringLiteral("] WHERE [Numero]=? ORDER BY [Linea]"),
            db::RecordsetType::Snapshot, db::Params { QVariant(qlonglong(numero)) });
        // The spelling is tested here, letter case included, and the first match ends the reading.
        while (!rs->eof()) {
            const QString articulo = formatea_valor(rs->value(QStringLiteral("Articulo")));
            if (articulo.size() > 6
                && (articulo.startsWith(QLatin1String("ALBARAN")) || articulo.startsWith(QLatin1String("Albaran")))) {
                encontrada = true;
                break;
            }
            rs->moveNext();
        }
        rs->close();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    return encontrada;
}

QString quita_parentesis_final(const QString& texto)
{
    if (texto.isEmpty() || !texto.endsWith(u')'))
        return texto;
    // For "1.234,50 (3)" p is 9 and the loop below steps back over the space to 8, which leaves
    // "1.234,50". A text that ends in ")" but has no "(" gives an empty text.
    const qsizetype p = texto.indexOf(u'(');
    if (p < 0)
        return {};
    qsizetype fin = p;
    while (fin > 0 && texto[fin - 1] == u' ')
        --fin;
    return texto.left(fin);
}

} // namespace vq
