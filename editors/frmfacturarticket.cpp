/*
 * Shows the window that turns a sales ticket into an invoice for a customer, while
 * FacturacionTicket (m_logica) holds the data and takes the decisions. The constructor builds the
 * controls and connections; the first show calls carga, which fills the lists from the logic.
 * Leaving the ticket or customer field triggers its lookup, through the event filter that sees
 * each control's events. btnAceptar_Click then copies the fields into the logic, calls acepta and
 * follows its result: stay, clear for another ticket, or close. The till takes another road: it is
 * written to the logic as soon as the user picks an entry, so accepting does not copy it.
 */
#include "editors/frmfacturarticket.h"

#include "controls/briskobutton.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/formato.h"
#include "editors/facturacionticket.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/mensajeestado.h"
#include "forms/ventanas.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/windowservices.h"
#include "pos/dialogos/frmteclado.h"
#include "pos/ticket/ticketregistro.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace vq::editores {

namespace {

    // The picture is set only if the theme has the icon; without it the button keeps just its
    // caption.
    controls::BriskoButton* boton_ft(const QString& nombre, const QString& rotulo, const QString& imagen, QWidget* p)
    {
        auto* b = new controls::BriskoButton(p, nombre);
        b->setObjectName(nombre);
        b->setCaption(rotulo);
        const QIcon icono = themeIcon(imagen);
        if (!icono.isNull())
            b->setPicture(icono.pixmap(32, 32));
        b->setMinimumSize(twipsToPixels(1800), twipsToPixels(900));
        return b;
    }

    // Aligned to the top because the ticket row is several lines high: the caption stays level
    // with the one-line field beside it.
    QLabel* rotulo_ft(const QString& texto, QWidget* p)
    {
        auto* l = new QLabel(texto, p);
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        return l;
    }

} // namespace

