/*
 * Runs the main window: it builds the menus, toolbar and status bar from tables, opens the other
 * windows inside its MDI area, and handles activation, closing and the company maintenance
 * commands. A menu entry or button reaches its command by name: invoca finds the matching _Click
 * method, which for most entries calls ejecuta, and that leads through abre_ventana to
 * crea_ventana and muestra_ventana. The flags m_activando, m_terminando and m_reiniciar steer
 * activation and exit, because dialogs run nested event loops in which the same events can arrive
 * again. The event filter and the activation signal of the area work together to give the front
 * and the focus back to the previous window when one closes.
 */
#include "backoffice/frmvenquor.h"
#include "platform/twips.h"

#include "platform/context.h"
#include "platform/db/serverconfig.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "platform/windowservices.h"
#include "platform/ui/iconos.h"
#include "startup/arranque.h"
#include "core/basedatos2.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/ventanas.h"
#include "startup/frmacerca.h"
#include "startup/frmseleccionempresa.h"
#include "core/consultas.h"
#include "core/descargas.h"
#include "core/empresa.h"
#include "core/formato.h"
#include "core/login.h"
#include "core/mantenimiento.h"
#include "core/mdlglobal.h"
#include "core/mensajeespera.h"
#include "core/utilidades.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <memory>

namespace vq::backoffice {

namespace {
    // A window that closes itself (its own "Salir") leaves its frame in the
    // client area empty; the frame follows once the window has accepted its
    // close (a refused close keeps both).
    // The check runs once the window is hidden or gone, not when its close
    // starts: a close that asks a question (and runs the event loop) is only
    // over when the window is hidden.
    class CierreMarco : public QObject {
    public:
        // The watcher is a child of the frame, so it is deleted with it and needs no other owner.
        // It filters the events of the inner window, not those of the frame.
        CierreMarco(QMdiSubWindow* marco, QWidget* ventana)
            : QObject(marco)
            , m_marco(marco)
            , m_ventana(ventana)
        {
            // A window deleted outright may go without a Close or Hide event reaching the filter,
            // so its destruction is followed too.
            connect(ventana, &QObject::destroyed, this, [this] { comprueba(); });
        }
        bool eventFilter(QObject*, QEvent* e) override
        {
            // The filter sees Close before the window has handled it, so the event alone does not
            // tell whether the close is accepted. Hide covers a close that completes later, after
            // a question.
            if (e->type() == QEvent::Close || e->type() == QEvent::Hide)
                comprueba();
            // Returning false lets the event go on to the window; this class only watches.
            return false;
        }

    private:
        void comprueba()
        {
            // The zero timer puts the test off until control is back in an event loop. If that
            // loop belongs to a question the closing window is asking, the window is still visible
            // and nothing happens; the later Hide event brings another test.
            QTimer::singleShot(0, this, [this] {
                // The frame closes only if it is still shown and its window is gone or hidden. A
                // minimised frame also has its inner window hidden, so without the last condition
                // minimising a window would close it.
                if (m_marco && !m_marco->isHidden() && (!m_ventana || m_ventana->isHidden()) && !m_marco->isMinimized())
                    m_marco->close();
            });
        }

        // Guarded pointers, because either object can be deleted between the event and the delayed
        // test. A null m_ventana counts as a closed window.
        QPointer<QMdiSubWindow> m_marco;
        QPointer<QWidget> m_ventana;
    };

    void cierra_marco_con_ventana(QMdiSubWindow* marco, QWidget* ventana)
    {
        ventana->installEventFilter(new CierreMarco(marco, ventana));
    }

    const QString kTicket = QStringLiteral("frmTicket1024So");
    const QString kAccesosDirectos = QStringLiteral("frmAccesosDirectos");
    const QString kInicioTicket = QStringLiteral("frmInicioTicket");
    const QString kCierreCaja = QStringLiteral("frmCierreCaja");

    // The open company's database, opened again when a repair closed it.
    db::Database& base_empresa_reabierta()
    {
        // Only a null or closed connection is opened again; one that is open is left alone, so
        // calling this repeatedly does not open the file each time.
        EstadoGlobal& e = estado();
        if (!e.BaseDatosEmpresa || !e.BaseDatosEmpresa->isOpen())
            e.BaseDatosEmpresa = abrir_base_datos(context().programFolder + u'/' + e.FicheroEmpresa);
        return base_empresa_abierta();
    }

    // These toolbar actions have no menu entry under the same name. actualiza_disponibles uses
    // this test to keep them out of the menu table lookup, where an unknown name would count as
    // unavailable.
    bool es_accion_especial(const QString& accion)
    {
        return accion == u"apifra" || accion == u"organizar" || accion == u"cashguard" || accion == u"ayuda"
            || accion == u"salir";
    }
} // namespace

// The order of the steps matters. The area must exist before its viewport can be watched, and the
// menus must be built before the toolbar, which copies its pictures onto the menu entries. All
// three parts and the command hooks are in place before MDIForm_Load runs the start-up code, and
// the availability of the commands is worked out last.
frmVenquor::frmVenquor(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmVenquor"));
    setWindowTitle(kTituloInicial);
    resize(1024, 740);

    mdi = new QMdiArea(this);
    mdi->setObjectName(QStringLiteral("mdi"));
    setCentralWidget(mdi);
    // The area gives the front to the next window in its own order when the
    // active one closes, often the shortcuts panel: it goes to the window
    // worked in before instead. Every window of the area is watched for its
    // closing.
    mdi->viewport()->installEventFilter(this);
    connect(mdi, &QMdiArea::subWindowActivated, this, &frmVenquor::tras_activar_subventana);

    construye_menus();
    construye_barra();
    construye_estado();

    // The three hooks are function objects, so other code can replace or clear them; the places
    // that call them test for an empty one first. The new run receives the same arguments as this
    // one, with mid(1) dropping the program path that comes first in the list.
    fin_programa = [] { QCoreApplication::quit(); };
    nueva_ejecucion = [] {
        services().startProgram(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1), false);
    };
    selector_empresa = [this] {
        frmSeleccionEmpresa selector(this);
        selector.exec();
    };

    registra_menus_empresa(this);
    MDIForm_Load();
    actualiza_disponibles();
}

frmVenquor::~frmVenquor()
{
    // The area's windows close with the main window's base: they are no
    // longer watched by it.
    if (mdi) {
        disconnect(mdi, nullptr, this, nullptr);
        mdi->viewport()->removeEventFilter(this);
    }
    // The registration is withdrawn only if it still points to this window. If another instance
    // has registered since, its entry must stay; the same goes for FormularioPrincipal below.
    if (menus_empresa() == this)
        registra_menus_empresa(nullptr);
    if (estado().FormularioPrincipal == this)
        estado().FormularioPrincipal = nullptr;
}

// Builds the menus in a single pass over the table. A menu has to come before its own entries:
// separators and commands use padre without a null test, while a menu whose parent is not found
// goes onto the menu bar. Each resulting action is filed under its lower-case name, so later
// lookups ignore case.
void frmVenquor::construye_menus()
{
    QHash<QString, QMenu*> menus;
    for (const EntradaMenu& e : tabla_menus()) {
        QMenu* padre = menus.value(e.padre);
        QAction* a = nullptr;
        switch (e.tipo) {
        case TipoEntrada::Menu: {
            QMenu* m = padre ? padre->addMenu(e.titulo) : menuBar()->addMenu(e.titulo);
            m->setObjectName(e.nombre);
            menus.insert(e.nombre, m);
            a = m->menuAction();
            // Only top-level menus refresh the enabled state as they open; that pass covers the
            // entire table, submenus included.
            if (!padre)
                connect(m, &QMenu::aboutToShow, this, &frmVenquor::actualiza_disponibles);
            break;
        }
        case TipoEntrada::Separador:
            a = padre->addSeparator();
            break;
        case TipoEntrada::Orden: {
            a = padre->addAction(e.titulo);
            if (!e.atajo.isEmpty())
                a->setShortcut(QKeySequence(e.atajo));
            const QString nombre = e.nombre;
            // The entry keeps only its name and the method is looked up when it is triggered. The
            // false argument lets the menu reach methods that are not public, which ejecuta_orden
            // does not.
            connect(a, &QAction::triggered, this, [this, nombre] { invoca(nombre, false); });
            break;
        }
        }
        a->setObjectName(e.nombre);
        // Hidden entries are still created and filed, so pon_visible can show them later without
        // building the menu again.
        a->setVisible(!e.oculta);
        m_entradas.insert(e.nombre.toLower(), a);
    }
    m_menu_ventana = menus.value(QStringLiteral("mnuVentana"));
    if (m_menu_ventana)
        connect(m_menu_ventana, &QMenu::aboutToShow, this, &frmVenquor::actualiza_lista_ventanas);
}

