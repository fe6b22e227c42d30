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
#include "output/KassenAbschlussFigures.h"
#include "shell/frmMDIMain.h"

#include <CApplication.h>
#include <CTerminal.h>
#include <GermanFormat.h>
#include <CaptionEdit.h>
#include <DataGrid.h>
#include <Field.h>
#include <PseudoTerminal.h>
#include <Recordset.h>
#include <TickSource.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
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

    // The terminal's status information of a transaction: result code, amount (twelve BCD digits
    // of cents), its receipt number (four BCD digits), a Mastercard.
    static QByteArray statusInfo(const char *result, const char *amount, const char *receipt)
    {
        const QByteArray data = bytes("27") + bytes(result) + bytes("04") + bytes(amount) + bytes("87") + bytes(receipt)
                                + bytes("8A 06");
        return bytes("04 0F") + char(data.size()) + data;
    }
    // The sale on the screen paid by card: the terminal takes amount, approves it under its
    // receipt number and completes; the receipt's BuchungID.
    qint32 karteBezahlt(const char *amount, const char *receipt)
    {
        zvt->simulator.expect(bytes("06 01 07 04") + bytes(amount)).send(bytes("80 00 00"));
        zvt->simulator.send(statusInfo("00", amount, receipt)).send(bytes("06 0F 00"));
        kasse->cmdKarte_Click();
        expectScriptDone();
        return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt();
    }
    // Cancels the receipt from the journal ("Falsch" as the reason), the terminal's receipt number
    // typed into the reversal dialog.
    void imJournalStornieren(qint32 buchungID, const QString &terminalBeleg)
    {
        imJournalStornieren(buchungID, QStringList{terminalBeleg});
    }
    // The same with a number typed each time the dialog's field is open for one, in turn; once
    // they are all typed, the dialog is confirmed with the number it shows.
    void imJournalStornieren(qint32 buchungID, const QStringList &terminalBelege)
    {
        modals.set(QStringLiteral("frmSetBelegStorno"), [](QWidget *dialog) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevStornoText"))->setText(QStringLiteral("Falsch"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        auto offen = std::make_shared<QStringList>(terminalBelege);
        modals.set(QStringLiteral("frmStornoZVT"), [offen](QWidget *dialog) {
            auto *feld = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBelegNr"));
            if (!offen->isEmpty() && feld->isEnabled())
                feld->setText(offen->takeFirst());
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        kasse->LoadKasseBuchungen();
        auto *grid = kasse->findChild<platform::ui::DataGrid *>(QStringLiteral("sevJornal"));
        const int row = grid->FindRow(QStringLiteral("BuchungID"), QString::number(buchungID));
        ASSERT_GT(row, 0) << "receipt " << buchungID << " is not in the journal";
        grid->setRow(row);
        kasse->cmdJornalStorno_Click();
    }
    bool storniert(qint32 buchungID)
    {
        return value(QStringLiteral("SELECT IsStorniert FROM tbBuchung WHERE BuchungID=?;"), {buchungID}).toBool();
    }
    // The open till period's X figures: card receipts and their sum, cancellations and theirs.
    struct XFiguren
    {
        qint32 karten;
        Currency karte;
        qint32 stornos;
        Currency storno;
    };
    XFiguren xBericht()
    {
        const qint32 periode = kasse->RS_KassenAbschluss->Fields(QStringLiteral("AbschlussID")).Value().toInt();
        EXPECT_TRUE(FillStruktur_KassenAbschluss(periode, false));
        return {gKassenAbschluss.KarteAnzahl, gKassenAbschluss.KarteBrutto, gKassenAbschluss.StornosAnzahl,
                gKassenAbschluss.Stornos};
    }
    // The frames the register sent to the terminal that begin with the command.
    int sent(const char *command) const
    {
        int n = 0;
        for (const QByteArray &m : zvt->simulator.registerMessages())
            n += m.startsWith(bytes(command)) ? 1 : 0;
        return n;
    }
    static Currency euro(const char *text) { return *GermanFormat::CCur(QString::fromUtf8(text)); }

    static qint64 count(ado::Connection &c, const char *sql) { return value(c, QString::fromLatin1(sql)).toLongLong(); }
    void expectSaleOpen(const char *row)
    {
        EXPECT_EQ(count(*gConnection, "SELECT COUNT(*) FROM tbBuchung;"), 0) << row;
        EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbBestellung;"), 1) << row;
        EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbKassiervorgang;"), 0) << row;
        EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='4001';")).toDouble(), 10)
            << row;
    }
    // The terminal approves `approved` (twelve BCD digits) for the payment of `asked` under its
    // receipt, completes, and reverses the receipt when the dialog sends the reversal
    // (reported made under its number `reversal`); inReversal runs before the reversal's
    // completion.
    void anderenBetragGenehmigen(const char *asked, const char *approved, const char *receipt, const char *reversal,
                                 const std::function<void()> &inReversal = {})
    {
        zvt->simulator.expect(bytes("06 01 07 04") + bytes(asked)).send(bytes("80 00 00"));
        zvt->simulator.send(statusInfo("00", approved, receipt)).send(bytes("06 0F 00"));
        zvt->simulator.expect(bytes("06 30 06 73 09 15 87") + bytes(receipt)).send(bytes("80 00 00"));
        zvt->simulator.send(statusInfo("00", approved, reversal));
        if (inReversal)
            zvt->simulator.then(inReversal);
        zvt->simulator.send(bytes("06 0F 00"));
    }
    // The sale open, nothing left unsettled, no card payment in the X figures.
    void expectNothingBooked(const char *row)
    {
        expectSaleOpen(row);
        EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbKartenVorgang;"), 0) << row;
        EXPECT_EQ(xBericht().karten, 0) << row;
    }

    // The Z closing's dialogs answered: 0,00 counted, no withdrawal to the bank. The open
    // period's AbschlussID.
    qint32 zAbschlussDialoge()
    {
        modals.set(QStringLiteral("frmKasseKassenAbschluss"), [](QWidget *dialog) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBestand"))->setText(QStringLiteral("0,00"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        dialogs.expectMessage(QStringLiteral("Bankentnahme"), QStringLiteral("Entnahme an die Bank"), platform::ui::vbNo);
        return kasse->RS_KassenAbschluss->Fields(QStringLiteral("AbschlussID")).Value().toInt();
    }
    // The Z closing with the terminal's end of day, which completes; the closing signs the
    // cashier off, and the terminal with him. The closed period's AbschlussID.
    qint32 zAbschliessen()
    {
        const qint32 periode = zAbschlussDialoge();
        accept("06 50 03 73 09 15");
        zvt->simulator.send(bytes("06 0F 00"));
        accept("06 02 00");
        kasse->KassenAbschluss(true);
        kasse = nullptr;
        expectScriptDone();
        EXPECT_EQ(dialogs.pending(), 0u);
        return periode;
    }
    // A printed, unpaid invoice of 50,00 (number nr); its BuchungID.
    qint32 rechnung(qint32 nr)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Name, Brutto, IsGedruckt, IsVerbucht, "
                                            "IsStorniert, AbschlussID) VALUES (?, 'RG', 'Meier', 50, -1, 0, 0, 0);"),
                             {nr});
        return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt();
    }
    // The invoice's payment at the register ("KARTE" in its dialog), its number typed.
    void rechnungMitKarte(qint32 nr)
    {
        modals.set(QStringLiteral("frmInputBox"), [nr](QWidget *dialog) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevEingabe"))->setText(QString::number(nr));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        modals.set(QStringLiteral("frmKasseRechnungsZahlung"),
                   [](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdKarte")); });
        kasse->RechnungToKasse();
    }
    bool bezahlt(qint32 buchungID)
    {
        return value(QStringLiteral("SELECT IsVerbucht FROM tbBuchung WHERE BuchungID=?;"), {buchungID}).toBool();
    }
    QString terminalBeleg(qint32 buchungID)
    {
        return value(QStringLiteral("SELECT TerminalBelegNr FROM tbKartenZahlung WHERE BuchungID=?;"), {buchungID}).toString();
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

// The terminal approves the sale's amount (status information with result 00 and its receipt
// number) and then never completes: the line dropped, the terminal went off. Once the register
// has waited its 120 s for the completion, the sale is booked as the card payment the terminal
// made, once, and nothing is asked; the X report counts what the terminal took. A refusal in
// the status information, or a silence after a former transaction's approval, is no approval
// of this sale: the question of an unsuccessful payment follows ("Nein" leaves the sale open).
TEST_F(KarteTest, AnApprovalWhoseCompletionNeverComesIsBookedAsPaidOnce)
{
    open();
    const struct
    {
        const char *row;
        QByteArray statusInfo; // empty: none in this payment
        bool booked;
    } cases[] = {
        {"declined in the status information", statusInfo("05", "00 00 00 00 14 88", "01 01"), false},
        {"silent after the former approval", {}, false},
        {"approved, completion lost", statusInfo("00", "00 00 00 00 14 88", "01 02"), true},
    };
    int payments = 0;
    for (const auto &c : cases) {
        accept("06 01 07 04 00 00 00 00 14 88");
        zvt->simulator.send(bytes("04 FF 01 0E"));
        if (!c.statusInfo.isEmpty())
            zvt->simulator.send(c.statusInfo);
        zvt->simulator.advanceClock(120000);
        if (!c.booked)
            dialogs.expectMessage(QStringLiteral("Abbruch am EC-Terminal..."),
                                  QStringLiteral("Möchten Sie die Zahlung jetzt als Kartenzahlung im Kassensystem verbuchen?"),
                                  platform::ui::vbNo);
        kasse->cmdKarte_Click();
        ++payments;
        expectScriptDone();
        EXPECT_EQ(dialogs.pending(), 0u) << c.row;
        if (!c.booked)
            expectSaleOpen(c.row);
    }
    // Booked once, as a card sale, the terminal's card and receipt number kept; the sale is gone
    // from the screen and its stock taken, so that no second payment can start for it.
    ASSERT_EQ(count(*gConnection, "SELECT COUNT(*) FROM tbBuchung;"), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT ZahlArt FROM tbBuchung;")).toString(), QStringLiteral("KARTE"));
    EXPECT_EQ(zvt->terminal->KartenName(), QStringLiteral("Mastercard"));
    EXPECT_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung;")).toCurrency(), euro("14,88"));
    EXPECT_EQ(zvt->terminal->BelegNr(), QStringLiteral("102"));
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='4001';")).toDouble(), 9);
    EXPECT_TRUE(shown.contains(QStringLiteral("frmPrintDialog")));
    // Three payment frames went out, one per try; the terminal approved one, the register books one.
    EXPECT_EQ(sent("06 01"), payments);
    const XFiguren x = xBericht();
    EXPECT_EQ(x.karten, 1);
    EXPECT_EQ(x.karte, euro("14,88"));
    EXPECT_EQ(x.stornos, 0);
}

// The register keeps what the terminal reported for each card payment. Receipt 2 (8,49,
// terminal receipt 103) cancelled with the number of receipt 1 (14,88, 101) typed: refused
// before anything reaches the terminal, the dialog then offers 103, and the reversal of 103
// gives back 8,49 and cancels receipt 2. A receipt paid before the register kept the
// terminal's number (its row removed here) refuses 103, which the register keeps for receipt
// 2's cancellation, and keeps another typed number with the amount check: 104 typed for
// receipt 1 reverses 8,49, and receipt 1 stays as it was, the cashier told what the terminal
// gave back and under which numbers.
TEST_F(KarteTest, AReversalGoesOnlyToTheReceiptsOwnPayment)
{
    ArtikelDaten kaffee;
    kaffee.ean = QStringLiteral("4003");
    kaffee.vk1 = 8.49 / 1.19;
    artikel(kaffee);
    open();
    const qint32 beleg1 = karteBezahlt("00 00 00 00 14 88", "01 01");
    enter(QStringLiteral("4003"));
    const qint32 beleg2 = karteBezahlt("00 00 00 00 08 49", "01 03");
    ASSERT_NE(beleg1, beleg2);
    ASSERT_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=?;"), {beleg2}).toCurrency(), euro("8,49"));
    EXPECT_EQ(value(QStringLiteral("SELECT TerminalBelegNr FROM tbKartenZahlung WHERE BuchungID=?;"), {beleg1}).toString(),
              QStringLiteral("101"));
    EXPECT_EQ(value(QStringLiteral("SELECT Betrag FROM tbKartenZahlung WHERE BuchungID=?;"), {beleg2}).toCurrency(),
              euro("8,49"));
    EXPECT_EQ(value(QStringLiteral("SELECT KartenName FROM tbKartenZahlung WHERE BuchungID=?;"), {beleg2}).toString(),
              QStringLiteral("Mastercard"));

    dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."),
                          QStringLiteral("Die Beleg-Nr. 101 gehört nicht zu dieser Kartenzahlung: das EC-Terminal hat sie "
                                         "unter der Beleg-Nr. 103 gebucht."),
                          platform::ui::vbOK);
    accept("06 30 06 73 09 15 87 01 03");
    zvt->simulator.send(statusInfo("00", "00 00 00 00 08 49", "01 05")).send(bytes("06 0F 00"));
    imJournalStornieren(beleg2, QStringLiteral("101"));
    // The journal's handler typed 101 once; after the refusal the dialog offered 103.
    expectScriptDone();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(storniert(beleg2));
    EXPECT_FALSE(storniert(beleg1));
    EXPECT_EQ(sent("06 30"), 1) << "nothing went out for the other receipt's number";

    gConnection->Execute(QStringLiteral("DELETE FROM tbKartenZahlung WHERE BuchungID=?;"), {beleg1});
    dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."),
                          QStringLiteral("Die Beleg-Nr. 103 des EC-Terminals gehört zur Kartenzahlung von Beleg Nr."),
                          platform::ui::vbOK);
    accept("06 30 06 73 09 15 87 01 04");
    zvt->simulator.send(statusInfo("00", "00 00 00 00 08 49", "01 06")).send(bytes("06 0F 00"));
    dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."),
                          QStringLiteral("Das EC-Terminal hat 8,49 € zurückgebucht (Beleg-Nr. 104, Storno-Beleg-Nr. 106), "
                                         "die zu stornierende Kartenzahlung lautet aber über 14,88 €."),
                          platform::ui::vbOK);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Der Beleg wurde nicht storniert."),
                          platform::ui::vbOK);
    shown.clear();
    imJournalStornieren(beleg1, QStringList{QStringLiteral("103"), QStringLiteral("104")});
    expectScriptDone();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(storniert(beleg1));
    EXPECT_FALSE(shown.contains(QStringLiteral("frmPrintDialog"))) << "no cancellation receipt";
    const XFiguren x = xBericht();
    EXPECT_EQ(x.karten, 1);
    EXPECT_EQ(x.karte, euro("14,88"));
    EXPECT_EQ(x.stornos, 1);
    EXPECT_EQ(x.storno, euro("8,49"));
    EXPECT_EQ(sent("06 30"), 2);
}

// Abbrechen while the terminal works, at the register. Before the approval, an abort the
// terminal accepts ends the payment ("Nein": the sale stays open). After the approval of 14,88
// (receipt 116) the line drops: the dialog has no Abbrechen any more, and once the terminal's
// time is up the sale is booked once, with its line; the terminal took 14,88 once, X counts it.
// With the dialog on the screen all along, nothing else could pay the sale meanwhile.
TEST_F(KarteTest, AbbrechenWhileTheTerminalWorksNeverChargesTwice)
{
    open();
    accept("06 01 07 04 00 00 00 00 14 88");
    zvt->simulator.send(bytes("04 FF 01 0A")).then([] {
        QTimer::singleShot(0, [] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                vyxtest::click(dialog, QStringLiteral("cmdCancel"));
        });
    });
    accept("06 B0 00");
    dialogs.expectMessage(QStringLiteral("Abbruch am EC-Terminal..."),
                          QStringLiteral("Möchten Sie die Zahlung jetzt als Kartenzahlung im Kassensystem verbuchen?"),
                          platform::ui::vbNo);
    kasse->cmdKarte_Click();
    expectScriptDone();
    expectSaleOpen("aborted before the approval");

    bool cancelEnabled = true;
    accept("06 01 07 04 00 00 00 00 14 88");
    zvt->simulator.send(statusInfo("00", "00 00 00 00 14 88", "01 16"))
        .advanceClock(4000)
        .then([&cancelEnabled] {
            QWidget *dialog = QApplication::activeModalWidget();
            cancelEnabled = dialog && vyxtest::control<QWidget>(dialog, QStringLiteral("cmdCancel"))->isEnabled();
            if (dialog)
                vyxtest::click(dialog, QStringLiteral("cmdCancel"));
        })
        .advanceClock(120000);
    kasse->cmdKarte_Click();
    expectScriptDone();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(cancelEnabled);
    EXPECT_EQ(sent("06 B0"), 1) << "no abort after the approval";
    EXPECT_EQ(sent("06 01"), 2);
    ASSERT_EQ(count(*gConnection, "SELECT COUNT(*) FROM tbBuchung;"), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung;")).toCurrency(), euro("14,88"));
    EXPECT_EQ(count(*gConnection, "SELECT COUNT(*) FROM tbBuchungDetail;"), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT TerminalBelegNr FROM tbKartenZahlung;")).toString(), QStringLiteral("116"));
    EXPECT_EQ(lineCount(), 0);
    const XFiguren x = xBericht();
    EXPECT_EQ(x.karten, 1);
    EXPECT_EQ(x.karte, euro("14,88"));
}

// Receipt 1 paid by card under the terminal's 110; receipt 2's status lost and the payment
// booked by hand without the terminal's number. Its cancellation with 110 typed is refused
// before anything is sent (110 is receipt 1's), and 119, typed then, is reversed: receipt 2 is
// cancelled, receipt 1 stays as it was. Receipt 3 booked by hand with the terminal's 121 given
// keeps it, and its cancellation offers 121 and reverses it.
TEST_F(KarteTest, ATypedReversalNumberOfAnotherReceiptIsRefused)
{
    open();
    const qint32 beleg1 = karteBezahlt("00 00 00 00 14 88", "01 10");
    const QString prompt = QStringLiteral("Geben Sie die Beleg-Nr. ein, unter der das EC-Terminal die Zahlung gebucht hat.");
    const auto vonHand = [&](const std::optional<QString> &nummer) {
        enter(QStringLiteral("4001"));
        accept("06 01 07 04 00 00 00 00 14 88");
        zvt->simulator.advanceClock(120000);
        dialogs.expectMessage(QStringLiteral("Abbruch am EC-Terminal..."),
                              QStringLiteral("Möchten Sie die Zahlung jetzt als Kartenzahlung im Kassensystem verbuchen?"),
                              platform::ui::vbYes)
            .expectInput(prompt, nummer);
        kasse->cmdKarte_Click();
        expectScriptDone();
        EXPECT_EQ(dialogs.pending(), 0u);
        return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt();
    };
    const qint32 beleg2 = vonHand(std::nullopt);
    ASSERT_NE(beleg2, beleg1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbKartenZahlung WHERE BuchungID=?;"), {beleg2}).toInt(), 0);

    dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."),
                          QStringLiteral("Die Beleg-Nr. 110 des EC-Terminals gehört zur Kartenzahlung von Beleg Nr. 1."),
                          platform::ui::vbOK);
    accept("06 30 06 73 09 15 87 01 19");
    zvt->simulator.send(statusInfo("00", "00 00 00 00 14 88", "01 20")).send(bytes("06 0F 00"));
    imJournalStornieren(beleg2, QStringList{QStringLiteral("110"), QStringLiteral("119")});
    expectScriptDone();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(storniert(beleg2));
    EXPECT_FALSE(storniert(beleg1));
    EXPECT_EQ(sent("06 30"), 1) << "only 119 went to the terminal";

    const qint32 beleg3 = vonHand(QStringLiteral("121"));
    EXPECT_EQ(terminalBeleg(beleg3), QStringLiteral("121"));
    accept("06 30 06 73 09 15 87 01 21");
    zvt->simulator.send(statusInfo("00", "00 00 00 00 14 88", "01 22")).send(bytes("06 0F 00"));
    imJournalStornieren(beleg3, QStringList());
    expectScriptDone();
    EXPECT_EQ(sent("06 30 06 73 09 15 87 01 21"), 1) << "the kept number offered and sent";
    EXPECT_TRUE(storniert(beleg3));
    EXPECT_FALSE(storniert(beleg1));
}

// 5,00 approved and completed for a sale of 14,88 (a partial approval): the cashier is told
// both amounts, the terminal reverses its receipt 117 at once, and nothing is booked; the sale
// stays open for another payment.
TEST_F(KarteTest, AnotherAmountApprovedIsNeverBookedAsTheSale)
{
    open();
    anderenBetragGenehmigen("00 00 00 00 14 88", "00 00 00 00 05 00", "01 17", "01 18");
    dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."),
                          QStringLiteral("Das EC-Terminal hat 5,00 € genehmigt (Beleg-Nr. 117), zu zahlen sind aber 14,88 €."),
                          platform::ui::vbOK);
    dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."),
                          QStringLiteral("Die Zahlung über 5,00 € (Beleg-Nr. 117) wurde am EC-Terminal storniert."),
                          platform::ui::vbOK);
    kasse->cmdKarte_Click();
    expectScriptDone();
    EXPECT_EQ(dialogs.pending(), 0u);
    expectNothingBooked("another amount");
}

