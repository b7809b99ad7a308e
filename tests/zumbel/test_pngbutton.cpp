// The image button as a widget: persistence, images, input and placing it on a form.
#include "zumbel/frmselectdialog.h"
#include "zumbel/globalmodule.h"
#include "zumbel/pngbutton.h"

#include "tests/support/testenv.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zumbel;

namespace {

// Drives the image button as a widget and checks its state, its signals and its composed
// picture(). The tests feed it PNG bytes made by pngBytes(), either through setters or through a
// PropertyBag, then send mouse, enter, leave and focus events and sample the result with
// imageCentre() or pixel_en(). The fixture places the button on a form that stays hidden, so the
// picture is read directly. Tests of the modal slot picker must schedule its answer with
// answerPicker() before the call that opens it.
QByteArray pngBytes(QColor colour, int w = 8, int h = 8)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Tests call pngBytes again with the same arguments to compare stored bytes, so encoding the
    // same image must give the same result each time.
    img.save(&buffer, "PNG");
    return bytes;
}

RgbColor pixel_en(const QImage& img, int x, int y) { return fromQRgb(img.pixel(x, y)); }

// The colour at the centre of the drawn image.
RgbColor imageCentre(const PNGButton& b)
{
    // imageX() and imageY() include the shift of a pressed button, so the sample stays at the
    // middle of the image in every state. For an 8 by 8 image that is 4 pixels in from its corner.
    const ButtonFace& f = b.face();
    return pixel_en(b.picture(), f.imageX() + f.ImageWidth / 2, f.imageY() + f.ImageHeight / 2);
}

// Channel order is 0xBBGGRR, so red is the lowest byte and yellow is red plus green.
const RgbColor Red = 0x0000FF;
const RgbColor Blue = 0xFF0000;
const RgbColor Green = 0x00FF00;
const RgbColor Yellow = 0x00FFFF;

// The form owns the button and deletes it as its child, so the raw pointer needs no cleanup and is
// valid for the whole test. Mouse positions in the tests are relative to the button, which is 80
// by 40.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest()
    {
        form.resize(300, 200);
        button = new PNGButton(&form);
        button->setGeometry(10, 10, 80, 40);
    }
    QWidget form;
    PNGButton* button;
};

// Clicks a button of the slot picker once it is on screen; -1 closes it.
void answerPicker(int command1, int command2 = -1)
{
    // The picker blocks its caller in a modal loop, so the click has to come from a timer started
    // beforehand. It polls until the dialog is the active modal widget. If no picker opened, it
    // would go on waiting and answer the next one.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, command1, command2] {
        auto* dialog = qobject_cast<frmSelectDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the click so that it cannot answer twice. Deletion is deferred because
        // this code runs inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        // The first argument wins if both are given. With both at -1 the dialog is closed without
        // a choice.
        if (command1 >= 0)
            dialog->Command1(command1)->click();
        else if (command2 >= 0)
            dialog->Command2(command2)->click();
        else
            dialog->close();
    });
    timer->start();
}

} // namespace

// ---------------------------------------------------------------- persistence

TEST_F(ButtonTest, NewButtonSavesOnlyShowFocusRect)
{
    PropertyBag bag;
    button->writeProperties(bag);
    // Values at their default are left out of the bag; ShowFocusRect is the exception and is
    // written even when it is untouched.
    EXPECT_EQ(bag.keys(), QStringList { QStringLiteral("ShowFocusRect") });
    EXPECT_EQ(bag.read(QStringLiteral("ShowFocusRect")), QVariant(true));
}

