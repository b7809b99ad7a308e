#include "core/empresa.h"
#include "core/registroclaves.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vq;

namespace {

struct CasoRuta {
    const char* ruta;
    int32_t defecto;
    int32_t raiz;
    const char* subclave;
};

} // namespace

TEST(RegistroClaves, SeparaRutas)
{
    const CasoRuta casos[] = {
        { "HKCU\\Software\\X\\", HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, "Software\\X" },
        { "  HKEY_CURRENT_USER\\Software\\X  ", HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, "Software\\X" },
        { "hkcu\\Software\\X", HKEY_LOCAL_MACHINE, HKEY_LOCAL_MACHINE, "hkcu\\Software\\X" },
        { "HKEY_FOO\\X", HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, "X" },
        { "HKEY_LOCAL_MACHINE", HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE, "" },
        { "HKU\\.Default", HKEY_CLASSES_ROOT, HKEY_USERS, ".Default" },
        { "HKPD\\a", HKEY_CLASSES_ROOT, HKEY_PERFORMANCE_DATA, "a" },
        { "Software\\X", 12345, HKEY_CLASSES_ROOT, "Software\\X" },
    };
    for (const auto& c : casos) {
        QString ruta = QString::fromLatin1(c.ruta);
        EXPECT_EQ(cQueryReg::separa_clave_raiz(ruta, c.defecto), c.raiz) << c.ruta;
        EXPECT_EQ(ruta, QString::fromLatin1(c.subclave)) << c.ruta;
    }
    EXPECT_EQ(cQueryReg::quita_nulos(QString::fromLatin1("a\0b\0", 4), true), QStringLiteral("a b"));
    EXPECT_EQ(cQueryReg::quita_nulos(QString::fromLatin1("ab\0c", 4), false), QStringLiteral("ab"));
}

TEST(RegistroClaves, TiposDeValorYSusTextos)
{
    test::TestEnvironment env;
    cQueryReg r;
    // A key without a root is created under HKEY_CLASSES_ROOT, looked for under HKLM.
    EXPECT_EQ(r.CreateKey(QStringLiteral("Software\\X")), 0);
    EXPECT_FALSE(r.ExistKey(QStringLiteral("Software\\X")));
    EXPECT_TRUE(r.ExistKey(QStringLiteral("HKCR\\Software\\X")));

    const QString k = QStringLiteral("HKCU\\Software\\Prueba");
    EXPECT_EQ(r.SetReg(k, QStringLiteral("d"), 255, HKEY_CURRENT_USER, REG_DWORD), 0);
    EXPECT_EQ(r.SetReg(k, QStringLiteral("b"), QByteArray("\x01\xAB", 2), HKEY_CURRENT_USER, REG_BINARY), 0);
    EXPECT_EQ(r.SetReg(k, QStringLiteral("s"), QStringLiteral("hola \"x\""), HKEY_CURRENT_USER, REG_SZ), 0);
    EXPECT_EQ(r.SetReg(k, QStringLiteral("vacio"), QString(), HKEY_CURRENT_USER, REG_SZ), 0);
    EXPECT_EQ(r.SetReg(k, QStringLiteral("m"), QStringLiteral("x"), HKEY_CURRENT_USER, REG_MULTI_SZ), 0);
    EXPECT_EQ(r.GetRegType(k, QStringLiteral("m")), 0); // type 7 writes nothing
    EXPECT_THROW(r.SetReg(k, QStringLiteral("d2"), QStringLiteral("abc"), HKEY_CURRENT_USER, REG_DWORD), VqError);

    // A second instance reads what the first wrote to the file.
    cQueryReg otra;
    EXPECT_EQ(otra.GetReg(k, QStringLiteral("d")).toInt(), 255);
    EXPECT_EQ(otra.GetReg(k, QStringLiteral("d"), HKEY_CURRENT_USER, true).toString(), QStringLiteral("0x000000FF (255)"));
    EXPECT_EQ(otra.GetRegDWord(k, QStringLiteral("nada"), HKEY_CURRENT_USER, true).toString(), QStringLiteral("0x00000000 (0)"));
    EXPECT_EQ(otra.GetReg(k, QStringLiteral("b"), HKEY_CURRENT_USER, true).toString(), QStringLiteral("01 AB "));
    EXPECT_EQ(otra.GetRegBinary(k, QStringLiteral("b"), HKEY_CURRENT_USER, true).toString(), QStringLiteral("1 AB "));
    EXPECT_EQ(otra.GetReg(k, QStringLiteral("b")).toByteArray(), QByteArray("\x01\xAB", 2));
    EXPECT_EQ(otra.GetRegString(k, QStringLiteral("s")), QStringLiteral("hola \"x\""));
    EXPECT_EQ(otra.GetRegString(k, QStringLiteral("d")), QString());
    EXPECT_EQ(otra.GetRegType(k, QStringLiteral("vacio")), REG_SZ);
    EXPECT_EQ(otra.GetReg(k, QStringLiteral("vacio")).toString(), QString());
    EXPECT_FALSE(otra.GetReg(k, QStringLiteral("nada")).isValid());

    EXPECT_EQ(otra.DeleteValue(k, QString()), 0);
    EXPECT_EQ(otra.DeleteValue(k, QStringLiteral("s")), 0);
    EXPECT_EQ(otra.GetRegType(k, QStringLiteral("s")), 0);
    EXPECT_EQ(otra.DeleteValue(k, QStringLiteral("s")), 2);
}

