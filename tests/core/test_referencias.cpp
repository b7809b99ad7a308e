#include "platform/db/database.h"
#include "core/estado.h"
#include "core/referencias.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq;

TEST(Referencias, CodigosConSignoMas)
{
    struct {
        const char* texto;
        bool contiene;
        const char* antes;
        const char* despues;
    } cases[] = {
        { "A1+B2", true, "A1", "B2" },
        { "A1B2", false, "", "" },
        { "", false, "", "" },
        { "+B2", true, "", "B2" },
        { "A1+", true, "A1", "" },
        { "A+B+C", true, "A", "B+C" },
    };
    for (const auto& c : cases) {
        const QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(contiene_signo_mas(t), c.contiene) << c.texto;
        EXPECT_EQ(dime_parte_antes_mas(t).toStdString(), std::string(c.antes)) << c.texto;
        EXPECT_EQ(dime_parte_despues_mas(t).toStdString(), std::string(c.despues)) << c.texto;
    }
}

TEST(Referencias, LineasDeAlbaran)
{
    EXPECT_TRUE(es_linea_albaran(QStringLiteral("ALBARAN 15")));
    EXPECT_TRUE(es_linea_albaran(QStringLiteral("Albaran15")));
    EXPECT_TRUE(es_linea_albaran(QStringLiteral("ALBARA")));
    EXPECT_FALSE(es_linea_albaran(QStringLiteral("albaran 15")));
    EXPECT_FALSE(es_linea_albaran(QStringLiteral("ALBAR")));
    EXPECT_FALSE(es_linea_albaran(QStringLiteral("AlBARAN 15")));
    EXPECT_FALSE(es_linea_albaran(QVariant()));
    EXPECT_FALSE(es_linea_albaran(QString()));
    EXPECT_FALSE(es_linea_albaran(1234567));
}

TEST(Referencias, SinEmpresaAbiertaMuestraElErrorYDaFalso)
{
    test::TestEnvironment env;
    EXPECT_FALSE(tiene_lineas_albaran(QStringLiteral("Lineas Facturas de Venta"), 1));
    ASSERT_EQ(env.windows().messages().size(), 1);
    EXPECT_TRUE(env.windows().messages().first().startsWith(QStringLiteral("Se ha producido el error nº ")));
}

TEST(Referencias, TieneLineasAlbaran)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta(env);
    db::Database& bd = carpeta.abre();
    const struct {
        int numero, linea;
        QVariant articulo;
    } filas[] = {
        { 1, 1, QStringLiteral("CAFE") },
        { 1, 2, QStringLiteral("ALBARAN 15") },
        { 2, 1, QStringLiteral("ALBARA") }, // six characters: not enough
        { 3, 1, QStringLiteral("albaran 9") },
        { 4, 1, QVariant() },
        { 4, 2, QStringLiteral("Albaran7") },
    };
    for (const auto& f : filas)
        bd.execute(QStringLiteral("INSERT INTO [Lineas Facturas de Venta] (Numero, Linea, Articulo) VALUES (?, ?, ?)"),
            { f.numero, f.linea, f.articulo });

    const QString tabla = QStringLiteral("Lineas Facturas de Venta");
    EXPECT_TRUE(tiene_lineas_albaran(tabla, 1));
    EXPECT_FALSE(tiene_lineas_albaran(tabla, 2));
    EXPECT_TRUE(es_linea_albaran(QStringLiteral("ALBARA")));
    EXPECT_FALSE(tiene_lineas_albaran(tabla, 3));
    EXPECT_TRUE(tiene_lineas_albaran(tabla, 4));
    EXPECT_FALSE(tiene_lineas_albaran(tabla, 99));
    EXPECT_TRUE(env.windows().messages().isEmpty());

    EXPECT_FALSE(tiene_lineas_albaran(QStringLiteral("No Existe"), 1));
    EXPECT_EQ(env.windows().messages().size(), 1);
}

TEST(Referencias, QuitaParentesisFinal)
{
    struct {
        const char* texto;
        const char* esperado;
    } cases[] = {
        { "1.234,50 (3)", "1.234,50" },
        { "1.234,50", "1.234,50" },
        { "A (1) B", "A (1) B" },
        { "A (1) (2)", "A" },
        { "12)", "" },
        { "", "" },
        { "(3)", "" },
        { "7   (x)", "7" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(quita_parentesis_final(QString::fromUtf8(c.texto)).toStdString(), std::string(c.esperado)) << c.texto;
}

TEST(Referencias, SoloTablasDelFichero)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta(env);
    carpeta.abre();
    EXPECT_FALSE(tiene_lineas_albaran(QStringLiteral("Lineas] WHERE 1=1 --"), 1));
    EXPECT_EQ(env.windows().messages().size(), 1);
}
