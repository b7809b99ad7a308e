/*
 * Turns one stored document and its print format into an HTML page whose texts, lines and boxes
 * are placed by absolute centimetres. The format and its items are read as maps, one page object
 * writes header, detail and foot, and the result is saved in Windows-1252. The order matters:
 * detail rows that run past their band set the shift with which the foot is drawn, and items
 * record the place they take so that the band with the company's name can be put clear of them.
 * Receipt formats skip this layout and show the receipt's lines in character cells.
 */
#include "printing/exportahtml.h"

#include "core/estado.h"
#include "core/formato.h"
#include "core/referencias.h"
#include "devices/medidatexto.h"
#include "devices/recibopagina.h"
#include "documents/documentos.h"
#include "documents/textosimporte.h"
#include "platform/currency.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "printing/camposformato.h"
#include "printing/documentospapel.h"
#include "printing/lineasticket.h"
#include "printing/pasoformato.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace vq::impresion {

// ---------------------------------------------------------------- helpers

QString dime_fichero_html(const QString& tipo, int32_t numero)
{
    // The stem is the one the PDF name uses, so both files of a document differ only in their
    // ending.
    return raiz_fichero_documento(tipo) + formatea_valor(QVariant(numero)) + QStringLiteral(".htm");
}

namespace {

    // Writes a number with a decimal point whatever the locale, to at most `digitos` significant
    // digits unless it is whole.
    QString numero_punto_html(double v, int digitos)
    {
        if (v == 0)
            return QStringLiteral("0");
        // Whole numbers go through an integer, because 'g' with 7 digits would write 12345678 as
        // 1.234568e+07. The limit of 1e15 keeps the conversion to qint64 within range.
        if (std::floor(v) == v && std::abs(v) < 1e15)
            return QString::number(qint64(v));
        return QString::number(v, 'g', digitos);
    }

} // namespace

// Chooses the precision by the stored type, since a single-precision 0.1 widened to double is
// 0.10000000149 and only its 7 digits bring "0.1" back. An invalid or null value gives an empty
// text.
QString formatea_valor_punto(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    const QMetaType t = valor.metaType();
    // A single-precision value is a format item's position or size (stored
    // as Single, in centimetres): its 7 significant digits, as stored.
    if (t == QMetaType::fromType<float>())
        return numero_punto_html(double(valor.value<float>()), 7);
    if (t == QMetaType::fromType<double>())
        return numero_punto_html(valor.toDouble(), 15);
    if (t == QMetaType::fromType<Currency>())
        return numero_punto_html(valor.value<Currency>().toDouble(), 15);
    if (t == QMetaType::fromType<int>() || t == QMetaType::fromType<qint64>() || t == QMetaType::fromType<short>()
        || t == QMetaType::fromType<uchar>() || t == QMetaType::fromType<uint>())
        return QString::number(valor.toLongLong());
    QString texto = formatea_valor(valor);
    // Types not handled above take the general formatting, and only the first comma of the result
    // becomes a point.
    const qsizetype coma = texto.indexOf(u',');
    if (coma >= 0)
        texto[coma] = u'.';
    return texto;
}

// The breaks are dropped without a blank in their place: "A\r\nB" becomes "AB". Detail texts need
// this because each row has one slot of fixed height.
QString quita_saltos_linea(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (c != u'\r' && c != u'\n')
            r.append(c);
    return r;
}

// Reads each character of the source once, so an ampersand it has just written is never escaped
// again. Both kinds of quote are replaced because the page puts these texts inside quoted
// attributes as well as between tags.
QString escapa_html(const QString& texto)
{
    QString r;
    r.reserve(texto.size() + texto.size() / 8);
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case u'&':
            r += QStringLiteral("&amp;");
            break;
        case u'<':
            r += QStringLiteral("&lt;");
            break;
        case u'>':
            r += QStringLiteral("&gt;");
            break;
        case u'"':
            r += QStringLiteral("&quot;");
            break;
        case u'\'':
            r += QStringLiteral("&#39;");
            break;
        default:
            // A control character a record brought (a NUL, an ESC, a form
            // feed) or DEL has no place on a page: a blank. TAB and the
            // line ends are the page's white space.
            if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0x7f)
                r += u' ';
            else
                r += c;
        }
    }
    return r;
}

namespace {

    // ------------------------------------------------------------ records

    const QStringList& tipos_con_lineas_html()
    {
        // The kinds whose records are split into a "Cabecera" and a "Lineas" table. The list
        // decides the table the header is sought in and whether a page format writes detail and
        // foot; a kind outside it gets its header block alone.
        static const QStringList t { QStringLiteral("Partes de Asistencia"), QStringLiteral("Presupuestos de Venta"),
            QStringLiteral("Facturas ProForma"), QStringLiteral("Pedidos de Clientes"),
            QStringLiteral("Albaranes de Venta"), QStringLiteral("Facturas de Venta"),
            QStringLiteral("Facturas Rectificativas de Venta"), QStringLiteral("Notas de Venta"),
            QStringLiteral("Pedidos a Proveedores"), QStringLiteral("Albaranes de Compra"),
            QStringLiteral("Facturas de Compra"), QStringLiteral("Facturas Rectificativas de Compra"),
            QStringLiteral("Notas de Compra"), documentos::kTickets };
        return t;
    }

    const QString kPartesHtml = QStringLiteral("Partes de Asistencia");

    using FilaHtml = QVariantMap;

    // A column the row lacks gives an invalid value, which the readers below turn into 0 or false
    // instead of failing. The name is read as UTF-8 because some columns, such as "Tamaño", are
    // not plain ASCII.
    QVariant de_fila(const FilaHtml& f, const char* campo) { return f.value(QString::fromUtf8(campo)); }
    QString texto_fila(const FilaHtml& f, const char* campo) { return formatea_valor(de_fila(f, campo)); }
    // Positions, sizes and line heights of the format's items: Single columns
    // in centimetres, laid out in single precision so the page writes the
    // values the format stores. Never amounts, rates or quantities.
    float real_fila(const FilaHtml& f, const char* campo) { return de_fila(f, campo).toFloat(); }
    bool si_fila(const FilaHtml& f, const char* campo) { return de_fila(f, campo).toBool(); }

