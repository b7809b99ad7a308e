#include "core/estado.h"
#include "devices/impresoras.h"
#include "devices/puertos.h"
#include "devices/puertoserie.h"
#include "devices/salidatickets.h"
#include "documents/totales.h"
#include "platform/db/database.h"
#include "platform/textcodec.h"
#include "printing/documentospapel.h"
#include "printing/lineasticket.h"
#include "printing/pintorimagen.h"
#include "printing/ticketformato.h"
#include "tests/devices/ajustestpv.h"
#include "tests/devices/parpty.h"
#include "tests/documents/empresa_documentos.h"

#include <QFile>
#include <QImage>
#include <QFontDatabase>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::impresion;
using namespace vq::test;
using vq::documentos::kTickets;

namespace {

// The document engine on a receipt format 6 for invoices and tickets, its
// lines written to port files of printers 1 and 2.
class DocumentoFormato : public EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        estado().CapturaErrores = true;
        instala_pausa_impresion([this](int32_t ms) { pausas << ms; });
        objeto = &instala_objeto_falso();
        for (const auto& [ref, fuera] :
            std::vector<std::pair<QString, bool>> { { "COCIDO", false }, { "CAÑA", true }, { "TORTILLA", false } })
            carpeta.añade_fila(QStringLiteral("Articulos"),
                m({ { "Referencia", ref }, { "Descripcion", ref }, { "No Segunda Impresora", fuera } }));
        formato(6, "Facturas de Venta", true);
        item(6, "Cabecera", "Texto Fijo", "BAR PEPE", 1, 1);
        item(6, "Detalle", "Cantidad", "", 0, 3, "Derecha");
        item(6, "Detalle", "Articulo", "", 0, 5);
        item(6, "Detalle", "Importe", "", 0, 20, "Derecha");
        item(6, "Pie", "Texto Fijo", "GRACIAS", 2, 1);
        puerto1 = env.path(QStringLiteral("caja.prn"));
        puerto2 = env.path(QStringLiteral("cocina.prn"));
        pon_tpv(env, QStringLiteral("TicketPuerto"), puerto1);
        pon_tpv(env, QStringLiteral("PuertoTicket2"), puerto2);
        pon_tpv(env, QStringLiteral("TicketCortePapel"), QStringLiteral("29,86,0"));
        pon_tpv(env, QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("0"));
    }
    void formato(int codigo, const char* fichero, bool ticket, QVariantMap resto = {})
    {
        resto.insert(QStringLiteral("Codigo"), codigo);
        resto.insert(QStringLiteral("Descripcion"), QStringLiteral("Formato"));
        resto.insert(QStringLiteral("Fichero"), QString::fromUtf8(fichero));
        resto.insert(QStringLiteral("Ticket"), ticket);
        carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"), resto);
    }
    void item(int codigo, const char* ubicacion, const char* campo, const char* texto, double v, double h,
        const char* alineacion = "Izquierda", int tamaño = 8)
    {
        carpeta.añade_fila(QStringLiteral("Campos Impresion Documentos"),
            m({ { "Codigo", codigo }, { "Linea", ++linea_item }, { "Ubicacion", ubicacion }, { "Campo", campo },
                { "Texto", texto }, { "Vertical", v }, { "Horizontal", h }, { "Alineacion", alineacion },
                { "Fuente", "Courier New" }, { "Tamaño", tamaño }, { "Color", "Negro" } }));
    }
    // What a port file holds, emptied.
    std::string lee(const QString& ruta)
    {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QByteArray d = f.readAll();
        f.close();
        f.remove();
        return d.toStdString();
    }
    static std::string b(const char* s, size_t n) { return std::string(s, n); }
    QStringList marcas()
    {
        auto c = estado().BaseDatosEmpresa->openCursor(QStringLiteral(
            "SELECT Linea, Impreso2, CantidadImpresa2 FROM [Lineas Tickets de Venta] WHERE Numero = 7 ORDER BY Linea"));
        QStringList r;
        for (; !c->eof(); c->moveNext())
            r << c->text(0) + u'/' + c->text(1) + u'/' + c->text(2);
        return r;
    }
    void cantidad(int linea, double q)
    {
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Lineas Tickets de Venta] SET Cantidad = ? WHERE Numero = 7 AND Linea = ?"),
            db::Params { q, linea });
    }

    QString puerto1, puerto2;
    QList<int32_t> pausas;
    ObjetoImpresoraFalso* objeto = nullptr;
    int linea_item = 100;
};

} // namespace

