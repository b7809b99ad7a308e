#include "core/estado.h"
#include "devices/impresoras.h"
#include "devices/medidatexto.h"
#include "documents/totales.h"
#include "platform/db/database.h"
#include "printing/documentospapel.h"
#include "printing/exportahtml.h"
#include "tests/devices/ajustestpv.h"
#include "tests/documents/empresa_documentos.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <climits>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::impresion;
using namespace vq::test;

namespace {

// An A4 page format: header band 8 cm, foot band 3 cm.
class ExportaHtml : public EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        estado().CapturaErrores = true;
        estado().CarpetaTrabajo = env.path(QStringLiteral("trabajo"));
        QDir().mkpath(estado().CarpetaTrabajo);
    }
    void formato(int codigo, const char* fichero, QVariantMap resto = {})
    {
        resto.insert(QStringLiteral("Codigo"), codigo);
        resto.insert(QStringLiteral("Descripcion"), QStringLiteral("Formato"));
        resto.insert(QStringLiteral("Fichero"), QString::fromUtf8(fichero));
        if (!resto.contains(QStringLiteral("Ticket")))
            resto.insert(QStringLiteral("Ticket"), false);
        for (const auto& [k, v] : { std::pair<const char*, double> { "Alto", 29.7 }, { "Ancho", 21 },
                 { "Alto Cabecera", 8 }, { "Alto Pie", 3 } })
            if (!resto.contains(QString::fromUtf8(k)))
                resto.insert(QString::fromUtf8(k), v);
        carpeta.añade_fila(QStringLiteral("Formatos Impresion Documentos"), resto);
    }
    void item(int codigo, const char* ubicacion, const char* campo, double h, double v, QVariantMap resto = {})
    {
        const QVariantMap base = m({ { "Codigo", codigo }, { "Linea", ++linea_item }, { "Ubicacion", ubicacion },
            { "Campo", QString::fromUtf8(campo) }, { "Horizontal", h }, { "Vertical", v },
            { "Alineacion", "Izquierda" }, { "Fuente", "Arial" }, { "Tamaño", 10 }, { "Color", "Negro" } });
        for (auto it = base.cbegin(); it != base.cend(); ++it)
            if (!resto.contains(it.key()))
                resto.insert(it.key(), it.value());
        carpeta.añade_fila(QStringLiteral("Campos Impresion Documentos"), resto);
    }
    // The closing lines of the page's items (the texts), in order.
    static QStringList textos(const QStringList& pagina)
    {
        QStringList r;
        for (const QString& l : pagina)
            if (l.endsWith(QStringLiteral("</font>")))
                r << l.left(l.indexOf(QStringLiteral("</div>")));
        return r;
    }
    // The TOP of each item's opening line, in order.
    static QList<double> tops(const QStringList& pagina)
    {
        static const QRegularExpression re(QStringLiteral("TOP: ([-0-9.e]+)cm; font"));
        QList<double> r;
        for (const QString& l : pagina) {
            const auto mt = re.match(l);
            if (mt.hasMatch())
                r << mt.captured(1).toDouble();
        }
        return r;
    }
    static QString parsea(const QStringList& pagina)
    {
        QXmlStreamReader x(pagina.mid(1).join(u'\n'));
        while (!x.atEnd())
            x.readNext();
        return x.hasError() ? x.errorString() + QStringLiteral(" @") + QString::number(x.lineNumber()) : QString();
    }

    int linea_item = 0;
};

} // namespace

TEST(AyudasHtml, NombresNumerosYSaltos)
{
    const std::vector<std::tuple<QString, int, QString>> nombres { { "Facturas de Venta", 123, "factura123.htm" },
        { "Albaranes de Compra", 1, "albaran1.htm" }, { "ALBARANES de Venta", 7, "albaran7.htm" },
        { "Partes de Asistencia", 5, "parte5.htm" }, { "Facturas", 0, "factura0.htm" } };
    for (const auto& [tipo, n, esperado] : nombres)
        EXPECT_EQ(dime_fichero_html(tipo, n), esperado) << tipo.toStdString();

    const std::vector<std::pair<QVariant, QString>> numeros { { QVariant(2.5f), "2.5" }, { QVariant(3.0f), "3" },
        { QVariant(1234.0), "1234" }, { QVariant(1234.5), "1234.5" }, { QVariant(-0.75f), "-0.75" },
        { QVariant(8.0f + 280.0f / 567.0f), "8.493827" }, { QVariant(12), "12" },
        { QVariant(QStringLiteral("1,5,3")), "1.5,3" }, { QVariant(), "" } };
    for (const auto& [v, esperado] : numeros)
        EXPECT_EQ(formatea_valor_punto(v), esperado) << esperado.toStdString();

    EXPECT_EQ(quita_saltos_linea(QStringLiteral("uno\r\ndos\ntres")), QStringLiteral("unodostres"));
    EXPECT_EQ(quita_saltos_linea(QStringLiteral("\r\n\n\r")), QString());
    // No length limit.
    const QString largo = QString(40000, u'x') + QStringLiteral("\r\n") + QString(10, u'y');
    EXPECT_EQ(quita_saltos_linea(largo).size(), 40010);

    EXPECT_EQ(escapa_html(QStringLiteral("<a href=\"x\">R&D's</a>")),
        QStringLiteral("&lt;a href=&quot;x&quot;&gt;R&amp;D&#39;s&lt;/a&gt;"));
    // Control characters a record brought: blanks, but the page's own
    // white space; nothing is cut at a NUL.
    for (char16_t c = 0; c <= 0x7f; c = c == 0x1f ? 0x7f : c + 1) {
        const bool blanco = c != u'\t' && c != u'\n' && c != u'\r';
        EXPECT_EQ(escapa_html(QStringLiteral("a") + QChar(c) + QStringLiteral("<b")),
            QStringLiteral("a") + (blanco ? QChar(u' ') : QChar(c)) + QStringLiteral("&lt;b"))
            << int(c);
        if (c == 0x7f)
            break;
    }
}

