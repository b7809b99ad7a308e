/*
 * Writes the rows of a spreadsheet already read into memory to one table, using a list that ties
 * fields to column titles. campos_importacion and campo_clave_importacion give the fields and the
 * key of a table, and importa_hoja does the run. It first refuses unreadable cells, then converts
 * all the keys, then asks its questions, and only after that opens the transaction and writes. The
 * claves and sobreescribe vectors run parallel to the sheet's rows and link these stages. In price
 * mode existing rows are updated and none are added.
 */
#include "integrations/importacionexterna.h"

#include "core/formato.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/windowservices.h"

#include <QHash>
#include <QSet>
#include <vector>

namespace vq::integraciones {

namespace {
    const QString kArticulosHoja = QStringLiteral("Articulos");

    // Turns a failure in one cell or row into an error naming the sheet row and the field. It
    // always throws, and the message holds because its callers run before the commit.
    [[noreturn]] void fallo_fila(int fila, const QString& campo, const QString& causa)
    {
        throw VqError(err::TypeMismatch,
            QStringLiteral("La fila %1 de la hoja no se puede importar en el campo '%2': %3\nNo se ha importado "
                           "ningún registro.")
                .arg(fila)
                .arg(campo, causa));
    }

    bool es_campo_texto(db::FieldType t) { return t == db::FieldType::Text || t == db::FieldType::Memo; }

    // The key text as a value of the key field's type, as a seek compares it.
    QVariant valor_clave(const QString& texto, const db::FieldDef& campo)
    {
        // Numeric keys must be compared as numbers: the text "12" becomes the integer 12 for a
        // Long field. A conversion that throws is caught in importa_hoja, which knows the row.
        switch (campo.type) {
        case db::FieldType::Byte:
        case db::FieldType::Integer:
        case db::FieldType::Long:
            return QVariant::fromValue<qint64>(db::toLong(QVariant(texto)));
        case db::FieldType::Single:
        case db::FieldType::Double:
        case db::FieldType::Currency:
            return db::toDouble(QVariant(texto));
        default:
            return texto;
        }
    }

    // Form under which codes met earlier in the sheet are remembered; text keys that differ only
    // in case count as the same code.
    QString clave_vista(const QVariant& v)
    {
        return v.metaType().id() == QMetaType::QString ? v.toString().toLower() : db::toText(v);
    }

