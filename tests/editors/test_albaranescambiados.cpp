// Invoicing delivery notes that another terminal changed between their
// choice and the create: the receipts (payments) were worked out from the
// notes as chosen, so the create is refused, the notes are read again, and
// the next create gives an invoice whose receipts add up to its total. On the
// company file and, with a test server, on the server.

#include "core/estado.h"
#include "core/mdlglobal.h"
#include "documents/documentos.h"
#include "editors/facturacionalbaranes.h"
#include "tests/editors/empresa_editor.h"
#include "tests/support/pgtestdb.h"

namespace vq::editores {
namespace {

    class AlbaranesCambiados : public test::MotorDeLaPrueba, public test::EmpresaEditor {
    protected:
        void SetUp() override
        {
            if (falta_servidor())
                GTEST_SKIP() << "sin servidor de pruebas (VQ_TEST_PG)";
            EmpresaEditor::SetUp();
            estado().EstadoEmpresa = QStringLiteral("Pendiente");
            estado().CajaPagos = 4;
            carpeta.añade_fila(QStringLiteral("Formas de Pago"),
                test::fila_editor({ { "Codigo", 7 }, { "Nombre", QStringLiteral("30-60") }, { "Numero Pagos", 2 },
                    { "Dias Pago 1", 30 }, { "Dias Pago 2", 60 }, { "Porcentaje Pago 1", 50 },
                    { "Porcentaje Pago 2", 50 } }));
            base().execute(QStringLiteral("UPDATE Clientes SET [Forma de Pago]=7 WHERE Codigo=1"));
            carpeta.añade_fila(QStringLiteral("Proveedores"),
                test::fila_editor(
                    { { "Codigo", 5 }, { "Razon Social", QStringLiteral("Mayorista") }, { "Forma de Pago", 7 } }));
        }

        struct Clase {
            const char* nombre;
            const PerfilFacturacion& perfil;
            QString parte; // the party's column in the notes
            int codigo;
            QString recibos;
        };
        // Two notes of the party: 1 with one line, 2 with five of one unit each.
        void notas(const Clase& c)
        {
            const QString cabecera = QStringLiteral("Cabecera ") + c.perfil.cadena_origen;
            const QString lineas = QStringLiteral("Lineas ") + c.perfil.cadena_origen;
            for (int numero : { 1, 2 }) {
                QVariantMap h = test::fila_editor(
                    { { "Numero", numero }, { "Fecha", QDate(2024, 3, 1) }, { "Moneda", 2 }, { "Facturado", false } });
                h.insert(c.parte, c.codigo);
                carpeta.añade_fila(cabecera, h);
            }
            QList<QVariantMap> filas { test::fila_editor({ { "Numero", 1 }, { "Linea", 1 }, { "Articulo", "A" },
                { "Cantidad", 2 }, { "Precio", 30 }, { "IVA", 10 } }) };
            for (int l = 1; l <= 5; ++l)
                filas << test::fila_editor({ { "Numero", 2 }, { "Linea", l }, { "Articulo", "D" }, { "Cantidad", 1 },
                    { "Precio", 4 }, { "IVA", 10 } });
            carpeta.añade_filas(lineas, filas);
        }
        std::unique_ptr<FacturacionAlbaranes> ventana(const Clase& c)
        {
            auto f = std::make_unique<FacturacionAlbaranes>(c.perfil);
            f->carga();
            f->nueva_factura(true);
            f->cambia_campo(1, QStringLiteral("05-03-2024"));
            if (c.perfil.proveedor)
                f->cambia_campo(3, QStringLiteral("F-900"));
            f->cambia_campo(4, QString::number(c.codigo));
            f->sale_campo(4);
            return f;
        }
        Currency suma_recibos(const Clase& c)
        {
            return db::toCurrency(valor(QStringLiteral("SELECT SUM(Importe) FROM [%1]").arg(c.recibos)));
        }
    };

    TEST_P(AlbaranesCambiados, ANoteChangedAfterItWasChosenIsReadAgainBeforeTheInvoiceIsMade)
    {
        const Clase clases[] = {
            { "ventas", perfil_facturar_cliente(), QStringLiteral("Cliente"), 1, QStringLiteral("Recibos de Clientes") },
            { "compras", perfil_facturar_proveedor(), QStringLiteral("Proveedor"), 5,
                QStringLiteral("Pagos a Proveedores") },
        };
        for (const Clase& c : clases) {
            SCOPED_TRACE(c.nombre);
            notas(c);
            auto f = ventana(c);
            f->agrega_todos();
            ASSERT_EQ(f->importes()->total, Currency::fromDouble(88)); // 2 x 30 + 5 x 4, and 10 %
            {
                // Another terminal: the five lines from one unit to three.
                auto otra = abrir_base_datos(carpeta.ruta(test::kEmpresa01));
                otra->execute(QStringLiteral("UPDATE [Lineas %1] SET Cantidad=3 WHERE Numero=2").arg(c.perfil.cadena_origen));
            }
            ventanas().clear();
            EXPECT_FALSE(f->crea_factura_seleccion());
            EXPECT_EQ(ventanas().messages(), QStringList { c.perfil.texto_cambiado.arg(2) });
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(c.perfil.tabla_cabecera)), 0);
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(c.recibos)), 0);
            EXPECT_TRUE(f->AnadiendoFactura());
            // Shown again as stored: the total and the receipts follow.
            EXPECT_EQ(f->importes()->total, Currency::fromDouble(132));
            ASSERT_TRUE(f->sumas_recibos());
            EXPECT_EQ(f->sumas_recibos()->suma, Currency::fromDouble(132));

            ventanas().clear();
            ventanas().answerMessage(MsgResult::No);
            ASSERT_TRUE(f->crea_factura_seleccion()) << ventanas().messages().join(u'|').toStdString();
            ASSERT_EQ(f->facturas_creadas().size(), 1);
            const Currency total = documentos::importe_total(
                documentos::calcula_documento(f->facturas_creadas().value(0), c.perfil.NombreDocumento));
            EXPECT_EQ(total, Currency::fromDouble(132));
            EXPECT_EQ(suma_recibos(c), total);
        }
    }

    INSTANTIATE_TEST_SUITE_P(
        Motores, AlbaranesCambiados, ::testing::Values(false, true), test::MotorDeLaPrueba::nombre_motor);

} // namespace
} // namespace vq::editores
