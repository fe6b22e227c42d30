#include "StartupRun.h"

#include "common/Anmeldung.h"
#include "common/Globals.h"
#include "register/frmKasse.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyArchives.h"
#include "startup/CompanyDatabases.h"
#include <InstallationSecret.h>
#include <InstallationSettings.h>
#include "startup/ProgramMain.h"
#include "startup/SchemaUpgrade.h"
#include "startup/SecretHash.h"

#include <CApplication.h>
#include <CError.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Error.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Recordset.h>
#include <RecordingEngine.h>
#include <SpecialFolders.h>

#include "ModalDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>

#include <sys/stat.h>

using namespace startuptest;
using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;

namespace {

using platform::ui::CaptionEdit;

mode_t modeOf(const QString &path)
{
    struct stat status{};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? mode_t(status.st_mode & 07777) : mode_t(0);
}

// Files 0644 and folders 0755, as an earlier version left them open to every account.
void openToEveryone(const QStringList &paths)
{
    for (const QString &path : paths)
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644), 0) << path.toStdString();
}

void expectPrivate(const QStringList &files, const QStringList &folders)
{
    for (const QString &path : files)
        EXPECT_EQ(modeOf(path), 0600u) << path.toStdString();
    for (const QString &path : folders)
        EXPECT_EQ(modeOf(path), 0700u) << path.toStdString();
}

CaptionEdit *field(const QWidget *dialog, const char *name)
{
    return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
}

void chooseOption(const QWidget *dialog, const char *name, int index)
{
    if (auto *option = qobject_cast<QRadioButton *>(platform::ui::FindControl(dialog, QString::fromLatin1(name), index)))
        option->click();
    else
        ADD_FAILURE() << name << "(" << index << ") missing";
}

// The company wizard: option, then on the last page the name; then Finish. next runs before
// Finish so it can wait for the window that follows.
void driveWizard(QWidget *wizard, int option, const QString &name, const std::function<void()> &next,
                 bool demoData = true)
{
    chooseOption(wizard, "optAuswahl", option);
    vyxtest::control<QCheckBox>(wizard, QStringLiteral("chkAddDemoDaten"))->setChecked(demoData);
    vyxtest::click(wizard, QStringLiteral("cmdNext"));
    if (option == 2)
        vyxtest::click(wizard, QStringLiteral("cmdNext"));
    field(wizard, "sevFirmenName")->setText(name);
    next();
    vyxtest::click(wizard, QStringLiteral("cmdFinish"));
}

// A press at the middle of a widget, through the window system as a user's click comes.
void clickOn(QWidget *widget)
{
    QWidget *top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
}

// The staff form in administrator set-up: the fields a first administrator needs. The lists
// "Anrede" and "Land" of a new company are empty: each is opened with its button, found
// empty and closed again (by Esc, and by a press on another field); the salutation, which the
// form requires, is then typed, and "Land" stays empty.
void driveAdministrator(QWidget *form)
{
    ASSERT_TRUE(QTest::qWaitFor([form] { return form->isActiveWindow(); }));
    const auto listOf = [form](const char *name) {
        return field(form, name)->findChild<QTreeWidget *>(QStringLiteral("lstEntries"));
    };
    const std::pair<const char *, std::function<void()>> lists[] = {
        {"sevAnrede", [form] { QTest::keyClick(form->windowHandle(), Qt::Key_Escape); }},
        {"sevLand", [form] { clickOn(field(form, "sevName")->editorWidget()); }},
    };
    for (const auto &[name, close] : lists) {
        clickOn(field(form, name)->buttonWidget());
        ASSERT_TRUE(QTest::qWaitFor([&] { return listOf(name) && listOf(name)->window()->isVisible(); })) << name;
        EXPECT_EQ(listOf(name)->topLevelItemCount(), 0) << name;
        close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !listOf(name)->window()->isVisible(); })) << name << " stays open";
        EXPECT_TRUE(form->isVisible()) << "Esc closes the list, not the form";
        EXPECT_TRUE(field(form, name)->text().isEmpty()) << name;
    }
    field(form, "sevAnrede")->SetFocus();
    for (const char key : {'F', 'r', 'a', 'u'})
        QTest::keyClick(form->windowHandle(), key);
    EXPECT_EQ(field(form, "sevAnrede")->text(), QStringLiteral("Frau"));
    field(form, "sevPersonalNr")->ClickButton();
    field(form, "sevName")->setText(QStringLiteral("Sommer"));
    field(form, "sevPIN")->setText(QStringLiteral("4711"));
    vyxtest::click(form, QStringLiteral("cmdOK"));
}

class ProgramMainTest : public StartupRun
{
protected:
    // The default company "ALT" of an earlier version: the administrator account (number 1)
    // with the assignments given, beside him member 2, "Chefin" of the group "Administratoren"
    // without a PIN, and the further staff rows given.
    void makeOldCompany(const QString &administrator, const QString &more = QString())
    {
        makeStartedCompany(QStringLiteral("ALT"));
        gSystem->WriteProfileString("GLOBAL", "DefaultFirma", "ALT", gBasePath + QStringLiteral("Firmen.ini"));
        openCompanyDatabases();
        gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET %1 WHERE PersonalNr=1;").arg(administrator));
        gConnection->Execute(QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Anrede, Name, UserGruppe, LoginName, "
                                            "PIN, IsAdmin, IsGesperrt) VALUES (2, 'Frau', 'Chefin', 'Administratoren', "
                                            "'Chefin', NULL, 0, 0)%1;")
                                 .arg(more));
        mdlDezuzorurodu50::CloseDatabases();
    }

    // The main window's sign-in with the administrator chosen in its list; null without one.
    QWidget *loginWithAdministrator() const
    {
        frmMDIMain *main = mainWindow();
        if (!main)
            return nullptr;
        for (QWidget *form : main->LoadedForms()) {
            if (form->objectName() != QLatin1String("frmLogin"))
                continue;
            auto *users = vyxtest::control<platform::ui::DataGrid>(form, QStringLiteral("sevUsers"));
            users->setRow(users->FindRow(QStringLiteral("LoginName"), QStringLiteral("Administrator")));
            return form;
        }
        return nullptr;
    }

    // The system protocol: Modul|Aktion|PersonalName per row, in order.
    static QStringList protokoll()
    {
        QStringList rows;
        const auto rs = gConnection->Execute(
            QStringLiteral("SELECT Modul, Aktion, PersonalName FROM tbProtokoll ORDER BY ID;"));
        for (; !rs->Eof(); rs->MoveNext())
            rows << QStringLiteral("%1|%2|%3").arg(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(),
                                                   rs->Fields(2).Value().toString());
        return rows;
    }
};

} // namespace

