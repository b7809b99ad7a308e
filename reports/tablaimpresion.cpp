/*
 * Keeps a table as flat row-major arrays and draws it on a Lienzo. Changing a dimension rebuilds
 * and clears the arrays, so dimensions and the footer choice come first, then texts, fonts, widths
 * and flags. Drawing and page counting both start from one measuring pass that finds the tallest
 * content and gives all data rows the same height, with one height for header rows and another for
 * the footer. DrawTable then repeats a loop of header, rows, footer and page change, carrying the
 * last printed row from page to page. Cell fonts start out null and must be set before anything is
 * measured.
 */
#include "reports/tablaimpresion.h"

#include "core/estado.h"
#include "platform/error.h"

#include <cmath>

namespace vq::informes {

namespace {
    // The numbers are those Visual Basic uses for a subscript out of range, an invalid property
    // value and an object variable that was not set.
    [[noreturn]] void fuera_de_intervalo() { throw VqError(9, QStringLiteral("Subíndice fuera del intervalo")); }
    [[noreturn]] void valor_no_valido() { throw VqError(380, QStringLiteral("El valor de la propiedad no es válido")); }
    [[noreturn]] void sin_fuente()
    {
        throw VqError(91, QStringLiteral("Variable de objeto o bloque With no establecida"));
    }

    int px(double v) { return int(redondea_par(v)); }

    // A picture's size in twips (from its own resolution).
    QSizeF tamaño_imagen(const QImage& i)
    {
        // An image without a resolution is taken as 3780 dots per metre, about 96 per inch. At
        // that density 96 pixels give 96 / 3780 * 1440 / 0.0254, about 1440 twips, which is one
        // inch.
        const double dx = i.dotsPerMeterX() > 0 ? i.dotsPerMeterX() : 3780.0;
        const double dy = i.dotsPerMeterY() > 0 ? i.dotsPerMeterY() : 3780.0;
        return QSizeF(i.width() / dx * 1440.0 / 0.0254, i.height() / dy * 1440.0 / 0.0254);
    }

    // assign replaces the old elements as well as changing the length, so no earlier content
    // survives a rebuild, even when the size stays the same.
    template <class T> void rellena(std::vector<T>& v, size_t n, const T& valor) { v.assign(n, valor); }
} // namespace

// Builds the arrays for the default dimensions, so the cell setters work before any count has been
// set.
clsTablePrint::clsTablePrint() { redimensiona_matrices(); }

// Sizes the arrays from the current counts. They are rebuilt together because the flat indexes
// depend on the column count: after a change of m_cols, an old element would belong to another
// cell.
void clsTablePrint::redimensiona_matrices()
{
    const size_t celdas = m_rows > 0 ? size_t(m_rows) * size_t(m_cols) : 0;
    rellena(m_text, celdas, QString());
    // The default font is a null pointer. cambia_fuente refuses it with error 91, so each data,
    // header and footer cell needs a font before DrawTable or CalcNumRowsPerPage, even when its
    // text is empty.
    rellena(m_font, celdas, FuenteCelda());
    rellena(m_picture, celdas, ImagenCelda());
    rellena(m_colAlignment, size_t(m_cols), 0);
    rellena(m_headerText, size_t(m_headerRows) * size_t(m_cols), QString());
    rellena(m_headerFont, size_t(m_headerRows) * size_t(m_cols), FuenteCelda());
    rellena(m_colWidth, size_t(m_cols), 15.0);
    rellena(m_mergeCol, size_t(m_cols), char(0));
    rellena(m_mergeHeaderCol, size_t(m_cols), char(0));
    rellena(m_mergeRow, size_t(m_rows), char(0));
    rellena(m_mergeHeaderRow, size_t(m_headerRows), char(0));
    // Remembers whether the footer arrays have elements, since setHasFooter changes the flag
    // without touching them; mide compares the two.
    m_footerArrays = m_hasFooter;
    rellena(m_footerText, m_hasFooter ? size_t(m_cols) : 0, QString());
    rellena(m_footerFont, m_hasFooter ? size_t(m_cols) : 0, FuenteCelda());
}

// Zero rows is accepted and leaves the data arrays empty, while columns and header rows need at
// least one. The check stands before the assignment, so a refused value keeps the table as it was.
void clsTablePrint::setRows(int32_t v)
{
    if (v < 0)
        valor_no_valido();
    m_rows = v;
    redimensiona_matrices();
}

void clsTablePrint::setCols(int32_t v)
{
    if (v < 1)
        valor_no_valido();
    m_cols = v;
    redimensiona_matrices();
}

void clsTablePrint::setHeaderRows(int32_t v)
{
    if (v < 1)
        valor_no_valido();
    m_headerRows = v;
    redimensiona_matrices();
}

// Checks both indexes before combining them; otherwise a column too large would land in the next
// row. With 2 columns, row 3 and column 1 give 3 * 2 + 1 = 7.
size_t clsTablePrint::celda(int32_t row, int32_t col) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        fuera_de_intervalo();
    return size_t(row) * size_t(m_cols) + size_t(col);
}

