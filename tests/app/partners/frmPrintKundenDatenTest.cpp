/*
 * Checks the dialog that asks for a customer's name and address, with the global gPrintKundenDaten
 * as both its input and its output. The fixture stores a partly filled record before a dialog is
 * built and resets it afterwards. The tests look at what is shown, walk through the refusals of
 * OK, try the ways of leaving that must not work, and open the on-screen keyboard through a
 * double. A refused OK and Cancel both leave the record as it was.
 */
#include "PartnersFixture.h"

#include "ModalDriver.h"

#include "common/CKelvane.h"
#include "common/Globals.h"
#include "partners/customerdialogs/frmPrintKundenDaten.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;

CaptionEdit *field(const QWidget *dialog, const char *name)
{
    return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
}

using partnerstest::KeyboardDouble;

class PrintKundenDatenTest : public partnerstest::PartnersTest
{
protected:
    PrintKundenDatenTest()
    {
        // Customers 1 to 5 carry Herr twice and one blank salutation, which shows whether the
        // offered list drops doubles and blanks and sorts the rest.
        qint32 kundenNr = 0;
        for (const char *anrede : {"Herr", "Frau", "", "Firma", "Herr"})
            gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name, Anrede) VALUES (?, 'K', ?);"),
                                 {++kundenNr, QString::fromLatin1(anrede)});
        // The record has neither a name nor a company, so OK would not accept it as it stands. bOK
        // starts as false, so a later true comes from the dialog.
        gPrintKundenDaten = PrintKundenDatenRecord{false,          QStringLiteral("Frau"),   QString(),
                                                   QStringLiteral("Erika"), QString(), QStringLiteral("Marktplatz 3"),
                                                   QStringLiteral("34117"), QStringLiteral("Kassel")};
    }
    ~PrintKundenDatenTest() override { gPrintKundenDaten = PrintKundenDatenRecord{}; }
};

TEST_F(PrintKundenDatenTest, ShowsTheRecordAndOffersTheCustomersSalutations)
{
    // No load method is called and the dialog is not shown: its constructor alone has to fill the
    // boxes.
    frmPrintKundenDaten dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kundendaten"));
    const std::pair<const char *, const char *> shown[] = {{"sevAnrede", "Frau"}, {"sevVorname", "Erika"},
                                                           {"sevName", ""},       {"sevFirma", ""},
                                                           {"sevStrasse", "Marktplatz 3"}, {"sevPLZ", "34117"},
                                                           {"sevOrt", "Kassel"}};
    for (const auto &[name, text] : shown)
        EXPECT_EQ(field(&dialog, name)->text(), QString::fromUtf8(text)) << name;
    const std::pair<const char *, int> lengths[] = {{"sevAnrede", 30},  {"sevVorname", 50}, {"sevName", 50},
                                                    {"sevFirma", 100},  {"sevStrasse", 100}, {"sevPLZ", 10},
                                                    {"sevOrt", 100}};
    for (const auto &[name, length] : lengths)
        EXPECT_EQ(field(&dialog, name)->maxLength(), length) << name;
    CaptionEdit *anrede = field(&dialog, "sevAnrede");
    QStringList offered;
    for (int i = 0; i < anrede->ListCount(); ++i)
        offered << anrede->List(i);
    EXPECT_EQ(offered, (QStringList{"Firma", "Frau", "Herr"}));
    // isHidden() is asked because the dialog itself is not on screen, where isVisible() would be
    // false for any widget in it.
    EXPECT_TRUE(vyxtest::control<QWidget>(&dialog, QStringLiteral("cmdKelvane"))->isHidden());
}

