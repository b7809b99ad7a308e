// Venquor: point of sale and back office for bars, cafés and restaurants.
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/ui/qtwindowservices.h"
#include "startup/arranque.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Venquor"));
    QApplication::setApplicationVersion(QStringLiteral(VENQUOR_VERSION));

    QCommandLineParser cl;
    cl.addHelpOption();
    cl.addVersionOption();
    QCommandLineOption carpeta(QStringLiteral("carpeta"),
        QStringLiteral("Carpeta de datos del programa (empresas, usuarios, copias)."), QStringLiteral("carpeta"));
    cl.addOption(carpeta);
    cl.addPositionalArgument(QStringLiteral("modo"), QStringLiteral("PDA, IPAQ, DOLPHIN, 640X480 o PDA640"));
    cl.process(app);

    const QString folder = cl.isSet(carpeta) ? QDir(cl.value(carpeta)).absolutePath() : vq::defaultProgramFolder();
    QDir().mkpath(folder);
    vq::setProgramFolder(folder);

    vq::QtWindowServices windows;
    vq::setServices(&windows);

    if (!vq::Main())
        return 1;
    const int rc = app.exec();
    vq::setServices(nullptr);
    return rc;
}
