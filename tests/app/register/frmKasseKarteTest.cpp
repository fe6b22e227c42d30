// Card payment at the register with the card terminal on COM3, a pseudo-terminal with a
// simulated ZVT terminal at its far end: a payment the terminal declines, the manual card
// dialog of a terminal that is not logged on, and a payment the terminal accepted whose posting
// then failed (reversal offered while the terminal is open, asked for at the terminal else).
#include "ModalAnswers.h"
#include "SaleFixture.h"

#include "ModalDriver.h"
#include "KartenTerminal.h"

#include "common/BuchungSignatur.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CApplication.h>
#include <CTerminal.h>
#include <CaptionEdit.h>
#include <PseudoTerminal.h>
#include <TickSource.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using registertest::ArtikelDaten;
using registertest::SaleTest;

QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

class FailingSignatur final : public mdlDezuzorurodu50::BuchungSignatur
{
public:
    QString CreateBelegFromBuchung(qint32, bool, const QString &, const QString &) override
    {
        return QStringLiteral("Die Signatureinheit antwortet nicht.");
    }
};

class KarteTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        gTSEActive = false;
        gAskPLZ = false;
        gShowTotalDialog = false;
        zvt = std::make_unique<registertest::KartenTerminal>(env.path(QStringLiteral("OposConfig.ini")));
        // A script left waiting turns into a failed test: the clock runs on by ten minutes
        // once nothing was written for 20 s.
        QObject::connect(&watchdog, &QTimer::timeout, [this] { zvt->now += 600000; });
        QObject::connect(&zvt->simulator, &vyxtest::ZvtTerminalSimulator::registerWrote, &watchdog,
                         qOverload<>(&QTimer::start));
        watchdog.start(20000);
        // The modal windows of a payment: no receipt print; the EC card in the manual dialog;
        // the terminal's receipt number 42 for a reversal.
        modals.set(QStringLiteral("frmPrintDialog"),
                   [](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
        modals.set(QStringLiteral("frmKartenZahlung"), [](QWidget *dialog) {
            QTest::keyPress(dialog, Qt::Key_F2);
            QTest::keyRelease(dialog, Qt::Key_F2);
        });
        modals.set(QStringLiteral("frmStornoZVT"), [](QWidget *dialog) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBelegNr"))->setText(QStringLiteral("42"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });

        ArtikelDaten brot;
        brot.ean = QStringLiteral("4001");
        brot.vk1 = 12.5; // 14,88 gross
        brot.lager = true;
        brot.istBestand = 10;
        artikel(brot);
        enter(QStringLiteral("4001"));
    }
    void TearDown() override
    {
        mdlDezuzorurodu50::SetBuchungSignatur(nullptr);
        zvt.reset();
        SaleTest::TearDown();
    }

    void open()
    {
        accept("06 00 04 73 09 15 08");
        zvt->simulator.send(bytes("06 0F 00"));
        zvt->terminal->TerminalOpen();
        ASSERT_TRUE(zvt->terminal->IsTerminalOpen());
        expectScriptDone();
    }
    // The payment of 14,88 approved by the terminal, its receipt number 42, a Mastercard.
    void approve()
    {
        accept("06 01 07 04 00 00 00 00 14 88");
        zvt->simulator.send(bytes("04 0F 0B 04 00 00 00 00 14 88 87 00 42 8A 06")).send(bytes("06 0F 00"));
    }
    void accept(const char *command) { zvt->simulator.expect(bytes(command)).send(bytes("80 00 00")); }
    void expectScriptDone()
    {
        EXPECT_TRUE(zvt->simulator.waitFinished()) << "the terminal's script did not run to its end";
        EXPECT_TRUE(zvt->simulator.problems().isEmpty()) << zvt->simulator.problems().join(QStringLiteral("; ")).toStdString();
    }

    static qint64 count(ado::Connection &c, const char *sql) { return value(c, QString::fromLatin1(sql)).toLongLong(); }
    void expectSaleOpen(const char *row)
    {
        EXPECT_EQ(count(*gConnection, "SELECT COUNT(*) FROM tbBuchung;"), 0) << row;
        EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbBestellung;"), 1) << row;
        EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbKassiervorgang;"), 0) << row;
        EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='4001';")).toDouble(), 10)
            << row;
    }

    QTimer watchdog;
    registertest::ModalAnswers modals;
    QStringList &shown = modals.shown;
    std::unique_ptr<registertest::KartenTerminal> zvt;
};

const QString Angenommen = QStringLiteral("Die Kartenzahlung wurde angenommen, der Beleg konnte aber nicht gebucht werden.");

} // namespace

// Declined at the terminal and not booked anyway: nothing posted, the sale stays; the display
// showed the card payment.
TEST_F(KarteTest, ADeclinedPaymentLeavesTheSaleOpen)
{
    open();
    accept("06 01 07 04 00 00 00 00 14 88");
    zvt->simulator.send(bytes("06 1E 01 6C"));
    dialogs.expectMessage(QStringLiteral("Abbruch am EC-Terminal..."),
                          QStringLiteral("Möchten Sie die Zahlung jetzt als Kartenzahlung im Kassensystem verbuchen?"),
                          platform::ui::vbNo);
    kasse->cmdKarte_Click();
    expectScriptDone();
    expectSaleOpen("declined");
    EXPECT_TRUE(kasse->customerDisplay.contains(QStringLiteral("Kartenzahlung|14,88")));
    EXPECT_FALSE(shown.contains(QStringLiteral("frmPrintDialog")));
}

