#pragma once
// A small company file for the picker tests: articles with prices, sizes and
// discount rows, customers, the discount matrix and the kitchen details.

#include "platform/db/database.h"
#include "core/estado.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

namespace vq::test {

class EmpresaPos : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace vq::db;
        estado().MonedaPrincipal = 2;
        estado().DecimalesEuros = 2;
        estado().DecimalesCantidades = 2;
        estado().DecimalesDescuento = 2;
        OpenOptions o;
        o.create = true;
        base = std::shared_ptr<Database>(Database::open(entorno.path(QStringLiteral("EMP01.MDB")), o));
        estado().BaseDatosEmpresa = base;
        estado().FicheroEmpresa = QStringLiteral("EMP01.MDB");

        TableDef articulos { QStringLiteral("Articulos"),
            { FieldDef(QStringLiteral("Referencia"), FieldType::Text, 20),
                FieldDef(QStringLiteral("Descripcion"), FieldType::Text, 50) },
            {} };
        for (int n = 1; n <= 9; ++n)
            articulos.fields << FieldDef(QStringLiteral("PVP %1").arg(n), FieldType::Currency);
        articulos.fields << FieldDef(QStringLiteral("Tabla Descuento"), FieldType::Integer);
        articulos.indexes << IndexDef { QStringLiteral("PrimaryKey"), { QStringLiteral("Referencia") }, {}, true,
            true };
        base->createTable(articulos);

        TableDef clientes { QStringLiteral("Clientes"),
            { FieldDef(QStringLiteral("Codigo"), FieldType::Long),
                FieldDef(QStringLiteral("Razon Social"), FieldType::Text, 50),
                FieldDef(QStringLiteral("Tabla Descuento"), FieldType::Integer) },
            { IndexDef { QStringLiteral("PrimaryKey"), { QStringLiteral("Codigo") }, {}, true, true } } };
        base->createTable(clientes);

        TableDef matriz { QStringLiteral("Tabla Descuentos"), {}, {} };
        for (int t = 1; t <= 3; ++t)
            for (int f = 1; f <= 5; ++f)
                matriz.fields << FieldDef(QStringLiteral("C%1%2").arg(t).arg(f), FieldType::Single);
        base->createTable(matriz);

        base->createTable(TableDef { QStringLiteral("Articulos por Tallas"),
            { FieldDef(QStringLiteral("Articulo"), FieldType::Text, 20),
                FieldDef(QStringLiteral("Linea"), FieldType::Long),
                FieldDef(QStringLiteral("Talla"), FieldType::Text, 20),
                FieldDef(QStringLiteral("Color"), FieldType::Text, 20),
                FieldDef(QStringLiteral("Cantidad"), FieldType::Double),
                FieldDef(QStringLiteral("Notas"), FieldType::Text, 50) },
            {} });

        base->createTable(TableDef { QStringLiteral("Detalles"),
            { FieldDef(QStringLiteral("Codigo"), FieldType::Long),
                FieldDef(QStringLiteral("Detalle"), FieldType::Text, 25) },
            { IndexDef { QStringLiteral("PrimaryKey"), { QStringLiteral("Codigo") }, {}, true, true } } });

        articulo(QStringLiteral("CAM"), QStringLiteral("CAMISETA"), 3);
        articulo(QStringLiteral("O'NEIL"), QStringLiteral("GORRA"), 0);
        base->execute(
            QStringLiteral("INSERT INTO [Clientes] ([Codigo], [Razon Social], [Tabla Descuento]) VALUES (?, ?, ?)"),
            { 5, QStringLiteral("BAR PEPE"), 2 });
        QStringList campos, marcas;
        QVariantList valores;
        for (int t = 1; t <= 3; ++t)
            for (int f = 1; f <= 5; ++f) {
                campos << QStringLiteral("[C%1%2]").arg(t).arg(f);
                marcas << QStringLiteral("?");
                valores << double(t * 10 + f) + 0.5;
            }
        base->execute(QStringLiteral("INSERT INTO [Tabla Descuentos] (%1) VALUES (%2)")
                          .arg(campos.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
            valores);
        talla(QStringLiteral("CAM"), 1, QStringLiteral("XL"), QStringLiteral("ROJO"), 2.5);
        talla(QStringLiteral("CAM"), 2, QStringLiteral("L"), QStringLiteral("AZUL"), 1);
        talla(QStringLiteral("CAM"), 3, QStringLiteral("M"), QStringLiteral("VERDE"), 1234);
    }
    void TearDown() override
    {
        estado().BaseDatosEmpresa.reset();
        base.reset();
    }

    void articulo(const QString& ref, const QString& descripcion, int tablaDescuento)
    {
        QVariantList v { ref, descripcion };
        for (int n = 1; n <= 9; ++n)
            v << (n == 2 ? 0.0 : n * 1.25);
        v << tablaDescuento;
        base->execute(QStringLiteral("INSERT INTO [Articulos] VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), v);
    }
    void talla(const QString& ref, int linea, const QString& t, const QString& color, double cantidad)
    {
        base->execute(QStringLiteral("INSERT INTO [Articulos por Tallas] VALUES (?, ?, ?, ?, ?, ?)"),
            { ref, linea, t, color, cantidad, QStringLiteral("nota %1").arg(linea) });
    }
    void detalle(int codigo, const QString& texto)
    {
        base->execute(QStringLiteral("INSERT INTO [Detalles] VALUES (?, ?)"), { codigo, texto });
    }

    TestEnvironment entorno;
    std::shared_ptr<db::Database> base;
};

} // namespace vq::test
