#include "usuariosfixture.h"

#include "platform/passwordhash.h"
#include "platform/secretbox.h"
#include "users/frmusuarios.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace vq;
using usuarios::frmUsuarios;

namespace {
const QString kSinAcceso = QStringLiteral("El usuario actual ana no tiene acceso a esta opción.");

class FormUsuarios : public test::UsuariosTest {
protected:
    void SetUp() override
    {
        UsuariosTest::SetUp();
        estado().UsuarioActual = QStringLiteral("Supervisor");
    }
    int indice(const QString& derecho) { return int(usuarios::permisos_usuario().indexOf(derecho)); }
};
} // namespace

TEST_F(FormUsuarios, OpensOnTheLastCodeWithPasswordsHidden)
{
    añade_usuario(
        QStringLiteral("zoe"), QStringLiteral("Zoe"), hashPassword(QStringLiteral("1")), { QStringLiteral("C41") });
    frmUsuarios f;
    ASSERT_TRUE(f.cargado());
    EXPECT_EQ(f.bdCampo[0]->text(), QStringLiteral("zoe"));
    EXPECT_EQ(f.bdCampo[2]->text(), QStringLiteral("Zoe"));
    EXPECT_TRUE(f.bdCampo[1]->text().isEmpty());
    EXPECT_TRUE(f.chkUsuarios[size_t(indice(QStringLiteral("C41")))]->isChecked());
    EXPECT_FALSE(f.chkUsuarios[size_t(indice(QStringLiteral("C11")))]->isChecked());
    EXPECT_FALSE(f.modificado());
    EXPECT_FALSE(f.bdCampo[0]->isEnabled());
    EXPECT_FALSE(f.accion(QStringLiteral("guardar"))->isEnabled());
    EXPECT_EQ(f.lvLista->topLevelItemCount(), 2);
    EXPECT_EQ(f.lvLista->currentItem()->text(0), QStringLiteral("zoe"));
}

TEST_F(FormUsuarios, NewUserIsSavedWithHashedPasswordEncryptedMailPasswordAndItsRights)
{
    frmUsuarios f;
    f.nuevo_registro();
    ASSERT_TRUE(f.añadiendo());
    EXPECT_TRUE(f.bdCampo[0]->isEnabled());
    f.bdCampo[0]->setText(QStringLiteral("ana"));
    f.bdCampo[1]->setText(QStringLiteral("pw"));
    f.bdCampo[2]->setText(QStringLiteral("Ana"));
    f.bdCampo[3]->setText(QStringLiteral("mailpw"));
    f.bdCampo[7]->setText(QStringLiteral("587"));
    f.chkUsuarios[size_t(indice(QStringLiteral("C53")))]->setChecked(true);
    f.guarda_registro();
    EXPECT_FALSE(f.añadiendo());
    EXPECT_EQ(f.bdCampo[0]->text(), QStringLiteral("ana"));
    EXPECT_TRUE(f.bdCampo[1]->text().isEmpty());
    EXPECT_TRUE(f.bdCampo[3]->text().isEmpty());
    const QString c = campo(QStringLiteral("ana"), QStringLiteral("Contraseña")).toString();
    EXPECT_TRUE(verifyPassword(c, QStringLiteral("pw")) && isHashed(c));
    const QString m = campo(QStringLiteral("ana"), QStringLiteral("PASS CORREO")).toString();
    EXPECT_TRUE(isEncryptedSecret(m));
    EXPECT_EQ(decryptSecret(m), QStringLiteral("mailpw"));
    EXPECT_TRUE(db::toBool(campo(QStringLiteral("ana"), QStringLiteral("C53"))));
    EXPECT_FALSE(db::toBool(campo(QStringLiteral("ana"), QStringLiteral("C54"))));
    EXPECT_EQ(campo(QStringLiteral("ana"), QStringLiteral("PUERTO")).toString(), QStringLiteral("587"));
    EXPECT_EQ(f.lvLista->topLevelItemCount(), 2);

    // Without a password the user stays without one.
    f.nuevo_registro();
    f.bdCampo[0]->setText(QStringLiteral("bea"));
    f.bdCampo[2]->setText(QStringLiteral("Bea"));
    f.guarda_registro();
    EXPECT_TRUE(campo(QStringLiteral("bea"), QStringLiteral("Contraseña")).toString().isEmpty());
    EXPECT_TRUE(campo(QStringLiteral("bea"), QStringLiteral("PASS CORREO")).toString().isEmpty());
}

