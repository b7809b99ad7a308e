// The history windows on a real company file: the tills window's monthly and
// documents tabs, the closing history with its printout and export, the
// shifts window, and each window reached by its name.
#include "cashclosing/cajas.h"
#include "cashclosing/frmcajas.h"
#include "cashclosing/frmhistoricos.h"
#include "cashclosing/frmturnos.h"
#include "cashclosing/registro.h"
#include "cashclosing/turnos.h"
#include "controls/briskobutton.h"
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "tests/cashclosing/empresa_historial.h"
#include "tests/support/libroexcel.h"

#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace vq;
using namespace vq::caja;

namespace {

// The ticket screen as the documents tab opens it: what it was given.
class TicketFalso : public QWidget {
public:
    // Static, so it outlives each window and test: every instance appends to the same list, and
    // SetUp has to clear it or openings from an earlier test would be counted again.
    static inline QStringList abiertos;
    TicketFalso()
    {
        // The three dynamic properties start out with neutral values. They are read only in
        // showEvent, so whoever opens the screen has to set them between creating and showing it.
        setProperty("CajaActual", 0);
        setProperty("CodigoBusqueda", QString());
        setProperty("NombreDocumento", QString());
    }

protected:
    // Records one "till|number|document name" entry per showing, for instance "1|100003|Tickets de
    // Venta". Recording here rather than in the constructor lets a test tell a window that was
    // shown from one that was merely created.
    void showEvent(QShowEvent*) override
    {
        abiertos << property("CajaActual").toString() + u'|' + property("CodigoBusqueda").toString() + u'|'
                + property("NombreDocumento").toString();
        // The close waits for the event loop, so it runs after the show has finished. A caller
        // that blocks until this window closes is released without any user action.
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

// Runs each window against the base fixture's company, with the ticket screen and both print
// routes replaced by recorders, so that a test can compare what would have been opened or printed
// as plain strings.
class VentanasHistorial : public test::EmpresaHistorial {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so what is installed here lives entirely
        // within its environment.
        EmpresaHistorial::SetUp();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        registra_modulo();
        TicketFalso::abiertos.clear();
        registra_formulario(QStringLiteral("frmTicket1024So"), [] { return new TicketFalso; });
        // Each list print is stored as "list name|title|flag". The flag is 1 when only the
        // selected rows were asked for and 0 otherwise.
        instala_impresion_listas([this](QTreeWidget& l, const PeticionLista& p) {
            listas << l.objectName() + u'|' + p.titulo + u'|' + QString::number(p.solo_seleccionadas);
        });
        // Settings and row count are copied at the moment of printing, so the checks do not depend
        // on the grid staying as it was. Only the last print's values remain, whereas the names
        // accumulate.
        instala_impresion_rejillas([this](QTableWidget& g, const AjustesPrinterFlex& a) {
            rejillas << g.objectName();
            ajustes = a;
            filas_rejilla = g.rowCount();
        });
    }
    void TearDown() override
    {
        // The installed handlers captured this fixture object, which is destroyed after the test.
        // Empty ones take their place so that no later print calls into it.
        instala_impresion_listas({});
        instala_impresion_rejillas({});
        EmpresaHistorial::TearDown();
    }
    // Creates the tills window by name and shows it, since the visibility checks need a shown
    // window. Only 1 moves to the first record; any other value leaves the window on the record it
    // opened with. The caller owns the result.
    std::unique_ptr<frmcajas> cajas_en(int caja)
    {
        std::unique_ptr<frmcajas> f(static_cast<frmcajas*>(crea_formulario(QStringLiteral("frmcajas"))));
        f->show();
        if (caja == 1)
            f->cajas().mueve_primer_registro();
        return f;
    }
    // Finds the button by its action's object name, not its caption. If none matches, FAIL marks
    // the test as failed but leaves only this helper, so the calling test carries on.
    static void pulsa(QToolBar* barra, const char* clave)
    {
        for (QAction* a : barra->actions())
            if (a->objectName() == QString::fromUtf8(clave))
                return a->trigger();
        FAIL() << "no button " << clave;
    }
    // Returns the first top-level row whose first column equals the text exactly, or null when
    // there is none, so callers must check before using it. The list keeps ownership of the row.
    static QTreeWidgetItem* fila(QTreeWidget* l, const QString& primera)
    {
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0) == primera)
                return l->topLevelItem(i);
        return nullptr;
    }

