// The mail account test of the users form against a small SMTP peer on
// loopback, run by a thread of the test (the send blocks the form's thread).
#include "usuariosfixture.h"

#include "platform/secretbox.h"
#include "tests/support/worklog.h"
#include "users/frmusuarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace vq;
using usuarios::frmUsuarios;

namespace {

class PeerSmtp {
public:
    PeerSmtp(QByteArray usuario, QByteArray clave)
        : m_usuario(std::move(usuario))
        , m_clave(std::move(clave))
    {
        m_escucha = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_escucha, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(m_escucha, 1);
        socklen_t n = sizeof a;
        ::getsockname(m_escucha, reinterpret_cast<sockaddr*>(&a), &n);
        m_puerto = ntohs(a.sin_port);
        m_hilo = std::thread([this] { atiende(); });
    }
    ~PeerSmtp()
    {
        if (m_hilo.joinable())
            m_hilo.join();
        ::close(m_escucha);
    }
    int puerto() const { return m_puerto; }
    // Everything the client sent, line by line (after the peer is done).
    QList<QByteArray> recibido()
    {
        if (m_hilo.joinable())
            m_hilo.join();
        return m_lineas;
    }
    bool autenticado = false;

private:
    void envia(const char* t) { (void)::send(m_con, t, strlen(t), MSG_NOSIGNAL); }
    bool linea(QByteArray& out)
    {
        for (;;) {
            const int fin = m_buffer.indexOf("\r\n");
            if (fin >= 0) {
                out = m_buffer.left(fin);
                m_buffer.remove(0, fin + 2);
                m_lineas << out;
                return true;
            }
            pollfd p { m_con, POLLIN, 0 };
            if (::poll(&p, 1, 10000) <= 0)
                return false;
            char b[1024];
            const ssize_t n = ::recv(m_con, b, sizeof b, 0);
            if (n <= 0)
                return false;
            m_buffer.append(b, n);
        }
    }
    void atiende()
    {
        pollfd p { m_escucha, POLLIN, 0 };
        if (::poll(&p, 1, 10000) <= 0)
            return;
        m_con = ::accept(m_escucha, nullptr, nullptr);
        envia("220 peer ESMTP\r\n");
        QByteArray l;
        while (linea(l)) {
            const QByteArray orden = l.left(4).toUpper();
            if (orden == "EHLO") {
                envia("250-peer\r\n250 AUTH PLAIN LOGIN\r\n");
            } else if (l.toUpper().startsWith("AUTH PLAIN")) {
                QByteArray r = l.mid(11).trimmed();
                if (r.isEmpty()) {
                    envia("334 \r\n");
                    if (!linea(r))
                        break;
                }
                autenticado = QByteArray::fromBase64(r) == QByteArray('\0' + m_usuario + '\0' + m_clave);
                envia(autenticado ? "235 ok\r\n" : "535 bad credentials\r\n");
            } else if (l.toUpper().startsWith("AUTH LOGIN")) {
                QByteArray u, c;
                envia("334 VXNlcm5hbWU6\r\n");
                if (!linea(u))
                    break;
                envia("334 UGFzc3dvcmQ6\r\n");
                if (!linea(c))
                    break;
                autenticado = QByteArray::fromBase64(u) == m_usuario && QByteArray::fromBase64(c) == m_clave;
                envia(autenticado ? "235 ok\r\n" : "535 bad credentials\r\n");
            } else if (orden == "MAIL" || orden == "RCPT") {
                envia("250 ok\r\n");
            } else if (orden == "DATA") {
                envia("354 go\r\n");
                while (linea(l) && l != ".") { }
                envia("250 queued\r\n");
            } else if (orden == "QUIT") {
                envia("221 bye\r\n");
                break;
            } else {
                envia("500 what\r\n");
            }
        }
        ::close(m_con);
    }

