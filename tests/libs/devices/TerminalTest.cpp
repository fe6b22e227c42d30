#include "DeviceFixture.h"

#include <CTerminal.h>

#include "ModalDriver.h"
#include "ZvtTerminalSimulator.h"

#include <CaptionEdit.h>
#include <GermanFormat.h>
#include <TickSource.h>
#include <cIngI3500.h>
#include <cUmsatzCardData.h>
#include <cUmsatzData.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <random>

using namespace devicetest;
using namespace VyxOposDllExt;

namespace {

QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

Currency euro(const char *text)
{
    return *GermanFormat::CCur(QString::fromUtf8(text));
}

const QString Question = QStringLiteral("Möchten Sie die Zahlung jetzt als Kartenzahlung im Kassensystem verbuchen?");
const QString QuestionTitle = QStringLiteral("Abbruch am EC-Terminal...");
const QString BelegNrPrompt = QStringLiteral("Geben Sie die Beleg-Nr. ein, unter der das EC-Terminal die Zahlung gebucht hat.");

// The card terminal on COM3, a pseudo-terminal with a simulated ZVT terminal at its far end;
// the library's time limits run on a clock that moves only when the script says so.
class TerminalTest : public DeviceTest
{
protected:
    TerminalTest()
        : simulator(line, [this](quint32 ms) { now += ms; })
    {
        VyxZVTBase::SetTickSource([this] { return now; });
        line.registerAs(3);
        writeConfig("[EC-Terminal]\r\nType=ZVT-Terminal (RS-232)\r\nPort=Com3:\r\n");
        load();
        terminal = app->Terminal();
        // A script that leaves a command waiting for ever turns into a failed test: the time
        // runs on by ten minutes once the library has written nothing for 20 s, however long
        // a busy machine makes the test take.
        QObject::connect(&watchdog, &QTimer::timeout, [this] { now += 600000; });
        QObject::connect(&simulator, &vyxtest::ZvtTerminalSimulator::registerWrote, &watchdog,
                         qOverload<>(&QTimer::start));
        watchdog.start(20000);
    }
    ~TerminalTest() override { VyxZVTBase::SetTickSource({}); }

    // The terminal's side of a command it takes: ACK, then its acknowledgement 80 00 00.
    void accept(const char *command) { simulator.expect(bytes(command)).send(bytes("80 00 00")); }
    void open()
    {
        accept("06 00 04 73 09 15 08");
        simulator.send(bytes("06 0F 00"));
        terminal->TerminalOpen();
        ASSERT_TRUE(terminal->IsTerminalOpen());
        expectScriptDone();
    }
    void expectScriptDone()
    {
        EXPECT_TRUE(simulator.waitFinished()) << "the terminal's script did not run to its end";
        EXPECT_TRUE(simulator.problems().isEmpty()) << simulator.problems().join(QStringLiteral("; ")).toStdString();
    }
    // The text of a label of the dialog shown now.
    static QString shownText(const char *name)
    {
        QWidget *dialog = QApplication::activeModalWidget();
        const QLabel *label = dialog ? dialog->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
        return label ? label->text() : QString();
    }
    static void clickInModal(const char *name)
    {
        QTimer::singleShot(0, [name] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                vyxtest::click(dialog, QString::fromLatin1(name));
        });
    }
    void expectResult(bool result, const QString &kartenName, const QString &belegNr, const char *row)
    {
        EXPECT_EQ(terminal->TerminalResult(), result) << row;
        EXPECT_EQ(terminal->KartenName(), kartenName) << row;
        EXPECT_EQ(terminal->BelegNr(), belegNr) << row;
    }
    static bool aDialogStaysOpen()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && (w->objectName().endsWith(QLatin1String("ZVT")) || w->objectName() == QLatin1String("frmKartenZahlung")))
                return true;
        return false;
    }

    quint32 now = 5000;
    QTimer watchdog;
    vyxtest::PseudoTerminal line;
    vyxtest::ZvtTerminalSimulator simulator;
    std::shared_ptr<CTerminal> terminal;
};

} // namespace

