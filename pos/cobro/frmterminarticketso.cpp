/*
 * Draws the payment window and keeps almost no payment state of its own: m_cobro holds the
 * amounts, choices and flags. Clicks and keys go to m_cobro, which answers with cambiado, and
 * refresca then copies its state back onto the controls; the tick boxes and drop-downs write
 * straight into its fields. The constructor builds the controls, the first showEvent loads m_cobro
 * and centres the window, and activa runs once the event loop is reached. Closing is decided by
 * m_cobro too, through its cierra signal. The rest is the blinking machine-error dialog and the
 * on-screen services that open modal forms and read their answers back as properties.
 */
#include "pos/cobro/frmterminarticketso.h"

#include "core/estado.h"
#include "forms/formularios.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/ui/screenarea.h"
#include "pos/dialogos/dialogotactil.h"
#include "pos/pantalla/disposicionticket.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

namespace vq::pos {

namespace {
    // Design size in twips, like the other coordinates passed to px and rt. At 15 twips per pixel
    // and a factor of 1 it comes to 601 x 566 pixels.
    constexpr int kAnchoCobro = 9015;
    constexpr int kAltoCobro = 8490;

    QFont fuente_cobro(double puntos)
    {
        QFont f = QApplication::font();
        f.setPointSizeF(puntos);
        f.setBold(true);
        return f;
    }

    // An amount box in white letters. A label does not paint its own Window colour unless
    // autoFillBackground is set, so without it the white figures would lose their dark background.
    QLabel* caja_importe_cobro(QWidget* padre, const char* nombre, const QColor& fondo, const QRect& r, double factor)
    {
        auto* l = new QLabel(QStringLiteral("0"), padre);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setGeometry(r);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(fuente_cobro(24 * factor));
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, fondo);
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        return l;
    }

    // An amount is shown whole: when it is wider than its room at the drawn
    // size, its letters get smaller until it fits (a cut or elided figure
    // reads as another amount).
    QFont fuente_que_cabe(QFont f, const QString& texto, int ancho)
    {
        // Goes down half a point at a time and stops at 6 points even if the text is still too
        // wide, so from 24 points it takes at most 36 steps. An empty text keeps the full size.
        while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(texto) > ancho)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        return f;
    }

    // Starts from the full size on each call, so a box whose letters shrank for a long amount
    // grows back when a shorter one follows. Two pixels are kept free at the edge.
    void pon_importe(QLabel* caja, const QString& texto, double puntos)
    {
        caja->setText(texto);
        caja->setFont(fuente_que_cabe(fuente_cobro(puntos), texto, caja->contentsRect().width() - 2));
    }

    // The entries are replaced only when they differ from those shown, since refresca runs on each
    // change and refilling would disturb the list needlessly. An actual of -1 leaves the combo
    // with nothing chosen.
    void llena_lista_cobro(QComboBox* combo, const ListaCobro& lista)
    {
        const QSignalBlocker bloqueo(combo);
        QStringList actuales;
        for (int i = 0; i < combo->count(); ++i)
            actuales << combo->itemText(i);
        if (actuales != lista.entradas) {
            combo->clear();
            combo->addItems(lista.entradas);
        }
        combo->setCurrentIndex(lista.actual);
    }

    // The window's keys as the classic key codes.
    int codigo_tecla_cobro(const QKeyEvent* e)
    {
        // Digits and the decimal key count only from the numeric pad: pad 7 gives 96 + 7 = 103,
        // while the 7 of the top row falls through to -1. Enter and Escape are not mapped here
        // because atiende_tecla takes them first.
        const bool teclado_numerico = e->modifiers() & Qt::KeypadModifier;
        const int k = e->key();
        if (teclado_numerico && k >= Qt::Key_0 && k <= Qt::Key_9)
            return tecla_cobro::Numerico0 + (k - Qt::Key_0);
        // The pad's decimal key sends a period or a comma depending on the keyboard layout; both
        // give the same code.
        if (teclado_numerico && (k == Qt::Key_Period || k == Qt::Key_Comma))
            return tecla_cobro::NumericoDecimal;
        // Ctrl+C and Alt+C are left alone, so only a plain or shifted C is taken.
        if (k == Qt::Key_C && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return tecla_cobro::LetraC;
        if (k == Qt::Key_Backspace)
            return tecla_cobro::Retroceso;
        return -1;
    }
} // namespace

