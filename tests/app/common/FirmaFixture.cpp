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

#include <QDir>
#include <QStringList>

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
    makeCompanyFromTemplates(QStringLiteral("Laden"), m_demoData);
    openCompanyDatabases();
    openCompanyRow(true);
    ASSERT_TRUE(mdlDezuzorurodu50::RunSchemaUpgrade());
    mdlDezuzorurodu50::AddDatevKonten();
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=?, DatevKonto=?, NK_BN=?;"),
                         {true, 1600, 1});
    gConnection->Execute(QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Name, LoginName) VALUES (?, ?, ?);"),
                         {PersonalNr, QStringLiteral("Sonnenschein"), QString::fromLatin1(LoginName)});
    gFirmenDaten->Requery();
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
