/*
 * Checks the JSON writer and reader by exact text: values built in code are written out and
 * compared, and texts are read and written back so that one string shows what was understood.
 * Reader failures are checked by the number and description of the VqError, or by the empty value
 * returned while the shared error-capture flag is set. The date tests run in a fixed time zone,
 * since the conversion starts from local time.
 */
#include "core/estado.h"
#include "integrations/jsonconverter.h"
#include "platform/error.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdlib>
#include <ctime>

using namespace vq;
using namespace vq::integraciones;

TEST(JsonEscritura, ObjetosListasYValoresSinForma)
{
    // An empty value writes nothing at top level, drops out of an object with its key, and becomes
    // null in an array, where the later elements must keep their positions.
    EXPECT_EQ(convierte_a_json(Json::object()), "{}");
    EXPECT_EQ(convierte_a_json(Json::array()), "[]");
    EXPECT_EQ(convierte_a_json(json_vacio()), "");

    Json o = Json::object();
    o["a"] = 1;
    o["b"] = json_vacio();
    o["c"] = json_vacio();
    o["d"] = "x";
    EXPECT_EQ(convierte_a_json(o), R"({"a":1,"d":"x"})");
    // A key set again keeps its place.
    o["a"] = true;
    EXPECT_EQ(convierte_a_json(o), R"({"a":true,"d":"x"})");

    Json l = Json::array({ 1, json_vacio(), json_vacio() });
    EXPECT_EQ(convierte_a_json(l), "[1,null,null]");

    Json v = Json::array({ 2.5, true, false, nullptr, -3, 1e20, 0.1, 1e-5, texto_json("12345678901234567890") });
    EXPECT_EQ(convierte_a_json(v), R"([2.5,true,false,null,-3,1E+20,0.1,1E-05,"12345678901234567890"])");
}

TEST(JsonEscritura, EscapaUnidadPorUnidad)
{
    // The writer keeps ñ and "/" as they are but escapes é, Ñ, € and DEL. The last character lies
    // beyond 16 bits, so its two QChar halves give two escapes.
    const QString t = QStringLiteral("Piña\"\\/\n\u00E9\u00D1\u20AC\x7F\t\x01") + QChar(0xD83D) + QChar(0xDE00);
    EXPECT_EQ(convierte_a_json(texto_json(t)),
        QStringLiteral("\"Piña\\\"\\\\/\\n\\u00E9\\u00D1\\u20AC\\u007F\\t\\u0001\\uD83D\\uDE00\""));
    EXPECT_EQ(codifica_texto_json(QStringLiteral("¡¡ NO")), QStringLiteral("\\u00A1\\u00A1 NO"));
}

TEST(JsonEscritura, Sangria)
{
    Json o = Json::object();
    o["a"] = Json::array({ 1, 2 });
    o["b"] = Json::object();
    EXPECT_EQ(convierte_a_json(o, 2), "{\r\n  \"a\": [\r\n    1,\r\n    2\r\n  ],\r\n  \"b\": {}\r\n}");
    EXPECT_EQ(convierte_a_json(Json::array({ 1 }), QStringLiteral("\tx")), "[\r\n\t1\r\n]");
}

TEST(JsonLectura, TablaDeTextos)
{
    struct Caso {
        const char* texto;
        const char* compacto; // what the writer gives for what was read
    };
    // Sixteen characters without a decimal point, minus sign included, are kept as text; fifteen
    // digits, or sixteen characters with a point, stay a number. A missing comma is accepted, a
    // repeated key takes the last value, and an empty compacto means that reading must throw.
    const Caso casos[] = {
        { "{'a' : 'uno' \"b\":2}", R"({"a":"uno","b":2})" },
        { "{\"a\":1,\"a\":2}", R"({"a":2})" },
        { "{\"a\":\"x\r\ny\"}", R"({"a":"xy"})" },
        { "{\"a\":\"x\\ny\"}", R"({"a":"x\r\ny"})" },
        { "{\"n\":1234567890123456}", R"({"n":"1234567890123456"})" },
        { "{\"n\":123456789012345}", R"({"n":123456789012345})" },
        { "{\"n\":-123456789012345}", R"({"n":"-123456789012345"})" },
        { "{\"n\":12345678901234.5}", R"({"n":12345678901234.5})" },
        { "{\"n\":1.5e3, \"m\":1-2, \"k\":-}", R"({"n":1500,"m":1,"k":0})" },
        { "{}xyz", "{}" },
        { "[1 2 ,3]", "[1,2,3]" },
        { "{,\"a\":truex}", "" }, // literal matched by its letters; x then fails the name step
        // \u reads up to four hex digits and always moves on by four.
        { "{\"u\":\"\\u00e9\\u41\\q\"}", "{\"u\":\"\\u00E9A\"}" },
        { "{\"u\":\"a\\qb\"}", "{\"u\":\"aqb\"}" },
        { "  [true,false,null,{\"a\":[]}]", R"([true,false,null,{"a":[]}])" },
        { "{\"a\":\"/\\/\"}", R"({"a":"//"})" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        if (!*c.compacto) {
            EXPECT_THROW(analiza_json(texto), VqError);
            continue;
        }
        EXPECT_EQ(convierte_a_json(analiza_json(texto)), QString::fromUtf8(c.compacto));
    }
}

