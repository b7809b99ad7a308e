/*
 * Runs the sales or purchases selection and turns its rows into cell texts. The criteria become
 * SQL fragments with parameters, the article set is read, and then one query per document kind
 * fills line stores that the articles refer to by index. Only after that are rows and subtotals
 * built, article by article, because the listing order is the articles' order and not the
 * documents'. Tickets, delivery notes and invoices are kinds 0, 1 and 2 throughout. Reading
 * reports progress from 0 to 50 and building from 50 up; a cancel at either stage ends the run
 * early.
 */
#include "reports/seleccionventas.h"

#include "core/consultas.h"
#include "core/estado.h"
#include "core/formato.h"
#include "documents/documentos.h"
#include "documents/ventafactura.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"

#include <QHash>
#include <QSet>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace vq::informes {

namespace {

    // Day zero of OLE date values, the day that a time stored alone carries. The bounds for
    // C.[Hora] are placed on it so that they compare by time only.
    const QDate kDiaHoras(1899, 12, 30);

    // Tries the formats in turn and takes the first that fits, so seconds are optional. Text that
    // fits none gives nullopt, and the caller decides how to report it.
    std::optional<QTime> sel_lee_hora(const QString& texto)
    {
        const QString t = texto.trimmed();
        for (const char* f : { "H:mm:ss", "H:mm", "HH:mm:ss", "HH:mm" }) {
            const QTime h = QTime::fromString(t, QString::fromLatin1(f));
            if (h.isValid())
                return h;
        }
        return std::nullopt;
    }

    // Indexed by criterion row, so the order must match the rows of the request's criterios. The
    // names are UTF-8 ("Artículo"), hence fromUtf8 where they are shown.
    const char* const kNombresCriterio[6] = { "Cliente", "Artículo", "Fecha", "Hora", "Caja", "Camarero" };

    // Being noreturn, it lets the parsers below end on it without returning a value. fila must be
    // 0 to 5, as it indexes kNombresCriterio.
    [[noreturn]] void sel_limite_malo(int fila, bool desde, const QString& texto)
    {
        throw ErrorSeleccion(QStringLiteral("El valor \"") + texto + QStringLiteral("\" de ")
            + (desde ? QStringLiteral("Desde") : QStringLiteral("Hasta")) + QStringLiteral(" (")
            + QString::fromUtf8(kNombresCriterio[fila]) + QStringLiteral(") no es válido"));
    }

    // The whole trimmed text must be a number: "12" passes, while "12a" and an empty bound throw
    // ErrorSeleccion.
    qint64 sel_entero(int fila, bool desde, const QString& texto)
    {
        bool ok = false;
        const qint64 n = texto.trimmed().toLongLong(&ok);
        if (!ok)
            sel_limite_malo(fila, desde, texto);
        return n;
    }

    // Blank text is refused before texto_a_fecha sees it. An exception from the conversion and an
    // invalid date both fall through to the same message, so callers get a valid date or an
    // ErrorSeleccion.
    QDate sel_fecha(int fila, bool desde, const QString& texto)
    {
        if (texto.trimmed().isEmpty())
            sel_limite_malo(fila, desde, texto);
        try {
            const QDate d = texto_a_fecha(texto).date();
            if (d.isValid())
                return d;
        } catch (const std::exception&) {
        }
        sel_limite_malo(fila, desde, texto);
    }

    // Also used for the boundary times of the date criterion, with fila 2, so a bad one is
    // reported under "Fecha" and not "Hora".
    QTime sel_hora(int fila, bool desde, const QString& texto)
    {
        const auto h = sel_lee_hora(texto);
        if (!h)
            sel_limite_malo(fila, desde, texto);
        return *h;
    }

    // A line as read, with its amounts at its document's decimals.
    struct LineaSel {
        int32_t numero = 0;
        int32_t linea = 0;
        double cantidad = 0;
        // Without VAT and before the discount; importe has the discount taken off.
        Currency precio;
        Currency importe;
        Currency coste;
        QDate fecha;
        QTime hora;
        // Customer or supplier code as stored. It stays a QVariant so that a null reaches
        // NombresSel as null and not as code 0.
        QVariant tercero;
        // 0 when the header has no currency; such a line counts as the main currency.
        int moneda = 0;
        // Filled only for combined lines, whose code is later split at "+". Other lines are
        // reached through their article and need no copy.
        QString articulo;
        QString descripcion;
        bool contada = false; // already in the grand totals
    };