size_t clsTablePrint::celda_cabecera(int32_t row, int32_t col) const
{
    if (row < 0 || row >= m_headerRows || col < 0 || col >= m_cols)
        fuera_de_intervalo();
    return size_t(row) * size_t(m_cols) + size_t(col);
}

void clsTablePrint::comprueba_columna(int32_t col) const
{
    if (col < 0 || col >= m_cols)
        fuera_de_intervalo();
}

namespace {
    // A setter over rows and columns where a negative index is the whole
    // dimension.
    template <class T, class Indice>
    void pon_rango(
        std::vector<T>& v, int32_t row, int32_t col, int32_t filas, int32_t cols, const T& valor, Indice indice)
    {
        // A non-negative index is checked by indice, which throws before the first write, so a bad
        // one leaves the array unchanged. When the whole-range dimension has no elements, the loop
        // does not run and nothing is stored or checked.
        if (row < 0 && col < 0) {
            for (int32_t r = 0; r < filas; ++r)
                for (int32_t c = 0; c < cols; ++c)
                    v[indice(r, c)] = valor;
        } else if (row < 0) {
            for (int32_t r = 0; r < filas; ++r)
                v[indice(r, col)] = valor;
        } else if (col < 0) {
            for (int32_t c = 0; c < cols; ++c)
                v[indice(row, c)] = valor;
        } else {
            v[indice(row, col)] = valor;
        }
    }
    template <class T> void pon_columna(std::vector<T>& v, int32_t col, const T& valor)
    {
        // A negative column fills the whole array. The limit for the others is the array's own
        // length, not m_cols, so a footer setter fails with error 9 for a given column while the
        // footer arrays are empty.
        if (col < 0) {
            std::fill(v.begin(), v.end(), valor);
            return;
        }
        if (size_t(col) >= v.size())
            fuera_de_intervalo();
        v[size_t(col)] = valor;
    }
    template <class T> const T& lee(const std::vector<T>& v, int32_t i)
    {
        // Unlike the setters, reading takes no negative index as a range: it is out of range here.
        if (i < 0 || size_t(i) >= v.size())
            fuera_de_intervalo();
        return v[size_t(i)];
    }
} // namespace

// The lambdas capture this so that pon_rango, a free function, can use the private index methods
// and their range checks. Both macros are undefined again after the last matrix accessor.
#define VQ_INDICE_CELDA [this](int32_t r, int32_t c) { return celda(r, c); }
#define VQ_INDICE_CABECERA [this](int32_t r, int32_t c) { return celda_cabecera(r, c); }

