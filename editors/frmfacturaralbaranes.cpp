/*
 * Builds and runs the window that turns delivery notes or tickets into invoices, for one customer,
 * one supplier or a run over the customers, depending on three constructor flags. The widgets are
 * built first and kept in maps by slot number; the logic object m_logica is created at the first
 * show, in carga(), so handlers must cope with it being null. Commands and typed text pass through
 * orden(), which calls m_logica, shows a failure, and has refresca() copy the logic's state back
 * to the widgets. m_refrescando keeps that copying from being taken for user input. m_cerrando and
 * m_cierreAplazado tie closing to the questions and saves that may be under way.
 */
#include "editors/frmfacturaralbaranes.h"

#include "controls/briskobutton.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/utilidades.h"
#include "editors/cabeceradocumento.h"
#include "editors/facturacionalbaranes.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "forms/mensajeestado.h"
#include "forms/ventanas.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/windowservices.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace vq::editores {

namespace {

    // clave is the identity of a button: it becomes the object name of its QAction, the key
    // toolFichero_ButtonClick() and pista_boton() compare with, and the name refresca() looks up
    // to enable it. Changing one here means changing it in those places too. The texts are UTF-8
    // bytes and must be read with QString::fromUtf8, since keys such as "añadir" are not plain
    // ASCII.
    struct BotonFacturar {
        const char* clave;
        const char* texto;
        const char* ayuda;
        const char* imagen;
        bool separador_antes;
    };
    // The array order is the order on the bar. The all-customers window takes just "ayuda" and
    // "salir" from it and adds no separators.
    const BotonFacturar kBotonesFacturar[] = {
        { "guardar", "Guardar", "Guardar (Ctrl+G)", "document-save", false },
        { "cancelar", "Cancelar", "Cancelar (Ctrl+C)", "dialog-cancel", false },
        { "añadir", "Añadir", "Añadir (Ctrl+D)", "document-new", true },
        { "ayuda", "Ayuda", "Ayuda (F1)", "help-contents", true },
        { "salir", "Salir", "Salir (Ctrl+S)", "application-exit", false },
    };

    // ancho is in twips and goes through twipsToPixels() before use; the column may end up wider
    // to fit its title.
    struct ColumnaRecibo {
        const char* titulo;
        int ancho;
    };
    // The position is the column number: refresca() fills the columns in this order, right-aligns
    // number 2 and widens numbers 1 and 3. The count of 11 is also written out in
    // construye_pestañas(), so a new column has to be added in these places together.
    const ColumnaRecibo kColumnasRecibo[] = { { "Num.", 550 }, { "Vencimiento", 1050 }, { "Importe", 1050 },
        { "Estado", 900 }, { "Banco", 1450 }, { "Domicilio Banco", 1400 }, { "Ent.", 575 }, { "Suc.", 575 },
        { "DC", 400 }, { "Cuenta", 1150 }, { "IBAN", 1150 } };

    // Position 0 belongs to slot 4, position 1 to slot 6 and position 2 to slot 8; construye()
    // does that mapping when it creates the timers.
    const char* const kPistasBuscar[]
        = { "  F4 Buscar Cliente ", "  F4 Buscar Representante ", "  F4 Buscar Forma de Pago " };

    // No value gives an empty text, so a label stays blank when there is nothing calculated and
    // differs from one showing a real zero.
    QString importe_texto(const std::optional<Currency>& v, int tipo)
    {
        return v ? formatea_valor(QVariant::fromValue(*v), tipo) : QString();
    }

    // With an empty icon name, as for the buttons that move notes between the grids, or an icon
    // the theme lacks, the button keeps its caption alone. The minimum size is a starting point
    // that construye_rejillas() raises for the run buttons.
    controls::BriskoButton* crea_boton_facturar(
        const QString& nombre, const QString& rotulo, const QString& imagen, QWidget* parent)
    {
        auto* b = new controls::BriskoButton(parent, nombre);
        b->setObjectName(nombre);
        b->setCaption(rotulo);
        const QIcon icono = themeIcon(imagen);
        if (!icono.isNull())
            b->setPicture(icono.pixmap(16, 16));
        b->setMinimumSize(twipsToPixels(2100), twipsToPixels(400));
        return b;
    }

    // The label starts empty and is not registered anywhere: the caller puts it into etiImportes
    // or etiEuro under the number refresca() writes to.
    QLabel* crea_importe_facturar(QWidget* parent, const QString& nombre)
    {
        auto* l = new QLabel(parent);
        l->setObjectName(nombre);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(twipsToPixels(1200));
        l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        return l;
    }

} // namespace

frmFacturarAlbaranes::frmFacturarAlbaranes(bool todos, QWidget* parent, bool tickets, bool proveedor)
    : QWidget(parent, Qt::Window)
    , m_todos(todos)
{
    m_tickets = tickets;
    m_proveedor = proveedor && !todos && !tickets;
    setObjectName(perfil().nombre_ventana);
    setWindowTitle(perfil().titulo);
    setMouseTracking(true);
    construye();
    if (m_proveedor)
        dispone_proveedor();
}

// Picks the profile from the flags in the same order of precedence as the constructor. It can be
// called at any time after the flags are set, even before m_logica exists.
const PerfilFacturacion& frmFacturarAlbaranes::perfil() const
{
    return m_todos ? perfil_facturar_todo()
                   : (m_tickets ? perfil_facturar_cliente_ticket()
                                : (m_proveedor ? perfil_facturar_proveedor() : perfil_facturar_cliente()));
}

// The supplier's window: his own invoice number beside the supplier, the
// payment method, carrier and carriage on the commercial page, the payments;
// no agent, commission, shipping data or print choices.
void frmFacturarAlbaranes::dispone_proveedor()
{
    // Label 4 was built with the customer's wording, so it takes the profile's name for the other
    // party here.
    etiCampo[4]->setText(perfil().etiqueta_parte);
    btnBuscar[4]->setToolTip(QStringLiteral("Busca un proveedor"));
    auto* g0 = qobject_cast<QGridLayout*>(tabFichero->widget(0)->layout());
    // Label number 3 was the commission text of the commercial page; this call puts the new label
    // in its place in etiCampo, and the old one goes away with the page removed below. The field
    // enters bdCampo before carga() runs, so conecta() wires it in its loop like the others.
    crea_campo(3, 3, QStringLiteral("Su Num. Factura:"), 25);
    // Columns 0 to 5 of this grid are taken by the general fields, so the supplier's number goes
    // to 6 and 7.
    g0->addWidget(etiCampo[3], 0, 6);
    g0->addWidget(bdCampo[3], 0, 7);
    g0->setColumnStretch(7, 1);
    etiCampo[22]->setText(QStringLiteral("Observaciones:"));

    // The new commercial page takes over widgets built for other pages: the payment method from
    // the old commercial page, the carrier and carriage from the shipping page. Adding a widget to
    // a second layout takes it out of the first and reparents it, so nothing is created twice and
    // the slot numbers stay valid.
    auto* p1 = new QWidget;
    auto* g1 = new QGridLayout(p1);
    g1->addWidget(etiCampo[6], 0, 0);
    g1->addWidget(bdCampo[8], 0, 1);
    g1->addWidget(btnBuscar[8], 0, 2);
    g1->addWidget(etiNombre[8], 0, 3);
    g1->addWidget(etiCampo[9], 1, 0);
    g1->addWidget(bdCampo[19], 1, 1, 1, 3, Qt::AlignLeft);
    g1->addWidget(etiCampo[10], 2, 0);
    g1->addWidget(comPortes, 2, 1, 1, 3, Qt::AlignLeft);
    g1->setColumnStretch(3, 1);
    g1->setRowStretch(3, 1);
    // The two pages to keep are fetched by index before the loop below, because each removal
    // shifts the indexes of the rest.
    QWidget* p0 = tabFichero->widget(0);
    QWidget* pagos = tabFichero->widget(3);
    // removeTab() does not delete the page. The old commercial and shipping pages live on hidden,
    // so entries such as bdCampo[6] or bdCampo[11] still point to existing widgets when refresca()
    // and conecta() go through the map. Deleting those pages would leave dangling pointers there.
    while (tabFichero->count() > 0)
        tabFichero->removeTab(0);
    tabFichero->addTab(p0, QStringLiteral(" Datos &Generales"));
    tabFichero->addTab(p1, QStringLiteral("Datos &Comerciales"));
    tabFichero->addTab(pagos, QStringLiteral("&Pagos"));
    // The labels renamed from here on are not members, so they are found by object name; renaming
    // one where it is built would make its change here silently do nothing.
    if (auto* l = findChild<QLabel*>(QStringLiteral("Label11")))
        l->setText(QStringLiteral("Pte. Pago:"));
    if (auto* l = findChild<QLabel*>(QStringLiteral("Label1")))
        l->setText(QStringLiteral("Albaranes de Compra Disponibles"));
    if (auto* l = findChild<QLabel*>(QStringLiteral("Label2")))
        l->setText(QStringLiteral("Albaranes de Compra Seleccionados"));
    for (const char* nombre : { "Label4", "Label5" })
        if (auto* l = findChild<QLabel*>(QString::fromUtf8(nombre)))
            l->hide();
    // The print boxes are hidden, not removed, because carga() still fills the format list and
    // conecta() still connects both.
    comOpcionesImpresion->hide();
    comFormatoImpresion->hide();
    // One invoice, by note: never one per article.
    if (chkArticulo)
        chkArticulo->hide();
}

