/*
 * Appends lines to one log file and, when a size limit is set, moves on by changing LogFile itself
 * to the next numbered name. IUPrint filters by level and builds the line, and escribe_texto_log
 * does the writing. That routine opens the log on the first write, so BeginLogging need not be
 * called beforehand. The open handle and LogFile must agree, which is why the file is closed
 * before a rotation and opened again after it.
 */
#include "core/registrodiagnostico.h"

#include "core/errores.h"
#include "platform/error.h"
#include "platform/textcodec.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>

namespace vq {

void clsLogger::setLogLevel(int32_t nivel)
{
    if (nivel < 0 || nivel > 255)
        throw VqError(6, QStringLiteral("Desbordamiento"));
    m_nivel = uint8_t(nivel);
}

QString clsLogger::linea(const QDateTime& momento, const QString& mensaje, const QVariantList& valores) const
{
    // With procedure "Alta", message "ok" and values 5 and 7, this gives
    // "20240131093000:Alta;ok;5;7;" and a line end.
    QString l = momento.toString(QStringLiteral("yyyyMMddHHmmss")) + u':' + CurrentProcedure + u';' + mensaje + u';';
    for (const QVariant& v : valores)
        l += v.toString() + u';';
    return l + QStringLiteral("\r\n");
}

bool clsLogger::IUPrint(int Level, QString& Msg, const QVariantList& Variables)
{
    // The starting level 0 lets through messages of Level 0 or below only.
    if (int(m_nivel) < Level)
        return false;
    Msg = linea(QDateTime::currentDateTime(), Msg, Variables);
    escribe_texto_log(Msg);
    return false;
}

bool clsLogger::BeginLogging()
{
    if (LogFile.isEmpty())
        return false;
    // A name without a dot gets its extension here, and LogFile keeps it: "x" becomes "x.001" when
    // files are numbered, "x.log" when they are not.
    if (!QFileInfo(LogFile).fileName().contains(u'.')) {
        if (MaxFileIterations != 0)
            rota_fichero_log();
        else
            LogFile += QStringLiteral(".log");
    }
    if (m_fichero.isOpen())
        m_fichero.close();
    m_fichero.setFileName(LogFile);
    return m_fichero.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool clsLogger::StopLogging()
{
    if (m_fichero.isOpen()) {
        m_fichero.flush();
        m_fichero.close();
    }
    return false;
}

bool clsLogger::escribe_texto_log(const QString& texto)
{
    const QByteArray bytes = toWindows1252(texto);
    const QFileInfo fi(LogFile);
    // A log removed while in use, or never begun, is started again.
    if (!fi.exists() || !m_fichero.isOpen()) {
        StopLogging();
        if (!BeginLogging())
            return false;
    }
    // The size is asked of LogFile afresh, since BeginLogging may just have changed the name.
    const qint64 largo = QFileInfo(LogFile).size();
    // With a limit of 100 and 60 bytes in the file, a line of 41 bytes still goes in, while one of
    // 42 rotates first.
    if (MaxFileSize > 0 && largo + bytes.size() - 1 > MaxFileSize) {
        StopLogging();
        rota_fichero_log();
        // The file the numbering comes back to holds the oldest lines.
        if (MaxFileIterations >= 1 && (m_vuelta || QFileInfo(LogFile).size() >= MaxFileSize))
            QFile::remove(LogFile);
        if (!BeginLogging())
            return false;
    }
    return m_fichero.write(bytes) == bytes.size() && m_fichero.flush();
}

bool clsLogger::rota_fichero_log()
{
    if (MaxFileIterations < 1) {
        paso([&] {
            if (QFileInfo::exists(LogFile) && !QFile::remove(LogFile))
                throw VqError(err::FileIo, QStringLiteral("No se puede borrar %1").arg(LogFile));
        });
        return true;
    }
    // With three files the numbers run 1, 2, 3, 1; from the first return to 1, m_vuelta has
    // escribe_texto_log remove each file before using it again.
    if (IteracionFichero == MaxFileIterations) {
        IteracionFichero = 1;
        m_vuelta = true;
    } else {
        ++IteracionFichero;
    }
    const QString numero = QStringLiteral("%1").arg(IteracionFichero, 3, 10, QLatin1Char('0'));
    // The first dot of the file name (a dot in a folder name is no extension).
    const int barra = int(std::max(LogFile.lastIndexOf(u'/'), LogFile.lastIndexOf(u'\\')));
    const int punto = int(LogFile.indexOf(u'.', barra + 1));
    // Everything after the first dot is replaced: "logs.d/x.old.log" becomes "logs.d/x.001".
    LogFile = punto >= 0 ? LogFile.left(punto + 1) + numero : LogFile + u'.' + numero;
    return true;
}

} // namespace vq