// Builds the buttons from the table, with a separator for each entry that asks for one, and files
// them by key. The key is stored exactly as written, unlike the lower-case names of the menu
// entries.
void frmVenquor::construye_barra()
{
    toolAlquiler = addToolBar(QStringLiteral("toolAlquiler"));
    toolAlquiler->setObjectName(QStringLiteral("toolAlquiler"));
    toolAlquiler->setMovable(false);
    toolAlquiler->setIconSize(QSize(24, 24));
    // Without mouse tracking Qt sends move events only while a button is held down, and the hints
    // in the first status panel would not follow the pointer.
    toolAlquiler->setMouseTracking(true);
    toolAlquiler->installEventFilter(this);
    for (const BotonBarra& b : tabla_barra()) {
        QAction* a = nullptr;
        if (b.separador()) {
            a = toolAlquiler->addSeparator();
        } else {
            a = toolAlquiler->addAction(b.consejo);
            a->setObjectName(b.clave);
            a->setToolTip(b.consejo);
            // Without its picture the button shows its tooltip, or its key
            // when it has none.
            setThemeIcon(a, b.icono, b.consejo.isEmpty() ? b.clave : b.consejo);
            // The menu entry that runs the same command shows the same picture.
            const QString entrada = b.accion == u"salir" ? QStringLiteral("mnuFicSalir") : b.accion;
            // The picture goes only to an entry that exists and is a command. Actions such as
            // "apifra" find no entry and are passed over, and an action that opens a submenu keeps
            // its look.
            if (QAction* e = m_entradas.value(entrada.toLower()); e && !e->menu())
                e->setIcon(themeIcon(b.icono));
            const QString clave = b.clave;
            connect(a, &QAction::triggered, this, [this, clave] { toolAlquiler_ButtonClick(clave); });
            m_botones.insert(b.clave, a);
        }
        // A move over a button is delivered to the button and not to the toolbar, so the widget
        // behind each action needs its own tracking and filter. eventFilter turns the positions
        // back into toolbar coordinates.
        if (QWidget* w = toolAlquiler->widgetForAction(a)) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
    }
    // The test button shows only while the settings ask for debugging.
    m_botones.value(QStringLiteral("cashguard"))->setVisible(false);
}

// Creates seven labels in a fixed order. The first takes the free width at the left and the other
// six are permanent ones at the right. They are stored from index 0, while pon_panel_estado counts
// from 1, so panel 1 is the message and panel 7 the time.
void frmVenquor::construye_estado()
{
    PanelMensaje = new QStatusBar(this);
    PanelMensaje->setObjectName(QStringLiteral("PanelMensaje"));
    setStatusBar(PanelMensaje);
    const char* nombres[] = { "mensaje", "carpeta", "mayusculas", "numeros", "insertar", "fecha", "hora" };
    // The count is written out and must match the names above. The code below also relies on the
    // order, with date and time at indexes 5 and 6.
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(PanelMensaje);
        l->setObjectName(QString::fromLatin1(nombres[i]));
        if (i == 0)
            PanelMensaje->addWidget(l, 1);
        else
            PanelMensaje->addPermanentWidget(l);
        m_paneles.append(l);
    }
    m_paneles[2]->setText(QStringLiteral("MAYÚS"));
    m_paneles[3]->setText(QStringLiteral("NÚM"));
    m_paneles[4]->setText(QStringLiteral("INS"));
    auto reloj = [this] {
        m_paneles[5]->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        m_paneles[6]->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    };
    // Called once by hand so that date and time are not blank until the first tick. The one-second
    // timer then keeps a display in minutes at most about a second late.
    reloj();
    auto* t = new QTimer(this);
    connect(t, &QTimer::timeout, this, reloj);
    t->start(1000);
}

void frmVenquor::MDIForm_Load()
{
    carga_principal(m_estado, this);
    pon_fondo();
}

// Puts the picture, or a plain dark brush when there is no file name. A file that cannot be read
// as a picture gives a null pixmap, and the background then stays as it was.
void frmVenquor::pon_fondo()
{
    const QString fichero = imagen_fondo();
    if (fichero.isEmpty()) {
        mdi->setBackground(palette().brush(QPalette::Dark));
        return;
    }
    services().processEvents();
    const QPixmap imagen(fichero);
    if (!imagen.isNull())
        mdi->setBackground(QBrush(imagen));
    services().processEvents();
}

bool frmVenquor::event(QEvent* e)
{
    // Ctrl+S inside a window of the work area is that window's own key (it
    // closes the window); only from the main window does the menu's Ctrl+S
    // leave the program.
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QWidget* foco = QApplication::focusWidget();
        // The keypad flag is masked out, but any other extra modifier, such as Shift, makes the
        // test fail. isAncestorOf stays within one top-level window, so a separate dialog does not
        // count as part of the work area.
        if (k->key() == Qt::Key_S && (k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier && foco
            && mdi->isAncestorOf(foco)) {
            // Accepting a ShortcutOverride tells Qt not to look for a matching shortcut; the key
            // then arrives at the focused widget as an ordinary key press.
            e->accept();
            return true;
        }
    }
    // The handler is delayed until the event has been dealt with, because it may open dialogs. The
    // active state is tested again then, as another window may have taken over in the meantime.
    if (e->type() == QEvent::WindowActivate && !m_activando && !m_terminando)
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow())
                MDIForm_Activate();
        });
    return QMainWindow::event(e);
}

void frmVenquor::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // A desktop without a window manager never activates the window: the
    // first activation then runs shortly after the first show.
    if (!m_activada)
        QTimer::singleShot(500, this, [this] {
            // All the conditions are tested again after the half second. If a normal activation
            // arrived meanwhile, m_activada is set and this substitute does nothing.
            if (!m_activada && !m_activando && !m_terminando && isVisible()) {
                activateWindow();
                MDIForm_Activate();
            }
        });
}

// Runs the activation sequence with a guard against entering it twice. activa_principal may show
// dialogs whose closing activates this window again; m_activando makes those calls return at once.
// m_terminando is looked at again afterwards, since the sequence itself may have ended the
// program.
void frmVenquor::MDIForm_Activate()
{
    // Activations that arrive while the handler's own dialogs close are not
    // run again: the handler is already doing their work.
    if (m_activando || m_terminando)
        return;
    // Set before the work and not after it, so the delayed activation from showEvent stays out
    // even while the sequence is waiting in a dialog.
    m_activada = true;
    m_activando = true;
    bool abierta = false;
    try {
        abierta = activa_principal(m_estado, *this);
    } catch (const std::exception& ex) {
        services().setBusy(false);
        muestra_error(ex);
    }
    // Reached after an error too, because the exception is caught above. Otherwise one failed
    // activation would block all the later ones.
    m_activando = false;
    if (m_terminando)
        return;
    actualiza_disponibles();
    // A company opened now: the menus come with the next activation, which
    // a window that stays active would not get by itself.
    if (abierta)
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                MDIForm_Activate();
        });
}

// The result is inverted: true means that the window must stay open. secuencia_salida returns true
// when the exit may go on.
bool frmVenquor::MDIForm_QueryUnload() { return !secuencia_salida(m_estado); }

// Decides whether the window closes. Once m_terminando is set the close is accepted without
// questions, which covers both termina() and a second close request during the exit. Otherwise the
// exit sequence runs, and a refusal leaves the window and the flags as they were.
void frmVenquor::closeEvent(QCloseEvent* e)
{
    if (m_terminando) {
        e->accept();
        return;
    }
    if (MDIForm_QueryUnload()) {
        e->ignore();
        return;
    }
    e->accept();
    // Set before the hooks are called, so that a close request caused by ending the program does
    // not start the exit sequence again.
    m_terminando = true;
    // The new run starts only now: the backup has archived and removed the
    // logs, so the two runs never work on them at once.
    if (m_reiniciar && nueva_ejecucion)
        nueva_ejecucion();
    if (fin_programa)
        fin_programa();
}

void frmVenquor::salir() { close(); }

void frmVenquor::cierra() { close(); }

// Ends the program without the exit sequence. The flag must be set before close(), since
// closeEvent then accepts at once; it also returns before its own call to fin_programa, which is
// why the hook is called here.
void frmVenquor::termina()
{
    m_terminando = true;
    if (fin_programa)
        fin_programa();
    close();
}

void frmVenquor::muestra_boton_cashguard(bool visible)
{
    // The button is used without a null test, so the toolbar table must keep an entry with the key
    // "cashguard".
    m_botones.value(QStringLiteral("cashguard"))->setVisible(visible);
}

// Panels count from 1. With seven panels, 7 writes to index 6, while 0 or 8 is ignored without an
// error; panel_estado returns an empty text for the same numbers.
void frmVenquor::pon_panel_estado(int panel, const QString& texto)
{
    if (panel >= 1 && panel <= m_paneles.size())
        m_paneles[panel - 1]->setText(texto);
}

QString frmVenquor::panel_estado(int panel) const
{
    return panel >= 1 && panel <= m_paneles.size() ? m_paneles[panel - 1]->text() : QString();
}

bool frmVenquor::muestra_login() { return ejecuta_login(); }

void frmVenquor::muestra_selector_empresa()
{
    if (selector_empresa)
        selector_empresa();
}

