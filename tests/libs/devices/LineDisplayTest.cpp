#include "DeviceFixture.h"

#include <CLineDisplay.h>
#include <CPrinter.h>
#include <Error.h>

#include "LineDisplaySimulator.h"

#include <gtest/gtest.h>

using namespace devicetest;
using namespace VyxOposDllExt;

namespace {

// The shipped display model on COM4, a pseudo-terminal with a 2 x 20 display at its far end.
class LineDisplayTest : public DeviceTest
{
protected:
    LineDisplayTest()
    {
        pty.registerAs(4);
        writeConfig("[CostumerDisplay]\r\nType=Kundendisplay (2 x 20 Zeichen)\r\nPort=Com4:\r\nTextLine1=Willkommen\r\n"
                    "TextLine2=bei Sonnenschein\r\n");
        load();
        display = app->Display();
    }

    // What the program sent since the last look, and what the display shows after it.
    QByteArray sent()
    {
        const QByteArray bytes = pty.readAvailable();
        screen.feed(bytes);
        return bytes;
    }

    vyxtest::PseudoTerminal pty;
    vyxtest::LineDisplaySimulator screen;
    std::shared_ptr<CLineDisplay> display;
};

} // namespace

// The texts as the Parts' examples send them: transcribed, cut to 20, trimmed and placed;
// the second line padded to 19 when left-aligned.
TEST_F(LineDisplayTest, TextoutPlacesBothLines)
{
    ASSERT_TRUE(display->IsActive());
    ASSERT_TRUE(display->DisplayOpen());
    EXPECT_TRUE(display->IsOpen());
    struct Case
    {
        const char *name;
        QString text1;
        int align1;
        QString text2;
        int align2;
        QByteArray bytes;
        QStringList shown;
    };
    const Case cases[] = {
        {"left and right", QStringLiteral("Müller"), 0, QStringLiteral("3,50 €"), 1,
         "Mueller" + QByteArray(13, ' ') + QByteArray(16, ' ') + "3,50", {"Mueller", "                3,50"}},
        {"centred greeting, empty line 2", QStringLiteral("Herzlich Willkommen"), 2, QString(), 2, "Herzlich Willkommen",
         {"Herzlich Willkommen", ""}},
        {"centred 5 and 7", QStringLiteral("Brot."), 2, QStringLiteral("Kaffee!"), 2,
         QByteArray(8, ' ') + "Brot." + QByteArray(7, ' ') + QByteArray(6, ' ') + "Kaffee!" + QByteArray(6, ' '),
         {"        Brot.", "      Kaffee!"}},
        {"line 2 left is 19 long", QStringLiteral("A"), 1, QStringLiteral("Summe"), 0,
         QByteArray(19, ' ') + "A" + "Summe" + QByteArray(14, ' '), {"                   A", "Summe"}},
        {"cut to 20 before trimming", QStringLiteral("  1234567890123456789XYZ"), 0, QStringLiteral("x"), 9,
         "123456789012345678" + QByteArray(2, ' '), {"123456789012345678", ""}},
    };
    for (const Case &c : cases) {
        display->Textout(c.text1, c.align1, c.text2, c.align2);
        EXPECT_EQ(sent(), c.bytes) << c.name;
        display->DisplayCommand_Clear();
        sent();
    }
    display->DisplayClose();
    EXPECT_FALSE(display->IsOpen());

    // What a customer reads, on the display.
    ASSERT_TRUE(display->DisplayOpen());
    display->DisplayCommand_Clear();
    display->Textout(QStringLiteral("Müller"), 0, QStringLiteral("3,50 €"), 1);
    sent();
    EXPECT_EQ(screen.shown(), (QStringList{"Mueller", "                3,50"}));
    display->DisplayCommand_SetDefaultMsg();
    sent();
    EXPECT_EQ(screen.shown(), (QStringList{"     Willkommen", "  bei Sonnenschein"}));
    display->DisplayClose();
}

