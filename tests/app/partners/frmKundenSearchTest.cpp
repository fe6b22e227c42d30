/*
 * Drives the customer search dialog against a small customer table and checks what it lists,
 * previews and hands back. The tests call the click handlers directly and then read the grid, the
 * preview fields and the global gSuche, through which the dialog gives its result to the caller.
 * That result is a flag and a text key such as "KUNDEN|12". Modal windows and message boxes block
 * the call that opens them, so a test registers its answer before the click. The fixture sets the
 * wildcard and a fresh gSuche first, as both are globals that outlive a single dialog.
 */
#include "KundenFixture.h"

#include "common/Globals.h"
#include "partners/customerdialogs/frmKundenDetail.h"
#include "partners/customerdialogs/frmKundenSearch.h"
#include "partners/rights/Rechte.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <ModalDriver.h>
#include <Panel.h>
#include <Recordset.h>
#include <WholeWidgets.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>

using platform::ui::CaptionEdit;

namespace {

class KundenSearchTest : public partnerstest::KundenTest
{
protected:
    // The rows differ in the one column that is meant to match. For "12" that is the number of 12,
    // the name of 100, the postcode of 101 and the street of 106, while 102 has 12 only at the end
    // of its postcode and must stay out. A new row or a changed value can therefore alter the
    // expected lists of SearchTextsAsATable.
    KundenSearchTest()
    {
        gSearchWildCard = QStringLiteral("%");
        gSuche = SucheRecord{};
        addKunde(12, QStringLiteral("Adler"), QString(), QStringLiteral("99999"));
        addKunde(100, QStringLiteral("Haus 12"));
        addKunde(101, QStringLiteral("Berg"), QString(), QStringLiteral("12345"));
        addKunde(102, QStringLiteral("Tal"), QString(), QStringLiteral("34512"));
        addKunde(103, QStringLiteral("See"), QString(), QStringLiteral("45001"));
        addKunde(104, QStringLiteral("O'Brien"));
        addKunde(105, QStringLiteral("MÜLLER"), QStringLiteral("Bäckerei"));
        addKunde(106, QStringLiteral("Weg"), QStringLiteral("Laden"));
        gConnection->Execute(QStringLiteral("UPDATE tbKunden SET Strasse='Am Ring 12,5' WHERE KundenNr=106;"));
    }

    ~KundenSearchTest() override { gSearchWildCard.clear(); }

    // Shows the dialog without a modal loop, so the test keeps control and can call handlers
    // itself. The window is made active and the pending events are run because Qt gives keyboard
    // focus only within the active window, and a later hasFocus check depends on it.
    std::unique_ptr<frmKundenSearch> open()
    {
        auto dialog = std::make_unique<frmKundenSearch>();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
        return dialog;
    }

    static CaptionEdit *field(const QWidget *dialog, const char *name)
    {
        return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
    }

    // Searches text and gives the numbers of the rows listed, in their order.
    static QStringList search(frmKundenSearch &dialog, const QString &text)
    {
        // Calls the handler itself instead of sending a mouse click, so the grid is filled when
        // the call returns. Grid rows count from 1, hence the loop up to and including rowCount.
        // If the dialog refuses the search, the numbers returned are those of the rows still
        // listed from before.
        field(&dialog, "sevSuchBegriff")->setText(text);
        dialog.cmdSearch_Click();
        const auto *grid = vyxtest::control<platform::ui::DataGrid>(&dialog, QStringLiteral("sevResult"));
        QStringList numbers;
        for (int row = 1; row <= grid->rowCount(); ++row)
            numbers << grid->CellText(row, QStringLiteral("KundenNr"));
        return numbers;
    }
};

// The dialog with a search listed shows its headers, labels and buttons whole, at its size and
// at the least size it can be given.
TEST_F(KundenSearchTest, ShowsItsTextsWholeAtItsSizeAndAtItsLeast)
{
    const auto dialog = open();
    ASSERT_FALSE(search(*dialog, QStringLiteral("%")).isEmpty());
    const QSize initial = dialog->size();
    for (const bool least : {false, true}) {
        // A size of 1 by 1 is below what the layout allows, so Qt enlarges it to the dialog's
        // minimum size. The events must run before measuring, or the child widgets could still
        // have their old geometry.
        dialog->resize(least ? QSize(1, 1) : initial);
        QApplication::processEvents();
        vyxtest::ExpectTextsWhole(dialog.get(), std::string(least ? "least " : "") + std::to_string(dialog->width())
                                                    + "x" + std::to_string(dialog->height()));
    }
}

TEST_F(KundenSearchTest, SearchTextsAsATable)
{
    struct Case
    {
        const char *text;
        QStringList found;
    };
    // Further rows pin down how a text is read. "12,5" must not be cut to 12, or customer 12 would
    // be listed as well. "Müller" has to find the stored "MÜLLER", so the comparison ignores case
    // for umlauts too. A quote is plain text: "O'Brien" finds 104, and the row with several quotes
    // finds nobody instead of changing the condition.
    const Case cases[] = {
        // Number, name and street containing 12, a postcode beginning with it; not "34512".
        {"12", {"12", "100", "101", "106"}},
        {"45", {"103"}},
        // Numeric with a fraction: no number matches, the street does.
        {"12,5", {"106"}},
        {"O'Brien", {"104"}},
        {"%", {"12", "100", "101", "102", "103", "104", "105", "106"}},
        {"Müller", {"105"}},
        {"bäckerei", {"105"}},
        {"x' OR '1'='1", {}},
        {"Niemand", {}},
    };
    // One dialog serves all rows of the table, so each search must also replace what the one
    // before it left. After "O'Brien" the OK button is enabled; after a text without a match it
    // has to be disabled again and the number in the preview emptied.
    auto dialog = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(search(*dialog, QString::fromUtf8(c.text)), c.found);
        EXPECT_EQ(vyxtest::control<QWidget>(dialog.get(), QStringLiteral("cmdOK"))->isEnabled(), !c.found.isEmpty());
        EXPECT_TRUE(field(dialog.get(), "sevSuchBegriff")->text().isEmpty());
        if (!c.found.isEmpty())
            EXPECT_EQ(field(dialog.get(), "sevKundenNr")->text(), c.found.front());
        else
            EXPECT_TRUE(field(dialog.get(), "sevKundenNr")->text().isEmpty());
    }
    EXPECT_EQ(kundenAnzahl(), 8);

