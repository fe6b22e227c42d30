// The detail panes of the article window: the supplier, serial-number and history panes with
// their cell texts and tool rules, the sale of a serial number, and the article picture.
#include "ArtikelWindowFixture.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CommandBar.h>
#include <CommonDialog.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Panel.h>
#include <Recordset.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace artikeltest {
namespace {

// Adds two articles in the same group to the fixture: 4711 receives the suppliers, documents and
// serial numbers of the tests, 4712 stays without any and serves as the empty counterpart. The
// helpers read through window, so they may be called only after openWindow.
class PanesTest : public ArtikelWindowTest
{
protected:
    void SetUp() override
    {
        ArtikelWindowTest::SetUp();
        artikel(QStringLiteral("4711"), QStringLiteral("Obst"));
        artikel(QStringLiteral("4712"), QStringLiteral("Obst"));
    }

    void show(const char *viewTool) { window->mainToolBar()->ClickTool(QString::fromLatin1(viewTool)); }
    // Looks at the toolbar of the detail pane; the view tools clicked by show belong to the main
    // toolbar.
    bool enabled(const char *tool) const { return window->mainToolBarDetail()->Tools(QString::fromLatin1(tool))->enabled(); }
    // Returns the formatted text the user sees, for example "1 Tag"; CellValue gives the value
    // behind it.
    QString text(int row, const char *column) const { return window->sevDetail()->CellText(row, QString::fromLatin1(column)); }

    // A document head with one line of article 4711.
    void beleg(const char *typ, int nr, const char *datum, double menge, const char *einheit, bool storniert = false)
    {
        // The first name is NULL and the country empty on purpose, so that the address text built
        // from this head has gaps to deal with.
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, IsStorniert, KundenNr, Anrede, "
                                            "Vorname, Name, Firma, Strasse, PLZ, Ort, Land) VALUES (?, ?, ?, ?, 12, 'Frau', "
                                            "NULL, 'Meier', 'Meier GmbH', 'Hauptstr. 1', '10115', 'Berlin', '');"),
                             {nr, QString::fromLatin1(typ), QString::fromLatin1(datum), storniert ? -1 : 0});
        // MAX(BuchungID) ties the line to the head inserted just before, so the two statements
        // must stay together. The totals use 2 net and 2.38 gross per unit: a menge of 3 gives 6
        // and 7.14.
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, Datum, EAN, Menge, Einheit, EKPreis, "
                                            "GesamtPreis, GesamtPreisBrutto) SELECT MAX(BuchungID), ?, '4711', ?, ?, 1, ?, ? "
                                            "FROM tbBuchung;"),
                             {QString::fromLatin1(datum), menge, QString::fromUtf8(einheit), menge * 2, menge * 2.38});
    }
};

