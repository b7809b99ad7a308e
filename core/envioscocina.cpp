/*
 * Keeps track of kitchen orders and cancellation slips that a terminal began but whose outcome the
 * ticket does not yet show. A record in [Envios Cocina] holds the level a line is being taken to,
 * and the line's own [CantidadImpresa2] holds the level already accounted for; the gap between the
 * two is what remains unsettled. A record above the mark is a send and one below it is a slip,
 * while records of deleted lines carry [Linea] 0 and a signed difference instead of a level.
 * Queries list or summarise these gaps, the noting functions add records, and settling lowers the
 * mark and removes the record. Almost every entry point first checks that the file has the table
 * and the key column, and otherwise answers as if nothing were pending.
 */
#include "core/envioscocina.h"

#include "core/formato.h"
#include "platform/db/cursor.h"
#include "platform/db/values.h"
#include "platform/error.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QUuid>
#include <algorithm>

namespace vq {

namespace {
    // The marks are kept in a single-precision field: a difference smaller
    // than this is none.
    constexpr double kMargen = 0.00005;

    // Each record is found by the key its line carries, whatever number the
    // line has now or the ticket it went to.
    QString lineas_con_su_envio()
    {
        // The article must match as well as the key, so a line that now holds another article no
        // longer finds the old record. Slips under a key with ":1" to ":9" never come out of this
        // join, because a line carries the bare key; they need a search of their own. The trailing
        // space lets callers append WHERE or ORDER BY directly.
        return QStringLiteral("FROM [Lineas Tickets de Venta] INNER JOIN [Envios Cocina] ON "
                              "([Envios Cocina].[Clave] = [Lineas Tickets de Venta].[EnvioCocina]) AND "
                              "([Envios Cocina].[Articulo] = [Lineas Tickets de Venta].[Articulo]) ");
    }

    // A file older than the key the lines carry keeps no records to find.
    bool hay_envios_por_clave(db::Database& base)
    {
        // Both are needed: the table holds the records and the column ties a line to its own.
        // Callers test this before naming either in a query, which would otherwise fail on such a
        // file.
        return base.tableExists(kTablaEnviosCocina)
            && base.fieldExists(QStringLiteral("Lineas Tickets de Venta"), kColumnaEnvioCocina);
    }

