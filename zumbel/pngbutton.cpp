/*
 * Runs an image button: loaded properties, mouse, focus and timer events change member state, and
 * RedrawButton turns that state into one finished picture that paintEvent copies to the screen.
 * The path is stateImage, which picks a slot, LoadPictureGDIplus, which decodes it through a small
 * cache, then composeFace, which copies the state into m_face and paints background, face and
 * image. A string given to LoadPictureGDIplus is a file name and opens the slot picker, while a
 * byte array is drawn directly.
 */
#include "zumbel/pngbutton.h"

#include "platform/twips.h"
#include "zumbel/frmselectdialog.h"
#include "zumbel/globalmodule.h"
#include "zumbel/unicodefiledialog.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>
#include <limits>
#include <optional>

namespace zumbel {

namespace {

    // Values with the top bit set name system colours. The others keep red in the low byte, so
    // 0xFDF6EA is red 0xEA, green 0xF6 and blue 0xFD.
    constexpr OleColor WindowBackground = 0x80000005;
    constexpr OleColor ButtonText = 0x80000012;
    constexpr OleColor HiLiteTop = 0xFDF6EA;
    constexpr OleColor HiliteBottom = 0xFDE6BE;
    constexpr OleColor ClickTop = 0xFCF4E5;
    constexpr OleColor ClickBottom = 0xEDCE93;
    constexpr int MaxSpin = 65535;
    // Decoded images kept: the four slots and one more.
    constexpr int DecodedKept = 5;

    // A slot holds image bytes when it is a byte array with something in it.
    bool holdsBytes(const QVariant& v) { return v.typeId() == QMetaType::QByteArray && !v.toByteArray().isEmpty(); }

    // Keeps both timer settings within 0 to 65535: -5 becomes 0 and 70000 becomes 65535.
    int clampSpin(int ms) { return std::clamp(ms, 0, MaxSpin); }

    // Conversions of persisted values; nullopt when the value does not convert.
    std::optional<double> asNumber(const QVariant& v)
    {
        switch (v.typeId()) {
        case QMetaType::Bool:
            // True counts as -1, so a Bool read through asLong gives -1 or 0; asBool only asks
            // whether the number is nonzero.
            return v.toBool() ? -1.0 : 0.0;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Char:
        case QMetaType::Double:
        case QMetaType::Float:
            return v.toDouble();
        case QMetaType::QString: {
            bool ok = false;
            // Blanks at the ends are dropped and all the rest must parse: " 12 " gives 12, while
            // "12px" gives nullopt.
            const double d = v.toString().trimmed().toDouble(&ok);
            if (ok)
                return d;
            return std::nullopt;
        }
        default:
            return std::nullopt;
        }
    }

    std::optional<qint64> asInteger(const QVariant& v, qint64 low, qint64 high)
    {
        const std::optional<double> d = asNumber(v);
        // NaN has to be caught here: it compares false with both limits below and would reach the
        // integer conversion, which is undefined for it.
        if (!d || !std::isfinite(*d))
            return std::nullopt;
        // In the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5
        // gives 4. The limits are tested on the rounded number because that is the one converted.
        const double r = std::nearbyint(*d);
        if (r < double(low) || r > double(high))
            return std::nullopt;
        return qint64(r);
    }

    std::optional<std::int32_t> asLong(const QVariant& v)
    {
        const auto i = asInteger(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
        return i ? std::optional<std::int32_t>(std::int32_t(*i)) : std::nullopt;
    }

    // Colours come as signed or unsigned 32-bit values.
    std::optional<OleColor> asColour(const QVariant& v)
    {
        const auto i
            = asInteger(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max());
        // The cast wraps modulo 2^32, so a colour saved as the signed value -2147483643 comes back
        // as 0x80000005, the same as the unsigned form 2147483653.
        return i ? std::optional<OleColor>(OleColor(std::uint32_t(*i))) : std::nullopt;
    }

    std::optional<bool> asBool(const QVariant& v)
    {
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                return true;
            if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                return false;
        }
        // Text other than True and False falls through to the number rule: "0" is false, "-1" is
        // true, "abc" gives nullopt.
        const std::optional<double> d = asNumber(v);
        if (!d)
            return std::nullopt;
        return *d != 0.0;
    }

    std::optional<QString> asText(const QVariant& v)
    {
        if (v.typeId() == QMetaType::QString)
            return v.toString();
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        // Strings and Bool were answered above, so this lets through the numeric types and refuses
        // the rest.
        if (asNumber(v))
            return v.toString();
        return std::nullopt;
    }

    std::optional<QFont> asFont(const QVariant& v)
    {
        if (v.typeId() == QMetaType::QFont)
            return v.value<QFont>();
        if (v.typeId() == QMetaType::QString) {
            QFont f;
            if (f.fromString(v.toString()))
                return f;
        }
        return std::nullopt;
    }

