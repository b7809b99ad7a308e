/*
 * Runs SettingsStore against real INI files in a temporary directory, addressing each value by
 * application, section and key, with the application left out where the default one is meant. A
 * typical test saves through one store and then reads through a second store on the same path, so
 * that what is compared has passed through the file. Exported profiles take a longer path: one
 * store writes them, the test may alter their bytes, and another store imports them. Further tests
 * cover stores that compete for one file, batches that hold back rereading, the process-wide store
 * behind settings(), and files that are damaged or carry a byte-order mark.
 */
#include "platform/paths.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>

#include "tests/support/impresionqt.h"

using namespace vq;

namespace {

// GoogleTest builds a new fixture object for each test, so each one starts with an empty directory
// of its own and cannot see settings left by another.
class SettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Only composes a path and creates nothing. Two stores given the same name therefore meet on
    // one file, while a different name gives an independent store in the same directory.
    QString file(const QString& name = QStringLiteral("venquor.ini")) const { return dir.filePath(name); }
};

using Values = QList<QPair<QString, QString>>;

} // namespace

TEST_F(SettingsTest, NamesMatchWithoutRegardToCaseAndKeepTheFirstSpelling)
{
    // The calls without an application and those with kAppTitle reach the same values, which is
    // why the tests mix both forms freely.
    SettingsStore s(file());
    s.save(QStringLiteral("OpcionesTPV"), QStringLiteral("NumCaja"), QStringLiteral("3"));
    s.save(QStringLiteral("Instalación"), QStringLiteral("Ruta"), QStringLiteral("C:\\Venquor"));

    EXPECT_EQ(s.get(QStringLiteral("opcionestpv"), QStringLiteral("NUMCAJA")), QStringLiteral("3"));
    EXPECT_EQ(s.get(QStringLiteral("morvel quorvanta"), QStringLiteral("OPCIONESTPV"), QStringLiteral("numcaja"), {}),
        QStringLiteral("3"));
    // The accented capital must fold too: INSTALACIÓN finds Instalación, which a comparison that
    // folds only ASCII letters would miss.
    EXPECT_EQ(s.get(QStringLiteral("INSTALACIÓN"), QStringLiteral("ruta")), QStringLiteral("C:\\Venquor"));

    // Another spelling overwrites the one key.
    s.save(QStringLiteral("OPCIONESTPV"), QStringLiteral("numcaja"), QStringLiteral("4"));
    // The value is the new 4 but the key is still spelled NumCaja as in the first save, and there
    // is one pair, not two.
    EXPECT_EQ(s.sectionValues(kAppTitle, QStringLiteral("OpcionesTPV")),
        (Values { { QStringLiteral("NumCaja"), QStringLiteral("4") } }));
    // Sections come back sorted by name, unlike keys: OpcionesTPV was saved first, yet Instalación
    // is listed before it.
    EXPECT_EQ(s.sections(kAppTitle), (QStringList { QStringLiteral("Instalación"), QStringLiteral("OpcionesTPV") }));

    // A missing name gives the default; an empty stored value is a value.
    EXPECT_EQ(
        s.get(QStringLiteral("OpcionesTPV"), QStringLiteral("Nada"), QStringLiteral("def")), QStringLiteral("def"));
    s.save(QStringLiteral("OpcionesTPV"), QStringLiteral("Vacio"), QString());
    // The default "def" tells the two cases apart: getting it back would mean that the empty value
    // had been lost. QString's == treats null and empty as equal, so either may be returned.
    EXPECT_EQ(s.get(QStringLiteral("OpcionesTPV"), QStringLiteral("vacio"), QStringLiteral("def")), QString());
    EXPECT_TRUE(s.hasApp(QStringLiteral("MORVEL QUORVANTA")));
    EXPECT_FALSE(s.hasApp(QStringLiteral("Feldrana Quorvanta")));
}