TEST_F(ProgramMainTest, AFirstStartMakesACompanyAndItsAdministratorAndOpensTheMainWindow)
{
    bool selectionSeen = false;
    bool companyDataSeen = false;
    bool administratorSeen = false;
    vyxtest::whenModalOpens([&](QWidget *wizard) {
        EXPECT_EQ(wizard->objectName(), QStringLiteral("frmFirmenAssistent"));
        driveWizard(wizard, 0, QStringLiteral("FEINKOST"), [&] {
            vyxtest::whenModalOpens([&](QWidget *selection) {
                selectionSeen = true;
                EXPECT_EQ(selection->objectName(), QStringLiteral("frmSelectFirma"));
                EXPECT_EQ(field(selection, "sevFirma")->text(), QStringLiteral("FEINKOST"));
                EXPECT_TRUE(vyxtest::control<QCheckBox>(selection, QStringLiteral("chkShowDlg"))->isChecked());
                vyxtest::whenModalOpens([&](QWidget *companyData) {
                    companyDataSeen = true;
                    vyxtest::whenModalOpens([&](QWidget *form) {
                        administratorSeen = true;
                        EXPECT_EQ(form->objectName(), QStringLiteral("frmPersonalDetail"));
                        driveAdministrator(form);
                    });
                    driveCompanyData(companyData);
                });
                vyxtest::click(selection, QStringLiteral("cmdOK"));
            });
        });
    });
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Ihre gewünschte Firma wurde erfolgreich erstellt."), vbOK)
        .expectMessage(gAppName.isEmpty() ? QStringLiteral("Vyx Group Tessaro") : gAppName,
                       QStringLiteral("Wird die ausgewählte Firma in Österreich verwendet?"), vbNo);

    ASSERT_TRUE(runMain());
    EXPECT_TRUE(selectionSeen);
    EXPECT_TRUE(administratorSeen);
    EXPECT_TRUE(companyDataSeen);
    EXPECT_EQ(firstValue(*gConnection, "SELECT Firma1 FROM tbFirmenDaten"), QStringLiteral("Feinkost Sonnenschein"));

    EXPECT_EQ(gFirmenName, QStringLiteral("FEINKOST"));
    EXPECT_EQ(gSystem->ReadProfileString("GLOBAL", "DefaultFirma", gBasePath + "Firmen.ini"), QStringLiteral("FEINKOST"));
    EXPECT_EQ(gDatabasePath, gBasePath + QStringLiteral("Firmen/FEINKOST/"));
    EXPECT_EQ(firstValue(*gConnection, "SELECT SPVersion FROM tbFirmenDaten"), QString::number(mdlDezuzorurodu50::SchemaVersion::Current));
    EXPECT_NE(firstValue(*gConnection, "SELECT COUNT(*) FROM tbArtikel"), QStringLiteral("0")) << "demo data";
    EXPECT_EQ(firstValue(*gConnection, "SELECT LoginName FROM tbPersonal WHERE IsAdmin<>0"), QStringLiteral("Administrator"));
    EXPECT_EQ(firstValue(*gConnection, "SELECT Anrede || '|' || Land FROM tbPersonal WHERE IsAdmin<>0"), QStringLiteral("Frau|"));
    EXPECT_EQ(firstValue(*gConnection, "SELECT RSVKActive FROM tbFirmenDaten"), QStringLiteral("0"));
    EXPECT_EQ(config("TSE", "CountryCode"), QStringLiteral("DE"));

    // German mode without the exemption: the register stays closed; TSE receipts.
    EXPECT_FALSE(gKasseActive);
    EXPECT_FALSE(gRKSVActive);
    EXPECT_TRUE(gTSEActive);
    ASSERT_TRUE(gOpos);
    EXPECT_TRUE(gOpos->TSE_Active());
    EXPECT_TRUE(QFileInfo::exists(gFormularPath + QStringLiteral("KassenbonTSE_WinPrinter.lst")));
    EXPECT_TRUE(QFileInfo::exists(gFormularPath + QStringLiteral("QuittungTSE.lst")));
    ASSERT_TRUE(gError);
    EXPECT_EQ(gError->AppName(), QStringLiteral("Vyx Group Tessaro"));
    EXPECT_EQ(gError->AppVersion(), QStringLiteral("6.0.0"));
    EXPECT_FALSE(gKelvane) << "no touch-input component here";
    EXPECT_TRUE(gMehrzweckGutscheinHinweis.endsWith(QStringLiteral("Möchten Sie jetzt auf Mehrzweck Gutscheine umstellen?")));
    // The company data and the administrator, saved before anybody could sign in, are in the
    // system protocol under the new administrator.
    EXPECT_EQ(protokoll(), (QStringList{QStringLiteral("Firmendaten|Datensatzänderung|Administrator"),
                                        QStringLiteral("Mitarbeiterverwaltung|Neuer Benutzer wurde angelegt|Administrator")}));
}

