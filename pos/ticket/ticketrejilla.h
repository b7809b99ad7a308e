#pragma once
// The line grid of the ticket screen (gridArticulos) and its tax grid
// (gridBases) as data: every cell holds text, row 0 is the header, the
// current cell, the selection, the first visible row and the repaint switch
// are the grid's own. The window draws them; the ticket logic reads and
// writes them by row and column number.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace vq::pos {

// The 15 columns of gridArticulos.
namespace col_ticket {
    constexpr int Referencia = 0;
    constexpr int Descripcion = 1;
    constexpr int Coste = 2;
    constexpr int Talla = 3;
    constexpr int Detalle = 4;
    constexpr int Cantidad = 5;
    constexpr int Precio = 6;
    constexpr int Descuento = 7;
    constexpr int Importe = 8;
    constexpr int Iva = 9;
    constexpr int Invitacion = 10;
    constexpr int Impreso2 = 11;
    constexpr int CantidadImpresa2 = 12;
    constexpr int Recargo = 13;
    // The key of the record of the line's kitchen send (never shown).
    constexpr int EnvioCocina = 14;
    constexpr int Total = 15;
} // namespace col_ticket

// What the stored description and detail of a line hold.
constexpr int kLargoDescripcionLinea = 60;
constexpr int kLargoDetalleLinea = 25;

enum class AlineacionCelda { Defecto, IzquierdaCentro, DerechaCentro, Centro };

// A grid of text cells with a header row.
class RejillaTexto {
public:
    explicit RejillaTexto(int columnas = 0, int filas = 2);

    int Rows() const { return int(m_celdas.size()); }
    int Cols() const { return m_columnas; }
    // Adds blank rows at the end or drops rows from the end (at least the header).
    void setRows(int filas);
    void setCols(int columnas);

    QString TextMatrix(int fila, int columna) const;
    // The cells of a row, one a column (none for a row the grid lacks).
    QStringList fila(int f) const { return f >= 0 && f < Rows() ? m_celdas[size_t(f)] : QStringList(); }
    void setTextMatrix(int fila, int columna, const QString& texto);
    // The current cell.
    QString Text() const { return TextMatrix(Row, Col); }
    void setText(const QString& texto) { setTextMatrix(Row, Col, texto); }
    // Whether a row has nothing in any cell.
    bool filaVacia(int fila) const;
    // Copies every cell of one row into another.
    void copiaFila(int desde, int hasta);
    void vaciaFila(int fila);

    int Row = 1;
    int Col = 0;
    int RowSel = 1;
    int ColSel = 0;
    int TopRow = 1;
    bool Redraw = true;
    // How many rows fit in the grid's height (the window keeps it up to date).
    int filasVisibles = 12;

    std::vector<int> anchos; // twips; 2 hides a column
    std::vector<AlineacionCelda> alineaciones;
    std::vector<AlineacionCelda> alineacionesCabecera;

    // Selects the current row from the current column to the last.
    void seleccionaFilaActual()
    {
        RowSel = Row;
        ColSel = m_columnas - 1;
    }

private:
    int m_columnas = 0;
    std::vector<QStringList> m_celdas;
};

// Header texts and widths of the two grids from the settings.
struct ConfiguracionRejilla {
    std::array<QString, col_ticket::Total> cabeceras;
    std::array<int, col_ticket::Total> anchos {};
    std::array<AlineacionCelda, col_ticket::Total> alineaciones {};
    std::array<AlineacionCelda, col_ticket::Total> alineacionesCabecera {};
    std::array<QString, 5> cabecerasBases;
    std::array<int, 5> anchosBases { 1000, 450, 725, 400, 725 };
    int altoFilaBases = 210;
};
// Reads the settings "Opciones"/"AnchoCol..Ticket", "TextoImpuesto1/2",
// "invitaciones" and "OpcionesTPV"/"MostrarReferenciaArticulos",
// "chkAtivarDescuentoLineal", and the hidden adjustment.
ConfiguracionRejilla lee_configuracion_rejilla();

} // namespace vq::pos
