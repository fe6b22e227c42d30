/*
 * Drives the wait form through posting, output choice and receipt print, and checks what it does
 * when one of these steps fails. KasseDouble stands for the register and records its calls, while
 * WaitFormDouble replaces the printer choice and the print with prepared results. The tests mostly
 * call mainTimer_Timer directly, which does the whole work in one call; one test lets the window
 * run by its own timer. Posted rows, open sale lines and protocol entries are then read from the
 * two databases behind gConnection and gOrderConnection.
 */
#include "KasseDouble.h"
#include "OutputFixture.h"

#include "common/Globals.h"
#include "output/frmWaitForm.h"

#include <Connection.h>
#include <DatabaseProbe.h>
#include <Error.h>
#include <Recordset.h>

#include <QPointer>

#include <functional>

using namespace outputtest;

namespace {

// The question the form asks after repeated failures; the dialogs are matched against this text.
const QString AskText = QStringLiteral("Der Kassenbon konnte nicht ausgegeben werden.");

// The wait form with the output choice and the receipt print of the other subsystems
// replaced: the choices and print results come from the test, every call is recorded.
class WaitFormDouble : public frmWaitForm
{
public:
    using frmWaitForm::frmWaitForm;
    // Taken from the front, one for each dialog shown. Both dialogs draw on this one list, so only
    // the names in calls tell which was asked.
    QList<qint32> choices;
    // Results of the prints in order; once the list is used up, a print counts as failed.
    QList<bool> printed;
    bool printThrows = false;
    QStringList calls;

protected:
    qint32 PrinterDialog() override { return choice(QStringLiteral("PrinterDialog")); }
    qint32 PrinterDialogTSE() override { return choice(QStringLiteral("PrinterDialogTSE")); }
    bool PrintKassenBeleg(ado::Recordset &xRS_Buchung, qint32 nType) override
    {
        // The receipt number is read from the recordset passed in, so the recorded call also shows
        // that the form handed over the posted row. The call is noted before a possible throw and
        // is therefore never lost.
        calls << QStringLiteral("PrintKassenBeleg(%1, %2)").arg(xRS_Buchung.Fields(QStringLiteral("BelegNr")).Value().toString()).arg(nType);
        if (printThrows)
            throw platform::Error(3021, QStringLiteral("ado"), QStringLiteral("Kein aktueller Datensatz."));
        return printed.isEmpty() ? false : printed.takeFirst();
    }

private:
    qint32 choice(const QString &name)
    {
        calls << name;
        // With no choice left the answer is 1, so a test can leave the list empty and still go
        // through any number of passes.
        return choices.isEmpty() ? 1 : choices.takeFirst();
    }
};

class WaitFormTest : public OutputTest
{
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBestellung (EAN, Bezeichnung) VALUES ('1', 'Brot');"));
        // Posts a real row, places it in the journal and returns its id. Tests replace this
        // function to make the posting fail or to call the form again from inside it.
        kasse.posting = [this] {
            const qint64 id = post(Beleg{});
            kasse.journal = buchung(id);
            return qint32(id);
        };
        // The three amounts fit together in raw units: 200000 given less 125000 due leaves 75000
        // change.
        gKasseZahlung.curBrutto = Currency::fromRaw(125000);
        gKasseZahlung.curGegeben = Currency::fromRaw(200000);
        gKasseZahlung.curZurueck = Currency::fromRaw(75000);
        gTSEActive = false;
    }

    qint64 saleLines() { return value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBestellung;")).toLongLong(); }

    KasseDouble kasse;
};

} // namespace

