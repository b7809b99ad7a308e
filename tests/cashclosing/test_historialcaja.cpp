// The history of a till: its months and its documents, on the December of
// two tills, with and without the second company file.
#include "cashclosing/historialcaja.h"
#include "core/estado.h"
#include "forms/filtroscifras.h"
#include "tests/cashclosing/empresa_historial.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::caja;

namespace {

// Turns results into plain string lists, so that a whole column or listing is compared in one go
// and a failure prints all of it.
class HistorialCaja : public test::EmpresaHistorial {
protected:
    // One column read downwards, including the two closing rows of sum and mean. A row too short
    // gives an empty text, which shows as a mismatch instead of stopping the run.
    static QStringList columnas(const ResultadoAcumuladosCaja& r, int c)
    {
        QStringList t;
        for (const QStringList& f : r.filas)
            t << f.value(c);
        return t;
    }
    // One text a row: kind, number, date and amount separated by spaces, in the order of the
    // result, so the sorting is checked too.
    static QStringList filas(const ResultadoDocumentosCaja& r)
    {
        QStringList t;
        for (const FilaDocumentoCaja& f : r.filas)
            t << f.tipo + u' ' + f.numero + u' ' + f.fecha + u' ' + f.importe;
        return t;
    }
};

} // namespace

TEST_F(HistorialCaja, MonthsFromTheOldestReceiptToThisMonthWithSumAndMean)
{
    // The last argument stands for today and fixes the last month listed; with it the test does
    // not depend on the clock.
    const auto r = calcula_acumulados_caja({ QStringLiteral("1"), false, QDate(2025, 1, 15) });
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(columnas(r, 0),
        QStringList({ "octubre 2024", "noviembre 2024", "diciembre 2024", "enero 2025", "Suma", "Media Mensual" }));
    // Tickets whatever their state; only the paid receipt; the September
    // expense lies before the first month and counts nowhere.
    EXPECT_EQ(columnas(r, 1), QStringList({ "0", "0", "3", "1", "4", "1" }));
    // December is 10,00 + 20,00 + 30,00. The mean divides by the four months listed, empty ones
    // included: 72,40 / 4 is 18,10.
    EXPECT_EQ(columnas(r, 2), QStringList({ "0,00", "0,00", "60,00", "12,40", "72,40", "18,10" }));
    EXPECT_EQ(columnas(r, 3), QStringList({ "0", "0", "1", "0", "1", "0,25" }));
    EXPECT_EQ(columnas(r, 4), QStringList({ "0,00", "0,00", "20,00", "0,00", "20,00", "5,00" }));
    EXPECT_EQ(columnas(r, 7), QStringList({ "0", "1", "0", "0", "1", "0,25" }));
    EXPECT_EQ(columnas(r, 13), QStringList({ "0", "0", "0", "0", "0", "0" }));
    // The month and then a count and an amount for each of seven kinds: 1 + 14.
    ASSERT_EQ(r.filas[0].size(), 15) << "14 value columns without notes mode";

    // The chart takes the month rows' amounts of one kind.
    const auto puntos = puntos_grafico(r.filas, 0);
    // Six rows give four points, since the sum and mean rows are not months. Kind 0 reads the
    // ticket amounts, column 2.
    ASSERT_EQ(puntos.size(), 4);
    EXPECT_EQ(puntos[2].etiqueta, QStringLiteral("diciembre 2024"));
    EXPECT_DOUBLE_EQ(puntos[2].valor, 60.0);
    EXPECT_TRUE(puntos_grafico({}, 0).isEmpty());
}

// A ticket kept in pesetas counts in euros in its month: 2.000 handed on
// 1.664 are its 10,00; 500 on account are 3,01.
TEST_F(HistorialCaja, TicketsOfTheOtherCurrencyCountInTheMainOne)
{
    // Handed over 2.000 for a line of 1.664: the sale counts, not the money given. The next ticket
    // is on account, and there the 500 paid count and not its line.
    ticket(100005, 1, QDate(2025, 1, 7), "Efectivo", 2000, { linea(1, 1664) }, -1, test::m({ { "Moneda", 1 } }));
    ticket(100006, 1, QDate(2025, 1, 8), "Efectivo", 500, { linea(1, 1664) }, -1,
        test::m({ { "Moneda", 1 }, { "Cuenta", true } }));
    const auto r = calcula_acumulados_caja({ QStringLiteral("1"), false, QDate(2025, 1, 15) });
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // Row 3 is January 2025: the ticket it already had plus these two.
    EXPECT_EQ(columnas(r, 1).value(3), QStringLiteral("3"));
    EXPECT_EQ(columnas(r, 2).value(3), QStringLiteral("25,41")); // 12,40 + 10,00 + 3,01
}

