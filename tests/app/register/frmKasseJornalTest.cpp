// The register journal: its rows, columns and formatting, the copy print and the message line.
#include "JornalFixture.h"
#include "DepatStub.h"
#include "ModalDriver.h"
#include "WholeWidgets.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "register/frmKundenKassenBeleg.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Panel.h>
#include <Recordset.h>
#include <TabStrip.h>

#include <QAbstractItemView>
#include <QColor>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace registertest {
namespace {

using platform::ui::vbOK;

// The register in the main window at 1024 x 768 with its journal tab shown: the journal's view.
class JornalOnScreenTest : public JornalTest
{
protected:
    // Brings the journal up step by step and returns the table view inside its grid. Without such
    // a view it records a failure and returns null, so a caller has to check the pointer before
    // using it.
    QTableView *jornalOnScreen()
    {
        main->resize(1024, 768);
        main->show();
        // EXPECT and not ASSERT: a failing ASSERT executes a plain return, which does not compile
        // in a method that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        kasse->show();
        main->ShowModule(kasse);
        kasse->findChild<platform::ui::TabStrip *>(QStringLiteral("sevRegisterBestellung"))
            ->setSelectedItem(QStringLiteral("JORNAL"));
        platform::ui::DataGrid *grid = jornal();
        // Keeps events running until the tab change has made the grid visible; widths and texts
        // read earlier could belong to a grid that is not laid out yet.
        EXPECT_TRUE(QTest::qWaitFor([grid] { return grid->isVisible(); }));
        auto *view = qobject_cast<QTableView *>(grid->view());
        if (!view)
            ADD_FAILURE() << "the journal has no table view";
        return view;
    }
};

TEST_F(JornalTest, ListsThisStationsReceiptsAndInvoicesOfTheOpenPeriodNewestFirst)
{
    // Five receipts, each of the three outsiders failing one condition: 12 has another station, 13
    // another closing period, 14 the kind AG. That leaves 11 and 15, hence the two rows expected
    // below.
    const qint32 bn = beleg({.nr = 11});
    beleg({.nr = 12, .maschine = QStringLiteral("ANDERE-KASSE")});
    beleg({.nr = 13, .abschluss = abschlussID() + 100});
    beleg({.typ = QStringLiteral("AG"), .nr = 14});
    const qint32 rg = beleg({.typ = QStringLiteral("RG"), .nr = 15});
    reload();

    platform::ui::DataGrid *grid = jornal();
    EXPECT_EQ(grid->caption(), QStringLiteral("Kassenbeleg Journal - Station ") + station());
    ASSERT_EQ(grid->rowCount(), 2);
    // Grid rows count from 1. Receipt 15 was written last and so stands in row 1, receipt 11 in
    // row 2.
    EXPECT_EQ(grid->CellValue(1, QStringLiteral("BuchungID")).toInt(), rg);
    EXPECT_EQ(grid->CellValue(2, QStringLiteral("BuchungID")).toInt(), bn);
    EXPECT_EQ(grid->CellText(1, QStringLiteral("BelegTyp")), QStringLiteral("RG"));
    // After a load the newest receipt is the current row.
    EXPECT_EQ(grid->row(), 1);
}

TEST_F(JornalTest, ColumnsFollowTheCatalogueAndTheReceiptKindIsNeverInternal)
{
    // Hidden and internal rows stay in the query; "BelegTyp" is shown by its Visible alone.
    gSettingsConnection->Execute(QStringLiteral("UPDATE tbFieldsKasseBuchung SET Intern=-1 WHERE FieldName='BelegTyp';"));
    // Visible is set as well, so that Intern alone can be the reason for the column being hidden.
    // True is stored as -1 here.
    gSettingsConnection->Execute(QStringLiteral("UPDATE tbFieldsKasseBuchung SET Intern=-1, Visible=-1 "
                                                "WHERE FieldName='Brutto';"));
    // The other way to hide a column: Visible cleared, Intern left as it is.
    gSettingsConnection->Execute(QStringLiteral("UPDATE tbFieldsKasseBuchung SET Visible=0 WHERE FieldName='ZahlArt';"));
    beleg({.nr = 1, .brutto = 12.5});
    // The catalogue has to be changed before this call and the journal read after it, otherwise
    // the rows would still come with the former field list.
    kasse->LoadSQLFieldListKasseBuchung();
    reload();

    // Read from the table and not from the grid: loading the field list has put the -1 written
    // above back to 0 in the catalogue itself.
    EXPECT_EQ(value(*gSettingsConnection,
                    QStringLiteral("SELECT Intern FROM tbFieldsKasseBuchung WHERE FieldName='BelegTyp';"))
                  .toInt(),
              0);
    platform::ui::DataGrid *grid = jornal();
    EXPECT_TRUE(grid->Column(QStringLiteral("BelegTyp"))->visible());
    EXPECT_FALSE(grid->Column(QStringLiteral("Brutto"))->visible());
    EXPECT_FALSE(grid->Column(QStringLiteral("ZahlArt"))->visible());
    // A hidden column still delivers its value. 12.5 has an exact binary form, so the comparison
    // does not depend on rounding.
    EXPECT_DOUBLE_EQ(grid->CellValue(1, QStringLiteral("Brutto")).toDouble(), 12.5);
    EXPECT_EQ(kasse->RS_KasseBuchung->Fields(QStringLiteral("ZahlArt")).Value().toString(), QStringLiteral("BAR"));

    // Every column the register reads or writes through the journal is named by the catalogue.
    for (const char *column : {"BuchungID", "BelegTyp", "BelegNr", "Datum", "Zeit", "Brutto", "Netto", "Ust", "Gegeben",
                               "RueckGeld", "ZahlArt", "IsStorniert", "IsGedruckt", "StornoGrund", "PersonalNr",
                               "PersonalName", "KartenTyp", "AbschlussID", "Maschine", "KundenNr"})
        EXPECT_GE(grid->IndexOf(QString::fromLatin1(column)), 1) << column;
}

TEST_F(JornalTest, AnEmptyCatalogueIsReportedAndTheJournalSelectsEveryColumn)
{
    gSettingsConnection->Execute(QStringLiteral("DELETE FROM tbFieldsKasseBuchung;"));
    beleg({.nr = 3});
    // The message has to be announced before the call that raises it.
    dialogs.expectMessage(QStringLiteral("frmKasse.LoadSQLFieldListKasseBuchung"));
    kasse->LoadSQLFieldListKasseBuchung();
    reload();
    EXPECT_EQ(jornal()->rowCount(), 1);
    // The list of columns in the test above does not name MD5Hash. Finding the field although the
    // catalogue is empty shows that the query was not narrowed to named columns.
    EXPECT_EQ(kasse->RS_KasseBuchung->Fields(QStringLiteral("MD5Hash")).Name(), QStringLiteral("MD5Hash"));
}

TEST_F(JornalTest, RowsShowDatesTimesAndAmountsAndCancelledRowsAreRedInEveryColumn)
{
    // The cancelled receipt is written first and therefore ends up in grid row 2, below the
    // ordinary one in row 1.
    beleg({.nr = 1, .brutto = -1234.5, .storniert = true});
    beleg({.nr = 2, .brutto = 7});
    reload();
    platform::ui::DataGrid *grid = jornal();
    grid->resize(900, 300);
    grid->show();
    QAbstractItemView *view = qobject_cast<QAbstractItemView *>(grid->view());
    ASSERT_NE(view, nullptr);
    // Waits for the first formatted text, and stops the test if it does not come, as the checks
    // below rely on the same formatting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->CellText(2, QStringLiteral("Datum")) == QStringLiteral("07.03.2026"); }));
    // Hour, minute and second are all below ten, which shows that leading zeros are kept.
    EXPECT_EQ(grid->CellText(2, QStringLiteral("Zeit")), QStringLiteral("09:05:03"));
    // Covers sign, thousands point, decimal comma and the padded second decimal at once: -1234.5
    // becomes -1.234,50 €.
    EXPECT_EQ(grid->CellText(2, QStringLiteral("Brutto")), QStringLiteral("-1.234,50 €"));
    EXPECT_EQ(grid->CellText(1, QStringLiteral("Brutto")), QStringLiteral("7,00 €"));

    QAbstractItemModel *model = view->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        // The model counts rows from 0, so its row 1 is grid row 2, the cancelled receipt.
        EXPECT_EQ(model->index(1, column).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red)) << column;
        // A cell without a foreground colour yields an invalid QColor, which also differs from red
        // and passes.
        EXPECT_NE(model->index(0, column).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red)) << column;
    }
}

