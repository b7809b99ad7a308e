/*
 * Runs window calls through three implementations: the silent one left when none is installed, the
 * scripted one that tests use, and QtWindowServices with real dialogs. msgBox and services() reach
 * whichever is in place, so the first two tests set that up before calling, while the last one
 * calls its own object directly. In between, two tests cover plain translations, of file filters
 * and of colours.
 */
#include "platform/filefilter.h"
#include "platform/scriptedwindowservices.h"
#include "platform/ui/qtwindowservices.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

#include "tests/support/impresionqt.h"

using namespace vq;

TEST(WindowServices, SilentDefaultTakesTheDefaultButtonAndCancelsTheRest)
{
    setServices(nullptr);
    struct Case {
        MsgButtons buttons;
        int defaultButton;
        MsgResult expected;
    };
    // The default button is counted from 1 within the set, so 2 of Abort, Retry and Ignore is
    // Retry.
    const Case cases[] = { { MsgButtons::Ok, 1, MsgResult::Ok }, { MsgButtons::YesNo, 1, MsgResult::Yes },
        { MsgButtons::YesNo, 2, MsgResult::No }, { MsgButtons::YesNoCancel, 3, MsgResult::Cancel },
        { MsgButtons::AbortRetryIgnore, 2, MsgResult::Retry }, { MsgButtons::RetryCancel, 2, MsgResult::Cancel },
        { MsgButtons::OkCancel, 3, MsgResult::Ok } /* out of range: the first */ };
    for (const Case& c : cases)
        EXPECT_EQ(msgBox(QStringLiteral("¿Seguro?"), MsgIcon::Question, c.buttons, {}, c.defaultButton), c.expected);
    EXPECT_FALSE(services().inputBox(QStringLiteral("p"), {}, QStringLiteral("x")));
    EXPECT_FALSE(services().openFile({}, false));
    // Both targets exist on an ordinary Unix system, so the false comes from the service and not
    // from a missing file.
    EXPECT_FALSE(services().openDocument(QStringLiteral("/tmp")));
    EXPECT_FALSE(services().startProgram(QStringLiteral("/bin/true"), {}, false));
}

