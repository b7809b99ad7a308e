/*
 * Builds the options window and carries values between its controls and the places they are
 * stored: the settings, the company row and a few program globals. construye() creates the
 * controls and registers them by name, so page loads can hand over name and value pairs and page
 * saves can read them back the same way. m_paginas pairs a load with a save for the categories;
 * carga_todas_opciones runs the loads in order, and guarda_todas_opciones checks the access right,
 * validates, runs the saves and then writes the settings they gathered in m_lote. The enabled
 * state of the "guardar" action is itself the record of unsaved changes. A failed read turns
 * saving off, because the controls would then show something other than what is stored. The order
 * at opening matters: controls first, then the fixed lists, then the stored values.
 */
#include "options/frmopcionesgenerales.h"
#include "core/monedas.h"

#include "core/consultas.h"
#include "core/empresa.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/funcionesvarias.h"
#include "core/mdlglobal.h"
#include "core/utilidades.h"
#include "devices/cashdro.h"
#include "devices/cashkeeper.h"
#include "devices/balanza.h"
#include "devices/cashlogy.h"
#include "devices/puertoserie.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "forms/mensajeestado.h"
#include "forms/registroscontroles.h"
#include "forms/ventanas.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/settings.h"
#include "platform/ui/iconos.h"
#include "platform/windowservices.h"
#include "users/usuarios.h"
#include "zumbel/pngbutton.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace vq::opciones {


namespace {
    const QString kTituloVentana = QStringLiteral("Configuración");

    // One toolbar button. The key becomes the action's object name, which accion() looks up and
    // marcado() depends on, so it is an identifier and not just a label.
    struct BotonOpciones {
        const char* clave;
        const char* texto;
        const char* ayuda;
        const char* imagen;
    };
    // The click handler in construye() compares these keys one by one and treats whatever is left
    // as "salir". A new entry therefore needs its own branch there, or it would close the window.
    const BotonOpciones kBotonesOpciones[] = {
        { "guardar", "Guardar", "Guardar (Ctrl+G)", "document-save" },
        { "cancelar", "Cancelar", "Cancelar (Ctrl+C)", "dialog-cancel" },
        { "ayuda", "Ayuda", "Ayuda (F1)", "help-contents" },
        { "salir", "Salir", "Salir (Ctrl+S)", "application-exit" },
    };

    // The cash machines: box, frame, and the fields its check disables.
    struct MaquinaCobro {
        const char* casilla;
        const char* marco;
        // Indices into bdCampo of fields that belong to the other machines. They are disabled one
        // by one, in addition to the frames, while this machine is the active one.
        QList<int> campos;
    };
    const QList<MaquinaCobro>& maquinas_cobro()
    {
        // The names must match those given in construye_cajones(), since they are looked up as
        // text and the result is used without a null check. The list is static and handed out by
        // reference, so the pointer cambia_maquina() keeps into it stays valid. Example: CashLogy
        // turns off 2, 12 and 13 of the CashGuard frame and 16 of the CashKeeper frame, while
        // CashKeeper leaves its own 16 alone.
        static const QList<MaquinaCobro> m {
            { "chkCashGuard", "frmCashGuard", { 16 } },
            { "chkCashKeeper", "frmCashKeeper", { 2, 12, 13 } },
            { "chkCashdro", "frmcashDro", { 16 } },
            { "chkcashLogy", "frmcashLogy", { 2, 12, 13, 16 } },
            { "chkcashBIP", "frmcashBIP", { 16 } },
        };
        return m;
    }

    // The key filters of the shared fields: 1 digits only, 2 the decimal filter.
    int filtro_campo(int indice)
    {
        // Field 11 is the ratio between the two currencies, the one shared field here that takes a
        // decimal number.
        if (indice == 11)
            return 2;
        // An index missing from this list gives 0, which lets any character through. A new numeric
        // field has to be added here as well as created with nuevo_campo().
        static const QList<int> numericos { 0, 12, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 30, 31, 32, 33, 38,
            39, 41, 42, 43, 49, 50, 51, 52, 53 };
        return numericos.contains(indice) ? 1 : 0;
    }

    // The tables hold plain char literals with accents, and some control names contain "ñ".
    // Decoding them as UTF-8 gives the same text as the QStringLiteral names used in the lookups.
    QString texto_u8(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Puts the window together and fills it. The steps depend on one another: the lists need the
// controls, the pages need the lists and the company database, and the first category can be
// chosen once the category list has its rows.
frmOpcionesGenerales::frmOpcionesGenerales(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmOpcionesGenerales"));
    // The window deletes itself when a close is accepted, so a plain pointer kept by the caller is
    // dangling from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTituloVentana);
    // The check is held in a replaceable function and evaluated at each call, so the "Backoffice"
    // button sees the connection as it is at the click and not as it was when the window opened.
    cashlogy_conectado = [] { return dispositivos::cashlogy().CashlogyActivo; };
    construye();

    // The opening: each step that fails is reported and the next one runs.
    inicializa_listas_opciones();
    // May be null when no company database is open; carga_opciones_empresa() tests it and then
    // leaves the company row unread.
    m_base = estado().BaseDatosEmpresa;
    carga_categorias();
    carga_usuarios_y_terminales();
    // Loads and saves run in this order. The first page whose load throws stops the ones after it,
    // and the same holds for the saves, so the position of a page decides what has already been
    // done when another fails.
    m_paginas = {
        { QStringLiteral("General"), [this] { carga_opciones_generales(); }, [this] { guarda_opciones_generales(); } },
        { texto_u8("Región / País"), [this] { carga_opciones_regionales(); }, [this] { guarda_opciones_regionales(); } },
        { QStringLiteral("Empresa"), [this] { carga_opciones_empresa(); }, [this] { guarda_opciones_empresa(); } },
        { QStringLiteral("Impresoras"),
            [this] {
                carga_opciones_impresoras();
                carga_opciones_impresoras_auxiliares();
            },
            [this] {
                guarda_opciones_impresoras();
                guarda_opciones_impresoras_auxiliares();
            } },
        { texto_u8("Cajón Portamonedas"), [this] { carga_opciones_cajon(); }, [this] { guarda_opciones_cajon(); } },
        { QStringLiteral("Visor"), [this] { carga_opciones_visor(); }, [this] { guarda_opciones_visor(); } },
        { QStringLiteral("TPV Tactil"), [this] { carga_opciones_tactil(); }, [this] { guarda_opciones_tactil(); } },
        { QStringLiteral("Bascula"), [this] { carga_opciones_balanza(); }, [this] { guarda_opciones_balanza(); } },
        // The calendar is loaded only when the window opens (below), not
        // by "Cancelar"; it is saved with every page.
        { QStringLiteral("Calendario"), [] {}, [this] { guarda_opciones_eventos(); } },
    };
    cargarRegistros();
    // The calendar has its own try because its load is not part of m_paginas. A failure here
    // counts as one of the opening, and a later "Cancelar" does not clear that flag, since it does
    // not read the calendar again.
    try {
        carga_opciones_eventos();
    } catch (const std::exception& e) {
        lectura_fallida(e, true);
    }
    // Runs after the lists and the calendar because filling controls sets the change mark; a
    // complete load ends by clearing it, so the window opens unmarked.
    carga_todas_opciones();
    // This is a row of the category list, not a page number. The row's item says which page it
    // opens.
    selecciona_categoria(2);
    // Fitted to the main window's client area while there is one, to the
    // screen otherwise; what does not fit scrolls inside its page.
    auto* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal);
    centra_formulario(this, principal && principal->isVisible());
}

// Covers a window destroyed without a close event, for example together with its parent. After a
// normal close this is the second call, as closeEvent() has already made one.
frmOpcionesGenerales::~frmOpcionesGenerales() { cierra_balanza(); }

// Appends the pair behind the pages already there. A pair added once the constructor has finished
// is not loaded until the next carga_todas_opciones(), but its save takes part in the next
// guarda_todas_opciones().
void frmOpcionesGenerales::añade_pagina(ParPagina par) { m_paginas.push_back(std::move(par)); }

// ---- Building ----

void frmOpcionesGenerales::nombra_moneda_limites()
{
    // Shows the currency held in m_monedaLimites, so that member has to be updated before the
    // call. std::as_const keeps the loop from detaching the Qt container.
    for (QLabel* l : std::as_const(etiMonedaLimite))
        l->setText(texto_de_moneda(m_monedaLimites));
}

// Creates a box owned by the window and registers it under its name, which is how casilla(),
// valor() and pon() find it. Names must be unique: a second control with the same name would take
// the place of the first in m_controles.
QCheckBox* frmOpcionesGenerales::nueva_casilla(const QString& nombre, const QString& texto, bool marca_cambio)
{
    auto* c = new QCheckBox(texto, this);
    c->setObjectName(nombre);
    m_controles.insert(nombre, c);
    // Boxes that only steer the window pass false, so that ticking them does not offer to save.
    // "ChkMostrar", which reveals the password being typed, is one.
    if (marca_cambio)
        connect(c, &QCheckBox::toggled, this, [this] { marca(); });
    return c;
}

// Creates one of the numbered fields and registers it twice: by index in bdCampo, which the key
// and focus handling uses, and as "bdCampo" plus the index in m_controles, which loads and saves
// use. Index 17 is thus also "bdCampo17". A length of 0 keeps the line edit's own limit.
QLineEdit* frmOpcionesGenerales::nuevo_campo(int indice, int largo)
{
    auto* e = new QLineEdit(this);
    const QString nombre = QStringLiteral("bdCampo") + QString::number(indice);
    e->setObjectName(nombre);
    if (largo > 0)
        e->setMaxLength(largo);
    bdCampo.insert(indice, e);
    m_controles.insert(nombre, e);
    e->installEventFilter(this);
    // textChanged also fires for setText(), so a load marks the window as well;
    // carga_todas_opciones() removes that mark at its end.
    connect(e, &QLineEdit::textChanged, this, [this, indice](const QString& t) {
        marca();
        // Field 26 is the password. The load and the save clear it themselves, and m_cargando
        // keeps that from counting as a new, empty password typed by the user.
        if (indice == 26 && !m_cargando)
            m_contraseñaTocada = true;
        // The currency names rename the entries of the main-currency list
        // and the decimals labels. Each entry is named as the rest of the
        // program names the value stored for it (the list position + 1):
        // currency 1 by the first name, currency 2 by the second.
        auto* monedas = lista(QStringLiteral("comMonedaPrincipal"));
        // Fields 9 and 10 are built before the company page, which explains the null checks on the
        // list. The labels are used without one, so neither field may receive text until
        // construye_empresa() has run. Renaming an entry leaves the selected position, and so the
        // stored currency number, unchanged.
        if (indice == 9) {
            if (monedas && monedas->count() > 0)
                monedas->setItemText(0, t);
            etiqueta(QStringLiteral("etiCampo15"))->setText(t + u':');
        } else if (indice == 10) {
            if (monedas && monedas->count() > 1)
                monedas->setItemText(1, t);
            etiqueta(QStringLiteral("etiCampo20"))->setText(t + u':');
        }
    });
    return e;
}

// For labels that are changed, shown or hidden later on. Labels with a fixed text are created
// directly, without a name.
QLabel* frmOpcionesGenerales::nueva_etiqueta(const QString& nombre, const QString& texto)
{
    auto* l = new QLabel(texto, this);
    l->setObjectName(nombre);
    m_controles.insert(nombre, l);
    return l;
}

// Creates the toolbar, the category list and the stack of pages. The loop that installs the event
// filter has to stay after the last widget is added, because findChildren() sees just the widgets
// that exist and have a parent inside the window by then.
void frmOpcionesGenerales::construye()
{
    auto* raiz = new QVBoxLayout(this);
    toolFichero = new QToolBar(this);
    toolFichero->setObjectName(QStringLiteral("toolFichero"));
    toolFichero->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QFont fuente(QStringLiteral("Tahoma"), 8);
    toolFichero->setFont(fuente);
    for (const BotonOpciones& b : kBotonesOpciones) {
        const QString clave = texto_u8(b.clave);
        if (clave == u"ayuda")
            toolFichero->addSeparator();
        QAction* a = toolFichero->addAction(texto_u8(b.texto));
        setThemeIcon(a, texto_u8(b.imagen), texto_u8(b.texto));
        a->setObjectName(clave);
        a->setToolTip(texto_u8(b.ayuda));
        // The key is captured by copy, because it is a local of the loop and would be gone by the
        // time the action fires.
        connect(a, &QAction::triggered, this, [this, clave] {
            if (clave == u"guardar")
                guarda_todas_opciones();
            else if (clave == u"cancelar")
                carga_todas_opciones();
            else if (clave == u"ayuda")
                muestra_ayuda(objectName());
            else
                cierra_opciones();
        });
    }
    toolFichero->addSeparator();
    auto* btnTeclado = new QPushButton(QStringLiteral("TECLADO"), toolFichero);
    btnTeclado->setObjectName(QStringLiteral("btnTeclado"));
    btnTeclado->setIcon(themeIcon(QStringLiteral("input-keyboard")));
    // Clicking this button leaves the keyboard focus where it was.
    btnTeclado->setFocusPolicy(Qt::NoFocus);
    connect(btnTeclado, &QPushButton::clicked, this, [this] { btnTeclado_Click(); });
    toolFichero->addWidget(btnTeclado);
    raiz->addWidget(toolFichero);

    auto* cuerpo = new QHBoxLayout;
    lvCategorias = new QListWidget(this);
    lvCategorias->setObjectName(QStringLiteral("lvCategorias"));
    lvCategorias->setMaximumWidth(190);
    // Clearing the list reports row -1, which has no item and is skipped.
    connect(lvCategorias, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (fila >= 0)
            selecciona_categoria(fila);
    });
    cuerpo->addWidget(lvCategorias);

