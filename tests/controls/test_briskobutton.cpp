// The flat button: its stored properties, the layout of picture and caption,
// the painted faces, and its mouse, keyboard, hover, sound and link rules.
#include "controls/briskobutton.h"
#include "platform/error.h"
#include "tests/support/impresionqt.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace vq::controls;


namespace {

// The eight colours are all different, so a single pixel read from the painted face tells which
// palette role drew it.
const QColor kFace(212, 208, 200);
const QColor kText(10, 20, 30);
const QColor kHighlight(10, 36, 106);
const QColor kHighlightText(250, 250, 250);
const QColor kShadow(128, 128, 128); // button shadow
const QColor kHi3D(255, 255, 255); // 3D highlight
const QColor kDark3D(40, 40, 40); // 3D dark shadow
const QColor kLight3D(230, 230, 230); // 3D light

QPixmap solid(int w, int h, const QColor& c)
{
    // A new QPixmap holds undefined pixels until it is filled, so the fill is what makes later
    // colour comparisons reliable.
    QPixmap pm(w, h);
    pm.fill(c);
    return pm;
}

// A form holding one button, with known system colours, and scripted window
// services that record the sounds and links.
class BriskoTest : public ::testing::Test {
protected:
    // Palette, files and handlers are ready before the form is shown. Signals are logged as text
    // lines, so a test can compare both the values a signal carried and the order in which signals
    // arrived.
    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        QPalette pal = form->palette();
        // Setting all three groups keeps the expected colours the same whether the test window is
        // active, inactive or holds a disabled button.
        for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
            pal.setColor(group, QPalette::Button, kFace);
            pal.setColor(group, QPalette::ButtonText, kText);
            pal.setColor(group, QPalette::Highlight, kHighlight);
            pal.setColor(group, QPalette::HighlightedText, kHighlightText);
            pal.setColor(group, QPalette::Dark, kShadow);
            pal.setColor(group, QPalette::Light, kHi3D);
            pal.setColor(group, QPalette::Shadow, kDark3D);
            pal.setColor(group, QPalette::Midlight, kLight3D);
        }
        form->setPalette(pal);
        form->resize(300, 200);
        button = new BriskoButton(form.get(), "btnAceptar");
        button->setGeometry(10, 10, W, H);
        // A new button takes its object name as caption. Emptying it keeps text off the centre
        // pixel and lets a picture be laid out alone.
        button->setCaption(QString());
        // These are the initial SoundOver and SoundClick names. A sound is only played when its
        // file exists, so without them the hover and click tests would record nothing.
        touch("over.wav");
        touch("click.wav");
        log.clear();
        QObject::connect(button, &BriskoButton::Click, [this] { log << "Click"; });
        QObject::connect(button, &BriskoButton::MouseDown,
            [this](int b, int s, double, double) { log << QString("MouseDown %1 %2").arg(b).arg(s); });
        QObject::connect(button, &BriskoButton::MouseUp,
            [this](int b, int s, double, double) { log << QString("MouseUp %1 %2").arg(b).arg(s); });
        QObject::connect(button, &BriskoButton::MouseIn, [this](int s) { log << QString("MouseIn %1").arg(s); });
        QObject::connect(button, &BriskoButton::MouseOut, [this](int s) { log << QString("MouseOut %1").arg(s); });
        QObject::connect(button, &BriskoButton::KeyDown, [this](int k, int) { log << QString("KeyDown %1").arg(k); });
        QObject::connect(button, &BriskoButton::KeyUp, [this](int k, int) { log << QString("KeyUp %1").arg(k); });
        QObject::connect(button, &BriskoButton::KeyPress, [this](int k) { log << QString("KeyPress %1").arg(k); });
        form->show();
        // Showing the form may already trigger window services, for instance if the pointer
        // happens to be over it, so the record starts empty for the test body.
        env.windows().clear();
    }

    // Members are destroyed in reverse order, which would take the log before the form. Destroying
    // the form here takes the button down while the log its handlers write to still exists.
    void TearDown() override { form.reset(); }

    void touch(const QString& name)
    {
        QFile f(env.path(name));
        // A failed ASSERT returns from this helper only. The test is marked as failed, but SetUp
        // carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }

    // Reads the button's own painted image rather than the screen. QColor built from a pixel value
    // drops alpha, so the result compares equal to the opaque constants above.
    QColor px(int x, int y) const { return QColor(button->face().pixel(x, y)); }
    // This is the pixel (50, 20), the middle only while the button keeps its initial 100 by 40
    // size.
    QColor centre() const { return px(W / 2, H / 2); }

    // Returns the texts of one kind of recorded call, in the order they were made; the tests ask
    // for "sound" and "document".
    QStringList shown(const QString& kind)
    {
        QStringList out;
        for (const auto& s : env.windows().shown())
            if (s.kind == kind)
                out << s.text;
        return out;
    }

    void hover() { QTest::mouseMove(button, QPoint(W / 2, H / 2)); }
    // Delivers the leave event directly, so the hover ends without moving the pointer to another
    // place.
    void leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(button, &e);
    }
    // Sends the key straight to the button at once, without needing focus or an active window. The
    // autoRepeat flag imitates the events of a key that is held down.
    void key(QEvent::Type type, int k, const QString& text, bool autoRepeat = false)
    {
        QKeyEvent e(type, k, Qt::NoModifier, text, autoRepeat);
        QApplication::sendEvent(button, &e);
    }

    static constexpr int W = 100;
    static constexpr int H = 40;
    // Declared before the form so that it is destroyed after it.
    vq::test::TestEnvironment env;
    std::unique_ptr<QWidget> form;
    // Owned by the form as its child; the fixture does not delete it.
    BriskoButton* button = nullptr;
    QStringList log;
};

