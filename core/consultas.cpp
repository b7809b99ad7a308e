/*
 * Finds and updates single records by key in the company file, and answers whether a user holds a
 * right stored in USUARIOS.MDB. Table look-ups go mainly through busca_por_clave, which places a
 * table recordset on an index; callers test noMatch() before they read a column. Rights go through
 * lee_acceso_usuario, which keeps one connection and a cache of answers in the context's
 * BaseUsuarios, good for as long as the file's change mark stays the same. The public look-ups
 * turn an exception into an error box and a neutral result, except busca_campo_tabla, which lets
 * it reach the caller.
 */
#include "core/consultas.h"

#include "platform/context.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace vq {

namespace {

    VqError campo_desconocido(const QString& campo)
    {
        return VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección (%1)").arg(campo));
    }

    // The name of a column as the table defines it; unknown names are refused.
    QString campo_conocido(const db::TableDef& def, const QString& campo)
    {
        const db::FieldDef* f = def.field(campo);
        if (!f)
            throw campo_desconocido(campo);
        return f->name;
    }

    // Decides which text keys clave_para turns into a Double. Types not listed count as not
    // numeric.
    bool es_numerico(db::FieldType t)
    {
        switch (t) {
        case db::FieldType::Byte:
        case db::FieldType::Integer:
        case db::FieldType::Long:
        case db::FieldType::Currency:
        case db::FieldType::Single:
        case db::FieldType::Double:
            return true;
        default:
            return false;
        }
    }

    // The key as the index's first field takes it: a typed number for a
    // number field, as the engine converts it on a seek.
    QVariant clave_para(const db::TableDef& def, const db::IndexDef& indice, const QVariant& clave)
    {
        // A key that is not a QString goes to the seek as it came, and so does any key when the
        // index names no field the definition knows.
        const db::FieldDef* f = indice.fields.isEmpty() ? nullptr : def.field(indice.fields.first());
        if (!f || clave.metaType().id() != QMetaType::QString)
            return clave;
        // A typed "12" on a Long field is sought as the number 12.
        if (es_numerico(f->type))
            return QVariant(vb::cdbl(clave));
        if (f->type == db::FieldType::Date)
            return QVariant(vb::cdate(clave));
        return clave;
    }

    // A table recordset of the table, on index n of its definition, sought
    // with "=" and the key. Null when n is past the last index.
    std::unique_ptr<db::Recordset> busca_por_clave(
        db::Database& bd, const QString& tabla, const QVariant& clave, int n, db::TableDef* def_out = nullptr)
    {
        const db::TableDef def = bd.tableDef(tabla);
        // n counts from 0, so asking for the second index (n = 1) of a table that has one index
        // throws here.
        if (n >= def.indexes.size())
            throw VqError(err::ItemNotFound,
                QStringLiteral("Elemento no encontrado en esta colección (índice %1 de %2)").arg(n).arg(tabla));
        auto rs = bd.openRecordset(def.name, db::RecordsetType::Table);
        const db::IndexDef& indice = def.indexes[n];
        rs->setIndex(indice.name);
        rs->seek(QStringLiteral("="), QVariantList { clave_para(def, indice, clave) });
        // Hands over the definition already read, so that callers can check a column name against
        // the same one.
        if (def_out)
            *def_out = def;
        return rs;
    }

    bool existe_en(db::Database& bd, const QString& tabla, const QVariant& clave, int n)
    {
        auto rs = busca_por_clave(bd, tabla, clave, n);
        const bool hay = !rs->noMatch();
        rs->close();
        return hay;
    }

    // The one connection to USUARIOS.MDB of this run.
    struct BaseUsuarios {
        QString ruta;
        std::shared_ptr<db::Database> base;
        // The rights read from it (by user and right) since it had this
        // change mark, read before them: while it still has it, nothing was
        // written to the file since, and they are as stored.
        std::optional<db::ChangeMark> marcaDerechos;
        // Keyed by user, the separator U+001F and the right in capitals. Refusals are kept as well
        // as grants.
        QHash<QString, bool> derechos;
    };
    BaseUsuarios& base_usuarios_guardada() { return context().part<BaseUsuarios>(); }

