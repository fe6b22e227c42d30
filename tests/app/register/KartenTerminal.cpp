/*
 * Builds a device object in gOpos from a freshly written configuration file, once the clock and
 * pause hooks are in place, and undoes both on destruction.
 */
#include "KartenTerminal.h"

#include "common/Globals.h"

#include <CApplication.h>
#include <CTerminal.h>
#include <DevicePause.h>
#include <TickSource.h>

#include <QFile>

#include <gtest/gtest.h>

namespace registertest {

KartenTerminal::KartenTerminal(const QString &configPath)
{
    VyxZVTBase::SetTickSource([this] { return now; });
    // The terminal dialogs start their command at once and show an outcome without the pause.
    VyxOposDllExt::SetPause([](int) {});
    VyxOposDllExt::SetStartDelay(0);
    line.registerAs(3);
    QFile file(configPath);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[EC-Terminal]\r\nType=ZVT-Terminal (RS-232)\r\nPort=Com3:\r\n");
    // Closing flushes the buffered text, so LoadConfig below reads the complete file.
    file.close();
    m_savedOpos = gOpos;
    gOpos = std::make_shared<VyxOposDllExt::CApplication>();
    gOpos->setConfigFileName(configPath);
    gOpos->LoadConfig();
    terminal = gOpos->Terminal();
}

KartenTerminal::~KartenTerminal()
{
    terminal.reset();
    gOpos = m_savedOpos;
    // The tick source captures this, so it must be gone before the object is.
    VyxZVTBase::SetTickSource({});
    VyxOposDllExt::SetPause({});
    VyxOposDllExt::SetStartDelay(-1);
}

} // namespace registertest
