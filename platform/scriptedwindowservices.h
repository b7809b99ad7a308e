#pragma once
// Window services for tests: every question is answered from a script, in
// order, and everything shown is recorded. A question with no scripted answer
// gets the default (the default button, or cancel) and is recorded too.

#include "platform/windowservices.h"

#include <QList>
#include <deque>
#include <functional>
#include <variant>

namespace vq {

class ScriptedWindowServices : public WindowServices {
public:
    struct Shown {
        QString kind; // "message", "input", "password", "open", "save", "folder", "color", "print", "font", "printersetup", "document", "program", "sound", "beep"
        QString text; // message text, prompt, path or program (file dialogs: folder/file name; color: the initial value)
        QString title;
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
        QStringList arguments; // program arguments; input: the default text; file dialogs: the filter
        // Shown, waiting for a person, while a writing transaction was open.
        bool inTransaction = false;
    };

    // Answers, consumed in order by the questions of the matching kind.
    void answerMessage(MsgResult r) { m_messages.push_back(r); }
    void answerInput(std::optional<QString> text) { m_inputs.push_back(std::move(text)); }
    void answerPassword(std::optional<QString> text) { m_passwords.push_back(std::move(text)); }
    void answerFile(std::optional<FileDialogResult> r) { m_files.push_back(std::move(r)); }
    void answerFolder(std::optional<QString> folder) { m_folders.push_back(std::move(folder)); }
    void answerColor(std::optional<uint32_t> c) { m_colors.push_back(c); }
    void answerPrint(std::optional<PrintDialogRequest> r) { m_prints.push_back(std::move(r)); }
    void answerFont(std::optional<FontChoice> f) { m_fonts.push_back(std::move(f)); }
    // orientation: what the dialog holds when it closes (0: as it started).
    void answerPrinterSetup(bool accepted, int orientation = 0)
    {
        m_setups.push_back(accepted);
        m_setupOrientations.push_back(orientation);
    }
    // Result of openDocument / startProgram (true when not scripted).
    void setOpenSucceeds(bool ok) { m_openOk = ok; }
    void setPrinterNames(QStringList names) { m_printers = std::move(names); }
    // The screen fonts the machine lists (none when not scripted).
    void setFontFamilies(QStringList names) { m_fontFamilies = std::move(names); }
    void setStartSucceeds(bool ok) { m_startOk = ok; }
    // The output of the next program read through readProgramOutput;
    // nullopt (or nothing scripted): the program does not start.
    void answerProgramOutput(std::optional<QByteArray> output) { m_outputs.push_back(std::move(output)); }

    // Called as each message box shows, with its text: what the windows hold
    // at that moment can be looked at.
    std::function<void(const QString&)> onMessage;

    const QList<Shown>& shown() const { return m_shown; }
    // Texts of the message boxes shown, in order.
    QStringList messages() const;
    // Forgets what was shown; scripted answers not yet used stay.
    void clear();
    bool busy() const { return m_busy; }
    // What waited for a person while a writing transaction was open (never
    // forgotten by clear()).
    const QList<Shown>& shownInTransaction() const { return m_inTransaction; }

    MsgResult messageBox(const MessageRequest& request) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> passwordBox(const QString& prompt, const QString& title) override;
    std::optional<FileDialogResult> openFile(const FileDialogRequest& request, bool multiple) override;
    std::optional<FileDialogResult> saveFile(const FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const QString& title, const QString& startFolder) override;
    std::optional<uint32_t> chooseColor(uint32_t initial) override;
    std::optional<PrintDialogRequest> printDialog(const PrintDialogRequest& request) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;
    bool printerSetup(const QString& printerName, int* orientation = nullptr) override;
    QStringList printerNames() override { return m_printers; }
    QStringList fontFamilies() override { return m_fontFamilies; }
    bool openDocument(const QString& pathOrUrl) override;
    bool startProgram(const QString& program, const QStringList& arguments, bool minimized) override;
    // Recorded as "program" too; answers at once from the script.
    void readProgramOutput(
        const QString& program, const QStringList& arguments, QObject* owner, ProgramOutput done) override;
    void playSound(const QString& file) override;
    void beep() override;
    void setBusy(bool busy) override { m_busy = busy; }
    void processEvents() override;

private:
    void record(const Shown& s);
    std::deque<MsgResult> m_messages;
    std::deque<std::optional<QString>> m_inputs;
    std::deque<std::optional<QString>> m_passwords;
    std::deque<std::optional<FileDialogResult>> m_files;
    std::deque<std::optional<QString>> m_folders;
    std::deque<std::optional<uint32_t>> m_colors;
    std::deque<std::optional<PrintDialogRequest>> m_prints;
    std::deque<std::optional<FontChoice>> m_fonts;
    std::deque<bool> m_setups;
    std::deque<std::optional<QByteArray>> m_outputs;
    std::deque<int> m_setupOrientations;
    QStringList m_printers;
    QStringList m_fontFamilies;
    bool m_openOk = true;
    bool m_startOk = true;
    bool m_busy = false;
    QList<Shown> m_shown;
    QList<Shown> m_inTransaction;
};

} // namespace vq
