// The mail account test of the users form against a small SMTP peer on
// loopback, run by a thread of the test (the send blocks the form's thread).
#include "usuariosfixture.h"

#include "platform/secretbox.h"
#include "tests/support/worklog.h"
#include "users/frmusuarios.h"
#include "peersmtp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>


using namespace vq;
using usuarios::frmUsuarios;
using test::PeerSmtp;

namespace {

// Runs the form's mail test as Supervisor, with every test filling the account boxes through
// rellena().
class PruebaCorreo : public test::UsuariosTest {
protected:
    void SetUp() override
    {
        UsuariosTest::SetUp();
        estado().UsuarioActual = QStringLiteral("Supervisor");
    }
    // The boxes go by index: 4 is the server, 7 the port, 5 the sender and login name, 3 the
    // password and 6 the recipient. auth is a position in the authentication list, not a protocol
    // value.
    void rellena(frmUsuarios& f, int puerto, int auth, const QString& clave)
    {
        f.SegundosCorreo = 5;
        // The limit has to be raised before the text is set, because QLineEdit cuts what does not
        // fit: with a limit of 4, port 51234 would become 5123.
        f.bdCampo[7]->setMaxLength(5); // loopback ports have more digits than the box takes
        f.bdCampo[4]->setText(QStringLiteral("127.0.0.1"));
        f.bdCampo[7]->setText(QString::number(puerto));
        f.bdCampo[5]->setText(QStringLiteral("bar@ejemplo.es"));
        f.bdCampo[3]->setText(clave);
        f.bdCampo[6]->setText(QStringLiteral("caja@ejemplo.es"));
        f.ddlAuthenticationType->setCurrentIndex(auth);
        f.chkSSL->setChecked(false);
    }
};

} // namespace

TEST_F(PruebaCorreo, SendsThroughTheAccountWithEitherAuthentication)
{
    for (const int auth : { 2, 3 }) {
        // The messages are compared as a whole list below, so those of the first round must go
        // before the second.
        env.windows().clear();
        // A new peer for each round, since one serves a single connection and then its thread
        // ends.
        PeerSmtp peer("bar@ejemplo.es", "s3creta");
        frmUsuarios f;
        rellena(f, peer.puerto(), auth, QStringLiteral("s3creta"));
        f.cmdProbarCorreo_Click();
        // Waits for the peer's thread to finish, which is what makes reading autenticado on the
        // next line reliable.
        const QList<QByteArray> lineas = peer.recibido();
        EXPECT_TRUE(peer.autenticado) << auth;
        EXPECT_TRUE(lineas.contains("MAIL FROM:<bar@ejemplo.es>"));
        EXPECT_TRUE(lineas.contains("RCPT TO:<caja@ejemplo.es>"));
        EXPECT_TRUE(lineas.contains("Subject: Morvel Quorvanta - Mensaje enviado con exito"));
        EXPECT_TRUE(lineas.contains("Prueba de correo"));
        EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Mensaje enviado satisfactoriamente") });
        // isVisibleTo() tells whether the panel would appear along with its form. The test never
        // shows the form, so isVisible() would not tell an opened panel from a hidden one.
        EXPECT_TRUE(f.p->isVisibleTo(&f));
        const QString progreso = f.txtStatus->toPlainText();
        EXPECT_TRUE(progreso.contains(QStringLiteral("250 queued")));
        // The progress text shows the server's replies but must not show the password, neither as
        // typed nor in the base64 form that AUTH LOGIN sends.
        EXPECT_FALSE(progreso.contains(QStringLiteral("s3creta")));
        EXPECT_FALSE(progreso.contains(QString::fromLatin1(QByteArray("s3creta").toBase64())));
        f.cmdAceptar_Click();
        EXPECT_TRUE(f.txtStatus->toPlainText().isEmpty());
        EXPECT_FALSE(f.p->isVisibleTo(&f));
    }
}

TEST_F(PruebaCorreo, StoredEncryptedPasswordIsUsedWhenTheBoxIsEmpty)
{
    {
        auto base = usuarios::abre_base_usuarios();
        // With no WHERE the password goes to every user's row, Supervisor's included. It is stored
        // encrypted, so the login below works only if the form decrypts it.
        base->execute(
            QStringLiteral("UPDATE Usuarios SET [PASS CORREO] = ?"), { encryptSecret(QStringLiteral("guardada")) });
    }
    PeerSmtp peer("bar@ejemplo.es", "guardada");
    frmUsuarios f;
    // The empty password is the case under test: the peer accepts only "guardada", which the form
    // can get from nowhere but the stored row.
    rellena(f, peer.puerto(), 3, QString());
    f.cmdProbarCorreo_Click();
    // Called for its wait alone; autenticado is not settled until the peer's thread has ended.
    peer.recibido();
    EXPECT_TRUE(peer.autenticado);
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Mensaje enviado satisfactoriamente") });
}