    // Blanks search nothing: the message, and the last result stays.
    search(*dialog, QStringLiteral("Berg"));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen einen Suchbegriff eingeben."),
                          platform::ui::vbOK);
    EXPECT_EQ(search(*dialog, QStringLiteral("   ")), QStringList{QStringLiteral("101")});
    EXPECT_TRUE(field(dialog.get(), "sevSuchBegriff")->editorWidget()->hasFocus());

    // The statement binds every value.
    const KundenSuche s = frmKundenSearch::Statement(QStringLiteral("12"), QStringLiteral("%"));
    // The search text may not appear in the SQL itself, only among the parameters. The count of 11
    // is tied to the placeholders of the statement and has to be adapted when a searched column is
    // added or removed.
    EXPECT_FALSE(s.sql.contains(QStringLiteral("12")));
    EXPECT_EQ(s.params.size(), 11u);
}

TEST_F(KundenSearchTest, OkHandsTheNumberBackAndCancelAndCloseBoxDoNot)
{
    auto dialog = open();
    EXPECT_FALSE(vyxtest::control<QWidget>(dialog.get(), QStringLiteral("cmdOK"))->isEnabled());
    search(*dialog, QStringLiteral("Adler"));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gSuche.bOK);
    EXPECT_EQ(gSuche.szValue, QStringLiteral("KUNDEN|12"));
    EXPECT_EQ(frmKundenSearch::SplitKey(gSuche.szValue), 12);
    // A key counts only if it has exactly two parts and the second is a number. The four texts
    // lack the separator, the number, a numeric value, or have one part too many; each must give
    // an empty result, not zero.
    for (const char *key : {"KUNDEN", "KUNDEN|", "KUNDEN|x", "A|1|2"})
        EXPECT_FALSE(frmKundenSearch::SplitKey(QString::fromLatin1(key))) << key;

    // Without this reset the flag set by the OK part above would still be there and the cancel
    // check would fail for the wrong reason. In the assignment that follows, the new dialog is
    // built and shown before the old one is destroyed.
    gSuche = SucheRecord{};
    dialog = open();
    search(*dialog, QStringLiteral("Adler"));
    dialog->cmdCancel_Click();
    EXPECT_FALSE(gSuche.bOK);

    gSuche = SucheRecord{};
    // A marker text shows whether the close box touches the key. An empty key would not tell "left
    // alone" from "cleared".
    gSuche.szValue = QStringLiteral("vorher");
    dialog = open();
    search(*dialog, QStringLiteral("Adler"));
    dialog->close();
    EXPECT_FALSE(gSuche.bOK);
    EXPECT_EQ(gSuche.szValue, QStringLiteral("vorher"));
}

