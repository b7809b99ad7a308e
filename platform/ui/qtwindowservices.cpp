/*
 * Turns plain request structures into modal Qt dialogs and turns what the person chose back into
 * plain results; std::nullopt stands for a dialog that was cancelled. Dialogs are parented to
 * whichever window is active at the moment of the call, so no window pointer travels through the
 * interface. Documents and programs are handed to the desktop or started once the file has been
 * checked, and the program whose output is read answers later, through a callback. The one thing
 * remembered between calls is the busy flag, which pairs setting the override pointer with
 * restoring it.
 */
#include "platform/ui/qtwindowservices.h"

#include "platform/filefilter.h"
#include "platform/ui/olecolor.h"
#include "platform/settings.h"

#include <QFontDatabase>
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

namespace vq {

namespace {

    // Null when no window of the program is active; the dialog then opens without a parent, as a
    // top-level window of its own.
    QWidget* parentWindow() { return QApplication::activeWindow(); }

    QString caption(const QString& title) { return title.isEmpty() ? kAppTitle : title; }

    // One row per button shown. messageBox reads it both ways: to build the box and to translate
    // the click.
    struct ButtonMap {
        QMessageBox::StandardButton button;
        MsgResult result;
    };

    // The order of the rows is the numbering of MessageRequest::defaultButton: for YesNoCancel 1
    // is Yes, 2 is No and 3 is Cancel. Reordering a row changes which button Enter presses.
    QList<ButtonMap> buttonsOf(MsgButtons buttons)
    {
        switch (buttons) {
        case MsgButtons::Ok:
            return { { QMessageBox::Ok, MsgResult::Ok } };
        case MsgButtons::OkCancel:
            return { { QMessageBox::Ok, MsgResult::Ok }, { QMessageBox::Cancel, MsgResult::Cancel } };
        case MsgButtons::AbortRetryIgnore:
            return { { QMessageBox::Abort, MsgResult::Abort }, { QMessageBox::Retry, MsgResult::Retry },
                { QMessageBox::Ignore, MsgResult::Ignore } };
        case MsgButtons::YesNoCancel:
            return { { QMessageBox::Yes, MsgResult::Yes }, { QMessageBox::No, MsgResult::No },
                { QMessageBox::Cancel, MsgResult::Cancel } };
        case MsgButtons::YesNo:
            return { { QMessageBox::Yes, MsgResult::Yes }, { QMessageBox::No, MsgResult::No } };
        case MsgButtons::RetryCancel:
            return { { QMessageBox::Retry, MsgResult::Retry }, { QMessageBox::Cancel, MsgResult::Cancel } };
        }
        // For a value outside the cases above. messageBox indexes the list without testing for an
        // empty one, so there must be at least one row.
        return { { QMessageBox::Ok, MsgResult::Ok } };
    }

    QMessageBox::Icon iconOf(MsgIcon icon)
    {
        switch (icon) {
        case MsgIcon::None:
            return QMessageBox::NoIcon;
        case MsgIcon::Critical:
            return QMessageBox::Critical;
        case MsgIcon::Question:
            return QMessageBox::Question;
        case MsgIcon::Exclamation:
            return QMessageBox::Warning;
        case MsgIcon::Information:
            return QMessageBox::Information;
        }
        return QMessageBox::NoIcon;
    }

