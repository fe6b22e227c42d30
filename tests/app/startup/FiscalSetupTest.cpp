/*
 * Runs SetupFiscalMode, and in some tests SetupReceiptOutput, on companies made from the templates
 * and checks what they leave behind: the mode flags, Config.ini, the DEP file, the printer
 * templates and the messages shown. A test first arranges the RSVKActive column, the ini values
 * and the RKSV services, then queues the dialogs it expects, and then calls the set-up. The
 * earlier tests use a fake unit whose outcomes are plain fields, the later ones the RKSV module
 * with its software unit. The unit lives in the global gDEPAT, which the module tests reset to
 * stand for a new program start.
 */
#include "StartupFixture.h"

#include "common/BuchungSignatur.h"
#include "common/Globals.h"
#include "startup/CompanyDatabases.h"
#include "startup/DEPAT.h"
#include "rksv/RksvDEPAT.h"
#include "rksv/RksvModule.h"
#include "RksvVerifier.h"
#include "ScriptedSignatureUnit.h"
#include "startup/FiscalSetup.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <CSystem.h>
#include <Connection.h>
#include <GermanFormat.h>
#include <InstallationSecret.h>
#include <Recordset.h>

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace startuptest;
using namespace mdlDezuzorurodu50;
using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;

namespace {

// The RKSV unit as the start-up sees it, with the outcomes a test sets.
class FakeDepat final : public DEPAT
{
public:
    void setSQLServerActive(bool) override {}
    bool Initialize() override { return initializes; }
    // The text is the same whatever happened; the test without a card expects it word for word in
    // the message.
    QString ErrorMessage() const override { return QStringLiteral("Keine Signaturkarte im Kartenleser."); }
    void SetAesKey(const QString &key) override { aesKey = key; }
    QString GetAesKey() override { return aesKey; }
    QString KassenID() const override { return kassenID; }
    void setKassenID(const QString &id) override { kassenID = id; }
    // The slots follow the order of these five setters: 0 Null, 1 Normal, 2 Ermaessigt1, 3
    // Ermaessigt2, 4 Besonders. Tests read the rates by these indexes.
    void setSteuerSatz_Null(double rate) override { rates[0] = rate; }
    void setSteuerSatz_Normal(double rate) override { rates[1] = rate; }
    void setSteuerSatz_Ermaessigt1(double rate) override { rates[2] = rate; }
    void setSteuerSatz_Ermaessigt2(double rate) override { rates[3] = rate; }
    void setSteuerSatz_Besonders(double rate) override { rates[4] = rate; }
    void OpenDEP() override { ++opened; }
    // Reports open only after OpenDEP was called at least once, so a start-up that skips that call
    // finds the DEP closed even when opens is true.
    bool DEPIsOpen() const override { return opens && opened > 0; }
    bool StartBelegExist() const override { return startBelegExists; }
    // An empty result means success, anything else is the reason for the failure. On a failure
    // startBeleg keeps its former value, so a test that uses the unit several times clears it in
    // between.
    QString CreateStartBeleg(const QString &date, const QString &time) override
    {
        if (startBelegFailure.isEmpty())
            startBeleg = date + QLatin1Char(' ') + time;
        return startBelegFailure;
    }
    bool Active() const override { return active; }
    void setActive(bool on) override { active = on; }
    bool AusserBetrieb() const override { return outOfService; }

    bool initializes = true;
    bool opens = true;
    bool startBelegExists = true;
    bool outOfService = false;
    bool active = false;
    int opened = 0;
    QString aesKey;
    QString kassenID;
    QString startBeleg;
    QString startBelegFailure;
    // -1 marks a rate that was never set, since 0 is a real rate.
    double rates[5] = {-1, -1, -1, -1, -1};
};

class FiscalSetupTest : public StartupTest
{
protected:
    FiscalSetupTest()
    {
        makeCompanyFromTemplates(QStringLiteral("LADEN"));
        openCompanyDatabases();
        openCompanyRow(true);
        // The set-up puts its printer templates here, and the tests list this directory to see
        // which ones arrived.
        gFormularPath = gDatabasePath + QStringLiteral("Formulare/");
        QDir().mkpath(gFormularPath);
        gAppName = QStringLiteral("Vyx Group Tessaro");
        // Globals outlive a test, so the flags are set anew for each one. gTSEActive begins as
        // true so that an Austrian start can be seen switching it off.
        gKasseActive = gRKSVActive = false;
        gTSEActive = true;
    }
    ~FiscalSetupTest() override
    {
        // The printer object, the unit and the services are globals too. The service functions
        // hold a pointer to this fixture, so they have to be gone before it is.
        gOpos.reset();
        gDEPAT.reset();
        SetRksvServices({});
        SetBuchungSignatur(nullptr);
    }