// An invoice paid by card at the register, as a sale's card payment: written down in Order.mdb
// while the terminal works, the terminal's receipt 121 kept with the invoice. Its cancellation
// in the journal with another number typed (101) is refused before anything is sent, and 121
// is reversed. Paid again (123) and cancelled again, the reversal goes to 123: the former
// payment's number stays with the receipt of its cancellation.
TEST_F(KarteTest, AnInvoicePaidByCardIsReversedOnlyUnderItsOwnNumber)
{
    open();
    const qint32 rg = rechnung(12);
    qint64 unterwegs = -1;
    accept("06 01 07 04 00 00 00 00 50 00");
    zvt->simulator.send(statusInfo("00", "00 00 00 00 50 00", "01 21"))
        .then([&unterwegs, rg] {
            unterwegs = value(*gOrderConnection,
                              QStringLiteral("SELECT COUNT(*) FROM tbKartenVorgang WHERE Art='RECHNUNG' AND BuchungID=? "
                                             "AND BelegNr=12 AND Betrag=50 AND TerminalBelegNr='121';"),
                              {rg})
                            .toLongLong();
        })
        .send(bytes("06 0F 00"));
    rechnungMitKarte(12);
    expectScriptDone();
    EXPECT_EQ(unterwegs, 1) << "the payment was on disk while the terminal worked";
    ASSERT_TRUE(bezahlt(rg));
    EXPECT_EQ(value(QStringLiteral("SELECT ZahlArt FROM tbBuchung WHERE BuchungID=?;"), {rg}).toString(),
              QStringLiteral("KARTE"));
    EXPECT_EQ(terminalBeleg(rg), QStringLiteral("121"));
    EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbKartenVorgang;"), 0);

    dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."),
                          QStringLiteral("Die Beleg-Nr. 101 gehört nicht zu dieser Kartenzahlung: das EC-Terminal hat sie "
                                         "unter der Beleg-Nr. 121 gebucht."),
                          platform::ui::vbOK);
    accept("06 30 06 73 09 15 87 01 21");
    zvt->simulator.send(statusInfo("00", "00 00 00 00 50 00", "01 22")).send(bytes("06 0F 00"));
    imJournalStornieren(rg, QStringLiteral("101"));
    expectScriptDone();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(bezahlt(rg)) << "the invoice is open again";
    EXPECT_EQ(sent("06 30"), 1);

    accept("06 01 07 04 00 00 00 00 50 00");
    zvt->simulator.send(statusInfo("00", "00 00 00 00 50 00", "01 23")).send(bytes("06 0F 00"));
    rechnungMitKarte(12);
    expectScriptDone();
    ASSERT_TRUE(bezahlt(rg));
    EXPECT_EQ(terminalBeleg(rg), QStringLiteral("123"));
    accept("06 30 06 73 09 15 87 01 23");
    zvt->simulator.send(statusInfo("00", "00 00 00 00 50 00", "01 24")).send(bytes("06 0F 00"));
    imJournalStornieren(rg, QStringLiteral("123"));
    expectScriptDone();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(bezahlt(rg));
    EXPECT_EQ(sent("06 30"), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbKartenZahlung WHERE TerminalBelegNr IN ('121', '123') AND "
                                   "BuchungID<>?;"),
                    {rg})
                  .toInt(),
              2)
        << "each cancelled payment's number stays with its cancellation's receipt";
    EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbBestellung;"), 1) << "the sale on the screen untouched";
}

