// The e-mail form against the SMTP peer of the tests.
#include "usuariosfixture.h"

#include "controls/briskobutton.h"
#include "platform/secretbox.h"
#include "users/correo.h"
#include "users/frmcorreos.h"
#include "peersmtp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vq;
using test::PeerSmtp;
using usuarios::frmCorreos;

namespace {

// Gives every user a complete mail account before each test, so a frmCorreos built afterwards
// loads it. The port is not part of it: tests that send set Puerto themselves.
class Correos : public test::UsuariosTest {
protected:
    void SetUp() override
    {
        UsuariosTest::SetUp();
        estado().UsuarioActual = QStringLiteral("Supervisor");
        auto base = usuarios::abre_base_usuarios();
        // The password is bound as an encrypted value, the form in which the account keeps it.
        // AUTH = 2 is the row that CargaLaCuentaDelUsuario expects to see as "AUTH LOGIN".
        base->execute(QStringLiteral("UPDATE Usuarios SET SMTP = '127.0.0.1', MAIL = 'bar@ejemplo.es', "
                                     "[USUARIO CORREO] = 'bar@ejemplo.es', [PASS CORREO] = ?, SSL = 0, AUTH = 2"),
            { encryptSecret(QStringLiteral("s3creta")) });
    }
    // Writes a file in the test's folder, replacing one of the same name, and returns its path.
    // The QFile closes on leaving the function, so the data is written out before the caller
    // attaches it.
    QString fichero(const QString& nombre, const QByteArray& datos)
    {
        QFile f(env.path(nombre));
        f.open(QIODevice::WriteOnly);
        f.write(datos);
        return env.path(nombre);
    }
};

} // namespace

TEST_F(Correos, CargaLaCuentaDelUsuario)
{
    // Both values are set before the form is built, because it takes recipient and attachment from
    // estado() while it is being constructed.
    estado().DestinatarioCorreo = QStringLiteral("cliente@ejemplo.es");
    estado().AdjuntoCorreo = QStringLiteral("/tmp/factura.pdf");
    frmCorreos f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Envío de E-mails"));
    EXPECT_EQ(f.txtServer->text(), QStringLiteral("127.0.0.1"));
    // Stored encrypted, yet plain in the box, where only the echo mode below hides it.
    EXPECT_EQ(f.txtPassword->text(), QStringLiteral("s3creta"));
    EXPECT_EQ(f.txtPassword->echoMode(), QLineEdit::Password);
    // The blind copy starts as the account's own address, which is why EnviaConCopiasYAdjuntos
    // expects a recipient it never typed.
    EXPECT_EQ(f.txtBCC->text(), QStringLiteral("bar@ejemplo.es"));
    EXPECT_EQ(f.txtTo->text(), QStringLiteral("cliente@ejemplo.es"));
    EXPECT_EQ(f.txtAttach->text(), QStringLiteral("/tmp/factura.pdf"));
    EXPECT_EQ(f.ddlAuthenticationType->currentText(), QStringLiteral("AUTH LOGIN"));
    EXPECT_FALSE(f.chkSSL->isChecked());

    // A user without a row: empty account, the form still opens.
    estado().UsuarioActual = QStringLiteral("Nadie' OR '1'='1");
    frmCorreos g;
    // The name holds quotes that, pasted into the text of a query, would match every row and load
    // an account. An empty server shows that it was looked up as a plain value.
    EXPECT_TRUE(g.txtServer->text().isEmpty());
    EXPECT_EQ(g.ddlAuthenticationType->currentIndex(), 0);
}

TEST_F(Correos, EnviaConCopiasYAdjuntos)
{
    PeerSmtp peer("bar@ejemplo.es", "s3creta");
    auto* f = new frmCorreos;
    f->Puerto = peer.puerto();
    f->SegundosCorreo = 5;
    f->txtTo->setText(QStringLiteral("a@ejemplo.es; b@ejemplo.es"));
    f->txtCC->setText(QStringLiteral("c@ejemplo.es"));
    f->txtSubject->setText(QStringLiteral("Factura"));
    f->txtMsg->setPlainText(QStringLiteral("Adjunta"));
    f->txtAttach->setText(fichero(QStringLiteral("uno.txt"), "hola") + u';' + fichero(QStringLiteral("dos.bin"), "\x01\x02"));
    f->show();
    f->cmdSend_Click();
    const QList<QByteArray> l = peer.recibido();
    EXPECT_TRUE(peer.autenticado);
    // Four recipients from three boxes: two in To, one in CC and the blind copy loaded with the
    // account. contains() compares whole lines, so each address must stand exactly as written.
    for (const char* r : { "RCPT TO:<a@ejemplo.es>", "RCPT TO:<b@ejemplo.es>", "RCPT TO:<c@ejemplo.es>", "RCPT TO:<bar@ejemplo.es>" })
        EXPECT_TRUE(l.contains(r)) << r;
    EXPECT_TRUE(l.contains("Cc: <c@ejemplo.es>"));
    // A blind copy belongs to the envelope only. As a header it would be shown to the other
    // recipients.
    EXPECT_FALSE(l.contains("Bcc: <bar@ejemplo.es>"));
    EXPECT_TRUE(l.contains("Content-Disposition: attachment; filename=\"uno.txt\""));
    EXPECT_TRUE(l.contains("Content-Disposition: attachment; filename=\"dos.bin\""));
    EXPECT_TRUE(l.contains(QByteArray("hola").toBase64()));
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Mensaje enviado satisfactoriamente") });
}