frmTerminarTicketso::frmTerminarTicketso(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTerminarTicketso"));
    setWindowTitle(QStringLiteral("Terminar Ticket"));
    setModal(true);
    // Drawn for 1024 x 768; on a larger touch screen (the room the ticket
    // screen was given, or the screen it opens on) the same, bigger.
    m_factor = factor_sala_tactil(
        sala_pantalla(estado().AnchoPantallaTpv, estado().AltoPantallaTpv, pixelsToTwips(screenArea(this).size())));
    // px and rt multiply by m_factor, so it has to be set before this line and before any control
    // is placed.
    setFixedSize(px(kAnchoCobro), px(kAltoCobro));
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(fondo);
    // Installed before carga and activa run, so that m_cobro asks its questions through real
    // dialogs owned by this window.
    m_cobro.pon_servicios(std::make_shared<ServiciosCobroVentana>(this));

    lvFormaPago = new QTreeWidget(this);
    lvFormaPago->setObjectName(QStringLiteral("lvFormaPago"));
    lvFormaPago->setGeometry(rt(135, 90, 5640, 3615));
    lvFormaPago->setRootIsDecorated(false);
    lvFormaPago->setColumnCount(2);
    lvFormaPago->setHeaderLabels({ QStringLiteral("Forma Pago"), QStringLiteral("Importe") });
    lvFormaPago->setColumnWidth(0, px(3250));
    lvFormaPago->setColumnWidth(1, px(2000));
    lvFormaPago->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    lvFormaPago->setFont(fuente_cobro(m_factor * 24));
    // The position of the clicked item is passed on as the row number, which holds because
    // refresca keeps the list items in the same order as m_cobro.filas().
    connect(lvFormaPago, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* item) { m_cobro.lvFormaPago_ItemClick(lvFormaPago->indexOfTopLevelItem(item)); });

    frmNumeros = new QFrame(this);
    frmNumeros->setObjectName(QStringLiteral("frmNumeros"));
    frmNumeros->setGeometry(rt(5895, 90, 3030, 3660));
    auto boton_teclado = [this](const QString& rotulo, const QRect& r) {
        auto* b = new QPushButton(rotulo, frmNumeros);
        b->setGeometry(r);
        b->setFont(fuente_cobro(m_factor * 24));
        // The keypad never takes the focus, so after a touch it stays where it was, normally on
        // the payment list.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnLimpiar = boton_teclado(QStringLiteral("C"), rt(990, 45, 960, 690));
    btnLimpiar->setObjectName(QStringLiteral("btnLimpiar"));
    btnBorrar = boton_teclado(QString(), rt(1980, 45, 960, 690));
    btnBorrar->setObjectName(QStringLiteral("btnBorrar"));
    btnBorrar->setIcon(themeIcon(QStringLiteral("edit-clear")));
    if (btnBorrar->icon().isNull())
        btnBorrar->setText(QStringLiteral("<"));
    connect(btnLimpiar, &QPushButton::clicked, this, [this] { m_cobro.btnLimpiar_Click(); });
    connect(btnBorrar, &QPushButton::clicked, this, [this] { m_cobro.btnBorrar_Click(); });
    // Tops of the digit rows from the bottom up, as on a numeric pad. For 1, (1 - 1) / 3 = 0 gives
    // 2205, the lowest of the three; for 7, 6 / 3 = 2 gives 765 and 6 % 3 = 0 the left column.
    const int filas[3] = { 2205, 1485, 765 };
    for (int n = 1; n <= 9; ++n)
        btnNumero[n] = boton_teclado(QString::number(n), rt(((n - 1) % 3) * 990, filas[(n - 1) / 3], 960, 690));
    btnNumero[0] = boton_teclado(QStringLiteral("0"), rt(0, 2925, 1950, 690));
    btnNumero[10] = boton_teclado(QStringLiteral("."), rt(1980, 2925, 960, 690));
    // The loop index is what btnNumero_Click receives: 0 to 9 are the digits and 10 is the decimal
    // point.
    for (int n = 0; n <= 10; ++n) {
        btnNumero[n]->setObjectName(QStringLiteral("btnNumero%1").arg(n));
        connect(btnNumero[n], &QPushButton::clicked, this, [this, n] { m_cobro.btnNumero_Click(n); });
    }

    // The index matters beyond the object name: coloca_solo_impresion hides captions 0, 1 and 3
    // and moves 2, 4, 5 and 6, so renumbering one here means changing it there.
    auto etiqueta = [this](int i, const QString& texto, int x, int y, double puntos) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QStringLiteral("etiCampo%1").arg(i));
        l->setFont(fuente_cobro(m_factor * puntos));
        l->move(px(x), px(y));
        l->adjustSize();
        m_etiCampo[i] = l;
    };
    etiqueta(1, QStringLiteral("Cambio:"), 405, 3870, 13.5);
    etiCambio = caja_importe_cobro(this, "etiCambio", Qt::gray, rt(1710, 3780, 2970, 570), m_factor);
    etiqueta(0, QStringLiteral("Total:"), 5040, 3870, 13.5);
    etiTotal = caja_importe_cobro(this, "etiTotal", Qt::black, rt(5940, 3780, 2940, 570), m_factor);
    etiTotal->clear();

    auto casilla = [this](const char* nombre, const QString& texto, int y, bool& valor) {
        auto* c = new QCheckBox(texto, this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setFont(fuente_cobro(m_factor * 13.5));
        // The caption whole: the box widens to its text, within the window.
        QRect r = rt(135, y, 4830, 360);
        // At least the drawn width, more if the caption needs it, but ending 4 pixels short of the
        // window's right edge.
        r.setWidth(std::min(std::max(r.width(), c->sizeHint().width()), px(kAnchoCobro) - r.left() - 4));
        r.setHeight(std::max(r.height(), c->sizeHint().height()));
        c->setGeometry(r);
        // valor refers to a field of m_cobro, which lives as long as the window; a local passed
        // here would dangle. setChecked also emits toggled, so m_refrescando keeps refresca's own
        // updates from being written back as if the user had made them.
        connect(c, &QCheckBox::toggled, this, [this, &valor](bool v) {
            if (!m_refrescando)
                valor = v;
        });
        return c;
    };
    auto lista = [this](const char* nombre, const QRect& r, ListaCobro& modelo) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setGeometry(r);
        c->setFont(fuente_cobro(m_factor * 9.75));
        // activated fires for the user's picks and not for setCurrentIndex, so this connection
        // needs no m_refrescando guard. modelo must be a field of m_cobro here too, as the
        // reference outlives this call.
        connect(c, &QComboBox::activated, this, [&modelo](int i) { modelo.actual = i; });
        return c;
    };
    chkImpresora1 = casilla("chkImpresora1", QStringLiteral("Imprimir en Impresora Tickets 1"), 4455, m_cobro.chkImpresora1);
    etiqueta(2, QStringLiteral("Modelo:"), 135, 4860, 9.75);
    comTicketModelo1 = lista("comTicketModelo1", rt(135, 5085, 3750, 360), m_cobro.comTicketModelo1);
    etiqueta(4, QStringLiteral("Formato Impresión:"), 3915, 4860, 9.75);
    comTicketFormato1 = lista("comTicketFormato1", rt(3915, 5085, 5010, 360), m_cobro.comTicketFormato1);
    chkImpresora2 = casilla("chkImpresora2", QStringLiteral("Imprimir en Impresora Tickets 2"), 5625, m_cobro.chkImpresora2);
    etiqueta(5, QStringLiteral("Modelo:"), 90, 6030, 9.75);
    comTicketModelo2 = lista("comTicketModelo2", rt(90, 6255, 3750, 360), m_cobro.comTicketModelo2);
    etiqueta(6, QStringLiteral("Formato Impresión:"), 3870, 6030, 9.75);
    comTicketFormato2 = lista("comTicketFormato2", rt(3870, 6255, 5010, 360), m_cobro.comTicketFormato2);
    chkCajon = casilla("chkCajon", QStringLiteral("Abrir Cajón Portamonedas"), 6795, m_cobro.chkCajon);
    etiqueta(3, QStringLiteral("Entrega:"), 6480, 7155, 13.5);
    etiEntrega = caja_importe_cobro(this, "etiEntrega", Qt::gray, rt(5985, 7560, 2070, 645), m_factor);

    // Image buttons: the picture above its caption, both inside the button
    // at any size (a caption beside its picture would run over it once the
    // letters grow with the screen).
    auto boton = [this](const char* nombre, const QString& rotulo, const QRect& r, const char* icono) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setText(rotulo);
        b->setGeometry(r);
        b->setIcon(themeIcon(QString::fromLatin1(icono)));
        b->setToolButtonStyle(b->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
        b->setFocusPolicy(Qt::StrongFocus);
        if (m_factor > 1.0) {
            QFont letra = b->font();
            letra.setPointSizeF(letra.pointSizeF() * m_factor);
            b->setFont(letra);
        }
        // A caption wider than the button goes on two lines; the picture
        // takes what the caption leaves of the height.
        const QFontMetrics m(b->font());
        // Split at the last space, so "Guardar Reparto" becomes "Guardar" over "Reparto". The & is
        // left out of the measure because it marks the shortcut and is not drawn. A caption of one
        // word stays on one line.
        const int espacio = rotulo.lastIndexOf(u' ');
        if (espacio > 0 && m.horizontalAdvance(QString(rotulo).remove(u'&')) > r.width() - 12)
            b->setText(rotulo.left(espacio) + u'\n' + rotulo.mid(espacio + 1));
        const int lineas = int(b->text().count(u'\n')) + 1;
        // The picture is square, limited by the width less 12 and by the height left under the
        // caption less 16, but never under 16 pixels. For a 71 x 71 button with one 20-pixel line:
        // min(59, 35) = 35.
        const int lado = std::max(16, std::min(r.width() - 12, r.height() - lineas * m.height() - 16));
        b->setIconSize(QSize(lado, lado));
        return b;
    };
    btnAceptar = boton("btnAceptar", QStringLiteral("&Aceptar"), rt(3450, 7350, 1065, 1065), "dialog-ok");
    btnCancelar = boton("btnCancelar", QStringLiteral("Cancelar"), rt(4725, 7350, 1065, 1065), "dialog-cancel");
    // Both machine buttons lie exactly over btnAceptar and carry its caption, so the cashier sees
    // one accept button whichever path is in use. refresca decides which of them show.
    cmdlcashdro = boton("cmdlcashdro", QStringLiteral("&Aceptar"), btnAceptar->geometry(), "wallet-open");
    cmdlogyc = boton("cmdlogyc", QStringLiteral("&Aceptar"), btnAceptar->geometry(), "wallet-open");
    cmdGuaReparto = boton(
        "cmdGuaReparto", QStringLiteral("Guardar Reparto"), rt(75, 7350, 1545, 1065), "document-save");
    cmdReparto = boton("cmdReparto", QStringLiteral("Reparto"), rt(7350, 7350, 1545, 1065), "go-jump");
    // Hidden explicitly, since otherwise showing the window would show them too; refresca brings
    // them out when m_cobro's flags say so.
    for (QToolButton* b : { cmdlcashdro, cmdlogyc, cmdGuaReparto, cmdReparto })
        b->hide();
    connect(btnAceptar, &QToolButton::clicked, this, [this] { m_cobro.btnAceptar_Click(); });
    connect(btnCancelar, &QToolButton::clicked, this, [this] { m_cobro.btnCancelar_Click(); });
    connect(cmdlcashdro, &QToolButton::clicked, this, [this] { m_cobro.cmdlcashdro_Click(); });
    connect(cmdlogyc, &QToolButton::clicked, this, [this] { m_cobro.cmdlogyc_Click(); });
    connect(cmdReparto, &QToolButton::clicked, this, [this] { m_cobro.cmdReparto_Click(); });
    connect(cmdGuaReparto, &QToolButton::clicked, this, [this] { m_cobro.cmdGuaReparto_Click(); });

    // The keys of the table apply whichever control has the focus.
    for (QWidget* w : findChildren<QWidget*>())
        if (!qobject_cast<QComboBox*>(w))
            w->installEventFilter(this);

    // Connected before carga is called in showEvent, so changes signalled while loading already
    // reach the screen.
    connect(&m_cobro, &CobroTicket::cambiado, this, &frmTerminarTicketso::refresca);
    // Both endings of the payment arrive here, and the dialog's result tells its caller whether
    // the accept was completed.
    connect(&m_cobro, &CobroTicket::cierra, this, [this](bool aceptado) { done(aceptado ? Accepted : Rejected); });
}

