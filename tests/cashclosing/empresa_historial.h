/*
 * Fills a test company with a small, fixed history of till activity, so that expected listings and
 * sums can be worked out by hand. SetUp writes tills, tickets, movements and closings in turn,
 * mostly through the helper methods below it. The helpers that store rows pack their arguments
 * into a column map and pass it to the base class or to carpeta. The link between a closing and
 * its tickets is kept by hand: a ticket carries the closing's number in Historico, and the closing
 * row names the first and last ticket.
 */
#pragma once
// A December of two tills: cash, card and split tickets, paid and pending
// movements, a second company file with a ticket of the same number, three
// closings stamped into their tickets and two shifts with their waiters.

#include "core/estado.h"
#include "tests/documents/empresa_documentos.h"

#include <QDate>

namespace vq::test {

class EmpresaHistorial : public EmpresaDocumentos {
protected:
    static inline const QString kTV = QStringLiteral("Tickets de Venta");
    static inline const QString kEmpresa02 = QStringLiteral("02.MDB");

    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        estado().FicheroEmpresa = kEmpresa01;
        for (const auto& [codigo, nombre] : { std::pair { 1, "Barra" }, { 2, "Terraza" } })
            carpeta.añade_fila(QStringLiteral("Cajas"), m({ { "Codigo", codigo }, { "Nombre", QString::fromUtf8(nombre) } }));
        // Till 1: cash 10, card 20, split 5 + 25 (closings 1 and 2), and an
        // open January ticket; till 2: one cash ticket (closing 3).
        ticket(100001, 1, QDate(2024, 12, 3), "Efectivo", 10, { linea(1, 10) }, 1);
        ticket(100002, 1, QDate(2024, 12, 10), "Tarjeta", 20, { linea(1, 20) }, 1);
        // The three lines of 10 make the 30 of Entrega, and the two payments, 5 in cash and 25 by
        // card, add up to the same 30. The header still says Efectivo, so closing 2 names this
        // ticket in its cash range.
        ticket(100003, 1, QDate(2024, 12, 20), "Efectivo", 30, { linea(1, 10), linea(1, 10), linea(1, 10) }, 2,
            m({ { "FormaPago1", QStringLiteral("Efectivo") }, { "FormaPago2", QStringLiteral("Tarjeta") }, { "Entrega1", 5 },
                { "Entrega2", 25 } }));
        ticket(100004, 1, QDate(2025, 1, 5), "Efectivo", 12.40, { linea(1, 12.40) }, -1);
        ticket(200001, 2, QDate(2024, 12, 4), "Efectivo", 50, { linea(1, 50) }, 3);
        // A pending receipt older than any ticket opens the rows in October.
        pagado("Recibos de Clientes", "Numero Recibo", 1, 30, QDate(2024, 10, 15), "Pendiente");
        pagado("Recibos de Clientes", "Numero Recibo", 2, 20, QDate(2024, 12, 31), "Pagado");
        pagado("Pagos a Proveedores", "Numero Pago", 1, 7.25, QDate(2024, 11, 2), "Pagado");
        movimiento(QStringLiteral("Gastos"), QStringLiteral("Numero Gasto"), 1, 4.10,
            m({ { "Caja", 1 }, { "Fecha", QDate(2024, 9, 1) } }));
        // The second company: a ticket numbered as one of ours, and an income.
        carpeta.añade_empresa(kEmpresa02, 2, QStringLiteral("Sucursal"), 2024);
        // The amount is 7 where the first company's 100001 has 10, so a sum that mixes the two
        // files gives a different figure.
        ticket(100001, 1, QDate(2024, 12, 5), "Efectivo", 7, { linea(1, 7) }, -1, {}, kEmpresa02);
        carpeta.añade_fila(QStringLiteral("Ingresos"),
            m({ { "Numero Ingreso", 1 }, { "Importe", 3 }, { "Moneda", 2 }, { "Caja", 1 },
                { "Fecha", QDate(2024, 12, 6) } }),
            kEmpresa02);
        // The closings.
        cierre(1, 1, QDate(2024, 12, 10), 100, "100001", "100001", "100002", "100002");
        cierre(2, 1, QDate(2024, 12, 20), 50, "100003", "100003", "", "");
        cierre(3, 2, QDate(2024, 12, 4), 0, "200001", "200001", "", "");
    }

    static LineaPrueba linea(double cantidad, double precio, double descuento = 0, double iva = 21)
    {
        return { QStringLiteral("A"), cantidad, precio, descuento, iva, 0, 0 };
    }
    // The named arguments are inserted last and replace columns of the same name in resto, so
    // resto can add columns but can't override these five.
    void ticket(int numero, int caja, const QDate& fecha, const char* forma, double entrega,
        const std::vector<LineaPrueba>& lineas, int historico, QVariantMap resto = {},
        const QString& fichero = kEmpresa01)
    {
        resto.insert(QStringLiteral("Caja"), caja);
        resto.insert(QStringLiteral("Fecha"), fecha);
        resto.insert(QStringLiteral("Forma de Pago"), QString::fromUtf8(forma));
        resto.insert(QStringLiteral("Entrega"), entrega);
        resto.insert(QStringLiteral("Historico"), historico);
        documento(kTV, numero, resto, lineas, fichero);
    }
    // The state is an argument, so a pending row is stored this way too. The underscore in estado_
    // keeps the parameter from hiding the function estado().
    void pagado(const char* tabla, const char* clave, int numero, double importe, const QDate& vence,
        const char* estado_, int caja = 1)
    {
        movimiento(QString::fromUtf8(tabla), QString::fromUtf8(clave), numero, importe,
            m({ { "Caja", caja }, { "Vencimiento", vence }, { "Estado", QString::fromUtf8(estado_) } }));
    }
    // Takes the first and last cash ticket, then the first and last card ticket; an empty text
    // means no ticket of that kind. The tickets themselves aren't touched, so their Historico must
    // already hold this number.
    void cierre(int numero, int caja, const QDate& fecha, double saldo, const char* ie, const char* fe, const char* it,
        const char* ft)
    {
        carpeta.añade_fila(QStringLiteral("Histórico Cierres Caja"),
            m({ { "Numero", numero }, { "Caja", caja }, { "Fecha", fecha }, { "Saldo Inicial Caja", saldo },
                { "Ticket Inicial Efectivo", QString::fromUtf8(ie) }, { "Ticket Final Efectivo", QString::fromUtf8(fe) },
                { "Ticket Inicial Tarjeta", QString::fromUtf8(it) }, { "Ticket Final Tarjeta", QString::fromUtf8(ft) } }));
    }
};

} // namespace vq::test
