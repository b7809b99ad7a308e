/*
 * Carries the main window from loading to exit, working on the global state and the settings and
 * calling back into the window through VentanaPrincipal. Loading initialises the program and hides
 * the company menus. Each activation then acts on the state it finds: without a user it asks for
 * the login, without a company it tries to open one, and with both it shows the menus. A refused
 * login sets CerrarSinPreguntar, which the exit sequence reads to skip its question.
 */
#include "backoffice/principal.h"

#include "platform/context.h"

#include "platform/settings.h"
#include "platform/windowservices.h"
#include "core/copiaseguridad.h"
#include "core/empresa.h"
#include "core/errores.h"
#include "core/descargas.h"
#include "core/estado.h"
#include "core/mensajeespera.h"
#include "core/menusempresa.h"

#include <QDir>
#include <QFileInfo>

namespace vq::backoffice {

namespace {
    const QString kOpciones = QStringLiteral("Opciones");
    const QString kOpcionesTpv = QStringLiteral("OpcionesTPV");

    QString ajuste(const QString& seccion, const QString& clave) { return settings().get(seccion, clave); }

    struct CierreCashlogy {
        std::function<void()> funcion;
    };
    // Returns a reference to the slot kept in the context, so registering assigns the very
    // function that the exit tests and calls; while nothing is registered it tests false.
    std::function<void()>& cierre_cashlogy() { return context().part<CierreCashlogy>().funcion; }

    // Compares as a number: " 1 " and "1.0" both count as on, while text that is not a number
    // converts to 0 and counts as off.
    bool depuracion() { return ajuste(kOpciones, QStringLiteral("Debug")).trimmed().toDouble() == 1.0; }
} // namespace

void registra_cierre_cashlogy(std::function<void()> cierre) { cierre_cashlogy() = std::move(cierre); }

void carga_principal(EstadoPrincipal& estado_ventana, QObject* ventana)
{
    estado_ventana.CerrarSinPreguntar = false;
    if (ajuste(kOpciones, QStringLiteral("Debug")) != u"1")
        settings().save(kOpciones, QStringLiteral("Debug"), QStringLiteral("0"));
    inicializa_programa(ventana);
    oculta_menus_empresa();
    services().processEvents();
}

QString imagen_fondo()
{
    estado().ImagenFondo = QStringLiteral("fondobar90.jpg");
    // A short wait at most: start-up never hangs on the network.
    OpcionesDescarga rapida;
    rapida.segundos_conexion = 3;
    rapida.segundos_total = 10;
    rapida.tamano_maximo = 10LL * 1024 * 1024;
    descarga_imagen_fondo(rapida);
    const QString propia = ajuste(QStringLiteral("Instalación"), QStringLiteral("FondoPantalla"));
    if (!propia.isEmpty())
        return QFileInfo(propia).isFile() ? QFileInfo(propia).absoluteFilePath() : QString();
    // Both names are relative, so they are looked up in the current directory, and the first one
    // present wins whatever the download did.
    for (const QString& f : { estado().ImagenFondo, QStringLiteral("fondo1024.jpg") }) {
        if (QFileInfo(f).isFile())
            return QFileInfo(f).absoluteFilePath();
    }
    return QString();
}

bool comprueba_tpv_abierto(VentanaPrincipal& ventana) { return estado().TpvAbierto || ventana.hay_tpv_cargado(); }

bool activa_principal(EstadoPrincipal& estado_ventana, VentanaPrincipal& ventana)
{
    auto& e = estado();
    if (depuracion())
        ventana.muestra_boton_cashguard(true);
    services().setBusy(false);
    ventana.pon_panel_estado(1, QString());
    ventana.pon_panel_estado(2, e.CarpetaTrabajo);

    if (e.UsuarioActual == kNingunUsuarioActivo) {
        ventana.termina();
        return false;
    }
    if (e.UsuarioActual.isEmpty()) {
        const bool admitido = ventana.muestra_login();
        if (!admitido || e.UsuarioActual == kNingunUsuarioActivo) {
            // Leaves a mark of the refusal: if the window is activated again while closing, the
            // check above ends the program instead of showing the login twice.
            if (e.UsuarioActual.isEmpty())
                e.UsuarioActual = kNingunUsuarioActivo;
            // Must be set before cierra(), which runs the exit sequence that reads it.
            estado_ventana.CerrarSinPreguntar = true;
            ventana.cierra();
            return false;
        }
    }

    if (e.FicheroEmpresa.isEmpty()) {
        if (!e.SinEmpresaElegida)
            return false;
        const bool abierta
            = abre_empresa_inicial(ventana.linea_ordenes(), [&ventana] { ventana.muestra_selector_empresa(); });
        if (!abierta || e.FicheroEmpresa.isEmpty())
            return false;
        ventana.abre_accesos_directos();
        return true;
    }

    // Reached on every activation with a company open, so the check on the ticket screen keeps it
    // from being opened again each time.
    if (ajuste(kOpcionesTpv, QStringLiteral("AbrirTicketsInicio")) == u"Si" && !comprueba_tpv_abierto(ventana))
        ventana.abre_tpv();
    muestra_menus_empresa();
    ventana.muestra_boton_cashguard(false);
    return false;
}

bool secuencia_salida(const EstadoPrincipal& estado_ventana)
{
    if (ajuste(kOpciones, QStringLiteral("Atajo")) != u"1" && !estado_ventana.CerrarSinPreguntar) {
        if (msgBox(kPreguntaSalida, MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
            return false;
    }

    // What waits for the server's return is not done once the program is
    // left: it is said, never dropped silently.
    for (const QString& aviso : avisos_al_salir())
        msgBox(aviso, MsgIcon::Information, MsgButtons::Ok);

    if (ajuste(kOpciones, QStringLiteral("ActivarCashLogy")) == u"Si" && cierre_cashlogy())
        cierre_cashlogy()();

    const QString fichero = estado().FicheroEmpresa;
    // Only the exact text "No" turns the backup off, whereas the Cashlogy close above needs the
    // exact text "Si".
    if (ajuste(kOpcionesTpv, QStringLiteral("CopiasSeguridadAutomaticas")) != u"No" && !fichero.isEmpty()) {
        muestra_mensaje_espera(kMensajeCopia);
        try {
            crea_copia_seguridad(fichero);
        } catch (const std::exception& ex) {
            // The wait window must not stay up over the error box.
            oculta_mensaje_espera();
            muestra_error(ex);
            // A failed backup does not stop the exit: once the error has been shown, the answer is
            // still true.
            return true;
        }
        oculta_mensaje_espera();
        services().processEvents();
    }
    return true;
}

} // namespace vq::backoffice
