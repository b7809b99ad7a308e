// Totals of stored documents by name, in the main currency, and the amounts
// of treasury movements and work orders.
#include "core/formato.h"
#include "documents/documentos.h"
#include "platform/error.h"
#include "tests/documents/empresa_documentos.h"

#include <QMap>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

using namespace vq;
using namespace vq::documentos;

namespace {

// The kind of document doubles as the tail of the table names: its rows sit in [Cabecera Facturas
// de Venta] and [Lineas Facturas de Venta]. Several filters below spell the header table out in
// full, so a change here must be made there too.
const QString kFactura = QStringLiteral("Facturas de Venta");

class Documentos : public test::EmpresaDocumentos { };

TEST_F(Documentos, FigurasPorNombre)
{
    // A line gives article, quantity, price, discount % and IVA %, with an optional RE % last. A
    // is 2 x 10 = 20 less 10% = 18, and B is 5. Gross is 25, line discounts 2, and 5% off the
    // remaining 23 is 1.15, which leaves 21.85.
    documento(kFactura, 1, { { QStringLiteral("Descuento PP"), 5 } },
        { { QStringLiteral("A"), 2, 10, 10, 21 }, { QStringLiteral("B"), 1, 5, 0, 10 } });
    // The 5% is also spread over the tax bases: 18 x 0.95 = 17.10 and 5 x 0.95 = 4.75. Tax is
    // rounded per rate before adding, 3.591 to 3.59 and 0.475 to 0.48, giving 4.07 and a total of
    // 25.92.
    const std::vector<std::pair<const char*, const char*>> casos = {
        { "Suma Bruto", "25,00" },
        { "Dtos. Lineales", "2,00" },
        { "Importe Dto. PP", "1,15" },
        { "Suma Neto", "21,85" },
        { "Base Imponible", "21,85" },
        { "Importe IVA", "4,07" },
        { "Importe RE", "0,00" },
        { "Gastos", "0,00" },
        { "Base 21%", "17,10" },
        { "IVA 21%", "3,59" },
        { "Base 10%", "4,75" },
        { "Base 4%", "0,00" }, // a tax type without lines
        { "Base 7%", "25,92" }, // no tax type has 7: the total
        { "Importe Retencion", "25,92" },
        { "Total", "25,92" },
    };
    // The name of the figure goes into the failure message, since all the cases share this one
    // line.
    for (const auto& [dato, texto] : casos)
        EXPECT_EQ(dime_total_documento(1, kFactura, {}, QString::fromUtf8(dato)), QString::fromUtf8(texto)) << dato;

    // The breakdown of the document is left where printing reads it.
    const auto& e = estado();
    // Reading any figure fills these shared slots as a side effect, so they describe the last
    // document totalled. The rates stand in the order of the lines here, and the third slot, with
    // no rate to hold, has 888.
    EXPECT_EQ(e.TiposIvaDesglose[0], 21.0);
    EXPECT_EQ(e.TiposIvaDesglose[1], 10.0);
    EXPECT_EQ(e.TiposIvaDesglose[2], 888.0);
    // The slot holds an amount and not a formatted text, hence the point where the named figures
    // above have a comma.
    EXPECT_EQ(e.CuotasIvaDesglose[0].toString(), QStringLiteral("3.59"));
}

TEST_F(Documentos, DecimalesDelTotalYTicketDestacado)
{
    // Three decimals are set so that the figures that follow this setting can be told from those
    // that do not: Total becomes 14,520 while Suma Neto and Total Destacado keep two decimals.
    estado().DecimalesTotal = 3;
    documento(kTickets, 100001, {}, { { QStringLiteral("A"), 1, 12.10 }, { QStringLiteral("B"), 1, 2.42 } });
    EXPECT_EQ(dime_total_documento(100001, kTickets, {}, QStringLiteral("Total")), QStringLiteral("14,520"));
    // The highlighted figure is 2.42, the amount of line B alone, and not the 14.52 of the whole
    // ticket.
    EXPECT_EQ(dime_total_documento(100001, kTickets, {}, QStringLiteral("Total Destacado")), QStringLiteral("2,42"));
    EXPECT_EQ(dime_total_documento(100001, kTickets, {}, QStringLiteral("Suma Neto")), QStringLiteral("14,52"));
}

TEST_F(Documentos, ConversionAMonedaPrincipal)
{
    // With no discount and no tax the total is the bare price, so whatever differs from it below
    // comes from the conversion. 16,639 pesetas / 166.386 = 100.0024, shown as 100,00.
    documento(kFactura, 1, { { QStringLiteral("Moneda"), 1 } }, { { QStringLiteral("A"), 1, 16639, 0, 0 } });
    documento(kFactura, 2, {}, { { QStringLiteral("A"), 1, 100, 0, 0 } });
    auto& e = estado();
    EXPECT_EQ(dime_total_documento(1, kFactura, {}, QStringLiteral("Total")), QStringLiteral("100,00"));
    // Currency 1 is the peseta and 2 the euro. 100 euros x 166.386 = 16,638.6, and the total shows
    // that decimal because DecimalesTotal is 1, while Suma Neto ignores the setting and is rounded
    // to whole pesetas.
    e.MonedaPrincipal = 1;
    e.DecimalesTotal = 1;
    EXPECT_EQ(dime_total_documento(2, kFactura, {}, QStringLiteral("Total")), QStringLiteral("16.638,6"));
    EXPECT_EQ(dime_total_documento(2, kFactura, {}, QStringLiteral("Suma Neto")), QStringLiteral("16.639"));
    // With main currency 0 the stored figure comes back unconverted, 16.639,00, although the
    // document is in pesetas. An unknown currency such as 3 gives an empty text instead, which a
    // caller must not take for a zero.
    e.MonedaPrincipal = 0;
    e.DecimalesTotal = 2;
    EXPECT_EQ(dime_total_documento(1, kFactura, {}, QStringLiteral("Total")), QStringLiteral("16.639,00"));
    e.MonedaPrincipal = 3;
    EXPECT_EQ(dime_total_documento(1, kFactura, {}, QStringLiteral("Total")), QString());
}

// A conversion divides (or multiplies) once and rounds once: 1,075,480
// pesetas are 6,463.764980... euros, once rounded to 6,463.7650 first and
// shown as 6,463.77. Generated amounts against the exact quotient.
TEST_F(Documentos, ConversionRedondeaUnaSolaVez)
{
    auto& e = estado();
    e.DecimalesEuros = 2;
    e.DecimalesPesetas = 0;
    // The raw value of a Currency counts ten-thousandths, so 64637600 is 6,463.76. The same amount
    // is checked through the three ways out: the bare conversion, its formatted text and the total
    // of a stored document.
    EXPECT_EQ(importe_en_moneda_principal(Currency::fromInt(1075480), 1), Currency::fromRaw(64637600));
    EXPECT_EQ(importe_otra_moneda(Currency::fromInt(1075480), 1), QStringLiteral("6.463,76"));
    documento(kFactura, 1, { { QStringLiteral("Moneda"), 1 } }, { { QStringLiteral("A"), 1, 1075480, 0, 0 } });
    EXPECT_EQ(dime_total_documento(1, kFactura, {}, QStringLiteral("Total")), QStringLiteral("6.463,76"));

    // The fixed seed makes a run repeatable. Another standard library may draw other amounts from
    // the same seed, so the loop compares with a quotient worked out in integers and not with
    // recorded results.
    std::mt19937 azar(26);
    int dobles = 0;
    for (int i = 0; i < 20000; ++i) {
        const int64_t pesetas = std::uniform_int_distribution<int64_t>(1, 20000000)(azar);
        // Exact: pesetas x 100 / 166.386 in cents, halves away from zero.
        const __int128 num = __int128(pesetas) * 100 * 1000, den = 166386;
        // Adding half the divisor before an integer division rounds halves up, which is away from
        // zero because the amounts are positive. For 1,075,480 pesetas the quotient is
        // 646,376.498, so 646,376 cents.
        const int64_t cent = int64_t((num * 2 + den) / (den * 2));
        const Currency exacto = Currency::fromRaw(cent * 100);
        // This has to be set again on every pass, because the second half of the loop leaves the
        // main currency in pesetas.
        e.MonedaPrincipal = 2;
        ASSERT_EQ(importe_en_moneda_principal(Currency::fromInt(pesetas), 1), exacto) << pesetas;
        ASSERT_EQ(importe_otra_moneda(Currency::fromInt(pesetas), 1), formatea_valor(QVariant::fromValue(exacto), 2));
        // This is the conversion done the wrong way on purpose: the Currency division already
        // rounds to four decimals, and roundHalfUp rounds that result again. Counting the
        // mismatches shows that the amounts drawn include some that tell both ways apart.
        if ((Currency::fromInt(pesetas) / Currency::fromDouble(166.386)).roundHalfUp(2) != exacto)
            ++dobles;
        // Back to pesetas: cents x 166.386 to whole pesetas.
        const int64_t vuelta = int64_t((__int128(cent) * 166386 * 2 + 100000) / 200000);
        // The way back starts from the rounded euros and need not return the first amount:
        // 6,463.76 x 166.386 = 1,075,479.17, so 1,075,480 pesetas come back as 1,075,479. That is
        // why the comparison is with vuelta and not with pesetas.
        e.MonedaPrincipal = 1;
        ASSERT_EQ(importe_en_moneda_principal(exacto, 2), Currency::fromInt(vuelta)) << cent;
    }
    EXPECT_GT(dobles, 0); // rounding twice gets some of these wrong
}

TEST_F(Documentos, Comision)
{
    // The commission is taken on the total with tax, 121 x 10% = 12.10. On the net amount it would
    // be 10.00, so the result also shows that "Aplicar Comision" is obeyed.
    documento(kFactura, 1,
        { { QStringLiteral("Aplicar Comision"), QStringLiteral("Total") }, { QStringLiteral("Comision"), 10 } },
        { { QStringLiteral("A"), 1, 100, 0, 21 } });
    EXPECT_EQ(dime_total_documento_moneda(1, kFactura, {}), QStringLiteral("12,10"));
    // With main currency 0 the commission is an empty text, whereas dime_total_documento still
    // gives the stored figure in that case.
    estado().MonedaPrincipal = 0;
    EXPECT_EQ(dime_total_documento_moneda(1, kFactura, {}), QString());
}

TEST_F(Documentos, DocumentoInexistenteYTablaDesconocida)
{
    // The slots are filled with rates beforehand so that the check below can see them cleared.
    // Without this, a missing document that left the breakdown of the previous one in place could
    // go unnoticed.
    estado().TiposIvaDesglose = { 21, 10, 4, 7, 16 };
    EXPECT_EQ(dime_total_documento(99, kFactura, {}, QStringLiteral("Total")), QStringLiteral("0,00"));
    EXPECT_EQ(estado().TiposIvaDesglose[0], 888.0);
    // The text 0,00 is the same for a missing document and for one that adds up to zero;
    // encontrado is what tells them apart.
    EXPECT_FALSE(calcula_documento(99, kFactura).encontrado);
    // A failed read is an error, never a zero.
    EXPECT_THROW(dime_total_documento(1, QStringLiteral("Facturas] WHERE 1=1 --"), {}, QStringLiteral("Total")), VqError);
    // A well-formed name with no tables behind it must throw as well. Number 99 above is
    // different: its table exists and just has no such row, which counts as zero.
    EXPECT_THROW(dime_total_documento(1, QStringLiteral("Inventadas"), {}, QStringLiteral("Total")), VqError);
}

TEST_F(Documentos, AlbaranEnFacturaLeidoDeLaBase)
{
    // The invoice line has no quantity, price or rate of its own and just names note 7. The note
    // brings 20 at 21%, the invoice's 5% applies to it, and 19 + 3.99 = 22.99.
    documento(QStringLiteral("Albaranes de Venta"), 7, {}, { { QStringLiteral("A"), 2, 10, 0, 21 } });
    documento(kFactura, 1, { { QStringLiteral("Descuento PP"), 5 } }, { { QStringLiteral("ALBARAN7"), 0, 0, 0, 0 } });
    EXPECT_EQ(dime_total_documento(1, kFactura, {}, QStringLiteral("Total")), QStringLiteral("22,99"));
}

// Many documents read at once total as each read alone: reference lines in
// both forms and their look-alikes, Null codes, charges, commission, the other
// currency, no lines at all; the extra column gives each one's day.
TEST_F(Documentos, VariosALaVezComoCadaUnoSolo)
{
    const QString albaran = QStringLiteral("Albaranes de Venta");
    documento(albaran, 7, {}, { { QStringLiteral("A"), 2, 10, 0, 21 }, { QStringLiteral("B"), 1, 3.3, 5, 10, 1.4 } });
    documento(albaran, 8, { { QStringLiteral("Descuento PP"), 3 } }, { { QStringLiteral("C"), 3, 1.15, 10, 21 } });
    documento(kFactura, 1,
        { { QStringLiteral("Descuento PP"), 5 }, { QStringLiteral("Gastos"), 3.5 }, { QStringLiteral("Portes"), 1.25 },
            { QStringLiteral("Aplicar Comision"), QStringLiteral("Total") }, { QStringLiteral("Comision"), 2 } },
        { { QStringLiteral("ALBARA7"), 0, 0 }, { QStringLiteral("ALBARAN8"), 0, 0 },
            { QStringLiteral("B"), 3, 2.5, 10, 10, 1.4 } });
    // This invoice is in pesetas and mixes the short form in lower case, a code with no number
    // after it and a Null code, on lines that partly have amounts of their own.
    documento(kFactura, 2, { { QStringLiteral("Moneda"), 1 } },
        { { QStringLiteral("albara7"), 1, 4 }, { QStringLiteral("ALBAR"), 2, 1.5 }, { QStringLiteral("Albara8"), 0, 0 },
            { QString(), 1, 0.33, 0, 4 } });
    // With a Null date and no lines, this document must still come back in the joint reading, with
    // an invalid day.
    documento(kFactura, 3, { { QStringLiteral("Fecha"), QVariant() } }, {});
    // The late hour checks that the extra column is cut down to its day, 6 May, and does not slip
    // into the next one. The odd quantity and price leave more decimals than a cent can hold.
    documento(kFactura, 4, { { QStringLiteral("Fecha"), QDateTime(QDate(2024, 5, 6), QTime(23, 30)) } },
        { { QStringLiteral("D"), 1.005, 3.333, 12.5, 21 } });

    // The header table must carry the alias M, since the condition and the extra column are
    // written against it. Numero>0 takes in the four invoices, and the value travels as a
    // parameter.
    FiltroDocumentos f;
    f.desde = QStringLiteral("FROM [Cabecera Facturas de Venta] AS M ");
    f.donde = QStringLiteral("M.[Numero]>?");
    f.valores = db::Params { 0 };
    f.columna = QStringLiteral("M.[Fecha]");
    const std::vector<TotalesDocumento> todos = calcula_documentos(kFactura, f);
    // The count is asserted because the loop below checks just what came back: a document left out
    // of the joint reading would otherwise pass unseen.
    ASSERT_EQ(todos.size(), 4u);
    // Invoices 1 and 2 were stored without a date, so the day expected for them is the fixture's
    // default, 1 March 2024.
    const QMap<int32_t, QDate> dias
        = { { 1, QDate(2024, 3, 1) }, { 2, QDate(2024, 3, 1) }, { 3, QDate() }, { 4, QDate(2024, 5, 6) } };
    for (const TotalesDocumento& t : todos) {
        // Reading the document alone gives the expected values, looked up by number so that the
        // order of the joint reading does not matter.
        const TotalesDocumento solo = calcula_documento(t.numero, kFactura);
        const std::vector<std::pair<Currency, Currency>> cifras = { { t.imp_bruto, solo.imp_bruto },
            { t.imp_dtoslin, solo.imp_dtoslin }, { t.imp_dtopp, solo.imp_dtopp }, { t.imp_neto, solo.imp_neto },
            { t.imp_baseim, solo.imp_baseim }, { t.imp_gastos, solo.imp_gastos }, { t.imp_portes, solo.imp_portes },
            { t.imp_total, solo.imp_total }, { t.imp_comision, solo.imp_comision }, { t.imp_iva, solo.imp_iva },
            { t.imp_re, solo.imp_re } };
        for (size_t i = 0; i < cifras.size(); ++i)
            EXPECT_EQ(cifras[i].first, cifras[i].second) << t.numero << " " << i;
        EXPECT_EQ(t.moneda_documento, solo.moneda_documento) << t.numero;
        // The sizes must match before the entries are compared by index, or the loop would read
        // past the end of the shorter list. Comparing by position also requires the rates to come
        // in the same order.
        ASSERT_EQ(t.desglose.iva.size(), solo.desglose.iva.size()) << t.numero;
        for (size_t i = 0; i < t.desglose.iva.size(); ++i) {
            EXPECT_EQ(t.desglose.iva[i].tipo, solo.desglose.iva[i].tipo) << t.numero;
            EXPECT_EQ(t.desglose.iva[i].base, solo.desglose.iva[i].base) << t.numero;
            EXPECT_EQ(t.desglose.iva[i].cuota, solo.desglose.iva[i].cuota) << t.numero;
        }
        ASSERT_EQ(t.desglose.re.size(), solo.desglose.re.size()) << t.numero;
        for (size_t i = 0; i < t.desglose.re.size(); ++i)
            EXPECT_EQ(t.desglose.re[i].cuota, solo.desglose.re[i].cuota) << t.numero;
        EXPECT_EQ(dia_extra(t), dias.value(t.numero)) << t.numero;
    }
    // The references were followed: the first invoice carries both notes.
    EXPECT_GT(calcula_documento(1, kFactura).imp_bruto, Currency::fromDouble(30));
}

// Tickets totalled for their totals alone (their lines' rates unread) come
// to the very totals of the full reading, whatever the rates, discounts,
// currency, decimals or the notes a line carries. Other kinds are read in
// full all the same.
TEST_F(Documentos, SoloTotalesDeTicketsComoLosCompletos)
{
    const QString albaran = QStringLiteral("Albaranes de Venta");
    documento(albaran, 7, { { QStringLiteral("Descuento PP"), 3 } },
        { { QStringLiteral("N1"), 3, 1.35, 5, 10, 1.4 }, { QStringLiteral("N2"), 1, 7.99, 0, 21 } });
    // Four lines carry four rates, but the breakdown checked further down has three entries: the
    // line with 888 adds none.
    documento(kTickets, 1, { { QStringLiteral("Descuento PP"), 2.5 } },
        { { QStringLiteral("A"), 3, 1.15, 0, 10 }, { QStringLiteral("B"), 1, 2.2, 10, 21, 5.2 },
            { QStringLiteral("C"), 7, 0.45, 0, 4 }, { QStringLiteral("D"), 1.005, 3.333, 12.5, 888 } });
    documento(kTickets, 2, {},
        { { QStringLiteral("A"), 1, 3.3, 0, 10 }, { QStringLiteral("ALBARAN7"), 1, 0, 0, 0 },
            { QStringLiteral("albara7"), 2, 1.05, 0, 21 }, { QString(), 1, 0.335, 0, 7 } });
    documento(kTickets, 3, { { QStringLiteral("Moneda"), 1 } },
        { { QStringLiteral("A"), 2, 150, 0, 10 }, { QStringLiteral("B"), 1, 333, 5, 21 } });
    documento(kTickets, 4, {}, {});
    // A return with negative quantity and amounts below a cent (0.005 at 50% is 0.0025) bring out
    // any difference in the way the two readings round.
    documento(kTickets, 5, { { QStringLiteral("Descuento PP"), 7.5 } },
        { { QStringLiteral("A"), -2, 0.125, 0, 21 }, { QStringLiteral("B"), 1, 0.005, 50, 10 } });
    documento(kFactura, 1, {}, { { QStringLiteral("A"), 2, 10, 0, 21 } });

    // Both readings use the same filter and differ in solo_totales alone, so a mismatch can come
    // from nothing else.
    auto lee = [](const QString& tipo, bool solo) {
        FiltroDocumentos f;
        f.desde = QStringLiteral("FROM [Cabecera ") + tipo + QStringLiteral("] AS M ");
        f.donde = QStringLiteral("M.[Numero]>?");
        f.valores = db::Params { 0 };
        f.solo_totales = solo;
        return calcula_documentos(tipo, f);
    };
    auto& e = estado();
    // Each pair is main currency and decimals of the total. Ticket 3 is in pesetas and the others
    // in euros, so some ticket is converted under every pair.
    for (const auto& [moneda, decimales] : { std::pair { 2, 2 }, std::pair { 1, 0 }, std::pair { 2, 3 } }) {
        e.MonedaPrincipal = moneda;
        e.DecimalesTotal = decimales;
        const std::vector<TotalesDocumento> completos = lee(kTickets, false);
        const std::vector<TotalesDocumento> solos = lee(kTickets, true);
        ASSERT_EQ(completos.size(), 5u);
        ASSERT_EQ(solos.size(), completos.size());
        for (size_t i = 0; i < solos.size(); ++i) {
            const TotalesDocumento& c = completos[i];
            const TotalesDocumento& s = solos[i];
            // The two lists are compared by position, which is valid just while both readings
            // return the tickets in the same order.
            ASSERT_EQ(s.numero, c.numero);
            // Taxable base, IVA and RE are left out of the comparison on purpose, because a
            // reading without rates cannot supply them.
            const std::vector<std::pair<Currency, Currency>> cifras = { { s.imp_bruto, c.imp_bruto },
                { s.imp_dtoslin, c.imp_dtoslin }, { s.imp_dtopp, c.imp_dtopp }, { s.imp_neto, c.imp_neto },
                { s.imp_total, c.imp_total }, { importe_total(s), importe_total(c) } };
            for (size_t k = 0; k < cifras.size(); ++k)
                EXPECT_EQ(cifras[k].first, cifras[k].second) << c.numero << " " << k << " " << moneda << decimales;
            EXPECT_EQ(texto_total(s, QStringLiteral("Total")), texto_total(c, QStringLiteral("Total"))) << c.numero;
            EXPECT_EQ(valor_total(s), valor_total(c)) << c.numero;
            EXPECT_EQ(s.moneda_documento, c.moneda_documento) << c.numero;
        }
        // The note counts, and the full reading still has its breakdown.
        auto de = [&](int32_t numero) {
            // The number must belong to a ticket in the list, as the result of the search is
            // dereferenced without a check.
            return *std::find_if(completos.begin(), completos.end(), [&](const auto& t) { return t.numero == numero; });
        };
        // The ticket's own lines add up to 5.735 and the note to 3 x 1.35 + 7.99 = 12.04. The
        // bound of 15.735 is therefore out of reach unless the note is counted.
        EXPECT_GT(de(2).imp_bruto, Currency::fromDouble(3.3 + 2.1 + 0.335 + 10));
        EXPECT_EQ(de(1).desglose.iva.size(), 3u);
    }
    const std::vector<TotalesDocumento> facturas = lee(kFactura, true);
    ASSERT_EQ(facturas.size(), 1u);
    // Asked for totals alone, an invoice still brings its breakdown: 20 at 21% is 4.20 of tax,
    // which its total needs.
    EXPECT_EQ(facturas[0].desglose.iva.size(), 1u);
    EXPECT_EQ(facturas[0].imp_iva, Currency::fromDouble(4.2));
}

// The documents a filter picks, close together or far apart: each gets its
// own lines only, never those of a document in between that it left out,
// and one without lines is there with nothing.
TEST_F(Documentos, ElegidosEntreOtros)
{
    // The gross is n x 10 + n x 0.5, different for each number, so a line given to the wrong
    // document changes its figure.
    for (int n : { 1, 2, 3, 5, 40 })
        documento(kFactura, n, {}, { { QStringLiteral("A"), double(n), 10, 0, 21 }, { QStringLiteral("B"), 1, n * 0.5, 0, 10 } });
    documento(kFactura, 4, {}, {});
    // The first two cases skip a number that has lines in between, others leave a wide gap, and
    // the last picks just the document without lines.
    const std::vector<QVariantList> casos = { { 1, 3, 4 }, { 2, 5 }, { 1, 40 }, { 3, 5, 40 }, { 4 } };
    for (const QVariantList& elegidos : casos) {
        FiltroDocumentos f;
        f.desde = QStringLiteral("FROM [Cabecera Facturas de Venta] AS M ");
        QStringList marcas;
        for (int i = 0; i < elegidos.size(); ++i)
            marcas << QStringLiteral("?");
        // There must be one mark per chosen number, in step with the values bound on the next
        // line.
        f.donde = QStringLiteral("M.[Numero] IN (") + marcas.join(u',') + u')';
        f.valores = db::Params(elegidos);
        const std::vector<TotalesDocumento> todos = calcula_documentos(kFactura, f);
        ASSERT_EQ(todos.size(), size_t(elegidos.size())) << elegidos.size();
        for (const TotalesDocumento& t : todos) {
            EXPECT_TRUE(elegidos.contains(QVariant(t.numero))) << t.numero;
            const TotalesDocumento solo = calcula_documento(t.numero, kFactura);
            EXPECT_EQ(t.imp_bruto, solo.imp_bruto) << t.numero;
            EXPECT_EQ(t.imp_total, solo.imp_total) << t.numero;
            EXPECT_EQ(t.desglose.iva.size(), solo.desglose.iva.size()) << t.numero;
        }
    }
    // The comparisons above set one reading against the other, so two known results are pinned as
    // well: 3 x 10 + 1.5 = 31.5, and zero for the document without lines.
    EXPECT_EQ(calcula_documento(3, kFactura).imp_bruto, Currency::fromDouble(31.5));
    EXPECT_EQ(calcula_documento(4, kFactura).imp_total, Currency());
}

// Hundreds of documents far apart, picked by a header column among others:
// their lines are read in several batches, and each document still gets its
// own lines, in order, and nothing of its neighbours.
TEST_F(Documentos, MuchosElegidosSeparados)
{
    db::Database& base = base_empresa_abierta();
    {
        // The 2,280 inserts go in one transaction, which is committed and closed before the
        // documents are read.
        db::Transaction t(base);
        for (int n = 1; n <= 760; ++n) {
            base.execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Cliente, Moneda) VALUES (?, ?, 2)"),
                { n, n % 3 == 0 ? 7 : 8 });
            const QString linea = QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo, Cantidad, "
                                                 "Precio, Descuento, IVA, RE) VALUES (?, ?, ?, ?, ?, 0, ?, 0)");
            base.execute(linea, { n, 1, QStringLiteral("A"), double(n % 7 + 1), 10, 21 });
            base.execute(linea, { n, 2, QStringLiteral("B"), 1, n * 0.25, 10 });
        }
        t.commit();
    }
    FiltroDocumentos f;
    f.desde = QStringLiteral("FROM [Cabecera Facturas de Venta] AS M ");
    f.donde = QStringLiteral("M.[Cliente]=?");
    f.valores = db::Params { 7 };
    const std::vector<TotalesDocumento> todos = calcula_documentos(kFactura, f);
    ASSERT_EQ(todos.size(), 253u);
    for (const TotalesDocumento& d : todos) {
        ASSERT_EQ(d.numero % 3, 0) << d.numero;
        // The expected gross is rebuilt from the number with the formula used for the inserts.
        // Document 9 has 3 x 10 + 9 x 0.25 = 32.25, and a line from a neighbour would break that.
        const Currency bruto = Currency::fromDouble(double(d.numero % 7 + 1) * 10 + d.numero * 0.25);
        EXPECT_EQ(d.imp_bruto, bruto) << d.numero;
        EXPECT_EQ(d.desglose.iva.size(), 2u) << d.numero;
    }
}