// Opens the shortcuts panel straight in the area instead of through muestra_ventana, so it gets no
// title bar. It does enter m_abiertas through crea_ventana, and cierra_ventanas leaves it out by
// its object name.
void frmVenquor::abre_accesos_directos()
{
    if (!hay_formulario(kAccesosDirectos))
        return;
    // A borderless child of the client area, at its left edge.
    QWidget* w = crea_ventana(kAccesosDirectos, Apertura::NoModal);
    QMdiSubWindow* sub = mdi->addSubWindow(w, Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
}

// The panel is recognised by the object name of its inner widget. If that name changed, the panel
// would be treated as a working window, both for the focus and when closing everything.
bool frmVenquor::es_panel_accesos(const QMdiSubWindow* s)
{
    return s && s->widget() && s->widget()->objectName() == kAccesosDirectos;
}

// Corrects the choice the area makes when a window closes. It acts only if the closing window is
// already hidden and the shortcuts panel was the one activated; a click on the panel at any other
// time is left alone.
void frmVenquor::tras_activar_subventana(QMdiSubWindow* sub)
{
    const auto es_panel = [](const QMdiSubWindow* s) { return es_panel_accesos(s); };
    // Only while a window is closing (a close it refused leaves it shown).
    if (!m_subventana_cerrando || !m_subventana_cerrando->isHidden() || !es_panel(sub))
        return;
    // Held in a guarded pointer because the window could be closed before the delayed call runs;
    // the call also passes over one that has been hidden.
    const QPointer<QMdiSubWindow> anterior = ventana_anterior();
    if (!anterior)
        return;
    // Once the area has finished with the closing window.
    QTimer::singleShot(0, this, [this, anterior] {
        if (anterior && !anterior->isHidden())
            mdi->setActiveSubWindow(anterior);
    });
}

QMdiSubWindow* frmVenquor::ventana_anterior() const
{
    // The most recently active window that stays, the panels aside.
    const auto historia = mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    // Qt gives this list with the most recently activated window last, so it is read backwards and
    // the first match wins. With A, B and the panel activated in that order and the panel closing
    // nothing, the result is B.
    for (auto i = historia.size() - 1; i >= 0; --i) {
        QMdiSubWindow* s = historia[i];
        if (s != m_subventana_cerrando && !es_panel_accesos(s) && !s->isHidden())
            return s;
    }
    return nullptr;
}

// Gives the front and the focus to the window worked in before, once a closing one has been
// destroyed. An active window that is not the panel is kept; otherwise the activation history
// decides. With neither there is nothing to do.
void frmVenquor::devuelve_frente()
{
    QMdiSubWindow* activa = mdi->activeSubWindow();
    QMdiSubWindow* anterior = activa && !es_panel_accesos(activa) ? activa : ventana_anterior();
    if (!anterior)
        return;
    if (activa != anterior)
        mdi->setActiveSubWindow(anterior);
    anterior->raise();
    // The focus goes back where it was in that window, or to its first
    // control, unless another top-level window (a dialog) holds it now.
    QWidget* activo = QApplication::activeWindow();
    if (activo && activo != this)
        return;
    QWidget* ventana = anterior->widget();
    // If the focus is already somewhere inside the window it stays there, and the cursor does not
    // jump to another control.
    if (!ventana || (QApplication::focusWidget() && ventana->isAncestorOf(QApplication::focusWidget())))
        return;
    activateWindow();
    // The window remembers its last focused child. If there is none, or it is no longer visible,
    // the focus chain is followed instead. That chain is a ring, so the loop ends on coming back
    // to the window itself.
    QWidget* foco = ventana->focusWidget();
    if (!foco || !foco->isVisible()) {
        foco = nullptr;
        for (QWidget* w = ventana->nextInFocusChain(); w && w != ventana; w = w->nextInFocusChain()) {
            // The chain can also hold widgets of other windows, hence the ancestor test. The
            // control must be visible, enabled and reachable with the Tab key.
            if (ventana->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                foco = w;
                break;
            }
        }
    }
    if (foco)
        foco->setFocus(Qt::OtherFocusReason);
    else
        ventana->setFocus(Qt::OtherFocusReason);
}

void frmVenquor::abre_tpv() { mnuVenTickets_Click(); }

// Looks through every widget of the application, hidden ones included, so a loaded ticket screen
// counts even while it is not shown.
bool frmVenquor::hay_tpv_cargado()
{
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() == kTicket)
            return true;
    }
    return false;
}

QString frmVenquor::linea_ordenes() { return linea_ordenes_programa(); }

// MenusEmpresa: the menu entries and the toolbar by name.
bool frmVenquor::existe(const QString& nombre) const
{
    return nombre == u"toolAlquiler" || m_entradas.contains(nombre.toLower());
}

// "toolAlquiler" stands for the whole toolbar and must be written exactly so; menu names match in
// any case. An unknown name changes nothing.
void frmVenquor::pon_visible(const QString& nombre, bool visible)
{
    if (nombre == u"toolAlquiler") {
        toolAlquiler->setVisible(visible);
        return;
    }
    if (QAction* a = m_entradas.value(nombre.toLower()))
        a->setVisible(visible);
}

QAction* frmVenquor::entrada(const QString& nombre) const { return m_entradas.value(nombre.toLower()); }

QAction* frmVenquor::boton(const QString& clave) const { return m_botones.value(clave); }

// Tells whether a command that does not follow the plain pattern can be used. Some are always
// available, others depend on the login or on registered windows, and the rest give false. For
// example, with the shift window registered but not the closing one, mnuVenTickets is available
// and mnuInfCierreCaja is not. A new handler with its own logic needs its name here.
bool frmVenquor::especial_hecha(const EntradaMenu& e) const
{
    const QString n = e.nombre;
    if (n == u"mnuFicSalir" || n == u"mnuVenCascada" || n == u"mnuVenMosaicoHorizontal" || n == u"mnuVenMosaicoVertical"
        || n == u"mnuVenOrganizar" || n == u"mnuAyuInformacion")
        return true;
    if (n == u"mnuSelUsuario")
        return hay_login();
    // The shift window stands before the ticket screen and the closing.
    if (n == u"mnuVenTickets")
        return hay_formulario(kInicioTicket);
    if (n == u"mnuInfCierreCaja")
        return hay_formulario(kInicioTicket) && hay_formulario(kCierreCaja);
    if (n == u"mnuUtiModProveedores" || n == u"mnuEmpCrearNueva" || n == u"mnuLisPersonalizados")
        return ventanas_registradas(e);
    if (n == u"mnuEmpSeleccion" || n == u"mnuEliminarMesasPendientes3" || n == u"mnuResetearMesasBloqueadas"
        || n == u"mnuAyuConexion" || n == u"mnuHerReparar" || n == u"mnuUtiCopiaServidor")
        return true;
    return false;
}

bool frmVenquor::entrada_disponible(const QString& nombre) const
{
    const EntradaMenu* e = busca_entrada(nombre);
    // A name that is not in the table counts as unavailable, the same as an entry that is still
    // pending.
    return e && !entrada_pendiente(*e, [this](const EntradaMenu& x) { return especial_hecha(x); });
}

QList<QPair<QString, QStringList>> frmVenquor::pendientes() const
{
    return entradas_pendientes([this](const EntradaMenu& x) { return especial_hecha(x); });
}

// Enables or disables commands and buttons by the windows registered at this moment. Both maps
// were filled from these same tables, so the lookups always find an action and need no null test.
void frmVenquor::actualiza_disponibles()
{
    for (const EntradaMenu& e : tabla_menus()) {
        if (e.tipo == TipoEntrada::Orden)
            m_entradas.value(e.nombre.toLower())->setEnabled(entrada_disponible(e.nombre));
    }
    for (const BotonBarra& b : tabla_barra()) {
        if (b.separador())
            continue;
        // Stays true for a button without an action and for "ayuda" and "salir", which need no
        // registered window.
        bool disponible = true;
        if (b.accion == u"apifra")
            disponible = hay_formulario(kVentanaApifra);
        else if (b.accion == u"organizar")
            disponible = hay_formulario(kVentanaOrganizarMenu);
        else if (b.accion == u"cashguard")
            disponible = hay_formulario(kVentanaCashGuard);
        else if (!b.accion.isEmpty() && !es_accion_especial(b.accion))
            disponible = entrada_disponible(b.accion);
        m_botones.value(b.clave)->setEnabled(disponible);
    }
}

bool frmVenquor::ejecuta_orden(const QString& nombre) { return invoca(nombre, true); }

// Finds a command by name among the meta-object methods and runs it. A name without the _Click
// ending is first converted by nombre_orden. The methods must be visible to the meta-object
// system, as slots or invokables, or they are not found. The result says that a method was called,
// not that its command succeeded.
bool frmVenquor::invoca(const QString& nombre, bool solo_publicas)
{
    QString buscado = nombre;
    if (!buscado.endsWith(QStringLiteral("_Click"), Qt::CaseInsensitive))
        buscado = nombre_orden(buscado);
    const QMetaObject* mo = metaObject();
    // Starting at methodOffset leaves out the methods inherited from QMainWindow, so an inherited
    // slot such as close cannot be run through a command name.
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        // Methods with parameters are passed over because a command name carries no arguments.
        if ((solo_publicas && m.access() != QMetaMethod::Public) || m.parameterCount() != 0)
            continue;
        if (QString::fromLatin1(m.name()).compare(buscado, Qt::CaseInsensitive) == 0)
            return m.invoke(this, Qt::DirectConnection);
    }
    return false;
}

// Common path of the plain commands: it finds the table entry and lets ejecuta_entrada decide
// whether abre_ventana is called. An unknown name is ignored. An exception ends here as a message,
// with the busy pointer switched off, since Qt does not support exceptions leaving a slot.
void frmVenquor::ejecuta(const QString& nombre)
{
    const EntradaMenu* e = busca_entrada(nombre);
    if (!e)
        return;
    try {
        ejecuta_entrada(*e, [this](const EntradaMenu& x) { abre_ventana(x); });
    } catch (const std::exception& ex) {
        services().setBusy(false);
        muestra_error_lectura(ex);
    }
}

