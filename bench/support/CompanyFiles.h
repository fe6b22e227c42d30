#pragma once

// Plain SQLite access to a benchmark's company files, and the program folder its templates
// come from.

#include <JetDialect.h>
#include <SpecialFolders.h>

#include <QCoreApplication>
#include <QString>

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace benchsupport {

// Runs the statements on the database file with the program's SQL functions and collation;
// a failure throws with SQLite's text.
inline void exec(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    ado::jet::InstallSqliteExtensions(db);
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        sqlite3_close(db);
        throw std::runtime_error(text);
    }
    sqlite3_close(db);
}

// The one company of a benchmark program, made at its first use and removed with the
// application's other state at exit.
template <class T>
T &SharedCompany()
{
    static T *instance = [] {
        auto *made = new T;
        qAddPostRoutine([] { delete instance; });
        return made;
    }();
    return *instance;
}

inline QString programFolder()
{
    return platform::win::ProgramFolder() + QLatin1Char('/');
}

} // namespace benchsupport
