// The figures of the company form: statistics between two dates and the
// monthly accumulations, for one company file or added up over all of them.
#include "backoffice/estadisticasempresa.h"
#include "core/empresa.h"
#include "core/estado.h"
#include "core/formato.h"
#include "tests/documents/empresa_documentos.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::backoffice;

namespace {

Currency eur(const char* texto)
{
    Currency c;
    Currency::parse(QString::fromLatin1(texto), c);
    return c;
}

class Cifras : public test::EmpresaDocumentos {
protected:
    const QString k02 = QStringLiteral("02.MDB");

    void SetUp() override
    {
        test::EmpresaDocumentos::SetUp();
        estado().CapturaErrores = true;
        // 01: two sales invoices in 2024 (121.00 each), one in 2023 (12.10),
        // a purchase invoice (60.50), paid and pending receipts, an expense.
        documento(QStringLiteral("Facturas de Venta"), 1, { { QStringLiteral("Fecha"), QDate(2024, 1, 1) } },
            { { QStringLiteral("A"), 1, 100 } });
        documento(QStringLiteral("Facturas de Venta"), 2, { { QStringLiteral("Fecha"), QDate(2024, 12, 31) } },
            { { QStringLiteral("A"), 2, 50 } });
        documento(QStringLiteral("Facturas de Venta"), 3, { { QStringLiteral("Fecha"), QDate(2023, 11, 15) } },
            { { QStringLiteral("A"), 1, 10 } });
        documento(QStringLiteral("Facturas de Compra"), 1, { { QStringLiteral("Fecha"), QDate(2024, 6, 1) } },
            { { QStringLiteral("B"), 1, 50 } });
        movimiento(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 1, 30,
            { { QStringLiteral("Estado"), QStringLiteral("Pagado") },
                { QStringLiteral("Vencimiento"), QDate(2024, 2, 1) } });
        movimiento(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 2, 70,
            { { QStringLiteral("Estado"), QStringLiteral("Pendiente") },
                { QStringLiteral("Vencimiento"), QDate(2024, 2, 1) } });
        movimiento(QStringLiteral("Gastos"), QStringLiteral("Numero Gasto"), 1, 5.5,
            { { QStringLiteral("Fecha"), QDate(2024, 2, 10) } });
    }
    // A second company file with one sales invoice of 242.00 on that date.
    void segunda_empresa(const QDate& fecha)
    {
        carpeta.añade_empresa(k02);
        documento(QStringLiteral("Facturas de Venta"), 1, { { QStringLiteral("Fecha"), fecha } },
            { { QStringLiteral("A"), 2, 100 } }, k02);
    }
    // Whether the walk over the company files reads 01.MDB first.
    static bool empieza_por_01()
    {
        estado().IndiceListaEmpresas = 0;
        const bool r = siguiente_fichero_empresa() == test::kEmpresa01;
        estado().IndiceListaEmpresas = 0;
        return r;
    }
    static QString valor(const ResultadoEstadisticas& r, const QString& concepto)
    {
        for (const FilaCifras& f : r.filas)
            if (f.titulo == concepto)
                return f.valores.value(0);
        return QStringLiteral("<sin fila>");
    }
    static Currency importe(const ResultadoEstadisticas& r, const QString& concepto)
    {
        for (int i = 0; i < r.filas.size(); ++i)
            if (r.filas[i].titulo == concepto)
                return r.importes[i];
        return Currency::fromInt(-999);
    }
};

} // namespace