// Creates a window, or returns the existing one when the mode allows only a single instance. The
// other modes give a new window each time. The windows delete themselves on closing, so callers
// must not keep a bare pointer to the result.
QWidget* frmVenquor::crea_ventana(const QString& nombre, Apertura apertura)
{
    const bool unica = apertura == Apertura::UnicaModal || apertura == Apertura::UnicaNoModal;
    if (unica) {
        if (QWidget* w = m_unicas.value(nombre))
            return w;
    }
    QWidget* w = crea_formulario(nombre);
    // Other code recognises windows by object name, so one that has not set its own gets the name
    // it was requested by.
    if (w->objectName().isEmpty())
        w->setObjectName(nombre);
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (unica)
        m_unicas.insert(nombre, w);
    // The list keeps the order of opening, which cierra_ventanas follows backwards.
    m_abiertas.append(w);
    return w;
}

// Shows a window in the way its mode asks for. Modal ones go to muestra_modal. One that is already
// visible is only brought to the front, which is the usual case for a single instance requested
// again. The rest open inside the area or on their own, depending on their type.
void frmVenquor::muestra_ventana(QWidget* w, Apertura apertura)
{
    if (apertura == Apertura::Modal || apertura == Apertura::UnicaModal) {
        muestra_modal(w);
        return;
    }
    if (w->isVisible()) {
        // A window inside the area is a child of its frame, and the frame is what the area can
        // activate; raising the inner widget alone would not bring it forward.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            mdi->setActiveSubWindow(sub);
        w->raise();
        w->activateWindow();
        return;
    }
    // Dialog-like windows stand on their own; the others open inside.
    if (w->isWindow() && !qobject_cast<QDialog*>(w) && w->windowType() == Qt::Window) {
        QMdiSubWindow* sub = mdi->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Connected before the window is shown, so a window that closes itself while loading still
        // takes its frame with it.
        cierra_marco_con_ventana(sub, w);
        sub->show();
        // Whole inside the client area, centred, whatever the window's own
        // placement at load said.
        ajusta_subventana(sub);
    } else {
        w->show();
    }
    w->raise();
}

void frmVenquor::abre_ventana(const EntradaMenu& e)
{
    QWidget* w = crea_ventana(e.ventana, e.apertura);
    // The values are handed over before the window is shown, so they are there when it loads. When
    // a single-instance window is reused they are set again on the existing one.
    for (const auto& [entrada, valor] : e.propiedades)
        pon_entrada(w, entrada, valor);
    muestra_ventana(w, e.apertura);
}

// Runs the action of a button. The named windows open as single instances, so a second click
// brings the same one forward. Help and exit are handled here, and other actions go to
// ejecuta_orden, which reaches only public methods. A button without an action does nothing.
void frmVenquor::toolAlquiler_ButtonClick(const QString& clave)
{
    const BotonBarra* b = busca_boton(clave);
    if (!b || b->accion.isEmpty())
        return;
    auto unica = [this](const QString& nombre) {
        if (!hay_formulario(nombre))
            return;
        try {
            muestra_ventana(crea_ventana(nombre, Apertura::UnicaNoModal), Apertura::UnicaNoModal);
        } catch (const std::exception& ex) {
            muestra_error_lectura(ex);
        }
    };
    if (b->accion == u"apifra")
        unica(kVentanaApifra);
    else if (b->accion == u"organizar")
        unica(kVentanaOrganizarMenu);
    else if (b->accion == u"cashguard")
        unica(kVentanaCashGuard);
    else if (b->accion == u"ayuda")
        muestra_ayuda(objectName());
    else if (b->accion == u"salir")
        close();
    else
        ejecuta_orden(b->accion);
}

// Shows the hint for the button at this horizontal position, measured from the left edge of the
// toolbar.
void frmVenquor::toolAlquiler_MouseMove(double x)
{
    pon_panel_estado(1, pista_boton(dime_boton_barra(toolAlquiler, x)));
}

// Serves two purposes: following the windows of the area until they are gone, and following the
// mouse over the toolbar. It consumes nothing itself and passes the event on to the base class at
// the end.
bool frmVenquor::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == mdi->viewport() && e->type() == QEvent::ChildAdded) {
        // A new window of the area (still being built: its kind is checked
        // when it closes).
        static_cast<QChildEvent*>(e)->child()->installEventFilter(this);
    } else if (e->type() == QEvent::Close && objeto->parent() == mdi->viewport()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(objeto)) {
            // Until it is gone: its window may still ask a question (and run
            // the event loop) before it goes. Once it is gone, the window
            // worked in before it takes the front and the focus.
            if (m_subventana_cerrando != sub) {
                m_subventana_cerrando = sub;
                connect(sub, &QObject::destroyed, this, [this] {
                    QTimer::singleShot(0, this, [this] { devuelve_frente(); });
                });
            }
        }
    }
    if (e->type() == QEvent::MouseMove) {
        auto* w = qobject_cast<QWidget*>(objeto);
        auto* me = static_cast<QMouseEvent*>(e);
        if (w == toolAlquiler)
            toolAlquiler_MouseMove(me->position().x());
        else if (w && w->parentWidget() == toolAlquiler)
            toolAlquiler_MouseMove(w->mapToParent(me->position().toPoint()).x());
    }
    return QMainWindow::eventFilter(objeto, e);
}

// Rebuilds the list of open windows each time the menu opens. Deleting the old actions also takes
// them out of the menu, so the fixed entries above stay. With no windows the separator is left out
// as well.
void frmVenquor::actualiza_lista_ventanas()
{
    for (QAction* a : m_lista_ventanas)
        delete a;
    m_lista_ventanas.clear();
    const auto ventanas = mdi->subWindowList();
    if (ventanas.isEmpty())
        return;
    m_lista_ventanas << m_menu_ventana->addSeparator();
    int n = 0;
    for (QMdiSubWindow* sub : ventanas) {
        // The number goes in first and the title last, so a percent sign in a title is not taken
        // for a placeholder. The first window gets the access key 1; from the tenth on, the key is
        // the first digit again.
        QAction* a = m_menu_ventana->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] { mdi->setActiveSubWindow(sub); });
        m_lista_ventanas << a;
    }
}

// Mode 0 cascades the windows; 1 and 2 divide the area into equal strips.
void frmVenquor::organiza(int modo)
{
    const auto ventanas = mdi->subWindowList();
    if (modo == 0 || ventanas.isEmpty()) {
        mdi->cascadeSubWindows();
        return;
    }
    // 1: one above the other; 2: side by side.
    const QRect area = mdi->viewport()->rect();
    const int n = int(ventanas.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = ventanas[i];
        // A maximised or minimised window must go back to its normal state first, or the geometry
        // set below would not be what is shown.
        sub->showNormal();
        // The product is divided last to keep rounding small. With a height of 700 and three
        // windows the tops are 0, 233 and 466, each 233 high, which leaves one pixel free at the
        // bottom.
        if (modo == 1)
            sub->setGeometry(0, area.height() * i / n, area.width(), area.height() / n);
        else
            sub->setGeometry(area.width() * i / n, 0, area.width() / n, area.height());
    }
}

// Commands written out here rather than by the pattern.

void frmVenquor::mnuFicSalir_Click() { close(); }

// The busy pointer is on for the whole login and is switched off whatever its result, which is not
// used here.
void frmVenquor::mnuSelUsuario_Click()
{
    if (!hay_login())
        return;
    services().setBusy(true);
    ejecuta_login();
    services().setBusy(false);
}

void frmVenquor::mnuVenCascada_Click() { organiza(0); }
void frmVenquor::mnuVenMosaicoHorizontal_Click() { organiza(1); }
void frmVenquor::mnuVenMosaicoVertical_Click() { organiza(2); }

// This command closes the windows instead of arranging them, and ignores whether one refused.
void frmVenquor::mnuVenOrganizar_Click() { cierra_ventanas(); }

// Closes the windows of the program and returns false if any stays open. The main window and the
// shortcuts panel are passed over and do not affect the result. mnuHerReparar_Click uses the
// answer to decide whether a repair may start.
bool frmVenquor::cierra_ventanas()
{
    // In the order they were opened: what the commands opened, then the
    // windows inside the main window and every other window of the program
    // (opened by other windows, or hidden).
    QList<QPointer<QWidget>> ventanas = m_abiertas;
    auto añade = [&ventanas](QWidget* w) {
        if (w && !ventanas.contains(w))
            ventanas.append(w);
    };
    for (QMdiSubWindow* sub : mdi->subWindowList())
        añade(sub->widget());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Only names registered as forms are taken, which keeps out the other top-level widgets Qt
        // lists, such as menus and tooltips.
        if (w != this && hay_formulario(w->objectName()))
            añade(w);
    }
    bool todas = true;
    // Goes backwards, so the last windows in the list close first and a window opened from another
    // one normally goes before it.
    for (int i = int(ventanas.size()) - 1; i >= 0; --i) {
        QPointer<QWidget> w = ventanas[i];
        if (!w || w == this || w->objectName() == kAccesosDirectos)
            continue;
        bool cerrada = false;
        // A window inside the area is closed through its frame, so that the frame goes too. The
        // others are closed directly.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            cerrada = sub->close();
        else
            cerrada = w->close();
        // A window that was deleted during the attempt has gone, even if close() returned false,
        // so it does not count as refused.
        if (!cerrada && w)
            todas = false;
    }
    m_abiertas.removeAll(nullptr);
    return todas;
}

