/*
 * Runs SQL on a SQLite file through its C interface and turns failures into VqError with a message
 * for the person at the screen. An opened connection prepares statements; a statement is bound,
 * stepped until it returns false, and reset before it is bound again. Connection and statements
 * share one count of runs that may write, and both send SQLite's errors through throwSqliteError,
 * which chooses the VqError by marked text first, then by code, then by the wording of the
 * message.
 */
#include "platform/db/sqliteengine.h"

#include "platform/db/dberrors.h"
#include "platform/db/jetsql.h"
#include "platform/error.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cctype>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace vq::db {

namespace {

    QString afterColon(const QString& msg)
    {
        // Cuts at the first colon: "NOT NULL constraint failed: Clientes.Nombre" gives
        // "Clientes.Nombre". A message without a colon comes back whole.
        int p = msg.indexOf(QLatin1Char(':'));
        return p < 0 ? msg : msg.mid(p + 1).trimmed();
    }

    // "T.c" of a NOT NULL message: the column alone.
    QString columnOf(const QString& qualified)
    {
        int p = qualified.lastIndexOf(QLatin1Char('.'));
        return p < 0 ? qualified : qualified.mid(p + 1);
    }

} // namespace

// Turns a message raised by the layer's own checks into its VqError; every path through it throws.
void throwLayerCheckError(const QString& msg)
{
    const QStringList parts = msg.split(QChar(0x1f));
    // value() gives an empty string for a part that is not there, so a message cut short yields
    // number 0 and ends in the generic error below with its raw text.
    const int number = parts.value(1).toInt();
    const QString field = parts.value(3);
    switch (number) {
    case err::FieldTooSmall:
        throw VqError(number,
            QStringLiteral("El campo '%1' es demasiado pequeño para aceptar la cantidad de datos que intentó "
                           "agregar. Intente insertar o pegar menos datos")
                .arg(field));
    case err::NullNotAllowed:
        throw VqError(number,
            QStringLiteral("El campo '%1' no puede contener un valor nulo porque la propiedad Requerido para "
                           "este campo está establecida en True. Escriba un valor en este campo")
                .arg(field));
    // The one case that names the table, part 2, instead of the field, part 3.
    case dberr::ReadOnly:
        throw VqError(number,
            QStringLiteral("No se puede actualizar. Los registros de la tabla '%1' no se pueden modificar "
                           "ni eliminar")
                .arg(parts.value(2)));
    case err::ZeroLengthNotAllowed:
        throw VqError(
            number, QStringLiteral("El campo '%1' no puede ser una cadena de longitud cero").arg(field));
    default:
        break;
    }
    throw VqError(err::Generic, msg);
}

