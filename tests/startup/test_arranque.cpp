#include "core/errores.h"
#include "core/estado.h"
#include "platform/textcodec.h"
#include "startup/arranque.h"
#include "startup/frminicio.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace vq;

namespace {
class Arranque : public ::testing::Test {
protected:
    void SetUp() override { m_cwd = QDir::currentPath(); }
    void TearDown() override
    {
        QDir::setCurrent(m_cwd);
        if (QWidget* w = ventana_principal())
            delete w;
        registra_ventana_principal({});
    }
    test::TestEnvironment env;
    QString m_cwd;
};

// Closes the modal splash window with a key as soon as it shows.
// Presses Space in the next modal window as soon as it is up (on a loaded
// machine the splash can take longer than one short wait to appear).
// Presses Space on the start-up window whenever it shows, until the
// returned guard goes: a key that arrives before the window is ready for it
// (a slow machine, the sanitizers) is simply pressed again.
std::unique_ptr<QTimer> pulsa_tecla_en_modal()
{
    auto t = std::make_unique<QTimer>();
    t->setInterval(20);
    QObject::connect(t.get(), &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QStringLiteral("frmInicio"))
                QTest::keyClick(w, Qt::Key_Space);
    });
    t->start();
    return t;
}
} // namespace

TEST_F(Arranque, ErrorBoxText)
{
    EXPECT_EQ(texto_error(3021, QStringLiteral("No hay ningún registro activo")),
        QStringLiteral("Se ha producido el error nº 3021.\nNo hay ningún registro activo."));
    // A description that ends a sentence gets no second full stop.
    for (const char* fin : { ".", "…", "!", "?" })
        EXPECT_EQ(texto_error(VqError(75, QStringLiteral("Ruta no válida") + QString::fromUtf8(fin))),
            QStringLiteral("Se ha producido el error nº 75.\nRuta no válida") + QString::fromUtf8(fin))
            << fin;

    muestra_error(VqError(3021, QStringLiteral("Sin registro")));
    ASSERT_EQ(env.windows().shown().size(), 1);
    const auto& box = env.windows().shown().first();
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    EXPECT_EQ(box.title, kAppTitle);
}

TEST_F(Arranque, LogLines)
{
    const QDateTime t(QDate(2025, 7, 3), QTime(21, 5, 33));
    EXPECT_EQ(linea_log(QStringLiteral("01.MDB"), t, QStringLiteral("borrado")),
        QStringLiteral("Bd:01.MDB 03-07-2025 21:05:33 ;borrado"));
    // No company open: "Bd:" and then the blank.
    EXPECT_EQ(linea_log(QString(), t, QStringLiteral("x")), QStringLiteral("Bd: 03-07-2025 21:05:33 ;x"));

    QDir::setCurrent(env.folder());
    estado().FicheroEmpresa = QStringLiteral("02.MDB");
    escribe_linea_log(QStringLiteral("Línea €1"));
    escribe_linea_log(QStringLiteral("dos\nlíneas"));
    escribe_linea_logeli(QStringLiteral("eli"));

    QFile log(env.path(QStringLiteral("LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 4); // two records, one holding a line feed, and the empty tail
    EXPECT_TRUE(lines[0].startsWith("Bd:02.MDB "));
    EXPECT_TRUE(lines[0].endsWith(" ;L\xED"
                                  "nea \x80"
                                  "1\r"));
    EXPECT_TRUE(lines[1].endsWith(" ;dos"));
    EXPECT_EQ(lines[2],
        QByteArray("l\xED"
                   "neas\r"));
    EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("LOGELI"))));

    // A log that cannot be written reports the failure to the caller.
    QDir(env.folder()).mkdir(QStringLiteral("ro"));
    QDir::setCurrent(env.path(QStringLiteral("ro")));
    QFile::setPermissions(env.path(QStringLiteral("ro")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(env.path(QStringLiteral("ro"))).isWritable())
        GTEST_SKIP() << "running with rights that ignore file modes";
    EXPECT_THROW(escribe_linea_log(QStringLiteral("x")), VqError);
}

TEST_F(Arranque, HiddenSetting)
{
    struct {
        const char* valor;
        bool esperado;
    } casos[] = { { "1", true }, { "1 ", false }, { "Si", false }, { "", false } };
    for (const auto& c : casos) {
        env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("oculto"), QString::fromUtf8(c.valor));
        EXPECT_EQ(lee_ajuste_oculto(), c.esperado) << c.valor;
    }
}

