// What a closing sends: the report of the e-mail, the e-mail against a small
// SMTP peer, and the SMS against an HTTPS peer with a certificate authority
// of the test's own.
#include "cashclosing/guardacierre.h"
#include "cashclosing/informecierre.h"
#include "cashclosing/smscierre.h"
#include "core/estado.h"
#include "platform/error.h"
#include "platform/secretbox.h"
#include "platform/settings.h"
#include "tests/cashclosing/empresa_cierre.h"
#include "tests/support/peerhttps.h"
#include "tests/support/worklog.h"
#include "tests/users/peersmtp.h"
#include "users/usuarios.h"

#include <QDir>
#include <QStandardPaths>
#include <QTcpServer>
#include <QUrl>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::caja;

namespace {

// Adds to the till company a shift with a starting hour, and company names containing markup
// characters, so that missing escaping shows up in the report.
class AvisosCierre : public test::EmpresaCierre {
protected:
    void SetUp() override
    {
        EmpresaCierre::SetUp();
        // The hour is a column of its own, stored as a time on 30-12-1899, the zero day of Access
        // dates. The start of the shift is therefore 10-03-2024 at 8:00, put together from both
        // columns.
        carpeta.añade_fila(QStringLiteral("Turnos"),
            { { QStringLiteral("Codigo"), 5 }, { QStringLiteral("Fecha"), QDate(2024, 3, 10) },
                { QStringLiteral("Hora"), QDateTime(QDate(1899, 12, 30), QTime(8, 0)) } });
        // The base SetUp makes shift 2 the current one, so this has to come after it.
        settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("5"));
        settings().save(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaPrincipal"), QStringLiteral("Euros"));
        auto& e = estado();
        e.RazonSocialEmpresa = QStringLiteral("Bar <Sol> & Luna");
        e.NombreComercialEmpresa = QStringLiteral("El Sol");
        e.DomicilioEmpresa = QStringLiteral("Mayor 1");
        e.ProvinciaEmpresa = QStringLiteral("León");
    }
    // A full set of figures, held as display texts with comma decimals. The total is given, not
    // derived from cash and card, so a test can change one field without upsetting the rest.
    DatosInformeCierre datos()
    {
        DatosInformeCierre d;
        d.caja = 1;
        d.campo_efectivo = QStringLiteral("2 F Simp Efectivo:");
        d.campo_tarjeta = QStringLiteral("1 F Simp Tarjeta:");
        d.efectivo = QStringLiteral("1.234,50");
        d.tarjeta = QStringLiteral("10,00");
        d.saldo_inicial = QStringLiteral("50");
        d.total = QStringLiteral("100,00");
        d.importe_caja = QStringLiteral("95");
        d.fecha = QStringLiteral("10-03-2024");
        d.camarero = QStringLiteral("Ana & <Eva>");
        return d;
    }
    // Stores one logged operation, with its day and hour in separate columns as in the shift row.
    void log(const QDate& fecha, const QTime& hora, double total)
    {
        carpeta.añade_fila(QStringLiteral("Logusuarios"),
            { { QStringLiteral("fecha"), fecha }, { QStringLiteral("Hora"), QDateTime(QDate(1899, 12, 30), hora) },
                { QStringLiteral("Total"), total } });
    }
};

} // namespace

