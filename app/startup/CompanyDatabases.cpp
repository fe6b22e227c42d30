#include "CompanyDatabases.h"

#include <InstallationSettings.h>
#include "StartupSupport.h"
#include "common/Globals.h"
#include "common/GutscheinServer.h"

#include <Connection.h>
#include <DatabaseFile.h>
#include <Error.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDatabases, "vyx.startup.databases")

namespace mdlDezuzorurodu50 {

namespace {

ado::DateSettings companyDateSettings()
{
    ado::DateSettings settings;
    if (!gDatumFormat.isEmpty())
        settings.datumFormat = gDatumFormat;
    if (!gDatumTrennZeichen.isEmpty())
        settings.trennZeichen = gDatumTrennZeichen;
    if (!gDatumWildCard.isEmpty())
        settings.wildCard = gDatumWildCard;
    return settings;
}

// A copy left by a compaction that ended before its file replaced the database (an old
// program, a power cut) is the only copy then: it becomes the database again.
void recoverLeftover(const QString &database, const QString &leftover)
{
    if (!QFile::exists(database) && QFile::exists(leftover))
        QFile::rename(leftover, database);
}

void compactFile(const QString &database, int waitMs)
{
    try {
        ado::compactDatabaseFile(database);
    } catch (const platform::Error &e) {
        qCWarning(lcDatabases) << "compaction skipped:" << e.what();
        return;
    }
    QCoreApplication::processEvents();
    Pause(waitMs);
}

} // namespace

QString JetConnectionString(const QString &folder, const QString &fileName)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + folder + fileName
           + QStringLiteral(";Jet OLEDB:Database Password=") + InstallationSettings::DatabasePassword();
}

std::shared_ptr<ado::Connection> OpenCompanyDatabase(const QString &folder, const QString &fileName)
{
    auto connection = std::make_shared<ado::Connection>(JetConnectionString(folder, fileName));
    connection->setDateSettings(companyDateSettings());
    connection->Open();
    return connection;
}

bool OpenMainDatabase()
{
    gConnection = std::make_shared<ado::Connection>(
        gSQLServerActive ? SqlServerConnectionString(gSQLServer, gSQLDatabaseName, gSQLUser,
                                                    gSQLPWD, gSQLTrustedConnection)
                         : JetConnectionString(gDatabasePath, QString::fromLatin1(DatabaseFiles::Main)));
    gConnection->setDateSettings(companyDateSettings());
    try {
        gConnection->Open();
        return true;
    } catch (const platform::Error &) {
        return false; // the caller reads the reason from gConnection->Errors()
    }
}

bool OpenInventurDB()
{
    gInventurConnection = std::make_shared<ado::Connection>(
        JetConnectionString(gInventurPath, QString::fromLatin1(DatabaseFiles::Inventur)));
    gInventurConnection->setDateSettings(companyDateSettings());
    try {
        gInventurConnection->Open();
        return true;
    } catch (const platform::Error &) {
        gInventurConnection->Errors().Clear();
        return false;
    }
}

bool CreateInventurDB()
{
    const QString source = gAppPath + QLatin1String(DatabaseFiles::InventurTemplate);
    const QString target = gInventurPath + QLatin1String(DatabaseFiles::Inventur);
    if (!QFile::copy(source, target))
        return false;
    // The program folder may be read-only; the company's copy must not be.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    return true;
}

void CompactOrderDB()
{
    const QString database = gFirmenPath + QLatin1String(DatabaseFiles::Order);
    recoverLeftover(database, gFirmenPath + QStringLiteral("OrderTemp.mdb"));
    if (ado::isInUse(database))
        return;
    compactFile(database, 1000);
}

void CompactGlobalDB()
{
    if (gSQLServerActive)
        return;
    const QString database = gDatabasePath + QLatin1String(DatabaseFiles::Main);
    recoverLeftover(database, gFirmenPath + QStringLiteral("dbVyxKasse50Temp.mdb"));
    if (ado::isInUse(database))
        return;
    compactFile(database, 2000);
}

void CloseConnection(std::shared_ptr<ado::Connection> &connection)
{
    try {
        if (connection)
            connection->Close();
    } catch (const platform::Error &e) {
        qCWarning(lcDatabases) << "closing a database failed:" << e.what();
    }
    connection.reset();
}

void CloseDatabases()
{
    CloseConnection(gOrderConnection);
    CloseConnection(gSettingsConnection);
    CloseConnection(gConnection);
    CloseConnection(gInventurConnection);
}

void CloseGutscheinServer()
{
    CloseConnection(gGutscheinConnection);
}

} // namespace mdlDezuzorurodu50
