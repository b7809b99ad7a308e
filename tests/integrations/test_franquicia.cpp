// The franchise client against an HTTPS peer on loopback with a certificate
// authority of the test's own: the stored connection, the request, the
// company check, the menu body and upload, and the console.
#include "core/basedatos2.h"
#include "core/esperacancelable.h"
#include "core/estado.h"
#include "integrations/franquicia.h"
#include "integrations/frmapifra.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/secretbox.h"
#include "platform/settings.h"
#include "tests/documents/empresa_documentos.h"
#include "tests/support/loopback.h"
#include "tests/support/peerhttps.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>
#include <unistd.h>

using namespace vq;
using namespace vq::integraciones;
using vq::test::m;

namespace {

// Each test runs the franchise client against a PeerHttps on loopback that SetUp starts. The
// peer's handler reads estado_http and respuesta when a request arrives, so a test sets the next
// answer by assigning those two members before it calls the client. SetUp also stores the test
// authority's file in the settings, so that the client accepts the peer, and shortens the time
// limits kept in estado_franquicia(). The tests then look in three places: what the client
// returned, the reason left in motivo, and the requests the peer recorded.
class Franquicia : public test::EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        // Skipping here returns from SetUp with peer still null. The test body does not run then,
        // but a derived SetUp does go on and has to check for it.
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            GTEST_SKIP() << "no openssl program to make the test's certificates";
        ASSERT_TRUE(test::certificados_prueba(certs_dir.path(), certs));
        // The request is ignored, so one peer can serve both the company check and the upload. The
        // lambda captures this, not copies, which is why a later assignment to respuesta or
        // estado_http changes the next reply.
        peer = std::make_unique<test::PeerHttps>(certs.cert, certs.clave, [this](const QByteArray&) {
            return test::PeerHttps::respuesta(estado_http, respuesta);
        });
        // This has to be stored before the first request. RechazaHttpCertificadoAjenoYPeerMudo
        // empties the setting, and the same peer is then refused.
        settings().save(QStringLiteral("Opciones"), QStringLiteral("CertificadosFranquicia"), certs.ca);
        auto& ef = estado_franquicia();
        // Short limits keep a stuck request from holding up the run. A test that depends on a
        // limit sets its own: 30 seconds where cancelling must win, 2 where the time must run out.
        ef.segundos_conexion = 3;
        ef.segundos_total = 5;
    }
    // The address has no slash at the end, so what a test appends decides the path: "/cargarcarta"
    // is asked for as /api/cargarcarta, but "user/" as /apiuser/.
    QString base() const { return peer->direccion("api"); }
    // Reads the table itself and not through dime_dato_franquicia, so a token comes back as it is
    // stored, still encrypted.
    QString fila(const char* columna)
    {
        return lee_registro(QStringLiteral("SELECT * FROM Franquicia")).value(QString::fromUtf8(columna)).toString();
    }

    QTemporaryDir certs_dir;
    test::CertificadosPrueba certs;
    std::unique_ptr<test::PeerHttps> peer;
    int estado_http = 200;
    // One body for both uses: the company check takes razonsocial from it and the upload takes
    // success.
    QByteArray respuesta = R"({"razonsocial":"Franquicias Sol S.L.","success":true})";
};