TEST_F(HistorialCaja, OtherCompanyFilesAddUpEachAmountFromItsOwnFile)
{
    // 02.MDB has a ticket 100001 of 7,00: ours of the same number is 10,00.
    const auto r = calcula_acumulados_caja({ QStringLiteral("1"), true, QDate(2025, 1, 15) });
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // Three tickets of ours and one of 02.MDB make 4, and 60,00 + 7,00 is 67,00. Taking the amount
    // by ticket number from our file would add 10,00 and give 70,00.
    EXPECT_EQ(r.filas[2].mid(0, 7), QStringList({ "diciembre 2024", "4", "67,00", "1", "20,00", "1", "3,00" }));
}

TEST_F(HistorialCaja, TillWithoutMovementsAndFailuresSayWhatFailed)
{
    const auto vacia = calcula_acumulados_caja({ QStringLiteral("9"), false, QDate(2025, 1, 15) });
    // With nothing to start from, the list begins at the current month: that month, the sum and
    // the mean.
    ASSERT_EQ(vacia.filas.size(), 3);
    EXPECT_EQ(vacia.filas[0][0], QStringLiteral("enero 2025"));
    EXPECT_EQ(vacia.filas[2].mid(1), vacia.filas[1].mid(1)) << "one month: the mean is the sum";

    const auto mala = calcula_acumulados_caja({ QStringLiteral("1a"), false, QDate(2025, 1, 15) });
    EXPECT_TRUE(mala.filas.isEmpty());
    EXPECT_TRUE(mala.error.contains(QStringLiteral("código de la caja"))) << mala.error.toStdString();
    // The error must name the box that is wrong, so a bad till code may not be blamed on the dates
    // as well.
    EXPECT_FALSE(mala.error.contains(QStringLiteral("fecha")));
}

