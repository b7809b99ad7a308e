#include "usuariosfixture.h"

#include "platform/passwordhash.h"
#include "platform/ui/iconos.h"
#include "users/frmseleccionusuario.h"
#include "zumbel/pngbutton.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace vq;
using usuarios::frmSeleccionUsuario;

namespace {
const QStringList kAdmin { QStringLiteral("C161"), QStringLiteral("C162"), QStringLiteral("C163"),
    QStringLiteral("C164") };

int indice_de(const frmSeleccionUsuario& w, const QString& codigo)
{
    for (auto it = w.s.begin(); it != w.s.end(); ++it)
        if (it.key() > 1 && it.value()->text() == codigo)
            return it.key();
    return -1;
}

class Login : public test::UsuariosTest {
protected:
    void SetUp() override
    {
        UsuariosTest::SetUp();
        principal.setWindowTitle(QStringLiteral("Venquor"));
        estado().FormularioPrincipal = &principal;
    }
    QWidget principal;
};
} // namespace

TEST_F(Login, UserWithoutPasswordIsAdmittedByOnePressAndTheCaptionNamesHim)
{
    frmSeleccionUsuario w;
    const int i = indice_de(w, QStringLiteral("Supervisor"));
    ASSERT_GE(i, 2);
    w.s_Click(i);
    EXPECT_TRUE(w.admitido());
    EXPECT_TRUE(w.cerrada());
    EXPECT_FALSE(w.panel_visible());
    EXPECT_EQ(estado().UsuarioActual, QStringLiteral("Supervisor"));
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Morvel Quorvanta. Usuario: Supervisor"));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST_F(Login, ProgramNameSettingHeadsTheCaption)
{
    env.settingsStore().save(QStringLiteral("Instalación"), QStringLiteral("NombrePrograma"), QStringLiteral("Bar"));
    frmSeleccionUsuario w;
    w.s_Click(indice_de(w, QStringLiteral("Supervisor")));
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Bar Quorvanta. Usuario: Supervisor"));
}

TEST_F(Login, HashedPasswordIsCheckedOnThePanel)
{
    añade_usuario(QStringLiteral("ana"), QStringLiteral("Ana"), hashPassword(QStringLiteral("1234")));
    frmSeleccionUsuario w;
    w.s_Click(indice_de(w, QStringLiteral("ana")));
    EXPECT_TRUE(w.panel_visible());
    EXPECT_FALSE(w.cerrada());
    w.texRespuesta->setText(QStringLiteral("1234"));
    w.btnAceptar_Click();
    EXPECT_TRUE(w.admitido());
    EXPECT_EQ(estado().UsuarioActual, QStringLiteral("ana"));
    EXPECT_TRUE(isHashed(campo(QStringLiteral("ana"), QStringLiteral("Contraseña")).toString()));
}

TEST_F(Login, OlderClearPasswordAdmitsAndIsThenStoredHashed)
{
    añade_usuario(QStringLiteral("luis"), QStringLiteral("Luis"), QStringLiteral("abc"));
    frmSeleccionUsuario w;
    w.s_Click(indice_de(w, QStringLiteral("luis")));
    w.texRespuesta->setText(QStringLiteral("abc"));
    w.btnAceptar_Click();
    EXPECT_TRUE(w.admitido());
    const QString guardada = campo(QStringLiteral("luis"), QStringLiteral("Contraseña")).toString();
    EXPECT_TRUE(isHashed(guardada));
    EXPECT_TRUE(verifyPassword(guardada, QStringLiteral("abc")));
    EXPECT_FALSE(verifyPassword(guardada, QStringLiteral("abd")));
}

TEST_F(Login, WrongPasswordIsRefusedAndTheButtonsShowAgain)
{
    añade_usuario(QStringLiteral("ana"), QStringLiteral("Ana"), hashPassword(QStringLiteral("1234")));
    añade_usuario(QStringLiteral("luis"), QStringLiteral("Luis"), QStringLiteral("abc"));
    for (const QString& codigo : { QStringLiteral("ana"), QStringLiteral("luis") }) {
        env.windows().clear();
        frmSeleccionUsuario w;
        w.s_Click(indice_de(w, codigo));
        w.texRespuesta->setText(QStringLiteral("ABC"));
        w.btnAceptar_Click();
        EXPECT_FALSE(w.admitido());
        EXPECT_FALSE(w.cerrada());
        EXPECT_FALSE(w.panel_visible());
        EXPECT_TRUE(w.texRespuesta->text().isEmpty());
        EXPECT_EQ(estado().UsuarioActual, QStringLiteral("[Ningun Usuario Activo]"));
        ASSERT_EQ(env.windows().shown().size(), 1);
        EXPECT_EQ(env.windows().shown()[0].text, QStringLiteral("Contraseña de usuario incorrecta."));
        EXPECT_EQ(env.windows().shown()[0].icon, MsgIcon::Information);
        EXPECT_EQ(env.windows().shown()[0].title, QStringLiteral("Selección de Usuario"));
    }
    // The older clear value is not replaced by a failed try.
    EXPECT_EQ(campo(QStringLiteral("luis"), QStringLiteral("Contraseña")).toString(), QStringLiteral("abc"));
}

TEST_F(Login, CloseBoxOverAWrongPasswordIsRefusedAndRestoresTheUserBefore)
{
    añade_usuario(QStringLiteral("ana"), QStringLiteral("Ana"), hashPassword(QStringLiteral("1234")));
    estado().UsuarioActual = QStringLiteral("Supervisor");
    frmSeleccionUsuario w;
    w.s_Click(indice_de(w, QStringLiteral("ana")));
    w.texRespuesta->setText(QStringLiteral("nope"));
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.panel_visible());
    EXPECT_EQ(estado().UsuarioActual, QStringLiteral("Supervisor"));
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Contraseña de usuario incorrecta.") });
    EXPECT_FALSE(w.admitido());
}

