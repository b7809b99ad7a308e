// What the items of a print format print: the fixed kinds, the header
// columns and their memo printing, and the field groups, over a small company
// with euros (decimal comma, two decimals, pesetas without decimals, 166.386
// pesetas to the euro).
#include "core/estado.h"
#include "documents/documentos.h"
#include "documents/textosimporte.h"
#include "platform/error.h"
#include "printing/camposformato.h"
#include "tests/printing/empresa_impresion.h"

#include <gtest/gtest.h>

using namespace vq;
using namespace vq::impresion;
using documentos::kTickets;
using test::m;

namespace {

class CamposFormato : public test::EmpresaImpresion {
protected:
    using Casos = std::vector<std::pair<const char*, const char*>>;
    void comprueba(const Casos& casos, Llamada& l)
    {
        for (const auto& [campo, esperado] : casos)
            EXPECT_EQ(resuelve(QString::fromUtf8(campo), l), QString::fromUtf8(esperado)) << campo;
    }
};

TEST_F(CamposFormato, EmpresaCajaYCliente)
{
    carpeta.pon_datos_empresa(m(
        { { "Nombre", "Bar Centro" }, { "Codigo Postal", 8001 }, { "Afiliacion", "T-123" }, { "NIF", "B12345678" } }));
    carpeta.añade_fila(QStringLiteral("Cajas"), m({ { "Codigo", 1 }, { "Nombre", "Barra" } }));
    carpeta.añade_fila(QStringLiteral("Zonas"), m({ { "Codigo", 3 }, { "Nombre", "Centro" } }));
    carpeta.añade_filas(QStringLiteral("Clientes"),
        { m({ { "Codigo", 7 }, { "Razon Social", "Juan SL" }, { "Codigo Postal", 8001 }, { "Zona", 3 },
              { "Persona Contacto", "Ana" }, { "IBAN", "ES91" }, { "Entidad", "2100" }, { "Sucursal", "0418" },
              { "DC", "45" }, { "Cuenta", "0200051332" } }),
            m({ { "Codigo", 8 }, { "Zona", 9 }, { "Entidad", "2100" }, { "Sucursal", "0418" }, { "DC", "45" },
                { "Cuenta", "0200051332" } }),
            m({ { "Codigo", 0 } }) });
    documento(kTickets, 100001, m({ { "Cliente", 7 }, { "Caja", 1 } }), {});
    documento(kTickets, 100002, m({ { "Cliente", 8 }, { "Caja", 5 } }), {});
    documento(kTickets, 100003, m({ { "Cliente", 99 } }), {});

    auto datos = empresa();
    auto c1 = cabecera(kTickets, 100001);
    Llamada l { .cabecera = c1.get(), .empresa = datos.get(), .numero = 100001, .encontrada = true };
    comprueba(
        { { "Nombre Empresa", "Bar Centro" }, { "Codigo Postal Empresa", "08001" }, { "NIF Empresa", "B12345678" },
            { "Código Turismo", "T-123" }, { "Codigo Turismo", "" }, // without its accent: no such header column
            { "Nombre Caja", "Barra" }, { "Razon Social Cliente", "Juan SL" }, { "Codigo Postal Cliente", "08001" },
            { "Zona Cliente", "3 - Centro" }, { "Persona Contacto Cliente", "Ana" }, { "IBAN Banco Cliente", "ES91" },
            { "CC Para Imprimir Cliente", "ES91 2100 0418 4502 0005 1332" } },
        l);

    auto c2 = cabecera(kTickets, 100002);
    Llamada l2 { .cabecera = c2.get(), .empresa = datos.get(), .numero = 100002, .encontrada = true };
    comprueba({ { "Zona Cliente", "9 -  ¡¡ NO EXISTE !! " }, { "CC Para Imprimir Cliente", "2100 0418 4502 0005 1332" },
                  { "Nombre Caja", "" } },
        l2);

    auto c3 = cabecera(kTickets, 100003);
    Llamada l3 { .cabecera = c3.get(), .numero = 100003 }; // the detail section: no company row
    comprueba({ { "Nombre Empresa", "" }, { "Razon Social Cliente", "" }, { "Codigo Postal Cliente", "00000" },
                  { "CC Para Imprimir Cliente", "" } },
        l3);
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST_F(CamposFormato, ProveedorCamareroMesaYCabecera)
{
    const QString veinticinco = QStringLiteral("Camarero de nombre largo!");
    carpeta.añade_fila(QStringLiteral("Camareros"), m({ { "Codigo", 2 }, { "Nombre", veinticinco } }));
    carpeta.añade_fila(QStringLiteral("Mesas"), m({ { "Codigo", 5 }, { "Nombre", "Barra" } }));
    carpeta.añade_fila(QStringLiteral("Proveedores"),
        m({ { "Codigo", 4 }, { "Razon Social", "Bebidas SA" }, { "Codigo Postal", 8001 } }));
    documento(kTickets, 100007, m({ { "Camarero", 2 }, { "Mesa", 5 }, { "Personas", 4 } }), {});
    documento(kTickets, 100008, m({ { "Mesa", 6 } }), {});
    documento(QStringLiteral("Albaranes de Compra"), 12,
        m({ { "Proveedor", 4 }, { "Tipo Portes", "p" }, { "Fecha", QDate(2024, 3, 1) } }), {});

    auto t = cabecera(kTickets, 100007);
    Llamada l { .cabecera = t.get(), .numero = 100007, .encontrada = true };
    comprueba({ { "Nombre Camarero", "Camarero de nombre l" }, { "Nombre Mesa", "Barra" }, { "Mesa", "5 - Barra" },
                  { "Personas", "4" }, { "Numero (3 digitos)", "007" }, { "Numero", "100007" },
                  { "Fecha", "01/03/2024" }, { "Importe Parte", "" } },
        l);
    l.ticket = false; // a Windows-printer format keeps the whole name
    EXPECT_EQ(resuelve(QStringLiteral("Nombre Camarero"), l), veinticinco);

    auto t2 = cabecera(kTickets, 100008);
    Llamada l2 { .cabecera = t2.get(), .numero = 100008, .encontrada = true };
    EXPECT_EQ(resuelve(QStringLiteral("Mesa"), l2), QStringLiteral("6 -  ¡¡ NO EXISTE !! "));

    auto a = cabecera(QStringLiteral("Albaranes de Compra"), 12);
    Llamada la { .tipo = QStringLiteral("Albaranes de Compra"), .cabecera = a.get(), .numero = 12, .encontrada = true };
    comprueba({ { "Razon Social Proveedor", "Bebidas SA" }, { "Codigo Postal Proveedor", "08001" },
                  { "Tipo Portes", "DEBIDOS" }, { "Numero (3 digitos)", "12" } },
        la);

    // In the detail and foot sections the document's own fields print nothing.
    Llamada detalle { .cabecera = t.get(), .numero = 100007 };
    comprueba(
        { { "Numero", "" }, { "Numero (3 digitos)", "" }, { "Fecha", "" }, { "Hora", "" }, { "Hora Impresion", "" },
            { "Tipo Portes", "" }, { "Numero Pagina", "" }, { "Importe en Letra", "" }, { "Importe en Euros", "" } },
        detalle);
}

TEST_F(CamposFormato, ImportesDeLaCabecera)
{
    auto& e = estado();
    e.NumeroPagina = 3;
    const auto cab = RegistroFormato::de_valores({ { QStringLiteral("Importe"), 10.0 }, { QStringLiteral("Moneda"), 2 },
        { QStringLiteral("Tipo Portes"), QStringLiteral("P") }, { QStringLiteral("Codigo Postal"), 8001 } });
    Llamada l { .tipo = QStringLiteral("Facturas de Venta"), .cabecera = cab, .numero = 1, .encontrada = true };
    comprueba({ { "Importe", "10,00" }, { "Importe en Euros", "1.664" }, { "Tipo Portes", "PAGADOS" },
                  { "Codigo Postal", "08001" }, { "Numero Pagina", "3" } },
        l);
    const QString letra = resuelve(QStringLiteral("Importe en Letra"), l);
    EXPECT_TRUE(letra.startsWith(QStringLiteral("#DIEZ"))) << letra.toStdString();
    EXPECT_TRUE(letra.endsWith(u'#'));

    // With the peseta as main currency the amount is divided by the ratio.
    e.MonedaPrincipal = 1;
    const auto pesetas
        = RegistroFormato::de_valores({ { QStringLiteral("Importe"), 166386.0 }, { QStringLiteral("Moneda"), 1 } });
    Llamada lp { .cabecera = pesetas, .numero = 1, .encontrada = true };
    EXPECT_EQ(resuelve(QStringLiteral("Importe en Euros"), lp), QStringLiteral("1.000,00"));
    // A ratio of 0 leaves the amount unconverted.
    e.RelacionMonedas = 0;
    EXPECT_EQ(resuelve(QStringLiteral("Importe en Euros"), lp), QStringLiteral("166.386"));
}

TEST_F(CamposFormato, LineasYArticulos)
{
    carpeta.añade_fila(QStringLiteral("Familias"), m({ { "Codigo", 3 }, { "Nombre", "Cafés" } }));
    carpeta.añade_fila(QStringLiteral("Articulos"),
        m({ { "Referencia", "CAF" }, { "Familia", 3 }, { "Ubicacion", "Estante 2" }, { "Referencia Proveedor", "R1" },
            { "Referencia Proveedor 2", "R2" }, { "Proveedor 1", 4 }, { "Proveedor 2", 4 }, { "Proveedor 3", 5 },
            { "Referencia Proveedor 3", "R3" } }));
    documento(kTickets, 100001, {},
        { { QStringLiteral("CAF"), 2, 1.25, 10 }, { QStringLiteral("LIBRE"), 3, 0, 5 },
            { QStringLiteral("X"), 0, 0, 5 }, { QStringLiteral("IVA"), 3, 12.10, 0, 21 },
            { QStringLiteral("DTO"), 1, 10, 100 } });
    auto cab = cabecera(kTickets, 100001);
    auto l1 = linea(kTickets, 100001, 1);
    Llamada l { .cabecera = cab.get(), .linea = l1.get(), .numero = 100001 };
    comprueba(
        { { "Cantidad", "2,00" }, { "Precio", "1,25" }, { "Descuento", "10,00" }, { "Importe", "2,25" },
            { "Familia Articulo", "3" }, { "Nombre Familia Articulo", "Cafés" }, { "Ubicacion Articulo", "Estante 2" },
            { "Ref. Proveedor Articulo", "R1" }, { "Ref. Proveedor 1 Articulo", "R1" },
            { "Ref. Proveedor 2 Articulo", "R2" }, { "Ref. Proveedor Actual", "" } }, // not a purchase delivery note
        l);

    auto l2 = linea(kTickets, 100001, 2); // a free line
    Llamada libre { .cabecera = cab.get(), .linea = l2.get(), .numero = 100001 };
    comprueba({ { "Cantidad", "3,00" }, { "Precio", "" }, { "Precio Base", "" }, { "Importe", "" },
                  { "Importe Base", "" }, { "Familia Articulo", "" } },
        libre);
    auto l3 = linea(kTickets, 100001, 3);
    Llamada vacia { .cabecera = cab.get(), .linea = l3.get(), .numero = 100001 };
    comprueba({ { "Descuento", "" }, { "Cantidad", "" } }, vacia);
    auto l4 = linea(kTickets, 100001, 4);
    Llamada iva { .cabecera = cab.get(), .linea = l4.get(), .numero = 100001 };
    comprueba({ { "Precio Base", "10,00" }, { "Importe Base", "30,00" }, { "Importe", "36,30" } }, iva);
    auto l5 = linea(kTickets, 100001, 5);
    Llamada regalo { .cabecera = cab.get(), .linea = l5.get(), .numero = 100001 };
    EXPECT_EQ(resuelve(QStringLiteral("Importe"), regalo), QString());

    // The header section has no line: nothing of the line prints.
    Llamada cabecera_sola { .cabecera = cab.get(), .numero = 100001, .encontrada = true };
    comprueba({ { "Cantidad", "" }, { "Descripcion", "" }, { "Familia Articulo", "" } }, cabecera_sola);

    // The supplier's own reference on a purchase delivery note: slot 1 wins.
    const auto albaran = RegistroFormato::de_valores({ { QStringLiteral("Proveedor"), 4 } });
    ContextoFormato compra;
    compra.tabla_lineas = QStringLiteral("Lineas Albaranes de Compra");
    Llamada lc { .cabecera = albaran, .linea = l1.get(), .contexto = &compra };
    EXPECT_EQ(resuelve(QStringLiteral("Ref. Proveedor Actual"), lc), QStringLiteral("R1"));
    const auto otro = RegistroFormato::de_valores({ { QStringLiteral("Proveedor"), 5 } });
    lc.cabecera = otro;
    EXPECT_EQ(resuelve(QStringLiteral("Ref. Proveedor Actual"), lc), QStringLiteral("R3"));
}

TEST_F(CamposFormato, DescripcionCortada)
{
    const QString veinte = QStringLiteral("Cafe con leche grand");
    const auto linea = RegistroFormato::de_valores({ { QStringLiteral("Descripcion"), veinte } });
    Llamada l { .linea = linea };
    EXPECT_EQ(resuelve(QStringLiteral("Descripcion"), l), veinte.left(16));
    l.longitud_descripcion = 30;
    EXPECT_EQ(resuelve(QStringLiteral("Descripcion"), l), veinte);
    l.longitud_descripcion = 20;
    EXPECT_EQ(resuelve(QStringLiteral("Descripcion"), l), veinte);
}

TEST_F(CamposFormato, TotalesPropinaYCambio)
{
    // Total 42,30, tax included: 30,00 at 21 % and 12,30 at 10 %; the
    // taxable base is the sum of the rates' rows, 24,79 + 11,18.
    documento(kTickets, 100001, m({ { "Entrega", 50 }, { "Importe Propina", 2 } }),
        { { QStringLiteral("A"), 2, 15, 0, 21 }, { QStringLiteral("B"), 1.5, 8.2, 0, 10 } });
    documento(kTickets, 100002, m({ { "Entrega", 40 } }),
        { { QStringLiteral("A"), 2, 15, 0, 21 }, { QStringLiteral("B"), 1.5, 8.2, 0, 10 } });
    documento(kTickets, 100003, m({ { "Entrega", 42.3 } }),
        { { QStringLiteral("A"), 2, 15, 0, 21 }, { QStringLiteral("B"), 1.5, 8.2, 0, 10 } });
    documento(
        kTickets, 100004, m({ { "Entrega", 100 }, { "Cuenta", true } }), { { QStringLiteral("A"), 1, 10, 0, 21 } });

    auto c1 = cabecera(kTickets, 100001);
    Llamada l { .cabecera = c1.get(), .numero = 100001 };
    comprueba({ { "Total", "42,30" }, { "Suma Bruto", "42,30" }, { "Total Base Imponible", "35,97" },
                  { "Total con Propina", "44,30" }, { "Propina", "2,00" }, { "Entrega", "50,00" }, { "Cambio", "5,70" },
                  { "Cambio Moneda 2", "1.281" }, { "Total Moneda 2", "7.038" }, { "Total Cantidad", "3,50" },
                  { "Base Imponible 1", "24,79" }, { "IVA 1", "21" }, { "Importe IVA 1", "5,21" },
                  { "Base Imponible 2", "11,18" }, { "IVA 2", "10" }, { "Base Imponible 4", "" }, { "IVA 4", "" },
                  { "Importe IVA 4", "0,00" }, { "RE 4", "0" }, { "Importe RE 4", "0,00" }, { "Importe Dto. PP", "" },
                  { "Base Imponible", "" } },
        l);

    auto c2 = cabecera(kTickets, 100002);
    Llamada l2 { .cabecera = c2.get(), .numero = 100002 };
    comprueba({ { "Cambio", "0" }, { "Total con Propina", "42,30" } }, l2);
    auto c3 = cabecera(kTickets, 100003);
    Llamada l3 { .cabecera = c3.get(), .numero = 100003 };
    EXPECT_EQ(resuelve(QStringLiteral("Cambio"), l3), QStringLiteral("0,00"));
    auto c4 = cabecera(kTickets, 100004);
    Llamada l4 { .cabecera = c4.get(), .numero = 100004 };
    comprueba({ { "Cambio", "0" }, { "Cambio Moneda 2", "0" } }, l4);

    // An invoice printed with a ticket's layout: it keeps neither a tip nor
    // what was handed over, so those print nothing, the total prints whole,
    // and nobody is asked about the missing columns.
    const QString facturas = QStringLiteral("Facturas de Venta");
    documento(facturas, 1, {}, { { QStringLiteral("A"), 2, 15, 0, 21 } });
    auto f = cabecera(facturas, 1);
    Llamada lf { .tipo = facturas, .cabecera = f.get(), .numero = 1 };
    comprueba({ { "Total", "36,30" }, { "Total con Propina", "36,30" }, { "Propina", "0,00" }, { "Entrega", "" },
                  { "Cambio", "" } },
        lf);
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

// A ticket kept in the other currency prints every figure in its own
// currency with that currency's decimals, as its lines and tax slots: the
// total, the tip, what was handed over and the change; the "Moneda 2" names
// show them in the other currency (166,386 pesetas to the euro).
TEST_F(CamposFormato, CambioDeUnTicketDeLaOtraMoneda)
{
    struct Caso {
        const char* nombre;
        int principal, moneda, decimales_total;
        std::vector<std::pair<double, double>> lineas; // price, rate
        double entrega, propina;
        Casos textos;
    };
    const std::vector<Caso> casos = {
        { "euros en pesetas", 1, 2, 0, { { 5.5, 10 } }, 10, 0.5,
            { { "Total", "5,50" }, { "Total con Propina", "6,00" }, { "Propina", "0,50" }, { "Entrega", "10,00" },
                { "Cambio", "4,00" }, { "Cambio Moneda 2", "749" }, { "Entrega Moneda 2", "1.664" },
                { "Total Moneda 2", "915" }, { "Base Imponible 1", "5,00" }, { "Importe IVA 1", "0,50" } } },
        // 3,30 euros paid with 4 under pesetas with two decimals on totals,
        // at two rates.
        { "euros en pesetas, dos tipos", 1, 2, 2, { { 2.2, 10 }, { 1.1, 21 } }, 4, 0,
            { { "Total", "3,30" }, { "Entrega", "4,00" }, { "Cambio", "0,70" }, { "Cambio Moneda 2", "116" },
                { "Total Moneda 2", "549" }, { "Base Imponible 1", "2,00" }, { "Base Imponible 2", "0,91" },
                { "Importe IVA 2", "0,19" } } },
        { "pesetas en euros", 2, 1, 2, { { 1664, 10 } }, 2000, 0,
            { { "Total", "1.664" }, { "Entrega", "2.000" }, { "Cambio", "336" }, { "Cambio Moneda 2", "2,02" },
                { "Entrega Moneda 2", "12,02" }, { "Total Moneda 2", "10,00" }, { "Base Imponible 1", "1.513" } } },
        // One currency: the document-total decimals as before.
        { "solo euros", 2, 2, 2, { { 2.2, 10 }, { 1.1, 21 } }, 4, 0,
            { { "Total", "3,30" }, { "Entrega", "4,00" }, { "Cambio", "0,70" }, { "Cambio Moneda 2", "116" },
                { "Entrega Moneda 2", "666" }, { "Total Moneda 2", "549" } } },
        { "solo pesetas", 1, 1, 0, { { 549, 10 } }, 1000, 0,
            { { "Total", "549" }, { "Entrega", "1.000" }, { "Cambio", "451" }, { "Cambio Moneda 2", "2,71" },
                { "Entrega Moneda 2", "6,01" }, { "Total Moneda 2", "3,30" } } },
    };
    int numero = 100100;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        estado().MonedaPrincipal = int16_t(k.principal);
        estado().DecimalesTotal = uint8_t(k.decimales_total);
        std::vector<test::LineaPrueba> lineas;
        for (const auto& [precio, iva] : k.lineas)
            lineas.push_back({ QStringLiteral("A"), 1, precio, 0, iva });
        documento(kTickets, ++numero,
            m({ { "Moneda", k.moneda }, { "Entrega", k.entrega }, { "Importe Propina", k.propina } }), lineas);
        auto c = cabecera(kTickets, numero);
        Llamada l { .cabecera = c.get(), .numero = numero };
        comprueba(k.textos, l);
    }
}

// A slot at 0 % and a free slot, by the route: the receipts of the point of
// sale (the receipt engine's own context, or none) and the PDF print the
// base of the 0 % rate and leave the free slot's empty; the document engine
// (on a page or on a receipt format) and the HTML export leave out the base
// of the 0 % rate and give the free slot's zero base. The rates and amounts
// are the same everywhere.
TEST_F(CamposFormato, HuecoAlCeroYHuecoLibre)
{
    // Tax included: 10,00 + 2,10 at 21 % and 5,00 at 0 %.
    documento(kTickets, 100001, {}, { { QStringLiteral("A"), 1, 12.1, 0, 21 }, { QStringLiteral("B"), 1, 5, 0, 0 } });
    auto c = cabecera(kTickets, 100001);
    auto pie = [](Vocabulario v) {
        ContextoFormato c;
        c.vocabulario = v;
        c.seccion = SeccionCampos::Pie;
        return c;
    };
    ContextoFormato tpv = pie(Vocabulario::ReciboTpv);
    ContextoFormato pagina = pie(Vocabulario::DocumentoPagina);
    ContextoFormato recibo_documento = pie(Vocabulario::DocumentoRecibo);
    ContextoFormato html = pie(Vocabulario::Html);
    ContextoFormato pdf = pie(Vocabulario::Pdf);
    // A page's, the PDF's and the HTML's footer leave a zero blank; the
    // receipts print it.
    struct Caso {
        const char* donde;
        ContextoFormato* contexto;
        bool ticket;
        const char* base_cero;
        const char* base_libre;
        bool ceros;
    };
    for (const Caso& k : { Caso { "receipt at the till", &tpv, true, "5,00", "", true },
             Caso { "receipt, no context", nullptr, true, "5,00", "", true },
             Caso { "page at the till", &tpv, false, "5,00", "", false },
             Caso { "page, document engine", &pagina, false, "", "", false },
             Caso { "receipt format, document engine", &recibo_documento, true, "", "0,00", true },
             Caso { "HTML", &html, false, "", "", false }, Caso { "PDF", &pdf, false, "5,00", "", false } }) {
        SCOPED_TRACE(k.donde);
        Llamada l { .ticket = k.ticket, .cabecera = c.get(), .numero = 100001, .contexto = k.contexto };
        const char* cero = k.ceros ? "0" : "";
        const char* cero_euros = k.ceros ? "0,00" : "";
        comprueba({ { "Base Imponible 1", "10,00" }, { "IVA 1", "21" }, { "Importe IVA 1", "2,10" },
                      { "Base Imponible 2", k.base_cero }, { "IVA 2", cero }, { "Importe IVA 2", cero_euros },
                      { "Base Imponible 3", k.base_libre }, { "IVA 3", "" }, { "Importe IVA 3", cero_euros },
                      { "RE 3", cero }, { "Importe RE 3", cero_euros } },
            l);
    }
}

TEST_F(CamposFormato, TotalesEnPesetas)
{
    auto& e = estado();
    e.MonedaPrincipal = 1;
    documento(kTickets, 100001, m({ { "Moneda", 1 } }), { { QStringLiteral("A"), 1, 1664, 0, 0 } });
    auto c = cabecera(kTickets, 100001);
    Llamada l { .cabecera = c.get(), .numero = 100001 };
    EXPECT_EQ(resuelve(QStringLiteral("Total Moneda 2"), l), QStringLiteral("10,00"));
    // A tax rate with decimals prints with the decimal comma.
    documento(kTickets, 100002, m({ { "Moneda", 1 } }), { { QStringLiteral("A"), 1, 100, 0, 5.5, 5.2 } });
    auto c2 = cabecera(kTickets, 100002);
    Llamada l2 { .cabecera = c2.get(), .numero = 100002 };
    comprueba({ { "IVA 1", "5,5" }, { "RE 1", "5,2" } }, l2);
}

// One computation for the whole printout gives every item the text the
// item's own recomputation gives.
TEST_F(CamposFormato, ContextoDeImpresionDaLosMismosTextos)
{
    documento(kTickets, 100001, m({ { "Entrega", 50 }, { "Descuento PP", 5 } }),
        { { QStringLiteral("A"), 2, 15, 10, 21 }, { QStringLiteral("B"), 1.5, 8.2, 0, 10 },
            { QStringLiteral("C"), 1, 3, 0, 4 } });
    documento(kTickets, 100002, {}, { { QStringLiteral("A"), 1, 1, 0, 10 } });
    QStringList nombres { QStringLiteral("Suma Bruto"), QStringLiteral("Dtos. Lineales"), QStringLiteral("% Dto. PP."),
        QStringLiteral("Importe Dto. PP."), QStringLiteral("Suma Neto"), QStringLiteral("Total IVA"),
        QStringLiteral("Total RE"), QStringLiteral("Gastos"), QStringLiteral("Portes"), QStringLiteral("Total"),
        QStringLiteral("Total Base Imponible"), QStringLiteral("Total Moneda 2") };
    for (const char* p : { "Base Imponible ", "IVA ", "Importe IVA ", "RE ", "Importe RE " })
        for (int n = 1; n <= 5; ++n)
            nombres << QString::fromUtf8(p) + QString::number(n);
    auto c = cabecera(kTickets, 100001);
    ContextoFormato contexto;
    Llamada sin { .cabecera = c.get(), .numero = 100001 };
    Llamada con { .cabecera = c.get(), .numero = 100001, .contexto = &contexto };
    for (const QString& n : nombres) {
        // Another document totalled in between must not leak into the slots.
        documentos::dime_total_documento(100002, kTickets, {}, QStringLiteral("Total"));
        const QString esperado = resuelve(n, sin);
        documentos::dime_total_documento(100002, kTickets, {}, QStringLiteral("Total"));
        EXPECT_EQ(resuelve(n, con), esperado) << n.toStdString();
    }
}

TEST_F(CamposFormato, TextoFijoLineasYCuadros)
{
    Llamada l;
    l.elemento = { { QStringLiteral("Texto"), QStringLiteral("Gracias") } };
    EXPECT_EQ(resuelve(QStringLiteral("Texto Fijo"), l), QStringLiteral("Gracias"));
    l.elemento = { { QStringLiteral("Texto"), QString() } };
    EXPECT_EQ(resuelve(QStringLiteral("Texto Fijo"), l), QString());

    objeto->CurrentX = 1;
    objeto->CurrentY = 2;
    objeto->ForeColor = 0xFF;
    l.elemento = { { QStringLiteral("FinHorizontal"), 8.0 }, { QStringLiteral("FinVertical"), 2.0 },
        { QStringLiteral("Color"), QStringLiteral("Azul") } };
    EXPECT_EQ(resuelve(QStringLiteral("Línea"), l), QString());
    objeto->CurrentX = 1;
    objeto->CurrentY = 2;
    EXPECT_EQ(resuelve(QStringLiteral("Cuadro"), l), QString());
    objeto->CurrentX = 1;
    objeto->CurrentY = 2;
    l.elemento.insert(QStringLiteral("Color"), QStringLiteral("Violeta"));
    EXPECT_EQ(resuelve(QStringLiteral("Cuadro Sombreado"), l), QString());

    using T = ObjetoImpresoraFalso::Trazo;
    ASSERT_EQ(objeto->trazos.size(), 3);
    const std::tuple<T::Clase, uint32_t> esperados[] = { { T::Linea, 0xFF },
        { T::Cuadro, uint32_t(documentos::dime_color_qb(QStringLiteral("Azul"))) }, { T::CuadroRelleno, 0 } };
    for (int i = 0; i < 3; ++i) {
        const T& t = objeto->trazos[i];
        EXPECT_EQ(t.clase, std::get<0>(esperados[i])) << i;
        EXPECT_EQ(t.color, std::get<1>(esperados[i])) << i;
        EXPECT_EQ(std::tuple(t.x1, t.y1, t.x2, t.y2), std::tuple(1.0, 2.0, 8.0, 2.0)) << i;
    }
    // A receipt line gets only their empty text; nothing else was printed.
    EXPECT_TRUE(objeto->pendientes.isEmpty());
}

// The resolver draws nothing itself: a rule, a box and a memo column's rows
// come back as items for the page painter; a caller that paints no page
// (a receipt, the HTML, the PDF) passes no list and they are left out.
TEST_F(CamposFormato, ElResolutorNoDibuja)
{
    auto formato = RegistroFormato::de_valores(
        { { QStringLiteral("Fichero"), kTickets }, { QStringLiteral("Ticket"), false } });
    auto elemento = [](const char* campo) {
        return RegistroFormato::de_valores({ { QStringLiteral("Campo"), QString::fromUtf8(campo) },
            { QStringLiteral("Horizontal"), 2.0 }, { QStringLiteral("Vertical"), 3.0 },
            { QStringLiteral("FinHorizontal"), 10.0 }, { QStringLiteral("FinVertical"), 4.0 },
            { QStringLiteral("Color"), QStringLiteral("Azul") }, { QStringLiteral("Tamaño"), 10 },
            { QStringLiteral("Alineacion"), QStringLiteral("Derecha") } });
    };
    const QString memo = QString(29, u'a') + u' ' + QString(50, u'b');
    const auto cab = RegistroFormato::de_valores(
        { { QStringLiteral("Observaciones"), memo } }, { QStringLiteral("Observaciones") });
    ContextoFormato contexto;
    contexto.vocabulario = Vocabulario::DocumentoPagina;
    std::vector<DibujoFormato> dibujos;
    bool impreso = false;
    for (const char* campo : { "Línea", "Cuadro Sombreado", "Observaciones" })
        dime_valor_campo_formato(formato, elemento(campo), cab, {}, {}, 1, impreso, true, &contexto, &dibujos);
    EXPECT_TRUE(impreso);
    EXPECT_TRUE(objeto->trazos.isEmpty());
    EXPECT_TRUE(objeto->pendientes.isEmpty());
    using C = DibujoFormato::Clase;
    ASSERT_EQ(dibujos.size(), 4u);
    EXPECT_EQ(std::tuple(dibujos[0].clase, dibujos[0].x, dibujos[0].y), std::tuple(C::Linea, 10.0, 4.0));
    EXPECT_EQ(std::tuple(dibujos[1].clase, dibujos[1].color),
        std::tuple(C::CuadroSombreado, uint32_t(documentos::dime_color_qb(QStringLiteral("Azul")))));
    EXPECT_EQ(std::tuple(dibujos[2].clase, dibujos[2].texto, dibujos[2].x, dibujos[2].y, dibujos[2].derecha),
        std::tuple(C::FilaMemo, QString(29, u'a') + u' ', 2.0, 3.0, true));
    EXPECT_EQ(dibujos[3].texto, QString(50, u'b'));
    // Without a list nothing is drawn either.
    dime_valor_campo_formato(formato, elemento("Cuadro"), cab, {}, {}, 1, impreso, true, &contexto);
    EXPECT_TRUE(objeto->trazos.isEmpty());
}

TEST_F(CamposFormato, ColumnasDeCabeceraYMemos)
{
    const QString memo = QStringLiteral("Mesa junto a la ventana sin corrientes de aire por favor");
    documento(kTickets, 100001, m({ { "Observaciones", memo }, { "Camarero", 3 } }), {});
    auto c = cabecera(kTickets, 100001);
    env.settingsStore().save(
        QStringLiteral("Opciones"), QStringLiteral("ImprimirCaracteresLinea"), QStringLiteral("20"));

    // Outside the header section a memo column comes back whole.
    Llamada detalle { .cabecera = c.get(), .numero = 100001 };
    EXPECT_EQ(resuelve(QStringLiteral("Observaciones"), detalle), memo);
    EXPECT_FALSE(detalle.memo);
    EXPECT_TRUE(objeto->pendientes.isEmpty());

    // In the header section it is printed in pieces, each 1.4 times the font
    // size below the one before, and the last piece comes back.
    Llamada l { .cabecera = c.get(), .numero = 100001, .encontrada = true };
    l.elemento = { { QStringLiteral("Horizontal"), 2.0 }, { QStringLiteral("Vertical"), 3.0 },
        { QStringLiteral("Tamaño"), 10 } };
    EXPECT_EQ(resuelve(QStringLiteral("Observaciones"), l), QStringLiteral("por favor"));
    EXPECT_TRUE(l.memo);
    const QStringList piezas { QStringLiteral("Mesa junto a la "), QStringLiteral("ventana sin "),
        QStringLiteral("corrientes de aire "), QStringLiteral("por favor") };
    ASSERT_EQ(objeto->pendientes.size(), piezas.size());
    for (int i = 0; i < piezas.size(); ++i) {
        EXPECT_EQ(objeto->pendientes[i].texto, piezas[i]);
        EXPECT_DOUBLE_EQ(objeto->pendientes[i].x, 2.0);
        EXPECT_DOUBLE_EQ(objeto->pendientes[i].y, 3.0 + i * 10 * 28.0 / 567.0);
    }

    // A column that is not a memo clears the flag and prints nothing itself.
    EXPECT_EQ(resuelve(QStringLiteral("Camarero"), l), QStringLiteral("3"));
    EXPECT_FALSE(l.memo);
    // A name that is no column, and an empty name, print nothing.
    EXPECT_EQ(resuelve(QStringLiteral("No Existe"), l), QString());
    EXPECT_EQ(resuelve(QString(), l), QString());

    // Right-aligned: each piece ends a tenth of its width before Horizontal.
    objeto->pendientes.clear();
    l.elemento.insert(QStringLiteral("Alineacion"), QStringLiteral("Derecha"));
    resuelve(QStringLiteral("Observaciones"), l);
    ASSERT_EQ(objeto->pendientes.size(), piezas.size());
    EXPECT_DOUBLE_EQ(objeto->pendientes[0].x, 2.0 - 1.1 * objeto->ancho_texto(piezas[0]));
}

TEST_F(CamposFormato, MemosVaciosYPalabrasLargas)
{
    EXPECT_EQ(trocea_memo(QString(), 70), QStringList { QString() });
    // A word longer than the line is cut at the line's length, so the wrap ends.
    EXPECT_EQ(trocea_memo(QStringLiteral("abcdefghij klm"), 4),
        (QStringList { QStringLiteral("abcd"), QStringLiteral("efgh"), QStringLiteral("ij "), QStringLiteral("klm") }));
    EXPECT_EQ(trocea_memo(QStringLiteral("abc"), 0),
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
    env.settingsStore().save(
        QStringLiteral("Opciones"), QStringLiteral("ImprimirCaracteresLinea"), QStringLiteral("-3"));
    EXPECT_EQ(caracteres_linea_memo(), 1);
    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ImprimirCaracteresLinea"), QString());
    EXPECT_EQ(caracteres_linea_memo(), 70);

    // An empty memo in the header section prints one empty line.
    documento(kTickets, 100001, {}, {});
    auto c = cabecera(kTickets, 100001);
    Llamada l { .cabecera = c.get(), .numero = 100001, .encontrada = true };
    EXPECT_EQ(resuelve(QStringLiteral("Observaciones"), l), QString());
    EXPECT_TRUE(l.memo);
    ASSERT_EQ(objeto->pendientes.size(), 1);
    EXPECT_EQ(objeto->pendientes[0].texto, QString());
}

TEST_F(CamposFormato, UnPasoQueFalla)
{
    // A header without Moneda: the slot keeps the total of its first step.
    documento(kTickets, 100001, {}, { { QStringLiteral("A"), 1, 10, 0, 21 } });
    const auto sin_moneda = RegistroFormato::de_valores({ { QStringLiteral("Entrega"), 20.0 } });
    Llamada l { .cabecera = sin_moneda, .numero = 100001 };
    EXPECT_EQ(resuelve(QStringLiteral("Base Imponible 1"), l), QStringLiteral("10,00"));
    // The change stops at its first failing step, whatever the switch says.
    EXPECT_EQ(resuelve(QStringLiteral("Cambio"), l), QStringLiteral("10,00"));
    estado().CapturaErrores = false;
    EXPECT_EQ(resuelve(QStringLiteral("Cambio"), l), QStringLiteral("10,00"));
    EXPECT_THROW(resuelve(QStringLiteral("Base Imponible 1"), l), VqError);
    EXPECT_THROW(resuelve(QStringLiteral("Precio"), l), VqError); // no line
}

} // namespace
