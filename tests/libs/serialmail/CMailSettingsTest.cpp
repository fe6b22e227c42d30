/*
 * Checks how CMail reads its settings from the ini file and writes them back, and which values
 * step in when the file has none. The tests write a config file through the fixture, load it into
 * a CMail and compare the getters, often with a second object that can know the values just from
 * the file. The company row reached through the ADO connection supplies the fallbacks, so the
 * connection and the file name are set before LoadConfig. The last two tests compare the
 * printouts' reader with CMail and open the wizard on an object created by its ProgID.
 */
#include "SerienMailFixture.h"

#include "common/Globals.h"
#include "output/PrintMailSettings.h"

#include <CColor.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <InstallationSecret.h>
#include <ModalDriver.h>
#include <ProfileString.h>
#include <frmDialogMail.h>

#include <gtest/gtest.h>

using namespace serienmailtest;
using VyxSerienMail::CMail;

namespace {

struct Expected
{
    const char *name;
    const char *email;
    const char *firma;
    const char *antwort;
    const char *server;
    int port;
    const char *usr;
    const char *pwd;
};

// One row of the table: the keys written to the file, the state of the company row, and what the
// getters must then return. A key left out and a key stored empty are separate cases, and both end
// at the fallback.
struct SettingsCase
{
    const char *what;
    std::map<QString, QString> keys;
    // True stores NULL in Firma1. The name and the company then come out empty, while the e-mail
    // address of the company row still steps in.
    bool firmaNull;
    Expected expected;
};

} // namespace

using CMailSettingsTest = SerienMailTest;

TEST_F(CMailSettingsTest, LoadsTheSectionWithItsFallbacks)
{
    // A value that is exactly DEF counts as not set, but DEF inside a longer value stays: Server
    // "mail.DEF.de" is kept while Name "DEF" gives the company's name. Surrounding blanks are cut,
    // so Port " 587 " reads as 587, and a port that is no number reads as 25.
    const SettingsCase cases[] = {
        {"no section", {}, false,
         {"Laden Müller", "info@laden.de", "Laden Müller", "info@laden.de", "", 25, "", ""}},
        {"587 and blanks",
         {{"Port", "587"}, {"Server", "  mail.laden.de "}, {"USR", " laden "}, {"Name", " Anna "}},
         false, {"Anna", "info@laden.de", "Laden Müller", "info@laden.de", "mail.laden.de", 587, "laden", ""}},
        {"587 with blanks", {{"Port", " 587 "}}, false,
         {"Laden Müller", "info@laden.de", "Laden Müller", "info@laden.de", "", 587, "", ""}},
        {"port DEF, letters, empty", {{"Port", "DEF"}}, false,
         {"Laden Müller", "info@laden.de", "Laden Müller", "info@laden.de", "", 25, "", ""}},
        {"port letters", {{"Port", "abc"}}, false,
         {"Laden Müller", "info@laden.de", "Laden Müller", "info@laden.de", "", 25, "", ""}},
        {"DEF as value and inside a name",
         {{"Name", "DEF"}, {"Server", "mail.DEF.de"}, {"USR", "DEF"}}, false,
         {"Laden Müller", "info@laden.de", "Laden Müller", "info@laden.de", "mail.DEF.de", 25, "", ""}},
        {"Firma1 Null", {}, true, {"", "info@laden.de", "", "info@laden.de", "", 25, "", ""}},
        {"values saved empty",
         {{"Name", ""}, {"EMail", ""}, {"Firma", ""}, {"AntwortAdresse", ""}, {"Server", ""}, {"USR", ""}, {"PWD", ""}},
         false, {"Laden Müller", "info@laden.de", "Laden Müller", "info@laden.de", "", 25, "", ""}},
        {"password in clear", {{"PWD", "  geheim  "}}, false,
         {"Laden Müller", "info@laden.de", "Laden Müller", "info@laden.de", "", 25, "", "geheim"}},
    };
    int number = 0;
    for (const SettingsCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A file of its own per case: the profile layer keeps the files it has read.
        const QString file = gFirmenPath + QStringLiteral("config%1.ini").arg(++number);
        // Written in each round, also when the name is not NULL, so that the NULL case does not
        // leak into the cases after it.
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1 = ?;"),
                             {c.firmaNull ? ado::Variant::null() : ado::Variant(QStringLiteral("Laden Müller"))});
        writeConfig(c.keys, file);
        CMail m;
        m.setADOConnection(gConnection);
        m.setConfigFileName(file);
        m.LoadConfig();
        EXPECT_EQ(m.Name(), QString::fromUtf8(c.expected.name));
        EXPECT_EQ(m.EMail(), QString::fromUtf8(c.expected.email));
        EXPECT_EQ(m.Firma(), QString::fromUtf8(c.expected.firma));
        EXPECT_EQ(m.AntwortAdresse(), QString::fromUtf8(c.expected.antwort));
        EXPECT_EQ(m.Server(), QString::fromUtf8(c.expected.server));
        EXPECT_EQ(m.Port(), c.expected.port);
        EXPECT_EQ(m.USR(), QString::fromUtf8(c.expected.usr));
        EXPECT_EQ(m.PWD(), QString::fromUtf8(c.expected.pwd));
    }
}

