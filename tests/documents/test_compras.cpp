// Purchase invoices and notes as stored: the goods-in of their lines (stock,
// last, slot and average purchase prices, sale prices), a save with its
// payments, the delete that takes it back, registering a supplier's delivery
// notes into one invoice, and a save killed half way.
#include "core/mdlglobal.h"
#include "documents/compras.h"
#include "documents/doccompras.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "tests/documents/empresa_documentos.h"
#include "tests/support/hijomatado.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

using namespace vq;
using namespace vq::documentos;

namespace {

// Fixture for tests that write purchase documents and then read the tables back with plain SQL.
// Articles go in through carpeta, documents through the functions under test, and the checks use
// the connection in estado(), so an expected value comes from what was stored and not from an
// object in memory.
class Compras : public test::EmpresaDocumentos {
protected:
    // The base class runs first, and its settings are then narrowed for purchases. The payments
    // test reads two of these values back: 4 from [Caja] and Lugo from [Lugar Libramiento].
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        estado().CajaPagos = 4;
        // The two tests that look at PVP columns turn this on themselves, before their first
        // goods-in.
        estado().ActualizarPvp = false;
        carpeta.pon_datos_empresa(test::m({ { "Poblacion", QStringLiteral("Lugo") } }));
        // Supplier 5 is the one that factura() puts in its documents, so the code must be the same
        // in both places.
        carpeta.añade_fila(QStringLiteral("Proveedores"), test::m({ { "Codigo", 5 }, { "Razon Social", "Mayorista" } }));
    }
    // Takes the extra columns by value, so the caller's map is left alone. Referencia and Stock
    // are inserted last and win over the same keys in resto.
    void articulo(const QString& ref, double stock, QVariantMap resto = {})
    {
        resto.insert(QStringLiteral("Referencia"), ref);
        resto.insert(QStringLiteral("Stock"), stock);
        carpeta.añade_fila(QStringLiteral("Articulos"), resto);
    }
    // Looks the connection up at each call instead of keeping a reference, because the last test
    // closes the database and puts a newly opened one in its place.
    db::Database& base() { return *estado().BaseDatosEmpresa; }
    // Gives the first column of the first row and ignores further rows. No row at all gives an
    // invalid QVariant, so a query that may match several rows needs a WHERE that picks one. The
    // cursor goes when the function returns.
    QVariant valor(const QString& sql, const db::Params& p = {})
    {
        auto c = base().openCursor(sql, p);
        return c->eof() ? QVariant() : c->value(0);
    }
    // The column name is pasted into the SQL, since an identifier cannot be bound as a parameter;
    // the reference is bound. Passing a column that does not exist is an SQL error, not a zero.
    double campo(const QString& ref, const QString& columna)
    {
        return db::toDouble(valor(
            QStringLiteral("SELECT [") + columna + QStringLiteral("] FROM [Articulos] WHERE [Referencia]=?"), { ref }));
    }
    // The condition is pasted in as it stands, so it must be complete SQL with its own quotes. The
    // default 1=1 counts the whole table.
    int64_t filas(const QString& tabla, const QString& donde = QStringLiteral("1=1"))
    {
        return db::toLong(valor(QStringLiteral("SELECT COUNT(*) FROM [") + tabla + QStringLiteral("] WHERE ") + donde));
    }
    // Builds a line at 21 % tax with neither size nor colour; tests that need those set them on
    // the result. The price passes through Currency, the type in which the lines hold it.
    static LineaDocumentoCompra linea(const QString& art, double q, double precio, double dto = 0)
    {
        LineaDocumentoCompra l;
        l.articulo = art;
        l.cantidad = q;
        l.precio = Currency::fromDouble(precio);
        l.descuento = dto;
        l.iva = 21;
        return l;
    }
    // Leaves tipo at its default, which the tests read back from the Facturas de Compra tables.
    // For a note, set d.tipo before saving. The date is fixed because the payment descriptions
    // spell it out as 05-03-2024.
    DocumentoCompra factura(int32_t numero, std::vector<LineaDocumentoCompra> lineas)
    {
        DocumentoCompra d;
        d.numero = numero;
        d.fecha = QDate(2024, 3, 5);
        d.proveedor = 5;
        d.lineas = std::move(lineas);
        return d;
    }
};

// The costs of one line bought, article by article.
TEST_F(Compras, ALineBoughtSetsStockAndCosts)
{
    // The article's stock and average before, the line bought, and then the stock, average and
    // last price expected after it.
    struct Caso {
        const char* nombre;
        double stock, medio;
        bool sin_stock;
        double q, precio, dto;
        double stock_fin, medio_fin, ultimo;
    };
    // The weighted case is (10·2 + 10·4)/20 = 3. With no average yet the net price stands for the
    // whole stock: 4, not (7·0 + 3·4)/10 = 1.2. A stock that ends at 0 has nothing to divide by,
    // so its average is 0. From −2 the formula gives (−2 + 16)/2 = 7. An article that keeps no
    // stock takes the last price and nothing else.
    const Caso casos[] = {
        { "discount", 0, 0, false, 1, 10, 25, 1, 7.5, 7.5 },
        { "weighted", 10, 2, false, 10, 4, 0, 20, 3, 4 },
        { "no average yet", 7, 0, false, 3, 4, 0, 10, 4, 4 },
        { "stock ends at zero", -5, 2, false, 5, 4, 0, 0, 0, 4 },
        { "negative before", -2, 1, false, 4, 4, 0, 2, (-2 * 1 + 4 * 4) / 2.0, 4 },
        { "keeps no stock", 10, 2, true, 5, 4, 0, 10, 2, 4 },
    };
    int i = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new article for each case, C1 to C6, so no case starts from the stock or average
        // another one left.
        const QString ref = QStringLiteral("C%1").arg(++i);
        articulo(ref, c.stock,
            test::m({ { "Precio Medio Compra", c.medio }, { "No Actualizar Stock", c.sin_stock } }));
        // Calls the goods-in of a single line directly: no document is stored, so what changes
        // here comes from the line alone.
        entra_linea_compra(base(), linea(ref, c.q, c.precio, c.dto), 5);
        EXPECT_DOUBLE_EQ(campo(ref, QStringLiteral("Stock")), c.stock_fin);
        EXPECT_NEAR(campo(ref, QStringLiteral("Precio Medio Compra")), c.medio_fin, 1e-6);
        EXPECT_NEAR(campo(ref, QStringLiteral("Ultimo Precio Compra")), c.ultimo, 1e-6);
    }
}

// Supplier 5 holds slots 1 and 3 and supplier 9 holds slot 2, so one purchase from 5 has to fill
// two slots and leave the one between them.
TEST_F(Compras, SlotPricesAndSalePricesFollowTheNetPrice)
{
    estado().ActualizarPvp = true;
    // The first slot's price column carries no number, while the others end in 2 and 3. PVP 1 has
    // a margin of 50, so a net price of 4 gives 6. PVP 2 has no margin and drops from 99 to the
    // bare 4.
    articulo(QStringLiteral("A"), 0,
        test::m({ { "Proveedor 1", 5 }, { "Proveedor 2", 9 }, { "Proveedor 3", 5 }, { "Precio Compra Proveedor 2", 1 },
            { "Beneficio PVP 1", 50 }, { "PVP 2", 99 } }));
    entra_linea_compra(base(), linea(QStringLiteral("A"), 1, 4), 5);
    EXPECT_NEAR(campo(QStringLiteral("A"), QStringLiteral("Precio Compra Proveedor")), 4, 1e-6);
    EXPECT_NEAR(campo(QStringLiteral("A"), QStringLiteral("Precio Compra Proveedor 2")), 1, 1e-6);
    EXPECT_NEAR(campo(QStringLiteral("A"), QStringLiteral("Precio Compra Proveedor 3")), 4, 1e-6);
    EXPECT_NEAR(campo(QStringLiteral("A"), QStringLiteral("PVP 1")), 6, 1e-6);
    EXPECT_NEAR(campo(QStringLiteral("A"), QStringLiteral("PVP 2")), 4, 1e-6);

    // Supplier 0 names no slot; a code not on file changes nothing.
    entra_linea_compra(base(), linea(QStringLiteral("A"), 1, 8), 0);
    // The slot still holds the 4 of the first purchase while the last price has moved to 8: the
    // supplier decides about the slots but not about the last price.
    EXPECT_NEAR(campo(QStringLiteral("A"), QStringLiteral("Precio Compra Proveedor")), 4, 1e-6);
    EXPECT_NEAR(campo(QStringLiteral("A"), QStringLiteral("Ultimo Precio Compra")), 8, 1e-6);
    // An unknown reference is a normal case, since a line may name something that is not an
    // article, so it must pass without an exception.
    EXPECT_NO_THROW(entra_linea_compra(base(), linea(QStringLiteral("NOEXISTE"), 1, 8), 5));
}