    tabFichero = new QStackedWidget(this);
    tabFichero->setObjectName(QStringLiteral("tabFichero"));
    // A page's position in the stack is its page number, and the category items store that number.
    // All fifteen positions are therefore filled, in order; leaving one out would shift the pages
    // after it and make the categories open the wrong ones.
    for (int pagina = 0; pagina <= 14; ++pagina) {
        QWidget* contenido = nullptr;
        switch (pagina) {
        case 0:
            contenido = construye_general();
            break;
        case 1:
            contenido = construye_regional();
            break;
        case 2:
            contenido = construye_empresa();
            break;
        case 3:
            contenido = construye_impresoras();
            break;
        case 5:
            contenido = construye_cajon();
            break;
        case 6:
            contenido = construye_cajones();
            break;
        case 7:
            contenido = construye_visor();
            break;
        case 11:
            contenido = construye_balanza();
            break;
        case 12:
            contenido = construye_configuracion();
            break;
        case 14:
            contenido = construye_calendario();
            break;
        case 10:
            contenido = construye_tactil();
            break;
        // Numbers without a page of their own, such as 4 or 8, get an empty widget to hold their
        // position.
        default:
            contenido = pagina_vacia();
        }
        auto* hoja = new QWidget;
        auto* v = new QVBoxLayout(hoja);
        auto* cabecera = new QLabel(hoja);
        cabecera->setObjectName(QStringLiteral("lblPesta") + QString::number(pagina));
        QFont f = cabecera->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 3);
        cabecera->setFont(f);
        lblPesta.insert(pagina, cabecera);
        v->addWidget(cabecera);
        // The heading stays outside the scroll area, so it remains visible while a page taller
        // than the window is scrolled.
        auto* desplazable = new AreaDesplazable(hoja);
        desplazable->setWidget(contenido);
        desplazable->setWidgetResizable(true);
        v->addWidget(desplazable, 1);
        contenido->installEventFilter(this);
        tabFichero->addWidget(hoja);
    }
    cuerpo->addWidget(tabFichero, 1);
    raiz->addLayout(cuerpo, 1);

    auto* etiAyuda = new QLabel(QStringLiteral("Seleccione la categoría deseada y ajuste la configuración."), this);
    etiAyuda->setObjectName(QStringLiteral("etiAyuda"));
    raiz->addWidget(etiAyuda);

    // The window takes every key before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    resize(900, 640);
}

QWidget* frmOpcionesGenerales::pagina_vacia() { return new QWidget; }

QWidget* frmOpcionesGenerales::construye_general()
{
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    // Puts one or two widgets on a line, pushed to the left by the stretch and optionally indented
    // to show that an option belongs to the one above. Adding them to the layout also moves them
    // from the window to the page as their parent.
    auto fila = [&](QWidget* a, QWidget* b = nullptr, int sangria = 0) {
        auto* h = new QHBoxLayout;
        h->addSpacing(sangria);
        h->addWidget(a);
        if (b)
            h->addWidget(b);
        h->addStretch();
        v->addLayout(h);
    };
    fila(nueva_casilla(QStringLiteral("chkNIF"), QStringLiteral("Comprobar letra en el N.I.F.")));
    fila(nueva_casilla(QStringLiteral("chkDC"), QStringLiteral("Comprobar DC en las cuentas bancarias.")));
    fila(nueva_casilla(QStringLiteral("chkProvincia"), QStringLiteral("Comprobar nombre provincia en Cod. Postal.")));
    fila(nueva_casilla(
        QStringLiteral("chkCabecera"), QStringLiteral("Encabezar los listados con los Datos de Empresa.")));
    fila(nueva_casilla(
        QStringLiteral("chkRefProveedor"), texto_u8("Usar Referencia Proveedor de Artículos en Ventas.")));
    fila(nueva_casilla(
        QStringLiteral("chkSeleccionEmpresa"), texto_u8("No mostrar ventana de Selección de Empresa al iniciar.")));
    fila(nueva_casilla(
        QStringLiteral("chkModificarFacturas"), QStringLiteral("Permitir modificar facturas hechas a partir de albaranes.")));
    fila(nueva_casilla(QStringLiteral("chkMostrarAgenda"), texto_u8("Mostrar agenda del día al iniciar programa.")));
    fila(nueva_casilla(QStringLiteral("chkAbrir"), QStringLiteral("Abrir ventana de TPV al inicio.")));
    fila(nueva_casilla(QStringLiteral("chkNuevaEmpresa"), QStringLiteral("No traspasar ficheros al crear nueva empresa.")));
    fila(nueva_casilla(QStringLiteral("chkDatosCierre"), QStringLiteral("Mostrar datos y valores en Cierre de Caja")));
    fila(nueva_casilla(
        QStringLiteral("chkCierreCamarero"), texto_u8("Confimación obligatoria de Camarero para Cierre de Caja")));
    fila(nueva_casilla(
        QStringLiteral("chkObligaCuadre"), QStringLiteral("Cuadre Obligatorio de Cierre de Caja con Dinero en Caja")));
    fila(nueva_casilla(
        QStringLiteral("chkEnvioSmsCierre"), QStringLiteral("Envio mediante SMS del Recuento y Cierre de Caja")));
    // Editable, so that a stored user name can be shown even if it is not among the names read
    // from the users table.
    auto* usuarios = new QComboBox(this);
    usuarios->setObjectName(QStringLiteral("cmbUsuarios"));
    usuarios->setEditable(true);
    usuarios->setMinimumWidth(200);
    m_controles.insert(usuarios->objectName(), usuarios);
    connect(usuarios, &QComboBox::currentTextChanged, this, [this] { marca(); });
    fila(nueva_casilla(
             QStringLiteral("chkEnvioCorreoCierre"), QStringLiteral("Envio mediante correo del Recuento y Cierre de Caja")),
        usuarios);
    fila(nueva_casilla(
        QStringLiteral("chkImpedirCierresAplazados"), QStringLiteral("Impedir cierres de cajas con tickets Aplazados")));
    fila(nueva_casilla(QStringLiteral("chkSolicitarContraCamareros"), texto_u8("Solicitar contraseña para camareros")));
    // Not one of the numbered fields: the digit filter and the focus handling go by bdCampo and
    // leave it alone, so letters can be typed here. It is read and set by its name.
    auto* copias = new QLineEdit(this);
    copias->setObjectName(QStringLiteral("txtNumeroCopias"));
    copias->setMaximumWidth(60);
    m_controles.insert(copias->objectName(), copias);
    connect(copias, &QLineEdit::textChanged, this, [this] { marca(); });
    fila(nueva_casilla(QStringLiteral("chkCopiasSeguridad"), texto_u8("Copias de Seguridad Automáticas.")), copias);
    auto* tarjeta = new QWidget;
    auto* ht = new QHBoxLayout(tarjeta);
    ht->setContentsMargins(0, 0, 0, 0);
    ht->addWidget(nueva_casilla(QStringLiteral("chkTarjeta"), QStringLiteral("Activar lector Tarjeta Para Camareros")));
    ht->addWidget(nueva_etiqueta(QStringLiteral("etiCampo110"), QStringLiteral("Puerto:")));
    auto* rediff = new QLineEdit(this);
    rediff->setObjectName(QStringLiteral("txtRediff"));
    rediff->setMaximumWidth(90);
    m_controles.insert(rediff->objectName(), rediff);
    connect(rediff, &QLineEdit::textChanged, this, [this] { marca(); });
    ht->addWidget(rediff);
    fila(tarjeta);
    fila(nueva_casilla(QStringLiteral("chkpanico"), texto_u8("Desactivar Botón Metodo alternativo.")), nullptr, 24);
    fila(nueva_casilla(QStringLiteral("ChkTesoro"), QStringLiteral("Activar Calendario para eventos y reservas")));
    v->addSpacing(12);
    // This label reacts to the mouse: eventFilter() colours it blue while the pointer is over it.
    auto* configuracion = nueva_etiqueta(QStringLiteral("etiCampo0"), QStringLiteral("Configuración ..."));
    configuracion->installEventFilter(this);
    v->addWidget(configuracion);
    auto* terminal = new QComboBox(this);
    terminal->setObjectName(QStringLiteral("cmbTerminal"));
    terminal->setEditable(true);
    terminal->setMinimumWidth(260);
    m_controles.insert(terminal->objectName(), terminal);
    connect(terminal, &QComboBox::currentTextChanged, this, [this] { marca(); });
    fila(nueva_etiqueta(QStringLiteral("etiCampo13"), QStringLiteral("Terminal Activo:")), terminal);
    v->addStretch();
    return p;
}