    // A line's key is a UUID; a slip's record is under that key and a mark
    // of its own (":1" to ":9"), so that one line names its send under way
    // and its slips together.
    constexpr qsizetype kLargoClave = 36;
    // One digit is the limit of the key format: a tenth slip would make the key 39 characters
    // long, and es_clave_anulacion, which expects exactly 38, would no longer recognise it.
    constexpr int kAnulacionesPorLinea = 9;
    // True for 36 characters of key, a colon at index 36 and one more character. The length is
    // tested first, so at() is never asked for a position beyond the end of a short or empty key.
    bool es_clave_anulacion(const QString& clave)
    {
        return clave.size() == kLargoClave + 2 && clave.at(kLargoClave) == u':';
    }
    // Gives the key the line itself carries: a slip's key loses its last two characters, and any
    // other key comes back unchanged, including the one of a deleted line's record.
    QString clave_linea_de(const QString& clave)
    {
        return es_clave_anulacion(clave) ? clave.left(kLargoClave) : clave;
    }
} // namespace

namespace {
    // The records of ticket `numero`'s lines whose line the file marks below
    // what they took it to (sends) or above it (slips).
    std::vector<EnvioSinMarcas> sin_marcas(db::Database& base, int32_t numero, bool anulaciones)
    {
        // The result is built in up to three passes: records joined to their lines, then (slips
        // only) those under a marked key, then those of deleted lines. The last group is appended
        // after the sorting, so deleted lines come at the end.
        std::vector<EnvioSinMarcas> r;
        if (!hay_envios_por_clave(base))
            return r;
        auto c = base.openCursor(
            QStringLiteral("SELECT [Lineas Tickets de Venta].[Linea], [Lineas Tickets de Venta].[Articulo], "
                           "[Envios Cocina].[Cantidad], [Envios Cocina].[Impresora], [Envios Cocina].[Terminal], "
                           "[Envios Cocina].[Fecha], [Lineas Tickets de Venta].[CantidadImpresa2], "
                           "[Lineas Tickets de Venta].[Descripcion], [Envios Cocina].[Clave] ")
                + lineas_con_su_envio()
                + QStringLiteral("WHERE [Lineas Tickets de Venta].[Numero] = ? ORDER BY [Lineas Tickets de Venta].[Linea]"),
            { numero });
        for (; !c->eof(); c->moveNext()) {
            EnvioSinMarcas e;
            e.linea = int32_t(db::toLong(c->value(0)));
            e.articulo = db::toText(c->value(1));
            e.cantidad = db::toDouble(c->value(2));
            e.impresora = int(db::toLong(c->value(3)));
            e.terminal = db::toText(c->value(4)).trimmed();
            e.fecha = db::toDate(c->value(5));
            e.marcada = db::toDouble(c->value(6));
            e.descripcion = db::toText(c->value(7));
            e.clave = db::toText(c->value(8));
            // With a record at 5 and a mark of 3, a send has 2 units open and is listed; with a
            // record at 3 and a mark of 5 the same row counts as a slip of 2. Equal values, give
            // or take the margin, mean that the record is settled and it is left out.
            if ((anulaciones ? e.marcada - e.cantidad : e.cantidad - e.marcada) > kMargen)
                r.push_back(std::move(e));
        }
        if (anulaciones) {
            // The slips under a line's key and a mark of their own, noted
            // with the ticket's number: found by their line.
            struct Nota {
                QString clave, articulo, terminal;
                double cantidad = 0;
                int impresora = 0;
                QDateTime fecha;
            };
            std::vector<Nota> notas;
            // [Linea] only tells here that the line was not deleted (0 is kept for that). The
            // number shown later is read from the line itself, since the one noted may have
            // changed. Bare keys are skipped because the join above has already dealt with them.
            c = base.openCursor(QStringLiteral("SELECT [Clave], [Articulo], [Cantidad], [Impresora], [Terminal], [Fecha] "
                                               "FROM [Envios Cocina] WHERE [Numero] = ? AND [Linea] <> 0"),
                { numero });
            for (; !c->eof(); c->moveNext())
                if (const QString k = db::toText(c->value(0)); es_clave_anulacion(k))
                    notas.push_back({ k, db::toText(c->value(1)), db::toText(c->value(4)).trimmed(),
                        db::toDouble(c->value(2)), int(db::toLong(c->value(3))), db::toDate(c->value(5)) });
            if (!notas.empty()) {
                c = base.openCursor(QStringLiteral("SELECT [Linea], [Articulo], [CantidadImpresa2], [Descripcion], "
                                                   "[EnvioCocina] FROM [Lineas Tickets de Venta] WHERE [Numero] = ? AND "
                                                   "[EnvioCocina] Is Not Null ORDER BY [Linea]"),
                    { numero });
                for (; !c->eof(); c->moveNext()) {
                    const QString linea = db::toText(c->value(4));
                    const QString articulo = db::toText(c->value(1));
                    for (const Nota& n : notas) {
                        if (clave_linea_de(n.clave) != linea || n.articulo != articulo)
                            continue;
                        EnvioSinMarcas e { n.clave, int32_t(db::toLong(c->value(0))), articulo,
                            db::toText(c->value(3)), n.cantidad, db::toDouble(c->value(2)), n.impresora, n.terminal,
                            n.fecha };
                        // A slip counts only while the mark stands above its level. With a mark of
                        // 5 and slips to 4 and 2 both are listed; once the mark is 2 neither is,
                        // even if their records remain.
                        if (e.marcada - e.cantidad > kMargen)
                            r.push_back(std::move(e));
                    }
                }
                // The join gave its rows in line order, but the slips found by marked key were
                // added behind them. A stable sort merges both groups by line and keeps the order
                // in which equal lines were found.
                std::stable_sort(r.begin(), r.end(),
                    [](const EnvioSinMarcas& a, const EnvioSinMarcas& b) { return a.linea < b.linea; });
            }
        }
        // The records of deleted lines, found by the ticket alone: the
        // slips (what they cancel, below 0) and the sends under way (what
        // their marks did not cover).
        c = base.openCursor(QStringLiteral("SELECT [Clave], [Articulo], [Cantidad], [Terminal], [Fecha] FROM "
                                           "[Envios Cocina] WHERE [Numero] = ? AND [Linea] = 0 AND [Cantidad] %1 0")
                                .arg(anulaciones ? QStringLiteral("<") : QStringLiteral(">")),
            { numero });
        // The rows are gathered first and the cursor is released before the loop below opens one
        // cursor per article. Linea and marcada are not set here and keep the defaults of the
        // struct; [Cantidad] of such a record is already the difference, not a level.
        std::vector<EnvioSinMarcas> borradas;
        for (; !c->eof(); c->moveNext()) {
            EnvioSinMarcas e;
            e.clave = db::toText(c->value(0));
            e.articulo = db::toText(c->value(1));
            e.cantidad = db::toDouble(c->value(2));
            e.terminal = db::toText(c->value(3)).trimmed();
            e.fecha = db::toDate(c->value(4));
            borradas.push_back(std::move(e));
        }
        c.reset();
        const bool conArticulos = base.tableExists(QStringLiteral("Articulos"));
        for (EnvioSinMarcas& e : borradas) {
            // A deleted line has no description left, so the article's own is looked up. When
            // there is no such article or no such table it stays empty, and texto_sin_marcas shows
            // the article code instead.
            if (conArticulos) {
                auto a = base.openCursor(
                    QStringLiteral("SELECT [Descripcion] FROM [Articulos] WHERE [Referencia] = ?"), { e.articulo });
                if (!a->eof())
                    e.descripcion = db::toText(a->value(0));
            }
            r.push_back(std::move(e));
        }
        return r;
    }

