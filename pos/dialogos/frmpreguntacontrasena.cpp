/*
 * Asks one question and takes a masked answer. The caller sets pregunta, titulo and defecto before
 * exec(), and Form_Load copies them into the widgets. The answer is typed in the box or brought
 * from the on-screen keyboard, and btnAceptar_Click copies it to m_Resultado1. pide_respuesta
 * wraps the whole exchange and reduces its outcome to one text.
 */
#include "pos/dialogos/frmpreguntacontrasena.h"

#include "controls/briskobutton.h"
#include "pos/dialogos/frmaceptar.h"
#include "pos/dialogos/frmteclado.h"
#include "core/errores.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace vq::pos {

frmPreguntaContraseña::frmPreguntaContraseña(QWidget* parent)
    : DialogoTactil(8055, 2160, QStringLiteral("Pregunta Contraseña"), parent)
{
    setObjectName(QStringLiteral("frmPreguntaContraseña"));
    m_etiPregunta = new QLabel(this);
    m_etiPregunta->setObjectName(QStringLiteral("etiPregunta"));
    m_etiPregunta->setGeometry(rectFromTwips(255, 195, 7710, 255));
    m_etiPregunta->setFont(fuente_tactil(9.75));
    m_etiPregunta->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 192);"));
    m_texRespuesta = new QLineEdit(this);
    m_texRespuesta->setObjectName(QStringLiteral("texRespuesta"));
    m_texRespuesta->setGeometry(rectFromTwips(225, 510, 7575, 255));
    m_texRespuesta->setFont(fuente_tactil(9.75));
    m_texRespuesta->setEchoMode(QLineEdit::Password);
    // The echo mode does the masking; this style just picks the character shown, code 42, the
    // asterisk.
    m_texRespuesta->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // Routes the events of the box through eventFilter, which waits for its focus.
    m_texRespuesta->installEventFilter(this);
    m_btnAceptar = boton_plano(this, QStringLiteral("btnAceptar"), QStringLiteral("&Aceptar"),
        rectFromTwips(2100, 975, 1065, 1065), ImagenTactil::Aceptar);
    m_btnCancelar = boton_plano(this, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"),
        rectFromTwips(3675, 975, 1065, 1065), ImagenTactil::Cancelar);
    m_btnTeclado = boton_plano(this, QStringLiteral("btnTeclado"), QStringLiteral("Teclado"),
        rectFromTwips(5850, 1200, 1965, 765), ImagenTactil::Teclado);
    connect(m_btnAceptar, &controls::BriskoButton::Click, this, &frmPreguntaContraseña::btnAceptar_Click);
    connect(m_btnCancelar, &controls::BriskoButton::Click, this, &frmPreguntaContraseña::btnCancelar_Click);
    connect(m_btnTeclado, &controls::BriskoButton::Click, this, &frmPreguntaContraseña::btnTeclado_Click);

    // The Tab key follows this order and not the layout: answer, keyboard, cancel, accept.
    setTabOrder(m_texRespuesta, m_btnTeclado);
    setTabOrder(m_btnTeclado, m_btnCancelar);
    setTabOrder(m_btnCancelar, m_btnAceptar);
    m_texRespuesta->setFocus();
    vigila_teclas();
}

// The box is a child widget, deleted later by the base class destructor, so the pointer is still
// valid here.
frmPreguntaContraseña::~frmPreguntaContraseña()
{
    // The answer does not outlive the prompt in the answer box's memory.
    m_texRespuesta->clear();
}

void frmPreguntaContraseña::limpia_todo()
{
    m_etiPregunta->clear();
    m_texRespuesta->clear();
}

// Empties both widgets and fills them from the public fields. The starting answer is left
// selected, so the first key typed replaces it.
void frmPreguntaContraseña::muestra_pregunta()
{
    limpia_todo();
    m_etiPregunta->setText(pregunta);
    setWindowTitle(titulo);
    m_texRespuesta->setText(defecto);
    m_texRespuesta->selectAll();
}

void frmPreguntaContraseña::Form_Load()
{
    // The question is filled in last, once the widgets have their final size and place.
    escala_tactil();
    centra_formulario();
    muestra_pregunta();
}

// The answer box selects its whole text when it gains the focus, so typing
// replaces the starting answer.
bool frmPreguntaContraseña::eventFilter(QObject* o, QEvent* e)
{
    // The filter sees the event before the box does, and a mouse click would also drop a selection
    // made now. The zero timer puts the selection off until the event loop runs again. With the
    // box as context, the call is dropped if the box is deleted first.
    if (o == m_texRespuesta && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_texRespuesta, [this] { m_texRespuesta->selectAll(); });
    // The event goes on to the base class, so the box still receives its focus normally.
    return DialogoTactil::eventFilter(o, e);
}

void frmPreguntaContraseña::btnAceptar_Click()
{
    // An empty answer is accepted like any other; nothing is checked here.
    m_Resultado1 = m_texRespuesta->text();
    m_Eleccion = true;
    cierra_dialogo();
}

void frmPreguntaContraseña::btnCancelar_Click() { cancela_eleccion(); }

void frmPreguntaContraseña::btnTeclado_Click()
{
    frmTeclado teclado(this);
    // Mode "1" makes the keyboard show a mask in place of the text. No starting text is passed, so
    // the user types the answer from the beginning; accepting replaces what the box held and
    // cancelling keeps it.
    teclado.modelo = QStringLiteral("1");
    teclado.exec();
    if (teclado.Eleccion())
        m_texRespuesta->setText(teclado.Resultado1());
    // Runs after a cancel as well, so the accept button has the focus whichever way the keyboard
    // was closed.
    m_btnAceptar->setFocus();
}

bool frmPreguntaContraseña::Form_KeyDown(QKeyEvent* e) { return tecla_intro_tabulador(this, e); }

QString pide_respuesta(const QString& pregunta, const QString& titulo, const QString& defecto, QWidget* parent)
{
    // Declared outside the try block so that it survives a failure: a cancel, an empty answer and
    // an exception of the standard kind all return the empty text.
    QString respuesta;
    try {
        frmPreguntaContraseña f(parent);
        f.pregunta = pregunta;
        f.titulo = titulo;
        f.defecto = defecto;
        f.exec();
        if (f.Eleccion())
            respuesta = f.Resultado1();
    } catch (const std::exception& e) {
        muestra_error(e);
    }
    // The dialog has already been destroyed at the end of the try block, so pending events are
    // handled without it.
    QApplication::processEvents();
    return respuesta;
}

} // namespace vq::pos