// Builds the touch-screen page and the rules between its boxes. Two of those rules reach controls
// of other groups through casilla(), so the general page, number 0, must have been built first.
QWidget* frmOpcionesGenerales::construye_tactil()
{
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    auto fila = [&](QWidget* a, QWidget* b = nullptr, int sangria = 0) {
        auto* h = new QHBoxLayout;
        h->addSpacing(sangria);
        h->addWidget(a);
        if (b)
            h->addWidget(b);
        h->addStretch();
        v->addLayout(h);
    };
    const struct {
        const char* nombre;
        const char* texto;
    } casillas[] = {
        { "chkUltimoTicket", "Mostrar último ticket al terminar en TPV" },
        { "chkMostrarReferenciaArticulos",
            "Mostrar Referencia de Artículos en TPV (Obligatorio Si se usa Pistola códigos de Barras)." },
        { "chkFinalizar", "No preguntar si queremos finalizar en TPV." },
    };
    for (const auto& c : casillas)
        fila(nueva_casilla(texto_u8(c.nombre), texto_u8(c.texto)));
    fila(nueva_casilla(QStringLiteral("chkVerificaCamarero"), texto_u8("Confirmación obligatoria de Camarero.")),
        nueva_casilla(QStringLiteral("ChkSelCamareroAlt"), texto_u8("Selección Camareros Alternativa.")));
    const struct {
        const char* nombre;
        const char* texto;
    } resto[] = {
        { "chkContinuar", "No preguntar si queremos continuar haciendo tickets en TPV." },
        { "chkNoAñadirTicketNuevo", "No añadir ticket nuevo después de Terminar en TPV." },
        { "chkNoAcumularCantidades", "No acumular cantidades en TPV." },
        { "chkStock", "Solo mostrar artículos con stock en TPV." },
        { "chkImporteEntrega", "Asignar importe de entrega automática al terminar tickets en TPV." },
        { "chkInfetotal", "No Permitir Importes Inferiorres al total" },
        { "chkTerminarAutomatico", "Terminar Ticket Automático." },
        { "chkMensajesAplazados", "No mostrar mensajes ni preguntas en Tickets Aplazados." },
        { "chkMostrarSala", "Mostrar Sala al aplazar o terminar ticket." },
        { "chkAñadirAplazados", "No añadir ticket nuevo después de Aplazar." },
        { "chkNoEliminarLineas", "No permitir eliminar líneas en Tickets." },
        { "chkNoModificarPrecio", "No permitir modificar precio en Tickets." },
        { "chkTecladoTactil", "Teclado Tactil en Campos Editables." },
        { "chkAlfabetico", "Mostar artículos en TPV por orden alfabético." },
        { "chkCambio", "Mostrar Cambio al Finalizar Tickets" },
    };
    for (const auto& c : resto)
        fila(nueva_casilla(texto_u8(c.nombre), texto_u8(c.texto)));
    fila(nueva_casilla(QStringLiteral("chkcambiogrande"), texto_u8("Mostrar Cambio Más Grande")), nullptr, 24);
    fila(nueva_casilla(QStringLiteral("chkTodosClientes"), QStringLiteral("Buscar Clientes por todos los campos (mas lento)")));
    fila(nueva_casilla(QStringLiteral("chkAplazarAlSalir"), QStringLiteral("Al salir del tpv Aplazar los tickets pendientes.")));
    fila(nueva_casilla(QStringLiteral("chkAtivarDescuentoLineal"), QStringLiteral("Activar Descuentos Lineales TPV Tactil")));
    auto* fidelizacion = nuevo_campo(30, 3);
    fidelizacion->setMaximumWidth(50);
    fila(fidelizacion,
        nueva_etiqueta(QStringLiteral("etiCampo122"), QStringLiteral("% que se suma del total del ticket a la ficha del cliente.")));
    añade_tactil(v);
    v->addStretch();

    // Reactions, also when the load sets the box.
    connect(casilla(QStringLiteral("chkVerificaCamarero")), &QCheckBox::toggled, this, [this](bool marcada) {
        // Ticking the waiter confirmation unticks and locks these three boxes. Unticking it
        // unlocks them but does not bring back their earlier state. A disabled box still obeys
        // setChecked(), so during a load the order in which the values arrive decides what is
        // shown.
        for (const char* n : { "chkCambio", "chkcambiogrande", "chkUltimoTicket" }) {
            if (marcada)
                casilla(texto_u8(n))->setChecked(false);
            casilla(texto_u8(n))->setEnabled(!marcada);
        }
    });
    // "chkRefProveedor" lives on the general page. It is unticked whenever this box changes, in
    // either direction, and locked while this box is ticked. Setting the box to the state it
    // already has emits no signal and leaves the other as it is.
    connect(casilla(QStringLiteral("chkMostrarReferenciaArticulos")), &QCheckBox::toggled, this, [this](bool marcada) {
        casilla(QStringLiteral("chkRefProveedor"))->setChecked(false);
        casilla(QStringLiteral("chkRefProveedor"))->setEnabled(!marcada);
    });
    // Automatic finishing needs the amount handed over to be filled in, so that box is ticked and
    // locked with it. Unticking this one unlocks the other and leaves it ticked.
    connect(casilla(QStringLiteral("chkTerminarAutomatico")), &QCheckBox::toggled, this, [this](bool marcada) {
        if (marcada)
            casilla(QStringLiteral("chkImporteEntrega"))->setChecked(true);
        casilla(QStringLiteral("chkImporteEntrega"))->setEnabled(!marcada);
    });
    return p;
}

QWidget* frmOpcionesGenerales::construye_regional()
{
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Texto Impuesto 1:"), nuevo_campo(7, 10));
    f->addRow(QStringLiteral("Texto Impuesto 2:"), nuevo_campo(8, 10));
    f->addRow(QStringLiteral("Texto Moneda Principal:"), nuevo_campo(9, 10));
    f->addRow(QStringLiteral("Texto Moneda Secundaria:"), nuevo_campo(10, 10));
    f->addRow(texto_u8("Relación Principal - Secundaria:"), nuevo_campo(11, 14));
    // Stored by position and not by text: valor() returns the selected index plus 1 and pon()
    // subtracts it again, so the third picture is 3.
    auto* imagen = new QComboBox(this);
    imagen->setObjectName(QStringLiteral("imagenSecundaria"));
    m_controles.insert(imagen->objectName(), imagen);
    connect(imagen, &QComboBox::currentIndexChanged, this, [this] { marca(); });
    f->addRow(QStringLiteral("Imagen Moneda Secundaria:"), imagen);
    v->addLayout(f);
    v->addWidget(nueva_casilla(QStringLiteral("chkRegional"), texto_u8("No actualizar configuración regional")));
    v->addSpacing(8);
    v->addWidget(new QLabel(QStringLiteral("Ruta por defecto para copias en la NUBE:"), this));
    auto* h = new QHBoxLayout;
    auto* examinar = new QPushButton(QStringLiteral("..."), this);
    examinar->setObjectName(QStringLiteral("cmdExaminar"));
    examinar->setMaximumWidth(36);
    connect(examinar, &QPushButton::clicked, this, [this] { cmdExaminar_Click(); });
    h->addWidget(examinar);
    h->addWidget(nuevo_campo(1, 250), 1);
    v->addLayout(h);
    v->addSpacing(12);
    auto* botones = new QHBoxLayout;
    const struct {
        const char* nombre;
        const char* texto;
    } visores[] = { { "cmdHistoricoLog", "Historico Log" }, { "cmdTransaciones", "Log Transacciones" } };
    for (const auto& b : visores) {
        auto* boton = new zumbel::PNGButton(this);
        boton->setObjectName(texto_u8(b.nombre));
        boton->setCaption(texto_u8(b.texto));
        boton->setMinimumSize(150, 36);
        m_controles.insert(boton->objectName(), boton);
        // QByteArray compares the characters; comparing the two char pointers would test
        // addresses. The result is captured by copy because b belongs to the loop.
        const bool log = QByteArray(b.nombre) == "cmdHistoricoLog";
        connect(boton, &zumbel::PNGButton::Click, this, [this, log] { log ? cmdHistoricoLog_Click() : cmdTransaciones_Click(); });
        botones->addWidget(boton);
    }
    botones->addStretch();
    v->addLayout(botones);
    v->addStretch();
    return p;
}

