// The document editor showing stored invoices and notes: wording by kind,
// header, lines with their delivery notes, tickets, receipts, the totals
// from the engine, and the state it is left in.

#include "editors/editordocumento.h"
#include "tests/editors/empresa_editor.h"

#include "forms/entradas.h"
#include "forms/formularios.h"

#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace vq::editores {
namespace {

    using test::fila_editor;
    using test::LineaGuardada;

    // The fixture base supplies the stored company: documento() writes a header with its lines,
    // editor() opens an editor on the stored data, carpeta adds raw rows, base() runs SQL, and
    // ventanas() collects the messages shown. Records must be stored before editor() is called,
    // since the editor shows what it finds on opening.
    class MostrarDocumento : public test::EmpresaEditor { };

    // A stand-in for the search window: closes as soon as it shows.
    class BuscadorDocumentoFalso : public QWidget {
    protected:
        // The close is queued, not called here, so the window finishes showing first. The factory
        // in TheSearchWindowPicksADocument queues its reading of the inputs before the window
        // shows, so that runs ahead of this close.
        void showEvent(QShowEvent*) override
        {
            QTimer::singleShot(0, this, [this] { close(); });
        }
    };

    // Checks the built-in profiles one by one, then that a further kind can be registered at run
    // time beside them.
    TEST(PerfilDocumento, TheWordingOfEachKind)
    {
        // One expected profile. Table names are not listed because they follow from tipo:
        // "Facturas de Venta" gives "Cabecera Facturas de Venta" and "Lineas Facturas de Venta".
        struct Caso {
            QString tipo, singular, recibos, clave, pestaña, palabra, pregunta;
            bool cierre;
        };
        const Caso casos[] = {
            { QStringLiteral("Facturas de Venta"), QStringLiteral("Factura de Venta"),
                QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), QStringLiteral("&5.Recibos"),
                QStringLiteral("Factura"), QStringLiteral("¿Desea eliminar también los recibos de la factura?"), true },
            { QStringLiteral("Notas de Venta"), QStringLiteral("Nota de Venta"),
                QStringLiteral("Cobros de Notas de Venta"), QStringLiteral("Numero Cobro"), QStringLiteral("&5.Cobros"),
                QStringLiteral("Nota"), QStringLiteral("¿Desea eliminar también los cobros de la nota?"), false },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.tipo.toStdString());
            const PerfilDocumento* p = perfil_documento(c.tipo);
            // Must be an ASSERT: the lines below dereference p, and an unknown kind yields a null
            // pointer.
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->textos.TablaCabecera, QStringLiteral("Cabecera ") + c.tipo);
            EXPECT_EQ(p->tabla_lineas, QStringLiteral("Lineas ") + c.tipo);
            EXPECT_EQ(p->textos.NombreSingular, c.singular);
            EXPECT_EQ(p->textos.TablaRecibos, c.recibos);
            EXPECT_EQ(p->textos.CampoClaveRecibos, c.clave);
            EXPECT_EQ(p->titulo_pestaña_recibos, c.pestaña);
            EXPECT_EQ(p->palabra_recibo, c.palabra);
            EXPECT_EQ(p->pregunta_eliminar_recibos, c.pregunta);
            EXPECT_EQ(p->cierre_caja, c.cierre);
            EXPECT_EQ(p->PreguntaModificado,
                QStringLiteral("La ") + c.singular
                    + QStringLiteral(" actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
            EXPECT_EQ(p->PreguntaGuardar,
                QStringLiteral("¿Guardar los datos del ") + c.singular + QStringLiteral(" actual?"));
            // Both sales kinds carry -1; the purchase profile registered further down carries the
            // opposite sign, 1.
            EXPECT_EQ(p->sentido_stock, -1);
            EXPECT_EQ(p->campo(4)->columna, QStringLiteral("Cliente"));
            // Field indexes have gaps. Index 2 has no field here and gives null, so a caller
            // looping over indexes has to test the pointer.
            EXPECT_EQ(p->campo(2), nullptr);
        }
        EXPECT_EQ(perfil_documento(QStringLiteral("Presupuestos")), nullptr);
        // The profile is copied by value, so changing the name and stock sign leaves the sales
        // profile as it was. Both must be set before registra_perfil, as the profile is then
        // looked up by NombreDocumento.
        PerfilDocumento compra = perfil_facturas_venta();
        compra.NombreDocumento = QStringLiteral("Facturas de Compra");
        compra.sentido_stock = 1;
        registra_perfil(compra);
        ASSERT_NE(perfil_documento(QStringLiteral("Facturas de Compra")), nullptr);
        EXPECT_EQ(perfil_documento(QStringLiteral("Facturas de Compra"))->sentido_stock, 1);
        // Registering a kind must add to the known ones, not replace them.
        EXPECT_NE(perfil_documento(QStringLiteral("Facturas de Venta")), nullptr);
    }

    TEST_F(MostrarDocumento, AnEmptyTableLeavesOnlyAddHelpAndExit)
    {
        auto e = editor();
        EXPECT_FALSE(e->HayDocumentos());
        EXPECT_FALSE(e->controles_habilitados());
        // Each button is compared with its membership in the enabled set, so a wrongly enabled
        // button fails as well as a wrongly disabled one. A button added to botones() is expected
        // to be disabled here unless it is listed too.
        for (const QString& b : EditorDocumento::botones())
            EXPECT_EQ(e->boton_habilitado(b),
                b == QStringLiteral("añadir") || b == QStringLiteral("ayuda") || b == QStringLiteral("salir"))
                << b.toStdString();
        // With no document the grid still holds one row, and the total shows as empty text, not as
        // "0,00".
        EXPECT_EQ(e->num_lineas(), 1);
        EXPECT_EQ(e->texto_importe(8), QString());
    }

    // Loading fails in two stages: carga() reports one message and leaves the form unloaded, and
    // the request to close comes with activa().
    TEST_F(MostrarDocumento, AKindWhoseTablesTheFileLacksDoesNotLoad)
    {
        // The profile is altered on a local copy and handed straight to the constructor, so the
        // registered invoice profile stays intact for the other tests.
        PerfilDocumento p = perfil_facturas_venta();
        p.textos.TablaCabecera = QStringLiteral("Cabecera Facturas] WHERE 1=1; --");
        EditorDocumento e(p);
        e.carga();
        EXPECT_FALSE(e.FormularioCargado());
        EXPECT_EQ(ventanas().messages().size(), 1);
        QStringList cierres;
        // Connected after carga() and before activa(), so the single entry counted below can only
        // come from the activation.
        QObject::connect(&e, &EditorDocumento::pide_cierre, [&] { cierres << QStringLiteral("x"); });
        e.activa();
        EXPECT_EQ(cierres.size(), 1);
    }

    TEST_F(MostrarDocumento, TheLastDocumentShowsWithItsHeaderNamesLinesAndReceipts)
    {
        // Invoice 3 is there to be passed over: the editor must open on the highest number, 37,
        // and must not list the receipt that belongs to 3.
        documento(QStringLiteral("Facturas de Venta"), 3, {}, { { QStringLiteral("A"), 1, 5 } });
        // A line is given as article, quantity, price, discount %, IVA % and surcharge %; values
        // left out take their defaults. Representante 0 has no record behind it, and Codigo Postal
        // is stored as a number without its leading zero.
        documento(QStringLiteral("Facturas de Venta"), 37,
            fila_editor({ { "Representante", 0 }, { "Forma de Pago", 1 }, { "Codigo Postal", 8001 }, { "Comision", 5 },
                { "Aplicar Comision", QStringLiteral("Base Imponible") }, { "Tipo Portes", QStringLiteral("D") },
                { "Gastos", 3 }, { "Razon Social", QStringLiteral("Bar Pepe SL") } }),
            { { QStringLiteral("A"), 2, 10, 10, 21, 5.2 }, { QStringLiteral("ZZ"), 1, 1.256, 0, 10 } });
        // Receipts are stored out of order, with one of another invoice among them. The editor has
        // to keep those whose Factura is 37 and sort them by number: 7, then 8.
        carpeta.añade_filas(QStringLiteral("Recibos de Clientes"),
            { fila_editor({ { "Numero Recibo", 8 }, { "Factura", 37 }, { "Importe", 12.5 }, { "Moneda", 2 },
                  { "Vencimiento", QDate(2024, 4, 5) }, { "Estado", QStringLiteral("Pendiente") } }),
                fila_editor({ { "Numero Recibo", 7 }, { "Factura", 37 }, { "Importe", 10 }, { "Moneda", 2 } }),
                fila_editor({ { "Numero Recibo", 9 }, { "Factura", 3 }, { "Importe", 1 }, { "Moneda", 2 } }) });
        auto e = editor();
        ASSERT_TRUE(e->FormularioCargado());
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("37"));
        EXPECT_EQ(e->texto_campo(1), QStringLiteral("05-03-2024"));
        EXPECT_EQ(e->nombre_campo(1), QStringLiteral("Euros")); // Moneda 2 is not currency 1
        EXPECT_EQ(e->texto_campo(4), QStringLiteral("1"));
        EXPECT_EQ(e->nombre_campo(4), QStringLiteral("Bar Pepe"));
        // A code without a record shows this marker in place of the name, spaces included; the
        // document still loads.
        EXPECT_EQ(e->nombre_campo(6), QStringLiteral(" ¡¡ NO EXISTE !! "));
        EXPECT_EQ(e->nombre_campo(8), QStringLiteral("Entrada"));
        // The stored number 8001 is padded to five digits for display.
        EXPECT_EQ(e->texto_campo(13), QStringLiteral("08001"));
        EXPECT_EQ(e->texto_campo(11), QStringLiteral("Bar Pepe SL"));
        // The stored words become list positions: "Base Imponible" is entry 1 and, as the totals
        // tests show, entry 0 reckons on the total. Carriage "D" is likewise entry 0.
        EXPECT_EQ(e->aplicar_comision(), 1);
        EXPECT_EQ(e->tipo_portes(), 0);
        EXPECT_EQ(e->valor_campo(1).toDate(), QDate(2024, 3, 5));
        EXPECT_EQ(e->valor_campo(21).value<Currency>(), Currency::fromInt(3));

        ASSERT_EQ(e->num_lineas(), 2);
        EXPECT_EQ(e->texto_celda(0, ColArticulo), QStringLiteral("A"));
        EXPECT_EQ(e->texto_celda(0, ColCantidad), QStringLiteral("2,00"));
        // 2 x 10 = 20, less the 10 % discount, gives 18.
        EXPECT_EQ(e->texto_celda(0, ColImporte), QStringLiteral("18,00"));
        // The price column rounds to two decimals while the PVP column keeps the full stored
        // 1,256. Reckoning from the rounded text would lose the third decimal.
        EXPECT_EQ(e->texto_celda(1, ColPrecio), QStringLiteral("1,26"));
        EXPECT_EQ(e->texto_celda(1, ColPVP), QStringLiteral("1,256"));
        // The engine works from the stored price: 1 x 1.256.
        EXPECT_EQ(e->texto_celda(1, ColImporte), QStringLiteral("1,26"));

        ASSERT_EQ(e->recibos().size(), 2u);
        EXPECT_EQ(e->texto_recibo(0, 0), QStringLiteral("7"));
        EXPECT_EQ(e->texto_recibo(1, 0), QStringLiteral("8"));
        EXPECT_EQ(e->texto_recibo(1, 1), QStringLiteral("05-04-2024"));
        EXPECT_EQ(e->texto_recibo(1, 2), QStringLiteral("12,50"));
        // Amount 9 is the sum of the listed receipts, 10 + 12.50; receipt 9 of invoice 3 would
        // have made it 23,50.
        EXPECT_EQ(e->texto_importe(9), QStringLiteral("22,50"));

        // Filling the controls while loading must not count as an edit, otherwise each document
        // would open as modified and ask to be saved on leaving.
        EXPECT_FALSE(e->DocumentoModificado());
        EXPECT_FALSE(e->CreandoDocumento());
        EXPECT_FALSE(e->campo_habilitado(0));
        EXPECT_FALSE(e->boton_habilitado(QStringLiteral("guardar")));
        EXPECT_FALSE(e->boton_habilitado(QStringLiteral("cancelar")));
        EXPECT_TRUE(e->boton_habilitado(QStringLiteral("eliminar")));
        // Leaving an unchanged document asks nothing.
        e->mueve_primer_registro();
        EXPECT_TRUE(ventanas().messages().isEmpty());
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("3"));
    }

    // A stored line whose article refers to a delivery note is expanded on display: a heading row,
    // then the lines of that note. Here five stored lines become ten rows.
    TEST_F(MostrarDocumento, DeliveryNoteReferencesShowAsBoldHeadingsWithTheirLines)
    {
        documento(QStringLiteral("Albaranes de Venta"), 7, fila_editor({ { "Fecha", QDate(2021, 2, 3) } }),
            { { QStringLiteral("A"), 1, 10 }, { QStringLiteral("D"), 2, 1 } });
        // Note 9 is in currency 1 while the invoice uses currency 2, so its prices must be
        // converted: 100 / 166.386 = 0.601, shown as 0,60.
        documento(QStringLiteral("Albaranes de Venta"), 9, fila_editor({ { "Moneda", 1 } }),
            { { QStringLiteral("A"), 1, 100 }, { QStringLiteral("A"), 1, 100 }, { QStringLiteral("D"), 1, 100 } });
        documento(QStringLiteral("Albaranes de Venta"), 11, {}, {});
        // Both forms of the reference, a missing note, a note without lines and a plain line.
        documento(QStringLiteral("Facturas de Venta"), 1, {},
            { { QStringLiteral("ALBARA7"), 0, 0 }, { QStringLiteral("ALBARAN9"), 0, 0 },
                { QStringLiteral("ALBARA99"), 0, 0 }, { QStringLiteral("ALBARA11"), 0, 0 },
                { QStringLiteral("albara5"), 1, 4 } });
        auto e = editor();
        struct Fila {
            LineaEditor::Tipo tipo;
            QString articulo, descripcion, precio;
        };
        using T = LineaEditor::Tipo;
        // Rows follow the order of the invoice's lines, and each note numbers its own lines from
        // 1. A reference that finds no note or no lines still takes a row, as a blank heading. The
        // lower-case "albara5" is not read as a reference: it stays a normal line, and its
        // description "Línea 5" is that of the invoice's fifth line.
        const std::vector<Fila> esperadas = {
            { T::Albaran, QString(), QStringLiteral("Albarán nº 7 del 03-02-2021"), QString() },
            { T::LineaAlbaran, QStringLiteral("A"), QStringLiteral("Línea 1"), QStringLiteral("10,00") },
            { T::LineaAlbaran, QStringLiteral("D"), QStringLiteral("Línea 2"), QStringLiteral("1,00") },
            { T::Albaran, QString(), QStringLiteral("Albarán nº 9 del 05-03-2024"), QString() },
            { T::LineaAlbaran, QStringLiteral("A"), QStringLiteral("Línea 1"),
                QStringLiteral("0,60") }, // 100 pesetas in the invoice's euros
            { T::LineaAlbaran, QStringLiteral("A"), QStringLiteral("Línea 2"), QStringLiteral("0,60") },
            { T::LineaAlbaran, QStringLiteral("D"), QStringLiteral("Línea 3"), QStringLiteral("0,60") },
            { T::Albaran, QString(), QString(), QString() }, // note 99 is missing
            { T::Albaran, QString(), QString(), QString() }, // note 11 has no lines
            { T::Normal, QStringLiteral("albara5"), QStringLiteral("Línea 5"), QStringLiteral("4,00") },
        };
        // Must be an ASSERT, because the loop uses the editor's row number to index esperadas.
        ASSERT_EQ(e->num_lineas(), int(esperadas.size()));
        for (int i = 0; i < e->num_lineas(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(e->linea(i).tipo, esperadas[size_t(i)].tipo);
            EXPECT_EQ(e->linea(i).negrita(), esperadas[size_t(i)].tipo == T::Albaran);
            EXPECT_EQ(e->texto_celda(i, ColArticulo), esperadas[size_t(i)].articulo);
            EXPECT_EQ(e->texto_celda(i, ColDescripcion), esperadas[size_t(i)].descripcion);
            EXPECT_EQ(e->texto_celda(i, ColPrecio), esperadas[size_t(i)].precio);
        }
        // Heading rows reckon 0; the totals count the notes' lines through the engine.
        EXPECT_EQ(e->texto_celda(0, ColImporte), QStringLiteral("0,00"));
        // 10 + 2 + 4, and note 9's 300 pesetas converted once: 1,80.
        EXPECT_EQ(e->texto_importe(1), QStringLiteral("17,80"));
        // Row 1 comes from delivery note 7, not from the invoice itself, so it cannot be edited
        // here.
        EXPECT_FALSE(e->linea(1).editable());
    }

    // Tickets are listed only if the invoice is marked Cierre Caja. The amount depends on the
    // ticket: Entrega if it is on account (Cuenta), otherwise the total of its lines.
    TEST_F(MostrarDocumento, ACashClosingInvoiceListsItsTicketsAndANoteNone)
    {
        // Number 100003 is left out on purpose, so that the link row naming it finds no header.
        carpeta.añade_filas(QStringLiteral("Cabecera Tickets de Venta"),
            { fila_editor({ { "Numero", 100001 }, { "Fecha", QDate(2024, 3, 1) }, { "Cuenta", true },
                  { "Entrega", 7.5 }, { "Moneda", 2 } }),
                fila_editor({ { "Numero", 100002 }, { "Fecha", QDate(2024, 3, 2) }, { "Moneda", 2 } }),
                fila_editor({ { "Numero", 100004 }, { "Fecha", QDate(2024, 3, 4) }, { "Cuenta", true },
                    { "Entrega", 1000 }, { "Moneda", 1 } }) });
        // The total of this ticket is 2 x 3.1 = 6.20. The IVA rate of 10 adds nothing on top, so
        // ticket prices already include the tax.
        carpeta.añade_fila(QStringLiteral("Lineas Tickets de Venta"),
            fila_editor({ { "Numero", 100002 }, { "Linea", 1 }, { "Articulo", QStringLiteral("A") }, { "Cantidad", 2 },
                { "Precio", 3.1 }, { "IVA", 10 } }));
        // The links are stored out of order to show that the list sorts by ticket number. Invoice
        // 2 has a link as well, so its empty list must come from its Cierre Caja flag and not from
        // a lack of links.
        carpeta.añade_filas(QStringLiteral("Tickets en Facturas de Venta"),
            { fila_editor({ { "Numero Factura", 1 }, { "Numero Ticket", 100002 } }),
                fila_editor({ { "Numero Factura", 1 }, { "Numero Ticket", 100001 } }),
                fila_editor({ { "Numero Factura", 1 }, { "Numero Ticket", 100003 } }),
                fila_editor({ { "Numero Factura", 1 }, { "Numero Ticket", 100004 } }),
                fila_editor({ { "Numero Factura", 2 }, { "Numero Ticket", 100001 } }) });
        documento(QStringLiteral("Facturas de Venta"), 1, fila_editor({ { "Cierre Caja", true } }), {});
        documento(QStringLiteral("Facturas de Venta"), 2, fila_editor({ { "Cierre Caja", false } }), {});
        documento(QStringLiteral("Notas de Venta"), 1, {}, {});
        auto e = editor();
        EXPECT_TRUE(e->tickets().empty()); // invoice 2 is not a cash-closing invoice
        e->mueve_primer_registro();
        EXPECT_TRUE(e->cierre_caja());
        ASSERT_EQ(e->tickets().size(), 4u);
        EXPECT_EQ(e->texto_ticket(0, 0), QStringLiteral("100001"));
        EXPECT_EQ(e->texto_ticket(0, 1), QStringLiteral("01-03-2024"));
        EXPECT_EQ(e->texto_ticket(0, 2), QStringLiteral("7,50")); // on account: what was handed over
        EXPECT_EQ(e->texto_ticket(1, 2), QStringLiteral("6,20")); // its total
        // A linked ticket without a header keeps its row, with an empty date, so the list has four
        // rows and not three.
        EXPECT_EQ(e->texto_ticket(2, 1), QString()); // no header
        EXPECT_EQ(e->texto_ticket(3, 2), QStringLiteral("6,01")); // 1.000 pesetas handed over, in euros
        // The amount itself is rounded, not just its text: 1000 / 166.386 = 6.0101..., held as
        // 6.01.
        EXPECT_EQ(e->tickets()[3].importe, Currency::fromDouble(6.01));
        // A document without lines: no totals, only the receipts' sums.
        EXPECT_EQ(e->texto_importe(8), QString());
        EXPECT_EQ(e->texto_importe(9), QStringLiteral("0,00"));
        auto nota = editor(QStringLiteral("Notas de Venta"));
        EXPECT_TRUE(nota->tickets().empty());
    }

    // The list is a snapshot taken by carga_lista_documentos(). A click looks the document up
    // again, so a row can point to one that is gone.
    TEST_F(MostrarDocumento, TheListPadsNumbersAndMarksMissingCustomers)
    {
        documento(
            QStringLiteral("Facturas de Venta"), 12, fila_editor({ { "Domicilio", QStringLiteral("Plaza 3") } }), {});
        // Customer 7 does not exist. The row keeps the code and puts the marker where the name
        // would be, so the document can still be found.
        documento(QStringLiteral("Facturas de Venta"), 37, fila_editor({ { "Cliente", 7 } }), {});
        auto e = editor();
        e->carga_lista_documentos();
        ASSERT_EQ(e->filas_lista().size(), 2);
        EXPECT_EQ(e->filas_lista()[0].texto_numero, QStringLiteral("000012"));
        EXPECT_EQ(e->filas_lista()[0].cliente, QStringLiteral("1. Bar Pepe"));
        EXPECT_EQ(e->filas_lista()[0].domicilio, QStringLiteral("Plaza 3"));
        EXPECT_EQ(e->filas_lista()[1].cliente, QStringLiteral("7.  ¡¡ NO EXISTE !! "));
        // The selection follows the document on show: the editor opened on 37, which is row 1, and
        // the click below moves both to row 0.
        EXPECT_EQ(e->fila_lista_seleccionada(), 1);
        e->lvLista_ItemClick(0);
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("12"));
        EXPECT_EQ(e->fila_lista_seleccionada(), 0);
        // Deleted by another terminal since the list was filled.
        base().execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta] WHERE Numero = 37"));
        // The header is no longer in the table, so the number and date in the message can only
        // come from the list row. The editor must stay on invoice 12.
        e->lvLista_ItemClick(1);
        EXPECT_EQ(
            ventanas().messages().value(0), QStringLiteral("No se encontró el Factura de Venta000037 - 05-03-2024"));
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("12"));
    }

    TEST_F(MostrarDocumento, ASearchedNumberShowsOnTheFirstActivationOnly)
    {
        documento(QStringLiteral("Notas de Venta"), 4, {}, {});
        documento(QStringLiteral("Notas de Venta"), 5, {}, {});
        // Built by hand because CodigoBusqueda has to be set before carga() and activa() run.
        auto e = std::make_unique<EditorDocumento>(*perfil_documento(QStringLiteral("Notas de Venta")));
        e->CodigoBusqueda = QStringLiteral("4");
        e->carga();
        e->activa();
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("4"));
        // Moves away from the searched note so that the second activa() proves something: if the
        // search ran again, the editor would jump back from 5 to 4.
        e->mueve_ultimo_registro();
        e->activa();
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("5"));
        auto otro = std::make_unique<EditorDocumento>(*perfil_documento(QStringLiteral("Notas de Venta")));
        otro->CodigoBusqueda = QStringLiteral("40");
        otro->carga();
        otro->activa();
        EXPECT_EQ(ventanas().messages().value(0), QStringLiteral("No se encontró el Nota de Venta con número 40"));
        // A failed search leaves the last note on show, as if no number had been asked for.
        EXPECT_EQ(otro->texto_campo(0), QStringLiteral("5"));
    }

    TEST_F(MostrarDocumento, TheSearchWindowPicksADocument)
    {
        documento(QStringLiteral("Facturas de Venta"), 4, {}, {});
        documento(QStringLiteral("Facturas de Venta"), 9, {}, {});
        QStringList pedido;
        // Replaces the search form by name. The factory presets the answer, a choice made with "4"
        // as its first result, before the editor gets the window.
        registra_formulario(QStringLiteral("frmBuscar"), [&pedido] {
            auto* w = new BuscadorDocumentoFalso;
            pon_salida(w, SalidaVentana::Eleccion, true);
            pon_salida(w, SalidaVentana::Resultado1, QStringLiteral("4"));
            // The editor can set the inputs only after this factory has returned the window, so
            // reading them here directly would find none. The queued call runs once the window's
            // event loop is going, and having w as its context drops it if the window is destroyed
            // first.
            QTimer::singleShot(0, w, [w, &pedido] {
                pedido << lee_entrada(w, EntradaVentana::tabla).toString()
                       << lee_entrada(w, EntradaVentana::Campo1).toString()
                       << lee_entrada(w, EntradaVentana::Campo2).toString();
            });
            return w;
        });
        auto e = editor();
        // Returns after the window has closed, so the chosen document and the recorded inputs can
        // be checked straight away.
        e->busca_registro();
        EXPECT_EQ(e->texto_campo(0), QStringLiteral("4"));
        EXPECT_EQ(pedido,
            QStringList(
                { QStringLiteral("Cabecera Facturas de Venta"), QStringLiteral("Numero"), QStringLiteral("Fecha") }));
    }

    // The figures of the totals block, from the engine, for the examples of
    // the editor's totals.
    TEST_F(MostrarDocumento, TotalsComeFromTheEngine)
    {
        // One document and its expected totals. Amounts are kept as shown text, so rounding and
        // the decimal comma are checked too.
        struct Caso {
            const char* nombre;
            std::vector<LineaGuardada> lineas;
            QVariantMap cabecera;
            // Suma Bruto, Dtos., Dto. PP, Neto, Sumas (base, IVA, RE), TOTAL, commission
            QStringList importes;
            // Rows of the tax table: base, IVA %, IVA amount, surcharge %, surcharge amount. Only
            // the rows given are compared; an empty list skips the check.
            std::vector<QStringList> bases;
        };
        const QString base_imp = QStringLiteral("Base Imponible");
        // The first case gives 20 - 2 = 18, IVA 3.78 and surcharge 0.936, shown as 0,94: total
        // 22.72. Prompt payment takes 2 % of the 18 left after line discounts, 0.36, so tax is
        // reckoned on 17.64. The 5 % commission is 1.14 on the total or 0.90 on the base, and is
        // not added to the total. Charges and carriage are added after tax: 22.72 + 3 + 2 = 27.72.
        const std::vector<Caso> casos = {
            { "one line", { { QStringLiteral("A"), 2, 10, 10, 21, 5.2 } }, {},
                { "20,00", "2,00", "0,00", "18,00", "18,00", "3,78", "0,94", "22,72", "0,00" },
                { { "18,00", "21", "3,78", "5,2", "0,94" } } },
            { "prompt-payment discount", { { QStringLiteral("A"), 2, 10, 10, 21, 5.2 } },
                fila_editor({ { "Descuento PP", 2 } }),
                { "20,00", "2,00", "0,36", "17,64", "17,64", "3,70", "0,92", "22,26", "0,00" },
                { { "17,64", "21", "3,70", "5,2", "0,92" } } },
            { "commission on the total", { { QStringLiteral("A"), 2, 10, 10, 21, 5.2 } },
                fila_editor({ { "Comision", 5 }, { "Aplicar Comision", QStringLiteral("Total") } }),
                { "20,00", "2,00", "0,00", "18,00", "18,00", "3,78", "0,94", "22,72", "1,14" }, {} },
            { "commission on the base", { { QStringLiteral("A"), 2, 10, 10, 21, 5.2 } },
                fila_editor({ { "Comision", 5 }, { "Aplicar Comision", base_imp } }),
                { "20,00", "2,00", "0,00", "18,00", "18,00", "3,78", "0,94", "22,72", "0,90" }, {} },
            { "charges and carriage", { { QStringLiteral("A"), 2, 10, 10, 21, 5.2 } },
                fila_editor({ { "Gastos", 3 }, { "Portes", 2 } }),
                { "20,00", "2,00", "0,00", "18,00", "18,00", "3,78", "0,94", "27,72", "0,00" }, {} },
            // The surcharge base matches no IVA row: a row of its own; the
            // base sum counts each base once.
            { "surcharge on part of a rate",
                { { QStringLiteral("A"), 1, 100, 0, 21, 5.2 }, { QStringLiteral("D"), 1, 50, 0, 21, 0 } }, {},
                { "150,00", "0,00", "0,00", "150,00", "150,00", "31,50", "5,20", "186,70", "0,00" },
                { { "150,00", "21", "31,50", "", "" }, { "100,00", "", "", "5,2", "5,20" } } },
            { "rate 0 has its row", { { QStringLiteral("A"), 1, 100, 0, 21 }, { QStringLiteral("D"), 1, 50, 0, 0 } },
                {}, { "150,00", "0,00", "0,00", "150,00", "150,00", "21,00", "0,00", "171,00", "0,00" },
                { { "100,00", "21", "21,00", "", "" }, { "50,00", "0", "0,00", "", "" } } },
            { "no lines", {}, fila_editor({ { "Gastos", 3 }, { "Portes", 2 } }), {}, {} },
        };
        // Numbers run from 1 in the order of casos, so stepping forward through the stored
        // invoices keeps pace with the second loop.
        int numero = 0;
        for (const Caso& c : casos)
            documento(QStringLiteral("Facturas de Venta"), ++numero, c.cabecera, c.lineas);
        auto e = editor();
        // The editor opens on the last invoice; without this move the first case would be compared
        // with the last document.
        e->mueve_primer_registro();
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            QStringList importes;
            // Index 0 is the commission. It is read last to match the order of Caso::importes.
            for (int i : { 1, 2, 3, 4, 5, 6, 7, 8, 0 })
                importes << e->texto_importe(i);
            // Without lines the nine texts are empty, hence eight separators, even though this
            // header has charges and carriage. An empty expected list stands for that case.
            if (c.importes.isEmpty())
                EXPECT_EQ(importes.join(u'|'), QStringLiteral("||||||||"));
            else
                EXPECT_EQ(importes, c.importes);
            for (size_t f = 0; f < c.bases.size(); ++f)
                for (int col = 0; col < 5; ++col)
                    EXPECT_EQ(e->texto_base(int(f), col), c.bases[f][col]) << f << "," << col;
            e->mueve_registro_siguiente();
        }
    }

    TEST_F(MostrarDocumento, EditedLinesAndFieldsRecomputeAndTheOtherCurrencyFollows)
    {
        // The lines come to 18 + 3 = 21, IVA 4.41 and surcharge 0.94 on the first line only: 26.35
        // in all. In currency 1 that is 4384.27, shown without decimals and with a point for the
        // thousands.
        documento(QStringLiteral("Facturas de Venta"), 1, {},
            { { QStringLiteral("A"), 2, 10, 10, 21, 5.2 }, { QStringLiteral("D"), 1, 3, 0, 21 } });
        auto e = editor();
        // A document in currency 2 (the euro) in currency 1: 26.35 x 166.386.
        EXPECT_EQ(e->texto_otra_moneda(), QStringLiteral("4.384"));
        e->cambia_celda(1, ColPrecio, QStringLiteral("12,5"));
        // PVP takes the price as typed, while the amount is formatted to two decimals. Editing row
        // 1 must leave the PVP of row 0 alone.
        EXPECT_EQ(e->texto_celda(1, ColPVP), QStringLiteral("12,5"));
        EXPECT_EQ(e->texto_celda(1, ColImporte), QStringLiteral("12,50"));
        EXPECT_EQ(e->texto_celda(0, ColPVP), QStringLiteral("10"));
        EXPECT_TRUE(e->DocumentoModificado());
        EXPECT_TRUE(e->campo_habilitado(0) == false);
        EXPECT_TRUE(e->boton_habilitado(QStringLiteral("guardar")));
        // Typing and leaving the field are separate steps, as for a user; the totals are checked
        // after the field has been left.
        e->cambia_campo(21, QStringLiteral("3"));
        e->sale_campo(21);
        // The rows as they show: 30.50 + 6.41 + 0.94 + 3.00 (the unrounded
        // 30.5 + 6.405 + 0.936 + 3 once made 40.84).
        EXPECT_EQ(e->texto_importe(8), QStringLiteral("40,85"));
        e->cambia_campo(7, QStringLiteral("10"));
        e->sale_campo(7);
        // 10 % of the total 40.85 is 4.085, rounded up to 4,09. Switching to entry 1 takes 10 % of
        // the base 30.50 instead, and that shows at once, with no field to leave.
        EXPECT_EQ(e->texto_importe(0), QStringLiteral("4,09"));
        e->cambia_aplicar_comision(1);
        EXPECT_EQ(e->texto_importe(0), QStringLiteral("3,05"));
    }

    // Each kind of edit is run twice on the same editor: on the stored invoice, where it must mark
    // the document and enable save and cancel, and on a new one, where it must not.
    TEST_F(MostrarDocumento, TheFirstChangeRuleMarksStoredDocumentsOnly)
    {
        documento(QStringLiteral("Facturas de Venta"), 1, {}, { { QStringLiteral("A"), 1, 1 } });
        struct Caso {
            const char* nombre;
            // The change takes the editor as an argument because each case opens its own.
            std::function<void(EditorDocumento&)> cambio;
            bool numero_deshabilitado;
        };
        // Choosing the commission entry that is already selected counts as a change too: the act
        // of choosing marks the document, not a difference in value.
        const std::vector<Caso> casos = {
            { "header field", [](EditorDocumento& e) { e.cambia_campo(5, QStringLiteral("x")); }, true },
            { "cash-closing check", [](EditorDocumento& e) { e.cambia_cierre_caja(true); }, true },
            { "commission base, same entry", [](EditorDocumento& e) { e.cambia_aplicar_comision(0); }, true },
            { "carriage", [](EditorDocumento& e) { e.cambia_tipo_portes(1); }, true },
            { "grid cell", [](EditorDocumento& e) { e.cambia_celda(0, ColCantidad, QStringLiteral("3")); }, false },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            auto e = editor();
            c.cambio(*e);
            EXPECT_TRUE(e->DocumentoModificado());
            EXPECT_TRUE(e->boton_habilitado(QStringLiteral("guardar")));
            EXPECT_TRUE(e->boton_habilitado(QStringLiteral("cancelar")));
            EXPECT_FALSE(e->campo_habilitado(0)); // a stored number cannot change
            // Cancelling clears the mark without storing anything, so the next case finds invoice
            // 1 as it was first written.
            e->cancela_cambios();
            EXPECT_FALSE(e->DocumentoModificado());
            EXPECT_FALSE(e->boton_habilitado(QStringLiteral("guardar")));
            // While a new document is entered nothing is marked.
            e->nuevo_documento();
            // The grid case edits row 0 here as well, which relies on a new document starting with
            // a blank row.
            c.cambio(*e);
            EXPECT_FALSE(e->DocumentoModificado());
            EXPECT_TRUE(e->CreandoDocumento());
            // The number can be typed only while the document is being created.
            EXPECT_TRUE(e->campo_habilitado(0));
            // Cancelling a new document drops it and goes back to the stored invoice 1.
            e->cancela_cambios();
            EXPECT_EQ(e->texto_campo(0), QStringLiteral("1"));
        }
    }

} // namespace
} // namespace vq::editores
