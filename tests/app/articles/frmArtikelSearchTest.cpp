// The article search dialog driven through its controls.
#include "FirmaFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "articles/frmArtikelSearch.h"
#include "common/Globals.h"
#include "partners/rights/Rechte.h"

#include <Button.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Panel.h>
#include <TabStrip.h>

#include <QDir>
#include <QImage>
#include <QTest>

#include <WholeWidgets.h>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;

// Each test starts with four articles and a fresh dialog. The dialog hands its result back through
// the global gSuche, while the helpers find its controls by name and read the list as a user would
// see it.
class ArtikelSearchTest : public firmatest::FirmaTest
{
protected:
    // The globals are set before the dialog is built: the wildcard for the search, no rights at
    // all, the picture folder and an empty result record. Tests that need a right switch it on
    // themselves.
    void SetUp() override
    {
        FirmaTest::SetUp();
        gSearchWildCard = QStringLiteral("%");
        gRechte.fill(false);
        gPictureArtikelPath = env.path(QStringLiteral("Bilder/Artikel/"));
        QDir().mkpath(gPictureArtikelPath);
        // Only apfel.png is written. Article 4713 names a file that does not exist and 4712 has a
        // name of two blanks, so the rows cover a picture that loads, one that cannot and none at
        // all.
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::green);
        picture.save(gPictureArtikelPath + QStringLiteral("apfel.png"));
        // The two apples share name and group but differ in tax rate and in Null against empty
        // texts. The doubled quotes in the last row store O'Neill, which puts an apostrophe into
        // both a key and a name.
        gConnection->Execute(QStringLiteral(
            "INSERT INTO tbArtikel (EAN, PLU, WarenGruppe, Bezeichnung, Zusatz1, Zusatz2, Zusatz3, Menge, Einheit, "
            "SteuerSatz, VKPreis1, VKPreis2, VKPreis3, EKPreis, SollBestand, IstBestand, Konto, FileName, ScanCodes) VALUES "
            "('4711', '11', 'Obst', 'Apfel', 'rot', NULL, '1 kg', 1, 'kg', 19, 10, 20, 30, 4, 5, 6, '8400', 'apfel.png', "
            "'#12345678'), "
            "('4712', '12', 'Obst', 'Apfel', 'rot', '', '', 1, 'kg', 0, 10, 0, 0, 4, 0, 0, '', '  ', ''), "
            "('4713', '13', 'Obst|Exotisch', 'Ananas', NULL, NULL, NULL, 1, 'Stück', 7, 2, 0, 0, 0, 0, 0, '', "
            "'fehlt.png', ''), "
            "('O''Neill', '14', NULL, 'O''Neill Saft', NULL, NULL, NULL, 0.5, 'l', 19, 1, 1, 1, 0, 0, 0, '', NULL, '');"));
        gSuche = SucheRecord{};
        dialog = std::make_unique<frmArtikelSearch>();
    }

    CaptionEdit *field(const char *name) const { return vyxtest::control<CaptionEdit>(dialog.get(), QString::fromLatin1(name)); }
    platform::ui::DataGrid *grid() const
    {
        return vyxtest::control<platform::ui::DataGrid>(dialog.get(), QStringLiteral("sevResult"));
    }
    bool okEnabled() const { return vyxtest::control<platform::ui::Button>(dialog.get(), QStringLiteral("cmdOK"))->isEnabled(); }
    // The search handler is called directly, so it has finished when the rows are read. Rows count
    // from 1, and the names come back in the order the list shows them.
    QStringList search(const QString &term)
    {
        field("sevSuchBegriff")->setText(term);
        dialog->cmdSearch_Click();
        QStringList shown;
        for (int row = 1; row <= grid()->rowCount(); ++row)
            shown << grid()->CellText(row, QStringLiteral("Bezeichnung"));
        return shown;
    }

    std::unique_ptr<frmArtikelSearch> dialog;
};

