/*
 * Runs clsLogger against real files in the test environment's folder and compares what it leaves
 * there. Level, file name and limits are set as plain members or through setLogLevel, BeginLogging
 * settles the final name, IUPrint writes, and the bytes are read back after StopLogging. The
 * second test follows LogFile as it changes while messages are written, which is how rotation
 * shows.
 */
#include "core/estado.h"
#include "core/registrodiagnostico.h"
#include "platform/error.h"
#include "tests/support/testenv.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vq;

namespace {

// A file that cannot be opened reads as empty, so a missing log fails the content checks instead
// of stopping the test.
QByteArray contenido_registro(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(RegistroDiagnostico, LineaNivelesYNombres)
{
    test::TestEnvironment env;
    clsLogger log;
    log.CurrentProcedure = QStringLiteral("Inicio");
    const QDateTime t(QDate(2024, 3, 5), QTime(7, 8, 9));
    // The stamp is yyyyMMddhhmmss and a colon; then procedure, message and each extra value end in
    // a semicolon, before CR LF.
    EXPECT_EQ(log.linea(t, QStringLiteral("Hola"), { 5, QStringLiteral("abc") }),
        QStringLiteral("20240305070809:Inicio;Hola;5;abc;\r\n"));
    EXPECT_THROW(log.setLogLevel(256), VqError);
    log.setLogLevel(2);

    log.LogFile = env.path(QStringLiteral("diag"));
    ASSERT_TRUE(log.BeginLogging());
    // BeginLogging rewrites LogFile: a name without extension gets .log, or .001 when
    // MaxFileIterations is 2, as below.
    EXPECT_EQ(log.LogFile, env.path(QStringLiteral("diag.log")));
    QString m = QStringLiteral("Año €");
    log.IUPrint(3, m);
    EXPECT_EQ(m, QStringLiteral("Año €")); // above the level: nothing
    log.IUPrint(2, m, { 1.5 });
    log.StopLogging();
    const QByteArray escrito = contenido_registro(log.LogFile);
    // One byte per character, as in Windows-1252: F1 for ñ, 80 for €. endsWith leaves out the
    // stamp, which depends on the clock.
    EXPECT_TRUE(escrito.endsWith(QByteArray(":Inicio;A\xF1o \x80;1.5;\r\n")));

    clsLogger numerado;
    numerado.LogFile = env.path(QStringLiteral("otro"));
    numerado.MaxFileIterations = 2;
    ASSERT_TRUE(numerado.BeginLogging());
    EXPECT_EQ(numerado.LogFile, env.path(QStringLiteral("otro.001")));
    numerado.StopLogging();

    clsLogger sin_nombre;
    EXPECT_FALSE(sin_nombre.BeginLogging());
}

TEST(RegistroDiagnostico, RotacionYFicheroBorrado)
{
    test::TestEnvironment env;
    estado().CapturaErrores = true;
    clsLogger log;
    log.setLogLevel(1);
    log.LogFile = env.path(QStringLiteral("r.log"));
    log.MaxFileSize = 60;
    log.MaxFileIterations = 3;
    ASSERT_TRUE(log.BeginLogging());
    QStringList nombres;
    for (int i = 0; i < 10; ++i) {
        QString m = QStringLiteral("linea %1 con texto").arg(i); // 45 bytes a line
        log.IUPrint(1, m);
        nombres << QFileInfo(log.LogFile).fileName();
    }
    log.StopLogging();
    // Two lines pass the 60 bytes, so each message after the first moves on. The numbers wrap from
    // 003 to 001 and r.log is not used again; messages 1, 4 and 7 land in r.001.
    EXPECT_EQ(nombres,
        (QStringList { "r.log", "r.001", "r.002", "r.003", "r.001", "r.002", "r.003", "r.001", "r.002", "r.003" }));
    // A file the numbering comes back to holds only its new line.
    EXPECT_TRUE(contenido_registro(env.path(QStringLiteral("r.001"))).contains("linea 7 "));
    EXPECT_EQ(contenido_registro(env.path(QStringLiteral("r.001"))).count('\n'), 1);

    // No limit: never rotates. One file: emptied when full.
    clsLogger uno;
    uno.setLogLevel(1);
    uno.LogFile = env.path(QStringLiteral("u.log"));
    ASSERT_TRUE(uno.BeginLogging());
    QString m = QStringLiteral("primera linea de este fichero");
    uno.IUPrint(1, m);
    // The file removed while in use is made again.
    QFile::remove(uno.LogFile);
    m = QStringLiteral("segunda");
    uno.IUPrint(1, m);
    // The limit is changed with the log open and counts from the next message, which is longer
    // than 40 bytes by itself and is still written.
    uno.MaxFileSize = 40;
    m = QStringLiteral("tercera linea, no cabe");
    uno.IUPrint(1, m);
    uno.StopLogging();
    EXPECT_EQ(uno.LogFile, env.path(QStringLiteral("u.log")));
    const QByteArray c = contenido_registro(uno.LogFile);
    EXPECT_TRUE(c.contains("tercera") && !c.contains("segunda")) << c.constData();
}