// Throws the VqError for a SQLite failure. A caller that has reset or finalised the statement
// passes the message it saved before, and that one wins; otherwise it is read from the connection,
// or from the code alone when there is no connection. The code should be the extended one, since
// the constraint cases compare it whole.
[[noreturn]] void throwSqliteError(sqlite3* db, int rc, const QString& context, const QString& message)
{
    const QString msg = !message.isEmpty() ? message
        : db                               ? QString::fromUtf8(sqlite3_errmsg(db))
                                           : QString::fromUtf8(sqlite3_errstr(rc));
    // A Jet function failed with the runtime's own error.
    if (msg.startsWith(QLatin1String("vqerr\x1f"))) {
        // The mark "vqerr<US>" takes six characters, so the number starts at 6: in
        // "vqerr<US>13<US>text" the second separator is at 8, the number is 13 and the text starts
        // at 9. Without that separator, or with a number that is not positive, the message is
        // treated as any other.
        const int corte = msg.indexOf(QChar(0x1f), 6);
        const int numero = msg.mid(6, corte - 6).toInt();
        if (corte > 0 && numero > 0)
            throw VqError(numero, msg.mid(corte + 1));
    }
    // The low byte of an extended code is its primary code: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    const int primary = rc & 0xff;
    switch (primary) {
    case SQLITE_CONSTRAINT: {
        // Our own checks raise "vq<US>number<US>table<US>field".
        if (msg.startsWith(QLatin1String("vq\x1f")))
            throwLayerCheckError(msg);
        // The whole code is compared here, as the primary one does not tell a duplicate from a
        // missing value. A bare SQLITE_CONSTRAINT, a CHECK or a foreign key goes to the default.
        switch (rc) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            throw VqError(err::DuplicateKey,
                QStringLiteral("Los cambios solicitados en la tabla no se realizaron correctamente porque crearían "
                               "valores duplicados en el índice, clave principal o relación. Cambie los datos en el "
                               "campo o los campos que contienen datos duplicados, quite el índice o vuelva a definir "
                               "el índice para permitir entradas duplicadas e inténtelo de nuevo"));
        case SQLITE_CONSTRAINT_NOTNULL:
            throw VqError(err::NullNotAllowed,
                QStringLiteral("El campo '%1' no puede contener un valor nulo porque la propiedad Requerido para este "
                               "campo está establecida en True. Escriba un valor en este campo")
                    .arg(columnOf(afterColon(msg))));
        // A commit hook that refuses makes SQLite roll the transaction back, hence the wording
        // about undone changes.
        case SQLITE_CONSTRAINT_COMMITHOOK:
            throw VqError(
                err::Generic, QStringLiteral("No se pudo confirmar la transacción; se han deshecho sus cambios"));
        default:
            throw VqError(err::Generic,
                QStringLiteral("Uno o más valores no cumplen las reglas de validación de la tabla (%1)").arg(msg));
        }
    }
    // Extended forms such as SQLITE_BUSY_SNAPSHOT arrive here too, because the switch is on the
    // primary code.
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw VqError(err::DatabaseLocked,
            QStringLiteral("No se pudo completar la operación; la base de datos está bloqueada por otro terminal"));
    // Without a context the file is named from the connection's "main" database.
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw VqError(err::NotADatabase,
            QStringLiteral("No se puede abrir la base de datos '%1'. Puede que no sea una base de datos que su "
                           "aplicación reconozca o que el archivo esté dañado")
                .arg(context.isEmpty() ? (db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString())
                                       : context));
    case SQLITE_READONLY:
        throw VqError(
            dberr::ReadOnly, QStringLiteral("No se puede actualizar. La base de datos o el objeto es de sólo lectura"));
    case SQLITE_CANTOPEN:
        throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(context));
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_PERM:
        throw VqError(err::FileIo, QStringLiteral("Error de acceso a la ruta o el archivo (%1)").arg(msg));
    default:
        break;
    }
    // What is left is mostly SQLITE_ERROR, one code for many causes, so from here on the English
    // text of SQLite's message decides. A change in that wording would send a case to the generic
    // error at the end.
    if (msg.startsWith(QLatin1String("no such table:"))) {
        QString t = afterColon(msg);
        // Drops the schema: "main.Clientes" gives "Clientes". Without a dot indexOf returns -1 and
        // the name is kept from position 0.
        t = t.mid(t.indexOf(QLatin1Char('.')) + 1);
        throw VqError(err::TableNotFound,
            QStringLiteral("No se encuentra la tabla o consulta de entrada '%1'. Asegúrese de que existe y de que su "
                           "nombre está escrito correctamente")
                .arg(t));
    }
    // A name that is no field: the original engine took it for a parameter
    // left without a value.
    static const QRegularExpression noColumn(QStringLiteral("^table .* has no column named (.*)$"));
    // SQLite words a missing field in two ways: "no such column: X" where it is read, and "table T
    // has no column named X" in the column list of an INSERT.
    QString unknown;
    if (msg.startsWith(QLatin1String("no such column:")))
        unknown = afterColon(msg);
    else if (auto m = noColumn.match(msg); m.hasMatch())
        unknown = m.captured(1);
    if (!unknown.isEmpty())
        throw VqError(dberr::TooFewParameters,
            QStringLiteral("Pocos parámetros. Se esperaba 1 (no se encuentra '%1')").arg(unknown));
    // In a UNION, ORDER BY can only name a column of the result.
    static const QRegularExpression orderTerm(
        QStringLiteral("^(\\d+)\\w* ORDER BY term does not match any column in the result set$"));
    // "2nd ORDER BY term does not match..." captures 2, the \w* taking the "nd".
    if (auto m = orderTerm.match(msg); m.hasMatch())
        throw VqError(dberr::TooFewParameters,
            QStringLiteral("Pocos parámetros. Se esperaba 1 (el término %1 de ORDER BY no es ningún campo del "
                           "resultado)")
                .arg(m.captured(1)));
    static const QRegularExpression exists(QStringLiteral("^table (.*) already exists$"));
    // SQLite repeats the name as the statement wrote it, so its double quotes are taken off for
    // the message.
    if (auto m = exists.match(msg); m.hasMatch())
        throw VqError(
            dberr::TableExists, QStringLiteral("La tabla '%1' ya existe").arg(m.captured(1).remove(QLatin1Char('"'))));
    if (msg.startsWith(QLatin1String("duplicate column name:")))
        throw VqError(dberr::DuplicateField,
            QStringLiteral("No se puede definir el campo '%1' más de una vez").arg(afterColon(msg)));
    if (msg.contains(QLatin1String("syntax error")) || msg.startsWith(QLatin1String("unrecognized token")))
        throw VqError(err::SqlSyntax, QStringLiteral("Error de sintaxis en la instrucción SQL (%1)").arg(msg));
    // A cause not recognised above keeps SQLite's own text, after the context when there is one.
    throw VqError(err::Generic, context.isEmpty() ? msg : context + QStringLiteral(": ") + msg);
}

