#include "CompanyDatabases.h"

#include <InstallationSettings.h>
#include "ProfileAccess.h"
#include "StartupSupport.h"
#include "TableRepairs.h"
#include "common/Globals.h"
#include "common/GutscheinServer.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QCoreApplication>
#include <QFile>
#include <AtomicFile.h>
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

bool hasColumn(ado::Connection &connection, const QString &table, const QString &column)
{
    const auto columns = connection.Execute(QStringLiteral("PRAGMA table_info(%1);").arg(table));
    for (; columns && !columns->Eof(); columns->MoveNext()) {
        if (columns->Fields(QStringLiteral("name")).Value().toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A stock-taking database of an earlier build gains what a finish records (the option once
// begun, the applied and edited marks of the article rows), the movements carried into a
// count since it was last counted, and the group index, in one
// transaction: it stays as it was when any step fails.
void upgradeInventurDB(ado::Connection &connection)
{
    const struct
    {
        const char *table;
        const char *column;
        const char *type;
    } columns[] = {
        {"tbInventur", "AbgleichOption", "LONG NULL"},
        {"tbArtikel", "IsAbgeglichen", "BIT DEFAULT 0"},
        {"tbArtikel", "Geaendert", "SHORT DEFAULT 0"},
        {"tbArtikel", "Bewegung", "DOUBLE DEFAULT 0"},
    };
    ado::TransactionGuard transaction(connection);
    for (const auto &c : columns) {
        const QString table = QLatin1String(c.table);
        const QString column = QLatin1String(c.column);
        if (!hasColumn(connection, table, column))
            connection.Execute(QStringLiteral("ALTER TABLE %1 ADD %2 %3;").arg(table, column, QLatin1String(c.type)));
    }
    connection.Execute(QStringLiteral("UPDATE tbArtikel SET IsAbgeglichen=0 WHERE IsAbgeglichen IS NULL;"));
    connection.Execute(QStringLiteral("UPDATE tbArtikel SET Geaendert=0 WHERE Geaendert IS NULL;"));
    connection.Execute(QStringLiteral("UPDATE tbArtikel SET Bewegung=0 WHERE Bewegung IS NULL;"));
    if (!IndexExists(connection, QStringLiteral("ixArtikelInventurGruppe")))
        connection.Execute(QStringLiteral("CREATE INDEX ixArtikelInventurGruppe ON tbArtikel (InventurID, WarenGruppe);"));
    transaction.commit();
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
    // Order.mdb holds the sale being entered: waiting for the disk at every line would cost a
    // scan more than everything else it does. A commit there survives a crash of the program
    // as before; after a power failure the last lines may be missing, as if not yet scanned.
    // The one write that must be on disk before the main database goes on, the posting's
    // marker, waits for it itself (Kassiervorgang::Write).
    if (fileName.compare(QLatin1String(DatabaseFiles::Order), Qt::CaseInsensitive) == 0)
        connection->Execute(QStringLiteral("PRAGMA synchronous=NORMAL;"));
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
    } catch (const platform::Error &e) {
        gInventurConnection->Errors().Clear();
        // Held by another program: so is the company, which this start then may not open (on
        // SQL Server the stations share the company; the one that has it keeps the stock-taking).
        if (e.number() == ado::ErrorNumber::AlreadyOpen && !gSQLServerActive)
            throw;
        return false;
    }
    try {
        upgradeInventurDB(*gInventurConnection);
        return true;
    } catch (const platform::Error &e) {
        qCWarning(lcDatabases) << "the stock-taking database could not be brought to its layout:" << e.what();
        CloseConnection(gInventurConnection);
        return false;
    }
}

bool CreateInventurDB()
{
    const QString source = gAppPath + QLatin1String(DatabaseFiles::InventurTemplate);
    const QString target = gInventurPath + QLatin1String(DatabaseFiles::Inventur);
    // A new file of the company's, whatever the permissions of the program folder's template.
    return platform::file::CopyFile(source, target);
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

QString CompanyHeldMessage(const QString &companyName)
{
    QStringList databases{gFirmenPath + QLatin1String(DatabaseFiles::Settings), gFirmenPath + QLatin1String(DatabaseFiles::Order),
                          gFirmenPath + QStringLiteral("dbDEP_") + ComputerName() + QStringLiteral(".mdb")};
    if (!gSQLServerActive && !gDatabasePath.isEmpty())
        databases << gDatabasePath + QLatin1String(DatabaseFiles::Main);
    if (!gSQLServerActive && !gInventurPath.isEmpty())
        databases << gInventurPath + QLatin1String(DatabaseFiles::Inventur);
    for (const QString &database : std::as_const(databases)) {
        if (!QFileInfo::exists(database) || !ado::isInUse(database))
            continue;
        const QString holders = ado::lockHolders(database);
        return holders.isEmpty() ? QStringLiteral("Die Firma '%1' ist bereits geöffnet.").arg(companyName)
                                 : QStringLiteral("Die Firma '%1' ist bereits geöffnet (von %2).").arg(companyName, holders);
    }
    return QString();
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

void ReleaseCompanyConnections()
{
    CloseDatabases();
    CloseGutscheinServer();
    gDEPAT.reset();
}

} // namespace mdlDezuzorurodu50