    std::optional<QPixmap> asPicture(const QVariant& v)
    {
        // No value at all is a good answer, the null pixmap, and clears the icon. nullopt is kept
        // for values of another type, which leave the icon as it was.
        if (!v.isValid())
            return QPixmap();
        if (v.typeId() == QMetaType::QPixmap)
            return v.value<QPixmap>();
        if (v.typeId() == QMetaType::QImage)
            return QPixmap::fromImage(v.value<QImage>());
        return std::nullopt;
    }

    short buttonMask(Qt::MouseButtons buttons)
    {
        // Bits add up when several buttons are held: left and right together give 3, which is why
        // mouseMoveEvent can compare with 2. Buttons not listed add nothing, so one of them alone
        // gives 0.
        short mask = 0;
        if (buttons & Qt::LeftButton)
            mask |= 1;
        if (buttons & Qt::RightButton)
            mask |= 2;
        if (buttons & Qt::MiddleButton)
            mask |= 4;
        return mask;
    }

    short shiftMask(Qt::KeyboardModifiers modifiers)
    {
        // Shift with Alt gives 1 + 4 = 5; modifiers not listed add nothing.
        short mask = 0;
        if (modifiers & Qt::ShiftModifier)
            mask |= 1;
        if (modifiers & Qt::ControlModifier)
            mask |= 2;
        if (modifiers & Qt::AltModifier)
            mask |= 4;
        return mask;
    }

} // namespace

PNGButton::PNGButton(QWidget* parent)
    : QWidget(parent)
{
    // With this attribute Qt does not clear the background before paintEvent, so paintEvent has to
    // cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends move events only while a button is held, and MouseMove would stay
    // silent during plain hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Both intervals match the defaults that initProperties gives m_spinDelay and m_spinInterval.
    m_spinDelayTimer.setInterval(100);
    m_spinTimer.setInterval(0);
    connect(&m_spinDelayTimer, &QTimer::timeout, this, &PNGButton::SpinDelayTimer_Timer);
    connect(&m_spinTimer, &QTimer::timeout, this, &PNGButton::SpinTimer_Timer);
    // This token is held for the life of the button and ended in the destructor.
    m_gdiplusToken = InitGDIPlus();
    initProperties();
}

PNGButton::~PNGButton() { FreeGDIPlus(m_gdiplusToken); }

// The font the button would inherit; writeProperties passes it as the default for Font.
QFont PNGButton::ambientFont() const { return parentWidget() ? parentWidget()->font() : QApplication::font(); }

// ---------------------------------------------------------------- persistence

void PNGButton::initProperties()
{
    // The fields are set directly and not through the setters, which would announce each default
    // as a change and redraw again and again during construction.
    m_pImage = 0;
    m_disableImage = 0;
    m_value = UnPress;
    m_picturePosition = LeftPosition;
    m_showFocusRect = true;
    m_checkBox = false;
    m_caption.clear();
    m_captionEffect = cbNone;
    // setFont can deliver a FontChange event to changeEvent before it returns; the flag keeps that
    // from being announced as a change of the Font property.
    m_quiet = true;
    setFont(QFont()); // the container's font
    m_quiet = false;
    m_gradientBackground = true;
    m_gradientHiLiteTop = HiLiteTop;
    m_gradientHiliteBottom = HiliteBottom;
    m_gradientClickTop = ClickTop;
    m_gradientClickBottom = ClickBottom;
    m_checkedImage = 0;
    m_solidClickBackground = WindowBackground;
    m_mouseDownOffset = 1;
    m_spinClick = false;
    m_spinInterval = 0;
    m_spinDelay = 100;
    m_buttonDownImage = 0;
    m_gradientClickActionColorChange = true;
    m_borderColor = WindowBackground;
}

void PNGButton::readProperties(const PropertyBag& bag)
{
    // A missing Font entry sets an empty QFont, which takes its attributes from the parent; an
    // entry that does not convert leaves the present font alone. m_quiet must cover both calls, as
    // in initProperties.
    m_quiet = true;
    if (!bag.contains(QStringLiteral("Font")))
        setFont(QFont());
    else if (const auto f = asFont(bag.read(QStringLiteral("Font"))))
        setFont(*f);
    m_quiet = false;
    if (const auto icon = asPicture(bag.read(QStringLiteral("MouseIcon"))))
        setMouseIcon(*icon);
    // The limits are those of std::int16_t, so the cast below cannot alter the number. A value
    // outside them leaves the pointer as it was.
    if (const auto p = asInteger(bag.read(QStringLiteral("MousePointer"), 0), -32768, 32767)) {
        m_mousePointer = std::int16_t(*p);
        applyMousePointer();
    }
    // setEnabled delivers EnabledChange before it returns, so the flag has to be up around the
    // call for changeEvent to skip the notification.
    m_quiet = true;
    if (const auto b = asBool(bag.read(QStringLiteral("Enabled"), true)))
        setEnabled(*b);
    m_quiet = false;

    // The helpers for colours, booleans and integers share one rule: a missing key gives the
    // default, and a value that does not convert leaves the field as it was. They write the fields
    // directly, so loading does not redraw for each property.
    auto colour = [&](const char* key, OleColor def, OleColor& field) {
        if (const auto c = asColour(bag.read(QLatin1String(key), def)))
            field = *c;
    };
    auto boolean = [&](const char* key, const QVariant& def, bool& field) {
        if (const auto b = asBool(bag.read(QLatin1String(key), def)))
            field = *b;
    };
    auto integer = [&](const char* key, int def, int& field) {
        if (const auto i = asLong(bag.read(QLatin1String(key), def)))
            field = *i;
    };
    // Slots are taken over unconverted, whatever their type; holdsBytes decides later whether one
    // counts as an image.
    auto slot = [&](const char* key, QVariant& field) { field = bag.read(QLatin1String(key), 0); };

    colour("BackColor", WindowBackground, m_backColor);
    colour("ForeColor", ButtonText, m_foreColor);
    colour("BorderColor", WindowBackground, m_borderColor);
    colour("SolidBackgroundColor", WindowBackground, m_solidClickBackground);
    boolean("GradientBackground", true, m_gradientBackground);
    boolean("GradientClickActionColorChange", true, m_gradientClickActionColorChange);
    colour("GradientHiLiteTopColor", HiLiteTop, m_gradientHiLiteTop);
    colour("GradientHiliteBottomColor", HiliteBottom, m_gradientHiliteBottom);
    colour("GradientClickTopColor", ClickTop, m_gradientClickTop);
    colour("GradientClickBottomColor", ClickBottom, m_gradientClickBottom);
    integer("Value", 0, m_value);
    integer("PicturePosition", 0, m_picturePosition);
    boolean("ShowFocusRect", 1, m_showFocusRect);
    boolean("CheckBox", false, m_checkBox);
    if (const auto t = asText(bag.read(QStringLiteral("Caption"), QString())))
        m_caption = *t;
    integer("CaptionEffect", 0, m_captionEffect);
    slot("PImage", m_pImage);
    slot("DisableImage", m_disableImage);
    slot("CheckedImage", m_checkedImage);
    slot("ButtonDownImage", m_buttonDownImage);
    integer("MouseDownOffset", 1, m_mouseDownOffset);
    boolean("SpinClick", false, m_spinClick);
    integer("SpinInterval", 0, m_spinInterval);
    integer("SpinDelay", 100, m_spinDelay);

    // integer() lets through the full 32-bit range, so the limits are applied here, before the
    // timers get the values.
    m_spinInterval = clampSpin(m_spinInterval);
    m_spinTimer.setInterval(m_spinInterval);
    m_spinDelay = clampSpin(m_spinDelay);
    m_spinDelayTimer.setInterval(m_spinDelay);

    // Has to follow the slot reads and come before stateImage, which uses these flags to choose
    // between a special slot and PImage.
    m_buttonDownImageFound = holdsBytes(m_buttonDownImage);
    m_checkedImageFound = holdsBytes(m_checkedImage);
    m_disableImageFound = holdsBytes(m_disableImage);

    // A second token that lasts for this load only; m_gdiplusToken stays live beside it.
    std::int32_t token = InitGDIPlus();
    m_picture = LoadPictureGDIplus(stateImage());
    update();
    FreeGDIPlus(token);
}

void PNGButton::writeProperties(PropertyBag& bag) const
{
    // The third argument is the default for the key. It has to mean the same as the default in
    // readProperties, since a key absent from the bag loads as that one; for booleans -1, 1 and
    // true all load as true.
    bag.write(QStringLiteral("PImage"), m_pImage, 0);
    bag.write(QStringLiteral("DisableImage"), m_disableImage, 0);
    bag.write(QStringLiteral("CheckedImage"), m_checkedImage, 0);
    bag.write(QStringLiteral("ButtonDownImage"), m_buttonDownImage, 0);
    bag.write(QStringLiteral("Enabled"), Enabled(), true);
    // A null icon is written as an invalid QVariant, which asPicture turns back into a null
    // pixmap.
    bag.write(QStringLiteral("MouseIcon"), m_mouseIcon.isNull() ? QVariant() : QVariant(m_mouseIcon), QVariant());
    bag.write(QStringLiteral("MousePointer"), int(m_mousePointer), 0);
    bag.write(QStringLiteral("Value"), m_value, 0);
    bag.write(QStringLiteral("PicturePosition"), m_picturePosition, 0);
    bag.write(QStringLiteral("ShowFocusRect"), m_showFocusRect, 1);
    bag.write(QStringLiteral("CheckBox"), m_checkBox, 0);
    bag.write(QStringLiteral("Caption"), m_caption, QString());
    bag.write(QStringLiteral("CaptionEffect"), m_captionEffect, 0);
    bag.write(QStringLiteral("Font"), font(), ambientFont());
    bag.write(QStringLiteral("BackColor"), m_backColor, WindowBackground);
    bag.write(QStringLiteral("ForeColor"), m_foreColor, ButtonText);
    bag.write(QStringLiteral("GradientBackground"), m_gradientBackground, -1);
    bag.write(QStringLiteral("GradientClickActionColorChange"), m_gradientClickActionColorChange, true);
    bag.write(QStringLiteral("GradientHiLiteTopColor"), m_gradientHiLiteTop, HiLiteTop);
    bag.write(QStringLiteral("GradientHiliteBottomColor"), m_gradientHiliteBottom, HiliteBottom);
    bag.write(QStringLiteral("GradientClickTopColor"), m_gradientClickTop, ClickTop);
    bag.write(QStringLiteral("GradientClickBottomColor"), m_gradientClickBottom, ClickBottom);
    bag.write(QStringLiteral("SolidBackgroundColor"), m_solidClickBackground, WindowBackground);
    bag.write(QStringLiteral("MouseDownOffset"), m_mouseDownOffset, 1);
    bag.write(QStringLiteral("SpinClick"), m_spinClick, 0);
    bag.write(QStringLiteral("SpinInterval"), m_spinInterval, 0);
    bag.write(QStringLiteral("SpinDelay"), m_spinDelay, 100);
    bag.write(QStringLiteral("BorderColor"), m_borderColor, WindowBackground);
}

// ----------------------------------------------------------------- properties

bool PNGButton::Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

void PNGButton::setPImage(const QVariant& image)
{
    // The four image setters store and announce without asking for a redraw; Refresh composes the
    // face from the slots as they then stand.
    m_pImage = image;
    notify(QStringLiteral("PImage"));
}

void PNGButton::setDisableImage(const QVariant& image)
{
    m_disableImage = image;
    notify(QStringLiteral("DisableImage"));
}

void PNGButton::setCheckedImage(const QVariant& image)
{
    m_checkedImage = image;
    notify(QStringLiteral("CheckedImage"));
}

void PNGButton::setButtonDownImage(const QVariant& image)
{
    m_buttonDownImage = image;
    notify(QStringLiteral("ButtonDownImage"));
}

void PNGButton::setMouseIcon(const QPixmap& icon)
{
    m_mouseIcon = icon;
    applyMousePointer();
    notify(QStringLiteral("MouseIcon"));
}

void PNGButton::setMousePointer(int pointer)
{
    m_mousePointer = std::int16_t(pointer);
    applyMousePointer();
    notify(QStringLiteral("MousePointer"));
}

void PNGButton::applyMousePointer()
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (m_mousePointer) {
    // Drops the button's own cursor, so the one of the parent shows.
    case Default:
        unsetCursor();
        return;
    case Custom:
        // Custom without an icon leaves the switch with the arrow still in shape, as do numbers
        // that have no case.
        if (!m_mouseIcon.isNull()) {
            setCursor(QCursor(m_mouseIcon));
            return;
        }
        break;
    case Cross:
        shape = Qt::CrossCursor;
        break;
    case IBeam:
        shape = Qt::IBeamCursor;
        break;
    case Size:
    case SizeAll:
        shape = Qt::SizeAllCursor;
        break;
    case SizeNESW:
        shape = Qt::SizeBDiagCursor;
        break;
    case SizeNS:
        shape = Qt::SizeVerCursor;
        break;
    case SizeNWSE:
        shape = Qt::SizeFDiagCursor;
        break;
    case SizeWE:
        shape = Qt::SizeHorCursor;
        break;
    case UpArrow:
        shape = Qt::UpArrowCursor;
        break;
    case WaitCursor:
        shape = Qt::WaitCursor;
        break;
    case NoDrop:
        shape = Qt::ForbiddenCursor;
        break;
    case ArrowHourglass:
        shape = Qt::BusyCursor;
        break;
    case ArrowQuestion:
        shape = Qt::WhatsThisCursor;
        break;
    default:
        break;
    }
    setCursor(shape);
}

