// The step log, the registry of upgrade steps and the driver.

#include "platform/context.h"
#include "schema/actualizaciones.h"

#include "platform/error.h"
#include "platform/paths.h"
#include "schema/pasos.h"
#include "core/errores.h"
#include "core/estado.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QMap>
#include <QMutex>
#include <QThread>
#include <optional>

namespace vq::schema {

namespace {
    const QString kTablaLog = QStringLiteral("Actualizaciones");

    QString clave_log(const QString& nombre) { return nombre.left(kLargoNombrePaso); }

    bool tiene_log(db::Database& base)
    {
        // Matched without regard to case, as the engine matches table names.
        return base.tableExists(kTablaLog);
    }

    struct RegistroPasos {
        QMap<int, PasoActualizacion> pasos;
    };
    QMap<int, PasoActualizacion>& registro() { return context().part<RegistroPasos>().pasos; }

    // The table's definition; none when it cannot be read and the step goes
    // on past errors (the checks then answer that the field or index exists).
    std::optional<db::TableDef> definicion_tabla(db::Database& base, const QString& tabla, bool continua)
    {
        try {
            return base.tableDef(tabla);
        } catch (const VqError&) {
            if (continua)
                return std::nullopt;
            throw;
        }
    }
}

db::IndexDef indice_primario(const QString& nombre, const QStringList& campos)
{
    db::IndexDef i;
    i.name = nombre;
    i.fields = campos;
    i.primary = true;
    i.unique = true;
    return i;
}

// ---------------------------------------------------------------------------
// Checks of the schema-change idioms.

bool ContextoPaso::existe_tabla(const QString& tabla) const
{
    return m_base.tableNames().contains(tabla, Qt::CaseSensitive);
}

bool ContextoPaso::existe_campo(const QString& tabla, const QString& campo) const
{
    const auto def = definicion_tabla(m_base, tabla, m_continua);
    if (!def)
        return true;
    for (const auto& f : def->fields)
        if (f.name == campo)
            return true;
    return false;
}

bool ContextoPaso::existe_indice(const QString& tabla, const QString& indice) const
{
    const auto def = definicion_tabla(m_base, tabla, m_continua);
    if (!def)
        return true;
    for (const auto& i : def->indexes)
        if (i.name == indice)
            return true;
    return false;
}

int64_t ContextoPaso::sql(const QString& texto, bool falla_en_error)
{
    db::ExecuteOptions opciones;
    opciones.failOnError = falla_en_error;
    if (!m_continua)
        return m_base.execute(texto, {}, opciones);
    try {
        return m_base.execute(texto, {}, opciones);
    } catch (const std::exception&) {
        return 0;
    }
}

// ---------------------------------------------------------------------------
// The step log.

bool comprueba_actualizacion(db::Database& base, const QString& nombre, bool consulta)
{
    if (!tiene_log(base))
        return !consulta; // query: not recorded; record: nothing to add to
    const QString clave = clave_log(nombre);
    if (consulta) {
        auto rs = base.openRecordset(
            QStringLiteral("SELECT [Numero Actualizacion] FROM Actualizaciones WHERE [Numero Actualizacion] = ?"),
            db::RecordsetType::Snapshot, { clave });
        return !rs->eof();
    }
    db::ExecuteOptions opciones;
    opciones.failOnError = false; // a name already there adds nothing
    base.execute(QStringLiteral("INSERT INTO Actualizaciones ([Numero Actualizacion], Fecha) VALUES (?, ?)"),
        { clave, QDate::currentDate() }, opciones);
    return true;
}

// ---------------------------------------------------------------------------
// The registry.

void registra_paso(PasoActualizacion paso)
{
    registro().insert(paso.orden, std::move(paso));
}

QList<PasoActualizacion> pasos_registrados()
{
    return registro().values();
}

void borra_pasos_registrados()
{
    registro().clear();
}

void registra_todos_los_pasos()
{
    registra_pasos_incrementales();
    registra_paso_campos_base();
    registra_pasos_comandos_turnos();
    registra_pasos_propios();
}

// ---------------------------------------------------------------------------
// The driver.

QStringList ejecuta_actualizaciones_bd()
{
    const QString fichero = estado().FicheroEmpresa;
    if (fichero.isEmpty()) {
        // No company named: nothing to bring up to date.
        if (estado().CapturaErrores)
            return {};
        throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo de la empresa"));
    }
    return ejecuta_actualizaciones_bd(QDir(programFolder()).filePath(fichero));
}

QStringList ejecuta_actualizaciones_bd(const QString& ruta)
{
    const bool captura = estado().CapturaErrores;
    std::unique_ptr<db::Database> base;
    try {
        db::OpenOptions opciones;
        opciones.busyTimeoutMs = 60000; // another terminal may be upgrading the same file
        base = db::Database::open(ruta, opciones);
    } catch (const std::exception&) {
        if (captura)
            return {};
        throw;
    }

    // A lookup that fails on a file that has the log goes to the caller with
    // trapping off; with it on the name counts as not recorded and the step
    // runs (inside its own transaction, so a second run does no harm).
    auto registrado = [&](const QString& nombre) {
        try {
            return comprueba_actualizacion(*base, nombre, true);
        } catch (const std::exception&) {
            if (!captura)
                throw;
            return false;
        }
    };

    // With the guard recorded only the steps after it can be missing.
    const QList<PasoActualizacion> pasos = pasos_registrados();
    auto nada_pendiente = [&] {
        if (!registrado(kGuardaActualizaciones))
            return false;
        for (const PasoActualizacion& paso : pasos)
            if (paso.tras_guarda && paso.ejecuta && !registrado(paso.nombre_log))
                return false;
        return true;
    };
    if (nada_pendiente())
        return {};

    // What the pending steps ask, before the lock.
    {
        const bool guarda_antes = registrado(kGuardaActualizaciones);
        for (const PasoActualizacion& paso : pasos)
            if (paso.antes && paso.ejecuta && !(guarda_antes && !paso.tras_guarda) && !registrado(paso.nombre_log))
                paso.antes(*base);
    }

    // The write lock for the whole run: a second terminal waits here and then
    // finds the work done. The error boxes of its steps show once it is over.
    const ErroresTrasBloqueo tras_el_bloqueo;
    db::Transaction todo(*base);
    if (nada_pendiente()) {
        todo.commit();
        return {};
    }
    const bool guarda = registrado(kGuardaActualizaciones);

    QStringList aplicados;
    const bool hilo_ventanas
        = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    for (const PasoActualizacion& paso : pasos) {
        if (!paso.ejecuta || (guarda && !paso.tras_guarda) || registrado(paso.nombre_log))
            continue;
        const bool continua = paso.marco == Marco::ContinuaError && estado().CapturaErrores;
        ContextoPaso contexto(*base, continua);
        db::Transaction transaccion(*base);
        try {
            paso.ejecuta(contexto);
            comprueba_actualizacion(*base, paso.nombre_log, false);
            transaccion.commit();
            aplicados << paso.nombre_log;
        } catch (const std::exception& e) {
            transaccion.rollback();
            if (paso.marco == Marco::CajaError)
                muestra_error(e);
            if (paso.registra_tras_fallo) {
                try {
                    comprueba_actualizacion(*base, paso.nombre_log, false);
                } catch (const std::exception&) {
                }
            }
            // Only a step without a trap of its own (continue-on-error with
            // trapping off) lets the failure leave it; that ends the run, and
            // what the earlier steps did stays.
            if (paso.marco == Marco::ContinuaError && !estado().CapturaErrores) {
                todo.commit();
                throw;
            }
        }
        if (hilo_ventanas)
            QCoreApplication::processEvents();
    }
    todo.commit();
    return aplicados;
}

} // namespace vq::schema
