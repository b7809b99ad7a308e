// Invoicing pending delivery notes: choosing them, their totals and the
// payment schedule, writing the invoice (by note and by article), a note
// another terminal invoiced meanwhile, a write killed half way, printing, and
// the run over every customer.

#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "documents/documentos.h"
#include "editors/facturacionalbaranes.h"
#include "platform/paths.h"
#include "printing/documentospapel.h"
#include "tests/editors/empresa_editor.h"
#include "tests/support/calculoexacto.h"
#include "tests/support/hijomatado.h"

#include <QFileInfo>
#include <QTextStream>
#include <QThread>
#include <map>
#include <random>

namespace vq::editores {
namespace {

    // The document name handed to documento() for a note; the SQL below reaches the same notes
    // through the table whose name is Cabecera followed by this text, so the two have to stay in
    // step.
    const QString kAlbaranes = QStringLiteral("Albaranes de Venta");

    // Each test stores its notes, opens a window with ventana(), types a customer and moves notes
    // into the selection, then checks both the window's figures and the rows written. Customers 1
    // to 3 start on payment method 5, one receipt at 30 days, and a test that needs three
    // instalments switches customer 1 to method 6 before it opens the window.
    class Facturacion : public test::EmpresaEditor {
    protected:
        void SetUp() override
        {
            EmpresaEditor::SetUp();
            estado().EstadoEmpresa = QStringLiteral("Pendiente");
            // Payment methods: 5 one instalment at 30 days; 6 three instalments.
            carpeta.añade_filas(QStringLiteral("Formas de Pago"),
                { test::fila_editor({ { "Codigo", 5 }, { "Nombre", QStringLiteral("30 días") }, { "Numero Pagos", 1 },
                      { "Dias Pago 1", 30 }, { "Porcentaje Pago 1", 100 } }),
                    test::fila_editor({ { "Codigo", 6 }, { "Nombre", QStringLiteral("30-60-90") },
                        { "Numero Pagos", 3 }, { "Dias Pago 1", 30 }, { "Dias Pago 2", 60 }, { "Dias Pago 3", 90 },
                        { "Porcentaje Pago 1", 33.33 }, { "Porcentaje Pago 2", 33.33 },
                        { "Porcentaje Pago 3", 33.34 } }) });
            // Customer 1 is updated rather than added because it already exists when this runs.
            // Its bank is the one that the receipts of the selection totals test are expected to
            // carry.
            base().execute(QStringLiteral("UPDATE Clientes SET [Forma de Pago]=5, [Banco]='Caja Sur' WHERE Codigo=1"));
            carpeta.añade_filas(QStringLiteral("Clientes"),
                { test::fila_editor(
                      { { "Codigo", 2 }, { "Razon Social", QStringLiteral("Café Luz") }, { "Forma de Pago", 5 } }),
                    test::fila_editor({ { "Codigo", 3 }, { "Razon Social", QStringLiteral("Mesón Río") },
                        { "Forma de Pago", 5 } }) });
        }

        // A delivery note of the customer with one line per (article, quantity, price), no tax.
        void albaran(int numero, int cliente, const std::vector<test::LineaGuardada>& lineas, int moneda = 2)
        {
            // Moneda 2 is euros and 1 is pesetas, and the line prices are in the note's own
            // currency: a price of 16639 with moneda 1 means pesetas, about 100 euros.
            documento(kAlbaranes, numero, test::fila_editor({ { "Cliente", cliente }, { "Moneda", moneda } }), lineas);
        }
        static test::LineaGuardada linea(const char* articulo, double cantidad, double precio, double iva = 0)
        {
            // The 0 between price and tax is the line discount in percent. The surcharge that may
            // follow the tax is left at its default, so the generated tests build their lines by
            // hand when they need a discount or a surcharge.
            return { QString::fromUtf8(articulo), cantidad, precio, 0, iva };
        }

        std::unique_ptr<FacturacionAlbaranes> ventana(const PerfilFacturacion& p = perfil_facturar_cliente())
        {
            // carga() does the opening work, such as proposing the next invoice number or refusing
            // a user without the right. Rows that the opening depends on, like earlier invoices,
            // print formats and the current user, therefore have to be in place before this is
            // called.
            auto f = std::make_unique<FacturacionAlbaranes>(p);
            f->carga();
            return f;
        }
        static void cliente(FacturacionAlbaranes& f, const QString& codigo)
        {
            // The two calls stand for typing the code and then leaving the field. The customer's
            // pending notes are expected in disponibles() only after both, so a test that wants
            // the customer typed but not yet accepted calls cambia_campo alone.
            f.cambia_campo(4, codigo);
            f.sale_campo(4);
        }
        static QList<int32_t> numeros(const std::vector<AlbaranPendiente>& v)
        {
            // The numbers keep the order of the grid, so a comparison against this list checks the
            // order of the notes as well as which ones are there.
            QList<int32_t> r;
            for (const auto& a : v)
                r << a.numero;
            return r;
        }
        QString documento_de(int albaran)
        {
            // The text mark left on an invoiced note. Invoicing by note writes the invoice number
            // as it was typed, for example "En Factura nº 007", while invoicing by article writes
            // just "FACTURADO".
            return db::toText(valor(
                QStringLiteral("SELECT Documento FROM [Cabecera Albaranes de Venta] WHERE Numero=?"), { albaran }));
        }
        bool facturado(int albaran)
        {
            return db::toBool(valor(
                QStringLiteral("SELECT Facturado FROM [Cabecera Albaranes de Venta] WHERE Numero=?"), { albaran }));
        }
        // Counts the stored headers including those a test put there itself, so after a refused
        // creation the expected count is the number seeded, not necessarily 0.
        int facturas() { return cuenta(QStringLiteral("SELECT Count(*) FROM [Cabecera Facturas de Venta]")); }
    };