void frmVenquor::mnuAyuInformacion_Click() { muestra_ayuda(objectName()); }

void frmVenquor::mnuUtiModProveedores_Click()
{
    // With this setting at exactly "Si", the command opens the cash window instead of its own
    // entry. It then returns even if that window is not registered, so the normal entry is not
    // used as a substitute.
    if (settings().get(QStringLiteral("Opciones"), QStringLiteral("ActivarCashGuard")) == u"Si") {
        if (hay_formulario(kVentanaCashGuard))
            muestra_ventana(crea_ventana(kVentanaCashGuard, Apertura::UnicaNoModal), Apertura::UnicaNoModal);
        return;
    }
    ejecuta(QStringLiteral("mnuUtiModProveedores"));
}

// Commands of the plain pattern.
void frmVenquor::mnuFicEmpresas_Click() { ejecuta(QStringLiteral("mnuFicEmpresas")); }
// These handlers only pass a table name to ejecuta; what opens, and with which values, is decided
// by the table. A new plain entry needs both its row and a method that invoca can find by name,
// otherwise choosing it does nothing.
void frmVenquor::mnuEmpEliminar_Click() { ejecuta(QStringLiteral("mnuEmpEliminar")); }
void frmVenquor::mnuFicArticulos_Click() { ejecuta(QStringLiteral("mnuFicArticulos")); }
void frmVenquor::mnuFicFamilias_Click() { ejecuta(QStringLiteral("mnuFicFamilias")); }
void frmVenquor::mnuFicClientes_Click() { ejecuta(QStringLiteral("mnuFicClientes")); }
void frmVenquor::mnuFicProveedores_Click() { ejecuta(QStringLiteral("mnuFicProveedores")); }
void frmVenquor::mnuFicCamareros_Click() { ejecuta(QStringLiteral("mnuFicCamareros")); }
void frmVenquor::mnuFicMesas_Click() { ejecuta(QStringLiteral("mnuFicMesas")); }
void frmVenquor::mnuFicSalones_Click() { ejecuta(QStringLiteral("mnuFicSalones")); }
void frmVenquor::mnuFicComedor_Click() { ejecuta(QStringLiteral("mnuFicComedor")); }
void frmVenquor::mnuFicReservas_Click() { ejecuta(QStringLiteral("mnuFicReservas")); }
void frmVenquor::mnuFicDetalles_Click() { ejecuta(QStringLiteral("mnuFicDetalles")); }
void frmVenquor::mnuFicTerminales_Click() { ejecuta(QStringLiteral("mnuFicTerminales")); }
void frmVenquor::mnuFicOfertas_Click() { ejecuta(QStringLiteral("mnuFicOfertas")); }
void frmVenquor::mnuFicFormasPago_Click() { ejecuta(QStringLiteral("mnuFicFormasPago")); }
void frmVenquor::mnuFicTiposImpuestos_Click() { ejecuta(QStringLiteral("mnuFicTiposImpuestos")); }
void frmVenquor::mnuBic_Click() { ejecuta(QStringLiteral("mnuBic")); }
void frmVenquor::mnuFicUsuarios_Click() { ejecuta(QStringLiteral("mnuFicUsuarios")); }
void frmVenquor::mnuVenPresupuestos_Click() { ejecuta(QStringLiteral("mnuVenPresupuestos")); }
void frmVenquor::mnuVenProForma_Click() { ejecuta(QStringLiteral("mnuVenProForma")); }
void frmVenquor::mnuVenPedidos_Click() { ejecuta(QStringLiteral("mnuVenPedidos")); }
void frmVenquor::mnuVenAlbaranes_Click() { ejecuta(QStringLiteral("mnuVenAlbaranes")); }
void frmVenquor::mnuVenFacTicket_Click() { ejecuta(QStringLiteral("mnuVenFacTicket")); }
void frmVenquor::mnuVenFacturas_Click() { ejecuta(QStringLiteral("mnuVenFacturas")); }
void frmVenquor::mnuVenFacturasRec_Click() { ejecuta(QStringLiteral("mnuVenFacturasRec")); }
void frmVenquor::mnuVenFacCliente_Click() { ejecuta(QStringLiteral("mnuVenFacCliente")); }
void frmVenquor::mnuVenFacClienteTickets_Click() { ejecuta(QStringLiteral("mnuVenFacClienteTickets")); }
void frmVenquor::mnuVenFacGeneral_Click() { ejecuta(QStringLiteral("mnuVenFacGeneral")); }
void frmVenquor::mnuVenNotas_Click() { ejecuta(QStringLiteral("mnuVenNotas")); }
void frmVenquor::mnuComPedidos_Click() { ejecuta(QStringLiteral("mnuComPedidos")); }
void frmVenquor::mnuComAlbaranes_Click() { ejecuta(QStringLiteral("mnuComAlbaranes")); }
void frmVenquor::mnuComFacturas_Click() { ejecuta(QStringLiteral("mnuComFacturas")); }
void frmVenquor::mnuComFacturasRec_Click() { ejecuta(QStringLiteral("mnuComFacturasRec")); }
void frmVenquor::mnuComRegistrar_Click() { ejecuta(QStringLiteral("mnuComRegistrar")); }
void frmVenquor::mnuComNotas_Click() { ejecuta(QStringLiteral("mnuComNotas")); }
void frmVenquor::mnuFicCajas_Click() { ejecuta(QStringLiteral("mnuFicCajas")); }
void frmVenquor::mnuFicRecibos_Click() { ejecuta(QStringLiteral("mnuFicRecibos")); }
void frmVenquor::mnuFicIngresos_Click() { ejecuta(QStringLiteral("mnuFicIngresos")); }
void frmVenquor::mnuFicCobrosNotas_Click() { ejecuta(QStringLiteral("mnuFicCobrosNotas")); }
void frmVenquor::mnuFicPagosProveedores_Click() { ejecuta(QStringLiteral("mnuFicPagosProveedores")); }
void frmVenquor::mnuFicPagosRepresentantes_Click() { ejecuta(QStringLiteral("mnuFicPagosRepresentantes")); }
void frmVenquor::mnuFicPagosCamareros_Click() { ejecuta(QStringLiteral("mnuFicPagosCamareros")); }
void frmVenquor::mnuFicGastos_Click() { ejecuta(QStringLiteral("mnuFicGastos")); }
void frmVenquor::mnuFicPagosNotas_Click() { ejecuta(QStringLiteral("mnuFicPagosNotas")); }
void frmVenquor::mnuFicTurnos_Click() { ejecuta(QStringLiteral("mnuFicTurnos")); }
void frmVenquor::mnuLisArticulos_Click() { ejecuta(QStringLiteral("mnuLisArticulos")); }
void frmVenquor::mnuLisClientes_Click() { ejecuta(QStringLiteral("mnuLisClientes")); }
void frmVenquor::mnuLisProveedores_Click() { ejecuta(QStringLiteral("mnuLisProveedores")); }
void frmVenquor::mnuLisCamareros_Click() { ejecuta(QStringLiteral("mnuLisCamareros")); }
void frmVenquor::mnuLisMesas_Click() { ejecuta(QStringLiteral("mnuLisMesas")); }
void frmVenquor::mnuLisReservas_Click() { ejecuta(QStringLiteral("mnuLisReservas")); }
void frmVenquor::mnuLisFamilias_Click() { ejecuta(QStringLiteral("mnuLisFamilias")); }
void frmVenquor::mnuLisOfertas_Click() { ejecuta(QStringLiteral("mnuLisOfertas")); }
void frmVenquor::mnuLisFormasPago_Click() { ejecuta(QStringLiteral("mnuLisFormasPago")); }
void frmVenquor::mnuLisTiposImpuestos_Click() { ejecuta(QStringLiteral("mnuLisTiposImpuestos")); }
void frmVenquor::mnuLisZonas_Click() { ejecuta(QStringLiteral("mnuLisZonas")); }
void frmVenquor::mnuLisVenTickets_Click() { ejecuta(QStringLiteral("mnuLisVenTickets")); }
void frmVenquor::mnuLisPresupuestos_Click() { ejecuta(QStringLiteral("mnuLisPresupuestos")); }
void frmVenquor::mnuLisProForma_Click() { ejecuta(QStringLiteral("mnuLisProForma")); }
void frmVenquor::mnuLisPedidosClientes_Click() { ejecuta(QStringLiteral("mnuLisPedidosClientes")); }
void frmVenquor::mnuLisAlbaranesVenta_Click() { ejecuta(QStringLiteral("mnuLisAlbaranesVenta")); }
void frmVenquor::mnuLisFacturasVenta_Click() { ejecuta(QStringLiteral("mnuLisFacturasVenta")); }
void frmVenquor::mnuLisFacturasVentaRectificativas_Click()
{
    ejecuta(QStringLiteral("mnuLisFacturasVentaRectificativas"));
}
void frmVenquor::mnuLisNotasVenta_Click() { ejecuta(QStringLiteral("mnuLisNotasVenta")); }
void frmVenquor::mnuLisPedidosProveedores_Click() { ejecuta(QStringLiteral("mnuLisPedidosProveedores")); }
void frmVenquor::mnuLisAlbaranesCompra_Click() { ejecuta(QStringLiteral("mnuLisAlbaranesCompra")); }
void frmVenquor::mnuLisFacturasCompra_Click() { ejecuta(QStringLiteral("mnuLisFacturasCompra")); }
void frmVenquor::mnuLisFacturasCompraRec_Click() { ejecuta(QStringLiteral("mnuLisFacturasCompraRec")); }
void frmVenquor::mnuLisNotasCompra_Click() { ejecuta(QStringLiteral("mnuLisNotasCompra")); }
void frmVenquor::mnuLisCajas_Click() { ejecuta(QStringLiteral("mnuLisCajaS")); }
void frmVenquor::mnuLisRecibos_Click() { ejecuta(QStringLiteral("mnuLisRecibos")); }
void frmVenquor::mnuLisIngresos_Click() { ejecuta(QStringLiteral("mnuLisIngresos")); }
void frmVenquor::mnuLisCobrosNotas_Click() { ejecuta(QStringLiteral("mnuLisCobrosNotas")); }
void frmVenquor::mnuLisPagosProveedores_Click() { ejecuta(QStringLiteral("mnuLisPagosProveedores")); }
void frmVenquor::mnuLisPagosRepresentantes_Click() { ejecuta(QStringLiteral("mnuLisPagosRepresentantes")); }
void frmVenquor::mnuLisPagosCamareros_Click() { ejecuta(QStringLiteral("mnuLisPagosCamareros")); }
void frmVenquor::mnuLisGastos_Click() { ejecuta(QStringLiteral("mnuLisGastos")); }
void frmVenquor::mnuLisPagosNotas_Click() { ejecuta(QStringLiteral("mnuLisPagosNotas")); }
void frmVenquor::mnuInfAlmInventario1_Click() { ejecuta(QStringLiteral("mnuInfAlmInventario1")); }
void frmVenquor::mnuInfAlmInventario2_Click() { ejecuta(QStringLiteral("mnuInfAlmInventario2")); }
void frmVenquor::mnuInfAlmUbicacion_Click() { ejecuta(QStringLiteral("mnuInfAlmUbicacion")); }
void frmVenquor::mnuInfAlmTarifas_Click() { ejecuta(QStringLiteral("mnuInfAlmTarifas")); }
void frmVenquor::mnuInfAlmPreciosTPV_Click() { ejecuta(QStringLiteral("mnuInfAlmPreciosTPV")); }
void frmVenquor::mnuInfAlmBajoMinimo1_Click() { ejecuta(QStringLiteral("mnuInfAlmBajoMinimo1")); }
void frmVenquor::mnuInfAlmBajoMinimo2_Click() { ejecuta(QStringLiteral("mnuInfAlmBajoMinimo2")); }
void frmVenquor::mnuInfAlmSobreMaximo_Click() { ejecuta(QStringLiteral("mnuInfAlmSobreMaximo")); }
void frmVenquor::mnuInfAlmArticulosStock_Click() { ejecuta(QStringLiteral("mnuInfAlmArticulosStock")); }
void frmVenquor::mnuInfAlmCaducados_Click() { ejecuta(QStringLiteral("mnuInfAlmCaducados")); }
void frmVenquor::mnuInfBeneficioArtGenero_Click() { ejecuta(QStringLiteral("mnuInfBeneficioArtGenero")); }
void frmVenquor::mnuInfTicketsFormaPago_Click() { ejecuta(QStringLiteral("mnuInfTicketsFormaPago")); }
void frmVenquor::mnuInfTicketsTarjeta_Click() { ejecuta(QStringLiteral("mnuInfTicketsTarjeta")); }
void frmVenquor::mnuInfTicketsCamarero_Click() { ejecuta(QStringLiteral("mnuInfTicketsCamarero")); }
void frmVenquor::mnuInfTicketsMesa_Click() { ejecuta(QStringLiteral("mnuInfTicketsMesa")); }
void frmVenquor::mnuInfTicketsCaja_Click() { ejecuta(QStringLiteral("mnuInfTicketsCaja")); }
void frmVenquor::mnuInfClientesTickets_Click() { ejecuta(QStringLiteral("mnuInfClientesTickets")); }
void frmVenquor::mnuInfTicketsDesglose_Click() { ejecuta(QStringLiteral("mnuInfTicketsDesglose")); }
void frmVenquor::mnuInfTicketsPersonas_Click() { ejecuta(QStringLiteral("mnuInfTicketsPersonas")); }
void frmVenquor::mnuInfSituacionCamareros_Click() { ejecuta(QStringLiteral("mnuInfSituacionCamareros")); }
void frmVenquor::mnuInfTicketsCierres_Click() { ejecuta(QStringLiteral("mnuInfTicketsCierres")); }
void frmVenquor::mnuInfReservasHoy_Click() { ejecuta(QStringLiteral("mnuInfReservasHoy")); }
void frmVenquor::mnuInfClientesDeudores_Click() { ejecuta(QStringLiteral("mnuInfClientesDeudores")); }
void frmVenquor::mnuInfClientesRiesgo_Click() { ejecuta(QStringLiteral("mnuInfClientesRiesgo")); }
void frmVenquor::mnuInfGrandesClientes_Click() { ejecuta(QStringLiteral("mnuInfGrandesClientes")); }
void frmVenquor::mnuInfTarifasClientes_Click() { ejecuta(QStringLiteral("mnuInfTarifasClientes")); }
void frmVenquor::mnuInfClientesPago_Click() { ejecuta(QStringLiteral("mnuInfClientesPago")); }
void frmVenquor::mnuInfClientesZona_Click() { ejecuta(QStringLiteral("mnuInfClientesZona")); }
void frmVenquor::mnuInfAcreedores_Click() { ejecuta(QStringLiteral("mnuInfAcreedores")); }
void frmVenquor::mnuInfProveedoresRiesgo_Click() { ejecuta(QStringLiteral("mnuInfProveedoresRiesgo")); }
void frmVenquor::mnuInfGrandesProveedores_Click() { ejecuta(QStringLiteral("mnuInfGrandesProveedores")); }
void frmVenquor::mnuInfProveedoresPago_Click() { ejecuta(QStringLiteral("mnuInfProveedoresPago")); }
void frmVenquor::mnuInfVentasSeleccion_Click() { ejecuta(QStringLiteral("mnuInfVentasSeleccion")); }
void frmVenquor::mnuInfVenSelFamilia_Click() { ejecuta(QStringLiteral("mnuInfVenSelFamilia")); }
void frmVenquor::mnuInfVenTotalxFamilia_Click() { ejecuta(QStringLiteral("mnuInfVenTotalxFamilia")); }
void frmVenquor::mnuInfVenTotalxArticulos_Click() { ejecuta(QStringLiteral("mnuInfVenTotalxArticulos")); }
void frmVenquor::mnuInfVenFacturasEmitidas_Click() { ejecuta(QStringLiteral("mnuInfVenFacturasEmitidas")); }
void frmVenquor::mnuInfVenFacturasrecEmitidas_Click() { ejecuta(QStringLiteral("mnuInfVenFacturasrecEmitidas")); }
void frmVenquor::mnuInfVenFacturasDesglose_Click() { ejecuta(QStringLiteral("mnuInfVenFacturasDesglose")); }
void frmVenquor::mnuInfVenPresuPendientes_Click() { ejecuta(QStringLiteral("mnuInfVenPresuPendientes")); }
void frmVenquor::mnuInfVenProFormaPendientes_Click() { ejecuta(QStringLiteral("mnuInfVenProFormaPendientes")); }
void frmVenquor::mnuInfVenPedidosPendientes_Click() { ejecuta(QStringLiteral("mnuInfVenPedidosPendientes")); }
void frmVenquor::mnuInfVenAlbaPendientes_Click() { ejecuta(QStringLiteral("mnuInfVenAlbaPendientes")); }
void frmVenquor::mnuInfVenPendCobro_Click() { ejecuta(QStringLiteral("mnuInfVenPendCobro")); }
void frmVenquor::mnuInfVenBenAlbaranes_Click() { ejecuta(QStringLiteral("mnuInfVenBenAlbaranes")); }
void frmVenquor::mnuInfVenBenFacturas_Click() { ejecuta(QStringLiteral("mnuInfVenBenFacturas")); }
void frmVenquor::mnuInfVenNotasPend_Click() { ejecuta(QStringLiteral("mnuInfVenNotasPend")); }
void frmVenquor::mnuInfComprasSeleccion_Click() { ejecuta(QStringLiteral("mnuInfComprasSeleccion")); }
void frmVenquor::mnuInfComSelFamilia_Click() { ejecuta(QStringLiteral("mnuInfComSelFamilia")); }
void frmVenquor::mnuInfComFacturasRecibidas_Click() { ejecuta(QStringLiteral("mnuInfComFacturasRecibidas")); }
void frmVenquor::mnuInfComFacturasRecRecibidas_Click() { ejecuta(QStringLiteral("mnuInfComFacturasRecRecibidas")); }
void frmVenquor::mnuInfComFacturasDesglose_Click() { ejecuta(QStringLiteral("mnuInfComFacturasDesglose")); }
void frmVenquor::mnuInfComPedidosPendientes_Click() { ejecuta(QStringLiteral("mnuInfComPedidosPendientes")); }
void frmVenquor::mnuInfComAlbaPendientes_Click() { ejecuta(QStringLiteral("mnuInfComAlbaPendientes")); }
void frmVenquor::mnuInfComPendPago_Click() { ejecuta(QStringLiteral("mnuInfComPendPago")); }
void frmVenquor::mnuInfComNotasPend_Click() { ejecuta(QStringLiteral("mnuInfComNotasPend")); }
void frmVenquor::mnuInfSituacionCajas_Click() { ejecuta(QStringLiteral("mnuInfSituacionCajas")); }
void frmVenquor::mnuInfRecibosMensual_Click() { ejecuta(QStringLiteral("mnuInfRecibosMensual")); }
void frmVenquor::mnuRecibosPendientes_Click() { ejecuta(QStringLiteral("mnuRecibosPendientes")); }
void frmVenquor::mnuInfPagosMensual_Click() { ejecuta(QStringLiteral("mnuInfPagosMensual")); }
void frmVenquor::mnuInfPagosPedientes_Click() { ejecuta(QStringLiteral("mnuInfPagosPedientes")); }
void frmVenquor::mnuInfRanArticulos_Click() { ejecuta(QStringLiteral("mnuInfRanArticulos")); }
void frmVenquor::mnuInfRanArtComprados_Click() { ejecuta(QStringLiteral("mnuInfRanArtComprados")); }
void frmVenquor::mnuInfRanClientes_Click() { ejecuta(QStringLiteral("mnuInfRanClientes")); }
void frmVenquor::mnuInfRanProveedores_Click() { ejecuta(QStringLiteral("mnuInfRanProveedores")); }
void frmVenquor::mnuUtiOpcionesGenerales_Click() { ejecuta(QStringLiteral("mnuUtiOpcionesGenerales")); }
void frmVenquor::mnuUtiFormatosImpresion_Click() { ejecuta(QStringLiteral("mnuUtiFormatosImpresion")); }
void frmVenquor::mnuUtiEnvioEmail_Click() { ejecuta(QStringLiteral("mnuUtiEnvioEmail")); }
void frmVenquor::mnuUtiImportacionDatos_Click() { ejecuta(QStringLiteral("mnuUtiImportacionDatos")); }
void frmVenquor::mnuUtiImportarExternos_Click() { ejecuta(QStringLiteral("mnuUtiImportarExternos")); }
void frmVenquor::mnuUtiEmisionRecibos_Click() { ejecuta(QStringLiteral("mnuUtiEmisionRecibos")); }
void frmVenquor::mnuUtiEnlaceContaplus_Click() { ejecuta(QStringLiteral("mnuUtiEnlaceContaplus")); }
void frmVenquor::mnuControlPresencia_Click() { ejecuta(QStringLiteral("mnuControlPresencia")); }
void frmVenquor::mnuUtiModArticulos_Click() { ejecuta(QStringLiteral("mnuUtiModArticulos")); }
void frmVenquor::mnuUtiModClientes_Click() { ejecuta(QStringLiteral("mnuUtiModClientes")); }
void frmVenquor::mnuUtiModTarifas_Click() { ejecuta(QStringLiteral("mnuUtiModTarifas")); }
void frmVenquor::mnuUtiModBeneficios_Click() { ejecuta(QStringLiteral("mnuUtiModBeneficios")); }
void frmVenquor::mnuUtiModCompuestos_Click() { ejecuta(QStringLiteral("mnuUtiModCompuestos")); }
void frmVenquor::mnuAyuAcerca_Click() { ejecuta(QStringLiteral("mnuAyuAcerca")); }

