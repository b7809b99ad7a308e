/*
 * Adds treasury rows to the company that EmpresaDocumentos sets up and reads stored columns back
 * for the tests' checks. SetUp writes the parties first and then three receipts through recibo(),
 * which completes the fields and hands them to movimiento(). columna() opens a new snapshot on
 * each call, so a check made after a save reads the table as it stands then.
 */
#pragma once
// A company with a customer, a supplier, an agent and a waiter with their
// bank data, two tills and customer receipts in both currencies (one in a
// remittance, one whose customer is gone); euros with two decimals, pesetas
// with none, the supervisor logged in.

#include "core/estado.h"
#include "platform/db/values.h"
#include "tests/documents/empresa_documentos.h"

#include <QDate>

namespace vq::test {

class EmpresaTesoreria : public EmpresaDocumentos {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the base one has to be called here.
        EmpresaDocumentos::SetUp();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        estado().EstadoEmpresa = QStringLiteral("Pendiente");
        // Bank codes are text, which keeps the leading zero of 0418; the postal code is a number,
        // so 08001 is written 8001.
        carpeta.añade_fila(QStringLiteral("Clientes"),
            m({ { "Codigo", 3 }, { "Razon Social", QStringLiteral("Hostal Mar") }, { "Banco", QStringLiteral("Caixa") },
                { "Domicilio Banco", QStringLiteral("Rambla 1") }, { "Codigo Postal Banco", 8001 },
                { "Poblacion Banco", QStringLiteral("Barcelona") }, { "Provincia Banco", QStringLiteral("Barcelona") },
                { "Pais Banco", QStringLiteral("España") }, { "Entidad", QStringLiteral("2100") },
                { "Sucursal", QStringLiteral("0418") }, { "DC", QStringLiteral("45") },
                { "Cuenta", QStringLiteral("0200051332") } }));
        carpeta.añade_fila(QStringLiteral("Proveedores"),
            m({ { "Codigo", 4 }, { "Razon Social", QStringLiteral("Bebidas Norte") },
                { "Banco", QStringLiteral("Santander") }, { "Entidad", QStringLiteral("0049") } }));
        carpeta.añade_fila(QStringLiteral("Representantes"),
            m({ { "Codigo", 2 }, { "Nombre", QStringLiteral("Pedro") }, { "Entidad", QStringLiteral("0182") },
                { "Sucursal", QStringLiteral("1234") }, { "DC", QStringLiteral("11") },
                { "Cuenta", QStringLiteral("0000000001") } }));
        carpeta.añade_fila(QStringLiteral("Camareros"), m({ { "Codigo", 6 }, { "Nombre", QStringLiteral("Eva") } }));
        carpeta.añade_fila(QStringLiteral("Cajas"), m({ { "Codigo", 1 }, { "Nombre", QStringLiteral("Barra") } }));
        recibo(10, 120.5, 2, 3, { { "Estado", QStringLiteral("Pendiente") }, { "Caja", 1 } });
        recibo(11, 1000, 1, 3, { { "Estado", QStringLiteral("Remesa") }, { "Codigo Postal Banco", 0 } });
        // No customer 99 is added here, which makes this the receipt whose customer is gone.
        recibo(12, 7.25, 2, 99, { { "Estado", QStringLiteral("Pagado") } });
    }
    void recibo(int numero, double importe, int moneda, int cliente, QVariantMap resto = {})
    {
        // resto is a copy, and these inserts replace equal keys in it, so the arguments win.
        resto.insert(QStringLiteral("Cliente"), cliente);
        resto.insert(QStringLiteral("Moneda"), moneda);
        // The number doubles as the day of May 2024: receipt 10 falls due on 10 May, and a number
        // outside 1 to 31 would give an invalid date.
        resto.insert(QStringLiteral("Vencimiento"), QDate(2024, 5, numero));
        movimiento(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), numero, importe, resto);
    }
    QVariant columna(const QString& tabla, const QString& clave, int numero, const char* nombre)
    {
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM [%1] WHERE [%2] = ?").arg(tabla, clave), db::RecordsetType::Snapshot,
            { numero });
        // No matching row gives an invalid QVariant; with several, the first one is read.
        return rs->eof() ? QVariant() : rs->value(QString::fromUtf8(nombre));
    }
    QVariant recibo_columna(int numero, const char* nombre)
    {
        return columna(QStringLiteral("Recibos de Clientes"), QStringLiteral("Numero Recibo"), numero, nombre);
    }
};

} // namespace vq::test
