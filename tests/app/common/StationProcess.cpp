/*
 * Starts the test program a second time as another process, so that a test can watch two stations
 * work on one company or kill one of them midway. The parent side passes mode, count, company and
 * database in environment variables and runs only the test StationProcess.Run. That test, in the
 * child, takes on the account if one was set, opens the company and does the work of the mode.
 * Progress comes back as lines on standard output, which the parent collects and searches for
 * markers. An account has to be set before start, which reads it.
 */
#include "StationProcess.h"

#include "FirmaFixture.h"

#include "common/BelegNummern.h"
#include "common/Globals.h"
#include "common/LagerBewegung.h"

#include <CSystem.h>
#include <SpecialFolders.h>
#include <Connection.h>
#include <StatementProbe.h>
#include <TransactionGuard.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <stdexcept>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace firmatest {

namespace {

// These names are the contract between start, which writes them, and the child, which reads them.
// The mode also acts as the switch: without it the test Run skips itself.
constexpr char ModeVariable[] = "VYX_STATION_MODE";
constexpr char CountVariable[] = "VYX_STATION_COUNT";
constexpr char FirmaVariable[] = "VYX_STATION_FIRMA";
constexpr char DatabaseVariable[] = "VYX_STATION_DATABASE";
constexpr char UidVariable[] = "VYX_STATION_UID";
constexpr char GidVariable[] = "VYX_STATION_GID";
constexpr char DataVariable[] = "VYX_STATION_COMMON_APPDATA";

// The station as the account the test asked for, on the test's data root.
void becomeAccount()
{
    if (!qEnvironmentVariableIsSet(UidVariable))
        return;
    qputenv(platform::win::EnvironmentNames::CommonAppData, qgetenv(DataVariable));
    const gid_t gid = gid_t(qEnvironmentVariableIntValue(GidVariable));
    const uid_t uid = uid_t(qEnvironmentVariableIntValue(UidVariable));
    // The order matters: once the user id is given up, the process has no right left to change its
    // groups. A failure throws, so no mode runs under the wrong account.
    if (::setgroups(1, &gid) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0)
        throw std::runtime_error("cannot become the station's account");
    ::umask(022);
}

std::map<QString, StationMode> &modes()
{
    // Made on the first call, so AddStationMode works from static initialisers of other files
    // whatever order they run in.
    static std::map<QString, StationMode> registered;
    return registered;
}

// Takes count receipt numbers and count invoice numbers, each booking in its own transaction.
void takeNumbers(int count)
{
    int booked = 0;
    for (int i = 0; i < count; ++i) {
        for (const int kind : {mdlDezuzorurodu50::BelegTyp::BN, mdlDezuzorurodu50::BelegTyp::RG}) {
            try {
                // Opened before the number is taken, so number, counter and row belong to one
                // transaction. Both the continue and an exception leave without reaching commit.
                ado::TransactionGuard transaction(*gConnection);
                const qint32 belegNr = mdlDezuzorurodu50::GetNewBelegNr(kind, false);
                if (belegNr == 0)
                    continue;
                if (kind == mdlDezuzorurodu50::BelegTyp::BN)
                    mdlDezuzorurodu50::IncNK_BN(false);
                gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp) VALUES (?, ?);"),
                                     {belegNr, mdlDezuzorurodu50::GetBelegTypCode(kind)});
                transaction.commit();
                // Counted only after commit has returned. With count 5 there are 5 x 2 attempts,
                // so at most "BOOKED 10" is reported.
                ++booked;
            } catch (const std::exception &e) {
                // The loop goes on with the next number, so one failure costs one booking.
                StationSay(QByteArray("FAILED ") + e.what());
            }
        }
    }
    StationSay("BOOKED " + QByteArray::number(booked));
}

} // namespace

bool AddStationMode(const QString &mode, StationMode work)
{
    modes()[mode] = std::move(work);
    // The constant result lets a static variable be initialised with the call, which is how
    // registration happens before main.
    return true;
}

void StationSay(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    // Standard output is block buffered when it is a pipe. Without the flush the parent would wait
    // for a marker still in the buffer, and a line said just before SIGKILL would be lost.
    std::fflush(stdout);
}

namespace {
int statementsCounted = 0;
} // namespace

void KillAfterStatements(int killAfter)
{
    statementsCounted = 0;
    ado::Internal::SetStatementProbe([killAfter](const QString &) {
        // The counter is raised before the comparison and is at least 1 here, so a killAfter of 0
        // never matches and the probe only counts.
        if (++statementsCounted == killAfter) {
            StationSay("KILL");
            // SIGKILL cannot be caught: no destructor, rollback or flush runs in this process any
            // more.
            std::raise(SIGKILL);
        }
    });
}

int StatementsCounted()
{
    return statementsCounted;
}

