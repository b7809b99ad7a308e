// The example company's A4 invoice ("6 - Factura A4") with many lines or
// many delivery notes, through the page printer, the PDF and the HTML page:
// every row whole on its page and clear of the foot's band on the page that
// carries the foot.
#include "core/empresa.h"
#include "core/estado.h"
#include "devices/impresoras.h"
#include "documents/totales.h"
#include "platform/db/database.h"
#include "platform/settings.h"
#include "printing/documentopdf.h"
#include "printing/exportahtml.h"
#include "printing/ticketformato.h"
#include "tests/devices/ajustestpv.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <tuple>

#if __has_include(<QtPdf/QPdfDocument>)
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>
#define VQ_LEE_PDF 1
#endif

using namespace vq;

namespace {

// The example's A4 invoice: a 29.7 cm page, rows from 9.5 cm, the foot's
// band the last 6 cm; the breakdown's titles 0.7 cm into it.
constexpr int kFacturaA4 = 6;
constexpr double kAlto = 29.7;
constexpr double kAltoCabecera = 9.5;
constexpr double kTitulosPie = 0.7;
const QString kTituloPie = QStringLiteral("Base imponible");

// A text where an output put it: its page (from 1) and its top and bottom in
// cm from the page's top.
struct Texto {
    QString texto;
    int pagina = 1;
    double arriba = 0, abajo = 0;
};

class PieFactura : public ::testing::Test {
protected:
    void SetUp() override
    {
        estado().CapturaErrores = true;
        carpeta.abre();
        abre_empresa();
        estado().CarpetaTrabajo = entorno.path(QStringLiteral("trabajo"));
        QDir().mkpath(estado().CarpetaTrabajo);
        test::instala_impresoras_falsas({ QStringLiteral("Oficina") });
    }
    void TearDown() override { estado().BaseDatosEmpresa.reset(); }

    void linea(const QString& tipo, int numero, int n, const QString& articulo, const QString& descripcion)
    {
        carpeta.añade_fila(QStringLiteral("Lineas ") + tipo,
            { { QStringLiteral("Numero"), numero }, { QStringLiteral("Linea"), n },
                { QStringLiteral("Articulo"), articulo }, { QStringLiteral("Descripcion"), descripcion },
                { QStringLiteral("Cantidad"), 1 }, { QStringLiteral("Precio"), 2.5 }, { QStringLiteral("IVA"), 10 } });
    }
    void cabecera(const QString& tipo, int numero)
    {
        carpeta.añade_fila(QStringLiteral("Cabecera ") + tipo,
            { { QStringLiteral("Numero"), numero }, { QStringLiteral("Fecha"), QDate(2026, 12, 30) },
                { QStringLiteral("Cliente"), 2 }, { QStringLiteral("Moneda"), 2 },
                { QStringLiteral("Forma de Pago"), 3 } });
    }

