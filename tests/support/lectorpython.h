#pragma once
// Files read back by an independent reader: a short Python 3 program of the
// system's own interpreter (where the Debian readers, such as dbfread, are
// installed) run over them.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vq::test {

// What the program wrote on its standard output (in Latin-1: the programs
// write ASCII, non-ASCII characters escaped), or "python: " and its error
// output when it failed.
inline QString salida_python(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList { QStringLiteral("-c"), programa } + argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("python: ") + QString::fromUtf8(p.readAllStandardError());
    return QString::fromLatin1(p.readAllStandardOutput());
}

} // namespace vq::test
