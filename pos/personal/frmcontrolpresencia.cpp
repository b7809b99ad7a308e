/*
 * Runs one clocking from the waiter's square to the recorded event. The constructor builds the
 * controls at their base size, scales them, then loads the reasons and the waiters and draws page
 * 0. s_Click is the gate: it turns the page on an arrow, otherwise checks the typed PIN, and only
 * then fixes the moment and shows the operation panel. CmdOperacion_Click records that waiter,
 * moment and observations and closes the window. m_slots holds the pages one after another, while
 * m_s holds just the buttons of the page drawn; m_PaginaActual ties the two together.
 */
#include "pos/personal/frmcontrolpresencia.h"

#include "controls/briskobutton.h"
#include "core/errores.h"
#include "platform/windowservices.h"
#include "pos/dialogos/dialogotactil.h"
#include "pos/dialogos/frmteclado.h"
#include "pos/personal/frminformecontrolpersonal.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace vq::pos {

namespace {
    QFont fuente_presencia(const QString& familia, double puntos, bool negrita = false)
    {
        QFont f(familia);
        f.setPointSizeF(puntos);
        f.setBold(negrita);
        return f;
    }

    const QString kArialRounded = QStringLiteral("Arial Rounded MT Bold");

    controls::BriskoButton* boton_plano(const QString& nombre, const QString& texto, QWidget* padre, const QRect& sitio,
        controls::OleColor fondo = 0xC0C0C0, controls::OleColor letra = 0)
    {
        auto* b = new controls::BriskoButton(padre);
        b->setObjectName(nombre);
        b->setCaption(texto);
        b->setBackColor(fondo);
        b->setForeColor(letra);
        b->setGeometry(sitio);
        return b;
    }
} // namespace