    // The page printer's lines, each on the page the notices before it left
    // it on; a line is as high as the recorder's letters.
    QList<Texto> en_papel(int numero)
    {
        ObjetoImpresoraFalso& papel = test::instala_objeto_falso();
        EXPECT_TRUE(impresion::imprime_documento_papel(kFacturaA4, numero, false, false, false, false));
        QList<Texto> r;
        if (papel.documentos.size() != 1)
            return r;
        int pagina = 1;
        for (const auto& l : papel.documentos.first().lineas) {
            r << Texto { l.texto, pagina, l.y, l.y + l.tamaño * 2.54 / 72 * 1.15 };
            if (l.texto.startsWith(QStringLiteral("Continua en la siguiente pagina")))
                ++pagina;
        }
        return r;
    }
    // The PDF's cells as the renderer draws them, a row as high as its pitch.
    QList<Texto> en_pdf(int numero)
    {
        ObjetoImpresoraFalso& pdf = test::instala_objeto_falso();
        EXPECT_EQ(impresion::dibuja_documentos_pdf(pdf, kFacturaA4, { numero }), 1);
        pdf.fin_documento();
        QList<Texto> r;
        if (pdf.documentos.size() != 1)
            return r;
        for (const auto& c : pdf.documentos.first().cajas)
            r << Texto { c.texto, c.pagina, c.caja.top(), c.caja.top() + c.fuente.tamaño * 28 / 567 };
        return r;
    }
    // The HTML page's items: one long page, a row as high as its slot.
    static QList<Texto> en_html(int numero)
    {
        static const QRegularExpression re(QStringLiteral("TOP: ([-0-9.e]+)cm; font-size: ([0-9]+)pt"));
        QList<Texto> r;
        std::optional<std::pair<double, double>> abierto;
        for (const QString& l : impresion::pagina_documento_html(kFacturaA4, numero)) {
            const auto mt = re.match(l);
            if (mt.hasMatch()) {
                abierto = std::pair { mt.captured(1).toDouble(), mt.captured(2).toDouble() };
            } else if (abierto) {
                // The line after the opening one holds the text (a heading's
                // closing tags come on a line of their own).
                const qsizetype fin = l.indexOf(QStringLiteral("</div>"));
                r << Texto { fin < 0 ? l : l.left(fin), 1, abierto->first,
                    abierto->first + abierto->second * 28 / 567 };
                abierto.reset();
            }
        }
        return r;
    }
#ifdef VQ_LEE_PDF
    // The PDF file of "Crear PDF" read back: each text's box of letters.
    QList<Texto> en_fichero_pdf(int numero, const QStringList& buscados)
    {
        QList<Texto> r;
        if (!impresion::escribe_documentos_pdf(kFacturaA4, numero, { numero }))
            return r;
        QPdfDocument pdf;
        if (pdf.load(QDir(estado().CarpetaTrabajo).filePath(QStringLiteral("factura%1.pdf").arg(numero)))
            != QPdfDocument::Error::None)
            return r;
        const double k = 2.54 / 72;
        for (int p = 0; p < pdf.pageCount(); ++p) {
            const QString todo = pdf.getAllText(p).text();
            for (const QString& b : buscados) {
                const QRegularExpression palabra(QRegularExpression::escape(b) + QStringLiteral("(?![0-9])"));
                for (auto it = palabra.globalMatch(todo); it.hasNext();) {
                    const auto mt = it.next();
                    const QRectF c
                        = pdf.getSelectionAtIndex(p, int(mt.capturedStart()), int(mt.capturedLength())).boundingRectangle();
                    r << Texto { b, p + 1, c.top() * k, c.bottom() * k };
                }
            }
        }
        return r;
    }
#endif

    // The example's format of that code printed as the one of code 6.
    void usa_formato(int codigo)
    {
        if (codigo == kFacturaA4)
            return;
        db::Database& b = *estado().BaseDatosEmpresa;
        for (const char* tabla : { "Formatos Impresion Documentos", "Campos Impresion Documentos" }) {
            b.execute(QStringLiteral("DELETE FROM [%1] WHERE [Codigo] = ?").arg(QLatin1String(tabla)), { kFacturaA4 });
            b.execute(QStringLiteral("UPDATE [%1] SET [Codigo] = ? WHERE [Codigo] = ?").arg(QLatin1String(tabla)),
                { kFacturaA4, codigo });
        }
    }

    test::TestEnvironment entorno;
    test::CarpetaEmpresa carpeta { entorno, schema::DatosEjemplo::Con };
};

// The rows of the document (the texts `fila` matches) all there, each below
// the header's band and, on pages, whole on its page; on the page of the
// foot each above the top of the foot's band (where the foot's titles stand,
// less their place in it); the foot once. The HTML page is one long page.
void comprueba_filas(
    const QList<Texto>& textos, const QRegularExpression& fila, int filas, const char* salida, bool paginas = true)
{
    SCOPED_TRACE(salida);
    QList<Texto> pie;
    for (const Texto& t : textos)
        if (t.texto == kTituloPie)
            pie << t;
    ASSERT_EQ(pie.size(), 1);
    const double banda = pie[0].arriba - kTitulosPie;
    int vistas = 0;
    for (const Texto& t : textos) {
        if (!fila.match(t.texto).hasMatch())
            continue;
        ++vistas;
        SCOPED_TRACE(QStringLiteral("%1, página %2").arg(t.texto).arg(t.pagina).toStdString());
        EXPECT_GE(t.arriba, kAltoCabecera - 0.05);
        if (paginas) {
            EXPECT_LE(t.abajo, kAlto);
        }
        EXPECT_LE(t.pagina, pie[0].pagina);
        if (t.pagina == pie[0].pagina) {
            EXPECT_LE(t.abajo, banda + 1e-6);
        }
    }
    if (filas >= 0) {
        EXPECT_EQ(vistas, filas);
    }
}

} // namespace