// Defined here, where FacturacionAlbaranes is a complete type, since destroying the unique_ptr
// that holds it needs the full definition.
frmFacturarAlbaranes::~frmFacturarAlbaranes() = default;

QAction* frmFacturarAlbaranes::accion(const QString& clave) const { return accion_barra(toolFichero, clave); }

// Gives the status line text for the button under the mouse. An empty key, which eventFilter()
// passes over a separator or a gap in the bar, falls through to the last text. Before carga() has
// created the logic, the name falls back to "Factura de Venta".
QString frmFacturarAlbaranes::pista_boton(const QString& clave) const
{
    const QString singular = m_logica ? m_logica->NombreSingular : QStringLiteral("Factura de Venta");
    if (clave == u"guardar")
        return QStringLiteral("Guarda los datos del ") + singular + QStringLiteral(" actual en disco.");
    if (clave == u"cancelar")
        return QStringLiteral("Cancela el proceso de añadir o modificar un ") + singular;
    if (clave == u"añadir")
        return QStringLiteral("Permite añadir un ") + singular + QStringLiteral(" nuevo.");
    if (clave == u"ayuda")
        return QStringLiteral("Ayuda.");
    if (clave == u"salir")
        return QStringLiteral("Cierra esta ventana y vuelve al menu principal.");
    return QStringLiteral("F12  Terminar Factura");
}

// ---------------------------------------------------------------- building

void frmFacturarAlbaranes::construye()
{
    // The order of the builders matters: construye_barra() leaves the print options grid in
    // m_opciones, which construye_rejillas() places in the all-customers window.
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->setSpacing(4);
    raiz->addWidget(construye_barra());
    auto* desplazable = new AreaDesplazable(this);
    desplazable->setObjectName(QStringLiteral("areaFacturar"));
    auto* contenido = new QWidget;
    desplazable->setWidget(contenido);
    auto* l = new QVBoxLayout(contenido);
    l->setContentsMargins(0, 0, 0, 0);
    construye_pestañas();
    l->addWidget(tabFichero);
    l->addWidget(construye_rejillas(), 1);
    l->addWidget(construye_totales());
    raiz->addWidget(desplazable, 1);
    // One repeating timer for each slot with a search. It starts when the field takes the focus
    // and rewrites the hint four times a second, so the hint comes back if another message
    // replaces it, until bdCampo_LostFocus() or closeEvent() stops it.
    for (int i : { 4, 6, 8 }) {
        auto* t = new QTimer(this);
        t->setObjectName(QStringLiteral("timerBuscar_%1").arg(i));
        t->setInterval(250);
        const QString pista = QString::fromUtf8(kPistasBuscar[i == 4 ? 0 : (i == 6 ? 1 : 2)]);
        connect(t, &QTimer::timeout, this, [pista] { escribe_mensaje_estado(pista); });
        timerBuscar.insert(i, t);
    }
    resize(twipsToPixels(9240), twipsToPixels(m_todos ? 6135 : 6015));
}

