// Invoicing one ticket: net prices, the rows each window's writer stores, a ticket held elsewhere, a second invoice
// of one ticket, a write killed half way, and the printing.

#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "documents/camposcalculados.h"
#include "documents/cobroticket.h"
#include "documents/ventafactura.h"
#include "documents/conversion.h"
#include "documents/documentos.h"
#include "editors/editordocumento.h"
#include "editors/facturacionalbaranes.h"
#include "editors/facturacionticket.h"

#include "documents/ventafactura.h"
#include "editors/perfildocumento.h"
#include "masterfiles/cifrasterceros.h"
#include "platform/paths.h"
#include "printing/documentospapel.h"
#include "tests/editors/empresa_editor.h"
#include "tests/support/calculoexacto.h"
#include "tests/support/hijomatado.h"

#include <QFileInfo>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

namespace vq::editores {
namespace {

    class FacturaTicket : public test::EmpresaEditor {
    protected:
        void SetUp() override
        {
            EmpresaEditor::SetUp();
            base().execute(QStringLiteral("UPDATE Articulos SET noImpFinal=True WHERE Referencia='B'"));
            base().execute(QStringLiteral("UPDATE Clientes SET [Forma de Pago]=1 WHERE Codigo=1"));
            impresion::instala_impresion_documento_formato([this](int32_t formato, int32_t numero, int, int, int, int) {
                impresos << std::pair { int(formato), int(numero) };
                profundidad = base().transactionDepth();
                return true;
            });
        }
        void TearDown() override
        {
            impresion::instala_impresion_documento_formato({});
            EmpresaEditor::TearDown();
        }

        // A stored ticket of till `caja` with lines (number, article, quantity, price with tax, IVA).
        struct LineaT {
            int linea;
            const char* articulo;
            double cantidad, precio, iva;
        };
        void ticket(int numero, int caja, const std::vector<LineaT>& lineas, int moneda = 2, const char* flag = "0")
        {
            carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"),
                test::fila_editor({ { "Numero", numero }, { "Fecha", QDate(2024, 3, 5) }, { "Moneda", moneda },
                    { "Cliente", 0 }, { "Caja", caja }, { "Camarero", 2 }, { "Forma de Pago", QStringLiteral("Contado") },
                    { "Aplazado", false }, { "flag", QString::fromUtf8(flag) } }));
            for (const LineaT& l : lineas)
                carpeta.añade_fila(QStringLiteral("Lineas Tickets de Venta"),
                    test::fila_editor({ { "Numero", numero }, { "Linea", l.linea },
                        { "Articulo", QString::fromUtf8(l.articulo) }, { "Descripcion", QStringLiteral("x") },
                        { "Cantidad", l.cantidad }, { "Precio", l.precio }, { "IVA", l.iva }, { "RE", 0 } }));
        }
        std::unique_ptr<FacturacionTicket> ventana(const OpcionesFacturaTicket& o = opciones_factura_ticket_tactil())
        {
            auto f = std::make_unique<FacturacionTicket>(o);
            f->carga();
            f->terminal = QStringLiteral("1");
            return f;
        }
        QList<QVariantList> filas(const QString& sql)
        {
            QList<QVariantList> r;
            auto rs = base().openRecordset(sql, db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                QVariantList f;
                for (int i = 0; i < rs->fieldCount(); ++i)
                    f << rs->value(i);
                r << f;
            }
            return r;
        }
        int n(const char* tabla)
        {
            return cuenta(QStringLiteral("SELECT COUNT(*) FROM [") + QString::fromUtf8(tabla) + u']');
        }

        // The tax of a base at a rate, to the cent.
        static Currency porcentaje(Currency base, double tipo)
        {
            return Currency::fromRaw(std::llround(double(base.raw()) * tipo / 10000.0) * 100);
        }

        QList<std::pair<int, int>> impresos;
        int profundidad = -1;
    };

    TEST_F(FacturaTicket, NetPricesByWindow)
    {
        struct Caso {
            double precio, iva;
            std::optional<int> moneda;
            double esperado;
        } casos[] = {
            { 12.10, 21, std::nullopt, 10.0 }, // touch: unrounded
            { 10.00, 21, std::nullopt, 10.0 / 1.21 },
            { 7.5, 0, std::nullopt, 7.5 },
            { 10.00, 21, 2, 8.26 }, // rounded to euro decimals
            { 100, 16, 1, 86 }, // pesetas without decimals
        };
        for (const Caso& c : casos)
            EXPECT_NEAR(precio_neto_ticket(c.precio, c.iva, c.moneda), c.esperado, 1e-5) << c.precio << " " << c.iva;
    }

