#include "FirmaFixture.h"

#include "common/Globals.h"
#include "startup/CompanyDatabases.h"
#include "startup/SchemaUpgrade.h"
#include "startup/TableRepairs.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <DatabaseProbe.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Field.h>
#include <Recordset.h>
#include <SuchStrukturPflege.h>
#include <SuchStrukturSql.h>

#include <CSystem.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <filesystem>

namespace firmatest {

namespace {

// The company these tests make is shared by their processes: a second station stands in for
// another station of a server database, and a child that works on the company while the
// test keeps it open stands in for the program killed at work. A program holds its files
// alone.
[[maybe_unused]] const bool databaseFilesShared = [] {
    ado::Internal::ShareDatabaseFilesForTesting(true);
    return true;
}();

void signIn()
{
    gUser = std::make_shared<ado::Recordset>();
    gUser->Open(QStringLiteral("SELECT * FROM tbPersonal WHERE PersonalNr=?;"), gConnection, ado::adOpenStatic,
                ado::adLockReadOnly, {PersonalNr});
}

// The company every test of a program starts from, made once by the program's first test and
// kept beside the build for the others: the same files as the templates and the upgrade to the
// current schema make, copied in instead of made again. Kept per build of the test program and
// of the templates, so that a change of either makes it anew.
namespace fs = std::filesystem;

const char CompanyName[] = "Laden";

QString keptCompanyFolder(bool demoData)
{
#ifdef VYX_TEST_COMPANIES
    QByteArray identity;
    for (const QString &file : {QCoreApplication::applicationFilePath(), gAppPath + QStringLiteral("DefDB.zip"),
                                gAppPath + QStringLiteral("DefDBDemoData.zip"), gAppPath + QStringLiteral("DefConfig.zip")}) {
        const QFileInfo info(file);
        identity += file.toUtf8() + ' ' + QByteArray::number(info.size()) + ' '
                    + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '\n';
    }
    const QString key = QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(16));
    return QStringLiteral(VYX_TEST_COMPANIES "/") + QFileInfo(QCoreApplication::applicationFilePath()).fileName()
           + QLatin1Char('-') + key + (demoData ? QStringLiteral("-demo") : QString());
#else
    Q_UNUSED(demoData);
    return QString();
#endif
}

void copyTree(const QString &from, const QString &to)
{
    fs::create_directories(fs::path(to.toStdString()));
    fs::copy(fs::path(from.toStdString()), fs::path(to.toStdString()), fs::copy_options::recursive);
    fs::permissions(fs::path(to.toStdString()), fs::status(fs::path(from.toStdString())).permissions());
}

// Whether a file of the company's folders names the test's own folder anywhere but in the
// database path of Config.ini, which a copy writes anew: a company that does is made afresh.
bool namesItsFolder(const QString &folder, const QByteArray &base)
{
    for (const auto &entry : fs::recursive_directory_iterator(fs::path(folder.toStdString()))) {
        if (!entry.is_regular_file())
            continue;
        QFile file(QString::fromStdString(entry.path().string()));
        if (!file.open(QIODevice::ReadOnly))
            return true;
        QByteArray content = file.readAll();
        if (QFileInfo(file).fileName().compare(QStringLiteral("Config.ini"), Qt::CaseInsensitive) == 0)
            content.replace(QByteArray("Database=") + gDatabasePath.toUtf8(), QByteArray());
        if (content.contains(base))
            return true;
    }
    return false;
}

void closeCompany()
{
    if (gFirmenDaten) {
        gFirmenDaten->Close();
        gFirmenDaten.reset();
    }
    mdlDezuzorurodu50::CloseDatabases();
}

// Keeps the company just made for the program's other tests, unless another test kept one
// first or the company names its folder.
void keepCompany(const QString &kept)
{
    if (kept.isEmpty() || QFileInfo::exists(kept))
        return;
    const QByteArray base = gBasePath.toUtf8();
    if (namesItsFolder(gFirmenPath, base) || namesItsFolder(gDatabasePath, base))
        return;
    const QString staging = kept + QStringLiteral(".") + QString::number(QCoreApplication::applicationPid());
    try {
        copyTree(gFirmenPath, staging + QStringLiteral("/Firma"));
        copyTree(gDatabasePath, staging + QStringLiteral("/Datenbank"));
    } catch (const fs::filesystem_error &) {
        QDir(staging).removeRecursively();
        return;
    }
    // Whole or not at all: the folder appears under its name complete; a test that kept one
    // at the same time keeps its own.
    if (std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(kept).constData()) != 0) {
        QDir(staging).removeRecursively();
        return;
    }
    // The companies of earlier builds of this program go.
    const QFileInfo keptInfo(kept);
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QLatin1Char('-');
    const QString current = keptInfo.fileName().left(program.size() + 16);
    for (const QFileInfo &other : keptInfo.dir().entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (other.fileName().startsWith(program) && !other.fileName().startsWith(current))
            QDir(other.absoluteFilePath()).removeRecursively();
    }
}

