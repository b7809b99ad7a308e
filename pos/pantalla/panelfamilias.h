#pragma once
// The family panel of the ticket screen without its widgets: which family
// goes to which page and cell, where the page arrows go, the cell geometry
// from the screen's scale factors, the two caption lines of a touch button
// and the families read from [Familias].

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace vq::db {
class Cursor;
}

namespace vq::pos {

constexpr int kPaginasFamilias = 7;
constexpr int kMaxFamiliasPanel = 72;

// The two caption lines of a touch button: dime_primera_linea and
// dime_segunda_linea (core/formato.h).

// Page 0 to 6, row 0 to 2, column 1 to 4.
struct CeldaPanel {
    int pagina = 0;
    int fila = 0;
    int columna = 1;
    bool operator==(const CeldaPanel&) const = default;
};
// The cell of the family at position n (1 to 72).
CeldaPanel celda_familia(int n);

// A cell's rectangle in twips from the top-left corner of the panel.
struct RectTwips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const RectTwips&) const = default;
};
RectTwips geometria_celda(int fila, int columna, double factorAncho, double factorAlto);
// A touch cell of both panels: 1100 wide and alto high on a grid of 1160
// across and paso down, 60 from the left and top, each measure scaled by the
// whole part of its product with a single-precision factor (0.89 in single
// precision is just below 0.89, so 1000 by it gives 889).
RectTwips geometria_tactil(int fila, int columna, float factorAncho, float factorAlto, int alto, int paso);
// The whole part of valor times a single-precision factor.
int escala_tactil(int valor, float factor);

// The button design of a family or an article record. A colour or a font
// that the record lacks (or that is no value) leaves the cell's previous one.
struct DisenoBoton {
    QString archivoImagen;
    std::optional<uint32_t> colorFondo; // 0x00BBGGRR
    std::optional<uint32_t> colorTexto;
    QString fuente;
    double tamano = 0; // 0 keeps the size
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;
    bool descripcionCentrada = false;
};
// Reads the design columns ("Archivo Imagen", "Color Fondo", "Color Texto",
// "Fuente", "Tamaño", "Negrita", "Cursiva", "Subrayado", "Descripcion
// Centrada") of each row of a cursor; a missing column reads as empty.
class LectorDisenoBoton {
public:
    explicit LectorDisenoBoton(const db::Cursor& c);
    // The design of the cursor's current row.
    void lee(DisenoBoton& d) const;

private:
    const db::Cursor& m_cursor;
    int m_imagen, m_fondo, m_texto, m_fuente, m_tamano, m_negrita, m_cursiva, m_subrayado, m_centrada;
};

struct FamiliaPanel : DisenoBoton {
    QString codigo; // the button's tag
    QString nombre;
};

// The families shown in tickets, in [Orden] order, at most 72.
std::vector<FamiliaPanel> lee_familias_panel();

struct BotonPanel {
    QString nombre; // "btnFamilia001", "btnFamSiguiente00", "btnFamAnterior01"...
    CeldaPanel celda;
    int familia = -1; // index into the families; -1 for an arrow
    bool siguiente = false; // for an arrow
};
// Every button and arrow of the panel for a number of families.
std::vector<BotonPanel> dispone_panel_familias(int familias);

QString tooltip_familia(const QString& nombre);

// Tops of the caption lines (inner height H, text heights h1 and h2),
// centred or at the bottom; top2 only for two lines.
struct TitulosBoton {
    double top1 = 0;
    double top2 = 0;
};
TitulosBoton posicion_titulos(double alto, double h1, double h2, bool dosLineas, bool centrado);

} // namespace vq::pos
