/*
 * Builds the mail window in code, fills it from the row of the logged-in user and sends one
 * message from what the boxes hold at that moment. The constructor lays out and connects the
 * widgets and ends with Form_Load, which reads the account. cmdSend_Click copies the boxes into a
 * fresh EnvioCorreo, lets motivo_rechazo_envio examine it, and only then sets the callbacks and
 * calls envia. Apart from that, a mouse press in one of four boxes is caught by eventFilter and
 * remembered by activa_caja, so btnTeclado_Click knows where the keyboard's text goes.
 */
#include "users/frmcorreos.h"

#include "controls/briskobutton.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/secretbox.h"
#include "platform/twips.h"
#include "platform/windowservices.h"
#include "pos/dialogos/frmteclado.h"
#include "users/correo.h"
#include "users/usuarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace vq::usuarios {

namespace {

    QRect en_twips(int x, int y, int ancho, int alto) { return twipsToPixels(QRect(x, y, ancho, alto)); }

    // Runs the keyboard modally. nullopt means it was left without accepting, which is not the
    // same as an accepted empty string: the first leaves the box alone, the second empties it.
    std::optional<QString> teclado_tactil(const QString& inicial)
    {
        pos::frmTeclado t;
        t.TextoInicial = inicial;
        t.modelo = QStringLiteral("2");
        t.exec();
        if (!t.Eleccion())
            return std::nullopt;
        return t.Resultado1();
    }

} // namespace

frmCorreos::frmCorreos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCorreos"));
    setWindowTitle(QStringLiteral("Envío de E-mails"));
    // Qt deletes the dialog once it has closed, so it has to be created with new and its pointer
    // not used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsToPixels(QRect(0, 0, 9600, 8400)).size());
    Teclado = teclado_tactil;

    auto etiqueta = [this](const QString& texto, int x, int y) {
        auto* l = new QLabel(texto, this);
        l->setGeometry(en_twips(x, y, 1300, 285));
    };
    auto caja = [this](const char* nombre, int x, int y, int ancho) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setGeometry(en_twips(x, y, ancho, 315));
        return e;
    };
    etiqueta(QStringLiteral("Servidor SMTP"), 120, 120);
    txtServer = caja("txtServer", 1500, 120, 3000);
    etiqueta(QStringLiteral("Type"), 4700, 120);
    ddlAuthenticationType = new QComboBox(this);
    ddlAuthenticationType->setObjectName(QStringLiteral("ddlAuthenticationType"));
    ddlAuthenticationType->setGeometry(en_twips(5200, 120, 1800, 315));
    chkSSL = new QCheckBox(QStringLiteral("Use secure SSL/TLS"), this);
    chkSSL->setObjectName(QStringLiteral("chkSSL"));
    chkSSL->setGeometry(en_twips(7150, 120, 2400, 315));
    etiqueta(QStringLiteral("Usuario"), 120, 540);
    txtUserName = caja("txtUserName", 1500, 540, 3000);
    etiqueta(QStringLiteral("Password:"), 4700, 540);
    txtPassword = caja("txtPassword", 5800, 540, 2600);
    txtPassword->setEchoMode(QLineEdit::Password);
    etiqueta(QStringLiteral("De:"), 120, 960);
    txtFrom = caja("txtFrom", 1500, 960, 6900);
    etiqueta(QStringLiteral("Para"), 120, 1380);
    txtTo = caja("txtTo", 1500, 1380, 6900);
    etiqueta(QStringLiteral("CC:"), 120, 1800);
    txtCC = caja("txtCC", 1500, 1800, 6900);
    etiqueta(QStringLiteral("BCC:"), 120, 2220);
    txtBCC = caja("txtBCC", 1500, 2220, 6900);
    etiqueta(QStringLiteral("Adjunto"), 120, 2640);
    txtAttach = caja("txtAttach", 1500, 2640, 6400);
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setGeometry(en_twips(7950, 2640, 450, 315));
    etiqueta(QStringLiteral("Asunto:"), 120, 3060);
    txtSubject = caja("txtSubject", 1500, 3060, 6900);
    etiqueta(QStringLiteral("Mensaje"), 120, 3480);
    txtMsg = new QPlainTextEdit(this);
    txtMsg->setObjectName(QStringLiteral("txtMsg"));
    txtMsg->setGeometry(en_twips(1500, 3480, 6900, 2000));
    etiqueta(QStringLiteral("Estado"), 120, 5600);
    txtStatus = new QPlainTextEdit(this);
    txtStatus->setObjectName(QStringLiteral("txtStatus"));
    txtStatus->setReadOnly(true);
    txtStatus->setGeometry(en_twips(1500, 5600, 6900, 1500));

    auto boton = [this](const char* nombre, const QString& texto, int x) {
        auto* b = new controls::BriskoButton(this, QString::fromLatin1(nombre));
        b->setCaption(texto);
        b->setGeometry(en_twips(x, 7300, 1600, 700));
        return b;
    };
    btnTeclado = boton("btnTeclado", QStringLiteral("Teclado"), 1500);
    cmdSend = boton("cmdSend", QStringLiteral("Enviar"), 5000);
    cmdExit = boton("cmdExit", QStringLiteral("Salir"), 6800);

    connect(cmdSend, &controls::BriskoButton::Click, this, &frmCorreos::cmdSend_Click);
    connect(cmdExit, &controls::BriskoButton::Click, this, &frmCorreos::cmdExit_Click);
    connect(btnTeclado, &controls::BriskoButton::Click, this, &frmCorreos::btnTeclado_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmCorreos::cmdBrowse_Click);
    // The message box is watched through its viewport because a QPlainTextEdit, being a scroll
    // area, receives its mouse presses there.
    for (QWidget* w : { static_cast<QWidget*>(txtBCC), static_cast<QWidget*>(txtCC), static_cast<QWidget*>(txtSubject),
             txtMsg->viewport() })
        w->installEventFilter(this);

    Form_Load();
}