// The program killed while the terminal works: what Order.mdb holds at that moment (its
// committed state, copied while the command waits) is what the next start finds. The run
// itself then ends without booking (the terminal's own abort), and the copy is put back in
// place of the station's Order.mdb, the main database as the kill left it.
class KarteKillTest : public KarteTest
{
protected:
    QString orderFile() const { return QDir(gFirmenPath).filePath(QStringLiteral("Order.mdb")); }
    // The state a kill now leaves: Order.mdb as committed, copied aside.
    void killNow()
    {
        QFile::remove(m_copy);
        gOrderConnection->Execute(QStringLiteral("VACUUM INTO ?;"), {m_copy});
    }
    // The program started again on the state of the kill.
    void restart()
    {
        closeCompany();
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(orderFile() + QString::fromLatin1(suffix));
        ASSERT_TRUE(QFile::copy(m_copy, orderFile()));
        QFile(orderFile()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        reopenCompany();
    }
    // Invoice 12 (50,00) paid by card: the terminal approves under receipt and the program is
    // killed before the completion; the run itself then ends with the terminal's abort ("Nein"),
    // the invoice unpaid, and the next start's question is answered "Abbrechen". Its BuchungID.
    qint32 rechnungGenehmigtBeimKill(const char *receipt)
    {
        const qint32 rg = rechnung(12);
        accept("06 01 07 04 00 00 00 00 50 00");
        zvt->simulator.send(statusInfo("00", "00 00 00 00 50 00", receipt))
            .then([this] { killNow(); })
            .send(bytes("06 1E 01 6C"));
        dialogs.expectMessage(QStringLiteral("Abbruch am EC-Terminal..."),
                              QStringLiteral("Möchten Sie die Zahlung jetzt als Kartenzahlung im Kassensystem verbuchen?"),
                              platform::ui::vbNo);
        rechnungMitKarte(12);
        expectScriptDone();
        EXPECT_FALSE(bezahlt(rg));
        EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbKartenVorgang;"), 0) << "settled by the run itself";
        dialogs.expectMessage(QStringLiteral("Offene Kartenzahlung am EC-Terminal..."), RechnungOffen, platform::ui::vbCancel);
        restart();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_FALSE(bezahlt(rg));
        return rg;
    }
    const QString RechnungOffen = QStringLiteral("Die Kartenzahlung der Rechnung Nr. 12 über 50,00 €");
    const QString m_copy = env.path(QStringLiteral("OrderBeimKill.mdb"));
};

// 14,88 by card; the terminal approves (receipt 108) and the program is killed before the
// completion. The next start says what is open and what the terminal reported, and asks
// before anything is charged: "Abbrechen" leaves it, and F11 asks again instead of charging;
// "Ja" books the sale as the card payment the terminal made, its number kept with the receipt.
// The terminal charged once, the register books once.
TEST_F(KarteKillTest, APaymentInFlightWhenTheProgramEndsIsSettledAtTheNextStart)
{
    open();
    accept("06 01 07 04 00 00 00 00 14 88");
    zvt->simulator.send(statusInfo("00", "00 00 00 00 14 88", "01 08"))
        .then([this] { killNow(); })
        .send(bytes("06 1E 01 6C"));
    dialogs.expectMessage(QStringLiteral("Abbruch am EC-Terminal..."),
                          QStringLiteral("Möchten Sie die Zahlung jetzt als Kartenzahlung im Kassensystem verbuchen?"),
                          platform::ui::vbNo);
    kasse->cmdKarte_Click();
    expectScriptDone();
    expectSaleOpen("the run that was killed");
    EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbKartenVorgang;"), 0) << "settled by the run itself";

    const QString offen = QStringLiteral("Eine Kartenzahlung über 14,88 €");
    const QString gemeldet = QStringLiteral("Das EC-Terminal meldete zuletzt: genehmigt über 14,88 €, Beleg-Nr. 108.");
    dialogs.expectMessage(QStringLiteral("Offene Kartenzahlung am EC-Terminal..."), offen, platform::ui::vbCancel);
    restart();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(dialogs.requests().back().text.contains(gemeldet)) << dialogs.requests().back().text.toStdString();
    expectSaleOpen("left for later");

    dialogs.expectMessage(QStringLiteral("Offene Kartenzahlung am EC-Terminal..."), offen, platform::ui::vbCancel);
    kasse->cmdKarte_Click();
    EXPECT_EQ(dialogs.pending(), 0u);
    expectSaleOpen("F11 asks again");
    dialogs.expectMessage(QStringLiteral("Offene Kartenzahlung am EC-Terminal..."), offen, platform::ui::vbYes);
    kasse->cmdKarte_Click();
    EXPECT_EQ(dialogs.pending(), 0u);

    EXPECT_EQ(sent("06 01"), 1) << "the terminal charged once";
    ASSERT_EQ(count(*gConnection, "SELECT COUNT(*) FROM tbBuchung;"), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT ZahlArt FROM tbBuchung;")).toString(), QStringLiteral("KARTE"));
    EXPECT_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung;")).toCurrency(), euro("14,88"));
    EXPECT_EQ(count(*gConnection, "SELECT COUNT(*) FROM tbBuchungDetail;"), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT TerminalBelegNr FROM tbKartenZahlung;")).toString(), QStringLiteral("108"));
    EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbBestellung;"), 0);
    EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbKartenVorgang;"), 0);
    const XFiguren x = xBericht();
    EXPECT_EQ(x.karten, 1);
    EXPECT_EQ(x.karte, euro("14,88"));
}

// Invoice 12 (50,00) paid by card; the terminal approves (receipt 131) and the program is
// killed before the completion. The next start names the invoice and what the terminal
// reported: "Abbrechen" leaves it, and the invoice payment asks again before its number is
// asked for; "Ja" books invoice 12 as paid by card, 131 kept with it, the sale on the screen
// untouched. Its cancellation then reverses 131. The terminal charged once.
TEST_F(KarteKillTest, AnInvoicesCardPaymentInFlightWhenTheProgramEndsIsSettledAtTheNextStart)
{
    open();
    const qint32 rg = rechnungGenehmigtBeimKill("01 31");
    const QString offen = RechnungOffen;
    EXPECT_TRUE(dialogs.requests().back().text.contains(
        QStringLiteral("Das EC-Terminal meldete zuletzt: genehmigt über 50,00 €, Beleg-Nr. 131.")))
        << dialogs.requests().back().text.toStdString();

    shown.clear();
    dialogs.expectMessage(QStringLiteral("Offene Kartenzahlung am EC-Terminal..."), offen, platform::ui::vbCancel);
    rechnungMitKarte(12);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(bezahlt(rg));
    dialogs.expectMessage(QStringLiteral("Offene Kartenzahlung am EC-Terminal..."), offen, platform::ui::vbYes);
    rechnungMitKarte(12);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(shown.contains(QStringLiteral("frmInputBox"))) << "no payment was started";

    EXPECT_EQ(sent("06 01"), 1) << "the terminal charged once";
    ASSERT_TRUE(bezahlt(rg));
    EXPECT_EQ(value(QStringLiteral("SELECT ZahlArt FROM tbBuchung WHERE BuchungID=?;"), {rg}).toString(),
              QStringLiteral("KARTE"));
    EXPECT_EQ(terminalBeleg(rg), QStringLiteral("131"));
    EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbKartenVorgang;"), 0);
    EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbBestellung;"), 1) << "the sale on the screen untouched";

    accept("06 30 06 73 09 15 87 01 31");
    zvt->simulator.send(statusInfo("00", "00 00 00 00 50 00", "01 32")).send(bytes("06 0F 00"));
    imJournalStornieren(rg, QStringLiteral("131"));
    expectScriptDone();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(bezahlt(rg));
}

// 5,00 approved for the sale of 14,88 (receipt 103) and the program killed while the cashier
// reads so; the payment dialog then reverses 103 in the run that was killed. The next start
// says what the terminal reported and books nothing: the sale stays open, and the cashier is
// asked to see at the terminal whether 103 was reversed. Killed instead while the dialog's
// reversal of 105 runs (reported made, 106): the reversal's report has its own row, the
// payment still reads approved over 5,00 under 105, and the next start says that 105 was
// reversed. The register books no card payment; the terminal keeps nothing.
TEST_F(KarteKillTest, AnotherAmountApprovedWhenTheProgramEndsIsNeverBookedAsTheSale)
{
    open();
    const QString anders = QStringLiteral("Das EC-Terminal hat 5,00 € genehmigt (Beleg-Nr. %1), zu zahlen sind aber 14,88 €.");
    const auto bezahlen = [&](const char *receipt, const QString &nr, const char *reversal, bool killAtTheMessage) {
        anderenBetragGenehmigen("00 00 00 00 14 88", "00 00 00 00 05 00", receipt, reversal,
                                killAtTheMessage ? std::function<void()>() : [this] { killNow(); });
        dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."), anders.arg(nr), platform::ui::vbOK);
        if (killAtTheMessage)
            dialogs.whileShown([this] { killNow(); });
        dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."), QStringLiteral("wurde am EC-Terminal storniert."),
                              platform::ui::vbOK);
        kasse->cmdKarte_Click();
        expectScriptDone();
        EXPECT_EQ(dialogs.pending(), 0u);
        expectSaleOpen("the run that was killed");
    };

    bezahlen("01 03", QStringLiteral("103"), "01 04", true);
    dialogs.expectMessage(QStringLiteral("Offene Kartenzahlung am EC-Terminal..."),
                          anders.arg(QStringLiteral("103")) + QStringLiteral(" Die Zahlung wird nicht verbucht, der Verkauf "
                                                                             "bleibt offen."),
                          platform::ui::vbOK);
    restart();
    EXPECT_EQ(dialogs.pending(), 0u);
    const QString erste = dialogs.requests().back().text;
    EXPECT_TRUE(erste.contains(QStringLiteral("Das EC-Terminal meldete zuletzt: genehmigt über 5,00 €, Beleg-Nr. 103.")))
        << erste.toStdString();
    EXPECT_TRUE(erste.contains(QStringLiteral("Bitte prüfen Sie am EC-Terminal, ob die Zahlung über 5,00 € (Beleg-Nr. 103) "
                                              "storniert wurde")))
        << erste.toStdString();
    expectNothingBooked("another amount, killed at its message");

    bezahlen("01 05", QStringLiteral("105"), "01 06", false);
    dialogs.expectMessage(QStringLiteral("Offene Kartenzahlung am EC-Terminal..."),
                          QStringLiteral("Die Zahlung über 5,00 € (Beleg-Nr. 105) wurde am EC-Terminal storniert."),
                          platform::ui::vbOK);
    restart();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(dialogs.requests().back().text.contains(
        QStringLiteral("Das EC-Terminal meldete zuletzt: genehmigt über 5,00 €, Beleg-Nr. 105.")))
        << dialogs.requests().back().text.toStdString();
    expectNothingBooked("another amount, killed in its reversal");
}

// Invoice 12 (50,00) approved at 10,00 by the terminal (receipt 114), the program killed while
// the cashier reads so: the next start books nothing, and the invoice stays open.
TEST_F(KarteKillTest, AnInvoiceApprovedForAnotherAmountWhenTheProgramEndsStaysOpen)
{
    open();
    const qint32 rg = rechnung(12);
    anderenBetragGenehmigen("00 00 00 00 50 00", "00 00 00 00 10 00", "01 14", "01 15");
    dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."),
                          QStringLiteral("Das EC-Terminal hat 10,00 € genehmigt (Beleg-Nr. 114), zu zahlen sind aber 50,00 €."),
                          platform::ui::vbOK)
        .whileShown([this] { killNow(); });
    dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."), QStringLiteral("wurde am EC-Terminal storniert."),
                          platform::ui::vbOK);
    rechnungMitKarte(12);
    expectScriptDone();
    EXPECT_FALSE(bezahlt(rg));