// ---- Properties and persistence ---------------------------------------------

TEST_F(BriskoTest, NewButtonHasInitialValuesAndStoresOnlyEnabled)
{
    BriskoButton b(form.get(), "btnSalir");
    EXPECT_EQ(b.Caption(), "btnSalir");
    EXPECT_TRUE(b.Enabled());
    EXPECT_EQ(b.BackColor(), 0x8000000Fu);
    EXPECT_EQ(b.ForeColor(), 0x80000012u);
    EXPECT_EQ(b.XPColor_Pressed(), 0x80000014u);
    EXPECT_EQ(b.XPColor_Hover(), 0x80000016u);
    EXPECT_EQ(b.PicturePosition(), 1);
    EXPECT_EQ(b.PictureWidth(), 32);
    EXPECT_EQ(b.PictureHeight(), 32);
    EXPECT_EQ(b.PictureSize(), 1);
    EXPECT_EQ(b.SoundOver().toString(), "over.wav");
    EXPECT_EQ(b.SoundClick(), "click.wav");
    EXPECT_TRUE(b.Picture().isNull());
    EXPECT_FALSE(b.RAISED() || b.BorderEdged() || b.XPStyle() || b.XPDefaultColors() || b.quitarBordes()
        || b.ShowFocusRect() || b.ShowBorderOnFocus());

    PropertyBag bag;
    b.writeProperties(bag);
    // Enabled is written even at its initial value true, because a definition without the key is
    // read as disabled. The other properties are left out while they hold their initial values.
    EXPECT_EQ(bag.names(), QStringList({ "Enabled" }));
    EXPECT_EQ(bag.value("Enabled"), QVariant(true));
}

TEST_F(BriskoTest, DefinitionWithoutKeysLoadsDefaultsAndDisabled)
{
    BriskoButton b(form.get(), "btnSalir");
    // Caption and XPStyle are changed first to show that reading resets a property whose key is
    // absent instead of keeping its current value. The caption falls back to the object name.
    b.setCaption("Otro");
    b.setXPStyle(true);
    b.readProperties(PropertyBag());
    EXPECT_FALSE(b.Enabled());
    EXPECT_EQ(b.Caption(), "btnSalir");
    EXPECT_FALSE(b.XPStyle());
    EXPECT_EQ(b.SoundClick(), "click.wav");
    EXPECT_EQ(b.PictureWidth(), 32);
}

// Each property is given a value different from its initial one, since unchanged values other than
// Enabled are not written and would go untested.
TEST_F(BriskoTest, EveryPropertySurvivesWritingAndReading)
{
    BriskoButton b(form.get(), "btnA");
    QFont f = b.font();
    f.setPointSize(f.pointSize() + 3);
    f.setBold(true);
    b.setFont(f);
    b.setCaption("Cobrar");
    b.setPicturePosition(3);
    b.setPicture(solid(20, 10, Qt::red));
    // Besides storing 0, this sets the picture area to 16 by 16, which is why PictureWidth and
    // PictureHeight also appear in the bag.
    b.setPictureSize(0);
    b.setPictureHover(solid(5, 5, Qt::blue));
    b.setEnabled(false);
    b.setMousePointer(11);
    b.setShowBorderOnFocus(true);
    b.setShowFocusRect(true);
    b.setQuitarBordes(true);
    b.setRAISED(true);
    b.setBorderEdged(true);
    b.setUrl("https://example.com");
    b.setXPStyle(true);
    b.setXPColor_Pressed(rgbColor(1, 2, 3));
    b.setXPColor_Hover(rgbColor(4, 5, 6));
    b.setXPDefaultColors(true);
    b.setBackColor(rgbColor(7, 8, 9));
    b.setForeColor(0x80000008);
    b.setSoundOver(QString("a.wav"));
    b.setSoundClick("b.wav");

    PropertyBag bag;
    b.writeProperties(bag);
    // List equality also checks the order of writing. The stored names are the file's keys and can
    // differ from the accessors: RAISED is stored as "Raised" and Url as "URL".
    EXPECT_EQ(bag.names(),
        QStringList({ "Caption", "PicturePosition", "Picture", "PictureWidth", "PictureHeight", "PictureSize",
            "PictureHover", "Enabled", "Font", "MousePointer", "ShowBorderOnFocus", "ShowFocusRect", "quitarBordes",
            "Raised", "BorderEdged", "URL", "XPStyle", "XPColor_Pressed", "XPColor_Hover", "XPDefaultColors",
            "BackColor", "ForeColor", "SoundOver", "SoundClick" }));

    BriskoButton c(form.get(), "btnB");
    c.readProperties(bag);
    EXPECT_EQ(c.Caption(), "Cobrar");
    EXPECT_EQ(c.PicturePosition(), 3);
    EXPECT_EQ(c.Picture().size(), QSize(20, 10));
    // The 16 by 16 area comes from PictureSize 0, not from the picture, which is 20 by 10 and
    // keeps that size.
    EXPECT_EQ(c.PictureWidth(), 16);
    EXPECT_EQ(c.PictureHeight(), 16);
    EXPECT_EQ(c.PictureSize(), 0);
    EXPECT_EQ(c.PictureHover().size(), QSize(5, 5));
    EXPECT_FALSE(c.Enabled());
    EXPECT_EQ(c.font(), f);
    EXPECT_EQ(c.MousePointer(), 11);
    EXPECT_TRUE(c.ShowBorderOnFocus() && c.ShowFocusRect() && c.quitarBordes() && c.RAISED() && c.BorderEdged());
    EXPECT_EQ(c.Url(), "https://example.com");
    EXPECT_TRUE(c.XPStyle() && c.XPDefaultColors());
    EXPECT_EQ(c.XPColor_Pressed(), rgbColor(1, 2, 3));
    EXPECT_EQ(c.XPColor_Hover(), rgbColor(4, 5, 6));
    EXPECT_EQ(c.BackColor(), rgbColor(7, 8, 9));
    // The system colour number comes back as it was stored, not turned into the RGB value it
    // currently stands for.
    EXPECT_EQ(c.ForeColor(), 0x80000008u);
    EXPECT_EQ(c.SoundOver().toString(), "a.wav");
    EXPECT_EQ(c.SoundClick(), "b.wav");

    // Reading back and writing again gives the same definition.
    PropertyBag again;
    c.writeProperties(again);
    again.set("Caption", bag.value("Caption"));
    EXPECT_EQ(again.names(), bag.names());
}

