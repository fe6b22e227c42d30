#pragma once

#include "PseudoTerminal.h"
#include "TestEnvironment.h"
#include "ZvtBytes.h"
#include "ZvtTerminalSimulator.h"

#include <TickSource.h>
#include <cIngI3500.h>

#include <QByteArray>
#include <QTimer>

#include <gtest/gtest.h>

namespace zvttest {

// A 32-bit millisecond clock that moves only when told, installed as the library's clock
// while it lives.
class TestClock
{
public:
    explicit TestClock(quint32 start = 5000);
    ~TestClock();
    TestClock(const TestClock &) = delete;
    TestClock &operator=(const TestClock &) = delete;

    void advance(quint32 ms) { m_now += ms; }
    void set(quint32 now) { m_now = now; }
    quint32 now() const { return m_now; }

private:
    quint32 m_now;
};

// The merchant password of a fresh installation, in the commands.
inline const char *DefaultPassword = "730915";

// A card terminal on the far end of a pseudo-terminal entered as COM3, a test clock, and the
// terminal object of the register.
class ZvtFixture : public vyxtest::TempFolderTest
{
protected:
    static constexpr int Port = 3;

    ZvtFixture();
    ~ZvtFixture() override;

    // Scripts the registration of InitDLL (08: intermediate status wanted) and opens the
    // terminal; the test fails when it does not open.
    void open(bool logging = false);
    // The terminal's side of a command that it takes: ACK, then its acknowledgement 80 00 00.
    void accept(const QByteArray &command);
    // Waits until the simulated terminal ran its whole script and saw no fault.
    void expectScriptDone();

    TestClock clock;
    // Turns a script that leaves a command waiting for ever into a failed test: the time runs
    // on by ten minutes once the register has written nothing for WatchdogMs.
    static constexpr int WatchdogMs = 20000;
    QTimer watchdog;
    vyxtest::PseudoTerminal line;
    vyxtest::ZvtTerminalSimulator terminal;
    VyxZVTBase::cIngI3500 zvt;
};

} // namespace zvttest
