/*
 * Copies one SQLite database file into another through the online backup API. The source is opened
 * read-only and the destination for writing; a backup object then joins both connections, copies
 * the pages and is finished before either connection closes. Failures surface as VqError, and
 * Handle closes whatever is open while the exception unwinds.
 */
#include "platform/sqlitebackup.h"

#include "platform/error.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace vq {

namespace {
    struct Handle {
        sqlite3* db = nullptr;
        ~Handle() { close(); }
        void close()
        {
            if (db)
                sqlite3_close_v2(db);
            // After an early close() the destructor calls it again and must find null here, not a
            // closed connection.
            db = nullptr;
        }
    };

    [[noreturn]] void fail(const QString& what, sqlite3* db)
    {
        const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
        throw VqError(err::FileIo, QStringLiteral("Error de acceso a la ruta o el archivo ") + what
                + (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail));
    }
} // namespace

void backupDatabaseFile(const QString& source, const QString& destination, int busyTimeoutMs)
{
    if (!QFileInfo(source).isFile())
        throw VqError(err::FileNotFound, QStringLiteral("No se encuentra el archivo '%1'").arg(source));

    {
        bool ok = false;
        Handle src;
        Handle dst;
        if (sqlite3_open_v2(QFile::encodeName(source).constData(), &src.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            fail(source, src.db);
        sqlite3_busy_timeout(src.db, busyTimeoutMs);
        if (sqlite3_open_v2(QFile::encodeName(destination).constData(), &dst.db,
                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK) {
            // Copied before close(), since the message belongs to the connection; fail() then gets
            // a null handle and adds no detail of its own.
            const QString detail = QString::fromUtf8(sqlite3_errmsg(dst.db));
            dst.close();
            QFile::remove(destination);
            fail(destination + QStringLiteral(": ") + detail, nullptr);
        }

        sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main");
        if (!b)
            fail(destination, dst.db);
        // All pages in one step: the copy then reflects one moment of the
        // source even while other connections write.
        int rc;
        int waited = 0;
        // Only these sleeps are counted: with busyTimeoutMs 120 the step is tried at counts 0, 50,
        // 100 and 150, then the loop gives up.
        while ((rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (waited >= busyTimeoutMs)
                break;
            sqlite3_sleep(50);
            waited += 50;
        }
        const int fin = sqlite3_backup_finish(b);
        // Both codes are needed: after giving up on a busy or locked step, finish can still return
        // SQLITE_OK and only rc tells that the copy is incomplete.
        ok = rc == SQLITE_DONE && fin == SQLITE_OK;
        if (!ok) {
            const QString detail = QString::fromUtf8(sqlite3_errstr(rc == SQLITE_DONE ? fin : rc));
            dst.close();
            QFile::remove(destination);
            throw VqError(err::FileIo, QStringLiteral("Error de acceso a la ruta o el archivo ") + source
                    + QStringLiteral(": ") + detail);
        }
    }
}

} // namespace vq
