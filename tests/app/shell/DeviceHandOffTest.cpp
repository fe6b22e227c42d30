/*
 * Follows the customer display and the card terminal through a whole session: start, sign-in,
 * logout and closing the main window. Pseudo-terminals stand in for the two serial ports, one
 * simulator plays the card terminal's side from a script and another keeps the display's content.
 * The terminal script has to be queued before the step that triggers the exchange.
 */
#include "ShellFixture.h"

#include "common/Globals.h"
#include "shell/frmLogin.h"
#include "shell/frmMDIMain.h"

#include "LineDisplaySimulator.h"
#include "PseudoTerminal.h"
#include "ZvtTerminalSimulator.h"

#include <CApplication.h>
#include <CTerminal.h>
#include <TickSource.h>

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Turns spaced hex into raw bytes: "80 00 00" becomes the three bytes 0x80, 0x00 and 0x00.
QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// The devices the main window and the login hand over to: the shipped display model on COM4
// and a card terminal on COM3, each a pseudo-terminal with its simulated device.
class DeviceHandOffTest : public shelltest::ShellTest
{
protected:
    DeviceHandOffTest()
        : simulator(terminalLine, [this](quint32 ms) { now += ms; })
    {
        // The library's clock reads now, and the simulator's callback adds to it, so time moves on
        // without real waiting.
        VyxZVTBase::SetTickSource([this] { return now; });
        // The port numbers must match Com4: and Com3: in the file written below.
        displayLine.registerAs(4);
        terminalLine.registerAs(3);
        const QString config = env.path(QStringLiteral("OposConfig.ini"));
        QFile file(config);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[CostumerDisplay]\r\nType=Kundendisplay (2 x 20 Zeichen)\r\nPort=Com4:\r\n"
                   "[EC-Terminal]\r\nType=ZVT-Terminal (RS-232)\r\nPort=Com3:\r\n");
        file.close();
        gOpos = std::make_shared<VyxOposDllExt::CApplication>();
        gOpos->setConfigFileName(config);
        gOpos->LoadConfig();
        addGruppe(QStringLiteral("Kasse"), {QStringLiteral("Artikel")});
        addPersonal(1, QStringLiteral("anna"), QStringLiteral("Kasse"), QStringLiteral("1111"));
    }
    ~DeviceHandOffTest() override
    {
        // The application object goes first, while its lines and the clock still exist. The tick
        // source captures this and must not outlive the fixture.
        gOpos.reset();
        VyxZVTBase::SetTickSource({});
    }

    // Feeds the display whatever has arrived since the last call and returns its lines. The screen
    // keeps its state between calls.
    QStringList shown()
    {
        screen.feed(displayLine.readAvailable());
        return screen.shown();
    }
    void expectScriptDone()
    {
        EXPECT_TRUE(simulator.waitFinished());
        EXPECT_TRUE(simulator.problems().isEmpty()) << simulator.problems().join(QStringLiteral("; ")).toStdString();
    }

    // now and terminalLine stay declared before simulator, whose constructor receives the line and
    // whose callback changes the counter.
    quint32 now = 5000;
    vyxtest::PseudoTerminal displayLine;
    vyxtest::PseudoTerminal terminalLine;
    vyxtest::ZvtTerminalSimulator simulator;
    vyxtest::LineDisplaySimulator screen;
};

} // namespace

// The login greets on the customer display; signing in logs the card terminal on, the login
// window logs it off again; the main window's end clears the display.
TEST_F(DeviceHandOffTest, GreetingTerminalLogOnAndOffAndTheDisplayClearedAtTheEnd)
{
    gKasseActive = true;
    setLine(QString::fromLatin1(ModuleDispatch::Keys::Kasse), [](frmMDIMain &main) {
        auto *kasse = new QWidget;
        kasse->setObjectName(QStringLiteral("frmKasse"));
        main.ShowModule(kasse);
        gKasseLoaded = true;
    });
    auto main = startMain();
    EXPECT_EQ(shown(), (QStringList{"Herzlich Willkommen", ""}));
    EXPECT_EQ(screen.clears(), 1);
    EXPECT_FALSE(gOpos->Terminal()->IsTerminalOpen());

    simulator.expect(bytes("06 00 04 73 09 15 08")).send(bytes("80 00 00")).send(bytes("06 0F 00"));
    signInAs(*main, QStringLiteral("anna"), QStringLiteral("1111"));
    expectScriptDone();
    EXPECT_TRUE(gOpos->Terminal()->IsTerminalOpen());
    EXPECT_EQ(loginOf(*main), nullptr);

    simulator.expect(bytes("06 02 00")).send(bytes("80 00 00"));
    main->Logout_User();
    // Lets the unloaded windows really go before the login window is looked up.
    flushDeletes();
    expectScriptDone();
    ASSERT_NE(loginOf(*main), nullptr);
    EXPECT_FALSE(gOpos->Terminal()->IsTerminalOpen());
    EXPECT_EQ(shown(), (QStringList{"Herzlich Willkommen", ""}));

    main->show();
    EXPECT_TRUE(main->close());
    EXPECT_EQ(shown(), (QStringList{"", ""}));
    // The count runs from the start: one clear with the first greeting, two more by the end.
    EXPECT_EQ(screen.clears(), 3);
}
