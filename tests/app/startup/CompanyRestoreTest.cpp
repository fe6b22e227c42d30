// A company backup holds everything a company needs to go on where it stopped, an Austrian
// register's signature unit, DEP and protected settings included, and a restore brings it back
// whole or not at all: killed at any step, the next start finds the earlier state or the whole
// restored company, and no staging folder anywhere.
#include "StartupRun.h"

#include "common/BuchungSignatur.h"
#include "common/Globals.h"
#include "rksv/RksvDEPAT.h"
#include "rksv/RksvModule.h"
#include "startup/CompanyArchives.h"
#include "startup/CompanyDatabases.h"
#include "startup/CompanyFolders.h"
#include "startup/RestoreChecks.h"
#include "startup/DEPAT.h"
#include "startup/FiscalSetup.h"
#include "startup/frmBackup.h"
#include "startup/frmFirmenAssistent.h"
#include "startup/frmRestore.h"
#include "startup/frmSelectFirma.h"
#include "common/BelegNummern.h"
#include "shell/frmLogin.h"
#include "register/frmKasse.h"
#include "shell/frmMDIMain.h"
#include "RksvVerifier.h"

#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <InstallationSettings.h>
#include <GermanFormat.h>
#include <AtomicFile.h>
#include <Folders.h>
#include <InstallationSecret.h>
#include <Recordset.h>
#include <SpecialFolders.h>
#include <TransactionGuard.h>
#include <ZipArchive.h>

#include "FileOwnership.h"
#include "FullDisk.h"
#include "ModalDriver.h"

#include <RksvCrypto.h>

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <zip.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <csignal>
#include <functional>
#include <tuple>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace startuptest;
using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;

namespace {

const QString RksvTitle = QStringLiteral("RKSV Sicherheitseinrichtung");
const QString SystemTitle = QStringLiteral("Systemmeldung...");

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

mode_t modeOf(const QString &path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Every staging folder and lock a restore makes, below folder.
QStringList stagingBelow(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral(".entpacken-*"), QStringLiteral(".vorher-*"), QStringLiteral(".Wiederherstellung_*"),
                             QStringLiteral(".wiederhergestellt-*")},
                    QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

class CompanyRestoreTest : public StartupRun
{
protected:
    ~CompanyRestoreTest() override
    {
        gDEPAT.reset();
        mdlDezuzorurodu50::SetBuchungSignatur(nullptr);
        CompanyArchives::Internal::ReachStepForTesting({});
        CompanyArchives::Internal::ExchangeFoldersForTesting(true);
    }

    QString kassenId() const { return gSystem->ComputerName(); }
    QString unitFile() const { return gFirmenPath + "Signatur_" + kassenId() + ".p12"; }
    QString depFile() const { return gFirmenPath + "dbDEP_" + kassenId() + ".mdb"; }

    // The company's databases open and its fiscal start made, as a start of the program does.
    void openRegister(const QString &message = QString())
    {
        openCompanyDatabases();
        openCompanyRow();
        gFormularPath = gDatabasePath + "Formulare/";
        QDir().mkpath(gFormularPath);
        rksv::InstallRksvModule();
        if (!message.isEmpty())
            dialogs.expectMessage(RksvTitle, message, vbOK);
        mdlDezuzorurodu50::SetupFiscalMode(QString());
        EXPECT_EQ(dialogs.pending(), 0u);
    }
    void closeRegister()
    {
        gDEPAT.reset();
        mdlDezuzorurodu50::SetBuchungSignatur(nullptr);
        gFirmenDaten->Close();
        gFirmenDaten.reset();
        mdlDezuzorurodu50::CloseDatabases();
    }
    RksvDEPAT *unit() const { return dynamic_cast<RksvDEPAT *>(gDEPAT.get()); }
    // A cash sale of the register, signed and its record in the DEP; with kind "RG" an invoice of
    // day paid at the register today, signed (as the till signs it) on the day it is paid. Gives
    // the booking.
    qint32 sell(const char *amount, qint32 belegNr = 1, const char *kind = "BN", QDate day = QDate::currentDate())
    {
        return sellLines({{20.0, amount}}, belegNr, kind, day);
    }
    // The same with a line per rate (in percent) and gross amount; the head their sum.
    qint32 sellLines(std::initializer_list<std::pair<double, const char *>> lines, qint32 belegNr = 1,
                     const char *kind = "BN", QDate day = QDate::currentDate())
    {
        const bool invoice = QByteArray(kind) == "RG";
        double brutto = 0;
        for (const auto &line : lines)
            brutto += QString::fromLatin1(line.second).toDouble();
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, Maschine, ZahlArt, "
                                            "Brutto) VALUES (?, ?, ?, ?, ?, 'BAR', ?)"),
                             {ado::Variant(belegNr), ado::Variant(QString::fromLatin1(kind)), ado::Variant(day),
                              ado::Variant(QTime(10, 0)), ado::Variant(kassenId()), ado::Variant(brutto)});
        const qint32 id = firstValue(*gConnection, "SELECT MAX(BuchungID) FROM tbBuchung").toInt();
        for (const auto &[rate, amount] : lines)
            gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, SteuerSatz, GesamtPreisBrutto) "
                                                "VALUES (?, ?, ?)"),
                                 {ado::Variant(id), ado::Variant(rate), ado::Variant(QString::fromLatin1(amount).toDouble())});
        // An invoice is paid, and signed, at its head's amount.
        if (invoice)
            gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsVerbucht = -1, ZahlungEingang = ?, Brutto = ? "
                                                "WHERE BuchungID = ?"),
                                 {ado::Variant(QDate::currentDate()), ado::Variant(brutto), ado::Variant(id)});
        signBooking(id, false, invoice ? QDate::currentDate() : QDate());
        return id;
    }
    // The booking's cancellation, signed on the day given.
    void cancel(qint32 id, QDate on)
    {
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert = -1 WHERE BuchungID = ?"), {ado::Variant(id)});
        signBooking(id, true, on);
    }
    // Signs the booking in a transaction of its own, on the day given (none: its own date).
    void signBooking(qint32 id, bool storno, QDate on)
    {
        {
            ado::TransactionGuard guard(*gConnection);
            EXPECT_EQ(unit()->CreateBelegFromBuchung(id, storno, on.isValid() ? on.toString("dd.MM.yyyy") : QString(),
                                                     on.isValid() ? QStringLiteral("11:00:00") : QString()),
                      QString());
            guard.commit();
        }
        unit()->MoveOutbox();
    }
    QStringList chain() const
    {
        QStringList codes;
        for (const DEPSatz &satz : unit()->Records())
            codes << satz.DEPCode;
        return codes;
    }

    // The form of the started program's main window by its name; none while it is not loaded.
    static QWidget *loadedForm(frmMDIMain *main, const char *name)
    {
        for (QWidget *form : main->LoadedForms()) {
            if (form->objectName() == QLatin1String(name))
                return form;
        }
        return nullptr;
    }
    // The administrator signed in at the sign-in window of the started program.
    static void signIn(frmMDIMain *main)
    {
        QWidget *login = loadedForm(main, "frmLogin");
        ASSERT_NE(login, nullptr);
        auto *users = vyxtest::control<platform::ui::DataGrid>(login, QStringLiteral("sevUsers"));
        users->setRow(users->FindRow(QStringLiteral("LoginName"), QStringLiteral("Administrator")));
        vyxtest::control<platform::ui::CaptionEdit>(login, "sevPIN")->setText(QStringLiteral("4711"));
        vyxtest::click(login, QStringLiteral("cmdLogin"));
    }

    // The company wizard's restore of the archive in backupFolder as company name.
    void restoreThroughTheWizard(const QString &backupFolder, const QString &name)
    {
        frmFirmenAssistent wizard;
        qobject_cast<QRadioButton *>(platform::ui::FindControl(&wizard, "optAuswahl", 2))->click();
        vyxtest::control<platform::ui::CaptionEdit>(&wizard, "sevBackupFolder")->setText(backupFolder);
        vyxtest::click(&wizard, "cmdNext");
        vyxtest::click(&wizard, "cmdNext");
        vyxtest::control<platform::ui::CaptionEdit>(&wizard, "sevFirmenName")->setText(name);
        wizard.mainWizard_FinishClick();
    }
};

} // namespace

TEST_F(CompanyRestoreTest, AnAustrianRegisterGoesOnWithItsUnitAndChainInAFreshDataRoot)
{
    makeStartedCompany(QStringLiteral("WIEN"), 1);
    openRegister(QStringLiteral("Es wurde ein Startbeleg für diese Kasse erstellt."));
    ASSERT_TRUE(unit() && unit()->Active());
    sell("4.20");
    sell("12.50");
    const QStringList before = chain();
    ASSERT_EQ(before.size(), 3);
    const QString aesKey = InstallationSecret::Reveal(config("RKSV", "AES-256"));
    const QString certificate = unit()->Unit()->Certificate();
    closeRegister();
    const QByteArray unitBytes = bytesOf(unitFile());
    const QByteArray key = bytesOf(gBasePath + "Installation.key");
    ASSERT_NE(unitBytes, "<missing>");

    // The shop's backup onto a stick, through the backup window.
    gBackupPath = env.path("Stick/");
    QDir().mkpath(gBackupPath);
    {
        frmBackup dialog;
        vyxtest::control<QCheckBox>(&dialog, "chkDataFiles")->setChecked(true);
        vyxtest::control<QCheckBox>(&dialog, "chkSystemFiles")->setChecked(true);
        dialogs.expectMessage("Sicherung...", "Die Datensicherung wurde erfolgreich erstellt.", vbOK);
        dialog.cmdOK_Click();
    }
    EXPECT_EQ(programEnds, 1);
    // The settings archive holds the unit too.
    const auto system = platform::zip::ListEntries(gBackupPath + "Konfig_WIEN_" + kassenId() + ".zip");
    ASSERT_TRUE(system);
    QStringList systemNames;
    for (const auto &entry : *system)
        systemNames << entry.name;
    EXPECT_TRUE(systemNames.contains("Signatur_" + kassenId() + ".p12")) << systemNames.join(' ').toStdString();
    EXPECT_TRUE(systemNames.contains("dbDEP_" + kassenId() + ".mdb"));

    // The disk is lost: a fresh data root, without the key at first.
    ASSERT_TRUE(QDir(gBasePath).removeRecursively());
    QDir().mkpath(gBasePath + "Firmen");
    gFirmenPath.clear();
    gDatabasePath.clear();
    // The original is gone: the shop goes on with its register.
    dialogs.expectMessage(SystemTitle, QStringLiteral("setzt diese Kasse fort"), vbYes)
        .expectMessage(SystemTitle, "Ihre Datensicherung wurde erfolgreich wieder hergestellt.", vbOK)
        .expectMessage(SystemTitle, gBasePath + "Installation.key", vbOK);
    restoreThroughTheWizard(env.path("Stick"), QStringLiteral("WIEN"));
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(gFirmenDatenDlg.bOK);

    gFirmenPath = gBasePath + "WIEN/";
    gDatabasePath = gBasePath + "Firmen/WIEN/";
    EXPECT_TRUE(mdlDezuzorurodu50::IsCompleteCompany(gFirmenPath));
    EXPECT_EQ(config("PATH", "Database"), gDatabasePath);
    EXPECT_EQ(bytesOf(unitFile()), unitBytes) << "the register's own unit";
    EXPECT_EQ(modeOf(unitFile()), mode_t(0600));
    EXPECT_TRUE(QFileInfo(depFile()).isFile());
    EXPECT_TRUE(stagingBelow(env.root()).isEmpty()) << stagingBelow(env.root()).join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(gDatabasePath + ".Firmenordner")) << "the company's files are not the data's";

    // Opened without it, the register names the missing key as the wizard did.
    openRegister(gBasePath + "Installation.key");
    EXPECT_FALSE(gKasseActive);
    closeRegister();

    // The key put back, as the README tells: the register opens and signs on the same chain.
    QFile::remove(gBasePath + "Installation.key");
    {
        QFile file(gBasePath + "Installation.key");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(key);
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    EXPECT_EQ(CompanyArchives::MissingKeyFor(gFirmenPath), QString());
    openRegister();
    ASSERT_TRUE(unit());
    EXPECT_TRUE(unit()->Active());
    EXPECT_TRUE(gKasseActive);
    sell("3.10");
    const QStringList after = chain();
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after.mid(0, 3), before);
    EXPECT_EQ(unit()->Unit()->Certificate(), certificate);
    EXPECT_EQ(rksvtest::RunVerifier(env.path(QString()), kassenId(), certificate,
                                    std::vector<rksvtest::VerifierInput>{{after, aesKey}}),
              QStringList{QStringLiteral("ok 4")});
    closeRegister();
}

// The program's own start of an Austrian company, its RKSV module installed as at every start:
// a sale signed as the register signs, the user signed off, and the backup started from the
// sign-in. The program lets go of the DEP before it backs up, and both archives hold the DEP
// with every signed record and the unit as it is.
TEST_F(CompanyRestoreTest, AnAustrianCompanyStartedByTheProgramBacksUpFromTheSignIn)
{
    makeStartedCompany(QStringLiteral("LADENAT"), 1);
    const QString firmenIni = gBasePath + QStringLiteral("Firmen.ini");
    gSystem->WriteProfileString("GLOBAL", "DefaultFirma", "LADENAT", firmenIni);
    gSystem->WriteProfileString("GLOBAL", "ShowDlg", "0", firmenIni);
    dialogs.expectMessage(RksvTitle, QStringLiteral("Es wurde ein Startbeleg für diese Kasse erstellt."), vbOK);
    ASSERT_TRUE(runMain());
    EXPECT_EQ(dialogs.pending(), 0u);
    ASSERT_TRUE(unit() && unit()->Active());

    frmMDIMain *main = mainWindow();
    const auto login = [main] { return qobject_cast<frmLogin *>(loadedForm(main, "frmLogin")); };
    signIn(main);
    ASSERT_TRUE(gUser && !gUser->Eof());

    // Two sales, each signed in its booking through the signing every register booking calls.
    for (const double amount : {7.0, 12.5}) {
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, Maschine, ZahlArt) "
                                            "VALUES (1, 'BN', ?, ?, ?, 'BAR')"),
                             {ado::Variant(QDate::currentDate()), ado::Variant(QTime(10, 0)), ado::Variant(kassenId())});
        const qint32 id = firstValue(*gConnection, "SELECT MAX(BuchungID) FROM tbBuchung").toInt();
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, SteuerSatz, GesamtPreisBrutto) "
                                            "VALUES (?, 20, ?)"),
                             {ado::Variant(id), ado::Variant(amount)});
        ado::TransactionGuard guard(*gConnection);
        ASSERT_EQ(mdlDezuzorurodu50::CurrentBuchungSignatur()->CreateBelegFromBuchung(id, false, QString(), QString()),
                  QString());
        guard.commit();
    }
    unit()->MoveOutbox();
    const QStringList signedRecords = chain();
    ASSERT_EQ(signedRecords.size(), 3);
    const QByteArray unitBytes = bytesOf(unitFile());
    main->Logout_User();
    ASSERT_NE(login(), nullptr);

    gBackupPath = env.path("Stick/");
    QDir().mkpath(gBackupPath);
    login()->cmdBackup_Click();
    EXPECT_FALSE(gDEPAT) << "the unit and its DEP are let go";
    frmBackup *backup = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<frmBackup *>(window))
            backup = found;
    }
    ASSERT_NE(backup, nullptr);
    vyxtest::control<QCheckBox>(backup, "chkDataFiles")->setChecked(true);
    vyxtest::control<QCheckBox>(backup, "chkSystemFiles")->setChecked(true);
    dialogs.expectMessage("Sicherung...", "Die Datensicherung wurde erfolgreich erstellt.", vbOK);
    backup->cmdOK_Click();
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(dialogs.pending(), 0u);

    const QStringList archives = QDir(gBackupPath).entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name);
    ASSERT_EQ(archives.size(), 2) << archives.join(' ').toStdString();
    for (const QString &archive : archives) {
        const QString unpacked = env.path("Ausgepackt/" + archive + "/");
        platform::zip::ZipOptions options;
        options.password = InstallationSettings::ArchivePassword();
        ASSERT_TRUE(platform::zip::Extract(gBackupPath + archive, unpacked, QStringLiteral("*"), options))
            << archive.toStdString();
        QString dep = unpacked + "dbDEP_" + kassenId() + ".mdb";
        if (!QFileInfo::exists(dep))
            dep = unpacked + ".Firmenordner/dbDEP_" + kassenId() + ".mdb";
        ASSERT_TRUE(QFileInfo::exists(dep)) << archive.toStdString();
        ado::Connection reader(mdlDezuzorurodu50::JetConnectionString(QFileInfo(dep).absolutePath() + '/',
                                                                      QFileInfo(dep).fileName())
                               + QStringLiteral(";Mode=Read"));
        reader.Open();
        QStringList codes;
        for (auto rows = reader.Execute(QStringLiteral("SELECT RSVK_DEPCode FROM tbDEP ORDER BY RSVK_BelegNr"));
             !rows->Eof(); rows->MoveNext())
            codes << rows->Fields(0).Value().toString();
        EXPECT_EQ(codes, signedRecords) << archive.toStdString();
        reader.Close();
        EXPECT_EQ(bytesOf(QFileInfo(dep).absolutePath() + "/Signatur_" + kassenId() + ".p12"), unitBytes)
            << archive.toStdString();
    }
}

// The restore killed at each of its steps, in a child process that stops itself there as a
// kill would: the next start finds either what was there before (no company, or the company
// as it was) or the whole restored company, says which, and no staging folder is left.
TEST_F(CompanyRestoreTest, ARestoreKilledAtAnyStepLeavesTheEarlierStateOrTheWholeCompany)
{
    makeStartedCompany(QStringLiteral("QUELLE"));
    const QString archive = env.path("Stick/Backup_101010_01032027.zip");
    QDir().mkpath(env.path("Stick"));
    ASSERT_TRUE(CompanyArchives::WriteDataArchive(archive, gDatabasePath, {}, gFirmenPath));
    ASSERT_TRUE(QDir(gBasePath + "QUELLE").removeRecursively());
    ASSERT_TRUE(QDir(gDatabasePath).removeRecursively());

    struct Case
    {
        const char *step;
        bool companyExisted;
        bool whole;
        bool exchange = true; // the file system swaps two folders in one step
    };
    const Case cases[] = {
        {"Journal", false, false},     {"entpacken", false, false},  {"entpackt", false, false},
        {"bereit", false, false},      {"Datenbanken", false, false}, {"Firmenordner", false, true},
        {"Datenbanken", true, false},  {"Firmenordner", true, true},
        {"Firmenordner beiseite", true, false, false}, {"Firmenordner", true, true, false},
    };
    const QString company = gBasePath + "LADEN/";
    const QString database = gBasePath + "Firmen/LADEN/";
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.step) + (c.companyExisted ? " over an existing company" : "")
                     + (c.exchange ? "" : " moved aside"));
        CompanyArchives::Internal::ExchangeFoldersForTesting(c.exchange);
        QDir(company).removeRecursively();
        QDir(database).removeRecursively();
        if (c.companyExisted)
            env.writeFile(QDir(env.root()).relativeFilePath(company + "Config.ini"), "[GLOBAL]\nFarbSchema=7\n");
        const QByteArray earlierConfig = bytesOf(company + "Config.ini");

        ASSERT_TRUE(killedAt(QString::fromLatin1(c.step), [&] { CompanyArchives::RestoreCompany(archive, database, company, {}); }))
            << "the child stopped at its step";

        // The next start: where the company is whole it opens as the default company.
        QStringList said;
        if (c.whole) {
            gSystem->WriteProfileString("GLOBAL", "DefaultFirma", "LADEN", gBasePath + "Firmen.ini");
            gSystem->WriteProfileString("GLOBAL", "ShowDlg", "0", gBasePath + "Firmen.ini");
            dialogs.expectMessage(SystemTitle, "Die Wiederherstellung der Firma 'LADEN' wurde vollständig abgeschlossen.",
                                  vbOK);
            EXPECT_TRUE(mdlDezuzorurodu50::LoadFirmen());
            EXPECT_EQ(dialogs.pending(), 0u);
            EXPECT_EQ(gFirmenPath, company);
            EXPECT_EQ(gDatabasePath, database);
        } else {
            said = CompanyArchives::FinishInterruptedRestores(gBasePath);
            ASSERT_EQ(said.size(), 1);
        }
        EXPECT_TRUE(stagingBelow(env.root()).isEmpty()) << stagingBelow(env.root()).join(' ').toStdString();
        if (c.whole) {
            EXPECT_TRUE(mdlDezuzorurodu50::IsCompleteCompany(company));
            EXPECT_EQ(gSystem->ReadProfileString("PATH", "Database", company + "Config.ini"), database);
            EXPECT_TRUE(QFileInfo(database + "dbVyxKasse50.mdb").isFile());
        } else {
            EXPECT_TRUE(said.first().contains(c.companyExisted ? "die Firma ist wie vor der Wiederherstellung."
                                                               : "es wurde keine Firma angelegt."))
                << said.first().toStdString();
            EXPECT_EQ(bytesOf(company + "Config.ini"), earlierConfig);
            EXPECT_EQ(QFileInfo::exists(company), c.companyExisted);
            EXPECT_FALSE(QFileInfo::exists(database));
        }
        EXPECT_TRUE(CompanyArchives::FinishInterruptedRestores(gBasePath).isEmpty()) << "said once";
    }

    CompanyArchives::Internal::ExchangeFoldersForTesting(true);

    // Not killed: the same restore runs through and leaves nothing behind.
    QDir(company).removeRecursively();
    QDir(database).removeRecursively();
    ASSERT_TRUE(CompanyArchives::RestoreCompany(archive, database, company, {}));
    EXPECT_TRUE(mdlDezuzorurodu50::IsCompleteCompany(company));
    EXPECT_TRUE(stagingBelow(env.root()).isEmpty());
    EXPECT_TRUE(CompanyArchives::FinishInterruptedRestores(gBasePath).isEmpty());
}

