#include "platform/textcodec.h"
#include "core/ini.h"
#include "core/sistema.h"
#include "tests/support/testenv.h"

#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

using namespace vq;

namespace {

QByteArray contenido(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void escribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

} // namespace

TEST(Ini, LeeComoElPerfilDeWindows)
{
    test::TestEnvironment env;
    const QString ini = env.path(QStringLiteral("listado.ini"));
    escribe(ini,
        "[General]\r\n"
        "  Titulo  =  Ventas de marzo  \r\n"
        "Vacia=\r\n"
        "Citada=\"  con blancos  \"\r\n"
        "Nombre=Caf\xe9\r\n"
        "[Otra]\r\n"
        "Titulo=otra\r\n");
    EXPECT_EQ(
        lee_valor_ini(ini, QStringLiteral("general"), QStringLiteral("TITULO")), QStringLiteral("Ventas de marzo"));
    EXPECT_EQ(lee_valor_ini(ini, QStringLiteral("Otra"), QStringLiteral("Titulo")), QStringLiteral("otra"));
    EXPECT_EQ(
        lee_valor_ini(ini, QStringLiteral("General"), QStringLiteral("Citada")), QStringLiteral("  con blancos  "));
    EXPECT_EQ(lee_valor_ini(ini, QStringLiteral("General"), QStringLiteral("Nombre")), QStringLiteral("Café"));
    // Missing key, section or file, and an empty value: the default.
    EXPECT_EQ(lee_valor_ini(ini, QStringLiteral("General"), QStringLiteral("Vacia"), QStringLiteral("def")),
        QStringLiteral("def"));
    EXPECT_EQ(lee_valor_ini(ini, QStringLiteral("General"), QStringLiteral("Falta"), QStringLiteral("def")),
        QStringLiteral("def"));
    EXPECT_EQ(lee_valor_ini(ini, QStringLiteral("Nada"), QStringLiteral("Titulo")), QString());
    EXPECT_EQ(lee_valor_ini(env.path(QStringLiteral("no.ini")), QStringLiteral("General"), QStringLiteral("Titulo"),
                  QStringLiteral("def")),
        QStringLiteral("def"));
}

TEST(Ini, EscribeClaveAClave)
{
    test::TestEnvironment env;
    const QString ini = env.path(QStringLiteral("opciones.ini"));
    escribe_valor_ini(ini, QStringLiteral("General"), QStringLiteral("Titulo"), QStringLiteral("Año"));
    EXPECT_EQ(contenido(ini), QByteArray("[General]\r\nTitulo=A\xf1o\r\n"));

    escribe(ini, "[General]\r\nTitulo=uno\r\nOtra=x\r\n\r\n[Segunda]\r\nClave=2\r\n");
    escribe_valor_ini(ini, QStringLiteral("general"), QStringLiteral("titulo"), QStringLiteral("dos"));
    escribe_valor_ini(ini, QStringLiteral("General"), QStringLiteral("Nueva"), QStringLiteral("3"));
    escribe_valor_ini(ini, QStringLiteral("Tercera"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_EQ(contenido(ini),
        QByteArray("[General]\r\ntitulo=dos\r\nOtra=x\r\nNueva=3\r\n\r\n[Segunda]\r\nClave=2\r\n[Tercera]\r\nK=v\r\n"));
    EXPECT_EQ(lee_valor_ini(ini, QStringLiteral("General"), QStringLiteral("Titulo")), QStringLiteral("dos"));
    EXPECT_EQ(lee_valor_ini(ini, QStringLiteral("Tercera"), QStringLiteral("K")), QStringLiteral("v"));
}

TEST(Ini, ValoresCortadosA254Caracteres)
{
    test::TestEnvironment env;
    const QString ini = env.path(QStringLiteral("largo.ini"));
    const QString largo(300, u'x');
    escribe_valor_ini(ini, QStringLiteral("S"), QStringLiteral("K"), largo);
    EXPECT_EQ(lee_valor_ini(ini, QStringLiteral("S"), QStringLiteral("K")), QString(254, u'x'));
}

TEST(Sistema, DimeFicheroExistente)
{
    test::TestEnvironment env;
    escribe(env.path(QStringLiteral("02.MDB")), "x");
    escribe(env.path(QStringLiteral("01.MDB")), "x");
    escribe(env.path(QStringLiteral(".oculto.MDB")), "x");
    QDir(env.folder()).mkdir(QStringLiteral("03.MDB"));
    EXPECT_EQ(dime_fichero_existente(env.path(QStringLiteral("*.MDB"))), QStringLiteral("01.MDB"));
    EXPECT_EQ(dime_fichero_existente(env.path(QStringLiteral("02.mdb"))), QStringLiteral("02.MDB"));
    EXPECT_EQ(dime_fichero_existente(env.path(QStringLiteral(".oculto.MDB"))), QString());
    EXPECT_EQ(dime_fichero_existente(env.path(QStringLiteral("03.MDB"))), QString());
    EXPECT_EQ(dime_fichero_existente(env.path(QStringLiteral("04.MDB"))), QString());
    QString conBarras = env.path(QStringLiteral("0?.MDB"));
    conBarras.replace(u'/', u'\\');
    EXPECT_EQ(dime_fichero_existente(conBarras), QStringLiteral("01.MDB"));
}

TEST(Sistema, AbreConShell)
{
    test::TestEnvironment env;
    escribe(env.path(QStringLiteral("informe.pdf")), "%PDF");
    abre_con_shell(env.path(QStringLiteral("informe.pdf")), QStringLiteral("open"));
    abre_con_shell(QStringLiteral("mailto:bar@example.com"), QStringLiteral("open"));
    const QString programa = env.path(QStringLiteral("venquor"));
    escribe(programa, "#!/bin/sh\n");
    QFile(programa).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    abre_con_shell(programa, QStringLiteral("open"));

    const auto& shown = env.windows().shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].kind, QStringLiteral("document"));
    EXPECT_EQ(shown[0].text, env.path(QStringLiteral("informe.pdf")));
    EXPECT_EQ(shown[1].kind, QStringLiteral("document"));
    EXPECT_EQ(shown[1].text, QStringLiteral("mailto:bar@example.com"));
    EXPECT_EQ(shown[2].kind, QStringLiteral("program"));
    EXPECT_EQ(shown[2].text, programa);
    EXPECT_TRUE(env.windows().messages().isEmpty());
}

TEST(Sistema, EsperaMilisegundos)
{
    test::TestEnvironment env;
    QElapsedTimer t;
    t.start();
    espera_milisegundos(30);
    EXPECT_GE(t.elapsed(), 29);
    espera_milisegundos(-5); // returns at once
}