// A sales invoice with a header text, a customer name holding markup, three
// lines and a delivery note it includes, and a foot: the stored page,
// well-formed, written to the working folder in Windows-1252.
TEST_F(ExportaHtml, FacturaCompleta)
{
    formato(1, "Facturas de Venta");
    item(1, "Cabecera", "Texto Fijo", 2.5, 1,
        m({ { "Texto", "Café & Co" }, { "Tamaño", 12 }, { "Negrita", true }, { "Color", "Rojo" } }));
    item(1, "Cabecera", "Razon Social", 2, 2, m({ { "Color", "Azul Claro" } }));
    item(1, "Cabecera", "Cuadro", 1, 3, m({ { "FinHorizontal", 4 }, { "FinVertical", 4 } }));
    item(1, "Detalle", "Articulo", 2, 0);
    item(1, "Detalle", "Descripcion", 5, 0, m({ { "Cursiva", true } }));
    item(1, "Detalle", "Importe", 15, 0, m({ { "Subrayado", true } }));
    item(1, "Pie", "Total", 15, 1);
    item(1, "Pie", "Texto Fijo", 2, 1, m({ { "Texto", "0" } }));
    documento(QStringLiteral("Albaranes de Venta"), 45, m({ { "Fecha", QDate(2024, 3, 5) } }), { { "PAN", 2, 1 } });
    documento(QStringLiteral("Facturas de Venta"), 123,
        m({ { "Razon Social", "Bar <Pepe> & \"Hijos\"" }, { "Tipo Portes", "P" } }),
        { { "CAFE", 2, 1.5 }, { "ALBARAN45", 0, 0 }, { "TE", 1, 2 }, { "AGUA", 3, 1 } });

    carpeta.pon_datos_empresa(m({ { "Razon Social", "Empresa <Prueba>" } }));
    ASSERT_TRUE(exporta_documento_html(1, 123));
    QFile f(QDir(estado().CarpetaTrabajo).filePath(QStringLiteral("factura123.htm")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("Caf\xe9 &amp; Co")); // one byte for the é
    EXPECT_TRUE(bytes.endsWith("</html>\r\n"));
    const QStringList pagina = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(pagina, pagina_documento_html(1, 123).replaceInStrings(QStringLiteral("Café"), QStringLiteral("Caf\u00e9")));

    // The band stands right of the rightmost item, the amounts at 15 cm, by
    // the program's own measure of their text: 0.2 cm clear, then the
    // band's own height (1.6 times 12 points, 1.3 times that a line).
    FuenteTexto arial;
    double derecha = 0;
    for (const char* importe : { "3,00", "2,42", "2,00", "12,10" })
        derecha = std::max(derecha, 15.0f + ancho_texto_twips(arial, QString::fromLatin1(importe)) / 567.0);
    const QString banda = QStringLiteral("<span class='vertical' style='left: ")
        + formatea_numero_html(QVariant(float(derecha + 0.2 + 1.6 * 12 * 1.3 * 2.54 / 72)))
        + QStringLiteral("cm; top: 1cm'><b>Empresa &lt;Prueba&gt;</b></span>");
    const QStringList esperada {
        "<!DOCTYPE html>",
        "<html>",
        "<head>",
        "<meta charset='windows-1252' />",
        "<title>factura123.htm</title>",
        "</head>",
        "<body>",
        "<style>body { font-family: Arial, Helvetica, sans-serif; } .vertical{ -webkit-transform: rotate(90deg); "
        "-moz-transform: rotate(90deg); transform: rotate(90deg); -webkit-transform-origin: 0 0; "
        "-moz-transform-origin: 0 0; transform-origin: 0 0; white-space: nowrap; color:#FF0000; "
        "font-size:1.6em !important; font-weight:bold; position:absolute; left:0; top:200px;}</style>",
        // The box at 1 cm leaves no room at the left edge: the band stands
        // right of the rightmost item, from the top of the highest.
        banda,
        "<font face='Arial'><b><div style='LEFT: 2.5cm; POSITION: absolute; TOP: 1cm; font-size: 12pt; "
        "color:#800000'>",
        "Café &amp; Co</div></b></font>",
        "<font face='Arial'><div style='LEFT: 2cm; POSITION: absolute; TOP: 2cm; font-size: 10pt; color:#0000FF'>",
        "Bar &lt;Pepe&gt; &amp; &quot;Hijos&quot;</div></font>",
        "<font face='Arial'><div style='LEFT: 1cm; POSITION: absolute; TOP: 3cm; font-size: 10pt; color:#000000'>",
        "<table border='1' style='border-collapse:collapse;mso-border-alt:solid windowtext .5pt'><tr><td "
        "width='113.4' height='37.8' style='border:solid windowtext .5pt'></td></tr></table></div></font>",
        // Line 1.
        "<font face='Arial'><div style='LEFT: 2cm; POSITION: absolute; TOP: 8cm; font-size: 10pt; color:#000000'>",
        "CAFE</div></font>",
        "<font face='Arial'><i><div style='LEFT: 5cm; POSITION: absolute; TOP: 8cm; font-size: 10pt; "
        "color:#000000'>",
        "</div></i></font>",
        "<font face='Arial'><u><div style='LEFT: 15cm; POSITION: absolute; TOP: 8cm; font-size: 10pt; "
        "color:#000000'>",
        "3,00</div></u></font>",
        // The delivery note as one summary line.
        "<font face='Arial'><div style='LEFT: 2cm; POSITION: absolute; TOP: 8.493827cm; font-size: 10pt; "
        "color:#000000'>",
        "</div></font>",
        "<font face='Arial'><i><div style='LEFT: 5cm; POSITION: absolute; TOP: 8.493827cm; font-size: 10pt; "
        "color:#000000'>",
        "Albarán nº 45 del 05-03-2024</div></i></font>",
        "<font face='Arial'><u><div style='LEFT: 15cm; POSITION: absolute; TOP: 8.493827cm; font-size: 10pt; "
        "color:#000000'>",
        "2,42</div></u></font>",
    };
    ASSERT_GE(pagina.size(), esperada.size());
    for (qsizetype i = 0; i < esperada.size(); ++i)
        EXPECT_EQ(pagina[i], esperada[i]) << "line " << i;
    EXPECT_EQ(textos(pagina).mid(9),
        QStringList({ "TE", "", "2,00", "AGUA", "", "3,00", "12,10", "" })); // the foot's zero prints nothing
    const QList<double> t = tops(pagina);
    EXPECT_NEAR(t[t.size() - 2], 26.7 + 1, 1e-4); // the foot at its band
    EXPECT_EQ(parsea(pagina), QString());
}

// A customer's name with a NUL, an ESC, a form feed and DEL, as an import
// leaves it: on the page each one is a blank and the name is whole.
TEST_F(ExportaHtml, LosCaracteresDeControlDeUnRegistroSonBlancos)
{
    formato(1, "Facturas de Venta");
    item(1, "Cabecera", "Razon Social", 2, 2);
    documento(QStringLiteral("Facturas de Venta"), 7,
        m({ { "Razon Social", QStringLiteral("Bar") + QChar(0) + QChar(0x1b) + QChar(0x0c) + QChar(0x7f) + QStringLiteral("Sol") } }),
        {});
    ASSERT_TRUE(exporta_documento_html(1, 7));
    QFile f(QDir(estado().CarpetaTrabajo).filePath(QStringLiteral("factura7.htm")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("Bar    Sol</div>")) << bytes.constData();
    for (const char c : bytes)
        EXPECT_TRUE((uchar(c) >= 0x20 && c != 0x7f) || c == '\r' || c == '\n' || c == '\t') << int(c);
    EXPECT_EQ(parsea(QString::fromLatin1(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)), QString());
}

// Included delivery notes with their own lines: a bold caption in the
// description's place (or none), then the note's lines slot by slot; a
// reference to a note that is not stored leaves no trace.
TEST_F(ExportaHtml, AlbaranesConSusLineas)
{
    documento(QStringLiteral("Albaranes de Venta"), 15, m({ { "Fecha", QDate(2024, 3, 5) } }),
        { { "PAN", 2, 1 }, { "VINO", 1, 4 } });
    documento(QStringLiteral("Facturas de Venta"), 9, {},
        { { "ALBARA15", 0, 0 }, { "ALBARAN99", 0, 0 }, { "ALBARA", 0, 0 }, { "TE", 1, 2 } });
    // Without a description item there is no caption either.
    for (const bool sin_cabecera : { false, true }) {
        const int codigo = sin_cabecera ? 3 : 2;
        formato(codigo, "Facturas de Venta", m({ { "Detalle", true } }));
        if (!sin_cabecera)
            item(codigo, "Detalle", "Descripcion", 5, 0, m({ { "Color", "Verde" } }));
        item(codigo, "Detalle", "Articulo", 2, 0);
        const QStringList pagina = pagina_documento_html(codigo, 9);
        const QStringList esperados { "PAN", "VINO", "TE" };
        QStringList vistos;
        for (const QString& s : textos(pagina))
            if (!s.isEmpty())
                vistos << s;
        EXPECT_EQ(vistos, esperados);
        // The caption is three lines: the block, its text, the closing tags.
        EXPECT_EQ(pagina.contains(QStringLiteral("Albarán nº 15 del 05-03-2024")), !sin_cabecera);
        if (!sin_cabecera) {
            const qsizetype i = pagina.indexOf(QStringLiteral("Albarán nº 15 del 05-03-2024"));
            ASSERT_GT(i, 0);
            EXPECT_TRUE(pagina[i - 1].startsWith(QStringLiteral("<font face='Arial'><b><div")));
            EXPECT_TRUE(pagina[i - 1].contains(QStringLiteral("color:#008000")));
            EXPECT_EQ(pagina[i + 1], QStringLiteral("</div></b></font>"));
        }
        // The skipped references take no slot.
        const QList<double> t = tops(pagina);
        EXPECT_NEAR(t[sin_cabecera ? 0 : 1], sin_cabecera ? 8 : 8 + 280 / 567.0, 1e-5);
        EXPECT_NEAR(t.last(), 8 + (sin_cabecera ? 2 : 3) * 280 / 567.0, 1e-5);
        EXPECT_EQ(parsea(pagina), QString());
    }
}

// Slots from the header band at 1.4 times the size; the first item of an
// overflowing slot sets the foot shift, and the foot follows the last line,
// below the lowest item of it too (the larger items drift lower).
TEST_F(ExportaHtml, HuecosYDesplazamientoDelPie)
{
    formato(1, "Facturas de Venta");
    item(1, "Detalle", "Articulo", 2, 5, m({ { "Tamaño", 10 } }));
    item(1, "Detalle", "Cantidad", 9, 0, m({ { "Tamaño", 12 } }));
    item(1, "Pie", "Texto Fijo", 2, 1, m({ { "Texto", "FIN" } }));
    std::vector<LineaPrueba> lineas;
    for (int i = 0; i < 40; ++i)
        lineas.push_back({ QStringLiteral("A%1").arg(i), 1, 1 });
    documento(QStringLiteral("Facturas de Venta"), 1, {}, lineas);
    const QList<double> t = tops(pagina_documento_html(1, 1));
    ASSERT_EQ(t.size(), 81);
    EXPECT_DOUBLE_EQ(t[0], 8);
    EXPECT_DOUBLE_EQ(t[1], 8);
    EXPECT_NEAR(t[2], 8.493827, 1e-6);
    EXPECT_NEAR(t[4], 8 + 2 * 280 / 567.0, 1e-5);
    EXPECT_NEAR(t[5], 8 + 2 * 336 / 567.0, 1e-5);
    EXPECT_NEAR(t[76], 26.765432, 1e-5); // slot 39, size 10
    // Slot 40's first item (size 10) sets the shift to 1 cm below itself;
    // its size-12 item, lower, takes the foot below its own slot.
    const double desplazamiento = 8 + 39 * 280 / 567.0 - 26.7 + 1;
    EXPECT_NEAR(desplazamiento, 1.559260, 1e-5);
    EXPECT_NEAR(t[79], 8 + 39 * 336 / 567.0, 1e-4);
    EXPECT_NEAR(t[80], 26.7 + 1 + (8 + 40 * 336 / 567.0 - 26.7), 1e-4);
    EXPECT_GT(t[80], 26.7 + 1 + desplazamiento);

    // Without overflow the foot stays at its band.
    documento(QStringLiteral("Facturas de Venta"), 2, {}, { { "A", 1, 1 } });
    EXPECT_NEAR(tops(pagina_documento_html(1, 2)).last(), 27.7, 1e-5);
}

// An attendance work order: "TRABAJOS" and "MATERIALES" at a third of the
// page width in the first item's style, each taking a slot; the setting
// leaves them empty; lines of no section are not written.
TEST_F(ExportaHtml, ParteDeAsistencia)
{
    formato(1, "Partes de Asistencia");
    item(1, "Detalle", "Descripcion", 3, 0, m({ { "Negrita", true }, { "Color", "Rojo" } }));
    item(1, "Detalle", "Hora Inicio", 12, 0);
    item(1, "Pie", "Suma Trabajos", 2, 1);
    item(1, "Pie", "Suma Materiales", 8, 1);
    carpeta.añade_fila(QStringLiteral("Cabecera Partes de Asistencia"),
        m({ { "Numero", 4 }, { "Moneda", 2 }, { "Fecha", QDate(2024, 3, 1) } }));
    QList<QVariantMap> filas;
    const std::vector<std::tuple<const char*, const char*, double, double>> datos { { "Material", "Tubo", 2, 5 },
        { "Trabajo", "Montaje", 2, 30 }, { "Otro", "Nada", 1, 1 }, { "Trabajo", "Prueba", 1, 20 } };
    int n = 0;
    for (const auto& [tipo, desc, q, p] : datos)
        filas << m({ { "Numero", 4 }, { "Linea", ++n }, { "Tipo", tipo }, { "Descripcion", desc },
            { "Cantidad", q }, { "Precio", p }, { "IVA", 21 }, { "Hora Inicio", QDateTime(QDate(1899, 12, 30), QTime(9, 5)) } });
    carpeta.añade_filas(QStringLiteral("Lineas Partes de Asistencia"), filas);

    QStringList pagina = pagina_documento_html(1, 4);
    EXPECT_EQ(textos(pagina),
        QStringList({ "TRABAJOS", "Montaje", "09:05", "Prueba", "09:05", "MATERIALES", "Tubo", "09:05", "80,00",
            "10,00" }));
    const qsizetype i = pagina.indexOf(QStringLiteral("TRABAJOS</div></b></font>"));
    ASSERT_GT(i, 0);
    EXPECT_EQ(pagina[i - 1],
        QStringLiteral("<font face='Arial'><b><div style='LEFT: 7cm; POSITION: absolute; TOP: 8cm; font-size: 10pt; "
                       "color:#800000'>"));
    EXPECT_NEAR(tops(pagina)[5], 8 + 3 * 280 / 567.0, 1e-5); // MATERIALES in slot 4

    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("NoEncabezadosPartesAsistencia"), QStringLiteral("Si"));
    pagina = pagina_documento_html(1, 4);
    EXPECT_EQ(textos(pagina).mid(0, 2), QStringList({ "", "Montaje" }));
    EXPECT_EQ(textos(pagina)[5], QString());
}

// The detail's own fields, each from the one resolver, on one line.
TEST_F(ExportaHtml, CamposDelDetalle)
{
    carpeta.añade_fila(QStringLiteral("Articulos"),
        m({ { "Referencia", "CAJA" }, { "Descripcion", "Caja" }, { "Unidades Bulto", 12 },
            { "Observaciones", "Primera\r\nsegunda" } }));
    documento(QStringLiteral("Facturas de Venta"), 1, {}, { { "CAJA", 30, 10, 10, 21, 0 } });
    formato(1, "Facturas de Venta");
    const std::vector<std::pair<const char*, QString>> casos { { "Importe", "270,00" },
        { "Importe con IVA", "326,70" }, { "Cantidad Cajas", "2,50" }, { "Notas Articulo", "Primerasegunda" },
        { "Descuento", "10,00" }, { "Hora Inicio", "" }, { "Línea", "" } };
    for (const auto& [campo, esperado] : casos)
        item(1, "Detalle", campo, 2, 0);
    const QStringList t = textos(pagina_documento_html(1, 1));
    ASSERT_EQ(t.size(), qsizetype(casos.size()));
    for (size_t i = 0; i < casos.size(); ++i)
        EXPECT_EQ(t[qsizetype(i)], casos[i].second) << casos[i].first;
}

// The foot's fields: totals, tax slots, withholding, carriage, the zero rule,
// the names that print nothing, and a memo column in pieces.
TEST_F(ExportaHtml, CamposDelPie)
{
    documento(QStringLiteral("Facturas de Venta"), 1,
        m({ { "Gastos", 15 }, { "Portes", 7 }, { "Tipo Portes", "D" },
            { "Observaciones", QString(60, u'a') + QStringLiteral(" <b> ") + QString(20, u'c') } }),
        { { "A", 1, 100, 10, 21 }, { "B", 1, 50, 0, 10 } });
    formato(1, "Facturas de Venta");
    const std::vector<std::pair<const char*, QString>> casos { { "Suma Bruto", "150,00" },
        { "Bruto menos Dto.Lin.", "140,00" }, { "Total", "185,90" }, { "IVA 1", "21" }, { "IVA 2", "10" },
        { "IVA 3", "" }, { "Base Imponible 2", "50,00" }, { "% IRPF", "15" }, { "Importe IRPF", "7,00" },
        { "Tipo Portes", "DEBIDOS" }, { "Dto. PP. Calculado", "" }, { "Numero 1º Recibo", "" },
        { "Suma Trabajos", "" }, { "Total RE", "" }, { "Total Cantidad", "2,00" },
        { "Observaciones", QString(60, u'a') + QStringLiteral(" &lt;b&gt; ") } };
    for (const auto& [campo, esperado] : casos)
        item(1, "Pie", campo, 2, 1);
    const QStringList pagina = pagina_documento_html(1, 1);
    const QStringList t = textos(pagina);
    ASSERT_EQ(t.size(), qsizetype(casos.size()) + 1);
    for (size_t i = 0; i < casos.size(); ++i)
        EXPECT_EQ(t[qsizetype(i)], casos[i].second) << casos[i].first;
    EXPECT_EQ(t.last(), QString(20, u'c'));
    EXPECT_EQ(parsea(pagina), QString());
}

// A record of another kind gives its header block alone; a ticket's page
// has its lines; a format that is not stored, or a folder that cannot take
// the file, writes nothing.
TEST_F(ExportaHtml, OtrasClasesYFallos)
{
    formato(1, "Gastos");
    item(1, "Cabecera", "Texto Fijo", 1, 1, m({ { "Texto", "GASTO" } }));
    item(1, "Detalle", "Texto Fijo", 1, 1, m({ { "Texto", "NO" } }));
    item(1, "Pie", "Texto Fijo", 1, 1, m({ { "Texto", "NO" } }));
    const QStringList pagina = pagina_documento_html(1, 1);
    EXPECT_EQ(textos(pagina), QStringList({ "GASTO" }));
    EXPECT_EQ(pagina.mid(pagina.size() - 2), QStringList({ "</body>", "</html>" }));

    formato(2, "Tickets de Venta");
    item(2, "Detalle", "Articulo", 1, 1);
    documento(QStringLiteral("Tickets de Venta"), 5, {}, { { "CAFE", 1, 1 } });
    EXPECT_EQ(textos(pagina_documento_html(2, 5)), QStringList({ "CAFE" }));

    EXPECT_FALSE(exporta_documento_html(99, 1));
    EXPECT_TRUE(QDir(estado().CarpetaTrabajo).entryList(QDir::Files).isEmpty());
    estado().CarpetaTrabajo = env.path(QStringLiteral("no/existe"));
    EXPECT_FALSE(exporta_documento_html(1, 1));
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("no/existe/gasto1.htm"))));
}

