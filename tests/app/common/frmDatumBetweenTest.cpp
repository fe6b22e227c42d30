/*
 * Drives the date range dialog through the global gDatumBetween, which carries the preset period
 * in and the chosen dates and the bOK flag out. The fixture fills that record before each test,
 * and run() opens a fresh dialog on it, types into both fields and presses one button inside the
 * modal loop. The record has to be set before a dialog is constructed, because the fields show the
 * preset as soon as the constructor is done. The pointer test calls Form_Activate() itself and
 * reads the mouse calls from the recording system.
 */
#include "common/frmDatumBetween.h"

#include "common/Globals.h"

#include "ModalDriver.h"
#include "RecordingSystem.h"

#include <CaptionEdit.h>
#include <SystemSeam.h>
#include <Twips.h>
#include <WizardPane.h>

#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;

class frmDatumBetweenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gDatumBetween.bOK = false;
        gDatumBetween.DatumVon = QDate(2026, 3, 1);
        gDatumBetween.DatumBis = QDate(2026, 3, 31);
    }
    // gSetMousePos is global and the pointer test turns it on, so it is put back here to keep
    // later tests in the same process unaffected.
    void TearDown() override { gSetMousePos = false; }

    // Runs the dialog, sets both fields and presses the button named button.
    void run(const QString &von, const QString &bis, const QString &button)
    {
        frmDatumBetween dialog;
        vyxtest::execDriven(dialog, [&](QDialog &d) {
            vyxtest::control<CaptionEdit>(&d, QStringLiteral("sevVon"))->setText(von);
            vyxtest::control<CaptionEdit>(&d, QStringLiteral("sevBis"))->setText(bis);
            vyxtest::click(&d, button);
        });
    }

    // gtest builds a new fixture object per test, so each test starts with its own recorder.
    vyxtest::RecordingSystem system;
};

TEST_F(frmDatumBetweenTest, ShowsThePresetPeriod)
{
    frmDatumBetween dialog;
    EXPECT_EQ(dialog.windowTitle(), "Datum");
    const auto *pane = vyxtest::control<VyxWizardControls::WizardPane>(&dialog, QStringLiteral("wizPane"));
    EXPECT_EQ(pane->HeaderTitle(), "Zeitraum auswählen...");
    EXPECT_EQ(pane->HeaderDescription(), "Wählen Sie den gewünschten Zeitraum aus und klicken Sie auf Übernehmen.");
    for (const char *name : {"sevVon", "sevBis"}) {
        const auto *field = vyxtest::control<CaptionEdit>(&dialog, QString::fromLatin1(name));
        EXPECT_EQ(field->format(), CaptionEdit::FormatDate);
        EXPECT_EQ(field->maxLength(), 10);
        EXPECT_TRUE(field->showButton());
    }
    EXPECT_EQ(vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevVon"))->caption(), "Datum Von");
    EXPECT_EQ(vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevVon"))->text(), "01.03.2026");
    EXPECT_EQ(vyxtest::control<CaptionEdit>(&dialog, QStringLiteral("sevBis"))->text(), "31.03.2026");
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(frmDatumBetweenTest, TakesTheDatesAndKeepsThePresetForAnEmptyField)
{
    struct Case
    {
        QString von, bis;
        QDate expectedVon, expectedBis;
    };
    const Case cases[] = {
        {"02.03.2026", "10.03.2026", {2026, 3, 2}, {2026, 3, 10}},
        {"", "10.03.2026", {2026, 3, 1}, {2026, 3, 10}},          // cleared: the preset stays
        {"31.02.2026", "", {2026, 3, 1}, {2026, 3, 31}},          // unreadable and empty
        {"20.03.2026", "05.03.2026", {2026, 3, 20}, {2026, 3, 5}}, // order not checked
    };
    for (const Case &c : cases) {
        // The case before has overwritten the global period. Without the reset the second row
        // would keep 02.03. for its empty field instead of the preset 01.03.
        SetUp();
        run(c.von, c.bis, QStringLiteral("cmdOK"));
        EXPECT_TRUE(gDatumBetween.bOK);
        EXPECT_EQ(gDatumBetween.DatumVon, c.expectedVon) << c.von.toStdString();
        EXPECT_EQ(gDatumBetween.DatumBis, c.expectedBis) << c.bis.toStdString();
    }
}

TEST_F(frmDatumBetweenTest, CancelAndEscapeLeaveThePeriod)
{
    // bOK starts True because the False from SetUp would satisfy the check even if Cancel never
    // wrote the flag.
    gDatumBetween.bOK = true;
    run(QStringLiteral("02.03.2026"), QString(), QStringLiteral("cmdCancel"));
    EXPECT_FALSE(gDatumBetween.bOK);
    EXPECT_EQ(gDatumBetween.DatumVon, QDate(2026, 3, 1));

    gDatumBetween.bOK = true;
    frmDatumBetween dialog;
    const int result = vyxtest::execDriven(dialog, [](QDialog &d) {
        // The key goes to the inner editor, where it arrives when a user is typing, so this also
        // shows that the field passes Esc on to the dialog.
        QTest::keyClick(vyxtest::control<CaptionEdit>(&d, QStringLiteral("sevVon"))->editorWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(gDatumBetween.bOK);
}

TEST_F(frmDatumBetweenTest, PointerOntoTheOkButtonOnlyWithTheSetting)
{
    frmDatumBetween dialog;
    vyxtest::execDriven(dialog, [&](QDialog &d) {
        dialog.Form_Activate();
        EXPECT_TRUE(system.mouseCalls().empty());
        // The same activation is repeated with only the setting changed, so the recorded move can
        // be put down to gSetMousePos.
        gSetMousePos = true;
        dialog.Form_Activate();
        ASSERT_FALSE(system.mouseCalls().empty());
        const auto &call = system.mouseCalls().back();
        EXPECT_TRUE(call.moved);
        EXPECT_EQ(call.button, 0);
        const QWidget *ok = vyxtest::control<QWidget>(&d, QStringLiteral("cmdOK"));
        const QPoint centre = ok->mapToGlobal(ok->rect().center());
        // Two pixels of slack absorb rounding between screen and widget coordinates: one pixel off
        // on both axes gives 1 + 1 = 2 and still passes.
        EXPECT_LE((call.screenPixels - centre).manhattanLength(), 2);
        vyxtest::click(&d, QStringLiteral("cmdCancel"));
    });
}

} // namespace