TEST_F(Login, CancelOutcomes)
{
    añade_usuario(QStringLiteral("ana"), QStringLiteral("Ana"), hashPassword(QStringLiteral("1234")));
    {
        // Nothing chosen, nobody active before.
        frmSeleccionUsuario w;
        w.btnCancelar_Click();
        EXPECT_TRUE(w.cerrada());
        EXPECT_EQ(estado().UsuarioActual, QStringLiteral("[Ningun Usuario Activo]"));
    }
    {
        // Someone active before and nothing chosen: unchanged.
        estado().UsuarioActual = QStringLiteral("Supervisor");
        frmSeleccionUsuario w;
        w.btnCancelar_Click();
        EXPECT_EQ(estado().UsuarioActual, QStringLiteral("Supervisor"));
        EXPECT_FALSE(w.admitido());
    }
    {
        // The password panel cancelled, then the window.
        frmSeleccionUsuario w;
        w.s_Click(indice_de(w, QStringLiteral("ana")));
        w.btnCancelarPASS_Click();
        EXPECT_FALSE(w.panel_visible());
        EXPECT_TRUE(estado().UsuarioActual.isEmpty());
        // An empty current user keeps the window open.
        EXPECT_FALSE(w.close());
        w.btnCancelar_Click();
        EXPECT_TRUE(w.cerrada());
        EXPECT_EQ(estado().UsuarioActual, QStringLiteral("[Ningun Usuario Activo]"));
    }
}

TEST_F(Login, AdministratorsComeFirstAndTheSixthStartsTheSecondRow)
{
    // Codes chosen so that index order differs from the grouping.
    añade_usuario(QStringLiteral("a1"), QStringLiteral("A1"), {}, kAdmin.mid(0, 3));
    añade_usuario(QStringLiteral("b1"), QStringLiteral("B1"), {}, kAdmin);
    añade_usuario(QStringLiteral("c1"), QStringLiteral("C1"), {});
    añade_usuario(QStringLiteral("d1"), QStringLiteral("D1"), {});
    añade_usuario(QStringLiteral("e1"), QStringLiteral("E1"), {});
    installIconTheme();
    frmSeleccionUsuario w;
    ASSERT_TRUE(w.HayUsuarios());
    QStringList orden;
    for (int i = 2; w.s.contains(i); ++i) {
        orden << w.s[i]->text();
        EXPECT_EQ(w.s[i]->icon().name(), u"user-identity"); // a person on every user's button
    }
    EXPECT_EQ(orden,
        (QStringList { QStringLiteral("b1"), QStringLiteral("Supervisor"), QStringLiteral("a1"), QStringLiteral("c1"),
            QStringLiteral("d1"), QStringLiteral("e1") }));
    EXPECT_EQ(w.l[3]->text(), QStringLiteral("Supervisor"));
    EXPECT_EQ(w.rect_boton(2), QRect(205, 90, 1590, 1995));
    EXPECT_EQ(w.rect_boton(6), QRect(6965, 90, 1590, 1995));
    EXPECT_EQ(w.rect_boton(7), QRect(205, 2635, 1590, 1995));
}