// Follows one invoice through three saves. The third argument of factura's save is what tells a
// new document (true) from a stored one (false), and for a stored one the stock has to move by the
// difference between its old and new lines.
TEST_F(Compras, StockFollowsTheDifferenceAndAnUnchangedSaveKeepsTheAverage)
{
    articulo(QStringLiteral("A"), 10, test::m({ { "Precio Medio Compra", 2 } }));
    articulo(QStringLiteral("B"), 0);
    // A goes from 10 at 2 to 20 at (10·2 + 10·4)/20 = 3, and B from 0 to 2.
    guarda_documento_compra(factura(1, { linea(QStringLiteral("A"), 10, 4), linea(QStringLiteral("B"), 2, 1) }), true, {});
    EXPECT_DOUBLE_EQ(campo(QStringLiteral("A"), QStringLiteral("Stock")), 20);
    EXPECT_NEAR(campo(QStringLiteral("A"), QStringLiteral("Precio Medio Compra")), 3, 1e-6);

    // Saved again as it is: stock and average as they were.
    guarda_documento_compra(factura(1, { linea(QStringLiteral("A"), 10, 4), linea(QStringLiteral("B"), 2, 1) }), false, {});
    EXPECT_DOUBLE_EQ(campo(QStringLiteral("A"), QStringLiteral("Stock")), 20);
    EXPECT_NEAR(campo(QStringLiteral("A"), QStringLiteral("Precio Medio Compra")), 3, 1e-6);

    // 10 becomes 3, B's line goes, C's is a reference line and moves nothing.
    LineaDocumentoCompra ref = linea(QStringLiteral("ALBARA7"), 0, 0);
    // A had 20 with this invoice's 10 inside, so 20 − 10 + 3 = 13. B loses its 2 and is back at 0,
    // although the new version does not mention it: the old lines have to be read to know that.
    guarda_documento_compra(factura(1, { ref, linea(QStringLiteral("A"), 3, 4) }), false, {});
    EXPECT_DOUBLE_EQ(campo(QStringLiteral("A"), QStringLiteral("Stock")), 13);
    EXPECT_DOUBLE_EQ(campo(QStringLiteral("B"), QStringLiteral("Stock")), 0);
    // Lines are numbered from 1 in the order given, and the reference line takes number 1, so A's
    // is 2.
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT [Linea] FROM [Lineas Facturas de Compra] WHERE [Articulo]='A'"))), 2);
    EXPECT_EQ(filas(QStringLiteral("Lineas Facturas de Compra")), 2);
    EXPECT_TRUE(tiene_referencias_albaran(base(), kFacturasDeCompra, 1));

    // A quantity with more decimals than the company shows goes in as shown,
    // so saving it again moves nothing.
    guarda_documento_compra(factura(2, { linea(QStringLiteral("B"), 1.234, 1) }), true, {});
    // 1.234 is stored as 1.23. Setting the raw 1.234 against the stored 1.23 would find a
    // difference of 0.004 at a save that changes nothing.
    guarda_documento_compra(factura(2, { linea(QStringLiteral("B"), 1.234, 1) }), false, {});
    EXPECT_DOUBLE_EQ(campo(QStringLiteral("B"), QStringLiteral("Stock")), 1.23);
}

// Covers what a first save writes besides the lines, and that a refused save leaves neither
// payments nor stock behind.
TEST_F(Compras, ANewDocumentStoresItsPaymentsAndATakenNumberWritesNothing)
{
    articulo(QStringLiteral("A"), 0);
    PagoCompra p;
    p.vencimiento = QDate(2024, 4, 4);
    p.importe = Currency::fromDouble(10);
    // The same payment three times, so what differs between the stored rows, their number and
    // their order, was given by the save.
    guarda_documento_compra(factura(3, { linea(QStringLiteral("A"), 1, 30) }), true, { p, p, p });
    auto c = base().openCursor(QStringLiteral("SELECT [Numero Pago], [Orden], [Descripcion], [Lugar Libramiento], [Caja] "
                                              "FROM [Pagos a Proveedores] WHERE [Factura]=3 ORDER BY [Orden]"));
    int orden = 0;
    int64_t anterior = 0;
    for (; !c->eof(); c->moveNext()) {
        ++orden;
        EXPECT_EQ(db::toLong(c->value(1)), orden);
        // The first number is not pinned; from the second row on, each must be one more than the
        // row before it.
        if (anterior) {
            EXPECT_EQ(db::toLong(c->value(0)), anterior + 1);
        }
        anterior = db::toLong(c->value(0));
        EXPECT_EQ(db::toText(c->value(2)), QStringLiteral("Pago Factura nº 3 del 05-03-2024"));
        EXPECT_EQ(db::toText(c->value(3)), QStringLiteral("Lugo"));
        EXPECT_EQ(db::toLong(c->value(4)), 4);
    }
    EXPECT_EQ(orden, 3);
    // Ends the cursor before the saves below write to the same tables.
    c.reset();

    // Saving it again leaves its payments; a new one of the same number is refused whole.
    guarda_documento_compra(factura(3, { linea(QStringLiteral("A"), 1, 30) }), false, { p });
    EXPECT_EQ(filas(QStringLiteral("Pagos a Proveedores")), 3);
    try {
        // The quantity is 5 and not 1, so a goods-in that outlived the refusal would show as a
        // stock of 6 below.
        guarda_documento_compra(factura(3, { linea(QStringLiteral("A"), 5, 30) }), true, { p });
        FAIL() << "a taken number was stored";
    } catch (const VqError& e) {
        EXPECT_EQ(e.numero(), err::DuplicateKey);
        EXPECT_EQ(e.descripcion(), QStringLiteral("Este número ya existe."));
    }
    EXPECT_DOUBLE_EQ(campo(QStringLiteral("A"), QStringLiteral("Stock")), 1);
    EXPECT_EQ(filas(QStringLiteral("Pagos a Proveedores")), 3);

    // A note's payments go to its own table with its own word.
    DocumentoCompra nota = factura(1, { linea(QStringLiteral("A"), 1, 30) });
    // The kind picks the tables, so note 1 and an invoice 1 can exist side by side with payments
    // of their own.
    nota.tipo = kNotasDeCompra;
    guarda_documento_compra(nota, true, { p });
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT [Descripcion] FROM [Pagos de Notas de Compra]"))),
        QStringLiteral("Pago Nota nº 1 del 05-03-2024"));
}

