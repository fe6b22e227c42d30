/*
 * Checks how a program start arrives at its company: LoadFirmen() looks at the company folders in
 * the data root and at Firmen.ini, calls the wizard or the selection where it needs an answer, and
 * leaves the result in globals such as gFirmenPath, gDatabasePath and gBackupPath. The fixture
 * puts callbacks in place of both dialogs; they count their calls and answer through
 * gFirmenDatenDlg and gSelectFirma. A test sets wizardCreates and selectionChooses before the
 * start, and leaving them empty plays a user who gives no answer. LoadFirmen() does not save the
 * default company itself: that takes a later call of WriteCompanyChoice().
 */
#include "StartupFixture.h"

#include "common/Globals.h"
#include "startup/CompanyDialogs.h"
#include "startup/CompanyFolders.h"

#include <CSystem.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace mdlDezuzorurodu50;

namespace {

class CompanyFoldersTest : public startuptest::StartupTest
{
protected:
    CompanyFoldersTest()
    {
        QDir(dataRoot()).removeRecursively(); // a fresh installation has no data root
        // The callbacks hold this fixture's address, so they must not stay registered after it is
        // gone; the destructor replaces them with empty ones.
        SetCompanyDialogs({[this] { onWizard(); }, [this] { onSelection(); }, {}});
    }
    ~CompanyFoldersTest() override { SetCompanyDialogs({}); }

    // A company folder with the given files, pointing to its database folder.
    void company(const QString &name, const QStringList &files = {"Order.mdb", "Settings.mdb", "Config.ini", "OposConfig.ini"})
    {
        // The path is relative to the test environment's root and has to name the same folder as
        // dataRoot(), which the profile calls below use.
        for (const QString &file : files)
            env.writeFile("commonappdata/Vyx Group/Vyx Group Tessaro 6.0/" + name + "/" + file, "");
        // Written only when Config.ini is among the files. Otherwise writing the entry could
        // create the very file a test wants missing, and an incomplete company would gain one.
        if (files.contains("Config.ini"))
            gSystem->WriteProfileString("PATH", "Database", dataRoot() + "Firmen/" + name,
                                        dataRoot() + name + "/Config.ini");
    }
    void firmenIni(const QString &defaultFirma, const QString &showDlg)
    {
        // Both keys are written each time, so a test that calls this again starts from known
        // values even after WriteCompanyChoice() has changed them.
        gSystem->WriteProfileString("GLOBAL", "DefaultFirma", defaultFirma, dataRoot() + "Firmen.ini");
        gSystem->WriteProfileString("GLOBAL", "ShowDlg", showDlg, dataRoot() + "Firmen.ini");
    }
    QString firmen(const QString &key) const
    {
        return gSystem->ReadProfileString("GLOBAL", key, dataRoot() + "Firmen.ini");
    }

    void onWizard()
    {
        ++wizardShown;
        // With no name set, bOK is left untouched, which is how a cancelled wizard looks to
        // LoadFirmen(). Otherwise the company exists on disk before bOK reports it.
        if (!wizardCreates.isEmpty()) {
            company(wizardCreates);
            gFirmenDatenDlg.bOK = true;
        }
    }
    void onSelection()
    {
        ++selectionShown;
        // Taken before the answer below overwrites Firma, so the test can see what LoadFirmen()
        // had preselected.
        selectionPreset = gSelectFirma.Firma;
        selectionAskedEveryStart = gShowFirmenDlg;
        if (!selectionChooses.isEmpty()) {
            gSelectFirma.Firma = selectionChooses;
            gSelectFirma.bOK = true;
        }
    }

