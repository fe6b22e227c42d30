// The entry of the loadable extension VyxJetSqlite: the collation JETNOCASE, Jet's LIKE and the
// Jet functions for any SQLite tool that opens a company database (the sqlite3 shell with
// ".load", the SQLite ODBC driver with its LoadExt option, scripts).
#include "JetDialect.h"

#include "SqliteApi.h"

SQLITE_EXTENSION_INIT1

extern "C" __attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3 *db, char **errorMessage,
                                                                            const sqlite3_api_routines *api)
{
    SQLITE_EXTENSION_INIT2(api);
    const int rc = ado::jet::RegisterJetFunctions(db);
    if (rc != SQLITE_OK && errorMessage)
        *errorMessage = sqlite3_mprintf("VyxJetSqlite: the Jet functions could not be registered (%d)", rc);
    return rc;
}
