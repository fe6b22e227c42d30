/*
 * Prepares a company for sale tests and reads back what the register made of them. Articles,
 * promotions and customers are inserted through gConnection, while the lines of the open sale are
 * read from tbBestellung through gOrderConnection. Input goes through the register's own fields
 * and enter routine, with passThrough on so that the real code runs. closeCompany and
 * reopenCompany form a pair around work on the closed company; between them kasse is null and must
 * not be used.
 */
#include "SaleFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"
#include "startup/ProgramSettings.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

#include <QLineEdit>

namespace registertest {

namespace {

// Keeps "not given" apart from zero: an empty optional is stored as NULL, 0.0 as 0.
ado::Variant orNull(const std::optional<double> &value)
{
    return value ? ado::Variant(*value) : ado::Variant::null();
}

} // namespace

void SaleTest::SetUp()
{
    RegisterTest::SetUp();
    // The FINANCE and PRESSE settings as a new company reads them (19 and 7 %, the press
    // codes, the accounts).
    mdlDezuzorurodu50::LoadFinanceConfig();
    // Must follow the base SetUp, which takes all rights away.
    gRechte.fill(true);
    gEnabledTaxFreeAtKasse = false;
    gDisabledRefreshDisplay = false;
    gDisabledSteuerSatzAtKasse = false;
    gVMPInstalled = false;
    gSQLServerActive = false;
    gKasseArtikel = KasseArtikelRecord{};
    gKasseKunde = KasseKundeRecord{};
    kasse = openKasse();
    // Switched on only after the load, so calls made to the plain doubles while loading are
    // recorded without running.
    kasse->passThrough = true;
}

// The values are bound by position, so a new column needs its placeholder and value at the same
// place. Flags are stored as -1 for true and 0 for false. The unit fills both Einheit and
// VEEinheit, and the deposit's text, rate, price and account are written even when IsPfand is 0.
void SaleTest::artikel(const ArtikelDaten &a)
{
    gConnection->Execute(
        QStringLiteral("INSERT INTO tbArtikel (EAN, PLU, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3, "
                       "Menge, Einheit, VEMenge, FileName, SteuerSatz, VKPreis1, VKPreis2, VKPreis3, EKPreis, Konto, "
                       "IstBestand, VEEinheit, IsPfand, PfandBezeichnung, PfandSteuerSatz, PfandVKPreis, PfandKonto, "
                       "IsLager, IsRabatt, IsNegativBuchung, IsPreisAngabe, IsSNAngabe, IsWiegeWare, ScanCodes) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?);"),
        {a.ean, a.plu, a.gruppe, a.bezeichnung, a.langText, a.zusatz1, a.zusatz2, a.zusatz3, orNull(a.menge),
         a.einheit, orNull(a.veMenge), a.fileName, a.steuerSatz, orNull(a.vk1), orNull(a.vk2), orNull(a.vk3),
         a.ekPreis, a.konto, a.istBestand, a.einheit, a.pfand ? -1 : 0, QStringLiteral("Pfand ") + a.bezeichnung,
         a.pfandSatz, a.pfandVK, QStringLiteral("1590"), a.lager ? -1 : 0, a.rabatt ? -1 : 0,
         a.negativBuchung ? -1 : 0, a.preisAngabe ? -1 : 0, a.snAngabe ? -1 : 0, a.wiegeWare ? -1 : 0,
         a.scanCodes});
}

// Creates a promotion with a single article and returns the ID of the detail row, not the
// AktionID. The AktionID is the row count plus one: with two promotions present the new one is 3,
// named "Aktion 3". That numbering relies on no promotion having been deleted.
qint32 SaleTest::preisAktion(const QString &ean, double preis, QDate beginn, QDate ende)
{
    const qint32 aktion = value(QStringLiteral("SELECT COUNT(*) FROM tbPreisAktion;")).toInt() + 1;
    gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktion (AktionID, Name, Beginn, Ende) VALUES (?, ?, ?, ?);"),
                         {aktion, QStringLiteral("Aktion %1").arg(aktion), beginn, ende});
    gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktionDetail (AktionID, EAN, AktionsPreis) VALUES (?, ?, ?);"),
                         {aktion, ean, preis});
    return value(QStringLiteral("SELECT MAX(ID) FROM tbPreisAktionDetail;")).toInt();
}

