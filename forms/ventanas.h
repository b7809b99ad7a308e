#pragma once
// Window helpers: the toolbar font of the record forms, a horizontal scroll
// range for combo lists wider than their drop-down, system colours, the
// style and colour marks of tab controls, and fitting a window to the area
// it opens in.

#include <QFont>
#include <QRect>
#include <QScrollArea>
#include <QString>
#include <cstdint>

class QAction;
class QComboBox;
class QMdiSubWindow;
class QWidget;

namespace vq {

// Gives the toolbar (the given widget, or the first toolbar inside it) the
// font, its size rounded to whole points. False when there is no toolbar.
bool asigna_fuente_barra(QWidget* barra, const QFont& fuente);

// The toolbar's action whose object name is the key; null when none.
QAction* accion_barra(const QWidget* barra, const QString& clave);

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
// The combo on the entry whose whole text is the stored one; when the list
// has none (a font this machine lacks), on no entry, with the stored text
// shown greyed in its place. No signal is raised.
void muestra_guardado_combo(QComboBox* combo, const QString& texto);

// An OLE colour (0x00BBGGRR) as it is; a negative value is a system colour
// whose low bits are the classic system colour index, resolved through the
// application palette.
uint32_t convierte_color_sistema(int32_t color);
// Window properties "MyStyle" and "MySolidColor" of a tab control.
void asigna_estilo_pestañas(QWidget* ventana, int32_t estilo);
void asigna_color_pestañas(QWidget* ventana, int32_t color);

// A scroll area that asks for the whole of its contents: a window laid out
// around it opens at its designed size when there is room, and scrolls when
// the room is smaller. It has no frame of its own.
class AreaDesplazable : public QScrollArea {
public:
    explicit AreaDesplazable(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

// Puts what the window's layout holds into a scroll area that becomes the
// window's only content (the window keeps its margins inside it). Nothing
// happens to a window without a layout or already made so; the scroll area
// is returned either way (nullptr without a layout).
AreaDesplazable* pon_desplazamiento(QWidget* ventana);

// Fits a window to an area of that size: when the smallest size its layout
// allows is wider or taller, its contents scroll (pon_desplazamiento); then
// the window takes its designed size, or the size it was given when larger,
// bounded by the area.
void ajusta_a_area(QWidget* ventana, const QSize& area);

// The box keeps room for the whole of that sample text in its font.
void ancho_para_texto(QWidget* caja, const QString& muestra);

// A window inside a multiple-document area: its frame fits the area's
// client area and stands centred in it (its title bar never above or left of
// the area).
void ajusta_subventana(QMdiSubWindow* marco);

// Closes the window that holds the widget: its frame in the
// multiple-document area, or the window it is part of (a record form inside
// a window built around it). The frame asks the widget first, so the
// unsaved-change question is asked once and a refusal keeps it all open;
// closing only the widget would leave an empty frame behind.
void cierra_ventana_de(QWidget* w);

// The one way for a window to refuse opening once it is being shown (its
// load failed, its record is held elsewhere...): it closes as soon as the
// loop that shows it runs, a dialog rejected and any other window through
// cierra_ventana_de. Closing at once, from its show, would leave a modal
// dialog's exec() waiting for ever, its loop not started yet. The window says
// why before it calls this.
void rehusa_apertura(QWidget* w);

} // namespace vq
