// A first invoice and a first sales note of the example company printed as a
// new user prints them: issued in the editor, its print command's example
// format chosen, "Imprimir" pressed in the print dialog, and the whole
// document on the receipt printer's port (a plain file here).
#include "core/empresa.h"
#include "core/estado.h"
#include "editors/editordocumento.h"
#include "editors/frmfacventas.h"
#include "editors/registro.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "platform/db/cursor.h"
#include "platform/textcodec.h"
#include "pos/registro.h"
#include "devices/impresoras.h"
#include "devices/medidatexto.h"
#include "documents/documentos.h"
#include "documents/totales.h"
#include "printing/documentopdf.h"
#include "printing/exportahtml.h"
#include "printing/frmimprimirdocumentos.h"
#include "printing/registro.h"
#include "printing/ticketformato.h"
#include "tests/devices/ajustestpv.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#if __has_include(<QtPdf/QPdfDocument>)
#include <QtPdf/QPdfDocument>
#include <QtPdf/QPdfSelection>
#define VQ_LEE_PDF 1
#endif

using namespace vq;

namespace {

class ImprimirPrimerDocumento : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(puertos.isValid());
        estado().CapturaErrores = true;
        carpeta.abre();
        abre_empresa();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        pos::registra_modulo();
        editores::registra_modulo();
        impresion::registra_modulo();
        tpv(QStringLiteral("TicketPuerto"), puerto());
        tpv(QStringLiteral("RetardoPuertoImpresion"), QStringLiteral("0"));
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<impresion::frmImprimirDocumentos*>(w))
                w->close();
        estado().BaseDatosEmpresa.reset();
    }

    void tpv(const QString& clave, const QString& valor)
    {
        entorno.settingsStore().save(QStringLiteral("OpcionesTPV"), clave, valor);
    }
    QString puerto() const { return puertos.filePath(QStringLiteral("impresora.txt")); }
    // What reached the port, line by line, trailing blanks cut.
    QStringList impreso() const
    {
        QFile f(puerto());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString texto = fromWindows1252(f.readAll());
        texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList lineas;
        static const QRegularExpression blancos_finales(QStringLiteral("\\s+$"));
        for (const QString& l : texto.split(u'\n'))
            lineas << QString(l).remove(blancos_finales);
        while (!lineas.isEmpty() && lineas.last().isEmpty())
            lineas.removeLast();
        return lineas;
    }

    // The editor of a kind with one document issued: that customer, one
    // article in that quantity, saved.
    std::unique_ptr<editores::frmFacVentas> emite(
        const QString& tipo, const QString& cliente, Qt::Key articulo, const QString& cantidad)
    {
        std::unique_ptr<editores::frmFacVentas> f(
            static_cast<editores::frmFacVentas*>(crea_formulario(QStringLiteral("frmFacVentas"))));
        pon_entrada(f.get(), EntradaVentana::NombreDocumento, tipo);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        EXPECT_TRUE(f->cargado());
        f->accion(QStringLiteral("añadir"))->trigger();
        f->bdCampo[4]->setFocus();
        QTest::keyClicks(f->bdCampo[4], cliente);
        QTest::keyClick(f->bdCampo[4], Qt::Key_Tab);
        f->gridArticulos->setFocus();
        f->gridArticulos->setCurrentCell(0, 0);
        QTest::keyClick(f->gridArticulos, articulo);
        QTest::keyClick(f->txtEdit, Qt::Key_Return);
        // The first digit opens the cell's editor, the rest go into it.
        QTest::keyClick(f->gridArticulos, cantidad.at(0).toLatin1());
        QTest::keyClicks(f->txtEdit, cantidad.mid(1));
        QTest::keyClick(f->txtEdit, Qt::Key_Return);
        f->accion(QStringLiteral("guardar"))->trigger();
        EXPECT_FALSE(f->logica()->CreandoDocumento());
        return f;
    }

    // The print command's formats, and the one chosen printed from the print
    // dialog it opens.
    static QStringList formatos(editores::frmFacVentas& f)
    {
        QStringList r;
        for (QAction* a : f.menuImprimir->actions())
            r << a->text();
        return r;
    }
    static void imprime(editores::frmFacVentas& f, const QString& formato)
    {
        for (QAction* a : f.menuImprimir->actions())
            if (a->text() == formato)
                a->trigger();
        impresion::frmImprimirDocumentos* dialogo = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<impresion::frmImprimirDocumentos*>(w); d && d->isVisible())
                dialogo = d;
        ASSERT_NE(dialogo, nullptr);
        QTest::mouseClick(dialogo->btnImprimir, Qt::LeftButton);
    }

    test::TestEnvironment entorno;
    test::CarpetaEmpresa carpeta { entorno, schema::DatosEjemplo::Con };
    QTemporaryDir puertos;
};

} // namespace