TEST(WindowServices, ScriptedAnswersInOrderAndRecordsWithoutPasswords)
{
    test::TestEnvironment env;
    ScriptedWindowServices& w = env.windows();
    // Answers are queued by kind before the calls: the third input box below finds its queue empty
    // and counts as cancelled, though a password is still waiting.
    w.answerMessage(MsgResult::No);
    w.answerInput(QStringLiteral("12"));
    w.answerInput(std::nullopt);
    w.answerPassword(QStringLiteral("secreto"));
    w.answerColor(0x0000FFu);
    w.setStartSucceeds(false);

    EXPECT_EQ(msgBox(QStringLiteral("¿Borrar?"), MsgIcon::Question, MsgButtons::YesNo, QStringLiteral("Borrar")),
        MsgResult::No);
    EXPECT_EQ(msgBox(QStringLiteral("Hecho."), MsgIcon::Information, MsgButtons::YesNo, {}, 2),
        MsgResult::No); // unscripted: default
    EXPECT_EQ(services().inputBox(QStringLiteral("Cantidad"), {}, QStringLiteral("1")), QStringLiteral("12"));
    EXPECT_EQ(services().inputBox(QStringLiteral("Cantidad"), {}, {}), std::nullopt);
    EXPECT_EQ(services().inputBox(QStringLiteral("Otra"), {}, {}), std::nullopt);
    EXPECT_EQ(
        services().passwordBox(QStringLiteral("Contraseña"), QStringLiteral("Acceso")), QStringLiteral("secreto"));
    EXPECT_EQ(services().chooseColor(0), 0x0000FFu);
    // setStartSucceeds(false) affects programs only; opening a document still succeeds.
    EXPECT_FALSE(services().startProgram(QStringLiteral("actualizador"), { QStringLiteral("-s") }, true));
    EXPECT_TRUE(services().openDocument(QStringLiteral("manual.pdf")));
    services().beep();
    services().setBusy(true);
    EXPECT_TRUE(w.busy());

    EXPECT_EQ(w.messages(), (QStringList { QStringLiteral("¿Borrar?"), QStringLiteral("Hecho.") }));
    QStringList kinds;
    for (const auto& s : w.shown()) {
        kinds.append(s.kind);
        EXPECT_FALSE(s.text.contains(QStringLiteral("secreto")));
        EXPECT_FALSE(s.arguments.join(u' ').contains(QStringLiteral("secreto")));
    }
    // Calls are recorded in order even when unscripted, cancelled or failed. setBusy leaves no
    // entry.
    EXPECT_EQ(kinds,
        (QStringList { QStringLiteral("message"), QStringLiteral("message"), QStringLiteral("input"),
            QStringLiteral("input"), QStringLiteral("input"), QStringLiteral("password"), QStringLiteral("color"),
            QStringLiteral("program"), QStringLiteral("document"), QStringLiteral("beep") }));
    EXPECT_EQ(w.shown()[0].title, QStringLiteral("Borrar"));
    EXPECT_EQ(w.shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(w.shown()[5].text, QStringLiteral("Contraseña"));
    EXPECT_EQ(w.shown()[7].arguments, QStringList { QStringLiteral("-s") });
    w.clear();
    EXPECT_TRUE(w.shown().isEmpty());
}

TEST(WindowServices, ClassicFiltersTranslateToQtAndBack)
{
    struct Case {
        const char* classic;
        QStringList qt;
    };
    // The classic string alternates description and patterns between bars. *.* becomes *, since as
    // a wildcard the former needs a dot in the name. A missing pattern means every file, a missing
    // description leaves the bare pattern, and a final bar adds nothing.
    const Case cases[] = {
        { "", {} },
        { "Textos (*.txt)|*.txt", { QStringLiteral("Textos (*.txt) (*.txt)") } },
        { "Imágenes|*.png;*.jpg; *.bmp|Todos|*.*",
            { QStringLiteral("Imágenes (*.png *.jpg *.bmp)"), QStringLiteral("Todos (*)") } },
        { "Perfiles|*.reg|", { QStringLiteral("Perfiles (*.reg)") } },
        { "Sin patrón", { QStringLiteral("Sin patrón (*)") } },
        { "|*.mdb", { QStringLiteral("*.mdb") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.classic);
        EXPECT_EQ(qtNameFilters(QString::fromUtf8(c.classic)), c.qt);
    }
    EXPECT_EQ(qtFilterString(QStringLiteral("A|*.a|B|*.b;*.c")), QStringLiteral("A (*.a);;B (*.b *.c)"));

    const QStringList f = qtNameFilters(QStringLiteral("A|*.a|B|*.b"));
    // Positions count from 1. One out of range gives the first filter, an unknown filter gives 1,
    // and an empty list gives an empty string.
    EXPECT_EQ(qtNameFilterAt(f, 2), f[1]);
    EXPECT_EQ(qtNameFilterAt(f, 9), f[0]);
    EXPECT_EQ(classicFilterIndex(f, f[1]), 2);
    EXPECT_EQ(classicFilterIndex(f, QStringLiteral("otro")), 1);
    EXPECT_EQ(qtNameFilterAt({}, 1), QString());
}

TEST(WindowServices, OleColoursAreBlueGreenRed)
{
    EXPECT_EQ(QtWindowServices::toQColor(0x0000FF), QColor(255, 0, 0));
    // The low byte is red: 0x804020 is blue 0x80, green 0x40 and red 0x20.
    EXPECT_EQ(QtWindowServices::toQColor(0x804020), QColor(0x20, 0x40, 0x80));
    EXPECT_EQ(QtWindowServices::toOleColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

TEST(WindowServices, QtMessageBoxShowsTheRequestAndMapsTheButton)
{
    // Should a check below fail before it closes its dialog, this closes it.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    // The timer repeats, so it covers both dialogs of this test.
    guard.start(5000);
    QtWindowServices qt;
    QString title, text;
    bool defaultIsNo = false;
    // messageBox blocks until the box closes, so the checks run from a timer that fires inside the
    // box's own event loop. What they need is copied out before the click ends it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        defaultIsNo = box->defaultButton() == box->button(QMessageBox::No);
        box->button(QMessageBox::No)->click();
    });
    MessageRequest r;
    r.text = QStringLiteral("¿Está seguro de que quiere\nabandonar la aplicación?");
    r.icon = MsgIcon::Question;
    r.buttons = MsgButtons::YesNoCancel;
    r.defaultButton = 2;
    EXPECT_EQ(qt.messageBox(r), MsgResult::No);
    // The request carries no title, so the box is expected to fall back to kAppTitle.
    EXPECT_EQ(title, kAppTitle);
    EXPECT_EQ(text, r.text);
    EXPECT_TRUE(defaultIsNo);

    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        dialog->setTextValue(QStringLiteral("clave"));
        dialog->accept();
    });
    EXPECT_EQ(qt.passwordBox(QStringLiteral("Contraseña"), QStringLiteral("Acceso")), QStringLiteral("clave"));

    EXPECT_FALSE(qt.startProgram(QStringLiteral("/no/existe/programa"), {}, false));
    EXPECT_FALSE(qt.openDocument(QStringLiteral("/no/existe/manual.pdf")));
    qt.setBusy(true);
    // Qt stacks override cursors, so a second setBusy(true) must not push another: a single
    // setBusy(false) has to bring the normal cursor back.
    qt.setBusy(true);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    qt.setBusy(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