    // The lines in words, each with the units `unidades` gives, and who
    // began (`empezo`) and when.
    QString texto_sin_marcas(db::Database& base, const std::vector<EnvioSinMarcas>& envios,
        double (*unidades)(const EnvioSinMarcas&), const QString& empezo)
    {
        // Names are stored under the terminal number written as plain text, because the records
        // keep the terminal as text. A terminal without an entry is still shown by its number.
        QHash<QString, QString> nombres;
        if (base.tableExists(QStringLiteral("Terminales"))) {
            auto c = base.openCursor(QStringLiteral("SELECT [idTerminales], [Descripcion] FROM [Terminales]"));
            for (; !c->eof(); c->moveNext())
                nombres.insert(QString::number(db::toLong(c->value(0))), db::toText(c->value(1)));
        }
        QStringList lineas;
        QStringList quienes;
        // The three texts go in with a single arg() call, which replaces the markers in one pass,
        // so a description that itself contains "%1" is not altered.
        for (const EnvioSinMarcas& e : envios) {
            // A deleted line's record: nothing of it is printed again.
            lineas << QStringLiteral("%1 x %2%3").arg(formatea_valor(QVariant(unidades(e)), tipo_valor::CantidadTicket),
                e.descripcion.isEmpty() ? e.articulo : e.descripcion,
                e.linea == 0 ? QStringLiteral(" (ya no está en el ticket)") : QString());
            QString quien = e.terminal.isEmpty() || e.terminal == u"0" ? QStringLiteral("un terminal sin número")
                                                                       : QStringLiteral("el terminal ") + e.terminal
                    + (nombres.contains(e.terminal) ? QStringLiteral(" - ") + nombres.value(e.terminal) : QString());
            if (e.fecha.isValid())
                quien += QStringLiteral(", el %1 a las %2")
                             .arg(e.fecha.date().toString(QStringLiteral("dd/MM/yyyy")),
                                 e.fecha.time().toString(QStringLiteral("HH:mm")));
            // Compared as finished text, so several lines begun by the same terminal in the same
            // minute name it once, while another minute or terminal adds an entry separated by ";
            // ".
            if (!quienes.contains(quien))
                quienes << quien;
        }
        return lineas.join(u'\n') + QStringLiteral("\n\n(") + empezo + quienes.join(QStringLiteral("; ")) + u')';
    }
} // namespace

// Each entry returned has cantidad above marcada; the units in doubt are the difference.
std::vector<EnvioSinMarcas> envios_sin_marcas(db::Database& base, int32_t numero)
{
    return sin_marcas(base, numero, false);
}

// Removes the ticket's records except those whose full key is in salvo. Sparing a line's key does
// not spare its slips: each marked key has to be listed itself. The lines must still be in the
// ticket when this runs, because the first deletion reads the keys from them, which also reaches
// records noted under another ticket number.
void borra_envios_ticket(db::Database& base, int32_t numero, const QStringList& salvo)
{
    if (!hay_envios_por_clave(base))
        return;
    QString menos;
    QVariantList claves;
    for (const QString& k : salvo) {
        // Builds " AND [Clave] NOT IN (?, ?)" with one marker per key. With nothing to spare the
        // clause is left out altogether, as an empty list is not valid SQL.
        menos += menos.isEmpty() ? QStringLiteral(" AND [Clave] NOT IN (?") : QStringLiteral(", ?");
        claves << k;
    }
    if (!menos.isEmpty())
        menos += u')';
    base.execute(QStringLiteral("DELETE FROM [Envios Cocina] WHERE [Clave] IN (SELECT [EnvioCocina] FROM "
                                "[Lineas Tickets de Venta] WHERE [Numero] = ?)")
            + menos,
        db::Params(QVariantList { numero } + claves));
    // And the records of its deleted lines and its lines' slips, noted
    // with its number.
    base.execute(QStringLiteral("DELETE FROM [Envios Cocina] WHERE [Numero] = ?") + menos,
        db::Params(QVariantList { numero } + claves));
}

std::vector<int32_t> tickets_con_envios_sin_marcas(db::Database& base)
{
    std::vector<int32_t> r;
    if (!hay_envios_por_clave(base))
        return r;
    auto c = base.openCursor(QStringLiteral("SELECT [Lineas Tickets de Venta].[Numero], [Envios Cocina].[Cantidad], "
                                            "[Lineas Tickets de Venta].[CantidadImpresa2] ")
        + lineas_con_su_envio() + QStringLiteral("ORDER BY [Lineas Tickets de Venta].[Numero]"));
    for (; !c->eof(); c->moveNext()) {
        const int32_t numero = int32_t(db::toLong(c->value(0)));
        // The rows arrive ordered by ticket, so comparing with the last number added is enough to
        // skip repeats within this query.
        if (db::toDouble(c->value(1)) - db::toDouble(c->value(2)) > kMargen && (r.empty() || r.back() != numero))
            r.push_back(numero);
    }
    c = base.openCursor(
        QStringLiteral("SELECT DISTINCT [Numero] FROM [Envios Cocina] WHERE [Linea] = 0 AND [Cantidad] > 0"));
    for (; !c->eof(); c->moveNext())
        r.push_back(int32_t(db::toLong(c->value(0))));
    // The second query may repeat tickets already found and adds its own behind them, so the list
    // is sorted before unique(), which only drops neighbouring duplicates.
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    return r;
}

QString texto_envios_sin_marcas(db::Database& base, const std::vector<EnvioSinMarcas>& envios)
{
    return texto_sin_marcas(
        base, envios, [](const EnvioSinMarcas& e) { return e.cantidad - e.marcada; }, QStringLiteral("Empezó a enviarlas "));
}

// Notes a slip under a key chosen by the caller. For a line still in the ticket, hasta is the
// level it is lowered to and is held at 0 or above; with linea 0 it is stored as given, and a
// deleted line's slip must be negative (-2 cancels 2 units) to be found as one later. False means
// that the file cannot hold records and nothing was noted.
bool anota_anulacion_cocina(db::Database& base, const QString& clave, int32_t numero, int32_t linea,
    const QString& articulo, double hasta, const QString& terminal)
{
    if (!hay_envios_por_clave(base))
        return false;
    // No printer of its own: the slip goes where the article's orders go.
    base.execute(QStringLiteral("INSERT INTO [Envios Cocina] ([Clave], [Numero], [Linea], [Articulo], [Cantidad], "
                                "[Impresora], [Terminal], [Fecha]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        { clave, numero, linea, articulo, linea > 0 ? std::max(0.0, hasta) : hasta, 0, terminal,
            QDateTime::currentDateTime() });
    return true;
}

// Changes the number on every record noted with de, not just on those of deleted lines. Records
// reached through their line's key do not depend on it, but marked slips and deleted lines'
// records are searched by this number and would otherwise stay with the old ticket.
void mueve_anulaciones_borradas(db::Database& base, int32_t de, int32_t a)
{
    if (!hay_envios_por_clave(base))
        return;
    base.execute(QStringLiteral("UPDATE [Envios Cocina] SET [Numero] = ? WHERE [Numero] = ?"), { a, de });
}

// Settling deletes the record, so its absence is the answer. A false result for an empty key or an
// older file only says that there is nothing to look up.
bool anulacion_asentada(db::Database& base, const QString& clave)
{
    if (clave.isEmpty() || !hay_envios_por_clave(base))
        return false;
    return base.openCursor(QStringLiteral("SELECT [Clave] FROM [Envios Cocina] WHERE [Clave] = ?"), { clave })->eof();
}

// Ends a slip: brings the line's mark down to the slip's level and deletes the record. A second
// call for the same key finds no record, changes nothing and returns false. For a deleted line's
// slip no line carries the key, so only the deletion has an effect.
bool asienta_anulacion_cocina(db::Database& base, const QString& clave, double sin_decir)
{
    if (clave.isEmpty() || !hay_envios_por_clave(base))
        return false;
    double hasta = 0;
    QString articulo;
    {
        auto c = base.openCursor(
            QStringLiteral("SELECT [Cantidad], [Articulo] FROM [Envios Cocina] WHERE [Clave] = ?"), { clave });
        if (c->eof())
            return false;
        // Units given in sin_decir raise the level: a slip to 3 with 1 such unit leaves the mark
        // at 4. A negative figure counts as 0, so it cannot push the mark below what the slip
        // says.
        hasta = db::toDouble(c->value(0)) + std::max(0.0, sin_decir);
        articulo = db::toText(c->value(1));
    }
    // The line wherever it stands now, found by the key it carries; a mark
    // already at or below that is left as it is.
    const QString linea = clave_linea_de(clave);
    if (linea != clave) {
        // The line's send under way, if any, now reaches the kitchen as
        // lowered: what it may have left there beyond the mark is the same.
        auto c = base.openCursor(QStringLiteral("SELECT [CantidadImpresa2] FROM [Lineas Tickets de Venta] WHERE "
                                                "[EnvioCocina] = ? AND [Articulo] = ?"),
            { linea, articulo });
        // This must be read before the mark is lowered further down. If the line is gone, antes
        // equals hasta and the send is left alone.
        const double antes = c->eof() ? hasta : db::toDouble(c->value(0));
        c.reset();
        // Mark 5, send to 7, slip to 3: the send drops by 2 to 5 and the mark then goes to 3, so
        // the send still has 2 units open. Without this step the gap would grow to 4. A send that
        // the mark already covers is not touched.
        if (antes - hasta > kMargen)
            base.execute(QStringLiteral("UPDATE [Envios Cocina] SET [Cantidad] = [Cantidad] - ? WHERE [Clave] = ? AND "
                                        "[Articulo] = ? AND [Cantidad] > ?"),
                { antes - hasta, linea, articulo, antes + kMargen });
    }
    base.execute(QStringLiteral("UPDATE [Lineas Tickets de Venta] SET [CantidadImpresa2] = ? WHERE "
                                "[EnvioCocina] = ? AND [Articulo] = ? AND [CantidadImpresa2] > ?"),
        { hasta, linea, articulo, hasta + kMargen });
    base.execute(QStringLiteral("DELETE FROM [Envios Cocina] WHERE [Clave] = ?"), { clave });
    return true;
}

// Returns the lowest free mark, so the key of a settled slip is used again. The key is not
// reserved: the slip has to be inserted before another is asked for the same line, or both would
// get the same one. The table is read without checking that it exists, so that check belongs to
// the caller.
QString clave_anulacion_linea(db::Database& base, const QString& linea)
{
    for (int n = 1; n <= kAnulacionesPorLinea; ++n) {
        const QString clave = linea + u':' + QString::number(n);
        if (base.openCursor(QStringLiteral("SELECT [Clave] FROM [Envios Cocina] WHERE [Clave] = ?"), { clave })->eof())
            return clave;
    }
    throw VqError(err::Generic,
        QStringLiteral("Una línea del ticket tiene %1 anulaciones de cocina sin resolver; pulse Cocina para resolverlas "
                       "antes de bajarla otra vez")
            .arg(kAnulacionesPorLinea));
}

// Turns sends into slips for the units the ticket no longer wants, notes them under the given
// terminal and the present time, and returns those noted. Lines that still want everything sent
// yield nothing.
std::vector<EnvioSinMarcas> anota_anulaciones_sobrantes(
    db::Database& base, int32_t numero, const std::vector<EnvioSinMarcas>& envios, const QString& terminal)
{
    std::vector<EnvioSinMarcas> r;
    if (!hay_envios_por_clave(base))
        return r;
    for (const EnvioSinMarcas& e : envios) {
        EnvioSinMarcas a = e;
        a.terminal = terminal;
        a.fecha = QDateTime::currentDateTime();
        a.impresora = 0;
        if (e.linea == 0) {
            // A deleted line: all of it.
            a.clave = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // What the send left uncovered becomes a negative amount: 2 units open give -2. With
            // marcada at 0, marcada less cantidad is 2 again, the figure that
            // texto_anulaciones_sin_marcas shows. The slip gets a new key because the send's own
            // record may still hold the old one.
            a.cantidad = -(e.cantidad - e.marcada);
            a.marcada = 0;
        } else {
            auto c = base.openCursor(QStringLiteral("SELECT [Cantidad] FROM [Lineas Tickets de Venta] WHERE "
                                                    "[EnvioCocina] = ? AND [Articulo] = ?"),
                { e.clave, e.articulo });
            // No line carries this key and article any more, so there is no quantity to compare
            // with and the send is passed over.
            if (c->eof())
                continue;
            const double cantidad = std::max(0.0, db::toDouble(c->value(0)));
            c.reset();
            // A send to 5 on a line that now asks for 3 gives a slip to 3, with marcada at 5 and
            // so 2 units to cancel. On a line asking for 5 or more there is no surplus.
            if (e.cantidad - cantidad <= kMargen)
                continue;
            a.clave = clave_anulacion_linea(base, e.clave);
            a.cantidad = cantidad;
            a.marcada = e.cantidad;
        }
        anota_anulacion_cocina(base, a.clave, numero, a.linea, a.articulo, a.cantidad, terminal);
        r.push_back(std::move(a));
    }
    return r;
}

namespace {
    // The slips still to settle of the line carrying `clave`, under its key
    // and a mark of their own.
    struct AnulacionDeLinea {
        QString clave, articulo, terminal;
        double cantidad = 0;
        QDateTime fecha;
    };
    // Asks for the nine possible keys by name and returns them in no set order, whatever article
    // they were noted for; the helpers that follow filter by article.
    std::vector<AnulacionDeLinea> anulaciones_de_linea(db::Database& base, const QString& clave)
    {
        QString condicion = QStringLiteral("[Clave] IN (?");
        QVariantList claves { clave + QStringLiteral(":1") };
        for (int n = 2; n <= kAnulacionesPorLinea; ++n) {
            condicion += QStringLiteral(", ?");
            claves << clave + u':' + QString::number(n);
        }
        std::vector<AnulacionDeLinea> r;
        auto c = base.openCursor(QStringLiteral("SELECT [Clave], [Articulo], [Cantidad], [Terminal], [Fecha] FROM "
                                                "[Envios Cocina] WHERE ")
                + condicion + u')',
            db::Params(claves));
        for (; !c->eof(); c->moveNext())
            r.push_back({ db::toText(c->value(0)), db::toText(c->value(1)), db::toText(c->value(3)).trimmed(),
                db::toDouble(c->value(2)), db::toDate(c->value(4)) });
        return r;
    }

