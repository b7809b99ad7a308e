// The line grid and the keypad as the user works them: keys typed on the
// grid reach the ticket and its answer is shown.
#include "platform/twips.h"
#include "pos/pantalla/frmrejillaticket.h"
#include "tests/pos/empresa_ticket.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace vq;
using namespace vq::pos;

using VistaTicket = vq::test::EmpresaTicket;

TEST_F(VistaTicket, CantidadTecleadaEnLaRejilla)
{
    ajuste(QStringLiteral("NoAcumularCantidades"), QStringLiteral("Si"));
    ticket.pulsar_articulo(QStringLiteral("CAFE"));
    ticket.pulsar_articulo(QStringLiteral("AGUA"));
    VistaRejillaTicket vista(ticket);
    vista.resize(900, 300);
    vista.show();
    vista.refresca();
    EXPECT_EQ(vista.rowCount(), 2);
    EXPECT_EQ(vista.item(1, 1)->text(), QStringLiteral("AGUA"));
    EXPECT_TRUE(vista.isColumnHidden(2));
    EXPECT_FALSE(vista.isColumnHidden(1));
    EXPECT_EQ(vista.horizontalHeaderItem(5)->text(), QStringLiteral("Cant."));

    int cambios = 0;
    QObject::connect(&vista, &VistaRejillaTicket::ticketCambiado, [&] { ++cambios; });
    vista.setFocus();
    ticket.foco = FocoTicket::Rejilla;
    emit vista.cellClicked(0, 5);
    QTest::keyClick(&vista, Qt::Key_3);
    ASSERT_TRUE(vista.txtEdit()->isVisible());
    EXPECT_EQ(vista.txtEdit()->text(), QStringLiteral("3"));
    // The Delete key in the quantity's box deletes the digit after the caret.
    QTest::keyClick(vista.txtEdit(), Qt::Key_7);
    vista.txtEdit()->setCursorPosition(1);
    QTest::sendKeyEvent(QTest::Press, vista.txtEdit(), Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    EXPECT_EQ(vista.txtEdit()->text(), QStringLiteral("3"));
    QTest::keyClick(vista.txtEdit(), Qt::Key_Return);
    EXPECT_FALSE(vista.txtEdit()->isVisible());
    EXPECT_EQ(vista.item(0, 5)->text(), QStringLiteral("3,00"));
    EXPECT_EQ(vista.item(0, 8)->text(), QStringLiteral("3,30"));
    EXPECT_EQ(ticket.gridArticulos.Col, 6);
    EXPECT_GE(cambios, 3);

    // The Delete key, sent with the DEL character as its text, types nothing
    // into the detail cell; a letter opens it.
    emit vista.cellClicked(0, 4);
    vista.setFocus();
    ticket.foco = FocoTicket::Rejilla;
    QTest::sendKeyEvent(QTest::Press, &vista, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    EXPECT_FALSE(vista.txtEdit()->isVisible());
    EXPECT_TRUE(vista.item(0, 4)->text().isEmpty());
    QTest::keyClick(&vista, Qt::Key_X);
    ASSERT_TRUE(vista.txtEdit()->isVisible());
    EXPECT_EQ(vista.txtEdit()->text(), QStringLiteral("x"));
}

TEST_F(VistaTicket, TecladoNumericoEnPantalla)
{
    TecladoTicket teclado(ticket);
    EXPECT_EQ(teclado.btnLimpiar()->text(), QStringLiteral("C"));
    EXPECT_EQ(teclado.btnNumero(10)->text(), QStringLiteral("."));
    for (int tag : { 1, 10, 5 })
        teclado.btnNumero(tag)->click();
    EXPECT_EQ(ticket.etiNumero, QStringLiteral("1,5"));
    teclado.btnBorrar()->click();
    EXPECT_EQ(ticket.etiNumero, QStringLiteral("1,"));
    teclado.btnLimpiar()->click();
    EXPECT_EQ(ticket.etiNumero, QString());
    ajuste(QStringLiteral("chkAtivarDescuentoLineal"), QStringLiteral("Si"));
    teclado.refresca();
    EXPECT_EQ(teclado.btnLimpiar()->text(), QStringLiteral("DTO"));
}

TEST_F(VistaTicket, LasColumnasCabenEnElAnchoDeLaRejilla)
{
    ticket.pulsar_articulo(QStringLiteral("CAFE"));
    VistaRejillaTicket vista(ticket);
    // The grid of a 1024×768 screen, narrower than its columns' set widths.
    vista.resize(515, 290);
    vista.show();
    vista.refresca();
    QCoreApplication::processEvents();
    const auto anchura = [&] {
        int total = 0;
        for (int c = 0; c < vista.columnCount(); ++c)
            if (!vista.isColumnHidden(c))
                total += vista.columnWidth(c);
        return total;
    };
    // The amount shows whole, with no sideways scrolling: the description
    // gave up the width.
    EXPECT_LE(anchura(), vista.viewport()->width());
    EXPECT_EQ(vista.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(vista.columnWidth(8), twipsToPixels(ticket.gridArticulos.anchos[8]));
    EXPECT_LT(vista.columnWidth(1), twipsToPixels(ticket.gridArticulos.anchos[1]));
    // On a wide grid every column keeps its set width.
    vista.resize(900, 290);
    vista.refresca();
    EXPECT_EQ(vista.columnWidth(1), twipsToPixels(ticket.gridArticulos.anchos[1]));
}
