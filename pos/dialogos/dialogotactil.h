#pragma once
// What every touch dialog shares: a fixed client area laid out in twips
// (platform/twips.h), the load at the first show with its error box, the
// window seeing every key before the focused control, and closing.

#include "platform/twips.h"

#include <QDialog>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QIcon;
class QKeyEvent;
class QPixmap;
class QTreeWidget;
class QTreeWidgetItem;

namespace zumbel {
class PNGButton;
}
namespace vq::controls {
class BriskoButton;
}

namespace vq::pos {

struct OrdenCabeceras;

// The font of the touch dialogs: MS Sans Serif in points, bold or not.
QFont fuente_tactil(double puntos, bool negrita = true);
// A picture button of the pickers: white caption on a solid colour.
zumbel::PNGButton* boton_color(QWidget* padre, const QString& nombre, const QString& texto, const QRect& r, int rojo,
    int verde, int azul, double puntos = 8.25);
// What a touch dialog's button does, which its picture shows.
enum class ImagenTactil {
    Aceptar,
    Cancelar,
    Teclado,
    Borrar,
    Mayusculas,
    Detalles,
    Salir,
    Informacion,
    OrdenAscendente,
    OrdenDescendente,
};
inline constexpr ImagenTactil kImagenesTactiles[] { ImagenTactil::Aceptar, ImagenTactil::Cancelar,
    ImagenTactil::Teclado, ImagenTactil::Borrar, ImagenTactil::Mayusculas, ImagenTactil::Detalles,
    ImagenTactil::Salir, ImagenTactil::Informacion, ImagenTactil::OrdenAscendente, ImagenTactil::OrdenDescendente };
// The picture's name: the system's own or the icon theme's.
QString nombre_imagen_tactil(ImagenTactil imagen);
// Null when the picture cannot be found.
QIcon imagen_tactil(ImagenTactil imagen);
QPixmap pixmap_tactil(ImagenTactil imagen, int lado = 32);
// Gives the button its picture. Without one, a button with no caption shows
// the fallback text, so it is never blank.
void pon_imagen_tactil(QAbstractButton* boton, ImagenTactil imagen, const QString& rotulo_sin_imagen);

// A flat button with a caption and the picture of what it does.
controls::BriskoButton* boton_plano(
    QWidget* padre, const QString& nombre, const QString& texto, const QRect& r, ImagenTactil imagen);

// The header pictures of a sortable list: up for 1, down for 2, none else.
void muestra_flechas_orden(QTreeWidget* lista, const OrdenCabeceras& orden);

// The codes (first column) of the ticked rows in the order listed; with none
// ticked, the current row's code alone.
QStringList codigos_marcados(const QTreeWidget* lista, const QTreeWidgetItem* actual);

// How much larger than drawn for 1024 x 768 a touch window opens: the room
// the ticket screen was given (or the screen the window opens on) against
// 1024 x 768, never below 1.
double factor_pantalla_tactil(const QWidget* ventana);
// The same window, r times bigger: the letters of the window and of the
// controls that have their own, the places and sizes of the controls it
// placed itself, the fixed, least and largest sizes of all of them, the
// pictures of their buttons and the spacing of their layouts. The window's
// own size is the caller's.
void escala_controles_tactiles(QWidget* ventana, double r);
// A button whose caption is wider than the button (a picture button's
// longest word: it breaks its caption into lines) gets a smaller letter,
// down to 6 points, so that it shows whole.
void encaja_rotulos_botones(QWidget* ventana);

class DialogoTactil : public QDialog {
    Q_OBJECT
public:
    // A dialog with a fixed client area (twips) and a starting caption.
    DialogoTactil(int anchoTwips, int altoTwips, const QString& titulo, QWidget* parent = nullptr);

    // True when loading completed (false before the first show and after a
    // failed load, which closes the dialog as soon as it is shown).
    bool cargado() const { return m_cargado; }
    // How much larger than drawn for 1024 x 768 the dialog is (escala_tactil).
    double factor_tactil() const { return m_factor; }

    // Results, readable after the dialog has closed: true when the user
    // accepted, and the texts handed back.
    bool Eleccion() const { return m_Eleccion; }
    const QString& Resultado1() const { return m_Resultado1; }
    const QString& Resultado2() const { return m_Resultado2; }

protected:
    // Loading at the first show; an exception shows the error box and the
    // dialog closes at once without a result.
    virtual void Form_Load() { }
    // After a good load, each time the dialog is shown.
    virtual void Form_Activate() { }
    // A key, seen by the window before the focused control; true consumes it.
    // It must change nothing for a key it does not consume (a key may come
    // to it again on its way up from the focused control).
    virtual bool Form_KeyDown(QKeyEvent* e) { return false; }
    // Runs the load once (the first show, or earlier when a caller touches a
    // control that needs it).
    void carga_formulario();
    // Closes and unloads the dialog (the caller then reads its results).
    void cierra_dialogo();
    // Closes without a choice: both results empty.
    void cancela_eleccion();
    // The keys of a picker's list: F5 (not Shift+F5) reloads it, Enter with
    // the focus on it chooses its row (true when consumed).
    bool tecla_lista(
        QKeyEvent* e, QWidget* lista, const std::function<void()>& recarga, const std::function<void()>& elige);
    // Centres the window over the client area of the main window (or the
    // screen), then moves it by the given twips.
    void centra_formulario(int derechaTwips = 0, int abajoTwips = 0);
    // Enter moves the focus to the next control and Esc to the previous one
    // (true when consumed).
    bool mueve_foco_intro_esc(QKeyEvent* e);
    // Routes the keys of every child to Form_KeyDown; call once the controls exist.
    void vigila_teclas();
    // Changes the client area (twips).
    void fija_tamano(int anchoTwips, int altoTwips);
    // Drawn for 1024 x 768: on a larger touch screen (the room the ticket
    // screen was given, or the screen the dialog opens on) the same dialog,
    // bigger: its size, the places and sizes of the controls it placed
    // itself and their letters, times the screen factor. Called once the
    // controls are placed; at 1024 x 768 it only fits the buttons' captions
    // (encaja_rotulos_botones), which it does first at any size.
    void escala_tactil();
    // Twips drawn for 1024 x 768, in pixels at the dialog's factor: for the
    // places a dialog gives its controls after escala_tactil.
    int pixeles_tactiles(int twips) const;

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    bool m_Eleccion = false;
    QString m_Resultado1;
    QString m_Resultado2;

private:
    double m_factor = 1.0;
    bool m_cargado = false;
    bool m_intentoCarga = false;
    bool m_rotulosEncajados = false;
};

} // namespace vq::pos
