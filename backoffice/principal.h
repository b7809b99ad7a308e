#pragma once
// The life of the main window, apart from its widgets: what its loading,
// each of its activations and its closing do with the global state, the
// settings, the company and the user. The window hands itself in through
// VentanaPrincipal, so the steps can run (and be tried) without it.

#include <QString>
#include <functional>

class QObject;

namespace vq::backoffice {

// The caption the window has until the login sets its own.
inline const QString kTituloInicial = QStringLiteral("Morvel Quorvanta");
inline const QString kPreguntaSalida = QStringLiteral("¿Está seguro de que quiere\nabandonar la aplicación?");
inline const QString kMensajeCopia = QStringLiteral("Haciendo copia de seguridad automática.");

// What the steps need of the main window.
class VentanaPrincipal {
public:
    virtual ~VentanaPrincipal() = default;
    // The toolbar button "cashguard".
    virtual void muestra_boton_cashguard(bool visible) = 0;
    // Panel 1 (message) or 2 (working folder) of the status bar.
    virtual void pon_panel_estado(int panel, const QString& texto) = 0;
    // The login, shown modal: true when a user was admitted.
    virtual bool muestra_login() = 0;
    // The company chooser, shown modal (it opens the chosen company itself).
    virtual void muestra_selector_empresa() = 0;
    // A new shortcuts panel, modeless.
    virtual void abre_accesos_directos() = 0;
    // The ticket-screen command of the Sales menu.
    virtual void abre_tpv() = 0;
    // Whether a ticket screen is loaded among the program's windows.
    virtual bool hay_tpv_cargado() = 0;
    // The words of the command line (without the program's own options).
    virtual QString linea_ordenes() = 0;
    // Closes the window, so that the exit sequence runs.
    virtual void cierra() = 0;
    // Ends the program at once, without the exit sequence.
    virtual void termina() = 0;
};

// The window's own flag: when true the exit sequence skips its question.
struct EstadoPrincipal {
    bool CerrarSinPreguntar = false;
};

// Loading: the flag cleared, "Opciones"/"Debug" normalised to "0" or "1",
// program initialisation (the window becomes FormularioPrincipal), the
// company menus and the toolbar hidden.
void carga_principal(EstadoPrincipal& estado_ventana, QObject* ventana);

// The background picture: ImagenFondo is set to the built-in file; the
// installation's own picture ("Instalación"/"FondoPantalla") when set, which
// gives "" when that file is missing; otherwise the built-in one, or
// "fondo1024.jpg", when present. The path to load, or "".
QString imagen_fondo();

// One activation of the window. True when this activation opened a company
// (the next activation shows the company menus).
bool activa_principal(EstadoPrincipal& estado_ventana, VentanaPrincipal& ventana);

// True when the ticket screen has been opened in this run, or one is loaded.
bool comprueba_tpv_abierto(VentanaPrincipal& ventana);

// The exit sequence: the question (unless "Opciones"/"Atajo" is "1" or the
// flag is set), the Cashlogy close when "ActivarCashLogy" is "Si", and the
// automatic backup of the open company unless "CopiasSeguridadAutomaticas"
// is "No". False when the user answered anything but Yes: nothing else ran.
bool secuencia_salida(const EstadoPrincipal& estado_ventana);

// The devices part of the program installs the close of the Cashlogy
// connection here; until then the exit skips it.
void registra_cierre_cashlogy(std::function<void()> cierre);

} // namespace vq::backoffice
