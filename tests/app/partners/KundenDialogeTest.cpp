// The small customer dialogs: contact person, delivery address, note, and the contact picker.
#include "KundenFixture.h"

#include "common/CKelvane.h"
#include "common/Globals.h"
#include "partners/customerdialogs/frmKontaktAuswahl.h"
#include "partners/customerdialogs/frmKundenAnsprechPartner.h"
#include "partners/customerdialogs/frmKundenLieferAdresse.h"
#include "partners/customerdialogs/frmKundenNotiz.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <FeldBreiten.h>
#include <ModalDriver.h>
#include <WizardPane.h>

#include <gtest/gtest.h>

#include <QApplication>

using platform::ui::CaptionEdit;

namespace {

using KundenDialogeTest = partnerstest::KundenTest;

// Finds an edit field by its object name, so the tests depend on the control names of the dialogs.
CaptionEdit *field(const QWidget *dialog, const char *name)
{
    return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
}

QString title(const QWidget *dialog)
{
    return vyxtest::control<VyxWizardControls::WizardPane>(dialog, QStringLiteral("wizPane"))->HeaderTitle();
}

template<class Dialog>
std::unique_ptr<Dialog> shown()
{
    // The window is shown and made active, and the pending events are handled, before the tests
    // look at it. Without an active window a field would not report the keyboard focus that
    // several tests check.
    auto dialog = std::make_unique<Dialog>();
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    QApplication::processEvents();
    return dialog;
}

using partnerstest::KeyboardDouble;

// The record gKundenAnsprechPartner carries data both ways: the dialog reads Mode and the old
// texts from it when opened, and on a valid OK writes the new texts and sets bOK.
TEST_F(KundenDialogeTest, ContactPersonNeedsANameAndHandsBackTrimmedTexts)
{
    gKundenAnsprechPartner = KundenAnsprechPartnerRecord{};
    // Mode -1 opens the dialog for a new entry; the 0 used further down opens it for changing one.
    gKundenAnsprechPartner.Mode = -1;
    auto dialog = shown<frmKundenAnsprechPartner>();
    EXPECT_EQ(title(dialog.get()), QStringLiteral("Neuen Ansprechpartner erstellen..."));
    EXPECT_EQ(field(dialog.get(), "sevAnsprechPartner")->maxLength(), 100);
    EXPECT_EQ(field(dialog.get(), "sevEMail")->maxLength(), 255);
    EXPECT_EQ(field(dialog.get(), "sevTelefon")->maxLength(), VyxRegeln::FeldBreiten::Telefon);
    field(dialog.get(), "sevAnsprechPartner")->setText(QStringLiteral("   "));
    // The message is announced before the click, because the dialog shows it within cmdOK_Click.
    // Three blanks count as no name.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen einen Ansprechpartner eingeben."),
                          platform::ui::vbOK);
    dialog->cmdOK_Click();
    EXPECT_FALSE(gKundenAnsprechPartner.bOK);
    EXPECT_TRUE(field(dialog.get(), "sevAnsprechPartner")->editorWidget()->hasFocus());
    // Esc closes nothing.
    static_cast<QDialog *>(dialog.get())->reject();
    EXPECT_TRUE(dialog->isVisible());

