// The order editor's set-up per kind, the copy of the stored lines into the working lines with
// the stock movements to take back, page 0's checks and cancelling.
#include "AuftragFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"
#include "WholeWidgets.h"

#include "common/Globals.h"
#include <QApplication>

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <WizardCtl.h>
#include <Recordset.h>

#include <QLabel>
#include <QTabWidget>

namespace auftragtest {
namespace {

using platform::ui::CaptionEdit;
using vyxtest::control;

// Stores documents with beleg, hands them to the order editor with uebergeben, opens it with laden
// and drives its wizard by calling the click handlers directly. The company database behind
// gConnection supplies head and lines, gOrderConnection holds the working lines, and
// gAuftragDetail reports through bLoaded and bOK how opening and finishing went. Anything a test
// changes in the stored data has to be written before laden, because the fields are compared right
// after it. The flag given to uebergeben separates a reopened document (false), whose number is
// locked and whose booked lines are collected, from one still free to be numbered. Each editor is
// closed with mainWizard_CloseClick before its test or loop pass ends.
TEST_F(AuftragDokumentTest, EachKindSetsUpItsPages)
{
    struct Fall
    {
        const char *code;
        const char *titel;
        const char *nummer;
        const char *seite0;
        bool lieferDatum;
        bool lieferAdresse;
    };
    // The two flags at the end of a row are the delivery date being open for input and the
    // delivery address button being offered. RG, LS and GS take a delivery date, AG and BS do not,
    // and only LS has the button.
    const Fall faelle[] = {
        {"RG", "Rechnung - Seite 1 von 3...", "Rechnung Nr", "Rechnungs- und Kundendaten erfassen...", true, false},
        {"AG", "Angebot - Seite 1 von 3...", "Angebot Nr", "Angebots- und Kundendaten erfassen...", false, false},
        {"LS", "Lieferschein - Seite 1 von 3...", "Lieferschein Nr", "Lieferschein- und Kundendaten erfassen...", true,
         true},
        {"BS", "Bestellung - Seite 1 von 3...", "Bestell Nr", "Bestell- und Kundendaten erfassen...", false, false},
        {"GS", "Gutschrift - Seite 1 von 3...", "Gutschrift Nr", "Gutschrift- und Kundendaten erfassen...", true,
         false},
    };
    qint32 nr = 0;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.code);
        uebergeben(beleg(QString::fromLatin1(f.code), ++nr, {}), false);
        const auto editor = laden();
        // Stops the test here, since the checks below would otherwise run on an editor that never
        // loaded its document.
        ASSERT_TRUE(gAuftragDetail.bLoaded);
        EXPECT_EQ(editor->windowTitle(), QString::fromUtf8(f.titel));
        EXPECT_EQ(control<CaptionEdit>(editor.get(), QStringLiteral("sevBelegNr"))->caption(), QString::fromUtf8(f.nummer));
        EXPECT_EQ(control<CaptionEdit>(editor.get(), QStringLiteral("sevLieferDatum"))->isEnabled(), f.lieferDatum);
        // isVisibleTo asks whether the button would show once the editor does, so the answer does
        // not depend on the window being on screen.
        EXPECT_EQ(control<QWidget>(editor.get(), QStringLiteral("cmdLieferAdresse"))->isVisibleTo(editor.get()),
                  f.lieferAdresse);
        // A reopened document keeps its number.
        EXPECT_FALSE(control<CaptionEdit>(editor.get(), QStringLiteral("sevBelegNr"))->isEnabled());
        editor->mainWizard_CloseClick();
    }
}

TEST_F(AuftragDokumentTest, TheHeadFillsThePageFields)
{
    const qint32 id = beleg(QStringLiteral("RG"), 3, {});
    // The head's zero locks the tax rate field and gives it the tax-free text, while the company's
    // VKBrutto=0 below makes the line grid announce net prices. Both are stored before the editor
    // opens.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsSteuerBar=0, LieferDatum=? WHERE BuchungID=?;"),
                         {QDate(2026, 11, 4), id});
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=0;"));
    uebergeben(id, true);
    const auto editor = laden();
    ASSERT_TRUE(gAuftragDetail.bLoaded);
    const auto feld = [&editor](const char *name) { return control<CaptionEdit>(editor.get(), QString::fromLatin1(name)); };
    // The name, the document date, the payment date and the price group are not set in this test;
    // they are what the fixture stores for the customer and the document.
    EXPECT_EQ(feld("sevName")->text(), QStringLiteral("Kern"));
    EXPECT_EQ(feld("sevDatum")->text(), QStringLiteral("02.11.2026"));
    EXPECT_EQ(feld("sevLieferDatum")->text(), QStringLiteral("04.11.2026"));
    EXPECT_EQ(feld("sevZahlungBis")->text(), QStringLiteral("16.11.2026"));
    EXPECT_EQ(feld("sevPreisGruppe")->text(), QStringLiteral("Preisgruppe 3"));
    // Handed over with true, the document may still be given another number; the reopened ones in
    // the test above have this field locked.
    EXPECT_TRUE(feld("sevBelegNr")->isEnabled());
    EXPECT_FALSE(feld("sevSteuerSatz")->isEnabled());
    EXPECT_EQ(feld("sevSteuerSatz")->unitText(), QStringLiteral("Gesp. - Steuerfreie Umsätze"));
    EXPECT_EQ(control<platform::ui::DataGrid>(editor.get(), QStringLiteral("sevArtikel"))->caption(),
              QStringLiteral("Auftragsbearbeitung erfolgt in Netto"));
    editor->mainWizard_CloseClick();
}

