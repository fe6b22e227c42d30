#pragma once

// A company's main database lifted by the program's own schema upgrade to the current version,
// for benchmarks that link the application.

#include "common/Globals.h"
#include "startup/SchemaUpgrade.h"

#include <CSystem.h>
#include <Connection.h>
#include <JetDialect.h>
#include <Recordset.h>

#include <QFile>

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace benchsupport {

// Gives the main database at path (made from the template, no company row yet) a company row
// at the version new companies start with and runs the upgrade steps on it, with the system
// object the start-up has made by then (made here when missing). The company's Config.ini is
// read from gFirmenPath. Leaves gConnection and gFirmenDaten empty.
inline void UpgradeMainDatabase(const QString &path)
{
    if (!gSystem)
        gSystem = std::make_shared<VyxUtils::CSystem>();
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    ado::jet::InstallSqliteExtensions(db);
    const int rc = sqlite3_exec(db, "INSERT INTO tbFirmenDaten (Firma1, SPVersion) VALUES ('Bench', 8);", nullptr, nullptr,
                                nullptr);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("cannot write the company row");
    gConnection = std::make_shared<ado::Connection>();
    gConnection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    gFirmenDaten = std::make_shared<ado::Recordset>();
    gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                       ado::adLockOptimistic);
    const bool upgraded = mdlDezuzorurodu50::RunSchemaUpgrade();
    gFirmenDaten.reset();
    gConnection.reset();
    if (!upgraded)
        throw std::runtime_error("schema upgrade failed");
}

} // namespace benchsupport