TEST_F(Cifras, EstadisticasDeUnAnyoSinModoB)
{
    estado().ModoB = false;
    EXPECT_EQ(calcula_estadisticas({ {}, {}, false, false }).mensaje, kFaltanFechas);
    EXPECT_FALSE(calcula_estadisticas({ QStringLiteral("01-01-2024"), {}, true, false }).calculado);

    const auto r = calcula_estadisticas({ QStringLiteral("01-01-2024"), QStringLiteral("31-12-2024"), true, false });
    ASSERT_TRUE(r.mensaje.isEmpty()) << r.mensaje.toStdString();
    ASSERT_EQ(r.filas.size(), 22);
    EXPECT_EQ(r.filas[0].titulo, u"Saldo Actual");
    EXPECT_EQ(r.filas[21].titulo, u"Importe Total Gastos");
    // Both end days count; the 2023 invoice does not.
    EXPECT_EQ(valor(r, QStringLiteral("Nº Total Facturas Venta")), u"2");
    EXPECT_EQ(importe(r, QStringLiteral("Importe Total Facturas Venta")), eur("242"));
    EXPECT_EQ(valor(r, QStringLiteral("Importe Total Facturas Venta")), formatea_valor(QVariant::fromValue(eur("242")), 2));
    // Receipts by due date, paid only.
    EXPECT_EQ(valor(r, QStringLiteral("Nº Total Recibos")), u"1");
    EXPECT_EQ(importe(r, QStringLiteral("Importe Total Recibos")), eur("30"));
    EXPECT_EQ(valor(r, QStringLiteral("Fecha Ultima Factura")), u"31-12-2024");
    EXPECT_EQ(importe(r, QStringLiteral("Importe Ultima Factura")), eur("121"));
    EXPECT_EQ(importe(r, QStringLiteral("Saldo Actual")), eur("181.5")); // 242 - 60.50
    EXPECT_EQ(importe(r, QStringLiteral("Saldo Tesoreria")), eur("24.5")); // 30 - 5.50
    EXPECT_EQ(valor(r, QStringLiteral("Nº Total Presupuestos")), u"0");

    // With the filter off (the dates still needed) every record counts.
    const auto todo = calcula_estadisticas({ QStringLiteral("01-01-2024"), QStringLiteral("31-12-2024"), false, false });
    EXPECT_EQ(valor(todo, QStringLiteral("Nº Total Facturas Venta")), u"3");
    EXPECT_EQ(importe(todo, QStringLiteral("Importe Total Facturas Venta")), eur("254.1"));
    EXPECT_EQ(linea_fechas_estadisticas({ QStringLiteral("01-01-2024"), QStringLiteral("31-12-2024"), true, false }),
        u"Desde 01-01-2024 Hasta 31-12-2024");
    EXPECT_TRUE(linea_fechas_estadisticas({ QStringLiteral("01-01-2024"), QStringLiteral("31-12-2024"), false, false })
                    .isEmpty());
}

// Of the invoices of the latest date, the highest number is the last one.
TEST_F(Cifras, LaUltimaDeUnDiaEsLaDeNumeroMasAlto)
{
    estado().ModoB = false;
    // Two more on 31-12-2024, written 5 then 4: 363.00 and 242.00.
    documento(QStringLiteral("Facturas de Venta"), 5, { { QStringLiteral("Fecha"), QDate(2024, 12, 31) } },
        { { QStringLiteral("A"), 3, 100 } });
    documento(QStringLiteral("Facturas de Venta"), 4, { { QStringLiteral("Fecha"), QDate(2024, 12, 31) } },
        { { QStringLiteral("A"), 2, 100 } });
    const auto r = calcula_estadisticas({ QStringLiteral("01-01-2024"), QStringLiteral("31-12-2024"), true, false });
    ASSERT_TRUE(r.mensaje.isEmpty()) << r.mensaje.toStdString();
    EXPECT_EQ(valor(r, QStringLiteral("Fecha Ultima Factura")), u"31-12-2024");
    EXPECT_EQ(importe(r, QStringLiteral("Importe Ultima Factura")), eur("363"));
}

TEST_F(Cifras, EstadisticasDeTodasLasEmpresasConModoB)
{
    estado().ModoB = true;
    // The same latest date in the second file: the first file's invoice stays.
    segunda_empresa(QDate(2024, 12, 31));
    auto r = calcula_estadisticas({ QStringLiteral("01-01-2020"), QStringLiteral("31-12-2030"), false, true });
    ASSERT_TRUE(r.mensaje.isEmpty()) << r.mensaje.toStdString();
    ASSERT_EQ(r.filas.size(), 30);
    EXPECT_EQ(r.filas[29].titulo, u"Importe Total Pagos Notas Compra");
    EXPECT_EQ(valor(r, QStringLiteral("Nº Total Facturas Venta")), u"4");
    EXPECT_EQ(importe(r, QStringLiteral("Importe Total Facturas Venta")), eur("496.1"));
    EXPECT_EQ(importe(r, QStringLiteral("Importe Ultima Factura")), empieza_por_01() ? eur("121") : eur("242"));
    EXPECT_EQ(valor(r, QStringLiteral("Nº Total Notas Venta")), u"0");

    // A strictly later invoice in the second file replaces it.
    documento(QStringLiteral("Facturas de Venta"), 2, { { QStringLiteral("Fecha"), QDate(2025, 1, 2) } },
        { { QStringLiteral("A"), 3, 100 } }, k02);
    r = calcula_estadisticas({ QStringLiteral("01-01-2020"), QStringLiteral("31-12-2030"), false, true });
    EXPECT_EQ(valor(r, QStringLiteral("Fecha Ultima Factura")), u"02-01-2025");
    EXPECT_EQ(importe(r, QStringLiteral("Importe Ultima Factura")), eur("363"));
}

