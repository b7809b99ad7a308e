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

class CierreDiasDeBar : public test::EmpresaCierre { };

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
    auto uno = [&](int n) { return int(azar() % unsigned(n)); };
    const int64_t precios[] = { 110, 120, 130, 150, 180, 195, 220, 250, 280, 330, 350, 450, 850, 1290, 1550, 1800 };
    const int descuentos_linea[] = { 10, 15, 50 };
    const int descuentos[] = { 5, 10, 15 };
    documentos::ReglasRedondeo euros;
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
                l = { 1 + uno(4), precios[uno(16)], uno(8) == 0 ? descuentos_linea[uno(3)] : 0, uno(10) == 0 ? 21 : 10 };
                suma += cd_redondea(l.cantidad * l.precio * (100 - l.descuento), 100);
                guardadas.push_back({ QStringLiteral("CAFE"), double(l.cantidad), double(l.precio) / 100.0,
                    double(l.descuento), double(l.iva) });
                pantalla.push_back({ double(l.cantidad), Currency::fromRaw(l.precio * 100), double(l.descuento),
                    double(l.iva) });
            }
            const int dto = uno(3) == 0 ? descuentos[uno(3)] : 0;
            const int64_t total = suma - cd_redondea(suma * dto, 100);
            cobrado += total;
            const Currency en_pantalla = documentos::calcula_totales_ticket(pantalla, dto, 0, {}, euros, 2).total;
            caja_cobro += en_pantalla;
            const bool tarjeta = uno(3) == 0;
            // Cash handed over is often more than the charge; the change goes back.
            const double entrega = tarjeta || uno(2) == 0 ? en_pantalla.toDouble() : double((total + 999) / 1000 * 10);
            QVariantMap cab { { QStringLiteral("Fecha"), QDate(2024, 3, 10) },
                { QStringLiteral("Hora"), QDateTime(QDate(1899, 12, 30), QTime(13, 5, 9)) }, { QStringLiteral("Caja"), 1 },
                { QStringLiteral("Camarero"), 3 }, { QStringLiteral("Personas"), 2 },
                { QStringLiteral("Forma de Pago"), tarjeta ? QStringLiteral("Visa") : QStringLiteral("Efectivo") },
                { QStringLiteral("Entrega"), entrega }, { QStringLiteral("Descuento PP"), dto },
                { QStringLiteral("Historico"), -1 } };
            documento(QStringLiteral("Tickets de Venta"), numero, cab, guardadas);
        }
        EXPECT_EQ(caja_cobro, Currency::fromRaw(cobrado * 100));
        EntradaVistaCierre e;
        e.caja = 1;
        const VistaCierre v = muestra_cierre_caja(e);
        EXPECT_EQ(v.figuras.suma_efectivo + v.figuras.suma_tarjeta, Currency::fromRaw(cobrado * 100));
        if (HasFailure())
            return;
        // The next day starts with none of these tickets.
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
        estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
    }
}
