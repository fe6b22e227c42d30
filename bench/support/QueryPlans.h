#pragma once

// The statements a piece of the program runs, captured through SQLite's trace hook, and their
// query plans printed.

#include <JetDialect.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace benchsupport {

// Every connection opened after Install gets a trace hook; while capturing, the SQL text of each
// statement stepped is recorded with the database file it ran on (with expanded, with the values
// bound in place of its parameters).
struct StatementCapture
{
    static inline bool capturing = false;
    static inline bool expanded = false;
    static inline std::vector<std::pair<std::string, std::string>> statements; // file, SQL

    static int trace(unsigned, void *, void *p, void *)
    {
        if (!capturing)
            return 0;
        auto *statement = static_cast<sqlite3_stmt *>(p);
        const char *file = sqlite3_db_filename(sqlite3_db_handle(statement), "main");
        if (expanded) {
            char *sql = sqlite3_expanded_sql(statement);
            if (sql)
                statements.emplace_back(file ? file : "", sql);
            sqlite3_free(sql);
        } else if (const char *sql = sqlite3_sql(statement)) {
            statements.emplace_back(file ? file : "", sql);
        }
        return 0;
    }
    static int hook(sqlite3 *db, const char **, const void *)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, trace, nullptr);
        return SQLITE_OK;
    }
    static void Install() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&hook)); }
};

// Prints the plan of each distinct statement captured (reads and writes) under the title; the
// number of statements whose plan scans a table bigScan matches ("^SCAN (tbArtikel|...)\\b"),
// counted only on the database file named onlyFile when one is given.
inline int PrintCapturedPlans(const char *title, const QRegularExpression &bigScan, const QString &onlyFile = {})
{
    std::map<std::string, sqlite3 *> explainers;
    std::set<std::pair<std::string, std::string>> seen;
    int scans = 0;
    std::printf("---- query plans of %s (%zu statements run) ----\n", title, StatementCapture::statements.size());
    for (const auto &[file, sql] : StatementCapture::statements) {
        if (!seen.insert({file, sql}).second)
            continue;
        const QString upper = QString::fromStdString(sql).trimmed().toUpper();
        if (!(upper.startsWith(QLatin1String("SELECT")) || upper.startsWith(QLatin1String("INSERT")) ||
              upper.startsWith(QLatin1String("UPDATE")) || upper.startsWith(QLatin1String("DELETE")) ||
              upper.startsWith(QLatin1String("WITH"))))
            continue;
        sqlite3 *&db = explainers[file];
        if (!db) {
            sqlite3_open(QFile::encodeName(QString::fromStdString(file)).constData(), &db);
            ado::jet::InstallSqliteExtensions(db);
        }
        std::printf("[%s] %s\n", QFileInfo(QString::fromStdString(file)).fileName().toUtf8().constData(), sql.c_str());
        sqlite3_stmt *explain = nullptr;
        if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &explain, nullptr) != SQLITE_OK) {
            std::printf("    (no plan: %s)\n", sqlite3_errmsg(db));
            continue;
        }
        bool scanned = false;
        while (sqlite3_step(explain) == SQLITE_ROW) {
            const QString detail = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(explain, 3)));
            std::printf("    %s\n", detail.toUtf8().constData());
            scanned = scanned || (bigScan.match(detail).hasMatch()
                                  && (onlyFile.isEmpty() || QFileInfo(QString::fromStdString(file)).fileName() == onlyFile));
        }
        sqlite3_finalize(explain);
        if (scanned) {
            ++scans;
            std::printf("    ^^^ scans a large table\n");
        }
    }
    std::printf("---- %d statement(s) of %s scan a large table ----\n", scans, title);
    std::fflush(stdout);
    for (auto &[file, db] : explainers)
        sqlite3_close(db);
    return scans;
}

} // namespace benchsupport
