/*
 * Builds the SQL for the two audit lists and turns each result row into the texts their grids
 * show. Optional conditions are appended to the statement while their values join the bound list
 * in the same order, so each question mark meets its own value. Amounts and numbers pass through
 * small helpers that settle nulls before anything is formatted. The functions read from the open
 * company database and keep nothing between calls.
 */
#include "audit/consultashistorico.h"

#include "core/controllog.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "core/formato.h"
#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/vbruntime.h"

namespace vq::auditoria {

namespace {

    // A null counts as an empty amount, so it can be added to the running sum without a test
    // there.
    Currency importe(const QVariant& v)
    {
        if (!v.isValid() || v.isNull())
            return {};
        // A value that already is Currency is returned as it stands, without a detour through
        // double.
        if (v.metaType() == QMetaType::fromType<Currency>())
            return v.value<Currency>();
        return Currency::fromDouble(v.toDouble());
    }

    QString texto_importe(Currency c) { return formatea_valor(QVariant::fromValue(c), estado().MonedaPrincipal); }

    // A number as the runtime writes it, with the decimal comma.
    QString texto_numero(const QVariant& v)
    {
        // Null gives an empty cell instead of reaching the conversion.
        if (!v.isValid() || v.isNull())
            return {};
        return vb::cstr(v);
    }

} // namespace

QStringList entradas_camareros_log()
{
    QStringList out;
    auto rs = base_empresa_abierta().openRecordset(
        QStringLiteral("SELECT Codigo, Nombre FROM Camareros"), db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        out << QStringLiteral("%1 - %2").arg(rs->value(0).toString(), rs->value(1).toString());
    // The entry for all waiters goes first, and only when there are waiters. Position 0 then means
    // everyone and real waiters start at 1, which the camarero > 0 test of the log query relies
    // on.
    if (!out.isEmpty())
        out.prepend(QStringLiteral("X - Todos"));
    return out;
}

ResultadoLog consulta_historico_log(const FiltroLog& filtro)
{
    // The left join keeps log rows whose waiter is gone; their C columns come back null. The loop
    // reads columns by position, so a change in this list must be carried into the value()
    // indices.
    QString sql = QStringLiteral("SELECT L.fecha, L.Hora, L.Operacion, C.Nombre, C.Codigo, L.Ticket, L.Referencia, "
                                 "L.Descripcion, L.Cantidad, L.pvp, L.Modificado, L.Total FROM Logusuarios AS L "
                                 "LEFT JOIN Camareros AS C ON L.Camarero = C.Codigo "
                                 "WHERE L.fecha BETWEEN ? AND ?");
    QVariantList valores { filtro.desde, filtro.hasta };
    // Only 0 leaves the operation out; -1 is bound like any other number.
    if (filtro.operacion != 0) {
        sql += QStringLiteral(" AND L.Operacion = ?");
        valores << filtro.operacion;
    }
    // The position only decides whether to filter. The code comes from the entry's text, because
    // entry 3 may well be "12 - Nombre".
    if (filtro.camarero > 0) {
        sql += QStringLiteral(" AND L.Camarero = ?");
        valores << extrae_codigo_texto(filtro.texto_camarero);
    }
    sql += QStringLiteral(" ORDER BY L.Ticket, L.fecha, L.Hora");

    ResultadoLog r;
    Currency suma;
    auto cur = base_empresa_abierta().openCursor(sql, valores);
    for (; !cur->eof(); cur->moveNext()) {
        const Currency total = importe(cur->value(11));
        suma += total;
        const QVariant nombre = cur->value(3);
        // Existence is judged by C.Codigo, not by the name, so a waiter stored without a name is
        // not reported as missing.
        r.filas << QStringList { vb::cstr(cur->value(0)) + QLatin1Char(' ') + vb::cstr(cur->value(1)),
            nombre_operacion_log(cur->value(2).toLongLong()),
            cur->value(4).isNull() ? kNoExiste : formatea_valor(nombre), texto_numero(cur->value(5)),
            cur->value(6).toString(), cur->value(7).toString(), texto_numero(cur->value(8)),
            texto_importe(importe(cur->value(9))), texto_importe(importe(cur->value(10))), texto_importe(total) };
    }
    // An empty result gets neither closing row and leaves the total unset. Index 9 is the Total
    // column.
    if (!r.filas.isEmpty()) {
        QStringList separador(10), suma_fila(10);
        separador[9] = QStringLiteral("-----");
        suma_fila[9] = texto_importe(suma);
        r.filas << separador << suma_fila;
        r.total = suma;
    }
    return r;
}

QStringList tipos_en_historico()
{
    QStringList out;
    auto cur = base_empresa_abierta().openCursor(
        QStringLiteral("SELECT DISTINCT TipoDocumento FROM Historico_Cabecera"));
    // Null kinds are skipped; as a filter an empty kind would mean every kind.
    for (; !cur->eof(); cur->moveNext())
        if (!cur->value(0).isNull())
            out << cur->value(0).toString();
    return out;
}

std::optional<int32_t> numero_documento_historico(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // " 25 " gives 25, while "12a" or a number beyond 32 bits fails the conversion and throws.
    bool ok = false;
    const int32_t n = t.toInt(&ok);
    if (!ok)
        throw VqError(err::TypeMismatch,
            QStringLiteral("El número de documento '%1' no es válido: escriba un número entero.").arg(t));
    return n;
}

QList<QStringList> consulta_historico_documentos(const FiltroHistorico& filtro)
{
    QString sql = QStringLiteral("SELECT ID, FechaMod, TipoDocumento, Usuario, accion, Numero, ClienteProveedor, "
                                 "TotalDocumento FROM Historico_Cabecera WHERE FechaMod >= ? AND FechaMod < ?");
    // The upper limit is the start of the next day: with hasta on 31 March the test is < 1 April,
    // so a version stored at 23:40 on the 31st is still listed.
    QVariantList valores { filtro.desde, filtro.hasta.addDays(1) };
    if (!filtro.tipo.isEmpty()) {
        sql += QStringLiteral(" AND TipoDocumento = ?");
        valores << filtro.tipo;
    }
    // The optional is tested, not its value, so a typed 0 is a real condition.
    if (filtro.numero) {
        sql += QStringLiteral(" AND Numero = ?");
        valores << *filtro.numero;
    }
    sql += QStringLiteral(" ORDER BY ID DESC, Numero");
    QList<QStringList> filas;
    auto cur = base_empresa_abierta().openCursor(sql, valores);
    for (; !cur->eof(); cur->moveNext()) {
        // A version without a customer is looked up under code 0.
        const QVariant cliente = cur->value(6);
        filas << QStringList { texto_numero(cur->value(0)), vb::cstr(cur->value(1)), cur->value(2).toString(),
            cur->value(3).toString(), cur->value(4).toString(), texto_numero(cur->value(5)),
            dime_campo_tabla(QStringLiteral("Clientes"), cliente.isNull() ? QVariant(0) : cliente,
                QStringLiteral("Razon Social"), true, true),
            texto_numero(cur->value(7)) };
    }
    return filas;
}

} // namespace vq::auditoria