// A receipt invoice: header, one line per document line with the texts at
// their columns (a later left text starts on its column), the footer and the
// cut; a plain file takes no pause.
TEST_F(DocumentoFormato, FacturaEnImpresoraDeTickets)
{
    documento(QStringLiteral("Facturas de Venta"), 3, {}, { { "COCIDO", 2, 9 }, { "TORTILLA", 1, 0.996 } });
    EXPECT_TRUE(imprime_documento_formato(6, 3, 0, 0, 0, 0));
    EXPECT_EQ(lee(puerto1),
        b("BAR PEPE\r\n  2 COCIDO     18,00\r\n  1 TORTILLA    1,00\r\n\r\nGRACIAS\r\n"
          "\x1dV\x00\r\n",
            70));
    EXPECT_TRUE(pausas.isEmpty());
    // No cut with the flag; a document that is not stored prints nothing.
    EXPECT_TRUE(imprime_documento_formato(6, 3, 0, 0, -1, 0));
    EXPECT_EQ(lee(puerto1).find("\x1dV"), std::string::npos);
    EXPECT_FALSE(imprime_documento_formato(6, 99, 0, 0, 0, 0));
    EXPECT_FALSE(imprime_documento_formato(60, 3, 0, 0, 0, 0));
    EXPECT_TRUE(lee(puerto1).empty());
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

// Kitchen printing on the second printer: articles kept off it stay off,
// only what was not printed goes, and the marks are written only once the
// printer took the whole job.
TEST_F(DocumentoFormato, CocinaSoloLoNuevoYMarcasTrasImprimir)
{
    formato(7, "Tickets de Venta", true);
    item(7, "Detalle", "Cantidad", "", 0, 3, "Derecha");
    item(7, "Detalle", "Articulo", "", 0, 5);
    pon_tpv(env, QStringLiteral("SoloArticulosNuevos"), QStringLiteral("Si"));
    documento(kTickets, 7, {}, { { "COCIDO", 3, 9 }, { "CAÑA", 2, 1.5 }, { "GALLETA", 1, 1 } });
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Lineas Tickets de Venta] SET CantidadImpresa2 = NULL"));

    EXPECT_TRUE(imprime_documento_formato(7, 7, 0, -1, 0, 0));
    // An article not in the table does not keep its line off.
    EXPECT_EQ(lee(puerto2), std::string("  3 COCIDO\r\n  1 GALLETA\r\n"));
    EXPECT_TRUE(lee(puerto1).empty());
    EXPECT_EQ(marcas(), (QStringList { "1/true/3", "2/false/", "3/true/1" }));

    cantidad(1, 5);
    EXPECT_TRUE(imprime_documento_formato(7, 7, 0, 1, 0, 0));
    EXPECT_EQ(lee(puerto2), std::string("  2 COCIDO\r\n"));
    EXPECT_EQ(marcas(), (QStringList { "1/true/5", "2/false/", "3/true/1" }));

    // The kitchen printer is gone: the call says so and nothing is marked.
    cantidad(1, 6);
    pon_tpv(env, QStringLiteral("PuertoTicket2"), env.path(QStringLiteral("no/hay/cocina.prn")));
    EXPECT_FALSE(imprime_documento_formato(7, 7, 0, 1, 0, 0));
    EXPECT_EQ(marcas(), (QStringList { "1/true/5", "2/false/", "3/true/1" }));
    pon_tpv(env, QStringLiteral("PuertoTicket2"), puerto2);
    EXPECT_TRUE(imprime_documento_formato(7, 7, 0, 1, 0, 0));
    EXPECT_EQ(lee(puerto2), std::string("  1 COCIDO\r\n"));
    EXPECT_TRUE(imprime_documento_formato(7, 7, 0, 1, 0, 0));
    EXPECT_TRUE(lee(puerto2).empty());
}

// A receipt printer configured through Windows that is not installed: said,
// nothing printed; the port check reads printer 1's port.
TEST_F(DocumentoFormato, ImpresoraDeTicketsQueNoEsta)
{
    documento(QStringLiteral("Facturas de Venta"), 3, {}, { { "COCIDO", 2, 9 } });
    instala_impresoras_falsas({ QStringLiteral("Oficina") });
    pon_tpv(env, QStringLiteral("ConexionTicket1"), QStringLiteral("[Windows]. Epson TM-T20"));
    EXPECT_FALSE(imprime_documento_formato(6, 3, 0, 0, 0, 0));
    EXPECT_EQ(env.windows().messages(), QStringList { kImpresoraTicketsNoConectada });
    EXPECT_TRUE(objeto->documentos.isEmpty());
    EXPECT_TRUE(lee(puerto1).empty());
    // A "[Windows]" model a charge stored, without a connection, is no
    // printer to look for: the receipt goes to the port.
    env.windows().clear();
    pon_tpv(env, QStringLiteral("ConexionTicket1"), QString());
    pon_tpv(env, QStringLiteral("TicketModelo"), QStringLiteral("[Windows]. Epson TM-T20"));
    EXPECT_TRUE(imprime_documento_formato(6, 3, 0, 0, 0, 0));
    EXPECT_TRUE(env.windows().messages().isEmpty());
    EXPECT_TRUE(objeto->documentos.isEmpty());
    EXPECT_FALSE(lee(puerto1).empty());
}

