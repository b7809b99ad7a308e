/*
 * Copies rows from an origin company, opened read-only, into the open one, along two main paths
 * that share the helpers at the top. copia_tabla_maestra matches columns by name, asks its
 * questions first, then writes in one transaction and hands each article or print format it writes
 * to a CopiaLineas for its lines. Lines, discounts and pending documents are copied by position
 * instead, so the column check has to pass before the first row of such a table is written. Seeks
 * run on the first index of the destination table, which must exist. A throw before the commit
 * leaves the run uncommitted.
 */
#include "integrations/importacion.h"

#include "core/formato.h"
#include "platform/db/values.h"
#include "platform/db/server.h"
#include "platform/db/storage.h"
#include "platform/error.h"
#include "platform/windowservices.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <vector>

namespace vq::integraciones {

namespace {
    // These names are compared exactly with the table chosen by the caller to pick the special
    // paths, so they must stay equal to the texts in tablas_importacion.
    const QString kArticulos = QStringLiteral("Articulos");
    const QString kCompuestos = QStringLiteral("Articulos Compuestos");
    const QString kFormatosImpresion = QStringLiteral("Formatos Impresion Documentos");
    const QString kCamposImpresion = QStringLiteral("Campos Impresion Documentos");
    const QString kDescuentos = QStringLiteral("Tabla Descuentos");

    // Quotes a table or column name for SQL text, since many names here hold spaces. A bracket
    // inside the name would end the quoting early and the rest would be read as SQL, so such a
    // name is refused, as is an empty one. A refused column name gets the same table-not-found
    // error.
    QString corchetes_tabla(const QString& nombre)
    {
        if (nombre.isEmpty() || nombre.contains(u'[') || nombre.contains(u']'))
            throw VqError(err::TableNotFound, QStringLiteral("No se encuentra la tabla '%1'").arg(nombre));
        return u'[' + nombre + u']';
    }

    // The destination table as a table cursor on its first index.
    std::unique_ptr<db::Recordset> tabla_primer_indice(db::Database& base, const QString& tabla)
    {
        // The index is checked before the cursor opens, because the callers seek straight away and
        // a seek needs a current index.
        const db::TableDef def = base.tableDef(tabla);
        if (def.indexes.isEmpty() || def.indexes.first().fields.isEmpty())
            throw VqError(
                err::ItemNotFound, QStringLiteral("La tabla '%1' de la empresa actual no tiene índice.").arg(tabla));
        auto rs = base.openRecordset(tabla, db::RecordsetType::Table);
        rs->setIndex(def.indexes.first().name);
        return rs;
    }

    // Positions in the cursor of the fields of the table's first index.
    std::vector<int> posiciones_indice(db::Database& base, const QString& tabla, const db::Recordset& rs)
    {
        // Kept in index order, not column order, since seek takes its values in that order. An
        // index on columns 3 and 0 gives {3, 0}. The table must have an index: tabla_primer_indice
        // is called first and throws when there is none.
        std::vector<int> r;
        const db::TableDef def = base.tableDef(tabla);
        for (const QString& campo : def.indexes.first().fields)
            r.push_back(rs.fieldIndex(campo));
        return r;
    }

    // The key of a code as the engine compares it: texts without regard to case.
    QString clave_normalizada(const QVariant& v)
    {
        // Used to spot a code that comes twice in the origin while the questions are asked: "Ab1"
        // and "AB1" give the same key.
        if (v.metaType().id() == QMetaType::QString)
            return v.toString().toLower();
        return db::toText(v);
    }

    // A loose form of a code: two codes the engine may take as equal always
    // have the same loose form (case, accents and trailing blanks dropped).
    // It only spares the seek of codes that surely are not there.
    QString clave_holgada(const QVariant& v)
    {
        if (v.metaType().id() != QMetaType::QString)
            return db::toText(v);
        // Compatibility decomposition splits an accented letter into its base letter and a
        // combining mark, and the loop below drops the mark. "CAFÉ " ends up as "cafe".
        const QString d = v.toString().normalized(QString::NormalizationForm_KD);
        QString r;
        r.reserve(d.size());
        for (QChar c : d)
            if (c.category() != QChar::Mark_NonSpacing)
                r += c;
        // Only trailing blanks go; a leading blank stays part of the form, so " A1" and "A1"
        // remain different.
        while (!r.isEmpty() && r.back().isSpace())
            r.chop(1);
        return r.toCaseFolded();
    }