void clsTablePrint::setTextMatrix(int32_t row, int32_t col, const QString& texto)
{
    // With 5 rows and 2 columns, row -1 and column 1 write the flat positions 1, 3, 5, 7 and 9.
    pon_rango(m_text, row, col, m_rows, m_cols, texto, VQ_INDICE_CELDA);
}
QString clsTablePrint::TextMatrix(int32_t row, int32_t col) const { return m_text[celda(row, col)]; }
void clsTablePrint::setFontMatrix(int32_t row, int32_t col, const FuenteCelda& fuente)
{
    pon_rango(m_font, row, col, m_rows, m_cols, fuente, VQ_INDICE_CELDA);
}
FuenteCelda clsTablePrint::FontMatrix(int32_t row, int32_t col) const { return m_font[celda(row, col)]; }
void clsTablePrint::setPictureMatrix(int32_t row, int32_t col, const ImagenCelda& imagen)
{
    pon_rango(m_picture, row, col, m_rows, m_cols, imagen, VQ_INDICE_CELDA);
}
ImagenCelda clsTablePrint::PictureMatrix(int32_t row, int32_t col) const { return m_picture[celda(row, col)]; }
void clsTablePrint::setHeaderText(int32_t row, int32_t col, const QString& texto)
{
    pon_rango(m_headerText, row, col, m_headerRows, m_cols, texto, VQ_INDICE_CABECERA);
}
QString clsTablePrint::HeaderText(int32_t row, int32_t col) const { return m_headerText[celda_cabecera(row, col)]; }
void clsTablePrint::setHeaderFont(int32_t row, int32_t col, const FuenteCelda& fuente)
{
    pon_rango(m_headerFont, row, col, m_headerRows, m_cols, fuente, VQ_INDICE_CABECERA);
}
FuenteCelda clsTablePrint::HeaderFont(int32_t row, int32_t col) const { return m_headerFont[celda_cabecera(row, col)]; }
#undef VQ_INDICE_CELDA
#undef VQ_INDICE_CABECERA

void clsTablePrint::setFooterText(int32_t col, const QString& texto) { pon_columna(m_footerText, col, texto); }
QString clsTablePrint::FooterText(int32_t col) const { return lee(m_footerText, col); }
void clsTablePrint::setFooterFont(int32_t col, const FuenteCelda& fuente) { pon_columna(m_footerFont, col, fuente); }
FuenteCelda clsTablePrint::FooterFont(int32_t col) const { return lee(m_footerFont, col); }
void clsTablePrint::setColWidth(int32_t col, double ancho) { pon_columna(m_colWidth, col, ancho); }
double clsTablePrint::ColWidth(int32_t col) const { return lee(m_colWidth, col); }
void clsTablePrint::setColAlignment(int32_t col, int32_t formato) { pon_columna(m_colAlignment, col, formato); }
int32_t clsTablePrint::ColAlignment(int32_t col) const { return lee(m_colAlignment, col); }

namespace {
    void pon_bandera(std::vector<char>& v, int32_t i, bool valor)
    {
        // A negative index is an error here, not a whole range, so the merge flags have to be set
        // one column or row at a time.
        if (i < 0 || size_t(i) >= v.size())
            fuera_de_intervalo();
        v[size_t(i)] = valor;
    }
} // namespace

void clsTablePrint::setMergeCol(int32_t col, bool v) { pon_bandera(m_mergeCol, col, v); }
bool clsTablePrint::MergeCol(int32_t col) const { return lee(m_mergeCol, col); }
void clsTablePrint::setMergeHeaderCol(int32_t col, bool v) { pon_bandera(m_mergeHeaderCol, col, v); }
bool clsTablePrint::MergeHeaderCol(int32_t col) const { return lee(m_mergeHeaderCol, col); }
void clsTablePrint::setMergeRow(int32_t row, bool v) { pon_bandera(m_mergeRow, row, v); }
bool clsTablePrint::MergeRow(int32_t row) const { return lee(m_mergeRow, row); }
void clsTablePrint::setMergeHeaderRow(int32_t row, bool v) { pon_bandera(m_mergeHeaderRow, row, v); }
bool clsTablePrint::MergeHeaderRow(int32_t row) const { return lee(m_mergeHeaderRow, row); }

namespace {
    // Gives the output the font of the next cell when it is another object.
    void cambia_fuente(Lienzo& o, const FuenteCelda& f, const FuenteTexto*& ultima)
    {
        if (!f)
            sin_fuente();
        // Compares the font objects, not their contents, to avoid assigning the same font again
        // for neighbouring cells. The output gets a copy, and ultima must go on describing what
        // o.Font holds: code that changes o.Font between cells has to restore it, the NewPage
        // handler included.
        if (f.get() != ultima) {
            o.Font = *f;
            ultima = f.get();
        }
    }
} // namespace

