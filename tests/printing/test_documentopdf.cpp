#include "core/estado.h"
#include "devices/impresoras.h"
#include "forms/entradas.h"
#include "platform/db/schema.h"
#include "platform/settings.h"
#include "printing/documentopdf.h"
#include "printing/documentospapel.h"
#include "printing/frmimprimirdocumentos.h"
#include "tests/printing/empresa_impresion.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#if __has_include(<QtPdf/QPdfDocument>)
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>
#define VQ_LEE_PDF 1
#endif

using namespace vq;
using namespace vq::impresion;
using namespace vq::test;

namespace {

const QString kFacturasPdf = QStringLiteral("Facturas de Venta");

// Formats drawn on the recording printer object, or written as files into
// the working folder.
class DocumentoPdf : public EmpresaImpresion {
protected:
    void SetUp() override
    {
        EmpresaImpresion::SetUp();
        estado().CarpetaTrabajo = env.path(QStringLiteral("trabajo"));
        QDir().mkpath(estado().CarpetaTrabajo);
    }
    void formato(int codigo, const QString& fichero, QVariantMap resto = {})
    {
        resto.insert(QStringLiteral("Codigo"), codigo);
        resto.insert(QStringLiteral("Descripcion"), QStringLiteral("Formato"));
        resto.insert(QStringLiteral("Fichero"), fichero);
        if (!resto.contains(QStringLiteral("Ticket")))
            resto.insert(QStringLiteral("Ticket"), false);
        for (const auto& [k, v] : { std::pair<const char*, double> { "Alto", 29.7 }, { "Ancho", 21 },
                 { "Alto Cabecera", 3 }, { "Alto Pie", 3 } })
            if (!resto.contains(QString::fromUtf8(k)))
                resto.insert(QString::fromUtf8(k), v);
        carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"), resto);
    }
    void item(int codigo, const char* ubicacion, const char* campo, double h, double v, QVariantMap resto = {})
    {
        const QVariantMap base = m({ { "Codigo", codigo }, { "Linea", ++linea_item }, { "Ubicacion", ubicacion },
            { "Campo", QString::fromUtf8(campo) }, { "Horizontal", h }, { "Vertical", v },
            { "Alineacion", "Izquierda" }, { "Fuente", "DejaVu Sans" }, { "Tamaño", 10 }, { "Color", "Negro" } });
        for (auto it = base.cbegin(); it != base.cend(); ++it)
            if (!resto.contains(it.key()))
                resto.insert(it.key(), it.value());
        carpeta.añade_fila(QStringLiteral("Campos Impresion Documentos"), resto);
    }
    // Draws on the recorder and ends its document.
    const ObjetoImpresoraFalso::Documento& dibuja(int codigo, const QList<int32_t>& numeros)
    {
        objeto->documentos.clear();
        EXPECT_EQ(dibuja_documentos_pdf(*objeto, codigo, numeros), numeros.size());
        objeto->fin_documento();
        return objeto->documentos.first();
    }
    // The cells with that text.
    static QList<ObjetoImpresoraFalso::Caja> con(const ObjetoImpresoraFalso::Documento& d, const QString& texto)
    {
        QList<ObjetoImpresoraFalso::Caja> r;
        for (const auto& c : d.cajas)
            if (c.texto == texto)
                r << c;
        return r;
    }
    QString ruta(const char* nombre) { return QDir(estado().CarpetaTrabajo).filePath(QString::fromUtf8(nombre)); }

    // An invoice format 8 on a 12 cm page (header band 3 cm, footer 3 cm):
    // a boxed title with the page number, description and right-aligned
    // amount per line, the total and a thank-you in the footer.
    void factura_de_prueba(int lineas)
    {
        formato(8, kFacturasPdf, m({ { "Alto", 12 }, { "Ancho", 10 } }));
        item(8, "Cabecera", "Texto Fijo", 1, 1, m({ { "Texto", "FACTURA" }, { "Tamaño", 14 }, { "Negrita", true } }));
        item(8, "Cabecera", "Numero Pagina", 8, 1);
        item(8, "Cabecera", "Cuadro", 0.5, 0.5, m({ { "FinHorizontal", 9.5 }, { "FinVertical", 2.5 } }));
        item(8, "Detalle", "Descripcion", 1, 0);
        item(8, "Detalle", "Importe", 8, 0, m({ { "Alineacion", "Derecha" } }));
        item(8, "Pie", "Total", 8, 1, m({ { "Alineacion", "Derecha" }, { "Negrita", true } }));
        item(8, "Pie", "Texto Fijo", 1, 1, m({ { "Texto", "GRACIAS" }, { "Color", "Azul" } }));
        std::vector<LineaPrueba> l;
        for (int i = 1; i <= lineas; ++i)
            l.push_back({ i % 2 ? "COCIDO" : "TORTILLA", double(i), 1.5 });
        documento(kFacturasPdf, 3, {}, l);
        estado().BaseDatosEmpresa->execute(
            QStringLiteral("UPDATE [Lineas Facturas de Venta] SET Descripcion = Articulo WHERE Numero = 3"));
    }