namespace {

// The printout of a document of customer 2 with one line, as the example's
// invoice and note formats lay it out: the company, the title, the number
// and date, the customer with its tax number and address, the line, and the
// taxable base, the tax and the total. The header's date is the header's
// column as a date prints (day-month-year with hyphens).
QStringList documento_esperado(const QString& titulo, const QString& linea, const QStringList& pie)
{
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    const QString raya(40, u'-');
    return QStringList { QStringLiteral("EMPRESA DE EJEMPLO"), QStringLiteral("Calle del Ejemplo 1"),
        QStringLiteral("Madrid"), QStringLiteral("NIF: B12345674"), QString(),
        titulo, QStringLiteral("Número:   1").leftJustified(40 - hoy.size()) + hoy, QStringLiteral("Cliente:"),
        QStringLiteral("Restaurante El Puerto S.L."), QStringLiteral("NIF: B28123453"), QStringLiteral("Calle Mayor 1"),
        QStringLiteral("28013 Madrid"), raya, QStringLiteral("   Uds Descripción        Precio Importe"), raya, linea,
        raya }
    + pie;
}

} // namespace

namespace {

#ifdef VQ_LEE_PDF
// Where a PDF's first page puts each of the texts, the box of its letters in
// cm from the page's top left corner, each sought after the one before it in
// reading order; a text not found has no place. `escala` turns the page's
// points into the cm of the page that was laid out.
QList<std::optional<QRectF>> en_pdf(const QString& ruta, const QStringList& textos, double escala = 1)
{
    QPdfDocument pdf;
    QList<std::optional<QRectF>> r;
    if (pdf.load(ruta) != QPdfDocument::Error::None)
        return r;
    const QString todo = pdf.getAllText(0).text();
    qsizetype desde = 0;
    for (const QString& t : textos) {
        const qsizetype i = todo.indexOf(t, desde);
        if (i < 0) {
            r << std::nullopt;
            continue;
        }
        desde = i + t.size();
        const QRectF caja = pdf.getSelectionAtIndex(0, int(i), int(t.size())).boundingRectangle();
        const double k = 2.54 / 72 * escala;
        r << QRectF(caja.topLeft() * k, caja.size() * k);
    }
    return r;
}

// The page as WebKit lays it out for print (wkhtmltopdf, the engine of the
// HTML tests); an empty path when the tool is missing.
QString html_a_pdf(const QString& pagina, const QString& pdf)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("wkhtmltopdf"));
    if (programa.isEmpty())
        return {};
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(entorno);
    p.start(programa,
        { QStringLiteral("--quiet"), QStringLiteral("--disable-javascript"), QStringLiteral("-s"), QStringLiteral("A4"),
            QStringLiteral("-T"), QStringLiteral("0"), QStringLiteral("-B"), QStringLiteral("0"), QStringLiteral("-L"),
            QStringLiteral("0"), QStringLiteral("-R"), QStringLiteral("0"), pagina, pdf });
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << "wkhtmltopdf: " << p.readAllStandardError().toStdString();
        return {};
    }
    return pdf;
}
#endif

} // namespace

