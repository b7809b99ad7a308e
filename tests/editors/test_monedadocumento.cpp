// A document kept in the other currency than the company's main one, in the
// editor: every figure its cells, tax bases and totals show is in the
// document's own currency, with its decimals; a price typed on it is stored
// as typed; an article's price (in the main currency) enters it converted
// once. Held against an exact calculation over generated documents of both
// currencies under both main currencies.

#include "core/formato.h"
#include "editors/editordocumento.h"
#include "editors/registro.h"
#include "tests/editors/empresa_editor.h"
#include "tests/support/calculoexacto.h"

#include <map>
#include <random>

namespace vq::editores {
namespace {

    using test::fila_editor;

    class MonedaDocumento : public test::EmpresaEditor {
    protected:
        void SetUp() override
        {
            EmpresaEditor::SetUp();
            carpeta.añade_fila(QStringLiteral("Proveedores"),
                fila_editor({ { "Codigo", 5 }, { "Razon Social", QStringLiteral("Mayorista") } }));
        }
        // A stored document of the kind in currency `moneda`, its lines
        // (article, quantity, price, discount, IVA).
        void guarda(const QString& tipo, int moneda, const std::vector<test::LineaGuardada>& lineas)
        {
            const bool compra = tipo.endsWith(QLatin1String("Compra"));
            for (const QString& t : { QStringLiteral("Cabecera ") + tipo, QStringLiteral("Lineas ") + tipo })
                base().execute(QStringLiteral("DELETE FROM [%1]").arg(t));
            carpeta.añade_fila(QStringLiteral("Cabecera ") + tipo,
                fila_editor({ { "Numero", 1 }, { "Moneda", moneda }, { "Fecha", QDate(2024, 3, 5) },
                    { compra ? "Proveedor" : "Cliente", compra ? 5 : 1 } }));
            QList<QVariantMap> filas;
            int n = 0;
            for (const test::LineaGuardada& l : lineas)
                filas << fila_editor({ { "Numero", 1 }, { "Linea", ++n }, { "Articulo", l.articulo },
                    { "Descripcion", QStringLiteral("Línea %1").arg(n) }, { "Cantidad", l.cantidad },
                    { "Precio", l.precio }, { "Descuento", l.descuento }, { "IVA", l.iva }, { "RE", 0 } });
            carpeta.añade_filas(QStringLiteral("Lineas ") + tipo, filas);
        }
        static QString texto(int64_t unidades, int moneda)
        {
            // unidades of the currency's last decimal (a cent, a peseta)
            const int64_t raw = moneda == 2 ? unidades * 100 : unidades * 10000;
            return formatea_valor(QVariant::fromValue(Currency::fromRaw(raw)), moneda);
        }
    };