// Builds the company page: decimals, main currency, password, default customers and cash boxes,
// and the invoice limits. Starting values are set before any load, so that a window without a
// company row still shows usable figures.
QWidget* frmOpcionesGenerales::construye_empresa()
{
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);

    auto* decimales = new QGroupBox(QStringLiteral("Decimales"), this);
    decimales->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(decimales);
    const struct {
        int campo;
        const char* etiqueta;
        const char* texto;
    } campos[] = { { 17, "etiCampo15", "Euros:" }, { 18, "etiCampo20", "Dólares:" }, { 19, "", "Cantidades:" },
        { 20, "", "Descuento:" }, { 27, "", "Totales:" }, { 28, "", "Cant. en Tickets:" } };
    int i = 0;
    for (const auto& c : campos) {
        // The two labels that carry a name are the currencies' and are renamed when fields 9 and
        // 10 change. The others keep their text and need no entry in m_controles.
        QLabel* l = *c.etiqueta ? nueva_etiqueta(texto_u8(c.etiqueta), texto_u8(c.texto)) : new QLabel(texto_u8(c.texto), this);
        auto* e = nuevo_campo(c.campo, 1);
        e->setMaximumWidth(40);
        // Three label and field pairs to a row. The fifth entry has i = 4: row 4 / 3 = 1, label
        // column (4 % 3) * 2 = 2, field column 3.
        g->addWidget(l, i / 3, (i % 3) * 2);
        g->addWidget(e, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    v->addWidget(decimales);

    auto* f = new QGridLayout;
    int r = 0;
    auto* moneda = new QComboBox(this);
    moneda->setObjectName(QStringLiteral("comMonedaPrincipal"));
    m_controles.insert(moneda->objectName(), moneda);
    // activated is emitted for a choice by the user and not for setCurrentIndex(). A load can
    // therefore set the currency without converting limits that it has already written in that
    // currency.
    connect(moneda, &QComboBox::activated, this, [this, moneda] {
        if (!marcado())
            marca();
        // The limits follow the main currency chosen: a default moves to
        // the new currency's, a typed figure stays.
        const int nueva = moneda->currentIndex() + 1;
        // Both limits are converted from m_monedaLimites, the currency they are shown in now, to
        // the new one. Index 200 is the limit for simplified invoices and 0 the one for invoices.
        for (const auto& [indice, euros] :
            { std::pair { 200, kLimiteFacturaSimplificadaEuros }, std::pair { 0, kLimiteFacturaEuros } })
            if (QLineEdit* e = bdCampo.value(indice))
                e->setText(limite_factura_otra_moneda(e->text(), euros, m_monedaLimites, nueva));
        // Has to follow the loop, which still needs the old currency, and precede the labels,
        // which read the new one.
        m_monedaLimites = nueva;
        nombra_moneda_limites();
    });
    f->addWidget(new QLabel(QStringLiteral("Moneda Principal:"), this), r, 0);
    f->addWidget(moneda, r++, 1);
    f->addWidget(nueva_casilla(QStringLiteral("chkDual"), texto_u8("Información Monetaria Dual")), r++, 0, 1, 4);
    f->addWidget(nueva_casilla(QStringLiteral("chkRiesgo"), QStringLiteral("Avisar cuando un cliente supere su riesgo máximo")),
        r++, 0, 1, 4);
    f->addWidget(nueva_casilla(QStringLiteral("chkBeneficio"), texto_u8("Actualizar PVP's según Beneficio al comprar")), r++, 0, 1, 4);

    auto* conClave = nueva_casilla(QStringLiteral("chkContraseña"), texto_u8("Contraseña:"));
    auto* clave = nuevo_campo(26, 25);
    clave->setEchoMode(QLineEdit::Password);
    clave->setEnabled(false);
    // Unticking empties the field and counts as touching the password. A load that unticks the box
    // also comes through here, which is why carga_opciones_empresa() resets the flag afterwards.
    connect(conClave, &QCheckBox::toggled, this, [this, clave](bool marcada) {
        if (!marcada) {
            clave->clear();
            m_contraseñaTocada = true;
        }
        clave->setEnabled(marcada);
    });
    f->addWidget(conClave, r, 0);
    f->addWidget(clave, r, 1);
    auto* establecer = new QPushButton(QStringLiteral("Establecer Contraseña"), this);
    establecer->setObjectName(QStringLiteral("cmdContra"));
    connect(establecer, &QPushButton::clicked, this, [this] { cmdContra_Click(); });
    f->addWidget(establecer, r++, 2);

    f->addWidget(new QLabel(QStringLiteral("Carpeta Imagenes:"), this), r, 0);
    f->addWidget(nuevo_campo(29, 100), r, 1, 1, 2);
    auto* abrir = new QPushButton(QStringLiteral("..."), this);
    abrir->setObjectName(QStringLiteral("btnAbrir29"));
    abrir->setToolTip(texto_u8("Busca una carpeta para imágenes"));
    abrir->setMaximumWidth(36);
    connect(abrir, &QPushButton::clicked, this, [this] { btnAbrir_Click(29); });
    f->addWidget(abrir, r++, 3);

    const struct {
        int campo;
        const char* texto;
        const char* ayuda;
        int largo;
    } codigos[] = { { 21, "Cliente Tickets Efectivo:", "Busca un cliente", 6 },
        { 25, "Cliente Tickets Tarjeta:", "Busca un cliente", 6 }, { 22, "Caja Predet. Recibos:", "Busca una caja", 2 },
        { 23, "Caja Predet. Pagos:", "Busca una caja", 2 } };
    for (const auto& c : codigos) {
        auto* e = nuevo_campo(c.campo, c.largo);
        e->setMaximumWidth(80);
        auto* buscar = new QPushButton(this);
        buscar->setObjectName(QStringLiteral("btnBuscar") + QString::number(c.campo));
        buscar->setToolTip(texto_u8(c.ayuda));
        buscar->setIcon(themeIcon(QStringLiteral("edit-find")));
        if (buscar->icon().isNull())
            buscar->setText(QStringLiteral("..."));
        buscar->setMaximumWidth(36);
        // A copy of the index for the click handler, which outlives the loop and its table.
        const int indice = c.campo;
        connect(buscar, &QPushButton::clicked, this, [this, indice] { btnBuscar_Click(indice); });
        auto* nombre = nueva_etiqueta(QStringLiteral("etiNombre") + QString::number(c.campo), QString());
        etiNombre.insert(c.campo, nombre);
        f->addWidget(new QLabel(texto_u8(c.texto), this), r, 0);
        f->addWidget(e, r, 1);
        f->addWidget(buscar, r, 2);
        f->addWidget(nombre, r++, 3);
    }
    // While one of the code fields has the focus, its timer rewrites the F4 hint four times a
    // second, so the hint returns if another message replaces it. Field 25 has no timer of its
    // own; it shares the one of 21, as both look up customers.
    for (int t : { 21, 22, 23 }) {
        auto* timer = new QTimer(this);
        timer->setInterval(250);
        const QString pista = t == 21 ? QStringLiteral("  F4 Buscar Cliente ") : QStringLiteral("  F4 Buscar Caja ");
        connect(timer, &QTimer::timeout, this, [pista] { escribe_mensaje_estado(pista); });
        timerBuscar.insert(t, timer);
    }
    f->addWidget(nueva_casilla(QStringLiteral("chkClienteLocal"), QStringLiteral("Guardar Clientes por defecto para este equipo solo")),
        r++, 0, 1, 4);
    // Switching between local and company-wide defaults replaces the texts of fields 21 and 25
    // with the values stored for the chosen mode, including anything typed there and not yet
    // saved.
    connect(casilla(QStringLiteral("chkClienteLocal")), &QCheckBox::toggled, this, [this] { muestra_clientes_defecto(); });

    auto* estadoLista = new QComboBox(this);
    estadoLista->setObjectName(QStringLiteral("comEstado"));
    m_controles.insert(estadoLista->objectName(), estadoLista);
    connect(estadoLista, &QComboBox::currentIndexChanged, this, [this] { marca(); });
    f->addWidget(new QLabel(QStringLiteral("Predet. Rec. y Pagos:"), this), r, 0);
    f->addWidget(estadoLista, r++, 1);
    auto* propina = nuevo_campo(49, 2);
    propina->setMaximumWidth(50);
    f->addWidget(new QLabel(QStringLiteral("Porcentaje de Propina por defecto:"), this), r, 0);
    f->addWidget(propina, r++, 1);
    f->setColumnStretch(3, 1);
    v->addLayout(f);

    // The password frame.
    frmCambioContra = new QGroupBox(texto_u8(" Contraseña "), this);
    frmCambioContra->setObjectName(QStringLiteral("frmCambioContra"));
    auto* fc = new QGridLayout(frmCambioContra);
    fc->addWidget(new QLabel(texto_u8("Contraseña"), this), 0, 0);
    txtContra1 = new QLineEdit(this);
    txtContra1->setObjectName(QStringLiteral("txtContra1"));
    txtContra1->setEchoMode(QLineEdit::Password);
    fc->addWidget(txtContra1, 1, 0);
    Label31 = new QLabel(texto_u8("Confirmar Contraseña"), this);
    fc->addWidget(Label31, 2, 0);
    txtContra2 = new QLineEdit(this);
    txtContra2->setObjectName(QStringLiteral("txtContra2"));
    txtContra2->setEchoMode(QLineEdit::Password);
    fc->addWidget(txtContra2, 3, 0);
    auto* mostrar = nueva_casilla(QStringLiteral("ChkMostrar"), texto_u8("Mostrar Contraseña"), false);
    // With the password readable there is nothing to confirm, so the second field is emptied,
    // disabled and hidden. CmdConfirmar_Click() takes that into account when it compares the two.
    connect(mostrar, &QCheckBox::toggled, this, [this](bool marcada) {
        txtContra1->setEchoMode(marcada ? QLineEdit::Normal : QLineEdit::Password);
        if (marcada)
            txtContra2->clear();
        txtContra2->setEnabled(!marcada);
        txtContra2->setVisible(!marcada);
        Label31->setVisible(!marcada);
    });
    fc->addWidget(mostrar, 4, 0);
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("CmdConfirmar"));
    connect(aceptar, &QPushButton::clicked, this, [this] { CmdConfirmar_Click(); });
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("CmdCancelar"));
    connect(cancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    // The colours of the frame's buttons, white text on their faces.
    establecer->setStyleSheet(QStringLiteral("background-color: rgb(2,121,41); color: white;"));
    aceptar->setStyleSheet(QStringLiteral("background-color: rgb(2,121,41); color: white;"));
    cancelar->setStyleSheet(QStringLiteral("background-color: rgb(181,26,8); color: white;"));
    fc->addWidget(aceptar, 5, 0);
    fc->addWidget(cancelar, 5, 1);
    frmCambioContra->hide();
    v->addWidget(frmCambioContra);

    // The minimum amounts of the Spanish invoicing rule, and its switch.
    v->addWidget(nueva_casilla(QStringLiteral("ChkLeyEsp"), QStringLiteral("Desactivar Importe minimo ")));
    FrmLeyesp = new QGroupBox(this);
    FrmLeyesp->setObjectName(QStringLiteral("FrmLeyesp"));
    auto* fl = new QFormLayout(FrmLeyesp);
    // Each limit is an amount of the main currency: the box names it.
    for (const auto& [indice, texto] : { std::pair { 200, "Importe mínimo para facturas simplificadas con cliente:" },
             std::pair { 0, "Importe mínimo para facturas:" } }) {
        auto* fila = new QWidget(FrmLeyesp);
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(nuevo_campo(indice, 25), 1);
        auto* moneda = new QLabel(fila);
        moneda->setObjectName(QStringLiteral("etiMonedaLimite") + QString::number(indice));
        // Kept by the index of its limit so that nombra_moneda_limites() can rename both labels
        // whenever the main currency changes.
        etiMonedaLimite.insert(indice, moneda);
        h->addWidget(moneda);
        fl->addRow(texto_u8(texto), fila);
    }
    fl->addRow(QStringLiteral("Prefijo de serie para facturas generales:"), nuevo_campo(300, 2));
    fl->addRow(QStringLiteral("Prefijo de serie para grandes facturas:"), nuevo_campo(301, 2));
    fl->addRow(QStringLiteral("Prefijo de serie para facturas rectificativas:"), nuevo_campo(302, 2));
    // Shown until a load replaces them. The two amounts are loaded from the company row and stay
    // at 400 and 3000 without one; the prefixes and the tip percentage come from the settings and
    // are set on each load.
    bdCampo[200]->setText(QStringLiteral("400"));
    bdCampo[0]->setText(QStringLiteral("3000"));
    bdCampo[300]->setText(QStringLiteral("00"));
    bdCampo[301]->setText(QStringLiteral("01"));
    bdCampo[302]->setText(QStringLiteral("02"));
    bdCampo[49]->setText(QStringLiteral("0"));
    v->addWidget(FrmLeyesp);
    // The box reads "Desactivar", so its sense is inverted: ticked means that the limits are off
    // and their frame is disabled.
    connect(casilla(QStringLiteral("ChkLeyEsp")), &QCheckBox::toggled, this,
        [this](bool marcada) { FrmLeyesp->setEnabled(!marcada); });
    v->addStretch();
    return p;
}

