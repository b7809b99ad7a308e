/*
 * Exports lists and grids to files in a temporary folder and compares the bytes written, then
 * sorts a list by column type. The list exports pad each cell to its column's width in characters,
 * while the grid exports write delimited text or an HTML table. Expected bytes are Windows-1252
 * with CR LF line ends. For delimited text a real CSV reader also reads the cells back, which
 * tests the quoting independently of the literals here.
 */
#include "forms/exportainformes.h"
#include "forms/formularios.h"
#include "tests/support/lectorpython.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vq;

namespace {

// Gives the raw bytes, with no text conversion; a file that can't be opened yields a marker, so it
// can't pass for an empty file.
QByteArray lee_exportado(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(sin fichero)");
}

// Two columns of 1800 twips (font 10: 15 characters), the second right-aligned.
void lista_exportable(QTreeWidget& l, const QStringList& filas)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(10);
    l.setFont(f);
    l.setColumnCount(2);
    // Lets a test select a second row without losing the first.
    l.setSelectionMode(QAbstractItemView::MultiSelection);
    l.setHeaderLabels({ QStringLiteral("Artículo"), QStringLiteral("Importe") });
    // A stretched last section would ignore its set width, and the padding expected by the tests
    // would change.
    l.header()->setStretchLastSection(false);
    l.headerItem()->setTextAlignment(1, Qt::AlignRight);
    l.setColumnWidth(0, 120);
    l.setColumnWidth(1, 120);
    for (const QString& t : filas)
        new QTreeWidgetItem(&l, t.split(QLatin1Char('|')));
}

} // namespace

TEST(ExportaInformes, ListAsTextAndHtmlByteForByte)
{
    test::TestEnvironment env;
    QTreeWidget lista;
    lista_exportable(lista, { QStringLiteral("Café|1,50"), QStringLiteral("Tostada con tomate larga|12,00") });
    QTreeWidget sumas;
    lista_exportable(sumas, { QStringLiteral("Total|13,50") });
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    const QString ruta = env.path(QStringLiteral("lista.txt"));
    exporta_lista_texto(lista, ruta, QStringLiteral("Ventas"), false, QStringLiteral("Desde"), QString(),
        QStringLiteral("2 registros"), QString(), true, &sumas);
    // Widths of 15 characters: texts filled to them, the right-aligned ones on the left.
    const auto hueco = [](int n) { return QByteArray(n, ' '); };
    // "Café" takes 4 of its 15 characters, so 11 blanks follow it, and 11 more stand before the
    // right-aligned "1,50". "Tostada con tomate larga" has 24 and is neither cut nor padded. The
    // empty second caption still writes its indented line. "Art\xED" and "culo" are separate
    // literals because c is a hex digit and would be read as part of the escape.
    const QByteArray esperado = QByteArray("\r\n    Ventas\r\n\r\n    Desde\r\n    \r\n\r\n    Fecha: ")
        + hoy.toLatin1() + "\r\n\r\n"
        + "Art\xED"
          "culo"
        + hueco(7) + hueco(8) + "Importe\r\n\r\n" + "Caf\xE9" + hueco(11) + hueco(11) + "1,50\r\n"
        + "Tostada con tomate larga" + hueco(10) + "12,00\r\n\r\n" + "Total" + hueco(10) + hueco(10) + "13,50\r\n\r\n"
        + "2 registros\r\n";
    EXPECT_EQ(lee_exportado(ruta), esperado);

    lista.topLevelItem(0)->setText(0, QStringLiteral("<b>&"));
    lista.topLevelItem(1)->setSelected(true);
    // Stays unselected: the export below is asked for the selected rows only, so this text must
    // not reach the page.
    new QTreeWidgetItem(&lista, { QStringLiteral("no elegida"), QStringLiteral("0") });
    const QString web = env.path(QStringLiteral("lista.htm"));
    exporta_lista_html(lista, web, QStringLiteral("Ventas"), true, QString(), QString(), QString(), QString());
    const QByteArray html = lee_exportado(web);
    EXPECT_TRUE(html.startsWith("<html>\r\n<head>\r\n<title>Ventas</title>\r\n</head>\r\n<body>\r\n"
                                "<font face='Courier New' size='2'>\r\n<p> </p>\r\n<h2><center>Ventas</center></h2>\r\n"
                                "<h4>&nbsp;&nbsp;&nbsp;&nbsp;Fecha: "));
    const auto nbsp = [](int n) { return QByteArray("&nbsp;").repeated(n); };
    EXPECT_TRUE(html.endsWith(QByteArray("<strong>Art\xED"
                                         "culo")
        + nbsp(15) + "Importe</strong>\r\n<br>\r\n" + "Tostada con tomate larga" + nbsp(10)
        + "12,00<br>\r\n<br>\r\n</font>\r\n</body>\r\n</html>\r\n"));
    EXPECT_FALSE(html.contains("no elegida"));
    lista.topLevelItem(0)->setSelected(true);
    exporta_lista_html(lista, web, QStringLiteral("Ventas"), true, QString(), QString(), QString(), QString());
    // The padding counts the characters of the cell before escaping: "<b>&" is 4, so 11 spaces
    // follow, although its escaped form is 14 characters long.
    EXPECT_TRUE(lee_exportado(web).contains(QByteArray("&lt;b&gt;&amp;") + nbsp(11) + nbsp(11) + "1,50<br>"));
    EXPECT_EQ(repite_texto(0, QStringLiteral("x")), QString());
    EXPECT_EQ(repite_texto(3, QStringLiteral("ab")), QStringLiteral("ababab"));
}

