// The input line: the order in which Enter tries the text, the commands, the multiplier and
// the keypad.
#include "SaleFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>

#include <QLineEdit>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

using registertest::ArtikelDaten;
using registertest::SaleTest;

// Text that is neither a quantity, an article, a command nor an amount ends with this message, so
// the rows below use it to show that each earlier attempt passed the text on.
const QString NotFound = QStringLiteral("Artikel konnte nicht gefunden werden...");

// Works on a small stock chosen so that one typed text could match more than one rule. Tests feed
// it through enter(), whose second argument fills the multiplier field, and read the result from
// the grid, the message list and the global customer and rights records.
class EingabeTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        ArtikelDaten brot;
        brot.ean = QStringLiteral("4000000000017");
        brot.plu = QStringLiteral("17");
        brot.bezeichnung = QStringLiteral("Brot");
        artikel(brot);
        // The code of this article is spelled like the command for group key 2. It only sells if
        // the article lookup comes before the commands.
        ArtikelDaten gr2;
        gr2.ean = QStringLiteral("GR2");
        gr2.bezeichnung = QStringLiteral("Grillkohle");
        artikel(gr2);
        kunde(1001, QStringLiteral("Muster"));
    }

    // Answers the miscellaneous article's dialog with its presets.
    static void bookDiverses()
    {
        // The handler has to be set up before Enter is pressed: a modal dialog holds the caller
        // until it closes, so the test could not answer it afterwards.
        vyxtest::whenModalOpens([](QWidget *dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("frmKasseDiverserArtikel"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
    }
};

TEST_F(EingabeTest, EnterTriesTheTextInItsOrder)
{
    // One row is one press of Enter. An empty before or check is skipped, while an empty message
    // list is still compared and therefore demands silence.
    struct Case
    {
        const char *name;
        const char *text;
        const char *mal;
        std::function<void()> before;
        QStringList messages;
        std::function<void()> check;
    };
    // Leaves one line of quantity 1, so the quantities expected in the rows are 1 plus what was
    // typed, or still 1 after a refusal.
    const auto oneLine = [this] { enter(QStringLiteral("4000000000017")); };
    // Builds the check for a row. The expected value is captured by copy because the inner
    // function runs long after this call has returned.
    const auto menge = [](double expected) {
        return [expected] { EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), expected); };
    };
    // The sign decides first: "+2" makes 1 + 2 = 3 and "+1,5" makes 2,5, while "+-3" is read as a
    // quantity and refused. A bare "+" has no number and falls through to the search. "12" has no
    // comma, so it is not an amount either, and no article carries it.
    const Case cases[] = {
        {"+2 raises the selected line", "+2", "", oneLine, {}, menge(3)},
        {"+1,5 by a half", "+1,5", "", oneLine, {}, menge(2.5)},
        {"+-3 lowers nothing", "+-3", "", oneLine, {"Anzahl konnte nicht erhöht werden."}, menge(1)},
        {"+ alone is no quantity", "+", "", oneLine, {NotFound}, menge(1)},
        // Taken as a quantity, never as the article code, and refused as one no line holds.
        {"+ and 13 digits is a quantity", "+4000000000017", "", oneLine,
         {QStringLiteral("Menge zu groß: höchstens 9.999.999,99 je Zeile.")}, menge(1)},
        {"-1 would void the line", "-1", "", oneLine, {"Anzahl konnte nicht verringert werden."}, menge(1)},
        {"12 is no amount", "12", "", {}, {NotFound}, [] { EXPECT_EQ(lineCount(), 0); }},
        {"an EAN", "4000000000017", "", {}, {}, menge(1)},
        {"a PLU", " 17 ", "", {}, {},
         [] { EXPECT_EQ(line(0, "EAN").toString(), QStringLiteral("4000000000017")); }},
        {"an article coded GR2 before the command", "GR2", "3", {}, {},
         [] {
             // A new line with this name and the multiplier's 3 can only come from the article
             // lookup; had the group command taken the text, there would be no Grillkohle in the
             // sale.
             EXPECT_EQ(line(0, "Bezeichnung").toString(), QStringLiteral("Grillkohle"));
             EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), 3);
         }},
        {"GR0", "GR0", "", {}, {"Ungültige Gruppentaste"}, {}},
        {"GR11", "GR11", "", {}, {"Ungültige Gruppentaste"}, {}},
        {"GR10 keeps the multiplier", "GR10", "4", {}, {},
         [this] {
             // An accepted group key empties the input line but leaves the 4 standing for the
             // article chosen next.
             EXPECT_EQ(kasse->input()->text(), QString());
             EXPECT_EQ(kasse->mal()->text(), QStringLiteral("4"));
         }},
        {"GRx stays", "GRx", "4", {}, {},
         [this] {
             // Without a number after GR neither field is touched, so the cashier can correct the
             // text. Nothing is reported, unlike the rows for GR0 and GR11, whose numbers are out
             // of range.
             EXPECT_EQ(kasse->input()->text(), QStringLiteral("GRx"));
             EXPECT_EQ(kasse->mal()->text(), QStringLiteral("4"));
         }},
        {"SW21", "SW21", "", {}, {"Ungültige Schnellwahltaste"}, {}},
        {"FN70000 fails quietly", "FN70000", "2", {}, {},
         [this] {
             // A function number that leads nowhere uses up the multiplier as well as the text, in
             // contrast to the group key above.
             EXPECT_EQ(kasse->input()->text(), QString());
             EXPECT_EQ(kasse->mal()->text(), QString());
         }},
        {"FNx", "FNx", "", {}, {"Funktion nicht gefunden"}, {}},
        // A report number beyond 16 bits reaches the report, which knows no such number.
        {"BR40000", "br40000", "", {}, {"Der Bericht konnte nicht gefunden werden."}, {}},
        {"BRx", "BRx", "", {}, {"Ungültiger Bericht"}, {}},
        {"KD with lines", "KD1001", "", oneLine, {"Bitte erst Buchung abrechnen."},
         [] { EXPECT_EQ(gKasseKunde.KundenNr, 0); }},
        {"KD on an empty sale", "kd1001", "", {}, {}, [] { EXPECT_EQ(gKasseKunde.KundenNr, 1001); }},
        {"KDx", "KDx", "", {}, {"Ungültige Kundennummer"}, {}},
        {"blanks do nothing", "   ", "5", {}, {},
         [this] { EXPECT_EQ(kasse->mal()->text(), QStringLiteral("5")); }},
        {"an unknown voucher code is reported and ends as not found", "WGS17", "", {},
         {"Gutschein konnte nicht gefunden werden.", NotFound}, [] { EXPECT_EQ(lineCount(), 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are deleted in the table behind the form's back, so LoadBestellungen has to
        // follow; otherwise the grid would still show the lines of the previous case.
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        kasse->LoadBestellungen();
        if (c.before)
            c.before();
        // Cleared after the preparation, so that only messages from the text under test are
        // counted.
        kasse->messages.clear();
        enter(QString::fromUtf8(c.text), QString::fromUtf8(c.mal));
        // The whole list is compared, order included: WGS17 must first report the voucher and then
        // the failed search.
        EXPECT_EQ(kasse->messages, c.messages);
        if (c.check)
            c.check();
    }
}

TEST_F(EingabeTest, AnAmountWithACommaIsAMiscellaneousArticle)
{
    // The dialog is confirmed with its presets, so the 12,50 in the new line must have been handed
    // over from the input line.
    bookDiverses();
    enter(QStringLiteral("12,50"));
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(line(0, "EAN").toString(), QStringLiteral("401-Diverses"));
    EXPECT_DOUBLE_EQ(line(0, "GesamtPreisBrutto").toDouble(), 12.5);

    // Without the right DivBuchung and its grant refused, the dialog was answered but nothing
    // is added, without a message.
    gRechte[Rechte::DivBuchung] = false;
    bookDiverses();
    // Queued behind the first handler because the dialogs open in that order: first the article,
    // then the request for the right. The name checks in both handlers would fail if the order
    // changed.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmRechteTemp"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    kasse->messages.clear();
    enter(QStringLiteral("2,50"), QStringLiteral("3"));
    // The request names the right and the action it is for, and both can still be read after the
    // refusal.
    EXPECT_EQ(gRechteTemp.RechtName, QStringLiteral("DivBuchung"));
    EXPECT_EQ(gRechteTemp.Caption, QStringLiteral("Diversen Artikel buchen..."));
    // The one line is the 12,50 booked above; the refused 2,50 added none.
    EXPECT_EQ(lineCount(), 1);
    EXPECT_TRUE(kasse->messages.isEmpty());
    // The multiplier 3 is spent even though nothing was booked, so it cannot slip into the next
    // article.
    EXPECT_EQ(kasse->mal()->text(), QString());
}

TEST_F(EingabeTest, ShortcutKeyCommandsPressTheKeyWithTheMultiplier)
{
    // IndexID counts from 0 and the SW commands count from 1, so index 2 is the key that SW3
    // presses.
    gConnection->Execute(QStringLiteral("INSERT INTO tbShortCut (GroupID, IndexID, Bezeichnung, [Value]) VALUES "
                                        "(0, 2, 'Brot', '4000000000017');"));
    // Group 0 is selected only once its row is in the table, and SW3 then presses a key of that
    // group.
    kasse->cmdGruppe_Click(0);
    enter(QStringLiteral("SW3"), QStringLiteral("2"));
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), 2);
    // A key without a value empties the input line and adds nothing.
    kasse->messages.clear();
    // SW4 means index 3, for which no row was inserted.
    enter(QStringLiteral("SW4"));
    EXPECT_EQ(lineCount(), 1);
    EXPECT_TRUE(kasse->messages.isEmpty());
}