// A company file without one of the tables stops the walk; the message names
// the file and the rows written before keep their values.
TEST_F(Cifras, UnaEmpresaDefectuosaSeNombra)
{
    estado().ModoB = false;
    segunda_empresa(QDate(2024, 5, 5));
    db::Database::open(env.path(k02))->dropTable(QStringLiteral("Pagos a Camareros"));
    const auto r = calcula_estadisticas({ QStringLiteral("01-01-2020"), QStringLiteral("31-12-2030"), false, true });
    EXPECT_TRUE(r.mensaje.startsWith(kFechasIncorrectas));
    EXPECT_TRUE(r.mensaje.contains(k02)) << r.mensaje.toStdString();
    // What was read before the failing query stays: the whole of 01 when it
    // comes first, else only the sales invoices of 02.
    const bool primero_01 = empieza_por_01();
    EXPECT_EQ(valor(r, QStringLiteral("Nº Total Facturas Venta")), primero_01 ? u"4" : u"1");
    EXPECT_EQ(valor(r, QStringLiteral("Nº Total Gastos")), primero_01 ? u"1" : u"");

    const auto a = calcula_acumulados(true, QDate(2024, 12, 20));
    EXPECT_TRUE(a.mensaje.contains(k02)) << a.mensaje.toStdString();
}

TEST_F(Cifras, AcumuladosMesAMes)
{
    estado().ModoB = false;
    const QDate hoy(2024, 12, 20);
    const auto r = calcula_acumulados(false, hoy);
    ASSERT_TRUE(r.mensaje.isEmpty()) << r.mensaje.toStdString();
    // November 2023 (the earliest invoice) to December 2024, across the year end.
    ASSERT_EQ(r.filas.size(), 14 + 2);
    EXPECT_EQ(r.filas[0].titulo, u"noviembre 2023");
    EXPECT_EQ(r.filas[2].titulo, u"enero 2024");
    EXPECT_EQ(r.filas[13].titulo, u"diciembre 2024");
    EXPECT_EQ(r.filas[14].titulo, u"Suma");
    EXPECT_EQ(r.filas[15].titulo, u"Media Mensual");
    EXPECT_EQ(r.filas[0].valores.size(), 8);
    EXPECT_EQ(columnas_acumulados(false).size(), 8);
    EXPECT_EQ(columnas_acumulados(true).size(), 12);
    // Sales invoices: column 1; receipt paid, by its due month (February).
    EXPECT_EQ(r.importes[0][0], eur("12.1"));
    EXPECT_EQ(r.importes[2][0], eur("121"));
    EXPECT_EQ(r.importes[13][0], eur("121"));
    EXPECT_EQ(r.importes[3][2], eur("30"));
    EXPECT_EQ(r.importes[3][7], eur("5.5"));
    EXPECT_EQ(r.importes[14][0], eur("254.1"));
    EXPECT_EQ(r.importes[14][2], eur("30")); // the pending receipt never counts
    EXPECT_EQ(r.importes[15][0], eur("254.1") / Currency::fromInt(14));
    // Months without movements count as zero.
    EXPECT_EQ(r.importes[5][0], Currency());

    const SerieGrafico s = serie_acumulados(r, 1);
    ASSERT_EQ(s.etiquetas.size(), 14);
    EXPECT_EQ(s.etiquetas[2], u"enero 2024");
    EXPECT_DOUBLE_EQ(s.valores[2], 121.0);
    EXPECT_TRUE(serie_acumulados(ResultadoAcumulados {}, 1).valores.isEmpty());
}

TEST_F(Cifras, AcumuladosDeTodasLasEmpresasEmpiezanEnLaFacturaMasAntigua)
{
    estado().ModoB = true;
    segunda_empresa(QDate(2023, 9, 30));
    // Only a purchase invoice earlier than every sales invoice: its month is not listed.
    documento(QStringLiteral("Facturas de Compra"), 2, { { QStringLiteral("Fecha"), QDate(2022, 1, 1) } },
        { { QStringLiteral("B"), 1, 50 } });
    const auto r = calcula_acumulados(true, QDate(2024, 1, 10));
    ASSERT_TRUE(r.mensaje.isEmpty()) << r.mensaje.toStdString();
    ASSERT_EQ(r.filas.size(), 5 + 2); // September 2023 to January 2024
    EXPECT_EQ(r.filas[0].titulo, u"septiembre 2023");
    EXPECT_EQ(r.filas[0].valores.size(), 12);
    EXPECT_EQ(r.importes[0][0], eur("242"));
    EXPECT_EQ(r.importes[5][1], eur("0")); // Suma of purchase invoices in range: none
}

TEST(Grafico, TiposDeGrafico)
{
    EXPECT_EQ(tipos_grafico(),
        (QStringList { QStringLiteral("B. Verticales"), QStringLiteral("Líneas"), QStringLiteral("Area"),
            QStringLiteral("Paso") }));
    const std::pair<const char*, int> casos[] = { { "B. Verticales", 1 }, { "Líneas", 3 }, { "Area", 5 }, { "Paso", 7 },
        { "Tarta", 0 } };
    for (const auto& [texto, tipo] : casos)
        EXPECT_EQ(tipo_grafico(QString::fromUtf8(texto)), tipo) << texto;
}
