#include "RegisterFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CApplication.h>
#include <CColor.h>
#include <CLineDisplay.h>

#include <LineDisplaySimulator.h>
#include <PseudoTerminal.h>
#include <WholeWidgets.h>

#include <QFile>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using registertest::RegisterTest;

// The register's display lines with the shipped display model on COM4, a pseudo-terminal
// with the simulated display at its far end.
class DisplayLinesTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        line.registerAs(4);
        const QString config = env.path(QStringLiteral("OposConfig.ini"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[CostumerDisplay]\r\nType=Kundendisplay (2 x 20 Zeichen)\r\nPort=Com4:\r\n");
        file.close();
        saved = gOpos;
        gOpos = std::make_shared<VyxOposDllExt::CApplication>();
        gOpos->setConfigFileName(config);
        gOpos->LoadConfig();
        kasse = loadKasse();
        kasse->passThrough = true;
    }
    void TearDown() override
    {
        gOpos = saved;
        RegisterTest::TearDown();
    }

    QStringList labels() const
    {
        QStringList texts;
        for (int i = 1; i <= 3; ++i)
            texts << kasse->findChild<QLabel *>(QStringLiteral("lblDisplayText%1").arg(i))->text();
        return texts;
    }
    QStringList shown()
    {
        screen.feed(line.readAvailable());
        return screen.shown();
    }

    std::shared_ptr<VyxOposDllExt::CApplication> saved;
    vyxtest::PseudoTerminal line;
    vyxtest::LineDisplaySimulator screen;
    registertest::KasseDouble *kasse = nullptr;
};

} // namespace

// The three labels always; the customer display the first two lines, only when asked, with its
// port closed again after each output.
TEST_F(DisplayLinesTest, TheLabelsAndOnRequestTheCustomerDisplay)
{
    kasse->DisplayTextOut(QStringLiteral("Bergkäse"), 0, QStringLiteral("9,00"), 1, QStringLiteral("Gesamt: 9,00"), 1, true);
    EXPECT_EQ(labels(), (QStringList{"Bergkäse", "9,00", "Gesamt: 9,00"}));
    const auto *first = kasse->findChild<QLabel *>(QStringLiteral("lblDisplayText1"));
    const auto *second = kasse->findChild<QLabel *>(QStringLiteral("lblDisplayText2"));
    EXPECT_TRUE(first->alignment() & Qt::AlignLeft);
    EXPECT_TRUE(second->alignment() & Qt::AlignRight);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Bergkaese"), QStringLiteral("9,00").rightJustified(20)}));
    EXPECT_EQ(screen.clears(), 1);
    EXPECT_FALSE(gOpos->Display()->IsOpen());

    kasse->DisplayTextOut(QStringLiteral("BAR Zahlung"), 0, QStringLiteral("12,00"), 1, QString(), 1, false);
    EXPECT_EQ(labels(), (QStringList{"BAR Zahlung", "12,00", ""}));
    EXPECT_EQ(shown().first(), QStringLiteral("Bergkaese")) << "the customer display stays as it was";
    EXPECT_EQ(screen.clears(), 1);
}

// A display whose port does not open: the labels change, nothing is shown to the cashier.
TEST_F(DisplayLinesTest, AFailingDisplayLeavesTheLabelsWritten)
{
    gOpos->Display()->setPort(QStringLiteral("Com12:"));
    kasse->DisplayTextOut(QStringLiteral("Kartenzahlung"), 0, QStringLiteral("5,00"), 1, QString(), 1, true);
    EXPECT_EQ(labels(), (QStringList{"Kartenzahlung", "5,00", ""}));
    EXPECT_FALSE(gOpos->Display()->IsOpen());
}

// The tab "Kassiererdisplay" of a shown register in every colour scheme: the labels' text
// stands on the background its colour was chosen for.
TEST_F(RegisterTest, TheCashierDisplayIsReadableInEveryScheme)
{
    setConfig(QStringLiteral("KASSE"), QStringLiteral("AktRegisterView"), QStringLiteral("DISPLAY"));
    registertest::KasseDouble *kasse = showKasse();
    kasse->DisplayTextOut(QStringLiteral("Bergkäse"), 0, QStringLiteral("9,00"), 1, QStringLiteral("Gesamt: 9,00"), 1,
                          false);
    QList<QWidget *> labels;
    for (int i = 1; i <= 3; ++i)
        labels << kasse->findChild<QLabel *>(QStringLiteral("lblDisplayText%1").arg(i));
    ASSERT_TRUE(labels.first()->isVisible());
    for (int scheme = 0; scheme <= 5; ++scheme) {
        SCOPED_TRACE(scheme);
        gColor->setColor(scheme);
        kasse->InitGUI();
        vyxtest::ExpectReadable(labels);
    }
}