    // The ticket stays the sale; the invoice takes its lines at net prices
    // (the noImpFinal ones left out) and collects what the ticket's payment
    // handed, on no till.
    TEST_F(FacturaTicket, TouchWriterStoresTheInvoiceAndTheReceiptOfWhatWasHanded)
    {
        ticket(100023, 1, { { 1, "A", 2, 12.10, 21 }, { 2, "B", 1, 5, 21 }, { 5, "ZZ", 1, 7.5, 0 } });
        base().execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Forma de Pago]='Tarjeta', Entrega=36.7 "
                                      "WHERE Numero=100023"));
        ticket(300001, 3, {});
        carpeta.añade_fila(QStringLiteral("Recibos de Clientes"), test::fila_editor({ { "Numero Recibo", 40 } }));
        auto f = ventana();
        f->CajaActual = 3;
        f->ticket = QStringLiteral("100023");
        f->cliente = QStringLiteral("1");
        EXPECT_TRUE(f->resumen_ticket(f->ticket).startsWith(QStringLiteral("Fecha: 05-03-2024  Hora: ")));
        ASSERT_EQ(f->acepta(), FacturacionTicket::Fin::Cierra);
        EXPECT_EQ(ventanas().messages(),
            (QStringList { QStringLiteral("Factura nº 1 creada correctamente."),
                QStringLiteral("Proceso completado correctamente. Si desea imprimir la factura, salga del TPV táctil "
                               "y acceda a Facturas de Ventas") }));
        ASSERT_TRUE(f->ultima());
        EXPECT_EQ(f->ultima()->factura, 1);
        EXPECT_EQ(n("Cabecera Tickets de Venta"), 2); // no ticket of its own
        EXPECT_EQ(n("Lineas Tickets de Venta"), 3);

        auto lin = filas(
            QStringLiteral("SELECT Linea, Articulo, Precio FROM [Lineas Facturas de Venta] WHERE Numero=1 ORDER BY Linea"));
        ASSERT_EQ(lin.size(), 2); // the line of B (noImpFinal) is left out
        EXPECT_EQ(lin[0][1].toString(), QStringLiteral("A"));
        EXPECT_NEAR(lin[0][2].toDouble(), 10.0, 1e-5);
        EXPECT_EQ(lin[1][0].toInt(), 2);
        EXPECT_EQ(lin[1][1].toString(), QStringLiteral("ZZ"));
        EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT [Razon Social] FROM [Cabecera Facturas de Venta] WHERE Numero=1"))),
            QStringLiteral("Bar Pepe"));
        auto rec = filas(QStringLiteral("SELECT [Numero Recibo], Factura, Caja, Estado, Importe FROM [Recibos de Clientes] "
                                        "WHERE Factura=1"));
        ASSERT_EQ(rec.size(), 1);
        EXPECT_EQ(rec[0][0].toInt(), 41);
        EXPECT_EQ(rec[0][2].toInt(), 0);
        EXPECT_EQ(rec[0][3].toString(), QStringLiteral("Pagado"));
        EXPECT_NEAR(db::toDouble(rec[0][4]), 24.2 + 7.5, 0.005); // the invoice's total, not the ticket's
        EXPECT_EQ(documentos::facturas_de_venta_ticket(base(), 100023), std::vector<int32_t> { 1 });
        EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT VentaEnFactura FROM [Cabecera Tickets de Venta] WHERE Numero=100023"))), 1);
        EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT [Forma de Pago] FROM [Cabecera Tickets de Venta] WHERE Numero=100023"))),
            QStringLiteral("Tarjeta"));
    }

    TEST_F(FacturaTicket, BackOfficeKeepsLineNumbersAndStaysOpen)
    {
        ticket(1200005, 12, { { 1, "A", 1, 10, 21 }, { 2, "B", 1, 5, 21 }, { 5, "ZZ", 1, 10, 21 } });
        auto f = ventana(opciones_factura_ticket_oficina());
        f->CajaActual = 3; // whatever till the user works at
        f->opcion_impresion = QStringLiteral("No");
        f->ticket = QStringLiteral("1200005");
        f->cliente = QStringLiteral("1");
        ASSERT_EQ(f->acepta(), FacturacionTicket::Fin::Limpia);
        EXPECT_TRUE(f->ticket.isEmpty());
        EXPECT_EQ(ventanas().messages(), QStringList { QStringLiteral("Factura nº 1 creada correctamente.") });
        EXPECT_EQ(n("Cabecera Tickets de Venta"), 1);
        auto lin = filas(QStringLiteral("SELECT Linea, Precio FROM [Lineas Facturas de Venta] ORDER BY Linea"));
        ASSERT_EQ(lin.size(), 3); // noImpFinal is not consulted
        EXPECT_EQ(lin[2][0].toInt(), 5);
        EXPECT_NEAR(lin[0][1].toDouble(), 10.0 / 1.21, 1e-9); // kept whole, as the touch window keeps it
        // Nothing handed: owed on the ticket's own till, whatever the user's.
        EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Estado FROM [Recibos de Clientes]"))), QStringLiteral("Pendiente"));
        EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Caja FROM [Recibos de Clientes]"))), 12);

        // A user without the right is refused and the fields stay.
        estado().UsuarioActual = QStringLiteral("Nadie");
        f->ticket = QStringLiteral("1200005");
        f->cliente = QStringLiteral("1");
        ventanas().clear();
        EXPECT_EQ(f->acepta(), FacturacionTicket::Fin::Sigue);
        EXPECT_EQ(f->ticket, QStringLiteral("1200005"));
        EXPECT_EQ(n("Cabecera Facturas de Venta"), 1);
    }

    // The receipts' amount is the total of the invoice's rows as stored,
    // whatever the window's rules: awkward prices, line and
    // prompt-payment discounts, surcharge, lines left out (their code in
    // another case too).
    TEST_F(FacturaTicket, AmountsAreTheTotalsOfTheStoredRows)
    {
        const struct {
            const OpcionesFacturaTicket* o;
            int lineas;
        } ventanas_ft[] = { { &opciones_factura_ticket_tactil(), 3 }, { &opciones_factura_ticket_oficina(), 5 } };
        int numero = 100001;
        for (const auto& [o, lineas] : ventanas_ft) {
            ticket(numero, 1,
                { { 1, "A", 3, 1.35, 10 }, { 2, "B", 1, 5.99, 21 }, { 3, "C", 2.5, 2.17, 21 }, { 4, "A", 7, 0.83, 4 },
                    { 5, "b", 2, 1.1, 21 } });
            base().execute(
                QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Descuento PP]=3.5 WHERE Numero=?"), { numero });
            base().execute(
                QStringLiteral("UPDATE [Lineas Tickets de Venta] SET Descuento=7.5, RE=5.2 WHERE Numero=? AND "
                               "Linea=3"),
                { numero });
            PeticionFacturaTicket p;
            p.ticket = numero;
            p.cliente = 1;
            const std::optional<FacturaDeTicket> r = escribe_factura_ticket(*o, p);
            ASSERT_TRUE(r) << o->nombre_ventana.toStdString();
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Venta] WHERE Numero=?"),
                          { r->factura }),
                lineas)
                << o->nombre_ventana.toStdString();
            const Currency ticket_total
                = documentos::importe_total(documentos::calcula_documento(numero, QStringLiteral("Tickets de Venta")));
            const Currency factura_total = documentos::importe_total(
                documentos::calcula_documento(r->factura, QStringLiteral("Facturas de Venta")));
            EXPECT_GE(ticket_total, factura_total) << o->nombre_ventana.toStdString();
            EXPECT_EQ(db::toCurrency(valor(QStringLiteral("SELECT Sum(Importe) FROM [Recibos de Clientes] WHERE Factura=?"),
                                         QVariantList { r->factura }))
                          .toDouble(),
                factura_total.toDouble())
                << o->nombre_ventana.toStdString();
            numero += 100000;
        }
    }

    // The invoice of a ticket states and collects exactly what the ticket
    // charged, by both windows: the ticket's total, the invoice's total, its
    // receipts and the invoice's rows (base and
    // tax per rate) against the amount worked out here in whole cents. The
    // issue's small tickets first, then seeded bar tickets of 1 to 15 lines
    // at 10 % and one line in ten at 21 %, one in three with a discount.
    TEST_F(FacturaTicket, TheInvoiceIsOfTheTicketsAmount)
    {
        struct Caso {
            std::vector<LineaT> lineas;
            int descuento; // percent
        };
        std::vector<LineaT> cincuenta;
        for (int i = 1; i <= 50; ++i)
            cincuenta.push_back({ i, "A", 2, 1.50, 10 });
        std::vector<Caso> casos = {
            { { { 1, "A", 3, 3.00, 10 } }, 0 }, // 9,00
            { cincuenta, 0 }, // 150,00
            { { { 1, "A", 1, 20.90, 10 } }, 5 }, // 19,85
            { { { 1, "A", 1, 0.60, 10 } }, 0 }, // base 0,55 and tax 0,05
            { { { 1, "A", 1, 3.50, 10 }, { 2, "A", 3, 1.80, 21 }, { 3, "A", 2, 2.50, 21 }, { 4, "A", 1, 1.30, 10 } },
                0 }, // 15,20
            { { { 1, "A", 1, 8.50, 10 } }, 10 }, // 7,65
            { { { 1, "A", 2, 12.10, 21 }, { 2, "A", 4, 1.10, 10 } }, 10 },
        };
        std::mt19937 azar(127);
        const double precios[] = { 0.60, 1.10, 1.20, 1.30, 1.50, 1.80, 1.95, 2.20, 2.50, 2.80, 3.30, 3.50, 4.50, 8.50,
            12.90, 20.90 };
        const int descuentos[] = { 5, 10, 15 };
        for (int k = 0; k < 14; ++k) {
            Caso c { std::vector<LineaT>(size_t(1 + azar() % 15)), 0 };
            int n = 0;
            for (LineaT& l : c.lineas)
                l = { ++n, "A", double(1 + azar() % 4), precios[azar() % 16], azar() % 10 == 0 ? 21.0 : 10.0 };
            if (azar() % 3 == 0)
                c.descuento = descuentos[azar() % 3];
            casos.push_back(std::move(c));
        }
        int numero = 100001;
        for (const OpcionesFacturaTicket* o : { &opciones_factura_ticket_tactil(), &opciones_factura_ticket_oficina() }) {
            for (size_t k = 0; k < casos.size(); ++k) {
                SCOPED_TRACE(o->nombre_ventana.toStdString() + " ticket " + std::to_string(k));
                // What the till charges: the lines in cents, less the discount
                // rounded once to the cent, halves up.
                int64_t lineas = 0;
                for (const LineaT& l : casos[k].lineas)
                    lineas += int64_t(l.cantidad) * std::llround(l.precio * 100);
                const int64_t descuento = (lineas * casos[k].descuento + 50) / 100;
                const Currency cobrado = Currency::fromRaw((lineas - descuento) * 100);
                ticket(numero, 1, casos[k].lineas);
                base().execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Descuento PP]=? WHERE Numero=?"),
                    { double(casos[k].descuento), numero });
                PeticionFacturaTicket p;
                p.ticket = numero;
                p.cliente = 1;
                    const std::optional<FacturaDeTicket> r = escribe_factura_ticket(*o, p);
                ASSERT_TRUE(r);
                EXPECT_EQ(documentos::importe_total(documentos::calcula_documento(numero, QStringLiteral("Tickets de Venta"))),
                    cobrado);
                const documentos::TotalesDocumento t
                    = documentos::calcula_documento(r->factura, QStringLiteral("Facturas de Venta"));
                EXPECT_EQ(documentos::importe_total(t), cobrado);
                EXPECT_EQ(documentos::dime_total_documento(
                              r->factura, QStringLiteral("Facturas de Venta"), QString(), QStringLiteral("Total")),
                    formatea_valor(QVariant::fromValue(cobrado), 5));
                EXPECT_EQ(db::toCurrency(valor(
                              QStringLiteral("SELECT Sum(Importe) FROM [Recibos de Clientes] WHERE Factura=?"), { r->factura })),
                    cobrado);
                // The rows it prints: each rate's base and tax, adding up to the total.
                Currency filas;
                for (const documentos::SlotImpuesto& s : t.desglose.iva) {
                    filas += s.base + s.cuota;
                    EXPECT_LE(std::llabs((s.cuota - porcentaje(s.base, s.tipo)).raw()), 100) << s.tipo;
                }
                EXPECT_EQ(filas, cobrado);
                EXPECT_EQ(t.imp_baseim + t.imp_iva, cobrado);
                EXPECT_EQ(t.imp_neto, t.imp_baseim);
                if (HasFailure())
                    return;
                ++numero;
            }
        }
    }

    // The invoice of a discounted ticket opened in the editor: "Sumas" and
    // TOTAL are the ticket's amount, and so they stay once it is saved again.
    TEST_F(FacturaTicket, TheEditorShowsAndKeepsTheTicketsAmount)
    {
        ticket(100001, 1, { { 1, "A", 1, 3.50, 10 }, { 2, "A", 3, 1.80, 21 }, { 3, "A", 2, 2.50, 21 }, { 4, "A", 1, 1.30, 10 } });
        base().execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Descuento PP]=10 WHERE Numero=100001"));
        PeticionFacturaTicket p;
        p.ticket = 100001;
        p.cliente = 1;
        const std::optional<FacturaDeTicket> r = escribe_factura_ticket(opciones_factura_ticket_oficina(), p);
        ASSERT_TRUE(r);
        const Currency cobrado = Currency::fromDouble(13.68); // 15,20 less 1,52
        for (int vez = 0; vez < 2; ++vez) {
            auto e = editor();
            const TotalesEditor& t = e->totales();
            ASSERT_TRUE(t.calculado);
            EXPECT_EQ(t.total, cobrado) << vez;
            EXPECT_EQ(t.suma_bases + t.suma_iva, cobrado) << vez;
            Currency filas;
            for (const FilaBase& b : t.bases)
                filas += b.base + b.cuota_iva;
            EXPECT_EQ(filas, cobrado) << vez;
            if (vez == 0) {
                e->cambia_campo(18, QStringLiteral("revisada"));
                ASSERT_TRUE(e->guarda_documento());
            }
        }
        EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Notas FROM [Cabecera Facturas de Venta] WHERE Numero=?"), { r->factura })),
            QStringLiteral("revisada"));
        // Its rectifying invoice and a copy are of the same amount.
        for (const QString& destino : { QStringLiteral("Facturas Rectificativas de Venta"), QStringLiteral("Facturas de Venta") }) {
            const int32_t n = documentos::escribe_conversion(QStringLiteral("Facturas de Venta"), r->factura, destino, 0).numero;
            ASSERT_NE(n, 0);
            const Currency total = documentos::importe_total(documentos::calcula_documento(n, destino));
            EXPECT_EQ(total < Currency() ? -total : total, cobrado) << destino.toStdString();
        }
    }

    // An invoice stored before invoices said how they are reckoned keeps the
    // total it was stored and collected with; the same rows stored now are
    // totalled as they print.
    TEST_F(FacturaTicket, AnInvoiceOfTheEarlierRuleKeepsItsTotal)
    {
        // 4 x 157,04 at 21 % and 8 x 157,10 at 4 %: 2.067,15 then, rows of 2.067,14 now.
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
            test::fila_editor({ { "Numero", 8 }, { "Fecha", QDate(2024, 3, 5) }, { "Moneda", 2 }, { "Cliente", 1 },
                { "Regla Totales", 2 } }));
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
            test::fila_editor({ { "Numero", 7 }, { "Fecha", QDate(2024, 3, 5) }, { "Moneda", 2 }, { "Cliente", 1 } }));
        for (int numero : { 7, 8 }) {
            carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"),
                test::fila_editor({ { "Numero", numero }, { "Linea", 1 }, { "Articulo", QStringLiteral("A") },
                    { "Cantidad", 4 }, { "Precio", 157.04 }, { "IVA", 21 }, { "RE", 0 } }));
            carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"),
                test::fila_editor({ { "Numero", numero }, { "Linea", 2 }, { "Articulo", QStringLiteral("A") },
                    { "Cantidad", 8 }, { "Precio", 157.10 }, { "IVA", 4 }, { "RE", 0 } }));
        }
        EXPECT_EQ(documentos::importe_total(documentos::calcula_documento(8, QStringLiteral("Facturas de Venta"))),
            Currency::fromDouble(2067.15));
        EXPECT_EQ(documentos::importe_total(documentos::calcula_documento(7, QStringLiteral("Facturas de Venta"))),
            Currency::fromDouble(2067.14));
        auto e = editor(); // the last one, 8
        EXPECT_EQ(e->totales().total, Currency::fromDouble(2067.15));
        // Converted, it is a new document: totalled as it prints.
        const int32_t n = documentos::escribe_conversion(QStringLiteral("Facturas de Venta"), 8, QStringLiteral("Facturas de Venta"), 0).numero;
        EXPECT_EQ(documentos::importe_total(documentos::calcula_documento(n, QStringLiteral("Facturas de Venta"))),
            Currency::fromDouble(2067.14));
    }

    // A ticket kept in pesetas while the euro is the main currency: the
    // receipt carries its currency, so its amount is in pesetas too.
    TEST_F(FacturaTicket, ATicketOfTheOtherCurrencyKeepsItsAmountsInIt)
    {
        ticket(100001, 1, { { 1, "A", 1, 1664, 21 } }, 1);
        PeticionFacturaTicket p;
        p.ticket = 100001;
        p.cliente = 1;
        const std::optional<FacturaDeTicket> r = escribe_factura_ticket(opciones_factura_ticket_tactil(), p);
        ASSERT_TRUE(r);
        const auto recibo = filas(QStringLiteral("SELECT Importe, Moneda FROM [Recibos de Clientes] WHERE Factura=")
            + QString::number(r->factura));
        ASSERT_EQ(recibo.size(), 1);
        EXPECT_EQ(db::toCurrency(recibo[0][0]), Currency::fromInt(1664));
        EXPECT_EQ(recibo[0][1].toInt(), 1);
    }

    TEST_F(FacturaTicket, ChecksStopBeforeAnyWrite)
    {
        ticket(100001, 1, { { 1, "A", 1, 10, 21 } }, 2, "7"); // held by terminal 7
        auto f = ventana();
        f->cliente = QStringLiteral("1");
        EXPECT_EQ(f->acepta(), FacturacionTicket::Fin::Sigue);
        EXPECT_EQ(ventanas().messages(), QStringList { QStringLiteral("Num. Ticket:. Campo a rellenar obligatorio.") });

        f->ticket = QStringLiteral("999");
        ventanas().clear();
        EXPECT_EQ(f->acepta(), FacturacionTicket::Fin::Cierra);
        EXPECT_EQ(ventanas().messages(), QStringList { QStringLiteral("No se han encontrado el ticket num. 999") });

        f->ticket = QStringLiteral("100001");
        ventanas().clear();
        EXPECT_EQ(f->acepta(), FacturacionTicket::Fin::Sigue);
        ASSERT_EQ(ventanas().messages().size(), 1);
        EXPECT_TRUE(ventanas().messages()[0].startsWith(QStringLiteral("Este ticket ya se encuentra en uso en ")));
        EXPECT_EQ(n("Cabecera Tickets de Venta"), 1);
        EXPECT_EQ(n("Cabecera Facturas de Venta"), 0);
        EXPECT_EQ(n("Recibos de Clientes"), 0);
    }

    // A parked ticket stores "Efectivo" and its total as handed, though
    // nothing was paid: neither window invoices it before its charge, and it
    // is said before any question and again under the write lock. Nothing
    // is stored.
    TEST_F(FacturaTicket, ATicketNotYetChargedIsNotInvoiced)
    {
        ticket(100001, 1, { { 1, "A", 1, 12.10, 21 } });
        base().execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET Aplazado=True, [Forma de Pago]='Efectivo', "
                                      "Entrega=12.1 WHERE Numero=100001"));
        const QString dicho = QStringLiteral("El ticket nº 100001 aún no está cobrado: cóbrelo antes de facturarlo.");
        // Already invoiced, its invoice is deleted first (the charge waits
        // for that too).
        const QString facturado = QStringLiteral("El ticket nº 100001 ya es la venta de la factura nº 7 y no se puede "
                                                 "facturar de nuevo. Para facturarlo a otro cliente, elimine antes la "
                                                 "factura desde Facturas de Venta.");
        struct Caso {
            const char* nombre;
            const OpcionesFacturaTicket& opciones;
            int factura; // the ticket's invoice in an older file
            const QString& dicho;
        } casos[] = {
            { "táctil", opciones_factura_ticket_tactil(), 0, dicho },
            { "oficina", opciones_factura_ticket_oficina(), 0, dicho },
            { "táctil, ya facturado", opciones_factura_ticket_tactil(), 7, facturado },
            { "oficina, ya facturado", opciones_factura_ticket_oficina(), 7, facturado },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            base().execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET FacturaTicket=? WHERE Numero=100001"),
                { c.factura });
            auto f = ventana(c.opciones);
            f->ticket = QStringLiteral("100001");
            f->cliente = QStringLiteral("1");
            ventanas().clear();
            ventanas().answerMessage(MsgResult::Yes);
            EXPECT_EQ(f->acepta(), FacturacionTicket::Fin::Sigue);
            EXPECT_EQ(ventanas().messages(), QStringList { c.dicho });
            EXPECT_EQ(n("Cabecera Facturas de Venta"), 0);
            EXPECT_EQ(n("Recibos de Clientes"), 0);
            EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT [Forma de Pago] FROM [Cabecera Tickets de Venta] WHERE "
                                                      "Numero=100001"))),
                QStringLiteral("Efectivo"));
        }

        // Parked again after it was shown: the write refuses it.
        base().execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET FacturaTicket=0 WHERE Numero=100001"));
        PeticionFacturaTicket p;
        p.ticket = 100001;
        p.cliente = 1;
        try {
            escribe_factura_ticket(opciones_factura_ticket_oficina(), p);
            ADD_FAILURE() << "invoiced";
        } catch (const TicketNoFacturable& e) {
            EXPECT_EQ(e.motivo, TicketNoFacturable::Motivo::SinCobrar);
        }
        EXPECT_EQ(n("Cabecera Facturas de Venta"), 0);
        EXPECT_EQ(n("Recibos de Clientes"), 0);

        // Read from its header, a parked ticket handed nothing.
        const documentos::PagoTicketCierre pago = documentos::pago_ticket_guardado({ { QStringLiteral("Aplazado"), true },
            { QStringLiteral("Forma de Pago"), QStringLiteral("Efectivo") }, { QStringLiteral("Entrega"), 12.1 } });
        EXPECT_EQ(pago.entrega, Currency());
        EXPECT_EQ(pago.forma, QStringLiteral("Pendiente"));
    }

    TEST_F(FacturaTicket, ATicketIsOnOneInvoiceAtATimeOnBothWindowsAndUnderTheLock)
    {
        ticket(100001, 1, { { 1, "A", 1, 10, 21 } });
        {
            FacturacionTicket f(opciones_factura_ticket_tactil());
            f.ticket = QStringLiteral("100001");
            f.cliente = QStringLiteral("1");
            ASSERT_EQ(f.acepta(), FacturacionTicket::Fin::Cierra);
        }
        // What the accounting export and the rectifying conversion leave in the invoice.
        base().execute(QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET Documento='RECTIFICADA'"));
        const QString dicho = QStringLiteral("El ticket nº 100001 ya es la venta de la factura nº 1 y no se puede "
                                             "facturar de nuevo. Para facturarlo a otro cliente, elimine antes la "
                                             "factura desde Facturas de Venta.");
        for (const OpcionesFacturaTicket* o :
            { &opciones_factura_ticket_tactil(), &opciones_factura_ticket_oficina() }) {
            SCOPED_TRACE(o->nombre_ventana.toStdString());
            FacturacionTicket f(*o);
            f.ticket = QStringLiteral("100001");
            f.cliente = QStringLiteral("2");
            ventanas().clear();
            ventanas().answerMessage(MsgResult::Yes);
            EXPECT_EQ(f.acepta(), FacturacionTicket::Fin::Sigue);
            EXPECT_EQ(ventanas().messages(), QStringList { dicho });
            EXPECT_EQ(n("Cabecera Facturas de Venta"), 1);
            EXPECT_EQ(n("Recibos de Clientes"), 1);
        }

        // Invoiced by another terminal after it was shown here: refused
        // under the write lock, nothing stored.
        PeticionFacturaTicket p;
        p.ticket = 100001;
        p.cliente = 1;
        EXPECT_THROW(escribe_factura_ticket(opciones_factura_ticket_tactil(), p), documentos::TicketEnFactura);
        EXPECT_EQ(n("Cabecera Facturas de Venta"), 1);
        EXPECT_EQ(n("Recibos de Clientes"), 1);
        EXPECT_EQ(documentos::facturas_de_venta_ticket(base(), 100001), std::vector<int32_t> { 1 });
    }

    TEST_F(FacturaTicket, PrintsAfterCommitAsChosenWithTheCustomersCopies)
    {
        carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"),
            test::fila_editor({ { "Codigo", 4 }, { "Descripcion", QStringLiteral("Factura") },
                { "Fichero", QStringLiteral("Facturas de Venta") } }));
        struct Caso {
            const char* opcion;
            int copias;
            MsgResult respuesta;
            int impresiones;
        } casos[] = {
            { "Si", 0, MsgResult::Ok, 1 },
            { "Si", 3, MsgResult::Ok, 3 },
            { "Preguntar", 2, MsgResult::No, 0 },
            { "Preguntar", 2, MsgResult::Yes, 2 },
            { "No", 2, MsgResult::Ok, 0 },
        };
        int numero = 1; // each ticket in its own till's series
        for (const Caso& c : casos) {
            numero += 100000;
            ticket(numero, 1, { { 1, "A", 1, 10, 21 } });
            base().execute(QStringLiteral("UPDATE Clientes SET Copias=? WHERE Codigo=1"), { c.copias });
            impresos.clear();
            ventanas().clear();
            ventanas().answerMessage(c.respuesta);
            auto f = ventana();
            EXPECT_EQ(f->formato, QStringLiteral("4 - Factura"));
            f->opcion_impresion = QString::fromUtf8(c.opcion);
            f->ticket = QString::number(numero);
            f->cliente = QStringLiteral("1");
            ASSERT_EQ(f->acepta(), FacturacionTicket::Fin::Cierra);
            EXPECT_EQ(impresos.size(), c.impresiones) << c.opcion << " " << c.copias;
            if (!impresos.isEmpty()) {
                EXPECT_EQ(impresos[0], (std::pair { 4, f->ultima()->factura }));
                EXPECT_EQ(profundidad, 0);
            }
        }
    }

    // A customer's pending tickets ("Pendiente") into one invoice.
    class FacturaClienteTickets : public FacturaTicket {
    protected:
        void pendiente(int numero, int cliente, const std::vector<LineaT>& lineas)
        {
            ticket(numero, 1, lineas);
            base().execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Forma de Pago]='Pendiente', Cliente=? "
                                          "WHERE Numero=?"),
                { cliente, numero });
        }
        std::unique_ptr<FacturacionAlbaranes> ventana_cliente()
        {
            auto f = std::make_unique<FacturacionAlbaranes>(perfil_facturar_cliente_ticket());
            f->carga();
            f->opcion_impresion = QStringLiteral("No");
            f->cambia_campo(4, QStringLiteral("1"));
            f->sale_campo(4);
            return f;
        }
        QString forma(int numero)
        {
            return db::toText(
                valor(QStringLiteral("SELECT [Forma de Pago] FROM [Cabecera Tickets de Venta] WHERE Numero=?"), { numero }));
        }
        int32_t venta(int numero)
        {
            return int32_t(db::toLong(
                valor(QStringLiteral("SELECT VentaEnFactura FROM [Cabecera Tickets de Venta] WHERE Numero=?"), { numero })));
        }
        static double cifra(const char* tabla, const QVariant& codigo, const char* c)
        {
            return texto_a_double(documentos::dime_campo_calculado(QString::fromUtf8(tabla), codigo, QString::fromUtf8(c)));
        }
        // A figure of the customer's figures tab.
        static double cifra_cliente(const char* concepto)
        {
            maestros::PeticionCifras p;
            p.ficha = maestros::FichaCifras::Cliente;
            p.codigo = QStringLiteral("1");
            for (const maestros::FilaCifra& f : maestros::calcula_estadisticas_terceros(p))
                if (f.concepto == QString::fromUtf8(concepto))
                    return texto_a_double(f.valor);
            ADD_FAILURE() << concepto;
            return 0;
        }
        // Deleted in Facturas de Venta, its receipts with it.
        void borra_factura(int32_t factura)
        {
            auto e = editor();
            ASSERT_TRUE(e->muestra_numero(factura));
            ventanas().answerMessage(MsgResult::Yes);
            ventanas().answerMessage(MsgResult::Yes);
            e->elimina_documento();
            ASSERT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE Numero=?"), { factura }), 0)
                << ventanas().messages().join(u'|').toStdString();
        }
        // Deleted in Facturas de Venta, "Sí" to the delete and `recibos` to
        // any question about its receipts: the boxes shown.
        QStringList borra_factura_respondiendo(int32_t factura, MsgResult recibos)
        {
            auto e = editor();
            EXPECT_TRUE(e->muestra_numero(factura));
            ventanas().clear();
            ventanas().onMessage = [this, recibos](const QString& texto) {
                if (texto.startsWith(QStringLiteral("Confirma la eliminación")))
                    ventanas().answerMessage(MsgResult::Yes);
                else if (texto.contains(QStringLiteral("recibos")) && texto.startsWith(u'¿'))
                    ventanas().answerMessage(recibos);
            };
            e->elimina_documento();
            ventanas().onMessage = nullptr;
            const QStringList dicho = ventanas().messages();
            ventanas().clear();
            return dicho;
        }
        // The receipts of the invoice: amount and state, in their order.
        QStringList recibos_de(int32_t factura)
        {
            QStringList r;
            for (const QVariantList& f : filas(QStringLiteral("SELECT Importe, Estado FROM [Recibos de Clientes] WHERE "
                                                              "Factura=%1 ORDER BY [Numero Recibo]")
                                                   .arg(factura)))
                r << f[0].toString() + u'|' + f[1].toString();
            return r;
        }
        // The window's offer: each ticket with its amount.
        std::vector<std::pair<int32_t, Currency>> ofrecidos()
        {
            std::vector<std::pair<int32_t, Currency>> r;
            const auto f = ventana_cliente();
            for (const AlbaranPendiente& a : f->disponibles())
                r.emplace_back(a.numero, a.importe);
            return r;
        }
        Currency total_factura(int32_t n)
        {
            return documentos::importe_total(documentos::calcula_documento(n, QStringLiteral("Facturas de Venta")));
        }
    };

    using Ofrecidos = std::vector<std::pair<int32_t, Currency>>;

    // A ticket of A 3,00 and D 7,50 invoiced by article (invoices 1 and 2):
    // invoice 1 deleted, A is owed again by the ticket and offered again for
    // 3,00 alone, while D stays invoice 2's; the customer owes 10,50 at every
    // step; invoiced again it is whole once more, and each delete gives back
    // the lines of its invoice only.
    TEST_F(FacturaClienteTickets, ADeletedInvoiceByArticleLeavesItsLinesOwedAndOfferedAgain)
    {
        const Currency a = Currency::fromDouble(3.00), d = Currency::fromDouble(7.50);
        const double saldo = cifra("Clientes", 1, "Saldo Actual");
        const double stock_a = stock(QStringLiteral("A")), stock_d = stock(QStringLiteral("D"));
        pendiente(100001, 1, { { 1, "A", 1, 3.00, 10 }, { 2, "D", 1, 7.50, 10 } });
        const auto debe = [&] { return cifra("Clientes", 1, "Saldo Actual") - saldo; };
        ASSERT_NEAR(debe(), 10.5, 1e-6);
        const auto por_articulo = [&](bool si) {
            auto f = ventana_cliente();
            f->agrega_todos();
            f->por_articulo = si;
            ventanas().clear();
            const bool hecha = f->crea_factura_seleccion();
            return std::pair { hecha, f->facturas_creadas() };
        };
        ASSERT_EQ(por_articulo(true).second, (QList<int32_t> { 1, 2 }));
        {
            // "Facturar Ticket" refuses it naming both of its invoices, and writes nothing.
            auto t = ventana(opciones_factura_ticket_oficina());
            t->ticket = QStringLiteral("100001");
            t->cliente = QStringLiteral("1");
            ventanas().clear();
            EXPECT_EQ(t->acepta(), FacturacionTicket::Fin::Sigue);
            EXPECT_EQ(ventanas().messages(),
                QStringList { QStringLiteral("El ticket nº 100001 ya es la venta de las facturas nº 1, 2 y no se puede "
                                             "facturar de nuevo. Para facturarlo a otro cliente, elimine antes las "
                                             "facturas desde Facturas de Venta.") });
            EXPECT_EQ(n("Cabecera Facturas de Venta"), 2);
        }

        borra_factura(1);
        EXPECT_EQ(forma(100001), QStringLiteral("Pendiente"));
        EXPECT_EQ(venta(100001), 2) << "D is still invoice 2's";
        EXPECT_NEAR(debe(), 10.5, 1e-6) << "A owed by the ticket, D by invoice 2";
        EXPECT_NEAR(cifra("Clientes", 1, "Importe Total Tickets"), 3.0, 1e-6);
        EXPECT_EQ(ofrecidos(), (Ofrecidos { { 100001, a } }));
        EXPECT_EQ(stock(QStringLiteral("A")), stock_a);

        // One invoice of blocks would take it whole: refused, nothing written.
        const int facturas = n("Cabecera Facturas de Venta");
        EXPECT_EQ(por_articulo(false).first, false);
        EXPECT_EQ(ventanas().messages(), QStringList { QStringLiteral("El ticket nº 100001 tiene artículos en la factura nº 2. "
                                                                      "Lo que queda de él se factura marcando «Hacer una "
                                                                      "Factura por cada Artículo».") });
        EXPECT_EQ(n("Cabecera Facturas de Venta"), facturas);
        EXPECT_EQ(forma(100001), QStringLiteral("Pendiente"));

        // By article: A alone, at its net price, 3,00.
        ASSERT_EQ(por_articulo(true).second, QList<int32_t> { 3 });
        auto lin = filas(QStringLiteral("SELECT Articulo, Descripcion, Precio FROM [Lineas Facturas de Venta] WHERE Numero=3 "
                                        "ORDER BY Linea"));
        ASSERT_EQ(lin.size(), 2);
        EXPECT_EQ(lin[0][1].toString(), QStringLiteral("Referencia: A"));
        EXPECT_EQ(lin[1][0].toString(), QStringLiteral("Alb. 100001"));
        EXPECT_NEAR(lin[1][2].toDouble() * 1.1, 3.0, 1e-9);
        EXPECT_EQ(total_factura(3), a);
        EXPECT_EQ(forma(100001), QStringLiteral("Facturado"));
        EXPECT_EQ(venta(100001), 2);
        EXPECT_NEAR(debe(), 10.5, 1e-6);
        EXPECT_TRUE(ofrecidos().empty());

        // Invoice 2 deleted: D is owed again, A stays invoice 3's.
        borra_factura(2);
        EXPECT_EQ(venta(100001), 3);
        EXPECT_EQ(ofrecidos(), (Ofrecidos { { 100001, d } }));
        EXPECT_NEAR(debe(), 10.5, 1e-6);
        borra_factura(3);
        EXPECT_EQ(forma(100001), QStringLiteral("Pendiente"));
        EXPECT_EQ(venta(100001), 0);
        EXPECT_EQ(ofrecidos(), (Ofrecidos { { 100001, a + d } }));
        EXPECT_NEAR(debe(), 10.5, 1e-6);
        EXPECT_EQ(stock(QStringLiteral("A")), stock_a);
        EXPECT_EQ(stock(QStringLiteral("D")), stock_d);
    }

    // A sale on an invoice of its own ("Facturar Ticket", at the limit) is
    // never offered to invoice again, and a ticket invoiced so by another
    // terminal after it was listed is refused when the choice is saved, by
    // either mode, with nothing written.
    TEST_F(FacturaClienteTickets, ATicketOnAnInvoiceOfItsOwnIsNeitherOfferedNorInvoicedAgain)
    {
        pendiente(100001, 1, { { 1, "A", 1, 12.10, 21 } });
        pendiente(100002, 1, { { 1, "A", 1, 2, 0 } });
        PeticionFacturaTicket p;
        p.ticket = 100001;
        p.cliente = 1;
        ASSERT_TRUE(escribe_factura_ticket(opciones_factura_ticket_oficina(), p)) << ventanas().messages().join(u'|').toStdString();
        // As a ticket invoiced while parked and then charged on credit is left.
        base().execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Forma de Pago]='Pendiente' WHERE Numero=100001"));
        EXPECT_EQ(ofrecidos(), (Ofrecidos { { 100002, Currency::fromInt(2) } }));
        const int facturas = n("Cabecera Facturas de Venta");
        for (const bool por_articulo : { false, true }) {
            SCOPED_TRACE(por_articulo ? "by article" : "one invoice");
            auto f = ventana_cliente();
            f->agrega_todos();
            f->por_articulo = por_articulo;
            base().execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET FacturaTicket=?, VentaEnFactura=? WHERE "
                                          "Numero=100002"),
                { facturas, facturas });
            ventanas().clear();
            EXPECT_FALSE(f->crea_factura_seleccion());
            EXPECT_EQ(ventanas().messages(), QStringList { QStringLiteral("El ticket nº 100002 ya está facturado.") });
            EXPECT_EQ(n("Cabecera Facturas de Venta"), facturas);
            EXPECT_EQ(n("Lineas Facturas de Venta"), cuenta(QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Venta] "
                                                                          "WHERE Numero=?"),
                                                           { facturas }));
            base().execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET FacturaTicket=0, VentaEnFactura=0 WHERE "
                                          "Numero=100002"));
        }
    }

    // The tickets' sales are the invoice's: where ticket sales are added to
    // invoice sales (the article's units sold, the customer's balance) they
    // count once, as the invoice; deleting the invoice gives them back.
    TEST_F(FacturaClienteTickets, TheInvoicedTicketsCountOnceAsTheInvoice)
    {
        pendiente(100001, 1, { { 1, "A", 2, 12.10, 21 } });
        const auto campo = [](const char* tabla, const QVariant& codigo, const char* c) {
            return texto_a_double(documentos::dime_campo_calculado(QString::fromUtf8(tabla), codigo, QString::fromUtf8(c)));
        };
        ASSERT_DOUBLE_EQ(campo("Articulos", "A", "Stock Vendido"), 2);
        auto f = ventana_cliente();
        f->pon_fila_disponibles(0);
        f->agrega();
        ASSERT_TRUE(f->crea_factura_seleccion());
        EXPECT_DOUBLE_EQ(campo("Articulos", "A", "Stock Vendido"), 2);
        EXPECT_NEAR(campo("Articulos", "A", "Importe Total Ventas"), 20, 1e-6);
        EXPECT_NEAR(campo("Clientes", 1, "Importe Total Tickets"), 0, 1e-6);
        EXPECT_NEAR(campo("Clientes", 1, "Importe Total Facturas"), 24.2, 1e-6);
        EXPECT_NEAR(campo("Clientes", 1, "Saldo Actual"), 24.2 - campo("Clientes", 1, "Importe Total Recibos"), 1e-6);
    }

    // An invoice of a customer's tickets, one block a ticket or one invoice
    // an article, books no stock (the tickets moved it) and gives none back
    // when deleted; deleting it leaves its tickets pending as they were, and
    // every figure takes the sale once, before, with and after the invoice.
    // By article, a ticket whose lines another invoice still holds names
    // that one, owed again for the rest, until that one goes too.
    TEST_F(FacturaClienteTickets, DeletingTheInvoiceGivesNoStockBackAndTheTicketsArePendingAgain)
    {
        const auto campo = [](const char* tabla, const QVariant& codigo, const char* c) {
            return texto_a_double(documentos::dime_campo_calculado(QString::fromUtf8(tabla), codigo, QString::fromUtf8(c)));
        };
        const auto venta = [&](int numero) {
            return db::toLong(valor(QStringLiteral("SELECT VentaEnFactura FROM [Cabecera Tickets de Venta] WHERE Numero=?"),
                { numero }));
        };
        const auto borra = [&](int32_t factura) {
            auto e = editor();
            ASSERT_TRUE(e->muestra_numero(factura));
            ventanas().answerMessage(MsgResult::Yes);
            ventanas().answerMessage(MsgResult::Yes);
            e->elimina_documento();
            ASSERT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE Numero=?"), { factura }), 0);
        };
        for (const bool por_articulo : { false, true }) {
            SCOPED_TRACE(por_articulo ? "by article" : "one invoice");
            base().execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
            base().execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
            pendiente(100001, 1, { { 1, "A", 1, 12.10, 21 }, { 2, "D", 1, 2, 0 } });
            pendiente(100002, 1, { { 1, "A", 1, 12.10, 21 } });
            const double a = stock(QStringLiteral("A"));
            // What the customer owes and the article sold, as tickets.
            const double saldo = campo("Clientes", 1, "Saldo Actual");
            ASSERT_NEAR(campo("Clientes", 1, "Importe Total Tickets"), 26.2, 1e-6);
            ASSERT_DOUBLE_EQ(campo("Articulos", "A", "Stock Vendido"), 2);
            auto f = ventana_cliente();
            f->agrega_todos();
            f->por_articulo = por_articulo;
            ASSERT_TRUE(f->crea_factura_seleccion());
            const QList<int32_t> facturas = f->facturas_creadas();
            ASSERT_EQ(facturas.size(), por_articulo ? 2 : 1);
            EXPECT_EQ(stock(QStringLiteral("A")), a);
            EXPECT_EQ(venta(100001), facturas[0]);
            EXPECT_EQ(venta(100002), facturas[0]);
            // Once, as the invoices.
            EXPECT_NEAR(campo("Clientes", 1, "Importe Total Tickets"), 0, 1e-6);
            EXPECT_NEAR(campo("Clientes", 1, "Saldo Actual") - saldo, 0, 1e-6);
            EXPECT_DOUBLE_EQ(campo("Articulos", "A", "Stock Vendido"), 2);
            EXPECT_NEAR(campo("Articulos", "A", "Importe Total Ventas"), 20, 1e-6); // 2 x 12,10 at 21 %, as invoiced
            {
                const documentos::LoteCamposCalculados lote; // as a listing reads them
                EXPECT_DOUBLE_EQ(campo("Articulos", "A", "Stock Vendido"), 2);
                EXPECT_NEAR(campo("Articulos", "A", "Importe Total Ventas"), 20, 1e-6);
            }

            borra(facturas[0]);
            EXPECT_EQ(stock(QStringLiteral("A")), a) << "no stock given back";
            EXPECT_EQ(forma(100002), QStringLiteral("Pendiente"));
            EXPECT_EQ(venta(100002), 0);
            if (por_articulo) {
                // Its line of D is still invoiced; its A is owed again.
                EXPECT_EQ(forma(100001), QStringLiteral("Pendiente"));
                EXPECT_EQ(venta(100001), facturas[1]);
                EXPECT_DOUBLE_EQ(campo("Articulos", "A", "Stock Vendido"), 2);
                borra(facturas[1]);
            }
            EXPECT_EQ(forma(100001), QStringLiteral("Pendiente"));
            EXPECT_EQ(venta(100001), 0);
            EXPECT_EQ(stock(QStringLiteral("A")), a);
            EXPECT_EQ(stock(QStringLiteral("D")), 50.0);
            EXPECT_NEAR(campo("Clientes", 1, "Importe Total Tickets"), 26.2, 1e-6);
            EXPECT_NEAR(campo("Clientes", 1, "Saldo Actual"), saldo, 1e-6);
            EXPECT_DOUBLE_EQ(campo("Articulos", "A", "Stock Vendido"), 2);
            EXPECT_NEAR(campo("Articulos", "A", "Importe Total Ventas"), 24.2, 1e-6); // as tickets again
            // Pending again, they are invoiced again.
            auto g = ventana_cliente();
            EXPECT_EQ(g->disponibles().size(), 2u);
            if (HasFailure())
                return;
            base().execute(QStringLiteral("DELETE FROM [Recibos de Clientes]"));
        }
    }

    // The invoice of tickets edited and saved again, and its rectifying
    // invoice, take no stock of their own either: the tickets moved it. An
    // invoice of its own still does.
    TEST_F(FacturaClienteTickets, EditingOrRectifyingAnInvoiceOfTicketsMovesNoStock)
    {
        pendiente(100001, 1, { { 1, "A", 2, 12.10, 21 }, { 2, "D", 3, 1, 0 } });
        auto f = ventana_cliente();
        f->agrega_todos();
        ASSERT_TRUE(f->crea_factura_seleccion());
        ASSERT_EQ(f->facturas_creadas(), QList<int32_t> { 1 });
        const double a = stock(QStringLiteral("A")), d = stock(QStringLiteral("D"));
        {
            auto e = editor();
            ASSERT_TRUE(e->muestra_numero(1));
            // The heading line, A's and D's: D's quantity changed, A's line taken out.
            e->cambia_celda(2, ColCantidad, QStringLiteral("5"));
            e->elimina_linea(1);
            ASSERT_TRUE(e->guarda_documento());
        }
        EXPECT_EQ(stock(QStringLiteral("A")), a);
        EXPECT_EQ(stock(QStringLiteral("D")), d);
        const int32_t r = documentos::escribe_conversion(
            QStringLiteral("Facturas de Venta"), 1, QStringLiteral("Facturas Rectificativas de Venta"), 0)
                              .numero;
        ASSERT_NE(r, 0);
        EXPECT_EQ(stock(QStringLiteral("D")), d);
        // An invoice of its own moves its stock, saved and rectified.
        documento(QStringLiteral("Facturas de Venta"), 5, {}, { { QStringLiteral("D"), 2, 1 } });
        const int32_t r5 = documentos::escribe_conversion(
            QStringLiteral("Facturas de Venta"), 5, QStringLiteral("Facturas Rectificativas de Venta"), 0)
                               .numero;
        ASSERT_NE(r5, 0);
        EXPECT_NE(stock(QStringLiteral("D")), d);
    }

    // Whether a document is made of tickets, by every kind that can be: each
    // invoice of a run by article (the lowest, which the ticket names, and
    // the others, known from their own lines), a rectifying invoice of any of
    // them and one of that rectifying invoice. Not: an invoice of its own,
    // its rectifying invoice, nor an invoice whose lines read as a run by
    // article but name no ticket such a run holds (a delivery note's number,
    // a ticket on an invoice of its own).
    TEST_F(FacturaClienteTickets, EveryInvoiceOfARunAndItsRectifyingOnesAreKnownAsMadeOfTickets)
    {
        pendiente(100001, 1, { { 1, "A", 1, 3, 10 }, { 2, "D", 1, 7.5, 10 }, { 3, "T", 1, 2, 10 } });
        auto f = ventana_cliente();
        f->agrega_todos();
        f->por_articulo = true;
        ASSERT_TRUE(f->crea_factura_seleccion());
        ASSERT_EQ(f->facturas_creadas(), (QList<int32_t> { 1, 2, 3 }));
        ASSERT_EQ(venta(100001), 1);
        documento(QStringLiteral("Facturas de Venta"), 4, {}, { { QStringLiteral("D"), 2, 1 } });
        ticket(100002, 1, { { 1, "A", 1, 1, 0 } });
        base().execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET FacturaTicket=9, VentaEnFactura=9 WHERE "
                                      "Numero=100002"));
        for (const auto& [numero, albaran] : { std::pair { 5, "Alb. 7" }, std::pair { 6, "Alb. 100002" } }) {
            documento(QStringLiteral("Facturas de Venta"), numero, {}, {});
            carpeta.añade_filas(QStringLiteral("Lineas Facturas de Venta"),
                { test::fila_editor({ { "Numero", numero }, { "Linea", 1 }, { "Articulo", QString() },
                      { "Descripcion", QStringLiteral("Referencia: A") } }),
                    test::fila_editor(
                        { { "Numero", numero }, { "Linea", 2 }, { "Articulo", QString::fromUtf8(albaran) },
                            { "Descripcion", QStringLiteral("x") }, { "Cantidad", 1 }, { "Precio", 1 } }) });
        }
        const QString facturas = QStringLiteral("Facturas de Venta");
        const QString rectificativas = QStringLiteral("Facturas Rectificativas de Venta");
        const auto rectifica = [](const QString& tipo, int32_t numero) {
            return documentos::escribe_conversion(tipo, numero, QStringLiteral("Facturas Rectificativas de Venta"), 0)
                .numero;
        };
        const int32_t r2 = rectifica(facturas, 2), r4 = rectifica(facturas, 4);
        const int32_t rr2 = rectifica(rectificativas, r2);
        const struct {
            const char* que;
            const QString& tipo;
            int32_t numero;
            bool de_tickets;
        } casos[] = {
            { "the lowest of the run", facturas, 1, true },
            { "the middle one", facturas, 2, true },
            { "the last one", facturas, 3, true },
            { "an invoice of its own", facturas, 4, false },
            { "a delivery note's number", facturas, 5, false },
            { "a ticket on an invoice of its own", facturas, 6, false },
            { "the middle one's rectifying invoice", rectificativas, r2, true },
            { "that one's rectifying invoice", rectificativas, rr2, true },
            { "the rectifying invoice of one of its own", rectificativas, r4, false },
            { "no such rectifying invoice", rectificativas, 99, false },
        };
        for (const auto& c : casos)
            EXPECT_EQ(documentos::documento_de_tickets(base(), c.tipo, c.numero), c.de_tickets) << c.que;
    }

    TEST_F(FacturaClienteTickets, OneBlockPerTicketAtNetPricesAndMarksThem)
    {
        pendiente(100001, 1, { { 1, "A", 2, 12.10, 21 }, { 2, "D", 1, 5, 0 } });
        pendiente(100002, 1, { { 1, "A", 1, 12.10, 21 } });
        pendiente(100003, 1, { { 1, "A", 1, 1, 0 } }); // left in the available grid
        ticket(100004, 1, { { 1, "A", 1, 1, 0 } }); // not pending
        auto f = ventana_cliente();
        ASSERT_EQ(f->disponibles().size(), 3u);
        f->pon_fila_disponibles(0);
        f->agrega();
        f->pon_fila_disponibles(0);
        f->agrega();
        ASSERT_TRUE(f->importes());
        EXPECT_EQ(f->importes()->total, Currency::fromDouble(24.2 + 5 + 12.1));
        ASSERT_TRUE(f->crea_factura_seleccion());
        auto lin = filas(QStringLiteral("SELECT Linea, Articulo, Descripcion, Precio FROM [Lineas Facturas de Venta] "
                                        "ORDER BY Linea"));
        ASSERT_EQ(lin.size(), 5);
        EXPECT_EQ(lin[0][2].toString(), QStringLiteral("Fecha: 05-03-2024 Fac. Simp. Nº: 100001"));
        EXPECT_NEAR(lin[1][3].toDouble(), 10.0, 1e-5);
        EXPECT_NEAR(lin[2][3].toDouble(), 5.0, 1e-5);
        EXPECT_EQ(lin[3][2].toString(), QStringLiteral("Fecha: 05-03-2024 Fac. Simp. Nº: 100002"));
        EXPECT_EQ(lin[4][0].toInt(), 5);
        EXPECT_EQ(forma(100001), QStringLiteral("Facturado"));
        EXPECT_EQ(forma(100002), QStringLiteral("Facturado"));
        EXPECT_EQ(forma(100003), QStringLiteral("Pendiente"));
    }

    TEST_F(FacturaClienteTickets, ATicketInvoicedMeanwhileRollsTheWholeSaveBack)
    {
        pendiente(100001, 1, { { 1, "A", 1, 10, 0 } });
        pendiente(100002, 1, { { 1, "A", 1, 10, 0 } });
        auto f = ventana_cliente();
        f->agrega_todos();
        base().execute(QStringLiteral("UPDATE [Cabecera Tickets de Venta] SET [Forma de Pago]='Facturado' WHERE Numero=100002"));
        ventanas().clear();
        EXPECT_FALSE(f->crea_factura_seleccion());
        EXPECT_EQ(ventanas().messages(), QStringList { QStringLiteral("El ticket nº 100002 ya está facturado.") });
        EXPECT_EQ(n("Cabecera Facturas de Venta"), 0);
        EXPECT_EQ(n("Lineas Facturas de Venta"), 0);
        EXPECT_EQ(forma(100001), QStringLiteral("Pendiente"));
    }

    TEST_F(FacturaClienteTickets, ByArticleOnlyTheSelectedTicketsAtNetPrices)
    {
        pendiente(100001, 1, { { 1, "A", 1, 12.10, 21 }, { 2, "D", 1, 3, 0 } });
        pendiente(100002, 1, { { 1, "A", 1, 12.10, 21 } }); // not chosen
        auto f = ventana_cliente();
        f->pon_fila_disponibles(0);
        f->agrega();
        f->por_articulo = true;
        ASSERT_TRUE(f->crea_factura_seleccion());
        EXPECT_EQ(f->facturas_creadas(), (QList<int32_t> { 1, 2 }));
        auto lin = filas(QStringLiteral("SELECT Numero, Linea, Articulo, Descripcion, Precio FROM [Lineas Facturas de Venta] "
                                        "ORDER BY Numero, Linea"));
        ASSERT_EQ(lin.size(), 4);
        EXPECT_EQ(lin[0][3].toString(), QStringLiteral("Referencia: A"));
        EXPECT_EQ(lin[1][2].toString(), QStringLiteral("Alb. 100001"));
        EXPECT_NEAR(lin[1][4].toDouble(), 10.0, 1e-5);
        // The ticket is invoiced, counted as the first invoice of its lines;
        // the cash closing's own marks stay as they were.
        EXPECT_EQ(forma(100001), QStringLiteral("Facturado"));
        EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT VentaEnFactura FROM [Cabecera Tickets de Venta] WHERE Numero=100001"))), 1);
        EXPECT_FALSE(db::toBool(valor(QStringLiteral("SELECT Facturado FROM [Cabecera Tickets de Venta] WHERE Numero=100001"))));
        EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT Documento FROM [Cabecera Tickets de Venta] WHERE Numero=100001"))),
            QString());
        EXPECT_EQ(forma(100002), QStringLiteral("Pendiente"));
        EXPECT_FALSE(db::toBool(valor(QStringLiteral("SELECT Facturado FROM [Cabecera Tickets de Venta] WHERE Numero=100002"))));
    }

    // An invoice of a customer's tickets collects what they were charged:
    // its total, the choice's figure and its receipts are the tickets' sum,
    // in one invoice and by article, and its rate rows add up to it.
    TEST_F(FacturaClienteTickets, TheInvoiceCollectsWhatTheTicketsCharged)
    {
        std::vector<LineaT> cincuenta;
        for (int i = 1; i <= 50; ++i)
            cincuenta.push_back({ i, "A", 2, 1.50, 10 });
        const Currency suma = Currency::fromInt(150) + Currency::fromDouble(0.60) + Currency::fromDouble(15.20);
        carpeta.añade_fila(QStringLiteral("Formas de Pago"),
            test::fila_editor({ { "Codigo", 5 }, { "Nombre", QStringLiteral("30 días") }, { "Numero Pagos", 1 },
                { "Dias Pago 1", 30 }, { "Porcentaje Pago 1", 100 } }));
        for (const bool por_articulo : { false, true }) {
            SCOPED_TRACE(por_articulo ? "by article" : "one invoice");
            const int primero = por_articulo ? 100011 : 100001;
            pendiente(primero, 1, cincuenta);
            pendiente(primero + 1, 1, { { 1, "A", 1, 0.60, 10 } });
            pendiente(primero + 2, 1,
                { { 1, "A", 1, 3.50, 10 }, { 2, "A", 3, 1.80, 21 }, { 3, "A", 2, 2.50, 21 }, { 4, "A", 1, 1.30, 10 } });
            base().execute(QStringLiteral("DELETE FROM [Recibos de Clientes]"));
            auto f = ventana_cliente();
            f->cambia_campo(8, QStringLiteral("5"));
            f->agrega_todos();
            ASSERT_TRUE(f->importes());
            EXPECT_EQ(f->importes()->total, suma);
            f->por_articulo = por_articulo;
            ASSERT_TRUE(f->crea_factura_seleccion());
            const QList<int32_t> facturas = f->facturas_creadas();
            ASSERT_EQ(facturas.size(), 1);
            const documentos::TotalesDocumento t
                = documentos::calcula_documento(facturas[0], QStringLiteral("Facturas de Venta"));
            EXPECT_EQ(documentos::importe_total(t), suma);
            Currency filas;
            for (const documentos::SlotImpuesto& s : t.desglose.iva)
                filas += s.base + s.cuota;
            EXPECT_EQ(filas, suma);
            EXPECT_EQ(db::toCurrency(valor(QStringLiteral("SELECT Sum(Importe) FROM [Recibos de Clientes] WHERE Factura=?"),
                          { facturas[0] })),
                suma);
        }
    }

    // A customer's pending tickets with their discounts and currencies.
    class FacturaTicketsMonedas : public FacturaClienteTickets {
    protected:
        void SetUp() override
        {
            FacturaClienteTickets::SetUp();
            carpeta.añade_fila(QStringLiteral("Formas de Pago"),
                test::fila_editor({ { "Codigo", 5 }, { "Nombre", QStringLiteral("30 días") }, { "Numero Pagos", 1 },
                    { "Dias Pago 1", 30 }, { "Porcentaje Pago 1", 100 } }));
        }
        void TearDown() override
        {
            principal(2);
            FacturaClienteTickets::TearDown();
        }
        static void principal(int moneda)
        {
            estado().MonedaPrincipal = moneda;
            estado().DecimalesTotal = moneda == 1 ? 0 : 2;
        }
        // A line: quantity, price with tax, line discount and rate.
        struct LineaD {
            double cantidad, precio, descuento, iva;
        };
        // entrega: what a tendered box said the charge never took (0: none).
        void pendiente_d(int numero, int moneda, double descuento, const std::vector<LineaD>& lineas,
            const char* articulo = "A", double entrega = 0)
        {
            QVariantMap cabecera = test::fila_editor(
                { { "Numero", numero }, { "Fecha", QDate(2024, 3, 5) }, { "Moneda", moneda }, { "Cliente", 1 },
                    { "Caja", 1 }, { "Camarero", 2 }, { "Forma de Pago", QStringLiteral("Pendiente") },
                    { "Aplazado", false }, { "Descuento PP", descuento } });
            if (entrega != 0)
                cabecera.insert(QStringLiteral("Entrega"), entrega);
            carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"), cabecera);
            int n = 0;
            for (const LineaD& l : lineas)
                carpeta.añade_fila(QStringLiteral("Lineas Tickets de Venta"),
                    test::fila_editor({ { "Numero", numero }, { "Linea", ++n },
                        { "Articulo", QString::fromUtf8(n % 2 ? articulo : "D") },
                        { "Descripcion", QStringLiteral("x") }, { "Cantidad", l.cantidad }, { "Precio", l.precio },
                        { "Descuento", l.descuento }, { "IVA", l.iva }, { "RE", 0 } }));
        }
        // A ticket of the customer charged in cash, `entrega` handed over
        // in its currency and the change given back; its lines of article B.
        // aplazado: still parked on its table, its total kept as handed, as
        // the till keeps it for its panel.
        void efectivo_d(int numero, int moneda, double descuento, const std::vector<LineaD>& lineas, double entrega,
            bool aplazado = false)
        {
            carpeta.añade_fila(QStringLiteral("Cabecera Tickets de Venta"),
                test::fila_editor({ { "Numero", numero }, { "Fecha", QDate(2024, 3, 5) }, { "Moneda", moneda },
                    { "Cliente", 1 }, { "Caja", 1 }, { "Camarero", 2 }, { "Forma de Pago", QStringLiteral("Efectivo") },
                    { "Aplazado", aplazado }, { "Cuenta", false }, { "Descuento PP", descuento },
                    { "Entrega", entrega } }));
            int n = 0;
            for (const LineaD& l : lineas)
                carpeta.añade_fila(QStringLiteral("Lineas Tickets de Venta"),
                    test::fila_editor({ { "Numero", numero }, { "Linea", ++n }, { "Articulo", QStringLiteral("B") },
                        { "Descripcion", QStringLiteral("x") }, { "Cantidad", l.cantidad }, { "Precio", l.precio },
                        { "Descuento", l.descuento }, { "IVA", l.iva }, { "RE", 0 } }));
        }
        // Invoices the pending tickets, all chosen: the window's total, the
        // invoices' stored totals and their receipts.
        struct Cifras {
            Currency ventana, facturas, recibos;
            int numero_facturas = 0;
        };
        Cifras factura_todos(bool por_articulo)
        {
            auto f = ventana_cliente();
            f->cambia_campo(8, QStringLiteral("5"));
            f->agrega_todos();
            Cifras c;
            if (f->importes())
                c.ventana = f->importes()->total;
            f->por_articulo = por_articulo;
            EXPECT_TRUE(f->crea_factura_seleccion());
            for (const int32_t n : f->facturas_creadas()) {
                c.facturas
                    += documentos::importe_total(documentos::calcula_documento(n, QStringLiteral("Facturas de Venta")));
                c.recibos += db::toCurrency(
                    valor(QStringLiteral("SELECT Sum(Importe) FROM [Recibos de Clientes] WHERE Factura=?"), { n }));
                ++c.numero_facturas;
            }
            return c;
        }
    };

    // Tickets of 9,00 (10,00 less 10 %) and 5,00: the invoice, the window
    // and the receipt say 14,00, and the rates' rows add up to it; under
    // pesetas a euro ticket of 3,30 is an invoice of 549 pesetas.
    TEST_F(FacturaTicketsMonedas, TheInvoiceOfTicketsStatesWhatTheyOwe)
    {
        struct Caso {
            const char* que;
            int principal;
            bool por_articulo;
            std::vector<std::pair<int, double>> tickets; // currency, discount
            std::vector<std::vector<LineaD>> lineas;
            double total;
        };
        const Caso casos[] = {
            { "discounted ticket", 2, false, { { 2, 10 }, { 2, 0 } }, { { { 1, 10, 0, 10 } }, { { 1, 5, 0, 10 } } },
                14 },
            { "discounted ticket by article", 2, true, { { 2, 10 }, { 2, 0 } },
                { { { 1, 10, 0, 10 }, { 2, 1.5, 0, 21 } }, { { 1, 5, 0, 10 } } }, 16.70 },
            { "euro ticket under pesetas", 1, false, { { 2, 0 } }, { { { 1, 3.30, 0, 10 } } }, 549 },
            { "euro ticket under pesetas by article", 1, true, { { 2, 0 } }, { { { 1, 3.30, 0, 10 } } }, 549 },
            { "peseta ticket under euros", 2, false, { { 1, 0 } }, { { { 2, 10066.5, 0, 21 } } }, 121 },
        };
        int numero = 100000;
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.que);
            principal(c.principal);
            for (size_t i = 0; i < c.tickets.size(); ++i)
                pendiente_d(++numero, c.tickets[i].first, c.tickets[i].second, c.lineas[i]);
            const Cifras r = factura_todos(c.por_articulo);
            const Currency total = Currency::fromDouble(c.total);
            EXPECT_EQ(r.ventana, total);
            EXPECT_EQ(r.facturas, total);
            EXPECT_EQ(r.recibos, total);
        }
        // The discounted ticket's block: its line, then its discount at its rate.
        principal(2);
        pendiente_d(++numero, 2, 10, { { 1, 10, 0, 10 } });
        factura_todos(false);
        const int32_t factura
            = int32_t(db::toLong(valor(QStringLiteral("SELECT Max(Numero) FROM [Cabecera Facturas de Venta]"))));
        auto lin = filas(QStringLiteral("SELECT Descripcion, Cantidad, Precio, IVA FROM [Lineas Facturas de Venta] "
                                        "WHERE Numero=? ORDER BY Linea")
                             .replace(u'?', QString::number(factura)));
        ASSERT_EQ(lin.size(), 3);
        EXPECT_EQ(lin[2][0].toString(), QStringLiteral("Dto. Ticket 10,00 %"));
        EXPECT_NEAR(lin[2][2].toDouble() * 1.1, -1.0, 1e-9);
        const documentos::TotalesDocumento t
            = documentos::calcula_documento(factura, QStringLiteral("Facturas de Venta"));
        EXPECT_EQ(t.imp_baseim, Currency::fromDouble(8.18));
        EXPECT_EQ(t.imp_iva, Currency::fromDouble(0.82));
    }

    // An invoice of one ticket whose copies, each at its net price, miss a
    // little of what the ticket charged: its make-up line prints what the
    // base leaves of the other lines, so the rows lead to the base with no
    // discount of their own. A peseta ticket of 2 x 207 + 3 x 871 at 10 %
    // is 18,19 euros, base 16,54, its copies 2,26 + 14,28; a ticket of 3 x
    // 1,00 less 10 % is 2,70, base 2,45, its copies 2,73; a price of four
    // decimals, 1,2345, is 1,23, base 1,12, its copy 1,12.
    TEST_F(FacturaTicketsMonedas, TheMakeUpLineLeadsTheRowsToTheBase)
    {
        const struct {
            const char* que;
            int moneda;
            double descuento;
            std::vector<LineaD> lineas;
            QStringList importes; // the rows, the make-up last
            const char* descripcion;
            const char *bruto, *bases, *total;
        } casos[] = {
            { "peseta ticket", 1, 0, { { 2, 207, 0, 10 }, { 3, 871, 0, 10 } }, { "2,26", "14,28", "0,00" },
                "Redondeo del cambio de moneda", "16,54", "16,54", "18,19" },
            { "discounted ticket", 2, 10, { { 3, 1, 0, 10 } }, { "2,73", "-0,28" }, "Dto. Ticket 10,00 %", "2,45",
                "2,45", "2,70" },
            { "price of four decimals", 2, 0, { { 1, 1.2345, 0, 10 } }, { "1,12", "0,00" }, "Redondeo", "1,12",
                "1,12", "1,23" },
        };
        int numero = 300000;
        for (const auto& c : casos) {
            SCOPED_TRACE(c.que);
            pendiente_d(++numero, c.moneda, c.descuento, c.lineas);
            ASSERT_EQ(factura_todos(false).numero_facturas, 1);
            auto e = editor();
            // The ticket's heading, then its rows.
            ASSERT_EQ(e->num_lineas(), int(c.importes.size()) + 1);
            EXPECT_TRUE(e->texto_celda(0, ColDescripcion).startsWith(QStringLiteral("Fecha: ")));
            for (int i = 0; i < int(c.importes.size()); ++i)
                EXPECT_EQ(e->texto_celda(i + 1, ColImporte), c.importes[i]) << i;
            const int ajuste = int(c.importes.size());
            EXPECT_EQ(e->texto_celda(ajuste, ColDescripcion), QString::fromUtf8(c.descripcion));
            EXPECT_EQ(e->texto_celda(ajuste, ColPrecio), c.importes.back());
            EXPECT_EQ(e->texto_importe(1), QString::fromLatin1(c.bruto));
            EXPECT_EQ(e->texto_importe(3), QStringLiteral("0,00"));
            EXPECT_EQ(e->texto_importe(4), QString::fromLatin1(c.bases));
            EXPECT_EQ(e->texto_importe(5), QString::fromLatin1(c.bases));
            EXPECT_EQ(e->texto_importe(8), QString::fromLatin1(c.total));
        }
    }

    // Generated tickets (one to three rates, line and ticket discounts,
    // fractional quantities) of either currency under either main currency,
    // invoiced in one invoice and by article: the window, the invoices and
    // their receipts are one figure, what the tickets owe, each ticket's
    // amount converted once where it is of the other currency.
    TEST_F(FacturaTicketsMonedas, GeneratedTicketsInvoiceToWhatTheyOwe)
    {
        std::mt19937 azar(134);
        auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
        // n / d rounded once, halves away from zero.
        auto divide = [](__int128 n, __int128 d) {
            const __int128 a = n < 0 ? -n : n;
            const __int128 q = (2 * a + d) / (2 * d);
            return int64_t(n < 0 ? -q : q);
        };
        const int tipos[3] = { 10, 21, 4 };
        const char* articulos[3] = { "A", "C", "T" };
        int numero = 200000;
        int con_descuento = 0;
        for (int ronda = 0; ronda < 40; ++ronda) {
            SCOPED_TRACE(ronda);
            const int mp = ronda % 4 < 2 ? 2 : 1;
            const bool por_articulo = ronda % 2 == 1;
            principal(mp);
            // What the tickets owe, in units of the main currency's last decimal.
            int64_t debe = 0;
            for (int k = 0, nk = entre(1, 4); k < nk; ++k) {
                const int moneda = entre(0, 2) == 0 ? 3 - mp : mp;
                const int dto = entre(0, 1) == 0 ? entre(1, 25) : 0;
                con_descuento += dto != 0;
                std::vector<LineaD> lineas;
                int64_t suma = 0; // the ticket's own units: cents or pesetas
                for (int i = 0, nl = entre(1, 5); i < nl; ++i) {
                    const int64_t cant = entre(0, 3) == 0 ? entre(1, 2999) : 1000 * entre(1, 4); // thousandths
                    // A price with tax: cents of a euro, or whole pesetas.
                    const int64_t precio = moneda == 2 ? entre(5, 4000) : entre(10, 6000);
                    const int dlin = entre(0, 4) == 0 ? 5 * entre(1, 4) : 0;
                    lineas.push_back({ cant / 1000.0, moneda == 2 ? precio / 100.0 : double(precio), double(dlin),
                        double(tipos[entre(0, 2)]) });
                    suma += divide(__int128(cant) * precio * (100 - dlin), 100000);
                }
                const int64_t neto = suma - divide(__int128(suma) * dto, 100);
                // Converted once: euro cents to pesetas, or pesetas to cents.
                debe += moneda == mp ? neto
                    : mp == 1        ? divide(__int128(neto) * 166386, 100000)
                                     : divide(__int128(neto) * 100000, 166386);
                pendiente_d(++numero, moneda, dto, lineas, articulos[entre(0, 2)]);
            }
            const Currency esperado = Currency::fromRaw(debe * (mp == 1 ? 10000 : 100));
            const Cifras r = factura_todos(por_articulo);
            EXPECT_EQ(r.ventana, esperado);
            EXPECT_EQ(r.facturas, esperado);
            EXPECT_EQ(r.recibos, esperado);
        }
        EXPECT_GT(con_descuento, 20);
    }

    // Generated tickets of either currency under either main currency, with
    // discounts and up to four articles, invoiced by article to a customer
    // whose payment method has instalments; the invoices then deleted one
    // at a time in any order, with either answer to a question about their
    // receipts, some with a receipt a person collected first, and what is
    // offered again sometimes invoiced again by article. Every invoice of
    // the run, the lowest or not, is the tickets' sale: its delete says
    // that its receipts go with it and asks nothing of them, and is refused
    // while a person's collection stands. At every step the customer owes
    // what the tickets do, once (the invoices' totals and the tickets'
    // parts left owed), each standing invoice's receipts are its total, no
    // receipt is left of a deleted one, and the window offers exactly what
    // no invoice holds. Beside them the customer's tickets charged in cash
    // with change: each was collected at its total, owes nothing, and the
    // figures tab says of all of them what the customer's fields say. Some
    // credit tickets keep an amount in the tendered box that their charge
    // never took, and some tables stay open with their total kept as handed:
    // neither collected anything, and an open table is no sale of the
    // customer until it is charged.
    TEST_F(FacturaTicketsMonedas, GeneratedRunsByArticleDeletedOneInvoiceAtATimeOweTheTicketsOnce)
    {
        // New receipts wait to be collected, as the company says.
        estado().EstadoEmpresa = QStringLiteral("Pendiente");
        // Two instalments, at 30 and 60 days.
        carpeta.añade_fila(QStringLiteral("Formas de Pago"),
            test::fila_editor({ { "Codigo", 6 }, { "Nombre", QStringLiteral("30 y 60 días") }, { "Numero Pagos", 2 },
                { "Dias Pago 1", 30 }, { "Porcentaje Pago 1", 50 }, { "Dias Pago 2", 60 },
                { "Porcentaje Pago 2", 50 } }));
        std::mt19937 azar(631);
        auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
        auto divide = [](__int128 n, __int128 d) {
            const __int128 a = n < 0 ? -n : n;
            const __int128 q = (2 * a + d) / (2 * d);
            return int64_t(n < 0 ? -q : q);
        };
        const int tipos[3] = { 10, 21, 4 };
        const char* articulos[3] = { "A", "C", "T" };
        int numero = 400000;
        int borradas = 0, en_parte = 0, rehusadas = 0, con_no = 0, no_la_menor = 0, con_entrega = 0, con_mesas = 0;
        for (int ronda = 0; ronda < 16; ++ronda) {
            SCOPED_TRACE(ronda);
            const int mp = ronda % 4 < 2 ? 2 : 1;
            principal(mp);
            const QString forma = ronda % 2 ? QStringLiteral("6") : QStringLiteral("5");
            base().execute(QStringLiteral("DELETE FROM [Cabecera Tickets de Venta]"));
            base().execute(QStringLiteral("DELETE FROM [Lineas Tickets de Venta]"));
            const double saldo = cifra("Clientes", 1, "Saldo Actual");
            const double tickets_antes = cifra_cliente("Nº Total Tickets");
            const double importe_tickets_antes = cifra_cliente("Importe Total Tickets");
            const double cobrado_antes = cifra_cliente("Importe Cobrado de Tickets");
            // Each ticket line, to reckon the article figures by hand: at
            // the ticket's price, but at its price without the tax while an
            // invoice by article holds it.
            struct LineaVendida {
                int ticket;
                QString articulo;
                double cantidad, importe, iva;
                int moneda;
            };
            std::vector<LineaVendida> vendidas;
            std::map<QString, double> ventas_antes, stock_antes;
            for (const char* a : { "A", "C", "T", "D" }) {
                ventas_antes[QString::fromUtf8(a)] = cifra("Articulos", a, "Importe Total Ventas");
                stock_antes[QString::fromUtf8(a)] = cifra("Articulos", a, "Stock Vendido");
            }
            // A generated ticket: its currency, discount and lines, what it
            // charges in its own units (cents or pesetas) and that in the
            // main currency's, converted once.
            struct TicketAzar {
                int moneda, dto;
                std::vector<LineaD> lineas;
                int64_t neto, principal;
            };
            const auto ticket_azar = [&](int nl) {
                TicketAzar t { entre(0, 2) == 0 ? 3 - mp : mp, entre(0, 1) == 0 ? entre(1, 25) : 0, {}, 0, 0 };
                int64_t suma = 0;
                for (int i = 0; i < nl; ++i) {
                    const int64_t cant = entre(0, 3) == 0 ? entre(1, 2999) : 1000 * entre(1, 4);
                    const int64_t precio = t.moneda == 2 ? entre(5, 4000) : entre(10, 6000);
                    const int dlin = entre(0, 4) == 0 ? 5 * entre(1, 4) : 0;
                    t.lineas.push_back({ cant / 1000.0, t.moneda == 2 ? precio / 100.0 : double(precio), double(dlin),
                        double(tipos[entre(0, 2)]) });
                    suma += divide(__int128(cant) * precio * (100 - dlin), 100000);
                }
                t.neto = suma - divide(__int128(suma) * t.dto, 100);
                t.principal = t.moneda == mp ? t.neto
                    : mp == 1                ? divide(__int128(t.neto) * 166386, 100000)
                                             : divide(__int128(t.neto) * 100000, 166386);
                return t;
            };
            int64_t debe = 0;
            for (int k = 0, nk = entre(1, 3); k < nk; ++k) {
                const TicketAzar t = ticket_azar(entre(2, 5));
                debe += t.principal;
                const char* articulo = articulos[entre(0, 2)];
                // Some taken on credit with an amount in the tendered box that
                // the charge never took: nothing of it was collected.
                const int64_t tecleado = entre(0, 1) ? entre(1, int(t.neto) + 500) : 0;
                con_entrega += tecleado != 0;
                pendiente_d(++numero, t.moneda, t.dto, t.lineas, articulo,
                    t.moneda == 2 ? tecleado / 100.0 : double(tecleado));
                for (size_t i = 0; i < t.lineas.size(); ++i)
                    vendidas.push_back({ numero, QString::fromUtf8(i % 2 ? "D" : articulo), t.lineas[i].cantidad,
                        t.lineas[i].cantidad * t.lineas[i].precio * (1 - t.lineas[i].descuento / 100), t.lineas[i].iva,
                        t.moneda });
            }
            // Tickets charged in cash, more handed over than they cost: in
            // units of the main currency's last decimal, what they collected.
            int64_t contado = 0;
            std::set<int> en_efectivo;
            for (int k = 0, nk = entre(1, 2); k < nk; ++k) {
                const TicketAzar t = ticket_azar(entre(1, 3));
                contado += t.principal;
                const int64_t entrega = t.neto + entre(1, 5000); // a note, the change given back
                efectivo_d(++numero, t.moneda, t.dto, t.lineas, t.moneda == 2 ? entrega / 100.0 : double(entrega));
                en_efectivo.insert(numero);
            }
            // Tables still open, their total kept as handed: nothing of them
            // collected, and no sale of the customer until they are charged.
            for (int k = 0, nk = entre(0, 2); k < nk; ++k) {
                const TicketAzar t = ticket_azar(entre(1, 3));
                ++con_mesas;
                efectivo_d(++numero, t.moneda, t.dto, t.lineas, t.moneda == 2 ? t.neto / 100.0 : double(t.neto), true);
            }
            const Currency cobrado = Currency::fromRaw(contado * (mp == 1 ? 10000 : 100));
            const Currency esperado = Currency::fromRaw(debe * (mp == 1 ? 10000 : 100));
            const double media_unidad = mp == 1 ? 0.5 : 0.005;
            std::vector<int32_t> vivas;
            const auto factura_lo_ofrecido = [&] {
                auto f = ventana_cliente();
                f->cambia_campo(8, forma);
                f->agrega_todos();
                f->por_articulo = true;
                ASSERT_TRUE(f->crea_factura_seleccion()) << ventanas().messages().join(u'|').toStdString();
                for (const int32_t n : f->facturas_creadas())
                    vivas.push_back(n);
            };
            // Every figure of the sale, once.
            const auto comprueba = [&] {
                Currency facturado, ofrecido;
                for (const int32_t n : vivas) {
                    facturado += total_factura(n);
                    EXPECT_EQ(
                        db::toCurrency(valor(
                            QStringLiteral("SELECT Sum(Importe) FROM [Recibos de Clientes] WHERE Factura=?"), { n })),
                        total_factura(n))
                        << "the receipts of invoice " << n;
                }
                EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM [Recibos de Clientes] AS R WHERE NOT EXISTS "
                                                "(SELECT 1 FROM [Cabecera Facturas de Venta] AS F WHERE F.Numero = "
                                                "R.Factura)")),
                    0)
                    << "a receipt of a deleted invoice";
                for (const auto& [ticket, importe] : ofrecidos())
                    ofrecido += importe;
                EXPECT_EQ(facturado + ofrecido, esperado);
                EXPECT_NEAR(cifra("Clientes", 1, "Saldo Actual") - saldo, esperado.toDouble(), media_unidad);
                // What the live invoices by article hold: ticket and article.
                std::set<std::pair<int, QString>> tenidas;
                for (const int32_t n : vivas) {
                    const auto lin = filas(QStringLiteral("SELECT Articulo, Descripcion FROM [Lineas Facturas de Venta] "
                                                          "WHERE Numero=%1 ORDER BY Linea")
                            .arg(n));
                    for (qsizetype i = 1; i < lin.size(); ++i)
                        tenidas.emplace(lin[i][0].toString().mid(5).toInt(), lin[0][1].toString().mid(12));
                }
                std::map<QString, double> ventas, stock;
                std::set<int> propios;
                for (const LineaVendida& l : vendidas) {
                    const bool tenida = tenidas.count({ l.ticket, l.articulo }) != 0;
                    const double v = tenida ? l.importe / (1 + l.iva / 100) : l.importe;
                    ventas[l.articulo] += l.moneda == mp ? v : mp == 1 ? v * 166.386 : v / 166.386;
                    stock[l.articulo] += l.cantidad;
                    if (!tenida)
                        propios.insert(l.ticket);
                }
                for (const auto& [articulo, importe] : ventas) {
                    SCOPED_TRACE(articulo.toStdString());
                    const QByteArray a = articulo.toUtf8();
                    EXPECT_NEAR(cifra("Articulos", a.constData(), "Importe Total Ventas") - ventas_antes[articulo], importe,
                        2 * media_unidad);
                    // The units: every line once, held or not (an invoice by
                    // article names the ticket, not the article, on its lines).
                    EXPECT_NEAR(cifra("Articulos", a.constData(), "Stock Vendido") - stock_antes[articulo], stock[articulo], 1);
                }
                // A ticket counts once while any of its sale is its own.
                EXPECT_EQ(cifra_cliente("Nº Total Tickets") - tickets_antes, double(propios.size() + en_efectivo.size()));
                // And its amount is what the customer still owes of them,
                // beside what the cash tickets cost.
                EXPECT_NEAR(cifra_cliente("Importe Total Tickets") - importe_tickets_antes,
                    (esperado - facturado + cobrado).toDouble(), media_unidad);
                // The cash tickets collected their totals, the change went
                // back; one figure on the tab and in the fields.
                EXPECT_NEAR(cifra_cliente("Importe Cobrado de Tickets") - cobrado_antes, cobrado.toDouble(), media_unidad);
                EXPECT_NEAR(cifra("Clientes", 1, "Importe Cobrado Tickets") - cobrado_antes, cobrado.toDouble(), media_unidad);
                EXPECT_EQ(cifra_cliente("Saldo Actual"), cifra("Clientes", 1, "Saldo Actual"));
            };
            factura_lo_ofrecido();
            comprueba();
            while (!vivas.empty()) {
                const size_t i = size_t(entre(0, int(vivas.size()) - 1));
                const int32_t factura = vivas[i];
                no_la_menor += factura != *std::min_element(vivas.begin(), vivas.end());
                vivas.erase(vivas.begin() + std::ptrdiff_t(i));
                const MsgResult respuesta = entre(0, 1) ? MsgResult::Yes : MsgResult::No;
                con_no += respuesta == MsgResult::No;
                if (entre(0, 3) == 0) {
                    // A receipt collected by a person: the delete is refused
                    // and nothing moves, until it is pending again.
                    base().execute(QStringLiteral("UPDATE [Recibos de Clientes] SET Estado='Pagado' WHERE [Numero "
                                                  "Recibo]=(SELECT Max([Numero Recibo]) FROM [Recibos de Clientes] "
                                                  "WHERE Factura=?)"),
                        { factura });
                    const QStringList recibos = recibos_de(factura);
                    EXPECT_EQ(borra_factura_respondiendo(factura, respuesta).join(u'|').toStdString(),
                        QStringLiteral("La factura nº %1 tiene recibos cobrados y no se puede eliminar. Déjelos antes "
                                       "pendientes desde Recibos de Clientes.")
                            .arg(factura)
                            .toStdString());
                    EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM [Cabecera Facturas de Venta] WHERE Numero=?"),
                                  { factura }),
                        1);
                    EXPECT_EQ(recibos_de(factura).join(u' ').toStdString(), recibos.join(u' ').toStdString());
                    ++rehusadas;
                    base().execute(
                        QStringLiteral("UPDATE [Recibos de Clientes] SET Estado='Pendiente' WHERE Factura=?"),
                        { factura });
                }
                const QStringList dicho = borra_factura_respondiendo(factura, respuesta);
                EXPECT_EQ(dicho.size(), 1) << dicho.join(u'|').toStdString();
                EXPECT_TRUE(dicho.value(0).contains(QStringLiteral("Se eliminarán también sus recibos")))
                    << dicho.join(u'|').toStdString();
                ASSERT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta] WHERE Numero=?"),
                              { factura }),
                    0);
                ++borradas;
                for (const auto& [ticket, importe] : ofrecidos())
                    en_parte += venta(ticket) != 0;
                comprueba();
                if (!vivas.empty() && entre(0, 3) == 0) {
                    factura_lo_ofrecido();
                    comprueba();
                }
                if (HasFailure())
                    return;
            }
            // All deleted: every ticket whole and pending again.
            for (const auto& [ticket, importe] : ofrecidos())
                EXPECT_EQ(venta(ticket), 0);
            base().execute(QStringLiteral("DELETE FROM [Recibos de Clientes]"));
        }
        EXPECT_GT(borradas, 30);
        EXPECT_GT(en_parte, 10) << "tickets offered in part";
        EXPECT_GT(no_la_menor, 10) << "invoices of a run deleted before its lowest";
        EXPECT_GT(con_no, 10);
        EXPECT_GT(rehusadas, 5);
        EXPECT_GT(con_entrega, 8) << "credit tickets with a tendered amount";
        EXPECT_GT(con_mesas, 8) << "open tables";
    }

    // Run by AWriteKilledHalfWayLeavesTheFileAsBefore in a child process:
    // invoices ticket 100001 and stops for good once the invoice header is stored.
    TEST(FacturaTicketHijo, Escribe)
    {
        const QString ruta = qEnvironmentVariable("VQ_FACTURATICKET_FICHERO");
        if (ruta.isEmpty())
            GTEST_SKIP() << "only as the child of AWriteKilledHalfWayLeavesTheFileAsBefore";
        test::TestEnvironment env;
        setProgramFolder(QFileInfo(ruta).absolutePath());
        test::EmpresaEditor::prepara_estado();
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        PeticionFacturaTicket p;
        p.ticket = 100001;
        p.cliente = 1;
        escribe_factura_ticket(opciones_factura_ticket_tactil(), p, [](const QString& tabla) {
            if (tabla != QStringLiteral("Cabecera Facturas de Venta"))
                return;
            QTextStream(stdout) << "ESCRITA" << Qt::endl;
            for (;;)
                QThread::sleep(1);
        });
    }

    TEST_F(FacturaTicket, AWriteKilledHalfWayLeavesTheFileAsBefore)
    {
        ticket(100001, 1, { { 1, "A", 1, 10, 21 } });
        const QString ruta = carpeta.ruta(test::kEmpresa01);
        estado().BaseDatosEmpresa.reset();
        ASSERT_TRUE(test::mata_hijo_en_marca(
            QStringLiteral("FacturaTicketHijo.*"), QStringLiteral("VQ_FACTURATICKET_FICHERO"), ruta, "ESCRITA"));
        estado().BaseDatosEmpresa = abrir_base_datos(ruta);
        EXPECT_EQ(n("Cabecera Tickets de Venta"), 1);
        EXPECT_EQ(n("Lineas Tickets de Venta"), 1);
        EXPECT_EQ(n("Cabecera Facturas de Venta"), 0);
        EXPECT_TRUE(documentos::facturas_de_venta_ticket(base(), 100001).empty());
        // And the file takes the invoice afterwards.
        PeticionFacturaTicket p;
        p.ticket = 100001;
        p.cliente = 1;
        ASSERT_TRUE(escribe_factura_ticket(opciones_factura_ticket_tactil(), p));
        EXPECT_EQ(documentos::facturas_de_venta_ticket(base(), 100001), std::vector<int32_t> { 1 });
    }


    // Generated credit tickets of either currency under either main
    // currency invoiced together in one invoice of two instalments, its
    // receipts then paid one at a time: what the invoice still owes is owed
    // once among its tickets, in number order, each up to its total and the
    // last the rest (a refund among them owing none of it); the tickets'
    // "Pendiente Cobro" add up to the customer's balance and each with its
    // "Total Cobrado" makes its total.
    TEST_F(FacturaTicketsMonedas, GeneratedInvoicesOfSeveralTicketsPaidInPartOweTheirDebtOnce)
    {
        estado().EstadoEmpresa = QStringLiteral("Pendiente");
        // Two instalments, at 30 and 60 days (payment method 6).
        carpeta.añade_fila(QStringLiteral("Formas de Pago"),
            test::fila_editor({ { "Codigo", 6 }, { "Nombre", QStringLiteral("30 y 60 días") }, { "Numero Pagos", 2 },
                { "Dias Pago 1", 30 }, { "Porcentaje Pago 1", 50 }, { "Dias Pago 2", 60 }, { "Porcentaje Pago 2", 50 } }));
        std::mt19937 azar(977);
        const auto entre = [&azar](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
        // n / d rounded once, halves away from zero.
        const auto divide = [](__int128 n, __int128 d) { return int64_t(n < 0 ? -((-2 * n + d) / (2 * d)) : (2 * n + d) / (2 * d)); };
        const int tipos[3] = { 10, 21, 4 };
        int numero = 500000;
        for (int ronda = 0; ronda < 18; ++ronda) {
            SCOPED_TRACE(ronda);
            const int mp = ronda % 4 < 2 ? 2 : 1;
            principal(mp);
            const int64_t unidad = mp == 1 ? 10000 : 100;
            const Currency saldo = Currency::fromDouble(cifra("Clientes", 1, "Saldo Actual"));
            // Every third run by article: an invoice per article, each
            // holding a part of several tickets.
            const bool por_articulo = ronda % 3 == 2;
            // Each ticket's currency, discount, lines and total in units of
            // the main currency's last decimal.
            struct Venta {
                int moneda, dto;
                std::vector<LineaD> lineas;
                int64_t total;
            };
            std::vector<Venta> ventas;
            for (int k = 0, nk = entre(2, 4); k < nk; ++k) {
                Venta v { entre(0, 2) == 0 ? 3 - mp : mp, entre(0, 1) == 0 ? entre(1, 25) : 0, {}, 0 };
                int64_t suma = 0;
                for (int i = 0, nl = entre(1, 4); i < nl; ++i) {
                    const int64_t cant = entre(0, 3) == 0 ? entre(1, 2999) : 1000 * entre(1, 4);
                    const int64_t precio = v.moneda == 2 ? entre(5, 4000) : entre(10, 6000);
                    v.lineas.push_back({ cant / 1000.0, v.moneda == 2 ? precio / 100.0 : double(precio), 0,
                        double(tipos[entre(0, 2)]) });
                    suma += divide(__int128(cant) * precio, 1000);
                }
                const int64_t neto = suma - divide(__int128(suma) * v.dto, 100);
                v.total = v.moneda == mp ? neto
                    : mp == 1            ? divide(__int128(neto) * 166386, 100000)
                                         : divide(__int128(neto) * 100000, 166386);
                ventas.push_back(std::move(v));
            }
            // Some runs of whole tickets hold a refund too: one of the
            // tickets given back (its lines of the opposite quantity),
            // anywhere in number order.
            if (!por_articulo && ronda % 2 == 1) {
                Venta v = ventas[size_t(entre(0, int(ventas.size()) - 1))];
                for (LineaD& l : v.lineas)
                    l.cantidad = -l.cantidad;
                v.total = -v.total;
                ventas.insert(ventas.begin() + entre(0, int(ventas.size())), std::move(v));
            }
            // Each ticket's number and total.
            std::vector<std::pair<int, int64_t>> tickets;
            for (const Venta& v : ventas) {
                tickets.emplace_back(++numero, v.total);
                pendiente_d(numero, v.moneda, v.dto, v.lineas);
            }
            auto f = ventana_cliente();
            f->cambia_campo(8, QStringLiteral("6"));
            f->agrega_todos();
            f->por_articulo = por_articulo;
            ASSERT_TRUE(f->crea_factura_seleccion());
            const QList<int32_t> facturas = f->facturas_creadas();
            if (!por_articulo)
                ASSERT_EQ(facturas.size(), 1);
            std::vector<std::pair<QVariant, int64_t>> recibos;
            for (const int32_t factura : facturas) {
                auto c = base().openCursor(QStringLiteral("SELECT [Numero Recibo], [Importe] FROM [Recibos de Clientes] "
                                                          "WHERE [Factura] = ? ORDER BY [Numero Recibo]"),
                    { factura });
                for (; !c->eof(); c->moveNext())
                    recibos.emplace_back(c->value(0), db::toCurrency(c->value(1)).raw());
            }
            ASSERT_EQ(recibos.size(), 2u * size_t(facturas.size()));
            if (por_articulo) {
                // The invoices together charge what the tickets did.
                int64_t tickets_total = 0, recibos_total = 0;
                for (const auto& t : tickets)
                    tickets_total += t.second * unidad;
                for (const auto& r : recibos)
                    recibos_total += r.second;
                ASSERT_EQ(recibos_total, tickets_total);
            }
            for (size_t pagados = 0; pagados <= recibos.size(); ++pagados) {
                SCOPED_TRACE(pagados);
                if (pagados > 0)
                    base().execute(QStringLiteral("UPDATE [Recibos de Clientes] SET [Estado] = 'Pagado' WHERE "
                                                  "[Numero Recibo] = ?"),
                        { recibos[pagados - 1].first });
                // What the invoice still owes, shared out by hand.
                int64_t queda = 0;
                for (size_t i = pagados; i < recibos.size(); ++i)
                    queda += recibos[i].second;
                const Currency debe = Currency::fromRaw(queda);
                EXPECT_EQ((Currency::fromDouble(cifra("Clientes", 1, "Saldo Actual")) - saldo).toString(),
                    debe.toString());
                if (por_articulo) {
                    // What each ticket owes is a share of each invoice's
                    // debt up to what the invoice holds of it: every ticket
                    // owes between nothing and its total, all of it before
                    // any receipt is paid, nothing once all are, and the
                    // tickets together exactly what the invoices still owe.
                    int64_t suma = 0;
                    for (const auto& [numero_ticket, en_unidades] : tickets) {
                        const int64_t total = en_unidades * unidad;
                        const int64_t pendiente
                            = Currency::fromDouble(cifra("Cabecera Tickets de Venta", numero_ticket, "Pendiente Cobro"))
                                  .raw();
                        const int64_t cobrado_t
                            = Currency::fromDouble(cifra("Cabecera Tickets de Venta", numero_ticket, "Total Cobrado"))
                                  .raw();
                        EXPECT_EQ(pendiente + cobrado_t, total) << numero_ticket;
                        EXPECT_TRUE(pendiente >= std::min<int64_t>(0, total) && pendiente <= std::max<int64_t>(0, total))
                            << numero_ticket << " " << pendiente;
                        if (pagados == 0)
                            EXPECT_EQ(pendiente, total) << numero_ticket;
                        if (pagados == recibos.size())
                            EXPECT_EQ(pendiente, 0) << numero_ticket;
                        suma += pendiente;
                    }
                    EXPECT_EQ(Currency::fromRaw(suma).toString(), debe.toString());
                    continue;
                }
                // A refund owes none of it; the last ticket that is none, the rest.
                size_t ultimo = tickets.size() - 1;
                while (ultimo > 0 && tickets[ultimo].second < 0)
                    --ultimo;
                for (size_t i = 0; i < tickets.size(); ++i) {
                    const int64_t total = tickets[i].second * unidad;
                    const int64_t suyo = i == ultimo ? queda : std::min(queda, std::max<int64_t>(0, total));
                    queda -= suyo;
                    EXPECT_EQ(Currency::fromDouble(cifra("Cabecera Tickets de Venta", tickets[i].first, "Pendiente Cobro"))
                                  .toString(),
                        Currency::fromRaw(suyo).toString())
                        << tickets[i].first;
                    EXPECT_EQ(Currency::fromDouble(cifra("Cabecera Tickets de Venta", tickets[i].first, "Total Cobrado"))
                                  .toString(),
                        Currency::fromRaw(total - suyo).toString())
                        << tickets[i].first;
                }
            }
        }
    }

} // namespace
} // namespace vq::editores