TEST(ExportaInformes, GridAsTextAndHtmlAndAFailureKeepsTheOldFile)
{
    test::TestEnvironment env;
    QTableWidget g(2, 3);
    g.setHorizontalHeaderLabels({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    g.setItem(0, 0, new QTableWidgetItem(QStringLiteral("uno\tdos")));
    g.setItem(1, 2, new QTableWidgetItem(QStringLiteral("<i>\"x\"")));
    const QString txt = env.path(QStringLiteral("r.txt"));
    ASSERT_TRUE(exporta_rejilla_texto(g, txt, QStringLiteral("\t")));
    // A cell is quoted only if it needs it: the first for the TAB inside it, the last for its
    // quotes, which are doubled. Cells without an item become empty fields, so the separators
    // still give three columns in each row.
    const QByteArray delimitado("A\tB\tC\r\n\"uno\tdos\"\t\t\r\n\t\t\"<i>\"\"x\"\"\"\r\n");
    EXPECT_EQ(lee_exportado(txt), delimitado);

    const QString htm = env.path(QStringLiteral("r.htm"));
    ASSERT_TRUE(exporta_rejilla_html(htm, g));
    EXPECT_EQ(lee_exportado(htm),
        QByteArray(
            "<HTML><HEAD></HEAD><BODY BGCOLOR=#999999>\r\n<TABLE width=100% BORDER=0>\r\n<TR bgcolor=#0000FF> \r\n"
            " <TH><font color=#FFFFFF>A</TH>\r\n <TH><font color=#FFFFFF>B</TH>\r\n"
            " <TH><font color=#FFFFFF>C</TH>\r\n</TR>\r\n"
            "<TR bgcolor=#F9FADA > \r\n <td><font color=#000000>uno\tdos</TD>\r\n <td><font color=#000000></TD>\r\n"
            " <td><font color=#000000></TD>\r\n</TR>\r\n"
            "<TR bgcolor=#F9FADA > \r\n <td><font color=#000000></TD>\r\n <td><font color=#000000></TD>\r\n"
            " <td><font color=#000000>&lt;i&gt;&quot;x&quot;</TD>\r\n</TR>\r\n</BODY></HTML>\r\n"));

    // Control characters a record brought: blanks on the page, TAB kept.
    g.setItem(1, 0, new QTableWidgetItem(QStringLiteral("a") + QChar(0) + u'b' + QChar(0x1b) + u'c' + QChar(0x0c) + u'd'
        + QChar(0x7f) + u'e'));
    ASSERT_TRUE(exporta_rejilla_html(htm, g));
    const QByteArray pagina = lee_exportado(htm);
    EXPECT_TRUE(pagina.contains("<font color=#000000>a b c d e</TD>")) << pagina.constData();
    // The cast matters where char is signed: a byte above 0x7F would be negative and fail the
    // comparison with 0x20.
    for (const char c : pagina)
        EXPECT_TRUE((uchar(c) >= 0x20 && c != 0x7f) || c == '\r' || c == '\n' || c == '\t') << int(c);
    g.setItem(1, 0, nullptr);

    // A folder that cannot take the file: false after the box.
    const QString mala = env.path(QStringLiteral("no/existe/r.txt"));
    EXPECT_FALSE(exporta_rejilla_texto(g, mala, QStringLiteral(";")));
    // The count runs from the start of the test, so it also shows that the successful exports
    // raised no box.
    EXPECT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(lee_exportado(txt), delimitado);
}

// The cells of a delimited file as Python's csv module reads them back (in
// Windows-1252, with that separator): one cell a line, "|" between cells.
QString lee_con_csv(const QString& ruta, const QString& separador)
{
    // newline='' hands the reader the line breaks as written, so a CR LF inside a quoted cell
    // survives. ascii() quotes each cell and escapes what is not ASCII, which keeps the output
    // independent of Python's output encoding.
    return test::salida_python(QStringLiteral("import csv, sys\n"
                                              "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                                              "    for fila in csv.reader(f, delimiter=sys.argv[2]):\n"
                                              "        print('|'.join(ascii(c) for c in fila))\n"),
        { ruta, separador });
}

// A cell holding the separator, a quote or a line break, or a control
// character a record brought, comes back from a CSV reader as the cell it
// was (a control character as a blank); the list as text keeps one line a
// row, its columns in place.
TEST(ExportaInformes, CellsWithSeparatorsQuotesAndLineBreaksReadBackWhole)
{
    using namespace std::literals;
    test::TestEnvironment env;
    // The cell is a view with its own length because one case holds a NUL, where a plain pointer
    // would end.
    struct Caso {
        std::u16string_view celda;
        const char* leida; // as Python writes it
    };
    const Caso casos[] = {
        { u"uno;dos"sv, "'uno;dos'" },
        { u"uno\tdos"sv, "'uno\\tdos'" },
        { u"dice \"hola\""sv, "'dice \"hola\"'" },
        { u"\"empieza\" con comillas"sv, "'\"empieza\" con comillas'" },
        { u"linea\r\notra"sv, "'linea\\r\\notra'" },
        { u"solo\nLF"sv, "'solo\\nLF'" },
        { u"nulo\0y\x1b" u"escape"sv, "'nulo y escape'" },
        { u"Caf\u00e9 \u20ac"sv, "'Caf\\xe9 \\u20ac'" },
    };
    // Each separator makes a different cell need quotes: "uno;dos" with the semicolon, "uno\tdos"
    // with the TAB. The other one must read back whole as well.
    for (const QString separador : { QStringLiteral(";"), QStringLiteral("\t") }) {
        SCOPED_TRACE(separador.toStdString());
        QTableWidget g(int(std::size(casos)), 2);
        g.setHorizontalHeaderLabels({ QStringLiteral("Nota"), QStringLiteral("Fin") });
        QString esperado = QStringLiteral("'Nota'|'Fin'\n");
        for (int r = 0; r < int(std::size(casos)); ++r) {
            g.setItem(r, 0, new QTableWidgetItem(QString::fromUtf16(casos[r].celda.data(), casos[r].celda.size())));
            g.setItem(r, 1, new QTableWidgetItem(QStringLiteral("x")));
            esperado += QString::fromUtf8(casos[r].leida) + QStringLiteral("|'x'\n");
        }
        const QString ruta = env.path(QStringLiteral("r.csv"));
        ASSERT_TRUE(exporta_rejilla_texto(g, ruta, separador));
        EXPECT_EQ(lee_con_csv(ruta, separador), esperado);
    }

    QTreeWidget lista;
    lista_exportable(lista, { QStringLiteral("Caf\u00e9\r\ncon leche|1,50"), QStringLiteral("T\u00e9\nverde|2,00") });
    const QString ruta = env.path(QStringLiteral("lista.txt"));
    exporta_lista_texto(lista, ruta, QStringLiteral("Ventas"), false, QString(), QString(), QString(), QString(), false,
        nullptr);
    const QByteArray texto = lee_exportado(ruta);
    // Equal counts mean that no line feed stands without its carriage return, so no cell broke its
    // row.
    EXPECT_EQ(texto.count('\n'), texto.count("\r\n"));
    // CR and LF become one blank each: "Café  con leche" is then exactly 15 characters, and the 11
    // blanks belong to "1,50". In the next row "Té verde" has 8, so 7 + 11 = 18.
    EXPECT_TRUE(texto.contains("\r\nCaf\xE9  con leche" + QByteArray(11, ' ') + "1,50\r\n")) << texto.constData();
    EXPECT_TRUE(texto.contains("\r\nT\xE9 verde" + QByteArray(18, ' ') + "2,00\r\n")) << texto.constData();
}

TEST(OrdenaListaColumna, NumbersDatesAndTextReversingAtEachCall)
{
    test::TestEnvironment env;
    QTreeWidget l;
    l.setColumnCount(3);
    const QStringList filas { "b|10|31-12-2023", "a|-5|01-01-2024", "d|2|", "c|-10|15-06-2023", "e|sin|02-01-2024" };
    for (const QString& f : filas)
        new QTreeWidgetItem(&l, f.split(QLatin1Char('|')));
    const auto columna = [&l](int c) {
        QStringList r;
        for (int i = 0; i < l.topLevelItemCount(); ++i)
            r << l.topLevelItem(i)->text(c);
        return r;
    };
    // The sort takes the column counted from 1, while imagen_cabecera counts from 0. A text that
    // is no number has an empty key and ranks below every number, so "sin" comes last here and
    // first when the order reverses.
    ordena_lista_columna(&l, 2, QStringLiteral("number"), &l); // first call: descending
    EXPECT_EQ(columna(1), (QStringList { "10", "2", "-5", "-10", "sin" }));
    EXPECT_EQ(imagen_cabecera(&l, 1), 2);
    ordena_lista_columna(&l, 2, QStringLiteral("NUMBER"), &l);
    EXPECT_EQ(columna(1), (QStringList { "sin", "-10", "-5", "2", "10" }));
    EXPECT_EQ(imagen_cabecera(&l, 1), 1);
    // The third call, so descending again though the column is new; the mark also leaves the old
    // header. The row without a date ranks lowest.
    ordena_lista_columna(&l, 3, QStringLiteral("DATE"), &l); // reverses whatever the column
    EXPECT_EQ(columna(2), (QStringList { "02-01-2024", "01-01-2024", "31-12-2023", "15-06-2023", "" }));
    EXPECT_EQ(imagen_cabecera(&l, 1), 0);
    ordena_lista_columna(&l, 1, QStringLiteral("STRING"), &l);
    EXPECT_EQ(columna(0), (QStringList { "a", "b", "c", "d", "e" }));
    EXPECT_TRUE(l.updatesEnabled());
    // Each digit d becomes 9 - d and the minus a blank. Negative numbers then sort properly as
    // text: with equal widths, -10 gives " 89" and -05 gives " 94", so -10 comes first.
    EXPECT_EQ(invierte_digitos(QStringLiteral("-012.9x")), QStringLiteral(" 987.0x"));
    // Year first, so that text order is date order; the missing seconds are filled with 00.
    EXPECT_EQ(clave_fecha_lista(QStringLiteral("31-12-2023 08:05")), QStringLiteral("20231231080500"));
    EXPECT_EQ(clave_numero_lista(QStringLiteral("hola")), QString());
}