    // The tests use three values: -1 for a company that was not asked for its country yet, 0 for
    // the German mode and 1 for the Austrian one. The value is written through the open company
    // row, so gFirmenDaten must be open.
    void setRsvkActive(int value)
    {
        gFirmenDaten->Fields("RSVKActive") = value;
        gFirmenDaten->Update();
    }
    // The Austrian mode with the unit the test holds.
    void austrianUnit()
    {
        setRsvkActive(1);
        // The first function hands out the shared unit, so the test can still look at it after the
        // start-up took it. The second stands in for the import: it counts its calls and returns
        // an empty string, with which the start-up goes on and opens the register.
        SetRksvServices({[this] { return unit; }, [this] {
                             ++imported;
                             return QString();
                         }});
    }
    QString ini(const QString &file, const QString &section, const QString &key) const
    {
        return gSystem->ReadProfileString(section, key, gFirmenPath + file);
    }
    QString config(const QString &section, const QString &key) const { return ini("Config.ini", section, key); }
    void setConfig(const QString &section, const QString &key, const QString &value)
    {
        gSystem->WriteProfileString(section, key, value, gFirmenPath + "Config.ini");
    }
    // The name carries the computer name, which the tests also expect as the register ID.
    QString depFile() const { return gFirmenPath + "dbDEP_" + gSystem->ComputerName() + ".mdb"; }
    void addBooking()
    {
        // Dated three days back and booked on this computer, so that it counts as an earlier
        // booking of this register.
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegTyp, BelegNr, ZahlArt, Datum, Maschine) "
                                            "VALUES ('BN', 1, 'BAR', ?, ?);"),
                             {ado::Variant(QDate::currentDate().addDays(-3)), ado::Variant(gSystem->ComputerName())});
    }

    std::shared_ptr<FakeDepat> unit = std::make_shared<FakeDepat>();
    int imported = 0;
};

// A key as the registration data carry it: 32 bytes in Base64.
bool isAesKey(const QString &text)
{
    // 32 bytes make 11 groups of four characters, 44 in all. The length is checked as well because
    // fromBase64 skips characters that are not Base64, so a longer text could still decode to 32
    // bytes.
    return QByteArray::fromBase64(text.toLatin1()).size() == 32 && text.size() == 44;
}

const QString CountryQuestion = QStringLiteral("Wird die ausgewählte Firma in Österreich verwendet?");
const QString RksvTitle = QStringLiteral("RKSV Sicherheitseinrichtung");

} // namespace

TEST_F(FiscalSetupTest, TheCountryQuestionIsAskedOnceAndStartsInGermanModeEitherWay)
{
    // A printer type that differs from Deaktiviert, so the switch on a yes can be told from the
    // unchanged value on a no.
    gSystem->WriteProfileString("BonDrucker", "Type", "Epson TM-T88", gFirmenPath + "OposConfig.ini");
    // The no has to come first: the yes overwrites the printer type, and the no case expects it
    // untouched.
    for (const int answer : {vbNo, vbYes}) {
        // Each pass starts as an unasked company without a DEP file; otherwise the second pass
        // would not be asked.
        setRsvkActive(-1);
        QFile::remove(depFile());
        dialogs.expectMessage(gAppName, CountryQuestion, answer);
        if (answer == vbYes)
            dialogs.expectMessage(RksvTitle, QStringLiteral("ACHTUNG: Die Aktivierung der technischen Sicherheitseinrichtung"), vbOK);
        SetupFiscalMode(QString());
        const bool austria = answer == vbYes;
        // The column ends at 0 even after a yes. The answer shows in the country code, the DEP
        // file and the printer type instead, and no unit is created yet.
        EXPECT_EQ(firstValue(*gConnection, "SELECT RSVKActive FROM tbFirmenDaten"), QStringLiteral("0"));
        EXPECT_EQ(config("TSE", "CountryCode"), austria ? QStringLiteral("AT") : QStringLiteral("DE"));
        EXPECT_EQ(gCountryCode, config("TSE", "CountryCode"));
        EXPECT_EQ(QFileInfo::exists(depFile()), austria);
        EXPECT_EQ(ini("OposConfig.ini", "BonDrucker", "Type"), austria ? QStringLiteral("Deaktiviert") : QStringLiteral("Epson TM-T88"));
        EXPECT_FALSE(gRKSVActive);
        EXPECT_FALSE(gDEPAT);
    }
    // Asked: no question any more.
    SetupFiscalMode(QString());
    // One question for the no, a question and a warning for the yes, and nothing for the call just
    // above.
    EXPECT_EQ(dialogs.requests().size(), 3u);
}

