/*
 * Turns mouse, focus and button events into calls on the arrangement object, then redraws the
 * buttons from its state. A press or focus selects a button, and each move while it is held is
 * matched against the cell frames on screen. The button's place is decided as it passes over a
 * cell, not when it is released. The widgets keep no arrangement of their own: muestra_botones
 * sets place and caption again from the loaded data after each change.
 */
#include "pos/pantalla/organizarmenutpv.h"

#include "pos/dialogos/dialogotactil.h"

#include "core/errores.h"
#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"

#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QMouseEvent>

namespace vq::pos {

namespace {
    QFont fuente_menu_tpv(double puntos) { return fuente_tactil(puntos, true); }

    // The three action buttons share left edge and size, in the gap between the grid and the
    // parking places; just the top, in twips, differs.
    QPushButton* boton_accion_menu(
        QWidget* padre, const QString& nombre, const QString& texto, int arriba, const QColor& fondo)
    {
        auto* b = new QPushButton(texto, padre);
        b->setObjectName(nombre);
        b->setFont(fuente_menu_tpv(8.25));
        b->setGeometry(rectFromTwips(3465, arriba, 2535, 1095));
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }").arg(fondo.name()));
        return b;
    }
} // namespace

// The Qt parent owns the button; the editor pointer is kept for callbacks and is not owned. The
// number is fixed for the button's life, whatever cell it is dragged to.
BotonComandoTpv::BotonComandoTpv(int numero, OrganizarMenuTpv* editor, QWidget* padre)
    : QPushButton(padre)
    , m_numero(numero)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("Command1_%1").arg(numero));
}

void BotonComandoTpv::mousePressEvent(QMouseEvent* e)
{
    QPushButton::mousePressEvent(e);
    m_arrastrando = true;
    // Needed besides focusInEvent, because pressing a button that already has the focus brings no
    // new focus event. When both arrive, selecting twice changes nothing.
    m_editor->Command1_MouseDown(m_numero);
}

void BotonComandoTpv::mouseMoveEvent(QMouseEvent* e)
{
    QPushButton::mouseMoveEvent(e);
    // Qt keeps sending moves to the pressed widget even when the pointer is beyond its edges. The
    // position goes out in screen coordinates because the button itself jumps to a cell during the
    // drag, which would shift its local ones.
    if (m_arrastrando)
        m_editor->Command1_Arrastre(e->globalPosition().toPoint());
}

void BotonComandoTpv::mouseReleaseEvent(QMouseEvent* e)
{
    // Nothing is dropped here: the button stays in the last free cell it passed over, or where it
    // was.
    m_arrastrando = false;
    QPushButton::mouseReleaseEvent(e);
}

void BotonComandoTpv::focusInEvent(QFocusEvent* e)
{
    QPushButton::focusInEvent(e);
    // Covers selection by keyboard, so the check box follows the Tab key as well.
    m_editor->Command1_GotFocus(m_numero);
}

// Twips, converted to pixels. Cell 32 is row 3, column 2: left 1440, top 180 + 2 * 1080 = 2340.
// Rows are 1080 apart and cells 1035 high, which leaves a gap of 45.
QRect OrganizarMenuTpv::rect_celda(int n)
{
    const int fila = n / 10;
    const int columna = n % 10;
    return rectFromTwips(columna == 1 ? 135 : 1440, 180 + (fila - 1) * 1080, 1215, 1035);
}

// Same row spacing as the grid, so parked button n stands level with row n / 10.
QRect OrganizarMenuTpv::aparcamiento(int n)
{
    const int fila = n / 10;
    const int columna = n % 10;
    return rectFromTwips(columna == 1 ? 7020 : 8280, 180 + (fila - 1) * 1080, 1215, 1035);
}

OrganizarMenuTpv::OrganizarMenuTpv(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("OrganizarMenuTpv"));
    setWindowTitle(QStringLiteral("Organizar Menu TPV"));
    setWindowFlag(Qt::Window, true);
    setFixedSize(twipsToPixels(9630), twipsToPixels(10035));

    // The frames are created before the buttons, so the buttons lie above them.
    for (int n : celdas_rejilla()) {
        auto* cuadro = new QFrame(this);
        cuadro->setObjectName(QStringLiteral("Cuadro_%1").arg(n));
        cuadro->setGeometry(rect_celda(n));
        cuadro->setAutoFillBackground(true);
        cuadro->setStyleSheet(QStringLiteral("background-color: rgb(0, 255, 0);"));
        m_Cuadro.insert(n, cuadro);
    }
    for (int n : celdas_rejilla()) {
        auto* b = new BotonComandoTpv(n, this, this);
        b->setFont(fuente_menu_tpv(12));
        b->setGeometry(aparcamiento(n));
        b->setIconSize(QSize(48, 48));
        b->setFocusPolicy(Qt::StrongFocus);
        m_Command1.insert(n, b);
    }
    m_chkVisible = new QCheckBox(QStringLiteral("Ocultar Boton"), this);
    m_chkVisible->setObjectName(QStringLiteral("chkVisible"));
    m_chkVisible->setFont(fuente_menu_tpv(13.5));
    m_chkVisible->setGeometry(rectFromTwips(3240, 4140, 3255, 855));
    m_chkVisible->setStyleSheet(QStringLiteral("QCheckBox { color: palette(highlight); }"));
    // Connected to clicked, not toggled: Command1_GotFocus sets the check box from code, and that
    // must not store a flag.
    connect(m_chkVisible, &QCheckBox::clicked, this, [this] { chkVisible_Click(); });

    m_cmdPosicion = boton_accion_menu(
        this, QStringLiteral("cmdPosicion"), QStringLiteral("Restablecer Posicion"), 5805, QColor(255, 255, 128));
    m_CmdRestablecer = boton_accion_menu(
        this, QStringLiteral("CmdRestablecer"), QStringLiteral("Restablecer Botones"), 7245, QColor(0, 192, 0));
    m_Command2 = boton_accion_menu(
        this, QStringLiteral("Command2"), QStringLiteral("Guardar Posiciones."), 8550, QColor(0, 255, 255));
    connect(m_cmdPosicion, &QPushButton::clicked, this, [this] { cmdPosicion_Click(); });
    connect(m_CmdRestablecer, &QPushButton::clicked, this, [this] { CmdRestablecer_Click(); });
    connect(m_Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    // Keyboard order: 12, 11, 21, 22 ... 92, then the check box and the commands.
    QList<QWidget*> orden;
    orden << m_Command1.value(12) << m_Command1.value(11);
    for (int n : celdas_rejilla())
        if (n != 11 && n != 12)
            orden << m_Command1.value(n);
    orden << m_Command2 << m_chkVisible << m_CmdRestablecer << m_cmdPosicion;
    // Each call links one pair, so the chain has to be built from first to last.
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden[i - 1], orden[i]);

    // Comes last because it ends in muestra_botones, which needs all eighteen buttons to exist.
    InicializarTodo();
}