TEST_F(ButtonTest, SettingsSurviveWriteAndRead)
{
    QFont bigFont(QStringLiteral("DejaVu Sans"));
    bigFont.setPixelSize(20);
    button->setPImage(pngBytes(Qt::red));
    button->setDisableImage(pngBytes(Qt::blue));
    button->setCheckedImage(pngBytes(Qt::green));
    button->setButtonDownImage(pngBytes(Qt::yellow));
    button->setEnabled(false);
    button->setMousePointer(PNGButton::IBeam);
    button->setValue(1);
    button->setPicturePosition(1);
    button->setShowFocusRect(false);
    button->setCaption(QStringLiteral("Cobrar"));
    button->setCaptionEffect(PNGButton::cbEngraved);
    button->setFont(bigFont);
    button->setBackColor(0x00112233);
    button->setForeColor(0x00445566);
    button->setGradientBackground(false);
    button->setGradientClickActionColorChange(false);
    button->setGradientHiLiteTopColor(1);
    button->setGradientHiliteBottomColor(2);
    button->setGradientClickTopColor(3);
    button->setGradientClickBottomColor(4);
    button->setSolidClickBackgroundColor(0x80000008);
    button->setMouseDownOffset(3);
    button->setSpinClick(true);
    button->setSpinInterval(250);
    button->setSpinDelay(400);
    button->setBorderColor(0x00FFFFFF);

    PropertyBag bag;
    button->writeProperties(bag);
    // The lists are compared in order, so the sequence of writing counts too.
    // SolidClickBackgroundColor is stored under the key SolidBackgroundColor. CheckBox is missing
    // because it was left at its default.
    EXPECT_EQ(bag.keys(),
        (QStringList { "PImage", "DisableImage", "CheckedImage", "ButtonDownImage", "Enabled", "MousePointer", "Value",
            "PicturePosition", "ShowFocusRect", "Caption", "CaptionEffect", "Font", "BackColor", "ForeColor",
            "GradientBackground", "GradientClickActionColorChange", "GradientHiLiteTopColor",
            "GradientHiliteBottomColor", "GradientClickTopColor", "GradientClickBottomColor", "SolidBackgroundColor",
            "MouseDownOffset", "SpinClick", "SpinInterval", "SpinDelay", "BorderColor" }));

    // The form is declared before the button so that the button is destroyed first. In the reverse
    // order the form would try to delete a child that lives on the stack.
    QWidget otherForm;
    PNGButton copy(&otherForm);
    copy.readProperties(bag);
    EXPECT_EQ(copy.PImage(), button->PImage());
    EXPECT_EQ(copy.ButtonDownImage(), button->ButtonDownImage());
    // The found flags come from reading the bag: an image present under its key raises the flag of
    // its slot.
    EXPECT_TRUE(copy.DisableImageFound());
    EXPECT_TRUE(copy.CheckedImageFound());
    EXPECT_TRUE(copy.ButtonDownImageFound());
    EXPECT_FALSE(copy.Enabled());
    EXPECT_EQ(copy.MousePointer(), PNGButton::IBeam);
    EXPECT_EQ(copy.Caption(), QStringLiteral("Cobrar"));
    EXPECT_EQ(copy.Font().pixelSize(), 20);
    EXPECT_EQ(copy.SolidClickBackgroundColor(), 0x80000008u);
    EXPECT_EQ(copy.SpinDelay(), 400);
    // Reading must also pass the spin values on to the timers, not just store them.
    EXPECT_EQ(copy.spinDelayTimerInterval(), 400);
    EXPECT_EQ(copy.spinTimerInterval(), 250);
    PropertyBag again;
    copy.writeProperties(again);
    // Writing the copy again compares every stored property, including those not checked one by
    // one above.
    EXPECT_EQ(again.keys(), bag.keys());
    for (const QString& key : bag.keys())
        EXPECT_TRUE(PropertyBag::sameValue(again.read(key), bag.read(key))) << key.toStdString();
}

