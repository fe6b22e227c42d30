/*
 * Kills a running transfer from outside and checks that the database it leaves is the old one or
 * the new one. The test program starts itself a second time as the station, with a filter for
 * TransferProcess.Run and the folders in environment variables. The station drives the dialog and
 * prints a line for each row; runStation counts these lines and returns at the wanted one, so that
 * the test can kill the process there. One undisturbed run before that gives the number of rows
 * and the finished state, and the target folder is put back after each run.
 */
#include "TransferFixture.h"

#include "common/Globals.h"
#include "startup/CompanyDatabases.h"
#include "startup/StartupSupport.h"
#include "transfer/frmImportFromFirma.h"

#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <CheckBox.h>
#include <Connection.h>
#include <ModalDriver.h>
#include <Recordset.h>
#include <ScriptedDialogs.h>
#include <SpecialFolders.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

using startuptest::sqliteShell;
using transfertest::TransferTest;

// Holds the data root for the station; its presence also tells the station apart from an ordinary
// run of the test program.
constexpr char RootVariable[] = "VYX_TRANSFER_ROOT";
constexpr char TargetVariable[] = "VYX_TRANSFER_TARGET";

void say(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    // Output to a pipe is held back in a buffer. Without the flush the test would see the rows
    // late and kill the station at another row than it meant to.
    std::fflush(stdout);
}

// The folders of a company's database folder that a run replaces.
const char *const Folders[] = {"Formulare", "PictureArtikel", "PictureKunden", "PicturePersonal"};

// Copies hidden files and empty folders too. QFile::copy does not overwrite, so the destination
// should be empty.
void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            copyTree(entry.absoluteFilePath(), to + "/" + entry.fileName());
        else
            QFile::copy(entry.absoluteFilePath(), to + "/" + entry.fileName());
    }
}

} // namespace

// The station that runs the transfer; skipped when the test program runs as itself. It tells
// the test when the run has begun and after each row, so that the test kills it inside the run.
TEST(TransferProcess, Run)
{
    const QString root = qEnvironmentVariable(RootVariable);
    if (root.isEmpty())
        GTEST_SKIP() << "only runs as the station of a test";
    vyxtest::ScriptedDialogs quiet;
    // No fixture runs in this process, so the globals that makeTarget sets in the parent are set
    // again here.
    gSystem = std::make_shared<VyxUtils::CSystem>();
    gColor = std::make_shared<VyxUtils::CColor>();
    gAppPath = mdlDezuzorurodu50::AppendSlash(platform::win::ProgramFolder());
    gBasePath = root;
    gFirmenName = QStringLiteral("ZIEL");
    gFirmenPath = root + "ZIEL/";
    gDatabasePath = qEnvironmentVariable(TargetVariable);
    gFormularPath = gDatabasePath + "Formulare/";
    gPictureArtikelPath = gDatabasePath + "PictureArtikel/";
    gPictureKundenPath = gDatabasePath + "PictureKunden/";
    gPicturePersonalPath = gDatabasePath + "PicturePersonal/";
    ASSERT_TRUE(mdlDezuzorurodu50::OpenMainDatabase());
    gFirmenDaten = std::make_shared<ado::Recordset>();
    gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenDynamic,
                       ado::adLockOptimistic);
    bool begun = false;
    // The seam is static and refers to the local begun, so it is taken off again below before this
    // function ends.
    frmImportFromFirma::setRowSeam([&begun](int line, long row) {
        if (!begun)
            say("BEGUN");
        begun = true;
        say("ROW " + QByteArray::number(line) + " " + QByteArray::number(qint64(row)));
    });
    frmImportFromFirma dialog;
    auto *list = vyxtest::control<platform::ui::CaptionEdit>(&dialog, QStringLiteral("sevFirma"));
    list->setListIndex(list->FindItem(QStringLiteral("QUELLE")));
    vyxtest::control<platform::ui::CheckBox>(&dialog, QStringLiteral("chkLagerBestand"))->setChecked(true);
    // The box starts unchecked, so one click turns the booking data on.
    vyxtest::control<platform::ui::CheckBox>(&dialog, QStringLiteral("chkImportAll"))->click();
    vyxtest::control<platform::ui::CaptionEdit>(&dialog, QStringLiteral("sevVon"))->setText("01.01.2026");
    vyxtest::control<platform::ui::CaptionEdit>(&dialog, QStringLiteral("sevBis"))->setText("31.12.2026");
    dialog.cmdOK_Click();
    say("DONE");
    frmImportFromFirma::setRowSeam({});
    gFirmenDaten.reset();
    mdlDezuzorurodu50::CloseDatabases();
}