TEST_F(BriskoTest, SettersMarkTheirStoredName)
{
    QStringList changed;
    QObject::connect(button, &BriskoButton::propertyChanged, [&](const QString& n) { changed << n; });
    button->setRAISED(true);
    button->setUrl("http://x");
    button->setPictureSize(0);
    button->setSoundOver(QString("x.wav"));
    button->setXPColor_Hover(0);
    button->setEnabled(false);
    // Notifications use the stored key, not the setter's name. setPictureSize(0) also changes
    // width and height from 32 to 16, yet it reports only "PictureSize".
    EXPECT_EQ(changed, QStringList({ "Raised", "URL", "PictureSize", "SoundOver", "XPColor_Hover", "Enabled" }));
}

TEST_F(BriskoTest, SomeSettersShowOnlyAtTheNextRefresh)
{
    // The copy keeps its pixels when the button later repaints, because QImage detaches shared
    // data on writing.
    const QImage before = button->face();
    button->setRAISED(true);
    button->setXPColor_Hover(rgbColor(0, 255, 0));
    button->setPictureHover(solid(8, 8, Qt::red));
    EXPECT_EQ(button->face(), before);
    button->Refresh();
    EXPECT_EQ(px(0, H / 2), kHi3D); // raised border
}

TEST_F(BriskoTest, PictureSizeSetsThePictureArea)
{
    struct Case {
        int size;
        bool picture;
        QSize expected;
    };
    // The width and height start at 7 and 9, which match no preset, so a changed size must come
    // from setPictureSize. Size 2 takes the picture's own 48 by 24, or falls back to 32 by 32 when
    // there is no picture.
    const Case cases[] = {
        { 0, false, { 16, 16 } }, { 1, false, { 32, 32 } }, { 2, false, { 32, 32 } }, { 2, true, { 48, 24 } },
        { 5, false, { 7, 9 } }, // any other value leaves the sizes
    };
    for (const auto& c : cases) {
        BriskoButton b(form.get(), "b");
        b.setPictureWidth(7);
        b.setPictureHeight(9);
        if (c.picture)
            b.setPicture(solid(48, 24, Qt::red));
        b.setPictureSize(c.size);
        EXPECT_EQ(QSize(b.PictureWidth(), b.PictureHeight()), c.expected) << c.size;
        // The number is stored as given, even a value such as 5 that has no effect on the area.
        EXPECT_EQ(b.PictureSize(), c.size);
    }

    // With the picture's own size, a new picture brings its size along.
    button->setPictureSize(2);
    button->setPicture(solid(12, 20, Qt::red));
    EXPECT_EQ(QSize(button->PictureWidth(), button->PictureHeight()), QSize(12, 20));
}

TEST_F(BriskoTest, VersionIgnoresAssignment)
{
    const QString v = button->Version();
    button->setVersion("9.9");
    EXPECT_EQ(button->Version(), v);
    EXPECT_FALSE(v.isEmpty());
}

TEST_F(BriskoTest, FormPlacesButtonFromItsDefinition)
{
    // Position and size are in units of which 15 make one pixel: Left 150 gives 10, Top 300 gives
    // 20, Width 1500 gives 100 and Height 600 gives 40. Enabled must be present, since its absence
    // would leave the button disabled.
    const PropertyBag def { { "Name", "btnCobrar" }, { "Left", 150 }, { "Top", 300 }, { "Width", 1500 },
        { "Height", 600 }, { "Default", true }, { "Enabled", true }, { "PicturePosition", 0 } };
    // The factory returns a plain pointer to a child of the form. Deleting it here first is
    // allowed, because a destroyed Qt child removes itself from its parent.
    std::unique_ptr<BriskoButton> b(createBriskoButton(form.get(), def));
    EXPECT_EQ(b->objectName(), "btnCobrar");
    EXPECT_EQ(b->Caption(), "btnCobrar");
    EXPECT_EQ(b->geometry(), QRect(10, 20, 100, 40));
    EXPECT_TRUE(b->isDefault());
    EXPECT_FALSE(b->isCancel());
    EXPECT_TRUE(b->Enabled());
    EXPECT_EQ(b->PicturePosition(), 0);
    EXPECT_EQ(b->parentWidget(), form.get());

    // A value out of range in the definition is an error for the form.
    PropertyBag bad = def;
    bad.set("PictureWidth", 40000);
    EXPECT_THROW(createBriskoButton(form.get(), bad), vq::VqError);
}

