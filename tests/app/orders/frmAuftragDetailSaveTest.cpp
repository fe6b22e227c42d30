// Finishing the order editor: stock, serial numbers and DATEV columns through the kinds, and
// saves that fail leaving everything as it was.
#include "AuftragFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/DatevKonten.h"
#include "common/Globals.h"
#include "common/LagerBewegung.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QDate>

#include <functional>

namespace auftragtest {
namespace {

using platform::ui::CaptionEdit;
using vyxtest::control;

// Drives an editor to Finish, with an optional change of its working lines on page 1.
void finish(frmAuftragDetail &editor, const std::function<void(ado::Recordset &)> &aendern = {})
{
    // The clicks go in page order: page 0 is left first, then the working lines are changed, then
    // page 1 is left. Nothing is returned, so the callers read the outcome from
    // gAuftragDetail.bOK.
    editor.mainWizard_NextClick(0);
    // An empty std::function tests false, so the default argument skips this step. Calling it
    // unchecked would throw std::bad_function_call.
    if (aendern)
        aendern(*editor.WorkingLines());
    editor.mainWizard_NextClick(1);
    editor.mainWizard_FinishClick();
}

// Each row is a full pass: set the stock, create the document, hand it over, load the editor,
// finish, then compare the absolute stock of three articles.
TEST_F(AuftragDokumentTest, StockFollowsTheDocumentThroughItsKinds)
{
    // A1 100 and A2 50 in stock; each document holds A1 × 2 and A2 × 5 as stored.
    struct Fall
    {
        const char *name;
        const char *code;
        // Passed on to uebergeben. With true the lines count as not booked yet and the save moves
        // their full quantities; with false they count as booked and only differences move. An
        // unchanged invoice therefore leaves 100 and 50, while one carried from an offer ends at
        // 100 - 2 = 98 and 50 - 5 = 45.
        bool positionenNeu;
        std::function<void(ado::Recordset &)> aendern;
        // Stock expected after the save, not the movement. A3 is on no stored document, so it
        // stays at 10 unless the row adds a line for it.
        double a1, a2, a3;
    };
    // An edited line moves only the difference to what was booked: the delivery note going from 5
    // to 3 puts 2 back, 50 + 2 = 52. Credit notes move the other way, so the fresh one gives 100 +
    // 2 = 102 and 50 + 5 = 55.
    const Fall faelle[] = {
        {"invoice reopened unchanged", "RG", false, {}, 100, 50, 10},
        {"delivery note 5 -> 3", "LS", false, [](ado::Recordset &rs) { setMenge(rs, QStringLiteral("A2"), 3); }, 100, 52,
         10},
        {"invoice, a line deleted and one added", "RG", false,
         [](ado::Recordset &rs) {
             // Deleting the booked line returns its 2 pieces, which gives A1 = 102.
             loeschen(rs, QStringLiteral("A1"));
             rs.AddNew();
             rs.Fields(QStringLiteral("Pos")).setValue(3);
             rs.Fields(QStringLiteral("EAN")).setValue(QStringLiteral("A3"));
             // The added line is booked out in full, 10 - 4 = 6 for A3. A2 is untouched and stays
             // at 50.
             rs.Fields(QStringLiteral("Menge")).setValue(4.0);
             rs.Fields(QStringLiteral("IsLager")).setValue(true);
             // AddNew only starts a record; the values set since then enter the recordset with
             // this Update.
             rs.Update();
         },
         102, 50, 6},
        {"invoice carried from an offer books out", "RG", true, {}, 98, 45, 10},
        {"credit note made from an invoice books in", "GS", true, {}, 102, 55, 10},
        {"credit note reopened unchanged", "GS", false, {}, 100, 50, 10},
        {"offer moves nothing", "AG", true, {}, 100, 50, 10},
        {"customer order moves nothing", "BS", false, {}, 100, 50, 10},
    };
    // Counted up before use, so the eight documents get the numbers 1 to 8 and do not collide in
    // the database that the rows share.
    qint32 nr = 0;
    for (const Fall &f : faelle) {
        // The checks below are the same for every row; the trace adds the row's name to a failure
        // message.
        SCOPED_TRACE(f.name);
        // All rows run in one test, so stock moved by one row would still be there for the next.
        // The statement sets absolute values, and its ELSE branch is what gives A3 its 10.
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=CASE EAN WHEN 'A1' THEN 100 WHEN 'A2' "
                                            "THEN 50 ELSE 10 END;"));
        // The handover has to come before laden(), because the editor is loaded for the document
        // named here.
        uebergeben(beleg(QString::fromLatin1(f.code), ++nr, {{QStringLiteral("A1"), 2}, {QStringLiteral("A2"), 5}}),
                   f.positionenNeu);
        const auto editor = laden();
        finish(*editor, f.aendern);
        // A failed ASSERT leaves the whole test, so later rows do not run. Stock figures after a
        // save that did not succeed would say nothing.
        ASSERT_TRUE(gAuftragDetail.bOK);
        // Exact comparison of doubles is fine here, since the quantities are small whole numbers.
        EXPECT_EQ(bestand(QStringLiteral("A1")), f.a1);
        EXPECT_EQ(bestand(QStringLiteral("A2")), f.a2);
        EXPECT_EQ(bestand(QStringLiteral("A3")), f.a3);
    }
}

