/*
 * Brings the stored receipts of a document into line with a new schedule without touching those
 * collected or changed since they were written. Rows are read once and split into replaceable and
 * kept; the orders no kept row holds form a plan, which is trimmed or topped up to what the kept
 * amounts leave of the total. Each check that can refuse comes before the first write, so a false
 * result leaves the table as it was. The plan is then laid over the replaceable rows by position.
 */
#include "documents/reciboscobrados.h"

#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>

namespace vq::documentos {

namespace {

    QVariant largo_recibo(int64_t v) { return QVariant(qlonglong(v)); }
    // An invalid date is stored as Null, which the reading below turns back into an invalid date,
    // so a receipt without a due date still compares equal to the one written.
    QVariant fecha_recibo(const QDate& d) { return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(); }

    struct ReciboGuardado {
        QVariant clave;
        int orden = 0;
        Currency importe;
        QDate vencimiento;
        QString estado;
    };

    // Whether a stored receipt is still as a save wrote it.
    bool como_se_escribio(const ReciboGuardado& g, const PlazoRecibo& p)
    {
        return g.importe == p.importe && g.vencimiento == p.vencimiento
            && g.estado.trimmed().compare(p.estado.trimmed(), Qt::CaseInsensitive) == 0;
    }

    // Spreads `resto` over the plan (its amounts of the sign of `resto`): the
    // last takes what is missing, or what is over comes off from the last
    // backwards, none crossing zero; those left at zero go.
    void ajusta_a(std::vector<std::pair<int, PlazoRecibo>>& plan, Currency resto)
    {
        // Amounts are turned positive for the arithmetic and turned back when stored, so a refund
        // with a negative total follows the same steps as a charge.
        const bool negativo = resto < Currency();
        auto positivo = [negativo](Currency c) { return negativo ? -c : c; };
        Currency suma;
        for (const auto& [orden, p] : plan)
            suma += p.importe;
        Currency falta = positivo(resto - suma);
        if (falta >= Currency()) {
            // Needs a plan with at least one entry; the caller refuses an empty one first.
            plan.back().second.importe += positivo(falta);
            return;
        }
        // With 27 and 26 planned and 40 to spread, 13 is over: the last drops to 13 and the first
        // stays at 27. If 30 and 10 must make 25, the last reaches zero and is erased, and the
        // first ends at 25.
        Currency sobra = -falta;
        for (auto it = plan.rbegin(); it != plan.rend() && sobra > Currency(); ++it) {
            const Currency a = std::max(positivo(it->second.importe), Currency());
            const Currency quita = std::min(a, sobra);
            it->second.importe -= positivo(quita);
            sobra -= quita;
        }
        plan.erase(std::remove_if(plan.begin(), plan.end(), [](const auto& x) { return x.second.importe == Currency(); }),
            plan.end());
    }

} // namespace

bool recibo_pendiente(const QString& estado)
{
    // Blanks around the state and its letter case do not count, so a state of spaces only is
    // pending too.
    const QString e = estado.trimmed();
    return e.isEmpty() || e.compare(QLatin1String("Pendiente"), Qt::CaseInsensitive) == 0;
}

bool rehace_recibos(db::Database& base, const TablaRecibos& t, const CabeceraRecibos& c,
    const std::vector<PlazoRecibo>& escritos, const std::vector<PlazoRecibo>& nuevos,
    const std::function<void(int orden, const PlazoRecibo&)>& alta)
{
    QString filtro;
    db::Params p { largo_recibo(c.documento) };
    if (t.rectificativa) {
        // Bound second because its placeholder follows the one of [Factura] in the query.
        p.positional << QVariant(*t.rectificativa);
        filtro = *t.rectificativa ? QStringLiteral(" AND [Rectificativa]=?")
                                  : QStringLiteral(" AND ([Rectificativa]=? OR [Rectificativa] IS NULL)");
    }
    // Under the caller's write lock: what another terminal did is read as it stands.
    std::vector<ReciboGuardado> reemplazables;
    std::vector<ReciboGuardado> conservados;
    {
        // The key breaks ties between rows of the same order, so which of two duplicates is
        // examined first does not vary.
        auto rs = base.openCursor(QStringLiteral("SELECT [") + t.clave
                + QStringLiteral("], [Orden], [Importe], [Vencimiento], [Estado] FROM [") + t.tabla
                + QStringLiteral("] WHERE [Factura]=?") + filtro + QStringLiteral(" ORDER BY [Orden], [") + t.clave
                + QStringLiteral("]"),
            p);
        QSet<int> vistos;
        for (; !rs->eof(); rs->moveNext()) {
            ReciboGuardado g;
            g.clave = rs->value(0);
            g.orden = int(db::toLong(rs->value(1)));
            g.importe = db::toCurrency(rs->value(2));
            const QVariant v = rs->value(3);
            if (!v.isNull())
                g.vencimiento = db::toDate(v).date();
            g.estado = db::toText(rs->value(4));
            // The range tests must come before the comparison, which indexes `escritos` by order
            // less one. Only one row per order can be replaced; a second with the same order is
            // kept, and its amount counts against the total.
            const bool suyo = recibo_pendiente(g.estado) && g.orden >= 1 && size_t(g.orden) <= escritos.size()
                && !vistos.contains(g.orden) && como_se_escribio(g, escritos[size_t(g.orden - 1)]);
            if (suyo)
                vistos.insert(g.orden);
            (suyo ? reemplazables : conservados).push_back(std::move(g));
        }
    }

    // The new receipts by order, with what the kept ones leave of the total.
    std::vector<std::pair<int, PlazoRecibo>> plan;
    Currency total;
    for (const PlazoRecibo& x : nuevos)
        total += x.importe;
    QSet<int> ordenes_conservadas;
    Currency conservado;
    for (const ReciboGuardado& g : conservados) {
        ordenes_conservadas.insert(g.orden);
        conservado += g.importe;
    }
    // A receipt's order is its place in `nuevos` plus one. A kept row whose order lies outside
    // that range blocks no new receipt but still takes its amount off the total.
    for (size_t i = 0; i < nuevos.size(); ++i)
        if (!ordenes_conservadas.contains(int(i + 1)))
            plan.emplace_back(int(i + 1), nuevos[i]);
    if (!conservados.empty()) {
        const Currency resto = total - conservado;
        // What was kept already makes the total, so the emptied plan has the remaining replaceable
        // rows deleted below.
        if (resto == Currency()) {
            plan.clear();
        } else {
            // With 120 kept and a new total of 100, the rest is -20, of the opposite sign, and the
            // save is refused; a total of zero with something left over is refused too.
            const bool mismo_signo = (resto < Currency()) == (total < Currency()) && total != Currency();
            if (!mismo_signo || plan.empty())
                return false;
            ajusta_a(plan, resto);
        }
    }

    const bool con_iban = base.fieldExists(t.tabla, QStringLiteral("IBAN"));
    const QString cambio = QStringLiteral("UPDATE [") + t.tabla + QStringLiteral("] SET [Orden]=?, [") + t.columna_parte
        + QStringLiteral("]=?, [Fecha Libramiento]=?, [Descripcion]=?, [Vencimiento]=?, [Importe]=?, [Estado]=?, "
                         "[Banco]=?, [Domicilio Banco]=?, [Entidad]=?, [Sucursal]=?, [DC]=?, [Cuenta]=?")
        + (con_iban ? QStringLiteral(", [IBAN]=?") : QString()) + QStringLiteral(" WHERE [") + t.clave
        + QStringLiteral("]=?");
    // Rows pair by position, not by order, so a reused row keeps its key but may take another
    // order. Two planned against one replaceable give one update and one `alta`; the reverse gives
    // one update and one delete.
    const size_t n = std::max(plan.size(), reemplazables.size());
    for (size_t i = 0; i < n; ++i) {
        if (i >= plan.size()) {
            base.execute(QStringLiteral("DELETE FROM [") + t.tabla + QStringLiteral("] WHERE [") + t.clave
                    + QStringLiteral("]=?"),
                db::Params { reemplazables[i].clave });
            continue;
        }
        const auto& [orden, x] = plan[i];
        if (i >= reemplazables.size()) {
            alta(orden, x);
            continue;
        }
        // The values must follow the column order of `cambio`, with the optional IBAN after the
        // account and the key last.
        db::Params v { QVariant(orden), largo_recibo(c.parte), c.fecha_libramiento, c.descripcion,
            fecha_recibo(x.vencimiento), QVariant::fromValue(x.importe), x.estado, x.banco, x.domicilio_banco,
            x.entidad, x.sucursal, x.dc, x.cuenta };
        if (con_iban)
            v.positional << x.iban;
        v.positional << reemplazables[i].clave;
        base.execute(cambio, v);
    }
    return true;
}

} // namespace vq::documentos
