// Position entry and the position grid: look-up by code, the price rules in net and gross
// mode, discounts, serial numbers, the amounts written, and positions kept 1 to n.
#include "AuftragFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "register/frmKasseSelectArtikel.h"

#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QDate>

#include <optional>

namespace auftragtest {
namespace {

using platform::ui::CaptionEdit;
using vyxtest::control;

// The tests fill this by position and leave off the tail, so the order of the members matters:
// {"H100", 20, 19, 100} is price, tax rate and price quantity. {"N20"} alone is 20 net at 19 % for
// one piece, with discounts allowed.
struct Artikel
{
    const char *ean;
    double preis1 = 20;
    double satz = 19;
    double menge = 1;        // the quantity the price refers to
    bool rabatt = true;      // a discount may be given
    bool negativ = false;    // booked with a negative price
    bool seriennummer = false;
    const char *plu = "";
    const char *scanCodes = "";
    double preis2 = 0;
};

// A test creates its articles with artikel(), opens an editor with seite1(), books lines and reads
// them back from the working lines through zeile() or positionen(). These readers move the cursor
// of the same recordset that the editor's edit, delete and move calls work on, so a test has to
// place the cursor before such a call.
class PositionenTest : public AuftragDokumentTest
{
protected:
    // The fixed values matter to the tests: the purchase price of 8 gives the profit figures, and
    // a third price of 0 makes price group 3 fall back to the first. The values fill the
    // placeholders in column order, with the tax rate ahead of the prices.
    void artikel(const Artikel &a)
    {
        gConnection->Execute(
            QStringLiteral("INSERT INTO tbArtikel (EAN, PLU, ScanCodes, WarenGruppe, Bezeichnung, Menge, VEMenge, SteuerSatz, "
                           "VKPreis1, VKPreis2, VKPreis3, EKPreis, Einheit, Konto, IsLager, IsRabatt, IsNegativBuchung, "
                           "IsSNAngabe, IstBestand) VALUES (?, ?, ?, 'Technik', ?, ?, 1, ?, ?, ?, 0, 8, 'Stück', '8400', -1, "
                           "?, ?, ?, 10);"),
            {QString::fromLatin1(a.ean), QString::fromLatin1(a.plu), QString::fromLatin1(a.scanCodes),
             QStringLiteral("Artikel ") + QString::fromLatin1(a.ean), a.menge, a.satz, a.preis1, a.preis2, a.rabatt,
             a.negativ, a.seriennummer});
    }

    // An open editor on page 1 of a new document of the kind.
    std::unique_ptr<frmAuftragDetail> seite1(const char *code = "RG", bool brutto = false, const char *kundenRabatt = "10")
    {
        // Written for each editor, also for net mode, so the mode of an earlier editor in the same
        // test doesn't carry over. It has to be stored before laden() creates the editor.
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=?;"), {brutto ? 1 : 0});
        // A fresh number for each call, because a test may open several documents in one database.
        // The document starts without lines, so the first accepted article is at position 1.
        uebergeben(beleg(QString::fromLatin1(code), ++m_nr, {}), true);
        auto editor = laden();
        // Entered on the first page before it is left, so that articles looked up afterwards take
        // it up. With the default of 10 an article at 20 is booked at 18.
        feld(*editor, "sevKundenRabatt")->setText(QString::fromLatin1(kundenRabatt));
        editor->mainWizard_NextClick(0);
        return editor;
    }
    static CaptionEdit *feld(frmAuftragDetail &editor, const char *name)
    {
        return control<CaptionEdit>(&editor, QString::fromLatin1(name));
    }
    // The working line at position pos, column column.
    static ado::Variant zeile(frmAuftragDetail &editor, int pos, const char *column)
    {
        // Leaves the cursor on the line it found. If there is none, the failure is recorded here,
        // so the empty value returned can't pass unnoticed where 0 is expected.
        ado::Recordset &rs = *editor.WorkingLines();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            if (rs.Fields(QStringLiteral("Pos")).Value().toInt() == pos)
                return rs.Fields(QString::fromLatin1(column)).Value();
        }
        ADD_FAILURE() << "no line at " << pos;
        return {};
    }
    // Gives "1A1" for article A1 at position 1, in the order of the recordset, so one comparison
    // covers both the numbers and the sequence. The cursor is past the last line afterwards.
    static QStringList positionen(frmAuftragDetail &editor)
    {
        QStringList out;
        ado::Recordset &rs = *editor.WorkingLines();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            out << rs.Fields(QStringLiteral("Pos")).Value().toString() + rs.Fields(QStringLiteral("EAN")).Value().toString();
        return out;
    }
    // Without menge the quantity from the look-up stays. A given one has to be set after
    // FindArtikel(), as the look-up fills the field itself.
    static void buchen(frmAuftragDetail &editor, const char *ean, std::optional<double> menge = {})
    {
        editor.FindArtikel(QString::fromLatin1(ean));
        if (menge)
            feld(editor, "sevMenge")->setValue(ado::Variant(*menge));
        editor.cmdAddArtikel_Click();
    }

