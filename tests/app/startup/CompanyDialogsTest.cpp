/*
 * Drives the company selection dialog and the company wizard as a user would, then checks the
 * widgets, the result records and the folders left on disk. A test first lays out company folders
 * under gBasePath, then builds a dialog, fills its fields and presses a button by click or by
 * calling the handler. A handler runs its message boxes and password prompts modally, so their
 * answers have to be queued with dialogs.expectMessage or vyxtest::whenModalOpens before the
 * press. The selection reports through gSelectFirma and the wizard through gFirmenDatenDlg, two
 * globals that the fixture resets for each test. A company has two places on disk: a settings
 * folder directly under gBasePath and a database folder, by default under "Firmen", that the
 * settings' Config.ini points to.
 */
#include "StartupFixture.h"

#include "common/Globals.h"
#include "startup/CompanyDatabases.h"
#include "startup/ProtectionPassword.h"
#include "startup/frmFirmenAssistent.h"
#include "startup/frmSelectFirma.h"

#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <TabStrip.h>
#include <WholeWidgets.h>
#include <WizardCtl.h>

#include "ModalDriver.h"
#include "RecordingSystem.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

using namespace startuptest;
using platform::ui::CaptionEdit;
using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;

namespace {

// Title of the general messages. The delete question and the password error are expected under
// titles of their own.
const QString SystemTitle = QStringLiteral("Systemmeldung...");

// Looks a control up by name in whichever dialog is passed. It serves the selection, the wizard
// and the password prompt alike, and also the company list, which is a CaptionEdit used through
// its list functions.
CaptionEdit *field(const QWidget *dialog, const char *name)
{
    return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
}

// Folder fields that take no typing are set as their chooser would.
void setFolder(const QWidget *dialog, const char *name, const QString &folder)
{
    CaptionEdit *box = field(dialog, name);
    // The lock is lifted for the assignment only, so the field is locked again by the time a
    // button handler reads it.
    box->setLocked(false);
    box->setText(folder);
    box->setLocked(true);
}

// isEnabled() is also false when a parent widget is disabled, so the answer covers a whole group
// being switched off as well as the single control.
bool enabled(const QWidget *dialog, const char *name)
{
    return vyxtest::control<QWidget>(dialog, QString::fromLatin1(name))->isEnabled();
}

class CompanyDialogsTest : public StartupTest
{
protected:
    CompanyDialogsTest()
    {
        // The wizard proposes this folder for new databases and several tests pass it as the
        // parent folder, so it has to exist before a dialog is built.
        QDir().mkpath(gBasePath + QStringLiteral("Firmen"));
        // Both records are globals that outlive a dialog and a test. Without the reset, a bOK or a
        // company name left by one test could satisfy the checks of the next.
        gSelectFirma = SelectFirmaRecord{};
        gFirmenDatenDlg = FirmenDatenDlgRecord{};
    }

    // A company made from the templates; its database folder in the data root's "Firmen".
    QString company(const QString &name)
    {
        makeCompanyFromTemplates(name);
        // Handed out as a copy, so a path kept by a test does not move when a later company() call
        // changes the global. In the delete test, alpha still names ALPHA's folder after BETA has
        // been made.
        return gDatabasePath;
    }
    QStringList companies(const QWidget *dialog) const
    {
        // The names keep the order of the list, so comparing the result with a QStringList also
        // checks the sorting and that nothing extra is listed.
        QStringList names;
        const CaptionEdit *list = field(dialog, "sevFirma");
        for (int i = 0; i < list->ListCount(); ++i)
            names << list->List(i);
        return names;
    }
    void choose(const QWidget *dialog, const QString &name)
    {
        // The entry is picked through its index, not by writing its text. The dialog reacts at
        // once: choosing ALPHA in the first test brings a hidden tab back.
        CaptionEdit *list = field(dialog, "sevFirma");
        list->setListIndex(list->FindItem(name));
    }
};

} // namespace