// ---- Layout -------------------------------------------------------------------

TEST_F(BriskoTest, CaptionAloneIsWrappedAndCentred)
{
    button->resize(80, 100);
    button->setCaption("Cobrar la cuenta de la mesa");
    const ButtonRect c = button->captionRect();
    const QFontMetrics fm(button->font());
    // The layout keeps a margin of 4 pixels on all sides: 80 by 100 leaves 72 by 92 for the
    // content. The right and bottom values lie one past the last pixel.
    EXPECT_EQ(button->innerRect(), (ButtonRect { 4, 4, 76, 96 }));
    EXPECT_LE(c.width(), 72);
    EXPECT_GT(c.height(), fm.height()); // more than one line
    // The caption is centred inside the margin with integer division. A width of 61, for example,
    // gives 4 + 11 / 2 = 9. Deriving the expectation from the measured size keeps the test
    // independent of the installed font.
    EXPECT_EQ(c.left, 4 + (72 - c.width()) / 2);
    EXPECT_EQ(c.top, 4 + (92 - c.height()) / 2);
}

// "&Cancelar" shows Cancelar with the C underlined, not the ampersand: the
// caption is measured as it is drawn.
TEST_F(BriskoTest, AmpersandMarksTheAccessKey)
{
    button->resize(200, 60);
    button->setCaption("Cancelar");
    const int sin = button->captionRect().width();
    button->setCaption("&Cancelar");
    EXPECT_EQ(button->captionRect().width(), sin);
}

TEST_F(BriskoTest, PictureAloneIsCentredAndMayStartOutside)
{
    button->setPicture(solid(32, 32, Qt::red));
    // The inner area is 92 by 32, so the left edge is 4 + (92 - 32) / 2 = 34 and the top is 4 +
    // (32 - 32) / 2 = 4.
    EXPECT_EQ(button->pictureRect(), (ButtonRect { 34, 4, 66, 36 }));

    button->resize(60, 60);
    button->setPictureWidth(100);
    button->setPictureHeight(100);
    // An area larger than the button is neither shrunk nor moved inside. The inner size is 52, so
    // the start is 4 + (52 - 100) / 2 = -20, and the picture covers even the corner pixel.
    EXPECT_EQ(button->pictureRect(), (ButtonRect { -20, -20, 80, 80 }));
    EXPECT_EQ(px(0, 0), QColor(Qt::red));
}

// Positions 0 to 3 put the picture above, left of, right of and below the caption. Picture, a gap
// of 4 and caption are centred together along the stacking direction, and each one separately
// across it. In position 1 a caption 40 wide gives a block of 76: the picture starts at 4 + (152 -
// 76) / 2 = 42 and the caption at 42 + 32 + 4 = 78.
TEST_F(BriskoTest, PictureAndCaptionByPosition)
{
    button->resize(160, 120);
    button->setCaption("Cobrar");
    button->setPicture(solid(32, 32, Qt::red));
    const int iw = 152;
    const int ih = 112;
    const int pw = 32;
    const int ph = 32;
    for (int pos = 0; pos <= 3; ++pos) {
        button->setPicturePosition(pos);
        const ButtonRect p = button->pictureRect();
        const ButtonRect c = button->captionRect();
        const int tw = c.width();
        const int th = c.height();
        // An empty caption would be laid out by the rule for a picture alone, and the sums below
        // would not apply.
        ASSERT_GT(tw, 0);
        ASSERT_EQ(p.width(), pw);
        ASSERT_EQ(p.height(), ph);
        switch (pos) {
        case 0:
            EXPECT_EQ(p.top, 4 + (ih - (ph + 4 + th)) / 2);
            EXPECT_EQ(p.left, 4 + (iw - pw) / 2);
            EXPECT_EQ(c.top, p.bottom + 4);
            EXPECT_EQ(c.left, 4 + (iw - tw) / 2);
            break;
        case 1:
            EXPECT_EQ(p.top, 4 + (ih - ph) / 2);
            EXPECT_EQ(p.left, 4 + (iw - (4 + pw + tw)) / 2);
            EXPECT_EQ(c.top, 4 + (ih - th) / 2);
            EXPECT_EQ(c.left, p.right + 4);
            break;
        case 2:
            EXPECT_EQ(c.left, 4 + (iw - (4 + pw + tw)) / 2);
            EXPECT_EQ(c.top, 4 + (ih - th) / 2);
            EXPECT_EQ(p.left, c.right + 4);
            EXPECT_EQ(p.top, 4 + (ih - ph) / 2);
            break;
        case 3:
            EXPECT_EQ(c.top, 4 + (ih - (4 + ph + th)) / 2);
            EXPECT_EQ(c.left, 4 + (iw - tw) / 2);
            EXPECT_EQ(p.top, c.bottom + 4);
            EXPECT_EQ(p.left, 4 + (iw - pw) / 2);
            break;
        }
        // Checks the painted face as well, so the reported rectangle and the drawing cannot drift
        // apart.
        EXPECT_EQ(px(p.left + 1, p.top + 1), QColor(Qt::red)) << pos;
    }
}

TEST_F(BriskoTest, UnknownPicturePositionKeepsTheLastRectangle)
{
    // On a new control there is no rectangle yet, so no picture shows.
    BriskoButton fresh(form.get(), "x");
    fresh.resize(W, H);
    // The unknown position has to be set before the picture. In the other order the initial
    // position 1 would already have produced a rectangle to keep.
    fresh.setPicturePosition(7);
    fresh.setPicture(solid(32, 32, Qt::red));
    EXPECT_EQ(fresh.pictureRect(), ButtonRect {});
    EXPECT_FALSE(fresh.face().pixelColor(W / 2, H / 2) == QColor(Qt::red));

    button->setCaption("Cobrar");
    button->setPicture(solid(32, 32, Qt::red));
    const ButtonRect before = button->pictureRect();
    button->setPicturePosition(7);
    EXPECT_EQ(button->pictureRect(), before);
}

