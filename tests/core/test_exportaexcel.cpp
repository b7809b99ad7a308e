/*
 * Exports small in-memory models to workbooks and reads the first sheet's XML straight out of the
 * zip, so the checks pin the exact cell markup and not what a spreadsheet would display. The grid
 * and list exports are fed by the same model class, and the date and path helpers are also tried
 * on their own. Failures are judged by the false result together with the messages the test
 * environment's windows recorded. Those messages pile up within a test, so a check that counts
 * them has to know what came before or clear them first.
 */
#include "core/exportaexcel.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QAbstractTableModel>
#include <functional>
#include <gtest/gtest.h>
#include <zip.h>

using namespace vq;

namespace {

// The first sheet's XML of a saved workbook.
QByteArray hoja_de(const QString& libro)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(libro).constData(), ZIP_RDONLY, &error);
    // A workbook that does not open gives an empty array. A check that something is absent would
    // pass on that, so the grid test first asserts that the sheet is not empty.
    if (!z)
        return {};
    QByteArray r;
    zip_stat_t st;
    if (zip_stat(z, "xl/worksheets/sheet1.xml", 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, "xl/worksheets/sheet1.xml", 0);
        // Sized to the uncompressed length, so one read takes the whole sheet.
        r.resize(qsizetype(st.size));
        zip_fread(f, r.data(), st.size);
        zip_fclose(f);
    }
    zip_close(z);
    return r;
}

// A model of texts as a grid shows them, with its column headers.
class RejillaTextos : public QAbstractTableModel {
public:
    RejillaTextos(QStringList cabeceras, QList<QStringList> filas)
        : m_cab(std::move(cabeceras))
        , m_filas(std::move(filas))
    {
    }
    // The parent index is ignored: the model is a flat table, with as many columns as it has
    // headers.
    int rowCount(const QModelIndex& = {}) const override { return int(m_filas.size()); }
    int columnCount(const QModelIndex& = {}) const override { return int(m_cab.size()); }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        // A row shorter than the headers gives empty texts for its missing cells, but the row
        // itself has to exist. Roles other than the displayed text get an empty variant.
        return rol == Qt::DisplayRole ? QVariant(m_filas[i.row()].value(i.column())) : QVariant();
    }
    QVariant headerData(int s, Qt::Orientation o, int rol) const override
    {
        return o == Qt::Horizontal && rol == Qt::DisplayRole ? QVariant(m_cab.value(s)) : QVariant();
    }

private:
    QStringList m_cab;
    QList<QStringList> m_filas;
};

} // namespace

TEST(ExportaExcel, FechasYSeparadores)
{
    // An empty text answers -1, which keeps it apart from a text that has no separator.
    EXPECT_EQ(cuenta_separadores(QString(), QStringLiteral("-")), -1);
    EXPECT_EQ(cuenta_separadores(QStringLiteral("a-b"), QStringLiteral("-")), 1);
    struct Caso {
        const char* entrada;
        const char* salida;
    };
    // Only day-month-year with two dashes is turned round, padded to two digits: 5-3-2024 becomes
    // 03/05/2024. One dash, slashes or parts that are not numbers leave the text as it came.
    const Caso casos[] = {
        { "25-12-2024", "12/25/2024" },
        { "5-3-2024", "03/05/2024" },
        { "25-12", "25-12" },
        { "25/12/2024", "25/12/2024" },
        { "a-b-c", "a-b-c" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(convierte_fecha_excel(QString::fromLatin1(c.entrada)).toString(), QString::fromLatin1(c.salida));
    // An old .xls ending is replaced, not added to, and a path without an ending gets .xlsx.
    EXPECT_EQ(ruta_excel(QStringLiteral("a/b.xls")), QStringLiteral("a/b.xlsx"));
    EXPECT_EQ(ruta_excel(QStringLiteral("a/b")), QStringLiteral("a/b.xlsx"));
}

TEST(ExportaExcel, CeldasDeUnaRejilla)
{
    test::TestEnvironment env;
    // Headers take sheet row 1, so the first record is row 2 and the second row 3. The texts are
    // picked to tempt a wrong cell type: a code with leading zeros, a formula, a day that does not
    // exist.
    RejillaTextos m({ "Codigo", "Fecha", "Importe", "Nota" },
        { { "007", "25-12-2024", "1.234,50", "=HYPERLINK(\"http://x\")" }, { "12", "31-02-2024", "-3", "" } });
    const QString ruta = env.path(QStringLiteral("rejilla.xlsx"));
    ASSERT_TRUE(exporta_rejilla_excel(ruta, m));
    const QByteArray x = hoja_de(ruta);
    ASSERT_FALSE(x.isEmpty());
    EXPECT_FALSE(x.contains("<f>")); // no formula, ever
    EXPECT_TRUE(x.contains("=HYPERLINK")); // kept as the text it is
    EXPECT_TRUE(x.contains("<c r=\"A2\" t=\"inlineStr\"><is><t>007</t>")); // a code stays text
    // Days are counted from 30 December 1899, so 25 December 2024 is 45651; the style makes the
    // number show as a date.
    EXPECT_TRUE(x.contains("<c r=\"B2\" s=\"1\"><v>45651</v>")); // a date
    // The Spanish 1.234,50 loses its thousands point and its comma becomes the decimal point the
    // XML needs.
    EXPECT_TRUE(x.contains("<c r=\"C2\"><v>1234.5</v>")); // a number
    EXPECT_TRUE(x.contains("<c r=\"B3\" t=\"inlineStr\"><is><t>31-02-2024</t>")); // no such day
    EXPECT_TRUE(x.contains("<c r=\"A1\" t=\"inlineStr\"><is><t>Codigo</t>"));

    // A NUL or another control character a record brought: a blank, the
    // rest of the cell kept, and the sheet stays well-formed XML.
    RejillaTextos controles({ "Nota" },
        { { QStringLiteral("antes") + QChar(0) + QStringLiteral("despues") },
            { QStringLiteral("a") + QChar(0x1b) + u'b' + QChar(0x0c) + u'c' } });
    const QString con_controles = env.path(QStringLiteral("controles.xlsx"));
    ASSERT_TRUE(exporta_rejilla_excel(con_controles, controles));
    const QByteArray xc = hoja_de(con_controles);
    EXPECT_TRUE(xc.contains("<c r=\"A2\" t=\"inlineStr\"><is><t>antes despues</t>")) << xc.constData();
    EXPECT_TRUE(xc.contains("<c r=\"A3\" t=\"inlineStr\"><is><t>a b c</t>")) << xc.constData();

    EXPECT_FALSE(exporta_rejilla_excel(QString(), m));
    // The list is compared whole, leading blank included, which also proves that the two good
    // exports above said nothing.
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral(" Falta la ruta del archivo de Excel.") });
    // Nothing can be created under /proc, whatever rights the test runs with.
    EXPECT_FALSE(exporta_rejilla_excel(QStringLiteral("/proc/no/se/puede.xlsx"), m));
}

