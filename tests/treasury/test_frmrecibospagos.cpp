// The window of the entries: opened by name with its kind as the menu and
// the record opener do, its toolbar, its extra controls and keys.
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "tests/treasury/empresa_tesoreria.h"
#include "treasury/frmbic.h"
#include "treasury/frmrecibospagos.h"
#include "treasury/registro.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::tesoreria;
using R = LogicaRecibos;

namespace {

// Each test goes through the form registry, so the window is made by name just as the program
// makes it.
class VentanaRecibos : public test::EmpresaTesoreria {
protected:
    // The base sets up the company first, then the module registers its windows. Without that
    // registration crea_formulario would not know "frmRecibosPagos".
    void SetUp() override
    {
        EmpresaTesoreria::SetUp();
        registra_modulo();
    }
    // Hands over a window that is built but not yet shown; the caller owns it. An empty codigo
    // sets no search code, and the window then chooses its entry itself.
    std::unique_ptr<frmRecibosPagos> abre(const QString& tipo, const QString& codigo = {})
    {
        std::unique_ptr<frmRecibosPagos> w(
            static_cast<frmRecibosPagos*>(crea_formulario(QStringLiteral("frmRecibosPagos"))));
        // The record opener sets the code before the kind.
        if (!codigo.isEmpty())
            pon_entrada(w.get(), EntradaVentana::CodigoBusqueda, codigo);
        // Giving the kind is what builds the form: ficha() can be used right after this, before
        // show(), and stays null when the kind is unknown.
        pon_entrada(w.get(), EntradaVentana::NombreDocumento, tipo);
        return w;
    }
};

TEST_F(VentanaRecibos, OpensTheKindNamedWithItsToolbarAndRecord)
{
    auto w = abre(QStringLiteral("Recibos de Clientes"), QStringLiteral("10"));
    ASSERT_NE(w->ficha(), nullptr);
    w->show();
    // The code asked for is looked up when the window is activated, so the window is made active
    // and the event loop gets 20 ms to deliver that.
    QApplication::setActiveWindow(w.get());
    QTest::qWait(20);
    FichaRecibosPagos& f = *w->ficha();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Recibos de Clientes"));
    EXPECT_EQ(f.recibos().texto(R::Numero), QStringLiteral("10")); // the code asked for
    QStringList claves;
    // Separators are written as "|", so the one string compared below fixes the order of the
    // buttons and their grouping at once.
    for (QAction* a : f.toolFichero->actions())
        claves << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    EXPECT_EQ(claves.join(u' '),
        QStringLiteral("guardar cancelar | añadir eliminar | primero anterior siguiente ultimo | actualizar buscar | "
                       "imprimir banco | ayuda salir"));
    EXPECT_TRUE(f.accion(QStringLiteral("banco"))->isVisible());
    EXPECT_TRUE(f.accion(QStringLiteral("banco"))->isEnabled());
    EXPECT_EQ(f.accion(QStringLiteral("banco"))->toolTip(), QStringLiteral("Emisión para Banco (Ctrl+9)"));
    // "banco" opens the remittance window, without blocking this one.
    f.accion(QStringLiteral("banco"))->trigger();
    // This search runs while the remittance window is still open. Had it been opened modally,
    // trigger() would return only after it closed, and no visible window would be found.
    QWidget* remesa = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == u"frmEmisionRecibos" && t->isVisible())
            remesa = t;
    ASSERT_NE(remesa, nullptr);
    EXPECT_EQ(remesa->windowTitle(), QStringLiteral("Emisión de Recibos"));
    remesa->close();
    EXPECT_EQ(f.etiNombre3->text(), QStringLiteral("Hostal Mar"));
    EXPECT_EQ(f.etiNombre1->text(), QStringLiteral("Euros"));
    EXPECT_EQ(f.comEstado->currentText(), QStringLiteral("Pendiente"));
    // One row for each of the entries 10, 11 and 12 of the test company.
    EXPECT_EQ(f.lvLista->topLevelItemCount(), 3);
    EXPECT_EQ(f.lvLista->headerItem()->text(2), QStringLiteral("Cliente"));
    EXPECT_EQ(f.etiCampo[R::Documento]->text(), QStringLiteral("Factura:"));
    EXPECT_EQ(f.timerBuscar3->interval(), 250);