    // Rounds down: 3 of 8 gives 37. A total of zero gives 0 instead of dividing by it. The product
    // is taken in 64 bits, so large row counts do not overflow before the division.
    int porcentaje(int64_t hechos, int64_t total) { return total > 0 ? int(hechos * 100 / total) : 0; }

    // Both callbacks are optional, and calling an empty std::function throws, hence the test here
    // and before each call to inicio.
    void avisa_progreso(const AvisosImportacion& a, int p)
    {
        if (a.progreso)
            a.progreso(p);
    }

    // Copies every column by position; in an edited row the fields of the key
    // it was found by keep their stored values.
    void copia_por_posicion(
        const db::Recordset& origen, db::Recordset& destino, int columnas, const std::vector<int>& clave, bool editando)
    {
        // The caller chooses how many columns are copied and must have checked that both sides
        // line up that far; nothing is compared here.
        for (int k = 0; k < columnas; ++k) {
            if (editando && std::find(clave.begin(), clave.end(), k) != clave.end())
                continue;
            destino.setValue(k, origen.value(k));
        }
    }

    // The lines of a compound article (or the items of a print format), read
    // from the origin at once in the order of the query and grouped by the
    // code they belong to; each written row is matched on its key.
    class CopiaLineas {
    public:
        // Nothing is read or opened yet. Both databases are held by reference and must outlive the
        // object. The column named by campo is the one that ties a line to its parent row.
        CopiaLineas(db::Database& origen, db::Database& destino, QString tabla, QString sql, QString campo)
            : m_origen(origen)
            , m_destino(destino)
            , m_tabla(std::move(tabla))
            , m_sql(std::move(sql))
            , m_campo(std::move(campo))
        {
        }
        // nuevo_codigo: the items of a format added under a new code (all added).
        void copia(const QVariant& codigo, const QVariant& nuevo_codigo = {})
        {
            // The whole line table is read on the first call and served from memory afterwards, so
            // a run that writes no parent row never reads it.
            lee_origen();
            // A parent without lines ends here, before the destination table is opened or its
            // columns compared. Lines the destination already holds for that parent are left as
            // they are.
            const auto it = m_lineas.constFind(clave_codigo(codigo));
            if (it == m_lineas.constEnd())
                return;
            // Done once, for the first parent that has lines. The name check comes before the key
            // positions are used, because those are found in the destination and then applied to
            // origin rows.
            if (!m_rs) {
                m_rs = tabla_primer_indice(m_destino, m_tabla);
                comprueba_nombres_posicion(m_nombres, *m_rs, m_tabla);
                m_clave = posiciones_indice(m_destino, m_tabla, *m_rs);
            }
            const int columnas = m_rs->fieldCount();
            for (const QVariantList& linea : *it) {
                bool editando = false;
                if (nuevo_codigo.isValid()) {
                    m_rs->addNew();
                } else {
                    QVariantList valores;
                    for (int k : m_clave)
                        valores << linea.value(k);
                    m_rs->seek(QStringLiteral("="), valores);
                    editando = !m_rs->noMatch();
                    if (editando)
                        m_rs->edit();
                    else
                        m_rs->addNew();
                }
                for (int k = 0; k < columnas; ++k) {
                    // The key fields matched the seek, so the stored spelling of the code is kept.
                    if (editando && std::find(m_clave.begin(), m_clave.end(), k) != m_clave.end())
                        continue;
                    m_rs->setValue(k, linea.value(k));
                }
                // Must follow the column loop, which has just put the origin's own code in this
                // field.
                if (nuevo_codigo.isValid())
                    m_rs->setValue(QStringLiteral("Codigo"), nuevo_codigo);
                m_rs->update();
            }
        }