// Twelve portions at 4,50 without tax, 10 % on top: on the receipt printer
// the units stand whole in their column; in the PDF of "Crear PDF" they
// stand whole on the page too, clear of the description beside it.
TEST_F(ImprimirPrimerDocumento, UnaFacturaSaleEnteraConClienteLineaBaseIvaYTotal)
{
    auto f = emite(QStringLiteral("Facturas de Venta"), QStringLiteral("2"), Qt::Key_9, QStringLiteral("12"));
    EXPECT_EQ(formatos(*f), (QStringList { QStringLiteral("4 - Factura"), QStringLiteral("6 - Factura A4") }));
    imprime(*f, QStringLiteral("4 - Factura"));
    EXPECT_EQ(impreso(),
        documento_esperado(QStringLiteral("FACTURA"), QStringLiteral("    12 Ración de patatas    4,50   54,00"),
            { QStringLiteral("Descuento       0,00%               0,00"),
                QStringLiteral("Base imponible                     54,00"),
                QStringLiteral("IVA                                 5,40"),
                QStringLiteral("R.E.                                0,00"),
                QStringLiteral("Gastos                              0,00"),
                QStringLiteral("Portes                              0,00"),
                QStringLiteral("TOTAL                              59,40") }));
    EXPECT_TRUE(entorno.windows().messages().isEmpty());
#ifdef VQ_LEE_PDF
    impresion::frmImprimirDocumentos* dialogo = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<impresion::frmImprimirDocumentos*>(w); d && d->isVisible())
            dialogo = d;
    ASSERT_NE(dialogo, nullptr);
    QTest::mouseClick(dialogo->btnWeb, Qt::LeftButton);
    // The line's units as the receipt prints them, after the column titles.
    const auto pdf = en_pdf(QDir(estado().CarpetaTrabajo).filePath(QStringLiteral("factura1.pdf")),
        { QStringLiteral("Importe"), QStringLiteral("12"), QStringLiteral("Ración de patatas") });
    ASSERT_EQ(pdf.size(), 3);
    ASSERT_TRUE(pdf[1] && pdf[2]);
    EXPECT_GE(pdf[1]->left(), 0);
    EXPECT_LT(pdf[1]->right(), pdf[2]->left());
    EXPECT_NEAR(pdf[1]->center().y(), pdf[2]->center().y(), 0.05);
#endif
}

TEST_F(ImprimirPrimerDocumento, UnaNotaDeVentaSaleConSuFormato)
{
    auto f = emite(QStringLiteral("Notas de Venta"), QStringLiteral("2"), Qt::Key_5, QStringLiteral("2"));
    EXPECT_EQ(formatos(*f), (QStringList { QStringLiteral("5 - Nota de Venta"), QStringLiteral("7 - Nota de Venta A4") }));
    imprime(*f, QStringLiteral("5 - Nota de Venta"));
    EXPECT_EQ(impreso(),
        documento_esperado(QStringLiteral("NOTA DE VENTA"), QStringLiteral("     2 Café solo            1,00    2,00"),
            { QStringLiteral("Descuento       0,00%               0,00"),
                QStringLiteral("Base imponible                      2,00"),
                QStringLiteral("IVA                                 0,20"),
                QStringLiteral("R.E.                                0,00"),
                QStringLiteral("Gastos                              0,00"),
                QStringLiteral("Portes                              0,00"),
                QStringLiteral("TOTAL                               2,20") }));
    EXPECT_TRUE(entorno.windows().messages().isEmpty());
}

// Customer 2 as "I.V.A. + R.E.", 10 waters at 1,50: the editor's base 15,00,
// tax 1,50 and surcharge 0,21 come to 16,71, and so do the invoice's foot
// on the receipt printer and the A4 invoice's breakdown, which shows the
// surcharge's rate beside the tax of its slot.
TEST_F(ImprimirPrimerDocumento, UnaFacturaConRecargoSumaSuTotal)
{
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Clientes] SET [Impuestos] = 'R' WHERE [Codigo] = 2"));
    auto f = emite(QStringLiteral("Facturas de Venta"), QStringLiteral("2"), Qt::Key_1, QStringLiteral("10"));
    EXPECT_EQ(documentos::dime_total_documento(1, QStringLiteral("Facturas de Venta"), {}, QStringLiteral("Importe RE")),
        QStringLiteral("0,21"));
    imprime(*f, QStringLiteral("4 - Factura"));
    const QStringList r = impreso();
    EXPECT_EQ(r.mid(r.size() - 8),
        (QStringList { QString(40, u'-'), QStringLiteral("Descuento       0,00%               0,00"), QStringLiteral("Base imponible                     15,00"), QStringLiteral("IVA                                 1,50"), QStringLiteral("R.E.                                0,21"),
            QStringLiteral("Gastos                              0,00"), QStringLiteral("Portes                              0,00"),
            QStringLiteral("TOTAL                              16,71") }))
        << r.join(u'\n').toStdString();

    test::instala_impresoras_falsas({ QStringLiteral("Oficina") });
    ObjetoImpresoraFalso& pdf = test::instala_objeto_falso();
    ASSERT_EQ(impresion::dibuja_documentos_pdf(pdf, 6, { 1 }), 1);
    pdf.fin_documento();
    ASSERT_EQ(pdf.documentos.size(), 1);
    QStringList textos;
    for (const auto& c : pdf.documentos.first().cajas)
        textos << c.texto;
    const qsizetype pie = textos.indexOf(QStringLiteral("Base imponible"));
    ASSERT_GE(pie, 0);
    EXPECT_EQ(textos.mid(pie, 16),
        (QStringList { "Base imponible", "% IVA", "Cuota IVA", "% R.E.", "Cuota R.E.", "Descuento", "%", "15,00", "10",
            "1,50", "1,4",
            "0,21", "Gastos", "Portes", "TOTAL", "16,71" }))
        << textos.join(u'|').toStdString();
}