    // Only the outer blanks go: the two between the names are still there in the result.
    field(dialog.get(), "sevAnsprechPartner")->setText(QStringLiteral("  Eva  Klein "));
    field(dialog.get(), "sevMobil")->setText(QStringLiteral(" 0170 "));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gKundenAnsprechPartner.bOK);
    EXPECT_EQ(gKundenAnsprechPartner.AnsprechPartner, QStringLiteral("Eva  Klein"));
    EXPECT_EQ(gKundenAnsprechPartner.Mobil, QStringLiteral("0170"));
    EXPECT_TRUE(gKundenAnsprechPartner.EMail.isEmpty());

    // Changing one shows it; Cancel hands nothing back.
    gKundenAnsprechPartner.bOK = false;
    // The record keeps the texts of the first round, which is how the reopened dialog comes to
    // show "Eva  Klein".
    gKundenAnsprechPartner.Mode = 0;
    dialog = shown<frmKundenAnsprechPartner>();
    EXPECT_EQ(title(dialog.get()), QStringLiteral("Ansprechpartner bearbeiten..."));
    EXPECT_EQ(field(dialog.get(), "sevAnsprechPartner")->text(), QStringLiteral("Eva  Klein"));
    field(dialog.get(), "sevAnsprechPartner")->setText(QStringLiteral("Anders"));
    // bOK was reset to false before, so the checks show that Cancel neither sets it nor carries
    // "Anders" over.
    dialog->cmdCancel_Click();
    EXPECT_FALSE(gKundenAnsprechPartner.bOK);
    EXPECT_EQ(gKundenAnsprechPartner.AnsprechPartner, QStringLiteral("Eva  Klein"));
}

// The customers are entered before the dialog opens, as its lists for Anrede and Land are drawn
// from their rows.
TEST_F(KundenDialogeTest, DeliveryAddressChecksInOrderAndOffersTheCustomersLists)
{
    addKunde(1, QStringLiteral("A"));
    addKunde(2, QStringLiteral("B"));
    addKunde(3, QStringLiteral("C"));
    // Customers 1 and 2 share their values and customer 3 has an empty Anrede. Duplicates and
    // blanks are left out, which gives one entry for Anrede and two for Land.
    gConnection->Execute(QStringLiteral("UPDATE tbKunden SET Anrede='Herr', Land='Deutschland' WHERE KundenNr<3;"));
    gConnection->Execute(QStringLiteral("UPDATE tbKunden SET Anrede='', Land='Österreich' WHERE KundenNr=3;"));
    gLieferAdresse = LieferAdresseRecord{};
    gLieferAdresse.Mode = -1;
    // The number passes through the dialog unchanged and needs no row in tbKunden: only customers
    // 1 to 3 exist, yet 77 comes back after OK.
    gLieferAdresse.KundenNr = 77;
    auto dialog = shown<frmKundenLieferAdresse>();
    EXPECT_EQ(title(dialog.get()), QStringLiteral("Neue Lieferadresse erstellen..."));
    EXPECT_EQ(field(dialog.get(), "sevAnrede")->ListCount(), 1);
    EXPECT_EQ(field(dialog.get(), "sevLand")->ListCount(), 2);
    EXPECT_EQ(field(dialog.get(), "sevPLZ")->maxLength(), 10);

    struct Case
    {
        const char *field;
        const char *text;
        const char *message;
        const char *focus;
    };
    // The rows build on one another in the same dialog. Each fills the field the last message
    // asked for, so the next check in the order name, street, postcode, town has its turn;
    // reordering them would break the test.
    const Case cases[] = {
        {"sevName", "", "Sie müssen einen Namen oder Firma eingeben.", "sevName"},
        {"sevName", "Weber", "Sie müssen eine Strasse eingeben.", "sevStrasse"},
        {"sevStrasse", " Hof 3 ", "Sie müssen eine PLZ eingeben.", "sevPLZ"},
        {"sevPLZ", "1010", "Sie müssen einen Ort eingeben.", "sevOrt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        field(dialog.get(), c.field)->setText(QString::fromUtf8(c.text));
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.message), platform::ui::vbOK);
        dialog->cmdOK_Click();
        EXPECT_FALSE(gLieferAdresse.bOK);
        // The focus has to land in the field that the message asks for, not in the one just
        // filled.
        EXPECT_TRUE(field(dialog.get(), c.focus)->editorWidget()->hasFocus());
    }
    field(dialog.get(), "sevOrt")->setText(QStringLiteral("Wien"));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gLieferAdresse.bOK);
    EXPECT_EQ(gLieferAdresse.Strasse, QStringLiteral("Hof 3"));
    EXPECT_EQ(gLieferAdresse.Ort, QStringLiteral("Wien"));
    EXPECT_EQ(gLieferAdresse.KundenNr, 77);

    // A company alone is enough.
    gLieferAdresse = LieferAdresseRecord{};
    // A fresh record opens the dialog for editing, as the title shows. The new dialog is built
    // before the assignment destroys the old one.
    dialog = shown<frmKundenLieferAdresse>();
    EXPECT_EQ(title(dialog.get()), QStringLiteral("Lieferadresse bearbeiten..."));
    // sevName stays empty, so the company alone has to satisfy the first check. Only the first
    // pair spells out its type; the others take it from there.
    for (const auto &[name, text] : {std::pair{"sevFirma", "Laden"}, {"sevStrasse", "Weg"}, {"sevPLZ", "1"}, {"sevOrt", "O"}})
        field(dialog.get(), name)->setText(QString::fromLatin1(text));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gLieferAdresse.bOK);
}