    private:
        // Grouping ignores the case of text codes, so lines stored under "ab1" are found for the
        // article "AB1". Both the grouping and the lookup have to go through this function.
        static QString clave_codigo(const QVariant& v)
        {
            return v.metaType().id() == QMetaType::QString ? v.toString().toLower() : db::toText(v);
        }
        void lee_origen()
        {
            if (m_leido)
                return;
            m_leido = true;
            auto rs = m_origen.openRecordset(m_sql, db::RecordsetType::Snapshot);
            // Names are kept apart from the rows because the snapshot is gone by the time the
            // destination is opened and compared.
            for (int k = 0; k < rs->fieldCount(); ++k)
                m_nombres << rs->fieldName(k);
            const int campo = rs->fieldIndex(m_campo);
            for (; !rs->eof(); rs->moveNext()) {
                QVariantList fila;
                fila.reserve(m_nombres.size());
                for (int k = 0; k < m_nombres.size(); ++k)
                    fila << rs->value(k);
                // Appending keeps the order of the query inside each group, so lines are written
                // in the order the SQL asked for.
                m_lineas[clave_codigo(fila.value(campo))].append(fila);
            }
        }

        db::Database& m_origen;
        db::Database& m_destino;
        QString m_tabla;
        QString m_sql;
        QString m_campo;
        bool m_leido = false;
        QStringList m_nombres;
        QHash<QString, QList<QVariantList>> m_lineas;
        std::unique_ptr<db::Recordset> m_rs;
        std::vector<int> m_clave;
    };

    // Overwrites the current row of the destination's discount table instead of matching codes.
    // The import policy plays no part here.
    int copia_descuentos(db::Database& origen, db::Database& destino, const AvisosImportacion& avisos)
    {
        auto filas = origen.openRecordset(
            QStringLiteral("SELECT * FROM ") + corchetes_tabla(kDescuentos), db::RecordsetType::Snapshot);
        if (filas->eof())
            return 0;
        // An origin without discount rows has already returned 0, so no transaction is opened for
        // it.
        db::Transaction transaccion(destino);
        auto rs = destino.openRecordset(kDescuentos, db::RecordsetType::Table);
        if (rs->eof())
            throw VqError(
                err::NoCurrentRecord, QStringLiteral("La tabla de descuentos de la empresa actual no tiene su fila."));
        // Compares every destination column, as the copy below fills them all; extra columns at
        // the end of the origin are ignored.
        comprueba_columnas_posicion(*filas, *rs, kDescuentos, false);
        // The cursor is taken to the end for the count, then has to go back to the first row or
        // the loop below would miss the earlier ones.
        filas->moveLast();
        const int64_t total = filas->recordCount();
        filas->moveFirst();
        if (avisos.inicio)
            avisos.inicio(kDescuentos);
        int cuenta = 0;
        for (int64_t j = 0; !filas->eof(); filas->moveNext(), ++j) {
            avisa_progreso(avisos, porcentaje(j, total));
            // The destination cursor never moves, so each origin row lands on the same destination
            // row and the last one read is what remains. The count returned is that of origin
            // rows.
            rs->edit();
            copia_por_posicion(*filas, *rs, rs->fieldCount(), {}, false);
            rs->update();
            ++cuenta;
        }
        transaccion.commit();
        return cuenta;
    }
} // namespace

// The list is built on the first call and lives as long as the program, so the reference can be
// kept.
const QStringList& tablas_importacion()
{
    static const QStringList tablas { QStringLiteral("Articulos"), QStringLiteral("Clientes"),
        QStringLiteral("Proveedores"), QStringLiteral("Representantes"), QStringLiteral("Familias"),
        QStringLiteral("Ofertas"), QStringLiteral("Formas de Pago"), QStringLiteral("Tipos de Impuestos"),
        QStringLiteral("Zonas"), QStringLiteral("Tabla Descuentos"), QStringLiteral("Camareros"),
        QStringLiteral("Salones"), QStringLiteral("Mesas"), QStringLiteral("Cajas"), QStringLiteral("Detalles"),
        QStringLiteral("Formatos Impresion Documentos") };
    return tablas;
}

// These texts are what politica_de compares with; one changed here alone would fall through to Si
// there.
const QStringList& politicas_importacion()
{
    static const QStringList politicas { QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Añadir"),
        QStringLiteral("Preguntar") };
    return politicas;
}

Politica politica_de(const QString& texto)
{
    // Comparisons are exact, case included: "no" is not "No" and so ends as Si, the policy that
    // overwrites.
    if (texto == QLatin1String("No"))
        return Politica::No;
    // Not a QLatin1String like its neighbours: the ñ takes two bytes in UTF-8 source and would be
    // read as two characters, so the text would never match.
    if (texto == QStringLiteral("Añadir"))
        return Politica::Anadir;
    if (texto == QLatin1String("Preguntar"))
        return Politica::Preguntar;
    return Politica::Si;
}

std::unique_ptr<db::Database> abre_empresa_origen(const QString& ruta)
{
    db::OpenOptions o;
    o.readOnly = true;
    // A file picked in the folder is that file, even where the company
    // files live on a server; there, a company's name is its schema.
    if (!ruta.isEmpty() && QFile::exists(ruta))
        return db::openLocalFile(ruta, o);
    // Reached only when no file has that path, so a file wins over a company of the same name on
    // the server.
    if (!ruta.isEmpty() && db::onServer() && db::storageExists(ruta))
        return db::Database::open(ruta, o);
    // An empty path ends here too, since both tests above require a non-empty one.
    throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(ruta));
}

