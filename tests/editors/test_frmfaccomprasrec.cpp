// The rectifying purchase invoice window as its menu entry opens it: the last
// invoice of its own kind with its stored payments, the invoice wording, and
// Cancel at the close question keeping the window and its changes.
#include "core/consultas.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "editors/frmfacventas.h"
#include "editors/registro.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "pos/registro.h"
#include "tests/editors/empresa_editor.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vq;
using editores::frmFacVentas;

namespace {

// Supplier 5 has two rectifying invoices, 1 and 2, and no method of payment. The two payments both
// carry invoice number 2 and differ in Rectificativa: payment 1, of -7, belongs to the rectifying
// invoice, and payment 2, of 30, to an ordinary one. Filtering by number alone would therefore
// list both.
class VentanaFacComprasRec : public ::testing::Test {
protected:
    void SetUp() override
    {
        carpeta.añade_usuario(QStringLiteral("ANA"), QStringLiteral("Ana"), {},
            { QStringLiteral("C81"), QStringLiteral("C82"), QStringLiteral("C83"), QStringLiteral("C84") });
        carpeta.abre();
        test::EmpresaEditor::prepara_estado();
        estado().UsuarioActual = QStringLiteral("ANA");
        pos::registra_modulo();
        editores::registra_modulo();
        carpeta.añade_fila(QStringLiteral("Proveedores"),
            { { QStringLiteral("Codigo"), 5 }, { QStringLiteral("Razon Social"), QStringLiteral("Mayorista") } });
        // The number is also the day in March and the ending of the supplier's reference, so the
        // last invoice is recognised by "R-2".
        for (int n : { 1, 2 })
            carpeta.añade_fila(QStringLiteral("Cabecera Facturas Rectificativas de Compra"),
                { { QStringLiteral("Numero"), n }, { QStringLiteral("Fecha"), QDate(2024, 3, n) },
                    { QStringLiteral("Proveedor"), 5 }, { QStringLiteral("Moneda"), 2 },
                    { QStringLiteral("Su Factura"), QStringLiteral("R-%1").arg(n) } });
        // A purchase invoice numbered 2 has a payment of its own.
        carpeta.añade_filas(QStringLiteral("Pagos a Proveedores"),
            { { { QStringLiteral("Numero Pago"), 1 }, { QStringLiteral("Factura"), 2 },
                  { QStringLiteral("Rectificativa"), true }, { QStringLiteral("Importe"), -7 } },
                { { QStringLiteral("Numero Pago"), 2 }, { QStringLiteral("Factura"), 2 },
                    { QStringLiteral("Rectificativa"), false }, { QStringLiteral("Importe"), 30 } } });
    }
    void TearDown() override
    {
        // Releases the globally held database while the folder and the environment are still
        // there.
        estado().BaseDatosEmpresa.reset();
        cierra_base_usuarios();
    }

    // Comes first because the folder is built from it.
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
};

} // namespace

TEST_F(VentanaFacComprasRec, TheMenuEntryOpensTheLastOneAndCancelAtCloseKeepsTheChanges)
{
    // Held by a plain pointer, as the window is closed twice and used in between; the test deletes
    // it itself at the end.
    auto* f = static_cast<frmFacVentas*>(crea_formulario(QStringLiteral("frmFacComprasRec")));
    ASSERT_NE(f, nullptr);
    // The registered name chooses the window and this entry the kind of document; it is set before
    // the window is shown.
    pon_entrada(f, EntradaVentana::NombreDocumento, QStringLiteral("Facturas Rectificativas de Compra"));
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    ASSERT_TRUE(f->cargado());
    editores::EditorDocumento& l = *f->logica();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Facturas Rectificativas de Compra"));
    EXPECT_EQ(l.texto_campo(0), QStringLiteral("2"));
    EXPECT_EQ(l.texto_campo(3), QStringLiteral("R-2"));
    EXPECT_EQ(f->etiCampo[83]->text(), QStringLiteral("Su Nº Factura:"));
    // Two payments are stored for invoice number 2, so a count of one shows that the rectifying
    // mark is taken into account; the next check confirms it is payment 1.
    ASSERT_EQ(f->lvRecibos->topLevelItemCount(), 1); // its own payment only
    EXPECT_EQ(f->lvRecibos->topLevelItem(0)->text(0), QStringLiteral("1"));

    // Changed through the editor and not by typing; it is enough to mark the document as modified,
    // which is what makes closing ask.
    l.cambia_campo(5, QStringLiteral("pendiente"));
    // Queued before close, because the question is asked inside that call. With Cancel, close
    // returns false.
    env.windows().answerMessage(MsgResult::Cancel);
    EXPECT_FALSE(f->close());
    // Cancel neither saves nor discards: the document is still marked as modified and the new text
    // is still there.
    EXPECT_TRUE(l.DocumentoModificado());
    EXPECT_EQ(l.texto_campo(5), QStringLiteral("pendiente"));
    // As the change is still pending, the second close asks again, and No lets the window go.
    env.windows().answerMessage(MsgResult::No);
    EXPECT_TRUE(f->close());
    // One question for each close; the count also shows that opening the window raised no message.
    EXPECT_EQ(env.windows().messages().size(), 2);
    // Closing has not destroyed the window, so it is freed here.
    delete f;
}