// An invoice line naming a delivery note prints the note, "ALBARAN" or
// "ALBARA" alike: on a page as its summary row, on a receipt format as a
// receipt line.
TEST_F(DocumentoFormato, AlbaranesReferidos)
{
    formato(9, "Facturas de Venta", false,
        m({ { "Pagina Predeterminada", true }, { "Alto", 29.7 }, { "Alto Cabecera", 5 }, { "Alto Pie", 3 },
            { "Detalle", false } }));
    item(9, "Detalle", "Descripcion", "", 0, 2);
    item(9, "Detalle", "Importe", "", 0, 18, "Derecha");
    documento(QStringLiteral("Albaranes de Venta"), 15, { { "Fecha", QDate(2026, 12, 16) } }, { { "COCIDO", 2, 10 } });
    documento(QStringLiteral("Facturas de Venta"), 3, {}, { { "ALBARAN15", 0, 0 } });
    instala_impresoras_falsas({ QStringLiteral("Oficina") });

    ASSERT_TRUE(imprime_documento_formato(9, 3, 0, 0, 0, 0));
    ASSERT_EQ(objeto->documentos.size(), 1);
    QStringList textos;
    for (const auto& l : objeto->documentos.first().lineas)
        textos << l.texto;
    EXPECT_EQ(textos, (QStringList { "Albarán nº 15 del 16-12-2026", "24,20" }));
    // A note kept in pesetas, in an invoice kept in pesetas, prints its total
    // in pesetas as the invoice's lines (2.420, not 14,54 euros).
    estado().RelacionMonedas = 166.386;
    documento(QStringLiteral("Albaranes de Venta"), 16, { { "Fecha", QDate(2026, 12, 17) }, { "Moneda", 1 } },
        { { "COCIDO", 2, 1000 } });
    documento(QStringLiteral("Facturas de Venta"), 4, { { "Moneda", 1 } }, { { "ALBARAN16", 0, 0 } });
    ASSERT_TRUE(imprime_documento_formato(9, 4, 0, 0, 0, 0));
    textos.clear();
    for (const auto& l : objeto->documentos.last().lineas)
        textos << l.texto;
    EXPECT_EQ(textos, (QStringList { "Albarán nº 16 del 17-12-2026", "2.420" }));
    objeto->documentos.removeLast();

    EXPECT_TRUE(imprime_documento_formato(6, 3, 0, 0, 0, 0));
    EXPECT_EQ(lee(puerto1), b("BAR PEPE\r\n               24,20\r\n\r\nGRACIAS\r\n\x1dV\x00\r\n", 48));
    EXPECT_EQ(objeto->documentos.size(), 1);
    // A customer order names sales notes, not purchase ones.
    formato(10, "Pedidos de Clientes", false,
        m({ { "Pagina Predeterminada", true }, { "Alto", 29.7 }, { "Alto Cabecera", 5 }, { "Alto Pie", 3 },
            { "Detalle", false } }));
    item(10, "Detalle", "Importe", "", 0, 18, "Derecha");
    documento(QStringLiteral("Albaranes de Compra"), 15, {}, { { "COCIDO", 1, 1 } });
    documento(QStringLiteral("Pedidos de Clientes"), 4, {}, { { "ALBARA15", 0, 0 } });
    objeto->documentos.clear();
    ASSERT_TRUE(imprime_documento_formato(10, 4, 0, 0, 0, 0));
    ASSERT_EQ(objeto->documentos.size(), 1);
    ASSERT_EQ(objeto->documentos.first().lineas.size(), 1);
    EXPECT_EQ(objeto->documentos.first().lineas[0].texto, QStringLiteral("24,20"));
}

