#include "tests/support/empresa/carpetaempresa.h"

#include "core/estado.h"
#include "core/mdlglobal.h"
#include "platform/error.h"
#include "schema/ficherosiniciales.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace vq::test {

namespace {
    const QStringList& ficheros_iniciales()
    {
        static const QStringList f { schema::kPrimeraEmpresa, schema::kFicheroUsuarios, schema::kFicheroAgenda };
        return f;
    }

    [[noreturn]] void falla(const QString& texto) { throw VqError(err::FileIo, texto); }

    void copia(const QString& nombre, const QString& destino)
    {
        // Made by the build (empresainicial.cpp) whenever the first-start code changes.
        const QString origen = QDir(QStringLiteral(VQ_EMPRESA_INICIAL)).filePath(nombre);
        QFile::remove(destino);
        if (!QFile::copy(origen, destino))
            falla(QStringLiteral("No se puede copiar %1 en %2").arg(origen, destino));
        QFile::setPermissions(destino, QFile::permissions(origen));
    }

    std::unique_ptr<db::Database> abre_fichero(const QString& ruta) { return db::Database::open(ruta); }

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
    static const QRegularExpression derecho(QStringLiteral("^C[0-9]+$"));
    auto base = abre_fichero(ruta(schema::kFicheroUsuarios));
    const db::TableDef def = base->tableDef(QStringLiteral("Usuarios"));
    QVariantMap fila { { QStringLiteral("Usuario"), usuario }, { QStringLiteral("Nombre"), nombre },
        { QStringLiteral("Contraseña"), contraseña } };
    for (const db::FieldDef& f : def.fields)
        if (derecho.match(f.name).hasMatch())
            fila.insert(f.name, derechos.contains(f.name));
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
    e.BaseDatosEmpresa = abrir_base_datos(QDir(ruta_aplicacion()).filePath(fichero));
    return *e.BaseDatosEmpresa;
}

} // namespace vq::test
