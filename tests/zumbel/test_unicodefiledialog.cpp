// The file dialog class: its record, how it reads results back, its errors.
#include "zumbel/unicodefiledialog.h"

#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace zumbel;
using D = UnicodeFileDialog;

namespace {

vq::FileDialogResult chosen(const QStringList& files, int filterIndex = 1) { return { files, filterIndex }; }

} // namespace

TEST(FileDialogProperties, FilterReadsBackWithoutItsFinalBar)
{
    D d;
    EXPECT_EQ(d.Filter(), QString());
    d.setFilter(QStringLiteral("Imágenes PNG (*.png)|*.png|Todos (*.*)|*.*|"));
    EXPECT_EQ(d.Filter(), QStringLiteral("Imágenes PNG (*.png)|*.png|Todos (*.*)|*.*"));
    // Without a final bar the record holds no pair of terminators: all of it comes back.
    d.setFilter(QStringLiteral("Texto|*.txt"));
    EXPECT_EQ(d.Filter(), QStringLiteral("Texto|*.txt|"));
    d.setFilter(QString());
    EXPECT_EQ(d.Filter(), QString());
}

TEST(FileDialogProperties, FoldersFlagsAndSizes)
{
    D d;
    d.setInitDir(QStringLiteral("C:\\Temp"));
    EXPECT_EQ(d.InitDir(), QStringLiteral("C:\\Temp\\"));
    d.setFilePath(QStringLiteral("/srv/venquor"));
    EXPECT_EQ(d.InitDir(), QStringLiteral("/srv/venquor/"));
    d.setInitDir(QString());
    EXPECT_EQ(d.InitDir(), QString());

    EXPECT_EQ(d.MaxFileSize(), 520);
    EXPECT_EQ(d.MaxFileTitleSize(), 260);
    d.setFlags(D::OFN_FILEMUSTEXIST | D::OFN_EXTENSIONDIFFERENT);
    EXPECT_EQ(d.Flags(), D::OFN_FILEMUSTEXIST);
    d.setFlags(-1);
    EXPECT_EQ(d.Flags(), D::OFN_FILEMUSTEXIST);
    d.setFilterIndex(-3);
    EXPECT_EQ(d.FilterIndex(), 0);
    d.setCustomFilterSize(40);
    EXPECT_EQ(d.CustomFilterSize(), 40);
    d.setCustomFilterSize(-1);
    EXPECT_EQ(d.CustomFilterSize(), 0);
}

TEST(FileDialogProperties, FileNameBufferRules)
{
    D d;
    d.setFileName(QStringLiteral("carta.png"));
    EXPECT_EQ(d.FileName(), QStringLiteral("carta.png"));
    EXPECT_EQ(d.MaxFileSize(), 520);
    // A shorter name leaves the rest of the buffer as it was.
    d.setFileName(QStringLiteral("a"));
    EXPECT_EQ(d.FileName(), QStringLiteral("a"));
    // Setting the size afterwards empties the name.
    d.setMaxFileSize(20);
    EXPECT_EQ(d.FileName(), QString());
    // A name as long as the buffer fills it without a terminator.
    d.setFileName(QString(20, u'x'));
    EXPECT_EQ(d.FileName(), QString(20, u'x'));
    // A longer one grows the buffer.
    d.setFileName(QString(30, u'y'));
    EXPECT_EQ(d.MaxFileSize(), 30);
    EXPECT_EQ(d.FileName(), QString(30, u'y'));
    // From a fresh record, only 520 characters fit.
    D fresh;
    fresh.setFileName(QString(600, u'z'));
    EXPECT_EQ(fresh.FileName(), QString(520, u'z'));
    fresh.setFileTitle(QStringLiteral("t.png"));
    EXPECT_EQ(fresh.FileTitle(), QStringLiteral("t.png"));
    // An empty name ends the buffer at its first character.
    fresh.setFileName(QString());
    EXPECT_EQ(fresh.FileName(), QString());
}

TEST(FileDialogShow, OpenReadsBackNamePathTitleAndExtension)
{
    vq::test::TestEnvironment env;
    struct Case {
        QString chosen;
        QString path;
        QString title;
        QString extension;
    };
    const Case cases[] = {
        { QStringLiteral("C:\\dir\\file.png"), QStringLiteral("C:\\dir"), QStringLiteral("file.png"),
            QStringLiteral("png") },
        { QStringLiteral("/home/caja/logo.empresa.jpeg"), QStringLiteral("/home/caja"),
            QStringLiteral("logo.empresa.jpeg"), QStringLiteral("jpeg") },
        { QStringLiteral("D:\\LEEME"), QStringLiteral("D:"), QStringLiteral("LEEME"), QString() },
    };
    for (const Case& c : cases) {
        D d;
        d.setDialogTitle(QStringLiteral("Open Image File"));
        d.setFilter(QStringLiteral("Portable Network Graphics (*.png)|*.png|"));
        d.setInitDir(QStringLiteral("/srv"));
        env.windows().answerFile(chosen({ c.chosen }, 2));
        ASSERT_TRUE(d.ShowOpen());
        EXPECT_EQ(d.FileName(), c.chosen);
        EXPECT_EQ(d.FilePath(), c.path);
        EXPECT_EQ(d.FileTitle(), c.title);
        EXPECT_EQ(d.FileExtension(), c.extension);
        EXPECT_EQ(d.FilterIndex(), 2);
        EXPECT_EQ(d.MinimumBufferSizeRequired(), 0);
    }
    const auto& shown = env.windows().shown().first();
    EXPECT_EQ(shown.kind, QStringLiteral("open"));
    EXPECT_EQ(shown.title, QStringLiteral("Open Image File"));
    EXPECT_EQ(shown.text, QStringLiteral("/srv/"));
    EXPECT_EQ(shown.arguments, QStringList { QStringLiteral("Portable Network Graphics (*.png)|*.png") });
}