    QStringList listas, rejillas;
    AjustesPrinterFlex ajustes;
    int filas_rejilla = 0;
};

} // namespace

TEST_F(VentanasHistorial, MonthlyTabTableChartAndPrinting)
{
    auto f = cajas_en(1);
    ASSERT_EQ(f->bdCampo[LogicaCajas::Codigo]->text(), QStringLiteral("1"));
    f->tabFichero->setCurrentIndex(2);
    pulsa(f->toolAcumulados, "actualizar");
    const int n = f->lvAcumulados->topLevelItemCount();
    // The last two rows are summaries, with "Suma" at n - 2. With five rows, the months are at 0
    // to 2, "Suma" is at 3 and one more row follows at 4.
    ASSERT_GE(n, 5) << env.windows().messages().join(u'|').toStdString();
    EXPECT_EQ(f->lvAcumulados->topLevelItem(0)->text(0), QStringLiteral("octubre 2024"));
    EXPECT_EQ(f->lvAcumulados->topLevelItem(n - 2)->text(0), QStringLiteral("Suma"));
    QTreeWidgetItem* dic = fila(f->lvAcumulados, QStringLiteral("diciembre 2024"));
    ASSERT_TRUE(dic);
    EXPECT_EQ(dic->text(2), QStringLiteral("60,00"));

    // The chart: one point per month row; each type redraws it without a query.
    QChart* grafico = f->graAcumulados->chart();
    // Exactly one series, here and after each change of type: a redraw must replace the old series
    // and not add to it.
    ASSERT_EQ(grafico->series().size(), 1);
    EXPECT_EQ(grafico->series()[0]->type(), QAbstractSeries::SeriesTypeBar);
    // Indices 1 and 3 both give a line series. Index 0 comes last so that the way back to bars is
    // tested too, not just the initial state.
    const std::pair<int, QAbstractSeries::SeriesType> tipos[]
        = { { 1, QAbstractSeries::SeriesTypeLine }, { 2, QAbstractSeries::SeriesTypeArea },
              { 3, QAbstractSeries::SeriesTypeLine }, { 0, QAbstractSeries::SeriesTypeBar } };
    for (const auto& [indice, tipo] : tipos) {
        f->comAcumulados2->setCurrentIndex(indice);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so
        // the test emits it by hand.
        emit f->comAcumulados2->activated(indice);
        ASSERT_EQ(grafico->series().size(), 1);
        EXPECT_EQ(grafico->series()[0]->type(), tipo) << indice;
    }
    QTest::keyClick(f->lvAcumulados, Qt::Key_F3);
    EXPECT_FALSE(f->lvAcumulados->isVisible());
    EXPECT_TRUE(f->graAcumulados->isVisible() && f->comAcumulados1->isVisible());
    // F2 goes to the chart because the list is hidden at this point; the key has to work from
    // whichever view is showing.
    QTest::keyClick(f->graAcumulados, Qt::Key_F2);
    EXPECT_TRUE(f->lvAcumulados->isVisible());

    // The row found before the chart changes is still used here, which relies on those redraws
    // leaving the list's rows in place.
    dic->setSelected(true);
    pulsa(f->toolAcumulados, "imprimir seleccion");
    EXPECT_EQ(listas, QStringList({ "lvAcumulados|Acumulados de la caja : 1 - Barra|1" }));

    // Ticking "other companies" empties the tab at once.
    f->chkIncluir[1]->click();
    // The December row went with the others, so its pointer must not be used beyond this point.
    EXPECT_EQ(f->lvAcumulados->topLevelItemCount(), 0);
}

