// The company folder the tests start from: the files of the program's first
// start, copied for each test.
#include "core/estado.h"
#include "platform/db/values.h"
#include "tests/support/empresa/carpetaempresa.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vq;

TEST(CarpetaEmpresa, EachTestGetsItsOwnCopyOfTheFirstStartFiles)
{
    QByteArray empresa;
    // Both rounds do the same work in a fresh environment, destroyed at the end of each. The first
    // one writes a company name, so the second would notice if that change reached the files being
    // copied.
    for (int vez = 0; vez < 2; ++vez) {
        test::TestEnvironment env;
        test::CarpetaEmpresa c(env);
        EXPECT_EQ(QDir::current().absolutePath(), QDir(env.folder()).absolutePath());
        // The whole list is compared, so an extra file in the folder fails the test as much as a
        // missing one. QDir sorts names by default, hence the alphabetical order.
        EXPECT_EQ(QDir(env.folder()).entryList(QDir::Files),
            QStringList({ QStringLiteral("01.MDB"), QStringLiteral("AGENDA.MDB"), QStringLiteral("USUARIOS.MDB") }));
        const QFile::Permissions modo = QFile::permissions(c.ruta(QStringLiteral("USUARIOS.MDB")));
        EXPECT_TRUE(modo.testFlags(QFile::ReadOwner | QFile::WriteOwner));
        // No permission for the group or for others may be set: the users file is for its owner
        // alone.
        EXPECT_FALSE(modo & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
        // The same file each time, whatever the test before it wrote.
        if (vez == 0)
            empresa = test::huella(c.ruta(QStringLiteral("01.MDB")));
        // In the first round this compares the file with itself; the second round is the real
        // check. It has to come before the next line, which changes the file.
        EXPECT_EQ(test::huella(c.ruta(QStringLiteral("01.MDB"))), empresa);
        c.pon_datos_empresa({ { QStringLiteral("Nombre"), QStringLiteral("BAR") } });

        // The tables of the newest layout, the company row and the protected user.
        auto base = db::Database::open(c.ruta(QStringLiteral("01.MDB")));
        EXPECT_TRUE(base->tableExists(QStringLiteral("Detalles")));
        EXPECT_TRUE(base->fieldExists(QStringLiteral("Datos Empresa"), QStringLiteral("Importe minimo Fac")));
        auto usuarios = db::Database::open(c.ruta(QStringLiteral("USUARIOS.MDB")));
        EXPECT_EQ(usuarios->openRecordset(QStringLiteral("SELECT Usuario FROM Usuarios"))->value(0).toString(),
            u"Supervisor");
    }
}

TEST(CarpetaEmpresa, RowsGoInThroughTheLayerAndUnknownNamesAreRefused)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa c(env);
    c.añade_empresa(QStringLiteral("02.MDB"), 2, QStringLiteral("CAFE'S"), 2024);
    // The last argument names the company file, so the row goes into 02.MDB before that company is
    // opened.
    c.añade_fila(QStringLiteral("Familias"),
        { { QStringLiteral("Codigo"), 3 }, { QStringLiteral("Nombre"), QStringLiteral("O'Bebidas") } },
        QStringLiteral("02.MDB"));
    // C53 is the only right listed, so C54 must read as false below.
    c.añade_usuario(QStringLiteral("ANA"), QStringLiteral("Ana"), QString(), { QStringLiteral("C53") });

    // Opening also records the file name in estado(), besides returning the connection.
    db::Database& base = c.abre(QStringLiteral("02.MDB"));
    EXPECT_EQ(estado().FicheroEmpresa, u"02.MDB");
    auto rs = base.openRecordset(QStringLiteral("SELECT Codigo, Nombre, [Año] FROM [Datos Empresa]"));
    EXPECT_EQ(rs->value(0).toInt(), 2);
    EXPECT_EQ(rs->value(1).toString(), u"CAFE'S");
    EXPECT_EQ(rs->value(2).toInt(), 2024);
    EXPECT_EQ(base.openRecordset(QStringLiteral("SELECT Nombre FROM Familias WHERE Codigo = 3"))->value(0).toString(),
        u"O'Bebidas");
    auto usuarios = db::Database::open(c.ruta(QStringLiteral("USUARIOS.MDB")));
    auto ana = usuarios->openRecordset(QStringLiteral("SELECT C53, C54 FROM Usuarios WHERE Usuario = 'ANA'"));
    EXPECT_TRUE(db::toBool(ana->value(0)));
    EXPECT_FALSE(db::toBool(ana->value(1)));

    // Three kinds of unknown name are tried: a right without a column, a column with SQL inside
    // it, and a table that does not exist. Which exception comes is left open.
    EXPECT_ANY_THROW(c.añade_usuario(QStringLiteral("LUIS"), {}, {}, { QStringLiteral("C99") }));
    EXPECT_ANY_THROW(c.pon_datos_empresa({ { QStringLiteral("Nombre] = 'x' --"), 1 } }));
    EXPECT_ANY_THROW(c.añade_fila(QStringLiteral("No Existe"), { { QStringLiteral("Codigo"), 1 } }));
}