// A page invoice through the document engine: the page set to the format's
// size, the header option on the first page only, the page number raised
// before the next page's header, the printer's font put back.
TEST_F(DocumentoFormato, FacturaEnPaginasConSuCabecera)
{
    formato(8, "Facturas de Venta", false,
        m({ { "Pagina Predeterminada", false }, { "Ancho", 21 }, { "Alto", 10 }, { "Alto Cabecera", 3 },
            { "Alto Pie", 2 } }));
    item(8, "Detalle", "Cantidad", "", 0, 2, "Izquierda", 10);
    item(8, "Pie", "Texto Fijo", "FIN", 0.5, 2, "Izquierda", 10);
    std::vector<LineaPrueba> lineas;
    for (int i = 1; i <= 12; ++i)
        lineas.push_back({ "COCIDO", double(i), 1 });
    documento(QStringLiteral("Facturas de Venta"), 3, {}, lineas);
    instala_impresoras_falsas({ QStringLiteral("Oficina") });
    QStringList cabeceras;
    instala_cabecera_formato([&](int32_t f, int32_t n, bool segunda, bool opcion) {
        cabeceras
            << QStringLiteral("%1/%2/%3/%4/p%5").arg(f).arg(n).arg(segunda).arg(opcion).arg(estado().NumeroPagina);
        return true;
    });
    objeto->FontSize = 7;

    ASSERT_TRUE(imprime_documento_formato(8, 3, 0, 0, 0, -1));
    EXPECT_EQ(cabeceras, (QStringList { "8/3/0/1/p1", "8/3/0/0/p2" }));
    ASSERT_EQ(objeto->documentos.size(), 1);
    const auto& d = objeto->documentos.first();
    EXPECT_EQ(d.paginas, 2);
    // Rows 1 to 11 on the first page, the note, row 12 at the top of the
    // second and the footer in its band.
    ASSERT_EQ(d.lineas.size(), 14);
    EXPECT_NEAR(d.lineas[10].y, 3 + 10 * 10 * 28.0 / 567, 1e-9);
    EXPECT_EQ(d.lineas[11].texto, QStringLiteral("Continua en la siguiente pagina ...."));
    EXPECT_DOUBLE_EQ(d.lineas[11].x, 21 - 8);
    EXPECT_EQ(d.lineas[12].texto, QStringLiteral("12,00"));
    EXPECT_DOUBLE_EQ(d.lineas[12].y, 3);
    EXPECT_EQ(d.lineas[13].texto, QStringLiteral("FIN"));
    EXPECT_DOUBLE_EQ(d.lineas[13].y, 8.5);
    EXPECT_EQ(objeto->FontSize, 7);

    // Footer only: neither header nor lines.
    cabeceras.clear();
    objeto->documentos.clear();
    ASSERT_TRUE(imprime_documento_formato(8, 3, -1, 0, 0, 0));
    EXPECT_TRUE(cabeceras.isEmpty());
    ASSERT_EQ(objeto->documentos.size(), 1);
    ASSERT_EQ(objeto->documentos.first().lineas.size(), 1);
    EXPECT_EQ(objeto->documentos.first().lineas[0].texto, QStringLiteral("FIN"));
}

// The same invoice painted into pictures: the image painter gets the pass's
// calls and page breaks, and its first page matches the stored picture
// within a tolerance. The items name the family of a font file the test
// loads itself, so no substitution of the machine's fonts (which gives
// another face for "Courier New" where other fonts are installed) changes
// the page.
TEST_F(DocumentoFormato, FacturaPintadaEnImagen)
{
    const QString fichero_fuente = QStringLiteral("/usr/share/fonts/opentype/urw-base35/NimbusMonoPS-Regular.otf");
    const int id = QFile::exists(fichero_fuente) ? QFontDatabase::addApplicationFont(fichero_fuente) : -1;
    if (id < 0)
        GTEST_SKIP() << "Falta el tipo de letra " << fichero_fuente.toStdString() << " (fonts-urw-base35)";
    const QString familia = QFontDatabase::applicationFontFamilies(id).value(0);
    struct Quita {
        int id;
        ~Quita() { QFontDatabase::removeApplicationFont(id); }
    } quita { id };
    formato(8, "Facturas de Venta", false,
        m({ { "Pagina Predeterminada", false }, { "Ancho", 10 }, { "Alto", 8 }, { "Alto Cabecera", 2 },
            { "Alto Pie", 2 } }));
    item(8, "Cabecera", "Texto Fijo", "FACTURA", 0.5, 1, "Izquierda", 14);
    item(8, "Detalle", "Articulo", "", 0, 1, "Izquierda", 10);
    item(8, "Detalle", "Importe", "", 0, 9, "Derecha", 10);
    item(8, "Pie", "Texto Fijo", "GRACIAS", 0.5, 1, "Izquierda", 10);
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Campos Impresion Documentos] SET Fuente = ? WHERE Codigo = 8"), db::Params { familia });
    std::vector<LineaPrueba> lineas;
    for (int i = 1; i <= 12; ++i)
        lineas.push_back({ i % 2 ? "COCIDO" : "TORTILLA", double(i), 1.5 });
    documento(QStringLiteral("Facturas de Venta"), 3, {}, lineas);
    instala_impresoras_falsas({ QStringLiteral("Oficina") });

    ASSERT_TRUE(imprime_documento_formato(8, 3, 0, 0, 0, 0));
    ASSERT_EQ(objeto->documentos.size(), 1);
    const int paginas = objeto->documentos.first().paginas;

    auto pintor = std::make_unique<ObjetoImpresoraImagen>(96);
    ObjetoImpresoraImagen* imagen = pintor.get();
    instala_objeto_impresora(std::move(pintor));
    ASSERT_TRUE(imprime_documento_formato(8, 3, 0, 0, 0, 0));
    ASSERT_EQ(imagen->paginas.size(), paginas);
    const QImage hecha = imagen->paginas.first().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(hecha.size(), QSize(378, 302));

    const QString ruta = QStringLiteral(QT_TESTCASE_SOURCEDIR "/printing/datos/factura_pagina1.png");
    if (qEnvironmentVariableIsSet("VQ_GUARDA_IMAGENES"))
        hecha.save(ruta);
    const QImage guardada = QImage(ruta).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(guardada.size(), hecha.size());
    // Pixels whose grey differs by more than a third, as a share of the page,
    // with the page shifted by up to a pixel either way (the same face
    // rasterised through the system's font settings or as loaded here lands
    // a pixel apart).
    int distintos = hecha.width() * hecha.height();
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int n = 0;
            for (int y = 1; y + 1 < hecha.height(); ++y)
                for (int x = 1; x + 1 < hecha.width(); ++x)
                    if (std::abs(qGray(hecha.pixel(x, y)) - qGray(guardada.pixel(x + dx, y + dy))) > 85)
                        ++n;
            distintos = std::min(distintos, n);
        }
    EXPECT_LT(distintos, hecha.width() * hecha.height() / 400);
}