void PNGButton::setValue(int value)
{
    m_value = value;
    notify(QStringLiteral("Value"));
    // Only a check box ties its look to the value here, and any nonzero value looks pressed. For a
    // plain button the value is stored and announced without a redraw.
    if (m_checkBox) {
        m_pressedLook = m_value != 0;
        redrawUnlessRedrawing();
    }
}

void PNGButton::setPicturePosition(int position)
{
    m_picturePosition = position;
    notify(QStringLiteral("PicturePosition"));
    redrawUnlessRedrawing();
}

void PNGButton::setShowFocusRect(bool show)
{
    m_showFocusRect = show;
    notify(QStringLiteral("ShowFocusRect"));
    redrawUnlessRedrawing();
}

void PNGButton::setCheckBox(bool on)
{
    m_checkBox = on;
    notify(QStringLiteral("CheckBox"));
    if (m_checkBox) {
        m_pressedLook = m_value != 0;
    } else {
        m_pressedLook = false;
        // m_checkBox is already false, so setValue just stores and announces; the redraw comes at
        // the end of this method.
        setValue(UnPress);
    }
    // Check box and spin mode exclude each other, and the one switched on last wins. Clearing the
    // field directly avoids a second notification and a call back into setSpinClick.
    if (m_checkBox && m_spinClick)
        m_spinClick = false;
    redrawUnlessRedrawing();
}