// A company of an earlier version whose members with administrator rights all lack a PIN
// (the administrator and a member of the group): the start asks for the administrator's PIN
// in his staff form, which refuses to save without one, instead of leaving nobody able to
// sign in. The PIN given signs him in; the change is in the system protocol under him.
TEST_F(ProgramMainTest, AdministratorsWithoutAPinAreAskedForOneInsteadOfLockingTheShopOut)
{
    makeOldCompany(QStringLiteral("PIN='', Anrede='Frau', IsGesperrt=0"),
                   QStringLiteral(", (3, 'Herr', 'Kasse', 'Kassierer', 'Kasse', '1111', 0, 0)"));

    bool asked = false;
    vyxtest::whenModalOpens([&](QWidget *form) {
        asked = true;
        EXPECT_EQ(form->objectName(), QStringLiteral("frmPersonalDetail"));
        EXPECT_EQ(field(form, "sevLoginName")->text(), QStringLiteral("Administrator"));
        EXPECT_TRUE(field(form, "sevPIN")->text().isEmpty());
        dialogs.expectMessage(QStringLiteral("Sie müssen ein Kennwort für den Administrator vergeben."), vbOK);
        vyxtest::click(form, QStringLiteral("cmdOK"));
        ASSERT_TRUE(form->isVisible()) << "not saved without a PIN";
        field(form, "sevPIN")->setText(QStringLiteral("2468"));
        vyxtest::click(form, QStringLiteral("cmdOK"));
    });
    ASSERT_TRUE(runMain());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(SecretHash::Matches(firstValue(*gConnection, "SELECT PIN FROM tbPersonal WHERE PersonalNr=1"),
                                    QStringLiteral("2468")));
    EXPECT_TRUE(SecretHash::IsHash(firstValue(*gConnection, "SELECT PIN FROM tbPersonal WHERE PersonalNr=1")));
    EXPECT_EQ(protokoll(), QStringList{QStringLiteral("Mitarbeiterverwaltung|Benutzerdatensatz wurde geändert|Administrator")});

    QWidget *login = loginWithAdministrator();
    ASSERT_NE(login, nullptr);
    field(login, "sevPIN")->setText(QStringLiteral("2468"));
    vyxtest::click(login, QStringLiteral("cmdLogin"));
    EXPECT_EQ(firstValue(*gConnection, "SELECT COUNT(*) FROM tbPersonal"), QStringLiteral("3"));
    ASSERT_TRUE(gUser && !gUser->Eof());
    EXPECT_EQ(gUser->Fields(QStringLiteral("LoginName")).Value().toString(), QStringLiteral("Administrator"));
    EXPECT_EQ(dialogs.pending(), 0u);
    endRun();

    // With a PIN the next start asks nothing.
    ASSERT_TRUE(runMain());
}

// A company of an earlier version keeps its PINs in the clear in a column too narrow for a hash:
// its first start with this version widens the column and turns every PIN into its hash, at
// once and for good; the old PIN still signs in, a wrong one is refused.
TEST_F(ProgramMainTest, ClearPinsOfAnEarlierVersionBecomeHashesAtTheFirstStartAndStillSignIn)
{
    makeOldCompany(QStringLiteral("PIN='4711'"), QStringLiteral(", (3, 'Herr', 'Kasse', 'Kassierer', 'Kasse', '1357', 0, 0)"));
    openCompanyDatabases();
    gConnection->Execute(QStringLiteral("ALTER TABLE tbPersonal ALTER COLUMN PIN VARCHAR(10) NULL;"));
    mdlDezuzorurodu50::CloseDatabases();

    ASSERT_TRUE(runMain());
    EXPECT_EQ(firstValue(*gConnection, "SELECT COUNT(*) FROM tbPersonal WHERE PIN IN ('4711', '1357') "
                                       "OR PIN LIKE '%4711%' OR PIN LIKE '%1357%'"),
              QStringLiteral("0"));
    const QString administrator = firstValue(*gConnection, "SELECT PIN FROM tbPersonal WHERE PersonalNr=1");
    EXPECT_TRUE(SecretHash::IsHash(administrator)) << administrator.toStdString();
    EXPECT_TRUE(SecretHash::Matches(firstValue(*gConnection, "SELECT PIN FROM tbPersonal WHERE PersonalNr=3"),
                                    QStringLiteral("1357")));

    QWidget *login = loginWithAdministrator();
    ASSERT_NE(login, nullptr);
    dialogs.expectMessage(QStringLiteral("Kennwort falsch."), vbOK);
    field(login, "sevPIN")->setText(QStringLiteral("4712"));
    vyxtest::click(login, QStringLiteral("cmdLogin"));
    EXPECT_EQ(dialogs.pending(), 0u);
    field(login, "sevPIN")->setText(QStringLiteral("4711"));
    vyxtest::click(login, QStringLiteral("cmdLogin"));
    ASSERT_TRUE(gUser && !gUser->Eof());
    EXPECT_EQ(gUser->Fields(QStringLiteral("LoginName")).Value().toString(), QStringLiteral("Administrator"));
    endRun();

    // The next start finds nothing left to convert: the stored hash stays as it is.
    ASSERT_TRUE(runMain());
    EXPECT_EQ(firstValue(*gConnection, "SELECT PIN FROM tbPersonal WHERE PersonalNr=1"), administrator);
}