    dialogs.expectMessage(QStringLiteral("Offene Kartenzahlung am EC-Terminal..."),
                          QStringLiteral("Die Zahlung wird nicht verbucht, die Rechnung Nr. 12 bleibt offen."),
                          platform::ui::vbOK);
    restart();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_FALSE(bezahlt(rg));
    EXPECT_EQ(count(*gOrderConnection, "SELECT COUNT(*) FROM tbKartenVorgang;"), 0);
    EXPECT_EQ(sent("06 01"), 1) << "nothing charged again";
}

// Invoice 12 (50,00) paid by card, approved (receipt 114), the program killed before the
// completion and the start's question answered "Abbrechen". The Z closing asks about it first:
// "Abbrechen" closes nothing and sends nothing to the terminal; "Ja" books the invoice into
// this period, and the next Z holds the 50,00 the terminal's end of day holds.
TEST_F(KarteKillTest, TheZClosingFirstSettlesAnUnsettledPayment)
{
    open();
    const qint32 rg = rechnungGenehmigtBeimKill("01 14");
    const QString offen = RechnungOffen;
    // The sale on the screen is done with: a Z wants none.
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    kasse->LoadBestellungen();

    const qint32 periode = kasse->RS_KassenAbschluss->Fields(QStringLiteral("AbschlussID")).Value().toInt();
    dialogs.expectMessage(QStringLiteral("Offene Kartenzahlung am EC-Terminal..."), offen, platform::ui::vbCancel);
    kasse->KassenAbschluss(true);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(value(QStringLiteral("SELECT IsAbschluss FROM tbKassenAbschluss WHERE AbschlussID=?;"), {periode}).toInt(), 0);
    EXPECT_EQ(sent("06 50"), 0) << "the terminal's day is not closed either";

    dialogs.expectMessage(QStringLiteral("Offene Kartenzahlung am EC-Terminal..."), offen, platform::ui::vbYes);
    kasse->KassenAbschluss(true);
    EXPECT_EQ(dialogs.pending(), 0u);
    ASSERT_TRUE(bezahlt(rg));
    EXPECT_EQ(value(QStringLiteral("SELECT AbschlussID FROM tbBuchung WHERE BuchungID=?;"), {rg}).toInt(), periode);

    zAbschliessen();
    EXPECT_EQ(value(QStringLiteral("SELECT IsAbschluss FROM tbKassenAbschluss WHERE AbschlussID=?;"), {periode}).toInt(), -1);
    EXPECT_EQ(value(QStringLiteral("SELECT KarteBrutto FROM tbKassenAbschluss WHERE AbschlussID=?;"), {periode}).toCurrency(),
              euro("50,00"));
}