TEST_F(BriskoTest, TooSmallIsRaisedToTenPixels)
{
    // Each dimension is raised on its own: 5 becomes 10 while the height stays 30. The focus
    // rectangle lies 2 pixels inside the corrected size, not the requested one.
    button->resize(5, 30);
    EXPECT_EQ(button->size(), QSize(10, 30));
    EXPECT_EQ(button->focusRect(), (ButtonRect { 2, 2, 8, 28 }));
    button->resize(40, 3);
    EXPECT_EQ(button->size(), QSize(40, 10));
}

// ---- Painting -----------------------------------------------------------------

TEST_F(BriskoTest, BordersByState)
{
    // Each case names the colours of the two outermost columns on either side, since a border can
    // be up to two pixels deep there.
    enum State { Idle, Hover, Pressed };
    struct Case {
        const char* name;
        State state;
        bool quitar, raised, isDefault, edged;
        QColor x0, x1, xW2, xW1; // columns 0, 1, W-2 and W-1 at mid height
    };
    // Light on the left with dark on the right looks raised, and the reverse looks sunken. Hover
    // has a border one pixel deep, while pressed and default use two pixels on at least one side.
    // The quitar flag removes both the hover and the pressed border.
    const Case cases[] = {
        { "idle", Idle, false, false, false, false, kFace, kFace, kFace, kFace },
        { "hover", Hover, false, false, false, false, kHi3D, kFace, kFace, kShadow },
        { "pressed", Pressed, false, false, false, false, kDark3D, kShadow, kLight3D, kHi3D },
        { "hover without borders", Hover, true, false, false, false, kFace, kFace, kFace, kFace },
        { "pressed without borders", Pressed, true, false, false, false, kFace, kFace, kFace, kFace },
        { "raised", Idle, false, true, false, false, kHi3D, kFace, kFace, kShadow },
        { "default", Idle, false, false, true, false, kHi3D, kFace, kShadow, kDark3D },
        { "edged", Idle, false, false, false, true, kShadow, kHi3D, kShadow, kHi3D },
    };
    for (const auto& c : cases) {
        // The hover case leaves the pointer where the next button will appear. Without this move
        // the following button could start out hovered and draw the wrong border.
        QTest::mouseMove(form.get(), QPoint(290, 190)); // the pointer away from the new button
        BriskoButton b(form.get(), "b");
        b.setGeometry(0, 0, W, H);
        b.show();
        b.setCaption(QString());
        b.setQuitarBordes(c.quitar);
        b.setRAISED(c.raised);
        b.setDefault(c.isDefault);
        b.setBorderEdged(c.edged);
        if (c.state == Hover) {
            QTest::mouseMove(&b, QPoint(W / 2, H / 2));
            ASSERT_TRUE(b.isHovered());
        } else if (c.state == Pressed) {
            // Pressing with Space leaves the pointer out of it, so the pressed border is tested
            // without a hover. No release is needed, because the button is destroyed at the end of
            // the round.
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
            QApplication::sendEvent(&b, &down);
            ASSERT_TRUE(b.isPressed());
        }
        // Setters such as setRAISED do not repaint by themselves, so the face is brought up to
        // date before it is read.
        b.Refresh();
        const QImage& f = b.face();
        EXPECT_EQ(QColor(f.pixel(0, H / 2)), c.x0) << c.name;
        EXPECT_EQ(QColor(f.pixel(1, H / 2)), c.x1) << c.name;
        EXPECT_EQ(QColor(f.pixel(W - 2, H / 2)), c.xW2) << c.name;
        EXPECT_EQ(QColor(f.pixel(W - 1, H / 2)), c.xW1) << c.name;
    }
}

TEST_F(BriskoTest, EdgedHoverAddsInnerLines)
{
    button->setBorderEdged(true);
    hover();
    // These lines lie 2 pixels in from the edges, inside the two columns checked by
    // BordersByState: light at the top and left, dark at the right and bottom.
    EXPECT_EQ(px(W / 2, 2), kHi3D);
    EXPECT_EQ(px(2, H / 2), kHi3D);
    EXPECT_EQ(px(W - 3, H / 2), kDark3D);
    EXPECT_EQ(px(W / 2, H - 3), kDark3D);
}

TEST_F(BriskoTest, XPStyleColoursForHoverAndPress)
{
    button->setXPStyle(true);
    button->setBackColor(rgbColor(1, 2, 3));
    button->setForeColor(rgbColor(200, 0, 0));
    button->setXPColor_Hover(rgbColor(0, 150, 0));
    button->setXPColor_Pressed(rgbColor(0, 0, 150));
    EXPECT_EQ(centre(), QColor(1, 2, 3));
    EXPECT_EQ(px(0, H / 2), kHi3D);
    EXPECT_EQ(px(W - 1, H / 2), kHi3D);

    hover();
    EXPECT_EQ(centre(), QColor(0, 150, 0));
    // On hover the right border takes ForeColor; at rest it was the highlight colour on both
    // sides.
    EXPECT_EQ(px(W - 1, H / 2), QColor(200, 0, 0));

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(W / 2, H / 2));
    EXPECT_EQ(centre(), QColor(0, 0, 150));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(W / 2, H / 2));
    // The pointer is still over the button after the release, so the face returns to the hover
    // colour and not to BackColor.
    EXPECT_EQ(centre(), QColor(0, 150, 0));
}

