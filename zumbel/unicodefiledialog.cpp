/*
 * Runs open and save file dialogs through the platform's window services while keeping names in
 * fixed-size, NUL-terminated buffers in the manner of the Windows common dialog record. The
 * setters fill the buffers; show then prepares sizes and flags, builds a request, and hands the
 * answer to storeResult. That writes the chosen path or paths back together with the offsets from
 * which FileName, FilePath and FileExtension cut their parts. Sizes count UTF-16 units, and a size
 * of 0 means the buffer is still to be created with its default size.
 */
#include "zumbel/unicodefiledialog.h"

#include "platform/windowservices.h"

namespace zumbel {

namespace {
    constexpr QChar Nul(u'\0');
    constexpr std::int32_t DefaultFileSize = 520;
    constexpr std::int32_t DefaultFileTitleSize = 260;

    // The text of a buffer up to its first NUL (the whole buffer when it has none).
    QString untilNul(const QString& buffer)
    {
        const qsizetype nul = buffer.indexOf(Nul);
        return nul < 0 ? buffer : buffer.left(nul);
    }

    // Index where the file name of a path begins.
    qsizetype nameStart(const QString& path) { return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1; }

    // Copies text into the start of a buffer, keeping what follows it.
    void putText(QString& buffer, const QString& text)
    {
        // Cutting to the buffer's length keeps replace from making the buffer longer than its
        // recorded size.
        const QString fitted = text.left(buffer.size());
        buffer.replace(0, fitted.size(), fitted);
    }
} // namespace

// Puts text into a buffer and keeps the recorded size in step with it. With size 0, "a.txt" gives
// a buffer of defaultSize NULs whose first six characters become the name and its NUL. With size
// 4, the same five characters raise the size to 5 and fill the buffer exactly, leaving no room for
// a NUL; untilNul accepts that form.
void UnicodeFileDialog::writeBuffer(QString& buffer, std::int32_t& size, std::int32_t defaultSize, const QString& text)
{
    if (size == 0) {
        size = defaultSize;
        buffer = QString(defaultSize, Nul);
    } else if (text.size() > size) {
        size = std::int32_t(text.size());
        buffer = QString(size, Nul);
    }
    if (text.isEmpty()) {
        // One NUL at the front is enough for untilNul to read the buffer as empty; the characters
        // behind it stay.
        if (!buffer.isEmpty())
            buffer[0] = Nul;
    } else if (text.size() == size) {
        buffer = text;
    } else {
        putText(buffer, text + Nul);
    }
}

void UnicodeFileDialog::Clear() { *this = UnicodeFileDialog(); }

QString UnicodeFileDialog::FileName() const
{
    if (m_fileOffset != 0) {
        // The search starts just before the name so that it meets the right NUL. For "C:/a/b.txt"
        // the offset is 5 and the NUL at 10 ends the full path. For several files from "C:/a" the
        // offset is also 5, but position 4 is already the NUL after the folder, so only the folder
        // is returned.
        const qsizetype nul = m_file.indexOf(Nul, m_fileOffset - 1);
        if (nul <= 0)
            return m_file;
        return m_file.left(nul);
    }
    return untilNul(m_file);
}

void UnicodeFileDialog::setFileName(const QString& name) { writeBuffer(m_file, m_maxFile, DefaultFileSize, name); }

QString UnicodeFileDialog::FileTitle() const
{
    const qsizetype nul = m_fileTitle.indexOf(Nul);
    return nul < 0 ? QString() : m_fileTitle.left(nul);
}

void UnicodeFileDialog::setFileTitle(const QString& title)
{
    writeBuffer(m_fileTitle, m_maxFileTitle, DefaultFileTitleSize, title);
}

void UnicodeFileDialog::setInitDir(const QString& folder)
{
    m_initialDir = folder;
    if (folder.isEmpty() || folder.endsWith(u'\\') || folder.endsWith(u'/'))
        return;
    // Windows folders take a backslash; folders written with slashes keep to them.
    const bool slashes = folder.contains(u'/') && !folder.contains(u'\\');
    m_initialDir += slashes ? u'/' : u'\\';
}

QString UnicodeFileDialog::FilePath() const
{
    if (m_fileOffset == 0)
        return {};
    // The character before the name is a separator for one file and a NUL for several, and is
    // dropped in both cases.
    return m_file.left(m_fileOffset - 1);
}

QString UnicodeFileDialog::FileExtension() const
{
    // An offset of 0 stands for no extension: nothing stored yet, several files, or a name ending
    // in a dot.
    if (m_fileExtension == 0)
        return {};
    return untilNul(m_file.mid(m_fileExtension));
}

QString UnicodeFileDialog::Filter() const
{
    if (!m_hasFilter)
        return {};
    // Two NULs in a row mark the end of the list. A filter given with a closing bar, such as
    // "Text|*.txt|", gets such a pair from setFilter, and the text is cut there before the single
    // NULs turn back into bars.
    const qsizetype pair = m_filterRecord.indexOf(QString(2, Nul));
    QString text = pair > 0 ? m_filterRecord.left(pair) : m_filterRecord;
    text.replace(Nul, u'|');
    return text;
}

void UnicodeFileDialog::setFilter(const QString& filter)
{
    if (filter.isEmpty()) {
        m_hasFilter = false;
        m_filterRecord.clear();
        return;
    }
    m_hasFilter = true;
    m_filterRecord = filter;
    m_filterRecord.replace(u'|', Nul);
    m_filterRecord += Nul;
}

void UnicodeFileDialog::setFlags(std::int32_t flags)
{
    // Negative values are ignored and the earlier flags stay.
    if (flags < 0)
        return;
    // The system reports this flag as a result of the dialog, so it is not accepted as a setting.
    m_flags = flags & ~std::int32_t(OFN_EXTENSIONDIFFERENT);
}

// A positive size replaces the buffer with NULs, so a file name set earlier is lost: set the size
// before the name. Zero or less only marks the buffer as unsized, and the next setFileName or
// dialog creates it with the default size.
void UnicodeFileDialog::setMaxFileSize(std::int32_t size)
{
    if (size > 0) {
        m_maxFile = size;
        m_file = QString(size, Nul);
    } else {
        m_maxFile = 0;
    }
}

void UnicodeFileDialog::setMaxFileTitleSize(std::int32_t size)
{
    if (size > 0) {
        m_maxFileTitle = size;
        m_fileTitle = QString(size, Nul);
    } else {
        m_maxFileTitle = 0;
    }
}

void UnicodeFileDialog::setCustomFilterSize(std::int32_t size)
{
    if (size > 0) {
        m_maxCustomFilter = size;
        m_customFilter = QString(size, Nul);
    } else {
        // Unlike the file and title buffers, this one is emptied at once, as prepareDialog does
        // not create it.
        m_maxCustomFilter = 0;
        m_customFilter.clear();
    }
}

// Brings the buffers and flags into a usable state before each dialog. The adjusted flags go into
// m_recordFlags while m_flags keeps the caller's choice, so the same object can serve an open and
// then a save dialog.
void UnicodeFileDialog::prepareDialog(std::intptr_t owner, bool save)
{
    m_minimumBufferSize = 0;
    m_owner = owner;
    if (m_maxFile == 0) {
        m_maxFile = DefaultFileSize;
        m_file = QString(DefaultFileSize, Nul);
    }
    if (m_maxFileTitle == 0) {
        m_maxFileTitle = DefaultFileTitleSize;
        m_fileTitle = QString(DefaultFileTitleSize, Nul);
    }
    if (save) {
        m_recordFlags = m_flags & ~std::int32_t(OFN_FILEMUSTEXIST);
    } else {
        m_recordFlags = m_flags & ~std::int32_t(OFN_OVERWRITEPROMPT);
        // A file that must exist implies a folder that must exist.
        if (m_flags & OFN_FILEMUSTEXIST)
            m_recordFlags |= OFN_PATHMUSTEXIST;
    }
}

// Writes the chosen files into the buffers and returns false when they do not fit. The list must
// not be empty, since the first entry is read unconditionally; show checks this. Offsets and title
// change only after the size test, so a failure leaves those of the previous result.
bool UnicodeFileDialog::storeResult(const QStringList& files)
{
    QString text;
    std::uint16_t offset = 0;
    std::uint16_t extension = 0;
    QString title;
    const bool several = files.size() > 1 && (m_recordFlags & OFN_ALLOWMULTISELECT);
    // The folder is taken from the first file and the others contribute only their names, so the
    // files are expected to share one folder.
    if (several) {
        // Folder, NUL, each name and NUL, then a final NUL.
        const QString folder = files[0].left(std::max<qsizetype>(nameStart(files[0]) - 1, 0));
        text = folder + Nul;
        for (const QString& f : files)
            text += f.mid(nameStart(f)) + Nul;
        text += Nul;
        offset = std::uint16_t(folder.size() + 1);
    } else {
        const QString& path = files[0];
        text = path + Nul;
        const qsizetype start = nameStart(path);
        offset = std::uint16_t(start);
        const qsizetype dot = path.lastIndexOf(u'.');
        // A dot before the name belongs to a folder and does not count. In "C:/a/b.txt" the name
        // starts at 5 and the dot is at 6, so the extension offset is 7. Without a dot the offset
        // points at the closing NUL, which FileExtension reads as empty.
        if (dot >= start)
            extension = dot + 1 == path.size() ? 0 : std::uint16_t(dot + 1);
        else
            extension = std::uint16_t(path.size());
        title = path.mid(start);
    }
    // The closing NUL is part of the length: a path of 10 characters needs 11, so a buffer of 10
    // is refused and its first character becomes the code 11, which show reads back after a save.
    if (text.size() > m_maxFile) {
        // As the system does: the size needed goes into the start of the buffer.
        if (!m_file.isEmpty())
            m_file[0] = QChar(char16_t(std::min<qsizetype>(text.size(), 0xFFFF)));
        return false;
    }
    putText(m_file, text);
    m_fileOffset = offset;
    m_fileExtension = extension;
    if (!several)
        putText(m_fileTitle, (title + Nul).left(m_maxFileTitle));
    return true;
}

// Returns true when files were chosen and stored. On an open dialog, cancelling and a buffer that
// is too small both give false; on a save dialog, the second throws, and cancelling throws if
// m_cancelError is set.
bool UnicodeFileDialog::show(std::intptr_t owner, bool save)
{
    prepareDialog(owner, save);

    vq::FileDialogRequest request;
    request.title = m_title;
    request.folder = m_initialDir;
    request.fileName = untilNul(m_file);
    request.filter = Filter();
    // The filter index counts from 1, so an unset 0 selects the first filter.
    request.filterIndex = std::max<std::int32_t>(m_filterIndex, 1);
    request.defaultExtension = m_defaultExt;
    request.overwritePrompt = (m_recordFlags & OFN_OVERWRITEPROMPT) != 0;
    request.fileMustExist = (m_recordFlags & OFN_FILEMUSTEXIST) != 0;
    const std::optional<vq::FileDialogResult> answer = save
        ? vq::services().saveFile(request)
        : vq::services().openFile(request, (m_recordFlags & OFN_ALLOWMULTISELECT) != 0);

    std::int32_t code = 0;
    if (answer && !answer->files.isEmpty()) {
        if (storeResult(answer->files)) {
            m_filterIndex = answer->filterIndex;
            return true;
        }
        code = FNERR_BUFFERTOOSMALL;
    }
    if (!save)
        return false;
    // storeResult left the needed size in the first character; -1 is reported instead when the
    // buffer has four characters or fewer.
    if (code == FNERR_BUFFERTOOSMALL)
        m_minimumBufferSize = m_file.size() <= 4 ? -1 : std::int32_t(m_file[0].unicode());
    if (code != 0 || m_cancelError)
        throw dialogError(code);
    return false;
}

bool UnicodeFileDialog::ShowOpen(std::intptr_t ownerHwnd) { return show(ownerHwnd, false); }

bool UnicodeFileDialog::ShowSave(std::intptr_t ownerHwnd) { return show(ownerHwnd, true); }

// Builds the exception without throwing it. The code is kept as the error number except for 0,
// which means cancelled and is replaced by CDERR_CANCELED; an unlisted code is named in the
// description.
UnicodeFileDialogError UnicodeFileDialog::dialogError(std::int32_t code)
{
    const QString source = QStringLiteral("Common Dialog ") + QStringLiteral("Save");
    const QString template_ = QStringLiteral(
        "The ENABLETEMPLATE flag was set in the Flags member of the initialization structure for the corresponding "
        "common dialog box, but you failed to provide a corresponding ");
    QString description;
    std::int32_t number = code;
    switch (code) {
    case 0:
        number = CDERR_CANCELED;
        description = QStringLiteral("Cancel was seleted");
        break;
    case 1:
        description = QStringLiteral("The lStructSize member of the initialization structure for the corresponding "
                                     "common dialog box is invalid.");
        break;
    case 2:
        description = QStringLiteral("The common dialog box function failed during initialization.");
        break;
    case 3:
        description = template_ + QStringLiteral("template.");
        break;
    case 4:
        description = template_ + QStringLiteral("instance handle.");
        break;
    case 5:
        description = QStringLiteral("The common dialog box function failed to load a specified string.");
        break;
    case 6:
    case 7:
        description = QStringLiteral("The common dialog box function failed to find a specified resource.");
        break;
    case 8:
        description = QStringLiteral("The common dialog box function failed to lock a specified resource.");
        break;
    case 9:
        description
            = QStringLiteral("The common dialog box function was unable to allocate memory for internal structures.");
        break;
    case 10:
        description
            = QStringLiteral("The common dialog box function was unable to lock the memory associated with a handle.");
        break;
    case 11:
        description = QStringLiteral(
            "The ENABLEHOOK flag was set in the Flags member of the initialization structure for the corresponding "
            "common dialog box, but you failed to provide a pointer to a corresponding hook procedure.");
        break;
    case 12:
        description = QStringLiteral("The RegisterWindowMessage function returned an error code when it was called by "
                                     "the common dialog box function.");
        break;
    case 0x3001:
        description
            = QStringLiteral("An attempt to subclass a list box failed because sufficient memory was not available.");
        break;
    case 0x3002:
        description = QStringLiteral("A file name is invalid.");
        break;
    case 0x3003:
        description = QStringLiteral("The PathFileBufferSize is too small for the file name(s) specified by the user.");
        break;
    case 0xFFFF:
        description = QStringLiteral("The dialog box could not be created");
        break;
    default:
        description = QStringLiteral("Unknown error code of ") + QString::number(code);
        break;
    }
    return UnicodeFileDialogError(number, source, description);
}

} // namespace zumbel