// Builds one frame per cash machine and the options they share. A machine's box sits inside its
// own frame, so disabling a frame also makes its box unavailable.
QWidget* frmOpcionesGenerales::construye_cajones()
{
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    // Frames are registered like the other controls because cambia_maquina() enables and disables
    // them by name.
    auto marco = [&](const char* nombre) {
        auto* m = new QGroupBox(this);
        m->setObjectName(texto_u8(nombre));
        m_controles.insert(m->objectName(), m);
        return m;
    };
    auto boton = [&](const char* nombre, const char* texto, void (frmOpcionesGenerales::*accion)()) {
        auto* b = new QPushButton(texto_u8(texto), this);
        b->setObjectName(texto_u8(nombre));
        connect(b, &QPushButton::clicked, this, accion);
        return b;
    };

    auto* guard = marco("frmCashGuard");
    auto* fg = new QFormLayout(guard);
    fg->addRow(nueva_casilla(QStringLiteral("chkCashGuard"), QStringLiteral("Activar CashGuard")));
    fg->addRow(QStringLiteral("Puerto:"), nuevo_campo(2));
    fg->addRow(QStringLiteral("CR Id:"), nuevo_campo(12));
    fg->addRow(QStringLiteral("Cashier Id:"), nuevo_campo(13));
    g->addWidget(guard, 0, 0);

    auto* keeper = marco("frmCashKeeper");
    auto* fk = new QFormLayout(keeper);
    fk->addRow(nueva_casilla(QStringLiteral("chkCashKeeper"), QStringLiteral("Activar CashKeeper")));
    fk->addRow(QStringLiteral("Puerto:"), nuevo_campo(16));
    auto* cierre = new QGroupBox(QStringLiteral("Cierre de caja "), this);
    cierre->setObjectName(QStringLiteral("Frame8"));
    auto* fc = new QVBoxLayout(cierre);
    auto* niveles = new QRadioButton(QStringLiteral("Cerrar Caja por Niveles"), this);
    niveles->setObjectName(QStringLiteral("CierreCKNiveles"));
    auto* importe = new QRadioButton(QStringLiteral("Cerrar caja por importe"), this);
    importe->setObjectName(QStringLiteral("CierreCKImporte"));
    m_controles.insert(niveles->objectName(), niveles);
    m_controles.insert(importe->objectName(), importe);
    fc->addWidget(niveles);
    fc->addWidget(importe);
    fc->addWidget(nuevo_campo(24));
    // Set before the handlers below are connected, so the default choice neither marks the window
    // nor touches the amount.
    niveles->setChecked(true);
    bdCampo[24]->setEnabled(false);
    connect(niveles, &QRadioButton::toggled, this, [this](bool marcada) {
        if (marcada) {
            bdCampo[24]->setEnabled(false);
            bdCampo[24]->clear();
        }
        marca();
    });
    // Choosing the close by amount opens the field and proposes 300; going back to levels empties
    // and locks it. A load selects the radio button first and then puts the stored amount over the
    // proposal.
    connect(importe, &QRadioButton::toggled, this, [this](bool marcada) {
        if (marcada) {
            bdCampo[24]->setEnabled(true);
            bdCampo[24]->setText(QStringLiteral("300"));
        }
        marca();
    });
    fk->addRow(cierre);
    auto* hk = new QHBoxLayout;
    hk->addWidget(boton("cmdCKCajon", "Conectar cajon", &frmOpcionesGenerales::cmdCKCajon_Click));
    hk->addWidget(boton("cmdCKParametros", "Parametros", &frmOpcionesGenerales::cmdCKParametros_Click));
    fk->addRow(hk);
    g->addWidget(keeper, 0, 1, 2, 1);

    auto* dro = marco("frmcashDro");
    auto* fd = new QFormLayout(dro);
    fd->addRow(nueva_casilla(QStringLiteral("chkCashdro"), QStringLiteral("Activar CashDro")));
    auto* hd = new QHBoxLayout;
    hd->addWidget(nuevo_campo(47), 1);
    auto* abrir = new QPushButton(QStringLiteral("..."), this);
    abrir->setObjectName(QStringLiteral("btnAbrir47"));
    connect(abrir, &QPushButton::clicked, this, [this] { btnAbrir_Click(47); });
    hd->addWidget(abrir);
    fd->addRow(QStringLiteral("Enlace:"), hd);
    fd->addRow(nueva_casilla(QStringLiteral("ChkCashDropEliminarLogs"), QStringLiteral("Borrar Archivos logs")));
    // Kept hidden and without a change mark, but registered, so that valor() and pon() can still
    // reach it by name.
    auto* oculto = nueva_casilla(QStringLiteral("ChkCierreCashDro"), QStringLiteral("Activar CashDro"), false);
    oculto->hide();
    auto* hb = new QHBoxLayout;
    hb->addWidget(boton("CmdDropTraspasoCasete", "Traspaso a Casete", &frmOpcionesGenerales::CmdDropTraspasoCasete_Click));
    hb->addWidget(boton("CmdDropretiradaCasete", "Retirada de Casete", &frmOpcionesGenerales::CmdDropretiradaCasete_Click));
    fd->addRow(hb);
    g->addWidget(dro, 1, 0);

    auto* logy = marco("frmcashLogy");
    auto* fl = new QFormLayout(logy);
    fl->addRow(nueva_casilla(QStringLiteral("chkcashLogy"), QStringLiteral("Activar CashLogy")));
    fl->addRow(texto_u8("Dirección:"), nuevo_campo(45));
    fl->addRow(QStringLiteral("Puerto:"), nuevo_campo(46));
    auto* hl = new QHBoxLayout;
    hl->addWidget(boton("cmdBackOfiicelogy", "Backoffice", &frmOpcionesGenerales::cmdBackOfiicelogy_Click));
    hl->addWidget(boton("cmdConectarCashlogy", "Conectar cajon", &frmOpcionesGenerales::cmdConectarCashlogy_Click));
    fl->addRow(hl);
    g->addWidget(logy, 2, 0);

    // The Bip TPV machine is never shown; its keys still pass through.
    auto* bip = marco("frmcashBIP");
    auto* fb = new QFormLayout(bip);
    fb->addRow(nueva_casilla(QStringLiteral("chkcashBIP"), QStringLiteral("Activar Bip TPV")));
    fb->addRow(texto_u8("Dirección:"), nuevo_campo(48));
    fb->addRow(QStringLiteral("Puerto:"), nuevo_campo(14));
    bip->hide();

    g->addWidget(nueva_casilla(QStringLiteral("chkOcultarBotonCobrar"), QStringLiteral("Ocultar Boton Cobrar")), 3, 0);
    g->addWidget(nueva_casilla(QStringLiteral("chkCrearIngresoCajon"), QStringLiteral("Crear Recibo ingreso en Cierre")), 3, 1);
    g->setRowStretch(4, 1);

    // Connected last, when all boxes, frames and fields that cambia_maquina() touches exist.
    for (const MaquinaCobro& m : maquinas_cobro()) {
        const QString nombre = texto_u8(m.casilla);
        connect(casilla(nombre), &QCheckBox::toggled, this, [this, nombre](bool marcada) { cambia_maquina(nombre, marcada); });
    }
    return p;
}

// ---- The rules of the cash machines page ----

void frmOpcionesGenerales::cambia_maquina(const QString& nombre, bool marcada)
{
    if (m_aplicandoMaquina)
        return; // clearing the other boxes is not their own change
    // Unticking the other boxes below emits their toggled signals, which come back into this
    // method. The flag makes those nested calls return at once.
    m_aplicandoMaquina = true;
    // The page's state follows from the active machine alone, whatever
    // order the boxes were set in.
    const MaquinaCobro* activa = nullptr;
    // Stays null when the box was unticked, and then everything below is enabled again.
    for (const MaquinaCobro& m : maquinas_cobro())
        if (marcada && nombre == texto_u8(m.casilla))
            activa = &m;
    // Example: ticking "chkCashKeeper" leaves that box and its frame usable, unticks and disables
    // the other four, and then disables fields 2, 12 and 13 while 16 stays open.
    for (const MaquinaCobro& m : maquinas_cobro()) {
        if (activa && activa != &m)
            casilla(texto_u8(m.casilla))->setChecked(false);
        const bool usable = !activa || activa == &m;
        casilla(texto_u8(m.casilla))->setEnabled(usable);
        control(texto_u8(m.marco))->setEnabled(usable);
    }
    // These are all the indices that appear in the campos lists of maquinas_cobro(). An index
    // added there has to be added here too, or it would not be switched.
    for (int c : { 2, 12, 13, 16 })
        bdCampo[c]->setEnabled(!activa || !activa->campos.contains(c));
    // There must be no return between setting and clearing this flag, or later changes of the
    // boxes would be ignored.
    m_aplicandoMaquina = false;
}

// ---- Fixed lists, categories, users and terminals ----

