// The order list window: opening through the navigation, the period, the simple order mode,
// the row format with its status marks, the catalogues' sort and width across a reopening,
// the activation refresh and the export of both lists.
#include "AuftragListeFixture.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "shell/MainNavigation.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"

#include "ModalDriver.h"

#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <NavBar.h>
#include <Recordset.h>
#include <Splitter.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace auftraglistetest {
namespace {

using WindowTest = AuftragListeTest;

// The format used by the window's period fields and its caption, so the same text serves as input
// and as expectation.
QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

// Makes comparisons independent of the order of the rows. The argument is taken by value, so the
// caller's list stays as it is.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

TEST_F(WindowTest, TheNavigationOpensOneWindowOnlyWithTheRight)
{
    const MainNavigation::ItemRow *row = MainNavigation::FindItem(QStringLiteral("AUFTRAG"));
    ASSERT_NE(row, nullptr);
    platform::ui::NavBarItem *item = main->mainNavBar()->Groups(QString::fromLatin1(row->group))->Items(QStringLiteral("AUFTRAG"));
    ASSERT_TRUE(item->visible());

    gRechte[Rechte::Auftrag] = false;
    QString caption;
    // The text of the grant dialog is read from the global gRechteTemp while the dialog is open,
    // before the click closes it.
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        caption = gRechteTemp.Caption;
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    main->mainNavBar_ItemClick(item->group()->index(), item->index(), 0);
    EXPECT_EQ(caption, QStringLiteral("Auftragsverwaltung..."));
    // With the grant refused no window may be left behind, not even a hidden one; Loaded looks it
    // up among the forms of the main window.
    EXPECT_EQ(frmAuftrag::Loaded(*main), nullptr);

    gRechte[Rechte::Auftrag] = true;
    main->mainNavBar_ItemClick(item->group()->index(), item->index(), 0);
    frmAuftrag *first = frmAuftrag::Loaded(*main);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Aufträge"));
    // The second opening takes the direct way through ModuleDispatch and not the navigation bar.
    // It reports success and has to lead to the window that exists already.
    ASSERT_TRUE(ModuleDispatch::Open(QStringLiteral("AUFTRAG"), *main));
    EXPECT_EQ(frmAuftrag::Loaded(*main), first);
}

// The current month up to today, whole days, every kind but register receipts; the open items
// whatever their date.
TEST_F(WindowTest, TheDefaultPeriodIsTheMonthSoFarAndTheOpenItemsAnyDate)
{
    // The dates are taken from today, so the test holds on any day. On the first of a month both
    // limits are the same day, and documents 1 and 2 share it.
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    const qint32 ersterTag = dokument(QStringLiteral("AG"), 1, first);
    const qint32 heute = dokument(QStringLiteral("RG"), 2, today);
    dokument(QStringLiteral("BN"), 3, today);
    const qint32 vormonat = dokument(QStringLiteral("RG"), 4, first.addDays(-1));
    dokument(QStringLiteral("GS"), 5, first.addDays(-3), true);
    // Documents 5 and 6 both lie before the month and test the open items alone: the first is
    // settled, the second cancelled, so neither may appear in either list.
    dokument(QStringLiteral("RG"), 6, first.addDays(-3), false, true);
    openWindow();
    EXPECT_EQ(window->sevAuftrag()->caption(),
              QStringLiteral("Aufträge - Zeitraum %1 bis %2").arg(dayText(first), dayText(today)));
    EXPECT_EQ(sorted(column("BuchungID")), sorted({QString::number(ersterTag), QString::number(heute)}));
    // The two lists overlap: today's invoice is in both, last month's invoice is open whatever the
    // period, and the offer is no open item.
    EXPECT_EQ(sorted(columnOP("BuchungID")), sorted({QString::number(heute), QString::number(vormonat)}));
    EXPECT_EQ(window->sevOPListe()->caption(), QStringLiteral("Offene Posten..."));

    // A period is taken as it is chosen; a start after the end lists nothing.
    window->m_szDatumVon = dayText(first.addDays(-1));
    // The period lives in these two text members and takes effect with ViewRefresh. Start and end
    // on the same day still find that day's document, so the end day counts as a whole.
    window->m_szDatumBis = dayText(first.addDays(-1));
    click("ViewRefresh");
    EXPECT_EQ(column("BuchungID"), QStringList{QString::number(vormonat)});
    window->m_szDatumVon = dayText(today);
    window->m_szDatumBis = dayText(first.addDays(-1));
    click("ViewRefresh");
    EXPECT_TRUE(column("BuchungID").isEmpty());
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(WindowTest, TheSimpleModeListsOffersAndOrdersWithoutTheOpenItemsPane)
{
    // The right is set before the window is opened, since the window arranges its panes and tools
    // as it opens.
    gRechte[Rechte::AuftragSimply] = true;
    const qint32 ag = dokument(QStringLiteral("AG"), 1);
    const qint32 bs = dokument(QStringLiteral("BS"), 2);
    dokument(QStringLiteral("LS"), 3);
    const qint32 rg = dokument(QStringLiteral("RG"), 4);
    openWindow();
    EXPECT_EQ(sorted(column("BuchungID")), sorted({QString::number(ag), QString::number(bs)}));
    EXPECT_FALSE(window->mainSplitter()->HasPane(QStringLiteral("OPListe")));
    EXPECT_FALSE(window->sspOPPanel()->isVisibleTo(window));
    // The open items are still read.
    EXPECT_EQ(columnOP("BuchungID"), QStringList{QString::number(rg)});
    // The tools follow the mode: those for delivery notes, invoices and credit notes, the export
    // and the invoice book are off, while offers and orders can still be made, opened and deleted.
    for (const char *tool : {"AuftragNewLS", "AuftragNewRG", "AuftragNewGS", "FileSaveAs", "FilePrintRGBuch"})
        EXPECT_FALSE(enabled(tool)) << tool;
    for (const char *tool : {"AuftragNewAG", "AuftragNewBS", "FileOpen", "EditDelete"})
        EXPECT_TRUE(enabled(tool)) << tool;

    // EditDelete stays on for an empty list.
    window->m_szDatumVon = dayText(QDate(2000, 1, 1));
    // A single day without documents empties the list. FileOpen needs a row and goes off.
    window->m_szDatumBis = dayText(QDate(2000, 1, 1));
    click("ViewRefresh");
    EXPECT_FALSE(enabled("FileOpen"));
    EXPECT_TRUE(enabled("EditDelete"));
}

TEST_F(WindowTest, RowsShowTheirStatusMarksAmountsAndDates)
{
    struct Case
    {
        bool verbucht, storniert, gedruckt;
        const char *inBeleg;
        const char *status;
    };
    // The marks come in a fixed order, whatever caused them: W for a document carried into
    // another, D printed, Z settled, S cancelled. The last case sets all four and gives "W D Z S";
    // the third sets none and gives an empty text.
    const Case cases[] = {
        {true, false, true, "RG7", "W D Z"},
        {false, true, true, "", "D S"},
        {false, false, false, "", ""},
        {true, true, true, "LS2", "W D Z S"},
    };
    // Expectations are kept by BuchungID because the list need not show the documents in the order
    // they were made.
    std::map<qint32, QString> expected;
    qint32 nr = 0;
    for (const Case &c : cases)
        expected[dokument(QStringLiteral("AG"), ++nr, QDate::currentDate(), c.verbucht, c.storniert, c.gedruckt,
                          QString::fromLatin1(c.inBeleg))] = QString::fromLatin1(c.status);
    // Null flags set no mark and leave their cells empty.
    const qint32 nulls = dokument(QStringLiteral("RG"), ++nr);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsVerbucht=NULL, IsStorniert=NULL, IsGedruckt=NULL, "
                                        "IsInBeleg=NULL, ZahlungEingang=NULL, Zeit=? WHERE BuchungID=?;"),
                         {ado::Variant(QTime(14, 5, 9)), nulls});
    expected[nulls] = QString();
    openWindow();
    const std::vector<Formatiert> rows = formatiert();
    // Has to hold before the loop, which indexes the rows and moves the recordset in step with
    // them.
    ASSERT_EQ(rows.size(), expected.size());
    // The formatted rows carry no ID, so the window's own recordset is walked alongside from its
    // first record to tell which document row i shows.
    window->RS_Auftrag->MoveFirst();
    for (std::size_t i = 0; i < rows.size(); ++i, window->RS_Auftrag->MoveNext()) {
        const qint32 id = window->RS_Auftrag->Fields(QStringLiteral("BuchungID")).Value().toInt();
        EXPECT_EQ(rows[i].pos, QString::number(i + 1));
        EXPECT_EQ(rows[i].status, expected[id]) << id;
        EXPECT_EQ(rows[i].texte.at(QStringLiteral("Brutto")), QStringLiteral("11,90 €"));
        EXPECT_EQ(rows[i].texte.at(QStringLiteral("Datum")), dayText(QDate::currentDate()));
        EXPECT_EQ(rows[i].texte.at(QStringLiteral("ZahlungBis")), QStringLiteral("16.11.2026"));
        // A missing payment date means that no text was formatted for the cell, not that an empty
        // one was, hence the count of 0.
        EXPECT_EQ(rows[i].texte.count(QStringLiteral("ZahlungEingang")), 0u);
        if (id == nulls) {
            EXPECT_EQ(rows[i].texte.at(QStringLiteral("Zeit")), QStringLiteral("14:05:09"));
        }
    }
}

