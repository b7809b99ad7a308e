// Registering a supplier's pending purchase delivery notes into one purchase
// invoice: the pending notes and their totals, the schedule, the invoice with
// its reference lines, marks and payments, and a note another terminal took
// meanwhile.

#include "core/estado.h"
#include "core/mdlglobal.h"
#include "documents/documentos.h"
#include "editors/facturacionalbaranes.h"
#include "tests/editors/empresa_editor.h"

namespace vq::editores {
namespace {

    // The fixture stores two suppliers with pending and invoiced delivery notes, and the tests
    // turn the pending ones of supplier 5 into a single purchase invoice through the invoicing
    // window. The usual path is to open the window, start an invoice, enter the supplier, add the
    // notes offered and create the invoice. The results are then read both from the window and
    // from the tables. Notes must be stored before the supplier is entered, since the list of
    // available notes is read right after that.
    class RegistroCompras : public test::EmpresaEditor {
    protected:
        void SetUp() override
        {
            EmpresaEditor::SetUp();
            estado().EstadoEmpresa = QStringLiteral("Pendiente");
            estado().CajaPagos = 4;
            // Halves at 30 and 60 days. From 5 March that gives 4 April and 4 May.
            carpeta.añade_fila(QStringLiteral("Formas de Pago"),
                test::fila_editor({ { "Codigo", 7 }, { "Nombre", QStringLiteral("30-60") }, { "Numero Pagos", 2 },
                    { "Dias Pago 1", 30 }, { "Dias Pago 2", 60 }, { "Porcentaje Pago 1", 50 },
                    { "Porcentaje Pago 2", 50 } }));
            // Only supplier 5 has a payment method, and no payment day, so the due dates stay as
            // counted.
            carpeta.añade_filas(QStringLiteral("Proveedores"),
                { test::fila_editor(
                      { { "Codigo", 5 }, { "Razon Social", QStringLiteral("Mayorista") }, { "Forma de Pago", 7 } }),
                    test::fila_editor({ { "Codigo", 6 }, { "Razon Social", QStringLiteral("Otro") } }) });
            // Supplier 5: notes 15 and 156 pending, 16 invoiced; 20 is supplier 6's.
            nota(15, 5, false, { { QStringLiteral("A"), 2, 10, 0, 21 } }); // 24.20
            nota(156, 5, false, { { QStringLiteral("D"), 1, 100, 0, 21 }, { QStringLiteral("A"), 1, 5, 0, 0 } }); // 126
            // Notes 16 and 20 must never be offered: one is already invoiced, the other belongs to
            // another supplier.
            nota(16, 5, true, { { QStringLiteral("A"), 1, 1 } });
            nota(20, 6, false, { { QStringLiteral("A"), 1, 1 } });
        }
        // Currency 2 is the default, the one the totals are compared in; the test with a note in
        // pesetas passes 1.
        void nota(
            int numero, int proveedor, bool facturado, const std::vector<test::LineaGuardada>& lineas, int moneda = 2)
        {
            carpeta.añade_fila(QStringLiteral("Cabecera Albaranes de Compra"),
                test::fila_editor({ { "Numero", numero }, { "Fecha", QDate(2024, 3, 1) }, { "Proveedor", proveedor },
                    { "Moneda", moneda }, { "Facturado", facturado } }));
            // Lines are numbered from 1 in the order given.
            int n = 0;
            for (const test::LineaGuardada& l : lineas)
                carpeta.añade_fila(QStringLiteral("Lineas Albaranes de Compra"),
                    test::fila_editor({ { "Numero", numero }, { "Linea", ++n }, { "Articulo", l.articulo },
                        { "Cantidad", l.cantidad }, { "Precio", l.precio }, { "IVA", l.iva } }));
        }
        // Gives back a window with a new invoice begun for supplier 5 and no note added yet.
        std::unique_ptr<FacturacionAlbaranes> ventana()
        {
            auto f = std::make_unique<FacturacionAlbaranes>(perfil_facturar_proveedor());
            f->carga();
            f->nueva_factura(true);
            f->cambia_campo(1, QStringLiteral("05-03-2024"));
            f->cambia_campo(3, QStringLiteral("F-900"));
            f->cambia_campo(4, QStringLiteral("5"));
            // Changing the field is followed by leaving it, as a user would. Tests expect the
            // notes and the payment method to be there once this function returns.
            f->sale_campo(4);
            return f;
        }
    };

    // The window is built by hand here, because ventana() would already have begun an invoice.
    TEST_F(RegistroCompras, OpensIdleAndATakenNumberIsAPurchaseInvoices)
    {
        auto f = std::make_unique<FacturacionAlbaranes>(perfil_facturar_proveedor());
        f->carga();
        EXPECT_FALSE(f->AnadiendoFactura());
        EXPECT_FALSE(f->DatosModificados());
        EXPECT_TRUE(f->grupo_barra(1)); // añadir, ayuda, salir
        EXPECT_FALSE(f->grupo_barra(2)); // guardar, cancelar
        EXPECT_TRUE(f->texto_campo(0).isEmpty());
        EXPECT_TRUE(ventanas().messages().isEmpty());

        // Stored after carga(), so the clash can only be found by looking at the table again.
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Compra"),
            test::fila_editor(
                { { "Numero", 12 }, { "Fecha", QDate(2024, 3, 1) }, { "Proveedor", 5 }, { "Moneda", 2 } }));
        f->nueva_factura(true);
        ASSERT_TRUE(f->AnadiendoFactura());
        f->cambia_campo(0, QStringLiteral("12"));
        f->sale_campo(0);
        // The whole list is compared, so a second message would fail too.
        EXPECT_EQ(ventanas().messages(), QStringList { QStringLiteral("La factura de compra nº 12 ya existe.") });
    }

