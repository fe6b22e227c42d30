// The audit view of posted documents on a company made by the start-up: the three kinds, the
// panel of the selected document, the number-range and line-sum checks, the number search,
// and that nothing in the database changes.
#include "ListWindowFixture.h"
#include "ModalDriver.h"
#include "NavigationItem.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "reports/frmGoBDBuchung.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"

#include <CColor.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test starts from emptied posting tables with the right granted, writes its documents
// through beleg and zeile, and opens the window with openWindow. The remaining helpers go through
// the window pointer, so they may be called only after openWindow. Rows inserted once the window
// is open show up after a tool click that reloads the list.
class GoBDBuchungTest : public reportstest::ListWindowTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the right granted and the tables emptied below are the
        // state the test really starts from.
        ListWindowTest::SetUp();
        gRechte[Rechte::GoBDBuchung] = true;
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
    }

    // A posted document head (no customer unless given).
    qint32 beleg(const char *typ, qint64 belegNr, double netto = 10, double brutto = 11.9,
                 const QDate &tag = QDate(2024, 3, 10))
    {
        // Ust is derived as gross minus net, so the defaults 10 and 11.9 give 1.9. Closing number,
        // cancellation flag and discount are stored as 0, and the customer columns are left unset.
        // The fixed signature is read back by the test of the three kinds.
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, PersonalName, Maschine, "
                                            "Netto, Brutto, Ust, ZahlArt, AbschlussID, IsStorniert, KundenRabatt, "
                                            "TSE_Signatur) VALUES (?, ?, ?, ?, 'Anna', 'KASSE1', ?, ?, ?, 'BAR', 0, 0, 0, "
                                            "'c2lnbmF0dXI=');"),
                             {belegNr, QString::fromLatin1(typ), ado::Variant(tag), ado::Variant(QTime(9, 0)), netto, brutto,
                              brutto - netto});
        // The highest ID is taken as that of the row just written, which holds while IDs grow and
        // nothing else inserts in between.
        return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt();
    }

    // A line; a return of a sold line takes menge below 0 and the sold line's ID.
    void zeile(qint32 id, std::optional<QString> ean, double satz, double netto, double brutto, double menge = 1,
               qint64 retourDetailID = 0)
    {
        // A missing article code is stored as Null, not as an empty text. A retourDetailID of 0
        // stands for "no sold line" and is stored as Null too.
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, Datum, EAN, Bezeichnung, Menge, "
                                            "SteuerSatz, GesamtPreis, GesamtPreisBrutto, RetourDetailID) VALUES (?, ?, ?, "
                                            "'Ware', ?, ?, ?, ?, ?);"),
                             {id, ado::Variant(QDate(2024, 3, 10)), ean ? ado::Variant(*ean) : ado::Variant::null(), menge,
                              satz, netto, brutto,
                              retourDetailID ? ado::Variant(retourDetailID) : ado::Variant::null()});
    }

    frmGoBDBuchung *openWindow()
    {
        window = new frmGoBDBuchung(*main);
        // The main window becomes the Qt parent, so the tests use the raw pointer without deleting
        // it.
        window->setParent(main.get());
        window->hide();
        window->Form_Load();
        main->ShowModule(window);
        // The period is held as dd.MM.yyyy text. It is set after Form_Load and takes effect with
        // the LoadBuchungen call below; the default date of beleg, 10 March 2024, lies inside it.
        window->m_szDatumVon = QStringLiteral("01.03.2024");
        window->m_szDatumBis = QStringLiteral("31.03.2024");
        window->LoadBuchungen();
        return window;
    }

    void click(const char *tool) { window->mainToolBar()->ClickTool(QString::fromLatin1(tool)); }
    QString text(const char *label) const { return window->label(QString::fromLatin1(label))->text(); }
    bool red(const char *label) const
    {
        // Compares with pure red exactly, so any other shade counts as not red.
        return window->label(QString::fromLatin1(label))->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
    }
    // The row found goes straight to setRow, so the ID must belong to a document in the current
    // list. The tests read the panel right afterwards, which needs the window to refill it within
    // setRow.
    void select(qint32 id) { window->sevBuchung()->setRow(window->sevBuchung()->FindRow(QStringLiteral("BuchungID"), QString::number(id))); }

    frmGoBDBuchung *window = nullptr;
};

