/*
 * Checks how the program hands a job to an outside program: it writes the job into Firmen.ini,
 * starts the program and takes the password out again afterwards. A small shell script stands in
 * for the outside program and copies what it finds while it runs, so the tests can look at the
 * file both during the run and after it. ExportTSEDaten does not wait for the program, so the
 * tests poll with waitFor while the event loop runs. The fixture fills the globals for company and
 * database that the job is made from. Two further tests cover the date stamp of the job and the
 * messages about the RKSV device.
 */
#include "common/Globals.h"
#include "common/TseHandOff.h"

#include "ScriptedDialogs.h"
#include "TestEnvironment.h"

#include <CSystem.h>
#include <ProfileString.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

using namespace mdlDezuzorurodu50;

namespace {

// The selection file as an older version left it, and as a private data root keeps it: a rewrite
// never leaves it open to other accounts.
constexpr QFileDevice::Permissions OlderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                               | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions Private = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The owner, group and other bits of a file (Qt also reports the current user's).
QFileDevice::Permissions mode(const QString &file)
{
    return QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// The outside program as a script: it keeps a copy of its job and the job file's mode, as
// it finds them while it runs, beside itself.
constexpr const char *ProgramScript = R"(#!/bin/sh
ini="$VYX_COMMON_APPDATA/Vyx Group/Vyx Group Tessaro 6.0/Firmen.ini"
stat -c %a "$ini" > "$0.mode"
cp "$ini" "$0.part" && mv "$0.part" "$0.seen"
)";

// Gives each test its own data root with a Firmen.ini that already has other content, and
// connection data for both kinds of database. The tests choose between them with gSQLServerActive.
class TseHandOffTest : public vyxtest::TempFolderTest
{
protected:
    void SetUp() override
    {
        // Has to be the folder that ProgramScript spells out below VYX_COMMON_APPDATA, or the
        // script would find no job.
        dataRoot = env.commonAppData() + QStringLiteral("/Vyx Group/Vyx Group Tessaro 6.0/");
        QDir().mkpath(dataRoot);
        // The GLOBAL section is there to show that writing and cleaning the job leaves other
        // settings in the file alone.
        env.writeFile(QStringLiteral("commonappdata/Vyx Group/Vyx Group Tessaro 6.0/Firmen.ini"),
                      "[GLOBAL]\r\nDefaultFirma=Musterladen\r\nShowDlg=0\r\n");
        // Starts from a file that group and others can read, so the 600 seen later must come from
        // the code under test.
        QFile::setPermissions(firmenIni(), OlderMode);
        gSystem = std::make_shared<VyxUtils::CSystem>();
        gAppPath = env.path(QStringLiteral("programm/"));
        QDir().mkpath(gAppPath);
        gFirmenName = QStringLiteral("Musterladen");
        gDatabasePath = dataRoot + QStringLiteral("Musterladen/Datenbank/");
        gSQLServerActive = false;
        gSQLServer = QStringLiteral("kasse-srv\\SQLEXPRESS");
        gSQLDatabaseName = QStringLiteral("dbVyxKasse50");
        gSQLUser = QStringLiteral("sa");
        // The semicolon is deliberate test data: many INI readers take it as the start of a
        // comment, so the password has to come back whole.
        gSQLPWD = QStringLiteral("geheim;1");
        gSQLTrustedConnection = false;
    }
    void TearDown() override
    {
        // These are globals of the test program, so they are cleared for the tests that follow.
        gSystem.reset();
        gAppPath.clear();
        gFirmenName.clear();
        gDatabasePath.clear();
        gSQLServerActive = false;
        gSQLServer.clear();
        gSQLDatabaseName.clear();
        gSQLUser.clear();
        gSQLPWD.clear();
    }

    QString firmenIni() const { return dataRoot + QStringLiteral("Firmen.ini"); }

    QString installProgram(const QString &path, bool executable = true) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ProgramScript);
        file.close();
        QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // Without the execute bit the file exists but cannot be started, which is a different case
        // from a program that is not found.
        if (executable)
            mode |= QFileDevice::ExeOwner;
        QFile::setPermissions(path, mode);
        return path;
    }

    // Lets the event loop run until done() holds; false after the time is up.
    static bool waitFor(const std::function<bool()> &done, int timeoutMs = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            // Work that waits for the event loop, such as the reaction to the program's end, gets
            // its turn here; sleeping alone would hold it up.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        return true;
    }