QWidget* frmFacturarAlbaranes::construye_barra()
{
    auto* fila = new QWidget(this);
    auto* l = new QHBoxLayout(fila);
    l->setContentsMargins(0, 0, 0, 0);
    toolFichero = new QToolBar(fila);
    toolFichero->setObjectName(QStringLiteral("toolFichero"));
    toolFichero->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolFichero->setIconSize(QSize(22, 22));
    toolFichero->setMouseTracking(true);
    for (const BotonFacturar& b : kBotonesFacturar) {
        const QString clave = QString::fromUtf8(b.clave);
        // The all-customers window saves and cancels with its own run buttons, so these two keys
        // are the ones its bar keeps.
        if (m_todos && clave != u"ayuda" && clave != u"salir")
            continue;
        if (b.separador_antes && !m_todos)
            toolFichero->addSeparator();
        QAction* a = toolFichero->addAction(QString::fromUtf8(b.texto));
        a->setObjectName(clave);
        setThemeIcon(a, QString::fromUtf8(b.imagen), a->text());
        a->setToolTip(QString::fromUtf8(b.ayuda));
        // clave is captured by copy because it dies with this turn of the loop, while the action
        // can fire as long as the window lives.
        connect(a, &QAction::triggered, this, [this, clave] { orden([&] { toolFichero_ButtonClick(clave); }); });
    }
    l->addWidget(toolFichero);
    l->addStretch(1);

    auto* opciones = new QGridLayout;
    auto* label4 = new QLabel(QStringLiteral("Imprimir tras facturar:"), fila);
    label4->setObjectName(QStringLiteral("Label4"));
    comOpcionesImpresion = new QComboBox(fila);
    comOpcionesImpresion->setObjectName(QStringLiteral("comOpcionesImpresion"));
    comOpcionesImpresion->addItems({ QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Preguntar") });
    // Index 2 is "Preguntar", the third entry added above.
    comOpcionesImpresion->setCurrentIndex(2);
    auto* label5 = new QLabel(QStringLiteral("Formato de Impresión:"), fila);
    label5->setObjectName(QStringLiteral("Label5"));
    comFormatoImpresion = new QComboBox(fila);
    comFormatoImpresion->setObjectName(QStringLiteral("comFormatoImpresion"));
    comFormatoImpresion->setMinimumWidth(twipsToPixels(2400));
    opciones->addWidget(label4, 0, 0);
    opciones->addWidget(comOpcionesImpresion, 0, 1);
    opciones->addWidget(label5, 1, 0);
    opciones->addWidget(comFormatoImpresion, 1, 1);
    if (m_todos) {
        // Here the print choices stand at the left under the tabs, with the
        // run buttons two by two below them (construye_rejillas).
        m_opciones = opciones;
        return fila;
    }
    l->addLayout(opciones);
    return fila;
}

// Creates a field and its label and registers both, under separate numberings: slot 8, for
// example, has label 6, while slot 6 has label 84. Neither has a parent yet, so the caller must
// put both into a layout. A longitud of zero or less leaves Qt's own length limit.
QLineEdit* frmFacturarAlbaranes::crea_campo(int slot, int etiqueta, const QString& rotulo, int longitud)
{
    auto* c = new QLineEdit;
    c->setObjectName(QStringLiteral("bdCampo_%1").arg(slot));
    if (longitud > 0)
        c->setMaxLength(longitud);
    c->setMouseTracking(true);
    bdCampo.insert(slot, c);
    auto* e = new QLabel(rotulo);
    e->setObjectName(QStringLiteral("etiCampo_%1").arg(etiqueta));
    e->setMouseTracking(true);
    e->setBuddy(c);
    etiCampo.insert(etiqueta, e);
    return c;
}

void frmFacturarAlbaranes::construye_pestañas()
{
    tabFichero = new QTabWidget(this);
    tabFichero->setObjectName(QStringLiteral("tabFichero"));
    tabFichero->setMouseTracking(true);
    // The label gets the slot number of the field it describes, since refresca() fills it with
    // m_logica->nombre() of that number. Number 1 is the exception in use: slot 1 is the date,
    // while label 1 stands beside "Moneda:".
    auto nombre = [this](int i, int ancho) {
        auto* n = new QLabel;
        n->setObjectName(QStringLiteral("etiNombre_%1").arg(i));
        n->setFrameShape(QFrame::Panel);
        n->setFrameShadow(QFrame::Sunken);
        n->setMinimumWidth(twipsToPixels(ancho));
        n->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        etiNombre.insert(i, n);
        return n;
    };
    auto buscar = [this](int i) {
        auto* b = new QToolButton;
        b->setObjectName(QStringLiteral("btnBuscar_%1").arg(i));
        b->setIcon(themeIcon(QStringLiteral("edit-find")));
        if (b->icon().isNull())
            b->setText(QStringLiteral("..."));
        // Without this, a click on the button would take the focus from the field and run
        // bdCampo_LostFocus(), with its check of the code, before the search had opened.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] { orden([&] { btnBuscar_Click(i); }); });
        btnBuscar.insert(i, b);
        return b;
    };

    // 0 "Datos &Generales"
    auto* p0 = new QWidget;
    auto* g0 = new QGridLayout(p0);
    crea_campo(0, 0, QStringLiteral("Nº Factura:"), 6);
    crea_campo(1, 1, QStringLiteral("Fecha:"), 10);
    crea_campo(4, 4, QStringLiteral("Cliente:"), 6);
    g0->addWidget(etiCampo[0], 0, 0);
    g0->addWidget(bdCampo[0], 0, 1);
    g0->addWidget(etiCampo[1], 0, 2);
    g0->addWidget(bdCampo[1], 0, 3);
    auto* moneda = new QLabel(QStringLiteral("Moneda:"));
    moneda->setObjectName(QStringLiteral("etiCampo_2"));
    etiCampo.insert(2, moneda);
    g0->addWidget(moneda, 0, 4);
    g0->addWidget(nombre(1, 1000), 0, 5);
    g0->addWidget(etiCampo[4], 1, 0);
    auto* cli = new QHBoxLayout;
    cli->addWidget(bdCampo[4]);
    cli->addWidget(buscar(4));
    cli->addWidget(nombre(4, 3600), 1);
    g0->addLayout(cli, 1, 1, 1, 5);
    auto* obs = new QLabel(QStringLiteral("Observaciones:"));
    obs->setObjectName(QStringLiteral("etiCampo_22"));
    etiCampo.insert(22, obs);
    // The notes are named bdCampo_5 but are a QPlainTextEdit and not in the bdCampo map. That is
    // why slot 5 is handled apart in refresca(), conecta(), slot_de() and the key and focus
    // handling; a loop over bdCampo does not reach it.
    txtObservaciones = new QPlainTextEdit;
    txtObservaciones->setObjectName(QStringLiteral("bdCampo_5"));
    txtObservaciones->setFixedHeight(twipsToPixels(700));
    g0->addWidget(obs, 2, 0, Qt::AlignTop);
    g0->addWidget(txtObservaciones, 2, 1, 1, 5);
    g0->setColumnStretch(5, 1);
    tabFichero->addTab(p0, QStringLiteral("Datos &Generales"));

    // 1 "Datos &Comerciales"
    auto* p1 = new QWidget;
    auto* g1 = new QGridLayout(p1);
    crea_campo(6, 84, QStringLiteral("Representante:"), 6);
    crea_campo(7, 80, QStringLiteral("Comisión:"), 10);
    bdCampo[7]->setAlignment(Qt::AlignRight);
    crea_campo(8, 6, QStringLiteral("Forma de Pago:"), 2);
    crea_campo(9, 19, QStringLiteral("F. Caducidad:"), 10);
    crea_campo(10, 20, QStringLiteral("Realizado por:"), 40);
    g1->addWidget(etiCampo[84], 0, 0);
    auto* rep = new QHBoxLayout;
    rep->addWidget(bdCampo[6]);
    rep->addWidget(buscar(6));
    rep->addWidget(nombre(6, 2400), 1);
    g1->addLayout(rep, 0, 1, 1, 4);
    g1->addWidget(etiCampo[80], 1, 0);
    g1->addWidget(bdCampo[7], 1, 1);
    auto* aplicar = new QLabel(QStringLiteral("%. Aplicar comisión sobre:"));
    aplicar->setObjectName(QStringLiteral("etiCampo_3"));
    etiCampo.insert(3, aplicar);
    g1->addWidget(aplicar, 1, 2);
    comAplicar = new QComboBox;
    comAplicar->setObjectName(QStringLiteral("comAplicar"));
    comAplicar->addItems({ kAplicarTotal, kAplicarBase });
    g1->addWidget(comAplicar, 1, 3);
    auto* importe = new QHBoxLayout;
    auto* label56 = new QLabel(QStringLiteral("Importe:"));
    label56->setObjectName(QStringLiteral("Label56"));
    importe->addWidget(label56);
    etiImportes.insert(0, crea_importe_facturar(p1, QStringLiteral("etiImportes_0")));
    importe->addWidget(etiImportes[0]);
    // Both currency markers are created side by side and carga() hides the one that does not
    // apply, or both. The address of the map tells which name to give. Number 9 ties them to
    // etiEuro[9], the commission in the other currency; number 8 does the same for the total.
    for (auto* pics : { &picEuro, &picPts }) {
        auto* p = new QLabel(p1);
        p->setObjectName((pics == &picEuro ? QStringLiteral("picEuro_9") : QStringLiteral("picPts_9")));
        pics->insert(9, p);
        importe->addWidget(p);
    }
    etiEuro.insert(9, crea_importe_facturar(p1, QStringLiteral("etiEuro_9")));
    importe->addWidget(etiEuro[9]);
    g1->addLayout(importe, 1, 4);
    g1->addWidget(etiCampo[6], 2, 0);
    auto* fp = new QHBoxLayout;
    fp->addWidget(bdCampo[8]);
    fp->addWidget(buscar(8));
    fp->addWidget(nombre(8, 2400), 1);
    g1->addLayout(fp, 2, 1, 1, 4);
    g1->addWidget(etiCampo[19], 3, 0);
    g1->addWidget(bdCampo[9], 3, 1);
    g1->addWidget(etiCampo[20], 3, 2);
    g1->addWidget(bdCampo[10], 3, 3, 1, 2);
    g1->setColumnStretch(4, 1);
    tabFichero->addTab(p1, QStringLiteral("Datos &Comerciales"));

    // 2 "Datos de &Envío"
    auto* p2 = new QWidget;
    auto* g2 = new QGridLayout(p2);
    // Each entry is slot, label number, text and maximum length.
    const std::tuple<int, int, const char*, int> envio[]
        = { { 11, 23, "Razón Social:", 40 }, { 12, 17, "Domicilio:", 40 }, { 13, 16, "Cod. Postal:", 5 },
              { 14, 14, "Población:", 40 }, { 15, 13, "Provincia:", 25 }, { 16, 11, "Pais:", 25 },
              { 17, 8, "Telefono:", 17 }, { 18, 7, "Notas:", 17 }, { 19, 9, "Transportista:", 17 } };
    int i = 0;
    // The fields run down five rows and then go on in the next pair of columns. Entry 6 (slot 17)
    // lands in row 6 % 5 = 1 with its label in column 2 and its field in column 3. The ninth entry
    // ends at row 3 of that pair, which leaves row 4 for the carriage box below; a tenth entry
    // would land on it.
    for (const auto& [slot, etiqueta, rotulo, longitud] : envio) {
        crea_campo(slot, etiqueta, QString::fromUtf8(rotulo), longitud);
        g2->addWidget(etiCampo[etiqueta], i % 5, (i / 5) * 2);
        g2->addWidget(bdCampo[slot], i % 5, (i / 5) * 2 + 1);
        ++i;
    }
    auto* portes = new QLabel(QStringLiteral("Portes:"));
    portes->setObjectName(QStringLiteral("etiCampo_10"));
    etiCampo.insert(10, portes);
    comPortes = new QComboBox;
    comPortes->setObjectName(QStringLiteral("comPortes"));
    comPortes->addItems({ kPortesDebidos, kPortesPagados });
    g2->addWidget(portes, 4, 2);
    g2->addWidget(comPortes, 4, 3);
    tabFichero->addTab(p2, QStringLiteral("Datos de &Envío"));

    // 3 "&Recibos"
    auto* p3 = new QWidget;
    auto* g3 = new QGridLayout(p3);
    lvRecibos = new QTreeWidget;
    lvRecibos->setObjectName(QStringLiteral("lvRecibos"));
    lvRecibos->setRootIsDecorated(false);
    lvRecibos->setColumnCount(11);
    QStringList titulos;
    for (const ColumnaRecibo& c : kColumnasRecibo)
        titulos << QString::fromUtf8(c.titulo);
    lvRecibos->setHeaderLabels(titulos);
    // Each column wide enough for its title whatever the font.
    for (int c = 0; c < 11; ++c)
        lvRecibos->setColumnWidth(c,
            std::max(
                twipsToPixels(kColumnasRecibo[c].ancho), lvRecibos->fontMetrics().horizontalAdvance(titulos[c]) + 20));
    lvRecibos->headerItem()->setTextAlignment(2, Qt::AlignRight);
    lvRecibos->setMinimumHeight(twipsToPixels(900));
    g3->addWidget(lvRecibos, 0, 0, 1, 5);
    auto* label12 = new QLabel(QStringLiteral("Suma:"));
    label12->setObjectName(QStringLiteral("Label12"));
    auto* label11 = new QLabel(QStringLiteral("Pte. Cobro:"));
    label11->setObjectName(QStringLiteral("Label11"));
    etiImportes.insert(9, crea_importe_facturar(p3, QStringLiteral("etiImportes_9")));
    etiImportes.insert(10, crea_importe_facturar(p3, QStringLiteral("etiImportes_10")));
    g3->addWidget(label12, 1, 1, Qt::AlignRight);
    g3->addWidget(etiImportes[9], 1, 2);
    g3->addWidget(label11, 1, 3, Qt::AlignRight);
    g3->addWidget(etiImportes[10], 1, 4);
    g3->setColumnStretch(0, 1);
    tabFichero->addTab(p3, QStringLiteral("&Recibos"));
}

// Both grids share this layout: number, date, two hidden columns and the amount in column 4.
// rellena_rejilla() writes by these column numbers, so the hidden ones have to stay unless both
// are changed.
QTableWidget* frmFacturarAlbaranes::crea_rejilla(const QString& nombre)
{
    auto* g = new QTableWidget(0, 5, this);
    g->setObjectName(nombre);
    g->setHorizontalHeaderLabels(
        { QStringLiteral("Num."), QStringLiteral("Fecha"), QString(), QString(), QStringLiteral("Importe") });
    const int anchos[] = { 800, 1100, 2, 2, 1250 };
    for (int c = 0; c < 5; ++c)
        g->setColumnWidth(c, twipsToPixels(anchos[c]));
    // A date shows whole whatever the font.
    g->setColumnWidth(
        1, std::max(twipsToPixels(1100), g->fontMetrics().horizontalAdvance(QStringLiteral("00-00-0000")) + 16));
    g->setColumnHidden(2, true);
    g->setColumnHidden(3, true);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(twipsToPixels(255));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setMinimumHeight(twipsToPixels(1500));
    return g;
}

QWidget* frmFacturarAlbaranes::construye_rejillas()
{
    auto* w = new QWidget(this);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // The title label gets an object name because dispone_proveedor() finds it by that name to
    // change its text.
    auto titulada = [](QTableWidget* g, const QString& titulo, const QString& nombre) {
        auto* c = new QVBoxLayout;
        auto* t = new QLabel(titulo);
        t->setObjectName(nombre);
        c->addWidget(t);
        c->addWidget(g, 1);
        return c;
    };
    gridAlbaranesSeleccionados = crea_rejilla(QStringLiteral("gridAlbaranesSeleccionados"));
    // Each kind of window creates its own set of widgets: the run buttons here, or the available
    // grid and the four moving buttons in the other branch. Code that touches them, as in
    // refresca() and conecta(), must test m_todos first.
    if (m_todos) {
        auto* izq = new QVBoxLayout;
        // The layout takes the print options left by construye_barra() and reparents their boxes
        // from the bar to this side of the window.
        izq->addLayout(m_opciones);
        auto* run = new QGridLayout;
        btnIniciar = crea_boton_facturar(
            QStringLiteral("btnIniciar"), QStringLiteral("Iniciar Proceso"), QStringLiteral("media-playback-start"), w);
        btnCancelar = crea_boton_facturar(
            QStringLiteral("btnCancelar"), QStringLiteral("Cancelar Proceso"), QStringLiteral("process-stop"), w);
        btnFacturar = crea_boton_facturar(QStringLiteral("btnFacturar"),
            QStringLiteral("Facturar este cliente y continuar"), QStringLiteral("document-save"), w);
        btnNoFacturar = crea_boton_facturar(QStringLiteral("btnNoFacturar"),
            QStringLiteral("No Facturar este cliente y continuar"), QStringLiteral("go-next"), w);
        for (auto* b : { btnFacturar, btnNoFacturar })
            b->setMinimumSize(twipsToPixels(2600), twipsToPixels(560));
        for (auto* b : { btnIniciar, btnCancelar })
            b->setMinimumHeight(twipsToPixels(560));
        run->addWidget(btnIniciar, 0, 0);
        run->addWidget(btnCancelar, 1, 0);
        run->addWidget(btnFacturar, 0, 1);
        run->addWidget(btnNoFacturar, 1, 1);
        izq->addLayout(run);
        izq->addStretch(1);
        l->addLayout(izq);
    } else {
        gridAlbaranesDisponibles = crea_rejilla(QStringLiteral("gridAlbaranesDisponibles"));
        l->addLayout(
            titulada(gridAlbaranesDisponibles, m_tickets ? QStringLiteral("Tickets Disponibles") : QStringLiteral("Albaranes Disponibles"), QStringLiteral("Label1")), 1);
        auto* botones = new QVBoxLayout;
        botones->addStretch(1);
        btnAgregar = crea_boton_facturar(QStringLiteral("btnAgregar"), QStringLiteral("Agregar  >"), {}, w);
        btnAgregarTodos
            = crea_boton_facturar(QStringLiteral("btnAgregarTodos"), QStringLiteral("Agregar todos  >>"), {}, w);
        btnQuitar = crea_boton_facturar(QStringLiteral("btnQuitar"), QStringLiteral("<  Quitar"), {}, w);
        btnQuitarTodos
            = crea_boton_facturar(QStringLiteral("btnQuitarTodos"), QStringLiteral("<<  Quitar todos"), {}, w);
        for (auto* b : { btnAgregar, btnAgregarTodos, btnQuitar, btnQuitarTodos })
            botones->addWidget(b);
        botones->addStretch(1);
        l->addLayout(botones);
    }
    l->addLayout(
        titulada(gridAlbaranesSeleccionados, m_tickets ? QStringLiteral("Tickets Seleccionados") : QStringLiteral("Albaranes Seleccionados"), QStringLiteral("Label2")), 1);
    return w;
}

QWidget* frmFacturarAlbaranes::construye_totales()
{
    auto* w = new QWidget(this);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    if (!m_todos) {
        auto* izq = new QGridLayout;
        chkArticulo = new QCheckBox(QStringLiteral("&Hacer una Factura por cada Artículo"), w);
        chkArticulo->setObjectName(QStringLiteral("chkArticulo"));
        izq->addWidget(chkArticulo, 0, 0, 1, 2);
        auto* label3 = new QLabel(QStringLiteral("Suma:"), w);
        label3->setObjectName(QStringLiteral("Label3"));
        // Number 1 is the sum of the available notes and exists just in the windows that have that
        // grid.
        etiImportes.insert(1, crea_importe_facturar(w, QStringLiteral("etiImportes_1")));
        izq->addWidget(label3, 1, 0, Qt::AlignRight);
        izq->addWidget(etiImportes[1], 1, 1);
        l->addLayout(izq);
    }
    l->addStretch(1);
    auto* tot = new QGridLayout;
    auto etiqueta = [&](const QString& texto, const QString& nombre) {
        auto* e = new QLabel(texto, w);
        e->setObjectName(nombre);
        return e;
    };
    // Numbers 2 to 7 are net, base, first tax, second tax, expenses and carriage, in the order of
    // the valores array in refresca(), which writes them by position; 8 is the total. Numbers 0, 9
    // and 10 were created with the tabs.
    for (int k = 2; k <= 8; ++k)
        etiImportes.insert(k, crea_importe_facturar(w, QStringLiteral("etiImportes_%1").arg(k)));
    etiEuro.insert(8, crea_importe_facturar(w, QStringLiteral("etiEuro_8")));
    // These two are members because carga() replaces their texts with the tax names the logic
    // supplies.
    Label9 = etiqueta(QStringLiteral("Importe IVA:"), QStringLiteral("Label9"));
    Label10 = etiqueta(QStringLiteral("Importe RE:"), QStringLiteral("Label10"));
    tot->addWidget(etiqueta(QStringLiteral("Suma Neto:"), QStringLiteral("Label6")), 0, 0, Qt::AlignRight);
    tot->addWidget(etiImportes[2], 0, 1);
    tot->addWidget(etiqueta(QStringLiteral("Base Imponible:"), QStringLiteral("Label7")), 1, 0, Qt::AlignRight);
    tot->addWidget(etiImportes[3], 1, 1);
    tot->addWidget(Label9, 2, 0, Qt::AlignRight);
    tot->addWidget(etiImportes[4], 2, 1);
    tot->addWidget(Label10, 3, 0, Qt::AlignRight);
    tot->addWidget(etiImportes[5], 3, 1);
    auto* gastos = etiqueta(QStringLiteral("Gastos:"), QStringLiteral("etiCampo_15"));
    auto* portes = etiqueta(QStringLiteral("Portes:"), QStringLiteral("etiCampo_18"));
    etiCampo.insert(15, gastos);
    etiCampo.insert(18, portes);
    tot->addWidget(gastos, 0, 2, Qt::AlignRight);
    tot->addWidget(etiImportes[6], 0, 3);
    tot->addWidget(portes, 1, 2, Qt::AlignRight);
    tot->addWidget(etiImportes[7], 1, 3);
    auto* total = etiqueta(QStringLiteral("TOTAL:"), QStringLiteral("Label8"));
    QFont f = total->font();
    f.setBold(true);
    total->setFont(f);
    etiImportes[8]->setFont(f);
    tot->addWidget(total, 2, 2, Qt::AlignRight);
    tot->addWidget(etiImportes[8], 2, 3);
    auto* otra = new QHBoxLayout;
    for (auto* pics : { &picEuro, &picPts }) {
        auto* p = new QLabel(w);
        p->setObjectName((pics == &picEuro ? QStringLiteral("picEuro_8") : QStringLiteral("picPts_8")));
        pics->insert(8, p);
        otra->addWidget(p);
    }
    otra->addWidget(etiEuro[8], 1);
    tot->addLayout(otra, 3, 3);
    l->addLayout(tot);
    return w;
}

// ---------------------------------------------------------------- load

bool frmFacturarAlbaranes::event(QEvent* e)
{
    // The base class goes first so that Qt has finished its own activation work before the focus
    // is moved below.
    const bool r = QWidget::event(e);
    // Every activation puts the focus on the invoice number (the tab panel
    // in the all-customers window); a disabled number takes none.
    if (e->type() == QEvent::WindowActivate && m_cargado) {
        // Outside the all-customers window, a field of this window that already has the focus
        // keeps it, so coming back from a message does not throw the user out of the field being
        // typed. The number takes the focus when nothing here holds it, or when the window itself
        // does.
        if (m_todos)
            tabFichero->setFocus();
        else if (!focusWidget() || !isAncestorOf(focusWidget()) || focusWidget() == this) {
            if (bdCampo[0]->isEnabled())
                bdCampo[0]->setFocus();
        }
    }
    return r;
}

void frmFacturarAlbaranes::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Called at each show, but carga() works the first time only.
    carga();
}

void frmFacturarAlbaranes::carga()
{
    if (m_intentoCarga)
        return;
    // Set before the attempt, so a load that failed is not tried again when the window is shown
    // once more.
    m_intentoCarga = true;
    try {
        asigna_fuente_barra(toolFichero, QFont(QStringLiteral("Tahoma"), 8));
        // From here on the guards on m_logica let commands through. The connections are made
        // before l.carga() so that signals it emits already reach the window.
        m_logica = std::make_unique<FacturacionAlbaranes>(perfil());
        FacturacionAlbaranes& l = *m_logica;
        // The other currency: its amounts with its marker beside them, or nothing.
        for (QLabel* p : std::as_const(picEuro))
            pon_marca_moneda(p, 2);
        for (QLabel* p : std::as_const(picPts))
            pon_marca_moneda(p, 1);
        if (!estado().MonedaDual) {
            for (auto* grupo : { &etiEuro, &picEuro, &picPts })
                for (QLabel* e : std::as_const(*grupo))
                    e->hide();
        } else {
            // With main currency 1 the picPts markers are hidden and picEuro stays beside the
            // converted amounts; with another main currency it is the reverse. The etiEuro labels
            // therefore hold the other currency, not necessarily euros.
            for (QLabel* p : std::as_const(estado().MonedaPrincipal == 1 ? picPts : picEuro))
                p->hide();
        }
        conecta();
        l.carga();
        {
            // conecta() has already tied this box to m_logica->formato. Left unblocked, clear()
            // and addItems() would write passing texts into it. The inner braces end the blocking
            // as soon as the list is ready.
            QSignalBlocker b(comFormatoImpresion);
            comFormatoImpresion->clear();
            comFormatoImpresion->addItems(l.formatos);
            comFormatoImpresion->setCurrentIndex(l.formatos.isEmpty() ? -1 : 0);
        }
        Label9->setText(l.texto_impuesto1);
        Label10->setText(l.texto_impuesto2);
        m_cargado = true;
    } catch (const std::exception& e) {
        services().setBusy(false);
        // With m_cargado false, closeEvent() asks nothing about an invoice and event() leaves the
        // focus alone.
        m_cargado = false;
        muestra_error(e);
        rehusa_apertura(this);
    }
    installEventFilter(this);
    // The filter goes on the widgets that exist now; one created later would need it installed on
    // its own to get the Enter, Escape, F4 and hint handling. It sits on the children because a
    // key press goes to the focused widget first.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    try {
        // An exception from the centring is dropped, so it cannot stop the first refresh and the
        // focus below.
        centra_formulario(this, qobject_cast<QWidget*>(estado().FormularioPrincipal) != nullptr);
    } catch (const std::exception&) {
    }
    refresca();
    if (m_todos)
        tabFichero->setFocus();
    else if (bdCampo[0]->isEnabled())
        bdCampo[0]->setFocus();
}