TEST_F(AvisosCierre, InformeDelCierre)
{
    // Counted from the shift's start, date and hour together.
    log(QDate(2024, 3, 10), QTime(9, 0), 10);
    log(QDate(2024, 3, 10), QTime(7, 0), 1000); // before the shift began
    log(QDate(2024, 3, 11), QTime(6, 0), 20); // a later day, an earlier hour
    // The day before, at a later hour than the shift's start: comparing hours alone would let this
    // 1000 in.
    log(QDate(2024, 3, 9), QTime(23, 0), 1000);
    movimiento_caja(QStringLiteral("Ingresos"), QStringLiteral("Numero Ingreso"), 1, 12.5,
        { { QStringLiteral("Causante"), QStringLiteral("Taxi") }, { QStringLiteral("Historico"), -1 } });
    // Kept in pesetas: 1.664 are 10,00 euros.
    movimiento_caja(QStringLiteral("Ingresos"), QStringLiteral("Numero Ingreso"), 2, 1664,
        { { QStringLiteral("Causante"), QStringLiteral("Bolsa") }, { QStringLiteral("Historico"), -1 },
            { QStringLiteral("Moneda"), 1 } });
    // The printing time is passed in, so the date line can be compared to the second.
    const QString h = genera_informe_cierre_html(datos(), QTime(21, 5, 33));

    EXPECT_TRUE(h.startsWith(QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                             "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
                                             "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>")));
    EXPECT_FALSE(h.contains(u'\n'));
    // The sums to expect: 1.234,50 + 10,00 = 1.244,50 for the till; 95 counted against 100 gives
    // -5,00; the two logged operations inside the shift give 30 / 2 = 15,00; the incomes are 12,50
    // + 10,00 = 22,50. The company and waiter names must come out escaped.
    const QStringList piezas = {
        QStringLiteral("<h1>Bar &lt;Sol&gt; &amp; Luna</h1>"),
        QStringLiteral("<h4>Mayor 1 - León</h4>"),
        QStringLiteral("<strong>Total Caja: </strong></td><td class=\"linea\" width=\"204\"><strong>1.244,50&nbsp;Euros</strong>"),
        QStringLiteral("width=\"204\">10-03-2024 / 21:05:33</td>"),
        QStringLiteral("<td class=\"linea\" >2 F Simp Efectivo:</td><td class=\"linea\">1.234,50&nbsp;Euros</td>"),
        QStringLiteral("<td class=\"linea\" >Total F Simpificadas:</td><td class=\"linea\"> 1.244,50&nbsp;Euros</td>"),
        QStringLiteral("<td class=\"linea\" >Cambio:</td><td class=\"linea\"> 50,00&nbsp;Euros</td>"),
        QStringLiteral("<td class=\"linea\" >T. Tickets + cambio: </td><td class=\"linea\"> 100,00</td>"),
        QStringLiteral("<td class=\"linea\" >Recuento de caj&oacute;n: </td><td class=\"linea\"> 95,00&nbsp;Euros</td>"),
        QStringLiteral("<td class=\"linea\" >Descuadre: </td><td class=\"linea\"> -5,00</td>"),
        QStringLiteral("(media):</td><td class=\"linea\"> 30 &euro; / 2 (15,00 &euro;) </td>"),
        QStringLiteral("<td class=\"linea\"> Ingresos: 22,50 Euros </td></tr><tr><td >  </td><td > 12,5 - Taxi </td></tr>"
                       "<tr><td >  </td><td > 10 - Bolsa </td></tr>"),
        QStringLiteral("<td class=\"linea\" >Realizado por:</td><td class=\"linea\"> Ana &amp; &lt;Eva&gt;</td></tr></table></body></html>"),
    };
    // Each fragment is looked for separately, so a failure names the one that is missing.
    for (const QString& p : piezas)
        EXPECT_TRUE(h.contains(p)) << p.toStdString();
    // No open expense: no expense block.
    EXPECT_FALSE(h.contains(QStringLiteral("Gastos: ")));
}

// Texts of records with control characters (the waiter's name, an
// income's cause): blanks on the page.
TEST_F(AvisosCierre, InformeSinCaracteresDeControl)
{
    // The escape character sits inside the word, so its blank must split it into "Ta xi".
    movimiento_caja(QStringLiteral("Ingresos"), QStringLiteral("Numero Ingreso"), 1, 12.5,
        { { QStringLiteral("Causante"), QStringLiteral("Ta") + QChar(0x1b) + QStringLiteral("xi") },
            { QStringLiteral("Historico"), -1 } });
    DatosInformeCierre d = datos();
    // Three control characters in a row, the null among them, must give three blanks: they are
    // replaced one by one, neither dropped nor merged, and the null doesn't cut the name short.
    d.camarero = QStringLiteral("Ana") + QChar(0) + QChar(0x0c) + QChar(0x7f) + QStringLiteral("Eva");
    const QString h = genera_informe_cierre_html(d, QTime(21, 5, 33));
    EXPECT_TRUE(h.contains(QStringLiteral("> Ana   Eva</td>"))) << h.toStdString();
    EXPECT_TRUE(h.contains(QStringLiteral(" 12,5 - Ta xi "))) << h.toStdString();
    // The whole page is checked, not just the two texts, and the limit shuts out tabs and line
    // breaks too.
    for (const QChar c : h)
        EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() != 0x7f) << int(c.unicode());
}

