// The closing history recomputed from the tickets of three closings (cash,
// card and a split ticket) and of one never stamped on its tickets.
#include "cashclosing/historicoscierres.h"
#include "cashclosing/vistacierre.h"
#include "core/estado.h"
#include "core/formato.h"
#include "tests/cashclosing/empresa_historial.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <random>

using namespace vq;
using namespace vq::caja;

namespace {

int64_t cd_redondea_h(int64_t num, int64_t den) { return (2 * num + den) / (2 * den); } // num, den > 0

class HistoricosCierres : public test::EmpresaHistorial {
protected:
    void SetUp() override
    {
        EmpresaHistorial::SetUp();
        // Never stamped: found by its stored cash range. 2 x 10,00 at 10 % off.
        ticket(300001, 1, QDate(2024, 12, 21), "Efectivo", 18, { linea(2, 10, 10) }, -1);
        cierre(4, 1, QDate(2024, 12, 21), 0, "300001", "300001", "", "");
    }
    static ResultadoHistoricos lista(bool todas, const char* caja = "1")
    {
        return lista_historicos({ todas, QString::fromUtf8(caja), QDate(2024, 12, 1), QDate(2024, 12, 31) });
    }
};

} // namespace

TEST_F(HistoricosCierres, EachClosingRecomputedFromItsTicketsThenTheTotals)
{
    const auto r = lista(true);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.cierres, 4);
    EXPECT_EQ(cabeceras_historicos().mid(8, 8),
        QStringList({ "Base 0", "IVA 0", "Base 4", "IVA 4", "Base 10", "IVA 10", "Base 21", "IVA 21" }));
    // Num, Fecha, Caja (hidden), Caja, cash, card, opening, total, Base/IVA
    // 21, first and last ticket.
    const auto resumen = [](const QStringList& f) {
        return (f.mid(0, 8) + f.mid(14, 6)).join(u'|');
    };
    const QStringList esperadas {
        "0001|10-12-2024|1|1 - Barra|10,00|20,00|100,00|30,00|24,79|5,21|0|0,00|100001|100002",
        // The split ticket once, by what was handed over; its lines all taxed.
        "0002|20-12-2024|1|1 - Barra|5,00|25,00|50,00|30,00|24,79|5,21|0|0,00|100003|100003",
        "0003|04-12-2024|2|2 - Terraza|50,00|0,00|0,00|50,00|41,32|8,68|0|0,00|200001|200001",
        // 10 % off 20,00 is 18,00; nothing stamped: no first or last ticket.
        "0004|21-12-2024|1|1 - Barra|18,00|0,00|0,00|18,00|14,88|3,12|0|0,00||",
        "Totales| | | |--------|--------| |--------|--------|--------|--------|--------||",
        "totales| | | |83,00|45,00| |128,00|105,78|22,22|0,00|0,00||",
    };
    ASSERT_EQ(r.filas.size(), esperadas.size());
    for (int i = 0; i < esperadas.size(); ++i) {
        EXPECT_EQ(r.filas[i].size(), 20);
        EXPECT_EQ(resumen(r.filas[i]), esperadas[i]) << i;
    }
    // Rate slots 0, 4 and 10 have no line: zero base and tax.
    EXPECT_EQ(r.filas[0].mid(8, 6), QStringList({ "0", "0,00", "0", "0,00", "0", "0,00" }));
}

// Tickets kept in pesetas count in euros, the main currency: 1.664 pesetas
// are 10,00, and a split ticket's 832 + 832 are 5,00 each.
TEST_F(HistoricosCierres, TicketsOfTheOtherCurrencyInTheMainOne)
{
    const QVariantMap pesetas = test::m({ { "Moneda", 1 } });
    ticket(300002, 3, QDate(2024, 12, 15), "Efectivo", 1664, { linea(1, 1664) }, 5, pesetas);
    ticket(300003, 3, QDate(2024, 12, 15), "Efectivo", 1664, { linea(1, 1664) }, 5,
        test::m({ { "Moneda", 1 }, { "FormaPago1", QStringLiteral("Efectivo") }, { "FormaPago2", QStringLiteral("Tarjeta") },
            { "Entrega1", 832 }, { "Entrega2", 832 } }));
    cierre(5, 3, QDate(2024, 12, 15), 0, "300002", "300003", "", "");
    const auto r = lista(false, "3");
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_FALSE(r.filas.isEmpty());
    // Cash, card, opening, total; Base and IVA 21 of the two tickets' 20,00:
    // each ticket's tax as it charged it, 289 pesetas, is 1,74.
    EXPECT_EQ((r.filas[0].mid(0, 1) + r.filas[0].mid(4, 4) + r.filas[0].mid(14, 2)).join(u'|'),
        QStringLiteral("0005|15,00|5,00|0,00|20,00|16,52|3,48"));
}