TEST_F(PruebaCorreo, RefusedLoginReportsTheErrorInThePanel)
{
    // The peer expects "otra" and the form sends "mala", so the login is answered with 535.
    PeerSmtp peer("bar@ejemplo.es", "otra");
    frmUsuarios f;
    rellena(f, peer.puerto(), 3, QStringLiteral("mala"));
    f.cmdProbarCorreo_Click();
    const QList<QByteArray> lineas = peer.recibido();
    EXPECT_FALSE(peer.autenticado);
    // The peer would have accepted a recipient even after the failed login, so its absence shows
    // that the form gave up at the 535.
    EXPECT_FALSE(lineas.contains("RCPT TO:<caja@ejemplo.es>"));
    EXPECT_EQ(
        env.windows().messages(), QStringList { QStringLiteral("Compruebe los datos. El mensaje no pudo enviarse.") });
    EXPECT_EQ(env.windows().shown()[0].icon, MsgIcon::None);
    EXPECT_TRUE(f.txtStatus->toPlainText().contains(QStringLiteral("Error ")));
    EXPECT_TRUE(f.p->isVisibleTo(&f));
}

TEST_F(PruebaCorreo, EmptyOrNonNumericPortAsksToCheckTheDataAndLogsTheCause)
{
    test::WorkingFolderLog log(env.folder());
    // No peer is needed, because the port is rejected before any connection. The cause quotes the
    // text typed, so the two rounds log different lines, ending in \"\" and \"ab\", and one cannot
    // pass for the other.
    for (const QString& puerto : { QString(), QStringLiteral("ab") }) {
        env.windows().clear();
        frmUsuarios f;
        rellena(f, 0, 0, QString());
        // Replaces the 0 that rellena() has just written, so it must come after that call.
        f.bdCampo[7]->setText(puerto);
        f.cmdProbarCorreo_Click();
        // A bad port is the account's data, not a missing mail component.
        const QString causa = QStringLiteral("El puerto no es un número: \"%1\"").arg(puerto);
        EXPECT_FALSE(f.FrmLibreria->isVisibleTo(&f));
        EXPECT_EQ(env.windows().messages(),
            QStringList { QStringLiteral("Compruebe los datos. El mensaje no pudo enviarse.") });
        EXPECT_TRUE(f.p->isVisibleTo(&f));
        // Compared whole, not by contains(): the panel holds this one line and no trace of a
        // conversation with a server.
        EXPECT_EQ(f.txtStatus->toPlainText(), QStringLiteral("Error 13: ") + causa + QLatin1Char('\n'));
        EXPECT_TRUE(log.text().contains(QStringLiteral("Prueba de correo: error 13: ") + causa))
            << log.text().toStdString();
    }
}

TEST_F(PruebaCorreo, LibraryPanelOnlyCloses)
{
    frmUsuarios f;
    // Opened by hand, so that the click has a visible panel to close.
    f.FrmLibreria->show();
    // Nothing to install: the panel only closes, nothing is started.
    f.CmdInstalar_Click();
    EXPECT_FALSE(f.FrmLibreria->isVisibleTo(&f));
    for (const auto& s : env.windows().shown())
        EXPECT_NE(s.kind, QStringLiteral("program"));
}

TEST_F(PruebaCorreo, AccountChoicesMarkTheRecordChanged)
{
    frmUsuarios f;
    // The checks below mean something only if loading the record does not itself count as a
    // change.
    ASSERT_FALSE(f.modificado());
    // Flipped instead of set to a fixed value, since a check box signals only a real change of
    // state.
    f.chkSSL->setChecked(!f.chkSSL->isChecked());
    EXPECT_TRUE(f.modificado());
    EXPECT_FALSE(f.bdCampo[0]->isEnabled());
    f.cancela_cambios();
    EXPECT_FALSE(f.modificado());
    // This too signals only if the index differs, so the stored AUTH must not already be 2 here.
    f.ddlAuthenticationType->setCurrentIndex(2);
    EXPECT_TRUE(f.modificado());
    f.guarda_registro();
    // Read back from the database, not from the form, to show that the choice was saved.
    EXPECT_EQ(db::toLong(campo(QStringLiteral("Supervisor"), QStringLiteral("AUTH"))), 2);
}