TEST_F(SettingsTest, AwkwardNamesAndValuesSurviveTheFile)
{
    // Each name serves as section and as key, and is paired by position with one of the values
    // below, so both lists must keep the same length. The names hold characters that have a role
    // in INI syntax, and %2F looks like an escape already made: it must not come back as a slash.
    const QStringList names { QStringLiteral("a/b"), QStringLiteral("c\\d"), QStringLiteral("con blancos"),
        QStringLiteral("x=y"), QStringLiteral("100%"), QStringLiteral("%2F"), QStringLiteral("Instalación"),
        QStringLiteral(" borde "), QStringLiteral("[corchete];coma,"), QStringLiteral("General"),
        QStringLiteral("%order") };
    // Blanks at the ends, quotes, a line break and a leading semicolon are easily lost in a
    // line-based file. QSettings would read 1,2,3 as a list and gives @Variant( a meaning of its
    // own; here both must stay plain text.
    const QStringList values { QStringLiteral("v/1"), QStringLiteral("\\\\srv\\cola"), QStringLiteral(" con blancos "),
        QStringLiteral("a=b"), QStringLiteral("1,2,3"), QStringLiteral("@Variant(0)"), QStringLiteral("línea\nsegunda"),
        QStringLiteral("\"comillas\""), QStringLiteral(";no es comentario"), QString(), QStringLiteral("€") };
    {
        // The inner block ends the life of this store before the next one is opened, so nothing
        // held in its memory can help the reading.
        SettingsStore s(file());
        for (qsizetype i = 0; i < names.size(); ++i)
            s.save(kAppTitle, names[i], names[i], values[i]);
    }
    SettingsStore s(file()); // read back from the file alone
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        // The question mark is the default because one of the stored values is empty; an empty
        // default would hide a lost key.
        EXPECT_EQ(s.get(kAppTitle, names[i], names[i], QStringLiteral("?")), values[i]);
        EXPECT_EQ(s.sectionValues(kAppTitle, names[i]), (Values { { names[i], values[i] } }));
        EXPECT_TRUE(s.sections(kAppTitle).contains(names[i]));
    }
    // The count shows that no two names were merged and that no extra section appeared on the way
    // through the file.
    EXPECT_EQ(s.sections(kAppTitle).size(), names.size());
}

TEST_F(SettingsTest, KeysListInTheOrderFirstWritten)
{
    SettingsStore s(file());
    // The names are deliberately out of alphabetical order, so a store that sorted its keys would
    // fail the comparison below.
    for (const char* k : { "Zeta", "Alfa", "Mu", "Beta" })
        s.save(QStringLiteral("Opciones"), QString::fromLatin1(k), QString::fromLatin1(k).toLower());
    s.save(QStringLiteral("Opciones"), QStringLiteral("ALFA"), QStringLiteral("otra")); // keeps its place
    s.remove(kAppTitle, QStringLiteral("Opciones"), QStringLiteral("mu"));
    s.save(QStringLiteral("Opciones"), QStringLiteral("Mu"), QStringLiteral("de nuevo")); // goes last

    // Zeta, Alfa, Mu, Beta loses Mu on removal and gets it back at the end, giving Zeta, Alfa,
    // Beta, Mu. Overwriting Alfa changes its value but neither its place nor its spelling.
    const Values expected { { QStringLiteral("Zeta"), QStringLiteral("zeta") },
        { QStringLiteral("Alfa"), QStringLiteral("otra") }, { QStringLiteral("Beta"), QStringLiteral("beta") },
        { QStringLiteral("Mu"), QStringLiteral("de nuevo") } };
    EXPECT_EQ(s.sectionValues(kAppTitle, QStringLiteral("opciones")), expected);
    // The order has to be held by the file itself, since this store took no part in the saves.
    EXPECT_EQ(SettingsStore(file()).sectionValues(kAppTitle, QStringLiteral("Opciones")), expected);
}