// The way from a user action to the logic. An exception must not escape into Qt's event loop, so
// it is caught and shown here, with the busy state cleared in case the action had set it.
// refresca() runs on success and on failure alike, because an action may have changed part of the
// state before it threw. A close put off during the action is taken up last.
void frmFacturarAlbaranes::orden(const std::function<void()>& f)
{
    if (!m_logica)
        return;
    try {
        f();
    } catch (const std::exception& e) {
        services().setBusy(false);
        muestra_error(e);
    }
    refresca();
    cierra_si_aplazado();
}

// A close asked for while a save ran waits for the save to end.
void frmFacturarAlbaranes::cierra_si_aplazado()
{
    if (!m_cierreAplazado || !m_logica || m_logica->ocupado())
        return;
    // The flag is cleared before posting, so one close is queued. It is queued rather than called
    // directly so that it runs from the event loop, once the handler now on the stack has
    // returned.
    m_cierreAplazado = false;
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void frmFacturarAlbaranes::conecta()
{
    FacturacionAlbaranes& l = *m_logica;
    connect(&l, &FacturacionAlbaranes::cambiado, this, [this] { refresca(); });
    // The refresh comes first because the field asked for may have just been enabled by the change
    // that caused the request; a field that is still disabled is passed over.
    connect(&l, &FacturacionAlbaranes::pide_foco, this, [this](int slot) {
        refresca();
        if (slot == 5)
            txtObservaciones->setFocus();
        else if (QLineEdit* c = bdCampo.value(slot); c && c->isEnabled())
            c->setFocus();
    });
    // Changing the page also fires currentChanged, so tabFichero_Click() then moves the focus to
    // the first field of that page.
    connect(&l, &FacturacionAlbaranes::pide_pagina, this, [this](int p) { tabFichero->setCurrentIndex(p); });
    for (auto it = bdCampo.cbegin(); it != bdCampo.cend(); ++it) {
        const int slot = it.key();
        // textEdited does not fire for setText(), so texts written by refresca() are not sent back
        // as if the user had typed them.
        connect(it.value(), &QLineEdit::textEdited, this,
            [this, slot](const QString& t) { orden([&] { m_logica->cambia_campo(slot, t); }); });
    }
    // QPlainTextEdit has no signal for user edits alone: textChanged also fires for
    // setPlainText(), hence the test of m_refrescando.
    connect(txtObservaciones, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refrescando)
            orden([&] { m_logica->cambia_campo(5, txtObservaciones->toPlainText()); });
    });
    // activated fires for a choice by the user and not for setCurrentIndex(), which refresca()
    // calls on both boxes at each pass.
    connect(comAplicar, &QComboBox::activated, this, [this](int i) { orden([&] { m_logica->cambia_aplicar(i); }); });
    connect(comPortes, &QComboBox::activated, this, [this](int i) { orden([&] { m_logica->cambia_portes(i); }); });
    // The print choices are stored straight in the logic, without orden(), as nothing shown in the
    // window depends on them.
    connect(comOpcionesImpresion, &QComboBox::currentTextChanged, this,
        [this](const QString& t) { m_logica->opcion_impresion = t; });
    connect(
        comFormatoImpresion, &QComboBox::currentTextChanged, this, [this](const QString& t) { m_logica->formato = t; });
    connect(tabFichero, &QTabWidget::currentChanged, this, [this](int p) { tabFichero_Click(p); });
    if (!m_todos) {
        connect(btnAgregar, &controls::BriskoButton::Click, this, [this] { orden([&] { m_logica->agrega(); }); });
        connect(btnAgregarTodos, &controls::BriskoButton::Click, this,
            [this] { orden([&] { m_logica->agrega_todos(); }); });
        connect(btnQuitar, &controls::BriskoButton::Click, this, [this] { orden([&] { m_logica->quita(); }); });
        connect(
            btnQuitarTodos, &controls::BriskoButton::Click, this, [this] { orden([&] { m_logica->quita_todos(); }); });
        // refresca() sets the current cell itself while filling the grid; without the test that
        // would be reported back as a selection by the user. Of the four values the signal
        // carries, the lambda takes the first, the new current row.
        connect(gridAlbaranesDisponibles, &QTableWidget::currentCellChanged, this, [this](int fila) {
            if (!m_refrescando)
                m_logica->pon_fila_disponibles(fila);
        });
        connect(gridAlbaranesSeleccionados, &QTableWidget::currentCellChanged, this, [this](int fila) {
            if (!m_refrescando)
                m_logica->pon_fila_seleccionados(fila);
        });
        connect(chkArticulo, &QCheckBox::toggled, this, [this](bool si) { m_logica->por_articulo = si; });
    } else {
        connect(
            btnIniciar, &controls::BriskoButton::Click, this, [this] { orden([&] { m_logica->btnIniciar_Click(); }); });
        connect(btnFacturar, &controls::BriskoButton::Click, this,
            [this] { orden([&] { m_logica->btnFacturar_Click(); }); });
        connect(btnNoFacturar, &controls::BriskoButton::Click, this,
            [this] { orden([&] { m_logica->btnNoFacturar_Click(); }); });
        connect(btnCancelar, &controls::BriskoButton::Click, this,
            [this] { orden([&] { m_logica->btnCancelar_Click(); }); });
    }
}