frmControlPresencia::frmControlPresencia(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmControlPresencia"));
    setWindowTitle(QStringLiteral("Control de Personal"));
    setModal(true);
    setFixedSize(873, 703);

    m_p = new QWidget(this);
    m_p->setObjectName(QStringLiteral("p"));
    m_p->setGeometry(15, 10, kColumnasPresencia * kLadoBotonPresencia, kFilasPresencia * kLadoBotonPresencia);

    m_cmdAtras = boton_plano(QStringLiteral("cmdAtras"), QStringLiteral("Anterior"), m_p, {}, kColorFlechaPresencia);
    m_cmdAtras->hide();
    connect(m_cmdAtras, &controls::BriskoButton::Click, this, [this] { cmdAtras_Click(); });
    m_cmdAdelante
        = boton_plano(QStringLiteral("cmdAdelante"), QStringLiteral("Siguiente"), m_p, {}, kColorFlechaPresencia);
    m_cmdAdelante->hide();
    connect(m_cmdAdelante, &controls::BriskoButton::Click, this, [this] { cmdAdelante_Click(); });

    // The keypad.
    m_Picture1 = new QWidget(this);
    m_Picture1->setObjectName(QStringLiteral("Picture1"));
    m_Picture1->setGeometry(335, 325, 196, 237);
    m_t = new QLineEdit(m_Picture1);
    m_t->setObjectName(QStringLiteral("t"));
    m_t->setEchoMode(QLineEdit::Password);
    // Read-only stops typing from a real keyboard; btnNumero_Click still fills the field, since
    // setText is not held back by it.
    m_t->setReadOnly(true);
    m_t->setFont(fuente_presencia(QStringLiteral("MS Sans Serif"), 30, true));
    m_t->setStyleSheet(QStringLiteral("background-color: black; color: white;"));
    m_t->setGeometry(0, 0, 196, 37);
    const int filas[3][3] = { { 7, 8, 9 }, { 4, 5, 6 }, { 1, 2, 3 } };
    // Indexed by digit, not by place: 8 sits at f = 0, c = 1, so its key goes to x 66, y 42 and is
    // stored in m_btnNumero[8].
    m_btnNumero.resize(10);
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 3; ++c) {
            const int d = filas[f][c];
            auto* b = new QPushButton(QString::number(d), m_Picture1);
            b->setGeometry(c * 66, 42 + f * 48, 64, 46);
            m_btnNumero[d] = b;
        }
    m_btnNumero[0] = new QPushButton(QStringLiteral("0"), m_Picture1);
    m_btnNumero[0]->setGeometry(0, 186, 130, 46);
    for (int d = 0; d < 10; ++d) {
        QPushButton* b = m_btnNumero[d];
        b->setObjectName(QStringLiteral("btnNumero_%1").arg(d));
        b->setFont(fuente_presencia(QStringLiteral("MS Sans Serif"), 24, true));
        b->setStyleSheet(QStringLiteral("background-color: rgb(224, 224, 224);"));
        connect(b, &QPushButton::clicked, this, [this, d] { btnNumero_Click(d); });
    }
    m_btnLimpiar = new QPushButton(QStringLiteral("C"), m_Picture1);
    m_btnLimpiar->setObjectName(QStringLiteral("btnLimpiar"));
    m_btnLimpiar->setGeometry(132, 186, 64, 46);
    connect(m_btnLimpiar, &QPushButton::clicked, this, [this] { btnLimpiar_Click(); });

    // The operation panel.
    m_frmAlta = new QFrame(this);
    m_frmAlta->setObjectName(QStringLiteral("frmAlta"));
    m_frmAlta->setGeometry(15, 260, 831, 326);
    m_frmAlta->hide();
    auto etiqueta = [this](const QString& texto, const QRect& sitio, double puntos, bool centrada) {
        auto* l = new QLabel(texto, m_frmAlta);
        l->setFont(fuente_presencia(kArialRounded, puntos));
        l->setGeometry(sitio);
        if (centrada)
            l->setAlignment(Qt::AlignCenter);
        return l;
    };
    etiqueta(QStringLiteral("EMPLEADO"), { 35, 10, 366, 20 }, 12, false)->setObjectName(QStringLiteral("Label1"));
    etiqueta(QStringLiteral("HORA"), { 440, 15, 366, 20 }, 12, false)->setObjectName(QStringLiteral("Label2"));
    m_lblEmpleado = etiqueta({}, { 30, 35, 366, 31 }, 18, true);
    m_lblEmpleado->setObjectName(QStringLiteral("lblEmpleado"));
    m_lblHora = etiqueta({}, { 440, 35, 366, 31 }, 18, true);
    m_lblHora->setObjectName(QStringLiteral("lblHora"));
    m_cmdPlantilla = new QComboBox(m_frmAlta);
    m_cmdPlantilla->setObjectName(QStringLiteral("cmdPlantilla"));
    m_cmdPlantilla->setFont(fuente_presencia(kArialRounded, 15.75));
    m_cmdPlantilla->setGeometry(25, 80, 686, 31);
    // activated fires on the user's choice only, so the setCurrentIndex in llena_motivos does not
    // overwrite the observations.
    connect(m_cmdPlantilla, &QComboBox::activated, this, [this] { cmdPlantilla_Click(); });
    auto* agregar = boton_plano(
        QStringLiteral("cmdAgregar"), QStringLiteral("+"), m_frmAlta, { 725, 80, 31, 31 }, kColorDentro, 0xFFFFFF);
    connect(agregar, &controls::BriskoButton::Click, this, [this] { cmdAgregar_Click(); });
    auto* eliminar = boton_plano(
        QStringLiteral("cmdEliminar"), QStringLiteral("-"), m_frmAlta, { 770, 80, 31, 31 }, kColorFuera, 0xFFFFFF);
    connect(eliminar, &controls::BriskoButton::Click, this, [this] { cmdEliminar_Click(); });
    m_txtObservaciones = new QLineEdit(m_frmAlta);
    m_txtObservaciones->setObjectName(QStringLiteral("txtObservaciones"));
    m_txtObservaciones->setMaxLength(250);
    m_txtObservaciones->setFont(fuente_presencia(kArialRounded, 15.75));
    m_txtObservaciones->setGeometry(25, 125, 776, 101);
    // Element 0 lies over element 1: the panel offers exactly one operation.
    m_CmdOperacion[1] = boton_plano(
        QStringLiteral("CmdOperacion_1"), kSalida, m_frmAlta, { 220, 230, 371, 76 }, kColorFuera, 0xFFFFFF);
    // Created second, it is stacked above element 1, and its span from 215 to 591 covers the
    // other's from 220 to 591. Hiding it is enough to uncover Salida.
    m_CmdOperacion[0] = boton_plano(
        QStringLiteral("CmdOperacion_0"), kEntrada, m_frmAlta, { 215, 230, 376, 76 }, kColorDentro, 0xFFFFFF);
    for (int i = 0; i < 2; ++i) {
        m_CmdOperacion[i]->setFont(fuente_presencia(kArialRounded, 36));
        connect(m_CmdOperacion[i], &controls::BriskoButton::Click, this, [this, i] { CmdOperacion_Click(i); });
    }
    auto* teclado
        = boton_plano(QStringLiteral("btnTeclado"), QStringLiteral("Teclado"), m_frmAlta, { 715, 230, 86, 76 });
    connect(teclado, &controls::BriskoButton::Click, this, [this] { btnTeclado_Click(); });

    // The message strip.
    m_frameMensaje = new QFrame(this);
    m_frameMensaje->setObjectName(QStringLiteral("frameMensaje"));
    m_frameMensaje->setGeometry(90, 260, 681, 71);
    m_frameMensaje->setAutoFillBackground(true);
    m_frameMensaje->hide();
    m_lblTexto = new QLabel(m_frameMensaje);
    m_lblTexto->setObjectName(QStringLiteral("lblTexto"));
    m_lblTexto->setAlignment(Qt::AlignCenter);
    m_lblTexto->setFont(fuente_presencia(QStringLiteral("MS Reference Sans Serif"), 24, true));
    m_lblTexto->setGeometry(15, 20, 656, 36);
    m_tmrMensaje.setSingleShot(true);
    connect(&m_tmrMensaje, &QTimer::timeout, this, [this] { tmrMensaje_Timer(); });

    auto* informe = boton_plano(QStringLiteral("cmdInforme"), QStringLiteral("Informe"), this, { 15, 640, 176, 56 });
    connect(informe, &controls::BriskoButton::Click, this, [this] { cmdInforme_Click(); });
    auto* salir = boton_plano(QStringLiteral("cmdSalir"), QStringLiteral("Salir"), this, { 680, 640, 176, 56 });
    connect(salir, &controls::BriskoButton::Click, this, [this] { cmdSalir_Click(); });

    // Drawn for 1024 x 768: on a larger touch screen the same window, bigger;
    // the waiters' buttons, drawn page by page, follow.
    m_factor = factor_pantalla_tactil(this);
    // Scaling comes before the first page is drawn: the waiters' squares multiply by m_factor
    // themselves and would be enlarged twice if they already existed here.
    escala_controles_tactiles(this, m_factor);
    setFixedSize(int(std::lround(width() * m_factor)), int(std::lround(height() * m_factor)));

    try {
        llena_motivos();
        m_PaginaActual = 0;
        carga_camareros_presencia();
        dibuja_botones_camareros();
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
    }
    m_txtObservaciones->clear();
    // llena_motivos lowers this flag first and raises it last, so an error in between leaves it
    // false. Raising it here keeps cmdPlantilla_Click working.
    m_MotivosCargados = true;
}