TEST_F(FormUsuarios, RequiredBoxesAndExistingCodes)
{
    frmUsuarios f;
    f.nuevo_registro();
    f.bdCampo[2]->setText(QStringLiteral("X"));
    f.guarda_registro();
    f.bdCampo[0]->setText(QStringLiteral("Supervisor"));
    f.bdCampo[2]->clear();
    f.guarda_registro();
    f.bdCampo[2]->setText(QStringLiteral("Otro"));
    f.guarda_registro();
    EXPECT_EQ(env.windows().messages(),
        (QStringList { QStringLiteral("Usuario:. Campo a rellenar obligatorio."),
            QStringLiteral("Nombre:. Campo a rellenar obligatorio."), QStringLiteral("Este usuario ya existe.") }));
    EXPECT_TRUE(f.bdCampo[0]->text().isEmpty());
    EXPECT_TRUE(f.añadiendo());
    EXPECT_EQ(campo(QStringLiteral("Supervisor"), QStringLiteral("Nombre")).toString(), QStringLiteral("Supervisor"));
}

TEST_F(FormUsuarios, EditingKeepsStoredPasswordsUnlessNewOnesAreTyped)
{
    añade_usuario(QStringLiteral("zoe"), QStringLiteral("Zoe"), hashPassword(QStringLiteral("1")));
    {
        auto base = usuarios::abre_base_usuarios();
        base->execute(QStringLiteral("UPDATE Usuarios SET [PASS CORREO] = ? WHERE Usuario = ?"),
            { QStringLiteral("viejo"), QStringLiteral("zoe") });
    }
    const QString antes = campo(QStringLiteral("zoe"), QStringLiteral("Contraseña")).toString();
    frmUsuarios f;
    f.bdCampo[2]->setText(QStringLiteral("Zoe Z"));
    EXPECT_TRUE(f.modificado());
    f.guarda_registro();
    EXPECT_EQ(campo(QStringLiteral("zoe"), QStringLiteral("Nombre")).toString(), QStringLiteral("Zoe Z"));
    EXPECT_EQ(campo(QStringLiteral("zoe"), QStringLiteral("Contraseña")).toString(), antes);
    // The older clear mail password is encrypted by the save.
    const QString m = campo(QStringLiteral("zoe"), QStringLiteral("PASS CORREO")).toString();
    EXPECT_TRUE(isEncryptedSecret(m));
    EXPECT_EQ(decryptSecret(m), QStringLiteral("viejo"));
    EXPECT_EQ(f.lvLista->currentItem()->text(1), QStringLiteral("Zoe Z"));

    f.bdCampo[1]->setText(QStringLiteral("2"));
    f.guarda_registro();
    EXPECT_TRUE(
        verifyPassword(campo(QStringLiteral("zoe"), QStringLiteral("Contraseña")).toString(), QStringLiteral("2")));
}

TEST_F(FormUsuarios, RightsOfAreaSixteenGuardTheCommands)
{
    añade_usuario(QStringLiteral("ana"), QStringLiteral("Ana"), {}, { QStringLiteral("C161") });
    estado().UsuarioActual = QStringLiteral("ana");
    env.windows().answerInput(QStringLiteral("copia"));
    frmUsuarios f;
    f.mueve_ultimo_registro();
    EXPECT_EQ(f.bdCampo[0]->text(), QStringLiteral("Supervisor"));
    f.nuevo_registro();
    EXPECT_FALSE(f.añadiendo());
    f.duplica_registro();
    f.elimina_registro();
    f.bdCampo[2]->setText(QStringLiteral("Cambiado"));
    f.guarda_registro();
    EXPECT_EQ(env.windows().messages(), QStringList(4, kSinAcceso));
    for (const auto& s : env.windows().shown())
        EXPECT_EQ(s.icon, MsgIcon::Critical);
    EXPECT_TRUE(existe(QStringLiteral("Supervisor")));
    EXPECT_FALSE(existe(QStringLiteral("copia")));
    EXPECT_EQ(campo(QStringLiteral("Supervisor"), QStringLiteral("Nombre")).toString(), QStringLiteral("Supervisor"));
    EXPECT_TRUE(f.modificado()); // a refusal changes nothing on screen
}

