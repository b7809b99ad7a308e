#pragma once
// The open company's file refusing one kind of write of one table, as a full
// disk or a broken file would, on the folder and on the server alike: a
// trigger named nombre on that event (suceso: "UPDATE", "DELETE",
// "UPDATE OF \"Campo\""...) of the table, made or dropped.

#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/server.h"

#include <QString>

namespace vq::test {

inline void rechaza_escritura(const QString& nombre, const QString& suceso, const QString& tabla, bool rechaza)
{
    const auto base = db::Database::open(estado().FicheroEmpresa);
    db::Connection& c = base->connection();
    if (c.dialect() == db::Dialect::Postgres) {
        const QString esquema = db::Connection::quote(db::schemaForFile(estado().FicheroEmpresa));
        if (!rechaza) {
            c.exec(QStringLiteral("DROP TRIGGER IF EXISTS %2 ON %1.\"%3\"").arg(esquema, nombre, tabla));
            return;
        }
        c.exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1.%2() RETURNS trigger LANGUAGE plpgsql AS $$ "
                              "BEGIN RAISE EXCEPTION 'database or disk is full'; END $$")
                   .arg(esquema, nombre));
        c.exec(QStringLiteral("CREATE TRIGGER %2 BEFORE %3 ON %1.\"%4\" FOR EACH ROW EXECUTE FUNCTION %1.%2()")
                   .arg(esquema, nombre, suceso, tabla));
    } else if (rechaza) {
        c.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON \"%3\" BEGIN SELECT RAISE(ABORT, 'database or disk "
                              "is full'); END")
                   .arg(nombre, suceso, tabla));
    } else {
        c.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nombre));
    }
}

} // namespace vq::test
