// The totals engine on documents held in memory: the figures of invoices,
// tickets and delivery notes, the breakdown by rate and the lines that stand
// for whole delivery notes.
#include "documents/totales.h"
#include "tests/support/calculoexacto.h"

#include <QMap>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace vq {
void PrintTo(const Currency& v, std::ostream* os) { *os << v.toString().toStdString(); }
}

using namespace vq;
using namespace vq::documentos;

namespace {

Currency c(const char* texto)
{
    Currency r;
    EXPECT_TRUE(Currency::parse(QString::fromLatin1(texto), r)) << texto;
    return r;
}

ReglasRedondeo euros()
{
    ReglasRedondeo r;
    r.decimales_pesetas = 0;
    r.decimales_euros = 2;
    r.decimales_descuento = 2;
    r.moneda_principal = 2;
    return r;
}

DocumentoEntrada documento(const QString& tipo, int32_t numero, double dtopp, std::vector<LineaDocumento> lineas)
{
    DocumentoEntrada d;
    d.tipo = tipo;
    d.cabecera.numero = numero;
    d.cabecera.moneda = 2;
    d.cabecera.descuento_pp = dtopp;
    if (tipo != kTickets) {
        d.cabecera.gastos = Currency();
        d.cabecera.portes = Currency();
        d.cabecera.tiene_comision = true;
    }
    d.lineas = std::move(lineas);
    return d;
}

LineaDocumento linea(double cantidad, double precio, double descuento, double iva, double re = 0)
{
    return { QStringLiteral("A1"), cantidad, precio, descuento, iva, re };
}
LineaDocumento referencia(const char* codigo) { return { QString::fromLatin1(codigo), 0, 0, 0, 0, 0 }; }

const QString kTablaFacturas = QStringLiteral("Facturas de Venta");
const QString kAlbaranVenta = QStringLiteral("Albaranes de Venta");

// Delivery notes by kind and number, and the kinds asked for.
struct Albaranes {
    QMap<QPair<QString, int32_t>, DocumentoEntrada> notas;
    QStringList pedidos;
    void pon(const DocumentoEntrada& d) { notas.insert({ d.tipo, d.cabecera.numero }, d); }
    ResolutorAlbaranes resolutor()
    {
        return [this](const QString& tipo, int32_t numero) -> std::optional<DocumentoEntrada> {
            pedidos << tipo + u' ' + QString::number(numero);
            auto it = notas.constFind({ tipo, numero });
            if (it == notas.constEnd())
                return std::nullopt;
            return *it;
        };
    }
};

struct Esperado {
    const char* bruto;
    const char* dtoslin;
    const char* dtopp;
    const char* neto;
    const char* baseim;
    const char* iva;
    const char* total;
};

void comprueba(const TotalesDocumento& t, const Esperado& e)
{
    EXPECT_EQ(t.imp_bruto, c(e.bruto));
    EXPECT_EQ(t.imp_dtoslin, c(e.dtoslin));
    EXPECT_EQ(t.imp_dtopp, c(e.dtopp));
    EXPECT_EQ(t.imp_neto, c(e.neto));
    EXPECT_EQ(t.imp_baseim, c(e.baseim));
    EXPECT_EQ(t.imp_iva, c(e.iva));
    EXPECT_EQ(t.imp_total, c(e.total));
}

struct Caso {
    const char* nombre;
    DocumentoEntrada doc;
    Esperado esperado;
    std::vector<std::tuple<double, const char*, const char*>> slots_iva;
};

TEST(Totales, CasosDeFacturasYTickets)
{
    const std::vector<Caso> casos = {
        { "factura sin descuento pronto pago",
            documento(kTablaFacturas, 1, 0, { linea(2, 10, 10, 21), linea(1, 5, 0, 10) }),
            { "25", "2", "0", "23", "23", "4.28", "27.28" }, { { 21, "18", "3.78" }, { 10, "5", "0.5" } } },
        // Each rate's tax is rounded to the cent from its printed base, so
        // the tax adds up to its rows (the unrounded 3.591 + 0.475 = 4.066
        // once printed 3.59 + 0.48 under a tax of 4.07).
        { "factura con 5% pronto pago: cuotas al centimo",
            documento(kTablaFacturas, 1, 5, { linea(2, 10, 10, 21), linea(1, 5, 0, 10) }),
            { "25", "2", "1.15", "21.85", "21.85", "4.07", "25.92" },
            { { 21, "17.1", "3.59" }, { 10, "4.75", "0.48" } } },
        { "ticket con el IVA dentro del precio", documento(kTickets, 1, 0, { linea(1, 12.10, 0, 21) }),
            { "12.1", "0", "0", "12.1", "10", "2.1", "12.1" }, { { 21, "10", "2.1" } } },
        // The surcharge base is no second taxable base: each line counts once
        // (the classic equal-base test gave 250 for the second case).
        { "recargo de equivalencia en una linea", documento(kTablaFacturas, 1, 0, { linea(1, 100, 0, 21, 5.2) }),
            { "100", "0", "0", "100", "100", "21", "126.2" }, { { 21, "100", "21" } } },
        { "recargo en una de dos lineas",
            documento(kTablaFacturas, 1, 0, { linea(1, 100, 0, 21, 5.2), linea(1, 50, 0, 21, 0) }),
            { "150", "0", "0", "150", "150", "31.5", "186.7" }, { { 21, "150", "31.5" } } },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const TotalesDocumento t = calcula_totales(caso.doc, euros());
        comprueba(t, caso.esperado);
        for (int i = 0; i < kSlotsDesglose; ++i) {
            if (size_t(i) < caso.slots_iva.size()) {
                EXPECT_EQ(t.desglose.tipo_iva(i), std::get<0>(caso.slots_iva[size_t(i)]));
                EXPECT_EQ(t.desglose.base_iva(i), c(std::get<1>(caso.slots_iva[size_t(i)])));
                EXPECT_EQ(t.desglose.cuota_iva(i), c(std::get<2>(caso.slots_iva[size_t(i)])));
            } else {
                EXPECT_EQ(t.desglose.tipo_iva(i), kSlotLibre);
                EXPECT_EQ(t.desglose.base_iva(i), Currency());
            }
        }
    }
}

TEST(Totales, RecargoEnSusPropiosSlots)
{
    const TotalesDocumento t
        = calcula_totales(documento(kTablaFacturas, 1, 0, { linea(1, 100, 0, 21, 5.2), linea(1, 50, 0, 10, 1.4) }), euros());
    EXPECT_EQ(t.desglose.tipo_re(0), 5.2);
    EXPECT_EQ(t.desglose.base_re(0), c("100"));
    EXPECT_EQ(t.desglose.cuota_re(0), c("5.2"));
    EXPECT_EQ(t.desglose.tipo_re(1), 1.4);
    EXPECT_EQ(t.desglose.cuota_re(1), c("0.7"));
    EXPECT_EQ(t.desglose.tipo_re(2), 0.0);
    EXPECT_EQ(t.imp_re, c("5.9"));
    EXPECT_EQ(t.imp_total, c("150") + c("26") + c("5.9"));
}

// A sixth rate keeps its base and tax after the five slots (classically it
// was left out of the base and the tax: base 1500 and tax 184 here, against
// 1600 and 190 now).
TEST(Totales, SextoTipoSigueTrasLosCinco)
{
    std::vector<LineaDocumento> lineas;
    for (double tipo : { 21.0, 10.0, 4.0, 7.0, 16.0, 6.0 })
        lineas.push_back(linea(1, 100, 0, tipo));
    lineas.push_back(linea(1, 1000, 0, 0.0 + 888)); // the empty-slot mark takes no slot
    const TotalesDocumento t = calcula_totales(documento(kTablaFacturas, 1, 0, lineas), euros());
    EXPECT_EQ(t.imp_neto, c("1600"));
    EXPECT_EQ(t.desglose.iva.size(), 6u);
    EXPECT_EQ(t.desglose.iva[5].tipo, 6.0);
    EXPECT_EQ(t.desglose.iva[5].cuota, c("6"));
    EXPECT_EQ(t.imp_baseim, c("600"));
    EXPECT_EQ(t.imp_iva, c("64"));
    EXPECT_EQ(t.imp_total, c("1664"));
    EXPECT_EQ(t.desglose.tipo_iva(4), 16.0);
}

TEST(Totales, DescuentoPPDelTicketRedondeadoEnLaMonedaPrincipal)
{
    // 3 x 3.33 = 9.99 with IVA 10 inside, 5 % off: 0.4995 rounds to 0.50,
    // the total is 9.49 and its base 9.49 / 1.10 = 8.627 rounds to 8.63,
    // the tax being the rest.
    const TotalesDocumento t = calcula_totales(documento(kTickets, 1, 5, { linea(3, 3.33, 0, 10) }), euros());
    EXPECT_EQ(t.desglose.base_iva(0), c("8.63"));
    EXPECT_EQ(t.desglose.cuota_iva(0), c("0.86"));
    EXPECT_EQ(t.imp_dtopp, c("0.5"));
    EXPECT_EQ(t.imp_total, c("9.49"));
}

TEST(Totales, ComisionSobreTotalOBase)
{
    DocumentoEntrada d = documento(kTablaFacturas, 1, 0, { linea(1, 100, 0, 21) });
    d.cabecera.comision = 10;
    d.cabecera.aplicar_comision = QStringLiteral("Total");
    EXPECT_EQ(calcula_totales(d, euros()).imp_comision, c("12.1"));
    d.cabecera.aplicar_comision = QStringLiteral("Base");
    EXPECT_EQ(calcula_totales(d, euros()).imp_comision, c("10"));
    d.cabecera.gastos = c("3.333");
    d.cabecera.portes = c("1");
    const TotalesDocumento t = calcula_totales(d, euros());
    EXPECT_EQ(t.imp_gastos, c("3.33"));
    EXPECT_EQ(t.imp_total, c("125.33"));
}

TEST(Totales, LineasDeAlbaran)
{
    Albaranes a;
    a.pon(documento(kAlbaranVenta, 7, 0, { linea(2, 10, 0, 21) }));
    comprueba(calcula_totales(documento(kTablaFacturas, 1, 5, { referencia("ALBARA7") }), euros(), a.resolutor()),
        { "20", "0", "1", "19", "19", "3.99", "22.99" });

    // The note counts as it totals on its own: its 10% comes off its base
    // and off the net, so the invoice charges the note's 21.78 (the net once
    // kept the 2 and charged 23.78 on a base of 18).
    a.pon(documento(kAlbaranVenta, 7, 10, { linea(2, 10, 0, 21) }));
    const TotalesDocumento t = calcula_totales(documento(kTablaFacturas, 1, 0, { referencia("ALBARA7") }), euros(), a.resolutor());
    comprueba(t, { "20", "0", "2", "18", "18", "3.78", "21.78" });

    // The note's 10% comes off the note's lines only, not off the invoice's
    // own line (classically base 108, tax 22.68, total 142.68).
    const TotalesDocumento m = calcula_totales(
        documento(kTablaFacturas, 1, 0, { linea(1, 100, 0, 21), referencia("ALBARA7") }), euros(), a.resolutor());
    comprueba(m, { "120", "0", "2", "118", "118", "24.78", "142.78" });

    // Its charges and carriage count in the invoice as in the note.
    DocumentoEntrada con_gastos = documento(kAlbaranVenta, 8, 0, { linea(1, 10, 0, 10) });
    con_gastos.cabecera.gastos = c("3");
    con_gastos.cabecera.portes = c("1.5");
    a.pon(con_gastos);
    const TotalesDocumento g
        = calcula_totales(documento(kTablaFacturas, 1, 0, { referencia("ALBARA8") }), euros(), a.resolutor());
    EXPECT_EQ(g.imp_gastos, c("3"));
    EXPECT_EQ(g.imp_portes, c("1.5"));
    EXPECT_EQ(g.imp_total, calcula_totales(con_gastos, euros()).imp_total);

    // A note that is not there adds nothing.
    const TotalesDocumento sin = calcula_totales(documento(kTablaFacturas, 1, 0, { referencia("ALBARA99") }), euros(), a.resolutor());
    comprueba(sin, { "0", "0", "0", "0", "0", "0", "0" });
}

TEST(Totales, ReferenciaAlbaranPorTipoDeDocumento)
{
    // Sales kinds point at sales notes (classically every kind but sales
    // invoices pointed at "Albaranes de Compra"), purchase kinds at purchase notes.
    const std::vector<std::pair<QString, QString>> casos = {
        { kTablaFacturas, kAlbaranVenta },
        { QStringLiteral("Notas de Venta"), kAlbaranVenta },
        { kTickets, kAlbaranVenta },
        { QStringLiteral("Facturas Rectificativas de Venta"), kAlbaranVenta },
        { QStringLiteral("Facturas de Compra"), QStringLiteral("Albaranes de Compra") },
        { QStringLiteral("Notas de Compra"), QStringLiteral("Albaranes de Compra") },
        { QStringLiteral("Pedidos a Proveedores"), QStringLiteral("Albaranes de Compra") },
    };
    for (const auto& [tipo, albaran] : casos) {
        Albaranes a;
        calcula_totales(documento(tipo, 1, 0, { referencia("ALBARA3") }), euros(), a.resolutor());
        EXPECT_EQ(a.pedidos, QStringList { albaran + QStringLiteral(" 3") }) << tipo.toStdString();
    }
}

TEST(Totales, CodigosDeLineaDeAlbaran)
{
    const std::vector<std::tuple<const char*, const char*, int32_t>> casos = {
        { "ALBARA12", "albaran", 12 },
        { "Albaran3", "albaran", 3 }, // classically read as note 0
        { "ALBARAN125", "albaran", 125 },
        { "ALBARA", "albaran", 0 },
        { "albara5", "normal", 0 },
        { "ALBAR", "normal", 0 },
        { "", "normal", 0 },
    };
    for (const auto& [codigo, tipo, numero] : casos) {
        EXPECT_EQ(dime_tipo_linea(QString::fromLatin1(codigo)), QString::fromLatin1(tipo)) << codigo;
        if (QString::fromLatin1(tipo) == u"albaran") {
            EXPECT_EQ(numero_albaran_referido(QString::fromLatin1(codigo)), numero) << codigo;
        }
    }
}

TEST(Totales, TicketDestacadoDejaFueraLaPrimeraLinea)
{
    Albaranes a;
    a.pon(documento(kAlbaranVenta, 5, 0, { linea(1, 4, 0, 21) }));
    const DocumentoEntrada ticket = documento(kTickets, 1, 0, { linea(1, 12.10, 0, 21), linea(1, 2.42, 0, 21) });
    EXPECT_EQ(calcula_totales(ticket, euros(), {}, true).imp_total, c("2.42"));
    EXPECT_EQ(calcula_totales(ticket, euros(), {}, false).imp_total, c("14.52"));
    const DocumentoEntrada con_albaran = documento(kTickets, 1, 0, { referencia("ALBARA5"), linea(1, 2.42, 0, 21) });
    EXPECT_EQ(calcula_totales(con_albaran, euros(), a.resolutor(), true).imp_neto, c("6.42"));
}

TEST(Totales, CicloDeAlbaranesSeDetiene)
{
    Albaranes a;
    a.pon(documento(kAlbaranVenta, 7, 0, { linea(1, 10, 0, 21), referencia("ALBARA8") }));
    a.pon(documento(kAlbaranVenta, 8, 0, { linea(1, 5, 0, 21), referencia("ALBARA7") }));
    // Note 7 totalled on its own: its line, note 8, and the way back to 7 stops.
    const TotalesDocumento t = calcula_totales(a.notas.value({ kAlbaranVenta, 7 }), euros(), a.resolutor());
    comprueba(t, { "15", "0", "0", "15", "15", "3.15", "18.15" });
    // An invoice of both notes counts each once per reference.
    const TotalesDocumento f = calcula_totales(documento(kTablaFacturas, 1, 0, { referencia("ALBARA7") }), euros(), a.resolutor());
    EXPECT_EQ(f.imp_neto, c("15"));
}

// The smallest invoices whose printed rows once failed to add up to their
// printed total: each rate's tax and surcharge are now rounded to the cent
// from its printed base, each line prints rounded once, and the total is
// the sum of those rows.
TEST(Totales, FilasImpresasSumanElTotal)
{
    struct Fijo {
        const char* nombre;
        DocumentoEntrada doc;
        const char* neto;
        const char* iva;
        const char* re;
        const char* total;
    };
    const std::vector<Fijo> casos = {
        // Rows 628.16 + 131.91 + 1,256.80 + 50.27 = 2,067.14; the unrounded
        // taxes gave 2,067.15.
        { "dos tipos", documento(kTablaFacturas, 1, 0, { linea(4, 157.04, 0, 21), linea(8, 157.10, 0, 4) }), "1884.96",
            "182.18", "0", "2067.14" },
        // "Sumas" showed a tax of 21.03 under the rows 14.24 + 4.16 + 2.64.
        { "tres tipos",
            documento(kTablaFacturas, 1, 0, { linea(1, 67.81, 0, 21), linea(1, 41.55, 0, 10), linea(1, 65.90, 0, 4) }),
            "175.26", "21.04", "0", "196.30" },
        // The surcharge: IVA 21.02 + 5.01 and RE 5.21 + 0.70 over 150.15;
        // once 182.08 under rows of 182.09.
        { "recargo de equivalencia",
            documento(kTablaFacturas, 1, 0, { linea(1, 100.10, 0, 21, 5.2), linea(1, 50.05, 0, 10, 1.4) }), "150.15",
            "26.03", "5.91", "182.09" },
        // 2% prompt payment off 130.25 at 21 % and 20.25 at 10 %: 3.01 off
        // the whole net of 150.50, spread as 2.60 and 0.41, bases 127.65 and
        // 19.84 under a net of 147.49 (once 2.61 + 0.41 = 3.02 off, a cent
        // more than 2 % of the lines).
        { "pronto pago en dos tipos",
            documento(kTablaFacturas, 1, 2, { linea(1, 130.25, 0, 21), linea(1, 20.25, 0, 10) }), "147.49", "28.79",
            "0", "176.28" },
        // 2 % of 261.92 is 5.24 (5.2384); each rate's own 2 % printed
        // 2.60 + 2.63 = 5.23.
        { "pronto pago redondeado una vez",
            documento(kTablaFacturas, 1, 2, { linea(1, 130.21, 0, 21), linea(1, 131.71, 0, 10) }), "256.68", "39.71",
            "0", "296.39" },
        // Lines that cancel out take no discount, and each rate keeps its base.
        { "pronto pago sobre lineas que se anulan",
            documento(kTablaFacturas, 1, 5, { linea(1, 10, 0, 21), linea(-1, 10, 0, 10) }), "0", "1.1", "0", "1.1" },
        // The surcharge base loses the share its IVA base loses.
        { "pronto pago con recargo",
            documento(kTablaFacturas, 1, 2, { linea(1, 130.21, 0, 21, 5.2), linea(1, 131.71, 0, 10, 1.4) }), "256.68",
            "39.71", "8.45", "304.84" },
        // Lines print 0.50 each (1.5 x 0.33 = 0.495): "Suma Neto" is what
        // they print, 1.00, not the rounded sum 0.99.
        { "cantidades fraccionarias",
            documento(kTablaFacturas, 1, 0, { linea(1.5, 0.33, 0, 21), linea(1.5, 0.33, 0, 21) }), "1", "0.21", "0",
            "1.21" },
        // 10.05 less 10 % prints 9.05 on each line (9.045).
        { "descuento de linea", documento(kTablaFacturas, 1, 0, { linea(1, 10.05, 10, 10), linea(1, 10.05, 10, 10) }),
            "18.1", "1.81", "0", "19.91" },
    };
    for (const Fijo& f : casos) {
        SCOPED_TRACE(f.nombre);
        const TotalesDocumento t = calcula_totales(f.doc, euros());
        EXPECT_EQ(t.imp_neto, c(f.neto));
        EXPECT_EQ(t.imp_iva, c(f.iva));
        EXPECT_EQ(t.imp_re, c(f.re));
        EXPECT_EQ(t.imp_total, c(f.total));
        EXPECT_EQ(t.imp_dtopp,
            porcentaje_de(t.imp_bruto - t.imp_dtoslin, f.doc.cabecera.descuento_pp, 2)); // rounded once
        Currency bases;
        for (const SlotImpuesto& s : t.desglose.iva)
            bases += s.base;
        EXPECT_EQ(bases, t.imp_neto);
        for (size_t i = 0; i < t.desglose.re.size() && i < t.desglose.iva.size(); ++i)
            EXPECT_EQ(t.desglose.re[i].base, t.desglose.iva[i].base);
        Currency filas = t.imp_neto + t.imp_gastos + t.imp_portes;
        for (const SlotImpuesto& s : t.desglose.iva)
            filas += s.cuota;
        for (const SlotImpuesto& s : t.desglose.re)
            filas += s.cuota;
        EXPECT_EQ(filas, t.imp_total);
    }
}

// Generated invoices (1 to 3 rates, fractional quantities, four-decimal
// prices, line and prompt-payment discounts, the surcharge, charges)
// against a calculation in whole ten-thousandths written here: every row
// as it prints, and the total the sum of the rows.
TEST(Totales, FacturasGeneradasContraCalculoExacto)
{
    using Entero = __int128;
    const auto centimos = test::centimos_exactos;
    auto euros_de = [](int64_t cent) { return Currency::fromRaw(cent * 100); };

    std::mt19937 azar(127);
    auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    const int tipos[3] = { 21, 10, 4 };
    const int recargos[3] = { 520, 140, 50 }; // hundredths of a percent
    const int pps[4] = { 200, 300, 500, 750 };
    const int dtos[4] = { 500, 1000, 1250, 3300 };
    int sin_cuadrar_antes = 0;
    int dtopp_por_tipo_distinto = 0;
    for (int caso = 0; caso < 20000; ++caso) {
        const int ntipos = entre(1, 3);
        const bool recargo = entre(0, 2) == 0;
        const int pp = entre(0, 2) == 0 ? pps[entre(0, 3)] : 0;
        DocumentoEntrada doc = documento(kTablaFacturas, 1, pp / 100.0, {});
        const int64_t gastos = entre(0, 4) == 0 ? entre(1, 5000) : 0;
        doc.cabecera.gastos = euros_de(gastos);
        std::map<int, int64_t> base_tipo; // cents by rate index
        std::vector<int> orden; // the rates in the order they first occur
        int64_t bruto = 0, lineas = 0;
        const int nlineas = entre(1, 8);
        for (int i = 0; i < nlineas; ++i) {
            const int k = entre(0, ntipos - 1);
            const int64_t cant_mil = entre(0, 3) == 0 ? entre(1, 9999) : 1000 * entre(1, 12);
            const int64_t precio_diezmil = entre(0, 4) == 0 ? entre(1, 3000000) : 100 * entre(10, 30000);
            const int dto = entre(0, 3) == 0 ? dtos[entre(0, 3)] : 0;
            doc.lineas.push_back(linea(
                cant_mil / 1000.0, precio_diezmil / 10000.0, dto / 100.0, tipos[k], recargo ? recargos[k] / 100.0 : 0));
            const Entero producto = Entero(cant_mil) * precio_diezmil; // 10^-7
            const int64_t neto = centimos(producto * (10000 - dto), 11);
            bruto += centimos(producto, 7);
            lineas += neto;
            base_tipo[k] += neto;
            if (std::find(orden.begin(), orden.end(), k) == orden.end())
                orden.push_back(k);
        }
        // The discount: the percentage of the lines rounded once, spread
        // over the rates in their order: what is left of each is the running
        // sum of the lines scaled to what is left of the whole, rounded.
        const int64_t dtopp = centimos(Entero(lineas) * pp, 6);
        int64_t iva = 0, re = 0, acumulado = 0, hasta_antes = 0;
        std::map<int, int64_t> cuota_tipo, re_tipo, base_final;
        for (int k : orden) {
            const int64_t b = base_tipo[k];
            acumulado += b;
            const int64_t hasta = lineas == 0
                ? 0
                : int64_t((Entero(2) * acumulado * (lineas - dtopp) + lineas) / (Entero(2) * lineas));
            base_final[k] = hasta - hasta_antes;
            hasta_antes = hasta;
            cuota_tipo[k] = centimos(Entero(base_final[k]) * tipos[k] * 100, 6);
            iva += cuota_tipo[k];
            if (recargo) {
                re_tipo[k] = centimos(Entero(base_final[k]) * recargos[k], 6);
                re += re_tipo[k];
            }
        }
        const int64_t neto = lineas - dtopp;
        const int64_t total = neto + gastos + iva + re;

        const TotalesDocumento t = calcula_totales(doc, euros());
        SCOPED_TRACE(caso);
        ASSERT_EQ(t.imp_bruto, euros_de(bruto));
        ASSERT_EQ(t.imp_bruto - t.imp_dtoslin, euros_de(lineas)); // "Suma Neto" before prompt payment
        ASSERT_EQ(t.imp_dtopp, euros_de(dtopp));
        ASSERT_EQ(t.imp_neto, euros_de(neto));
        ASSERT_EQ(t.imp_baseim, euros_de(neto)); // every line has its rate
        ASSERT_EQ(t.imp_iva, euros_de(iva));
        ASSERT_EQ(t.imp_re, euros_de(re));
        ASSERT_EQ(t.imp_total, euros_de(total));
        ASSERT_EQ(t.desglose.iva.size(), base_tipo.size());
        for (const SlotImpuesto& s : t.desglose.iva) {
            const int k = int(std::find(std::begin(tipos), std::end(tipos), int(s.tipo)) - std::begin(tipos));
            ASSERT_EQ(s.base, euros_de(base_final[k]));
            ASSERT_EQ(s.cuota, euros_de(cuota_tipo[k]));
        }
        for (const SlotImpuesto& s : t.desglose.re) {
            const int k = int(std::find(std::begin(recargos), std::end(recargos), int(std::lround(s.tipo * 100)))
                - std::begin(recargos));
            ASSERT_EQ(s.base, euros_de(base_final[k])); // the surcharge base is its IVA base
            ASSERT_EQ(s.cuota, euros_de(re_tipo[k]));
        }
        if (pp != 0 && ntipos > 1) {
            int64_t por_tipo = 0; // each rate's own percentage, as once printed
            for (auto& [k, b] : base_tipo)
                por_tipo += centimos(Entero(b) * pp, 6);
            if (por_tipo != dtopp)
                ++dtopp_por_tipo_distinto;
        }
        // The unrounded taxes of old missed the rows by a cent this often.
        int64_t sin_redondear = 0;
        for (auto& [k, b] : base_final)
            sin_redondear += b * tipos[k] * 100 + (recargo ? b * recargos[k] : 0);
        if (centimos(Entero(neto + gastos) * 10000 + sin_redondear, 6) != total)
            ++sin_cuadrar_antes;
    }
    EXPECT_GT(sin_cuadrar_antes, 0); // the generator reaches the cases that broke
    EXPECT_GT(dtopp_por_tipo_distinto, 0);
}

} // namespace

