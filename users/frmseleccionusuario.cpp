/*
 * Lets a person pick a user, checks the password and leaves the outcome in estado().UsuarioActual
 * and m_admitido. The constructor prepares a hidden template button and the password panel, then
 * Form_Load opens the table and adds the user buttons. A click goes through s_Click to
 * dime_contraseña_usuario_local, which either calls AccesoConfirmado at once or raises the panel,
 * whose accept button leads there too. Both ways of closing, done and closeEvent, ask
 * Form_QueryUnload before cierra_tabla releases the table.
 */
#include "users/frmseleccionusuario.h"

#include "core/empresa.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "forms/formularios.h"
#include "forms/mensajeestado.h"
#include "platform/db/values.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/windowservices.h"
#include "pos/dialogos/frmteclado.h"
#include "users/usuarios.h"
#include "zumbel/pngbutton.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace vq::usuarios {

namespace {
    const QString kTituloLogin = QStringLiteral("Selección de Usuario");
    const QString kIncorrecta = QStringLiteral("Contraseña de usuario incorrecta.");
    // Columns that must all read "Si" for a user to be listed in the first group; in this file
    // they affect the order of the buttons only.
    const QStringList kAdministracion { QStringLiteral("C161"), QStringLiteral("C162"), QStringLiteral("C163"),
        QStringLiteral("C164") };

    zumbel::PNGButton* boton_imagen(QWidget* padre, const QString& nombre, const QString& texto, const QRect& twips)
    {
        auto* b = new zumbel::PNGButton(padre);
        b->setObjectName(nombre);
        b->setCaption(texto);
        b->setGeometry(twipsToPixels(twips));
        return b;
    }
} // namespace

frmSeleccionUsuario::frmSeleccionUsuario(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSeleccionUsuario"));
    setWindowTitle(kTituloLogin);
    setModal(true);
    setFixedSize(twipsToPixels(8745), twipsToPixels(5175));

    // In twips. The template lies off the left edge so that the first real button follows the same
    // rule as the rest: -1485 + 1590 + 100 puts button 2 at left 205.
    m_rectS[1] = QRect(-1485, 90, 1590, 1995);
    m_rectL[1] = QRect(-1485, 2160, 1545, 465);
    auto* plantilla = new QToolButton(this);
    plantilla->setObjectName(QStringLiteral("s_1"));
    plantilla->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A person; without the theme the buttons show the user's name alone.
    plantilla->setIcon(themeIcon(QStringLiteral("user-identity")));
    plantilla->setIconSize(QSize(twipsToPixels(1590) - 24, twipsToPixels(1995) - 48));
    plantilla->setGeometry(twipsToPixels(m_rectS[1]));
    plantilla->hide();
    s[1] = plantilla;
    auto* etiqueta = new QLabel(this);
    etiqueta->setObjectName(QStringLiteral("l_1"));
    etiqueta->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    etiqueta->setWordWrap(true);
    etiqueta->setGeometry(twipsToPixels(m_rectL[1]));
    etiqueta->hide();
    l[1] = etiqueta;

    btnCancelar
        = boton_imagen(this, QStringLiteral("btnCancelar"), QStringLiteral("SALIR"), QRect(7350, 3675, 1290, 1440));
    btnCancelar->setPicturePosition(1); // above the caption
    btnCancelar->setPImage(pictureBytes(QStringLiteral("application-exit"), 48));
    connect(btnCancelar, &zumbel::PNGButton::Click, this, [this] { btnCancelar_Click(); });
    connect(btnCancelar, &zumbel::PNGButton::MouseMove, this, [this] { btnCancelar_MouseMove(); });

    frmContra = new QGroupBox(QStringLiteral("Contraseña"), this);
    frmContra->setObjectName(QStringLiteral("frmContra"));
    frmContra->hide();
    auto* aviso = new QLabel(QStringLiteral("Introduzca la contraseña"), frmContra);
    aviso->setGeometry(twipsToPixels(QRect(75, 675, 8490, 840)));
    aviso->setAlignment(Qt::AlignCenter);
    texRespuesta = new QLineEdit(frmContra);
    texRespuesta->setObjectName(QStringLiteral("texRespuesta"));
    texRespuesta->setEchoMode(QLineEdit::Password);
    texRespuesta->setGeometry(twipsToPixels(QRect(450, 2250, 7575, 375)));
    btnAceptar = boton_imagen(
        frmContra, QStringLiteral("btnAceptar"), QStringLiteral("&ACEPTAR"), QRect(450, 2700, 1440, 1365));
    btnCancelarPASS = boton_imagen(
        frmContra, QStringLiteral("btnCancelarPASS"), QStringLiteral("CANCELAR"), QRect(2025, 2700, 1440, 1365));
    btnTeclado = boton_imagen(
        frmContra, QStringLiteral("btnTeclado"), QStringLiteral("TECLADO"), QRect(5400, 2700, 2640, 1365));
    connect(btnAceptar, &zumbel::PNGButton::Click, this, [this] { btnAceptar_Click(); });
    connect(btnCancelarPASS, &zumbel::PNGButton::Click, this, [this] { btnCancelarPASS_Click(); });
    connect(btnTeclado, &zumbel::PNGButton::Click, this, [this] { btnTeclado_Click(); });
    connect(texRespuesta, &QLineEdit::returnPressed, this, [this] { btnAceptar_Click(); });

    Form_Load();
}