// One delete with four things to undo: stock and average, the mark on the delivery notes, the
// payments, and the document's own rows. Each has a neighbour that must stay as it is.
TEST_F(Compras, ADeleteTakesStockAndAverageBackAndFreesTheNotes)
{
    // Before the delete: stock 15, average 2; the line of 5 at 2.50 leaves (2·15 − 12.50)/10.
    articulo(QStringLiteral("A"), 15, test::m({ { "Precio Medio Compra", 2 }, { "Ultimo Precio Compra", 2.5 } }));
    // Z holds 4 and the line takes all 4 away. Its value would be 4·3 − 4·1 = 8 over a stock of 0,
    // so the average has to become 0 and not a division by zero.
    articulo(QStringLiteral("Z"), 4, test::m({ { "Precio Medio Compra", 3 } }));
    // N keeps no stock, so the purchase moved nothing in it and the delete must not take anything
    // out: 9 and 3 stay.
    articulo(QStringLiteral("N"), 9, test::m({ { "Precio Medio Compra", 3 }, { "No Actualizar Stock", true } }));
    // Note 200 names the invoice in its own head, but no line of the invoice refers to it. The
    // others are referred to, with 15 also being the beginning of 156.
    for (int n : { 7, 15, 156, 200 })
        documento(QStringLiteral("Albaranes de Compra"), n,
            test::m({ { "Proveedor", 5 }, { "Facturado", true }, { "Documento", "En Factura Compra nº 1" } }), {});
    // Lines of quantity 0 hold the references, in both spellings: ALBARA with the number and
    // ALBARAN with the number. A match by prefix would confuse ALBARA15 with ALBARA156.
    documento(kFacturasDeCompra, 1, test::m({ { "Proveedor", 5 } }),
        { { "A", 5, 2.5 }, { "Z", 4, 1 }, { "N", 1, 1 }, { "ALBARA15", 0, 0 }, { "ALBARA156", 0, 0 },
            { "ALBARAN7", 0, 0 } });
    // A plain payment of invoice 1 and a rectifying invoice 1's payment.
    movimiento(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 1, 10,
        test::m({ { "Factura", 1 }, { "Rectificativa", false } }));
    // Same table and same invoice number, told apart by the Rectificativa flag alone. It must
    // outlive the delete of the plain invoice 1.
    movimiento(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 2, -10,
        test::m({ { "Factura", 1 }, { "Rectificativa", true } }));

    // The last argument asks for the payments to go with the document; false leaves them in the
    // table.
    elimina_documento_compra(kFacturasDeCompra, 1, true);

    EXPECT_DOUBLE_EQ(campo(QStringLiteral("A"), QStringLiteral("Stock")), 10);
    EXPECT_NEAR(campo(QStringLiteral("A"), QStringLiteral("Precio Medio Compra")), 1.75, 1e-6);
    // The last purchase price is not taken back. The average can be worked out from the line that
    // leaves, but the price before it is stored nowhere here.
    EXPECT_NEAR(campo(QStringLiteral("A"), QStringLiteral("Ultimo Precio Compra")), 2.5, 1e-6);
    EXPECT_DOUBLE_EQ(campo(QStringLiteral("Z"), QStringLiteral("Stock")), 0);
    EXPECT_DOUBLE_EQ(campo(QStringLiteral("Z"), QStringLiteral("Precio Medio Compra")), 0);
    EXPECT_DOUBLE_EQ(campo(QStringLiteral("N"), QStringLiteral("Stock")), 9);
    EXPECT_DOUBLE_EQ(campo(QStringLiteral("N"), QStringLiteral("Precio Medio Compra")), 3);
    EXPECT_EQ(filas(QStringLiteral("Cabecera Albaranes de Compra"), QStringLiteral("[Facturado]=0 AND [Documento]=''")), 3);
    // Note 200 stays invoiced: the notes are freed by the references on the invoice's lines, not
    // by the text in their own heads.
    EXPECT_TRUE(db::toBool(valor(QStringLiteral("SELECT [Facturado] FROM [Cabecera Albaranes de Compra] WHERE [Numero]=200"))));
    EXPECT_EQ(filas(QStringLiteral("Pagos a Proveedores")), 1);
    // The payment left is number 2, the rectifying one.
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT [Numero Pago] FROM [Pagos a Proveedores]"))), 2);
    EXPECT_EQ(filas(QStringLiteral("Lineas Facturas de Compra")), 0);
    EXPECT_EQ(filas(QStringLiteral("Cabecera Facturas de Compra")), 0);
}

// A document's lines beside plain articles: a size and colour row (only the
// first of its kind moves), a compound article's components, one article on
// two lines (each line takes the average in turn) and a reference written in
// another case; the re-save changes nothing and the delete takes it all back.
TEST_F(Compras, SizesComponentsAndRepeatedArticlesThroughSaveAndDelete)
{
    // Two rows share size M and colour Rojo, with 1 and 5. A line of 3 must bring the first to 4
    // and leave the second at 5; the L row shows that another size does not move.
    articulo(QStringLiteral("T"), 0);
    carpeta.añade_filas(QStringLiteral("Articulos por Tallas"),
        { test::m({ { "Articulo", "T" }, { "Linea", 1 }, { "Talla", "M" }, { "Color", "Rojo" }, { "Cantidad", 1 } }),
            test::m({ { "Articulo", "T" }, { "Linea", 2 }, { "Talla", "M" }, { "Color", "Rojo" }, { "Cantidad", 5 } }),
            test::m(
                { { "Articulo", "T" }, { "Linea", 3 }, { "Talla", "L" }, { "Color", "Azul" }, { "Cantidad", 0 } }) });
    // Buying 2 of the compound K brings in its components by their quantities: CA from 1 to 1 +
    // 2·2 = 5 and CB from 1 to 1 + 2·0.5 = 2. K's own stock moves too, from 10 to 12.
    articulo(QStringLiteral("K"), 10, test::m({ { "Compuesto", true } }));
    articulo(QStringLiteral("CA"), 1);
    articulo(QStringLiteral("CB"), 1);
    carpeta.añade_filas(QStringLiteral("Articulos Compuestos"),
        { test::m({ { "Articulo", "K" }, { "Linea", 1 }, { "Referencia", "CA" }, { "Cantidad", 2 } }),
            test::m({ { "Articulo", "K" }, { "Linea", 2 }, { "Referencia", "CB" }, { "Cantidad", 0.5 } }) });
    articulo(QStringLiteral("R"), 10, test::m({ { "Precio Medio Compra", 2 } }));

    // Reads a size row by its line number, since size and colour would match two rows.
    const auto talla = [this](int linea) {
        return db::toDouble(
            valor(QStringLiteral("SELECT [Cantidad] FROM [Articulos por Tallas] WHERE [Articulo]='T' AND [Linea]=?"),
                { linea }));
    };
    // Takes the expected stocks in the order T, K, CA, CB, R, then R's average. The last value is
    // what the first size row has gained over its initial 1; the other two rows must stand still
    // whatever happens.
    const auto comprueba = [&](double t, double k, double ca, double cb, double r, double medio_r, double tallas) {
        EXPECT_DOUBLE_EQ(campo(QStringLiteral("T"), QStringLiteral("Stock")), t);
        EXPECT_DOUBLE_EQ(campo(QStringLiteral("K"), QStringLiteral("Stock")), k);
        EXPECT_DOUBLE_EQ(campo(QStringLiteral("CA"), QStringLiteral("Stock")), ca);
        EXPECT_DOUBLE_EQ(campo(QStringLiteral("CB"), QStringLiteral("Stock")), cb);
        EXPECT_DOUBLE_EQ(campo(QStringLiteral("R"), QStringLiteral("Stock")), r);
        EXPECT_NEAR(campo(QStringLiteral("R"), QStringLiteral("Precio Medio Compra")), medio_r, 1e-6);
        EXPECT_DOUBLE_EQ(talla(1), 1 + tallas);
        EXPECT_DOUBLE_EQ(talla(2), 5);
        EXPECT_DOUBLE_EQ(talla(3), 0);
    };

    LineaDocumentoCompra t = linea(QStringLiteral("T"), 3, 2);
    t.talla = QStringLiteral("M");
    t.color = QStringLiteral("Rojo");
    // R: 10 at 4 over 10 at 2 gives 3; then 10 at 1 over 20 at 3 gives 70/30.
    const DocumentoCompra d = factura(4,
        { t, linea(QStringLiteral("K"), 2, 5), linea(QStringLiteral("R"), 10, 4), linea(QStringLiteral("r"), 10, 1) });
    guarda_documento_compra(d, true, {});
    {
        SCOPED_TRACE("saved");
        comprueba(3, 12, 5, 2, 30, 70.0 / 30, 3);
    }
    // Both lines of R set the last price, and the later one, at 1, is the one that stays. The
    // order of the lines is therefore part of the result.
    EXPECT_NEAR(campo(QStringLiteral("R"), QStringLiteral("Ultimo Precio Compra")), 1, 1e-6);
    guarda_documento_compra(d, false, {});
    {
        SCOPED_TRACE("saved again");
        comprueba(3, 12, 5, 2, 30, 70.0 / 30, 3);
    }
    // Undoes four kinds of movement at once; the check after it holds the very figures the
    // articles were created with.
    elimina_documento_compra(kFacturasDeCompra, 4, true);
    {
        SCOPED_TRACE("deleted");
        comprueba(0, 10, 1, 1, 10, 2, 0);
    }
}