TEST_F(BriskoTest, XPDefaultColorsLightenTheHighlight)
{
    button->setXPStyle(true);
    button->setXPDefaultColors(true);
    button->Refresh();

    // A keyboard press before any hover has no captured colour yet.
    key(QEvent::KeyPress, Qt::Key_Space, " ");
    // Pressing adds 160 to each channel of the captured highlight. With nothing captured the base
    // is 0, which gives this grey.
    EXPECT_EQ(centre(), QColor(160, 160, 160));
    // Without this release the button would still be pressed when the pointer enters, and the
    // hover colour could not be read.
    key(QEvent::KeyRelease, Qt::Key_Space, " ");

    hover();
    // Entering captures the highlight colour (10, 36, 106) and hovering adds 100 to each channel.
    EXPECT_EQ(centre(), QColor(110, 136, 206));
    EXPECT_EQ(px(W - 1, H / 2), kHighlightText);
    key(QEvent::KeyPress, Qt::Key_Space, " ");
    // Pressed adds 160 to the captured colour: 10 becomes 170, 36 becomes 196, and 106 would
    // become 266 but is limited to 255.
    EXPECT_EQ(centre(), QColor(170, 196, 255));
}

TEST_F(BriskoTest, PictureIsStretchedAndMovesWhenPressed)
{
    button->setPicture(solid(8, 8, Qt::red));
    button->setPictureWidth(16);
    button->setPictureHeight(16);
    const ButtonRect r = button->pictureRect();
    // The 8 by 8 picture fills the 16 by 16 area, starting at (100 - 16) / 2 = 42 and (40 - 16) /
    // 2 = 12. The last red pixel is (57, 27), as right and bottom are exclusive.
    EXPECT_EQ(r, (ButtonRect { 42, 12, 58, 28 }));
    EXPECT_EQ(px(r.left, r.top), QColor(Qt::red));
    EXPECT_EQ(px(r.right - 1, r.bottom - 1), QColor(Qt::red));
    EXPECT_EQ(px(r.right, r.bottom), kFace);

    key(QEvent::KeyPress, Qt::Key_Space, " ");
    // A pressed picture shifts right and down: its old first corner shows the face again, and the
    // pixel just past its old last corner is now covered.
    EXPECT_EQ(px(r.left, r.top), kFace);
    EXPECT_EQ(px(r.right, r.bottom), QColor(Qt::red));
}

TEST_F(BriskoTest, TransparentPartsOfThePictureShowTheBackColour)
{
    QPixmap pm(10, 10);
    pm.fill(Qt::transparent);
    button->setBackColor(rgbColor(0, 0, 255));
    button->setPicture(pm);
    // The default 32 by 32 picture area covers the centre, so this pixel lies within the
    // transparent picture and not beside it.
    EXPECT_EQ(centre(), QColor(0, 0, 255));
}

TEST_F(BriskoTest, DisabledButtonEmbossesItsCaption)
{
    button->resize(160, 60);
    // Thick upright strokes give pixels of the pure text colour. Smoothed edge pixels have mixed
    // colours and do not count as matches.
    button->setCaption("MMMM");
    auto count = [this](const QColor& c) {
        int n = 0;
        const QImage& f = button->face();
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x)
                n += QColor(f.pixel(x, y)) == c;
        return n;
    };
    EXPECT_GT(count(kText), 0);
    button->setEnabled(false);
    // The disabled caption is drawn in the shadow and 3D highlight colours, with nothing left in
    // the normal text colour.
    EXPECT_EQ(count(kText), 0);
    EXPECT_GT(count(kShadow), 0);
    EXPECT_GT(count(kHi3D), 0);

    button->setEnabled(true);
    // The caption is removed so that the picture is laid out alone and the sampled point is
    // certain to lie on it.
    button->setCaption(QString());
    button->setPicture(solid(8, 8, Qt::red));
    const ButtonRect r = button->pictureRect();
    EXPECT_EQ(px(r.left + 4, r.top + 4), QColor(Qt::red));
    button->setEnabled(false);
    EXPECT_NE(px(r.left + 4, r.top + 4), QColor(Qt::red));
}

TEST_F(BriskoTest, FocusRectangleWhenAsked)
{
    button->setShowFocusRect(true);
    // The focus event is sent directly, so the test does not depend on the window system
    // activating the form.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(button, &in);
    // The focus rectangle inverts what is under it: the face (212, 208, 200) becomes (43, 47, 55).
    const QColor inverted(255 - kFace.red(), 255 - kFace.green(), 255 - kFace.blue());
    EXPECT_EQ(px(2, 2), inverted);
    EXPECT_EQ(px(W - 4, H - 3), inverted);
    button->setShowFocusRect(false);
    // Switching the option off repaints at once, without a call to Refresh.
    EXPECT_EQ(px(2, 2), kFace);
}

// ---- Input --------------------------------------------------------------------

TEST_F(BriskoTest, LeftClickPressesPlaysAndClicks)
{
    QTest::mousePress(button, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 10));
    EXPECT_TRUE(button->isPressed());
    QTest::mouseRelease(button, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 10));
    EXPECT_FALSE(button->isPressed());
    // The left button is reported as 1 and Shift as 1. Click comes on release and before MouseUp,
    // so a Click handler runs before the release has been reported.
    EXPECT_EQ(log, QStringList({ "MouseDown 1 1", "Click", "MouseUp 1 1" }));
    EXPECT_EQ(shown("sound"), QStringList({ env.path("click.wav") }));
}

