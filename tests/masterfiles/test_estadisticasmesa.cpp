// The figures of a table: its tickets counted and added up exactly, by date
// range, month by month and as a list, over one or every company file.
#include "core/estado.h"
#include "forms/filtroscifras.h"
#include "masterfiles/estadisticasmesa.h"
#include "platform/error.h"
#include "tests/masterfiles/empresa_mesas.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::maestros;

namespace {

// Table 7 has four tickets in the first company file, worth 10.00, 3 x 0.70 = 2.10, 2 x 5.05 =
// 10.10 and 1.00, which makes 23.20 in all and 12.20 for March. The expected texts below rest on
// these rows, so changing one means working them out again.
class EstadisticasMesa : public test::EmpresaMesas {
protected:
    void SetUp() override
    {
        EmpresaMesas::SetUp();
        // Table 7: a leap day, the first and last day of March, and May
        // (ticket prices include their tax).
        ticket(100001, 7, QDate(2024, 2, 29), 1, 10);
        // 3 x 0.70 comes out just under 2.10 in binary floating point, so this row shows whether
        // the sums are kept exact.
        ticket(100002, 7, QDate(2024, 3, 1), 3, 0.70);
        ticket(100003, 7, QDate(2024, 3, 31), 2, 5.05);
        ticket(100004, 7, QDate(2024, 5, 15), 1, 1);
        // Another table's ticket in the middle of March. Its 99 would stand out in any figure of
        // table 7 that forgot to filter by table.
        ticket(100005, 5, QDate(2024, 3, 15), 1, 99);
        carpeta.añade_empresa(QStringLiteral("02.MDB"), 2, QStringLiteral("Bar Luna"), 2024);
        // The same number as the first ticket, but in the second file, so a number alone does not
        // identify a ticket once every file is read.
        ticket(100001, 7, QDate(2024, 3, 10), 1, 20, QStringLiteral("02.MDB"));
    }
    static QStringList textos(const QVector<FilaEstadisticaMesa>& f)
    {
        QStringList t;
        for (const auto& x : f)
            t << x.concepto + u'=' + x.valor;
        return t;
    }
    // One text per row, month|count|amount, with the closing sum and average rows in the same form
    // as the months.
    static QStringList textos(const AcumuladosMesa& a)
    {
        QStringList t;
        for (const auto& x : a.filas)
            t << x.mes + u'|' + x.cuenta + u'|' + x.importe;
        return t;
    }
};

TEST_F(EstadisticasMesa, StatisticsCountAndAddUpByRangeAndFile)
{
    struct Caso {
        const char* nombre;
        // Filled by position: table, whether the range applies, its first and last day as typed,
        // and whether every company file is read.
        PeticionMesa p;
        QStringList esperado;
    };
    const Caso casos[] = {
        { "every ticket of the table", { QStringLiteral("7") },
            { QStringLiteral("Nº Total Tickets=4"), QStringLiteral("Importe Total Tickets=23,20") } },
        { "first and last day of the range count",
            { QStringLiteral("7"), true, QStringLiteral("01-03-2024"), QStringLiteral("31-03-2024") },
            { QStringLiteral("Nº Total Tickets=2"), QStringLiteral("Importe Total Tickets=12,20") } },
        { "every company file, each ticket totalled in its own",
            { QStringLiteral("7"), false, {}, {}, true },
            { QStringLiteral("Nº Total Tickets=5"), QStringLiteral("Importe Total Tickets=43,20") } },
        { "a table without tickets", { QStringLiteral("0") },
            { QStringLiteral("Nº Total Tickets=0"), QStringLiteral("Importe Total Tickets=0,00") } },
    };
    for (const Caso& c : casos)
        EXPECT_EQ(textos(calcula_estadisticas_mesa(c.p)), c.esperado) << c.nombre;
}

TEST_F(EstadisticasMesa, ADateBoxThatIsNoDateFailsTheRefresh)
{
    EXPECT_THROW(calcula_estadisticas_mesa({ QStringLiteral("7"), true, QStringLiteral("1' OR 1=1"), QStringLiteral("31-03-2024") }),
        VqError);
    // An empty first day is an error once the range is on, not an open start. The cases above
    // leave both boxes empty only with the range off.
    EXPECT_THROW(calcula_estadisticas_mesa({ QStringLiteral("7"), true, QString(), QStringLiteral("31-03-2024") }), VqError);
}

TEST_F(EstadisticasMesa, MonthlyFromTheFirstTicketToTheCurrentMonth)
{
    // The date passed in plays the part of today, so the list ends in June 2024 whenever the test
    // runs.
    const AcumuladosMesa a = calcula_acumulados_mesa(QStringLiteral("7"), false, QDate(2024, 6, 10));
    // April and June have no tickets but still get a row and count in the average: 4 / 5 = 0.8
    // tickets and 23.20 / 5 = 4.64 a month.
    EXPECT_EQ(textos(a),
        (QStringList { QStringLiteral("febrero 2024|1|10,00"), QStringLiteral("marzo 2024|2|12,20"),
            QStringLiteral("abril 2024|0|0,00"), QStringLiteral("mayo 2024|1|1,00"), QStringLiteral("junio 2024|0|0,00"),
            QStringLiteral("Suma|4|23,20"), QStringLiteral("Media Mensual|0,8|4,64") }));
    EXPECT_EQ(a.meses(), 5);

    // The other file's March ticket falls into the same month.
    const AcumuladosMesa todas = calcula_acumulados_mesa(QStringLiteral("7"), true, QDate(2024, 6, 10));
    // Row 1 is March, 2 + 1 tickets. The range of months does not grow, so row 5 is still the sum:
    // 23.20 + 20.00 = 43.20.
    EXPECT_EQ(todas.filas[1].cuenta, QStringLiteral("3"));
    EXPECT_EQ(todas.filas[5].importe, QStringLiteral("43,20"));

    // Across a year end; a table without tickets has the current month only.
    EXPECT_EQ(calcula_acumulados_mesa(QStringLiteral("7"), false, QDate(2025, 1, 3)).meses(), 12);
    EXPECT_EQ(textos(calcula_acumulados_mesa(QStringLiteral("5"), false, QDate(2024, 3, 20))).first(),
        QStringLiteral("marzo 2024|1|99,00"));
    EXPECT_EQ(textos(calcula_acumulados_mesa(QStringLiteral("0"), false, QDate(2024, 6, 10))),
        (QStringList { QStringLiteral("junio 2024|0|0,00"), QStringLiteral("Suma|0|0,00"),
            QStringLiteral("Media Mensual|0|0,00") }));
}

TEST_F(EstadisticasMesa, DocumentsNewestFirstWithTheirFileAndSum)
{
    const QStringList tipos { QStringLiteral("Tickets de Venta") };
    DocumentosMesa d = carga_documentos_mesa(
        { QStringLiteral("7"), true, QStringLiteral("01-03-2024"), QStringLiteral("31-03-2024") }, tipos);
    ASSERT_EQ(d.filas.size(), 2);
    EXPECT_EQ(d.filas[0].numero, QStringLiteral("100003"));
    EXPECT_EQ(d.filas[0].fecha, QStringLiteral("31-03-2024"));
    EXPECT_EQ(d.filas[1].numero, QStringLiteral("100002"));
    EXPECT_EQ(texto_suma(d.suma), QStringLiteral("12,20"));
    EXPECT_FALSE(d.con_empresa);

    d = carga_documentos_mesa({ QStringLiteral("7"), false, {}, {}, true }, tipos);
    ASSERT_EQ(d.filas.size(), 5);
    EXPECT_TRUE(d.con_empresa);
    QStringList ficheros;
    for (const auto& f : d.filas)
        ficheros << f.fichero;
    // Number 100001 is in both files, so the file name has to tell the two rows apart.
    EXPECT_EQ(ficheros.count(QStringLiteral("02.MDB")), 1);
    const auto otra = std::find_if(d.filas.begin(), d.filas.end(), [](const auto& f) { return f.fichero == u"02.MDB"; });
    EXPECT_TRUE(otra->empresa.contains(QStringLiteral("Bar Luna"))) << otra->empresa.toStdString();
    EXPECT_EQ(otra->importe, QStringLiteral("20,00"));
    EXPECT_EQ(texto_suma(d.suma), QStringLiteral("43,20"));
}

} // namespace
