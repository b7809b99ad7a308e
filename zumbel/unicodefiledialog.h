#pragma once
// The Open and Save file dialogs as a class: the caller sets title, filter,
// initial folder, flags and buffer sizes, shows the dialog with an owner
// window and reads the chosen file back through FileName, FileTitle, FilePath
// and FileExtension. The dialogs themselves are the program's window services
// (vq::services()); this class keeps the request record of the classic
// dialogs and reads results back from it the classic way.

#include "zumbel/zumbelexport.h"

#include "platform/error.h"

#include <QString>
#include <cstdint>

namespace zumbel {

// An error raised by ShowSave: its number, its source and its description.
class ZUMBEL_EXPORT UnicodeFileDialogError : public vq::VqError {
public:
    UnicodeFileDialogError(int number, const QString& source, const QString& description)
        : vq::VqError(number, description)
        , m_source(source)
    {
    }
    const QString& source() const noexcept { return m_source; }

private:
    QString m_source;
};

class ZUMBEL_EXPORT UnicodeFileDialog {
public:
    enum CommonDialogFlagsEnum : std::int32_t {
        OFN_READONLY = 0x1,
        OFN_OVERWRITEPROMPT = 0x2,
        OFN_HIDEREADONLY = 0x4,
        OFN_NOCHANGEDIR = 0x8,
        OFN_SHOWHELP = 0x10,
        OFN_ENABLEHOOK = 0x20,
        OFN_NOVALIDATE = 0x100,
        OFN_ALLOWMULTISELECT = 0x200,
        OFN_EXTENSIONDIFFERENT = 0x400,
        OFN_PATHMUSTEXIST = 0x800,
        OFN_FILEMUSTEXIST = 0x1000,
        OFN_CREATEPROMPT = 0x2000,
        OFN_SHAREAWARE = 0x4000,
        OFN_NOREADONLYRETURN = 0x8000,
        OFN_NOTESTFILECREATE = 0x10000,
        OFN_NONETWORKBUTTON = 0x20000,
        OFN_NOLONGNAMES = 0x40000,
        OFN_EXPLORER = 0x80000,
        OFN_NODEREFERENCELINKS = 0x100000,
        OFN_LONGNAMES = 0x200000,
        OFN_ENABLEINCLUDENOTIFY = 0x400000,
        OFN_ENABLESIZING = 0x800000,
        OFN_DONTADDTORECENT = 0x2000000,
        OFN_FORCESHOWHIDDEN = 0x10000000,
    };
    enum CommonDialogFlagsExEnum : std::int32_t { OFN_EX_NOPLACESBAR = 1 };
    enum CommonDialogErrorsEnum : std::int32_t {
        CDERR_DIALOGFAILURE = 0xFFFF,
        CDERR_FINDRESFAILURE = 6,
        CDERR_LOADRESFAILURE = 7,
        CDERR_INITIALIZATION = 2,
        CDERR_LOADSTRFAILURE = 5,
        CDERR_LOCKRESFAILURE = 8,
        CDERR_MEMALLOCFAILURE = 9,
        CDERR_MEMLOCKFAILURE = 10,
        CDERR_NOHINSTANCE = 4,
        CDERR_NOHOOK = 11,
        CDERR_NOTEMPLATE = 3,
        CDERR_REGISTERMSGFAIL = 12,
        CDERR_STRUCTSIZE = 1,
        FNERR_BUFFERTOOSMALL = 0x3003,
        FNERR_INVALIDFILENAME = 0x3002,
        FNERR_SUBCLASSFAILURE = 0x3001,
        CDERR_CANCELED = std::int32_t(0x80040000),
    };

    // True when the user chose a file. A cancel or failure answers false.
    bool ShowOpen(std::intptr_t ownerHwnd = 0);
    // True when the user chose a name. A failure raises its error
    // (UnicodeFileDialogError); a cancel raises CDERR_CANCELED when
    // CancelError is set and answers false otherwise.
    bool ShowSave(std::intptr_t ownerHwnd = 0);
    void Clear();

    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool on) { m_cancelError = on; }
    QString FileName() const;
    void setFileName(const QString& name);
    QString FileTitle() const;
    void setFileTitle(const QString& title);
    QString InitDir() const { return m_initialDir; }
    void setInitDir(const QString& folder);
    QString FilePath() const;
    void setFilePath(const QString& folder) { setInitDir(folder); }
    QString FileExtension() const;
    QString DialogTitle() const { return m_title; }
    void setDialogTitle(const QString& title) { m_title = title; }
    QString Filter() const;
    void setFilter(const QString& filter);
    std::int32_t Flags() const { return m_flags; }
    void setFlags(std::int32_t flags);
    std::int32_t FlagsEx() const { return m_flagsEx; }
    void setFlagsEx(std::int32_t flags) { m_flagsEx = flags; }
    std::int32_t MaxFileSize() const { return m_maxFile == 0 ? 520 : m_maxFile; }
    void setMaxFileSize(std::int32_t size);
    std::int32_t MaxFileTitleSize() const { return m_maxFileTitle == 0 ? 260 : m_maxFileTitle; }
    void setMaxFileTitleSize(std::int32_t size);
    std::int32_t FilterIndex() const { return m_filterIndex; }
    void setFilterIndex(std::int32_t index) { m_filterIndex = index < 0 ? 0 : index; }
    QString DefaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString& ext) { m_defaultExt = ext; }
    std::int32_t CustomHookData() const { return m_custData; }
    void setCustomHookData(std::int32_t data) { m_custData = data; }
    std::int32_t CustomHookProc() const { return m_hook; }
    void setCustomHookProc(std::int32_t proc) { m_hook = proc; }
    std::int32_t CustomFilterSize() const { return m_maxCustomFilter; }
    void setCustomFilterSize(std::int32_t size);
    std::int32_t MinimumBufferSizeRequired() const { return m_minimumBufferSize; }

    // The error raised for an extended error code of a save dialog.
    static UnicodeFileDialogError dialogError(std::int32_t code);

private:
    bool show(std::intptr_t owner, bool save);
    void prepareDialog(std::intptr_t owner, bool save);
    // Writes the chosen files into the record as the classic dialog does;
    // false when the file buffer is too small for them.
    bool storeResult(const QStringList& files);
    static void writeBuffer(QString& buffer, std::int32_t& size, std::int32_t defaultSize, const QString& text);

    // The request record.
    std::intptr_t m_owner = 0;
    QString m_filterRecord; // description NUL pattern NUL ... NUL
    bool m_hasFilter = false;
    QString m_customFilter;
    std::int32_t m_maxCustomFilter = 0;
    std::int32_t m_filterIndex = 0;
    QString m_file;
    std::int32_t m_maxFile = 0;
    QString m_fileTitle;
    std::int32_t m_maxFileTitle = 0;
    QString m_initialDir;
    QString m_title;
    std::int32_t m_recordFlags = 0;
    std::uint16_t m_fileOffset = 0;
    std::uint16_t m_fileExtension = 0;
    QString m_defaultExt;
    std::int32_t m_custData = 0;
    std::int32_t m_hook = 0;
    std::int32_t m_flagsEx = 0;

    std::int32_t m_flags = 0;
    bool m_cancelError = false;
    std::int32_t m_minimumBufferSize = 0;
};

} // namespace zumbel