// A stored hash is computed only within what a check may cost: a count that would keep a sign-in
// busy for minutes matches nothing, at once. Hashes an earlier version stored with 120,000
// iterations still verify; new ones take 600,000.
TEST(SecretHashCheck, AStoredCountIsBoundedAndEarlierHashesStillVerify)
{
    const QString earlier = QStringLiteral(
        "{PBKDF2-SHA256}120000$AAECAwQFBgcICQoLDA0ODw==$qsM9VKAoTDx02Tg7kWZGuBgsyGTAAw+AH23M6Cn31WY=");
    EXPECT_TRUE(SecretHash::Matches(earlier, QStringLiteral("4711")));
    EXPECT_FALSE(SecretHash::Matches(earlier, QStringLiteral("4712")));
    EXPECT_TRUE(SecretHash::Hash(QStringLiteral("4711")).startsWith(QLatin1String("{PBKDF2-SHA256}600000$")));

    QElapsedTimer clock;
    clock.start();
    for (const char *count : {"2147483647", "1000001", "99999999999"}) {
        QString forged = earlier;
        forged.replace(QStringLiteral("}120000$"), QStringLiteral("}%1$").arg(QLatin1String(count)));
        EXPECT_FALSE(SecretHash::Matches(forged, QStringLiteral("4711"))) << count;
    }
    EXPECT_LT(clock.elapsed(), 1000) << "no forged count is computed";
}

// Fifty members of staff with their PINs in the clear, as an earlier version kept them: the first
// start hashes them. Afterwards a login barcode, a sign-in and a grant check the one member named
// or chosen, each in the time of one hash whatever the size of the staff: timed, beside one raw
// check of a stored hash in the same run.
TEST_F(ProgramMainTest, FiftyMembersSignInInTheTimeOfOneHash)
{
    QStringList more;
    for (int nr = 3; nr <= 50; ++nr)
        more << QStringLiteral("(%1, 'Herr', 'Kasse', 'Administratoren', 'Kasse%1', '%2', 0, 0)").arg(nr).arg(1000 + nr);
    makeOldCompany(QStringLiteral("PIN='4711'"), QStringLiteral(", ") + more.join(QStringLiteral(", ")));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(runMain());
    const qint64 firstStart = clock.elapsed();
    ASSERT_EQ(firstValue(*gConnection, "SELECT COUNT(*) FROM tbPersonal WHERE PIN LIKE '{PBKDF2-SHA256}600000$%'"),
              QStringLiteral("49"));

    const QString stored = firstValue(*gConnection, "SELECT PIN FROM tbPersonal WHERE PersonalNr=37");
    clock.restart();
    ASSERT_TRUE(SecretHash::Matches(stored, QStringLiteral("1037")));
    const qint64 oneHash = clock.elapsed();

    const auto signIn = [&](const QString &entry, const QString &expected) {
        QWidget *login = loginWithAdministrator();
        if (!login) {
            ADD_FAILURE() << "no sign-in window";
            return qint64(-1);
        }
        field(login, "sevPIN")->setText(entry);
        clock.restart();
        vyxtest::click(login, QStringLiteral("cmdLogin"));
        const qint64 took = clock.elapsed();
        EXPECT_TRUE(gUser && !gUser->Eof() && gUser->Fields(QStringLiteral("LoginName")).Value().toString() == expected)
            << entry.toStdString();
        return took;
    };
    const qint64 barcode = signIn(QStringLiteral("USR37-1037"), QStringLiteral("Kasse37"));
    endRun();
    ASSERT_TRUE(runMain());
    const qint64 pin = signIn(QStringLiteral("4711"), QStringLiteral("Administrator"));
    // The grant dialog's check, on the whole staff list, of the member chosen there (the
    // administrator, whose group has rights to lend).
    EXPECT_EQ(gUser->RecordCount(), 50);
    const long row = Anmeldung::RowOfPersonalNr(*gUser, 1);
    ASSERT_GE(row, 0);
    gUser->moveTo(row);
    clock.restart();
    const Anmeldung::Outcome grant = Anmeldung::Check(*gUser, QStringLiteral("4711"), [](long) {});
    const qint64 granted = clock.elapsed();
    EXPECT_EQ(grant.refusal, Anmeldung::Refusal::None);
    EXPECT_EQ(dialogs.pending(), 0u);

    std::printf("[ timing ] 50 members: first start (hashing 49 clear PINs) %lld ms; login barcode %lld ms, sign-in "
                "%lld ms, grant %lld ms; one raw check of a stored hash %lld ms (ratios %.2f, %.2f, %.2f)\n",
                firstStart, barcode, pin, granted, oneHash, double(barcode) / double(std::max<qint64>(oneHash, 1)),
                double(pin) / double(std::max<qint64>(oneHash, 1)), double(granted) / double(std::max<qint64>(oneHash, 1)));
    // One hash each, not one per member of staff.
    for (const qint64 took : {barcode, pin, granted})
        EXPECT_LT(took, 3 * oneHash + 300) << took;
}

// The files and folders an earlier version made open to every account (0644, 0755) are the
// owner's alone after the company's first start with this version; a mode the user gives them
// afterwards is left as it is.
TEST_F(ProgramMainTest, TheFirstStartMakesTheFilesOfAnEarlierVersionPrivateOnce)
{
    makeStartedCompany(QStringLiteral("ALT"));
    gSystem->WriteProfileString("GLOBAL", "DefaultFirma", "ALT", gBasePath + QStringLiteral("Firmen.ini"));
    const QStringList files = {gFirmenPath + QStringLiteral("Config.ini"), gFirmenPath + QStringLiteral("Order.mdb"),
                               gFirmenPath + QStringLiteral("Settings.mdb"),
                               gDatabasePath + QStringLiteral("dbVyxKasse50.mdb")};
    const QStringList folders = {gFirmenPath, gDatabasePath};
    openToEveryone(files + folders);
    // The company's first start with this version.
    ASSERT_TRUE(runMain());
    endRun();
    expectPrivate(files, folders);

    ASSERT_EQ(::chmod(QFile::encodeName(files.at(1)).constData(), 0640), 0);
    ASSERT_TRUE(runMain());
    EXPECT_EQ(modeOf(files.at(1)), 0640u);
}

