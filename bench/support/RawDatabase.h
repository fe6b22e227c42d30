#pragma once

// Plain SQLite connections of the benchmarks that write a baseline beside the program, and
// the messages the program would show answered at once.

#include <DialogSeam.h>
#include <JetDialect.h>

#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace benchsupport {

// Runs the statements; a failure throws with SQLite's text and the start of the SQL.
inline void exec(sqlite3 *db, const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(text + " in " + sql.substr(0, 200));
    }
}

// A connection to the file with the program's SQL functions and collation, waiting up to five
// seconds for a lock.
inline sqlite3 *openRaw(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path.toStdString());
    ado::jet::InstallSqliteExtensions(db);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

// Messages the program would show are answered at once and kept: a failed run ends with
// them, nothing waits for a click.
class NoteMessages final : public platform::ui::DialogProvider
{
public:
    static inline std::string shown;
    platform::ui::DialogAnswer exec(const platform::ui::DialogRequest &request) override
    {
        shown += "[" + request.title.toStdString() + "] " + request.text.toStdString() + "\n";
        return {platform::ui::vbOK, {}, 0, 0};
    }
};

} // namespace benchsupport