void PNGButton::setCaption(const QString& caption)
{
    m_caption = caption;
    notify(QStringLiteral("Caption"));
    redrawUnlessRedrawing();
}

void PNGButton::setCaptionEffect(int effect)
{
    m_captionEffect = effect;
    notify(QStringLiteral("CaptionEffect"));
    redrawUnlessRedrawing();
}

void PNGButton::setBackColor(OleColor colour)
{
    m_backColor = colour;
    notify(QStringLiteral("BackColor"));
    redrawUnlessRedrawing();
}

void PNGButton::setForeColor(OleColor colour)
{
    m_foreColor = colour;
    notify(QStringLiteral("ForeColor"));
    redrawUnlessRedrawing();
}

void PNGButton::setGradientBackground(bool on)
{
    m_gradientBackground = on;
    notify(QStringLiteral("GradientBackground"));
    redrawUnlessRedrawing();
}

void PNGButton::setGradientHiLiteTopColor(OleColor colour)
{
    m_gradientHiLiteTop = colour;
    notify(QStringLiteral("GradientHiLiteTopColor"));
    redrawUnlessRedrawing();
}

void PNGButton::setGradientHiliteBottomColor(OleColor colour)
{
    m_gradientHiliteBottom = colour;
    notify(QStringLiteral("GradientHiliteBottomColor"));
    redrawUnlessRedrawing();
}