TEST_F(KundenDialogeTest, NoteIsTrimmedOfBlanksOnlyAndNeverEmpty)
{
    gKundenNotiz = KundenNotizRecord{};
    gKundenNotiz.bNew = true;
    auto dialog = shown<frmKundenNotiz>();
    EXPECT_EQ(title(dialog.get()), QStringLiteral("Neue Kundennotiz erstellen..."));
    EXPECT_EQ(field(dialog.get(), "sevNotiz")->maxLength(), 0);
    // Blanks alone are trimmed to nothing and refused like an empty note.
    field(dialog.get(), "sevNotiz")->setText(QStringLiteral("    "));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Bitte geben Sie einen Text für diese Kundenotiz ein."), platform::ui::vbOK);
    dialog->cmdOK_Click();
    EXPECT_FALSE(gKundenNotiz.bOK);
    // The trim stops at the first character that is not a blank, and a line feed is such a
    // character. The two leading blanks and the last one go, while the two before the final line
    // feed stay.
    field(dialog.get(), "sevNotiz")->setText(QStringLiteral("  Zeile 1\nZeile 2  \n "));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gKundenNotiz.bOK);
    EXPECT_EQ(gKundenNotiz.Notiz, QStringLiteral("Zeile 1\nZeile 2  \n"));

    // Notiz is left as the first round stored it, so the reopened dialog must show the text with
    // its trailing line feed.
    gKundenNotiz.bNew = false;
    gKundenNotiz.bOK = false;
    dialog = shown<frmKundenNotiz>();
    EXPECT_EQ(title(dialog.get()), QStringLiteral("Kundennotiz bearbeiten..."));
    EXPECT_EQ(field(dialog.get(), "sevNotiz")->text(), QStringLiteral("Zeile 1\nZeile 2  \n"));
    dialog->cmdCancel_Click();
    EXPECT_FALSE(gKundenNotiz.bOK);
}

TEST_F(KundenDialogeTest, TouchButtonOpensTheKeyboardOfEachDialog)
{
    // The double notes which kind of keyboard was opened and hands back "Tippen" as the text
    // typed.
    auto keyboard = std::make_shared<KeyboardDouble>(QStringLiteral("Tippen"));
    gKelvane = keyboard;
    gKundenNotiz = KundenNotizRecord{};
    auto notiz = shown<frmKundenNotiz>();
    auto *button = vyxtest::control<platform::ui::Button>(notiz.get(), QStringLiteral("cmdKelvane"));
    field(notiz.get(), "sevNotiz")->SetFocus();
    // The button follows the focus, so the events have to be handled before its visibility is
    // checked.
    QApplication::processEvents();
    EXPECT_TRUE(button->isVisible());
    button->click();
    EXPECT_EQ(keyboard->lastDialog, QStringLiteral("TextEx"));
    EXPECT_EQ(field(notiz.get(), "sevNotiz")->text(), QStringLiteral("Tippen"));
    // Moving the focus to a control that takes no text hides the button again.
    vyxtest::control<QWidget>(notiz.get(), QStringLiteral("cmdOK"))->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(button->isVisible());

    gLieferAdresse = LieferAdresseRecord{};
    auto adresse = shown<frmKundenLieferAdresse>();
    button = vyxtest::control<platform::ui::Button>(adresse.get(), QStringLiteral("cmdKelvane"));
    field(adresse.get(), "sevPLZ")->SetFocus();
    QApplication::processEvents();
    // Cleared so that the check below sees only the keyboard opened for the address, not the one
    // from the note.
    keyboard->lastDialog.clear();
    button->click();
    EXPECT_EQ(keyboard->lastDialog, QStringLiteral("Text"));   // the postcode takes the text keyboard here
    EXPECT_EQ(field(adresse.get(), "sevPLZ")->text(), QStringLiteral("Tippen"));
}

