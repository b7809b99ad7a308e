// The two audit lists and the version viewer: what they select, in which
// order, how they show it, print it and export it.
#include "audit/consultashistorico.h"
#include "audit/frmhistoricoley.h"
#include "audit/frmhistoricoleyvisor.h"
#include "audit/frmhistoricolog.h"
#include "audit/historicoley.h"
#include "audit/registro.h"
#include "audit/visorhistorico.h"
#include "controls/briskobutton.h"
#include "core/consultas.h"
#include "core/formato.h"
#include "documents/documentos.h"
#include "documents/totales.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "platform/error.h"
#include "tests/documents/empresa_documentos.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace vq;
using namespace vq::auditoria;

namespace {

// Reads one grid row as shown text. A cell with no item gives an empty string, so position in the
// list is still the column number and fila_rejilla(g, 3)[7] is column 7 even when earlier cells
// were never filled.
QStringList fila_rejilla(const QTableWidget& g, int r)
{
    QStringList out;
    for (int c = 0; c < g.columnCount(); ++c)
        out << (g.item(r, c) ? g.item(r, c)->text() : QString());
    return out;
}

// The same reading down one column. The list has as many entries as the grid has rows, separator
// and total rows included, which is why the log test cuts it with mid(0, 4) before comparing
// tickets.
QStringList columna(const QTableWidget& g, int c)
{
    QStringList out;
    for (int r = 0; r < g.rowCount(); ++r)
        out << (g.item(r, c) ? g.item(r, c)->text() : QString());
    return out;
}

// Fixture for the tests that need a company with data. The windows under test open on the current
// month, so rows are dated relative to today instead of with fixed dates.
class Historicos : public test::EmpresaDocumentos {
protected:
    // Must stay declared before primero: member initializers run in declaration order, and primero
    // is worked out from this value.
    QDate hoy = QDate::currentDate();
    QDate primero = QDate(hoy.year(), hoy.month(), 1);

    // Writes one audit row straight into the table, bypassing the program's own logging. Only the
    // values the tests vary are parameters; quantity, reference and description are fixed.
    void log(QDate fecha, QTime hora, int operacion, int camarero, int ticket, double total, double pvp = 0)
    {
        carpeta.añade_fila(QStringLiteral("Logusuarios"),
            { { QStringLiteral("fecha"), fecha }, { QStringLiteral("Hora"), hora },
                { QStringLiteral("Operacion"), operacion }, { QStringLiteral("Camarero"), camarero },
                { QStringLiteral("Ticket"), ticket }, { QStringLiteral("Referencia"), QStringLiteral(" ") },
                { QStringLiteral("Descripcion"), QStringLiteral("d") }, { QStringLiteral("Cantidad"), 1 },
                { QStringLiteral("pvp"), pvp }, { QStringLiteral("Total"), total } });
    }
    // Writes only the header of a stored version, with no lines, which is enough for the list. No
    // id is given: the tests count on rows being numbered from 1 in the order they are added.
    void version(const QString& tipo, int numero, const QDateTime& cuando, int cliente = 0, double total = 0)
    {
        carpeta.añade_fila(QStringLiteral("Historico_Cabecera"),
            { { QStringLiteral("TipoDocumento"), tipo }, { QStringLiteral("Usuario"), QStringLiteral("Supervisor") },
                { QStringLiteral("accion"), kAccionModificacion }, { QStringLiteral("FechaMod"), cuando },
                { QStringLiteral("Numero"), numero }, { QStringLiteral("ClienteProveedor"), cliente },
                { QStringLiteral("TotalDocumento"), total } });
    }
    // The base SetUp has to run first, since the rows go into the company it prepares. Waiters 1
    // and 2 and customer 7 are the only ones added here; the tests use waiter 0 and customer 9 as
    // codes with no name, expected to show kNoExiste.
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        carpeta.añade_filas(QStringLiteral("Camareros"),
            { { { QStringLiteral("Codigo"), 1 }, { QStringLiteral("Nombre"), QStringLiteral("Ana") } },
                { { QStringLiteral("Codigo"), 2 }, { QStringLiteral("Nombre"), QStringLiteral("Luis") } } });
        carpeta.añade_fila(QStringLiteral("Clientes"),
            { { QStringLiteral("Codigo"), 7 }, { QStringLiteral("Razon Social"), QStringLiteral("Bar Pepe") } });
    }
};