void frmControlPresencia::llena_motivos()
{
    m_MotivosCargados = false;
    m_cmdPlantilla->clear();
    m_cmdPlantilla->addItems(motivos_presencia());
    if (m_cmdPlantilla->count() > 0)
        m_cmdPlantilla->setCurrentIndex(0);
    m_MotivosCargados = true;
}

// Waiters and page arrows share one flat list: slot i of page p is at p * kSlotsPaginaPresencia +
// i.
void frmControlPresencia::carga_camareros_presencia() { m_slots = reparte_slots_presencia(lee_camareros_presencia()); }

// Redraws the current page from m_slots without reading the waiters again. The old squares are
// deleted and the arrows hidden first, so a page without an arrow shows none. Button i of m_s is
// slot i of the page, which s_Click relies on.
void frmControlPresencia::dibuja_botones_camareros()
{
    qDeleteAll(m_s);
    m_s.clear();
    m_cmdAtras->hide();
    m_cmdAdelante->hide();
    m_indiceAdelante = -1;
    try {
        m_ultimas = ultimas_acciones_presencia();
    } catch (const std::exception& e) {
        m_ultimas.clear(); // every waiter shown as out
        muestra_error_lectura(e);
    }
    const int primero = m_PaginaActual * kSlotsPaginaPresencia;
    for (int i = 0; i < kSlotsPaginaPresencia && primero + i < m_slots.size(); ++i) {
        const SlotPresencia& slot = m_slots[primero + i];
        const int lado = int(std::lround(kLadoBotonPresencia * m_factor));
        // Each square a little inside its slot: two waiters of one colour
        // side by side read as two squares, not as one.
        const int hueco = std::max(2, int(std::lround(2 * m_factor)));
        // The column is the remainder and the row the quotient of i. At factor 1 hueco is 2, so
        // neighbouring squares lie 4 pixels apart; at 1.5 it is 3, so they lie 6 apart.
        const QRect sitio((i % kColumnasPresencia) * lado + hueco, (i / kColumnasPresencia) * lado + hueco,
            lado - 2 * hueco, lado - 2 * hueco);
        auto* b = boton_plano(
            QStringLiteral("s_%1").arg(i), slot.texto, m_p, sitio, color_slot_presencia(slot, m_ultimas), 0xFFFFFF);
        b->setFont(fuente_presencia(kArialRounded, 9.75 * m_factor));
        b->setProperty("Tag", slot.codigo);
        connect(b, &controls::BriskoButton::Click, this, [this, i] { s_Click(i); });
        m_s.append(b);
        b->show();
        // An arrow slot gets its own square too, but the fixed arrow button is laid over it and
        // takes the press. That button is not in m_s, so it outlives the redraw its own click
        // starts.
        if (slot.texto == QLatin1String("<")) {
            m_indiceAtras = i;
            m_cmdAtras->setGeometry(sitio);
            m_cmdAtras->show();
            m_cmdAtras->raise();
        } else if (slot.texto == QLatin1String(">")) {
            m_indiceAdelante = i;
            m_cmdAdelante->setGeometry(sitio);
            m_cmdAdelante->show();
            m_cmdAdelante->raise();
        }
    }
}