// The counter's customer, without NIF, address or postal code: its name
// prints under "Cliente:", and no postal code is made up for it.
TEST_F(ImprimirPrimerDocumento, UnaFacturaDeClientesVariosSinCodigoPostalInventado)
{
    auto f = emite(QStringLiteral("Facturas de Venta"), QStringLiteral("1"), Qt::Key_9, QStringLiteral("2"));
    imprime(*f, QStringLiteral("4 - Factura"));
    const QStringList r = impreso();
    const qsizetype cliente = r.indexOf(QStringLiteral("Cliente:"));
    ASSERT_GE(cliente, 0) << r.join(u'\n').toStdString();
    EXPECT_EQ(r.mid(cliente, 6),
        (QStringList { QStringLiteral("Cliente:"), QStringLiteral("Clientes Varios"), QStringLiteral("NIF:"), QString(),
            QString(), QString(40, u'-') }))
        << r.join(u'\n').toStdString();
    EXPECT_FALSE(r.join(u'\n').contains(QStringLiteral("00000"))) << r.join(u'\n').toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("     2 Ración de patatas    4,50    9,00"))) << r.join(u'\n').toStdString();
}

// Every receipt format of the example company through the print dialog:
// what "Imprimir" sends to the receipt printer's port is what "Crear PDF"
// and the designer's HTML preview show, line for line (the table and the
// waiter, the amount handed over and the change, a long description cut as
// the receipt cuts it), each line whole on the page in its character cells
// and clear of the one above it, however large its letters.
TEST_F(ImprimirPrimerDocumento, LosFormatosDeReciboEnPdfYHtmlSonElRecibo)
{
    const QDate hoy = QDate::currentDate();
    for (const char* tipo : { "Tickets de Venta", "Facturas de Venta", "Notas de Venta" }) {
        const QString t = QString::fromUtf8(tipo);
        QVariantMap cabecera { { QStringLiteral("Numero"), 7 }, { QStringLiteral("Fecha"), hoy },
            { QStringLiteral("Cliente"), 2 }, { QStringLiteral("Moneda"), 2 } };
        if (t == documentos::kTickets)
            cabecera.insert({ { QStringLiteral("Mesa"), 2 }, { QStringLiteral("Camarero"), 1 },
                { QStringLiteral("Entrega"), 50 } });
        else
            cabecera.insert(QStringLiteral("Razon Social"), QStringLiteral("Bar & <Sol>"));
        carpeta.añade_fila(QStringLiteral("Cabecera ") + t, cabecera);
        int n = 0;
        for (const auto& [articulo, descripcion, cantidad] :
            { std::tuple { "5", "Café solo", 12 }, { "8", "Bocadillo mixto con queso y jamón", 1 } })
            carpeta.añade_fila(QStringLiteral("Lineas ") + t,
                { { QStringLiteral("Numero"), 7 }, { QStringLiteral("Linea"), ++n },
                    { QStringLiteral("Articulo"), QString::fromUtf8(articulo) },
                    { QStringLiteral("Descripcion"), QString::fromUtf8(descripcion) },
                    { QStringLiteral("Cantidad"), cantidad }, { QStringLiteral("Precio"), 2.5 },
                    { QStringLiteral("IVA"), 10 } });
    }
    auto con_texto = [](const QStringList& lineas) {
        QStringList r;
        for (const QString& l : lineas)
            if (!l.trimmed().isEmpty())
                r << l;
        return r;
    };
    static const QRegularExpression apertura(QStringLiteral(
        "LEFT: ([-0-9.e]+)cm; POSITION: absolute; TOP: ([-0-9.e]+)cm; font-size: (\\d+)pt; .*font-family: &quot;([^&]+)&quot;"));
    for (const int formato : { 1, 2, 3, 4, 5 }) {
        SCOPED_TRACE(formato);
        QFile::remove(puerto());
        ASSERT_TRUE(impresion::imprime_documento_papel(formato, 7, false, false, false, false));
        const QStringList recibo = con_texto(impreso());
        ASSERT_GE(recibo.size(), 8);
        const QString todo = recibo.join(u'\n');
        if (formato <= 3)
            EXPECT_TRUE(todo.contains(QStringLiteral("Mesa:     Mesa 2")) && todo.contains(QStringLiteral("Camarero: Ana")))
                << todo.toStdString();

        // The PDF's texts by rows; a run of characters at its cell (the
        // recorder's character is 0.2 cm wide).
        auto pdf = std::make_unique<ObjetoImpresoraFalso>();
        ObjetoImpresoraFalso& rec = *pdf;
        instala_objeto_impresora(std::move(pdf));
        ASSERT_EQ(impresion::dibuja_documentos_pdf(rec, formato, { 7 }), 1);
        rec.fin_documento();
        ASSERT_EQ(rec.documentos.size(), 1);
        QList<std::pair<QRectF, QString>> filas;
        for (const auto& c : rec.documentos.first().cajas) {
            if (c.texto.isEmpty())
                continue;
            EXPECT_GE(c.caja.left(), 0) << c.texto.toStdString();
            const int columna = int(std::lround(c.caja.left() / 0.2));
            if (filas.isEmpty() || std::abs(filas.last().first.top() - c.caja.top()) > 1e-9)
                filas.append({ c.caja, QString() });
            QString& fila = filas.last().second;
            fila = fila.leftJustified(columna) + c.texto;
        }
        QStringList en_pdf;
        for (qsizetype i = 0; i < filas.size(); ++i) {
            en_pdf << filas[i].second;
            if (i > 0)
                EXPECT_GE(filas[i].first.top(), filas[i - 1].first.bottom() - 1e-9) << filas[i].second.toStdString();
        }
        EXPECT_EQ(en_pdf, recibo) << en_pdf.join(u'\n').toStdString();

        // The page: each run of characters at its cell (a character of its
        // font as the program measures it), the lines one under another by
        // the height the program measures for their font.
        const QStringList pagina = impresion::pagina_documento_html(formato, 7);
        QStringList en_html;
        double arriba = -1, abajo = 0;
        for (qsizetype i = 0; i + 1 < pagina.size(); ++i) {
            const auto m = apertura.match(pagina[i]);
            if (!m.hasMatch())
                continue;
            QString texto = pagina[i + 1].left(pagina[i + 1].indexOf(QStringLiteral("</div>")));
            texto.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            FuenteTexto f;
            f.nombre = m.captured(4);
            f.tamaño = m.captured(3).toDouble();
            f.negrita = pagina[i].contains(QStringLiteral("<b>"));
            const double top = m.captured(2).toDouble();
            if (std::abs(top - arriba) > 1e-6) {
                EXPECT_GE(top, abajo - 1e-4) << texto.toStdString();
                en_html << QString();
                arriba = top;
                abajo = top + alto_texto_twips(f, QString()) / 567;
            }
            const double columna = m.captured(1).toDouble() / (ancho_texto_twips(f, QStringLiteral("0")) / 567);
            EXPECT_NEAR(columna, std::round(columna), 1e-3) << texto.toStdString();
            en_html.last() = en_html.last().leftJustified(int(std::lround(columna))) + texto;
        }
        EXPECT_EQ(en_html, recibo) << en_html.join(u'\n').toStdString();
    }
}