// Log-on, payment approved, log-off; the status texts show "Eingabe" for "Karteneingabe".
TEST_F(TerminalTest, AnApprovedPayment)
{
    open();
    terminal->setBetrag(euro("12,34"));
    QString status;
    accept("06 01 07 04 00 00 00 00 12 34");
    simulator.send(bytes("04 FF 01 0A"))
        .then([&] { status = shownText("lblInfo"); })
        .send(bytes("04 0F 0B 04 00 00 00 00 12 34 87 00 42 8A 06"))
        .send(bytes("06 0F 00"));
    terminal->Bezahlen();
    expectScriptDone();
    EXPECT_EQ(status, QStringLiteral("Terminal wartet auf Eingabe"));
    expectResult(true, QStringLiteral("Mastercard"), QStringLiteral("42"), "approved");
    EXPECT_FALSE(aDialogStaysOpen());

    // The log-off at the login window; one that is not acknowledged leaves the terminal open.
    simulator.expectAndIgnore(bytes("06 02 00")).advanceClock(2000);
    terminal->TerminalClose();
    EXPECT_TRUE(terminal->IsTerminalOpen());
    accept("06 02 00");
    terminal->TerminalClose();
    EXPECT_FALSE(terminal->IsTerminalOpen());
    expectScriptDone();
}

// An unsuccessful payment asks whether to book it anyway, No being the default answer; the
// answer decides the row of the results.
TEST_F(TerminalTest, ARefusedPaymentAsksAndNoIsTheDefault)
{
    open();
    terminal->setBetrag(euro("5,00"));
    for (const int answer : {platform::ui::vbNo, platform::ui::vbYes}) {
        accept("06 01 07 04 00 00 00 00 05 00");
        simulator.send(bytes("06 1E 01 6C"));
        dialogs.expectMessage(QuestionTitle, Question, answer);
        if (answer == platform::ui::vbYes)
            dialogs.expectInput(BelegNrPrompt, std::nullopt);
        terminal->Bezahlen();
        expectScriptDone();
        // The question; after "Ja" the receipt number's input follows it.
        const platform::ui::DialogRequest &asked =
            dialogs.requests()[dialogs.requests().size() - (answer == platform::ui::vbYes ? 2 : 1)];
        EXPECT_EQ(asked.style, int(platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2));
        EXPECT_EQ(platform::ui::DefaultAnswerOf(asked.style), int(platform::ui::vbNo));
        EXPECT_TRUE(asked.text.startsWith(QStringLiteral("Die Zahlung wurde vom EC-Terminal abgebrochen.\n\n")));
        if (answer == platform::ui::vbYes)
            expectResult(true, QStringLiteral("Unbekannt"), QString(), "booked anyway");
        else
            expectResult(false, QString(), QString(), "not booked");
    }
}

// A payment booked by hand takes the terminal's receipt number the cashier gives: a number the
// register keeps for another receipt is refused and asked for again, so is one that is none;
// without one the payment is booked without it.
TEST_F(TerminalTest, APaymentBookedByHandTakesTheTerminalsReceiptNumber)
{
    open();
    terminal->setBetrag(euro("2,49"));
    terminal->setBelegNrPruefung([](const QString &belegNr) {
        return belegNr == QLatin1String("110") ? QStringLiteral("Die Beleg-Nr. 110 des EC-Terminals gehört zur Kartenzahlung "
                                                                "von Beleg Nr. 7.")
                                               : QString();
    });
    accept("06 01 07 04 00 00 00 00 02 49");
    simulator.advanceClock(120000);
    dialogs.expectMessage(QuestionTitle, Question, platform::ui::vbYes)
        .expectInput(BelegNrPrompt, QStringLiteral("110"))
        .expectMessage(QStringLiteral("ZVT Schnittstelle..."), QStringLiteral("gehört zur Kartenzahlung von Beleg Nr. 7."),
                       platform::ui::vbOK)
        .expectInput(BelegNrPrompt, QStringLiteral("elf"))
        .expectMessage(QStringLiteral("ZVT Schnittstelle..."), QStringLiteral("eine Zahl von 0 bis 9999"), platform::ui::vbOK)
        .expectInput(BelegNrPrompt, QStringLiteral(" 0119 "));
    terminal->Bezahlen();
    expectScriptDone();
    EXPECT_EQ(dialogs.pending(), 0u);
    expectResult(true, QStringLiteral("Unbekannt"), QStringLiteral("119"), "booked by hand");
    terminal->setBelegNrPruefung({});
}

// Asks the script, noting whether the payment dialog was on the screen at the question.
class QuestionProbe final : public platform::ui::DialogProvider
{
public:
    explicit QuestionProbe(vyxtest::ScriptedDialogs &inner) : m_inner(inner) { platform::ui::SetDialogProvider(this); }
    ~QuestionProbe() override { platform::ui::SetDialogProvider(&m_inner); }
    platform::ui::DialogAnswer exec(const platform::ui::DialogRequest &request) override
    {
        dialogShown = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            dialogShown = dialogShown || (w->isVisible() && w->objectName() == QLatin1String("frmKartenZahlungZVT"));
        return m_inner.exec(request);
    }
    bool dialogShown = false;

private:
    vyxtest::ScriptedDialogs &m_inner;
};