clsTablePrint::Medidas clsTablePrint::mide(Lienzo& o, const FuenteTexto*& ultima, bool dibujo) const
{
    Medidas m;
    // The minimum heights include the insets, so these are taken off here and added back after the
    // search. With RowHeightMin 300 and CellYOffset 20 the search starts at 260: a text 240 high
    // leaves the row at 300, one of 280 makes it 320.
    m.h = RowHeightMin - 2 * CellYOffset;
    m.hh = HeaderRowHeightMin - 2 * CellYOffset;
    m.hf = FooterRowHeightMin - 2 * CellYOffset;
    m.borde_derecho = MarginLeft;
    // Switching the footer on after a rebuild made without it leaves no arrays to read. Setting
    // any of the counts again, even to its present value, rebuilds them but also clears the rest
    // of the table.
    if (m_footerArrays != m_hasFooter && m_hasFooter)
        fuera_de_intervalo();
    for (int32_t c = 0; c < m_cols; ++c) {
        for (int32_t r = 0; r < m_rows; ++r) {
            const size_t i = size_t(r) * size_t(m_cols) + size_t(c);
            // The font goes in before TextHeight, which measures with the output's current font.
            // All data rows are measured, whatever row the drawing starts at, so the height is the
            // same on all pages.
            cambia_fuente(o, m_font[i], ultima);
            const double t = o.TextHeight(m_text[i]);
            if (t > m.h)
                m.h = t;
            if (ResizeCellsToPicHeight && m_picture[i]) {
                const double alto = tamaño_imagen(*m_picture[i]).height();
                if (alto > m.h)
                    m.h = alto;
            }
        }
        for (int32_t k = 0; k < m_headerRows; ++k) {
            const size_t i = size_t(k) * size_t(m_cols) + size_t(c);
            cambia_fuente(o, m_headerFont[i], ultima);
            const double t = o.TextHeight(m_headerText[i]);
            if (t > m.hh)
                m.hh = t;
        }
        if (m_hasFooter) {
            cambia_fuente(o, lee(m_footerFont, c), ultima);
            const double t = o.TextHeight(m_footerText[size_t(c)]);
            if (t > m.hf)
                m.hf = t;
        }
        // Widths are needed just for drawing. The right border adds the exact widths, while the
        // text rectangles use each column rounded on its own to whole twips.
        if (dibujo) {
            m.borde_derecho += m_colWidth[size_t(c)];
            m.anchos_px.push_back(px(m_colWidth[size_t(c)]));
        }
    }
    m.h += 2 * CellYOffset;
    m.hh += 2 * CellYOffset;
    if (m.hf > 0)
        m.hf += 2 * CellYOffset;
    return m;
}

double clsTablePrint::CalcNumRowsPerPage(Lienzo& o, bool bWithHeader, std::optional<bool> bWithFooter)
{
    const FuenteTexto* ultima = nullptr;
    const Medidas m = mide(o, ultima, false);
    // Counts from a full page, not from CurrentY. With ScaleHeight 15000, both margins 500, a
    // header and a footer of 300 each and rows of 250, 13400 is left: 53.6, so 53 rows.
    double a = o.ScaleHeight - MarginBottom - MarginTop;
    if (bWithHeader)
        a -= m.hh * m_headerRows;
    // Without an explicit choice, the footer's height is taken off when the table has a footer.
    if (bWithFooter.value_or(m_hasFooter))
        a -= m.hf;
    return std::floor(a / m.h);
}

namespace {
    struct Rect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    // Moves the top down so the text stands vertically centred.
    void centra_texto_vertical(Lienzo& o, Rect& r, const QString& texto)
    {
        // Measures with the output's current font, so the cell's font must be set first. A
        // rectangle from 100 to 400 with a text 200 high gets its top at 150; the bottom does not
        // move.
        const int t = px(o.TextHeight(texto));
        r.top += (r.bottom - r.top - t) / 2;
    }
    void dibuja_texto(Lienzo& o, const Rect& r, int formato, const QString& texto)
    {
        // Lets just the centre, right and word-wrap flags through; other bits in a column's
        // alignment are dropped.
        o.texto(QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)), texto,
            formato & (formato_texto::Centro | formato_texto::Derecha | formato_texto::AjustaPalabras), true);
    }
} // namespace