frmTerminarTicketso::~frmTerminarTicketso() = default;

// The factor is applied in twips, before the conversion: at 1.5, a 1065-twip button is converted
// as 1597.5 twips.
int frmTerminarTicketso::px(double twips) const { return twipsToPixels(twips * m_factor); }

QRect frmTerminarTicketso::rt(int izquierda, int arriba, int ancho, int alto) const
{
    return QRect(px(izquierda), px(arriba), px(ancho), px(alto));
}

// Print-only layout: the payment controls go and the printer part moves up into their place. It
// moves the controls relative to where they are, so it must run just once, which m_cargada
// ensures.
void frmTerminarTicketso::coloca_solo_impresion()
{
    // Distance from the first printer box (4455) to the top margin (90), 4365 twips. The accept
    // button goes from 7350 to 2985 and ends at 4050, within the new height of 8490 - 4365 = 4125.
    const int d = 4455 - 90;
    for (QWidget* w : std::initializer_list<QWidget*> { lvFormaPago, m_etiCampo[0], m_etiCampo[3], m_etiCampo[1],
             etiTotal, etiEntrega, etiCambio, btnLimpiar, btnBorrar })
        w->hide();
    for (QPushButton* b : btnNumero)
        b->hide();
    for (QWidget* w : std::initializer_list<QWidget*> { chkImpresora1, m_etiCampo[2], m_etiCampo[4], m_etiCampo[5],
             m_etiCampo[6], comTicketModelo1, comTicketFormato1, chkImpresora2, comTicketModelo2, comTicketFormato2,
             chkCajon, btnAceptar, btnCancelar })
        w->move(w->x(), w->y() - px(d));
    setFixedSize(width(), px(kAltoCobro - d));
}

