/*
 * Builds the widgets that listing windows share and carries such a window through its first show,
 * its keys, its long runs and its close. The crea_ methods fill the widget pointers that the later
 * methods use without a null check, so a derived window must call them before it is shown or
 * starts a run. A run lies between empieza_ejecucion and termina_ejecucion, with avance called in
 * between to draw progress and let events in. Those events cannot stop the run themselves: they
 * set m_cancelar and m_cerrar, which avance and termina_ejecucion act on.
 */
#include "reports/ventanalistado.h"

#include "controls/briskobutton.h"
#include "core/dialogoimprimir.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/utilidades.h"
#include "devices/impresoras.h"
#include "devices/salidatickets.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/mensajeestado.h"
#include "forms/ventanas.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/windowservices.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vq::informes {

std::optional<FuenteElegida> elige_fuente_control(const QWidget* desde, bool conserva_al_salir)
{
    const QFont actual = desde->font();
    FontChoice inicial;
    inicial.family = actual.family();
    inicial.pointSize = actual.pointSizeF();
    inicial.bold = actual.bold();
    inicial.italic = actual.italic();
    inicial.underline = actual.underline();
    inicial.strikeOut = actual.strikeOut();
    const QColor texto = desde->palette().color(QPalette::Text);
    // Red sits in the low byte, green in the next and blue in the third, so (255, 128, 0) becomes
    // 0x0080FF. The unpacking at the end of the function must keep the same order.
    inicial.color = uint32_t(texto.red()) | uint32_t(texto.green()) << 8 | uint32_t(texto.blue()) << 16;
    std::optional<FontChoice> elegida = services().chooseFont(inicial);
    if (!elegida && conserva_al_salir)
        elegida = inicial;
    if (!elegida)
        return std::nullopt;
    FuenteElegida r;
    r.fuente = QFont(elegida->family);
    // QFont reports a point size of -1 when the font was sized in pixels, and that value comes
    // back here when the starting choice is kept. setPointSizeF takes only sizes above zero, hence
    // the 8 points.
    r.fuente.setPointSizeF(elegida->pointSize > 0 ? elegida->pointSize : 8.0);
    r.fuente.setBold(elegida->bold);
    r.fuente.setItalic(elegida->italic);
    r.fuente.setUnderline(elegida->underline);
    r.fuente.setStrikeOut(elegida->strikeOut);
    r.color = QColor(int(elegida->color & 0xFF), int((elegida->color >> 8) & 0xFF), int((elegida->color >> 16) & 0xFF));
    return r;
}

// Changes only the Text role of the palette, the one elige_fuente_control reads, so a dialog
// opened again from this control starts from the colour set here.
void aplica_fuente_control(QWidget* control, const FuenteElegida& f)
{
    control->setFont(f.fuente);
    QPalette p = control->palette();
    p.setColor(QPalette::Text, f.color);
    control->setPalette(p);
    control->update();
}

VentanaListado::VentanaListado(QWidget* parent)
    : QWidget(parent)
{
    // An accepted close deletes the window, so no pointer to it may be used afterwards. closeEvent
    // refuses the close during a run, which keeps the object alive under the running code.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without tracking, mouseMoveEvent would arrive only while a mouse button is held down.
    setMouseTracking(true);
}