    // Starts at 0 in each test, since GoogleTest creates a new fixture object for every one.
    int m_nr = 0;
};

TEST_F(PositionenTest, AcceptedAmountsFollowThePriceRules)
{
    artikel({"N20"});
    // No discount allowed, so the customer's 10 % must leave 8.40 as it is.
    artikel({"B840", 8.40, 19, 1, false});
    // This article does allow a discount, yet its expected price stays at 0.25: the negative
    // booking rules it out.
    artikel({"NEG", 0.25, 19, 1, true, true});
    artikel({"H100", 20, 19, 100});
    // 8,99 less 10 %, without VAT: 8,091 a piece.
    const double Kaffee = 8.99 - 8.99 / 100 * 10;
    // A tax rate of 0 makes net and gross equal, so 5 × 8.091 = 40.455 has to round to 40.46 in
    // both totals.
    artikel({"KAF", 8.99, 0, 1});
    struct Fall
    {
        const char *name;
        const char *code;
        bool brutto;
        const char *ean;
        double menge;
        // The prices per piece carry the sign of the booking and are not rounded to the cent; the
        // totals are. original is the price before discount and stays positive, on a credit note
        // too.
        double einzel, gesamt, einzelBrutto, gesamtBrutto, original;
    };
    // Traced for 250 pieces of H100: 20 less 10 % is 18 per 100 pieces, 18 × 250 / 100 = 45 net,
    // and 45 × 1.19 = 53.55 gross. A credit note turns the sign, and so does a negative booking,
    // so both together come out positive again. For B840 the gross price 9.996 becomes a total of
    // 10.
    const Fall faelle[] = {
        {"net, discount 10, quantity 3", "RG", false, "N20", 3, 18, 54, 21.42, 64.26, 20},
        {"the same on a credit note", "GS", false, "N20", 3, -18, -54, -21.42, -64.26, 20},
        // The line totals are stored to the cent their printout shows, half away from zero.
        {"gross mode keeps the net price", "RG", true, "B840", 1, 8.4, 8.4, 9.996, 10, 8.4},
        {"negative booking gets no discount", "RG", false, "NEG", 1, -0.25, -0.25, -0.2975, -0.3, 0.25},
        {"negative booking on a credit note", "GS", false, "NEG", 1, 0.25, 0.25, 0.2975, 0.3, 0.25},
        {"a price per 100", "RG", false, "H100", 250, 18, 45, 21.42, 53.55, 20},
        {"five coffees at 10 % off: 40,455 is 40,46", "RG", false, "KAF", 5, Kaffee, 40.46, Kaffee, 40.46, 8.99},
    };
    // An editor of its own for each case, as mode and kind of document are fixed when it opens;
    // the line to check is therefore at position 1.
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const auto editor = seite1(f.code, f.brutto);
        editor->FindArtikel(QString::fromLatin1(f.ean));
        feld(*editor, "sevMenge")->setValue(ado::Variant(f.menge));
        editor->cmdAddArtikel_Click();
        EXPECT_DOUBLE_EQ(zeile(*editor, 1, "EinzelPreis").toDouble(), f.einzel);
        EXPECT_DOUBLE_EQ(zeile(*editor, 1, "GesamtPreis").toDouble(), f.gesamt);
        EXPECT_DOUBLE_EQ(zeile(*editor, 1, "EinzelPreisBrutto").toDouble(), f.einzelBrutto);
        EXPECT_DOUBLE_EQ(zeile(*editor, 1, "GesamtPreisBrutto").toDouble(), f.gesamtBrutto);
        EXPECT_DOUBLE_EQ(zeile(*editor, 1, "OriginalPreis").toDouble(), f.original);
        // The line has been accepted but not saved, which this flag tells the later save.
        EXPECT_TRUE(zeile(*editor, 1, "IsNew").toBool());
        editor->mainWizard_CloseClick();
    }
}

