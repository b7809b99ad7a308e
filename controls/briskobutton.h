#pragma once
// BriskoButton: the program's own flat button. A picture and a word-wrapped
// caption, drawn entirely by the control, with hover and pressed looks,
// several border styles, an optional "XP" look with its own hover and pressed
// colours, sounds on hover and click, and an optional link followed on click.
// Hosts handle its Click signal and set Enabled, Visible, Caption and
// BackColor at run time.
//
// The whole face is drawn into one persistent image by Refresh() and shown
// from there, so a change that does not repaint shows at the next Refresh.

#include "controls/olecolor.h"
#include "controls/propertybag.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

class QShortcut;

namespace vq::controls {

// A rectangle as the drawing routines keep it: right and bottom lie one past
// the last pixel, so width = right - left.
struct ButtonRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
    friend bool operator==(const ButtonRect&, const ButtonRect&) = default;
};

class BriskoButton : public QWidget {
    Q_OBJECT
public:
    // Picture positions relative to the caption.
    enum { PictureAbove = 0, PictureLeft = 1, PictureRight = 2, PictureBelow = 3 };
    // Picture sizes: 16 x 16, 32 x 32, the picture's own size.
    enum { SizeSmall = 0, SizeLarge = 1, SizeOwn = 2 };

    // A new button with the values of a newly placed control; name is the
    // name the form gives the instance (its object name and first caption).
    explicit BriskoButton(QWidget* parent = nullptr, const QString& name = {});
    ~BriskoButton() override;

    // Public members, in the order of the control's interface.
    void ConvertRGB();
    void Refresh();
    // The control's own enabled state; set it with QWidget::setEnabled.
    bool Enabled() const;
    // The control's font; set it with QWidget::setFont.
    QFont Font() const { return font(); }
    quintptr hwnd() const;
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap& icon);
    bool ShowBorderOnFocus() const { return m_showBorderOnFocus; }
    void setShowBorderOnFocus(bool on);
    bool ShowFocusRect() const { return m_showFocusRect; }
    void setShowFocusRect(bool on);
    bool quitarBordes() const { return m_quitarBordes; }
    void setQuitarBordes(bool on);
    bool RAISED() const { return m_raised; }
    void setRAISED(bool on);
    bool BorderEdged() const { return m_borderEdged; }
    void setBorderEdged(bool on);
    void GoToURL();
    QString Url() const { return m_url; }
    void setUrl(const QString& url);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int PicturePosition() const { return m_picturePosition; }
    void setPicturePosition(int position);
    // The picture being shown (the hover picture while hovered).
    QPixmap Picture() const { return m_currentPicture; }
    void setPicture(const QPixmap& picture);
    int PictureWidth() const { return m_pictureWidth; }
    void setPictureWidth(int width);
    int PictureHeight() const { return m_pictureHeight; }
    void setPictureHeight(int height);
    int PictureSize() const { return m_pictureSize; }
    void setPictureSize(int size);
    QPixmap PictureHover() const { return m_hoverPicture; }
    void setPictureHover(const QPixmap& picture);
    bool XPStyle() const { return m_xpStyle; }
    void setXPStyle(bool on);
    OleColor XPColor_Pressed() const { return m_xpColorPressed; }
    void setXPColor_Pressed(OleColor color);
    OleColor XPColor_Hover() const { return m_xpColorHover; }
    void setXPColor_Hover(OleColor color);
    bool XPDefaultColors() const { return m_xpDefaultColors; }
    void setXPDefaultColors(bool on);
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor color);
    OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(OleColor color);
    QVariant SoundOver() const { return m_soundOver; }
    void setSoundOver(const QVariant& file);
    QString SoundClick() const { return m_soundClick; }
    void setSoundClick(const QString& file);
    QString Version() const;
    void setVersion(const QString&) { }

    // The form's default button (clicked by Enter anywhere in its window,
    // drawn with the default border) and cancel button (clicked by Escape).
    bool isDefault() const { return m_default; }
    void setDefault(bool on);
    bool isCancel() const { return m_cancel; }
    void setCancel(bool on);

    // Persistence in the form's definition.
    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;

    // A key that the form delivers to the button as its default (Enter, 13)
    // or cancel (Escape, 27) key: clicks while enabled; other keys do nothing.
    void UserControl_AccessKeyPress(int KeyAscii);

    // Drawing state, for the forms and their tests.
    bool isPressed() const { return g_Pressed; }
    bool isHovered() const { return g_Hover; }
    ButtonRect innerRect() const { return g_InnerRect; }
    ButtonRect pictureRect() const { return g_PictureRect; }
    ButtonRect captionRect() const { return g_CaptionRect; }
    ButtonRect focusRect() const { return g_FocusRect; }
    // The face as last drawn by Refresh.
    const QImage& face() const { return m_face; }
    // The colour a value names on this button (system colours from its palette).
    QColor colorOf(OleColor color) const { return fromOleColor(color, palette()); }

