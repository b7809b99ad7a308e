#pragma once
// The menu tree of the main window and its shortcut toolbar, kept as data,
// and the pattern every menu command follows: the access right, the
// hourglass, the window opened by name with its inputs set, shown modal or
// modeless.
//
// Windows are reached through the form registry (forms/formularios.h) by
// their names, so other parts of the program add their windows by registering
// them; an entry whose window is not registered is shown disabled and its
// command does nothing. A window receives its inputs (forms/entradas.h) before
// it is first shown and reads them while it loads.

#include "forms/entradas.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace vq::backoffice {

// What an entry of the tree is.
enum class TipoEntrada {
    Menu, // a menu or submenu: its entries follow with it as their parent
    Separador,
    Orden, // a command entry
};

// How a command entry shows its window.
enum class Apertura {
    Ninguna, // the command acts without opening a window of the pattern
    NoModal, // a new instance, modeless
    Modal, // a new instance, modal: the command waits until it closes
    UnicaNoModal, // the program's single instance of that window, modeless
    UnicaModal, // the program's single instance, modal
};

// The inputs an entry sets on its window, with their values.
using Propiedades = QList<QPair<EntradaVentana, QVariant>>;

struct EntradaMenu {
    QString nombre; // control name (mnuFicArticulos)
    QString titulo; // caption with its access key ("&Artículos"); "-" for separators
    QString padre; // the menu it belongs to; empty for the top-level menus
    TipoEntrada tipo = TipoEntrada::Orden;
    QString atajo; // keyboard shortcut ("Ctrl+S"), usually empty
    bool oculta = false; // hidden at design time; the command can still be called
    bool solo_con_empresa = false; // hidden while no company is open
    QString derecho; // access right checked first; empty: none
    QString ventana; // window opened, by its registered name
    Apertura apertura = Apertura::Ninguna;
    bool reloj = true; // the hourglass is set before the window is created
    Propiedades propiedades; // inputs set on the window, in this order
    // The command does more than (or other than) the plain pattern: it is
    // written out in the main window, which says when it is available.
    bool especial = false;
    // Besides `ventana`, the windows the command needs (special commands).
    QStringList otras_ventanas;
};

// The whole tree in display order, each menu before its entries.
const QList<EntradaMenu>& tabla_menus();
// The entry of that name, compared without regard to case; nullptr if none.
const EntradaMenu* busca_entrada(const QString& nombre);
// The command name of an entry: the name followed by "_Click".
QString nombre_orden(const QString& entrada);
// The entries of one menu, in order.
QList<const EntradaMenu*> entradas_de(const QString& padre);

// The names hidden while no company is open: the same set that
// oculta_menus_empresa hides and muestra_menus_empresa shows.
QStringList nombres_solo_con_empresa();

// Whether a plain pattern entry can run: every window it needs is registered.
bool ventanas_registradas(const EntradaMenu& e);

// A command entry that cannot run yet: its window is not built, or (special
// entries) the main window does not do it yet. `hecha` answers for the
// special ones.
bool entrada_pendiente(const EntradaMenu& e, const std::function<bool(const EntradaMenu&)>& hecha);

// The command entries not available, grouped by their top-level menu caption
// (access keys removed), in tree order.
QList<QPair<QString, QStringList>> entradas_pendientes(const std::function<bool(const EntradaMenu&)>& hecha);

// The caption without its access-key marks ("Datos &Empresa" -> "Datos Empresa").
QString sin_tecla_acceso(const QString& titulo);

enum class ResultadoEntrada {
    NoDisponible, // the window is not built: nothing happens
    Rechazada, // the user lacks the right: the refusal message was shown
    Abierta, // the window was handed to the opener
};

// Creates, primes and shows the window of an entry (the main window's part).
using AbreVentana = std::function<void(const EntradaMenu&)>;

// The menu-entry pattern: availability, the right of UsuarioActual (refused:
// "El usuario actual <usuario> no tiene acceso a esta opción.", critical
// icon, application title), the hourglass where the entry sets it, then the
// opener.
ResultadoEntrada ejecuta_entrada(const EntradaMenu& e, const AbreVentana& abre);

// One button of the shortcut toolbar.
struct BotonBarra {
    QString clave; // key, compared exactly; empty for a separator
    QString consejo; // tooltip
    int imagen = 0; // picture number 1..25; 0 for a separator
    // What a click runs: an entry name (its command), one of the actions
    // "apifra", "organizar", "cashguard", "ayuda", "salir", or empty: nothing.
    QString accion;
    QString pista; // text for the first status panel; empty: the panel is emptied
    // Name of its picture in the icon theme, chosen for what the button opens;
    // the matching menu entry shows the same picture.
    QString icono;
    bool separador() const { return clave.isEmpty(); }
};

// The 34 buttons in order.
const QList<BotonBarra>& tabla_barra();
// The button with that key, compared exactly; nullptr if none.
const BotonBarra* busca_boton(const QString& clave);
// The hint for the 1-based button position (0: none): "" for separators,
// buttons without a hint and no button.
QString pista_boton(int posicion);

// Windows used through their single instance from the toolbar.
inline const QString kVentanaApifra = QStringLiteral("Apifra");
inline const QString kVentanaOrganizarMenu = QStringLiteral("OrganizarMenuTpv");
inline const QString kVentanaCashGuard = QStringLiteral("frmCashGuard");

} // namespace vq::backoffice
