// The ticket screen's figures from the totals engine: tax taken out of
// tax-included line amounts, the ticket discount and tip, and the figures
// carried on as the screen shows them.
#include "documents/totalesticket.h"
#include "platform/error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

using namespace vq;
using namespace vq::documentos;

namespace {

Currency tt_c(const char* texto)
{
    Currency r;
    EXPECT_TRUE(Currency::parse(QString::fromLatin1(texto), r)) << texto;
    return r;
}

ReglasRedondeo tt_euros()
{
    ReglasRedondeo r;
    r.decimales_euros = 2;
    r.moneda_principal = 2;
    return r;
}

struct FilaEsperada {
    double tipo;
    const char* base;
    const char* cuota;
};

struct CasoTotales {
    const char* nombre;
    std::vector<LineaTicketPantalla> lineas;
    double descuento;
    double propina;
    std::vector<const char*> importes;
    const char* bruto;
    const char* dtoslin;
    const char* dto_ticket;
    const char* neto;
    std::vector<FilaEsperada> bases;
    const char* propina_importe;
    const char* total;
};

LineaTicketPantalla tt_linea(double cantidad, const char* precio, double descuento, double iva)
{
    return { cantidad, tt_c(precio), descuento, iva };
}

} // namespace

TEST(TotalesTicket, CasosDePantalla)
{
    const std::vector<CasoTotales> casos = {
        { "descuento de ticket del 10 %", { tt_linea(1, "100", 0, 10) }, 10, 0, { "100" }, "100", "0", "10", "90",
            { { 10, "81.82", "8.18" } }, "0", "90" },
        { "propina del 10 %", { tt_linea(1, "100", 0, 10) }, 0, 10, { "100" }, "100", "0", "0", "100",
            { { 10, "90.91", "9.09" } }, "10", "110" },
        { "dos tipos en orden de aparicion",
            { tt_linea(1, "12.10", 0, 21), tt_linea(2, "1.10", 0, 10), tt_linea(1, "2.42", 0, 21) }, 0, 0,
            { "12.10", "2.20", "2.42" }, "16.72", "0", "0", "16.72", { { 21, "12", "2.52" }, { 10, "2", "0.20" } }, "0",
            "16.72" },
        { "ticket vacio", { tt_linea(0, "0", 0, 0) }, 0, 0, { "0" }, "0", "0", "0", "0", { { 0, "0", "0" } }, "0",
            "0" },
        { "descuento de linea del 50 %", { tt_linea(2, "3", 50, 0) }, 0, 0, { "3" }, "6", "3", "0", "3",
            { { 0, "3", "0" } }, "0", "3" },
        { "importe de linea redondeado antes de la base", { tt_linea(3, "0.335", 0, 10) }, 0, 0, { "1.01" }, "1.005",
            "0", "0", "1.01", { { 10, "0.92", "0.09" } }, "0", "1.01" },
    };
    for (const CasoTotales& k : casos) {
        SCOPED_TRACE(k.nombre);
        const TotalesTicketPantalla t = calcula_totales_ticket(k.lineas, k.descuento, k.propina, {}, tt_euros(), 2);
        ASSERT_EQ(t.importes.size(), k.importes.size());
        for (size_t i = 0; i < k.importes.size(); ++i)
            EXPECT_EQ(t.importes[i], tt_c(k.importes[i])) << i;
        EXPECT_EQ(t.bruto, tt_c(k.bruto));
        EXPECT_EQ(t.dtoslin, tt_c(k.dtoslin));
        EXPECT_EQ(t.dto_ticket, tt_c(k.dto_ticket));
        EXPECT_EQ(t.neto, tt_c(k.neto));
        ASSERT_EQ(t.bases.size(), k.bases.size());
        Currency bases, cuotas;
        for (size_t i = 0; i < k.bases.size(); ++i) {
            EXPECT_EQ(t.bases[i].tipo, k.bases[i].tipo) << i;
            EXPECT_EQ(t.bases[i].base, tt_c(k.bases[i].base)) << i;
            EXPECT_EQ(t.bases[i].cuota, tt_c(k.bases[i].cuota)) << i;
            bases += t.bases[i].base;
            cuotas += t.bases[i].cuota;
        }
        EXPECT_EQ(t.suma_bases, bases);
        EXPECT_EQ(t.suma_cuotas, cuotas);
        EXPECT_EQ(t.propina, tt_c(k.propina_importe));
        EXPECT_EQ(t.total, tt_c(k.total));
    }
}