TEST_F(VentanasHistorial, DocumentsTabTotalsCaptionsAndOpening)
{
    auto f = cajas_en(1);
    f->tabFichero->setCurrentIndex(3);
    pulsa(f->toolDocumentos, "actualizar");
    ASSERT_EQ(f->lvDocumentos->topLevelItemCount(), 8) << env.windows().messages().join(u'|').toStdString();
    EXPECT_EQ(f->LabelSuma[0]->text(), QStringLiteral("Saldo:"));
    EXPECT_EQ(f->etiNombreTotal[0]->text(), QStringLiteral("111,05"));
    EXPECT_EQ(f->etiNombreTotal[1]->text(), QStringLiteral("12,40")) << "the first row stands selected";
    // The expense alone, then with the first ticket.
    f->lvDocumentos->clearSelection();
    // setSelected adds to the selection, which is why it was cleared first. Otherwise the 12,40 of
    // row 0 would already be in the sum.
    f->lvDocumentos->topLevelItem(7)->setSelected(true);
    EXPECT_EQ(f->etiNombreTotal[1]->text(), QStringLiteral("-4,10"));
    f->lvDocumentos->topLevelItem(0)->setSelected(true);
    // 12,40 from the first ticket less 4,10 for the expense gives 8,30.
    EXPECT_EQ(f->etiNombreTotal[1]->text(), QStringLiteral("8,30"));

    // A ticket opens on the ticket screen with its till and number.
    f->lvDocumentos->setCurrentItem(f->lvDocumentos->topLevelItem(1));
    QTest::keyClick(f->lvDocumentos, Qt::Key_F6);
    EXPECT_EQ(TicketFalso::abiertos, QStringList({ "1|100003|Tickets de Venta" }));

    // One kind: "Suma" captions, the list emptied until asked again.
    f->comTipDocumentos->setCurrentIndex(7);
    emit f->comTipDocumentos->activated(7);
    EXPECT_EQ(f->LabelSuma[0]->text(), QStringLiteral("Suma:"));
    EXPECT_EQ(f->LabelSuma[1]->text(), QStringLiteral("Suma Seleccionados:"));
    EXPECT_EQ(f->lvDocumentos->topLevelItemCount(), 0);

    // A till without documents: "[Ninguno]", which opens nothing.
    f->cajas().mueve_ultimo_registro();
    pulsa(f->toolDocumentos, "actualizar");
    ASSERT_EQ(f->lvDocumentos->topLevelItemCount(), 1);
    // The placeholder is a real row, so an empty result counts as one row and not zero, and code
    // that opens the current row has to recognise it.
    EXPECT_EQ(f->lvDocumentos->topLevelItem(0)->text(0), QStringLiteral("[Ninguno]"));
    EXPECT_EQ(f->etiNombreTotal[1]->text(), QString());
    // Drops earlier messages so that the comparison below sees only what the "ver" button caused.
    env.windows().clear();
    f->lvDocumentos->setCurrentItem(f->lvDocumentos->topLevelItem(0));
    pulsa(f->toolDocumentos, "ver");
    EXPECT_EQ(env.windows().messages(), QStringList({ "Error, falta por rellenar algún dato." }));
}

TEST_F(VentanasHistorial, ARowOfAnotherCompanyIsNotOpenedInThisOne)
{
    auto f = cajas_en(1);
    f->tabFichero->setCurrentIndex(3);
    f->comTipDocumentos->setCurrentIndex(1);
    f->chkIncluir[2]->click();
    pulsa(f->toolDocumentos, "actualizar");
    // The fifth column, index 4, is present while another company is included and names the
    // company of each row.
    ASSERT_EQ(f->lvDocumentos->columnCount(), 5);
    QTreeWidgetItem* otra = nullptr;
    // The loop does not stop at a match, so the last row of the other company is the one kept.
    for (int i = 0; i < f->lvDocumentos->topLevelItemCount(); ++i)
        if (f->lvDocumentos->topLevelItem(i)->text(4).contains(QStringLiteral("Sucursal")))
            otra = f->lvDocumentos->topLevelItem(i);
    ASSERT_TRUE(otra);
    // The same ticket number exists in both companies, so the number alone cannot tell which
    // document a row means.
    EXPECT_EQ(otra->text(1), QStringLiteral("100001"));
    f->lvDocumentos->setCurrentItem(otra);
    env.windows().clear();
    pulsa(f->toolDocumentos, "ver");
    EXPECT_TRUE(TicketFalso::abiertos.isEmpty()) << "our ticket 100001 is another ticket";
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].contains(kEmpresa02));
    // A refresh without the box drops the company column.
    f->chkIncluir[2]->click();
    pulsa(f->toolDocumentos, "actualizar");
    EXPECT_EQ(f->lvDocumentos->columnCount(), 4);
}