// ---------------------------------------------------------------- showing

void frmFacturarAlbaranes::rellena_rejilla(QTableWidget* g, bool disponibles)
{
    // Runs from refresca() with m_refrescando set, which the current-cell handlers rely on.
    const auto& notas = disponibles ? m_logica->disponibles() : m_logica->seleccionados();
    // Surplus rows and their items go when the list shrinks; rows that stay keep their items,
    // which are reused below instead of being created at each refresh.
    g->setRowCount(int(notas.size()));
    for (int r = 0; r < int(notas.size()); ++r) {
        const AlbaranPendiente& a = notas[size_t(r)];
        // The amount is in the main currency, with its decimals, whatever
        // the currency the note or ticket was kept in.
        const QString textos[] = { QString::number(a.numero), formatea_valor(QVariant(a.fecha)), QString(), QString(),
            formatea_valor(QVariant::fromValue(a.importe), estado().MonedaPrincipal) };
        for (int c = 0; c < 5; ++c) {
            QTableWidgetItem* it = g->item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                g->setItem(r, c, it);
            }
            it->setText(textos[c]);
            it->setTextAlignment((c == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        }
    }
    const int fila = disponibles ? m_logica->fila_disponibles() : m_logica->fila_seleccionados();
    // A negative row means the logic has no current one, and the grid's own is left as it is. The
    // selection goes to the amount column in the available grid and to the number in the selected
    // one.
    if (fila >= 0)
        g->setCurrentCell(fila, disponibles ? 4 : 0);
}

void frmFacturarAlbaranes::refresca()
{
    if (!m_logica || m_refrescando)
        return;
    // Guards against re-entry, as the logic may signal cambiado while the widgets are being
    // filled. The last line clears it, so a return added in between would leave it set and make
    // later refreshes do nothing.
    m_refrescando = true;
    const FacturacionAlbaranes& l = *m_logica;
    const bool edicion = l.edicion_habilitada();
    for (auto it = bdCampo.cbegin(); it != bdCampo.cend(); ++it) {
        QLineEdit* c = it.value();
        const QString t = l.texto_campo(it.key());
        // The text is written just when it differs. This runs after each keystroke, and setText()
        // would send the cursor to the end while the user is typing in the middle of the field.
        if (c->text() != t) {
            QSignalBlocker b(c);
            c->setText(t);
        }
        // The invoice number has its own rule for being enabled; the other fields follow the
        // editing state.
        c->setEnabled(it.key() == 0 ? l.numero_habilitado() : edicion);
    }
    // Compared first for the same reason as the fields: setPlainText() resets the cursor and
    // clears the undo history.
    if (txtObservaciones->toPlainText() != l.texto_campo(5)) {
        QSignalBlocker b(txtObservaciones);
        txtObservaciones->setPlainText(l.texto_campo(5));
    }
    txtObservaciones->setEnabled(edicion);
    for (auto it = etiNombre.cbegin(); it != etiNombre.cend(); ++it) {
        it.value()->setText(l.nombre(it.key()));
        it.value()->setEnabled(edicion);
    }
    for (QToolButton* b : std::as_const(btnBuscar))
        b->setEnabled(edicion);
    comAplicar->setCurrentIndex(l.aplicar());
    comPortes->setCurrentIndex(l.portes());
    comAplicar->setEnabled(edicion);
    comPortes->setEnabled(edicion);
    lvRecibos->setEnabled(edicion);
    if (!m_todos) {
        // The bar has two groups that the logic switches separately: group 1 is add, help and
        // exit, group 2 is save and cancel. The all-customers window leaves its bar untouched.
        for (const char* k : { "añadir", "ayuda", "salir" })
            if (QAction* a = accion(QString::fromUtf8(k)))
                a->setEnabled(l.grupo_barra(1));
        for (const char* k : { "guardar", "cancelar" })
            if (QAction* a = accion(QString::fromUtf8(k)))
                a->setEnabled(l.grupo_barra(2));
        rellena_rejilla(gridAlbaranesDisponibles, true);
        const auto b = l.botones_mover();
        btnAgregar->setEnabled(b.agregar);
        btnAgregarTodos->setEnabled(b.agregar_todos);
        btnQuitar->setEnabled(b.quitar);
        btnQuitarTodos->setEnabled(b.quitar_todos);
        etiImportes[1]->setText(importe_texto(l.suma_disponibles(), estado().MonedaPrincipal));
    } else {
        const auto p = l.botones_proceso();
        btnIniciar->setEnabled(p.iniciar);
        btnFacturar->setEnabled(p.facturar);
        btnNoFacturar->setEnabled(p.no_facturar);
        btnCancelar->setEnabled(p.cancelar);
    }
    rellena_rejilla(gridAlbaranesSeleccionados, false);

    const int mp = estado().MonedaPrincipal;
    const auto s = l.importes();
    etiImportes[0]->setText(importe_texto(l.comision(), mp));
    etiEuro[9]->setText(l.comision() ? l.comision_otra_moneda() : QString());
    // When the logic has no totals, s is empty and so are these values, and the labels go blank.
    // The order must match etiImportes 2 to 7: the fourth value, re, has k = 3 and lands in
    // etiImportes[5], beside Label10.
    const std::optional<Currency> valores[]
        = { s ? std::optional(s->neto) : std::nullopt, s ? std::optional(s->base) : std::nullopt,
              s ? std::optional(s->iva) : std::nullopt, s ? std::optional(s->re) : std::nullopt,
              s ? std::optional(s->gastos) : std::nullopt, s ? std::optional(s->portes) : std::nullopt };
    for (int k = 0; k < 6; ++k)
        etiImportes[2 + k]->setText(importe_texto(valores[k], mp));
    etiImportes[8]->setText(s ? importe_texto(s->total, 5) : QString());
    etiEuro[8]->setText(s ? s->total_otra_moneda : QString());

    // The list is built anew at each refresh, so no selection in it survives. The texts follow the
    // order of kColumnasRecibo.
    lvRecibos->clear();
    for (const ReciboPropuesto& r : l.recibos()) {
        auto* it = new QTreeWidgetItem(lvRecibos,
            { QString::number(r.numero), formatea_valor(QVariant(r.vencimiento)),
                formatea_valor(QVariant::fromValue(r.importe), mp), r.estado, r.banco, r.domicilio_banco, r.entidad,
                r.sucursal, r.dc, r.cuenta, r.iban });
        it->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The due date and the state show whole.
    const QFontMetrics m(lvRecibos->font());
    // The width can grow but not shrink: a column of 70 pixels with a text of 80 becomes 96, and
    // one the user has dragged to 150 stays at 150.
    for (int c : { 1, 3 })
        for (int i = 0; i < lvRecibos->topLevelItemCount(); ++i)
            lvRecibos->setColumnWidth(
                c, std::max(lvRecibos->columnWidth(c), m.horizontalAdvance(lvRecibos->topLevelItem(i)->text(c)) + 16));
    const auto sumas = l.sumas_recibos();
    etiImportes[9]->setText(sumas ? importe_texto(sumas->suma, mp) : QString());
    etiImportes[10]->setText(sumas ? importe_texto(sumas->pendiente, mp) : QString());
    m_refrescando = false;
}

// ---------------------------------------------------------------- events

int frmFacturarAlbaranes::slot_de(const QObject* o) const
{
    // Maps a widget back to its slot by pointer. Widgets that are not fields, and a null pointer
    // from focusWidget() when nothing has the focus, give -1.
    for (auto it = bdCampo.cbegin(); it != bdCampo.cend(); ++it)
        if (it.value() == o)
            return it.key();
    return o == txtObservaciones ? 5 : -1;
}

void frmFacturarAlbaranes::bdCampo_LostFocus(int slot)
{
    // The hint is stopped before the early return below, so it ends even while the window is
    // closing.
    if (QTimer* t = timerBuscar.value(slot)) {
        t->stop();
        borra_mensaje_estado();
    }
    // While closeEvent() is asking its question, a field that loses the focus must not start its
    // own checks and messages.
    if (!m_logica || m_cerrando)
        return;
    // The slots whose text is a code of another table, with the column that holds the name. For
    // slot 4 the table depends on the profile.
    const QMap<int, std::pair<QString, QString>> tablas
        = { { 4, { perfil().tabla_parte, QStringLiteral("Razon Social") } },
              { 6, { QStringLiteral("Representantes"), QStringLiteral("Nombre") } },
              { 8, { QStringLiteral("Formas de Pago"), QStringLiteral("Nombre") } } };
    orden([&] {
        // A text put in by the search window reaches the logic first.
        if (bdCampo[slot]->text() != m_logica->texto_campo(slot))
            m_logica->cambia_campo(slot, bdCampo[slot]->text());
        if (tablas.contains(slot) && m_logica->edicion_habilitada()) {
            // A code with no record: the offer to add it.
            const auto& [tabla, campo] = tablas[slot];
            valida_codigo_tabla(bdCampo[slot], etiNombre[slot], tabla, campo);
        }
        // Comes last, and for slots without a table too, so the logic reacts to the field after
        // its text has been handed over and after the offer to add a record.
        m_logica->sale_campo(slot);
    });
}

// Opens the search for slot 4, 6 or 8; another number opens none. The chosen code goes into the
// field and its name into the label beside it, both of which are passed to the search.
void frmFacturarAlbaranes::btnBuscar_Click(int indice)
{
    if (indice == 4)
        abre_buscador(bdCampo[4], etiNombre[4], perfil().tabla_parte, QStringLiteral("Codigo"),
            QStringLiteral("Razon Social"), false, m_todos ? QString() : QStringLiteral("Razon Social"), false, false);
    else if (indice == 6)
        abre_buscador(bdCampo[6], etiNombre[6], QStringLiteral("Representantes"), QStringLiteral("Codigo"),
            QStringLiteral("Nombre"), true, {}, false, false);
    else if (indice == 8)
        abre_buscador(bdCampo[8], etiNombre[8], QStringLiteral("Formas de Pago"), QStringLiteral("Codigo"),
            QStringLiteral("Nombre"), true, {}, false, false);
    // Text set by code does not fire textEdited, so the field's content is handed to the logic
    // here, whether or not something was chosen.
    if (m_logica && bdCampo.contains(indice))
        m_logica->cambia_campo(indice, bdCampo[indice]->text());
}

void frmFacturarAlbaranes::toolFichero_ButtonClick(const QString& clave)
{
    // Dereferenced without a test because the bar calls this through orden(), which returns early
    // when there is no logic. A new caller has to do the same.
    FacturacionAlbaranes& l = *m_logica;
    if (clave == u"guardar")
        l.crea_factura_seleccion();
    else if (clave == u"cancelar")
        l.cancela_factura();
    else if (clave == u"añadir")
        l.nueva_factura(true);
    else if (clave == u"ayuda")
        muestra_ayuda(objectName());
    else if (clave == u"salir")
        cierra_ventana_de(this); // the frame it stands in, not only the form
}

// Puts the focus on the first useful field of the page just shown. The supplier's window has three
// pages instead of four, so page 1 starts at the payment method and page 2 is already the receipts
// list. On page 0 the date takes over when the invoice number is disabled. If the chosen widget is
// disabled, the focus stays where it was.
void frmFacturarAlbaranes::tabFichero_Click(int pagina)
{
    QWidget* w = nullptr;
    switch (pagina) {
    case 0:
        w = bdCampo[0]->isEnabled() ? bdCampo[0] : bdCampo[1];
        break;
    case 1:
        w = m_proveedor ? bdCampo[8] : bdCampo[6];
        break;
    case 2:
        w = m_proveedor ? static_cast<QWidget*>(lvRecibos) : bdCampo[11];
        break;
    case 3:
        w = lvRecibos;
        break;
    default:
        break;
    }
    if (w && w->isEnabled())
        w->setFocus();
}

bool frmFacturarAlbaranes::Form_KeyDown(QObject* o, QKeyEvent* e)
{
    // Other modifiers, such as the one Qt sets for the numeric keypad, are masked out so that they
    // do not spoil the comparisons below.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrl = mods == Qt::ControlModifier;
    const int k = e->key();
    if (k == Qt::Key_F1) {
        muestra_ayuda(objectName());
        return true;
    }
    // The filter sees these before the field does, so in this window Ctrl+C cancels the invoice
    // instead of copying text.
    if (ctrl && (k == Qt::Key_G || k == Qt::Key_C || k == Qt::Key_D || k == Qt::Key_S)) {
        orden([&] {
            if (k == Qt::Key_G)
                m_logica->crea_factura_seleccion();
            else if (k == Qt::Key_C)
                m_logica->cancela_factura();
            else if (k == Qt::Key_D)
                m_logica->nueva_factura(true);
            else
                cierra_ventana_de(this);
        });
        return true;
    }
    // Plain F4 is consumed even in a field without a search, so it does not drop down a combo box.
    // Alt+F4 fails the test of the modifiers and stays available for closing the window.
    if (k == Qt::Key_F4 && mods == Qt::NoModifier) {
        const int slot = slot_de(focusWidget());
        if (slot == 4 || slot == 6 || slot == 8)
            orden([&] { btnBuscar_Click(slot); });
        return true;
    }
    return false;
}

bool frmFacturarAlbaranes::Form_KeyPress(QObject* o, QKeyEvent* e)
{
    const int k = e->key();
    const int slot = slot_de(o);
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // In the notes, Enter keeps its normal meaning and starts a new line; elsewhere it moves
        // on to the next widget.
        if (slot == 5)
            return false;
        focusNextChild();
        return true;
    }
    if (k == Qt::Key_Escape) {
        // Escape steps back one widget, except at the start of the form, where it cancels the
        // invoice. The date counts as the start too unless an invoice is being added; during an
        // addition, Escape on the date goes back instead.
        if (slot == 0 || (slot == 1 && !m_logica->AnadiendoFactura()))
            orden([&] { m_logica->cancela_factura(); });
        else
            focusPreviousChild();
        return true;
    }
    // Each field lets only its own keys through.
    if (slot >= 0 && slot != 5 && !e->text().isEmpty()) {
        const QChar c = e->text().at(0);
        // Codes below 32 are control characters, such as Backspace (8), and go on to the field
        // unfiltered.
        if (c.unicode() >= 32) {
            auto* caja = bdCampo.value(slot);
            // The filter answers with the character to enter. Zero swallows the key, the same code
            // lets it through, and a different one is inserted in its place at the cursor, with
            // the original key consumed and the resulting text given to the logic.
            const int tecla = filtra_tecla_cabecera(slot, c.unicode(), caja ? caja->text() : QString());
            if (tecla == 0)
                return true;
            if (tecla != c.unicode() && caja) {
                caja->insert(QString(QChar(tecla)));
                m_logica->cambia_campo(slot, caja->text());
                return true;
            }
        }
    }
    return false;
}

bool frmFacturarAlbaranes::eventFilter(QObject* o, QEvent* e)
{
    if (!m_logica)
        return QWidget::eventFilter(o, e);
    try {
        switch (e->type()) {
        case QEvent::KeyPress: {
            // A key that a child left unhandled travels up to the window, where this filter meets
            // it again. It was already examined at the child, so it is skipped here.
            if (o == this && focusWidget() && focusWidget() != this)
                break;
            auto* k = static_cast<QKeyEvent*>(e);
            if (Form_KeyDown(o, k) || Form_KeyPress(o, k))
                return true;
            break;
        }
        case QEvent::FocusIn: {
            const int slot = slot_de(o);
            if (slot >= 0 && slot != 5) {
                // Selecting the content lets the next key typed replace it. The notes are
                // excluded, as typing would wipe a long text.
                bdCampo[slot]->selectAll();
                if (QTimer* t = timerBuscar.value(slot))
                    t->start();
            }
            break;
        }
        case QEvent::FocusOut: {
            // A message box or another window taking the focus leaves the field as it is.
            const auto razon = static_cast<QFocusEvent*>(e)->reason();
            const int slot = slot_de(o);
            if (slot >= 0 && slot != 5 && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
                bdCampo_LostFocus(slot);
            break;
        }
        case QEvent::MouseMove:
            // Moves arrive without a button pressed because mouse tracking was switched on for the
            // bar, the fields, the labels and the tabs when they were built. Over the bar the hint
            // follows the button; over the others it is cleared.
            if (o == toolFichero) {
                const auto* m = static_cast<QMouseEvent*>(e);
                QAction* a = toolFichero->actionAt(m->position().toPoint());
                escribe_mensaje_estado(pista_boton(a && !a->isSeparator() ? a->objectName() : QString()));
            } else if (slot_de(o) >= 0 || o == this || o == tabFichero || etiCampo.values().contains(o)) {
                borra_mensaje_estado();
            }
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        // An exception must not cross Qt's event delivery. Returning true ends the event here, so
        // the widget does not act on a key or focus change whose handling failed.
        services().setBusy(false);
        muestra_error(error);
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void frmFacturarAlbaranes::closeEvent(QCloseEvent* e)
{
    // However it is closed (the command, the frame's box, the main window),
    // an invoice being entered is asked about first; while a save runs the
    // close waits for it.
    if (m_cargado && m_logica && m_logica->ocupado()) {
        // orden() looks at this flag when the running command ends and then posts the close again
        // through cierra_si_aplazado().
        m_cierreAplazado = true;
        e->ignore();
        return;
    }
    if (m_cargado && m_logica) {
        // Covers just the call below: the question may take the focus from a field, and
        // bdCampo_LostFocus() must stay quiet meanwhile.
        m_cerrando = true;
        bool cierra = true;
        try {
            // False means the user stays with the invoice: the close is refused and the fields are
            // refreshed. If the call throws, cierra keeps its true and the window closes after the
            // error has been shown.
            cierra = m_logica->cierra_facturacion();
        } catch (const std::exception& error) {
            muestra_error(error);
        }
        m_cerrando = false;
        m_cierreAplazado = false; // the save it asked for has ended: this close stands for it
        if (!cierra) {
            e->ignore();
            refresca();
            return;
        }
    }
    // A timer left running would go on writing its hint to the shared status line after the window
    // had gone from the screen.
    for (QTimer* t : std::as_const(timerBuscar))
        t->stop();
    borra_mensaje_estado();
    QWidget::closeEvent(e);
}

} // namespace vq::editores
