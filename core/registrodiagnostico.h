#pragma once
// clsLogger: a diagnostic log any part of the program may keep. Each line
// carries a time stamp, the current procedure, a message and any number of
// values, and is written only when its level is within LogLevel. With a size
// limit the log moves on to numbered files ("x.001", "x.002" ...) used in
// turn; the file that the numbering comes back to is emptied first. Lines are
// written in Windows-1252.

#include <QFile>
#include <QString>
#include <QVariantList>
#include <cstdint>

namespace vq {

class clsLogger {
public:
    // When LogLevel >= Level: builds the line, leaves it in Msg and writes it.
    // Always false.
    bool IUPrint(int Level, QString& Msg, const QVariantList& Variables = {});
    // Opens the log for appending; false when there is no name or the file
    // cannot be opened.
    bool BeginLogging();
    // Flushes and closes. Always false.
    bool StopLogging();

    QString CurrentProcedure;
    QString LogFile;
    int32_t MaxFileSize = 0; // bytes; 0 or less: no limit
    int32_t MaxFileIterations = 0; // below 1: one file, emptied when full

    uint8_t LogLevel() const { return m_nivel; }
    // A level outside 0 to 255 throws VqError 6 (overflow).
    void setLogLevel(int32_t nivel);

    // The line for a moment, without writing it.
    QString linea(const QDateTime& momento, const QString& mensaje, const QVariantList& valores) const;

private:
    bool escribe_texto_log(const QString& texto);
    bool rota_fichero_log();

    QFile m_fichero;
    uint8_t m_nivel = 0;
    int32_t IteracionFichero = 0;
    bool m_vuelta = false; // the numbering has started again at 1
};

} // namespace vq