// Only the parameters vary; address and first name are the same for each customer, so tests should
// tell customers apart by number or name.
void SaleTest::kunde(qint32 nr, const QString &name, int preisGruppe, double rabatt, bool steuerBar, bool gesperrt)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Anrede, Name, Vorname, Strasse, PLZ, Ort, "
                                        "PreisGruppe, Rabatt, IsSteuerBar, IsGesperrt) "
                                        "VALUES (?, 'Herr', ?, 'Max', 'Hauptstr. 1', '12345', 'Musterstadt', ?, ?, ?, ?);"),
                         {nr, name, preisGruppe, rabatt, steuerBar ? -1 : 0, gesperrt ? -1 : 0});
}

// The driver library must be installed at this path for tests that use the voucher server.
const QString SaleTest::SqliteOdbcDriver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");

// GutscheinID has no default, so each insert must bring its own number. A voucher starts
// unblocked, and its RetoureDatum may stay NULL.
void SaleTest::createGutscheinDatabase(const QString &path)
{
    createDatabase(path, QStringLiteral("CREATE TABLE tbGutscheine (GutscheinID LONG NOT NULL PRIMARY KEY, PersonalNr LONG, "
                                        "PersonalName VARCHAR(50), Bezeichnung VARCHAR(100), LangText MEMO, "
                                        "Datum DATETIME, RetoureDatum DATETIME NULL, Betrag DOUBLE NULL, "
                                        "IsGesperrt BIT DEFAULT 0, SteuerSatz DOUBLE DEFAULT 0 NOT NULL);"));
}

// Puts a SQLite file in the server's place: the ODBC driver is swapped, and the file's path goes
// where the database name belongs. Pass the path given to createGutscheinDatabase.
void SaleTest::useGutscheinServer(const QString &path)
{
    ado::Connection::setSqlServerDriver(SqliteOdbcDriver);
    gUseGutscheinServer = true;
    gGutscheinSQLServer = QStringLiteral("localhost");
    gGutscheinSQLDatabaseName = path;
    gGutscheinSQLTrustedConnection = true;
}

// Both fields are overwritten before the enter routine runs, so nothing left from an earlier entry
// counts. setText sends no key events; tests of typing need showKasse instead.
void SaleTest::enter(const QString &text, const QString &mal)
{
    kasse->mal()->setText(mal);
    kasse->input()->setText(text);
    kasse->cmdEnter_Click();
}

ado::Variant SaleTest::line(int index, const char *column)
{
    // Qualified because the parameter column hides the method of the same name.
    const std::vector<ado::Variant> values = SaleTest::column(column);
    // The index counts from 0 in BestellID order: with two lines, 1 is the second and 2 is out of
    // range. That fails the test but returns an empty Variant, so the test runs on.
    if (index < 0 || index >= int(values.size())) {
        ADD_FAILURE() << "no line " << index;
        return {};
    }
    return values[std::size_t(index)];
}

// The name is put into the SQL text, as a column can't be bound as a parameter. Sorting by
// BestellID makes the positions agree between calls for different columns.
std::vector<ado::Variant> SaleTest::column(const char *column)
{
    std::vector<ado::Variant> values;
    const auto rows = gOrderConnection->Execute(
        QStringLiteral("SELECT %1 FROM tbBestellung ORDER BY BestellID;").arg(QString::fromLatin1(column)));
    for (; rows && !rows->Eof(); rows->MoveNext())
        values.push_back(rows->Fields(0).Value());
    return values;
}

// Counts rows in the database, whereas the register double's BestellungCount returns a number set
// by the test.
int SaleTest::lineCount()
{
    return int(column("BestellID").size());
}

// The text as displayed, not a sum worked out from the table, so it also shows whether the
// register refreshed its display.
QString SaleTest::total() const
{
    return kasse->findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevGesamt"))->text();
}

void SaleTest::closeCompany()
{
    // Cleared first, because the register dies with the main window. Windows and recordsets are
    // let go before the databases they use are closed.
    kasse = nullptr;
    main.reset();
    flushDeletes();
    gUser.reset();
    if (gFirmenDaten) {
        gFirmenDaten->Close();
        gFirmenDaten.reset();
    }
    mdlDezuzorurodu50::CloseDatabases();
}

// Rebuilds in dependency order: databases, company row, user, main window, register. Rights and
// the other settings made in SetUp are not set again here.
void SaleTest::reopenCompany()
{
    openCompanyDatabases();
    openCompanyRow();
    gUser = std::make_shared<ado::Recordset>();
    gUser->Open(QStringLiteral("SELECT * FROM tbPersonal WHERE PersonalNr=?;"), gConnection, ado::adOpenStatic,
                ado::adLockReadOnly, {firmatest::PersonalNr});
    main = std::make_unique<frmMDIMain>();
    // Cleared so that loadKasse's check proves this load and not an earlier one.
    gKasseLoaded = false;
    kasse = loadKasse();
    kasse->passThrough = true;
}

} // namespace registertest