TEST_F(EingabeTest, TheKeypadAppendsToTheInputLine)
{
    kasse->input()->setText(QString());
    // Traced: 1 and 2 give "12", the first comma "12,", the second comma is ignored, and 5 gives
    // "12,5".
    for (int digit : {1, 2})
        kasse->cmdNumber_Click(digit);
    kasse->cmdDecimal_Click();
    kasse->cmdDecimal_Click();
    kasse->cmdNumber_Click(5);
    EXPECT_EQ(kasse->input()->text(), QStringLiteral("12,5"));
    // The multiplier key moves the text instead of copying it, leaving the input line free for the
    // article.
    kasse->cmdMal_Click();
    EXPECT_EQ(kasse->mal()->text(), QStringLiteral("12,5"));
    EXPECT_EQ(kasse->input()->text(), QString());
    kasse->cmdPlus_Click();
    kasse->cmdMinus_Click();
    EXPECT_EQ(kasse->input()->text(), QStringLiteral("+-"));
    // The cursor stands behind the last character, so typing on the keyboard continues where the
    // keypad stopped.
    EXPECT_EQ(kasse->input()->cursorPosition(), 2);
    // The multiplier still holds 12,5 from above, so this shows that the key clears both fields.
    kasse->cmdClear_Click();
    EXPECT_EQ(kasse->input()->text(), QString());
    EXPECT_EQ(kasse->mal()->text(), QString());

    // The keys as the cashier presses them: 3, "*", then the EAN and Enter.
    vyxtest::click(kasse, QStringLiteral("cmdClear"));
    // All digit keys share one object name, so they are told apart by their position among the
    // children. Index 3 has to be the key for 3, which the quantity at the end confirms.
    kasse->findChildren<platform::ui::Button *>(QStringLiteral("cmdNumber"))[3]->click();
    vyxtest::click(kasse, QStringLiteral("cmdMal"));
    // 17 is the PLU of Brot.
    kasse->input()->setText(QStringLiteral("17"));
    vyxtest::click(kasse, QStringLiteral("cmdEnter"));
    ASSERT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(line(0, "Menge").toDouble(), 3);
}

