/*
 * The button keeps its whole look in an off-screen image, m_face, which Refresh redraws from the
 * current state and paintEvent merely copies to the screen. Qt's mouse, key and focus events are
 * turned into classic codes and passed to the UserControl_ handlers, which change the g_ state
 * flags, redraw, and raise the signals. A slot may delete the button, so code that goes on after a
 * signal first asks a QPointer whether the button still exists. Within Refresh the order is fixed:
 * colours, layout, picture, focus rectangle, caption, border. Property setters report through
 * markChanged, which stays silent while readProperties loads.
 */
#include "controls/briskobutton.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "platform/twips.h"
#include "platform/windowservices.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace vq::controls {

namespace {

    const QString kSoundOver = QStringLiteral("over.wav");
    const QString kSoundClick = QStringLiteral("click.wav");

    // Mouse buttons and shift state as the classic events report them.
    int vbButton(Qt::MouseButton b)
    {
        // One code per event: the side buttons of a mouse have no classic number and give 0.
        switch (b) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
        }
    }

    // The held buttons are added up as bits, so left and right held together give 1 + 2 = 3, and 0
    // means a move with nothing held.
    int vbButtons(Qt::MouseButtons b)
    {
        return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
    }

    // Also a bit sum: Shift with Ctrl gives 3, Ctrl with Alt gives 6. The Windows key and the
    // keypad flag are left out.
    int vbShift(Qt::KeyboardModifiers m)
    {
        return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
    }

    // Key codes as the classic key events report them (virtual-key codes).
    int vbKeyCode(const QKeyEvent* e)
    {
        const int k = e->key();
        // Qt gives keypad digits the same key value as the top row and marks them with this
        // modifier. They must be tested first: keypad 5 becomes 96 + 5 = 101, where the next test
        // would return 53.
        const bool keypad = e->modifiers() & Qt::KeypadModifier;
        if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9)
            return 96 + (k - Qt::Key_0);
        // Qt's values for A to Z and 0 to 9 are the ASCII codes of the capitals and digits, which
        // equal the virtual-key codes, so they pass through unchanged.
        if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
            return k;
        // The function keys run in sequence in both numberings: F5 becomes 112 + 4 = 116.
        if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
            return 112 + (k - Qt::Key_F1);
        switch (k) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Print:
            return 44;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Asterisk:
            // The operator keys have codes of their own on the keypad. On the main keyboard the
            // asterisk and the slash return 0, because they are typed there through other keys
            // that depend on the layout.
            return keypad ? 106 : 0;
        case Qt::Key_Plus:
            return keypad ? 107 : 187;
        case Qt::Key_Minus:
            return keypad ? 109 : 189;
        case Qt::Key_Period:
            return keypad ? 110 : 190;
        case Qt::Key_Slash:
            return keypad ? 111 : 0;
        case Qt::Key_Comma:
            return 188;
        default:
            return 0;
        }
    }

    // Only web and mail links are handed to the desktop: a link comes from a
    // form's definition and must not start programs or open local files.
    bool enlaceWebOCorreo(const QString& enlace)
    {
        return enlace.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
            || enlace.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
            || enlace.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
    }

    // Size in logical pixels, so a 64 x 64 pixmap with a device pixel ratio of 2 counts as 32 x
    // 32. A null picture gives an empty size, which dibuja_imagen_boton tests for.
    QSize naturalSize(const QPixmap& picture)
    {
        const QSizeF s = picture.deviceIndependentSize();
        return QSize(static_cast<int>(std::lround(s.width())), static_cast<int>(std::lround(s.height())));
    }

    // Caps at 255, so a component already near white stays in its byte: 240 + 30 gives 255, not
    // 270.
    int lighten(double component, double amount)
    {
        return std::min(255, static_cast<int>(std::lround(component + amount)));
    }

    // Fills the part of r that lies on the image.
    void fillClipped(QImage& image, const QRect& r, QRgb color)
    {
        // An area wholly outside the image leaves an empty rectangle whose bottom is above its
        // top, so the loops do not run. The border drawing relies on this, as it passes edges at
        // -1 and at the full width or height. The rows are written as 32-bit pixels, which the
        // RGB32 format of m_face guarantees.
        const QRect c = r.intersected(image.rect());
        for (int y = c.top(); y <= c.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = c.left(); x <= c.right(); ++x)
                row[x] = color;
        }
    }

    // Raises a flag for the length of a scope and lowers it on the way out, also when an exception
    // leaves the scope. It lowers to false rather than to the earlier value, so two guards on one
    // flag must not be nested.
    struct LoadingGuard {
        bool& flag;
        explicit LoadingGuard(bool& f)
            : flag(f)
        {
            flag = true;
        }
        ~LoadingGuard() { flag = false; }
    };

} // namespace

BriskoButton::BriskoButton(QWidget* parent, const QString& name)
    : QWidget(parent)
{
    setObjectName(name);
    // Tells Qt that painting covers every pixel, so it does not erase the background first. This
    // holds because paintEvent copies an opaque image of the widget's full size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is held, and UserControl_MouseMove
    // could not follow the hover state.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    // Values of a newly placed control.
    m_backColor = syscolor::ButtonFace;
    // Three back colours are kept apart: m_backColor is the property, m_surfaceBack is what the
    // face is filled with at the moment, and m_bufferBack is what shows through the transparent
    // parts of the picture. Hover and pressed colours change the last two and leave the property
    // alone.
    m_surfaceBack = m_backColor;
    m_bufferBack = m_surfaceBack;
    m_foreColor = syscolor::ButtonText;
    m_surfaceFore = m_foreColor;
    m_caption = name;
    m_soundOver = kSoundOver;
    m_soundClick = kSoundClick;
    // Edges, not a size: left and top are inside, right and bottom are one past the last pixel.
    // UserControl_Resize computes it again for each new size.
    g_FocusRect = { 2, 2, width() - 2, height() - 2 };
}

BriskoButton::~BriskoButton() = default;

// The one place that raises propertyChanged. While m_loading is set the change is swallowed, since
// values being read from a bag are not edits.
void BriskoButton::markChanged(const QString& name)
{
    if (!m_loading)
        emit propertyChanged(name);
}

// ---- Public members -------------------------------------------------------