TEST_F(ButtonTest, EmptyBagGivesTheDefaultsOfANewButton)
{
    // These three are moved off their defaults first, so the test shows that reading resets what
    // the bag does not mention instead of merging.
    button->setCaption(QStringLiteral("x"));
    button->setCheckedImage(pngBytes(Qt::green));
    button->setSpinDelay(5);
    button->readProperties(PropertyBag {});
    PropertyBag bag;
    button->writeProperties(bag);
    EXPECT_EQ(bag.keys(), QStringList { QStringLiteral("ShowFocusRect") });
    EXPECT_FALSE(button->CheckedImageFound());
    EXPECT_FALSE(button->DisableImageFound());
    EXPECT_EQ(button->spinDelayTimerInterval(), 100);
    // An empty slot holds the number 0, not an invalid QVariant.
    EXPECT_EQ(button->PImage(), QVariant(0));
}

TEST_F(ButtonTest, ReadingPassesOverValuesThatDoNotConvert)
{
    // Value and MousePointer cannot be used and fall back to 0, while the entries after them are
    // still read. BackColor is a signed number here: -2147483640 is the 32-bit pattern 0x80000008,
    // a system colour.
    const PropertyBag bag { { "Value", QStringLiteral("abc") }, { "Caption", QStringLiteral("Mesa 4") },
        { "BackColor", -2147483640 }, { "ShowFocusRect", 0 }, { "CheckBox", true }, { "SpinClick", true },
        { "MousePointer", 70000 } };
    button->readProperties(bag);
    EXPECT_EQ(button->Value(), 0);
    EXPECT_EQ(button->Caption(), QStringLiteral("Mesa 4"));
    EXPECT_EQ(button->BackColor(), 0x80000008u);
    EXPECT_FALSE(button->ShowFocusRect());
    // The exclusion applies only to the setters.
    EXPECT_TRUE(button->CheckBox());
    EXPECT_TRUE(button->SpinClick());
    EXPECT_EQ(button->MousePointer(), 0);
}

TEST_F(ButtonTest, ImageBytesThatDoNotDecodeStillCountAsFoundAndDrawTheFace)
{
    // This button is destroyed before the form and removes itself from its parent, so the form
    // does not delete it again. It must have the same size as the fixture's button for the
    // pictures to be comparable.
    PNGButton plain(&form);
    plain.setGeometry(10, 60, 80, 40);
    plain.setCheckBox(true);
    plain.setValue(1);

    const PropertyBag bag { { "CheckedImage", QByteArray("not an image at all") }, { "CheckBox", true },
        { "Value", 1 } };
    button->readProperties(bag);
    // The flag tells only that bytes were stored, not that they decode. The drawing then has to do
    // without an image.
    EXPECT_TRUE(button->CheckedImageFound());
    button->Refresh();
    plain.Refresh();
    EXPECT_EQ(button->picture(), plain.picture());
}

TEST_F(ButtonTest, SpinValuesAreClampedAndGivenToTheTimers)
{
    struct Case {
        int set;
        int stored;
    };
    // The range is 0 to 65535. 40000 lies beyond a signed 16-bit number and still has to pass
    // unchanged.
    for (const Case& c : { Case { -5, 0 }, Case { 70000, 65535 }, Case { 40000, 40000 } }) {
        button->setSpinInterval(c.set);
        button->setSpinDelay(c.set);
        EXPECT_EQ(button->SpinInterval(), c.stored);
        EXPECT_EQ(button->spinTimerInterval(), c.stored);
        EXPECT_EQ(button->SpinDelay(), c.stored);
        EXPECT_EQ(button->spinDelayTimerInterval(), c.stored);
    }
    // Reading clamps in the same way, so an oversized interval becomes 65535 and does not fall
    // back to the default.
    button->readProperties(PropertyBag { { "SpinInterval", 90000 }, { "SpinDelay", -1 } });
    EXPECT_EQ(button->SpinInterval(), 65535);
    EXPECT_EQ(button->SpinDelay(), 0);
}