// Invoices of as many lines as fill a page to its foot's band (28 and 29),
// cross it (31) or take many pages (660); one of 40 delivery notes, one row
// each, or with the format's "Detalle" each note's heading and its two lines;
// lines in 28-point letters, and descriptions the PDF cuts into four rows.
TEST_F(PieFactura, NingunaFilaBajoElPieNiFueraDeLaPagina)
{
    const QString facturas = QStringLiteral("Facturas de Venta");
    const QString albaranes = QStringLiteral("Albaranes de Venta");
    for (int n = 1; n <= 40; ++n) {
        cabecera(albaranes, n);
        linea(albaranes, n, 1, QStringLiteral("1"), QStringLiteral("Nota %1 A").arg(n));
        linea(albaranes, n, 2, QStringLiteral("2"), QStringLiteral("Nota %1 B").arg(n));
    }
    const struct {
        int factura, lineas, notas;
        bool detalle;
        int tamaño = 10;
        bool largas = false;
    } casos[] = { { 101, 28, 0, false }, { 102, 29, 0, false }, { 103, 31, 0, false }, { 104, 660, 0, false },
        { 105, 0, 40, false }, { 106, 0, 40, true }, { 107, 31, 0, false, 28 }, { 108, 31, 0, false, 10, true } };
    for (const auto& c : casos) {
        SCOPED_TRACE(QStringLiteral("factura %1").arg(c.factura).toStdString());
        cabecera(facturas, c.factura);
        // Descriptions cut at 12 characters: four rows each in the PDF.
        const QString larga = c.largas ? QStringLiteral(" larga larga larga larga larga") : QString();
        settings().save(QStringLiteral("Opciones"), QStringLiteral("ImprimirCaracteresArticulos"),
            c.largas ? QStringLiteral("12") : QString());
        for (int i = 1; i <= c.lineas; ++i)
            linea(facturas, c.factura, i, QStringLiteral("1"), QStringLiteral("Linea %1").arg(i) + larga);
        estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Campos Impresion Documentos] SET [Tamaño] = ? "
                                                          "WHERE [Codigo] = ? AND [Ubicacion] = 'Detalle'"),
            { c.tamaño, kFacturaA4 });
        for (int i = 1; i <= c.notas; ++i)
            linea(facturas, c.factura, i, QStringLiteral("ALBARAN%1").arg(i), QString());
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Formatos Impresion Documentos] SET [Detalle] = ? WHERE [Codigo] = ?"),
            { c.detalle, kFacturaA4 });
        // A cut description's rows, each row of it.
        const QRegularExpression fila(
            QStringLiteral("^(Linea \\d+( larga)*|larga( larga)*|Nota \\d+ [AB]|Albarán nº \\d+ del .*)\\s*$"));
        const int filas = c.lineas + (c.detalle ? 3 : 1) * c.notas;
        comprueba_filas(en_papel(c.factura), fila, filas, "papel");
        comprueba_filas(en_pdf(c.factura), fila, c.largas ? -1 : filas, "PDF");
        comprueba_filas(en_html(c.factura), fila, filas, "HTML", false);
#ifdef VQ_LEE_PDF
        // The file itself: the letters of every row where the renderer put
        // them.
        QStringList buscados { kTituloPie };
        for (int i = 1; i <= c.lineas; ++i)
            buscados << QStringLiteral("Linea %1").arg(i);
        for (int i = 1; i <= c.notas; ++i) {
            buscados << QStringLiteral("Albarán nº %1 del").arg(i);
            if (c.detalle)
                buscados << QStringLiteral("Nota %1 A").arg(i) << QStringLiteral("Nota %1 B").arg(i);
        }
        const QRegularExpression en_fichero(QStringLiteral("^(Linea \\d+|Nota \\d+ [AB]|Albarán nº \\d+ del)$"));
        comprueba_filas(en_fichero_pdf(c.factura, buscados), en_fichero, filas, "fichero PDF");
#endif
    }
}

