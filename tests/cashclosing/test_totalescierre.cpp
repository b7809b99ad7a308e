// The cash closing's own document totals: slots freed with the rate 0, lines
// at the rate 0 and a sixth rate out of the breakdown, tax-inclusive ticket
// bases, every input rounded to its kind.
#include "cashclosing/totalescierre.h"
#include "core/estado.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::caja;
using documentos::DocumentoEntrada;
using documentos::LineaDocumento;

namespace {

ReglasTotalesCierre reglas()
{
    ReglasTotalesCierre r;
    r.monedas.decimales_pesetas = 0;
    r.monedas.decimales_euros = 2;
    r.monedas.decimales_descuento = 2;
    r.monedas.moneda_principal = 2;
    r.decimales_cantidades = 2;
    return r;
}

DocumentoEntrada documento(const QString& tipo, std::vector<LineaDocumento> lineas, double dto_pp = 0, int moneda = 2)
{
    DocumentoEntrada d;
    d.tipo = tipo;
    d.cabecera.numero = 1;
    d.cabecera.moneda = moneda;
    d.cabecera.descuento_pp = dto_pp;
    d.lineas = std::move(lineas);
    return d;
}

const QString kFactura = QStringLiteral("Facturas de Venta");

Currency c(const char* t) { return Currency::fromDouble(QString::fromLatin1(t).toDouble()); }

TEST(TotalesCierre, LineasSinIvaYSextoTipoFueraDelDesglose)
{
    const TotalesCierre t = calcula_documento_cierre_caja(documento(kFactura,
                                                              { { "A", 1, 10, 0, 0 }, { "B", 1, 100, 0, 4 },
                                                                  { "C", 1, 100, 0, 10 }, { "D", 1, 100, 0, 21 },
                                                                  { "E", 1, 100, 0, 18 }, { "F", 1, 100, 0, 7 },
                                                                  { "G", 1, 100, 0, 3 }, { "H", 1, 5, 0, 4 } }),
        reglas());
    // The free slot has the rate 0; A (rate 0) enters none; G is a sixth rate.
    const double tipos[] = { 4, 10, 21, 18, 7 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t.desglose.iva[size_t(i)].tipo, tipos[i]) << i;
    EXPECT_EQ(t.desglose.iva[0].base, c("105"));
    EXPECT_EQ(t.imp_bruto, c("615"));
    EXPECT_EQ(t.imp_baseim, c("505"));
    EXPECT_EQ(t.imp_iva, c("60.2"));
    EXPECT_EQ(t.imp_total, c("675.2")); // the rate-0 line counts in the total
}

TEST(TotalesCierre, BasesDeTicketYRedondeos)
{
    struct Caso {
        const char* nombre;
        DocumentoEntrada doc;
        const char* total;
        const char* base0;
        const char* baseim;
    };
    const Caso casos[] = {
        // Tax-inclusive: the net of the rounded price divided by 1.10, rounded once.
        { "ticket", documento(documentos::kTickets, { { "A", 3, 3.333, 0, 10 } }), "9.99", "9.08", "9.08" },
        // Price to 2 decimals, quantity to 2, discount to 2: 1.235 x 3.33 less 10.005 %.
        { "redondeo entradas", documento(kFactura, { { "A", 1.235, 3.333, 10.005, 0 } }), "3.72", "0", "0" },
        // A ticket's base comes from its total after the discount: 10.63 / 1.10.
        { "pronto pago ticket", documento(documentos::kTickets, { { "A", 1, 11, 0, 10 } }, 3.333), "10.63", "9.66",
            "9.66" },
        // A currency that is neither 1 nor 2 rounds to whole units.
        { "moneda 3", documento(kFactura, { { "A", 1, 10.6, 0, 21 } }, 0, 3), "13", "11", "11" },
        // Pesetas without decimals.
        { "pesetas", documento(kFactura, { { "A", 2, 100.4, 0, 0 } }, 0, 1), "200", "0", "0" },
    };
    for (const Caso& k : casos) {
        const TotalesCierre t = calcula_documento_cierre_caja(k.doc, reglas());
        EXPECT_EQ(t.imp_total, c(k.total)) << k.nombre;
        EXPECT_EQ(t.desglose.iva[0].base, c(k.base0)) << k.nombre;
        EXPECT_EQ(t.imp_baseim, c(k.baseim)) << k.nombre;
    }
}

TEST(TotalesCierre, SinLineasYRecargos)
{
    DocumentoEntrada d = documento(kFactura, {}, 2.5);
    d.cabecera.gastos = c("12.345");
    d.cabecera.portes = c("3");
    d.cabecera.tiene_comision = true;
    d.cabecera.aplicar_comision = QStringLiteral("Total");
    d.cabecera.comision = 10;
    const TotalesCierre t = calcula_documento_cierre_caja(d, reglas());
    EXPECT_EQ(t.por_dtopp, 2.5);
    EXPECT_EQ(t.imp_gastos, c("12.35"));
    EXPECT_EQ(t.imp_total, c("15.35"));
    EXPECT_EQ(t.imp_comision, c("1.54"));
    EXPECT_EQ(t.desglose.iva[0].tipo, 0.0);

    // A surcharge whose base matches no tax base joins the taxable base.
    const TotalesCierre r = calcula_documento_cierre_caja(
        documento(kFactura, { { "A", 1, 100, 0, 0, 5.2 }, { "B", 1, 50, 0, 21, 5.2 } }), reglas());
    EXPECT_EQ(r.imp_re, c("7.8"));
    EXPECT_EQ(r.imp_baseim, c("200"));
}

TEST(TotalesCierre, DesglosePrevioYLineaDestacada)
{
    const TotalesCierre a = calcula_documento_cierre_caja(documento(kFactura, { { "A", 1, 10, 0, 21 } }), reglas());
    OpcionesTotalesCierre o;
    o.previo = &a.desglose;
    const TotalesCierre b
        = calcula_documento_cierre_caja(documento(kFactura, { { "B", 1, 5, 0, 21 }, { "C", 1, 1, 0, 4 } }), reglas(), o);
    EXPECT_EQ(b.desglose.iva[0].base, c("15"));
    EXPECT_EQ(b.desglose.iva[1].tipo, 4.0);
    EXPECT_EQ(b.imp_baseim, c("16"));

    OpcionesTotalesCierre destacado;
    destacado.ticket_destacado = true;
    const TotalesCierre d = calcula_documento_cierre_caja(
        documento(documentos::kTickets, { { "A", 1, 10, 0, 10 }, { "B", 1, 2.2, 0, 10 } }), reglas(), destacado);
    EXPECT_EQ(d.imp_total, c("2.2"));
}

TEST(TotalesCierre, FigurasPorNombre)
{
    auto& e = estado();
    e.MonedaPrincipal = 2;
    e.DecimalesEuros = 2;
    e.DecimalesTotal = 3;
    e.RelacionMonedas = 166.386;
    const TiposImpuesto tipos { { 0, 4, 10, 5.5, 21 }, { 0, 0.5, 1.4, 5.2, 4 } };
    const TotalesCierre t = calcula_documento_cierre_caja(
        documento(documentos::kTickets, { { "A", 1, 11, 0, 10 }, { "B", 1, 10.55, 0, 5.5 }, { "C", 1, 1, 0, 0 } }),
        reglas());
    const std::pair<const char*, const char*> casos[] = {
        { "Base 10%", "10,00" },
        { "Base 5,5%", "10,00" },
        { "Base 0%", "0,00" }, // the tax type of rate 0: no slot holds it
        { "Base 21%", "0,00" },
        { "IVA 10%", "1,00" },
        { "Suma Bruto", "22,55" },
        { "Total", "22,550" }, // the total's own decimals
        { "Total Destacado", "22,55" },
        { "Otra cosa", "22,55" },
    };
    for (const auto& [dato, texto] : casos)
        EXPECT_EQ(dime_total_documento_cierre_caja(t, QString::fromUtf8(dato), tipos).texto, QString::fromUtf8(texto))
            << dato;

    // A ticket in pesetas is brought to euros; an unknown main currency gives nothing.
    TotalesCierre p = t;
    p.moneda_documento = 1;
    p.imp_total = c("16638.6");
    EXPECT_EQ(dime_total_documento_cierre_caja(p, QStringLiteral("Total"), tipos).valor, c("100"));
    e.MonedaPrincipal = 3;
    EXPECT_FALSE(dime_total_documento_cierre_caja(t, QStringLiteral("Total"), tipos).valida);
    e.MonedaPrincipal = 0;
}

} // namespace