// A stored document of the other currency keeps it on every save, and the
// prices it sets on its article come in converted once, to the four decimals
// a price keeps: the last purchase price, the supplier's slot, the sale
// prices from their margins and the average, which its delete takes back.
TEST_F(Compras, ADocumentOfTheOtherCurrencySetsTheArticlesPricesConvertedOnce)
{
    // PVP 1 is checked below, so the sale prices have to follow the purchase here.
    estado().ActualizarPvp = true;
    // In principal and moneda, 1 is the peseta and 2 the euro.
    struct Caso {
        const char* tipo;
        int principal, moneda;
        double precio, dto, medio; // the line's price and discount, the average before
        double neto; // the net price in the main currency
    };
    // 1.55 euros · 166.386 = 257.8983 pesetas. With 10 % off, 1.395 · 166.386 = 232.1085. The
    // other way, 99 / 166.386 = 0.5950 and 327 / 166.386 = 1.9653. The last row has one currency
    // on both sides and must come through unconverted.
    const Caso casos[] = {
        { "Facturas de Compra", 1, 2, 1.55, 0, 300, 257.8983 },
        { "Albaranes de Compra", 1, 2, 1.55, 10, 300, 232.1085 },
        { "Notas de Compra", 2, 1, 99, 0, 2, 0.5950 },
        { "Albaranes de Compra", 2, 1, 327, 0, 2, 1.9653 },
        { "Facturas de Compra", 2, 2, 1.55, 0, 2, 1.55 },
    };
    int n = 0;
    for (const Caso& c : casos) {
        const QString tipo = QString::fromLatin1(c.tipo);
        SCOPED_TRACE(testing::Message() << c.tipo << ", principal " << c.principal << ", documento " << c.moneda);
        estado().MonedaPrincipal = c.principal;
        const QString ref = QStringLiteral("M%1").arg(++n);
        articulo(
            ref, 10, test::m({ { "Precio Medio Compra", c.medio }, { "Proveedor 1", 5 }, { "Beneficio PVP 1", 50 } }));
        // The head is put in beforehand because the currency of a stored document is read from
        // there. A document saved as new would get the main currency, and there would be nothing
        // to convert.
        carpeta.añade_fila(QStringLiteral("Cabecera ") + tipo,
            test::m({ { "Numero", n }, { "Fecha", QDate(2024, 3, 5) }, { "Proveedor", 5 }, { "Moneda", c.moneda } }));
        LineaDocumentoCompra l = linea(ref, 2, c.precio, c.dto);
        // Delivery notes are saved and deleted by functions of their own, with DocCompra; the
        // other two kinds share DocumentoCompra and differ in tipo.
        if (tipo == kDocAlbaranesCompra) {
            DocCompra d;
            d.numero = n;
            d.fecha = QDate(2024, 3, 5);
            d.proveedor = 5;
            d.lineas.push_back({ l, 0 });
            guarda_doc_compra(d, false);
        } else {
            DocumentoCompra d = factura(n, { l });
            d.tipo = tipo;
            guarda_documento_compra(d, false, {});
        }
        EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Moneda FROM [Cabecera %1] WHERE Numero=?").arg(tipo), { n })),
            c.moneda);
        const Currency neto = Currency::fromDouble(c.neto);
        // Compared as Currency, so both sides are held to its four decimals and the binary
        // remainder of the column read as a double does not count.
        EXPECT_EQ(Currency::fromDouble(campo(ref, QStringLiteral("Ultimo Precio Compra"))), neto);
        EXPECT_EQ(Currency::fromDouble(campo(ref, QStringLiteral("Precio Compra Proveedor"))), neto);
        EXPECT_NEAR(campo(ref, QStringLiteral("PVP 1")), c.neto * 1.5, 1e-3);
        // For the first case this is (10·300 + 2·257.8983)/12, about 292.983. Taking the 1.55 as
        // pesetas would give about 250.26, far outside the tolerance.
        EXPECT_NEAR(campo(ref, QStringLiteral("Precio Medio Compra")), (10 * c.medio + 2 * c.neto) / 12, 1e-3);
        EXPECT_DOUBLE_EQ(campo(ref, QStringLiteral("Stock")), 12);
        if (tipo == kDocAlbaranesCompra)
            elimina_doc_compra(tipo, n);
        else
            elimina_documento_compra(tipo, n, true);
        // The delete has to convert the stored line just as the save did. Taking out another value
        // than went in would leave the average off.
        EXPECT_NEAR(campo(ref, QStringLiteral("Precio Medio Compra")), c.medio, 1e-3);
        EXPECT_DOUBLE_EQ(campo(ref, QStringLiteral("Stock")), 10);
    }
}

// A line whose amount rounds away from what its net price times its quantity
// added: saved, saved again five times as it is and deleted, each save gives
// the same average and the delete gives back the one before, in either
// currency.
TEST_F(Compras, ReSavesAndTheDeleteGiveTheAverageBackExactly)
{
    struct Caso {
        const char* nombre;
        int principal, moneda;
        double q, precio, dto, medio;
        double neto; // in the main currency
    };
    // 1.2345 less 10 % is 1.11105, rounded to 1.1111. Three of them added 3.3333; a line amount of
    // 3.33 taken out at the delete would leave (23.3333 − 3.33)/10, about 2.00033 and not 2. In
    // the last case the discount is rounded first: 0.7194 · 166.386 = 119.6981, while an unrounded
    // 0.7193725 would give 119.6935.
    const Caso casos[] = {
        { "euros", 2, 2, 3, 1.2345, 10, 2, 1.1111 },
        { "pesetas note in euros", 2, 1, 7, 327, 12.5, 2, 1.7196 },
        { "pesetas", 1, 1, 3, 99.9999, 33, 300, 66.9999 },
        { "euros note in pesetas", 1, 2, 3, 0.7777, 7.5, 300, 119.6981 },
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        estado().MonedaPrincipal = c.principal;
        const QString ref = QStringLiteral("V%1").arg(++n);
        articulo(ref, 10, test::m({ { "Precio Medio Compra", c.medio } }));
        carpeta.añade_fila(QStringLiteral("Cabecera Notas de Compra"),
            test::m({ { "Numero", n }, { "Fecha", QDate(2024, 3, 5) }, { "Proveedor", 5 }, { "Moneda", c.moneda } }));
        DocumentoCompra d = factura(n, { linea(ref, c.q, c.precio, c.dto) });
        d.tipo = kNotasDeCompra;
        // For the first case (10·2 + 3·1.1111)/13, about 1.794869.
        const double medio = (10 * c.medio + c.q * c.neto) / (10 + c.q);
        // The first round adds the line to a document that has a head but no lines; the five that
        // follow take the same line out and in again, so an error in either half would grow from
        // round to round.
        for (int vez = 0; vez < 6; ++vez) {
            guarda_documento_compra(d, false, {});
            // The tolerance is far below four decimals. An average stored as 1.7949 would be off
            // by about 0.00003 and fail.
            EXPECT_NEAR(campo(ref, QStringLiteral("Precio Medio Compra")), medio, 1e-9) << "save " << vez + 1;
        }
        elimina_documento_compra(kNotasDeCompra, n, true);
        EXPECT_NEAR(campo(ref, QStringLiteral("Precio Medio Compra")), c.medio, 1e-9);
        EXPECT_NEAR(campo(ref, QStringLiteral("Stock")), 10, 1e-9);
    }
}