void frmTerminarTicketso::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A show event can come again, for instance when the window is restored after being minimised;
    // loading a second time would redo the set-up over a payment in progress.
    if (m_cargada)
        return;
    m_cargada = true;
    m_cobro.carga();
    if (m_cobro.solo_impresion())
        coloca_solo_impresion();
    // Centred only after coloca_solo_impresion has settled the height. The lower limit of 0 keeps
    // the top left corner on the screen when the window is larger than the area.
    if (const QRect g = screenArea(this); !g.isEmpty())
        move(g.x() + std::max(0, (g.width() - width()) / 2), g.y() + std::max(0, (g.height() - height()) / 2));
    // Copied again because the print-only layout moves btnAceptar but not the two machine buttons
    // placed over it.
    for (QToolButton* b : { cmdlogyc, cmdlcashdro })
        b->setGeometry(btnAceptar->geometry());
    refresca();
    // Waits for the event loop, so that activa starts after this show event is finished. With this
    // as the context object, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (lvFormaPago->isVisible())
            lvFormaPago->setFocus();
        m_cobro.activa();
    });
}

void frmTerminarTicketso::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Puts the focus back on the list when the window becomes active again, as after one of the
    // modal dialogs. In the print-only layout the list is hidden and the focus stays where it is.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_cargada && lvFormaPago->isVisible())
        lvFormaPago->setFocus();
}

