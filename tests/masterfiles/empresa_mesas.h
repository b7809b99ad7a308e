#pragma once
// A company with rooms, tables and the tickets of table 7 over several
// months (a leap February included), and a second company file whose table 7
// has tickets too; euros with two decimals, the supervisor logged in.

#include "tests/documents/empresa_documentos.h"

#include <QDate>

namespace vq::test {

class EmpresaMesas : public EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        estado().NombreEmpresa = QStringLiteral("Bar Sol");
        for (const auto& [codigo, nombre] : { std::pair { 1, "Comedor" }, { 3, "Terraza" } })
            carpeta.añade_fila(QStringLiteral("Salones"), m({ { "Codigo", codigo }, { "Nombre", QString::fromUtf8(nombre) } }));
        for (const auto& [codigo, nombre] : { std::pair { 0, "Barra" }, { 5, "Ventana" }, { 7, "Rincón" } })
            carpeta.añade_fila(QStringLiteral("Mesas"),
                m({ { "Codigo", codigo }, { "Nombre", QString::fromUtf8(nombre) }, { "Personas", 4 },
                    { "Precios", QStringLiteral("Precios Mesa") }, { "Salon", 1 } }));
    }
    // A ticket of a table: one line of cantidad x precio with 10 % tax.
    void ticket(int numero, int mesa, const QDate& fecha, double cantidad, double precio,
        const QString& fichero = kEmpresa01)
    {
        documento(QStringLiteral("Tickets de Venta"), numero, m({ { "Mesa", mesa }, { "Fecha", fecha } }),
            { { QStringLiteral("A"), cantidad, precio, 0, 10 } }, fichero);
    }
};

} // namespace vq::test
