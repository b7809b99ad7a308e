// The franchise client against an HTTPS peer on loopback with a certificate
// authority of the test's own: the stored connection, the request, the
// company check, the menu body and upload, and the console.
#include "core/basedatos2.h"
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
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace vq;
using namespace vq::integraciones;
using vq::test::m;

namespace {

class Franquicia : public test::EmpresaDocumentos {
protected:
    void SetUp() override
    {
        EmpresaDocumentos::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            GTEST_SKIP() << "no openssl program to make the test's certificates";
        ASSERT_TRUE(test::certificados_prueba(certs_dir.path(), certs));
        peer = std::make_unique<test::PeerHttps>(certs.cert, certs.clave, [this](const QByteArray&) {
            return test::PeerHttps::respuesta(estado_http, respuesta);
        });
        settings().save(QStringLiteral("Opciones"), QStringLiteral("CertificadosFranquicia"), certs.ca);
        auto& ef = estado_franquicia();
        ef.segundos_conexion = 3;
        ef.segundos_total = 5;
    }
    QString base() const { return peer->direccion("api"); }
    QString fila(const char* columna)
    {
        return lee_registro(QStringLiteral("SELECT * FROM Franquicia")).value(QString::fromUtf8(columna)).toString();
    }

    QTemporaryDir certs_dir;
    test::CertificadosPrueba certs;
    std::unique_ptr<test::PeerHttps> peer;
    int estado_http = 200;
    QByteArray respuesta = R"({"razonsocial":"Franquicias Sol S.L.","success":true})";
};

TEST_F(Franquicia, GuardaLosTokensCifradosYLosLee)
{
    guarda_franquicia(QStringLiteral("https://x/api'; --"), QStringLiteral("tk'\"1"), QString());
    EXPECT_EQ(fila("Url"), QStringLiteral("https://x/api'; --"));
    EXPECT_TRUE(isEncryptedSecret(fila("tkFranquicia")));
    EXPECT_FALSE(fila("tkFranquicia").contains(QStringLiteral("tk'")));
    EXPECT_EQ(dime_dato_franquicia(QStringLiteral("Url")), QStringLiteral("https://x/api'; --"));
    EXPECT_EQ(dime_dato_franquicia(QStringLiteral("tkFranquicia")), QStringLiteral("tk'\"1"));
    EXPECT_EQ(dime_dato_franquicia(QStringLiteral("tkTienda")), QString());
    EXPECT_EQ(dime_dato_franquicia(QStringLiteral("NoHay")), QString());

    // An older row in clear is read as it is.
    ejecuta_sql_empresa(QStringLiteral("UPDATE Franquicia SET tkTienda = ?"), { QStringLiteral("claro") });
    EXPECT_EQ(dime_dato_franquicia(QStringLiteral("tkTienda")), QStringLiteral("claro"));

    // A token stored under another installation's key: empty, and said so.
    const QString ajeno = fila("tkFranquicia");
    QFile::remove(secretKeyFile());
    bool ilegible = false;
    EXPECT_EQ(dime_dato_franquicia(QStringLiteral("tkFranquicia"), &ilegible), QString());
    EXPECT_TRUE(ilegible);
    EXPECT_EQ(fila("tkFranquicia"), ajeno);
}

TEST_F(Franquicia, PeticionMetodoCabecerasYCuerpo)
{
    auto& ef = estado_franquicia();
    ef.TokenFranquicia = QStringLiteral("F-123");
    ef.TokenTienda = QString();
    Json r = llama_api_franquicia(base(), Json::object(), QStringLiteral("GET"), true);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(texto_de_json(r["razonsocial"]), QStringLiteral("Franquicias Sol S.L."));

    Json cuerpo = Json::object();
    cuerpo["a"] = texto_json(QStringLiteral("ñé"));
    EXPECT_TRUE(llama_api_franquicia(base() + "/cargarcarta", cuerpo, QStringLiteral("POST"), false).is_object());
    EXPECT_TRUE(llama_api_franquicia(base(), Json::object(), QStringLiteral("get"), false).is_object());

    const auto p = peer->pedidos();
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].metodo, "GET");
    EXPECT_EQ(p[0].destino, "/api/");
    EXPECT_EQ(p[0].cuerpo, "{}");
    EXPECT_EQ(p[0].cabecera("authorization"), "Bearer F-123");
    EXPECT_EQ(p[0].cabecera("content-type"), "application/json");
    EXPECT_EQ(p[1].metodo, "POST");
    EXPECT_EQ(p[1].destino, "/api/cargarcarta");
    EXPECT_EQ(p[1].cuerpo, QByteArray("{\"a\":\"\xC3\xB1\\u00E9\"}"));
    EXPECT_EQ(p[1].cabecera("authorization"), "Bearer");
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
    const Caso casos[] = {
        { 500, R"({"error":"x"})", true },
        { 200, "[1,2]", false },
        { 200, "", false },
        { 502, "<html><body>Bad gateway</body></html>", false },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cuerpo.constData());
        estado_http = c.estado;
        respuesta = c.cuerpo;
        EXPECT_EQ(llama_api_franquicia(base(), Json::object(), QStringLiteral("GET"), true).is_object(), c.objeto);
    }
}

