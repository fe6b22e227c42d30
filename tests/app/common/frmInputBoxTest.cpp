/*
 * Tests an input dialog whose caption, texts, input type and preset all come from the global
 * gInputBox, and which writes the accepted value and bOK back into it. Each test fills the record,
 * constructs the dialog, acts on it inside execDriven and then reads the record again. The type
 * number decides the field format, when the field's own button appears, what counts as empty and
 * which type the value comes back in. A fake behind gKelvane stands in for touch input, and
 * scripted message boxes answer the refusals.
 */
#include "common/frmInputBox.h"

#include "common/Globals.h"

#include "FakeKelvane.h"
#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <WizardPane.h>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;

class frmInputBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gInputBox = InputBoxRecord();
        gInputBox.Caption = QStringLiteral("Verbuchen");
        gInputBox.Title = QStringLiteral("Zahlungeingang verbuchen...");
        gInputBox.Description = QStringLiteral("Geben Sie das Datum ein, an dem die Zahlung erfasst wurde.");
        gInputBox.FieldCaption = QStringLiteral("Datum");
        // Type 2 is the date format, so the preset below is a QDate and shows as "05.03.2026".
        gInputBox.InputType = 2;
        gInputBox.Value = ado::Variant(QDate(2026, 3, 5));
    }
    void TearDown() override
    {
        // Both globals outlive the test. A fake left in gKelvane would make the touch button
        // appear in tests that expect none.
        gKelvane.reset();
        gInputBox = InputBoxRecord();
    }

    static CaptionEdit *field(QWidget *dialog) { return vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevEingabe")); }

    vyxtest::ScriptedDialogs dialogs;
};

TEST_F(frmInputBoxTest, LoadShowsTheRecord)
{
    frmInputBox dialog;
    EXPECT_EQ(dialog.windowTitle(), "Verbuchen");
    const auto *pane = vyxtest::control<VyxWizardControls::WizardPane>(&dialog, QStringLiteral("wizPane"));
    EXPECT_EQ(pane->HeaderTitle(), "Zahlungeingang verbuchen...");
    EXPECT_EQ(pane->HeaderDescription(), "Geben Sie das Datum ein, an dem die Zahlung erfasst wurde.");
    EXPECT_EQ(field(&dialog)->caption(), "Datum");
    EXPECT_EQ(field(&dialog)->format(), CaptionEdit::FormatDate);
    EXPECT_EQ(field(&dialog)->text(), "05.03.2026");
    // The dialog has not been shown, so isVisible() would be False for every child. isVisibleTo()
    // tells whether the button would appear together with the dialog.
    EXPECT_FALSE(vyxtest::control<QWidget>(&dialog, QStringLiteral("cmdKelvane"))->isVisibleTo(&dialog));
    EXPECT_EQ(vyxtest::control<platform::ui::Button>(&dialog, QStringLiteral("cmdOK"))->text(), "&OK");
    EXPECT_EQ(vyxtest::control<platform::ui::Button>(&dialog, QStringLiteral("cmdCancel"))->text(), "A&bbrechen");

    // The field's own button follows bShowButton for numbers, dates and the two file formats only;
    // bDecimals widens numbers to nine decimals.
    struct Case
    {
        qint32 type;
        bool showButton;
        bool decimals;
        bool buttonShown;
        int expectedDecimals;
    };
    // Type 1 with bShowButton shows the button and two decimals; with bDecimals instead it has no
    // button and nine decimals. Types 0 and 4 show no button although bShowButton is True.
    const Case cases[] = {
        {0, true, false, false, 0}, {1, true, false, true, 2}, {1, false, true, false, 9}, {2, true, false, true, 0},
        {4, true, true, false, 0},  {10, true, false, true, 0}, {11, false, false, false, 0},
    };
    for (const Case &c : cases) {
        gInputBox.InputType = c.type;
        gInputBox.bShowButton = c.showButton;
        gInputBox.bDecimals = c.decimals;
        // The date preset from SetUp would not fit the other types, so each case starts without a
        // value.
        gInputBox.Value = ado::Variant();
        // A new dialog per case is needed because the record is read while the dialog is being
        // built.
        frmInputBox next;
        EXPECT_EQ(field(&next)->showButton(), c.buttonShown) << c.type;
        EXPECT_EQ(field(&next)->format(), c.type);
        // Decimals are checked for type 1 only; the zeros in the other rows are not compared.
        if (c.type == 1) {
            EXPECT_EQ(field(&next)->decimals(), c.expectedDecimals);
        }
    }
}