// A terminal that is configured but not logged on: the cashier is told that it is not
// available; declining the booking by hand leaves the sale open, choosing it lets the manual
// card dialog take the card kind, and the sale is posted as a card payment, its stock taken
// and the sale emptied. Without a configured terminal the manual dialog comes at once.
TEST_F(KarteTest, WithoutAnOpenTerminalTheCashierChoosesTheManualBooking)
{
    const QString nichtDa = QStringLiteral("Ihr EC-Terminal steht im Moment nicht zur Verfügung.");
    ASSERT_FALSE(zvt->terminal->IsTerminalOpen());
    dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."), nichtDa, platform::ui::vbNo);
    kasse->cmdKarte_Click();
    EXPECT_TRUE(shown.isEmpty());
    expectSaleOpen("declined by hand");

    const struct
    {
        bool configured;
        const char *row;
    } cases[] = {{true, "booked by hand"}, {false, "stand-alone terminal"}};
    for (const auto &c : cases) {
        if (!c.configured) {
            QFile file(gOpos->ConfigFileName());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[EC-Terminal]\r\nType=Deaktiviert\r\nPort=Com3:\r\n");
            file.close();
            gOpos->LoadConfig();
            ASSERT_FALSE(zvt->terminal->IsActive());
            gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=10 WHERE EAN='4001';"));
            enter(QStringLiteral("4001"));
        }
        shown.clear();
        if (c.configured)
            dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."), nichtDa, platform::ui::vbYes);
        kasse->cmdKarte_Click();
        EXPECT_EQ(dialogs.pending(), 0u) << c.row;
        EXPECT_EQ(shown, (QStringList{QStringLiteral("frmKartenZahlung"), QStringLiteral("frmPrintDialog")})) << c.row;
        ASSERT_EQ(count(*gConnection, "SELECT COUNT(*) FROM tbBuchung;"), 1) << c.row;
        EXPECT_EQ(value(QStringLiteral("SELECT ZahlArt FROM tbBuchung;")).toString(), QStringLiteral("KARTE"));
        EXPECT_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung;")).toDouble(), 14.88);
        EXPECT_EQ(value(QStringLiteral("SELECT Gegeben FROM tbBuchung;")).toDouble(), 14.88);
        EXPECT_EQ(value(QStringLiteral("SELECT RueckGeld FROM tbBuchung;")).toDouble(), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='4001';")).toDouble(), 9);
        EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbBestellung;"), 0);
        EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbKassiervorgang;"), 0);
        EXPECT_EQ(zvt->terminal->KartenName(), QStringLiteral("EC-Karte"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
    }
}

// Accepted by the terminal, then the booking fails (the signing refuses): nothing is posted,
// and the money is dealt with. With the terminal open the reversal is offered: Yes reverses
// the payment at the terminal, No leaves it; without an open terminal (manual dialog) the
// cashier is told to reverse it there.
TEST_F(KarteTest, AnAcceptedPaymentWhosePostingFailsIsReversedOrReported)
{
    mdlDezuzorurodu50::SetBuchungSignatur(std::make_shared<FailingSignatur>());

    const struct
    {
        bool terminalOpen;
        int answer;
        const char *row;
    } cases[] = {
        {true, platform::ui::vbYes, "reversed at once"},
        {true, platform::ui::vbNo, "left to the cashier"},
        {false, platform::ui::vbOK, "manual dialog"},
    };
    for (const auto &c : cases) {
        if (c.terminalOpen && !zvt->terminal->IsTerminalOpen())
            open();
        if (!c.terminalOpen && zvt->terminal->IsTerminalOpen()) {
            accept("06 02 00");
            zvt->terminal->TerminalClose();
            expectScriptDone();
        }
        shown.clear();
        if (c.terminalOpen)
            approve();
        else
            dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."),
                                  QStringLiteral("Möchten Sie die Kartenzahlung ohne Terminal von Hand buchen?"),
                                  platform::ui::vbYes);
        dialogs.expectMessage(QStringLiteral("Die Signatureinheit antwortet nicht."));
        if (c.terminalOpen) {
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  Angenommen + QStringLiteral("\r\n\r\nMöchten Sie die Kartenzahlung jetzt stornieren?"),
                                  c.answer);
            if (c.answer == platform::ui::vbYes) {
                accept("06 30 06 73 09 15 87 00 42");
                zvt->simulator.send(bytes("04 0F 06 87 00 43 8A 06")).send(bytes("06 0F 00"));
            }
        } else {
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  Angenommen + QStringLiteral("\r\n\r\nBitte stornieren Sie die Kartenzahlung am Terminal."),
                                  platform::ui::vbOK);
        }
        kasse->cmdKarte_Click();
        expectScriptDone();
        expectSaleOpen(c.row);
        EXPECT_EQ(shown.contains(QStringLiteral("frmStornoZVT")), c.answer == platform::ui::vbYes) << c.row;
        EXPECT_FALSE(shown.contains(QStringLiteral("frmPrintDialog"))) << c.row;
        EXPECT_TRUE(kasse->messages.contains(QStringLiteral("Buchung konnte nicht erstellt werden."))) << c.row;
    }
    // The reversal reached the terminal once, with the receipt number of the payment.
    int reversals = 0;
    for (const QByteArray &m : zvt->simulator.registerMessages())
        reversals += m.startsWith(bytes("06 30")) ? 1 : 0;
    EXPECT_EQ(reversals, 1);
}