DatosEmpresaOrigen lee_empresa_origen(const QString& ruta)
{
    auto base = abre_empresa_origen(ruta);
    auto rs = base->openRecordset(QStringLiteral("Datos Empresa"), db::RecordsetType::Table);
    DatosEmpresaOrigen d;
    // Only the first row is read. With an empty table the four texts stay empty and no error is
    // raised.
    if (!rs->eof()) {
        d.codigo = formatea_valor(rs->value(QStringLiteral("Codigo")));
        d.nombre = formatea_valor(rs->value(QStringLiteral("Nombre")));
        d.razon_social = formatea_valor(rs->value(QStringLiteral("Razon Social")));
        d.año = formatea_valor(rs->value(QStringLiteral("Año")));
    }
    return d;
}

void comprueba_columnas_posicion(
    const db::Recordset& origen, const db::Recordset& destino, const QString& tabla, bool hasta_origen)
{
    // Collects the names so that one comparison serves both an open origin cursor and the lines
    // CopiaLineas holds in memory.
    QStringList nombres;
    for (int k = 0; k < origen.fieldCount(); ++k)
        nombres << origen.fieldName(k);
    comprueba_nombres_posicion(nombres, destino, tabla, hasta_origen);
}

void comprueba_nombres_posicion(
    const QStringList& origen, const db::Recordset& destino, const QString& tabla, bool hasta_origen)
{
    // n is the number of columns that will be copied and otra what the other side offers. With 5
    // origin and 7 destination columns, hasta_origen compares 5 and passes if the names agree;
    // without it 7 are needed and the 5 are too few.
    const int n = hasta_origen ? int(origen.size()) : destino.fieldCount();
    const int otra = hasta_origen ? destino.fieldCount() : int(origen.size());
    if (otra < n)
        throw VqError(err::ItemNotFound,
            QStringLiteral("La tabla '%1' tiene %2 columnas en la empresa de origen y %3 en la actual: no se "
                           "puede copiar. No se ha importado nada.")
                .arg(tabla)
                .arg(origen.size())
                .arg(destino.fieldCount()));
    // Names may differ in case but not in position. The column number in the message counts from
    // 1, so k = 0 is reported as column 1.
    for (int k = 0; k < n; ++k)
        if (origen[k].compare(destino.fieldName(k), Qt::CaseInsensitive) != 0)
            throw VqError(err::ItemNotFound,
                QStringLiteral("La tabla '%1' no tiene las mismas columnas en la empresa de origen y en la actual "
                               "(columna %2: '%3' y '%4'). No se ha importado nada.")
                    .arg(tabla)
                    .arg(k + 1)
                    .arg(origen[k], destino.fieldName(k)));
}