TEST_F(AuftragDokumentTest, StoredLinesAreCopiedInPositionOrderAndTheBookedOnesCollected)
{
    // Which stored stock lines the save must take back first.
    struct Fall
    {
        const char *code;
        bool positionenNeu;
        const char *source;
        int gesammelt;
    };
    // RG, LS and GS collect the two booked lines, AG and BS collect nothing. With positionenNeu
    // the lines count as not yet booked by this document, so there is nothing to take back, even
    // for a credit note made from an invoice.
    const Fall faelle[] = {
        {"RG", false, "", 2}, {"LS", false, "", 2}, {"GS", false, "", 2},
        // A credit note takes back its own earlier movement, whatever it was made from.
        {"GS", false, "RG", 2},
        {"AG", false, "", 0}, {"BS", false, "", 0},
        {"RG", true, "", 0},  {"GS", true, "RG", 0},
    };
    qint32 nr = 0;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::string(f.code) + (f.positionenNeu ? " neu " : " ") + f.source);
        // A leftover of an earlier crash never joins the document.
        gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (Pos, EAN) VALUES (1, 'ALT');"));
        // The last value of a line is its position: A1 is stored at 3, A2 at 1 and A3 at 2, so
        // insertion order and position order differ. A1 and A3 are flagged as booked, A2 is not.
        const qint32 id = beleg(QString::fromLatin1(f.code), ++nr,
                                {{QStringLiteral("A1"), 2, true, {}, 3},
                                 {QStringLiteral("A2"), 3, false, {}, 1},
                                 {QStringLiteral("A3"), 5, true, {}, 2}},
                                QString::fromLatin1(f.source));
        uebergeben(id, f.positionenNeu);
        const auto editor = laden();
        ASSERT_TRUE(gAuftragDetail.bLoaded);
        // A reference to the editor's own recordset, so reading it moves the editor's current
        // line; it is used only while the editor is alive.
        ado::Recordset &rs = *editor->WorkingLines();
        QStringList zeilen;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            zeilen << rs.Fields(QStringLiteral("Pos")).Value().toString() + rs.Fields(QStringLiteral("EAN")).Value().toString()
                          + (rs.Fields(QStringLiteral("IsNew")).Value().toBool() ? "+" : "");
        // Position order gives A2, A3, A1. No entry ends in "+", so copied lines are not marked as
        // new, not even with positionenNeu, and the leftover ALT line is missing.
        EXPECT_EQ(zeilen, (QStringList{"1A2", "2A3", "3A1"}));
        EXPECT_EQ(editor->StornoBuchungen().Count(), f.gesammelt);
        // The first collected movement is A3 with quantity 5: position 1 holds the unbooked A2, so
        // position 2 is the first that counts. An empty collection is never dereferenced, because
        // this runs only for a count of 2.
        if (f.gesammelt == 2) {
            EXPECT_EQ(editor->StornoBuchungen().begin().operator*().EAN(), QStringLiteral("A3"));
            EXPECT_EQ(editor->StornoBuchungen().begin().operator*().Menge(), 5);
        }
        editor->mainWizard_CloseClick();
        // Closing empties the working table completely, the copied lines as well as the ALT line
        // inserted at the top of the pass.
        EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail;")).toInt(), 0);
    }
}

