/*
 * Sends each question for the person at the screen to the implementation held in the current
 * context, or to a windowless default when none is set. msgBox packs its arguments into a request
 * for whatever services() returns. The default answers message boxes through defaultMessageResult
 * and its dialogs with nullopt, which reads as a cancel. The context is looked up again on each
 * call, so a newly installed implementation serves the very next one.
 */
#include "platform/windowservices.h"

#include "platform/context.h"

#include <QCoreApplication>
#include <atomic>

namespace vq {

// Lists the answers of each button set from left to right and picks by the 1-based position.
// YesNoCancel with 2 reads index 1 and gives No; OkCancel with 3 is past the end and gives Ok.
MsgResult defaultMessageResult(MsgButtons buttons, int defaultButton)
{
    static const QList<MsgResult> ok { MsgResult::Ok };
    static const QList<MsgResult> okCancel { MsgResult::Ok, MsgResult::Cancel };
    static const QList<MsgResult> abortRetryIgnore { MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore };
    static const QList<MsgResult> yesNoCancel { MsgResult::Yes, MsgResult::No, MsgResult::Cancel };
    static const QList<MsgResult> yesNo { MsgResult::Yes, MsgResult::No };
    static const QList<MsgResult> retryCancel { MsgResult::Retry, MsgResult::Cancel };
    // Starting from a valid list keeps the pointer usable even for a value that matches no case.
    const QList<MsgResult>* list = &ok;
    switch (buttons) {
    case MsgButtons::Ok:
        list = &ok;
        break;
    case MsgButtons::OkCancel:
        list = &okCancel;
        break;
    case MsgButtons::AbortRetryIgnore:
        list = &abortRetryIgnore;
        break;
    case MsgButtons::YesNoCancel:
        list = &yesNoCancel;
        break;
    case MsgButtons::YesNo:
        list = &yesNo;
        break;
    case MsgButtons::RetryCancel:
        list = &retryCancel;
        break;
    }
    // A default button beyond the buttons shown falls back to the first, as
    // the classic box does.
    const int i = defaultButton >= 1 && defaultButton <= list->size() ? defaultButton - 1 : 0;
    return list->at(i);
}

namespace {

    // Before any implementation is installed: no window, default answers.
    class SilentWindowServices final : public WindowServices {
    public:
        MsgResult messageBox(const MessageRequest& r) override
        {
            return defaultMessageResult(r.buttons, r.defaultButton);
        }
        std::optional<QString> inputBox(const QString&, const QString&, const QString&) override
        {
            return std::nullopt;
        }
        std::optional<QString> passwordBox(const QString&, const QString&) override { return std::nullopt; }
        std::optional<FileDialogResult> openFile(const FileDialogRequest&, bool) override { return std::nullopt; }
        std::optional<FileDialogResult> saveFile(const FileDialogRequest&) override { return std::nullopt; }
        std::optional<QString> chooseFolder(const QString&, const QString&) override { return std::nullopt; }
        std::optional<uint32_t> chooseColor(uint32_t) override { return std::nullopt; }
        std::optional<PrintDialogRequest> printDialog(const PrintDialogRequest&) override { return std::nullopt; }
        bool openDocument(const QString&) override { return false; }
        bool startProgram(const QString&, const QStringList&, bool) override { return false; }
        void playSound(const QString&) override { }
        void beep() override { }
        void setBusy(bool) override { }
        // Lets queued events and timers run, so a wait loop still ends.
        void processEvents() override
        {
            // Without an application object there are no events to deliver, so the call does
            // nothing.
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
        }
    };

    // Built on first use and kept until the program exits, so the reference services() hands out
    // stays valid.
    SilentWindowServices& silent()
    {
        static SilentWindowServices s;
        return s;
    }

} // namespace

WindowServices& services()
{
    WindowServices* s = context().services;
    return s ? *s : silent();
}

// Only the pointer is stored: the caller keeps impl alive until it is replaced or reset with
// nullptr.
void setServices(WindowServices* impl) { context().services = impl; }

MsgResult msgBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title, int defaultButton)
{
    MessageRequest r;
    r.text = text;
    r.title = title;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return services().messageBox(r);
}

} // namespace vq