TEST_F(PanesTest, SupplierPaneShowsNamesDaysAndFollowsTheRow)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (1, 'Obsthof');"));
    // Supplier 9 has no row in tbLieferanten, which is what makes the pane fall back to its
    // substitute name. The delivery times 1 and 0 cover the singular and the plural.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, LieferZeit) "
                                        "VALUES (1, '4711', 'A', 2, 1), (9, '4711', 'B', 3, 0);"));
    // Written before openWindow because the window chooses its detail pane from this entry while
    // loading.
    setConfig(QStringLiteral("ARTIKEL"), QStringLiteral("AktDetailView"), QStringLiteral("Lieferant"));
    openWindow();
    ASSERT_EQ(window->sevDetail()->tag(), QStringLiteral("Lieferant"));
    window->sevArtikel()->setRow(window->sevArtikel()->FindRow(QStringLiteral("EAN"), QStringLiteral("4711")));
    ASSERT_EQ(window->sevDetail()->rowCount(), 2);
    EXPECT_EQ(text(1, "LieferantName"), QStringLiteral("Obsthof"));
    EXPECT_EQ(text(2, "LieferantName"), QStringLiteral("Nicht verfügbar"));
    EXPECT_EQ(text(1, "LieferZeit"), QStringLiteral("1 Tag"));
    EXPECT_EQ(text(2, "LieferZeit"), QStringLiteral("0 Tage"));
    EXPECT_TRUE(enabled("LieferantDelete"));
    // A user width survives the change of article; the rows follow it.
    window->sevDetail()->Column(QStringLiteral("BestellNr"))->setWidth(2222);
    // Article 4712 has no suppliers: the pane empties and deleting is disabled, but adding the
    // first supplier must stay possible.
    window->sevArtikel()->setRow(window->sevArtikel()->FindRow(QStringLiteral("EAN"), QStringLiteral("4712")));
    EXPECT_EQ(window->sevDetail()->rowCount(), 0);
    EXPECT_EQ(window->sevDetail()->Column(QStringLiteral("BestellNr"))->width(), 2222);
    EXPECT_FALSE(enabled("LieferantDelete"));
    EXPECT_TRUE(enabled("LieferantNew"));
    // Supplier dialog: saved recomputes the price; cancelled only the tools.
    window->lieferantResult = 1;
    window->mainToolBarDetail()->ClickTool(QStringLiteral("LieferantNew"));
    // The 1 stands for a new supplier, the 4 is the purchase price that the fixture gave the
    // article.
    EXPECT_EQ(window->calls.last(), QStringLiteral("ShowArtikelLieferant(1,4)"));
}

// Only receipts (BN) and invoices (RG) count, added up per year and unit. For 2025 that is 2 + 3 =
// 5 Stück, with 1 kg in a row of its own. The AN, LS and cancelled documents carry 50 each, so a
// single one counted by mistake would be obvious.
TEST_F(PanesTest, HistoryCountsReceiptsAndInvoicesByYearAndUnit)
{
    beleg("BN", 1, "2025-03-01 10:00:00", 2, "Stück");
    beleg("RG", 2, "2025-05-01 10:00:00", 3, "Stück");
    beleg("RG", 3, "2025-06-01 10:00:00", 1, "kg");
    beleg("AN", 4, "2025-06-01 10:00:00", 50, "Stück");
    beleg("LS", 5, "2025-06-01 10:00:00", 50, "Stück");
    beleg("BN", 6, "2025-06-01 10:00:00", 50, "Stück", true);
    beleg("BN", 7, "2026-01-02 10:00:00", 4, "Stück");
    openWindow();
    window->sevArtikel()->setRow(window->sevArtikel()->FindRow(QStringLiteral("EAN"), QStringLiteral("4711")));
    show("ViewHistorie");
    ASSERT_EQ(window->sevDetail()->tag(), QStringLiteral("Historie"));
    // Choosing a view also stores it, so that the next window opens with the same pane.
    EXPECT_EQ(config(QStringLiteral("ARTIKEL"), QStringLiteral("AktDetailView")), QStringLiteral("Historie"));
    EXPECT_TRUE(window->mainToolBar()->Tools(QStringLiteral("ViewHistorie"))->checked());
    EXPECT_FALSE(window->mainToolBar()->Tools(QStringLiteral("ViewLieferant"))->checked());
    ASSERT_EQ(window->sevDetail()->rowCount(), 3);
    QStringList rows;
    for (int row = 1; row <= 3; ++row)
        rows << text(row, "Jahr") + QLatin1Char(' ') + text(row, "Anzahl") + QLatin1Char(' ') + text(row, "Einheit") + QLatin1Char(' ')
                    + text(row, "Netto");
    // Sorted because the order of the two 2025 rows is left open; that the latest year comes first
    // is checked separately below.
    rows.sort();
    // The net column adds up 2 per unit, so 5 Stück give 10,00 € and 4 Stück give 8,00 €.
    EXPECT_EQ(rows, (QStringList{"2025 1 kg 2,00 €", "2025 5 Stück 10,00 €", "2026 4 Stück 8,00 €"}));
    EXPECT_EQ(window->sevDetail()->CellValue(1, QStringLiteral("Jahr")).toInt(), 2026);
}