TEST_F(SettingsTest, SaveAllWritesSeveralKeysAtOnce)
{
    SettingsStore s(file());
    s.save(QStringLiteral("OpcionesTPV"), QStringLiteral("TicketPuerto"), QStringLiteral("LPT1"));
    // The list mixes an existing key in other capitals, a new key given twice and an entry with no
    // key. The first updates in place, the pair becomes one key with the first spelling and the
    // last value (Nueva = b), and the keyless entry is dropped.
    s.saveAll(QStringLiteral("opcionestpv"),
        { { QStringLiteral("TICKETPUERTO"), QStringLiteral("Com 2") }, { QStringLiteral("Nueva"), QStringLiteral("a") },
            { QStringLiteral("nueva"), QStringLiteral("b") }, { QString(), QStringLiteral("sin clave") } });
    // A second store on the same file reads what one write left there.
    SettingsStore otra(file());
    EXPECT_EQ(otra.sectionValues(kAppTitle, QStringLiteral("OpcionesTPV")),
        (Values { { QStringLiteral("TicketPuerto"), QStringLiteral("Com 2") }, { QStringLiteral("Nueva"), QStringLiteral("b") } }));
}

TEST_F(SettingsTest, SaveSectionsWritesSeveralSectionsAtOnce)
{
    SettingsStore s(file());
    s.save(QStringLiteral("Eventos"), QStringLiteral("idFamilia"), QStringLiteral("3"));
    // The entry with an empty section name is skipped without stopping the ones after it: eventos
    // comes later in the list and still changes idFamilia from 3 to 12 in the section already
    // there.
    s.saveSections(kAppTitle,
        { { QStringLiteral("OpcionesTPV"), { { QStringLiteral("PuertoCajon"), QStringLiteral("COM 1") } } },
            { QString(), { { QStringLiteral("Perdida"), QStringLiteral("x") } } },
            { QStringLiteral("eventos"), { { QStringLiteral("IDFAMILIA"), QStringLiteral("12") } } } });
    SettingsStore otra(file());
    EXPECT_EQ(otra.get(QStringLiteral("OpcionesTPV"), QStringLiteral("PuertoCajon")), QStringLiteral("COM 1"));
    EXPECT_EQ(otra.sectionValues(kAppTitle, QStringLiteral("Eventos")),
        (Values { { QStringLiteral("idFamilia"), QStringLiteral("12") } }));
    EXPECT_EQ(otra.sections(kAppTitle), (QStringList { QStringLiteral("Eventos"), QStringLiteral("OpcionesTPV") }));
}

