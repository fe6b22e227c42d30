// The purchase-order window on a company made from the shipped templates: the one open order
// per supplier, lines by order number, search, proposal and device, price write-back and the
// order value.
#include "DatabaseIntact.h"
#include "FirmaFixture.h"
#include "StationProcess.h"

#include "ModalDriver.h"
#include "ScannerCapture.h"
#include "RecordingSystem.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "common/LieferantenBestellung.h"
#include "partners/customerdialogs/frmKontaktAuswahl.h"
#include "shell/frmMDIMain.h"
#include "startup/CompanyDatabases.h"
#include <BestellungTask.h>
#include <CBestellung.h>
#include "stock/purchasing/frmArtikelBestellung.h"

#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <ComRegistry.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>

#include <QDate>
#include <QDialog>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::ui::vbNo;
using platform::ui::vbOK;
using platform::ui::vbYes;

// The supplier that openWindow() uses by default. Supplier 6 from SetUp is the other one, whose
// articles and order numbers must stay out of this one's orders.
constexpr qint32 Lieferant = 5;

// Holds the purchase-order window and the scripted answers to its messages. Answers are laid down
// before the action, since a modal dialog holds up the call that opens it. Lines that a test
// writes directly into the database appear in the window after another openWindow().
class BestellungTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override
    {
        FirmaTest::SetUp();
        gKelvane.reset();
        // Supplier 5 has a mail address with a query part and a file address as web page, both for
        // the test of the two link buttons. Supplier 6 has neither, which is the case of a missing
        // address.
        gConnection->Execute(QStringLiteral(
            "INSERT INTO tbLieferanten (LieferantNr, KundenNr, Firma, PLZ, Ort, EMail, Internet) VALUES "
            "(5, 'K-77', 'Großhandel Nord', '34117', 'Kassel', 'a@b.de?attach=x', 'file:///etc/passwd'),"
            "(6, NULL, 'Andere GmbH', NULL, NULL, NULL, NULL);"));
        dialogs = std::make_unique<vyxtest::ScriptedDialogs>();
    }
    void TearDown() override
    {
        // The window is destroyed while the scripted dialogs and the database still exist.
        window.reset();
        dialogs.reset();
        FirmaTest::TearDown();
    }
    // An article with stock keeping on, and a supplier row per order number given.
    void artikel(const QString &ean, std::optional<double> soll, std::optional<double> ist, bool lager = true)
    {
        // A missing soll or ist is stored as Null, which the proposal treats differently from 0,
        // and true is stored as -1. The fixed values are read back by the tests: purchase price 1,
        // packing quantity 6, packing unit "Karton" and long text "Lang".
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, VEEinheit, VEMenge, SollBestand, "
                                            "IstBestand, IsLager, EKPreis, LangText) VALUES (?, ?, 'Karton', 6, ?, ?, "
                                            "?, 1, 'Lang');"),
                             {ean, QStringLiteral("Artikel ") + ean, soll ? ado::Variant(*soll) : ado::Variant::null(),
                              ist ? ado::Variant(*ist) : ado::Variant::null(), lager ? -1 : 0});
    }
    // Called more than once for the same article it adds further rows, so an article can have
    // several order numbers from one supplier. The order of the calls gives the order of the IDs.
    void lieferantenZeile(qint32 lieferant, const QString &ean, const QString &bestellNr, double preis)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis) "
                                            "VALUES (?, ?, ?, ?);"),
                             {lieferant, ean, bestellNr, preis});
    }
    void openWindow(qint32 lieferant = Lieferant)
    {
        // The old window is gone before the new one is made. The constructor takes no supplier;
        // the number is handed over in gKontaktAuswahl and has to be set before it.
        window.reset();
        gKontaktAuswahl.Nr = lieferant;
        window = std::make_unique<frmArtikelBestellung>();
    }
    qint64 count(const QString &sql, const ado::ParameterList &params = {})
    {
        return value(sql, params).toLongLong();
    }
    qint64 bestellID()
    {
        // Read from the window's own recordset, so it tells which order the window holds, whatever
        // else the table contains.
        return window->RS_Bestellung()->Fields(QStringLiteral("BestellID")).Value().toLongLong();
    }
    // The order's lines as "BestellNr:Menge" per EAN, in ID order.
    QStringList zeilen(const QString &ean)
    {
        // The query is not limited to one order, so a line written into a wrong order would show
        // up too. A quantity of 3 under N01 gives "N01:3", and a line without order number gives
        // ":1".
        const auto rs = gConnection->Execute(QStringLiteral("SELECT BestellNr, Menge FROM tbArtikelBestellungDetail "
                                                            "WHERE EAN=? ORDER BY ID;"),
                                             {ean});
        QStringList out;
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString() + QLatin1Char(':') + GermanFormat::CStr(rs->Fields(1).Value().toDouble());
        return out;
    }
    // The next quantity dialog gets text, or is cancelled without one.
    static void answerMenge(std::optional<QString> text, QString *preset = nullptr)
    {
        // Registered before the action that opens the dialog. The text is captured by value, but
        // preset is a plain pointer, so the caller's string must still exist when the dialog
        // opens.
        vyxtest::whenModalOpens([text, preset](QWidget *dialog) {
            auto *field = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevEingabe"));
            // The proposed quantity is read first, because the answer below overwrites it in the
            // same field.
            if (preset)
                *preset = field->text();
            if (!text) {
                vyxtest::click(dialog, QStringLiteral("cmdCancel"));
                return;
            }
            field->setText(*text);
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
    }
    // The next article search hands back key, as "Über&nehmen" does.
    static void answerSuche(const QString &key)
    {
        // The search is not operated at all: the handler puts the result into gSuche and closes
        // the dialog as accepted. The key is the product group, a bar and the EAN.
        vyxtest::whenModalOpens([key](QWidget *dialog) {
            gSuche.bOK = true;
            gSuche.szValue = key;
            static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
        });
    }
    platform::ui::CaptionEdit *field(const char *name) const
    {
        return vyxtest::control<platform::ui::CaptionEdit>(window.get(), QString::fromLatin1(name));
    }
    platform::ui::DataGrid *grid() const
    {
        return vyxtest::control<platform::ui::DataGrid>(window.get(), QStringLiteral("sevArtikel"));
    }
    QString summe() const
    {
        return vyxtest::control<QLabel>(window.get(), QStringLiteral("lblBestellSumme"))->text();
    }
    void order(const QString &bestellNr)
    {
        field("sevBestellNr")->setText(bestellNr);
        window->cmdOrder_Click();
    }
    // Writes text into the cell of column key on the grid's row as the grid's editing does.
    void edit(int row, const char *key, const QString &text)
    {
        // Rows count from 1 and the column is found by its key. The text and the cancel flag stay
        // local, so a test judges the edit by the stored rows, the messages and the order value.
        QString newText = text;
        bool cancel = false;
        window->sevArtikel_BeforeUpdate(row, grid()->IndexOf(QString::fromLatin1(key)), newText, cancel);
    }

    std::unique_ptr<vyxtest::ScriptedDialogs> dialogs;
    // Null until openWindow() is called, and replaced by each further call.
    std::unique_ptr<frmArtikelBestellung> window;
};

TEST_F(BestellungTest, OpeningFindsOrMakesTheSuppliersOneOpenOrder)
{
    openWindow();
    // The supplier had no order before, so opening the window made this one. The assertion ends
    // the test if there is none, as the checks below read that order.
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellung;")), 1);
    const QString heute = GermanFormat::formatDate(QDate::currentDate());
    // The new order is open: not marked as ordered and without a date. It carries the station and
    // the signed-in user, and its description names today's date.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellung WHERE LieferantNr=5 AND IsOrdered=0 AND "
                                   "Datum IS NULL AND Beschreibung=? AND Maschine=? AND PersonalNr=7 AND "
                                   "PersonalName='kasse7';"),
                    {QStringLiteral("Bestellung vom ") + heute, gSystem->ComputerName()}),
              1);
    EXPECT_EQ(field("sevBeschreibung")->text(), QStringLiteral("Bestellung vom ") + heute);
    EXPECT_EQ(field("sevFirma")->text(), QStringLiteral("Großhandel Nord"));
    EXPECT_EQ(field("sevPLZ")->text(), QStringLiteral("34117 Kassel"));
    EXPECT_EQ(summe(), QStringLiteral("Gesamtsumme der Bestellung: 0,00 € Netto"));
    auto *toolBar = vyxtest::control<platform::ui::CommandBar>(window.get(), QStringLiteral("mainToolBar"));
    // An order without lines offers nothing to change, delete, save, send or print, while the two
    // ways of adding lines in the next loop are open.
    for (const char *tool : {"FileMenge", "FilePageSetup", "FileDelete", "FileSave"})
        EXPECT_FALSE(toolBar->Tools(QString::fromLatin1(tool))->enabled()) << tool;
    for (const char *tool : {"FileVorschlag", "FileSearch"})
        EXPECT_TRUE(toolBar->Tools(QString::fromLatin1(tool))->enabled()) << tool;
    for (const char *button : {"cmdOK", "cmdMail", "cmdVorschau"})
        EXPECT_FALSE(vyxtest::control<QWidget>(window.get(), QString::fromLatin1(button))->isEnabled()) << button;
    // Kept to tell below whether a later opening finds this order or makes another.
    const qint64 erste = bestellID();

    // A second opening (any station) shows the same head; a description is stored trimmed.
    field("sevBeschreibung")->setText(QStringLiteral("  Wochenbestellung  "));
    // The routine is called directly, because setting the text moves no focus and so would not
    // store the description.
    window->sevBeschreibung_LostFocus();
    openWindow();
    EXPECT_EQ(bestellID(), erste);
    EXPECT_EQ(field("sevBeschreibung")->text(), QStringLiteral("Wochenbestellung"));

    // After the send the next opening starts a new head.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikelBestellung SET IsOrdered=-1, Datum=? WHERE BestellID=?;"),
                         {QDate::currentDate(), erste});
    openWindow();
    // The sent order stays in the table and the new one gets a higher number, hence two rows in
    // the next check.
    EXPECT_GT(bestellID(), erste);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellung;")), 2);

    // A supplier number without a supplier makes nothing.
    openWindow(99);
    // Still the two orders of supplier 5: the unknown number 99 added none, and the fields and the
    // grid stay empty.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellung;")), 2);
    EXPECT_EQ(field("sevFirma")->text(), QString());
    EXPECT_EQ(field("sevBeschreibung")->text(), QString());
    EXPECT_EQ(grid()->rowCount(), 0);
}