// The cashier's cancel asks the terminal to abort the waiting payment: an accepted abort ends
// it and the question follows over the dialog; an abort the terminal does not answer leaves
// the payment running with the dialog on the screen, saying so, until the terminal's time is up.
TEST_F(TerminalTest, CancelDuringAPayment)
{
    open();
    terminal->setBetrag(euro("5,00"));
    QuestionProbe probe(dialogs);
    accept("06 01 07 04 00 00 00 00 05 00");
    simulator.send(bytes("04 FF 01 0A")).then([] { clickInModal("cmdCancel"); });
    accept("06 B0 00");
    dialogs.expectMessage(QuestionTitle, Question, platform::ui::vbYes);
    dialogs.expectInput(BelegNrPrompt, QString());
    terminal->Bezahlen();
    expectScriptDone();
    EXPECT_TRUE(probe.dialogShown);
    expectResult(true, QStringLiteral("Unbekannt"), QString(), "cancelled, booked anyway");

    accept("06 01 07 04 00 00 00 00 05 00");
    simulator.send(bytes("04 FF 01 0A"))
        .then([] { clickInModal("cmdCancel"); })
        .expectAndIgnore(bytes("06 B0 00"))
        .advanceClock(2000)
        .advanceClock(120000);
    dialogs.expectMessage(QuestionTitle, Question, platform::ui::vbNo);
    terminal->Bezahlen();
    expectScriptDone();
    EXPECT_TRUE(probe.dialogShown) << "the dialog stays while the payment runs";
    expectResult(false, QString(), QString(), "cancel not acknowledged");
    EXPECT_FALSE(aDialogStaysOpen());
}

// The terminal's approval of this payment (status information, result 00, the amount sent)
// counts whatever the cashier clicked: completed, or never completed once the terminal fell
// silent, also when the cashier's abort crossed it or was refused. After the approval the
// dialog shows it and cannot be cancelled. The terminal's own abort after it (its reversal of
// the approval) keeps the question of an unsuccessful payment; an approval of another amount
// is reversed at the terminal with its own receipt number and never booked.
TEST_F(TerminalTest, AnApprovalCountsWhateverTheCashierClicked)
{
    open();
    terminal->setBetrag(euro("12,34"));
    const QByteArray approval = bytes("04 0F 0E 27 00 04 00 00 00 00 12 34 87 01 02 8A 06");
    QString info;
    bool cancelEnabled = true;
    const auto look = [&] {
        info = shownText("lblInfo");
        QWidget *dialog = QApplication::activeModalWidget();
        cancelEnabled = dialog && vyxtest::control<QWidget>(dialog, QStringLiteral("cmdCancel"))->isEnabled();
    };
    const struct
    {
        const char *row;
        std::function<void()> script;
        bool approved;
    } cases[] = {
        {"silent", [&] { simulator.send(approval).advanceClock(0).then(look).advanceClock(120000); }, true},
        {"the abort accepted after the approval came",
         [&] {
             simulator.send(bytes("04 FF 01 0A")).then([] { clickInModal("cmdCancel"); });
             simulator.expect(bytes("06 B0 00")).send(approval).send(bytes("80 00 00")).send(bytes("06 0F 00"));
         },
         true},
        {"the abort refused, the approval stands",
         [&] {
             simulator.send(bytes("04 FF 01 0A")).then([] { clickInModal("cmdCancel"); });
             simulator.expect(bytes("06 B0 00")).send(approval).send(bytes("84 83 00")).send(bytes("06 0F 00"));
         },
         true},
        {"the abort refused before the approval",
         [&] {
             simulator.send(bytes("04 FF 01 0A")).then([] { clickInModal("cmdCancel"); });
             simulator.expect(bytes("06 B0 00"))
                 .send(bytes("84 83 00"))
                 .advanceClock(3000)
                 .send(approval)
                 .send(bytes("06 0F 00"));
         },
         true},
        {"the terminal's abort", [&] { simulator.send(approval).send(bytes("06 1E 01 6C")); }, false},
    };
    for (const auto &c : cases) {
        accept("06 01 07 04 00 00 00 00 12 34");
        c.script();
        if (!c.approved)
            dialogs.expectMessage(QuestionTitle, Question, platform::ui::vbNo);
        terminal->Bezahlen();
        expectScriptDone();
        EXPECT_EQ(dialogs.pending(), 0u) << c.row;
        if (c.approved)
            expectResult(true, QStringLiteral("Mastercard"), QStringLiteral("102"), c.row);
        else
            expectResult(false, QString(), QString(), c.row);
        EXPECT_FALSE(aDialogStaysOpen()) << c.row;
    }
    EXPECT_EQ(info.toStdString(), "Das EC-Terminal hat 12,34 € genehmigt (Beleg-Nr. 102).\n\n"
                                  "Der Abschluss vom EC-Terminal wird erwartet.");
    EXPECT_FALSE(cancelEnabled);

    // 1,23 approved for 12,34, completed or not: the cashier is told both, the payment is
    // reversed under the terminal's number 102, and nothing is booked.
    for (const bool completed : {true, false}) {
        accept("06 01 07 04 00 00 00 00 12 34");
        simulator.send(bytes("04 0F 0E 27 00 04 00 00 00 00 01 23 87 01 02 8A 06"));
        if (completed)
            simulator.send(bytes("06 0F 00"));
        else
            simulator.advanceClock(120000);
        accept("06 30 06 73 09 15 87 01 02");
        simulator.send(bytes("04 0F 0E 27 00 04 00 00 00 00 01 23 87 01 03 8A 06")).send(bytes("06 0F 00"));
        dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."),
                              QStringLiteral("Das EC-Terminal hat 1,23 € genehmigt (Beleg-Nr. 102), zu zahlen sind aber 12,34 €."),
                              platform::ui::vbOK);
        dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."),
                              QStringLiteral("Die Zahlung über 1,23 € (Beleg-Nr. 102) wurde am EC-Terminal storniert."),
                              platform::ui::vbOK);
        terminal->Bezahlen();
        expectScriptDone();
        EXPECT_EQ(dialogs.pending(), 0u) << completed;
        expectResult(false, QString(), QString(), completed ? "another amount" : "another amount, not completed");
    }
}