    db::Database& base_usuarios()
    {
        BaseUsuarios& b = base_usuarios_guardada();
        const QString ruta = inProgramFolder(QStringLiteral("USUARIOS.MDB"));
        // The kept connection serves while it is open and the program folder still gives the same
        // path; otherwise a new one replaces it.
        if (b.base && b.base->isOpen() && b.ruta == ruta)
            return *b.base;
        // The old connection is let go before the new one opens. If opening throws, base stays
        // null and the next call tries again.
        b.base.reset();
        bool exclusivo = false;
        b.base = abrir_base_datos(ruta, exclusivo, false, QStringLiteral(";PWD=") + estado().ClaveBaseUsuarios);
        b.ruta = ruta;
        return *b.base;
    }

    // After a failure the connection is opened anew at the next call.
    void olvida_base_usuarios_si_falla(const std::exception& e)
    {
        const auto* v = dynamic_cast<const VqError*>(&e);
        // ItemNotFound speaks of a wrong table, index or column name, not of the connection, so
        // the connection is kept. Any other error, including one that is not a VqError, drops it.
        if (!v || v->numero() != err::ItemNotFound)
            base_usuarios_guardada().base.reset();
    }

    // Shared body of the two dime_campo_tabla functions; formateado chooses between formatea_valor
    // and the plain vb::cstr text, for the code as well as the value. An error before the text is
    // built shows the box and leaves the result empty.
    QString campo_de_tabla(const QString& tabla, const QVariant& clave, const QString& campo, bool con_codigo,
        bool con_aviso, bool formateado)
    {
        QString resultado;
        try {
            db::Database& bd = base_empresa_abierta();
            db::TableDef def;
            auto rs = busca_por_clave(bd, tabla, clave, 0, &def);
            // Checked before the match is tested, so an unknown column is reported even when the
            // key has no record.
            const QString columna = campo_conocido(def, campo);
            const QString codigo = formateado ? formatea_valor(clave) : vb::cstr(clave);
            if (!rs->noMatch()) {
                const QVariant v = rs->value(columna);
                QString valor;
                if (formateado) {
                    valor = formatea_valor(v);
                } else {
                    // A Null has no plain text, so it is raised as an error that the catch below
                    // shows. The formatted branch hands Null to formatea_valor instead.
                    if (db::isNull(v))
                        throw VqError(vb::kInvalidUseOfNull, QStringLiteral("Uso no válido de Null"));
                    valor = vb::cstr(v);
                }
                // For key 7 and value Bar this gives "7 - Bar" with the code, or "Bar" without it.
                resultado = con_codigo ? codigo + QStringLiteral(" - ") + valor : valor;
            } else if (con_codigo) {
                // For a missing key 7, con_codigo gives "7 - " and kNoExiste when con_aviso is
                // set, or just "7" when it is not.
                resultado = con_aviso ? codigo + QStringLiteral(" - ") + kNoExiste : codigo;
            } else {
                resultado = con_aviso ? kNoExiste : QString();
            }
            rs->close();
        } catch (const std::exception& e) {
            muestra_error(e);
        }
        return resultado;
    }

} // namespace

bool existe_registro(const QString& tabla, const QVariant& clave)
{
    try {
        return existe_en(base_empresa_abierta(), tabla, clave, 0);
    } catch (const std::exception& e) {
        // The caller gets false both for a missing record and for a failed read; the box shown
        // here is what tells them apart.
        muestra_error(e);
        return false;
    }
}

bool existe_registro_segundo_indice(const QString& tabla, const QVariant& clave)
{
    try {
        // A table with a single index ends in the error box and false, as busca_por_clave throws
        // for index 1.
        return existe_en(base_empresa_abierta(), tabla, clave, 1);
    } catch (const std::exception& e) {
        muestra_error(e);
        return false;
    }
}

bool existe_usuario(const QString& tabla, const QVariant& clave)
{
    try {
        return existe_en(base_usuarios(), tabla, clave, 0);
    } catch (const std::exception& e) {
        olvida_base_usuarios_si_falla(e);
        muestra_error(e);
        return false;
    }
}