namespace {

    // Whether a statement may write to the file: any SQLite does not call
    // read-only, but a BEGIN, which only takes the locks.
    bool mayWrite(sqlite3_stmt* st)
    {
        // A plain BEGIN already leaves here, as SQLite reports it read-only. BEGIN IMMEDIATE and
        // BEGIN EXCLUSIVE do not, and are the ones the text comparison below is for.
        if (sqlite3_stmt_readonly(st))
            return false;
        const char* p = sqlite3_sql(st);
        while (p && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
            ++p;
        // The character after the five letters must not continue a word. Reading p[5] stays inside
        // the string: once five letters have matched, it is at worst the terminator. A BEGIN
        // behind a comment does not match and counts as a write.
        return !(p && sqlite3_strnicmp(p, "BEGIN", 5) == 0
            && !(std::isalnum(static_cast<unsigned char>(p[5])) || p[5] == '_'));
    }

    // Owns one prepared statement and finalises it when destroyed. Markers are numbered from 1 and
    // columns from 0, as in SQLite. Pointers and views handed out by the column methods belong to
    // SQLite and hold only until the next step, reset or destruction.
    class SqliteStatement final : public Statement {
    public:
        // writes: the connection's count of statements run that may write,
        // which this one adds to at each run when it may.
        SqliteStatement(sqlite3* db, sqlite3_stmt* st, const std::shared_ptr<int64_t>& writes)
            : m_db(db)
            , m_st(st)
            , m_writes(mayWrite(st) ? writes : nullptr)
        {
        }
        ~SqliteStatement() override { sqlite3_finalize(m_st); }

        int parameterCount() const override { return sqlite3_bind_parameter_count(m_st); }
        int parameterIndex(const QByteArray& name) const override
        {
            // The name includes its prefix character, as in ":id". An unknown name gives 0, which
            // a later bind rejects as out of range.
            return sqlite3_bind_parameter_index(m_st, name.constData());
        }
        QByteArray parameterName(int index) const override
        {
            const char* n = sqlite3_bind_parameter_name(m_st, index);
            // A bare "?" has no name, and gives an empty array.
            return n ? QByteArray(n) : QByteArray();
        }
        void bind(int index, const Cell& v) override
        {
            int rc;
            switch (v.kind) {
            case Cell::Null:
                rc = sqlite3_bind_null(m_st, index);
                break;
            case Cell::Integer:
                rc = sqlite3_bind_int64(m_st, index, v.i);
                break;
            case Cell::Real:
                rc = sqlite3_bind_double(m_st, index, v.d);
                break;
            case Cell::Text:
                // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the Cell may go
                // as soon as bind returns. bindText avoids that copy by keeping the buffer itself.
                rc = sqlite3_bind_text(m_st, index, v.bytes.constData(), int(v.bytes.size()), SQLITE_TRANSIENT);
                break;
            default:
                rc = sqlite3_bind_blob(m_st, index, v.bytes.constData(), int(v.bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            check(rc);
        }
        void bindInt(int index, int64_t value) override { check(sqlite3_bind_int64(m_st, index, value)); }
        void bindReal(int index, double value) override { check(sqlite3_bind_double(m_st, index, value)); }
        // A text as UTF-8, kept in the statement's own buffer for that
        // marker until the marker is bound again or the statement goes: the
        // engine reads it in place. A text all in ASCII (most of them) is
        // copied straight across; any other is converted. A text without a
        // NUL is bound as ending at its terminator, so that the engine
        // never copies it to end it.
        void bindText(int index, QStringView text) override
        {
            const int markers = sqlite3_bind_parameter_count(m_st);
            // Checked before the index reaches m_textos, where marker 0 or one past the last would
            // fall outside the vector.
            if (index < 1 || index > markers) {
                check(sqlite3_bind_text(m_st, index, "", 0, SQLITE_STATIC)); // the engine's own error
                return;
            }
            const qsizetype n = text.size();
            if (n == 0) {
                // An empty text is bound from a literal, so it is stored as a zero-length text and
                // not as NULL.
                check(sqlite3_bind_text(m_st, index, "", -1, SQLITE_STATIC));
                return;
            }
            // Made once for every marker: the buffers never move while bound.
            if (m_textos.empty())
                m_textos.resize(size_t(markers));
            // Marker 1 uses slot 0. The buffer is rewritten before the new bind replaces the old
            // one, so the statement must have been reset before a marker is bound again.
            QByteArray& utf8 = m_textos[size_t(index - 1)];
            const char16_t* p = text.utf16();
            bool ascii = true;
            bool nul = false;
            // One pass finds both facts. A NUL is below 0x80 and still counts as ASCII, so the two
            // flags are independent.
            for (qsizetype k = 0; k < n; ++k) {
                ascii = ascii && p[k] < 0x80;
                nul = nul || p[k] == 0;
            }
            if (ascii) {
                utf8.resize(n);
                char* out = utf8.data();
                for (qsizetype k = 0; k < n; ++k)
                    out[k] = char(p[k]);
            } else {
                utf8 = text.toUtf8();
            }
            // With -1 SQLite measures up to the terminator QByteArray keeps after its data. A text
            // with a NUL inside, such as "a", NUL, "b", goes with its length, 3, or it would end
            // at the "a".
            check(sqlite3_bind_text(m_st, index, utf8.constData(), nul ? int(utf8.size()) : -1, SQLITE_STATIC));
        }

        bool step() override
        {
            // Counted before the step, so a run that fails counts as well, and a statement that
            // returns rows as it writes counts again at each step. The figure shows that something
            // may have been written, not how many times.
            if (m_writes)
                ++*m_writes;
            int rc = sqlite3_step(m_st);
            if (rc == SQLITE_ROW)
                return true;
            if (rc == SQLITE_DONE)
                return false;
            // The error details stay readable until the reset.
            int ext = sqlite3_extended_errcode(m_db);
            QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            // Leaves the statement ready to be bound and run again by whoever catches the error.
            sqlite3_reset(m_st);
            sqlite3_clear_bindings(m_st);
            throwSqliteError(m_db, ext, QString(), msg);
        }
        void reset() override
        {
            // The code sqlite3_reset returns repeats the last step's failure, which step has
            // already thrown. Clearing the bindings leaves each marker NULL, so one that is not
            // bound for the next run does not carry over its old value.
            sqlite3_reset(m_st);
            sqlite3_clear_bindings(m_st);
        }

        int columnCount() const override { return sqlite3_column_count(m_st); }
        QString columnName(int col) const override { return QString::fromUtf8(sqlite3_column_name(m_st, col)); }
        ColumnOrigin columnOrigin(int col) const override
        {
            ColumnOrigin o;
            // A column computed by an expression comes from no table, and its origin stays empty.
            // For an aliased column this gives the field's real name, while columnName gives the
            // alias.
            if (const char* t = sqlite3_column_table_name(m_st, col)) {
                o.table = QString::fromUtf8(t);
                o.schema = QString::fromUtf8(sqlite3_column_database_name(m_st, col));
                o.column = QString::fromUtf8(sqlite3_column_origin_name(m_st, col));
            }
            if (const char* d = sqlite3_column_decltype(m_st, col))
                o.declaredType = QString::fromUtf8(d);
            return o;
        }
        Cell::Kind columnKind(int col) const override
        {
            switch (sqlite3_column_type(m_st, col)) {
            case SQLITE_INTEGER:
                return Cell::Integer;
            case SQLITE_FLOAT:
                return Cell::Real;
            case SQLITE_TEXT:
                return Cell::Text;
            case SQLITE_BLOB:
                return Cell::Blob;
            default:
                return Cell::Null;
            }
        }
        Cell column(int col) const override
        {
            Cell c;
            // The type is asked before the value: reading a value as another type can convert it,
            // and its type is then undefined.
            switch (sqlite3_column_type(m_st, col)) {
            case SQLITE_INTEGER:
                c.kind = Cell::Integer;
                c.i = sqlite3_column_int64(m_st, col);
                break;
            case SQLITE_FLOAT:
                c.kind = Cell::Real;
                c.d = sqlite3_column_double(m_st, col);
                break;
            case SQLITE_TEXT: {
                c.kind = Cell::Text;
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, col));
                // The length is asked after the text pointer, so that it counts the bytes of the
                // UTF-8 form just obtained.
                c.bytes = QByteArray(p, sqlite3_column_bytes(m_st, col));
                break;
            }
            case SQLITE_BLOB: {
                c.kind = Cell::Blob;
                // A zero-length blob comes as a null pointer with size 0; the kind, already set to
                // Blob, is what tells it from NULL.
                const char* p = static_cast<const char*>(sqlite3_column_blob(m_st, col));
                c.bytes = QByteArray(p, sqlite3_column_bytes(m_st, col));
                break;
            }
            default:
                break;
            }
            return c;
        }
        // SQLite converts what is not an integer: NULL gives 0 and the text "12abc" gives 12. Use
        // columnKind first where that difference matters.
        int64_t columnInt(int col) const override { return sqlite3_column_int64(m_st, col); }
        double columnDouble(int col) const override { return sqlite3_column_double(m_st, col); }
        QString columnText(int col) const override
        {
            // Numbers are converted to text by SQLite, 5 to "5"; a NULL gives a null pointer with
            // size 0, and so a null QString.
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, col));
            return QString::fromUtf8(p, sqlite3_column_bytes(m_st, col));
        }
        // Only texts and blobs have bytes here: a number gives an empty view, not its digits as
        // columnText does. The view is not a copy and dies with the row.
        QByteArrayView columnBytes(int col) const override
        {
            // The value taken once (see columnViews).
            sqlite3_value* x = sqlite3_column_value(m_st, col);
            switch (sqlite3_value_type(x)) {
            case SQLITE_TEXT:
                return QByteArrayView(reinterpret_cast<const char*>(sqlite3_value_text(x)), sqlite3_value_bytes(x));
            case SQLITE_BLOB:
                return QByteArrayView(static_cast<const char*>(sqlite3_value_blob(x)), sqlite3_value_bytes(x));
            default:
                return QByteArrayView();
            }
        }
        // Each column's value taken once: its kind and content read from it
        // rather than through a column call for each. The connection is
        // opened without a mutex of its own (see open below), so the value
        // needs no protection to be read.
        void columnViews(int first, int count, CellView* out) const override
        {
            // Column first + k goes to out[k], so out needs room for count entries. Texts and
            // blobs point into the current row and must be used or copied before the next step.
            for (int k = 0; k < count; ++k) {
                CellView& v = out[k];
                sqlite3_value* x = sqlite3_column_value(m_st, first + k);
                // Each entry is cleared first, so an array reused from row to row keeps nothing of
                // the previous one; a NULL is left just so.
                v = CellView { Cell::Null, 0, 0.0, nullptr, 0 };
                switch (sqlite3_value_type(x)) {
                case SQLITE_INTEGER:
                    v.kind = Cell::Integer;
                    v.i = sqlite3_value_int64(x);
                    // An integer fills d as well as i. Beyond 2^53 the double may be rounded while
                    // i stays exact.
                    v.d = double(v.i);
                    break;
                case SQLITE_FLOAT:
                    v.kind = Cell::Real;
                    v.d = sqlite3_value_double(x);
                    break;
                case SQLITE_TEXT:
                    v.kind = Cell::Text;
                    v.data = reinterpret_cast<const char*>(sqlite3_value_text(x));
                    v.size = sqlite3_value_bytes(x);
                    break;
                case SQLITE_BLOB:
                    v.kind = Cell::Blob;
                    v.data = static_cast<const char*>(sqlite3_value_blob(x));
                    v.size = sqlite3_value_bytes(x);
                    break;
                default:
                    break;
                }
            }
        }
        // Gives only real numbers: the text "12" yields 0.0 with kind Text, where columnDouble
        // would yield 12. The caller needs kinds to tell a stored 0 from a NULL, a text or a blob.
        void columnNumbers(int first, int count, Cell::Kind* kinds, double* out) const override
        {
            for (int k = 0; k < count; ++k) {
                sqlite3_value* x = sqlite3_column_value(m_st, first + k);
                switch (sqlite3_value_type(x)) {
                case SQLITE_INTEGER:
                    kinds[k] = Cell::Integer;
                    out[k] = double(sqlite3_value_int64(x));
                    break;
                case SQLITE_FLOAT:
                    kinds[k] = Cell::Real;
                    out[k] = sqlite3_value_double(x);
                    break;
                case SQLITE_TEXT:
                    kinds[k] = Cell::Text;
                    out[k] = 0.0;
                    break;
                case SQLITE_BLOB:
                    kinds[k] = Cell::Blob;
                    out[k] = 0.0;
                    break;
                default:
                    kinds[k] = Cell::Null;
                    out[k] = 0.0;
                    break;
                }
            }
        }
        // SQLite's own answer, which differs from mayWrite in one point: BEGIN IMMEDIATE is not
        // read-only here, yet is not counted as a write.
        bool readOnly() const override { return sqlite3_stmt_readonly(m_st) != 0; }

    private:
        // Reads the message from the connection, so it must follow the call that failed with no
        // other SQLite call between.
        void check(int rc)
        {
            if (rc != SQLITE_OK)
                throwSqliteError(m_db, rc);
        }

        // Not owned. The handle stays valid while this statement exists, because the connection
        // closes it with sqlite3_close_v2.
        sqlite3* m_db;
        sqlite3_stmt* m_st;
        std::shared_ptr<int64_t> m_writes; // none for a statement that never writes
        std::vector<QByteArray> m_textos; // the texts bindText binds in place, by marker
    };

} // namespace

