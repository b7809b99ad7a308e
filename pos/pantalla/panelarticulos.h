#pragma once
// The article panel of the ticket screen without its widgets: the screen's
// layout values for the article cells, which page, row and column each
// article of a family takes and where the page arrows go, the cell and arrow
// rectangles, and the family's articles
// read from [Articulos] and [Articulos por Familias].

#include "pos/pantalla/panelfamilias.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace vq::pos {

// The layout values the screen sets once for the terminal's resolution.
struct DisposicionArticulos {
    float FactorAncho = 1.0f;
    float FactorAlto = 1.0f;
    int16_t AltoBoton = 1250; // height of an article cell before scaling
    int16_t AltoFila = 1310; // distance from one article row to the next
};

constexpr int kPaginasArticulos = 13;
constexpr int16_t kSinControl = 9999;

// 13 pages, or the whole part of 13 times FactorAncho on a narrower screen.
int paginas_articulos(float factorAncho);
// Articles that fit: 27 on page 0 and 26 on each later page.
int capacidad_articulos(int paginas);

// The cell of the article at position i (from 1) on pages of 4 rows (0 to
// 3) by 7 columns (1 to 7); nullopt past the last page.
std::optional<CeldaPanel> celda_articulo(int i, int paginas);
// The page whose arrows the article at position i brings: at the first
// article of page m + 1 the next arrow of page m and the previous arrow of
// page m + 1 are placed, and m is returned; otherwise -1.
int limite_pagina_articulos(int i);

QString nombre_boton_articulo(int i); // "btnArticulo007"
QString nombre_flecha_siguiente(int pagina); // "btnFlechaSiguiente03"
QString nombre_flecha_anterior(int pagina); // "btnFlechaAnterior04"

// Every article cell and arrow of the panel for a number of articles, in
// the order the load places them (an arrow pair before the first article of
// each later page); articles past the last page get nothing.
std::vector<BotonPanel> dispone_panel_articulos(int articulos, int paginas);

// The rectangles (twips, from the panel's top-left corner) of an article
// cell or article arrow, and of a family arrow.
RectTwips geometria_articulo(int fila, int columna, const DisposicionArticulos& d);
RectTwips geometria_flecha_familias(int fila, int columna, float factorAncho, float factorAlto);

struct ArticuloPanel : DisenoBoton {
    QString referencia; // the cell's tag
    QString descripcion;
    QString descripcionCorta; // the caption
};

QString tooltip_articulo(const ArticuloPanel& a); // "0042 - Agua"

// The articles of the family, its own and those [Articulos por Familias]
// adds to it, once each: only those with stock when "OpcionesTPV" /
// "ArticulosStockTickets" is "Si", by description when
// "OrdenAlfabeticoTickets" is "Si", else by [Orden] and reference. A family
// code that names no family gives none. A query that cannot be read gives
// none (ok false when asked).
std::vector<ArticuloPanel> lee_articulos_familia(const QString& codigo, bool* ok = nullptr);

// The family's [Combinados] flag: its articles pair up into combined lines.
bool familia_combinada(const QString& codigo);

} // namespace vq::pos