namespace {

// A ticket's charged figure in the main currency: its total and its tip
// taken together, by the one conversion, whatever its currency code (one
// without a code of its own counts as the other currency under pesetas).
TEST(TotalesCierre, ElCobradoLlevaLaPropinaPorLaMismaConversion)
{
    EstadoGlobal& e = estado();
    e.MonedaPrincipal = 1;
    e.RelacionMonedas = 166.386;
    e.DecimalesPesetas = 0;
    e.DecimalesEuros = 2;
    e.DecimalesTotal = 0;
    documentos::ReglasRedondeo r;
    r.decimales_pesetas = 0;
    r.decimales_euros = 2;
    r.moneda_principal = 1;
    struct Caso {
        int moneda;
        const char* total;
        const char* propina;
        const char* cobrado; // pesetas
    };
    const Caso casos[] = {
        { 1, "1000", "100", "1100" }, // pesetas as they are
        { 2, "10", "1", "1830" }, // 11 euros, converted once
        { 0, "10", "1", "1830" }, // no code: as the euros it is read as
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.moneda);
        documentos::TotalesDocumento t;
        t.moneda_documento = k.moneda;
        t.imp_total = c(k.total);
        Currency sin;
        EXPECT_EQ(cobrado_ticket_principal(t, c(k.propina), r, &sin), c(k.cobrado));
        EXPECT_EQ(sin, cobrado_ticket_principal(t, Currency(), r));
    }
}

} // namespace