// Documents numbered by a text: their lines come in the text's order ("10"
// before "9"), and each still gets its own.
TEST_F(Documentos, NumerosEnTexto)
{
    using db::FieldDef;
    using db::FieldType;
    db::Database& base = base_empresa_abierta();
    db::TableDef cab;
    cab.name = QStringLiteral("Cabecera Pruebas");
    // The header has no columns for charges or commission, and the documents can be totalled all
    // the same.
    cab.fields = { FieldDef(QStringLiteral("Numero"), FieldType::Text, 10),
        FieldDef(QStringLiteral("Descuento PP"), FieldType::Single), FieldDef(QStringLiteral("Moneda"), FieldType::Long) };
    base.createTable(cab);
    db::TableDef lin;
    // The name must be "Lineas " plus the kind passed to calcula_documentos, as no filter field
    // names this table.
    lin.name = QStringLiteral("Lineas Pruebas");
    lin.fields = { FieldDef(QStringLiteral("Numero"), FieldType::Text, 10), FieldDef(QStringLiteral("Linea"), FieldType::Long),
        FieldDef(QStringLiteral("Articulo"), FieldType::Text, 20) };
    for (const char* c : { "Cantidad", "Precio", "Descuento", "IVA", "RE" })
        lin.fields << FieldDef(QString::fromLatin1(c), FieldType::Single);
    base.createTable(lin);
    for (const auto& [numero, precio] : { std::pair { "9", 5.0 }, std::pair { "10", 7.0 } }) {
        base.execute(QStringLiteral("INSERT INTO [Cabecera Pruebas] (Numero, [Descuento PP], Moneda) VALUES (?, 0, 2)"),
            { QString::fromLatin1(numero) });
        // The counter serves as line number and as quantity, so "9" adds 5 + 10 = 15 and "10" adds
        // 7 + 14 = 21.
        for (int l = 1; l <= 2; ++l)
            base.execute(QStringLiteral("INSERT INTO [Lineas Pruebas] (Numero, Linea, Articulo, Cantidad, Precio, "
                                        "Descuento, IVA, RE) VALUES (?, ?, 'A', ?, ?, 0, 21, 0)"),
                { QString::fromLatin1(numero), l, l, precio });
    }
    FiltroDocumentos f;
    f.desde = QStringLiteral("FROM [Cabecera Pruebas] AS M ");
    f.donde = QStringLiteral("M.[Moneda]=?");
    f.valores = db::Params { 2 };
    const std::vector<TotalesDocumento> todos = calcula_documentos(QStringLiteral("Pruebas"), f);
    ASSERT_EQ(todos.size(), 2u);
    // The numbers are text in the table but whole numbers in the result. The map finds them by
    // value, so the test does not depend on which document comes first.
    QMap<int32_t, Currency> brutos;
    for (const TotalesDocumento& t : todos)
        brutos.insert(t.numero, t.imp_bruto);
    EXPECT_EQ(brutos.value(9), Currency::fromDouble(15));
    EXPECT_EQ(brutos.value(10), Currency::fromDouble(21));
}