void frmTerminarTicketso::refresca()
{
    // Stays set until the last line so the tick boxes ignore their own toggled signals; an early
    // return added in between would leave them deaf to the user.
    m_refrescando = true;
    const auto& filas = m_cobro.filas();
    // The items are rebuilt only when the number of rows changes; otherwise their texts are
    // rewritten in place, so typing an amount does not clear the list at each key.
    if (lvFormaPago->topLevelItemCount() != int(filas.size())) {
        lvFormaPago->clear();
        for (size_t i = 0; i < filas.size(); ++i) {
            auto* item = new QTreeWidgetItem(lvFormaPago);
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    for (int i = 0; i < int(filas.size()); ++i) {
        QTreeWidgetItem* item = lvFormaPago->topLevelItem(i);
        item->setText(0, filas[i].nombre);
        item->setText(1, filas[i].importe);
        // Measured from the list's own font each time, not from the item's last one, so a
        // shortened amount regains its size.
        item->setFont(1, fuente_que_cabe(lvFormaPago->font(), filas[i].importe, lvFormaPago->columnWidth(1) - 12));
    }
    // With no rows there is no item to make current. The blocker lets the highlight follow m_cobro
    // without the list reporting it as a change.
    if (!filas.empty()) {
        const QSignalBlocker bloqueo(lvFormaPago);
        lvFormaPago->setCurrentItem(lvFormaPago->topLevelItem(m_cobro.fila_seleccionada()));
    }
    pon_importe(etiTotal, m_cobro.etiTotal, 24 * m_factor);
    pon_importe(etiEntrega, m_cobro.etiEntrega, 24 * m_factor);
    pon_importe(etiCambio, m_cobro.etiCambio, 24 * m_factor);
    chkImpresora1->setChecked(m_cobro.chkImpresora1);
    chkImpresora2->setChecked(m_cobro.chkImpresora2);
    chkCajon->setChecked(m_cobro.chkCajon);
    llena_lista_cobro(comTicketModelo1, m_cobro.comTicketModelo1);
    llena_lista_cobro(comTicketModelo2, m_cobro.comTicketModelo2);
    llena_lista_cobro(comTicketFormato1, m_cobro.comTicketFormato1);
    llena_lista_cobro(comTicketFormato2, m_cobro.comTicketFormato2);
    cmdReparto->setVisible(m_cobro.reparto_visible);
    cmdGuaReparto->setVisible(m_cobro.reparto_visible);
    cmdlogyc->setVisible(m_cobro.cmdlogyc_visible);
    cmdlcashdro->setVisible(m_cobro.cmdlcashdro_visible);
    // cmdlogyc is created later and so lies above cmdlcashdro in the same spot; raising it makes
    // cmdlcashdro the one on top if both flags are set.
    if (m_cobro.cmdlcashdro_visible)
        cmdlcashdro->raise();
    frmNumeros->setEnabled(m_cobro.teclado_habilitado);
    btnAceptar->setEnabled(m_cobro.aceptar_habilitado);
    m_refrescando = false;
}

// Returns true when the key was used, and the callers then stop it there. Enter and Escape go to
// Form_KeyPress, the remaining codes to Form_KeyDown; a negative code means the key is not one of
// ours.
bool frmTerminarTicketso::atiende_tecla(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        m_cobro.Form_KeyPress(tecla_cobro::Intro);
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        m_cobro.Form_KeyPress(tecla_cobro::Escape);
        return true;
    }
    const int codigo = codigo_tecla_cobro(e);
    if (codigo < 0)
        return false;
    m_cobro.Form_KeyDown(codigo);
    return true;
}

// Tried before QDialog, which would otherwise give Enter to its default push button, possibly one
// of the keypad.
void frmTerminarTicketso::keyPressEvent(QKeyEvent* e)
{
    if (!atiende_tecla(e))
        QDialog::keyPressEvent(e);
}

// Sees a key before the focused control does. Returning true ends the event, so a used key neither
// acts on that control nor travels up to keyPressEvent to be counted twice. Drop-downs have no
// filter and keep their own keys.
bool frmTerminarTicketso::eventFilter(QObject* objeto, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && atiende_tecla(static_cast<QKeyEvent*>(e)))
        return true;
    return QDialog::eventFilter(objeto, e);
}