TEST_F(ArtikelSearchTest, SearchingFillsTheListAndItsStates)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Suchen"));
    EXPECT_FALSE(okEnabled());
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen einen Suchbegriff eingeben."),
                              platform::ui::vbOK);
        search(QStringLiteral("   "));
    }
    // A refused search leaves the field as typed, unlike a search that runs, which empties it.
    EXPECT_EQ(field("sevSuchBegriff")->text(), QStringLiteral("   "));
    struct Case
    {
        const char *term;
        QStringList names;
    };
    // "Obs" finds the group Obst but "bst" finds nothing, so a term has to match from the start.
    // The scan code is compared whole: 1234567 finds nothing, 12345678 finds the apple. 8400
    // matches the account and 13 the PLU, and a lone wildcard lists all four articles.
    const Case cases[] = {
        // By name, with the additional texts; the trailing separator stays.
        // Zusatz2 of the first apple is Null, which sorts before an empty text.
        {"apf", {"Apfel - rot, 1 kg", "Apfel - rot, "}},
        {"Obs", {"Ananas", "Apfel - rot, 1 kg", "Apfel - rot, "}},
        {"bst", {}},
        {"O'Neill", {"O'Neill Saft"}},
        {"%", {"Ananas", "Apfel - rot, 1 kg", "Apfel - rot, ", "O'Neill Saft"}},
        {"1234567", {}},
        {"12345678", {"Apfel - rot, 1 kg"}},
        {"8400", {"Apfel - rot, 1 kg"}},
        {"13", {"Ananas"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.term);
        EXPECT_EQ(search(QString::fromUtf8(c.term)), c.names);
        // Every search empties the field; a result enables OK and focuses the list.
        EXPECT_EQ(field("sevSuchBegriff")->text(), QString());
        EXPECT_EQ(okEnabled(), !c.names.isEmpty());
        // The EAN stays in the list as a hidden column, so it can be read from a row without being
        // shown.
        EXPECT_EQ(grid()->Column(QStringLiteral("EAN"))->visible(), false);
        EXPECT_EQ(grid()->Column(QStringLiteral("Bezeichnung"))->visible(), true);
    }
}

TEST_F(ArtikelSearchTest, TheCurrentRowsDetails)
{
    search(QStringLiteral("Apfel"));
    // The details follow the current row. Row 1 is article 4711, because its Null text sorts
    // first.
    grid()->setRow(1);
    EXPECT_EQ(field("sevEAN")->text(), QStringLiteral("4711"));
    EXPECT_EQ(field("sevWarenGruppe")->text(), QStringLiteral("Obst"));
    EXPECT_EQ(field("sevMenge")->text(), QStringLiteral("1,0 kg"));
    EXPECT_EQ(field("sevKonto")->text(), QStringLiteral("8400"));
    // The prices are shown with tax: 10 at 19 percent gives 11,90, and the third price of 30 gives
    // 35,70. Row 2 has a rate of 0 and keeps its 10,00.
    EXPECT_EQ(field("sevVKPreis1")->text(), QStringLiteral("11,90"));
    EXPECT_EQ(field("sevVKPreis3")->text(), QStringLiteral("35,70"));
    EXPECT_EQ(field("sevIstBestand")->text(), QStringLiteral("6,00"));
    // The purchase price only with the right Artikel.
    EXPECT_EQ(field("sevEKPreis")->text(), QStringLiteral("0,00"));
    auto *picture = vyxtest::control<platform::ui::Panel>(dialog.get(), QStringLiteral("sspPicture"));
    EXPECT_TRUE(picture->hasPicture());
    EXPECT_EQ(picture->caption(), QString());
    // A file name of blanks counts as no picture, which has a different caption from a file that
    // cannot be loaded.
    grid()->setRow(2);
    EXPECT_EQ(field("sevVKPreis1")->text(), QStringLiteral("10,00"));
    EXPECT_FALSE(picture->hasPicture());
    EXPECT_EQ(picture->caption(), QStringLiteral("Kein Artikelbild vorhanden."));
    // The right is switched on while the dialog is open, and the rows found afterwards show the
    // purchase price without a new dialog.
    gRechte[Rechte::Artikel] = true;
    search(QStringLiteral("Ananas"));
    EXPECT_EQ(picture->caption(), QStringLiteral("Artikelbild kann nicht angezeigt werden."));
    search(QStringLiteral("4711"));
    EXPECT_EQ(field("sevEKPreis")->text(), QStringLiteral("4,00"));
}