TEST_F(FiscalSetupTest, GermanRegisterBookingsNeedTheDeclaredExemption)
{
    setRsvkActive(0);
    // Spaces around the value are ignored and nothing but 1 opens the register. The refused values
    // after the allowed ones also show that a flag set by an earlier call is cleared again.
    const struct
    {
        const char *value;
        bool allowed;
    } cases[] = {{"", false}, {"1", true}, {" 1 ", true}, {"0", false}, {"ja", false}};
    for (const auto &c : cases) {
        setConfig("GLOBAL", "EnabledNonTSEKasse", QString::fromLatin1(c.value));
        SetupFiscalMode(QString());
        EXPECT_EQ(gKasseActive, c.allowed) << '"' << c.value << '"';
        EXPECT_FALSE(gRKSVActive);
    }
    // The checks below dereference gOpos, so the test stops here if the set-up did not create it.
    ASSERT_TRUE(gOpos);
    EXPECT_EQ(gOpos->ConfigFileName(), gFirmenPath + "OposConfig.ini");
    EXPECT_EQ(gOpos->Printer()->TemplateFilename_Gutschein(), gFormularPath + "Gutschein_WinPrinter.crd");
    EXPECT_EQ(gOpos->Printer()->TemplateFilename_KassenAbschluss(), gFormularPath + "KassenAbschluss_WinPrinter.lst");
}

TEST_F(FiscalSetupTest, ReceiptOutputTakesTheTseTemplatesAndTheDefaultFormSwitch)
{
    setRsvkActive(0);
    // This call has to come before SetupReceiptOutput: the printer object gOpos that the checks
    // below use is there after it.
    SetupFiscalMode(QString());
    // A template of the company in another letter case stays as it is.
    QFile own(gFormularPath + "KASSENBONTSE_WINPRINTER.LST");
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("eigene Vorlage");
    own.close();

    // A null entry leaves the ini value alone, and as the first case it meets a file without that
    // key: the switch is then stored as 0. An unusable x is replaced by 0 as well, while " 1"
    // counts as 1.
    const struct
    {
        const char *stored;
        bool formular;
        const char *afterwards;
    } cases[] = {{nullptr, false, "0"}, {"x", false, "0"}, {"0", false, "0"}, {" 1", true, "1"}};
    for (const auto &c : cases) {
        if (c.stored)
            setConfig("GLOBAL", "TSEDefaultBelegFormular", QString::fromLatin1(c.stored));
        SetupReceiptOutput();
        EXPECT_EQ(gTSEDefaultBelegFormular, c.formular) << (c.stored ? c.stored : "missing");
        EXPECT_EQ(config("GLOBAL", "TSEDefaultBelegFormular").trimmed(), QString::fromLatin1(c.afterwards));
    }
    EXPECT_TRUE(gTSEActive);
    EXPECT_TRUE(gOpos->TSE_Active());
    // The path is in the program's own spelling, although the file on disk is written in capitals.
    EXPECT_EQ(gOpos->Printer()->TemplateFilename_Kassenbon(), gFormularPath + "KassenbonTSE_WinPrinter.lst");
    // The receipt template is listed once, in the company's spelling. Had the search minded letter
    // case, a second file would stand beside it; Austrian templates must not appear either.
    const QStringList templates = QDir(gFormularPath).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(templates, (QStringList{"Gutschein_WinPrinter.crd", "KASSENBONTSE_WINPRINTER.LST",
                                      "KassenAbschluss_WinPrinter.lst", "QuittungTSE.lst"}));
    EXPECT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("eigene Vorlage"));
}

TEST_F(FiscalSetupTest, WithoutTheRksvModuleAnAustrianCompanyStartsWithTheRegisterClosed)
{
    setRsvkActive(1);
    // No services were set in this test, so the start-up finds no module and says so.
    dialogs.expectMessage(RksvTitle, QStringLiteral("nicht zur Verfügung"), vbOK);
    SetupFiscalMode(QString());
    SetupReceiptOutput();
    // The company counts as Austrian even without a unit: the mode is on, but the register stays
    // closed.
    EXPECT_TRUE(gRKSVActive);
    EXPECT_FALSE(gKasseActive);
    EXPECT_FALSE(gTSEActive);
    EXPECT_TRUE(gOpos->RSVK_Active());
    EXPECT_FALSE(gOpos->TSE_Active());
    EXPECT_FALSE(gOpos->RSVK_DefaultQRCodePicture().isNull());
    EXPECT_EQ(gOpos->Printer()->TemplateFilename_Kassenbon(), gFormularPath + "Kassenbon_WinPrinter_AT.lst");
    EXPECT_EQ(gOpos->Printer()->TemplateFilename_StartBeleg(), gFormularPath + "StartBeleg_AT.crd");
    // Six Austrian templates and the four German ones, which are put there in this mode too.
    for (const char *name : {"Kassenbon_WinPrinter_AT.lst", "StartBeleg_AT.crd", "EndBeleg_AT.crd", "MonatsBeleg_AT.crd",
                             "JahresBeleg_AT.crd", "Quittung_AT.lst", "KassenbonTSE_WinPrinter.lst", "QuittungTSE.lst",
                             "KassenAbschluss_WinPrinter.lst", "Gutschein_WinPrinter.crd"})
        EXPECT_TRUE(QFileInfo::exists(gFormularPath + name)) << name;
    // The test stores no rate, so this one was filled in by the set-up.
    EXPECT_EQ(config("RKSV", "SteuerSatz_Normal"), QStringLiteral("20"));
}

