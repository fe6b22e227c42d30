#pragma once

// What the register benchmarks share: the company's databases made from the program's schema
// files (VYX_SCHEMA_DIR, set by the benchmark's target), connections to them, and the register
// window opened on the company the globals name.

#include "register/frmKasse.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CColor.h>
#include <CSystem.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Recordset.h>

#include <QCoreApplication>
#include <QFile>

#include <memory>
#include <stdexcept>
#include <string>

namespace benchsupport {

// The text of a schema file of resources/schema.
inline QString SchemaText(const char *name)
{
    QFile file(QStringLiteral(VYX_SCHEMA_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing schema ") + name);
    return QString::fromUtf8(file.readAll());
}

// The main, settings and order databases of a company in folder (ending with '/').
inline void CreateCompanyDatabases(const QString &folder)
{
    ado::createDatabase(folder + QStringLiteral("dbVyxKasse50.mdb"), SchemaText("main.sql"));
    ado::createDatabase(folder + QStringLiteral("Settings.mdb"), SchemaText("settings.sql"));
    ado::createDatabase(folder + QStringLiteral("Order.mdb"), SchemaText("order.sql"));
}

inline std::shared_ptr<ado::Connection> OpenDatabase(const QString &path)
{
    auto connection = std::make_shared<ado::Connection>();
    connection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path);
    return connection;
}

// The company of folder (ending with '/') as the program's globals name it: the system and
// colour objects, the three databases, the company row and the first staff row as the
// signed-in user.
inline void OpenCompanyGlobals(const QString &folder)
{
    gFirmenPath = folder;
    gSystem = std::make_shared<VyxUtils::CSystem>();
    gColor = std::make_shared<VyxUtils::CColor>();
    gConnection = OpenDatabase(folder + QStringLiteral("dbVyxKasse50.mdb"));
    gSettingsConnection = OpenDatabase(folder + QStringLiteral("Settings.mdb"));
    gOrderConnection = OpenDatabase(folder + QStringLiteral("Order.mdb"));
    gFirmenDaten = std::make_shared<ado::Recordset>();
    gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                       ado::adLockOptimistic);
    gUser = std::make_shared<ado::Recordset>();
    gUser->Open(QStringLiteral("SELECT * FROM tbPersonal;"), gConnection, ado::adOpenStatic, ado::adLockReadOnly);
}

// The register inside window, shown at a large size and loaded as the program loads it.
inline frmKasse *OpenRegister(frmMDIMain &window)
{
    auto *kasse = new frmKasse(window);
    kasse->resize(1600, 1000);
    kasse->show();
    kasse->Form_Load();
    QCoreApplication::processEvents();
    return kasse;
}

} // namespace benchsupport
