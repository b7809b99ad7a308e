/*
 * Checks the two print calls, one for lists and one for grids, first with no routine installed and
 * then with lambdas that keep what they receive. Without a routine a call only leaves a message
 * for the user; with one, the arguments of the list call or the fields set on PrinterFlex arrive
 * as one request object and no message appears. The first test needs both routines absent when it
 * starts.
 */
#include "forms/impresioninformes.h"
#include "tests/support/testenv.h"

#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vq;

TEST(ImpresionInformes, WithoutThePrintingModuleNothingPrintsAndTheUserIsTold)
{
    test::TestEnvironment env;
    QTreeWidget lista;
    QTableWidget rejilla;
    EXPECT_FALSE(hay_impresion_listas());
    EXPECT_FALSE(hay_impresion_rejillas());
    imprime_lista(lista, QStringLiteral("Cajas"), false, {}, {}, {}, {}, true, true, false);
    PrinterFlex().ImprimirFlexGrid(rejilla);
    // Two calls with nothing to print them, two messages.
    EXPECT_EQ(env.windows().messages().size(), 2);
}

TEST(ImpresionInformes, InstalledRoutinesGetTheListAndEveryArgument)
{
    test::TestEnvironment env;
    QTreeWidget lista;
    QTableWidget rejilla;
    PeticionLista vista;
    QTreeWidget* impresa = nullptr;
    instala_impresion_listas([&](QTreeWidget& l, const PeticionLista& p) {
        // The address is kept to show that the routine works on the caller's own widget.
        impresa = &l;
        vista = p;
    });
    AjustesPrinterFlex ajustes;
    instala_impresion_rejillas([&](QTableWidget&, const AjustesPrinterFlex& a) { ajustes = a; });
    imprime_lista(lista, QStringLiteral("Mesas"), true, QStringLiteral("s1"), QStringLiteral("s2"),
        QStringLiteral("c1"), QStringLiteral("c2"), false, false, true);
    EXPECT_EQ(impresa, &lista);
    EXPECT_EQ(vista.titulo, QStringLiteral("Mesas"));
    EXPECT_TRUE(vista.solo_seleccionadas);
    EXPECT_EQ(vista.subtitulo2, QStringLiteral("s2"));
    EXPECT_EQ(vista.cierre1, QStringLiteral("c1"));
    // The call ends in false, false, true, so swapping the last flag with either of the other two
    // fails here.
    EXPECT_FALSE(vista.fin_documento);
    EXPECT_FALSE(vista.con_cabecera);
    EXPECT_TRUE(vista.con_datos_empresa);

    PrinterFlex flex;
    flex.TextEncabezado1 = QStringLiteral("Histórico");
    flex.Orientacion = 2;
    flex.FinDocumento = true;
    flex.ImprimirFlexGrid(rejilla);
    EXPECT_EQ(ajustes.TextEncabezado1, QStringLiteral("Histórico"));
    EXPECT_EQ(ajustes.Orientacion, 2);
    EXPECT_TRUE(ajustes.FinDocumento);
    EXPECT_TRUE(env.windows().messages().isEmpty());
}
