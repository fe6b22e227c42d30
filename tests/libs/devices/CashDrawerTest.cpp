#include "DeviceFixture.h"

#include <CCashDraw.h>
#include <CPrinter.h>

#include "DrawerSimulator.h"
#include "ReceiptPrinterSimulator.h"

#include <ProfileString.h>

#include <QDir>

#include <gtest/gtest.h>

using namespace devicetest;
using namespace VyxOposDllExt;

namespace {

class CashDrawerTest : public DeviceTest
{
protected:
    // The raw jobs the file sink received, by queue.
    QList<QPair<QString, QByteArray>> rawJobs() const
    {
        QList<QPair<QString, QByteArray>> jobs;
        for (const auto &job : printers.jobs())
            if (job.file.endsWith(QLatin1String(".raw")))
                jobs.append({job.request.printer, ReadFile(job.file)});
        return jobs;
    }
    QString fontKey(const char *key) const
    {
        return platform::ini::ReadProfileString(QStringLiteral("BonDrucker"), QString::fromLatin1(key), configFile());
    }
};

} // namespace

// A drawer model writes its open code to its own port as one line; the drawer records the
// pulse. A code with items that are no numbers keeps the numbers.
TEST_F(CashDrawerTest, AModelOpensOnItsOwnPort)
{
    vyxtest::PseudoTerminal pty;
    pty.registerAs(3);
    writeConfig("[CashDrawer]\r\nType=Kassenlade (Pin 5)\r\nPort=Com3:\r\n");
    load();
    ASSERT_TRUE(app->CashDrawer()->IsActive());
    app->CashDrawer()->OpenCashDrawer();
    vyxtest::DrawerSimulator drawer;
    drawer.feed(pty.read(7, 5000));
    ASSERT_EQ(drawer.pulses().size(), 1);
    EXPECT_EQ(drawer.pulses().first().pin, 1);
    EXPECT_EQ(drawer.pulses().first().onMs, 50);
    EXPECT_TRUE(drawer.unknown().isEmpty());

    writeDefinition(QStringLiteral("CashDrawer.ini"), "[Kassenlade (Pin 5)]\r\nOpenCode=1; ;x;2\r\n");
    app->CashDrawer()->OpenCashDrawer();
    EXPECT_EQ(pty.read(4, 5000), QByteArray("\x01\x02\r\n"));

    // Without a section the port gets a line end alone; a port that does not open ends quietly.
    app->CashDrawer()->setDrawerType(QStringLiteral("Unbekannte Lade"));
    app->CashDrawer()->OpenCashDrawer();
    EXPECT_EQ(pty.read(2, 5000), QByteArray("\r\n"));
    app->CashDrawer()->setPort(QStringLiteral("Com9:"));
    app->CashDrawer()->OpenCashDrawer();
}

// "Über BON Drucker", in any letter case, opens through the receipt printer's drawer pulse,
// and only while the printer is active.
TEST_F(CashDrawerTest, ThroughTheReceiptPrinter)
{
    vyxtest::PseudoTerminal pty;
    pty.registerAs(2);
    writeConfig("[BonDrucker]\r\nType=Thermodrucker 80 mm (48 Zeichen)\r\nPort=Com2:\r\n[CashDrawer]\r\nType=\xc3\xbc"
                "ber bon drucker\r\n");
    load();
    app->CashDrawer()->OpenCashDrawer();
    vyxtest::ReceiptPrinterSimulator printer;
    printer.feed(pty.read(7, 5000));
    EXPECT_EQ(printer.drawerPulses(), QList<int>{0});
    EXPECT_EQ(printer.lines(), QStringList{}) << "no initialisation, no text";

    writeConfig("[BonDrucker]\r\nType=Deaktiviert\r\nPort=Com2:\r\n[CashDrawer]\r\nType=\xc3\x9c" "ber BON Drucker\r\n");
    load();
    app->CashDrawer()->OpenCashDrawer();
    EXPECT_TRUE(pty.read(1, 200).isEmpty()) << "the printer is switched off";
}

// The printer type of template printing pulses the drawer with a raw job on the queue named
// exactly WinPrinter, else on the current printer; the two font keys are written back.
TEST_F(CashDrawerTest, ThroughAPrinterQueue)
{
    writeConfig("[BonDrucker]\r\nType=Installierter Windows Drucker\r\nWinPrinter=Etiketten\r\n[CashDrawer]\r\n"
                "Type=\xc3\x9c" "ber BON Drucker\r\n");
    load();
    app->CashDrawer()->OpenCashDrawer();
    ASSERT_EQ(rawJobs().size(), 1);
    EXPECT_EQ(rawJobs().at(0).first, QStringLiteral("Etiketten"));
    EXPECT_EQ(rawJobs().at(0).second, QByteArray("\x1b\x70\x00\x19\xfa", 5));
    EXPECT_EQ(fontKey("FontControlName"), QStringLiteral("control"));
    EXPECT_EQ(fontKey("FontControl_OpenCode"), QStringLiteral("ESC p"));

    // A queue of another letter case is no match: the current printer stays the one chosen
    // last. Another open code is read as a code list.
    app->Printer()->setWinPrinter(QStringLiteral("etiketten"));
    platform::ini::WriteProfileString(QStringLiteral("BonDrucker"), QStringLiteral("FontControl_OpenCode"),
                                      QStringLiteral("27;112;1;50;50"), configFile());
    app->CashDrawer()->OpenCashDrawer();
    ASSERT_EQ(rawJobs().size(), 2);
    EXPECT_EQ(rawJobs().at(1).first, QStringLiteral("Etiketten"));
    EXPECT_EQ(rawJobs().at(1).second, QByteArray("\x1b\x70\x01\x32\x32"));

    // A fresh library starts on the default queue.
    app = std::make_unique<CApplication>();
    app->setConfigFileName(configFile());
    load();
    app->Printer()->setWinPrinter(QStringLiteral("Kein Drucker"));
    app->CashDrawer()->OpenCashDrawer();
    ASSERT_EQ(rawJobs().size(), 3);
    EXPECT_EQ(rawJobs().at(2).first, QStringLiteral("Bondrucker"));
}