    // Of those, the one that takes the line lowest below `tiene` (what the
    // kitchen has at most) that this terminal did not see end.
    const AnulacionDeLinea* menor_sin_ver(const std::vector<AnulacionDeLinea>& notas, const QString& articulo,
        const QStringList& vistas, double tiene)
    {
        const AnulacionDeLinea* menor = nullptr;
        for (const AnulacionDeLinea& n : notas)
            if (n.articulo == articulo && !vistas.contains(n.clave) && tiene - n.cantidad > kMargen
                && (!menor || n.cantidad < menor->cantidad))
                menor = &n;
        return menor;
    }

    // The line's stored mark: what the kitchen has of it at most, or less
    // where a slip this terminal saw go out takes it lower.
    double tiene_a_lo_sumo(const std::vector<AnulacionDeLinea>& notas, const QString& articulo,
        const QStringList& vistas, double marca)
    {
        double tiene = marca;
        for (const AnulacionDeLinea& n : notas)
            if (n.articulo == articulo && vistas.contains(n.clave))
                tiene = std::min(tiene, n.cantidad);
        return tiene;
    }
} // namespace

// Mark 5, a slip to 4 that this terminal saw end and one to 2 that it did not: the line starts
// from 4 and the answer is 2. If the unseen slip only went to 4 and the seen one to 3, it takes
// the line no lower and there is no value. No value is therefore different from 0, which means
// that an unseen slip cancels everything.
std::optional<double> nivel_anulaciones_linea(
    db::Database& base, const QString& clave, const QString& articulo, const QStringList& vistas)
{
    if (clave.isEmpty() || !hay_envios_por_clave(base))
        return std::nullopt;
    const std::vector<AnulacionDeLinea> notas = anulaciones_de_linea(base, clave);
    if (notas.empty())
        return std::nullopt;
    auto c = base.openCursor(QStringLiteral("SELECT [CantidadImpresa2] FROM [Lineas Tickets de Venta] WHERE "
                                            "[EnvioCocina] = ? AND [Articulo] = ?"),
        { clave, articulo });
    if (c->eof())
        return std::nullopt;
    const double tiene = tiene_a_lo_sumo(notas, articulo, vistas, db::toDouble(c->value(0)));
    c.reset();
    const AnulacionDeLinea* menor = menor_sin_ver(notas, articulo, vistas, tiene);
    if (!menor)
        return std::nullopt;
    return menor->cantidad;
}

// To be called while the line is still in its table, since both its article and its mark are read
// from there. The result speaks of the send alone: true when it was kept as a deleted line's
// record, false when nothing of it was left open, even if slips were dealt with.
bool aparta_envio_linea_quitada(db::Database& base, const QString& clave, int32_t numero, const QStringList& vistas)
{
    if (clave.isEmpty() || !hay_envios_por_clave(base))
        return false;
    // Its slips still to settle go with it. The deletion's own slip cancels
    // no more than the lowest mark a slip not seen to end takes the line
    // to: what that slip may have cancelled beyond it stays to be asked
    // about, as a slip of a deleted line, by whoever began it.
    if (const std::vector<AnulacionDeLinea> notas = anulaciones_de_linea(base, clave); !notas.empty()) {
        auto c = base.openCursor(QStringLiteral("SELECT [Articulo], [CantidadImpresa2] FROM [Lineas Tickets de Venta] "
                                                "WHERE [EnvioCocina] = ?"),
            { clave });
        std::optional<EnvioSinMarcas> resto;
        if (!c->eof()) {
            const QString articulo = db::toText(c->value(0));
            const double tiene = tiene_a_lo_sumo(notas, articulo, vistas, db::toDouble(c->value(1)));
            // With a mark of 5, a seen slip to 4 and an unseen one to 1, the remainder is -(4 - 1)
            // = -3. It keeps the terminal and date of the unseen slip, so that the question names
            // who began it. The values are copied, because the note they come from is deleted
            // next.
            if (const AnulacionDeLinea* menor = menor_sin_ver(notas, articulo, vistas, tiene))
                resto = EnvioSinMarcas { QUuid::createUuid().toString(QUuid::WithoutBraces), 0, articulo, {},
                    -(tiene - menor->cantidad), 0, 0, menor->terminal, menor->fecha };
        }
        c.reset();
        QVariantList claves;
        QString condicion;
        for (const AnulacionDeLinea& n : notas) {
            condicion += condicion.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            claves << n.clave;
        }
        base.execute(QStringLiteral("DELETE FROM [Envios Cocina] WHERE [Clave] IN (") + condicion + u')',
            db::Params(claves));
        if (resto)
            base.execute(QStringLiteral("INSERT INTO [Envios Cocina] ([Clave], [Numero], [Linea], [Articulo], "
                                        "[Cantidad], [Impresora], [Terminal], [Fecha]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                { resto->clave, numero, 0, resto->articulo, resto->cantidad, 0, resto->terminal,
                    resto->fecha.isValid() ? QVariant(resto->fecha) : QVariant(QDateTime::currentDateTime()) });
    }
    auto c = base.openCursor(QStringLiteral("SELECT [Envios Cocina].[Cantidad], [Lineas Tickets de Venta].[CantidadImpresa2] ")
            + lineas_con_su_envio() + QStringLiteral("WHERE [Lineas Tickets de Venta].[EnvioCocina] = ?"),
        { clave });
    if (c->eof())
        return false;
    const double sinCubrir = db::toDouble(c->value(0)) - db::toDouble(c->value(1));
    c.reset();
    // Nothing is open when the mark has reached the record's level or passed it, so the record
    // goes with the line.
    if (sinCubrir <= kMargen) {
        base.execute(QStringLiteral("DELETE FROM [Envios Cocina] WHERE [Clave] = ?"), { clave });
        return false;
    }
    // From here on [Cantidad] means the open difference and no longer a level: a send to 7 with a
    // mark of 5 is stored as 2. The key stays the same, so whoever holds it can still find the
    // record, and the ticket number is now the way for others to reach it.
    base.execute(QStringLiteral("UPDATE [Envios Cocina] SET [Numero] = ?, [Linea] = 0, [Cantidad] = ? WHERE [Clave] = ?"),
        { numero, sinCubrir, clave });
    return true;
}

std::vector<EnvioSinMarcas> anulaciones_sin_marcas(db::Database& base, int32_t numero)
{
    return sin_marcas(base, numero, true);
}

QString texto_anulaciones_sin_marcas(db::Database& base, const std::vector<EnvioSinMarcas>& anulaciones)
{
    return texto_sin_marcas(
        base, anulaciones, [](const EnvioSinMarcas& e) { return e.marcada - e.cantidad; },
        QStringLiteral("Empezó a imprimirla "));
}

// Gives one answer for the whole ticket, and a send outranks a slip: it returns as soon as a send
// is found, while a slip is only remembered until both record searches are over.
CocinaSinMarcas cocina_sin_marcas(db::Database& base, int32_t numero)
{
    if (!hay_envios_por_clave(base))
        return CocinaSinMarcas::Ninguna;
    bool anulacion = false;
    {
        auto c = base.openCursor(
            QStringLiteral("SELECT [Envios Cocina].[Cantidad], [Lineas Tickets de Venta].[CantidadImpresa2] ")
                + lineas_con_su_envio() + QStringLiteral("WHERE [Lineas Tickets de Venta].[Numero] = ?"),
            { numero });
        for (; !c->eof(); c->moveNext()) {
            const double diferencia = db::toDouble(c->value(0)) - db::toDouble(c->value(1));
            if (diferencia > kMargen)
                return CocinaSinMarcas::Envio;
            anulacion = anulacion || -diferencia > kMargen;
        }
    }
    // The records noted with the ticket's number alone: a deleted line's
    // send under way or slip, and a line's slips under its key and a mark.
    bool por_linea = false;
    {
        auto c = base.openCursor(
            QStringLiteral("SELECT [Clave], [Linea], [Cantidad] FROM [Envios Cocina] WHERE [Numero] = ?"), { numero });
        for (; !c->eof(); c->moveNext()) {
            if (db::toLong(c->value(1)) == 0) {
                const double cantidad = db::toDouble(c->value(2));
                if (cantidad > 0)
                    return CocinaSinMarcas::Envio;
                anulacion = anulacion || cantidad < 0;
            } else {
                // A marked key shows only that a slip exists, not that it is open. The costlier
                // comparison with the line's mark is left to sin_marcas, and is made only if
                // nothing else has decided the answer.
                por_linea = por_linea || es_clave_anulacion(db::toText(c->value(0)));
            }
        }
    }
    if (anulacion)
        return CocinaSinMarcas::Anulacion;
    // A slip of a line is unsettled while the line's mark stays above it.
    if (por_linea && !sin_marcas(base, numero, true).empty())
        return CocinaSinMarcas::Anulacion;
    return CocinaSinMarcas::Ninguna;
}

// Keeps the given keys, in their order, whose line in this ticket wants more than its mark shows.
// It is the line's own [Cantidad] that is compared, not the record's: a line of 6 with a mark of 4
// is kept even if the send only went to 5. Keys whose record is gone or whose line is now in
// another ticket drop out.
QStringList envios_con_lineas_por_enviar(db::Database& base, int32_t numero, const QStringList& claves)
{
    QStringList r;
    if (claves.isEmpty() || !hay_envios_por_clave(base))
        return r;
    for (const QString& clave : claves) {
        auto c = base.openCursor(QStringLiteral("SELECT [Lineas Tickets de Venta].[Cantidad], "
                                                "[Lineas Tickets de Venta].[CantidadImpresa2] ")
                + lineas_con_su_envio()
                + QStringLiteral("WHERE [Envios Cocina].[Clave] = ? AND [Lineas Tickets de Venta].[Numero] = ?"),
            { clave, numero });
        if (!c->eof() && db::toDouble(c->value(0)) - db::toDouble(c->value(1)) > kMargen)
            r << clave;
    }
    return r;
}

// Reads the line alone, so it answers even when the send's record has been deleted. No value means
// that this ticket has no such line with that article, which is not the same as a line with
// quantity 0.
std::optional<double> cantidad_linea_de_envio(
    db::Database& base, int32_t numero, const QString& clave, const QString& articulo)
{
    if (clave.isEmpty() || !hay_envios_por_clave(base))
        return std::nullopt;
    auto c = base.openCursor(QStringLiteral("SELECT [Cantidad] FROM [Lineas Tickets de Venta] WHERE [Numero] = ? AND "
                                            "[EnvioCocina] = ? AND [Articulo] = ?"),
        { numero, clave, articulo });
    if (c->eof())
        return std::nullopt;
    return db::toDouble(c->value(0));
}

} // namespace vq