frmSeleccionUsuario::~frmSeleccionUsuario()
{
    // An exception leaving a destructor would end the program, so whatever cierra_tabla lets out
    // is dropped here.
    try {
        cierra_tabla();
    } catch (const std::exception&) {
    }
}

bool frmSeleccionUsuario::panel_visible() const { return frmContra->isVisibleTo(this); }

void frmSeleccionUsuario::Form_Load()
{
    // The panel covers the whole window, so while it is up neither the user buttons nor
    // btnCancelar can be clicked.
    paso([&] { frmContra->setGeometry(0, 0, width(), height()); });
    paso([&] { centra_formulario(this, true); });
    // Without the users file nobody can log in: the person at the screen
    // must learn why, whatever the trapping rule.
    try {
        m_base = abre_base_usuarios();
        m_tabla = abre_tabla_usuarios(*m_base);
    } catch (const std::exception& e) {
        // With both dropped, m_hayUsuarios stays false and no user buttons are made, but the
        // window can still open and be left through btnCancelar.
        m_tabla.reset();
        m_base.reset();
        escribe_causa_log(QStringLiteral("frmSeleccionUsuario"), e);
        muestra_error(e);
    }
    paso([&] {
        m_hayUsuarios = false;
        if (m_tabla)
            m_hayUsuarios = m_tabla->recordCount() != 0;
    });
    paso([&] { carga_botones_usuarios(); });
    services().setBusy(false);
}

void frmSeleccionUsuario::carga_botones_usuarios()
{
    // The moves below need at least one row, so an empty or unopened table stops here.
    if (!m_hayUsuarios || !m_tabla)
        return;
    auto administrador = [this] {
        for (const QString& c : kAdministracion)
            if (formatea_valor(m_tabla->value(c)) != u"Si")
                return false;
        return true;
    };
    // Counts on through both passes, leaving no gaps; 1 is the template. If rows 2 and 4 of four
    // are administrators, they get buttons 2 and 3, and rows 1 and 3 get buttons 4 and 5.
    int i = 2;
    for (const bool primeros : { true, false }) {
        m_tabla->moveLast();
        m_tabla->moveFirst();
        while (!m_tabla->eof()) {
            if (administrador() == primeros)
                añade_boton(i);
            m_tabla->moveNext();
        }
    }
}

// Works from the row m_tabla stands on, so the caller moves on only afterwards. It needs the
// rectangle of button i - 1 to be set already, and it advances i itself.
void frmSeleccionUsuario::añade_boton(int& i)
{
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("s_%1").arg(i));
    b->setToolButtonStyle(s[1]->toolButtonStyle());
    b->setIcon(s[1]->icon());
    b->setIconSize(s[1]->iconSize());
    // This text is also the key: s_Click reads it back as the user to look up, while the label
    // below is for display only.
    b->setText(db::toText(m_tabla->value(QStringLiteral("Usuario"))));
    auto* e = new QLabel(this);
    e->setObjectName(QStringLiteral("l_%1").arg(i));
    e->setAlignment(l[1]->alignment());
    e->setWordWrap(true);
    e->setText(db::toText(m_tabla->value(QStringLiteral("Nombre"))));
    s[i] = b;
    l[i] = e;

    const QRect previo = m_rectS[i - 1];
    // Buttons 2 to 6 get the lefts 205, 1895, 3585, 5275 and 6965. Button 7 opens the second row
    // at left 205 and top 90 + 1995 + 550 = 2635.
    QRect r(previo.left() + previo.width() + 100, previo.top(), m_rectS[1].width(), m_rectS[1].height());
    if (i == 7) {
        const QRect seis = m_rectS[6];
        r.moveTo(m_rectS[2].left(), seis.top() + seis.height() + 550);
    }
    m_rectS[i] = r;
    m_rectL[i] = QRect(r.left(), r.top() + r.height() + 100, m_rectL[1].width(), m_rectL[1].height());
    b->setGeometry(twipsToPixels(r));
    e->setGeometry(twipsToPixels(m_rectL[i]));
    b->show();
    e->show();
    // A new child widget is stacked above its older siblings, so the panel has to be raised again
    // to stay on top.
    frmContra->raise();
    // The handler runs long after the caller's counter has moved on, so it captures its own copy.
    const int indice = i;
    connect(b, &QToolButton::clicked, this, [this, indice] { s_Click(indice); });
    ++i;
}

