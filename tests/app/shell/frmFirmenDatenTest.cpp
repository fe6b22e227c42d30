/*
 * Drives the company data form as a user would and compares its fields with the company row, the
 * protocol and the result in gFirmenDatenDlg. Mode 0 edits the existing row and mode -1 creates
 * the first one; the mode must be set before the form is constructed. The tests cover saving,
 * refusing, cancelling, the RKSV switch, a save that collides with another station, and touch
 * input. Message boxes are scripted before the click that raises them, because the click returns
 * only after they have been answered.
 */
#include "FormFixture.h"

#include "FakeKelvane.h"
#include "common/Globals.h"
#include "shell/frmFirmenDaten.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <ModalDriver.h>
#include <WholeWidgets.h>
#include <Recordset.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <memory>

namespace {

using platform::ui::CaptionEdit;

class FirmenDatenTest : public shelltest::FormTest
{
protected:
    // Sets the mode before the constructor runs and bOK to false, so a later true can only come
    // from the form. The form is shown active because several tests check visibility and focus.
    std::unique_ptr<frmFirmenDaten> open(short mode)
    {
        gFirmenDatenDlg.Mode = mode;
        gFirmenDatenDlg.bOK = false;
        auto form = std::make_unique<frmFirmenDaten>();
        showActive(form.get());
        return form;
    }

    // New-row mode as the start-up meets it: no company row yet.
    void emptyCompanyTable()
    {
        gConnection->Execute(QStringLiteral("DELETE FROM tbFirmenDaten;"));
        // The shared recordset still holds the deleted row until it is queried again.
        gFirmenDaten->Requery();
    }

    static CaptionEdit *field(const QWidget *form, const char *name)
    {
        return vyxtest::control<CaptionEdit>(form, QString::fromLatin1(name));
    }
    static QCheckBox *box(const QWidget *form, const char *name)
    {
        return vyxtest::control<QCheckBox>(form, QString::fromLatin1(name));
    }
};

TEST_F(FirmenDatenTest, EditModeShowsTheRowAndSavesEveryFieldTrimmed)
{
    // The start values are chosen to change on saving: Null texts, a Yes/No column holding 5, one
    // holding 0 and a set CleanUp flag.
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma2=NULL, Land=NULL, VKBrutto=5, EnabledBestand=0, "
                                        "EMailSignatur=?, CleanUp=-1, RSVKActive=0;"),
                         {QStringLiteral("Mit freundlichen Grüßen\r\n<#USER#>")});
    auto form = open(0);
    EXPECT_EQ(field(form.get(), "sevFirma1")->text(), QStringLiteral("Feinkost Sonnenschein"));
    // A Null column appears as empty text, not as a marker.
    EXPECT_EQ(field(form.get(), "sevFirma2")->text(), QString());
    EXPECT_EQ(field(form.get(), "sevUstID")->text(), QStringLiteral("DE123456789"));
    EXPECT_TRUE(field(form.get(), "sevSignatur")->text().endsWith(QStringLiteral("<#USER#>")));
    EXPECT_TRUE(box(form.get(), "chkVKBrutto")->isChecked()); // any value but 0
    EXPECT_FALSE(box(form.get(), "chkEnabledBestand")->isChecked());

    // The blanks around this text and the IBAN must be gone in the database.
    field(form.get(), "sevFirma2")->setText(QStringLiteral("  Filiale Nord  "));
    field(form.get(), "sevIBAN")->setText(QStringLiteral(" DE02120300000000202051 "));
    box(form.get(), "chkEnabledBestand")->setChecked(true);
    vyxtest::click(form.get(), QStringLiteral("cmdOK"));

    EXPECT_TRUE(gFirmenDatenDlg.bOK);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(column(QStringLiteral("Firma2")), QStringLiteral("Filiale Nord"));
    EXPECT_EQ(column(QStringLiteral("IBAN")), QStringLiteral("DE02120300000000202051"));
    EXPECT_EQ(column(QStringLiteral("Land")), QString()); // empty text, no longer Null
    // The box was not touched, yet saving turns the stored 5 into 1, because the form writes the
    // box's state and not the old number.
    EXPECT_EQ(column(QStringLiteral("VKBrutto")), QStringLiteral("1"));
    EXPECT_EQ(column(QStringLiteral("EnabledBestand")), QStringLiteral("1"));
    // The flag was set to -1 above; saving clears it.
    EXPECT_FALSE(flag(QStringLiteral("CleanUp")));
    // An ordinary save leaves the RKSV switch alone. It has its own path through the check box.
    EXPECT_EQ(column(QStringLiteral("RSVKActive")), QStringLiteral("0"));
    EXPECT_EQ(protokoll(),
              QStringList{QStringLiteral("Firmendaten|Datensatzänderung|Die Stammdaten der Firma wurden verändert")});
    // The closing re-read the row: the program sees the saved values at once.
    EXPECT_EQ(gFirmenDaten->Fields(QStringLiteral("Firma2")).Value().toString(), QStringLiteral("Filiale Nord"));
}

