#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

#include <sys/types.h>

namespace firmatest {

// A mode that a test program adds to the second station: its work runs once the station's main
// database is open (gConnection, gFirmenDaten, gUser), with the count given to start. It tells
// its progress through StationSay.
using StationMode = std::function<void(int count)>;
// Registers a mode, for instance from a static initialiser of the test's file.
bool AddStationMode(const QString &mode, StationMode work);
// A line on the station's standard output, written at once.
void StationSay(const QByteArray &line);
// The station's side of a kill at a chosen moment: counts the statements the data layer runs
// from now on and kills the process (SIGKILL, after saying "KILL") right after the
// killAfter-th; 0 only counts. StatementsCounted tells how many have run since.
void KillAfterStatements(int killAfter);
int StatementsCounted();

// A second station on the company of gFirmenPath and gDatabasePath: this test program started
// again as another process, which runs StationProcess.Run in the given mode (see
// StationProcess.cpp). It tells its progress by lines on its standard output.
class StationProcess
{
public:
    StationProcess() = default;
    ~StationProcess();   // kills a station still running
    StationProcess(const StationProcess &) = delete;
    StationProcess &operator=(const StationProcess &) = delete;

    // The station runs as this account of the machine (real, effective and saved ids, the
    // group as its only one, umask 022), on the data root this process has; root only.
    void setAccount(uid_t uid, gid_t gid);
    void start(const QString &mode, int count = 0);
    // True once the station has written a line starting with marker.
    bool waitFor(const QByteArray &marker, int timeoutMs = 30000);
    // Waits for the end; true when the station ended with exit code 0.
    bool finish(int timeoutMs = 60000);
    // Waits for the end, however it came (the station's own kill included); true once ended.
    bool ended(int timeoutMs = 120000);
    // Writes a line to the station's standard input (a station mode may wait for it).
    void send(const QByteArray &line);
    // Ends the station at once, as a power cut or a killed process would.
    void kill();
    // Everything the station has written so far.
    QByteArray output();

private:
    QProcess m_process;
    QByteArray m_output;
    std::optional<std::pair<uid_t, gid_t>> m_account;
};

} // namespace firmatest