// Among several open heads the lowest wins, for the window and for the article window's order
// function alike.
TEST_F(BestellungTest, TheLowestOpenHeadIsTheOpenOrder)
{
    // The two orders are written past the program, which by itself keeps to one open order per
    // supplier.
    for (int i = 0; i < 2; ++i)
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelBestellung (LieferantNr, IsOrdered) VALUES (5, 0);"));
    const qint64 lowest = count(QStringLiteral("SELECT MIN(BestellID) FROM tbArtikelBestellung;"));
    // Asked before the window is opened, so the function's choice and the window's are checked
    // independently against the same number.
    EXPECT_EQ(LieferantenBestellung::OffeneBestellung(Lieferant, QString()), lowest);
    openWindow();
    EXPECT_EQ(bestellID(), lowest);
}

// The proposal over one table of articles: rounding, negative stock, existing lines kept or
// raised, stock keeping off, two order numbers, a line without order number and another
// station's line. A second run changes nothing.
TEST_F(BestellungTest, TheProposalOrdersEachShortArticleOnce)
{
    // One article per case; the shortage is soll less ist in whole units. A01: 5 - 2.4 = 2.6 gives
    // 3. A03: 5 - 4.6 = 0.4 gives no line. A04: 10 - (-2) gives 12. A05 keeps its 5 although 3
    // would do, and A06 is raised from 2 to 3. A09's line without order number does not count, so
    // N09 is added beside it. A10's line under the second number is raised to 4, and no N10a line
    // is made.
    struct Fall
    {
        const char *ean;
        // No value means Null. A11 has no stock figure at all and gets no line, whereas A08 with
        // stock 0 is ordered in full.
        std::optional<double> soll, ist;
        // A07 is short by 10 but has stock keeping off, so nothing is ordered.
        bool lager;
        QStringList nummern;          // the supplier's order numbers, lowest ID first
        std::optional<QString> zeile; // a line before the proposal, "BestellNr:Menge"
        QStringList erwartet;
    } faelle[] = {
        {"A01", 5, 2.4, true, {"N01"}, {}, {"N01:3"}},
        {"A02", 5, 2.5, true, {"N02"}, {}, {"N02:3"}},
        {"A03", 5, 4.6, true, {"N03"}, {}, {}},
        {"A04", 10, -2, true, {"N04"}, {}, {"N04:12"}},
        {"A05", 5, 2, true, {"N05"}, QStringLiteral("N05:5"), {"N05:5"}},
        {"A06", 5, 2, true, {"N06"}, QStringLiteral("N06:2"), {"N06:3"}},
        {"A07", 10, 0, false, {"N07"}, {}, {}},
        {"A08", 4, 0, true, {"N08a", "N08b"}, {}, {"N08a:4"}},
        {"A09", 4, 0, true, {"N09"}, QStringLiteral(":1"), {":1", "N09:4"}},
        {"A10", 4, 0, true, {"N10a", "N10b"}, QStringLiteral("N10b:1"), {"N10b:4"}},
        {"A11", 4, std::nullopt, true, {"N11"}, {}, {}},
    };
    openWindow();
    // The window is already open while the cases are stored, because the earlier lines need the
    // number of its order. The proposal has to read the articles from the database when it runs.
    for (const Fall &fall : faelle) {
        const QString ean = QString::fromLatin1(fall.ean);
        artikel(ean, fall.soll, fall.ist, fall.lager);
        for (const QString &nummer : fall.nummern)
            lieferantenZeile(Lieferant, ean, nummer, 2);
        if (fall.zeile) {
            // "N05:5" splits into the number N05 and the quantity 5, and ":1" into an empty number
            // and 1. The lines are stored for station KASSE9, so the proposal must also respect
            // what others have ordered.
            const QStringList teile = fall.zeile->split(QLatin1Char(':'));
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelBestellungDetail (BestellID, LieferantNr, "
                                                "Maschine, EAN, BestellNr, Menge) VALUES (?, 5, 'KASSE9', ?, ?, ?);"),
                                 {bestellID(), ean, teile[0], teile[1].toDouble()});
        }
    }
    // Another supplier's short article stays out.
    artikel(QStringLiteral("B01"), 9, 0);
    // Short by 9, but listed for supplier 6 only.
    lieferantenZeile(6, QStringLiteral("B01"), QStringLiteral("X"), 1);

    // The second run finds the lines of the first. It must compare the shortage with the quantity
    // already ordered; adding it again would turn N01:3 into N01:6.
    for (int lauf = 1; lauf <= 2; ++lauf) {
        SCOPED_TRACE(lauf);
        window->BestellVorschlag();
        for (const Fall &fall : faelle)
            EXPECT_EQ(zeilen(QString::fromLatin1(fall.ean)), fall.erwartet) << fall.ean;
        EXPECT_TRUE(zeilen(QStringLiteral("B01")).isEmpty());
    }
    // Seven cases end with one line and A09 with two; A03, A07 and A11 have none. That makes 9.
    EXPECT_EQ(grid()->rowCount(), 9);
    // The price 2 comes from the supplier's row and not from the article, which has 1. The unit
    // and the long text come from the article.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellungDetail WHERE EAN='A01' AND EKPreis=2 AND "
                                   "LangText='Lang' AND Einheit='Karton';")),
              1);

    // Nothing short: the message, and the order stays.
    openWindow(6);
    // Stock 20 is above the target of 9, so supplier 6 has no short article left.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=20 WHERE EAN='B01';"));
    dialogs->expectMessage(QStringLiteral("Es liegen keine nötigen Bestellungen für diesen Lieferanten vor."), vbOK);
    window->BestellVorschlag();
    EXPECT_EQ(grid()->rowCount(), 0);
}