int frmControlPresencia::botones_visibles() const { return static_cast<int>(m_s.size()); }

// Answers from m_ultimas as the last draw left it, without a new read.
uint32_t frmControlPresencia::ColorFondo(const QString& textoboton, const QString& id) const
{
    return color_slot_presencia({ textoboton, id }, m_ultimas);
}

// isHidden looks at the button's own state. isVisible would also be false while the panel around
// it is hidden.
bool frmControlPresencia::operacion_entrada_visible() const { return !m_CmdOperacion[0]->isHidden(); }

// Reads the selected waiter's latest event afresh instead of using m_ultimas, which may be as old
// as the last page draw. Element 1 is not touched; it is uncovered whenever the next operation is
// not kEntrada.
void frmControlPresencia::ControlOperaciones()
{
    const QString ultima = ultima_accion_presencia(m_CamareroSeleccionado);
    m_CmdOperacion[0]->setVisible(operacion_presencia(ultima) == kEntrada);
}

// Calling it again while a message is showing replaces the text and restarts the 1500 ms. The
// raise puts the strip above the operation panel and the keypad, which share part of its area.
void frmControlPresencia::Mensaje(const QString& texto)
{
    m_lblTexto->setText(texto);
    m_frameMensaje->show();
    m_frameMensaje->raise();
    m_tmrMensaje.start(1500);
}

void frmControlPresencia::tmrMensaje_Timer()
{
    m_frameMensaje->hide();
    m_tmrMensaje.stop();
}

void frmControlPresencia::s_Click(int indice)
{
    if (indice < 0 || indice >= m_s.size())
        return;
    const SlotPresencia& slot = m_slots[m_PaginaActual * kSlotsPaginaPresencia + indice];
    if (slot.texto == QLatin1String(">") || slot.texto == QLatin1String("<")) {
        // Arrows need no PIN, and the page stays in range as long as m_slots has an arrow only
        // where a page lies on that side.
        m_PaginaActual += slot.texto == QLatin1String(">") ? 1 : -1;
        dibuja_botones_camareros();
        return;
    }
    // Set before the PIN is checked, so after a refusal the waiter is already selected; the hidden
    // panel is what keeps CmdOperacion_Click from recording for him.
    m_CamareroSeleccionado = slot.codigo;
    try {
        if (!comprueba_pin_presencia(codigo_slot_presencia(slot.texto), m_t->text())) {
            m_Picture1->show();
            m_frmAlta->hide();
            Mensaje(kClaveErronea);
            return;
        }
        m_Picture1->hide();
        // Decides the operation before the panel is shown, so the panel appears with the right
        // button; an error here skips the show below.
        ControlOperaciones();
        // Takes what follows the first " - ": in "12 - Ana" it is found at 2, so the text from 5
        // on, "Ana", is shown.
        m_lblEmpleado->setText(slot.texto.mid(slot.texto.indexOf(QStringLiteral(" - ")) + 3));
        const QDateTime ahora = reloj();
        // Milliseconds are dropped: 10:15:42.730 becomes 10:15:42.000. The label and the event
        // then carry the same moment, that of the PIN and not that of the later press on the
        // operation.
        m_momento = QDateTime(ahora.date(), QTime(ahora.time().hour(), ahora.time().minute(), ahora.time().second()));
        m_lblHora->setText(m_momento.toString(QStringLiteral("HH:mm:ss")));
        m_frmAlta->show();
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
    }
}