    TEST_F(Facturacion, TheWindowOpensEnteringANewInvoiceWithTheNextNumber)
    {
        // An empty invoice is enough to fix the numbering: the window proposes one more than the
        // stored 40.
        documento(QStringLiteral("Facturas de Venta"), 40, {}, {});
        auto f = ventana();
        EXPECT_TRUE(f->AnadiendoFactura());
        EXPECT_EQ(f->texto_campo(0), QStringLiteral("41"));
        EXPECT_EQ(f->texto_campo(1), formatea_valor(QVariant(QDate::currentDate())));
        EXPECT_EQ(f->nombre(1), QStringLiteral("Euros")); // main currency 2: the second name
        EXPECT_EQ(f->texto_impuesto1, QStringLiteral("Importe IVA:"));
        EXPECT_EQ(f->opcion_impresion, QStringLiteral("Preguntar"));
        EXPECT_EQ(f->PreguntaCambios,
            QStringLiteral("La Factura de Venta actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
        // The all-customers window waits, disabled, for its run.
        auto t = ventana(perfil_facturar_todo());
        EXPECT_FALSE(t->AnadiendoFactura());
        EXPECT_FALSE(t->edicion_habilitada());
        EXPECT_TRUE(t->texto_campo(0).isEmpty());
    }

    TEST_F(Facturacion, MovesKeepTheOrderAndSetTheButtons)
    {
        // One unit at a price equal to the note number makes each amount readable: 3 + 5 + 7 + 9 =
        // 24. Had note 4 of the other customer slipped in, the sum would be 28.
        for (int n : { 3, 5, 7, 9 })
            albaran(n, 1, { linea("A", 1, n) });
        albaran(4, 2, { linea("A", 1, 4) }); // another customer's
        auto f = ventana();
        cliente(*f, QStringLiteral("1"));
        EXPECT_EQ(numeros(f->disponibles()), (QList<int32_t> { 3, 5, 7, 9 }));
        EXPECT_EQ(*f->suma_disponibles(), Currency::fromDouble(24));
        EXPECT_FALSE(f->importes()); // nothing chosen: the labels stay empty
        EXPECT_EQ(*f->comision(), Currency());

        // One button press and the state expected after it. The steps run on a single window, so
        // each starts from the lists and current rows that the step before left, and inserting or
        // reordering a step changes what the later ones must expect. The flag agregar covers both
        // add buttons and quitar both remove buttons.
        struct Paso {
            const char* que;
            int fila; // the row picked first; -1 keeps the current one
            QList<int32_t> disponibles, seleccionados;
            bool agregar, quitar;
        };
        // The third step puts 3 back behind 5 and 7, and moving everything then appends the
        // available list as it stands to the 9 already chosen, which gives 9, 5, 7, 3. That order
        // matters because the invoice's reference lines follow the order of the selection.
        const Paso pasos[] = {
            { "agrega", 0, { 5, 7, 9 }, { 3 }, true, true },
            { "agrega", -1, { 5, 7 }, { 3, 9 }, true, true }, // the last row stays current
            { "quita", 0, { 5, 7, 3 }, { 9 }, true, true }, // back at the end, not in its place
            { "agrega_todos", -1, {}, { 9, 5, 7, 3 }, false, true },
            { "agrega", -1, {}, { 9, 5, 7, 3 }, false, true }, // nothing to move
            { "quita_todos", -1, { 9, 5, 7, 3 }, {}, true, false },
        };
        for (const Paso& p : pasos) {
            const QString que = QString::fromUtf8(p.que);
            // A removal acts on the current row of the chosen list and an addition on that of the
            // available list, so the row has to be picked in the list the button reads.
            if (p.fila >= 0)
                (que == u"quita" ? f->pon_fila_seleccionados(p.fila) : f->pon_fila_disponibles(p.fila));
            if (que == u"agrega")
                f->agrega();
            else if (que == u"quita")
                f->quita();
            else if (que == u"agrega_todos")
                f->agrega_todos();
            else
                f->quita_todos();
            SCOPED_TRACE(que.toStdString());
            EXPECT_EQ(numeros(f->disponibles()), p.disponibles);
            EXPECT_EQ(numeros(f->seleccionados()), p.seleccionados);
            EXPECT_EQ(f->botones_mover().agregar, p.agregar);
            EXPECT_EQ(f->botones_mover().agregar_todos, p.agregar);
            EXPECT_EQ(f->botones_mover().quitar, p.quitar);
            EXPECT_EQ(f->botones_mover().quitar_todos, p.quitar);
        }
        // With the selection emptied the totals are absent again, not zero, and the sum of the
        // available notes is back at 24 although their order has changed.
        EXPECT_FALSE(f->importes());
        EXPECT_EQ(*f->suma_disponibles(), Currency::fromDouble(24));
    }

    TEST_F(Facturacion, SelectionTotalsConvertEveryFigureOfANoteInTheOtherCurrency)
    {
        albaran(1, 1, { linea("A", 2, 10, 21), linea("B", 1, 5, 10) }); // 25 + 4.70 tax
        // 16,638.60 pesetas: 100.00 euros, tax 21 % = 21.00 euros.
        albaran(2, 1, { linea("A", 1, 16638.6, 21) }, 1);
        // The representative is linked before the window opens. His commission applies to the
        // taxable base, so 10 % of 125.00 gives 12.50; taken on the total of 150.70 it would be
        // 15.07.
        base().execute(QStringLiteral("UPDATE Clientes SET Representante=1 WHERE Codigo=1"));
        carpeta.añade_fila(QStringLiteral("Representantes"),
            test::fila_editor({ { "Codigo", 1 }, { "Nombre", QStringLiteral("Rosa") }, { "Comision", 10 },
                { "Aplicar Comision", QStringLiteral("Base Imponible") } }));
        auto f = ventana();
        cliente(*f, QStringLiteral("1"));
        // Index 1 is note 2, the one in pesetas: 16638.6 / 166.386 = 100.00 euros, and 21.00 of
        // tax makes 121.00. A plain 16638.6 here would mean that the grid shows the note's own
        // currency.
        EXPECT_EQ(f->disponibles()[1].importe, Currency::fromDouble(121)); // the grid shows it in euros
        f->agrega_todos();
        const ImportesSeleccion s = *f->importes();
        EXPECT_EQ(s.base, Currency::fromDouble(125));
        // Note 1 gives 20.00 at 21 % = 4.20 and 5.00 at 10 % = 0.50. With the 21.00 of note 2 the
        // tax is 25.70, and 125.00 + 25.70 = 150.70.
        EXPECT_EQ(s.iva, Currency::fromDouble(4.7 + 21));
        EXPECT_EQ(s.total, Currency::fromDouble(150.7));
        EXPECT_EQ(f->nombre(6), QStringLiteral("Rosa"));
        EXPECT_EQ(*f->comision(), Currency::fromDouble(12.5)); // 10 % of the base
        // The schedule follows the total: one receipt of it all, 30 days on.
        ASSERT_EQ(f->recibos().size(), 1u);
        EXPECT_EQ(f->recibos()[0].importe, Currency::fromDouble(150.7));
        EXPECT_EQ(f->recibos()[0].banco, QStringLiteral("Caja Sur"));
        // The pending figure is the part of the total that the receipts do not cover, so a single
        // receipt for the full amount leaves it at zero.
        EXPECT_EQ(f->sumas_recibos()->pendiente, Currency());
    }

    // The window's figures are those of the invoice its reference lines
    // make: taxes rounded per rate over all the notes, so what the receipts
    // collect is what the stored invoice prints. Notes of 0.05 at 10 % each
    // once summed 0.01 of tax apiece, 0.03 for a printed tax of 0.02.
    TEST_F(Facturacion, TheChoiceTotalsAreTheInvoicesAndItsReceiptsCollectThem)
    {
        for (int n : { 1, 2, 3 })
            albaran(n, 1, { linea("A", 1, 0.05, 10) });
        auto f = ventana();
        cliente(*f, QStringLiteral("1"));
        f->agrega_todos();
        // Raw Currency values count ten-thousandths, so 200 is 0.02 and 1700 is 0.17. The three
        // bases add up to 0.15, whose 10 % is 0.015 and rounds once to 0.02; rounding each note's
        // 0.005 on its own would give 0.03.
        EXPECT_EQ(f->importes()->iva, Currency::fromRaw(200));
        EXPECT_EQ(f->importes()->total, Currency::fromRaw(1700));
        // The print option is still "Preguntar", so a successful creation ends with a question.
        // The answer has to be queued before the call that asks it.
        ventanas().answerMessage(MsgResult::No);
        ASSERT_TRUE(f->crea_factura_seleccion());
        const int32_t factura = f->facturas_creadas().value(0);
        EXPECT_EQ(
            documentos::dime_total_documento(factura, QStringLiteral("Facturas de Venta"), {}, QStringLiteral("Total")),
            QStringLiteral("0,17"));
        EXPECT_EQ(db::toCurrency(valor(
                      QStringLiteral("SELECT Sum(Importe) FROM [Recibos de Clientes] WHERE Factura=?"), { factura })),
            Currency::fromRaw(1700));
    }

    // Generated notes (1 to 3 rates, fractional quantities, line and
    // prompt-payment discounts, the surcharge, charges) invoiced together:
    // the window's total, the receipts and the stored invoice's printed total
    // are one figure, the exact one, and the invoice's rows add up to it.
    TEST_F(Facturacion, GeneratedNotesInvoiceToOneFigure)
    {
        // The fixed seed makes a failing round repeatable with the same standard library. Each
        // draw moves the generator on, so adding, removing or reordering a call to entre changes
        // the notes of all later rounds.
        std::mt19937 azar(30);
        auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
        const auto centimos = test::centimos_exactos;
        const int tipos[3] = { 21, 10, 4 };
        // The surcharges are in hundredths of a percent, 520 being 5.20 %, while tipos holds whole
        // percents. This is why the tax sum further down multiplies the rate by 100 and leaves the
        // surcharge as it is.
        const int recargos[3] = { 520, 140, 50 };
        // Declared outside the loop so that note numbers are not reused. The notes of earlier
        // rounds remain stored but are already invoiced, which leaves just the new ones pending
        // when the next window loads the customer.
        int nota = 0;
        for (int ronda = 0; ronda < 25; ++ronda) {
            SCOPED_TRACE(ronda);
            const int ntipos = entre(1, 3);
            // Rounds 0, 3, 6 and so on put the surcharge on all their lines, and the others on
            // none. The choice is made per round because the expected total adds the surcharge to
            // all of the round's bases or to none.
            const bool recargo = ronda % 3 == 0;
            std::map<int, int64_t> base, sobre; // cents by rate: IVA and surcharge bases
            int64_t neto = 0, cargos = 0;
            for (int a = 0, na = entre(1, 4); a < na; ++a) {
                // The prompt-payment discount is in hundredths of a percent, 100 to 500 for 1 to 5
                // %, and the charges are in cents.
                const int pp = entre(0, 2) == 0 ? 100 * entre(1, 5) : 0;
                const int64_t gastos = entre(0, 5) == 0 ? entre(1, 500) : 0;
                std::vector<test::LineaGuardada> lineas;
                std::map<int, int64_t> propia;
                std::vector<int> orden; // the note's rates in the order they first occur
                for (int i = 0, nl = entre(1, 4); i < nl; ++i) {
                    const int k = entre(0, ntipos - 1);
                    // Quantities are held in thousandths and prices in ten-thousandths: either
                    // whole units from 1 to 6 or up to 9.999, and prices that are mostly whole
                    // cents but sometimes use all four decimals. Keeping integers lets the
                    // expected figure be worked out without floating point.
                    const int64_t cant = entre(0, 2) == 0 ? entre(1, 9999) : 1000 * entre(1, 6);
                    const int64_t precio = entre(0, 3) == 0 ? entre(1, 500000) : 100 * entre(5, 9000);
                    const int dto = entre(0, 3) == 0 ? 500 * entre(1, 4) : 0;
                    lineas.push_back({ QStringLiteral("A"), cant / 1000.0, precio / 10000.0, dto / 100.0,
                        double(tipos[k]), recargo ? recargos[k] / 100.0 : 0.0 });
                    // The second argument is the number of decimals the integer carries: 3 of the
                    // quantity, 4 of the price and 4 of the discount factor. Two units at 10.00
                    // less 5 % are 2000 x 100000 x 9500, which comes down to 1900 cents. Each line
                    // is brought to cents before it is added.
                    propia[k] += centimos(__int128(cant) * precio * (10000 - dto), 11);
                    // The map propia is sorted by its key, so the order of first appearance has to
                    // be kept apart. Spreading the discount over a running sum can place a
                    // rounding cent on a different rate if the order changes.
                    if (std::find(orden.begin(), orden.end(), k) == orden.end())
                        orden.push_back(k);
                }
                // The note's discount: its percentage of the note's lines,
                // rounded once and spread over its rates in their order
                // (what is left of each the running sum scaled to what is
                // left of the whole, rounded).
                int64_t lineas_nota = 0;
                for (auto& [k, b] : propia)
                    lineas_nota += b;
                const int64_t queda_nota = lineas_nota - centimos(__int128(lineas_nota) * pp, 6);
                int64_t acumulado = 0, hasta_antes = 0;
                for (int k : orden) {
                    acumulado += propia[k];
                    // Rates of 110 and 123 cents with 5 % off keep 233 - 12 = 221. The first gets
                    // 110 x 221 / 233 = 104 and the second 221 - 104 = 117. At the last rate the
                    // running sum equals the whole, so the shares add up to queda_nota exactly. A
                    // note whose tiny lines all round to 0 cents would otherwise divide by zero.
                    const int64_t hasta = lineas_nota == 0 ? 0
                                                           : int64_t((__int128(2) * acumulado * queda_nota + lineas_nota)
                                                               / (__int128(2) * lineas_nota));
                    base[k] += hasta - hasta_antes;
                    hasta_antes = hasta;
                }
                neto += queda_nota;
                // Charges are kept out of the bases: they enter the total at face value, with
                // neither tax nor prompt-payment discount.
                cargos += gastos;
                documento(kAlbaranes, ++nota,
                    test::fila_editor({ { "Cliente", 1 }, { "Moneda", 2 }, { "Descuento PP", pp / 100.0 },
                        { "Gastos", gastos / 100.0 } }),
                    lineas);
            }
            // Tax and surcharge are each rounded once per rate, over the bases of all the round's
            // notes together and not note by note. The sum is in cents, hence the factor of 100
            // where it is compared as a raw Currency.
            int64_t total = neto + cargos;
            for (auto& [k, b] : base)
                total += centimos(__int128(b) * tipos[k] * 100, 6)
                    + (recargo ? centimos(__int128(b) * recargos[k], 6) : 0);

            auto f = ventana();
            cliente(*f, QStringLiteral("1"));
            f->agrega_todos();
            ASSERT_TRUE(f->importes());
            EXPECT_EQ(f->importes()->total, Currency::fromRaw(total * 100));
            ventanas().answerMessage(MsgResult::No);
            ASSERT_TRUE(f->crea_factura_seleccion());
            const int32_t factura = f->facturas_creadas().value(0);
            // The totals are worked out again from the stored invoice, so this comparison does not
            // lean on the figures that the window kept in memory.
            const documentos::TotalesDocumento t
                = documentos::calcula_documento(factura, QStringLiteral("Facturas de Venta"));
            EXPECT_EQ(t.imp_total, Currency::fromRaw(total * 100));
            // Net, charges, carriage and the rounded amount of each tax and surcharge must reach
            // the total with no cent left over, as a reader adding up the printed rows would
            // expect.
            Currency filas = t.imp_neto + t.imp_gastos + t.imp_portes;
            for (const auto& s : t.desglose.iva)
                filas += s.cuota;
            for (const auto& s : t.desglose.re)
                filas += s.cuota;
            EXPECT_EQ(filas, t.imp_total);
            EXPECT_EQ(
                db::toCurrency(valor(
                    QStringLiteral("SELECT Sum(Importe) FROM [Recibos de Clientes] WHERE Factura=?"), { factura })),
                t.imp_total);
        }
    }

    // A note of 121,00 euros kept in pesetas (20.133 pesetas) invoiced under
    // euros, by note and by article: the window, the invoice and its receipt
    // say 121,00.
    TEST_F(Facturacion, ANoteOfTheOtherCurrencyIsInvoicedConverted)
    {
        for (const bool por_articulo : { false, true }) {
            SCOPED_TRACE(por_articulo ? "by article" : "by note");
            base().execute(QStringLiteral("DELETE FROM [Recibos de Clientes]"));
            const int nota = por_articulo ? 2 : 1;
            // 16639 / 166.386 = 100.002, which is a base of 100.00 euros, and 21 % of that is
            // 21.00. With a single article on a single note, invoicing by article also makes just
            // one invoice, so both passes can expect the same figures.
            albaran(nota, 1, { linea("A", 1, 16639, 21) }, 1);
            auto f = ventana();
            cliente(*f, QStringLiteral("1"));
            f->agrega_todos();
            ASSERT_TRUE(f->importes());
            EXPECT_EQ(f->importes()->total, Currency::fromInt(121));
            f->por_articulo = por_articulo;
            ventanas().answerMessage(MsgResult::No);
            ASSERT_TRUE(f->crea_factura_seleccion());
            ASSERT_EQ(f->facturas_creadas().size(), 1);
            const int32_t factura = f->facturas_creadas()[0];
            const documentos::TotalesDocumento t
                = documentos::calcula_documento(factura, QStringLiteral("Facturas de Venta"));
            EXPECT_EQ(t.imp_baseim, Currency::fromInt(100));
            EXPECT_EQ(t.imp_total, Currency::fromInt(121));
            EXPECT_EQ(
                db::toCurrency(valor(
                    QStringLiteral("SELECT Sum(Importe) FROM [Recibos de Clientes] WHERE Factura=?"), { factura })),
                Currency::fromInt(121));
        }
        // The grid shows a note of 20.000 pesetas as 120,20 euros, not whole euros.
        albaran(3, 2, { linea("A", 1, 20000) }, 1);
        auto f = ventana();
        cliente(*f, QStringLiteral("2"));
        ASSERT_EQ(f->disponibles().size(), 1u);
        EXPECT_EQ(f->disponibles()[0].importe, Currency::fromDouble(120.20));
        EXPECT_EQ(*f->suma_disponibles(), Currency::fromDouble(120.20));
    }

    // Generated notes of either currency (line and prompt-payment
    // discounts, charges, one to three rates) under either main currency,
    // invoiced by note and by article: each note's figures enter converted
    // once, and the invoices and their receipts state the exact figure; by
    // note the window's too.
    TEST_F(Facturacion, GeneratedNotesOfBothCurrenciesInvoiceConvertedOnce)
    {
        std::mt19937 azar(1340);
        auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
        auto divide = [](__int128 n, __int128 d) {
            // Works on the magnitude and puts the sign back, so halves round away from zero: 5
            // over 2 gives (10 + 2) / 4 = 3, and -5 over 2 gives -3. The divisor has to be
            // positive.
            const __int128 a = n < 0 ? -n : n;
            const __int128 q = (2 * a + d) / (2 * d);
            return int64_t(n < 0 ? -q : q);
        };
        const int tipos[3] = { 21, 10, 4 };
        int nota = 0;
        for (int ronda = 0; ronda < 32; ++ronda) {
            SCOPED_TRACE(ronda);
            // Rounds 0 and 1 of each four run under euros and 2 and 3 under pesetas, and the odd
            // ones invoice by article. Four rounds in a row thus cover the four combinations, and
            // the 32 rounds cover each of them eight times.
            const int mp = ronda % 4 < 2 ? 2 : 1;
            const bool por_articulo = ronda % 2 == 1;
            // The main currency and the decimals of the totals change together, since pesetas have
            // no cents. Both belong to the shared state, which is why the test puts the euro
            // values back after the loop.
            estado().MonedaPrincipal = mp;
            estado().DecimalesTotal = mp == 1 ? 0 : 2;
            // Units of a currency: cents of a euro, whole pesetas.
            auto convierte = [&](int64_t v, int de) {
                // A euro is 166.386 pesetas. Going to pesetas, 100 cents become 166.386 and round
                // to 166; going back, 166 pesetas become 99.77 and round to 100 cents. An amount
                // already in the main currency passes through without rounding.
                return de == mp ? v
                    : mp == 1   ? divide(__int128(v) * 166386, 100000)
                                : divide(__int128(v) * 100000, 166386);
            };
            std::map<int, int64_t> bases; // by note: the invoice's bases by rate
            int64_t cargos = 0;
            // By article each article gets its own invoice, and an invoice rounds its tax per
            // rate, so the bases have to be kept apart by article as well as by rate.
            std::map<std::pair<char, int>, int64_t> por_art; // by article: (article, rate) bases
            base().execute(QStringLiteral("DELETE FROM [Recibos de Clientes]"));
            for (int a = 0, na = entre(1, 4); a < na; ++a) {
                // 3 - mp is the other currency, as the two codes are 1 and 2. About half of the
                // notes need converting.
                const int moneda = entre(0, 1) == 0 ? 3 - mp : mp;
                // The expected figure by article is built from the lines alone, so those rounds
                // draw neither a prompt-payment discount nor charges.
                const int pp = !por_articulo && entre(0, 2) == 0 ? entre(1, 5) : 0;
                const int64_t gastos = !por_articulo && entre(0, 4) == 0 ? entre(1, 900) : 0;
                std::vector<test::LineaGuardada> lineas;
                std::map<int, int64_t> propia;
                std::vector<int> orden; // the note's rates in the order they first occur
                for (int i = 0, nl = entre(1, 4); i < nl; ++i) {
                    const int k = entre(0, 2);
                    if (std::find(orden.begin(), orden.end(), k) == orden.end())
                        orden.push_back(k);
                    const char art = entre(0, 1) ? 'A' : 'B';
                    const int64_t cant = entre(0, 2) == 0 ? entre(1, 9999) : 1000 * entre(1, 6);
                    const int64_t precio = moneda == 2 ? entre(1, 90000) : entre(1, 15000); // cents or pesetas
                    const int dto = entre(0, 3) == 0 ? 5 * entre(1, 4) : 0;
                    lineas.push_back({ QString(QChar(art)), cant / 1000.0,
                        moneda == 2 ? precio / 100.0 : double(precio), double(dto), double(tipos[k]) });
                    // Thousandths of quantity times a percentage leave a factor of 100000 to
                    // divide out: 1.5 units at 2.00 euros less 5 % are 1500 x 200 x 95 / 100000 =
                    // 285 cents. The result stays in the note's own currency and is converted
                    // later.
                    propia[k] += divide(__int128(cant) * precio * (100 - dto), 100000);
                    // By article the price enters converted to four decimals.
                    const int64_t p4 = moneda == mp ? precio * (mp == 2 ? 100 : 10000)
                        : mp == 1                   ? divide(__int128(precio) * 166386, 10)
                                                    : divide(__int128(precio) * 10000000, 166386);
                    // Quantity, price and percentage together carry 3 + 4 + 2 decimals. Dividing
                    // by 10^9 gives whole pesetas, and by 10^7 gives cents.
                    por_art[{ art, k }] += divide(__int128(cant) * p4 * (100 - dto), mp == 2 ? 10000000 : 1000000000);
                }
                // The note's discount: its percentage of its lines, rounded
                // once and spread over its rates in their order; each rate's
                // share converted once.
                int64_t lineas_nota = 0;
                for (auto& [k, b] : propia)
                    lineas_nota += b;
                const int64_t queda_nota = lineas_nota - divide(__int128(lineas_nota) * pp, 100);
                int64_t acumulado = 0, hasta_antes = 0;
                for (int k : orden) {
                    acumulado += propia[k];
                    const int64_t hasta
                        = lineas_nota == 0 ? 0 : divide(__int128(acumulado) * queda_nota, lineas_nota);
                    // The conversion is applied to each rate's share and the rounded results are
                    // added, which is not the same as converting a sum: two shares of 1 peseta
                    // give 1 cent each, 2 in all, while 2 pesetas converted together give 1 cent.
                    bases[k] += convierte(hasta - hasta_antes, moneda);
                    hasta_antes = hasta;
                }
                cargos += convierte(gastos, moneda);
                documento(kAlbaranes, ++nota,
                    test::fila_editor({ { "Cliente", 1 }, { "Moneda", moneda }, { "Descuento PP", pp },
                        { "Gastos", moneda == 2 ? gastos / 100.0 : double(gastos) } }),
                    lineas);
            }
            int64_t total = 0;
            if (!por_articulo) {
                total = cargos;
                for (auto& [k, b] : bases)
                    total += b + divide(__int128(b) * tipos[k], 100);
            } else {
                for (auto& [ak, b] : por_art)
                    total += b + divide(__int128(b) * tipos[ak.second], 100);
            }
            // The total is in whole pesetas or in cents, and raw Currency counts ten-thousandths,
            // so the factor is 10000 for the first and 100 for the second.
            const Currency esperado = Currency::fromRaw(total * (mp == 1 ? 10000 : 100));
            auto f = ventana();
            cliente(*f, QStringLiteral("1"));
            f->agrega_todos();
            ASSERT_TRUE(f->importes());
            // The window's total is that of one invoice for the whole selection. Split by article,
            // the tax is rounded separately on each invoice, so the window may differ by a
            // rounding and is not compared.
            if (!por_articulo)
                EXPECT_EQ(f->importes()->total, esperado);
            f->por_articulo = por_articulo;
            // With printing set to "No" the creation asks nothing, so no answer has to be queued.
            f->opcion_impresion = QStringLiteral("No");
            ASSERT_TRUE(f->crea_factura_seleccion());
            // By article a round can make two invoices, one for A and one for B, so the totals and
            // the receipts are added over all those created before they are compared.
            Currency facturas, recibos;
            for (const int32_t n : f->facturas_creadas()) {
                facturas += documentos::calcula_documento(n, QStringLiteral("Facturas de Venta")).imp_total;
                recibos += db::toCurrency(
                    valor(QStringLiteral("SELECT Sum(Importe) FROM [Recibos de Clientes] WHERE Factura=?"), { n }));
            }
            EXPECT_EQ(facturas, esperado);
            EXPECT_EQ(recibos, esperado);
        }
        estado().MonedaPrincipal = 2;
        estado().DecimalesTotal = 2;
    }

    TEST_F(Facturacion, TheScheduleSpreadsTheTotalOverTheInstalments)
    {
        struct Caso {
            const char* porcentajes;
            double total;
            std::vector<double> importes;
        };
        // All instalments but the last take their percentage rounded to cents, and the last takes
        // whatever remains, its own percentage being ignored. So 33 33 33 ends in 34, 60 60 0 ends
        // in 100 - 120 = -20, and 80 80 80 ends in 100 - 160 = -60.
        const Caso casos[] = {
            { "33.33 33.33 33.34", 100, { 33.33, 33.33, 33.34 } },
            { "33 33 33", 100, { 33, 33, 34 } },
            { "60 60 0", 100, { 60, 60, -20 } },
            { "80 80 80", 100, { 80, 80, -60 } },
            { "33.3333 33.3333 33.3333", 100, { 33.33, 33.33, 33.34 } },
        };
        albaran(1, 1, { linea("A", 1, 100) });
        base().execute(QStringLiteral("UPDATE Clientes SET [Forma de Pago]=6 WHERE Codigo=1"));
        carpeta.añade_fila(QStringLiteral("Recibos de Clientes"), test::fila_editor({ { "Numero Recibo", 40 } }));
        for (const Caso& c : casos) {
            const QStringList p = QString::fromUtf8(c.porcentajes).split(u' ');
            base().execute(QStringLiteral("UPDATE [Formas de Pago] SET [Porcentaje Pago 1]=?, [Porcentaje Pago 2]=?, "
                                          "[Porcentaje Pago 3]=? WHERE Codigo=6"),
                { p[0].toDouble(), p[1].toDouble(), p[2].toDouble() });
            auto f = ventana();
            f->cambia_campo(1, QStringLiteral("15-01-2024"));
            cliente(*f, QStringLiteral("1"));
            f->agrega_todos();
            SCOPED_TRACE(c.porcentajes);
            ASSERT_EQ(f->recibos().size(), 3u);
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(f->recibos()[i].importe, Currency::fromDouble(c.importes[i]));
            // The numbers go on from the stored receipt 40. They are 41 to 43 again in each case
            // because the schedule is only proposed here: no invoice is created, so no receipt is
            // written.
            EXPECT_EQ(f->recibos()[0].numero, 41);
            EXPECT_EQ(f->recibos()[2].numero, 43);
            // The terms count calendar days, not months: 30, 60 and 90 days from 15 January 2024
            // cross the 29 days of February and give 14 February, 15 March and 14 April.
            EXPECT_EQ(f->recibos()[0].vencimiento, QDate(2024, 2, 14));
            EXPECT_EQ(f->recibos()[1].vencimiento, QDate(2024, 3, 15));
            EXPECT_EQ(f->recibos()[2].vencimiento, QDate(2024, 4, 14));
            EXPECT_EQ(f->sumas_recibos()->suma, Currency::fromDouble(100));
        }
        // The customer's payment days move the due dates; no payment method, no receipts.
        base().execute(QStringLiteral("UPDATE Clientes SET [Dia Pago 1]=5, [Dia Pago 2]=20 WHERE Codigo=1"));
        auto f = ventana();
        f->cambia_campo(1, QStringLiteral("21-11-2024"));
        cliente(*f, QStringLiteral("1"));
        f->agrega_todos();
        ASSERT_EQ(f->recibos().size(), 3u);
        EXPECT_EQ(f->recibos()[0].vencimiento, QDate(2025, 1, 5)); // 21-12 is after the 20th
        // Field 8 is the payment method. Clearing and leaving it drops the receipts but not the
        // selection, so the full 100.00 becomes pending.
        f->cambia_campo(8, QString());
        f->sale_campo(8);
        EXPECT_TRUE(f->recibos().empty());
        EXPECT_EQ(f->sumas_recibos()->pendiente, Currency::fromDouble(100));
    }

    TEST_F(Facturacion, TheChecksOfCreateComeInOrderAndWriteNothing)
    {
        albaran(1, 1, { linea("A", 1, 10) });
        documento(QStringLiteral("Facturas de Venta"), 7, {}, {});
        auto f = ventana();
        // Number and date are emptied together, and then one obstacle is removed before each new
        // attempt. Each attempt must add a single message, so the list compared at the end shows
        // both the order of the checks and that the first failure stops the rest.
        f->cambia_campo(0, QString());
        f->cambia_campo(1, QString());
        ventanas().clear();
        EXPECT_FALSE(f->crea_factura_seleccion());
        f->cambia_campo(0, QStringLiteral("9"));
        EXPECT_FALSE(f->crea_factura_seleccion());
        f->cambia_campo(1, QStringLiteral("14-03-2024"));
        EXPECT_FALSE(f->crea_factura_seleccion());
        cliente(*f, QStringLiteral("1"));
        EXPECT_FALSE(f->crea_factura_seleccion());
        // No note is chosen yet, but a number already in use is reported instead of the empty
        // selection, so the number is checked first. The 9 typed before passed that check. After
        // the refusal the field moves on to 8, one more than the stored 7.
        f->cambia_campo(0, QStringLiteral("7"));
        EXPECT_FALSE(f->crea_factura_seleccion());
        EXPECT_EQ(ventanas().messages(),
            (QStringList { QStringLiteral("Nº Factura:. Campo a rellenar obligatorio."),
                QStringLiteral("Fecha:. Campo a rellenar obligatorio."),
                QStringLiteral("Cliente:. Campo a rellenar obligatorio."),
                QStringLiteral("No hay ningún albarán seleccionado para facturar."),
                QStringLiteral("Este número ya existe.") }));
        EXPECT_EQ(f->texto_campo(0), QStringLiteral("8"));
        EXPECT_TRUE(f->AnadiendoFactura());
        EXPECT_EQ(facturas(), 1);
        EXPECT_FALSE(facturado(1));
        // Idle with a changed field: the invoice cannot be changed here.
        f->cancela_factura();
        f->cambia_campo(5, QStringLiteral("x"));
        f->cambia_campo(1, QStringLiteral("14-03-2024"));
        f->cambia_campo(4, QStringLiteral("1"));
        ventanas().clear();
        EXPECT_FALSE(f->crea_factura_seleccion());
        EXPECT_EQ(ventanas().messages(), QStringList { QStringLiteral("Imposible modificar una factura.") });
    }

    TEST_F(Facturacion, CreateStoresHeaderReferenceLinesReceiptsAndMarksThenPrints)
    {
        for (int n : { 125, 130, 131 })
            albaran(n, 1, { linea("A", 1, 10) });
        albaran(140, 1, { linea("A", 1, 10) }); // left out of the invoice
        carpeta.añade_fila(QStringLiteral("Recibos de Clientes"), test::fila_editor({ { "Numero Recibo", 40 } }));
        base().execute(QStringLiteral("UPDATE Clientes SET Copias=3, [Forma de Pago]=6 WHERE Codigo=1"));
        carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
            test::fila_editor({ { "Codigo", 4 }, { "Descripcion", QStringLiteral("Factura") },
                { "Fichero", QStringLiteral("Facturas de Venta") } }));
        QList<std::pair<int, int>> impresos;
        int profundidad = -1;
        // Takes the place of the real printing: it keeps the format and number of each copy and
        // the transaction depth at that moment. The depth starts at -1, so a final 0 shows both
        // that printing took place and that no transaction was open.
        impresion::instala_impresion_documento_formato([&](int32_t formato, int32_t numero, int, int, int, int) {
            impresos << std::pair { int(formato), int(numero) };
            profundidad = base().transactionDepth();
            return true;
        });
        auto f = ventana();
        EXPECT_EQ(f->formato, QStringLiteral("4 - Factura"));
        // The leading zeros survive wherever the number is shown as text, in the message, the
        // notes' mark and the receipts' description, while the tables store the number 7.
        f->cambia_campo(0, QStringLiteral("007"));
        f->cambia_campo(1, QStringLiteral("14-03-2024"));
        cliente(*f, QStringLiteral("1"));
        // Each move takes the first row out of the available list, so picking row 0 three times
        // chooses 125, 130 and 131 in turn and leaves 140 behind.
        for (int i = 0; i < 3; ++i) {
            f->pon_fila_disponibles(0);
            f->agrega();
        }
        ASSERT_EQ(numeros(f->seleccionados()), (QList<int32_t> { 125, 130, 131 }));
        ventanas().clear();
        ventanas().answerMessage(MsgResult::Yes);
        ASSERT_TRUE(f->crea_factura_seleccion());

        EXPECT_EQ(ventanas().messages(),
            QStringList { QStringLiteral("Factura nº 007 creada correctamente.\n¿Desea imprimirla ahora?") });
        // One entry per copy: the customer's Copias is 3, and format 4 is the stored one that the
        // window picked when it opened.
        EXPECT_EQ(impresos, (QList<std::pair<int, int>> { { 4, 7 }, { 4, 7 }, { 4, 7 } }));
        EXPECT_EQ(profundidad, 0); // printed once committed
        EXPECT_EQ(
            db::toLong(valor(QStringLiteral("SELECT Cliente FROM [Cabecera Facturas de Venta] WHERE Numero=7"))), 1);
        EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT [Tipo Portes] FROM [Cabecera Facturas de Venta]"))),
            QStringLiteral("D"));
        auto lin = base().openRecordset(
            QStringLiteral("SELECT Linea, Articulo FROM [Lineas Facturas de Venta] WHERE Numero=7 ORDER BY Linea"),
            db::RecordsetType::Snapshot);
        QStringList lineas;
        for (; !lin->eof(); lin->moveNext())
            lineas << db::toText(lin->value(0)) + u' ' + db::toText(lin->value(1));
        // The invoice does not copy the notes' lines. It holds one reference line per note, in the
        // order of the selection, with the note number at the end of the article text.
        EXPECT_EQ(lineas,
            (QStringList {
                QStringLiteral("1 ALBARA125"), QStringLiteral("2 ALBARA130"), QStringLiteral("3 ALBARA131") }));
        for (int n : { 125, 130, 131 }) {
            EXPECT_TRUE(facturado(n));
            EXPECT_EQ(documento_de(n), QStringLiteral("En Factura nº 007"));
        }
        EXPECT_FALSE(facturado(140));
        auto rec = base().openRecordset(QStringLiteral("SELECT [Numero Recibo], Factura, Orden, Importe, Descripcion, "
                                                       "[Lugar Libramiento], Caja FROM [Recibos de Clientes] "
                                                       "WHERE Factura=7 ORDER BY [Numero Recibo]"),
            db::RecordsetType::Snapshot);
        QStringList recibos;
        for (; !rec->eof(); rec->moveNext())
            recibos << QStringLiteral("%1 %2 %3 %4 %5 %6")
                           .arg(db::toLong(rec->value(0)))
                           .arg(db::toLong(rec->value(2)))
                           .arg(db::toCurrency(rec->value(3)).toDouble())
                           .arg(db::toText(rec->value(4)), db::toText(rec->value(5)))
                           .arg(db::toLong(rec->value(6)));
        // The total is 30.00, and 33.33 % of it is 9.999, which rounds to 10.00, so the last
        // receipt is left with 10.00 as well.
        EXPECT_EQ(recibos,
            (QStringList { QStringLiteral("41 1 10 Cobro Factura nº 007 del 14-03-2024 Sevilla 3"),
                QStringLiteral("42 2 10 Cobro Factura nº 007 del 14-03-2024 Sevilla 3"),
                QStringLiteral("43 3 10 Cobro Factura nº 007 del 14-03-2024 Sevilla 3") }));
        // The window is idle and blank.
        EXPECT_FALSE(f->AnadiendoFactura());
        EXPECT_TRUE(f->seleccionados().empty());
        EXPECT_TRUE(f->texto_campo(4).isEmpty());
        EXPECT_EQ(f->facturas_creadas(), QList<int32_t> { 7 });
    }