// Lines by the supplier's order number, step by step.
TEST_F(BestellungTest, OrderNumbersAddOrRaiseTheirLine)
{
    artikel(QStringLiteral("4711"), 0, 0);
    // The apostrophe would end a text literal in SQL, so looking up, adding and raising this line
    // all have to cope with it.
    lieferantenZeile(Lieferant, QStringLiteral("4711"), QStringLiteral("O'1"), 2.5);
    lieferantenZeile(6, QStringLiteral("4711"), QStringLiteral("FREMD"), 1);
    openWindow();
    // Just the beginning of the message; the scripted dialogs accept a part of the text.
    const QString notFound = QStringLiteral("Es konnten keine Artikeldaten des Lieferanten mit dieser Bestellnummer");
    // The steps build on each other. The cancelled dialog leaves no line, 6 makes the line, Yes to
    // 2 more makes 8, and No to 3 more leaves it at 8.
    struct Schritt
    {
        const char *eingabe;
        std::optional<QString> menge;     // the quantity dialog's answer; nothing: cancelled or not shown
        bool dialog;                      // the quantity dialog opens
        std::optional<QString> meldung;   // a message with its answer
        int antwort;
        QStringList erwartet;
        const char *feld;                 // sevBestellNr afterwards
    } schritte[] = {
        {"   ", {}, false, QStringLiteral("Sie müssen die Bestell-Nr des Artikels eingeben."), vbOK, {}, "   "},
        {"FREMD", {}, false, notFound, vbOK, {}, ""},
        {"O'1", {}, true, {}, 0, {}, "O'1"},
        {"O'1", QStringLiteral("6"), true, {}, 0, {"O'1:6"}, ""},
        {"O'1", QStringLiteral("2"), true, QStringLiteral("Von diesen Artikel wurden bereits 6 Karton bestellt. Möchten "
                                                          "Sie die Bestellmenge um 2 Karton erhöhen?"),
         vbYes, {"O'1:8"}, ""},
        {"O'1", QStringLiteral("3"), true, QStringLiteral("bereits 8 Karton bestellt"), vbNo, {"O'1:8"}, ""},
    };
    for (const Schritt &s : schritte) {
        SCOPED_TRACE(s.eingabe);
        QString preset;
        // An answer is prepared just for the steps that open the quantity dialog; otherwise its
        // handler would be left waiting for a later one.
        if (s.dialog)
            answerMenge(s.menge, &preset);
        if (s.meldung)
            dialogs->expectMessage(*s.meldung, s.antwort);
        order(QString::fromLatin1(s.eingabe));
        // Nothing pending means that the expected message did appear.
        EXPECT_EQ(dialogs->pending(), 0u);
        EXPECT_EQ(zeilen(QStringLiteral("4711")), s.erwartet);
        // The number stays in the field after a blank entry or a cancelled quantity, so the clerk
        // can go on from it. It is emptied after an unknown number, after adding and after No.
        EXPECT_EQ(field("sevBestellNr")->text(), QString::fromLatin1(s.feld));
        if (s.dialog) {
            EXPECT_EQ(GermanFormat::CDbl(preset), 6.0) << "the packing quantity";
        }
    }
    // 8 units at the supplier's price of 2.50 are 20.00.
    EXPECT_EQ(summe(), QStringLiteral("Gesamtsumme der Bestellung: 20,00 € Netto"));
    EXPECT_EQ(grid()->CellText(1, QStringLiteral("Gesamt")), QStringLiteral("20,00 €"));
}

