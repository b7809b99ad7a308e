/*
 * Gives a test a folder of ready company, users and agenda files, copied from those the build
 * made, and writes test data into them. The constructor copies the files and makes the folder the
 * working one; the methods that write rows open a file, work in one transaction and let it go
 * again, while abre leaves it open in estado(). When the company files live on a database server,
 * each copy passes through the folder into a schema and its file is removed.
 */
#include "tests/support/empresa/carpetaempresa.h"

#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/db/server.h"
#include "platform/db/storage.h"
#include "platform/error.h"
#include "tests/support/servidorpg.h"
#include "schema/ficherosiniciales.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <libpq-fe.h>

namespace vq::test {

namespace {
    const QStringList& ficheros_iniciales()
    {
        // Built on the first call rather than at program start, so it does not depend on the order
        // in which constants of other files are set up.
        static const QStringList f { schema::kPrimeraEmpresa, schema::kFicheroUsuarios, schema::kFicheroAgenda };
        return f;
    }

    [[noreturn]] void falla(const QString& texto) { throw VqError(err::FileIo, texto); }

    // One connection to a database of the test server, for the fixture's
    // own statements on schemas.
    class ConexionServidor {
    public:
        explicit ConexionServidor(const db::ServerSettings& s)
            : m_conn(PQconnectdb(s.conninfo().toUtf8().constData()))
        {
            if (PQstatus(m_conn) != CONNECTION_OK)
                falla(QStringLiteral("No se puede conectar con el servidor de pruebas: %1")
                          .arg(QString::fromUtf8(PQerrorMessage(m_conn))));
        }
        ~ConexionServidor() { PQfinish(m_conn); }
        // Two copies would both call PQfinish on the same connection.
        ConexionServidor(const ConexionServidor&) = delete;
        ConexionServidor& operator=(const ConexionServidor&) = delete;

        // The name goes as a bound parameter, so it is compared exactly, capitals included, with
        // no quoting. The result is cleared before a throw can leave the method.
        bool existe(const QString& esquema)
        {
            const QByteArray nombre = esquema.toUtf8();
            const char* valores[] = { nombre.constData() };
            PGresult* r = PQexecParams(
                m_conn, "SELECT 1 FROM pg_namespace WHERE nspname = $1", 1, nullptr, valores, nullptr, nullptr, 0);
            const bool ok = PQresultStatus(r) == PGRES_TUPLES_OK;
            const bool hay = ok && PQntuples(r) > 0;
            PQclear(r);
            if (!ok)
                falla(QString::fromUtf8(PQerrorMessage(m_conn)));
            return hay;
        }
        // For statements that return no rows: a SELECT ends in PGRES_TUPLES_OK and would be thrown
        // as a failure.
        void ejecuta(const QString& sql)
        {
            PGresult* r = PQexec(m_conn, sql.toUtf8().constData());
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            if (!ok)
                falla(QString::fromUtf8(PQerrorMessage(m_conn)));
        }

    private:
        PGconn* m_conn;
    };

    // The schema that keeps a ready copy of one of the build's files
    // ("sin_ejemplo/01.MDB" -> "vqplantilla_sin_ejemplo_01_mdb").
    QString esquema_guardado(const QString& nombre)
    {
        QString s = QStringLiteral("vqplantilla_") + nombre.toLower();
        for (QChar& c : s)
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
                c = u'_';
        return s;
    }

