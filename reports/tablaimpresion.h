#pragma once
// The table printing model: a table of texts with a font and an optional
// picture for each cell, one width and one alignment per column, header rows,
// an optional footer row, flags that merge equal neighbouring cells, margins,
// insets, minimum row heights and line thicknesses. DrawTable lays it out
// page by page on a Lienzo, asking its caller for each new page. Lengths are
// in the output's unit, twips; the text rectangles are whole twips.

#include "devices/lienzo.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vq::informes {

// Fonts and pictures are held by reference: a font object shared by many
// cells and changed afterwards shows the change in all of them.
using FuenteCelda = std::shared_ptr<FuenteTexto>;
using ImagenCelda = std::shared_ptr<const QImage>;

// The text drawing flags of a column.
namespace formato_texto {
    constexpr int Izquierda = 0;
    constexpr int Centro = 1; // DT_CENTER
    constexpr int Derecha = 2; // DT_RIGHT
    constexpr int AjustaPalabras = 16; // DT_WORDBREAK
}

class clsTablePrint {
public:
    clsTablePrint();

    // The event between two pages: the handler starts a new page on the
    // output; it sets TopMarginAlreadySet when it placed CurrentY itself and
    // bCancel to stop the drawing.
    std::function<void(Lienzo& objOutput, bool& TopMarginAlreadySet, bool& bCancel, int32_t lLastPrintedRow)> NewPage;

    bool PrintHeaderOnEveryPage = false;
    bool CenterMergedHeader = false;
    double RowHeightMin = 0;
    double HeaderRowHeightMin = 0;
    double FooterRowHeightMin = 0;
    bool ResizeCellsToPicHeight = false;

    // Counts. Rows below 0, Cols or HeaderRows below 1: VqError 380 and
    // nothing changes; an accepted value rebuilds and clears every array.
    void setRows(int32_t v);
    int32_t Rows() const { return m_rows; }
    void setCols(int32_t v);
    int32_t Cols() const { return m_cols; }
    void setHeaderRows(int32_t v);
    int32_t HeaderRows() const { return m_headerRows; }
    // The footer arrays follow the value HasFooter had at the last rebuild.
    void setHasFooter(bool v) { m_hasFooter = v; }
    bool HasFooter() const { return m_hasFooter; }

    double MarginTop = 0;
    double MarginBottom = 0;
    double MarginLeft = 0;
    double CellXOffset = 0;
    double CellYOffset = 0;
    int16_t LineThickness = 1;
    int16_t HeaderLineThickness = 1;
    int16_t FooterLineThickness = 1;

    // Cells. A negative index in a setter stands for every index of that
    // dimension; an index out of range is VqError 9.
    void setTextMatrix(int32_t row, int32_t col, const QString& texto);
    QString TextMatrix(int32_t row, int32_t col) const;
    void setFontMatrix(int32_t row, int32_t col, const FuenteCelda& fuente);
    FuenteCelda FontMatrix(int32_t row, int32_t col) const;
    void setPictureMatrix(int32_t row, int32_t col, const ImagenCelda& imagen);
    ImagenCelda PictureMatrix(int32_t row, int32_t col) const;
    void setHeaderText(int32_t row, int32_t col, const QString& texto);
    QString HeaderText(int32_t row, int32_t col) const;
    void setHeaderFont(int32_t row, int32_t col, const FuenteCelda& fuente);
    FuenteCelda HeaderFont(int32_t row, int32_t col) const;
    void setFooterText(int32_t col, const QString& texto);
    QString FooterText(int32_t col) const;
    void setFooterFont(int32_t col, const FuenteCelda& fuente);
    FuenteCelda FooterFont(int32_t col) const;
    // Every data row of the column; the getter gives data row 0's.
    void setColFont(int32_t col, const FuenteCelda& fuente) { setFontMatrix(-1, col, fuente); }
    FuenteCelda ColFont(int32_t col) const { return FontMatrix(0, col); }
    void setColWidth(int32_t col, double ancho);
    double ColWidth(int32_t col) const;
    void setColAlignment(int32_t col, int32_t formato);
    int32_t ColAlignment(int32_t col) const;
    // The merge flags take no whole range.
    void setMergeCol(int32_t col, bool v);
    bool MergeCol(int32_t col) const;
    void setMergeHeaderCol(int32_t col, bool v);
    bool MergeHeaderCol(int32_t col) const;
    void setMergeRow(int32_t row, bool v);
    bool MergeRow(int32_t row) const;
    void setMergeHeaderRow(int32_t row, bool v);
    bool MergeHeaderRow(int32_t row) const;

    // Draws from data row lRowToStart to the end, the first page numbered
    // lStartPage, starting at the output's CurrentY. A page that cannot hold
    // the header and one row, once a new page was started for it, stops the
    // drawing with VqError.
    void DrawTable(Lienzo& objOutput, int32_t lRowToStart, int32_t lStartPage);
    // The data rows that fit on an empty page between the margins.
    double CalcNumRowsPerPage(Lienzo& objOutput, bool bWithHeader, std::optional<bool> bWithFooter = std::nullopt);

private:
    struct Medidas {
        double h = 0;
        double hh = 0;
        double hf = 0;
        double borde_derecho = 0;
        std::vector<int> anchos_px;
    };
    Medidas mide(Lienzo& o, const FuenteTexto*& ultima, bool dibujo) const;
    void redimensiona_matrices();
    size_t celda(int32_t row, int32_t col) const;
    size_t celda_cabecera(int32_t row, int32_t col) const;
    void comprueba_columna(int32_t col) const;

    int32_t m_rows = 5;
    int32_t m_cols = 2;
    int32_t m_headerRows = 1;
    bool m_hasFooter = true;
    bool m_footerArrays = true;

    std::vector<QString> m_text;
    std::vector<FuenteCelda> m_font;
    std::vector<ImagenCelda> m_picture;
    std::vector<QString> m_headerText;
    std::vector<FuenteCelda> m_headerFont;
    std::vector<QString> m_footerText;
    std::vector<FuenteCelda> m_footerFont;
    std::vector<double> m_colWidth;
    std::vector<int32_t> m_colAlignment;
    std::vector<char> m_mergeCol;
    std::vector<char> m_mergeHeaderCol;
    std::vector<char> m_mergeRow;
    std::vector<char> m_mergeHeaderRow;
};

// The colour of the rule above each data row (0x00BBGGRR).
constexpr uint32_t kColorReglaTabla = 555555;

} // namespace vq::informes
