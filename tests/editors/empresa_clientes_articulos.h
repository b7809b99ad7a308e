#pragma once
// A small company for the header fields and the article lines of the
// document editors: euros with two decimals (pesetas without), articles with
// nine price levels, offers of every kind, stock limits and tax types, the
// discount matrix, customers with their shipping data, an agent and a
// payment method.

#include "core/estado.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/monedasprueba.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace vq::test {

class EmpresaClientesArticulos : public ::testing::Test {
protected:
    // The columns of a row by name.
    static QVariantMap m(std::initializer_list<std::pair<const char*, QVariant>> l)
    {
        QVariantMap r;
        for (const auto& [k, v] : l)
            r.insert(QString::fromUtf8(k), v);
        return r;
    }

    void SetUp() override
    {
        carpeta.abre();
        test::euros_principal_y_pesetas();

        // Level n of "A1" costs 1 + n/10; tax type 2 is 10 % IVA and 1,4 % surcharge.
        QVariantMap a1 = m({ { "Referencia", "A1" }, { "Descripcion", "CAFE" }, { "Referencia Proveedor", "PROV-A1" },
            { "Ultimo Precio Compra", 0.4 }, { "Precio Medio Compra", 0.35 }, { "Tipo Impuesto", 2 },
            { "Tabla Descuento", 3 }, { "Stock", 100 } });
        for (int n = 1; n <= 9; ++n)
            a1.insert(QStringLiteral("PVP %1").arg(n), 1 + n / 10.0);
        carpeta.añade_fila(QStringLiteral("Articulos"), a1);
        articulo("OFQ", "TRES POR DOS", 10, m({ { "Oferta", 1 } }));
        articulo("OFI", "PRECIO Y DESCUENTO", 10, m({ { "Oferta", 2 } }));
        articulo("OFV", "OFERTA DE MARZO", 10, m({ { "Oferta", 3 } }));
        articulo("OFD", "OFERTA DEL DOMINGO", 10, m({ { "Oferta", 4 } }));
        articulo("OFX", "OFERTA BORRADA", 10, m({ { "Oferta", 99 } }));
        articulo("MIN6", "SEIS COMO MINIMO", 2, m({ { "Minimo Vender", 6 } }));
        articulo("ST", "POCO STOCK", 1, m({ { "Stock", 5 }, { "Stock Minimo", 4 } }));
        articulo("STN", "SIN AVISO", 1, m({ { "Stock", 5 }, { "Stock Minimo", 4 }, { "No Avisar Stock", true } }));
        articulo("ST0", "SIN STOCK", 1, m({ { "Stock", 0 } }));
        articulo("T99", "IMPUESTO BORRADO", 1, m({ { "Tipo Impuesto", 99 } }));

        carpeta.añade_filas(QStringLiteral("Ofertas"),
            { m({ { "Codigo", 1 }, { "Cantidad 1", 3 }, { "Cantidad 2", 2 } }),
                m({ { "Codigo", 2 }, { "Importe", 5 }, { "Descuento", 10 } }),
                m({ { "Codigo", 3 }, { "Validez", true }, { "Desde", QDate(2024, 3, 1) },
                    { "Hasta", QDate(2024, 3, 10) }, { "Dia Semana", 1 }, { "Importe", 7 } }),
                m({ { "Codigo", 4 }, { "Dia Semana", 7 }, { "Importe", 7 } }) });

        // The matrix is the first row of its table, which the company comes with.
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Tabla Descuentos] SET [C13] = 7.5, [C23] = 12, [C03] = 99, [C20] = 99"));

        carpeta.añade_fila(QStringLiteral("Representantes"),
            m({ { "Codigo", 3 }, { "Nombre", "LUIS" }, { "Comision", 12.5 },
                { "Aplicar Comision", "Base Imponible" } }));
        carpeta.añade_fila(QStringLiteral("Clientes"),
            m({ { "Codigo", 12 }, { "Razon Social", "CAFE CENTRAL S.L." }, { "Domicilio", "MAYOR 1" },
                { "Domicilio Envio", "PUERTO 9" }, { "Codigo Postal", 28001 }, { "Codigo Postal Envio", 8001 },
                { "Poblacion", "MADRID" }, { "Poblacion Envio", "BARCELONA" }, { "Provincia", "Madrid" },
                { "Provincia Envio", "Barcelona" }, { "Pais", "ESPAÑA" }, { "Pais Envio", "ESPAÑA" },
                { "Telefono 1", "910000000" }, { "Portes", "P" }, { "Tabla Descuento", 2 }, { "Impuestos", "R" },
                { "Tarifa", 3 }, { "Descuento PP", 2.5 }, { "Representante", 3 }, { "Forma de Pago", 1 },
                { "Aviso", "PAGA A 90 DIAS" }, { "Riesgo", 100 } }));
    }
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }

    // An article at one price on every level, tax type 1 (21 %), with its
    // other columns.
    void articulo(const char* ref, const char* descripcion, double precio, QVariantMap resto = {})
    {
        resto.insert(QStringLiteral("Referencia"), QString::fromUtf8(ref));
        resto.insert(QStringLiteral("Descripcion"), QString::fromUtf8(descripcion));
        for (int n = 1; n <= 9; ++n)
            resto.insert(QStringLiteral("PVP %1").arg(n), precio);
        if (!resto.contains(QStringLiteral("Tipo Impuesto")))
            resto.insert(QStringLiteral("Tipo Impuesto"), 1);
        if (!resto.contains(QStringLiteral("Stock")))
            resto.insert(QStringLiteral("Stock"), 1000);
        carpeta.añade_fila(QStringLiteral("Articulos"), resto);
    }

    TestEnvironment env;
    CarpetaEmpresa carpeta { env };
};

} // namespace vq::test