TEST_F(Franquicia, GuardaLosTokensCifradosYLosLee)
{
    // The quotes, the semicolon and the dashes would end a text literal if the values were pasted
    // into the statement. Reading them back unchanged shows that they were stored as plain data.
    guarda_franquicia(QStringLiteral("https://x/api'; --"), QStringLiteral("tk'\"1"), QString());
    EXPECT_EQ(fila("Url"), QStringLiteral("https://x/api'; --"));
    EXPECT_TRUE(isEncryptedSecret(fila("tkFranquicia")));
    EXPECT_FALSE(fila("tkFranquicia").contains(QStringLiteral("tk'")));
    EXPECT_EQ(dime_dato_franquicia(QStringLiteral("Url")), QStringLiteral("https://x/api'; --"));
    EXPECT_EQ(dime_dato_franquicia(QStringLiteral("tkFranquicia")), QStringLiteral("tk'\"1"));
    // An empty token reads back as empty and not as an encrypted empty text. A name that is no
    // column, as in the next check, gives the same empty answer and no error.
    EXPECT_EQ(dime_dato_franquicia(QStringLiteral("tkTienda")), QString());
    EXPECT_EQ(dime_dato_franquicia(QStringLiteral("NoHay")), QString());

    // An older row in clear is read as it is.
    ejecuta_sql_empresa(QStringLiteral("UPDATE Franquicia SET tkTienda = ?"), { QStringLiteral("claro") });
    EXPECT_EQ(dime_dato_franquicia(QStringLiteral("tkTienda")), QStringLiteral("claro"));

    // A token stored under another installation's key: empty, and said so.
    const QString ajeno = fila("tkFranquicia");
    // Without its key file the installation can no longer open what it encrypted, which stands in
    // for a row brought from elsewhere.
    QFile::remove(secretKeyFile());
    bool ilegible = false;
    // The returned text is empty both for a token never stored and for one that cannot be opened.
    // Only the second argument tells the two apart.
    EXPECT_EQ(dime_dato_franquicia(QStringLiteral("tkFranquicia"), &ilegible), QString());
    EXPECT_TRUE(ilegible);
    // A failed read must leave the row as it was: overwriting it would lose a token that the right
    // key could still open.
    EXPECT_EQ(fila("tkFranquicia"), ajeno);
}

TEST_F(Franquicia, PeticionMetodoCabecerasYCuerpo)
{
    auto& ef = estado_franquicia();
    ef.TokenFranquicia = QStringLiteral("F-123");
    ef.TokenTienda = QString();
    // The last argument chooses the token: true sends TokenFranquicia, false sends TokenTienda,
    // which is left empty here to see what the header becomes.
    Json r = llama_api_franquicia(base(), Json::object(), QStringLiteral("GET"), true);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(texto_de_json(r["razonsocial"]), QStringLiteral("Franquicias Sol S.L."));

    Json cuerpo = Json::object();
    cuerpo["a"] = texto_json(QStringLiteral("ñé"));
    EXPECT_TRUE(llama_api_franquicia(base() + "/cargarcarta", cuerpo, QStringLiteral("POST"), false).is_object());
    EXPECT_TRUE(llama_api_franquicia(base(), Json::object(), QStringLiteral("get"), false).is_object());

    const auto p = peer->pedidos();
    // The size is asserted because the lines below index the list, and a lost request would make
    // them read past its end.
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].metodo, "GET");
    EXPECT_EQ(p[0].destino, "/api/");
    // A GET carries the body too, here the empty object.
    EXPECT_EQ(p[0].cuerpo, "{}");
    EXPECT_EQ(p[0].cabecera("authorization"), "Bearer F-123");
    EXPECT_EQ(p[0].cabecera("content-type"), "application/json");
    EXPECT_EQ(p[1].metodo, "POST");
    EXPECT_EQ(p[1].destino, "/api/cargarcarta");
    EXPECT_EQ(p[1].cuerpo, QByteArray("{\"a\":\"\xC3\xB1\\u00E9\"}"));
    // With an empty token the header is still sent and holds the scheme word alone.
    EXPECT_EQ(p[1].cabecera("authorization"), "Bearer");
    // The method travels as the caller spelled it; lower case is not corrected.
    EXPECT_EQ(p[2].metodo, "get");
    EXPECT_EQ(p[2].destino, "/api");
}

TEST_F(Franquicia, RespuestasQueNoSonUnObjeto)
{
    estado_franquicia().TokenFranquicia = QStringLiteral("F");
    struct Caso {
        int estado;
        QByteArray cuerpo;
        bool objeto;
    };
    // Each row fails or passes for one reason. The 500 has a good object but a bad status, and 201
    // shows that success is not only 200. The array is valid JSON of the wrong kind, the empty
    // body is no JSON at all, and the last is the HTML page a gateway might answer with.
    const Caso casos[] = {
        { 500, R"({"error":"x"})", false },
        { 201, R"({"a":1})", true },
        { 200, "[1,2]", false },
        { 200, "", false },
        { 502, "<html><body>Bad gateway</body></html>", false },
    };
    for (const auto& c : casos) {
        // Every case goes through the same EXPECT, so the trace is what tells which body failed.
        SCOPED_TRACE(c.cuerpo.constData());
        estado_http = c.estado;
        respuesta = c.cuerpo;
        EXPECT_EQ(llama_api_franquicia(base(), Json::object(), QStringLiteral("GET"), true).is_object(), c.objeto);
    }
}