TEST_F(CompanyDialogsTest, TheSelectionListsCompleteCompaniesAndHandsBackTheChoice)
{
    company("ALPHA");
    company("BETA");
    // HALB has one of the files a company needs and lacks the others, so the list below must leave
    // it out.
    env.writeFile(QDir(env.root()).relativeFilePath(gBasePath + "HALB/Order.mdb"), "");
    // Marks BETA alone as a SQL Server company, so the same dialog can be checked with both kinds
    // by switching the selection.
    gSystem->WriteProfileString("DATABASE", "SQLServerActive", "1", gBasePath + "BETA/Config.ini");

    // The record works in both directions: Firma goes in as the company to preselect and comes out
    // as the choice. It is set before the dialog is built because the preselection is already
    // expected right after construction.
    gSelectFirma.Firma = "BETA";
    {
        frmSelectFirma dialog;
        EXPECT_EQ(companies(&dialog), (QStringList{"ALPHA", "BETA"}));
        EXPECT_EQ(field(&dialog, "sevFirma")->text(), "BETA");
        auto *tabs = qobject_cast<QTabBar *>(vyxtest::control<platform::ui::TabStrip>(&dialog, "sevRegister")->tabBar());
        // QTabBar counts from 0, so index 2 is the third tab. The TabStrip's own setSelectedItem,
        // used further down, counts from 1.
        EXPECT_FALSE(tabs->isTabVisible(2)) << "a SQL Server company is neither deleted nor restored here";
        choose(&dialog, "ALPHA");
        // The tab is back without reopening the dialog, so its visibility follows the selected
        // company and is not settled once at construction.
        EXPECT_TRUE(tabs->isTabVisible(2));
        // The state of this box reaches gShowFirmenDlg when OK is pressed, which is what the last
        // check of this block reads.
        vyxtest::control<QCheckBox>(&dialog, "chkShowDlg")->setChecked(false);
        vyxtest::click(&dialog, "cmdOK");
        EXPECT_TRUE(gSelectFirma.bOK);
        EXPECT_FALSE(gSelectFirma.bRestore);
        EXPECT_EQ(gSelectFirma.Firma, "ALPHA");
        EXPECT_FALSE(gShowFirmenDlg);
    }
    {
        frmSelectFirma dialog;
        // The record still holds ALPHA and bOK from the block before, so this shows that
        // cancelling clears an old choice and does not merely leave the record alone.
        vyxtest::click(&dialog, "cmdCancel");
        EXPECT_FALSE(gSelectFirma.bOK);
        EXPECT_TRUE(gSelectFirma.Firma.isEmpty());
    }
    gSelectFirma.Firma = "WEG";
    {
        frmSelectFirma dialog;
        EXPECT_TRUE(field(&dialog, "sevFirma")->text().isEmpty()) << "a lost default selects nothing";
    }
    // With both companies gone only the incomplete HALB is left, so the list is empty. Buttons
    // that act on a selected company must then be off, while making or connecting one must stay
    // possible.
    QDir(gBasePath + "ALPHA").removeRecursively();
    QDir(gBasePath + "BETA").removeRecursively();
    {
        frmSelectFirma dialog;
        for (const char *button : {"cmdOK", "cmdDelete", "cmdRestore"})
            EXPECT_FALSE(enabled(&dialog, button)) << button;
        for (const char *button : {"cmdNew", "cmdConnect"})
            EXPECT_TRUE(enabled(&dialog, button)) << button;
    }
}