// Through the search: supplier data adds without a question, an article without it only after
// Yes (empty order number, the article's own purchase price); a product group holding "|" is
// picked too.
TEST_F(BestellungTest, TheSearchAddsTheChosenArticle)
{
    artikel(QStringLiteral("4711"), 0, 0);
    artikel(QStringLiteral("4712"), 0, 0);
    // Without a condition, so both articles get the product group with the bar in it.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET WarenGruppe='Ge|tränke';"));
    // Differs from the fixed price 1 of the helper, so the check at the end can tell that the
    // article's own price was taken.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET EKPreis=4.5 WHERE EAN='4712';"));
    lieferantenZeile(Lieferant, QStringLiteral("4711"), QStringLiteral("B1"), 2);
    openWindow();
    const QString ohneDaten = QStringLiteral("Es konnten keine Bestellinformationen des Lieferanten für diesen Artikel");
    // The steps run in order on the same order. 4711 is raised from 1 to 2 without a question. For
    // 4712 the question comes each time, even when its line already exists: No adds nothing, the
    // first Yes gives ":1" and the second ":2".
    struct Schritt
    {
        const char *ean;
        std::optional<int> frage; // the question's answer when it comes
        bool dialog;
        QStringList erwartet;
    } schritte[] = {
        {"4711", {}, true, {"B1:1"}},
        {"4711", {}, true, {"B1:2"}},
        {"4712", vbNo, false, {}},
        {"4712", vbYes, true, {":1"}},
        {"4712", vbYes, true, {":2"}},
    };
    for (const Schritt &s : schritte) {
        SCOPED_TRACE(s.ean);
        // The key is "Ge|tränke|4711", so the EAN is what follows the last bar. Cut at the first
        // bar it would be "tränke|4711", and no article would be found.
        answerSuche(QStringLiteral("Ge|tränke|") + QString::fromLatin1(s.ean));
        if (s.frage)
            dialogs->expectMessage(ohneDaten, *s.frage);
        // After No the quantity dialog does not open, so no answer is prepared for it.
        if (s.dialog)
            answerMenge(QStringLiteral("1"));
        window->FindArtikel();
        EXPECT_EQ(dialogs->pending(), 0u);
        EXPECT_EQ(zeilen(QString::fromLatin1(s.ean)), s.erwartet);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellungDetail WHERE EAN='4712' AND EKPreis=4.5;")), 1);
    // 4711 has a supplier row, so its line takes the price 2 from there, not the article's 1.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellungDetail WHERE EAN='4711' AND EKPreis=2;")), 1);
}

// Only a price edit writes the supplier rows and the article's average, with a protocol row;
// without supplier rows the article keeps its price.
TEST_F(BestellungTest, APriceIsWrittenBackOnlyWhenItChanged)
{
    artikel(QStringLiteral("4711"), 0, 0);
    artikel(QStringLiteral("4712"), 0, 0);
    // Two order numbers of supplier 5 and one of supplier 6 for the same article. The price edit
    // below has to change the first two and leave the third, which still counts in the average.
    lieferantenZeile(Lieferant, QStringLiteral("4711"), QStringLiteral("B1"), 2);
    lieferantenZeile(Lieferant, QStringLiteral("4711"), QStringLiteral("B2"), 2);
    lieferantenZeile(6, QStringLiteral("4711"), QStringLiteral("C"), 4);
    openWindow();
    const qint64 id = bestellID();
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelBestellungDetail (BestellID, LieferantNr, EAN, BestellNr, "
                                        "Menge, EKPreis) VALUES (?, 5, '4711', 'B1', 2, 2), (?, 5, '4712', '', 1, 0);"),
                         {id, id});
    openWindow();
    // The article's price, the sum of supplier 5's prices and the number of protocol rows, as
    // text. One comparison thus covers the three places a price edit writes to.
    const auto preise = [this] {
        return QStringList{value(QStringLiteral("SELECT EKPreis FROM tbArtikel WHERE EAN='4711';")).toString(),
                           value(QStringLiteral("SELECT SUM(EKPreis) FROM tbArtikelLieferanten WHERE LieferantNr=5;"))
                               .toString(),
                           value(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll;")).toString()};
    };
    // Taken after the preparations, so protocol rows that exist already do not disturb the
    // comparison.
    const QStringList vorher = preise();

    // Meant for the text "abc", which is refused. The following edit to 3 passes without a
    // message.
    dialogs->expectMessage(QStringLiteral("Sie müssen eine gültige Bestellmenge eingeben."), vbOK);
    edit(1, "Menge", QStringLiteral("abc"));
    edit(1, "Menge", QStringLiteral("3"));
    EXPECT_EQ(preise(), vorher) << "a quantity edit leaves the prices";
    // 3 units at 2.00 and 1 unit at 0 are 6.00.
    EXPECT_EQ(summe(), QStringLiteral("Gesamtsumme der Bestellung: 6,00 € Netto"));

    // Entered with a decimal comma, as the clerk types it. The line is for B1, yet the row for B2
    // changes as well.
    edit(1, "EKPreis", QStringLiteral("3,00"));
    // Both rows of supplier 5 take 3; the article the average of 3, 3 and 4.
    EXPECT_EQ(preise(), (QStringList{"3,3333", "6", QString::number(vorher[2].toInt() + 1)}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll WHERE Modul='Bestellung' AND EAN='4711';")), 1);
    // 3 units at the new price 3.00 are 9.00; the line of 4712 still has price 0.
    EXPECT_EQ(summe(), QStringLiteral("Gesamtsumme der Bestellung: 9,00 € Netto"));

    // Row 2 is 4712. With no supplier rows there is nothing to average, so the article keeps the 1
    // it was made with and gets no protocol row.
    edit(2, "EKPreis", QStringLiteral("5"));
    EXPECT_EQ(value(QStringLiteral("SELECT EKPreis FROM tbArtikel WHERE EAN='4712';")).toDouble(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll WHERE EAN='4712';")), 0);
}

// Deleting asks first (No keeps every selected line); locked columns cannot be edited; a line
// without price shows no total; the export writes the nine columns of the list.
TEST_F(BestellungTest, GridDeleteLockedColumnsTotalAndExport)
{
    // Opened just to have an order whose number the lines can take.
    openWindow();
    const qint64 id = bestellID();
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelBestellungDetail (BestellID, LieferantNr, EAN, BestellNr, "
                                        "Bezeichnung, Menge, Einheit, EKPreis) VALUES (?, 5, '4711', 'B1', 'Saft', 2, "
                                        "'Karton', 1.5), (?, 5, '4712', 'B2', 'Brot', 1, 'Stück', NULL), (?, 5, '4713', "
                                        "'B3', 'Milch', 4, 'Kiste', 1);"),
                         {id, id, id});
    // Opened again, because the lines were written past the window.
    openWindow();
    // 2 units at 1.50.
    EXPECT_EQ(grid()->CellText(1, QStringLiteral("Gesamt")), QStringLiteral("3,00 €"));
    EXPECT_EQ(grid()->CellText(2, QStringLiteral("Gesamt")), QString());
    for (const char *key : {"BestellNr", "Bezeichnung", "Gesamt", "Menge", "EKPreis"}) {
        QString text;
        bool cancel = false;
        window->sevArtikel_BeforeEdit(1, grid()->IndexOf(QString::fromLatin1(key)), text, cancel);
        // qstrcmp returns 0 for equal texts, so editing is expected to be refused for the columns
        // other than Menge and EKPreis.
        EXPECT_EQ(cancel, qstrcmp(key, "Menge") != 0 && qstrcmp(key, "EKPreis") != 0) << key;
    }

    frmMDIMain main;
    const QString path = env.path(QStringLiteral("bestellung.csv"));
    dialogs->expectSaveFile(path, 4);
    window->SaveBestellung();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The line end after the last row is trimmed off, since it would give an empty fifth entry. A
    // heading and the three lines remain.
    const QList<QByteArray> rows = file.readAll().trimmed().split('\n');
    ASSERT_EQ(rows.size(), 4);
    // Eight separators divide nine columns.
    EXPECT_EQ(rows[0].count(';'), 8) << rows[0].constData();
    EXPECT_TRUE(rows[1].startsWith("\"4711\";\"B1\";\"Saft\"")) << rows[1].constData();

    // No comes first, while the three lines are still there; Yes then deletes the same selection.
    for (const int antwort : {vbNo, vbYes}) {
        grid()->setRowSelected(1, true);
        // Rows 1 and 3 are picked with one between them. Once row 1 is gone the others move up,
        // and the right lines must still be deleted: 4712 in row 2 has to remain.
        grid()->setRowSelected(3, true);
        dialogs->expectMessage(QStringLiteral("Löschen"), QStringLiteral("Möchten Sie die ausgewählten Positionen wirklich "
                                                                         "löschen?"),
                               antwort);
        grid()->DeleteSelected();
        // After No the three lines are still stored, after Yes just one.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellungDetail;")), antwort == vbNo ? 3 : 1);
    }
    EXPECT_EQ(zeilen(QStringLiteral("4712")), (QStringList{"B2:1"}));
    EXPECT_EQ(grid()->rowCount(), 1);
    // The remaining line has no price and counts as 0 in the order value.
    EXPECT_EQ(summe(), QStringLiteral("Gesamtsumme der Bestellung: 0,00 € Netto"));
}

// A head sent by another station meanwhile takes no line; the open order is loaded.
TEST_F(BestellungTest, AnOrderSentMeanwhileTakesNoLine)
{
    artikel(QStringLiteral("4711"), 0, 0);
    lieferantenZeile(Lieferant, QStringLiteral("4711"), QStringLiteral("B1"), 2);
    openWindow();
    const qint64 alt = bestellID();
    // Marks the order past the open window, which still shows it as open.
    EXPECT_TRUE(LieferantenBestellung::AlsBestelltMarkieren(alt, QStringLiteral("Eva Muster")));
    // The first call decides. The second reports false and must not replace the name, which the
    // last check of this test reads back.
    EXPECT_FALSE(LieferantenBestellung::AlsBestelltMarkieren(alt, QStringLiteral("Max Muster"))) << "marked once";
    // The quantity is still asked for; the refusal comes when the line is to be written.
    answerMenge(QStringLiteral("1"));
    dialogs->expectMessage(QStringLiteral("Diese Bestellung wurde inzwischen abgeschlossen."), vbOK);
    order(QStringLiteral("B1"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellungDetail;")), 0);
    // A higher number means that the window has moved on to a new open order.
    EXPECT_GT(bestellID(), alt);
    EXPECT_EQ(value(QStringLiteral("SELECT PersonalName FROM tbArtikelBestellung WHERE BestellID=?;"), {alt}).toString(),
              QStringLiteral("Eva Muster"));
}

// Order 1 (Olivenöl 10) open in the window; the other station sends it, as "Bestellung drucken"
// marks it. "Menge ändern" to 20, deleting the line and a new description are refused with the
// message, the order stays as the supplier received it, and the window shows the supplier's new
// open order.
TEST_F(BestellungTest, AnOrderSentMeanwhileKeepsItsLines)
{
    enum class Befehl { Menge, Loeschen, Beschreibung };
    const struct
    {
        const char *name;
        Befehl befehl;
    } faelle[] = {{"Menge ändern", Befehl::Menge}, {"Position löschen", Befehl::Loeschen},
                  {"Beschreibung", Befehl::Beschreibung}};
    // Each pass starts by opening the window afresh, as the order of the pass before was sent. It
    // works on its own order with one line of 10.
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        openWindow();
        const qint64 id = bestellID();
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelBestellungDetail (BestellID, LieferantNr, EAN, BestellNr, "
                                            "Bezeichnung, Menge, Einheit, EKPreis) VALUES (?, 5, '4711', 'B1', 'Olivenöl', "
                                            "10, 'Flasche', 4.5);"),
                             {id});
        // Loads the line just written, so that grid row 1 exists for the edit and the deletion.
        openWindow();
        // A connection of its own to the same database file, as another station has. The window is
        // not told of the change and finds it when it is about to write.
        ado::Connection other;
        other.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gConnection->databasePath());
        other.Execute(QStringLiteral("UPDATE tbArtikelBestellung SET IsOrdered=-1, Datum=? WHERE BestellID=?;"),
                      {QDate::currentDate(), id});
        other.Close();
        // Read before the command runs, to be compared with what is stored afterwards.
        const QString beschreibung =
            value(QStringLiteral("SELECT Beschreibung FROM tbArtikelBestellung WHERE BestellID=?;"), {id}).toString();
        // Deleting asks its usual question first, and the refusal follows after Yes. The two
        // messages are therefore laid down in this order.
        if (f.befehl == Befehl::Loeschen) {
            grid()->setRowSelected(1, true);
            dialogs->expectMessage(QStringLiteral("Löschen"), QStringLiteral("wirklich löschen?"), vbYes);
        }
        dialogs->expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Diese Bestellung wurde inzwischen abgeschlossen."),
                               vbOK);
        switch (f.befehl) {
        case Befehl::Menge:
            edit(1, "Menge", QStringLiteral("20"));
            break;
        case Befehl::Loeschen:
            grid()->DeleteSelected();
            break;
        case Befehl::Beschreibung:
            field("sevBeschreibung")->setText(QStringLiteral("Nachtrag"));
            window->sevBeschreibung_LostFocus();
            break;
        }
        EXPECT_EQ(dialogs->pending(), 0u);
        // Covers two commands at once: the quantity is not 20, and the line has not been deleted,
        // as there would be no value to read.
        EXPECT_EQ(value(QStringLiteral("SELECT Menge FROM tbArtikelBestellungDetail WHERE BestellID=?;"), {id}).toDouble(), 10);
        EXPECT_EQ(value(QStringLiteral("SELECT Beschreibung FROM tbArtikelBestellung WHERE BestellID=?;"), {id}).toString(),
                  beschreibung);
        EXPECT_GT(bestellID(), id);
        // The new open order has no lines; the refused change was not carried over into it.
        EXPECT_EQ(grid()->rowCount(), 0);
    }
}

// One unit of article 4711 onto the supplier's open order, as the article window's order
// function does.
void bestellen(qint32 lieferant, const QString &personalName)
{
    // Finding or making the order and writing the line are two separate calls, so another station
    // can come in between them.
    const qint64 id = LieferantenBestellung::OffeneBestellung(lieferant, personalName);
    LieferantenBestellung::Auftrag auftrag;
    auftrag.position.EAN = QStringLiteral("4711");
    auftrag.position.BestellNr = QStringLiteral("B1");
    auftrag.menge = 1;
    // An order that already has the line is raised by 1; otherwise the line is added. Called once
    // by each of two stations this gives quantity 2.
    LieferantenBestellung::Schreiben(id, lieferant, {auftrag});
}

// The second station orders for many suppliers.
const bool orderModeAdded = firmatest::AddStationMode(QStringLiteral("order"), [](int count) {
    // Tells the waiting test that the process is up, so both stations begin ordering at about the
    // same time.
    firmatest::StationSay("ORDERING");
    for (int i = 0; i < count; ++i)
        bestellen(100 + i, QString());
    firmatest::StationSay("DONE");
});

// Two stations order for the same suppliers at once, in the same order: each supplier has one
// open head with one line of both quantities, and the window shows it.
TEST_F(BestellungTest, TwoStationsAtOnceMakeOneHeadAndOneLinePerSupplier)
{
    // Also uses the constant whose initialisation registered the station mode; without it the
    // other process would not know "order".
    ASSERT_TRUE(orderModeAdded);
    constexpr int Lieferanten = 400;
    // The suppliers are stored before the other station starts, so both find numbers 100 to 499.
    for (int i = 0; i < Lieferanten; ++i)
        gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (?, 'L');"), {100 + i});
    firmatest::StationProcess other;
    other.start(QStringLiteral("order"), Lieferanten);
    ASSERT_TRUE(other.waitFor("ORDERING")) << other.output().constData();
    // The same suppliers in the same order as the other station, which makes it likely that both
    // want to open an order for one supplier at the same moment.
    for (int i = 0; i < Lieferanten; ++i)
        bestellen(100 + i, QStringLiteral("kasse7"));
    // The tables are counted after the other process has ended, as its last lines would otherwise
    // be missing.
    ASSERT_TRUE(other.finish(120000)) << other.output().constData();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellung;")), Lieferanten);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT LieferantNr FROM tbArtikelBestellung GROUP BY LieferantNr "
                                   "HAVING COUNT(*) > 1);")),
              0);
    // 1 from each station on a shared line. Together with the next count it shows that there are
    // neither lost quantities nor additional lines.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellungDetail WHERE Menge=2;")), Lieferanten);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellungDetail;")), Lieferanten);
    openWindow(100 + Lieferanten - 1);
    EXPECT_EQ(grid()->rowCount(), 1);
}

