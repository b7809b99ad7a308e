#pragma once
// Copies a whole database into another, whichever engine each one lives on:
// how a shop's company file goes to the server and comes back.

#include "platform/db/database.h"

#include <QString>
#include <functional>

namespace vq::db {

// Called before each table: its name, its place (from 0) and how many there are.
using CopyProgress = std::function<void(const QString& table, int index, int count)>;

// Copies every table of `from` into `to`: the definitions (fields, indexes,
// append-only marks), the rows in their stored order and the autonumber
// counters, all in one transaction of `to`. `to` must hold none of the
// tables. `from` is read inside a transaction of its own, so the copy is
// the state of one moment. Before the commit, each table's row count and
// the totals of its numeric fields are compared on both sides; a difference,
// or any other failure, rolls the whole copy back and throws VqError.
void copyDatabase(Database& from, Database& to, const CopyProgress& progress = {});

} // namespace vq::db