// With nothing logged the report still comes out, with the sum and the average left blank beside a
// count of 0. An empty cash count or an unknown shift stops it with an error instead.
TEST_F(AvisosCierre, InformeSinOperacionesNiTurno)
{
    // Nothing logged: no division by zero.
    EXPECT_TRUE(genera_informe_cierre_html(datos()).contains(QStringLiteral("(media):</td><td class=\"linea\">  &euro; / 0 ( &euro;) </td>")));
    DatosInformeCierre d = datos();
    // The difference needs a counted amount, and an empty text isn't taken as zero.
    d.importe_caja.clear();
    EXPECT_THROW(genera_informe_cierre_html(d), VqError);
    // There is no row 99 in Turnos, so the shift's start can't be found.
    settings().save(QStringLiteral("Tickets"), QStringLiteral("UltimoTurno"), QStringLiteral("99"));
    EXPECT_THROW(genera_informe_cierre_html(datos()), VqError);
}

TEST_F(AvisosCierre, CorreoDelCierreComoHtml)
{
    carpeta.añade_usuario(QStringLiteral("CORREO"), QStringLiteral("Correo cierre"));
    {
        // The block lets go of the users' database before the account is read back. The values
        // fill the question marks in order, the last one choosing the user.
        auto base = usuarios::abre_base_usuarios();
        base->execute(QStringLiteral("UPDATE [Usuarios] SET [SMTP]=?, [USUARIO CORREO]=?, [PASS CORREO]=?, [MAIL]=?, "
                                     "[AUTH]=2, [SSL]=0 WHERE [Usuario]=?"),
            { QStringLiteral("127.0.0.1"), QStringLiteral("caja@bar.es"), encryptSecret(QStringLiteral("s3creta")),
                QStringLiteral("jefe@bar.es"), QStringLiteral("CORREO") });
    }
    // The setting holds the user's name, "Correo cierre", while the row above was updated by its
    // code, "CORREO".
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("UsuarioDelCorreo"), QStringLiteral("Correo cierre"));
    auto cuenta = lee_cuenta_correo_cierre();
    ASSERT_TRUE(cuenta);
    // The password was stored encrypted and must come back in clear, because the login to the
    // server needs it.
    EXPECT_EQ(cuenta->contrasena, QStringLiteral("s3creta"));
    test::PeerSmtp peer("caja@bar.es", "s3creta");
    // The test server picks its own port, so the account's port is replaced before sending.
    cuenta->puerto = peer.puerto();
    // An empty text means the mail was sent; otherwise the text is the reason for the failure.
    EXPECT_EQ(envia_correo_cierre(*cuenta, QStringLiteral("<html><body>Hola</body></html>"), 5), QString());
    const QList<QByteArray> lineas = peer.recibido();
    EXPECT_TRUE(peer.autenticado);
    EXPECT_TRUE(lineas.contains("RCPT TO:<jefe@bar.es>"));
    // The subject is plain text, so the company name keeps its < and & here, unlike in the HTML
    // report.
    EXPECT_TRUE(lineas.contains("Subject: Cierre de caja - El Sol - Bar <Sol> & Luna"));
    EXPECT_TRUE(lineas.contains("Content-Type: text/html; charset=UTF-8"));
    EXPECT_TRUE(lineas.contains("<html><body>Hola</body></html>"));

    // A server that is not there: the reason, not a success.
    cuenta->puerto = 1;
    EXPECT_FALSE(envia_correo_cierre(*cuenta, QStringLiteral("x"), 3).isEmpty());
    // A name that no user has gives no account at all, which the caller must check before sending.
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("UsuarioDelCorreo"), QStringLiteral("Nadie"));
    EXPECT_FALSE(lee_cuenta_correo_cierre());
}