namespace {
    // The right as read; nothing when it could not be read (the failure
    // was told already; always, when a press of the person asked for it).
    std::optional<bool> lee_acceso_usuario(
        const QString& usuario, const QString& derecho, bool guardando = false, bool pulsacion = false)
    {
        // "C" and two or three digits.
        const auto forma = [](const QString& d) {
            // Length 3 or 4 with the letter: "C53" and "c151" pass, "C5" and "C1510" do not. The
            // digits are compared with '0' to '9', so digits of other scripts are refused.
            if (d.size() < 3 || d.size() > 4 || (d[0] != u'C' && d[0] != u'c'))
                return false;
            return std::all_of(d.begin() + 1, d.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        };
        try {
            db::Database& bd = base_usuarios();
            BaseUsuarios& b = base_usuarios_guardada();
            // Read before the right. If the file is written between the two, the answer is filed
            // under the older mark, and the next call sees a different mark and drops it.
            const std::optional<db::ChangeMark> marca = bd.changeMark();
            const QString clave = usuario + QChar(0x1f) + derecho.toUpper();
            // The test of marca itself is needed because two empty optionals compare equal;
            // without a mark nothing shows that the cached rights are still current.
            if (marca && marca == b.marcaDerechos) {
                const auto it = b.derechos.constFind(clave);
                if (it != b.derechos.constEnd())
                    return *it;
            } else {
                // One mark covers the whole cache, so a change anywhere in the file drops the
                // rights of all users.
                b.derechos.clear();
                b.marcaDerechos = marca;
            }
            // A column name cannot be bound, so it must have the right shape and exist in Usuarios
            // before it enters the statement. A cached answer skips this, having passed it when it
            // was first read.
            if (!forma(derecho) || !bd.fieldExists(QStringLiteral("Usuarios"), derecho))
                throw campo_desconocido(derecho);
            // One column of the user's row: the right's name is checked above
            // against the file's columns, so each right has one fixed text and
            // its statement is prepared once.
            auto c = bd.openCursor(
                QStringLiteral("SELECT [%1] FROM [Usuarios] WHERE [Usuario] = ?").arg(derecho.toUpper()), { usuario });
            // No row for the user means refused, without an error, and that refusal is cached too.
            const bool acceso = !c->eof() && db::toBool(c->value(0));
            if (marca)
                b.derechos.insert(clave, acceso);
            return acceso;
        } catch (const std::exception& e) {
            olvida_base_usuarios_si_falla(e);
            // guardando is tested first because comprueba_acceso sets pulsacion for saves as well;
            // in the other order a save would be told as a failed read.
            if (guardando)
                muestra_error_guardado(e);
            else if (pulsacion)
                muestra_error_lectura(e);
            else
                muestra_error(e);
            return std::nullopt;
        }
    }
} // namespace

bool comprueba_acceso_usuario(const QString& usuario, const QString& derecho)
{
    // A right that could not be read counts as refused here; comprueba_acceso is the one that
    // keeps the two cases apart.
    return lee_acceso_usuario(usuario, derecho).value_or(false);
}

bool es_encargado() { return comprueba_acceso_usuario(estado().UsuarioActual, kDerechoEncargado); }

QString texto_sin_acceso(const QString& usuario)
{
    return QStringLiteral("El usuario actual ") + usuario + QStringLiteral(" no tiene acceso a esta opción.");
}

namespace {
    bool comprueba_acceso(const QString& derecho, bool guardando)
    {
        // Taken once, so that the check and the message speak of the same user.
        const QString usuario = estado().UsuarioActual;
        const std::optional<bool> acceso = lee_acceso_usuario(usuario, derecho, guardando, true);
        if (acceso.value_or(false))
            return true;
        // A right that could not be read is no refusal: the failure was told.
        if (acceso)
            msgBox(texto_sin_acceso(usuario), MsgIcon::Critical);
        return false;
    }
} // namespace

bool comprueba_acceso_o_avisa(const QString& derecho) { return comprueba_acceso(derecho, false); }

bool comprueba_acceso_para_guardar(const QString& derecho) { return comprueba_acceso(derecho, true); }

// The cached rights are left in place; after reopening, the change mark decides whether they still
// hold.
void cierra_base_usuarios()
{
    BaseUsuarios& b = base_usuarios_guardada();
    b.base.reset();
    b.ruta.clear();
}

QString busca_referencia_articulo(const QString& codigo)
{
    QString resultado;
    try {
        db::Database& bd = base_empresa_abierta();
        const QString articulos = QStringLiteral("Articulos");
        // The article's own reference is tried first, so a code that is both one article's
        // reference and another's supplier reference stands for the former.
        if (existe_en(bd, articulos, codigo, 0))
            return codigo;
        const db::TableDef def = bd.tableDef(articulos);
        const db::IndexDef* porProveedor = def.index(QStringLiteral("ART_ZRPRO"));
        std::unique_ptr<db::Recordset> rs;
        // Both branches leave rs null when nothing matches, so the last step needs a single test
        // to fall back on the code as typed.
        if (porProveedor) {
            rs = bd.openRecordset(def.name, db::RecordsetType::Table);
            rs->setIndex(porProveedor->name);
            rs->seek(QStringLiteral("="), QVariantList { codigo });
            if (rs->noMatch())
                rs.reset();
        } else {
            // Older files lack the index: the same search by the column.
            rs = bd.openRecordset(QStringLiteral("SELECT Referencia FROM Articulos WHERE [Referencia Proveedor] = ?"),
                db::RecordsetType::Snapshot, db::Params { codigo });
            if (rs->eof())
                rs.reset();
        }
        resultado = rs ? formatea_valor(rs->value(QStringLiteral("Referencia"))) : codigo;
    } catch (const std::exception& e) {
        // After a failure the result is the empty text, not the typed code, so callers can tell it
        // from a code that was not found.
        muestra_error(e);
    }
    return resultado;
}

QString dime_campo_tabla(
    const QString& tabla, const QVariant& clave, const QString& campo, bool con_codigo, bool con_aviso)
{
    return campo_de_tabla(tabla, clave, campo, con_codigo, con_aviso, true);
}

QString dime_campo_tabla_formateado(
    const QString& tabla, const QVariant& clave, const QString& campo, bool con_codigo, bool con_aviso)
{
    // The last argument, false, asks campo_de_tabla for plain values, where a Null column is an
    // error.
    return campo_de_tabla(tabla, clave, campo, con_codigo, con_aviso, false);
}

void actualiza_campo_tabla(const QString& tabla, const QVariant& clave, const QString& campo, const QVariant& valor)
{
    try {
        db::Database& bd = base_empresa_abierta();
        db::TableDef def;
        auto rs = busca_por_clave(bd, tabla, clave, 0, &def);
        // The column is resolved before edit() begins, so an unknown name leaves the record
        // untouched.
        const QString columna = campo_conocido(def, campo);
        if (!rs->noMatch()) {
            rs->edit();
            rs->setValue(columna, valor);
            rs->update();
        }
        rs->close();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

std::optional<QVariant> busca_campo_tabla(const QString& tabla, const QVariant& clave, const QString& campo)
{
    db::TableDef def;
    auto rs = busca_por_clave(base_empresa_abierta(), tabla, clave, 0, &def);
    // An unknown column throws whether or not the record exists. A record whose column is Null
    // still gives a filled optional, so nullopt means that there is no record.
    const QString columna = campo_conocido(def, campo);
    if (rs->noMatch())
        return std::nullopt;
    return rs->value(columna);
}

QStringList nombres_campos_tabla(const QString& tabla)
{
    QStringList nombres;
    try {
        for (const db::FieldDef& f : base_empresa_abierta().tableDef(tabla).fields)
            nombres << f.name;
    } catch (const std::exception& e) {
        muestra_error(e);
        // Drops names already gathered, so that a failure does not pass for a table with fewer
        // columns.
        nombres.clear();
    }
    return nombres;
}

} // namespace vq