TEST_F(CompanyDialogsTest, ANewCompanyOrAConnectionFromTheSelection)
{
    frmSelectFirma dialog;
    const struct
    {
        const char *name;
        // The name is two spaces, so the check has to look at the trimmed text; a plain test for
        // an empty string would let it through.
        const char *message;
    } refused[] = {{"  ", "Sie müssen eine Bezeichnung für diese Firma eingeben."}};
    for (const auto &c : refused) {
        field(&dialog, "sevName")->setText(QString::fromLatin1(c.name));
        dialogs.expectMessage(SystemTitle, QString::fromUtf8(c.message), vbOK);
        dialog.cmdNew_Click();
    }

    // The folder field is left as the dialog set it up, and the database is expected in
    // Firmen/NEU/.
    field(&dialog, "sevName")->setText("NEU");
    dialog.cmdNew_Click();
    EXPECT_EQ(companies(&dialog), QStringList{"NEU"});
    EXPECT_EQ(field(&dialog, "sevFirma")->text(), "NEU");
    EXPECT_TRUE(field(&dialog, "sevName")->text().isEmpty());
    EXPECT_TRUE(field(&dialog, "sevDBPath")->text().isEmpty()) << "the next company needs its folder chosen again";
    // Both halves of the new company are checked: the database folder itself, and the Config.ini
    // in gBasePath/NEU that must point back to it with the closing slash.
    const QString database = gBasePath + "Firmen/NEU/";
    EXPECT_TRUE(QFileInfo::exists(database + "dbVyxKasse50.mdb"));
    EXPECT_EQ(gSystem->ReadProfileString("PATH", "Database", gBasePath + "NEU/Config.ini"), database);

    // Same name again.
    field(&dialog, "sevName")->setText("NEU");
    // For a new company this is the parent folder, and the name is appended to it. The field is
    // empty after the first success, so it has to be filled again.
    setFolder(&dialog, "sevDBPath", gBasePath + "Firmen");
    dialogs.expectMessage(SystemTitle, "Diese Firma ist bereits vorhanden.", vbOK);
    dialog.cmdNew_Click();

    // A database already there: declined, nothing; accepted, the company connects to it.
    QDir(gBasePath + "NEU").removeRecursively();
    // Only the settings folder was removed, so Firmen/NEU still holds its database and the
    // question comes up. The refusal runs first because it must leave no Config.ini, which gives
    // the second round the same starting point; accepting then writes one.
    for (const int answer : {vbNo, vbYes}) {
        field(&dialog, "sevName")->setText("NEU");
        setFolder(&dialog, "sevDBPath", gBasePath + "Firmen");
        dialogs.expectMessage(SystemTitle, "Möchten Sie sich mit dieser Firma verbinden?", answer);
        dialog.cmdNew_Click();
        EXPECT_EQ(QFileInfo::exists(gBasePath + "NEU/Config.ini"), answer == vbYes);
    }

    // Connecting: a folder without a database, and one whose file is no database.
    const QString empty = env.path("leer");
    QDir().mkpath(empty);
    // The file has the expected name but no database content. It therefore gets past the search
    // for a database and fails at opening, which has a different message from the empty folder's.
    env.writeFile("kaputt/dbVyxKasse50.mdb", "keine Datenbank");
    field(&dialog, "sevName")->setText("ZWEI");
    setFolder(&dialog, "sevDBPath", empty);
    dialogs.expectMessage(SystemTitle, "In diesem Verzeichnis konnte keine gültige Datenbank gefunden werden.", vbOK);
    dialog.cmdConnect_Click();
    setFolder(&dialog, "sevDBPath", env.path("kaputt"));
    dialogs.expectMessage(SystemTitle, "Die Verbindung zur Datenbank konnte nicht hergestellt werden.", vbOK);
    dialog.cmdConnect_Click();
    // Neither failed attempt may leave a settings folder behind, or a half-made company would
    // remain.
    EXPECT_FALSE(QFileInfo::exists(gBasePath + "ZWEI"));
    // Connecting takes the database folder itself, not its parent. The name ZWEI is still in its
    // field, since a refused attempt does not clear it, and the new company ends up sharing NEU's
    // database.
    setFolder(&dialog, "sevDBPath", database);
    dialog.cmdConnect_Click();
    EXPECT_EQ(companies(&dialog), (QStringList{"NEU", "ZWEI"}));
    EXPECT_TRUE(enabled(&dialog, "sevName")) << "the controls come back after the work";
}