TEST_F(ButtonTest, SettersNotifyUnderTheirNames)
{
    QSignalSpy spy(button, &PNGButton::propertyChanged);
    // The signal carries the key used in the property bag, which for this setter is not the name
    // of the property.
    button->setSolidClickBackgroundColor(1);
    button->setCaption(QStringLiteral("a"));
    button->setEnabled(false);
    button->setFont(QFont(QStringLiteral("DejaVu Serif")));
    ASSERT_EQ(spy.size(), 4);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("SolidBackgroundColor"));
    EXPECT_EQ(spy[1][0].toString(), QStringLiteral("Caption"));
    EXPECT_EQ(spy[2][0].toString(), QStringLiteral("Enabled"));
    EXPECT_EQ(spy[3][0].toString(), QStringLiteral("Font"));
}

TEST_F(ButtonTest, CheckBoxAndSpinClickExcludeEachOther)
{
    button->setCheckBox(true);
    button->setValue(1);
    EXPECT_TRUE(button->PressedLook());
    // Created after the setup calls, so it records only what switching the check box off sends.
    QSignalSpy spy(button, &PNGButton::propertyChanged);
    button->setCheckBox(false);
    // Leaving check box mode also resets Value, since a normal button must not stay pressed. Both
    // changes are reported, CheckBox first.
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("CheckBox"));
    EXPECT_EQ(spy[1][0].toString(), QStringLiteral("Value"));
    EXPECT_EQ(button->Value(), 0);
    EXPECT_FALSE(button->PressedLook());

    button->setCheckBox(true);
    spy.clear();
    button->setSpinClick(true);
    EXPECT_FALSE(button->CheckBox());
    // The check box is switched off silently here: only SpinClick is announced, so a listener has
    // to query CheckBox itself.
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("SpinClick"));

    button->setCheckBox(true);
    EXPECT_FALSE(button->SpinClick());
}

TEST_F(ButtonTest, ValueOfANormalButtonChangesNothingUntilTheNextRedraw)
{
    button->setButtonDownImage(pngBytes(Qt::yellow));
    // Writes the button's own settings and reads them straight back, which leaves them as they are
    // but goes through the step that raises the flag.
    button->readProperties([&] {
        PropertyBag bag;
        button->writeProperties(bag);
        return bag;
    }()); // sets ButtonDownImageFound
    const QImage before = button->picture();
    button->setValue(1);
    // Without check box mode the setter stores the value and does not redraw. The stored 1 takes
    // effect when Refresh composes the pressed state.
    EXPECT_EQ(button->picture(), before);
    button->Refresh();
    EXPECT_NE(button->picture(), before);
    EXPECT_EQ(imageCentre(*button), Yellow);
}

// -------------------------------------------------------------------- images

TEST_F(ButtonTest, EachStateDrawsItsImage)
{
    // The images come from a bag so that their flags are raised as well. The Refresh that follows
    // is needed to bring them into the picture.
    button->readProperties(PropertyBag { { "PImage", pngBytes(Qt::red) }, { "DisableImage", pngBytes(Qt::blue) },
        { "CheckedImage", pngBytes(Qt::green) }, { "ButtonDownImage", pngBytes(Qt::yellow) } });
    button->Refresh();
    EXPECT_EQ(imageCentre(*button), Red);
    EXPECT_EQ(button->face().ImageWidth, 8);

    // No Refresh from here on: the setters and the mouse events have to redraw by themselves.
    button->setEnabled(false);
    EXPECT_EQ(imageCentre(*button), Blue);
    button->setEnabled(true);

    button->setCheckBox(true);
    button->setValue(1);
    EXPECT_EQ(imageCentre(*button), Green);
    // Also brings Value back to 0, so the press below starts from a normal, unpressed button.
    button->setCheckBox(false);

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button->Value(), 1);
    EXPECT_EQ(imageCentre(*button), Yellow);
    EXPECT_EQ(button->face().imageX(), button->face().ImageLeft + 1); // moved by MouseDownOffset
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(imageCentre(*button), Red);
}