TEST_F(PositionenTest, TheEntryShowsPriceQuantityAndDiscountAsLookedUp)
{
    artikel({"B840", 8.40});
    artikel({"H100", 20, 19, 100});
    artikel({"FEST", 5, 19, 1, false});
    artikel({"NEG", 0.25, 19, 1, true, true});
    // The last member is the price of group 2; the empty texts before it are there just to reach
    // that place.
    artikel({"GR2", 5, 19, 1, true, false, false, "", "", 4});
    // Today is the last day of this promotion and has to count as running. Its price of 10 is
    // above the normal 5, so a price taken over from it would stand out.
    gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktion (AktionID, Name, Beginn, Ende) VALUES (1, 'Herbst', ?, ?);"),
                         {QDate::currentDate().addDays(-3), QDate::currentDate()});
    gConnection->Execute(QStringLiteral("INSERT INTO tbPreisAktionDetail (AktionID, EAN, AktionsPreis) VALUES (1, 'FEST', 10);"));
    {
        const auto editor = seite1("RG", true);
        editor->FindArtikel(QStringLiteral("B840"));
        // 8.40 × 1.19 = 9.996: in gross mode the entry shows the price unrounded.
        EXPECT_EQ(feld(*editor, "sevVKPreis")->value().toDouble(), 9.996);
        editor->cmdCancelArtikel_Click();
        editor->FindArtikel(QStringLiteral("H100"));
        // The look-up proposes the quantity the price refers to, 100, rather than 1.
        EXPECT_EQ(feld(*editor, "sevMenge")->value().toDouble(), 100);
        editor->cmdCancelArtikel_Click();
        // A blocked discount; the running promotion is only a hint.
        editor->FindArtikel(QStringLiteral("FEST"));
        EXPECT_FALSE(feld(*editor, "sevRabatt")->isEnabled());
        EXPECT_EQ(feld(*editor, "sevRabatt")->unitText(), QStringLiteral("Rabatt gesperrt"));
        // The hint follows the mode of the document too: 10 net × 1.19 = 11.90 gross.
        EXPECT_EQ(feld(*editor, "sevVKPreis")->unitText(), QStringLiteral("Preisaktion 11,900 €"));
        editor->cmdAddArtikel_Click();
        // The customer's 10 % doesn't reach an article with a blocked discount, and the line below
        // carries no trace of the promotion.
        EXPECT_EQ(zeile(*editor, 1, "Rabatt").toDouble(), 0);
        EXPECT_FALSE(zeile(*editor, 1, "IsPreisAktion").toBool());
        EXPECT_EQ(zeile(*editor, 1, "AktionID").toInt(), 0);
        editor->mainWizard_CloseClick();
    }
    {
        const auto editor = seite1("RG", false);
        editor->FindArtikel(QStringLiteral("NEG"));
        // The sign is turned as early as the look-up, so the entry shows the price as it will be
        // booked.
        EXPECT_EQ(feld(*editor, "sevVKPreis")->value().toDouble(), -0.25);
        editor->cmdCancelArtikel_Click();
        // The head's price group 3 has no price: group 1's. Group 2 has one.
        editor->FindArtikel(QStringLiteral("GR2"));
        EXPECT_EQ(feld(*editor, "sevVKPreis")->value().toDouble(), 5);
        editor->cmdCancelArtikel_Click();
        editor->mainWizard_PreviousClick(1);
        // The index counts from 0, so 1 is price group 2. The article has to be looked up again
        // after the change to show the price of that group.
        feld(*editor, "sevPreisGruppe")->setListIndex(1);
        editor->mainWizard_NextClick(0);
        editor->FindArtikel(QStringLiteral("GR2"));
        EXPECT_EQ(feld(*editor, "sevVKPreis")->value().toDouble(), 4);
        editor->mainWizard_CloseClick();
    }
}

