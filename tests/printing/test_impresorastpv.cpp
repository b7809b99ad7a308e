// Printer names, the last ticket, the model presets and the test prints.
#include "core/estado.h"
#include "devices/impresoras.h"
#include "devices/salidatickets.h"
#include "documents/totales.h"
#include "platform/error.h"
#include "printing/impresorastpv.h"
#include "printing/pruebaimpresoras.h"
#include "tests/documents/empresa_documentos.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::impresion;
using documentos::kTickets;
using test::m;

namespace {

class ImpresorasTpv : public test::EmpresaDocumentos { };

// One by one, and the five at once as the articles and families forms read
// them: both must give the same names.
QStringList nombres()
{
    QStringList r;
    // Built one call at a time, so a difference in the batch version shows up at the comparison
    // below.
    for (int n = 1; n <= 5; ++n)
        r << dime_nombre_impresora(n);
    const auto juntos = dime_nombres_impresoras();
    // EXPECT is needed here, because ASSERT does not compile in a function that returns a value.
    EXPECT_EQ(QStringList(juntos.begin(), juntos.end()), r);
    return r;
}

TEST_F(ImpresorasTpv, NombresDeLasImpresoras)
{
    EXPECT_EQ(nombres(),
        (QStringList { "Impresora Barra", "Impresora Cocina", "Impresora 3", "Impresora 4", "Impresora 5" }));
    // The arguments name printers 3, 4 and 5. The apostrophe has to survive the save, and a null
    // name reads back as empty text, not as "Impresora 5".
    guarda_nombres_impresoras(QStringLiteral("Terraza d'Ana"), QStringLiteral("Salón"), QString());
    EXPECT_EQ(nombres(), (QStringList { "Impresora Barra", "Impresora Cocina", "Terraza d'Ana", "Salón", "" }));
    // Without the row all five names are numbered, so printers 1 and 2 lose Barra and Cocina as
    // well.
    estado().BaseDatosEmpresa->execute(QStringLiteral("DELETE FROM Impresoras"));
    EXPECT_EQ(nombres(), (QStringList { "Impresora 1", "Impresora 2", "Impresora 3", "Impresora 4", "Impresora 5" }));
}

TEST_F(ImpresorasTpv, UnFalloAlGuardarLosNombresNoPierdeLaFila)
{
    // This first save gives the failing one something to lose: if its delete stayed in force, the
    // names would read "Impresora 1" to "Impresora 5".
    guarda_nombres_impresoras(QStringLiteral("Terraza"), QStringLiteral("Salón"), QStringLiteral("Patio"));
    // Too long for its column: the insert fails after the delete.
    EXPECT_THROW(guarda_nombres_impresoras(QString(300, u'x'), QString(), QString()), VqError);
    EXPECT_EQ(nombres(), (QStringList { "Impresora Barra", "Impresora Cocina", "Terraza", "Salón", "Patio" }));
}

TEST_F(ImpresorasTpv, UltimoTicketDeTodasLasCajas)
{
    EXPECT_EQ(dime_ultimo_ticket(), -1);
    // The higher number goes in first, so taking the last row added would give 100005 and fail.
    documento(kTickets, 200003, {}, {});
    documento(kTickets, 100005, {}, {});
    EXPECT_EQ(dime_ultimo_ticket(), 200003);
}

TEST_F(ImpresorasTpv, Modelos)
{
    QStringList lista;
    for (const ModeloImpresora& mo : modelos_impresora())
        lista << mo.nombre;
    EXPECT_EQ(lista,
        (QStringList { "Epson TM-U200", "Epson TM-U210", "Epson TM-U300", "Samsung SRP-250", "Samsung SRP-270", "BPM",
            "PosElite", "Personalizado" }));
    const ModeloImpresora* bpm = busca_modelo_impresora(QStringLiteral("BPM"));
    // Stops the test on a null result, since the next lines dereference the pointer.
    ASSERT_TRUE(bpm);
    EXPECT_EQ(bpm->puerto, QStringLiteral("COM 1"));
    // Each model has nine sequences of comma-separated codes, and those it does not define stay
    // empty.
    EXPECT_EQ(bpm->secuencias, (std::array<QString, 9> { "13", "", "", "14", "15", "19", "", "", "" }));
    const ModeloImpresora* epson = busca_modelo_impresora(QStringLiteral("Epson TM-U200"));
    const ModeloImpresora* propio = busca_modelo_impresora(QStringLiteral("Personalizado"));
    EXPECT_EQ(propio->puerto, epson->puerto);
    EXPECT_EQ(propio->secuencias, epson->secuencias);
    EXPECT_EQ(epson->secuencias[8], QStringLiteral("27,33,01"));
    EXPECT_EQ(busca_modelo_impresora(QStringLiteral("PosElite"))->secuencias[0], QStringLiteral("27,64"));
    EXPECT_EQ(busca_modelo_impresora(QStringLiteral("Epson TM-U300"))->secuencias[2], QStringLiteral("27,105"));
    // The name must match in case too; "bpm" finds nothing and returns null.
    EXPECT_FALSE(busca_modelo_impresora(QStringLiteral("bpm")));
}

TEST_F(ImpresorasTpv, PruebaDelUltimoTicketSinMarcarLaCocina)
{
    QList<LlamadaTicketFormato> llamadas;
    bool toma = true;
    instala_motor_ticket_formato([&](const LlamadaTicketFormato& l) {
        llamadas << l;
        if (!toma)
            anota_fallo_impresora(QStringLiteral("La impresora «Cocina» no está entre las impresoras del sistema."));
        return toma;
    });

    // No ticket: printer 3 prints nothing.
    EXPECT_FALSE(prueba_impresora(3, QStringLiteral("2 - Cocina")));
    EXPECT_TRUE(llamadas.isEmpty());

    documento(kTickets, 100004, {}, { { QStringLiteral("A"), 2, 1.5 } });
    documento(kTickets, 200001, {}, { { QStringLiteral("A"), 3, 1.5 } });
    // Gives both marks a known value on every line, so that a test print that updated them would
    // show.
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Lineas Tickets de Venta] SET Impreso2 = 0, CantidadImpresa2 = 1"));
    // Gives one text per ticket line, as number/Impreso2/CantidadImpresa2, so a single comparison
    // covers all the marks.
    const auto marcas = [] {
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT Numero, Impreso2, CantidadImpresa2 FROM [Lineas Tickets de Venta] ORDER BY Numero"),
            db::RecordsetType::Snapshot);
        QStringList r;
        for (; !rs->eof(); rs->moveNext())
            r << rs->value(0).toString() + u'/' + rs->value(1).toString() + u'/' + rs->value(2).toString();
        return r;
    };
    const QStringList antes = marcas();

    EXPECT_TRUE(prueba_impresora(3, QStringLiteral("2 - Cocina")));
    ASSERT_EQ(llamadas.size(), 1);
    // The reference is good only until the next recorded call, because appending may move the
    // list's elements.
    const LlamadaTicketFormato& l = llamadas.front();
    // The code is the number before the dash: "2 - Cocina" gives 2.
    EXPECT_EQ(l.formato, 2);
    EXPECT_EQ(l.numero, 200001); // the highest, whatever the till
    EXPECT_EQ(l.impresora, 3);
    EXPECT_TRUE(l.segunda_impresora);
    EXPECT_FALSE(l.cabecera);
    EXPECT_FALSE(l.marca_impresos);
    EXPECT_FALSE(l.imprime_todo);
    EXPECT_EQ(marcas(), antes);

    // A list without entries gives the format code 0.
    EXPECT_TRUE(prueba_impresora(1, QString()));
    EXPECT_EQ(llamadas.back().formato, 0);
    // Nothing has been reported so far, so the early call without tickets returned false silently.
    EXPECT_TRUE(env.windows().messages().isEmpty());

    // A printer that took nothing: said with its cause, never a quiet success.
    toma = false;
    EXPECT_FALSE(prueba_impresora(3, QStringLiteral("2 - Cocina")));
    // Comparing the whole list also proves that there is a single message: printer number, noted
    // cause, then advice.
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("No se ha podido imprimir en la impresora 3. La impresora «Cocina» no está entre "
                                     "las impresoras del sistema.\r\nRevise la impresora y vuelva a imprimir.") });
}

} // namespace
