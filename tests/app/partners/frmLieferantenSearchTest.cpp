/*
 * Checks the supplier search: which rows a text finds, what the preview shows and what the dialog
 * leaves in the global gSuche. A search goes from the text field through cmdSearch_Click into the
 * grid, and the current grid row feeds the preview fields and, on OK, the key "LIEFERANT|" with
 * the number. The fixture has to set the wildcard before a dialog searches, and it empties it
 * again at the end because it is a global shared with other code.
 */
#include "PartnersFixture.h"

#include "common/Globals.h"
#include "partners/suppliers/frmLieferantenSearch.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <ModalDriver.h>
#include <Recordset.h>

#include <gtest/gtest.h>

#include <QApplication>

using platform::ui::CaptionEdit;

namespace {

class LieferantenSearchTest : public partnerstest::PartnersTest
{
protected:
    // The two customer numbers made of digits separate whole from partial matches. Supplier 103
    // has exactly "12" and is found by that text; 102 has "512" and is not, although it ends in
    // 12. The long mail address of 106 is there for the preview test.
    LieferantenSearchTest()
    {
        gSearchWildCard = QStringLiteral("%");
        gSuche = SucheRecord{};
        lieferant(12, QStringLiteral("Adler"), QStringLiteral("99999"), QStringLiteral("K-1"));
        lieferant(100, QStringLiteral("Haus 12"), QString(), QStringLiteral("K-2"));
        lieferant(101, QStringLiteral("Berg"), QStringLiteral("12345"), QStringLiteral("K-3"));
        lieferant(102, QStringLiteral("Tal"), QStringLiteral("34512"), QStringLiteral("512"));
        lieferant(103, QStringLiteral("See"), QString(), QStringLiteral("12"));
        lieferant(104, QStringLiteral("O'Brien"), QString(), QString());
        lieferant(105, QStringLiteral("Weg_1"), QString(), QString());
        lieferant(106, QStringLiteral("Weg-1"), QString(), QString());
        gConnection->Execute(QStringLiteral("UPDATE tbLieferanten SET Strasse='Am Ring 12,5', "
                                            "EMail='langer.name.mit.vielen.zeichen@beispiel-lieferant.de' "
                                            "WHERE LieferantNr=106;"));
    }

    ~LieferantenSearchTest() override { gSearchWildCard.clear(); }

    static void lieferant(int nr, const QString &firma, const QString &plz, const QString &kundenNr)
    {
        gConnection->Execute(
            QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma, PLZ, KundenNr) VALUES (?, ?, ?, ?);"),
            {nr, firma, plz, kundenNr});
    }

    std::unique_ptr<frmLieferantenSearch> open()
    {
        auto dialog = std::make_unique<frmLieferantenSearch>();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
        return dialog;
    }

    static CaptionEdit *field(const QWidget *dialog, const char *name)
    {
        return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
    }

    static platform::ui::DataGrid *grid(const QWidget *dialog)
    {
        return vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevResult"));
    }

    // Gives the supplier numbers in grid order, so the comparisons check the sorting as well as
    // the choice of rows. After a refused search the grid still has its previous rows, and these
    // are returned.
    static QStringList search(frmLieferantenSearch &dialog, const QString &text)
    {
        field(&dialog, "sevSuchBegriff")->setText(text);
        dialog.cmdSearch_Click();
        QStringList numbers;
        for (int row = 1; row <= grid(&dialog)->rowCount(); ++row)
            numbers << grid(&dialog)->CellText(row, QStringLiteral("LieferantNr"));
        return numbers;
    }
};

TEST_F(LieferantenSearchTest, SearchTextsAsATable)
{
    struct Case
    {
        const char *text;
        QStringList found;
    };
    // "45" finds nothing although the postcode 34512 contains it, because a postcode has to begin
    // with the text. "512" finds 102 through its customer number alone. In "Weg_1" the underscore
    // stands for any one character, so "Weg-1" is listed too.
    const Case cases[] = {
        // The key, the texts anywhere, the postcode at its start, KundenNr as a whole value.
        {"12", {"12", "100", "101", "103", "106"}},
        {"45", {}},
        {"512", {"102"}},
        {"12,5", {"106"}},
        {"O'Brien", {"104"}},
        {"Weg_1", {"105", "106"}},
        {"nichts", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        auto dialog = open();
        EXPECT_EQ(search(*dialog, QString::fromUtf8(c.text)), c.found);
        auto *ok = vyxtest::control<platform::ui::Button>(dialog.get(), QStringLiteral("cmdOK"));
        EXPECT_EQ(ok->isEnabled(), !c.found.isEmpty());
        EXPECT_EQ(field(dialog.get(), "sevSuchBegriff")->text(), QString());
        if (c.found.isEmpty()) {
            // When nothing is found the focus goes back to the search field for the next attempt,
            // and the preview is emptied. With a result the first row is previewed at once,
            // without a click in the grid.
            EXPECT_TRUE(field(dialog.get(), "sevSuchBegriff")->editorWidget()->hasFocus());
            EXPECT_EQ(field(dialog.get(), "sevFirma")->text(), QString());
        } else {
            EXPECT_EQ(field(dialog.get(), "sevLieferantNr")->text(), c.found.first());
        }
    }
}

TEST_F(LieferantenSearchTest, BlanksOnlyKeepThePreviousResult)
{
    auto dialog = open();
    EXPECT_EQ(search(*dialog, QStringLiteral("Adler")), QStringList{QStringLiteral("12")});
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen einen Suchbegriff eingeben."),
                          platform::ui::vbOK);
    // Three blanks count as no text: the message appears and the search is not run. Grid and
    // preview both keep supplier 12, so the preview still belongs to the row listed.
    EXPECT_EQ(search(*dialog, QStringLiteral("   ")), QStringList{QStringLiteral("12")});
    EXPECT_EQ(field(dialog.get(), "sevFirma")->text(), QStringLiteral("Adler"));
}

TEST_F(LieferantenSearchTest, TheRowMovedToIsTakenOver)
{
    auto dialog = open();
    search(*dialog, QStringLiteral("Weg"));
    // "Weg" lists 105 and 106, and row 2 is 106. Moving away from the first row shows that OK
    // takes the current row and not simply the first. The events are run so that the preview has
    // followed the move before it is read.
    grid(dialog.get())->setRow(2);
    QApplication::processEvents();
    // A value longer than the field's typing limit shows whole.
    EXPECT_EQ(field(dialog.get(), "sevEMail")->text(),
              QStringLiteral("langer.name.mit.vielen.zeichen@beispiel-lieferant.de"));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gSuche.bOK);
    EXPECT_EQ(gSuche.szValue, QStringLiteral("LIEFERANT|106"));
}

TEST_F(LieferantenSearchTest, CancelAndTheCloseBox)
{
    // The flag starts as true to tell the two ways out apart. The close box leaves gSuche exactly
    // as it was, while Cancel sets the flag to false. Neither of them writes the key, so the
    // marker text survives both.
    gSuche.bOK = true;
    gSuche.szValue = QStringLiteral("vorher");
    {
        auto dialog = open();
        search(*dialog, QStringLiteral("Adler"));
        dialog->close();
        EXPECT_TRUE(gSuche.bOK);
        EXPECT_EQ(gSuche.szValue, QStringLiteral("vorher"));
    }
    auto dialog = open();
    search(*dialog, QStringLiteral("Adler"));
    dialog->cmdCancel_Click();
    EXPECT_FALSE(gSuche.bOK);
    EXPECT_EQ(gSuche.szValue, QStringLiteral("vorher"));
}

} // namespace