frmFacturarTicket::frmFacturarTicket(const OpcionesFacturaTicket& opciones, QWidget* parent)
    : QWidget(parent)
    , m_logica(std::make_unique<FacturacionTicket>(opciones))
{
    setObjectName(opciones.nombre_ventana);
    setWindowTitle(opciones.titulo);
    // close() therefore also ends the window's life. Qt defers the deletion to the event loop, so
    // a handler that calls close() can still return normally.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setPointSize(f.pointSize() + 2);
    setFont(f);

    auto* raiz = new QVBoxLayout(this);
    auto* impresion = new QHBoxLayout;
    comOpcionesImpresion = new QComboBox(this);
    comOpcionesImpresion->addItems({ QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Preguntar") });
    comFormatoImpresion = new QComboBox(this);
    comFormatoImpresion->setMinimumWidth(twipsToPixels(3000));
    impresion->addWidget(new QLabel(QStringLiteral("Imprimir tras facturar:"), this));
    impresion->addWidget(comOpcionesImpresion);
    impresion->addSpacing(12);
    impresion->addWidget(new QLabel(QStringLiteral("Formato de Impresión:"), this));
    impresion->addWidget(comFormatoImpresion, 1);
    raiz->addLayout(impresion);

    auto* rejilla = new QGridLayout;
    bdCampo1 = new QLineEdit(this);
    bdCampo1->setMaxLength(9);
    bdCampo1->setProperty("Index", 1);
    etiNombre1 = new QLabel(this);
    etiNombre1->setFrameShape(QFrame::Panel);
    etiNombre1->setFrameShadow(QFrame::Sunken);
    // Room for four lines of the ticket's description, measured after setFont so that the larger
    // font counts: a line height of 18 pixels gives 18 * 4 + 8 = 80.
    etiNombre1->setMinimumHeight(fontMetrics().height() * 4 + 8);
    etiNombre1->setMinimumWidth(twipsToPixels(4500));
    etiNombre1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* buscar1 = new QPushButton(QStringLiteral("..."), this);
    rejilla->addWidget(rotulo_ft(QStringLiteral("Num. Ticket:"), this), 0, 0);
    rejilla->addWidget(bdCampo1, 0, 1, Qt::AlignTop);
    rejilla->addWidget(etiNombre1, 0, 2);
    rejilla->addWidget(buscar1, 0, 3, Qt::AlignTop);
    bdCampo5 = new QLineEdit(this);
    bdCampo5->setMaxLength(6);
    bdCampo5->setProperty("Index", 5);
    // Typing accepts digits only and, with the length limit, at most six of them, so 999999 is the
    // highest code. The pattern also matches an empty field.
    bdCampo5->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), bdCampo5));
    etiNombre5 = new QLabel(this);
    etiNombre5->setFrameShape(QFrame::Panel);
    etiNombre5->setFrameShadow(QFrame::Sunken);
    auto* buscar5 = new QPushButton(QStringLiteral("..."), this);
    rejilla->addWidget(rotulo_ft(QStringLiteral("Cliente:"), this), 1, 0);
    rejilla->addWidget(bdCampo5, 1, 1);
    rejilla->addWidget(etiNombre5, 1, 2);
    rejilla->addWidget(buscar5, 1, 3);
    cmbCaja = new QComboBox(this);
    cmbCaja->setEditable(true);
    cmbCaja->setInsertPolicy(QComboBox::NoInsert); // a typed text adds no till
    etiCaja = rotulo_ft(QStringLiteral("Caja:"), this);
    rejilla->addWidget(etiCaja, 2, 0);
    rejilla->addWidget(cmbCaja, 2, 1, 1, 2);
    rejilla->setColumnStretch(2, 1);
    raiz->addLayout(rejilla);

    auto* botones = new QHBoxLayout;
    auto* btnTeclado = boton_ft(QStringLiteral("btnTeclado"), QStringLiteral("Teclado"), QStringLiteral("input-keyboard"), this);
    auto* btnClientes = boton_ft(
        QStringLiteral("btnFicheroClientes"), QStringLiteral("Fichero Clientes"), QStringLiteral("system-users"), this);
    btnAceptar = boton_ft(QStringLiteral("btnAceptar"), QStringLiteral("&Aceptar"), QStringLiteral("dialog-ok"), this);
    auto* btnCancelar
        = boton_ft(QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"), QStringLiteral("dialog-cancel"), this);
    for (QWidget* b : { static_cast<QWidget*>(btnTeclado), static_cast<QWidget*>(btnClientes),
             static_cast<QWidget*>(btnAceptar), static_cast<QWidget*>(btnCancelar) })
        botones->addWidget(b);
    raiz->addLayout(botones);

    // While a field keeps the focus its hint is written again every 250 ms,
    // so a mouse move over the window only clears it for a moment.
    timerBuscar1 = new QTimer(this);
    timerBuscar5 = new QTimer(this);
    for (QTimer* t : { timerBuscar1, timerBuscar5 })
        t->setInterval(250);
    connect(timerBuscar1, &QTimer::timeout, this,
        [] { escribe_mensaje_estado(QStringLiteral("  F4 Buscar Ticket de Venta ")); });
    connect(timerBuscar5, &QTimer::timeout, this, [] { escribe_mensaje_estado(QStringLiteral("  F4 Buscar Cliente ")); });
    setMouseTracking(true);

    // Return and Escape walk this same chain in keyPressEvent, so its order is also the order of
    // keyboard entry: Return in the ticket field goes to the customer, not to the search button
    // beside it.
    setTabOrder(bdCampo1, bdCampo5);
    setTabOrder(bdCampo5, buscar1);
    setTabOrder(buscar1, buscar5);
    setTabOrder(buscar5, comOpcionesImpresion);
    setTabOrder(comOpcionesImpresion, comFormatoImpresion);
    setTabOrder(comFormatoImpresion, cmbCaja);

    // Every control: Ctrl+S and F4 reach the window before any shortcut of
    // the main window takes them.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    connect(buscar1, &QPushButton::clicked, this, [this] { busca(1); });
    connect(buscar5, &QPushButton::clicked, this, [this] { busca(5); });
    btnFicheroClientes = btnClientes;
    // The cast names the class that declares the Click signal, which connect needs.
    connect(static_cast<controls::BriskoButton*>(btnAceptar), &controls::BriskoButton::Click, this,
        &frmFacturarTicket::btnAceptar_Click);
    connect(btnCancelar, &controls::BriskoButton::Click, this, &QWidget::close);
    connect(btnTeclado, &controls::BriskoButton::Click, this, &frmFacturarTicket::teclado);
    connect(btnClientes, &controls::BriskoButton::Click, this, &frmFacturarTicket::btnFicheroClientes_Click);
    // The till of what the invoice leaves owed: the ticket's own when a
    // ticket is entered, or the entry chosen from the list (its code; an
    // entry without one gives 0). A typed text chooses only the entry it
    // completes to; any other is put back to the entry chosen, so the till
    // shown is the one written. What the charge collected stays counted at
    // the ticket's till, by how it was paid.
    connect(cmbCaja, &QComboBox::activated, this, [this](int i) {
        // The activated signal comes only from a choice by the user. The setCurrentIndex calls in
        // carga and selecciona_caja do not pass through here, so showing a till never overwrites
        // the logic's value.
        int32_t c = 0;
        try {
            c = extrae_codigo_texto(cmbCaja->itemText(i), QStringLiteral("-"));
        } catch (const std::exception&) {
        }
        m_logica->caja = QString::number(c);
    });
    connect(cmbCaja->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // findText looks for the whole text with its exact case. With the second entry chosen and
        // "xyz" typed, it returns -1 and the second entry's text comes back.
        if (cmbCaja->findText(cmbCaja->currentText()) < 0)
            cmbCaja->setEditText(cmbCaja->itemText(cmbCaja->currentIndex()));
    });
    // The back office adds no customer of its own.
    if (!opciones.con_caja_y_fichero) {
        // Hidden, not removed: carga and selecciona_caja go on filling and moving the list, and
        // the focus chain skips hidden controls.
        for (QWidget* w : { static_cast<QWidget*>(etiCaja), static_cast<QWidget*>(cmbCaja), btnFicheroClientes })
            w->hide();
    }
    // The logic knows fields by number: 5 is the customer, any other value goes to the ticket.
    connect(m_logica.get(), &FacturacionTicket::pide_foco, this,
        [this](int campo) { (campo == 5 ? bdCampo5 : bdCampo1)->setFocus(); });
}