// The company, maintenance and help commands.

QString frmVenquor::pregunta_cambio_empresa()
{
    return QStringLiteral("    Puede cerrar esta empresa y abrir una nueva, o puede mantenerla abierta y abrir otra vez "
                          "el programa, eligiendo otra empresa diferente. ")
        + QStringLiteral("\r\n\r\n") + QStringLiteral("¿Desea que cerremos el programa?");
}

// Closes this run and starts another one that shows the company chooser. The flags must be set
// before close(), because closeEvent reads m_reiniciar while it runs and starts the new program
// from there.
void frmVenquor::mnuEmpSeleccion_Click()
{
    if (msgBox(pregunta_cambio_empresa(), MsgIcon::Question, MsgButtons::OkCancel,
            QStringLiteral("Confirmar Cambio empresa"))
        != MsgResult::Ok)
        return;
    services().processEvents();
    m_reiniciar = true;
    setCerrarSinPreguntar(true);
    // The new run shows the chooser the person asked for, whatever the
    // start-up switch says.
    pide_selector_al_iniciar();
    close();
    // Nothing closed (the window is not shown): no new run either.
    if (!m_terminando) {
        m_reiniciar = false;
        pide_selector_al_iniciar(false);
    }
}

// Follows the plain pattern but hands the window the first free company file before showing it, a
// value worked out at the time and so not one the table can hold.
void frmVenquor::mnuEmpCrearNueva_Click()
{
    const EntradaMenu* e = busca_entrada(QStringLiteral("mnuEmpCrearNueva"));
    try {
        ejecuta_entrada(*e, [this](const EntradaMenu& x) {
            QWidget* w = crea_ventana(x.ventana, x.apertura);
            pon_entrada(w, EntradaVentana::AltaRapida, primer_fichero_empresa_libre());
            muestra_ventana(w, x.apertura);
        });
    } catch (const std::exception& ex) {
        services().setBusy(false);
        muestra_error_lectura(ex);
    }
}