    // Serves inputBox and passwordBox. A field emptied and accepted gives an empty string, a
    // cancelled dialog gives nullopt; callers can tell the two apart.
    std::optional<QString> askText(const QString& prompt, const QString& title, const QString& text, bool password)
    {
        QInputDialog dialog(parentWindow());
        dialog.setWindowTitle(caption(title));
        dialog.setLabelText(prompt);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
        dialog.setTextValue(text);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    // Carries a request through QFileDialog for both opening and saving. A returned result holds
    // at least one file, and exactly one unless several were allowed.
    std::optional<FileDialogResult> runFileDialog(const FileDialogRequest& request, bool save, bool multiple)
    {
        QFileDialog dialog(parentWindow(), request.title);
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // A save may name a file that does not exist yet, hence AnyFile. Opening several files
        // asks for existing ones whatever fileMustExist says.
        if (save)
            dialog.setFileMode(QFileDialog::AnyFile);
        else if (multiple)
            dialog.setFileMode(QFileDialog::ExistingFiles);
        else
            dialog.setFileMode(request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // Qt's save dialog asks before replacing a file unless this option is set.
        if (save && !request.overwritePrompt)
            dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (!request.folder.isEmpty())
            dialog.setDirectory(request.folder);
        // Kept in a variable because the same list is needed again after the dialog, to turn the
        // selected filter back into its index.
        const QStringList filters = qtNameFilters(request.filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            dialog.selectNameFilter(qtNameFilterAt(filters, request.filterIndex));
        }
        // ".txt" and "txt" both give "txt"; a lone "." becomes empty and sets no suffix.
        QString suffix = request.defaultExtension;
        if (suffix.startsWith(u'.'))
            suffix.remove(0, 1);
        if (!suffix.isEmpty())
            dialog.setDefaultSuffix(suffix);
        // Comes after setDirectory, so that a bare file name is taken inside the requested folder.
        if (!request.fileName.isEmpty())
            dialog.selectFile(request.fileName);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        FileDialogResult r;
        r.files = dialog.selectedFiles();
        // An accepted dialog without a file counts as cancelled, so callers may take the first
        // file untested.
        if (r.files.isEmpty())
            return std::nullopt;
        if (!multiple && r.files.size() > 1)
            r.files = QStringList { r.files.first() };
        // Without filters there is nothing to translate and the caller gets its own index back.
        r.filterIndex
            = filters.isEmpty() ? request.filterIndex : classicFilterIndex(filters, dialog.selectedNameFilter());
        return r;
    }

    bool looksLikeUrl(const QString& s)
    {
        // "c:/x" is not a scheme: schemes are longer than one letter.
        const qsizetype colon = s.indexOf(u':');
        // Also catches text with no colon, where indexOf gives -1.
        if (colon < 2)
            return false;
        for (qsizetype i = 0; i < colon; ++i) {
            const QChar c = s[i];
            if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))
                return false;
        }
        // "12:30" passes the character test above but starts with a digit, so it is taken as a
        // file name.
        return s.at(0).isLetter();
    }

} // namespace

// The override pointer belongs to the application and would outlive this object if it went away
// while busy. At program end the application may already be gone, hence the second test.
QtWindowServices::~QtWindowServices()
{
    if (m_busy && QGuiApplication::instance())
        QApplication::restoreOverrideCursor();
}

MsgResult QtWindowServices::messageBox(const MessageRequest& request)
{
    QMessageBox box(parentWindow());
    box.setWindowTitle(caption(request.title));
    // By default Qt guesses whether a text is rich text; a message containing "<b>" would then
    // lose those characters.
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);
    box.setIcon(iconOf(request.icon));
    const QList<ButtonMap> map = buttonsOf(request.buttons);
    QMessageBox::StandardButtons all;
    for (const ButtonMap& b : map)
        all |= b.button;
    box.setStandardButtons(all);
    // defaultButton counts from 1. With three buttons 2 gives row 1, while 0 or 4 falls back to
    // row 0.
    const int def = request.defaultButton >= 1 && request.defaultButton <= map.size() ? request.defaultButton - 1 : 0;
    box.setDefaultButton(map[def].button);
    box.exec();
    // Matches no row when the box was closed without a button, which leaves the answer to the
    // second loop and the last line.
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const ButtonMap& b : map) {
        if (b.button == clicked)
            return b.result;
    }
    // Closed without a button (no escape button): Cancel when shown, else the default.
    for (const ButtonMap& b : map) {
        if (b.result == MsgResult::Cancel)
            return b.result;
    }
    return map[def].result;
}

std::optional<QString> QtWindowServices::inputBox(
    const QString& prompt, const QString& title, const QString& defaultText)
{
    return askText(prompt, title, defaultText, false);
}

std::optional<QString> QtWindowServices::passwordBox(const QString& prompt, const QString& title)
{
    return askText(prompt, title, QString(), true);
}

std::optional<FileDialogResult> QtWindowServices::openFile(const FileDialogRequest& request, bool multiple)
{
    return runFileDialog(request, false, multiple);
}

std::optional<FileDialogResult> QtWindowServices::saveFile(const FileDialogRequest& request)
{
    return runFileDialog(request, true, false);
}

