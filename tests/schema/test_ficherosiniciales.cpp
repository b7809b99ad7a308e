#include "platform/error.h"
#include "schema/actualizaciones.h"
#include "schema/ficherosiniciales.h"
#include "schema/tablasbase.h"
#include "core/estado.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vq;
using namespace vq::schema;

namespace {

class FicherosIniciales : public ::testing::Test {
protected:
    void SetUp() override
    {
        borra_pasos_registrados();
        // Stand-ins for the program's steps: one adds a field, one a table.
        PasoActualizacion campo;
        campo.orden = 4;
        campo.nombre_log = QStringLiteral("comprueba_NoImpTicketFinal");
        campo.ejecuta = [](ContextoPaso& c) {
            if (!c.existe_campo(QStringLiteral("Articulos"), QStringLiteral("noImpFinal")))
                c.sql(QStringLiteral("ALTER TABLE Articulos ADD COLUMN noImpFinal yesno"));
        };
        registra_paso(campo);
        PasoActualizacion tabla;
        tabla.orden = 38;
        tabla.nombre_log = kGuardaActualizaciones;
        tabla.ejecuta = [](ContextoPaso& c) {
            c.sql(QStringLiteral("CREATE TABLE Prueba (Codigo Long CONSTRAINT PK PRIMARY KEY, Nombre Text(20))"));
        };
        registra_paso(tabla);
    }
    void TearDown() override
    {
        borra_pasos_registrados();
    }
    std::unique_ptr<db::Database> abre(const QString& nombre) { return db::Database::open(env.path(nombre)); }
    int64_t cuenta(db::Database& base, const QString& sql)
    {
        return base.openRecordset(sql, db::RecordsetType::Snapshot)->value(0).toLongLong();
    }

    test::TestEnvironment env;
};

TEST_F(FicherosIniciales, EmptyFolderGetsCompleteFilesOnce)
{
    const QStringList creados = crea_ficheros_iniciales();
    EXPECT_EQ(creados, (QStringList { kPrimeraEmpresa, kFicheroUsuarios, kFicheroAgenda }));
    EXPECT_EQ(QDir(env.folder()).entryList({ QStringLiteral("*.nuevo*") }, QDir::Files).size(), 0);

    const std::pair<QString, TipoBase> ficheros[] = { { kPrimeraEmpresa, TipoBase::Empresa },
        { kFicheroUsuarios, TipoBase::Usuarios }, { kFicheroAgenda, TipoBase::Agenda } };
    for (const auto& [nombre, tipo] : ficheros) {
        auto base = abre(nombre);
        for (const db::TableDef& t : tablas_base(tipo))
            for (const db::FieldDef& f : t.fields)
                EXPECT_TRUE(base->fieldExists(t.name, f.name)) << (t.name + QLatin1Char('.') + f.name).toStdString();
    }

    auto empresa = abre(kPrimeraEmpresa);
    EXPECT_TRUE(empresa->fieldExists(QStringLiteral("Articulos"), QStringLiteral("noImpFinal")));
    EXPECT_TRUE(empresa->tableExists(QStringLiteral("Prueba")));
    for (const PasoActualizacion& p : pasos_registrados())
        EXPECT_TRUE(comprueba_actualizacion(*empresa, p.nombre_log, true));
    EXPECT_EQ(cuenta(*empresa, QStringLiteral("SELECT Count(*) FROM [Datos Empresa] WHERE Codigo = 1")), 1);
    EXPECT_EQ(cuenta(*empresa, QStringLiteral("SELECT Count(*) FROM [Tipos de Impuestos]")), 4);
    EXPECT_EQ(cuenta(*empresa, QStringLiteral("SELECT Count(*) FROM [Tabla Descuentos]")), 1);
    auto datos = empresa->openRecordset(QStringLiteral("SELECT * FROM [Datos Empresa]"));
    EXPECT_EQ(datos->value(QStringLiteral("Moneda Principal")).toInt(), 2);
    EXPECT_EQ(datos->value(QStringLiteral("Decimales Euros")).toInt(), 2);
    datos.reset();
    empresa.reset();

    auto usuarios = abre(kFicheroUsuarios);
    auto su = usuarios->openRecordset(QStringLiteral("SELECT * FROM Usuarios"), db::RecordsetType::Snapshot);
    ASSERT_FALSE(su->eof());
    EXPECT_EQ(su->value(QStringLiteral("Usuario")).toString(), kUsuarioProtegido);
    EXPECT_TRUE(su->value(QStringLiteral("C164")).toBool());
    EXPECT_TRUE(su->value(QStringLiteral("C11")).toBool());
    su.reset();
    usuarios.reset();
    EXPECT_EQ(QFile::permissions(env.path(kFicheroUsuarios)) & 0x0077, QFileDevice::Permissions());

    // A second start makes nothing and the driver finds nothing to do.
    EXPECT_TRUE(crea_ficheros_iniciales().isEmpty());
    EXPECT_TRUE(ejecuta_actualizaciones_bd(env.path(kPrimeraEmpresa)).isEmpty());
}

TEST_F(FicherosIniciales, AnyCompanyFileKeepsTheSampleAway)
{
    QFile f(env.path(QStringLiteral("05.MDB")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(crea_ficheros_iniciales(), (QStringList { kFicheroUsuarios, kFicheroAgenda }));
    EXPECT_FALSE(QFile::exists(env.path(kPrimeraEmpresa)));
}

TEST_F(FicherosIniciales, FailedBuildLeavesNoFile)
{
    PasoActualizacion roto;
    roto.orden = 5;
    roto.nombre_log = QStringLiteral("comprueba_Configuracion");
    roto.ejecuta = [](ContextoPaso& c) { c.sql(QStringLiteral("ALTER TABLE NoExiste ADD COLUMN x Long")); };
    registra_paso(roto);
    EXPECT_THROW(crea_ficheros_iniciales(), VqError);
    EXPECT_EQ(QDir(env.folder()).entryList(QDir::Files).size(), 0);

    // Mended, the next start makes it.
    registra_paso(PasoActualizacion {
        5, {}, QStringLiteral("comprueba_Configuracion"), Marco::SalidaTrap, true, false, [](ContextoPaso&) {} });
    EXPECT_EQ(crea_ficheros_iniciales().size(), 3);
}

} // namespace

namespace {

// The program's own steps on a new company file: all applied and recorded,
// no error shown, and a second run of the driver changes nothing.
TEST(FicherosInicialesReales, EveryRegisteredStepAppliesToTheNewCompany)
{
    test::TestEnvironment env;
    borra_pasos_registrados();
    registra_todos_los_pasos();
    EXPECT_EQ(crea_ficheros_iniciales().size(), 3);
    for (const auto& s : env.windows().shown())
        ADD_FAILURE() << s.text.toStdString();
    auto base = db::Database::open(env.path(kPrimeraEmpresa));
    for (const PasoActualizacion& p : pasos_registrados())
        EXPECT_TRUE(comprueba_actualizacion(*base, p.nombre_log, true)) << p.nombre_log.toStdString();
    base.reset();
    EXPECT_TRUE(ejecuta_actualizaciones_bd(env.path(kPrimeraEmpresa)).isEmpty());
    borra_pasos_registrados();
}

} // namespace