// Only the result code of the status information approves. A refusal followed by a completion
// is an unsuccessful payment (the question, "Nein"), and so is a status information without a
// result code, or one that cannot be read, followed by the terminal's silence. A reversal
// refused with a completion behind it is not made.
TEST_F(TerminalTest, TheResultCodeOfTheStatusDecides)
{
    open();
    terminal->setBetrag(euro("8,49"));
    const struct
    {
        const char *row;
        const char *status;
        bool completed;
    } cases[] = {
        {"refused, then completed", "04 0F 0A 27 05 04 00 00 00 00 08 49 87 01 07", true},
        {"no result code, silent", "04 0F 07 04 00 00 00 00 08 49", false},
        {"nothing in it, silent", "04 0F 00", false},
        {"unreadable, silent", "04 0F 13 27 00 99 00 3A 3C F0 F1 F0 F0 F0 F0 04 00 00 00 09 99 00", false},
    };
    for (const auto &c : cases) {
        accept("06 01 07 04 00 00 00 00 08 49");
        simulator.send(bytes(c.status));
        if (c.completed)
            simulator.send(bytes("06 0F 00"));
        else
            simulator.advanceClock(120000);
        dialogs.expectMessage(QuestionTitle, Question, platform::ui::vbNo);
        terminal->Bezahlen();
        expectScriptDone();
        EXPECT_EQ(dialogs.pending(), 0u) << c.row;
        expectResult(false, QString(), QString(), c.row);
    }

    terminal->setBetrag(euro("8,49"));
    terminal->setStornoBelegNr(QStringLiteral("107"));
    accept("06 30 06 73 09 15 87 01 07");
    simulator.send(bytes("04 0F 0A 27 40 04 00 00 00 00 08 49 87 01 08")).send(bytes("06 0F 00"));
    QString info;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        info = vyxtest::control<QLabel>(dialog, QStringLiteral("lblInfo"))->text();
    });
    terminal->Storno();
    terminal->setStornoBelegNr(QString());
    expectScriptDone();
    EXPECT_EQ(info, QStringLiteral("Stornierung nicht erfolgt\n\nStorno nicht möglich"));
    expectResult(false, QString(), QString(), "reversal refused, then completed");
}

