// The figure tabs of the rooms, waiters, families and articles windows: F5
// fills each tab with the fixture's figures, a filter change or another
// record empties it, bad dates give the form's own message before any
// query, the documents' sums follow the selection, and the printouts carry
// the form's titles.
#include "core/estado.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "masterfiles/frmarticulos.h"
#include "masterfiles/frmcamareros.h"
#include "masterfiles/frmfamilias.h"
#include "masterfiles/frmsalones.h"
#include "masterfiles/registro.h"
#include "tests/masterfiles/empresa_cifras.h"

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

class VentanasCifras : public test::EmpresaCifras {
protected:
    void SetUp() override
    {
        EmpresaCifras::SetUp();
        maestros::registra_modulo();
        instala_impresion_listas([this](QTreeWidget& lista, const PeticionLista& p) {
            impresos << lista.objectName() + u'|' + p.titulo + u'|' + QString::number(lista.topLevelItemCount());
        });
    }
    void TearDown() override
    {
        instala_impresion_listas({});
        EmpresaCifras::TearDown();
    }
    template <class F> std::unique_ptr<F> abre(const char* nombre)
    {
        std::unique_ptr<F> f(static_cast<F*>(crea_formulario(QString::fromUtf8(nombre))));
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    // Moves to the record whose code box reads codigo.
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
    QStringList impresos;
};

TEST_F(VentanasCifras, RoomsAndWaitersFillTheirTabs)
{
    auto s = abre<frmSalones>("frmSalones");
    situa(*s, QStringLiteral("1"));
    s->tabFichero->setCurrentIndex(2);
    ASSERT_EQ(s->tabFichero->tabText(2), QStringLiteral("&Estadisticas"));
    QTest::keyClick(s->lvEstadisticas, Qt::Key_F5);
    EXPECT_EQ(columna(s->lvEstadisticas, 1), (QStringList { QStringLiteral("1"), QStringLiteral("41,41") }));
    s->tabFichero->setCurrentIndex(3);
    QTest::keyClick(s->lvAcumulados, Qt::Key_F5);
    EXPECT_EQ(columna(s->lvAcumulados, 0).mid(0, 1), QStringList { QStringLiteral("abril 2024") });
    QTest::keyClick(s->lvAcumulados, Qt::Key_F8);
    // Another room empties the tabs.
    situa(*s, QStringLiteral("3"));
    EXPECT_EQ(s->lvEstadisticas->topLevelItemCount(), 0);
    EXPECT_EQ(s->lvAcumulados->topLevelItemCount(), 0);

    auto c = abre<frmCamareros>("frmCamareros");
    situa(*c, QStringLiteral("4"));
    c->tabFichero->setCurrentIndex(1);
    QTest::keyClick(c->lvEstadisticas, Qt::Key_F5);
    EXPECT_EQ(columna(c->lvEstadisticas, 1),
        (QStringList { QStringLiteral("2"), QStringLiteral("52,41"), QStringLiteral("1"), QStringLiteral("50,00") }));
    c->tabFichero->setCurrentIndex(2);
    EXPECT_EQ(c->lvAcumulados->columnCount(), 5);
    EXPECT_EQ(c->comAcumulados1->count(), 2);
    // The documents' boxes start with today's date: the whole history needs
    // the filter off.
    EXPECT_FALSE(c->texFecha[0]->text().isEmpty());
    c->tabFichero->setCurrentIndex(3);
    QTest::keyClick(c->lvDocumentos, Qt::Key_F5);
    EXPECT_EQ(columna(c->lvDocumentos, 3),
        (QStringList { QStringLiteral("11,00"), QStringLiteral("41,41"), QStringLiteral("30,00"), QStringLiteral("50,00") }));
    EXPECT_EQ(c->LabelSuma[0]->text(), QStringLiteral("Saldo:"));
    EXPECT_EQ(c->etiNombreTotal[0]->text(), QStringLiteral("-27,59"));
    EXPECT_EQ(c->etiNombreTotal[1]->text(), QStringLiteral("11,00"));
    // Selecting a ticket and a payment: the ticket adds, the payment takes.
    c->lvDocumentos->topLevelItem(2)->setSelected(true);
    EXPECT_EQ(c->etiNombreTotal[1]->text(), QStringLiteral("-19,00"));
    // An empty date box: the form's message, the list as it was.
    c->texFecha[1]->clear();
    QTest::keyClick(c->lvDocumentos, Qt::Key_F5);
    EXPECT_TRUE(env.windows().messages().contains(QStringLiteral("Error, ha de introducir los valores de las fechas.")));
    QTest::keyClick(c->lvDocumentos, Qt::Key_F8);

    const QDate hoy = QDate::currentDate();
    const int filas = (hoy.year() - 2024) * 12 + hoy.month() - 4 + 1 + 2; // April 2024 to this month, the sum, the mean
    EXPECT_EQ(impresos,
        (QStringList { QStringLiteral("lvAcumulados|Acumulados del salon : 1 - Comedor|%1").arg(filas),
            QStringLiteral("lvDocumentos|Documentos del camarero : 4 - Ana|0") }));
}

TEST_F(VentanasCifras, FamilyAndArticleTabsAndTheirMessages)
{
    auto f = abre<frmFamilias>("frmFamilias");
    situa(*f, QStringLiteral("7"));
    f->tabFichero->setCurrentIndex(2);
    QTest::keyClick(f->lvEstadisticas, Qt::Key_F5);
    ASSERT_EQ(f->lvEstadisticas->topLevelItemCount(), 7);
    EXPECT_EQ(f->lvEstadisticas->topLevelItem(0)->text(1), QStringLiteral("3,00"));
    // Ticking the date filter takes the pickers' dates and empties the list.
    f->DTPicker1[2]->setDate(QDate(2024, 5, 2));
    f->DTPicker1[3]->setDate(QDate(2024, 5, 2));
    f->chkFecha[1]->click();
    EXPECT_EQ(f->texFecha[2]->text(), QStringLiteral("02-05-2024"));
    EXPECT_TRUE(f->DTPicker1[2]->isEnabled());
    EXPECT_EQ(f->lvEstadisticas->topLevelItemCount(), 0);
    QTest::keyClick(f->lvEstadisticas, Qt::Key_F5);
    EXPECT_EQ(f->lvEstadisticas->topLevelItem(2)->text(1), QStringLiteral("10,00"));
    f->texFecha[2]->setText(QStringLiteral("nunca"));
    QTest::keyClick(f->lvEstadisticas, Qt::Key_F5);
    EXPECT_TRUE(env.windows().messages().contains(QStringLiteral("Error, tiene que introducir los datos en los campos de fecha.")));
    EXPECT_EQ(columna(f->lvEstadisticas, 1), QStringList(7, QString())); // the concepts, no half-filled figures

    auto a = abre<frmArticulos>("frmArticulos");
    situa(*a, QStringLiteral("COLA"));
    ASSERT_EQ(a->tabFichero->count(), 9);
    EXPECT_EQ(a->tabFichero->tabText(8), QStringLiteral("&9. Web"));
    a->tabFichero->setCurrentIndex(5);
    QTest::keyClick(a->lvEstadisticas, Qt::Key_F5);
    ASSERT_EQ(a->lvEstadisticas->topLevelItemCount(), 11);
    EXPECT_EQ(a->lvEstadisticas->topLevelItem(2)->text(1), QStringLiteral("55,00"));
    a->chkFecha[1]->click();
    a->texFecha[3]->clear();
    QTest::keyClick(a->lvEstadisticas, Qt::Key_F5);
    EXPECT_TRUE(env.windows().messages().contains(
        QStringLiteral("Falta algún campo o bien los campos insertados no son correctos. Por favor revíselos.")));
    QTest::keyClick(a->lvEstadisticas, Qt::Key_F8);

    a->tabFichero->setCurrentIndex(6);
    QTest::keyClick(a->lvAcumulados, Qt::Key_F5);
    EXPECT_EQ(a->lvAcumulados->headerItem()->text(1), QStringLiteral("Stock Ventas"));
    EXPECT_GE(a->lvAcumulados->topLevelItemCount(), 3);

    a->tabFichero->setCurrentIndex(7);
    QTest::keyClick(a->lvDocumentos, Qt::Key_F5);
    ASSERT_EQ(a->lvDocumentos->topLevelItemCount(), 6);
    EXPECT_EQ(a->lvDocumentos->headerItem()->text(3), QStringLiteral("Cliente/Proveedor"));
    EXPECT_EQ(a->LabelSuma[0]->text(), QStringLiteral("Cantidad:"));
    EXPECT_EQ(a->etiNombreTotal[0]->text(), QStringLiteral("6,00"));
    // The first row, a sale, is shown selected with its own quantity; the
    // sales take from the total only once rows are clicked.
    EXPECT_EQ(a->etiNombreTotal[1]->text(), QStringLiteral("1,00"));
    a->lvDocumentos->topLevelItem(5)->setSelected(true); // the purchase invoice of 10
    EXPECT_EQ(a->etiNombreTotal[1]->text(), QStringLiteral("9,00"));
    // One kind: its plain sum; a kind without rows lists "[Ninguno]".
    a->comTipDocumentos->setCurrentIndex(6);
    emit a->comTipDocumentos->activated(6);
    EXPECT_EQ(a->lvDocumentos->topLevelItemCount(), 0);
    QTest::keyClick(a->lvDocumentos, Qt::Key_F5);
    EXPECT_EQ(a->LabelSuma[0]->text(), QStringLiteral("Suma:"));
    EXPECT_EQ(a->etiNombreTotal[0]->text(), QStringLiteral("2,00"));
    a->comTipDocumentos->setCurrentIndex(2);
    emit a->comTipDocumentos->activated(2);
    QTest::keyClick(a->lvDocumentos, Qt::Key_F5);
    EXPECT_EQ(columna(a->lvDocumentos, 0), QStringList { QStringLiteral("[Ninguno]") });
    EXPECT_EQ(a->etiNombreTotal[0]->text(), QStringLiteral("0,00"));
    // A row of the other company file is not opened as this file's document.
    a->comTipDocumentos->setCurrentIndex(6);
    emit a->comTipDocumentos->activated(6);
    a->chkIncluir[2]->click();
    QTest::keyClick(a->lvDocumentos, Qt::Key_F5);
    EXPECT_EQ(a->lvDocumentos->headerItem()->text(6), QStringLiteral("Empresa"));
    QTreeWidgetItem* otra = nullptr;
    for (int i = 0; i < a->lvDocumentos->topLevelItemCount(); ++i)
        if (a->lvDocumentos->topLevelItem(i)->text(6).contains(QStringLiteral("02.MDB")))
            otra = a->lvDocumentos->topLevelItem(i);
    ASSERT_NE(otra, nullptr);
    EXPECT_EQ(otra->text(3), QStringLiteral("1 - Cafe Luna"));
    a->lvDocumentos->setCurrentItem(otra);
    env.windows().clear();
    QTest::keyClick(a->lvDocumentos, Qt::Key_F6);
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages().first().contains(QStringLiteral("02.MDB")));

    EXPECT_EQ(impresos, QStringList { QStringLiteral("lvEstadisticas|Estadísticas del articulo : COLA - COLA|11") });
}

} // namespace