// The navigation opens one window on receipts; each kind shows its caption and only its own
// tool pressed, and keeps the period.
TEST_F(GoBDBuchungTest, TheThreeKindsKeepThePeriod)
{
    reportstest::ClickNavigationItem(*main, "GoBD_Buchung");
    frmGoBDBuchung *first = frmGoBDBuchung::Loaded(*main);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(ModuleDispatch::Open(QStringLiteral("GoBD_Buchung"), *main));
    EXPECT_EQ(frmGoBDBuchung::Loaded(*main), first);
    frmMDIMain::UnloadForm(first);
    // Delivers the pending deleteLater calls, so that the first window is gone before openWindow
    // creates another under the same main window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The three documents share the number 1, so a list that mixed the kinds would show more than
    // one row, and only the BuchungID tells which document is shown.
    const qint32 bon = beleg("BN", 1);
    const qint32 rechnung = beleg("RG", 1);
    const qint32 gutschrift = beleg("GS", 1);
    openWindow();
    const struct
    {
        const char *tool;
        const char *title;
        // The receipts come last in the table on purpose: the signature check after the loop reads
        // row 1 of whatever list was clicked last.
        qint32 id;
    } kinds[] = {{"FileRG", "Rechnungen", rechnung}, {"FileGS", "Gutschriften", gutschrift}, {"FileBN", "Kassenbuchungen", bon}};
    for (const auto &k : kinds) {
        click(k.tool);
        EXPECT_EQ(window->sevBuchung()->caption(),
                  QString::fromLatin1(k.title) + QStringLiteral(" - Zeitraum 01.03.2024 bis 31.03.2024"));
        // The comparison goes through std::string because comparing two const char pointers would
        // compare addresses, not the tool names.
        for (const char *tool : {"FileBN", "FileRG", "FileGS"})
            EXPECT_EQ(window->mainToolBar()->Tools(QString::fromLatin1(tool))->checked(), std::string(tool) == k.tool)
                << k.tool << tool;
        // An assertion that stops the test, as the next line reads row 1; grid rows count from 1.
        ASSERT_EQ(window->sevBuchung()->rowCount(), 1);
        EXPECT_EQ(window->sevBuchung()->CellValue(1, QStringLiteral("BuchungID")).toInt(), k.id);
    }
    EXPECT_EQ(window->sevBuchung()->CellValue(1, QStringLiteral("TSE_Signatur")).toString(), QStringLiteral("c2lnbmF0dXI="));
}

// The panel describes the selected document: a document without customer empties what the
// one before showed; the discount as "5,0%"; closing number 0 empty.
TEST_F(GoBDBuchungTest, ThePanelFollowsTheSelectedDocument)
{
    const qint32 mitKunde = beleg("BN", 1);
    // Fills the fields beleg leaves empty or 0, so that each label checked below has a text that
    // could wrongly stay behind when the other document is selected.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET KundenNr='10001', Name='Berger', Ort='Kassel', KundenRabatt=5, "
                                        "AbschlussID=17, StornoGrund='Irrtum' WHERE BuchungID=?;"),
                         {mitKunde});
    const qint32 ohne = beleg("BN", 2);
    openWindow();
    select(mitKunde);
    EXPECT_EQ(text("lblKundenNr"), QStringLiteral("10001"));
    EXPECT_EQ(text("lblName"), QStringLiteral("Berger"));
    EXPECT_EQ(text("lblOrt"), QStringLiteral("Kassel"));
    EXPECT_EQ(text("lblRabatt"), QStringLiteral("5,0%"));
    EXPECT_EQ(text("lblAbschlussNr"), QStringLiteral("17"));
    EXPECT_EQ(text("lblStornoGrund"), QStringLiteral("Irrtum"));
    EXPECT_EQ(text("lblSollBrutto"), QStringLiteral("11,90 €"));
    // The order matters: the document without customer is selected second, so a label that is
    // merely not written would still show Berger's data and fail.
    select(ohne);
    for (const char *empty : {"lblKundenNr", "lblName", "lblOrt", "lblAbschlussNr", "lblStornoGrund"})
        EXPECT_TRUE(text(empty).isEmpty()) << empty;
    // A discount of 0 is shown as a figure, unlike the closing number 0, which leaves its label
    // empty.
    EXPECT_EQ(text("lblRabatt"), QStringLiteral("0,0%"));
}

