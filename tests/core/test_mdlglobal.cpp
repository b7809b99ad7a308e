#include "platform/error.h"
#include "core/mdlglobal.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vq;

namespace {
// The company file with one family.
struct Empresa {
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    QString ruta = carpeta.ruta(test::kEmpresa01);
    Empresa()
    {
        carpeta.añade_fila(QStringLiteral("Familias"),
            { { QStringLiteral("Codigo"), 1 }, { QStringLiteral("Nombre"), QStringLiteral("Bebidas") } });
    }
};
} // namespace

TEST(Wrappers, OpenDatabase)
{
    Empresa e;
    const QString& ruta = e.ruta;

    // An exclusive request opens shared and the caller's flag reads false.
    bool exclusivo = true;
    auto a = abrir_base_datos(ruta, exclusivo, false, QStringLiteral(";PWD=x"));
    EXPECT_FALSE(exclusivo);
    auto b = abrir_base_datos(ruta, false);
    EXPECT_EQ(b->openRecordset(QStringLiteral("Familias"))->recordCount(), 1);

    // A file that is missing: both tries fail and the caller gets the error.
    EXPECT_THROW(abrir_base_datos(e.env.path(QStringLiteral("99.MDB"))), VqError);
    EXPECT_FALSE(QFile::exists(e.env.path(QStringLiteral("99.MDB"))));
}

TEST(Wrappers, Recordsets)
{
    Empresa e;
    auto base = abrir_base_datos(e.ruta);
    auto rs = abrir_recordset(base.get(), QStringLiteral("Familias"), 1);
    ASSERT_TRUE(rs);
    EXPECT_TRUE(existe_campo(rs.get(), QStringLiteral("nombre")));
    EXPECT_FALSE(existe_campo(rs.get(), QStringLiteral("Precio")));
    EXPECT_FALSE(existe_campo(nullptr, QStringLiteral("Codigo")));
    cerrar_recordset(rs);
    EXPECT_FALSE(rs);
    cerrar_recordset(rs); // nothing held: no error

    // A table-type recordset cannot be opened on a query; bad SQL neither.
    EXPECT_FALSE(abrir_recordset(base.get(), QStringLiteral("SELECT * FROM [Familias]"), 1));
    EXPECT_FALSE(abrir_recordset(base.get(), QStringLiteral("SELECT * FROM [NoHay]"), 2));
    EXPECT_TRUE(abrir_recordset(base.get(), QStringLiteral("SELECT * FROM [Familias]"), 2));
    EXPECT_FALSE(abrir_recordset(nullptr, QStringLiteral("Familias"), 1));
}

TEST(Wrappers, FilesAndControls)
{
    test::TestEnvironment env;
    QFile f(env.path(QStringLiteral("03.MDB")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(existe_fichero(env.path(QStringLiteral("03.MDB"))));
    EXPECT_TRUE(existe_fichero(env.path(QStringLiteral("*.MDB"))));
    EXPECT_TRUE(existe_fichero(env.path(QStringLiteral("0?.MDB"))));
    EXPECT_FALSE(existe_fichero(env.path(QStringLiteral("*.TXT"))));
    EXPECT_FALSE(existe_fichero(env.folder())); // a folder is not a file
    EXPECT_FALSE(existe_fichero(QStringLiteral("/no/existe/01.MDB")));
    EXPECT_FALSE(existe_fichero(QString()));
    EXPECT_EQ(ruta_aplicacion(), env.folder());

    QWidget ventana;
    auto* hijo = new QWidget(&ventana);
    hijo->setObjectName(QStringLiteral("cmdAceptar"));
    EXPECT_TRUE(existe_control(&ventana, QStringLiteral("cmdAceptar")));
    EXPECT_FALSE(existe_control(&ventana, QStringLiteral("cmdCancelar")));
}
