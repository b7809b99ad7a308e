#include "platform/db/database.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "core/stock.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

using namespace vq;

namespace {

db::IndexDef indice(const QString& nombre, QStringList campos, bool primario)
{
    db::IndexDef i;
    i.name = nombre;
    i.fields = std::move(campos);
    i.primary = i.unique = primario;
    return i;
}

std::shared_ptr<db::Database> abre(const QString& ruta)
{
    db::OpenOptions o;
    o.create = true;
    return std::shared_ptr<db::Database>(db::Database::open(ruta, o).release());
}

class Consultas : public ::testing::Test {
protected:
    void SetUp() override
    {
        bd = abre(env.path(QStringLiteral("01.MDB")));
        db::TableDef cli;
        cli.name = QStringLiteral("Clientes");
        cli.fields << db::FieldDef(QStringLiteral("Codigo"), db::FieldType::Long)
                   << db::FieldDef(QStringLiteral("Razon Social"), db::FieldType::Text, 50)
                   << db::FieldDef(QStringLiteral("Riesgo"), db::FieldType::Double);
        cli.indexes << indice(QStringLiteral("CLI_COD"), { QStringLiteral("Codigo") }, true)
                    << indice(QStringLiteral("CLI_RAZ"), { QStringLiteral("Razon Social") }, false);
        bd->createTable(cli);
        db::TableDef art;
        art.name = QStringLiteral("Articulos");
        art.fields << db::FieldDef(QStringLiteral("Referencia"), db::FieldType::Text, 20)
                   << db::FieldDef(QStringLiteral("Referencia Proveedor"), db::FieldType::Text, 20)
                   << db::FieldDef(QStringLiteral("Compuesto"), db::FieldType::Boolean)
                   << db::FieldDef(QStringLiteral("Stock"), db::FieldType::Double);
        art.indexes << indice(QStringLiteral("PrimaryKey"), { QStringLiteral("Referencia") }, true)
                    << indice(QStringLiteral("ART_ZRPRO"), { QStringLiteral("Referencia Proveedor") }, false);
        bd->createTable(art);
        db::TableDef comp;
        comp.name = QStringLiteral("Articulos Compuestos");
        comp.fields << db::FieldDef(QStringLiteral("Articulo"), db::FieldType::Text, 20)
                    << db::FieldDef(QStringLiteral("Linea"), db::FieldType::Long)
                    << db::FieldDef(QStringLiteral("Referencia"), db::FieldType::Text, 20)
                    << db::FieldDef(QStringLiteral("Cantidad"), db::FieldType::Single);
        comp.indexes << indice(
            QStringLiteral("PrimaryKey"), { QStringLiteral("Articulo"), QStringLiteral("Linea") }, true);
        bd->createTable(comp);
        db::TableDef tal = comp;
        tal.name = QStringLiteral("Articulos por Tallas");
        tal.fields[2] = db::FieldDef(QStringLiteral("Talla"), db::FieldType::Text, 10);
        tal.fields << db::FieldDef(QStringLiteral("Color"), db::FieldType::Text, 10);
        bd->createTable(tal);

        bd->execute(QStringLiteral("INSERT INTO Clientes VALUES (7, 'Bar Central', 1500.25)"));
        bd->execute(QStringLiteral("INSERT INTO Clientes VALUES (8, Null, Null)"));
        estado().BaseDatosEmpresa = bd;
        estado().CapturaErrores = true;
    }
    void TearDown() override
    {
        cierra_base_usuarios();
    }

    QStringList mensajes() { return env.windows().messages(); }
    double stock(const char* ref)
    {
        auto rs = bd->openRecordset(QStringLiteral("SELECT Stock FROM Articulos WHERE Referencia = ?"),
            db::RecordsetType::Snapshot, db::Params { QString::fromUtf8(ref) });
        return rs->value(0).toDouble();
    }

    test::TestEnvironment env;
    std::shared_ptr<db::Database> bd;
};

const QString kCli = QStringLiteral("Clientes");
const QString kRazon = QStringLiteral("Razon Social");

} // namespace