    // The cases a person met, and their siblings: under pesetas a euro
    // invoice read "8" for a line of 7,50 and "44" / "4" for its base and
    // IVA, and a price of 1,55 typed on it was stored as 2; under euros a
    // peseta invoice showed its figures with cents.
    TEST_F(MonedaDocumento, UnDocumentoDeLaOtraMonedaSeMuestraYGuardaEnLaSuya)
    {
        struct Caso {
            const char* tipo;
            int principal;
            int moneda;
            std::vector<test::LineaGuardada> lineas;
            QStringList precios, importes; // the price and amount cells
            QStringList base; // the first tax-base row: base, rate, IVA
            QStringList sumas; // "Sumas:" base and IVA, "TOTAL:"
            const char* tecleado; // a price typed on line 1
            double guardado; // and stored
        };
        const Caso casos[] = {
            { "Facturas de Venta", 1, 2, { { "A", 1, 7.5, 0, 10 }, { "D", 1, 36, 0, 10 } }, { "7,50", "36,00" },
                { "7,50", "36,00" }, { "43,50", "10", "4,35" }, { "43,50", "4,35", "47,85" }, "1,55", 1.55 },
            { "Notas de Venta", 1, 2, { { "A", 3, 2.35, 10, 21 } }, { "2,35" }, { "6,35" }, { "6,35", "21", "1,33" },
                { "6,35", "1,33", "7,68" }, "0,99", 0.99 },
            { "Facturas de Compra", 1, 2, { { "A", 2, 3.25, 0, 21 } }, { "3,25" }, { "6,50" }, { "6,50", "21", "1,37" },
                { "6,50", "1,37", "7,87" }, "1,55", 1.55 },
            { "Facturas de Venta", 2, 1, { { "A", 1, 1250, 0, 21 } }, { "1.250" }, { "1.250" }, { "1.250", "21", "263" },
                { "1.250", "263", "1.513" }, "99", 99 },
            { "Facturas de Compra", 2, 1, { { "A", 3, 125, 0, 10 } }, { "125" }, { "375" }, { "375", "10", "38" },
                { "375", "38", "413" }, "7", 7 },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << c.tipo << ", principal " << c.principal << ", documento " << c.moneda);
            estado().MonedaPrincipal = c.principal;
            const QString tipo = QString::fromLatin1(c.tipo);
            guarda(tipo, c.moneda, c.lineas);
            auto e = editor(tipo);
            ASSERT_EQ(e->moneda(), c.moneda);
            for (int i = 0; i < int(c.lineas.size()); ++i) {
                EXPECT_EQ(e->texto_celda(i, ColPrecio), c.precios[i]) << i;
                EXPECT_EQ(e->texto_celda(i, ColImporte), c.importes[i]) << i;
            }
            EXPECT_EQ((QStringList { e->texto_base(0, 0), e->texto_base(0, 1), e->texto_base(0, 2) }), c.base);
            EXPECT_EQ((QStringList { e->texto_importe(5), e->texto_importe(6), e->texto_importe(8) }), c.sumas);

            e->cambia_celda(0, ColPrecio, QString::fromLatin1(c.tecleado));
            EXPECT_EQ(e->texto_celda(0, ColPrecio), QString::fromLatin1(c.tecleado));
            ASSERT_TRUE(e->guarda_documento()) << ventanas().messages().join(u'|').toStdString();
            EXPECT_EQ(db::toCurrency(valor(QStringLiteral("SELECT Precio FROM [Lineas %1] WHERE Linea = 1").arg(tipo))),
                Currency::fromDouble(c.guardado));
            EXPECT_EQ(cuenta(QStringLiteral("SELECT Moneda FROM [Cabecera %1]").arg(tipo)), c.moneda);
        }
    }