namespace {

// The words of a foot, from its first title's on.
const QString kPalabraPie = QStringLiteral("imponible");
QStringList pie_de(const QStringList& palabras)
{
    const qsizetype desde = palabras.indexOf(kPalabraPie);
    return desde < 0 ? QStringList() : palabras.mid(desde);
}

// The amounts (two decimals) of a foot's words, and whether the last, the
// total, is the sum of the others: the breakdown adds up.
void suma_el_total(const QStringList& textos, const char* salida)
{
    SCOPED_TRACE(salida);
    static const QRegularExpression importe(QStringLiteral("^[0-9.]+,[0-9]{2}$"));
    const qsizetype desde = textos.indexOf(kPalabraPie);
    ASSERT_GE(desde, 0) << textos.join(u'|').toStdString();
    QList<double> importes;
    for (const QString& t : textos.mid(desde))
        if (importe.match(t).hasMatch())
            importes << QString(t).remove(u'.').replace(u',', u'.').toDouble();
    ASSERT_GE(importes.size(), 2) << textos.join(u'|').toStdString();
    double suma = 0;
    for (qsizetype i = 0; i + 1 < importes.size(); ++i)
        suma += importes[i];
    EXPECT_NEAR(suma, importes.last(), 0.005) << textos.join(u'|').toStdString();
}

// The words of the texts, in their order.
QStringList textos_de(const QList<Texto>& l)
{
    QStringList r;
    for (const Texto& t : l)
        for (const QString& s : t.texto.split(u' ', Qt::SkipEmptyParts))
            r << s;
    return r;
}

} // namespace

// Customer 2 pays the equivalence surcharge: 10 units at 1,50, 10 % tax and
// 1,4 % surcharge. The A4 invoice's breakdown shows the surcharge's rate and
// amount beside the tax of its slot, on paper, in the PDF and in HTML; the
// receipt invoice ("4 - Factura") its amount, on its printer and in the PDF:
// base, tax and surcharge come to the total.
TEST_F(PieFactura, ElRecargoDeEquivalenciaSumaEnElTotal)
{
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Clientes] SET [Impuestos] = 'R' WHERE [Codigo] = 2"));
    const QString facturas = QStringLiteral("Facturas de Venta");
    cabecera(facturas, 1);
    carpeta.añade_fila(QStringLiteral("Lineas ") + facturas,
        { { QStringLiteral("Numero"), 1 }, { QStringLiteral("Linea"), 1 }, { QStringLiteral("Articulo"), "1" },
            { QStringLiteral("Descripcion"), QStringLiteral("Agua mineral") }, { QStringLiteral("Cantidad"), 10 },
            { QStringLiteral("Precio"), 1.5 }, { QStringLiteral("IVA"), 10 }, { QStringLiteral("RE"), 1.4 } });
    const QStringList pagina { QStringLiteral("15,00"), QStringLiteral("10"), QStringLiteral("1,50"),
        QStringLiteral("1,4"), QStringLiteral("0,21"), QStringLiteral("16,71") };
    for (const auto& [salida, textos] : { std::pair { "papel", textos_de(en_papel(1)) },
             std::pair { "PDF", textos_de(en_pdf(1)) }, std::pair { "HTML", textos_de(en_html(1)) } }) {
        SCOPED_TRACE(salida);
        suma_el_total(textos, salida);
        QStringList pie = pie_de(textos);
        pie.erase(std::remove_if(pie.begin(), pie.end(), [&](const QString& t) { return !pagina.contains(t); }),
            pie.end());
        EXPECT_EQ(pie, pagina) << textos.join(u'|').toStdString();
    }

    // The receipt format on its printer's port and in the PDF.
    const QString puerto = entorno.path(QStringLiteral("impresora.txt"));
    test::pon_tpv(entorno, QStringLiteral("TicketPuerto"), puerto);
    test::pon_tpv(entorno, QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("0"));
    ASSERT_TRUE(impresion::imprime_documento_papel(4, 1, false, false, false, false));
    QFile f(puerto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList recibo = QString::fromLatin1(f.readAll()).split(QRegularExpression(QStringLiteral("\\s+")),
        Qt::SkipEmptyParts);
    suma_el_total(recibo, "impresora de tickets");
    ObjetoImpresoraFalso& pdf = test::instala_objeto_falso();
    ASSERT_EQ(impresion::dibuja_documentos_pdf(pdf, 4, { 1 }), 1);
    pdf.fin_documento();
    ASSERT_EQ(pdf.documentos.size(), 1);
    QStringList en_su_pdf;
    for (const auto& c : pdf.documentos.first().cajas)
        en_su_pdf << c.texto.split(u' ', Qt::SkipEmptyParts);
    suma_el_total(en_su_pdf, "PDF del recibo");
}