TEST_F(AuftragDokumentTest, ACreditNoteSavedThreeTimesMovesStockOnce)
{
    // The fourth argument names the kind the credit note comes from, here an invoice.
    const qint32 id = beleg(QStringLiteral("GS"), 1, {{QStringLiteral("A1"), 2}}, QStringLiteral("RG"));
    // Its first save (carried forward: lines not booked yet), then two re-saves.
    for (bool neu : {true, false, false}) {
        // Every round hands the document over again and loads a new editor, so a re-save sees only
        // what the previous save stored, not leftovers of an open editor.
        uebergeben(id, neu);
        const auto editor = laden();
        finish(*editor);
        ASSERT_TRUE(gAuftragDetail.bOK);
    }
    // One booking gives 100 + 2 = 102; booking on all three saves would give 106.
    EXPECT_EQ(bestand(QStringLiteral("A1")), 102);
    // The re-saves change no line: the protocol holds the one movement that happened.
    EXPECT_EQ(protokolle(QStringLiteral("A1")), 1);
}

TEST_F(AuftragDokumentTest, TheSaveWritesHeadLinesDatevAndSerialNumbers)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, ErfDatum, BelegTyp, BelegNr) "
                                        "VALUES ('A2', 'SN-ALT', ?, '', 0);"),
                         {QDate(2026, 1, 1)});
    // One line with quantity 2 and serial number SN-1. It is the only line of this document, so
    // the update by BuchungID below reaches just this one.
    const qint32 id = beleg(QStringLiteral("RG"), 7, {{QStringLiteral("A1"), 2, true, QStringLiteral("SN-1")}});
    // The line as its save of 02.11. booked it, with its DATEV record.
    const mdlDezuzorurodu50::DatevKontenResult d = mdlDezuzorurodu50::GetDatevKonten(1, QStringLiteral("7"), QStringLiteral("17"), QStringLiteral("A1"), 19,
                                               Currency::fromDouble(20 * 1.19, RoundingMode::HalfAwayFromZero),
                                               QStringLiteral("Rechnung"));
    // The placeholders are filled by position: eleven DATEV values in the order of the SET list,
    // then the id for the WHERE clause. Reordering one list means reordering the other.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Datev_IsActiv=?, Datev_Umsatz=?, Datev_SH=?, "
                                        "Datev_BelegNr=?, Datev_BelegTyp=?, Datev_KontoNr=?, Datev_DebitorNr=?, "
                                        "Datev_ErloesKonto=?, Datev_GegenKonto=?, Datev_SachKonto=?, Datev_KostenStelle=? "
                                        "WHERE BuchungID=?;"),
                         {d.IsActiv, d.Umsatz.toDouble(), d.SH, d.BelegNr, d.BelegTyp, d.KontoNr, d.DebitorNr,
                          d.ErloesKonto, d.GegenKonto, d.SachKonto, d.KostenStelle, id});
    gConnection->Execute(QStringLiteral("UPDATE tbArtikelSerienNummern SET VKDatum=?, BelegTyp='RG', BelegNr=7;"),
                         {QDate(2026, 11, 2)});
    // SN-1 is entered as sold on invoice 7, matching the stored line, so that the save has a sale
    // to release when the line gets another number.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, ErfDatum, VKDatum, BelegTyp, "
                                        "BelegNr) VALUES ('A1', 'SN-1', ?, ?, 'RG', 7);"),
                         {QDate(2026, 1, 1), QDate(2026, 11, 2)});
    uebergeben(id, false);
    const auto editor = laden();
    // The blanks around the name are deliberate: the stored name is expected without them.
    control<CaptionEdit>(editor.get(), QStringLiteral("sevName"))->setText(QStringLiteral("  Kern-Neu "));
    // The line's serial number changes to a new one, a second line sells a known one.
    finish(*editor, [](ado::Recordset &rs) {
        // Puts the recordset on the stored line before it is edited; the AddNew further down then
        // moves on to a new record.
        rs.MoveFirst();
        rs.Fields(QStringLiteral("SerienNummer")).setValue(QStringLiteral("SN-2"));
        rs.Update();
        rs.AddNew();
        rs.Fields(QStringLiteral("Pos")).setValue(2);
        rs.Fields(QStringLiteral("EAN")).setValue(QStringLiteral("A2"));
        rs.Fields(QStringLiteral("Menge")).setValue(1.0);
        rs.Fields(QStringLiteral("SteuerSatz")).setValue(19.0);
        // The new line brings its own totals, 10 net and 10 × 1.19 = 11.90 gross, which go into
        // the head totals checked after the save.
        rs.Fields(QStringLiteral("GesamtPreis")).setValue(10.0);
        rs.Fields(QStringLiteral("GesamtPreisBrutto")).setValue(11.9);
        rs.Fields(QStringLiteral("SerienNummer")).setValue(QStringLiteral("SN-ALT"));
        rs.Fields(QStringLiteral("IsLager")).setValue(true);
        rs.Update();
    });
    ASSERT_TRUE(gAuftragDetail.bOK);
    const QDate heute = QDate::currentDate();
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM tbBuchung WHERE BuchungID=?;"), {id}).toString(),
              QStringLiteral("Kern-Neu"));
    EXPECT_EQ(value(QStringLiteral("SELECT PersonalName FROM tbBuchung WHERE BuchungID=?;"), {id}).toString(),
              QString::fromLatin1(firmatest::LoginName));
    // Totals to the cent: 2 × 10 + 10 net at 19 %.
    EXPECT_EQ(value(QStringLiteral("SELECT Netto FROM tbBuchung WHERE BuchungID=?;"), {id}).toDouble(), 30);
    // 30 × 0.19 = 5.70. The comparison is exact, so a binary remainder left by adding up the lines
    // would fail it.
    EXPECT_EQ(value(QStringLiteral("SELECT Ust FROM tbBuchung WHERE BuchungID=?;"), {id}).toDouble(), 5.7);
    EXPECT_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=?;"), {id}).toDouble(), 35.7);
    // The line stored before keeps the day and time it was booked; the new one is booked today.
    const QString gebucht = QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE BuchungID=? AND Datum=? AND "
                                           "Datev_IsActiv<>0 AND Datev_BelegTyp='RG' AND Datev_BelegNr='7';");
    // Both counts use the same condition and differ only in the day, so each line must be found
    // once under its own date with active DATEV columns.
    EXPECT_EQ(anzahl(gebucht, {id, QDate(2026, 11, 2)}), 1);
    EXPECT_EQ(anzahl(gebucht, {id, heute}), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Zeit FROM tbBuchungDetail WHERE BuchungID=? AND SerienNummer='SN-2';"), {id})
                  .toTime(),
              QTime(9, 30));
    // A serial number books nothing: the line's booking stays as it was, nothing is booked back.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetailAlt;")), 0);
    // SN-1 left the document and is unsold again; SN-2 is new and sold; SN-ALT is sold.
    const auto serie = [this](const char *sn) {
        // Folds a row into type/number/flag, where the flag is 1 if there is no sale date.
        // COALESCE is needed because in SQLite a NULL operand makes the whole concatenation NULL.
        return value(QStringLiteral("SELECT COALESCE(BelegTyp,'') || '/' || BelegNr || '/' || (VKDatum IS NULL) FROM "
                                    "tbArtikelSerienNummern WHERE ArtikelSN=?;"),
                     {QString::fromLatin1(sn)})
            .toString();
    };
    // Empty type, number 0 and no sale date: the form of an unsold serial number.
    EXPECT_EQ(serie("SN-1"), QStringLiteral("/0/1"));
    EXPECT_EQ(serie("SN-2"), QStringLiteral("RG/7/0"));
    EXPECT_EQ(serie("SN-ALT"), QStringLiteral("RG/7/0"));
    // A successful save clears the working lines from the order database; after a failed one they
    // are still there, as the next test checks.
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail;")).toInt(), 0);
}

