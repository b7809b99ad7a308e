/*
 * Works out the next key for master tables, till tickets and sales invoices, and can store a
 * record under it. The proposing functions read the last or highest key and return it as text,
 * reserving nothing. The storing ones run the read, the caller's fill callback and the insert in
 * one transaction through intenta_alta, and loop with a raised lower limit when the key clashes.
 * siguiente_codigo_en_transaccion stands between the two: it reads inside a transaction the caller
 * already holds and leaves the inserts to the caller.
 */
#include "core/codigos.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/vbruntime.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"

#include <QThread>

namespace vq {

namespace {

    const QString kTickets = QStringLiteral("Cabecera Tickets de Venta");
    const QString kFacturas = QStringLiteral("Cabecera Facturas de Venta");
    constexpr int kIntentos = 50;

    // A table recordset on the table's first index. Only names of the file's
    // own tables are accepted.
    std::unique_ptr<db::Recordset> abre_primer_indice(db::Database& bd, const QString& tabla)
    {
        const db::TableDef def = bd.tableDef(tabla); // TableNotFound for an unknown name
        auto rs = bd.openRecordset(def.name, db::RecordsetType::Table);
        if (!def.indexes.isEmpty())
            rs->setIndex(def.indexes.first().name);
        return rs;
    }

    // The text of the last code in the first index order; empty when the
    // table holds no record.
    std::optional<QString> ultimo_codigo(db::Database& bd, const QString& tabla)
    {
        auto rs = abre_primer_indice(bd, tabla);
        rs->moveLast();
        if (rs->eof())
            return std::nullopt;
        QString t = formatea_valor(rs->value(0));
        rs->close();
        return t;
    }

    // Adds one to a numeric code and leaves other text as it is: "41" gives "42", "BAR" stays
    // "BAR". The format writes no leading zeros, so "0041" also gives "42".
    QString sigue_a(const QString& ultimo)
    {
        if (!vb::isNumeric(ultimo))
            return ultimo;
        return vb::format(QVariant(texto_a_double(ultimo) + 1), QStringLiteral("########0"));
    }

    // Spaces around the series are dropped, so " 3 " is till 3. The limit of 99 keeps the highest
    // ticket at 99 * 100000 + 99999 = 9999999, which fits the int32_t that alta_numerada returns.
    int32_t caja_de_serie(const QString& serie)
    {
        bool ok = false;
        const int caja = serie.trimmed().toInt(&ok);
        if (!ok || caja < 1 || caja > 99)
            throw VqError(
                err::Generic, QStringLiteral("La serie de tickets \"%1\" no es un número de caja válido").arg(serie));
        return caja;
    }

    // Max(Numero)+1 of the range, or nullopt when the range is empty.
    std::optional<int64_t> maximo_mas_uno(db::Database& bd, const QString& tabla, int64_t desde, int64_t hasta)
    {
        // A table name cannot be a bound value, so it goes into the statement; the callers here
        // pass kTickets or kFacturas. The limits are bound, and Between includes both.
        auto rs = bd.openRecordset(QStringLiteral("SELECT Max([%1].Numero)+1 AS Numero FROM [%1] WHERE [%1].Numero "
                                                  "Between ? And ?")
                                       .arg(tabla),
            db::RecordsetType::Snapshot, db::Params { QVariant(qlonglong(desde)), QVariant(qlonglong(hasta)) });
        if (rs->eof())
            return std::nullopt;
        const QVariant v = rs->value(QStringLiteral("Numero"));
        // Max over no rows gives one row holding Null, so eof() alone would not reveal an empty
        // range.
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        return v.toLongLong();
    }

    VqError rango_lleno(const QString& que)
    {
        return VqError(err::Generic, QStringLiteral("No quedan números libres para %1").arg(que));
    }

    // The clashes that a new attempt can cure. Other errors, such as a full range, go straight
    // through intenta_alta to its caller.
    bool es_choque(const VqError& e) { return e.numero() == err::DuplicateKey || e.numero() == err::DatabaseLocked; }

