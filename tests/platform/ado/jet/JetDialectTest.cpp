#include <JetDialect.h>

#include <sqlite3.h>

#include <gtest/gtest.h>

TEST(JetDialect, PlainStatementsPassThrough)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ado::jet::InstallSqliteExtensions(db);
    const QStringList out = ado::jet::TranslateToSqlite(db, QStringLiteral("SELECT 1"), {});
    EXPECT_EQ(out, QStringList{QStringLiteral("SELECT 1")});
    sqlite3_close(db);
}