// The user's sort and widths land in the catalogues and come back with the next window.
TEST_F(WindowTest, SortAndWidthsOutliveTheWindow)
{
    // The numbers 30, 10, 20 make the descending result a, c, b, which is neither the order of
    // creation nor its reverse. A sort that was lost would therefore show.
    const qint32 a = dokument(QStringLiteral("AG"), 30);
    const qint32 b = dokument(QStringLiteral("AG"), 10);
    const qint32 c = dokument(QStringLiteral("AG"), 20);
    openWindow();
    window->sevAuftrag()->Sort(QStringLiteral("BelegNr"), platform::ui::Grid::SortDescending);
    window->sevOPListe()->Sort(QStringLiteral("Brutto"), platform::ui::Grid::SortAscending);
    const int col = window->sevAuftrag()->Column(QStringLiteral("Name"))->index();
    // Sends the signal a dragged column border would send. What is tested is that the window
    // stores the width it is told, here 2345.
    emit window->sevAuftrag()->ColumnResize(col, 2345);
    // Reads from the settings connection, where the field catalogues are kept apart from the
    // documents in gConnection.
    auto settings = [](const char *sql) { return value(*gSettingsConnection, QString::fromLatin1(sql)).toInt(); };
    EXPECT_EQ(settings("SELECT COUNT(*) FROM tbFieldsAuftragBuchung WHERE Sort<>0;"), 1);
    EXPECT_EQ(settings("SELECT Width FROM tbFieldsAuftragBuchung WHERE FieldName='Name';"), 2345);
    EXPECT_NE(settings("SELECT Sort FROM tbFieldsAuftragOPListe WHERE FieldName='Brutto';"), 0);

    main->UnloadForm(window);
    // A closed form may be deleted later through the event loop, which does not run here.
    // Delivering the pending deletions makes sure the old window is gone before the new one opens,
    // so the new one can have its sort and width only from the catalogue.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openWindow();
    EXPECT_EQ(column("BuchungID"), (QStringList{QString::number(a), QString::number(c), QString::number(b)}));
    EXPECT_EQ(window->sevAuftrag()->Column(QStringLiteral("Name"))->width(), 2345);
}

