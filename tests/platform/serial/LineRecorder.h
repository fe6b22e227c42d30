#pragma once

#include <termios.h>

#include <vector>

// A pseudo-terminal keeps 8 data bits and no parity in its own line settings whatever it is
// asked for, so a test cannot read those two back from the tty. The test program replaces
// tcsetattr by a function that records the control flags asked of the tty driver and then
// hands the call on.
namespace LineRecorder {

// The control flags of every request since the last Clear, in order.
std::vector<tcflag_t> Requests();
void Clear();

} // namespace LineRecorder