// A reply counts only with a 2xx status: an error status or a redirect
// gives no company and no upload, and the reason names what came.
TEST_F(Franquicia, SoloCuentaUnaRespuestaConEstado2xx)
{
    auto& ef = estado_franquicia();
    QString panel;
    // Both callbacks capture locals of this test by reference while the state they are stored in
    // is shared, so they are taken out again at the end of the test.
    ef.eco = [&](const QString&, const QString&, const QString& r) { panel = r; };
    QString etiqueta;
    ef.muestra_empresa = [&](const QString& t) { etiqueta = t; };
    estado_http = 500;
    // The body is still the default one, with a company name and success true, so nothing but the
    // status can cause the refusal.
    EXPECT_EQ(comprueba_empresa_franquicia(QStringLiteral("F1"), QStringLiteral("T1"), base()), QString());
    EXPECT_TRUE(etiqueta.isEmpty());
    EXPECT_TRUE(ef.motivo.contains(QStringLiteral("500"))) << ef.motivo.toStdString();
    EXPECT_EQ(panel.toUtf8(), respuesta); // the panel still shows what came back
    // The check received its address as an argument, but the upload takes it from the shared
    // state.
    ef.UrlFranquicia = base();
    EXPECT_FALSE(envia_carta_franquicia());
    EXPECT_TRUE(ef.motivo.contains(QStringLiteral("500")));

    // A redirect is said to be one, and not followed.
    estado_http = 302;
    respuesta.clear();
    // The reply is written out by hand because it needs a Location header. Replacing the peer also
    // changes the address, so base() is called again below and not kept from before.
    peer = std::make_unique<test::PeerHttps>(certs.cert, certs.clave, [](const QByteArray&) {
        return QByteArray("HTTP/1.1 302 Found\r\nLocation: https://otro.example/api\r\nContent-Length: 0\r\n"
                          "Connection: close\r\n\r\n");
    });
    EXPECT_EQ(comprueba_empresa_franquicia(QStringLiteral("F1"), QStringLiteral("T1"), base()), QString());
    EXPECT_TRUE(ef.motivo.contains(QStringLiteral("redirección"))) << ef.motivo.toStdString();
    EXPECT_TRUE(ef.motivo.contains(QStringLiteral("302")));
    // The redirect has an empty body, which is no JSON either. The reason must name the cause, not
    // that side effect.
    EXPECT_FALSE(ef.motivo.contains(QStringLiteral("JSON")));
    // The count belongs to the new peer, so 1 means that the redirect brought no second request to
    // it.
    EXPECT_EQ(peer->peticiones.load(), 1);
    ef.eco = nullptr;
    ef.muestra_empresa = nullptr;
}