TEST_F(Documentos, LineasDeOtraEmpresa)
{
    // The second company has to exist before a document can be stored in it. Invoice 1 is in both,
    // for 10 and for 50, so 60,50 can come just from the second; the open company would give
    // 12,10.
    carpeta.añade_empresa(QStringLiteral("02.MDB"));
    documento(kFactura, 1, {}, { { QStringLiteral("A"), 1, 10, 0, 21 } });
    documento(kFactura, 1, {}, { { QStringLiteral("A"), 1, 50, 0, 21 } }, QStringLiteral("02.MDB"));
    EXPECT_EQ(dime_total_documento(1, kFactura, QStringLiteral("02.MDB"), QStringLiteral("Total")), QStringLiteral("60,50"));
    // The company can also be given as a whole IN clause with quotes and spaces around it, and the
    // same file is read.
    EXPECT_EQ(dime_total_documento(1, kFactura, QStringLiteral(" IN '02.MDB' "), QStringLiteral("Total")),
        QStringLiteral("60,50"));
    // Only a company file of the program folder is read.
    for (const char* otro : { "../01.MDB", "x.db", "02.MDB' --", "/etc/passwd" })
        EXPECT_THROW(dime_total_documento(1, kFactura, QString::fromLatin1(otro), QStringLiteral("Total")), VqError) << otro;
}