TEST_F(Correos, RechazaCabecerasPartidasYAdjuntosQueFaltan)
{
    frmCorreos f;
    f.Puerto = 1; // nothing is contacted
    f.txtTo->setText(QStringLiteral("a@ejemplo.es"));
    // Written as it is, the part after the line break would become a Bcc header of its own and add
    // a recipient.
    f.txtSubject->setText(QStringLiteral("Hola\r\nBcc: otro@ejemplo.es"));
    f.cmdSend_Click();
    f.txtSubject->setText(QStringLiteral("Hola"));
    // A lone line feed must be refused as well, not just the CR LF pair used above.
    f.txtCC->setText(QStringLiteral("x@ejemplo.es\nRCPT"));
    f.cmdSend_Click();
    // Each wrong value is put right before the next is tried, so every click gives exactly one
    // message and the list below follows the order of the clicks.
    f.txtCC->clear();
    f.txtAttach->setText(env.path(QStringLiteral("no-esta.pdf")));
    f.cmdSend_Click();
    EXPECT_EQ(env.windows().messages(),
        (QStringList { QStringLiteral("El campo Asunto no puede tener saltos de línea."),
            QStringLiteral("El campo CC no puede tener saltos de línea."),
            QStringLiteral("No se encuentra el fichero adjunto %1.").arg(env.path(QStringLiteral("no-esta.pdf"))) }));
    // Still empty after three clicks: the refusals come before any step of the send is logged.
    EXPECT_TRUE(f.txtStatus->toPlainText().isEmpty());

    // A refused account: the error is listed and the form stays.
    f.txtAttach->clear();
    f.SegundosCorreo = 2;
    // The data now passes the checks, so this click does go on to port 1 and fails there.
    f.cmdSend_Click();
    EXPECT_TRUE(f.txtStatus->toPlainText().contains(QStringLiteral("Error ")));
    EXPECT_FALSE(f.txtStatus->toPlainText().contains(QStringLiteral("s3creta")));
}

TEST_F(Correos, AdjuntosElegidosYTeclado)
{
    frmCorreos f;
    f.txtAttach->setText(QStringLiteral("/a/uno.pdf"));
    // Only one answer is queued, so the second click on cmdBrowse finds none and counts as
    // cancelled.
    env.windows().answerFile(FileDialogResult { { QStringLiteral("/b/dos.pdf"), QStringLiteral("/b/tres.pdf") }, 1 });
    f.cmdBrowse_Click();
    // The chosen files are added after the one already there, joined by semicolons, the same
    // separator the send splits at.
    EXPECT_EQ(f.txtAttach->text(), QStringLiteral("/a/uno.pdf;/b/dos.pdf;/b/tres.pdf"));
    f.cmdBrowse_Click(); // cancelled: told, nothing changes
    EXPECT_EQ(f.txtAttach->text(), QStringLiteral("/a/uno.pdf;/b/dos.pdf;/b/tres.pdf"));
    ASSERT_FALSE(env.windows().shown().isEmpty());
    EXPECT_EQ(env.windows().shown().last().title, QStringLiteral("Error"));

    QStringList iniciales;
    // Stands in for the on-screen keyboard: it records the text it was opened with and returns a
    // fixed one.
    f.Teclado = [&](const QString& inicial) -> std::optional<QString> {
        iniciales << inicial;
        return QStringLiteral("tecleado");
    };
    f.btnTeclado_Click(); // no box clicked yet: nothing
    EXPECT_TRUE(iniciales.isEmpty());
    f.txtSubject->setText(QStringLiteral("antes"));
    // The box is named in capitals and must still be found as txtSubject. Its text is noted at
    // this moment, which the change on the next line brings out.
    f.activa_caja(QStringLiteral("TXTSUBJECT"));
    f.txtSubject->setText(QStringLiteral("despues"));
    f.btnTeclado_Click();
    // The keyboard opens with "antes", the text when the box was activated, not the later
    // "despues"; what it returns then replaces the whole text.
    EXPECT_EQ(iniciales, QStringList { QStringLiteral("antes") });
    EXPECT_EQ(f.txtSubject->text(), QStringLiteral("tecleado"));
}