// The header image at its place, a right-aligned text measured in its own
// font, and a memo column of the header in pieces one line step apart (a
// word longer than the line cut at the line's length).
TEST_F(ExportaHtml, CabeceraImagenDerechaYMemo)
{
    const QString imagen = env.path(QStringLiteral("logo.png"));
    QFile(imagen).open(QIODevice::WriteOnly);
    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("ImprimirCaracteresLinea"), QStringLiteral("10"));
    formato(1, "Facturas de Venta",
        m({ { "Archivo Imagen", imagen }, { "Horizontal Imagen", 1.5 }, { "Vertical Imagen", 0.5 } }));
    item(1, "Cabecera", "Texto Fijo", 18, 1, m({ { "Texto", "TOTAL" }, { "Alineacion", "Derecha" } }));
    item(1, "Cabecera", "Observaciones", 2, 4, m({ { "Tamaño", 10 } }));
    documento(QStringLiteral("Facturas de Venta"), 1, m({ { "Observaciones", "uno dos tres abcdefghijklmn" } }), {});
    const QStringList pagina = pagina_documento_html(1, 1);
    ASSERT_GE(pagina.size(), 8);
    EXPECT_TRUE(pagina[7].startsWith(
        QStringLiteral("<div style='LEFT: 1.5cm; POSITION: absolute; TOP: 0.5cm'><img src='file://")));
    EXPECT_TRUE(pagina[7].endsWith(QStringLiteral("' /></div>")));
    const double ancho = ancho_texto_twips(FuenteTexto { QStringLiteral("Arial"), 10 }, QStringLiteral("TOTAL")) / 567.0;
    EXPECT_TRUE(pagina[10].contains(
        QStringLiteral("LEFT: ") + formatea_valor_punto(QVariant(float(18 - 1.1 * ancho))) + QStringLiteral("cm;")));
    EXPECT_EQ(textos(pagina), QStringList({ "TOTAL", "uno dos ", "tres ", "abcdefghij", "klmn" }));
    const QList<double> t = tops(pagina);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(t[1 + i], 4 + i * 280 / 567.0, 1e-5);
}