TEST_F(Documentos, ImportesDeMovimientos)
{
    const QString recibos = QStringLiteral("Recibos de Clientes");
    movimiento(recibos, QStringLiteral("Numero Recibo"), 1, 16639, { { QStringLiteral("Moneda"), 1 } });
    movimiento(recibos, QStringLiteral("Numero Recibo"), 2, 12.5);
    movimiento(QStringLiteral("Ingresos"), QStringLiteral("Numero Ingreso"), 3, 10);
    EXPECT_EQ(dime_importe_movimiento(1, recibos), QStringLiteral("100,00"));
    EXPECT_EQ(dime_importe_movimiento(2, recibos), QStringLiteral("12,50"));
    // As with documents, a movement that does not exist counts as zero and is not an error.
    EXPECT_EQ(dime_importe_movimiento(9, recibos), QStringLiteral("0,00"));
    estado().MonedaPrincipal = 1;
    // 10 euros x 166.386 = 1,663.86, shown in whole pesetas as 1.664.
    EXPECT_EQ(dime_importe_movimiento(3, QStringLiteral("Ingresos")), QStringLiteral("1.664"));
    estado().MonedaPrincipal = 0;
    // With main currency 0 a movement gives an empty text, unlike the total of a document, which
    // comes back unconverted.
    EXPECT_EQ(dime_importe_movimiento(3, QStringLiteral("Ingresos")), QString());

    // The euro has to be put back as main currency before the work order, whose amount is price by
    // hours, 20 x 1.5 = 30.
    estado().MonedaPrincipal = 2;
    carpeta.añade_fila(QStringLiteral("Partes de Trabajo"),
        { { QStringLiteral("Numero"), 4 }, { QStringLiteral("Precio"), 20 }, { QStringLiteral("Horas"), 1.5 },
            { QStringLiteral("Moneda"), 2 } });
    EXPECT_EQ(dime_importe_parte_trabajo(4, QStringLiteral("Partes de Trabajo")), QStringLiteral("30,00"));
}

} // namespace