void BriskoButton::ConvertRGB()
{
    // Reads the top left pixel of the face, so the wanted colour must have been filled in just
    // before; a system colour is thereby resolved to its real components. Red 10, green 20, blue
    // 30 pack to 1971210; dividing by 65536 gives blue 30, the remaining 5130 divided by 256 gives
    // green 20, and 10 is left for red. With no face yet the result is black.
    const QRgb p = m_face.isNull() ? 0 : m_face.pixel(0, 0);
    const double v = qRed(p) + qGreen(p) * 256.0 + qBlue(p) * 65536.0;
    g_Blue = std::trunc(v / 65536);
    g_Green = std::trunc((v - g_Blue * 65536) / 256);
    g_Red = v - g_Blue * 65536 - g_Green * 256;
}

void BriskoButton::Refresh()
{
    const int W = width();
    const int H = height();
    if (W <= 0 || H <= 0)
        return;
    // The image is allocated again only when the size changed; otherwise the old one is filled
    // over.
    if (m_face.size() != QSize(W, H))
        m_face = QImage(W, H, QImage::Format_RGB32);
    m_face.fill(colorOf(m_surfaceBack));

    // Hover and pressed colours from the previous redraw are still in the surface fields, so each
    // XP redraw starts from the property colours again. The two blocks below then replace them as
    // the state requires.
    if (m_xpStyle) {
        setSurfaceBack(m_backColor);
        m_bufferBack = m_backColor;
        m_surfaceFore = m_foreColor;
    }
    if (m_xpStyle && !g_Pressed && g_Hover) {
        if (!m_xpDefaultColors) {
            setSurfaceBack(m_xpColorHover);
            m_bufferBack = m_xpColorHover;
        } else {
            // The highlight colour is filled in first only so that ConvertRGB can read its
            // components from the face; the lightened colour then covers it.
            setSurfaceBack(syscolor::Highlight);
            ConvertRGB();
            const OleColor c = rgbColor(
                lighten(g_Red, g_HoverLighten), lighten(g_Green, g_HoverLighten), lighten(g_Blue, g_HoverLighten));
            setSurfaceBack(c);
            m_bufferBack = c;
            m_surfaceFore = syscolor::HighlightText;
        }
    }
    if (m_xpStyle && g_Pressed) {
        if (m_xpDefaultColors) {
            // The components are those left by the last ConvertRGB call, made in the hover branch,
            // and are lightened here by the pressed amount.
            const OleColor c = rgbColor(lighten(g_Red, g_PressedLighten), lighten(g_Green, g_PressedLighten),
                lighten(g_Blue, g_PressedLighten));
            setSurfaceBack(c);
            m_bufferBack = c;
        } else {
            setSurfaceBack(m_xpColorPressed);
            m_bufferBack = m_xpColorPressed;
        }
    }

    // The layout must come first, as the drawing steps use its rectangles. The focus rectangle
    // inverts what is already there, so it follows the picture but precedes the caption, whose
    // letters stay whole. The border goes last and covers anything that reaches the edge.
    calcula_disposicion_boton();
    dibuja_imagen_boton();
    if (g_HasFocus && m_showFocusRect)
        dibuja_rect_foco();
    dibuja_texto_boton();
    dibuja_boton();
    update();
}

// Answers for the button's own setting: Qt sets this attribute when the widget itself is disabled,
// not when a parent is. isEnabled() would report false inside a disabled container, and
// writeProperties would then store that.
bool BriskoButton::Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

// Gives the handle of the nearest native ancestor when the button has no native window of its own,
// so asking does not create one.
quintptr BriskoButton::hwnd() const { return static_cast<quintptr>(effectiveWinId()); }

void BriskoButton::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    applyMousePointer();
    markChanged(QStringLiteral("MousePointer"));
}

void BriskoButton::setMouseIcon(const QPixmap& icon)
{
    m_mouseIcon = icon;
    applyMousePointer();
    markChanged(QStringLiteral("MouseIcon"));
}

void BriskoButton::applyMousePointer()
{
    // Indexed by the pointer number, so the order of the entries matters.
    static const Qt::CursorShape shapes[] = {
        Qt::ArrowCursor, // 0 default
        Qt::ArrowCursor, // 1 arrow
        Qt::CrossCursor, // 2 cross
        Qt::IBeamCursor, // 3 I-beam
        Qt::ArrowCursor, // 4 icon
        Qt::SizeAllCursor, // 5 size
        Qt::SizeBDiagCursor, // 6 size NE-SW
        Qt::SizeVerCursor, // 7 size N-S
        Qt::SizeFDiagCursor, // 8 size NW-SE
        Qt::SizeHorCursor, // 9 size W-E
        Qt::UpArrowCursor, // 10 up arrow
        Qt::WaitCursor, // 11 hourglass
        Qt::ForbiddenCursor, // 12 no drop
        Qt::BusyCursor, // 13 arrow and hourglass
        Qt::WhatsThisCursor, // 14 arrow and question mark
        Qt::SizeAllCursor, // 15 size all
    };
    // 99 means the custom picture. Zero, a number outside the table, or 99 without a picture drops
    // the button's own cursor, and the parent's shows instead.
    if (m_mousePointer == 99 && !m_mouseIcon.isNull())
        setCursor(QCursor(m_mouseIcon));
    else if (m_mousePointer > 0 && m_mousePointer < static_cast<int>(std::size(shapes)))
        setCursor(shapes[m_mousePointer]);
    else
        unsetCursor();
}

void BriskoButton::setShowBorderOnFocus(bool on)
{
    m_showBorderOnFocus = on;
    markChanged(QStringLiteral("ShowBorderOnFocus"));
    Refresh();
}

void BriskoButton::setShowFocusRect(bool on)
{
    m_showFocusRect = on;
    markChanged(QStringLiteral("ShowFocusRect"));
    Refresh();
}

void BriskoButton::setQuitarBordes(bool on)
{
    m_quitarBordes = on;
    markChanged(QStringLiteral("quitarBordes"));
    Refresh();
}

void BriskoButton::setRAISED(bool on)
{
    m_raised = on;
    markChanged(QStringLiteral("Raised"));
}

void BriskoButton::setBorderEdged(bool on)
{
    m_borderEdged = on;
    markChanged(QStringLiteral("BorderEdged"));
    Refresh();
}

void BriskoButton::GoToURL()
{
    // A link in lower-case mailto form goes through abre_documento_shell, anything else through
    // the test below; both apply the same filter. An empty URL does nothing, so the click handlers
    // call this without checking first.
    if (m_url.left(7) == QLatin1String("mailto:")) {
        abre_documento_shell(m_url);
        return;
    }
    if (m_url.isEmpty())
        return;
    // The form's hyperlink navigation: the desktop's browser opens the link.
    if (enlaceWebOCorreo(m_url))
        services().openDocument(m_url);
}