    int linea_item = 0;
};

} // namespace

// The rows of a page: the test after a line against "ALTO_PIE" plus 1 cm,
// the notice 8 cm from the right edge and 2.5 cm above the bottom, the header
// again on the next page and its first line at row deepest + 2; the footer
// once, in its band of the last page, zero amounts blank there; text cells
// 1 mm wide (a right-aligned text ends at H + 1 mm), boxes 1.5 mm higher.
TEST_F(DocumentoPdf, FilasSaltosYPie)
{
    factura_de_prueba(14);
    const auto& d = dibuja(8, { 3 });
    EXPECT_EQ(d.paginas, 2);
    // Pitch of a 10 point row: 10 x 28 / 567 cm. Row 12 is the first whose
    // y passes 12 - (3 + 1) = 8 cm: the break comes after it.
    const double paso = 10 * 28.0 / 567;
    const auto doce = con(d, QStringLiteral("TORTILLA")).at(5);
    EXPECT_EQ(doce.pagina, 1);
    EXPECT_NEAR(doce.caja.top(), 3 + 11 * paso, 1e-9);
    const auto aviso = con(d, QStringLiteral("Continua en la siguiente pagina ...."));
    ASSERT_EQ(aviso.size(), 1);
    EXPECT_EQ(aviso[0].pagina, 1);
    EXPECT_DOUBLE_EQ(aviso[0].caja.left(), 2);
    EXPECT_DOUBLE_EQ(aviso[0].caja.top(), 9.5);
    // Line 13 on page 2 at row 0 + 2.
    const auto trece = con(d, QStringLiteral("COCIDO")).at(6);
    EXPECT_EQ(trece.pagina, 2);
    EXPECT_NEAR(trece.caja.top(), 3 + paso, 1e-9);
    // The header on both pages, numbered.
    const auto titulos = con(d, QStringLiteral("FACTURA"));
    ASSERT_EQ(titulos.size(), 2);
    EXPECT_EQ(titulos[1].pagina, 2);
    EXPECT_EQ(con(d, QStringLiteral("2")).first().pagina, 2);
    // Amount 13 x 1.5 right-aligned in a 1 mm cell at 8 cm.
    const auto importe = con(d, QStringLiteral("19,50"));
    ASSERT_EQ(importe.size(), 1);
    EXPECT_DOUBLE_EQ(importe[0].caja.left(), 8);
    EXPECT_DOUBLE_EQ(importe[0].caja.width(), 0.1);
    EXPECT_EQ(importe[0].formato, 2);
    // The footer once, on page 2, at Alto - Alto Pie + Vertical.
    const auto gracias = con(d, QStringLiteral("GRACIAS"));
    ASSERT_EQ(gracias.size(), 1);
    EXPECT_EQ(gracias[0].pagina, 2);
    EXPECT_DOUBLE_EQ(gracias[0].caja.top(), 10);
    EXPECT_EQ(con(d, QStringLiteral("190,58")).size(), 1); // 105 x 1.5 + 21 %
    // The header box 1.5 mm higher than placed, on each page.
    ASSERT_EQ(objeto->trazos.size(), 2);
    EXPECT_EQ(objeto->trazos[0].clase, ObjetoImpresoraFalso::Trazo::Cuadro);
    EXPECT_DOUBLE_EQ(objeto->trazos[0].y1, 0.35);
    EXPECT_DOUBLE_EQ(objeto->trazos[0].y2, 2.35);
    EXPECT_DOUBLE_EQ(objeto->trazos[0].x2, 9.5);

    // With "ALTO_PIE" at 5 cm the break comes after row 8 (y > 6 cm).
    settings().save(QStringLiteral("Opciones"), QStringLiteral("ALTO_PIE"), QStringLiteral("5"));
    objeto->trazos.clear();
    const auto& d2 = dibuja(8, { 3 });
    EXPECT_EQ(d2.paginas, 2);
    EXPECT_EQ(con(d2, QStringLiteral("TORTILLA")).at(3).pagina, 1); // line 8
    EXPECT_EQ(con(d2, QStringLiteral("COCIDO")).at(4).pagina, 2); // line 9
}

