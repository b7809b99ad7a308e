// The upgrade step that names, on each rectifying invoice of an older
// version, the document it rectifies, where that can be told.

#include "platform/db/cursor.h"
#include "schema/pasos.h"
#include "tests/schema/empresa_antigua.h"
#include "tests/schema/rectificativas_antiguas.h"

#include <QDate>
#include <QStringList>

using namespace vq;
using namespace vq::schema;
using db::FieldType;

namespace {

class PasoDocumentoRectificado : public test::EmpresaAntigua {
protected:
    void SetUp() override
    {
        EmpresaAntigua::SetUp();
        registra_pasos_propios();
        auto base = abre();
        comprueba_actualizacion(*base, kGuardaActualizaciones, false);
        test::crea_rectificativas_antiguas(*base);
    }
    QStringList rectificativas(const char* tipo)
    {
        auto base = abre();
        QStringList r;
        for (auto c = base->openCursor(QStringLiteral("SELECT [Numero], [TipoRectificado], [NumeroRectificado] FROM "
                                                      "[Cabecera Facturas Rectificativas de %1] ORDER BY [Numero]")
                                           .arg(QString::fromUtf8(tipo)));
             !c->eof(); c->moveNext())
            r << c->value(0).toString() + u'|' + c->value(1).toString() + u'|' + c->value(2).toString();
        return r;
    }
};

} // namespace

// Rectifying sales invoice 3 is invoice 1's, an invoice of tickets its mark
// and a ticket name; 4 is note 2's by the note's mark; 5 is named by an
// invoice and a note alike, and 6 by an invoice of another customer, so
// neither is told; 7 is named by nothing; the purchase one by nothing either.
// A new row names nothing, and the step runs once.
TEST_F(PasoDocumentoRectificado, CadaRectificativaNombraLoQueRectificaSiSeSabe)
{
    {
        auto base = abre();
        const QString prefijo = QStringLiteral("En Facturas Rectificativas de Venta nº ");
        const std::tuple<const char*, int, int, int> documentos[]
            = { { "Facturas de Venta", 1, 4, 3 }, { "Notas de Venta", 2, 4, 4 }, { "Facturas de Venta", 5, 4, 5 },
                  { "Notas de Venta", 6, 4, 5 }, { "Facturas de Venta", 7, 9, 6 } };
        for (const auto& [tipo, numero, cliente, rectificativa] : documentos)
            base->execute(QStringLiteral("INSERT INTO [Cabecera %1] (Numero, Cliente, Fecha, Documento) VALUES (?, ?, "
                                         "?, ?)")
                              .arg(QString::fromUtf8(tipo)),
                { numero, cliente, QDate(2024, 5, 1), prefijo + QString::number(rectificativa) });
        base->execute(
            QStringLiteral("INSERT INTO [Cabecera Tickets de Venta] (Numero, FacturaTicket) VALUES (100001, 1)"));
        for (int r = 3; r <= 7; ++r)
            base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Venta] (Numero, Cliente, "
                                         "Fecha) VALUES (?, 4, ?)"),
                { r, QDate(2024, 5, 2) });
        base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Compra] (Numero, Proveedor, "
                                     "Fecha) VALUES (1, 2, ?)"),
            { QDate(2024, 5, 2) });
    }
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoDocumentoRectificado));
    EXPECT_EQ(
        rectificativas("Venta").join(u' ').toStdString(), "3|Facturas de Venta|1 4|Notas de Venta|2 5||0 6||0 7||0");
    EXPECT_EQ(rectificativas("Compra").join(u' ').toStdString(), "1||0");
    abre()->execute(QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Compra] (Numero) VALUES (2)"));
    EXPECT_EQ(rectificativas("Compra").join(u' ').toStdString(), "1||0 2||0");
    EXPECT_FALSE(ejecuta_actualizaciones_bd(ruta).contains(kPasoDocumentoRectificado));
}

// A file the step upgraded while it kept the guess: 3 linked to invoice 1
// (and taken for a rectifying invoice of tickets). The next step links it to
// note 2, whose mark alone names it; rectifying invoice 4, linked to invoice
// 5 that no mark contradicts, and 6, linked to nothing though a note names
// it, stay as they are. It runs once.
TEST_F(PasoDocumentoRectificado, UnEnlaceQueContradiceLaMarcaSeCorrige)
{
    {
        auto base = abre();
        base->execute(QStringLiteral("INSERT INTO [Cabecera Notas de Venta] (Numero, Cliente, Documento) VALUES (2, 4, "
                                     "'En Facturas Rectificativas de Venta nº 3')"));
        base->execute(
            QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Venta] (Numero, Cliente) VALUES (3, 4)"));
    }
    ASSERT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoDocumentoRectificadoPorMarca));
    {
        auto base = abre();
        base->execute(QStringLiteral("UPDATE [Cabecera Facturas Rectificativas de Venta] SET [TipoRectificado] = "
                                     "'Facturas de Venta', [NumeroRectificado] = 1, [FacturaDeTickets] = 1 WHERE "
                                     "[Numero] = 3"));
        base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Venta] (Numero, Cliente, "
                                     "TipoRectificado, NumeroRectificado) VALUES (4, 4, 'Facturas de Venta', 5)"));
        base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas Rectificativas de Venta] (Numero, Cliente, "
                                     "TipoRectificado, NumeroRectificado) VALUES (6, 4, '', 0)"));
        base->execute(QStringLiteral("INSERT INTO [Cabecera Notas de Venta] (Numero, Cliente, Documento) VALUES (7, 4, "
                                     "'En Facturas Rectificativas de Venta nº 6')"));
        // Recorded as not yet run, as a file of the version before it.
        base->execute(QStringLiteral("DELETE FROM Actualizaciones WHERE [Numero Actualizacion] = ?"),
            { kPasoDocumentoRectificadoPorMarca });
    }
    EXPECT_EQ(ejecuta_actualizaciones_bd(ruta), QStringList { kPasoDocumentoRectificadoPorMarca });
    EXPECT_EQ(rectificativas("Venta").join(u' ').toStdString(),
        "3|Notas de Venta|2 4|Facturas de Venta|5 6||0");
    EXPECT_EQ(abre()
                  ->openCursor(QStringLiteral("SELECT [FacturaDeTickets] FROM [Cabecera Facturas Rectificativas de "
                                              "Venta] WHERE [Numero] = 3"))
                  ->value(0)
                  .toLongLong(),
        0);
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).isEmpty());
}