signals:
    void Click();
    void KeyDown(int KeyCode, int Shift);
    void KeyPress(int KeyAscii);
    void KeyUp(int KeyCode, int Shift);
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void MouseIn(int Shift);
    void MouseOut(int Shift);
    // A property changed and the form's definition should be saved with it.
    void propertyChanged(const QString& name);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend BriskoButton* createBriskoButton(QWidget* parent, const PropertyBag& bag);
    void markChanged(const QString& name);
    void applyMousePointer();
    void setSurfaceBack(OleColor color);
    bool inside(double x, double y) const;

    // Input.
    void UserControl_MouseDown(int Button, int Shift, double X, double Y);
    void UserControl_MouseMove(int Button, int Shift, double X, double Y);
    void UserControl_MouseUp(int Button, int Shift, double X, double Y);
    void UserControl_DblClick();
    void UserControl_KeyDown(int KeyCode, int Shift);
    void UserControl_KeyUp(int KeyCode, int Shift);
    void UserControl_KeyPress(int KeyAscii);
    void UserControl_EnterFocus();
    void UserControl_ExitFocus();
    void puntero_dentro(int Shift);
    void puntero_fuera();
    void abre_documento_shell(const QString& enlace);
    bool reproduce_sonido_boton(const QString& fichero);

    // Layout and painting.
    void UserControl_Resize();
    void calcula_disposicion_boton();
    void calcula_rect_texto_boton();
    QFont fuente_rotulo() const;
    void dibuja_imagen_boton();
    void dibuja_texto_boton();
    void dibuja_boton();
    void dibuja_rect_foco();
    void outline(int x1, int y1, int x2, int y2, OleColor color);
    void line(int x1, int y1, int x2, int y2, OleColor color);

    // Properties.
    QString m_caption;
    int m_picturePosition = PictureLeft;
    QPixmap m_currentPicture;
    QPixmap m_normalPicture;
    QPixmap m_hoverPicture;
    int m_pictureWidth = 32;
    int m_pictureHeight = 32;
    int m_pictureSize = SizeLarge;
    QString m_url;
    bool m_borderEdged = false;
    bool m_raised = false;
    bool m_showBorderOnFocus = false;
    bool m_showFocusRect = false;
    bool m_quitarBordes = false;
    bool m_xpStyle = false;
    bool m_xpDefaultColors = false;
    QString m_soundOver;
    QString m_soundClick;
    OleColor m_backColor = syscolor::ButtonFace;
    OleColor m_foreColor = syscolor::ButtonText;
    OleColor m_xpColorPressed = syscolor::Highlight3D;
    OleColor m_xpColorHover = syscolor::Light3D;
    int m_mousePointer = 0;
    QPixmap m_mouseIcon;
    bool m_default = false;
    bool m_cancel = false;
    QShortcut* m_defaultShortcut = nullptr;
    QShortcut* m_defaultShortcutKeypad = nullptr;
    QShortcut* m_cancelShortcut = nullptr;
    bool m_loading = false;

    // The drawing surface: its persistent image and colours, and the back
    // colour of the picture buffer.
    QImage m_face;
    OleColor m_surfaceBack = syscolor::ButtonFace;
    OleColor m_surfaceFore = syscolor::ButtonText;
    OleColor m_bufferBack = syscolor::ButtonFace;

    // Run-time state.
    bool g_Pressed = false;
    bool g_Hover = false;
    bool g_HasFocus = false;
    bool g_KeyHeld = false;
    int g_LastButton = 0;
    int g_LastShift = 0;
    double g_LastX = 0;
    double g_LastY = 0;
    ButtonRect g_InnerRect;
    ButtonRect g_PictureRect;
    ButtonRect g_CaptionRect;
    ButtonRect g_FocusRect;
    double g_Red = 0;
    double g_Green = 0;
    double g_Blue = 0;
    double g_HoverLighten = 100;
    double g_PressedLighten = 160;
    // Width within which the caption was last wrapped, and the text margin.
    int m_captionWrapWidth = 0;
    int m_captionMargin = 0;
};

// Places a button on a form from its stored definition: "Name" (the object
// name, and the caption when the definition has none), "Left", "Top",
// "Width", "Height" in twips, "Default" and "Cancel", then the button's own
// properties.
BriskoButton* createBriskoButton(QWidget* parent, const PropertyBag& bag);

} // namespace vq::controls
