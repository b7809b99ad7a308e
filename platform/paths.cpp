/*
 * Works out where the data folder and the settings file live, from the environment or the home
 * folder. The program folder is kept in the shared context after its first use; the settings path
 * is worked out anew at each call.
 */
#include "platform/paths.h"

#include "platform/context.h"

#include <QDir>
#include <QStandardPaths>

namespace vq {

QString defaultProgramFolder()
{
    QString env = qEnvironmentVariable("VENQUOR_HOME");
    // Made absolute here, so a later change of working directory does not move the folder.
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty())
        xdg = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir(xdg).filePath(QStringLiteral("Venquor"));
}

QString defaultSettingsFile()
{
    QString env = qEnvironmentVariable("VENQUOR_SETTINGS");
    if (!env.isEmpty())
        return env;
    QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (xdg.isEmpty())
        xdg = QDir::homePath() + QStringLiteral("/.config");
    return QDir(xdg).filePath(QStringLiteral("Venquor/venquor.ini"));
}

QString programFolder()
{
    QString& f = context().programFolder;
    // An empty value means not chosen yet, so setting an empty folder brings the default back at
    // the next call.
    if (f.isEmpty())
        f = defaultProgramFolder();
    return f;
}

void setProgramFolder(const QString& folder) { context().programFolder = folder; }

// QDir returns an absolute name unchanged.
QString inProgramFolder(const QString& name) { return QDir(programFolder()).filePath(name); }

} // namespace vq
