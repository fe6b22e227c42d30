/*
 * Checks how the hidden touch button follows the input fields of a dialog and how an entry made in
 * the touch component gets back into its field. A fake component, put into the global gKelvane by
 * install, records the members set on it and plays the user's answer through its entered and
 * confirm values. Those two have to be set before the dialog is shown. A test that skips install
 * covers the program without the component.
 */
#include "common/Globals.h"
#include "common/TouchInput.h"

#include "FakeKelvane.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>

#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace mdlDezuzorurodu50;

namespace {

// A dialog with two touch fields, a plain button and the hidden touch button.
class TouchInputTest : public ::testing::Test
{
protected:
    TouchInputTest()
    {
        auto *layout = new QVBoxLayout(&dialog);
        bezeichnung = new platform::ui::CaptionEdit(&dialog);
        bezeichnung->setObjectName(QStringLiteral("sevBezeichnung"));
        bezeichnung->setCaption(QStringLiteral("Bezeichnung"));
        // The two fields have different caption widths, 90 and 60, so a button that kept its size
        // on moving to the other field would be noticed.
        bezeichnung->setCaptionWidth(90);
        bezeichnung->setMaxLength(50);
        bezeichnung->setText(QStringLiteral("Apfel"));
        menge = new platform::ui::CaptionEdit(&dialog);
        menge->setObjectName(QStringLiteral("sevMenge"));
        menge->setCaption(QStringLiteral("Menge"));
        menge->setCaptionWidth(60);
        menge->setFormat(platform::ui::CaptionEdit::FormatNumber);
        menge->setDecimals(2);
        ok = new platform::ui::Button(QStringLiteral("&OK"), &dialog);
        layout->addWidget(bezeichnung);
        layout->addWidget(menge);
        layout->addWidget(ok);
        kelvane = new platform::ui::Button(QStringLiteral("Kelvane"), &dialog);
        kelvane->setObjectName(QStringLiteral("cmdKelvane"));
        kelvane->hide();
        dialog.resize(400, 200);
        // A child counts as visible only while its window is shown, so without this the visibility
        // checks could not succeed.
        dialog.show();
        gColor = std::make_shared<VyxUtils::CColor>();
    }
    ~TouchInputTest() override
    {
        // Both globals are released after each test; a component left behind would break the test
        // that runs without one.
        gKelvane.reset();
        gColor.reset();
    }

    std::shared_ptr<commontest::FakeKelvane> install()
    {
        auto fake = std::make_shared<commontest::FakeKelvane>();
        // The program and the test share one object, so the test can read what the program set on
        // it.
        gKelvane = fake;
        return fake;
    }

    QDialog dialog;
    platform::ui::CaptionEdit *bezeichnung;
    platform::ui::CaptionEdit *menge;
    platform::ui::Button *ok;
    platform::ui::Button *kelvane;
};

TEST_F(TouchInputTest, WithoutTheComponentTheButtonNeverShows)
{
    // gKelvane is empty here, and each of the four calls has to leave button and field as they
    // are.
    ShowKelvaneButton(kelvane, bezeichnung);
    EXPECT_FALSE(kelvane->isVisible());
    EXPECT_EQ(kelvane->parentWidget(), &dialog);
    GetKelvaneResult(bezeichnung);
    ShowKelvaneDialog(bezeichnung, KelvaneDialog::Text);
    EXPECT_EQ(bezeichnung->text(), "Apfel");
    HideKelvaneButton(kelvane, &dialog);
    EXPECT_FALSE(kelvane->isVisible());
}

TEST_F(TouchInputTest, ButtonTravelsWithTheFocusOverTheCaption)
{
    const auto fake = install();
    ShowKelvaneButton(kelvane, bezeichnung);
    EXPECT_TRUE(kelvane->isVisible());
    EXPECT_EQ(kelvane->parentWidget(), bezeichnung);
    EXPECT_EQ(kelvane->caption(), "Bezeichnung");
    EXPECT_EQ(kelvane->tag(), "sevBezeichnung");
    // The button lies exactly over the caption, from the field's top left corner and at its full
    // height, leaving the input part free.
    EXPECT_EQ(kelvane->geometry(), QRect(0, 0, bezeichnung->captionWidth(), bezeichnung->height()));
    // The component is prepared for the field, each member in its order.
    EXPECT_EQ(fake->calls, (QStringList{"Color", "MaxLength", "FieldName", "ReturnValue"}));
    // Compares the pointers: the component has to get the program's own colour object, not an
    // equal one.
    EXPECT_EQ(fake->color, gColor);
    EXPECT_EQ(fake->maxLength, 50);
    EXPECT_EQ(fake->fieldName, "Bezeichnung");
    EXPECT_EQ(fake->value.toString(), "Apfel");

    ShowKelvaneButton(kelvane, menge);
    EXPECT_EQ(kelvane->parentWidget(), menge);
    EXPECT_EQ(kelvane->caption(), "Menge");
    EXPECT_EQ(kelvane->tag(), "sevMenge");
    EXPECT_EQ(kelvane->width(), menge->captionWidth());

    HideKelvaneButton(kelvane, &dialog);
    EXPECT_FALSE(kelvane->isVisible());
    // Going back to the dialog matters because a Qt parent deletes its children: left in the
    // field, the button would share the field's lifetime.
    EXPECT_EQ(kelvane->parentWidget(), &dialog);
}

TEST_F(TouchInputTest, ConfirmedEntryLandsSelectedAndCancelKeepsTheValue)
{
    const auto fake = install();
    // hasFocus is true only in the active window, so the focus checks below depend on this.
    QApplication::setActiveWindow(&dialog);

    fake->entered = ado::Variant(QStringLiteral("Birne rot"));
    ShowKelvaneDialog(bezeichnung, KelvaneDialog::Text);
    EXPECT_EQ(fake->dialogs, QStringList{"ShowTextDialog"});
    EXPECT_EQ(fake->valueWhenShown.toString(), "Apfel");
    // Left out, the last argument means no decimal key; the numeric call below passes true and
    // expects it.
    EXPECT_FALSE(fake->decimalVisible);
    EXPECT_EQ(bezeichnung->text(), "Birne rot");
    EXPECT_EQ(bezeichnung->selStart(), 0);
    // "Birne rot" has nine characters, so the whole entry is selected and the next key typed
    // replaces it.
    EXPECT_EQ(bezeichnung->selLength(), 9);
    EXPECT_TRUE(bezeichnung->editorWidget()->hasFocus());

    fake->confirm = false;
    fake->entered = ado::Variant(QStringLiteral("verworfen"));
    // Moves the focus away first, so that the check after the cancelled dialog proves it was
    // brought back and had not simply stayed.
    menge->SetFocus();
    ShowKelvaneDialog(bezeichnung, KelvaneDialog::TextEx);
    EXPECT_EQ(fake->dialogs.last(), "ShowTextDialogEx");
    EXPECT_EQ(bezeichnung->text(), "Birne rot");
    EXPECT_TRUE(bezeichnung->editorWidget()->hasFocus());

    fake->confirm = true;
    // Entered as a number and not as text, and read back through value(), which keeps the check
    // independent of the decimal sign in use.
    fake->entered = ado::Variant(2.5);
    ShowKelvaneDialog(menge, KelvaneDialog::Numeric, true);
    EXPECT_EQ(fake->dialogs.last(), "ShowNumericDialog");
    EXPECT_TRUE(fake->decimalVisible);
    EXPECT_DOUBLE_EQ(menge->value().toDouble(), 2.5);
}

} // namespace