// Complete only when the listed numbers run from the first to the last each exactly once.
TEST_F(GoBDBuchungTest, TheNumberRangeNeedsNoGapAndNoRepeat)
{
    // Builds the numbers from first to last without the missing ones, then appends the repeated
    // ones. For 100 to 150 without 120 and with 130 twice that is 51 - 1 + 1 = 51 numbers, just as
    // many as the complete range, so a check that merely counted rows would miss this case.
    const auto range = [](int from, int to, std::initializer_list<int> missing, std::initializer_list<int> twice) {
        QList<int> numbers;
        for (int n = from; n <= to; ++n) {
            if (std::find(missing.begin(), missing.end(), n) == missing.end())
                numbers << n;
        }
        // Repeats go to the end, so 130 is inserted after 150 and the highest number is not the
        // last one written.
        for (int n : twice)
            numbers << n;
        return numbers;
    };
    const struct
    {
        const char *name;
        QList<int> numbers;
        // The name of the picture the window should show; an empty list expects none, neither good
        // nor bad.
        const char *picture;
    } cases[] = {
        {"complete", range(100, 150, {}, {}), "SecOK"},
        {"gap", range(100, 150, {120}, {}), "SecCancel"},
        {"repeat", range(100, 150, {}, {130}), "SecCancel"},
        {"gap and repeat", range(100, 150, {120}, {130}), "SecCancel"},
        {"one document", {7}, "SecOK"},
        {"empty list", {}, ""},
    };
    openWindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
        for (int n : c.numbers)
            beleg("BN", n);
        // The window stays open over all cases, so each one needs the refresh to see its new rows.
        click("FileRefresh");
        EXPECT_EQ(window->nummernKreis(), QString::fromLatin1(c.picture));
    }
}

