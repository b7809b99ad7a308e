// A rectifying invoice of an older file, read after the upgrade by the rule
// that keeps what a rectifying invoice rectifies from being deleted, and by
// the one that tells a rectifying invoice of tickets.

#include "documents/ventafactura.h"
#include "platform/db/database.h"
#include "schema/pasos.h"
#include "tests/schema/empresa_antigua.h"
#include "tests/schema/rectificativas_antiguas.h"

#include <QDate>
#include <gtest/gtest.h>
#include <vector>

using namespace vq;

namespace {

class RectificadoAntiguo : public test::EmpresaAntigua {
protected:
    void SetUp() override
    {
        EmpresaAntigua::SetUp();
        schema::registra_pasos_propios();
        auto base = abre();
        schema::comprueba_actualizacion(*base, schema::kGuardaActualizaciones, false);
        test::crea_rectificativas_antiguas(*base);
    }
};

} // namespace

// Customer 4's invoice 1, made of a ticket, and note 2 hold article A;
// rectifying invoice 3 of that customer and article is note 2's by the
// note's own mark. Upgraded, invoice 1 may be deleted, and note 2 is kept
// while 3 stands.
TEST_F(RectificadoAntiguo, LaNotaQueLaMarcaNombraEsLaRectificada)
{
    {
        auto base = abre();
        base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero, Cliente, Fecha) VALUES (1, 4, ?)"),
            { QDate(2024, 5, 1) });
        base->execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo) VALUES (1, 1, 'A')"));
        base->execute(
            QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, FacturaTicket) VALUES (100001, 1)"));
        base->execute(QStringLiteral("INSERT INTO [Cabecera Notas de Venta] (Numero, Cliente, Fecha, Documento) VALUES "
                                     "(2, 4, ?, 'En Facturas Rectificativas de Venta nº 3')"),
            { QDate(2024, 5, 1) });
        base->execute(QStringLiteral("INSERT INTO [Lineas Notas de Venta] (Numero, Linea, Articulo) VALUES (2, 1, 'A')"));
        base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Venta] (Numero, Cliente, Fecha) "
                                     "VALUES (3, 4, ?)"),
            { QDate(2024, 5, 2) });
        base->execute(QStringLiteral(
            "INSERT INTO [Lineas Facturas Rectificativas de Venta] (Numero, Linea, Articulo) VALUES (3, 1, 'A')"));
    }
    ASSERT_TRUE(schema::ejecuta_actualizaciones_bd(ruta).contains(schema::kPasoDocumentoRectificado));
    auto base = abre();
    EXPECT_EQ(documentos::rectificativas_de_documento(*base, QStringLiteral("Facturas de Venta"), 1),
        std::vector<int32_t> {});
    EXPECT_EQ(documentos::rectificativas_de_documento(*base, QStringLiteral("Notas de Venta"), 2),
        std::vector<int32_t> { 3 });
    EXPECT_FALSE(documentos::rectificativa_de_tickets(*base, 3)) << "it gives back the note's stock";
}