// Receipt paid 14,88 (terminal 117); its reversal reported made by the terminal (119) and the
// program killed before the completion. The next start asks; "Ja" keeps the payment as given
// back, and the journal's cancellation then books it without a second reversal. X counts the
// cancellation, not the card sale.
TEST_F(KarteKillTest, AReversalInFlightWhenTheProgramEndsIsSettledAtTheNextStart)
{
    open();
    const qint32 beleg = karteBezahlt("00 00 00 00 14 88", "01 17");
    accept("06 30 06 73 09 15 87 01 17");
    zvt->simulator.send(statusInfo("00", "00 00 00 00 14 88", "01 19"))
        .then([this] { killNow(); })
        .send(bytes("06 1E 01 6C"));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Der Beleg wurde nicht storniert."),
                          platform::ui::vbOK);
    imJournalStornieren(beleg, QStringLiteral("117"));
    expectScriptDone();
    EXPECT_FALSE(storniert(beleg));

    const QString beschreibung = QStringLiteral("Die Stornierung der Kartenzahlung von Beleg Nr. 1 über 14,88 €");
    dialogs.expectMessage(QStringLiteral("Offene Stornierung am EC-Terminal..."), beschreibung, platform::ui::vbYes);
    restart();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(dialogs.requests().back().text.contains(
        QStringLiteral("Das EC-Terminal meldete zuletzt: storniert über 14,88 €, Beleg-Nr. 119.")));

    imJournalStornieren(beleg, QStringLiteral("117"));
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(storniert(beleg));
    EXPECT_EQ(sent("06 30"), 1) << "no second reversal";
    const XFiguren x = xBericht();
    EXPECT_EQ(x.karten, 0);
    EXPECT_EQ(x.stornos, 1);
    EXPECT_EQ(x.storno, euro("14,88"));
}