// Every field shows the longest value of its kind whole, at the form's size and at its least:
// the phone and fax numbers their column's 20 characters, the IBAN its 22 characters as they
// are printed in groups, the bank codes, the VAT number.
TEST_F(FirmenDatenTest, EveryFieldShowsTheLongestValueOfItsKindAtItsSizeAndAtItsLeast)
{
    auto form = open(0);
    const struct
    {
        const char *name;
        const char *text;
    } values[] = {
        {"sevFirma1", "Müller & Söhne Feinkost"}, {"sevStrasse", "Lindenstraße 12"},
        {"sevPLZ", "80333"},                      {"sevOrt", "München"},
        {"sevTelefon", "+49 (0)89 12345-6789"},   {"sevTelefax", "+49 (0)89 12345-6790"},
        {"sevUstID", "DE123456789"},              {"sevBank", "Stadtsparkasse München"},
        {"sevBLZ", "701 500 00"},                 {"sevKontoNr", "1234567890"},
        {"sevIBAN", "DE89 3704 0044 0532 0130 00"}, {"sevBIC", "SSKMDEMMXXX"},
    };
    for (const auto &v : values) {
        CaptionEdit *edit = field(form.get(), v.name);
        ASSERT_NE(edit, nullptr) << v.name;
        edit->setText(QString::fromUtf8(v.text));
        // The text must come back uncut, so a length limit in the field fails here and is not
        // mistaken for a layout problem.
        EXPECT_EQ(edit->text(), QString::fromUtf8(v.text)) << v.name;
    }
    // Measured only after the loop, with all the listed fields filled at the same time.
    vyxtest::ExpectTextsWholeAtSizeAndLeast(form.get(), form->size(), "Firmendaten");
}

// An Italian IBAN typed in the groups its bank prints and a phone number with its extension are
// typed key by key and stored whole, as the receipt and the invoice print them.
TEST_F(FirmenDatenTest, ALongIbanAndPhoneNumberTypedInTheirGroupsAreStoredWhole)
{
    auto form = open(0);
    const struct
    {
        const char *name;
        const char *column;
        const char *typed;
    } typed[] = {
        {"sevIBAN", "IBAN", "IT60 X054 2811 1010 0000 0123 456"},
        {"sevTelefon", "Telefon", "+49 (0) 89 / 1234 5678-90"},
        {"sevTelefax", "Telefax", "+49 (0) 89 / 1234 5678-99"},
    };
    for (const auto &t : typed) {
        CaptionEdit *edit = field(form.get(), t.name);
        // Clears the loaded value first; otherwise the keys would be added to it.
        edit->setText(QString());
        // The keys go to the inner editor and so pass its own input handling, which setting the
        // text from code could bypass.
        QTest::keyClicks(edit->editorWidget(), QString::fromUtf8(t.typed));
        EXPECT_EQ(edit->text(), QString::fromUtf8(t.typed)) << t.name;
    }
    vyxtest::click(form.get(), QStringLiteral("cmdOK"));
    EXPECT_TRUE(gFirmenDatenDlg.bOK);
    // The field kept the text, but the column could still shorten or reformat it, so the stored
    // value is compared as well.
    for (const auto &t : typed)
        EXPECT_EQ(column(QString::fromLatin1(t.column)), QString::fromUtf8(t.typed)) << t.column;
}