// Every kind with lines gives a well-formed page holding its line and total.
TEST_F(ExportaHtml, CadaClaseDeDocumento)
{
    const char* clases[] = { "Presupuestos de Venta", "Facturas ProForma", "Pedidos de Clientes",
        "Albaranes de Venta", "Facturas de Venta", "Facturas Rectificativas de Venta", "Notas de Venta",
        "Pedidos a Proveedores", "Albaranes de Compra", "Facturas de Compra", "Facturas Rectificativas de Compra",
        "Notas de Compra", "Tickets de Venta" };
    int codigo = 0;
    for (const char* clase : clases) {
        ++codigo;
        formato(codigo, clase);
        item(codigo, "Detalle", "Articulo", 2, 0);
        item(codigo, "Pie", "Total", 15, 1);
        documento(QString::fromUtf8(clase), 3, {}, { { "X<1>", 2, 5 } });
        const QStringList pagina = pagina_documento_html(codigo, 3);
        // A ticket's prices hold their tax.
        const QString total = documentos::kTickets == QString::fromUtf8(clase) ? "10,00" : "12,10";
        EXPECT_EQ(textos(pagina), QStringList({ "X&lt;1&gt;", total })) << clase;
        EXPECT_EQ(parsea(pagina), QString()) << clase;
    }
}