// UsuarioActual takes the name before the password is asked for, because btnAceptar_Click and
// AccesoConfirmado read it from there; a cancelled or wrong password replaces it. s.value does not
// insert an entry for an unknown index, as operator[] would.
void frmSeleccionUsuario::s_Click(int index)
{
    auto& e = estado();
    m_usuarioAnterior = e.UsuarioActual;
    e.UsuarioActual = s.value(index) ? s[index]->text() : QString();
    dime_contraseña_usuario_local(e.UsuarioActual);
}

// Opens its own database and recordset, so the position of m_tabla is not disturbed and the
// password compared is the one stored at the time of the click. An empty stored password admits
// the user without showing the panel.
void frmSeleccionUsuario::dime_contraseña_usuario_local(const QString& usuario)
{
    std::shared_ptr<db::Database> base;
    std::unique_ptr<db::Recordset> rs;
    auto cierra = [&] {
        try {
            if (rs)
                rs->close();
            if (base)
                base->close();
        } catch (const std::exception&) {
        }
    };
    try {
        base = abre_base_usuarios();
        rs = abre_tabla_usuarios(*base);
        rs->seek(QStringLiteral("="), QVariantList { usuario });
        if (!rs->noMatch()) {
            const QString guardada = db::toText(rs->value(QStringLiteral("Contraseña")));
            if (guardada.isEmpty()) {
                // Closed first, because AccesoConfirmado ends the window through done().
                cierra();
                AccesoConfirmado();
                return;
            }
            m_contraseñaGuardada = guardada;
            frmContra->raise();
            frmContra->show();
            texRespuesta->setFocus();
        }
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
    cierra();
}

void frmSeleccionUsuario::AccesoConfirmado()
{
    auto& e = estado();
    QString titulo = nombre_programa() + QStringLiteral(" Quorvanta") + QStringLiteral(". Usuario: ") + e.UsuarioActual;
    if (!e.FicheroEmpresa.isEmpty())
        titulo += QStringLiteral(". Empresa: ") + dime_datos_empresa_fichero(e.FicheroEmpresa, false, 1)
            + QStringLiteral(" - ") + dime_datos_empresa_fichero(e.FicheroEmpresa, false, 2);
    pon_titulo_principal(titulo);
    m_admitido = true;
    // done() runs Form_QueryUnload, which compares the password once more while the panel is
    // visible. The box and m_contraseñaGuardada must therefore still hold the matching pair here;
    // clearing either beforehand would keep the window open.
    done(QDialog::Accepted);
}

void frmSeleccionUsuario::contraseña_incorrecta()
{
    msgBox(kIncorrecta, MsgIcon::Information, MsgButtons::Ok, windowTitle());
}

void frmSeleccionUsuario::btnAceptar_Click()
{
    const QString tecleada = texRespuesta->text();
    // A wrong password ends the attempt: the panel goes away and the person has to press a user
    // button again.
    if (!comprueba_contraseña(m_contraseñaGuardada, tecleada)) {
        contraseña_incorrecta();
        estado().UsuarioActual = kNingunUsuarioActivo;
        oculta_panel_contraseña();
        return;
    }
    // An older clear password is kept as its hash from now on.
    try {
        actualiza_contraseña_antigua(estado().UsuarioActual, tecleada);
    } catch (const std::exception& ex) {
        // The password has already matched, so a failure to store the hash is shown but does not
        // keep the user out.
        muestra_error(ex);
    }
    AccesoConfirmado();
}

void frmSeleccionUsuario::btnCancelarPASS_Click()
{
    oculta_panel_contraseña();
    estado().UsuarioActual.clear();
}

void frmSeleccionUsuario::oculta_panel_contraseña()
{
    // Nothing typed for one user stays for the next, and typing no longer
    // goes to the hidden box.
    texRespuesta->clear();
    m_contraseñaGuardada.clear();
    frmContra->hide();
    // QMap iterates in ascending key order, so the first visible user button gets the focus. Key 1
    // is the hidden template. With no button visible, the dialog itself takes it.
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it.key() > 1 && it.value()->isVisible()) {
            it.value()->setFocus();
            return;
        }
    setFocus();
}