TEST_F(HistoricosCierres, FiltersAndFailures)
{
    const auto una = lista(false, "2");
    ASSERT_EQ(una.cierres, 1);
    EXPECT_EQ(una.filas[0][0], QStringLiteral("0003"));
    EXPECT_EQ(lista_historicos({ true, {}, QDate(2025, 1, 1), QDate(2025, 1, 31) }).filas.size(), 0);
    // A till box that is no number is told, not listed as nothing.
    const auto mala = lista(false, "");
    EXPECT_FALSE(mala.error.isEmpty());
    EXPECT_TRUE(mala.filas.isEmpty());
}

TEST_F(HistoricosCierres, BaseFromTheRoundedTextsAndWholeRateSlots)
{
    // 12,10 gross and 1,10 tax at 10 %: the base shows 11, without decimals;
    // a 10,4 % line falls into the 10 slot, a 10,5 % one into the 10 slot too
    // (halves to even), 11,5 % into 12: in no slot.
    ticket(400001, 2, QDate(2024, 12, 22), "Efectivo", 12.10, { linea(1, 12.10, 0, 10) }, 5);
    ticket(400002, 2, QDate(2024, 12, 22), "Efectivo", 5, { linea(1, 0, 0, 10.5), linea(1, 5, 0, 11.5) }, 5);
    cierre(5, 2, QDate(2024, 12, 22), 0, "400001", "400002", "", "");
    const auto r = lista(false, "2");
    ASSERT_EQ(r.cierres, 2);
    const QStringList& f = r.filas[1];
    ASSERT_EQ(f[0], QStringLiteral("0005"));
    EXPECT_EQ(f.mid(12, 2), QStringList({ "11", "1,10" }));
    EXPECT_EQ(f[4], QStringLiteral("17,10")) << "every cash line counts in the cash column";
}

TEST_F(HistoricosCierres, FirstAndLastTicketAndChoosingARow)
{
    EXPECT_EQ(DimePrimerTicket(1, true), QStringLiteral("100001"));
    EXPECT_EQ(DimePrimerTicket(1, false), QStringLiteral("100002"));
    EXPECT_EQ(DimePrimerTicket(9, true), QString());
    const std::pair<const char*, int32_t> filas[] = { { "0012", 12 }, { "10000", 10000 }, { "Totales", -1 },
        { "totales", -1 }, { "", -1 } };
    for (const auto& [texto, cierre] : filas)
        EXPECT_EQ(cierre_de_fila(QString::fromUtf8(texto)), cierre) << texto;
}

TEST_F(HistoricosCierres, PrintedAndExportedTable)
{
    auto& e = estado();
    e.RazonSocialEmpresa = QStringLiteral("Bar Pepe SL");
    e.DomicilioEmpresa = QStringLiteral("Mayor 1");
    e.ProvinciaEmpresa = QStringLiteral("Soria");
    e.NifEmpresa = QStringLiteral("B123");
    const auto r = lista(true);
    const auto rejilla = rejilla_historicos(r.filas);
    ASSERT_EQ(rejilla.size(), 6);
    EXPECT_EQ(cabeceras_rejilla_historicos().size(), 19);
    EXPECT_EQ(rejilla[0].size(), 19);
    EXPECT_EQ(rejilla[0][2], QStringLiteral("1 - Barra")) << "no hidden till code";
    EXPECT_EQ(rejilla[0][17], QStringLiteral("100001"));
    const QDate desde(2024, 12, 1), hasta(2024, 12, 31);
    EXPECT_EQ(encabezado_historicos(desde, hasta),
        QStringLiteral("       \n       Bar Pepe SL       Mayor 1        - Soria       NIF: B123\n\n"
                       "       CORRESPONDIENTE ENTRE LAS FECHAS 01/12/2024 Y 31/12/2024"));
    EXPECT_EQ(pie_historicos(QDate(2025, 1, 7)), QStringLiteral("         Fecha de emisión: 07/01/25"));
    EXPECT_EQ(linea_empresa_historicos(desde, hasta),
        QStringLiteral("Bar Pepe SLMayor 1 - Soria  NIF: B123 CORRESPONDIENTE ENTRE LAS FECHAS 01/12/2024 Y 31/12/2024"));
}