// Descriptions cut at "ImprimirCaracteresArticulos" at their last blank, the
// next line lower by the rows they took; lines and shaded boxes in the
// footer band 1.5 mm higher, in the item's colour; the first header item's
// "Times" family drawn as Arial, a later one kept; a footer zero blank.
TEST_F(DocumentoPdf, DescripcionesGraficosYFuentes)
{
    settings().save(QStringLiteral("Opciones"), QStringLiteral("ImprimirCaracteresArticulos"), QStringLiteral("20"));
    formato(9, kFacturasPdf, m({ { "Alto", 29.7 }, { "Alto Pie", 5 } }));
    item(9, "Cabecera", "Texto Fijo", 1, 1, m({ { "Texto", "UNO" }, { "Fuente", "Times New Roman" } }));
    item(9, "Cabecera", "Texto Fijo", 1, 2, m({ { "Texto", "DOS" }, { "Fuente", "Times New Roman" } }));
    item(9, "Detalle", "Descripcion", 1, 0);
    item(9, "Pie", "Línea", 2, 3, m({ { "FinHorizontal", 12 }, { "FinVertical", 3 }, { "Color", "Rojo" } }));
    item(9, "Pie", "Cuadro Sombreado", 1, 1, m({ { "FinHorizontal", 5 }, { "FinVertical", 2 }, { "Color", "Gris" } }));
    item(9, "Pie", "Texto Fijo", 1, 4, m({ { "Texto", "0,00" } }));
    item(9, "Pie", "Texto Fijo", 1, 4.5, m({ { "Texto", "0,01" } }));
    documento(kFacturasPdf, 4, {}, { { "A", 1, 1 }, { "B", 1, 1 }, { "C", 1, 1 } });
    const QString larga = QStringLiteral("Caldo de la casa con fideos finos");
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Lineas Facturas de Venta] SET Descripcion = ?"), db::Params { larga });
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Lineas Facturas de Venta] SET Descripcion = 'Exactamente veinte..' WHERE Linea = 2"));

    const auto& d = dibuja(9, { 4 });
    const double paso = 10 * 28.0 / 567;
    QList<ObjetoImpresoraFalso::Caja> detalle;
    for (const auto& c : d.cajas)
        if (c.caja.top() >= 3 && c.caja.top() < 20)
            detalle << c;
    ASSERT_EQ(detalle.size(), 5);
    // Line 1: "Caldo de la casa " (its blank kept) and the rest a row lower.
    EXPECT_EQ(detalle[0].texto, QStringLiteral("Caldo de la casa "));
    EXPECT_EQ(detalle[1].texto, QStringLiteral("con fideos finos"));
    EXPECT_NEAR(detalle[1].caja.top(), 3 + paso, 1e-9);
    // Line 2, exactly 20 characters, whole at row 3; line 3 at row 4.
    EXPECT_EQ(detalle[2].texto, QStringLiteral("Exactamente veinte.."));
    EXPECT_NEAR(detalle[2].caja.top(), 3 + 2 * paso, 1e-9);
    EXPECT_NEAR(detalle[3].caja.top(), 3 + 3 * paso, 1e-9);

    EXPECT_EQ(con(d, QStringLiteral("UNO")).first().fuente.nombre, QStringLiteral("Arial"));
    EXPECT_EQ(con(d, QStringLiteral("DOS")).first().fuente.nombre, QStringLiteral("Times New Roman"));
    EXPECT_TRUE(con(d, QStringLiteral("0,00")).isEmpty());
    EXPECT_EQ(con(d, QStringLiteral("0,01")).size(), 1);

    ASSERT_EQ(objeto->trazos.size(), 2);
    const auto& linea = objeto->trazos[0];
    EXPECT_EQ(linea.clase, ObjetoImpresoraFalso::Trazo::Linea);
    EXPECT_DOUBLE_EQ(linea.x1, 2);
    EXPECT_NEAR(linea.y1, 27.55, 1e-9);
    EXPECT_DOUBLE_EQ(linea.x2, 12);
    EXPECT_EQ(linea.color, 0x000080u);
    const auto& sombra = objeto->trazos[1];
    EXPECT_EQ(sombra.clase, ObjetoImpresoraFalso::Trazo::CuadroRelleno);
    EXPECT_NEAR(sombra.y1, 25.55, 1e-9);
    EXPECT_NEAR(sombra.y2, 26.55, 1e-9);
    EXPECT_DOUBLE_EQ(sombra.x2, 5);
    EXPECT_EQ(sombra.color, 0x808080u);
}

