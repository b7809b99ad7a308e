// Days of bar tickets through the closing view: what the closing counts in
// cash and by card is, day after day, the sum of what the till charged.
#include "cashclosing/vistacierre.h"
#include "documents/totalesticket.h"
#include "platform/db/database.h"
#include "tests/cashclosing/empresa_cierre.h"

#include <gtest/gtest.h>
#include <random>

using namespace vq;
using namespace vq::caja;

namespace {

// Stores tickets for till 1, runs the closing view over them and compares its figures with sums
// the tests keep themselves. In the two random tests every ticket is worked out twice, in whole
// cents here and by calcula_totales_ticket(), and stored with documento() for
// muestra_cierre_caja() to read. The tickets are deleted after each simulated day, since the view
// would otherwise add them to the next one. The fixed seeds give the same tickets on every run, so
// a failing day can be repeated.
class CierreDiasDeBar : public test::EmpresaCierre { };

// Rounds num/den to the nearest whole with halves going up, in integers so no binary fraction gets
// in. 1,50 less 15 % is 12750/100 = 127,5, and (25500 + 100) / 200 gives 128. A num of 0, as with
// no discount, gives 0.
int64_t cd_redondea(int64_t num, int64_t den) { return (2 * num + den) / (2 * den); } // num, den > 0

struct LineaBar {
    int cantidad;
    int64_t precio; // cents, tax included
    int descuento; // whole percent
    int iva;
};

} // namespace

TEST_F(CierreDiasDeBar, ElCierreCuentaLoCobrado)
{
    std::mt19937 azar(130);
    // Draws a number from 0 to n - 1. The remainder is taken unsigned, and n must not be 0.
    auto uno = [&](int n) { return int(azar() % unsigned(n)); };
    const int64_t precios[] = { 110, 120, 130, 150, 180, 195, 220, 250, 280, 330, 350, 450, 850, 1290, 1550, 1800 };
    const int descuentos_linea[] = { 10, 15, 50 };
    const int descuentos[] = { 5, 10, 15 };
    documentos::ReglasRedondeo euros;
    // Runs on over the four days, so no ticket number is used twice in this test.
    int numero = 100001;
    for (int dia = 1; dia <= 4; ++dia) {
        SCOPED_TRACE(dia);
        int64_t cobrado = 0; // cents, worked out whole
        Currency caja_cobro; // what the till's screen charged
        for (int k = 0; k < 30; ++k, ++numero) {
            std::vector<LineaBar> lineas(size_t(1 + uno(15)));
            std::vector<test::LineaPrueba> guardadas;
            std::vector<documentos::LineaTicketPantalla> pantalla;
            int64_t suma = 0;
            for (LineaBar& l : lineas) {
                // Elements in braces are evaluated from left to right, so the order of the draws
                // is fixed. Adding, removing or moving one changes all later tickets. The bounds
                // 16 and 3 are the lengths of the two arrays and must change with them.
                l = { 1 + uno(4), precios[uno(16)], uno(8) == 0 ? descuentos_linea[uno(3)] : 0, uno(10) == 0 ? 21 : 10 };
                // Each line is rounded to the cent before it is added, so the sum is one of
                // amounts as they read on the ticket.
                suma += cd_redondea(l.cantidad * l.precio * (100 - l.descuento), 100);
                guardadas.push_back({ QStringLiteral("CAFE"), double(l.cantidad), double(l.precio) / 100.0,
                    double(l.descuento), double(l.iva) });
                // fromRaw() counts ten-thousandths of a unit, so cents are multiplied by 100: 130
                // cents become 13000, which is 1,30.
                pantalla.push_back({ double(l.cantidad), Currency::fromRaw(l.precio * 100), double(l.descuento),
                    double(l.iva) });
            }
            const int dto = uno(3) == 0 ? descuentos[uno(3)] : 0;
            // The ticket discount is rounded once over the whole sum and then taken off: 1234
            // cents less 15 % is 1234 - 185 = 1049.
            const int64_t total = suma - cd_redondea(suma * dto, 100);
            cobrado += total;
            const Currency en_pantalla = documentos::calcula_totales_ticket(pantalla, dto, 0, {}, euros, 2).total;
            caja_cobro += en_pantalla;
            const bool tarjeta = uno(3) == 0;
            // Cash handed over is often more than the charge; the change goes back.
            const double entrega = tarjeta || uno(2) == 0 ? en_pantalla.toDouble() : double((total + 999) / 1000 * 10);
            // Historico -1 marks a ticket that no closing has taken yet. The hour is a date and
            // time on 30 December 1899, day zero of the database's dates.
            QVariantMap cab { { QStringLiteral("Fecha"), QDate(2024, 3, 10) },
                { QStringLiteral("Hora"), QDateTime(QDate(1899, 12, 30), QTime(13, 5, 9)) }, { QStringLiteral("Caja"), 1 },
                { QStringLiteral("Camarero"), 3 }, { QStringLiteral("Personas"), 2 },
                { QStringLiteral("Forma de Pago"), tarjeta ? QStringLiteral("Visa") : QStringLiteral("Efectivo") },
                { QStringLiteral("Entrega"), entrega }, { QStringLiteral("Descuento PP"), dto },
                { QStringLiteral("Historico"), -1 } };
            documento(QStringLiteral("Tickets de Venta"), numero, cab, guardadas);
        }
        // Compares the screen's totals with the whole cents first. If this fails the rounding of
        // the ticket is at fault, and if the next check fails alone it is the closing's count.
        EXPECT_EQ(caja_cobro, Currency::fromRaw(cobrado * 100));
        EntradaVistaCierre e;
        e.caja = 1;
        const VistaCierre v = muestra_cierre_caja(e);
        // Cash and card are checked together because this test does not keep them apart. The one
        // with tips checks each figure.
        EXPECT_EQ(v.figuras.suma_efectivo + v.figuras.suma_tarjeta, Currency::fromRaw(cobrado * 100));
        // Stops at the first day that fails, so the report isn't filled with more days of the same
        // difference.
        if (HasFailure())
            return;
        // The next day starts with none of these tickets.
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
    }
}