// The journal on screen, its columns wider together than the grid (set by the catalogue): the
// date and time columns show their texts whole, and still do after the journal was read
// again (a posting, a cancellation) and refreshed.
TEST_F(JornalOnScreenTest, DateAndTimeStayWholeAfterARefresh)
{
    // Taken while the journal has no receipts yet, so that the loads below happen with the grid
    // already on screen.
    QTableView *view = jornalOnScreen();
    ASSERT_NE(view, nullptr);
    platform::ui::DataGrid *grid = jornal();
    // Finds the view's column by the text it shows in the first row, passing over hidden columns,
    // and compares its width with the width its contents ask for. A failing ASSERT leaves just
    // this lambda; the test itself goes on with its next step.
    const auto expectWhole = [&](const char *when) {
        // Lets column fitting that is still queued run before any width is read.
        QCoreApplication::processEvents();
        for (const char *key : {"Datum", "Zeit"}) {
            const QString text = grid->CellText(1, QString::fromLatin1(key));
            ASSERT_FALSE(text.isEmpty()) << key << " " << when;
            // Stays -1 if no visible column shows the text, which the check after the loop
            // reports.
            int section = -1;
            for (int c = 0; c < view->model()->columnCount(); ++c) {
                if (!view->isColumnHidden(c) && view->model()->index(0, c).data().toString() == text)
                    section = c;
            }
            ASSERT_GE(section, 0) << key << " " << when;
            // QTableView declares sizeHintForColumn protected, while its base class has it public;
            // the cast makes the call possible.
            EXPECT_GE(view->columnWidth(section), static_cast<QAbstractItemView *>(view)->sizeHintForColumn(section))
                << key << " " << when;
        }
    };
    for (int nr = 1; nr <= 3; ++nr)
        beleg({.nr = nr});
    reload();
    expectWhole("after the load");
    for (int nr = 4; nr <= 40; ++nr)
        beleg({.nr = nr});
    reload();
    expectWhole("after a reload");
    grid->Refresh();
    expectWhole("after a refresh");
    // The journal runs from newest to oldest, so the smallest BuchungID selects a row at the far
    // end of the list.
    waehle(value(QStringLiteral("SELECT MIN(BuchungID) FROM tbBuchung;")).toInt());
    // The changed field stays pending until Update, so the first Refresh below meets an edit in
    // progress and the second a saved one.
    kasse->RS_KasseBuchung->Fields(QStringLiteral("StornoGrund")).setValue(QStringLiteral("x"));
    grid->Refresh();
    kasse->RS_KasseBuchung->Update();
    grid->Refresh();
    expectWhole("after a refresh with an edit pending");

    // A posting while "Gebuchte Artikel...." is shown reads the journal behind its tab; shown
    // again, it fits its columns then.
    auto *tabs = kasse->findChild<platform::ui::TabStrip *>(QStringLiteral("sevRegisterBestellung"));
    tabs->setSelectedItem(QStringLiteral("ORDER"));
    // Makes sure the grid is really hidden, otherwise the reload below would repeat the case
    // already tested.
    ASSERT_TRUE(QTest::qWaitFor([grid] { return !grid->isVisible(); }));
    for (int nr = 41; nr <= 60; ++nr)
        beleg({.nr = nr});
    reload();
    QCoreApplication::processEvents();
    tabs->setSelectedItem(QStringLiteral("JORNAL"));
    ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->isVisible(); }));
    expectWhole("after a refresh behind the other tab");
}