TEST_F(frmInputBoxTest, EmptyValuesAreRefusedAndTheDialogStaysOpen)
{
    struct Case
    {
        qint32 type;
        QString typed;
    };
    // Blanks count as empty for text, and "31.02." is refused like an empty date because no such
    // day exists.
    const Case cases[] = {{0, "   "}, {2, ""}, {2, "31.02."}, {1, ""}};
    for (const Case &c : cases) {
        gInputBox.InputType = c.type;
        gInputBox.Value = ado::Variant();
        gInputBox.bOK = false;
        frmInputBox dialog;
        // The answer has to be scripted before cmdOK_Click(), which raises the message box from
        // within the call.
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen ein gültigen Wert eingeben."),
                              platform::ui::vbOK);
        bool stayedOpen = false;
        bool focused = false;
        vyxtest::execDriven(dialog, [&](QDialog &d) {
            field(&d)->setText(c.typed);
            dialog.cmdOK_Click();
            // Pending events are run first so that a close or a change of focus triggered by the
            // click has taken effect before both are read.
            QCoreApplication::processEvents();
            stayedOpen = d.isVisible();
            focused = field(&d)->editorWidget()->hasFocus();
            // The refused OK leaves the modal loop running, so Cancel is what lets execDriven
            // return. The findings are kept in locals and checked after that.
            vyxtest::click(&d, QStringLiteral("cmdCancel"));
        });
        EXPECT_TRUE(stayedOpen) << c.type;
        EXPECT_TRUE(focused) << c.type;
        EXPECT_EQ(dialogs.requests().back().style, platform::ui::vbOKOnly | platform::ui::vbInformation);
        EXPECT_FALSE(gInputBox.bOK);
    }
}