TEST(RegistroClaves, ListasYBorradoRecursivo)
{
    test::TestEnvironment env;
    cQueryReg r;
    QStringList l;
    EXPECT_FALSE(r.EnumValues(l, QStringLiteral("HKLM\\NoHay")));
    EXPECT_EQ(l, (QStringList { QString(), QStringLiteral("(Default)"), QString() }));

    const QString k = QStringLiteral("HKLM\\Software\\Lista");
    r.SetReg(k, QString(), QStringLiteral("base"), HKEY_LOCAL_MACHINE);
    r.SetReg(k, QStringLiteral("n"), 10, HKEY_LOCAL_MACHINE, REG_DWORD);
    r.SetReg(k, QStringLiteral("t"), QStringLiteral("a"), HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(r.EnumValues(l, k));
    EXPECT_EQ(l.size() - 1, 8); // upper bound 2 + 2 x 3 values
    EXPECT_EQ(l.mid(1, 2), (QStringList { QStringLiteral("(Default)"), QStringLiteral("base") }));
    EXPECT_TRUE(l.contains(QStringLiteral("10")));
    ASSERT_TRUE(r.EnumValuesByType(l, k, REG_DWORD));
    EXPECT_EQ(l, (QStringList { QString(), QStringLiteral("(Default)"), QStringLiteral("base"), QStringLiteral("n"), QStringLiteral("10") }));

    // a, NUL, b, NUL in a key whose longest data is 5 characters.
    int32_t h = 0;
    ASSERT_EQ(r.OpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Lista"), 0, KEY_ALL_ACCESS, h), 0);
    QFile f(fichero_registro());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\"multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n");
    f.close();
    ASSERT_TRUE(r.EnumValuesByType(l, k, REG_MULTI_SZ));
    EXPECT_EQ(l.last(), QStringLiteral("a b "));
    QString nombre;
    int32_t largo = 0, reservado = 0, tipo = 0, largo_dato = 0;
    QByteArray dato;
    EXPECT_EQ(r.EnumValue(h, 1, nombre, largo, reservado, tipo, dato, largo_dato), 0);
    EXPECT_EQ(nombre, QStringLiteral("n"));
    EXPECT_EQ(tipo, REG_DWORD);
    EXPECT_EQ(r.EnumValue(h, 9, nombre, largo, reservado, tipo, dato, largo_dato), 259);
    EXPECT_EQ(r.CloseKey(h), 0);

    r.CreateKey(QStringLiteral("HKLM\\Software\\Lista\\A\\B"));
    r.CreateKey(QStringLiteral("HKLM\\Software\\Lista\\C"));
    ASSERT_TRUE(r.EnumKeys(l, k));
    EXPECT_EQ(l, (QStringList { QString(), QStringLiteral("A"), QStringLiteral("C") }));
    ASSERT_TRUE(r.EnumKeys(l, k + QStringLiteral("\\C")));
    EXPECT_EQ(l.size(), 1);

    const QString copia = env.path(QStringLiteral("lista.reg"));
    EXPECT_EQ(r.RegSaveKey(k, copia), 0);
    QFile g(copia);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(g.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Lista\\A\\B]")));
    EXPECT_TRUE(texto.contains(QStringLiteral("\"n\"=dword:0000000a")));

    EXPECT_EQ(r.DeleteKey(k, QString(), HKEY_LOCAL_MACHINE), 0);
    EXPECT_FALSE(r.ExistKey(k));
    EXPECT_FALSE(r.ExistKey(k + QStringLiteral("\\A\\B")));
    EXPECT_TRUE(r.ExistKey(QStringLiteral("HKLM\\Software")));
}

TEST(RegistroClaves, LaClaveDeAjustesEsElAlmacen)
{
    test::TestEnvironment env;
    settings().save(kAplicacionAnterior, QStringLiteral("Opciones"), QStringLiteral("Moneda"), QStringLiteral("Euro"));
    settings().save(kAplicacionAnterior, QStringLiteral("Opciones"), QStringLiteral("Iva"), QStringLiteral("21"));
    settings().save(kAplicacionAnterior, QStringLiteral("TPV"), QStringLiteral("Caja"), QStringLiteral("2"));
    cQueryReg r;
    const QString base = QStringLiteral("HKEY_CURRENT_USER\\") + kClaveAjustes + u'\\' + kAplicacionAnterior;
    QStringList l;
    ASSERT_TRUE(r.EnumKeys(l, base));
    EXPECT_EQ(l, (QStringList { QString(), QStringLiteral("Opciones"), QStringLiteral("TPV") }));
    ASSERT_TRUE(r.EnumValues(l, base + QStringLiteral("\\Opciones")));
    EXPECT_EQ(l.mid(3), (QStringList { QStringLiteral("Moneda"), QStringLiteral("Euro"), QStringLiteral("Iva"), QStringLiteral("21") }));

    EXPECT_EQ(r.SetReg(QStringLiteral("HKCU\\") + kClaveAjustes + u'\\' + kAppTitle + QStringLiteral("\\Nueva"),
                  QStringLiteral("Clave"), QStringLiteral("v")),
        0);
    EXPECT_EQ(settings().get(QStringLiteral("Nueva"), QStringLiteral("Clave")), QStringLiteral("v"));
    EXPECT_EQ(r.DeleteKey(base), 0);
    EXPECT_FALSE(settings().hasApp(kAplicacionAnterior));
}

TEST(RegistroClaves, AsociacionesCarpetasYClases)
{
    test::TestEnvironment env;
    cQueryReg r;
    r.AsociarExt(QStringLiteral("abc"), QStringLiteral("C:\\P\\prog"), QStringLiteral("&Abrir"));
    EXPECT_EQ(r.QueryRegBase(QStringLiteral(".abc")), QStringLiteral("progID.abc"));
    EXPECT_EQ(r.QueryRegBase(QStringLiteral("progID.abc")), QStringLiteral("Descripción de progID.abc"));
    const QString shell = QStringLiteral("HKLM\\Software\\Classes\\progID.abc\\shell");
    EXPECT_EQ(r.GetRegString(shell + QStringLiteral("\\Abrir")), QStringLiteral("&Abrir"));
    EXPECT_EQ(r.GetRegString(shell + QStringLiteral("\\Abrir\\command")), QStringLiteral("C:\\P\\prog.exe \"%1\""));
    EXPECT_EQ(r.GetRegString(shell), QStringLiteral("Abrir"));
    r.AsociarIcono(QStringLiteral("abc"), QStringLiteral("C:\\P\\prog"), 3);
    const QString icono = QStringLiteral("HKLM\\Software\\Classes\\progID.abc\\DefaultIcon");
    EXPECT_EQ(r.GetRegString(icono), QStringLiteral("C:\\P\\prog.exe,3"));
    r.AsociarIcono(QStringLiteral("abc"));
    EXPECT_FALSE(r.ExistKey(icono));
    r.DesasociarExt(QStringLiteral("abc"));
    EXPECT_FALSE(r.ExistKey(QStringLiteral("HKCR\\.abc")));

    EXPECT_EQ(r.UnRegister(QStringLiteral("No.Registrada")), 2);
    EXPECT_FALSE(r.GetFolder(QStringLiteral("Desktop")).isEmpty());
    EXPECT_EQ(r.GetFolder(QStringLiteral("NoExiste")), QString());
    EXPECT_EQ(r.GetFolder(999), QString());
}