// A completion without a status information of its own: no card name of a former payment.
TEST_F(TerminalTest, ACompletionWithoutStatusShowsNoFormerCard)
{
    open();
    terminal->setBetrag(euro("12,34"));
    accept("06 01 07 04 00 00 00 00 12 34");
    simulator.send(bytes("04 0F 0E 27 00 04 00 00 00 00 12 34 87 01 02 8A 06")).send(bytes("06 0F 00"));
    terminal->Bezahlen();
    expectScriptDone();
    expectResult(true, QStringLiteral("Mastercard"), QStringLiteral("102"), "the first payment");
    accept("06 01 07 04 00 00 00 00 12 34");
    simulator.send(bytes("06 0F 00"));
    terminal->Bezahlen();
    expectScriptDone();
    expectResult(true, QString(), QString(), "completion alone");
}

// The reversal takes the receipt number the cashier types; its button waits for one.
TEST_F(TerminalTest, TheReversal)
{
    open();
    terminal->setKartenName(QStringLiteral("alt"));
    accept("06 30 06 73 09 15 87 00 42");
    simulator.send(bytes("04 0F 06 87 00 43 8A 0A")).send(bytes("06 0F 00"));
    bool okEnabled = true;
    QString info;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmStornoZVT"));
        auto *number = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBelegNr"));
        number->setText(QStringLiteral("   "));
        okEnabled = vyxtest::control<QWidget>(dialog, QStringLiteral("cmdOK"))->isEnabled();
        info = vyxtest::control<QLabel>(dialog, QStringLiteral("lblInfo"))->text();
        number->setText(QStringLiteral("42"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    terminal->Storno();
    expectScriptDone();
    EXPECT_FALSE(okEnabled) << "blanks are no receipt number";
    EXPECT_EQ(info, QStringLiteral("Geben Sie die Beleg-Nr: der Kartenzahlung ein.\n\nKlicken Sie auf Stornieren."));
    expectResult(true, QStringLiteral("VISA"), QStringLiteral("43"), "reversed");

    // Refused; cancelled; a number that is none.
    accept("06 30 06 73 09 15 87 00 07");
    simulator.send(bytes("06 1E 01 6C"));
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBelegNr"))->setText(QStringLiteral("7"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        info = vyxtest::control<QLabel>(dialog, QStringLiteral("lblInfo"))->text();
    });
    terminal->Storno();
    expectScriptDone();
    EXPECT_EQ(info, QStringLiteral("Stornierung nicht erfolgt\n\nAbbruch"));
    expectResult(false, QString(), QString(), "refused");
    for (const char *typed : {"", "zwölf"}) {
        vyxtest::whenModalOpens([&](QWidget *dialog) {
            if (*typed) {
                vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBelegNr"))
                    ->setText(QString::fromUtf8(typed));
                vyxtest::click(dialog, QStringLiteral("cmdOK"));
            } else {
                vyxtest::click(dialog, QStringLiteral("cmdCancel"));
            }
        });
        terminal->Storno();
        expectResult(false, QString(), QString(), typed);
    }
    expectScriptDone();
}