    QByteArray m_usuario, m_clave, m_buffer;
    int m_escucha = -1, m_con = -1, m_puerto = 0;
    std::thread m_hilo;
    QList<QByteArray> m_lineas;
};

class PruebaCorreo : public test::UsuariosTest {
protected:
    void SetUp() override
    {
        UsuariosTest::SetUp();
        estado().UsuarioActual = QStringLiteral("Supervisor");
    }
    void rellena(frmUsuarios& f, int puerto, int auth, const QString& clave)
    {
        f.SegundosCorreo = 5;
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
        env.windows().clear();
        PeerSmtp peer("bar@ejemplo.es", "s3creta");
        frmUsuarios f;
        rellena(f, peer.puerto(), auth, QStringLiteral("s3creta"));
        f.cmdProbarCorreo_Click();
        const QList<QByteArray> lineas = peer.recibido();
        EXPECT_TRUE(peer.autenticado) << auth;
        EXPECT_TRUE(lineas.contains("MAIL FROM:<bar@ejemplo.es>"));
        EXPECT_TRUE(lineas.contains("RCPT TO:<caja@ejemplo.es>"));
        EXPECT_TRUE(lineas.contains("Subject: Morvel Quorvanta - Mensaje enviado con exito"));
        EXPECT_TRUE(lineas.contains("Prueba de correo"));
        EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Mensaje enviado satisfactoriamente") });
        EXPECT_TRUE(f.p->isVisibleTo(&f));
        const QString progreso = f.txtStatus->toPlainText();
        EXPECT_TRUE(progreso.contains(QStringLiteral("250 queued")));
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
        base->execute(
            QStringLiteral("UPDATE Usuarios SET [PASS CORREO] = ?"), { encryptSecret(QStringLiteral("guardada")) });
    }
    PeerSmtp peer("bar@ejemplo.es", "guardada");
    frmUsuarios f;
    rellena(f, peer.puerto(), 3, QString());
    f.cmdProbarCorreo_Click();
    peer.recibido();
    EXPECT_TRUE(peer.autenticado);
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Mensaje enviado satisfactoriamente") });
}

TEST_F(PruebaCorreo, RefusedLoginReportsTheErrorInThePanel)
{
    PeerSmtp peer("bar@ejemplo.es", "otra");
    frmUsuarios f;
    rellena(f, peer.puerto(), 3, QStringLiteral("mala"));
    f.cmdProbarCorreo_Click();
    const QList<QByteArray> lineas = peer.recibido();
    EXPECT_FALSE(peer.autenticado);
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
    for (const QString& puerto : { QString(), QStringLiteral("ab") }) {
        env.windows().clear();
        frmUsuarios f;
        rellena(f, 0, 0, QString());
        f.bdCampo[7]->setText(puerto);
        f.cmdProbarCorreo_Click();
        // A bad port is the account's data, not a missing mail component.
        const QString causa = QStringLiteral("El puerto no es un número: \"%1\"").arg(puerto);
        EXPECT_FALSE(f.FrmLibreria->isVisibleTo(&f));
        EXPECT_EQ(env.windows().messages(),
            QStringList { QStringLiteral("Compruebe los datos. El mensaje no pudo enviarse.") });
        EXPECT_TRUE(f.p->isVisibleTo(&f));
        EXPECT_EQ(f.txtStatus->toPlainText(), QStringLiteral("Error 13: ") + causa + QLatin1Char('\n'));
        EXPECT_TRUE(log.text().contains(QStringLiteral("Prueba de correo: error 13: ") + causa))
            << log.text().toStdString();
    }
}

TEST_F(PruebaCorreo, LibraryPanelOnlyCloses)
{
    frmUsuarios f;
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
    ASSERT_FALSE(f.modificado());
    f.chkSSL->setChecked(!f.chkSSL->isChecked());
    EXPECT_TRUE(f.modificado());
    EXPECT_FALSE(f.bdCampo[0]->isEnabled());
    f.cancela_cambios();
    EXPECT_FALSE(f.modificado());
    f.ddlAuthenticationType->setCurrentIndex(2);
    EXPECT_TRUE(f.modificado());
    f.guarda_registro();
    EXPECT_EQ(db::toLong(campo(QStringLiteral("Supervisor"), QStringLiteral("AUTH"))), 2);
}
