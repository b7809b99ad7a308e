#pragma once
// A company with euros as the main currency (two decimals), till 1 "Barra",
// waiter 3 "Ana", and the current shift 2 opened on 10-03-2024 with 100 in
// the drawer; helpers that store tickets with their lines and treasury rows.

#include "core/estado.h"
#include "platform/settings.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QDateTime>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace vq::test {

class EmpresaCierre : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta.abre();
        auto& e = estado();
        e.MonedaPrincipal = 2;
        e.RelacionMonedas = 166.386;
        e.DecimalesPesetas = 0;
        e.DecimalesEuros = 2;
        e.DecimalesCantidades = 2;
        e.DecimalesDescuento = 2;
        e.DecimalesTotal = 2;
        e.PorcentajeIva = { 0, 4, 10, 21, 18 };
        e.PorcentajeRe = { 0, 0.5, 1.4, 5.2, 4 };
        e.CierreConsultado = -1;
        carpeta.añade_fila(QStringLiteral("Cajas"), { { QStringLiteral("Codigo"), 1 }, { QStringLiteral("Nombre"), QStringLiteral("Barra") } });
        carpeta.añade_fila(QStringLiteral("Camareros"), { { QStringLiteral("Codigo"), 3 }, { QStringLiteral("Nombre"), QStringLiteral("Ana") } });
        carpeta.añade_fila(QStringLiteral("Turnos"),
            { { QStringLiteral("Codigo"), 2 }, { QStringLiteral("Nombre"), QStringLiteral("Turno 2") },
                { QStringLiteral("Fecha"), QDate(2024, 3, 10) }, { QStringLiteral("Saldo Inicial"), 100 } });
        settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("2"));
    }
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }

    // A ticket of till 1 paid in cash, dated in the shift, with one line of
    // that price at 10 % and the header columns given on top.
    void ticket(int numero, double precio, QVariantMap cabecera = {}, double iva = 10)
    {
        const std::pair<const char*, QVariant> defecto[] = {
            { "Fecha", QDate(2024, 3, 10) },
            { "Hora", QDateTime(QDate(1899, 12, 30), QTime(13, 5, 9)) },
            { "Moneda", 2 },
            { "Caja", 1 },
            { "Camarero", 3 },
            { "Personas", 2 },
            { "Forma de Pago", QStringLiteral("Efectivo") },
            { "Entrega", precio },
            { "Historico", -1 },
        };
        for (const auto& [campo, valor] : defecto)
            if (!cabecera.contains(QString::fromUtf8(campo)))
                cabecera.insert(QString::fromUtf8(campo), valor);
        cabecera.insert(QStringLiteral("Numero"), numero);
        carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"), cabecera);
        carpeta.añade_fila(QStringLiteral("Lineas Tickets de Venta"),
            { { QStringLiteral("Numero"), numero }, { QStringLiteral("Linea"), 1 },
                { QStringLiteral("Articulo"), QStringLiteral("CAFE") }, { QStringLiteral("Cantidad"), 1 },
                { QStringLiteral("Precio"), precio }, { QStringLiteral("IVA"), iva } });
    }
    // A treasury row of till 1, open unless the columns say otherwise.
    void movimiento(const QString& tabla, const QString& clave, int numero, double importe, QVariantMap resto = {})
    {
        resto.insert(clave, numero);
        resto.insert(QStringLiteral("Importe"), importe);
        for (const auto& [campo, valor] : { std::pair<const char*, QVariant> { "Moneda", 2 }, { "Caja", 1 }, { "Historico", -1 } })
            if (!resto.contains(QString::fromUtf8(campo)))
                resto.insert(QString::fromUtf8(campo), valor);
        carpeta.añade_fila(tabla, resto);
    }

    TestEnvironment env;
    CarpetaEmpresa carpeta { env };
};

} // namespace vq::test