    // Copies the current row, so the values remain usable after the recordset moves on or is
    // closed.
    FilaHtml fila_de(const db::Recordset& rs)
    {
        FilaHtml f;
        for (int i = 0; i < rs.fieldCount(); ++i)
            f.insert(rs.fieldName(i), rs.value(i));
        return f;
    }

    // No value when the format is not stored; the exported functions then return an empty list or
    // false before any page is built.
    std::optional<FilaHtml> lee_formato_html(int32_t codigo)
    {
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM [Formatos Impresion Documentos] WHERE [Codigo] = ?"),
            db::RecordsetType::Snapshot, db::Params { codigo });
        if (rs->eof())
            return std::nullopt;
        return fila_de(*rs);
    }

    // The items of one section, in their designed order.
    std::vector<FilaHtml> lee_elementos_html(int32_t codigo, const QString& ubicacion)
    {
        // The order of the rows is the order in the page, and with absolutely placed blocks a
        // later one is painted over an earlier one where they overlap.
        std::vector<FilaHtml> v;
        auto rs = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM [Campos Impresion Documentos] WHERE [Codigo] = ? AND [Ubicacion] = ? "
                           "ORDER BY [Linea]"),
            db::RecordsetType::Snapshot, db::Params { codigo, ubicacion });
        for (; !rs->eof(); rs->moveNext())
            v.push_back(fila_de(*rs));
        return v;
    }

    // "Facturas de Venta" is sought in "Cabecera Facturas de Venta"; a kind outside the list is
    // itself the name of its table.
    QString tabla_cabecera_html(const QString& fichero)
    {
        return tipos_con_lineas_html().contains(fichero) ? QStringLiteral("Cabecera ") + fichero : fichero;
    }

    // The record sought on its table's first index; none when the table or
    // the record is not there.
    std::unique_ptr<db::Recordset> busca_registro_html(const QString& tabla, int32_t numero)
    {
        // The table is checked first, so a format of a kind this company has no table for ends as
        // "no record". The recordset returned stands on the record found and belongs to the
        // caller.
        if (tabla.isEmpty() || !estado().BaseDatosEmpresa->tableExists(tabla))
            return nullptr;
        auto rs = estado().BaseDatosEmpresa->openRecordset(tabla, db::RecordsetType::Table);
        rs->seek(QStringLiteral("="), numero);
        if (rs->noMatch())
            return nullptr;
        return rs;
    }

    // ------------------------------------------------------------ one item

    float renglon_html(float tamaño) { return tamaño * 28.0f / 567.0f; }
    QString cm_html(float v) { return formatea_numero_html(QVariant(v)); }

    // CSS wants red, green, blue, while the colour value holds red in its lowest byte. The bytes
    // are therefore taken from the low end: 0x000080 gives 80, 00, 00 and so "800000", the reverse
    // of the order in dime_color_hex.
    QString color_html(const QString& nombre)
    {
        const auto c = uint32_t(documentos::dime_color_qb(nombre));
        return QStringLiteral("%1%2%3")
            .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
            .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
            .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
            .toUpper();
    }

    // Where the page's items lie, in cm: the band of the company's name
    // goes where none is.
    struct Ocupado {
        // The limits start inside out, so the first place added sets all four of them and an
        // untouched object is known by its right edge lying left of its left one.
        double izquierda = 1e9, derecha = -1e9, arriba = 1e9, abajo = -1e9;
        void añade(double x0, double y0, double x1, double y1)
        {
            // Both corners take part in each minimum and maximum, so a line drawn from right to
            // left or upwards is recorded correctly too.
            izquierda = std::min({ izquierda, x0, x1 });
            derecha = std::max({ derecha, x0, x1 });
            arriba = std::min({ arriba, y0, y1 });
            abajo = std::max({ abajo, y0, y1 });
        }
        bool vacio() const { return derecha < izquierda; }
    };

    // How an item is written: its font, styles, colour and left edge (cm);
    // a run of a receipt line in character cells of `celdas` cm, in a
    // fixed-pitch font.
    struct EstiloHtml {
        // With `derecha` set, `horizontal` is the right edge of the text and not the left one.
        // `celdas` at 0 means ordinary proportional text, and a null `ocupado` means the place is
        // not recorded. The pointer is borrowed from the page, so a style must not outlive it.
        QString fuente;
        float tamaño = 0;
        bool negrita = false, cursiva = false, subrayado = false;
        QString color;
        bool derecha = false;
        float horizontal = 0;
        float celdas = 0;
        Ocupado* ocupado = nullptr;
    };

    // Takes only what the item itself stores; the caller adds where places are recorded. Any
    // alignment other than "Derecha" counts as left.
    EstiloHtml estilo_html(const FilaHtml& item)
    {
        EstiloHtml e;
        e.fuente = texto_fila(item, "Fuente");
        e.tamaño = real_fila(item, "Tamaño");
        e.negrita = si_fila(item, "Negrita");
        e.cursiva = si_fila(item, "Cursiva");
        e.subrayado = si_fila(item, "Subrayado");
        e.color = texto_fila(item, "Color");
        e.derecha = texto_fila(item, "Alineacion") == u"Derecha";
        e.horizontal = real_fila(item, "Horizontal");
        return e;
    }

    // The width of a text in the item's font (cm); in cells, its characters'.
    double ancho_html(const EstiloHtml& e, const QString& texto)
    {
        // In cells no font is measured: 10 characters in cells of 0.2 cm are 2 cm wide.
        if (e.celdas > 0)
            return double(texto.size()) * e.celdas;
        FuenteTexto f;
        // An item without a font is measured as Arial, the first family of the page's body style.
        f.nombre = e.fuente.isEmpty() ? QStringLiteral("Arial") : e.fuente;
        f.tamaño = e.tamaño;
        f.negrita = e.negrita;
        f.cursiva = e.cursiva;
        f.subrayado = e.subrayado;
        // There are about 567 twips to the centimetre.
        return ancho_texto_twips(f, texto) / 567.0;
    }

    // A right-aligned text is measured in the item's own font.
    float izquierda_html(const EstiloHtml& e, const QString& texto)
    {
        // A tenth of the measured width is added as slack: a text 2 cm wide whose right edge is at
        // 18 cm starts at 18 - 2.2 = 15.8 cm. An empty text has no width to subtract and stays at
        // its stored position.
        if (!e.derecha || texto.isEmpty())
            return e.horizontal;
        return float(double(e.horizontal) - ancho_html(e, texto) * 1.1);
    }

    // The two lines of an item: the opening (font, styles, the placed block)
    // and the closing (the content, the tags closed in reverse). `contenido`
    // is markup already; `medida` the text a right-aligned item measures.
    void escribe_item_html(
        QStringList& out, const EstiloHtml& e, const QString& contenido, const QString& medida, float top)
    {
        // Adds exactly two entries to `out`, the opening and the content with its closing tags.
        // albaran() relies on that count and on the order in which the tags are closed, so a
        // change here has to be made there too.
        QString a = QStringLiteral("<font face='") + escapa_html(e.fuente) + QStringLiteral("'>");
        if (e.negrita)
            a += QStringLiteral("<b>");
        if (e.cursiva)
            a += QStringLiteral("<i>");
        if (e.subrayado)
            a += QStringLiteral("<u>");
        // CSS lengths with the unit right after the number: "2.5 cm" is no
        // length to a browser, which would drop the place and the size.
        const float izquierda = izquierda_html(e, medida);
        // The written point size is cut to a whole number, while widths and row heights are
        // reckoned with the stored one.
        a += QStringLiteral("<div style='LEFT: ") + cm_html(izquierda)
            + QStringLiteral("cm; POSITION: absolute; TOP: ") + cm_html(top) + QStringLiteral("cm; font-size: ")
            + formatea_valor(QVariant(int(e.tamaño))) + QStringLiteral("pt; color:#") + color_html(e.color);
        // Cells: one fixed-pitch character per column, never wrapped at the
        // page's edge (the text's blanks are kept, see escribe_texto_html).
        if (e.celdas > 0)
            a += QStringLiteral("; font-family: &quot;") + escapa_html(e.fuente)
                + QStringLiteral("&quot;, &quot;Courier New&quot;, Courier, monospace; white-space: nowrap");
        a += QStringLiteral("'>");
        // Drawings pass an empty `medida` and are recorded by dibujo() from their own corners. An
        // empty text takes no place, so it cannot push the band aside.
        if (e.ocupado && !medida.isEmpty())
            e.ocupado->añade(izquierda, top, izquierda + ancho_html(e, medida), top + renglon_html(e.tamaño));
        // The block was opened last and is closed first, then the styles from the innermost
        // outwards.
        QString c = contenido + QStringLiteral("</div>");
        if (e.subrayado)
            c += QStringLiteral("</u>");
        if (e.cursiva)
            c += QStringLiteral("</i>");
        if (e.negrita)
            c += QStringLiteral("</b>");
        c += QStringLiteral("</font>");
        out << a << c;
    }

    void escribe_texto_html(QStringList& out, const EstiloHtml& e, const QString& texto, float top)
    {
        // Escaping comes before the blanks are replaced; the other way round the ampersand of
        // "&#160;" would itself be escaped and show as text. The plain text is passed along for
        // measuring, so "&" counts as one character and not as the five of "&amp;".
        QString contenido = escapa_html(texto);
        // In cells every blank takes its column.
        if (e.celdas > 0)
            contenido.replace(u' ', QStringLiteral("&#160;"));
        escribe_item_html(out, e, contenido, texto, top);
    }

    // Lines and boxes, sized in pixels at 96 dots per inch; none for any
    // other item, and an empty text for a slanted line.
    constexpr float kTwipsPixel = 15.0f;

    // The three results tell the caller what to do: no value means the item is a text or field
    // still to be written, a markup is drawn, and the empty text of a slanted line counts as
    // drawn, so that the item is not taken for a field afterwards.
    std::optional<QString> dibujo_html(const FilaHtml& item)
    {
        const QString campo = texto_fila(item, "Campo");
        const float x0 = real_fila(item, "Horizontal");
        const float y0 = real_fila(item, "Vertical");
        const float x1 = real_fila(item, "FinHorizontal");
        const float y1 = real_fila(item, "FinVertical");
        const QString w = cm_html((x1 - x0) * 567.0f / kTwipsPixel);
        const QString h = cm_html((y1 - y0) * 567.0f / kTwipsPixel);
        const QString celda = QStringLiteral(" style='border:solid windowtext .5pt'></td></tr></table>");
        if (campo == u"Línea") {
            const QString t1 = QStringLiteral("<table border='1' style='border-collapse:collapse;border:none;"
                                              "mso-border-alt:solid windowtext .5pt'><tr>");
            // A level line is a table cell with only its top border, an upright one a cell with
            // only its left border. The ends are compared exactly, so the stored coordinates must
            // be equal for either form.
            if (y0 == y1)
                return t1 + QStringLiteral("<td width='") + w
                    + QStringLiteral("' style='border:none;border-top:solid windowtext .5pt'></td></tr></table>");
            if (x0 == x1)
                return t1 + QStringLiteral("<td height='") + h
                    + QStringLiteral("' style='border:none;border-left:solid windowtext .5pt'></td></tr></table>");
            return QString();
        }
        if (campo == u"Cuadro")
            return QStringLiteral("<table border='1' style='border-collapse:collapse;mso-border-alt:solid windowtext "
                                  ".5pt'><tr><td width='")
                + w + QStringLiteral("' height='") + h + QStringLiteral("'") + celda;
        if (campo == u"Cuadro Sombreado")
            return QStringLiteral("<table border='1' style='background:#CCCCCC;border-collapse:collapse;"
                                  "mso-border-alt:solid windowtext .5pt'><tr><td width='")
                + w + QStringLiteral("' height='") + h + QStringLiteral("'") + celda;
        return std::nullopt;
    }

    // A failing value keeps what it had while errors are trapped.
    template <typename F> void atrapa_html(F&& f)
    {
        // The assignment inside the callable does not take place when its right side throws, which
        // is how the target keeps its earlier value. With CapturaErrores off the exception goes on
        // to the caller and the page is abandoned.
        try {
            f();
        } catch (const std::exception&) {
            if (!estado().CapturaErrores)
                throw;
        }
    }

    // ------------------------------------------------------------ the page

    class PaginaHtml {
    public:
        // One object serves one document: the lines written, the slot counter, the places taken
        // and the foot's shift all start here and are never reset.
        PaginaHtml(int32_t codigo, int32_t numero, const FilaHtml& formato)
            : m_codigo(codigo)
            , m_numero(numero)
            , m_formato(formato)
            , m_registro_formato(RegistroFormato::de_valores(formato))
            , m_fichero(texto_fila(formato, "Fichero"))
            , m_n(caracteres_linea_memo())
            , m_ticket(si_fila(formato, "Ticket"))
        {
        }

        // Returns its lines instead of adding them to the page, because the header block is also
        // exported alone. The position it keeps for the band therefore counts from the start of
        // the returned list, not from the start of the page.
        QStringList cabecera();
        QStringList documento();

    private:
        // An item's style, its place kept.
        EstiloHtml estilo(const FilaHtml& item)
        {
            EstiloHtml e = estilo_html(item);
            e.ocupado = &m_ocupado;
            return e;
        }
        // A line or box at its centimetres. False: no drawing item.
        bool dibujo(QStringList& out, const FilaHtml& item, float origen);
        // The row of a text: a page format's line pitch.
        float paso(float tamaño) const { return renglon_html(tamaño); }
        // A receipt format: the lines the receipt printer gets, one under
        // another from the page's top, by character cells in a fixed-pitch
        // font, each as high as the one measure of printed text makes it.
        void linea_recibo(QStringList& out, const LineaTicket& l);
        // The company's band, in a margin no item takes.
        QString banda() const;
        // Has to run before pie(), which uses the shift gathered here. The header record may be
        // null and then stands for an empty one.
        void detalle(const db::Recordset* cabecera);
        void items_linea(const std::vector<FilaHtml>& items, const db::Recordset& linea,
            const db::Recordset* cabecera, ContextoFormato& ctx);
        void items_linea(const std::vector<FilaHtml>& items, const RegistroFormato& linea,
            const RegistroFormato& cabecera, ContextoFormato& ctx);
        // `moneda` is the currency of the including document, in which the note's amounts are
        // asked for.
        void albaran(const std::vector<FilaHtml>& items, const QString& articulo, int moneda);
        void encabezado_partes(const std::vector<FilaHtml>& items, bool materiales);
        void desborde(float top, float tamaño);
        // The top of a detail slot.
        float top_hueco(float tamaño) const { return m_alto_cabecera + float(m_s - 1) * renglon_html(tamaño); }
        void pie(const db::Recordset* cabecera);

        int32_t m_codigo, m_numero;
        FilaHtml m_formato;
        RegistroFormato m_registro_formato;
        QString m_fichero;
        // The number of characters at which a memo text is cut into lines.
        int m_n;
        bool m_ticket;
        // A receipt format's lines, the first m_lineas_cabecera of them the
        // header's, and the top of the next one.
        QList<LineaTicket> m_recibo;
        // Filled in together with m_recibo; cabecera() writes the lines before this index and
        // documento() those from it on.
        int m_lineas_cabecera = 0;
        float m_y = 0;
        QStringList m_out;
        // Grows with the items as they are written, so what banda() answers depends on when it is
        // called.
        Ocupado m_ocupado;
        QString m_razon;
        // Where the band's line is in the header block (-1: none).
        qsizetype m_linea_banda = -1;
        // The detail's slots and the foot's shift.
        float m_alto_cabecera = 0, m_fin_detalle = 0;
        // The detail is a column of slots counted from 1. m_s is the slot the next row takes and
        // m_m the last one seen to start below the detail band; 0 is no slot, so the first such
        // row is always noticed.
        int m_s = 1, m_m = 0;
        // Centimetres by which every item of the foot is moved down; 0 while the rows fit.
        float m_f = 0;
    };

    // Writes the picture, the style sheet, a place for the band and the header's items. Without
    // header items it stops after the picture, and the page then has neither style sheet nor band.
    QStringList PaginaHtml::cabecera()
    {
        QStringList out;
        const QString imagen = texto_fila(m_formato, "Archivo Imagen");
        if (!imagen.isEmpty() && QFileInfo::exists(imagen)) {
            // The browser needs an absolute file address, whatever form the format stores the path
            // in; it is escaped because it stands in a quoted attribute.
            const QString ruta = escapa_html(QUrl::fromLocalFile(QFileInfo(imagen).absoluteFilePath()).toString());
            // The picture at its own size, 96 pixels to the inch.
            const QSize px = QImageReader(imagen).size();
            const double x = real_fila(m_formato, "Horizontal Imagen"), y = real_fila(m_formato, "Vertical Imagen");
            // A picture whose size cannot be read is still linked but takes no recorded place.
            // Otherwise 192 pixels count as 192 * 2.54 / 96 = 5.08 cm.
            if (px.isValid())
                m_ocupado.añade(x, y, x + px.width() * 2.54 / 96, y + px.height() * 2.54 / 96);
            out << QStringLiteral("<div style='LEFT: ") + cm_html(real_fila(m_formato, "Horizontal Imagen"))
                    + QStringLiteral("cm; POSITION: absolute; TOP: ") + cm_html(real_fila(m_formato, "Vertical Imagen"))
                    + QStringLiteral("cm'><img src='") + ruta + QStringLiteral("' alt='") + escapa_html(imagen)
                    + QStringLiteral("' /></div>");
        }
        // The receipt is read before the early return below, so documento() finds its lines even
        // when the format has no header items. A trapped failure leaves the list empty.
        if (m_ticket)
            atrapa_html([&] { m_recibo = lineas_recibo_documento(m_codigo, m_numero, &m_lineas_cabecera); });
        const auto items = lee_elementos_html(m_codigo, QStringLiteral("Cabecera"));
        if (items.empty())
            return out;
        auto empresa = estado().BaseDatosEmpresa->openRecordset(
            QStringLiteral("SELECT * FROM [Datos Empresa]"), db::RecordsetType::Snapshot);
        // A missing record does not stop the header: the fields are then resolved against an empty
        // record, with the flag passed further down saying that there is none.
        auto cab = busca_registro_html(tabla_cabecera_html(m_fichero), m_numero);
        // The band turns about its top left corner, so that its place says
        // where it lies: the strip left of its `left`, down from its `top`.
        out << QStringLiteral("<style>body { font-family: Arial, Helvetica, sans-serif; } .vertical{ "
                              "-webkit-transform: rotate(90deg); -moz-transform: rotate(90deg); transform: "
                              "rotate(90deg); -webkit-transform-origin: 0 0; -moz-transform-origin: 0 0; "
                              "transform-origin: 0 0; white-space: nowrap; color:#FF0000; font-size:1.6em "
                              "!important; font-weight:bold; position:absolute; left:0; top:200px;}</style>");
        // A failure while errors are trapped leaves the name empty, and the band is written
        // without text.
        atrapa_html([&] {
            if (!empresa->eof())
                m_razon = formatea_valor(empresa->value(QStringLiteral("Razon Social")));
        });
        // Placed once every item is: see banda().
        m_linea_banda = out.size();
        // An empty entry holds the band's place in the list. Only additions at the end follow, so
        // its index stays valid until it is filled in.
        out << QString();
        // For a receipt the designed items only decide whether there is a header at all; what is
        // written comes from the receipt's own lines.
        if (m_ticket) {
            for (qsizetype i = 0; i < m_lineas_cabecera && i < m_recibo.size(); ++i)
                linea_recibo(out, m_recibo[i]);
            out[m_linea_banda] = banda();
            return out;
        }

        ContextoFormato ctx;
        ctx.vocabulario = Vocabulario::Html;
        ctx.seccion = SeccionCampos::Cabecera;
        const RegistroFormato reg_cab = cab ? RegistroFormato(*cab) : RegistroFormato();
        const RegistroFormato reg_emp = empresa->eof() ? RegistroFormato() : RegistroFormato(*empresa);
        for (const FilaHtml& item : items) {
            const EstiloHtml e = estilo(item);
            // Header positions count from the page's top, hence the origin of 0. A drawing is
            // finished here and has no value to resolve.
            if (dibujo(out, item, 0))
                continue;
            const float vertical = real_fila(item, "Vertical");
            bool memo = false;
            // The resolver reports through `memo` whether the text has to be cut into lines. The
            // empty record stands for the detail line, which a header does not have.
            const QString texto = dime_valor_campo_formato(m_registro_formato, RegistroFormato::de_valores(item),
                reg_cab, {}, reg_emp, m_numero, memo, bool(cab), &ctx);
            if (!memo) {
                escribe_texto_html(out, e, texto, vertical);
                continue;
            }
            // In the header band, over none of the lines.
            const QStringList piezas = trocea_memo(texto, m_n);
            // The limit is the end of the header band, so a long memo loses its last pieces
            // instead of covering the detail. The loop below indexes `piezas` up to this number,
            // which must not exceed the count passed in.
            const int filas = filas_memo_en_banda(int(piezas.size()), vertical, paso(e.tamaño),
                fin_banda_memo(false, vertical, real_fila(m_formato, "Alto Cabecera"), real_fila(m_formato, "Alto")),
                texto_fila(item, "Campo"));
            for (qsizetype n = 0; n < filas; ++n)
                escribe_texto_html(out, e, piezas[n], vertical + float(n) * paso(e.tamaño));
        }
        // This is the right place for a header exported alone; documento() works it out again once
        // lines and foot are written.
        out[m_linea_banda] = banda();
        return out;
    }

    // `origen` is added to the vertical positions only: 0 for the header, the shifted start of the
    // foot for the foot.
    bool PaginaHtml::dibujo(QStringList& out, const FilaHtml& item, float origen)
    {
        const auto d = dibujo_html(item);
        if (!d)
            return false;
        const EstiloHtml e = estilo(item);
        const float y = origen + real_fila(item, "Vertical");
        // The empty measuring text keeps a drawing at its stored left edge whatever the item's
        // alignment says, and leaves the recording to the next statement, which knows the real
        // corners.
        escribe_item_html(out, e, *d, {}, y);
        m_ocupado.añade(real_fila(item, "Horizontal"), y, real_fila(item, "FinHorizontal"),
            origen + real_fila(item, "FinVertical"));
        return true;
    }

    // Places each run of text by its column and then moves m_y down. m_y is kept between calls, so
    // the lines have to be passed in the receipt's order, the header's first.
    void PaginaHtml::linea_recibo(QStringList& out, const LineaTicket& l)
    {
        // A line without a size of its own is set in 8 points.
        const FuenteTexto f { familia_recibo(l), l.tamaño > 0 ? double(l.tamaño) : 8.0, l.negrita, l.cursiva,
            l.subrayado };
        EstiloHtml e;
        e.fuente = f.nombre;
        e.tamaño = float(f.tamaño);
        e.negrita = f.negrita;
        e.cursiva = f.cursiva;
        e.subrayado = f.subrayado;
        e.color = QStringLiteral("Negro");
        // The width of "0" serves as the width of a column, which holds because the font is
        // fixed-pitch.
        e.celdas = float(ancho_texto_twips(f, QStringLiteral("0")) / 567.0);
        e.ocupado = &m_ocupado;
        for (const auto& [i, trozo] : trozos_recibo(l.texto)) {
            // A run that begins at column 10 with cells of 0.2 cm starts 2 cm from the page's left
            // edge.
            e.horizontal = float(i) * e.celdas;
            escribe_texto_html(out, e, trozo, m_y);
        }
        // The height comes from the font and not from the text, so a blank line moves the position
        // down as well.
        m_y += float(alto_texto_twips(f, QString()) / 567.0);
    }

    QString PaginaHtml::banda() const
    {
        // The band's letters: 1.6 times the page's 16 pixels, bold; its
        // strip a little more than that high.
        FuenteTexto f;
        // 16 pixels are 12 points, hence 1.6 * 12 = 19.2 points. The strip is then 19.2 * 1.3 *
        // 2.54 / 72 = 0.88 cm wide once the text is turned.
        f.tamaño = 1.6 * 12;
        f.negrita = true;
        const double alto = f.tamaño * 1.3 * 2.54 / 72;
        const double margen = 0.2;
        // The left margin when no item reaches into it, else right of
        // every item, from the top of the highest.
        double izquierda = margen + alto, arriba = 200 * 2.54 / 96;
        // The margin is free only if the leftmost item starts at 1.28 cm or further in, the strip
        // with a margin on both sides. Otherwise items reaching to 19 cm send the band to 19 + 0.2
        // + 0.88 = 20.08 cm.
        if (!m_ocupado.vacio() && m_ocupado.izquierda < 2 * margen + alto) {
            izquierda = m_ocupado.derecha + margen + alto;
            arriba = std::max(0.0, m_ocupado.arriba);
        }
        return QStringLiteral("<span class='vertical' style='left: ") + cm_html(float(izquierda))
            + QStringLiteral("cm; top: ") + cm_html(float(arriba)) + QStringLiteral("cm'><b>") + escapa_html(m_razon)
            + QStringLiteral("</b></span>");
    }

    // Called for each detail item before it is written, to work out how far the foot has to move.
    // With the detail ending at 20 cm, a row starting at 20.6 gives a shift of 0.6 + 1 = 1.6 cm.
    void PaginaHtml::desborde(float top, float tamaño)
    {
        const float o = top - m_fin_detalle;
        if (o > 0) {
            // Only the first item of a slot sets the shift, so the other columns of the same row
            // do not set it again.
            if (m_s != m_m)
                m_f = o + 1.0f;
            m_m = m_s;
        }
        // A row that starts above the foot's band but reaches into it, or
        // whose letters are taller than that centimetre, pushes the foot
        // below itself.
        m_f = std::max(m_f, top + renglon_html(tamaño) - m_fin_detalle);
    }

    void PaginaHtml::items_linea(const std::vector<FilaHtml>& items, const db::Recordset& linea,
        const db::Recordset* cabecera, ContextoFormato& ctx)
    {
        items_linea(items, RegistroFormato(linea), cabecera ? RegistroFormato(*cabecera) : RegistroFormato(), ctx);
    }

    void PaginaHtml::items_linea(const std::vector<FilaHtml>& items, const RegistroFormato& reg_linea,
        const RegistroFormato& reg_cab, ContextoFormato& ctx)
    {
        // Writes one row, with all its items in the current slot; the caller moves on to the next
        // slot. The vertical position stored with a detail item is not used, as the slot gives the
        // height.
        for (const FilaHtml& item : items) {
            const EstiloHtml e = estilo(item);
            bool memo = false;
            const QString texto = quita_saltos_linea(dime_valor_campo_formato(m_registro_formato,
                RegistroFormato::de_valores(item), reg_cab, reg_linea, {}, m_numero, memo, false, &ctx));
            // The top is taken from the slot number and the item's own size: at 10 points slot 3
            // starts 2 * 0.494 = 0.99 cm below the header band.
            const float top = top_hueco(e.tamaño);
            desborde(top, e.tamaño);
            escribe_texto_html(m_out, e, texto, top);
        }
    }

    // Writes the caption above the works or the materials, in the style of the first detail item
    // but left-aligned from a third of the page's width. `items` must not be empty; detalle()
    // calls this only after checking that.
    void PaginaHtml::encabezado_partes(const std::vector<FilaHtml>& items, bool materiales)
    {
        EstiloHtml e = estilo(items.front());
        e.derecha = false;
        e.horizontal = real_fila(m_formato, "Ancho") / 3.0f;
        // With this option set the caption is empty but still takes its slot, so the rows below
        // keep their places.
        const bool sin_texto
            = settings().get(QStringLiteral("Opciones"), QStringLiteral("NoEncabezadosPartesAsistencia")) == u"Si";
        const QString texto
            = sin_texto ? QString() : (materiales ? QStringLiteral("MATERIALES") : QStringLiteral("TRABAJOS"));
        escribe_texto_html(m_out, e, texto, top_hueco(e.tamaño));
        ++m_s;
    }

    // Writes a delivery note that an invoice line refers to, either as one summed-up row or as a
    // caption followed by the note's own lines. A reference without a number, or to a note that is
    // not stored, writes nothing and uses no slot.
    void PaginaHtml::albaran(const std::vector<FilaHtml>& items, const QString& articulo, int moneda)
    {
        const int32_t nota = documentos::numero_albaran_referido(articulo);
        if (nota == 0)
            return;
        const QString clase = documentos::tipo_albaran_referido(m_fichero);
        auto cab = busca_registro_html(QStringLiteral("Cabecera ") + clase, nota);
        if (!cab)
            return;
        QString titulo;
        // The caption is built inside the trap as one value, so a failing date leaves it wholly
        // empty and not half written.
        atrapa_html([&] {
            titulo = QStringLiteral("Albarán nº ") + formatea_valor(QVariant(nota)) + QStringLiteral(" del ")
                + formatea_valor(cab->value(QStringLiteral("Fecha")));
        });
        // Summed up, the note fills only the fixed text, description and amount columns; every
        // other column is written empty. The whole note takes one slot.
        if (!si_fila(m_formato, "Detalle")) {
            for (const FilaHtml& item : items) {
                const QString campo = texto_fila(item, "Campo");
                QString texto;
                atrapa_html([&] {
                    if (campo == u"Texto Fijo")
                        texto = texto_fila(item, "Texto");
                    else if (campo == u"Descripcion")
                        texto = titulo;
                    else if (campo == u"Importe") {
                        // The note is calculated as a document of its own kind, and its total is
                        // then written in the currency of the invoice.
                        const documentos::TotalesDocumento t = documentos::calcula_documento(nota, clase);
                        documentos::publica_desglose(t.desglose);
                        texto = documentos::texto_total_nota(t, moneda);
                    }
                });
                const EstiloHtml e = estilo(item);
                const float top = top_hueco(e.tamaño);
                desborde(top, e.tamaño);
                escribe_texto_html(m_out, e, texto, top);
            }
            ++m_s;
            return;
        }
        // The reference is put together again from the number, "ALBARA12" for note 12, so the
        // article's own spelling does not matter from here on.
        const AlbaranReferido::Filas filas
            = AlbaranReferido(QStringLiteral("ALBARA") + QString::number(nota), m_fichero, moneda).filas();
        // A note without lines gets no caption either.
        if (filas.lineas.empty())
            return;
        // The caption goes where the first description column is and is written once. A format
        // without such a column has no caption, and then no slot is used for it.
        if (!si_fila(m_formato, "Sin Cabecera")) {
            for (const FilaHtml& item : items) {
                if (texto_fila(item, "Campo") != u"Descripcion")
                    continue;
                EstiloHtml e = estilo(item);
                // Bold alone is forced so that the closing tags are known exactly: they are cut
                // off by length below, and any other style would add tags that the cut does not
                // expect.
                e.negrita = true;
                e.cursiva = e.subrayado = e.derecha = false;
                const float top = top_hueco(e.tamaño);
                desborde(top, e.tamaño);
                QStringList dos;
                escribe_texto_html(dos, e, titulo, top);
                // The caption on a line of its own.
                const QString cierre = QStringLiteral("</div></b></font>");
                // Three entries result: the opening, the caption's text and the closing tags.
                m_out << dos[0] << dos[1].left(dos[1].size() - cierre.size()) << cierre;
                ++m_s;
                break;
            }
        }
        ContextoFormato ctx;
        ctx.vocabulario = Vocabulario::Html;
        ctx.seccion = SeccionCampos::Detalle;
        // Tells the resolver that these rows come from an included note; the line table named next
        // is that of the note's kind, not the invoice's.
        ctx.linea_incluida = true;
        ctx.tabla_lineas = QStringLiteral("Lineas ") + clase;
        for (const RegistroFormato& l : filas.lineas) {
            // The note's own header goes with its lines, so header fields in a row are the note's
            // and not the invoice's.
            items_linea(items, l, filas.cabecera, ctx);
            ++m_s;
        }
    }

    // Walks the document's lines in order and gives each row its slot. The two limits set first
    // are needed by top_hueco() and desborde(), so nothing may be written before them.
    void PaginaHtml::detalle(const db::Recordset* cabecera)
    {
        const auto items = lee_elementos_html(m_codigo, QStringLiteral("Detalle"));
        m_alto_cabecera = real_fila(m_formato, "Alto Cabecera");
        // A page of 29.7 cm with a foot of 5 cm leaves the detail down to 24.7 cm.
        m_fin_detalle = real_fila(m_formato, "Alto") - real_fila(m_formato, "Alto Pie");
        ContextoFormato ctx;
        ctx.vocabulario = Vocabulario::Html;
        ctx.seccion = SeccionCampos::Detalle;
        ctx.tabla_lineas = QStringLiteral("Lineas ") + m_fichero;
        const bool partes = m_fichero == kPartesHtml;
        // Service reports are read twice, the works first and then the materials, so that each
        // group stands together under its caption. Every other kind takes one pass without a
        // filter.
        const QStringList pasadas = partes ? QStringList { QStringLiteral("Trabajo"), QStringLiteral("Material") }
                                           : QStringList { QString() };
        for (qsizetype pasada = 0; pasada < pasadas.size(); ++pasada) {
            // A table name cannot be a bound parameter, so it is joined into the text; documento()
            // comes here only for kinds in the fixed list. The number and the line type are bound.
            QString sql = QStringLiteral("SELECT * FROM [Lineas ") + m_fichero + QStringLiteral("] WHERE [Numero] = ?");
            db::Params params { m_numero };
            if (partes) {
                sql += QStringLiteral(" AND [Tipo] = ?");
                params.positional.push_back(pasadas[pasada]);
            }
            sql += QStringLiteral(" ORDER BY [Linea]");
            auto lineas = estado().BaseDatosEmpresa->openRecordset(sql, db::RecordsetType::Snapshot, params);
            bool primera = true;
            for (; !lineas->eof(); lineas->moveNext()) {
                // Not every line table need have an article column; without it the line is
                // examined with an invalid value.
                const QVariant articulo = lineas->hasField(QStringLiteral("Articulo"))
                    ? lineas->value(QStringLiteral("Articulo"))
                    : QVariant();
                if (es_linea_albaran(articulo)) {
                    albaran(items, formatea_valor(articulo),
                        cabecera ? moneda_de(RegistroFormato(*cabecera)) : 0);
                } else if (items.empty()) {
                    // A format with no detail items writes nothing for the line but still counts
                    // its slot.
                    ++m_s;
                } else {
                    // The caption waits for the first line of the pass, so a group without lines
                    // has none.
                    if (partes && primera)
                        encabezado_partes(items, pasada == 1);
                    items_linea(items, *lineas, cabecera, ctx);
                    ++m_s;
                }
                primera = false;
            }
        }
    }

    // Writes the foot from its band's top plus the shift that the detail left. Without a header
    // record the detail was not run, so the shift is 0 and the fields are resolved against an
    // empty record.
    void PaginaHtml::pie(const db::Recordset* cabecera)
    {
        const auto items = lee_elementos_html(m_codigo, QStringLiteral("Pie"));
        const float origen = real_fila(m_formato, "Alto") - real_fila(m_formato, "Alto Pie");
        ContextoFormato ctx;
        ctx.vocabulario = Vocabulario::Html;
        ctx.seccion = SeccionCampos::Pie;
        const RegistroFormato reg_cab = cabecera ? RegistroFormato(*cabecera) : RegistroFormato();
        for (const FilaHtml& item : items) {
            const EstiloHtml e = estilo(item);
            // Lines and boxes move by the same shift as the texts, which keeps the foot's frames
            // around their contents.
            if (dibujo(m_out, item, origen + m_f))
                continue;
            const float top = origen + real_fila(item, "Vertical") + m_f;
            bool memo = false;
            QString texto = dime_valor_campo_formato(m_registro_formato, RegistroFormato::de_valores(item), reg_cab,
                {}, {}, m_numero, memo, cabecera != nullptr, &ctx);
            if (memo) {
                // In the foot band, moved down with the rest of the foot,
                // above the page's foot moved as much.
                const float y = top;
                const float alto = real_fila(m_formato, "Alto");
                const QStringList piezas = trocea_memo(texto, m_n);
                // The lower limit moves with the foot, so a memo gets the same number of lines
                // whether or not the foot was pushed down. A format without a height passes 0 as
                // the limit.
                const int filas = filas_memo_en_banda(int(piezas.size()), y, paso(e.tamaño),
                    fin_banda_memo(true, y, 0, alto > 0 ? alto + m_f : 0), texto_fila(item, "Campo"));
                for (qsizetype n = 0; n < filas; ++n)
                    escribe_texto_html(m_out, e, piezas[n], y + float(n) * paso(e.tamaño));
                continue;
            }
            escribe_texto_html(m_out, e, texto, top);
        }
    }

    // Puts the whole page together. The header comes first because it also loads the receipt's
    // lines and fixes the band's position, and the foot last because it needs the detail's shift.
    QStringList PaginaHtml::documento()
    {
        // Shared program state, set before any field is resolved.
        estado().NumeroPagina = 1;
        const QString nombre = dime_fichero_html(m_fichero, m_numero);
        m_out << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html>") << QStringLiteral("<head>")
              << QStringLiteral("<meta charset='windows-1252' />")
              << QStringLiteral("<title>") + escapa_html(nombre) + QStringLiteral("</title>")
              << QStringLiteral("</head>") << QStringLiteral("<body>");
        const bool es_documento = tipos_con_lineas_html().contains(m_fichero);
        const auto cab = busca_registro_html(tabla_cabecera_html(m_fichero), m_numero);
        // The header counts the band's position within its own list, so the entries already
        // written are added. Seven stand before it: with no picture the band is at 1 there and at
        // 7 + 1 = 8 in the page.
        const qsizetype inicio = m_out.size();
        m_out << cabecera();
        if (m_ticket) {
            // Goes on after the lines the header has written, from the height where they ended.
            for (qsizetype i = m_lineas_cabecera; i < m_recibo.size(); ++i)
                linea_recibo(m_out, m_recibo[i]);
        } else if (es_documento) {
            // Without a stored record there are no lines to read, but the foot's fixed texts and
            // frames are still written.
            if (cab)
                detalle(cab.get());
            pie(cab.get());
        }
        // The band clear of the lines and the foot too.
        if (m_linea_banda >= 0)
            m_out[inicio + m_linea_banda] = banda();
        m_out << QStringLiteral("</body>") << QStringLiteral("</html>");
        return m_out;
    }

    // ------------------------------------------------------------ the file

    // The page in Windows-1252; a character that code page lacks as a
    // character reference.
    QByteArray en_windows_1252(const QString& texto)
    {
        // Built once, from the position in the table to the byte 0x80 plus that position. The
        // zeros mark positions without a character and are not entered.
        static const QHash<char16_t, char> especiales = [] {
            QHash<char16_t, char> h;
            const char16_t cp[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };
            for (int i = 0; i < 32; ++i)
                if (cp[i])
                    h.insert(cp[i], char(0x80 + i));
            return h;
        }();
        QByteArray r;
        r.reserve(texto.size());
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const char16_t c = texto[i].unicode();
            // In these two ranges the code page and Unicode have the same numbers, so the value is
            // the byte.
            if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
                r.append(char(c));
                continue;
            }
            const auto it = especiales.constFind(c);
            if (it != especiales.cend()) {
                r.append(*it);
                continue;
            }
            char32_t punto = c;
            // A pair of surrogates is one character and must give one reference: U+1F600 becomes
            // "&#128512;" and the second half is skipped. A half without its partner is written
            // under its own number.
            if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
                punto = QChar::surrogateToUcs4(c, texto[i + 1].unicode());
                ++i;
            }
            // The ampersand is meant as markup here, which is why this runs after all the
            // escaping. A Greek alpha, U+03B1, becomes "&#945;".
            r.append("&#" + QByteArray::number(uint(punto)) + ';');
        }
        return r;
    }

} // namespace