// A closing's cash and card are its tickets as the till charged them, tip
// included: 119,10 less 5 % charged 113,14, 3,10 less 5 % charged 2,94, and
// 10,00 with a 1,00 tip charged 11,00; the taxes are the tickets' own.
TEST_F(HistoricosCierres, EachTicketAsItWasCharged)
{
    const QVariantMap dto5 = test::m({ { "Descuento PP", 5 } });
    ticket(500001, 2, QDate(2024, 12, 23), "Efectivo", 113.14, { linea(2, 25.50, 0, 10), linea(1, 68.10, 0, 10) }, 6, dto5);
    ticket(500002, 2, QDate(2024, 12, 23), "Tarjeta", 2.94, { linea(1, 3.10, 0, 10) }, 6, dto5);
    ticket(500003, 2, QDate(2024, 12, 23), "Efectivo", 20, { linea(1, 10, 0, 10) }, 6, test::m({ { "Importe Propina", 1 } }));
    cierre(6, 2, QDate(2024, 12, 23), 0, "500001", "500003", "500002", "500002");
    const auto r = lista(false, "2");
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    ASSERT_EQ(r.cierres, 2);
    const QStringList& f = r.filas[1];
    ASSERT_EQ(f[0], QStringLiteral("0006"));
    // Cash, card, total; Base and IVA 10: 113,14 + 2,94 + 10,00 of sales,
    // 102,85 + 10,29, 2,67 + 0,27 and 9,09 + 0,91.
    EXPECT_EQ((f.mid(4, 2) + f.mid(7, 1) + f.mid(12, 2)).join(u'|'), QStringLiteral("124,14|2,94|127,08|114,61|11,47"));
}

// Each ticket in cash and card as the closing counted it: a 30,00 ticket
// paid 20,00 by card and the rest with a 20,00 note kept 10,00 in cash; a
// ticket charged by "Entrada" or "Visa" (a 1,00 tip) is card. The history
// and the stored closing's own view give the same two figures.
TEST_F(HistoricosCierres, CashAndCardAsTheClosingCountedThem)
{
    ticket(600001, 2, QDate(2024, 12, 26), "Efectivo", 40, { linea(1, 30, 0, 10) }, 7,
        test::m({ { "FormaPago1", QStringLiteral("Efectivo") }, { "Entrega1", 20 }, { "FormaPago2", QStringLiteral("Tarjeta") },
            { "Entrega2", 20 } }));
    ticket(600002, 2, QDate(2024, 12, 26), "Entrada", 12, { linea(1, 12, 0, 10) }, 7);
    ticket(600003, 2, QDate(2024, 12, 26), "Visa", 9, { linea(1, 8, 0, 10) }, 7, test::m({ { "Importe Propina", 1 } }));
    cierre(7, 2, QDate(2024, 12, 26), 0, "600001", "600001", "600002", "600003");
    const auto r = lista(false, "2");
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const auto fila = std::find_if(r.filas.begin(), r.filas.end(), [](const QStringList& f) { return f[0] == u"0007"; });
    ASSERT_NE(fila, r.filas.end());
    EXPECT_EQ((fila->mid(4, 2) + fila->mid(7, 1)).join(u'|'), QStringLiteral("10,00|41,00|51,00"));

    EntradaVistaCierre entrada;
    entrada.caja = 2;
    entrada.cierre_consultado = 7;
    const FigurasCierre cierre = muestra_cierre_caja(entrada).figuras;
    const auto texto = [](Currency v) { return formatea_valor(QVariant::fromValue(v), 2); };
    EXPECT_EQ(texto(cierre.suma_efectivo) + u'|' + texto(cierre.suma_tarjeta), QStringLiteral("10,00|41,00"));
}

