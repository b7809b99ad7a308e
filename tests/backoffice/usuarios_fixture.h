/*
 * Creates a users database from a list of names and granted rights, then closes it so that the
 * code under test can open the file itself.
 */
#pragma once
// USUARIOS.MDB for the main-window tests: one row per user with the open
// rights of the menus, true for those given.

#include "platform/db/database.h"

#include <QStringList>

namespace vq::test {

inline void crea_usuarios(const QString& ruta, const QList<QPair<QString, QStringList>>& usuarios)
{
    using namespace vq::db;
    // This order fixes both the columns and the values inserted below. A right outside this list
    // is ignored without an error.
    const QStringList derechos
        = QStringLiteral("C11 C22 C24 C41 C51 C61 C71 C81 C91 C101 C111 C121 C131 C141 C151 C161").split(u' ');
    OpenOptions o;
    o.create = true;
    auto base = Database::open(ruta, o);
    TableDef t;
    t.name = QStringLiteral("Usuarios");
    t.fields << FieldDef(QStringLiteral("Usuario"), FieldType::Text, 20);
    for (const QString& d : derechos)
        t.fields << FieldDef(d, FieldType::Boolean);
    IndexDef i;
    i.name = QStringLiteral("PrimaryKey");
    i.fields = { QStringLiteral("Usuario") };
    // The user name is the unique key, so a repeated name cannot be stored twice.
    i.primary = i.unique = true;
    t.indexes = { i };
    base->createTable(t);
    for (const auto& [usuario, tiene] : usuarios) {
        QVariantList p { usuario };
        // One mark for the name plus one per right: 16 + 1 = 17.
        QStringList marcas(derechos.size() + 1, QStringLiteral("?"));
        for (const QString& d : derechos)
            p.append(tiene.contains(d));
        base->execute(QStringLiteral("INSERT INTO Usuarios VALUES (") + marcas.join(u',') + u')', Params(p));
    }
    base->close();
}

} // namespace vq::test