// The kept company copied into this test's data root as the templates would have made it.
bool takeKeptCompany(const QString &kept)
{
    if (kept.isEmpty() || !QFileInfo::exists(kept + QStringLiteral("/Datenbank")))
        return false;
    gFirmenName = QString::fromLatin1(CompanyName);
    gFirmenPath = gBasePath + gFirmenName + QLatin1Char('/');
    gDatabasePath = gBasePath + QStringLiteral("Firmen/") + gFirmenName + QLatin1Char('/');
    try {
        copyTree(kept + QStringLiteral("/Firma"), gFirmenPath);
        copyTree(kept + QStringLiteral("/Datenbank"), gDatabasePath);
    } catch (const fs::filesystem_error &) {
        QDir(gFirmenPath).removeRecursively();
        QDir(gDatabasePath).removeRecursively();
        return false;
    }
    gSystem->WriteProfileString(QStringLiteral("PATH"), QStringLiteral("Database"), gDatabasePath,
                                gFirmenPath + QStringLiteral("Config.ini"));
    return true;
}

} // namespace

void MailUeber(int port)
{
    const QString config = gFirmenPath + QStringLiteral("config.ini");
    for (const auto &[key, value] : {std::pair{"Server", QStringLiteral("127.0.0.1")}, {"Port", QString::number(port)},
                                     {"TLS", QStringLiteral("0")}, {"EMail", QStringLiteral("laden@sonnenschein.de")}})
        gSystem->WriteProfileString(QStringLiteral("SerienMail"), QString::fromLatin1(key), value, config);
}

void openStation(const QString &firmenPath, const QString &databasePath)
{
    gFirmenPath = firmenPath;
    gDatabasePath = databasePath;
    if (!mdlDezuzorurodu50::OpenMainDatabase())
        throw std::runtime_error("main database did not open");
    gFirmenDaten = std::make_shared<ado::Recordset>();
    gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                       ado::adLockOptimistic);
    signIn();
}

void FirmaTest::SetUp()
{
    const QString kept = keptCompanyFolder(m_demoData);
    if (!takeKeptCompany(kept)) {
        makeCompanyFromTemplates(QString::fromLatin1(CompanyName), m_demoData);
        openCompanyDatabases();
        openCompanyRow(true);
        ASSERT_TRUE(mdlDezuzorurodu50::RunSchemaUpgrade());
        mdlDezuzorurodu50::AddDatevKonten();
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=?, DatevKonto=?, NK_BN=?;"),
                             {true, 1600, 1});
        gConnection->Execute(QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Name, LoginName) VALUES (?, ?, ?);"),
                             {PersonalNr, QStringLiteral("Sonnenschein"), QString::fromLatin1(LoginName)});
        // Closed and opened again, as every other test of the program opens the kept copy.
        closeCompany();
        keepCompany(kept);
    }
    openCompanyDatabases();
    openCompanyRow(false);
    signIn();
    // The company's own template folder, as a started company has it (without the program's
    // templates: a test that prints copies what it needs). Left empty, a template written by a
    // designer or a report would land in the folder the tests run in.
    gFormularPath = gDatabasePath + QStringLiteral("Formulare/");
    QDir().mkpath(gFormularPath);
}

void FirmaTest::TearDown()
{
    gFormularPath.clear();
    gUser.reset();
    gUseGutscheinServer = false;
}

void FirmaTest::addArtikel(const QString &ean, std::optional<double> veMenge, std::optional<double> istBestand,
                           const QString &einheit)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, Einheit, VEMenge, IstBestand) "
                                        "VALUES (?, ?, ?, ?, ?);"),
                         {ean, QStringLiteral("Artikel ") + ean, einheit,
                          veMenge ? ado::Variant(*veMenge) : ado::Variant::null(),
                          istBestand ? ado::Variant(*istBestand) : ado::Variant::null()});
}

void FirmaTest::openInventur()
{
    gInventurPath = env.path(QStringLiteral("Inventur/"));
    QDir().mkpath(gInventurPath);
    ASSERT_TRUE(mdlDezuzorurodu50::CreateInventurDB());
    ASSERT_TRUE(mdlDezuzorurodu50::OpenInventurDB());
}

ado::Variant FirmaTest::value(ado::Connection &connection, const QString &sql, const ado::ParameterList &params)
{
    const auto rows = connection.Execute(sql, params);
    if (!rows || rows->Eof()) {
        ADD_FAILURE() << "no row: " << sql.toStdString();
        return {};
    }
    return rows->Fields(0).Value();
}

ado::Variant FirmaTest::value(const QString &sql, const ado::ParameterList &params)
{
    return value(*gConnection, sql, params);
}

void FirmaTest::expectArtikelSucheAsItsTriggersKeepIt()
{
    const auto all = [](const char *sql) { return vyxtest::rowValues(*gConnection, QString::fromUtf8(sql)); };
    EXPECT_TRUE(VyxRegeln::SuchStruktur::Vorhanden(*gConnection, ArtikelSucheSql));
    EXPECT_EQ(all("SELECT rowid, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3 "
                  "FROM vyx_ArtikelSuche ORDER BY rowid;"),
              all("SELECT rowid, jet_case(WarenGruppe, 0), jet_case(Bezeichnung, 0), jet_case(LangText, 0), "
                  "jet_case(Zusatz1, 0), jet_case(Zusatz2, 0), jet_case(Zusatz3, 0) "
                  "FROM tbArtikel ORDER BY rowid;"));
    EXPECT_EQ(all("SELECT Teil, Artikel FROM vyx_ArtikelScanCodes ORDER BY Artikel, Teil;"),
              all("SELECT DISTINCT Teil, Artikel FROM vyx_ArtikelScanCodeAbschnitte ORDER BY Artikel, Teil;"));
    gConnection->Execute(QStringLiteral("INSERT INTO vyx_ArtikelSuche (vyx_ArtikelSuche) VALUES ('integrity-check');"));
}

} // namespace firmatest