// A 5,000-character memo in the header and in the footer of an A4 invoice
// keeps to its band, cut at the band's last whole row: the header's over
// none of the lines, the footer's above the page's foot, in the file as on
// the recorder.
TEST_F(DocumentoPdf, MemoLargoEnSuBanda)
{
    formato(8, kFacturasPdf, m({ { "Alto Cabecera", 6 }, { "Alto Pie", 6 } }));
    item(8, "Cabecera", "Observaciones", 1, 2);
    item(8, "Detalle", "Descripcion", 1, 0);
    item(8, "Pie", "Observaciones", 1, 1);
    QString memo;
    while (memo.size() < 5000)
        memo += QStringLiteral("comentario ");
    documento(kFacturasPdf, 3, m({ { "Observaciones", memo } }), { { "COCIDO", 1, 2 } });
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Lineas Facturas de Venta] SET Descripcion = Articulo WHERE Numero = 3"));

    const auto& d = dibuja(8, { 3 });
    EXPECT_EQ(d.paginas, 1);
    const double paso = 10 * 28.0 / 567;
    QList<double> cabecera, pie;
    for (const auto& c : d.cajas)
        if (c.texto.startsWith(QStringLiteral("comentario")))
            (c.caja.top() < 23.7 ? cabecera : pie) << c.caja.top();
    // 4 cm of the header band from 2 cm; 5 cm of the footer band from 24.7 cm.
    ASSERT_FALSE(cabecera.isEmpty() || pie.isEmpty());
    EXPECT_EQ(cabecera.size(), 8);
    EXPECT_EQ(pie.size(), 10);
    EXPECT_LE(cabecera.last() + paso, 6 + 1e-9);
    ASSERT_EQ(con(d, QStringLiteral("COCIDO")).size(), 1);
    EXPECT_GE(con(d, QStringLiteral("COCIDO")).first().caja.top(), 6);
    EXPECT_NEAR(pie.first(), 24.7, 1e-9);
    EXPECT_LE(pie.last() + paso, 29.7 + 1e-9);
    QFile log(env.path(QStringLiteral("LOG")));
    EXPECT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(log.readAll()).count(QStringLiteral("\"Observaciones\" no cabe")), 2);

#ifdef VQ_LEE_PDF
    ASSERT_TRUE(escribe_documentos_pdf(8, 3, { 3 }));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(ruta("factura3.pdf")), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 1);
    // The lowest text of the page, in points from its top, above its foot.
    const QRectF texto = pdf.getAllText(0).boundingRectangle();
    EXPECT_TRUE(pdf.getAllText(0).text().contains(QStringLiteral("COCIDO")));
    EXPECT_GT(texto.bottom(), 700);
    EXPECT_LE(texto.bottom(), pdf.pagePointSize(0).height());
#endif
}

// The format's three pictures on every page, each whether or not another
// is missing; the header's picture items draw the picture the printed
// record names, whatever their name, at their own place.
TEST_F(DocumentoPdf, Imagenes)
{
    QImage dibujo(20, 10, QImage::Format_RGB32);
    dibujo.fill(Qt::red);
    const QString png = env.path(QStringLiteral("logo.png"));
    ASSERT_TRUE(dibujo.save(png));
    formato(8, kFacturasPdf,
        m({ { "Archivo Imagen", env.path(QStringLiteral("no_esta.png")) }, { "Archivo Imagen 2", png },
            { "Horizontal Imagen 2", 2 }, { "Vertical Imagen 2", 3 }, { "Archivo Imagen 3", png },
            { "Horizontal Imagen 3", 4 }, { "Vertical Imagen 3", 5 } }));
    item(8, "Cabecera", "Imagen Cliente", 6, 7);
    item(8, "Cabecera", "Imagen Representante", 8, 9);
    db::FieldDef archivo(QStringLiteral("Archivo Imagen"), db::FieldType::Text, 250);
    estado().BaseDatosEmpresa->addField(QStringLiteral("Cabecera Facturas de Venta"), archivo);
    documento(kFacturasPdf, 3, m({ { "Archivo Imagen", png } }), {});
    const auto& d = dibuja(8, { 3 });
    QList<QPointF> puestas;
    for (const auto& l : d.lineas)
        if (l.texto == u"[imagen]")
            puestas << QPointF(l.x, l.y);
    EXPECT_EQ(puestas, (QList<QPointF> { { 2, 3 }, { 4, 5 }, { 6, 7 }, { 8, 9 } }));
}

// Three ticked documents: one after another, each from a new page and
// numbered from 1; one file named after the current number; a document not
// stored gets its header band.
TEST_F(DocumentoPdf, TresDocumentosEnUnFichero)
{
    formato(8, kFacturasPdf);
    item(8, "Cabecera", "Numero", 1, 1);
    item(8, "Cabecera", "Numero Pagina", 8, 1);
    item(8, "Detalle", "Articulo", 1, 0);
    for (int n : { 1, 2, 12345678 })
        documento(kFacturasPdf, n, {}, { { "COCIDO", 1, 2 } });
    const auto& d = dibuja(8, { 2, 12345678, 1 });
    EXPECT_EQ(d.paginas, 3);
    EXPECT_EQ(con(d, QStringLiteral("00/00002")).first().pagina, 1);
    EXPECT_EQ(con(d, QStringLiteral("123/45678")).first().pagina, 2);
    EXPECT_EQ(con(d, QStringLiteral("00/00001")).first().pagina, 3);
    EXPECT_EQ(con(d, QStringLiteral("1")).size(), 3);
    EXPECT_EQ(con(d, QStringLiteral("COCIDO")).size(), 3);

    ASSERT_TRUE(escribe_documentos_pdf(8, 2, { 2, 12345678, 1 }));
    EXPECT_TRUE(QFile::exists(ruta("factura2.pdf")));
    // Readable by others, as any file the user writes (not a private
    // temporary).
    EXPECT_TRUE(QFile::permissions(ruta("factura2.pdf")) & QFile::ReadOther);
    // Only the file: no temporary is left beside it.
    EXPECT_EQ(QDir(estado().CarpetaTrabajo).entryList(QDir::Files | QDir::Hidden).size(), 1);
#ifdef VQ_LEE_PDF
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(ruta("factura2.pdf")), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), 3);
    EXPECT_TRUE(pdf.getAllText(1).text().contains(QStringLiteral("123/45678")));