    // Runs one attempt of an insert in its own transaction; true when it was
    // stored, false when the key was taken or the file stayed locked.
    bool intenta_alta(db::Database& bd, const std::function<void()>& alta, int intento)
    {
        try {
            // If alta throws, t is destroyed uncommitted before the catch block runs, so the pause
            // below is not spent inside the transaction.
            db::Transaction t(bd);
            alta();
            t.commit();
            return true;
        } catch (const VqError& e) {
            // intento counts from 0, so the fiftieth attempt (intento 49) rethrows the clash. This
            // is what ends the callers' loops, which have no limit of their own.
            if (!es_choque(e) || intento + 1 >= kIntentos)
                throw;
        }
        // Waits 1 to 5 ms depending on the attempt: intento 7 gives 1 + 7 % 5 = 3 ms.
        QThread::msleep(unsigned(1 + intento % 5));
        return false;
    }

    // Stores a header with a Numero between desde and hasta, both included, and returns that
    // number. The highest number is read again at each attempt, since another terminal may have
    // added records meanwhile.
    int32_t alta_numerada(
        const QString& tabla, int64_t desde, int64_t hasta, const QString& que, const RellenaRegistro& rellena)
    {
        db::Database& bd = base_empresa_abierta();
        int64_t minimo = desde;
        for (int intento = 0;; ++intento) {
            int64_t numero = 0;
            const bool hecho = intenta_alta(
                bd,
                [&] {
                    // With 300007 as the highest ticket of till 3, this tries 300008. If that
                    // clashes, minimo becomes 300009, and the next attempt goes on from there even
                    // when the read still gives 300008.
                    numero = std::max(maximo_mas_uno(bd, tabla, desde, hasta).value_or(desde), minimo);
                    if (numero > hasta)
                        throw rango_lleno(que);
                    auto rs = bd.openRecordset(tabla, db::RecordsetType::Table);
                    rs->addNew();
                    rs->setValue(QStringLiteral("Numero"), QVariant(qlonglong(numero)));
                    if (rellena)
                        rellena(*rs);
                    // Set again because the callback has the whole record and may have written
                    // Numero; the stored key must be the number returned.
                    rs->setValue(QStringLiteral("Numero"), QVariant(qlonglong(numero)));
                    rs->update();
                },
                intento);
            if (hecho)
                return int32_t(numero);
            minimo = numero + 1;
        }
    }

} // namespace

QString siguiente_codigo(const QString& tabla, int32_t opcion)
{
    std::optional<QString> ultimo;
    bool abierta = false;
    // paso can absorb a failure, so abierta, set as the last step, tells whether the block ran to
    // its end. An empty ultimo could not tell, as an empty table leaves it empty too.
    paso([&] {
        db::Database& bd = base_empresa_abierta();
        if (opcion == 0)
            ultimo = ultimo_codigo(bd, tabla);
        else
            abre_primer_indice(bd, tabla);
        abierta = true;
    });
    if (!abierta)
        return QStringLiteral("2"); // the table could not be read: "1" plus one
    if (!ultimo)
        return QStringLiteral("1");
    return sigue_a(*ultimo);
}

QString siguiente_numero_ticket(const QString& serie)
{
    // Read outside the try, so that a bad series reaches the caller and is not answered with a
    // first number.
    const int64_t caja = caja_de_serie(serie);
    const QString primero = QString::number(caja) + QStringLiteral("00001");
    std::optional<int64_t> n;
    try {
        n = maximo_mas_uno(base_empresa_abierta(), kTickets, caja * 100000, caja * 100000 + kTicketsPorCaja);
    } catch (const std::exception&) {
        return primero;
    }
    if (!n)
        return primero;
    // Till 3 with 399999 stored gets 400000 here, which would belong to till 4. The throw stands
    // after the try, or the catch would turn it into primero.
    if (*n > caja * 100000 + kTicketsPorCaja)
        throw rango_lleno(QStringLiteral("los tickets de la caja %1").arg(caja));
    return QString::number(*n);
}

QString siguiente_numero_factura()
{
    std::optional<int64_t> n;
    try {
        n = maximo_mas_uno(base_empresa_abierta(), kFacturas, 0, kUltimaFacturaAutomatica);
    } catch (const std::exception&) {
        return QStringLiteral("00001");
    }
    if (!n)
        return QStringLiteral("00001");
    // With 99999 stored the next number is 100000, and the range is full. Below that the number is
    // written without padding: 41 stored gives "42".
    if (*n > kUltimaFacturaAutomatica)
        throw rango_lleno(QStringLiteral("las facturas"));
    return QString::number(*n);
}

QVariant alta_con_siguiente_codigo(const QString& tabla, const RellenaRegistro& rellena)
{
    db::Database& bd = base_empresa_abierta();
    // The lowest code the next attempt may use. It is empty before the first attempt and whenever
    // the code is not numeric.
    std::optional<double> minimo;
    for (int intento = 0;; ++intento) {
        QVariant codigo;
        const bool hecho = intenta_alta(
            bd,
            [&] {
                auto rs = abre_primer_indice(bd, tabla);
                QString texto = QStringLiteral("1");
                rs->moveLast(); // an empty table leaves no current row
                if (!rs->eof())
                    texto = sigue_a(formatea_valor(rs->value(0)));
                const bool numerico = vb::isNumeric(texto);
                // If "7" is last, the first attempt uses "8" and sets minimo to 9. Should "8"
                // clash and the read give "8" again, 8 < 9 moves the code on to "9".
                if (numerico && minimo && texto_a_double(texto) < *minimo)
                    texto = vb::format(QVariant(*minimo), QStringLiteral("########0"));
                minimo = numerico ? std::optional<double>(texto_a_double(texto) + 1) : std::nullopt;
                // The key takes the type of the column: text columns get the string, others a
                // whole number. The caller receives that same variant.
                switch (rs->fieldType(0)) {
                case db::FieldType::Text:
                case db::FieldType::Memo:
                    codigo = texto;
                    break;
                default:
                    codigo = QVariant(qlonglong(texto_a_double(texto)));
                    break;
                }
                rs->addNew();
                rs->setValue(0, codigo);
                if (rellena)
                    rellena(*rs);
                rs->setValue(0, codigo);
                rs->update();
            },
            intento);
        if (hecho)
            return codigo;
        if (!minimo) // a text code that is taken: another number will not come
            throw VqError(err::DuplicateKey, QStringLiteral("El código %1 ya existe").arg(codigo.toString()));
    }
}

int64_t siguiente_codigo_en_transaccion(db::Database& bd, const QString& tabla)
{
    // With no transaction open, another writer could take the codes between this read and the
    // caller's inserts.
    if (bd.transactionDepth() == 0)
        throw VqError(err::Generic, QStringLiteral("Los códigos de %1 se toman dentro de una transacción").arg(tabla));
    const db::TableDef def = bd.tableDef(tabla); // TableNotFound for an unknown name
    // The key: the first index's first field, else the first field.
    QString campo;
    if (!def.indexes.isEmpty() && !def.indexes.first().fields.isEmpty())
        campo = def.indexes.first().fields.first();
    else if (!def.fields.isEmpty())
        campo = def.fields.first().name;
    const db::FieldDef* f = def.field(campo);
    // Currency, Single and Double keys are refused along with text, so that adding one to the
    // maximum stays whole-number arithmetic.
    if (!f || (f->type != db::FieldType::Byte && f->type != db::FieldType::Integer && f->type != db::FieldType::Long))
        throw VqError(err::Generic, QStringLiteral("La tabla %1 no se numera con un código entero").arg(tabla));
    // Names from the file's own definition, not from the caller.
    auto c = bd.openCursor(QStringLiteral("SELECT Max([%1]) FROM [%2]").arg(f->name, def.name));
    if (c->eof() || c->value(0).isNull())
        return 1;
    return db::toLong(c->value(0)) + 1;
}

int32_t alta_ticket_con_siguiente_numero(const QString& serie, const RellenaRegistro& rellena)
{
    const int64_t caja = caja_de_serie(serie);
    // An empty range yields its lower limit as the first number, hence the + 1: till 3 starts at
    // 300001, not 300000.
    return alta_numerada(kTickets, caja * 100000 + 1, caja * 100000 + kTicketsPorCaja,
        QStringLiteral("los tickets de la caja %1").arg(caja), rellena);
}

int32_t alta_factura_con_siguiente_numero(const RellenaRegistro& rellena)
{
    return alta_numerada(kFacturas, 1, kUltimaFacturaAutomatica, QStringLiteral("las facturas"), rellena);
}

} // namespace vq