void BriskoButton::setUrl(const QString& url)
{
    m_url = url;
    markChanged(QStringLiteral("URL"));
}

void BriskoButton::setCaption(const QString& caption)
{
    m_caption = caption;
    markChanged(QStringLiteral("Caption"));
    Refresh();
}

void BriskoButton::setPicturePosition(int position)
{
    m_picturePosition = position;
    markChanged(QStringLiteral("PicturePosition"));
    Refresh();
}

void BriskoButton::setPicture(const QPixmap& picture)
{
    // Both fields are set because m_currentPicture is swapped for the hover picture while the
    // pointer is over the button, and puntero_fuera restores it from m_normalPicture.
    m_currentPicture = picture;
    m_normalPicture = picture;
    markChanged(QStringLiteral("Picture"));
    // In own-size mode the layout size follows the new picture and must be set before Refresh lays
    // it out. A null picture leaves the size as it was.
    if (m_pictureSize == SizeOwn && !picture.isNull()) {
        const QSize s = naturalSize(picture);
        m_pictureWidth = s.width();
        m_pictureHeight = s.height();
    }
    Refresh();
}

void BriskoButton::setPictureWidth(int width)
{
    m_pictureWidth = width;
    markChanged(QStringLiteral("PictureWidth"));
    Refresh();
}

void BriskoButton::setPictureHeight(int height)
{
    m_pictureHeight = height;
    markChanged(QStringLiteral("PictureHeight"));
    Refresh();
}

void BriskoButton::setPictureSize(int size)
{
    // Small and large overwrite the width and height with 16 or 32; own size takes them from the
    // picture, or 32 when there is none. Any other value is stored and leaves both as they are.
    m_pictureSize = size;
    markChanged(QStringLiteral("PictureSize"));
    switch (size) {
    case SizeSmall:
        m_pictureWidth = 16;
        m_pictureHeight = 16;
        break;
    case SizeLarge:
        m_pictureWidth = 32;
        m_pictureHeight = 32;
        break;
    case SizeOwn:
        if (m_currentPicture.isNull()) {
            m_pictureWidth = 32;
            m_pictureHeight = 32;
        } else {
            const QSize s = naturalSize(m_currentPicture);
            m_pictureWidth = s.width();
            m_pictureHeight = s.height();
        }
        break;
    default:
        break;
    }
    Refresh();
}

void BriskoButton::setPictureHover(const QPixmap& picture)
{
    // Nothing is redrawn here: the picture is taken up the next time the pointer enters, in
    // puntero_dentro.
    m_hoverPicture = picture;
    markChanged(QStringLiteral("PictureHover"));
}

void BriskoButton::setXPStyle(bool on)
{
    m_xpStyle = on;
    markChanged(QStringLiteral("XPStyle"));
    Refresh();
}

void BriskoButton::setXPColor_Pressed(OleColor color)
{
    m_xpColorPressed = color;
    markChanged(QStringLiteral("XPColor_Pressed"));
}

void BriskoButton::setXPColor_Hover(OleColor color)
{
    m_xpColorHover = color;
    markChanged(QStringLiteral("XPColor_Hover"));
}

void BriskoButton::setXPDefaultColors(bool on)
{
    m_xpDefaultColors = on;
    markChanged(QStringLiteral("XPDefaultColors"));
}

void BriskoButton::setBackColor(OleColor color)
{
    m_backColor = color;
    markChanged(QStringLiteral("BackColor"));
    // The face and the picture buffer change together, otherwise a transparent picture would stand
    // on a patch of the old colour.
    setSurfaceBack(color);
    m_bufferBack = color;
    Refresh();
}

void BriskoButton::setForeColor(OleColor color)
{
    m_foreColor = color;
    markChanged(QStringLiteral("ForeColor"));
    m_surfaceFore = color;
    Refresh();
}

void BriskoButton::setSoundOver(const QVariant& file)
{
    // A variant with no text form becomes an empty name, for which reproduce_sonido_boton plays
    // nothing.
    m_soundOver = file.toString();
    markChanged(QStringLiteral("SoundOver"));
}

void BriskoButton::setSoundClick(const QString& file)
{
    m_soundClick = file;
    markChanged(QStringLiteral("SoundClick"));
}

QString BriskoButton::Version() const { return QStringLiteral("BriskoButton 1.0"); }

void BriskoButton::setDefault(bool on)
{
    m_default = on;
    // The shortcuts are created the first time the button becomes default and afterwards only
    // switched on and off. Qt treats Return and the keypad's Enter as different keys, hence two.
    // Window context lets them work while another control of the window has the focus; the button
    // owns them as their parent.
    if (on && !m_defaultShortcut) {
        m_defaultShortcut = new QShortcut(QKeySequence(Qt::Key_Return), this);
        m_defaultShortcutKeypad = new QShortcut(QKeySequence(Qt::Key_Enter), this);
        for (QShortcut* s : { m_defaultShortcut, m_defaultShortcutKeypad }) {
            s->setContext(Qt::WindowShortcut);
            connect(s, &QShortcut::activated, this, [this] { UserControl_AccessKeyPress(13); });
        }
    }
    if (m_defaultShortcut) {
        m_defaultShortcut->setEnabled(on);
        m_defaultShortcutKeypad->setEnabled(on);
    }
    // The default state has a border of its own, see dibuja_boton. setCancel needs no redraw, as
    // nothing drawn depends on it.
    Refresh();
}

void BriskoButton::setCancel(bool on)
{
    m_cancel = on;
    if (on && !m_cancelShortcut) {
        m_cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        m_cancelShortcut->setContext(Qt::WindowShortcut);
        connect(m_cancelShortcut, &QShortcut::activated, this, [this] { UserControl_AccessKeyPress(27); });
    }
    if (m_cancelShortcut)
        m_cancelShortcut->setEnabled(on);
}

// ---- Persistence ------------------------------------------------------------

