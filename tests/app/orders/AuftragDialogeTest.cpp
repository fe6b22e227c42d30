// The dialogs around the order editor: text blocks to pick and to manage, the choice of a
// delivery address, the print choice, and how the editor's fields take their results.
#include "AuftragFixture.h"

#include "FakeKelvane.h"
#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "orders/frmAuftragLieferAdresse.h"
#include "orders/frmAuftragPrintDialog.h"
#include "orders/frmTextBaustein.h"
#include "orders/frmTextBausteinDetail.h"
#include "partners/customerdialogs/frmKundenLieferAdresse.h"
#include "reports/frmPrint.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QLabel>
#include <QTest>

namespace auftragtest {
namespace {

using platform::ui::CaptionEdit;
using vyxtest::control;
using vyxtest::execDriven;
using vyxtest::whenModalOpens;

// Adds helpers for the text block table and its dialogs to the document fixture. The dialogs
// return results through globals, so a test sets the record, runs the dialog and then reads the
// record.
class DialogeTest : public AuftragDokumentTest
{
protected:
    static void baustein(const char *name, const char *text)
    {
        // The texts are bound as parameters, so quotes in them need no escaping.
        gConnection->Execute(QStringLiteral("INSERT INTO tbTextBausteine (Name, LangText) VALUES (?, ?);"),
                             {QString::fromUtf8(name), QString::fromUtf8(text)});
    }
    static void oeffnen(bool auswahl)
    {
        // The whole record is replaced so that no Name, LangText or bOK from an earlier dialog
        // remains. Call this before constructing frmTextBaustein; auswahl chooses between picking
        // and managing.
        gTextBaustein = TextBausteinRecord{};
        gTextBaustein.bAuswahl = auswahl;
    }
    // Answers the detail dialog with the two texts ("&Speichern") or cancels it.
    static void detail(std::optional<std::pair<QString, QString>> texte)
    {
        // This only queues the answer, so it must come before the click that opens the detail
        // dialog, as that click blocks until the dialog is closed. texte is captured by value
        // because the callback runs after detail() has returned.
        whenModalOpens([texte](QWidget *dialog) {
            auto *d = qobject_cast<frmTextBausteinDetail *>(dialog);
            ASSERT_NE(d, nullptr);
            if (!texte) {
                d->cmdCancel_Click();
                return;
            }
            control<CaptionEdit>(d, QStringLiteral("sevName"))->setText(texte->first);
            control<CaptionEdit>(d, QStringLiteral("sevLangText"))->setText(texte->second);
            d->cmdOK_Click();
        });
    }
};

TEST_F(DialogeTest, AnEmptyListOffersOnlyNew)
{
    oeffnen(true);
    frmTextBaustein liste;
    auto *bar = control<platform::ui::CommandBar>(&liste, QStringLiteral("mainToolBar"));
    EXPECT_TRUE(bar->Tools(QStringLiteral("FileNew"))->enabled());
    EXPECT_FALSE(bar->Tools(QStringLiteral("FileEdit"))->enabled());
    EXPECT_FALSE(bar->Tools(QStringLiteral("FileDelete"))->enabled());
    // With no rows there is no block to hand back, so OK is disabled even in pick mode.
    EXPECT_FALSE(control<QWidget>(&liste, QStringLiteral("cmdOK"))->isEnabled());
    EXPECT_TRUE(control<QLabel>(&liste, QStringLiteral("lblLangText"))->text().isEmpty());
}

TEST_F(DialogeTest, PickModeHandsBackTheBlockAddedOrChosen)
{
    baustein("Zahlung", "Zahlbar sofort.");
    oeffnen(true);
    {
        frmTextBaustein dlg1;
        execDriven(dlg1, [](QDialog &dialog) {
            auto &liste = static_cast<frmTextBaustein &>(dialog);
            EXPECT_TRUE(control<QWidget>(&liste, QStringLiteral("cmdOK"))->isVisible());
            // The only block is current as soon as the list opens, so its text shows without a
            // selection being made.
            EXPECT_EQ(control<QLabel>(&liste, QStringLiteral("lblLangText"))->text(), QStringLiteral("Zahlbar sofort."));
            // Blanks at both ends go; a name or text of blanks only is refused.
            whenModalOpens([](QWidget *w) {
                auto *d = qobject_cast<frmTextBausteinDetail *>(w);
                control<CaptionEdit>(d, QStringLiteral("sevName"))->setText(QStringLiteral("   "));
                {
                    // The scripted answers live for one click only, which ties each message to the
                    // field being tested. The detail dialog stays open after a refusal, so the
                    // same d is used for the next attempt.
                    vyxtest::ScriptedDialogs dialogs;
                    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                          QStringLiteral("Sie müssen eine Bezeichnung für diesen Textbaustein eingeben."),
                                          platform::ui::vbOK);
                    d->cmdOK_Click();
                }
                // The name is valid now and the text still empty, so the second refusal must come
                // from the text.
                control<CaptionEdit>(d, QStringLiteral("sevName"))->setText(QStringLiteral(" Gruß "));
                {
                    vyxtest::ScriptedDialogs dialogs;
                    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                          QStringLiteral("Sie müssen einen Text für diesen Textbaustein eingeben."),
                                          platform::ui::vbOK);
                    d->cmdOK_Click();
                }
                control<CaptionEdit>(d, QStringLiteral("sevLangText"))->setText(QStringLiteral("  Mit freundlichen Grüßen\n "));
                d->cmdOK_Click();
            });
            // Returns once the queued callback has saved and closed the detail dialog. The new
            // block is then current, so the OK that follows hands back "Gruß" and not "Zahlung".
            liste.mainToolBar_Click(QStringLiteral("FileNew"));
            liste.cmdOK_Click();
        });
    }
    EXPECT_TRUE(gTextBaustein.bOK);
    EXPECT_EQ(gTextBaustein.Name, QStringLiteral("Gruß"));
    // Blanks are trimmed but line breaks are not: of "\n " at the end only the space goes.
    EXPECT_EQ(gTextBaustein.LangText, QStringLiteral("Mit freundlichen Grüßen\n"));
    // The block inserted at the start plus the new one make two, so the refused attempts stored
    // nothing.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbTextBausteine;")), 2);
}