// A slow reply shows the wait window, which can cancel the request; the
// window's thread keeps turning meanwhile.
TEST_F(Franquicia, UnaRespuestaLentaSePuedeCancelar)
{
    std::signal(SIGPIPE, SIG_IGN); // the peer writes its late reply to a closed connection
    peer = std::make_unique<test::PeerHttps>(certs.cert, certs.clave, [](const QByteArray&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        return test::PeerHttps::respuesta(200, R"({"razonsocial":"Tarde"})");
    });
    // Stands in for the wait window. sigue() answers true on turns 1, 2 and 3 and false on the
    // 4th, which is the person pressing cancel.
    struct Ventana : VentanaCancelable {
        QStringList textos;
        int vueltas = 0;
        bool terminada = false;
        void empieza(const QString& t) override { textos << t; }
        bool sigue() override { return ++vueltas < 4; }
        void termina() override { terminada = true; }
    } ventana;
    // The registration keeps a pointer to a local, so it has to be withdrawn before the test ends.
    registra_ventana_cancelable(&ventana);
    auto& ef = estado_franquicia();
    // Far above the peer's 2.5 seconds, so the time limit cannot be what ends the call.
    ef.segundos_total = 30;
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(comprueba_empresa_franquicia(QStringLiteral("F1"), QStringLiteral("T1"), base()), QString());
    registra_ventana_cancelable(nullptr);
    // Returning before the peer has even answered proves that the request was abandoned and not
    // waited for.
    EXPECT_LT(reloj.elapsed(), 2500);
    // The turns stop at the first false; sigue() is not asked again after it.
    EXPECT_EQ(ventana.vueltas, 4);
    EXPECT_TRUE(ventana.terminada);
    // One request opens the window once, however many turns it takes. The assertion also guards
    // first() below.
    ASSERT_EQ(ventana.textos.size(), 1);
    EXPECT_TRUE(ventana.textos.first().contains(QStringLiteral("franquicia")));
    EXPECT_TRUE(ef.motivo.contains(QStringLiteral("canceló"))) << ef.motivo.toStdString();
}

TEST_F(Franquicia, RechazaHttpCertificadoAjenoYPeerMudo)
{
    auto& ef = estado_franquicia();
    ef.TokenFranquicia = QStringLiteral("secreto");
    // Plain http would carry the token in clear: nothing is sent.
    EXPECT_TRUE(es_vacio(llama_api_franquicia(
        QStringLiteral("http://localhost:%1/api").arg(peer->puerto()), Json::object(), QStringLiteral("GET"), true)));
    // The peer's counter is what proves that the token stayed home: an empty result alone would
    // also follow from a request that was sent and failed.
    EXPECT_EQ(peer->peticiones.load(), 0);
    EXPECT_FALSE(ef.motivo.isEmpty());
    // The test's authority is not trusted by the system.
    settings().save(QStringLiteral("Opciones"), QStringLiteral("CertificadosFranquicia"), QString());
    // Nothing has changed but the setting. The same certificate that the other tests accept is now
    // refused, and that happens before any request gets through.
    EXPECT_TRUE(es_vacio(llama_api_franquicia(base(), Json::object(), QStringLiteral("GET"), true)));
    EXPECT_EQ(peer->peticiones.load(), 0);
    // The reasons are the person's words, not the transfer library's.
    EXPECT_TRUE(ef.motivo.contains(QStringLiteral("certificado"))) << ef.motivo.toStdString();
    // A name that cannot be found.
    EXPECT_TRUE(es_vacio(llama_api_franquicia(
        QStringLiteral("https://nohay.invalid/api"), Json::object(), QStringLiteral("GET"), true)));
    // The .invalid ending is reserved and never resolves, so this does not depend on the network
    // of the machine.
    EXPECT_TRUE(ef.motivo.contains(QStringLiteral("No se encuentra el servidor"))) << ef.motivo.toStdString();
    // A peer that takes the connection and never answers: bounded in time.
    settings().save(QStringLiteral("Opciones"), QStringLiteral("CertificadosFranquicia"), certs.ca);
    int puerto = 0;
    // The test holds the listening socket and never accepts on it. The system still completes the
    // connection, so the client is left waiting for an answer that does not come.
    const int mudo = test::escucha_loopback(puerto);
    // Below the 3 seconds SetUp allows for connecting, so the total limit is the one that runs
    // out.
    ef.segundos_total = 2;
    EXPECT_TRUE(es_vacio(llama_api_franquicia(
        QStringLiteral("https://localhost:%1/api").arg(puerto), Json::object(), QStringLiteral("GET"), true)));
    ::close(mudo);
    // motivo is text for the person, so the token must not find its way into it.
    EXPECT_FALSE(ef.motivo.contains(QStringLiteral("secreto")));
    EXPECT_EQ(ef.motivo, QStringLiteral("El servicio de la franquicia no respondió a tiempo."));
}