TEST_F(AvisosCierre, MensajeYPeticionDelSms)
{
    DatosSmsCierre d { QStringLiteral("15-12-2026"), QStringLiteral("350,00"), QStringLiteral("345,00"),
        QStringLiteral("280,00"), QStringLiteral("120,00"), QStringLiteral("Ana & #1") };
    const QString m = mensaje_sms_cierre(d, QTime(21, 5, 33));
    // The message itself is plain text; characters such as & and # are encoded only when the
    // request is built.
    EXPECT_EQ(m, QStringLiteral("Cierre Caja 15-12-2026/21:05:33 importe caja: 350,00 recuento cajón: 345,00 "
                                "Efectivo: 280,00 Tarjeta: 120,00 por: Ana & #1"));
    // Only the values are encoded, as UTF-8 bytes: ó becomes %C3%B3. Left as it is, the & in "p&w"
    // would end the password there and begin another parameter, and the # would cut off the rest
    // of the address.
    EXPECT_EQ(consulta_sms_cierre(QStringLiteral("u"), QStringLiteral("p&w"), QStringLiteral("Bar"), QStringLiteral("a b&c=d#e ó"),
                  QStringLiteral("600")),
        QByteArray("/APIv2/sendsms.php?username=u&password=p%26w&remitente=Bar&mensaje=a%20b%26c%3Dd%23e%20%C3%B3&destino=600"));
}