// The commands send the model's codes, Clear, Reset and Init between EnabledDisplay and
// EnabledPrinter; closed, they send nothing.
TEST_F(LineDisplayTest, CommandsSendTheModelsCodes)
{
    writeConfig("[CostumerDisplay]\r\nType=Kundendisplay am BON Drucker (2 x 20 Zeichen)\r\nPort=Com4:\r\n");
    load();
    display->DisplayCommand_Clear();
    EXPECT_TRUE(sent().isEmpty()) << "the port is closed";
    ASSERT_TRUE(display->DisplayOpen());
    const QByteArray on("\x1b=\x02"), off("\x1b=\x01");
    struct Case
    {
        const char *name;
        std::function<void()> command;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"clear", [&] { display->DisplayCommand_Clear(); }, on + "\x0c" + off},
        {"reset", [&] { display->DisplayCommand_Reset(); }, on + "\x1b@" + off},
        {"init", [&] { display->DisplayCommand_Init(); }, on + QByteArray("\x1b@\x1f\x01") + off},
        {"home", [&] { display->DisplayCommand_Home(); }, "\x0b"},
        {"display", [&] { display->DisplayCommand_EnabledDisplay(); }, on},
        {"printer", [&] { display->DisplayCommand_EnabledPrinter(); }, off},
        {"text", [&] { display->Textout(QStringLiteral("Hallo"), 0, QString(), 0); }, on + "Hallo" + QByteArray(15, ' ') + off},
    };
    for (const Case &c : cases) {
        c.command();
        EXPECT_EQ(sent(), c.bytes) << c.name;
    }
    EXPECT_EQ(screen.shown().first(), QStringLiteral("Hallo"));
    display->DisplayClose();

    // A model without codes: a clear through the serial-port control is 40 blanks.
    writeConfig("[CostumerDisplay]\r\nType=Unbekanntes Display\r\nPort=Com4:\r\n");
    load();
    ASSERT_TRUE(display->DisplayOpen());
    display->DisplayCommand_Clear();
    display->DisplayCommand_Home();
    EXPECT_EQ(sent(), QByteArray(40, ' '));
    display->DisplayClose();
}

// The built-in model has its own layout: line 1 after one blank, both cut to 19, left.
TEST_F(LineDisplayTest, TheBuiltInModel)
{
    writeConfig("[CostumerDisplay]\r\nType=Vyx Group\xc2\xae Generic (2 x 20 Zeichen)\r\nPort=Com4:\r\n");
    load();
    ASSERT_TRUE(display->DisplayOpen());
    display->Textout(QStringLiteral("Ein sehr langer Artikelname"), 2, QStringLiteral("2,50"), 1);
    EXPECT_EQ(sent(), QByteArray(" Ein sehr langer Art\r\n2,50") + QByteArray(15, ' '));
    display->DisplayClose();

    // Written like a file: line 1 padded to 20 and line 2 to 19, each a line of its own.
    display->setUseCommControl(false);
    display->setPort(filePort(QStringLiteral("display.txt")));
    ASSERT_TRUE(display->DisplayOpen());
    display->Textout(QStringLiteral("Hallo"), 0, QStringLiteral("Welt"), 0);
    display->DisplayClose();
    EXPECT_EQ(written(QStringLiteral("display.txt")),
              "Hallo" + QByteArray(15, ' ') + "\r\nWelt" + QByteArray(15, ' ') + "\r\n");
}

// Written like a file, every code is a line of its own; an empty code is a line end alone.
TEST_F(LineDisplayTest, WrittenLikeAFile)
{
    display->setUseCommControl(false);
    display->setPort(filePort(QStringLiteral("display.txt")));
    writeDefinition(QStringLiteral("LineDisplay.ini"), "[Kundendisplay (2 x 20 Zeichen)]\r\nCRL=12\r\n");
    ASSERT_TRUE(display->DisplayOpen());
    display->DisplayCommand_Home();
    display->DisplayCommand_Clear();
    display->Textout(QStringLiteral("Tag"), 0, QString(), 0);
    display->DisplayClose();
    EXPECT_EQ(written(QStringLiteral("display.txt")),
              "\r\n" "\r\n\x0c\r\n\r\n" "\r\nTag" + QByteArray(17, ' ') + "\r\n\r\n");
    EXPECT_FALSE(display->IsOpen());
}

// An open that fails answers false, closes the library's outputs and leaves IsOpen; a port
// that is no COM port, or settings the line refuses, fail through the serial-port control.
TEST_F(LineDisplayTest, OpeningFails)
{
    for (const QString &port : {QStringLiteral("Lpt1:"), QStringLiteral("Com12:"), QStringLiteral("COMX")}) {
        display->setPort(port);
        EXPECT_FALSE(display->DisplayOpen()) << port.toStdString();
        EXPECT_FALSE(display->IsOpen());
    }
    display->setPort(QStringLiteral("Com4:"));
    display->setDataByte(4);
    EXPECT_FALSE(display->DisplayOpen()) << "4 data bits";
    display->setDataByte(8);
    ASSERT_TRUE(display->DisplayOpen());
    EXPECT_FALSE(display->DisplayOpen()) << "already open";
    EXPECT_TRUE(display->IsOpen());
    display->DisplayClose();

    // Textout on a closed port reaches the caller.
    EXPECT_THROW(display->Textout(QStringLiteral("x"), 0, QString(), 0), platform::Error);
}