    // Puts a copied company file on the server, as a shop moves its files.
    // The test runner gives each test a database cloned from the run's
    // template database (testmain.cpp); the first time a file is needed it
    // is also left in that template under a name of its own, so later tests
    // take it by renaming a schema instead of copying every table again.
    void pon_en_servidor(const QString& nombre, const QString& destino)
    {
        const db::ServerSettings actual = db::server();
        const QString esquema = db::schemaForFile(destino);
        const QString guardado = esquema_guardado(nombre);
        {
            ConexionServidor c(actual);
            // The rename uses the ready copy up. Once the constructor has taken the first
            // company's, a later añade_empresa in the same test finds none here and goes on to the
            // full copy below. An existing target schema also rules the rename out, as PostgreSQL
            // would refuse it.
            if (c.existe(guardado) && !c.existe(esquema)) {
                c.ejecuta(QStringLiteral("ALTER SCHEMA %1 RENAME TO %2")
                              .arg(db::Connection::quote(guardado), db::Connection::quote(esquema)));
                QFile::remove(destino);
                return;
            }
        }
        const QString plantilla = qEnvironmentVariable(kPlantillaServidor);
        if (!plantilla.isEmpty()) {
            db::ServerSettings p = actual;
            p.database = plantilla;
            bool falta = false;
            {
                // The block closes this connection at once: PostgreSQL does not clone a template
                // database while other sessions are connected to it.
                ConexionServidor c(p);
                falta = !c.existe(guardado);
            }
            if (falta) {
                // Named after the saved schema, since the schema follows from the file name;
                // destino itself is still needed for the move further down.
                const QString trabajo = QFileInfo(destino).absolutePath() + u'/' + guardado + QStringLiteral(".MDB");
                QFile::remove(trabajo);
                if (!QFile::copy(destino, trabajo))
                    falla(QStringLiteral("No se puede copiar %1 en %2").arg(destino, trabajo));
                // The server settings outlive this call, so they go back to the test's own
                // database both on success and on a throw; otherwise later work would land in the
                // template.
                db::setServer(p);
                try {
                    db::moveCompany(trabajo, db::MoveDirection::ToServer);
                } catch (...) {
                    db::setServer(actual);
                    QFile::remove(trabajo);
                    throw;
                }
                db::setServer(actual);
                QFile::remove(trabajo);
            }
        }
        // Still needed after filling the template: this test's database was cloned before that and
        // does not have the schema.
        db::moveCompany(destino, db::MoveDirection::ToServer);
        QFile::remove(destino);
    }

    void copia(const QString& nombre, const QString& destino)
    {
        // Made by the build (empresainicial.cpp) whenever the first-start code changes.
        const QString origen = QDir(QStringLiteral(VQ_EMPRESA_INICIAL)).filePath(nombre);
        // QFile::copy does not overwrite, and a test may add a company under a name already in the
        // folder, such as the first one.
        QFile::remove(destino);
        if (!QFile::copy(origen, destino))
            falla(QStringLiteral("No se puede copiar %1 en %2").arg(origen, destino));
        QFile::setPermissions(destino, QFile::permissions(origen));
        // With the company files on a server the copy goes there and the
        // folder keeps none: whatever the test does must reach the server.
        if (db::onServer())
            pon_en_servidor(nombre, destino);
    }

    std::unique_ptr<db::Database> abre_fichero(const QString& ruta) { return db::Database::open(ruta); }

