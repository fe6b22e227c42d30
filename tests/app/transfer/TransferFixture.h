#pragma once

#include "StartupFixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace transfertest {

// Two companies made from the shipped templates in one data root: the source "QUELLE",
// filled with rows in every table the transfer copies, and the current company "ZIEL",
// open as the program holds it (gConnection, gFirmenDaten, its folders).
class TransferTest : public startuptest::StartupTest
{
protected:
    TransferTest();
    ~TransferTest() override;

    // The source company at that schema version, with the fixture rows (TSE values from 13).
    // Returns its database folder ("/" at the end).
    QString makeSource(const QString &name = QStringLiteral("QUELLE"), int version = 13);
    // The current company at the current schema version, opened; its tables hold a few rows
    // of their own and its template and picture folders a file each.
    void makeTarget(const QString &name = QStringLiteral("ZIEL"));

    // The main database of a company's database folder.
    static QString mainDatabase(const QString &databaseFolder);
    // SHA-256 of a file.
    static QByteArray fileHash(const QString &path);
    // Every row of every table of a database, through the sqlite3 shell, table by table.
    static QStringList dump(const QString &database);
    // Names and bytes of every file below a folder ("name=sha256", sorted).
    static QStringList folderContent(const QString &folder);

    // Writes a file (and its folders).
    static void writeFile(const QString &path, const QByteArray &bytes);

    QString sourceFolder;   // database folder of the source
};

} // namespace transfertest