// Adds the rows that a menu is built from: tax type 77 at 10.5, family 3, and an image file under
// the program folder. Each test then adds its own articles with articulo() and looks at the body
// that carta_franquicia() builds from the tables.
class CartaFranquicia : public Franquicia {
protected:
    void SetUp() override
    {
        Franquicia::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the rows
        // would be added for a test that will not run.
        if (IsSkipped())
            return;
        QDir(programFolder()).mkpath(QStringLiteral("img"));
        QFile f(programFolder() + QStringLiteral("/img/a1.png"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is left empty: the body carries its path, not its contents.
        f.close();
        carpeta.añade_fila(QStringLiteral("Tipos de Impuestos"), m({ { "Codigo", 77 }, { "IVA", 10.5 } }));
        carpeta.añade_filas(QStringLiteral("Familias"),
            { m({ { "Codigo", 3 }, { "Nombre", QStringLiteral("Bebidas") }, { "Orden", 2 },
                  { "Observaciones", QStringLiteral("frías") } }) });
    }
    // resto is taken by value, so adding the reference to it leaves the caller's map alone.
    void articulo(const QString& ref, QVariantMap resto)
    {
        resto.insert(QStringLiteral("Referencia"), ref);
        carpeta.añade_fila(QStringLiteral("Articulos"), resto);
    }
};

TEST_F(CartaFranquicia, SinArticulosMarcadosElCuerpoEsVacio)
{
    // The article exists but is not marked for the web. With none marked, the body is an empty
    // object and not one with zero counts and empty lists.
    articulo(QStringLiteral("X"), m({ { "Descripcion", QStringLiteral("x") }, { "subidaweb", false } }));
    EXPECT_EQ(convierte_a_json(carta_franquicia()), "{}");
}

TEST_F(CartaFranquicia, CuerpoMiembroAMiembro)
{
    // A1 covers the conversions: a tax code that becomes its rate, prices that become text, a null
    // price, line breaks inside a text and a relative image path. Gluten and Altramuces, the first
    // and last of the fourteen allergen members, are true, so a shifted list would show.
    articulo(QStringLiteral("A1"),
        m({ { "Descripcion", QStringLiteral("Piña café") }, { "descripcionWeb", QStringLiteral("uno\r\ndos") },
            { "descripcionCortaWeb", QStringLiteral("c/d") }, { "Archivo Imagen", QStringLiteral("img/a1.png") },
            { "Familia", 3 }, { "Tipo Impuesto", 77 }, { "Descripcion Corta", QStringLiteral("Piña") },
            { "PVP 1", 2.5 }, { "PVP 2", 3 }, { "PVP 3", QVariant() }, { "gluten", true }, { "Altramuces", true },
            { "subidaweb", true } }));
    // B2 holds the references that lead nowhere: an image outside the program folder, family 99
    // and tax type 4242. It has to stay in the menu all the same.
    articulo(QStringLiteral("B2"),
        m({ { "Descripcion", QStringLiteral("Ñu") }, { "Archivo Imagen", QStringLiteral("/etc/passwd") },
            { "Familia", 99 }, { "Tipo Impuesto", 4242 }, { "PVP 1", 1 }, { "subidaweb", true } }));
    const Json c = carta_franquicia();
    const QString imagen = (programFolder() + QDir::separator() + QStringLiteral("img/a1.png"));
    // The whole text is compared, so the order of the members and the escapes count too. In these
    // raw literals \r\n is the JSON escape, not a line break. Tax type 77 gives "10.5", PVP 2
    // gives "3" without decimals, and the null PVP 3 gives an empty text and not null.
    const QString esperado_a1 = QStringLiteral(
        R"({"Referencia":"A1","Descripcion":"Piña caf\u00E9","descripcionWeb":"uno\r\ndos","descripcionCortaWeb":"c/d",)"
        R"("SubirImagen":true,"imagen":")")
        + codifica_texto_json(imagen)
        + QStringLiteral(
            R"(","Familia":3,"Impuesto":"10.5","Descripcion Corta":"Piña","PVP 1":"2.5","PVP 2":"3","PVP 3":"",)"
            R"("gluten":true,"Pescado":false,"Huevos":false,"Frutos":false,"Cacahuetes":false,"Soja":false,)"
            R"("Sesamo":false,"Lacteos":false,"Apio":false,"Crustaceos":false,"Mostaza":false,"Moluscos":false,)"
            R"("Azufre":false,"Altramuces":true})");
    ASSERT_EQ(c["numeroArticulos"], 2);
    EXPECT_EQ(convierte_a_json(c["Articulos"][0]), esperado_a1);
    const Json& b2 = c["Articulos"][1];
    EXPECT_EQ(convierte_a_json(b2["Descripcion"]), R"("\u00D1u")");
    // The article is kept with an empty image, and the outside path does not reach the body.
    EXPECT_EQ(texto_de_json(b2["imagen"]), QString());
    // A tax code without a row puts this filler text where the rate would go; the article is not
    // dropped.
    EXPECT_EQ(convierte_a_json(b2["Impuesto"]), R"(" \u00A1\u00A1 NO EXISTE !! ")");
    // Only the family that has a row; the keys of the body in their order.
    EXPECT_EQ(convierte_a_json(c["Familias"]), R"([{"Codigo":3,"Orden":2,"Nombre":"Bebidas","Observaciones":"fr\u00EDas"}])");
    QStringList claves;
    for (auto it = c.begin(); it != c.end(); ++it)
        claves << QString::fromStdString(it.key());
    EXPECT_EQ(claves, (QStringList { "numeroArticulos", "Articulos", "numeroFamilias", "Familias" }));
}

TEST_F(CartaFranquicia, SubidaCuentaSoloConSuccessCierto)
{
    articulo(QStringLiteral("A1"), m({ { "Descripcion", QStringLiteral("a") }, { "Familia", 3 }, { "subidaweb", true } }));
    estado_franquicia().UrlFranquicia = base();
    estado_franquicia().TokenTienda = QStringLiteral("T-9");
    struct Caso {
        QByteArray respuesta;
        bool subida;
    };
    // The number 1 counts as true. The name of the member is case sensitive, so "Success" is as
    // good as absent, and an absent member means that the upload failed even though the status was
    // 200.
    const Caso casos[] = {
        { R"({"success":true})", true },
        { R"({"success":1})", true },
        { R"({"success":false})", false },
        { R"({"Success":true})", false },
        { R"({"ok":true})", false },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta.constData());
        respuesta = c.respuesta;
        EXPECT_EQ(envia_carta_franquicia(), c.subida);
    }
    const auto p = peer->pedidos().last();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.destino, "/api/cargarcarta");
    EXPECT_EQ(p.cabecera("authorization"), "Bearer T-9");
    // The tables have not changed since the upload, so building the menu again must give the very
    // text that was sent.
    EXPECT_EQ(QString::fromUtf8(p.cuerpo), convierte_a_json(carta_franquicia()));
}

