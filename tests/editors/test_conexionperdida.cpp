// The invoice editor on the test server while the network link to it breaks
// and comes back: one outage is one box when the connection goes and one
// when it is back, whatever connections the program holds to the server
// (the company file's, the users file's), and the save that follows the
// return goes through without a word of a loss.

#include "core/errores.h"
#include "core/estado.h"
#include "documents/enlaceconversion.h"
#include "editors/registro.h"
#include "editors/editordocumento.h"
#include "editors/facturacionalbaranes.h"
#include "editors/perfilcompra.h"
#include "platform/settings.h"
#include "tests/editors/empresa_editor.h"
#include "tests/support/enlacecortable.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace vq::editores {
namespace {

    class EditorTrasEnlace : public test::ServidorTrasEnlace, public test::EmpresaEditor {
    protected:
        void SetUp() override
        {
            if (!hay_servidor())
                GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
            EmpresaEditor::SetUp();
        }
        // The boxes shown so far, those told once a statement is over too.
        QStringList avisos()
        {
            QCoreApplication::processEvents();
            return ventanas().messages();
        }
        double cantidad()
        {
            return db::toDouble(valor(QStringLiteral("SELECT Cantidad FROM [Lineas Facturas de Venta] WHERE Numero = 1")));
        }
    };

    // Two outages: in the first a save is tried (every connection meets the
    // loss), in the second only the company file is read (the users file's
    // connection stands idle through it, and the save after the return is
    // the first to use it again).
    TEST_F(EditorTrasEnlace, OneOutageIsOneBoxWhenItGoesAndOneWhenItIsBack)
    {
        documento(QStringLiteral("Facturas de Venta"), 1, {}, { { QStringLiteral("A"), 2, 1 } });
        auto e = editor();
        // Both files in use before the link breaks.
        e->cambia_celda(0, ColCantidad, QStringLiteral("3"));
        ASSERT_TRUE(e->guarda_documento()) << avisos().join(u'|').toStdString();
        ASSERT_EQ(cantidad(), 3);

        for (const bool guardando : { true, false }) {
            SCOPED_TRACE(guardando ? "guardando" : "leyendo");
            const double antes = cantidad();
            ventanas().clear();
            enlace().corta();
            e->cambia_celda(0, ColCantidad, QString::number(antes + 1));
            if (guardando) {
                // Each press says the save failed, the second too, while
                // the loss is told once.
                for (int vez = 0; vez < 2; ++vez) {
                    const qsizetype n = avisos().size();
                    EXPECT_FALSE(e->guarda_documento());
                    const QStringList dichos = avisos().mid(n);
                    EXPECT_EQ(dichos.filter(QStringLiteral("No se pudo guardar")).size(), 1)
                        << vez << ": " << dichos.join(u'|').toStdString();
                }
            } else {
                e->recarga_tabla();
                e->cambia_celda(0, ColArticulo, QStringLiteral("A"));
            }
            const QStringList caido = avisos();
            EXPECT_EQ(caido.filter(QStringLiteral("Se perdió la conexión con el servidor. ")).size(), 1)
                << caido.join(u'|').toStdString();
            EXPECT_EQ(caido.filter(QStringLiteral("Se recuperó")).size(), 0) << caido.join(u'|').toStdString();

            enlace().repara();
            ventanas().clear();
            e->cambia_celda(0, ColCantidad, QString::number(antes + 2));
            EXPECT_TRUE(e->guarda_documento()) << avisos().join(u'|').toStdString();
            EXPECT_EQ(avisos(), QStringList { texto_conexion_recuperada() });
            EXPECT_EQ(cantidad(), antes + 2);
            // Nothing more of that outage afterwards.
            ventanas().clear();
            e->cambia_celda(0, ColCantidad, QString::number(antes + 3));
            EXPECT_TRUE(e->guarda_documento());
            EXPECT_EQ(avisos(), QStringList());
            EXPECT_EQ(cantidad(), antes + 3);
        }
    }

