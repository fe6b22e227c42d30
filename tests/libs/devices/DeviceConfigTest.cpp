#include "DeviceFixture.h"

#include <CCashDraw.h>
#include <CLineDisplay.h>
#include <CPrinter.h>
#include <CTerminal.h>
#include <CodeList.h>
#include <Error.h>
#include <InstallationSecret.h>

#include <gtest/gtest.h>

#include <termios.h>

using namespace devicetest;
using namespace VyxOposDllExt;

namespace {

class DeviceConfigTest : public DeviceTest
{
};

} // namespace

// A code list: decimal byte values separated by ";", blanks allowed; items that are no
// number skipped; numbers rounded half to even; a value outside 0 to 255 fails.
TEST_F(DeviceConfigTest, CodeLists)
{
    struct Case
    {
        const char *value;
        QByteArray bytes;
        bool fails;
    };
    const Case cases[] = {
        {"27;64", QByteArray("\x1b\x40"), false},
        {" 27 ; x ; 105 ", QByteArray("\x1b\x69"), false},
        {"1; ;x;2", QByteArray("\x01\x02"), false},
        {"", QByteArray(), false},
        {"kein Code", QByteArray(), false},
        {"0;255", QByteArray("\x00\xff", 2), false},
        {"2,5;3,5", QByteArray("\x02\x04"), false},
        {"27;256", {}, true},
        {"-1", {}, true},
    };
    for (const Case &c : cases) {
        try {
            EXPECT_EQ(Internal::CodeList::Parse(QString::fromLatin1(c.value)), c.bytes) << c.value;
            EXPECT_FALSE(c.fails) << c.value;
        } catch (const platform::Error &e) {
            EXPECT_TRUE(c.fails) << c.value;
            EXPECT_EQ(e.number(), 5);
        }
    }
}

// A code list around data: "d" is the data, "pL" and "pH" the two bytes of the count from
// after "pH" to the end of the data (of the whole code where no "d" follows); a count that
// two bytes cannot hold fails as a byte outside 0 to 255 does.
TEST_F(DeviceConfigTest, CodeListsAroundData)
{
    const QByteArray longData(300, 'x');
    struct Case
    {
        const char *value;
        QByteArray data;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"29;40;107;pL;pH;49;80;48;d;29;40;107;3;0;49;81;48", "AB",
         QByteArray("\x1d\x28\x6b\x05\x00\x31\x50\x30" "AB" "\x1d\x28\x6b\x03\x00\x31\x51\x30", 18)},
        {"29;40;107;PL;PH;49;80;48;d", longData, QByteArray("\x1d\x28\x6b\x2f\x01\x31\x50\x30", 8) + longData},
        {"27;97;1; d ;27;97;0", "", QByteArray("\x1b\x61\x01\x1b\x61\x00", 6)},
        {"1;pL;pH;2;3", "AB", QByteArray("\x01\x02\x00\x02\x03", 5)},
        {"1;x;d;2", "AB", QByteArray("\x01" "AB" "\x02", 4)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Internal::CodeList::ParseWithData(QString::fromLatin1(c.value), c.data), c.bytes) << c.value;

    for (const char *value : {"pL;pH;d", "d;256"}) {
        try {
            Internal::CodeList::ParseWithData(QString::fromLatin1(value), QByteArray(65536, 'x'));
            ADD_FAILURE() << value;
        } catch (const platform::Error &e) {
            EXPECT_EQ(e.number(), 5) << value;
        }
    }
    EXPECT_EQ(Internal::CodeList::ParseWithData(QStringLiteral("pL;pH;d"), QByteArray(65535, 'x')).left(2),
              QByteArray("\xff\xff")) << "the largest count";
}

// The printer's codes come from the section of its type, found in any letter case, and are
// read anew at every use; the line width defaults to 40.
TEST_F(DeviceConfigTest, PrinterCodesAndLineWidthFromPrintersIni)
{
    writeDefinition(QStringLiteral("Printers.ini"), "[Bondrucker A]\r\nPaperCut=29;86;0\r\nRecLineChar=42\r\n"
                                                    "[Bondrucker B]\r\nRecLineChar=breit\r\nSelectBold=27;69;300\r\n");
    writeConfig("[BonDrucker]\r\nType=BONDRUCKER a\r\n");
    load();
    const auto printer = app->Printer();
    EXPECT_EQ(printer->Cmd_PaperCut(), QByteArray("\x1d\x56\x00", 3));
    EXPECT_EQ(printer->Cmd_InitPrinter(), QByteArray());
    printer->LoadRecLineChar();
    EXPECT_EQ(printer->RecLineChar(), 42);

    writeDefinition(QStringLiteral("Printers.ini"), "[Bondrucker A]\r\nPaperCut=29;86;1\r\n"
                                                    "[Bondrucker B]\r\nRecLineChar=breit\r\nSelectBold=27;69;300\r\n");
    EXPECT_EQ(printer->Cmd_PaperCut(), QByteArray("\x1d\x56\x01")) << "a changed file counts at the next code";
    printer->LoadRecLineChar();
    EXPECT_EQ(printer->RecLineChar(), 40);

    printer->setPrinterType(QStringLiteral("Bondrucker B"));
    printer->LoadRecLineChar();
    EXPECT_EQ(printer->RecLineChar(), 40);
    EXPECT_THROW(printer->Cmd_SelectBold(), platform::Error);
}

