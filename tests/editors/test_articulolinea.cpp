// An article typed into a document line: its price for the party's level,
// the offer on the document's date, the discount matrix, the taxes of the
// party's regime and the stock warning; and the pass after the quantity.
#include "editors/articulolinea.h"
#include "tests/editors/empresa_clientes_articulos.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::editores;

namespace {

const QDate kViernesOfertas(2024, 3, 1);
const QString kVentanaLineas = QStringLiteral("Facturas de Venta");

Currency importe_linea(const char* texto)
{
    Currency c;
    Currency::parse(QString::fromUtf8(texto), c);
    return c;
}

class ArticuloEnLinea : public test::EmpresaClientesArticulos {
protected:
    ArticuloLinea carga(const char* codigo, ClienteLineas cliente = {}, QDate fecha = kViernesOfertas)
    {
        return carga_articulo_en_linea(QString::fromUtf8(codigo), cliente, fecha, kVentanaLineas);
    }
};

TEST_F(ArticuloEnLinea, CargaLaLineaDelNivelDePrecioDelCliente)
{
    const ArticuloLinea l = carga("A1");
    ASSERT_TRUE(l.cargado());
    EXPECT_EQ(l.referencia, u"A1");
    EXPECT_EQ(l.descripcion, u"CAFE");
    EXPECT_EQ(l.coste, importe_linea("0.4"));
    EXPECT_EQ(carga_articulo_en_linea(
                  QStringLiteral("A1"), {}, kViernesOfertas, kVentanaLineas, QStringLiteral("Precio Medio Compra"))
                  .coste,
        importe_linea("0.35"));
    EXPECT_EQ(l.cantidad, 1);
    EXPECT_FALSE(l.aviso);
    EXPECT_TRUE(l.stock.avisar);
    EXPECT_EQ(l.stock.stock, 100);

    // Levels outside 2 to 9 price at level 1.
    const std::pair<int, const char*> niveles[]
        = { { 1, "1.1" }, { 0, "1.1" }, { 10, "1.1" }, { -2, "1.1" }, { 2, "1.2" }, { 9, "1.9" } };
    for (const auto& [tarifa, precio] : niveles)
        EXPECT_EQ(carga("A1", { tarifa, 1, QStringLiteral("I") }).precio, importe_linea(precio)) << tarifa;
}

TEST_F(ArticuloEnLinea, ImpuestosPorRegimenYDescuentoPorMatriz)
{
    struct Caso {
        const char* articulo;
        const char* regimen;
        double iva, re;
    } casos[] = {
        { "A1", "E", 0, 0 }, { "A1", "R", 10, 1.4 }, { "A1", "I", 10, 0 }, { "A1", "X", 10, 0 }, { "A1", "r", 10, 0 },
        { "T99", "R", 0, 0 }, // a tax type with no row
    };
    for (const Caso& c : casos) {
        const ArticuloLinea l = carga(c.articulo, { 1, 1, QString::fromUtf8(c.regimen) });
        EXPECT_DOUBLE_EQ(l.iva, c.iva) << c.articulo << c.regimen;
        EXPECT_DOUBLE_EQ(l.re, c.re) << c.articulo << c.regimen;
    }

    // "A1" is of category 3; "ST" of 1. The columns C03 and C20 hold 99: a
    // category 0 reads nothing.
    struct Descuento {
        const char* articulo;
        int32_t categoria;
        double descuento;
    } descuentos[] = {
        { "A1", 1, 7.5 }, { "A1", 2, 12 }, { "A1", 3, 0 }, // an empty cell
        { "A1", 0, 0 }, { "A1", 12, 0 }, // no column "C123"
        { "ST", 2, 0 }, { "OFQ", 2, 0 }, // the article has no category
    };
    for (const Descuento& d : descuentos)
        EXPECT_DOUBLE_EQ(carga(d.articulo, { 1, d.categoria, QStringLiteral("I") }).descuento, d.descuento)
            << d.articulo << " " << d.categoria;
}

TEST_F(ArticuloEnLinea, OfertasSegunFechaYCantidad)
{
    struct Caso {
        const char* articulo;
        QDate fecha;
        const char* precio;
    } casos[] = {
        { "OFI", kViernesOfertas, "4.5" }, // price 5, then 10 % off
        { "OFQ", kViernesOfertas, "10" }, // three for two: not for one unit
        { "OFV", QDate(2024, 3, 1), "7" }, // within its dates, whatever the weekday
        { "OFV", QDate(2024, 3, 10), "7" }, { "OFV", QDate(2024, 3, 11), "10" }, { "OFV", QDate(2024, 2, 29), "10" },
        { "OFD", QDate(2024, 3, 3), "7" }, // a Sunday
        { "OFD", QDate(2024, 3, 4), "10" }, { "OFD", QDate(), "10" }, // no date: day zero, a Saturday
        { "OFX", kViernesOfertas, "10" }, // an offer with no row
    };
    for (const Caso& c : casos)
        EXPECT_EQ(carga(c.articulo, {}, c.fecha).precio, importe_linea(c.precio))
            << c.articulo << " " << c.fecha.toString().toStdString();

    // Typing the quantity: the three-for-two price from three units on; fewer
    // afterwards leave the price as it was.
    const CantidadLinea tres = busca_stock(QStringLiteral("OFQ"), 3, {}, kViernesOfertas);
    EXPECT_EQ(tres.precio, importe_linea("6.6667"));
    EXPECT_EQ(tres.cantidad, 3);
    EXPECT_FALSE(busca_stock(QStringLiteral("OFQ"), 1, {}, kViernesOfertas).precio);
    // The quantity pass applies neither a fixed price nor a discount.
    EXPECT_FALSE(busca_stock(QStringLiteral("OFI"), 4, {}, kViernesOfertas).precio);
    // It prices from the party's level.
    EXPECT_EQ(busca_stock(QStringLiteral("OFQ"), 6, { 4, 1, QStringLiteral("I") }, kViernesOfertas).precio,
        importe_linea("6.6667"));
}

TEST_F(ArticuloEnLinea, MinimoDeVentaYAvisoDeStock)
{
    const ArticuloLinea seis = carga("MIN6");
    EXPECT_EQ(seis.cantidad, 6);
    EXPECT_EQ(seis.stock.minimo_vender, 6);
    const CantidadLinea dos = busca_stock(QStringLiteral("MIN6"), 2, {}, kViernesOfertas);
    EXPECT_EQ(dos.cantidad, 6);
    EXPECT_TRUE(dos.cantidad_corregida);
    EXPECT_FALSE(dos.aviso);
    const CantidadLinea ocho = busca_stock(QStringLiteral("MIN6"), 8, {}, kViernesOfertas);
    EXPECT_EQ(ocho.cantidad, 8);
    EXPECT_FALSE(ocho.cantidad_corregida);

    // Stock 5, minimum 4: what is left after the quantity, at the quantity's
    // two decimals, must not fall below the minimum.
    struct Caso {
        const char* articulo;
        double cantidad;
        bool aviso;
    } casos[] = {
        { "ST", 1, false },
        { "ST", 1.004, false },
        { "ST", 1.006, true },
        { "ST", 2, true },
        { "ST", -3, false },
        { "STN", 2, false },
        { "ST0", 0, false },
        { "ST0", 0.01, true },
    };
    for (const Caso& c : casos) {
        const CantidadLinea r = busca_stock(QString::fromUtf8(c.articulo), c.cantidad, {}, kViernesOfertas);
        ASSERT_EQ(bool(r.aviso), c.aviso) << c.articulo << " " << c.cantidad;
        if (r.aviso) {
            EXPECT_EQ(r.aviso->texto, u"Stock inferior al mínimo.");
            EXPECT_FALSE(r.aviso->pitido);
        }
    }
    const CantidadLinea st = busca_stock(QStringLiteral("ST"), 2, {}, kViernesOfertas);
    EXPECT_EQ(st.aviso->titulo, u"Artículo ST - POCO STOCK");
    EXPECT_FALSE(carga("ST").aviso);
    EXPECT_EQ(carga("ST0").aviso->titulo, u"Artículo ST0 - SIN STOCK");
}

TEST_F(ArticuloEnLinea, CodigoVacioOInexistente)
{
    EXPECT_EQ(carga("").resultado, ArticuloLinea::SinCodigo);
    EXPECT_FALSE(carga("").aviso);

    const ArticuloLinea no = carga("NADA");
    EXPECT_EQ(no.resultado, ArticuloLinea::NoExiste);
    ASSERT_TRUE(no.aviso);
    EXPECT_EQ(no.aviso->texto, u"Este Artículo no existe.");
    EXPECT_EQ(no.aviso->titulo, kVentanaLineas);
    EXPECT_TRUE(no.aviso->pitido);
    EXPECT_FALSE(no.stock.avisar);
    EXPECT_EQ(no.stock.stock, 0);

    // The quantity pass: an empty code keeps the article values; a code with
    // no article resets them; neither warns nor changes the quantity.
    const CantidadLinea vacio = busca_stock(QString(), 2, {}, kViernesOfertas);
    EXPECT_FALSE(vacio.stock);
    EXPECT_EQ(vacio.cantidad, 2);
    const CantidadLinea nada = busca_stock(QStringLiteral("NADA"), 2, {}, kViernesOfertas);
    ASSERT_TRUE(nada.stock);
    EXPECT_FALSE(nada.stock->avisar);
    EXPECT_EQ(nada.stock->minimo_vender, 0);
    EXPECT_FALSE(nada.aviso);
    EXPECT_FALSE(nada.precio);

    muestra_aviso(*no.aviso);
    const auto& shown = env.windows().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, u"beep");
    EXPECT_EQ(shown[1].text, u"Este Artículo no existe.");
    EXPECT_EQ(shown[1].title, kVentanaLineas);
    EXPECT_EQ(shown[1].icon, MsgIcon::Information);
}

TEST_F(ArticuloEnLinea, ReferenciaDeProveedor)
{
    EXPECT_EQ(resuelve_codigo_articulo(QStringLiteral("PROV-A1")), u"PROV-A1");
    env.settingsStore().save(QStringLiteral("OpcionesTPV"), QStringLiteral("UsarRefProveedor"), QStringLiteral("Si"));
    const std::pair<const char*, const char*> casos[]
        = { { "PROV-A1", "A1" }, { "prov-a1", "A1" }, { "A1", "A1" }, { "OTRA", "OTRA" }, { "", "" } };
    for (const auto& [typed, ref] : casos)
        EXPECT_EQ(resuelve_codigo_articulo(QString::fromUtf8(typed)), QString::fromUtf8(ref)) << typed;
    EXPECT_TRUE(carga_articulo_en_linea(
        resuelve_codigo_articulo(QStringLiteral("PROV-A1")), {}, kViernesOfertas, kVentanaLineas)
                    .cargado());
}

} // namespace
