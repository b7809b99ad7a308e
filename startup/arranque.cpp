#include "startup/arranque.h"

#include "platform/context.h"

#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/ui/screenarea.h"
#include "platform/windowservices.h"
#include "core/copiaseguridad.h"
#include "core/empresa.h"
#include "core/errores.h"
#include "core/estado.h"
#include "startup/frminicio.h"
#include "startup/frmmensaje.h"
#include "startup/frmseleccionempresa.h"
#include "core/login.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

namespace vq {

namespace {
struct VentanaPrincipal {
    FabricaVentanaPrincipal fabrica;
    QPointer<QWidget> ventana;
};
FabricaVentanaPrincipal& fabrica() { return context().part<VentanaPrincipal>().fabrica; }
QPointer<QWidget>& principal() { return context().part<VentanaPrincipal>().ventana; }

// The command line without the options of this program (--carpeta and its
// folder): the words that choose a start without a company.
QString linea_ordenes()
{
    QStringList palabras;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--carpeta" || args[i] == u"-carpeta") {
            ++i;
            continue;
        }
        if (!args[i].startsWith(u'-'))
            palabras << args[i];
    }
    return palabras.join(u' ');
}
} // namespace

QString linea_ordenes_programa() { return linea_ordenes(); }

bool abre_empresa_al_inicio(QWidget* ventana)
{
    try {
        inicializa_programa(ventana);
        return abre_empresa_inicial(linea_ordenes(), [ventana] {
            frmSeleccionEmpresa selector(ventana);
            selector.exec();
        });
    } catch (const std::exception& e) {
        services().setBusy(false);
        muestra_error(e);
        return false;
    }
}

QString clave_usuarios_actual()
{
    return settings().get(kSeccionInstalacion, kClaveUsuariosActual, QStringLiteral("QUIRMET1873"));
}

QString clave_usuarios_anterior()
{
    return settings().get(kSeccionInstalacion, kClaveUsuariosAnterior, QStringLiteral("mordequil"));
}

void cambia_clave_usuarios()
{
    const QString ruta = inProgramFolder(QStringLiteral("USUARIOS.MDB"));
    if (QFileInfo(ruta).isFile())
        QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    services().setBusy(false);
}

bool lee_ajuste_oculto() { return settings().get(QStringLiteral("Opciones"), QStringLiteral("oculto")) == u"1"; }

void registra_ventana_principal(FabricaVentanaPrincipal f) { fabrica() = std::move(f); }

QWidget* ventana_principal() { return principal(); }

bool Main()
{
    try {
        const QString aparte = settings().takeSetAsideFile();
        if (!aparte.isEmpty())
            msgBox(QStringLiteral("El fichero de ajustes no se podía leer. Se ha guardado aparte como %1 y el "
                                  "programa empieza con los ajustes por defecto.")
                       .arg(QDir::toNativeSeparators(aparte)),
                MsgIcon::Exclamation);
        cambia_clave_usuarios();
        estado().ClaveBaseUsuarios = clave_usuarios_actual();

        estado().CarpetaCopias = QStringLiteral("COPIAS");
        const QString nube = settings().get(QStringLiteral("Opciones"), QStringLiteral("DirectorioNube"));
        if (!nube.isEmpty() && QDir(nube).exists())
            estado().CarpetaCopias = nube;

        services().setBusy(true);

        // Error trapping on and the program folder current, whether or not
        // the splash window shows: opening a company and the backups rely on
        // both.
        estado().CapturaErrores = true;
        QDir::setCurrent(programFolder());
        borra_restos_de_copias(estado().CarpetaCopias);

        if (settings().get(QStringLiteral("Opciones"), QStringLiteral("Atajo")) != u"1") {
            frmInicio inicio;
            inicio.exec();
        }

        QWidget* w = nullptr;
        if (fabrica()) {
            w = fabrica()();
        } else {
            auto* plain = new QMainWindow;
            plain->setObjectName(QStringLiteral("frmVenquor"));
            plain->setWindowTitle(QStringLiteral("Venquor"));
            plain->resize(1024, 700);
            services().setBusy(false);
            w = plain;
            // Once shown, the plain window asks for a user (without one the
            // program ends) and opens the company of the settings.
            QTimer::singleShot(0, plain, [plain] {
                if (estado().UsuarioActual.isEmpty()) {
                    estado().FormularioPrincipal = plain;
                    if (!ejecuta_login()) {
                        plain->close();
                        QCoreApplication::quit();
                        return;
                    }
                }
                abre_empresa_al_inicio(plain);
            });
        }
        if (w) {
            w->setAttribute(Qt::WA_DeleteOnClose);
            // The main window takes the screen it opens on, as the ticket
            // screen takes its size from it; its geometry says so where no
            // window manager maximises it.
            if (const QRect area = screenArea(w); !area.isEmpty())
                w->setGeometry(area);
            w->showMaximized();
        }
        principal() = w;
        return true;
    } catch (const std::exception& e) {
        services().setBusy(false);
        muestra_error(e);
        return false;
    }
}

} // namespace vq