void PNGButton::setGradientClickTopColor(OleColor colour)
{
    m_gradientClickTop = colour;
    notify(QStringLiteral("GradientClickTopColor"));
    redrawUnlessRedrawing();
}

void PNGButton::setGradientClickBottomColor(OleColor colour)
{
    m_gradientClickBottom = colour;
    notify(QStringLiteral("GradientClickBottomColor"));
    redrawUnlessRedrawing();
}

void PNGButton::setSolidClickBackgroundColor(OleColor colour)
{
    m_solidClickBackground = colour;
    notify(QStringLiteral("SolidBackgroundColor"));
    redrawUnlessRedrawing();
}

void PNGButton::setMouseDownOffset(int offset)
{
    m_mouseDownOffset = offset;
    notify(QStringLiteral("MouseDownOffset"));
    redrawUnlessRedrawing();
}

void PNGButton::setSpinClick(bool on)
{
    m_spinClick = on;
    notify(QStringLiteral("SpinClick"));
    // The other half of the rule in setCheckBox: turning spin on ends check-box mode.
    if (m_spinClick && m_checkBox)
        m_checkBox = false;
}

void PNGButton::setSpinInterval(int ms)
{
    notify(QStringLiteral("SpinInterval"));
    m_spinInterval = clampSpin(ms);
    // QTimer accepts a new interval while it runs, so a change made during a spin takes effect
    // without another press.
    m_spinTimer.setInterval(m_spinInterval);
}

void PNGButton::setSpinDelay(int ms)
{
    notify(QStringLiteral("SpinDelay"));
    m_spinDelay = clampSpin(ms);
    m_spinDelayTimer.setInterval(m_spinDelay);
}

void PNGButton::setGradientClickActionColorChange(bool on)
{
    m_gradientClickActionColorChange = on;
    notify(QStringLiteral("GradientClickActionColorChange"));
}

void PNGButton::setBorderColor(OleColor colour)
{
    m_borderColor = colour;
    notify(QStringLiteral("BorderColor"));
    redrawUnlessRedrawing();
}

// ------------------------------------------------------------------- drawing

std::int32_t PNGButton::InitGDIPlus() { return startImageLibrary(); }

// The caller's variable keeps its number afterwards; ending the same token again does nothing,
// because it is no longer in the set.
void PNGButton::FreeGDIPlus(std::int32_t& Token) { endImageLibrary(Token); }

void PNGButton::Refresh() { RedrawButton(); }

void PNGButton::redrawUnlessRedrawing()
{
    // Keeps one redraw from starting inside another: RedrawButton holds m_redrawing while it
    // composes, and a setter or event that gets here meanwhile does nothing.
    if (!m_redrawing)
        RedrawButton();
}