// At 1024 x 768 the journal's amount stands whole in view beside the receipt's kind and the
// cashier's name, which give way down to their captions.
TEST_F(JornalOnScreenTest, TheAmountStaysInSightAt1024x768)
{
    gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET Name=?;"), {QStringLiteral("Maximiliane Mustermann-Lüdenscheid")});
    beleg({.nr = 1, .brutto = -1234.5});
    beleg({.nr = 2, .brutto = 349});
    // The receipts carry a cashier's name of their own, so changing tbPersonal is not enough. The
    // reload afterwards brings the new name into the journal.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET PersonalName=?;"), {QStringLiteral("Maximiliane Mustermann-Lüdenscheid")});
    reload();
    QTableView *view = jornalOnScreen();
    ASSERT_NE(view, nullptr);
    platform::ui::DataGrid *grid = jornal();
    grid->Refresh();
    QCoreApplication::processEvents();
    // The second pass handles events that were queued while the first one ran.
    QCoreApplication::processEvents();
    vyxtest::ExpectColumnsInView(view, {"Beleg-Nr", "Belegtyp", "Datum", "Zeit", "Bearbeiter", "Brutto"});
    vyxtest::ExpectTextsWhole(kasse, "journal at 1024 x 768");
    // The view may have columns in front that the grid does not count. IndexOf counts from 1, the
    // model from 0: with one leading column and IndexOf 6, the model column is 1 + 6 - 1 = 6.
    const int leading = view->model()->columnCount() - grid->columnCount();
    // Model row 1 is the older receipt, whose amount is the longer of the two.
    const QModelIndex brutto = view->model()->index(1, leading + grid->IndexOf(QStringLiteral("Brutto")) - 1);
    EXPECT_EQ(brutto.data().toString(), QStringLiteral("-1.234,50 €"));
    // A tooltip serves as the sign of a cut text: the amount must have none, while the shortened
    // name below offers its full text.
    EXPECT_FALSE(brutto.data(Qt::ToolTipRole).isValid()) << "the amount is cut";
    const QModelIndex name = view->model()->index(1, leading + grid->IndexOf(QStringLiteral("PersonalName")) - 1);
    EXPECT_EQ(name.data(Qt::ToolTipRole).toString(), QStringLiteral("Maximiliane Mustermann-Lüdenscheid"));
}