TEST_F(Franquicia, ComprobacionDeEmpresa)
{
    QString etiqueta, eco_direccion, eco_cuerpo;
    auto& ef = estado_franquicia();
    ef.muestra_empresa = [&](const QString& t) { etiqueta = t; };
    ef.eco = [&](const QString& d, const QString& c, const QString&) {
        eco_direccion = d;
        eco_cuerpo = c;
    };
    // The two tokens and the address come in as arguments; nothing has been stored in this test.
    EXPECT_EQ(comprueba_empresa_franquicia(QStringLiteral("F1"), QStringLiteral("T1"), base()),
        QStringLiteral("Franquicias Sol S.L."));
    EXPECT_EQ(etiqueta, QStringLiteral("Empresa: Franquicias Sol S.L."));
    EXPECT_TRUE(ef.EcoPeticiones);
    // "user/" is joined to the address as it stands, with no slash put between: /api becomes
    // /apiuser/, as the peer confirms below.
    EXPECT_EQ(eco_direccion, base() + QStringLiteral("user/"));
    EXPECT_EQ(eco_cuerpo, QStringLiteral("{}"));
    // The check leaves the shop token in the shared state, where the later calls take it from.
    EXPECT_EQ(ef.TokenTienda, QStringLiteral("T1"));
    EXPECT_EQ(peer->pedidos().last().destino, "/apiuser/");

    etiqueta.clear();
    // A good status and a valid object, but no razonsocial: that is no company, and the label
    // callback is not called.
    respuesta = R"({"otra":1})";
    EXPECT_EQ(comprueba_empresa_franquicia(QStringLiteral("F1"), QStringLiteral("T1"), base()), QString());
    EXPECT_TRUE(etiqueta.isEmpty());
    ef.eco = nullptr;
    ef.muestra_empresa = nullptr;
}

