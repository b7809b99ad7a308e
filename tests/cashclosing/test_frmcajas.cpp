// The tills window: its tabs, keys, filters and printouts, with a recorder in
// the place of the report printing.
#include "cashclosing/cajas.h"
#include "cashclosing/frmcajas.h"
#include "cashclosing/registro.h"
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "platform/db/values.h"
#include "tests/cashclosing/empresa_cajas.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

using namespace vq;
using caja::frmcajas;
using caja::LogicaCajas;

namespace {

struct Impreso {
    QString lista;
    int filas = 0;
    PeticionLista peticion;
};

class VentanaCajas : public test::EmpresaCajas {
protected:
    void SetUp() override
    {
        test::EmpresaCajas::SetUp();
        tills({ { 1, "Barra" }, { 3, "Comedor" } });
        caja::registra_modulo();
    }
    void TearDown() override
    {
        instala_impresion_listas({});
        test::EmpresaCajas::TearDown();
    }
    void instala_registro()
    {
        instala_impresion_listas([this](QTreeWidget& lista, const PeticionLista& p) {
            impresos.push_back({ lista.objectName(), lista.topLevelItemCount(), p });
        });
    }
    std::unique_ptr<frmcajas> abre(const QString& alta = {})
    {
        std::unique_ptr<frmcajas> f(static_cast<frmcajas*>(crea_formulario(QStringLiteral("frmCajas"))));
        if (!alta.isEmpty())
            pon_entrada(f.get(), EntradaVentana::AltaRapida, alta);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    static QAction* boton(QToolBar* barra, const char* clave)
    {
        for (QAction* a : barra->actions())
            if (a->objectName() == QString::fromUtf8(clave))
                return a;
        return nullptr;
    }

    std::vector<Impreso> impresos;
};

} // namespace

TEST_F(VentanaCajas, RegisteredBothWaysWithItsFourTabs)
{
    ASSERT_TRUE(hay_formulario(QStringLiteral("frmcajas")));
    auto f = abre();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Cajas"));
    ASSERT_EQ(f->tabFichero->count(), 4);
    EXPECT_EQ(f->tabFichero->tabText(1), QStringLiteral("&Estadísticas"));
    EXPECT_EQ(f->bdCampo[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(f->lvLista->topLevelItem(0)->text(0), QStringLiteral("000001"));
    EXPECT_TRUE(f->bdCampo[1]->hasFocus());
    EXPECT_EQ(f->lvAcumulados->columnCount(), 15);
    EXPECT_EQ(f->comAcumulados1->count(), 7);
    EXPECT_EQ(f->comAcumulados2->count(), 4);
    EXPECT_EQ(f->comTipDocumentos->currentText(), QStringLiteral("[Todos]"));
    EXPECT_EQ(f->lvEstadisticas->columnCount(), 2);
    for (int t = 1; t <= 3; ++t)
        EXPECT_TRUE(f->tabFichero->isTabEnabled(t));
    // Without the report printing installed the print commands are off.
    EXPECT_FALSE(boton(f->toolEstadisticas, "imprimir")->isEnabled());
    EXPECT_FALSE(boton(f->toolAcumulados, "imprimir seleccion")->isEnabled());
    EXPECT_EQ(boton(f->toolEstadisticas, "imprimir seleccion")->toolTip(), QStringLiteral("Imprimir Selección  (F9)"));
}

TEST_F(VentanaCajas, NotesModeGivesNineteenColumnsAndNineSeries)
{
    estado().ModoB = true;
    auto f = abre();
    EXPECT_EQ(f->lvAcumulados->columnCount(), 19);
    EXPECT_EQ(f->comAcumulados1->count(), 9);
    EXPECT_EQ(f->comTipDocumentos->count(), 10);
    f->tabFichero->setCurrentIndex(1);
    QTest::keyClick(f->lvEstadisticas, Qt::Key_F5);
    EXPECT_EQ(f->lvEstadisticas->topLevelItemCount(), 19);
}

// F5, F8 and F9 act on the tab shown; on the general tab they do nothing.
TEST_F(VentanaCajas, FunctionKeysByTabAndPrintedTitles)
{
    instala_registro();
    auto f = abre();
    QTest::keyClick(f->bdCampo[1], Qt::Key_F5);
    QTest::keyClick(f->bdCampo[1], Qt::Key_F8);
    EXPECT_EQ(f->lvEstadisticas->topLevelItemCount(), 0);
    EXPECT_TRUE(impresos.empty());

    f->tabFichero->setCurrentIndex(1);
    EXPECT_TRUE(f->lvEstadisticas->hasFocus());
    QTest::keyClick(f->lvEstadisticas, Qt::Key_F8); // before the figures: the page header alone
    QTest::keyClick(f->lvEstadisticas, Qt::Key_F5, Qt::ShiftModifier); // nothing
    EXPECT_EQ(f->lvEstadisticas->topLevelItemCount(), 0);
    QTest::keyClick(f->lvEstadisticas, Qt::Key_F5);
    ASSERT_EQ(f->lvEstadisticas->topLevelItemCount(), 15);
    EXPECT_EQ(f->lvEstadisticas->topLevelItem(0)->text(0), QStringLiteral("Saldo Actual"));
    EXPECT_EQ(f->lvEstadisticas->topLevelItem(1)->text(1), QStringLiteral("0"));
    QTest::keyClick(f->lvEstadisticas, Qt::Key_F9);
    EXPECT_TRUE(boton(f->toolEstadisticas, "imprimir")->isEnabled());

    f->chkFecha[1]->click();
    f->texFecha[2]->setText(QStringLiteral("01-01-2024"));
    f->texFecha[3]->setText(QStringLiteral("31-12-2024"));
    boton(f->toolEstadisticas, "imprimir")->trigger();

    f->tabFichero->setCurrentIndex(2);
    QTest::keyClick(f->lvAcumulados, Qt::Key_F9);

    struct Esperado {
        const char* lista;
        int filas;
        const char* titulo;
        bool solo;
        const char* subtitulo;
    };
    const Esperado esperados[] = {
        { "lvEstadisticas", 0, "Estadísticas de la caja : 3 - Comedor", false, "" },
        { "lvEstadisticas", 15, "Estadísticas de la caja : 3 - Comedor", true, "" },
        { "lvEstadisticas", 0, "Estadísticas de la caja : 3 - Comedor", false, "Desde 01-01-2024 Hasta 31-12-2024" },
        { "lvAcumulados", 0, "Acumulados de la caja : 3 - Comedor", true, "" },
    };
    ASSERT_EQ(impresos.size(), std::size(esperados));
    for (size_t i = 0; i < impresos.size(); ++i) {
        const Impreso& p = impresos[i];
        const Esperado& e = esperados[i];
        EXPECT_EQ(p.lista, QString::fromUtf8(e.lista)) << i;
        EXPECT_EQ(p.filas, e.filas) << i;
        EXPECT_EQ(p.peticion.titulo, QString::fromUtf8(e.titulo)) << i;
        EXPECT_EQ(p.peticion.solo_seleccionadas, e.solo) << i;
        EXPECT_EQ(p.peticion.subtitulo1, QString::fromUtf8(e.subtitulo)) << i;
        EXPECT_TRUE(p.peticion.fin_documento && p.peticion.con_cabecera && !p.peticion.con_datos_empresa) << i;
    }
}

// The date filter: ticking it enables the boxes and focuses the "Desde"
// picker; a date picked lands in its box, even a disabled one, and empties
// the figures.
TEST_F(VentanaCajas, DateFilterAndPickers)
{
    auto f = abre();
    f->tabFichero->setCurrentIndex(1);
    EXPECT_FALSE(f->texFecha[2]->isEnabled());
    EXPECT_FALSE(f->etiFecha[3]->isEnabled());
    f->chkFecha[1]->click();
    EXPECT_TRUE(f->texFecha[2]->isEnabled());
    EXPECT_TRUE(f->etiFecha[3]->isEnabled());
    EXPECT_TRUE(f->DTPicker1[2]->hasFocus());
    f->chkFecha[1]->click();
    EXPECT_FALSE(f->texFecha[3]->isEnabled());
    boton(f->toolEstadisticas, "actualizar")->trigger();
    ASSERT_EQ(f->lvEstadisticas->topLevelItemCount(), 15);
    f->DTPicker1[3]->setDate(QDate(2024, 12, 31));
    EXPECT_EQ(f->texFecha[3]->text(), QStringLiteral("31-12-2024"));
    EXPECT_EQ(f->lvEstadisticas->topLevelItemCount(), 0);
    // A date of the documents tab leaves the figures alone.
    boton(f->toolEstadisticas, "actualizar")->trigger();
    f->DTPicker1[0]->setDate(QDate(2024, 1, 1));
    EXPECT_EQ(f->lvEstadisticas->topLevelItemCount(), 15);
    // Another till empties them.
    QTest::keyClick(f->lvEstadisticas, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(f->bdCampo[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(f->lvEstadisticas->topLevelItemCount(), 0);
}

TEST_F(VentanaCajas, TableAndChartViewsOfTheMonthlyTab)
{
    auto f = abre();
    f->tabFichero->setCurrentIndex(2);
    EXPECT_TRUE(f->lvAcumulados->isVisible());
    EXPECT_FALSE(f->graAcumulados->isVisible());
    QTest::keyClick(f->lvAcumulados, Qt::Key_F3);
    EXPECT_FALSE(f->lvAcumulados->isVisible());
    EXPECT_TRUE(f->graAcumulados->isVisible());
    EXPECT_TRUE(f->comAcumulados2->isVisible());
    QTest::keyClick(f->graAcumulados, Qt::Key_F2);
    EXPECT_TRUE(f->lvAcumulados->isVisible());
    EXPECT_FALSE(f->etiAcumulados[0]->isVisible());
    // F2 and F3 belong to the monthly tab only.
    f->tabFichero->setCurrentIndex(1);
    QTest::keyClick(f->lvEstadisticas, Qt::Key_F3);
    f->tabFichero->setCurrentIndex(2);
    EXPECT_TRUE(f->lvAcumulados->isVisible());
}

// Enter in the notes: a line break while they hold text; otherwise they are
// the last field and ask to save.
TEST_F(VentanaCajas, EnterInTheNotes)
{
    auto f = abre();
    f->texObservaciones->setFocus();
    QTest::keyClicks(f->texObservaciones, QStringLiteral("uno"));
    QTest::keyClick(f->texObservaciones, Qt::Key_Return);
    QTest::keyClicks(f->texObservaciones, QStringLiteral("dos"));
    EXPECT_EQ(f->logica().texto(LogicaCajas::Observaciones), QStringLiteral("uno\ndos"));
    EXPECT_TRUE(env.windows().messages().isEmpty());

    f->texObservaciones->clear();
    env.windows().answerMessage(MsgResult::Yes);
    QTest::keyClick(f->texObservaciones, Qt::Key_Return);
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("¿Guardar los datos de la caja actual?") });
    EXPECT_FALSE(f->logica().modificado());
    EXPECT_EQ(f->tabFichero->currentIndex(), 0);
    EXPECT_TRUE(f->bdCampo[LogicaCajas::Ubicacion]->hasFocus());

    // Without changes nothing is asked; Esc moves back.
    QTest::keyClick(f->texObservaciones, Qt::Key_Return);
    EXPECT_EQ(env.windows().messages().size(), 1);
}

// A quick add from another form's till-code field: the new till with that
// code, only the general tab, closed once stored.
TEST_F(VentanaCajas, QuickAddKeepsToTheGeneralTab)
{
    auto f = abre(QStringLiteral("12"));
    EXPECT_TRUE(f->logica().añadiendo());
    EXPECT_EQ(f->bdCampo[0]->text(), QStringLiteral("12"));
    EXPECT_TRUE(f->bdCampo[1]->hasFocus());
    for (int t = 1; t <= 3; ++t)
        EXPECT_FALSE(f->tabFichero->isTabEnabled(t));
    // Enter in the notes counts as the last field, even with text.
    f->bdCampo[1]->setText(QStringLiteral("Nueva"));
    f->texObservaciones->setPlainText(QStringLiteral("nota"));
    env.windows().answerMessage(MsgResult::Yes);
    QTest::keyClick(f->texObservaciones, Qt::Key_Return);
    QTest::qWait(10);
    EXPECT_FALSE(f->isVisible());
    auto rs = estado().BaseDatosEmpresa->openRecordset(
        QStringLiteral("SELECT Observaciones FROM Cajas WHERE Codigo = 12"), db::RecordsetType::Snapshot);
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(db::toText(rs->value(0)), QStringLiteral("nota"));
}

TEST_F(VentanaCajas, F12BetweenListAndFields)
{
    auto f = abre();
    QTest::keyClick(f->bdCampo[1], Qt::Key_F12);
    EXPECT_TRUE(f->lvLista->hasFocus());
    QTest::keyClick(f->lvLista, Qt::Key_F12);
    EXPECT_TRUE(f->bdCampo[1]->hasFocus());
}

// A till code typed in another form that the file lacks: the offer to add
// it opens the tills window on a new till with that code.
TEST_F(VentanaCajas, QuickAddFromATillCodeField)
{
    QWidget otra;
    auto* codigo = new QLineEdit(&otra);
    auto* nombre = new QLineEdit(&otra);
    codigo->setText(QStringLiteral("25"));
    env.windows().answerMessage(MsgResult::Yes);
    valida_codigo_tabla(codigo, nombre, QStringLiteral("Cajas"), QStringLiteral("Nombre"));
    frmcajas* f = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<frmcajas*>(w); c && c->isVisible())
            f = c;
    ASSERT_NE(f, nullptr);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_TRUE(f->logica().añadiendo());
    EXPECT_EQ(f->bdCampo[0]->text(), QStringLiteral("25"));
    f->bdCampo[1]->setText(QStringLiteral("Patio"));
    f->accion(QStringLiteral("guardar"))->trigger();
    QTest::qWait(20);
    EXPECT_EQ(db::toText(campo(25, QStringLiteral("Nombre"))), QStringLiteral("Patio"));
    EXPECT_EQ(env.windows().messages().first(), QStringLiteral("El código 25 no existe.\n¿Desea darlo de alta?"));
}

// An empty tills file: the focus waits on the tabs, and F12 from the list
// goes back to them.
TEST_F(VentanaCajas, EmptyFileFocusesTheTabs)
{
    estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM Cajas"));
    auto f = abre();
    EXPECT_TRUE(f->tabFichero->hasFocus());
    EXPECT_EQ(f->lvLista->columnCount(), 2);
    EXPECT_FALSE(f->lvEstadisticas->isEnabled());
    QTest::keyClick(f->tabFichero, Qt::Key_F12);
    EXPECT_TRUE(f->lvLista->hasFocus());
    QTest::keyClick(f->lvLista, Qt::Key_F12);
    EXPECT_TRUE(f->tabFichero->hasFocus());
}

// The till's opening balance typed in its box: under pesetas the point is the
// thousands mark and a fraction is refused in words; under euros the point is
// the decimal comma; a text that is no figure is refused when the box is left
// or the form saves, the box goes back to what it held and the file keeps
// its balance.
TEST_F(VentanaCajas, ElSaldoInicialTecleadoSeTomaComoSeVeOSeRechaza)
{
    struct Caso {
        int moneda;
        const char* teclas; // "#" Delete, "^" Home
        const char* en_caja;
        bool sale; // left before the save
        std::optional<double> guardado; // none: refused, the balance stays as it was
    };
    const Caso casos[] = {
        { 1, "1.500", "1.500", true, 1500 },
        { 1, "1.500", "1.500", false, 1500 },
        { 1, "1,5", "1,5", true, std::nullopt },
        { 1, "1,5", "1,5", false, std::nullopt },
        { 2, "1.5", "1,5", true, 1.5 },
        // "1.500,50" pasted ("v"), then Delete before its first digit.
        { 2, "v^#", ".500,50", false, std::nullopt },
        { 2, "v^#", ".500,50", true, std::nullopt },
        { 2, "v", "1.500,50", true, 1500.5 },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.teclas) + (c.moneda == 1 ? " pesetas" : " euros") + (c.sale ? " leaving" : ""));
        estado().MonedaPrincipal = int16_t(c.moneda);
        const double inicial = 7;
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE Cajas SET [Saldo Inicial] = ?"), { inicial });
        auto f = abre();
        f->logica().mueve_primer_registro();
        QLineEdit* caja = f->bdCampo[LogicaCajas::SaldoInicial];
        caja->setFocus();
        const QString al_entrar = caja->text();
        caja->selectAll();
        for (const char ch : std::string(c.teclas)) {
            if (ch == '#')
                QTest::keyClick(caja, Qt::Key_Delete);
            else if (ch == '^')
                QTest::keyClick(caja, Qt::Key_Home);
            else if (ch == 'v') {
                QApplication::clipboard()->setText(QStringLiteral("1.500,50"));
                QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
            } else
                QTest::keyClick(caja, ch);
        }
        EXPECT_EQ(caja->text(), QString::fromUtf8(c.en_caja));
        env.windows().clear();
        if (c.sale)
            f->bdCampo[LogicaCajas::Nombre]->setFocus();
        f->accion(QStringLiteral("guardar"))->trigger();
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT [Saldo Inicial] FROM Cajas WHERE Codigo = 1"), db::RecordsetType::Snapshot);
        if (c.guardado) {
            EXPECT_TRUE(env.windows().messages().isEmpty()) << env.windows().messages().join(u'|').toStdString();
            EXPECT_NEAR(db::toDouble(rs->value(0)), *c.guardado, 1e-9);
        } else {
            ASSERT_EQ(env.windows().messages().size(), 1);
            EXPECT_TRUE(env.windows().messages()[0].startsWith(QStringLiteral("La cifra «")));
            EXPECT_NEAR(db::toDouble(rs->value(0)), inicial, 1e-9);
            EXPECT_EQ(caja->text(), al_entrar);
        }
    }
}