TEST_F(CompanyDialogsTest, DeletingAsksThePasswordAndSparesWhatOthersUse)
{
    const QString alpha = company("ALPHA");
    company("BETA");
    // GAMMA shares ALPHA's database folder.
    env.writeFile(QDir(env.root()).relativeFilePath(gBasePath + "GAMMA/Order.mdb"), "");
    // GAMMA is put together by hand from four files: an empty Order.mdb, these two copies and the
    // Config.ini written next. That makes it complete enough to be listed without a database
    // folder of its own.
    for (const char *file : {"Settings.mdb", "OposConfig.ini"})
        QFile::copy(gBasePath + "ALPHA/" + file, gBasePath + "GAMMA/" + file);
    gSystem->WriteProfileString("PATH", "Database", alpha, gBasePath + "GAMMA/Config.ini");
    // The password is stored with the database folder, not with the company. GAMMA points to the
    // same folder, so deleting GAMMA asks for the password written here for ALPHA.
    ProtectionPassword::Write(alpha, "Geheim");

    frmSelectFirma dialog;
    choose(&dialog, "GAMMA");
    // No password prompt is prepared for this round: answering No ends the deletion before the
    // password is asked for.
    dialogs.expectMessage("Firma löschen...", "Möchten Sie diese Firma wirklich löschen?", vbNo);
    dialog.cmdDelete_Click();
    EXPECT_TRUE(QFileInfo::exists(gBasePath + "GAMMA"));

    // Wrong password (another letter case), then cancelled, then right.
    vyxtest::whenModalOpens([](QWidget *password) {
        field(password, "sevPWD")->setText("geheim");
        vyxtest::click(password, "cmdOK");
    });
    // Two messages are queued in the order they appear: first the question, then, after the prompt
    // prepared above, the refusal of the wrong password.
    dialogs.expectMessage("Firma löschen...", "wirklich löschen", vbYes)
        .expectMessage("Sicherheit", "Das von Ihnen eingegebene Kennwort ist ungültig.", vbOK);
    dialog.cmdDelete_Click();
    vyxtest::whenModalOpens([](QWidget *password) { vyxtest::click(password, "cmdCancel"); });
    // Only the question is queued here, because cancelling the password prompt ends the deletion
    // without a further message.
    dialogs.expectMessage("Firma löschen...", "wirklich löschen", vbYes);
    dialog.cmdDelete_Click();
    EXPECT_TRUE(QFileInfo::exists(gBasePath + "GAMMA"));

    vyxtest::whenModalOpens([](QWidget *password) {
        field(password, "sevPWD")->setText("Geheim");
        vyxtest::click(password, "cmdOK");
    });
    dialogs.expectMessage("Firma löschen...", "wirklich löschen", vbYes)
        .expectMessage(SystemTitle, "wurde nicht gelöscht, da er von einer weiteren Firma verwendet wird", vbOK);
    dialog.cmdDelete_Click();
    // The settings folder goes although the database folder stays. The message queued above tells
    // the user about that second part.
    EXPECT_FALSE(QFileInfo::exists(gBasePath + "GAMMA"));
    EXPECT_TRUE(QFileInfo::exists(alpha + "dbVyxKasse50.mdb")) << "ALPHA still uses it";
    EXPECT_EQ(companies(&dialog), (QStringList{"ALPHA", "BETA"}));

    // BETA's settings database in use: refused.
    choose(&dialog, "BETA");
    {
        // An open connection stands for a program working with BETA. It has to be closed before
        // the block ends, because the same deletion is expected to succeed right afterwards.
        auto live = std::make_shared<ado::Connection>();
        live->Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + gBasePath + "BETA/Settings.mdb");
        dialogs.expectMessage("Firma löschen...", "wirklich löschen", vbYes)
            .expectMessage(SystemTitle, "da die Konfigurationsdatenbank in Benutzung ist.", vbOK);
        dialog.cmdDelete_Click();
        live->Close();
    }
    // No password was written for BETA, so the question alone leads to the deletion.
    dialogs.expectMessage("Firma löschen...", "wirklich löschen", vbYes);
    dialog.cmdDelete_Click();
    EXPECT_FALSE(QFileInfo::exists(gBasePath + "BETA"));
    EXPECT_FALSE(QFileInfo::exists(gBasePath + "Firmen/BETA")) << "its own database folder goes with it";
}