// A tip is charged with its ticket by the method that paid it: the cash and
// card figures hold it, the tips stand on their own, the sales do not.
TEST_F(CierreDiasDeBar, LasPropinasCobradasEntranEnElCierre)
{
    // Builds the header of a ticket in the open period of till 1, with the method, the amount
    // handed over and the tip. The map mas carries further fields.
    const auto cab = [](const QString& forma, double entrega, double propina, QVariantMap mas = {}) {
        QVariantMap c { { QStringLiteral("Fecha"), QDate(2024, 3, 10) },
            { QStringLiteral("Hora"), QDateTime(QDate(1899, 12, 30), QTime(13, 5, 9)) }, { QStringLiteral("Caja"), 1 },
            { QStringLiteral("Camarero"), 3 }, { QStringLiteral("Personas"), 2 },
            { QStringLiteral("Forma de Pago"), forma }, { QStringLiteral("Entrega"), entrega },
            { QStringLiteral("Importe Propina"), propina }, { QStringLiteral("Historico"), -1 } };
        // insert() replaces the value of a key already there, so the fields in mas win over the
        // common ones.
        for (auto it = mas.cbegin(); it != mas.cend(); ++it)
            c.insert(it.key(), it.value());
        return c;
    };
    const auto linea = [](double precio) { return std::vector<test::LineaPrueba> { { QStringLiteral("CAFE"), 1, precio, 0, 10 } }; };
    // 10,00 + 1,00 tip, 20,00 handed in cash: 11,00 taken.
    documento(QStringLiteral("Tickets de Venta"), 100001, cab(QStringLiteral("Efectivo"), 20, 1), linea(10));
    // 8,50 + 0,85 by card, charged 9,35.
    documento(QStringLiteral("Tickets de Venta"), 100002, cab(QStringLiteral("Visa"), 9.35, 0.85), linea(8.5));
    // 12,00 + 1,20: 5,00 by card, the rest (8,20) in cash.
    documento(QStringLiteral("Tickets de Venta"), 100003,
        cab(QStringLiteral("Efectivo"), 13.2, 1.2,
            { { QStringLiteral("FormaPago1"), QStringLiteral("Efectivo") }, { QStringLiteral("FormaPago2"), QStringLiteral("Visa") },
                { QStringLiteral("Entrega2"), 5 } }),
        linea(12));
    // Pending: nothing taken yet, its tip neither; its row is the 5,00 it owes.
    documento(QStringLiteral("Tickets de Venta"), 100004, cab(QStringLiteral("Pendiente"), 0, 0.5), linea(5));
    EntradaVistaCierre e;
    e.caja = 1;
    const VistaCierre v = muestra_cierre_caja(e);
    const FigurasCierre& f = v.figuras;
    EXPECT_EQ(f.suma_efectivo, Currency::fromRaw(192000)); // 11,00 + 8,20
    EXPECT_EQ(f.suma_tarjeta, Currency::fromRaw(143500)); // 9,35 + 5,00
    EXPECT_EQ(f.suma_propinas, Currency::fromRaw(30500)); // 1,00 + 0,85 + 1,20
    EXPECT_EQ(f.suma_pendientes, Currency::fromRaw(50000)); // the sale, without its tip
    EXPECT_EQ(f.total, Currency::fromInt(100) + f.suma_efectivo); // the drawer: opening balance and the cash taken
    // The same amounts as text on the window's labels: 2 is cash, 3 is card and 16 is tips.
    EXPECT_EQ(v.etiNombre.at(2), QStringLiteral("19,20"));
    EXPECT_EQ(v.etiNombre.at(3), QStringLiteral("14,35"));
    EXPECT_EQ(v.etiNombre.at(16), QStringLiteral("3,05"));
    // The list's rows are what each method took, and what the pending one owes.
    QStringList importes;
    // Picks the ticket rows out of the list and joins the method with its amount. The ticket paid
    // in two ways has a row for each, so four tickets give five rows.
    for (const FilaCierre& r : v.filas)
        if (r.celdas[0] == kFilaTicket)
            importes << r.celdas[1] + u' ' + r.celdas[4];
    EXPECT_EQ(importes, (QStringList { QStringLiteral("Efectivo 11,00"), QStringLiteral("Visa 9,35"),
                            QStringLiteral("Efectivo 8,20"), QStringLiteral("Visa 5,00"), QStringLiteral("Pendiente 5,00") }));
}

