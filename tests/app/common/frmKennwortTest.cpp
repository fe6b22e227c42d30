/*
 * Tests a password dialog that hands its text and an OK flag back through the global gKennwort.
 * The fixture clears that record, the dialog runs modally, and the record is read once the loop
 * has ended. Cancel and OK are the ways out, as Esc and closing the window are ignored.
 */
#include "common/frmKennwort.h"

#include "common/Globals.h"

#include "ModalDriver.h"

#include <CaptionEdit.h>
#include <WizardPane.h>

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;

class frmKennwortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gKennwort.bOK = false;
        gKennwort.Kennwort.clear();
    }
};

TEST_F(frmKennwortTest, MaskedFieldAndOkHandsTheTextOver)
{
    // The empty string is a case of its own: OK accepts it with bOK True, so a caller cannot take
    // an empty Kennwort for a cancelled dialog.
    for (const QString &typed : {QStringLiteral("Geheim 42"), QString()}) {
        // Clears the first round's result, so the second one cannot pass on old values.
        SetUp();
        frmKennwort dialog;
        EXPECT_EQ(dialog.windowTitle(), "Kennwort");
        EXPECT_EQ(vyxtest::control<VyxWizardControls::WizardPane>(&dialog, QStringLiteral("wizPane"))->HeaderTitle(),
                  "Kennwort erforderlich...");
        auto *field = vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevPWD"));
        EXPECT_EQ(field->passwordChar(), "*");
        EXPECT_EQ(field->maxLength(), 50);
        const int result = vyxtest::execDriven(dialog, [&](QDialog &d) {
            field->setText(typed);
            if (auto *line = qobject_cast<QLineEdit *>(field->editorWidget())) {
                EXPECT_NE(line->echoMode(), QLineEdit::Normal);
            }
            vyxtest::click(&d, QStringLiteral("cmdOK"));
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_TRUE(gKennwort.bOK);
        EXPECT_EQ(gKennwort.Kennwort, typed);
    }
}

TEST_F(frmKennwortTest, EscapeAndCloseDoNothingCancelCloses)
{
    gKennwort.bOK = true;
    frmKennwort dialog;
    bool openAfterEscape = false;
    vyxtest::execDriven(dialog, [&](QDialog &d) {
        QTest::keyClick(vyxtest::control<CaptionEdit>(&d, QStringLiteral("sevPWD"))->editorWidget(), Qt::Key_Escape);
        d.close();
        QCoreApplication::processEvents();
        // Visibility is read before Cancel, which closes the dialog in any case.
        openAfterEscape = d.isVisible();
        vyxtest::click(&d, QStringLiteral("cmdCancel"));
    });
    EXPECT_TRUE(openAfterEscape);
    EXPECT_FALSE(gKennwort.bOK);
}

} // namespace