TEST_F(PositionenTest, ArticlesAreFoundByEanPluAndScanCodeOrChosen)
{
    // Scan codes are stored between # marks in one text field.
    artikel({"4000000000017", 1, 19, 1, true, false, false, "17", "#12345678#"});
    artikel({"P1", 1, 19, 1, true, false, false, "55"});
    // P1 and P2 share the PLU 55, which makes the look-up ambiguous and brings up the choice.
    artikel({"P2", 1, 19, 1, true, false, false, "55"});
    const auto editor = seite1();
    for (const char *code : {"4000000000017", "17", "12345678"}) {
        SCOPED_TRACE(code);
        editor->FindArtikel(QString::fromLatin1(code));
        EXPECT_EQ(feld(*editor, "sevEAN")->text(), QStringLiteral("4000000000017"));
        editor->cmdCancelArtikel_Click();
    }
    {
        // A short code is no scan code.
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Der von Ihnen gesuchte Artikel konnte nicht gefunden werden."), platform::ui::vbOK);
        // 2345678 is contained in the stored 12345678, so a plain search for part of the text
        // would find the article.
        editor->FindArtikel(QStringLiteral("2345678"));
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen eine EAN / Artikelnummer eingeben."),
                              platform::ui::vbOK);
        // Blanks count as no input and give a message of their own, not the one for an unknown
        // article.
        editor->FindArtikel(QStringLiteral("  "));
    }
    // Two articles share a PLU: cancelled choice opens nothing, a taken one opens its entry.
    vyxtest::whenModalOpens([](QWidget *dialog) { qobject_cast<frmKasseSelectArtikel *>(dialog)->cmdCancel_Click(); });
    editor->FindArtikel(QStringLiteral("55"));
    EXPECT_TRUE(feld(*editor, "sevEAN")->text().isEmpty());
    // After a cancelled choice the editor is not in entry mode, which shows in the hidden quantity
    // field.
    EXPECT_FALSE(feld(*editor, "sevMenge")->isVisibleTo(editor.get()));
    vyxtest::whenModalOpens([](QWidget *dialog) { qobject_cast<frmKasseSelectArtikel *>(dialog)->cmdOK_Click(); });
    editor->FindArtikel(QStringLiteral("55"));
    // OK is pressed without picking a row, so the dialog opens with P1 selected.
    EXPECT_EQ(feld(*editor, "sevEAN")->text(), QStringLiteral("P1"));
    editor->mainWizard_CloseClick();
}

TEST_F(PositionenTest, DiscountsAndDescriptionsAreChecked)
{
    artikel({"N20"});
    const auto editor = seite1();
    struct Fall
    {
        const char *rabatt;
        const char *meldung;
    };
    // The limits are checked from outside and at the edge: -1 and 100,1 (decimal comma) are
    // refused, exactly 100 is accepted and gives a price of 0. The accepted case comes last and
    // leaves the only line, which the checks after the loop count on.
    const Fall faelle[] = {{"-1", "Der Rabatt kann nicht negativ berechnet werden."},
                           {"100,1", "Der Rabatt kann nicht größer als 100 % sein."},
                           {"100", nullptr}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.rabatt);
        editor->FindArtikel(QStringLiteral("N20"));
        feld(*editor, "sevRabatt")->setText(QString::fromLatin1(f.rabatt));
        vyxtest::ScriptedDialogs dialogs;
        if (f.meldung) {
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(f.meldung), platform::ui::vbOK);
            editor->cmdAddArtikel_Click();
            // A refused entry stays open with its values so that it can be corrected. It has to be
            // cancelled here before the next look-up.
            EXPECT_TRUE(feld(*editor, "sevMenge")->isVisibleTo(editor.get()));
            editor->cmdCancelArtikel_Click();
        } else {
            editor->cmdAddArtikel_Click();
            EXPECT_EQ(zeile(*editor, 1, "EinzelPreis").toDouble(), 0);
        }
    }
    editor->AddManualArtikel();
    feld(*editor, "sevBezeichnung")->setText(QStringLiteral("   "));
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Sie müssen eine Bezeichnung für diesen Artikel eingeben."), platform::ui::vbOK);
        editor->cmdAddArtikel_Click();
    }
    // The one line is the article with 100 % discount; the manual position with a blank
    // description wasn't added.
    EXPECT_EQ(editor->WorkingLines()->RecordCount(), 1);
    editor->mainWizard_CloseClick();
}