void frmSeleccionUsuario::btnTeclado_Click()
{
    // Without a returned text, what was typed in the box stays.
    if (const auto texto = pos::pide_texto(QStringLiteral("1"), {}, false, this))
        texRespuesta->setText(*texto);
    btnAceptar->setFocus();
}

void frmSeleccionUsuario::btnCancelar_Click()
{
    auto& e = estado();
    // Form_QueryUnload refuses to close on an empty UsuarioActual, which is what
    // btnCancelarPASS_Click leaves behind, so the name is filled in before done().
    if (e.UsuarioActual.isEmpty())
        e.UsuarioActual = kNingunUsuarioActivo;
    done(QDialog::Rejected);
}

void frmSeleccionUsuario::btnCancelar_MouseMove()
{
    escribe_mensaje_estado(QStringLiteral("Finaliza este cuadro de diálogo sin seleccionar ningún usuario."));
}

// Decides whether the window may close. It answers false while the panel is up with text that does
// not match, and also while UsuarioActual is empty, so the title bar or Escape cannot close the
// window before a user or btnCancelar has been chosen.
bool frmSeleccionUsuario::Form_QueryUnload()
{
    auto& e = estado();
    if (panel_visible() && !comprueba_contraseña(m_contraseñaGuardada, texRespuesta->text())) {
        contraseña_incorrecta();
        e.UsuarioActual = m_usuarioAnterior;
        texRespuesta->clear();
        return false;
    }
    if (e.UsuarioActual.isEmpty())
        return false;
    return true;
}

void frmSeleccionUsuario::cierra_tabla()
{
    // The recordset goes before the database it was opened from. The resets make a repeated call
    // do nothing, which matters because done, closeEvent and the destructor all call this.
    auto cierra = [&] {
        if (m_tabla)
            m_tabla->close();
        m_tabla.reset();
        if (m_base)
            m_base->close();
        m_base.reset();
    };
    // With error trapping on, a failed close passes silently; with it off, the error is shown.
    if (estado().CapturaErrores) {
        try {
            cierra();
        } catch (const std::exception&) {
        }
        return;
    }
    try {
        cierra();
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
}

void frmSeleccionUsuario::done(int r)
{
    // Escape arrives here as well, through QDialog::reject(). Returning before QDialog::done keeps
    // the window open.
    if (!m_cierreAprobado && !Form_QueryUnload())
        return;
    // An approval counts for one close only.
    m_cierreAprobado = false;
    cierra_tabla();
    m_cerrada = true;
    QDialog::done(r);
}

void frmSeleccionUsuario::closeEvent(QCloseEvent* e)
{
    if (!Form_QueryUnload()) {
        e->ignore();
        return;
    }
    // For a visible dialog QDialog::closeEvent calls reject(), which comes back to done(). The
    // flag keeps the check, and its message box, from running a second time.
    m_cierreAprobado = true;
    QDialog::closeEvent(e);
    // A dialog that was not visible gets no reject(), so done() has not run and its work is done
    // here. After an ordinary close this repeats it without effect.
    if (!isVisible()) {
        m_cierreAprobado = false;
        cierra_tabla();
        m_cerrada = true;
    }
}

bool muestra_login()
{
    try {
        QWidget* padre = qobject_cast<QWidget*>(estado().FormularioPrincipal);
        frmSeleccionUsuario ventana(padre);
        ventana.exec();
        return ventana.admitido();
    } catch (const std::exception& e) {
        // If the constructor threw, Form_Load may not have reached its own setBusy(false), so the
        // busy state is lifted before the error box appears.
        services().setBusy(false);
        muestra_error(e);
        return false;
    }
}

} // namespace vq::usuarios