#endif

    // The print dialog's two PDF buttons give the file of its ticked entries.
    instala_generacion_pdf([](int32_t f, int32_t a, const QList<int32_t>& m) { escribe_documentos_pdf(f, a, m); });
    QFile::remove(ruta("factura2.pdf"));
    frmImprimirDocumentos dialogo;
    pon_entrada(&dialogo, EntradaVentana::tabla, QStringLiteral("Cabecera Facturas de Venta"));
    pon_entrada(&dialogo, EntradaVentana::CodigoFormato, 8);
    pon_entrada(&dialogo, EntradaVentana::CodigoRegistro, QStringLiteral("2"));
    dialogo.carga();
    dialogo.btnWeb->click();
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_TRUE(env.windows().shown().first().text.endsWith(QStringLiteral("factura2.pdf")));
    EXPECT_TRUE(QFile::exists(ruta("factura2.pdf")));
    // Nothing ticked: no file, and the dialog says so.
    dialogo.lvRegistros->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    env.windows().clear();
    dialogo.btnWeb->click();
    EXPECT_FALSE(QFile::exists(ruta("factura2.pdf")));
    EXPECT_EQ(env.windows().messages().size(), 1);
}

// No file for an empty list or a format that is not stored; a save that
// fails (a folder that is not there, a name taken by a folder) leaves no
// file behind, not even a part of one.
TEST_F(DocumentoPdf, SinFicheroCuandoNoSeGuarda)
{
    formato(8, kFacturasPdf);
    item(8, "Cabecera", "Numero", 1, 1);
    documento(kFacturasPdf, 5, {}, {});
    EXPECT_FALSE(escribe_documentos_pdf(8, 5, {}));
    EXPECT_FALSE(escribe_documentos_pdf(99, 5, { 5 }));
    const QDir trabajo(estado().CarpetaTrabajo);
    EXPECT_TRUE(trabajo.entryList(QDir::Files | QDir::Hidden).isEmpty());

    ASSERT_TRUE(trabajo.mkdir(QStringLiteral("factura5.pdf")));
    EXPECT_FALSE(escribe_documentos_pdf(8, 5, { 5 }));
    EXPECT_TRUE(trabajo.entryList(QDir::Files | QDir::Hidden).isEmpty());

    estado().CarpetaTrabajo = env.path(QStringLiteral("no/existe"));
    EXPECT_FALSE(escribe_documentos_pdf(8, 5, { 5 }));
    EXPECT_FALSE(QFile::exists(ruta("factura5.pdf")));
}

// An invoice that delivery notes make up: one summary row per note (its
// heading and total), or with "Detalle" the heading a row above the note's
// own lines; a reference to a note that is not stored prints nothing.
TEST_F(DocumentoPdf, AlbaranesDeUnaFactura)
{
    formato(8, kFacturasPdf);
    item(8, "Detalle", "Descripcion", 1, 0);
    item(8, "Detalle", "Importe", 8, 0, m({ { "Alineacion", "Derecha" } }));
    item(8, "Detalle", "Cantidad", 12, 0);
    documento(QStringLiteral("Albaranes de Venta"), 15, m({ { "Fecha", QDate(2011, 2, 3) } }),
        { { "COCIDO", 2, 10 }, { "TORTILLA", 1, 5 } });
    documento(kFacturasPdf, 3, {}, { { "ALBARAN15", 0, 0 }, { "ALBARAN99", 0, 0 }, { "CAÑA", 1, 4 } });
    const double paso = 10 * 28.0 / 567;

    const auto& d = dibuja(8, { 3 });
    const auto titulo = con(d, QStringLiteral("Albarán nº 15 del 03-02-2011"));
    ASSERT_EQ(titulo.size(), 1);
    EXPECT_NEAR(titulo[0].caja.top(), 3, 1e-9);
    EXPECT_EQ(con(d, QStringLiteral("30,25")).size(), 1); // the note's total
    EXPECT_TRUE(con(d, QStringLiteral("2,00")).isEmpty()); // no quantity on the summary row
    // The invoice's own line one row lower.
    EXPECT_NEAR(con(d, QStringLiteral("1,00")).first().caja.top(), 3 + paso, 1e-9);

    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Formatos Impresion Documentos] SET Detalle = True"));
    const auto& e = dibuja(8, { 3 });
    const auto cabeza = con(e, QStringLiteral("Albarán nº 15 del 03-02-2011"));
    ASSERT_EQ(cabeza.size(), 1);
    EXPECT_NEAR(cabeza[0].caja.top(), 3, 1e-9);
    EXPECT_NEAR(con(e, QStringLiteral("20,00")).first().caja.top(), 3 + paso, 1e-9);
    EXPECT_NEAR(con(e, QStringLiteral("5,00")).first().caja.top(), 3 + 2 * paso, 1e-9);
    EXPECT_NEAR(con(e, QStringLiteral("1,00")).last().caja.top(), 3 + 3 * paso, 1e-9); // the invoice's own line
}