TEST_F(TerminalTest, TheEndOfDay)
{
    open();
    accept("06 50 03 73 09 15");
    simulator.send(bytes("06 0F 00"));
    terminal->KassenSchnitt();
    expectScriptDone();
    expectResult(true, QString(), QString(), "end of day");

    accept("06 50 03 73 09 15");
    simulator.send(bytes("06 1E 01 6C"));
    terminal->KassenSchnitt();
    expectScriptDone();
    expectResult(false, QString(), QString(), "end of day refused");

    // A terminal that takes 135 s, saying that it works every 60 s: the closing waits for it
    // and is made.
    accept("06 50 03 73 09 15");
    simulator.advanceClock(60000)
        .send(bytes("04 FF 01 D2"))
        .advanceClock(60000)
        .send(bytes("04 FF 01 D3"))
        .advanceClock(15000)
        .send(bytes("06 0F 00"));
    terminal->KassenSchnitt();
    expectScriptDone();
    expectResult(true, QString(), QString(), "end of day after 135 s");

    // Silent for the register's 120 s: the dialog says that the register still waits, and a
    // completion 8 s later is taken with its totals (52,27 in 5 EC payments) and the closing
    // made. Silent for the 30 s of that wait as well, the cashier is asked: waiting on ("Ja"),
    // a completion 16 s later is taken as well; "Nein" leaves the closing not made.
    const QByteArray totals = bytes("04 000000005227 49 0978 60 F0F1F1 0001 0005 05 000000005227");
    const QByteArray completion = bytes("06 0F") + char(totals.size()) + totals;
    const QString weiter = QStringLiteral("Möchten Sie weiter auf seinen Abschluss warten?");
    const struct
    {
        const char *row;
        bool completes;
        int waitOn; // the answer to the question after the 30 s, 0 when it is not asked
    } cases[] = {{"completed 8 s after the limit", true, 0},
                 {"completed 46 s after the limit, the cashier waiting on", true, platform::ui::vbYes},
                 {"silent after the limit", false, platform::ui::vbNo}};
    for (const auto &c : cases) {
        accept("06 50 03 73 09 15");
        simulator.advanceClock(120000);
        if (c.waitOn)
            dialogs.expectMessage(QStringLiteral("Kassenschnitt..."), weiter, c.waitOn);
        QString wartet;
        QTimer schaut;
        QObject::connect(&schaut, &QTimer::timeout, [&] {
            const QString text = shownText("lblInfo");
            if (wartet.isEmpty() && text.startsWith(QStringLiteral("Das EC-Terminal hat den Kassenschnitt noch nicht"))) {
                wartet = text;
                if (!c.waitOn)
                    simulator.advanceClock(8000).send(completion);
                else if (c.completes)
                    simulator.advanceClock(30000).advanceClock(16000).send(completion);
                else
                    simulator.advanceClock(30000);
            }
        });
        schaut.start(2);
        terminal->KassenSchnitt();
        expectScriptDone();
        EXPECT_EQ(wartet, QStringLiteral("Das EC-Terminal hat den Kassenschnitt noch nicht abgeschlossen.\n\nSein Abschluss "
                                         "wird noch 30 Sekunden angenommen."))
            << c.row;
        EXPECT_EQ(dialogs.pending(), 0u) << c.row;
        expectResult(c.completes, QString(), QString(), c.row);
        if (c.completes) {
            const auto umsatz = terminal->ZVTObject()->UmsatzDaten();
            ASSERT_TRUE(umsatz);
            EXPECT_EQ(umsatz->Gesamt(), euro("52,27"));
            EXPECT_EQ(umsatz->ECCard()->Count(), 5);
            EXPECT_EQ(umsatz->BelegBis(), 5);
        }
    }
}

// Without an open terminal: the end of day refuses with a message and clears the results; a
// payment and a reversal say so too and go on by hand only when the cashier chooses it ("Nein"
// the default): the payment to the manual dialog, the reversal with its result True and
// nothing sent. A stand-alone set-up (no terminal configured) takes the manual dialog without
// a question and refuses a reversal.
TEST_F(TerminalTest, WithoutAnOpenTerminal)
{
    const QString nichtDa =
        QStringLiteral("Ihr EC-Terminal steht im Moment nicht zur Verfügung.\n\nÜberprüfen Sie, ob das Terminal richtig "
                       "konfiguriert ist und wiederholen Sie den Vorgang.");
    terminal->setKartenName(QStringLiteral("VISA"));
    terminal->setBelegNr(QStringLiteral("43"));
    dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."), nichtDa, platform::ui::vbOK);
    terminal->KassenSchnitt();
    expectResult(false, QString(), QString(), "not open");

    // A configured terminal that did not log on: the cashier is told and chooses.
    simulator.expectAndIgnore(bytes("06 00 04 73 09 15 08")).advanceClock(2000);
    terminal->TerminalOpen();
    EXPECT_FALSE(terminal->IsTerminalOpen());
    expectScriptDone();
    const struct
    {
        std::function<void()> operation;
        const char *question;
        int answer;
        bool result;
    } choices[] = {
        {[&] { terminal->Storno(); }, "Möchten Sie die Kartenzahlung ohne Terminal von Hand stornieren?",
         platform::ui::vbNo, false},
        {[&] { terminal->Storno(); }, "Möchten Sie die Kartenzahlung ohne Terminal von Hand stornieren?",
         platform::ui::vbYes, true},
        {[&] { terminal->Bezahlen(); }, "Möchten Sie die Kartenzahlung ohne Terminal von Hand buchen?",
         platform::ui::vbNo, false},
    };
    terminal->setBetrag(euro("12,5"));
    for (const auto &c : choices) {
        terminal->setBelegNr(QStringLiteral("43"));
        dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."),
                              nichtDa + QStringLiteral("\n\n") + QString::fromUtf8(c.question), c.answer);
        c.operation();
        EXPECT_FALSE(aDialogStaysOpen()) << c.question;
        expectResult(c.result, QString(), QString(), c.question);
        ASSERT_FALSE(dialogs.requests().empty());
        EXPECT_EQ(dialogs.requests().back().style & platform::ui::vbDefaultButton2, platform::ui::vbDefaultButton2)
            << "Enter alone does nothing by hand";
    }
    EXPECT_TRUE(simulator.problems().isEmpty()) << "nothing reached the terminal";
    const QString question = nichtDa + QStringLiteral("\n\nMöchten Sie die Kartenzahlung ohne Terminal von Hand buchen?");

    QString opened;
    const auto pickVisa = [&] {
        opened.clear();
        vyxtest::whenModalOpens([&](QWidget *dialog) {
            opened = dialog->objectName();
            vyxtest::click(dialog, QStringLiteral("cmdVisa"));
        });
    };
    dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."), question, platform::ui::vbYes);
    pickVisa();
    terminal->Bezahlen();
    EXPECT_EQ(opened, QStringLiteral("frmKartenZahlung"));
    expectResult(true, QStringLiteral("VISA"), QString(), "booked by hand");
    EXPECT_EQ(dialogs.pending(), 0u);

    // Stand-alone: no terminal configured, the manual dialog at once.
    writeConfig("[EC-Terminal]\r\nType=Deaktiviert\r\nPort=Com3:\r\n");
    load();
    ASSERT_FALSE(terminal->IsActive());
    pickVisa();
    terminal->Bezahlen();
    EXPECT_EQ(opened, QStringLiteral("frmKartenZahlung"));
    expectResult(true, QStringLiteral("VISA"), QString(), "stand-alone");
    dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."), nichtDa, platform::ui::vbOK);
    terminal->Storno();
    expectResult(false, QString(), QString(), "stand-alone reversal");
}