int copia_tabla_maestra(
    const QString& origen, db::Database& destino, const OpcionesCopiaMaestra& o, const AvisosImportacion& avisos)
{
    auto bd_origen = abre_empresa_origen(origen);
    const QString& tabla = o.tabla;
    // Discounts leave by their own path before the index is looked at, because they are not
    // matched by code.
    if (tabla == kDescuentos)
        return copia_descuentos(*bd_origen, destino, avisos);

    const db::TableDef def_origen = bd_origen->tableDef(tabla);
    if (def_origen.indexes.isEmpty() || def_origen.indexes.first().fields.isEmpty())
        throw VqError(
            err::ItemNotFound, QStringLiteral("La tabla '%1' de la empresa de origen no tiene índice.").arg(tabla));
    // The origin rows are read forward, once for the questions and once for
    // the copy: none of them is kept in memory.
    const QString lectura = QStringLiteral("SELECT * FROM ") + corchetes_tabla(tabla) + QStringLiteral(" ORDER BY ")
        + corchetes_tabla(def_origen.indexes.first().fields.first()) + QStringLiteral(" ASC");
    // Counted apart because the rows come through a forward cursor. The total serves the
    // percentage, and zero ends the run before any question or transaction.
    const int64_t total = db::toLong(
        bd_origen
            ->openRecordset(QStringLiteral("SELECT Count(*) FROM ") + corchetes_tabla(tabla), db::RecordsetType::Snapshot)
            ->value(0));
    if (total == 0)
        return 0;
    auto filas = bd_origen->openCursor(lectura);

    const bool formatos = tabla == kFormatosImpresion;
    // Print formats under Anadir are all added with fresh codes. For the other tables Anadir adds
    // only codes that are missing and leaves existing rows untouched.
    const bool añade_formatos = formatos && o.politica == Politica::Anadir;
    const bool precios = o.solo_precios && tabla == kArticulos;

    // The questions come first, so that no one waits for an answer while the
    // write lock is held. A code added by an earlier row counts as existing.
    std::vector<char> sobreescribe;
    if (o.politica == Politica::Preguntar) {
        auto rs = tabla_primer_indice(destino, tabla);
        QSet<QString> vistos;
        for (; !filas->eof(); filas->moveNext()) {
            // The code is read from origin column 0 but sought on the destination's first index,
            // so column 0 has to be the first field of that index.
            const QVariant codigo = filas->value(0);
            rs->seek(QStringLiteral("="), QVariantList { codigo });
            bool si = true;
            if (!rs->noMatch() || vistos.contains(clave_normalizada(codigo)))
                si = msgBox(QStringLiteral("El registro con código ") + formatea_valor(codigo)
                             + QStringLiteral(" ya existe.\n¿Lo desea sobreescribir?"),
                         MsgIcon::Question, MsgButtons::YesNo, o.titulo)
                    == MsgResult::Yes;
            // One entry per origin row, also for rows not asked about, because the copy finds its
            // answer by position: the third row reads entry 2. Both readings must therefore give
            // the rows in the same order.
            sobreescribe.push_back(si ? 1 : 0);
            vistos.insert(clave_normalizada(codigo));
        }
        // The questions have used up the forward cursor, so the copy starts on a new one from the
        // first row.
        filas = bd_origen->openCursor(lectura);
    }

    // Columns of the destination, each with the origin column of the same
    // exact name (-1: none).
    QHash<QString, int> por_nombre;
    // Unlike the copy by position, a destination column missing in the origin is no error here: it
    // is simply not set. Names are matched with case, so "PVP1" and "pvp1" do not meet.
    for (int k = 0; k < filas->fieldCount(); ++k)
        por_nombre.insert(filas->fieldName(k), k);

    db::Transaction transaccion(destino);
    int64_t base_codigo = 0;
    // New formats are numbered on from the highest code present: with 12 as the maximum, the first
    // origin row becomes 13 and the second 14.
    if (formatos) {
        auto max = destino.openRecordset(
            QStringLiteral("SELECT Max([Codigo]) FROM ") + corchetes_tabla(kFormatosImpresion), db::RecordsetType::Snapshot);
        base_codigo = db::toLong(max->value(0));
    }
    auto rs = tabla_primer_indice(destino, tabla);
    const std::vector<int> clave = posiciones_indice(destino, tabla, *rs);
    // The codes the destination holds, read once: a row whose code is surely
    // new is added without a seek.
    QSet<QString> existentes;
    {
        const QString campo = destino.tableDef(tabla).indexes.first().fields.first();
        auto cursor = destino.openCursor(
            QStringLiteral("SELECT ") + corchetes_tabla(campo) + QStringLiteral(" FROM ") + corchetes_tabla(tabla));
        // Membership here only means that a seek is worth making; the seek decides. With "cafe"
        // stored, "CAFÉ" shares its loose form and is sought, while "TE" is added at once.
        for (; !cursor->eof(); cursor->moveNext())
            existentes.insert(clave_holgada(cursor->value(0)));
    }
    // Indexed by destination column and holding the origin column to read, or -1 to leave the
    // field alone.
    std::vector<int> fuente(size_t(rs->fieldCount()), -1);
    for (int k = 0; k < rs->fieldCount(); ++k) {
        const QString nombre = rs->fieldName(k);
        // With prices only, every other column stays at -1. An article already stored keeps those
        // fields, and one not stored yet is added with just the columns let through here.
        if (precios && !nombre.startsWith(QLatin1String("PVP")) && nombre != QLatin1String("Descripcion")
            && nombre != QLatin1String("Referencia"))
            continue;
        fuente[size_t(k)] = por_nombre.value(nombre, -1);
    }
    // Both objects are made whatever the table is, at no cost: each reads its lines only when
    // copia is first called.
    CopiaLineas compuestos(*bd_origen, destino, kCompuestos,
        QStringLiteral("SELECT * FROM [Articulos Compuestos] ORDER BY [Articulo],[Linea] ASC"),
        QStringLiteral("Articulo"));
    CopiaLineas items(*bd_origen, destino, kCamposImpresion,
        QStringLiteral("SELECT * FROM [Campos Impresion Documentos] ORDER BY [Codigo],[Ubicacion],[Linea] ASC"),
        QStringLiteral("Codigo"));

    if (avisos.inicio)
        avisos.inicio(tabla);
    int cuenta = 0;
    // j counts origin rows from 1, skipped ones included. It yields the percentage, the answer at
    // j - 1 and the new format code, so it has to advance with the cursor.
    for (int64_t j = 1; !filas->eof(); filas->moveNext(), ++j) {
        avisa_progreso(avisos, porcentaje(j - 1, total));
        bool editando = false;
        const QString holgada = clave_holgada(filas->value(0));
        // When formats get fresh codes nothing is looked up, so no row is skipped or edited. For
        // the rest, a code absent from the set goes straight to an add.
        if (!añade_formatos && existentes.contains(holgada)) {
            rs->seek(QStringLiteral("="), QVariantList { filas->value(0) });
            if (!rs->noMatch()) {
                // Leaving here also skips the lines: a row that is kept keeps its own compound
                // lines or print items.
                if (o.politica == Politica::No || o.politica == Politica::Anadir)
                    continue;
                if (o.politica == Politica::Preguntar && !sobreescribe[size_t(j - 1)])
                    continue;
                editando = true;
            }
        }
        if (editando)
            rs->edit();
        else
            rs->addNew();
        for (int k = 0; k < int(fuente.size()); ++k) {
            if (fuente[size_t(k)] < 0)
                continue;
            if (editando && std::find(clave.begin(), clave.end(), k) != clave.end())
                continue; // the code it was found by stays as stored
            rs->setValue(k, filas->value(fuente[size_t(k)]));
        }
        // Replaces the origin's code, which the loop above has just copied.
        if (añade_formatos)
            rs->setValue(QStringLiteral("Codigo"), QVariant::fromValue<qint64>(base_codigo + j));
        rs->update();
        // Lets a repeated code later in the origin be sought and treated as existing, instead of
        // being added a second time.
        existentes.insert(holgada);
        ++cuenta;
        // Lines follow once their parent row is written. Those of a renumbered format are looked
        // up by the old code and stored under the new one; an invalid QVariant means the code is
        // kept and lines are matched by key.
        if (tabla == kArticulos)
            compuestos.copia(filas->value(QStringLiteral("Referencia")));
        else if (formatos)
            items.copia(filas->value(QStringLiteral("Codigo")),
                añade_formatos ? QVariant::fromValue<qint64>(base_codigo + j) : QVariant());
    }
    transaccion.commit();
    return cuenta;
}

