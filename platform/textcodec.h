#pragma once
// Text files meant for Windows programs (logs, exports, device files) are
// written in Windows-1252. One converter for the whole program, with the full
// code page table, so no text depends on the system's iconv.

#include <QByteArray>
#include <QString>

namespace vq {

// Each character becomes its Windows-1252 byte; a character the code page
// lacks becomes "?" (one per character, also for characters outside the
// Basic Multilingual Plane). U+0081, U+008D, U+008F, U+0090 and U+009D are
// among those: their bytes are undefined in the code page, and a reader of
// the file refuses them.
QByteArray toWindows1252(const QString& text);
// Every byte maps to one character; the five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of
// the same value, so nothing read is lost (written back they become "?").
QString fromWindows1252(const QByteArray& bytes);
// The text with U+0081, U+008D, U+008F, U+0090 and U+009D as "?", as a
// Windows-1252 file would hold it: for a text that came from outside (a
// workbook's cell) before it is stored.
QString withoutUndefinedWindows1252(const QString& text);

// Appends line + CR LF to the file in Windows-1252, creating the file when
// missing. Safe while other processes append to the same file: the line goes
// out in one write with O_APPEND under an advisory lock, so lines never
// interleave. False with *error set when the file cannot be written.
bool appendLineWindows1252(const QString& path, const QString& line, QString* error = nullptr);

} // namespace vq