// Defined here, where FacturacionTicket is a complete type, as deleting it through m_logica
// requires.
frmFacturarTicket::~frmFacturarTicket() = default;

int frmFacturarTicket::cajaActual() const { return m_logica->CajaActual; }
void frmFacturarTicket::setCajaActual(int caja) { m_logica->CajaActual = caja; }

void frmFacturarTicket::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_cargado) {
        // Set before the load, so a later show never repeats it, even if carga fails.
        m_cargado = true;
        carga();
    }
}

// The terminal goes into the logic before its own carga, and the lists are read from it
// afterwards. An exception at any step shows the read error and refuses the opening.
void frmFacturarTicket::carga()
{
    try {
        m_logica->terminal = pos::terminal_activo_ajustes();
        m_logica->carga();
        // The list is not editable, so a text that matches none of its three entries leaves the
        // current one selected.
        comOpcionesImpresion->setCurrentText(m_logica->opcion_impresion);
        comFormatoImpresion->clear();
        comFormatoImpresion->addItems(m_logica->formatos);
        cmbCaja->clear();
        cmbCaja->addItems(m_logica->cajas);
        cmbCaja->setCurrentIndex(0);
        limpia_campos_ticket();
        bdCampo1->setFocus();
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
        rehusa_apertura(this);
    }
}

// Clears only the two fields and their descriptions; the print choices and the till list keep
// their values for the next ticket.
void frmFacturarTicket::limpia_campos_ticket()
{
    bdCampo1->clear();
    bdCampo5->clear();
    etiNombre1->clear();
    etiNombre5->clear();
}