TEST_F(KundenDialogeTest, ContactPickerListsTheKindAndRefusesNoContact)
{
    // Number and name run in opposite order: 5 is Zett of Zoo, 6 is Abel of Atelier. Finding 6
    // preselected shows that the list is not sorted by number.
    addKunde(5, QStringLiteral("Zett"), QStringLiteral("Zoo"));
    addKunde(6, QStringLiteral("Abel"), QStringLiteral("Atelier"));
    addGruppe(QStringLiteral("Kasse"));
    addPersonal(3, QStringLiteral("zora"), QStringLiteral("Kasse"), QString());
    addPersonal(4, QStringLiteral("bert"), QStringLiteral("Kasse"), QString());
    // Name is filled from the login name, giving the staff sortable names: bert, number 4, comes
    // before zora, number 3.
    gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET Name=LoginName;"));
    // The supplier 9 is inserted before 8, so a list in the order of insertion would preselect the
    // wrong one.
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (9, 'Mühle');"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (8, 'Brauerei');"));
    struct Case
    {
        int typ;
        const char *caption;
        const char *title;
        int preselected;
    };
    const Case cases[] = {
        {0, "Kunden", "Kunde auswählen...", 6},
        {1, "Mitarbeiter", "Mitarbeiter auswählen...", 4},
        {2, "Lieferanten", "Lieferant auswählen...", 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        gKontaktAuswahl = KontaktAuswahlRecord{};
        gKontaktAuswahl.Typ = c.typ;
        auto dialog = shown<frmKontaktAuswahl>();
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(title(dialog.get()), QString::fromUtf8(c.title));
        EXPECT_EQ(field(dialog.get(), "sevKontakt")->caption(), QString::fromUtf8(c.caption));
        // OK is pressed without choosing anything, so the number handed back is that of the entry
        // the dialog preselected.
        dialog->cmdOK_Click();
        EXPECT_TRUE(gKontaktAuswahl.bOK);
        EXPECT_EQ(gKontaktAuswahl.Nr, c.preselected);
    }

    // Cancel after a choice leaves the caller's 0.
    gKontaktAuswahl = KontaktAuswahlRecord{};
    auto dialog = shown<frmKontaktAuswahl>();
    // Picking the second entry changes only the dialog; the record gets its number on OK alone.
    field(dialog.get(), "sevKontakt")->setListIndex(1);
    dialog->cmdCancel_Click();
    EXPECT_FALSE(gKontaktAuswahl.bOK);
    EXPECT_EQ(gKontaktAuswahl.Nr, 0);

    // An empty table offers nothing to take: OK is refused, never a contact 0.
    gConnection->Execute(QStringLiteral("DELETE FROM tbLieferanten;"));
    gKontaktAuswahl = KontaktAuswahlRecord{};
    gKontaktAuswahl.Typ = 2;
    // The picker has to be opened anew after the delete, for its list to be read from the emptied
    // table.
    dialog = shown<frmKontaktAuswahl>();
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Bitte wählen Sie den gewünschten Kontakt aus der Liste aus."), platform::ui::vbOK);
    dialog->cmdOK_Click();
    EXPECT_FALSE(gKontaktAuswahl.bOK);
    // The refused OK leaves the dialog open, and Cancel remains the way out without a contact.
    EXPECT_TRUE(dialog->isVisible());
    dialog->cmdCancel_Click();
    EXPECT_FALSE(gKontaktAuswahl.bOK);
}

} // namespace