    struct ArticuloSel {
        QString referencia;
        QString descripcion;
        QVariant clave; // the modelo field's value
        std::array<std::vector<int>, 3> lineas; // indices into the kind's store
    };

    // Rounds to the configured quantity decimals, halves away from zero: with 2 decimals, 1.237
    // becomes 124 / 100 = 1.24.
    double redondea_cantidad(double v)
    {
        const double f = std::pow(10.0, estado().DecimalesCantidades);
        return std::round(v * f) / f;
    }

    // Names looked up once per run.
    class NombresSel {
    public:
        NombresSel(db::Database& bd)
            : m_bd(bd)
        {
        }
        // Returns "code - name", with kNoExiste in place of the name when the code is null or has
        // no record. Misses are cached too, so an unknown code is queried once.
        QString nombre(const QString& tabla, const QString& clave_campo, const QString& campo, const QVariant& codigo)
        {
            // The key holds the table and the code but not the fields, so a table must be asked
            // for with the same two fields throughout a run. The separator keeps table and code
            // from running together.
            const QString clave = tabla + QLatin1Char('\x1f') + codigo.toString();
            auto it = m_cache.constFind(clave);
            if (it != m_cache.constEnd())
                return *it;
            QString texto = formatea_valor(codigo) + QStringLiteral(" - ");
            if (codigo.isNull() || !codigo.isValid())
                texto += kNoExiste;
            else {
                // Table and field names are joined into the SQL text and must come from the code's
                // own constants; only the code travels as a parameter.
                auto c = m_bd.openCursor(QStringLiteral("SELECT [") + campo + QStringLiteral("] FROM [") + tabla
                        + QStringLiteral("] WHERE [") + clave_campo + QStringLiteral("] = ?"),
                    db::Params { codigo });
                texto += c->eof() ? kNoExiste : formatea_valor(c->value(0));
            }
            m_cache.insert(clave, texto);
            return texto;
        }

    private:
        db::Database& m_bd;
        QHash<QString, QString> m_cache;
    };

    // A number as formatea_valor shows it with a kind of dec decimals
    // ("-1.234,50"), written directly: the list shows one per cell.
    QString sel_texto_numero(Currency c, int dec)
    {
        // The digit loop below handles 0 to 4 decimals, as many as Currency holds; other settings
        // go through the general formatter.
        if (dec < 0 || dec > 4)
            return formatea_valor(QVariant::fromValue(c), std::nullopt);
        // Rounding comes before the sign is looked at, so a small negative that rounds to 0 is
        // shown without a minus.
        const int64_t raw = c.roundHalfUp(dec).raw();
        uint64_t a = raw < 0 ? uint64_t(-raw) : uint64_t(raw);
        uint64_t entero = a / uint64_t(Currency::Scale);
        uint64_t frac = a % uint64_t(Currency::Scale);
        // Drops the decimals that are not shown. For 1234.5 with 2 decimals the fraction 5000
        // becomes 50, and the integer part stays 1234.
        for (int i = dec; i < 4; ++i)
            frac /= 10;
        char buf[48];
        int n = 0;
        char inv[32];
        int k = 0;
        int cifras = 0;
        do {
            // Digits come out last first, with a dot before every fourth one: 1234 is stored as
            // "432.1" and copied backwards as "1.234".
            if (cifras > 0 && cifras % 3 == 0)
                inv[k++] = '.';
            inv[k++] = char('0' + entero % 10);
            ++cifras;
            entero /= 10;
        } while (entero > 0);
        if (raw < 0)
            buf[n++] = '-';
        while (k > 0)
            buf[n++] = inv[--k];
        if (dec > 0) {
            buf[n++] = ',';
            // Filled from the right so that leading zeros survive: a fraction of 5 with 2 decimals
            // gives "05".
            for (int i = dec - 1; i >= 0; --i) {
                buf[n + i] = char('0' + frac % 10);
                frac /= 10;
            }
            n += dec;
        }
        return QString::fromLatin1(buf, n);
    }