bool frmFacturarTicket::eventFilter(QObject* o, QEvent* e)
{
    // Accepting the override makes Qt deliver the key as a normal key press instead of firing a
    // shortcut. Returning false lets the control see the event too; a key it does not use climbs
    // to keyPressEvent.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_S && k->modifiers() == Qt::ControlModifier) || k->key() == Qt::Key_F4)
            e->accept();
        return false;
    }
    if (o != bdCampo1 && o != bdCampo5)
        return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        // Remembered after the focus leaves, because the on-screen keyboard button needs to know
        // which field was last in use.
        m_campoActual = o == bdCampo5 ? 5 : 1;
        (m_campoActual == 5 ? timerBuscar5 : timerBuscar1)->start();
        escribe_mensaje_estado(m_campoActual == 5 ? QStringLiteral("  F4 Buscar Cliente ")
                                              : QStringLiteral("  F4 Buscar Ticket de Venta "));
    } else if (e->type() == QEvent::FocusOut) {
        (o == bdCampo5 ? timerBuscar5 : timerBuscar1)->stop();
        // FocusOut also arrives when the whole window loses activation, so the lookups below can
        // run again over an unchanged text and must bear repetition.
        borra_mensaje_estado();
        if (o == bdCampo1)
            sale_ticket();
        else if (o == bdCampo5)
            sale_cliente();
    }
    return QWidget::eventFilter(o, e);
}

// The logic's lookup runs first, since the list is then moved to the till the logic holds. If it
// throws, the description and the list stay as they were.
void frmFacturarTicket::sale_ticket()
{
    try {
        etiNombre1->setText(m_logica->sale_ticket(bdCampo1->text()));
        selecciona_caja(m_logica->caja);
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
    }
}

// The first entry of the till's code; none leaves the list where it was.
void frmFacturarTicket::selecciona_caja(const QString& codigo)
{
    for (int i = 0; i < cmbCaja->count(); ++i) {
        // An entry whose code cannot be read stays at -1. The comparison is between texts: code 3
        // becomes "3", so the till must come as a plain number, the form the list's own handler
        // writes.
        int32_t c = -1;
        try {
            c = extrae_codigo_texto(cmbCaja->itemText(i), QStringLiteral("-"));
        } catch (const std::exception&) {
        }
        if (QString::number(c) == codigo) {
            if (cmbCaja->currentIndex() != i)
                cmbCaja->setCurrentIndex(i);
            return;
        }
    }
}