    // Follows one registration from the list of notes to the stored invoice, its payments and the
    // marks on the notes.
    TEST_F(RegistroCompras, TwoNotesBecomeOneInvoiceWithItsPayments)
    {
        auto f = ventana();
        ASSERT_EQ(f->disponibles().size(), 2u);
        EXPECT_EQ(f->disponibles()[0].numero, 15);
        EXPECT_EQ(f->disponibles()[1].numero, 156);
        EXPECT_EQ(f->texto_campo(8), QStringLiteral("7")); // the supplier's payment method
        f->agrega_todos();
        ASSERT_TRUE(f->importes());
        // 24,20 of note 15 plus 126 of note 156, where 121 carries tax and 5 does not.
        EXPECT_EQ(f->importes()->total, Currency::fromDouble(150.20));
        ASSERT_EQ(f->recibos().size(), 2u);
        EXPECT_EQ(f->recibos()[0].vencimiento, QDate(2024, 4, 4));
        EXPECT_EQ(f->recibos()[0].importe + f->recibos()[1].importe, Currency::fromDouble(150.20));
        // Read after the notes are stored and before the invoice is created, so the later
        // comparison covers the registration alone.
        const double stock_a = db::toDouble(valor(QStringLiteral("SELECT Stock FROM Articulos WHERE Referencia='A'")));

        ASSERT_TRUE(f->crea_factura_seleccion()) << ventanas().messages().join(u'\n').toStdString();
        EXPECT_EQ(ventanas().messages().value(0), QStringLiteral("Factura de Compra nº 1 creada correctamente."));
        EXPECT_EQ(valor(QStringLiteral("SELECT [Su Factura] FROM [Cabecera Facturas de Compra] WHERE Numero=1")),
            QStringLiteral("F-900"));
        // The reference is the prefix ALBARA with the note's number, one line for each note.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Compra] WHERE Numero=1 AND "
                                        "Articulo IN ('ALBARA15', 'ALBARA156')")),
            2);
        for (int n : { 15, 156 })
            EXPECT_EQ(valor(QStringLiteral("SELECT Documento FROM [Cabecera Albaranes de Compra] WHERE Numero=?"), { n }),
                QStringLiteral("En Factura Compra nº 1"));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Pagos a Proveedores] WHERE Factura=1 AND Proveedor=5 "
                                        "AND Descripcion='Pago Factura Compra nº 1 del 05-03-2024'")),
            2);
        // Registering moves no stock: it moved when the notes were entered.
        EXPECT_EQ(db::toDouble(valor(QStringLiteral("SELECT Stock FROM Articulos WHERE Referencia='A'"))), stock_a);
        // A successful registration ends the entry, unlike the refused one in the last test.
        EXPECT_FALSE(f->AnadiendoFactura());
    }

    // A note of 121,00 euros kept in pesetas (20.133) beside one of 24,20
    // euros: the window, the registered invoice and its payments say 145,20.
    TEST_F(RegistroCompras, ANoteInPesetasIsRegisteredConverted)
    {
        // Leaves note 15 as the only one in euros, so the total is its 24,20 and the converted
        // note.
        base().execute(QStringLiteral("DELETE FROM [Cabecera Albaranes de Compra] WHERE Numero=156"));
        // 16.639 plus 21 % is 20.133 pesetas; at 166,386 to the euro that is 121,00, with a base
        // of 100,00.
        nota(157, 5, false, { { QStringLiteral("D"), 1, 16639, 0, 21 } }, 1);
        auto f = ventana();
        f->agrega_todos();
        ASSERT_TRUE(f->importes());
        EXPECT_EQ(f->importes()->total, Currency::fromDouble(145.20));
        ASSERT_TRUE(f->crea_factura_seleccion()) << ventanas().messages().join(u'\n').toStdString();
        // Worked out again from the stored invoice, so an amount left in pesetas in the tables
        // would show here even if the window were right. The base is 20 plus 100.
        const documentos::TotalesDocumento t = documentos::calcula_documento(1, QStringLiteral("Facturas de Compra"));
        EXPECT_EQ(t.imp_baseim, Currency::fromInt(120));
        EXPECT_EQ(t.imp_total, Currency::fromDouble(145.20));
        EXPECT_EQ(
            db::toCurrency(valor(QStringLiteral("SELECT Sum(Importe) FROM [Pagos a Proveedores] WHERE Factura=1"))),
            Currency::fromDouble(145.20));
    }

    // The note is taken after it was added to the invoice, so the window's own list is out of date
    // when the invoice is created.
    TEST_F(RegistroCompras, ANoteTakenMeanwhileRefusesTheInvoiceNamingIt)
    {
        auto f = ventana();
        f->agrega_todos();
        {
            // A second connection plays the other terminal. The block closes it before the invoice
            // is attempted.
            auto otra = abrir_base_datos(carpeta.ruta(test::kEmpresa01));
            otra->execute(QStringLiteral("UPDATE [Cabecera Albaranes de Compra] SET Facturado=? WHERE Numero=156"),
                db::Params { true });
        }
        EXPECT_FALSE(f->crea_factura_seleccion());
        ASSERT_EQ(ventanas().messages().size(), 1);
        EXPECT_TRUE(ventanas().messages().value(0).contains(QStringLiteral("156")))
            << ventanas().messages().value(0).toStdString();
        // The refusal covers the whole invoice: note 15 was still free, yet nothing is stored for
        // it either.
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Compra]")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Pagos a Proveedores]")), 0);
        EXPECT_TRUE(f->AnadiendoFactura()); // the invoice stays on screen
    }

} // namespace
} // namespace vq::editores
