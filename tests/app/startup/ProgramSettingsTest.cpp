/*
 * Runs the loaders for the company settings against a real ini file and checks both sides of each
 * load: the value that lands in a global and the text left in the file. A test first writes raw
 * keys, then calls a loader such as LoadGlobalConfig, then compares. The loaders both read and
 * repair the file, so what one load writes is input for the next, and several tests load twice to
 * show this. Tests hand data over through globals and the file at config(), so preparing a key
 * must come before the load that reads it.
 */
#include "StartupFixture.h"

#include "common/Globals.h"
#include <InstallationSecret.h>
#include "startup/ProgramSettings.h"

#include <CColor.h>
#include <CSystem.h>
#include <Recordset.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace mdlDezuzorurodu50;

namespace {

// GoogleTest builds a fresh fixture for each test, so the constructor resets both paths every
// time. Other globals are not reset here, which is why tests that depend on an earlier value set
// it themselves.
class ProgramSettingsTest : public startuptest::StartupTest
{
protected:
    ProgramSettingsTest()
    {
        // Both paths must end in a slash because file names are simply appended, as in gFirmenPath
        // + "Config.ini".
        gFirmenPath = dataRoot() + "Laden/";
        gDatabasePath = dataRoot() + "Firmen/Laden/";
        QDir().mkpath(gFirmenPath);
        QDir().mkpath(gDatabasePath + "Inventur");
        // A stock-taking database is there, so that no copy (and no message) happens.
        env.writeFile("commonappdata/Vyx Group/Vyx Group Tessaro 6.0/Firmen/Laden/Inventur/dbVyxInventur.mdb", "");
    }
    QString config() const { return gFirmenPath + "Config.ini"; }
    QString read(const QString &section, const QString &key) const
    {
        return gSystem->ReadProfileString(section, key, config());
    }
    // Looks at the raw file because read() gives only text, and a key that exists with an empty
    // value must be told apart from one that is absent. A file that cannot be opened yields empty
    // text and so false.
    bool hasKey(const QString &section, const QString &key) const
    {
        QFile file(config());
        file.open(QIODevice::ReadOnly);
        const QString text = QString::fromUtf8(file.readAll());
        const int start = text.indexOf("[" + section + "]");
        if (start < 0)
            return false;
        // The section ends before the next line that starts with a bracket; without one, -1 makes
        // mid() take the rest of the text. The line break before the key and the equals sign after
        // it force a whole-name match, so SQLServer is not found in the line SQLServerActive=0.
        const int end = text.indexOf("\n[", start + 1);
        return text.mid(start, end < 0 ? -1 : end - start).contains("\n" + key + "=");
    }
    void write(const QString &section, const QString &key, const QString &value)
    {
        gSystem->WriteProfileString(section, key, value, config());
    }
    void loadAll()
    {
        LoadDatabaseConfig();
        LoadFinanceConfig();
        LoadGlobalConfig();
    }
};

TEST_F(ProgramSettingsTest, ANewConfigFileFillsUpWithTheDefaults)
{
    write("PATH", "Database", gDatabasePath);
    loadAll();
    const struct
    {
        const char *section;
        const char *key;
        // An empty string still demands that the key is present, as for PrintNullTaxAtAuftrag; the
        // hasKey check in the loop covers that.
        const char *value;
    } written[] = {
        {"GLOBAL", "ShowTotalDialog", "1"},     {"GLOBAL", "PrintEinzelPreisAtBon", "1"},
        {"GLOBAL", "SetMousePos", "0"},         {"GLOBAL", "ShowGoBDExportError", "0"},
        {"GLOBAL", "MaxBetragValue", "9999"},   {"DATABASE", "SearchWildCard", "%"},
        {"DATABASE", "DatumFormat", "dd.mm.yyyy"}, {"DATABASE", "DatumWildCard", "#"},
        {"DATABASE", "DatumTrennZeichen", "."},
        {"DATABASE", "SQLServerActive", "0"},   {"DATABASE", "SQLUser", "sa"},
        {"DATABASE", "SQLTrustedConnection", "1"}, {"FINANCE", "HalfSteuerSatz", "7"},
        {"FINANCE", "FullSteuerSatz", "19"},    {"FINANCE", "KontoDiverses", "401-Diverses"},
        {"FINANCE", "KontoEntnahmen", "401-Entnahmen"}, {"FINANCE", "PrintNullTaxAtAuftrag", ""},
        {"PRESSE", "Code", "41"},               {"PRESSE", "HalfSteuer", "9"},
        {"CompanyData", "OverLoadCDataBerichte", "0"},
    };
    for (const auto &w : written) {
        EXPECT_TRUE(hasKey(w.section, w.key)) << w.section << "/" << w.key;
        EXPECT_EQ(read(w.section, w.key), w.value) << w.section << "/" << w.key;
    }
    // This default depends on the machine running the test, so it cannot stand in the table of
    // fixed texts.
    EXPECT_EQ(read("DATABASE", "SQLServer"), gSystem->ComputerName());
    for (const auto &[section, key] : {std::pair{"GLOBAL", "ShowBackupDialog"}, {"GLOBAL", "CompressOrderDB"},
                                       {"PRESSE", "EHASTRA"}, {"PRESSE", "VMPInstalled"}, {"TSE", "CountryCode"},
                                       {"AUTODRUCK", "WarenGruppe"}, {"AUTODRUCK", "Vorlage"}})
        EXPECT_FALSE(hasKey(section, key)) << section << "/" << key << " is never written";
    EXPECT_TRUE(gShowTotalDialog);
    EXPECT_FALSE(gSetMousePos);
    EXPECT_EQ(gMaxBetragValue, 9999);
    EXPECT_EQ(gFullSteuerSatz, 19.0);
    EXPECT_EQ(gPresseHalfSteuer, 9);
    EXPECT_TRUE(gInventurActive);
}

TEST_F(ProgramSettingsTest, TheThreeSwitchKinds)
{
    // The kinds differ in how they treat text that is neither 0 nor 1. A counts it as false and
    // leaves it in the file ("ja" stays "ja"), B falls back to true and stores 1 ("2" becomes
    // "1"), C falls back to false and stores 0.
    struct Case
    {
        const char *key; // A: ShowBackupDialog, B: ShowTotalDialog, C: StartLabelEdit
        const char *stored;
        bool expected;
        const char *afterwards;
    };
    const Case cases[] = {
        {"ShowBackupDialog", "1", true, "1"},  {"ShowBackupDialog", "0", false, "0"},
        {"ShowBackupDialog", "ja", false, "ja"}, {"ShowBackupDialog", " 1 ", true, "1"},
        {"ShowTotalDialog", "1", true, "1"},   {"ShowTotalDialog", " 1 ", true, "1"},
        {"ShowTotalDialog", "0", false, "0"},  {"ShowTotalDialog", "nein", true, "1"},
        {"ShowTotalDialog", "2", true, "1"},   {"StartLabelEdit", "1", true, "1"},
        {"StartLabelEdit", "0", false, "0"},   {"StartLabelEdit", "ja", false, "0"},
        {"StartLabelEdit", "", false, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        // All cases share one file, but each overwrites its own key before loading, so the order
        // of the table does not matter.
        write("GLOBAL", c.key, c.stored);
        LoadGlobalConfig();
        // Any key not named here is compared with gStartLabelEdit, so a case with a further key
        // needs its own branch.
        const bool value = QString(c.key) == "ShowBackupDialog" ? gShowBackupDialog
                           : QString(c.key) == "ShowTotalDialog" ? gShowTotalDialog
                                                                   : gStartLabelEdit;
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(read("GLOBAL", c.key), c.afterwards);
    }
}

TEST_F(ProgramSettingsTest, NumbersAreReadInGermanNotation)
{
    write("FINANCE", "HalfSteuerSatz", "7,5");
    write("FINANCE", "FullSteuerSatz", "neunzehn");
    write("GLOBAL", "MaxBetragValue", "500");
    write("GLOBAL", "FarbSchema", "3");
    write("PRESSE", "FullSteuer", "70000");
    // The preset 4 makes a rejected number visible: 70000 does not fit into 16 bits, so the load
    // must leave 4 in place.
    gPresseFullSteuer = 4;
    LoadFinanceConfig();
    LoadGlobalConfig();
    EXPECT_EQ(gHalfSteuerSatz, 7.5);
    EXPECT_EQ(gFullSteuerSatz, 19.0);
    EXPECT_EQ(read("FINANCE", "FullSteuerSatz"), "19");
    EXPECT_EQ(gColor->HalfSteuerSatz(), 7.5);
    EXPECT_EQ(gMaxBetragValue, 500);
    EXPECT_EQ(int(gColor->Color()), 3);
    EXPECT_EQ(gPresseFullSteuer, 4) << "a number beyond 16 bits keeps the value from before";

    // A number outside the accepted schemes gives scheme 0, unlike a word, which changes nothing.
    write("GLOBAL", "FarbSchema", "7");
    LoadGlobalConfig();
    EXPECT_EQ(int(gColor->Color()), 0);
    // Scheme 2 is set first because the colour is 0 at this point, and "unchanged" could not be
    // told from "reset to 0".
    gColor->setColor(2);
    write("GLOBAL", "FarbSchema", "blau");
    LoadGlobalConfig();
    EXPECT_EQ(int(gColor->Color()), 2) << "a word leaves the scheme unchanged";
}

TEST_F(ProgramSettingsTest, ServerLoginsAndTheirProtectedPasswords)
{
    write("DATABASE", "SQLServerActive", "1");
    // The semicolon checks that such a character survives protecting, storing in the ini file and
    // revealing.
    write("DATABASE", "SQLPWD", InstallationSecret::Protect("geheim;1"));
    // Emptied so that the first load shows its effect: it writes the computer name to the file but
    // leaves the global empty, and only the second load reads the name back.
    gSQLServer.clear();
    LoadDatabaseConfig();
    EXPECT_TRUE(gSQLServerActive);
    EXPECT_EQ(gSQLServer, "") << "the default written now counts from the next start";
    EXPECT_EQ(read("DATABASE", "SQLServer"), gSystem->ComputerName());
    EXPECT_EQ(gSQLPWD, "geheim;1");
    EXPECT_TRUE(InstallationSecret::IsProtected(read("DATABASE", "SQLPWD")));
    LoadDatabaseConfig();
    EXPECT_EQ(gSQLServer, gSystem->ComputerName());

    // An administrator may still enter a plain password by hand.
    write("DATABASE", "SQLPWD", "klartext");
    LoadDatabaseConfig();
    EXPECT_EQ(gSQLPWD, "klartext");

    // The voucher server takes its defaults at once.
    LoadGlobalConfig();
    // The voucher settings are kept in a separate file in the database folder, so read(), which is
    // tied to config(), cannot be used for them.
    const QString global = gDatabasePath + "GlobalConfig.ini";
    EXPECT_FALSE(gUseGutscheinServer);
    EXPECT_EQ(gSystem->ReadProfileString("GUTSCHEINSERVER", "UseGutscheinServer", global), "0");
    EXPECT_EQ(gGutscheinSQLServer, gSystem->ComputerName());
    EXPECT_EQ(gGutscheinSQLDatabaseName, "dbGutscheine");
    EXPECT_EQ(gGutscheinSQLUser, "sa");
    EXPECT_TRUE(gGutscheinSQLTrustedConnection);
}

TEST_F(ProgramSettingsTest, AProtectedValueNeedsThisInstallationsKey)
{
    const QString stored = InstallationSecret::Protect("pw");
    EXPECT_NE(stored, "pw");
    EXPECT_EQ(InstallationSecret::Reveal(stored), "pw");
    const QString keyFile = dataRoot() + "Installation.key";
    // The mask keeps just the read bits for group and others; an empty result means neither is set
    // on the key file.
    EXPECT_EQ(QFile::permissions(keyFile) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QFile::remove(keyFile);
    // Without the key that protected it, a value reveals as empty text, and so does one with the
    // right prefix but a damaged body.
    EXPECT_EQ(InstallationSecret::Reveal(stored), "") << "another installation's value does not decrypt";
    EXPECT_EQ(InstallationSecret::Reveal("{AES256}kaputt"), "");
}

TEST_F(ProgramSettingsTest, AustrianRatesReplaceTheGermanDefaultsOnce)
{
    write("FINANCE", "FullSteuerSatz", "19");
    LoadFinanceConfig();
    // With no RKSV rates stored yet, this call supplies the defaults and also overwrites the
    // finance rates, so the 19 written above becomes 20 in the file and in gColor.
    RKSVSteuerSaetze rates = LoadRKSVSteuerSaetze();
    EXPECT_EQ(rates.Normal, 20.0);
    EXPECT_EQ(rates.Ermaessigt1, 10.0);
    EXPECT_EQ(rates.Ermaessigt2, 13.0);
    EXPECT_EQ(rates.Besonders, 19.0);
    EXPECT_EQ(rates.Null, 0.0);
    EXPECT_EQ(read("FINANCE", "FullSteuerSatz"), "20");
    EXPECT_EQ(read("FINANCE", "HalfSteuerSatz"), "10");
    EXPECT_EQ(gColor->FullSteuerSatz(), 20.0);

    // Normal present, reduced rate missing: only that one and HalfSteuerSatz are written.
    write("RKSV", "SteuerSatz_Ermaessigt1", "");
    // 21 and 8 match no default, so the outcome shows which rate was touched: 21 stays because the
    // normal rate is already stored, while 8 turns into 10 along with the missing reduced rate.
    write("FINANCE", "FullSteuerSatz", "21");
    write("FINANCE", "HalfSteuerSatz", "8");
    LoadFinanceConfig();
    rates = LoadRKSVSteuerSaetze();
    EXPECT_EQ(gFullSteuerSatz, 21.0);
    EXPECT_EQ(gHalfSteuerSatz, 10.0);
    EXPECT_EQ(read("FINANCE", "FullSteuerSatz"), "21");
}

TEST_F(ProgramSettingsTest, CompanyDataIsCopiedOnceIntoEmptyKeys)
{
    makeCompanyFromTemplates("Laden");
    openCompanyDatabases();
    openCompanyRow(true);
    gFirmenDaten->Fields("KontoNr") = "1234567";
    // A database null must arrive in the ini file as empty text.
    gFirmenDaten->Fields("Firma2") = ado::Variant::null();
    gFirmenDaten->Update();
    // Filled before the copy, to show that the copy goes key by key and skips those with text.
    write("CompanyData", "Ort", "Hamburg");

    SetCompanyData();
    EXPECT_EQ(read("CompanyData", "FirmenName1"), "Feinkost Sonnenschein");
    EXPECT_EQ(read("CompanyData", "Ort"), "Hamburg") << "a key that holds text is left alone";
    EXPECT_EQ(read("CompanyData", "KontoNr"), "1234567");
    EXPECT_EQ(read("CompanyData", "FirmenName2"), "");
    EXPECT_EQ(read("CompanyData", "SetData"), "1");

    // The row gets a new name and the target key is emptied, so a copy would be due by the
    // empty-key rule; only the SetData mark left by the first call holds it back.
    gFirmenDaten->Fields("Firma1") = "Umbenannt";
    gFirmenDaten->Update();
    write("CompanyData", "FirmenName1", "");
    SetCompanyData();
    EXPECT_EQ(read("CompanyData", "FirmenName1"), "") << "SetData 1: nothing is copied any more";
}

} // namespace