    // Picking a state in the list marks the entry changed.
    f.comEstado->setCurrentIndex(0);
    // setCurrentIndex does not emit activated(), which Qt keeps for a choice made by the user, so
    // the signal is sent by hand. Index 0 is "Pagado".
    emit f.comEstado->activated(0);
    EXPECT_TRUE(f.recibos().modificado());
    EXPECT_EQ(f.recibos().Estado(), QStringLiteral("Pagado"));
    // Drops the picked state, so that the window closes with no change pending.
    f.recibos().cancela_cambios();
    w->close();
}

// The IBAN box keeps the country and check digits; a whole IBAN pasted
// there is not cut to them but spread over the account's boxes, and one
// that cannot be is told, not lost.
TEST_F(VentanaRecibos, AWholeIbanPastedInTheIbanBoxFillsTheAccount)
{
    auto w = abre(QStringLiteral("Recibos de Clientes"), QStringLiteral("10"));
    w->show();
    QApplication::setActiveWindow(w.get());
    QTest::qWait(20);
    FichaRecibosPagos& f = *w->ficha();
    ASSERT_EQ(f.recibos().texto(R::Numero), QStringLiteral("10"));
    QLineEdit* iban = f.bdCampo[R::IBAN];
    // The account boxes are emptied first, so whatever they hold later can only have come from the
    // pasted IBAN.
    for (QLineEdit* c : { f.bdCampo[R::Entidad], f.bdCampo[R::Sucursal], f.bdCampo[R::DC], f.bdCampo[R::Cuenta] })
        c->clear();
    iban->clear();
    // insert() goes in at the cursor as a paste does and obeys the box's length limit and
    // validator. The text has 29 characters with its blanks, and the next check shows that none is
    // cut.
    iban->insert(QStringLiteral("ES91 2100 0418 4502 0005 1332"));
    EXPECT_EQ(iban->text(), QStringLiteral("ES91 2100 0418 4502 0005 1332"));
    // The check on leaving is called directly instead of moving the focus. It splits the text into
    // ES91, 2100, 0418, 45 and 0200051332, dropping the blanks.
    f.recibos().comprueba_al_salir(R::IBAN);
    EXPECT_EQ(iban->text(), QStringLiteral("ES91"));
    EXPECT_EQ(f.bdCampo[R::Entidad]->text(), QStringLiteral("2100"));
    EXPECT_EQ(f.bdCampo[R::Sucursal]->text(), QStringLiteral("0418"));
    EXPECT_EQ(f.bdCampo[R::DC]->text(), QStringLiteral("45"));
    EXPECT_EQ(f.bdCampo[R::Cuenta]->text(), QStringLiteral("0200051332"));
    EXPECT_TRUE(env.windows().messages().isEmpty());
    EXPECT_TRUE(f.recibos().guarda_registro());
    // The stored column also holds just the four characters; the rest of the number is kept in the
    // account's own columns.
    EXPECT_EQ(db::toText(recibo_columna(10, "IBAN")), QStringLiteral("ES91"));
    EXPECT_EQ(db::toText(recibo_columna(10, "Cuenta")), QStringLiteral("0200051332"));

    // A foreign IBAN, a Spanish one with wrong check digits, and one whose
    // IBAN digits are right for an account whose own DC is wrong: told, kept
    // as typed, and the entry is not saved with it.
    for (const char* malo :
        { "DE89 3704 0044 0532 0130 00", "ES00 2100 0418 4502 0005 1332", "ES29 2100 0418 4602 0005 1332" }) {
        // Messages pile up until cleared, so each round starts from none and the count of one
        // below belongs to this IBAN.
        env.windows().clear();
        iban->clear();
        iban->insert(QString::fromUtf8(malo));
        f.recibos().comprueba_al_salir(R::IBAN);
        EXPECT_EQ(iban->text(), QString::fromUtf8(malo));
        ASSERT_EQ(env.windows().messages().size(), 1) << malo;
        EXPECT_TRUE(env.windows().messages()[0].contains(QString::fromUtf8(malo))) << malo;
        env.windows().clear();
        // Saving makes its own check and refuses, although the box was already left once. The
        // table keeps ES91 from the save before the loop.
        EXPECT_FALSE(f.recibos().guarda_registro()) << malo;
        EXPECT_EQ(db::toText(recibo_columna(10, "IBAN")), QStringLiteral("ES91"));
    }
    // The last refused IBAN is still in the box; cancelling discards it before the window closes.
    f.recibos().cancela_cambios();
    w->close();
}