namespace {

class TransferKillTest : public TransferTest
{
protected:
    // Starts the station and reads its lines until the lines-th one starting with marker
    // (true), or until it ends (false); seen counts those lines.
    bool runStation(QProcess &station, const QByteArray &marker, int lines, int *seen = nullptr)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(RootVariable), gBasePath);
        environment.insert(QString::fromLatin1(TargetVariable), targetFolder);
        station.setProcessEnvironment(environment);
        // Error output goes straight to the test's own, which leaves standard output for the
        // station's lines. Google Test prints there too, but those lines do not start with the
        // marker.
        station.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        station.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TransferProcess.Run")});
        if (!station.waitForStarted(10000))
            return false;
        int count = 0;
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 180000) {
            // Read before the lines are drained: once it is true nothing more can arrive, so the
            // loop below takes the last output before the break.
            const bool ended = station.state() == QProcess::NotRunning;
            while (station.canReadLine()) {
                if (station.readLine().startsWith(marker) && ++count >= lines) {
                    if (seen)
                        *seen = count;
                    return true;
                }
            }
            if (ended)
                break;
            if (!station.waitForReadyRead(200) && station.state() == QProcess::NotRunning)
                station.waitForFinished(1000);
        }
        if (seen)
            *seen = count;
        // Also reached after 180 seconds with the station still running, so a caller that needs
        // the end must check the state.
        return false;
    }

    std::map<QString, QStringList> folders() const
    {
        std::map<QString, QStringList> content;
        for (const char *folder : Folders)
            content[QString::fromLatin1(folder)] = folderContent(targetFolder + folder);
        return content;
    }

    // The database alone; the folders are compared one by one, as they are exchanged one by one.
    QStringList state() const
    {
        QStringList lines = dump(mainDatabase(targetFolder));
        return lines;
    }

    QString targetFolder;
};

TEST_F(TransferKillTest, AStationKilledInsideTheRunLeavesTheOldCompanyOrTheNewOneWhole)
{
    makeSource();
    // A few thousand rows more, so that the run lasts.
    ASSERT_EQ(sqliteShell(mainDatabase(sourceFolder),
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                          "INSERT INTO tbArtikel (EAN, Bezeichnung, IstBestand) SELECT printf('5%012d', i), "
                          "'Artikel ' || i, i FROM n;"
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                          "INSERT INTO tbBuchungDetail (BuchungID, Datum, Pos, EAN, Bezeichnung) "
                          "SELECT 51, '2026-03-31', 10 + i, printf('5%012d', i), 'Zeile ' || i FROM n;",
                          true),
              QStringList());
    // Twenty pictures of 20000 bytes, filled with 'a' to 't', so that the picture folder has
    // something to copy as well.
    for (int i = 0; i < 20; ++i)
        writeFile(sourceFolder + QStringLiteral("PictureArtikel/%1.jpg").arg(i), QByteArray(20000, char('a' + i)));
    makeTarget();
    targetFolder = gDatabasePath;
    // The station opens the same database, and the copy and the hash need files that nobody is
    // writing to.
    gFirmenDaten->Close();
    gFirmenDaten.reset();
    mdlDezuzorurodu50::CloseDatabases();
    const QByteArray sourceHash = fileHash(mainDatabase(sourceFolder));
    const QString pristine = gBasePath + "Vorher/";
    copyTree(targetFolder, pristine);
    auto restore = [&] {
        // Emptied first, because copyTree keeps existing files and leftovers of a killed run would
        // stay.
        QDir(targetFolder).removeRecursively();
        copyTree(pristine, targetFolder);
    };
    const QStringList before = state();
    const auto foldersBefore = folders();

    QProcess whole;
    int total = 0;
    // The limit is never reached, so the call reads to the end of the run and total holds its
    // number of rows.
    runStation(whole, "ROW", 1000000, &total);
    ASSERT_EQ(whole.state(), QProcess::NotRunning);
    ASSERT_EQ(whole.exitCode(), 0);
    // The 3000 articles and 2000 lines added above already make 5000; the fixture's own rows take
    // the total beyond that.
    ASSERT_GT(total, 5000);
    const QStringList after = state();
    const auto foldersAfter = folders();
    // If the run changed nothing, the comparison with before or after below would prove nothing.
    ASSERT_NE(after, before);
    ASSERT_NE(foldersAfter, foldersBefore);
    restore();

    // Kill points spread over the rows of the run, and one right after its last row (the
    // commit and the exchange of the folders).
    QRandomGenerator random(20260317);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // bounded gives 0 to total - 1, so the kill comes at row 1 to total. The seed is fixed, so
        // the points repeat from run to run.
        const int rows = round == 5 ? total : 1 + int(random.bounded(total));
        QProcess station;
        ASSERT_TRUE(runStation(station, "ROW", rows)) << "the station ended before row " << rows;
        station.kill();
        // The process must be gone before its files are read and replaced.
        station.waitForFinished(10000);
        const QStringList now = state();
        EXPECT_TRUE(now == before || now == after);
        EXPECT_EQ(sqliteShell(mainDatabase(targetFolder), "PRAGMA integrity_check;", true), QStringList{"ok"});
        const auto content = folders();
        // A kill between two exchanges may leave one folder new and the next one old, but no
        // folder may hold a mixture.
        for (const auto &[folder, files] : content)
            EXPECT_TRUE(files == foldersBefore.at(folder) || files == foldersAfter.at(folder)) << folder.toStdString();
        EXPECT_EQ(fileHash(mainDatabase(sourceFolder)), sourceHash);
        restore();
    }
}

} // namespace