TEST(JsonLectura, ErroresConExtractoYMarca)
{
    struct Caso {
        const char* texto;
        const char* descripcion;
    };
    // The excerpt starts at most ten characters before the error: in the long key case x is at
    // index 20, so the text begins at index 10, with "i", and the mark has ten spaces before it.
    const Caso casos[] = {
        { "abc", "Error parsing JSON:\r\nabc\r\n^\r\nExpecting '{' or '['" },
        { "[1,2", "Error parsing JSON:\r\n[1,2\r\n    ^\r\nExpecting 'STRING', 'NUMBER', null, true, false, '{', or '['" },
        { "{\"a\":1", "Error parsing JSON:\r\n{\"a\":1\r\n      ^\r\nExpecting '\"' or '''" },
        { "{\"a\" 1}", "Error parsing JSON:\r\n{\"a\" 1}\r\n     ^\r\nExpecting ':'" },
        { "{\"a\":1,}", "Error parsing JSON:\r\n{\"a\":1,}\r\n       ^\r\nExpecting '\"' or '''" },
        { "{\"abcdefghijklmnop\":x}",
            "Error parsing JSON:\r\nijklmnop\":x}\r\n          ^\r\nExpecting 'STRING', 'NUMBER', null, true, false, '{', or '['" },
        { "", "Error parsing JSON:\r\n\r\n^\r\nExpecting '{' or '['" },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        try {
            analiza_json(QString::fromUtf8(c.texto));
            ADD_FAILURE() << "no error";
        } catch (const VqError& e) {
            EXPECT_EQ(e.numero(), 10001);
            EXPECT_EQ(e.descripcion(), QString::fromUtf8(c.descripcion));
        }
    }
}

TEST(JsonLectura, ConCapturaDeErroresNoHayObjeto)
{
    estado().CapturaErrores = true;
    const Json r = analiza_json(QStringLiteral("<html>"));
    // Reset before the checks, because the flag is shared: left on, it would make later tests get
    // an empty value where they expect a throw.
    estado().CapturaErrores = false;
    EXPECT_TRUE(es_vacio(r));
    EXPECT_EQ(convierte_a_json(r), "");
}

class JsonFechas : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_tz = qgetenv("TZ");
        // qgetenv gives an empty array both for an unset and for an empty TZ, so TearDown needs
        // this flag to know whether to restore or unset it.
        m_habia = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Madrid");
        // The C library keeps the zone it has read; tzset makes it read TZ again.
        tzset();
    }
    void TearDown() override
    {
        if (m_habia)
            qputenv("TZ", m_tz);
        else
            qunsetenv("TZ");
        tzset();
    }
    QByteArray m_tz;
    bool m_habia = false;
};

TEST_F(JsonFechas, HoraLocalEnUtc)
{
    // Madrid is one hour ahead of UTC in January and two in July, so 00:15 on 1 July falls on 30
    // June. The 900 milliseconds are written as .000.
    EXPECT_EQ(ConvertToIso(QDateTime(QDate(2024, 1, 15), QTime(10, 30, 45, 900))), "2024-01-15T09:30:45.000Z");
    EXPECT_EQ(ConvertToIso(QDateTime(QDate(2024, 7, 1), QTime(0, 15, 0))), "2024-06-30T22:15:00.000Z");
    Json o = Json::object();
    o["f"] = fecha_json(QDateTime(QDate(2024, 7, 1), QTime(12, 0, 0)));
    EXPECT_EQ(convierte_a_json(o), R"({"f":"2024-07-01T10:00:00.000Z"})");
    try {
        ConvertToIso(QDateTime());
        ADD_FAILURE() << "no error";
    } catch (const VqError& e) {
        EXPECT_EQ(e.numero(), 10014);
        EXPECT_TRUE(e.descripcion().startsWith("ISO 8601 conversion error: 10012 - UTC conversion error: "));
    }
    EXPECT_THROW(ConvertToUtc(QDateTime()), VqError);
}