TEST_F(JornalTest, ACopyPrintsTheSelectedRowInTheChosenKind)
{
    const qint32 erster = beleg({.nr = 1});
    beleg({.nr = 2});
    reload();
    // The older receipt is chosen because the newest is current after a load; the copy has to
    // follow the selection.
    waehle(erster);

    // With kind 0 the click leaves no print behind.
    kasse->druckArt = 0;
    kasse->cmdJornalPrint_Click();
    EXPECT_TRUE(kasse->drucke.isEmpty());

    kasse->druckArt = 1;
    kasse->cmdJornalPrint_Click();
    // Comparing the whole list shows one print for both clicks together, its first argument being
    // the chosen kind.
    EXPECT_EQ(kasse->drucke, QStringList{QStringLiteral("Druck(1, False)")});
}

TEST_F(JornalTest, ACopyWithoutReceiptsIsRefusedOnThePageShown)
{
    auto *tabs = vyxtest::control<platform::ui::TabStrip>(kasse, QStringLiteral("sevRegisterBestellung"));
    // From the sale page (direct function 4) the sale's message line reports it.
    tabs->setSelectedItem(QStringLiteral("ORDER"));
    dialogs.expectMessage(QStringLiteral("Kassenmeldung..."),
                          QStringLiteral("Kassenmeldung:\r\n\r\nEs stehen keine Buchungen zur Verfügung."), vbOK);
    kasse->cmdJornalPrint_Click();
    // On the sale page the text also reaches the sale's message line, besides the box.
    EXPECT_EQ(kasse->messages, QStringList{QStringLiteral("Es stehen keine Buchungen zur Verfügung.")});

    tabs->setSelectedItem(QStringLiteral("JORNAL"));
    dialogs.expectMessage(QStringLiteral("Kassenmeldung..."),
                          QStringLiteral("Kassenmeldung:\r\n\r\nEs stehen keine Buchungen zur Verfügung."), vbOK);
    kasse->cmdJornalPrint_Click();
    // Still the one entry from the sale page: on the journal page the box appears again, but the
    // sale's message line gets nothing.
    EXPECT_EQ(kasse->messages.size(), 1);
    EXPECT_TRUE(kasse->drucke.isEmpty());
}

TEST_F(JornalTest, TheMessageLineBeepsWithoutBoxOrSoundAndEmptiesItsPanelAndInput)
{
    // Both switches are set here because they decide between box and no box, and between tones and
    // a wave file.
    gShowKassenMeldungToMsgBox = false;
    gBeepAtSoundKarte = false;
    auto *panel = vyxtest::control<platform::ui::Panel>(kasse, QStringLiteral("sspJornalToolBar"));
    // Filled beforehand so that emptying them can be seen.
    kasse->input()->setText(QStringLiteral("123"));
    kasse->mal()->setText(QStringLiteral("2"));
    // An empty text signals too.
    kasse->SetJornalMessage(QString());
    // Has to hold before the tones are read by index.
    ASSERT_EQ(system.tones().size(), 3u);
    EXPECT_EQ(system.tones()[0].frequencyHz, 200);
    EXPECT_EQ(system.tones()[1].frequencyHz, 500);
    EXPECT_EQ(system.tones()[1].milliseconds, 500);
    EXPECT_EQ(panel->caption(), QString());
    EXPECT_EQ(kasse->input()->text(), QString());
    EXPECT_EQ(kasse->mal()->text(), QString());

    // With the sound card chosen, the same call plays a wave file.
    gBeepAtSoundKarte = true;
    kasse->SetJornalMessage(QStringLiteral("Beleg ist bereits storniert."));
    ASSERT_EQ(system.waves().size(), 1);
    EXPECT_TRUE(system.waves()[0].endsWith(QStringLiteral("error.wav")));
}

