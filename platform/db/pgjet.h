#pragma once
// The Jet functions, aggregates, collation and LIKE on a PostgreSQL server:
// what registerJetFunctions gives each SQLite connection, as SQL and PL/pgSQL
// functions in the schema vqjet of the company database. The translator
// writes the same calls (jet_left, jet_cat, jet_like ...) for both engines;
// every connection to the server puts vqjet after the company schema in its
// search path.
//
// Text columns take the collation vqjet."JETTEXT": case ignored, accents kept
// apart for equality, ñ a letter after n. PostgreSQL runs no LIKE on such a
// collation, so jet_like(text, pattern) matches the lower-case forms against
// the pattern made a regular expression; it gives a boolean (the translator
// turns it into -1/0 where a value stands).
//
// Jet's runtime errors come back as exceptions with SQLSTATE "VQERR", the
// runtime's own text as the message and its error number as the detail
// (5 invalid call, 6 overflow, 11 division by zero, 13 type mismatch, 3075 a
// bad LIKE pattern), so the engine can raise the same VqError as on SQLite.
//
// Functions take double precision or text (a Jet value of unknown kind is
// read as a number or a date where one is needed, written as Jet writes it
// where a text is needed); whole numbers stay whole where SQLite keeps them
// whole (Int, Fix, Abs, Round, "+", "\\", Mod). Now, Date and Time read the
// clock in the session's time zone.

#include <QString>

namespace vq::db {

// Raise it whenever the text below changes: the engine runs the text again
// on a database whose vqjet.version holds a lower number.
inline constexpr int kPgJetLibraryVersion = 1;

// The whole library as one script, safe to run again: schema, collations,
// functions, aggregates and the version row, under a transaction-level
// advisory lock so that two terminals starting at once do not collide. Run
// it inside one transaction.
QString pgJetLibrarySql();

} // namespace vq::db