// Defined here because unique_ptr needs the complete EnvioCorreo to delete it, and the header only
// declares that class forward.
frmCorreos::~frmCorreos() = default;

// Only notes which box was pressed. The base result is returned so that the press still reaches
// the box and places its caret. The viewport does not carry the name txtMsg, so it is recognised
// by pointer.
bool frmCorreos::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonPress) {
        if (objeto == txtMsg->viewport())
            activa_caja(QStringLiteral("txtMsg"));
        else if (auto* w = qobject_cast<QWidget*>(objeto))
            activa_caja(w->objectName());
    }
    return QDialog::eventFilter(objeto, evento);
}

// Takes the name in any letter case but stores the exact object name, since btnTeclado_Click
// compares m_activa case-sensitively. A name that matches none of the four boxes leaves the former
// active box in place.
void frmCorreos::activa_caja(const QString& nombre)
{
    if (nombre.compare(QLatin1String("txtMsg"), Qt::CaseInsensitive) == 0) {
        m_activa = QStringLiteral("txtMsg");
        m_textoActiva = txtMsg->toPlainText();
        return;
    }
    for (QLineEdit* e : { txtBCC, txtCC, txtSubject })
        if (e->objectName().compare(nombre, Qt::CaseInsensitive) == 0) {
            m_activa = e->objectName();
            m_textoActiva = e->text();
        }
}

void frmCorreos::Form_Load()
{
    EstadoGlobal& e = estado();
    // The current directory belongs to the whole process, so relative paths used later anywhere
    // resolve against this folder too.
    if (!e.CarpetaTrabajo.isEmpty())
        QDir::setCurrent(e.CarpetaTrabajo);
    // The order carries the meaning: the stored AUTH value is used as the index here, and
    // cmdSend_Click hands the index on as AuthenticationType. A stored 2 selects "AUTH LOGIN".
    ddlAuthenticationType->addItems({ QStringLiteral("None"), QStringLiteral("POP3"), QStringLiteral("AUTH LOGIN"),
        QStringLiteral("AUTH PLAIN") });
    ddlAuthenticationType->setCurrentIndex(0);
    // Filled before the table is read, so both stay in place when the user has no row or the file
    // cannot be opened.
    txtAttach->setText(e.AdjuntoCorreo);
    txtTo->setText(e.DestinatarioCorreo);
    try {
        auto base = abre_base_usuarios();
        auto rs = base->openRecordset(QStringLiteral("SELECT * FROM [Usuarios] WHERE [Usuario] = ?"),
            db::RecordsetType::Snapshot, { e.UsuarioActual });
        if (rs->eof())
            return;
        auto campo = [&](const char* nombre) { return formatea_valor(rs->value(QString::fromLatin1(nombre))); };
        txtServer->setText(campo("SMTP"));
        txtFrom->setText(campo("MAIL"));
        txtUserName->setText(campo("USUARIO CORREO"));
        txtPassword->setText(decryptSecret(campo("PASS CORREO")));
        // The sender's own address is proposed as blind copy; the user may empty the box, and an
        // empty one is not passed on.
        txtBCC->setText(campo("MAIL"));
        chkSSL->setChecked(campo("SSL").toInt() == 1);
        const int auth = campo("AUTH").toInt();
        // A value outside the list, such as 7, leaves "None" selected; an empty field converts to
        // 0 and ends the same way.
        if (auth >= 0 && auth <= 3)
            ddlAuthenticationType->setCurrentIndex(auth);
        // A stored 587 replaces the default port, while an empty, non-numeric, zero or negative
        // field leaves Puerto as it was.
        bool ok = false;
        const int puerto = campo("PUERTO").toInt(&ok);
        if (ok && puerto > 0)
            Puerto = puerto;
    } catch (const std::exception& ex) {
        // The form opens with the account boxes empty; the cause goes to LOG.
        escribe_causa_log(QStringLiteral("frmCorreos"), ex);
    }
}