void frmOpcionesGenerales::inicializa_listas_opciones()
{
    m_pregunta = texto_u8("La configuración actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    auto* imagen = lista(QStringLiteral("imagenSecundaria"));
    imagen->clear();
    const QStringList monedas = monedas_imagen();
    // The pictures are numbered from 1 while the list counts from 0; valor() and pon() apply the
    // same shift.
    for (int i = 0; i < monedas.size(); ++i)
        imagen->addItem(QIcon(imagen_moneda(i + 1)), monedas[i]);
    imagen->setCurrentIndex(1);

    auto* estadoLista = lista(QStringLiteral("comEstado"));
    estadoLista->clear();
    // These words are data as well as labels: the save stores the selected text and the load
    // searches for it, so rewording an entry would make stored values fall back to the first one.
    estadoLista->addItems({ QStringLiteral("Pagado"), QStringLiteral("Pendiente"), QStringLiteral("Remesa") });
    estadoLista->setCurrentIndex(0);

    auto* moneda = lista(QStringLiteral("comMonedaPrincipal"));
    moneda->clear();
    // The names come from the program's currency settings. Later edits of fields 9 and 10 update
    // the list entries and the decimals labels, but not the text of "chkDual", which is written
    // once here.
    const QString s = texto_moneda_secundaria();
    const QString pr = texto_moneda_principal();
    etiqueta(QStringLiteral("etiCampo20"))->setText(s + u':');
    etiqueta(QStringLiteral("etiCampo15"))->setText(pr + u':');
    // Entry 1 (stored 1) currency 1, entry 2 (stored 2) currency 2.
    moneda->addItems({ pr, s });
    moneda->setCurrentIndex(0);
    casilla(QStringLiteral("chkDual"))->setText(QStringLiteral("Informacion Dual") + QStringLiteral(" (") + pr
        + QStringLiteral(" y ") + s + u')');
}

// Fills the list on the left. Each item carries its page number as user data, so categories can be
// missing or reordered without touching the stack of pages.
void frmOpcionesGenerales::carga_categorias()
{
    lvCategorias->clear();
    bool calendario = false;
    for (const auto& c : categorias_opciones()) {
        // Constructing the item with the list as its parent both inserts it and gives the list its
        // ownership.
        auto* item = new QListWidgetItem(c.first, lvCategorias);
        item->setData(Qt::UserRole, c.second);
        calendario = calendario || c.second == 14;
    }
    // The payment-on-account format goes with the calendar.
    control(QStringLiteral("comEntregaCuenta"))->setVisible(calendario);
    control(QStringLiteral("etiCampo106"))->setVisible(calendario);
}

// Reads the choices for two lists. Each read has its own try, so a users database that cannot be
// opened does not keep the terminals from being loaded, though either failure blocks saving.
void frmOpcionesGenerales::carga_usuarios_y_terminales()
{
    auto* usuarios = lista(QStringLiteral("cmbUsuarios"));
    try {
        auto base = usuarios::abre_base_usuarios();
        auto rs = base->openRecordset(QStringLiteral("SELECT [Nombre] FROM [Usuarios]"), db::RecordsetType::Snapshot);
        // The list is cleared only when there are users to put in it.
        if (!rs->eof()) {
            usuarios->clear();
            for (; !rs->eof(); rs->moveNext())
                usuarios->addItem(formatea_valor(rs->value(0)));
        }
    } catch (const std::exception& e) {
        lectura_fallida(e, true);
    }
    try {
        llena_combo_tabla(lista(QStringLiteral("cmbTerminal")), QStringLiteral("Terminales"),
            QStringLiteral("idTerminales"), QStringLiteral("Descripcion"), false, QString(), false,
            settings().get(kSeccionTPV, QStringLiteral("TerminalActivo")));
    } catch (const std::exception& e) {
        lectura_fallida(e, true);
    }
    // Done after the list is filled, because adding entries can change the current text. It also
    // runs when the users could not be read; the box is editable and accepts a name it does not
    // list.
    usuarios->setCurrentText(settings().get(kSeccionTPV, QStringLiteral("UsuarioDelCorreo")));
}

// Shows the page of a row and copies the category's text into the page heading. A row without an
// item is ignored.
void frmOpcionesGenerales::selecciona_categoria(int fila)
{
    QListWidgetItem* item = lvCategorias->item(fila);
    if (!item)
        return;
    // Moving the list's current row emits currentRowChanged, which calls this method again with
    // the same row. That inner call does the work, so the outer one returns; going on would do it
    // twice.
    if (lvCategorias->currentRow() != fila) {
        lvCategorias->setCurrentRow(fila); // comes back here
        return;
    }
    const int pagina = item->data(Qt::UserRole).toInt();
    tabFichero->setCurrentIndex(pagina);
    lblPesta[pagina]->setText(item->text());
}

int frmOpcionesGenerales::pagina_actual() const { return tabFichero->currentIndex(); }
QString frmOpcionesGenerales::cabecera_pagina(int pagina) const { return lblPesta.value(pagina) ? lblPesta[pagina]->text() : QString(); }

// ---- Controls by name ----

QWidget* frmOpcionesGenerales::control(const QString& nombre) const { return m_controles.value(nombre); }
// Gives null for an unknown name and also for a control of another type. Most callers use the
// result directly, so a misspelled name crashes instead of being skipped; the same goes for the
// lookups below.
QCheckBox* frmOpcionesGenerales::casilla(const QString& nombre) const { return qobject_cast<QCheckBox*>(control(nombre)); }
QLineEdit* frmOpcionesGenerales::campo(int indice) const { return bdCampo.value(indice); }
QComboBox* frmOpcionesGenerales::lista(const QString& nombre) const { return qobject_cast<QComboBox*>(control(nombre)); }
QRadioButton* frmOpcionesGenerales::opcion(const QString& nombre) const { return qobject_cast<QRadioButton*>(control(nombre)); }
QLabel* frmOpcionesGenerales::etiqueta(const QString& nombre) const { return qobject_cast<QLabel*>(control(nombre)); }

QAction* frmOpcionesGenerales::accion(const QString& clave) const { return accion_barra(toolFichero, clave); }

// The reading half of the by-name access that validation and saves use. The result's type follows
// the control: bool for boxes and radio buttons, text for fields and lists. An unknown name gives
// an invalid QVariant.
QVariant frmOpcionesGenerales::valor(const QString& nombre) const
{
    QWidget* w = control(nombre);
    // Tested before the types, because as a plain list it would return its text. With nothing
    // selected the index is -1 and the result 0.
    if (nombre == u"imagenSecundaria")
        return lista(nombre)->currentIndex() + 1;
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->isChecked();
    if (auto* o = qobject_cast<QRadioButton*>(w))
        return o->isChecked();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<QComboBox*>(w))
        return l->currentText();
    return {};
}

// The writing half, used by the loads. It goes through the normal setters, so the reactions
// connected to a control run here as they do for the user.
void frmOpcionesGenerales::pon(const QString& nombre, const QVariant& v)
{
    QWidget* w = control(nombre);
    if (nombre == u"imagenSecundaria") {
        // Numbers start at 1; 0 or a missing value leaves the selected picture as it is.
        if (v.toInt() >= 1)
            lista(nombre)->setCurrentIndex(v.toInt() - 1);
        return;
    }
    if (auto* c = qobject_cast<QCheckBox*>(w))
        c->setChecked(v.toBool());
    else if (auto* o = qobject_cast<QRadioButton*>(w))
        o->setChecked(v.toBool());
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(v.toString());
    else if (auto* l = qobject_cast<QComboBox*>(w))
        l->setCurrentText(v.toString());
}

// The values are applied in the order of the list. That matters where one box reacts by changing
// another, as a later value overrides the effect of an earlier one.
void frmOpcionesGenerales::aplica(const ValoresPagina& valores)
{
    for (const auto& [nombre, v] : valores)
        pon(nombre, v);
}

// ---- The change mark ----

void frmOpcionesGenerales::marca()
{
    // After an incomplete read the save button stays disabled whatever the user changes.
    if (!lectura_incompleta())
        habilita_botones_barra(toolFichero, 2, true, false);
}
void frmOpcionesGenerales::desmarca() { habilita_botones_barra(toolFichero, 2, false, false); }
// No separate flag exists: the window has unsaved changes exactly while the save action is
// enabled.
bool frmOpcionesGenerales::marcado() const { return accion(QStringLiteral("guardar"))->isEnabled(); }

// ---- Load-all and save-all ----

void frmOpcionesGenerales::lectura_fallida(const std::exception& e, bool al_abrir)
{
    (al_abrir ? m_aperturaIncompleta : m_paginasIncompletas) = true;
    // Comes after the flag is set, so that marca() can no longer switch the button back on. The
    // opening and the pages have separate flags because a later load repairs just the second kind
    // of failure.
    desmarca();
    muestra_error(e);
}

// Reads all pages again and drops unsaved edits; it serves both the opening and "Cancelar". It
// stops at the first page that fails.
void frmOpcionesGenerales::carga_todas_opciones()
{
    m_cargando = true;
    try {
        for (const ParPagina& p : m_paginas)
            p.carga();
        m_cargando = false;
        m_paginasIncompletas = false;
        // Has to be last: the setters used by the loads mark the window as if the user had typed.
        desmarca();
    } catch (const std::exception& e) {
        // The pages after it were not read: what they show is not what is
        // stored, so nothing is saved until a load ("Cancelar") reads them.
        m_cargando = false;
        lectura_fallida(e, false);
    }
}

// Checks first and writes afterwards: access right, then validation of the values on the window,
// then the pages. A failed check returns before anything has been stored and leaves the mark, so
// the user can correct and try again.
void frmOpcionesGenerales::guarda_todas_opciones()
{
    // Needed even though the button is disabled, because Ctrl+G calls this method directly.
    if (lectura_incompleta())
        return;
    if (!comprueba_acceso_para_guardar(QStringLiteral("C153")))
        return;
    const QString error = valida_opciones([this](const QString& n) { return valor(n); });
    if (!error.isEmpty()) {
        msgBox(error, MsgIcon::Exclamation);
        return;
    }
    // Starts each save with an empty batch, so nothing from an earlier attempt is written with it.
    m_lote = {};
    m_recargaEmpresa = false;
    try {
        // The pages put their settings into m_lote, and escribe() runs once they have all
        // returned. The company row does not wait for that: its page hands it to the database
        // straight away.
        for (const ParPagina& p : m_paginas)
            p.guarda();
        m_lote.escribe();
        // Has to follow escribe(), since it reads back the settings just written.
        if (m_recargaEmpresa)
            recarga_opciones_empresa();
        desmarca();
    } catch (const std::exception& e) {
        // Reported; the window keeps its edits and its mark.
        m_lote = {};
        muestra_error_guardado(e);
    }
}

void frmOpcionesGenerales::carga_opciones_generales() { aplica(lee_opciones_generales()); }

void frmOpcionesGenerales::guarda_opciones_generales()
{
    // The namespace prefix is required: inside the class the plain name would find this member
    // instead of the free function. The value returned is the number of automatic copies, kept in
    // the program's state.
    estado().NumCopiasAutomaticas = int16_t(
        opciones::guarda_opciones_generales([this](const QString& n) { return valor(n); }, m_lote));
}

void frmOpcionesGenerales::carga_opciones_regionales() { aplica(lee_opciones_regionales(estado().RelacionMonedas)); }

void frmOpcionesGenerales::guarda_opciones_regionales()
{
    // The current ratio is passed in along with the controls, and the function's result becomes
    // the ratio the rest of the program uses.
    estado().RelacionMonedas = opciones::guarda_opciones_regionales(
        [this](const QString& n) { return valor(n); }, estado().RelacionMonedas, m_lote);
}

// Fills the company page from three sources: the company row, the settings and the cash machine
// settings of this computer. Without a row the fields that belong to it are left as they are and
// the rest is still loaded.
void frmOpcionesGenerales::carga_opciones_empresa()
{
    if (m_base)
        m_empresa = lee_datos_empresa(*m_base);
    const ValoresPagina ajustes = lee_ajustes_empresa();
    // Finds one setting by its control name. A missing one gives an invalid QVariant, which pon()
    // turns into an empty text or an unticked box.
    const auto ajuste = [&](const QString& nombre) {
        for (const auto& [n, v] : ajustes)
            if (n == nombre)
                return v;
        return QVariant();
    };
    // An empty structure stands in when there is no row, so d can be read anywhere below; the
    // tests on fila keep its default values off the window.
    const DatosEmpresaOpciones d = m_empresa.value_or(DatosEmpresaOpciones {});
    const bool fila = m_empresa.has_value();
    if (fila) {
        pon(QStringLiteral("bdCampo17"), QString::number(d.decimales_pesetas));
        pon(QStringLiteral("bdCampo18"), QString::number(d.decimales_euros));
        pon(QStringLiteral("bdCampo19"), QString::number(d.decimales_cantidades));
        pon(QStringLiteral("bdCampo20"), QString::number(d.decimales_descuento));
    }
    pon(QStringLiteral("bdCampo27"), ajuste(QStringLiteral("bdCampo27")));
    pon(QStringLiteral("bdCampo28"), ajuste(QStringLiteral("bdCampo28")));
    if (fila) {
        pon(QStringLiteral("bdCampo200"),
            texto_limite_factura(d.importe_minimo_fac_simpl, kLimiteFacturaSimplificadaEuros, d.moneda_principal));
        pon(QStringLiteral("bdCampo0"), texto_limite_factura(d.importe_minimo_fac, kLimiteFacturaEuros, d.moneda_principal));
        // Must be set together with the two texts above: a later change of currency converts them
        // starting from this one.
        m_monedaLimites = d.moneda_principal;
        nombra_moneda_limites();
    }
    for (const char* n : { "bdCampo300", "bdCampo301", "bdCampo302", "ChkLeyEsp", "chkClienteLocal" })
        pon(texto_u8(n), ajuste(texto_u8(n)));
    if (fila) {
        // An unknown main currency shows the first entry.
        auto* moneda = lista(QStringLiteral("comMonedaPrincipal"));
        moneda->setCurrentIndex(d.moneda_principal == 2 ? 1 : 0);
        pon(QStringLiteral("chkDual"), d.dual);
        pon(QStringLiteral("chkRiesgo"), d.avisar_riesgo);
        pon(QStringLiteral("chkBeneficio"), d.actualizar_pvp);
        // The stored password is never shown: the box starts empty and an
        // untouched box keeps it.
        pon(QStringLiteral("chkContraseña"), !d.contraseña.isEmpty());
        bdCampo[26]->clear();
        bdCampo[26]->setEnabled(!d.contraseña.isEmpty());
        // Reset after the box has been set, because unticking it runs the handler that raises this
        // flag.
        m_contraseñaTocada = false;
        pon(QStringLiteral("bdCampo29"), d.carpeta_imagenes);
    }
    // Called here in any case, since the box's signal is not emitted when the load finds it
    // already in the stored state. It needs m_empresa and "chkClienteLocal", both set by now.
    muestra_clientes_defecto();
    if (fila) {
        for (const auto& [indice, valorCaja] : { std::pair { 22, d.caja_recibos }, std::pair { 23, d.caja_pagos } }) {
            bdCampo[indice]->setText(QString::number(valorCaja));
            etiNombre[indice]->setText(dime_campo_tabla(QStringLiteral("Cajas"), valorCaja, QStringLiteral("Nombre"), false, true));
        }
        // An unknown state shows the first entry.
        auto* estadoLista = lista(QStringLiteral("comEstado"));
        // findText() gives -1 for a text not in the list, and qMax turns that into 0.
        estadoLista->setCurrentIndex(qMax(0, estadoLista->findText(d.estado)));
    }
    pon(QStringLiteral("bdCampo49"), ajuste(QStringLiteral("bdCampo49")));

    // The cash machines.
    const ValoresPagina cajones = lee_cajones_autocobro(nombre_equipo());
    for (const auto& [n, v] : cajones) {
        // One stored value decides between two radio buttons. For false the other one is ticked,
        // because unticking the selected button of an exclusive group has no effect.
        if (n == u"CierreCKNiveles") {
            opcion(v.toBool() ? QStringLiteral("CierreCKNiveles") : QStringLiteral("CierreCKImporte"))->setChecked(true);
        } else if (n == u"cierreimporteCashKeeper") {
            // A stored amount is shown as it is. Without one, 300 is proposed if closing by amount
            // is selected, which repeats what the radio button does when clicked.
            if (!v.toString().isEmpty())
                bdCampo[24]->setText(v.toString());
            else if (opcion(QStringLiteral("CierreCKImporte"))->isChecked())
                bdCampo[24]->setText(QStringLiteral("300"));
        } else {
            pon(n, v);
        }
    }
}