TEST_F(BriskoTest, RightButtonAndReleaseOutsideDoNotClick)
{
    QTest::mousePress(button, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(button->isPressed());
    QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    // The release at x = 105 lies outside the width of 100. The button still ends its press and
    // reports MouseUp, but neither clicks nor plays the sound.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(W + 5, 10));
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(log, QStringList({ "MouseDown 2 0", "MouseUp 2 0", "MouseDown 1 0", "MouseUp 1 0" }));
    EXPECT_TRUE(shown("sound").isEmpty());
}

TEST_F(BriskoTest, DoubleClickClicksTwice)
{
    // Qt delivers the second press of a quick pair as a double-click event instead of a press. The
    // button has to treat it as another press, or every second fast click would be lost.
    const QPointF at(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, {}, {});
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
    QApplication::sendEvent(button, &dbl);
    EXPECT_TRUE(button->isPressed());
    QApplication::sendEvent(button, &release);
    EXPECT_EQ(log.count("Click"), 2);
    EXPECT_EQ(log.count("MouseDown 1 0"), 2);
}

TEST_F(BriskoTest, HoverShowsHoverPictureAndLeavingRestores)
{
    const QPixmap normal = solid(8, 8, Qt::red);
    const QPixmap over = solid(8, 8, Qt::green);
    button->setPicture(normal);
    button->setPictureHover(over);
    // The Ctrl click sets the shift state that MouseOut will report later. Its own events and
    // sounds are then cleared, leaving only those of the hover.
    QTest::mousePress(button, Qt::LeftButton, Qt::ControlModifier, QPoint(10, 10));
    QTest::mouseRelease(button, Qt::LeftButton, Qt::ControlModifier, QPoint(10, 10));
    leave();
    log.clear();
    env.windows().clear();

    hover();
    EXPECT_TRUE(button->isHovered());
    // While hovered, Picture() itself returns the hover picture. The cache key shows that it is
    // the same pixmap, not just one of the same size.
    EXPECT_EQ(button->Picture().cacheKey(), over.cacheKey());
    EXPECT_EQ(shown("sound"), QStringList({ env.path("over.wav") }));
    hover(); // moving within does not enter again
    leave();
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(button->Picture().cacheKey(), normal.cacheKey());
    // MouseOut reports the shift state of the last press.
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log.first().startsWith("MouseIn"));
    EXPECT_EQ(log.last(), "MouseOut 2");
}

TEST_F(BriskoTest, PressedButtonLeftByThePointerShowsUnpressed)
{
    hover();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    // The button keeps its press while the pointer is away, since it may come back. Only the
    // drawing and the hover state change.
    QTest::mouseMove(button, QPoint(W + 20, 10));
    EXPECT_FALSE(button->isHovered());
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(px(0, H / 2), kFace); // no pressed border while away
    QTest::mouseMove(button, QPoint(10, 10));
    EXPECT_EQ(px(0, H / 2), kDark3D); // back over it: pressed again
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(log.count("Click"), 1);
}