    int columna_titulo(const QStringList& titulos, const QString& titulo)
    {
        // An empty title means the field is not mapped. Without this test it would match a sheet
        // column whose title is blank.
        if (titulo.isEmpty())
            return -1;
        // Exact match, case included; of two columns with the same title the first is used.
        return int(titulos.indexOf(titulo));
    }
} // namespace

const QStringList& tablas_importacion_externa()
{
    static const QStringList t { QStringLiteral("Articulos"), QStringLiteral("Clientes"), QStringLiteral("Proveedores"),
        QStringLiteral("Familias") };
    return t;
}

const QStringList& politicas_importacion_externa()
{
    static const QStringList t { QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Preguntar") };
    return t;
}

QStringList campos_importacion(db::Database& base, const QString& tabla)
{
    QStringList r;
    // Linea is left out in any case of letters; the other fields keep the table's order.
    for (const db::FieldDef& f : base.tableDef(tabla).fields)
        if (f.name.compare(QLatin1String("Linea"), Qt::CaseInsensitive) != 0)
            r << f.name;
    return r;
}

QString campo_clave_importacion(db::Database& base, const QString& tabla)
{
    const db::TableDef def = base.tableDef(tabla);
    if (def.indexes.isEmpty() || def.indexes.first().fields.isEmpty())
        throw VqError(err::ItemNotFound, QStringLiteral("La tabla '%1' no tiene índice.").arg(tabla));
    // Only the first field of the index serves as key, even when the index has more.
    return def.indexes.first().fields.first();
}

int columna_clave(const QStringList& titulos, const QList<AsignacionCampo>& asignaciones, const QString& clave)
{
    // The first assignment to the key field decides. If its title is not in the sheet the result
    // is -1, and later assignments are not tried.
    for (const AsignacionCampo& a : asignaciones)
        if (a.campo.compare(clave, Qt::CaseInsensitive) == 0)
            return columna_titulo(titulos, a.titulo);
    return -1;
}

ResultadoImportacionExterna importa_hoja(
    db::Database& base, const HojaXls& hoja, const OpcionesImportacionExterna& o, const AvisosImportacion& avisos)
{
    ResultadoImportacionExterna r;
    const db::TableDef def = base.tableDef(o.tabla);
    const QString clave = campo_clave_importacion(base, o.tabla);
    const db::FieldDef* def_clave = def.field(clave);
    const int col_clave = columna_clave(hoja.titulos, o.asignaciones, clave);
    // Without a key column no row could be matched, so this is refused even for an empty sheet.
    if (col_clave < 0 || !def_clave)
        throw VqError(err::ItemNotFound,
            QStringLiteral("Debe de elegir alguna columna del fichero de origen como campo ") + clave);
    const bool precios = o.solo_precios && o.tabla == kArticulosHoja;
    if (hoja.filas.isEmpty())
        return r;

    // Each mapped field with its sheet column and definition.
    struct Destino {
        QString campo;
        int columna;
        db::FieldDef def;
    };
    // Assignments without a sheet column or without a field in the table are dropped here, so the
    // write loop can use the rest without checking.
    std::vector<Destino> destinos;
    for (const AsignacionCampo& a : o.asignaciones) {
        const int c = columna_titulo(hoja.titulos, a.titulo);
        const db::FieldDef* f = def.field(a.campo);
        if (c < 0 || !f)
            continue;
        // Leaves only the price fields. The key falls out too, which is harmless because col_clave
        // still finds the row and price mode adds none.
        if (precios && !a.campo.startsWith(QLatin1String("PVP")))
            continue;
        destinos.push_back({ a.campo, c, *f });
    }

    // A cell the import would take whose value cannot be read stops it
    // before anything is written.
    for (const CeldaIlegible& c : hoja.ilegibles) {
        // Cell columns count from 1 and col_clave from 0: a cell in column 3 belongs to index 2.
        // Cells in columns that are not imported, or in the title row, do not stop the run.
        bool usada = c.columna - 1 == col_clave;
        for (const Destino& d : destinos)
            usada = usada || c.columna - 1 == d.columna;
        if (usada && c.fila > 1)
            throw VqError(err::TypeMismatch,
                QStringLiteral("La celda %1 de la hoja '%2' (fila %3, columna %4) no tiene un valor que se pueda "
                               "leer%5. Corrija el libro y vuelva a importarlo; no se ha importado nada.")
                    .arg(nombre_celda(c.fila, c.columna), hoja.nombre)
                    .arg(c.fila)
                    .arg(c.columna)
                    .arg(c.valor.isEmpty() ? QStringLiteral(" (una fórmula sin resultado)")
                                           : QStringLiteral(" (") + c.valor + u')'));
    }

    // Row number as seen in the sheet, for messages. Where no number was recorded, index 0 is
    // taken as row 2, just below the titles.
    auto numero_fila = [&](qsizetype i) { return i < hoja.numeros.size() ? hoja.numeros[i] : int(i) + 2; };
    std::vector<QVariant> claves(size_t(hoja.filas.size()));
    for (qsizetype i = 0; i < hoja.filas.size(); ++i) {
        // Codes are matched without the blanks around them.
        const QString texto = hoja.filas[i].value(col_clave).trimmed();
        // A blank key leaves an invalid QVariant, the mark by which both loops below skip the row.
        // It enters neither of the two counts.
        if (texto.isEmpty())
            continue;
        try {
            claves[size_t(i)] = valor_clave(texto, *def_clave);
        } catch (const std::exception& e) {
            fallo_fila(numero_fila(i), clave, QString::fromUtf8(e.what()));
        }
    }

    auto rs = base.openRecordset(o.tabla, db::RecordsetType::Table);
    rs->setIndex(def.indexes.first().name);

    // The questions come first, so that no one waits for an answer while the
    // write lock is held. A code added by an earlier row counts as existing.
    std::vector<char> sobreescribe(size_t(hoja.filas.size()), 1);
    if (o.politica == Politica::Preguntar) {
        QSet<QString> vistos;
        for (qsizetype i = 0; i < hoja.filas.size(); ++i) {
            const QVariant& k = claves[size_t(i)];
            if (!k.isValid())
                continue;
            rs->seek(QStringLiteral("="), QVariantList { k });
            // The seek sees only what is stored; vistos adds the codes that earlier rows of the
            // sheet will have added by then.
            const bool existe = !rs->noMatch() || vistos.contains(clave_vista(k));
            // It is not put in vistos either, since price mode will not add it and a repeat must
            // not raise a question.
            if (!existe && precios)
                continue; // skipped: not in the table
            if (existe) {
                // Shows the code as stored when the row was found, and the sheet's own when it
                // only repeats an earlier row.
                const QVariant codigo = rs->noMatch() ? k : rs->value(0);
                sobreescribe[size_t(i)] = msgBox(QStringLiteral("El registro con código ") + formatea_valor(codigo)
                                                  + QStringLiteral(" ya existe.\n¿Lo desea sobreescribir?"),
                                              MsgIcon::Question, MsgButtons::YesNo, o.titulo)
                        == MsgResult::Yes
                    ? 1
                    : 0;
            }
            vistos.insert(clave_vista(k));
        }
    }

    db::Transaction transaccion(base);
    if (avisos.inicio)
        avisos.inicio(o.tabla);
    const int64_t filas_vista = hoja.filas.size() + 1; // the title row included
    for (qsizetype i = 0; i < hoja.filas.size(); ++i) {
        // With 9 data rows the divisor is 10, so the reports go from 10 to 90.
        if (avisos.progreso)
            avisos.progreso(int((i + 1) * 100 / filas_vista));
        const QVariant& k = claves[size_t(i)];
        if (!k.isValid())
            continue;
        // Sought again while writing, so a code added a few rows earlier is now found and edited
        // instead of added twice.
        rs->seek(QStringLiteral("="), QVariantList { k });
        if (!rs->noMatch()) {
            if (o.politica == Politica::No || (o.politica == Politica::Preguntar && !sobreescribe[size_t(i)]))
                continue;
            rs->edit();
        } else if (precios) {
            // Counted apart so that the closing message can tell how many codes had no row to
            // update.
            ++r.no_encontrados;
            continue;
        } else {
            rs->addNew();
        }
        const bool editando = rs->editMode() == db::EditMode::Edit;
        const QStringList& fila = hoja.filas[i];
        for (const Destino& d : destinos) {
            if (editando && d.campo.compare(clave, Qt::CaseInsensitive) == 0)
                continue; // the code it was found by stays as stored
            // A row shorter than the title row gives an empty text here, not an access out of
            // range.
            QString valor = fila.value(d.columna);
            // The key was sought without its blanks, so a new row has to store it that way too.
            if (d.columna == col_clave)
                valor = valor.trimmed();
            // An empty cell says nothing of a number, a date or a yes/no value.
            if (valor.isEmpty() && !es_campo_texto(d.def.type))
                continue;
            // Cut to the field's size: with a size of 30, a text of 34 characters keeps its first
            // 30. A size of 0 or less counts as 255. Memo fields are not cut.
            if (d.def.type == db::FieldType::Text) {
                const int largo = d.def.size > 0 ? d.def.size : 255;
                if (valor.size() > largo)
                    valor = valor.left(largo);
            }
            // The cell's text is handed over as it is, so a value the field does not accept shows
            // up here, where the field can still be named.
            try {
                rs->setValue(d.campo, valor);
            } catch (const std::exception& e) {
                fallo_fila(numero_fila(i), d.campo, QString::fromUtf8(e.what()));
            }
        }
        // A failure on saving concerns the whole row, so it is reported under the key field.
        try {
            rs->update();
        } catch (const std::exception& e) {
            fallo_fila(numero_fila(i), clave, QString::fromUtf8(e.what()));
        }
        ++r.guardados;
    }
    rs->close();
    // Reached only when every row went through; any earlier throw leaves without it.
    transaccion.commit();
    return r;
}

QString texto_fin_importacion_externa(
    bool resumen, const QString& tabla, const ResultadoImportacionExterna& resultado, bool solo_precios)
{
    // The shared closing text counts only the rows saved. The line on codes not found needs both
    // price mode and at least one such code, and does not depend on resumen.
    QString t = texto_fin_importacion(resumen, tabla, resultado.guardados);
    if (solo_precios && resultado.no_encontrados > 0)
        t += QStringLiteral("\nCódigos no encontrados en ") + tabla + QStringLiteral(" (no importados): ")
            + formatea_valor(resultado.no_encontrados);
    return t;
}

} // namespace vq::integraciones
