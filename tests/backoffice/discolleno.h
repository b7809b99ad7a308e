// The company file refusing every ticket line, as a full disk does: each save
// of a ticket fails whole until the file takes lines again. On the folder and
// on the server alike.
#pragma once

#include "core/estado.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "platform/db/server.h"

#include <QString>

namespace vq::test {

inline void disco_lleno()
{
    const auto base = db::Database::open(estado().FicheroEmpresa);
    db::Connection& c = base->connection();
    if (c.dialect() == db::Dialect::Postgres) {
        const QString esquema = db::Connection::quote(db::schemaForFile(estado().FicheroEmpresa));
        c.exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1.disco_lleno() RETURNS trigger LANGUAGE plpgsql AS $$ "
                              "BEGIN RAISE EXCEPTION 'database or disk is full'; END $$")
                   .arg(esquema));
        c.exec(QStringLiteral("CREATE TRIGGER disco_lleno BEFORE INSERT ON %1.\"Lineas Tickets de Venta\" FOR EACH ROW "
                              "EXECUTE FUNCTION %1.disco_lleno()")
                   .arg(esquema));
    } else {
        c.exec(QStringLiteral("CREATE TRIGGER disco_lleno BEFORE INSERT ON [Lineas Tickets de Venta] BEGIN SELECT "
                              "RAISE(ABORT, 'database or disk is full'); END"));
    }
}

inline void disco_libre()
{
    const auto base = db::Database::open(estado().FicheroEmpresa);
    db::Connection& c = base->connection();
    if (c.dialect() == db::Dialect::Postgres)
        c.exec(QStringLiteral("DROP TRIGGER IF EXISTS disco_lleno ON %1.\"Lineas Tickets de Venta\"")
                   .arg(db::Connection::quote(db::schemaForFile(estado().FicheroEmpresa))));
    else
        c.exec(QStringLiteral("DROP TRIGGER IF EXISTS disco_lleno"));
}

} // namespace vq::test
