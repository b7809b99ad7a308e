// A document kept in the other currency than the company's main one, in the
// editor: every figure its cells, tax bases and totals show is in the
// document's own currency, with its decimals; a price typed on it is stored
// as typed; an article's price (in the main currency) enters it converted
// once. Held against an exact calculation over generated documents of both
// currencies under both main currencies, also as they are saved, converted
// into other kinds and invoiced.

#include "core/formato.h"
#include "documents/conversion.h"
#include "editors/editordocumento.h"
#include "editors/registro.h"
#include "tests/editors/empresa_editor.h"
#include "tests/support/calculoexacto.h"

#include <array>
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

    // Exact figures of the property below, in ten-thousandths (the raw
    // units of an amount): n / d rounded once, halves away from zero.
    int64_t divide_exacto(__int128 n, __int128 d)
    {
        __int128 q = n / d;
        if ((n % d) * 2 >= d)
            ++q;
        return int64_t(q);
    }
    // raw of currency de in currency a, rounded once to the decimals given:
    // 166,386 pesetas to the euro.
    int64_t convierte_exacto(int64_t raw, int de, int a, int decimales)
    {
        __int128 escala = 1;
        for (int i = decimales; i < 4; ++i)
            escala *= 10;
        if (de == a)
            return raw;
        const int64_t q = de == 2 ? divide_exacto(__int128(raw) * 166386, 1000 * escala)
                                  : divide_exacto(__int128(raw) * 1000, 166386 * escala);
        return int64_t(q * escala);
    }
    // A price as the file keeps it: to the ten-thousandth.
    Currency como_se_guarda(int64_t raw) { return Currency::fromRaw(raw); }

    // Generated purchase and sales documents of either currency under either
    // main currency, stored, opened in the editor, a price typed and saved,
    // then converted into another kind and the delivery notes invoiced.
    // Every stored price and total against an exact calculation converted
    // once: the document keeps its currency and what it states; the article's
    // prices a purchase sets are its net price in the main currency to four
    // decimals; a conversion's goods-in takes the line's price to the main
    // currency's decimals; a supplier order made from a sale takes the
    // article's last purchase price to its document's decimals; an invoice
    // of a note states the note's total, its payments that total in the main
    // currency.
    TEST_F(MonedaDocumento, LosPreciosYTotalesQueCruzanMonedasSeConviertenUnaVez)
    {
        estado().ActualizarPvp = true;
        carpeta.añade_fila(QStringLiteral("Formas de Pago"),
            fila_editor({ { "Codigo", 21 }, { "Nombre", QStringLiteral("Contado") }, { "Numero Pagos", 1 },
                { "Dias Pago 1", 0 }, { "Porcentaje Pago 1", 100 } }));
        std::mt19937 azar(140);
        const double tipos_iva[] = { 21, 10, 4 };
        const int margenes[] = { 0, 20, 40 };
        const char* const origenes[] = { "Albaranes de Compra", "Facturas de Compra", "Notas de Compra",
            "Pedidos a Proveedores", "Pedidos de Clientes", "Albaranes de Venta" };
        const auto compra = [](const QString& t) {
            return t.endsWith(QLatin1String("Compra")) || t == QLatin1String("Pedidos a Proveedores");
        };
        const auto ultimo = [&] {
            return Currency::fromDouble(db::toDouble(
                valor(QStringLiteral("SELECT [Ultimo Precio Compra] FROM Articulos WHERE Referencia = 'A'"))));
        };
        const auto pvp1 = [&] {
            return Currency::fromDouble(
                db::toDouble(valor(QStringLiteral("SELECT [PVP 1] FROM Articulos WHERE Referencia = 'A'"))));
        };
        for (int caso = 0; caso < 240; ++caso) {
            const int principal = 1 + int(azar() % 2);
            const int moneda = 1 + int(azar() % 2);
            const QString origen = QString::fromLatin1(origenes[azar() % 6]);
            const int dec_principal = principal == 2 ? 2 : 0;
            const int dec_moneda = moneda == 2 ? 2 : 0;
            const int64_t unidad = moneda == 2 ? 100 : 10000; // the raw of the document's last decimal
            SCOPED_TRACE(testing::Message()
                << caso << ": " << origen.toStdString() << ", principal " << principal << ", documento " << moneda);
            estado().MonedaPrincipal = principal;
            // Figures a Single column keeps to the ten-thousandth: below a
            // thousand in the main currency.
            const int64_t tope = principal == 1 ? (moneda == 2 ? 500 : 999) : (moneda == 2 ? 20000 : 30000);
            const int64_t u = (1 + int64_t(azar() % (principal == 1 ? 999 : 20000))) * (principal == 1 ? 10000 : 100);
            const int margen = margenes[azar() % 3];
            base().execute(QStringLiteral("UPDATE Articulos SET Stock = 0, [Precio Medio Compra] = 0, "
                                          "[Ultimo Precio Compra] = ?, [Proveedor 1] = 5, [Beneficio PVP 1] = ? "
                                          "WHERE Referencia = 'A'"),
                { double(u) / 10000, margen });

            // The stored document: 1 to 3 lines of A in its currency.
            const int numero = 1000 + caso;
            const bool de_compra = compra(origen);
            carpeta.añade_fila(QStringLiteral("Cabecera ") + origen,
                fila_editor({ { "Numero", numero }, { "Moneda", moneda }, { "Fecha", QDate(2024, 3, 5) },
                    { de_compra ? "Proveedor" : "Cliente", de_compra ? 5 : 1 }, { "Forma de Pago", 21 } }));
            const int n = 1 + int(azar() % 3);
            std::vector<int64_t> q(static_cast<size_t>(n)), precio(static_cast<size_t>(n)),
                dto(static_cast<size_t>(n)); // hundredths, last decimals, percent
            std::vector<double> iva(static_cast<size_t>(n));
            QList<QVariantMap> filas;
            for (int i = 0; i < n; ++i) {
                q[size_t(i)] = 1 + int64_t(azar() % 500);
                precio[size_t(i)] = 1 + int64_t(azar() % tope);
                dto[size_t(i)] = int64_t(azar() % 3) * 5;
                iva[size_t(i)] = tipos_iva[azar() % 3];
                filas << fila_editor({ { "Numero", numero }, { "Linea", i + 1 }, { "Articulo", QStringLiteral("A") },
                    { "Descripcion", QStringLiteral("Café") }, { "Cantidad", double(q[size_t(i)]) / 100 },
                    { "Precio", double(precio[size_t(i)] * unidad) / 10000 }, { "Descuento", double(dto[size_t(i)]) },
                    { "IVA", iva[size_t(i)] }, { "RE", 0 } });
            }
            carpeta.añade_filas(QStringLiteral("Lineas ") + origen, filas);

            // Opened, the price of line 1 typed with the document's decimals, saved.
            {
                auto e = editor(origen);
                ASSERT_EQ(e->moneda(), moneda);
                precio[0] = 1 + int64_t(azar() % tope);
                e->cambia_celda(0, ColPrecio, texto(precio[0], moneda));
                ASSERT_TRUE(e->guarda_documento()) << ventanas().messages().join(u'|').toStdString();
            }
            EXPECT_EQ(
                cuenta(QStringLiteral("SELECT Moneda FROM [Cabecera %1] WHERE Numero = ?").arg(origen), { numero }),
                moneda);
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(db::toCurrency(valor(QStringLiteral("SELECT Precio FROM [Lineas %1] WHERE Numero = ? AND "
                                                              "Linea = ?")
                                                   .arg(origen),
                              { numero, i + 1 })),
                    Currency::fromRaw(precio[size_t(i)] * unidad))
                    << i;
            // A purchase's goods-in: the last line's net price, in the main currency.
            const auto con_margen = [&](int64_t raw) { return raw + divide_exacto(__int128(raw) * margen, 100); };
            if (de_compra && origen != QLatin1String("Pedidos a Proveedores")) {
                const int64_t neto = precio[size_t(n - 1)] * unidad * (100 - dto[size_t(n - 1)]) / 100;
                const int64_t esperado = convierte_exacto(neto, moneda, principal, 4);
                EXPECT_EQ(ultimo(), como_se_guarda(esperado));
                EXPECT_EQ(pvp1(), como_se_guarda(con_margen(esperado)));
            } else {
                EXPECT_EQ(ultimo(), como_se_guarda(u));
            }

            // The document's exact total in its currency's last decimal.
            std::vector<std::pair<double, int64_t>> bases;
            for (int i = 0; i < n; ++i) {
                const int64_t importe
                    = divide_exacto(__int128(q[size_t(i)]) * precio[size_t(i)] * (100 - dto[size_t(i)]), 10000);
                auto it = std::find_if(
                    bases.begin(), bases.end(), [&](const auto& b) { return b.first == iva[size_t(i)]; });
                if (it == bases.end())
                    bases.emplace_back(iva[size_t(i)], importe);
                else
                    it->second += importe;
            }
            int64_t total = 0;
            for (const auto& [tipo_iva, b] : bases)
                total += b + divide_exacto(__int128(b) * int64_t(tipo_iva), 100);

            // Converted into another kind, and a delivery note invoiced.
            using documentos::escribe_conversion;
            const auto precio_linea = [&](const QString& tipo, int32_t num, int linea) {
                return db::toCurrency(
                    valor(QStringLiteral("SELECT Precio FROM [Lineas %1] WHERE Numero = ? AND Linea = ?").arg(tipo),
                        { num, linea }));
            };
            const auto moneda_de = [&](const QString& tipo, int32_t num) {
                return cuenta(QStringLiteral("SELECT Moneda FROM [Cabecera %1] WHERE Numero = ?").arg(tipo), { num });
            };
            // A conversion's goods-in: the last line's price to the main currency's decimals.
            const auto entrada = [&](const std::vector<int64_t>& precios) {
                const int64_t esperado = convierte_exacto(precios.back() * unidad, moneda, principal, dec_principal);
                EXPECT_EQ(ultimo(), como_se_guarda(esperado));
                EXPECT_EQ(pvp1(), como_se_guarda(con_margen(esperado)));
            };
            // An invoice of the note: the note's total; its payments in the main currency.
            const auto factura = [&](const QString& nota, int32_t num, const QString& destino, const QString& pagos) {
                const int32_t f = escribe_conversion(nota, num, destino, 0).numero;
                EXPECT_EQ(moneda_de(destino, f), moneda);
                const int64_t en_principal = convierte_exacto(total * unidad, moneda, principal, 2);
                const Currency esperado = Currency::fromRaw(en_principal).roundHalfUp(dec_principal);
                EXPECT_EQ(db::toCurrency(valor(
                              QStringLiteral("SELECT SUM(Importe) FROM [%1] WHERE Factura = ?").arg(pagos), { f })),
                    esperado);
                EXPECT_EQ(cuenta(QStringLiteral("SELECT MIN(Moneda) FROM [%1] WHERE Factura = ?").arg(pagos), { f }),
                    principal);
            };
            if (origen == QLatin1String("Pedidos a Proveedores")) {
                const QString destino = QString::fromLatin1(
                    std::array { "Notas de Compra", "Facturas de Compra", "Albaranes de Compra" }[azar() % 3]);
                const int32_t d = escribe_conversion(origen, numero, destino, 0).numero;
                EXPECT_EQ(moneda_de(destino, d), moneda);
                EXPECT_EQ(precio_linea(destino, d, 1), Currency::fromRaw(precio[0] * unidad));
                entrada(precio);
                if (destino == QLatin1String("Albaranes de Compra"))
                    factura(destino, d, QStringLiteral("Facturas de Compra"), QStringLiteral("Pagos a Proveedores"));
            } else if (origen == QLatin1String("Albaranes de Compra")) {
                factura(origen, numero, QStringLiteral("Facturas de Compra"), QStringLiteral("Pagos a Proveedores"));
            } else if (origen == QLatin1String("Facturas de Compra")) {
                const QString destino = QStringLiteral("Facturas Rectificativas de Compra");
                const int32_t d = escribe_conversion(origen, numero, destino, 0).numero;
                EXPECT_EQ(moneda_de(destino, d), moneda);
                entrada(precio);
            } else if (origen == QLatin1String("Notas de Compra")) {
                const QString destino = QStringLiteral("Pedidos a Proveedores");
                const int32_t d = escribe_conversion(origen, numero, destino, 0).numero;
                EXPECT_EQ(moneda_de(destino, d), moneda);
                EXPECT_EQ(precio_linea(destino, d, n), Currency::fromRaw(precio[size_t(n - 1)] * unidad));
            } else if (origen == QLatin1String("Pedidos de Clientes")) {
                // The article's last purchase price, into the order's currency.
                const QString destino = QStringLiteral("Pedidos a Proveedores");
                const int32_t d = escribe_conversion(origen, numero, destino, 0).numero;
                EXPECT_EQ(moneda_de(destino, d), moneda);
                const int64_t p = convierte_exacto(u, principal, moneda, dec_moneda);
                for (int i = 0; i < n; ++i)
                    EXPECT_EQ(precio_linea(destino, d, i + 1), Currency::fromRaw(p)) << i;
                // That order received: back into the main currency.
                escribe_conversion(destino, d, QStringLiteral("Notas de Compra"), 0);
                const int64_t vuelta = convierte_exacto(p, moneda, principal, dec_principal);
                EXPECT_EQ(ultimo(), como_se_guarda(vuelta));
            } else {
                factura(origen, numero, QStringLiteral("Facturas de Venta"), QStringLiteral("Recibos de Clientes"));
            }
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

    // A 1.501-peseta note with its own 2 % (30 pesetas: bases of 981 and
    // 490, 5,90 and 2,94 in euros) in an invoice of euros: its lines at
    // their converted prices, 6,02 and 3,01, and its discount what they
    // leave of its bases, so that the grid's lines less the discount make
    // the net (the note converted whole, 9,02, once left 0,18 of discount).
    TEST_F(MonedaDocumento, ElDescuentoDeUnAlbaranDeLaOtraMonedaEsLoQueSusLineasDejanDeSusBases)
    {
        estado().MonedaPrincipal = 2;
        for (const char* t : { "Cabecera Facturas de Venta", "Lineas Facturas de Venta" })
            base().execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        guarda(QStringLiteral("Albaranes de Venta"), 1, { { "A", 1, 1001, 0, 10 }, { "A", 1, 500, 0, 21 } });
        base().execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Descuento PP] = 2"));
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Venta"),
            fila_editor({ { "Numero", 1 }, { "Moneda", 2 }, { "Fecha", QDate(2024, 3, 6) }, { "Cliente", 1 } }));
        carpeta.añade_fila(QStringLiteral("Lineas Facturas de Venta"),
            fila_editor({ { "Numero", 1 }, { "Linea", 1 }, { "Articulo", QStringLiteral("ALBARA1") },
                { "Descripcion", QStringLiteral("Albarán 1") }, { "Cantidad", 0 }, { "Precio", 0 }, { "IVA", 0 },
                { "RE", 0 } }));
        auto e = editor(QStringLiteral("Facturas de Venta"));
        ASSERT_EQ(e->num_lineas(), 3);
        EXPECT_EQ(e->texto_celda(1, ColImporte), QStringLiteral("6,02"));
        EXPECT_EQ(e->texto_celda(2, ColImporte), QStringLiteral("3,01"));
        // The gross is the lines' (the note's 1.501 pesetas converted whole
        // are 9,02), and no line has a discount.
        EXPECT_EQ(e->texto_importe(1), QStringLiteral("9,03"));
        EXPECT_EQ(e->texto_importe(2), QStringLiteral("0,00"));
        EXPECT_EQ(e->texto_importe(3), QStringLiteral("0,19"));
        EXPECT_EQ(e->texto_importe(4), QStringLiteral("8,84"));
        EXPECT_EQ(e->texto_importe(5), QStringLiteral("8,84"));
    }

} // namespace
} // namespace vq::editores
