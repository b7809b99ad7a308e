// Report printing and the 347 listing.
// 1. A grid of 2,500 rows and 8 columns (about 50 pages) through the grid
//    printing service into a PDF file, against drawing the same texts raw
//    with QPainter on a QPdfWriter: the aim is under 1 s.
// 2. Laying out a list of 10,000 rows: the aim is under 500 ms.
// 3. The 347 listing over 2,000 customers and 40,000 invoices against one
//    hand-written SQLite aggregate of the same quarterly figures: the aim is
//    a ratio of 2 or less.
// Arguments: customers and invoices (default 2000 40000).

#include "bench/crudo.h"
#include "bench/fichero_escrito.h"
#include "bench/generador_empresa.h"
#include "bench/medida.h"
#include "core/estado.h"
#include "devices/impresoras.h"
#include "reports/impresionlistas.h"
#include "reports/listado347.h"
#include "reports/printerflex.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QPainter>
#include <QPdfWriter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

namespace {

// The quarterly totals with tax of every customer, delivery notes named by
// "ALBARAN" lines counted with their invoice's prompt-payment discount.
const char* const kSql347 = R"SQL(
SELECT c.Cliente, (c.Fecha >= ?2) + (c.Fecha >= ?3) + (c.Fecha >= ?4) AS q,
  TOTAL(CASE WHEN substr(l.Articulo, 1, 6) = 'ALBARA'
    THEN (SELECT TOTAL(a.Precio * a.Cantidad * (100 - a.Descuento) / 100 * (1 + a.IVA / 100.0))
          FROM "Lineas Albaranes de Venta" a WHERE a.Numero = CAST(replace(l.Articulo, 'ALBARAN', '') AS INTEGER))
    ELSE l.Cantidad * l.Precio * (100 - l.Descuento) / 100 * (1 + l.IVA / 100.0) END * (100 - c."Descuento PP") / 100)
FROM "Cabecera Facturas de Venta" c LEFT JOIN "Lineas Facturas de Venta" l ON l.Numero = c.Numero
WHERE c.Fecha >= ?1 AND c.Fecha < ?5
GROUP BY c.Cliente, q
)SQL";

// Dates become day numbers counted from 1899-12-30, the form the raw statement compares with:
// 2024-01-01 gives 45292.
double ole(const QDate& d) { return QDate(1899, 12, 30).daysTo(d); }

} // namespace