// An older installation in a private root (folders 0755, files 0644), opened again: the maker's
// folder and the data root, the installation's key, the company selection, the backup folder with
// every archive and the file dialogs' history are the owner's alone. A key another account may
// read afterwards is refused and named, and never replaced.
TEST_F(ProgramMainTest, AnUpgradedPrivateRootKeepsNothingOpenToOtherAccounts)
{
    makeStartedCompany(QStringLiteral("ALT"));
    gSystem->WriteProfileString("GLOBAL", "DefaultFirma", "ALT", gBasePath + QStringLiteral("Firmen.ini"));
    const QString key = gBasePath + QStringLiteral("Installation.key");
    const QString secret = InstallationSecret::Protect(QStringLiteral("geheim"));
    const QString backups = gBasePath + QStringLiteral("ALT_Backup/");
    ASSERT_TRUE(QDir().mkpath(backups));
    const QString dataArchive = backups + QStringLiteral("Backup_101500_01032027.zip");
    const QString systemArchive = backups + QStringLiteral("Konfig_ALT_kasse1.zip");
    ASSERT_TRUE(CompanyArchives::WriteDataArchive(dataArchive, gDatabasePath, {}));
    ASSERT_TRUE(CompanyArchives::AddSystemFiles(systemArchive, gFirmenPath, QStringLiteral("*.ini"), {}));
    const QString history = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(history).absolutePath()));
    {
        QFile file(history);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[FileDialog]\nhistory=/home/kasse/Sicherungen\n");
    }
    const QString maker = QFileInfo(QDir::cleanPath(gBasePath)).absolutePath();
    const QStringList folders = {maker, QDir::cleanPath(gBasePath), backups};
    const QStringList files = {key, gBasePath + QStringLiteral("Firmen.ini"), dataArchive, systemArchive, history};
    openToEveryone(folders + files);

    ASSERT_TRUE(runMain());
    endRun();
    expectPrivate(files, folders);
    EXPECT_EQ(InstallationSecret::Reveal(secret), QStringLiteral("geheim"));
    // A history Qt has yet to write is made for the owner alone; Qt keeps the mode it finds.
    ASSERT_TRUE(QFile::remove(history));
    platform::ui::KeepDialogHistoryPrivate();
    EXPECT_EQ(modeOf(history), 0600u);

    ASSERT_EQ(::chmod(QFile::encodeName(key).constData(), 0644), 0);
    const QString failure = InstallationSecret::KeyFailure();
    EXPECT_TRUE(failure.contains(key) && failure.contains(QStringLiteral("lesbar"))) << failure.toStdString();
    EXPECT_EQ(InstallationSecret::Reveal(secret), QString());
    EXPECT_THROW(InstallationSecret::Protect(QStringLiteral("neu")), platform::Error);
    ASSERT_EQ(::chmod(QFile::encodeName(key).constData(), 0600), 0);
    EXPECT_EQ(InstallationSecret::Reveal(secret), QStringLiteral("geheim")) << "the key was kept";
}