// A thirteen-digit EAN (4260123450014) shows whole in the details beside the list, as every other detail does,
// at the dialog's size and at its least.
TEST_F(ArtikelSearchTest, AThirteenDigitEanShowsWhole)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, PLU, WarenGruppe, Bezeichnung, Menge, Einheit, "
                                        "SteuerSatz, VKPreis1) VALUES ('4260123450014', '123456', 'Kaffee', "
                                        "'Espresso Bohnen', 1, 'kg', 7, 19.9);"));
    dialog->show();
    // Whether a text fits can be measured only once the window is really laid out on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    search(QStringLiteral("Espresso"));
    grid()->setRow(1);
    // The full number has to be in the field first, or the check that follows would measure some
    // other text.
    ASSERT_EQ(field("sevEAN")->text(), QStringLiteral("4260123450014"));
    vyxtest::ExpectTextsWholeAtSizeAndLeast(dialog.get(), dialog->size(), "article search");
}

TEST_F(ArtikelSearchTest, TakingARowHandsBackGroupAndEan)
{
    search(QStringLiteral("Saft"));
    // The key is passed by reference. The handler takes Enter (13) and sets it to 0, which marks
    // the key as used.
    int enter = 13;
    dialog->sevResult_KeyPress(enter);
    EXPECT_EQ(enter, 0);
    EXPECT_TRUE(gSuche.bOK);
    // A Null group leaves the first part empty.
    EXPECT_EQ(gSuche.szValue, QStringLiteral("|O'Neill"));

    // The record is cleared so that the success of the first dialog cannot hide what the second
    // one does. Its search finds nothing, and a double-click on the empty list must not accept.
    gSuche = SucheRecord{};
    frmArtikelSearch other;
    vyxtest::control<CaptionEdit>(&other, QStringLiteral("sevSuchBegriff"))->setText(QStringLiteral("nichts"));
    other.cmdSearch_Click();
    other.sevResult_DblClick();
    EXPECT_FALSE(gSuche.bOK);
    vyxtest::click(&other, QStringLiteral("cmdCancel"));
    EXPECT_FALSE(gSuche.bOK);

    // Keys whose group or EAN hold "|" resolve against the articles.
    struct Case
    {
        const char *key;
        const char *gruppe;
        const char *ean;
    };
    // With one separator the split is plain. "Obst|Exotisch|4713" belongs to a stored article.
    // "A|B|C" matches none and is divided at the last separator, into A|B and C.
    const Case cases[] = {
        {"Obst|4711", "Obst", "4711"},
        {"|O'Neill", "", "O'Neill"},
        {"Obst|Exotisch|4713", "Obst|Exotisch", "4713"},
        {"A|B|C", "A|B", "C"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const auto auswahl = frmArtikelSearch::SplitKey(QString::fromUtf8(c.key));
        ASSERT_TRUE(auswahl);
        EXPECT_EQ(auswahl->WarenGruppe, QString::fromUtf8(c.gruppe));
        EXPECT_EQ(auswahl->EAN, QString::fromUtf8(c.ean));
    }
    // Without a separator there is no group part, and the result is empty instead of a guess.
    EXPECT_FALSE(frmArtikelSearch::SplitKey(QStringLiteral("4711")));
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe) VALUES ('X|1', 'Y');"));
    // Division at the last separator would give the EAN 1, but the article just stored has the
    // group Y and the EAN X|1, and a stored article wins.
    EXPECT_EQ(frmArtikelSearch::SplitKey(QStringLiteral("Y|X|1"))->EAN, QStringLiteral("X|1"));
}

} // namespace