TEST_F(FiscalSetupTest, AnAustrianRegisterFollowsItsSignatureUnit)
{
    austrianUnit();

    // No card: A2 with the unit's reason; rates and register ID are set, no key is made.
    unit->initializes = false;
    dialogs.expectMessage(RksvTitle, QStringLiteral("Keine Signaturkarte im Kartenleser."), vbOK);
    SetupFiscalMode(QString());
    EXPECT_TRUE(gRKSVActive);
    EXPECT_FALSE(gKasseActive);
    EXPECT_FALSE(unit->active);
    // Without a working unit the start-up does not even try to open the DEP.
    EXPECT_EQ(unit->opened, 0);
    EXPECT_EQ(config("RKSV", "AES-256"), QString());
    EXPECT_EQ(unit->aesKey, QString());
    EXPECT_EQ(unit->kassenID, gSystem->ComputerName());
    EXPECT_EQ(unit->rates[1], 20);
    EXPECT_EQ(unit->rates[2], 10);

    // Card present, a plain key typed into Config.ini, a DEP that does not open: A3. The key
    // is taken and stored protected at once.
    const QString key = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
    unit->initializes = true;
    unit->opens = false;
    // The spaces around the key must not reach the unit: the check below compares with the bare
    // key.
    setConfig("RKSV", "AES-256", QStringLiteral("  ") + key + QStringLiteral("  "));
    dialogs.expectMessage(RksvTitle, QStringLiteral("Das System konnte das DEP - Datenerfassungsprotokoll nicht öffenen."), vbOK);
    SetupFiscalMode(QString());
    EXPECT_EQ(unit->aesKey, key) << "a stored key is handed over, never replaced";
    EXPECT_TRUE(InstallationSecret::IsProtected(config("RKSV", "AES-256")));
    // Revealing the stored text gives back the very key that was typed in, so protecting it did
    // not change it.
    EXPECT_EQ(InstallationSecret::Reveal(config("RKSV", "AES-256")), key);
    EXPECT_FALSE(unit->active);
    EXPECT_FALSE(gKasseActive);

    // All well with a start receipt in the DEP; out of service keeps the register's flag.
    unit->opens = true;
    unit->outOfService = true;
    // No dialog is queued for this start, since the stored key, the DEP and the start receipt are
    // all in order.
    SetupFiscalMode(QString());
    EXPECT_TRUE(gKasseActive);
    EXPECT_FALSE(unit->active);
    // The DEP already holds a start receipt, so a second one must not be made.
    EXPECT_TRUE(unit->startBeleg.isEmpty());
    EXPECT_EQ(InstallationSecret::Reveal(config("RKSV", "AES-256")), key);
}