// Asks for a listing file and opens the window with it. An unregistered window ends the command
// silently, whereas a missing right is reported. Both tests come before the file dialog, so nobody
// picks a file in vain.
void frmVenquor::mnuLisPersonalizados_Click()
{
    const EntradaMenu* e = busca_entrada(QStringLiteral("mnuLisPersonalizados"));
    if (!ventanas_registradas(*e) || !comprueba_acceso_o_avisa(e->derecho))
        return;
    FileDialogRequest pide;
    pide.title = QStringLiteral("Abrir listado personalizado");
    pide.filter = QStringLiteral("Listados personalizados (*.ini)|*.ini");
    const auto elegido = services().openFile(pide, false);
    try {
        if (elegido && !elegido->files.isEmpty() && !elegido->files.first().isEmpty()) {
            services().setBusy(true);
            QWidget* w = crea_ventana(e->ventana, e->apertura);
            // The path is made absolute because the working folder is set back below; a relative
            // one would then point somewhere else.
            pon_entrada(w, EntradaVentana::ficheropersonalizado, QFileInfo(elegido->files.first()).absoluteFilePath());
            muestra_ventana(w, e->apertura);
        }
    } catch (const std::exception& ex) {
        services().setBusy(false);
        muestra_error_lectura(ex);
    }
    // The dialog may have moved the working folder, also when cancelled.
    if (!estado().CarpetaTrabajo.isEmpty())
        QDir::setCurrent(estado().CarpetaTrabajo);
}

void frmVenquor::mnuEliminarMesasPendientes3_Click() { libera_mesas_facturadas(); }

void frmVenquor::libera_mesas_facturadas()
{
    if (estado().FicheroEmpresa.isEmpty())
        return;
    try {
        // The vq:: prefix is needed: inside the class the bare name finds this method, which takes
        // no arguments, instead of the function that does the work.
        vq::libera_mesas_facturadas(base_empresa_reabierta());
    } catch (const std::exception& ex) {
        muestra_error_lectura(ex);
        return;
    }
    msgBox(QStringLiteral("Se han liberado las mesas pendientes facturadas."));
}

// Frees the tables held by terminals, after showing which ones they are. Without an open company
// it does nothing. The same list serves for the question and for the release, so what is freed is
// what the person was shown.
void frmVenquor::mnuResetearMesasBloqueadas_Click()
{
    const QString fichero = estado().FicheroEmpresa;
    if (fichero.isEmpty())
        return;
    try {
        auto base = abrir_base_datos(fichero);
        if (!base)
            throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(fichero));
        // The holds are listed, with their terminals, before any is freed:
        // a terminal still serving a table loses it.
        const std::vector<MesaRetenida> mesas = mesas_retenidas(*base);
        // A send left without its marks is named too, held or not: the next
        // Cocina of its table asks about it.
        const std::vector<EnvioSinMarcasMesa> sueltos = envios_sin_marcas_sueltos(*base, mesas);
        // With nothing held there is no question to ask, but sends without marks are still
        // reported, with a warning icon. Returning here keeps the message about freed tables from
        // appearing.
        if (mesas.empty()) {
            const QString aviso = aviso_envios_sin_marcas(mesas, sueltos);
            if (aviso.isEmpty())
                msgBox(QStringLiteral("Ningún terminal tiene mesas retenidas."));
            else
                msgBox(QStringLiteral("Ningún terminal tiene mesas retenidas.\n\n") + aviso, MsgIcon::Exclamation,
                    MsgButtons::Ok, QStringLiteral("Liberar Mesas de los Terminales"));
            return;
        }
        if (msgBox(pregunta_liberar_mesas(mesas, sueltos), MsgIcon::Question, MsgButtons::YesNo,
                QStringLiteral("Liberar Mesas de los Terminales"))
            != MsgResult::Yes)
            return;
        libera_mesas_retenidas(*base, mesas);
    } catch (const std::exception& ex) {
        muestra_error_lectura(ex);
        return;
    }
    msgBox(QStringLiteral("Mesas liberadas correctamente."));
}