    int wizardShown = 0;
    QString wizardCreates;
    int selectionShown = 0;
    QString selectionChooses;
    QString selectionPreset;
    bool selectionAskedEveryStart = false;
};

TEST_F(CompanyFoldersTest, OnlyFoldersWithAllFourFilesAreCompanies)
{
    QDir().mkpath(dataRoot());
    company("Laden");
    // Each of these lacks exactly one of the four files.
    company("Ohne Opos", {"Order.mdb", "Settings.mdb", "Config.ini"});
    company("Ohne Settings", {"Order.mdb", "Config.ini", "OposConfig.ini"});
    // Folders that belong in the data root without being companies: the databases' parent and a
    // company's backups.
    QDir().mkpath(dataRoot() + "Firmen");
    QDir().mkpath(dataRoot() + "Laden_Backup");
    env.writeFile("commonappdata/Vyx Group/Vyx Group Tessaro 6.0/Nur Datei", "");
    // LoadFirmen() does not run here, so the test sets the base folder that GetFirmenCount()
    // searches.
    gBasePath = dataRoot();
    // Laden alone counts out of the six entries in the data root.
    EXPECT_EQ(GetFirmenCount(), 1);
    EXPECT_TRUE(IsCompleteCompany(dataRoot() + "Laden"));
    EXPECT_FALSE(IsCompleteCompany(dataRoot() + "Ohne Opos"));
    EXPECT_FALSE(IsCompleteCompany(QString()));
    EXPECT_FALSE(DirExists(QString()));
    // The entry exists but is a plain file, so existing is not enough for DirExists().
    EXPECT_FALSE(DirExists(dataRoot() + "Nur Datei"));
}

TEST_F(CompanyFoldersTest, AFreshInstallationRunsTheWizardAndThenTheSelection)
{
    wizardCreates = "Neu";
    selectionChooses = "Neu";
    ASSERT_TRUE(LoadFirmen());
    EXPECT_TRUE(QFileInfo(dataRoot() + "Firmen").isDir());
    EXPECT_EQ(wizardShown, 1);
    EXPECT_EQ(selectionShown, 1);
    EXPECT_TRUE(selectionAskedEveryStart) << "with no default the choice to ask at every start is preset on";
    EXPECT_EQ(gFirmenPath, dataRoot() + "Neu/");
    // Config.ini was written without a closing slash ("Firmen/Neu"), and LoadFirmen() adds it, so
    // file names can be appended directly.
    EXPECT_EQ(gDatabasePath, dataRoot() + "Firmen/Neu/");
    EXPECT_EQ(firmen("DefaultFirma"), "") << "written once the program holds the company";
    WriteCompanyChoice();
    EXPECT_EQ(firmen("DefaultFirma"), "Neu");
    EXPECT_EQ(firmen("ShowDlg"), "1");
}

TEST_F(CompanyFoldersTest, TheWizardEndingWithoutACompanyEndsTheStart)
{
    // There is no company and the wizard makes none, so the start ends before the selection is
    // reached.
    EXPECT_FALSE(LoadFirmen());
    EXPECT_EQ(wizardShown, 1);
    EXPECT_EQ(selectionShown, 0);
}

TEST_F(CompanyFoldersTest, DefaultCompanyAndTheShowDialogSwitch)
{
    struct Case
    {
        const char *showDlg;
        bool dialog;
        const char *written;
    };
    // Just "1" brings up the dialog. Any other value in the table counts as off and is normalised
    // when saved: "ja" starts without a dialog and is written back as "0".
    const Case cases[] = {{"0", false, "0"}, {"1", true, "1"}, {"ja", false, "0"}, {"2", false, "0"}, {"", false, "0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.showDlg);
        // The fixture lives through all rounds, so the counter has to start from zero in each.
        selectionShown = 0;
        company("Laden");
        company("Filiale");
        firmenIni("Laden", c.showDlg);
        selectionChooses = "Laden";
        ASSERT_TRUE(LoadFirmen());
        EXPECT_EQ(selectionShown, c.dialog ? 1 : 0);
        if (c.dialog) {
            EXPECT_EQ(selectionPreset, "Laden");
        }
        EXPECT_EQ(gFirmenName, "Laden");
        // LoadFirmen() leaves the entry as it found it, so "ja" is still "ja" here and becomes "0"
        // only through WriteCompanyChoice() on the next line.
        EXPECT_EQ(firmen("ShowDlg"), QString::fromLatin1(c.showDlg)) << "written once the program holds the company";
        WriteCompanyChoice();
        EXPECT_EQ(firmen("DefaultFirma"), "Laden");
        EXPECT_EQ(firmen("ShowDlg"), c.written);
    }
}

TEST_F(CompanyFoldersTest, ADefaultThatIsNoCompleteCompanyLeadsToTheSelection)
{
    company("Laden");
    company("Umgezogen", {"Config.ini"}); // half copied
    firmenIni("Umgezogen", "0");
    selectionChooses = "Laden";
    ASSERT_TRUE(LoadFirmen());
    // The wizard is for a data root without any complete company. Laden is one, so a bad default
    // leads to the selection instead.
    EXPECT_EQ(wizardShown, 0);
    EXPECT_EQ(selectionShown, 1);
    EXPECT_EQ(gFirmenName, "Laden");

    firmenIni("Gelöscht", "0");
    selectionChooses.clear();
    // The first start left gSelectFirma.bOK true and the callback no longer touches it, so this
    // also shows that an old answer does not count for a new start.
    EXPECT_FALSE(LoadFirmen()) << "leaving the selection without a choice ends the start";
}

// A FIFO put in place of a company's settings file: the company stays in the list, and choosing
// it names the file and opens nothing, at once.
TEST_F(CompanyFoldersTest, ACompanyWhoseSettingsCannotBeReadIsListedAndNamed)
{
    company("Laden");
    company("Filiale");
    const QString config = dataRoot() + "Filiale/Config.ini";
    // mkfifo() fails if the name is taken, so the regular file has to go first.
    ASSERT_TRUE(QFile::remove(config));
    // Opening a FIFO for reading normally waits until someone opens it for writing. A start that
    // simply read the settings would hang here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(config).constData(), 0660), 0);
    gBasePath = dataRoot();
    // Filiale still counts, so completeness depends on the files being there and not on their
    // being readable.
    EXPECT_EQ(GetFirmenCount(), 2);
    EXPECT_TRUE(IsCompleteCompany(dataRoot() + "Filiale"));

    firmenIni("Filiale", "0");
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die Einstellungen der Firma 'Filiale' ('%1') können nicht gelesen werden: sie ist "
                                         "keine gewöhnliche Datei.")
                              .arg(config),
                          platform::ui::vbOK);
    EXPECT_FALSE(LoadFirmen());
    EXPECT_EQ(dialogs.pending(), 0u);
    // The start ends with the message and does not fall back to offering another company.
    EXPECT_EQ(selectionShown, 0);
}