// Rates whose unrounded taxes and surcharges once missed their printed
// rows: 4 x 157,04 at 21 % with 5,2 % and 8 x 157,10 at 4 % with 0,5 %.
// On the receipt formats (4 and 5) on their printer's port and the page
// formats (6 and 7) on paper, in the PDF and in HTML the rows now add up to
// the total, 2.106,08 (once printed 2.106,09 under rows of 2.106,08, or
// 2.106,10 on the receipt).
TEST_F(PieFactura, LasFilasImpresasSumanElTotalConDosTiposYRecargo)
{
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Clientes] SET [Impuestos] = 'R' WHERE [Codigo] = 2"));
    const QString puerto = entorno.path(QStringLiteral("impresora.txt"));
    test::pon_tpv(entorno, QStringLiteral("TicketPuerto"), puerto);
    test::pon_tpv(entorno, QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("0"));
    const struct {
        const char* tipo;
        int recibo, pagina;
    } clases[] = { { "Facturas de Venta", 4, 6 }, { "Notas de Venta", 5, 7 } };
    for (const auto& c : clases) {
        const QString tipo = QString::fromLatin1(c.tipo);
        SCOPED_TRACE(c.tipo);
        cabecera(tipo, 1);
        int n = 0;
        for (const auto& [cantidad, precio, iva, re] :
            { std::tuple { 4, 157.04, 21, 5.2 }, std::tuple { 8, 157.10, 4, 0.5 } })
            carpeta.añade_fila(QStringLiteral("Lineas ") + tipo,
                { { QStringLiteral("Numero"), 1 }, { QStringLiteral("Linea"), ++n },
                    { QStringLiteral("Articulo"), "1" }, { QStringLiteral("Descripcion"), QStringLiteral("Vino") },
                    { QStringLiteral("Cantidad"), cantidad }, { QStringLiteral("Precio"), precio },
                    { QStringLiteral("IVA"), iva }, { QStringLiteral("RE"), re } });
        QFile::remove(puerto);
        ASSERT_TRUE(impresion::imprime_documento_papel(c.recibo, 1, false, false, false, false));
        QFile f(puerto);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList recibo
            = QString::fromLatin1(f.readAll()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        suma_el_total(recibo, "impresora de tickets");
        EXPECT_TRUE(recibo.contains(QStringLiteral("2.106,08"))) << recibo.join(u'|').toStdString();
        if (c.pagina != kFacturaA4)
            usa_formato(c.pagina);
        for (const auto& [salida, textos] : { std::pair { "papel", textos_de(en_papel(1)) },
                 std::pair { "PDF", textos_de(en_pdf(1)) }, std::pair { "HTML", textos_de(en_html(1)) } }) {
            suma_el_total(textos, salida);
            EXPECT_TRUE(textos.contains(QStringLiteral("2.106,08"))) << salida;
        }
    }
}