// The footer band of an A4 page from 23.7 cm: its lines and boxes end where
// the band puts their end point, and a long memo, in the header as in the
// footer, keeps to its band (cut at the band's last whole row, and logged),
// never over the lines nor off the page.
TEST_F(DocumentoFormato, PieDePaginaEnSuBanda)
{
    formato(8, "Facturas de Venta", false,
        m({ { "Pagina Predeterminada", false }, { "Ancho", 21 }, { "Alto", 29.7 }, { "Alto Cabecera", 5 },
            { "Alto Pie", 6 } }));
    const auto dibujo = [this](const char* ubicacion, const char* campo, double h, double v, double fh, double fv) {
        carpeta.añade_fila(QStringLiteral("Campos Impresion Documentos"),
            m({ { "Codigo", 8 }, { "Linea", ++linea_item }, { "Ubicacion", ubicacion }, { "Campo", campo },
                { "Horizontal", h }, { "Vertical", v }, { "FinHorizontal", fh }, { "FinVertical", fv },
                { "Alineacion", "Izquierda" }, { "Fuente", "Arial" }, { "Tamaño", 10 }, { "Color", "Rojo" } }));
    };
    dibujo("Cabecera", "Observaciones", 1, 2, 0, 0);
    dibujo("Cabecera", "Cuadro", 0.5, 0.5, 20.5, 4.5);
    item(8, "Detalle", "Cantidad", "", 0, 2, "Izquierda", 10);
    dibujo("Pie", "Línea", 1, 0, 19.5, 0);
    dibujo("Pie", "Cuadro", 1, 0, 19.5, 5);
    dibujo("Pie", "Cuadro Sombreado", 2, 1, 4, 2);
    dibujo("Pie", "Observaciones", 1, 1, 0, 0);
    QString memo;
    while (memo.size() < 5000)
        memo += QStringLiteral("observación ");
    documento(QStringLiteral("Facturas de Venta"), 3, m({ { "Observaciones", memo } }), { { "COCIDO", 2, 9 } });
    instala_impresoras_falsas({ QStringLiteral("Oficina") });

    ASSERT_TRUE(imprime_documento_formato(8, 3, 0, 0, 0, 0));
    ASSERT_EQ(objeto->documentos.size(), 1);
    const auto& d = objeto->documentos.first();
    EXPECT_EQ(d.paginas, 1);
    using T = ObjetoImpresoraFalso::Trazo;
    ASSERT_EQ(objeto->trazos.size(), 4);
    const auto esquinas = [](const T& t) { return std::tuple(t.x1, t.y1, t.x2, t.y2); };
    EXPECT_EQ(esquinas(objeto->trazos[0]), std::tuple(0.5, 0.5, 20.5, 4.5));
    EXPECT_EQ(objeto->trazos[1].clase, T::Linea);
    EXPECT_NEAR(objeto->trazos[1].y1, 23.7, 1e-9);
    EXPECT_NEAR(objeto->trazos[1].y2, 23.7, 1e-9);
    EXPECT_DOUBLE_EQ(objeto->trazos[1].x2, 19.5);
    EXPECT_EQ(objeto->trazos[2].clase, T::Cuadro);
    EXPECT_NEAR(objeto->trazos[2].y1, 23.7, 1e-9);
    EXPECT_NEAR(objeto->trazos[2].y2, 28.7, 1e-9);
    EXPECT_EQ(objeto->trazos[3].clase, T::CuadroRelleno);
    EXPECT_NEAR(objeto->trazos[3].y1, 24.7, 1e-9);
    EXPECT_NEAR(objeto->trazos[3].y2, 25.7, 1e-9);

    // The memo's rows, 10 x 28 / 567 cm apart: as many as the band holds
    // whole, from the item's place.
    const double paso = 10 * 28.0 / 567;
    QList<double> cabecera, pie;
    for (const auto& l : d.lineas)
        if (l.texto.startsWith(QStringLiteral("observación")))
            (l.y < 23.7 ? cabecera : pie) << l.y;
    ASSERT_EQ(cabecera.size(), 6); // from 2 cm to the header band's foot at 5 cm
    ASSERT_EQ(pie.size(), 10); // from 24.7 cm to the page's foot at 29.7 cm
    EXPECT_DOUBLE_EQ(cabecera.first(), 2);
    EXPECT_LE(cabecera.last() + paso, 5 + 1e-9);
    EXPECT_NEAR(pie.first(), 24.7, 1e-9);
    EXPECT_LE(pie.last() + paso, 29.7 + 1e-9);
    QFile log(env.path(QStringLiteral("LOG")));
    EXPECT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(log.readAll()).count(QStringLiteral("\"Observaciones\" no cabe")), 2);
}