// A restore's staging folder that a kill left in the database folder travels in no backup and
// goes at the next start; one a restore still works in stays.
TEST_F(CompanyRestoreTest, AStagingFolderLeftByAKillIsNeverArchivedAndGoesAtTheNextStart)
{
    makeStartedCompany(QStringLiteral("LADEN"));
    env.writeFile(QDir(env.root()).relativeFilePath(gDatabasePath + ".entpacken-k3x9a/dbVyxKasse50.mdb"), "Kopie");
    env.writeFile(QDir(env.root()).relativeFilePath(gDatabasePath + ".entpacken-live/dbVyxKasse50.mdb"), "Kopie");
    // Nor is a file routine's temporary, a writer's at work or one a kill left.
    env.writeFile(QDir(env.root()).relativeFilePath(gDatabasePath + ".Notiz.txt.k3x9a.vyx-temp"), "halb");
    // The live one's restore holds the lock beside it.
    const QByteArray lock = QFile::encodeName(gDatabasePath + ".entpacken-live.lock");
    const int held = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const QString archive = env.path("Sicherung.zip");
    ASSERT_TRUE(CompanyArchives::WriteDataArchive(archive, gDatabasePath, {}, gFirmenPath));
    const auto entries = platform::zip::ListEntries(archive);
    ASSERT_TRUE(entries);
    for (const auto &entry : *entries)
        EXPECT_FALSE(entry.name.contains(".entpacken-") || entry.name.endsWith(".vyx-temp")) << entry.name.toStdString();

    EXPECT_EQ(CompanyArchives::RemoveStagingLeftovers(gDatabasePath), QStringList{".entpacken-k3x9a"});
    EXPECT_TRUE(QFileInfo::exists(gDatabasePath + ".entpacken-live"));
    ::close(held);
    EXPECT_EQ(CompanyArchives::RemoveStagingLeftovers(gDatabasePath), QStringList{".entpacken-live"});
    EXPECT_TRUE(QDir(gDatabasePath).entryList({".entpacken-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// The settings backup on a disk that fills up: one write of the archive with every file of the
// run, so that a failure leaves the earlier archive byte for byte.
TEST_F(CompanyRestoreTest, ASettingsBackupOnAFullDiskLeavesTheEarlierArchiveWhole)
{
    makeStartedCompany(QStringLiteral("LADEN"));
    vyxtest::FullDisk disk;
    gBackupPath = disk.root() + "/";
    const QString archive = gBackupPath + "Konfig_LADEN_" + gSystem->ComputerName() + ".zip";
    const auto backup = [] {
        frmBackup dialog;
        vyxtest::control<QCheckBox>(&dialog, "chkDataFiles")->setChecked(false);
        vyxtest::control<QCheckBox>(&dialog, "chkSystemFiles")->setChecked(true);
        dialog.cmdOK_Click();
    };
    dialogs.expectMessage("Sicherung...", "Die Datensicherung wurde erfolgreich erstellt.", vbOK);
    backup();
    const QByteArray earlier = bytesOf(archive);
    ASSERT_NE(earlier, "<missing>");
    EXPECT_EQ(programEnds, 1);

    // The settings change and a database has grown: the new archive no longer fits, though one
    // with the new INI files beside the old databases would.
    gSystem->WriteProfileString("GLOBAL", "FarbSchema", "4", gFirmenPath + "Config.ini");
    sqliteShell(gFirmenPath + "Settings.mdb", "CREATE TABLE tbZuwachs (x BLOB); INSERT INTO tbZuwachs VALUES (randomblob(120000));",
                false);
    disk.limitFileSize(earlier.size() + 4096);
    dialogs.expectMessage("Sicherung...", "Beim Erstellen des Systemsicherungsarchiv ist ein Fehler aufgetreten!", vbOK);
    backup();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(programEnds, 1) << "a failed backup does not end the program as a finished one does";
    disk.release();
    EXPECT_EQ(bytesOf(archive), earlier) << disk.how().toStdString();
    EXPECT_TRUE(QDir(gBackupPath).entryList({".*vyx-temp"}, QDir::Files | QDir::Hidden).isEmpty());
}

namespace {

// The files below folder, each with a checksum of its bytes, without what belongs to the
// moment (locks, logs).
std::string filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!platform::zip::MatchesMask(it.fileName(), QStringLiteral("*.ldb;*-wal;*-shm;*-journal")))
            files << path.mid(folder.size()) + ' '
                         + QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Md5).toHex().left(8);
    }
    files.sort();
    return files.join('\n').toStdString();
}

// folder made again as a copy of from, with from's modes.
void copyTree(const QString &from, const QString &folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), modeOf(from));
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString to = folder + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(to);
        else
            QFile::copy(path, to);
        ::chmod(QFile::encodeName(to).constData(), modeOf(path));
    }
}

} // namespace

// The sign-in's restore of a data archive over the company's databases, of a settings archive
// over its company folder, and the company folder made for a connection to existing databases,
// each killed at every step in a child process: the next start finds the folder as it was or
// with every file of the archive (the folder's own other files kept), says which, and no
// staging folder is left; the folder keeps the group's mode it had.
TEST_F(CompanyRestoreTest, ADataOrSettingsRestoreKilledAtAnyStepLeavesTheFolderAsItWasOrWhole)
{
    using CompanyArchives::Restore;
    makeStartedCompany(QStringLiteral("LADEN"));
    // Started once, so that the start adds nothing to the folders later.
    gSystem->WriteProfileString("GLOBAL", "DefaultFirma", "LADEN", gBasePath + "Firmen.ini");
    gSystem->WriteProfileString("GLOBAL", "ShowDlg", "0", gBasePath + "Firmen.ini");
    ASSERT_TRUE(mdlDezuzorurodu50::LoadFirmen());
    const QString company = gFirmenPath;
    const QString database = gDatabasePath;
    const QString unitName = "Signatur_" + kassenId() + ".p12";
    env.writeFile(QDir(env.root()).relativeFilePath(company + unitName), "Einheit");
    ::chmod(QFile::encodeName(company + unitName).constData(), 0644);
    QDir().mkpath(env.path("Stick"));
    const QString dataArchive = env.path("Stick/Backup_101010_01032027.zip");
    const QString systemArchive = env.path("Stick/Konfig_" + kassenId() + ".zip");
    sqliteShell(database + "dbVyxKasse50.mdb", "UPDATE tbFirmenDaten SET Ort='Gesichert';", false);
    gSystem->WriteProfileString("GLOBAL", "FarbSchema", "3", company + "Config.ini");
    ASSERT_TRUE(CompanyArchives::WriteDataArchive(dataArchive, database, {}, company));
    ASSERT_TRUE(CompanyArchives::AddSystemFiles(systemArchive, company,
                                                QLatin1String(CompanyArchives::Constants::CompanyFolderMasks), {}));

    // Afterwards the data and settings change, and each folder gets a file of its own.
    sqliteShell(database + "dbVyxKasse50.mdb", "UPDATE tbFirmenDaten SET Ort='Später';", false);
    gSystem->WriteProfileString("GLOBAL", "FarbSchema", "1", company + "Config.ini");
    env.writeFile(QDir(env.root()).relativeFilePath(database + "Bilder/eigenes.jpg"), "Bild");
    env.writeFile(QDir(env.root()).relativeFilePath(company + "Notiz.txt"), "Notiz");
    for (const QString &folder : {company, database})
        ::chmod(QFile::encodeName(folder).constData(), 02770);
    const QString earlierData = env.path("Vorher/Daten/");
    const QString earlierCompany = env.path("Vorher/Firma/");
    copyTree(database, earlierData);
    copyTree(company, earlierCompany);
    const QString connected = gBasePath + "VERBUNDEN/";

    struct Case
    {
        Restore what;
        const char *step;
        bool whole;
        bool exchange = true; // the file system swaps two folders in one step
    };
    const Case cases[] = {
        {Restore::Databases, "Journal", false},          {Restore::Databases, "entpacken", false},
        {Restore::Databases, "entpackt", false},         {Restore::Databases, "ergänzt", false},
        {Restore::Databases, "bereit", false},           {Restore::Databases, "Datenbanken", true},
        {Restore::Databases, "Datenbanken beiseite", false, false}, {Restore::Databases, "Datenbanken", true, false},
        {Restore::Settings, "entpacken", false},         {Restore::Settings, "ergänzt", false},
        {Restore::Settings, "bereit", false},            {Restore::Settings, "Firmenordner", true},
        {Restore::Settings, "Firmenordner beiseite", false, false}, {Restore::Settings, "Firmenordner", true, false},
        {Restore::Connection, "Journal", false},         {Restore::Connection, "bereit", false},
        {Restore::Connection, "Firmenordner", true},
    };
    for (const Case &c : cases) {
        const bool data = c.what == Restore::Databases;
        const bool connection = c.what == Restore::Connection;
        SCOPED_TRACE(std::string(data ? "data " : connection ? "connection " : "settings ") + c.step
                     + (c.exchange ? "" : " moved aside"));
        CompanyArchives::Internal::ExchangeFoldersForTesting(c.exchange);
        copyTree(earlierData, database);
        copyTree(earlierCompany, company);
        QDir(connected).removeRecursively();
        const QString target = connection ? connected : company;

        ASSERT_TRUE(killedAt(QString::fromUtf8(c.step), [&] {
            CompanyArchives::RestoreCompany(data ? dataArchive : connection ? QString() : systemArchive, database, target,
                                            {}, c.what);
        })) << "the child stopped at its step";

        // The next start says what it found and opens the company.
        const QString name = connection ? "VERBUNDEN" : "LADEN";
        const QString subject = connection ? "Das Anlegen der Firma 'VERBUNDEN'"
                                : data     ? "Die Wiederherstellung der Daten der Firma 'LADEN'"
                                           : "Die Wiederherstellung der Systemeinstellungen der Firma 'LADEN'";
        const QString earlier = connection ? "es wurde keine Firma angelegt."
                                : data     ? "die Daten sind wie vor der Wiederherstellung."
                                           : "die Systemeinstellungen sind wie vor der Wiederherstellung.";
        gSystem->WriteProfileString("GLOBAL", "DefaultFirma", c.whole ? name : "LADEN", gBasePath + "Firmen.ini");
        gSystem->WriteProfileString("GLOBAL", "ShowDlg", "0", gBasePath + "Firmen.ini");
        dialogs.expectMessage(SystemTitle,
                              subject + (c.whole ? " wurde vollständig abgeschlossen."
                                                 : " wurde nicht abgeschlossen und ist rückgängig gemacht: " + earlier),
                              vbOK);
        EXPECT_TRUE(mdlDezuzorurodu50::LoadFirmen());
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(gFirmenPath, c.whole ? target : company);
        EXPECT_EQ(gDatabasePath, database);
        EXPECT_TRUE(stagingBelow(env.root()).isEmpty()) << stagingBelow(env.root()).join(' ').toStdString();
        EXPECT_TRUE(CompanyArchives::FinishInterruptedRestores(gBasePath).isEmpty()) << "said once";

        if (!c.whole) {
            EXPECT_EQ(filesBelow(database), filesBelow(earlierData));
            EXPECT_EQ(filesBelow(company), filesBelow(earlierCompany));
            EXPECT_FALSE(QFileInfo::exists(connected));
        } else if (data) {
            EXPECT_EQ(sqliteShell(database + "dbVyxKasse50.mdb", "SELECT Ort FROM tbFirmenDaten;", false),
                      QStringList{"Gesichert"});
            EXPECT_EQ(bytesOf(database + "Bilder/eigenes.jpg"), "Bild") << "the folder's own file stays";
            EXPECT_FALSE(QFileInfo::exists(database + ".Firmenordner")) << "the company's files are not the data's";
            EXPECT_EQ(filesBelow(company), filesBelow(earlierCompany));
        } else if (connection) {
            EXPECT_TRUE(mdlDezuzorurodu50::IsCompleteCompany(connected));
            EXPECT_EQ(gSystem->ReadProfileString("PATH", "Database", connected + "Config.ini"), database);
            EXPECT_EQ(filesBelow(database), filesBelow(earlierData));
        } else {
            EXPECT_EQ(gSystem->ReadProfileString("GLOBAL", "FarbSchema", company + "Config.ini"), "3");
            EXPECT_EQ(gSystem->ReadProfileString("PATH", "Database", company + "Config.ini"), database);
            EXPECT_EQ(bytesOf(company + "Notiz.txt"), "Notiz") << "the folder's own file stays";
            EXPECT_EQ(bytesOf(company + unitName), "Einheit");
            // The company folder is shared by its group: the unit is the group's too, never others'.
            EXPECT_EQ(modeOf(company + unitName), mode_t(0660));
            EXPECT_EQ(filesBelow(database), filesBelow(earlierData));
        }
        EXPECT_EQ(modeOf(database), mode_t(02770));
        EXPECT_EQ(modeOf(company), mode_t(02770));
    }
}

// A program that opens one of the databases while the restore stages its files keeps the
// folder as it is: the databases are asked again right before the folder moves.
TEST_F(CompanyRestoreTest, ADatabaseOpenedWhileARestoreStagesKeepsTheFolderAsItIs)
{
    makeStartedCompany(QStringLiteral("LADEN"));
    const QString archive = env.path("Stick/Backup_101010_01032027.zip");
    QDir().mkpath(env.path("Stick"));
    ASSERT_TRUE(CompanyArchives::WriteDataArchive(archive, gDatabasePath, {}, gFirmenPath));
    const auto before = filesBelow(gDatabasePath);
    std::shared_ptr<ado::Connection> live;
    CompanyArchives::Internal::ReachStepForTesting([&live](const QString &step) {
        if (step == QLatin1String("bereit"))
            live = mdlDezuzorurodu50::OpenCompanyDatabase(gDatabasePath, QStringLiteral("dbVyxKasse50.mdb"));
    });
    const platform::zip::ZipStatus status =
        CompanyArchives::RestoreCompany(archive, gDatabasePath, gFirmenPath, {}, CompanyArchives::Restore::Databases);
    EXPECT_FALSE(status);
    EXPECT_TRUE(status.message.contains("ist noch geöffnet")) << status.message.toStdString();
    ASSERT_TRUE(live);
    live->Close();
    EXPECT_EQ(filesBelow(gDatabasePath), before);
    EXPECT_TRUE(stagingBelow(env.root()).isEmpty()) << stagingBelow(env.root()).join(' ').toStdString();
}

// What a restore killed without its journal could leave beside the database folder, where it
// stages the databases, goes at the next start too.
TEST_F(CompanyRestoreTest, TheNextStartRemovesAStagingFolderBesideTheDatabaseFolder)
{
    makeStartedCompany(QStringLiteral("LADEN"));
    const QString beside = QFileInfo(QDir::cleanPath(gDatabasePath)).absolutePath() + "/.entpacken-LADEN-k3x9a/";
    env.writeFile(QDir(env.root()).relativeFilePath(beside + "dbVyxKasse50.mdb"), "Kopie");
    gSystem->WriteProfileString("GLOBAL", "DefaultFirma", "LADEN", gBasePath + "Firmen.ini");
    gSystem->WriteProfileString("GLOBAL", "ShowDlg", "0", gBasePath + "Firmen.ini");
    ASSERT_TRUE(mdlDezuzorurodu50::LoadFirmen());
    EXPECT_FALSE(QFileInfo::exists(beside));
    EXPECT_TRUE(QFileInfo(gDatabasePath + "dbVyxKasse50.mdb").isFile());
}

// A restored signature unit is its owner's alone from its first byte, also while the restore
// stages it: a restore killed there leaves no unit that others of the machine could read.
TEST_F(CompanyRestoreTest, AStagedUnitIsNeverReadableByOthers)
{
    using CompanyArchives::Restore;
    makeStartedCompany(QStringLiteral("QUELLE"));
    const QString unitName = "Signatur_" + kassenId() + ".p12";
    env.writeFile(QDir(env.root()).relativeFilePath(gFirmenPath + unitName), "Einheit");
    ::chmod(QFile::encodeName(gFirmenPath + unitName).constData(), 0600);
    QDir().mkpath(env.path("Stick"));
    const QString dataArchive = env.path("Stick/Backup_101010_01032027.zip");
    const QString systemArchive = env.path("Stick/Konfig_" + kassenId() + ".zip");
    ASSERT_TRUE(CompanyArchives::WriteDataArchive(dataArchive, gDatabasePath, {}, gFirmenPath));
    ASSERT_TRUE(CompanyArchives::AddSystemFiles(systemArchive, gFirmenPath,
                                                QLatin1String(CompanyArchives::Constants::CompanyFolderMasks), {}));
    const QString company = gFirmenPath;
    const QString database = gDatabasePath;

    for (const Restore what : {Restore::Company, Restore::Settings}) {
        const bool whole = what == Restore::Company;
        SCOPED_TRACE(whole ? "company" : "settings");
        const QString target = whole ? gBasePath + "NEU/" : company;
        const QString databaseTarget = whole ? gBasePath + "Firmen/NEU/" : database;
        ASSERT_TRUE(killedAt(QStringLiteral("entpackt"), [&] {
            ::umask(022);
            CompanyArchives::RestoreCompany(whole ? dataArchive : systemArchive, databaseTarget, target, {}, what);
        }));
        QStringList staged;
        QDirIterator it(env.root(), {unitName}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains("/.entpacken-"))
                staged << path;
        }
        ASSERT_FALSE(staged.isEmpty()) << "the unit was unpacked";
        for (const QString &path : std::as_const(staged))
            EXPECT_EQ(modeOf(path) & 077, mode_t(0)) << path.toStdString() << ": 0" << std::oct << modeOf(path);
        EXPECT_EQ(CompanyArchives::FinishInterruptedRestores(gBasePath).size(), 1);
        EXPECT_TRUE(stagingBelow(env.root()).isEmpty()) << stagingBelow(env.root()).join(' ').toStdString();
    }
}

namespace {

constexpr uid_t Kasse1 = 64101;
constexpr uid_t Kasse2 = 64102;
constexpr gid_t Shop = 64100;

} // namespace