// Picks the slot for the current state, testing disabled first, then checked, then pressed, and
// otherwise taking PImage. A special slot whose found flag is off gives way to PImage.
QVariant PNGButton::stateImage()
{
    // Only image bytes are drawn: anything else in a slot counts as empty.
    auto bytesOf = [](const QVariant& v) { return holdsBytes(v) ? v : QVariant(0); };
    // isEnabled() also counts disabled parents, unlike Enabled(), so a button in a disabled
    // container shows its disabled image too.
    if (!isEnabled())
        return bytesOf(m_disableImageFound ? m_disableImage : m_pImage);
    if (m_checkBox && m_value == Pressed) {
        // More than a lookup: readProperties loads m_value without touching m_pressedLook, and
        // this line gives a checked box its pressed look before the face is composed.
        m_pressedLook = true;
        return bytesOf(m_checkedImageFound ? m_checkedImage : m_pImage);
    }
    if (m_value == Pressed && m_buttonDownImageFound)
        return bytesOf(m_buttonDownImage);
    return bytesOf(m_pImage);
}

void PNGButton::RedrawButton()
{
    m_redrawing = true;
    // stateImage answers 0 for a slot that holds no bytes. That matters here, because a string
    // passed on would be taken as a file name and open the slot picker during a redraw.
    m_picture = LoadPictureGDIplus(stateImage());
    update();
    m_redrawing = false;
}

// A list ordered by last use: a hit moves to the front, a miss is decoded and put there, and the
// tail falls off beyond DecodedKept. With five entries held, a sixth pushes out the one unused for
// longest. Null results are kept too, so bytes that do not decode are not tried again while they
// stay listed.
QImage PNGButton::decoded(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < m_decoded.size(); ++i) {
        const Decoded& d = m_decoded[i];
        // Copies of a QByteArray share their buffer, so equal pointer and size can settle a hit
        // without reading the bytes. The full comparison finds equal content held in separate
        // buffers.
        const bool same
            = (d.bytes.constData() == bytes.constData() && d.bytes.size() == bytes.size()) || d.bytes == bytes;
        if (same) {
            if (i > 0)
                m_decoded.move(i, 0);
            // Read through first() and not through d, because after the move d may refer to
            // another entry.
            return m_decoded.first().image;
        }
    }
    m_decoded.prepend({ bytes, decodeImageBytes(bytes) });
    while (m_decoded.size() > DecodedKept)
        m_decoded.removeLast();
    return m_decoded.first().image;
}

// Stores the image and brings the slot's found flag into line, which the setters do not do. Slot
// numbers are the picker's 1 to 4, and others are ignored. PImage has no flag because it is the
// fallback for the disabled and checked states.
void PNGButton::setSlot(int slot, const QVariant& image)
{
    switch (slot) {
    case 1:
        setPImage(image);
        break;
    case 2:
        setDisableImage(image);
        m_disableImageFound = holdsBytes(image);
        break;
    case 3:
        setCheckedImage(image);
        m_checkedImageFound = holdsBytes(image);
        break;
    case 4:
        setButtonDownImage(image);
        m_buttonDownImageFound = holdsBytes(image);
        break;
    default:
        break;
    }
}

QImage PNGButton::LoadPictureGDIplus() { return {}; }

// Answers the composed face, not the bare image. The result is null when the picker was closed
// without a choice, or when the button has no area to paint.
QImage PNGButton::LoadPictureGDIplus(const QVariant& PicFile)
{
    QImage image;
    if (PicFile.typeId() == QMetaType::QString) {
        const int choice = frmSelectDialog::choosePurpose();
        if (choice == 0)
            return {};
        if (choice >= -4 && choice <= -1) {
            // -3 empties slot 3: the 0 stored there is not a byte array, so setSlot also turns
            // that slot's found flag off.
            setSlot(-choice, 0);
        } else if (choice >= 1 && choice <= 4) {
            QFile file(PicFile.toString());
            if (file.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = file.readAll();
                file.close();
                // Decoding comes before storing, so a file that cannot be decoded leaves the
                // chosen slot as it was.
                image = decoded(bytes);
                if (!image.isNull())
                    setSlot(choice, bytes);
            }
        }
    } else if (holdsBytes(PicFile)) {
        image = decoded(PicFile.toByteArray());
    }
    if (!image.isNull()) {
        m_face.ImageWidth = image.width();
        m_face.ImageHeight = image.height();
    }
    return composeFace(image.isNull() ? nullptr : &image);
}