    QString sel_texto_cantidad(double v)
    {
        // Written as a negated comparison so that NaN, as well as amounts too large for Currency,
        // takes the general formatter.
        if (!(std::abs(v) < 1e14))
            return formatea_valor(QVariant(v), tipo_valor::Cantidades);
        return sel_texto_numero(Currency::fromDouble(v), estado().DecimalesCantidades);
    }

    QString sel_texto_importe(Currency c, int moneda)
    {
        // Stays -1 for a row without a currency of 1 or 2, which sends it to formatea_valor with
        // its own moneda.
        int dec = -1;
        if (moneda == 1)
            dec = estado().DecimalesPesetas;
        else if (moneda == 2)
            dec = estado().DecimalesEuros;
        if (dec < 0)
            return formatea_valor(QVariant::fromValue(c), moneda);
        return sel_texto_numero(c, dec);
    }

    // A piece of WHERE text in which each condition starts with " AND ", so it must follow another
    // condition. params holds the values in the order of the "?" marks; text and values must be
    // added together.
    struct CondicionesSel {
        QString sql;
        db::Params params;
    };

} // namespace

// Any value other than 1 or 2, such as the 0 of a line without currency, takes the decimals of the
// main currency.
int decimales_moneda(int moneda)
{
    if (moneda == 1)
        return estado().DecimalesPesetas;
    if (moneda == 2)
        return estado().DecimalesEuros;
    return estado().MonedaPrincipal == 1 ? estado().DecimalesPesetas : estado().DecimalesEuros;
}

// Keeps the two currencies apart while adding, so that importe() converts one sum and the rounding
// of a conversion is not repeated for each line.
void SumaMonedas::suma(Currency importe, int moneda)
{
    // A line without a currency shows the main one's decimals and counts as it.
    if ((moneda == 1 || moneda == 2) && documentos::es_otra_moneda(moneda))
        otra += importe;
    else
        principal += importe;
}

Currency SumaMonedas::importe() const
{
    if (otra == Currency())
        return principal;
    // The other currency is whichever of 1 and 2 is not the main one: with main currency 1 the
    // amount is converted from 2, and the reverse.
    return principal + documentos::importe_a_moneda_principal(otra, estado().MonedaPrincipal == 1 ? 2 : 1);
}

QString cabecera_tercero(const QString& tipo, const QString& modelo)
{
    if (tipo != QLatin1String("Ventas"))
        return QStringLiteral("Proveedor");
    return modelo == QLatin1String("Familia") ? QStringLiteral("Familia") : QStringLiteral("Cliente");
}