TEST_F(Consultas, DimeCampoTablaSegunLasMarcas)
{
    struct {
        QVariant clave;
        bool codigo, aviso;
        QString esperado;
    } cases[] = {
        { 7, false, false, QStringLiteral("Bar Central") },
        { 7, true, false, QStringLiteral("7 - Bar Central") },
        { QStringLiteral("7"), true, true, QStringLiteral("7 - Bar Central") },
        { 9, false, false, QString() },
        { 9, false, true, kNoExiste },
        { 9, true, false, QStringLiteral("9") },
        { 9, true, true, QStringLiteral("9 - ") + kNoExiste },
        { 8, true, false, QStringLiteral("8 - ") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(dime_campo_tabla(kCli, c.clave, kRazon, c.codigo, c.aviso), c.esperado)
            << c.clave.toString().toStdString();
    EXPECT_EQ(QStringLiteral("9 - ") + kNoExiste, QStringLiteral("9 -  ¡¡ NO EXISTE !! "));
    EXPECT_EQ(dime_campo_tabla(kCli, 7, QStringLiteral("Riesgo"), false, false), QStringLiteral("1500,25"));
    EXPECT_TRUE(mensajes().isEmpty());

    // Unformatted: the plain number; an empty column is an error.
    EXPECT_EQ(dime_campo_tabla_formateado(kCli, 7, QStringLiteral("Riesgo"), false, false), QStringLiteral("1500,25"));
    EXPECT_EQ(dime_campo_tabla_formateado(kCli, 8, kRazon, false, false), QString());
    EXPECT_EQ(mensajes().size(), 1);
}

TEST_F(Consultas, NombresDesconocidosDanElErrorYNada)
{
    EXPECT_EQ(dime_campo_tabla(QStringLiteral("Clientes] WHERE 1=1; --"), 7, kRazon, false, false), QString());
    EXPECT_EQ(dime_campo_tabla(kCli, 7, QStringLiteral("Razon Social] FROM Articulos --"), false, false), QString());
    EXPECT_FALSE(existe_registro(QStringLiteral("Nada"), 7));
    actualiza_campo_tabla(kCli, 7, QStringLiteral("Nada"), 1);
    EXPECT_EQ(mensajes().size(), 4);
    for (const QString& m : mensajes())
        EXPECT_TRUE(m.startsWith(QStringLiteral("Se ha producido el error nº "))) << m.toStdString();
    estado().BaseDatosEmpresa.reset();
    EXPECT_FALSE(existe_registro(kCli, 7));
    EXPECT_EQ(mensajes().size(), 5);
}

TEST_F(Consultas, ExisteYActualiza)
{
    EXPECT_TRUE(existe_registro(kCli, 7));
    EXPECT_FALSE(existe_registro(kCli, 9));
    EXPECT_TRUE(existe_registro_segundo_indice(kCli, QStringLiteral("bar central")));
    EXPECT_FALSE(existe_registro_segundo_indice(kCli, QStringLiteral("Otro")));

    actualiza_campo_tabla(kCli, 7, kRazon, QStringLiteral("Bar Nuevo"));
    actualiza_campo_tabla(kCli, 99, kRazon, QStringLiteral("Nadie"));
    EXPECT_EQ(dime_campo_tabla(kCli, 7, kRazon, false, false), QStringLiteral("Bar Nuevo"));
    EXPECT_FALSE(existe_registro(kCli, 99));
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(nombres_campos_tabla(kCli), QStringList({ QStringLiteral("Codigo"), kRazon, QStringLiteral("Riesgo") }));
}

TEST_F(Consultas, ReferenciaDeArticulo)
{
    bd->execute(QStringLiteral("INSERT INTO Articulos VALUES ('CAFE', 'P-1', 0, 0)"));
    bd->execute(QStringLiteral("INSERT INTO Articulos VALUES ('TE', 'CAFE', 0, 0)"));
    EXPECT_EQ(busca_referencia_articulo(QStringLiteral("CAFE")), QStringLiteral("CAFE")); // the reference wins
    EXPECT_EQ(busca_referencia_articulo(QStringLiteral("P-1")), QStringLiteral("CAFE"));
    EXPECT_EQ(busca_referencia_articulo(QStringLiteral("NADA")), QStringLiteral("NADA"));
}

TEST_F(Consultas, DerechosDeUsuarioLeidosCadaVez)
{
    {
        auto usuarios = abre(env.path(QStringLiteral("USUARIOS.MDB")));
        db::TableDef t;
        t.name = QStringLiteral("Usuarios");
        t.fields << db::FieldDef(QStringLiteral("Usuario"), db::FieldType::Text, 20)
                 << db::FieldDef(QStringLiteral("C53"), db::FieldType::Boolean)
                 << db::FieldDef(QStringLiteral("C161"), db::FieldType::Boolean);
        t.indexes << indice(QStringLiteral("PrimaryKey"), { QStringLiteral("Usuario") }, true);
        usuarios->createTable(t);
        usuarios->execute(QStringLiteral("INSERT INTO Usuarios VALUES ('ANA', True, False)"));
    }
    EXPECT_TRUE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("C53")));
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("C161")));
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("PEPE"), QStringLiteral("C53")));
    EXPECT_TRUE(existe_usuario(QStringLiteral("Usuarios"), QStringLiteral("ANA")));
    EXPECT_TRUE(mensajes().isEmpty());

    // Another terminal takes the right away: the next check sees it.
    {
        auto otro = abre(env.path(QStringLiteral("USUARIOS.MDB")));
        otro->execute(QStringLiteral("UPDATE Usuarios SET C53 = False WHERE Usuario = 'ANA'"));
    }
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("C53")));

    // Codes that are no right column are refused with the error box.
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("C99")));
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("Usuario")));
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("C53] FROM Usuarios --")));
    EXPECT_EQ(mensajes().size(), 3);

    env.windows().clear();
    estado().UsuarioActual = QStringLiteral("ANA");
    EXPECT_FALSE(comprueba_acceso_o_avisa(QStringLiteral("C161")));
    ASSERT_EQ(env.windows().shown().size(), 1);
    EXPECT_EQ(env.windows().shown()[0].text, QStringLiteral("El usuario actual ANA no tiene acceso a esta opción."));
    EXPECT_EQ(env.windows().shown()[0].icon, MsgIcon::Critical);
}