// Receipt 2 (10,19, its amount carrying the escaped 10h byte; terminal receipt 108) cancelled
// with 108: the terminal reports the reversal of 10,19 and drops the line before its
// completion. After the register's 120 s the receipt is cancelled as with a completed
// reversal: no message, the journal says cancelled, a second try is refused without a second
// reversal, and X and the Z closing count the cancellation, not the card sale; the terminal's
// end of day runs with the Z. A reversal reported refused, or not reported at all, before the
// silence cancels nothing ("Der Beleg wurde nicht storniert.").
TEST_F(KarteTest, AReversalReportedWithoutItsCompletionCancelsTheReceipt)
{
    ArtikelDaten wein;
    wein.ean = QStringLiteral("4010");
    wein.vk1 = 10.19 / 1.19;
    wein.lager = true;
    wein.istBestand = 5;
    artikel(wein);
    open();
    karteBezahlt("00 00 00 00 14 88", "01 07");
    enter(QStringLiteral("4010"));
    const qint32 beleg = karteBezahlt("00 00 00 00 10 19", "01 08");
    ASSERT_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=?;"), {beleg}).toCurrency(), euro("10,19"));

    const struct
    {
        const char *row;
        QByteArray statusInfo;
        bool cancelled;
    } cases[] = {
        {"nothing reported", {}, false},
        {"refused in the status information", statusInfo("64", "00 00 00 00 10 19", "01 09"), false},
        {"reported, completion lost", statusInfo("00", "00 00 00 00 10 19", "01 09"), true},
    };
    for (const auto &c : cases) {
        accept("06 30 06 73 09 15 87 01 08");
        if (!c.statusInfo.isEmpty())
            zvt->simulator.send(c.statusInfo);
        zvt->simulator.advanceClock(120000);
        if (!c.cancelled)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Der Beleg wurde nicht storniert."),
                                  platform::ui::vbOK);
        shown.clear();
        imJournalStornieren(beleg, QStringLiteral("108"));
        expectScriptDone();
        EXPECT_EQ(dialogs.pending(), 0u) << c.row;
        EXPECT_EQ(storniert(beleg), c.cancelled) << c.row;
        EXPECT_EQ(shown.contains(QStringLiteral("frmPrintDialog")), c.cancelled) << c.row << ": the cancellation receipt";
    }
    EXPECT_EQ(zvt->terminal->BelegNr(), QStringLiteral("109"));
    EXPECT_EQ(value(QStringLiteral("SELECT StornoGrund FROM tbBuchung WHERE BuchungID=?;"), {beleg}).toString(),
              QStringLiteral("Falsch"));
    EXPECT_EQ(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='4010';")).toDouble(), 5)
        << "the stock of the cancelled sale is back";

    // A second try is refused by the journal; the terminal sees no second reversal of 108.
    gShowKassenMeldungToMsgBox = true;
    dialogs.expectMessage(QStringLiteral("Kassenmeldung..."), QStringLiteral("Beleg ist bereits storniert."),
                          platform::ui::vbOK);
    imJournalStornieren(beleg, QStringLiteral("108"));
    gShowKassenMeldungToMsgBox = false;
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(sent("06 30"), 3);

    // The terminal's transactions: 14,88 and 10,19 taken, 10,19 given back.
    const XFiguren x = xBericht();
    EXPECT_EQ(x.karten, 1);
    EXPECT_EQ(x.karte, euro("14,88"));
    EXPECT_EQ(x.stornos, 1);
    EXPECT_EQ(x.storno, euro("10,19"));

    // The Z closing, with the terminal's end of day; the closing signs the cashier off, and the
    // terminal with him.
    const qint32 periode = zAbschliessen();
    const auto z = [this, periode](const char *column) {
        return value(QStringLiteral("SELECT %1 FROM tbKassenAbschluss WHERE AbschlussID=?;").arg(QString::fromLatin1(column)),
                     {periode});
    };
    EXPECT_EQ(z("IsAbschluss").toInt(), -1);
    EXPECT_EQ(z("KarteAnzahl").toInt(), 1);
    EXPECT_EQ(z("KarteBrutto").toCurrency(), euro("14,88"));
    EXPECT_EQ(z("StornosAnzahl").toInt(), 1);
    EXPECT_EQ(z("Stornos").toCurrency(), euro("10,19"));
}

