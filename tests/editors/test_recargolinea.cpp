// A line's surcharge follows its IVA rate: typing the IVA of a line that
// bears the surcharge gives it the surcharge the tax types table pairs with
// that rate, unless the person typed the surcharge; the tax-base rows then
// carry each rate's own surcharge.

#include "editors/editordocumento.h"
#include "editors/registro.h"
#include "tests/editors/empresa_editor.h"

namespace vq::editores {
namespace {

    using test::fila_editor;

    class RecargoLinea : public test::EmpresaEditor { };

    TEST_F(RecargoLinea, ElRecargoSigueAlIvaTecleadoSalvoQueSeTeclee)
    {
        struct Caso {
            const char* nombre;
            double iva, re; // the stored line
            const char* regimen; // the party's
            const char* re_tecleado; // typed before the IVA; null: none
            const char* iva_tecleado;
            double re_esperado;
        };
        const Caso casos[] = {
            { "10 % pasa a 21 %", 10, 1.4, "R", nullptr, "21", 5.2 },
            { "21 % pasa a 4 %", 21, 5.2, "I", nullptr, "4", 0.5 },
            { "4 % pasa a 10 %", 4, 0.5, "I", nullptr, "10", 1.4 },
            { "sin recargo sigue sin él", 10, 0, "I", nullptr, "21", 0 },
            { "el régimen del cliente lo pone", 10, 0, "R", nullptr, "21", 5.2 },
            { "un recargo tecleado se queda", 10, 1.4, "R", "2", "21", 2 },
            { "exento, sin recargo", 21, 5.2, "R", nullptr, "0", 0 },
            { "un IVA sin tipo deja el recargo", 21, 5.2, "R", nullptr, "7", 5.2 },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nombre);
            base().execute(QStringLiteral("DELETE FROM [Lineas Facturas de Venta]"));
            base().execute(QStringLiteral("DELETE FROM [Cabecera Facturas de Venta]"));
            documento(QStringLiteral("Facturas de Venta"), 1, {}, { { QStringLiteral("A"), 1, 100, 0, c.iva, c.re } });
            auto e = editor();
            e->ImpuestosCliente = QString::fromLatin1(c.regimen);
            if (c.re_tecleado)
                e->cambia_celda(0, ColImpuesto2, QString::fromLatin1(c.re_tecleado));
            e->cambia_celda(0, ColImpuesto1, QString::fromLatin1(c.iva_tecleado));
            EXPECT_EQ(e->linea(0).re, c.re_esperado);
            ASSERT_TRUE(e->guarda_documento()) << ventanas().messages().join(u'|').toStdString();
            EXPECT_EQ(db::toDouble(valor(QStringLiteral("SELECT RE FROM [Lineas Facturas de Venta] WHERE Linea = 1"))),
                c.re_esperado);
        }
    }

    // The pairing is the company's own: a tax type changed in its table is
    // the one the line takes.
    TEST_F(RecargoLinea, ElParSaleDeLaTablaDeTiposDeImpuestos)
    {
        base().execute(QStringLiteral("UPDATE [Tipos de Impuestos] SET Recargo = 1.75 WHERE IVA = 10"));
        documento(QStringLiteral("Facturas de Venta"), 1, {}, { { QStringLiteral("A"), 1, 100, 0, 21, 5.2 } });
        auto e = editor();
        e->cambia_celda(0, ColImpuesto1, QStringLiteral("10"));
        EXPECT_EQ(e->linea(0).re, 1.75);
        EXPECT_EQ(e->texto_celda(0, ColImpuesto2), QStringLiteral("1,75"));
    }

    // The case a person met: lines at 21, 10 and 4 % with their surcharges,
    // the 10 % line's IVA typed as 21: each tax-base row carries its own
    // rate's surcharge, worked out on its own base.
    TEST_F(RecargoLinea, CadaFilaDeBasesLlevaElRecargoDeSuTipo)
    {
        documento(QStringLiteral("Facturas de Venta"), 1, {},
            { { QStringLiteral("A"), 1, 300, 0, 21, 5.2 }, { QStringLiteral("D"), 1, 200, 0, 10, 1.4 },
                { QStringLiteral("B"), 1, 100, 0, 4, 0.5 } });
        auto e = editor();
        e->cambia_celda(1, ColImpuesto1, QStringLiteral("21"));
        QStringList filas;
        for (int r = 0; r < int(e->totales().bases.size()); ++r)
            filas << QStringList { e->texto_base(r, 0), e->texto_base(r, 1), e->texto_base(r, 2), e->texto_base(r, 3),
                         e->texto_base(r, 4) }
                         .join(u' ');
        EXPECT_EQ(filas, (QStringList { QStringLiteral("500,00 21 105,00 5,2 26,00"),
                             QStringLiteral("100,00 4 4,00 0,5 0,50") }));
        EXPECT_EQ(e->texto_importe(7), QStringLiteral("26,50"));
    }

} // namespace
} // namespace vq::editores