TEST_F(VentanaRecibos, SupplierPaymentsHideTheRemittanceButtonYetCtrl9Asks)
{
    auto w = abre(QStringLiteral("Pagos a Proveedores"));
    w->show();
    FichaRecibosPagos& f = *w->ficha();
    EXPECT_FALSE(f.accion(QStringLiteral("banco"))->isVisible());
    int abiertas = 0;
    // Takes the place of the real remittance window under the same name, so openings are counted
    // without building it.
    registra_formulario(QStringLiteral("frmEmisionRecibos"), [&abiertas] {
        ++abiertas;
        return new QWidget;
    });
    // The key is sent to a text box and not to the window, which shows that the shortcut also
    // works while a field is being edited, and with its button hidden.
    f.bdCampo[R::Descripcion]->setFocus();
    QTest::keyClick(f.bdCampo[R::Descripcion], Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(abiertas, 1);
    EXPECT_EQ(f.etiCampo[R::Parte]->text(), QStringLiteral("Proveedor:"));
    for (QWidget* v : QApplication::topLevelWidgets())
        if (v != w.get() && v->isVisible() && !qobject_cast<QWidget*>(v->parent()))
            v->close();
    w->close();
}

// A kind outside the six gives no form at all: ficha() stays null and the message names the kind
// that was asked for.
TEST_F(VentanaRecibos, UnknownKindShowsTheErrorAndCloses)
{
    auto w = abre(QStringLiteral("Gastos"));
    EXPECT_EQ(w->ficha(), nullptr);
    EXPECT_TRUE(env.windows().messages().last().contains(QStringLiteral("Gastos")));
}

TEST_F(VentanaRecibos, BankFormHintsInItsOwnStatusBar)
{
    registra_modulo();
    std::unique_ptr<QWidget> w(crea_formulario(QStringLiteral("frmBic")));
    // A checked cast: it gives null if the name were registered to another class, and the test
    // stops there.
    auto* f = qobject_cast<frmBic*>(w.get());
    ASSERT_NE(f, nullptr);
    QStringList claves;
    for (QAction* a : f->toolFichero->actions())
        if (!a->isSeparator())
            claves << a->objectName();
    EXPECT_EQ(claves.size(), 12);
    EXPECT_FALSE(claves.contains(QStringLiteral("duplicar")));
    EXPECT_EQ(f->accion(QStringLiteral("guardar"))->toolTip(), QStringLiteral("Guardar (F9, Ctrl+G)"));
    // Stands for the mouse passing over the button. The hint must land in PanelFichero, the status
    // bar of this same window.
    emit f->accion(QStringLiteral("guardar"))->hovered();
    EXPECT_EQ(f->PanelFichero->currentMessage(), QStringLiteral("Guarda los datos de la Codigos BIC actual en disco."));
    EXPECT_TRUE(f->bdCampo[0]->font().bold());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Bic"));
}

} // namespace