// The file-by-file restore of a database folder that the shop's accounts share through their
// group: what one account's restore killed while it unpacked left there, another account's
// start leaves alone (it could be anything that account swaps in), and the account's own next
// start removes.
TEST_F(CompanyRestoreTest, AStagingFolderOfOneAccountGoesAtThatAccountsStartOnly)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the shop's accounts";
    makeStartedCompany(QStringLiteral("LADEN"));
    const QString shared = env.path("Geteilt/");
    ASSERT_TRUE(QDir().mkpath(shared));
    const vyxtest::PassableFolders passable(shared);
    ASSERT_TRUE(vyxtest::setOwnership(shared, {0, Shop, 02770}));
    const QString archive = shared + "Backup_101010_01032027.zip";
    ASSERT_TRUE(CompanyArchives::WriteDataArchive(archive, gDatabasePath, {}, gFirmenPath));
    ASSERT_TRUE(vyxtest::setOwnership(archive, {0, Shop, 0640}));
    const QString folder = shared + "Daten/";

    const int killed = asAccount(Kasse1, [&] {
        int calls = 0;
        CompanyArchives::UnpackInto(archive, folder, [&calls](int) {
            if (++calls == 2)
                ::raise(SIGKILL);
        });
    });
    ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << killed;
    ASSERT_FALSE(QDir(folder).entryList({".entpacken-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << "the killed restore left its staging folder";

    const QStringList left = QDir(folder).entryList({".entpacken-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    const int other = asAccount(Kasse2, [&] { CompanyArchives::RemoveStagingLeftovers(folder); });
    ASSERT_TRUE(WIFEXITED(other) && WEXITSTATUS(other) == 0) << other;
    EXPECT_EQ(QDir(folder).entryList({".entpacken-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), left);
    const int cleaned = asAccount(Kasse1, [&] { CompanyArchives::RemoveStagingLeftovers(folder); });
    ASSERT_TRUE(WIFEXITED(cleaned) && WEXITSTATUS(cleaned) == 0) << cleaned;
    EXPECT_TRUE(QDir(folder).entryList({".entpacken-*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
}

// A restore of one account of the shop killed at any step, in a data root the accounts share
// through their group: another account's start puts it right and leaves no staging folder.
TEST_F(CompanyRestoreTest, ARestoreOfOneAccountKilledAtAnyStepIsPutRightByAnother)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the shop's accounts";
    using CompanyArchives::Restore;
    makeStartedCompany(QStringLiteral("LADEN"));
    const QString unitName = "Signatur_" + kassenId() + ".p12";
    env.writeFile(QDir(env.root()).relativeFilePath(gFirmenPath + unitName), "Einheit");
    const QString root = env.path("Geteilt/");
    ASSERT_TRUE(QDir().mkpath(root));
    const vyxtest::PassableFolders passable(root);
    ASSERT_TRUE(vyxtest::setOwnership(root, {0, Shop, 02770}));
    const QString archive = root + "Backup_101010_01032027.zip";
    ASSERT_TRUE(CompanyArchives::WriteDataArchive(archive, gDatabasePath, {}, gFirmenPath));
    const QString company = root + "LADEN/";
    const QString database = root + "Firmen/LADEN/";

    struct Case
    {
        Restore what;
        const char *step;
    };
    const Case cases[] = {{Restore::Company, "entpackt"}, {Restore::Company, "bereit"}, {Restore::Company, "Datenbanken"},
                          {Restore::Databases, "entpackt"}, {Restore::Databases, "ergänzt"}, {Restore::Databases, "bereit"},
                          {Restore::Databases, "Datenbanken beiseite"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        const bool data = c.what == Restore::Databases;
        CompanyArchives::Internal::ExchangeFoldersForTesting(std::string(c.step) != "Datenbanken beiseite");
        if (data) {
            // The company as one account restored it, with a picture folder of the other's.
            if (!QFileInfo::exists(company)) {
                ASSERT_EQ(asAccount(Kasse2, [&] { CompanyArchives::RestoreCompany(archive, database, company, {}); }), 0);
            }
            ASSERT_EQ(asAccount(Kasse2, [&] {
                platform::file::MakeFolder(database + "Bilder");
                platform::file::WriteFileAtomically(database + "Bilder/eigenes.jpg", "Bild");
            }), 0);
        } else {
            QDir(company).removeRecursively();
            QDir(database).removeRecursively();
        }
        const int killed = asAccount(Kasse1, [&] {
            CompanyArchives::Internal::ReachStepForTesting([&c](const QString &reached) {
                if (reached == QString::fromUtf8(c.step))
                    ::raise(SIGKILL);
            });
            CompanyArchives::RestoreCompany(archive, database, company, {}, c.what);
        });
        ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << killed;
        const int started = asAccount(Kasse2, [&] {
            if (CompanyArchives::FinishInterruptedRestores(root).size() != 1)
                ::_exit(1);
        });
        EXPECT_TRUE(WIFEXITED(started) && WEXITSTATUS(started) == 0) << started;
        EXPECT_TRUE(stagingBelow(root).isEmpty()) << stagingBelow(root).join(' ').toStdString();
        EXPECT_EQ(QFileInfo::exists(company), data);
        if (data) {
            EXPECT_EQ(bytesOf(database + "Bilder/eigenes.jpg"), "Bild");
        }
    }
}

// A settings restore by one account over a company folder the group shares, where files and a
// folder of another account were made before the folder was the group's (0644, 0755): what the
// restore takes over as copies stays usable by that account, and what it may not read refuses
// the restore with the reason in German.
TEST_F(CompanyRestoreTest, WhatASettingsRestoreCopiesFromAnotherAccountStaysTheGroups)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the shop's accounts";
    using CompanyArchives::Restore;
    makeStartedCompany(QStringLiteral("LADEN"));
    const QString root = env.path("Geteilt/");
    ASSERT_TRUE(QDir().mkpath(root));
    const vyxtest::PassableFolders passable(root);
    ASSERT_TRUE(vyxtest::setOwnership(root, {0, Shop, 02770}));
    const QString archive = root + "Konfig_PC.zip";
    ASSERT_TRUE(CompanyArchives::AddSystemFiles(archive, gFirmenPath, QStringLiteral("*.ini"), {}));
    ASSERT_TRUE(vyxtest::setOwnership(archive, {0, Shop, 0640}));
    const QString company = root + "LADEN/";
    const QString database = root + "Firmen/LADEN/";
    ASSERT_EQ(asAccount(Kasse2, [&] {
        if (!CompanyArchives::RestoreCompany(root + "Konfig_PC.zip", database, company, {}, Restore::Connection))
            ::_exit(1);
    }), 0);
    // Made by the other account before the folder was the group's.
    env.writeFile(QDir(env.root()).relativeFilePath(company + "Notiz.txt"), "Notiz");
    env.writeFile(QDir(env.root()).relativeFilePath(company + "Vorlagen/Brief.txt"), "Brief");
    for (const auto &[path, mode] : {std::pair{company + "Notiz.txt", 0644}, {company + "Vorlagen", 0755},
                                     {company + "Vorlagen/Brief.txt", 0644}})
        ASSERT_TRUE(vyxtest::setOwnership(path, {Kasse2, Shop, mode_t(mode)}));

    const auto restored = [&](const char *expected) {
        return asAccount(Kasse1, [&] {
            const platform::zip::ZipStatus status = CompanyArchives::RestoreCompany(archive, database, company, {}, Restore::Settings);
            std::fprintf(stderr, "%s\n", status.message.toUtf8().constData());
            ::_exit(expected ? (!status && status.message.contains(QString::fromUtf8(expected)) ? 0 : 1) : (status ? 0 : 1));
        });
    };
    EXPECT_EQ(restored(nullptr), 0);
    EXPECT_EQ(bytesOf(company + "Notiz.txt"), "Notiz");
    // The other account goes on with its files.
    EXPECT_EQ(asAccount(Kasse2, [&] {
        QFile note(company + "Notiz.txt");
        QFile letter(company + "Vorlagen/Neu.txt");
        ::_exit(note.open(QIODevice::Append) && letter.open(QIODevice::WriteOnly) ? 0 : 1);
    }), 0);

    // A file the restoring account may not read: refused, with the reason. (What the restore
    // above set aside in a folder of the other account's goes at that account's start; and
    // the next child must not draw the same names as the one before.)
    CompanyArchives::RemoveStagingLeftovers(root);
    QRandomGenerator::global()->generate();
    env.writeFile(QDir(env.root()).relativeFilePath(company + "Registrierung.txt"), "AES");
    ASSERT_TRUE(vyxtest::setOwnership(company + "Registrierung.txt", {Kasse2, Shop, 0600}));
    EXPECT_EQ(restored("Keine Berechtigung"), 0);
    EXPECT_TRUE(stagingBelow(root).isEmpty()) << stagingBelow(root).join(' ').toStdString();
}

// A restore killed after it took its journal's lock and before the journal was written (or
// after the journal went and before its lock did) leaves the lock alone: the next start removes
// it, and a lock a running restore holds stays.
TEST_F(CompanyRestoreTest, TheNextStartRemovesTheLockOfAJournalThatIsGone)
{
    makeStartedCompany(QStringLiteral("LADEN"));
    const QString stale = gBasePath + ".Wiederherstellung_LADEN-k3x9a.ini.lock";
    const QString live = gBasePath + ".Wiederherstellung_LADEN-live.ini.lock";
    env.writeFile(QDir(env.root()).relativeFilePath(stale), "");
    const int held = ::open(QFile::encodeName(live).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_TRUE(CompanyArchives::FinishInterruptedRestores(gBasePath).isEmpty()) << "nothing to tell";
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(live));
    ::close(held);
}

// The company wizard's restore into an empty database folder that nothing can be made beside
// (a share mounted as the folder, a parent the account may not write): the databases are staged
// inside the folder and move in one by one, and a kill still leaves no company and the folder
// empty, or the whole company.
TEST_F(CompanyRestoreTest, ACompanyIsRestoredIntoAnEmptyDatabaseFolderThatNothingCanBeMadeBeside)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as the shop's accounts";
    makeStartedCompany(QStringLiteral("LADEN"));
    const QString root = env.path("Geteilt/");
    ASSERT_TRUE(QDir().mkpath(root + "Firmen/LADEN"));
    const vyxtest::PassableFolders passable(root);
    ASSERT_TRUE(vyxtest::setOwnership(root, {0, Shop, 02770}));
    // The account may write in the database folder, not beside it.
    ASSERT_TRUE(vyxtest::setOwnership(root + "Firmen", {0, 0, 0755}));
    ASSERT_TRUE(vyxtest::setOwnership(root + "Firmen/LADEN", {0, Shop, 02770}));
    const QString archive = root + "Backup_101010_01032027.zip";
    ASSERT_TRUE(CompanyArchives::WriteDataArchive(archive, gDatabasePath, {}, gFirmenPath));
    const QString company = root + "LADEN/";
    const QString database = root + "Firmen/LADEN/";
    const auto emptyFolder = [&database] {
        return QDir(database).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };

    for (const char *step : {"entpackt", "bereit", "Datenbanken"}) {
        SCOPED_TRACE(step);
        const int killed = asAccount(Kasse1, [&] {
            CompanyArchives::Internal::ReachStepForTesting([step](const QString &reached) {
                if (reached == QString::fromUtf8(step))
                    ::raise(SIGKILL);
            });
            CompanyArchives::RestoreCompany(archive, database, company, {});
        });
        ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << killed;
        QRandomGenerator::global()->generate();
        EXPECT_EQ(asAccount(Kasse2, [&] {
            if (CompanyArchives::FinishInterruptedRestores(root).size() != 1)
                ::_exit(1);
        }), 0);
        EXPECT_FALSE(QFileInfo::exists(company));
        EXPECT_TRUE(emptyFolder()) << QDir(database).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
        EXPECT_TRUE(stagingBelow(root).isEmpty()) << stagingBelow(root).join(' ').toStdString();
    }

    EXPECT_EQ(asAccount(Kasse1, [&] {
        const platform::zip::ZipStatus status = CompanyArchives::RestoreCompany(archive, database, company, {});
        std::fprintf(stderr, "%s\n", status.message.toUtf8().constData());
        ::_exit(status ? 0 : 1);
    }), 0);
    EXPECT_TRUE(mdlDezuzorurodu50::IsCompleteCompany(company));
    EXPECT_TRUE(QFileInfo(database + "dbVyxKasse50.mdb").isFile());
    EXPECT_EQ(gSystem->ReadProfileString("PATH", "Database", company + "Config.ini"), database);
    EXPECT_TRUE(stagingBelow(root).isEmpty()) << stagingBelow(root).join(' ').toStdString();
}

namespace {

// Restores over an existing Austrian company, judged by the DEP's records, the bookings and the
// independent chain check: no signed record is lost, no number is signed twice.
class DepRestoreTest : public CompanyRestoreTest
{
protected:
    // The company with its start receipt and the receipt numbers of a current layout; its
    // databases beside its folder ("beside"), in it ("equal") or in its sub-folder ("inside").
    // beforeTheRegister (given) runs before the register is first opened, its RKSV not yet set up.
    void makeRegister(const QString &name, const QString &layout = QStringLiteral("beside"),
                      const std::function<void()> &beforeTheRegister = {})
    {
        makeStartedCompany(name, 1);
        gBackupPath = gBasePath + name + QStringLiteral("_Backup/");
        QDir().mkpath(gBackupPath);
        if (layout != QLatin1String("beside")) {
            const QString folder = layout == QLatin1String("equal") ? gFirmenPath : gFirmenPath + QStringLiteral("Daten/");
            QDir().mkpath(folder);
            for (const QString &file : QDir(gDatabasePath).entryList(QDir::Files | QDir::Hidden))
                ASSERT_TRUE(QFile::rename(gDatabasePath + file, folder + file));
            ASSERT_TRUE(QDir(gDatabasePath).removeRecursively());
            gDatabasePath = folder;
            gSystem->WriteProfileString("PATH", "Database", gDatabasePath, gFirmenPath + "Config.ini");
        }
        if (beforeTheRegister)
            beforeTheRegister();
        openRegister(QStringLiteral("Es wurde ein Startbeleg für diese Kasse erstellt."));
        gConnection->Execute(QStringLiteral("ALTER TABLE tbFirmenDaten ADD NK_BN LONG NULL"));
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET SPVersion = 12, NK_BN = 1"));
        gFirmenDaten->Requery();
    }
    // A sale under the next receipt number of the company.
    void sellNext(const char *amount)
    {
        const qint32 belegNr = mdlDezuzorurodu50::GetNewBelegNr(mdlDezuzorurodu50::BelegTyp::BN, false);
        mdlDezuzorurodu50::IncNK_BN(false);
        sell(amount, belegNr);
    }
    // A backup that writes its archives tells so before the program ends.
    void backup(bool data, bool system)
    {
        frmBackup dialog;
        vyxtest::control<QCheckBox>(&dialog, "chkDataFiles")->setChecked(data);
        vyxtest::control<QCheckBox>(&dialog, "chkSystemFiles")->setChecked(system);
        dialogs.expectMessage("Sicherung...", "Die Datensicherung wurde erfolgreich erstellt.", vbOK);
        dialog.cmdOK_Click();
    }
    // The sign-in's restore of an archive of the kind (0 data, 1 settings): the one named, else
    // the newest.
    void restore(int option, const QString &fileName = QString())
    {
        frmRestore dialog;
        if (option == 1)
            qobject_cast<QRadioButton *>(platform::ui::FindControl(&dialog, "optBackup", 1))->setChecked(true);
        dialog.mainTimer_Timer();
        if (!fileName.isEmpty()) {
            auto *files = vyxtest::control<platform::ui::DataGrid>(&dialog, "sevBackupFiles");
            files->setRow(files->FindRow(QStringLiteral("FileName"), fileName));
        }
        dialog.cmdOK_Click();
    }
    QStringList entriesOf(const QString &archive) const
    {
        QStringList names;
        if (const auto listed = platform::zip::ListEntries(archive))
            for (const auto &entry : *listed)
                names << entry.name;
        return names;
    }
    // A register made in one layout, with its data archive.
    struct Made
    {
        QString name;
        QString company;
        QString database;
        QString data;
    };
    // The archive source again as another program could make it, into the backup folder under
    // name: its files changed by change (given), packed with the installation's archive password
    // under comment, with every file the folder then holds (logs and journals too).
    QString repacked(const QString &source, const QString &name, const QString &comment,
                     const std::function<void(const QString &folder)> &change = {})
    {
        const QString folder = env.path("Umgeschrieben/" + name);
        EXPECT_TRUE(platform::zip::Extract(source, folder, "*", CompanyArchives::ArchiveOptions({})));
        if (change)
            change(folder);
        platform::zip::ZipOptions options;
        options.password = InstallationSettings::ArchivePassword();
        options.includeHidden = true;
        options.comment = comment;
        EXPECT_TRUE(platform::zip::CompressFolder(gBackupPath + name, folder, "*", true, options));
        return name;
    }
    QString archiveOf(const QString &pattern) const
    {
        const QStringList found = QDir(gBackupPath).entryList({pattern}, QDir::Files, QDir::Time);
        return found.isEmpty() ? QString() : gBackupPath + found.first();
    }
    QStringList bookings() const
    {
        QStringList rows;
        for (auto it = gConnection->Execute(QStringLiteral("SELECT BuchungID, BelegNr FROM tbBuchung ORDER BY BuchungID"));
             !it->Eof(); it->MoveNext())
            rows << it->Fields(0).Value().toString() + u'/' + it->Fields(1).Value().toString();
        return rows;
    }
    // Where a restore behind the DEP is tried from: three sales of the open register, a backup (the
    // data, and the settings when asked), then the later sales; the DEP's records and the bookings
    // as they stand after them, the register closed.
    struct AfterBackup
    {
        QStringList signedRecords;
        QStringList booked;
    };
    AfterBackup sellBackUpAndSellOn(bool settings, std::initializer_list<const char *> later)
    {
        for (const char *amount : {"4.20", "12.50", "3.00"})
            sellNext(amount);
        closeRegister();
        backup(true, settings);
        openRegister();
        for (const char *amount : later)
            sellNext(amount);
        AfterBackup state{chain(), bookings()};
        closeRegister();
        return state;
    }
    // The sign-in's data restore of the archive named (none: the newest), whose books lack the
    // DEP's receipts that missing names ("2 signierte Belege"): the shop goes on regardless.
    void restoreBehindTheDep(const QString &missing, const QString &fileName = QString())
    {
        dialogs.expectMessage(QStringLiteral("Sicherung..."), QStringLiteral("Der Sicherung fehlen ") + missing, vbYes)
            .expectMessage(QStringLiteral("Sicherung..."), QStringLiteral("Ihre Daten wurden ordnungsgemäß wiederhergestellt."),
                           vbOK);
        restore(0, fileName);
        EXPECT_EQ(dialogs.pending(), 0u);
    }
    // After a restore that put the books back to their first kept bookings, behind the DEP: the
    // register's DEP stays, the next sale takes the numbers after the DEP's and the chain verifies.
    void expectSellingOnAfterTheDep(const QStringList &booked, const QStringList &signedRecords, int kept)
    {
        openRegister();
        EXPECT_EQ(bookings(), booked.mid(0, kept));
        EXPECT_EQ(chain(), signedRecords) << "the register's own DEP stays";
        sellNext("1.00");
        const QString next = bookings().last();
        EXPECT_GT(next.section(u'/', 0, 0).toInt(), booked.last().section(u'/', 0, 0).toInt()) << "no booking number twice";
        EXPECT_EQ(next.section(u'/', 1, 1).toInt(), booked.last().section(u'/', 1, 1).toInt() + 1) << "no receipt number twice";
        EXPECT_EQ(chain().size(), signedRecords.size() + 1);
        EXPECT_EQ(chain().mid(0, signedRecords.size()), signedRecords);
        EXPECT_EQ(verified(), QStringList{QStringLiteral("ok %1").arg(signedRecords.size() + 1)});
        closeRegister();
    }
    // The register opened again signs a sale of amount after its signed records, the chain verified.
    void expectSigningOn(qsizetype signedRecords, const char *amount)
    {
        openRegister();
        sellNext(amount);
        EXPECT_EQ(unit()->Records().size(), signedRecords + 1);
        EXPECT_EQ(verified(), QStringList{QStringLiteral("ok %1").arg(signedRecords + 1)});
        closeRegister();
    }
    // A second data root on the same PC (a second disk), the installation key taken along, no
    // company chosen; the first one's setting comes back when the guard given ends.
    [[nodiscard]] QScopeGuard<std::function<void()>> secondDataRoot()
    {
        const QByteArray commonAppData = qgetenv(platform::win::EnvironmentNames::CommonAppData);
        const QString firstRoot = gBasePath;
        qputenv(platform::win::EnvironmentNames::CommonAppData, env.path("ZweitePlatte").toUtf8());
        gBasePath = InstallationSettings::DataRoot();
        QDir().mkpath(gBasePath + "Firmen");
        EXPECT_TRUE(QFile::copy(firstRoot + "Installation.key", gBasePath + "Installation.key"));
        gFirmenPath.clear();
        gDatabasePath.clear();
        return qScopeGuard(std::function<void()>([commonAppData] {
            if (commonAppData.isEmpty())
                qunsetenv(platform::win::EnvironmentNames::CommonAppData);
            else
                qputenv(platform::win::EnvironmentNames::CommonAppData, commonAppData);
        }));
    }
    // One start of the program into company name with the register open, signed in as the
    // administrator: step at the register (given), then the program ends.
    void atTheRegister(const QString &name, const std::function<void(frmKasse &)> &step = {})
    {
        const QString firmenIni = gBasePath + QStringLiteral("Firmen.ini");
        gSystem->WriteProfileString("GLOBAL", "DefaultFirma", name, firmenIni);
        gSystem->WriteProfileString("GLOBAL", "ShowDlg", "0", firmenIni);
        const QString backupPath = gBackupPath;
        ASSERT_TRUE(runMain());
        signIn(mainWindow());
        auto *kasse = qobject_cast<frmKasse *>(loadedForm(mainWindow(), "frmKasse"));
        ASSERT_NE(kasse, nullptr);
        if (step)
            step(*kasse);
        QCoreApplication::processEvents(); // the posted move into the DEP
        EXPECT_EQ(dialogs.pending(), 0u);
        endRun();
        gDEPAT.reset();
        mdlDezuzorurodu50::SetBuchungSignatur(nullptr);
        gBackupPath = backupPath;
    }
    // The chain as the independent verifier finds it.
    QStringList verified() const
    {
        return rksvtest::RunVerifier(env.path(QString()), kassenId(), unit()->Unit()->Certificate(),
                                     std::vector<rksvtest::VerifierInput>{
                                         {chain(), InstallationSecret::Reveal(config("RKSV", "AES-256"))}});
    }
};

} // namespace

TEST_F(DepRestoreTest, ASettingsRestoreAfterALaterSaleKeepsTheRegistersDep)
{
    makeRegister(QStringLiteral("LADENAT"));
    for (const char *amount : {"4.20", "12.50", "3.00"})
        sellNext(amount);
    closeRegister();
    backup(false, true);
    const QString archive = archiveOf(QStringLiteral("Konfig_*.zip"));
    EXPECT_EQ(QFileInfo(archive).fileName(), "Konfig_LADENAT_" + kassenId() + ".zip");

    openRegister();
    sellNext("7.00");
    const QStringList signedRecords = chain();
    ASSERT_EQ(signedRecords.size(), 5);
    closeRegister();

    dialogs.expectMessage(QStringLiteral("Sicherung..."),
                          QStringLiteral("Ihre Systemeinstellungen wurden ordnungsgemäß wiederhergestellt.\r\n\r\nDas "
                                         "Datenerfassungsprotokoll der Kasse enthält neuere signierte Belege als die "
                                         "Sicherung und wurde beibehalten."),
                          vbOK);
    restore(1);
    EXPECT_EQ(dialogs.pending(), 0u);

    openRegister();
    EXPECT_EQ(chain(), signedRecords) << "no signed record is lost";
    sellNext("2.00");
    EXPECT_EQ(chain().size(), 6);
    EXPECT_EQ(chain().mid(0, 5), signedRecords);
    EXPECT_EQ(verified(), QStringList{QStringLiteral("ok 6")});
    closeRegister();
}

TEST_F(DepRestoreTest, ADataRestoreThatPutsTheBooksBehindTheDepIsRefusedOrNumbersAfterIt)
{
    makeRegister(QStringLiteral("LADENAT"));
    for (const char *amount : {"4.20", "12.50", "3.00"})
        sellNext(amount);
    closeRegister();
    backup(true, false);
    ASSERT_FALSE(archiveOf(QStringLiteral("Backup_*.zip")).isEmpty());

    openRegister();
    for (const char *amount : {"5.00", "10.00", "8.00", "12.00"})
        sellNext(amount);
    const QStringList signedRecords = chain();
    const QStringList booked = bookings();
    ASSERT_EQ(signedRecords.size(), 8);
    const QString lastBooking = booked.last();
    closeRegister();

    // Refused, naming the four signed receipts the restored books would not hold.
    const QString today = GermanFormat::formatDate(QDate::currentDate());
    dialogs.expectMessage(QStringLiteral("Sicherung..."),
                          QStringLiteral("Ihre Daten können nicht wiederhergestellt werden: Der Sicherung fehlen 4 "
                                         "signierte Belege (Nr. 4, 5, 6, 7 vom %1, zusammen 35,00 €) des "
                                         "Datenerfassungsprotokolls.")
                              .arg(today),
                          vbNo);
    restore(0);
    EXPECT_EQ(dialogs.pending(), 0u);
    openRegister();
    EXPECT_EQ(bookings(), booked) << "the books stay as they were";
    EXPECT_EQ(chain(), signedRecords);
    closeRegister();

    // The shop goes on regardless: the numbers go on after the DEP's last signed receipt and
    // the system protocol records the gap.
    restoreBehindTheDep(QStringLiteral("4 signierte Belege"));
    openCompanyDatabases();
    EXPECT_EQ(firstValue(*gConnection, "SELECT Description FROM tbProtokoll WHERE Modul='Datensicherung'"),
              QStringLiteral("In den Büchern fehlen 4 signierte Belege (Nr. 4, 5, 6, 7 vom %1, zusammen 35,00 €); die "
                             "Nummern gehen nach Buchung %2 und Beleg 7 weiter.")
                  .arg(today, lastBooking.section(u'/', 0, 0)));
    mdlDezuzorurodu50::CloseDatabases();
    expectSellingOnAfterTheDep(booked, signedRecords, 3);
}

TEST_F(DepRestoreTest, AnotherCompanysArchiveIsRefusedNamingBoth)
{
    makeRegister(QStringLiteral("SHOPAT"));
    sellNext("9.90");
    closeRegister();
    backup(true, true);
    const QStringList shopAtArchives = QDir(gBackupPath).entryList({QStringLiteral("*.zip")}, QDir::Files);
    ASSERT_EQ(shopAtArchives.size(), 2);
    const QString shopAtBackup = gBackupPath;

    makeStartedCompany(QStringLiteral("SHOPDE"));
    gBackupPath = gBasePath + QStringLiteral("SHOPDE_Backup/");
    QDir().mkpath(gBackupPath);
    for (const QString &name : shopAtArchives)
        ASSERT_TRUE(QFile::copy(shopAtBackup + name, gBackupPath + name));
    openCompanyDatabases();
    const QString customers = firstValue(*gConnection, "SELECT COUNT(*) FROM tbKunden");
    const QString companyRows = firstValue(*gConnection, "SELECT RSVKActive FROM tbFirmenDaten");
    mdlDezuzorurodu50::CloseDatabases();
    const QByteArray config = bytesOf(gFirmenPath + "Config.ini");

    gRestoreOK = false;
    const QString refusal = QStringLiteral("Diese Sicherung enthält die Firma 'SHOPAT'. Sie kann nicht in die Firma "
                                           "'SHOPDE' wiederhergestellt werden.");
    dialogs.expectMessage(QStringLiteral("Sicherung..."),
                          QStringLiteral("Ihre Daten können nicht wiederhergestellt werden.\r\n\r\n") + refusal, vbOK)
        .expectMessage(QStringLiteral("Sicherung..."),
                       QStringLiteral("Ihre Systemeinstellungen können nicht wiederhergestellt werden.\r\n\r\n") + refusal,
                       vbOK);
    restore(0);
    restore(1);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(gRestoreOK);

    openCompanyDatabases();
    EXPECT_EQ(firstValue(*gConnection, "SELECT COUNT(*) FROM tbKunden"), customers);
    EXPECT_EQ(firstValue(*gConnection, "SELECT RSVKActive FROM tbFirmenDaten"), companyRows) << "the company stays German";
    EXPECT_EQ(firstValue(*gConnection, "SELECT COUNT(*) FROM tbBuchung"), QStringLiteral("0"));
    mdlDezuzorurodu50::CloseDatabases();
    EXPECT_EQ(bytesOf(gFirmenPath + "Config.ini"), config);
    EXPECT_FALSE(QFileInfo::exists(depFile()));
}

TEST_F(DepRestoreTest, TwoCompaniesBackedUpIntoOneFolderKeepASettingsArchiveEach)
{
    makeRegister(QStringLiteral("SHOPAT"));
    sellNext("9.90");
    const QStringList signedRecords = chain();
    closeRegister();
    const QString folder = gBackupPath;
    backup(false, true);
    const QByteArray unitBytes = bytesOf(unitFile());
    const QString shopAt = gFirmenPath;
    const QString shopAtDatabase = gDatabasePath;

    makeStartedCompany(QStringLiteral("SHOPDE"));
    gBackupPath = folder;
    // An older archive of ShopDE's name with a file ShopDE no longer has: written anew, it is gone.
    {
        env.writeFile("scratch/Fremd.ini", "[GLOBAL]\n");
        platform::zip::ZipOptions options = CompanyArchives::ArchiveOptions({});
        ASSERT_TRUE(platform::zip::CompressFolder(folder + "Konfig_SHOPDE_" + kassenId() + ".zip", env.path("scratch"),
                                                  "*", false, options));
    }
    backup(false, true);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("Konfig_*.zip")}, QDir::Files, QDir::Name),
              (QStringList{"Konfig_SHOPAT_" + kassenId() + ".zip", "Konfig_SHOPDE_" + kassenId() + ".zip"}));
    QStringList shopDeEntries;
    const auto listed = platform::zip::ListEntries(folder + "Konfig_SHOPDE_" + kassenId() + ".zip");
    ASSERT_TRUE(listed);
    for (const auto &entry : *listed)
        shopDeEntries << entry.name;
    EXPECT_FALSE(shopDeEntries.contains("Fremd.ini")) << shopDeEntries.join(' ').toStdString();
    EXPECT_FALSE(shopDeEntries.contains("Signatur_" + kassenId() + ".p12"));

    // ShopAT's settings back into ShopAT: its register key, unit and DEP are its own, and the
    // register signs on along its chain.
    gFirmenPath = shopAt;
    gFirmenName = QStringLiteral("SHOPAT");
    gDatabasePath = shopAtDatabase;
    QFile::remove(gFirmenPath + "Config.ini");
    QFile::copy(gBasePath + "SHOPDE/Config.ini", gFirmenPath + "Config.ini");
    gSystem->WriteProfileString("PATH", "Database", gDatabasePath, gFirmenPath + "Config.ini");
    dialogs.expectMessage(QStringLiteral("Sicherung..."),
                          QStringLiteral("Ihre Systemeinstellungen wurden ordnungsgemäß wiederhergestellt."), vbOK);
    restore(1, "Konfig_SHOPAT_" + kassenId() + ".zip");
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(bytesOf(unitFile()), unitBytes);
    openRegister();
    ASSERT_TRUE(unit() && unit()->Active()) << "the register key is back";
    EXPECT_EQ(chain(), signedRecords);
    sellNext("1.10");
    EXPECT_EQ(verified(), QStringList{QStringLiteral("ok 3")});
    closeRegister();
}

// Each layout of the selection and the wizard (the database folder beside the company folder,
// one with it, inside it): a settings archive holds no books and its restore keeps the books and
// the DEP; a data archive holds the company folder's files only as the company's, and its restore
// behind the DEP keeps the register's DEP and numbers after it. A data archive of each layout
// restored into a company of each other brings no settings, DEP or unit into its database folder.
TEST_F(DepRestoreTest, EveryRestoreInEveryLayoutKeepsTheBooksAndTheDep)
{
    QList<Made> made;
    for (const char *layout : {"beside", "equal", "inside"}) {
        SCOPED_TRACE(layout);
        const QString name = QStringLiteral("LADEN_%1").arg(QString::fromLatin1(layout).toUpper());
        makeRegister(name, QString::fromLatin1(layout));
        const auto [signedRecords, booked] = sellBackUpAndSellOn(true, {"5.00", "4.44"});
        ASSERT_EQ(signedRecords.size(), 6);
        const QString data = archiveOf(QStringLiteral("Backup_*.zip"));
        const QStringList settingsEntries = entriesOf(archiveOf(QStringLiteral("Konfig_*.zip")));
        EXPECT_FALSE(settingsEntries.contains(QStringLiteral("dbVyxKasse50.mdb"))) << settingsEntries.join(' ').toStdString();
        EXPECT_TRUE(settingsEntries.contains(QStringLiteral("Settings.mdb")));
        const QStringList dataEntries = entriesOf(data);
        EXPECT_TRUE(dataEntries.contains(QStringLiteral("dbVyxKasse50.mdb")));
        for (const QString &top : {QStringLiteral("Config.ini"), "dbDEP_" + kassenId() + ".mdb", "Signatur_" + kassenId() + ".p12"}) {
            EXPECT_FALSE(dataEntries.contains(top)) << top.toStdString();
            EXPECT_TRUE(dataEntries.contains(".Firmenordner/" + top)) << top.toStdString();
        }
        EXPECT_FALSE(dataEntries.contains(QStringLiteral(".Firmenordner/dbVyxKasse50.mdb")));

        dialogs.expectMessage(QStringLiteral("Sicherung..."),
                              QStringLiteral("Ihre Systemeinstellungen wurden ordnungsgemäß wiederhergestellt."), vbOK);
        restore(1);
        EXPECT_EQ(dialogs.pending(), 0u);
        openRegister();
        EXPECT_EQ(bookings(), booked) << "a settings restore never changes the books";
        EXPECT_EQ(chain(), signedRecords);
        closeRegister();

        restoreBehindTheDep(QStringLiteral("2 signierte Belege"));
        expectSellingOnAfterTheDep(booked, signedRecords, 3);
        made.append({name, gFirmenPath, gDatabasePath, data});
    }

    for (const Made &from : std::as_const(made)) {
        for (const Made &to : std::as_const(made)) {
            if (from.company == to.company)
                continue;
            SCOPED_TRACE((from.company + " -> " + to.company).toStdString());
            QHash<QString, QByteArray> own;
            for (const QString &name : QDir(to.company).entryList(QDir::Files))
                if (CompanyArchives::IsCompanyFolderFile(name))
                    own[name] = bytesOf(to.company + name);
            const platform::zip::ZipStatus restored =
                CompanyArchives::RestoreCompany(from.data, to.database, to.company, {}, CompanyArchives::Restore::Databases);
            ASSERT_TRUE(restored) << restored.message.toStdString();
            for (auto it = own.cbegin(); it != own.cend(); ++it)
                EXPECT_EQ(bytesOf(to.company + it.key()), it.value()) << it.key().toStdString();
            if (to.database != to.company) {
                for (const QString &name : QDir(to.database).entryList(QDir::Files))
                    EXPECT_FALSE(CompanyArchives::IsCompanyFolderFile(name)) << name.toStdString();
            }
            EXPECT_TRUE(stagingBelow(env.root()).isEmpty());
        }
    }
    // What an earlier build left of a company folder in a database folder stays out of its backup.
    const Made &inside = made.last();
    ASSERT_TRUE(QFile::copy(inside.company + "Config.ini", inside.database + "Config.ini"));
    ASSERT_TRUE(QFile::copy(inside.company + "dbDEP_" + kassenId() + ".mdb", inside.database + "dbDEP_" + kassenId() + ".mdb"));
    const QString next = env.path("Stick/Backup_danach.zip");
    QDir().mkpath(env.path("Stick"));
    ASSERT_TRUE(CompanyArchives::WriteDataArchive(next, inside.database, {}, inside.company));
    const QStringList entries = entriesOf(next);
    EXPECT_TRUE(entries.contains(QStringLiteral("dbVyxKasse50.mdb")));
    EXPECT_FALSE(entries.contains(QStringLiteral("Config.ini")));
    EXPECT_FALSE(entries.contains("dbDEP_" + kassenId() + ".mdb"));
}

// A data restore behind the DEP killed right after the folders were exchanged: the next start
// finds the restore done, and the books it brought number after the DEP with the gap recorded,
// in the layout beside, inside and on a share that cannot exchange folders.
TEST_F(DepRestoreTest, ADataRestoreKilledRightAfterTheExchangeNumbersAfterTheDep)
{
    const struct
    {
        const char *name;
        const char *layout;
        bool exchange;
    } cases[] = {{"WIEN", "beside", true}, {"GRAZ", "inside", true}, {"LINZ", "beside", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CompanyArchives::Internal::ExchangeFoldersForTesting(c.exchange);
        makeRegister(QString::fromLatin1(c.name), QString::fromLatin1(c.layout));
        const auto [signedRecords, booked] = sellBackUpAndSellOn(false, {"5.00", "8.00"});
        const QString archive = archiveOf(QStringLiteral("Backup_*.zip"));

        const RestoreChecks::MissingReceipts missing = RestoreChecks::ArchiveBehindDep(archive, gFirmenPath);
        ASSERT_EQ(missing.count, 2);
        ASSERT_TRUE(killedAt(QStringLiteral("Datenbanken"), [&] {
            CompanyArchives::RestoreCompany(archive, gDatabasePath, gFirmenPath, {}, CompanyArchives::Restore::Databases,
                                            RestoreChecks::NumberAfterDep(gFirmenPath, missing, gDatabasePath + "dbVyxKasse50.mdb"));
        }));
        EXPECT_EQ(CompanyArchives::FinishInterruptedRestores(gBasePath),
                  QStringList{QStringLiteral("Die Wiederherstellung der Daten der Firma '%1' wurde vollständig abgeschlossen.")
                                  .arg(QString::fromLatin1(c.name))});
        openCompanyDatabases();
        EXPECT_TRUE(firstValue(*gConnection, "SELECT Description FROM tbProtokoll WHERE Modul='Datensicherung'")
                        .startsWith(QStringLiteral("In den Büchern fehlen 2 signierte Belege")));
        mdlDezuzorurodu50::CloseDatabases();
        expectSellingOnAfterTheDep(booked, signedRecords, 3);
        EXPECT_TRUE(stagingBelow(env.root()).isEmpty());
    }
}

// A German shop's data backup over the Austrian register, once with its comment rewritten to
// name the register's company and once with none (as an older build wrote): compared by what it
// holds, it would switch off the RKSV of a register that has signed, and is refused naming it.
// Another Austrian shop's books are restored only after a question that names both, and a
// "Nein" changes nothing; books that hold the register's signed receipts otherwise are refused.
// The list names each archive's company.
TEST_F(DepRestoreTest, AnArchiveThatNamesNoCompanyOrTheWrongOneIsJudgedByWhatItHolds)
{
    makeStartedCompany(QStringLiteral("SHOPDE"));
    gBackupPath = gBasePath + QStringLiteral("SHOPDE_Backup/");
    QDir().mkpath(gBackupPath);
    openCompanyDatabases();
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1 = 'Backstube Kassel', UstID = 'DE987654321'"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name) VALUES (77, 'Kunde aus Kassel')"));
    mdlDezuzorurodu50::CloseDatabases();
    backup(true, true);
    const QString german = archiveOf(QStringLiteral("Backup_*.zip"));
    const QString germanSettings = archiveOf(QStringLiteral("Konfig_*.zip"));

    makeRegister(QStringLiteral("WIEN"));
    sellNext("9.90");
    const QStringList signedRecords = chain();
    const QStringList booked = bookings();
    const QString customers = firstValue(*gConnection, "SELECT COUNT(*) FROM tbKunden");
    const QString rksvActive = firstValue(*gConnection, "SELECT RSVKActive FROM tbFirmenDaten");
    closeRegister();
    // The same archive under the comment given (none: as an older build wrote it), its books
    // changed by sql when given.
    const auto rewritten = [&](const QString &name, const QString &comment, const QString &source,
                               const QString &sql = QString()) {
        return repacked(source, name, comment, [&](const QString &folder) {
            if (!sql.isEmpty())
                sqliteShell(folder + "/dbVyxKasse50.mdb", sql, false);
        });
    };
    const QString named = rewritten(QStringLiteral("Backup_WIEN_101010_01012027.zip"),
                                    RestoreChecks::OwnerComment(QStringLiteral("WIEN"), kassenId()), german);
    const QString unnamed = rewritten(QStringLiteral("Backup_101010_01012027.zip"), QString(), german);
    const QString unnamedSettings = rewritten("Konfig_" + kassenId() + ".zip", QString(), germanSettings);
    const QString austrian = rewritten(QStringLiteral("Backup_WIEN_111111_01012027.zip"),
                                       RestoreChecks::OwnerComment(QStringLiteral("WIEN"), kassenId()), german,
                                       QStringLiteral("UPDATE tbFirmenDaten SET RSVKActive = 1;"));
    ASSERT_TRUE(QFile::copy(german, gBackupPath + QFileInfo(german).fileName()));
    {
        frmRestore dialog;
        dialog.mainTimer_Timer();
        auto *files = vyxtest::control<platform::ui::DataGrid>(&dialog, "sevBackupFiles");
        EXPECT_EQ(files->CellText(files->FindRow(QStringLiteral("FileName"), named), QStringLiteral("Firma")), "WIEN");
        EXPECT_EQ(files->CellText(files->FindRow(QStringLiteral("FileName"), unnamed), QStringLiteral("Firma")), "?");
        EXPECT_EQ(files->CellText(files->FindRow(QStringLiteral("FileName"), QFileInfo(german).fileName()),
                                  QStringLiteral("Firma")),
                  "SHOPDE");
    }

    const QString refusal = QStringLiteral("Ihre Daten können nicht wiederhergestellt werden.\r\n\r\nDiese Sicherung "
                                           "enthält die Firma 'Backstube Kassel (Kassel)' ohne RKSV. Das "
                                           "Datenerfassungsprotokoll der Kasse '%1' enthält 2 signierte Belege: die RKSV "
                                           "dieser Kasse darf nicht ausgeschaltet werden.")
                                .arg(kassenId());
    const QString question = QStringLiteral("Diese Sicherung enthält die Firma 'Backstube Kassel (Kassel)', nicht die Firma "
                                            "'Feinkost Sonnenschein (Kassel)'.");
    for (const auto &[name, said] : {std::pair{named, refusal}, std::pair{unnamed, refusal}, std::pair{austrian, question}}) {
        SCOPED_TRACE(name.toStdString());
        gRestoreOK = false;
        dialogs.expectMessage(QStringLiteral("Sicherung..."), said, said == question ? vbNo : vbOK);
        restore(0, name);
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_FALSE(gRestoreOK);
        openRegister();
        EXPECT_EQ(bookings(), booked);
        EXPECT_EQ(firstValue(*gConnection, "SELECT COUNT(*) FROM tbKunden"), customers);
        EXPECT_EQ(firstValue(*gConnection, "SELECT RSVKActive FROM tbFirmenDaten"), rksvActive);
        closeRegister();
    }

    // Also where no review asked before: the books as they would move in are refused.
    const platform::zip::ZipStatus staged = CompanyArchives::RestoreCompany(
        gBackupPath + named, gDatabasePath, gFirmenPath, {}, CompanyArchives::Restore::Databases,
        RestoreChecks::NumberAfterDep(gFirmenPath, {}, gDatabasePath + "dbVyxKasse50.mdb"));
    EXPECT_FALSE(staged);
    EXPECT_TRUE(refusal.endsWith(staged.message)) << staged.message.toStdString();
    openRegister();
    EXPECT_EQ(bookings(), booked);
    EXPECT_EQ(firstValue(*gConnection, "SELECT RSVKActive FROM tbFirmenDaten"), rksvActive);
    closeRegister();

    // The German shop's settings, naming no company and holding no RKSV keys, over the register's:
    // asked about, saying that the register's keys stay.
    const QByteArray config = bytesOf(gFirmenPath + "Config.ini");
    dialogs.expectMessage(QStringLiteral("Sicherung..."),
                          QStringLiteral("Diese Sicherung nennt keine Firma und enthält keine RKSV Einstellungen der Kasse "
                                         "der Firma 'WIEN'.\r\n\r\nDie RKSV Schlüssel und die Signatureinheit der Kasse "
                                         "bleiben erhalten"),
                          vbNo);
    restore(1, unnamedSettings);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(gRestoreOK);
    EXPECT_EQ(bytesOf(gFirmenPath + "Config.ini"), config);

    // Books that hold the register's signed receipt with another amount: refused outright.
    openCompanyDatabases();
    gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET GesamtPreisBrutto = 19.90"));
    mdlDezuzorurodu50::CloseDatabases();
    ASSERT_TRUE(CompanyArchives::WriteDataArchive(gBackupPath + "Backup_WIEN_anders.zip", gDatabasePath, {}, gFirmenPath));
    openCompanyDatabases();
    gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET GesamtPreisBrutto = 9.90"));
    mdlDezuzorurodu50::CloseDatabases();
    dialogs.expectMessage(QStringLiteral("Sicherung..."),
                          QStringLiteral("bucht die signierten Belege Nr. 1 vom %1 (9,90 €) des Datenerfassungsprotokolls "
                                         "der Firma 'Feinkost Sonnenschein (Kassel)' anders.")
                              .arg(GermanFormat::formatDate(QDate::currentDate())),
                          vbOK);
    restore(0, QStringLiteral("Backup_WIEN_anders.zip"));
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(gRestoreOK);
    openRegister();
    EXPECT_EQ(bookings(), booked);
    EXPECT_EQ(chain(), signedRecords);
    closeRegister();
}

// Two companies backed up into one folder in the same second, and a company twice: each backup
// keeps an archive of its own, named with its company, and an archive that another program
// writes under the name meanwhile stays as it is.
TEST_F(DepRestoreTest, TwoBackupsInOneSecondKeepAnArchiveEach)
{
    const QString folder = gBasePath + QStringLiteral("Gemeinsam/");
    QDir().mkpath(folder);
    const QDateTime moment(QDate(2026, 12, 27), QTime(22, 15, 46));
    const auto backupAt = [&](const CompanyArchives::Progress &progress = {}) {
        QString written;
        const platform::zip::ZipStatus status = CompanyArchives::WriteNewDataArchive(
            folder, gFirmenName, moment, gDatabasePath, progress, gFirmenPath,
            RestoreChecks::OwnerComment(gFirmenName, kassenId()), &written);
        EXPECT_TRUE(status) << status.message.toStdString();
        EXPECT_EQ(RestoreChecks::OwnerOf(written).value_or(RestoreChecks::Owner{}).company, gFirmenName);
        return QFileInfo(written).fileName();
    };
    makeStartedCompany(QStringLiteral("SHOPA"));
    EXPECT_EQ(backupAt(), QStringLiteral("Backup_SHOPA_221546_27122026.zip"));
    makeStartedCompany(QStringLiteral("SHOPB"));
    EXPECT_EQ(backupAt(), QStringLiteral("Backup_SHOPB_221546_27122026.zip"));
    EXPECT_EQ(backupAt(), QStringLiteral("Backup_SHOPB_221546_27122026_2.zip"));
    const QString taken = folder + QStringLiteral("Backup_SHOPB_221546_27122026_3.zip");
    EXPECT_EQ(backupAt([&](int) {
                  if (!QFileInfo::exists(taken))
                      platform::file::WriteFileAtomically(taken, "fremd");
              }),
              QStringLiteral("Backup_SHOPB_221546_27122026_4.zip"));
    EXPECT_EQ(bytesOf(taken), QByteArray("fremd"));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.zip")}, QDir::Files, QDir::Name).size(), 5);

    // Through the backup window: the archive names its company.
    gBackupPath = folder;
    backup(true, false);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("Backup_SHOPB_*.zip")}, QDir::Files).size(), 5);
}

// A data restore behind the DEP into a database folder that is a share mounted as the folder
// (replaced file by file): the numbering after the DEP is in the books that move in.
TEST_F(DepRestoreTest, ADataRestoreIntoAMountedDatabaseFolderNumbersAfterTheDep)
{
    makeRegister(QStringLiteral("SALZBURG"));
    closeRegister();
    // The database folder becomes a share with the files it had.
    const QString kept = env.path("vorher/");
    QDir().mkpath(kept);
    for (const QString &file : QDir(gDatabasePath).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::rename(gDatabasePath + file, kept + file));
    const Mount share(gDatabasePath);
    if (!share.mounted())
        GTEST_SKIP() << "needs the right to mount a tmpfs";
    for (const QString &file : QDir(kept).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(QFile::copy(kept + file, gDatabasePath + file));
    openRegister();
    const auto [signedRecords, booked] = sellBackUpAndSellOn(false, {"5.00"});

    restoreBehindTheDep(QStringLiteral("1 signierter Beleg"));
    expectSellingOnAfterTheDep(booked, signedRecords, 3);
}

namespace {

// A log of the database file that changes it by sql the moment SQLite opens the two together;
// the file itself stays byte for byte as it is.
QByteArray logChanging(const QString &database, const char *sql)
{
    const QString copy = database + QStringLiteral(".kopie");
    QFile::remove(copy);
    if (!QFile::copy(database, copy))
        return {};
    sqlite3 *db = nullptr;
    QByteArray log;
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        log = bytesOf(copy + QStringLiteral("-wal"));
    sqlite3_close(db);
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(copy + QLatin1String(suffix));
    return log;
}

// The gross amount of a booking's lines as the books hold it.
double bookedAmount(qint32 id)
{
    const auto rows = gConnection->Execute(QStringLiteral("SELECT SUM(GesamtPreisBrutto) FROM tbBuchungDetail WHERE BuchungID = ?"),
                                           {ado::Variant(id)});
    return rows->Eof() || rows->Fields(0).Value().isNull() ? -1.0 : rows->Fields(0).Value().toDouble();
}

} // namespace

// A data archive that carries a log of its main database beside the untouched file, the log
// changing receipt 1, signed at 19,90 €, to 99,90 €, packed encrypted under the company's own
// comment: in each layout the log is not unpacked, the restore asks nothing (the books it brings
// are the DEP's), the books hold 19,90 € and the register signs on along its chain.
TEST_F(DepRestoreTest, ADatabaseLogThatAnArchiveCarriesIsNeverUnpacked)
{
    for (const char *layout : {"beside", "equal", "inside"}) {
        SCOPED_TRACE(layout);
        const QString name = QStringLiteral("ATB_%1").arg(QString::fromLatin1(layout).toUpper());
        makeRegister(name, QString::fromLatin1(layout));
        const qint32 id = sell("19.90");
        const QStringList signedRecords = chain();
        closeRegister();
        backup(true, false);
        const QString hostile = repacked(archiveOf(QStringLiteral("Backup_*.zip")), QStringLiteral("Backup_%1_1.zip").arg(name),
                                         RestoreChecks::OwnerComment(name, kassenId()), [&](const QString &folder) {
            const QString main = folder + QStringLiteral("/dbVyxKasse50.mdb");
            const QByteArray log =
                logChanging(main, qPrintable(QStringLiteral("UPDATE tbBuchungDetail SET GesamtPreisBrutto = 99.90 WHERE "
                                                            "BuchungID = %1").arg(id)));
            ASSERT_FALSE(log.isEmpty());
            env.writeFile(QDir(env.root()).relativeFilePath(main + "-wal"), log);
            // Opened beside it, SQLite would take the log in.
            const QString probe = env.path("Probe/") + name + "/";
            QDir().mkpath(probe);
            QFile::copy(main, probe + "dbVyxKasse50.mdb");
            QFile::copy(main + "-wal", probe + "dbVyxKasse50.mdb-wal");
            ASSERT_EQ(sqliteShell(probe + "dbVyxKasse50.mdb",
                                  QStringLiteral("SELECT GesamtPreisBrutto FROM tbBuchungDetail WHERE BuchungID = %1;").arg(id),
                                  false),
                      QStringList{QStringLiteral("99.9")});
        });
        ASSERT_TRUE(entriesOf(gBackupPath + hostile).contains(QStringLiteral("dbVyxKasse50.mdb-wal")));

        dialogs.expectMessage(QStringLiteral("Sicherung..."), QStringLiteral("Ihre Daten wurden ordnungsgemäß wiederhergestellt."),
                              vbOK);
        restore(0, hostile);
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_FALSE(QFileInfo::exists(gDatabasePath + "dbVyxKasse50.mdb-wal"));
        openRegister();
        EXPECT_EQ(bookedAmount(id), 19.90) << "the books as the DEP signed them";
        EXPECT_EQ(chain(), signedRecords);
        sellNext("1.00");
        EXPECT_EQ(verified(), QStringList{QStringLiteral("ok %1").arg(signedRecords.size() + 1)});
        closeRegister();
    }
}

// The register's signed receipts against the books of its own archive, changed afterwards: 4 or
// 6 cents more on receipt 1, receipt 1 negated, or another company's data with every line and
// the invoice's head 5 cents more: refused, naming the receipts, with nothing changed and no question asked. The books as
// they were signed pass, with a cancellation signed a day after its sale and an invoice paid at
// the register a day after its date.
TEST_F(DepRestoreTest, SignedReceiptsAreComparedToTheCentAndWithTheirSign)
{
    makeRegister(QStringLiteral("WIEN"));
    const QDate today = QDate::currentDate();
    sellNext("19.90");
    sell("30.00", 5000, "RG", today.addDays(-1));
    sellNext("5.00");
    cancel(firstValue(*gConnection, "SELECT MAX(BuchungID) FROM tbBuchung").toInt(), today.addDays(1));
    const QStringList signedRecords = chain();
    const QStringList booked = bookings();
    closeRegister();
    backup(true, false);
    const QString archive = archiveOf(QStringLiteral("Backup_*.zip"));
    const QString first = QStringLiteral("Nr. 1 vom %1 (19,90 €)").arg(GermanFormat::formatDate(today));

    const struct
    {
        const char *name;
        const char *sql;
        QStringList named; // the receipts the refusal names; none: restored
    } cases[] = {
        {"Backup_WIEN_wie_signiert.zip", nullptr, {}},
        {"Backup_WIEN_vier_cent.zip", "UPDATE tbBuchungDetail SET GesamtPreisBrutto = 19.94 WHERE GesamtPreisBrutto = 19.9;",
         {first}},
        {"Backup_WIEN_sechs_cent.zip", "UPDATE tbBuchungDetail SET GesamtPreisBrutto = 19.96 WHERE GesamtPreisBrutto = 19.9;",
         {first}},
        {"Backup_WIEN_vorzeichen.zip", "UPDATE tbBuchungDetail SET GesamtPreisBrutto = -19.9 WHERE GesamtPreisBrutto = 19.9;",
         {first}},
        {"Backup_WIEN_andere_firma.zip",
         "UPDATE tbBuchungDetail SET GesamtPreisBrutto = GesamtPreisBrutto + 0.05; UPDATE tbBuchung SET Brutto = Brutto + "
         "0.05 WHERE Brutto IS NOT NULL; UPDATE tbFirmenDaten SET Firma1 = 'Andere Kasse', UstID = 'ATU99999999';",
         {first, QStringLiteral("Nr. 5000 vom %1 (30,00 €)").arg(GermanFormat::formatDate(today))}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        repacked(archive, QString::fromLatin1(c.name), RestoreChecks::OwnerComment(QStringLiteral("WIEN"), kassenId()),
                 [&](const QString &folder) {
                     if (c.sql)
                         sqliteShell(folder + "/dbVyxKasse50.mdb", QString::fromLatin1(c.sql), false);
                 });
        gRestoreOK = false;
        if (c.named.isEmpty())
            dialogs.expectMessage(QStringLiteral("Sicherung..."),
                                  QStringLiteral("Ihre Daten wurden ordnungsgemäß wiederhergestellt."), vbOK);
        else
            dialogs.expectMessage(QStringLiteral("Sicherung..."),
                                  QStringLiteral("Ihre Daten können nicht wiederhergestellt werden."), vbOK);
        restore(0, QString::fromLatin1(c.name));
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(gRestoreOK, c.named.isEmpty());
        if (!c.named.isEmpty()) {
            const QString said = dialogs.requests().back().text;
            for (const QString &receipt : c.named)
                EXPECT_TRUE(said.contains(receipt)) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("Ein signierter Beleg darf weder entfernt noch ersetzt werden.")));
        }
        openRegister();
        EXPECT_EQ(bookings(), booked);
        EXPECT_EQ(chain(), signedRecords);
        EXPECT_EQ(bookedAmount(booked.first().section(u'/', 0, 0).toInt()), 19.90);
        closeRegister();
    }
    openRegister();
    sellNext("2.00");
    EXPECT_EQ(verified(), QStringList{QStringLiteral("ok %1").arg(signedRecords.size() + 1)});
    closeRegister();
}

// A settings archive the register's company made before its RKSV was set up (its Config.ini
// holds neither the AES key nor the unit's password), and one that holds another register's key
// and unit: restored, in each layout, the register keeps its own keys and unit and signs on
// along its chain; only the archive with another register's key is asked about, saying so. The
// next settings backup holds the register's keys.
TEST_F(DepRestoreTest, ASettingsRestoreKeepsTheRegistersKeysAndUnit)
{
    for (const char *layout : {"beside", "equal", "inside"}) {
        SCOPED_TRACE(layout);
        const QString name = QStringLiteral("WIEN_%1").arg(QString::fromLatin1(layout).toUpper());
        makeRegister(name, QString::fromLatin1(layout), [&] { backup(false, true); });
        const QString early = archiveOf(QStringLiteral("Konfig_*.zip"));
        ASSERT_EQ(RestoreChecks::RegisterSettingsOf(early, gFirmenPath), RestoreChecks::RegisterSettings::WithoutKeys);
        sellNext("19.90");
        const QStringList signedRecords = chain();
        const QString aesKey = config("RKSV", "AES-256");
        const QString unitPassword = config("RKSV", "Signatur_" + kassenId());
        const QByteArray unitBytes = bytesOf(unitFile());
        ASSERT_FALSE(aesKey.isEmpty());
        ASSERT_FALSE(unitPassword.isEmpty());
        closeRegister();
        const QString otherRegister = repacked(early, "Konfig_" + name + "_anders.zip", RestoreChecks::OwnerComment(name, kassenId()),
                                               [&](const QString &folder) {
            gSystem->WriteProfileString("RKSV", "AES-256", platform::signature::RksvCrypto::GenerateAesKey(),
                                        folder + "/Config.ini");
            gSystem->WriteProfileString("RKSV", "Signatur_" + kassenId(), "fremd", folder + "/Config.ini");
            env.writeFile(QDir(env.root()).relativeFilePath(folder + "/Signatur_" + kassenId() + ".p12"), "fremde Einheit");
        });

        const struct
        {
            QString archive;
            const char *asked; // the question, answered "Ja"; none: nothing is asked
        } restores[] = {
            {QFileInfo(early).fileName(), nullptr},
            {otherRegister, "mit einer anderen RKSV Kasse als die Firma"},
        };
        for (const auto &r : restores) {
            SCOPED_TRACE(r.archive.toStdString());
            if (r.asked)
                dialogs.expectMessage(QStringLiteral("Sicherung..."),
                                      QString::fromUtf8(r.asked) + QStringLiteral(" '%1'.\r\n\r\nDie RKSV Schlüssel und die "
                                                                                  "Signatureinheit der Kasse bleiben erhalten")
                                                                       .arg(name),
                                      vbYes);
            dialogs.expectMessage(QStringLiteral("Sicherung..."),
                                  QStringLiteral("Ihre Systemeinstellungen wurden ordnungsgemäß wiederhergestellt."), vbOK);
            restore(1, r.archive);
            EXPECT_EQ(dialogs.pending(), 0u);
            EXPECT_EQ(config("RKSV", "AES-256"), aesKey);
            EXPECT_EQ(config("RKSV", "Signatur_" + kassenId()), unitPassword);
            EXPECT_EQ(bytesOf(unitFile()), unitBytes);
            EXPECT_EQ(config("PATH", "Database"), gDatabasePath);
            // The register opens without a word and signs on.
            openRegister();
            ASSERT_TRUE(unit() && unit()->Active()) << "the register keeps its RKSV";
            EXPECT_TRUE(gKasseActive);
            EXPECT_EQ(chain().mid(0, signedRecords.size()), signedRecords);
            closeRegister();
        }
        // File by file, as into a company folder that is a share mounted as the folder, the
        // register's DEP left out as the sign-in's restore leaves it out.
        const RestoreChecks::SettingsPlan plan = RestoreChecks::PlanSettingsRestore(gBackupPath + otherRegister, gFirmenPath);
        ASSERT_TRUE(plan.refusal.isEmpty()) << plan.refusal.toStdString();
        const platform::zip::ZipStatus byFile = CompanyArchives::UnpackInto(
            plan.archivePath, gFirmenPath, {}, QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Settings));
        ASSERT_TRUE(byFile) << byFile.message.toStdString();
        EXPECT_EQ(config("RKSV", "AES-256"), aesKey);
        EXPECT_EQ(config("RKSV", "Signatur_" + kassenId()), unitPassword);
        EXPECT_EQ(bytesOf(unitFile()), unitBytes);
        openRegister();
        sellNext("1.00");
        EXPECT_EQ(verified(), QStringList{QStringLiteral("ok %1").arg(signedRecords.size() + 1)});
        closeRegister();
        backup(false, true);
        EXPECT_EQ(RestoreChecks::RegisterSettingsOf(early, gFirmenPath), RestoreChecks::RegisterSettings::Same)
            << "the settings backup now holds the register's keys";
    }
}