TEST_F(FiscalSetupTest, AKeyTheRegisterCannotUseKeepsItClosed)
{
    austrianUnit();
    struct Case
    {
        const char *name;
        QString stored;
        bool startBelegExists;
        const char *message;
    };
    // All three cases have a start receipt in the DEP. A new key could not continue those records,
    // so the start-up has to stop with a message instead of making one.
    const Case cases[] = {
        {"not a key", QStringLiteral("GESPEICHERT=="), true, "ist kein gültiger Schlüssel"},
        {"another installation's", QStringLiteral("{AES256}AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"), true,
         "Installation.key"},
        {"none while records exist", QString(), true, "bereits signierte Belege"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setConfig("RKSV", "AES-256", c.stored);
        unit->startBelegExists = c.startBelegExists;
        // Cleared so that the check below shows what this start handed over, not a former case.
        unit->aesKey.clear();
        dialogs.expectMessage(RksvTitle, QString::fromUtf8(c.message), vbOK);
        SetupFiscalMode(QString());
        EXPECT_FALSE(gKasseActive);
        EXPECT_FALSE(unit->active);
        EXPECT_EQ(unit->aesKey, QString());
        EXPECT_EQ(config("RKSV", "AES-256"), c.stored) << "no key is made";
        EXPECT_TRUE(unit->startBeleg.isEmpty());
    }
}

TEST_F(FiscalSetupTest, ANewAustrianRegisterGetsItsStartReceiptOrImportsEarlierBookings)
{
    austrianUnit();
    unit->startBelegExists = false;
    // The first text belongs to a start receipt made at once, the second to one that came with the
    // import.
    const QString p1 = QStringLiteral("erst nach Bestätigung des Startbeleges durch FinanzOnline");
    const QString p2 = QStringLiteral("ob der Startbeleg nachgereicht werden kann.");

    // No bookings: at once, with today's date, after the new key is stored protected.
    dialogs.expectMessage(RksvTitle, p1, vbOK);
    // The command line asks for the import, but without bookings there is nothing to take over, so
    // the plain start receipt is made.
    SetupFiscalMode(QStringLiteral("/IMPORT_RKSV"));
    // The unit joins date and time with a space, so the text begins with the date.
    EXPECT_TRUE(unit->startBeleg.startsWith(GermanFormat::Format(QDate::currentDate(), QStringLiteral("dd.mm.yyyy"))));
    EXPECT_TRUE(gKasseActive);
    EXPECT_TRUE(isAesKey(unit->aesKey));
    EXPECT_TRUE(InstallationSecret::IsProtected(config("RKSV", "AES-256")));
    EXPECT_EQ(InstallationSecret::Reveal(config("RKSV", "AES-256")), unit->aesKey);

    // A start receipt that was not written: the reason, the register stays closed.
    unit->startBelegFailure = QStringLiteral("Die Signatureinheit hat den Beleg nicht signiert.");
    dialogs.expectMessage(RksvTitle, QStringLiteral("Die Signatureinheit hat den Beleg nicht signiert."), vbOK);
    SetupFiscalMode(QString());
    EXPECT_FALSE(gKasseActive);
    // The key stored by the start before is still there; the failed receipt alone keeps the unit
    // inactive.
    EXPECT_FALSE(unit->active);
    unit->startBelegFailure.clear();

    // From here on there is one earlier booking, which is what makes the start-up ask about an
    // import.
    addBooking();
    // The switch works in either letter case, but only when it is the whole command line: with /X
    // behind it no question comes. A no leads to the ordinary start receipt.
    const struct
    {
        const char *commandLine;
        int answer; // 0: no question
        bool imports;
    } cases[] = {{"/import_rksv", vbYes, true}, {"/IMPORT_RKSV", vbNo, false}, {"/IMPORT_RKSV /X", 0, false}, {"", 0, false}};
    for (const auto &c : cases) {
        unit->startBeleg.clear();
        imported = 0;
        if (c.answer)
            dialogs.expectMessage(QStringLiteral("RKSV - Datenerfassungsprotokoll"), QStringLiteral("befinden sich 1 RKSV relevante Buchungen"),
                                  c.answer);
        dialogs.expectMessage(RksvTitle, c.imports ? p2 : p1, vbOK);
        SetupFiscalMode(QString::fromLatin1(c.commandLine));
        EXPECT_EQ(imported, c.imports ? 1 : 0) << c.commandLine;
        // Just one of the two happens: either the import runs or the start-up makes the receipt
        // itself.
        EXPECT_EQ(unit->startBeleg.isEmpty(), c.imports) << c.commandLine;
        EXPECT_TRUE(gKasseActive) << c.commandLine;
    }
}

// RKSV: "/IMPORT_RKSV" signs the register's earlier bookings through the import window; an
// import that fails writes nothing, keeps the register closed and is offered again.
TEST_F(FiscalSetupTest, TheRksvModuleImportsEarlierBookingsOrOffersTheImportAgain)
{
    setRsvkActive(1);
    rksv::InstallRksvModule();
    addBooking();
    // A line at a rate in no slot: the import fails as a whole.
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, SteuerSatz, GesamtPreisBrutto) "
                                        "SELECT MAX(BuchungID), '4711', 7, 10 FROM tbBuchung"));
    const QString question = QStringLiteral("befinden sich 1 RKSV relevante Buchungen");
    dialogs.expectMessage(QStringLiteral("RKSV - Datenerfassungsprotokoll"), question, vbYes);
    dialogs.expectMessage(RksvTitle, QStringLiteral("Der Steuersatz 7 % ist keinem RKSV-Steuersatz zugeordnet."), vbOK);
    SetupFiscalMode(QStringLiteral("/IMPORT_RKSV"));
    EXPECT_FALSE(gKasseActive);
    // The DEP file and its table exist, yet not even a start receipt was kept from the failed
    // import.
    EXPECT_EQ(sqliteShell(depFile(), QStringLiteral("SELECT COUNT(*) FROM tbDEP"), false), QStringList{QStringLiteral("0")});

    // With 20 percent the same line fits the normal rate, so the import can now succeed.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET SteuerSatz = 20"));
    // Drops the unit so that the next call builds a new one, as a restarted program would.
    gDEPAT.reset();
    // The same question with the same count shows that the failed import did not mark the booking
    // as done.
    dialogs.expectMessage(QStringLiteral("RKSV - Datenerfassungsprotokoll"), question, vbYes);
    dialogs.expectMessage(RksvTitle, QStringLiteral("ob der Startbeleg nachgereicht werden kann."), vbOK);
    SetupFiscalMode(QStringLiteral("/IMPORT_RKSV"));
    EXPECT_TRUE(gKasseActive);
    // The start receipt takes number 1 with an amount of zero, and the earlier booking follows as
    // number 2 with its 10 in the normal slot.
    EXPECT_EQ(sqliteShell(depFile(), QStringLiteral("SELECT RSVK_BelegNr, RSVK_BelegTyp, RSVK_Betrag_Normal FROM tbDEP "
                                                    "ORDER BY ID"),
                          false),
              (QStringList{QStringLiteral("1|SB|0.0"), QStringLiteral("2|BB|10.0")}));
}