// A customer without a payment method: the page formats (6 and 7) print
// the invoice and the note whole with an empty payment method, and no error
// box (once "Se ha producido el error nº 13."), on paper, in the PDF and in
// HTML. A delivery note whose heading would end a page on paper with
// "Detalle" starts the next page, with its lines, as in the PDF.
TEST_F(PieFactura, SinFormaDePagoNiCabeceraDeAlbaranSola)
{
    // Invoices of 25 to 31 lines and then one delivery note, "Detalle" on:
    // wherever the page ends, the note's heading is on the page of its
    // first line.
    const QString albaranes = QStringLiteral("Albaranes de Venta");
    cabecera(albaranes, 9);
    linea(albaranes, 9, 1, QStringLiteral("1"), QStringLiteral("Nota A"));
    linea(albaranes, 9, 2, QStringLiteral("2"), QStringLiteral("Nota B"));
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Formatos Impresion Documentos] SET [Detalle] = True WHERE [Codigo] = ?"),
        { kFacturaA4 });
    const QString facturas = QStringLiteral("Facturas de Venta");
    for (int lineas = 25; lineas <= 31; ++lineas) {
        SCOPED_TRACE(lineas);
        const int numero = 100 + lineas;
        cabecera(facturas, numero);
        for (int i = 1; i <= lineas; ++i)
            linea(facturas, numero, i, QStringLiteral("1"), QStringLiteral("Linea %1").arg(i));
        linea(facturas, numero, lineas + 1, QStringLiteral("ALBARA9"), QString());
        for (const auto& [salida, textos] :
            { std::pair { "papel", en_papel(numero) }, std::pair { "PDF", en_pdf(numero) } }) {
            int titulo = 0, primera = 0;
            for (const Texto& t : textos) {
                if (t.texto.startsWith(QStringLiteral("Albarán nº 9 del")))
                    titulo = t.pagina;
                else if (t.texto.trimmed() == u"Nota A")
                    primera = t.pagina;
            }
            EXPECT_GT(titulo, 0) << salida;
            EXPECT_EQ(titulo, primera) << salida;
        }
    }

    for (const char* c : { "Facturas de Venta", "Notas de Venta" }) {
        const QString tipo = QString::fromLatin1(c);
        SCOPED_TRACE(c);
        carpeta.añade_fila(QStringLiteral("Cabecera ") + tipo,
            { { QStringLiteral("Numero"), 1 }, { QStringLiteral("Fecha"), QDate(2026, 12, 30) },
                { QStringLiteral("Cliente"), 2 }, { QStringLiteral("Moneda"), 2 } });
        linea(tipo, 1, 1, QStringLiteral("1"), QStringLiteral("Menú"));
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Cabecera %1] SET [Forma de Pago] = NULL WHERE [Numero] = 1").arg(tipo));
        if (tipo != u"Facturas de Venta")
            usa_formato(7);
        entorno.windows().clear();
        for (const auto& [salida, textos] : { std::pair { "papel", textos_de(en_papel(1)) },
                 std::pair { "PDF", textos_de(en_pdf(1)) }, std::pair { "HTML", textos_de(en_html(1)) } }) {
            EXPECT_TRUE(textos.contains(QStringLiteral("pago:"))) << salida;
            EXPECT_TRUE(textos.contains(QStringLiteral("Menú"))) << salida;
        }
        EXPECT_EQ(entorno.windows().messages(), QStringList());
    }
}

// The invoice of a peseta ticket (2 x 207 + 3 x 871 at 10 %, 18,19 euros,
// base 16,54) on the example's invoices, on paper, in the PDF and in HTML:
// its copies 2,26 and 14,28, its make-up line of -0,01 with tax printing
// what the base leaves of them, nothing, so neither it nor the discount
// shows a cent.
TEST_F(PieFactura, ElAjusteDeUnTicketDePesetasNoSeImprimeDosVeces)
{
    const QString facturas = QStringLiteral("Facturas de Venta");
    cabecera(facturas, 1);
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Cabecera Facturas de Venta] SET [Regla Totales] = 1, [Descuento PP] = 0"));
    const struct {
        const char* descripcion;
        QVariant articulo;
        double cantidad, precio;
    } lineas[] = { { "Menú", QStringLiteral("1"), 2, 1.244 }, { "Agua", QStringLiteral("1"), 3, 5.235 },
        { "Redondeo del cambio de moneda", QVariant(), 1, -0.01 } };
    int n = 0;
    for (const auto& l : lineas)
        carpeta.añade_fila(QStringLiteral("Lineas ") + facturas,
            { { QStringLiteral("Numero"), 1 }, { QStringLiteral("Linea"), ++n }, { QStringLiteral("Articulo"), l.articulo },
                { QStringLiteral("Descripcion"), QString::fromUtf8(l.descripcion) },
                { QStringLiteral("Cantidad"), l.cantidad },
                { QStringLiteral("Precio"), documentos::precio_sin_impuesto(Currency::fromDouble(l.precio), 10) },
                { QStringLiteral("Descuento"), 0 }, { QStringLiteral("IVA"), 10 } });
    for (const int formato : { 6, 4 }) {
        SCOPED_TRACE(formato);
        usa_formato(formato);
        std::vector<std::pair<const char*, QStringList>> salidas;
        if (formato == kFacturaA4)
            salidas.push_back({ "papel", textos_de(en_papel(1)) });
        salidas.push_back({ "PDF", textos_de(en_pdf(1)) });
        salidas.push_back({ "HTML", textos_de(en_html(1)) });
        for (const auto& [salida, textos] : salidas) {
            SCOPED_TRACE(salida);
            const std::string todo = textos.join(u'|').toStdString();
            for (const char* t : { "2,26", "14,28", "16,54", "1,65", "18,19", "Redondeo" })
                EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << ": " << todo;
            EXPECT_FALSE(textos.contains(QStringLiteral("-0,01"))) << todo;
        }
    }
}