// An invoice made of a ticket (its lines at net prices as a single-precision
// column keeps them) reckoned as the ticket: the same total, and the same
// base and tax per rate; its own rows add up to that total.
TEST(Totales, FacturaDeTicketComoElTicket)
{
    struct Caso {
        std::vector<LineaDocumento> lineas; // prices with tax
        double descuento;
        const char* total;
    };
    std::vector<LineaDocumento> cincuenta(50, linea(2, 1.50, 0, 10));
    const Caso casos[] = {
        { { linea(1, 0.60, 0, 10) }, 0, "0.60" }, // the ordinary rule gives 0.61
        { { linea(3, 3.00, 0, 10) }, 0, "9.00" },
        { cincuenta, 0, "150.00" },
        { { linea(1, 20.90, 0, 10) }, 5, "19.85" },
        { { linea(1, 3.50, 0, 10), linea(3, 1.80, 0, 21), linea(2, 2.50, 0, 21), linea(1, 1.30, 0, 10) }, 10, "13.68" },
        { { linea(2, 12.10, 7.5, 21), linea(4, 1.10, 0, 10), linea(1, 4.50, 0, 0) }, 3.5, "30.19" },
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.total);
        const TotalesDocumento ticket = calcula_totales(documento(kTickets, 1, k.descuento, k.lineas), euros());
        EXPECT_EQ(ticket.imp_total, c(k.total));
        std::vector<LineaDocumento> netas = k.lineas;
        for (LineaDocumento& l : netas)
            l.precio = l.precio / (1.0 + l.iva / 100.0);
        DocumentoEntrada factura = documento(kTablaFacturas, 1, k.descuento, netas);
        factura.cabecera.regla = ReglaTotales::ImpuestosIncluidos;
        const TotalesDocumento t = calcula_totales(factura, euros());
        EXPECT_EQ(t.imp_total, ticket.imp_total);
        ASSERT_EQ(t.desglose.iva.size(), ticket.desglose.iva.size());
        Currency filas;
        for (size_t i = 0; i < t.desglose.iva.size(); ++i) {
            EXPECT_EQ(t.desglose.iva[i].tipo, ticket.desglose.iva[i].tipo);
            EXPECT_EQ(t.desglose.iva[i].base, ticket.desglose.iva[i].base);
            EXPECT_EQ(t.desglose.iva[i].cuota, ticket.desglose.iva[i].cuota);
            filas += t.desglose.iva[i].base + t.desglose.iva[i].cuota;
        }
        EXPECT_EQ(filas, t.imp_total);
        EXPECT_EQ(t.imp_neto, t.imp_baseim);
        EXPECT_EQ(t.imp_bruto - t.imp_dtoslin - t.imp_dtopp, t.imp_neto);
        EXPECT_TRUE(t.desglose.re.empty());
    }
    // The same lines under the ordinary rule: the tax of the printed base.
    DocumentoEntrada sin = documento(kTablaFacturas, 1, 0, { linea(1, 0.60 / 1.1, 0, 10) });
    EXPECT_EQ(calcula_totales(sin, euros()).imp_total, c("0.61"));
    EXPECT_EQ(regla_totales_de(QVariant(1)), ReglaTotales::ImpuestosIncluidos);
    for (const QVariant& v : { QVariant(), QVariant(0), QVariant(7), QVariant(QStringLiteral("x")) })
        EXPECT_EQ(regla_totales_de(v), ReglaTotales::SinImpuestos);
}

// A document stored under the earlier rule keeps the totals it had: the
// taxes of the unrounded bases, rounded once in the total.
TEST(Totales, ReglaAnteriorConservaSusTotales)
{
    DocumentoEntrada d = documento(kTablaFacturas, 1, 0, { linea(4, 157.04, 0, 21), linea(8, 157.10, 0, 4) });
    EXPECT_EQ(calcula_totales(d, euros()).imp_total, c("2067.14"));
    d.cabecera.regla = ReglaTotales::Anterior;
    EXPECT_EQ(calcula_totales(d, euros()).imp_total, c("2067.15"));
    EXPECT_EQ(regla_totales_de(QVariant(2)), ReglaTotales::Anterior);
}