// A receipt format: the lines the receipt printer gets from the document
// engine, from the page's top left corner, each run of characters in its
// cell (the width of a character of the line's font: the recorder's 0.2 cm)
// and each line one line of its font under the one before (the recorder's
// 1.15 times the size), blank lines kept, no control sequence; a long
// document goes on over as many pages as it takes.
TEST_F(DocumentoPdf, FormatoDeTicket)
{
    formato(6, kFacturasPdf, m({ { "Ticket", true } }));
    const QVariantMap ocho = m({ { "Tamaño", 8 }, { "Fuente", "Courier New" } });
    auto con_ocho = [&ocho](QVariantMap r) {
        r.insert(ocho);
        return r;
    };
    item(6, "Cabecera", "Texto Fijo", 1, 1, con_ocho(m({ { "Texto", "BAR PEPE" } })));
    item(6, "Cabecera", "Numero", 12, 3, con_ocho(m({ { "Alineacion", "Derecha" } })));
    item(6, "Detalle", "Cantidad", 4, 0, con_ocho(m({ { "Alineacion", "Derecha" } })));
    item(6, "Detalle", "Descripcion", 5, 0, ocho);
    item(6, "Pie", "Texto Fijo", 1, 1, con_ocho(m({ { "Texto", "GRACIAS" } })));
    std::vector<LineaPrueba> l(100, { "COCIDO", 2, 1 });
    l[1].cantidad = 12;
    l[2].cantidad = 100;
    documento(kFacturasPdf, 3, {}, l);
    estado().BaseDatosEmpresa->execute(
        QStringLiteral("UPDATE [Lineas Facturas de Venta] SET Descripcion = 'Cocido madrileño completo'"));
    const auto& d = dibuja(6, { 3 });
    // The heading's three lines, the hundred of the document, the foot's.
    const double alto = 8 * 2.54 / 72 * 1.15;
    const int por_pagina = int(27.7 / alto);
    EXPECT_EQ(d.paginas, (3 + 100 + 1 + por_pagina - 1) / por_pagina);
    struct Caso {
        qsizetype caja;
        const char* texto;
        int columna, linea; // from 1, on the whole strip
    };
    // The engine's line: the units end on column 4, the description (cut
    // to the format's length) follows them.
    for (const Caso& k : { Caso { 0, "BAR", 1, 1 }, Caso { 1, "PEPE", 5, 1 }, Caso { 2, "3", 12, 3 },
             Caso { 3, "2Cocido", 4, 4 }, Caso { 4, "madrileño", 12, 4 }, Caso { 5, "12Cocido", 3, 5 },
             Caso { 7, "100Cocido", 2, 6 }, Caso { 3 + 2 * 100, "GRACIAS", 1, 104 } }) {
        SCOPED_TRACE(k.texto);
        ASSERT_LT(k.caja, d.cajas.size());
        const auto& c = d.cajas[k.caja];
        EXPECT_EQ(c.texto, QString::fromUtf8(k.texto));
        EXPECT_NEAR(c.caja.left(), (k.columna - 1) * 0.2, 1e-9);
        EXPECT_EQ(c.pagina, (k.linea - 1) / por_pagina + 1);
        EXPECT_NEAR(c.caja.top(), ((k.linea - 1) % por_pagina) * alto, 1e-9);
        EXPECT_EQ(c.formato, 0);
        EXPECT_EQ(c.fuente.nombre, QStringLiteral("Courier New"));
    }
    EXPECT_EQ(d.cajas.size(), 3 + 2 * 100 + 1);
}