// After a data restore behind the DEP, where an invoice paid at the register was signed under
// its own, higher number: the receipts go on after the last receipt the DEP signed, not after
// the invoice's number, and the protocol names that receipt.
TEST_F(DepRestoreTest, AfterARestoreBehindTheDepTheReceiptsGoOnAfterTheLastSignedReceipt)
{
    makeRegister(QStringLiteral("WIEN"));
    for (const char *amount : {"4.20", "12.50"})
        sellNext(amount);
    closeRegister();
    backup(true, false);
    openRegister();
    sellNext("5.00");
    sell("80.00", 5000, "RG", QDate::currentDate().addDays(-3));
    const QStringList signedRecords = chain();
    closeRegister();

    restoreBehindTheDep(QStringLiteral("2 signierte Belege (Nr. 3, 5000"));
    openRegister();
    EXPECT_TRUE(firstValue(*gConnection, "SELECT Description FROM tbProtokoll WHERE Modul='Datensicherung'")
                    .endsWith(QStringLiteral("und Beleg 3 weiter.")));
    sellNext("1.00");
    EXPECT_EQ(bookings().last().section(u'/', 1, 1), QStringLiteral("4")) << "the receipt after receipt 3";
    EXPECT_EQ(chain().mid(0, signedRecords.size()), signedRecords);
    EXPECT_EQ(verified(), QStringList{QStringLiteral("ok %1").arg(signedRecords.size() + 1)});
    closeRegister();
}