// The supplier's web and mail texts go through the shared helper: no file address, and the
// recipient encoded.
TEST_F(BestellungTest, SupplierWebAndMailAreOpenedSafely)
{
    // Records what would be opened, so the test starts no browser or mail program.
    vyxtest::RecordingSystem system;
    openWindow();
    // The message is matched by the refused address in it.
    dialogs->expectMessage(QStringLiteral("file:///etc/passwd"), vbOK);
    bool handled = false;
    emit field("sevInternet")->ButtonClick(handled);
    EXPECT_TRUE(system.opened().empty());
    emit field("sevEMail")->ButtonClick(handled);
    ASSERT_EQ(system.opened().size(), 1u);
    EXPECT_EQ(system.opened()[0].scheme(), QStringLiteral("mailto"));
    // The question mark belongs to the recipient. Put into the link unencoded it would begin a
    // query, and "attach=x" would reach the mail program as an instruction; the next check makes
    // sure there is none.
    EXPECT_EQ(system.opened()[0].path(), QStringLiteral("a@b.de?attach=x"));
    EXPECT_FALSE(system.opened()[0].hasQuery());

    openWindow(6);
    dialogs->expectMessage(QStringLiteral("Aktion nicht möglich..."),
                           QStringLiteral("Es ist keine e-Mail Adresse für diesen Kontakt hinterlegt."), vbOK);
    emit field("sevEMail")->ButtonClick(handled);
    // Still the one mail link of supplier 5; without an address nothing is opened.
    EXPECT_EQ(system.opened().size(), 1u);
}