// The values of the PDF's own names, from the one resolver set to PDF.
TEST_F(DocumentoPdf, CamposPropios)
{
    estado().DecimalesCantidades = 3;
    carpeta.añade_fila(QStringLiteral("Familias"), m({ { "Codigo", 9 }, { "Nombre", "[Ninguna]" } }));
    carpeta.añade_fila(QStringLiteral("Articulos"),
        m({ { "Referencia", "LATA" }, { "Descripcion", "Lata" }, { "Unidades Bulto", 4 }, { "Familia", 9 },
            { "Proveedor 1", 3 }, { "Proveedor 2", 7 }, { "Proveedor 3", 9 }, { "Referencia Proveedor 2", "R7" },
            { "Observaciones", "Frio" } }));
    documento(kFacturasPdf, 5, m({ { "Portes", 3 } }), { { "LATA", -1, 10 } });
    carpeta.añade_fila(QStringLiteral("Clientes"),
        m({ { "Codigo", 43 }, { "Razon Social", "Distribuciones del Cantabrico SA" }, { "Titular", "Ana Ruiz" },
            { "fidelizacion", 1250.0 } }));
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("chkvale"), QStringLiteral("Si"));

    auto lin = [](double q, double p) {
        return RegistroFormato::de_valores(m({ { "Articulo", "LATA" }, { "Cantidad", q }, { "Precio", p },
            { "Descuento", 10 }, { "IVA", 21 }, { "RE", 5.2 }, { "Descripcion", "Lata" } }));
    };
    struct Caso {
        const char* campo;
        const char* seccion; // C header, D detail, N note line, P footer
        QVariantMap cabecera;
        RegistroFormato linea;
        const char* esperado;
    };
    const QVariantMap euros = m({ { "Moneda", 2 }, { "Numero", 5 }, { "Proveedor", "7" }, { "Portes", 3.0 },
        { "Cliente", 43 }, { "Entrega", 20 }, { "Cuenta", false } });
    QVariantMap cinco = euros;
    cinco.insert(QStringLiteral("Proveedor"), QStringLiteral("5"));
    QVariantMap grande = euros;
    grande.insert(QStringLiteral("Numero"), 12345678);
    const std::vector<Caso> casos = {
        { "Precio con DTO", "D", euros, lin(2, 10), "9,00" },
        { "Precio con IVA", "D", euros, lin(2, 10), "12,10" },
        { "Importe", "D", euros, lin(2, 10), "18,00" },
        { "Importe Base", "D", euros, lin(2, 10), "18,00" },
        { "Precio Base", "D", euros, lin(2, 10), "10,00" },
        { "Importe con IVA", "D", euros, lin(2, 10), "22,72" },
        { "Importe", "D", euros, lin(1, 0.004), "" },
        { "Precio", "D", euros, lin(1, 0.004), "0,00" },
        { "Cantidad Cajas", "D", euros, lin(10, 1), "2,500" },
        { "Nombre Familia Articulo", "D", euros, lin(1, 1), "" },
        { "Familia Articulo", "D", euros, lin(1, 1), "9" },
        { "Ref. Proveedor Actual", "D", euros, lin(1, 1), "R7" },
        { "Ref. Proveedor Actual", "D", cinco, lin(1, 1), "LATA" },
        { "Ref. Proveedor Actual", "N", euros, lin(1, 1), "" },
        { "Notas Articulo", "D", euros, lin(1, 1), "Frio" },
        { "Numero", "C", euros, {}, "00/00005" },
        { "Numero", "C", grande, {}, "123/45678" },
        { "Numero", "P", grande, {}, "123/45678" },
        { "Importe Retencion", "P", euros, {}, "3,00" },
        { "Total", "P", euros, {}, "9,10" }, // -12,10 + 3,00 carriage, less its sign
        { "Cambio", "P", euros, {}, "29,10" },
        { "Nombre Camarero", "P", euros, {}, "" },
        { "Fidelización x Importe", "P", euros, {}, "" },
        { "Codigo Postal Empresa", "C", euros, {}, "8001" },
        { "Afiliacion Empresa", "P", euros, {}, "28/123" },
        { "Código Turismo", "C", euros, {}, "" },
        { "Titular Cliente", "P", euros, {}, "Ana Ruiz" },
        { "Campo Libre 1 Cliente", "C", euros, {}, "" },
        { "Saldo Fidelizacion", "P", euros, {}, "1.250" },
    };
    const auto empresa = RegistroFormato::de_valores(m({ { "Codigo Postal", 8001 }, { "Afiliacion", "28/123" } }));
    for (const Caso& c : casos) {
        ContextoFormato ctx;
        ctx.vocabulario = Vocabulario::Pdf;
        const QString s = QString::fromUtf8(c.seccion);
        ctx.seccion = s == u"C" ? SeccionCampos::Cabecera : s == u"P" ? SeccionCampos::Pie : SeccionCampos::Detalle;
        ctx.linea_incluida = s == u"N";
        Llamada l;
        l.tipo = kFacturasPdf;
        l.ticket = false;
        l.numero = 5;
        l.encontrada = true;
        l.cabecera = RegistroFormato::de_valores(c.cabecera);
        l.linea = c.linea;
        l.empresa = empresa;
        l.contexto = &ctx;
        EXPECT_EQ(resuelve(QString::fromUtf8(c.campo), l), QString::fromUtf8(c.esperado))
            << c.campo << " " << c.seccion;
    }

    // A receipt format cuts the customer's name to 20 characters in the
    // header only.
    for (const auto& [seccion, esperado] : { std::pair<bool, const char*> { true, "Distribuciones del C" },
             { false, "Distribuciones del Cantabrico SA" } }) {
        ContextoFormato c;
        c.vocabulario = Vocabulario::Pdf;
        c.seccion = seccion ? SeccionCampos::Cabecera : SeccionCampos::Pie;
        Llamada t;
        t.tipo = kFacturasPdf;
        t.ticket = true;
        t.cabecera = RegistroFormato::de_valores(euros);
        t.encontrada = true;
        t.contexto = &c;
        EXPECT_EQ(resuelve(QStringLiteral("Razon Social Cliente"), t), QString::fromUtf8(esperado));
    }

    // "Nombre Dependiente" prints nothing on rectifying purchase invoices.
    ContextoFormato ctx;
    ctx.vocabulario = Vocabulario::Pdf;
    ctx.seccion = SeccionCampos::Pie;
    Llamada l;
    l.tipo = QStringLiteral("Facturas Rectificativas de Compra");
    l.cabecera = RegistroFormato::de_valores(m({ { "Dependiente", 1 } }));
    l.contexto = &ctx;
    EXPECT_EQ(resuelve(QStringLiteral("Nombre Dependiente"), l), QString());
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