TEST_F(CompanyDialogsTest, FolderButtonsOpenOnlyExistingFoldersAndRestoreAsksThePassword)
{
    const QString database = company("ALPHA");
    // Collects what the dialog asks the desktop to open, so it must exist before the first folder
    // button is clicked.
    vyxtest::RecordingSystem desktop;
    frmSelectFirma dialog;
    vyxtest::click(&dialog, "cmdConfigPath");
    vyxtest::click(&dialog, "cmdDBPath");
    // ASSERT and not EXPECT, because the next line reads the second entry and would go out of
    // range if one were missing.
    ASSERT_EQ(desktop.opened().size(), 2u);
    EXPECT_EQ(desktop.opened()[1].toLocalFile(), database);

    QDir(database).removeRecursively();
    dialogs.expectMessage(SystemTitle, "ist nicht vorhanden.", vbOK);
    vyxtest::click(&dialog, "cmdDBPath");
    // Still two entries: the missing folder led to the message and to no attempt at opening it.
    EXPECT_EQ(desktop.opened().size(), 2u);

    // The folder comes back empty, just to give the password a place to be stored.
    QDir().mkpath(database);
    ProtectionPassword::Write(database, "Geheim");
    vyxtest::whenModalOpens([](QWidget *password) {
        field(password, "sevPWD")->setText("Geheim");
        vyxtest::click(password, "cmdOK");
    });
    // The click returns only once the password prompt has been answered, so the prompt's handler
    // is registered before it. What is checked is the request handed back, bRestore together with
    // the company's name, not a restored database.
    vyxtest::click(&dialog, "cmdRestore");
    EXPECT_TRUE(gSelectFirma.bOK);
    EXPECT_TRUE(gSelectFirma.bRestore);
    EXPECT_EQ(gSelectFirma.Firma, "ALPHA");
}

// Every page of the company wizard shows its labels and buttons whole, at the wizard's size and
// at the least size it can be given.
TEST_F(CompanyDialogsTest, EveryWizardPageShowsItsTextsWholeAtItsSizeAndAtItsLeast)
{
    frmFirmenAssistent wizard;
    auto *frame = vyxtest::control<VyxWizardControls::WizardCtl>(&wizard, "mainWizard");
    wizard.show();
    // Read once, before the first check. Each page is thus measured from the same starting size
    // and not from one that an earlier page's check left behind.
    const QSize initial = wizard.size();
    for (int pane = 0; pane < frame->Panes(); ++pane) {
        // Panes count from 0 up to Panes() - 1, and the pane number is a 16-bit value, hence the
        // cast.
        frame->setPaneNumber(static_cast<qint16>(pane));
        vyxtest::ExpectTextsWholeAtSizeAndLeast(&wizard, initial, "page " + std::to_string(pane));
    }
}

// The company selection shows every tab in sight ("Info" beside the others, never behind scroll
// arrows) and every text whole, on each page, at its size and at its least; a company with "&"
// in its name is listed as typed.
TEST_F(CompanyDialogsTest, TheSelectionShowsEveryTabAndTextWholeAtItsSizeAndAtItsLeast)
{
    // Qt takes a single "&" in many widget texts as the mark of a shortcut letter and does not
    // draw it, so a name containing one shows whether the list treats it as plain text.
    company("Muster & Co");
    gSelectFirma.Firma = "Muster & Co";
    frmSelectFirma dialog;
    EXPECT_EQ(companies(&dialog), QStringList{"Muster & Co"});
    EXPECT_EQ(field(&dialog, "sevFirma")->text(), "Muster & Co");
    dialog.show();
    // Lets the pending layout events run, so that the size read next is the one the dialog really
    // has on screen.
    QApplication::processEvents();
    const QSize initial = dialog.size();
    auto *strip = vyxtest::control<platform::ui::TabStrip>(&dialog, "sevRegister");
    // The strip's tabs count from 1, so the loop includes tabCount() itself.
    for (int tab = 1; tab <= strip->tabCount(); ++tab) {
        strip->setSelectedItem(tab);
        vyxtest::ExpectTextsWholeAtSizeAndLeast(&dialog, initial, "tab " + std::to_string(tab));
    }
}