// The other station's part; skipped when the test program runs as itself.
TEST(StationProcess, Run)
{
    const QString mode = qEnvironmentVariable(ModeVariable);
    if (mode.isEmpty())
        GTEST_SKIP() << "only runs as the second station of a test";
    // Comes before the company is opened, so files are opened and made with the rights of that
    // account.
    becomeAccount();
    gSystem = std::make_shared<VyxUtils::CSystem>();
    openStation(qEnvironmentVariable(FirmaVariable), qEnvironmentVariable(DatabaseVariable));
    const int count = qEnvironmentVariableIntValue(CountVariable);
    const QString ean = QStringLiteral("4000000000017");

    // Added modes are looked up first and therefore win over a built-in mode of the same name.
    if (const auto added = modes().find(mode); added != modes().end()) {
        added->second(count);
    } else if (mode == u"numbers") {
        StationSay("READY");
        takeNumbers(count);
    } else if (mode == u"stock-halfway") {
        // Goods out, one unit after the other; the count-th movement stops between its stock
        // write and its protocol row.
        int movement = 0;
        mdlDezuzorurodu50::Internal::SetLagerBewegungProbe([&] {
            // With count 3 the first two movements pass and the third reports and sleeps, which
            // gives the parent time to kill the station there.
            if (++movement == count) {
                StationSay("HALFWAY");
                QThread::sleep(60);
            }
        });
        // Has no end of its own; the parent stops it through kill or the destructor.
        for (;;)
            mdlDezuzorurodu50::UpdateLagerBestand(QStringLiteral("Kasse"), ean, 1, false, false, QString());
    } else if (mode == u"stock-in-booking") {
        // Stays open during the sleep, so after "MOVED" the booking row and the stock movement are
        // still uncommitted.
        ado::TransactionGuard booking(*gConnection);
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp) VALUES (1, 'BN');"));
        mdlDezuzorurodu50::UpdateLagerBestand(QStringLiteral("Kasse"), ean, 2, false, false, QString());
        StationSay("MOVED");
        QThread::sleep(60);
    }
}

StationProcess::~StationProcess()
{
    if (m_process.state() != QProcess::NotRunning)
        kill();
}

void StationProcess::setAccount(uid_t uid, gid_t gid)
{
    m_account = std::make_pair(uid, gid);
}

void StationProcess::start(const QString &mode, int count)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (m_account) {
        environment.insert(QString::fromLatin1(UidVariable), QString::number(m_account->first));
        environment.insert(QString::fromLatin1(GidVariable), QString::number(m_account->second));
        environment.insert(QString::fromLatin1(DataVariable),
                           qEnvironmentVariable(platform::win::EnvironmentNames::CommonAppData));
    }
    environment.insert(QString::fromLatin1(ModeVariable), mode);
    environment.insert(QString::fromLatin1(CountVariable), QString::number(count));
    environment.insert(QString::fromLatin1(FirmaVariable), gFirmenPath);
    environment.insert(QString::fromLatin1(DatabaseVariable), gDatabasePath);
    m_process.setProcessEnvironment(environment);
    // Only standard output is collected; errors go straight to the parent's own error stream and
    // cannot be mistaken for markers.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=StationProcess.Run")});
    ASSERT_TRUE(m_process.waitForStarted(10000));
}

bool StationProcess::waitFor(const QByteArray &marker, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Searches the whole output from its start, so a marker written before the call is found
        // too, and waiting twice for the same marker matches the same line.
        for (const QByteArray &line : output().split('\n')) {
            if (line.startsWith(marker))
                return true;
        }
        if (m_process.state() == QProcess::NotRunning || waited.elapsed() > timeoutMs)
            return false;
        // Waits in short steps so that the end of the process and the timeout are noticed without
        // new output.
        m_process.waitForReadyRead(200);
    }
}

bool StationProcess::finish(int timeoutMs)
{
    if (!m_process.waitForFinished(timeoutMs))
        return false;
    output();
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

bool StationProcess::ended(int timeoutMs)
{
    // The state is asked first because waitForFinished returns false for a process that has
    // already ended.
    const bool done = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
    output();
    return done;
}

void StationProcess::send(const QByteArray &line)
{
    m_process.write(line + '\n');
    // write only fills a buffer; waiting pushes the line out without an event loop.
    m_process.waitForBytesWritten(10000);
}

void StationProcess::kill()
{
    m_process.kill();
    // The signal alone returns at once. Waiting makes sure the process is gone when the caller
    // looks at what it left.
    m_process.waitForFinished(10000);
}

QByteArray StationProcess::output()
{
    // Reading empties the pipe, so the text is gathered here and the full output is returned on
    // each call.
    m_output += m_process.readAllStandardOutput();
    return m_output;
}

} // namespace firmatest
