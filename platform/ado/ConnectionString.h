#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace ado::detail {

// What a connection string asks for.
struct ConnectionTarget
{
    enum Kind { Invalid, SqliteFile, Odbc };
    Kind kind = Invalid;
    QString filePath;      // SqliteFile: the database file, '/' separators
    QString odbcString;    // Odbc: the string handed to the driver manager
    bool trusted = false;  // Odbc: Trusted_Connection=Yes
    bool sqlServerDriver = false;   // Odbc: "{SQL Server}" was mapped to the configured driver
    bool readOnly = false;          // "Mode=Read": the connection only reads
};

// The key/value pairs of a connection string, values unescaped ({..} with '}}' and "..").
QList<QPair<QString, QString>> parseConnectionString(const QString &text);

// Interprets a connection string; sqlServerDriver replaces the driver name "SQL Server".
ConnectionTarget interpretConnectionString(const QString &text, const QString &sqlServerDriver);

QString escapeConnectionValue(const QString &value);

// A Jet path as a file path: '\' becomes '/', blanks around it go.
QString normalizedPath(const QString &path);

} // namespace ado::detail
