/*
 * Checks the conversion between Unicode text and Windows-1252 bytes, and the function that appends
 * encoded lines to a file. The first two tests cover the code page: one takes all 256 byte values
 * to text and back, the other feeds characters that have no byte. The other two read the file back
 * as raw bytes, first after one writer, then after four processes sharing a path.
 */
#include "platform/textcodec.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/impresionqt.h"

using namespace vq;

TEST(TextCodec, EveryDefinedByteRoundTripsAndTheHighRowIsTheWindowsTable)
{
    // The five bytes the code page leaves undefined read as the control
    // characters of the same value, and those characters, which the code
    // page has no byte for, are written as its replacement "?".
    const QByteArray indefinidos("\x81\x8D\x8F\x90\x9D");
    // Built in byte order, so the character decoded from byte b sits at text[b]; the table below
    // relies on that.
    QByteArray all, written;
    for (int b = 0; b < 256; ++b) {
        all += char(b);
        written += indefinidos.contains(char(b)) ? '?' : char(b);
    }
    const QString text = fromWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toWindows1252(text), written);

    struct Case {
        unsigned char byte;
        char16_t ch;
    };
    const Case cases[] = { { 0x80, u'€' }, { 0x82, u'‚' }, { 0x83, u'ƒ' }, { 0x84, u'„' }, { 0x85, u'…' },
        { 0x86, u'†' }, { 0x87, u'‡' }, { 0x88, u'ˆ' }, { 0x89, u'‰' }, { 0x8A, u'Š' }, { 0x8B, u'‹' }, { 0x8C, u'Œ' },
        { 0x8E, u'Ž' }, { 0x91, u'‘' }, { 0x92, u'’' }, { 0x93, u'“' }, { 0x94, u'”' }, { 0x95, u'•' }, { 0x96, u'–' },
        { 0x97, u'—' }, { 0x98, u'˜' }, { 0x99, u'™' }, { 0x9A, u'š' }, { 0x9B, u'›' }, { 0x9C, u'œ' }, { 0x9E, u'ž' },
        { 0x9F, u'Ÿ' }, { 0xA0, 0xA0 },
        { 0xAA, u'ª' }, { 0xBA, u'º' }, { 0xD1, u'Ñ' }, { 0xF1, u'ñ' }, { 0xE1, u'á' }, { 0xFC, u'ü' }, { 0xFF, u'ÿ' },
        { 0x41, u'A' } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(text[c.byte].unicode(), c.ch);
        EXPECT_EQ(toWindows1252(QString(QChar(c.ch))), QByteArray(1, char(c.byte)));
    }
    // The byte literal is split after \xD1 because a hex escape takes in every hex digit that
    // follows, and the "a" of "and" is one.
    EXPECT_EQ(toWindows1252(QStringLiteral("Café 3,50 € – «Ñandú»")),
        QByteArray("Caf\xE9 3,50 \x80 \x96 \xAB\xD1"
                   "and\xFA\xBB"));
}

TEST(TextCodec, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach)
{
    EXPECT_EQ(toWindows1252(QStringLiteral("a\u0100b")), QByteArray("a?b"));
    // 0x80 and 0x9F are in the list because those bytes mean € and Ÿ, while the control characters
    // U+0080 and U+009F have no byte of their own.
    for (const char16_t c : { 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x80, 0x9F })
        EXPECT_EQ(toWindows1252(QStringLiteral("a") + QChar(c) + u'b'), QByteArray("a?b")) << int(c);
    EXPECT_EQ(toWindows1252(QStringLiteral("Ω中")), QByteArray("??"));
    EXPECT_EQ(toWindows1252(QStringLiteral("x😀y")), QByteArray("x?y")); // a surrogate pair is one character
    EXPECT_EQ(toWindows1252(QString(QChar(0xD800))), QByteArray("?")); // a lone surrogate
    EXPECT_TRUE(toWindows1252(QString()).isEmpty());
}

TEST(TextCodec, AppendWritesWindowsLinesAndReportsFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LOG"));
    QString error;
    ASSERT_TRUE(appendLineWindows1252(path, QStringLiteral("Bd:01.MDB ;Línea 1 €"), &error)) << error.toStdString();
    // A null string still writes a line, made of its ending alone.
    ASSERT_TRUE(appendLineWindows1252(path, QString(), &error));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Bd:01.MDB ;L\xEDnea 1 \x80\r\n\r\n"));

    EXPECT_FALSE(appendLineWindows1252(dir.filePath(QStringLiteral("no/existe/LOG")), QStringLiteral("x"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TextCodec, AppendsFromSeveralProcessesNeverInterleave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LOG"));
    constexpr int kProcesses = 4;
    constexpr int kLines = 300;
    // Lines longer than a pipe buffer, so a torn write would show.
    auto lineOf = [](int p, int i) {
        return QStringLiteral("P%1 L%2 ").arg(p).arg(i) + QString((i % 7 + 1) * 1000, QChar(u'a' + p));
    };
    QList<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit, which runs no destructors, so it does not delete the
        // temporary directory that its parent and siblings still use.
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < kLines; ++i)
                ok = appendLineWindows1252(path, lineOf(p, i)) && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.append(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    // 4 * 300 lines, plus the empty piece that split leaves after the last \n: 1201.
    ASSERT_EQ(lines.size(), kProcesses * kLines + 1);
    EXPECT_TRUE(lines.takeLast().isEmpty());
    // A set, since the order in which the processes write is not fixed. All 1200 expected lines
    // differ, so together with the count above, equality rules out lost and repeated lines.
    QSet<QByteArray> expected;
    for (int p = 0; p < kProcesses; ++p) {
        for (int i = 0; i < kLines; ++i)
            expected.insert(toWindows1252(lineOf(p, i)) + '\r');
    }
    EXPECT_EQ(QSet<QByteArray>(lines.begin(), lines.end()), expected);
}
