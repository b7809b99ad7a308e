#pragma once
// Everything that asks the person at the screen, or hands something to the
// desktop, goes through this one interface: message and input boxes, file,
// folder, colour and print dialogs, opening documents and links, starting
// outside programs, sounds and the busy pointer. The program installs the Qt
// implementation (platform/ui); tests install ScriptedWindowServices, which
// answers from a script and records what was shown, so no test waits on a
// window. Logic code never includes Qt Widgets: it calls services().

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

class QObject;

namespace vq {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
// Values as VB's vbOK .. vbNo, so stored or compared codes stay the same.
enum class MsgResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    QString text;
    QString title; // empty: the application title
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int defaultButton = 1; // 1..3, counted from the left
};

struct FileDialogRequest {
    QString title;
    QString folder; // initial folder; empty: current folder
    QString fileName; // initial file name
    // Filters in the classic form "Description|pattern1;pattern2|Description2|pattern"
    QString filter;
    int filterIndex = 1; // 1-based, as the classic dialog
    QString defaultExtension;
    bool overwritePrompt = true; // save dialogs
    bool fileMustExist = true; // open dialogs
};

struct FileDialogResult {
    QStringList files; // one for single selection
    int filterIndex = 1;
};

struct PrintDialogRequest {
    QString printerName; // preselected printer; empty: the default
    int copies = 1;
    int fromPage = 0; // 0: all pages
    int toPage = 0;
    bool allowPageRange = false;
    // As the classic printer settings: duplex 1 simplex, 2 long edge, 3 short
    // edge; orientation 1 portrait, 2 landscape; paper size by its classic
    // number (9 A4...), 0 the printer's own; quality in dots per inch, 0 the
    // printer's own.
    int duplex = 1;
    int orientation = 1;
    int paperSize = 0;
    int printQuality = 0;
};

// A font as the font dialog shows and answers it.
struct FontChoice {
    QString family;
    double pointSize = 8.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint32_t color = 0; // 0x00BBGGRR
};

class WindowServices {
public:
    virtual ~WindowServices() = default;

    virtual MsgResult messageBox(const MessageRequest& request) = 0;
    // nullopt when the box is cancelled.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // Password entry: the text typed is never shown, logged or recorded.
    virtual std::optional<QString> passwordBox(const QString& prompt, const QString& title) = 0;
    virtual std::optional<FileDialogResult> openFile(const FileDialogRequest& request, bool multiple) = 0;
    virtual std::optional<FileDialogResult> saveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) = 0;
    // Colours as the classic OLE colour value 0x00BBGGRR.
    virtual std::optional<uint32_t> chooseColor(uint32_t initial) = 0;
    virtual std::optional<PrintDialogRequest> printDialog(const PrintDialogRequest& request) = 0;
    // The font dialog, starting from the font given; nullopt when cancelled.
    virtual std::optional<FontChoice> chooseFont(const FontChoice& initial) { return std::nullopt; }
    // The set-up dialog of one installed printer; true when accepted. With
    // orientation (1 portrait, 2 landscape) the dialog starts from it and,
    // however it closes, leaves there the orientation it holds.
    virtual bool printerSetup(const QString& printerName, int* orientation = nullptr) { return false; }
    // The names of the printers installed.
    virtual QStringList printerNames() { return {}; }
    // A file, folder or URL handed to the desktop. False when nothing opened it.
    virtual bool openDocument(const QString& pathOrUrl) = 0;
    // Starts an outside program, detached. False when it could not start
    // (missing file, not executable).
    virtual bool startProgram(const QString& program, const QStringList& arguments, bool minimized) = 0;
    // Starts an outside program without waiting for it and, once it has
    // ended, hands what it wrote to its standard output to done, on the
    // user-interface thread (started false and nothing read when it could
    // not start). Nothing is handed over once owner is gone.
    using ProgramOutput = std::function<void(bool started, const QByteArray& output)>;
    virtual void readProgramOutput(
        const QString& program, const QStringList& arguments, QObject* owner, ProgramOutput done)
    {
        if (done)
            done(false, {});
    }
    // Plays a sound file; silent on a machine without sound.
    virtual void playSound(const QString& file) = 0;
    virtual void beep() = 0;
    // Hourglass pointer on or off.
    virtual void setBusy(bool busy) = 0;
    // Lets pending window events run (DoEvents).
    virtual void processEvents() = 0;
    // The font families the screen and printers offer; none without a screen.
    virtual QStringList fontFamilies() { return {}; }
};

// The implementation in use. Before one is installed a silent default answers
// every question with its default (Ok, cancel) and records nothing.
WindowServices& services();
// Installs an implementation (not owned); nullptr puts the silent default back.
void setServices(WindowServices* impl);

// The answer of a box whose default button is taken: defaultButton 1..3
// counted from the left (out of range: the first button).
MsgResult defaultMessageResult(MsgButtons buttons, int defaultButton);

// Short forms used everywhere.
MsgResult msgBox(const QString& text, MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
    const QString& title = {}, int defaultButton = 1);

} // namespace vq