    // What is changed after a save whose end is unknown is never thrown
    // away: once the server answers it is saved on the document that save
    // stored, or with the document when that save stored nothing. Of a
    // stored invoice and of a new one.
    TEST_F(EditorTrasEnlace, LoCambiadoTrasUnGuardadoInciertoSeGuardaAlVolver)
    {
        struct Caso {
            bool nuevo;
            test::EnlaceCortable::Commit corte;
            bool guardado;
        };
        const Caso casos[] = {
            { false, test::EnlaceCortable::Commit::Llega, true },
            { false, test::EnlaceCortable::Commit::SePierde, false },
            { true, test::EnlaceCortable::Commit::Llega, true },
            { true, test::EnlaceCortable::Commit::SePierde, false },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << (c.nuevo ? "nueva" : "guardada") << (c.guardado ? " guardado" : " no guardado"));
            base().execute(QStringLiteral("DELETE FROM [Lineas Facturas de Venta]"));
            base().execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta]"));
            documento(QStringLiteral("Facturas de Venta"), 1, {}, { { QStringLiteral("A"), 2, 1 } });
            auto e = editor();
            if (c.nuevo) {
                e->nuevo_documento();
                ASSERT_EQ(e->texto_campo(0), QStringLiteral("2"));
                e->cambia_campo(4, QStringLiteral("1"));
                e->cambia_celda(0, ColArticulo, QStringLiteral("A"));
                e->cambia_celda(0, ColPrecio, QStringLiteral("1"));
            }
            const int numero = c.nuevo ? 2 : 1;
            e->cambia_celda(0, ColCantidad, QStringLiteral("3"));
            const int cortes = enlace().cortes();
            enlace().arma(c.corte);
            EXPECT_FALSE(e->guarda_documento());
            ASSERT_EQ(enlace().cortes(), cortes + 1);