TEST_F(Consultas, SinFicheroDeUsuariosSeNiegaConElError)
{
    EXPECT_FALSE(comprueba_acceso_usuario(QStringLiteral("ANA"), QStringLiteral("C53")));
    EXPECT_EQ(mensajes().size(), 1);
}

TEST_F(Consultas, StockDeCompuestosYTallas)
{
    bd->execute(QStringLiteral("INSERT INTO Articulos VALUES ('MENU', '', True, 4)"));
    bd->execute(QStringLiteral("INSERT INTO Articulos VALUES ('A', '', False, 100)"));
    bd->execute(QStringLiteral("INSERT INTO Articulos VALUES ('B', '', False, 100)"));
    bd->execute(QStringLiteral("INSERT INTO Articulos VALUES ('SOLO', '', False, 10)"));
    bd->execute(QStringLiteral("INSERT INTO [Articulos Compuestos] VALUES ('MENU', 1, 'A', 2)"));
    bd->execute(QStringLiteral("INSERT INTO [Articulos Compuestos] VALUES ('MENU', 2, 'B', 0.5)"));
    bd->execute(QStringLiteral("INSERT INTO [Articulos Compuestos] VALUES ('MENU', 3, 'FALTA', 1)"));
    bd->execute(QStringLiteral("INSERT INTO [Articulos Compuestos] VALUES ('SOLO', 1, 'A', 1)"));

    actualiza_stock_compuesto(QStringLiteral("MENU"), 5, QStringLiteral("menos"));
    EXPECT_DOUBLE_EQ(stock("A"), 90);
    EXPECT_DOUBLE_EQ(stock("B"), 97.5);
    EXPECT_DOUBLE_EQ(stock("MENU"), 4);
    actualiza_stock_compuesto(QStringLiteral("MENU"), 5, QStringLiteral("mas"));
    actualiza_stock_compuesto(QStringLiteral("MENU"), 5, QStringLiteral("MENOS"));
    actualiza_stock_compuesto(QStringLiteral("SOLO"), 5, QStringLiteral("menos")); // not compound
    actualiza_stock_compuesto(QStringLiteral("NADA"), 5, QStringLiteral("menos"));
    EXPECT_DOUBLE_EQ(stock("A"), 100);
    EXPECT_DOUBLE_EQ(stock("B"), 100);
    actualiza_stock_articulo(QStringLiteral("SOLO"), 2.5, QStringLiteral("menos"));
    EXPECT_DOUBLE_EQ(stock("SOLO"), 7.5);

    bd->execute(QStringLiteral("INSERT INTO [Articulos por Tallas] VALUES ('CAMISA', 2, 'L', 8, 'Rojo')"));
    bd->execute(QStringLiteral("INSERT INTO [Articulos por Tallas] VALUES ('CAMISA', 1, 'M', 5, 'Rojo')"));
    bd->execute(QStringLiteral("INSERT INTO [Articulos por Tallas] VALUES ('CAMISA', 3, 'M', 6, 'Rojo')"));
    actualiza_stock_talla_color(
        QStringLiteral("CAMISA"), 2, QStringLiteral("M"), QStringLiteral("Rojo"), QStringLiteral("menos"));
    actualiza_stock_talla_color(
        QStringLiteral("CAMISA"), 2, QStringLiteral("XL"), QStringLiteral("Rojo"), QStringLiteral("mas"));
    actualiza_stock_talla_color(
        QStringLiteral("CAMISA"), 2, QStringLiteral("L"), QStringLiteral("Rojo"), QStringLiteral("Mas"));
    auto rs = bd->openRecordset(QStringLiteral("SELECT Linea, Cantidad FROM [Articulos por Tallas] ORDER BY Linea"));
    QList<double> cantidades;
    for (; !rs->eof(); rs->moveNext())
        cantidades << rs->value(1).toDouble();
    EXPECT_EQ(cantidades, QList<double>({ 3, 8, 6 })); // only the first row of M/Rojo; no XL row added
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(Consultas, StockEnDecimasYGrandesCantidadesSinPerdidas)
{
    // A component quantity of 0,1 typed in the article form (written through
    // a recordset) and a size that sells by tenths.
    bd->execute(QStringLiteral("INSERT INTO Articulos VALUES ('MENU', '', True, 0)"));
    bd->execute(QStringLiteral("INSERT INTO Articulos VALUES ('CAFE', '', False, 0)"));
    auto comp = bd->openRecordset(QStringLiteral("Articulos Compuestos"), db::RecordsetType::Table);
    comp->addNew();
    comp->setValue(QStringLiteral("Articulo"), QStringLiteral("MENU"));
    comp->setValue(QStringLiteral("Linea"), 1);
    comp->setValue(QStringLiteral("Referencia"), QStringLiteral("CAFE"));
    comp->setValue(QStringLiteral("Cantidad"), 0.1);
    comp->update();
    comp->close();
    bd->execute(QStringLiteral("INSERT INTO [Articulos por Tallas] VALUES ('TELA', 1, 'M', 0, 'Azul')"));
    bd->execute(QStringLiteral("INSERT INTO [Articulos por Tallas] VALUES ('TELA', 2, 'L', 0, 'Azul')"));

    for (int i = 0; i < 10; ++i) {
        actualiza_stock_compuesto(QStringLiteral("MENU"), 1, QStringLiteral("mas"));
        actualiza_stock_talla_color(
            QStringLiteral("TELA"), 0.1, QStringLiteral("M"), QStringLiteral("Azul"), QStringLiteral("mas"));
    }
    actualiza_stock_talla_color(
        QStringLiteral("TELA"), 16777217, QStringLiteral("L"), QStringLiteral("Azul"), QStringLiteral("mas"));

    EXPECT_DOUBLE_EQ(stock("CAFE"), 1);
    auto rs = bd->openRecordset(QStringLiteral("SELECT Cantidad FROM [Articulos por Tallas] ORDER BY Linea"));
    EXPECT_DOUBLE_EQ(rs->value(0).toDouble(), 1);
    rs->moveNext();
    EXPECT_EQ(rs->value(0).toDouble(), 16777217); // a single would hold 16777216
    EXPECT_TRUE(mensajes().isEmpty());
}
