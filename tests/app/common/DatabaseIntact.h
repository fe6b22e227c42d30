#pragma once

#include "StartupFixture.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace firmatest {

// A database file holds together for the sqlite3 shell with the program's extension.
inline void expectIntact(const QString &databaseFile)
{
    EXPECT_EQ(startuptest::sqliteShell(databaseFile, QStringLiteral("PRAGMA integrity_check;"), true), QStringList{"ok"})
        << databaseFile.toStdString();
}

} // namespace firmatest