TEST_F(Franquicia, RechazaHttpCertificadoAjenoYPeerMudo)
{
    auto& ef = estado_franquicia();
    ef.TokenFranquicia = QStringLiteral("secreto");
    // Plain http would carry the token in clear: nothing is sent.
    EXPECT_TRUE(es_vacio(llama_api_franquicia(
        QStringLiteral("http://localhost:%1/api").arg(peer->puerto()), Json::object(), QStringLiteral("GET"), true)));
    EXPECT_EQ(peer->peticiones.load(), 0);
    EXPECT_FALSE(ef.motivo.isEmpty());
    // The test's authority is not trusted by the system.
    settings().save(QStringLiteral("Opciones"), QStringLiteral("CertificadosFranquicia"), QString());
    EXPECT_TRUE(es_vacio(llama_api_franquicia(base(), Json::object(), QStringLiteral("GET"), true)));
    EXPECT_EQ(peer->peticiones.load(), 0);
    // A peer that takes the connection and never answers: bounded in time.
    settings().save(QStringLiteral("Opciones"), QStringLiteral("CertificadosFranquicia"), certs.ca);
    int puerto = 0;
    const int mudo = test::escucha_loopback(puerto);
    ef.segundos_total = 2;
    EXPECT_TRUE(es_vacio(llama_api_franquicia(
        QStringLiteral("https://localhost:%1/api").arg(puerto), Json::object(), QStringLiteral("GET"), true)));
    ::close(mudo);
    EXPECT_FALSE(ef.motivo.contains(QStringLiteral("secreto")));
}

class CartaFranquicia : public Franquicia {
protected:
    void SetUp() override
    {
        Franquicia::SetUp();
        if (IsSkipped())
            return;
        QDir(programFolder()).mkpath(QStringLiteral("img"));
        QFile f(programFolder() + QStringLiteral("/img/a1.png"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        carpeta.añade_fila(QStringLiteral("Tipos de Impuestos"), m({ { "Codigo", 77 }, { "IVA", 10.5 } }));
        carpeta.añade_filas(QStringLiteral("Familias"),
            { m({ { "Codigo", 3 }, { "Nombre", QStringLiteral("Bebidas") }, { "Orden", 2 },
                  { "Observaciones", QStringLiteral("frías") } }) });
    }
    void articulo(const QString& ref, QVariantMap resto)
    {
        resto.insert(QStringLiteral("Referencia"), ref);
        carpeta.añade_fila(QStringLiteral("Articulos"), resto);
    }
};

TEST_F(CartaFranquicia, SinArticulosMarcadosElCuerpoEsVacio)
{
    articulo(QStringLiteral("X"), m({ { "Descripcion", QStringLiteral("x") }, { "subidaweb", false } }));
    EXPECT_EQ(convierte_a_json(carta_franquicia()), "{}");
}

TEST_F(CartaFranquicia, CuerpoMiembroAMiembro)
{
    articulo(QStringLiteral("A1"),
        m({ { "Descripcion", QStringLiteral("Piña café") }, { "descripcionWeb", QStringLiteral("uno\r\ndos") },
            { "descripcionCortaWeb", QStringLiteral("c/d") }, { "Archivo Imagen", QStringLiteral("img/a1.png") },
            { "Familia", 3 }, { "Tipo Impuesto", 77 }, { "Descripcion Corta", QStringLiteral("Piña") },
            { "PVP 1", 2.5 }, { "PVP 2", 3 }, { "PVP 3", QVariant() }, { "gluten", true }, { "Altramuces", true },
            { "subidaweb", true } }));
    articulo(QStringLiteral("B2"),
        m({ { "Descripcion", QStringLiteral("Ñu") }, { "Archivo Imagen", QStringLiteral("/etc/passwd") },
            { "Familia", 99 }, { "Tipo Impuesto", 4242 }, { "PVP 1", 1 }, { "subidaweb", true } }));
    const Json c = carta_franquicia();
    const QString imagen = (programFolder() + QDir::separator() + QStringLiteral("img/a1.png"));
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
    EXPECT_EQ(texto_de_json(b2["imagen"]), QString());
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
    EXPECT_EQ(comprueba_empresa_franquicia(QStringLiteral("F1"), QStringLiteral("T1"), base()),
        QStringLiteral("Franquicias Sol S.L."));
    EXPECT_EQ(etiqueta, QStringLiteral("Empresa: Franquicias Sol S.L."));
    EXPECT_TRUE(ef.EcoPeticiones);
    EXPECT_EQ(eco_direccion, base() + QStringLiteral("user/"));
    EXPECT_EQ(eco_cuerpo, QStringLiteral("{}"));
    EXPECT_EQ(ef.TokenTienda, QStringLiteral("T1"));
    EXPECT_EQ(peer->pedidos().last().destino, "/apiuser/");

    etiqueta.clear();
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
        frmApifra f;
        EXPECT_EQ(peer->peticiones.load(), 0);
        EXPECT_TRUE(f.frmTickets->isHidden());
        EXPECT_EQ(f.txtTokenFranquicia->echoMode(), QLineEdit::Password);
    }
    estado_franquicia().consola_creada = false;
    guarda_franquicia(base(), QStringLiteral("F1"), QStringLiteral("T1"));
    {
        frmApifra f;
        EXPECT_EQ(peer->peticiones.load(), 1);
        EXPECT_EQ(f.lblTienda->text(), QStringLiteral("Empresa: Franquicias Sol S.L."));
        EXPECT_FALSE(f.frmTickets->isHidden());
        EXPECT_EQ(f.txtEndPoint->text(), base() + QStringLiteral("user/"));
        EXPECT_FALSE(f.TxtRespuesta->toPlainText().isEmpty());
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
    }
    // Opened again in the same run: reloaded, narrow, nothing sent.
    const int antes = peer->peticiones.load();
    frmApifra g;
    EXPECT_EQ(peer->peticiones.load(), antes);
    EXPECT_TRUE(g.frmTickets->isHidden());
    EXPECT_EQ(g.txtTokenTienda->text(), QStringLiteral("T1"));
    for (const QString& t : env.windows().messages())
        EXPECT_FALSE(t.contains(QStringLiteral("F1")));
}

} // namespace
