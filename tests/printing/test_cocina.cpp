/*
 * Checks which lines of a ticket still have to go to the kitchen or bar printer and how they are
 * marked once sent. The fixture gives the articles their printer codes; each test writes a ticket,
 * sets sold and sent quantities straight in its lines with pon, and asks hay_lineas_sin_imprimir.
 * A line is pending when its own quantity exceeds the one already sent. marca_lineas_impresas
 * writes the marks that marcas reads back, and leaves a record for toma_comandas_impresas.
 */
#include "core/estado.h"
#include "documents/totales.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "printing/cocina.h"
#include "tests/documents/empresa_documentos.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::impresion;
using namespace vq::test;
using documentos::kTickets;

namespace {

class Cocina : public EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        // COCIDO and SOPA to the kitchen (1), CAÑA to the bar (2), PAN to none.
        for (const auto& [ref, impresora] : std::vector<std::pair<QString, int>> {
                 { "COCIDO", 1 }, { "SOPA", 1 }, { "CAÑA", 2 }, { "PAN", 0 }, { "POSTRE", 3 } })
            carpeta.añade_fila(QStringLiteral("Articulos"),
                m({ { "Referencia", ref }, { "Descripcion", ref }, { "impresora", impresora } }));
    }
    // The values follow the order of the question marks, not that of the parameters. An empty
    // QVariant leaves the line with no printed quantity at all, which is not the same stored value
    // as 0.
    void pon(int numero, int linea, double cantidad, QVariant impresa)
    {
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Lineas Tickets de Venta] SET Cantidad = ?, CantidadImpresa2 = ? "
                           "WHERE Numero = ? AND Linea = ?"),
            db::Params { cantidad, impresa, numero, linea });
    }
    QStringList marcas(int numero)
    {
        auto c = estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT Linea, Impreso2, CantidadImpresa2 FROM [Lineas Tickets de Venta] "
                           "WHERE Numero = ? ORDER BY Linea"),
            db::Params { numero });
        QStringList r;
        for (; !c->eof(); c->moveNext())
            r << c->text(0) + u'/' + (db::toBool(c->value(1)) ? QStringLiteral("Si") : QStringLiteral("No")) + u'/' + c->text(2);
        return r;
    }
};

} // namespace

TEST_F(Cocina, PendienteLineaALinea)
{
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 }, { "SOPA", 1, 5 }, { "CAÑA", 3, 1.5 } });
    // Nothing sent yet: an empty printed quantity counts as 0.
    EXPECT_TRUE(hay_lineas_sin_imprimir(7, 1, false));
    EXPECT_TRUE(hay_lineas_sin_imprimir(7, 2, false));
    EXPECT_FALSE(hay_lineas_sin_imprimir(7, 3, false));
    EXPECT_FALSE(hay_lineas_sin_imprimir(8, 1, false)); // no such ticket

    struct Caso {
        const char* que;
        double cocido, impreso_cocido;
        double sopa;
        QVariant impreso_sopa;
        bool pendiente;
    };
    // Adding the lines up would hide work: with COCIDO at 1 of 2 sent and SOPA at 1 of 0, the
    // differences -1 and +1 cancel out, yet the soup must still be cooked. In the last case a 1.3
    // kept in single precision comes back as about 1.29999995, and that difference must not count
    // as a new unit.
    const Caso casos[] = {
        { "todo enviado", 2, 2, 1, 1, false },
        { "una unidad más", 3, 2, 1, 1, true },
        { "bajada por debajo de lo enviado", 1, 2, 1, 1, false },
        { "bajada no esconde una línea nueva", 1, 2, 1, 0, true },
        { "bajada no esconde una línea sin marcar", 1, 2, 1, QVariant(), true },
        { "decimales guardados en simple precisión", 1.3, 1.3, 0.7, 0.7, false },
    };
    for (const Caso& k : casos) {
        pon(7, 1, k.cocido, k.impreso_cocido);
        pon(7, 2, k.sopa, k.impreso_sopa);
        EXPECT_EQ(hay_lineas_sin_imprimir(7, 1, false), k.pendiente) << k.que;
    }
}

TEST_F(Cocina, CombinadosSinMirarLaImpresora)
{
    documento(kTickets, 9, {}, { { "COCIDO+SOPA", 1, 12 }, { "PAN", 1, 1 } });
    EXPECT_TRUE(hay_lineas_sin_imprimir(9, 2, true));
    EXPECT_FALSE(hay_lineas_sin_imprimir(9, 2, false)); // the combination is no article of the file
    pon(9, 1, 1, 1);
    // PAN is still unsent here, so with the last argument true a plain article does not count,
    // only the combination.
    EXPECT_FALSE(hay_lineas_sin_imprimir(9, 2, true));
}

TEST_F(Cocina, MarcasDeUnaComandaDeUnaVez)
{
    documento(kTickets, 11, {}, { { "COCIDO", 2, 9 }, { "SOPA", 1, 5 } });
    marca_lineas_impresas(11, 2, { { 1, 2, 0, QStringLiteral("COCIDO") }, { 2, 1, 1, QStringLiteral("SOPA") } });
    EXPECT_EQ(marcas(11), (QStringList { "1/Si/2", "2/Si/1" }));
    const QList<ComandaImpresa> impresas = toma_comandas_impresas();
    ASSERT_EQ(impresas.size(), 1);
    EXPECT_EQ(impresas[0].lineas.size(), 2);
    EXPECT_FALSE(impresas[0].fallo.has_value());
    EXPECT_FALSE(hay_lineas_sin_imprimir(11, 1, false));

    pon(11, 1, 3, 2);
    EXPECT_TRUE(hay_lineas_sin_imprimir(11, 1, false));
    marca_lineas_impresas(11, 2, {}); // an order with nothing to mark writes nothing
    EXPECT_EQ(marcas(11), (QStringList { "1/Si/2", "2/Si/1" }));
}