    // An article's price, in the main currency, put on a line of a document
    // of the other one: converted once (a kind that stores the price as
    // shown, to the document's decimals).
    TEST_F(MonedaDocumento, ElPrecioDeUnArticuloEntraConvertidoUnaVez)
    {
        struct Caso {
            const char* tipo;
            int principal;
            int moneda;
            double precio_articulo;
            Currency precio; // on the line
            QString celda;
        };
        const Caso casos[] = {
            { "Facturas de Venta", 1, 2, 1248, Currency::fromRaw(75006), QStringLiteral("7,50") },
            { "Facturas de Compra", 1, 2, 1248, Currency::fromRaw(75000), QStringLiteral("7,50") },
            { "Facturas de Venta", 2, 1, 7.5, Currency::fromRaw(12478950), QStringLiteral("1.248") },
            { "Facturas de Venta", 2, 2, 7.5, Currency::fromRaw(75000), QStringLiteral("7,50") },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << c.tipo << ", principal " << c.principal << ", documento " << c.moneda);
            estado().MonedaPrincipal = c.principal;
            const QString tipo = QString::fromLatin1(c.tipo);
            guarda(tipo, c.moneda, { { "A", 1, 1, 0, 21 } });
            auto e = editor(tipo);
            LineaEditor l = e->linea(0);
            l.precio = Currency::fromDouble(c.precio_articulo);
            l.coste = Currency::fromDouble(c.precio_articulo);
            l.moneda = c.principal;
            e->pon_linea(0, l);
            EXPECT_EQ(e->linea(0).precio, c.precio);
            EXPECT_EQ(e->linea(0).moneda, c.moneda);
            EXPECT_EQ(e->texto_celda(0, ColPrecio), c.celda);
        }
    }

    // Generated documents of either currency under either main currency,
    // through the editor's cells, against the exact figures: each line's
    // amount, each rate's base and IVA, the sums and the total, all with
    // the decimals of the document's currency; a price typed with them is
    // stored as typed.
    TEST_F(MonedaDocumento, LasCifrasDeCualquierMonedaCuadranConElCalculoExacto)
    {
        std::mt19937 azar(134);
        const double tipos_iva[] = { 21, 10, 4 };
        const char* const tipos[] = { "Facturas de Venta", "Notas de Venta", "Facturas de Compra" };
        for (int caso = 0; caso < 120; ++caso) {
            const int principal = 1 + int(azar() % 2);
            const int moneda = 1 + int(azar() % 2);
            const QString tipo = QString::fromLatin1(tipos[azar() % 3]);
            SCOPED_TRACE(testing::Message() << caso << ": " << tipo.toStdString() << ", principal " << principal
                                            << ", documento " << moneda);
            estado().MonedaPrincipal = principal;
            // Prices in the document's last decimal: cents of a euro, whole pesetas.
            const int n = 1 + int(azar() % 3);
            std::vector<test::LineaGuardada> lineas;
            std::vector<int64_t> cantidades, precios, descuentos; // hundredths, units, percent
            for (int i = 0; i < n; ++i) {
                const int64_t q = 1 + int64_t(azar() % 500); // 0,01 to 5,00
                const int64_t p = 1 + int64_t(azar() % (moneda == 2 ? 20000 : 30000));
                const int64_t d = int64_t(azar() % 3) * 5;
                const double iva = tipos_iva[azar() % 3];
                cantidades.push_back(q);
                precios.push_back(p);
                descuentos.push_back(d);
                lineas.push_back({ QStringLiteral("A"), double(q) / 100,
                    moneda == 2 ? double(p) / 100 : double(p), double(d), iva });
            }
            guarda(tipo, moneda, lineas);
            auto e = editor(tipo);

            // The exact figures, in the document's last decimal.
            const int k_precio = moneda == 2 ? 2 : 0; // the price's decimals
            std::vector<std::pair<double, int64_t>> bases; // by rate, in order of appearance
            for (int i = 0; i < n; ++i) {
                // q/100 × p/10^k × (100-d)/100, rounded once.
                const __int128 x = __int128(cantidades[size_t(i)]) * precios[size_t(i)] * (100 - descuentos[size_t(i)]);
                const int64_t importe = moneda == 2 ? test::centimos_exactos(x, 4 + k_precio)
                                                    : test::centimos_exactos(x, 6);
                EXPECT_EQ(e->texto_celda(i, ColImporte), texto(importe, moneda)) << i;
                EXPECT_EQ(e->texto_celda(i, ColPrecio), texto(precios[size_t(i)], moneda)) << i;
                auto it = std::find_if(bases.begin(), bases.end(),
                    [&](const auto& b) { return b.first == lineas[size_t(i)].iva; });
                if (it == bases.end())
                    bases.emplace_back(lineas[size_t(i)].iva, importe);
                else
                    it->second += importe;
            }
            int64_t suma_bases = 0, suma_iva = 0;
            for (size_t r = 0; r < bases.size(); ++r) {
                const int64_t b = bases[r].second;
                const int64_t cuota = test::centimos_exactos(__int128(b) * int64_t(bases[r].first), 4);
                EXPECT_EQ(e->texto_base(int(r), 0), texto(b, moneda)) << r;
                EXPECT_EQ(e->texto_base(int(r), 2), texto(cuota, moneda)) << r;
                suma_bases += b;
                suma_iva += cuota;
            }
            EXPECT_EQ(e->texto_importe(5), texto(suma_bases, moneda));
            EXPECT_EQ(e->texto_importe(6), texto(suma_iva, moneda));
            EXPECT_EQ(e->totales().total, Currency::fromRaw((suma_bases + suma_iva) * (moneda == 2 ? 100 : 10000)));

            // A price typed with the document's decimals is the one stored.
            const int64_t tecleado = 1 + int64_t(azar() % 99999);
            e->cambia_celda(0, ColPrecio, texto(tecleado, moneda));
            ASSERT_TRUE(e->guarda_documento()) << ventanas().messages().join(u'|').toStdString();
            EXPECT_EQ(db::toCurrency(valor(QStringLiteral("SELECT Precio FROM [Lineas %1] WHERE Linea = 1").arg(tipo))),
                Currency::fromRaw(tecleado * (moneda == 2 ? 100 : 10000)));
        }
    }


    // An invoice that refers to a delivery note of the other currency lists
    // the note's lines in its own: each price converted once, its amount
    // from that price, and a line of what that leaves of the rate's base
    // converted once; so the lines lead to "Suma Bruto". Under euros a
    // 4.038-peseta note, under pesetas a 24,27-euro one.
    TEST_F(MonedaDocumento, LasLineasDeUnAlbaranDeLaOtraMonedaEnLaFactura)
    {
        struct Caso {
            int principal, nota;
            std::vector<test::LineaGuardada> lineas;
            QStringList precios, importes; // the note's rows, the make-up last
            const char *bruto, *total;
        };
        const Caso casos[] = {
            { 2, 1, { { "A", 1, 3000, 0, 10 }, { "A", 1, 500, 0, 10 }, { "A", 3, 57, 0, 10 } },
                { "18,03", "3,01", "0,34", "-0,01" }, { "18,03", "3,01", "1,03", "-0,01" }, "22,06", "24,27" },
            { 1, 2, { { "A", 1, 18.03, 0, 10 }, { "A", 1, 3.01, 0, 10 }, { "A", 3, 0.34, 0, 10 } },
                { "3.000", "501", "57", "-1" }, { "3.000", "501", "170", "-1" }, "3.670", "4.037,00" },
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << "principal " << c.principal);
            estado().MonedaPrincipal = c.principal;
            for (const char* t : { "Cabecera Albaranes de Venta", "Lineas Albaranes de Venta",
                     "Cabecera Facturas de Venta", "Lineas Facturas de Venta" })
                base().execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
            guarda(QStringLiteral("Albaranes de Venta"), c.nota, c.lineas);
            carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
                fila_editor({ { "Numero", 1 }, { "Moneda", c.principal }, { "Fecha", QDate(2024, 3, 6) },
                    { "Cliente", 1 } }));
            carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"),
                fila_editor({ { "Numero", 1 }, { "Linea", 1 }, { "Articulo", QStringLiteral("ALBARA1") },
                    { "Descripcion", QStringLiteral("Albarán 1") }, { "Cantidad", 0 }, { "Precio", 0 },
                    { "IVA", 0 }, { "RE", 0 } }));
            auto e = editor(QStringLiteral("Facturas de Venta"));
            ASSERT_EQ(e->num_lineas(), 1 + int(c.precios.size()));
            EXPECT_TRUE(e->texto_celda(0, ColDescripcion).startsWith(QStringLiteral("Albarán nº 1")));
            for (int i = 0; i < int(c.precios.size()); ++i) {
                EXPECT_EQ(e->texto_celda(i + 1, ColPrecio), c.precios[i]) << i;
                EXPECT_EQ(e->texto_celda(i + 1, ColImporte), c.importes[i]) << i;
            }
            EXPECT_EQ(e->texto_celda(int(c.precios.size()), ColDescripcion), QStringLiteral("Redondeo del cambio de moneda"));
            EXPECT_EQ(e->texto_importe(1), QString::fromLatin1(c.bruto));
            EXPECT_EQ(e->texto_importe(8), QString::fromLatin1(c.total));
        }
    }

} // namespace
} // namespace vq::editores