// Figures whose products pass 64 bits on the way are still reckoned exactly;
// a line whose amount no ticket can hold is refused with the overflow error.
TEST(TotalesTicket, CifrasAnchasExactasYLasQueNoCabenRehusadas)
{
    // 90.000.000.000 x 1.000 at 10 %: price times quantity in millionths is
    // about 9e23, the amount itself 9e13.
    const TotalesTicketPantalla t
        = calcula_totales_ticket({ tt_linea(1000, "90000000000", 0, 10) }, 0, 0, {}, tt_euros(), 2);
    EXPECT_EQ(t.importes.at(0), tt_c("90000000000000"));
    EXPECT_EQ(t.bases.at(0).base, tt_c("81818181818181.82"));
    EXPECT_EQ(t.bases.at(0).cuota, tt_c("8181818181818.18"));
    EXPECT_EQ(t.total, tt_c("90000000000000"));
    // The same with a discount of a third of a percent and a ticket discount.
    const TotalesTicketPantalla d
        = calcula_totales_ticket({ tt_linea(1000, "90000000000", 0.33, 10) }, 12.5, 0, {}, tt_euros(), 2);
    EXPECT_EQ(d.importes.at(0), tt_c("89703000000000"));
    EXPECT_EQ(d.dto_ticket, tt_c("11212875000000"));
    EXPECT_EQ(d.neto, tt_c("78490125000000"));

    const std::vector<std::vector<LineaTicketPantalla>> rehusadas = {
        { tt_linea(1000000, "90000000000", 0, 10) }, // an amount of 9e16
        { tt_linea(1e13, "900000000", 0, 10) }, // a quantity past what an amount holds
        { tt_linea(1, "900000000000000", 0, 10), tt_linea(1, "900000000000000", 0, 10) }, // the sum
    };
    for (const auto& lineas : rehusadas) {
        try {
            calcula_totales_ticket(lineas, 0, 0, {}, tt_euros(), 2);
            ADD_FAILURE() << "tomado: " << lineas.front().cantidad;
        } catch (const VqError& e) {
            EXPECT_EQ(e.numero(), err::Overflow);
        }
    }
}

// Every distinct rate has its row and reaches the total: an eleventh rate is
// not dropped from the bases.
TEST(TotalesTicket, OnceTiposLleganAlTotal)
{
    std::vector<LineaTicketPantalla> lineas;
    for (int i = 0; i < 11; ++i)
        lineas.push_back(tt_linea(1, "11", 0, i == 10 ? 10 : i * 0.5));
    const TotalesTicketPantalla t = calcula_totales_ticket(lineas, 0, 0, {}, tt_euros(), 2);
    ASSERT_EQ(t.bases.size(), 11u);
    EXPECT_EQ(t.bases[10].tipo, 10);
    EXPECT_EQ(t.bases[10].base, tt_c("10"));
    EXPECT_EQ(t.bases[10].cuota, tt_c("1"));
    // Each base plus its tax gives back the tax-included amount here.
    EXPECT_EQ(t.total, tt_c("121"));
}

// The surcharge label counts in the total, and the total keeps the
// decimals of its own kind.
TEST(TotalesTicket, RecargoYDecimalesDelTotal)
{
    const TotalesTicketPantalla t
        = calcula_totales_ticket({ tt_linea(1, "10", 0, 0) }, 0, 0, tt_c("0.55"), tt_euros(), 0);
    EXPECT_EQ(t.total, tt_c("11"));
}