// A day of 200 tickets with a tip on one in ten, paid in cash (often more
// handed than charged), by card, or in both: each method's figure is what it
// took, to the cent.
TEST_F(CierreDiasDeBar, UnDiaConPropinasCierraLoQueTomoCadaForma)
{
    std::mt19937 azar(133);
    auto uno = [&](int n) { return int(azar() % unsigned(n)); };
    const int64_t precios[] = { 110, 120, 130, 150, 180, 195, 220, 250, 280, 330, 350, 450, 850, 1290, 1550, 1800 };
    const int propinas[] = { 3, 5, 10, 12 };
    documentos::ReglasRedondeo euros;
    for (int dia = 1; dia <= 3; ++dia) {
        SCOPED_TRACE(dia);
        int64_t efectivo = 0, tarjeta = 0, propinas_dia = 0, ventas = 0; // cents, worked out whole
        for (int k = 0; k < 200; ++k) {
            std::vector<test::LineaPrueba> guardadas;
            std::vector<documentos::LineaTicketPantalla> pantalla;
            int64_t suma = 0;
            for (int n = 1 + uno(6); n > 0; --n) {
                const int cantidad = 1 + uno(4);
                const int64_t precio = precios[uno(16)];
                // The second number is not drawn here: the ticket line discount is either 10 % or
                // none.
                const int dto_linea = uno(8) == 0 ? 10 : 0;
                suma += cd_redondea(cantidad * precio * (100 - dto_linea), 100);
                guardadas.push_back({ QStringLiteral("CAFE"), double(cantidad), double(precio) / 100.0, double(dto_linea), 10 });
                pantalla.push_back({ double(cantidad), Currency::fromRaw(precio * 100), double(dto_linea), 10 });
            }
            const int dto = uno(5) == 0 ? 5 : 0;
            const int64_t total = suma - cd_redondea(suma * dto, 100);
            const int por_propina = uno(10) == 0 ? propinas[uno(4)] : 0;
            // The tip is a percentage of the total after the discount, rounded by itself: 12 % of
            // 1049 cents is 125,88, so 126, and the charge is 1175.
            const int64_t propina = cd_redondea(total * por_propina, 100);
            const int64_t cargo = total + propina;
            const documentos::TotalesTicketPantalla t
                = documentos::calcula_totales_ticket(pantalla, dto, por_propina, {}, euros, 2);
            // Ends the test if the screen charged something else, since the amounts stored from
            // here on would no longer match the tallies.
            ASSERT_EQ(t.total, Currency::fromRaw(cargo * 100));
            ventas += total;
            propinas_dia += propina;
            QVariantMap cab { { QStringLiteral("Fecha"), QDate(2024, 3, 10) },
                { QStringLiteral("Hora"), QDateTime(QDate(1899, 12, 30), QTime(13, 5, 9)) },
                { QStringLiteral("Caja"), 1 }, { QStringLiteral("Camarero"), 3 }, { QStringLiteral("Personas"), 2 },
                { QStringLiteral("Descuento PP"), dto }, { QStringLiteral("Porcentaje Propina"), por_propina },
                { QStringLiteral("Importe Propina"), t.propina.toDouble() }, { QStringLiteral("Historico"), -1 } };
            const int forma = uno(4);
            if (forma == 0) { // by card
                cab.insert(QStringLiteral("Forma de Pago"), QStringLiteral("Visa"));
                cab.insert(QStringLiteral("Entrega"), t.total.toDouble());
                tarjeta += cargo;
            } else if (forma == 1 && cargo > 100) { // part by card, the rest in cash
                // The card part is a whole number of euros, from 1 up to those that fit in the
                // charge: with 1175 cents, uno(11) gives 1 to 11 euros and at least 0,75 is left
                // for cash. The test on cargo above keeps uno() from being called with 0. Smaller
                // charges go to the cash branch.
                const int64_t parte = 100 * (1 + uno(int(cargo / 100)));
                cab.insert(QStringLiteral("Forma de Pago"), QStringLiteral("Efectivo"));
                // Entrega holds the whole charge and Entrega2 the card's part. The cash figure is
                // expected to be the difference.
                cab.insert(QStringLiteral("Entrega"), t.total.toDouble());
                cab.insert(QStringLiteral("FormaPago1"), QStringLiteral("Efectivo"));
                cab.insert(QStringLiteral("FormaPago2"), QStringLiteral("Visa"));
                cab.insert(QStringLiteral("Entrega2"), double(parte) / 100.0);
                tarjeta += parte;
                efectivo += cargo - parte;
            } else { // in cash, a round note handed at times
                cab.insert(QStringLiteral("Forma de Pago"), QStringLiteral("Efectivo"));
                cab.insert(QStringLiteral("Entrega"), uno(2) == 0 ? t.total.toDouble() : double((cargo + 999) / 1000 * 10));
                // The charge is added and not the note handed over, because the change leaves the
                // drawer again.
                efectivo += cargo;
            }
            // The numbers start again at 100001 each day, so the deletions at the end of the loop
            // also make room for the next day's tickets.
            documento(QStringLiteral("Tickets de Venta"), 100001 + k, cab, guardadas);
        }
        EntradaVistaCierre e;
        e.caja = 1;
        const VistaCierre v = muestra_cierre_caja(e);
        EXPECT_EQ(v.figuras.suma_efectivo, Currency::fromRaw(efectivo * 100));
        EXPECT_EQ(v.figuras.suma_tarjeta, Currency::fromRaw(tarjeta * 100));
        EXPECT_EQ(v.figuras.suma_propinas, Currency::fromRaw(propinas_dia * 100));
        // Tips are inside the cash and card figures, so taking them off must leave the sales to
        // the cent.
        EXPECT_EQ(v.figuras.suma_efectivo + v.figuras.suma_tarjeta - v.figuras.suma_propinas, Currency::fromRaw(ventas * 100));
        EXPECT_EQ(v.figuras.total, Currency::fromInt(100) + Currency::fromRaw(efectivo * 100));
        if (HasFailure())
            return;
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
    }
}