            e->cambia_celda(0, ColCantidad, QStringLiteral("5"));
            enlace().repara();
            ventanas().clear();
            EXPECT_TRUE(e->guarda_documento());
            EXPECT_EQ(avisos(), (QStringList { texto_conexion_recuperada(), texto_guardado_incierto(c.guardado) }));
            EXPECT_EQ(db::toDouble(valor(
                          QStringLiteral("SELECT Cantidad FROM [Lineas Facturas de Venta] WHERE Numero = ?"), { numero })),
                5);
            EXPECT_EQ(db::toDouble(valor(
                          QStringLiteral("SELECT COUNT(*) FROM [Lineas Facturas de Venta] WHERE Numero = ?"), { numero })),
                1);
            EXPECT_FALSE(e->DocumentoModificado());
            EXPECT_FALSE(e->CreandoDocumento());
            EXPECT_EQ(e->texto_celda(0, ColCantidad), QStringLiteral("5,00"));
        }
    }

    // A document created by a save whose end is unknown, found stored at the
    // next save and changed since, gets its receipts as a new one does: the
    // receipts it holds add up to its total, those the first save wrote
    // replaced. Every kind of the editor whose documents carry receipts.
    TEST_F(EditorTrasEnlace, UnDocumentoNuevoDeGuardadoInciertoCambiadoGuardaRecibosQueSuman)
    {
        estado().CajaPagos = 4;
        carpeta.añade_fila(QStringLiteral("Proveedores"),
            test::fila_editor({ { "Codigo", 5 }, { "Razon Social", QStringLiteral("Mayorista") } }));
        carpeta.añade_fila(QStringLiteral("Formas de Pago"),
            test::fila_editor({ { "Codigo", 2 }, { "Nombre", QStringLiteral("30-60") }, { "Numero Pagos", 2 },
                { "Dias Pago 1", 30 }, { "Dias Pago 2", 60 }, { "Porcentaje Pago 1", 50 },
                { "Porcentaje Pago 2", 50 } }));
        struct Caso {
            const char* tipo;
            const char* parte;
        };
        for (const Caso& c : { Caso { "Facturas de Venta", "1" }, Caso { "Notas de Venta", "1" },
                 Caso { "Facturas de Compra", "5" }, Caso { "Notas de Compra", "5" } }) {
            const QString tipo = QString::fromLatin1(c.tipo);
            SCOPED_TRACE(c.tipo);
            auto e = editor(tipo);
            const QString recibos = e->textos().TablaRecibos;
            ASSERT_FALSE(recibos.isEmpty());
            e->nuevo_documento();
            const int numero = e->texto_campo(0).toInt();
            e->cambia_campo(1, QStringLiteral("05-03-2024"));
            e->cambia_campo(4, QString::fromLatin1(c.parte));
            e->cambia_campo(8, QStringLiteral("2"));
            e->cambia_celda(0, ColArticulo, QStringLiteral("A"));
            e->cambia_celda(0, ColCantidad, QStringLiteral("1"));
            e->cambia_celda(0, ColPrecio, QStringLiteral("10"));
            ASSERT_EQ(e->recibos().size(), 2u);
            const int cortes = enlace().cortes();
            enlace().arma(test::EnlaceCortable::Commit::Llega);
            EXPECT_FALSE(e->guarda_documento());
            ASSERT_EQ(enlace().cortes(), cortes + 1);

            e->cambia_celda(0, ColCantidad, QStringLiteral("16"));
            enlace().repara();
            ventanas().clear();
            EXPECT_TRUE(e->guarda_documento()) << avisos().join(u'|').toStdString();
            EXPECT_FALSE(e->DocumentoModificado());
            const Currency total = e->totales().total.roundHalfUp(2);
            EXPECT_GT(total, Currency::fromDouble(100));
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [") + recibos + QStringLiteral("] WHERE Factura = ?"),
                          { numero }),
                2);
            EXPECT_EQ(db::toCurrency(valor(
                          QStringLiteral("SELECT SUM(Importe) FROM [") + recibos + QStringLiteral("] WHERE Factura = ?"),
                          { numero }))
                          .toDouble(),
                total.toDouble());
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera ") + tipo + QStringLiteral("]")), 1);

            // A later change of the stored document leaves its receipts.
            e->cambia_celda(0, ColCantidad, QStringLiteral("17"));
            EXPECT_TRUE(e->guarda_documento());
            EXPECT_EQ(db::toCurrency(valor(
                          QStringLiteral("SELECT SUM(Importe) FROM [") + recibos + QStringLiteral("] WHERE Factura = ?"),
                          { numero }))
                          .toDouble(),
                total.toDouble());
        }
    }

    // The same, while another terminal (a second connection to the server)
    // collected receipts of that document, or numbered a receipt of another
    // one, between the save of unknown end and the next: what it collected
    // stays as it was, under its number; the pending receipts keep their
    // numbers and carry the rest of the new total; where nothing is left to
    // carry it, the person is told and no receipt is touched.
    TEST_F(EditorTrasEnlace, UnDocumentoNuevoDeGuardadoInciertoNoTocaLoCobradoPorOtroPuesto)
    {
        estado().CajaPagos = 4;
        // New receipts "Pendiente", as the company's setting gives them.
        const QString estado_empresa = std::exchange(estado().EstadoEmpresa, QStringLiteral("Pendiente"));
        const auto repone = qScopeGuard([&] { estado().EstadoEmpresa = estado_empresa; });
        carpeta.añade_fila(QStringLiteral("Proveedores"),
            test::fila_editor({ { "Codigo", 5 }, { "Razon Social", QStringLiteral("Mayorista") } }));
        carpeta.añade_fila(QStringLiteral("Formas de Pago"),
            test::fila_editor({ { "Codigo", 2 }, { "Nombre", QStringLiteral("30-60") }, { "Numero Pagos", 2 },
                { "Dias Pago 1", 30 }, { "Dias Pago 2", 60 }, { "Porcentaje Pago 1", 50 },
                { "Porcentaje Pago 2", 50 } }));
        struct Caso {
            const char* nombre;
            std::vector<int> cobrados; // orders marked "Pagado" by the other terminal
            bool ajeno; // the other terminal numbers a receipt of another document
            std::vector<Currency> importes; // by order, after the second save
            bool avisa;
        };
        const Caso casos[] = {
            { "uno cobrado", { 1 }, false, { Currency::fromDouble(6.05), Currency::fromDouble(187.55) }, false },
            { "los dos cobrados", { 1, 2 }, false, { Currency::fromDouble(6.05), Currency::fromDouble(6.05) }, true },
            { "ninguno, otro recibo entre tanto", {}, true,
                { Currency::fromDouble(96.80), Currency::fromDouble(96.80) }, false },
            { "uno cobrado, otro recibo entre tanto", { 2 }, true,
                { Currency::fromDouble(187.55), Currency::fromDouble(6.05) }, false },
        };
        for (const char* tipo_c : { "Facturas de Venta", "Notas de Venta", "Facturas de Compra", "Notas de Compra" }) {
            const QString tipo = QString::fromLatin1(tipo_c);
            const bool compra = tipo.endsWith(QLatin1String("Compra"));
            for (const Caso& c : casos) {
                SCOPED_TRACE(testing::Message() << tipo_c << ", " << c.nombre);
                for (const QString& t : { QStringLiteral("Cabecera ") + tipo, QStringLiteral("Lineas ") + tipo })
                    base().execute(QStringLiteral("DELETE FROM [%1]").arg(t));
                auto e = editor(tipo);
                const QString recibos = e->textos().TablaRecibos;
                const QString clave = e->textos().CampoClaveRecibos;
                base().execute(QStringLiteral("DELETE FROM [%1]").arg(recibos));
                e->nuevo_documento();
                const int numero = e->texto_campo(0).toInt();
                e->cambia_campo(1, QStringLiteral("05-03-2024"));
                e->cambia_campo(4, QString::fromLatin1(compra ? "5" : "1"));
                e->cambia_campo(8, QStringLiteral("2"));
                e->cambia_celda(0, ColArticulo, QStringLiteral("A"));
                e->cambia_celda(0, ColCantidad, QStringLiteral("1"));
                e->cambia_celda(0, ColPrecio, QStringLiteral("10"));
                e->cambia_celda(0, ColImpuesto1, QStringLiteral("21"));
                ASSERT_EQ(e->recibos().size(), 2u);
                enlace().arma(test::EnlaceCortable::Commit::Llega);
                EXPECT_FALSE(e->guarda_documento());
                enlace().repara();

                // The other terminal, on its own connection.
                auto otro = db::Database::open(carpeta.ruta(test::kEmpresa01));
                auto claves = [&] {
                    QList<qlonglong> r;
                    auto rs = base().openRecordset(QStringLiteral("SELECT [%1] FROM [%2] WHERE Factura = ? ORDER BY Orden")
                                                       .arg(clave, recibos),
                        db::RecordsetType::Snapshot, { numero });
                    for (; !rs->eof(); rs->moveNext())
                        r << db::toLong(rs->value(0));
                    return r;
                };
                const QList<qlonglong> antes = claves();
                ASSERT_EQ(antes.size(), 2);
                for (const int orden : c.cobrados)
                    otro->execute(QStringLiteral("UPDATE [%1] SET Estado = ? WHERE Factura = ? AND Orden = ?").arg(recibos),
                        { QStringLiteral("Pagado"), numero, orden });
                if (c.ajeno)
                    otro->execute(QStringLiteral("INSERT INTO [%1] ([%2], Factura, Orden, Importe, Estado) VALUES (?, ?, 1, 3, ?)")
                                      .arg(recibos, clave),
                        { antes.last() + 1, numero + 100, QStringLiteral("Pendiente") });
                otro.reset();

                e->cambia_celda(0, ColCantidad, QStringLiteral("16"));
                ventanas().clear();
                EXPECT_TRUE(e->guarda_documento()) << avisos().join(u'|').toStdString();
                const QStringList dichos = avisos();
                EXPECT_EQ(dichos.filter(QStringLiteral("no se han cambiado")).size(), c.avisa ? 1 : 0)
                    << dichos.join(u'|').toStdString();
                EXPECT_FALSE(e->DocumentoModificado());
                EXPECT_EQ(db::toDouble(valor(QStringLiteral("SELECT Cantidad FROM [Lineas %1] WHERE Numero = ?").arg(tipo),
                              { numero })),
                    16);
                EXPECT_EQ(e->totales().total.roundHalfUp(2), Currency::fromDouble(193.60));
                // Under the numbers the first save gave them, no gap left.
                EXPECT_EQ(claves(), antes);
                auto rs = base().openRecordset(
                    QStringLiteral("SELECT Orden, Importe, Estado FROM [%1] WHERE Factura = ? ORDER BY Orden").arg(recibos),
                    db::RecordsetType::Snapshot, { numero });
                std::vector<Currency> importes;
                for (; !rs->eof(); rs->moveNext()) {
                    const int orden = int(db::toLong(rs->value(0)));
                    importes.push_back(db::toCurrency(rs->value(1)));
                    const bool cobrado = std::find(c.cobrados.begin(), c.cobrados.end(), orden) != c.cobrados.end();
                    EXPECT_EQ(db::toText(rs->value(2)), cobrado ? QStringLiteral("Pagado") : QStringLiteral("Pendiente"))
                        << orden;
                }
                EXPECT_EQ(importes, c.importes);
                // What the editor shows is what is stored.
                ASSERT_EQ(e->recibos().size(), c.importes.size());
                for (size_t i = 0; i < c.importes.size(); ++i)
                    EXPECT_EQ(e->recibos()[i].importe, c.importes[i]) << i;
            }
        }
    }

    // A delete whose commit cannot learn its end: the next delete asks the
    // server first, and tells what it said once: deleted, the editor goes
    // on to the document before it with no other terminal's conflict; not
    // deleted, it is deleted now, once.
    TEST_F(EditorTrasEnlace, UnBorradoInciertoSePreguntaAntesDeBorrarOtraVez)
    {
        for (const auto& [corte, guardado] : { std::pair { test::EnlaceCortable::Commit::Llega, true },
                 std::pair { test::EnlaceCortable::Commit::SePierde, false } }) {
            SCOPED_TRACE(guardado ? "borrado" : "no borrado");
            base().execute(QStringLiteral("DELETE FROM [Lineas Facturas de Venta]"));
            base().execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta]"));
            documento(QStringLiteral("Facturas de Venta"), 1, {}, { { QStringLiteral("A"), 2, 1 } });
            documento(QStringLiteral("Facturas de Venta"), 2, {}, { { QStringLiteral("A"), 1, 1 } });
            auto e = editor();
            ASSERT_EQ(e->texto_campo(0), QStringLiteral("2"));
            const int cortes = enlace().cortes();
            enlace().arma(corte);
            ventanas().answerMessage(MsgResult::Yes);
            ventanas().answerMessage(MsgResult::Yes);
            e->elimina_documento();
            ASSERT_EQ(enlace().cortes(), cortes + 1);
            EXPECT_TRUE(avisos().last().contains(QStringLiteral("No se sabe si se guardó"))) << avisos().join(u'|').toStdString();

            enlace().repara();
            ventanas().clear();
            ventanas().answerMessage(MsgResult::Yes);
            ventanas().answerMessage(MsgResult::Yes);
            e->elimina_documento();
            const QStringList dichos = avisos();
            ASSERT_GE(dichos.size(), 2) << dichos.join(u'|').toStdString();
            EXPECT_EQ(dichos.mid(0, 2), (QStringList { texto_conexion_recuperada(), texto_guardado_incierto(guardado) }))
                << dichos.join(u'|').toStdString();
            EXPECT_EQ(dichos.size(), guardado ? 2 : 4) << dichos.join(u'|').toStdString();
            EXPECT_EQ(dichos.filter(QStringLiteral("Otro puesto")).size(), 0) << dichos.join(u'|').toStdString();
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]")), 1);
            EXPECT_EQ(e->texto_campo(0), QStringLiteral("1"));
        }
    }

    // A conversion whose commit cannot learn its end: the next conversion of
    // the document asks the server first: made, it is told once and not
    // made again (nor refused as another terminal's change); not made, it
    // is made now, once.
    TEST_F(EditorTrasEnlace, UnaConversionInciertaNoSeHaceDosVeces)
    {
        instala_conversion_documentos();
        for (const auto& [corte, guardado] : { std::pair { test::EnlaceCortable::Commit::Llega, true },
                 std::pair { test::EnlaceCortable::Commit::SePierde, false } }) {
            SCOPED_TRACE(guardado ? "hecha" : "no hecha");
            for (const char* t : { "Lineas Facturas de Venta", "Cabecera Facturas de Venta", "Lineas Albaranes de Venta",
                     "Cabecera Albaranes de Venta" })
                base().execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
            documento(kAlbaranesVenta, 1, {}, { { QStringLiteral("A"), 2, 10 } });
            auto e = editor(kAlbaranesVenta);
            const int cortes = enlace().cortes();
            enlace().arma(corte);
            ventanas().clear();
            e->convierte(kFacturasVenta);
            ASSERT_EQ(enlace().cortes(), cortes + 1);
            EXPECT_EQ(avisos().filter(QStringLiteral("No se sabe si se guardó")).size(), 1)
                << avisos().join(u'|').toStdString();

            enlace().repara();
            ventanas().clear();
            // The boxes of the server's answer, then "¿Desea comprobarlo ahora?".
            ventanas().answerMessage(MsgResult::Ok);
            ventanas().answerMessage(MsgResult::Ok);
            ventanas().answerMessage(MsgResult::No);
            e->convierte(kFacturasVenta);
            const QStringList dichos = avisos();
            ASSERT_GE(dichos.size(), 2) << dichos.join(u'|').toStdString();
            EXPECT_EQ(dichos.mid(0, 2), (QStringList { texto_conexion_recuperada(), texto_guardado_incierto(guardado) }))
                << dichos.join(u'|').toStdString();
            EXPECT_EQ(dichos.size(), guardado ? 2 : 3) << dichos.join(u'|').toStdString();
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]")), 1);
            EXPECT_TRUE(e->facturado());
        }
    }

    // An invoicing run from delivery notes whose commit cannot learn its
    // end: the next run asks the server first: stored, its invoice is told
    // once and announced, never written again nor refused as invoiced
    // elsewhere; not stored, it is written now, once.
    TEST_F(EditorTrasEnlace, UnaFacturacionDeAlbaranesInciertaNoSeHaceDosVeces)
    {
        for (const auto& [corte, guardado] : { std::pair { test::EnlaceCortable::Commit::Llega, true },
                 std::pair { test::EnlaceCortable::Commit::SePierde, false } }) {
            SCOPED_TRACE(guardado ? "guardada" : "no guardada");
            for (const char* t : { "Lineas Facturas de Venta", "Cabecera Facturas de Venta", "Recibos de Clientes",
                     "Lineas Albaranes de Venta", "Cabecera Albaranes de Venta" })
                base().execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
            for (const int n : { 11, 12 })
                documento(QStringLiteral("Albaranes de Venta"), n, test::fila_editor({ { "Cliente", 1 }, { "Moneda", 2 } }),
                    { { QStringLiteral("A"), 1, 10 } });
            FacturacionAlbaranes f(perfil_facturar_cliente());
            f.carga();
            f.cambia_campo(0, QStringLiteral("7"));
            f.cambia_campo(1, QStringLiteral("14-03-2024"));
            f.cambia_campo(4, QStringLiteral("1"));
            f.sale_campo(4);
            f.agrega_todos();
            ASSERT_EQ(f.seleccionados().size(), 2u);
            const int cortes = enlace().cortes();
            enlace().arma(corte);
            ventanas().clear();
            EXPECT_FALSE(f.crea_factura_seleccion());
            ASSERT_EQ(enlace().cortes(), cortes + 1);
            EXPECT_EQ(avisos().filter(QStringLiteral("No se sabe si se guardó")).size(), 1)
                << avisos().join(u'|').toStdString();

            enlace().repara();
            ventanas().clear();
            // The boxes of the server's answer, then "¿Desea imprimirla ahora?".
            ventanas().answerMessage(MsgResult::Ok);
            ventanas().answerMessage(MsgResult::Ok);
            ventanas().answerMessage(MsgResult::No);
            EXPECT_TRUE(f.crea_factura_seleccion());
            EXPECT_EQ(avisos(),
                (QStringList { texto_conexion_recuperada(), texto_guardado_incierto(guardado),
                    QStringLiteral("Factura nº 7 creada correctamente.\n¿Desea imprimirla ahora?") }));
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]")), 1);
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta] WHERE Facturado <> 0")), 2);
            EXPECT_EQ(f.facturas_creadas(), QList<int32_t> { 7 });
        }
    }

    // The person chose one more note while the outcome was unknown: found
    // stored, the invoice is told with the notes it took, and the note
    // chosen since stays chosen, not invoiced, under the next number; found
    // not stored, the choice on screen is invoiced once.
    TEST_F(EditorTrasEnlace, UnaFacturacionInciertaGuardadaDejaEnPantallaLoElegidoDespues)
    {
        for (const auto& [corte, guardado] : { std::pair { test::EnlaceCortable::Commit::Llega, true },
                 std::pair { test::EnlaceCortable::Commit::SePierde, false } }) {
            SCOPED_TRACE(guardado ? "guardada" : "no guardada");
            for (const char* t : { "Lineas Facturas de Venta", "Cabecera Facturas de Venta", "Recibos de Clientes",
                     "Lineas Albaranes de Venta", "Cabecera Albaranes de Venta" })
                base().execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
            for (const int n : { 11, 12, 13 })
                documento(QStringLiteral("Albaranes de Venta"), n, test::fila_editor({ { "Cliente", 1 }, { "Moneda", 2 } }),
                    { { QStringLiteral("A"), 1, 10 } });
            FacturacionAlbaranes f(perfil_facturar_cliente());
            f.carga();
            f.cambia_campo(0, QStringLiteral("7"));
            f.cambia_campo(1, QStringLiteral("14-03-2024"));
            f.cambia_campo(4, QStringLiteral("1"));
            f.sale_campo(4);
            f.agrega_todos();
            f.quita(); // 13 back among the available ones
            ASSERT_EQ(f.seleccionados().size(), 2u);
            enlace().arma(corte);
            ventanas().clear();
            EXPECT_FALSE(f.crea_factura_seleccion());
            enlace().repara();
            f.agrega();
            ASSERT_EQ(f.seleccionados().size(), 3u);

            ventanas().clear();
            ventanas().answerMessage(MsgResult::Ok);
            ventanas().answerMessage(MsgResult::Ok);
            ventanas().answerMessage(MsgResult::No);
            EXPECT_TRUE(f.crea_factura_seleccion());
            const auto facturados = [this] {
                return cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Albaranes de Venta] WHERE Facturado <> 0"));
            };
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]")), 1);
            EXPECT_EQ(f.facturas_creadas(), QList<int32_t> { 7 });
            if (!guardado) {
                EXPECT_EQ(avisos().last(), QStringLiteral("Factura nº 7 creada correctamente.\n¿Desea imprimirla ahora?"));
                EXPECT_EQ(facturados(), 3);
                EXPECT_TRUE(f.seleccionados().empty());
                continue;
            }
            EXPECT_EQ(avisos().last(),
                QStringLiteral("Factura nº 7 creada correctamente con los albaranes nº 11, 12.\nLo elegido además no "
                               "se ha facturado: sigue en pantalla.\n¿Desea imprimirla ahora?"));
            EXPECT_EQ(facturados(), 2);
            ASSERT_EQ(f.seleccionados().size(), 1u);
            EXPECT_EQ(f.seleccionados()[0].numero, 13);
            EXPECT_TRUE(f.disponibles().empty());
            EXPECT_TRUE(f.AnadiendoFactura());
            EXPECT_EQ(f.texto_campo(0), QStringLiteral("8"));

            // And it is invoiced as it stands, once.
            ventanas().clear();
            ventanas().answerMessage(MsgResult::No);
            EXPECT_TRUE(f.crea_factura_seleccion());
            EXPECT_EQ(f.facturas_creadas(), QList<int32_t> { 8 });
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [Cabecera Facturas de Venta]")), 2);
            EXPECT_EQ(facturados(), 3);
        }
    }

    // The write a refused change still makes (a purchase rectifying invoice
    // made from delivery notes stores its payment data) cut inside its
    // commit: its end is asked at the next save as any save's, and once
    // stored it is no other terminal's change of the invoice.
    TEST_F(EditorTrasEnlace, LaEscrituraDeUnCambioRehusadoDeFinInciertoNoEsDeOtroPuesto)
    {
        carpeta.añade_fila(QStringLiteral("Proveedores"),
            test::fila_editor({ { "Codigo", 5 }, { "Razon Social", QStringLiteral("Mayorista") } }));
        carpeta.añade_fila(QStringLiteral("Cabecera Albaranes de Compra"),
            test::fila_editor({ { "Numero", 15 }, { "Fecha", QDate(2024, 3, 1) }, { "Proveedor", 5 }, { "Moneda", 2 },
                { "Facturado", true }, { "Documento", QStringLiteral("En Factura nº 1") } }));
        carpeta.añade_fila(QStringLiteral("Lineas Albaranes de Compra"),
            test::fila_editor({ { "Numero", 15 }, { "Linea", 1 }, { "Articulo", QStringLiteral("A") },
                { "Descripcion", QStringLiteral("Café") }, { "Cantidad", 2 }, { "Precio", 10 }, { "IVA", 21 } }));
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas Rectificativas de Compra"),
            test::fila_editor(
                { { "Numero", 1 }, { "Fecha", QDate(2024, 3, 5) }, { "Proveedor", 5 }, { "Moneda", 2 } }));
        carpeta.añade_fila(QStringLiteral("Lineas Facturas Rectificativas de Compra"),
            test::fila_editor({ { "Numero", 1 }, { "Linea", 1 }, { "Articulo", QStringLiteral("ALBARAN15") },
                { "Descripcion", QStringLiteral("Abono") }, { "Cantidad", -1 }, { "Precio", 4 }, { "IVA", 21 } }));
        auto e = editor(kFacturasRectificativasCompra);
        e->cambia_campo(3, QStringLiteral("R-1"));
        e->cambia_campo(5, QStringLiteral("después"));
        const int cortes = enlace().cortes();
        enlace().arma(test::EnlaceCortable::Commit::Llega);
        EXPECT_FALSE(e->guarda_documento());
        ASSERT_EQ(enlace().cortes(), cortes + 1) << avisos().join(u'|').toStdString();
        EXPECT_EQ(avisos().filter(QStringLiteral("No se sabe si se guardó")).size(), 1)
            << avisos().join(u'|').toStdString();
        enlace().repara();
        settings().save(QStringLiteral("Opciones"), QStringLiteral("ModificarFacturasAlbaranes"), QStringLiteral("Si"));
        ventanas().clear();
        EXPECT_TRUE(e->guarda_documento());
        EXPECT_EQ(avisos(), (QStringList { texto_conexion_recuperada(), texto_guardado_incierto(true) }));
        auto c = base().openCursor(
            QStringLiteral("SELECT [Su Factura], [Observaciones] FROM [Cabecera Facturas Rectificativas de Compra]"));
        EXPECT_EQ(c->text(0), QStringLiteral("R-1"));
        EXPECT_EQ(c->text(1), QStringLiteral("después"));
        EXPECT_FALSE(e->DocumentoModificado());
    }

} // namespace
} // namespace vq::editores
