#pragma once

#include "ZvtTerminalSimulator.h"

#include <PseudoTerminal.h>

#include <QString>

#include <memory>

namespace VyxOposDllExt {
class CApplication;
class CTerminal;
} // namespace VyxOposDllExt

namespace registertest {

// The card terminal as a shop has it on COM3: a pseudo-terminal with a simulated ZVT terminal
// at its far end, the device configuration at configPath naming it, and a device object in
// gOpos made from that file. The ZVT clock is this object's now, which the simulator's
// advanceClock moves on; the terminal dialogs start and end without their pauses. The
// destructor puts the former gOpos, clock and pauses back.
class KartenTerminal
{
public:
    explicit KartenTerminal(const QString &configPath);
    ~KartenTerminal();
    KartenTerminal(const KartenTerminal &) = delete;
    KartenTerminal &operator=(const KartenTerminal &) = delete;

    quint32 now = 5000;
    vyxtest::PseudoTerminal line;
    vyxtest::ZvtTerminalSimulator simulator{line, [this](quint32 ms) { now += ms; }};
    std::shared_ptr<VyxOposDllExt::CTerminal> terminal;

private:
    std::shared_ptr<VyxOposDllExt::CApplication> m_savedOpos;
};

} // namespace registertest
