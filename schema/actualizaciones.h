#pragma once
// The schema upgrade of a company file: the step log `Actualizaciones`, the
// fixed list of upgrade steps and the driver that runs the missing ones.
//
// Each step is known by its step-log name and runs once per file. A step
// runs inside one transaction on the driver's connection: when it succeeds
// its name is recorded in the same transaction; when it fails nothing of it
// stays and it is tried again at the next opening. The driver holds the
// file's write lock while it works, so a second terminal opening the same
// old file waits and then finds the work done.

#include "core/errores.h"
#include "platform/db/database.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

namespace vq::schema {

// How a step reacts to a failure (besides rolling back and staying
// unrecorded): the error-box frame shows the standard error box.
enum class Marco { SalidaTrap, ContinuaError, CajaError };

class ContextoPaso;

// A primary, unique index on those fields: the key of a table a step creates.
db::IndexDef indice_primario(const QString& nombre, const QStringList& campos);

struct PasoActualizacion {
    int orden = 0; // 1..38, the driver's order
    QString procedimiento; // e.g. "actualiza_terminal_turnos"
    QString nombre_log; // e.g. "comprueba_TurnosCaja"
    Marco marco = Marco::SalidaTrap;
    // Some steps do nothing while no company file is named.
    bool vuelve_sin_empresa = true;
    // The step-log name is recorded even when the step failed (the steps whose
    // error box resumes before their record).
    bool registra_tras_fallo = false;
    // A step of this program's own, placed after the guard: looked up by its
    // own name also on files whose log holds the guard, so it reaches them.
    bool tras_guarda = false;
    std::function<void(ContextoPaso&)> ejecuta;
    // What the step asks the person, asked before the driver takes the
    // file's write lock: no question waits while it is held.
    std::function<void(db::Database&)> antes;
};

// What a step works with: the connection of the driver (inside the step's
// transaction) and the idioms of schema changes.
class ContextoPaso {
public:
    explicit ContextoPaso(db::Database& base, bool continua_en_error = false)
        : m_base(base)
        , m_continua(continua_en_error)
    {
    }
    db::Database& base() { return m_base; }

    // Continue-on-error mode (the continue-on-error frame with CapturaErrores
    // on): a failing statement is skipped and the step goes on.
    bool continua_en_error() const { return m_continua; }
    // Runs one statement of the step under its mode: in continue-on-error
    // mode a failure is dropped (returns false); otherwise it goes on to the
    // driver, which undoes the step.
    template <class F> bool intenta(F&& f) { return intenta_atrapando(m_continua, std::forward<F>(f)); }

    // Checks by exact name, letter case included. A field or index check on a
    // missing table fails (VqError); in continue-on-error mode it answers
    // "found", so the change it guards is skipped.
    bool existe_tabla(const QString& tabla) const;
    bool existe_campo(const QString& tabla, const QString& campo) const;
    bool existe_indice(const QString& tabla, const QString& indice) const;

    // An SQL statement run as the step gives it (Jet dialect, DDL included).
    // Without fail-on-error, rows that break a key are skipped quietly.
    int64_t sql(const QString& texto, bool falla_en_error = false);

private:
    db::Database& m_base;
    bool m_continua = false;
};

// The step-log column holds 25 characters; a longer name is recorded and
// looked up cut to that length, so that it is found once recorded.
inline constexpr int kLargoNombrePaso = 25;

// The step log. Query mode: whether the name is recorded (compared without
// regard to case; a file without the table answers "not recorded"). Record
// mode: adds the name with today's date; a name already there adds nothing.
bool comprueba_actualizacion(db::Database& base, const QString& nombre, bool consulta);

// Registers a step under its place in the list; a later registration of the
// same place replaces the earlier one.
void registra_paso(PasoActualizacion paso);
// The registered steps in the driver's order.
QList<PasoActualizacion> pasos_registrados();
// Forgets every registered step (for tests).
void borra_pasos_registrados();
// Registers every step the program has (called once at start).
void registra_todos_los_pasos();

// The driver: brings the company file named by estado().FicheroEmpresa (in
// the program folder) up to date. Returns the names of the steps applied.
QStringList ejecuta_actualizaciones_bd();
// The same on a given file. The file's write lock is held for the whole run
// (another terminal's driver waits up to a minute for it).
QStringList ejecuta_actualizaciones_bd(const QString& ruta);

// The name of the last step of the original list, which is also the
// driver's guard: a file whose log holds it runs none of the steps before it,
// only the missing ones of those marked tras_guarda.
inline const QString kGuardaActualizaciones = QStringLiteral("comprueba_ComandosNuevos");

} // namespace vq::schema
