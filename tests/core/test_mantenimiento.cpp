#include "core/estado.h"
#include "core/mantenimiento.h"
#include "platform/error.h"
#include "tests/support/empresa/carpetaempresa.h"
#include "tests/support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vq;

namespace {

const QString kTickets = QStringLiteral("Cabecera Tickets de Venta");

QVariantMap ticket(int numero, bool aplazado, bool facturado, const QString& flag)
{
    return { { QStringLiteral("Numero"), numero }, { QStringLiteral("Aplazado"), aplazado },
        { QStringLiteral("Facturado"), facturado }, { QStringLiteral("flag"), flag } };
}

struct Fila {
    bool aplazado;
    bool facturado;
    QString flag;
};

QMap<int, Fila> tickets(db::Database& base)
{
    QMap<int, Fila> r;
    auto c = base.openCursor(QStringLiteral("SELECT Numero, Aplazado, Facturado, flag FROM [Cabecera Tickets de Venta]"));
    for (; !c->eof(); c->moveNext())
        r.insert(int(c->number(0)), { c->value(1).toBool(), c->value(2).toBool(), c->text(3) });
    return r;
}

int64_t cuenta_filas(const QString& fichero, const QString& tabla)
{
    auto base = db::Database::open(fichero);
    auto c = base->openCursor(QStringLiteral("SELECT COUNT(*) FROM [") + tabla + QStringLiteral("]"));
    return int64_t(c->number(0));
}

} // namespace

// Which tickets each release touches: only parked and invoiced ones stop
// being parked; every lock is freed, whatever the ticket's state.
TEST(LiberaMesas, CadaOrdenTocaSoloSusTickets)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    carpeta.añade_filas(kTickets,
        { ticket(100001, true, true, QStringLiteral("2")), ticket(100002, true, false, QStringLiteral("3")),
            ticket(100003, false, true, QStringLiteral("0")), ticket(100004, false, false, QStringLiteral("4")) });
    db::Database& base = carpeta.abre();

    EXPECT_EQ(libera_mesas_facturadas(base), 1);
    auto t = tickets(base);
    EXPECT_FALSE(t[100001].aplazado);
    EXPECT_TRUE(t[100001].facturado);
    EXPECT_EQ(t[100001].flag, u"2"); // the release of invoiced tables leaves the locks
    EXPECT_TRUE(t[100002].aplazado);
    EXPECT_FALSE(t[100003].aplazado);
    EXPECT_TRUE(t[100003].facturado);

    EXPECT_EQ(libera_mesas_terminales(base), 4);
    t = tickets(base);
    for (const Fila& f : t)
        EXPECT_EQ(f.flag, u"0");
    EXPECT_TRUE(t[100002].aplazado); // the lock release changes nothing else
}

// The repair compacts the file in place and keeps every row.
TEST(ReparaEmpresa, CompactaYConservaLosDatos)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    carpeta.añade_filas(kTickets, { ticket(100001, true, true, QStringLiteral("2")) });
    // A stale work file of an earlier run is no obstacle.
    {
        QFile viejo(env.path(kFicheroReparacion));
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("restos");
    }
    repara_fichero_empresa(test::kEmpresa01);
    EXPECT_FALSE(QFileInfo::exists(env.path(kFicheroReparacion)));
    EXPECT_EQ(cuenta_filas(env.path(test::kEmpresa01), kTickets), 1);
    EXPECT_TRUE(db::Database::integrityCheck(env.path(test::kEmpresa01)).isEmpty());
}

// A file that another connection holds is refused and left as it was.
TEST(ReparaEmpresa, FicheroEnUsoSeRechazaYQuedaIntacto)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    auto otro_terminal = db::Database::open(env.path(test::kEmpresa01));
    otro_terminal->openCursor(QStringLiteral("SELECT COUNT(*) FROM [Datos Empresa]"));
    const QByteArray antes = test::huella(env.path(test::kEmpresa01));
    try {
        repara_fichero_empresa(test::kEmpresa01);
        FAIL() << "a held file was repaired";
    } catch (const VqError& e) {
        EXPECT_EQ(e.numero(), err::DatabaseLocked);
        EXPECT_EQ(e.descripcion(), kEmpresaEnUso);
    }
    EXPECT_EQ(test::huella(env.path(test::kEmpresa01)), antes);
    EXPECT_FALSE(QFileInfo::exists(env.path(kFicheroReparacion)));
    otro_terminal.reset();
    EXPECT_NO_THROW(repara_fichero_empresa(test::kEmpresa01));
}

