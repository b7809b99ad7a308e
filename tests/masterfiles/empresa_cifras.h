#pragma once
// Two company files with what the figure tabs of rooms, waiters, articles
// and families read (euros, two quantity decimals):
// 01.MDB
//   family 7 REFRESCOS: COLA, AGUA and O'NEIL; MENU (no family) holds one
//   COLA at 2,00; customer 1 "Bar Pepe", supplier 1 "Distribuciones Sur";
//   rooms 1 (tables 0, 5, 7) and 3 (table 9); waiter 4 "Ana" with a paid
//   payment of 50 due 30-04-2024 and a pending one of 30 due 31-05-2024.
//   sales invoice 1, 05-03-2024, customer 1: COLA 2 x 10 (IVA 21), AGUA 1,25 x 4 less 10 % (IVA 10)
//   sales delivery note 1, 10-04-2024, customer 2 (not on file): COLA 0,5 x 10
//   ticket 100001, 20-04-2024, table 7, waiter 4: COLA 2 x 12,10 (IVA 21), MENU 1 x 11 (IVA 10),
//     BORRADO 1 x 5 (an article deleted since), O'NEIL 1 x 1,21 (IVA 21)
//   ticket 100002, 02-05-2024, table 9, waiter 4: COLA 1 x 11 (IVA 10)
//   purchase invoice 1, 10-02-2024, supplier 1: COLA 10 x 5
//   purchase delivery note 1, 15-03-2024: COLA 1,5 x 5
//   sales note 1, 10-05-2024: COLA 1 x 10; purchase note 1, 20-01-2024: COLA 2 x 4
// 02.MDB ("Bar Luna")
//   family 7 with COLA (AGUA is not on file); customer 1 "Cafe Luna"; room
//   1 with table 7; sales invoice 1, 01-06-2024, customer 1: COLA 3 x 10 and
//   AGUA 5 x 1; ticket 100001, 15-01-2024, table 7, waiter 4: COLA 1 x 20 (IVA 0)

#include "tests/masterfiles/empresa_mesas.h"

