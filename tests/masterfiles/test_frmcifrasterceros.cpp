// The statistics, monthly and documents tabs of the customers and suppliers
// windows: F5 fills each tab with the fixture's figures, a filter change
// empties its own tab only, bad dates give the tab's message before any
// query, the selected sum follows the selection, and a row of another
// company file is not opened as this file's document.
#include "core/estado.h"
#include "forms/impresioninformes.h"
#include "masterfiles/frmterceros.h"
#include "tests/masterfiles/empresa_terceros_cifras.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::maestros;

namespace {

class VentanasTerceros : public test::EmpresaTercerosCifras {
protected:
    void SetUp() override
    {
        EmpresaTercerosCifras::SetUp();
        instala_impresion_listas([this](QTreeWidget& lista, const PeticionLista& p) {
            impresos << lista.objectName() + u'|' + p.titulo + u'|' + QString::number(lista.topLevelItemCount());
        });
    }
    void TearDown() override
    {
        instala_impresion_listas({});
        EmpresaTercerosCifras::TearDown();
    }
    static void situa(frmFichaCifras& f, const QString& codigo)
    {
        f.logica().mueve_primer_registro();
        for (int k = 0; k < 20 && f.bdCampo[0]->text() != codigo; ++k)
            f.logica().mueve_registro_siguiente();
        ASSERT_EQ(f.bdCampo[0]->text(), codigo);
    }
    static QStringList columna(QTreeWidget* l, int c)
    {
        QStringList r;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            r << l->topLevelItem(i)->text(c);
        return r;
    }
    static int pestaña(frmFichaCifras& f, const char* titulo)
    {
        for (int i = 0; i < f.tabFichero->count(); ++i)
            if (f.tabFichero->tabText(i) == QString::fromUtf8(titulo))
                return i;
        return -1;
    }
    QStringList impresos;
};

TEST_F(VentanasTerceros, CustomerTabsFillClearAndMessages)
{
    frmClientes f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    situa(f, QStringLiteral("1"));
    f.tabFichero->setCurrentIndex(pestaña(f, "&Estadísticas"));
    QTest::keyClick(f.lvEstadisticas, Qt::Key_F5);
    ASSERT_EQ(f.lvEstadisticas->topLevelItemCount(), 12);
    EXPECT_EQ(f.lvEstadisticas->topLevelItem(0)->text(1), QStringLiteral("50,00"));

    f.tabFichero->setCurrentIndex(pestaña(f, "&Acumulados"));
    QTest::keyClick(f.lvAcumulados, Qt::Key_F5);
    EXPECT_EQ(f.lvAcumulados->headerItem()->text(7), QStringLiteral("Cobrado de Tickets"));
    EXPECT_EQ(f.comAcumulados1->count(), 3);
    EXPECT_EQ(columna(f.lvAcumulados, 0).first(), QStringLiteral("diciembre 2023"));

    // A filter of the statistics empties that tab only.
    f.chkFecha[1]->click();
    EXPECT_EQ(f.lvEstadisticas->topLevelItemCount(), 0);
    EXPECT_GT(f.lvAcumulados->topLevelItemCount(), 0);
    f.tabFichero->setCurrentIndex(pestaña(f, "&Estadísticas"));
    f.texFecha[2]->setText(QStringLiteral("31-02-2024"));
    QTest::keyClick(f.lvEstadisticas, Qt::Key_F5);
    EXPECT_TRUE(env.windows().messages().contains(QStringLiteral("Debe seleccionar correctamente las fechas.")))
        << env.windows().messages().join(u'|').toStdString();
    EXPECT_EQ(columna(f.lvEstadisticas, 1), QStringList(12, QString()));
    f.texFecha[2]->setText(QStringLiteral("01-01-2024"));
    f.texFecha[3]->setText(QStringLiteral("31-01-2024"));
    QTest::keyClick(f.lvEstadisticas, Qt::Key_F5);
    EXPECT_EQ(f.lvEstadisticas->topLevelItem(0)->text(1), QStringLiteral("100,00"));
    QTest::keyClick(f.lvEstadisticas, Qt::Key_F8);

    f.tabFichero->setCurrentIndex(pestaña(f, "&Documentos"));
    QTest::keyClick(f.lvDocumentos, Qt::Key_F5);
    ASSERT_EQ(f.lvDocumentos->topLevelItemCount(), 8);
    EXPECT_EQ(f.lvDocumentos->headerItem()->text(4), QStringLiteral("Entrega"));
    EXPECT_EQ(f.LabelSuma[0]->text(), QStringLiteral("Saldo:"));
    EXPECT_EQ(f.etiNombreTotal[0]->text(), QStringLiteral("10,00"));
    // The first row (the pesetas ticket) is shown selected; with the first
    // invoice its selected balance leaves the Entrega in.
    EXPECT_EQ(f.etiNombreTotal[1]->text(), QStringLiteral("10,00"));
    f.lvDocumentos->topLevelItem(5)->setSelected(true);
    EXPECT_EQ(f.etiNombreTotal[1]->text(), QStringLiteral("110,00"));
    f.lvDocumentos->topLevelItem(2)->setSelected(true); // the quote: not counted
    EXPECT_EQ(f.etiNombreTotal[1]->text(), QStringLiteral("110,00"));
    // A date range without its dates: the message, nothing loaded.
    f.chkFecha[0]->click();
    EXPECT_EQ(f.lvDocumentos->topLevelItemCount(), 0);
    f.texFecha[1]->clear();
    QTest::keyClick(f.lvDocumentos, Qt::Key_F5);
    EXPECT_TRUE(env.windows().messages().contains(QStringLiteral("Error, ha de introducir los valores de las fechas.")));
    EXPECT_EQ(f.lvDocumentos->topLevelItemCount(), 0);
    f.chkFecha[0]->click();
    // Other companies: the "Empresa" column, and 02's row is not opened here.
    f.chkIncluir[2]->click();
    QTest::keyClick(f.lvDocumentos, Qt::Key_F5);
    EXPECT_EQ(f.lvDocumentos->headerItem()->text(5), QStringLiteral("Empresa"));
    QTreeWidgetItem* otra = nullptr;
    for (int i = 0; i < f.lvDocumentos->topLevelItemCount(); ++i)
        if (f.lvDocumentos->topLevelItem(i)->text(5).contains(QStringLiteral("02.MDB")))
            otra = f.lvDocumentos->topLevelItem(i);
    ASSERT_NE(otra, nullptr);
    f.lvDocumentos->setCurrentItem(otra);
    f.abre_documento_lista();
    EXPECT_TRUE(env.windows().messages().last().contains(QStringLiteral("02.MDB")));
    QTest::keyClick(f.lvDocumentos, Qt::Key_F8);

    // Another customer empties the three tabs.
    situa(f, QStringLiteral("2"));
    EXPECT_EQ(f.lvAcumulados->topLevelItemCount(), 0);
    EXPECT_EQ(f.lvDocumentos->topLevelItemCount(), 0);
    EXPECT_EQ(impresos,
        (QStringList { QStringLiteral("lvEstadisticas|Estadísticas del cliente : 1 - Bar Pepe|12"),
            QStringLiteral("lvDocumentos|Documentos del Cliente: 1 - Bar Pepe|11") }));
}

TEST_F(VentanasTerceros, SupplierTabs)
{
    frmProveedores f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    situa(f, QStringLiteral("1"));
    f.tabFichero->setCurrentIndex(pestaña(f, "&Estadísticas"));
    QTest::keyClick(f.lvEstadisticas, Qt::Key_F5);
    EXPECT_EQ(columna(f.lvEstadisticas, 0).size(), 9);
    EXPECT_EQ(f.lvEstadisticas->topLevelItem(2)->text(1), QStringLiteral("48,40"));
    f.tabFichero->setCurrentIndex(pestaña(f, "&Acumulados"));
    QTest::keyClick(f.lvAcumulados, Qt::Key_F5);
    EXPECT_EQ(f.lvAcumulados->columnCount(), 5);
    EXPECT_EQ(f.lvAcumulados->topLevelItem(0)->text(0), QStringLiteral("enero 2024"));
    f.tabFichero->setCurrentIndex(pestaña(f, "&Documentos"));
    // The documents need both dates, which start with today's.
    EXPECT_FALSE(f.texFecha[0]->text().isEmpty());
    QTest::keyClick(f.lvDocumentos, Qt::Key_F5);
    EXPECT_EQ(f.lvDocumentos->columnCount(), 4);
    EXPECT_EQ(f.lvDocumentos->topLevelItemCount(), 5);
    EXPECT_EQ(f.etiNombreTotal[0]->text(), QStringLiteral("-10,00"));
    // The first row, a delivery note outside the balance, is shown selected
    // with its own amount; clicked, it counts as the balance counts it.
    ASSERT_EQ(f.lvDocumentos->topLevelItem(0)->text(0), QStringLiteral("Albaranes de Compra"));
    EXPECT_EQ(f.etiNombreTotal[1]->text(), QStringLiteral("7,00"));
    f.lvDocumentos->clearSelection();
    EXPECT_EQ(f.etiNombreTotal[1]->text(), QString());
    f.lvDocumentos->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(f.etiNombreTotal[1]->text(), QStringLiteral("0,00"));
    f.comTipDocumentos->setCurrentIndex(1);
    emit f.comTipDocumentos->activated(1);
    EXPECT_EQ(f.lvDocumentos->topLevelItemCount(), 0);
    QTest::keyClick(f.lvDocumentos, Qt::Key_F5);
    EXPECT_EQ(columna(f.lvDocumentos, 0), QStringList { QStringLiteral("[Ninguno]") });
    EXPECT_EQ(f.LabelSuma[0]->text(), QStringLiteral("Suma:"));
    EXPECT_EQ(f.etiNombreTotal[0]->text(), QStringLiteral("0,00"));
}

} // namespace
