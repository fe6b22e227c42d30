/*
 * Drives the supplier dialog through its fields and buttons and checks its messages, the stored
 * row and the global gNewLieferant, through which the dialog reports its result. Each test resets
 * that global before the dialog acts, and an expected message is registered before the click that
 * raises it.
 */
#include "ImportFixture.h"

#include "common/Globals.h"

#include <CImport.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <ModalDriver.h>
#include <ScriptedDialogs.h>
#include <frmLieferantenDetail.h>

#include <QPushButton>

#include <gtest/gtest.h>

namespace importtest {

class SupplierDialogTest : public ImportTest
{
};

TEST_F(SupplierDialogTest, SaveChecksInTheirOrder)
{
    // The numbers are out of order, one country occurs twice and one is empty; the checks on the
    // country list and the next number below rely on this.
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma, Land) VALUES (41, 'Alt', 'Polen'), "
                                        "(3, 'B', 'Deutschland'), (4, 'C', 'Polen'), (5, 'D', '');"));
    // The dialogs receive only the raw pointer, so this owner is declared before them and outlives
    // them.
    std::shared_ptr<CImport> object = importObject();
    // The entry with number 41 and no company breaks two rules but expects one message, which
    // fixes the order of the checks. 2147483648 is one more than a signed 32-bit number can hold.
    // The case that saves must stay last, because gNewLieferant is read again after the loop.
    const struct
    {
        const char *name;
        QString nummer;
        QString firma;
        QString message;   // empty: saved
    } cases[] = {
        {"empty", "", "Firma", "Sie müssen eine Lieferant-Nr. vergeben."},
        {"0", "0", "Firma", "Sie müssen eine Lieferant-Nr. vergeben."},
        {"00", "00", "Firma", "Sie müssen eine Lieferant-Nr. vergeben."},
        {"a duplicate before an empty company", "41", "", "Diese Lieferant-Nr. ist bereits einem anderen Lieferanten"},
        {"a blank company", "42", "   ", "Sie müssen einen Firmennamen für diesen Lieferant vergeben."},
        {"beyond 32 bits", "2147483648", "Firma", "Der Lieferant konnte nicht gespeichert werden."},
        {"007 is 7", "007", "  Neu GmbH  ", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmLieferantenDetail dialog;
        dialog.setImportObject(object.get());
        gNewLieferant = NewLieferant{};
        dialog.box(QStringLiteral("LieferantNr"))->setText(c.nummer);
        dialog.box(QStringLiteral("Firma"))->setText(c.firma);
        if (!c.message.isEmpty())
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), c.message, platform::ui::vbOK);
        dialog.cmdOK_Click();
        EXPECT_EQ(gNewLieferant.bOK, c.message.isEmpty());
    }
    EXPECT_EQ(gNewLieferant.LieferantNr, 7);
    // The name is stored without its outer blanks, and the 0 shows that the untouched Telefon1 is
    // not NULL.
    EXPECT_EQ(shell(QStringLiteral("SELECT Firma, KundenNr, Telefon1 IS NULL FROM tbLieferanten WHERE LieferantNr=7;")),
              QStringList{"Neu GmbH||0"});

    // The country list: each country once, sorted, no empty entry.
    frmLieferantenDetail dialog;
    dialog.setImportObject(object.get());
    platform::ui::CaptionEdit *land = dialog.box(QStringLiteral("Land"));
    ASSERT_EQ(land->ListCount(), 2);
    EXPECT_EQ(land->List(0), "Deutschland");
    EXPECT_EQ(land->List(1), "Polen");
    // The next number after 41; on an empty table 1.
    dialog.sevLieferantNr_ButtonClick();
    // The number follows the highest one, 41, not the 7 saved last, and gaps such as 6 are not
    // filled.
    EXPECT_EQ(dialog.box(QStringLiteral("LieferantNr"))->text(), "42");
    gConnection->Execute(QStringLiteral("DELETE FROM tbLieferanten;"));
    dialog.sevLieferantNr_ButtonClick();
    EXPECT_EQ(dialog.box(QStringLiteral("LieferantNr"))->text(), "1");
}

TEST_F(SupplierDialogTest, ARefusedSaveShowsItsReasonAndKeepsTheEntries)
{
    // Both entries are valid, so the save gets as far as the INSERT, which the trigger aborts with
    // its own text.
    shell(QStringLiteral("CREATE TRIGGER refuse_supplier BEFORE INSERT ON tbLieferanten "
                         "BEGIN SELECT RAISE(ABORT, 'Lieferanten gesperrt'); END;"));
    std::shared_ptr<CImport> object = importObject();
    frmLieferantenDetail dialog;
    dialog.setImportObject(object.get());
    gNewLieferant = NewLieferant{};
    dialog.box(QStringLiteral("LieferantNr"))->setText(QStringLiteral("5"));
    dialog.box(QStringLiteral("Firma"))->setText(QStringLiteral("Neu"));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Lieferanten gesperrt"), platform::ui::vbOK);
    dialog.cmdOK_Click();
    EXPECT_FALSE(gNewLieferant.bOK);
    EXPECT_EQ(dialog.box(QStringLiteral("Firma"))->text(), "Neu");
}

TEST_F(SupplierDialogTest, TheCloseBoxLeavesBOKFalse)
{
    std::shared_ptr<CImport> object = importObject();
    frmLieferantenDetail dialog;
    dialog.setImportObject(object.get());
    gNewLieferant = NewLieferant{};
    // The dialog runs modally and is closed from within, without cmdOK_Click.
    vyxtest::execDriven(dialog, [](QDialog &d) { d.close(); });
    EXPECT_FALSE(gNewLieferant.bOK);
}

} // namespace importtest
