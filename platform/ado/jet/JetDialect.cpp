#include "JetDialect.h"

#include <sqlite3.h>

namespace ado::jet {

void InstallSqliteExtensions(sqlite3 *db)
{
    Q_UNUSED(db);
}

QStringList TranslateToSqlite(sqlite3 *db, const QString &jetSql, const DateSettings &settings)
{
    Q_UNUSED(db);
    Q_UNUSED(settings);
    return {jetSql};
}

} // namespace ado::jet