// The three numbers cover the possible states: SN-1 has no document, SN-2 belongs to invoice 55
// created above it, and SN-3 names invoice 99, which has no head in tbBuchung.
TEST_F(PanesTest, SerialNumbersAndTheirSale)
{
    beleg("RG", 55, "2025-03-04 10:00:00", 1, "Stück");
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, ErfDatum, BelegTyp, BelegNr) "
                                        "VALUES ('4711', 'SN-1', '2025-01-01', '', 0), ('4711', 'SN-2', '2025-01-01', 'RG', 55), "
                                        "('4711', 'SN-3', '2025-01-01', 'RG', 99);"));
    openWindow();
    window->sevArtikel()->setRow(window->sevArtikel()->FindRow(QStringLiteral("EAN"), QStringLiteral("4711")));
    show("ViewSerienNummer");
    ASSERT_EQ(window->sevDetail()->rowCount(), 3);
    // A stored document number of 0 means not sold and is shown as an empty cell.
    EXPECT_EQ(text(1, "BelegNr"), QString());
    EXPECT_EQ(text(2, "BelegNr"), QStringLiteral("55"));
    EXPECT_TRUE(enabled("SNInfo"));

    const QString keine = QStringLiteral("Für diese Seriennummer stehen keine Informationen zur Verfügung.");
    // The expectations follow the row order of the loop below. The unsold number and the one with
    // the missing invoice share a text but differ in caption, so the caption shows which path was
    // taken.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), keine, platform::ui::vbOK);
    dialogs.expectMessage(QStringLiteral("Verkaufsinformation..."), QStringLiteral("am 04.03.2025"), platform::ui::vbOK);
    dialogs.expectMessage(QStringLiteral("Verkaufsinformation..."), keine, platform::ui::vbOK);
    for (int row = 1; row <= 3; ++row) {
        window->sevDetail()->setRow(row);
        window->mainToolBarDetail()->ClickTool(QStringLiteral("SNInfo"));
    }
    // Index 1 is the answer for row 2. The missing first name leaves no blank before "Meier", and
    // the date appears in German form without its time.
    EXPECT_EQ(dialogs.requests()[1].text,
              QStringLiteral("Der Artikel mit dieser Seriennummer wurde am 04.03.2025 an folgenden Kunden verkauft:\r\n\r\n"
                             "Kunden-Nr.:  12\r\nFrau\r\nMeier\r\nMeier GmbH\r\nHauptstr. 1\r\n\r\n10115 Berlin\r\n\r\n"));

    // Deleting asks with No preset; No keeps the number.
    dialogs.expectMessage(QStringLiteral("Möchten Sie diese Seriennummer wirklich löschen?"), platform::ui::vbNo);
    window->mainToolBarDetail()->ClickTool(QStringLiteral("SNDelete"));
    // The mask picks out the default-button bits of the message box style; 256 makes the second
    // button the default, which is No in a Yes/No box.
    EXPECT_EQ(dialogs.requests().back().style & 0xF00, 256);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbArtikelSerienNummern;")), 3);
    // A new number cancelled: no requery, the tools still follow.
    window->mainToolBarDetail()->ClickTool(QStringLiteral("SNNew"));
    // snResult is false unless a test sets it, so the dialog counts as cancelled here.
    EXPECT_EQ(window->calls.last(), QStringLiteral("ShowArtikelSerienNummer"));
}