TEST_F(PositionenTest, AManualPositionInGrossModeAndASecondEditKeepThePrice)
{
    // A customer discount of 0 keeps the figures to the tax alone: 11.90 gross / 1.19 = 10 net.
    const auto editor = seite1("RG", true, "0");
    editor->AddManualArtikel();
    feld(*editor, "sevBezeichnung")->setText(QStringLiteral("Montage"));
    feld(*editor, "sevVKPreis")->setValue(ado::Variant(11.90));
    editor->cmdAddArtikel_Click();
    EXPECT_EQ(zeile(*editor, 1, "EAN").toString(), QStringLiteral("401-Diverses"));
    // The line stores the net price although the gross one was entered; the entry calculates it
    // back when the line is opened again.
    EXPECT_DOUBLE_EQ(zeile(*editor, 1, "EinzelPreis").toDouble(), 10);
    EXPECT_DOUBLE_EQ(zeile(*editor, 1, "OriginalPreis").toDouble(), 10);
    EXPECT_EQ(zeile(*editor, 1, "Konto").toString(), gKontoDiverses);
    // The edit changes the price; the next edit shows the changed one.
    editor->WorkingLines()->MoveFirst();
    editor->EditPosition();
    EXPECT_DOUBLE_EQ(feld(*editor, "sevVKPreis")->value().toDouble(), 11.9);
    feld(*editor, "sevVKPreis")->setValue(ado::Variant(23.80));
    editor->cmdAddArtikel_Click();
    editor->WorkingLines()->MoveFirst();
    editor->EditPosition();
    // The second edit has to start from the changed 23.80. Had the entry been filled from the
    // first price, it would show 11.90 again.
    EXPECT_DOUBLE_EQ(feld(*editor, "sevVKPreis")->value().toDouble(), 23.8);
    editor->cmdCancelArtikel_Click();
    editor->mainWizard_CloseClick();
}

TEST_F(PositionenTest, SerialNumberRulesPerKind)
{
    artikel({"SN", 100, 19, 1, true, false, true});
    artikel({"N20"});
    // A sale date and invoice 1234 make this number a sold one, which the message further down has
    // to name.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, ErfDatum, VKDatum, BelegTyp, BelegNr) "
                                        "VALUES ('SN', 'VERKAUFT', ?, ?, 'RG', 1234);"),
                         {QDate(2026, 1, 1), QDate(2026, 2, 1)});
    {
        const auto editor = seite1("RG");
        editor->FindArtikel(QStringLiteral("SN"));
        {
            vyxtest::ScriptedDialogs dialogs;
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Sie müssen für diesen Artikel eine Seriennummer eingeben."), platform::ui::vbOK);
            // The refusal leaves the entry open, so the number and quantity set next belong to the
            // same line.
            editor->cmdAddArtikel_Click();
        }
        feld(*editor, "sevSerienNummer")->setText(QStringLiteral("VERKAUFT"));
        feld(*editor, "sevMenge")->setValue(ado::Variant(3.0));
        {
            vyxtest::ScriptedDialogs dialogs;
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Die Anzahl für diesen Artikel wird auf 1 gesetzt, da die Eingabe der "
                                                 "Seriennummer erforderlich ist.\n\nEs kann nur 1 Artikel mit einer "
                                                 "Seriennummer erfasst werden."),
                                  platform::ui::vbOK);
            // The message only informs: the line is accepted with quantity 1. The sold number
            // isn't objected to yet, as that check runs when the page is left.
            editor->cmdAddArtikel_Click();
        }
        EXPECT_EQ(zeile(*editor, 1, "Menge").toDouble(), 1);
        // Leaving the page finds the sold number and opens its line.
        {
            vyxtest::ScriptedDialogs dialogs;
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Der Artikel mit diese Seriennummer wurde bereits verkauf\n\nRechnung: 1234\n\n"
                                                 "Geben Sie eine gültige Seriennummer ein."),
                                  platform::ui::vbOK);
            editor->mainWizard_NextClick(1);
        }
        // The page didn't change, and the serial number field now shows the number from the line
        // in question, ready for correction.
        EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral("Seite 2 von 3...")));
        EXPECT_EQ(feld(*editor, "sevSerienNummer")->text(), QStringLiteral("VERKAUFT"));
        editor->mainWizard_CloseClick();
    }
    {
        // An offer knows no serial rules and hides the field.
        const auto editor = seite1("AG");
        editor->FindArtikel(QStringLiteral("SN"));
        EXPECT_FALSE(feld(*editor, "sevSerienNummer")->isVisibleTo(editor.get()));
        // The same article that was cut to 1 on an invoice keeps its 3 pieces on an offer.
        feld(*editor, "sevMenge")->setValue(ado::Variant(3.0));
        editor->cmdAddArtikel_Click();
        EXPECT_EQ(zeile(*editor, 1, "Menge").toDouble(), 3);
        editor->mainWizard_CloseClick();
    }
    {
        // A serial number on an article without the duty sets the quantity to 1 too.
        const auto editor = seite1("LS");
        editor->FindArtikel(QStringLiteral("N20"));
        // N20 doesn't demand a serial number, but one that is entered stands for a single piece,
        // so 2 has to become 1.
        feld(*editor, "sevSerienNummer")->setText(QStringLiteral("X1"));
        feld(*editor, "sevMenge")->setValue(ado::Variant(2.0));
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("da eine Seriennummer eingegeben wurde."), platform::ui::vbOK);
        editor->cmdAddArtikel_Click();
        EXPECT_EQ(zeile(*editor, 1, "Menge").toDouble(), 1);
        editor->mainWizard_CloseClick();
    }
}