    // Expects a record already in edit() or addNew() and leaves update() to the caller. An unknown
    // field throws by name, before the caller reaches update() or commit().
    void pon_valores(db::Recordset& rs, const QVariantMap& valores)
    {
        for (auto it = valores.begin(); it != valores.end(); ++it) {
            if (!rs.hasField(it.key()))
                falla(QStringLiteral("La tabla no tiene el campo %1").arg(it.key()));
            rs.setValue(it.key(), it.value());
        }
    }
}

QByteArray huella(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        falla(QStringLiteral("No se puede leer %1").arg(ruta));
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

CarpetaEmpresa::CarpetaEmpresa(TestEnvironment& env, schema::DatosEjemplo datos)
    : m_env(env)
    , m_anterior(QDir::currentPath())
    , m_datos(datos)
{
    for (const QString& nombre : ficheros_iniciales())
        copia(origen_empresa(nombre), m_env.path(nombre));
    QDir::setCurrent(m_env.folder());
}

// Only the first company has a variant without sample data; the users and agenda files are the
// same for both choices.
QString CarpetaEmpresa::origen_empresa(const QString& nombre) const
{
    return nombre == schema::kPrimeraEmpresa && m_datos == schema::DatosEjemplo::Sin
        ? QStringLiteral("sin_ejemplo/") + nombre
        : nombre;
}

CarpetaEmpresa::~CarpetaEmpresa() { QDir::setCurrent(m_anterior); }

void CarpetaEmpresa::añade_empresa(const QString& fichero)
{
    copia(origen_empresa(schema::kPrimeraEmpresa), ruta(fichero));
}

void CarpetaEmpresa::añade_empresa(const QString& fichero, int codigo, const QString& nombre, int anyo)
{
    // The copy starts with the first company's code, name and year, so these are replaced next.
    añade_empresa(fichero);
    pon_datos_empresa(
        { { QStringLiteral("Codigo"), codigo }, { QStringLiteral("Nombre"), nombre }, { QStringLiteral("Año"), anyo } },
        fichero);
}

void CarpetaEmpresa::pon_datos_empresa(const QVariantMap& columnas, const QString& fichero)
{
    auto base = abre_fichero(ruta(fichero));
    db::Transaction tx(*base);
    auto rs = base->openRecordset(QStringLiteral("Datos Empresa"), db::RecordsetType::Table);
    if (rs->eof())
        falla(QStringLiteral("%1 no tiene la fila de la empresa").arg(fichero));
    rs->edit();
    pon_valores(*rs, columnas);
    rs->update();
    rs->close();
    tx.commit();
}

void CarpetaEmpresa::añade_filas(const QString& tabla, const QList<QVariantMap>& filas, const QString& fichero)
{
    auto base = abre_fichero(ruta(fichero));
    db::Transaction tx(*base);
    auto rs = base->openRecordset(tabla, db::RecordsetType::Table);
    for (const QVariantMap& fila : filas) {
        rs->addNew();
        pon_valores(*rs, fila);
        rs->update();
    }
    rs->close();
    tx.commit();
}

void CarpetaEmpresa::añade_usuario(
    const QString& usuario, const QString& nombre, const QString& contraseña, const QStringList& derechos)
{
    // Right columns are C and digits to the end: C12 matches, Contraseña does not.
    static const QRegularExpression derecho(QStringLiteral("^C[0-9]+$"));
    auto base = abre_fichero(ruta(schema::kFicheroUsuarios));
    const db::TableDef def = base->tableDef(QStringLiteral("Usuarios"));
    QVariantMap fila { { QStringLiteral("Usuario"), usuario }, { QStringLiteral("Nombre"), nombre },
        { QStringLiteral("Contraseña"), contraseña } };
    // Each right column gets an explicit true or false, so a right left out of derechos is stored
    // as false.
    for (const db::FieldDef& f : def.fields)
        if (derecho.match(f.name).hasMatch())
            fila.insert(f.name, derechos.contains(f.name));
    // A right that the table lacks, say a mistyped one, is still absent from fila and stops the
    // call before anything is written.
    for (const QString& d : derechos)
        if (!fila.contains(d))
            falla(QStringLiteral("USUARIOS.MDB no tiene el derecho %1").arg(d));
    db::Transaction tx(*base);
    auto rs = base->openRecordset(QStringLiteral("Usuarios"), db::RecordsetType::Table);
    rs->addNew();
    pon_valores(*rs, fila);
    rs->update();
    rs->close();
    tx.commit();
}

db::Database& CarpetaEmpresa::abre(const QString& fichero)
{
    auto& e = estado();
    e.FicheroEmpresa = fichero;
    // The returned reference is to the database estado() holds; the next call puts another in its
    // place, so take the reference anew after that.
    e.BaseDatosEmpresa = abrir_base_datos(QDir(ruta_aplicacion()).filePath(fichero));
    return *e.BaseDatosEmpresa;
}

} // namespace vq::test