// "Ist" against "Soll": equal figures and those the program's per-rate rounding explains are
// not red; a figure no rule explains is red with the plain sum. Subtotal lines are left out,
// lines without an article code count.
TEST_F(GoBDBuchungTest, TheLineSumsKnowTheProgramsRounding)
{
    struct Line
    {
        // No value means a line without article code, which still counts; the code ZWS marks a
        // subtotal, which does not.
        std::optional<QString> ean;
        double satz, netto, brutto;
        double menge = 1;
        qint64 retourDetailID = 0;
    };
    // Three lines of 0,08 net add up to 0,24, yet 0,25 is expected and not red: their gross 0,30
    // split at 19 % gives 0,25. With 10,01 against 10,00 no split helps, since 11,90 / 1,19 is
    // exactly 10,00, so the plain sum appears in red.
    const struct
    {
        const char *name;
        // The kind decides which rounding applies. Seven lines of 0,12 gross add up to 0,84; the
        // 0,83 of net mode is accepted for the invoice but red for the receipt.
        const char *typ;
        double netto, brutto;
        QList<Line> lines;
        // The displayed text, which may be the explained figure instead of the plain sum. In the
        // last two cases the plain net sum is -17,10 + 8,39 = -8,71 both times; only the sold
        // line's ID lets -8,70 stand.
        const char *istNetto;
        bool nettoRed;
        const char *istBrutto;
        bool bruttoRed;
    } cases[] = {
        {"equal", "BN", 10, 11.9, {{QStringLiteral("1"), 19, 10, 11.9}}, "10,00 €", false, "11,90 €", false},
        {"a cent off in the net", "BN", 10.01, 11.9, {{QStringLiteral("1"), 19, 10, 11.9}}, "10,00 €", true, "11,90 €", false},
        {"three lines of 0,10", "BN", 0.25, 0.30,
         {{QStringLiteral("1"), 19, 0.08, 0.1}, {QStringLiteral("2"), 19, 0.08, 0.1}, {QStringLiteral("3"), 19, 0.08, 0.1}},
         "0,25 €", false, "0,30 €", false},
        // Seven lines of 0,10 net at 19 %, each 0,12 gross: net mode posts 0,70 + 0,13.
        {"net-mode invoice", "RG", 0.70, 0.83, QList<Line>(7, {QStringLiteral("1"), 19, 0.1, 0.12}), "0,70 €", false,
         "0,83 €", false},
        {"the same as a receipt", "BN", 0.70, 0.83, QList<Line>(7, {QStringLiteral("1"), 19, 0.1, 0.12}), "0,70 €", false,
         "0,84 €", true},
        {"no lines", "BN", 10, 11.9, {}, "0,00 €", true, "0,00 €", true},
        {"subtotal and no code", "BN", 20, 23.8,
         {{QStringLiteral("1"), 19, 10, 11.9}, {QStringLiteral("ZWS"), 0, 10, 11.9}, {std::nullopt, 19, 10, 11.9}},
         "20,00 €", false, "23,80 €", false},
        {"failing sum", "BN", 20, 23.8, {{QStringLiteral("1"), 19, 10, 11.9}}, "10,00 €", true, "11,90 €", true},
        // The last three of a sold line refund what is left of its net (17,10, where 20,36 splits
        // to 17,11) beside a sale of 9,99: the receipt's -10,37 split to -8,71 keeps that cent.
        {"a last part beside a sale", "BN", -8.70, -10.37,
         {{QStringLiteral("1"), 19, -17.10, -20.36, -3, 77}, {QStringLiteral("2"), 19, 8.39, 9.99}}, "-8,70 €", false,
         "-10,37 €", false},
        {"the same without its sold line", "BN", -8.70, -10.37,
         {{QStringLiteral("1"), 19, -17.10, -20.36, -3}, {QStringLiteral("2"), 19, 8.39, 9.99}}, "-8,71 €", true,
         "-10,37 €", false},
    };
    openWindow();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
        // Lines are cleared separately from their heads, so no line of an earlier case can join a
        // new document that gets the same ID.
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
        const qint32 id = beleg(c.typ, 1, c.netto, c.brutto);
        for (const Line &l : c.lines)
            zeile(id, l.ean, l.satz, l.netto, l.brutto, l.menge, l.retourDetailID);
        // The click both chooses the kind and reloads the list, so the panel shows the one
        // document just written, even when the same tool was clicked in the case before.
        click(std::string(c.typ) == "RG" ? "FileRG" : "FileBN");
        // The expected texts contain the euro sign and are therefore read as UTF-8, whereas tool
        // and label names are plain ASCII.
        EXPECT_EQ(text("lblIstNetto"), QString::fromUtf8(c.istNetto));
        EXPECT_EQ(red("lblIstNetto"), c.nettoRed);
        EXPECT_EQ(text("lblIstBrutto"), QString::fromUtf8(c.istBrutto));
        EXPECT_EQ(red("lblIstBrutto"), c.bruttoRed);
        const int shown = window->sevBuchungDetail()->rowCount();
        // Lines without a code are counted as well, since an empty optional is unequal to ZWS.
        EXPECT_EQ(shown, std::count_if(c.lines.begin(), c.lines.end(),
                                       [](const Line &l) { return l.ean != QStringLiteral("ZWS"); }));
    }
}