TEST_F(ButtonTest, DisableImageAssignedAtRunTimeNeedsItsFlag)
{
    button->setPImage(pngBytes(Qt::red));
    button->setEnabled(false);
    button->setDisableImage(pngBytes(Qt::blue));
    button->Refresh();
    // Without the flag the disabled button falls back on PImage, even though blue bytes are
    // already stored.
    EXPECT_EQ(imageCentre(*button), Red);
    button->setDisableImageFound(true);
    button->Refresh();
    EXPECT_EQ(imageCentre(*button), Blue);
}

TEST_F(ButtonTest, BytesThatAreNoImageDrawTheFaceAlone)
{
    PNGButton plain(&form);
    plain.setGeometry(10, 60, 80, 40);
    plain.Refresh();
    // One sample begins with the PNG signature and then breaks off into junk; the other has no
    // known signature at all. Both must end with an image width of 0 so that the layout reserves
    // no room.
    for (const QByteArray& junk : { QByteArray("\x89PNG\r\n\x1a\n broken"), QByteArray(300, 'x') }) {
        button->setPImage(junk);
        button->Refresh();
        EXPECT_EQ(button->picture(), plain.picture());
        EXPECT_EQ(button->face().ImageWidth, 0);
    }
}

TEST_F(ButtonTest, ImageIsDecodedOncePerChangeOfItsBytes)
{
    // The counter is a free function and not tied to this button, so only the difference from this
    // starting value is meaningful.
    const int before = imageDecodeCount();
    button->setPImage(pngBytes(Qt::red));
    button->Refresh();
    button->setCaption(QStringLiteral("Cafe"));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    button->Refresh();
    // Two refreshes, a caption change, hovering and a click all redraw from the one decoded image.
    // Only new bytes may cause a second decode.
    EXPECT_EQ(imageDecodeCount(), before + 1);
    button->setPImage(pngBytes(Qt::blue));
    button->Refresh();
    button->Refresh();
    EXPECT_EQ(imageDecodeCount(), before + 2);
    EXPECT_EQ(imageCentre(*button), Blue);
}

TEST_F(ButtonTest, HostComposesWithBytesWithoutChangingThePicture)
{
    button->Refresh();
    const QImage shown = button->picture();
    const QImage composed = button->LoadPictureGDIplus(pngBytes(Qt::green));
    EXPECT_EQ(button->picture(), shown);
    ASSERT_FALSE(composed.isNull());
    // The composed image uses the same layout as the shown one, so 4 pixels into the 8 by 8 image
    // is its centre.
    EXPECT_EQ(pixel_en(composed, button->face().imageX() + 4, button->face().imageY() + 4), Green);
    // Without bytes there is nothing to compose, and the answer is a null image.
    EXPECT_TRUE(button->LoadPictureGDIplus().isNull());
}

// ------------------------------------------------------------- image loading