// The Z closing with a terminal that keeps silent for the register's 120 s and completes its
// end of day 8 s later: the register still listens, and the closing is made without the
// message that the terminal's end of day failed.
TEST_F(KarteTest, AnEndOfDayCompletedShortlyAfterTheLimitIsMade)
{
    open();
    const qint32 periode = zAbschlussDialoge();
    accept("06 50 03 73 09 15");
    zvt->simulator.advanceClock(120000);
    // Once the dialog says that the register still waits, the terminal completes; the closing
    // then signs the cashier off, and the terminal with him.
    bool wartet = false;
    QTimer schaut;
    QObject::connect(&schaut, &QTimer::timeout, [this, &wartet] {
        QWidget *dialog = QApplication::activeModalWidget();
        const QLabel *info = dialog ? dialog->findChild<QLabel *>(QStringLiteral("lblInfo")) : nullptr;
        if (wartet || !info || !info->text().startsWith(QStringLiteral("Das EC-Terminal hat den Kassenschnitt noch nicht")))
            return;
        wartet = true;
        zvt->simulator.advanceClock(8000).send(bytes("06 0F 00"));
        accept("06 02 00");
    });
    schaut.start(2);
    kasse->KassenAbschluss(true);
    kasse = nullptr;
    expectScriptDone();
    EXPECT_TRUE(wartet);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(value(QStringLiteral("SELECT IsAbschluss FROM tbKassenAbschluss WHERE AbschlussID=?;"), {periode}).toInt(), -1);
}