// Throws ErrorSeleccion for an unknown article field or a bound that cannot be read. A cancelled
// run is no error: it returns normally with cancelado set.
ResultadoSeleccion ejecuta_seleccion(db::Database& bd, const PeticionSeleccion& p, const AvanceSeleccion& avance)
{
    ResultadoSeleccion r;
    const bool ventas = p.ventas();
    const QString palabra = ventas ? QStringLiteral("Venta") : QStringLiteral("Compra");
    const QString tabla_tercero = ventas ? QStringLiteral("Clientes") : QStringLiteral("Proveedores");
    const QString campo_tercero = ventas ? QStringLiteral("Cliente") : QStringLiteral("Proveedor");

    // The article key field, checked against the table's own definition.
    QString campo_clave = QStringLiteral("Referencia");
    if (!p.modelo.isEmpty()) {
        const db::TableDef def = bd.tableDef(QStringLiteral("Articulos"));
        const db::FieldDef* f = def.field(p.modelo);
        if (!f)
            throw ErrorSeleccion(QStringLiteral("El campo ") + p.modelo + QStringLiteral(" no existe en Articulos."));
        // The name from the table definition, not the requested text, goes into the SQL, since a
        // field name cannot be a parameter.
        campo_clave = f->name;
    }
    // Without a modelo the range is over references and compares as text; with one, the bounds
    // must be whole numbers.
    const bool clave_texto = p.modelo.isEmpty();

    // Criteria as typed values; every bound is a parameter.
    const auto& cr = p.criterios;
    CondicionesSel cab_doc; // delivery notes and invoices: rows 0 and 2
    CondicionesSel cab_tic; // tickets: rows 0, 2, 3, 4, 5
    // Adds an inclusive range and its two values in one step, which keeps marks and parameters
    // paired.
    auto entre = [](CondicionesSel& c, const QString& campo, const QVariant& a, const QVariant& b) {
        c.sql += QStringLiteral(" AND ") + campo + QStringLiteral(" >= ? AND ") + campo + QStringLiteral(" <= ?");
        c.params.positional << a << b;
    };
    QDate d1, d2;
    if (cr[0].activo) {
        const qint64 a = sel_entero(0, true, cr[0].desde), b = sel_entero(0, false, cr[0].hasta);
        entre(cab_doc, QStringLiteral("C.[") + campo_tercero + u']', a, b);
        entre(cab_tic, QStringLiteral("C.[Cliente]"), a, b);
    }
    if (cr[2].activo) {
        d1 = sel_fecha(2, true, cr[2].desde);
        d2 = sel_fecha(2, false, cr[2].hasta);
        // The whole of both days, whatever time a stored date carries.
        for (CondicionesSel* c : { &cab_doc, &cab_tic }) {
            c->sql += QStringLiteral(" AND C.[Fecha] >= ? AND C.[Fecha] < ?");
            // The upper bound is the start of the next day, exclusive. With an end date of 31
            // January the test is below 1 February 00:00, so a document stored with 31 January
            // 18:30 is kept.
            c->params.positional << QDateTime(d1, QTime(0, 0)) << QDateTime(d2.addDays(1), QTime(0, 0));
        }
    }
    if (cr[3].activo)
        entre(cab_tic, QStringLiteral("C.[Hora]"), QDateTime(kDiaHoras, sel_hora(3, true, cr[3].desde)),
            QDateTime(kDiaHoras, sel_hora(3, false, cr[3].hasta)));
    if (cr[4].activo)
        entre(cab_tic, QStringLiteral("C.[Caja]"), sel_entero(4, true, cr[4].desde), sel_entero(4, false, cr[4].hasta));
    if (cr[5].activo)
        entre(
            cab_tic, QStringLiteral("C.[Camarero]"), sel_entero(5, true, cr[5].desde), sel_entero(5, false, cr[5].hasta));
    // The boundary times, read when a line falls on the first or last day.
    std::optional<QTime> t1, t2;
    // Parses each boundary time at its first use and keeps it. A bad text therefore throws only
    // when a ticket falls on that day, and runs without such tickets never look at it.
    auto limite_hora = [&](bool desde) -> QTime {
        std::optional<QTime>& t = desde ? t1 : t2;
        if (!t)
            t = sel_hora(2, desde, desde ? p.hora_desde : p.hora_hasta);
        return *t;
    };
    // Lines of the first day before its time, or of the last day after its
    // time, are left out; the times themselves are included.
    auto fuera_de_horas = [&](const LineaSel& l) {
        if (!cr[2].activo)
            return false;
        // When both dates are the same day, both tests apply: from 9:00 to 14:00 keeps a ticket of
        // 14:00:00 and drops one of 14:00:01.
        if (l.fecha == d1 && l.hora < limite_hora(true))
            return true;
        if (l.fecha == d2 && l.hora > limite_hora(false))
            return true;
        return false;
    };

    // The article set.
    QString sql_art = QStringLiteral("SELECT [Referencia], [Descripcion], [") + campo_clave
        + QStringLiteral("] FROM [Articulos]");
    db::Params par_art;
    if (cr[1].activo) {
        sql_art += QStringLiteral(" WHERE [") + campo_clave + QStringLiteral("] >= ? AND [") + campo_clave
            + QStringLiteral("] <= ?");
        if (clave_texto)
            par_art.positional << cr[1].desde << cr[1].hasta;
        else
            par_art.positional << sel_entero(1, true, cr[1].desde) << sel_entero(1, false, cr[1].hasta);
    }
    // This order becomes the order of the listing. By family, articles of one family stand
    // together, sorted by reference within it.
    sql_art += clave_texto ? QStringLiteral(" ORDER BY [Referencia]")
                           : QStringLiteral(" ORDER BY [") + campo_clave + QStringLiteral("], [Referencia]");
    std::vector<ArticuloSel> articulos;
    QHash<QString, int> indice;
    {
        auto c = bd.openCursor(sql_art, par_art);
        for (; !c->eof(); c->moveNext()) {
            ArticuloSel a;
            a.referencia = c->text(0);
            a.descripcion = c->text(1);
            a.clave = c->value(2);
            // Maps a reference to its position in articulos, which must not be reordered after
            // this point.
            indice.insert(a.referencia, int(articulos.size()));
            articulos.push_back(std::move(a));
        }
    }
    r.importe = Currency();
    // With no articles there is nothing to put lines under, so no document is read. Past this
    // point the article count is above 0 and can be divided by.
    if (articulos.empty())
        return r;

    // One streamed query per document kind, in descending document number,
    // each line put under its article.
    const bool con_tickets = ventas && p.tickets;
    std::array<std::vector<LineaSel>, 3> lineas;
    std::vector<LineaSel> combinadas;
    // Indexed by document kind, in step with lineas and ArticuloSel::lineas.
    const std::array<bool, 3> leer { con_tickets, p.albaranes, p.facturas };
    int pasos = 0, paso = 0;
    for (bool b : leer)
        pasos += b ? 1 : 0;
    if (con_tickets)
        ++pasos; // the combined lines
    bool cancelado = false;
    qint64 leidas = 0;
    // Once the callback answers false the cancel sticks and it is not called again. Without a
    // callback the run cannot be cancelled.
    auto sigue = [&](int porcentaje) {
        if (cancelado)
            return false;
        if (avance && !avance(porcentaje))
            cancelado = true;
        return !cancelado;
    };
    // Tickets plus invoices make 3 steps with the combined lines, so their queries report 0, 16
    // and 33.
    auto porcentaje_lectura = [&] { return pasos > 0 ? paso * 50 / pasos : 0; };

    // Reads one kind into its store, or the combined ticket lines into combinadas. A cancel leaves
    // the store half filled, which does no harm since nothing is built from it afterwards.
    auto lee = [&](int clase, bool combinado) {
        const bool ticket = clase == 0;
        const QString tabla = ticket ? QStringLiteral("Tickets de Venta")
                                     : (clase == 1 ? QStringLiteral("Albaranes de ") : QStringLiteral("Facturas de "))
                + palabra;
        const CondicionesSel& cond = ticket ? cab_tic : cab_doc;
        QString sql = QStringLiteral("SELECT M.[Numero], M.[Linea], M.[Articulo], M.[Cantidad], M.[Precio], "
                                     "M.[Descuento], M.[IVA], M.[Coste], M.[Descripcion], C.[Fecha], C.[Moneda], C.[")
            + (ticket ? QStringLiteral("Cliente") : campo_tercero) + u']'
            + (ticket ? QStringLiteral(", C.[Hora]") : QString()) + QStringLiteral(" FROM [Lineas ") + tabla
            + QStringLiteral("] AS M LEFT JOIN [Cabecera ") + tabla
            + QStringLiteral("] AS C ON M.[Numero] = C.[Numero] WHERE ");
        // A copy, because the article bounds are put in front of it and the shared conditions
        // serve more than one query.
        db::Params par = cond.params;
        if (combinado)
            sql += QStringLiteral("M.[Articulo] LIKE '*+*'");
        else if (clave_texto && cr[1].activo) {
            // Exact codes only: the references of the range.
            sql += QStringLiteral("M.[Articulo] >= ? AND M.[Articulo] <= ?");
            // The article condition stands before the header conditions in the SQL, so its values
            // must come first. Prepending hasta and then desde leaves desde, hasta, and then the
            // rest.
            par.positional.prepend(cr[1].hasta);
            par.positional.prepend(cr[1].desde);
        } else
            sql += QStringLiteral("M.[Articulo] IS NOT NULL");
        sql += cond.sql;
        // Ticket lines are listed and summed with invoice lines: a sale at
        // the invoice limit is there once, as its invoice's.
        if (ticket && p.facturas)
            sql += documentos::y_ticket_sin_venta_en_factura(bd, QStringLiteral("C"), QStringLiteral("M"));
        // Lines are added to each article in this order and listed so; the later sort for combined
        // lines repeats the same rule.
        sql += QStringLiteral(" ORDER BY M.[Numero] DESC, M.[Linea]");
        std::vector<LineaSel>& destino = combinado ? combinadas : lineas[size_t(clase)];
        auto c = bd.openCursor(sql, par);
        for (; !c->eof(); c->moveNext()) {
            // Asks once every 1024 lines read, counted across all the queries, to keep the
            // callback's cost low.
            if ((++leidas & 1023) == 0 && !sigue(porcentaje_lectura()))
                return;
            const QString articulo = c->text(2);
            int a = -1;
            if (!combinado) {
                // Matched by exact text, so a line whose code differs from the selected
                // references, even in case, is skipped.
                a = indice.value(articulo, -1);
                if (a < 0)
                    continue;
            }
            LineaSel l;
            l.numero = int32_t(c->number(0));
            l.linea = int32_t(c->number(1));
            if (combinado)
                l.articulo = articulo;
            l.cantidad = c->number(3);
            const QVariant moneda = c->value(10);
            l.moneda = moneda.isNull() ? 0 : moneda.toInt();
            const int dec = decimales_moneda(l.moneda);
            // Prices are stored in single precision: their four decimals first.
            const double precio = Currency::fromDouble(c->number(4)).toDouble();
            const double descuento = c->number(5);
            // Only ticket prices are taken as including VAT; for the other kinds the divisor below
            // becomes 1.
            const double iva = ticket ? c->number(6) : 0.0;
            // A ticket line of 2 units at 12.10 with 10 % discount and 21 % VAT gives 2 * 12.10 *
            // 0.9 / 1.21 = 18.00, while its precio shows 12.10 / 1.21 = 10.00.
            const double importe = l.cantidad * precio * (1.0 - descuento / 100.0) / (1.0 + iva / 100.0);
            l.precio = Currency::fromDouble(precio / (1.0 + iva / 100.0)).roundHalfUp(dec);
            // Rounded per line, so that the sums add the same amounts the rows show.
            l.importe = Currency::fromDouble(importe).roundHalfUp(dec);
            l.coste = Currency::fromDouble(c->number(7)).roundHalfUp(dec);
            if (combinado)
                l.descripcion = c->text(8);
            l.fecha = c->value(9).toDateTime().date();
            l.tercero = c->value(11);
            if (ticket)
                l.hora = c->value(12).toDateTime().time();
            if (ticket && fuera_de_horas(l))
                continue;
            // The index is the store's size before the line is added, so this must come before the
            // push_back and after the time filter.
            if (a >= 0)
                articulos[size_t(a)].lineas[size_t(clase)].push_back(int(destino.size()));
            destino.push_back(std::move(l));
        }
    };
    for (int k = 0; k < 3 && !cancelado; ++k)
        if (leer[size_t(k)]) {
            lee(k, false);
            ++paso;
        }
    if (con_tickets && !cancelado) {
        lee(0, true);
        ++paso;
    }
    // The profit variant lists a combined line under each article that is
    // one of its "+" parts, among that article's ticket lines.
    if (p.beneficio && !cancelado) {
        for (int i = 0; i < int(combinadas.size()); ++i) {
            // A code such as "A+B+A" names A twice but must be listed under it once.
            QSet<int> vistos;
            for (const QString& parte : combinadas[size_t(i)].articulo.split(u'+')) {
                const int a = indice.value(parte, -1);
                if (a >= 0 && !vistos.contains(a)) {
                    vistos.insert(a);
                    articulos[size_t(a)].lineas[0].push_back(-1 - i);
                }
            }
        }
        for (ArticuloSel& a : articulos) {
            std::vector<int>& v = a.lineas[0];
            // Combined lines were appended at the end of the list. Only lists that received one
            // need sorting; the others are still in query order.
            if (std::any_of(v.begin(), v.end(), [](int i) { return i < 0; })) {
                auto linea = [&](int i) -> const LineaSel& {
                    return i >= 0 ? lineas[0][size_t(i)] : combinadas[size_t(-1 - i)];
                };
                std::stable_sort(v.begin(), v.end(), [&](int x, int y) {
                    const LineaSel& lx = linea(x);
                    const LineaSel& ly = linea(y);
                    if (lx.numero != ly.numero)
                        return lx.numero > ly.numero;
                    return lx.linea < ly.linea;
                });
            }
        }
    }

    r.filas.reserve(qsizetype(lineas[0].size() + lineas[1].size() + lineas[2].size() + combinadas.size() + articulos.size() + 1));
    NombresSel nombres(bd);
    auto familia = [&](const QVariant& clave) {
        return nombres.nombre(QStringLiteral("Familias"), QStringLiteral("Codigo"), QStringLiteral("Nombre"), clave);
    };
    auto tercero = [&](const QVariant& codigo, bool ticket) {
        return ticket ? nombres.nombre(QStringLiteral("Clientes"), QStringLiteral("Codigo"),
                            QStringLiteral("Razon Social"), codigo)
                      : nombres.nombre(tabla_tercero, QStringLiteral("Codigo"), QStringLiteral("Razon Social"), codigo);
    };
    const int principal = estado().MonedaPrincipal;
    // Subtotals and totals are in the main currency, the lines of the other
    // currency converted once per sum.
    using Suma = SumaMonedas;
    const auto añade = [](Suma& s, const LineaSel& l) { s.suma(l.importe, l.moneda); };
    double cantidad_total = 0;
    Suma importe_total;
    // What the subtotal rows show, added: the total of a listing where each
    // line is under one subtotal.
    Currency importe_subtotales;
    // Adds a line to the given sums each time but to the grand totals only at its first visit. A
    // combined line "A+B" thus counts in the subtotals of A and of B, and once in the total.
    auto suma = [&](LineaSel& l, double& cantidad, Suma& importe) {
        const double q = redondea_cantidad(l.cantidad);
        cantidad += q;
        añade(importe, l);
        if (!l.contada) {
            l.contada = true;
            cantidad_total += q;
            añade(importe_total, l);
        }
    };
    auto subtotal = [&](ClaseFila clase, const QString& col3, const QString& col4, double cantidad, const Suma& s) {
        const Currency importe = s.importe();
        // Added before the test for empty rows, which loses nothing: a skipped row has an amount
        // of 0.
        importe_subtotales += importe;
        if (cantidad == 0 && importe == Currency())
            return;
        FilaSeleccion f;
        f.clase = clase;
        f.documento = QStringLiteral("Subtotal Artículo:");
        f.tercero = col3;
        f.articulo = col4;
        f.cantidad = cantidad;
        f.importe = importe;
        f.moneda = principal;
        r.filas << f;
        ++r.subtotales;
    };

    const int n = int(articulos.size());
    for (int i = 0; i < n && !cancelado; ++i) {
        if (!sigue(50 + i * 50 / n))
            break;
        ArticuloSel& a = articulos[size_t(i)];
        if (a.lineas[0].empty() && a.lineas[1].empty() && a.lineas[2].empty())
            continue;
        const QString nombre_articulo = a.referencia + QStringLiteral(" - ") + a.descripcion;
        const QString familia_articulo = p.por_familia() ? familia(a.clave) : QString();
        double cantidad = 0;
        Suma importe;
        for (int k = 0; k < 3; ++k)
            for (int idx : a.lineas[size_t(k)]) {
                LineaSel& l = idx >= 0 ? lineas[size_t(k)][size_t(idx)] : combinadas[size_t(-1 - idx)];
                if (!p.solo_subtotales) {
                    // A reference into r.filas, valid only until the next row is appended; nothing
                    // below appends before f is last used.
                    FilaSeleccion& f = r.filas.emplace_back();
                    f.clase = k == 0 ? ClaseFila::Ticket : (k == 1 ? ClaseFila::Albaran : ClaseFila::Factura);
                    f.documento = k == 0 ? QStringLiteral("Tickets de Venta")
                                         : (k == 1 ? QStringLiteral("Albaranes de ") : QStringLiteral("Facturas de "))
                            + palabra;
                    f.numero = l.numero;
                    f.fecha = l.fecha;
                    f.hora = l.hora;
                    f.con_hora = k == 0 && !p.beneficio;
                    // By family, tickets show the article's family in this column, while delivery
                    // notes and invoices still show the customer or supplier.
                    f.tercero = k == 0 && p.por_familia() ? familia_articulo : tercero(l.tercero, k == 0);
                    f.articulo = nombre_articulo;
                    f.cantidad = l.cantidad;
                    f.precio = l.precio;
                    f.importe = l.importe;
                    f.moneda = l.moneda;
                    if (p.beneficio && k == 0) {
                        f.con_beneficio = true;
                        f.coste = l.coste;
                        f.venta1 = l.precio;
                        // Profit per unit, before discount and regardless of quantity: a net price
                        // of 10.00 and a cost of 6.50 give 3.50.
                        f.beneficio = l.precio - l.coste;
                    }
                }
                suma(l, cantidad, importe);
            }
        subtotal(ClaseFila::Subtotal, p.por_familia() ? familia_articulo : QString(),
            nombre_articulo, cantidad, importe);
    }

    // The combined block: every combined ticket line once, whatever the range.
    if (con_tickets && !p.beneficio && !cancelado) {
        const QString combinados = QStringLiteral("Combinados.");
        double cantidad = 0;
        Suma importe;
        for (LineaSel& l : combinadas) {
            if (!p.solo_subtotales) {
                FilaSeleccion f;
                f.clase = ClaseFila::Combinado;
                f.documento = QStringLiteral("Tickets de Venta");
                f.numero = l.numero;
                f.fecha = l.fecha;
                f.hora = l.hora;
                f.con_hora = true;
                f.tercero = p.por_familia() ? combinados : tercero(l.tercero, true);
                // The line's own description, since a combined code does not stand for a single
                // article.
                f.articulo = l.descripcion;
                f.cantidad = l.cantidad;
                f.precio = l.precio;
                f.importe = l.importe;
                f.moneda = l.moneda;
                r.filas << f;
            }
            suma(l, cantidad, importe);
        }
        subtotal(ClaseFila::SubtotalCombinados, p.por_familia() ? combinados : QString(), combinados, cantidad, importe);
    }
    if (cancelado) {
        // The rows built so far go back with the flag, and the totals are not filled in; callers
        // must check the flag before using them.
        r.cancelado = true;
        return r;
    }
    // Rounded again because adding doubles can drift: 0.1 + 0.2 is shown as 0.3 and not
    // 0.30000000000000004.
    r.cantidad = redondea_cantidad(cantidad_total);
    // The profit variant lists a combined line under several articles and
    // counts it once.
    r.importe = p.beneficio ? importe_total.importe() : importe_subtotales;
    return r;
}

