#include "ZvtFixture.h"

namespace zvttest {

TestClock::TestClock(quint32 start)
    : m_now(start)
{
    VyxZVTBase::SetTickSource([this] { return m_now; });
}

TestClock::~TestClock()
{
    VyxZVTBase::SetTickSource({});
}

ZvtFixture::ZvtFixture()
    : terminal(line, [this](quint32 ms) { clock.advance(ms); })
{
    line.registerAs(Port);
    QObject::connect(&watchdog, &QTimer::timeout, [this] { clock.advance(600000); });
    // Only a conversation that has stood still for the whole interval counts as hung, however
    // long a busy machine makes a test take.
    QObject::connect(&terminal, &vyxtest::ZvtTerminalSimulator::registerWrote, &watchdog,
                     qOverload<>(&QTimer::start));
    watchdog.start(WatchdogMs);
}

ZvtFixture::~ZvtFixture() = default;

void ZvtFixture::accept(const QByteArray &command)
{
    terminal.expect(command).send(bytes("800000"));
}

void ZvtFixture::open(bool logging)
{
    accept(bytes("06000473091508"));
    terminal.send(bytes("060F00"));
    ASSERT_EQ(zvt.InitDLL(Port, logging, QString()), 0) << zvt.FehlerID();
    expectScriptDone();
}

void ZvtFixture::expectScriptDone()
{
    EXPECT_TRUE(terminal.waitFinished()) << "the terminal's script did not run to its end";
    EXPECT_TRUE(terminal.problems().isEmpty()) << terminal.problems().join(QStringLiteral("; ")).toStdString();
}

} // namespace zvttest