// The three parts are independent: the grid and the list need only widgets and the temporary
// folder, and the company is generated just before the third part, outside its timings.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;

    // 1. The grid to PDF.
    QTableWidget rejilla(2500, 8);
    QStringList titulos;
    for (int c = 0; c < 8; ++c) {
        titulos << QStringLiteral("Columna %1").arg(c + 1);
        rejilla.setColumnWidth(c, 90);
    }
    rejilla.setHorizontalHeaderLabels(titulos);
    for (int r = 0; r < 2500; ++r)
        for (int c = 0; c < 8; ++c)
            rejilla.setItem(r, c, new QTableWidgetItem(QStringLiteral("Texto %1.%2").arg(r).arg(c)));
    vq::AjustesPrinterFlex a;
    a.TextEncabezado1 = QStringLiteral("LISTADO");
    a.SizeEncabezado1 = 14;
    a.AjustarColumnas = true;
    a.FinDocumento = true;
    const QString pdf = dir.filePath(QStringLiteral("rejilla.pdf"));
    // The path goes in twice, once to the timing helper and once to the printer object inside the
    // round; both must name the same file.
    const double nuestro = vq::bench::mejor_ms_escribiendo(
        pdf,
        [&] {
            // Each round installs a new printer object on the same path, so its document starts
            // from nothing; building the object counts in the time.
            vq::instala_objeto_impresora(std::make_unique<vq::ObjetoImpresoraQt>(pdf));
            vq::informes::imprime_printerflex(rejilla, a);
        },
        3);
    const double crudo = vq::bench::mejor_ms(
        [&] {
            // The painter is declared after the writer, so it is destroyed first and ends the
            // painting while the writer still exists. Both go at the end of the round, so
            // finishing the file is timed too.
            QPdfWriter w(dir.filePath(QStringLiteral("crudo.pdf")));
            QPainter p(&w);
            p.setFont(QFont(QStringLiteral("Arial"), 8));
            // A row is 300/1440 of an inch high, turned into device units: at 1200 dots per inch
            // that is 250.
            const double fila = w.resolution() * 300 / 1440.0;
            double y = 0;
            for (int r = 0; r < 2500; ++r) {
                // The test comes before the row is drawn, so a row that would cross the bottom
                // edge goes whole to the top of a new page.
                if (y + fila > w.height()) {
                    w.newPage();
                    y = 0;
                }
                // Each cell takes an eighth of the page width, so column 2 starts a quarter of the
                // way across.
                for (int c = 0; c < 8; ++c)
                    p.drawText(QRectF(c * w.width() / 8.0, y, w.width() / 8.0, fila), Qt::AlignLeft,
                        rejilla.item(r, c)->text());
                p.drawLine(QPointF(0, y), QPointF(w.width(), y));
                y += fila;
            }
        },
        3);
    // The best times are in milliseconds and are reported in seconds, as for the 347 figures at
    // the end.
    vq::bench::informa("rejilla 2500x8 a PDF", nuestro / 1e3, crudo / 1e3);
    // The aim is on the program's own time, so the raw drawing is there for comparison and does
    // not decide the result.
    vq::bench::objetivo_bajo("rejilla 2500x8 a PDF (ms)", nuestro, 1000);

    // 2. A list of 10,000 rows laid out.
    QTreeWidget lista;
    lista.setColumnCount(6);
    for (int c = 0; c < 6; ++c)
        lista.setColumnWidth(c, 110);
    lista.headerItem()->setTextAlignment(5, Qt::AlignRight);
    // Each item is built with the list as its parent, which adds it as a top-level row and makes
    // the list its owner.
    for (int i = 0; i < 10000; ++i)
        new QTreeWidgetItem(&lista,
            { QString::number(i), QStringLiteral("Artículo %1").arg(i), QStringLiteral("Familia"),
                QStringLiteral("Uds"), QStringLiteral("21 %"), QStringLiteral("%1,50").arg(i) });
    // The printer object is built once, outside the rounds, because only the layout is timed here.
    vq::ObjetoImpresoraQt objeto(dir.filePath(QStringLiteral("lista.pdf")));
    int paginas = 0;
    const double maqueta = vq::bench::mejor_ms(
        [&] {
            // A new canvas for each round keeps the page count that of one layout, not a sum over
            // rounds.
            vq::informes::Lienzo l(objeto);
            vq::informes::maqueta_lista(l, lista, vq::PeticionLista { QStringLiteral("Artículos") });
            paginas = int(l.paginas().size());
            if (paginas == 0)
                vq::bench::falla("the list was laid out on no page");
        },
        3);
    // The comparison only measures the width of the 60,000 texts, 10,000 rows by 6 columns, and
    // places nothing on a page.
    const double recorrido = vq::bench::mejor_ms(
        [&] {
            const QFontMetricsF m(lista.font());
            double suma = 0;
            for (int i = 0; i < lista.topLevelItemCount(); ++i)
                for (int c = 0; c < 6; ++c)
                    suma += m.horizontalAdvance(lista.topLevelItem(i)->text(c));
            // The sum is used so that the compiler cannot drop the loop as having no effect.
            if (suma < 0)
                std::puts("");
        },
        3);
    std::printf("lista de 10000 filas: %d paginas\n", paginas);
    vq::bench::informa("maqueta de la lista (frente a medir sus textos)", maqueta / 1e3, recorrido / 1e3);
    vq::bench::objetivo_bajo("maqueta de la lista de 10000 filas (ms)", maqueta, 500);

    // 3. The 347 listing.
    vq::bench::TamanoEmpresa t;
    t.clientes = argc > 1 ? std::atoi(argv[1]) : 2000;
    t.facturas = argc > 2 ? std::atoi(argv[2]) : 40000;
    // With the default 40,000 invoices this makes 120,000 invoice lines for the listing to add up.
    t.lineas_por_factura = 3;
    // Tickets and movements are kept few, since the listing under test is about invoices.
    t.tickets = 100;
    t.lineas_por_ticket = 2;
    t.movimientos = 10;
    t.aplazados = 0;
    const vq::bench::EmpresaGenerada empresa(t, QString::asprintf("%d clientes, %d facturas", t.clientes, t.facturas));
    const QString& ruta = empresa.ruta();
    // This reference needs the company open, so it is taken after empresa is built, and the shared
    // pointer must not be reset while the listing still uses it.
    auto& bd = *vq::estado().BaseDatosEmpresa;
    const vq::informes::Ambito347 clientes { QStringLiteral("Cliente"), QStringLiteral("Venta") };
    qsizetype filas = 0;
    const double listado = vq::bench::mejor(
        3, [&] { filas = vq::informes::calcula_listado_347(bd, clientes, 2024, vq::Currency()).size(); });
    sqlite3* db = vq::bench::abre_crudo(ruta);
    int grupos = 0;
    const double agregado = vq::bench::mejor(3, [&] {
        // The five values are the starts of the quarters and, last, the first day of the next
        // year, which is left out. The statement numbers a quarter by how many of the later starts
        // a date has reached: 10 May 2024 has passed only 1 April, so its quarter is 1, and
        // January to March give 0.
        grupos = vq::bench::filas_crudas(db, kSql347,
            { ole(QDate(2024, 1, 1)), ole(QDate(2024, 4, 1)), ole(QDate(2024, 7, 1)), ole(QDate(2024, 10, 1)),
                ole(QDate(2025, 1, 1)) });
    });
    sqlite3_close(db);
    // The two counts are not meant to match: the raw side has a group for each customer and
    // quarter, so a customer with invoices in all four quarters counts four times there.
    std::printf("listado 347: %lld clientes, agregado crudo: %d grupos\n", (long long)filas, grupos);
    vq::bench::informa("listado 347 frente al agregado crudo", listado, agregado, 2);
    return vq::bench::resultado();
}