// The device's add-in as a test stands it in: one line into the order it was given.
class BestellungMde final : public VyxMDEDaten::CBestellung
{
public:
    // The list is kept by reference and belongs to the test, so it must outlive the object.
    explicit BestellungMde(QStringList &log) : m_log(log) {}
    std::shared_ptr<VyxUtils::CColor> Color() const override { return m_color; }
    void setConfigFileName(const QString &f) override { m_log << QStringLiteral("ConfigFileName ") + f; }
    void setADOConnection(const std::shared_ptr<ado::Connection> &c) override
    {
        // Compares the pointers, so "main" means the program's very own connection and not a
        // second one to the same database.
        m_log << QStringLiteral("ADOConnection %1").arg(c == gConnection ? "main" : "other");
    }
    void setRS_Lieferant(const std::shared_ptr<ado::Recordset> &rs) override { m_lieferant = rs; }
    void setRS_Bestellung(const std::shared_ptr<ado::Recordset> &rs) override { m_bestellung = rs; }
    void ShowDialog() override
    {
        // Shows nothing. It logs the border style found in the colour object and the supplier's
        // name, so both must have been set before this call.
        m_log << QStringLiteral("ShowDialog %1 %2")
                     .arg(m_color->SevBorderStyle())
                     .arg(m_lieferant->Fields(QStringLiteral("Firma")).Value().toString());
        // Writes into the order it was handed, using the number from the recordset. The window
        // learns of the line by loading the order again.
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelBestellungDetail (BestellID, LieferantNr, Maschine, EAN, "
                                            "BestellNr, Menge) VALUES (?, 5, 'MDE', '4711', '', 4);"),
                             {m_bestellung->Fields(QStringLiteral("BestellID")).Value()});
    }