// Quantities of two decimals add up in binary with a remainder: two notes
// bought and deleted leave the stock at exactly nothing and so no average,
// whichever goes first; a return that empties the stock leaves no average.
TEST_F(Compras, StockBoughtAndTakenBackComesToExactlyNothing)
{
    articulo(QStringLiteral("A"), 0);
    articulo(QStringLiteral("B"), 0);
    // 0.3 − 0.1 − 0.2 is about −2.8e-17 in binary, not 0. Left like that, the stock would not
    // count as empty and the average would be a division by next to nothing.
    articulo(QStringLiteral("C"), 0.3, test::m({ { "Precio Medio Compra", 2 } }));
    const auto nota = [&](int32_t n, std::vector<LineaDocumentoCompra> lineas) {
        DocumentoCompra d = factura(n, std::move(lineas));
        d.tipo = kNotasDeCompra;
        guarda_documento_compra(d, true, {});
    };
    // A and B carry mirrored lines, 0.1 then 0.2 and 0.2 then 0.1. Deleting the notes in one order
    // therefore takes the quantities out in both orders.
    nota(1, { linea(QStringLiteral("A"), 0.1, 1), linea(QStringLiteral("B"), 0.2, 2) });
    nota(2, { linea(QStringLiteral("A"), 0.2, 2), linea(QStringLiteral("B"), 0.1, 1), linea(QStringLiteral("C"), -0.1, 3) });
    nota(3, { linea(QStringLiteral("C"), -0.2, 3) });
    // EXPECT_EQ and not a tolerance: the remainder itself is what must not be there.
    EXPECT_EQ(campo(QStringLiteral("C"), QStringLiteral("Stock")), 0);
    EXPECT_EQ(campo(QStringLiteral("C"), QStringLiteral("Precio Medio Compra")), 0);
    // Three purchases of 0.1 on top of 0.3, then deleted again. The stock must be the very double
    // 0.3 afterwards, though six additions and subtractions lie between.
    for (int vez = 0; vez < 3; ++vez)
        nota(4 + vez, { linea(QStringLiteral("A"), 0.1, 1) });
    for (int vez = 0; vez < 3; ++vez)
        elimina_documento_compra(kNotasDeCompra, 4 + vez, true);
    EXPECT_EQ(campo(QStringLiteral("A"), QStringLiteral("Stock")), 0.3);
    // What is left is 0.1 at 1 and 0.2 at 2: a value of 0.5 over a stock of 0.3.
    EXPECT_NEAR(campo(QStringLiteral("A"), QStringLiteral("Precio Medio Compra")), 0.5 / 0.3, 1e-12);
    elimina_documento_compra(kNotasDeCompra, 1, true);
    elimina_documento_compra(kNotasDeCompra, 2, true);
    for (const char* ref : { "A", "B" }) {
        SCOPED_TRACE(ref);
        EXPECT_EQ(campo(QString::fromLatin1(ref), QStringLiteral("Stock")), 0);
        EXPECT_EQ(campo(QString::fromLatin1(ref), QStringLiteral("Precio Medio Compra")), 0);
    }
}