TEST_F(Historicos, LogViewerListsTheMonthOrderedWithItsTotal)
{
    // Added out of order on purpose: the grid must sort by ticket (0, 1200001, 1200002, 1200002)
    // and, within ticket 1200002, put the first of the month at 7:00 before today at 10:00.
    log(hoy, QTime(10, 0), 2, 1, 1200002, 0.1, 0.35);
    log(hoy, QTime(9, 0), 6, 0, 0, 0); // a drawer opened at shift start: waiter 0
    log(primero, QTime(7, 0), 2, 2, 1200002, 0.2);
    log(hoy, QTime(11, 0), 5, 1, 1200001, 0); // "Abrir Cajon" under "Varios"
    log(primero.addDays(-1), QTime(12, 0), 1, 1, 1200003, 50); // last month

    frmHistoricoLog f;
    EXPECT_EQ(f.txtFechaInicio->date(), primero);
    EXPECT_EQ(f.txtFechaFin->date(), primero.addMonths(1).addDays(-1));
    EXPECT_EQ(f.cmbtipo->count(), 9);
    EXPECT_EQ(f.cmbtipo->itemText(8), QStringLiteral("Impresiones Tickets"));
    EXPECT_EQ(f.cmdCamareros->currentText(), QStringLiteral("X - Todos"));
    const QTableWidget& g = *f.gridListados;
    EXPECT_EQ(g.horizontalHeaderItem(9)->text(), QStringLiteral("Total"));
    // Four rows of this month, then a row of dashes and a total row: 4 + 2 = 6. The row dated the
    // day before primero is left out, otherwise its 50 would also show in the total.
    ASSERT_EQ(g.rowCount(), 6);
    EXPECT_EQ(columna(g, 3).mid(0, 4), (QStringList { QStringLiteral("0"), QStringLiteral("1200001"),
                                           QStringLiteral("1200002"), QStringLiteral("1200002") }));
    EXPECT_EQ(fila_rejilla(g, 0)[2], kNoExiste);
    EXPECT_EQ(fila_rejilla(g, 1)[1], QStringLiteral("Varios"));
    EXPECT_EQ(fila_rejilla(g, 2)[2], QStringLiteral("Luis")); // the first day's row before today's
    EXPECT_EQ(fila_rejilla(g, 3)[7], QStringLiteral("0,35"));
    EXPECT_EQ(fila_rejilla(g, 3)[0].left(10), hoy.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(fila_rejilla(g, 4)[9], QStringLiteral("-----"));
    EXPECT_EQ(fila_rejilla(g, 5)[9], QStringLiteral("0,30")); // 0,1 + 0,2 exactly
    EXPECT_EQ(f.txtTotal->text(), QStringLiteral("0,30"));

    // Filters apply only through "&Actualizar"; operation and waiter together.
    struct Caso {
        int operacion;
        int camarero;
        int filas;
    };
    // Expected counts are written as matching rows plus 2 for the dashes and the total. Index -1
    // leaves the operation unselected and gives 0 rows, without even those two. That case has to
    // stay last, because the checks after the loop rely on an empty grid and an empty total.
    for (const Caso& c : std::vector<Caso> { { 6, 0, 1 + 2 }, { 2, 2, 1 + 2 }, { 2, 0, 2 + 2 }, { -1, 0, 0 } }) {
        f.cmbtipo->setCurrentIndex(c.operacion);
        f.cmdCamareros->setCurrentIndex(c.camarero);
        f.cmdActualizar->Click();
        EXPECT_EQ(g.rowCount(), c.filas) << c.operacion << " " << c.camarero;
    }
    // A query with no rows empties the total instead of keeping the last one.
    EXPECT_TRUE(f.txtTotal->text().isEmpty());
    f.cmbtipo->setCurrentIndex(0);
    f.txtFechaInicio->setDate(primero.addDays(-1));
    // The grid is still empty from the last case, so a row appearing here could only come from a
    // reload set off by the date change.
    EXPECT_EQ(g.rowCount(), 0); // a date change alone does not reload
}

TEST_F(Historicos, LogViewerPrintsAndExports)
{
    log(hoy, QTime(10, 0), 2, 1, 1200002, 1.5);
    AjustesPrinterFlex impreso;
    // Starts at -1 so that "the hook never ran" can be told from "a grid with 0 rows was printed".
    int filas_impresas = -1;
    // Takes the place of the real grid printing and keeps a copy of the settings. It writes to
    // locals by reference, so it may only run while this test's body is alive.
    instala_impresion_rejillas([&](QTableWidget& g, const AjustesPrinterFlex& a) {
        impreso = a;
        filas_impresas = g.rowCount();
    });
    frmHistoricoLog f;
    // The answer to the print dialog is queued before the click that opens it; an empty optional
    // stands for the user cancelling.
    env.windows().answerPrint(std::nullopt); // cancelled: nothing printed
    f.cmdImprimir_Click();
    EXPECT_EQ(filas_impresas, -1);
    env.windows().answerPrint(PrintDialogRequest {});
    f.cmdImprimir_Click();
    // One log row plus the dashes and the total: the printed grid is the one on screen, closing
    // rows included.
    EXPECT_EQ(filas_impresas, 3);
    EXPECT_EQ(impreso.TextEncabezado1, QStringLiteral("HISTÓRICO DE LOG"));
    // The heading repeats the two filter dates with four-digit years, while the footer below gives
    // today's date with two.
    EXPECT_EQ(impreso.TextEncabezado2,
        QStringLiteral("       CORRESPONDIENTE ENTRE LAS FECHAS ") + primero.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral(" Y ") + primero.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(impreso.TextPiePagina,
        QStringLiteral("         Fecha de emisión: ") + hoy.toString(QStringLiteral("dd/MM/yy")));
    EXPECT_EQ(impreso.Orientacion, 2);
    EXPECT_TRUE(impreso.AjustarColumnas && impreso.FinDocumento && !impreso.CentrarEncabezado2);
    EXPECT_EQ(impreso.SizeEncabezado1, 14);

    f.cmdExcel_Click();
    const auto& vistos = env.windows().shown();
    ASSERT_FALSE(vistos.isEmpty());
    EXPECT_EQ(vistos.last().kind, QStringLiteral("document"));
    // Only the start of the file name is fixed, so something may follow it. The shown text is the
    // path of the export, and the next check makes sure a file was really written there.
    EXPECT_TRUE(QFileInfo(vistos.last().text).fileName().startsWith(QStringLiteral("Historicos de Logs.xls")));
    EXPECT_TRUE(QFileInfo::exists(vistos.last().text));
}

TEST_F(Historicos, DocumentHistoryListsVersionsNewestFirst)
{
    const QDate fin = primero.addMonths(1).addDays(-1);
    // These get ids 1 to 4 in this order. Version 2 falls on the last second of the range and
    // version 3 one second later, at midnight of the next day, so together they pin down both
    // sides of the upper limit.
    version(QStringLiteral("Facturas de Venta"), 5, QDateTime(primero, QTime(8, 0)), 7, 12.5);
    version(QStringLiteral("Albaranes de Venta"), 5, QDateTime(fin, QTime(23, 59, 59)), 9);
    version(QStringLiteral("Facturas de Venta"), 5, QDateTime(fin.addDays(1), QTime(0, 0)), 7);
    version(QStringLiteral("Facturas de Venta"), 6, QDateTime(primero, QTime(9, 0)), 7);
    AjustesPrinterFlex impreso;
    instala_impresion_rejillas([&](QTableWidget&, const AjustesPrinterFlex& a) { impreso = a; });

    FrmHistoricoLey f;
    EXPECT_EQ(f.cmbtipo->itemText(0), QStringLiteral("Todos"));
    EXPECT_EQ(f.cmbtipo->count(), 3);
    const QTableWidget& g = *f.gridListados;
    // The end day whole, the day after not; newest first.
    EXPECT_EQ(columna(g, 0), (QStringList { QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("1") }));
    // Customer 9 is not in the table: the code is kept and only the name is replaced by kNoExiste.
    // Column 7 two lines below shows 12,5 without padding to two decimals, unlike the amounts of
    // the log list.
    EXPECT_EQ(fila_rejilla(g, 1)[6], QStringLiteral("9 - ") + kNoExiste);
    EXPECT_EQ(fila_rejilla(g, 2)[6], QStringLiteral("7 - Bar Pepe"));
    EXPECT_EQ(fila_rejilla(g, 2)[7], QStringLiteral("12,5"));
    EXPECT_EQ(fila_rejilla(g, 2)[2], QStringLiteral("Facturas de Venta"));
    EXPECT_EQ(g.horizontalHeaderItem(1)->text(), QStringLiteral("Fecha "));

    // Each criterion reloads: a kind chosen, a number typed, "Todos" again.
    f.cmbtipo->setCurrentIndex(f.cmbtipo->findText(QStringLiteral("Facturas de Venta")));
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex, so the signal
    // is sent by hand to set off the reload.
    emit f.cmbtipo->activated(f.cmbtipo->currentIndex());
    EXPECT_EQ(columna(g, 0), (QStringList { QStringLiteral("4"), QStringLiteral("1") }));
    f.txtDocumento->setText(QStringLiteral("5"));
    f.Cargar_Consulta();
    EXPECT_EQ(columna(g, 0), (QStringList { QStringLiteral("1") }));
    f.cmbtipo->setCurrentIndex(0);
    emit f.cmbtipo->activated(0);
    EXPECT_EQ(columna(g, 0), (QStringList { QStringLiteral("2"), QStringLiteral("1") }));
    // A typed kind counts as a kind, and reaches the file as a value.
    f.cmbtipo->setEditText(QStringLiteral("x' OR '1'='1"));
    f.Cargar_Consulta();
    EXPECT_EQ(g.rowCount(), 0);

    // A number that is not whole: a clear message and the list left alone.
    f.cmbtipo->setCurrentIndex(0);
    // Both criteria are undone, since the kind typed above and the number 5 would still filter.
    // The reload must give 3 rows again, so that the same count after the rejected number means
    // the list was not touched.
    f.txtDocumento->clear();
    f.Cargar_Consulta();
    ASSERT_EQ(g.rowCount(), 3);
    f.txtDocumento->setText(QStringLiteral("5,5"));
    f.Cargar_Consulta();
    EXPECT_EQ(env.windows().messages().size(), 1);
    EXPECT_EQ(g.rowCount(), 3);
    env.windows().answerPrint(PrintDialogRequest {});
    f.cmdImprimir_Click();
    EXPECT_EQ(impreso.TextEncabezado1, QStringLiteral("Historico Transacciones"));
    EXPECT_EQ(impreso.Orientacion, 2);
    // Three outcomes to keep apart: text that is no number throws, blanks around a number are
    // ignored, and an empty field gives no value, which the list takes as no filter by number.
    EXPECT_THROW(numero_documento_historico(QStringLiteral("abc")), VqError);
    EXPECT_EQ(numero_documento_historico(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(numero_documento_historico(QString()), std::nullopt);
}

// Stands in for the viewer: records the version it was asked for.
class VisorFalso : public QDialog {
public:
    // Static because the list creates the dialog through the registered factory and the test never
    // holds the instance. It outlives each dialog, so it must be cleared before use.
    static inline QVariant pedido;
    int exec() override
    {
        // Input values are looked up by window, so the caller has to set the number on this very
        // dialog before running it. Returning at once avoids a modal loop that would block the
        // test.
        pedido = lee_entrada(this, EntradaVentana::NumDocumento);
        return 0;
    }
};

TEST_F(Historicos, DoubleClickOpensTheViewerOnThatVersion)
{
    version(QStringLiteral("Facturas de Venta"), 5, QDateTime(primero, QTime(8, 0)));
    version(QStringLiteral("Facturas de Venta"), 5, QDateTime(primero, QTime(9, 0)));
    // Registered under the name the list opens by; the factory hands over a new dialog each time.
    registra_formulario(QStringLiteral("frmHistoricoLeyVisor"), [] { return new VisorFalso; });
    FrmHistoricoLey f;
    VisorFalso::pedido = {};
    f.gridListados_DblClick(); // no current row
    EXPECT_FALSE(VisorFalso::pedido.isValid());
    // The list shows version 2 in row 0 and version 1 in row 1. Column 3 is neither the id nor the
    // first column, so the id has to be taken from the row and not from the cell clicked.
    f.gridListados->setCurrentCell(1, 3);
    f.gridListados_DblClick();
    EXPECT_EQ(VisorFalso::pedido.toInt(), 1); // the older version, not the latest
}

// A stored version as the history keeps it: its header and its lines.
VersionHistorico version_visor(const QList<QVariantMap>& lineas, double pp = 0, double gastos = 0, int moneda = 2)
{
    VersionHistorico v;
    v.cabecera = { { QStringLiteral("TipoDocumento"), QStringLiteral("Facturas de Venta") },
        { QStringLiteral("Numero"), 1 }, { QStringLiteral("Moneda"), moneda }, { QStringLiteral("DescuentoPP"), pp },
        { QStringLiteral("Gastos"), gastos } };
    // Lines without a number are numbered on from the previous one, and a line that brings its own
    // number moves the counter. So { none, 3, none } becomes 1, 3, 4, which lets a test leave a
    // gap.
    int n = 0;
    for (QVariantMap l : lineas) {
        if (!l.contains(QStringLiteral("Linea")))
            l.insert(QStringLiteral("Linea"), ++n);
        else
            n = l.value(QStringLiteral("Linea")).toInt();
        v.lineas << l;
    }
    return v;
}

// Fields of a stored line that matter for the sums. The line number is left out, for version_visor
// to fill in.
QVariantMap linea_visor(double cantidad, double precio, double dto, double iva, double re = 0)
{
    return { { QStringLiteral("Cantidad"), cantidad }, { QStringLiteral("Precio"), precio },
        { QStringLiteral("Descuento"), dto }, { QStringLiteral("IVA"), iva }, { QStringLiteral("RE"), re } };
}

TEST(VisorTotales, GroupsByRateWithPromptPaymentAndShownSums)
{
    test::TestEnvironment env;
    estado().MonedaPrincipal = 2;
    estado().DecimalesEuros = 2;
    estado().DecimalesTotal = 2;
    const auto l = [](double c, double p, double d, double iva, double re = 0) { return linea_visor(c, p, d, iva, re); };
    using F = FilaDesgloseVisor;
    // Each breakdown row reads base, IVA rate, IVA amount, RE rate, RE amount, as shown text. A
    // null neto and total mean the case has no figures written out and is only compared with the
    // document's own totals.
    struct Caso {
        const char* nombre;
        QList<QVariantMap> lineas;
        double pp;
        double gastos;
        QList<F> desglose;
        const char* neto;
        const char* total;
    };
    // Some cases traced. Equal bases: 10,00 + 10,00 + 2,10 + 0,52 + 1,00 = 23,62, the surcharge
    // going to the first row whose base matches. Rate 0: the 10 and the 5 join in a base of 15,00,
    // so no row shows the surcharge's base of 5,00. Expenses: 2 x 1,25 less 10 % is 2,25, plus
    // 0,09 of tax, plus 3,50 untaxed and outside the net, 5,84. Exact amounts: 3 x 33,335 =
    // 100,005, which goes up to 100,01.
    const std::vector<Caso> casos = {
        { "pronto pago del 10%", { l(1, 100, 0, 21) }, 10, 0, { { "90,00", "21", "18,90", "", "" } }, "90,00",
            "108,90" },
        { "RE en la fila de su base", { l(2, 50, 0, 21, 5.2) }, 0, 0, { { "100,00", "21", "21,00", "5,2", "5,20" } },
            "100,00", "126,20" },
        { "dos filas de igual base: la primera", { l(1, 10, 0, 21, 5.2), l(1, 10, 0, 10) }, 0, 0,
            { { "10,00", "21", "2,10", "5,2", "0,52" }, { "10,00", "10", "1,00", "", "" } }, "20,00", "23,62" },
        // The rate 0 has its row, as the document's breakdown has it; a
        // surcharge whose base no row shows has a row of its own.
        { "tipo 0, RE en fila propia", { l(1, 10, 0, 0), l(1, 20, 0, 21), l(1, 5, 0, 0, 1.4) }, 0, 0,
            { { "15,00", "0", "0,00", "", "" }, { "20,00", "21", "4,20", "", "" }, { "5,00", "", "", "1,4", "0,07" } },
            "35,00", "39,27" },
        { "sin IVA, con RE", { l(1, 10, 0, 0, 0.5) }, 0, 0, { { "10,00", "0", "0,00", "0,5", "0,05" } }, "10,00",
            "10,05" },
        { "gastos sin impuesto", { l(2, 1.25, 10, 4) }, 0, 3.50, { { "2,25", "4", "0,09", "", "" } }, "2,25", "5,84" },
        { "importes exactos, mitades hacia arriba", { l(3, 33.335, 0, 21) }, 0, 0, { { "100,01", "21", "21,00", "", "" } },
            "100,01", "121,01" },
        // As the invoice printed them: each line rounded once, the tax of
        // the rounded base: 3 x 0,45 = 1,35 + 0,28 = 1,63.
        { "líneas redondeadas como se imprimen", { l(1.5, 0.33, 10, 21), l(1.5, 0.33, 10, 21), l(1.5, 0.33, 10, 21) }, 0,
            0, { { "1,35", "21", "0,28", "", "" } }, "1,35", "1,63" },
        // The prompt-payment discount rounded once and spread over the two
        // rates, as the invoice does.
        { "pronto pago repartido entre tipos", { l(1, 10.05, 0, 21), l(1, 10.05, 0, 10) }, 5, 0, {}, nullptr, nullptr },
    };
    for (const Caso& c : casos) {
        const VersionHistorico v = version_visor(c.lineas, c.pp, c.gastos);
        const TotalesVisor t = calcula_totales_historico(v, documentos::ReglaTotales::SinImpuestos);
        // The document's own totals, as it printed them.
        const documentos::TotalesDocumento d = documentos::calcula_totales(
            { QStringLiteral("Facturas de Venta"), { 1, c.pp, 2, Currency::fromDouble(c.gastos), Currency() }, [&] {
                 // Rebuilds the same lines in the type the document code takes, so both
                 // calculations start from identical input and any difference comes from the
                 // viewer.
                 std::vector<documentos::LineaDocumento> ls;
                 for (const QVariantMap& m : c.lineas)
                     ls.push_back({ {}, m.value(QStringLiteral("Cantidad")).toDouble(),
                         m.value(QStringLiteral("Precio")).toDouble(), m.value(QStringLiteral("Descuento")).toDouble(),
                         m.value(QStringLiteral("IVA")).toDouble(), m.value(QStringLiteral("RE")).toDouble() });
                 return ls;
             }() },
            documentos::reglas_empresa());
        EXPECT_EQ(t.total, formatea_valor(QVariant::fromValue(d.imp_total), 5)) << c.nombre;
        EXPECT_EQ(t.neto, formatea_valor(QVariant::fromValue(d.imp_neto), 2)) << c.nombre;
        // The spread discount case ends here, after agreeing with the document. The written
        // figures below would be null pointers for it.
        if (!c.total)
            continue;
        EXPECT_EQ(t.desglose, c.desglose) << c.nombre;
        EXPECT_EQ(t.neto, QString::fromUtf8(c.neto)) << c.nombre;
        EXPECT_EQ(t.total, QString::fromUtf8(c.total)) << c.nombre;
        EXPECT_EQ(t.netos.size(), c.lineas.size()) << c.nombre;
    }
    // Eleven rates: each has its row and counts in the sums.
    QList<QVariantMap> once;
    // Rates 1 to 11 with a base of 10 each: 11 rows and 11 x 10,00 = 110,00. A breakdown with a
    // fixed number of rows would lose some of them from the sums.
    for (int i = 1; i <= 11; ++i)
        once << l(1, 10, 0, i);
    const TotalesVisor t = calcula_totales_historico(version_visor(once), documentos::ReglaTotales::SinImpuestos);
    EXPECT_EQ(t.desglose.size(), 11);
    EXPECT_EQ(t.neto, QStringLiteral("110,00"));
    EXPECT_EQ(t.suma_bases, QStringLiteral("110,00"));
    EXPECT_EQ(t.netos.first(), QStringLiteral("10,00"));
    // A gap between stored lines shows a zero amount on its row.
    const TotalesVisor hueco = calcula_totales_historico(
        version_visor({ l(1, 2, 0, 21), [] { QVariantMap m = linea_visor(1, 3, 0, 21); m.insert(QStringLiteral("Linea"), 3); return m; }() }),
        documentos::ReglaTotales::SinImpuestos);
    EXPECT_EQ(hueco.netos, (QStringList { QStringLiteral("2,00"), QStringLiteral("0,00"), QStringLiteral("3,00") }));
}

// A version of the invoice of a peseta ticket (2 x 207 + 3 x 871 at 10 %,
// 18,19 euros, base 16,54): its copies 2,26 and 14,28 and its make-up line
// of -0,01 with tax, which shows what the base leaves of the copies, so the
// viewer shows no discount, as the invoice prints.
TEST(VisorTotales, TheMakeUpLineOfAnInvoiceOfATicketShowsOnce)
{
    test::TestEnvironment env;
    estado().MonedaPrincipal = 2;
    estado().DecimalesEuros = 2;
    estado().DecimalesTotal = 2;
    const auto l = [](const char* descripcion, const char* articulo, double cantidad, double con_iva) {
        // Takes the price with tax and stores it without, as invoice lines hold it: 1,244 / 1,10
        // is about 1,1309, and twice that rounds to 2,26. In the same way 5,235 / 1,10 times 3
        // rounds to 14,28.
        QVariantMap m = linea_visor(
            cantidad, documentos::precio_sin_impuesto(Currency::fromDouble(con_iva), 10), 0, 10);
        m.insert(QStringLiteral("Articulo"), QString::fromUtf8(articulo));
        m.insert(QStringLiteral("Descripcion"), QString::fromUtf8(descripcion));
        return m;
    };
    const TotalesVisor t = calcula_totales_historico(
        version_visor({ l("Caña", "1", 2, 1.244), l("Ración", "1", 3, 5.235), l("Redondeo del cambio de moneda", "", 1, -0.01) }),
        documentos::ReglaTotales::ImpuestosIncluidos);
    // On its own, -0,01 without tax would round to -0,01. The line shows 0,00 instead, what is
    // left of the base 16,54 after 2,26 and 14,28, so the column adds up to the gross.
    EXPECT_EQ(t.netos, (QStringList { QStringLiteral("2,26"), QStringLiteral("14,28"), QStringLiteral("0,00") }));
    EXPECT_EQ(t.bruto, QStringLiteral("16,54"));
    EXPECT_EQ(t.pronto_pago, QStringLiteral("0,00"));
    EXPECT_EQ(t.neto, QStringLiteral("16,54"));
    EXPECT_EQ(t.total, QStringLiteral("18,19"));
}

// Generated invoices (line discounts, three rates, prompt payment): the
// viewer's total is the invoice's worked out exactly, each line and each
// rate's base and tax rounded once, and its rows add up to its sums and
// its total.
TEST(VisorTotales, GeneratedInvoicesAsWorkedOutExactly)
{
    test::TestEnvironment env;
    estado().MonedaPrincipal = 2;
    estado().DecimalesEuros = 2;
    estado().DecimalesTotal = 2;
    // Fixed seed: mt19937 gives the same sequence everywhere, so a failing case number always
    // means the same invoice. Adding or reordering a draw changes all the invoices after it.
    std::mt19937 azar(1333);
    auto uno = [&](int n) { return int(azar() % unsigned(n)); };
    const int tipos[] = { 4, 10, 21 };
    // Turns shown text back into whole cents, so that the comparisons below are between integers
    // and need no tolerance.
    const auto cents = [](const QString& t) { return qRound64(texto_a_double(t) * 100); };
    // Integer division rounding halves up, with no floating point: 450 / 100 gives (900 + 100) /
    // 200 = 5, and 449 / 100 gives 998 / 200 = 4.
    const auto redondea = [](int64_t num, int64_t den) { return (2 * num + den) / (2 * den); }; // num, den > 0
    for (int caso = 0; caso < 400; ++caso) {
        SCOPED_TRACE(caso);
        QList<QVariantMap> lineas;
        std::map<int, int64_t> bases; // cents
        for (int n = 1 + uno(6); n > 0; --n) {
            const int cantidad = 1 + uno(5);
            const int64_t precio = 5 + uno(5000); // cents
            // About one line in four has a discount, of 5, 10, 15 or 20 %.
            const int dto = uno(4) == 0 ? 5 * (1 + uno(4)) : 0;
            const int iva = tipos[uno(3)];
            // Each line is rounded to the cent before it joins the base of its rate. One unit at 5
            // cents less 10 % is 1 x 5 x 90 = 450, which rounds to 5 cents and not 4,5.
            bases[iva] += redondea(cantidad * precio * (100 - dto), 100);
            lineas << linea_visor(cantidad, double(precio) / 100.0, dto, iva);
        }
        const int pp = uno(3) == 0 ? 2 + uno(4) : 0;
        const TotalesVisor t
            = calcula_totales_historico(version_visor(lineas, pp), documentos::ReglaTotales::SinImpuestos);
        int64_t suma_bases = 0, suma_iva = 0;
        for (const FilaDesgloseVisor& f : t.desglose) {
            // Added from the rows as shown, so the sums and the total must agree with what a
            // reader would get adding up the window by hand.
            suma_bases += cents(f.base);
            suma_iva += cents(f.cuota_iva);
        }
        EXPECT_EQ(cents(t.suma_bases), suma_bases);
        EXPECT_EQ(cents(t.suma_iva), suma_iva);
        EXPECT_EQ(cents(t.total), suma_bases + suma_iva);
        int64_t neto = 0;
        for (const auto& [iva, b] : bases)
            neto += b;
        // The discount is taken from the viewer and not worked out again. What is checked is that
        // the net is the rounded bases less that discount, and that the discounted bases of the
        // rows add up to the net.
        EXPECT_EQ(cents(t.neto), neto - cents(t.pronto_pago));
        EXPECT_EQ(suma_bases, cents(t.neto));
        // Only without prompt payment can the tax be worked out from these bases; with it, each
        // rate's base depends on how the discount was shared.
        if (pp == 0) {
            int64_t total = 0;
            for (const auto& [iva, b] : bases)
                total += b + redondea(b * iva, 100);
            EXPECT_EQ(cents(t.total), total);
        }
        // Stops at the first failing invoice, which the trace names, instead of repeating the
        // failure for the rest.
        if (HasFailure())
            return;
    }
}

// The version of an invoice is shown with the figures it was printed with:
// 22,05 for 10,05 at 21 % and 10,05 at 10 % less 5 % prompt payment (the
// discount of 1,01 rounded once and shared 0,50 + 0,51 over the rates); one
// made of a ticket by the ticket's reckoning; one in pesetas with the
// pesetas' decimals.
TEST_F(Historicos, ViewerShowsTheInvoiceAsPrinted)
{
    struct Caso {
        const char* nombre;
        int numero;
        int moneda;
        double pp;
        int regla;
        std::vector<std::array<double, 4>> lineas; // quantity, price, discount, IVA
        const char* total;
    };
    // Traced: 9,55 at 21 % gives 2,01 and 9,54 at 10 % gives 0,95, so 19,09 + 2,96 = 22,05. The
    // ticket: 3 x 1,20 = 3,60 less 10 % is 3,24. In pesetas: 3 x 333 = 999 plus 209,79 of tax,
    // rounded to 210 because there are no decimals, is 1.209.
    const std::vector<Caso> casos = {
        { "pronto pago entre dos tipos", 2001, 2, 5, 0, { { 1, 10.05, 0, 21 }, { 1, 10.05, 0, 10 } }, "22,05" },
        { "tres líneas con descuento", 2002, 2, 0, 0, { { 1.5, 0.33, 10, 21 }, { 1.5, 0.33, 10, 21 }, { 1.5, 0.33, 10, 21 } },
            "1,63" },
        // Made of a ticket of 3 x 1,20 less 10 %: charged 3,24.
        { "de un ticket", 2003, 2, 10, 1, { { 3, 1.20 / 1.1, 0, 10 } }, "3,24" },
        { "en pesetas", 2004, 1, 0, 0, { { 3, 333, 0, 21 } }, "1.209" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Header and lines have to be in the tables before the version is saved, since saving is
        // given only the number and the kind. Each case has its own number, so documents left by
        // earlier cases do not mix in.
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
            { { QStringLiteral("Numero"), c.numero }, { QStringLiteral("Moneda"), c.moneda },
                { QStringLiteral("Cliente"), 7 }, { QStringLiteral("Fecha"), QDate(2024, 3, 1) },
                { QStringLiteral("Descuento PP"), c.pp }, { QStringLiteral("Regla Totales"), c.regla } });
        int n = 0;
        for (const auto& l : c.lineas)
            carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"),
                { { QStringLiteral("Numero"), c.numero }, { QStringLiteral("Linea"), ++n },
                    { QStringLiteral("Articulo"), QStringLiteral("A") }, { QStringLiteral("Cantidad"), l[0] },
                    { QStringLiteral("Precio"), l[1] }, { QStringLiteral("Descuento"), l[2] }, { QStringLiteral("IVA"), l[3] } });
        const int32_t id = guarda_historico_documento(c.numero, QStringLiteral("Facturas de Venta"), kAccionCreada);
        frmHistoricoLeyVisor v;
        // The id returned by the save, not the invoice number, picks the version, and it must be
        // set before loading.
        v.setNumDocumento(id);
        v.carga();
        EXPECT_EQ(v.etiImportes[8]->text(), QString::fromUtf8(c.total));
        // What the document itself prints as its total.
        EXPECT_EQ(v.etiImportes[8]->text(),
            documentos::texto_total_propio(documentos::calcula_documento(c.numero, QStringLiteral("Facturas de Venta")),
                QStringLiteral("Total")));
    }
}

// A company that changed its main currency keeps documents of the other one:
// each version keeps its total as the document states it, in the document's
// own currency, whichever currency is the main one when it is saved; the
// list shows that figure and the viewer the same.
TEST_F(Historicos, EachVersionKeepsItsTotalInTheDocumentsCurrency)
{
    // One save of the document: the main currency and line price in force at that moment, and the
    // total the list must show for it afterwards.
    struct Version {
        int principal; // the main currency when it is saved
        double precio;
        const char* accion;
        const char* total;
    };
    struct Caso {
        const char* nombre;
        int numero;
        int moneda;
        double cantidad;
        std::vector<Version> versiones;
    };
    // 6.094,72 is 36,63 euros turned into pesetas, and 7,27 is 1.209 pesetas turned into euros:
    // the figures that a conversion to the main currency would leave. The list shows 1209 with no
    // thousands separator, while the viewer formats it as the document does.
    const std::vector<Caso> casos = {
        // 28,64 and 30,27 at 21 %: 34,65 and 36,63 euros, never 6.094,72.
        { "factura en euros", 3001, 2, 1,
            { { 2, 28.64, "Creada", "34,65" }, { 1, 30.27, "Modificacion", "36,63" },
                { 1, 30.27, "Eliminada", "36,63" } } },
        // 3 x 333 at 21 %: 1.209 pesetas, never 7,27.
        { "factura en pesetas", 3002, 1, 3, { { 1, 333, "Creada", "1209" }, { 2, 333, "Modificacion", "1209" } } },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
            { { QStringLiteral("Numero"), c.numero }, { QStringLiteral("Moneda"), c.moneda },
                { QStringLiteral("Cliente"), 7 }, { QStringLiteral("Fecha"), hoy } });
        carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"),
            { { QStringLiteral("Numero"), c.numero }, { QStringLiteral("Linea"), 1 },
                { QStringLiteral("Articulo"), QStringLiteral("A") }, { QStringLiteral("Cantidad"), c.cantidad },
                { QStringLiteral("Precio"), c.versiones[0].precio }, { QStringLiteral("IVA"), 21 } });
        QStringList esperados;
        for (const Version& v : c.versiones) {
            estado().MonedaPrincipal = int16_t(v.principal);
            // Changes the stored line before saving, so versions of one document can differ: 28,64
            // and then 30,27. The earlier version must keep 34,65 although the document has moved
            // on.
            base_empresa_abierta().execute(QStringLiteral("UPDATE [Lineas Facturas de Venta] SET Precio = ? WHERE Numero = ?"),
                { v.precio, c.numero });
            const int32_t id = guarda_historico_documento(c.numero, QStringLiteral("Facturas de Venta"),
                QString::fromLatin1(v.accion));
            frmHistoricoLeyVisor visor;
            visor.setNumDocumento(id);
            visor.carga();
            // The viewer shows it as the document prints its total.
            EXPECT_EQ(visor.etiImportes[8]->text(),
                documentos::texto_total_propio(
                    documentos::calcula_documento(c.numero, QStringLiteral("Facturas de Venta")), QStringLiteral("Total")));
            // Put at the front because the list shows the newest version first, while the loop
            // saves the oldest first.
            esperados.prepend(QString::fromLatin1(v.total));
        }
        // Listed with pesetas as the main currency, whatever it was at each save: the euro invoice
        // must still show euros.
        estado().MonedaPrincipal = 1;
        FrmHistoricoLey lista;
        lista.txtDocumento->setText(QString::number(c.numero));
        lista.Cargar_Consulta();
        EXPECT_EQ(columna(*lista.gridListados, 7).join(u' ').toStdString(), esperados.join(u' ').toStdString());
    }
    estado().MonedaPrincipal = 2;
}

TEST_F(Historicos, ViewerShowsAStoredVersion)
{
    // Saved before the viewer is created, so that the tax column heading takes its name from the
    // setting.
    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("TextoImpuesto1"), QStringLiteral("IGIC"));
    carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
        { { QStringLiteral("Numero"), 1234567 }, { QStringLiteral("Moneda"), 2 }, { QStringLiteral("Cliente"), 7 },
            { QStringLiteral("Fecha"), QDate(2024, 3, 1) }, { QStringLiteral("Tipo Portes"), QStringLiteral("D") },
            { QStringLiteral("Descuento PP"), 10 } });
    carpeta.añade_filas(QStringLiteral("Lineas Facturas de Venta"),
        { { { QStringLiteral("Numero"), 1234567 }, { QStringLiteral("Linea"), 3 },
              { QStringLiteral("Articulo"), QStringLiteral("B") }, { QStringLiteral("Cantidad"), 1 },
              { QStringLiteral("Precio"), 100 }, { QStringLiteral("IVA"), 21 } },
            { { QStringLiteral("Numero"), 1234567 }, { QStringLiteral("Linea"), 1 },
                { QStringLiteral("Articulo"), QStringLiteral("A") }, { QStringLiteral("Cantidad"), 2 },
                { QStringLiteral("Precio"), 0.5 }, { QStringLiteral("IVA"), 21 } } });
    const int32_t id = guarda_historico_documento(1234567, QStringLiteral("Facturas de Venta"), kAccionCreada);

    frmHistoricoLeyVisor v;
    v.setNumDocumento(id);
    v.carga();
    EXPECT_EQ(v.lblDocmento->text(), QStringLiteral("Factura"));
    // The box shows the last five digits of 1234567.
    EXPECT_EQ(v.bdCampo[0]->text(), QStringLiteral("34567"));
    EXPECT_EQ(v.etiNombre[4]->text(), QStringLiteral("Bar Pepe"));
    EXPECT_EQ(v.comPortes->currentText(), QStringLiteral("Debidos"));
    EXPECT_EQ(v.gridArticulos->horizontalHeaderItem(9)->text(), QStringLiteral("IGIC"));
    ASSERT_EQ(v.gridArticulos->rowCount(), 3);
    EXPECT_EQ(columna(*v.gridArticulos, 0), (QStringList { QStringLiteral("A"), QString(), QStringLiteral("B") }));
    EXPECT_EQ(columna(*v.gridArticulos, 8),
        (QStringList { QStringLiteral("1,00"), QStringLiteral("0,00"), QStringLiteral("100,00") }));
    // Lines of 1,00 and 100,00 make 101,00; less 10 % that is 90,90, and 21 % of it is 19,089,
    // rounded to 19,09.
    EXPECT_EQ(v.etiImportes[4]->text(), QStringLiteral("90,90"));
    EXPECT_EQ(v.etiImportes[8]->text(), QStringLiteral("109,99")); // 90,90 + 19,09

    // An ID with no version: the empty window with its design title.
    frmHistoricoLeyVisor vacio;
    vacio.setNumDocumento(999);
    vacio.carga();
    // The blank at the end tells the untouched design title from the "Factura" that loading an
    // invoice writes.
    EXPECT_EQ(vacio.lblDocmento->text(), QStringLiteral("Factura "));
    EXPECT_TRUE(vacio.etiImportes[8]->text().isEmpty());
}

TEST(RegistroAuditoria, TheThreeWindowsAreRegisteredByName)
{
    test::TestEnvironment env;
    // Registration is an explicit call and must come before the lookups. The names are keys: the
    // list opens the viewer through "frmHistoricoLeyVisor", so renaming one here means renaming it
    // where it is opened.
    registra_modulo();
    for (const char* n : { "frmHistoricoLog", "FrmHistoricoLey", "frmHistoricoLeyVisor" })
        EXPECT_TRUE(hay_formulario(QString::fromUtf8(n))) << n;
}

} // namespace