private:
    QStringList &m_log;
    // The same object is returned by each Color() call, so what the window sets on it is still
    // there in ShowDialog().
    std::shared_ptr<VyxUtils::CColor> m_color = std::make_shared<VyxUtils::CColor>();
    std::shared_ptr<ado::Recordset> m_lieferant;
    std::shared_ptr<ado::Recordset> m_bestellung;
};

TEST_F(BestellungTest, TheMobileDeviceBooksThroughTheAddIn)
{
    const QString progId = QStringLiteral("VyxMDEDaten.CBestellung");
    openWindow();
    // Without a registered class the add-in cannot be created, which brings up the message and
    // leaves the order empty.
    platform::com::UnregisterClass(progId);
    dialogs->expectMessage(QStringLiteral("Systemmeldung..."),
                           QStringLiteral("Die Schnittstelle für das MDE Gerät konnte nicht initialisiert werden.\n\n"
                                          "Stellen Sie sicher, dass diese Schnittstelle korrekt installiert wurde."),
                           vbOK);
    window->AddArtikelFromMDE();
    EXPECT_EQ(grid()->rowCount(), 0);

    QStringList log;
    platform::com::RegisterClass(progId, [&log] { return std::make_shared<BestellungMde>(log); });
    window->AddArtikelFromMDE();
    platform::com::RegisterClass(progId, [] { return std::make_shared<VyxMDEDaten::BestellungTask>(); });
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("onfig.ini"), Qt::CaseInsensitive)) << log[0].toStdString();
    EXPECT_EQ(log.mid(1), (QStringList{"ADOConnection main", "ShowDialog 3 Großhandel Nord"}));
    EXPECT_EQ(grid()->rowCount(), 1) << "the order is loaded again";
}