// A receipt footer: "Entrega2" with the decimals of a total, the receipt's
// own customer names looked up and the others read as header columns, a
// zero printed as it is, right alignment ending on the column and the cut
// only after the footer.
TEST_F(DocumentoFormato, PieDeTicket)
{
    formato(7, "Tickets de Venta", true);
    item(7, "Pie", "Razon Social Cliente", "", 1, 1);
    item(7, "Pie", "Persona Contacto Cliente", "", 1, 12);
    item(7, "Pie", "Texto Fijo", "TARJETA", 2, 1);
    item(7, "Pie", "Entrega2", "", 2, 20, "Derecha");
    item(7, "Pie", "Propina", "", 3, 20, "Derecha");
    carpeta.añade_fila(QStringLiteral("Clientes"),
        m({ { "Codigo", 7 }, { "Razon Social", "Juan SL" }, { "Persona Contacto", "Ana" } }));
    documento(
        kTickets, 7, m({ { "Cliente", 7 }, { "Entrega2", 12.5 }, { "Importe Propina", 0 } }), { { "COCIDO", 1, 9 } });
    EXPECT_TRUE(imprime_documento_formato(7, 7, 0, 0, 0, 0));
    EXPECT_EQ(lee(puerto1),
        std::string("Juan SL    \r\nTARJETA        12,50\r\n                0,00\r\n") + b("\x1dV\x00\r\n", 5));
}

// Printer 2 on a serial port: every key of printer 2, each detail line framed
// by its start and end of data and ended 10 13, large print for a size over
// 10, the footer in one opening with the cut.
TEST_F(DocumentoFormato, SegundaImpresoraPorElPuertoSerie)
{
    auto p = std::make_unique<PuertoSerieFalso>();
    auto& puerto = *p;
    instala_puerto(PuertoTpv::Impresora, std::move(p));
    formato(7, "Tickets de Venta", true);
    item(7, "Detalle", "Articulo", "", 0, 6, "Izquierda", 12);
    item(7, "Pie", "Texto Fijo", "FIN", 1, 3);
    pon_tpv(env, QStringLiteral("PuertoTicket2"), QStringLiteral("COM 2"));
    pon_tpv(env, QStringLiteral("Ticket2InicioDatos"), QStringLiteral("27,64"));
    pon_tpv(env, QStringLiteral("Ticket2FinDatos"), QStringLiteral("7"));
    pon_tpv(env, QStringLiteral("Ticket2CortePapel"), QStringLiteral("29,86,0"));
    pon_tpv(env, QStringLiteral("Ticket2ActivaGrande"), QStringLiteral("27,33,16"));
    pon_tpv(env, QStringLiteral("Ticket2QuitaGrande"), QStringLiteral("27,33,0"));
    documento(kTickets, 7, {}, { { "COCIDO", 3, 9 } });

    EXPECT_TRUE(imprime_documento_formato(7, 7, 0, -1, 0, 0));
    // A header without items sends nothing, not even its start and end.
    EXPECT_EQ(puerto.escrito.toStdString(),
        b("\x1b@\x1b!\x10"
          "COCIDO\x1b!\x00\n\r\x07"
          "\x1b@  FIN\n\r\x1dV\x00\x07",
            30));
    EXPECT_TRUE(lee(puerto1).empty());
}