// A company marked as made private by an earlier start whose files are open to others again (an
// older build, a copy): every start closes them to others, and leaves the group what it had.
TEST_F(CompanyFoldersTest, EveryStartClosesTheCompanysFilesToOthersWhateverItsMark)
{
    company("Laden");
    gSystem->WriteProfileString("GLOBAL", "DateiRechte", "privat", dataRoot() + "Laden/Config.ini");
    firmenIni("Laden", "0");
    const QString order = dataRoot() + "Laden/Order.mdb";
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        // 0644 lets the group and others read. It is set again in each round, because the start
        // before has already closed the file, and the second round shows that the work is not done
        // just once.
        ASSERT_EQ(::chmod(QFile::encodeName(order).constData(), 0644), 0);
        ASSERT_TRUE(LoadFirmen());
        // The mask looks at two bits only: reading by others must be gone and reading by the group
        // must remain.
        EXPECT_EQ(QFileInfo(order).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                  QFileDevice::ReadGroup);
    }
}

TEST_F(CompanyFoldersTest, BackupAndDataFoldersAfterEveryStart)
{
    company("Laden");
    firmenIni("Laden", "0");
    const QString config = dataRoot() + "Laden/Config.ini";

    ASSERT_TRUE(LoadFirmen());
    // Config.ini had no backup entry, so the start chose this folder, made it and wrote it to the
    // file.
    EXPECT_EQ(gBackupPath, dataRoot() + "Laden_Backup/");
    EXPECT_TRUE(QFileInfo(gBackupPath).isDir());
    EXPECT_EQ(gSystem->ReadProfileString("PATH", "Backup", config), gBackupPath);
    for (const char *folder : {"Formulare/Rechnung", "Formulare/Lieferschein", "Formulare/Gutschrift",
                               "Formulare/Angebot", "Formulare/Bestellung", "PictureArtikel", "PictureKunden",
                               "PicturePersonal", "PDF", "Inventur"})
        EXPECT_TRUE(QFileInfo(gDatabasePath + folder).isDir()) << folder;

    // A backup folder of the user's is taken as it is, also while it is not there (a stick not
    // plugged in): it is neither made nor replaced by another.
    QDir().mkpath(env.path("usb/sicherung"));
    // Written without a closing slash on purpose: gBackupPath gains one, while the user's entry in
    // Config.ini stays exactly as written.
    gSystem->WriteProfileString("PATH", "Backup", env.path("usb/sicherung"), config);
    // Removed to show that the form folders are made again at a later start, not just at the
    // first.
    QDir(gDatabasePath + "Formulare").removeRecursively();
    ASSERT_TRUE(LoadFirmen());
    EXPECT_EQ(gBackupPath, env.path("usb/sicherung/"));
    EXPECT_EQ(gSystem->ReadProfileString("PATH", "Backup", config), env.path("usb/sicherung"));
    EXPECT_TRUE(QFileInfo(gDatabasePath + "Formulare/Rechnung").isDir());

    gSystem->WriteProfileString("PATH", "Backup", env.path("nicht/da"), config);
    ASSERT_TRUE(LoadFirmen());
    EXPECT_EQ(gBackupPath, env.path("nicht/da/"));
    EXPECT_EQ(gSystem->ReadProfileString("PATH", "Backup", config), env.path("nicht/da"));
    // Checks the upper folder "nicht", so that not even part of the missing path has been created.
    EXPECT_FALSE(QFileInfo::exists(env.path("nicht")));

    // The data root's own backup folder of the company is made again where it went.
    gSystem->WriteProfileString("PATH", "Backup", dataRoot() + "Laden_Backup/", config);
    // This folder lies in the data root and belongs to the company, so unlike the user's own
    // folder it is made again when missing.
    ASSERT_TRUE(QDir(dataRoot() + "Laden_Backup").removeRecursively());
    ASSERT_TRUE(LoadFirmen());
    EXPECT_EQ(gBackupPath, dataRoot() + "Laden_Backup/");
    EXPECT_TRUE(QFileInfo(gBackupPath).isDir());
}