// The base handler is deliberately not called: QDialog answers a close with reject(), which here
// means a cancel, so the title bar's close button would cancel the payment.
void frmTerminarTicketso::closeEvent(QCloseEvent* e)
{
    // Only the accept and the cancel close the window.
    if (!m_cobro.cerrada())
        e->ignore();
}

// While the payment is open, a rejection is handed to m_cobro as a press of Cancelar; the window
// then goes only if cierra is emitted.
void frmTerminarTicketso::reject()
{
    if (m_cobro.cerrada())
        QDialog::reject();
    else
        m_cobro.btnCancelar_Click();
}

// ---- The error dialog ----

frmCashDroERROR::frmCashDroERROR(QWidget* parent)
    : QDialog(parent)
{
    // The answer of this dialog is bolCobrado, which confirma_cobro_maquina reads by property
    // name, so both places must keep the same name.
    setObjectName(QStringLiteral("frmCashDroERROR"));
    setWindowTitle(QStringLiteral("Dialog Caption"));
    setModal(true);
    setFixedSize(twipsToPixels(6000), twipsToPixels(3600));
    setAutoFillBackground(true);
    auto* panel = new QFrame(this);
    panel->setGeometry(rectFromTwips(240, 240, 5520, 1800));
    panel->setFrameShape(QFrame::Panel);
    auto* imgCashDro = new QLabel(panel);
    imgCashDro->setObjectName(QStringLiteral("imgCashDro"));
    imgCashDro->setGeometry(rectFromTwips(120, 120, 5280, 1560));
    imgCashDro->setAlignment(Qt::AlignCenter);
    const QIcon icono = themeIcon(QStringLiteral("dialog-warning"));
    if (!icono.isNull())
        imgCashDro->setPixmap(icono.pixmap(twipsToPixels(1400)));
    else
        imgCashDro->setText(QStringLiteral("CashDro"));
    cmdlCasDdro = new QPushButton(QStringLiteral("&COBRADO"), this);
    cmdlCasDdro->setObjectName(QStringLiteral("cmdlCasDdro"));
    cmdlCasDdro->setGeometry(rectFromTwips(600, 2280, 2160, 1080));
    cmdlCasDdro->setIcon(themeIcon(QStringLiteral("dialog-ok")));
    btnCancelar = new QPushButton(QStringLiteral("C&ANCELAR"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setGeometry(rectFromTwips(3240, 2280, 2160, 1080));
    btnCancelar->setIcon(themeIcon(QStringLiteral("dialog-cancel")));
    connect(cmdlCasDdro, &QPushButton::clicked, this, &frmCashDroERROR::cmdlCasDdro_Click);
    connect(btnCancelar, &QToolButton::clicked, this, &frmCashDroERROR::btnCancelar_Click);
    // Drawn for 1024 x 768: on a larger touch screen the same window, bigger.
    const double factor = factor_pantalla_tactil(this);
    escala_controles_tactiles(this, factor);
    // size() is still the unscaled size fixed above, so the factor is applied once; multiplying
    // again later would enlarge the window twice.
    setFixedSize(size() * factor);
    // The picture is made again at the larger size, as the earlier pixmap has a fixed number of
    // pixels. If 1400 twips give 93 pixels, a factor of 1.5 gives 139.5, rounded to 140.
    if (!icono.isNull())
        imgCashDro->setPixmap(icono.pixmap(int(std::lround(twipsToPixels(1400) * factor))));
    tmrParpadear = new QTimer(this);
    // Two ticks make a full blink, so the background goes through black and red once a second.
    tmrParpadear->setInterval(500);
    connect(tmrParpadear, &QTimer::timeout, this, &frmCashDroERROR::tmrParpadear_Timer);
    tmrParpadear->start();
}

void frmCashDroERROR::cmdlCasDdro_Click()
{
    // Set before accept(), which ends the modal run and lets the caller read the answer.
    bolCobrado = true;
    accept();
}

void frmCashDroERROR::btnCancelar_Click()
{
    bolCobrado = false;
    reject();
}

void frmCashDroERROR::tmrParpadear_Timer()
{
    QPalette p = palette();
    // Any colour but black turns black, and black turns red. The first tick therefore takes the
    // normal background to black, and from then on it alternates between the two.
    p.setColor(QPalette::Window, p.color(QPalette::Window) != QColor(Qt::black) ? QColor(Qt::black) : QColor(255, 0, 0));
    setPalette(p);
}

// ---- Services on screen ----

QString ServiciosCobroVentana::elige_cliente_ticket()
{
    // When the form is not available the answer is empty, the same as a cancelled choice.
    if (!hay_formulario(QStringLiteral("frmClienteTicket")))
        return {};
    std::unique_ptr<QWidget> w = crea_formulario_propio(QStringLiteral("frmClienteTicket"));
    // The flags must be passed along: setParent with a parent alone would turn the form into a
    // child drawn inside the payment window. The unique_ptr still deletes it on return, and Qt
    // then removes it from the parent's children.
    if (m_padre)
        w->setParent(m_padre, w->windowFlags() | Qt::Dialog);
    muestra_modal(w.get());
    // Read while the form still exists. If it has no such property the variant is invalid and the
    // text comes out empty.
    return w->property("Resultado1").toString();
}

bool ServiciosCobroVentana::confirma_cobro_maquina()
{
    // Without the dialog nobody can confirm, so the collection counts as not made.
    if (!hay_formulario(QStringLiteral("frmCashDroERROR")))
        return false;
    std::unique_ptr<QWidget> w = crea_formulario_propio(QStringLiteral("frmCashDroERROR"));
    if (m_padre)
        w->setParent(m_padre, w->windowFlags() | Qt::Dialog);
    muestra_modal(w.get());
    // False unless the cashier pressed &COBRADO, since a missing or unset property also converts
    // to false.
    return w->property("bolCobrado").toBool();
}

} // namespace vq::pos
