#pragma once

#include <JetDialect.h>

#include <Error.h>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

// An in-memory SQLite database with the Jet extensions, run through the dialect as the
// data-access layer runs it: every Jet statement is translated and its statements executed.
class JetTestDb
{
public:
    explicit JetTestDb(ado::jet::DateSettings settings = {})
        : m_settings(std::move(settings))
    {
        sqlite3_open(":memory:", &m_db);
        ado::jet::InstallSqliteExtensions(m_db);
    }
    ~JetTestDb() { sqlite3_close(m_db); }
    JetTestDb(const JetTestDb &) = delete;
    JetTestDb &operator=(const JetTestDb &) = delete;

    sqlite3 *handle() const { return m_db; }

    // Runs a Jet statement; throws platform::Error with SQLite's message when a statement fails.
    void exec(const QString &jet)
    {
        for (const QString &sql : ado::jet::TranslateToSqlite(m_db, jet, m_settings))
            run(sql);
    }

    // The rows of a Jet query, every value as text: integers plainly, reals with up to 15
    // digits and a decimal point, NULL as "NULL".
    QList<QStringList> rows(const QString &jet)
    {
        const QStringList statements = ado::jet::TranslateToSqlite(m_db, jet, m_settings);
        QList<QStringList> out;
        for (const QString &sql : statements)
            out = run(sql);
        return out;
    }

    QString value(const QString &jet)
    {
        const QList<QStringList> r = rows(jet);
        if (r.isEmpty() || r.first().isEmpty())
            return QStringLiteral("<no row>");
        return r.first().first();
    }

    // The declared type of a column, as the data-access layer reads it.
    QString declaredType(const QString &table, const QString &column, QString *collation = nullptr,
                         bool *autoincrement = nullptr) const
    {
        const char *type = nullptr;
        const char *coll = nullptr;
        int autoinc = 0;
        if (sqlite3_table_column_metadata(m_db, nullptr, table.toUtf8().constData(), column.toUtf8().constData(),
                                          &type, &coll, nullptr, nullptr, &autoinc)
            != SQLITE_OK)
            return QStringLiteral("<missing>");
        if (collation)
            *collation = QString::fromUtf8(coll);
        if (autoincrement)
            *autoincrement = autoinc != 0;
        return QString::fromUtf8(type ? type : "");
    }

    QList<QStringList> run(const QString &sql)
    {
        QList<QStringList> out;
        sqlite3_stmt *stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
            fail(sql);
        int rc = 0;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_NULL:
                    row.append(QStringLiteral("NULL"));
                    break;
                case SQLITE_INTEGER:
                    row.append(QString::number(sqlite3_column_int64(stmt, i)));
                    break;
                case SQLITE_FLOAT:
                    row.append(QString::number(sqlite3_column_double(stmt, i), 'g', 15));
                    break;
                default:
                    row.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i))));
                }
            }
            out.append(row);
        }
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(stmt);
            fail(sql);
        }
        sqlite3_finalize(stmt);
        return out;
    }

private:
    [[noreturn]] void fail(const QString &sql)
    {
        throw platform::Error(sqlite3_extended_errcode(m_db), QStringLiteral("sqlite"),
                              QString::fromUtf8(sqlite3_errmsg(m_db)) + QStringLiteral(" in: ") + sql);
    }

    ado::jet::DateSettings m_settings;
    sqlite3 *m_db = nullptr;
};

inline std::string str(const QString &s)
{
    return s.toStdString();
}

// Runs `body` and returns the description of the platform::Error it throws ("" if none).
template<typename Body>
QString errorOf(Body body)
{
    try {
        body();
    } catch (const platform::Error &e) {
        return e.description();
    }
    return QString();
}