TEST_F(CMailSettingsTest, PasswordIsNeverReadableInTheFile)
{
    const QString password = QStringLiteral("Sehr geheim 42!");
    writeConfig({{QStringLiteral("PWD"), password}});
    mail->LoadConfig();
    // The load must cope with a password in clear, as the file holds it here; the save that
    // follows is what replaces it with the protected form.
    EXPECT_EQ(mail->PWD(), password); // a clear value still reads
    mail->SaveConfig();
    const QByteArray file = configBytes();
    EXPECT_FALSE(file.contains(password.toUtf8()));
    // Base64 is looked for as well, because a password that is merely encoded could be read back
    // by anyone holding the file.
    EXPECT_FALSE(file.contains(password.toUtf8().toBase64()));
    // Reads the raw entry past CMail, since PWD() returns the revealed text and could not show how
    // the value is stored.
    EXPECT_TRUE(InstallationSecret::IsProtected(
        platform::ini::ReadProfileString(QStringLiteral("SerienMail"), QStringLiteral("PWD"), configFile())));

    CMail again;
    // No connection is set on this object: the password has no company value to fall back on and
    // must come from the file.
    again.setConfigFileName(configFile());
    again.LoadConfig();
    EXPECT_EQ(again.PWD(), password);
}

TEST_F(CMailSettingsTest, SavedEmptyValuesTakeTheCompanyValuesAgain)
{
    mail->LoadConfig();
    // An emptied name and address must not be saved as lasting blanks: the next load with a
    // connection fills them from the company row again. Server and port are saved beside them to
    // show that entered values survive the same round trip.
    mail->setName(QString());
    mail->setEMail(QString());
    mail->setServer(QStringLiteral("mail.laden.de"));
    mail->setPort(587);
    mail->SaveConfig();
    CMail again;
    again.setADOConnection(gConnection);
    again.setConfigFileName(configFile());
    again.LoadConfig();
    EXPECT_EQ(again.Name(), QStringLiteral("Laden Müller"));
    EXPECT_EQ(again.EMail(), QStringLiteral("info@laden.de"));
    EXPECT_EQ(again.Server(), QStringLiteral("mail.laden.de"));
    EXPECT_EQ(again.Port(), 587);
}

TEST_F(CMailSettingsTest, ThePrintoutsMailAccountComesFromTheSameReader)
{
    writeConfig({{QStringLiteral("Server"), QStringLiteral(" mail.laden.de ")},
                 {QStringLiteral("Port"), QStringLiteral("DEF")},
                 {QStringLiteral("Firma"), QStringLiteral("Laden GmbH")},
                 {QStringLiteral("PWD"), InstallationSecret::Protect(QStringLiteral("geheim"))}});
    mail->LoadConfig();
    // The company name and address are passed in as arguments here, where CMail takes them from
    // the database. With the same file both ways must agree: the server without its blanks, port
    // 25 for DEF, the password revealed, and the Firma of the file before the company's name.
    const mail::SmtpSettings s = MailSettingsFromConfig(configFile(), QStringLiteral("Laden Müller"),
                                                        QStringLiteral("info@laden.de"));
    const mail::SmtpSettings own = mail->smtpSettings();
    EXPECT_EQ(s.server, own.server);
    EXPECT_EQ(s.port, 25);
    EXPECT_EQ(s.password, QStringLiteral("geheim"));
    EXPECT_EQ(s.senderName, own.senderName);
    EXPECT_EQ(s.organization, QStringLiteral("Laden GmbH"));
    EXPECT_EQ(s.replyTo, own.replyTo);
}

TEST_F(CMailSettingsTest, TheHostCreatesItByProgIdAndTheWizardLeavesTheFileAlone)
{
    writeConfig({{QStringLiteral("Server"), QStringLiteral("mail.laden.de")}});
    // The bytes are compared rather than the values, so that even a rewrite with equal content but
    // another layout would be noticed.
    const QByteArray before = configBytes();
    auto created = platform::com::CreateObject<VyxSerienMail::ISerienMail>(QStringLiteral("VyxSerienMail.CMail"));
    ASSERT_TRUE(created);
    created->Color()->setPanelBackColor(0x00FFEEDD);
    // LoadConfig is not called in this test. The server and the name seen in the wizard therefore
    // show that the object loads its settings itself on the way to the dialog.
    created->setADOConnection(gConnection);
    created->setConfigFileName(configFile());
    bool opened = false;
    // Must be registered before ShowDialog, which does not return until the wizard is closed. A
    // failed ASSERT leaves just this callback, so opened is checked afterwards to prove that it
    // got past the cast.
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        auto *wizard = qobject_cast<VyxSerienMail::frmDialogMail *>(dialog);
        ASSERT_TRUE(wizard);
        opened = true;
        EXPECT_EQ(wizard->Mail()->Server(), QStringLiteral("mail.laden.de"));
        EXPECT_EQ(wizard->Mail()->Name(), QStringLiteral("Laden Müller"));
        wizard->mainWizard_CloseClick();
    });
    created->ShowDialog();
    EXPECT_TRUE(opened);
    EXPECT_EQ(configBytes(), before);
}
