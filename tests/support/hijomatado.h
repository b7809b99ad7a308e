#pragma once
// A write killed half way: this test program runs again as a child with only
// the tests of the filter, the variable naming the company file, until it
// prints the mark (the point where the write stops for good), and, with
// `listo`, until that holds too (a write of the child's seen on file); then
// it is killed as kill -9 would.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace vq::test {

inline ::testing::AssertionResult mata_hijo_en_marca(const QString& filtro, const QString& variable,
    const QString& fichero, const QByteArray& marca, const std::function<bool()>& listo = {})
{
    QProcess hijo;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(variable, fichero);
    hijo.setProcessEnvironment(e);
    hijo.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=") + filtro });
    if (!hijo.waitForStarted(30000))
        return ::testing::AssertionFailure() << "the child did not start";
    QByteArray salida;
    while (!salida.contains(marca) && hijo.waitForReadyRead(60000))
        salida += hijo.readAllStandardOutput();
    bool llego = salida.contains(marca);
    if (llego && listo) {
        QElapsedTimer reloj;
        reloj.start();
        while (!(llego = listo()) && reloj.elapsed() < 30000)
            QThread::msleep(20);
    }
    const QByteArray errores = hijo.readAllStandardError();
    hijo.kill();
    hijo.waitForFinished(30000);
    if (!llego)
        return ::testing::AssertionFailure() << errores.toStdString() << salida.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace vq::test