TEST_F(WaitFormTest, ThePostingGetsTheAmountsOfThePayment)
{
    struct Case
    {
        const char *zahlArt;
        bool fromGutschein;
        const char *expected;
    };
    // In the third case the form passes curValueFromGutschein, -100000, in place of the total of
    // 125000; the amounts given and returned stay as they were.
    const Case cases[] = {
        {"BAR", false, "AddBuchung(BAR, , , 125000, 200000, 75000)"},
        {"KARTE", false, "AddBuchung(KARTE, , , 125000, 200000, 75000)"},
        {"BAR", true, "AddBuchung(BAR, , , -100000, 200000, 75000)"}, // the payout voucher: the total before it
    };
    for (const Case &c : cases) {
        // The register double is shared by the cases, so its list is emptied for index 0 to be the
        // posting of this case.
        kasse.calls.clear();
        WaitFormDouble form(kasse);
        form.szZahlArt = QString::fromLatin1(c.zahlArt);
        form.bFromGutschein = c.fromGutschein;
        form.curValueFromGutschein = Currency::fromRaw(-100000);
        // One choice is enough: outside TSE the form makes a single pass, even though the double
        // reports the print as failed.
        form.choices = {0};
        form.mainTimer_Timer();
        EXPECT_EQ(kasse.calls.value(0), QString::fromLatin1(c.expected));
        EXPECT_NE(form.nBuchungID, 0);
    }
}

TEST_F(WaitFormTest, AFailedPostingLeavesTheSaleAsItIs)
{
    // An id of 0 is how the register reports a failed posting.
    kasse.posting = [] { return 0; };
    WaitFormDouble form(kasse);
    form.szZahlArt = QStringLiteral("BAR");
    form.mainTimer_Timer();
    EXPECT_EQ(form.nBuchungID, 0);
    // mid(1) skips the AddBuchung call. Only the message follows, so neither the journal nor the
    // sale is loaded again.
    EXPECT_EQ(kasse.calls.mid(1), QStringList{"ArtikelNotFound(Buchung konnte nicht erstellt werden.)"});
    EXPECT_TRUE(form.calls.isEmpty()) << "nothing is given out";
    EXPECT_EQ(saleLines(), 1);
}

TEST_F(WaitFormTest, TheOutputLoopFollowsTheTseRules)
{
    struct Case
    {
        const char *name;
        bool tse;
        QList<qint32> choices;
        QList<bool> printed;
        QList<int> answers; // the cashier's answers to the question after failures
        QStringList calls;
        QString protocol;
    };
    const QString bon = QStringLiteral("PrintKassenBeleg(10427, 1)");
    // In TSE mode the question first comes after the third failure and again after each further
    // one. The last case leaves both lists empty, so choice 1 fails every time: failure 3 is
    // answered with retry, failure 4 with cancel, and the protocol names 4 attempts.
    const Case cases[] = {
        {"outside TSE: one pass, also without a print", false, {0}, {false}, {},
         {"PrinterDialog", "PrintKassenBeleg(10427, 0)"}, {}},
        {"TSE: the choice returns until a receipt is given out", true, {3, 1}, {false, true}, {},
         {"PrinterDialogTSE", "PrintKassenBeleg(10427, 3)", "PrinterDialogTSE", bon}, {}},
        {"TSE: the third failure asks; retry goes on", true, {1, 1, 1, 1}, {false, false, false, true},
         {platform::ui::vbRetry},
         {"PrinterDialogTSE", bon, "PrinterDialogTSE", bon, "PrinterDialogTSE", bon, "PrinterDialogTSE", bon}, {}},
        {"TSE: cancel leaves the receipt posted and unprinted", true, {}, {}, {platform::ui::vbRetry, platform::ui::vbCancel},
         {"PrinterDialogTSE", bon, "PrinterDialogTSE", bon, "PrinterDialogTSE", bon, "PrinterDialogTSE", bon},
         QStringLiteral("Kasse|Belegausgabe abgebrochen|Beleg Nr. 10427: Kassenbon nach 4 Fehlversuchen nicht "
                        "ausgegeben.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gConnection->Execute(QStringLiteral("DELETE FROM tbProtokoll;"));
        // The case before has cleared the sale lines, so a new one is needed to show that this
        // case clears them too.
        gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBestellung (EAN, Bezeichnung) VALUES ('1', 'Brot');"));
        gTSEActive = c.tse;
        // The answers are queued before the form runs, because the questions come up inside
        // mainTimer_Timer.
        for (const int answer : c.answers)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), AskText, answer);
        kasse.calls.clear();
        WaitFormDouble form(kasse);
        form.szZahlArt = QStringLiteral("BAR");
        form.choices = c.choices;
        form.printed = c.printed;
        form.mainTimer_Timer();
        EXPECT_EQ(form.calls, c.calls);
        // Nothing may be left over: the form has to ask exactly as often as the case has answers.
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(kasse.calls.mid(1), (QStringList{"RefreshJornal", "LoadBestellungen"}));
        EXPECT_EQ(saleLines(), 0);
        const QStringList rows = vyxtest::protokollRows(*gConnection);
        EXPECT_EQ(rows, c.protocol.isEmpty() ? QStringList() : QStringList{c.protocol});
        // The flag stays false even where the double reports a successful print, since the
        // replaced print does not touch the row.
        EXPECT_FALSE(value(QStringLiteral("SELECT IsGedruckt FROM tbBuchung WHERE BuchungID=?;"), {form.nBuchungID}).toBool());
    }
    // The last request comes from the cancel case, the last in the table, so its style is that of
    // the question.
    const auto style = dialogs.requests().back().style;
    EXPECT_EQ(style, platform::ui::vbRetryCancel | platform::ui::vbExclamation);
}

