#include "ZvtFixture.h"

#include <cStatusInfo.h>

#include <QSignalSpy>

using namespace zvttest;

class TerminalTest : public ZvtFixture
{
};

TEST_F(TerminalTest, InitDLLRegistersAtTheTerminal)
{
    open();
    EXPECT_EQ(terminal.registerMessages(), QList<QByteArray>{hex("06000473091508")});
    EXPECT_EQ(terminal.fromRegister(),
              hex("100206000473091508100332BC") + hex("06") + vyxtest::ZvtTerminalSimulator::frame(hex("800000")));
}
