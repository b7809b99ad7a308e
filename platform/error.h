#pragma once
// The one exception type of the program. It carries an error number and a
// Spanish description, the way the error box shows them:
// "Se ha producido el error nº <numero>." LF "<descripcion>."

#include <QString>
#include <stdexcept>

namespace vq {

// Error numbers used by our layers. Database errors keep the numbers that the
// original engine gave for the same condition, so messages stay familiar.
namespace err {
constexpr int NoCurrentRecord = 3021;      // "No hay un registro activo"
constexpr int DuplicateKey = 3022;         // duplicate value in a unique index
constexpr int FileNotFound = 3024;         // "No se encuentra el archivo"
constexpr int CommitWithoutBegin = 3034;   // commit/rollback without BeginTrans
constexpr int NotADatabase = 3049;         // corrupt or not a database
constexpr int TableNotFound = 3078;        // unknown table or query
constexpr int SqlSyntax = 3075;            // syntax error in an expression
constexpr int UnknownSql = 3131;           // SQL text the translator does not know
constexpr int FieldTooSmall = 3163;        // value too long for its field
constexpr int ItemNotFound = 3265;         // "Elemento no encontrado en esta colección"
constexpr int NullNotAllowed = 3314;       // required field left empty
constexpr int ZeroLengthNotAllowed = 3315; // zero-length text in a field that refuses it
constexpr int ObjectClosed = 3420;         // object used after close
constexpr int DatabaseLocked = 3260;       // busy: another terminal holds the lock
constexpr int TypeMismatch = 13;           // "No coinciden los tipos"
constexpr int Overflow = 6;                // "Desbordamiento"
constexpr int DivisionByZero = 11;         // "División por cero"
constexpr int FileIo = 75;                 // "Error de acceso a la ruta o el archivo"
constexpr int Generic = 1000;              // anything else
} // namespace err

// The detail is what a library underneath said (often in English): it goes
// to the log, never into the box the user reads.
class VqError : public std::runtime_error {
public:
    VqError(int numero, const QString& descripcion, const QString& detalle = QString())
        : std::runtime_error(descripcion.toStdString())
        , m_numero(numero)
        , m_descripcion(descripcion)
        , m_detalle(detalle)
    {
    }
    int numero() const noexcept { return m_numero; }
    const QString& descripcion() const noexcept { return m_descripcion; }
    const QString& detalle() const noexcept { return m_detalle; }

private:
    int m_numero;
    QString m_descripcion;
    QString m_detalle;
};

} // namespace vq