namespace {

// A register ID the field separator of the signed data string would cut.
class UnderscoreDepat final : public RksvDEPAT
{
public:
    // The suffix is added to whatever ID the start-up sets, so a register LADEN becomes LADEN_2.
    void setKassenID(const QString &kassenID) override { RksvDEPAT::setKassenID(kassenID + QStringLiteral("_2")); }
};

// The module's unit with readiness steps scripted around the register's software unit.
std::shared_ptr<DEPAT> scriptedDepat(const char *step, int code)
{
    // The unit gets a function that builds its signature unit from the register ID. The one given
    // here wraps the register's own software unit and scripts a single readiness step to answer
    // with the given code.
    auto unit = std::make_shared<RksvDEPAT>([step, code](const QString &kassenId) {
        QString failure;
        auto made = std::make_unique<rksvtest::ScriptedSignatureUnit>(RksvDEPAT::RegisterSoftwareUnit(kassenId, true, &failure));
        made->script(QString::fromLatin1(step), code);
        return made;
    });
    // The same object goes to SetBuchungSignatur and back to the caller, so both places work with
    // one unit.
    SetBuchungSignatur(unit);
    return unit;
}

} // namespace

// RKSV: the start-up through the module and the register's own software unit, each case on a
// company of its own: what a state of key, unit and DEP leads to, the message, whether the
// register opens, and that no key is made where a chain needs the one it was started with.
TEST_F(FiscalSetupTest, TheRksvStartUpAcrossTheStatesOfKeyUnitAndDep)
{
    const QString firstMessage = QStringLiteral("Es wurde ein Startbeleg für diese Kasse erstellt.");
    const QString foreignKey = QStringLiteral("{AES256}AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    const QString depFailure = QStringLiteral("Das System konnte das DEP - Datenerfassungsprotokoll nicht öffenen.");
    // A start that found a new register: its start receipt and its key.
    const auto firstStart = [&] {
        dialogs.expectMessage(RksvTitle, firstMessage, vbOK);
        SetupFiscalMode(QString());
        gDEPAT.reset();
    };
    // Changes the DEP behind the program's back. The statements return no rows, so any output from
    // the shell is an error and fails the test.
    const auto dep = [this](const QString &sql) { EXPECT_EQ(sqliteShell(depFile(), sql, true), QStringList()); };
    // Replaces only the function that creates the unit. The import is taken from the installed
    // services, so the module has to be installed first.
    const auto services = [](std::function<std::shared_ptr<DEPAT>()> create) {
        rksv::InstallRksvModule();
        SetRksvServices({std::move(create), InstalledRksvServices().ShowRSVKImport});
    };
    // What Config.ini [RKSV] AES-256 holds afterwards.
    enum class Key { None, AsArranged, Protected };
    // A case runs arrange on its fresh company and then one start. The field opens is what the
    // unit's Active must say afterwards, and records lists the DEP rows as number and type, such
    // as 1|SB.
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString message; // empty: none besides those of arrange
        bool opens;
        QStringList records;
        Key key;
    };
    // The same text serves as the case's name and as its expected message. The inner functions
    // copy what they use, because step and code are gone by the time arrange runs. A unit that is
    // not ready must leave neither a record nor a key.
    const auto readiness = [&](const char *step, int code, const char *text) {
        return Case{text, [=] { services([=] { return scriptedDepat(step, code); }); },
                    QString::fromUtf8(text), false, {}, Key::None};
    };
    const Case cases[] = {
        {"first start", [] {}, firstMessage, true, {"1|SB"}, Key::Protected},
        {"second start", firstStart, QString(), true, {"1|SB"}, Key::Protected},
        {"a plain key typed in",
         [&] {
             firstStart();
             // Puts the register's own key back in plain form, so the next start has to protect it
             // again without changing it.
             setConfig("RKSV", "AES-256", InstallationSecret::Reveal(config("RKSV", "AES-256")));
         },
         QString(), true, {"1|SB"}, Key::Protected},
        {"no key while records exist",
         [&] {
             firstStart();
             // Removes the key while the start receipt stays, so a new key would not match the
             // record already made.
             setConfig("RKSV", "AES-256", QString());
         },
         QStringLiteral("bereits signierte Belege"), false, {"1|SB"}, Key::None},
        {"a key this installation cannot reveal",
         [&] {
             firstStart();
             // The start-up must leave this text as it is, even though it cannot read it.
             setConfig("RKSV", "AES-256", foreignKey);
         },
         QStringLiteral("Installation.key"), false, {"1|SB"}, Key::AsArranged},
        {"a key this installation cannot reveal, no record yet", [&] { setConfig("RKSV", "AES-256", foreignKey); },
         QStringLiteral("Installation.key"), false, {}, Key::AsArranged},
        readiness("CheckSoftware", 2, "DEPAT.CheckSoftware() - Registry Einträge des a.sign Client fehlen."),
        readiness("Initialize", 3,
                  "DEPAT.InitObject() - a.sign Client kann nicht initialisiert werden oder wurde schon initialisiert."),
        readiness("CheckCard", 2, "DEPAT.CheckKarte() - Es wurde keine RKSV Chip Karte in den Kartenleser eingelegt."),
        readiness("LoadInfo", 2, "DEPAT.LoadInfo() - Fehler im a.sign Client."),
        readiness("CheckCard", rksvtest::ScriptedSignatureUnit::Throws,
                  "DEPAT.CheckKarte() - Der Kartenleser antwortet nicht."),
        // The unit's readiness already looks into the DEP (no new unit for a register with a
        // record): a DEP it cannot read stops it there, naming the file.
        {"a DEP that cannot open", [&] { QDir().mkpath(depFile()); }, QStringLiteral("dbDEP_"), false, {}, Key::None},
        {"a DEP that is no database",
         [&] {
             // A file full of the letter x has no SQLite header, so it exists but cannot be read
             // as a database.
             QFile file(depFile());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(4096, 'x'));
         },
         QStringLiteral("Nicht erkennbares Datenbankformat"), false, {}, Key::None},
        {"a DEP with a gap",
         [&] {
             firstStart();
             // Copies record 1 under number 3. The DEP then has two records numbered 1 and 3,
             // where two records have to be 1 and 2.
             dep(QStringLiteral("INSERT INTO tbDEP (RSVK_KassenID, RSVK_BelegNr, RSVK_BelegTyp, RSVK_DEPCode) SELECT "
                                "RSVK_KassenID, 3, 'BB', RSVK_DEPCode FROM tbDEP"));
         },
         QStringLiteral("laufen nicht lückenlos von 1 bis 2"), false, {"1|SB", "3|BB"}, Key::Protected},
        {"a DEP whose last record lacks its signature",
         [&] {
             firstStart();
             // Empties the signed data of the start receipt, which is also the last record.
             dep(QStringLiteral("UPDATE tbDEP SET RSVK_DEPCode = ''"));
         },
         QStringLiteral("fehlt sein signierter Datensatz"), false, {"1|SB"}, Key::Protected},
        {"an end receipt last",
         [&] {
             // Not done through firstStart, because that drops the unit and AusserBetriebNehmen
             // runs here while it is still in place. The unit is reset afterwards, and the end
             // receipt becomes record 2.
             dialogs.expectMessage(RksvTitle, firstMessage, vbOK);
             SetupFiscalMode(QString());
             dialogs.expectMessage(RksvTitle, QStringLiteral("jetzt Außer-Betrieb nehmen?"), vbYes);
             dialogs.expectMessage(RksvTitle, QStringLiteral("erfolgreich Außer-Betrieb genommen"), vbOK);
             rksv::AusserBetriebNehmen();
             gDEPAT.reset();
         },
         QString(), false, {"1|SB", "2|EB"}, Key::Protected},
        {"a register ID with \"_\"",
         [&] {
             // Registers the unit in both places, as scriptedDepat does, but with the changed
             // register ID.
             services([] {
                 auto unit = std::make_shared<UnderscoreDepat>();
                 SetBuchungSignatur(unit);
                 return std::shared_ptr<DEPAT>(unit);
             });
         },
         QStringLiteral("DEPAT.Initialize() - Die RKSV-KassenID"), false, {}, Key::None},
    };
    int company = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Everything that may still hold on to the last company is released before its databases
        // close: the unit, the booking signature and the company row.
        gDEPAT.reset();
        SetBuchungSignatur(nullptr);
        if (gFirmenDaten) {
            gFirmenDaten->Close();
            gFirmenDaten.reset();
        }
        CloseDatabases();
        // A new name for each case, AT1, AT2 and so on, so no key or DEP carries over.
        makeCompanyFromTemplates(QStringLiteral("AT%1").arg(++company));
        openCompanyDatabases();
        openCompanyRow(true);
        setRsvkActive(1);
        // Installed again for each case, because a former one may have put its own services in
        // place.
        rksv::InstallRksvModule();
        c.arrange();
        // Read after arrange, so this is the key text that the start under test finds.
        const QString arranged = config("RKSV", "AES-256");
        // Queued after arrange, whose own starts use up the messages they queued themselves.
        if (!c.message.isEmpty())
            dialogs.expectMessage(RksvTitle, c.message, vbOK);
        SetupFiscalMode(QString());
        // A message that was expected but not shown stays pending, so this also covers those
        // queued by arrange.
        EXPECT_EQ(dialogs.pending(), 0u);
        // The unit is there even when the register stays closed; the lines below dereference it.
        ASSERT_TRUE(gDEPAT);
        EXPECT_EQ(gDEPAT->Active(), c.opens);
        // The case with the end receipt is told by its last record, as it needs different
        // expectations for the flag and for being out of service.
        const bool endReceipt = c.records.endsWith(QStringLiteral("2|EB"));
        EXPECT_EQ(gKasseActive, c.opens || endReceipt) << "an end receipt leaves the register's flag, not the unit's";
        EXPECT_EQ(gDEPAT->AusserBetrieb(), endReceipt);
        // Where no records are expected the DEP is not queried, since it may be missing, a
        // directory or no database at all.
        const QStringList records =
            QFileInfo(depFile()).isFile() && c.records.size() > 0
                ? sqliteShell(depFile(), QStringLiteral("SELECT RSVK_BelegNr, RSVK_BelegTyp FROM tbDEP ORDER BY RSVK_BelegNr"),
                              false)
                : QStringList();
        EXPECT_EQ(records, c.records);
        const QString stored = config("RKSV", "AES-256");
        switch (c.key) {
        case Key::None:
            EXPECT_EQ(stored, QString());
            break;
        case Key::AsArranged:
            EXPECT_EQ(stored, arranged);
            break;
        case Key::Protected:
            EXPECT_TRUE(InstallationSecret::IsProtected(stored)) << stored.toStdString();
            EXPECT_TRUE(isAesKey(InstallationSecret::Reveal(stored)));
            // On a first start there was no key to compare with. A key arranged in plain form is
            // compared too, since revealing it gives the text itself.
            if (!arranged.isEmpty()) {
                EXPECT_EQ(InstallationSecret::Reveal(stored), InstallationSecret::Reveal(arranged)) << "the same key";
            }
            break;
        }
        if (c.opens) {
            // The register's unit and its password, stored protected; the start receipt chains to the
            // register ID, as the independent verifier checks.
            const QString kassenId = gSystem->ComputerName();
            EXPECT_TRUE(QFileInfo::exists(gFirmenPath + "Signatur_" + kassenId + ".p12"));
            EXPECT_TRUE(InstallationSecret::IsProtected(config("RKSV", "Signatur_" + kassenId)));
            // Records and Unit are used through the module's own class, so the interface pointer
            // is cast, and the test stops if another kind of unit was made.
            auto *unit = dynamic_cast<RksvDEPAT *>(gDEPAT.get());
            ASSERT_NE(unit, nullptr);
            QStringList chain;
            for (const DEPSatz &satz : unit->Records())
                chain << satz.DEPCode;
            // The verifier gets the register ID, the certificate, the signed records and the
            // revealed key, and works from these rather than from the unit's own judgement.
            const QStringList said = rksvtest::RunVerifier(env.path(QString()), kassenId, unit->Unit()->Certificate(),
                                                           std::vector<rksvtest::VerifierInput>{
                                                               {chain, InstallationSecret::Reveal(stored)}});
            // The cases that open the register all hold one record, the start receipt.
            EXPECT_EQ(said, QStringList{QStringLiteral("ok 1")});
        }
    }
}