// The search's three messages, a hit, and Enter in the number field.
TEST_F(GoBDBuchungTest, TheNumberSearch)
{
    openWindow();
    platform::ui::CaptionEdit *field = window->sevBelegNr();
    field->setText(QStringLiteral("5"));
    // The expected message is queued before the call that raises it, as the script has to answer
    // while cmdOK_Click is still running.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Es sind keine Buchungen vorhanden. Bitte "
                                                                             "wählen Sie ein anderen Buchungszeitraum"),
                          platform::ui::vbOK);
    window->cmdOK_Click();
    EXPECT_TRUE(field->text().isEmpty());

    for (int n : {4, 5, 6})
        beleg("BN", n);
    // Number 9 exists only as an invoice while the receipts are listed, so the search for it below
    // must fail although the table holds the number.
    beleg("RG", 9);
    click("FileRefresh");
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Bitte geben Sie eine gültige Beleg Nummer ein"), platform::ui::vbOK);
    // The field is still empty from the search before, which is what brings up the message about
    // an invalid number.
    window->cmdOK_Click();
    field->setText(QStringLiteral("9"));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Es konnte keine Buchung mit dieser Belegnummer gefunden werden."),
                          platform::ui::vbOK);
    window->cmdOK_Click();
    EXPECT_TRUE(field->text().isEmpty());

    field->setText(QStringLiteral("6"));
    int enter = 13;
    // The key code is passed by reference: the handler runs the search and sets it to 0 to use up
    // the Enter key, so the signal has to be handled directly and not queued.
    emit field->KeyPress(enter);
    EXPECT_EQ(enter, 0);
    EXPECT_EQ(window->sevBuchung()->CellValue(window->sevBuchung()->row(), QStringLiteral("BelegNr")).toInt(), 6);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Driving every tool, the search, the period, an activation and keys typed into the grids leaves
// the database as it was.
TEST_F(GoBDBuchungTest, NothingIsWritten)
{
    // Only this document gets a line; the second one gives the record tools somewhere to move.
    const qint32 id = beleg("BN", 1);
    zeile(id, QStringLiteral("1"), 19, 10, 11.9);
    beleg("BN", 2, 10, 11.9, QDate(2024, 3, 11));
    openWindow();
    ASSERT_EQ(window->sevBuchung()->rowCount(), 2);

    // Taken after the window is open, so the comparison covers what happens from here on.
    const QByteArray before = DumpDatabase();
    // Without this check two empty dumps would compare equal and prove nothing.
    ASSERT_TRUE(before.contains("INSERT INTO")) << before.left(500).toStdString();
    // FileBN comes after the two kinds without documents, so the record tools that follow work on
    // a list with rows.
    for (const char *tool : {"FileRG", "FileGS", "FileBN", "DatabaseLast", "DatabasePrevious", "DatabaseNext",
                             "DatabaseFirst", "FileRefresh"})
        click(tool);
    window->sevBelegNr()->setText(QStringLiteral("2"));
    window->cmdOK_Click();
    // Must be arranged before the click, which does not return until the modal dialog is closed.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdOK")); });
    click("FileZeitraum");
    window->Form_Activate();
    // A key typed into either grid changes no cell.
    select(id);
    for (const auto &[grid, column] : {std::pair{window->sevBuchung(), "BelegNr"},
                                       std::pair{window->sevBuchungDetail(), "Artikelname"}}) {
        EXPECT_FALSE(grid->allowEdit());
        grid->setRow(1);
        const QString shown = grid->CellText(1, QString::fromLatin1(column));
        // An empty cell would mean the grid has no usable row to type into. Receipt 1 was selected
        // above for that reason: receipt 2 has no lines.
        ASSERT_FALSE(shown.isEmpty()) << column;
        QTest::keyClicks(grid->view(), QStringLiteral("7"));
        // Return would commit an edit the typed digit had started.
        QTest::keyClick(grid->view(), Qt::Key_Return);
        EXPECT_EQ(grid->CellText(1, QString::fromLatin1(column)), shown) << column;
    }
    EXPECT_EQ(DumpDatabase(), before);
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