// Shows the default customers for cash and card tickets, with their names, from the settings of
// this computer or from the company row. It is called by the load and by each change of
// "chkClienteLocal".
void frmOpcionesGenerales::muestra_clientes_defecto()
{
    // With neither a company row nor local defaults there is nothing to show, and the fields keep
    // their text.
    if (!m_empresa && !casilla(QStringLiteral("chkClienteLocal"))->isChecked())
        return;
    const bool local = casilla(QStringLiteral("chkClienteLocal"))->isChecked();
    const DatosEmpresaOpciones d = m_empresa.value_or(DatosEmpresaOpciones {});
    for (const auto& [indice, clave, columna] :
        { std::tuple { 21, QStringLiteral("Cliente Tickets"), d.cliente_tickets },
            std::tuple { 25, QStringLiteral("Cliente Tarjeta"), d.cliente_tarjeta } }) {
        const QString ajuste = settings().get(kSeccionOpciones, clave);
        // Example: with 15 in the settings and 3 in the row, the field shows 15 while the local
        // box is ticked and 3 when it is not. Ticked with an empty setting, it falls back to 3.
        const QString texto = local && !ajuste.isEmpty() ? ajuste : QString::number(columna);
        bdCampo[indice]->setText(texto);
        etiNombre[indice]->setText(
            dime_campo_tabla(QStringLiteral("Clientes"), texto_a_long(texto), QStringLiteral("Razon Social"), false, true));
    }
}

// Writes the company row directly and adds the settings to the batch. The row part is skipped when
// no row was loaded; the settings are saved either way.
void frmOpcionesGenerales::guarda_opciones_empresa()
{
    const LeeControl lee = [this](const QString& n) { return valor(n); };
    const bool local = casilla(QStringLiteral("chkClienteLocal"))->isChecked();
    if (m_empresa) {
        // Starts from the row as it was loaded, so that whatever is not changed below goes back
        // with its stored value.
        DatosEmpresaOpciones d = *m_empresa;
        d.decimales_pesetas = texto_a_byte(bdCampo[17]->text());
        d.decimales_euros = texto_a_byte(bdCampo[18]->text());
        d.decimales_cantidades = texto_a_byte(bdCampo[19]->text());
        d.decimales_descuento = texto_a_byte(bdCampo[20]->text());
        d.moneda_principal = lista(QStringLiteral("comMonedaPrincipal"))->currentIndex() + 1;
        d.dual = casilla(QStringLiteral("chkDual"))->isChecked();
        d.avisar_riesgo = casilla(QStringLiteral("chkRiesgo"))->isChecked();
        d.actualizar_pvp = casilla(QStringLiteral("chkBeneficio"))->isChecked();
        // Three cases: an unticked box removes the password, a ticked one with a touched field
        // stores the new text as contraseña_guardada() returns it, and a ticked, untouched one
        // keeps the value copied from the row.
        if (!casilla(QStringLiteral("chkContraseña"))->isChecked())
            d.contraseña.clear();
        else if (m_contraseñaTocada)
            d.contraseña = contraseña_guardada(bdCampo[26]->text());
        d.carpeta_imagenes = bdCampo[29]->text();
        // With local defaults the typed codes are not meant for the row, so it keeps the customers
        // it had. The last argument of guarda_datos_empresa() carries the same decision.
        if (!local) {
            d.cliente_tickets = texto_a_long(bdCampo[21]->text());
            d.cliente_tarjeta = texto_a_long(bdCampo[25]->text());
        }
        d.caja_recibos = texto_a_long(bdCampo[22]->text());
        d.caja_pagos = texto_a_long(bdCampo[23]->text());
        d.estado = lista(QStringLiteral("comEstado"))->currentText();
        // Uses the currency chosen on the window, so d.moneda_principal has to be assigned before.
        // The amount stored until now is passed along with the typed text.
        d.importe_minimo_fac_simpl = limite_factura_tecleado(
            bdCampo[200]->text(), m_empresa->importe_minimo_fac_simpl, kLimiteFacturaSimplificadaEuros, d.moneda_principal);
        d.importe_minimo_fac = limite_factura_tecleado(
            bdCampo[0]->text(), m_empresa->importe_minimo_fac, kLimiteFacturaEuros, d.moneda_principal);
        guarda_datos_empresa(*m_base, d, !local);
        // Later saves and switches of "chkClienteLocal" start from m_empresa, so it has to match
        // what was just written. It is assigned after the write, so a write that throws leaves the
        // old copy in place.
        m_empresa = d;
        // What was typed is stored now; the box starts afresh.
        m_cargando = true;
        bdCampo[26]->clear();
        m_cargando = false;
        m_contraseñaTocada = false;
    }
    guarda_ajustes_empresa(lee, m_lote);
    guarda_cajones_autocobro(lee, nombre_equipo(), m_lote);
    // Once the keys are written, the company globals are read again.
    m_recargaEmpresa = true;
}

// ---- Closing ----

bool frmOpcionesGenerales::pregunta_guardar_cambios()
{
    // The result answers whether the window must stay open: true for "Cancel" alone. An unmarked
    // window closes without a question.
    if (!marcado())
        return false;
    switch (msgBox(m_pregunta, MsgIcon::Question, MsgButtons::YesNoCancel, windowTitle())) {
    case MsgResult::Yes:
        guarda_todas_opciones();
        return false;
    case MsgResult::No:
        return false;
    default:
        return true;
    }
}

// Goes through close(), so the button, Ctrl+S and the title bar all end in closeEvent() and ask
// the same question.
void frmOpcionesGenerales::cierra_opciones() { close(); }

void frmOpcionesGenerales::closeEvent(QCloseEvent* e)
{
    // An exception is reported and the window then closes all the same; only the user's "Cancel"
    // keeps it open.
    try {
        if (pregunta_guardar_cambios()) {
            e->ignore();
            return;
        }
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
    // The hint timers would otherwise go on writing to the status line if the window closes while
    // a code field has the focus.
    for (QTimer* t : timerBuscar)
        t->stop();
    // A scale test still connected ends with the window.
    cierra_balanza();
    e->accept();
}

// ---- Keys, focus and mouse ----

bool frmOpcionesGenerales::eventFilter(QObject* objeto, QEvent* e)
{
    // The index of a numbered field, or -1 for other widgets. The cases below use it to tell
    // whether the field rules apply.
    const int indice = bdCampo.key(qobject_cast<QLineEdit*>(objeto), -1);
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // The mask drops other modifiers, such as the one set for keypad keys, so they do not
        // spoil the comparison with Ctrl.
        const auto mods = k->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        // Ctrl+C reloads the settings here instead of copying text. Returning true keeps the key
        // from also reaching the field under the cursor.
        if (mods == Qt::ControlModifier && (k->key() == Qt::Key_G || k->key() == Qt::Key_C || k->key() == Qt::Key_S)) {
            if (k->key() == Qt::Key_G)
                guarda_todas_opciones();
            else if (k->key() == Qt::Key_C)
                carga_todas_opciones();
            else
                cierra_opciones();
            return true;
        }
        if (k->key() == Qt::Key_F1) {
            muestra_ayuda(objectName());
            return true;
        }
        // F4 is consumed everywhere in the window, so it does not open a list's choices either; a
        // search starts from the four code fields alone.
        if (k->key() == Qt::Key_F4) {
            if (indice == 21 || indice == 22 || indice == 23 || indice == 25)
                btnBuscar_Click(indice);
            return true;
        }
        if (indice < 0)
            break;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            tecla_intro_tabulador(13);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            tecla_intro_tabulador(27);
            return true;
        }
        const QString t = k->text();
        // A key that yields no text or several characters gives 0 and is passed on without
        // filtering.
        const int codigo = t.size() == 1 ? caracter_tecleado(t) : 0;
        // Codes below 32 are control characters such as backspace, which must keep working in
        // numeric fields.
        if (codigo >= 32 && filtro_campo(indice) != 0) {
            // The filter has three outcomes: 0 swallows the key, the same code lets the field
            // handle it normally, and a different code is inserted in its place. insert() replaces
            // the selection and respects the field's maximum length, as typing would.
            const int filtrado = filtro_campo(indice) == 2 ? filtra_tecla_decimal(codigo, true) : filtra_tecla_numerica(codigo);
            if (filtrado == 0)
                return true;
            if (filtrado != codigo) {
                bdCampo[indice]->insert(QString(QChar(filtrado)));
                return true;
            }
        }
        break;
    }
    case QEvent::FocusIn:
        if (indice >= 0)
            campo_gana_foco(indice);
        break;
    case QEvent::FocusOut:
        if (indice >= 0)
            campo_pierde_foco(indice);
        break;
    case QEvent::Enter:
        if (objeto == control(QStringLiteral("etiCampo0"))) {
            borra_mensaje_estado();
            etiqueta(QStringLiteral("etiCampo0"))->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
        }
        break;
    case QEvent::Leave:
        if (objeto == control(QStringLiteral("etiCampo0")))
            etiqueta(QStringLiteral("etiCampo0"))->setStyleSheet(QString());
        break;
    case QEvent::MouseButtonRelease:
        // Takes releases over the page's background, labels and frames. Buttons, fields and lists
        // are left out so that their own handling of the mouse is not disturbed.
        if (tabFichero->currentWidget() && tabFichero->currentWidget()->isAncestorOf(static_cast<QWidget*>(objeto))
            && !qobject_cast<QAbstractButton*>(objeto) && !qobject_cast<QLineEdit*>(objeto)
            && !qobject_cast<QComboBox*>(objeto)) {
            const Qt::MouseButton boton = static_cast<QMouseEvent*>(e)->button();
            importa_fichero_configuracion(boton);
            // The right button's release is taken where it imported: going
            // up through the page's frames it would import once more at each.
            if (boton == Qt::RightButton && pagina_actual() == 0)
                return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, e);
}