// A 5,000-character memo keeps to its band: in the header down to the first
// detail row, in the foot down to the page's foot; the rows past it are left
// out, and the log says so.
TEST_F(ExportaHtml, MemoLargoEnSuBanda)
{
    formato(1, "Facturas de Venta");
    item(1, "Cabecera", "Observaciones", 2, 4);
    item(1, "Detalle", "Articulo", 2, 0);
    item(1, "Pie", "Observaciones", 2, 1);
    QString memo;
    while (memo.size() < 5000)
        memo += QStringLiteral("nota larga ");
    documento(QStringLiteral("Facturas de Venta"), 1, m({ { "Observaciones", memo } }), { { "CAFE", 1, 1 } });
    const QStringList pagina = pagina_documento_html(1, 1);
    const QStringList t = textos(pagina);
    const QList<double> y = tops(pagina);
    ASSERT_EQ(t.size(), y.size());
    const double paso = 10 * 28 / 567.0;
    QList<double> cabecera, pie;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i].startsWith(QStringLiteral("nota")))
            (y[i] < 8 ? cabecera : pie) << y[i];
    // 4 cm of the header band from 4 cm, 2 cm of the page from 27.7 cm.
    ASSERT_EQ(cabecera.size(), 8);
    ASSERT_EQ(pie.size(), 4);
    EXPECT_LE(cabecera.last() + paso, 8 + 1e-4);
    EXPECT_NEAR(pie.first(), 27.7, 1e-4);
    EXPECT_LE(pie.last() + paso, 29.7 + 1e-4);
    EXPECT_TRUE(t.contains(QStringLiteral("CAFE")));
    QFile log(env.path(QStringLiteral("LOG")));
    EXPECT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(log.readAll()).count(QStringLiteral("\"Observaciones\" no cabe")), 2);

    // Lines that run past the foot's band take the memo down with the rest
    // of the foot, below the last line, and its band as far.
    std::vector<LineaPrueba> lineas(45, { "CAFE", 1, 1 });
    documento(QStringLiteral("Facturas de Venta"), 2, m({ { "Observaciones", memo } }), lineas);
    const QStringList larga = pagina_documento_html(1, 2);
    const QStringList t2 = textos(larga);
    const QList<double> y2 = tops(larga);
    double ultima = 0;
    QList<double> pie2;
    for (qsizetype i = 0; i < t2.size(); ++i) {
        if (t2[i] == u"CAFE")
            ultima = std::max(ultima, y2[i]);
        else if (t2[i].startsWith(QStringLiteral("nota")) && y2[i] > 8)
            pie2 << y2[i];
    }
    const double desplazamiento = 8 + 44 * paso - 26.7 + 1;
    ASSERT_EQ(pie2.size(), 4);
    EXPECT_NEAR(pie2.first(), 27.7 + desplazamiento, 1e-4);
    EXPECT_GT(pie2.first(), ultima + paso);
}

