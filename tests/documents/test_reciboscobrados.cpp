// The receipts of a document written again after a save of unknown end:
// what was collected, or changed by another terminal, stays as it is, and
// the receipts still pending carry the rest of the new total.
#include "documents/reciboscobrados.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "tests/documents/empresa_documentos.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::documentos;

namespace {

// Checks how rehace_recibos fits the stored receipts of one invoice to a new list of instalments.
// Each case empties the receipts table, stores the rows as they stand now, and passes both the
// instalments the first save wrote and the new ones, so that a pending row changed since then can
// be told from an untouched one. The result flag and the rows read back by order are then compared
// with the case. Kept rows hold their number and amount; the untouched pending ones share the new
// total less what is kept.
class RecibosCobrados : public test::EmpresaDocumentos { };

struct Guardado {
    int orden;
    double importe;
    const char* estado;
};
struct Fila {
    qlonglong numero;
    int orden;
    double importe;
    QString estado;
    // Memberwise equality compares the amounts as exact doubles, which works because the cases use
    // whole amounts.
    bool operator==(const Fila&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and prints rows with it when a comparison
// fails.
void PrintTo(const Fila& f, std::ostream* os)
{
    *os << "{" << f.numero << ", " << f.orden << ", " << f.importe << ", " << f.estado.toStdString() << "}";
}

TEST_F(RecibosCobrados, LoCobradoSeQuedaYLoPendienteLlevaElResto)
{
    struct Caso {
        const char* nombre;
        std::vector<double> escritos; // what the first save wrote, "Pendiente", by order
        std::vector<Guardado> guardados; // as stored now, numbered 11, 12...
        std::vector<double> nuevos;
        // False when the new total cannot be reached: everything is collected and nothing pending
        // can take the difference, or the 50 collected exceeds a new total of 40. The rows then
        // stay as they were.
        bool cabe;
        // With 160 as the new total and 50 paid, the last pending receipt takes 110. With 90 paid
        // of 100, receipt 2 drops to 10 and receipt 3 goes. A pending receipt found at 45 where 50
        // was written is kept, so the other one takes 115.
        std::vector<Fila> quedan; // by order; number 99 for one added
    };
    const QString P = QStringLiteral("Pendiente"), C = QStringLiteral("Pagado");
    const Caso casos[] = {
        { "nada cobrado, mismos plazos", { 50, 50 }, { { 1, 50, "Pendiente" }, { 2, 50, "Pendiente" } }, { 80, 80 },
            true, { { 11, 1, 80, P }, { 12, 2, 80, P } } },
        { "nada cobrado, menos plazos", { 50, 50 }, { { 1, 50, "Pendiente" }, { 2, 50, "Pendiente" } }, { 100 }, true,
            { { 11, 1, 100, P } } },
        { "nada cobrado, más plazos", { 100 }, { { 1, 100, "Pendiente" } }, { 60, 60 }, true,
            { { 11, 1, 60, P }, { 99, 2, 60, P } } },
        { "el último pendiente toma la diferencia", { 50, 50 }, { { 1, 50, "Pagado" }, { 2, 50, "Pendiente" } },
            { 80, 80 }, true, { { 11, 1, 50, C }, { 12, 2, 110, P } } },
        { "lo cobrado de más sale de los últimos", { 30, 30, 40 },
            { { 1, 90, "Pagado" }, { 2, 30, "Pendiente" }, { 3, 40, "Pendiente" } }, { 30, 30, 40 }, true,
            { { 11, 1, 90, C }, { 12, 2, 10, P } } },
        { "remesado", { 50, 50 }, { { 1, 50, "Remesa" }, { 2, 50, "Pendiente" } }, { 40, 40 }, true,
            { { 11, 1, 50, QStringLiteral("Remesa") }, { 12, 2, 30, P } } },
        { "nada por cobrar", { 50, 50 }, { { 1, 50, "Pagado" }, { 2, 50, "Pendiente" } }, { 25, 25 }, true,
            { { 11, 1, 50, C } } },
        { "pendiente cambiado por otro puesto", { 50, 50 }, { { 1, 50, "Pendiente" }, { 2, 45, "Pendiente" } },
            { 80, 80 }, true, { { 11, 1, 115, P }, { 12, 2, 45, P } } },
        { "rectificativa", { -50, -50 }, { { 1, -50, "Pagado" }, { 2, -50, "Pendiente" } }, { -80, -80 }, true,
            { { 11, 1, -50, C }, { 12, 2, -110, P } } },
        { "todo cobrado", { 50, 50 }, { { 1, 50, "Pagado" }, { 2, 50, "Pagado" } }, { 80, 80 }, false,
            { { 11, 1, 50, C }, { 12, 2, 50, C } } },
        { "cobrado más que el nuevo total", { 50, 50 }, { { 1, 50, "Pagado" }, { 2, 50, "Pendiente" } }, { 20, 20 },
            false, { { 11, 1, 50, C }, { 12, 2, 50, P } } },
    };
    const QDate dia(2024, 4, 1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        db::Database& base = *estado().BaseDatosEmpresa;
        // The cases share one database and invoice number, so rows left by the case before would
        // count as receipts of this one.
        base.execute(QStringLiteral("DELETE FROM [Recibos de Clientes]"));
        QList<QVariantMap> filas;
        // Incremented before use, so the first stored receipt is number 11.
        int numero = 10;
        for (const Guardado& g : c.guardados)
            filas << test::m({ { "Numero Recibo", ++numero }, { "Factura", 7 }, { "Orden", g.orden },
                { "Importe", g.importe }, { "Estado", QString::fromUtf8(g.estado) },
                { "Vencimiento", QDateTime(dia.addMonths(g.orden), QTime(0, 0)) } });
        carpeta.añade_filas(QStringLiteral("Recibos de Clientes"), filas);
        auto plazos = [&](const std::vector<double>& importes) {
            std::vector<PlazoRecibo> r;
            for (size_t i = 0; i < importes.size(); ++i) {
                PlazoRecibo p;
                p.importe = Currency::fromDouble(importes[i]);
                // The same due dates as the stored rows, order 1 being one month after dia, so
                // that a stored row differs from the first save only in the amount or state its
                // case sets.
                p.vencimiento = dia.addMonths(int(i + 1));
                p.estado = QStringLiteral("Pendiente");
                r.push_back(p);
            }
            return r;
        };
        const bool cabe = rehace_recibos(base,
            { QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), QStringLiteral("Cliente"), false },
            { 7, 1, QVariant(QDateTime(dia, QTime(0, 0))), QStringLiteral("Cobro Factura nº 7") }, plazos(c.escritos),
            plazos(c.nuevos), [&](int orden, const PlazoRecibo& p) {
                // Called for an instalment with no stored receipt to reuse, as when one receipt of
                // 100 becomes two of 60. The fixed number 99 tells an added row from a renumbered
                // one.
                base.execute(QStringLiteral("INSERT INTO [Recibos de Clientes] ([Numero Recibo], [Factura], [Orden], "
                                            "[Importe], [Estado]) VALUES (99, 7, ?, ?, ?)"),
                    { orden, QVariant::fromValue(p.importe), p.estado });
            });
        EXPECT_EQ(cabe, c.cabe);
        std::vector<Fila> quedan;
        // The comparison below goes by position, so the rows must come back in order.
        auto rs = base.openCursor(QStringLiteral(
            "SELECT [Numero Recibo], [Orden], [Importe], [Estado] FROM [Recibos de Clientes] ORDER BY [Orden]"));
        for (; !rs->eof(); rs->moveNext())
            quedan.push_back({ qlonglong(db::toLong(rs->value(0))), int(db::toLong(rs->value(1))),
                db::toCurrency(rs->value(2)).toDouble(), db::toText(rs->value(3)) });
        EXPECT_EQ(quedan, c.quedan);
    }
}

} // namespace
