#pragma once
// PNGButton: the image button of the touch forms. Its face is painted (banded
// gradient or solid colour, frames, pixel-rounded corners, caption with its
// effect) and the image of its current state is drawn on top: the normal
// image, the disabled one, the checked one of a check box or the one shown
// while pressed. The images are kept as the bytes of their files (PNG as a
// rule); each different set of bytes is decoded once and the decoded image is
// reused by later redraws.
//
// Settings travel in a PropertyBag (readProperties / writeProperties); the
// control's events are the signals Spin, MouseDown, MouseMove, MouseUp and
// Click; propertyChanged(name) tells a designer that a property changed.

#include "zumbel/buttonface.h"
#include "zumbel/propertybag.h"
#include "zumbel/zumbelexport.h"

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <cstdint>

namespace zumbel {

class ZUMBEL_EXPORT PNGButton : public QWidget {
    Q_OBJECT
public:
    enum PicPositions { LeftPosition = 0, TopPosition = 1 };
    enum ButtonValue { UnPress = 0, Pressed = 1 };
    enum fx { cbNone = 0, cbEmbossed = 1, cbEngraved = 2, cbShadowed = 3 };
    enum MousePointerEnum {
        Default = 0,
        Arrow = 1,
        Cross = 2,
        IBeam = 3,
        Icon = 4,
        Size = 5,
        SizeNESW = 6,
        SizeNS = 7,
        SizeNWSE = 8,
        SizeWE = 9,
        UpArrow = 10,
        WaitCursor = 11,
        NoDrop = 12,
        ArrowHourglass = 13,
        ArrowQuestion = 14,
        SizeAll = 15,
        Custom = 99,
    };
    enum BackStyleEnum { bsTransparent = 0, bsOpaque = 1 };

    // A new button starts with the values of initProperties.
    explicit PNGButton(QWidget* parent = nullptr);
    ~PNGButton() override;

    // Persistence: the defaults of a new button; the values of a definition
    // (a missing key gives its default, a value that cannot be used is passed
    // over); the values to save, each left out when equal to its default.
    void initProperties();
    void readProperties(const PropertyBag& bag);
    void writeProperties(PropertyBag& bag) const;

    // Properties. Enabled and Font are the widget's own (setEnabled, setFont).
    bool DisableImageFound() const { return m_disableImageFound; }
    void setDisableImageFound(bool found) { m_disableImageFound = found; }
    bool Enabled() const;
    QVariant PImage() const { return m_pImage; }
    void setPImage(const QVariant& image);
    void Refresh();
    // Asks for a PNG file and the slot it goes into (the design-time loader).
    void LoadImage();
    void FreeGDIPlus(std::int32_t& Token);
    // Composes the face of the current state with the image given: image
    // bytes, or a file name (which first asks the slot it is meant for). A
    // null image when nothing was composed. The button's own picture is left
    // as it was.
    QImage LoadPictureGDIplus(const QVariant& PicFile);
    // The form without its argument: composes nothing.
    QImage LoadPictureGDIplus();
    std::int32_t InitGDIPlus();
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap& icon);
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    QVariant DisableImage() const { return m_disableImage; }
    void setDisableImage(const QVariant& image);
    int Value() const { return m_value; }
    void setValue(int value);
    int PicturePosition() const { return m_picturePosition; }
    void setPicturePosition(int position);
    bool ShowFocusRect() const { return m_showFocusRect; }
    void setShowFocusRect(bool show);
    bool CheckBox() const { return m_checkBox; }
    void setCheckBox(bool on);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int CaptionEffect() const { return m_captionEffect; }
    void setCaptionEffect(int effect);
    QFont Font() const { return font(); }
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor colour);
    OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(OleColor colour);
    bool GradientBackground() const { return m_gradientBackground; }
    void setGradientBackground(bool on);
    OleColor GradientHiLiteTopColor() const { return m_gradientHiLiteTop; }
    void setGradientHiLiteTopColor(OleColor colour);
    OleColor GradientHiliteBottomColor() const { return m_gradientHiliteBottom; }
    void setGradientHiliteBottomColor(OleColor colour);
    OleColor GradientClickTopColor() const { return m_gradientClickTop; }
    void setGradientClickTopColor(OleColor colour);
    OleColor GradientClickBottomColor() const { return m_gradientClickBottom; }
    void setGradientClickBottomColor(OleColor colour);
    QVariant CheckedImage() const { return m_checkedImage; }
    void setCheckedImage(const QVariant& image);
    OleColor SolidClickBackgroundColor() const { return m_solidClickBackground; }
    void setSolidClickBackgroundColor(OleColor colour);
    int MouseDownOffset() const { return m_mouseDownOffset; }
    void setMouseDownOffset(int offset);
    bool SpinClick() const { return m_spinClick; }
    void setSpinClick(bool on);
    int SpinInterval() const { return m_spinInterval; }
    void setSpinInterval(int ms);
    int SpinDelay() const { return m_spinDelay; }
    void setSpinDelay(int ms);
    QVariant ButtonDownImage() const { return m_buttonDownImage; }
    void setButtonDownImage(const QVariant& image);
    bool GradientClickActionColorChange() const { return m_gradientClickActionColorChange; }
    void setGradientClickActionColorChange(bool on);
    OleColor BorderColor() const { return m_borderColor; }
    void setBorderColor(OleColor colour);

    bool CheckedImageFound() const { return m_checkedImageFound; }
    bool ButtonDownImageFound() const { return m_buttonDownImageFound; }

    // What the button shows: the face of its last redraw.
    QImage picture() const { return m_picture; }
    // Look flags and the drawing state of the last composition.
    bool PressedLook() const { return m_pressedLook; }
    bool HoverLook() const { return m_hoverLook; }
    bool HasFocus() const { return m_hasFocus; }
    const ButtonFace& face() const { return m_face; }
    // Intervals of the auto-repeat timers and whether they run.
    int spinDelayTimerInterval() const { return m_spinDelayTimer.interval(); }
    int spinTimerInterval() const { return m_spinTimer.interval(); }
    bool isRepeating() const { return m_spinDelayTimer.isActive() || m_spinTimer.isActive(); }