TEST_F(AuftragDokumentTest, AFailedSaveLeavesEverythingAsBefore)
{
    const qint32 id = beleg(QStringLiteral("RG"), 7, {{QStringLiteral("A1"), 2}, {QStringLiteral("A2"), 5}});
    // Sets A1 to 98, as if the invoice's 2 pieces had been booked out. A2 is left at 50, so the
    // two expected values differ in origin.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=IstBestand-2 WHERE EAN='A1';"));
    const auto vorher = [this, id] {
        // Includes the row IDs, so lines deleted and written again with the same content would
        // also show up as a difference.
        return value(QStringLiteral("SELECT GROUP_CONCAT(ID || ':' || EAN || ':' || Menge) FROM tbBuchungDetail WHERE "
                                    "BuchungID=?;"),
                     {id})
            .toString();
    };
    const QString zeilen = vorher();
    // SQLite refuses the insert of a line with Pos 3, which makes the save fail while it is
    // writing. The trigger is created after beleg(), so it does not disturb the setup.
    gConnection->Execute(QStringLiteral("CREATE TRIGGER trDritteZeile BEFORE INSERT ON tbBuchungDetail WHEN "
                                        "NEW.Pos = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    uebergeben(id, false);
    const auto editor = laden();
    control<CaptionEdit>(editor.get(), QStringLiteral("sevName"))->setText(QStringLiteral("Anders"));
    vyxtest::ScriptedDialogs dialogs;
    // Registered before finish(), because the message appears during the Finish click.
    dialogs.expectMessage(QStringLiteral("frmAuftragDetail.mainWizard_FinishClick"));
    finish(*editor, [](ado::Recordset &rs) {
        // Going from 2 to 7 would book out 5 more and leave A1 at 93. Finding 98 afterwards shows
        // that no such movement remained.
        setMenge(rs, QStringLiteral("A1"), 7);
        rs.AddNew();
        rs.Fields(QStringLiteral("Pos")).setValue(3);
        rs.Fields(QStringLiteral("EAN")).setValue(QStringLiteral("A3"));
        rs.Fields(QStringLiteral("Menge")).setValue(1.0);
        rs.Fields(QStringLiteral("IsLager")).setValue(true);
        rs.Update();
    });
    EXPECT_FALSE(gAuftragDetail.bOK);
    EXPECT_EQ(vorher(), zeilen);
    EXPECT_EQ(bestand(QStringLiteral("A1")), 98);
    EXPECT_EQ(bestand(QStringLiteral("A2")), 50);
    EXPECT_EQ(bestand(QStringLiteral("A3")), 10);
    EXPECT_EQ(protokolle(QStringLiteral("A1")), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM tbBuchung WHERE BuchungID=?;"), {id}).toString(), QStringLiteral("Kern"));
    // The head recordset holds the stored row again; the working lines stay for another try.
    EXPECT_EQ(gAuftragDetail.rsAuftrag->Fields(QStringLiteral("Name")).Value().toString(), QStringLiteral("Kern"));
    // The two stored lines plus the one added in the editor.
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail;")).toInt(), 3);
    // Only Cancel is left; it empties the working lines.
    editor->mainWizard_CloseClick();
    EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail;")).toInt(), 0);
}

TEST_F(AuftragDokumentTest, LinesReplacedByAnotherStationRefuseTheSave)
{
    const qint32 id = beleg(QStringLiteral("RG"), 7, {{QStringLiteral("A1"), 2}});
    uebergeben(id, false);
    const auto editor = laden();
    // The clicks are made singly instead of through finish(), because the other station's change
    // has to fall after loading and before Finish.
    editor->mainWizard_NextClick(0);
    editor->mainWizard_NextClick(1);
    // Another station saved the document meanwhile: its lines have new IDs.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET ID=ID+100 WHERE BuchungID=?;"), {id});
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Rechnung Nr. 7 wurde inzwischen an einem anderen Arbeitsplatz geändert.\r\n\r\n"
                                         "Ihre Änderungen wurden nicht übernommen."),
                          platform::ui::vbOK);
    editor->mainWizard_FinishClick();
    EXPECT_FALSE(gAuftragDetail.bOK);
    EXPECT_EQ(bestand(QStringLiteral("A1")), 100);
    // The refused save leaves no movement in the protocol either, not just an unchanged stock
    // figure.
    EXPECT_EQ(protokolle(QStringLiteral("A1")), 0);
    editor->mainWizard_CloseClick();
}

TEST_F(AuftragDokumentTest, NoCloseWhileTheSaveRuns)
{
    const qint32 id = beleg(QStringLiteral("RG"), 7, {{QStringLiteral("A1"), 2}});
    uebergeben(id, false);
    const auto editor = laden();
    editor->mainWizard_NextClick(0);
    // A changed quantity, so that the save moves stock.
    setMenge(*editor->WorkingLines(), QStringLiteral("A1"), 3);
    editor->mainWizard_NextClick(1);
    // The close box and Esc arrive while the save is writing.
    bool versucht = false;
    // The probe is called from within the stock movement, which puts the attempts in the middle of
    // the save. The flag is set before anything else, so further calls do nothing.
    mdlDezuzorurodu50::Internal::SetLagerBewegungProbe([&] {
        if (versucht)
            return;
        versucht = true;
        EXPECT_TRUE(editor->IsSaving());
        // QWidget::close() returns false when the window refuses to close.
        EXPECT_FALSE(editor->close());
        editor->reject();
        // Cancelling empties the working lines, so the one line still present shows that reject()
        // had no effect during the save.
        EXPECT_EQ(value(*gOrderConnection, QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail;")).toInt(), 1);
    });
    editor->mainWizard_FinishClick();
    // The probe holds references to locals of this test and has to be removed before they go out
    // of scope.
    mdlDezuzorurodu50::Internal::SetLagerBewegungProbe({});
    // Without this check the test would pass even if the probe had never run, since the
    // expectations inside it would simply be skipped.
    EXPECT_TRUE(versucht);
    EXPECT_TRUE(gAuftragDetail.bOK);
}

// Page 0 writes a changed discount before Finish: not into an invoice the other station
// cancelled meanwhile. The refusal names it and the stored head stays as it was.
TEST_F(AuftragDokumentTest, PageZeroWritesNothingIntoADocumentCancelledMeanwhile)
{
    const qint32 id = beleg(QStringLiteral("RG"), 7, {{QStringLiteral("A1"), 2}});
    uebergeben(id, false);
    const auto editor = laden();
    // A second connection to the same database file plays the other station. It is closed again
    // before the editor goes on.
    ado::Connection other;
    other.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gConnection->databasePath());
    other.Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1 WHERE BuchungID=?;"), {id});
    other.Close();
    control<CaptionEdit>(editor.get(), QStringLiteral("sevKundenRabatt"))->setText(QStringLiteral("8"));
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Rechnung Nr. 7 wurde inzwischen storniert."),
                              platform::ui::vbOK);
        editor->mainWizard_NextClick(0);
        // Checked right after the click, so the refusal must come on leaving page 0 and not only
        // at Finish.
        EXPECT_EQ(dialogs.pending(), 0u);
    }
    // 5 is the discount stored with the document; the 8 typed above must not have arrived.
    EXPECT_EQ(value(QStringLiteral("SELECT KundenRabatt FROM tbBuchung WHERE BuchungID=?;"), {id}).toDouble(), 5);
    editor->mainWizard_CloseClick();
}