void frmCorreos::anota_estado(const QString& linea)
{
    // Text is inserted at the cursor, which a click can move even in a read-only box; going to the
    // end first keeps the lines in order.
    txtStatus->moveCursor(QTextCursor::End);
    txtStatus->insertPlainText(linea + QStringLiteral("\r\n"));
}

void frmCorreos::cmdSend_Click()
{
    txtStatus->clear();
    bool enviado = false;
    try {
        oSMTP = std::make_unique<EnvioCorreo>();
        EnvioCorreo& s = *oSMTP;
        s.Port = Puerto;
        s.Server = txtServer->text();
        s.AuthenticationType = ddlAuthenticationType->currentIndex();
        // Optional boxes left empty are not assigned, so those members keep the value EnvioCorreo
        // gives them itself.
        if (!txtUserName->text().isEmpty())
            s.Username = txtUserName->text();
        if (!txtPassword->text().isEmpty())
            s.Password = txtPassword->text();
        s.UseSSL = chkSSL->isChecked();
        s.MailFrom = txtFrom->text();
        s.SendTo = txtTo->text();
        if (!txtBCC->text().isEmpty())
            s.BCC = txtBCC->text();
        if (!txtCC->text().isEmpty())
            s.CC = txtCC->text();
        s.MessageSubject = txtSubject->text();
        s.MessageText = txtMsg->toPlainText();
        // "a.pdf; b.pdf;" gives two attachments: the blank is trimmed and the empty piece after
        // the last semicolon is dropped.
        for (const QString& a : txtAttach->text().split(u';'))
            if (!a.trimmed().isEmpty())
                s.Attachments << a.trimmed();
        // With the default of 20 the connection gets 20 seconds and the send 60.
        s.SegundosConexion = SegundosCorreo;
        s.SegundosEnvio = SegundosCorreo * 3;
        // A non-empty answer is the text shown to the user. Nothing has been sent by then, and the
        // window stays open with its boxes intact for another try.
        const QString rechazo = motivo_rechazo_envio(s);
        if (!rechazo.isEmpty()) {
            oSMTP.reset();
            msgBox(rechazo, MsgIcon::Exclamation);
            return;
        }
        s.StatusChanged = [this](const QString& estado) { anota_estado(estado); };
        s.ErrorSMTP = [this](int32_t numero, const QString& descripcion) {
            anota_estado(QStringLiteral("Error ") + QString::number(numero) + QStringLiteral(": ") + descripcion);
        };
        // This callback refers to a local variable, so the sender must not outlive the function;
        // that is why every way out resets oSMTP. The test after the try block sees the result
        // only if the callback ran before envia returned.
        s.SendSMTP = [&enviado] { enviado = true; };
        s.envia();
        oSMTP.reset();
    } catch (const std::exception& ex) {
        oSMTP.reset();
        escribe_causa_log(QStringLiteral("frmCorreos.cmdSend"), ex);
        msgBox(QStringLiteral("No se pudo preparar el envío: ") + QString::fromUtf8(ex.what()), MsgIcon::Critical);
        return;
    }
    // Without the SendSMTP callback the window stays open, so the lines in txtStatus can be read.
    if (enviado) {
        msgBox(QStringLiteral("Mensaje enviado satisfactoriamente"), MsgIcon::None, MsgButtons::Ok);
        close();
    }
}

void frmCorreos::cmdExit_Click() { close(); }

void frmCorreos::cmdBrowse_Click()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Select File Attachment(s)");
    r.filter = QStringLiteral("All Files (*.*)|*.*|HTML Files (*.htm;*.html;*.shtml)|*.htm;*.html;*.shtml|Images "
                              "(*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif");
    r.filterIndex = 1;
    r.fileMustExist = true;
    const auto elegidos = services().openFile(r, true);
    if (!elegidos) {
        msgBox(QStringLiteral("Se ha seleccionado Cancelar."), MsgIcon::Critical, MsgButtons::Ok, QStringLiteral("Error"));
        return;
    }
    // Adds to the attachments already listed: "a.pdf" in the box and b.pdf picked give
    // "a.pdf;b.pdf", the form cmdSend_Click splits.
    QString texto = txtAttach->text();
    for (const QString& f : elegidos->files) {
        if (!texto.isEmpty())
            texto += u';';
        texto += QDir::toNativeSeparators(f);
    }
    txtAttach->setText(texto);
}

void frmCorreos::btnTeclado_Click()
{
    // The button does nothing until one of the four watched boxes has been made active, or when
    // Teclado holds no function.
    if (m_activa.isEmpty() || !Teclado)
        return;
    const auto texto = Teclado(m_textoActiva);
    if (!texto)
        return;
    if (m_activa == QLatin1String("txtMsg")) {
        txtMsg->setPlainText(*texto);
        txtMsg->setFocus();
        return;
    }
    for (QLineEdit* e : { txtBCC, txtCC, txtSubject })
        if (e->objectName() == m_activa) {
            e->setText(*texto);
            e->setFocus();
        }
}

} // namespace vq::usuarios