signals:
    void Spin();
    void MouseDown(short Button, short Shift, float X, float Y);
    void MouseMove(short Button, short Shift, float X, float Y);
    void MouseUp(short Button, short Shift, float X, float Y);
    void Click();
    // A property was changed through its setter (a designer marks the form modified).
    void propertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void RedrawButton();
    void redrawUnlessRedrawing();
    QVariant stateImage();
    QImage composeFace(const QImage* image);
    QImage decoded(const QByteArray& bytes);
    void setSlot(int slot, const QVariant& image);
    void applyMousePointer();
    QFont ambientFont() const;
    void notify(const QString& name) { emit propertyChanged(name); }
    void SpinDelayTimer_Timer();
    void SpinTimer_Timer();

    std::int32_t m_gdiplusToken = 0;
    bool m_disableImageFound = false;
    bool m_checkedImageFound = false;
    bool m_buttonDownImageFound = false;
    QVariant m_pImage;
    QVariant m_disableImage;
    QVariant m_checkedImage;
    QVariant m_buttonDownImage;
    OleColor m_borderColor = 0;
    bool m_gradientClickActionColorChange = false;
    int m_spinDelay = 0;
    bool m_spinClick = false;
    int m_spinInterval = 0;
    int m_mouseDownOffset = 0;
    OleColor m_solidClickBackground = 0;
    OleColor m_gradientClickTop = 0;
    OleColor m_gradientClickBottom = 0;
    OleColor m_gradientHiLiteTop = 0;
    OleColor m_gradientHiliteBottom = 0;
    bool m_gradientBackground = false;
    int m_captionEffect = 0;
    QString m_caption;
    bool m_checkBox = false;
    bool m_showFocusRect = false;
    int m_value = 0;
    int m_picturePosition = 0;
    OleColor m_backColor = 0x80000005;
    OleColor m_foreColor = 0x80000012;
    std::int16_t m_mousePointer = 0;
    QPixmap m_mouseIcon;

    bool m_redrawing = false;
    bool m_pressedLook = false;
    bool m_hoverLook = false;
    bool m_hasFocus = false;
    bool m_clickArmed = false;
    bool m_quiet = false;
    bool m_enabledSetting = true;

    ButtonFace m_face;
    QImage m_picture;
    QTimer m_spinDelayTimer;
    QTimer m_spinTimer;

    struct Decoded {
        QByteArray bytes;
        QImage image;
    };
    QList<Decoded> m_decoded;
};

// Places an image button on a form from its definition: "Name", and "Left",
// "Top", "Width", "Height" in twips, "Visible", then the button's own
// settings as readProperties reads them. The form owns the button.
ZUMBEL_EXPORT PNGButton* createPNGButton(QWidget* parent, const PropertyBag& definition);

} // namespace zumbel