// The ticket's own layout copied for invoices: what only a ticket has (the
// table, the waiter, the amount handed over, the change) prints empty, and
// the foot comes out whole without a question on the way.
TEST_F(ImprimirPrimerDocumento, ElFormatoDelTicketCopiadoParaFacturasImprimeSuPie)
{
    db::Database& base = *estado().BaseDatosEmpresa;
    QList<QVariantMap> filas;
    for (const QString& tabla :
        { QStringLiteral("Formatos Impresion Documentos"), QStringLiteral("Campos Impresion Documentos") }) {
        filas.clear();
        auto c = base.openCursor(QStringLiteral("SELECT * FROM [%1] WHERE Codigo = 1").arg(tabla));
        for (; !c->eof(); c->moveNext()) {
            QVariantMap fila;
            for (int i = 0; i < c->fieldCount(); ++i)
                fila.insert(c->fieldName(i), c->value(i));
            fila[QStringLiteral("Codigo")] = 9;
            if (fila.contains(QStringLiteral("Fichero")))
                fila[QStringLiteral("Fichero")] = QStringLiteral("Facturas de Venta");
            filas << fila;
        }
        carpeta.añade_filas(tabla, filas);
    }
    auto f = emite(QStringLiteral("Facturas de Venta"), QStringLiteral("2"), Qt::Key_1, QStringLiteral("3"));
    imprime(*f, QStringLiteral("9 - Ticket"));
    const QStringList r = impreso();
    ASSERT_GE(r.size(), 11);
    EXPECT_EQ(r.mid(r.size() - 11),
        (QStringList { QString(40, u'-'), QStringLiteral("Descuento       0,00%               0,00"),
            QStringLiteral("Propina                             0,00"),
            QStringLiteral("TOTAL                               4,95"),
            QStringLiteral("Entregado"), QStringLiteral("Cambio"), QString(),
            QStringLiteral("Base imponible                      4,50"),
            QStringLiteral("IVA incluido                        0,45"), QString(),
            QStringLiteral("         Gracias por su visita") }));
    EXPECT_TRUE(entorno.windows().messages().isEmpty());
}

