/*
 * Answers the program's requests for dialogs, sounds and other programs without showing anything.
 * Each request is first recorded with its kind and texts, then answered from a queue filled
 * beforehand or from a fixed result. Requests that would wait for a person while a write
 * transaction is open are also kept in a second list, so that such waits can be found.
 */
#include "platform/scriptedwindowservices.h"

#include "platform/db/openwrites.h"

#include <QCoreApplication>
#include <QDir>

namespace vq {

namespace {

    // An empty entry stands for a cancelled dialog and is used up like any other; an empty queue
    // also reads as cancelled. With A, empty, B queued, the calls give A, nothing, B, and then
    // nothing each time.
    template <typename T> std::optional<T> take(std::deque<std::optional<T>>& queue)
    {
        if (queue.empty())
            return std::nullopt;
        if (!queue.front().has_value()) {
            queue.pop_front();
            return std::nullopt;
        }
        // The value is moved out before the pop, which destroys the entry it came from.
        T value = std::move(*queue.front());
        queue.pop_front();
        return value;
    }

    ScriptedWindowServices::Shown entry(const QString& kind, const QString& text, const QString& title = {})
    {
        ScriptedWindowServices::Shown s;
        s.kind = kind;
        s.text = text;
        s.title = title;
        // What waits for a person: everything but what is handed on.
        static const QStringList sinEspera { QStringLiteral("document"), QStringLiteral("program"),
            QStringLiteral("sound"), QStringLiteral("beep") };
        // A kind not listed above counts as waiting, so a new request that returns at once must be
        // added to the list.
        s.inTransaction = !sinEspera.contains(kind) && db::writeTransactionOpen();
        return s;
    }

    // Gives the path the dialog would start from: folder and name joined, or whichever of them is
    // set, or empty text when neither is.
    QString dialogPath(const FileDialogRequest& r)
    {
        if (r.folder.isEmpty() || r.fileName.isEmpty())
            return r.folder.isEmpty() ? r.fileName : r.folder;
        return QDir(r.folder).filePath(r.fileName);
    }

} // namespace

QStringList ScriptedWindowServices::messages() const
{
    QStringList out;
    for (const Shown& s : m_shown) {
        if (s.kind == QLatin1String("message"))
            out.append(s.text);
    }
    return out;
}

// Forgets what was shown; answers still pending stay scripted.
void ScriptedWindowServices::clear() { m_shown.clear(); }

void ScriptedWindowServices::record(const Shown& s)
{
    // The second list is not emptied by clear(), so a wait inside a transaction stays on record
    // after the shown entries are forgotten.
    m_shown.append(s);
    if (s.inTransaction)
        m_inTransaction.append(s);
}

MsgResult ScriptedWindowServices::messageBox(const MessageRequest& request)
{
    Shown s = entry(QStringLiteral("message"), request.text, request.title);
    s.icon = request.icon;
    s.buttons = request.buttons;
    record(s);
    // Runs after the recording and before the queue is read, so the callback already finds this
    // box in messages(), and an answer queued from within it serves this same box.
    if (onMessage)
        onMessage(request.text);
    // With nothing queued the box answers as its default button would, unlike the other dialogs,
    // which read as cancelled.
    if (m_messages.empty())
        return defaultMessageResult(request.buttons, request.defaultButton);
    const MsgResult r = m_messages.front();
    m_messages.pop_front();
    return r;
}

std::optional<QString> ScriptedWindowServices::inputBox(
    const QString& prompt, const QString& title, const QString& defaultText)
{
    Shown s = entry(QStringLiteral("input"), prompt, title);
    s.arguments = QStringList { defaultText };
    record(s);
    // The default text is only recorded; without a queued answer the result is a cancel, not that
    // text.
    return take(m_inputs);
}

std::optional<QString> ScriptedWindowServices::passwordBox(const QString& prompt, const QString& title)
{
    // Only the question is recorded, never what is typed.
    record(entry(QStringLiteral("password"), prompt, title));
    return take(m_passwords);
}

std::optional<FileDialogResult> ScriptedWindowServices::openFile(const FileDialogRequest& request, bool multiple)
{
    Shown s = entry(QStringLiteral("open"), dialogPath(request), request.title);
    s.arguments = QStringList { request.filter };
    record(s);
    return take(m_files);
}

std::optional<FileDialogResult> ScriptedWindowServices::saveFile(const FileDialogRequest& request)
{
    Shown s = entry(QStringLiteral("save"), dialogPath(request), request.title);
    s.arguments = QStringList { request.filter };
    record(s);
    // Open and save dialogs draw from the same queue, so their answers must be queued in the order
    // in which the dialogs appear.
    return take(m_files);
}

std::optional<QString> ScriptedWindowServices::chooseFolder(const QString& title, const QString& startFolder)
{
    record(entry(QStringLiteral("folder"), startFolder, title));
    return take(m_folders);
}

std::optional<uint32_t> ScriptedWindowServices::chooseColor(uint32_t initial)
{
    record(entry(QStringLiteral("color"), QString::number(initial)));
    return take(m_colors);
}

std::optional<PrintDialogRequest> ScriptedWindowServices::printDialog(const PrintDialogRequest& request)
{
    record(entry(QStringLiteral("print"), request.printerName));
    return take(m_prints);
}

std::optional<FontChoice> ScriptedWindowServices::chooseFont(const FontChoice& initial)
{
    record(entry(QStringLiteral("font"), initial.family));
    return take(m_fonts);
}

bool ScriptedWindowServices::printerSetup(const QString& printerName, int* orientation)
{
    record(entry(QStringLiteral("printersetup"), printerName));
    // Only this queue is tested, so each answer needs its partner in m_setupOrientations. Both are
    // popped on every answered call, even when the caller passes no orientation, to keep the pairs
    // aligned.
    if (m_setups.empty())
        return false;
    const bool r = m_setups.front();
    m_setups.pop_front();
    const int o = m_setupOrientations.front();
    m_setupOrientations.pop_front();
    // Zero means no change: the caller's orientation stays as it was.
    if (orientation && o != 0)
        *orientation = o;
    return r;
}

bool ScriptedWindowServices::openDocument(const QString& pathOrUrl)
{
    record(entry(QStringLiteral("document"), pathOrUrl));
    // A fixed result that is not used up: it holds for every document until it is changed.
    return m_openOk;
}

bool ScriptedWindowServices::startProgram(const QString& program, const QStringList& arguments, bool minimized)
{
    Shown s = entry(QStringLiteral("program"), program);
    s.arguments = arguments;
    record(s);
    return m_startOk;
}

void ScriptedWindowServices::readProgramOutput(
    const QString& program, const QStringList& arguments, QObject* owner, ProgramOutput done)
{
    Shown s = entry(QStringLiteral("program"), program);
    s.arguments = arguments;
    record(s);
    std::optional<QByteArray> salida;
    // With no output queued, the callback gets false and an empty array, as for a program that
    // failed.
    if (!m_outputs.empty()) {
        salida = std::move(m_outputs.front());
        m_outputs.pop_front();
    }
    // Called before this function returns, so the caller must have ready whatever the callback
    // touches.
    if (done)
        done(salida.has_value(), salida.value_or(QByteArray()));
}

void ScriptedWindowServices::playSound(const QString& file) { record(entry(QStringLiteral("sound"), file)); }

void ScriptedWindowServices::beep() { record(entry(QStringLiteral("beep"), QString())); }

// Lets queued events and timers run, so code that waits on a timer works.
void ScriptedWindowServices::processEvents()
{
    // Without an application object there are no events to run, and the call does nothing.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace vq