void frmOpcionesGenerales::campo_gana_foco(int indice)
{
    // Deferred to the next pass of the event loop: on a mouse click the field places its cursor
    // after gaining the focus, which would undo a selection made right now. The field is the
    // timer's context, so nothing runs if it is destroyed first.
    QTimer::singleShot(0, bdCampo[indice], &QLineEdit::selectAll);
    if (indice == 21 || indice == 25)
        timerBuscar[21]->start();
    else if (indice == 22 || indice == 23)
        timerBuscar[indice]->start();
}

void frmOpcionesGenerales::campo_pierde_foco(int indice)
{
    QLineEdit* c = bdCampo[indice];
    // The on-screen keyboard works on the numbered field that was left last.
    m_objetivoTeclado = c;
    // Rewrites the ratio in the program's format. An empty field is left empty.
    if (indice == 11 && !c->text().isEmpty()) {
        try {
            c->setText(formatea_relacion(texto_a_single(c->text())));
        } catch (const std::exception&) {
            // Left as typed: the save says what is wrong with it.
        }
    } else if (indice == 21 || indice == 25 || indice == 22 || indice == 23) {
        const bool cliente = indice == 21 || indice == 25;
        // Stops the same timer that campo_gana_foco() started, with 25 again mapped to 21. The
        // message is cleared further down, after the timer can no longer write it back.
        timerBuscar[cliente ? 21 : indice]->stop();
        valida_codigo_tabla(c, etiNombre[indice], cliente ? QStringLiteral("Clientes") : QStringLiteral("Cajas"),
            cliente ? QStringLiteral("Razon Social") : QStringLiteral("Nombre"));
        borra_mensaje_estado();
    }
}

// ---- Commands ----

void frmOpcionesGenerales::importa_fichero_configuracion(Qt::MouseButton boton)
{
    // eventFilter() passes on releases of any button from any page; the right button on the
    // general page is selected here.
    if (pagina_actual() != 0 || boton != Qt::RightButton)
        return;
    FileDialogRequest pedido;
    pedido.title = texto_u8("Abrir archivo de configuración");
    pedido.filter = texto_u8("Archivos de configuración (*.config)|*.config");
    const auto r = services().openFile(pedido, false);
    if (!r || r->files.isEmpty() || r->files.first().isEmpty())
        return;
    // The file can tick boxes but not untick them. Names that match no box are skipped, and since
    // the lookup covers all pages, boxes outside the visible one can be ticked too.
    for (const QString& n : casillas_de_configuracion(r->files.first()))
        if (QCheckBox* c = casilla(n))
            c->setChecked(true);
}

void frmOpcionesGenerales::cmdExaminar_Click()
{
    // The folder is stored at once, so the right to store is asked first.
    if (!comprueba_acceso_o_avisa(QStringLiteral("C153")))
        return;
    const QString elegida = elige_carpeta(bdCampo[1]->text(), this, QStringLiteral("Seleccione una carpeta:"));
    if (!elegida.isEmpty())
        bdCampo[1]->setText(elegida);
    // Read from the field and not from the dialog, so a folder typed by hand is applied even when
    // the dialog is cancelled.
    const QString carpeta = bdCampo[1]->text();
    // The folder in use falls back to "COPIAS" when the field is empty or its path does not exist,
    // for example an unplugged drive.
    estado().CarpetaCopias = !carpeta.isEmpty() && existe_ruta(carpeta) ? carpeta : QStringLiteral("COPIAS");
    // Stores the text as it stands, even when the fallback was taken. It goes straight to the
    // settings and not through m_lote, so "Cancelar" does not undo it.
    settings().save(kSeccionOpciones, QStringLiteral("DirectorioNube"), carpeta);
    vuelve_carpeta_trabajo();
    services().processEvents();
}

void frmOpcionesGenerales::btnAbrir_Click(int indice)
{
    if (indice == 29) {
        elige_carpeta_control(bdCampo[29]);
    } else if (indice == 47) {
        const QString elegida = elige_carpeta(bdCampo[47]->text(), this, QStringLiteral("Seleccione una carpeta:"));
        if (!elegida.isEmpty())
            bdCampo[47]->setText(elegida);
        services().processEvents();
    }
    vuelve_carpeta_trabajo();
}

// The search receives the code field and the label with the name beside it. The F4 key and the
// button next to the field both come here.
void frmOpcionesGenerales::btnBuscar_Click(int indice)
{
    if (indice == 21 || indice == 25)
        abre_buscador(bdCampo[indice], etiNombre[indice], QStringLiteral("Clientes"), QStringLiteral("Codigo"),
            QStringLiteral("Razon Social"), true, QString(), false, false);
    else if (indice == 22 || indice == 23)
        abre_buscador(bdCampo[indice], etiNombre[indice], QStringLiteral("Cajas"), QStringLiteral("Codigo"),
            QStringLiteral("Nombre"), true, QString(), false, false);
}

void frmOpcionesGenerales::btnTeclado_Click()
{
    try {
        // The pointer owns the form, so it is released on each way out, including an exception
        // while it is shown.
        std::unique_ptr<QWidget> teclado(crea_formulario(QStringLiteral("frmTeclado")));
        pon_entrada(teclado.get(), EntradaVentana::modelo, QStringLiteral("2"));
        if (m_objetivoTeclado)
            pon_entrada(teclado.get(), EntradaVentana::TextoInicial, m_objetivoTeclado->text());
        // The form has to survive its own closing: its results are read afterwards, and unique_ptr
        // does the deleting.
        teclado->setAttribute(Qt::WA_DeleteOnClose, false);
        muestra_modal(teclado.get());
        if (lee_salida(teclado.get(), SalidaVentana::Eleccion).toBool() && m_objetivoTeclado) {
            m_objetivoTeclado->setText(lee_salida(teclado.get(), SalidaVentana::Resultado1).toString());
            m_objetivoTeclado->setFocus();
            // Tabbing out of the field runs the checks made on leaving it, as if the text had been
            // typed on a real keyboard.
            envia_teclas(QStringLiteral("{TAB}"));
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

namespace {
    // Opens one of the two log viewers and returns when it is closed. Errors while creating or
    // showing it are reported here, so they do not escape into Qt's signal handling.
    void abre_visor_modal(const QString& nombre)
    {
        try {
            std::unique_ptr<QWidget> visor(crea_formulario(nombre));
            visor->setAttribute(Qt::WA_DeleteOnClose, false);
            // A window of its own: centred on the screen, as a dialog would be.
            if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
                visor->resize(visor->sizeHint());
                // Example: a form of 800 by 600 on a free area of 1920 by 1040 starting at 0,0 is
                // placed at 560,220. The free area leaves out the taskbar.
                QRect marco(QPoint(), visor->size());
                marco.moveCenter(pantalla->availableGeometry().center());
                visor->move(marco.topLeft());
            }
            muestra_modal(visor.get());
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    }
} // namespace

void frmOpcionesGenerales::cmdHistoricoLog_Click() { abre_visor_modal(QStringLiteral("frmHistoricoLog")); }
void frmOpcionesGenerales::cmdTransaciones_Click() { abre_visor_modal(QStringLiteral("FrmHistoricoLey")); }

// Opens the password frame with both fields empty, so nothing from an earlier, unfinished attempt
// is left in them.
void frmOpcionesGenerales::cmdContra_Click()
{
    txtContra1->clear();
    txtContra2->clear();
    frmCambioContra->show();
    txtContra1->setFocus();
}

void frmOpcionesGenerales::CmdConfirmar_Click()
{
    const bool mostrar = casilla(QStringLiteral("ChkMostrar"))->isChecked();
    // While the password is shown the second field is disabled and empty, so a text in the first
    // is enough. Otherwise the two must be equal.
    const bool aceptada = (!txtContra1->text().isEmpty() && mostrar) || txtContra1->text() == txtContra2->text();
    if (!aceptada) {
        msgBox(QStringLiteral("No Coinciden las contraseñas"));
        txtContra1->clear();
        txtContra2->clear();
        return;
    }
    // Hands the password over to the page: the box is ticked and field 26 filled, but nothing is
    // stored until the settings are saved.
    casilla(QStringLiteral("chkContraseña"))->setChecked(true);
    bdCampo[26]->setText(txtContra1->text());
    // Set explicitly because setText() emits no textChanged when the text is the same as before,
    // and the handler would then not raise the flag.
    m_contraseñaTocada = true;
    marca();
    txtContra1->clear();
    txtContra2->clear();
    frmCambioContra->hide();
    msgBox(texto_u8("La contraseña ha sido modificada"));
}

void frmOpcionesGenerales::CmdCancelar_Click()
{
    casilla(QStringLiteral("chkContraseña"))->setChecked(false);
    bdCampo[26]->clear();
    m_contraseñaTocada = true;
    txtContra1->clear();
    txtContra2->clear();
    frmCambioContra->hide();
}

void frmOpcionesGenerales::cmdCKCajon_Click()
{
    // The device code can throw, and an exception must not leave a slot called by Qt, so it is
    // shown as a message.
    try {
        dispositivos::abre_cajon_cashkeeper();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmOpcionesGenerales::cmdCKParametros_Click()
{
    try {
        dispositivos::configura_cashkeeper();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmOpcionesGenerales::cmdConectarCashlogy_Click()
{
    // The message comes first because it is modal: the connector is started once the user has read
    // and closed it.
    msgBox(QStringLiteral("El cajón Tarda unos minutos en iniciarse") + u'\n'
        + QStringLiteral(" Espere a que salga el mensaje de confirmación"));
    dispositivos::inicia_conector_cashlogy();
}

void frmOpcionesGenerales::cmdBackOfiicelogy_Click()
{
    if (cashlogy_conectado())
        dispositivos::abre_backoffice_cashlogy();
    else
        msgBox(QStringLiteral("Cajón no activo espere a que se conecte"));
}

void frmOpcionesGenerales::CmdDropTraspasoCasete_Click()
{
    // The transfer is requested only if the CashDro folder could be prepared; otherwise the click
    // ends here.
    if (dispositivos::prepara_carpeta_cashdro())
        dispositivos::solicita_traspaso_casete_cashdro();
}

void frmOpcionesGenerales::CmdDropretiradaCasete_Click()
{
    if (dispositivos::prepara_carpeta_cashdro())
        dispositivos::solicita_retirada_casete_cashdro();
}

} // namespace vq::opciones