// Gives the header block as a fragment, without the tags of a whole page around it.
QStringList exporta_cabecera_html(int32_t formato, int32_t numero)
{
    const auto fila = lee_formato_html(formato);
    if (!fila)
        return {};
    PaginaHtml pagina(formato, numero, *fila);
    return pagina.cabecera();
}

QStringList pagina_documento_html(int32_t formato, int32_t numero)
{
    const auto fila = lee_formato_html(formato);
    if (!fila)
        return {};
    PaginaHtml pagina(formato, numero, *fila);
    return pagina.documento();
}

// False when the format is not stored or the file cannot be written. The page is complete before
// the file is opened, so an exception while it is built leaves an existing file untouched.
bool exporta_documento_html(int32_t formato, int32_t numero)
{
    const auto fila = lee_formato_html(formato);
    if (!fila)
        return false;
    PaginaHtml pagina(formato, numero, *fila);
    const QStringList lineas = pagina.documento();
    QString texto;
    for (const QString& l : lineas)
        texto += l + QStringLiteral("\r\n");
    // Without a working folder the file goes to the process's current directory.
    const QString carpeta = estado().CarpetaTrabajo.isEmpty() ? QDir::currentPath() : estado().CarpetaTrabajo;
    // QSaveFile writes to a temporary file and puts it in place only on commit(), so each return
    // before that leaves an older page of the same name as it was.
    QSaveFile f(QDir(carpeta).filePath(dime_fichero_html(texto_fila(*fila, "Fichero"), numero)));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = en_windows_1252(texto);
    // A short write, on a full disk for example, counts as a failure, and the unfinished file is
    // discarded with the object.
    if (f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}

} // namespace vq::impresion