namespace {

// The page as a browser lays it out: WebKit through wkhtmltoimage, at 96
// pixels to the inch (a CSS centimetre is 96 / 2.54 pixels). A null image
// when the tool is not installed.
QImage en_navegador(const QString& pagina, const QString& imagen)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("wkhtmltoimage"));
    if (programa.isEmpty())
        return {};
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(entorno);
    p.start(programa,
        { QStringLiteral("--quiet"), QStringLiteral("--disable-javascript"), QStringLiteral("--width"),
            QStringLiteral("800"), QStringLiteral("--format"), QStringLiteral("png"), pagina, imagen });
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        ADD_FAILURE() << "wkhtmltoimage: " << p.readAllStandardError().toStdString();
    return QImage(imagen);
}

// The box of the pixels of a colour.
template <typename F> QRect tinta(const QImage& i, F&& es)
{
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = 0; y < i.height(); ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(i.constScanLine(y));
        for (int x = 0; x < i.width(); ++x)
            if (es(qRed(fila[x]), qGreen(fila[x]), qBlue(fila[x]))) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

} // namespace

// The exported page in a real browser engine: each item stands where the
// paper page puts it, in its own size (a capital letter about 0.7 of the
// font's size high).
TEST_F(ExportaHtml, PaginaEnUnNavegador)
{
    formato(1, "Facturas de Venta");
    item(
        1, "Cabecera", "Texto Fijo", 10, 2, m({ { "Texto", "FACTURA" }, { "Tamaño", 30 }, { "Color", "Azul Claro" } }));
    item(1, "Cabecera", "Texto Fijo", 2, 5, m({ { "Texto", "CLIENTE" }, { "Tamaño", 12 }, { "Color", "Verde" } }));
    item(1, "Pie", "Texto Fijo", 3, 1, m({ { "Texto", "GRACIAS" }, { "Tamaño", 20 }, { "Color", "Fucsia claro" } }));
    documento(QStringLiteral("Facturas de Venta"), 3, {}, {});

    // Where the paper page puts them.
    instala_impresoras_falsas({ QStringLiteral("Oficina") });
    ObjetoImpresoraFalso& papel = instala_objeto_falso();
    ASSERT_TRUE(imprime_documento_formato(1, 3, 0, 0, 0, 0));
    ASSERT_EQ(papel.documentos.size(), 1);
    QHash<QString, QPointF> en_papel;
    for (const auto& l : papel.documentos.first().lineas)
        en_papel.insert(l.texto, QPointF(l.x, l.y));
    ASSERT_EQ(en_papel.value(QStringLiteral("GRACIAS")), QPointF(3, 27.7));

    ASSERT_TRUE(exporta_documento_html(1, 3));
    const QImage i = en_navegador(QDir(estado().CarpetaTrabajo).filePath(QStringLiteral("factura3.htm")),
        env.path(QStringLiteral("factura3.png")));
    if (i.isNull())
        GTEST_SKIP() << "wkhtmltoimage is not installed";
    const QImage rgb = i.convertToFormat(QImage::Format_RGB32);
    const double px = 96 / 2.54;
    struct Caso {
        const char* texto;
        double puntos;
        QRect caja;
    };
    const Caso casos[] = {
        { "FACTURA", 30, tinta(rgb, [](int r, int g, int b) { return b > 160 && r < 90 && g < 90; }) },
        { "CLIENTE", 12, tinta(rgb, [](int r, int g, int b) { return g > 80 && r < 50 && b < 50; }) },
        { "GRACIAS", 20, tinta(rgb, [](int r, int g, int b) { return r > 160 && b > 160 && g < 90; }) },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        ASSERT_FALSE(c.caja.isNull());
        const QPointF papel_px = en_papel.value(QString::fromLatin1(c.texto)) * px;
        // The text's ink starts a little right of its corner, and below it
        // by the room above a capital letter (about a fifth of the size).
        const double tamaño_px = c.puntos * 96 / 72;
        EXPECT_NEAR(c.caja.left(), papel_px.x(), 0.2 * px);
        EXPECT_GE(c.caja.top(), papel_px.y() - 0.05 * px);
        EXPECT_LE(c.caja.top(), papel_px.y() + 0.35 * tamaño_px);
        const double alto_letra = tamaño_px * 0.72;
        EXPECT_NEAR(c.caja.height(), alto_letra, alto_letra * 0.25);
    }
}

