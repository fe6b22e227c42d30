/*
 * Opens the database once in the constructor and then reruns the same statement on that connection
 * each time the object is called. The whole cycle from prepare to finalize runs inside Seconds, so
 * its processor time is noted for Paired as well as its wall time. Opening the file and encoding
 * the parameters stay outside the measurement. The object cannot be copied, so a TimedRun has to
 * refer to it, for example through a lambda or std::ref.
 */
#pragma once

// A raw baseline: one statement on a database file read whole with the SQLite C API (prepared,
// its parameters bound, every value of every row read), timed with Seconds.

#include "PairedBenchmark.h"

#include <JetDialect.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace benchsupport {

class RawRead
{
public:
    // Parameters are whole numbers (qint64) or texts.
    RawRead(const QString &database, const QString &sql, QList<QVariant> parameters = {})
        : m_sql(sql.toUtf8()), m_parameters(std::move(parameters))
    {
        sqlite3_open_v2(database.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        ado::jet::InstallSqliteExtensions(m_db);
        // Whole numbers get an entry here too, so that index i means the same parameter in both
        // lists.
        for (const QVariant &p : m_parameters)
            m_texts << p.toString().toUtf8();
    }
    ~RawRead() { sqlite3_close(m_db); }
    RawRead(const RawRead &) = delete;
    RawRead &operator=(const RawRead &) = delete;

    double operator()() const
    {
        return Seconds([this] {
            sqlite3_stmt *statement = nullptr;
            sqlite3_prepare_v2(m_db, m_sql.constData(), -1, &statement, nullptr);
            for (int i = 0; i < m_parameters.size(); ++i) {
                // Only a qint64 variant takes this branch; a plain int has another type id and
                // would be bound as text. SQLite counts parameters from 1, so list index 0 goes to
                // parameter 1.
                if (m_parameters[i].typeId() == QMetaType::LongLong)
                    sqlite3_bind_int64(statement, i + 1, m_parameters[i].toLongLong());
                else
                    sqlite3_bind_text(statement, i + 1, m_texts[i].constData(), int(m_texts[i].size()), SQLITE_STATIC);
            }
            const int count = sqlite3_column_count(statement);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int i = 0; i < count; ++i) {
                    // DoNotOptimize keeps the compiler from dropping reads whose values nobody
                    // uses. Whatever is not text is fetched as a double, integers included.
                    if (sqlite3_column_type(statement, i) == SQLITE_TEXT)
                        benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
                    else
                        benchmark::DoNotOptimize(sqlite3_column_double(statement, i));
                }
            }
            sqlite3_finalize(statement);
        });
    }

private:
    sqlite3 *m_db = nullptr;
    QByteArray m_sql;
    QList<QVariant> m_parameters;
    // Bound with SQLITE_STATIC, which makes SQLite use these bytes without copying them, so they
    // must stay unchanged until the statement is finalized.
    QList<QByteArray> m_texts;
};

} // namespace benchsupport
