#pragma once
// A company folder with euros as the main currency (two decimals, pesetas
// without decimals, 166.386 pesetas to the euro) and helpers that store
// documents with their lines and treasury rows.

#include "core/estado.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/monedasprueba.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QVariantMap>
#include <vector>

namespace vq::test {

// The columns of a row by name.
inline QVariantMap m(std::initializer_list<std::pair<const char*, QVariant>> l)
{
    QVariantMap r;
    for (const auto& [k, v] : l)
        r.insert(QString::fromUtf8(k), v);
    return r;
}

struct LineaPrueba {
    QString articulo;
    double cantidad;
    double precio;
    double descuento = 0;
    double iva = 21;
    double re = 0;
    double coste = 0;
};

// Euros as the main currency, two decimals, pesetas without decimals and
// 166.386 pesetas to the euro, with the usual rates.
inline void euros_y_pesetas()
{
    test::euros_principal_y_pesetas();
    auto& e = estado();
    e.PorcentajeIva = { 0, 4, 10, 21, 18 };
    e.PorcentajeRe = { 0, 0.5, 1.4, 5.2, 4 };
}

class EmpresaDocumentos : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta.abre();
        euros_y_pesetas();
    }
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }

    // A document of the kind with its header columns and lines (numbered 1, 2...).
    void documento(const QString& tipo, int numero, QVariantMap cabecera, const std::vector<LineaPrueba>& lineas,
        const QString& fichero = kEmpresa01)
    {
        cabecera.insert(QStringLiteral("Numero"), numero);
        if (!cabecera.contains(QStringLiteral("Moneda")))
            cabecera.insert(QStringLiteral("Moneda"), 2);
        if (!cabecera.contains(QStringLiteral("Fecha")))
            cabecera.insert(QStringLiteral("Fecha"), QDate(2024, 3, 1));
        carpeta.añade_fila(QStringLiteral("Cabecera ") + tipo, cabecera, fichero);
        QList<QVariantMap> filas;
        int n = 0;
        for (const LineaPrueba& l : lineas)
            filas << QVariantMap { { QStringLiteral("Numero"), numero }, { QStringLiteral("Linea"), ++n },
                { QStringLiteral("Articulo"), l.articulo }, { QStringLiteral("Cantidad"), l.cantidad },
                { QStringLiteral("Precio"), l.precio }, { QStringLiteral("Descuento"), l.descuento },
                { QStringLiteral("IVA"), l.iva }, { QStringLiteral("RE"), l.re }, { QStringLiteral("Coste"), l.coste } };
        if (!filas.isEmpty())
            carpeta.añade_filas(QStringLiteral("Lineas ") + tipo, filas, fichero);
    }
    // A treasury row: its number column, amount, currency and the other columns.
    void movimiento(const QString& tabla, const QString& clave, int numero, double importe, QVariantMap resto = {})
    {
        resto.insert(clave, numero);
        resto.insert(QStringLiteral("Importe"), importe);
        if (!resto.contains(QStringLiteral("Moneda")))
            resto.insert(QStringLiteral("Moneda"), 2);
        carpeta.añade_fila(tabla, resto);
    }

    TestEnvironment env;
    CarpetaEmpresa carpeta { env };
};

} // namespace vq::test