TEST_F(WaitFormTest, APostedSaleLeavesTheRegisterAlsoWhenItsOutputFails)
{
    gTSEActive = true;
    WaitFormDouble form(kasse);
    form.szZahlArt = QStringLiteral("KARTE");
    form.printThrows = true;
    // The error thrown by the print is expected as a message titled with the method's name, not as
    // an exception reaching the test.
    dialogs.expectMessage(QStringLiteral("frmWaitForm.mainTimer_Timer"), platform::ui::vbOK);
    form.mainTimer_Timer();
    EXPECT_NE(form.nBuchungID, 0);
    EXPECT_EQ(kasse.calls.mid(1), (QStringList{"RefreshJornal", "LoadBestellungen"}));
    EXPECT_EQ(saleLines(), 0) << "a paid sale is not offered for payment again";
}

TEST_F(WaitFormTest, TheWindowDoesItsWorkOnceFromItsTimerAndClosesItself)
{
    WaitFormDouble form(kasse);
    form.szZahlArt = QStringLiteral("BAR");
    form.choices = {0};
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kassiervorgang"));
    // Closing or rejecting the window before it is shown must neither start the work nor use it
    // up: the exec below still posts, and exactly once.
    form.close();
    form.reject();
    EXPECT_FALSE(form.isVisible()) << "not shown yet";
    form.exec(); // returns when the work is done
    EXPECT_EQ(kasse.calls.filter(QStringLiteral("AddBuchung")).size(), 1);
    EXPECT_EQ(form.calls, (QStringList{"PrinterDialog", "PrintKassenBeleg(10427, 0)"}));
    EXPECT_FALSE(form.isVisible());
}

// Called again while its work runs (a message loop of the posting running a second call), the
// window posts the sale once.
TEST_F(WaitFormTest, ACallWhileTheWorkRunsPostsNothingMore)
{
    WaitFormDouble form(kasse);
    form.szZahlArt = QStringLiteral("BAR");
    form.choices = {0};
    // The posting of the set-up is copied first; the replacement calls this copy, as calling
    // kasse.posting would lead back into itself.
    const std::function<qint32()> posting = kasse.posting;
    kasse.posting = [&form, posting] {
        // This second call arrives while the first is still inside its posting. It has to return
        // without posting or opening a printer choice.
        form.mainTimer_Timer();
        return posting();
    };
    form.mainTimer_Timer();
    EXPECT_EQ(kasse.calls.filter(QStringLiteral("AddBuchung")).size(), 1);
    // The calls to the register are counted above, the rows really written here.
    EXPECT_EQ(value(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")).toInt(), 1);
    EXPECT_EQ(form.calls, (QStringList{"PrinterDialog", "PrintKassenBeleg(10427, 0)"}));
}