// A kitchen printer on the network whose listener is gone: the call says so
// and no line is marked; back on line, the order goes and is marked.
TEST_F(DocumentoFormato, CocinaDeRedQueNoEscucha)
{
    formato(7, "Tickets de Venta", true);
    item(7, "Detalle", "Cantidad", "", 0, 3, "Derecha");
    item(7, "Detalle", "Articulo", "", 0, 5);
    item(7, "Pie", "Texto Fijo", "FIN", 1, 3);
    pon_tpv(env, QStringLiteral("SoloArticulosNuevos"), QStringLiteral("Si"));
    pon_tpv(env, QStringLiteral("ConexionTicket2"), QStringLiteral("[Windows]. Cocina"));
    pon_tpv(env, QStringLiteral("UsarCodigosControlTicket2"), QStringLiteral("Si"));
    documento(kTickets, 7, {}, { { "COCIDO", 2, 9 } });
    QString cerrada;
    {
        ImpresoraRed red;
        cerrada = red.uri();
    }
    instala_impresoras(
        std::make_unique<ImpresorasFijas>(QList<ImpresoraInstalada> { { QStringLiteral("Cocina"), cerrada } }));
    EXPECT_FALSE(imprime_documento_formato(7, 7, 0, -1, 0, 0));
    EXPECT_EQ(marcas(), QStringList { "1/false/0" });

    ImpresoraRed red;
    instala_impresoras(
        std::make_unique<ImpresorasFijas>(QList<ImpresoraInstalada> { { QStringLiteral("Cocina"), red.uri() } }));
    EXPECT_TRUE(imprime_documento_formato(7, 7, 0, -1, 0, 0));
    // The detail line went raw in the same job as the footer.
    const QByteArray datos = red.datos();
    EXPECT_TRUE(datos.contains("FIN"));
    EXPECT_TRUE(datos.contains("  2 COCIDO\n\r"));
    EXPECT_TRUE(objeto->documentos.isEmpty());
    EXPECT_EQ(marcas(), QStringList { "1/true/2" });
}

// What each detail item prints on a receipt and on a page: line amounts as
// the totals count them, other amounts from the printed values, the ticket's quantity decimals and the total's decimals
// on the receipt, the description cut only there, the article names only on the page.
TEST_F(DocumentoFormato, TextosDeDetallePorMotor)
{
    carpeta.añade_fila(QStringLiteral("Articulos"),
        m({ { "Referencia", "JAMON" }, { "Descripcion", "Jamón" }, { "Familia", 3 }, { "Ubicacion", "B2" } }));
    formato(20, "Facturas de Venta", true, m({ { "Longitud Descripcion", 0 } }));
    formato(21, "Facturas de Venta", false,
        m({ { "Pagina Predeterminada", true }, { "Alto", 29.7 }, { "Alto Cabecera", 5 }, { "Alto Pie", 3 } }));
    item(20, "Cabecera", "Texto Fijo", "X", 1, 1);
    item(20, "Detalle", "Cantidad", "", 0, 40, "Derecha");
    item(21, "Detalle", "Cantidad", "", 0, 2);
    documento(QStringLiteral("Facturas de Venta"), 31, {}, { { "JAMON", 10, 0.996, 0, 21 } });
    documento(QStringLiteral("Facturas de Venta"), 32, {}, { { "JAMON", 2, 121, 10, 21 } });
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Lineas Facturas de Venta] SET Descripcion = ? WHERE Numero = 31"),
        db::Params { QStringLiteral("Jamón ibérico de bellota") });
    instala_impresoras_falsas({ QStringLiteral("Oficina") });

    struct Caso {
        const char* campo;
        int factura;
        const char* ticket;
        const char* pagina;
    };
    const Caso casos[] = {
        { "Cantidad", 31, "10", "10,00" },
        { "Precio", 31, "1,00", "1,00" },
        // The line as the totals count it: 10 x 0.996 (once 10 x the
        // printed 1,00, lines that did not add up to "Suma Neto" 9,96).
        { "Importe", 31, "9,96", "9,96" },
        { "Descuento", 31, "", "" },
        { "Descuento", 32, "10,00", "10,00" },
        { "Precio Base", 32, "100,00", "100,00" },
        { "Importe Base", 32, "180,00", "180,00" },
        { "Descripcion", 31, "Jamón ibérico de", "Jamón ibérico de bellota" },
        { "Familia Articulo", 31, "", "3" },
        { "Ubicacion Articulo", 31, "", "B2" },
        // The article's description on a receipt, as the till prints it.
        { "Descripcion Larga", 31, "Jamón", "" },
        { "cantidad", 31, "10", "10" },
        { "IVA", 31, "21", "21" },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Campos Impresion Documentos] SET Campo = ? WHERE "
                                                          "Ubicacion = 'Detalle' AND Codigo IN (20, 21)"),
            db::Params { QString::fromUtf8(c.campo) });
        ASSERT_TRUE(imprime_documento_formato(20, c.factura, 0, 0, 0, 0));
        QString linea = fromWindows1252(QByteArray::fromStdString(lee(puerto1))).section(QStringLiteral("\r\n"), 1, 1);
        EXPECT_EQ(linea.trimmed(), QString::fromUtf8(c.ticket));
        objeto->documentos.clear();
        ASSERT_TRUE(imprime_documento_formato(21, c.factura, 0, 0, 0, 0));
        ASSERT_EQ(objeto->documentos.size(), 1);
        EXPECT_EQ(objeto->documentos.first().lineas.last().texto, QString::fromUtf8(c.pagina));
    }
}