TEST_F(PositionenTest, AStoredLineWithAChangedSerialNumberIsCheckedLikeANewOne)
{
    // ANDERS is sold on invoice 99, a different document from the invoice 3 edited below.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, ErfDatum, VKDatum, BelegTyp, BelegNr) "
                                        "VALUES ('A1', 'ANDERS', ?, ?, 'RG', 99);"),
                         {QDate(2026, 1, 1), QDate(2026, 2, 1)});
    const qint32 id = beleg(QStringLiteral("RG"), 3, {{QStringLiteral("A1"), 1, true, QStringLiteral("EIGEN")}});
    uebergeben(id, false);
    const auto editor = laden();
    editor->mainWizard_NextClick(0);
    // Its own number passes.
    editor->mainWizard_NextClick(1);
    // Reaching page 3 shows that a stored line isn't stopped by the number it already has.
    EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral("Seite 3 von 3...")));
    editor->mainWizard_PreviousClick(2);
    editor->WorkingLines()->MoveFirst();
    editor->EditPosition();
    feld(*editor, "sevSerienNummer")->setText(QStringLiteral("ANDERS"));
    // Accepting the edit raises no message; the changed number is examined on the next page
    // change, as with a new line.
    editor->cmdAddArtikel_Click();
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Rechnung: 99"), platform::ui::vbOK);
    editor->mainWizard_NextClick(1);
    editor->mainWizard_CloseClick();
}

TEST_F(PositionenTest, PositionsStayOneToNAfterDeletionsAndMoves)
{
    artikel({"N20"});
    const auto editor = seite1();
    for (const char *ean : {"A1", "A2", "A3", "N20"})
        buchen(*editor, ean, 1.0);
    EXPECT_EQ(positionen(*editor), (QStringList{"1A1", "2A2", "3A3", "4N20"}));
    // positionen() has left the cursor at the end, so it is set to the second line, A2, for the
    // deletion.
    editor->WorkingLines()->MoveFirst();
    editor->WorkingLines()->MoveNext();
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Position löschen..."), QStringLiteral("wirklich löschen?"), platform::ui::vbYes);
        editor->DeletePosition();
    }
    // The lines behind the gap move up by one: A3 from 3 to 2, N20 from 4 to 3.
    EXPECT_EQ(positionen(*editor), (QStringList{"1A1", "2A3", "3N20"}));
    buchen(*editor, "A2", 1.0);
    // The new line takes 4, the next number after the three left. Without the renumbering, N20
    // would still hold that number.
    EXPECT_EQ(positionen(*editor), (QStringList{"1A1", "2A3", "3N20", "4A2"}));
    // The last line moves up twice, the first down once.
    editor->WorkingLines()->MoveLast();
    // The second call has no new positioning in front of it, so the cursor has to follow the moved
    // line: A2 goes from 4 to 3 and then to 2.
    editor->PosMove(-1);
    editor->PosMove(-1);
    EXPECT_EQ(positionen(*editor), (QStringList{"1A1", "2A2", "3A3", "4N20"}));
    editor->WorkingLines()->MoveFirst();
    // Moving the first line up must change nothing. The next call then takes A1 from 1 to 2, and
    // A2 gets position 1.
    editor->PosMove(-1);
    editor->PosMove(1);
    EXPECT_EQ(positionen(*editor), (QStringList{"1A2", "2A1", "3A3", "4N20"}));
    editor->mainWizard_CloseClick();
}