// The settings of the database folder (the voucher server's GlobalConfig.ini, the protection
// password's Def.ini) in each layout: a data archive carries them at its top, never as the
// company folder's; restored into each other layout, and by the wizard into a new company, they
// land in the database folder where the program reads them, also from an archive of an earlier
// build that carried them only as the company folder's.
TEST_F(DepRestoreTest, TheDatabaseFoldersSettingsComeBackIntoTheDatabaseFolder)
{
    QList<Made> made;
    for (const char *layout : {"beside", "equal", "inside"}) {
        SCOPED_TRACE(layout);
        const QString name = QStringLiteral("GUT_%1").arg(QString::fromLatin1(layout).toUpper());
        makeRegister(name, QString::fromLatin1(layout));
        closeRegister();
        gSystem->WriteProfileString("GUTSCHEINSERVER", "SQLServer", name, gDatabasePath + "GlobalConfig.ini");
        gSystem->WriteProfileString("GLOBAL", "PWD", name, gDatabasePath + "Def.ini");
        backup(true, false);
        const QString data = archiveOf(QStringLiteral("Backup_*.zip"));
        const QStringList entries = entriesOf(data);
        for (const QString &file : {QStringLiteral("GlobalConfig.ini"), QStringLiteral("Def.ini")}) {
            EXPECT_TRUE(entries.contains(file)) << file.toStdString();
            EXPECT_FALSE(entries.contains(".Firmenordner/" + file)) << file.toStdString();
        }
        made.append({name, gFirmenPath, gDatabasePath, data});
    }
    const auto expectInPlace = [](const QString &company, const QString &database, const QString &from) {
        EXPECT_EQ(gSystem->ReadProfileString("GUTSCHEINSERVER", "SQLServer", database + "GlobalConfig.ini"), from);
        EXPECT_EQ(gSystem->ReadProfileString("GLOBAL", "PWD", database + "Def.ini"), from);
        if (company != database) {
            EXPECT_FALSE(QFileInfo::exists(company + "GlobalConfig.ini"));
            EXPECT_FALSE(QFileInfo::exists(company + "Def.ini"));
        }
        EXPECT_FALSE(QFileInfo::exists(database + ".Firmenordner"));
    };
    for (const Made &from : std::as_const(made)) {
        for (const Made &to : std::as_const(made)) {
            if (from.name == to.name)
                continue;
            SCOPED_TRACE((from.name + " -> " + to.name).toStdString());
            const platform::zip::ZipStatus restored =
                CompanyArchives::RestoreCompany(from.data, to.database, to.company, {}, CompanyArchives::Restore::Databases);
            ASSERT_TRUE(restored) << restored.message.toStdString();
            expectInPlace(to.company, to.database, from.name);
        }
    }

    // An archive of the layout where the two are one folder as an earlier build wrote it: the
    // database folder's settings only as the company folder's.
    const Made &equal = made[1];
    const QString earlier = repacked(equal.data, QStringLiteral("Backup_GUT_frueher.zip"),
                                     RestoreChecks::OwnerComment(equal.name, kassenId()), [](const QString &folder) {
        for (const QString &file : {QStringLiteral("GlobalConfig.ini"), QStringLiteral("Def.ini")})
            ASSERT_TRUE(QFile::rename(folder + "/" + file, folder + "/.Firmenordner/" + file));
    });
    QDir().mkpath(env.path("Stick"));
    ASSERT_TRUE(QFile::copy(gBackupPath + earlier, env.path("Stick/") + earlier));
    dialogs.expectMessage(SystemTitle, QStringLiteral("setzt diese Kasse fort"), vbYes)
        .expectMessage(SystemTitle, "Ihre Datensicherung wurde erfolgreich wieder hergestellt.", vbOK);
    restoreThroughTheWizard(env.path("Stick"), QStringLiteral("NEU"));
    EXPECT_EQ(dialogs.pending(), 0u);
    ASSERT_TRUE(mdlDezuzorurodu50::IsCompleteCompany(gBasePath + "NEU/"));
    expectInPlace(gBasePath + "NEU/", gBasePath + "Firmen/NEU/", equal.name);
    const platform::zip::ZipStatus restored = CompanyArchives::RestoreCompany(
        gBackupPath + earlier, made[0].database, made[0].company, {}, CompanyArchives::Restore::Databases);
    ASSERT_TRUE(restored) << restored.message.toStdString();
    expectInPlace(made[0].company, made[0].database, equal.name);
}