namespace {

// Cents, rounded half away from zero, of num / den.
int64_t tt_redondea(int64_t num, int64_t den)
{
    const bool neg = (num < 0) != (den < 0);
    const int64_t a = num < 0 ? -num : num, d = den < 0 ? -den : den;
    const int64_t q = (2 * a + d) / (2 * d);
    return neg ? -q : q;
}

Currency tt_centimos(int64_t c) { return Currency::fromRaw(c * 100); }

struct LineaCentimos {
    int cantidad;
    int64_t precio; // cents, tax included
    int descuento; // whole percent
    int iva;
};

// The stored ticket of the same lines, as the file gives them back.
DocumentoEntrada tt_guardado(const std::vector<LineaCentimos>& lineas, double descuento)
{
    DocumentoEntrada d;
    d.tipo = kTickets;
    d.cabecera.numero = 1;
    d.cabecera.moneda = 2;
    d.cabecera.descuento_pp = descuento;
    for (const LineaCentimos& l : lineas)
        d.lineas.push_back({ QStringLiteral("A"), double(l.cantidad), double(l.precio) / 100.0, double(l.descuento),
            double(l.iva), 0 });
    return d;
}

std::vector<LineaTicketPantalla> tt_pantalla(const std::vector<LineaCentimos>& lineas)
{
    std::vector<LineaTicketPantalla> r;
    for (const LineaCentimos& l : lineas)
        r.push_back({ double(l.cantidad), tt_centimos(l.precio), double(l.descuento), double(l.iva) });
    return r;
}

// What the customer is charged, worked out in whole cents: each line
// rounded, the discount rounded off their sum, the tip rounded on what is
// left. Descuento and propina in tenths of a percent.
struct Cobro {
    int64_t lineas = 0, descuento = 0, neto = 0, propina = 0, total = 0;
};
Cobro tt_cobro(const std::vector<LineaCentimos>& lineas, int64_t dto_decimas, int64_t propina_decimas)
{
    Cobro c;
    for (const LineaCentimos& l : lineas)
        c.lineas += tt_redondea(l.cantidad * l.precio * (100 - l.descuento), 100);
    c.descuento = tt_redondea(c.lineas * dto_decimas, 1000);
    c.neto = c.lineas - c.descuento;
    c.propina = tt_redondea(c.neto * propina_decimas, 1000);
    c.total = c.neto + c.propina;
    return c;
}

// The screen's and the stored ticket's figures against the cents: the same
// charge, bases and taxes that add up to it, each base the rate's share with
// the tax taken out and rounded once.
void tt_comprueba(const std::vector<LineaCentimos>& lineas, int64_t dto_decimas, int64_t propina_decimas)
{
    const Cobro e = tt_cobro(lineas, dto_decimas, propina_decimas);
    const double dto = double(dto_decimas) / 10.0;
    const TotalesTicketPantalla p
        = calcula_totales_ticket(tt_pantalla(lineas), dto, double(propina_decimas) / 10.0, {}, tt_euros(), 2);
    EXPECT_EQ(p.dto_ticket, tt_centimos(e.descuento));
    EXPECT_EQ(p.neto, tt_centimos(e.neto));
    EXPECT_EQ(p.propina, tt_centimos(e.propina));
    EXPECT_EQ(p.total, tt_centimos(e.total));
    Currency shown;
    for (const Currency& i : p.importes)
        shown += i;
    EXPECT_EQ(shown, tt_centimos(e.lineas));
    EXPECT_EQ(p.bruto.roundHalfUp(2) - p.dtoslin, shown); // label 1 less label 2 is what the lines show

    // Each rate's share: its lines, scaled down by the discount.
    std::vector<std::pair<int, int64_t>> tipos;
    for (const LineaCentimos& l : lineas) {
        const int64_t importe = tt_redondea(l.cantidad * l.precio * (100 - l.descuento), 100);
        auto it = std::find_if(tipos.begin(), tipos.end(), [&](const auto& t) { return t.first == l.iva; });
        if (it == tipos.end())
            tipos.push_back({ l.iva, importe });
        else
            it->second += importe;
    }
    ASSERT_EQ(p.bases.size(), tipos.size());
    Currency sumas;
    for (size_t i = 0; i < tipos.size(); ++i) {
        const BaseTicketPantalla& b = p.bases[i];
        EXPECT_EQ(b.tipo, tipos[i].first);
        const Currency parte = b.base + b.cuota;
        if (e.descuento == 0)
            EXPECT_EQ(parte, tt_centimos(tipos[i].second));
        else // within a cent of its exact share
            EXPECT_LE(std::llabs(parte.raw() * e.lineas - tipos[i].second * 100 * e.neto), 100 * e.lineas);
        EXPECT_EQ(b.base, tt_centimos(tt_redondea(parte.raw() / 100 * 100, 100 + tipos[i].first)));
        sumas += parte;
    }
    EXPECT_EQ(sumas, tt_centimos(e.neto));
    EXPECT_EQ(p.suma_bases + p.suma_cuotas, tt_centimos(e.neto));

    // The stored ticket: its total is the charge less the tip, with the
    // same breakdown.
    const TotalesDocumento g = calcula_totales(tt_guardado(lineas, dto), tt_euros());
    EXPECT_EQ(g.imp_total, tt_centimos(e.neto));
    EXPECT_EQ(g.imp_total + p.propina, tt_centimos(e.total));
    EXPECT_EQ(g.imp_dtopp, p.dto_ticket);
    EXPECT_EQ(g.imp_neto, p.neto);
    EXPECT_EQ(g.imp_bruto - g.imp_dtoslin, p.bruto - p.dtoslin);
    EXPECT_EQ(g.imp_baseim + g.imp_iva, g.imp_total);
    ASSERT_EQ(g.desglose.iva.size(), p.bases.size());
    for (size_t i = 0; i < p.bases.size(); ++i) {
        EXPECT_EQ(g.desglose.iva[i].base, p.bases[i].base);
        EXPECT_EQ(g.desglose.iva[i].cuota, p.bases[i].cuota);
    }
}

} // namespace

