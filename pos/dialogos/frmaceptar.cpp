/*
 * Shows a message with one button in a modal touch dialog, and gives the Enter and Esc focus
 * movement it uses as a function that takes any window. muestra_aceptar fills the message and
 * title before exec, because Form_Load copies them to the screen at the first show. Each key then
 * passes through Form_KeyDown to tecla_intro_tabulador, which moves the focus or leaves the key to
 * the control.
 */
#include "pos/dialogos/frmaceptar.h"

#include "controls/briskobutton.h"

#include <QKeyEvent>
#include <QLabel>

namespace vq::pos {

namespace {
    // The focus to the next (or previous) control of the tab order.
    void mueve_foco(QWidget* ventana, bool siguiente)
    {
        QWidget* actual = ventana->focusWidget() ? ventana->focusWidget() : ventana;
        QWidget* w = actual;
        // The focus chain is a ring, so the walk ends back at its start when no control qualifies,
        // and the focus stays where it was.
        do {
            w = siguiente ? w->nextInFocusChain() : w->previousInFocusChain();
            // isVisibleTo asks whether the control would show with its window, so it also works
            // before the window is on screen. A control that takes the focus only by click lacks
            // the TabFocus bit and is passed over.
            if (w->window() == ventana && w != ventana && w->isVisibleTo(ventana) && w->isEnabled()
                && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(siguiente ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return;
            }
        } while (w != actual);
    }
} // namespace

bool tecla_intro_tabulador(QWidget* ventana, QKeyEvent* e)
{
    const int k = e->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // Enter on one of these buttons is not consumed, so the button itself receives it instead
        // of losing the focus.
        if (qobject_cast<controls::BriskoButton*>(ventana->focusWidget()))
            return false;
        mueve_foco(ventana, true);
        return true;
    }
    if (k == Qt::Key_Escape) {
        mueve_foco(ventana, false);
        return true;
    }
    return false;
}

frmAceptar::frmAceptar(QWidget* parent)
    : DialogoTactil(7155, 1785, QStringLiteral("Aceptar"), parent)
{
    setObjectName(QStringLiteral("frmAceptar"));
    m_Image1 = new QLabel(this);
    m_Image1->setObjectName(QStringLiteral("Image1"));
    m_Image1->setGeometry(rectFromTwips(150, 150, 480, 480));
    m_Image1->setPixmap(pixmap_tactil(ImagenTactil::Informacion));
    m_etiMensaje = new QLabel(this);
    m_etiMensaje->setObjectName(QStringLiteral("etiMensaje"));
    m_etiMensaje->setGeometry(rectFromTwips(442, 285, 6270, 255));
    m_etiMensaje->setFont(fuente_tactil(9.75));
    m_etiMensaje->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192);"));
    m_btnAceptar = new controls::BriskoButton(this, QStringLiteral("btnAceptar"));
    m_btnAceptar->setCaption(QStringLiteral("&Aceptar"));
    m_btnAceptar->setGeometry(rectFromTwips(3082, 750, 990, 915));
    m_btnAceptar->setPicture(pixmap_tactil(ImagenTactil::Aceptar));
    connect(m_btnAceptar, &controls::BriskoButton::Click, this, &frmAceptar::btnAceptar_Click);
    // Asked before the window is shown; Qt remembers it and gives the button the focus when the
    // window becomes active.
    m_btnAceptar->setFocus();
    vigila_teclas();
}

void frmAceptar::limpia_todo() { m_etiMensaje->clear(); }

void frmAceptar::muestra_mensaje_aceptar()
{
    limpia_todo();
    m_etiMensaje->setText(Mensaje);
    setWindowTitle(titulo);
}

void frmAceptar::Form_Load()
{
    // Scaling comes before centring, which reads the dialog's current size; the other way round it
    // would grow away from the centre.
    escala_tactil();
    centra_formulario();
    muestra_mensaje_aceptar();
}

bool frmAceptar::Form_KeyDown(QKeyEvent* e) { return tecla_intro_tabulador(this, e); }

void muestra_aceptar(const QString& mensaje, const QString& titulo, QWidget* parent)
{
    // exec returns only once the dialog is closed, so a local object lives long enough.
    frmAceptar f(parent);
    f.Mensaje = mensaje;
    f.titulo = titulo;
    f.exec();
}

} // namespace vq::pos