// Opens the handle, configures it, and only then reads the file. sqlite3_open_v2 does not look at
// the contents, so a file that is no database is found out by the first query and not by the
// opening.
std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& path, const SqliteOpenOptions& options)
{
    const QFileInfo info(path);
    // isFile also turns away a folder. With create set, a missing file is left for SQLite to make.
    if (!options.create && !info.isFile())
        throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(path));

    std::unique_ptr<SqliteConnection> c(new SqliteConnection);
    // Made absolute so that a later change of working folder does not alter which file it names.
    c->m_path = info.absoluteFilePath();
    c->m_readOnly = options.readOnly;
    // Without SQLite's mutex, the connection and its statements must not be used by two threads at
    // once.
    int flags = SQLITE_OPEN_NOMUTEX;
    flags |= options.readOnly ? SQLITE_OPEN_READONLY
                              : (SQLITE_OPEN_READWRITE | (options.create ? SQLITE_OPEN_CREATE : 0));
    int rc = sqlite3_open_v2(c->m_path.toUtf8().constData(), &c->m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open normally still leaves a handle, which holds the error and has to be
        // closed; it is null only when there was no memory for it. The extended code is asked for
        // because extended results are not switched on yet.
        int ext = c->m_db ? sqlite3_extended_errcode(c->m_db) : rc;
        try {
            throwSqliteError(c->m_db, ext, path);
        } catch (...) {
            // Closed only after throwSqliteError has read its message from the handle. Setting
            // m_db to null keeps the destructor from closing it a second time.
            sqlite3_close_v2(c->m_db);
            c->m_db = nullptr;
            throw;
        }
    }
    sqlite3_extended_result_codes(c->m_db, 1);
    // A double-quoted name is a name, never text: otherwise a misspelt column
    // reads as the text of its own name and a WHERE on it matches nothing,
    // without an error. Text literals are always written in single quotes.
    sqlite3_db_config(c->m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(c->m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Set before the first query, so the checks below also wait this long for another terminal's
    // lock before SQLITE_BUSY is reported.
    sqlite3_busy_timeout(c->m_db, options.busyTimeoutMs);
    // Needed before any statement that uses these functions is prepared, since SQLite looks
    // functions up while preparing.
    registerJetFunctions(c->m_db);
    try {
        // Goes before the first read of the file: a WAL database first used in exclusive mode
        // works without its shared-memory file.
        if (options.exclusive)
            c->exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        // Reading the schema tells a database from anything else.
        auto probe = c->prepare(QStringLiteral("SELECT count(*) FROM sqlite_master"), false);
        probe->step();
        // This is the smart pointer's reset and destroys the statement. After its one row it is
        // still running and holds a read of the database, which has to end before the journal mode
        // can change.
        probe.reset();
        if (!options.readOnly) {
            auto wal = c->prepare(QStringLiteral("PRAGMA journal_mode=WAL"), false);
            wal->step();
        }
    } catch (const VqError& e) {
        sqlite3_close_v2(c->m_db);
        c->m_db = nullptr;
        // At this point a damaged file and a read failure are both told as a file that cannot be
        // opened, with the path the caller gave. Other errors, such as a lock held too long, go on
        // unchanged.
        if (e.numero() == err::NotADatabase || e.numero() == err::FileIo)
            throw VqError(err::NotADatabase,
                QStringLiteral("No se puede abrir la base de datos '%1'. Puede que no sea una base de datos que su "
                               "aplicación reconozca o que el archivo esté dañado")
                    .arg(path));
        throw;
    }
    return c;
}

SqliteConnection::~SqliteConnection() { close(); }

void SqliteConnection::close()
{
    // A second call does nothing, so an explicit close followed by the destructor is fine.
    if (m_db) {
        // Statements still held elsewhere are finalised later; the handle
        // goes when the last one does.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// Prepares exactly one statement. persistent tells SQLite that it will be kept and used many
// times, which affects only where its memory comes from.
std::unique_ptr<Statement> SqliteConnection::prepare(const QString& sql, bool persistent)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v3(
        m_db, text.constData(), int(text.size()), persistent ? SQLITE_PREPARE_PERSISTENT : 0, &st, &tail);
    if (rc != SQLITE_OK)
        throwSqliteError(m_db, sqlite3_extended_errcode(m_db));
    // Blank text or a lone comment is no error for SQLite: it returns SQLITE_OK with no statement.
    if (!st)
        throw VqError(err::SqlSyntax, QStringLiteral("La instrucción SQL está vacía"));
    // Blanks and semicolons may follow: "SELECT 1; " passes and "SELECT 1; SELECT 2" throws, as
    // does a comment after the semicolon. The statement is finalised by hand because no
    // SqliteStatement owns it yet.
    if (tail) {
        for (const char* p = tail; *p; ++p) {
            if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
                sqlite3_finalize(st);
                throw VqError(err::SqlSyntax,
                    QStringLiteral("Se encontraron caracteres después del final de la instrucción SQL"));
            }
        }
    }
    return std::make_unique<SqliteStatement>(m_db, st, m_writes);
}

void SqliteConnection::exec(const QString& sql)
{
    // Statement after statement, as sqlite3_exec runs them, so that each one
    // that may write is counted.
    const QByteArray text = sql.toUtf8();
    const char* p = text.constData();
    const char* const end = p + text.size();
    while (p < end) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        // Each statement is prepared after the previous ones have run, so it may use a table they
        // created. If the third fails, the first two stay done unless the caller opened a
        // transaction around them and rolls it back.
        if (sqlite3_prepare_v2(m_db, p, int(end - p), &st, &tail) != SQLITE_OK)
            throwSqliteError(m_db, sqlite3_extended_errcode(m_db));
        const char* const from = p;
        p = tail;
        if (!st) { // blanks, a comment or a lone ";"
            // Stops when SQLite consumed nothing, as the loop would otherwise prepare the same
            // spot for ever.
            if (p <= from)
                break;
            continue;
        }
        // Counted once for the whole run, however many rows it returns, unlike
        // SqliteStatement::step.
        if (mayWrite(st))
            ++*m_writes;
        int rc;
        // Rows are discarded, but the statement is still stepped to its end so that its work is
        // completed.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) { }
        if (rc != SQLITE_DONE) {
            // Code and message are saved before the finalise, which must happen before the throw
            // or the statement would leak.
            const int ext = sqlite3_extended_errcode(m_db);
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_finalize(st);
            throwSqliteError(m_db, ext, QString(), msg);
        }
        sqlite3_finalize(st);
    }
}

// Rows touched by the last INSERT, UPDATE or DELETE to finish; a SELECT leaves the figure as it
// was. The total below adds up since the connection was opened and includes rows changed by
// triggers.
int64_t SqliteConnection::changes() const { return sqlite3_changes64(m_db); }
int64_t SqliteConnection::totalChanges() const { return sqlite3_total_changes64(m_db); }
// Per connection, and 0 until a first row has been inserted through it.
int64_t SqliteConnection::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }
// Autocommit is off between BEGIN and its COMMIT or ROLLBACK. Some errors, a full disk among them,
// can make SQLite roll back by itself, and this then turns false without a ROLLBACK from the
// program.
bool SqliteConnection::inTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

} // namespace vq::db