TEST_F(BriskoTest, HidingEndsTheHover)
{
    hover();
    // No leave event is simulated here; hiding the button must end the hover and report MouseOut
    // on its own.
    button->hide();
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(log.last(), "MouseOut 0");

    // A closing window gets no events from its buttons.
    button->show();
    hover();
    log.clear();
    form->hide();
    EXPECT_FALSE(button->isHovered());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(BriskoTest, DisabledButtonDoesNotHover)
{
    button->setEnabled(false);
    // The enter event goes straight to the button, so the result depends on how the button handles
    // it and not on where the pointer is.
    QEnterEvent e(QPointF(10, 10), QPointF(10, 10), button->mapToGlobal(QPointF(10, 10)));
    QApplication::sendEvent(button, &e);
    EXPECT_FALSE(button->isHovered());
    EXPECT_TRUE(shown("sound").isEmpty());
}

TEST_F(BriskoTest, HeldEnterClicksOnce)
{
    key(QEvent::KeyPress, Qt::Key_Return, "\r");
    // The release and press pair marked as repeats must not count as the key coming up. The
    // repeated press still reports KeyDown, giving two of those, but only the first press clicks.
    key(QEvent::KeyRelease, Qt::Key_Return, "\r", true); // repeats of a held key
    key(QEvent::KeyPress, Qt::Key_Return, "\r", true);
    EXPECT_EQ(log.count("Click"), 1);
    EXPECT_EQ(log.count("KeyDown 13"), 2);
    key(QEvent::KeyRelease, Qt::Key_Return, "\r");
    key(QEvent::KeyPress, Qt::Key_Return, "\r");
    EXPECT_EQ(log.count("Click"), 2);
    key(QEvent::KeyRelease, Qt::Key_Return, "\r");

    // Any key held down blocks Enter until a key comes up.
    log.clear();
    key(QEvent::KeyPress, Qt::Key_A, "a");
    key(QEvent::KeyPress, Qt::Key_Return, "\r");
    EXPECT_EQ(log.count("Click"), 0);
    // The release of A lifts the block, even though the Enter pressed before it never came up.
    key(QEvent::KeyRelease, Qt::Key_A, "a");
    key(QEvent::KeyPress, Qt::Key_Return, "\r");
    EXPECT_EQ(log.count("Click"), 1);
    // KeyDown carries the key code, 65 for A, while KeyPress carries the character typed, 97 for a
    // small a.
    EXPECT_EQ(log.first(), "KeyDown 65");
    EXPECT_EQ(log.at(1), "KeyPress 97");
}

TEST_F(BriskoTest, SpaceClicksOnGoingDownAndStaysPressedUntilUp)
{
    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_TRUE(button->isPressed());
    // Unlike the mouse, which clicks on release, Space clicks as it goes down, and the Click
    // arrives before KeyDown and KeyPress.
    EXPECT_EQ(log, QStringList({ "Click", "KeyDown 32", "KeyPress 32" }));
    EXPECT_EQ(px(0, H / 2), kDark3D);
    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(log.last(), "KeyUp 32");
    EXPECT_EQ(px(0, H / 2), kFace);
}

TEST_F(BriskoTest, LosingFocusReleasesThePress)
{
    QLineEdit other(form.get());
    other.show();
    button->setFocus();
    QTest::keyPress(button, Qt::Key_Space);
    ASSERT_TRUE(button->isPressed());
    // The other field is never given focus; the loss is sent to the button directly, so the Space
    // release never reaches it.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(button, &out);
    EXPECT_FALSE(button->isPressed());
    // The key came up elsewhere; the next Enter clicks.
    key(QEvent::KeyPress, Qt::Key_Return, "\r");
    // One click came from Space and one from Enter. If losing focus did not also forget the held
    // key, Enter would be blocked as in HeldEnterClicksOnce.
    EXPECT_EQ(log.count("Click"), 2);
}

TEST_F(BriskoTest, KeysDeliveredAsDefaultOrCancel)
{
    struct Case {
        int keyAscii;
        bool enabled;
        int clicks;
    };
    // Enter (13) and Escape (27) click an enabled button. An ordinary character does not, and a
    // disabled button ignores even Enter.
    const Case cases[] = { { 13, true, 1 }, { 27, true, 1 }, { 'a', true, 0 }, { 13, false, 0 } };
    for (const auto& c : cases) {
        log.clear();
        button->setEnabled(c.enabled);
        button->UserControl_AccessKeyPress(c.keyAscii);
        EXPECT_EQ(log.count("Click"), c.clicks) << c.keyAscii << c.enabled;
    }
}

TEST_F(BriskoTest, EnterInTheWindowClicksTheDefaultButton)
{
    auto* edit = new QLineEdit(form.get());
    edit->setGeometry(10, 100, 100, 20);
    edit->show();
    auto* cancel = new BriskoButton(form.get(), "btnCancelar");
    cancel->setGeometry(150, 10, 80, 30);
    cancel->show();
    int cancelled = 0;
    QObject::connect(cancel, &BriskoButton::Click, [&] { ++cancelled; });
    button->setDefault(true);
    cancel->setCancel(true);
    form->activateWindow();
    // Keyboard focus needs an active window, so the test stops here if activation fails rather
    // than reporting missing clicks.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(log.count("Click"), 1);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);

    // On the focused default button Enter is its own key: one click.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    // The total rises from 1 to 2. A count of 3 would mean that the button's own key handling and
    // the default-button route had both clicked.
    EXPECT_EQ(log.count("Click"), 2);
}

TEST_F(BriskoTest, LinksOpenOnlyForWebAndMail)
{
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme is compared without regard to case, and the address is handed on exactly as
    // written. An empty address, other schemes and plain file paths open nothing.
    const Case cases[] = {
        { "mailto:caja@example.com", true },
        { "MAILTO:caja@example.com", true },
        { "http://example.com", true },
        { "HTTPS://example.com/menu", true },
        { "", false },
        { "file:///etc/passwd", false },
        { "C:\\Windows\\notepad.exe", false },
        { "/usr/bin/xterm", false },
        { "javascript:alert(1)", false },
    };
    for (const auto& c : cases) {
        env.windows().clear();
        button->setUrl(c.url);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(shown("document"), c.opened ? QStringList({ c.url }) : QStringList()) << c.url;
    }
    env.windows().clear();
    button->setUrl("https://example.com");
    QTest::keyClick(button, Qt::Key_Return);
    button->GoToURL();
    // One opening comes from the click made with Enter, the other from calling GoToURL without a
    // click.
    EXPECT_EQ(shown("document").size(), 2);
}

TEST_F(BriskoTest, SoundsPlayOnlyWhenTheFileExists)
{
    QFile::remove(env.path("click.wav"));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    button->setSoundClick(QString());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(shown("sound").isEmpty());
    // A missing file and an empty sound name both stay silent, yet the clicks are still reported.
    EXPECT_EQ(log.count("Click"), 2);

    // A full path works as well as a bare name such as the initial "click.wav", which is looked up
    // in the environment's folder.
    button->setSoundClick(env.path("over.wav"));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(shown("sound"), QStringList({ env.path("over.wav") }));
}

TEST_F(BriskoTest, ButtonClosedByItsClickHandler)
{
    // The address gives the button something left to do after Click, so the test can see whether
    // it carries on once it has been deleted.
    button->setUrl("https://example.com");
    // This handler runs after the logging one from SetUp, since Qt calls slots in the order they
    // were connected. The fixture's pointer must not be used after the release; the form does not
    // delete the button again, because the child has removed itself.
    QObject::connect(button, &BriskoButton::Click, [this] { delete button; });
    const QPointF at(10, 10);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, {}, {});
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
    // Once the handler has destroyed the button, the release must stop there: no link is opened
    // and no MouseUp is sent.
    EXPECT_TRUE(shown("document").isEmpty());
    EXPECT_FALSE(log.contains("MouseUp 1 0"));
}

} // namespace