void frmControlPresencia::btnNumero_Click(int digito) { m_t->setText(m_t->text() + QString::number(digito)); }

void frmControlPresencia::btnLimpiar_Click()
{
    m_t->clear();
    for (QPushButton* b : m_btnNumero)
        b->setEnabled(true);
}

void frmControlPresencia::btnTeclado_Click()
{
    frmTeclado teclado(this);
    teclado.TextoInicial = m_txtObservaciones->text();
    teclado.modelo = QStringLiteral("2");
    teclado.exec();
    QApplication::processEvents();
    if (teclado.Eleccion()) {
        m_txtObservaciones->setText(teclado.Resultado1());
        m_txtObservaciones->setFocus();
    }
}

// Replaces the whole observations text, including anything typed by hand, with what
// texto_tras_guion gives for the chosen entry.
void frmControlPresencia::cmdPlantilla_Click()
{
    if (m_MotivosCargados)
        m_txtObservaciones->setText(texto_tras_guion(m_cmdPlantilla->currentText()));
}

// Offers the current observations as a new reason. When agrega_motivo_presencia returns false, the
// list is not reloaded and Agregado is not shown; an error goes to the error box.
void frmControlPresencia::cmdAgregar_Click()
{
    try {
        if (!agrega_motivo_presencia(m_txtObservaciones->text()))
            return;
        llena_motivos();
        msgBox(QStringLiteral("Agregado"), MsgIcon::None, MsgButtons::Ok);
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
    }
}

void frmControlPresencia::cmdEliminar_Click()
{
    if (m_cmdPlantilla->count() == 0)
        return;
    try {
        // The entry is passed exactly as listed, not through texto_tras_guion as it is for the
        // observations.
        if (!elimina_motivo_presencia(m_cmdPlantilla->currentText()))
            return;
        llena_motivos();
        msgBox(QStringLiteral("Eliminado"), MsgIcon::None, MsgButtons::Ok);
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
    }
}

void frmControlPresencia::cmdAtras_Click() { s_Click(m_indiceAtras); }

void frmControlPresencia::cmdAdelante_Click()
{
    if (m_indiceAdelante >= 0)
        s_Click(m_indiceAdelante);
}

// With Entrada on show, indice 0 passes and indice 1 returns, and the reverse with Salida. The
// test on the panel also stops a direct call made before any PIN was accepted.
void frmControlPresencia::CmdOperacion_Click(int indice)
{
    // Only the element on show can be pressed.
    if (m_frmAlta->isHidden() || (indice == 0) != operacion_entrada_visible())
        return;
    // The caption is the action recorded as well as the label, so changing the button's text would
    // change what is recorded.
    const QString accion = m_CmdOperacion[indice]->Caption();
    try {
        registra_presencia(accion, m_CamareroSeleccionado, m_momento, m_txtObservaciones->text());
    } catch (const std::exception& e) {
        muestra_error_guardado(e);
        // The window stays open with the panel and m_momento unchanged, so a second press tries
        // the same event again.
        return;
    }
    msgBox(texto_presencia_registrada(accion), MsgIcon::None, MsgButtons::Ok);
    accept();
}

void frmControlPresencia::cmdInforme_Click()
{
    FrmInformeControlPersonal informe(this);
    informe.exec();
}

void frmControlPresencia::cmdSalir_Click() { reject(); }

} // namespace vq::pos