    static QString job(const QString &key, const QString &file)
    {
        return platform::ini::ReadProfileString(QStringLiteral("SETTSEDATA"), key, file);
    }
    static QByteArray bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString dataRoot;
    vyxtest::ScriptedDialogs dialogs;
};

TEST(TSEJobDate, DayBeforeMonth)
{
    // The day stands before the month: 1 February 2026 gives 20260102, and 15 December gives
    // 20261512, where 15 can only be the day. Hours, minutes and seconds are padded to two digits,
    // so 9:05:03 becomes 090503.
    EXPECT_EQ(TSEJobDate(QDateTime(QDate(2026, 2, 1), QTime(9, 5, 3))), "20260102_090503");
    EXPECT_EQ(TSEJobDate(QDateTime(QDate(2026, 12, 15), QTime(18, 5, 9))), "20261512_180509");
}

TEST_F(TseHandOffTest, WithoutTheProgramNothingIsWritten)
{
    // Compared byte by byte at the end, so even a rewrite with the same settings in another layout
    // would be noticed.
    const QByteArray before = bytes(firmenIni());
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die Anwendung zur TSE Datenbereitstellung konnte nicht gefunden werden."),
                          platform::ui::vbOK);
    ExportTSEDaten();
    EXPECT_EQ(dialogs.requests().back().style, platform::ui::vbOKOnly | platform::ui::vbInformation);
    EXPECT_EQ(bytes(firmenIni()), before);
}

TEST_F(TseHandOffTest, JetJobThenSqlServerJobWithThePasswordOnlyWhileTheProgramRuns)
{
    // The Jet database: the program in the program folder.
    const QString program = installProgram(gAppPath + QStringLiteral("Qor.X1.SetTSEData.exe"));
    // Taken before the call, as the reference for the time stamp in the job.
    const QDateTime started = QDateTime::currentDateTime();
    ExportTSEDaten();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(program + ".seen"); }));
    // The script writes the mode first and gives the copy its final name by a rename at the end,
    // so once this file exists both are complete.
    const QString seen = program + ".seen";
    EXPECT_EQ(job("DSName", seen), "Musterladen");
    EXPECT_EQ(job("Type", seen), "Access");
    EXPECT_EQ(job("FileName", seen), gDatabasePath + "dbVyxKasse50.mdb");
    const QString stamp = job("DSDate", seen);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}$")).match(stamp).hasMatch()) << stamp.toStdString();
    // Read with the day before the month, matching TSEJobDate. The stamp has whole seconds only
    // and the call takes time, hence the tolerance of five seconds.
    const QDateTime written = QDateTime::fromString(stamp, QStringLiteral("yyyyddMM_HHmmss"));
    EXPECT_LE(std::abs(written.secsTo(started)), 5) << stamp.toStdString();
    // The connection keys of SQL Server exist with nothing behind the equals sign.
    const QByteArray jetJob = bytes(seen);
    // The raw bytes are searched because reading a value would not show whether the key is there.
    // The newline in front ties the match to the start of a line, and both kinds of line end are
    // accepted.
    for (const char *key : {"Server", "DBName", "User", "PWD", "Auth"})
        EXPECT_TRUE(jetJob.contains(QByteArray("\n") + key + "=\r\n") || jetJob.contains(QByteArray("\n") + key + "=\n"))
            << key << "\n" << jetJob.toStdString();
    EXPECT_EQ(bytes(program + ".mode").trimmed(), "600");

    // SQL Server with a trusted connection, the program named by the installation's setting.
    const QString other = installProgram(env.path(QStringLiteral("tse/SetTSEData")));
    // The first program is still in the program folder, so a copy beside the second one proves
    // that the setting takes precedence.
    platform::ini::WriteProfileString(QStringLiteral("INSTALLATION"), QStringLiteral("TSEDataProgram"), other,
                                      dataRoot + QStringLiteral("Installation.ini"));
    gSQLServerActive = true;
    gSQLTrustedConnection = true;
    ExportTSEDaten();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(other + ".seen"); }));
    const QString sqlJob = other + ".seen";
    EXPECT_EQ(job("Type", sqlJob), "SQL");
    EXPECT_EQ(job("FileName", sqlJob), ""); // the earlier Jet value is overwritten
    EXPECT_EQ(job("Server", sqlJob), "kasse-srv\\SQLEXPRESS");
    EXPECT_EQ(job("DBName", sqlJob), "dbVyxKasse50");
    // User and password are written even for a trusted connection; the value of Auth is what tells
    // the program about it.
    EXPECT_EQ(job("User", sqlJob), "sa");
    EXPECT_EQ(job("PWD", sqlJob), "geheim;1");
    EXPECT_EQ(job("Auth", sqlJob), "1");
    // While the program read its job, only the owner could read the file.
    EXPECT_EQ(bytes(other + ".mode").trimmed(), "600");

    // Once it has ended, the password is gone and the file is the owner's as before.
    ASSERT_TRUE(waitFor([&] { return job("PWD", firmenIni()).isEmpty(); }));
    // Waited for separately, since the rights need not change at the same instant as the content.
    ASSERT_TRUE(waitFor([&] { return mode(firmenIni()) == Private; }));
    // Only the password is taken out; the rest of the job and the GLOBAL section stay.
    EXPECT_EQ(job("User", firmenIni()), "sa");
    EXPECT_EQ(platform::ini::ReadProfileString(QStringLiteral("GLOBAL"), QStringLiteral("DefaultFirma"), firmenIni()),
              "Musterladen");
    // Searches the whole file and only for the first part of the password, so a copy under another
    // key or a cut-off remainder would be found too.
    EXPECT_FALSE(bytes(firmenIni()).contains("geheim"));
}

