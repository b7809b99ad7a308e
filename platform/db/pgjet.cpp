#include "platform/db/pgjet.h"

namespace vq::db {

QString pgJetLibrarySql()
{
    // Text compared as JETTEXT does: case ignored, accents kept apart, "ñ" a
    // letter after "n".
    return QStringLiteral(
        "BEGIN;\n"
        "SELECT pg_advisory_xact_lock(7461287390112);\n"
        "CREATE SCHEMA IF NOT EXISTS vqjet;\n"
        "DO $$ BEGIN\n"
        "  IF NOT EXISTS (SELECT 1 FROM pg_collation c JOIN pg_namespace n ON n.oid = c.collnamespace\n"
        "                 WHERE n.nspname = 'vqjet' AND c.collname = 'JETTEXT') THEN\n"
        "    CREATE COLLATION vqjet.\"JETTEXT\" (provider = icu, locale = 'es-u-ks-level2', deterministic = false);\n"
        "  END IF;\n"
        "END $$;\n"
        // No version is recorded: the whole library, when it comes, runs
        // over this part of it.
        "CREATE TABLE IF NOT EXISTS vqjet.version (v integer NOT NULL);\n"
        "COMMIT;\n");
}

} // namespace vq::db