// A receipt format: the lines the receipt printer gets from the document
// engine, one block a line from the page's left edge, in a fixed-pitch font
// with its blanks kept, each line one line of its font (as the program
// measures it) under the one before, an empty line kept as a gap. A
// right-aligned text ends on its column, so the amounts at column 40 stay on
// the 40 columns of the strip, in the browser too.
TEST_F(ExportaHtml, FormatoDeTicketEnCeldas)
{
    formato(2, "Facturas de Venta", m({ { "Ticket", true }, { "Ancho", 8 }, { "Alto", 0 }, { "Alto Cabecera", 0 },
                                          { "Alto Pie", 0 } }));
    const QVariantMap ocho = m({ { "Tamaño", 8 }, { "Fuente", "Courier New" } });
    auto con = [&ocho](QVariantMap r) {
        r.insert(ocho);
        return r;
    };
    item(2, "Cabecera", "Texto Fijo", 1, 1, con(m({ { "Texto", "BAR PEPE" } })));
    item(2, "Cabecera", "Texto Fijo", 1, 2, con(m({ { "Texto", "Uds Descripcion" } })));
    item(2, "Cabecera", "Texto Fijo", 40, 2, con(m({ { "Texto", "Importe" }, { "Alineacion", "Derecha" } })));
    item(2, "Cabecera", "Línea", 1, 3, con(m({ { "FinHorizontal", 40 }, { "FinVertical", 3 } })));
    item(2, "Detalle", "Cantidad", 6, 0, con(m({ { "Alineacion", "Derecha" } })));
    item(2, "Detalle", "Descripcion", 8, 0, ocho);
    item(2, "Detalle", "Importe", 40, 0, con(m({ { "Alineacion", "Derecha" } })));
    item(2, "Pie", "Texto Fijo", 1, 1, con(m({ { "Texto", "TOTAL" } })));
    item(2, "Pie", "Total", 40, 1, con(m({ { "Alineacion", "Derecha" } })));
    documento(QStringLiteral("Facturas de Venta"), 7, {}, { { "CAFE", 2, 1.5 }, { "TARTA", 12, 3.25 } });
    estado().BaseDatosEmpresa->execute(QStringLiteral("UPDATE [Lineas Facturas de Venta] SET Descripcion = Articulo"));
    const QStringList pagina = pagina_documento_html(2, 7);
    EXPECT_EQ(parsea(pagina), QString());
    static const QRegularExpression re(QStringLiteral("LEFT: ([-0-9.e]+)cm; POSITION: absolute; TOP: ([-0-9.e]+)cm"));
    QList<QPointF> en;
    for (const QString& l : pagina)
        if (const auto mt = re.match(l); mt.hasMatch())
            en << QPointF(mt.captured(1).toDouble(), mt.captured(2).toDouble());
    FuenteTexto courier;
    courier.nombre = QStringLiteral("Courier New");
    courier.tamaño = 8;
    const double c = ancho_texto_twips(courier, QStringLiteral("0")) / 567,
                 r = alto_texto_twips(courier, QString()) / 567;
    // Each run of characters at its cell, on its line's row; the lines
    // rebuilt from them. The line item leaves its line empty on a receipt.
    const QStringList t = textos(pagina);
    ASSERT_EQ(en.size(), t.size());
    QMap<int, QString> lineas;
    for (qsizetype i = 0; i < t.size(); ++i) {
        EXPECT_FALSE(t[i].contains(u' ') || t[i].contains(QStringLiteral("&#160;"))) << t[i].toStdString();
        const double columna = en[i].x() / c, fila = en[i].y() / r;
        EXPECT_NEAR(columna, std::round(columna), 1e-3);
        EXPECT_NEAR(fila, std::round(fila), 1e-3);
        QString& l = lineas[int(std::lround(fila)) + 1];
        l = l.leftJustified(int(std::lround(columna))) + t[i];
    }
    EXPECT_EQ(lineas,
        (QMap<int, QString> { { 1, "BAR PEPE" }, { 2, "Uds Descripcion                  Importe" },
            { 4, "     2 CAFE                         3,00" }, { 5, "    12 TARTA                       39,00" },
            { 6, "TOTAL                              50,82" } }));
    EXPECT_EQ(pagina.filter(QStringLiteral("monospace; white-space: nowrap")).size(), t.size());

    ASSERT_TRUE(exporta_documento_html(2, 7));
    const QImage i = en_navegador(QDir(estado().CarpetaTrabajo).filePath(QStringLiteral("factura7.htm")),
        env.path(QStringLiteral("ticket7.png")));
    if (i.isNull())
        GTEST_SKIP() << "wkhtmltoimage is not installed";
    // The ink of the texts within the 40 columns, down to the foot's row.
    const QRect tinta_negra = tinta(i.convertToFormat(QImage::Format_RGB32),
        [](int rr, int g, int b) { return rr < 100 && g < 100 && b < 100; });
    const double px = 96 / 2.54;
    ASSERT_FALSE(tinta_negra.isNull());
    EXPECT_LE(tinta_negra.right(), 40 * c * px + 2);
    EXPECT_GE(tinta_negra.bottom(), 5.5 * r * px);
    EXPECT_LE(tinta_negra.bottom(), 6.5 * r * px); // a comma reaches below its row
}