TEST_F(FormUsuarios, UntickingOwnSaveRightAppliesAtTheNextSave)
{
    frmUsuarios f;
    f.mueve_primer_registro();
    ASSERT_EQ(f.bdCampo[0]->text(), QStringLiteral("Supervisor"));
    f.chkUsuarios[size_t(indice(QStringLiteral("C163")))]->setChecked(false);
    f.guarda_registro();
    EXPECT_FALSE(db::toBool(campo(QStringLiteral("Supervisor"), QStringLiteral("C163"))));
    EXPECT_TRUE(env.windows().messages().isEmpty());
    f.bdCampo[2]->setText(QStringLiteral("Jefe"));
    f.guarda_registro();
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("El usuario actual Supervisor no tiene acceso a esta opción.") });
    EXPECT_EQ(campo(QStringLiteral("Supervisor"), QStringLiteral("Nombre")).toString(), QStringLiteral("Supervisor"));
}

TEST_F(FormUsuarios, SupervisorCannotBeDeletedButOtherCaseCan)
{
    añade_usuario(QStringLiteral("ana"), QStringLiteral("Ana"), {});
    {
        frmUsuarios f;
        ASSERT_EQ(f.bdCampo[0]->text(), QStringLiteral("Supervisor"));
        f.elimina_registro();
        EXPECT_EQ(
            env.windows().messages(), QStringList { QStringLiteral("Imposible eliminar el usuario con este código.") });
        EXPECT_TRUE(existe(QStringLiteral("Supervisor")));
    }
    // The protection compares the code exactly.
    {
        auto base = usuarios::abre_base_usuarios();
        base->execute(QStringLiteral("UPDATE Usuarios SET Usuario = ?, Nombre = ? WHERE Usuario = ?"),
            { QStringLiteral("supervisor"), QStringLiteral("Otro"), QStringLiteral("Supervisor") });
    }
    env.windows().clear();
    estado().UsuarioActual = QStringLiteral("supervisor");
    frmUsuarios f;
    ASSERT_EQ(f.bdCampo[0]->text(), QStringLiteral("supervisor"));
    env.windows().answerMessage(MsgResult::Yes);
    f.elimina_registro();
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown()[0].text, QStringLiteral("Confirma la eliminación del usuario \nsupervisor - Otro"));
    EXPECT_EQ(env.windows().shown()[0].icon, MsgIcon::Question);
    EXPECT_FALSE(existe(QStringLiteral("supervisor")));
    EXPECT_EQ(f.bdCampo[0]->text(), QStringLiteral("ana"));
    EXPECT_EQ(f.lvLista->topLevelItemCount(), 1);
}

TEST_F(FormUsuarios, DeletingTheLastRowLeavesTheEmptyTableMode)
{
    añade_usuario(QStringLiteral("ana"), QStringLiteral("Ana"), {});
    {
        auto base = usuarios::abre_base_usuarios();
        base->execute(QStringLiteral("DELETE FROM Usuarios WHERE Usuario = ?"), { QStringLiteral("Supervisor") });
        base->execute(QStringLiteral("UPDATE Usuarios SET C164 = True, C162 = True WHERE Usuario = ?"),
            { QStringLiteral("ana") });
    }
    estado().UsuarioActual = QStringLiteral("ana");
    frmUsuarios f;
    env.windows().answerMessage(MsgResult::Yes);
    f.elimina_registro();
    EXPECT_FALSE(f.hay_registros());
    EXPECT_TRUE(f.bdCampo[0]->text().isEmpty());
    EXPECT_FALSE(f.bdCampo[2]->isEnabled());
    EXPECT_TRUE(f.accion(QStringLiteral("añadir"))->isEnabled());
    EXPECT_FALSE(f.accion(QStringLiteral("eliminar"))->isEnabled());
    // The current user is gone, so adding is refused.
    f.nuevo_registro();
    EXPECT_EQ(env.windows().messages().last(), kSinAcceso);
}