TEST_F(AuftragDokumentTest, PageZeroChecksInOrder)
{
    // The invoice being edited has number 4. Invoice 9 makes that number taken for its kind, and
    // offer 12 holds a number that only another kind uses.
    uebergeben(beleg(QStringLiteral("RG"), 4, {}), true);
    beleg(QStringLiteral("RG"), 9, {});
    beleg(QStringLiteral("AG"), 12, {});
    const auto editor = laden();
    const auto feld = [&editor](const char *name) { return control<CaptionEdit>(editor.get(), QString::fromLatin1(name)); };
    struct Schritt
    {
        const char *feld;
        const char *wert;
        const char *meldung;
    };
    // The steps build on each other, as each field keeps its value. Page 0 reports the first check
    // that fails, so every refused value is followed by a good one that lets the next check be
    // reached. Blanks count as empty, a company alone replaces the name, 31.02.2026 is no date,
    // and the delivery date may be empty but not wrong.
    const Schritt schritte[] = {
        {"sevName", "  ", "Sie müssen einen Namen oder Firma eingeben."},
        {"sevFirma", "Kern KG", nullptr},
        {"sevStrasse", " ", "Sie müssen eine Strasse eingeben."},
        {"sevStrasse", "Am Markt 2", nullptr},
        {"sevPLZ", "", "Sie müssen eine Postleitzahl eingeben."},
        {"sevPLZ", "30159", nullptr},
        {"sevOrt", "", "Sie müssen einen Ort eingeben."},
        {"sevOrt", "Hannover", nullptr},
        {"sevDatum", "", "Sie müssen ein gültiges Datum eingeben."},
        {"sevDatum", "31.02.2026", "Sie müssen ein gültiges Datum eingeben."},
        {"sevDatum", "03.11.2026", nullptr},
        {"sevLieferDatum", "32.11.2026", "Sie müssen ein gültiges Datum eingeben."},
        {"sevLieferDatum", "", nullptr},
        {"sevBelegNr", "9", "Diese Beleg Nummer ist bereits vergeben."},
        {"sevBelegNr", "0", "Sie müssen eine Beleg Nummer eingeben."},
        // Another kind's number is free.
        {"sevBelegNr", "12", nullptr},
    };
    for (const Schritt &s : schritte) {
        feld(s.feld)->setText(QString::fromUtf8(s.wert));
        // A step without a message only sets its field; Next is pressed again by the next step
        // that expects one.
        if (!s.meldung)
            continue;
        SCOPED_TRACE(s.meldung);
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(s.meldung), platform::ui::vbOK);
        // The argument is the page being left. The title still naming page 1 afterwards shows that
        // the refusal kept the wizard where it was.
        editor->mainWizard_NextClick(0);
        EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral("Seite 1 von 3...")));
    }
    feld("sevKundenRabatt")->setText(QStringLiteral("10"));
    editor->mainWizard_NextClick(0);
    EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral("Seite 2 von 3...")));
    // Number and discount are in the head at once ...
    EXPECT_EQ(value(QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {editor->BuchungID()}).toInt(), 12);
    EXPECT_EQ(value(QStringLiteral("SELECT KundenRabatt FROM tbBuchung WHERE BuchungID=?;"), {editor->BuchungID()}).toDouble(),
              10);
    // ... and Cancel puts back what was loaded.
    editor->mainWizard_CloseClick();
    // The editor object outlives its closing, so its BuchungID can still be asked. Number 4 and
    // discount 5 are the values from before Next wrote 12 and 10 into the head.
    EXPECT_EQ(value(QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {editor->BuchungID()}).toInt(), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT KundenRabatt FROM tbBuchung WHERE BuchungID=?;"), {editor->BuchungID()}).toDouble(),
              5);
    EXPECT_FALSE(gAuftragDetail.bOK);
}

TEST_F(AuftragDokumentTest, PageOneNeedsAPositionAndPageTwoBuildsThePaymentCondition)
{
    // Company and document get different IBANs so that the payment text further down shows which
    // one stands where: the company's as the account to pay to, the document's in the brackets.
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET IBAN='DE99100100100000000001';"));
    const qint32 id = beleg(QStringLiteral("RG"), 4, {});
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IBAN='DE02250501800000004711' WHERE BuchungID=?;"), {id});
    uebergeben(id, true);
    const auto editor = laden();
    // The fixture's customer data passes page 0 unchanged, so the refusal that follows comes from
    // page 1 alone.
    editor->mainWizard_NextClick(0);
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen mindestens 1 Position buchen."),
                              platform::ui::vbOK);
        editor->mainWizard_NextClick(1);
    }
    neueZeile(*editor, QStringLiteral("A1"), 1, 100, 19);
    neueZeile(*editor, QStringLiteral("A2"), 1, 50, 7);
    editor->mainWizard_NextClick(1);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Rechnung - Seite 3 von 3..."));
    const auto feld = [&editor](const char *name) { return control<CaptionEdit>(editor.get(), QString::fromLatin1(name)); };
    EXPECT_EQ(feld("sevZahlungsBedingung")->text(), QStringLiteral("Rechnung"));
    EXPECT_EQ(control<QLabel>(editor.get(), QStringLiteral("lblZahlungsBedingung"))->text(),
              QStringLiteral("Zahlbar bis 16.11.2026 auf DE99100100100000000001 (IBAN DE02250501800000004711)."));
    // Only the text is set and no button is pressed: the payment text has to follow the date field
    // by itself.
    feld("sevZahlungBis")->setText(QStringLiteral("20.11.2026"));
    EXPECT_TRUE(control<QLabel>(editor.get(), QStringLiteral("lblZahlungsBedingung"))->text().startsWith(
        QStringLiteral("Zahlbar bis 20.11.2026 ")));
    EXPECT_EQ(feld("sevGesamtNetto")->value().toCurrency(), Currency::fromWhole(150));
    // Raw currency counts ten-thousandths. 100 at 19 % gives 19,00 and 50 at 7 % gives 3,50,
    // together 22,50 or 225000 raw; added to the net 150 that makes 172,50 or 1725000 raw.
    EXPECT_EQ(feld("sevGesamtUst")->value().toCurrency(), Currency::fromRaw(225000));
    EXPECT_EQ(feld("sevGesamtBrutto")->value().toCurrency(), Currency::fromRaw(1725000));
    editor->mainWizard_CloseClick();
}