// Copies the button's state into m_face on each call, so setters need not keep m_face up to date,
// and paints on a new surface. A null image pointer gives the face alone.
QImage PNGButton::composeFace(const QImage* image)
{
    ButtonFace& f = m_face;
    // The client size; a hidden widget gets no resize events, so it is read here too.
    f.FaceWidth = width();
    f.FaceHeight = height();
    f.Enabled = isEnabled();
    f.HoverLook = m_hoverLook;
    f.PressedLook = m_pressedLook;
    f.HasFocus = m_hasFocus;
    f.BackColor = m_backColor;
    f.ForeColor = m_foreColor;
    f.BorderColor = m_borderColor;
    f.SolidClickBackgroundColor = m_solidClickBackground;
    f.GradientHiLiteTopColor = m_gradientHiLiteTop;
    f.GradientHiliteBottomColor = m_gradientHiliteBottom;
    f.GradientClickTopColor = m_gradientClickTop;
    f.GradientClickBottomColor = m_gradientClickBottom;
    f.GradientBackground = m_gradientBackground;
    f.GradientClickActionColorChange = m_gradientClickActionColorChange;
    f.ShowFocusRect = m_showFocusRect;
    f.CaptionEffect = m_captionEffect;
    f.Caption = m_caption;
    f.Font = font();
    f.PicturePosition = m_picturePosition;
    f.MouseDownOffset = m_mouseDownOffset;

    // Layout runs before the size test, so the caption is laid out even for a button without area.
    // The null result then makes paintEvent fill with the background colour.
    f.LayoutCaption();
    if (f.FaceWidth <= 0 || f.FaceHeight <= 0)
        return {};
    // A fresh surface in the background colour, then the face, then the image.
    QImage surface(f.FaceWidth, f.FaceHeight, QImage::Format_RGB32);
    // toQRgb swaps the channel order, since Qt keeps blue in the low byte. PaintFace needs both
    // this fill and the colours from PrepareColors, so these steps have to stay in this order.
    surface.fill(toQRgb(TranslateColor(m_backColor)));
    f.PrepareColors();
    f.PaintFace(surface);
    if (image) {
        // The block ends the painter before the surface is returned. The image is blended over the
        // face by its alpha, so transparent parts show the gradient or solid background.
        QPainter painter(&surface);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QPoint(f.imageX(), f.imageY()), *image);
    }
    return surface;
}

// Asks for a file and passes its name on as a string, which makes LoadPictureGDIplus open the slot
// picker. Backing out of either window leaves m_picture as it was.
void PNGButton::LoadImage()
{
    UnicodeFileDialog dialog;
    dialog.setInitDir(QDir::currentPath());
    dialog.setCancelError(true);
    dialog.setDialogTitle(QStringLiteral("Open Image File"));
    dialog.setFilter(QStringLiteral("Portable Network Graphics (*.png)|*.png|"));
    dialog.setFilterIndex(1);
    dialog.setFlags(UnicodeFileDialog::OFN_EXPLORER | UnicodeFileDialog::OFN_FILEMUSTEXIST);
    try {
        // internalWinId() gives the handle the window has at present, without forcing a native
        // window to be created.
        if (!dialog.ShowOpen(std::intptr_t(window()->internalWinId())))
            return;
    } catch (const vq::VqError&) {
        return;
    }
    const QImage picture = LoadPictureGDIplus(dialog.FileName());
    if (!picture.isNull()) {
        m_picture = picture;
        update();
    }
}

// -------------------------------------------------------- framework handlers

void PNGButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without a composed picture the fill still covers the whole widget, as WA_OpaquePaintEvent
    // requires.
    if (m_picture.isNull())
        painter.fillRect(rect(), QColor::fromRgb(toQRgb(TranslateColor(m_backColor))));
    else
        painter.drawImage(QPoint(0, 0), m_picture);
}

void PNGButton::resizeEvent(QResizeEvent*)
{
    m_face.FaceWidth = width();
    m_face.FaceHeight = height();
    redrawUnlessRedrawing();
}

void PNGButton::showEvent(QShowEvent*)
{
    // The value may have been loaded while the button was hidden, so a check box takes its look
    // from m_value again before it appears.
    if (m_checkBox)
        m_pressedLook = m_value != 0;
    redrawUnlessRedrawing();
}

void PNGButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        // EnabledChange also arrives when a parent is switched on or off. Enabled() reports the
        // button's own setting, and comparing it with the last one seen keeps such changes from
        // being announced. The redraw still happens, because the look follows isEnabled().
        const bool enabled = Enabled();
        if (enabled != m_enabledSetting) {
            m_enabledSetting = enabled;
            if (!m_quiet)
                notify(QStringLiteral("Enabled"));
        }
        redrawUnlessRedrawing();
    } else if (event->type() == QEvent::FontChange) {
        if (!m_quiet)
            notify(QStringLiteral("Font"));
        redrawUnlessRedrawing();
    }
    QWidget::changeEvent(event);
}

void PNGButton::mousePressEvent(QMouseEvent* event)
{
    short button = buttonMask(event->button());
    short shift = shiftMask(event->modifiers());
    float x = float(event->position().x());
    float y = float(event->position().y());
    // A plain button is down only while held, and mouseReleaseEvent undoes both fields. A check
    // box changes nothing here and flips on release.
    if (!m_checkBox && button == 1) {
        m_pressedLook = true;
        m_value = Pressed;
        redrawUnlessRedrawing();
    }
    // With a delay of 0 this timer is not started, and since its handler is what starts
    // m_spinTimer, no Spin follows.
    if (m_spinClick && m_spinDelay > 0)
        m_spinDelayTimer.start();
    // Records that a left press began on this button; mouseReleaseEvent asks for it before it
    // sends Click.
    if (button == 1)
        m_clickArmed = true;
    emit MouseDown(button, shift, x, y);
}