TEST_F(Login, EmptyTableShowsNoButtonsAndAVanishedUserDoesNothing)
{
    {
        auto base = usuarios::abre_base_usuarios();
        base->execute(QStringLiteral("DELETE FROM Usuarios"));
    }
    frmSeleccionUsuario w;
    EXPECT_FALSE(w.HayUsuarios());
    EXPECT_EQ(w.s.size(), 1);

    añade_usuario(QStringLiteral("ana"), QStringLiteral("Ana"), {});
    frmSeleccionUsuario w2;
    const int i = indice_de(w2, QStringLiteral("ana"));
    {
        auto base = usuarios::abre_base_usuarios();
        base->execute(QStringLiteral("DELETE FROM Usuarios"));
    }
    w2.s_Click(i);
    EXPECT_FALSE(w2.cerrada());
    EXPECT_FALSE(w2.panel_visible());
    EXPECT_EQ(estado().UsuarioActual, QStringLiteral("ana"));
}

TEST_F(Login, AnUnreadableUsersFileShowsWhy)
{
    cierra_base_usuarios();
    QFile f(env.path(QStringLiteral("USUARIOS.MDB")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, '\x5a')); // a damaged header
    f.close();
    estado().CapturaErrores = true;
    frmSeleccionUsuario w;
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages().first().startsWith(QStringLiteral("Se ha producido el error nº")))
        << env.windows().messages().first().toStdString();
    EXPECT_EQ(indice_de(w, QStringLiteral("Supervisor")), -1);
}

TEST_F(Login, ThePasswordPanelForgetsWhatWasTypedWheneverItHides)
{
    añade_usuario(QStringLiteral("ana"), QStringLiteral("Ana"), hashPassword(QStringLiteral("1234")));
    añade_usuario(QStringLiteral("luis"), QStringLiteral("Luis"), hashPassword(QStringLiteral("5678")));
    frmSeleccionUsuario w;
    w.show();
    // Cancel, then a wrong password: each time the box is empty again and
    // typing goes back to the users.
    for (const bool cancela : { true, false }) {
        w.s_Click(indice_de(w, QStringLiteral("ana")));
        ASSERT_TRUE(w.panel_visible());
        w.texRespuesta->setText(QStringLiteral("12"));
        if (cancela)
            w.btnCancelarPASS_Click();
        else
            w.btnAceptar_Click();
        EXPECT_FALSE(w.panel_visible());
        EXPECT_TRUE(w.texRespuesta->text().isEmpty());
        EXPECT_FALSE(w.texRespuesta->hasFocus());
    }
    // The next user starts with an empty box.
    w.s_Click(indice_de(w, QStringLiteral("luis")));
    EXPECT_TRUE(w.texRespuesta->text().isEmpty());
}

TEST_F(Login, AHashOfAnOlderCostIsMadeAgainAtTheNextGoodLogin)
{
    añade_usuario(QStringLiteral("ana"), QStringLiteral("Ana"), hashPassword(QStringLiteral("1234"), 20000));
    frmSeleccionUsuario w;
    w.s_Click(indice_de(w, QStringLiteral("ana")));
    w.texRespuesta->setText(QStringLiteral("1234"));
    w.btnAceptar_Click();
    ASSERT_TRUE(w.admitido());
    const QString guardada = campo(QStringLiteral("ana"), QStringLiteral("Contraseña")).toString();
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("pbkdf2$%1$").arg(kPasswordHashIterations)));
    EXPECT_FALSE(needsRehash(guardada));
    EXPECT_TRUE(verifyPassword(guardada, QStringLiteral("1234")));
}