// The member the start asks for a PIN need not be the administrator account: here that account
// is blocked and a member of the group "Administratoren" is asked, and gives himself a new
// number on the way. The change is in the system protocol under him as he now stands.
TEST_F(ProgramMainTest, TheStartsHeldProtocolRowsAreWrittenUnderTheMemberItAsked)
{
    makeOldCompany(QStringLiteral("PIN='', IsGesperrt=1"));

    bool asked = false;
    vyxtest::whenModalOpens([&](QWidget *form) {
        asked = true;
        EXPECT_EQ(field(form, "sevLoginName")->text(), QStringLiteral("Chefin"));
        field(form, "sevPersonalNr")->setText(QStringLiteral("5"));
        field(form, "sevPIN")->setText(QStringLiteral("1357"));
        vyxtest::click(form, QStringLiteral("cmdOK"));
    });
    ASSERT_TRUE(runMain());
    EXPECT_TRUE(asked);
    EXPECT_EQ(protokoll(), QStringList{QStringLiteral("Mitarbeiterverwaltung|Benutzerdatensatz wurde geändert|Chefin")});
    EXPECT_EQ(firstValue(*gConnection, "SELECT PersonalNr FROM tbProtokoll"), QStringLiteral("5"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(ProgramMainTest, TheWizardCanConnectToADatabaseOrRestoreABackup)
{
    // A database folder of a company made elsewhere, and a backup of it in the documents.
    makeStartedCompany(QStringLiteral("QUELLE"), -1);
    const QString existing = gDatabasePath;
    const QString archive = env.documents() + QStringLiteral("/Backup_101500_01032027.zip");
    ASSERT_TRUE(CompanyArchives::WriteDataArchive(archive, existing, {}));
    QDir(gBasePath + QStringLiteral("QUELLE")).removeRecursively();

    struct Case
    {
        int option;
        const char *name;
        const char *success;
        QString expectedDatabase;
        int austria; // the answer to the country question
    };
    const Case cases[] = {
        {1, "VERBUNDEN", "Die Verbindung zu der gewünschten Firma wurde ordnungsgemäß hergestellt.", existing, vbNo},
        {2, "ZURUECK", "Ihre Datensicherung wurde erfolgreich wieder hergestellt.", gBasePath + "Firmen/ZURUECK/", vbYes},
    };
    for (const Case &c : cases) {
        QDir(dataRoot()).removeRecursively();
        if (c.option == 1) {
            ASSERT_TRUE(CompanyArchives::UnpackInto(archive, existing, {})) << "the connected database";
        }
        vyxtest::whenModalOpens([&](QWidget *wizard) {
            if (c.option == 1) {
                CaptionEdit *folder = field(wizard, "sevDBFolder");
                folder->setLocked(false);
                folder->setText(existing);
            }
            driveWizard(wizard, c.option, QString::fromLatin1(c.name), [&] {
                vyxtest::whenModalOpens([](QWidget *selection) { vyxtest::click(selection, QStringLiteral("cmdOK")); });
            });
        });
        dialogs.expectMessage(QString::fromUtf8(c.success), vbOK)
            .expectMessage(QStringLiteral("Wird die ausgewählte Firma in Österreich verwendet?"), c.austria);
        if (c.austria == vbYes)
            dialogs.expectMessage(QStringLiteral("RKSV Sicherheitseinrichtung"),
                                  QStringLiteral("Sie können die technische Sicherheitseinrichtung nach RKSV"), vbOK);
        ASSERT_TRUE(runMain()) << c.name;
        EXPECT_EQ(config("TSE", "CountryCode"), QString::fromLatin1(c.austria == vbYes ? "AT" : "DE")) << c.name;
        // Asked once; the Austrian mode begins only once the RKSV unit is switched on.
        EXPECT_FALSE(gRKSVActive) << c.name;
        EXPECT_EQ(gDatabasePath, c.expectedDatabase) << c.name;
        EXPECT_EQ(firstValue(*gConnection, "SELECT LoginName FROM tbPersonal WHERE IsAdmin<>0"), QStringLiteral("Administrator"));
        endRun();
    }
}

TEST_F(ProgramMainTest, SeveralCompaniesGoThroughTheSelectionAndADefaultOpensDirectly)
{
    makeStartedCompany(QStringLiteral("ERSTE"));
    makeStartedCompany(QStringLiteral("ZWEITE"));
    const QString firmenIni = gBasePath + QStringLiteral("Firmen.ini");
    gSystem->WriteProfileString("GLOBAL", "DefaultFirma", "ERSTE", firmenIni);
    gSystem->WriteProfileString("GLOBAL", "ShowDlg", "1", firmenIni);

    vyxtest::whenModalOpens([](QWidget *selection) {
        CaptionEdit *list = field(selection, "sevFirma");
        EXPECT_EQ(list->ListCount(), 2);
        EXPECT_EQ(list->text(), QStringLiteral("ERSTE")) << "the default is preselected";
        list->setListIndex(list->FindItem(QStringLiteral("ZWEITE")));
        vyxtest::control<QCheckBox>(selection, QStringLiteral("chkShowDlg"))->setChecked(false);
        vyxtest::click(selection, QStringLiteral("cmdOK"));
    });
    ASSERT_TRUE(runMain());
    EXPECT_EQ(gFirmenName, QStringLiteral("ZWEITE"));
    EXPECT_EQ(gSystem->ReadProfileString("GLOBAL", "ShowDlg", firmenIni), QStringLiteral("0"));
    endRun();

    // Next start: no dialog at all, the default company opens.
    ASSERT_TRUE(runMain());
    EXPECT_EQ(gFirmenName, QStringLiteral("ZWEITE"));
}

TEST_F(ProgramMainTest, TheStartEndsWhereTheUserDeclines)
{
    // Wizard closed: no company, no message.
    vyxtest::whenModalOpens([](QWidget *wizard) { vyxtest::click(wizard, QStringLiteral("cmdCancel")); });
    EXPECT_FALSE(runMain());
    EXPECT_EQ(dialogs.requests().size(), 0u);
    endRun();

    // Company data not saved: the connections are closed.
    makeCompanyFromTemplates(QStringLiteral("LEER"));
    const auto openSelected = [](const std::function<void()> &next) {
        vyxtest::whenModalOpens([next](QWidget *selection) {
            next();
            vyxtest::click(selection, QStringLiteral("cmdOK"));
        });
    };
    openSelected([] { vyxtest::whenModalOpens([](QWidget *form) { vyxtest::click(form, QStringLiteral("cmdCancel")); }); });
    dialogs.expectMessage(QStringLiteral("Es wurden keine Firmendaten angelegt. Das Programm wird beendet."), vbOK);
    EXPECT_FALSE(runMain());
    EXPECT_FALSE(gConnection);
    EXPECT_FALSE(gOrderConnection);
    endRun();

    // Administrator not created.
    openSelected([] {
        vyxtest::whenModalOpens([](QWidget *companyData) {
            vyxtest::whenModalOpens([](QWidget *form) { vyxtest::click(form, QStringLiteral("cmdCancel")); });
            driveCompanyData(companyData);
        });
    });
    dialogs.expectMessage(QStringLiteral("Es wurde kein Administrator Konto angelegt. Das Programm wird beendet."), vbOK);
    EXPECT_FALSE(runMain());
    EXPECT_FALSE(gConnection);
    EXPECT_EQ(programEnds, 0) << "the start-up ends by returning, not through a window";
}

TEST_F(ProgramMainTest, TheInstallationsSqlServerDriverIsInForceBeforeTheFirstDatabase)
{
    const QString previous = ado::Connection::sqlServerDriver();
    EXPECT_EQ(InstallationSettings::SqlServerDriver(), QString::fromLatin1(ado::Connection::DefaultSqlServerDriver));

    QDir().mkpath(dataRoot());
    QFile ini(dataRoot() + QStringLiteral("Installation.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[INSTALLATION]\r\nSqlServerDriver=/opt/odbc/libtdsodbc.so\r\n");
    ini.close();
    QString inForce;
    vyxtest::whenModalOpens([&inForce](QWidget *wizard) {
        inForce = ado::Connection::sqlServerDriver();
        vyxtest::click(wizard, QStringLiteral("cmdCancel"));
    });
    EXPECT_FALSE(runMain());
    EXPECT_EQ(inForce, QStringLiteral("/opt/odbc/libtdsodbc.so"));
    ado::Connection::setSqlServerDriver(previous);
}

// A second instance of the user ends at once: a live process holds the lock on the file in the
// session's runtime folder. Once no process holds it, whatever the file says, the start goes on.
TEST_F(ProgramMainTest, ASecondInstanceEndsAtOnceWhileADeadOnesLockDoesNotCount)
{
    makeStartedCompany(QStringLiteral("LADEN"));
    const QString lockPath = env.path(QStringLiteral("runtime")) + QStringLiteral("/VyxGroupTessaro.instance.lock");
    {
        QLockFile running(lockPath);
        ASSERT_TRUE(running.tryLock(0));
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Diese Anwendung wurde bereits gestartet."), vbOK);
        const QString firmenIni = gBasePath + QStringLiteral("Firmen.ini");
        EXPECT_FALSE(runMain());
        EXPECT_FALSE(QFileInfo::exists(firmenIni)) << "a second instance touches no file";
        EXPECT_FALSE(gConnection);
    }

    // What the file says counts for nothing: here it names this very process, alive.
    QFile stale(lockPath);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(QCoreApplication::applicationPid()) + "\nVyxGroupTessaro\n"
                + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    vyxtest::whenModalOpens([](QWidget *selection) { vyxtest::click(selection, QStringLiteral("cmdOK")); });
    EXPECT_TRUE(runMain());
}

// Without a runtime folder of his own (none, or one another account made for him in the
// temporary folder), the lock lies in a folder of the user's alone below his state folder: the
// lock file another account plants where the fallback used to be keeps nobody from starting.
TEST_F(ProgramMainTest, ALockFileOfAnotherAccountNeverKeepsTheProgramFromStarting)
{
    makeStartedCompany(QStringLiteral("LADEN"));
    const QString planted = QDir::tempPath() + QStringLiteral("/runtime-kasse1");
    ASSERT_TRUE(QDir().mkpath(planted));
    QFile::setPermissions(planted, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                       | QFileDevice::ReadOther | QFileDevice::ExeOther);
    QFile foreign(QDir::tempPath() + QStringLiteral("/VyxGroupTessaro.instance.lock"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray::number(QCoreApplication::applicationPid()) + "\nVyxGroupTessaro\n"
                  + QSysInfo::machineHostName().toUtf8() + "\n");
    foreign.close();
    for (const QString &runtime : {QString(), planted}) {
        SCOPED_TRACE(runtime.toStdString());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        vyxtest::whenModalOpens([](QWidget *selection) { vyxtest::click(selection, QStringLiteral("cmdOK")); });
        ASSERT_TRUE(runMain());
        const QString folder = env.state() + QStringLiteral("/VyxGroupTessaro");
        const QFileInfo lock(folder + QStringLiteral("/VyxGroupTessaro.instance.lock"));
        EXPECT_TRUE(lock.exists());
        EXPECT_EQ(int(QFileInfo(folder).permissions() & 0x0077), 0) << "the folder is the user's alone";
        EXPECT_EQ(int(lock.permissions() & 0x0077), 0) << "the lock file is the user's alone";
        endRun();
    }
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(env.path(QStringLiteral("runtime"))));
}

// A company's first start answers the country question; its first sign-in without a register
// then tells a German company the TSE notice and an Austrian one, whose RKSV is not switched
// on yet, what its register needs: the RKSV switched on under "Firmendaten".
TEST_F(ProgramMainTest, TheFirstSignInWithoutARegisterTellsEachCountryWhatItNeeds)
{
    struct Case
    {
        const char *firma;
        int austria; // the answer to the country question
    };
    const Case cases[] = {{"KASSEL", vbNo}, {"GRAZ", vbYes}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.firma);
        const QString firma = QString::fromLatin1(c.firma);
        makeStartedCompany(firma, -1);
        gSystem->WriteProfileString("GLOBAL", "DefaultFirma", firma, gBasePath + QStringLiteral("Firmen.ini"));
        dialogs.expectMessage(QStringLiteral("Wird die ausgewählte Firma in Österreich verwendet?"), c.austria);
        if (c.austria == vbYes)
            dialogs.expectMessage(QStringLiteral("RKSV Sicherheitseinrichtung"),
                                  QStringLiteral("Sie können die technische Sicherheitseinrichtung nach RKSV"), vbOK);
        ASSERT_TRUE(runMain());
        EXPECT_FALSE(gKasseActive);
        EXPECT_FALSE(gRKSVActive);
        EXPECT_EQ(dialogs.pending(), 0u);

        if (c.austria == vbYes)
            dialogs.expectMessage(QStringLiteral("RKSV Meldung"),
                                  QStringLiteral("Aktivieren Sie die RKSV unter 'Einstellungen' -> 'Firmendaten' mit "
                                                 "'RKSV -TSE für diese Firma aktivieren'"),
                                  vbOK);
        QWidget *login = loginWithAdministrator();
        ASSERT_NE(login, nullptr);
        field(login, "sevPIN")->setText(QStringLiteral("4711"));
        vyxtest::click(login, QStringLiteral("cmdLogin"));
        ASSERT_TRUE(gUser && !gUser->Eof());
        EXPECT_EQ(dialogs.pending(), 0u);
        const QList<QWidget *> forms = mainWindow()->LoadedForms();
        const bool notice = std::any_of(forms.begin(), forms.end(), [](const QWidget *form) {
            return form->objectName() == QLatin1String("frmDisabledKasse");
        });
        EXPECT_EQ(notice, c.austria == vbNo) << "the German TSE notice";
        endRun();
    }
}

// The register's receipt print reads the TSE columns from the journal's row; only the start-up
// puts them into the journal's column list. So a shop as the program makes and starts it,
// German and Austrian, prints its deposit and the journal's copy through the form printer.
TEST_F(ProgramMainTest, AStartedShopPrintsItsDepositAndTheJournalsCopy)
{
    struct Case
    {
        const char *firma;
        int rsvkActive;
        const char *vorlage;
    };
    const Case cases[] = {{"LADEN", 0, "QuittungTSE.lst"}, {"WIEN", 1, "Quittung_AT.lst"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.firma);
        const QString firma = QString::fromLatin1(c.firma);
        makeStartedCompany(firma, c.rsvkActive);
        gSystem->WriteProfileString("GLOBAL", "DefaultFirma", firma, gBasePath + QStringLiteral("Firmen.ini"));
        if (c.rsvkActive)
            dialogs.expectMessage(QStringLiteral("Es wurde ein Startbeleg für diese Kasse erstellt."), vbOK);
        else
            gSystem->WriteProfileString("GLOBAL", "EnabledNonTSEKasse", "1", gFirmenPath + QStringLiteral("Config.ini"));
        ASSERT_TRUE(runMain());
        // Without the error object an error report is a message box through the dialog seam,
        // which fails the test as unexpected instead of waiting in the error window.
        gError.reset();

        frmMDIMain *main = mainWindow();
        const auto loaded = [main](const char *name) -> QWidget * {
            for (QWidget *form : main->LoadedForms()) {
                if (form->objectName() == QLatin1String(name))
                    return form;
            }
            return nullptr;
        };
        QWidget *login = loaded("frmLogin");
        ASSERT_NE(login, nullptr);
        auto *users = vyxtest::control<platform::ui::DataGrid>(login, QStringLiteral("sevUsers"));
        users->setRow(users->FindRow(QStringLiteral("LoginName"), QStringLiteral("Administrator")));
        field(login, "sevPIN")->setText(QStringLiteral("4711"));
        vyxtest::click(login, QStringLiteral("cmdLogin"));
        auto *kasse = qobject_cast<frmKasse *>(loaded("frmKasse"));
        ASSERT_NE(kasse, nullptr);
        auto recording = std::make_unique<vyxtest::RecordingEngine>();
        vyxtest::RecordingEngine &engine = *recording;
        main->replaceMainLabel(std::move(recording));
        const auto formular = [](QWidget *choice) { vyxtest::click(choice, QStringLiteral("cmdFormular")); };

        vyxtest::whenModalOpens([&formular](QWidget *dialog) {
            vyxtest::whenModalOpens(formular);
            field(dialog, "sevBezeichnung")->setText(QStringLiteral("Wechselgeld"));
            field(dialog, "sevBetrag")->setText(QStringLiteral("20,00"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        kasse->KassenEinlage();
        const QString belegNr = firstValue(*gConnection, "SELECT BelegNr FROM tbBuchung WHERE BelegTyp='BN'");
        const QString job = QStringLiteral("startJob(2, %1%2, 256)").arg(gFormularPath, QString::fromLatin1(c.vorlage));
        EXPECT_EQ(engine.jobCalls().filter(QStringLiteral("startJob")), QStringList{job});
        EXPECT_EQ(engine.declared(QStringLiteral("BelegNr")), belegNr);
        EXPECT_EQ(engine.declared(QStringLiteral("BelegTitle")), QStringLiteral("Kassenbeleg"));
        EXPECT_EQ(firstValue(*gConnection, "SELECT IsGedruckt FROM tbBuchung WHERE BelegTyp='BN'"), QStringLiteral("Wahr"));

        // The TSE data as the outside provision writes them into the receipt later; the journal
        // reads them with the row (a German receipt prints them).
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET TSE_SerienNummer='TSE-0815', TSE_TransaktionNummer=42;"));
        kasse->LoadKasseBuchungen();
        engine.calls.clear();
        vyxtest::whenModalOpens(formular);
        vyxtest::click(kasse, QStringLiteral("cmdJornalPrint"));
        EXPECT_EQ(engine.jobCalls().filter(QStringLiteral("startJob")), QStringList{job});
        EXPECT_EQ(engine.declared(QStringLiteral("BelegNr")), belegNr);
        EXPECT_EQ(engine.declared(QStringLiteral("BelegTitle")), QStringLiteral("Kassenbeleg - Kopie"));
        if (c.rsvkActive) {
            EXPECT_EQ(engine.declared(QStringLiteral("RSVK_BelegNr")), QStringLiteral("2")) << "after the start receipt";
        } else {
            EXPECT_EQ(engine.declared(QStringLiteral("TSE.SerialNumber"), true), QStringLiteral("TSE-0815"));
            EXPECT_EQ(engine.declared(QStringLiteral("TSE.TransactionNumber"), true), QStringLiteral("42"));
        }
        EXPECT_EQ(dialogs.pending(), 0u);
        endRun();
    }
}

TEST(ProgramProcess, AFreshMachineStartsIntoTheCompanyWizard)
{
    vyxtest::TestEnvironment env;
    const QString program = QCoreApplication::applicationDirPath() + "/VyxGroupTessaro";
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(60000)) << program.toStdString();
    // It makes the data root, then waits in the wizard: still running after that.
    const QString firmen = env.commonAppData() + "/Vyx Group/Vyx Group Tessaro 6.0/Firmen";
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo(firmen).isDir() && waited.elapsed() < 120000 && !process.waitForFinished(100)) {
    }
    EXPECT_TRUE(QFileInfo(firmen).isDir());
    EXPECT_FALSE(process.waitForFinished(1000)) << process.readAllStandardError().toStdString();
    process.kill();
    process.waitForFinished(10000);
}