TEST_F(DialogeTest, ManagementModeEditsAndDeletesAndHandsBackNothing)
{
    // "B" is inserted before "A" so that the order in the list has to come from sorting and not
    // from insertion.
    baustein("B", "zwei");
    baustein("A", "eins");
    oeffnen(false);
    {
        frmTextBaustein dlg2;
        execDriven(dlg2, [](QDialog &dialog) {
            auto &liste = static_cast<frmTextBaustein &>(dialog);
            EXPECT_FALSE(control<QWidget>(&liste, QStringLiteral("cmdOK"))->isVisibleTo(&liste));
            // Sorted by name: "A" is current.
            detail(std::pair{QStringLiteral("A2"), QStringLiteral("eins neu")});
            liste.mainToolBar_Click(QStringLiteral("FileEdit"));
            // The second edit is cancelled and must leave "A2" as it is.
            detail(std::nullopt);
            liste.mainToolBar_Click(QStringLiteral("FileEdit"));
            {
                // No keeps the row and Yes removes it, both times for the current "A2". If the No
                // had already deleted it, the second click would have met "B", which the final
                // check expects to find.
                vyxtest::ScriptedDialogs dialogs;
                dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("wirklich löschen?"), platform::ui::vbNo);
                liste.mainToolBar_Click(QStringLiteral("FileDelete"));
                dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("ACHTUNG! Diese Daten gehen"), platform::ui::vbYes);
                liste.mainToolBar_Click(QStringLiteral("FileDelete"));
            }
            liste.cmdCancel_Click();
        });
    }
    EXPECT_FALSE(gTextBaustein.bOK);
    // GROUP_CONCAT puts all rows into one string, so a single comparison covers number, names and
    // texts.
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(Name || '=' || LangText) FROM tbTextBausteine;")).toString(),
              QStringLiteral("B=zwei"));
}