TEST(ReparaEmpresa, FicheroDanadoNoSustituyeAlOriginal)
{
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    {
        QFile f(env.path(QStringLiteral("05.MDB")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    const QByteArray antes = test::huella(env.path(QStringLiteral("05.MDB")));
    EXPECT_THROW(repara_fichero_empresa(QStringLiteral("05.MDB")), VqError);
    EXPECT_EQ(test::huella(env.path(QStringLiteral("05.MDB"))), antes);
    EXPECT_FALSE(QFileInfo::exists(env.path(kFicheroReparacion)));
}

namespace {
struct NuevaEmpresa : ::testing::Test {
    test::TestEnvironment env;
    test::CarpetaEmpresa carpeta { env };
    NuevaEmpresa()
    {
        carpeta.pon_datos_empresa({ { QStringLiteral("Nombre"), QStringLiteral("BAR") },
            { QStringLiteral("Archivo Imagen"), QStringLiteral("LOGO.bmp") },
            { QStringLiteral("Decimales Euros"), 3 } });
        carpeta.añade_filas(kTickets, { ticket(100001, true, true, QStringLiteral("2")) });
        carpeta.añade_fila(QStringLiteral("Cabecera Facturas Rectificativas de Venta"),
            { { QStringLiteral("Numero"), 1 } });
        carpeta.abre();
    }
    QVariantMap datos(const QString& fichero)
    {
        auto base = db::Database::open(env.path(fichero));
        auto rs = base->openRecordset(QStringLiteral("Datos Empresa"), db::RecordsetType::Table);
        QVariantMap r;
        for (int i = 0; i < rs->fieldCount(); ++i)
            r.insert(rs->fieldName(i), rs->value(i));
        return r;
    }
    QStringList restos() const
    {
        return QDir(env.folder()).entryList({ QStringLiteral("*.TMP*"), QStringLiteral("REPARA*") }, QDir::Files);
    }
};
} // namespace

TEST_F(NuevaEmpresa, CodigoSieteCreaElFicheroVaciadoYLaEmpresaAbiertaSigue)
{
    const QString nombre = crea_fichero_empresa(7,
        { { QStringLiteral("Codigo"), 7 }, { QStringLiteral("Nombre"), QStringLiteral("CAFE") },
            { QStringLiteral("Año"), 2026 } },
        false);
    EXPECT_EQ(nombre, u"07.MDB");
    const QVariantMap d = datos(nombre);
    EXPECT_EQ(d.value(QStringLiteral("Codigo")).toInt(), 7);
    EXPECT_EQ(d.value(QStringLiteral("Nombre")).toString(), u"CAFE");
    EXPECT_EQ(d.value(QStringLiteral("Archivo Imagen")).toString(), u"LOGO.bmp");
    EXPECT_EQ(d.value(QStringLiteral("Decimales Euros")).toInt(), 3);
    EXPECT_EQ(cuenta_filas(env.path(nombre), kTickets), 0);
    EXPECT_EQ(cuenta_filas(env.path(nombre), QStringLiteral("Cabecera Facturas Rectificativas de Venta")), 1);
    for (const QString& t : tablas_vaciadas_nueva_empresa())
        EXPECT_EQ(cuenta_filas(env.path(nombre), t), 0) << t.toStdString();
    EXPECT_EQ(tablas_vaciadas_nueva_empresa().size(), 32);
    // The open company is untouched and still open.
    EXPECT_EQ(cuenta_filas(env.path(test::kEmpresa01), kTickets), 1);
    EXPECT_EQ(datos(test::kEmpresa01).value(QStringLiteral("Nombre")).toString(), u"BAR");
    EXPECT_TRUE(estado().BaseDatosEmpresa && estado().BaseDatosEmpresa->isOpen());
    EXPECT_TRUE(restos().isEmpty()) << restos().join(u' ').toStdString();
}

TEST_F(NuevaEmpresa, ConservandoMovimientosNadaSeVacia)
{
    const QString nombre = crea_fichero_empresa(8, { { QStringLiteral("Codigo"), 8 } }, true);
    EXPECT_EQ(cuenta_filas(env.path(nombre), kTickets), 1);
    EXPECT_TRUE(restos().isEmpty());
}

TEST_F(NuevaEmpresa, CodigosRechazadosNoTocanNingunFichero)
{
    carpeta.añade_empresa(QStringLiteral("02.MDB"));
    const QByteArray antes = test::huella(env.path(QStringLiteral("02.MDB")));
    for (int codigo : { 0, 100, -3 }) {
        try {
            crea_fichero_empresa(codigo, {}, false);
            ADD_FAILURE() << codigo;
        } catch (const VqError& e) {
            EXPECT_EQ(e.descripcion(), kCodigoEmpresaFueraDeRango);
        }
    }
    EXPECT_THROW(crea_fichero_empresa(2, { { QStringLiteral("Codigo"), 2 } }, false), VqError);
    EXPECT_EQ(test::huella(env.path(QStringLiteral("02.MDB"))), antes);
    EXPECT_TRUE(restos().isEmpty());
}

// A failure midway (a column the row does not have) leaves no file behind.
TEST_F(NuevaEmpresa, FalloAMitadNoDejaFichero)
{
    EXPECT_THROW(crea_fichero_empresa(9, { { QStringLiteral("No Existe"), 1 } }, false), VqError);
    EXPECT_FALSE(QFileInfo::exists(env.path(QStringLiteral("09.MDB"))));
    EXPECT_TRUE(restos().isEmpty()) << restos().join(u' ').toStdString();
}