// Reads nine scanner records into an order that already has two lines. The articles differ in what
// the supplier offers: A1, A2, O'K and AN are listed for supplier 5, A4 for supplier 6 only, and
// A3 for none.
TEST_F(BestellungTest, TheScannersItemsGoIntoTheOpenOrder)
{
    artikel(QStringLiteral("A1"), 0, 0);
    artikel(QStringLiteral("A2"), 0, 0);
    artikel(QStringLiteral("A3"), 0, 0);
    artikel(QStringLiteral("A4"), 0, 0);
    artikel(QStringLiteral("O'K"), 0, 0);
    artikel(QStringLiteral("AN"), 0, 0);
    lieferantenZeile(Lieferant, QStringLiteral("A1"), QStringLiteral("B-1"), 2.5);
    lieferantenZeile(Lieferant, QStringLiteral("A2"), QStringLiteral("B-2"), 3);
    lieferantenZeile(6, QStringLiteral("A4"), QStringLiteral("X-4"), 9);
    lieferantenZeile(Lieferant, QStringLiteral("O'K"), QStringLiteral("B-'"), 1);
    lieferantenZeile(Lieferant, QStringLiteral("AN"), QStringLiteral("B-N"), 1);
    openWindow();
    const qint64 id = bestellID();
    // A2 has 10 and a text of its own, "Alt", which must survive. AN has a line with an empty
    // quantity. Both are stored without a station name.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelBestellungDetail (BestellID, LieferantNr, EAN, BestellNr, "
                                        "Bezeichnung, Menge, EKPreis) VALUES (?, 5, 'A2', 'B-2', 'Alt', 10, 3), "
                                        "(?, 5, 'AN', 'B-N', 'Leer', NULL, 1);"),
                         {id, id});

    mdetest::ScannerCapture::configure(gFirmenPath + QStringLiteral("Config.ini"));
    // A record is EAN, quantity, date and time. A1 comes three times and must end on one line; NIX
    // is not an article and has to be filed instead.
    mdetest::ScannerCapture capture({"A1;1;01.02.2009;08:00:00", "A1;2;01.02.2009;08:00:01", "A1;3;01.02.2009;08:00:02",
                                     "A2;2.5;01.02.2009;08:00:03", "A3;1;01.02.2009;08:00:04",
                                     "A4;1;01.02.2009;08:00:05", "NIX;1;01.02.2009;08:00:06",
                                     "O'K;1;01.02.2009;08:00:07", "AN;4;01.02.2009;08:00:08"});
    capture.expectReadingDialog();
    const QString file = env.documents() + QStringLiteral("/Error_Bestellung.csv");
    // Counts one article: NIX is the single record without master data. A3 and A4 are known
    // articles and are ordered although the supplier does not list them.
    dialogs->expectMessage(QStringLiteral("Systemmeldung..."),
                           QStringLiteral("1 Artikel konnten nicht in Ihren Stammdaten gefunden werden.\r\n\r\n"
                                          "Diese wurden in die Datei '%1' geschrieben.")
                               .arg(file),
                           vbOK);
    vyxtest::control<platform::ui::CommandBar>(window.get(), QStringLiteral("mainToolBar"))
        ->ClickTool(QStringLiteral("FileMDE"));
    EXPECT_EQ(dialogs->pending(), 0u);

    // Read back by the sqlite3 shell: BestellNr|Menge|EKPreis|Einheit|Bezeichnung per line.
    const QStringList zeilen = startuptest::sqliteShell(
        gDatabasePath + QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Main),
        QStringLiteral("SELECT EAN, BestellNr, Menge, EKPreis, Einheit, Bezeichnung, Maschine = '%1' FROM "
                       "tbArtikelBestellungDetail WHERE BestellID = %2 AND LieferantNr = 5 ORDER BY ID;")
            .arg(gSystem->ComputerName())
            .arg(id),
        true);
    EXPECT_EQ(zeilen, (QStringList{
                          // The existing lines: only the quantity changes; an empty one counts from 0.
                          "A2|B-2|12.5|3||Alt|",
                          "AN|B-N|4.0|1||Leer|",
                          // 1 + 2 + 3 on one new line with the supplier's number and price.
                          "A1|B-1|6.0|2.5|Karton|Artikel A1|1",
                          // Not listed for this supplier (not at all, or for another only).
                          "A3||1.0|0|Karton|Artikel A3|1",
                          "A4||1.0|0|Karton|Artikel A4|1",
                          "O'K|B-'|1.0|1|Karton|Artikel O'K|1",
                      }));
    const std::vector<QStringList> filed = mdetest::readErrorFile(file);
    // One row precedes the records in the file, so the single record is found at index 1.
    ASSERT_EQ(filed.size(), 2u);
    EXPECT_EQ(filed[1], QStringList({"NIX", "1", "01.02.2009", "08:00:06"}));
    // The two existing lines and new ones for A1, A3, A4 and O'K.
    EXPECT_EQ(grid()->rowCount(), 6) << "the order is loaded again";
    firmatest::expectIntact(gDatabasePath + QString::fromLatin1(mdlDezuzorurodu50::DatabaseFiles::Main));
}

// The scanner's records read while the other station sends the open order: no line is written
// into the sent order, the clerk is told once, the records are filed and the window shows the
// supplier's new open order.
TEST_F(BestellungTest, TheScannersItemsDoNotGoIntoAnOrderSentMeanwhile)
{
    artikel(QStringLiteral("A1"), 0, 0);
    lieferantenZeile(Lieferant, QStringLiteral("A1"), QStringLiteral("B-1"), 2.5);
    openWindow();
    const qint64 id = bestellID();
    // The order is sent over a second connection before the scanner is read, so the window still
    // holds it as open when the records arrive.
    ado::Connection other;
    other.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gConnection->databasePath());
    other.Execute(QStringLiteral("UPDATE tbArtikelBestellung SET IsOrdered=-1, Datum=? WHERE BestellID=?;"),
                  {QDate::currentDate(), id});
    other.Close();

    mdetest::ScannerCapture::configure(gFirmenPath + QStringLiteral("Config.ini"));
    mdetest::ScannerCapture capture({"A1;1;01.02.2009;08:00:00", "A1;2;01.02.2009;08:00:01"});
    capture.expectReadingDialog();
    const QString file = env.documents() + QStringLiteral("/Error_Bestellung.csv");
    dialogs->expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Diese Bestellung wurde inzwischen abgeschlossen."),
                           vbOK);
    // Follows the refusal and is matched just by the path of the file that takes the records.
    dialogs->expectMessage(QStringLiteral("Systemmeldung..."), file, vbOK);
    vyxtest::control<platform::ui::CommandBar>(window.get(), QStringLiteral("mainToolBar"))
        ->ClickTool(QStringLiteral("FileMDE"));
    EXPECT_EQ(dialogs->pending(), 0u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelBestellungDetail;")), 0);
    // The first row and both records. A1 is a known article, but its records are filed all the
    // same, because the order could not take them.
    EXPECT_EQ(mdetest::readErrorFile(file).size(), 3u);
    // The window has left the sent order for a new one with a higher number.
    EXPECT_GT(bestellID(), id);
}

} // namespace