// Many seeded documents of the three purchase kinds in both currencies, on
// articles of random stock and average: saved, saved again as they are,
// changed, saved again and deleted. After every step each article's average
// is the exact one, reckoned here in whole numbers, and after the delete the
// stock and average are those before.
TEST_F(Compras, TheAverageFollowsEverySaveAndTheDeleteGivesItBack)
{
    using Entero = __int128;
    // Halves away from zero, as a price of four decimals is rounded.
    const auto divide = [](Entero num, Entero den) {
        // Moves the sign to the numerator, so the rounding below works on magnitudes and puts the
        // sign back at the end.
        if (den < 0) {
            num = -num;
            den = -den;
        }
        const Entero a = num < 0 ? -num : num;
        // Adds half the divisor before dividing, with both sides doubled to stay whole. 111105000
        // over 10000 is 11110.5, and (222210000 + 10000)/20000 gives 11111. Integer division alone
        // would give 11110.
        const Entero q = (2 * a + den) / (2 * den);
        return num < 0 ? -q : q;
    };
    struct Linea {
        // Index into refs and antes, from 0 to kArticulos − 1.
        int articulo;
        int64_t q; // hundredths
        int64_t precio; // ten-thousandths
        int64_t dto; // hundredths of a percent
    };
    // An article as the reckoning holds it: stock in hundredths and stock
    // times average in millionths, so the average is valor / (stock · 10⁴).
    struct Exacto {
        int64_t stock = 0;
        Entero valor = 0;
        bool con_regla = false; // a stock or an average of 0 was met: no way back
    };
    // The seed is fixed, so a failing case comes back on the next run. The standard leaves
    // uniform_int_distribution's method open, so another standard library may draw other documents
    // from the same seed.
    std::mt19937_64 azar(20261231);
    // Both ends are included.
    const auto entre = [&](int64_t a, int64_t b) { return std::uniform_int_distribution<int64_t>(a, b)(azar); };
    // Few articles for the number of lines, so one document often has several lines of the same
    // article, each starting from the average the one before left.
    const int kArticulos = 3;
    // Cases run, and cases in which the state after the delete was checked as well.
    int cuantos = 0, vueltos = 0;
    for (int caso = 0; caso < 600; ++caso) {
        const int principal = caso % 2 ? 1 : 2;
        // 3 − principal swaps 1 and 2, which makes about half of the documents foreign to the main
        // currency.
        const int moneda = entre(0, 1) ? principal : 3 - principal;
        // The kind goes by thirds and the main currency by halves, so six cases in a row cover
        // each pairing of the two.
        const QString tipo = caso % 3 == 0 ? kDocAlbaranesCompra : caso % 3 == 1 ? kFacturasDeCompra : kNotasDeCompra;
        SCOPED_TRACE(testing::Message() << "case " << caso << ", " << tipo.toStdString() << ", main " << principal
                                        << ", document " << moneda);
        estado().MonedaPrincipal = principal;
        const int32_t numero = caso + 1;
        // The net price in the main currency: the discount off the price,
        // then converted once (166.386 pesetas to the euro), each to four decimals.
        const auto neto = [&](const Linea& l) {
            // 12345 with a discount of 1000, that is 1.2345 less 10.00 %, gives 111105000/10000,
            // rounded to 11111.
            const Entero n = divide(Entero(l.precio) * (10000 - l.dto), 10000);
            if (moneda == principal)
                return n;
            // The rate is held as 1663860 ten-thousandths. 2861250 (286.125 pesetas) becomes
            // 17196, or 1.7196 euros; 15500 (1.55 euros) becomes 2578983, or 257.8983 pesetas.
            return moneda == 1 ? divide(n * 10000, 1663860) : divide(n * 1663860, 10000);
        };
        const auto version = [&] {
            // One to four lines, with quantities from −5.00 to 50.00, so returns are among them.
            // About one line in four has a discount. The values stand in a braced list, which C++
            // evaluates left to right, so the draws fall in a fixed order.
            std::vector<Linea> v;
            for (int64_t i = entre(1, 4); i > 0; --i)
                v.push_back({ int(entre(0, kArticulos - 1)), entre(-500, 5000), entre(1, principal == 1 ? 50000000 : 500000),
                    entre(0, 3) ? 0 : entre(1, 5000) });
            for (Linea& l : v)
                if (l.q == 0)
                    l.q = 1;
            return v;
        };
        const std::vector<Linea> primera = version();
        // The changed version drops the first line, shifts the others a little and adds new ones,
        // so one save has to remove, alter and insert. The erase is valid because version() gives
        // at least one line.
        std::vector<Linea> segunda = primera;
        segunda.erase(segunda.begin());
        for (Linea& l : segunda)
            l.q += entre(-100, 100), l.precio += entre(0, 1000), l.dto = entre(0, 1) ? l.dto : entre(0, 5000);
        for (const Linea& l : version())
            segunda.push_back(l);
        // A shift can bring a quantity to 0, as 50 − 50 does; such a line would move nothing, so
        // it gets 7 hundredths instead.
        for (Linea& l : segunda)
            if (l.q == 0)
                l.q = 7;

        // Stock far from 0 either side and an average above 0, so every
        // step stays on the weighted formula.
        int64_t movido = 0;
        for (const Linea& l : primera)
            movido += std::llabs(l.q);
        for (const Linea& l : segunda)
            movido += std::llabs(l.q);
        Exacto antes[kArticulos];
        QString refs[kArticulos];
        for (int a = 0; a < kArticulos; ++a) {
            refs[a] = QStringLiteral("P%1-%2").arg(caso).arg(a);
            // The stock lies at least 1.00 further from 0 than the lines can move it: with movido
            // at 3000 it is 3100 or more, or −3100 or less, and whatever part of the lines is in,
            // it keeps its sign. About one article in five is negative.
            antes[a].stock = (entre(0, 4) ? 1 : -1) * entre(movido + 100, movido + 100000);
            const int64_t medio = entre(1, principal == 1 ? 5000000 : 100000);
            // Stock and average are multiplied as whole numbers, and the same two go into the
            // table divided by 100 and 10000, so both sides start from the same figures.
            antes[a].valor = Entero(antes[a].stock) * medio;
            base().execute(QStringLiteral("INSERT INTO [Articulos] ([Referencia], [Stock], [Precio Medio Compra], "
                                          "[No Actualizar Stock], [Compuesto]) VALUES (?,?,?,?,?)"),
                { refs[a], antes[a].stock / 100.0, medio / 10000.0, false, false });
        }
        // The head has to be there before the first save: all saves below are of a stored
        // document, and its currency comes from this row.
        base().execute(QStringLiteral("INSERT INTO [Cabecera %1] ([Numero], [Fecha], [Proveedor], [Moneda]) "
                                      "VALUES (?,?,?,?)")
                           .arg(tipo),
            { numero, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 5, moneda });

        const auto guarda = [&](const std::vector<Linea>& v) {
            std::vector<LineaDocumentoCompra> lineas;
            // Here the whole numbers turn into the doubles the program works with; the reckoning
            // in con() stays in whole numbers.
            for (const Linea& l : v)
                lineas.push_back(linea(refs[l.articulo], l.q / 100.0, l.precio / 10000.0, l.dto / 100.0));
            if (tipo == kDocAlbaranesCompra) {
                DocCompra d;
                d.numero = numero;
                d.fecha = QDate(2024, 3, 5);
                d.proveedor = 5;
                for (const LineaDocumentoCompra& l : lineas)
                    d.lineas.push_back({ l, 0 });
                guarda_doc_compra(d, false);
            } else {
                DocumentoCompra d = factura(numero, lineas);
                d.tipo = tipo;
                guarda_documento_compra(d, false, {});
            }
        };
        // What the articles hold with the lines of v taken in over the stock before.
        const auto con = [&](const std::vector<Linea>* v) {
            // Starts from the state before the document each time, so an error in one step cannot
            // hide in the expectation for the next. A null v gives that state itself, which is
            // what the delete must restore.
            std::vector<Exacto> r(antes, antes + kArticulos);
            if (v)
                for (const Linea& l : *v) {
                    Exacto& x = r[size_t(l.articulo)];
                    const Entero n = neto(l);
                    // The same three rules as in the table of single lines: a stock that comes to
                    // 0 loses its value, an article without value takes the net price for its
                    // whole stock, and otherwise quantity times net price is added. The first two
                    // forget the average there was, so a delete cannot work back to it.
                    if (x.stock + l.q == 0) {
                        x.valor = 0;
                        x.con_regla = true;
                    } else if (x.valor == 0) {
                        x.valor = Entero(x.stock + l.q) * n;
                        x.con_regla = true;
                    } else
                        x.valor += Entero(l.q) * n;
                    // Comes last, because the conditions above need the stock as it was before
                    // this line.
                    x.stock += l.q;
                }
            return r;
        };
        // Shared by all checks of the case and, once set, stays set: one step off the weighted
        // formula is enough to lose the way back.
        bool con_regla = false;
        const auto comprueba = [&](const char* paso, const std::vector<Exacto>& e) {
            for (int a = 0; a < kArticulos; ++a) {
                con_regla = con_regla || e[size_t(a)].con_regla;
                // An empty stock has an average of 0 and must not reach the division. Otherwise
                // millionths over hundredths times 10000 gives the price in whole units.
                const long double exacto = e[size_t(a)].stock == 0
                    ? 0
                    : static_cast<long double>(e[size_t(a)].valor) / (static_cast<long double>(e[size_t(a)].stock) * 10000);
                const double medio = campo(refs[a], QStringLiteral("Precio Medio Compra"));
                // The tolerance grows with the average above 1, since a double holds a fixed
                // number of digits and not of decimals: at 500 it is 5e-7.
                EXPECT_NEAR(medio, double(exacto), 1e-9 * std::max(1.0L, std::fabs(exacto)))
                    << paso << ", article " << a;
                // Exact on purpose: a stock of two decimals must be the same double that dividing
                // the hundredths by 100 gives, with no remainder from the sums.
                EXPECT_EQ(campo(refs[a], QStringLiteral("Stock")), e[size_t(a)].stock / 100.0)
                    << paso << ", article " << a;
            }
        };
        guarda(primera);
        comprueba("saved", con(&primera));
        guarda(primera);
        comprueba("saved again", con(&primera));
        guarda(segunda);
        comprueba("changed", con(&segunda));
        guarda(segunda);
        comprueba("changed, saved again", con(&segunda));
        if (tipo == kDocAlbaranesCompra)
            elimina_doc_compra(tipo, numero);
        else
            elimina_documento_compra(tipo, numero, true);
        ++cuantos;
        // By now the four checks above have set con_regla if any version met one of those rules;
        // such a case has no defined average to come back to and is not compared.
        if (!con_regla) {
            ++vueltos;
            comprueba("deleted", con(nullptr));
        }
        // Stops at the first failing case, so its trace is not buried under hundreds that follow.
        if (HasFailure())
            break;
    }
    // Nearly every case stays on the weighted formula all the way.
    EXPECT_GT(vueltos, cuantos * 9 / 10);
}

