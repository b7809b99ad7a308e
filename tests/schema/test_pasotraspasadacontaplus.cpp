// The upgrade step that gives the sales and purchase invoices of an older
// version the column saying they were handed to the accountant.

#include "platform/db/cursor.h"
#include "schema/pasos.h"
#include "tests/schema/empresa_antigua.h"

#include <QDate>
#include <QStringList>

using namespace vq;
using namespace vq::schema;

namespace {

class PasoTraspasadaContaplus : public test::EmpresaAntigua {
protected:
    void SetUp() override
    {
        EmpresaAntigua::SetUp();
        registra_pasos_propios();
        comprueba_actualizacion(*abre(), kGuardaActualizaciones, false);
    }
    QString traspasadas(const char* tipo)
    {
        auto base = abre();
        QStringList r;
        for (auto c = base->openCursor(QStringLiteral("SELECT [Numero] FROM [Cabecera Facturas de %1] WHERE "
                                                      "[TraspasadaContaplus] = ? ORDER BY [Numero]")
                                           .arg(QString::fromUtf8(tipo)),
                 { true });
             !c->eof(); c->moveNext())
            r << c->value(0).toString();
        return r.join(u' ');
    }
};

} // namespace

// Passed: the export's mark with Facturado (1). Not passed: the mark without
// Facturado (2), Facturado with another mark (3), nothing (4), a mark that
// only mentions ContaPlus (5). A new invoice is not passed; the step runs once.
TEST_F(PasoTraspasadaContaplus, AnInvoiceMarkedByTheExportIsPassed)
{
    const std::tuple<int, bool, const char*> facturas[] = { { 1, true, "En ContaPlus con fecha 01-03-2024" },
        { 2, false, "En ContaPlus con fecha 01-03-2024" }, { 3, true, "En Presupuestos de Venta nº 1" },
        { 4, false, "" }, { 5, true, "Nota: En ContaPlus con fecha 01-03-2024" } };
    {
        auto base = abre();
        for (const char* tipo : { "Venta", "Compra" })
            for (const auto& [numero, facturado, documento] : facturas)
                base->execute(QStringLiteral("INSERT INTO [Cabecera Facturas de %1] (Numero, Fecha, Facturado, "
                                             "Documento) VALUES (?, ?, ?, ?)")
                                  .arg(QString::fromUtf8(tipo)),
                    { numero, QDate(2024, 3, 1), facturado, QString::fromUtf8(documento) });
    }
    EXPECT_TRUE(ejecuta_actualizaciones_bd(ruta).contains(kPasoTraspasadaContaplus));
    EXPECT_EQ(traspasadas("Venta").toStdString(), "1");
    EXPECT_EQ(traspasadas("Compra").toStdString(), "1");
    abre()->execute(QStringLiteral("INSERT INTO [Cabecera Facturas de Venta] (Numero) VALUES (6)"));
    EXPECT_EQ(traspasadas("Venta").toStdString(), "1");
    EXPECT_EQ(abre()->openCursor(QStringLiteral("SELECT Count(*) FROM [Cabecera Facturas de Venta] WHERE "
                                                "[TraspasadaContaplus] = ?"),
                         { false })
                  ->value(0)
                  .toInt(),
        5);
    EXPECT_FALSE(ejecuta_actualizaciones_bd(ruta).contains(kPasoTraspasadaContaplus));
}
