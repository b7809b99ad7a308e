#pragma once
// Tickets kept in the other currency than the company's main one: each with
// what the closing shows and sums for it and what its collected amount is,
// all in the main currency (166,386 pesetas to the euro; pesetas without
// decimals, a peseta company's totals too).

#include "core/estado.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace vq::test {

struct CasoDosMonedas {
    const char* nombre;
    int principal; // the company's main currency
    int moneda; // the ticket's [Moneda]
    double precio; // its one line, in its own currency
    QVariantMap cabecera; // methods, amounts handed over, Cuenta
    std::vector<QStringList> filas; // the closing's rows: method, amount
    const char* efectivo; // the closing's sums
    const char* tarjeta;
    const char* cobrado; // the collected amount, as text
};

inline const std::vector<CasoDosMonedas>& casos_dos_monedas()
{
    const QString E = QStringLiteral("Entrega");
    const QString F1 = QStringLiteral("FormaPago1");
    const QString F2 = QStringLiteral("FormaPago2");
    const QString E2 = QStringLiteral("Entrega2");
    const QString F3 = QStringLiteral("FormaPago3");
    const QString E3 = QStringLiteral("Entrega3");
    const QString C = QStringLiteral("Cuenta");
    const QString efectivo = QStringLiteral("Efectivo");
    const QString visa = QStringLiteral("Visa");
    static const std::vector<CasoDosMonedas> casos = {
        // 5,50 euros are 915 pesetas; 10 handed are 1.664.
        { "euros en pesetas, cambio devuelto", 1, 2, 5.5, { { E, 10 } }, { { "Efectivo", "915" } }, "915", "0", "915" },
        // 5 euros on account are 832 pesetas, also below the total.
        { "euros en pesetas, a cuenta", 1, 2, 5.5, { { E, 5 }, { C, true } }, { { "Efectivo", "832" } }, "832", "0",
            "832" },
        // 2 euros by card are 333 pesetas, the rest of the total is cash.
        { "euros en pesetas, dos formas", 1, 2, 5.5, { { F1, efectivo }, { F2, visa }, { E2, 2 } },
            { { "Efectivo", "582" }, { "Visa", "333" } }, "582", "333", "915" },
        { "euros en pesetas, tres formas", 1, 2, 5.5,
            { { F1, efectivo }, { F2, visa }, { E2, 2 }, { F3, QStringLiteral("Amex") }, { E3, 1 } },
            { { "Efectivo", "416" }, { "Visa", "333" }, { "Amex", "166" } }, "416", "499", "915" },
        // 1.664 pesetas are 10,00 euros; 1.000 handed are 6,01.
        { "pesetas en euros, pagado en parte", 2, 1, 1664, { { E, 1000 } }, { { "Efectivo", "6,01" } }, "6.01", "0",
            "6,01" },
        { "pesetas en euros, a cuenta por encima", 2, 1, 1664, { { E, 2000 }, { C, true } },
            { { "Efectivo", "12,02" } }, "12.02", "0", "12,02" },
        { "pesetas en euros, dos formas", 2, 1, 1664, { { F1, efectivo }, { F2, visa }, { E2, 832 } },
            { { "Efectivo", "5,00" }, { "Visa", "5,00" } }, "5", "5", "10,00" },
    };
    return casos;
}

// The company as the case has it: its main currency and, for pesetas, totals
// without decimals.
inline void pon_moneda_principal(const CasoDosMonedas& k)
{
    EstadoGlobal& e = estado();
    e.MonedaPrincipal = int16_t(k.principal);
    e.DecimalesTotal = k.principal == 1 ? 0 : 2;
}

} // namespace vq::test