TEST_F(DialogeTest, DeliveryAddressesOfTheCustomer)
{
    gConnection->Execute(QStringLiteral(
        "INSERT INTO tbKundenLieferAdressen (KundenNr, Anrede, Vorname, Name, Firma, Zusatz, Strasse, PLZ, Ort, Land, EMail) "
        "VALUES (17, 'Herr', 'Otto', 'Kern', 'Lager Süd', NULL, 'Hafenstr. 1', '28195', 'Bremen', 'Deutschland', NULL), "
        "(17, '', '', 'Kern', 'Lager Nord', '', 'Kai 2', '24103', 'Kiel', '', ''), "
        "(18, '', '', 'Fremd', '', '', 'Weg 9', '10115', 'Berlin', '', '');"));
    // A customer without addresses: nothing to take, Esc leaves the fields alone.
    gLieferAdresse = LieferAdresseRecord{};
    // Customer 19 has no row in the table. Ort is filled beforehand to show that the dialog does
    // not clear the record when it is left with Esc.
    gLieferAdresse.KundenNr = 19;
    gLieferAdresse.Ort = QStringLiteral("vorher");
    {
        frmAuftragLieferAdresse dlg3;
        execDriven(dlg3, [](QDialog &dialog) {
            // An empty list leaves OK disabled, as with the text blocks.
            EXPECT_FALSE(control<QWidget>(&dialog, QStringLiteral("cmdOK"))->isEnabled());
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
    }
    EXPECT_FALSE(gLieferAdresse.bOK);
    EXPECT_EQ(gLieferAdresse.Ort, QStringLiteral("vorher"));

    // Enter takes the first listed address; Null columns arrive empty.
    gLieferAdresse = LieferAdresseRecord{};
    gLieferAdresse.KundenNr = 17;
    {
        frmAuftragLieferAdresse dlg4;
        execDriven(dlg4, [](QDialog &dialog) {
            // Two of the three rows belong to customer 17, so the count also shows that the
            // address of customer 18 is left out.
            EXPECT_EQ(control<platform::ui::DataGrid>(&dialog, QStringLiteral("sevAdresse"))->rowCount(), 2);
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
    }
    EXPECT_TRUE(gLieferAdresse.bOK);
    // "Lager Süd" comes first although "Lager Nord" sorts before it, so the list is not ordered by
    // Firma.
    EXPECT_EQ(gLieferAdresse.Firma, QStringLiteral("Lager Süd"));
    EXPECT_EQ(gLieferAdresse.Ort, QStringLiteral("Bremen"));
    // The first address has NULL in Zusatz and EMail, and both must reach the record as empty
    // strings.
    EXPECT_EQ(gLieferAdresse.Zusatz, QString());
    EXPECT_EQ(gLieferAdresse.EMail, QString());
}

TEST_F(DialogeTest, ThePrintChoice)
{
    // One way of leaving the print dialog: taste presses the key, while ok and ausgabe are what
    // gPrint must hold afterwards.
    struct Fall
    {
        const char *name;
        std::function<void(QDialog &)> taste;
        bool ok;
        int ausgabe;
    };
    const Fall faelle[] = {
        {"Enter prints", [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Return); }, true, 0},
        {"F4 on the cancel button mails",
         [](QDialog &d) {
             auto *cancel = control<QWidget>(&d, QStringLiteral("cmdCancel"));
             // Cancel gets the focus on purpose, to show that F4 works for the dialog as a whole
             // and is not lost on the button.
             cancel->setFocus();
             QTest::keyClick(cancel, Qt::Key_F4);
         },
         true, 2},
        {"Esc leaves the output as it was", [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }, false, 7},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // 7 matches neither result of the accepting keys, 0 and 2, so it shows whether Ausgabe was
        // written. bOK starts as the opposite of the expected value, so each case has to set it.
        gPrint.Ausgabe = 7;
        gPrint.bOK = !f.ok;
        {
            frmAuftragPrintDialog dlg5;
            execDriven(dlg5, f.taste);
        }
        EXPECT_EQ(gPrint.bOK, f.ok);
        EXPECT_EQ(gPrint.Ausgabe, f.ausgabe);
    }
}

TEST_F(DialogeTest, TheEditorAppendsTextBlocksAndTakesADeliveryAddress)
{
    baustein("Gruß", "Danke.");
    gConnection->Execute(QStringLiteral(
        "INSERT INTO tbKundenLieferAdressen (KundenNr, Anrede, Vorname, Name, Firma, Zusatz, Strasse, PLZ, Ort, Land, EMail) "
        "VALUES (17, 'Frau', 'Eva', 'Lang', '', '', 'Ring 3', '04109', 'Leipzig', 'Deutschland', '');"));
    uebergeben(beleg(QStringLiteral("LS"), 1, {}), true);
    const auto editor = laden();
    auto *beschreibung = control<CaptionEdit>(editor.get(), QStringLiteral("sevAuftragBeschreibung"));
    beschreibung->setText(QStringLiteral("Lieferung"));
    // Cancel runs first and must add nothing, then OK appends once. An append on Cancel would give
    // "LieferungDanke.Danke." in the end.
    for (bool nehmen : {false, true}) {
        // Queued anew in each round, ahead of ClickButton(), which opens the list modally.
        whenModalOpens([nehmen](QWidget *dialog) {
            auto *liste = qobject_cast<frmTextBaustein *>(dialog);
            ASSERT_NE(liste, nullptr);
            nehmen ? liste->cmdOK_Click() : liste->cmdCancel_Click();
        });
        beschreibung->ClickButton();
    }
    // The block is joined directly to the existing text, without a blank or a line break between
    // them.
    EXPECT_EQ(beschreibung->text(), QStringLiteral("LieferungDanke."));
    // The cursor ends up behind the inserted text, where typing can go on.
    EXPECT_EQ(beschreibung->selStart(), beschreibung->text().size());

    // Filled in so that the later check can show that taking an address clears the contact person,
    // who belonged to the former one.
    control<CaptionEdit>(editor.get(), QStringLiteral("sevAnsprechPartner"))->setText(QStringLiteral("Herr Bauer"));
    // OK is pressed without selecting a row, so the customer's first address is taken.
    whenModalOpens([](QWidget *dialog) { qobject_cast<frmAuftragLieferAdresse *>(dialog)->cmdOK_Click(); });
    vyxtest::click(editor.get(), QStringLiteral("cmdLieferAdresse"));
    EXPECT_EQ(control<CaptionEdit>(editor.get(), QStringLiteral("sevName"))->text(), QStringLiteral("Lang"));
    EXPECT_EQ(control<CaptionEdit>(editor.get(), QStringLiteral("sevOrt"))->text(), QStringLiteral("Leipzig"));
    EXPECT_TRUE(control<CaptionEdit>(editor.get(), QStringLiteral("sevAnsprechPartner"))->text().isEmpty());
    editor->mainWizard_CloseClick();
}

TEST_F(DialogeTest, TouchInputOpensEachFieldsDialogAndNothingWithoutTheComponent)
{
    uebergeben(beleg(QStringLiteral("RG"), 1, {}), true);
    const auto editor = laden();
    // Looks the field up by name on each use, so the rows below need only its name.
    const auto feld = [&editor](const char *name) { return control<CaptionEdit>(editor.get(), QString::fromLatin1(name)); };
    // Without the component a touch request does nothing.
    emit feld("sevName")->InputRequest(0, 0);
    EXPECT_FALSE(control<QWidget>(editor.get(), QStringLiteral("cmdKelvane"))->isVisibleTo(editor.get()));

    auto kelvane = std::make_shared<commontest::FakeKelvane>();
    gKelvane = kelvane;
    struct Fall
    {
        // feld is the field that asks for input, dialog the call expected on the fake, and komma
        // whether a decimal key is offered.
        const char *feld;
        const char *dialog;
        bool komma;
    };
    // Only quantity and tax rate offer the decimal key; the discount is numeric too but goes
    // without it.
    const Fall faelle[] = {{"sevName", "ShowTextDialog", false},       {"sevPLZ", "ShowNumericDialog", false},
                           {"sevAuftragBeschreibung", "ShowTextDialogEx", false}, {"sevBelegNr", "ShowNumericDialog", false},
                           {"sevMenge", "ShowNumericDialog", true},    {"sevRabatt", "ShowNumericDialog", false},
                           {"sevSteuerSatz", "ShowNumericDialog", true}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.feld);
        // Emptied per field, so the comparison with a one-element list also rules out a second
        // dialog for the same request.
        kelvane->dialogs.clear();
        // "12" suits text and number fields alike, so one entry serves all the rows.
        kelvane->entered = ado::Variant(QStringLiteral("12"));
        emit feld(f.feld)->InputRequest(0, 0);
        EXPECT_EQ(kelvane->dialogs, QStringList{QString::fromLatin1(f.dialog)});
        EXPECT_EQ(kelvane->decimalVisible, f.komma);
        // Number fields show the value in their own format ("12,000").
        EXPECT_TRUE(feld(f.feld)->text().startsWith(QStringLiteral("12"))) << feld(f.feld)->text().toStdString();
    }
    // The article field looks the typed code up when its dialog closes.
    editor->mainWizard_NextClick(0);
    kelvane->entered = ado::Variant(QStringLiteral("A1"));
    emit feld("sevEAN")->InputRequest(0, 0);
    // The description is filled from the code "A1" without a further key or click, so closing the
    // touch dialog alone sets off the lookup.
    EXPECT_EQ(feld("sevBezeichnung")->text(), QStringLiteral("Artikel A1"));
    // gKelvane is global and this fixture adds no TearDown of its own to reset it, so the fake is
    // removed here before other tests run.
    gKelvane.reset();
    editor->mainWizard_CloseClick();
}

} // namespace
} // namespace auftragtest