TEST_F(FormUsuarios, DuplicateCopiesRightsAndPasswordsUnderTheNewCode)
{
    añade_usuario(
        QStringLiteral("ana"), QStringLiteral("Ana"), hashPassword(QStringLiteral("k")), { QStringLiteral("C41") });
    frmUsuarios f;
    ASSERT_EQ(f.bdCampo[0]->text(), QStringLiteral("Supervisor"));
    f.mueve_primer_registro();
    ASSERT_EQ(f.bdCampo[0]->text(), QStringLiteral("ana"));
    env.windows().answerInput(QStringLiteral("ana"));
    env.windows().answerInput(QStringLiteral("abcdefghijklmnopqrstuvwxy"));
    f.duplica_registro();
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Ya existe un usuario con ese código.") });
    f.duplica_registro();
    const QString copia = QStringLiteral("abcdefghijklmnopqrst");
    ASSERT_TRUE(existe(copia));
    EXPECT_EQ(f.bdCampo[0]->text(), copia);
    EXPECT_TRUE(db::toBool(campo(copia, QStringLiteral("C41"))));
    EXPECT_FALSE(db::toBool(campo(copia, QStringLiteral("C11"))));
    EXPECT_TRUE(verifyPassword(campo(copia, QStringLiteral("Contraseña")).toString(), QStringLiteral("k")));
    EXPECT_EQ(campo(copia, QStringLiteral("Nombre")).toString(), QStringLiteral("Ana"));
    // Cancel adds nothing.
    env.windows().answerInput(std::nullopt);
    f.duplica_registro();
    EXPECT_EQ(f.lvLista->topLevelItemCount(), 3);

    // A copy of a row typed and not yet saved has no stored password to keep.
    f.nuevo_registro();
    f.bdCampo[0]->setText(QStringLiteral("nueva"));
    f.bdCampo[2]->setText(QStringLiteral("Nueva"));
    env.windows().answerInput(QStringLiteral("copia2"));
    f.duplica_registro();
    ASSERT_TRUE(existe(QStringLiteral("copia2")));
    EXPECT_TRUE(campo(QStringLiteral("copia2"), QStringLiteral("Contraseña")).toString().isEmpty());
    EXPECT_FALSE(existe(QStringLiteral("nueva")));
}

TEST_F(FormUsuarios, CancelToTheQuestionKeepsTheValuesAndBothFlags)
{
    añade_usuario(QStringLiteral("ana"), QStringLiteral("Ana"), {});
    frmUsuarios f;
    f.bdCampo[2]->setText(QStringLiteral("Nuevo nombre"));
    env.windows().answerMessage(MsgResult::Cancel);
    f.mueve_primer_registro();
    EXPECT_EQ(env.windows().shown()[0].text,
        QStringLiteral("El usuario actual ha sufrido modificaciones. ¿Desea guardar los cambios?"));
    EXPECT_EQ(f.bdCampo[0]->text(), QStringLiteral("Supervisor"));
    EXPECT_EQ(f.bdCampo[2]->text(), QStringLiteral("Nuevo nombre"));
    EXPECT_TRUE(f.modificado());
    EXPECT_TRUE(f.accion(QStringLiteral("guardar"))->isEnabled());
    f.guarda_registro();
    EXPECT_EQ(campo(QStringLiteral("Supervisor"), QStringLiteral("Nombre")).toString(), QStringLiteral("Nuevo nombre"));

    // A new row stays a new row, its code box open.
    f.nuevo_registro();
    f.bdCampo[0]->setText(QStringLiteral("bea"));
    env.windows().answerMessage(MsgResult::Cancel);
    f.mueve_primer_registro();
    EXPECT_TRUE(f.añadiendo());
    EXPECT_EQ(f.bdCampo[0]->text(), QStringLiteral("bea"));
    EXPECT_TRUE(f.bdCampo[0]->isEnabled());
}

TEST_F(FormUsuarios, TheCloseBoxAsksTheQuestionToo)
{
    frmUsuarios f;
    f.bdCampo[2]->setText(QStringLiteral("Jefe"));
    env.windows().answerMessage(MsgResult::Cancel);
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.modificado());
    env.windows().answerMessage(MsgResult::Yes);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(env.windows().shown().size(), 2);
    EXPECT_EQ(campo(QStringLiteral("Supervisor"), QStringLiteral("Nombre")).toString(), QStringLiteral("Jefe"));
}

TEST_F(FormUsuarios, NewRowTakesTheFocusInItsCodeBoxAndEscInThePasswordBoxCancelsAStoredRowsChanges)
{
    frmUsuarios f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.nuevo_registro();
    EXPECT_TRUE(f.bdCampo[0]->hasFocus());
    // While adding, Esc in the password box only moves back.
    QTest::keyClick(f.bdCampo[1], Qt::Key_Escape);
    EXPECT_TRUE(f.añadiendo());
    QTest::keyClick(f.bdCampo[0], Qt::Key_Escape);
    EXPECT_FALSE(f.añadiendo());
    EXPECT_EQ(f.bdCampo[0]->text(), QStringLiteral("Supervisor"));

    f.bdCampo[2]->setText(QStringLiteral("Otro"));
    QTest::keyClick(f.bdCampo[1], Qt::Key_Escape);
    EXPECT_FALSE(f.modificado());
    EXPECT_EQ(f.bdCampo[2]->text(), QStringLiteral("Supervisor"));
    EXPECT_TRUE(env.windows().messages().isEmpty());
}
