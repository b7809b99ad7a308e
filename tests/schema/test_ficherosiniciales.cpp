#include "core/estado.h"
#include "platform/error.h"
#include "platform/settings.h"
#include "schema/actualizaciones.h"
#include "schema/campos_base.h"
#include "schema/ficherosiniciales.h"
#include "schema/tablasbase.h"
#include "platform/db/storage.h"
#include "platform/db/values.h"
#include "tests/support/pgtestdb.h"
#include "tests/support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTextStream>
#include <gtest/gtest.h>
#include <unistd.h>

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
    void TearDown() override { borra_pasos_registrados(); }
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
    // The issuer data an invoice prints and an electronic invoice needs.
    EXPECT_EQ(datos->value(QStringLiteral("NIF")).toString(), QStringLiteral("B12345674"));
    EXPECT_EQ(datos->value(QStringLiteral("Domicilio")).toString(), QStringLiteral("Calle del Ejemplo 1"));
    EXPECT_EQ(datos->value(QStringLiteral("Codigo Postal")).toInt(), 28001);
    EXPECT_EQ(datos->value(QStringLiteral("Poblacion")).toString(), QStringLiteral("Madrid"));
    EXPECT_EQ(datos->value(QStringLiteral("Provincia")).toString(), QStringLiteral("Madrid"));
    // Cash and card tickets go to "Clientes Varios", receipts and payments to
    // the example's till: none of the company options is left Null.
    for (const char* c : { "Cliente Tickets", "Caja Recibos", "Caja Pagos" }) {
        EXPECT_FALSE(datos->value(QString::fromUtf8(c)).isNull()) << c;
        EXPECT_EQ(datos->value(QString::fromUtf8(c)).toInt(), 1) << c;
    }
    EXPECT_EQ(cuenta(*empresa, QStringLiteral("SELECT Count(*) FROM [Clientes] WHERE Codigo = 1 AND "
                                              "[Razon Social] = 'Clientes Varios'")),
        1);
    datos.reset();
    // A legal entity in its electronic invoices.
    EXPECT_EQ(settings().get(QStringLiteral("face"), QStringLiteral("Persona")), QStringLiteral("Juridica"));
    // Each POS printer prints its own format of the company file: the
    // receipt, the bill, the bar and kitchen orders; and "Cabecera Emp."
    // prints every company line.
    for (const auto& [clave, formato] : std::vector<std::pair<const char*, const char*>> {
             { "FormatoImpresora1", "1 - Ticket" }, { "FormatoImpresoraComprobante", "2 - Comprobante" },
             { "FormatoImpresoraBarra", "3 - Comanda Cocina" }, { "FormatoImpresora2", "3 - Comanda Cocina" } }) {
        const QString f = settings().get(QStringLiteral("OpcionesTPV"), QString::fromUtf8(clave));
        EXPECT_EQ(f, QString::fromUtf8(formato)) << clave;
        EXPECT_EQ(cuenta(*empresa,
                      QStringLiteral("SELECT Count(*) FROM [Formatos Impresion Documentos] WHERE Codigo = %1 AND "
                                     "Descripcion = '%2' AND Fichero = 'Tickets de Venta'")
                          .arg(f.section(QStringLiteral(" - "), 0, 0), f.section(QStringLiteral(" - "), 1))),
            1)
            << clave;
    }
    // The kitchen orders send only what the kitchen has not had yet.
    EXPECT_EQ(settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("SoloArticulosNuevos")), QStringLiteral("Si"));
    for (const char* clave : { "RazonSocialCabeceraEmpresa", "DomicilioCabeceraEmpresa", "PoblacionCabeceraEmpresa",
             "TelefonoCabeceraEmpresa", "NIFCabeceraEmpresa" })
        EXPECT_EQ(settings().get(QStringLiteral("Opciones"), QString::fromUtf8(clave)), QStringLiteral("Si")) << clave;
    // Its amounts are in currency 2, and the terminal names it so.
    EXPECT_EQ(
        settings().get(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaSecundaria")), QStringLiteral("Euros"));
    EXPECT_EQ(
        settings().get(QStringLiteral("Opciones"), QStringLiteral("TextoMonedaPrincipal")), QStringLiteral("Pesetas"));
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

// With the company files on a server, the first start makes their schemas,
// each built under a work name and renamed whole, and nothing in the folder.
TEST_F(FicherosIniciales, OnAServerTheFilesAreSchemas)
{
    test::PgTestDatabase pg;
    if (!pg.make())
        GTEST_SKIP() << "VQ_TEST_PG no está definido";
    if (!pg.engineBuilt())
        GTEST_SKIP() << "sin el motor del servidor";
    EXPECT_EQ(crea_ficheros_iniciales(), (QStringList { kPrimeraEmpresa, kFicheroUsuarios, kFicheroAgenda }));
    EXPECT_EQ(db::listCompanyFiles(env.folder()), QStringList { kPrimeraEmpresa });
    EXPECT_TRUE(db::storageExists(env.path(kFicheroUsuarios)));
    EXPECT_TRUE(db::storageExists(env.path(kFicheroAgenda)));
    EXPECT_EQ(pg.sql("SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'obra%'"), QStringLiteral("0"));
    EXPECT_TRUE(QDir(env.folder()).entryList({ QStringLiteral("*.MDB*") }, QDir::Files).isEmpty());
    EXPECT_EQ(cuenta(*abre(kPrimeraEmpresa), QStringLiteral("SELECT Count(*) FROM Prueba")), 0);
    EXPECT_TRUE(crea_ficheros_iniciales().isEmpty());
}

namespace {

// What the first start writes into the terminal's settings, "section/key=value".
QStringList ajustes_primer_inicio()
{
    QStringList r;
    for (const char* seccion : { "OpcionesTPV", "Opciones", "face" })
        for (const auto& [clave, valor] : settings().sectionValues(kAppTitle, QString::fromUtf8(seccion)))
            r << QStringLiteral("%1/%2=%3").arg(QString::fromUtf8(seccion), clave, valor);
    r.sort();
    return r;
}

// A second terminal whose settings are new finds the company files another
// terminal made: it makes none, and writes the same switches as that first
// start did; a switch it has set is never touched again.
void segundo_terminal_mismos_ajustes(const QString& carpeta)
{
    ASSERT_EQ(crea_ficheros_iniciales().size(), 3);
    const QStringList primero = ajustes_primer_inicio();
    EXPECT_TRUE(primero.contains(QStringLiteral("OpcionesTPV/TerminalActivo=1 - Terminal Principal")))
        << primero.join(u' ').toStdString();
    EXPECT_TRUE(primero.contains(QStringLiteral("OpcionesTPV/ColorFondoTactil=16744448")));
    EXPECT_TRUE(primero.contains(QStringLiteral("Opciones/TextoMonedaSecundaria=Euros")));

    SettingsStore segundo(carpeta + QStringLiteral("/segundo.ini"));
    SettingsStore* antes = &settings();
    setSettings(&segundo);
    const auto vuelve = qScopeGuard([antes] { setSettings(antes); });
    EXPECT_TRUE(crea_ficheros_iniciales().isEmpty());
    EXPECT_EQ(ajustes_primer_inicio(), primero);

    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo"), QStringLiteral("2 - Barra"));
    settings().save(QStringLiteral("OpcionesTPV"), QStringLiteral("ColorFondoTactil"), QStringLiteral("255"));
    EXPECT_TRUE(crea_ficheros_iniciales().isEmpty());
    EXPECT_EQ(settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("TerminalActivo")), u"2 - Barra");
    EXPECT_EQ(settings().get(QStringLiteral("OpcionesTPV"), QStringLiteral("ColorFondoTactil")), u"255");
}

} // namespace

TEST_F(FicherosIniciales, ASecondTerminalOnTheFolderGetsTheFirstStartSwitches)
{
    segundo_terminal_mismos_ajustes(env.folder());
}

TEST_F(FicherosIniciales, ASecondTerminalOnTheServerGetsTheFirstStartSwitches)
{
    test::PgTestDatabase pg;
    if (!pg.make())
        GTEST_SKIP() << "VQ_TEST_PG no está definido";
    if (!pg.engineBuilt())
        GTEST_SKIP() << "sin el motor del servidor";
    segundo_terminal_mismos_ajustes(env.folder());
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
    PasoActualizacion sano;
    sano.orden = 5;
    sano.nombre_log = QStringLiteral("comprueba_Configuracion");
    sano.ejecuta = [](ContextoPaso&) {};
    registra_paso(sano);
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

// What a file holds, table by table: each field's definition in its place,
// each index, and the rows (as texts, sorted).
QMap<QString, QStringList> volcado(db::Database& base)
{
    QMap<QString, QStringList> tablas;
    for (const db::TableDef& t : base.tableDefs()) {
        QStringList& v = tablas[t.name];
        for (const db::FieldDef& f : t.fields)
            v << QStringLiteral("campo %1 tipo %2 tamaño %3 requerido %4 vacío %5 defecto %6 auto %7")
                     .arg(f.name)
                     .arg(int(f.type))
                     .arg(f.size)
                     .arg(f.required)
                     .arg(f.allowZeroLength)
                     .arg(db::toText(f.defaultValue, QStringLiteral("<ninguno>")))
                     .arg(f.autoIncrement);
        for (const db::IndexDef& i : t.indexes)
            v << QStringLiteral("índice %1 (%2) primario %3 único %4").arg(i.name, i.fields.join(u','))
                     .arg(i.primary)
                     .arg(i.unique);
        QStringList filas;
        for (auto c = base.openCursor(QStringLiteral("SELECT * FROM [%1]").arg(t.name)); !c->eof(); c->moveNext()) {
            QStringList fila;
            for (int k = 0; k < c->fieldCount(); ++k)
                fila << db::toText(c->value(k), QStringLiteral("<null>"));
            filas << fila.join(u'|');
        }
        filas.sort();
        v << filas;
    }
    return tablas;
}

// The discount table's cells go into a new file's empty table at once, and
// one by one into a table that has rows: the file holds the same either way.
TEST(FicherosInicialesReales, TheDiscountCellsMakeTheSameFileAtOnceAsOneByOne)
{
    test::TestEnvironment env;
    const auto prepara = [&](const QString& nombre, bool con_fila) {
        auto base = db::Database::open(env.path(nombre), { .create = true });
        crea_tablas_base(*base, TipoBase::Empresa);
        if (con_fila)
            base->execute(QStringLiteral("INSERT INTO [Tabla Descuentos] (C11) VALUES (7)"));
        campos_base::seccion_descuentos(*base);
        if (con_fila)
            base->execute(QStringLiteral("DELETE FROM [Tabla Descuentos]"));
        return volcado(*base);
    };
    const QMap<QString, QStringList> entera = prepara(QStringLiteral("entera.MDB"), false);
    const QMap<QString, QStringList> una_a_una = prepara(QStringLiteral("una_a_una.MDB"), true);
    ASSERT_EQ(entera.keys(), una_a_una.keys());
    for (auto it = entera.begin(); it != entera.end(); ++it)
        EXPECT_EQ(it.value(), una_a_una.value(it.key())) << it.key().toStdString();
    const QStringList celdas = entera.value(QStringLiteral("Tabla Descuentos"));
    ASSERT_GE(celdas.size(), 100);
    EXPECT_TRUE(celdas[25].startsWith(QStringLiteral("campo C00 "))) << celdas[25].toStdString();
    EXPECT_TRUE(celdas[99].startsWith(QStringLiteral("campo C99 "))) << celdas[99].toStdString();
}

// The example company can serve: every reference between its rows leads to
// a row.
TEST(FicherosInicialesReales, ExampleCompanyRowsHangTogether)
{
    test::TestEnvironment env;
    borra_pasos_registrados();
    registra_todos_los_pasos();
    ASSERT_EQ(crea_ficheros_iniciales().size(), 3);
    borra_pasos_registrados();
    auto base = db::Database::open(env.path(kPrimeraEmpresa));
    auto cuenta = [&](const char* sql) { return base->openCursor(QString::fromUtf8(sql))->value(0).toLongLong(); };

    // The seeded shift's till exists under the name the shift gives it, and
    // the shift has waiters who are shown on the touch screens.
    EXPECT_EQ(cuenta("SELECT Count(*) FROM Turnos t, Cajas c WHERE t.Codigo = 1 AND t.Caja = '1 - ' & c.Nombre "
                     "AND c.Codigo = 1"),
        1);
    EXPECT_GE(cuenta("SELECT Count(*) FROM [Camareros a Turnos] a INNER JOIN Camareros c ON c.Codigo = a.Camarero "
                     "WHERE a.Turno = 1 AND c.[No Mostrar en Tickets] = 0"),
        1);
    // Tables in rooms, on distinct cells of each room's map.
    EXPECT_GE(cuenta("SELECT Count(*) FROM Mesas"), 4);
    EXPECT_EQ(
        cuenta("SELECT Count(*) FROM Mesas m LEFT JOIN Salones s ON s.Codigo = m.Salon WHERE s.Codigo IS NULL"), 0);
    EXPECT_EQ(cuenta("SELECT Count(*) FROM Mesas a, Mesas b WHERE a.Codigo < b.Codigo AND a.Salon = b.Salon "
                     "AND a.Horizontal = b.Horizontal AND a.Vertical = b.Vertical"),
        0);
    // Articles shown in families, priced at the three levels, with a tax
    // type of the file.
    EXPECT_GE(cuenta("SELECT Count(*) FROM Familias WHERE [No Mostrar en Tickets] = 0"), 2);
    EXPECT_GE(cuenta("SELECT Count(*) FROM Articulos"), 6);
    EXPECT_EQ(cuenta("SELECT Count(*) FROM Articulos a LEFT JOIN Familias f ON f.Codigo = a.Familia "
                     "WHERE f.Codigo IS NULL"),
        0);
    EXPECT_EQ(cuenta("SELECT Count(*) FROM Articulos a LEFT JOIN [Tipos de Impuestos] t ON t.Codigo = "
                     "a.[Tipo Impuesto] WHERE t.Codigo IS NULL"),
        0);
    EXPECT_EQ(cuenta("SELECT Count(*) FROM Articulos WHERE [PVP 1] <= 0 OR [PVP 2] <= 0 OR [PVP 3] <= 0"), 0);
    // Receipt formats of tickets, each with a heading, lines and a foot
    // (without a foot a receipt printer never cuts the paper).
    EXPECT_EQ(cuenta("SELECT Count(*) FROM [Formatos Impresion Documentos] WHERE Fichero = 'Tickets de Venta' "
                     "AND Ticket = True"),
        3);
    for (const char* seccion : { "Cabecera", "Detalle", "Pie" })
        EXPECT_EQ(cuenta(QStringLiteral("SELECT Count(*) FROM [Formatos Impresion Documentos] f WHERE NOT EXISTS "
                                        "(SELECT * FROM [Campos Impresion Documentos] c WHERE c.Codigo = f.Codigo "
                                        "AND c.Ubicacion = '%1')")
                             .arg(QLatin1String(seccion))
                             .toUtf8()
                             .constData()),
            0)
            << seccion;
}

} // namespace

// The child of TwoStartsAtOnce: one terminal's first start on the folder.
TEST(PrimerArranqueHijo, BuildsTheFolder)
{
    const QString carpeta = qEnvironmentVariable("VQ_PRIMER_ARRANQUE_CARPETA");
    if (carpeta.isEmpty())
        GTEST_SKIP() << "only as the child of TwoStartsAtOnce";
    test::TestEnvironment env;
    registra_todos_los_pasos();
    QTextStream(stdout) << "CREADOS " << crea_ficheros_iniciales(carpeta).join(u',') << "\n";
}

TEST(PrimerArranque, TwoStartsAtOnceBuildOnceAndBothFindTheFiles)
{
    test::TestEnvironment env;
    // What a start killed mid-build left: a half file of another process.
    QFile resto(env.path(QStringLiteral("01.MDB.nuevo.99999")));
    ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
    resto.write("medio");
    resto.close();

    QList<QProcess*> hijos;
    for (int i = 0; i < 2; ++i) {
        auto* p = new QProcess;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("VQ_PRIMER_ARRANQUE_CARPETA"), env.folder());
        p->setProcessEnvironment(e);
        p->start(QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=PrimerArranqueHijo.*") });
        hijos << p;
    }
    QStringList creados;
    for (QProcess* p : hijos) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& linea : p->readAllStandardOutput().split('\n'))
            if (linea.startsWith("CREADOS "))
                creados << QString::fromUtf8(linea.mid(8));
        delete p;
    }
    // One built the three files, the other found them made.
    ASSERT_EQ(creados.size(), 2);
    creados.sort();
    EXPECT_EQ(creados, (QStringList { QString(), QStringLiteral("01.MDB,USUARIOS.MDB,AGENDA.MDB") }));
    const QStringList quedan = QDir(env.folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(quedan, (QStringList { kPrimeraEmpresa, kFicheroAgenda, kFicheroUsuarios }));
    auto empresa = db::Database::open(env.path(kPrimeraEmpresa));
    EXPECT_TRUE(comprueba_actualizacion(*empresa, kGuardaActualizaciones, true));
}

TEST(PrimerArranque, AFolderThatCannotBeWrittenSaysSo)
{
    test::TestEnvironment env;
    const auto comprueba = [](const QString& carpeta) {
        try {
            crea_ficheros_iniciales(carpeta);
            ADD_FAILURE() << "no error for " << carpeta.toStdString();
        } catch (const VqError& e) {
            EXPECT_TRUE(e.descripcion().startsWith(QStringLiteral("No se puede escribir en la carpeta"))) << e.what();
            EXPECT_TRUE(e.descripcion().contains(carpeta)) << e.what();
        }
    };
    // A file named as the program folder.
    const QString fichero = env.path(QStringLiteral("no_es_carpeta"));
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    comprueba(fichero);
    // A read-only folder (the owner's rights decide unless running as root).
    if (::geteuid() != 0) {
        const QString carpeta = env.path(QStringLiteral("solo_lectura"));
        QDir().mkpath(carpeta);
        QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner);
        comprueba(carpeta);
        QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}