// 2 × 18 net against 2 × 8 purchase price: an invoice earns 20,00, a credit note (its amounts
// negative, its quantity not) takes those 20,00 back at the same margin.
TEST_F(PositionenTest, ProfitColumnsOnlyWithTheArticleRight)
{
    artikel({"N20"});
    struct Fall
    {
        const char *kind;
        bool recht;
        const char *gesamt, *gewinn, *prozent;
    };
    // Traced for the invoice: 2 × 18 = 36 net less 2 × 8 = 16 leaves 20, and 20 / 36 is 55.6 %. On
    // the credit note both values are negative, so the quotient is the same. Without the right no
    // figures are expected, hence nullptr.
    const Fall faelle[] = {
        {"RG", false, "36,00 €", nullptr, nullptr},
        {"RG", true, "36,00 €", "20,00 €", "55,6%"},
        {"GS", true, "-36,00 €", "-20,00 €", "55,6%"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(std::string(f.kind) + (f.recht ? " with right" : " without right"));
        // Set before the editor is created, because the right decides which columns its grid gets.
        gRechte[Rechte::Artikel] = f.recht;
        const auto editor = seite1(f.kind);
        buchen(*editor, "N20", 2.0);
        auto *grid = control<platform::ui::DataGrid>(editor.get(), QStringLiteral("sevArtikel"));
        // The check is on the column itself: without the right it has to be absent from the grid,
        // not just empty.
        EXPECT_EQ(grid->IndexOf(QStringLiteral("RohGewinn")) > 0, f.recht);
        EXPECT_EQ(grid->IndexOf(QStringLiteral("Prozent")) > 0, f.recht);
        EXPECT_EQ(grid->CellText(1, QStringLiteral("GesamtPreis")), QString::fromUtf8(f.gesamt));
        if (f.recht) {
            EXPECT_EQ(grid->CellText(1, QStringLiteral("RohGewinn")), QString::fromUtf8(f.gewinn));
            EXPECT_EQ(grid->CellText(1, QStringLiteral("Prozent")), QString::fromUtf8(f.prozent));
        }
        EXPECT_EQ(grid->CellText(1, QStringLiteral("SteuerSatz")), QStringLiteral("19,0%"));
        editor->mainWizard_CloseClick();
    }
    // gRechte is global and outlives the test, so the right is withdrawn again for the tests that
    // follow.
    gRechte[Rechte::Artikel] = false;
}

TEST_F(PositionenTest, TheToolbarFollowsTheLinesAndShowsTheRunningTotal)
{
    artikel({"N20"});
    // No discount, so the running total at the end is the plain article price of 20,00 €.
    const auto editor = seite1("RG", false, "0");
    auto *bar = control<platform::ui::CommandBar>(editor.get(), QStringLiteral("mainToolBar"));
    // Lists the enabled tools in the fixed order of this loop, so a comparison also finds a tool
    // that is enabled but shouldn't be.
    const auto aktiv = [bar] {
        QStringList out;
        for (const char *tool : {"FileDiverses", "FileEdit", "FileDelete", "FileUp", "FileDown"})
            if (bar->Tools(QString::fromLatin1(tool))->enabled())
                out << QString::fromLatin1(tool);
        return out;
    };
    // Without a line there is nothing to edit, delete or move; just the manual position can be
    // added.
    EXPECT_EQ(aktiv(), QStringList{"FileDiverses"});
    editor->FindArtikel(QStringLiteral("N20"));
    // While an article is being entered all five are off, the manual position included, so no
    // second entry can begin and the lines stay as they are.
    EXPECT_TRUE(aktiv().isEmpty()) << "entry mode";
    editor->cmdAddArtikel_Click();
    EXPECT_EQ(aktiv(), (QStringList{"FileDiverses", "FileEdit", "FileDelete", "FileUp", "FileDown"}));
    EXPECT_EQ(bar->Tools(QStringLiteral("FileStatikGesamt"))->caption(), QStringLiteral("20,00 €"));
    editor->mainWizard_CloseClick();
}

} // namespace
} // namespace auftragtest
