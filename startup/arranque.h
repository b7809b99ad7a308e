#pragma once
// Program start: the users-database password, the backup folder, the splash
// window and the main window.

#include <QString>
#include <functional>

class QWidget;

namespace vq {

// Settings of the installation that hold the users-database passwords.
inline const QString kSeccionInstalacion = QStringLiteral("Instalación");
inline const QString kClaveUsuariosActual = QStringLiteral("ClaveBaseUsuarios");
inline const QString kClaveUsuariosAnterior = QStringLiteral("ClaveBaseUsuariosAnterior");
QString clave_usuarios_actual();
QString clave_usuarios_anterior();

// Brings USUARIOS.MDB to its current protection. The file keeps no password
// of its own: it is protected by being readable and writable by its owner
// only. Every failure is swallowed.
void cambia_clave_usuarios();

// True when "oculto" of "Opciones" is exactly "1".
bool lee_ajuste_oculto();

// The main window the start procedure shows. The back office registers its
// own; until then a plain window with the program's name is shown.
using FabricaVentanaPrincipal = std::function<QWidget*()>;
void registra_ventana_principal(FabricaVentanaPrincipal fabrica);

// The start procedure. Returns false when start-up failed (the error box was
// shown and the program must end).
bool Main();

// What the main window's first activation does for the company: program
// initialisation, then the company named in the settings is reopened (its
// password asked), or the company chooser is shown. True when a company is
// open afterwards. The plain main window runs it once it is shown.
bool abre_empresa_al_inicio(QWidget* ventana);

// The words of the command line, without the program's own options: what
// the main window's first activation compares with "PDA", "IPAQ"...
QString linea_ordenes_programa();

// The window that Main showed (owned by the caller's event loop).
QWidget* ventana_principal();

} // namespace vq
