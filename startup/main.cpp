// Venquor: point of sale and back office for bars, cafés and restaurants.
#include "backoffice/frmvenquor.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/ui/qtwindowservices.h"
#include "pos/frmpreguntacontrasena.h"
#include "schema/actualizaciones.h"
#include "schema/ficherosiniciales.h"
#include "startup/actualizador.h"
#include "startup/arranque.h"
#include "startup/errores.h"
#include "startup/formularios.h"
#include "startup/frmseleccionempresa.h"
#include "users/frmusuarios.h"
#include "startup/login.h"
#include "users/frmseleccionusuario.h"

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

    // The upgrade steps, the driver the company opening calls, and the files
    // that come with the program when the folder lacks them.
    vq::schema::registra_todos_los_pasos();
    vq::registra_actualizador([] { return vq::schema::ejecuta_actualizaciones_bd(); });
    // The touch question dialog answers the questions of the shared helpers.
    vq::registra_pregunta([](const QString& pregunta, const QString& titulo, const QString& defecto) {
        return vq::pos::pide_respuesta(pregunta, titulo, defecto);
    });
    // The login window the start asks for a user with.
    vq::registra_login([] { return vq::usuarios::muestra_login(); });
    try {
        vq::schema::crea_ficheros_iniciales(folder);
    } catch (const std::exception& e) {
        vq::muestra_error(e);
        return 1;
    }

    // The back office's main window, shown by the start procedure, and the
    // windows its menus open by name.
    vq::backoffice::instala_ventana_principal();
    vq::registra_formulario(QStringLiteral("frmSeleccionEmpresa"), [] { return new vq::frmSeleccionEmpresa; });
    vq::registra_formulario(QStringLiteral("frmUsuarios"), [] { return new vq::usuarios::frmUsuarios; });

    if (!vq::Main())
        return 1;
    const int rc = app.exec();
    vq::setServices(nullptr);
    return rc;
}
