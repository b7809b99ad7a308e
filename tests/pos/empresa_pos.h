/*
 * Fills a company database with a few known rows before a test and lets go of it afterwards. SetUp
 * fixes the currency and decimals in the shared estado(), opens the folder and keeps the database
 * in base, through which the insert helpers work. A derived fixture must run this SetUp before its
 * own inserts, since base is null until then.
 */
#pragma once
// The company folder for the picker tests, opened, with articles with prices,
// sizes and discount rows, a customer, the discount matrix and the kitchen
// details.

#include "core/estado.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

namespace vq::test {

class EmpresaPos : public ::testing::Test {
protected:
    void SetUp() override
    {
        estado().MonedaPrincipal = 2;
        estado().DecimalesEuros = 2;
        estado().DecimalesCantidades = 2;
        estado().DecimalesDescuento = 2;
        carpeta.abre();
        base = estado().BaseDatosEmpresa;

        articulo(QStringLiteral("CAM"), QStringLiteral("CAMISETA"), 3);
        articulo(QStringLiteral("O'NEIL"), QStringLiteral("GORRA"), 0);
        base->execute(
            QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social], [Tabla Descuento]) VALUES (?, ?, ?)"),
            { 5, QStringLiteral("BAR PEPE"), 2 });
        // The matrix is the first row of its table, which the company comes with.
        QStringList campos;
        QVariantList valores;
        for (int t = 1; t <= 3; ++t)
            for (int f = 1; f <= 5; ++f) {
                // Names and values grow in step, so the nth "?" receives the nth value: t = 2 and
                // f = 3 give "[C23] = ?" with 23.5. The fifteen cells run from 11.5 to 35.5, all
                // different, so a result tells which cell was read.
                campos << QStringLiteral("[C%1%2] = ?").arg(t).arg(f);
                valores << double(t * 10 + f) + 0.5;
            }
        ASSERT_EQ(base->execute(
                      QStringLiteral("UPDATE [Tabla Descuentos] SET ") + campos.join(QStringLiteral(", ")), valores),
            1);
        talla(QStringLiteral("CAM"), 1, QStringLiteral("XL"), QStringLiteral("ROJO"), 2.5);
        talla(QStringLiteral("CAM"), 2, QStringLiteral("L"), QStringLiteral("AZUL"), 1);
        talla(QStringLiteral("CAM"), 3, QStringLiteral("M"), QStringLiteral("VERDE"), 1234);
    }
    void TearDown() override
    {
        // estado() outlives the fixture, so its shared pointer would keep the database open after
        // this test; both references have to go for it to close.
        estado().BaseDatosEmpresa.reset();
        base.reset();
    }

    void articulo(const QString& ref, const QString& descripcion, int tablaDescuento)
    {
        QStringList campos { QStringLiteral("[Referencia]"), QStringLiteral("[Descripcion]") };
        QVariantList v { ref, descripcion };
        for (int n = 1; n <= 9; ++n) {
            campos << QStringLiteral("[PVP %1]").arg(n);
            // Level n costs n * 1.25, so PVP 1 is 1.25 and PVP 9 is 11.25; level 2 is left at 0 to
            // have an article with an unpriced level.
            v << (n == 2 ? 0.0 : n * 1.25);
        }
        campos << QStringLiteral("[Tabla Descuento]");
        v << tablaDescuento;
        base->execute(QStringLiteral("INSERT INTO [Articulos] (%1) VALUES (%2)")
                          .arg(campos.join(QStringLiteral(", ")),
                              QStringList(campos.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            v);
    }
    void talla(const QString& ref, int linea, const QString& t, const QString& color, double cantidad)
    {
        base->execute(QStringLiteral("INSERT INTO [Articulos por Tallas] ([Articulo], [Linea], [Talla], [Color], "
                                     "[Cantidad], [Notas]) VALUES (?, ?, ?, ?, ?, ?)"),
            { ref, linea, t, color, cantidad, QStringLiteral("nota %1").arg(linea) });
    }
    void detalle(int codigo, const QString& texto)
    {
        base->execute(QStringLiteral("INSERT INTO [Detalles] ([Codigo], [Detalle]) VALUES (?, ?)"), { codigo, texto });
    }

    TestEnvironment entorno;
    CarpetaEmpresa carpeta { entorno };
    std::shared_ptr<db::Database> base;
};

} // namespace vq::test