TEST_F(AuftragDokumentTest, AnInvalidDueDateStopsFinish)
{
    const qint32 id = beleg(QStringLiteral("RG"), 7, {{QStringLiteral("A1"), 2}});
    uebergeben(id, false);
    const auto editor = laden();
    editor->mainWizard_NextClick(0);
    editor->mainWizard_NextClick(1);
    // February has no 31st day, so the text has the right form but names no date.
    control<CaptionEdit>(editor.get(), QStringLiteral("sevZahlungBis"))->setText(QStringLiteral("31.02.2026"));
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen ein gültiges Datum eingeben."),
                              platform::ui::vbOK);
        editor->mainWizard_FinishClick();
    }
    EXPECT_FALSE(gAuftragDetail.bOK);
    EXPECT_EQ(protokolle(QStringLiteral("A1")), 0);
    // Corrected, the save goes through and stores the date as a date.
    control<CaptionEdit>(editor.get(), QStringLiteral("sevZahlungBis"))->setText(QStringLiteral("28.02.2026"));
    // The same editor finishes without paging through again: a refused Finish leaves it on the
    // last page and ready for another try.
    editor->mainWizard_FinishClick();
    EXPECT_TRUE(gAuftragDetail.bOK);
    EXPECT_EQ(value(QStringLiteral("SELECT ZahlungBis FROM tbBuchung WHERE BuchungID=?;"), {id}).toDate(), QDate(2026, 2, 28));
}