TEST_F(ButtonTest, LoadImagePutsTheChosenFileIntoTheChosenSlot)
{
    vq::test::TestEnvironment env;
    const QString path = env.path(QStringLiteral("verde.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes(Qt::green));
    // Closed before loading so that the bytes are flushed to disk when LoadImage opens the file.
    file.close();
    button->Refresh();

    // Both answers must be in place before LoadImage, which goes through the file dialog and then
    // the picker before it returns.
    env.windows().answerFile(vq::FileDialogResult { { path }, 1 });
    answerPicker(2); // "Checked Image"
    QSignalSpy spy(button, &PNGButton::propertyChanged);
    button->LoadImage();
    EXPECT_EQ(button->CheckedImage().toByteArray(), pngBytes(Qt::green));
    EXPECT_TRUE(button->CheckedImageFound());
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("CheckedImage"));
    EXPECT_EQ(imageCentre(*button), Green); // shown at once, whatever the state
    button->Refresh();
    // The button is not checked, so a regular redraw does not use the image of that slot.
    EXPECT_NE(imageCentre(*button), Green);

    // Only the file dialog is recorded here; the picker is a real widget and does not count.
    ASSERT_EQ(env.windows().shown().size(), 1);
    const auto& shown = env.windows().shown().first();
    EXPECT_EQ(shown.kind, QStringLiteral("open"));
    EXPECT_EQ(shown.title, QStringLiteral("Open Image File"));
    EXPECT_EQ(shown.arguments, QStringList { QStringLiteral("Portable Network Graphics (*.png)|*.png") });

    // The X of that slot empties it.
    env.windows().answerFile(vq::FileDialogResult { { path }, 1 });
    answerPicker(-1, 2);
    button->LoadImage();
    // Emptying puts the slot back to the state of a new button, with its flag lowered.
    EXPECT_EQ(button->CheckedImage(), QVariant(0));
    EXPECT_FALSE(button->CheckedImageFound());
}

TEST_F(ButtonTest, CancellingTheFileDialogOrThePickerChangesNothing)
{
    vq::test::TestEnvironment env;
    button->setPImage(pngBytes(Qt::red));
    button->Refresh();
    const QImage before = button->picture();

    // No picker answer is scheduled: a cancelled file dialog must end LoadImage before the picker
    // opens, or the test would wait in a modal loop.
    env.windows().answerFile(std::nullopt);
    button->LoadImage();
    EXPECT_EQ(button->picture(), before);

    const QString path = env.path(QStringLiteral("azul.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes(Qt::blue));
    file.close();
    env.windows().answerFile(vq::FileDialogResult { { path }, 1 });
    answerPicker(-1, -1);
    button->LoadImage();
    EXPECT_EQ(button->picture(), before);
    EXPECT_EQ(button->PImage().toByteArray(), pngBytes(Qt::red));

    // A file that is not an image is not stored.
    QFile junk(env.path(QStringLiteral("nota.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("hello");
    junk.close();
    env.windows().answerFile(vq::FileDialogResult { { junk.fileName() }, 1 });
    answerPicker(0);
    button->LoadImage();
    EXPECT_EQ(button->PImage().toByteArray(), pngBytes(Qt::red));
}

TEST(SlotPicker, AnswersTheSlotOrItsComplement)
{
    struct Case {
        int command1;
        int command2;
        int expected;
    };
    // Choosing slot n gives n + 1 and its X gives the negative of that, so index 2 answers 3 or
    // -3. Numbering from 1 leaves 0 free for a closed dialog.
    const Case cases[] = { { 0, -1, 1 }, { 2, -1, 3 }, { 3, -1, 4 }, { -1, 0, -1 }, { -1, 2, -3 }, { -1, -1, 0 } };
    for (const Case& c : cases) {
        answerPicker(c.command1, c.command2);
        EXPECT_EQ(frmSelectDialog::choosePurpose(), c.expected) << c.command1 << " " << c.command2;
        // The last answer stays available after the dialog is gone, and closing it without a
        // choice resets it to 0.
        EXPECT_EQ(SelectedImagePurpose(), c.expected);
    }
}

TEST(SlotPicker, LayoutAndCaptions)
{
    frmSelectDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Image Purpose"));
    EXPECT_EQ(dialog.size(), QSize(188, 120));
    EXPECT_EQ(dialog.Command1(2)->text(), QStringLiteral("Checked Image"));
    // This button ends at 31 + 150 = 181 across and 90 + 22 = 112 down, inside the 188 by 120
    // dialog.
    EXPECT_EQ(dialog.Command1(3)->geometry(), QRect(31, 90, 150, 22));
    EXPECT_EQ(dialog.Command2(0)->geometry(), QRect(4, 6, 22, 22));
}

// --------------------------------------------------------------------- input

TEST_F(ButtonTest, ClickFollowsDownAndUpOnANormalButton)
{
    // Each handler records Value at the moment of its signal. That fixes the order inside the
    // button: the value is 1 before MouseDown is sent and back to 0 before MouseUp, and Click
    // comes last.
    QStringList events;
    QObject::connect(button, &PNGButton::MouseDown, [&](short b, short, float, float) {
        events << QStringLiteral("down %1 value %2").arg(b).arg(button->Value());
    });
    QObject::connect(button, &PNGButton::MouseUp,
        [&](short b, short, float, float) { events << QStringLiteral("up %1 value %2").arg(b).arg(button->Value()); });
    QObject::connect(button, &PNGButton::Click, [&] { events << QStringLiteral("click"); });
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(events, (QStringList { "down 1 value 1", "up 1 value 0", "click" }));

    // The right button: no pressed look, no click, but the events.
    events.clear();
    QTest::mousePress(button, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(button->PressedLook());
    QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(events, (QStringList { "down 2 value 0", "up 2 value 0" }));

    // Released outside: no click.
    events.clear();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    // x 200 lies outside the 80-pixel button. The press is still undone and MouseUp still sent;
    // only the click is dropped.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(events, (QStringList { "down 1 value 1", "up 1 value 0" }));
}

TEST_F(ButtonTest, CheckBoxTogglesOnReleaseWherever)
{
    button->setCheckBox(true);
    QSignalSpy clicks(button, &PNGButton::Click);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button->Value(), 0); // a press changes nothing
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button->Value(), 1);
    EXPECT_TRUE(button->PressedLook());
    EXPECT_EQ(clicks.size(), 1);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    // Released far outside, the check box toggles all the same, but Click is not sent. Code that
    // listens only to Click would miss this change.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_EQ(button->Value(), 0);
    EXPECT_EQ(clicks.size(), 1);
    // Checked through the property, then unchecked by a click.
    button->setValue(1);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button->Value(), 0);
}

TEST_F(ButtonTest, HoverAndFocusLooks)
{
    button->Refresh();
    // The form is hidden and there is no real pointer, so enter, leave and focus events are sent
    // to the button directly.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
    EXPECT_TRUE(button->HoverLook());
    // Row 0 at the middle of the top edge is the outer frame. It has to change without a Refresh
    // from the test.
    EXPECT_EQ(pixel_en(button->picture(), 40, 0), 0xB17F3Cu);
    EXPECT_EQ(pixel_en(button->picture(), 1, 1), 0xC39D69u); // hover corner c3

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->HoverLook());
    EXPECT_EQ(pixel_en(button->picture(), 40, 0), 0x707070u);

    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(button, &in);
    // This state follows the event just delivered. The hidden form never gives the button real
    // keyboard focus.
    EXPECT_TRUE(button->HasFocus());
    EXPECT_EQ(pixel_en(button->picture(), 40, 1), 0xFCD743u);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(button, &out);
    EXPECT_FALSE(button->HasFocus());
    EXPECT_EQ(pixel_en(button->picture(), 1, 1), 0x919191u);
}

TEST_F(ButtonTest, DraggingOutWhilePressedDropsTheHoverLook)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(button, &enter);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // In a move event the first button argument is NoButton and the held buttons come after it. x
    // 150 is past the right edge of the button.
    QMouseEvent outside(QEvent::MouseMove, QPointF(150, 5), QPointF(150, 5), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(button, &outside);
    EXPECT_FALSE(button->HoverLook());
    // Hover and pressed are separate states: dragging out ends the first, while the second lasts
    // until the release.
    EXPECT_TRUE(button->PressedLook());
    QMouseEvent inside(QEvent::MouseMove, QPointF(6, 6), QPointF(6, 6), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(button, &inside);
    EXPECT_TRUE(button->HoverLook());
    // Moving with the right button held changes nothing but is reported.
    QSignalSpy moves(button, &PNGButton::MouseMove);
    QMouseEvent right(QEvent::MouseMove, QPointF(150, 5), QPointF(150, 5), Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(button, &right);
    EXPECT_TRUE(button->HoverLook());
    EXPECT_EQ(moves.size(), 1);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_TRUE(button->HoverLook());
}

TEST_F(ButtonTest, HoldingWithSpinClickRepeatsUntilRelease)
{
    button->setSpinClick(true);
    button->setSpinDelay(5);
    button->setSpinInterval(5);
    QSignalSpy spins(button, &PNGButton::Spin);
    QSignalSpy clicks(button, &PNGButton::Click);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Waits for three repeats with a generous limit instead of a fixed time, so a slow machine
    // does not fail the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return spins.size() >= 3; }, 5000));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(button->isRepeating());
    const auto count = spins.size();
    // 40 ms would leave room for about eight more repeats at 5 ms, so an unchanged count shows
    // that the timers have stopped.
    QTest::qWait(40);
    EXPECT_EQ(spins.size(), count);
    // However many times it repeated, a hold ends in a single click.
    EXPECT_EQ(clicks.size(), 1);

    // The right button starts it too.
    QTest::mousePress(button, Qt::RightButton, {}, QPoint(5, 5));
    // Checked right after the press, so the state already holds during the initial delay, before
    // any Spin has to arrive.
    EXPECT_TRUE(button->isRepeating());
    QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(5, 5));

    // An interval of 0, or a delay of 0, never repeats.
    for (auto [delay, interval] : { std::pair { 5, 0 }, std::pair { 0, 5 } }) {
        button->setSpinDelay(delay);
        button->setSpinInterval(interval);
        spins.clear();
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::qWait(40);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(spins.size(), 0) << delay << " " << interval;
    }
}

// ------------------------------------------------------------ on a form

TEST(FormDefinition, PlacesAButtonThatReportsItsClick)
{
    QWidget form;
    form.resize(400, 300);
    // Positions and sizes are in twips, 15 to a pixel: 150 and 300 become 10 and 20, and 1800 by
    // 900 becomes 120 by 60.
    const PropertyBag definition { { "Name", QStringLiteral("cmdCobrar") }, { "Left", 150 }, { "Top", 300 },
        { "Width", 1800 }, { "Height", 900 }, { "Caption", QStringLiteral("Cobrar") },
        { "PImage", pngBytes(Qt::red, 16, 16) }, { "BackColor", 0x00C0C0C0 } };
    PNGButton* created = createPNGButton(&form, definition);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // Name becomes the object name, which is how the rest of the program can look a control up on
    // its form.
    PNGButton* button = form.findChild<PNGButton*>(QStringLiteral("cmdCobrar"));
    ASSERT_EQ(button, created);
    EXPECT_EQ(button->geometry(), QRect(10, 20, 120, 60));
    // The test does not call Refresh, so placing and showing the button must have composed its
    // picture at the final size.
    EXPECT_EQ(button->picture().size(), QSize(120, 60));
    EXPECT_EQ(imageCentre(*button), Red);
    EXPECT_EQ(button->Caption(), QStringLiteral("Cobrar"));

    int clicks = 0;
    QObject::connect(button, &PNGButton::Click, [&] { ++clicks; });
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(60, 30));
    EXPECT_EQ(clicks, 1);
}

TEST(FormDefinition, FormReleasesItsButtons)
{
    // Created on the heap so that the test decides when the form goes. QPointer turns null once
    // the button is destroyed, which makes the deletion visible.
    auto* form = new QWidget;
    QPointer<PNGButton> button = createPNGButton(form, PropertyBag { { "Visible", false } });
    // The form itself is not shown, so isVisible() would be false for any child. isVisibleTo asks
    // whether the button would appear along with the form.
    EXPECT_FALSE(button->isVisibleTo(form));
    delete form;
    EXPECT_TRUE(button.isNull());
}