// A kitchen format without a "Cantidad" item still counts what it printed:
// the line is marked with its whole quantity and does not print again.
TEST_F(DocumentoFormato, CocinaSinCantidadMarcaLoImpreso)
{
    formato(7, "Tickets de Venta", true);
    item(7, "Detalle", "Articulo", "", 0, 6);
    pon_tpv(env, QStringLiteral("SoloArticulosNuevos"), QStringLiteral("Si"));
    documento(kTickets, 7, {}, { { "COCIDO", 3, 9 } });
    EXPECT_TRUE(imprime_documento_formato(7, 7, 0, -1, 0, 0));
    EXPECT_EQ(lee(puerto2), std::string("COCIDO\r\n"));
    EXPECT_EQ(marcas(), QStringList { "1/true/3" });
    EXPECT_TRUE(imprime_documento_formato(7, 7, 0, -1, 0, 0));
    EXPECT_TRUE(lee(puerto2).empty());
}

// An invoice made of delivery notes on a receipt format that shows them
// whole: per note its heading on a line of its own and the note's lines with
// the values a page gives them, in the invoice's order; an ordinary line
// keeps the receipt's values.
TEST_F(DocumentoFormato, GruposDeAlbaranesEnTicket)
{
    formato(11, "Facturas de Venta", true, m({ { "Detalle", true } }));
    item(11, "Cabecera", "Texto Fijo", "FACTURA", 1, 1);
    item(11, "Detalle", "Descripcion", "", 0, 30);
    item(11, "Detalle", "Cantidad", "", 0, 36, "Derecha");
    item(11, "Detalle", "Importe", "", 0, 46, "Derecha");
    documento(QStringLiteral("Albaranes de Venta"), 15, { { "Fecha", QDate(2026, 12, 16) } }, { { "COCIDO", 2, 10 } });
    documento(QStringLiteral("Albaranes de Venta"), 16, { { "Fecha", QDate(2026, 12, 17) } },
        { { "TORTILLA", 1, 3.5 }, { "COCIDO", 1, 10 } });
    documento(QStringLiteral("Facturas de Venta"), 5, {},
        { { "ALBARAN15", 0, 0 }, { "ALBARA16", 0, 0 }, { "COCIDO", 1, 9 } });
    for (const char* t : { "Lineas Albaranes de Venta", "Lineas Facturas de Venta" })
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [%1] SET Descripcion = Articulo").arg(QString::fromUtf8(t)));

    ASSERT_TRUE(imprime_documento_formato(11, 5, 0, 0, 0, 0));
    const auto fila = [](const QString& d, const QString& c, const QString& i) {
        return QString(30 - d.size(), u' ') + d + QString(6 - c.size(), u' ') + c + QString(10 - i.size(), u' ') + i;
    };
    const QString salida = fromWindows1252(QByteArray::fromStdString(lee(puerto1)));
    EXPECT_EQ(salida.split(QStringLiteral("\r\n")),
        (QStringList { "FACTURA", QStringLiteral("  Albarán nº 15 del 16-12-2026"), fila("COCIDO", "2,00", "20,00"),
            QStringLiteral("  Albarán nº 16 del 17-12-2026"), fila("TORTILLA", "1,00", "3,50"),
            fila("COCIDO", "1,00", "10,00"), fila("COCIDO", "1", "9,00"), QString() }));
}