TEST_F(AuftragDokumentTest, ACreditNoteResavedWithoutASerialNumberSellsItAgainAsBefore)
{
    // An invoice sold X and Y; its credit note took both back. A re-save drops or changes one:
    // that one was not returned and is sold on the invoice again, unless it was sold anew.
    struct Fall
    {
        const char *name;
        std::function<void(ado::Recordset &, const QString &)> aendern; // with the case's prefix
        bool neuVerkauft;                                                 // Y sold on another invoice meanwhile
        // Expected state in the form type/number/flag. %1 stands for the number of the case's
        // invoice, so in the second case, number 12, RG/%1/0 becomes RG/12/0.
        const char *y;
        // A null QDate stands for no sale date.
        QDate verkauft; // Y's sale date afterwards
    } faelle[] = {
        {"unchanged", {}, false, "/0/1", QDate()},
        {"Y removed", [](ado::Recordset &rs, const QString &) { loeschen(rs, QStringLiteral("A2")); }, false, "RG/%1/0",
         QDate(2026, 11, 2)},
        {"Y changed to Z",
         [](ado::Recordset &rs, const QString &p) {
             for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                 if (rs.Fields(QStringLiteral("EAN")).Value().toString() == QStringLiteral("A2")) {
                     rs.Fields(QStringLiteral("SerienNummer")).setValue(p + QStringLiteral("Z"));
                     rs.Update();
                 }
             }
         },
         false, "RG/%1/0", QDate(2026, 11, 2)},
        {"Y sold anew, then removed", [](ado::Recordset &rs, const QString &) { loeschen(rs, QStringLiteral("A2")); },
         true, "RG/999/0", QDate(2026, 12, 1)},
    };
    // The cases use the numbers 11 to 14. Invoice and credit note of a case share one number and
    // differ in their kind.
    qint32 nr = 10;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // The increment happens here and the rest of the pass uses the new number. The prefix,
        // such as 11-, keeps the serial numbers of the cases apart, because the lookups below go
        // by ArtikelSN alone.
        const QString p = QStringLiteral("%1-").arg(++nr);
        const QString x = p + QStringLiteral("X");
        const QString y = p + QStringLiteral("Y");
        beleg(QStringLiteral("RG"), nr, {{QStringLiteral("A1"), 1, true, x}, {QStringLiteral("A2"), 1, true, y}});
        // Z is entered along with X and Y, so the case that changes Y to Z switches to a serial
        // number that is already on file.
        for (const auto &[ean, sn] : {std::pair{QStringLiteral("A1"), x}, {QStringLiteral("A2"), y}, {QStringLiteral("A2"), p + QStringLiteral("Z")}})
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, ErfDatum, VKDatum, "
                                                "BelegTyp, BelegNr) VALUES (?, ?, ?, ?, 'RG', ?);"),
                                 {ean, sn, QDate(2026, 1, 1), QDate(2026, 11, 2), nr});
        const qint32 gs = beleg(QStringLiteral("GS"), nr, {{QStringLiteral("A1"), 1, true, x}, {QStringLiteral("A2"), 1, true, y}},
                                QStringLiteral("RG"));
        // The first save of the credit note takes the numbers back; only the second handover, with
        // false, is the re-save under test.
        uebergeben(gs, true);
        finish(*laden());
        ASSERT_TRUE(gAuftragDetail.bOK);
        // Has to happen between the two saves: Y is already returned and gets sold on invoice 999,
        // which the re-save must not overwrite.
        if (f.neuVerkauft)
            gConnection->Execute(QStringLiteral("UPDATE tbArtikelSerienNummern SET VKDatum=?, BelegTyp='RG', BelegNr=999 "
                                                "WHERE ArtikelSN=?;"),
                                 {QDate(2026, 12, 1), y});
        uebergeben(gs, false);
        // Binds the prefix so that the two-argument change fits finish(). An empty change has to
        // stay an empty function: wrapped in the lambda it would pass the check in finish() and
        // throw when called.
        finish(*laden(), f.aendern ? [&f, &p](ado::Recordset &rs) { f.aendern(rs, p); }
                                   : std::function<void(ado::Recordset &)>());
        ASSERT_TRUE(gAuftragDetail.bOK);
        const auto serie = [this](const QString &sn) {
            return value(QStringLiteral("SELECT COALESCE(BelegTyp,'') || '/' || BelegNr || '/' || (VKDatum IS NULL) "
                                        "FROM tbArtikelSerienNummern WHERE ArtikelSN=?;"),
                         {sn})
                .toString();
        };
        // No case touches the line with X, so it stays returned throughout.
        EXPECT_EQ(serie(x), QStringLiteral("/0/1"));
        // Uses replace() because not every expected text contains %1; those without it pass
        // unchanged.
        EXPECT_EQ(serie(y), QString::fromLatin1(f.y).replace(QStringLiteral("%1"), QString::number(nr)));
        // A NULL sale date is mapped to a null QDate, so it can be compared directly with the
        // value in the table.
        const ado::Variant verkauft = value(QStringLiteral("SELECT VKDatum FROM tbArtikelSerienNummern WHERE ArtikelSN=?;"), {y});
        EXPECT_EQ(verkauft.isNull() ? QDate() : verkauft.toDate(), f.verkauft);
    }
}

} // namespace
} // namespace auftragtest