TEST_F(VentanasHistorial, ClosingHistoryListsPrintsExportsAndHandsBackAClosing)
{
    // The printer names are set before the window is created, as its printer box is expected to
    // hold both straight afterwards.
    env.windows().setPrinterNames({ QStringLiteral("Barra"), QStringLiteral("Oficina") });
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmHistoricos")));
    // Only w owns the window; f is a typed view of the same object and must not be deleted.
    auto* f = static_cast<frmHistoricos*>(w.get());
    pon_entrada(f, EntradaVentana::Caja, QStringLiteral("1"));
    EXPECT_EQ(f->txtCaja->text(), QStringLiteral("1"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Históricos de Cierres de Caja"));
    EXPECT_EQ(f->comImpresora->count(), 2);
    // Nothing listed yet: "No hay datos".
    f->cmdExcell_Click();
    EXPECT_EQ(env.windows().messages(), QStringList({ "No hay datos" }));

    f->txtFechaInicio->setDate(QDate(2024, 12, 1));
    f->txtFechaFin->setDate(QDate(2024, 12, 31));
    f->cmdMostrar_Click();
    ASSERT_EQ(f->lvListados->topLevelItemCount(), 4); // closings 1 and 2, then the two summary rows
    EXPECT_TRUE(f->lvListados->isColumnHidden(2));
    EXPECT_EQ(f->gridListados->columnCount(), 19);
    // The grid used for printing carries the two summary rows as well: 2 closings + 2 summaries =
    // 4.
    EXPECT_EQ(f->gridListados->rowCount(), 4);
    EXPECT_TRUE(f->cmdVerHistorico->isEnabled());

    f->btnImprimir_Click();
    EXPECT_EQ(rejillas, QStringList({ "gridListados" }));
    EXPECT_EQ(ajustes.TextEncabezado1, QStringLiteral("HISTÓRICO DE CIERRES DE CAJA"));
    EXPECT_EQ(ajustes.Orientacion, 2);
    EXPECT_TRUE(ajustes.AjustarColumnas && ajustes.FinDocumento);
    EXPECT_TRUE(ajustes.TextEncabezado2.endsWith(QStringLiteral("01/12/2024 Y 31/12/2024")));

    env.windows().clear();
    f->cmdExcell_Click();
    ASSERT_EQ(env.windows().shown().size(), 1);
    const QString libro = env.path(QStringLiteral("Históricos de Cierres de Caja.xlsx"));
    EXPECT_TRUE(QFileInfo::exists(libro));
    EXPECT_TRUE(env.windows().shown()[0].text.contains(QStringLiteral("Históricos de Cierres de Caja.xlsx")))
        << env.windows().shown()[0].text.toStdString();

    // The totals rows choose nothing; a closing sets CierreConsultado and closes.
    estado().CierreConsultado = -1;
    // The window must be visible first, or the final check that it has closed would pass without
    // proving anything.
    f->show();
    f->lvListados->setCurrentItem(f->lvListados->topLevelItem(3));
    f->lvListados_DblClick();
    EXPECT_EQ(estado().CierreConsultado, -1);
    EXPECT_TRUE(f->isVisible());
    // Row 1 is the second closing, so 2 is the value expected in CierreConsultado.
    f->lvListados->setCurrentItem(f->lvListados->topLevelItem(1));
    f->cmdVerHistorico_Click();
    EXPECT_EQ(estado().CierreConsultado, 2);
    EXPECT_FALSE(f->isVisible());
}

// A range without closings lists nothing and gives no workbook; a workbook
// that cannot be written is said, naming it, opens nothing and leaves the
// one saved before.
TEST_F(VentanasHistorial, TheClosingHistorysWorkbookIsNeitherEmptyNorAFailureTakenForDone)
{
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmHistoricos")));
    auto* f = static_cast<frmHistoricos*>(w.get());
    pon_entrada(f, EntradaVentana::Caja, QStringLiteral("1"));
    const QString libro = env.path(QStringLiteral("Históricos de Cierres de Caja.xlsx"));
    f->txtFechaInicio->setDate(QDate(2020, 1, 1));
    f->txtFechaFin->setDate(QDate(2020, 1, 31));
    f->cmdMostrar_Click();
    // Cleared after listing, so that only the export's own message is compared.
    env.windows().clear();
    f->cmdExcell_Click();
    EXPECT_EQ(env.windows().messages(), QStringList({ "No hay datos" }));
    EXPECT_FALSE(QFileInfo::exists(libro));

    f->txtFechaInicio->setDate(QDate(2024, 12, 1));
    f->txtFechaFin->setDate(QDate(2024, 12, 31));
    f->cmdMostrar_Click();
    f->cmdExcell_Click();
    QFile l(libro);
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    // The good workbook's bytes are kept, and the file closed, before writing is blocked.
    // Comparing them at the end shows that the failed export neither truncated nor replaced it.
    const QByteArray anterior = l.readAll();
    l.close();
    test::impide_libro_excel(libro);
    env.windows().clear();
    f->cmdExcell_Click();
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages()[0].startsWith(QStringLiteral("No se ha podido guardar el libro de Excel")));
    EXPECT_TRUE(env.windows().messages()[0].contains(QStringLiteral("Históricos de Cierres de Caja.xlsx")));
    EXPECT_TRUE(test::documentos_abiertos(env.windows()).isEmpty());
    ASSERT_TRUE(l.open(QIODevice::ReadOnly));
    EXPECT_EQ(l.readAll(), anterior);
}

TEST_F(VentanasHistorial, ShiftsWindowByNameWithItsListsAndLabels)
{
    // Waiter 4 and the link to shift 1 are added before the window is created, so that its lists
    // find them when they load.
    carpeta.añade_fila(QStringLiteral("Camareros"), test::m({ { "Codigo", 4 }, { "Nombre", QStringLiteral("Ana") } }));
    carpeta.añade_fila(QStringLiteral("Camareros a Turnos"), test::m({ { "Camarero", 4 }, { "Turno", 1 } }));
    std::unique_ptr<frmTurnos> f(static_cast<frmTurnos*>(crea_formulario(QStringLiteral("frmTurnos"))));
    f->show();
    EXPECT_EQ(f->lstCamareros->count(), 1);
    EXPECT_TRUE(f->lstCamareros->item(0)->isSelected());
    EXPECT_EQ(f->cmbCaja->currentText(), QStringLiteral("1 - Caja Principal"));
    EXPECT_EQ(f->cmbTerminal->currentText(), QStringLiteral("0 - [Sin Seleccionar]")) << "terminal 0: every one";
    EXPECT_TRUE(f->bdCampo[LogicaTurnos::Hora]->isReadOnly());
    QMouseEvent mueve(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the movement at once, so the next lines already see its effect: moving
    // the mouse over the label is what unlocks the time and date boxes.
    QApplication::sendEvent(f->etiCampo[0], &mueve);
    EXPECT_FALSE(f->bdCampo[LogicaTurnos::Hora]->isReadOnly());
    EXPECT_FALSE(f->bdCampo[LogicaTurnos::Fecha]->isReadOnly());
    // The other windows of the tills' cash are there by name.
    for (const char* nombre : { "frmArqueo", "frmHistoricos", "frmIntroducirImporte", "frmTurnos" })
        EXPECT_TRUE(hay_formulario(QString::fromUtf8(nombre))) << nombre;
}

// A terminal chosen from the shift's list (the keys walk it as the popup
// does: the entry's text reaches the box first, then the choice) marks the
// shift changed, and Guardar stores it.
TEST_F(VentanasHistorial, ATerminalChosenFromTheShiftsListIsSaved)
{
    std::unique_ptr<frmTurnos> f(static_cast<frmTurnos*>(crea_formulario(QStringLiteral("frmTurnos"))));
    f->show();
    ASSERT_GE(f->cmbTerminal->count(), 2);
    ASSERT_EQ(f->cmbTerminal->currentIndex(), 0);
    // The shift must start unmodified, otherwise the change flag checked after the key press could
    // come from loading.
    ASSERT_FALSE(f->turnos().modificado());
    f->cmbTerminal->setFocus();
    QTest::keyClick(f->cmbTerminal, Qt::Key_Down);
    ASSERT_EQ(f->cmbTerminal->currentIndex(), 1);
    EXPECT_TRUE(f->turnos().modificado());
    ASSERT_TRUE(f->accion(QStringLiteral("guardar"))->isEnabled());
    f->accion(QStringLiteral("guardar"))->trigger();
    // The value is read back from the company database and not from the window, which would show
    // the new terminal even if nothing had been stored.
    auto rs = estado().BaseDatosEmpresa->openRecordset(
        QStringLiteral("SELECT [Terminal] FROM [Turnos] WHERE [Codigo] = 1"), db::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->eof());
    // Box entries read "number - name", so the part before the first hyphen, trimmed, is the code:
    // "0 - [Sin Seleccionar]" would give "0".
    EXPECT_EQ(f->cmbTerminal->currentText().section(u'-', 0, 0).trimmed(), rs->value(0).toString());
    EXPECT_FALSE(f->turnos().modificado());
}