TEST(FileDialogShow, SeveralFilesGiveTheFolderAsFileName)
{
    vq::test::TestEnvironment env;
    D d;
    d.setFlags(D::OFN_ALLOWMULTISELECT | D::OFN_EXPLORER);
    env.windows().answerFile(chosen(
        { QStringLiteral("C:\\img\\a.png"), QStringLiteral("C:\\img\\b.png"), QStringLiteral("C:\\img\\c.png") }));
    ASSERT_TRUE(d.ShowOpen());
    EXPECT_EQ(d.FileName(), QStringLiteral("C:\\img"));
    EXPECT_EQ(d.FilePath(), QStringLiteral("C:\\img"));
    EXPECT_EQ(d.FileExtension(), QString());
}

TEST(FileDialogShow, CancelAnswersFalseOrRaisesForSave)
{
    vq::test::TestEnvironment env;
    D d;
    d.setCancelError(true);
    EXPECT_FALSE(d.ShowOpen());

    try {
        d.ShowSave();
        FAIL() << "no error raised";
    } catch (const UnicodeFileDialogError& e) {
        EXPECT_EQ(e.numero(), -2147221504);
        EXPECT_EQ(e.numero(), D::CDERR_CANCELED);
        EXPECT_EQ(e.descripcion(), QStringLiteral("Cancel was seleted"));
        EXPECT_EQ(e.source(), QStringLiteral("Common Dialog Save"));
    }
    d.setCancelError(false);
    EXPECT_FALSE(d.ShowSave());
    EXPECT_EQ(env.windows().shown().last().kind, QStringLiteral("save"));
}

TEST(FileDialogShow, SaveIntoTooSmallABufferTellsTheSizeNeeded)
{
    vq::test::TestEnvironment env;
    D d;
    d.setMaxFileSize(10);
    const QString name = QStringLiteral("/var/venquor/copias/empresa01.zip");
    env.windows().answerFile(chosen({ name }));
    try {
        d.ShowSave();
        FAIL() << "no error raised";
    } catch (const UnicodeFileDialogError& e) {
        EXPECT_EQ(e.numero(), D::FNERR_BUFFERTOOSMALL);
        EXPECT_EQ(e.descripcion(),
            QStringLiteral("The PathFileBufferSize is too small for the file name(s) specified by the user."));
    }
    EXPECT_EQ(d.MinimumBufferSizeRequired(), name.size() + 1);

    // An open dialog reports nothing and leaves the size at 0.
    env.windows().answerFile(chosen({ name }));
    EXPECT_FALSE(d.ShowOpen());
    EXPECT_EQ(d.MinimumBufferSizeRequired(), 0);

    // With a buffer of four characters or fewer the size is unknown.
    d.setMaxFileSize(4);
    env.windows().answerFile(chosen({ name }));
    EXPECT_THROW(d.ShowSave(), UnicodeFileDialogError);
    EXPECT_EQ(d.MinimumBufferSizeRequired(), -1);
}

TEST(FileDialogShow, ClearForgetsEverything)
{
    vq::test::TestEnvironment env;
    D d;
    d.setFilter(QStringLiteral("a|*.a"));
    d.setFlags(D::OFN_EXPLORER);
    d.setCancelError(true);
    env.windows().answerFile(chosen({ QStringLiteral("C:\\x\\y.txt") }));
    ASSERT_TRUE(d.ShowOpen());
    d.Clear();
    EXPECT_EQ(d.FileName(), QString());
    EXPECT_EQ(d.FilePath(), QString());
    EXPECT_EQ(d.Filter(), QString());
    EXPECT_EQ(d.Flags(), 0);
    EXPECT_FALSE(d.CancelError());
    EXPECT_EQ(d.MaxFileSize(), 520);
}

TEST(FileDialogErrors, UnknownCodesNameTheirNumber)
{
    EXPECT_EQ(D::dialogError(7).descripcion(),
        QStringLiteral("The common dialog box function failed to find a specified resource."));
    EXPECT_EQ(D::dialogError(0xFFFF).descripcion(), QStringLiteral("The dialog box could not be created"));
    const auto e = D::dialogError(4242);
    EXPECT_EQ(e.numero(), 4242);
    EXPECT_EQ(e.descripcion(), QStringLiteral("Unknown error code of 4242"));
}