// For each stored file name the pane's caption, the picture and the open command must agree: what
// cannot be shown must not be handed to the system either.
TEST_F(PanesTest, ThePictureIsShownAndOpenedOnlyWhenItIsAnImageOfTheFolder)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(gPictureArtikelPath + QStringLiteral("apfel.png")));
    QFile text(gPictureArtikelPath + QStringLiteral("notiz.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // The name ends in .png but the content is plain text, so checking the extension alone would
    // not be enough.
    text.write("kein Bild");
    text.close();
    struct Case
    {
        const char *fileName;
        const char *caption;
        bool opened;
    };
    // The third name leads back to the existing apfel.png, so it is refused because it leaves the
    // folder and not because the file is missing. The last name holds only blanks and counts as no
    // picture at all.
    const Case cases[] = {
        {"apfel.png", "", true},
        {"fehlt.png", "Artikelbild kann nicht angezeigt werden.", false},
        {"../Artikel/apfel.png", "Artikelbild kann nicht angezeigt werden.", false},
        {"notiz.png", "Artikelbild kann nicht angezeigt werden.", false},
        {"  ", "Kein Artikelbild vorhanden.", false},
    };
    openWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileName);
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET FileName=? WHERE EAN='4711';"), {QString::fromLatin1(c.fileName)});
        // The file name was changed directly in the table, so the window is activated again and
        // the row handler called explicitly; setRow on the row that is already current need not
        // report a change.
        window->Form_Activate();
        window->sevArtikel()->setRow(window->sevArtikel()->FindRow(QStringLiteral("EAN"), QStringLiteral("4711")));
        window->sevArtikel_RowChange(window->sevArtikel()->row());
        EXPECT_EQ(window->sspPicture()->caption(), QString::fromLatin1(c.caption));
        EXPECT_EQ(window->sspPicture()->hasPicture(), c.opened);
        // The list of opened files grows over the whole loop, so each case compares with the count
        // before its own click.
        const std::size_t before = system.opened().size();
        // The blank name has its own caption in the pane, yet opening it brings the same message
        // as a broken picture.
        if (!c.opened)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Artikelbild kann nicht angezeigt werden."),
                                  platform::ui::vbOK);
        window->mainToolBar()->ClickTool(QStringLiteral("EditEditGrafik"));
        EXPECT_EQ(system.opened().size(), before + (c.opened ? 1 : 0));
    }
}

// The picture folder already holds a different file under the name of the picked one. The article
// gets the name, but the older file must survive unchanged.
TEST_F(PanesTest, APickedPictureIsCopiedOnceAndNeverOverwrites)
{
    const QString source = env.path(QStringLiteral("neu/birne.png"));
    QDir().mkpath(env.path(QStringLiteral("neu")));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    ASSERT_TRUE(image.save(source));
    QFile existing(gPictureArtikelPath + QStringLiteral("birne.png"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("alt");
    existing.close();
    openWindow();
    window->sevArtikel()->setRow(window->sevArtikel()->FindRow(QStringLiteral("EAN"), QStringLiteral("4711")));
    // Closing the file dialog without a choice must leave FileName at NULL.
    dialogs.expectOpenFile(std::nullopt);
    window->mainToolBar()->ClickTool(QStringLiteral("EditAddGrafik"));
    EXPECT_TRUE(value(QStringLiteral("SELECT FileName FROM tbArtikel WHERE EAN='4711';")).isNull());
    dialogs.expectOpenFile(source);
    window->mainToolBar()->ClickTool(QStringLiteral("EditAddGrafik"));
    // Only the bare file name is stored; the folder comes from gPictureArtikelPath when the
    // picture is shown.
    EXPECT_EQ(value(QStringLiteral("SELECT FileName FROM tbArtikel WHERE EAN='4711';")).toString(), QStringLiteral("birne.png"));
    QFile kept(gPictureArtikelPath + QStringLiteral("birne.png"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // "alt" is no image data, so this content proves that the picked picture was not written over
    // the file.
    EXPECT_EQ(kept.readAll(), QByteArray("alt"));
    // Removing the reference leaves the file.
    dialogs.expectMessage(QStringLiteral("Verweis auf das Artikelbild"), platform::ui::vbYes);
    window->mainToolBar()->ClickTool(QStringLiteral("EditDeleteGrafik"));
    // toString gives an empty text for NULL as well as for '', so either way of clearing the
    // reference passes.
    EXPECT_EQ(value(QStringLiteral("SELECT FileName FROM tbArtikel WHERE EAN='4711';")).toString(), QString());
    EXPECT_TRUE(QFile::exists(gPictureArtikelPath + QStringLiteral("birne.png")));
}

} // namespace
} // namespace artikeltest