void OrganizarMenuTpv::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Done at the first showing; hiding and showing the window again keeps the selection.
    if (!m_mostrado) {
        m_mostrado = true;
        m_Command1.value(12)->setFocus();
        // Called directly because the focus event may arrive later, once the window is active; the
        // check box is right from the start.
        Command1_GotFocus(12);
    }
}

void OrganizarMenuTpv::InicializarTodo()
{
    // The result is not needed here: a damaged layout has already been told to the user, and
    // whatever was loaded is drawn.
    m_org.InicializarTodo();
    muestra_botones();
}

void OrganizarMenuTpv::prepararComandosTpv()
{
    try {
        // The arrangement object opens no transaction for this step, so this wrapper supplies one
        // and commits it.
        db::Transaction t(base_empresa_abierta());
        m_org.prepararComandosTpv();
        t.commit();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void OrganizarMenuTpv::muestra_botones()
{
    for (int n : celdas_rejilla()) {
        const OrganizadorMenuTpv::Boton& b = m_org.boton(n);
        QPushButton* boton = m_Command1.value(n);
        if (const ComandoTpv* c = busca_comando_tpv(b.comando)) {
            boton->setIcon(themeIcon(QLatin1String(c->icono)));
            boton->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(%1, %2, %3); }")
                                     .arg(c->rojo)
                                     .arg(c->verde)
                                     .arg(c->azul));
            boton->setToolTip(b.comando);
            boton->setProperty("comando", b.comando);
        }
        QString rotulo = OrganizadorMenuTpv::rotulo(b);
        // A button whose picture is missing shows its command instead.
        if (rotulo.isEmpty() && boton->icon().isNull())
            rotulo = b.comando;
        boton->setText(rotulo);
        // Cell 0 means parked, and the parking place depends on the button's number, not on its
        // command.
        boton->setGeometry(b.celda ? rect_celda(b.celda) : aparcamiento(n));
        boton->raise();
    }
}

void OrganizarMenuTpv::Command1_MouseDown(int n) { Command1_GotFocus(n); }

void OrganizarMenuTpv::Command1_GotFocus(int n)
{
    // No value means the flag cannot be changed, so the box is disabled and cleared; otherwise it
    // shows the stored state.
    const std::optional<bool> marca = m_org.selecciona(n);
    m_chkVisible->setEnabled(marca.has_value());
    m_chkVisible->setChecked(marca.value_or(false));
}

void OrganizarMenuTpv::Command1_Arrastre(const QPoint& global)
{
    // The frames' geometry is relative to this window, so the screen point is converted first.
    // Cells do not overlap, so the first hit is the one; a point in a gap or outside the grid does
    // nothing.
    const QPoint punto = mapFromGlobal(global);
    for (auto it = m_Cuadro.cbegin(); it != m_Cuadro.cend(); ++it)
        if (it.value()->geometry().contains(punto)) {
            Cuadro_DragOver(it.key());
            return;
        }
}

void OrganizarMenuTpv::Cuadro_DragOver(int celda)
{
    m_org.arrastra_sobre_celda(celda);
    muestra_botones();
}

void OrganizarMenuTpv::chkVisible_Click()
{
    m_org.marca_oculto(m_chkVisible->isChecked());
    muestra_botones();
}

// No redraw: storing changes neither the buttons' places nor their flags.
void OrganizarMenuTpv::Command2_Click() { m_org.guarda_posiciones(); }

void OrganizarMenuTpv::cmdPosicion_Click()
{
    m_org.restablece_posicion();
    muestra_botones();
}

void OrganizarMenuTpv::CmdRestablecer_Click()
{
    // When the user cancels or the write fails, the arrangement in memory is unchanged and needs
    // no redraw.
    if (m_org.restablece_botones())
        muestra_botones();
}

} // namespace vq::pos