// The editor opens at its design size and shows every field whole there: none squeezed below
// its own height, none reaching out of the window, on page 0, on page 1 while a position is
// entered, and on page 2.
TEST_F(AuftragDokumentTest, EveryFieldIsWholeAtTheOpeningSize)
{
    const qint32 id = beleg(QStringLiteral("RG"), 3, {});
    uebergeben(id, true);
    const auto editor = laden();
    // Without this no field would be visible, and the filter in whole would leave nothing to
    // measure.
    editor->show();
    const auto whole = [&editor](const char *page) {
        SCOPED_TRACE(page);
        // Lets pending layout and show events run first, so the sizes measured are those of the
        // page now open.
        QApplication::processEvents();
        QList<QWidget *> fields;
        for (CaptionEdit *e : editor->findChildren<CaptionEdit *>()) {
            if (e->isVisible())
                fields << e;
        }
        vyxtest::ExpectWhole(editor.get(), fields);
        // The count is compared by the caller, so a page that shows too few fields cannot pass
        // merely because nothing was measured.
        return fields.size();
    };
    EXPECT_EQ(whole("page 0"), 19);
    editor->mainWizard_NextClick(0);
    ASSERT_EQ(control<VyxWizardControls::WizardCtl>(editor.get(), QStringLiteral("mainWizard"))->PaneNumber(), 1);
    editor->AddManualArtikel();
    EXPECT_EQ(whole("page 1"), 12);
    vyxtest::click(editor.get(), QStringLiteral("cmdCancelArtikel"));
    // Page 1 refuses to go on without a position, so one is entered after the manual entry has
    // been cancelled.
    neueZeile(*editor, QStringLiteral("4711"), 1, 10);
    editor->mainWizard_NextClick(1);
    ASSERT_EQ(control<VyxWizardControls::WizardCtl>(editor.get(), QStringLiteral("mainWizard"))->PaneNumber(), 2);
    EXPECT_EQ(whole("page 2"), 7);
    editor->mainWizard_CloseClick();
}

// Every page shows its labels, buttons and column headers whole, at the editor's opening size and
// at the least size it can be given: page 0, page 1 while a position is entered, and page 2.
TEST_F(AuftragDokumentTest, EveryPageShowsItsTextsWholeAtItsSizeAndAtItsLeast)
{
    const qint32 id = beleg(QStringLiteral("RG"), 3, {});
    uebergeben(id, true);
    const auto editor = laden();
    editor->show();
    // Taken before any measuring at the least size and captured by value, so every page is checked
    // from the same opening size.
    const QSize initial = editor->size();
    const auto whole = [&editor, initial](const std::string &page) {
        vyxtest::ExpectTextsWholeAtSizeAndLeast(editor.get(), initial, page);
    };
    whole("page 0");
    editor->mainWizard_NextClick(0);
    ASSERT_EQ(control<VyxWizardControls::WizardCtl>(editor.get(), QStringLiteral("mainWizard"))->PaneNumber(), 1);
    whole("page 1");
    editor->AddManualArtikel();
    whole("page 1 entering a position");
    vyxtest::click(editor.get(), QStringLiteral("cmdCancelArtikel"));
    // A quantity of 7 at 10.5 comes to 73.50; the total is then refreshed and the events are run,
    // so that the page is measured with an amount in it.
    neueZeile(*editor, QStringLiteral("4711"), 7, 10.5);
    editor->UpdateGesamtBetrag();
    QApplication::processEvents();
    whole("page 1 with its total");
    editor->mainWizard_NextClick(1);
    ASSERT_EQ(control<VyxWizardControls::WizardCtl>(editor.get(), QStringLiteral("mainWizard"))->PaneNumber(), 2);
    whole("page 2");
    editor->mainWizard_CloseClick();
}

} // namespace
} // namespace auftragtest