TEST_F(HistorialCaja, DocumentsOfEveryKindWithTheBalanceAndTheSelectedTotal)
{
    const auto r = carga_documentos_caja({ QStringLiteral("1"), kTodosDocumentos, false, {}, {}, false });
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // Kinds come one after another, newest first within each. The selections below rely on this
    // order: row 0 is the ticket of 12,40 and row 7 the expense of 4,10.
    EXPECT_EQ(filas(r),
        QStringList({ "Tickets de Venta 100004 05-01-2025 12,40", "Tickets de Venta 100003 20-12-2024 30,00",
            "Tickets de Venta 100002 10-12-2024 20,00", "Tickets de Venta 100001 03-12-2024 10,00",
            "Recibos de Clientes 2 31-12-2024 20,00", "Recibos de Clientes 1 15-10-2024 30,00",
            "Pagos a Proveedores 1 02-11-2024 7,25", "Gastos 1 01-09-2024 4,10" }));
    EXPECT_EQ(r.columnas.size(), 4);
    // 72,40 + 50,00 in, 11,35 out.
    EXPECT_EQ(texto_suma(r.total), QStringLiteral("111,05"));
    EXPECT_EQ(rotulos_totales(kTodosDocumentos), QStringList({ "Saldo:", "Saldo Seleccionados:" }));

    // Selected row positions, the kind chosen in the box and the total expected for them. The
    // choice matters because it decides whether money out is subtracted.
    struct Caso {
        QVector<int> filas;
        const char* eleccion;
        const char* total;
    };
    const Caso casos[] = {
        { { 7 }, "[Todos]", "-4,10" }, // an expense alone is money out
        { { 0, 7 }, "[Todos]", "8,30" },
        { { 7 }, "Gastos", "4,10" }, // one kind: no sign
        { {}, "[Todos]", "0,00" },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(texto_suma(total_mostrado(r.filas, c.filas, QString::fromUtf8(c.eleccion))),
            QString::fromUtf8(c.total))
            << c.eleccion;
}

TEST_F(HistorialCaja, DocumentsByKindDatesAndCompanies)
{
    const auto gastos = carga_documentos_caja({ QStringLiteral("1"), QStringLiteral("Gastos"), false, {}, {}, false });
    EXPECT_EQ(filas(gastos), QStringList({ "Gastos 1 01-09-2024 4,10" }));
    // With one kind chosen the total is a plain sum and the labels say so, although an expense
    // lowers the balance of all kinds.
    EXPECT_EQ(texto_suma(gastos.total), QStringLiteral("4,10"));
    EXPECT_EQ(rotulos_totales(QStringLiteral("Gastos")), QStringList({ "Suma:", "Suma Seleccionados:" }));

    // The receipt by its due date, the last day of the range included.
    const auto diciembre = carga_documentos_caja(
        { QStringLiteral("1"), kTodosDocumentos, true, QStringLiteral("01-12-2024"), QStringLiteral("31-12-2024"), false });
    // Three December tickets and the receipt due on the 31st; leaving out the last day would give
    // three rows.
    EXPECT_EQ(diciembre.filas.size(), 4);
    EXPECT_EQ(diciembre.filas.last().tipo, QStringLiteral("Recibos de Clientes"));

    const auto ninguno = carga_documentos_caja({ QStringLiteral("9"), kTodosDocumentos, false, {}, {}, false });
    // An empty result still has one row, carrying the "no document" text as its kind, so a caller
    // cannot take the number of rows for the number of documents.
    ASSERT_EQ(ninguno.filas.size(), 1);
    EXPECT_EQ(ninguno.filas[0].tipo, kNingunDocumento);
    EXPECT_EQ(texto_suma(ninguno.total), QStringLiteral("0,00"));
    EXPECT_EQ(tipos_de_eleccion(kTodosDocumentos, false).size(), 7);
    EXPECT_EQ(tipos_de_eleccion(kTodosDocumentos, true).size(), 9);

    const auto otras = carga_documentos_caja({ QStringLiteral("1"), kTV, false, {}, {}, true });
    ASSERT_TRUE(otras.error.isEmpty()) << otras.error.toStdString();
    // The company column is added at the end when other files are read; the listing of one file
    // has four.
    ASSERT_EQ(otras.columnas.size(), 5);
    EXPECT_EQ(otras.columnas[4].titulo, QStringLiteral("Empresa"));
    // Four tickets of our file and one of the second.
    ASSERT_EQ(otras.filas.size(), 5);
    // Each file once, in the order of the folder listing: the rows of a file
    // carry its company and its name.
    int de_02 = 0;
    // The order of the folder listing is not fixed here, so rows are told apart by their file name
    // and not by position.
    for (const FilaDocumentoCaja& f : otras.filas) {
        const bool segunda = f.fichero == kEmpresa02;
        de_02 += segunda;
        // Compares two truths: the branch name must be on the rows of the second file and must be
        // missing from ours.
        EXPECT_EQ(f.empresa.contains(QStringLiteral("Sucursal")), segunda) << f.empresa.toStdString();
        if (segunda)
            EXPECT_EQ(f.importe, QStringLiteral("7,00"));
        else
            EXPECT_EQ(f.fichero, test::kEmpresa01);
    }
    // Without this count the loop would pass even if no row came from the second file.
    EXPECT_EQ(de_02, 1);
}

TEST_F(HistorialCaja, DocumentFailuresAreTold)
{
    struct Caso {
        const char* caja;
        bool fechas;
        const char* desde;
        const char* contiene;
    };
    // The end date passed below is a good one, so the first two cases fail by their start date.
    // The third has the date filter off and an empty start: the complaint must be about the till
    // code.
    const Caso casos[] = {
        { "1", true, "", "campos de fecha" },
        { "1", true, "32-13-2024", "campos de fecha" },
        { "", false, "", "código de la caja" },
    };
    for (const Caso& c : casos) {
        const auto r = carga_documentos_caja({ QString::fromUtf8(c.caja), kTodosDocumentos, c.fechas,
            QString::fromUtf8(c.desde), QStringLiteral("31-12-2024"), false });
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.contiene))) << r.error.toStdString();
    }
}