TEST_F(CompanyDialogsTest, TheWizardChecksItsEntriesBeforeItMakesAnything)
{
    frmFirmenAssistent wizard;
    auto *frame = vyxtest::control<VyxWizardControls::WizardCtl>(&wizard, "mainWizard");
    // The wizard's pages as this test uses them: 0 is the choice of what to do, 1 the backup, 2
    // the name and folder. In optAuswahl, 0 makes a new company, 1 connects to an existing one and
    // 2 restores a backup.
    EXPECT_EQ(frame->PaneNumber(), 0);
    EXPECT_TRUE(vyxtest::control<QCheckBox>(&wizard, "chkAddDemoDaten")->isChecked());
    EXPECT_EQ(field(&wizard, "sevDBFolder")->text(), gBasePath + "Firmen/");

    // New company: straight to the last page, and back to the first.
    vyxtest::click(&wizard, "cmdNext");
    EXPECT_EQ(frame->PaneNumber(), 2);
    vyxtest::click(&wizard, "cmdBack");
    EXPECT_EQ(frame->PaneNumber(), 0);

    // Restore without any backup in the folder: stays on the backup page.
    qobject_cast<QRadioButton *>(platform::ui::FindControl(&wizard, "optAuswahl", 2))->click();
    vyxtest::click(&wizard, "cmdNext");
    EXPECT_EQ(frame->PaneNumber(), 1);
    dialogs.expectMessage(SystemTitle, "Es wurde kein Backup zur Wiederherstellung gefunden oder ausgewählt.", vbOK);
    vyxtest::click(&wizard, "cmdNext");
    EXPECT_EQ(frame->PaneNumber(), 1);
    vyxtest::click(&wizard, "cmdBack");
    // Back to a new company before the entries are tried, since the messages in the table below
    // belong to that path.
    qobject_cast<QRadioButton *>(platform::ui::FindControl(&wizard, "optAuswahl", 0))->click();
    vyxtest::click(&wizard, "cmdNext");

    // Each row breaks one rule and keeps the others, so its message can come from one check only:
    // the blank or forbidden names use a valid folder, and the bad folders use the valid name
    // LADEN. "- & -" consists of permitted signs but has no letter or digit, and is refused as
    // well.
    const struct
    {
        const char *name;
        QString folder;
        const char *message;
    } refused[] = {
        {" ", gBasePath + "Firmen/", "Sie müssen eine Bezeichnung für die Firma eingeben."},
        {"../ANDERS", gBasePath + "Firmen/",
         "Die Bezeichnung der Firma darf nur Buchstaben, Ziffern, Leerzeichen und die Zeichen & . - ' , + ( ) "
         "enthalten und nicht mit einem Punkt beginnen."},
        {".versteckt", gBasePath + "Firmen/",
         "Die Bezeichnung der Firma darf nur Buchstaben, Ziffern, Leerzeichen und die Zeichen & . - ' , + ( ) "
         "enthalten und nicht mit einem Punkt beginnen."},
        {"- & -", gBasePath + "Firmen/",
         "Die Bezeichnung der Firma darf nur Buchstaben, Ziffern, Leerzeichen und die Zeichen & . - ' , + ( ) "
         "enthalten und nicht mit einem Punkt beginnen."},
        {"LADEN", env.path("fehlt"), "Bitte wählen Sie ein gültiges Datenbank Verzeichnis für die Firma aus."},
        {"LADEN", gBasePath, "In diesem Verzeichnis kann keine Firma erstellt werden."},
    };
    for (const auto &c : refused) {
        field(&wizard, "sevFirmenName")->setText(QString::fromLatin1(c.name));
        setFolder(&wizard, "sevDBFolder", c.folder);
        dialogs.expectMessage(SystemTitle, QString::fromUtf8(c.message), vbOK);
        wizard.mainWizard_FinishClick();
        // A refusal keeps the user on the last page, where the entry can be corrected.
        EXPECT_EQ(frame->PaneNumber(), 2) << c.message;
    }
    // After all the refusals the base folder still holds nothing but "Firmen". A folder made
    // before the checks were finished, or one made through "../ANDERS" or ".versteckt", should not
    // be hidden by the messages having been right.
    EXPECT_EQ(QDir(gBasePath).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Firmen"});

    // An existing database under the name: declined goes back to the start silently.
    setFolder(&wizard, "sevDBFolder", gBasePath + "Firmen");
    EXPECT_EQ(field(&wizard, "sevDBFolder")->text(), gBasePath + "Firmen/") << "the folder gains its slash";
    company("VORHANDEN");
    // Removing the settings folder leaves just Firmen/VORHANDEN with its database, the state in
    // which the wizard offers to connect instead of creating.
    QDir(gBasePath + "VORHANDEN").removeRecursively();
    field(&wizard, "sevFirmenName")->setText("VORHANDEN");
    dialogs.expectMessage(SystemTitle, "Möchten Sie sich mit dieser Firma verbinden?", vbNo);
    wizard.mainWizard_FinishClick();
    EXPECT_EQ(frame->PaneNumber(), 0);
    EXPECT_FALSE(gFirmenDatenDlg.bOK);

    // Connecting to a folder without a database.
    qobject_cast<QRadioButton *>(platform::ui::FindControl(&wizard, "optAuswahl", 1))->click();
    vyxtest::click(&wizard, "cmdNext");
    field(&wizard, "sevFirmenName")->setText("LADEN");
    dialogs.expectMessage(SystemTitle, "In diesem Verzeichnis konnte keine gültige Datenbank gefunden werden.", vbOK);
    wizard.mainWizard_FinishClick();
    // A failed connection returns to the first page, unlike the refused entries above, which stay
    // on page 2.
    EXPECT_EQ(frame->PaneNumber(), 0);
    EXPECT_FALSE(QFileInfo::exists(gBasePath + "LADEN"));

    vyxtest::click(&wizard, "cmdCancel");
    EXPECT_FALSE(gFirmenDatenDlg.bOK);
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
}

TEST_F(CompanyDialogsTest, AGermanCompanyNameIsKeptAsTyped)
{
    // Typed key by key as a user does: every letter, "&", digits, dots and dashes stay.
    const QString typed = QStringLiteral("Bäckerei Müller & Söhne-Straße 2 e.K.");
    frmFirmenAssistent wizard;
    vyxtest::control<QCheckBox>(&wizard, "chkAddDemoDaten")->setChecked(false);
    vyxtest::click(&wizard, "cmdNext");
    // Each key as the keyboard sends it, its letter as the event's text.
    for (const QChar ch : typed)
        QTest::sendKeyEvent(QTest::Click, field(&wizard, "sevFirmenName")->editorWidget(), Qt::Key_unknown, ch, Qt::NoModifier);
    EXPECT_EQ(field(&wizard, "sevFirmenName")->text(), typed);
    // The hint beside the folder must not mention Windows.
    EXPECT_FALSE(vyxtest::control<QLabel>(&wizard, "lblDBFolderInfo")->text().contains("Windows"));
    dialogs.expectMessage(SystemTitle, "Ihre gewünschte Firma wurde erfolgreich erstellt.", vbOK);
    wizard.mainWizard_FinishClick();
    EXPECT_TRUE(gFirmenDatenDlg.bOK);
    // The typed name is used unchanged for both folders, the settings under gBasePath and the
    // database under "Firmen".
    EXPECT_TRUE(QFileInfo(gBasePath + typed + "/Config.ini").isFile());
    EXPECT_TRUE(QFileInfo(gBasePath + "Firmen/" + typed + "/dbVyxKasse50.mdb").isFile());

    // The selection lists it under the name typed.
    frmSelectFirma selection;
    EXPECT_TRUE(companies(&selection).contains(typed));
}

TEST_F(CompanyDialogsTest, TheWizardMakesAnEmptyCompanyWithoutDemoData)
{
    frmFirmenAssistent wizard;
    vyxtest::control<QCheckBox>(&wizard, "chkAddDemoDaten")->setChecked(false);
    vyxtest::click(&wizard, "cmdNext");
    // The spaces around the name must be trimmed: " LEER " has to give the folders LEER/ and
    // Firmen/LEER/, which the paths below rely on.
    field(&wizard, "sevFirmenName")->setText(" LEER ");
    dialogs.expectMessage(SystemTitle, "Ihre gewünschte Firma wurde erfolgreich erstellt.", vbOK);
    wizard.mainWizard_FinishClick();
    EXPECT_TRUE(gFirmenDatenDlg.bOK);
    // The test sets both paths itself, since openCompanyDatabases() takes no arguments and the new
    // company has to be the one it opens.
    gDatabasePath = gBasePath + "Firmen/LEER/";
    gFirmenPath = gBasePath + "LEER/";
    openCompanyDatabases();
    // No rows in tbArtikel means that the unticked box really kept the demo articles out. The
    // value is compared as text.
    EXPECT_EQ(firstValue(*gConnection, "SELECT COUNT(*) FROM tbArtikel"), "0");
    EXPECT_EQ(gSystem->ReadProfileString("PATH", "Database", gFirmenPath + "Config.ini"), gDatabasePath);
}

TEST_F(CompanyDialogsTest, DeletingNeverRemovesAFolderWithoutTheCompanysDatabase)
{
    // DELTA points to a folder of the user's outside the data root; EPSILON to nothing.
    company("DELTA");
    env.writeFile("Dokumente/wichtig.txt", "bleibt");
    // The path now leads to a folder that exists but holds no company database, the one case in
    // which following Config.ini blindly would cost the user files.
    gSystem->WriteProfileString("PATH", "Database", env.path("Dokumente/"), gBasePath + "DELTA/Config.ini");
    company("EPSILON");
    gSystem->WriteProfileString("PATH", "Database", "", gBasePath + "EPSILON/Config.ini");

    frmSelectFirma dialog;
    choose(&dialog, "DELTA");
    dialogs.expectMessage("Firma löschen...", "wirklich löschen", vbYes)
        .expectMessage(SystemTitle, "keine Firmendatenbank enthält", vbOK);
    dialog.cmdDelete_Click();
    // Deleting still removes the company's settings folder; just the foreign folder is spared, and
    // the second message says why.
    EXPECT_FALSE(QFileInfo::exists(gBasePath + "DELTA"));
    EXPECT_TRUE(QFileInfo::exists(env.path("Dokumente/wichtig.txt")));

    choose(&dialog, "EPSILON");
    // No second message is queued: with an empty path there is no database folder to report on.
    dialogs.expectMessage("Firma löschen...", "wirklich löschen", vbYes);
    dialog.cmdDelete_Click();
    EXPECT_FALSE(QFileInfo::exists(gBasePath + "EPSILON"));
    EXPECT_TRUE(QFileInfo::exists(gBasePath + "Firmen")) << "the data root and its folders stay";
    EXPECT_TRUE(companies(&dialog).isEmpty());
}

// A database folder whose company another program has open: the selection's "Mit Firma
// verbinden" and the wizard's "Mit einer bestehenden Firma verbinden" say so and make nothing.
TEST_F(CompanyDialogsTest, ConnectingToACompanyOpenElsewhereSaysSoAndMakesNothing)
{
    const QString database = company("QUELLE");
    // Leaves the database folder alone, without a company that points to it, so that connecting is
    // a plausible wish.
    QDir(gBasePath + "QUELLE").removeRecursively();
    // The connection lives until the end of the test, so the database is held during both
    // attempts, the selection's and the wizard's.
    ado::Connection holder(mdlDezuzorurodu50::JetConnectionString(database, QStringLiteral("dbVyxKasse50.mdb")));
    holder.Open();
    const QString held = QStringLiteral("Die Firma im Verzeichnis '%1' ist bereits von einem anderen Programm geöffnet.")
                             .arg(QDir::toNativeSeparators(database));

    frmSelectFirma selection;
    field(&selection, "sevName")->setText("ZWEI");
    setFolder(&selection, "sevDBPath", database);
    dialogs.expectMessage(SystemTitle, held, vbOK);
    selection.cmdConnect_Click();
    // Nothing pending means the queued message really appeared; without this check a silent
    // failure would look the same.
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(QFileInfo::exists(gBasePath + "ZWEI"));

    frmFirmenAssistent wizard;
    qobject_cast<QRadioButton *>(platform::ui::FindControl(&wizard, "optAuswahl", 1))->click();
    vyxtest::click(&wizard, "cmdNext");
    field(&wizard, "sevFirmenName")->setText("DREI");
    setFolder(&wizard, "sevDBFolder", database);
    // The wizard wraps the reason in a text of its own. The expectation names the outer sentence,
    // and the check on the last request below looks for the reason inside it.
    dialogs.expectMessage(QStringLiteral("Es konnte keine Verbindung mit dieser Firma hergestellt werden!"), vbOK);
    vyxtest::click(&wizard, "cmdFinish");
    EXPECT_EQ(dialogs.pending(), 0u);
    // Stops here if nothing was recorded, because back() on an empty container is undefined.
    ASSERT_FALSE(dialogs.requests().empty());
    EXPECT_TRUE(dialogs.requests().back().text.contains(held)) << dialogs.requests().back().text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(gBasePath + "DREI"));
    EXPECT_FALSE(gFirmenDatenDlg.bOK);
}