TEST_F(AvisosCierre, SmsContraUnServidorHttps)
{
    QTemporaryDir carpeta_certificados;
    test::CertificadosPrueba c;
    // Without the program there are no certificates to serve, so the test is skipped rather than
    // failed.
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        GTEST_SKIP() << "no openssl program to make the test's certificates";
    ASSERT_TRUE(test::certificados_prueba(carpeta_certificados.path(), c));
    // The server's answer reads this variable by reference, so changing it later changes the
    // status of the next reply. It is declared before the server because the server uses it.
    int estado_http = 200;
    test::PeerHttps peer(c.cert, c.clave, [&](const QByteArray&) { return test::PeerHttps::respuesta(estado_http, "OK"); });
    const QString o = QStringLiteral("Opciones");
    settings().save(o, QStringLiteral("UsuarioSMS"), QStringLiteral("bar"));
    settings().save(o, QStringLiteral("ContraseñaSMS"), QStringLiteral("cl&ve#1"));
    settings().save(o, QStringLiteral("RemitenteSMS"), QStringLiteral("BarSol"));
    settings().save(o, QStringLiteral("DestinoSMS"), QStringLiteral("600111222"));
    settings().save(o, QStringLiteral("ServidorSMS"), peer.direccion());
    const DatosSmsCierre d { QStringLiteral("15-12-2026"), QStringLiteral("350,00"), QStringLiteral("345,00"),
        QStringLiteral("280,00"), QStringLiteral("120,00"), QStringLiteral("Ana & #1") };

    // Not trusted yet: the system's authorities do not know the test's own.
    // The box says so in Spanish; the library's own words go to LOG.
    EXPECT_FALSE(envia_sms_cierre_avisando(d));
    // The connection breaks off at the certificate check, before a request is sent, so the
    // password in the query never leaves.
    EXPECT_EQ(peer.peticiones.load(), 0);
    EXPECT_EQ(env.windows().messages(),
        QStringList { QStringLiteral("No se pudo enviar el SMS: no se puede comprobar la identidad del servidor de SMS "
                                     "(%1): su certificado no es de confianza o no corresponde a su dirección.")
                          .arg(QUrl(peer.direccion()).host()) });
    // The log line is expected to name scheme, host and port and then go straight on to the error,
    // without the path and query that carry the password.
    const QString servidor_sms = QStringLiteral("https://%1:%2").arg(QUrl(peer.direccion()).host()).arg(QUrl(peer.direccion()).port());
    EXPECT_TRUE(test::WorkingFolderLog(QDir::currentPath()).text().contains(QStringLiteral("SMS %1: error 60: SSL").arg(servidor_sms)))
        << test::WorkingFolderLog(QDir::currentPath()).text().toStdString();
    // The clear password was stored encrypted on first use, and never shown.
    EXPECT_TRUE(isEncryptedSecret(settings().get(o, QStringLiteral("ContraseñaSMS"))));
    // A fragment is searched for, so a message quoting only part of the password is caught too.
    for (const QString& t : env.windows().messages())
        EXPECT_FALSE(t.contains(QStringLiteral("cl&ve")));

    // From here on the test's own authority is known, and the same call that failed above has to
    // succeed.
    settings().save(o, QStringLiteral("CertificadosSMS"), c.ca);
    env.windows().clear();
    EXPECT_TRUE(envia_sms_cierre_avisando(d));
    EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("Mensaje Enviado") });
    // An ASSERT, because the next line reads the first element. The failed attempt before it left
    // no request behind.
    ASSERT_EQ(peer.destinos().size(), 1);
    const QByteArray destino = peer.destinos()[0];
    // The password arrives as cl%26ve%231, that is cl&ve#1, so the encrypted setting was decrypted
    // before use. The sending time in the middle isn't known beforehand, hence the separate checks
    // of start, end and one inner piece.
    EXPECT_TRUE(destino.startsWith("/APIv2/sendsms.php?username=bar&password=cl%26ve%231&remitente=BarSol&mensaje=Cierre%20Caja%2015-12-2026%2F"));
    EXPECT_TRUE(destino.endsWith("%20por%3A%20Ana%20%26%20%231&destino=600111222"));
    EXPECT_TRUE(destino.contains("recuento%20caj%C3%B3n%3A%20345%2C00"));

    // An error status is no success.
    estado_http = 500;
    env.windows().clear();
    EXPECT_FALSE(envia_sms_cierre_avisando(d));
    // value(0) gives an empty text when there is no message, so this line alone doesn't prove that
    // one was shown.
    EXPECT_NE(env.windows().messages().value(0), QStringLiteral("Mensaje Enviado"));

    // A server that takes no connection: Spanish in the box, the library's
    // English only in LOG.
    {
        // Listening briefly and closing again yields a port that was free a moment ago and where
        // nobody answers. The number has to be read before the close.
        QTcpServer cerrado;
        ASSERT_TRUE(cerrado.listen(QHostAddress::LocalHost));
        const quint16 puerto = cerrado.serverPort();
        cerrado.close();
        settings().save(o, QStringLiteral("ServidorSMS"), QStringLiteral("https://127.0.0.1:%1").arg(puerto));
        env.windows().clear();
        EXPECT_FALSE(envia_sms_cierre_avisando(d));
        EXPECT_EQ(env.windows().messages(),
            QStringList { QStringLiteral("No se pudo enviar el SMS: el servidor de SMS (127.0.0.1) no acepta la conexión.") });
        const QString log = test::WorkingFolderLog(QDir::currentPath()).text();
        EXPECT_TRUE(log.contains(QStringLiteral("SMS https://127.0.0.1:%1: error 7: ").arg(puerto))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("cl&ve"))) << log.toStdString();
        // Puts the working address back, so that the next refusal is due to the missing
        // destination alone.
        settings().save(o, QStringLiteral("ServidorSMS"), peer.direccion());
    }

    // No destination, or an address that is not https: nothing goes out.
    estado_http = 200;
    // The count before the two refused sends; finding it unchanged afterwards shows that nothing
    // reached the server.
    const int antes = peer.peticiones.load();
    settings().save(o, QStringLiteral("DestinoSMS"), QString());
    EXPECT_FALSE(envia_sms_cierre(QStringLiteral("x")).enviado);
    // The destination is restored first, leaving the http address as the only reason for the
    // second refusal. It points at the running server's own port, so a request sent anyway would
    // have somewhere to arrive.
    settings().save(o, QStringLiteral("DestinoSMS"), QStringLiteral("600111222"));
    settings().save(o, QStringLiteral("ServidorSMS"), QStringLiteral("http://localhost:%1").arg(peer.puerto()));
    EXPECT_FALSE(envia_sms_cierre(QStringLiteral("x")).enviado);
    EXPECT_EQ(peer.peticiones.load(), antes);
}