    TEST_F(Facturacion, ByArticleInvoicesTheChosenNotesLinesOnly)
    {
        documento(QStringLiteral("Facturas de Venta"), 40, {}, {});
        carpeta.añade_fila(QStringLiteral("Recibos de Clientes"), test::fila_editor({ { "Numero Recibo", 75 } }));
        base().execute(QStringLiteral("UPDATE Clientes SET [Forma de Pago]=6 WHERE Codigo=1"));
        albaran(125, 1, { linea("A", 2, 10), linea("B", 1, 4) });
        albaran(130, 1, { linea("A", 5, 9) });
        albaran(131, 1, { linea("C", 1, 1) }); // not chosen
        auto f = ventana();
        // By article the typed number is not used. The invoices take 41 and 42, following the
        // highest one stored, because one creation may need several numbers.
        f->cambia_campo(0, QStringLiteral("99"));
        f->cambia_campo(1, QStringLiteral("14-03-2024"));
        cliente(*f, QStringLiteral("1"));
        f->pon_fila_disponibles(0);
        f->agrega();
        f->pon_fila_disponibles(0);
        f->agrega();
        f->por_articulo = true;
        f->opcion_impresion = QStringLiteral("No");
        ventanas().clear();
        ASSERT_TRUE(f->crea_factura_seleccion());
        EXPECT_EQ(ventanas().messages(),
            (QStringList { QStringLiteral("Factura nº 41 creada correctamente."),
                QStringLiteral("Factura nº 42 creada correctamente.") }));
        EXPECT_EQ(f->facturas_creadas(), (QList<int32_t> { 41, 42 }));
        auto lin = base().openRecordset(QStringLiteral("SELECT Numero, Linea, Articulo, Descripcion, Cantidad, Precio "
                                                       "FROM [Lineas Facturas de Venta] ORDER BY Numero, Linea"),
            db::RecordsetType::Snapshot);
        QStringList lineas;
        for (; !lin->eof(); lin->moveNext())
            lineas << QStringLiteral("%1/%2 %3 %4 %5x%6")
                          .arg(db::toLong(lin->value(0)))
                          .arg(db::toLong(lin->value(1)))
                          .arg(db::toText(lin->value(2)), db::toText(lin->value(3)))
                          .arg(db::toDouble(lin->value(4)))
                          .arg(db::toDouble(lin->value(5)));
        // Each invoice opens with a heading line that has no article, hence the double space, and
        // no quantity or price. The lines after it name the note and line they come from. A
        // collects 2 x 10 from note 125 and 5 x 9 from note 130; B takes just the second line of
        // 125.
        EXPECT_EQ(lineas,
            (QStringList { QStringLiteral("41/1  Referencia: A 0x0"), QStringLiteral("41/2 Alb. 125 Línea 1 2x10"),
                QStringLiteral("41/3 Alb. 130 Línea 1 5x9"), QStringLiteral("42/1  Referencia: B 0x0"),
                QStringLiteral("42/2 Alb. 125 Línea 2 1x4") }));
        // Receipts of each invoice's own total (65 and 4), rounded, the last taking the difference.
        auto rec = base().openRecordset(QStringLiteral("SELECT [Numero Recibo], Factura, Importe FROM [Recibos de "
                                                       "Clientes] WHERE Factura>0 ORDER BY [Numero Recibo]"),
            db::RecordsetType::Snapshot);
        QStringList recibos;
        for (; !rec->eof(); rec->moveNext())
            recibos << QStringLiteral("%1 %2 %3")
                           .arg(db::toLong(rec->value(0)))
                           .arg(db::toLong(rec->value(1)))
                           .arg(db::toCurrency(rec->value(2)).toDouble());
        // The numbering runs on from 75 across both invoices. For 65.00, 33.33 % is 21.66, and the
        // last receipt takes 65.00 - 43.32 = 21.68; for 4.00 the shares are 1.33, 1.33 and 1.34.
        EXPECT_EQ(recibos,
            (QStringList { QStringLiteral("76 41 21.66"), QStringLiteral("77 41 21.66"), QStringLiteral("78 41 21.68"),
                QStringLiteral("79 42 1.33"), QStringLiteral("80 42 1.33"), QStringLiteral("81 42 1.34") }));
        // The lines of note 125 ended up in both 41 and 42, and by article the mark carries no
        // invoice number.
        EXPECT_EQ(documento_de(125), QStringLiteral("FACTURADO"));
        EXPECT_EQ(documento_de(130), QStringLiteral("FACTURADO"));
        EXPECT_FALSE(facturado(131));
    }