TEST(ExportaExcel, ListaConProgreso)
{
    test::TestEnvironment env;
    QList<QStringList> filas;
    for (int r = 0; r < 3; ++r) {
        filas.append(QStringList());
        // Each text carries its own position, so t23 is record 2, column 3, expected in D4 below
        // the header row.
        for (int c = 0; c < 4; ++c)
            filas.last() << QStringLiteral("t%1%2").arg(r).arg(c);
    }
    RejillaTextos m({ "A", "B", "C", "D" }, filas);
    QList<std::tuple<int, int, bool>> pasos;
    const QString ruta = env.path(QStringLiteral("lista.xlsx"));
    ASSERT_TRUE(exporta_lista_excel(ruta, m, [&](int v, int max, bool vis) { pasos.append({ v, max, vis }); }, 1));
    ASSERT_FALSE(pasos.isEmpty());
    // The last call but one reports all 3 rows done; the last one sets the value back to 0 and
    // hides the progress.
    EXPECT_EQ(std::get<0>(pasos[pasos.size() - 2]), 3);
    EXPECT_EQ(pasos.last(), std::make_tuple(0, 3, false));
    const QByteArray x = hoja_de(ruta);
    EXPECT_TRUE(x.contains("<c r=\"D4\" t=\"inlineStr\"><is><t>t23</t>"));
    // One header and three records fill four rows, so a fifth would be an extra one.
    EXPECT_FALSE(x.contains("r=\"A5\""));
    EXPECT_FALSE(exporta_lista_excel(QStringLiteral("/proc/no/lista.xlsx"), m));
}

// A workbook that cannot be saved is said, in words that name it, by the
// grid and the list exports alike; a workbook saved before under that name
// stays as it was.
TEST(ExportaExcel, AWorkbookThatCannotBeSavedIsSaidAndTheOldOneKept)
{
    test::TestEnvironment env;
    RejillaTextos m({ "A" }, { { "x" } });
    // The longest name a folder takes: the new workbook cannot be written
    // beside it under a longer working name.
    const QString largo = env.path(QString(250, u'l') + QStringLiteral(".xlsx"));
    {
        // 250 letters and .xlsx make 255 characters, the usual limit for a file name. The block
        // closes the file so its content is on disk before any export tries to replace it.
        QFile viejo(largo);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("anterior");
    }
    // Both exports behind one signature, so each path is tried with each of them.
    const std::function<bool(const QString&)> exporta[] = {
        [&](const QString& r) { return exporta_rejilla_excel(r, m); },
        [&](const QString& r) { return exporta_lista_excel(r, m); },
    };
    for (const auto& f : exporta)
        for (const QString& ruta : { largo, QStringLiteral("/proc/no/se/puede.xlsx") }) {
            SCOPED_TRACE(ruta.toStdString());
            // Cleared on every round, so the single message counted below belongs to this export.
            env.windows().clear();
            EXPECT_FALSE(f(ruta));
            ASSERT_EQ(env.windows().messages().size(), 1);
            const QString dicho = env.windows().messages()[0];
            EXPECT_TRUE(dicho.startsWith(QStringLiteral("No se ha podido guardar el libro de Excel")))
                << dicho.toStdString();
            EXPECT_TRUE(dicho.contains(QFileInfo(ruta).fileName())) << dicho.toStdString();
        }
    // Read after all the rounds: neither export may have touched the earlier content.
    QFile viejo(largo);
    ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
    EXPECT_EQ(viejo.readAll(), QByteArray("anterior"));
}