// Qt reports a cancel as an empty string. The folder is returned with the platform's separators,
// unlike the files of runFileDialog, which stay as Qt gives them.
std::optional<QString> QtWindowServices::chooseFolder(const QString& title, const QString& startFolder)
{
    const QString folder = QFileDialog::getExistingDirectory(parentWindow(), title, startFolder);
    if (folder.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(folder);
}

QColor QtWindowServices::toQColor(uint32_t ole) { return colorFromOle(ole); }

uint32_t QtWindowServices::toOleColor(const QColor& c) { return oleFromColor(c); }

// A system colour enters the dialog as the colour it has at present, and what comes back is the
// plain colour chosen, no longer tied to the palette.
std::optional<uint32_t> QtWindowServices::chooseColor(uint32_t initial)
{
    const QColor c = QColorDialog::getColor(toQColor(initial), parentWindow());
    if (!c.isValid())
        return std::nullopt;
    return toOleColor(c);
}

std::optional<FontChoice> QtWindowServices::chooseFont(const FontChoice& initial)
{
    QFont f(initial.family);
    // Qt refuses point sizes of zero or less, so a choice without a size starts at 8.
    f.setPointSizeF(initial.pointSize > 0 ? initial.pointSize : 8.0);
    f.setBold(initial.bold);
    f.setItalic(initial.italic);
    f.setUnderline(initial.underline);
    f.setStrikeOut(initial.strikeOut);
    bool ok = false;
    const QFont elegida = QFontDialog::getFont(&ok, f, parentWindow());
    if (!ok)
        return std::nullopt;
    // Starts from the caller's choice, so a field the dialog does not cover comes back as it was.
    FontChoice r = initial;
    r.family = elegida.family();
    r.pointSize = elegida.pointSizeF();
    r.bold = elegida.bold();
    r.italic = elegida.italic();
    r.underline = elegida.underline();
    r.strikeOut = elegida.strikeOut();
    return r;
}

// False means either that the printer is not usable or that the dialog was cancelled. The
// orientation goes in and out as 2 for landscape and 1 for portrait; any other incoming value
// opens as portrait.
bool QtWindowServices::printerSetup(const QString& printerName, int* orientation)
{
    QPrinter printer;
    printer.setPrinterName(printerName);
    // Tested before the dialog opens; the caller's orientation is left untouched in this case.
    if (!printer.isValid())
        return false;
    if (orientation)
        printer.setPageOrientation(*orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPageSetupDialog dialog(&printer, parentWindow());
    const bool aceptado = dialog.exec() == QDialog::Accepted;
    if (orientation)
        *orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    return aceptado;
}

// Loads the request into a QPrinter, lets the dialog edit that printer and reads the settings back
// into a copy of the request. The codes must be mapped the same way in both directions.
std::optional<PrintDialogRequest> QtWindowServices::printDialog(const PrintDialogRequest& request)
{
    QPrinter printer;
    // Without a name the printer stays the default one QPrinter starts with. The name goes first,
    // so that the settings below are made on the right printer.
    if (!request.printerName.isEmpty())
        printer.setPrinterName(request.printerName);
    printer.setCopyCount(qMax(1, request.copies));
    // Code 2 turns on the long side, 3 on the short side; anything else prints one side and is
    // read back as 1.
    printer.setDuplex(request.duplex == 2 ? QPrinter::DuplexLongSide
            : request.duplex == 3             ? QPrinter::DuplexShortSide
                                              : QPrinter::DuplexNone);
    printer.setPageOrientation(request.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (request.paperSize > 0) {
        // An unknown paper number gives an invalid page size, and the printer keeps its own paper.
        const QPageSize papel(QPageSize::id(request.paperSize));
        if (papel.isValid())
            printer.setPageSize(papel);
    }
    if (request.printQuality > 0)
        printer.setResolution(request.printQuality);
    QPrintDialog dialog(&printer, parentWindow());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, request.allowPageRange);
    if (request.allowPageRange) {
        // The highest page offered is at least 9999; a toPage of 12000 raises it to 12000.
        dialog.setMinMax(1, qMax(1, qMax(request.toPage, 9999)));
        // A fromPage of 0 stands for the whole document. From 3 with a toPage of 0 becomes 3 to 3,
        // so the range is never reversed.
        if (request.fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(request.fromPage, qMax(request.fromPage, request.toPage));
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintDialogRequest r = request;
    r.printerName = printer.printerName();
    r.copies = printer.copyCount();
    r.duplex = printer.duplex() == QPrinter::DuplexLongSide ? 2 : printer.duplex() == QPrinter::DuplexShortSide ? 3 : 1;
    r.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
    r.paperSize = printer.pageLayout().pageSize().windowsId();
    r.printQuality = printer.resolution();
    if (printer.printRange() == QPrinter::PageRange) {
        r.fromPage = printer.fromPage();
        r.toPage = printer.toPage();
    } else {
        // Zeros say that no page range was chosen, the same meaning they have in the request.
        r.fromPage = 0;
        r.toPage = 0;
    }
    return r;
}

QStringList QtWindowServices::printerNames() { return QPrinterInfo::availablePrinterNames(); }

// A link goes to the desktop as it is; a path must exist first, as a file or a folder. False also
// covers a desktop that could not open it.
bool QtWindowServices::openDocument(const QString& pathOrUrl)
{
    if (pathOrUrl.trimmed().isEmpty())
        return false;
    if (looksLikeUrl(pathOrUrl))
        return QDesktopServices::openUrl(QUrl(pathOrUrl));
    const QFileInfo fi(QDir::fromNativeSeparators(pathOrUrl));
    if (!fi.exists())
        return false;
    // fromLocalFile keeps a "#" or "?" in a file name as part of the path; parsed as a link, they
    // would cut it short.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fi.absoluteFilePath()));
}

bool QtWindowServices::startProgram(const QString& program, const QStringList& arguments, bool minimized)
{
    QString path = QDir::fromNativeSeparators(program);
    // A bare name: the working folder first, then the PATH.
    if (!path.contains(u'/') && !QFileInfo(path).isFile())
        path = QStandardPaths::findExecutable(path);
    const QFileInfo fi(path);
    // findExecutable gives an empty path when it finds nothing, which ends here too.
    if (path.isEmpty() || !fi.isFile() || !fi.isExecutable())
        return false;
    // The absolute path makes the checked file the one that runs; a bare name would be looked up
    // on the PATH again. True means started, and the program lives on after this one closes.
    return QProcess::startDetached(fi.absoluteFilePath(), arguments);
}

// Returns at once and calls done later from the event loop, except when the program cannot be
// found: then done(false) runs before this returns. If owner is destroyed first, done is not
// called. The exit code is not reported.
void QtWindowServices::readProgramOutput(
    const QString& program, const QStringList& arguments, QObject* owner, ProgramOutput done)
{
    QString path = QDir::fromNativeSeparators(program);
    if (!path.contains(u'/') && !QFileInfo(path).isFile())
        path = QStandardPaths::findExecutable(path);
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.isFile() || !fi.isExecutable()) {
        if (done)
            done(false, {});
        return;
    }
    // Owned by owner: a window closed meanwhile takes the process with it.
    auto* process = new QProcess(owner);
    // A program that reads its input meets the end of it at once instead of waiting for ever.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Shared, because the lambda is copied into two connections and both copies must see the same
    // flag.
    auto answered = std::make_shared<bool>(false);
    const auto answer = [process, done, answered](bool started) {
        if (*answered)
            return;
        *answered = true;
        const QByteArray output = started ? process->readAllStandardOutput() : QByteArray();
        // This runs inside a signal of the process itself, so it must not be deleted on the spot.
        // The output has already been taken out above.
        process->deleteLater();
        if (done)
            done(started, output);
    };
    QObject::connect(process, &QProcess::finished, process, [answer] { answer(true); });
    // After a failed start no finished signal comes, so it is answered here. A crash is followed
    // by finished and is answered there, with the output written so far.
    QObject::connect(process, &QProcess::errorOccurred, process, [answer](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            answer(false);
    });
    // Started after both connections, so that a failure during the start itself is heard.
    process->start(fi.absoluteFilePath(), arguments);
}

// Uses the first player found and does not wait for it. A missing file or a machine without either
// player stays silent.
void QtWindowServices::playSound(const QString& file)
{
    const QFileInfo fi(QDir::fromNativeSeparators(file));
    if (file.isEmpty() || !fi.isFile())
        return;
    for (const char* player : { "paplay", "aplay" }) {
        const QString exe = QStandardPaths::findExecutable(QLatin1String(player));
        if (exe.isEmpty())
            continue;
        QStringList args;
        if (QLatin1String(player) == QLatin1String("aplay"))
            args << QStringLiteral("-q");
        args << fi.absoluteFilePath();
        QProcess::startDetached(exe, args);
        return;
    }
}

void QtWindowServices::beep() { QApplication::beep(); }

// A flag, not a counter: after two calls with true, one with false restores the pointer. The early
// return keeps at most one entry of this object on Qt's stack of override pointers.
void QtWindowServices::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Handlers of waiting events run inside this call, so the caller's state may have changed when it
// returns.
void QtWindowServices::processEvents() { QApplication::processEvents(); }

QStringList QtWindowServices::fontFamilies() { return QFontDatabase::families(); }

} // namespace vq