TEST_F(Arranque, ShortcutSkipsTheSplashButNotItsSetUp)
{
    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("Atajo"), QStringLiteral("1"));
    QDir::setCurrent(QDir::tempPath());
    ASSERT_TRUE(Main());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Without the splash, trapping is still on and the program folder current.
    EXPECT_TRUE(estado().CapturaErrores);
    EXPECT_EQ(QDir::currentPath(), QDir(env.folder()).canonicalPath());
    ASSERT_NE(ventana_principal(), nullptr);
    EXPECT_TRUE(ventana_principal()->isVisible());
    EXPECT_EQ(estado().CarpetaCopias, QStringLiteral("COPIAS"));
    EXPECT_EQ(estado().ClaveBaseUsuarios, QStringLiteral("QUIRMET1873"));
}

TEST_F(Arranque, SplashThenMainWindow)
{
    // A cloud folder that exists becomes the backup folder.
    env.settingsStore().save(QStringLiteral("Opciones"), QStringLiteral("DirectorioNube"), env.folder());
    env.settingsStore().save(
        QStringLiteral("Instalación"), QStringLiteral("ClaveBaseUsuarios"), QStringLiteral("otra"));
    bool vistaAntes = false;
    registra_ventana_principal([&] {
        // The main window is built only after the splash window closed.
        vistaAntes = QApplication::activeModalWidget() != nullptr;
        return new QWidget;
    });
    auto pulsador = pulsa_tecla_en_modal();
    ASSERT_TRUE(Main());
    EXPECT_FALSE(vistaAntes);
    EXPECT_TRUE(estado().CapturaErrores);
    EXPECT_EQ(QDir::currentPath(), QDir(env.folder()).canonicalPath());
    EXPECT_EQ(estado().CarpetaCopias, env.folder());
    EXPECT_EQ(estado().ClaveBaseUsuarios, QStringLiteral("otra"));

    // A cloud folder that does not exist leaves "COPIAS".
    delete ventana_principal();
    env.settingsStore().save(
        QStringLiteral("Opciones"), QStringLiteral("DirectorioNube"), env.path(QStringLiteral("nada")));
    pulsador = pulsa_tecla_en_modal();
    ASSERT_TRUE(Main());
    EXPECT_EQ(estado().CarpetaCopias, QStringLiteral("COPIAS"));
}

TEST_F(Arranque, SplashClosesOnClickOrTimer)
{
    frmInicio a;
    EXPECT_EQ(a.Timer1->interval(), 5000);
    EXPECT_TRUE(a.Timer1->isActive());
    EXPECT_TRUE(a.lblVersion.startsWith(QStringLiteral("Versión ")));
    a.show();
    QSignalSpy cerrado(&a, &QDialog::finished);
    QTest::mouseClick(&a, Qt::LeftButton);
    // It closes on the next turn of the event loop.
    EXPECT_TRUE(cerrado.wait(2000));
    EXPECT_EQ(cerrado.count(), 1);
    EXPECT_FALSE(a.Timer1->isActive());

    frmInicio b;
    b.Timer1->setInterval(10);
    b.Timer1->start();
    b.show();
    QSignalSpy cerradoB(&b, &QDialog::finished);
    EXPECT_TRUE(cerradoB.wait(2000));
}

TEST_F(Arranque, UsersFileIsPrivate)
{
    const QString ruta = env.path(QStringLiteral("USUARIOS.MDB"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    cambia_clave_usuarios();
    EXPECT_EQ(QFile::permissions(ruta) & (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::WriteOther),
        QFileDevice::Permissions());
    // A missing file is quietly ignored.
    QFile::remove(ruta);
    cambia_clave_usuarios();
    EXPECT_TRUE(env.windows().shown().isEmpty());
}
