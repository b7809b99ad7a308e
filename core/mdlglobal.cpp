/*
 * Opens databases and recordsets, and answers yes/no questions about fields, controls and files.
 * Failures mostly become a plain value (null or false), so callers need no handlers of their own.
 * Opening a database is the exception: it tries a second, plainer open and lets the last error
 * through. A recordset obtained here belongs to the caller, who gives it back through
 * cerrar_recordset.
 */
#include "core/mdlglobal.h"

#include "core/errores.h"
#include "platform/db/database.h"
#include "platform/db/dberrors.h"
#include "platform/error.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

namespace vq {

QString ruta_aplicacion()
{
    QString r = QDir::cleanPath(programFolder());
    return r;
}

std::shared_ptr<db::Database> abrir_base_datos(const QString& ruta, bool& exclusivo, bool solo_lectura,
    const QString& /*conexion*/)
{
    // Set before anything can throw, so the caller reads false even when both opens fail.
    exclusivo = false;
    vigila_conexion_servidor();
    try {
        db::OpenOptions o;
        o.readOnly = solo_lectura;
        return std::shared_ptr<db::Database>(db::Database::open(ruta, o).release());
    } catch (const VqError& e) {
        // A server that cannot be reached is not asked a second time: the
        // person would wait for the connection twice.
        if (e.numero() == db::dberr::NetworkError)
            throw;
        return std::shared_ptr<db::Database>(db::Database::open(ruta, db::OpenOptions {}).release());
    } catch (const std::exception&) {
        return std::shared_ptr<db::Database>(db::Database::open(ruta, db::OpenOptions {}).release());
    }
}

std::shared_ptr<db::Database> abrir_base_datos(const QString& ruta, bool solo_lectura)
{
    bool exclusivo = false;
    return abrir_base_datos(ruta, exclusivo, solo_lectura, QString());
}

std::unique_ptr<db::Recordset> abrir_recordset(db::Database* base, const QString& origen, int tipo)
{
    if (!base)
        return nullptr;
    try {
        // Any number other than 1 or 4 gives a dynaset, so 2 and an unknown type such as 7 open
        // alike.
        db::RecordsetType t = tipo == 1 ? db::RecordsetType::Table
            : tipo == 4                 ? db::RecordsetType::Snapshot
                                        : db::RecordsetType::Dynaset;
        return base->openRecordset(origen, t);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void cerrar_recordset(std::unique_ptr<db::Recordset>& rs)
{
    // An error in close is dropped and the reset below runs either way, so the pointer is null
    // afterwards and a second call does nothing.
    try {
        if (rs)
            rs->close();
    } catch (const std::exception&) {
    }
    rs.reset();
}

bool existe_campo(const db::Recordset* rs, const QString& campo)
{
    try {
        return rs && !campo.isEmpty() && rs->hasField(campo);
    } catch (const std::exception&) {
        return false;
    }
}

bool existe_control(const QObject* ventana, const QString& nombre)
{
    return ventana && !nombre.isEmpty() && ventana->findChild<QObject*>(nombre) != nullptr;
}

bool existe_fichero(const QString& ruta)
{
    if (ruta.isEmpty())
        return false;
    QFileInfo fi(ruta);
    const QString nombre = fi.fileName();
    // Without wildcards one test of the path is enough. Otherwise only the name part is matched:
    // in "datos/0?.MDB" the folder is taken literally and "07.MDB" inside it fits.
    if (!nombre.contains(u'*') && !nombre.contains(u'?'))
        return fi.isFile();
    QDir dir = fi.dir();
    if (!dir.exists())
        return false;
    // With QDir::Files alone hidden files would not be listed, and the two branches would disagree
    // about them.
    const QStringList hallados = dir.entryList({ nombre }, QDir::Files | QDir::Hidden | QDir::System);
    return !hallados.isEmpty();
}

} // namespace vq