TEST_F(FirmenDatenTest, NewRowModeRefusesEachMissingFieldInTurnThenCreatesTheRow)
{
    // Must come before open(), so that the form starts without a company row.
    emptyCompanyTable();
    auto form = open(-1);
    for (const char *name : {"sevFirma1", "sevStrasse", "sevPLZ", "sevOrt", "sevUstID", "sevSignatur"})
        EXPECT_TRUE(field(form.get(), name)->text().isEmpty()) << name;
    // Both boxes start checked for a new company. One is cleared later and one is left, to show
    // that the state is saved and not a fixed value.
    EXPECT_TRUE(box(form.get(), "chkVKBrutto")->isChecked());
    EXPECT_TRUE(box(form.get(), "chkEnabledBestand")->isChecked());

    struct Step
    {
        const char *field;
        const char *message;
        const char *text; // typed before the next Speichern
    };
    // The order is the order in which the form checks its fields. Each round fills just the field
    // that was refused, so the next save stops at the next one: the first save names the company
    // name, the second the street, and after five refusals the sixth save goes through.
    const Step steps[] = {
        {"sevFirma1", "Sie müssen ein Namen für Ihre Firma eingeben.", " Bäckerei Korn "},
        {"sevStrasse", "Sie müssen eine Strasse eingeben.", "Lindenweg 2"},
        {"sevPLZ", "Sie müssen eine PLZ eingeben.", "1010"},
        {"sevOrt", "Sie müssen einen Ort eingeben.", "Wien"},
        {"sevUstID", "Sie müssen Ihre Ust-ID oder Steuernummer eingeben.", "ATU12345678"},
    };
    field(form.get(), "sevFirma1")->setText(QStringLiteral("   ")); // blanks only count as empty
    for (const Step &step : steps) {
        SCOPED_TRACE(step.field);
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(step.message), platform::ui::vbOK);
        vyxtest::click(form.get(), QStringLiteral("cmdOK"));
        EXPECT_EQ(dialogs.requests().back().style, platform::ui::vbOKOnly | platform::ui::vbInformation);
        // The refusal also puts the cursor into the missing field.
        EXPECT_TRUE(field(form.get(), step.field)->editorWidget()->hasFocus());
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(gFirmenDatenDlg.bOK);
        // A refused save must not leave a partly filled row behind.
        EXPECT_EQ(startuptest::firstValue(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbFirmenDaten;")),
                  QStringLiteral("0"));
        field(form.get(), step.field)->setText(QString::fromUtf8(step.text));
    }
    box(form.get(), "chkVKBrutto")->setChecked(false);
    vyxtest::click(form.get(), QStringLiteral("cmdOK"));

    EXPECT_TRUE(gFirmenDatenDlg.bOK);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(startuptest::firstValue(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbFirmenDaten;")),
              QStringLiteral("1"));
    // Typed with a blank on each side and stored without them.
    EXPECT_EQ(column(QStringLiteral("Firma1")), QStringLiteral("Bäckerei Korn"));
    EXPECT_EQ(column(QStringLiteral("Firma2")), QString());
    EXPECT_EQ(column(QStringLiteral("SPVersion")), QStringLiteral("8"));
    // A new row starts with -1, which the form shows as not activated; only 1 counts as activated,
    // as the RKSV cases below show.
    EXPECT_EQ(column(QStringLiteral("RSVKActive")), QStringLiteral("-1"));
    EXPECT_EQ(column(QStringLiteral("VKBrutto")), QStringLiteral("0"));
    EXPECT_EQ(column(QStringLiteral("EnabledBestand")), QStringLiteral("1"));
    EXPECT_EQ(protokoll().size(), 1);
}

TEST_F(FirmenDatenTest, AbbrechenAndEscCloseWithoutSavingInBothModes)
{
    struct Case
    {
        short mode;
        bool escape;
    };
    // Both ways of cancelling are tried in both modes. The company row stays in place for mode -1
    // too, so a wrongly created row would show up in the row count.
    for (const Case c : {Case{0, false}, Case{0, true}, Case{-1, false}, Case{-1, true}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.escape ? " Esc" : " Abbrechen"));
        const QString before = column(QStringLiteral("Firma1"));
        const QString rows = startuptest::firstValue(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbFirmenDaten;"));
        auto form = open(c.mode);
        gFirmenDatenDlg.bOK = true; // whatever the caller left, cancelling reports False
        // Fills all the required fields, so a save triggered by mistake would succeed and be
        // noticed instead of being refused.
        for (const char *name : {"sevFirma1", "sevStrasse", "sevPLZ", "sevOrt", "sevUstID"})
            field(form.get(), name)->setText(QStringLiteral("Geändert"));
        if (c.escape)
            QTest::keyClick(field(form.get(), "sevFirma1")->editorWidget(), Qt::Key_Escape);
        else
            vyxtest::click(form.get(), QStringLiteral("cmdCancel"));
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(gFirmenDatenDlg.bOK);
        EXPECT_EQ(column(QStringLiteral("Firma1")), before);
        EXPECT_EQ(startuptest::firstValue(*gConnection, QStringLiteral("SELECT COUNT(*) FROM tbFirmenDaten;")), rows);
    }
    // Enter in a field never saves: there is no default button.
    auto form = open(0);
    field(form.get(), "sevFirma1")->setText(QStringLiteral("Neu"));
    QTest::keyClick(field(form.get(), "sevFirma1")->editorWidget(), Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(column(QStringLiteral("Firma1")), QStringLiteral("Feinkost Sonnenschein"));
    // Covers the four cancelled forms above as well, since the protocol is not emptied in between.
    EXPECT_TRUE(protokoll().isEmpty());
}

TEST_F(FirmenDatenTest, RksvBoxFollowsCountryModeAndStoredState)
{
    struct Case
    {
        const char *country;
        short mode;
        int stored;
        bool visible;
        bool enabled;
        bool checked;
    };
    // The country decides only the visibility, in either case of letters: "at" and "AT" both show
    // the box. The stored value decides the rest: 0 and -1 give an unchecked box that can be
    // clicked, 1 gives a checked and locked one. With no country and a stored 1, the box is hidden
    // but still checked and locked.
    const Case cases[] = {
        {"at", 0, 0, true, true, false},  {"AT", 0, -1, true, true, false}, {"AT", 0, 1, true, false, true},
        {"DE", 0, 0, false, true, false}, {"", 0, 1, false, false, true},
        // Before the company row exists there is nothing to activate.
        {"AT", -1, 0, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.country << " mode " << c.mode << " stored " << c.stored);
        gCountryCode = QString::fromLatin1(c.country);
        // gFirmenDaten is not queried again here, so the form itself has to pick up the new value
        // when it opens.
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET RSVKActive=?;"), {c.stored});
        auto form = open(c.mode);
        QCheckBox *rksv = box(form.get(), "chkRKSVAktiv");
        // isVisible() is true only when the form is shown as well, which open() has done.
        EXPECT_EQ(rksv->isVisible(), c.visible);
        EXPECT_EQ(rksv->isEnabled(), c.enabled);
        EXPECT_EQ(rksv->isChecked(), c.checked);
        // Loading never asks the activation question (an unexpected box would fail).
        EXPECT_EQ(dialogs.requests().size(), 0u);
    }
}

TEST_F(FirmenDatenTest, RksvActivationStoresOnlyTheSwitchAndCloses)
{
    gCountryCode = QStringLiteral("AT");
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET RSVKActive=0;"));
    auto form = open(0);
    QCheckBox *rksv = box(form.get(), "chkRKSVAktiv");
    // Left unsaved on purpose: activation must write the switch but not this name.
    field(form.get(), "sevFirma1")->setText(QStringLiteral("Nicht gespeichert"));

    const QString question =
        QStringLiteral("ACHTUNG:Für Österreich ist eine technische Sicherheitseinrichtung nach RKSV mit Fiskalhardware "
                       "(USB Smartcard Reader, RK Chip-Signaturkarte) nötig.\r\n\r\nOhne diese kann die Kassensoftware "
                       "nur eingeschränkt benutzt werden.\r\n\r\nWICHTIG:\r\nDieser Vorgang kann nach Aktivierung der "
                       "technischen Sicherheiteinrichtung nicht rückgängig gemacht werden.\r\n\r\nMöchten Sie die "
                       "technische Sicherheitseinrichtung jetzt aktivieren?");
    // Answering No must leave the form open, the box unchecked and the column at 0.
    dialogs.expectMessage(QStringLiteral("RKSV Sichereitseinrichtung"), question, platform::ui::vbNo);
    rksv->click();
    EXPECT_EQ(dialogs.requests().back().text, question);
    // The second button, No, is the default, so pressing Enter does not start a step that cannot
    // be undone.
    EXPECT_EQ(dialogs.requests().back().style,
              platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2);
    EXPECT_FALSE(rksv->isChecked());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(column(QStringLiteral("RSVKActive")), QStringLiteral("0"));

    // Both boxes are scripted before the click because one click raises them in turn. The full
    // question was compared above, so its beginning is enough here.
    dialogs.expectMessage(QStringLiteral("RKSV Sichereitseinrichtung"), QStringLiteral("ACHTUNG:"), platform::ui::vbYes);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die RKSV Sicherheitseinrichtung wurde aktiviert. Bitte starten Sie Ihre "
                                         "Kassensoftware neu, damit die Änderungen wirksam werden."),
                          platform::ui::vbOK);
    rksv->click();
    EXPECT_FALSE(form->isVisible());
    // Written at once, without Speichern. The company name below is still the old one, so the
    // typed text was dropped.
    EXPECT_EQ(column(QStringLiteral("RSVKActive")), QStringLiteral("1"));
    EXPECT_EQ(column(QStringLiteral("Firma1")), QStringLiteral("Feinkost Sonnenschein"));
    EXPECT_FALSE(gFirmenDatenDlg.bOK); // as the caller left it
    EXPECT_TRUE(protokoll().isEmpty());
}