// The manual dialog: F2 to F8 follow the button column, not the alphabet; cancel records no
// card.
TEST_F(TerminalTest, TheManualCardDialog)
{
    writeConfig("[EC-Terminal]\r\nType=Deaktiviert\r\n");
    load();
    terminal->setBetrag(euro("1234,5"));
    const struct
    {
        Qt::Key key;
        const char *card;
    } keys[] = {{Qt::Key_F2, "EC-Karte"},        {Qt::Key_F3, "VISA"},   {Qt::Key_F4, "Maestro"},
                {Qt::Key_F5, "American Express"}, {Qt::Key_F6, "MasterCard"}, {Qt::Key_F7, "Diners"},
                {Qt::Key_F8, "Sonstige"}};
    for (const auto &k : keys) {
        QString amount;
        vyxtest::whenModalOpens([&](QWidget *dialog) {
            amount = vyxtest::control<QLabel>(dialog, QStringLiteral("lblBetrag"))->text();
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Vyx Group\u00ae OPOS Library Ext"));
            QTest::keyPress(dialog, k.key);
            QTest::keyRelease(dialog, k.key);
        });
        terminal->Bezahlen();
        EXPECT_EQ(amount, QStringLiteral("1.234,50 \u20ac"));
        expectResult(true, QString::fromUtf8(k.card), QString(), k.card);
    }
    vyxtest::whenModalOpens([&](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdMasterCard")); });
    terminal->Bezahlen();
    expectResult(true, QStringLiteral("MasterCard"), QString(), "button");
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    terminal->Bezahlen();
    expectResult(false, QString(), QString(), "cancelled");
}

// A reversal whose report carries no amount. For the number the register kept with the
// receipt it is taken; another number is refused before anything is sent and the field shows
// the kept one again. For a number the cashier typed (no number kept) the cashier decides,
// "Nein" the default.
TEST_F(TerminalTest, AReversalWithoutAnAmountCountsOnlyForTheKeptNumber)
{
    open();
    terminal->setBetrag(euro("12,34"));
    const QByteArray ohneBetrag = bytes("04 0F 06 87 00 43 8A 0A");
    QString shownNumber;
    int clicks = 0;
    const auto typeOnce = [&](const char *number) {
        clicks = 0;
        vyxtest::whenModalOpens([&, number](QWidget *dialog) {
            auto *field = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBelegNr"));
            shownNumber = field->text();
            field->setText(QString::fromLatin1(number));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
            ++clicks;
            if (dialog->isVisible()) {
                shownNumber = field->text();
                vyxtest::click(dialog, QStringLiteral("cmdOK"));
                ++clicks;
            }
        });
    };

    terminal->setStornoBelegNr(QStringLiteral("42"));
    dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."),
                          QStringLiteral("Die Beleg-Nr. 41 gehört nicht zu dieser Kartenzahlung: das EC-Terminal hat sie "
                                         "unter der Beleg-Nr. 42 gebucht."),
                          platform::ui::vbOK);
    accept("06 30 06 73 09 15 87 00 42");
    simulator.send(ohneBetrag).send(bytes("06 0F 00"));
    typeOnce("41");
    terminal->Storno();
    expectScriptDone();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(shownNumber, QStringLiteral("42")) << "the kept number offered again";
    expectResult(true, QStringLiteral("VISA"), QStringLiteral("43"), "kept number, no amount");

    terminal->setStornoBelegNr(QString());
    for (const int answer : {platform::ui::vbNo, platform::ui::vbYes}) {
        accept("06 30 06 73 09 15 87 00 42");
        simulator.send(ohneBetrag).send(bytes("06 0F 00"));
        dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."),
                              QStringLiteral("Das EC-Terminal hat die Stornierung der Beleg-Nr. 42 ohne Betrag gemeldet."),
                              answer);
        typeOnce("42");
        terminal->Storno();
        expectScriptDone();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(platform::ui::DefaultAnswerOf(dialogs.requests().back().style), int(platform::ui::vbNo));
        if (answer == platform::ui::vbYes)
            expectResult(true, QStringLiteral("VISA"), QStringLiteral("43"), "typed, booked by the cashier");
        else
            expectResult(false, QString(), QString(), "typed, not booked");
    }
}