TEST_F(SettingsTest, RemovesKeysAndSections)
{
    SettingsStore s(file());
    s.save(QStringLiteral("Tickets"), QStringLiteral("UltimaCaja"), QStringLiteral("1"));
    s.save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("2"));
    s.save(QStringLiteral("Eventos"), QStringLiteral("Dia"), QStringLiteral("3"));

    // With a key, remove takes out that key alone; without one, as further down, it takes the
    // whole section. Both match names without regard to case.
    s.remove(kAppTitle, QStringLiteral("TICKETS"), QStringLiteral("ultimacaja"));
    EXPECT_EQ(
        s.get(QStringLiteral("Tickets"), QStringLiteral("UltimaCaja"), QStringLiteral("no")), QStringLiteral("no"));
    EXPECT_EQ(s.get(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno")), QStringLiteral("2"));

    s.remove(kAppTitle, QStringLiteral("tickets"));
    s.remove(kAppTitle, QStringLiteral("NoExiste")); // nothing to do
    s.remove(kAppTitle, QStringLiteral("Eventos"), QStringLiteral("NoExiste"));
    EXPECT_EQ(s.sections(kAppTitle), QStringList { QStringLiteral("Eventos") });

    SettingsStore fresh(file());
    // Rereading from the file shows that the removals were written, not just applied to the store
    // in memory.
    EXPECT_EQ(fresh.sections(kAppTitle), QStringList { QStringLiteral("Eventos") });
    EXPECT_EQ(fresh.get(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("no")),
        QStringLiteral("no"));

    // The last key of a section takes the section with it.
    fresh.remove(kAppTitle, QStringLiteral("Eventos"), QStringLiteral("Dia"));
    // Dia was the one key left in Eventos, so no empty section may stay behind in the list.
    EXPECT_TRUE(fresh.sections(kAppTitle).isEmpty());
}

TEST_F(SettingsTest, ExportAndImportCarryAWholeApplication)
{
    SettingsStore s(file());
    // These names and values hold the characters a profile has to escape: a backslash and an
    // equals sign inside keys, brackets in a section name, a semicolon at the start of a key.
    s.save(QStringLiteral("OpcionesTPV"), QStringLiteral("Impresora\\Cola"), QStringLiteral("\\\\srv\\tickets"));
    s.save(QStringLiteral("OpcionesTPV"), QStringLiteral("Abrir=Cajón"), QStringLiteral("27,112,0,25,250"));
    // The value holds a real line break and also a literal backslash followed by n. Escaping must
    // keep them distinct, or the import would turn the second into another break.
    s.save(QStringLiteral("[Raro]"), QStringLiteral(";clave"), QStringLiteral("línea\r\nsegunda\\n"));
    s.save(QStringLiteral("Instalación"), QStringLiteral("Web"), QString());
    s.save(QStringLiteral("Otra App"), QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("no viaja"));
    // The cnfg directory does not exist yet, so a successful export also shows that exportApp
    // creates it.
    const QString profile = dir.filePath(QStringLiteral("cnfg/perfil.reg"));
    ASSERT_TRUE(s.exportApp(kAppTitle, profile));

    SettingsStore target(file(QStringLiteral("otro.ini")));
    // The target already holds one of the exported keys in other capitals and one key that the
    // profile lacks. The import must replace the value of the first and leave the second alone: it
    // merges and does not clear the section.
    target.save(QStringLiteral("opcionestpv"), QStringLiteral("ABRIR=CAJÓN"), QStringLiteral("viejo"));
    target.save(QStringLiteral("OpcionesTPV"), QStringLiteral("Propia"), QStringLiteral("se queda"));
    ASSERT_TRUE(target.importApp(kAppTitle, profile));

    for (const QString& section : s.sections(kAppTitle)) {
        SCOPED_TRACE(section.toStdString());
        Values got = target.sectionValues(kAppTitle, section);
        // Propia exists in the target alone and is taken out here so that the rest can be compared
        // with the source; it is checked separately after the loop.
        got.removeIf([](const auto& kv) { return kv.first == QLatin1String("Propia"); });
        // Keys already in the target keep their spelling.
        for (auto& kv : got) {
            if (kv.first == QStringLiteral("ABRIR=CAJÓN"))
                kv.first = QStringLiteral("Abrir=Cajón");
        }
        Values want = s.sectionValues(kAppTitle, section);
        // The order may rightly differ: the target had ABRIR=CAJÓN before the import, while in the
        // source Impresora\Cola comes first. Sorting both sides leaves only the contents to
        // compare.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
    EXPECT_EQ(target.get(QStringLiteral("OpcionesTPV"), QStringLiteral("Propia")), QStringLiteral("se queda"));
    EXPECT_FALSE(target.hasApp(QStringLiteral("Otra App")));
    EXPECT_EQ(SettingsStore(target.path()).get(QStringLiteral("OpcionesTPV"), QStringLiteral("Abrir=Cajón")),
        QStringLiteral("27,112,0,25,250"));

    EXPECT_FALSE(target.importApp(kAppTitle, dir.filePath(QStringLiteral("no-existe.reg"))));
    // An ordinary file now stands where the export would need a directory, so the path cannot be
    // created and exportApp has to report failure.
    QFile blocker(dir.filePath(QStringLiteral("fichero")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(s.exportApp(kAppTitle, dir.filePath(QStringLiteral("fichero/perfil.reg"))));
}

// A profile that was cut short or damaged is refused whole: the reason
// names the line, and not one setting of the store changes.
TEST_F(SettingsTest, ImportOfADamagedFileChangesNothing)
{
    SettingsStore s(file());
    for (int i = 0; i < 30; ++i)
        s.save(QStringLiteral("OpcionesTPV"), QStringLiteral("Clave%1").arg(i), QStringLiteral("Cajón %1").arg(i));
    s.save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("7"));
    const QString profile = dir.filePath(QStringLiteral("perfil.reg"));
    ASSERT_TRUE(s.exportApp(kAppTitle, profile));
    QFile f(profile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    // Finds the UTF-8 bytes of one value. The accented letter takes two bytes, the fourth and
    // fifth from here, so keeping accent + 4 bytes ends between them.
    const qsizetype accent = whole.indexOf("Caj\xC3\xB3n 20");
    ASSERT_GT(accent, 0);

    struct Case {
        const char* what;
        QByteArray bytes;
        const char* reason;
    };
    // "Clave20=" is 8 bytes long, so the first cut keeps two bytes beyond it. The third case puts
    // a line break in place of the letter's second byte: the file goes on to its end, but the
    // character is invalid. The fourth spoils only the end, after every good line.
    const Case cases[] = {
        { "cut in the middle of a value", whole.left(whole.indexOf("Clave20=") + 10), "está cortado" },
        { "cut inside a character", whole.left(accent + 4), "está cortado" },
        { "a broken character", whole.left(accent + 4) + "\n" + whole.mid(accent + 5), "no se pueden leer" },
        { "a line that is neither", whole + "Clave sin valor\n", "no es ni una sección ni una clave" },
        { "a key outside any section", "; Venquor settings: x\nClave=1\n[Opciones]\nOtra=2\n",
            "no está dentro de ninguna sección" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore target(file(QStringLiteral("destino.ini")));
        // Clave1 is also in the profile, with the value "Cajón 1", so an import that applied lines
        // before reaching the damage would be seen to overwrite "antes".
        target.save(QStringLiteral("OpcionesTPV"), QStringLiteral("Clave1"), QStringLiteral("antes"));
        const QString damaged = dir.filePath(QStringLiteral("dañado.reg"));
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.bytes);
        // Closing flushes the buffered bytes; the import opens the file by its path and must find
        // them all.
        out.close();
        QString error;
        EXPECT_FALSE(target.importApp(kAppTitle, damaged, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        EXPECT_EQ(SettingsStore(target.path()).sectionValues(kAppTitle, QStringLiteral("OpcionesTPV")),
            (Values { { QStringLiteral("Clave1"), QStringLiteral("antes") } }));
        EXPECT_TRUE(target.sectionValues(kAppTitle, QStringLiteral("Tickets")).isEmpty());
    }
    // The whole file, Windows line ends included, is taken.
    QByteArray crlf = whole;
    crlf.replace("\n", "\r\n");
    const QString windows = dir.filePath(QStringLiteral("windows.reg"));
    QFile w(windows);
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    w.write(crlf);
    w.close();
    SettingsStore target(file(QStringLiteral("entero.ini")));
    QString error;
    ASSERT_TRUE(target.importApp(kAppTitle, windows, &error)) << error.toStdString();
    // The last of the thirty keys must end in 29 with no carriage return left on it.
    EXPECT_EQ(target.get(QStringLiteral("OpcionesTPV"), QStringLiteral("Clave29")), QStringLiteral("Cajón 29"));
    EXPECT_EQ(target.get(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno")), QStringLiteral("7"));
}

TEST_F(SettingsTest, StoresOnOneFileSeeEachOthersSaves)
{
    SettingsStore a(file());
    SettingsStore b(file());
    a.save(QStringLiteral("Opciones"), QStringLiteral("ModoB"), QStringLiteral("Si"));
    // b was opened before this save, so it has to notice that the file changed and reread it
    // instead of answering from what it had.
    EXPECT_EQ(b.get(QStringLiteral("opciones"), QStringLiteral("modob")), QStringLiteral("Si"));
    b.save(QStringLiteral("OPCIONES"), QStringLiteral("MODOB"), QStringLiteral("No"));
    EXPECT_EQ(a.get(QStringLiteral("Opciones"), QStringLiteral("ModoB")), QStringLiteral("No"));

    // Another process writes; this one sees it at the next read and keeps
    // its own earlier keys.
    a.save(QStringLiteral("Opciones"), QStringLiteral("Mia"), QStringLiteral("1"));
    // The child inherits copies of a, b and the fixture. It opens a store of its own and leaves
    // through _exit, which skips destructors, so it does not delete the temporary directory that
    // the parent still uses. A failed expectation in the child would not reach the parent's
    // results, so its finding travels in the exit code.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        SettingsStore child(file());
        child.save(QStringLiteral("opciones"), QStringLiteral("DeOtroProceso"), QStringLiteral("hola"));
        child.save(QStringLiteral("Opciones"), QStringLiteral("modob"), QStringLiteral("Quizas"));
        ::_exit(child.get(QStringLiteral("Opciones"), QStringLiteral("Mia")) == QLatin1String("1") ? 0 : 1);
    }
    int status = 0;
    // Waiting first guarantees that the child's saves are complete before the parent reads.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(a.get(QStringLiteral("Opciones"), QStringLiteral("DeOtroProceso")), QStringLiteral("hola"));
    EXPECT_EQ(b.get(QStringLiteral("Opciones"), QStringLiteral("ModoB")), QStringLiteral("Quizas"));
    // ModoB, Mia and DeOtroProceso: the various spellings of ModoB from two processes still make
    // one key.
    EXPECT_EQ(a.sectionValues(kAppTitle, QStringLiteral("Opciones")).size(), 3);
}

// Inside a batch a store looks at the file once: another store's save shows
// when the last batch ends, the store's own saves at once.
TEST_F(SettingsTest, ABatchLooksAtTheFileOnce)
{
    SettingsStore a(file());
    SettingsStore b(file());
    const QString seccion = QStringLiteral("Opciones");
    a.save(seccion, QStringLiteral("Modo"), QStringLiteral("1"));
    {
        SettingsStore::Batch lote(b);
        EXPECT_EQ(b.get(seccion, QStringLiteral("Modo")), u"1");
        a.save(seccion, QStringLiteral("Modo"), QStringLiteral("2"));
        EXPECT_EQ(b.get(seccion, QStringLiteral("Modo")), u"1");
        {
            // Batches nest. Closing the inner one must not end the outer one, so b goes on
            // answering 1 although the file already says 2.
            SettingsStore::Batch dentro(b);
            EXPECT_EQ(b.get(seccion, QStringLiteral("Modo")), u"1");
        }
        EXPECT_EQ(b.get(seccion, QStringLiteral("Modo")), u"1") << "the outer batch still lives";
        b.save(seccion, QStringLiteral("Propio"), QStringLiteral("si"));
        EXPECT_EQ(b.get(seccion, QStringLiteral("Propio")), u"si");
    }
    // b saved Propio while its view of Modo was out of date. Reading 2 here also shows that this
    // save did not put the old 1 back into the file.
    EXPECT_EQ(b.get(seccion, QStringLiteral("Modo")), u"2");
    EXPECT_EQ(a.get(seccion, QStringLiteral("Propio")), u"si");
}

TEST_F(SettingsTest, ProcessStoreDefaultsToTheSettingsFileOfTheEnvironment)
{
    const QString path = file(QStringLiteral("env/venquor.ini"));
    // The variable is set before the installed store is dropped, so that the default store which
    // settings() then falls back to takes its path from it. The env directory is missing at this
    // point and the save has to create it.
    qputenv("VENQUOR_SETTINGS", path.toLocal8Bit());
    setSettings(nullptr);
    EXPECT_EQ(settings().path(), path);
    settings().save(QStringLiteral("Opciones"), QStringLiteral("X"), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(path));

    SettingsStore mine(file());
    // The store is used by address, not copied, so it must be uninstalled before mine goes out of
    // scope; otherwise settings() would refer to a destroyed object.
    setSettings(&mine);
    EXPECT_EQ(&settings(), &mine);
    setSettings(nullptr);
    // Left set, the variable would point later tests at a directory that is deleted with this
    // fixture.
    qunsetenv("VENQUOR_SETTINGS");
}

TEST_F(SettingsTest, AFileThatIsNoIniGoesAsideAndIsNeverWrittenOver)
{
    // The explicit length of 30 is the byte count of the literal and has to change with it. The
    // second sample is readable text, but has neither a section nor a key.
    const QByteArray dañados[] = { QByteArray("\x01\x02\xff\xfe basura \x13\x10 [[[ ]]] ====\n\xc3\x28", 30),
        QByteArray("esto no es un fichero de ajustes\nni de lejos\n") };
    for (const QByteArray& contenido : dañados) {
        // Hides the fixture's directory on purpose of the loop: each sample gets a fresh one, with
        // no file left from the sample before.
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("venquor.ini"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        f.close();

        SettingsStore s(ruta);
        // Reading comes first, then the question about the file set aside. The caller simply gets
        // its default, as with a store that has no settings yet.
        EXPECT_EQ(s.get(QStringLiteral("Opciones"), QStringLiteral("Atajo"), QStringLiteral("0")), QStringLiteral("0"));
        const QString aparte = s.takeSetAsideFile();
        ASSERT_FALSE(aparte.isEmpty());
        EXPECT_TRUE(s.takeSetAsideFile().isEmpty()); // said once
        QFile guardado(aparte);
        ASSERT_TRUE(guardado.open(QIODevice::ReadOnly));
        EXPECT_EQ(guardado.readAll(), contenido); // kept whole
        // New settings go to a new file.
        s.save(QStringLiteral("Opciones"), QStringLiteral("Atajo"), QStringLiteral("1"));
        EXPECT_EQ(SettingsStore(ruta).get(QStringLiteral("Opciones"), QStringLiteral("Atajo")), QStringLiteral("1"));
    }
}

// A settings file saved by an editor that puts a byte-order mark in front is
// still the terminal's settings: read whole, kept in place, written on.
TEST_F(SettingsTest, AFileWithAByteOrderMarkIsReadAndKept)
{
    {
        SettingsStore s(file());
        s.save(QStringLiteral("Opciones"), QStringLiteral("Atajo"), QStringLiteral("1"));
        s.save(QStringLiteral("OpcionesTPV"), QStringLiteral("Impresora"), QStringLiteral("Cocina"));
    }
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    f.close();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // These three bytes are the UTF-8 byte-order mark. Taken as text they would become part of the
    // first line.
    f.write("\xEF\xBB\xBF" + texto);
    f.close();

    SettingsStore s(file());
    EXPECT_EQ(s.get(QStringLiteral("Opciones"), QStringLiteral("Atajo")), QStringLiteral("1"));
    EXPECT_EQ(s.get(QStringLiteral("OpcionesTPV"), QStringLiteral("Impresora")), QStringLiteral("Cocina"));
    EXPECT_TRUE(s.takeSetAsideFile().isEmpty());
    // Looks in the directory itself as well, so the check does not rest only on what the store
    // reports.
    EXPECT_TRUE(QDir(dir.path()).entryList({ QStringLiteral("*dañado*") }, QDir::Files).isEmpty());
    s.save(QStringLiteral("Opciones"), QStringLiteral("Atajo"), QStringLiteral("2"));
    SettingsStore otra(file());
    EXPECT_EQ(otra.get(QStringLiteral("Opciones"), QStringLiteral("Atajo")), QStringLiteral("2"));
    // Saving one key after reading a marked file must carry the other section along, not start the
    // file anew.
    EXPECT_EQ(otra.get(QStringLiteral("OpcionesTPV"), QStringLiteral("Impresora")), QStringLiteral("Cocina"));
}
