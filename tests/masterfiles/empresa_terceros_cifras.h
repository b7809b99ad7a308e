#pragma once
// Two company files holding customer 1 and supplier 1 (euros, two decimals,
// 166,386 pesetas to the euro):
// 01.MDB "Bar Sol", customer "Bar Pepe", supplier "Distribuciones Sur"
//   sales invoices: 2 on 31-12-2023 without lines (0), 1 on 10-01-2024 (100),
//     3 on 29-02-2024 (50); quote 1 on 05-01-2024 (30)
//   tickets: 100001 on 31-01-2024 of 20 with Entrega 20 €; 100002 on
//     15-02-2024 in pesetas, 1.664 ptas with Entrega 1.664 ptas (10,00 €)
//   receipts: 1 of 100 paid, due 10-02-2024; 2 of 40 pending, due 10-03-2024
//   sales note 1 on 20-02-2024 (15), its collection of 15 paid 20-02-2024
//   purchase invoices: 1 on 10-01-2024 (48,40), 2 on 31-01-2024 without lines;
//     delivery note 1 on 03-01-2024 (7)
//   payments: 1 of 48,40 paid, due 31-01-2024; 2 of 10 pending
//   purchase note 1 on 05-02-2024 (8), its payment of 8 paid 05-02-2024
// 02.MDB "Bar Luna", customer "Cafe Luna", supplier "Bebidas Luna"
//   sales invoice 1 on 29-02-2024 (30); receipt 1 of 30 paid, due 01-03-2024;
//   ticket 100001 on 15-03-2024 of 5 with Entrega 5; purchase invoice 1 on
//   15-03-2024 (100)

#include "tests/documents/empresa_documentos.h"

namespace vq::test {

class EmpresaTercerosCifras : public EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        estado().NombreEmpresa = QStringLiteral("Bar Sol");
        const QString a = QStringLiteral("A");
        carpeta.añade_fila(QStringLiteral("Articulos"), m({ { "Referencia", a }, { "Descripcion", QStringLiteral("ARTICULO") } }));
        carpeta.añade_fila(QStringLiteral("Clientes"), m({ { "Codigo", 1 }, { "Razon Social", QStringLiteral("Bar Pepe") } }));
        carpeta.añade_fila(QStringLiteral("Clientes"), m({ { "Codigo", 2 }, { "Razon Social", QStringLiteral("Sin Nada") } }));
        carpeta.añade_fila(
            QStringLiteral("Proveedores"), m({ { "Codigo", 1 }, { "Razon Social", QStringLiteral("Distribuciones Sur") } }));

        const auto cliente = [](const QDate& d) { return m({ { "Fecha", d }, { "Cliente", 1 } }); };
        const auto proveedor = [](const QDate& d) { return m({ { "Fecha", d }, { "Proveedor", 1 } }); };
        documento(QStringLiteral("Facturas de Venta"), 2, cliente(QDate(2023, 12, 31)), {});
        documento(QStringLiteral("Facturas de Venta"), 1, cliente(QDate(2024, 1, 10)), { { a, 1, 100, 0, 0 } });
        documento(QStringLiteral("Facturas de Venta"), 3, cliente(QDate(2024, 2, 29)), { { a, 2, 25, 0, 0 } });
        documento(QStringLiteral("Presupuestos de Venta"), 1, cliente(QDate(2024, 1, 5)), { { a, 1, 30, 0, 0 } });
        documento(QStringLiteral("Tickets de Venta"), 100001,
            m({ { "Fecha", QDate(2024, 1, 31) }, { "Cliente", 1 }, { "Entrega", 20 } }), { { a, 1, 20, 0, 0 } });
        documento(QStringLiteral("Tickets de Venta"), 100002,
            m({ { "Fecha", QDate(2024, 2, 15) }, { "Cliente", 1 }, { "Entrega", 1664 }, { "Moneda", 1 } }),
            { { a, 1, 1664, 0, 0 } });
        const auto cobro = [](int parte, const char* estado, const QDate& vence, const char* campo = "Cliente") {
            return m({ { campo, parte }, { "Estado", QString::fromUtf8(estado) }, { "Vencimiento", vence } });
        };
        movimiento(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 1, 100,
            cobro(1, "Pagado", QDate(2024, 2, 10)));
        movimiento(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), 2, 40,
            cobro(1, "Pendiente", QDate(2024, 3, 10)));
        documento(QStringLiteral("Notas de Venta"), 1, cliente(QDate(2024, 2, 20)), { { a, 1, 15, 0, 0 } });
        movimiento(QStringLiteral("Cobros de Notas de Venta"), QStringLiteral("Numero Cobro"), 1, 15,
            cobro(1, "Pagado", QDate(2024, 2, 20)));

        documento(QStringLiteral("Facturas de Compra"), 1, proveedor(QDate(2024, 1, 10)), { { a, 4, 10, 0, 21 } });
        documento(QStringLiteral("Facturas de Compra"), 2, proveedor(QDate(2024, 1, 31)), {});
        documento(QStringLiteral("Albaranes de Compra"), 1, proveedor(QDate(2024, 1, 3)), { { a, 1, 7, 0, 0 } });
        movimiento(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 1, 48.40,
            cobro(1, "Pagado", QDate(2024, 1, 31), "Proveedor"));
        movimiento(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 2, 10,
            cobro(1, "Pendiente", QDate(2024, 2, 28), "Proveedor"));
        documento(QStringLiteral("Notas de Compra"), 1, proveedor(QDate(2024, 2, 5)), { { a, 1, 8, 0, 0 } });
        movimiento(QStringLiteral("Pagos de Notas de Compra"), QStringLiteral("Numero Pago"), 1, 8,
            cobro(1, "Pagado", QDate(2024, 2, 5), "Proveedor"));

        const QString otra = QStringLiteral("02.MDB");
        carpeta.añade_empresa(otra, 2, QStringLiteral("Bar Luna"), 2024);
        carpeta.añade_fila(QStringLiteral("Clientes"), m({ { "Codigo", 1 }, { "Razon Social", QStringLiteral("Cafe Luna") } }), otra);
        carpeta.añade_fila(
            QStringLiteral("Proveedores"), m({ { "Codigo", 1 }, { "Razon Social", QStringLiteral("Bebidas Luna") } }), otra);
        documento(QStringLiteral("Facturas de Venta"), 1, cliente(QDate(2024, 2, 29)), { { a, 1, 30, 0, 0 } }, otra);
        documento(QStringLiteral("Tickets de Venta"), 100001,
            m({ { "Fecha", QDate(2024, 3, 15) }, { "Cliente", 1 }, { "Entrega", 5 } }), { { a, 1, 5, 0, 0 } }, otra);
        documento(QStringLiteral("Facturas de Compra"), 1, proveedor(QDate(2024, 3, 15)), { { a, 1, 100, 0, 0 } }, otra);
        QVariantMap recibo = cobro(1, "Pagado", QDate(2024, 3, 1));
        recibo.insert(QStringLiteral("Numero Recibo"), 1);
        recibo.insert(QStringLiteral("Importe"), 30);
        recibo.insert(QStringLiteral("Moneda"), 2);
        carpeta.añade_fila(QStringLiteral("Recibos de Clientes"), recibo, otra);
    }
};

} // namespace vq::test