// The example invoice on an A4 sheet ("6 - Factura A4"), a line of 12 units:
// the page printer (the recorder) gets the company, the customer, the line,
// the tax breakdown and the total, each text where the format puts it; the
// PDF of "Crear PDF" read back and the HTML page as WebKit lays it out put
// the same texts in the same places. Within 3 mm (4 mm for the end of a
// right-aligned text): each engine measures its own font, and each has its
// rule for right alignment (the paper and the HTML start the text 1.1 times
// its width left of its place, the PDF ends it 1 mm right of it). The PDF
// numbers the document its own way; WebKit's print scale is the one that
// fits its places best to the paper's.
TEST_F(ImprimirPrimerDocumento, LaFacturaA4EsLaMismaEnPapelPdfYHtml)
{
    test::instala_impresoras_falsas({ QStringLiteral("Oficina") });
    ObjetoImpresoraFalso& papel = test::instala_objeto_falso();
    auto f = emite(QStringLiteral("Facturas de Venta"), QStringLiteral("2"), Qt::Key_9, QStringLiteral("12"));
    EXPECT_EQ(formatos(*f), (QStringList { QStringLiteral("4 - Factura"), QStringLiteral("6 - Factura A4") }));
    imprime(*f, QStringLiteral("6 - Factura A4"));
    ASSERT_EQ(papel.documentos.size(), 1);
    QStringList textos;
    QList<QPointF> en_papel;
    for (const auto& l : papel.documentos.first().lineas)
        if (!l.texto.isEmpty()) {
            textos << l.texto;
            en_papel << QPointF(l.x, l.y);
        }
    // Each text with its place in the format (cm) and its alignment.
    struct Item {
        QString texto;
        double h, v;
        bool derecha = false;
    };
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    const QList<Item> items {
        { "EMPRESA DE EJEMPLO", 1.5, 1 }, { "NIF:", 1.5, 1.8 }, { "B12345674", 2.6, 1.8 },
        { "Calle del Ejemplo 1", 1.5, 2.4 }, { "28001", 1.5, 3 }, { "Madrid", 2.9, 3 }, { "Madrid", 1.5, 3.6 },
        { "FACTURA", 13, 1 }, { "Número:", 13, 2 }, { "1", 15.5, 2 }, { "Fecha:", 13, 2.6 }, { hoy, 15.5, 2.6 },
        { "Cliente", 11, 4.4 }, { "Restaurante El Puerto S.L.", 11, 5 }, { "NIF:", 11, 5.6 },
        { "B28123453", 12.1, 5.6 }, { "Calle Mayor 1", 11, 6.2 }, { "28013", 11, 6.8 }, { "Madrid", 12.4, 6.8 },
        { "Madrid", 11, 7.4 }, { "Cantidad", 3.5, 8.7, true }, { "Descripción", 4, 8.7 },
        { "Precio", 15.5, 8.7, true }, { "Importe", 19.5, 8.7, true },
        // The line: 12 units whole, beside its description.
        { "12,00", 3.5, 9.5, true }, { "Ración de patatas", 4, 9.5 }, { "4,50", 15.5, 9.5, true },
        { "54,00", 19.5, 9.5, true },
        // The foot band, 6 cm high: the free slots, and the surcharge of a
        // customer who pays none, print nothing.
        // The discount's row beside the titles: without one only its name
        // and sign.
        { "Base imponible", 1.5, 24.4 }, { "% IVA", 6, 24.4 }, { "Cuota IVA", 8, 24.4 }, { "% R.E.", 10.5, 24.4 },
        { "Cuota R.E.", 12.3, 24.4 }, { "Descuento", 14.6, 24.4 }, { "%", 17.65, 24.4 }, { "54,00", 4.5, 25, true },
        { "10", 7, 25, true }, { "5,40", 10, 25, true },
        // Under the discount the expenses and the carriage, blank when
        // zero, then the total.
        { "Gastos", 14.6, 25 }, { "Portes", 14.6, 25.6 }, { "TOTAL", 14.6, 26.2 },
        { "59,40", 19.5, 26.2, true }, { "Forma de pago:", 1.5, 28.3 }, { "30 días", 4.5, 28.3 },
    };
    QStringList esperados;
    for (const Item& i : items)
        esperados << i.texto;
    ASSERT_EQ(textos, esperados);
    for (qsizetype i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(textos[i].toStdString());
        EXPECT_NEAR(en_papel[i].y(), items[i].v, 1e-6);
        if (items[i].derecha)
            EXPECT_LT(en_papel[i].x(), items[i].h);
        else
            EXPECT_NEAR(en_papel[i].x(), items[i].h, 1e-6);
    }
#ifndef VQ_LEE_PDF
    GTEST_SKIP() << "Qt's PDF module is not installed";
#else
    const QDir trabajo(estado().CarpetaTrabajo);
    impresion::frmImprimirDocumentos* dialogo = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<impresion::frmImprimirDocumentos*>(w); d && d->isVisible())
            dialogo = d;
    ASSERT_NE(dialogo, nullptr);
    QTest::mouseClick(dialogo->btnWeb, Qt::LeftButton);
    QStringList en_su_pdf = textos;
    en_su_pdf[9] = QStringLiteral("00/00001");
    const auto pdf = en_pdf(trabajo.filePath(QStringLiteral("factura1.pdf")), en_su_pdf);
    ASSERT_EQ(pdf.size(), textos.size());

    ASSERT_TRUE(impresion::exporta_documento_html(6, 1));
    const QString html_pdf = html_a_pdf(trabajo.filePath(QStringLiteral("factura1.htm")), entorno.path("html.pdf"));
    auto html = html_pdf.isEmpty() ? QList<std::optional<QRectF>>() : en_pdf(html_pdf, textos);
    double pp = 0, ph = 0;
    for (qsizetype i = 0; i < html.size(); ++i)
        if (html[i]) {
            pp += QPointF::dotProduct(html[i]->topLeft(), en_papel[i]);
            ph += QPointF::dotProduct(html[i]->topLeft(), html[i]->topLeft());
        }
    const double escala = ph > 0 ? pp / ph : 1;
    for (auto& c : html)
        if (c)
            c = QRectF(c->topLeft() * escala, c->size() * escala);

    // The letters' box starts a little below the text's top.
    auto comprueba = [&](const char* motor, const QList<std::optional<QRectF>>& cajas) {
        SCOPED_TRACE(motor);
        for (qsizetype i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(textos[i].toStdString());
            ASSERT_TRUE(cajas[i].has_value());
            const QRectF& c = *cajas[i];
            EXPECT_NEAR(c.top(), en_papel[i].y() + 0.1, 0.2);
            if (items[i].derecha)
                EXPECT_NEAR(c.right(), items[i].h, 0.4);
            else
                EXPECT_NEAR(c.left(), items[i].h, 0.3);
        }
    };
    comprueba("PDF", pdf);
    if (html.isEmpty())
        GTEST_SKIP() << "wkhtmltopdf is not installed";
    ASSERT_EQ(html.size(), textos.size());
    comprueba("HTML", html);