// 1,000 payments cancelled at random moments (fixed seed): each ends in a row of the
// results table, no dialog stays open and every message of the terminal is acknowledged.
TEST_F(TerminalTest, AThousandPaymentsCancelledAtRandom)
{
    open();
    std::mt19937 random(20270305);
    terminal->setBetrag(euro("12,34"));
    const QByteArray command = bytes("06 01 07 04 00 00 00 00 12 34");
    int rows[4] = {0, 0, 0, 0};
    for (int payment = 0; payment < 1000; ++payment) {
        const int moment = int(random() % 4);
        const bool yes = random() % 2;
        simulator.expect(command).send(bytes("80 00 00"));
        switch (moment) {
        case 0: // no cancel: approved
            simulator.send(bytes("04 FF 01 0A")).send(bytes("04 0F 05 87 00 42 8A 0A")).send(bytes("06 0F 00"));
            break;
        case 1: // cancel at the first status, abort acknowledged
            simulator.send(bytes("04 FF 01 0A")).then([] { clickInModal("cmdCancel"); });
            simulator.expect(bytes("06 B0 00")).send(bytes("80 00 00"));
            break;
        case 2: // cancel at a later status, abort not acknowledged
            simulator.send(bytes("04 FF 01 0A"))
                .send(bytes("04 FF 01 02"))
                .then([] { clickInModal("cmdCancel"); })
                .expectAndIgnore(bytes("06 B0 00"))
                .advanceClock(2000)
                .advanceClock(120000);
            break;
        default: // refused at the terminal
            simulator.send(bytes("04 FF 01 0A")).send(bytes("06 1E 01 6C"));
            break;
        }
        const bool approved = moment == 0;
        if (!approved)
            dialogs.expectMessage(QuestionTitle, Question, yes ? platform::ui::vbYes : platform::ui::vbNo);
        if (!approved && yes)
            dialogs.expectInput(BelegNrPrompt, std::nullopt);
        terminal->Bezahlen();
        ASSERT_TRUE(simulator.waitFinished()) << payment;
        ASSERT_TRUE(simulator.problems().isEmpty()) << payment << " "
                                                    << simulator.problems().join(QStringLiteral("; ")).toStdString();
        ASSERT_EQ(dialogs.pending(), 0u) << payment;
        ASSERT_FALSE(aDialogStaysOpen()) << payment;
        if (approved) {
            ASSERT_TRUE(terminal->TerminalResult()) << payment;
            ASSERT_EQ(terminal->KartenName(), QStringLiteral("VISA")) << payment;
            ASSERT_EQ(terminal->BelegNr(), QStringLiteral("42")) << payment;
            ++rows[0];
        } else if (yes) {
            ASSERT_TRUE(terminal->TerminalResult()) << payment;
            ASSERT_EQ(terminal->KartenName(), QStringLiteral("Unbekannt")) << payment;
            ASSERT_TRUE(terminal->BelegNr().isEmpty()) << payment;
            ++rows[1];
        } else {
            ASSERT_FALSE(terminal->TerminalResult()) << payment;
            ASSERT_TRUE(terminal->KartenName().isEmpty()) << payment;
            ASSERT_TRUE(terminal->BelegNr().isEmpty()) << payment;
            ++rows[2];
        }
    }
    EXPECT_GT(rows[0], 100);
    EXPECT_GT(rows[1], 100);
    EXPECT_GT(rows[2], 100);
}
