// The tables and reservations windows: tabs and their keys, the chart, the
// printouts through a recorder, the room check, the keypad on a click, the
// quick add and the date box of the reservations.
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "masterfiles/frmmesas.h"
#include "masterfiles/frmreservas.h"
#include "masterfiles/mesas.h"
#include "masterfiles/registro.h"
#include "tests/masterfiles/empresa_mesas.h"

#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vq;
using maestros::frmMesas;
using maestros::LogicaMesas;

namespace {

// One printout as the recorder in the fixture's SetUp saw it. The values are copied while
// printing, so a list that is emptied afterwards, as when another table is shown, doesn't change
// what the test compares.
struct ImpresoMesa {
    QString lista;
    int filas = 0;
    PeticionLista peticion;
};

// The keypad: notes the number it was given and answers "12".
QString g_teclado;
// A global that no SetUp resets, so it carries over from one test to the next in the same run. A
// test that counts openings has to zero it first.
int g_tecladosAbiertos = 0;
class TecladoMesasFalso : public QWidget {
public:
    TecladoMesasFalso() { setProperty("modelo", 0); }

protected:
    // The number is read here, so the window must set the etiNumero property before it shows the
    // keypad. The exits are written before the close, and the zero timer leaves the closing to the
    // event loop, after the show event has finished.
    void showEvent(QShowEvent*) override
    {
        ++g_tecladosAbiertos;
        g_teclado = property("etiNumero").toString();
        pon_salida(this, SalidaVentana::Eleccion, true);
        pon_salida(this, SalidaVentana::Resultado1, QStringLiteral("12"));
        QTimer::singleShot(0, this, [this] { close(); });
    }
};

class VentanaMesas : public test::EmpresaMesas {
protected:
    void SetUp() override
    {
        EmpresaMesas::SetUp();
        maestros::registra_modulo();
        // addMonths clamps the day (31 March gives the end of February), so this ticket falls in
        // the previous calendar month whatever day the test runs. The monthly tab counts on that:
        // two tickets, of 10 and 5, in two adjacent months.
        ticket(100001, 7, QDate::currentDate().addMonths(-1), 1, 10);
        ticket(100002, 7, QDate::currentDate(), 1, 5);
        instala_impresion_listas([this](QTreeWidget& lista, const PeticionLista& p) {
            impresos.push_back({ lista.objectName(), lista.topLevelItemCount(), p });
        });
    }
    void TearDown() override
    {
        // The recorder captures this fixture, so it is taken out before the fixture goes away;
        // left in place, a later printout would write through a dangling pointer.
        instala_impresion_listas({});
        EmpresaMesas::TearDown();
    }
    // The caller owns the window. F must be the class registered under nombre, because the
    // static_cast checks nothing. A non-empty alta asks for a quick add and is set before show().
    // The wait matters because the tests rely on keyboard focus; it uses EXPECT since ASSERT can't
    // be used in a function that returns a value.
    template <class F> std::unique_ptr<F> abre(const char* nombre, const QString& alta = {})
    {
        std::unique_ptr<F> f(static_cast<F*>(crea_formulario(QString::fromUtf8(nombre))));
        if (!alta.isEmpty())
            pon_entrada(f.get(), EntradaVentana::AltaRapida, alta);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    std::vector<ImpresoMesa> impresos;
};

TEST_F(VentanaMesas, TabsFillOnF5AndPrintTheirLists)
{
    auto f = abre<frmMesas>("frmMesas");
    ASSERT_EQ(f->tabFichero->count(), 4);
    // The window opens on the last record, table 7, which is the one with both tickets.
    EXPECT_EQ(f->bdCampo[LogicaMesas::Codigo]->text(), QStringLiteral("7"));

    f->tabFichero->setCurrentIndex(1);
    QTest::keyClick(f->lvEstadisticas, Qt::Key_F5);
    ASSERT_EQ(f->lvEstadisticas->topLevelItemCount(), 2);
    // Row 0 counts the tickets, 2, and row 1 adds their amounts: 10 + 5 = 15,00.
    EXPECT_EQ(f->lvEstadisticas->topLevelItem(0)->text(1), QStringLiteral("2"));
    EXPECT_EQ(f->lvEstadisticas->topLevelItem(1)->text(1), QStringLiteral("15,00"));
    QTest::keyClick(f->lvEstadisticas, Qt::Key_F8);

    f->tabFichero->setCurrentIndex(2);
    QTest::keyClick(f->lvAcumulados, Qt::Key_F5);
    ASSERT_EQ(f->lvAcumulados->topLevelItemCount(), 4); // two months, "Suma", "Media Mensual"
    EXPECT_EQ(f->lvAcumulados->topLevelItem(2)->text(0), QStringLiteral("Suma"));
    EXPECT_EQ(f->lvAcumulados->topLevelItem(2)->text(2), QStringLiteral("15,00"));
    // F3 swaps the list for the chart and F2, further down, brings the list back.
    QTest::keyClick(f->lvAcumulados, Qt::Key_F3);
    EXPECT_TRUE(f->graAcumulados->isVisible());
    auto* barras = qobject_cast<QBarSeries*>(f->graAcumulados->chart()->series().value(0));
    ASSERT_NE(barras, nullptr);
    // The list has four rows but the set has two bars: the sum and the mean are left out of the
    // chart.
    EXPECT_EQ(barras->barSets().first()->count(), 2); // the months only
    f->comAcumulados2->setCurrentIndex(3);
    // Setting the index from code does not emit activated, so the handler is called directly. A
    // single series afterwards shows that the redraw replaces the old one instead of adding to it.
    f->comAcumulados2_Click();
    EXPECT_EQ(f->graAcumulados->chart()->series().size(), 1);
    QTest::keyClick(f->graAcumulados, Qt::Key_F2);
    EXPECT_TRUE(f->lvAcumulados->isVisible());

    // Showing another table empties the tabs.
    f->logica().mueve_registro_anterior();
    EXPECT_EQ(f->lvEstadisticas->topLevelItemCount(), 0);
    EXPECT_EQ(f->lvAcumulados->topLevelItemCount(), 0);

    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_EQ(impresos[0].lista, QStringLiteral("lvEstadisticas"));
    EXPECT_EQ(impresos[0].peticion.titulo, QStringLiteral("Estadísticas de la mesa : 7 - Rincón"));
}

TEST_F(VentanaMesas, DocumentsTabListsNoneForATableWithoutTickets)
{
    auto f = abre<frmMesas>("frmMesas");
    f->logica().mueve_primer_registro(); // table 0, no tickets
    f->tabFichero->setCurrentIndex(3);
    // A range wide enough to hold both tickets on any run date, since they are dated relative to
    // today.
    f->texFecha[0]->setText(QStringLiteral("01-01-2000"));
    f->texFecha[1]->setText(QStringLiteral("31-12-2099"));
    QTest::keyClick(f->lvDocumentos, Qt::Key_F5);
    ASSERT_EQ(f->lvDocumentos->topLevelItemCount(), 1);
    EXPECT_EQ(f->lvDocumentos->topLevelItem(0)->text(0), QStringLiteral("[Ninguno]"));
    EXPECT_EQ(f->etiNombreTotal[0]->text(), QStringLiteral("0,00"));
    // The "[Ninguno]" row gives no selected sum at all, an empty text, while the total reads 0,00.
    EXPECT_EQ(f->etiNombreTotal[1]->text(), QString());
    EXPECT_EQ(f->LabelSuma[0]->text(), QStringLiteral("Saldo:"));

    f->logica().mueve_ultimo_registro();
    QTest::keyClick(f->lvDocumentos, Qt::Key_F5);
    ASSERT_EQ(f->lvDocumentos->topLevelItemCount(), 2);
    EXPECT_EQ(f->lvDocumentos->topLevelItem(0)->text(1), QStringLiteral("100002"));
    // The first row starts out selected, so the sum is that of ticket 100002 alone, 5; selecting
    // both rows gives 5 + 10 = 15,00.
    EXPECT_EQ(f->etiNombreTotal[1]->text(), QStringLiteral("5,00"));
    f->lvDocumentos->selectAll();
    EXPECT_EQ(f->etiNombreTotal[1]->text(), QStringLiteral("15,00"));
    // F9 asks for the selected rows only, which the request carries in solo_seleccionadas.
    QTest::keyClick(f->lvDocumentos, Qt::Key_F9);
    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_TRUE(impresos[0].peticion.solo_seleccionadas);
    EXPECT_EQ(impresos[0].peticion.titulo, QStringLiteral("Documentos de la mesa : 7 - Rincón"));
}

TEST_F(VentanaMesas, RoomCheckAndKeypadOnAClick)
{
    registra_formulario(QStringLiteral("frmCantidadPrecio"), [] { return new TecladoMesasFalso; });
    auto f = abre<frmMesas>("frmMesas");
    QLineEdit* salon = f->bdCampo[LogicaMesas::Salon];
    EXPECT_EQ(f->etiNombreSalon->text(), QStringLiteral("Comedor")); // room 1 of the shown table

    // Room 3 exists; 99 does not (No to the offer to add it). The hint is
    // written every 250 ms while the box has the focus.
    salon->setFocus();
    EXPECT_TRUE(f->timerBuscar->isActive());
    EXPECT_EQ(f->timerBuscar->interval(), 250);
    salon->setText(QStringLiteral("3"));
    // Moving the focus away is what runs the room check; setting the text alone does not.
    f->bdCampo[LogicaMesas::Nombre]->setFocus();
    EXPECT_EQ(f->etiNombreSalon->text(), QStringLiteral("Terraza"));
    EXPECT_FALSE(f->timerBuscar->isActive());
    // The answer is queued before the focus moves, because the question comes up during that move.
    env.windows().answerMessage(MsgResult::No);
    salon->setFocus();
    salon->setText(QStringLiteral("99"));
    f->bdCampo[LogicaMesas::Nombre]->setFocus();
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("El código 99 no existe.\n¿Desea darlo de alta?"));
    EXPECT_EQ(f->etiNombreSalon->text(), QStringLiteral(" ¡¡ NO EXISTE !! "));