// The payments a stored document of the other currency writes again are in
// its currency, as their amounts are.
TEST_F(Compras, ThePaymentsOfAStoredDocumentAreInItsCurrency)
{
    estado().MonedaPrincipal = 1;
    // A stored euro invoice in a company whose main currency is the peseta.
    carpeta.añade_fila(QStringLiteral("Cabecera Facturas de Compra"),
        test::m({ { "Numero", 3 }, { "Fecha", QDate(2024, 3, 5) }, { "Proveedor", 5 }, { "Moneda", 2 } }));
    PagoCompra p;
    p.vencimiento = QDate(2024, 4, 5);
    p.importe = Currency::fromDouble(3.75);
    // An empty list of previous payments, passed by pointer, is not the same as no list. With it a
    // stored document writes the payments it is given; without it, as in the earlier test, they
    // are left alone.
    const std::vector<PagoCompra> ninguno;
    guarda_documento_compra(factura(3, { linea(QStringLiteral("X"), 2, 1.55) }), false, { p }, {}, &ninguno);
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Moneda FROM [Pagos a Proveedores] WHERE Factura=3"))), 2);
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Moneda FROM [Cabecera Facturas de Compra] WHERE Numero=3"))), 2);
    // A new one is in the main currency, and so are its payments.
    guarda_documento_compra(factura(4, { linea(QStringLiteral("X"), 1, 300) }), true, { p });
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Moneda FROM [Pagos a Proveedores] WHERE Factura=4"))), 1);
    EXPECT_EQ(db::toLong(valor(QStringLiteral("SELECT Moneda FROM [Cabecera Facturas de Compra] WHERE Numero=4"))), 1);
}

// Kept, they name no document: none that takes the number later has them.
// A rectifying invoice's payment of the same number is not the invoice's.
TEST_F(Compras, ADeleteWithoutPaymentsKeepsThem)
{
    documento(kNotasDeCompra, 2, test::m({ { "Proveedor", 5 } }), {});
    movimiento(QStringLiteral("Pagos de Notas de Compra"), QStringLiteral("Numero Pago"), 1, 10, test::m({ { "Factura", 2 } }));
    elimina_documento_compra(kNotasDeCompra, 2, false);
    // The payment stays in the table, but its invoice number goes to 0. Keeping the 2 would hand
    // it to the next note saved under that number.
    EXPECT_EQ(filas(QStringLiteral("Pagos de Notas de Compra"), QStringLiteral("[Factura]=0")), 1);
    EXPECT_EQ(filas(QStringLiteral("Cabecera Notas de Compra")), 0);

    documento(kFacturasDeCompra, 3, test::m({ { "Proveedor", 5 } }), {});
    movimiento(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 1, 10,
        test::m({ { "Factura", 3 }, { "Rectificativa", false } }));
    movimiento(QStringLiteral("Pagos a Proveedores"), QStringLiteral("Numero Pago"), 2, -10,
        test::m({ { "Factura", 3 }, { "Rectificativa", true } }));
    elimina_documento_compra(kFacturasDeCompra, 3, false);
    EXPECT_EQ(filas(QStringLiteral("Pagos a Proveedores"), QStringLiteral("[Factura]=0 AND [Numero Pago]=1")), 1);
    // The rectifying payment still carries its 3, so the release must look at the flag as well as
    // at the number.
    EXPECT_EQ(filas(QStringLiteral("Pagos a Proveedores"), QStringLiteral("[Factura]=3 AND [Numero Pago]=2")), 1);
}

// Follows delivery notes from pending to invoiced and back, with totals, references and marks
// checked on the way.
TEST_F(Compras, TwoNotesRegisteredIntoOneInvoice)
{
    documento(QStringLiteral("Albaranes de Compra"), 11,
        test::m({ { "Proveedor", 5 }, { "Facturado", false }, { "Fecha", QDate(2024, 2, 1) } }), { { "A", 2, 10 } });
    // The fourth value of a line is the discount and the fifth the tax. The total is 10·1.21 +
    // 5·1.10 = 12.10 + 5.50 = 17.60, so the tax has to be worked out by rate and not on the sum.
    documento(QStringLiteral("Albaranes de Compra"), 12, test::m({ { "Proveedor", 5 }, { "Facturado", false } }),
        { { "A", 1, 10 }, { "A", 1, 5, 0, 10 } });
    // Pending too, but of supplier 6, so it must not show up in the list for supplier 5.
    documento(QStringLiteral("Albaranes de Compra"), 13, test::m({ { "Proveedor", 6 }, { "Facturado", false } }), {});
    const std::vector<AlbaranPendiente> pendientes = albaranes_pendientes_proveedor(5);
    ASSERT_EQ(pendientes.size(), 2u);
    EXPECT_EQ(pendientes[0].numero, 11);
    EXPECT_EQ(pendientes[0].total, Currency::fromDouble(24.20));
    // 10 at 21 % and 5 at 10 %.
    EXPECT_EQ(pendientes[1].total, Currency::fromDouble(17.60));

    RegistroAlbaranes r;
    r.fecha = QDate(2024, 3, 5);
    r.proveedor = 5;
    // Note 11 is given twice and must give one reference line: the invoice ends with two lines,
    // not three.
    r.albaranes = { 11, 12, 11 };
    PagoCompra p;
    // The sum of both notes, 24.20 + 17.60.
    p.importe = Currency::fromDouble(41.80);
    r.pagos = { p };
    const int32_t n = registra_albaranes_proveedor(r);
    EXPECT_EQ(n, 1);
    auto c = base().openCursor(
        QStringLiteral("SELECT [Articulo] FROM [Lineas Facturas de Compra] WHERE [Numero]=1 ORDER BY [Linea]"));
    ASSERT_FALSE(c->eof());
    EXPECT_EQ(db::toText(c->value(0)), QStringLiteral("ALBARA11"));
    c->moveNext();
    EXPECT_EQ(db::toText(c->value(0)), QStringLiteral("ALBARA12"));
    c.reset();
    // The invoice holds the two references and no articles: the goods belong to the notes' own
    // lines.
    EXPECT_EQ(filas(QStringLiteral("Lineas Facturas de Compra")), 2);
    EXPECT_EQ(filas(QStringLiteral("Cabecera Albaranes de Compra"),
                  QStringLiteral("[Facturado]<>0 AND [Documento]='En Factura Compra nº 1'")),
        2);
    // The wording differs from that of an invoice saved directly, which reads Pago Factura without
    // Compra.
    EXPECT_EQ(db::toText(valor(QStringLiteral("SELECT [Descripcion] FROM [Pagos a Proveedores] WHERE [Factura]=1"))),
        QStringLiteral("Pago Factura Compra nº 1 del 05-03-2024"));
    EXPECT_TRUE(albaranes_pendientes_proveedor(5).empty());

    // The invoice's delete frees both notes again.
    elimina_documento_compra(kFacturasDeCompra, 1, true);
    EXPECT_EQ(albaranes_pendientes_proveedor(5).size(), 2u);
}

// The list of pending notes can be out of date by the time it is registered, so the registration
// has to check each note again and take all of them or none.
TEST_F(Compras, ANoteTakenByAnotherTerminalRefusesTheRegistration)
{
    for (int n : { 21, 22 })
        documento(QStringLiteral("Albaranes de Compra"), n, test::m({ { "Proveedor", 5 }, { "Facturado", false } }),
            { { "A", 1, 1 } });
    ASSERT_EQ(albaranes_pendientes_proveedor(5).size(), 2u);
    {
        // A second connection to the same file plays the other terminal. The block closes it
        // before the registration begins.
        auto otra = abrir_base_datos(carpeta.ruta(test::kEmpresa01));
        otra->execute(QStringLiteral("UPDATE [Cabecera Albaranes de Compra] SET [Facturado]=? WHERE [Numero]=22"),
            db::Params { true });
    }
    RegistroAlbaranes r;
    r.fecha = QDate(2024, 3, 5);
    r.proveedor = 5;
    r.albaranes = { 21, 22 };
    try {
        registra_albaranes_proveedor(r);
        FAIL() << "a note invoiced meanwhile was registered";
    } catch (const VqError& e) {
        // The message has to name the note at fault, so the user knows which one to take off.
        EXPECT_TRUE(e.descripcion().contains(QStringLiteral("22"))) << e.descripcion().toStdString();
    }
    EXPECT_EQ(filas(QStringLiteral("Cabecera Facturas de Compra")), 0);
    // Note 21 was free and comes first in the list, yet it must not stay marked once 22 is
    // refused.
    EXPECT_FALSE(db::toBool(valor(QStringLiteral("SELECT [Facturado] FROM [Cabecera Albaranes de Compra] WHERE [Numero]=21"))));
    // A note of another supplier is refused likewise.
    documento(QStringLiteral("Albaranes de Compra"), 23, test::m({ { "Proveedor", 6 }, { "Facturado", false } }), {});
    // 22 is left out, so the refusal can only come from 23.
    r.albaranes = { 21, 23 };
    EXPECT_THROW(registra_albaranes_proveedor(r), VqError);
}