TEST_F(JornalTest, WithTheSigningUnitInactiveTheCopyIsNotPrinted)
{
    // A signing unit that reports itself inactive and out of service; the rest of its behaviour
    // comes from the stub.
    struct Unit : startuptest::DepatStub
    {
        bool Active() const override { return false; }
        bool AusserBetrieb() const override { return true; }
    };
    gRKSVActive = true;
    gDEPAT = std::make_shared<Unit>();
    beleg({.nr = 1});
    reload();
    // Kind 1 prints in the copy test above, so the empty print list below is due to the signing
    // unit.
    kasse->druckArt = 1;
    dialogs.expectMessage(QStringLiteral("RKSV Meldung"), QStringLiteral("Ausser Betrieb genommen"), vbOK);
    kasse->cmdJornalPrint_Click();
    EXPECT_TRUE(kasse->drucke.isEmpty());
    // The global would otherwise keep an object of this test's local class beyond its end.
    gDEPAT.reset();
}

TEST_F(JornalTest, TheReceiptViewListsTheLinesInPostingOrderReadOnly)
{
    const qint32 id = beleg({.nr = 77});
    // Two pieces for 20 together: the view has to show 10,00 € as the price of one, checked below.
    zeile(id, {.ean = QStringLiteral("4001"), .menge = 2, .brutto = 20, .bezeichnung = QStringLiteral("Tasse")});
    zeile(id, {.ean = QStringLiteral("ZWS"), .menge = 1, .brutto = 20, .bezeichnung = QStringLiteral("Zwischensumme")});
    zeile(id, {.ean = QStringLiteral("WGS3"), .menge = 1, .brutto = -1234.5, .bezeichnung = QStringLiteral("Gutschein")});
    auto belege = std::make_shared<ado::Recordset>();
    // ADO takes the cursor location when the recordset is opened, so it is set first.
    belege->setCursorLocation(ado::adUseClient);
    belege->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE KundenNr=0 ORDER BY BuchungID;"), gConnection);

    // The view takes its receipt from the recordset's current row, here the first and sole one.
    frmKundenKassenBeleg view(belege, main.get());
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Kundenkassenbeleg..."));
    auto *grid = vyxtest::control<platform::ui::DataGrid>(&view, QStringLiteral("sevBeleg"));
    EXPECT_EQ(grid->caption(), QStringLiteral("Kassenbeleg Nr.: 77"));
    EXPECT_FALSE(grid->allowEdit());
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->CellText(1, QStringLiteral("Bezeichnung")), QStringLiteral("Tasse"));
    EXPECT_EQ(grid->CellText(2, QStringLiteral("Bezeichnung")), QStringLiteral("Zwischensumme"));
    EXPECT_EQ(grid->Column(QStringLiteral("Menge"))->caption(), QStringLiteral("Anz"));
    EXPECT_EQ(grid->Column(QStringLiteral("Menge"))->width(), 600);
    EXPECT_EQ(grid->Column(QStringLiteral("EinzelPreisBrutto"))->caption(), QStringLiteral("E-Preis"));
    EXPECT_EQ(grid->Column(QStringLiteral("GesamtPreisBrutto"))->caption(), QStringLiteral("G-Preis"));
    EXPECT_EQ(grid->Column(QStringLiteral("Zusatz1"))->caption(), QStringLiteral("Zusatz 1"));
    EXPECT_EQ(grid->Column(QStringLiteral("Einheit"))->caption(), QStringLiteral("Einheit"));
    grid->resize(900, 300);
    grid->show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return grid->CellText(3, QStringLiteral("GesamtPreisBrutto")) == QStringLiteral("-1.234,50 €"); }));
    EXPECT_EQ(grid->CellText(1, QStringLiteral("EinzelPreisBrutto")), QStringLiteral("10,00 €"));

    // Esc closes it.
    const int result = vyxtest::execDriven(view, [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(JornalTest, TheReceiptViewWithoutAReceiptReportsAndStaysEmpty)
{
    auto belege = std::make_shared<ado::Recordset>();
    belege->setCursorLocation(ado::adUseClient);
    // No receipt has the BuchungID -1, so the recordset is open but empty.
    belege->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=-1;"), gConnection);
    // Announced before the view is constructed, because the constructor already loads the lines
    // and reports the failure.
    dialogs.expectMessage(QStringLiteral("frmKundenKassenBeleg.LoadArtikelFromBuchung"));
    frmKundenKassenBeleg view(belege, main.get());
    EXPECT_EQ(vyxtest::control<platform::ui::DataGrid>(&view, QStringLiteral("sevBeleg"))->rowCount(), 0);
}

} // namespace
} // namespace registertest
