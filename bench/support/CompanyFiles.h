#pragma once

// Plain SQLite access to a benchmark's company files, and the program folder its templates
// come from.

#include <JetDialect.h>
#include <SpecialFolders.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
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

// The sqlite3 shell with the program's SQL extension loaded writes the statement's rows as
// CSV with this separator into file; returns the wall seconds from its start to its end.
inline double SqliteShellCsv(const QString &database, const QByteArray &sql, const QString &file,
                             const QString &separator = QStringLiteral(";"))
{
    QProcess shell;
    shell.setProgram(QStandardPaths::findExecutable(QStringLiteral("sqlite3")));
    shell.setArguments({QStringLiteral("-batch"), QStringLiteral("-csv"), QStringLiteral("-separator"), separator, database});
    const QByteArray script = ".load '" + QFile::encodeName(programFolder() + QStringLiteral("VyxJetSqlite")) + "'\n.output '"
                              + QFile::encodeName(file) + "'\n" + sql + ";\n";
    QElapsedTimer timer;
    timer.start();
    shell.start();
    shell.waitForStarted();
    shell.write(script);
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace benchsupport
