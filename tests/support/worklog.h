#pragma once
// The working folder of a test, where LOG is written, and what LOG holds.
// The folder that was current before comes back when the object goes.

#include "platform/textcodec.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace vq::test {

class WorkingFolderLog {
public:
    explicit WorkingFolderLog(const QString& folder)
        : m_folder(folder)
        , m_previous(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~WorkingFolderLog() { QDir::setCurrent(m_previous); }
    WorkingFolderLog(const WorkingFolderLog&) = delete;
    WorkingFolderLog& operator=(const WorkingFolderLog&) = delete;

    // Every line of LOG so far; empty when there is no LOG yet.
    QString text() const
    {
        QFile f(QDir(m_folder).filePath(QStringLiteral("LOG")));
        return f.open(QIODevice::ReadOnly) ? fromWindows1252(f.readAll()) : QString();
    }

private:
    QString m_folder;
    QString m_previous;
};

} // namespace vq::test