// A settings restore killed after it unpacked its checks' copy of the archive (the protected
// Config.ini, the databases) into the system's temporary folder: the next start removes it,
// while a restore still at work keeps its own.
TEST_F(DepRestoreTest, WhatAKilledSettingsRestoreUnpackedOutsideTheDataRootGoesAtTheNextStart)
{
    makeRegister(QStringLiteral("LADEN"));
    closeRegister();
    backup(false, true);
    openRegister();
    sellNext("7.00");
    closeRegister();
    const auto unpacked = [] {
        return QDir(QDir::tempPath()).entryList({QStringLiteral("vyx-wiederherstellung-*")},
                                                QDir::Dirs | QDir::Files | QDir::Hidden);
    };
    ASSERT_TRUE(unpacked().isEmpty());

    ASSERT_TRUE(killedAt(QStringLiteral("entpackt"), [&] { restore(1); }));
    const QStringList left = unpacked().filter(QRegularExpression(QStringLiteral("^vyx-wiederherstellung-[^.]*$")));
    ASSERT_EQ(left.size(), 1) << unpacked().join(' ').toStdString();
    const QString copy = QDir::tempPath() + u'/' + left.first() + QStringLiteral("/Archiv/");
    EXPECT_TRUE(QFileInfo(copy + "Config.ini").isFile());
    EXPECT_TRUE(QFileInfo(copy + "Settings.mdb").isFile());
    EXPECT_EQ(modeOf(QDir::tempPath() + u'/' + left.first()), mode_t(0700));

    // A restore at work keeps its copy; the start removes what the killed one left.
    const RestoreChecks::SettingsPlan running = RestoreChecks::PlanSettingsRestore(archiveOf("Konfig_*.zip"), gFirmenPath);
    ASSERT_TRUE(running.folder);
    gSystem->WriteProfileString("GLOBAL", "DefaultFirma", "LADEN", gBasePath + "Firmen.ini");
    gSystem->WriteProfileString("GLOBAL", "ShowDlg", "0", gBasePath + "Firmen.ini");
    dialogs.expectMessage(SystemTitle, QStringLiteral("wurde nicht abgeschlossen und ist rückgängig gemacht"), vbOK);
    ASSERT_TRUE(mdlDezuzorurodu50::LoadFirmen());
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(QFileInfo::exists(QDir::tempPath() + u'/' + left.first()));
    EXPECT_TRUE(QFileInfo(running.archivePath).isFile()) << "the running restore's copy stays";
    EXPECT_EQ(unpacked().filter(QRegularExpression(QStringLiteral("^vyx-wiederherstellung-[^.]*$"))).size(), 1);
    mdlDezuzorurodu50::CloseDatabases();
}

// An archive none of whose entries is encrypted, named as a data backup and holding the main
// database at its top: the list marks it with its reason and the restore refuses it, the books
// as they were.
TEST_F(DepRestoreTest, AnArchiveWithoutEncryptionIsMarkedInTheList)
{
    makeRegister(QStringLiteral("LADEN"));
    sellNext("9.90");
    const QStringList booked = bookings();
    closeRegister();
    backup(true, false);
    const QString folder = env.path("Offen");
    ASSERT_TRUE(platform::zip::Extract(archiveOf("Backup_*.zip"), folder, "*", CompanyArchives::ArchiveOptions({})));
    sqliteShell(folder + "/dbVyxKasse50.mdb", "DELETE FROM tbBuchungDetail;", false);
    platform::zip::ZipOptions plain;
    plain.includeHidden = true;
    plain.comment = RestoreChecks::OwnerComment(QStringLiteral("LADEN"), kassenId());
    ASSERT_TRUE(platform::zip::CompressFolder(gBackupPath + "Backup_LADEN_offen.zip", folder, "*", true, plain));

    gRestoreOK = false;
    frmRestore dialog;
    dialog.mainTimer_Timer();
    auto *files = vyxtest::control<platform::ui::DataGrid>(&dialog, "sevBackupFiles");
    const int row = files->FindRow(QStringLiteral("FileName"), QStringLiteral("Backup_LADEN_offen.zip"));
    ASSERT_GT(row, 0);
    const QString reason = files->CellText(row, QStringLiteral("Fault"));
    EXPECT_TRUE(reason.contains(QStringLiteral("ist nicht verschlüsselt"))) << reason.toStdString();
    files->setRow(row);
    dialogs.expectMessage(QStringLiteral("Sicherung..."),
                          QStringLiteral("Diese Sicherung kann nicht wiederhergestellt werden.\r\n\r\n") + reason, vbOK);
    dialog.cmdOK_Click();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(gRestoreOK);
    openRegister();
    EXPECT_EQ(bookings(), booked);
    EXPECT_EQ(bookedAmount(booked.last().section(u'/', 0, 0).toInt()), 9.90);
    closeRegister();
}

namespace {

// A step that clicks button in the dialog named form.
std::function<void(QWidget *)> clicking(const char *form, const char *button)
{
    return [form, button](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QString::fromLatin1(form));
        vyxtest::click(dialog, QString::fromLatin1(button));
    };
}

// A step that types text into the dialog's edit field, then clicks its OK button.
std::function<void(QWidget *)> typing(const char *form, const char *field, const char *text)
{
    return [form, field, text](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QString::fromLatin1(form));
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QString::fromLatin1(field))->setText(QString::fromUtf8(text));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    };
}

// The register's journal on the booking.
void chooseInJournal(frmKasse &kasse, qint32 id)
{
    kasse.LoadKasseBuchungen();
    auto *journal = kasse.findChild<platform::ui::DataGrid *>(QStringLiteral("sevJornal"));
    ASSERT_NE(journal, nullptr);
    const int row = journal->FindRow(QStringLiteral("BuchungID"), QString::number(id));
    ASSERT_GT(row, 0) << id;
    journal->setRow(row);
}

} // namespace

// An Austrian register as the shop runs it: RG 1001 of two rates (20 % and 10 %) paid in cash at
// the register, its payment cancelled in the journal, then paid again, a data backup after each
// step. The archive made after all of it restores without a question in each layout, its books
// as the DEP signed them. The archive made after the cancellation lacks the second payment, the
// one made after the first payment also the cancellation's receipt: the lag question names what
// they lack (the payment under the invoice's number, the cancellation under its receipt's), and
// the receipt series goes on after the cancellation's receipt, the chain verified.
TEST_F(DepRestoreTest, ACancelledInvoicePaymentOfTheRegisterRestoresAsTheDepSignedIt)
{
    for (const char *layout : {"beside", "equal"}) {
        SCOPED_TRACE(layout);
        const QString name = QStringLiteral("WIEN_%1").arg(QString::fromLatin1(layout).toUpper());
        makeRegister(name, QString::fromLatin1(layout));
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Name, Brutto, Netto, Ust, "
                                            "IsGedruckt, IsVerbucht, IsStorniert, AbschlussID, Maschine) VALUES (1001, "
                                            "'RG', ?, 'Huber', 71, 60, 11, -1, 0, 0, 0, 'BUERO')"),
                             {ado::Variant(QDate::currentDate())});
        const qint32 rg = firstValue(*gConnection, "SELECT MAX(BuchungID) FROM tbBuchung").toInt();
        for (const auto &[satz, netto, brutto] : {std::tuple{20.0, 50.0, 60.0}, std::tuple{10.0, 10.0, 11.0}})
            gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, Menge, "
                                                "SteuerSatz, GesamtPreis, GesamtPreisBrutto) VALUES (?, '', 'Leistung', "
                                                "1, ?, ?, ?)"),
                                 {ado::Variant(rg), ado::Variant(satz), ado::Variant(netto), ado::Variant(brutto)});
        closeRegister();

        // One step at the register of a start of the program, then a data backup of the company.
        QStringList archives;
        const auto atTheRegisterBackedUp = [&](const std::function<void(frmKasse &)> &step) {
            atTheRegister(name, step);
            const QStringList before = QDir(gBackupPath).entryList({QStringLiteral("Backup_*.zip")}, QDir::Files);
            backup(true, false);
            for (const QString &archive : QDir(gBackupPath).entryList({QStringLiteral("Backup_*.zip")}, QDir::Files))
                if (!before.contains(archive))
                    archives << archive;
        };
        const auto payInCash = [](frmKasse &kasse) {
            vyxtest::whenModalsOpen({typing("frmInputBox", "sevEingabe", "1001"),
                                     clicking("frmKasseRechnungsZahlung", "cmdBar"),
                                     [](QWidget *total) {
                                         vyxtest::control<platform::ui::CaptionEdit>(total, QStringLiteral("sevGegeben"))
                                             ->setText(QStringLiteral("100"));
                                         vyxtest::click(total, QStringLiteral("cmdOK"));
                                         vyxtest::click(total, QStringLiteral("cmdFinish"));
                                     },
                                     clicking("frmPrintDialog", "cmdCancel")});
            kasse.RechnungToKasse();
        };
        atTheRegisterBackedUp(payInCash);
        atTheRegisterBackedUp([rg](frmKasse &kasse) {
            chooseInJournal(kasse, rg);
            vyxtest::whenModalsOpen(
                {typing("frmSetBelegStorno", "sevStornoText", "Irrtum"), clicking("frmPrintDialog", "cmdCancel")});
            kasse.cmdJornalStorno_Click();
        });
        atTheRegisterBackedUp(payInCash);
        ASSERT_EQ(archives.size(), 3);
        openRegister();
        const QStringList signedRecords = chain();
        const QStringList booked = bookings();
        const QList<DEPSatz> records = unit()->Records();
        ASSERT_EQ(records.size(), 4);
        const qint32 bn =
            firstValue(*gConnection, "SELECT BuchungID FROM tbBuchung WHERE BelegTyp='BN' AND SourceBelegNr=1001").toInt();
        ASSERT_EQ(booked, (QStringList{QStringLiteral("%1/1001").arg(rg), QStringLiteral("%1/1").arg(bn)}));
        EXPECT_EQ(records.at(1).BuchungID, rg);
        EXPECT_EQ(records.at(2).BuchungID, bn);
        EXPECT_EQ(records.at(2).BelegNr, 1);
        EXPECT_EQ(records.at(3).BuchungID, rg);
        EXPECT_EQ(records.at(3).Umsatz, 7100);
        closeRegister();
        const QString today = GermanFormat::formatDate(QDate::currentDate());

        // Everything the DEP signed is in the books: no question, the books as they were.
        dialogs.expectMessage(QStringLiteral("Sicherung..."), QStringLiteral("Ihre Daten wurden ordnungsgemäß wiederhergestellt."),
                              vbOK);
        restore(0, archives.at(2));
        EXPECT_EQ(dialogs.pending(), 0u);
        openRegister();
        EXPECT_EQ(bookings(), booked);
        EXPECT_EQ(chain(), signedRecords);
        EXPECT_EQ(firstValue(*gConnection, QStringLiteral("SELECT ZahlArt FROM tbBuchung WHERE BuchungID=%1").arg(rg)),
                  QStringLiteral("BAR"));
        closeRegister();

        // Made after the cancellation: the books hold the invoice open, which the DEP signed paid again.
        dialogs.expectMessage(
            QStringLiteral("Sicherung..."),
            QStringLiteral("Der Sicherung fehlen 1 signierter Beleg (Nr. 1001 vom %1, zusammen 71,00 €)").arg(today), vbNo);
        restore(0, archives.at(1));
        EXPECT_EQ(dialogs.pending(), 0u);

        // Made after the first payment: the cancellation's receipt and the second payment missing.
        restoreBehindTheDep(QStringLiteral("2 signierte Belege (Nr. 1, 1001 vom %1, zusammen 0,00 €)").arg(today),
                            archives.at(0));
        expectSellingOnAfterTheDep(booked, signedRecords, 1);
    }
}

namespace {

// The first value the query of the books in place gives, as a number; -999 for none.
double numberOf(const QString &sql)
{
    const auto rows = gConnection->Execute(sql);
    return rows->Eof() || rows->Fields(0).Value().isNull() ? -999.0 : rows->Fields(0).Value().toDouble();
}

} // namespace

// An Austrian register sells 4,20 and 12,50, backs up its data, then cancels the 12,50 receipt
// (the DEP signs the cancellation, -12,50). That backup's books hold receipt 2 standing: the
// restore names the signed cancellation they lack and, declined, leaves the books with receipt 2
// cancelled; restored regardless, the register does not sign that cancellation again. Either
// way the register signs on along its chain.
TEST_F(DepRestoreTest, ARestoreThatWouldUndoASignedCancellationNamesIt)
{
    makeRegister(QStringLiteral("WIEN"));
    sellNext("4.20");
    sellNext("12.50");
    const qint32 second = firstValue(*gConnection, "SELECT MAX(BuchungID) FROM tbBuchung").toInt();
    closeRegister();
    backup(true, false);
    openRegister();
    cancel(second, QDate::currentDate());
    const QStringList signedRecords = chain();
    const QStringList booked = bookings();
    closeRegister();

    dialogs.expectMessage(QStringLiteral("Sicherung..."),
                          QStringLiteral("Der Sicherung fehlen 1 signierter Beleg (Nr. 2 vom %1, zusammen -12,50 €)")
                              .arg(GermanFormat::formatDate(QDate::currentDate())),
                          vbNo);
    gRestoreOK = false;
    restore(0);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(gRestoreOK);
    openRegister();
    EXPECT_EQ(bookings(), booked);
    EXPECT_EQ(numberOf(QStringLiteral("SELECT IsStorniert FROM tbBuchung WHERE BuchungID=%1").arg(second)), -1.0)
        << "the receipt stays cancelled as the DEP signed it";
    EXPECT_EQ(chain(), signedRecords);
    closeRegister();

    // The shop goes on with the older books regardless: receipt 2 stands in them until the
    // program's next start books its cancellation, and that is not signed a second time.
    restoreBehindTheDep(QStringLiteral("1 signierter Beleg"));
    openRegister();
    {
        ado::TransactionGuard guard(*gConnection);
        EXPECT_TRUE(unit()->CreateBelegFromBuchung(second, true, QString(), QString()).contains("bereits storniert"));
    }
    EXPECT_EQ(chain(), signedRecords);
    closeRegister();
    expectSigningOn(signedRecords.size(), "1.00");
}

// An Austrian register sells a candle kept in stock (4 left), signed, and backs up its data; the
// journal then cancels the sale (signed, 5 in stock again). That backup restored regardless of
// the signed cancellation its books lack says it books it; the next start books it as the DEP
// signed it and signs nothing: the receipt cancelled at the moment of its signed cancellation,
// 5 in stock, one cancellation in the DEP, and the next sale's turnover counter verifies. The
// start after that books nothing twice.
TEST_F(DepRestoreTest, ASignedCancellationTheRestoredBooksLackIsBookedAtTheNextStart)
{
    const QString name = QStringLiteral("WIEN");
    makeRegister(name);
    gConnection->Execute(
        QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, VEMenge, IstBestand) VALUES ('4000000000017', 'Kerze', 1, 4)"));
    closeRegister();
    const QString stock = QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='4000000000017'");
    qint32 sale = 0;
    qint32 belegNr = 0;
    atTheRegister(name, [&](frmKasse &) {
        sellNext("4.20");
        sale = firstValue(*gConnection, "SELECT MAX(BuchungID) FROM tbBuchung").toInt();
        belegNr = firstValue(*gConnection, QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=%1").arg(sale)).toInt();
        // The candle's line, in the till period the register keeps open.
        gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET EAN='4000000000017', Bezeichnung='Kerze', Menge=1, "
                                            "IsLager=-1 WHERE BuchungID=?"),
                             {ado::Variant(sale)});
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET AbschlussID=(SELECT MIN(AbschlussID) FROM tbKassenAbschluss "
                                            "WHERE Maschine=? AND IsAbschluss=0) WHERE BuchungID=?"),
                             {ado::Variant(kassenId()), ado::Variant(sale)});
    });
    backup(true, false);
    atTheRegister(name, [&](frmKasse &kasse) {
        chooseInJournal(kasse, sale);
        vyxtest::whenModalsOpen({typing("frmSetBelegStorno", "sevStornoText", "Irrtum"), clicking("frmPrintDialog", "cmdCancel")});
        kasse.cmdJornalStorno_Click();
        EXPECT_EQ(numberOf(stock), 5.0);
    });
    openRegister();
    const QList<DEPSatz> signedRecords = unit()->Records();
    ASSERT_EQ(signedRecords.size(), 3);
    const DEPSatz storno = signedRecords.last();
    ASSERT_EQ(storno.BuchungID, sale);
    ASSERT_EQ(storno.Betrag[DEPSatz::Normal], -420);
    closeRegister();

    dialogs
        .expectMessage(QStringLiteral("Sicherung..."),
                       QStringLiteral("Der Sicherung fehlen 1 signierter Beleg (Nr. %1 vom %2, zusammen -4,20 €)")
                           .arg(belegNr)
                           .arg(GermanFormat::formatDate(storno.Datum)),
                       vbYes)
        .expectMessage(QStringLiteral("Sicherung..."),
                       QStringLiteral("Ihre Daten wurden ordnungsgemäß wiederhergestellt.\r\n\r\nDie signierte Stornierung des "
                                      "Belegs Nr. %1 wird beim nächsten Start der Kasse so gebucht, wie das "
                                      "Datenerfassungsprotokoll sie enthält (ohne neue Signatur).")
                           .arg(belegNr),
                       vbOK);
    restore(0);
    EXPECT_EQ(dialogs.pending(), 0u);

    atTheRegister(name, [&](frmKasse &) {
        EXPECT_EQ(numberOf(QStringLiteral("SELECT IsStorniert FROM tbBuchung WHERE BuchungID=%1").arg(sale)), -1.0)
            << "the receipt stands cancelled as the DEP signed it";
        EXPECT_EQ(firstValue(*gConnection, "SELECT Description FROM tbProtokoll WHERE Aktion='Signierte Stornierung nach "
                                           "Wiederherstellung gebucht'"),
                  QStringLiteral("Beleg Nr. %1 storniert wie RKSV-Beleg %2 vom %3")
                      .arg(belegNr)
                      .arg(storno.RsvkBelegNr)
                      .arg(GermanFormat::Format(QDateTime(storno.Datum, storno.Zeit), u"dd.mm.yyyy hh:mm:ss")));
        EXPECT_EQ(firstValue(*gConnection,
                             QStringLiteral("SELECT StornoDatum || ' ' || StornoZeit FROM tbBuchung WHERE BuchungID=%1").arg(sale)),
                  firstValue(*gConnection, QStringLiteral("SELECT '%1' || ' ' || '%2'")
                                               .arg(storno.Datum.toString(Qt::ISODate), storno.Zeit.toString(Qt::ISODate))))
            << "the cancellation is booked on the day and at the time the DEP signed it";
        EXPECT_EQ(numberOf(stock), 5.0) << "the candle is back in stock";
        EXPECT_EQ(unit()->Records().size(), 3) << "nothing signed again";
        sellNext("1.00");
    });
    atTheRegister(name);
    openRegister();
    EXPECT_EQ(numberOf(stock), 5.0) << "booked once";
    const QList<DEPSatz> records = unit()->Records();
    ASSERT_EQ(records.size(), 4);
    EXPECT_EQ(std::count_if(records.cbegin(), records.cend(), [sale](const DEPSatz &satz) { return satz.BuchungID == sale; }), 2)
        << "the sale and its one cancellation";
    EXPECT_EQ(records.last().Umsatz, 100) << "the sale and its cancellation cancel out";
    EXPECT_EQ(verified(), QStringList{QStringLiteral("ok 4")});
    closeRegister();
}