// Each activation re-reads both lists and keeps the document shown.
TEST_F(WindowTest, TheActivationRefreshKeepsTheSelectedDocument)
{
    dokument(QStringLiteral("AG"), 1);
    const qint32 b = dokument(QStringLiteral("RG"), 2);
    dokument(QStringLiteral("AG"), 3);
    openWindow();
    gotoBeleg(b);
    const qint32 neu = dokument(QStringLiteral("GS"), 4);
    // Together with the new credit note above this changes both lists behind the window's back:
    // invoice b is settled and leaves the open items, and the credit note joins them.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsVerbucht=-1 WHERE BuchungID=?;"), {b});
    // Called directly, so the test does not depend on the window system giving the window the
    // focus.
    window->Form_Activate();
    EXPECT_EQ(column("BuchungID").size(), 4);
    EXPECT_EQ(currentID(), b);
    EXPECT_EQ(columnOP("BuchungID"), QStringList{QString::number(neu)});
    // The carry-forward tools follow the row shown.
    EXPECT_TRUE(enabled("AddToGS"));
    // The current row is an invoice: it can be carried forward into a credit note, but not into
    // another invoice.
    EXPECT_FALSE(enabled("AddToRG"));
}

// Both lists in the four formats, read back by the tools their formats are made for.
TEST_F(WindowTest, BothListsExportInFourFormats)
{
    // The invoice is an open item and the offer is not, so the main list exports two documents and
    // the open items one. With the header line that makes 3 and 2 rows in the text formats.
    dokument(QStringLiteral("RG"), 1);
    dokument(QStringLiteral("AG"), 2);
    openWindow();
    QTemporaryDir work;
    struct Format
    {
        int filter;
        const char *suffix;
    };
    // The filter is the number of the entry chosen in the save dialog, counted from 1, and it goes
    // with the suffix of the path. The tests below use it to tell the XML formats, 1 and 2, from
    // the text formats, 3 and 4.
    const Format formats[] = {{1, "xls"}, {2, "xml"}, {3, "txt"}, {4, "csv"}};
    for (const bool op : {false, true}) {
        for (const Format &f : formats) {
            const QString path = work.path() + QStringLiteral("/liste%1.%2").arg(int(op)).arg(QString::fromLatin1(f.suffix));
            dialogs.expectSaveFile(path, f.filter);
            op ? clickOP("FileSaveAs") : click("FileSaveAs");
            ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
            QProcess check;
            if (f.filter <= 2) {
                // The xls file is XML text as well, so both formats are checked for being
                // well-formed.
                check.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
            } else {
                // The script splits a csv file at semicolons and a txt file at tabs, reads it as
                // cp1252 and prints the number of rows and whether the header names the document
                // kind, in either spelling. A wrong separator would leave the rows as single
                // cells, a byte outside the code page would end the script with an error.
                check.start(QStringLiteral("python3"),
                            {QStringLiteral("-c"),
                             QStringLiteral("import csv, sys\n"
                                            "d = ';' if sys.argv[1].endswith('csv') else '\\t'\n"
                                            "rows = list(csv.reader(open(sys.argv[1], encoding='cp1252', newline=''), delimiter=d))\n"
                                            "print(len(rows), 'BelegTyp' in ';'.join(rows[0]) or 'Belegtyp' in ';'.join(rows[0]))\n"),
                             path});
            }
            // Fails too when the tool cannot be started, so a missing xmllint or python3 does not
            // pass as a good file.
            ASSERT_TRUE(check.waitForFinished(60000));
            EXPECT_EQ(check.exitCode(), 0) << path.toStdString() << check.readAllStandardError().toStdString();
            if (f.filter > 2) {
                EXPECT_EQ(QString::fromUtf8(check.readAllStandardOutput()).trimmed(),
                          op ? QStringLiteral("2 True") : QStringLiteral("3 True"));
            }
        }
    }
    // A file in a folder that is missing gives that reason.
    dialogs.expectSaveFile(work.path() + QStringLiteral("/fehlt/liste.csv"), 4);
    // The reason has to name the full path, and the message appears during the click below, so it
    // is scripted first.
    dialogs.expectMessage(QStringLiteral("Fehlergrund: Pfad nicht gefunden: ") + work.path()
                          + QStringLiteral("/fehlt/liste.csv"));
    click("FileSaveAs");
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
} // namespace auftraglistetest