void BriskoButton::readProperties(const PropertyBag& bag)
{
    {
        // setFont, setEnabled and setMouseIcon below would each report a change, and the first two
        // would also redraw through changeEvent. The guard holds that back until everything is
        // read, and the inner scope ends before the single Refresh at the bottom.
        LoadingGuard guard(m_loading);
        m_backColor = bag.readColor(QStringLiteral("BackColor"), syscolor::ButtonFace);
        setSurfaceBack(m_backColor);
        m_bufferBack = m_backColor;
        m_foreColor = bag.readColor(QStringLiteral("ForeColor"), syscolor::ButtonText);
        m_surfaceFore = m_foreColor;
        m_showFocusRect = bag.readBool(QStringLiteral("ShowFocusRect"), false);
        m_quitarBordes = bag.readBool(QStringLiteral("quitarBordes"), false);
        m_showBorderOnFocus = bag.readBool(QStringLiteral("ShowBorderOnFocus"), false);

        m_caption = bag.readText(QStringLiteral("Caption"), objectName());
        m_picturePosition = bag.readInt16(QStringLiteral("PicturePosition"), 1);
        m_currentPicture = bag.readPicture(QStringLiteral("Picture"));
        m_pictureWidth = bag.readInt16(QStringLiteral("PictureWidth"), 32);
        m_pictureHeight = bag.readInt16(QStringLiteral("PictureHeight"), 32);
        m_pictureSize = bag.readInt16(QStringLiteral("PictureSize"), 1);

        // The font may be absent, a QFont, or the text form that QFont::toString writes. Any other
        // type, or text that does not parse, throws; the values read before that point stay set,
        // and createBriskoButton discards the button.
        const QVariant f = bag.value(QStringLiteral("Font"));
        if (!f.isValid()) {
            setFont(QFont()); // the form's font
        } else if (f.metaType().id() == QMetaType::QFont) {
            setFont(f.value<QFont>());
        } else if (f.metaType().id() == QMetaType::QString) {
            QFont font;
            if (!font.fromString(f.toString()))
                throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
            setFont(font);
        } else {
            throw VqError(err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
        }

        m_hoverPicture = bag.readPicture(QStringLiteral("PictureHover"));
        // The same entry as m_currentPicture, kept as the picture to return to after a hover.
        m_normalPicture = bag.readPicture(QStringLiteral("Picture"));

        setMouseIcon(bag.readPicture(QStringLiteral("MouseIcon")));
        setEnabled(bag.readBool(QStringLiteral("Enabled")));
        m_mousePointer = bag.readInt16(QStringLiteral("MousePointer"), 0);
        // setMouseIcon has already applied the cursor, but with the pointer number held before
        // this load, so it is applied again now that the new number is known.
        applyMousePointer();

        m_raised = bag.readBool(QStringLiteral("Raised"), 0);
        m_borderEdged = bag.readBool(QStringLiteral("BorderEdged"), 0);
        m_url = bag.readText(QStringLiteral("URL"), QString());
        m_xpStyle = bag.readBool(QStringLiteral("XPStyle"), 0);
        m_xpColorPressed = bag.readColor(QStringLiteral("XPColor_Pressed"), syscolor::Highlight3D);
        m_xpColorHover = bag.readColor(QStringLiteral("XPColor_Hover"), syscolor::Light3D);
        m_xpDefaultColors = bag.readBool(QStringLiteral("XPDefaultColors"), 0);
        m_soundOver = bag.readText(QStringLiteral("SoundOver"), kSoundOver);
        m_soundClick = bag.readText(QStringLiteral("SoundClick"), kSoundClick);
    }
    Refresh();
}

void BriskoButton::writeProperties(PropertyBag& bag) const
{
    // The font the button would inherit, given as the default for the Font entry. A button without
    // a parent is compared with the application's font.
    const QFont formFont = parentWidget() ? parentWidget()->font() : QApplication::font();
    // The last argument of each write is the value readProperties assumes when the entry is
    // absent. The names and defaults of the two methods must be changed together, or a stored
    // button would read back differently.
    bag.writeProperty(QStringLiteral("Caption"), m_caption, objectName());
    bag.writeProperty(QStringLiteral("PicturePosition"), m_picturePosition, 1);
    bag.writePicture(QStringLiteral("Picture"), m_currentPicture);
    bag.writeProperty(QStringLiteral("PictureWidth"), m_pictureWidth, 32);
    bag.writeProperty(QStringLiteral("PictureHeight"), m_pictureHeight, 32);
    bag.writeProperty(QStringLiteral("PictureSize"), m_pictureSize, 1);
    bag.writePicture(QStringLiteral("PictureHover"), m_hoverPicture);
    bag.writeProperty(QStringLiteral("Enabled"), Enabled(), QVariant());
    bag.writeProperty(QStringLiteral("Font"), font(), formFont);
    bag.writePicture(QStringLiteral("MouseIcon"), m_mouseIcon);
    bag.writeProperty(QStringLiteral("MousePointer"), m_mousePointer, 0);
    bag.writeProperty(QStringLiteral("ShowBorderOnFocus"), m_showBorderOnFocus, false);
    bag.writeProperty(QStringLiteral("ShowFocusRect"), m_showFocusRect, false);
    bag.writeProperty(QStringLiteral("quitarBordes"), m_quitarBordes, false);
    bag.writeProperty(QStringLiteral("Raised"), m_raised, false);
    bag.writeProperty(QStringLiteral("BorderEdged"), m_borderEdged, false);
    bag.writeProperty(QStringLiteral("URL"), m_url, QString());
    bag.writeProperty(QStringLiteral("XPStyle"), m_xpStyle, false);
    bag.writeColor(QStringLiteral("XPColor_Pressed"), m_xpColorPressed, syscolor::Highlight3D);
    bag.writeColor(QStringLiteral("XPColor_Hover"), m_xpColorHover, syscolor::Light3D);
    bag.writeProperty(QStringLiteral("XPDefaultColors"), m_xpDefaultColors, false);
    bag.writeColor(QStringLiteral("BackColor"), m_backColor, syscolor::ButtonFace);
    bag.writeColor(QStringLiteral("ForeColor"), m_foreColor, syscolor::ButtonText);
    bag.writeProperty(QStringLiteral("SoundOver"), m_soundOver, kSoundOver);
    bag.writeProperty(QStringLiteral("SoundClick"), m_soundClick, kSoundClick);
}

BriskoButton* createBriskoButton(QWidget* parent, const PropertyBag& bag)
{
    // The name is needed at construction because it becomes the object name, which readProperties
    // uses as the default caption.
    auto* button = new BriskoButton(parent, bag.readText(QStringLiteral("Name")));
    try {
        // Position and size start from the new widget's own geometry, and an entry that is absent
        // from the bag leaves that side of it alone.
        QRect g = button->geometry();
        if (bag.contains(QStringLiteral("Left")))
            g.moveLeft(twipsToPixels(bag.readInt32(QStringLiteral("Left"), 0)));
        if (bag.contains(QStringLiteral("Top")))
            g.moveTop(twipsToPixels(bag.readInt32(QStringLiteral("Top"), 0)));
        if (bag.contains(QStringLiteral("Width")))
            g.setWidth(twipsToPixels(bag.readInt32(QStringLiteral("Width"), 0)));
        if (bag.contains(QStringLiteral("Height")))
            g.setHeight(twipsToPixels(bag.readInt32(QStringLiteral("Height"), 0)));
        button->setGeometry(g);
        // Qt holds back the resize event of a widget that is not yet shown, so the minimum size
        // and the focus rectangle are settled by a direct call.
        button->UserControl_Resize();
        if (bag.readBool(QStringLiteral("Default"), false))
            button->setDefault(true);
        if (bag.readBool(QStringLiteral("Cancel"), false))
            button->setCancel(true);
        button->readProperties(bag);
    } catch (...) {
        // The parent already owns the new button, so a failed load would otherwise leave a
        // half-set control on the form. The error still reaches the caller.
        delete button;
        throw;
    }
    return button;
}

// ---- Input ------------------------------------------------------------------

bool BriskoButton::inside(double x, double y) const { return x >= 0 && y >= 0 && x < width() && y < height(); }

bool BriskoButton::event(QEvent* e)
{
    // Enter on the focused button is the button's own key, not the form's
    // default button.
    if (e->type() == QEvent::ShortcutOverride) {
        // Qt asks this before it looks for a matching shortcut. Accepting makes it deliver an
        // ordinary key press instead, so UserControl_KeyDown raises the Click of this button and
        // the shortcut made by setDefault does not fire.
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void BriskoButton::mousePressEvent(QMouseEvent* e)
{
    UserControl_MouseDown(vbButton(e->button()), vbShift(e->modifiers()), e->position().x(), e->position().y());
}

void BriskoButton::mouseMoveEvent(QMouseEvent* e)
{
    UserControl_MouseMove(vbButtons(e->buttons()), vbShift(e->modifiers()), e->position().x(), e->position().y());
}

void BriskoButton::mouseReleaseEvent(QMouseEvent* e)
{
    UserControl_MouseUp(vbButton(e->button()), vbShift(e->modifiers()), e->position().x(), e->position().y());
}

void BriskoButton::mouseDoubleClickEvent(QMouseEvent*) { UserControl_DblClick(); }

void BriskoButton::keyPressEvent(QKeyEvent* e)
{
    // A slot on KeyDown or Click may delete the button, in which case no KeyPress follows. Keys
    // without text, such as the arrows, give KeyDown alone; for the others the first UTF-16 unit
    // is reported.
    QPointer<BriskoButton> self(this);
    UserControl_KeyDown(vbKeyCode(e), vbShift(e->modifiers()));
    if (self && !e->text().isEmpty())
        UserControl_KeyPress(e->text().at(0).unicode());
}

void BriskoButton::keyReleaseEvent(QKeyEvent* e)
{
    // A held key repeats its going down only; it comes up once.
    if (e->isAutoRepeat())
        return;
    UserControl_KeyUp(vbKeyCode(e), vbShift(e->modifiers()));
}

void BriskoButton::focusInEvent(QFocusEvent*) { UserControl_EnterFocus(); }

void BriskoButton::focusOutEvent(QFocusEvent*) { UserControl_ExitFocus(); }

void BriskoButton::enterEvent(QEnterEvent* e)
{
    // The hover may already have begun through a move event; testing g_Hover keeps MouseIn from
    // being raised twice for one entry.
    if (isEnabled() && !g_Hover && inside(e->position().x(), e->position().y()))
        puntero_dentro(vbShift(QGuiApplication::keyboardModifiers()));
}

void BriskoButton::leaveEvent(QEvent*)
{
    if (g_Hover)
        puntero_fuera();
}

void BriskoButton::hideEvent(QHideEvent*)
{
    // A widget hidden under the pointer must not keep its hover look for the next time it is
    // shown.
    if (!g_Hover)
        return;
    if (window() != this && !window()->isVisible()) {
        // The whole window is closing (perhaps being destroyed): put the
        // state back without raising events into the form.
        g_Hover = false;
        m_currentPicture = m_normalPicture;
        return;
    }
    // Just the button or a container of it was hidden and the form is still there, so this counts
    // as an ordinary leave, with MouseOut.
    puntero_fuera();
}

void BriskoButton::changeEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::EnabledChange:
        // A disabled button is no longer under the pointer.
        if (!isEnabled() && g_Hover)
            puntero_fuera();
        markChanged(QStringLiteral("Enabled"));
        // While loading, readProperties does the one redraw at its end.
        if (!m_loading)
            Refresh();
        break;
    case QEvent::FontChange:
        markChanged(QStringLiteral("Font"));
        if (!m_loading)
            Refresh();
        break;
    // The face is a finished image, so new palette colours show only once it is drawn again.
    case QEvent::PaletteChange:
        if (!m_loading)
            Refresh();
        break;
    default:
        break;
    }
    QWidget::changeEvent(e);
}

void BriskoButton::UserControl_MouseDown(int Button, int Shift, double X, double Y)
{
    // Kept for UserControl_DblClick, which repeats this press, and for puntero_fuera, which has no
    // shift state of its own to report.
    g_LastButton = Button;
    g_LastShift = Shift;
    g_LastX = X;
    g_LastY = Y;
    // The right button does not press the face; it raises MouseDown and MouseUp without a Click.
    if (Button != 2) {
        g_Pressed = true;
        Refresh();
    }
    emit MouseDown(Button, Shift, X, Y);
}

void BriskoButton::UserControl_MouseMove(int Button, int Shift, double X, double Y)
{
    QPointer<BriskoButton> self(this);
    // While a button is held Qt keeps sending moves from outside the widget, so crossing the edge
    // has to be worked out from the coordinates.
    if (inside(X, Y) && !g_Hover)
        puntero_dentro(Shift);
    else if (!inside(X, Y) && g_Hover)
        puntero_fuera(); // dragged out while the mouse is captured
    if (self)
        emit MouseMove(Button, Shift, X, Y);
}

void BriskoButton::UserControl_MouseUp(int Button, int Shift, double X, double Y)
{
    QPointer<BriskoButton> self(this);
    // Cleared before the redraw so that the face comes up before Click is raised.
    g_Pressed = false;
    if (Button != 2) {
        Refresh();
        // Releasing outside cancels the click, leaving just MouseUp. Inside, the order is sound,
        // Click, link, MouseUp; because the URL is read after Click, a slot that changes it
        // decides which link opens.
        if (inside(X, Y)) {
            reproduce_sonido_boton(m_soundClick);
            emit Click();
            if (!self)
                return;
            GoToURL();
        }
    }
    if (self)
        emit MouseUp(Button, Shift, X, Y);
}

// Qt sends this event in place of the second press. The release that follows is a normal one, so a
// double click raises Click twice.
void BriskoButton::UserControl_DblClick()
{
    // The second press of a double click looks and reports like the first.
    UserControl_MouseDown(g_LastButton, g_LastShift, g_LastX, g_LastY);
}

void BriskoButton::UserControl_KeyDown(int KeyCode, int Shift)
{
    QPointer<BriskoButton> self(this);
    // Click is raised on the first press only; the repeats of a held key raise KeyDown alone. Any
    // key sets the flag, so Enter pressed while another key is held does not click.
    if (!g_KeyHeld) {
        g_KeyHeld = true;
        if (KeyCode == 13) {
            emit Click();
            if (self)
                GoToURL();
        } else if (KeyCode == 32) {
            // Space clicks on the way down and shows the pressed face until UserControl_KeyUp;
            // Enter clicks without a change of look.
            g_Pressed = true;
            Refresh();
            emit Click();
            if (self)
                GoToURL();
        }
    }
    if (self)
        emit KeyDown(KeyCode, Shift);
}

void BriskoButton::UserControl_KeyUp(int KeyCode, int Shift)
{
    if (KeyCode == 32) {
        g_Pressed = false;
        Refresh();
    }
    g_KeyHeld = false;
    emit KeyUp(KeyCode, Shift);
}

void BriskoButton::UserControl_KeyPress(int KeyAscii) { emit KeyPress(KeyAscii); }

// Reached from the shortcuts of setDefault and setCancel, with 13 or 27. The button need not have
// the focus, and it clicks without looking pressed or playing a sound.
void BriskoButton::UserControl_AccessKeyPress(int KeyAscii)
{
    if (!isEnabled() || (KeyAscii != 13 && KeyAscii != 27))
        return;
    QPointer<BriskoButton> self(this);
    emit Click();
    if (self)
        GoToURL();
}

void BriskoButton::UserControl_EnterFocus()
{
    g_HasFocus = true;
    Refresh();
}

void BriskoButton::UserControl_ExitFocus()
{
    g_HasFocus = false;
    // The release may go to another control, so a press in progress is dropped here, or the face
    // would stay down.
    g_Pressed = false;
    // The key that went down here comes up in another window: it no longer
    // holds this button.
    g_KeyHeld = false;
    Refresh();
}

void BriskoButton::puntero_dentro(int Shift)
{
    QPointer<BriskoButton> self(this);
    // Set before the signal and the event loop run, so that a move handled meanwhile does not
    // start the hover a second time.
    g_Hover = true;
    if (!m_hoverPicture.isNull())
        m_currentPicture = m_hoverPicture;
    emit MouseIn(Shift);
    if (!self)
        return;
    Refresh();
    // Lets the hover look appear before the sound starts. Other handlers can run in here and
    // delete the button, hence the second check.
    services().processEvents();
    if (!self)
        return;
    reproduce_sonido_boton(m_soundOver);
}

void BriskoButton::puntero_fuera()
{
    QPointer<BriskoButton> self(this);
    g_Hover = false;
    m_currentPicture = m_normalPicture;
    // A leave event carries no modifier keys, so the shift state of the last mouse press is
    // reported.
    emit MouseOut(g_LastShift);
    if (!self)
        return;
    Refresh();
    if (g_Pressed) {
        // Shown unpressed while the pointer is away; still pressed until the release.
        g_Pressed = false;
        Refresh();
        // With the flag back up, a pointer that returns before the release finds the face pressed
        // again through the Refresh in puntero_dentro.
        g_Pressed = true;
    }
}

void BriskoButton::abre_documento_shell(const QString& enlace)
{
    if (enlaceWebOCorreo(enlace))
        services().openDocument(enlace);
}

bool BriskoButton::reproduce_sonido_boton(const QString& fichero)
{
    if (fichero.isEmpty())
        return false;
    // A bare name such as over.wav is looked up in the program folder; an absolute path is used as
    // it stands. True means that the file exists and was handed to the player, not that it was
    // heard.
    const QString ruta = QDir::isRelativePath(fichero) ? inProgramFolder(fichero) : fichero;
    if (!QFileInfo(ruta).isFile())
        return false;
    services().playSound(ruta);
    return true;
}

// ---- Layout and painting ----------------------------------------------------

void BriskoButton::resizeEvent(QResizeEvent*) { UserControl_Resize(); }

void BriskoButton::UserControl_Resize()
{
    // At least 150 twips each way.
    const int least = twipsToPixels(150);
    // On a visible button resize() leads back into this method through resizeEvent. That inner
    // call finds both sides large enough, so it goes no deeper. If 150 twips make 10 pixels, 8 x
    // 40 becomes 10 x 40.
    if (width() < least || height() < least)
        resize(std::max(width(), least), std::max(height(), least));
    g_FocusRect = { 2, 2, width() - 2, height() - 2 };
    Refresh();
}

void BriskoButton::paintEvent(QPaintEvent*)
{
    // Covers a paint that comes before any redraw at the present size. Refresh asks for another
    // paint, but the sizes then agree and it ends there.
    if (m_face.size() != size())
        Refresh();
    QPainter p(this);
    p.drawImage(0, 0, m_face);
}

void BriskoButton::setSurfaceBack(OleColor color)
{
    m_surfaceBack = color;
    // Fills the whole face and wipes what was drawn, so in Refresh it must come before the drawing
    // steps.
    if (!m_face.isNull())
        m_face.fill(colorOf(color));
}

void BriskoButton::calcula_disposicion_boton()
{
    const int W = width();
    const int H = height();
    // Four pixels on each side are kept for the border and the focus rectangle: a button of 108 x
    // 48 has an inner area of 100 x 40 from (4, 4).
    g_InnerRect = { 4, 4, W - 4, H - 4 };
    const int iw = g_InnerRect.width();
    const int ih = g_InnerRect.height();
    const int pw = m_pictureWidth;
    const int ph = m_pictureHeight;

    if (m_currentPicture.isNull()) {
        g_CaptionRect = g_InnerRect;
        calcula_rect_texto_boton();
        return;
    }
    // A picture alone is centred: with an inner width of 100 and a picture 32 wide, left is 4 + 68
    // / 2 = 38. The old caption rectangle stays but is not used, since an empty caption is not
    // drawn.
    if (m_caption.isEmpty()) {
        const int left = 4 + (iw - pw) / 2;
        const int top = 4 + (ih - ph) / 2;
        g_PictureRect = { left, top, left + pw, top + ph };
        return;
    }
    g_CaptionRect = g_InnerRect;
    // Called here for the size of the wrapped caption. The cases below give it a new place; an
    // unlisted position keeps the centred one, and the picture its previous rectangle.
    calcula_rect_texto_boton();
    const int tw = g_CaptionRect.width();
    const int th = g_CaptionRect.height();
    auto place = [](int left, int top, int w, int h) { return ButtonRect { left, top, left + w, top + h }; };
    // Picture and caption are centred as one group with a gap of 4. With an inner area of 100 x
    // 40, a 16 x 16 picture and a 40 x 14 caption, the picture above starts at 4 + (40 - 34) / 2 =
    // 7 and the caption at 27; on the left, the picture starts at 4 + (100 - 60) / 2 = 24 and the
    // caption at 44. A group that is too large overhangs on both sides.
    switch (m_picturePosition) {
    case PictureAbove:
        g_PictureRect = place(4 + (iw - pw) / 2, 4 + (ih - (ph + 4 + th)) / 2, pw, ph);
        g_CaptionRect = place(4 + (iw - tw) / 2, g_PictureRect.bottom + 4, tw, th);
        break;
    case PictureLeft:
        g_PictureRect = place(4 + (iw - (4 + pw + tw)) / 2, 4 + (ih - ph) / 2, pw, ph);
        g_CaptionRect = place(g_PictureRect.right + 4, 4 + (ih - th) / 2, tw, th);
        break;
    case PictureRight:
        g_CaptionRect = place(4 + (iw - (4 + pw + tw)) / 2, 4 + (ih - th) / 2, tw, th);
        g_PictureRect = place(g_CaptionRect.right + 4, 4 + (ih - ph) / 2, pw, ph);
        break;
    case PictureBelow:
        g_CaptionRect = place(4 + (iw - tw) / 2, 4 + (ih - (4 + ph + th)) / 2, tw, th);
        g_PictureRect = place(4 + (iw - pw) / 2, g_CaptionRect.bottom + 4, pw, ph);
        break;
    default:
        break;
    }
}

// Plain, unsmoothed letters, as the classic face draws its caption.
QFont BriskoButton::fuente_rotulo() const
{
    QFont plain = font();
    plain.setStyleStrategy(QFont::NoAntialias);
    return plain;
}

void BriskoButton::calcula_rect_texto_boton()
{
    // Word-wrapped within the starting width, less a margin of one average
    // character on each side; then centred in the inner area.
    // Measured in the letters it is drawn with (unsmoothed), whose widths
    // may differ from the smoothed ones: a caption measured in the others
    // can break a word onto a line the face then leaves out.
    const QFontMetrics fm(fuente_rotulo());
    m_captionMargin = fm.averageCharWidth();
    int w = 0;
    int h = 0;
    m_captionWrapWidth = 0;
    if (!m_caption.isEmpty()) {
        // g_CaptionRect must hold the starting area on entry. At least 1 is kept for buttons
        // narrower than the margins.
        const int wrap = std::max(1, g_CaptionRect.width() - 2 * m_captionMargin);
        // The height of 1 << 20 is in effect unlimited, so the wrapped text is measured whole.
        const QRect br = fm.boundingRect(QRect(0, 0, wrap, 1 << 20),
            Qt::TextWordWrap | Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop, m_caption);
        // The width found, not the one offered, is kept for dibuja_texto_boton, so that centring
        // happens within the text's own box. With 100 to start and a margin of 6, the wrap is 88;
        // text 50 wide gives a rectangle of 62 that starts at 4 + 38 / 2 = 23.
        m_captionWrapWidth = br.width();
        w = br.width() + 2 * m_captionMargin;
        h = br.height();
    }
    const int left = g_InnerRect.left + (g_InnerRect.width() - w) / 2;
    const int top = g_InnerRect.top + (g_InnerRect.height() - h) / 2;
    g_CaptionRect = { left, top, left + w, top + h };
}

void BriskoButton::dibuja_imagen_boton()
{
    if (m_currentPicture.isNull())
        return;
    ButtonRect r = g_PictureRect;
    // Picture and caption both move one pixel down and right while pressed; the stored rectangles
    // stay as laid out.
    if (g_Pressed)
        r = { r.left + 1, r.top + 1, r.right + 1, r.bottom + 1 };

    // The picture goes first, at its own size, into a buffer cleared to the
    // buffer's back colour; the buffer is then stretched onto the face.
    const QSize natural = naturalSize(m_currentPicture);
    if (natural.isEmpty())
        return;
    QImage buffer(natural, QImage::Format_RGB32);
    // Transparent parts of the picture take this colour, so it has to match the face for the
    // present state.
    buffer.fill(colorOf(m_bufferBack));
    {
        QPainter bp(&buffer);
        if (isEnabled()) {
            bp.drawPixmap(QRect(QPoint(0, 0), natural), m_currentPicture);
        } else {
            QStyleOption opt;
            opt.initFrom(this);
            // The greyed picture comes from the widget's style, using the palette and state taken
            // from this button.
            const QPixmap disabled = style()->generatedIconPixmap(QIcon::Disabled, m_currentPicture, &opt);
            bp.drawPixmap(QRect(QPoint(0, 0), natural), disabled);
        }
    }
    if (r.width() <= 0 || r.height() <= 0)
        return;
    QPainter p(&m_face);
    p.drawImage(r.toQRect(), buffer);
}

void BriskoButton::dibuja_texto_boton()
{
    if (m_caption.isEmpty())
        return;
    ButtonRect r = g_CaptionRect;
    if (g_Pressed)
        r = { r.left + 1, r.top + 1, r.right + 1, r.bottom + 1 };

    QPainter p(&m_face);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(fuente_rotulo());
    auto draw = [&](const ButtonRect& at, OleColor color) {
        p.save();
        p.setClipRect(at.toQRect());
        p.setPen(colorOf(color));
        // The same wrap width and flags as in the measurement, so the lines break at the same
        // places. The clip keeps the text within the caption rectangle.
        const QRect text(at.left + m_captionMargin, at.top, m_captionWrapWidth, at.height());
        p.drawText(text, Qt::TextWordWrap | Qt::TextShowMnemonic | Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
            m_caption);
        p.restore();
    };
    if (isEnabled()) {
        draw(r, m_surfaceFore);
    } else {
        // Embossed: a light copy one pixel lower right, the shadow on top.
        draw({ r.left + 1, r.top + 1, r.right + 1, r.bottom + 1 }, syscolor::Highlight3D);
        draw(r, syscolor::ButtonShadow);
    }
}

void BriskoButton::dibuja_rect_foco()
{
    // A dotted rectangle that inverts the pixels under it.
    const ButtonRect& f = g_FocusRect;
    auto invert = [this](int x, int y) {
        // The mask flips the three colour bytes and leaves the top byte alone. Points off the face
        // are skipped, which matters on very small buttons.
        if (m_face.rect().contains(x, y))
            m_face.setPixel(x, y, m_face.pixel(x, y) ^ 0x00FFFFFF);
    };
    for (int x = f.left; x < f.right; x += 2) {
        invert(x, f.top);
        invert(x, f.bottom - 1);
    }
    // The sides begin two pixels down and stop before the last row, because the horizontal dots
    // already own those corners: inverting a pixel twice would bring its old colour back.
    for (int y = f.top + 2; y < f.bottom - 1; y += 2) {
        invert(f.left, y);
        invert(f.right - 1, y);
    }
}

// A one-pixel frame with both corners included, given in either order: from 0 to 9 is 10 pixels.
// Sides that fall off the image are dropped by fillClipped, which dibuja_boton uses to draw half
// frames.
void BriskoButton::outline(int x1, int y1, int x2, int y2, OleColor color)
{
    const QRgb c = colorOf(color).rgb();
    const int l = std::min(x1, x2);
    const int r = std::max(x1, x2);
    const int t = std::min(y1, y2);
    const int b = std::max(y1, y2);
    fillClipped(m_face, QRect(l, t, r - l + 1, 1), c);
    fillClipped(m_face, QRect(l, b, r - l + 1, 1), c);
    fillClipped(m_face, QRect(l, t, 1, b - t + 1), c);
    fillClipped(m_face, QRect(r, t, 1, b - t + 1), c);
}

void BriskoButton::line(int x1, int y1, int x2, int y2, OleColor color)
{
    // Only the straight horizontal and vertical lines the borders use.
    const QRgb c = colorOf(color).rgb();
    // Both ends are included. A slanted pair of points would fill the whole rectangle between
    // them.
    const int l = std::min(x1, x2);
    const int t = std::min(y1, y2);
    fillClipped(m_face, QRect(l, t, std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1), c);
}

void BriskoButton::dibuja_boton()
{
    using namespace syscolor;
    // Later frames cover earlier ones, so the order of the calls makes the bevel. For W = 100 and
    // H = 30, a frame from (0, 0) to (W, H) shows just its top and left sides, as column 100 and
    // row 30 are off the face; one from (-1, -1) to (W - 1, H - 1) shows just the right and bottom
    // sides, at column 99 and row 29.
    const int W = width();
    const int H = height();

    // The XP look is a plain frame in one colour, the text colour when hovered or pressed, and
    // skips the classic borders altogether.
    if (m_xpStyle) {
        if (!g_Pressed && g_Hover) {
            outline(0, 0, W - 1, H - 1, m_surfaceFore);
            outline(0, 0, W, H, m_surfaceFore);
        } else if (g_Pressed) {
            outline(0, 0, W - 1, H - 1, m_surfaceFore);
            outline(0, 0, W, H, m_surfaceFore);
        } else {
            outline(0, 0, W - 1, H - 1, Highlight3D);
            outline(0, 0, W, H, Highlight3D);
        }
        return;
    }

    if (!m_borderEdged) {
        // Sunken in two rings: dark shadow outside and shadow inside at the top and left,
        // highlight outside and light inside at the bottom and right.
        if (g_Pressed && !m_quitarBordes) {
            outline(1, 1, W - 1, H - 1, ButtonShadow);
            outline(0, 0, W - 2, H - 2, Light3D);
            outline(0, 0, W, H, DarkShadow3D);
            outline(-1, -1, W - 1, H - 1, Highlight3D);
        }
        // Raised by one pixel: highlight at the top and left, shadow at the bottom and right. A
        // button with Raised set has the same edge at rest.
        if (!g_Pressed && g_Hover && !m_quitarBordes) {
            outline(0, 0, W - 1, H - 1, ButtonShadow);
            outline(0, 0, W, H, Highlight3D);
        }
        if (m_raised && !g_Pressed && !g_Hover) {
            outline(0, 0, W - 1, H - 1, ButtonShadow);
            outline(0, 0, W, H, Highlight3D);
        }
        // Drawn after the others, so its outer ring wins, even on a pressed default button.
        // quitarBordes removes the pressed and hover edges but not this one.
        if (m_default || (g_HasFocus && m_showBorderOnFocus && m_raised && !g_Pressed)) {
            outline(0, 0, W - 2, H - 2, ButtonShadow);
            outline(0, 0, W, H, Highlight3D);
            outline(-1, -1, W - 1, H - 1, DarkShadow3D);
        }
        return;
    }

    // What remains after all five frames is a groove: shadow on the outer top and left with
    // highlight just inside, and shadow on the inner bottom and right with highlight outside.
    outline(0, 0, W - 1, H - 1, ButtonShadow);
    outline(1, 1, W - 2, H - 2, Highlight3D);
    outline(0, 0, W, H, DarkShadow3D);
    outline(0, 0, W - 1, H - 1, Highlight3D);
    outline(0, 0, W - 2, H - 2, ButtonShadow);
    if (g_Pressed) {
        outline(1, 1, W - 1, H - 1, ButtonShadow);
        outline(0, 0, W, H, DarkShadow3D);
        outline(-1, -1, W - 1, H - 1, Highlight3D);
        // The corner at 1.5 is drawn at 2.
        outline(2, 2, W - 2, H - 2, DarkShadow3D);
    }
    // A raised edge inside the groove, for hover or for focus alone, so the focused button stands
    // out even without the dotted rectangle.
    if (!g_Pressed && (g_Hover || g_HasFocus)) {
        line(2, 2, W - 4, 2, Highlight3D);
        line(2, 2, 2, H - 3, Highlight3D);
        outline(0, 0, W - 3, H - 3, DarkShadow3D);
    }
}

} // namespace vq::controls
