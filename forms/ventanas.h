#pragma once
// Window helpers: the toolbar font of the record forms, a horizontal scroll
// range for combo lists wider than their drop-down, system colours, and the
// style and colour marks of tab controls.

#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>

class QComboBox;
class QWidget;

namespace vq {

// Gives the toolbar (the given widget, or the first toolbar inside it) the
// font, its size rounded to whole points. False when there is no toolbar.
bool asigna_fuente_barra(QWidget* barra, const QFont& fuente);

// What the combo is made of: its drop-down list among others.
struct InfoCombo {
    QRect elemento; // the edit or text area
    QRect boton; // the arrow button
    QWidget* lista = nullptr; // the drop-down list
};
InfoCombo dime_info_combo(QComboBox* combo);

// The horizontal scroll bar of a window (zeros for a window without one).
struct InfoScroll {
    int minimo = 0;
    int maximo = 0;
    int pagina = 0;
    int posicion = 0;
};
InfoScroll dime_info_scroll_horizontal(QWidget* ventana);

// The width of the text in the combo's font, less 50 pixels; 0 on a failure.
int32_t mide_ancho_texto_combo(QComboBox* combo, const QString& texto);
// When the longest entry (the first of equal length) measures more than the
// drop-down list is wide, the list gets a horizontal scroll range of that
// width (property "AnchoHorizontal" of the combo); otherwise nothing changes.
void ajusta_ancho_lista_combo(QComboBox* combo);

// An OLE colour (0x00BBGGRR) as it is; a negative value is a system colour
// whose low bits are the classic system colour index, resolved through the
// application palette.
uint32_t convierte_color_sistema(int32_t color);
// Window properties "MyStyle" and "MySolidColor" of a tab control.
void asigna_estilo_pestañas(QWidget* ventana, int32_t estilo);
void asigna_color_pestañas(QWidget* ventana, int32_t color);

} // namespace vq