TEST_F(Franquicia, ConsolaConectaSoloAlCrearseLaPrimeraVez)
{
    // Nothing stored: nothing is sent and the upload stays hidden.
    {
        // The block destroys this window before the next one is created.
        frmApifra f;
        EXPECT_EQ(peer->peticiones.load(), 0);
        EXPECT_TRUE(f.frmTickets->isHidden());
        EXPECT_EQ(f.txtTokenFranquicia->echoMode(), QLineEdit::Password);
    }
    // Creating the first window has used up the one automatic connection of the run. Clearing the
    // flag lets the next window count as the first again.
    estado_franquicia().consola_creada = false;
    // The row has to be there before the window is created, since it is read and used during
    // construction.
    guarda_franquicia(base(), QStringLiteral("F1"), QStringLiteral("T1"));
    {
        frmApifra f;
        EXPECT_EQ(peer->peticiones.load(), 1);
        EXPECT_EQ(f.lblTienda->text(), QStringLiteral("Empresa: Franquicias Sol S.L."));
        EXPECT_FALSE(f.frmTickets->isHidden());
        // The field shows the address that was really asked for, not the stored one.
        EXPECT_EQ(f.txtEndPoint->text(), base() + QStringLiteral("user/"));
        EXPECT_FALSE(f.TxtRespuesta->toPlainText().isEmpty());
        // Each click switches between the two widths, so the second one has to bring back the
        // first.
        f.lblProvincia_Click();
        EXPECT_EQ(f.anchoTwips(), frmApifra::kAnchoAncho);
        f.lblProvincia_Click();
        EXPECT_EQ(f.anchoTwips(), frmApifra::kAnchoEstrecho);
        env.windows().clear();
        f.cmdArticulos_Click();
        EXPECT_EQ(env.windows().messages(), QStringList { QStringLiteral("subido") });
        EXPECT_EQ(peer->pedidos().last().destino, "/api/cargarcarta");
        env.windows().clear();
        respuesta = R"({"success":false})";
        f.cmdArticulos_Click();
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_NE(env.windows().messages()[0], QStringLiteral("subido"));
        // An error status with a body that says success is no upload.
        env.windows().clear();
        estado_http = 500;
        respuesta = R"({"razonsocial":"Otra S.L.","success":true})";
        f.cmdArticulos_Click();
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_TRUE(env.windows().messages()[0].contains(QStringLiteral("estado HTTP 500")))
            << env.windows().messages()[0].toStdString();
        env.windows().clear();
        f.cmdInicio_Click();
        // The failed check leaves the last good company on the label; "Otra S.L." came with a 500
        // and is not shown.
        EXPECT_EQ(f.lblTienda->text(), QStringLiteral("Empresa: Franquicias Sol S.L."));
        ASSERT_EQ(env.windows().messages().size(), 1);
        EXPECT_TRUE(env.windows().messages()[0].contains(QStringLiteral("500")));
        estado_http = 200;
    }
    // Opened again in the same run: reloaded, narrow, nothing sent.
    const int antes = peer->peticiones.load();
    frmApifra g;
    EXPECT_EQ(peer->peticiones.load(), antes);
    EXPECT_TRUE(g.frmTickets->isHidden());
    EXPECT_EQ(g.txtTokenTienda->text(), QStringLiteral("T1"));
    // The message about the failed check is still in the list, so this looks at a real error text:
    // it must not contain the franchise token.
    for (const QString& t : env.windows().messages())
        EXPECT_FALSE(t.contains(QStringLiteral("F1")));
}

} // namespace
