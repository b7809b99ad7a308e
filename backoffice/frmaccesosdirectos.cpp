/*
 * Builds a panel of shortcut buttons from a table and hands each click to the main window as a
 * command name. The constructor makes only the empty panel and the clock button; the picture
 * buttons, final size and position wait for the first show, when the widget may already sit in an
 * MDI sub-window that must be sized and moved with it. Both kinds of button end in ejecuta_orden
 * of the frmVenquor held in the global state, and do nothing when there is none.
 */
#include "backoffice/frmaccesosdirectos.h"

#include "backoffice/accesosdirectos.h"
#include "backoffice/frmvenquor.h"
#include "core/errores.h"
#include "core/estado.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/windowservices.h"
#include "zumbel/pngbutton.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QToolButton>

namespace vq::backoffice {

frmAccesosDirectos::frmAccesosDirectos(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAccesosDirectos"));
    setWindowTitle(QStringLiteral("Accesos Directos"));
    resize(twipsToPixels(2310), twipsToPixels(6285));
    m_toolAccesos = new QWidget(this);
    m_toolAccesos->setObjectName(QStringLiteral("toolAccesos"));
    m_toolAccesos->setGeometry(0, 0, twipsToPixels(1995), twipsToPixels(540));
    m_CmdControlPresencia = new zumbel::PNGButton(this);
    m_CmdControlPresencia->setObjectName(QStringLiteral("CmdControlPresencia"));
    m_CmdControlPresencia->setGeometry(twipsToPixels(QRect(-75, 525, 2040, 765)));
    connect(m_CmdControlPresencia, &zumbel::PNGButton::Click, this, &frmAccesosDirectos::CmdControlPresencia_Click);
}

// The answer depends on the moment of the call: before the widget is put in a sub-window it is the
// widget itself, and a size or position set then does not reach the later frame.
QWidget* frmAccesosDirectos::marco()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    return sub ? static_cast<QWidget*>(sub) : this;
}

void frmAccesosDirectos::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    carga();
}

void frmAccesosDirectos::carga()
{
    if (m_cargado)
        return;
    // Set before Form_Load runs, so a show event raised meanwhile cannot build the buttons twice.
    // A failed read of the table is therefore not tried again by a later show.
    m_cargado = true;
    Form_Load();
}

void frmAccesosDirectos::Form_Load()
{
    m_CmdControlPresencia->setCaption(QStringLiteral("Control de\r\nPresencia"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    m_toolAccesos->setFont(f);

    QList<AccesoDirecto> accesos;
    // A table that cannot be read is reported and leaves the list empty: no buttons are made, but
    // the panel still moves to the left edge.
    try {
        accesos = lee_accesos_directos();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    const QSize lado(65, 56);
    for (const AccesoDirecto& a : accesos) {
        auto* b = new QToolButton(m_toolAccesos);
        b->setObjectName(a.comando);
        b->setToolTip(a.texto);
        b->setIconSize(lado);
        b->setAutoRaise(true);
        const QString imagen = imagen_acceso(a.comando);
        const QIcon icono = imagen.isEmpty() ? QIcon() : themeIcon(imagen);
        if (!icono.isNull()) {
            b->setIcon(icono);
        } else {
            // No picture: the button says what it does.
            b->setText(a.texto);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        b->setFixedSize(lado + QSize(8, 8));
        // The lambda keeps its own copy, because the entry disappears with the local list when
        // Form_Load ends.
        const QString comando = a.comando;
        connect(b, &QToolButton::clicked, this, [this, comando] { toolAccesos_ButtonClick(comando); });
        // The toolbar wraps its buttons two to a row.
        const int n = int(m_botones.size());
        // Here n is the number of buttons already placed. With buttons of 73 x 64 pixels the third
        // one (n = 2) lands in column 0, row 1, at (0, 64); the sum relies on the equal fixed
        // size.
        b->move((n % 2) * b->width(), (n / 2) * b->height());
        b->show(); // made after the panel is already showing
        m_botones << b;
    }

    QWidget* m = marco();
    QWidget* zona = m->parentWidget();
    if (!m_botones.isEmpty()) {
        const int w = m_botones.last()->width();
        // Rounded up so that an odd last button gets a row: five buttons give (5 + 1) / 2 = 3
        // rows, 192 pixels.
        const int filas = int(m_botones.size() + 1) / 2;
        m_toolAccesos->setGeometry(0, 0, 2 * w, filas * m_botones.last()->height());
        m_CmdControlPresencia->setGeometry(
            m_toolAccesos->x(), m_toolAccesos->height(), m_toolAccesos->width(), twipsToPixels(765));
        resize(2 * w, m_toolAccesos->height() + m_CmdControlPresencia->height());
        if (m != this)
            m->resize(size());
        // Centred in the main window's client area, then raised.
        if (zona) {
            int top = (zona->height() - m->height()) / 2;
            const int d = zona->height() - m->height();
            if (d > 0)
                top = d / 2 - twipsToPixels(1000);
            m->move(m->x(), top);
        }
    }
    m->move(0, m->y());
}

void frmAccesosDirectos::toolAccesos_ButtonClick(const QString& comando)
{
    const QString accion = accion_acceso(comando);
    auto* principal = qobject_cast<frmVenquor*>(estado().FormularioPrincipal);
    if (accion.isEmpty() || !principal)
        return;
    principal->ejecuta_orden(accion);
}

void frmAccesosDirectos::CmdControlPresencia_Click()
{
    if (auto* principal = qobject_cast<frmVenquor*>(estado().FormularioPrincipal))
        principal->ejecuta_orden(QStringLiteral("mnuControlPresencia_Click"));
}

bool frmAccesosDirectos::event(QEvent* e)
{
    // Accepting the ShortcutOverride makes Qt deliver Ctrl+Shift+F10 as a key press instead of
    // looking for a shortcut; the work is done only on that press.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F10 && (k->modifiers() & Qt::ControlModifier) && (k->modifiers() & Qt::ShiftModifier)) {
            e->accept();
            if (e->type() == QEvent::KeyPress) {
                const EstadoGlobal& g = estado();
                const std::optional<QString> r = services().inputBox(QStringLiteral("Directorio del fichero"),
                    QStringLiteral("Aqui esta el nombre de la empresa"),
                    g.CarpetaTrabajo + QLatin1Char('/') + g.FicheroEmpresa);
                // The typed text serves only as a yes: the folder opened is the working folder,
                // whatever was written.
                if (r && !r->isEmpty())
                    services().openDocument(g.CarpetaTrabajo);
            }
            return true;
        }
    }
    return QWidget::event(e);
}

} // namespace vq::backoffice