    // A click into the persons box opens the keypad on its number.
    QTest::mouseClick(f->bdCampo[LogicaMesas::Personas], Qt::LeftButton);
    EXPECT_EQ(g_teclado, QStringLiteral("4"));
    EXPECT_EQ(f->bdCampo[LogicaMesas::Personas]->text(), QStringLiteral("12"));
}

TEST_F(VentanaMesas, EveryClickOpensTheKeyboardOnceWhateverTheSetting)
{
    for (const QString n : { QStringLiteral("frmCantidadPrecio"), QStringLiteral("frmTeclado") })
        registra_formulario(n, [] { return new TecladoMesasFalso; });
    auto f = abre<frmMesas>("frmMesas");
    g_tecladosAbiertos = 0;
    QTest::mouseClick(f->bdCampo[LogicaMesas::Personas], Qt::LeftButton);
    EXPECT_EQ(g_tecladosAbiertos, 1);
    // The release of a press made on the keyboard that closed is no click.
    QTest::mouseRelease(f->bdCampo[LogicaMesas::Personas], Qt::LeftButton);
    EXPECT_EQ(g_tecladosAbiertos, 1);
    QTest::mouseClick(f->bdCampo[LogicaMesas::Nombre], Qt::LeftButton);
    EXPECT_EQ(g_tecladosAbiertos, 2);
}

TEST_F(VentanaMesas, QuickAddDisablesTheFigureTabs)
{
    // The code passed in is already in the box and the window is adding a record; the three figure
    // tabs stay disabled meanwhile.
    auto f = abre<frmMesas>("frmMesas", QStringLiteral("15"));
    EXPECT_EQ(f->bdCampo[LogicaMesas::Codigo]->text(), QStringLiteral("15"));
    for (int t = 1; t <= 3; ++t)
        EXPECT_FALSE(f->tabFichero->isTabEnabled(t));
    EXPECT_TRUE(f->logica().añadiendo());
}

TEST_F(VentanaMesas, ReservationDateAndTimeBoxes)
{
    auto f = abre<maestros::frmReservas>("frmReservas");
    EXPECT_EQ(f->findChild<QTabWidget*>(), nullptr);
    f->logica().nuevo_registro();
    QLineEdit* fecha = f->bdCampo[1];
    QLineEdit* hora = f->bdCampo[2];
    fecha->setFocus();
    // Six digits are read as day, month and two-digit year when the focus leaves: 31, 12, 24
    // becomes 31-12-2024.
    fecha->setText(QStringLiteral("311224"));
    hora->setFocus();
    EXPECT_EQ(fecha->text(), QStringLiteral("31-12-2024"));
    hora->setText(QStringLiteral("nunca"));
    f->bdCampo[3]->setFocus();
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Hora incorrecta."));
    hora->setText(QStringLiteral("21:30"));
    fecha->setFocus();
    fecha->setText(QStringLiteral("mañana"));
    hora->setFocus();
    EXPECT_EQ(env.windows().messages().last(), QStringLiteral("Fecha incorrecta."));
    // A date that can't be read stays as typed; only the message tells the user.
    EXPECT_EQ(fecha->text(), QStringLiteral("mañana"));
}

} // namespace