// A quantity or an amount the sale cannot hold is refused where it is typed, with its reason
// in the message line; the sale keeps what it had. The limits: 9.999.999,99 of a line, and
// 99.999.999,99 € for a line and for the sale, either way.
TEST_F(EingabeTest, QuantitiesAndAmountsBeyondTheSalesLimitsAreRefusedAsTheyAreTyped)
{
    // Without tax the net and gross prices are equal, so each expected total is simply quantity
    // times price.
    const auto ohneSteuer = [](const char *ean, double vk) {
        ArtikelDaten a;
        a.ean = QString::fromLatin1(ean);
        a.vk1 = vk;
        a.steuerSatz = 0;
        artikel(a);
    };
    // Each article isolates one limit: C1 is so cheap that only the quantity can be too large, Z10
    // comes close to the line amount with a permitted quantity, and MAX reaches the amount limit
    // with a single piece.
    ohneSteuer("C1", 0.01);
    ohneSteuer("Z10", 10);
    ohneSteuer("MAX", 99999999.99);
    const char *const Menge = "Menge zu groß: höchstens 9.999.999,99 je Zeile.";
    const char *const Zeile = "Betrag zu groß: höchstens 99.999.999,99 € je Zeile.";
    const char *const Verkauf = "Betrag zu groß: ein Verkauf beträgt höchstens 99.999.999,99 €.";
    struct Case
    {
        const char *before; // a line the sale holds already, or ""
        const char *typed;
        const char *message; // nullptr: taken
        const char *total;   // the total shown afterwards
    };
    // 9.999.999,99 x 0,01 is 99.999,9999 and shows as 100000,00. Rows ending in "*" are refused
    // without any article. MAX and C1 each fit as a line, but together make 100.000.000,00, one
    // cent too much for the sale. Raising C1 by 9.999.998,99 lands exactly on the quantity limit
    // with the piece already there, and 9.999.999 would make 10.000.000.
    const Case cases[] = {
        {"", "9999999,99*C1", nullptr, "100000,00"},
        {"", "-9999999,99*C1", nullptr, "-100000,00"},
        {"", "10000000*", Menge, "0,00"},
        {"", "999999999*", Menge, "0,00"},
        {"", "9999999999999999*", Menge, "0,00"},
        {"", "-10000000*", Menge, "0,00"},
        {"", "9999999*Z10", nullptr, "99999990,00"},
        {"", "MAX", nullptr, "99999999,99"},
        {"", "2*MAX", Zeile, "0,00"},
        {"", "-2*MAX", Zeile, "0,00"},
        {"MAX", "C1", Verkauf, "99999999,99"},
        {"MAX", "-1*C1", nullptr, "99999999,98"},
        {"C1", "+9999998,99", nullptr, "100000,00"},
        {"C1", "+9999999", Menge, "0,01"},
        {"C1", "+999999999", Menge, "0,01"},
        {"Z10", "+9999998", nullptr, "99999990,00"},
        {"MAX", "+1", Zeile, "99999999,99"},
    };
    QLineEdit *input = kasse->input();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.before) + " then " + c.typed);
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
        kasse->LoadBestellungen();
        // The displayed total is brought back to the empty sale, since refused rows are checked
        // against it too.
        kasse->ShowGesamtSumme();
        if (*c.before)
            enter(QString::fromLatin1(c.before));
        // Counted after the preparing line, so a refusal has to leave exactly that line.
        const int before = lineCount();
        kasse->messages.clear();
        // Typed key by key into the input line, then Enter.
        input->setFocus();
        // Real key events are needed because "*" acts when it is pressed; setting the text at once
        // would pass over that step.
        QTest::keyClicks(input, QString::fromUtf8(c.typed));
        QTest::keyClick(input, Qt::Key_Return);
        if (c.message) {
            EXPECT_EQ(kasse->messages, QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(lineCount(), before);
        } else {
            // The line count is not compared here, because an accepted "+" raises the existing
            // line and adds none.
            EXPECT_EQ(kasse->messages, QStringList());
        }
        EXPECT_EQ(total(), QString::fromUtf8(c.total));
        // Taken or refused, both fields end up empty, so a rejected number cannot act on the next
        // entry.
        EXPECT_TRUE(input->text().isEmpty());
        EXPECT_TRUE(kasse->mal()->text().isEmpty());
    }
}

} // namespace