    TEST_F(Facturacion, ANoteInvoicedOrDeletedByAnotherTerminalIsNamedAndLeftOut)
    {
        albaran(1, 1, { linea("A", 1, 10) });
        albaran(2, 1, { linea("A", 1, 10) });
        albaran(3, 1, { linea("A", 1, 10) });
        auto f = ventana();
        f->cambia_campo(1, QStringLiteral("14-03-2024"));
        cliente(*f, QStringLiteral("1"));
        f->agrega_todos();
        {
            // A second connection to the same file plays the other terminal. The window has
            // already read the three notes, so it can learn of these changes only by looking at
            // the stored rows again while it creates the invoice.
            auto otro = abrir_base_datos(carpeta.ruta(test::kEmpresa01));
            otro->execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET Facturado=True, Documento='En "
                                         "Factura nº 3' WHERE Numero=2"));
            otro->execute(QStringLiteral("DELETE FROM [Cabecera Albaranes de Venta] WHERE Numero=3"));
        }
        struct Intento {
            bool articulos;
            QString mensaje;
            QList<int32_t> quedan;
        };
        // Each attempt stops at the first note that no longer qualifies and takes only that one
        // out of the selection: 1, 2, 3 becomes 1, 3 and then 1. One attempt goes by note and the
        // other by article, so both ways of writing are covered.
        const Intento intentos[] = {
            { false, QStringLiteral("El albarán nº 2 ya está facturado."), { 1, 3 } },
            { true, QStringLiteral("El albarán nº 3 ya no existe."), { 1 } },
        };
        for (const Intento& i : intentos) {
            SCOPED_TRACE(i.mensaje.toStdString());
            f->por_articulo = i.articulos;
            ventanas().clear();
            EXPECT_FALSE(f->crea_factura_seleccion());
            EXPECT_EQ(ventanas().messages(), QStringList { i.mensaje });
            EXPECT_EQ(numeros(f->seleccionados()), i.quedan);
            EXPECT_EQ(facturas(), 0);
            EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM [Lineas Facturas de Venta]")), 0);
            EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM [Recibos de Clientes]")), 0);
            EXPECT_FALSE(facturado(1));
            // The mark set by the other terminal has to survive the refused attempts.
            EXPECT_EQ(documento_de(2), QStringLiteral("En Factura nº 3"));
            EXPECT_TRUE(f->AnadiendoFactura());
        }
        // The rest goes through on the next try.
        f->por_articulo = false;
        ventanas().answerMessage(MsgResult::No);
        EXPECT_TRUE(f->crea_factura_seleccion());
        EXPECT_EQ(facturas(), 1);
        EXPECT_TRUE(facturado(1));
        EXPECT_EQ(documento_de(2), QStringLiteral("En Factura nº 3"));
    }

    // Run by ACreateKilledHalfWayLeavesEveryNotePending in a child process:
    // invoices notes 1 and 2 and stops for good once the first is marked.
    TEST(FacturacionHijo, Crea)
    {
        // The variable carries the path of the company file to work on. In an ordinary run it is
        // not set and the test skips itself, which matters because otherwise the endless loop
        // below would hang the run.
        const QString ruta = qEnvironmentVariable("VQ_FACTURACION_FICHERO");
        if (ruta.isEmpty())
            GTEST_SKIP() << "only as the child of ACreateKilledHalfWayLeavesEveryNotePending";
        test::TestEnvironment env;
        setProgramFolder(QFileInfo(ruta).absolutePath());
        test::EmpresaEditor::prepara_estado();
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        FacturacionAlbaranes f(perfil_facturar_cliente());
        f.carga();
        f.cambia_campo(1, QStringLiteral("14-03-2024"));
        f.cambia_campo(4, QStringLiteral("1"));
        f.sale_campo(4);
        f.agrega_todos();
        // The hook runs once a note has been marked, with the creation still under way. It
        // announces the point and then sleeps for ever, so the process stays there until it is
        // killed. Qt::endl also flushes, without which the word could stay in the buffer while the
        // parent waits for it.
        f.tras_marcar_albaran = [](int32_t) {
            QTextStream(stdout) << "MARCADO" << Qt::endl;
            for (;;)
                QThread::sleep(1);
        };
        f.crea_factura_seleccion();
    }

    TEST_F(Facturacion, ACreateKilledHalfWayLeavesEveryNotePending)
    {
        albaran(1, 1, { linea("A", 1, 10) });
        albaran(2, 1, { linea("A", 1, 10) });
        const QString ruta = carpeta.ruta(test::kEmpresa01);
        // The parent lets go of its connection so that the child works on the file alone, and
        // opens a new one after the kill. What is checked then comes from the file and not from
        // anything the parent had in memory.
        estado().BaseDatosEmpresa.reset();
        ASSERT_TRUE(test::mata_hijo_en_marca(
            QStringLiteral("FacturacionHijo.*"), QStringLiteral("VQ_FACTURACION_FICHERO"), ruta, "MARCADO"));
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        EXPECT_EQ(facturas(), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM [Lineas Facturas de Venta]")), 0);
        // The child had already marked the first note when it was killed, so finding it pending
        // shows that the mark was part of a change that was not committed.
        EXPECT_FALSE(facturado(1));
        EXPECT_FALSE(facturado(2));
        // And the file takes the invoice afterwards.
        auto f = ventana();
        f->opcion_impresion = QStringLiteral("No");
        cliente(*f, QStringLiteral("1"));
        f->agrega_todos();
        ASSERT_TRUE(f->crea_factura_seleccion());
        EXPECT_TRUE(facturado(1));
        EXPECT_TRUE(facturado(2));
    }

    TEST_F(Facturacion, TheRunVisitsEveryCustomerInTurn)
    {
        albaran(1, 1, { linea("A", 1, 10) });
        albaran(2, 2, { linea("A", 1, 20) });
        albaran(3, 2, { linea("A", 1, 30) });
        albaran(4, 3, { linea("A", 1, 40) });
        auto f = ventana(perfil_facturar_todo());
        f->opcion_impresion = QStringLiteral("No");
        // Checks where the run stands. Facturar and Iniciar are expected to be enabled in turns:
        // the first while a customer is shown, the second when no run is under way.
        auto en = [&](const char* cliente, bool facturar) {
            EXPECT_EQ(f->texto_campo(4), QString::fromUtf8(cliente));
            EXPECT_EQ(f->botones_proceso().facturar, facturar);
            EXPECT_EQ(f->botones_proceso().iniciar, !facturar);
        };
        ventanas().clear();
        // A skip moves on to the next customer by number, while an invoice sends the run back to
        // the lowest customer still pending. The visits are therefore 1, skipped, then 2,
        // invoiced, then 1 again, and 3 at the end.
        f->btnIniciar_Click();
        en("1", true);
        EXPECT_EQ(numeros(f->seleccionados()), QList<int32_t> { 1 });
        const QString numero = f->texto_campo(0);
        f->btnNoFacturar_Click(); // skipped: the number and date stay
        en("2", true);
        EXPECT_EQ(f->texto_campo(0), numero);
        EXPECT_EQ(numeros(f->seleccionados()), (QList<int32_t> { 2, 3 }));
        EXPECT_EQ(f->importes()->total, Currency::fromDouble(50));
        f->btnFacturar_Click(); // invoiced: the skipped customer comes back
        en("1", true);
        EXPECT_EQ(documento_de(2), QStringLiteral("En Factura nº ") + numero);
        // Of the invoices so far only customer 2's exists, and its second line stands for note 3,
        // so the query needs no invoice number.
        EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Articulo FROM [Lineas Facturas de Venta] WHERE Linea=2"))),
            QStringLiteral("ALBARAN3"));
        // A refused creation (no date) brings the same customer back, nothing written.
        f->cambia_campo(1, QString());
        f->btnFacturar_Click();
        en("1", true);
        EXPECT_FALSE(facturado(1));
        // This succeeds although the test does not type a date again, so bringing the customer
        // back must have filled the date in.
        f->btnFacturar_Click();
        en("3", true);
        // A customer field that holds no number: the skip reads it as 0.
        f->cambia_campo(4, QStringLiteral("x"));
        f->btnNoFacturar_Click();
        en("3", true);
        f->btnFacturar_Click();
        en("", false);
        // Skips leave no message, and neither the skip nor the refused attempt uses up a number,
        // so the three invoices are consecutive.
        EXPECT_EQ(ventanas().messages(),
            (QStringList { QStringLiteral("Factura nº ") + numero + QStringLiteral(" creada correctamente."),
                QStringLiteral("Fecha:. Campo a rellenar obligatorio."),
                QStringLiteral("Factura nº %1 creada correctamente.").arg(numero.toInt() + 1),
                QStringLiteral("Factura nº %1 creada correctamente.").arg(numero.toInt() + 2),
                QStringLiteral("Proceso terminado.") }));
        ventanas().clear();
        // With nothing left to invoice the run does not begin: it gives its message and Iniciar
        // stays enabled.
        f->btnIniciar_Click();
        EXPECT_EQ(
            ventanas().messages(), QStringList { QStringLiteral("No hay ningún albarán pendiente de facturar.") });
        EXPECT_TRUE(f->botones_proceso().iniciar);
    }

    TEST_F(Facturacion, WithoutTheRightTheRunStartsSkipsButNeverInvoices)
    {
        albaran(1, 1, { linea("A", 1, 10) });
        albaran(2, 2, { linea("A", 1, 10) });
        carpeta.añade_usuario(QStringLiteral("Becario"), {}, {}, { QStringLiteral("C71") });
        // The user is changed before either window opens, because the customer window checks the
        // right as soon as it loads.
        estado().UsuarioActual = QStringLiteral("Becario");
        const QString sin_acceso = QStringLiteral("El usuario actual Becario no tiene acceso a esta opción.");
        auto t = ventana(perfil_facturar_todo());
        ventanas().clear();
        t->btnIniciar_Click();
        // Starting gives no message, so the two refusals expected below belong to this button and
        // to the direct call to crea_factura_seleccion. The customer stays in view after both.
        t->btnFacturar_Click();
        EXPECT_EQ(t->texto_campo(4), QStringLiteral("1"));
        EXPECT_FALSE(t->crea_factura_seleccion());
        t->btnNoFacturar_Click();
        EXPECT_EQ(t->texto_campo(4), QStringLiteral("2"));
        // No customer comes after 2, so the run ends although both notes are still pending:
        // skipping does not go back to the start.
        t->btnNoFacturar_Click(); // the last one: discarded, run over
        EXPECT_FALSE(t->AnadiendoFactura());
        EXPECT_EQ(
            ventanas().messages(), (QStringList { sin_acceso, sin_acceso, QStringLiteral("Proceso terminado.") }));
        EXPECT_EQ(facturas(), 0);
        // The customer window shows the refusal as it opens and stays idle.
        ventanas().clear();
        auto c = ventana();
        EXPECT_EQ(ventanas().messages(), QStringList { sin_acceso });
        EXPECT_FALSE(c->AnadiendoFactura());
        EXPECT_FALSE(c->edicion_habilitada());
    }

    TEST_F(Facturacion, CloseAsksWhileAnInvoiceIsEntered)
    {
        auto f = ventana();
        // The question comes even though nothing has been typed, since entering a new invoice is
        // enough to ask. Cancel keeps the window open.
        ventanas().answerMessage(MsgResult::Cancel);
        EXPECT_FALSE(f->cierra_facturacion());
        ventanas().clear();
        ventanas().answerMessage(MsgResult::Yes);
        f->cambia_campo(4, QStringLiteral("1"));
        EXPECT_TRUE(f->cierra_facturacion()); // Yes: create refuses, the window closes all the same
        // Message 0 is the question about saving and message 1 the refusal, which shows that
        // answering Yes really tried to create the invoice.
        EXPECT_EQ(ventanas().messages().value(1), QStringLiteral("No hay ningún albarán seleccionado para facturar."));
        // Once the entry is cancelled the window is idle and closes without an answer having been
        // queued for it.
        f->cancela_factura();
        EXPECT_TRUE(f->cierra_facturacion());
    }

} // namespace
} // namespace vq::editores