// Closings of generated tickets (line and ticket discounts, tips, cash,
// card and split payments, one rate a ticket): the history shows each
// closing's cash and card as charged and each rate's base and tax as the
// tickets' own, to the cent.
TEST_F(HistoricosCierres, GeneratedClosingsAsCharged)
{
    std::mt19937 azar(1332);
    auto uno = [&](int n) { return int(azar() % unsigned(n)); };
    const int64_t precios[] = { 110, 120, 135, 150, 195, 220, 255, 280, 333, 450, 1290, 1875 };
    const int iva_de[] = { 10, 21 };
    const QStringList cabeceras = cabeceras_historicos();
    int numero = 700000;
    for (int cierre_n = 10; cierre_n < 16; ++cierre_n) {
        SCOPED_TRACE(cierre_n);
        int64_t efectivo = 0, tarjeta = 0;
        std::map<int, int64_t> cuota, parte; // cents per rate
        const int primero = numero + 1;
        for (int k = 0; k < 25; ++k) {
            const int iva = iva_de[uno(2)];
            std::vector<test::LineaPrueba> lineas;
            int64_t suma = 0;
            for (int n = 1 + uno(5); n > 0; --n) {
                const int cantidad = 1 + uno(3);
                const int64_t precio = precios[uno(12)];
                const int d = uno(6) == 0 ? 15 : 0;
                suma += cd_redondea_h(cantidad * precio * (100 - d), 100);
                lineas.push_back(linea(cantidad, double(precio) / 100.0, d, iva));
            }
            const int dto = uno(3) == 0 ? 5 : 0;
            const int64_t total = suma - cd_redondea_h(suma * dto, 100);
            const int64_t propina = uno(5) == 0 ? cd_redondea_h(total * 10, 100) : 0;
            const int64_t base = cd_redondea_h(total * 100, 100 + iva);
            parte[iva] += total;
            cuota[iva] += total - base;
            QVariantMap resto = test::m({ { "Descuento PP", dto }, { "Importe Propina", double(propina) / 100.0 } });
            const int forma = uno(3);
            const char* metodo = forma == 1 ? "Tarjeta" : "Efectivo";
            if (forma == 2 && total + propina > 100) {
                const int64_t en_tarjeta = 100 * (1 + uno(int((total + propina) / 100)));
                resto.insert(QStringLiteral("FormaPago1"), QStringLiteral("Efectivo"));
                resto.insert(QStringLiteral("FormaPago2"), QStringLiteral("Tarjeta"));
                resto.insert(QStringLiteral("Entrega1"), double(total + propina - en_tarjeta) / 100.0);
                resto.insert(QStringLiteral("Entrega2"), double(en_tarjeta) / 100.0);
                efectivo += total + propina - en_tarjeta;
                tarjeta += en_tarjeta;
            } else if (forma == 1) {
                tarjeta += total + propina;
            } else {
                efectivo += total + propina;
            }
            ticket(++numero, 2, QDate(2024, 12, 24), metodo, double(total + propina) / 100.0, lineas, cierre_n, resto);
        }
        const QByteArray desde = QByteArray::number(primero), hasta = QByteArray::number(numero);
        cierre(cierre_n, 2, QDate(2024, 12, 24), 0, desde.constData(), hasta.constData(), desde.constData(),
            hasta.constData());
        const auto r = lista(false, "2");
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        const auto fila = std::find_if(r.filas.begin(), r.filas.end(),
            [&](const QStringList& f) { return f[0] == QStringLiteral("%1").arg(cierre_n, 4, 10, QLatin1Char('0')); });
        ASSERT_NE(fila, r.filas.end());
        const auto cents = [](const QString& t) { return qRound64(texto_a_double(t) * 100); };
        EXPECT_EQ(cents((*fila)[4]), efectivo);
        EXPECT_EQ(cents((*fila)[5]), tarjeta);
        for (const int iva : iva_de) {
            const qsizetype c = cabeceras.indexOf(QStringLiteral("IVA %1").arg(iva));
            ASSERT_GE(c, 0);
            EXPECT_EQ(cents((*fila)[c]), cuota[iva]) << iva;
            EXPECT_EQ(cents((*fila)[c - 1]), parte[iva] - cuota[iva]) << iva;
        }
        if (HasFailure())
            return;
    }
}