TEST_F(frmInputBoxTest, OkTakesTheTypedValueAndCancelKeepsThePreset)
{
    struct Case
    {
        qint32 type;
        QString typed;
        ado::Variant expected;
    };
    // Input follows German notation: "12,75" becomes the double 12.75, and "7.3.2026" is read
    // without leading zeros. Type 4 hands back a whole number, type 1 a double.
    const Case cases[] = {
        {0, "Tagesgeschäft", ado::Variant(QStringLiteral("Tagesgeschäft"))},
        {1, "12,75", ado::Variant(12.75)},
        {2, "7.3.2026", ado::Variant(QDate(2026, 3, 7))},
        {4, "4711", ado::Variant(4711)},
    };
    for (const Case &c : cases) {
        gInputBox.InputType = c.type;
        gInputBox.Value = ado::Variant();
        gInputBox.bOK = false;
        frmInputBox dialog;
        const int result = vyxtest::execDriven(dialog, [&](QDialog &d) {
            field(&d)->setText(c.typed);
            vyxtest::click(&d, QStringLiteral("cmdOK"));
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_TRUE(gInputBox.bOK) << c.type;
        EXPECT_TRUE(gInputBox.Value == c.expected) << c.type << " " << gInputBox.Value.toString().toStdString();
    }

    // Cancel and Esc: bOK False, the preset stays.
    for (const bool byEscape : {false, true}) {
        gInputBox.InputType = 0;
        gInputBox.Value = ado::Variant(QStringLiteral("Vorgabe"));
        // Starting from True proves that Cancel and Esc each write False themselves.
        gInputBox.bOK = true;
        frmInputBox dialog;
        vyxtest::execDriven(dialog, [&](QDialog &d) {
            // The typed text must differ from the preset, otherwise an unwanted takeover would go
            // unnoticed.
            field(&d)->setText(QStringLiteral("geändert"));
            if (byEscape)
                QTest::keyClick(field(&d)->editorWidget(), Qt::Key_Escape);
            else
                vyxtest::click(&d, QStringLiteral("cmdCancel"));
        });
        EXPECT_FALSE(gInputBox.bOK) << byEscape;
        EXPECT_EQ(gInputBox.Value.toString(), "Vorgabe");
    }

    // The window's close box leaves bOK as the caller set it.
    gInputBox.bOK = true;
    frmInputBox closed;
    // close() takes neither the OK nor the Cancel path, so a caller who presets True still finds
    // True afterwards.
    vyxtest::execDriven(closed, [](QDialog &d) { d.close(); });
    EXPECT_TRUE(gInputBox.bOK);
}

TEST_F(frmInputBoxTest, DigitsTypedOverThePresetAreTaken)
{
    // The opening float and an order quantity: the dialog opens with the preset, the user
    // types into the field that has the focus and confirms with Enter.
    struct Case
    {
        qint32 type;
        bool decimals;
        ado::Variant preset;
        QString typed;
        ado::Variant expected;
    };
    // Typing must replace the preset instead of adding to it: "12" over a preset of 1 has to give
    // 12, not 112 or 121.
    const Case cases[] = {
        {1, false, ado::Variant(0), "150", ado::Variant(150.0)},
        {1, false, ado::Variant(1.0), "12", ado::Variant(12.0)},
        {1, true, ado::Variant(1.0), "2,5", ado::Variant(2.5)},
    };
    for (const Case &c : cases) {
        gInputBox.InputType = c.type;
        gInputBox.bDecimals = c.decimals;
        gInputBox.Value = c.preset;
        gInputBox.bOK = false;
        frmInputBox dialog;
        vyxtest::execDriven(dialog, [&](QDialog &d) {
            // Focus arrives asynchronously after the dialog is shown, and keys sent earlier could
            // miss the field, so the test waits for it.
            EXPECT_TRUE(QTest::qWaitFor([&d] { return field(&d)->editorWidget()->hasFocus(); }));
            QWidget *typing = QApplication::focusWidget();
            ASSERT_EQ(typing, field(&d)->editorWidget());
            // Single key strokes are used because setText() would replace the content anyway and
            // hide whether the preset was selected.
            QTest::keyClicks(typing, c.typed);
            vyxtest::click(&d, QStringLiteral("cmdOK"));
        });
        EXPECT_TRUE(gInputBox.bOK) << c.typed.toStdString();
        EXPECT_TRUE(gInputBox.Value == c.expected) << c.typed.toStdString() << " " << gInputBox.Value.toString().toStdString();
    }
}

TEST_F(frmInputBoxTest, TouchInputForTextAndNumbersNotForDates)
{
    // The test keeps its own pointer to the fake, so it can set the next entry and read the calls
    // while the dialog reaches the same object through gKelvane.
    const auto fake = std::make_shared<commontest::FakeKelvane>();
    gKelvane = fake;

    // A date: focusing the field offers no touch button, and its click does nothing.
    {
        frmInputBox dialog;
        auto *button = vyxtest::control<platform::ui::Button>(&dialog, QStringLiteral("cmdKelvane"));
        vyxtest::execDriven(dialog, [&](QDialog &d) {
            field(&d)->SetFocus();
            QCoreApplication::processEvents();
            EXPECT_FALSE(button->isVisible());
            // The handler is called directly since the hidden button cannot be clicked. It has to
            // check the type itself, which the empty list of dialogs confirms.
            dialog.cmdKelvane_Click();
            vyxtest::click(&d, QStringLiteral("cmdCancel"));
        });
        EXPECT_TRUE(fake->dialogs.isEmpty());
    }

    // Text: the button lies over the caption while the field has the focus; OK's focus takes it away.
    struct Case
    {
        qint32 type;
        QString dialogShown;
        ado::Variant entered;
        QString expectedText;
    };
    // The entered value goes through the field's format: 3.5 shows as "3,50" for type 1, while 12
    // stays "12" for type 4.
    const Case cases[] = {
        {0, "ShowTextDialog", ado::Variant(QStringLiteral("Kaffee")), "Kaffee"},
        {1, "ShowNumericDialog", ado::Variant(3.5), "3,50"},
        {4, "ShowNumericDialog", ado::Variant(12), "12"},
    };
    for (const Case &c : cases) {
        gInputBox.InputType = c.type;
        gInputBox.Value = ado::Variant();
        gInputBox.FieldCaption = QStringLiteral("Bezeichnung");
        fake->entered = c.entered;
        // Set to True so that the False expected at the end must have been written in the course
        // of the case.
        fake->decimalVisible = true;
        frmInputBox dialog;
        auto *button = vyxtest::control<platform::ui::Button>(&dialog, QStringLiteral("cmdKelvane"));
        vyxtest::execDriven(dialog, [&](QDialog &d) {
            CaptionEdit *edit = field(&d);
            edit->SetFocus();
            QCoreApplication::processEvents();
            EXPECT_TRUE(button->isVisible()) << c.type;
            // While the field has the focus the button is its child, so the geometry below is
            // relative to the field and starts at 0, 0.
            EXPECT_EQ(button->parentWidget(), edit);
            EXPECT_EQ(button->caption(), "Bezeichnung");
            EXPECT_EQ(button->geometry(), QRect(0, 0, edit->captionWidth(), edit->height()));
            button->click();
            EXPECT_EQ(edit->text(), c.expectedText) << c.type;
            // The whole entry is selected afterwards, so further typing replaces it.
            EXPECT_EQ(edit->selLength(), c.expectedText.size());
            vyxtest::control<QWidget>(&d, QStringLiteral("cmdOK"))->setFocus();
            QCoreApplication::processEvents();
            EXPECT_FALSE(button->isVisible());
            // Losing the focus hides the button and also gives it back to the dialog as parent.
            EXPECT_EQ(button->parentWidget(), &d);
            vyxtest::click(&d, QStringLiteral("cmdCancel"));
        });
        // The list grows over all the cases, so only its last entry belongs to this one.
        EXPECT_EQ(fake->dialogs.last(), c.dialogShown);
        EXPECT_FALSE(fake->decimalVisible);
    }
}

} // namespace