int traspasa_pendientes(const QString& origen, db::Database& destino, const AvisosImportacion& avisos)
{
    // One kind of pending document: its table, the condition that picks the pending rows, and its
    // line table, or null when it has none.
    struct Grupo {
        const char* tabla;
        const char* condicion;
        const char* lineas;
    };
    static const Grupo grupos[] = {
        { "Cabecera Albaranes de Venta", "[Facturado]=false", "Lineas Albaranes de Venta" },
        { "Cabecera Albaranes de Compra", "[Facturado]=false", "Lineas Albaranes de Compra" },
        { "Recibos de Clientes", "[Estado]='Pendiente'", nullptr },
        { "Pagos a Empleados", "[Estado]='Pendiente'", nullptr },
        { "Pagos a Proveedores", "[Estado]='Pendiente'", nullptr },
        { "Pagos a Representantes", "[Estado]='Pendiente'", nullptr },
        { "Pagos de Notas de Compra", "[Estado]='Pendiente'", nullptr },
        { "Cobros de Notas de Venta", "[Estado]='Pendiente'", nullptr },
    };
    auto bd_origen = abre_empresa_origen(origen);
    // Opened before the first group and committed after the last, so a duplicate in the final
    // group also undoes the earlier ones.
    db::Transaction transaccion(destino);
    int total_filas = 0;

    // Adds one origin row under its own numbers; a number the destination
    // holds already stops the whole run.
    auto añade = [&](const db::Recordset& fila, db::Recordset& rs, const QString& tabla,
                     const std::vector<int>& clave) {
        QVariantList valores;
        QStringList texto;
        // Key positions come from the destination and are applied to the origin row, which relies
        // on the column check made before the first call for that table.
        for (int k : clave) {
            valores << fila.value(k);
            texto << formatea_valor(fila.value(k));
        }
        rs.seek(QStringLiteral("="), valores);
        if (!rs.noMatch())
            throw VqError(err::DuplicateKey,
                QStringLiteral("La tabla '%1' de la empresa actual ya tiene el número %2 de la empresa de origen, "
                               "quizá traspasado antes. No se ha traspasado nada.")
                    .arg(tabla, texto.join(QStringLiteral(" / "))));
        rs.addNew();
        // Copies as many columns as the origin has; further columns at the end of the destination
        // are not set.
        copia_por_posicion(fila, rs, fila.fieldCount(), {}, false);
        rs.update();
        // Headers and lines both pass through here: one delivery note with 3 lines adds 4.
        ++total_filas;
    };

    for (const Grupo& g : grupos) {
        const QString tabla = QString::fromUtf8(g.tabla);
        auto filas = bd_origen->openRecordset(QStringLiteral("SELECT * FROM ") + corchetes_tabla(tabla)
                + QStringLiteral(" WHERE ") + QString::fromUtf8(g.condicion),
            db::RecordsetType::Snapshot);
        // A group with nothing pending is passed over before its destination table is opened, so a
        // missing index or differing columns there do not stop the run.
        if (filas->eof())
            continue;
        auto rs = tabla_primer_indice(destino, tabla);
        comprueba_columnas_posicion(*filas, *rs, tabla, true);
        const std::vector<int> clave = posiciones_indice(destino, tabla, *rs);
        const QString tabla_lineas = g.lineas ? QString::fromUtf8(g.lineas) : QString();
        std::unique_ptr<db::Recordset> rs_lineas;
        std::vector<int> clave_lineas;
        filas->moveLast();
        const int64_t total = filas->recordCount();
        filas->moveFirst();
        for (int64_t j = 0; !filas->eof(); filas->moveNext(), ++j) {
            // The percentage is per group and starts again at 0 with each one; lines do not count
            // towards it.
            avisa_progreso(avisos, porcentaje(j, total));
            añade(*filas, *rs, tabla, clave);
            if (tabla_lineas.isEmpty())
                continue;
            // The header's Numero selects its lines and goes in as a parameter, so its value needs
            // no quoting.
            auto lineas = bd_origen->openRecordset(QStringLiteral("SELECT * FROM ") + corchetes_tabla(tabla_lineas)
                    + QStringLiteral(" WHERE [Numero]=? ORDER BY [Linea] ASC"),
                db::RecordsetType::Snapshot, db::Params { filas->value(QStringLiteral("Numero")) });
            if (lineas->eof())
                continue;
            // Opened and checked at the first header that has lines, then reused for the rest of
            // the group.
            if (!rs_lineas) {
                rs_lineas = tabla_primer_indice(destino, tabla_lineas);
                comprueba_columnas_posicion(*lineas, *rs_lineas, tabla_lineas, true);
                clave_lineas = posiciones_indice(destino, tabla_lineas, *rs_lineas);
            }
            for (; !lineas->eof(); lineas->moveNext())
                añade(*lineas, *rs_lineas, tabla_lineas, clave_lineas);
        }
    }
    transaccion.commit();
    return total_filas;
}

QString texto_fin_importacion(bool resumen, const QString& tabla, int cuenta)
{
    // Without the summary, the table and the count are not used.
    QString t = QStringLiteral("Importación finalizada correctamente.");
    if (resumen)
        t += QStringLiteral("\nTotal de ") + tabla + QStringLiteral(" importados: ") + formatea_valor(cuenta);
    return t;
}

} // namespace vq::integraciones