TEST_F(FirmenDatenTest, FailedSaveCancelsTheRowEditAndStaysOpen)
{
    auto form = open(0);
    // Another station renames the company while the form is open: this save must not
    // overwrite it.
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1='Andere Station';"));
    // The form still works from the name it read before the other station's change, so the update
    // no longer finds the row as it was.
    field(form.get(), "sevFirma1")->setText(QStringLiteral("Neuer Name"));
    dialogs.expectMessage(QStringLiteral("frmFirmenDaten.cmdOK_Click"), platform::ui::vbOK);
    vyxtest::click(form.get(), QStringLiteral("cmdOK"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(gFirmenDatenDlg.bOK);
    // The recordset is shared by the program. An edit left pending would get in the way of its
    // next use.
    EXPECT_EQ(gFirmenDaten->EditMode(), ado::adEditNone);
    EXPECT_EQ(column(QStringLiteral("Firma1")), QStringLiteral("Andere Station"));
    EXPECT_TRUE(protokoll().isEmpty());
}

TEST_F(FirmenDatenTest, TouchInputOpensTheDialogOfTheFieldsKind)
{
    auto keyboard = std::make_shared<commontest::FakeKelvane>();
    // Set before the form opens. keyboard stays as the typed pointer to the same object, through
    // which the test reads the calls.
    gKelvane = keyboard;
    auto form = open(0);
    auto *button = vyxtest::control<platform::ui::Button>(form.get(), QStringLiteral("cmdKelvane"));

    struct Case
    {
        const char *field;
        const char *dialog;
    };
    // Bank code and account number get the numeric dialog, the multi-line signature the extended
    // text dialog, and the others the plain one. The postal code counts as text.
    const Case cases[] = {
        {"sevFirma1", "ShowTextDialog"},    {"sevPLZ", "ShowTextDialog"},       {"sevBLZ", "ShowNumericDialog"},
        {"sevKontoNr", "ShowNumericDialog"}, {"sevSignatur", "ShowTextDialogEx"}, {"sevBIC", "ShowTextDialog"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        CaptionEdit *edit = field(form.get(), c.field);
        // The focus makes the button appear and tells the form which field the input belongs to.
        edit->SetFocus();
        QApplication::processEvents();
        EXPECT_TRUE(button->isVisible());
        keyboard->dialogs.clear();
        // Starts as true, so the false expected below has to come from the form. entered is the
        // text the fake hands back.
        keyboard->decimalVisible = true;
        keyboard->entered = ado::Variant(QStringLiteral("123"));
        emit edit->InputRequest(0, 0); // the field's own touch request
        EXPECT_EQ(keyboard->dialogs, QStringList{QString::fromLatin1(c.dialog)});
        EXPECT_FALSE(keyboard->decimalVisible);
        EXPECT_EQ(edit->text(), QStringLiteral("123"));
    }
    // A check box leaves the button where it was; Speichern's focus takes it away.
    box(form.get(), "chkVKBrutto")->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(button->isVisible());
    // Moving to Speichern ends field input, unlike moving to a check box.
    vyxtest::control<QWidget>(form.get(), QStringLiteral("cmdOK"))->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(button->isVisible());

    // Without the component the button never shows and a touch request does nothing.
    gKelvane.reset();
    auto plain = open(0);
    auto *plainButton = vyxtest::control<platform::ui::Button>(plain.get(), QStringLiteral("cmdKelvane"));
    field(plain.get(), "sevBLZ")->SetFocus();
    QApplication::processEvents();
    EXPECT_FALSE(plainButton->isVisible());
    // Called directly because the hidden button cannot be clicked. The field stays empty: the 123
    // entered earlier was never saved.
    plain->cmdKelvane_Click();
    EXPECT_EQ(field(plain.get(), "sevBLZ")->text(), QString());
}

} // namespace