TEST_F(CompanyFoldersTest, TheProgramsTemplatesReachTheCompanyButNeverReplaceTheUsersOwn)
{
    company("Laden");
    firmenIni("Laden", "0");
    ASSERT_TRUE(LoadFirmen());
    const QStringList shipped = {"Quittung.lst",          "Kassenabschluss.lst",        "Gutschein.crd",
                                 "Rechnung/Rechnung.lst", "Angebot/Angebot.lst",        "Lieferschein/Lieferschein.lst",
                                 "Bestellung/Bestellung.lst", "Gutschrift/Gutschrift.lst"};
    for (const QString &name : shipped)
        EXPECT_TRUE(QFileInfo::exists(gFormularPath + name)) << name.toStdString();

    // The user's own invoice stays; one deleted comes back at the next start.
    const QString own = gFormularPath + "Rechnung/Rechnung.lst";
    {
        // The inner block closes the file before the next start, so the new content is on disk
        // when LoadFirmen() looks at it.
        QFile write(own);
        ASSERT_TRUE(write.open(QIODevice::WriteOnly | QIODevice::Truncate));
        write.write("{\"eigene\": true}");
    }
    QFile::remove(gFormularPath + "Gutschein.crd");
    ASSERT_TRUE(LoadFirmen());
    QFile file(own);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte, since the template has the same file name and mere existence would
    // prove nothing.
    EXPECT_EQ(file.readAll(), QByteArray("{\"eigene\": true}"));
    EXPECT_TRUE(QFileInfo::exists(gFormularPath + "Gutschein.crd"));
}

TEST_F(CompanyFoldersTest, WithoutTheCompanyDialogsTheUserIsTold)
{
    // Replaces the callbacks set by the fixture. No company exists, so the start needs the wizard,
    // finds none and can only tell the user.
    SetCompanyDialogs({});
    dialogs.expectMessage("Firmenassistent", platform::ui::vbOK);
    EXPECT_FALSE(LoadFirmen());
}

} // namespace