TEST_F(PrintKundenDatenTest, RefusesOneMissingEntryAtATimeAndHandsTheAddressBackTrimmed)
{
    struct Entry
    {
        const char *field;
        const char *text;
    };
    // These entries overwrite the address from the record. Some are blanks and some empty, and
    // both must count as missing.
    const std::vector<Entry> blanks = {{"sevName", "  "}, {"sevFirma", ""}, {"sevStrasse", " "}, {"sevPLZ", ""},
                                       {"sevOrt", "  "}};
    // What each OK meets, in order, as the entries are filled in one by one.
    struct Step
    {
        Entry fill;
        const char *message; // nullptr: accepted
        const char *focus;
    };
    // The checks go in the order name or company, street, postcode, town, and stop at the first
    // gap, so each step fills one gap and meets the next. The company alone settles the first
    // check; the name stays blank to the end.
    const Step steps[] = {
        {{"sevVorname", " Max "}, "Sie müssen ein Namen oder Firma für diesen Kunden eingeben.", "sevName"},
        {{"sevFirma", "  Musterbau GmbH "}, "Sie müssen eine Strasse für diesen Kunden eingeben.", "sevStrasse"},
        {{"sevStrasse", " Hauptstr. 1"}, "Sie müssen eine PLZ für diesen Kunden eingeben.", "sevPLZ"},
        {{"sevPLZ", "12345 "}, "Sie müssen ein Ort für diesen Kunden eingeben.", "sevOrt"},
        {{"sevOrt", " Musterort "}, nullptr, nullptr},
    };
    // The messages are queued in step order before the dialog runs. The last step has none, since
    // its OK is accepted.
    for (const Step &s : steps) {
        if (s.message)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(s.message), platform::ui::vbOK);
    }
    frmPrintKundenDaten dialog;
    // The lambda works inside the modal run, so the checks after this call see the record as the
    // closed dialog left it.
    vyxtest::execDriven(dialog, [&](QDialog &d) {
        for (const Entry &b : blanks)
            field(&d, b.field)->setText(QString::fromUtf8(b.text));
        for (const Step &s : steps) {
            SCOPED_TRACE(s.fill.field);
            field(&d, s.fill.field)->setText(QString::fromUtf8(s.fill.text));
            vyxtest::click(&d, QStringLiteral("cmdOK"));
            // The accepted OK has closed the dialog, so the checks for a refusal below no longer
            // apply.
            if (!s.message)
                break;
            EXPECT_TRUE(d.isVisible());
            EXPECT_FALSE(gPrintKundenDaten.bOK);
            // The box already holds Max, so Erika in the record shows that a refused OK copies
            // nothing, not even entries that are in order.
            EXPECT_EQ(gPrintKundenDaten.Vorname, QStringLiteral("Erika")) << "the record stays as it was";
            QApplication::processEvents();
            // A CaptionEdit contains an inner editor, so the focus may lie on the box itself or on
            // a widget inside it.
            EXPECT_TRUE(field(&d, s.focus)->hasFocus() || field(&d, s.focus)->isAncestorOf(QApplication::focusWidget()));
        }
    });
    EXPECT_TRUE(gPrintKundenDaten.bOK);
    // Only the outer blanks go: " Hauptstr. 1" keeps its inner one. The name typed as two blanks
    // comes back empty, which == treats like a null QString. The salutation was not touched and
    // returns as given.
    const PrintKundenDatenRecord &r = gPrintKundenDaten;
    EXPECT_EQ(r.Anrede, QStringLiteral("Frau"));
    EXPECT_EQ(r.Vorname, QStringLiteral("Max"));
    EXPECT_EQ(r.Name, QString());
    EXPECT_EQ(r.Firma, QStringLiteral("Musterbau GmbH"));
    EXPECT_EQ(r.Strasse, QStringLiteral("Hauptstr. 1"));
    EXPECT_EQ(r.PLZ, QStringLiteral("12345"));
    EXPECT_EQ(r.Ort, QStringLiteral("Musterort"));
}

TEST_F(PrintKundenDatenTest, NeitherEnterNorEscNorTheCloseBoxEndIt)
{
    frmPrintKundenDaten dialog;
    const int result = vyxtest::execDriven(dialog, [](QDialog &d) {
        // With this name the street, postcode and town from the record make the entry complete. If
        // Enter did press OK, it would be accepted and the checks below would fail.
        field(&d, "sevName")->setText(QStringLiteral("Mustermann"));
        // Qt has one code for the main Enter key and another for the one on the number pad, so
        // both are tried.
        QTest::keyClick(field(&d, "sevOrt")->editorWidget(), Qt::Key_Return);
        QTest::keyClick(field(&d, "sevOrt")->editorWidget(), Qt::Key_Enter);
        QTest::keyClick(&d, Qt::Key_Escape);
        d.close();
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(gPrintKundenDaten.bOK);
        vyxtest::click(&d, QStringLiteral("cmdCancel"));
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(gPrintKundenDaten.bOK);
    EXPECT_EQ(gPrintKundenDaten.Name, QString()) << "Cancel hands nothing back";
}

TEST_F(PrintKundenDatenTest, TouchInputOpensTheKeypadForThePostcodeOnly)
{
    // The double takes the place of the on-screen keyboard: it notes which kind was asked for and
    // answers with 42.
    auto keyboard = std::make_shared<KeyboardDouble>(QStringLiteral("42"));
    gKelvane = keyboard;
    frmPrintKundenDaten dialog;
    dialog.show();
    auto *button = vyxtest::control<platform::ui::Button>(&dialog, QStringLiteral("cmdKelvane"));
    const std::pair<const char *, const char *> cases[] = {{"sevAnrede", "Text"}, {"sevVorname", "Text"},
                                                           {"sevName", "Text"},   {"sevFirma", "Text"},
                                                           {"sevStrasse", "Text"}, {"sevPLZ", "Numeric"},
                                                           {"sevOrt", "Text"}};
    for (const auto &[name, kind] : cases) {
        SCOPED_TRACE(name);
        field(&dialog, name)->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(button->isVisible());
        // Cleared for each box, so a click that opens nothing cannot pass on the Text left by the
        // box before.
        keyboard->lastDialog.clear();
        button->click();
        EXPECT_EQ(keyboard->lastDialog, QString::fromLatin1(kind));
        EXPECT_EQ(field(&dialog, name)->text(), QStringLiteral("42"));
    }
    // Cancel takes no text, so the keyboard button has to disappear once the focus sits there.
    vyxtest::control<QWidget>(&dialog, QStringLiteral("cmdCancel"))->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(button->isVisible());
    dialog.hide();
}

} // namespace