// A receipt of two rates (19,90 at 20 %, 8,49 at 10 %: 28,39), backed up, its archive's books
// changed: the head to 99,90 with the lines untouched, or the lines' rates swapped. Each is
// refused naming the receipt, nothing changes; the books as signed restore without a question.
TEST_F(DepRestoreTest, ASignedReceiptIsComparedByItsHeadAndByItsRates)
{
    makeRegister(QStringLiteral("WIEN"));
    const qint32 id = sellLines({{20.0, "19.90"}, {10.0, "8.49"}});
    ASSERT_EQ(unit()->Records().last().Betrag[DEPSatz::Normal], 1990);
    ASSERT_EQ(unit()->Records().last().Betrag[DEPSatz::Ermaessigt1], 849);
    const QStringList signedRecords = chain();
    const QStringList booked = bookings();
    closeRegister();
    backup(true, false);
    const QString archive = archiveOf(QStringLiteral("Backup_*.zip"));
    const QString receipt = QStringLiteral("Nr. 1 vom %1 (28,39 €)").arg(GermanFormat::formatDate(QDate::currentDate()));

    const struct
    {
        const char *name;
        QString sql;
        bool refused;
    } cases[] = {
        {"Backup_WIEN_kopf.zip",
         QStringLiteral("UPDATE tbBuchung SET Brutto = 99.90, Netto = 83.25 WHERE BuchungID = %1;").arg(id), true},
        {"Backup_WIEN_saetze.zip",
         QStringLiteral("UPDATE tbBuchungDetail SET SteuerSatz = 30 - SteuerSatz WHERE BuchungID = %1;").arg(id), true},
        {"Backup_WIEN_zahlart.zip", QStringLiteral("UPDATE tbBuchung SET ZahlArt = 'KARTE' WHERE BuchungID = %1;").arg(id),
         true},
        {"Backup_WIEN_wie_signiert.zip", QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        repacked(archive, QString::fromLatin1(c.name), RestoreChecks::OwnerComment(QStringLiteral("WIEN"), kassenId()),
                 [&](const QString &folder) {
                     if (!c.sql.isEmpty())
                         sqliteShell(folder + "/dbVyxKasse50.mdb", c.sql, false);
                 });
        gRestoreOK = false;
        dialogs.expectMessage(QStringLiteral("Sicherung..."),
                              c.refused ? QStringLiteral("Ihre Daten können nicht wiederhergestellt werden.")
                                        : QStringLiteral("Ihre Daten wurden ordnungsgemäß wiederhergestellt."),
                              vbOK);
        restore(0, QString::fromLatin1(c.name));
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(gRestoreOK, !c.refused);
        if (c.refused) {
            EXPECT_TRUE(dialogs.requests().back().text.contains(receipt)) << dialogs.requests().back().text.toStdString();
        }
        openRegister();
        EXPECT_EQ(bookings(), booked);
        EXPECT_EQ(numberOf(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=%1").arg(id)), 28.39);
        EXPECT_EQ(numberOf(QStringLiteral("SELECT SteuerSatz FROM tbBuchungDetail WHERE BuchungID=%1 AND "
                                          "GesamtPreisBrutto > 10").arg(id)),
                  20.0);
        EXPECT_EQ(chain(), signedRecords);
        closeRegister();
    }
    expectSigningOn(signedRecords.size(), "2.00");
}

namespace {

// The record a forger would put after last: the register's data string with the chain value
// over last's JWS and a counter that adds up, 1.000,00 at the normal rate, signed with bytes that
// are not the register's signature (with failedMarker: carrying the failed unit's marker instead).
DEPSatz forgedAfter(const DEPSatz &last, const QString &zdaId, const QString &aesKey, bool failedMarker = false)
{
    namespace RksvCrypto = platform::signature::RksvCrypto;
    DEPSatz forged = last;
    forged.RsvkBelegNr = last.RsvkBelegNr + 1;
    forged.BelegTyp = QStringLiteral("BB");
    forged.BuchungID = 0;
    forged.BelegNr = 0;
    forged.Betrag = {};
    forged.Betrag[DEPSatz::Normal] = 100000;
    forged.Umsatz = last.Umsatz + 100000;
    const QString number = QString::number(forged.RsvkBelegNr);
    const QString payload =
        QStringList{QString(), QStringLiteral("R1-") + zdaId, forged.KassenID, number,
                    forged.Datum.toString(QStringLiteral("yyyy-MM-dd")) + u'T' + forged.Zeit.toString(QStringLiteral("HH:mm:ss")),
                    QStringLiteral("1000,00"), QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"),
                    QStringLiteral("0,00"), RksvCrypto::EncryptTurnover(aesKey, forged.KassenID, number, forged.Umsatz),
                    last.CertificateSerial(), RksvCrypto::ChainValue(last.DEPCode)}
            .join(u'_');
    QByteArray signature(64, '\0');
    for (char &byte : signature)
        byte = char(QRandomGenerator::global()->bounded(256));
    forged.DEPCode = failedMarker ? RksvCrypto::JwsCompactFailed(payload) : RksvCrypto::JwsCompact(payload, signature);
    return forged;
}

// Writes record into table (tbDEP, tbDEPAusgang) of the database file, as the register writes it.
void insertRecord(const QString &file, const QString &table, const DEPSatz &record)
{
    const QFileInfo info(file);
    ado::Connection connection(mdlDezuzorurodu50::JetConnectionString(info.absolutePath() + u'/', info.fileName()));
    connection.Open();
    connection.Execute(QStringLiteral("INSERT INTO %1 (Datum, Zeit, BelegNr, BuchungID, RSVK_BelegTyp, RSVK_BelegMonat, "
                                      "RSVK_BelegJahr, RSVK_KassenID, RSVK_BelegNr, RSVK_DEPCode, RSVK_Betrag_Normal, "
                                      "RSVK_Betrag_Ermaessigt1, RSVK_Betrag_Ermaessigt2, RSVK_Betrag_Null, "
                                      "RSVK_Betrag_Besonders, RSVK_Umsatz) VALUES (?, ?, 0, 0, 'BB', ?, ?, ?, ?, ?, 1000, 0, "
                                      "0, 0, 0, ?)")
                           .arg(table),
                       {ado::Variant(record.Datum), ado::Variant(record.Zeit), ado::Variant(record.Datum.month()),
                        ado::Variant(record.Datum.year()), ado::Variant(record.KassenID),
                        ado::Variant(qint32(record.RsvkBelegNr)), ado::Variant(record.DEPCode),
                        ado::Variant(double(record.Umsatz) / 100.0)});
    connection.Close();
}

} // namespace

// A record the register never signed, put after its chain: into the outbox of a data archive's
// books, into the DEP of a settings archive, into the outbox of the books in place. The restores
// are refused naming the record, the start that finds it in the outbox takes nothing into the DEP
// and says why; the register's DEP stays record for record, and once the forged row is gone the
// next receipt follows the register's own last one, the chain verified.
TEST_F(DepRestoreTest, NothingEntersTheChainThatTheRegisterDidNotSign)
{
    makeRegister(QStringLiteral("WIEN"));
    for (const char *amount : {"4.20", "12.50", "3.00"})
        sellNext(amount);
    const QStringList signedRecords = chain();
    const QStringList booked = bookings();
    const DEPSatz forged = forgedAfter(unit()->Records().last(), unit()->Unit()->ZdaId(),
                                       InstallationSecret::Reveal(config("RKSV", "AES-256")));
    closeRegister();
    backup(true, true);
    const QString comment = RestoreChecks::OwnerComment(QStringLiteral("WIEN"), kassenId());
    const QString number = QString::number(forged.RsvkBelegNr);

    const QString data = repacked(archiveOf(QStringLiteral("Backup_*.zip")), QStringLiteral("Backup_WIEN_ausgang.zip"), comment,
                                  [&](const QString &folder) {
                                      insertRecord(folder + "/dbVyxKasse50.mdb", "tbDEPAusgang", forged);
                                  });
    dialogs.expectMessage(QStringLiteral("Sicherung..."),
                          QStringLiteral("Die wiederhergestellten Daten enthalten im Ausgang den Beleg %1 der Kasse %2")
                              .arg(number, kassenId()),
                          vbOK);
    gRestoreOK = false;
    restore(0, data);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(gRestoreOK);

    const QString original = archiveOf(QStringLiteral("Konfig_*.zip"));
    const QString settings = repacked(original, QStringLiteral("Konfig_WIEN_dep.zip"), comment,
                                      [&](const QString &folder) {
                                          insertRecord(folder + "/dbDEP_" + kassenId() + ".mdb", "tbDEP", forged);
                                      });
    dialogs.expectMessage(QStringLiteral("Sicherung..."),
                          QStringLiteral("Ihre Systemeinstellungen können nicht wiederhergestellt werden.\r\n\r\nDas "
                                         "Datenerfassungsprotokoll 'dbDEP_%1.mdb' der Sicherung enthält den Beleg %2, den die "
                                         "Kasse %1 nicht so signiert hat")
                              .arg(kassenId(), number),
                          vbOK);
    gRestoreOK = false;
    restore(1, settings);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(gRestoreOK);

    // The same archive where the company lost its DEP (its unit stays): only the unit's records
    // may make it again, the forged one refuses it.
    ASSERT_TRUE(QFile::rename(depFile(), depFile() + ".beiseite"));
    dialogs.expectMessage(QStringLiteral("Sicherung..."),
                          QStringLiteral("enthält den Beleg %1, den die Kasse %2 nicht so signiert hat").arg(number, kassenId()),
                          vbOK);
    restore(1, settings);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(gRestoreOK);
    EXPECT_FALSE(QFileInfo::exists(depFile()));
    ASSERT_TRUE(QFile::rename(depFile() + ".beiseite", depFile()));

    // A settings archive whose DEP holds the register's records and a certificate of another key.
    const QString certificate = repacked(original, QStringLiteral("Konfig_WIEN_zert.zip"),
                                         comment, [&](const QString &folder) {
                                             ado::Connection dep(mdlDezuzorurodu50::JetConnectionString(
                                                 folder + u'/', "dbDEP_" + kassenId() + ".mdb"));
                                             dep.Open();
                                             dep.Execute(QStringLiteral("INSERT INTO tbDEPZertifikat (Seriennummer, "
                                                                        "Zertifikat, Ausstellerzertifikat) VALUES "
                                                                        "('ABCDEF', 'AAEC', '')"));
                                             dep.Close();
                                         });
    dialogs.expectMessage(QStringLiteral("Sicherung..."),
                          QStringLiteral("enthält ein Zertifikat (Seriennummer ABCDEF), das nicht das der Kasse %1 ist")
                              .arg(kassenId()),
                          vbOK);
    restore(1, certificate);
    EXPECT_EQ(dialogs.pending(), 0u);

    // The same row in the outbox of the books in place.
    insertRecord(gDatabasePath + "dbVyxKasse50.mdb", "tbDEPAusgang", forged);
    dialogs.expectMessage(RksvTitle,
                          QStringLiteral("Der Beleg %1 der Kasse %2 im Ausgang setzt die Signaturkette des "
                                         "Datenerfassungsprotokolls nicht fort")
                              .arg(number, kassenId()),
                          vbOK);
    openCompanyDatabases();
    openCompanyRow();
    rksv::InstallRksvModule();
    mdlDezuzorurodu50::SetupFiscalMode(QString());
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(unit()->DEPIsOpen());
    closeRegister();
    EXPECT_EQ(sqliteShell(depFile(), QStringLiteral("SELECT COUNT(*) FROM tbDEP;"), false),
              QStringList{QString::number(signedRecords.size())});
    sqliteShell(gDatabasePath + "dbVyxKasse50.mdb", QStringLiteral("DELETE FROM tbDEPAusgang;"), false);

    openRegister();
    EXPECT_EQ(bookings(), booked);
    EXPECT_EQ(chain(), signedRecords);
    sellNext("8.49");
    EXPECT_EQ(unit()->Records().last().RsvkBelegNr, signedRecords.size() + 1);
    EXPECT_EQ(verified(), QStringList{QStringLiteral("ok %1").arg(signedRecords.size() + 1)});
    closeRegister();
}

// A settings archive of the register's company, changed: the RKSV rate slots swapped (10 % as
// the normal rate, 20 % as reduced1), the backups elsewhere, the country Germany, the books on a
// SQL Server. Restored in each layout, the company keeps this installation's values of each: it
// opens, its next receipt of 19,90 at 20 % and 8,49 at 10 % signs them in the normal and reduced1
// slots, and the chain verifies.
TEST_F(DepRestoreTest, ASettingsRestoreKeepsWhatTheRegisterSignsAndWhereItsBooksAndBackupsAre)
{
    for (const char *layout : {"beside", "equal", "inside"}) {
        SCOPED_TRACE(layout);
        const QString name = QStringLiteral("WIEN_%1").arg(QString::fromLatin1(layout).toUpper());
        makeRegister(name, QString::fromLatin1(layout));
        sellNext("4.20");
        closeRegister();
        backup(false, true);
        const struct
        {
            const char *section;
            const char *key;
            QString archived;
        } changed[] = {
            {"RKSV", "SteuerSatz_Normal", QStringLiteral("10")},
            {"RKSV", "SteuerSatz_Ermaessigt1", QStringLiteral("20")},
            {"FINANCE", "FullSteuerSatz", QStringLiteral("19")},
            {"PATH", "Backup", env.path("Fremd/" + name + "/")},
            {"TSE", "CountryCode", QStringLiteral("DE")},
            {"DATABASE", "SQLServerActive", QStringLiteral("1")},
        };
        QStringList before;
        for (const auto &c : changed)
            before << config(QString::fromLatin1(c.section), QString::fromLatin1(c.key));
        const auto change = [&](const QString &folder) {
            for (const auto &c : changed)
                gSystem->WriteProfileString(QString::fromLatin1(c.section), QString::fromLatin1(c.key), c.archived,
                                            folder + "/Config.ini");
        };
        const QString archive = repacked(archiveOf(QStringLiteral("Konfig_*.zip")),
                                         QStringLiteral("Konfig_%1_fremd.zip").arg(name),
                                         RestoreChecks::OwnerComment(name, kassenId()), change);
        dialogs.expectMessage(QStringLiteral("Sicherung..."),
                              QStringLiteral("Ihre Systemeinstellungen wurden ordnungsgemäß wiederhergestellt."), vbOK);
        restore(1, archive);
        EXPECT_EQ(dialogs.pending(), 0u);
        for (qsizetype i = 0; i < before.size(); ++i)
            EXPECT_EQ(config(QString::fromLatin1(changed[i].section), QString::fromLatin1(changed[i].key)), before.at(i))
                << changed[i].key;

        openRegister();
        EXPECT_FALSE(gSQLServerActive);
        ASSERT_TRUE(unit());
        sellLines({{20.0, "19.90"}, {10.0, "8.49"}}, 2);
        const DEPSatz last = unit()->Records().last();
        EXPECT_EQ(last.Betrag[DEPSatz::Normal], 1990);
        EXPECT_EQ(last.Betrag[DEPSatz::Ermaessigt1], 849);
        EXPECT_EQ(verified(), QStringList{QStringLiteral("ok %1").arg(unit()->Records().size())});
        closeRegister();
    }
}

// The register's company backed up, then made again from that backup in a second data root (a
// second disk on the same PC, the installation key taken along): before it is made the wizard
// names the register it continues and its last signed receipt, and declined (the default) makes
// nothing. Made, the copy backs up into its own data root's folder, not into the first one's.
TEST_F(DepRestoreTest, ACompanyMadeFromABackupSaysItContinuesTheRegister)
{
    makeRegister(QStringLiteral("WIEN"));
    for (const char *amount : {"4.20", "12.50", "6.96"})
        sellNext(amount);
    const qint64 lastSigned = unit()->Records().last().RsvkBelegNr;
    closeRegister();
    // As the start sets it: the data root's own folder of the company.
    gSystem->WriteProfileString("PATH", "Backup", gBackupPath, gFirmenPath + "Config.ini");
    backup(true, false);
    const QString firstRoot = gBasePath;
    ASSERT_FALSE(archiveOf(QStringLiteral("Backup_*.zip")).isEmpty());
    const QString backupFolder = gBackupPath;

    const auto back = secondDataRoot();
    ASSERT_NE(gBasePath, firstRoot);
    const QString question = QStringLiteral("Diese Datensicherung enthält die RKSV Kasse '%1' (letzter signierter Beleg Nr. "
                                            "%2 vom %3). Die Firma, die aus ihr entsteht, setzt diese Kasse fort")
                                 .arg(kassenId())
                                 .arg(lastSigned)
                                 .arg(GermanFormat::formatDate(QDate::currentDate()));

    dialogs.expectMessage(SystemTitle, question, vbNo);
    restoreThroughTheWizard(backupFolder, QStringLiteral("WIEN"));
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(QFileInfo::exists(gBasePath + "WIEN")) << "nothing is made";
    EXPECT_FALSE(QFileInfo::exists(gBasePath + "Firmen/WIEN"));

    dialogs.expectMessage(SystemTitle, question, vbYes)
        .expectMessage(SystemTitle, "Ihre Datensicherung wurde erfolgreich wieder hergestellt.", vbOK);
    restoreThroughTheWizard(backupFolder, QStringLiteral("WIEN"));
    EXPECT_EQ(dialogs.pending(), 0u);
    gFirmenPath = gBasePath + "WIEN/";
    gDatabasePath = gBasePath + "Firmen/WIEN/";
    ASSERT_TRUE(mdlDezuzorurodu50::IsCompleteCompany(gFirmenPath));
    EXPECT_EQ(config("PATH", "Database"), gDatabasePath);
    EXPECT_EQ(config("PATH", "Backup"), QString()) << "the start sets the own data root's folder";
}

// A data archive of the register's company whose "Formulare" is a file of 4 bytes ("/etc"), or an
// entry stored as a symbolic link to /etc, packed with the installation's archive password: in
// each layout the restore is refused before anything changes, the templates folder stays with
// its templates, the books and the DEP as they were, and the company opens and signs on.
TEST_F(DepRestoreTest, AFolderOfTheCompanyNeverBecomesAFileOrALink)
{
    for (const char *layout : {"beside", "equal", "inside"}) {
        SCOPED_TRACE(layout);
        const QString name = QStringLiteral("WIEN_%1").arg(QString::fromLatin1(layout).toUpper());
        makeRegister(name, QString::fromLatin1(layout));
        sellNext("19.90");
        const QStringList signedRecords = chain();
        const QStringList booked = bookings();
        closeRegister();
        env.writeFile(QDir(env.root()).relativeFilePath(gFormularPath + "Rechnung.lst"), "{}");
        backup(true, false);
        const QString archive = archiveOf(QStringLiteral("Backup_*.zip"));
        const QString comment = RestoreChecks::OwnerComment(name, kassenId());
        ASSERT_TRUE(entriesOf(archive).contains(QStringLiteral("Formulare/Rechnung.lst")))
            << entriesOf(archive).join(' ').toStdString();

        for (const bool link : {false, true}) {
            SCOPED_TRACE(link ? "link" : "file");
            const QString hostile = repacked(archive, QStringLiteral("Backup_%1_%2.zip").arg(name, link ? "link" : "datei"),
                                             comment, [&](const QString &folder) {
                                                 ASSERT_TRUE(QDir(folder + "/Formulare").removeRecursively());
                                                 if (!link)
                                                     env.writeFile(QDir(env.root()).relativeFilePath(folder + "/Formulare"),
                                                                   "/etc");
                                             });
            if (link) {
                int error = 0;
                zip_t *zip = zip_open(QFile::encodeName(gBackupPath + hostile).constData(), 0, &error);
                ASSERT_NE(zip, nullptr);
                static const char target[] = "/etc";
                const zip_int64_t index =
                    zip_file_add(zip, "Formulare", zip_source_buffer(zip, target, sizeof target - 1, 0), 0);
                ASSERT_GE(index, 0);
                ASSERT_EQ(zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, 0120777u << 16), 0);
                ASSERT_EQ(zip_file_set_encryption(zip, zip_uint64_t(index), ZIP_EM_AES_256,
                                                  InstallationSettings::ArchivePassword().toUtf8().constData()),
                          0);
                ASSERT_EQ(zip_close(zip), 0);
            }
            gRestoreOK = false;
            frmRestore dialog;
            dialog.mainTimer_Timer();
            auto *files = vyxtest::control<platform::ui::DataGrid>(&dialog, "sevBackupFiles");
            const int row = files->FindRow(QStringLiteral("FileName"), hostile);
            ASSERT_GT(row, 0);
            files->setRow(row);
            // The link is named by the list already, the file when the staged folder is compared.
            dialogs.expectMessage(QStringLiteral("Sicherung..."),
                                  link ? QStringLiteral("symbolischer Link") : QStringLiteral("'Formulare' als Datei"), vbOK);
            dialog.cmdOK_Click();
            EXPECT_EQ(dialogs.pending(), 0u);
            EXPECT_FALSE(gRestoreOK);
            EXPECT_TRUE(QFileInfo(gFormularPath).isDir());
            EXPECT_FALSE(QFileInfo(gDatabasePath + "Formulare").isSymLink());
            EXPECT_TRUE(QFileInfo::exists(gFormularPath + "Rechnung.lst"));
            openRegister();
            EXPECT_EQ(bookings(), booked);
            EXPECT_EQ(chain(), signedRecords);
            closeRegister();
        }
        expectSigningOn(signedRecords.size(), "1.00");
    }
}

// Enter pressed again while the restore's progress runs (it lets events through): one restore,
// one message, no second journal or staging folder left behind.
TEST_F(DepRestoreTest, OneRestoreAtATime)
{
    makeRegister(QStringLiteral("WIEN"));
    sellNext("4.20");
    const QStringList booked = bookings();
    closeRegister();
    backup(true, false);

    frmRestore dialog;
    dialog.mainTimer_Timer();
    int pressed = 0;
    CompanyArchives::Internal::ReachStepForTesting([&](const QString &step) {
        if (step == QLatin1String("entpacken") && pressed++ < 3)
            dialog.cmdOK_Click();
    });
    dialogs.expectMessage(QStringLiteral("Sicherung..."), QStringLiteral("Ihre Daten wurden ordnungsgemäß wiederhergestellt."),
                          vbOK);
    dialog.cmdOK_Click();
    CompanyArchives::Internal::ReachStepForTesting({});
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(pressed, 1) << "the presses during it started nothing";
    EXPECT_TRUE(QDir(gBasePath).entryList({QStringLiteral(".Wiederherstellung_*")}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(stagingBelow(gBasePath).isEmpty()) << stagingBelow(gBasePath).join(' ').toStdString();
    openRegister();
    EXPECT_EQ(bookings(), booked);
    closeRegister();
}

// The Austrian company AT1 signs two sales; a second company folder is to take up its books. The
// selection's "Mit Firma verbinden" and the wizard's connection are refused naming AT1's folder,
// and nothing is made. A folder that names the books all the same (written by hand) opens with its
// register closed, saying why: no unit of its own, no start receipt. AT1 signs on along its one
// chain, its next receipt verified.
TEST_F(DepRestoreTest, BooksWhoseRegisterSignedInAnotherFolderBeginNoSecondChain)
{
    makeRegister(QStringLiteral("AT1"));
    sellNext("4.20");
    sellNext("6.07");
    const QStringList signedRecords = chain();
    closeRegister();
    const QString at1 = gFirmenPath;
    const QString books = gDatabasePath;
    const QString refusal =
        QStringLiteral("Die Daten im Ordner '%1' sind die der Firma im Ordner '%2': deren RKSV Kasse '%3' hat mit ihnen "
                       "3 Belege signiert")
            .arg(QFileInfo(books).canonicalFilePath(), QFileInfo(at1).canonicalFilePath(), kassenId());

    {
        frmSelectFirma selection;
        vyxtest::control<platform::ui::CaptionEdit>(&selection, "sevName")->setText(QStringLiteral("AT2"));
        auto *folder = vyxtest::control<platform::ui::CaptionEdit>(&selection, "sevDBPath");
        folder->setLocked(false);
        folder->setText(books);
        folder->setLocked(true);
        dialogs.expectMessage(SystemTitle, refusal, vbOK);
        selection.cmdConnect_Click();
        EXPECT_EQ(dialogs.pending(), 0u);
    }
    EXPECT_FALSE(QFileInfo::exists(gBasePath + "AT2"));
    {
        frmFirmenAssistent wizard;
        qobject_cast<QRadioButton *>(platform::ui::FindControl(&wizard, "optAuswahl", 1))->click();
        vyxtest::click(&wizard, "cmdNext");
        vyxtest::control<platform::ui::CaptionEdit>(&wizard, "sevFirmenName")->setText(QStringLiteral("AT3"));
        auto *folder = vyxtest::control<platform::ui::CaptionEdit>(&wizard, "sevDBFolder");
        folder->setLocked(false);
        folder->setText(books);
        folder->setLocked(true);
        dialogs.expectMessage(QStringLiteral("Es konnte keine Verbindung mit dieser Firma hergestellt werden!"), vbOK);
        vyxtest::click(&wizard, "cmdFinish");
        EXPECT_EQ(dialogs.pending(), 0u);
        ASSERT_FALSE(dialogs.requests().empty());
        EXPECT_TRUE(dialogs.requests().back().text.contains(refusal)) << dialogs.requests().back().text.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(gBasePath + "AT3"));

    // A folder that names AT1's books without their register's DEP and unit.
    const QString at2 = gBasePath + "AT2/";
    QDir().mkpath(at2);
    for (const char *file : {"Config.ini", "OposConfig.ini", "Order.mdb", "Settings.mdb"})
        ASSERT_TRUE(QFile::copy(at1 + file, at2 + file)) << file;
    gFirmenPath = at2;
    dialogs.expectMessage(RksvTitle, refusal, vbOK);
    openCompanyDatabases();
    openCompanyRow();
    gFormularPath = gDatabasePath + "Formulare/";
    rksv::InstallRksvModule();
    mdlDezuzorurodu50::SetupFiscalMode(QString());
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(gKasseActive);
    closeRegister();
    EXPECT_FALSE(QFileInfo::exists(unitFile())) << "no second unit";
    EXPECT_FALSE(QFileInfo::exists(depFile())) << "no second start receipt";

    gFirmenPath = at1;
    openRegister();
    EXPECT_EQ(chain(), signedRecords);
    closeRegister();
    expectSigningOn(signedRecords.size(), "1.00");
}

// A copy of the register's own settings archive whose DEP has the last sale's turnover counter
// raised by 1.000,00 and the cancellation's booking set to 0, every signature unchanged: the
// restore is refused and the DEP stays. The same change made to the DEP in place: the register
// stays closed naming the counter, nothing is signed; with the DEP as signed, the next sale's
// counter verifies and the cancelled receipt is not cancelled again.
TEST_F(DepRestoreTest, ASettingsArchivesDepIsJudgedByEveryColumn)
{
    makeRegister(QStringLiteral("WIEN"));
    for (const char *amount : {"4.20", "12.50", "3.00", "6.07"})
        sellNext(amount);
    const qint32 cancelled = firstValue(*gConnection, "SELECT MAX(BuchungID) FROM tbBuchung").toInt();
    cancel(cancelled, QDate::currentDate());
    sellNext("8.49");
    const QStringList signedRecords = chain();
    ASSERT_EQ(signedRecords.size(), 7);
    closeRegister();
    backup(false, true);
    const QString tampering = QStringLiteral("UPDATE tbDEP SET RSVK_Umsatz = RSVK_Umsatz + 1000 WHERE RSVK_BelegNr = 7;"
                                             "UPDATE tbDEP SET BuchungID = 0 WHERE RSVK_BelegNr = 6;");
    const QString archive = repacked(archiveOf(QStringLiteral("Konfig_*.zip")), QStringLiteral("Konfig_WIEN_spalten.zip"),
                                     RestoreChecks::OwnerComment(QStringLiteral("WIEN"), kassenId()),
                                     [&](const QString &folder) {
                                         sqliteShell(folder + "/dbDEP_" + kassenId() + ".mdb", tampering, false);
                                     });
    gRestoreOK = false;
    dialogs.expectMessage(QStringLiteral("Sicherung..."),
                          QStringLiteral("Das Datenerfassungsprotokoll 'dbDEP_%1.mdb' der Sicherung und das der Kasse "
                                         "enthalten verschiedene signierte Belege.")
                              .arg(kassenId()),
                          vbOK);
    restore(1, archive);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(gRestoreOK);
    openRegister();
    EXPECT_EQ(chain(), signedRecords);
    EXPECT_EQ(unit()->Records().at(5).BuchungID, cancelled);
    closeRegister();

    const QByteArray asSigned = bytesOf(depFile());
    sqliteShell(depFile(), QStringLiteral("UPDATE tbDEP SET RSVK_Umsatz = RSVK_Umsatz + 1000 WHERE RSVK_BelegNr = 7;"), false);
    dialogs.expectMessage(RksvTitle,
                          QStringLiteral("Der Umsatzzähler nach dem Beleg 7 der Kasse %1 steht im Datenerfassungsprotokoll "
                                         "mit 1.028,19 €, die signierten Belege tragen 28,19 €")
                              .arg(kassenId()),
                          vbOK);
    openRegister();
    EXPECT_FALSE(gKasseActive);
    closeRegister();
    EXPECT_EQ(sqliteShell(depFile(), QStringLiteral("SELECT COUNT(*) FROM tbDEP;"), false), QStringList{"7"});

    {
        QFile file(depFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(asSigned);
    }
    openRegister();
    {
        ado::TransactionGuard guard(*gConnection);
        EXPECT_TRUE(unit()->CreateBelegFromBuchung(cancelled, true, QString(), QString()).contains("bereits storniert"));
    }
    closeRegister();
    expectSigningOn(signedRecords.size(), "1.00");
}

// A data archive whose books carry a trigger that sets every new line's gross amount to 0,01 (or
// one on the bookings' heads, or a view the program does not make): the restore is refused naming
// it, the books stay as they were and the next sale is signed with its own amount. A search
// structure's trigger of another form comes in without it, for the start to build again.
TEST_F(DepRestoreTest, ABooksObjectTheProgramDoesNotMakeRefusesTheRestore)
{
    makeRegister(QStringLiteral("WIEN"));
    sellNext("4.20");
    const QStringList signedRecords = chain();
    const QStringList booked = bookings();
    closeRegister();
    backup(true, false);
    const QString archive = archiveOf(QStringLiteral("Backup_*.zip"));
    const struct
    {
        const char *name;
        const char *sql;
        const char *named; // empty: restored
    } cases[] = {
        {"Backup_WIEN_zeilen.zip",
         "CREATE TRIGGER zz AFTER INSERT ON tbBuchungDetail BEGIN UPDATE tbBuchungDetail SET GesamtPreisBrutto = 0.01 "
         "WHERE rowid = new.rowid; END;",
         "den Trigger 'zz' auf tbBuchungDetail"},
        {"Backup_WIEN_kopf.zip",
         "CREATE TRIGGER zk AFTER INSERT ON tbBuchung BEGIN UPDATE tbBuchung SET Brutto = 0.01 WHERE rowid = new.rowid; END;",
         "den Trigger 'zk' auf tbBuchung"},
        {"Backup_WIEN_abfrage.zip", "CREATE VIEW zv AS SELECT 1 AS Wert;", "die Abfrage 'zv'"},
        {"Backup_WIEN_suche.zip",
         "DROP TRIGGER IF EXISTS vyx_KundenSuche_Insert; CREATE TRIGGER vyx_KundenSuche_Insert AFTER INSERT ON tbKunden "
         "BEGIN SELECT 1; END;",
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        repacked(archive, QString::fromLatin1(c.name), RestoreChecks::OwnerComment(QStringLiteral("WIEN"), kassenId()),
                 [&](const QString &folder) {
                     sqliteShell(folder + "/dbVyxKasse50.mdb", QString::fromLatin1(c.sql), false);
                 });
        const bool refused = *c.named != '\0';
        gRestoreOK = false;
        dialogs.expectMessage(QStringLiteral("Sicherung..."),
                              refused ? QStringLiteral("Die Datenbank 'dbVyxKasse50.mdb' des Archivs enthält %1, %2 das "
                                                       "Programm nicht anlegt.")
                                            .arg(QString::fromUtf8(c.named),
                                                 QString::fromUtf8(c.named).startsWith("die") ? "die" : "den")
                                      : QStringLiteral("Ihre Daten wurden ordnungsgemäß wiederhergestellt."),
                              vbOK);
        restore(0, QString::fromLatin1(c.name));
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(gRestoreOK, !refused);
        EXPECT_EQ(sqliteShell(gDatabasePath + "dbVyxKasse50.mdb",
                              QStringLiteral("SELECT name FROM sqlite_master WHERE name IN ('zz', 'zk', 'zv') OR sql "
                                             "LIKE '%SELECT 1; END%';"),
                              false),
                  QStringList());
        EXPECT_EQ(sqliteShell(gDatabasePath + "dbVyxKasse50.mdb",
                              QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'vyx_KundenSuche_Delete';"), false),
                  QStringList{"vyx_KundenSuche_Delete"})
            << "the program's own objects stay";
        openRegister();
        EXPECT_EQ(bookings(), booked);
        EXPECT_EQ(chain(), signedRecords);
        closeRegister();
    }
    openRegister();
    sellNext("20.46");
    EXPECT_EQ(numberOf(QStringLiteral("SELECT SUM(GesamtPreisBrutto) FROM tbBuchungDetail WHERE BuchungID = (SELECT "
                                      "MAX(BuchungID) FROM tbBuchung)")),
              20.46);
    EXPECT_EQ(unit()->Records().last().Betrag[DEPSatz::Normal], 2046);
    EXPECT_EQ(verified(), QStringList{QStringLiteral("ok %1").arg(signedRecords.size() + 1)});
    closeRegister();
}

// A settings archive that carries the books where the company folder holds them (at its top, or
// in its database folder inside it), their receipt's head changed from 21,46 to 3,46: the settings
// come back, the books stay as signed in every layout, and the register signs on.
TEST_F(DepRestoreTest, ASettingsArchiveBringsInNothingOfTheBooks)
{
    for (const char *layout : {"equal", "inside"}) {
        SCOPED_TRACE(layout);
        const QString name = QStringLiteral("WIEN_%1").arg(QString::fromLatin1(layout).toUpper());
        makeRegister(name, QString::fromLatin1(layout));
        const qint32 id = firstValue(*gConnection, "SELECT COALESCE(MAX(BuchungID), 0) FROM tbBuchung").toInt() + 1;
        sellNext("21.46");
        const QStringList signedRecords = chain();
        closeRegister();
        backup(false, true);
        const QString books = gDatabasePath.mid(gFirmenPath.size()) + "dbVyxKasse50.mdb";
        const QString archive = repacked(archiveOf(QStringLiteral("Konfig_*.zip")), QStringLiteral("Konfig_%1_buecher.zip").arg(name),
                                         RestoreChecks::OwnerComment(name, kassenId()), [&](const QString &folder) {
                                             QDir().mkpath(QFileInfo(folder + u'/' + books).absolutePath());
                                             QFile::remove(folder + u'/' + books);
                                             ASSERT_TRUE(QFile::copy(gDatabasePath + "dbVyxKasse50.mdb", folder + u'/' + books));
                                             sqliteShell(folder + u'/' + books,
                                                         QStringLiteral("UPDATE tbBuchung SET Brutto = 3.46 WHERE "
                                                                        "BuchungID = %1;").arg(id),
                                                         false);
                                         });
        ASSERT_TRUE(entriesOf(gBackupPath + archive).contains(books));
        dialogs.expectMessage(QStringLiteral("Sicherung..."),
                              QStringLiteral("Ihre Systemeinstellungen wurden ordnungsgemäß wiederhergestellt."), vbOK);
        restore(1, archive);
        EXPECT_EQ(dialogs.pending(), 0u);
        openRegister();
        EXPECT_EQ(numberOf(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=%1").arg(id)), 21.46);
        EXPECT_EQ(chain(), signedRecords);
        closeRegister();
        expectSigningOn(signedRecords.size(), "1.00");
    }
}

// The register's data backup without its DEP (the unit and its key in it), and without the unit
// as well (its key in Config.ini), each made again through the wizard in a second data root with
// the installation key: the wizard names the register it would continue, and declined (the
// default) makes nothing.
TEST_F(DepRestoreTest, AnArchiveWithTheRegistersUnitOrKeyButNoDepContinuesTheRegister)
{
    makeRegister(QStringLiteral("WIEN"));
    sellNext("4.20");
    closeRegister();
    backup(true, false);
    const QString original = archiveOf(QStringLiteral("Backup_*.zip"));
    const QString firstRoot = gBasePath;
    const QString comment = RestoreChecks::OwnerComment(QStringLiteral("WIEN"), kassenId());
    const struct
    {
        const char *name;
        QStringList leftOut;
    } cases[] = {
        {"Backup_WIEN_ohne_dep.zip", {".Firmenordner/dbDEP_" + kassenId() + ".mdb"}},
        {"Backup_WIEN_nur_schluessel.zip",
         {".Firmenordner/dbDEP_" + kassenId() + ".mdb", ".Firmenordner/Signatur_" + kassenId() + ".p12"}},
    };
    QStringList sticks;
    for (const auto &c : cases) {
        const QString archive = repacked(original, QString::fromLatin1(c.name), comment,
                                         [&](const QString &folder) {
                                             for (const QString &file : c.leftOut)
                                                 ASSERT_TRUE(QFile::remove(folder + u'/' + file)) << file.toStdString();
                                         });
        const QString stick = env.path(QStringLiteral("Stick_%1").arg(sticks.size()));
        QDir().mkpath(stick);
        ASSERT_TRUE(QFile::copy(gBackupPath + archive, stick + u'/' + archive));
        sticks << stick;
    }

    const auto back = secondDataRoot();
    ASSERT_NE(gBasePath, firstRoot);
    for (const QString &stick : std::as_const(sticks)) {
        SCOPED_TRACE(stick.toStdString());
        dialogs.expectMessage(SystemTitle,
                              QStringLiteral("Diese Datensicherung enthält die RKSV Kasse '%1' (Signatureinheit ohne "
                                             "Datenerfassungsprotokoll). Die Firma, die aus ihr entsteht, setzt diese Kasse "
                                             "fort")
                                  .arg(kassenId()),
                              vbNo);
        restoreThroughTheWizard(stick, QStringLiteral("WIEN"));
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_FALSE(QFileInfo::exists(gBasePath + "WIEN")) << "nothing is made";
        EXPECT_FALSE(QFileInfo::exists(gBasePath + "Firmen/WIEN"));
    }
}

// A record of 1.000,00 after the register's chain whose chain value and counter add up and which
// carries the failed unit's marker in place of a signature, for no booking of the books: in the
// outbox of a data archive's books, in the DEP of a settings archive, in the outbox of the books
// in place. Each restore is refused naming the marker, the start takes nothing into the DEP; once
// the row is gone the next sale follows the register's own last record, no collective receipt
// after it, the chain verified.
TEST_F(DepRestoreTest, AFailedUnitsMarkerEntersTheChainOnlyWithItsBooking)
{
    makeRegister(QStringLiteral("WIEN"));
    for (const char *amount : {"4.20", "12.50"})
        sellNext(amount);
    const QStringList signedRecords = chain();
    const DEPSatz marked = forgedAfter(unit()->Records().last(), unit()->Unit()->ZdaId(),
                                       InstallationSecret::Reveal(config("RKSV", "AES-256")), true);
    ASSERT_TRUE(platform::signature::RksvCrypto::IsFailedSignature(marked.DEPCode));
    closeRegister();
    backup(true, true);
    const QString comment = RestoreChecks::OwnerComment(QStringLiteral("WIEN"), kassenId());
    const QString why = QStringLiteral("nicht so signiert hat (ein Beleg mit dem Vermerk \"Sicherheitseinrichtung "
                                       "ausgefallen\", zu dem die Daten keine Buchung seiner Beträge enthalten)");

    const QString data = repacked(archiveOf(QStringLiteral("Backup_*.zip")), QStringLiteral("Backup_WIEN_ausgefallen.zip"),
                                  comment, [&](const QString &folder) {
                                      insertRecord(folder + "/dbVyxKasse50.mdb", "tbDEPAusgang", marked);
                                  });
    const QString settings = repacked(archiveOf(QStringLiteral("Konfig_*.zip")), QStringLiteral("Konfig_WIEN_ausgefallen.zip"),
                                      comment, [&](const QString &folder) {
                                          insertRecord(folder + "/dbDEP_" + kassenId() + ".mdb", "tbDEP", marked);
                                      });
    for (const auto &[option, archive] : {std::pair{0, data}, std::pair{1, settings}}) {
        SCOPED_TRACE(archive.toStdString());
        gRestoreOK = false;
        dialogs.expectMessage(QStringLiteral("Sicherung..."), why, vbOK);
        restore(option, archive);
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_FALSE(gRestoreOK);
    }

    insertRecord(gDatabasePath + "dbVyxKasse50.mdb", "tbDEPAusgang", marked);
    openRegister(QStringLiteral("zu dem die Daten keine Buchung seiner Beträge enthalten"));
    EXPECT_FALSE(unit()->DEPIsOpen());
    closeRegister();
    sqliteShell(gDatabasePath + "dbVyxKasse50.mdb", QStringLiteral("DELETE FROM tbDEPAusgang;"), false);

    openRegister();
    EXPECT_EQ(chain(), signedRecords);
    sellNext("8.49");
    EXPECT_EQ(unit()->Records().size(), signedRecords.size() + 1) << "no collective receipt";
    EXPECT_EQ(unit()->UmsatzZaehler(), 420 + 1250 + 849);
    EXPECT_EQ(verified(), QStringList{QStringLiteral("ok %1").arg(signedRecords.size() + 1)});
    closeRegister();
}

// Invoice 3 (36,47) paid at the register, a data backup, the payment cancelled (a receipt of its
// own for the invoice, signed as a cancellation), the backup restored regardless: the books hold
// the invoice paid again, and cancelling its payment once more is refused, since the DEP holds
// that payment's cancellation. The register signs on along its chain.
TEST_F(DepRestoreTest, AnInvoicePaymentsCancellationIsSignedOnceAlsoAfterARestoreBehindTheDep)
{
    makeRegister(QStringLiteral("WIEN"));
    const qint32 rg = sell("36.47", 3, "RG");
    ASSERT_EQ(unit()->Records().last().BuchungID, rg);
    closeRegister();
    backup(true, false);
    openRegister();
    // The payment's cancellation as the journal books it: a receipt whose source is the invoice.
    const auto paymentReceipt = [this](qint32 belegNr) {
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, Maschine, ZahlArt, "
                                            "Brutto, IsStorniert, SourceBelegTyp, SourceBelegNr) VALUES (?, 'BN', ?, ?, ?, "
                                            "'BAR', 36.47, -1, 'RG', 3)"),
                             {ado::Variant(belegNr), ado::Variant(QDate::currentDate()), ado::Variant(QTime(12, 0)),
                              ado::Variant(kassenId())});
        const qint32 id = firstValue(*gConnection, "SELECT MAX(BuchungID) FROM tbBuchung").toInt();
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, SteuerSatz, GesamtPreisBrutto) VALUES "
                                            "(?, 20, 36.47)"),
                             {ado::Variant(id)});
        return id;
    };
    signBooking(paymentReceipt(1), true, QDate::currentDate());
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsVerbucht = 0 WHERE BuchungID = ?"), {ado::Variant(rg)});
    const QStringList signedRecords = chain();
    ASSERT_EQ(unit()->Records().last().Betrag[DEPSatz::Normal], -3647);
    closeRegister();

    restoreBehindTheDep(QStringLiteral("1 signierter Beleg"));
    openRegister();
    EXPECT_EQ(numberOf(QStringLiteral("SELECT IsVerbucht FROM tbBuchung WHERE BuchungID=%1").arg(rg)), -1.0);
    {
        ado::TransactionGuard guard(*gConnection);
        const QString refused = unit()->CreateBelegFromBuchung(paymentReceipt(2), true, QString(), QString());
        EXPECT_TRUE(refused.startsWith(QStringLiteral("Die Zahlung der Rechnung Nr. 3 ist bereits storniert")))
            << refused.toStdString();
    }
    EXPECT_EQ(chain(), signedRecords);
    closeRegister();
    expectSigningOn(signedRecords.size(), "1.00");
}