void clsTablePrint::DrawTable(Lienzo& o, int32_t lRowToStart, int32_t lStartPage)
{
    // A copy, because cambia_fuente overwrites o.Font; it is put back both at the normal end and
    // when the handler cancels.
    const FuenteTexto fuente_guardada = o.Font;
    const FuenteTexto* ultima = nullptr;
    const Medidas m = mide(o, ultima, true);
    const int margen_px = px(MarginLeft);
    const int hueco = px(CellXOffset);
    const double h = m.h;
    const double hh = m.hh;
    const double hf = m.hf;
    const auto texto
        = [this](int32_t r, int32_t c) -> const QString& { return m_text[size_t(r) * size_t(m_cols) + size_t(c)]; };
    const auto texto_cab = [this](int32_t k, int32_t c) -> const QString& {
        return m_headerText[size_t(k) * size_t(m_cols) + size_t(c)];
    };

    int32_t pagina = lStartPage;
    // Holds the last row already printed, so it begins one before the first row wanted. The next
    // page continues at ultima_fila + 1.
    int32_t ultima_fila = lRowToStart - 1;
    bool pagina_nueva = false; // this page was started for the table
    double y = 0;
    bool pie_pendiente = false;
    for (;;) {
        // The space is counted from CurrentY, so the table can begin below something already on
        // the page.
        double a = o.ScaleHeight - o.CurrentY - MarginBottom;
        bool nada = a < h;
        int32_t primera = ultima_fila + 1;
        // The test is on the page number, not on the first pass of the loop: a drawing started
        // with lStartPage 2 has no header unless it is wanted on every page.
        const bool con_cabecera = PrintHeaderOnEveryPage || pagina == 1;
        if (pie_pendiente) {
            // Only the footer was left for this page.
            y = o.CurrentY;
            o.DrawWidth = FooterLineThickness;
            nada = true;
        } else if (!nada) {
            if (con_cabecera)
                a -= hh * m_headerRows;
            const double n = std::floor(a / h);
            // On a page started for the table, having no room for a row would repeat on the next
            // one, and the loop would ask for pages without end. On the first page this is no
            // error, as a fresh page may have more room.
            if (n <= 0 && pagina_nueva && primera <= m_rows - 1)
                throw VqError(err::Generic,
                    QStringLiteral("La página es demasiado pequeña para la cabecera y una fila de la tabla."));
            // Cuts the count at the last row, and a negative n counts as 0 so that ultima_fila
            // cannot go back. From -1, with room for 53 rows in a table of 40, it becomes min(52,
            // 39) = 39.
            ultima_fila = int32_t(std::min<double>(ultima_fila + std::max(n, 0.0), m_rows - 1));
            const double T = o.CurrentY;
            y = T;
            if (con_cabecera) {
                o.DrawWidth = HeaderLineThickness;
                // For each column, the header row where a vertical merge began, or -1 when none is
                // open. It lives outside the row loop because a merge spans several rows.
                std::vector<int> inicio_columna(size_t(m_cols), -1);
                for (int32_t k = 0; k < m_headerRows; ++k) {
                    // The right edge starts one gap before the margin and grows by each column's
                    // width. With margin 500, gap 30 and widths 1000 and 800, the first heading
                    // spans 530 to 1470 and the second 1530 to 2270.
                    Rect r { margen_px + hueco, 0, margen_px - hueco, 0 };
                    bool dibuja = false;
                    bool unida = false;
                    for (int32_t c = 0; c < m_cols; ++c) {
                        r.right += m.anchos_px[size_t(c)];
                        const QString& t = texto_cab(k, c);
                        // A heading equal to the one below is put off until the last row of its
                        // run, where the full height is known.
                        if (m_mergeHeaderCol[size_t(c)] && k < m_headerRows - 1 && texto_cab(k + 1, c) == t) {
                            if (inicio_columna[size_t(c)] < 0)
                                inicio_columna[size_t(c)] = k;
                            // Its text is drawn in a lower row: the next heading starts past it.
                            if (!unida || dibuja)
                                r.left = r.right + 2 * hueco;
                            continue;
                        }
                        if (!m_mergeHeaderCol[size_t(c)])
                            inicio_columna[size_t(c)] = -1;
                        if (inicio_columna[size_t(c)] < 0) {
                            r.top = px(T + hh * k);
                            r.bottom = r.top + px(hh);
                        } else {
                            // The run began in row s and ends in row k. With hh 300, s 0 and k 1,
                            // the rectangle starts at T and is 600 high.
                            const int s = inicio_columna[size_t(c)];
                            r.top = px(T + hh * s);
                            r.bottom = r.top + px(hh * (k - s + 1));
                            inicio_columna[size_t(c)] = -1;
                        }
                        cambia_fuente(o, m_headerFont[size_t(k) * size_t(m_cols) + size_t(c)], ultima);
                        if (m_mergeHeaderRow[size_t(k)]) {
                            // An equal heading to the right is not drawn yet. Since r.left stays
                            // where it was while r.right grows, the last column of the run gets a
                            // rectangle over all of them.
                            if (c < m_cols - 1 && texto_cab(k, c + 1) == t) {
                                dibuja = false;
                                unida = true;
                            } else {
                                // dibuja still holds the previous column's result. If that one was
                                // drawn, its run is over and unida is cleared; if not, this column
                                // closes the run and stays marked as merged, so that it can be
                                // centred.
                                if (unida && dibuja)
                                    unida = false;
                                dibuja = true;
                            }
                        } else {
                            dibuja = true;
                        }
                        if (dibuja) {
                            Rect celda = r;
                            centra_texto_vertical(o, celda, t);
                            dibuja_texto(o, celda,
                                unida && CenterMergedHeader ? formato_texto::Centro : m_colAlignment[size_t(c)], t);
                            r.left = r.right + 2 * hueco;
                        }
                    }
                }
                y += hh * m_headerRows;
            }

            // Data rows, column by column.
            o.DrawWidth = LineThickness;
            const int alto_px = px(h);
            const double D = y;
            // For each row of this page, the left edge where a horizontal merge began, or -1. The
            // drawing goes column by column, so an open merge in a row has to be remembered until
            // the next column is reached.
            std::vector<int> inicio_fila(size_t(std::max(0, ultima_fila - primera + 1)), -1);
            int left = margen_px + hueco;
            double L = MarginLeft;
            double pic_x = 0;
            Rect r;
            for (int32_t c = 0; c < m_cols; ++c) {
                r.top = px(D);
                r.right = left + m.anchos_px[size_t(c)] - 2 * hueco;
                r.bottom = r.top;
                r.left = left;
                double yy = D;
                for (int32_t f = primera; f <= ultima_fila; ++f) {
                    const size_t i = size_t(f) * size_t(m_cols) + size_t(c);
                    cambia_fuente(o, m_font[i], ultima);
                    // Only the bottom moves down at each row; the top follows when a vertical run
                    // ends. Three equal cells of 250 from 1000 on therefore give one rectangle
                    // from 1000 to 1750, drawn at the third.
                    r.bottom += alto_px;
                    o.raya(QPointF(MarginLeft, yy), QPointF(m.borde_derecho, yy), kColorReglaTabla);
                    const QString& t = m_text[i];
                    // A run stops at the last row of the page, so a merged text that continues on
                    // the next page is drawn again there.
                    const bool sigue_abajo = m_mergeCol[size_t(c)] && f < ultima_fila && texto(f + 1, c) == t;
                    if (!sigue_abajo) {
                        bool dibuja = true;
                        int& inicio = inicio_fila[size_t(f - primera)];
                        if (m_mergeRow[size_t(f)]) {
                            // The text is left to the last equal column of the row, and the first
                            // column's left edge is kept as the start of the joint rectangle. That
                            // last column also supplies the alignment.
                            if (c < m_cols - 1 && texto(f, c + 1) == t) {
                                dibuja = false;
                                if (inicio < 0)
                                    inicio = r.left;
                            }
                        } else {
                            inicio = -1;
                        }
                        if (dibuja) {
                            Rect celda = r;
                            if (inicio >= 0)
                                celda.left = inicio;
                            if (m_picture[i]) {
                                const QSizeF tam = tamaño_imagen(*m_picture[i]);
                                double w = tam.width();
                                double alto_img = tam.height();
                                const double ancho_col = m_colWidth[size_t(c)];
                                // Limits the picture to the column less both insets; the height is
                                // not reduced in proportion.
                                if (ancho_col - 2 * CellXOffset < w)
                                    w = ancho_col - 2 * CellXOffset;
                                double v = ((celda.bottom - celda.top) - alto_img) / 2;
                                // A picture taller than its cell is squeezed to the cell's height.
                                // With a cell of 250 and a picture of 400, v is -75, and the
                                // height becomes 400 - 150 = 250.
                                if (v < 0) {
                                    alto_img += 2 * v;
                                    v = 0;
                                }
                                const double arriba = yy + v;
                                switch (m_colAlignment[size_t(c)]) {
                                case 2:
                                    pic_x = L + ancho_col - CellXOffset - w;
                                    break;
                                case 1:
                                    pic_x = L + (ancho_col - w) / 2;
                                    break;
                                case 0:
                                    pic_x = celda.left;
                                    break;
                                default:
                                    break;
                                }
                                o.imagen(*m_picture[i], QPointF(pic_x, arriba), QSizeF(w, alto_img));
                            }
                            // Comes after the picture because centring moves celda.top, from which
                            // the picture's space was computed. The text is therefore drawn over
                            // the picture.
                            centra_texto_vertical(o, celda, t);
                            dibuja_texto(o, celda, m_colAlignment[size_t(c)], t);
                            inicio = -1;
                        }
                        // Also runs when the text was left to a column further right, so the next
                        // row starts a new rectangle.
                        r.top = r.bottom;
                    }
                    yy += h;
                }
                // Steps over the gap on both sides of the column boundary. L follows the same
                // boundary with unrounded widths, for placing pictures.
                left = r.right + 2 * hueco;
                L += m_colWidth[size_t(c)];
            }
            y += h * std::max(0, ultima_fila - primera + 1);
        }

        const bool termina = ultima_fila >= m_rows - 1;
        if (termina && m_hasFooter && (!nada || pie_pendiente)) {
            // The footer moves to another page when it would pass the bottom margin and this page
            // holds at least one row. With ScaleHeight 15000 and MarginBottom 500, a footer of 300
            // at 14300 would end at 14600, beyond 14500, so it waits. When it is already pending
            // it is drawn without this test, which keeps it from being put off again.
            if (!pie_pendiente && y + hf > o.ScaleHeight - MarginBottom && y > MarginTop && ultima_fila >= primera) {
                // The footer goes to a page of its own rather than past the bottom.
                pie_pendiente = true;
            } else {
                o.DrawWidth = FooterLineThickness;
                const int arriba = px(y);
                Rect r { margen_px + hueco, arriba, 0, arriba + px(hf) };
                for (int32_t c = 0; c < m_cols; ++c) {
                    cambia_fuente(o, m_footerFont[size_t(c)], ultima);
                    r.right = r.left + m.anchos_px[size_t(c)] - 2 * hueco;
                    // Centring moved the top for the previous column's text, so it is set back for
                    // each column.
                    r.top = arriba;
                    centra_texto_vertical(o, r, m_footerText[size_t(c)]);
                    dibuja_texto(o, r, m_colAlignment[size_t(c)], m_footerText[size_t(c)]);
                    r.left = r.right + 2 * hueco;
                }
                y += hf;
                pie_pendiente = false;
            }
        }
        // Stored before the handler is called, so that it sees where the table ended on this page;
        // after the last page the caller can go on below the table.
        o.CurrentY = y;
        if (ultima_fila < m_rows - 1 || pie_pendiente) {
            // A new page with no room for even one row would lead to another just like it, so the
            // drawing stops with an error. A pending footer is exempt, as it needs no data row.
            if (nada && pagina_nueva && !pie_pendiente)
                throw VqError(err::Generic,
                    QStringLiteral("La página es demasiado pequeña para la cabecera y una fila de la tabla."));
            bool margen_puesto = false;
            bool cancela = false;
            if (NewPage)
                NewPage(o, margen_puesto, cancela, ultima_fila);
            // The handler gets the last printed row, which is lRowToStart - 1 if none fitted yet.
            // On cancelling, CurrentY stays as the handler left it.
            if (cancela) {
                o.Font = fuente_guardada;
                return;
            }
            // Applied after the handler, and skipped if it reports that it placed CurrentY itself,
            // for example below a page heading of its own.
            if (!margen_puesto)
                o.CurrentY = MarginTop;
            ++pagina;
            pagina_nueva = true;
            continue;
        }
        o.Font = fuente_guardada;
        return;
    }
}

} // namespace vq::informes