TEST_F(KundenSearchTest, PreviewShowsTheRowAndOnlyPicturesOfTheFolder)
{
    savePicture(gPictureKundenPath + QStringLiteral("adler.png"));
    savePicture(env.path(QStringLiteral("Firma/x.png")));
    gConnection->Execute(QStringLiteral("UPDATE tbKunden SET PreisGruppe=2, IsSteuerBar=-1, Rabatt=2.5, ZahlZiel=30, "
                                        "Telefon1='0561 1' WHERE KundenNr=12;"));
    struct Case
    {
        const char *fileName; // nullptr: Null
        const char *caption; // empty: the picture is shown
    };
    // Two captions are told apart. An empty or blank name means that the customer has no picture,
    // while Null, a file that does not exist and a path leading out of the picture folder all say
    // that the picture cannot be shown. Only "adler.png" leaves the caption empty.
    const Case cases[] = {
        {"adler.png", ""},
        {"", "Kein Kundenbild vorhanden."},
        {"  ", "Kein Kundenbild vorhanden."},
        {nullptr, "Kkundenbild kann nicht angezeigt werden."},
        {"fehlt.png", "Kkundenbild kann nicht angezeigt werden."},
        {"../x.png", "Kkundenbild kann nicht angezeigt werden."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileName ? c.fileName : "<null>");
        // The name is bound as a parameter so that Null and the empty text reach the column as
        // different values. It is written before the dialog opens and searches, because the
        // preview shows the row as that search read it.
        gConnection->Execute(QStringLiteral("UPDATE tbKunden SET FileName=? WHERE KundenNr=12;"),
                             {c.fileName ? ado::Variant(QString::fromLatin1(c.fileName)) : ado::Variant::null()});
        auto dialog = open();
        search(*dialog, QStringLiteral("Adler"));
        const auto *panel = vyxtest::control<platform::ui::Panel>(dialog.get(), QStringLiteral("sspPicture"));
        EXPECT_EQ(panel->caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(field(dialog.get(), "sevPreisGruppe")->text(), QStringLiteral("Preisgruppe 2"));
        EXPECT_EQ(field(dialog.get(), "sevTelefon1")->text(), QStringLiteral("0561 1"));
        EXPECT_EQ(field(dialog.get(), "sevZahlZiel")->text(), QStringLiteral("30"));
        EXPECT_TRUE(vyxtest::control<QCheckBox>(dialog.get(), QStringLiteral("chkIsSteuerBar"))->isChecked());
    }
}

TEST_F(KundenSearchTest, NewCustomerNeedsTheRightAndIsTakenAtOnce)
{
    addGruppe(QStringLiteral("Kasse"));
    addPersonal(1, QStringLiteral("anna"), QStringLiteral("Kasse"), QStringLiteral("1111"));
    signIn(1);

    // Without the right the grant is asked first; cancelled, nothing opens.
    auto dialog = open();
    // The handler is registered before the click since cmdNewKunde_Click does not return until the
    // modal window is closed. Registered afterwards, it would come too late to press the button
    // that ends the wait.
    vyxtest::whenModalOpens([](QWidget *grant) {
        EXPECT_EQ(grant->objectName(), QStringLiteral("frmRechteTemp"));
        vyxtest::click(grant, QStringLiteral("cmdCancel"));
    });
    dialog->cmdNewKunde_Click();
    EXPECT_FALSE(gSuche.bOK);
    EXPECT_TRUE(dialog->isVisible());

    // With it: the record dialog without "Speichern && Neu"; leaving it unsaved keeps the search.
    gRechte[Rechte::Kunden] = true;
    vyxtest::whenModalOpens([](QWidget *detail) {
        EXPECT_EQ(detail->objectName(), QStringLiteral("frmKundenDetail"));
        EXPECT_TRUE(vyxtest::control<QWidget>(detail, QStringLiteral("cmdNew"))->isHidden());
        vyxtest::click(detail, QStringLiteral("cmdCancel"));
    });
    dialog->cmdNewKunde_Click();
    EXPECT_FALSE(gSuche.bOK);
    EXPECT_TRUE(dialog->isVisible());

    // Now the new customer is saved. The number button gives 107, one above the highest number
    // 106, and the search dialog takes that customer at once: it sets the key "KUNDEN|107" and
    // closes without a further search or OK. The recordset lent to the detail dialog must be
    // released by then.
    vyxtest::whenModalOpens([](QWidget *detail) {
        vyxtest::control<CaptionEdit>(detail, QStringLiteral("sevKundenNr"))->ClickButton();
        vyxtest::control<CaptionEdit>(detail, QStringLiteral("sevName"))->setText(QStringLiteral("Neukunde"));
        vyxtest::click(detail, QStringLiteral("cmdOK"));
    });
    dialog->cmdNewKunde_Click();
    EXPECT_TRUE(gSuche.bOK);
    EXPECT_EQ(gSuche.szValue, QStringLiteral("KUNDEN|107"));
    EXPECT_EQ(kunde(107, QStringLiteral("Name")), QStringLiteral("Neukunde"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(gKundenDetail.RS_Kunde);
}

} // namespace