void PNGButton::mouseMoveEvent(QMouseEvent* event)
{
    short button = buttonMask(event->buttons());
    short shift = shiftMask(event->modifiers());
    float x = float(event->position().x());
    float y = float(event->position().y());
    // A MouseMove handler may delete the button. The QPointer then turns null, and no member may
    // be touched after that.
    QPointer<PNGButton> alive(this);
    emit MouseMove(button, shift, x, y);
    // The right or middle button brings the mask to 2 or more, and the hover look then stays as it
    // is. The left button alone gives 1 and goes on.
    if (!alive || !isEnabled() || button >= 2)
        return;
    // While the left button holds the mouse, the pointer may be outside.
    if (!rect().contains(event->position().toPoint())) {
        if (m_hoverLook) {
            m_hoverLook = false;
            redrawUnlessRedrawing();
        }
        return;
    }
    if (!m_hoverLook) {
        m_hoverLook = true;
        redrawUnlessRedrawing();
    }
}

void PNGButton::mouseReleaseEvent(QMouseEvent* event)
{
    short button = buttonMask(event->button());
    short shift = shiftMask(event->modifiers());
    float x = float(event->position().x());
    float y = float(event->position().y());
    // Stopping both timers covers a release during the delay as well as one during the spin.
    m_spinDelayTimer.stop();
    m_spinTimer.stop();
    if (!m_checkBox) {
        m_pressedLook = false;
        m_value = UnPress;
        redrawUnlessRedrawing();
    } else if (button == 1) {
        // The look is flipped first and the value follows it, so the two agree after each left
        // release.
        m_pressedLook = !m_pressedLook;
        m_value = m_pressedLook ? Pressed : UnPress;
        redrawUnlessRedrawing();
    }
    // Worked out before the flag is cleared and before handlers run: a click needs a left press on
    // this button and a left release inside its rectangle.
    const bool click = button == 1 && m_clickArmed && rect().contains(event->position().toPoint());
    if (button == 1)
        m_clickArmed = false;
    QPointer<PNGButton> alive(this);
    emit MouseUp(button, shift, x, y);
    // Click follows MouseUp, and only when the MouseUp handler has not deleted the button.
    if (alive && click)
        emit Click();
}

void PNGButton::enterEvent(QEnterEvent*)
{
    // The left button is masked out, so entering with it held still lights the button, while
    // another held button prevents that.
    if (!isEnabled() || (QApplication::mouseButtons() & ~Qt::MouseButtons(Qt::LeftButton)))
        return;
    if (!m_hoverLook) {
        m_hoverLook = true;
        redrawUnlessRedrawing();
    }
}

void PNGButton::leaveEvent(QEvent*)
{
    // mouseMoveEvent may have ended the hover look already, when a held pointer left the
    // rectangle; the test saves a second redraw.
    if (m_hoverLook) {
        m_hoverLook = false;
        redrawUnlessRedrawing();
    }
}

void PNGButton::focusInEvent(QFocusEvent*)
{
    // composeFace reads this flag for the face's focus look, so it has to be set before the
    // redraw.
    m_hasFocus = true;
    redrawUnlessRedrawing();
}

void PNGButton::focusOutEvent(QFocusEvent*)
{
    m_hasFocus = false;
    redrawUnlessRedrawing();
}

void PNGButton::SpinDelayTimer_Timer()
{
    // QTimer repeats by default, so it is stopped here to act once for each press.
    m_spinDelayTimer.stop();
    // An interval of 0 would make QTimer fire on each pass of the event loop, so 0 means no
    // spinning.
    if (m_spinInterval > 0)
        m_spinTimer.start();
}

void PNGButton::SpinTimer_Timer() { emit Spin(); }

// ------------------------------------------------------------------ creation

PNGButton* createPNGButton(QWidget* parent, const PropertyBag& definition)
{
    // A given parent owns the button; with a null parent the caller has to delete it.
    auto* button = new PNGButton(parent);
    button->setObjectName(definition.read(QStringLiteral("Name")).toString());
    auto twips = [&](const char* key, int fallback) {
        const QVariant v = definition.read(QLatin1String(key));
        bool ok = false;
        // A missing or non-numeric entry does not convert, and the fallback is then used as it
        // stands, in pixels and not in twips.
        const double t = v.toDouble(&ok);
        return ok ? vq::twipsToPixels(t) : fallback;
    };
    // Geometry is set before the properties are read, so readProperties composes the face at its
    // final size.
    button->setGeometry(
        twips("Left", 0), twips("Top", 0), twips("Width", button->width()), twips("Height", button->height()));
    button->readProperties(definition);
    // Visibility comes last, so the button is first shown with its properties in place; a missing
    // entry means visible.
    const QVariant visible = definition.read(QStringLiteral("Visible"), true);
    button->setVisible(visible.toBool());
    return button;
}

} // namespace zumbel