// The company's red band stands in a margin no item takes, in the browser:
// the left edge when the items leave it free, else right of them all. None
// of the items' ink lies inside the band's box.
TEST_F(ExportaHtml, LaBandaDeLaEmpresaNoTapaNingunItem)
{
    carpeta.pon_datos_empresa(m({ { "Razon Social", "Restaurante La Bahía de Santander S.L." } }));
    struct Caso {
        const char* que;
        double izquierda; // where the items start, cm
        bool a_la_izquierda;
    };
    for (const Caso& k : { Caso { "free left margin", 2, true }, Caso { "items from the edge", 0.5, false } }) {
        SCOPED_TRACE(k.que);
        const int codigo = k.a_la_izquierda ? 1 : 2;
        formato(codigo, "Facturas de Venta");
        for (int n = 0; n < 8; ++n)
            item(codigo, "Cabecera", "Texto Fijo", k.izquierda, 1 + n,
                m({ { "Texto", "CLIENTE CLIENTE CLIENTE CLIENTE CLIENTE CLIENTE CLIENTE CLIENTE" } }));
        item(codigo, "Detalle", "Descripcion", k.izquierda, 0);
        item(codigo, "Pie", "Total", 15, 1, m({ { "Alineacion", "Derecha" } }));
        documento(QStringLiteral("Facturas de Venta"), codigo, {}, { { "CAFE", 2, 1.5 }, { "TE", 1, 1 } });
        ASSERT_TRUE(exporta_documento_html(codigo, codigo));
        const QImage i = en_navegador(
            QDir(estado().CarpetaTrabajo).filePath(QStringLiteral("factura%1.htm").arg(codigo)),
            env.path(QStringLiteral("banda%1.png").arg(codigo)));
        if (i.isNull())
            GTEST_SKIP() << "wkhtmltoimage is not installed";
        const QImage rgb = i.convertToFormat(QImage::Format_RGB32);
        const QRect roja = tinta(rgb, [](int r, int g, int b) { return r > 200 && g < 80 && b < 80; });
        ASSERT_FALSE(roja.isNull());
        // Turned: a tall strip.
        EXPECT_GT(roja.height(), 3 * roja.width());
        const QRect negra_dentro = tinta(rgb.copy(roja), [](int r, int g, int b) { return r < 100 && g < 100 && b < 100; });
        EXPECT_TRUE(negra_dentro.isNull()) << "items under the band at " << negra_dentro.x() << "," << negra_dentro.y();
        const double px = 96 / 2.54;
        if (k.a_la_izquierda)
            EXPECT_LT(roja.right(), k.izquierda * px);
        else
            EXPECT_GT(roja.left(), k.izquierda * px + 100);
    }
}