// The smallest tickets that were charged a cent off what their lines show,
// or stored a figure other than the one charged.
TEST(TotalesTicket, CobradoEsLoQueMuestranLasLineas)
{
    std::vector<LineaCentimos> cincuenta(50, LineaCentimos { 2, 150, 0, 10 });
    const struct {
        const char* nombre;
        std::vector<LineaCentimos> lineas;
        int64_t dto_decimas;
        const char* total;
        const char* base;
    } casos[] = {
        { "cuatro lineas a dos tipos", { { 1, 350, 0, 10 }, { 3, 180, 0, 21 }, { 2, 250, 0, 21 }, { 1, 130, 0, 10 } },
            0, "15.20", "4.36" },
        { "cincuenta lineas de 2 x 1,50", cincuenta, 0, "150", "136.36" },
        { "8,50 menos el 10 %", { { 1, 850, 0, 10 } }, 100, "7.65", "6.95" },
        { "119,10 menos el 5 %", { { 3, 1550, 0, 10 }, { 4, 1800, 0, 10 }, { 1, 60, 0, 10 } }, 50, "113.14",
            "102.85" },
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        tt_comprueba(k.lineas, k.dto_decimas, 0);
        const TotalesTicketPantalla t = calcula_totales_ticket(
            tt_pantalla(k.lineas), double(k.dto_decimas) / 10.0, 0, {}, tt_euros(), 2);
        EXPECT_EQ(t.total, tt_c(k.total));
        EXPECT_EQ(t.bases[0].base, tt_c(k.base));
    }
}

// Bar tickets of 1 to 15 lines at bar prices, one line in ten at 21 %, with
// and without line and ticket discounts and tips.
TEST(TotalesTicket, TicketsDeBarAlCentimo)
{
    std::mt19937 azar(127);
    const int64_t precios[] = { 110, 120, 130, 150, 180, 195, 220, 250, 280, 330, 350, 450, 850, 1290, 1550, 1800 };
    const int descuentos_linea[] = { 10, 15, 50, 100 };
    const int64_t descuentos[] = { 50, 100, 125, 150, 75 };
    const int64_t propinas[] = { 50, 100, 25 };
    auto uno = [&](int n) { return int(azar() % unsigned(n)); };
    for (int caso = 0; caso < 20000; ++caso) {
        std::vector<LineaCentimos> lineas(size_t(1 + uno(15)));
        for (LineaCentimos& l : lineas)
            l = { 1 + uno(4), precios[uno(16)], uno(12) == 0 ? descuentos_linea[uno(4)] : 0, uno(10) == 0 ? 21 : 10 };
        const int64_t dto = uno(2) == 0 ? descuentos[uno(5)] : 0;
        const int64_t propina = uno(4) == 0 ? propinas[uno(3)] : 0;
        SCOPED_TRACE(caso);
        tt_comprueba(lineas, dto, propina);
        if (::testing::Test::HasFailure())
            break;
    }
}