// The colour names as hexadecimal digits, blue first; the PDF's file name;
// the text hook.
TEST(DocumentoPdfAyudas, ColoresYNombres)
{
    const std::pair<const char*, const char*> colores[] = { { "Azul", "800000" }, { "Rojo", "000080" },
        { "Blanco", "C0C0C0" }, { "Azul Claro", "FF0000" }, { "Azul claro", "000000" },
        { "Blanco brillante", "FFFFFF" }, { "azul", "000000" }, { "Negro", "000000" }, { "", "000000" } };
    for (const auto& [nombre, hex] : colores)
        EXPECT_EQ(dime_color_hex(QString::fromUtf8(nombre)), QString::fromUtf8(hex)) << nombre;
    EXPECT_EQ(
        dime_fichero_pdf(QStringLiteral("ALBARANES DE VENTA"), QStringLiteral("3")), QStringLiteral("albaran3.pdf"));
    EXPECT_EQ(dime_fichero_pdf(QStringLiteral("Notas de Venta"), QStringLiteral("1")), QStringLiteral("nota1.pdf"));
    EXPECT_EQ(dime_fichero_pdf(QStringLiteral("X"), QStringLiteral("5")), QStringLiteral("5.pdf"));
    EXPECT_EQ(dime_texto_campo_pdf(QStringLiteral("a\nb"), QStringLiteral("Total")), QStringLiteral("a\nb"));
}

// A fixed invoice written to a file: two pages, and its first page, read
// back and painted, matches the stored picture within a tolerance.
TEST_F(DocumentoPdf, FacturaEnFichero)
{
#ifndef VQ_LEE_PDF
    GTEST_SKIP() << "Qt's PDF module is not installed";
#else
    factura_de_prueba(14);
    ASSERT_TRUE(escribe_documentos_pdf(8, 3, { 3 }));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(ruta("factura3.pdf")), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 2);
    // The writer's own page, A4, whatever the format's size.
    EXPECT_NEAR(pdf.pagePointSize(0).width(), 595, 1);
    EXPECT_NEAR(pdf.pagePointSize(0).height(), 842, 1);
    const QString primera = pdf.getAllText(0).text();
    EXPECT_TRUE(primera.contains(QStringLiteral("FACTURA")));
    EXPECT_TRUE(primera.contains(QStringLiteral("Continua en la siguiente pagina")));
    EXPECT_TRUE(pdf.getAllText(1).text().contains(QStringLiteral("GRACIAS")));
    EXPECT_FALSE(primera.contains(QStringLiteral("GRACIAS")));

    // The page is painted on white: what the PDF leaves bare is paper.
    QImage hecha(QSize(248, 351), QImage::Format_RGB32);
    hecha.fill(Qt::white);
    {
        QPainter pintor(&hecha);
        pintor.drawImage(0, 0, pdf.render(0, hecha.size()));
    }
    const QString ruta_imagen = QStringLiteral(QT_TESTCASE_SOURCEDIR "/printing/datos/factura_pdf1.png");
    if (qEnvironmentVariableIsSet("VQ_GUARDA_IMAGENES"))
        hecha.save(ruta_imagen);
    const QImage guardada = QImage(ruta_imagen).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(guardada.size(), hecha.size());
    int distintos = 0;
    for (int y = 0; y < hecha.height(); ++y)
        for (int x = 0; x < hecha.width(); ++x)
            if (std::abs(qGray(hecha.pixel(x, y)) - qGray(guardada.pixel(x, y))) > 85)
                ++distintos;
    EXPECT_LT(distintos, hecha.width() * hecha.height() / 400);
#endif
}