// Starts the remote assistance program, downloading it if the check finds no usable copy. After a
// download the check runs again, so a file that arrived but does not pass is not started and gives
// the same message as a failed download.
void frmVenquor::mnuAyuConexion_Click()
{
    QString programa = programa_asistencia_verificado();
    if (programa.isEmpty()) {
        services().setBusy(true);
        QString error;
        const bool descargado = descarga_asistencia_remota({}, &error);
        services().setBusy(false);
        programa = descargado ? programa_asistencia_verificado() : QString();
        if (programa.isEmpty()) {
            msgBox(QStringLiteral("No se puede iniciar la asistencia remota: el programa ") + kProgramaAsistencia
                    + QStringLiteral(" no se ha podido descargar o no es el esperado.")
                    + (error.isEmpty() ? QString() : QStringLiteral("\n") + error),
                MsgIcon::Information);
            return;
        }
    }
    if (!services().startProgram(programa, {}, true))
        msgBox(QStringLiteral("No se ha podido iniciar el programa ") + kProgramaAsistencia + QStringLiteral("."),
            MsgIcon::Information);
}

// The right is checked first, so that a person without it does not have the windows closed. One
// window that refuses to close stops the repair, because it may still be working with the
// database.
void frmVenquor::mnuHerReparar_Click()
{
    if (!comprueba_acceso_o_avisa(QStringLiteral("C141")))
        return;
    if (!cierra_ventanas()) {
        msgBox(QStringLiteral("Cierre todas las ventanas antes de reparar la base de datos."), MsgIcon::Information);
        return;
    }
    repararBD();
}

// Copies the open company to the server the settings name, or, working on
// a server, back into the program folder.
void frmVenquor::mnuUtiCopiaServidor_Click()
{
    if (!comprueba_acceso_o_avisa(QStringLiteral("C141")))
        return;
    const QString fichero = estado().FicheroEmpresa;
    if (fichero.isEmpty())
        return;
    try {
        // The direction depends on where the program works now: from files it copies to the server
        // in the settings, and from a server back to the program folder. The server data comes
        // from the settings in the first case and from the current connection in the second.
        const bool al_servidor = !db::onServer();
        const db::ServerSettings servidor = al_servidor ? db::readServerSettings() : db::server();
        if (!servidor.isSet()) {
            msgBox(QStringLiteral("Para copiar la empresa a un servidor PostgreSQL, indique antes el servidor en los "
                                  "ajustes de este terminal (sección Instalación, clave Servidor y las que la "
                                  "acompañan) y vuelva a esta opción."),
                MsgIcon::Information, MsgButtons::Ok, windowTitle());
            return;
        }
        // Text for the question only: host "uno" with database "dos" reads "uno/dos", and without
        // a host just "dos".
        const QString donde = servidor.host.isEmpty() ? servidor.database : servidor.host + u'/' + servidor.database;
        const QString pregunta = al_servidor
            ? QStringLiteral("Se copiará la empresa %1 al servidor %2.\nNingún terminal debe trabajar con ella "
                             "mientras tanto.\n¿Quiere continuar?")
                  .arg(fichero, donde)
            : QStringLiteral("Se copiará la empresa %1 del servidor %2 a la carpeta del programa.\n¿Quiere continuar?")
                  .arg(fichero, donde);
        if (msgBox(pregunta, MsgIcon::Question, MsgButtons::YesNo, windowTitle()) != MsgResult::Yes)
            return;
        muestra_mensaje_espera(QStringLiteral("Copiando la empresa."));
        copia_empresa_servidor(fichero, al_servidor, servidor);
    } catch (const std::exception& ex) {
        // Also runs for an error raised before the waiting message was shown, for example while
        // reading the settings.
        oculta_mensaje_espera();
        muestra_error_lectura(ex);
        return;
    }
    oculta_mensaje_espera();
    // The direction is asked again because al_servidor belongs to the try block above and no
    // longer exists here.
    msgBox(db::onServer() ? QStringLiteral("La empresa se copió a la carpeta del programa.")
                          : QStringLiteral("La empresa se copió al servidor. Los terminales que lo indiquen en sus "
                                           "ajustes trabajarán con ella al volver a abrir el programa."),
        MsgIcon::Information, MsgButtons::Ok, windowTitle());
}

// Repairs the file of the open company. The order is fixed: question, waiting message, closing of
// the connections, repair and reopening. Both No and Cancel leave everything untouched.
void frmVenquor::repararBD()
{
    if (msgBox(QStringLiteral("Este proceso puede llevar varios minutos.") + QStringLiteral("\n")
                + QStringLiteral("¿Quiere realmente reparar la Base de Datos?"),
            MsgIcon::Question, MsgButtons::YesNoCancel, windowTitle())
        != MsgResult::Yes)
        return;
    muestra_mensaje_espera(QStringLiteral("Reparando Base de Datos."));
    // None of the program's own connections may hold the file; the company
    // is opened again afterwards, repaired or not.
    const auto reabre = [] {
        try {
            base_empresa_reabierta();
        } catch (const std::exception& ex) {
            muestra_error(ex);
        }
    };
    try {
        cierra_conexiones_empresa();
        // Lets pending events run once the connections are closed and before the long repair,
        // which also gives the waiting message a chance to be painted.
        services().processEvents();
        repara_fichero_empresa(estado().FicheroEmpresa);
    } catch (const std::exception& ex) {
        oculta_mensaje_espera();
        muestra_error_lectura(ex);
        reabre();
        return;
    }
    oculta_mensaje_espera();
    reabre();
    msgBox(QStringLiteral("La base de datos se reparó con éxito."), MsgIcon::Information);
}

// The shift window, modal; true when a shift was entered. The chosen till is
// then in "Tickets"/"UltimaCaja".
bool frmVenquor::entra_turno()
{
    // Made with crea_formulario and not crea_ventana, because the latter sets deletion on close:
    // the result is read from the window after it has closed, and the unique_ptr would then delete
    // it a second time.
    std::unique_ptr<QWidget> w(crea_formulario(kInicioTicket));
    muestra_modal(w.get());
    // The callers switch the busy pointer on before loading the window; it goes off here once the
    // shift window has closed.
    services().setBusy(false);
    return lee_salida(w.get(), SalidaVentana::Entrada).toBool();
}

// Opens the ticket screen or the till closing as a modal window for the till chosen in the shift
// window. That choice is read from the settings, so entra_turno must run first. A window that is
// not registered is skipped without a message.
void frmVenquor::abre_caja_turno(const QString& ventana, const QString& nombre_documento)
{
    if (!hay_formulario(ventana))
        return;
    std::unique_ptr<QWidget> w(crea_formulario(ventana));
    if (!nombre_documento.isEmpty())
        pon_entrada(w.get(), EntradaVentana::NombreDocumento, nombre_documento);
    pon_entrada(w.get(), EntradaVentana::CajaActual,
        int(texto_a_long(settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimaCaja")))));
    if (ventana == kTicket) {
        // The ticket screen takes the main window's outer size, a little
        // narrower and taller.
        const QRect marco = frameGeometry();
        // The size is passed in twips. At 15 twips to a pixel, a frame 1024 pixels wide gives
        // 15360 - 80 = 15280.
        pon_entrada(w.get(), EntradaVentana::intAncho, pixelsToTwips(marco.width()) - 80);
        pon_entrada(w.get(), EntradaVentana::intAlto, pixelsToTwips(marco.height()) + 400);
    }
    muestra_modal(w.get());
}

// Checks the availability itself because abre_tpv calls it directly, without passing through a
// menu entry that could be disabled. The right is checked after that, and only then does the shift
// window open.
void frmVenquor::mnuVenTickets_Click()
{
    if (!entrada_disponible(QStringLiteral("mnuVenTickets")) || !comprueba_acceso_o_avisa(QStringLiteral("C61")))
        return;
    try {
        services().setBusy(true);
        // The order of the condition matters: CierreConsultado is read after the shift window has
        // closed, so a value set while it was open counts. With 9999 the ticket screen does not
        // open, even though a shift was entered.
        if (entra_turno() && estado().CierreConsultado != 9999)
            abre_caja_turno(kTicket, QStringLiteral("Tickets de Venta"));
    } catch (const std::exception& ex) {
        services().setBusy(false);
        muestra_error_lectura(ex);
    }
}

// Same course as the ticket command, but any entered shift is enough. The empty document name
// means that abre_caja_turno does not set one on the window.
void frmVenquor::mnuInfCierreCaja_Click()
{
    if (!entrada_disponible(QStringLiteral("mnuInfCierreCaja")) || !comprueba_acceso_o_avisa(QStringLiteral("C111")))
        return;
    try {
        services().setBusy(true);
        if (entra_turno())
            abre_caja_turno(kCierreCaja, QString());
    } catch (const std::exception& ex) {
        services().setBusy(false);
        muestra_error_lectura(ex);
    }
}

} // namespace vq::backoffice