// Due dates count from the invoice date and then move forward to the supplier's next payment day;
// the amounts must add up to the total to the cent.
TEST_F(Compras, ThePaymentScheduleFollowsTheMethodAndTheSuppliersDays)
{
    estado().EstadoEmpresa = QStringLiteral("Pendiente");
    carpeta.añade_fila(QStringLiteral("Proveedores"),
        test::m({ { "Codigo", 8 }, { "Dia Pago 1", 5 }, { "Dia Pago 2", 25 }, { "Banco", "BBVA" }, { "IBAN", "ES34" } }));
    // Three shares of 33.33 make 99.99 of 100. The days are counted from the invoice date, not
    // from the payment before: 40 gives 29 April, while 30 + 40 would give 29 May.
    carpeta.añade_fila(QStringLiteral("Formas de Pago"),
        test::m({ { "Codigo", 13 }, { "Numero Pagos", 3 }, { "Dias Pago 1", 30 }, { "Porcentaje Pago 1", 33.33 },
            { "Dias Pago 2", 40 }, { "Porcentaje Pago 2", 33.33 }, { "Dias Pago 3", 90 }, { "Porcentaje Pago 3", 33.33 } }));
    carpeta.añade_fila(QStringLiteral("Formas de Pago"),
        test::m({ { "Codigo", 14 }, { "Numero Pagos", 2 }, { "Dias Pago 1", 0 }, { "Porcentaje Pago 1", 40 },
            { "Dias Pago 2", 0 }, { "Porcentaje Pago 2", 40 } }));
    const Currency cien = Currency::fromDouble(100);

    // 20 March + 30 days (19 April) moves to the 25th; + 40 (29 April) to 5 May.
    const std::vector<PagoCompra> v = vencimientos_compra(13, QDate(2024, 3, 20), 8, cien);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].vencimiento, QDate(2024, 4, 25));
    EXPECT_EQ(v[1].vencimiento, QDate(2024, 5, 5));
    EXPECT_EQ(v[0].importe, Currency::fromDouble(33.33));
    // The last payment takes what is left, 100 − 2·33.33 = 33.34, so no cent is lost.
    EXPECT_EQ(v[2].importe, Currency::fromDouble(33.34));
    EXPECT_EQ(v[0].banco, QStringLiteral("BBVA"));
    EXPECT_EQ(v[0].iban, QStringLiteral("ES34"));
    EXPECT_EQ(v[0].estado, QStringLiteral("Pendiente"));

    // Shares adding up to 80: the last takes the rest. A supplier not on
    // file: no move, no bank. No method: no payments.
    const std::vector<PagoCompra> w = vencimientos_compra(14, QDate(2024, 3, 20), 99, cien);
    ASSERT_EQ(w.size(), 2u);
    // Its own share would be 40; it gets 100 − 40 = 60.
    EXPECT_EQ(w[1].importe, Currency::fromDouble(60));
    EXPECT_EQ(w[0].vencimiento, QDate(2024, 3, 20));
    EXPECT_TRUE(w[0].banco.isEmpty());
    EXPECT_TRUE(vencimientos_compra(0, QDate(2024, 3, 20), 8, cien).empty());
    // A code that is not on file behaves like code 0: an empty schedule and no error.
    EXPECT_TRUE(vencimientos_compra(77, QDate(2024, 3, 20), 8, cien).empty());
}

// Both spellings occur on stored lines, in either case. Text without a number after the prefix, or
// with another prefix, gives 0, which stands for no reference.
TEST_F(Compras, ReferenceNumbersInEitherForm)
{
    const std::pair<const char*, int32_t> casos[]
        = { { "ALBARA15", 15 }, { "ALBARAN15", 15 }, { "Albaran156", 156 }, { "ALBARA", 0 }, { "A15", 0 } };
    for (const auto& [texto, n] : casos)
        EXPECT_EQ(numero_albaran_referencia(QString::fromUtf8(texto)), n) << texto;
}

// The child half of the test below, run in a process of its own. It is a plain TEST without the
// fixture, so it sets up the state it needs by hand and works on the file the parent made.
TEST(ComprasHijo, GuardaHastaLaMarca)
{
    // The variable is set by the parent alone; in a normal run of the suite it is empty and the
    // test skips.
    const QString ruta = qEnvironmentVariable("VQ_COMPRAS_FICHERO");
    if (ruta.isEmpty())
        GTEST_SKIP() << "only as the child of ASaveKilledHalfWayLeavesTheFileAsBefore";
    test::TestEnvironment env;
    setProgramFolder(QFileInfo(ruta).absolutePath());
    estado().MonedaPrincipal = 2;
    estado().DecimalesEuros = 2;
    estado().DecimalesCantidades = 2;
    estado().BaseDatosEmpresa = abrir_base_datos(ruta);
    DocumentoCompra d;
    d.numero = 1;
    d.fecha = QDate(2024, 3, 5);
    d.proveedor = 5;
    LineaDocumentoCompra l;
    l.articulo = QStringLiteral("A");
    l.cantidad = 5;
    l.precio = Currency::fromDouble(4);
    d.lineas = { l };
    PagoCompra p;
    p.importe = Currency::fromDouble(20);
    // The callback runs inside the save, once it has written but before the writing is final. It
    // does not return, so the save is held at that point until the parent kills the process.
    guarda_documento_compra(d, true, { p }, [] {
        // Qt::endl also flushes. Without that the mark could sit in the buffer while the parent
        // waits for it.
        QTextStream(stdout) << "ESCRITO" << Qt::endl;
        for (;;)
            QThread::sleep(1);
    });
}

// The parent half: makes the file, lets the child be killed in mid-save and then looks at what a
// program opening the file afterwards finds.
TEST_F(Compras, ASaveKilledHalfWayLeavesTheFileAsBefore)
{
    articulo(QStringLiteral("A"), 10, test::m({ { "Precio Medio Compra", 2 } }));
    const QString ruta = carpeta.ruta(test::kEmpresa01);
    // Closes this process's connection, so the child has the file to itself; it is opened again
    // once the child is dead.
    estado().BaseDatosEmpresa.reset();
    // Hands over the test to run, the variable with the file's path and the mark to wait for.
    // ASSERT, because if the child never got to the mark the checks below would pass without
    // proving anything.
    ASSERT_TRUE(test::mata_hijo_en_marca(
        QStringLiteral("ComprasHijo.*"), QStringLiteral("VQ_COMPRAS_FICHERO"), ruta, "ESCRITO"));
    estado().BaseDatosEmpresa = abrir_base_datos(ruta);
    EXPECT_EQ(filas(QStringLiteral("Cabecera Facturas de Compra")), 0);
    EXPECT_EQ(filas(QStringLiteral("Lineas Facturas de Compra")), 0);
    EXPECT_EQ(filas(QStringLiteral("Pagos a Proveedores")), 0);
    // Had the goods-in been kept, the stock would be 15 and the average (10·2 + 5·4)/15, about
    // 2.67.
    EXPECT_DOUBLE_EQ(campo(QStringLiteral("A"), QStringLiteral("Stock")), 10);
    EXPECT_DOUBLE_EQ(campo(QStringLiteral("A"), QStringLiteral("Precio Medio Compra")), 2);
}

} // namespace
