// Venquor: point of sale and back office for bars, cafés and restaurants.
// The only file that knows every folder: it installs the Qt window services,
// lets each folder register its windows and hooks, makes the files the
// program comes with, and hands over to the start procedure.
#include "audit/registro.h"
#include "backoffice/principal.h"
#include "backoffice/registro.h"
#include "cashclosing/registro.h"
#include "core/errores.h"
#include "core/mantenimiento.h"
#include "devices/cashlogy.h"
#include "devices/ui/registro.h"
#include "editors/registro.h"
#include "integrations/registro.h"
#include "treasury/registro.h"
#include "reports/registro.h"
#include "options/registro.h"
#include "platform/context.h"
#include "platform/db/serverconfig.h"
#include "platform/oledate.h"
#include "platform/paths.h"
#include "platform/ui/qtwindowservices.h"
#include "platform/ui/fechasteclado.h"
#include "platform/ui/ruedacontroles.h"
#include "masterfiles/registro.h"
#include "platform/ui/iconos.h"
#include "platform/ui/traducciones.h"
#include "pos/registro.h"
#include "printing/registro.h"
#include "options/opcionesgenerales.h"
#include "schema/ficherosiniciales.h"
#include "schema/registro.h"
#include "startup/arranque.h"
#include "startup/registro.h"
#include "users/registro.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    vq::readLocalZoneOnce();
    // Moving a company opens no window: it runs on a machine without a
    // display too (a server reached over ssh).
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--mover-empresa") == 0 || qstrncmp(argv[i], "--mover-empresa=", 16) == 0) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            break;
        }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Venquor"));
    QApplication::setApplicationVersion(QStringLiteral(VENQUOR_VERSION));
    vq::installSpanishToolkitTexts(app);
    vq::installIconTheme();
    vq::installWheelFocusRule();
    vq::installDateTypingRule();

    QCommandLineParser cl;
    cl.addHelpOption();
    cl.addVersionOption();
    QCommandLineOption carpeta(QStringLiteral("carpeta"),
        QStringLiteral("Carpeta de datos del programa (empresas, usuarios, copias)."), QStringLiteral("carpeta"));
    cl.addOption(carpeta);
    QCommandLineOption mover(QStringLiteral("mover-empresa"),
        QStringLiteral("Copia el fichero de empresa (01.MDB...) entre la carpeta y el servidor de los ajustes, y "
                       "termina."),
        QStringLiteral("fichero"));
    QCommandLineOption alServidor(QStringLiteral("al-servidor"), QStringLiteral("Con --mover-empresa: de la carpeta al servidor."));
    QCommandLineOption delServidor(
        QStringLiteral("del-servidor"), QStringLiteral("Con --mover-empresa: del servidor a la carpeta."));
    cl.addOptions({ mover, alServidor, delServidor });
    cl.addPositionalArgument(QStringLiteral("modo"), QStringLiteral("PDA, IPAQ, DOLPHIN, 640X480 o PDA640"));
    cl.process(app);

    const QString folder = cl.isSet(carpeta) ? QDir(cl.value(carpeta)).absolutePath() : vq::defaultProgramFolder();
    QDir().mkpath(folder);
    vq::setProgramFolder(folder);

    vq::QtWindowServices windows;
    vq::setServices(&windows);
    vq::vigila_conexion_servidor();

    // Lower folders first: the upper ones may replace what those installed.
    vq::schema::registra_modulo();
    vq::arranque::registra_modulo();
    vq::dispositivos::registra_modulo();
    vq::impresion::registra_modulo();
    vq::pos::registra_modulo();
    vq::usuarios::registra_modulo();
    vq::maestros::registra_modulo();
    vq::auditoria::registra_modulo();
    vq::caja::registra_modulo();
    vq::editores::registra_modulo();
    vq::integraciones::registra_modulo();
    vq::tesoreria::registra_modulo();
    vq::informes::registra_modulo();
    vq::opciones::registra_modulo();
    vq::backoffice::registra_modulo();
    // The main window's exit closes the Cashlogy connection.
    vq::backoffice::registra_cierre_cashlogy([] { vq::dispositivos::conexion_cashlogy().CerrarCashlogy_Click(); });

    if (cl.isSet(mover)) {
        // Moving a shop: no window, what happens on the terminal's output.
        QTextStream out(stdout);
        QTextStream err(stderr);
        int rc = 0;
        if (cl.isSet(alServidor) == cl.isSet(delServidor)) {
            err << "Indique --al-servidor o --del-servidor.\n";
            rc = 2;
        } else {
            try {
                QDir::setCurrent(folder);
                vq::copia_empresa_servidor(cl.value(mover), cl.isSet(alServidor), vq::db::readServerSettings(),
                    [&out](const QString& tabla, int i, int n) {
                        out << QStringLiteral("[%1/%2] %3").arg(i + 1).arg(n).arg(tabla) << Qt::endl;
                    });
                out << QStringLiteral("La empresa %1 se copió %2.")
                           .arg(cl.value(mover),
                               cl.isSet(alServidor) ? QStringLiteral("al servidor") : QStringLiteral("a la carpeta"))
                    << Qt::endl;
            } catch (const std::exception& e) {
                // The library's own words go to the log.
                vq::escribe_causa_log(QStringLiteral("--mover-empresa"), e);
                const auto* v = dynamic_cast<const vq::VqError*>(&e);
                err << (v ? v->descripcion() : QString::fromUtf8(e.what())) << Qt::endl;
                rc = 1;
            }
        }
        vq::context().reset();
        return rc;
    }

    try {
        // Where the company files live, before any of them opens.
        vq::db::useServerFromSettings();
        vq::schema::crea_ficheros_iniciales(folder);
        // The switches of the options window this terminal has not set: what
        // the window shows is what the program does.
        vq::opciones::escribe_ajustes_iniciales();
    } catch (const std::exception& e) {
        vq::muestra_error(e);
        vq::context().reset();
        return 1;
    }

    int rc = 1;
    if (vq::Main())
        rc = app.exec();
    // Windows, devices and the company file go before the application does.
    vq::context().reset();
    return rc;
}
