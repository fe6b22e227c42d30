#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

struct sqlite3;

// Jet's SQL on SQLite. The statements of the program and the users' stored reports are
// written in Jet's dialect; this translates them into SQLite statements and supplies, as SQLite
// functions, the Jet functions they call.
namespace ado::jet {

struct DateSettings {            // Config.ini [DATABASE]: DatumFormat, DatumTrennZeichen, DatumWildCard
    QString datumFormat = QStringLiteral("dd.mm.yyyy");
    QString trennZeichen = QStringLiteral(".");
    QString wildCard = QStringLiteral("#");
};

// Registers the Jet functions, the German case-insensitive collation and LIKE on a new connection.
void InstallSqliteExtensions(sqlite3 *db);
// The collation, LIKE and the Jet functions alone, without the connection settings of the
// program: what a company database needs to be read at all, also in other SQLite tools (the
// loadable extension VyxJetSqlite registers exactly these). An SQLite result code.
int RegisterJetFunctions(sqlite3 *db);

// The SQLite statements that carry out one Jet statement, in order. DDL SQLite lacks (ALTER COLUMN,
// SELECT … INTO keeping declared types, ADD … NOT NULL without default) comes back as several
// statements, built from the schema read through db. Throws platform::Error on SQL it cannot translate.
// cacheable (may be null) tells whether the same text always gives these statements under these
// settings, so that a caller may keep them.
QStringList TranslateToSqlite(sqlite3 *db, const QString &jetSql, const DateSettings &settings,
                              bool *cacheable = nullptr);

// Text compared as the registered collation compares it (<0, 0, >0): case folded including
// umlauts and ß (= ss), umlauts sorted with their base letters, accents deciding only a tie.
// For sorting and finding in memory exactly as SQL does.
int CompareText(QStringView a, QStringView b);
// Jet's LIKE as registered: '%' any run, '_' one character, case-insensitive beyond ASCII.
bool LikeMatch(QStringView text, QStringView pattern);
// The text lower-cased as LCASE does it in SQL and as LIKE folds it: character by character
// (whole code points, also beyond U+FFFF), each to one character, ß kept.
QString LowerCase(QStringView text);

} // namespace ado::jet