#endif
}

// An invoice and a sales note with lines at three tax rates through their
// A4 formats: on paper, in the PDF and in HTML the breakdown has a row for
// each rate, so its bases and taxes add up to the total printed beside it.
TEST_F(ImprimirPrimerDocumento, LosFormatosA4ImprimenCadaTipoDeIva)
{
    test::instala_impresoras_falsas({ QStringLiteral("Oficina") });
    const QDate hoy = QDate::currentDate();
    const struct {
        const char* tipo;
        int formato;
    } documentos[] = { { "Facturas de Venta", 6 }, { "Notas de Venta", 7 } };
    for (const auto& d : documentos) {
        const QString t = QString::fromUtf8(d.tipo);
        carpeta.añade_fila(QStringLiteral("Cabecera ") + t,
            { { QStringLiteral("Numero"), 7 }, { QStringLiteral("Fecha"), hoy }, { QStringLiteral("Cliente"), 2 },
                { QStringLiteral("Moneda"), 2 }, { QStringLiteral("Forma de Pago"), 3 } });
        int n = 0;
        for (const auto& [articulo, precio, iva] : { std::tuple { "2", 10.0, 21.0 }, { "8", 20.0, 10.0 },
                 { "12", 30.0, 4.0 } })
            carpeta.añade_fila(QStringLiteral("Lineas ") + t,
                { { QStringLiteral("Numero"), 7 }, { QStringLiteral("Linea"), ++n },
                    { QStringLiteral("Articulo"), QString::fromUtf8(articulo) },
                    { QStringLiteral("Descripcion"), QStringLiteral("Artículo %1").arg(n) },
                    { QStringLiteral("Cantidad"), 1 }, { QStringLiteral("Precio"), precio },
                    { QStringLiteral("IVA"), iva } });
    }
    // From the breakdown's titles on: each slot's base, rate and tax, the
    // total and the payment method.
    const QStringList pie { QStringLiteral("Cuota IVA"), QStringLiteral("% R.E."), QStringLiteral("Cuota R.E."),
        QStringLiteral("Descuento"), QStringLiteral("%"),
        QStringLiteral("10,00"), QStringLiteral("21"),
        QStringLiteral("2,10"), QStringLiteral("20,00"), QStringLiteral("10"), QStringLiteral("2,00"),
        QStringLiteral("30,00"), QStringLiteral("4"), QStringLiteral("1,20"), QStringLiteral("Gastos"),
        QStringLiteral("Portes"), QStringLiteral("TOTAL"),
        QStringLiteral("65,30"), QStringLiteral("Forma de pago:"), QStringLiteral("30 días") };
    auto desde_cuota = [](const QStringList& textos) {
        QStringList r;
        for (const QString& s : textos.mid(textos.indexOf(QStringLiteral("Cuota IVA"))))
            if (!s.isEmpty())
                r << s;
        return r;
    };
    for (const auto& d : documentos) {
        SCOPED_TRACE(d.tipo);
        ObjetoImpresoraFalso& papel = test::instala_objeto_falso();
        ASSERT_TRUE(impresion::imprime_documento_papel(d.formato, 7, false, false, false, false));
        ASSERT_EQ(papel.documentos.size(), 1);
        QStringList en_papel;
        for (const auto& l : papel.documentos.first().lineas)
            en_papel << l.texto;
        EXPECT_EQ(desde_cuota(en_papel), pie) << en_papel.join(u'|').toStdString();

        ObjetoImpresoraFalso& pdf = test::instala_objeto_falso();
        ASSERT_EQ(impresion::dibuja_documentos_pdf(pdf, d.formato, { 7 }), 1);
        pdf.fin_documento();
        ASSERT_EQ(pdf.documentos.size(), 1);
        QStringList en_pdf;
        for (const auto& c : pdf.documentos.first().cajas)
            en_pdf << c.texto;
        EXPECT_EQ(desde_cuota(en_pdf), pie) << en_pdf.join(u'|').toStdString();

        QStringList en_html;
        for (const QString& l : impresion::pagina_documento_html(d.formato, 7))
            if (l.endsWith(QStringLiteral("</font>")))
                en_html << l.left(l.indexOf(QStringLiteral("</div>")));
        EXPECT_EQ(desde_cuota(en_html), pie) << en_html.join(u'|').toStdString();
    }
}