void VentanaListado::crea_barra()
{
    toolListados = new QToolBar(this);
    toolListados->setObjectName(QStringLiteral("toolListados"));
    toolListados->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

// Needs the toolbar from crea_barra. The visible text comes from `rotulo`, and b.rotulo is not
// read here. The click handler holds its own copy of the key, so `b` need not outlive the call.
QAction* VentanaListado::agrega_boton(const QString& rotulo, const BotonListado& b)
{
    QAction* a = toolListados->addAction(rotulo);
    const QString clave = QString::fromUtf8(b.clave);
    a->setObjectName(clave);
    a->setToolTip(QString::fromUtf8(b.ayuda));
    setThemeIcon(a, QString::fromUtf8(b.icono), rotulo);
    connect(a, &QAction::triggered, this, [this, clave] { pulsa_boton(clave); });
    return a;
}

QBoxLayout* VentanaListado::crea_copias(int maximo, bool repite)
{
    bdCampo0 = new QLineEdit(QStringLiteral("1"), this);
    bdCampo0->setObjectName(QStringLiteral("bdCampo0"));
    // The length limit is the number of digits of `maximo`: 99 allows two characters, 100 allows
    // three.
    bdCampo0->setMaxLength(QString::number(maximo).size());
    // Room for one digit more than can be typed, plus 12 pixels, and never narrower than 300
    // twips.
    bdCampo0->setMaximumWidth(std::max(twipsToPixels(300),
        bdCampo0->fontMetrics().horizontalAdvance(QString(bdCampo0->maxLength() + 1, QLatin1Char('0'))) + 12));
    bdCampo0->installEventFilter(this);
    // The arrows beside the box step it.
    UpDown1 = new QWidget(this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    auto* pila = new QVBoxLayout(UpDown1);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(0);
    // The step 1 comes first because the layout stacks from the top: the up arrow goes above the
    // down arrow.
    for (const int paso : { 1, -1 }) {
        auto* b = new QToolButton(UpDown1);
        b->setObjectName(paso > 0 ? QStringLiteral("UpDown1_arriba") : QStringLiteral("UpDown1_abajo"));
        b->setArrowType(paso > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(repite);
        b->setFixedSize(twipsToPixels(255), twipsToPixels(150));
        pila->addWidget(b);
        // The clamp comes after the step. With a `maximo` of 99, down from 1 stays at 1, up from
        // 99 stays at 99, and down from 5 gives 4.
        connect(b, &QToolButton::clicked, this, [this, paso, maximo] {
            bdCampo0->setText(QString::number(std::clamp(texto_a_entero(bdCampo0->text()) + paso, 1, maximo)));
        });
    }
    auto* copias = new QHBoxLayout;
    copias->setSpacing(0);
    copias->addWidget(bdCampo0);
    copias->addWidget(UpDown1);
    copias->addStretch(1);
    return copias;
}

QBoxLayout* VentanaListado::crea_impresora()
{
    comImpresora = new QComboBox(this);
    comImpresora->setObjectName(QStringLiteral("comImpresora"));
    // The width follows the 14 characters set below and not the longest printer name, so a long
    // name does not widen the row.
    comImpresora->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comImpresora->setMinimumContentsLength(14);
    btnPropiedades = new QPushButton(this);
    btnPropiedades->setObjectName(QStringLiteral("btnPropiedades"));
    btnPropiedades->setToolTip(QStringLiteral("Propiedades de la impresora"));
    btnPropiedades->setIcon(themeIcon(QStringLiteral("document-properties")));
    btnPropiedades->setEnabled(false);
    // `activated` fires only for a choice made by the user. When carga_impresoras fills the box
    // and sets its index, selecciona_impresora is not called.
    connect(comImpresora, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            selecciona_impresora(comImpresora->itemText(i));
    });
    connect(btnPropiedades, &QPushButton::clicked, this, [this] {
        // However the dialog closes, the current printer keeps the orientation it holds.
        int orientacion = impresora_actual().orientacion;
        services().printerSetup(comImpresora->currentText(), &orientacion);
        impresora_actual().orientacion = orientacion;
        services().processEvents();
    });
    auto* fila = new QHBoxLayout;
    fila->addWidget(comImpresora, 1);
    fila->addWidget(btnPropiedades);
    return fila;
}

void VentanaListado::crea_teclado(const QString& ayuda)
{
    auto* teclado = new controls::BriskoButton(this, QStringLiteral("btnTeclado"));
    teclado->setObjectName(QStringLiteral("btnTeclado"));
    teclado->setCaption(QStringLiteral("Teclado"));
    if (!ayuda.isEmpty())
        teclado->setToolTip(ayuda);
    // A twip is 1/1440 of an inch, so at 96 dpi this is about 80 by 27 pixels.
    teclado->setMinimumSize(twipsToPixels(1200), twipsToPixels(400));
    btnTeclado = teclado;
}

void VentanaListado::crea_lista()
{
    QFont courier(QStringLiteral("Courier New"));
    // Where Courier New is not installed, the hint makes Qt look for another typewriter font.
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPointSize(9);
    lvListados = new QTreeWidget(this);
    lvListados->setObjectName(QStringLiteral("lvListados"));
    lvListados->setRootIsDecorated(false);
    // Lets the view measure one row and use its height for the rest, which matters in long lists.
    // Rows of different heights would be drawn wrongly.
    lvListados->setUniformRowHeights(true);
    lvListados->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvListados->setFont(courier);
    lvListados->setColumnCount(0);
    // Clickable sections only emit a signal; sorting is not switched on here and needs a handler
    // for that signal.
    lvListados->header()->setSectionsClickable(true);
    lvListados->header()->setStretchLastSection(false);
}

void VentanaListado::crea_progreso()
{
    pbListados = new QProgressBar(this);
    pbListados->setObjectName(QStringLiteral("pbListados"));
    pbListados->setRange(0, 100);
    pbListados->setVisible(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setVisible(false);
    // The click only raises the flag. The run goes on until its next call to avance returns false.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { m_cancelar = true; });
}

// Can be called again to refresh the list, as it starts by emptying it. With no printer installed
// the box stays empty and the properties button disabled.
void VentanaListado::carga_impresoras()
{
    comImpresora->clear();
    btnPropiedades->setEnabled(false);
    if (!hay_impresoras_instaladas())
        return;
    const QString actual = nombre_impresora_actual();
    int elegida = 0;
    for (const ImpresoraInstalada& i : impresoras_sistema().lista()) {
        // Before addItem, count() is the index the new entry will take: a match on the third
        // printer gives 2. If no name matches, the first entry is chosen.
        if (i.DeviceName == actual)
            elegida = comImpresora->count();
        comImpresora->addItem(i.DeviceName);
    }
    comImpresora->setCurrentIndex(comImpresora->count() > 0 ? elegida : -1);
    btnPropiedades->setEnabled(true);
}

// The m_ejecutando test is needed because avance handles events, so a second request can arrive
// while a run is still on the stack. On false nothing has changed, and the caller must not go on
// to termina_ejecucion.
bool VentanaListado::empieza_ejecucion()
{
    if (m_ejecutando || !estado().BaseDatosEmpresa)
        return false;
    m_ejecutando = true;
    m_cancelar = false;
    m_reloj.start();
    pbListados->setValue(0);
    services().setBusy(true);
    return true;
}

// Must follow each successful empieza_ejecucion, also when the run was cancelled, or the window
// stays busy and refuses to close. m_ejecutando is cleared first because closeEvent checks it. The
// pending close is queued so that the caller finishes its own code before the window is deleted.
void VentanaListado::termina_ejecucion()
{
    m_ejecutando = false;
    pbListados->setVisible(false);
    btnCancelar->setVisible(false);
    services().setBusy(false);
    // Closed while it ran: the run stopped first.
    if (m_cerrar)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

bool VentanaListado::avance(int porcentaje)
{
    // Calls closer than 100 ms apart cost almost nothing and draw nothing. With calls at 40, 90
    // and 130 ms only the third updates the bar, and a run shorter than that never shows it.
    if (m_reloj.elapsed() < 100)
        return !m_cancelar;
    m_reloj.restart();
    if (!pbListados->isVisible()) {
        pbListados->setVisible(true);
        btnCancelar->setVisible(true);
    }
    pbListados->setValue(porcentaje);
    // Key presses, clicks and closes are handled inside this call, so m_cancelar may have changed
    // by the time it is read below.
    QApplication::processEvents();
    return !m_cancelar;
}

// Keep this in step with keyPressEvent: a key handled there but missing here can be taken first by
// a shortcut.
bool VentanaListado::es_tecla_ventana(const QKeyEvent* k) const
{
    switch (k->key()) {
    case Qt::Key_F5:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        // The modifiers must be Ctrl alone, so Ctrl+Shift+S does not match. The keys above match
        // with any modifier.
        return k->modifiers() == Qt::ControlModifier && (k->key() == Qt::Key_S || k->key() == Qt::Key_F);
    }
}

void VentanaListado::abre_teclado(bool tab_sin_caja)
{
    // Declared outside the try so that the delete at the end also runs after an exception;
    // deleting a null pointer does nothing.
    QWidget* teclado = nullptr;
    try {
        teclado = crea_formulario(QStringLiteral("frmTeclado"));
        pon_entrada(teclado, EntradaVentana::modelo, 2);
        teclado->setProperty("TextoInicial", m_cuadroTeclado ? m_cuadroTeclado->text() : QString());
        muestra_modal(teclado);
        if (lee_salida(teclado, SalidaVentana::Eleccion).toBool() && (m_cuadroTeclado || tab_sin_caja)) {
            if (m_cuadroTeclado) {
                m_cuadroTeclado->setText(lee_salida(teclado, SalidaVentana::Resultado1).toString());
                // The focus goes to the box before the Tab is sent, so that the Tab leaves from
                // that box and not from wherever the focus was.
                m_cuadroTeclado->setFocus();
            }
            envia_teclas(QStringLiteral("{TAB}"));
        }
    } catch (const std::exception& e) {
        // An exception ends here in both cases: with trapping on it is dropped silently, with
        // trapping off it is shown.
        if (!estado().CapturaErrores)
            muestra_error(e);
    }
    delete teclado;
}

bool VentanaListado::event(QEvent* e)
{
    // The window's own keys win over the main window's shortcuts (Ctrl+S
    // there leaves the program).
    if (e->type() == QEvent::ShortcutOverride && es_tecla_ventana(static_cast<QKeyEvent*>(e))) {
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // firing the shortcut.
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

void VentanaListado::mouseMoveEvent(QMouseEvent* e)
{
    // Over the window itself, not over a control: the hint goes.
    borra_mensaje_estado();
    QWidget::mouseMoveEvent(e);
}

void VentanaListado::keyPressEvent(QKeyEvent* e)
{
    if (m_ejecutando) {
        if (e->key() == Qt::Key_Escape)
            m_cancelar = true;
        // During a run the other keys are swallowed, so F5 or a print key cannot start work on top
        // of it.
        return;
    }
    switch (e->key()) {
    case Qt::Key_F5:
        ejecuta();
        return;
    case Qt::Key_F8:
        imprime();
        return;
    case Qt::Key_F9:
        imprime_seleccion();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        tecla_intro_tabulador(13);
        return;
    case Qt::Key_Escape:
        tecla_intro_tabulador(27);
        return;
    default:
        break;
    }
    if (e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_S) {
        close();
        return;
    }
    // Returning without the base call leaves the event accepted, so Ctrl+F does not pass on to the
    // parent widget.
    if (e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_F)
        return;
    QWidget::keyPressEvent(e);
}

// A close during a run is refused but remembered: m_cancelar stops the run and m_cerrar makes
// termina_ejecucion ask for the close again.
void VentanaListado::closeEvent(QCloseEvent* e)
{
    if (m_ejecutando) {
        m_cancelar = true;
        m_cerrar = true;
        e->ignore();
        return;
    }
    services().setBusy(false);
    QWidget::closeEvent(e);
}

// The work after the base call is done once, on the first show. The key filter goes on the child
// widgets that exist at that moment, so a control created later needs its own.
void VentanaListado::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_mostrado)
        return;
    // Set before prepara, so a further show event arriving during the set-up does not start it
    // again.
    m_mostrado = true;
    if (!m_cargado && !prepara()) {
        rehusa_apertura(this);
        return;
    }
    // The screen's width less 200 twips, its height less 1900.
    if (const QScreen* pantalla = screen()) {
        const QRect zona = pantalla->availableGeometry();
        // On an available area of 1920 by 1040 pixels at 96 dpi this gives about 1907 by 913. The
        // minimum size hint wins on a small screen.
        resize(std::max(minimumSizeHint().width(), zona.width() - twipsToPixels(200)),
            std::max(minimumSizeHint().height(), zona.height() - twipsToPixels(1900)));
    }
    try {
        centra_formulario(this, true);
    } catch (const std::exception&) {
        // Without the main window the window stays where it was put.
    }
    // Comes before the loop that clears selections, which spares the box that has the focus.
    enfoca_inicio();
    // Keys reach the window before its controls.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != lvListados->viewport())
            w->installEventFilter(this);
    for (QLineEdit* caja : findChildren<QLineEdit*>())
        if (!caja->hasFocus())
            caja->deselect();
}

} // namespace vq::informes
