#pragma once
// The window services on Qt Widgets: message and input boxes, the file,
// folder, colour and print dialogs, the desktop for documents and links,
// detached programs, sounds and the busy pointer.

#include "platform/windowservices.h"

#include <QColor>

namespace vq {

class QtWindowServices : public WindowServices {
public:
    QtWindowServices() = default;
    ~QtWindowServices() override;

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
    QStringList printerNames() override;
    bool openDocument(const QString& pathOrUrl) override;
    // minimized has no portable meaning for another program's window here;
    // the program starts normally.
    bool startProgram(const QString& program, const QStringList& arguments, bool minimized) override;
    void readProgramOutput(
        const QString& program, const QStringList& arguments, QObject* owner, ProgramOutput done) override;
    void playSound(const QString& file) override;
    void beep() override;
    void setBusy(bool busy) override;
    void processEvents() override;
    QStringList fontFamilies() override;

    // OLE colour (0x00BBGGRR, or a system colour) and QColor.
    static QColor toQColor(uint32_t oleColor);
    static uint32_t toOleColor(const QColor& color);

private:
    bool m_busy = false;
};

} // namespace vq