// A delivery note of pesetas in an invoice of euros, on the example's
// invoices ("6 - Factura A4" and "4 - Factura"), on paper, in the PDF and in
// HTML (the receipt format as its receipt lines): the note's heading with
// its total in euros (24,27, not 4.038), and
// with "Detalle" its lines in euros, each price converted once, and the line
// of what that leaves of the base, so that they add up to the base 22,06.
TEST_F(PieFactura, UnAlbaranDePesetasEnUnaFacturaDeEuros)
{
    estado().MonedaPrincipal = 2;
    estado().RelacionMonedas = 166.386;
    const QString albaranes = QStringLiteral("Albaranes de Venta");
    cabecera(albaranes, 1);
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Cabecera Albaranes de Venta] SET [Moneda] = 1"));
    const struct {
        const char* descripcion;
        double cantidad, precio;
    } lineas[] = { { "Menú", 1, 3000 }, { "Agua", 1, 500 }, { "Café", 3, 57 } };
    int n = 0;
    for (const auto& l : lineas)
        carpeta.añade_fila(QStringLiteral("Lineas ") + albaranes,
            { { QStringLiteral("Numero"), 1 }, { QStringLiteral("Linea"), ++n }, { QStringLiteral("Articulo"), "1" },
                { QStringLiteral("Descripcion"), QString::fromUtf8(l.descripcion) },
                { QStringLiteral("Cantidad"), l.cantidad }, { QStringLiteral("Precio"), l.precio },
                { QStringLiteral("IVA"), 10 } });
    const QString facturas = QStringLiteral("Facturas de Venta");
    cabecera(facturas, 1);
    linea(facturas, 1, 1, QStringLiteral("ALBARA1"), QString());
    for (const int formato : { 6, 4 }) {
        SCOPED_TRACE(formato);
        usa_formato(formato);
        for (const bool detalle : { false, true }) {
            SCOPED_TRACE(detalle ? "detalle" : "resumen");
            estado().BaseDatosEmpresa->execute(
                QStringLiteral("UPDATE [Formatos Impresion Documentos] SET [Detalle] = ? WHERE [Codigo] = ?"),
                { detalle, kFacturaA4 });
            // The receipt format reaches a page as its receipt lines: in the
            // PDF and the HTML page.
            std::vector<std::pair<const char*, QStringList>> salidas;
            if (formato == kFacturaA4)
                salidas.push_back({ "papel", textos_de(en_papel(1)) });
            salidas.push_back({ "PDF", textos_de(en_pdf(1)) });
            salidas.push_back({ "HTML", textos_de(en_html(1)) });
            for (const auto& [salida, textos] : salidas) {
                SCOPED_TRACE(salida);
                EXPECT_FALSE(textos.contains(QStringLiteral("4.038"))) << textos.join(u'|').toStdString();
                EXPECT_FALSE(textos.contains(QStringLiteral("3.000"))) << textos.join(u'|').toStdString();
                EXPECT_TRUE(textos.contains(QStringLiteral("22,06")));
                if (!detalle) {
                    EXPECT_TRUE(textos.contains(QStringLiteral("24,27"))) << textos.join(u'|').toStdString();
                    continue;
                }
                for (const char* t : { "18,03", "3,01", "1,03", "-0,01", "Redondeo", "cambio" })
                    EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t << ": " << textos.join(u'|').toStdString();
            }
        }
    }
}