// DisabledAll switches every device off while every setting is still read; the merchant
// password is read back from its protected form, and a value of digits only is the password.
TEST_F(DeviceConfigTest, ReadingTheConfigurationFile)
{
    const QString protectedPwd = InstallationSecret::Protect(QStringLiteral("482913"));
    writeConfig("[BonDrucker]\r\nType=Thermodrucker 80 mm (48 Zeichen)\r\nPort=" + filePort().toUtf8()
                + "\r\n[CashDrawer]\r\nType=Kassenlade (Pin 2)\r\n[CostumerDisplay]\r\nType=Kundendisplay (2 x 20 Zeichen)\r\n"
                  "Port=Com4:\r\nTextLine1= Willkommen \r\n[EC-Terminal]\r\nType=ZVT-Terminal (RS-232)\r\nPort=Com10:\r\nPWD="
                + protectedPwd.toUtf8() + "\r\nWKZ=978\r\nProtokollActive=1\r\n");
    for (const bool disabled : {false, true}) {
        app->setDisabledAll(disabled);
        load();
        EXPECT_EQ(app->Printer()->IsActive(), !disabled);
        EXPECT_EQ(app->CashDrawer()->IsActive(), !disabled);
        EXPECT_EQ(app->Display()->IsActive(), !disabled);
        EXPECT_EQ(app->Terminal()->IsActive(), !disabled);
        EXPECT_EQ(app->CashDrawer()->DrawerType(), QStringLiteral("Kassenlade (Pin 2)"));
        EXPECT_EQ(app->Display()->DisplayText1(), QStringLiteral("Willkommen"));
        EXPECT_EQ(app->Terminal()->Password(), QStringLiteral("482913"));
        EXPECT_EQ(app->Terminal()->PortNumber(), 10);
        EXPECT_TRUE(app->Terminal()->ProtokollActive());
    }
    EXPECT_FALSE(protectedPwd.contains(QStringLiteral("482913")));

    writeConfig("[EC-Terminal]\r\nPWD=000123\r\nPort=lpt1:\r\n");
    load();
    EXPECT_EQ(app->Terminal()->Password(), QStringLiteral("000123"));
    EXPECT_EQ(app->Terminal()->PortNumber(), 0);
    app->Terminal()->setPort(QStringLiteral("com1:"));
    EXPECT_EQ(app->Terminal()->PortNumber(), 1);
    app->Terminal()->setPort(QString());
    EXPECT_EQ(app->Terminal()->PortNumber(), 0);
}

// Every configuration load sets the line of an active printer, drawer or display on a COM
// port; inactive devices, other ports and the card terminal's port are left alone.
TEST_F(DeviceConfigTest, TheLineSetUpOfActiveComDevices)
{
    vyxtest::PseudoTerminal printer, drawer, display, terminal, lptPrinter;
    printer.registerAs(2);
    drawer.registerAs(3);
    display.registerAs(4);
    terminal.registerAs(5);
    const unsigned untouched = display.line().speed;
    writeConfig("[BonDrucker]\r\nType=Thermodrucker 80 mm (48 Zeichen)\r\nPort=com2:\r\nBaud=19200\r\nParity=1\r\nStopBit=2\r\n"
                "[CashDrawer]\r\nType=Deaktiviert\r\nPort=Com3:\r\nBaud=4800\r\n"
                "[CostumerDisplay]\r\nType=Kundendisplay (2 x 20 Zeichen)\r\nPort=COM4:\r\nBaud=2400\r\nByte=4\r\n"
                "[EC-Terminal]\r\nType=ZVT-Terminal (RS-232)\r\nPort=Com5:\r\nBaud=1200\r\n");
    load();
    EXPECT_EQ(printer.line().speed, 19200u);
    EXPECT_TRUE(printer.line().flags & PARODD);
    EXPECT_TRUE(printer.line().flags & CSTOPB);
    EXPECT_EQ(drawer.line().speed, untouched) << "an inactive drawer";
    EXPECT_EQ(display.line().speed, 2400u) << "4 data bits are left undone, the rate is set";
    EXPECT_FALSE(display.line().flags & PARODD);
    EXPECT_EQ(terminal.line().speed, untouched) << "the terminal's library sets its own line";

    lptPrinter.registerAs(QStringLiteral("LPT1"));
    writeConfig("[BonDrucker]\r\nType=Thermodrucker 80 mm (48 Zeichen)\r\nPort=Lpt1:\r\nBaud=300\r\n");
    load();
    EXPECT_EQ(lptPrinter.line().speed, untouched) << "no set-up for a printer port";
}