// Opens the customers form as a modal dialog and brings the chosen customer back. Without access,
// without a choice or with a code not found in the table, it returns and leaves the customer field
// untouched.
void frmFacturarTicket::btnFicheroClientes_Click()
{
    if (!comprueba_acceso_o_avisa(QStringLiteral("C51")))
        return;
    try {
        services().setBusy(true);
        // Ends the busy state on every way out, early returns and exceptions included. Being
        // declared before the form, it runs after the form is destroyed.
        const auto normal = qScopeGuard([] { services().setBusy(false); });
        std::unique_ptr<QWidget> f(crea_formulario(QStringLiteral("frmClientes")));
        // The unique_ptr owns the form and its results are read after it closes; deletion on close
        // would destroy it too early and then a second time.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        // The entry value must be in place before the form is shown, and the exit values are read
        // only once muestra_modal returns.
        pon_entrada(f.get(), EntradaVentana::AltaTPV, true);
        muestra_modal(f.get());
        if (!lee_salida(f.get(), SalidaVentana::Eleccion).toBool())
            return;
        const QString codigo = lee_salida(f.get(), SalidaVentana::Resultado1).toString().trimmed();
        if (!existe_registro(QStringLiteral("Clientes"), codigo))
            return;
        bdCampo5->setText(codigo);
        // Setting the text does not run sale_cliente, which waits for the field to lose the focus,
        // so the name is written here.
        etiNombre5->setText(dime_campo_tabla(
            QStringLiteral("Clientes"), QVariant(texto_a_long(codigo)), QStringLiteral("Razon Social"), false, false));
        btnAceptar->setFocus();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

// Only checks the code and shows the name; the logic receives the customer later, in
// btnAceptar_Click.
void frmFacturarTicket::sale_cliente()
{
    try {
        valida_codigo_tabla(bdCampo5, etiNombre5, QStringLiteral("Clientes"), QStringLiteral("Razon Social"));
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
    }
}

bool frmFacturarTicket::event(QEvent* e)
{
    const bool r = QWidget::event(e);
    // Back from the ticket search, or from the customers form that added a
    // missing code: the focus returns to the field that opened it.
    if (e->type() == QEvent::WindowActivate && m_cargado) {
        if (m_buscandoTicket) {
            // Cleared at once so that it serves a single return: activating the window later, for
            // instance after switching programs, does not pull the focus to the ticket field.
            m_buscandoTicket = false;
            bdCampo1->setFocus();
        }
        if (m_creandoAlta != 0) {
            const int campo = m_creandoAlta;
            m_creandoAlta = 0;
            (campo == 5 ? bdCampo5 : bdCampo1)->setFocus();
        }
    }
    return r;
}

void frmFacturarTicket::hideEvent(QHideEvent* e)
{
    // A closed window leaves no hint behind.
    timerBuscar1->stop();
    timerBuscar5->stop();
    borra_mensaje_estado();
    QWidget::hideEvent(e);
}

void frmFacturarTicket::mouseMoveEvent(QMouseEvent* e)
{
    borra_mensaje_estado();
    QWidget::mouseMoveEvent(e);
}

void frmFacturarTicket::busca(int campo)
{
    if (campo == 1) {
        // Set before the search opens, so that event() finds it when this window becomes active
        // again.
        m_buscandoTicket = true;
        abre_buscador(bdCampo1, etiNombre1, QStringLiteral("Cabecera Tickets de Venta"), QStringLiteral("Numero"),
            QStringLiteral("Fecha"), false, QString(), false, false);
    } else
        abre_buscador(bdCampo5, etiNombre5, QStringLiteral("Clientes"), QStringLiteral("Codigo"),
            QStringLiteral("Razon Social"), false, QStringLiteral("Razon Social"), false, false);
}

void frmFacturarTicket::teclado()
{
    // Pressing the button may have taken the focus, so the field comes from m_campoActual. If the
    // keyboard gives no text the field stays as it was; otherwise it regains the focus, and
    // leaving it runs the usual lookup.
    QLineEdit* campo = m_campoActual == 5 ? bdCampo5 : bdCampo1;
    if (const auto texto = pos::pide_texto(QStringLiteral("2"), campo->text(), false, this)) {
        campo->setText(*texto);
        campo->setFocus();
    }
}

// Receives the keys the focused control did not use. Ctrl+S closes the window, while Escape only
// steps back one control.
void frmFacturarTicket::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_S && e->modifiers() == Qt::ControlModifier) {
        close();
        return;
    }
    if (e->key() == Qt::Key_F4) {
        // Uses the real focus, not m_campoActual: F4 opens a search only from inside one of the
        // two fields, and elsewhere is consumed without effect.
        if (focusWidget() == bdCampo1 || focusWidget() == bdCampo5)
            busca(focusWidget() == bdCampo5 ? 5 : 1);
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        focusPreviousChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmFacturarTicket::btnAceptar_Click()
{
    FacturacionTicket& l = *m_logica;
    // All four values are copied on each attempt, so the logic works with what is on screen now
    // and not with what an earlier lookup saw.
    l.ticket = bdCampo1->text();
    l.cliente = bdCampo5->text();
    l.opcion_impresion = comOpcionesImpresion->currentText();
    l.formato = comFormatoImpresion->currentText();
    switch (l.acepta()) {
    case FacturacionTicket::Fin::Sigue:
        break;
    case FacturacionTicket::Fin::Limpia:
        // The window stays open, ready for the next ticket. With Sigue, by contrast, the fields
        // keep what was typed so the user can correct it.
        limpia_campos_ticket();
        bdCampo1->setFocus();
        break;
    case FacturacionTicket::Fin::Cierra:
        close();
        break;
    }
}

} // namespace vq::editores