namespace vq::test {

class EmpresaCifras : public EmpresaMesas {
protected:
    void SetUp() override
    {
        EmpresaMesas::SetUp();
        carpeta.añade_fila(QStringLiteral("Mesas"),
            m({ { "Codigo", 9 }, { "Nombre", QStringLiteral("Terraza 1") }, { "Personas", 4 }, { "Salon", 3 } }));
        carpeta.añade_fila(QStringLiteral("Familias"), m({ { "Codigo", 7 }, { "Nombre", QStringLiteral("REFRESCOS") } }));
        for (const auto& [ref, nombre, familia] : { std::tuple { "COLA", "COLA", 7 }, { "AGUA", "AGUA MINERAL", 7 },
                 { "O'NEIL", "O'NEIL", 7 }, { "MENU", "MENU DEL DIA", 0 } })
            carpeta.añade_fila(QStringLiteral("Articulos"),
                m({ { "Referencia", QString::fromUtf8(ref) }, { "Descripcion", QString::fromUtf8(nombre) },
                    { "Familia", familia } }));
        carpeta.añade_fila(QStringLiteral("Articulos Compuestos"),
            m({ { "Articulo", QStringLiteral("MENU") }, { "Linea", 1 }, { "Referencia", QStringLiteral("COLA") }, { "Cantidad", 1 },
                { "Precio", 2 } }));
        carpeta.añade_fila(QStringLiteral("Clientes"), m({ { "Codigo", 1 }, { "Razon Social", QStringLiteral("Bar Pepe") } }));
        carpeta.añade_fila(
            QStringLiteral("Proveedores"), m({ { "Codigo", 1 }, { "Razon Social", QStringLiteral("Distribuciones Sur") } }));
        carpeta.añade_fila(QStringLiteral("Camareros"), m({ { "Codigo", 4 }, { "Nombre", QStringLiteral("Ana") } }));
        movimiento(QStringLiteral("Pagos a Camareros"), QStringLiteral("Numero Pago"), 1, 50,
            m({ { "Camarero", 4 }, { "Estado", QStringLiteral("Pagado") }, { "Vencimiento", QDate(2024, 4, 30) } }));
        movimiento(QStringLiteral("Pagos a Camareros"), QStringLiteral("Numero Pago"), 2, 30,
            m({ { "Camarero", 4 }, { "Estado", QStringLiteral("Pendiente") }, { "Vencimiento", QDate(2024, 5, 31) } }));

        const QString cola = QStringLiteral("COLA");
        documento(QStringLiteral("Facturas de Venta"), 1, m({ { "Fecha", QDate(2024, 3, 5) }, { "Cliente", 1 } }),
            { { cola, 2, 10, 0, 21 }, { QStringLiteral("AGUA"), 1.25, 4, 10, 10 } });
        documento(QStringLiteral("Albaranes de Venta"), 1, m({ { "Fecha", QDate(2024, 4, 10) }, { "Cliente", 2 } }),
            { { cola, 0.5, 10, 0, 21 } });
        documento(QStringLiteral("Tickets de Venta"), 100001,
            m({ { "Fecha", QDate(2024, 4, 20) }, { "Mesa", 7 }, { "Camarero", 4 } }),
            { { cola, 2, 12.10, 0, 21 }, { QStringLiteral("MENU"), 1, 11, 0, 10 }, { QStringLiteral("BORRADO"), 1, 5, 0, 21 },
                { QStringLiteral("O'NEIL"), 1, 1.21, 0, 21 } });
        documento(QStringLiteral("Tickets de Venta"), 100002,
            m({ { "Fecha", QDate(2024, 5, 2) }, { "Mesa", 9 }, { "Camarero", 4 } }), { { cola, 1, 11, 0, 10 } });
        documento(QStringLiteral("Facturas de Compra"), 1, m({ { "Fecha", QDate(2024, 2, 10) }, { "Proveedor", 1 } }),
            { { cola, 10, 5, 0, 21 } });
        documento(QStringLiteral("Albaranes de Compra"), 1, m({ { "Fecha", QDate(2024, 3, 15) }, { "Proveedor", 1 } }),
            { { cola, 1.5, 5, 0, 21 } });
        documento(QStringLiteral("Notas de Venta"), 1, m({ { "Fecha", QDate(2024, 5, 10) } }), { { cola, 1, 10, 0, 21 } });
        documento(QStringLiteral("Notas de Compra"), 1, m({ { "Fecha", QDate(2024, 1, 20) } }), { { cola, 2, 4, 0, 21 } });

        const QString otra = QStringLiteral("02.MDB");
        carpeta.añade_empresa(otra, 2, QStringLiteral("Bar Luna"), 2024);
        carpeta.añade_fila(QStringLiteral("Familias"), m({ { "Codigo", 7 }, { "Nombre", QStringLiteral("REFRESCOS") } }), otra);
        carpeta.añade_fila(QStringLiteral("Articulos"),
            m({ { "Referencia", cola }, { "Descripcion", cola }, { "Familia", 7 } }), otra);
        carpeta.añade_fila(QStringLiteral("Clientes"), m({ { "Codigo", 1 }, { "Razon Social", QStringLiteral("Cafe Luna") } }), otra);
        carpeta.añade_fila(QStringLiteral("Salones"), m({ { "Codigo", 1 }, { "Nombre", QStringLiteral("Comedor") } }), otra);
        carpeta.añade_fila(QStringLiteral("Mesas"),
            m({ { "Codigo", 7 }, { "Nombre", QStringLiteral("Rincón") }, { "Personas", 4 }, { "Salon", 1 } }), otra);
        documento(QStringLiteral("Facturas de Venta"), 1, m({ { "Fecha", QDate(2024, 6, 1) }, { "Cliente", 1 } }),
            { { cola, 3, 10, 0, 21 }, { QStringLiteral("AGUA"), 5, 1, 0, 10 } }, otra);
        documento(QStringLiteral("Tickets de Venta"), 100001,
            m({ { "Fecha", QDate(2024, 1, 15) }, { "Mesa", 7 }, { "Camarero", 4 } }), { { cola, 1, 20, 0, 0 } }, otra);
    }
};

} // namespace vq::test