TEST_F(TseHandOffTest, AProgramThatCannotStartIsReportedAndThePasswordRemoved)
{
    // The file is there but not executable, so the search for the program succeeds and only the
    // start fails.
    installProgram(gAppPath + QStringLiteral("Qor.X1.SetTSEData.exe"), false);
    gSQLServerActive = true;
    dialogs.expectMessage(QStringLiteral("ExportTSEDaten"), platform::ui::vbOK);
    ExportTSEDaten();
    EXPECT_TRUE(dialogs.requests().back().text.contains(QStringLiteral("Fehlernummer: \t75")));
    // Type shows that the job had been written before the start failed, so the empty password
    // below comes from the removal and not from a job that was never written.
    EXPECT_EQ(job("Type", firmenIni()), "SQL");
    EXPECT_EQ(job("PWD", firmenIni()), "");
    // Checked without waitFor: after a failed start the cleaning has to be done before
    // ExportTSEDaten returns.
    EXPECT_EQ(mode(firmenIni()), Private);
}

TEST(ShowRKSVMeldung, OutOfServiceAndUnavailable)
{
    vyxtest::ScriptedDialogs dialogs;
    const QString blocked = QStringLiteral(
        "Der Kassenbetrieb ist eingeschränkt - es können keine Kassenbuchungen vorgenommen werden.\r\n"
        "Alle anderen Funktionen stehen weiterhin zur Verfügung.");
    // Queued in the order of the two calls below, true for out of service and false for
    // unavailable at the moment.
    dialogs.expectMessage(QStringLiteral("RKSV Meldung"), QStringLiteral("Ausser Betrieb"), platform::ui::vbOK);
    dialogs.expectMessage(QStringLiteral("RKSV Meldung"), QStringLiteral("im Moment nicht"), platform::ui::vbOK);
    ShowRKSVMeldung(true);
    ShowRKSVMeldung(false);
    ASSERT_EQ(dialogs.requests().size(), 2u);
    // The full text is compared, up to the blank at its end. Only the first message has the hint
    // about the Endbeleg, and it carries the exclamation style where the second one is plain
    // information.
    EXPECT_EQ(dialogs.requests()[0].text,
              "Die RKSV Sicherheitseinrichtung wurde Ausser Betrieb genommen.\r\n\r\n" + blocked
                  + "\r\n\r\nUnter 'RKSV - TSE' -> DEP Datenprotokoll können Sie den Endbeleg drucken und bei "
                    "FinanzOnline einreichen. ");
    EXPECT_EQ(dialogs.requests()[0].style, platform::ui::vbOKOnly | platform::ui::vbExclamation);
    EXPECT_EQ(dialogs.requests()[1].text,
              "Die RKSV Sicherheitseinrichtung steht im Moment nicht zur Verfügung.\r\n\r\n" + blocked);
    EXPECT_EQ(dialogs.requests()[1].style, platform::ui::vbOKOnly | platform::ui::vbInformation);
}

} // namespace