// Gives 8 cells, or 15 with beneficio: the 8 common ones, 3 for cost, price and profit, and 4
// blank. Each branch must add the same number, or the cells slip out of their columns.
QStringList textos_fila(const FilaSeleccion& f, bool beneficio)
{
    QStringList t;
    t.reserve(beneficio ? 15 : 8);
    const QString cant = sel_texto_cantidad(f.cantidad);
    const QString importe = sel_texto_importe(f.importe, f.moneda);
    if (f.subtotal()) {
        // A subtotal has no number, date or price, so blanks hold those places.
        t << f.documento << QString() << QString() << f.tercero << f.articulo << cant << QString() << importe;
    } else {
        // As formatea_valor writes a date ("dd-mm-yyyy"), without its lookups.
        QString fecha = f.fecha.isValid() ? f.fecha.toString(QStringLiteral("dd-MM-yyyy")) : QString();
        if (f.con_hora)
            fecha += u' ' + f.hora.toString(QStringLiteral("H:mm:ss"));
        t << f.documento << QString::number(f.numero) << fecha << f.tercero << f.articulo << cant
          << sel_texto_importe(f.precio, f.moneda) << importe;
    }
    if (beneficio) {
        if (f.con_beneficio)
            t << sel_texto_importe(f.coste, f.moneda) << sel_texto_importe(f.venta1, f.moneda)
              << sel_texto_importe(f.beneficio, f.moneda);
        else
            t << QString() << QString() << QString();
        t << QString() << QString() << QString() << QString();
    }
    return t;
}

} // namespace vq::informes
