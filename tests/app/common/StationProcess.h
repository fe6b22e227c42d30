#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <functional>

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
};

} // namespace firmatest
