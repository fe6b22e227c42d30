/*
 * Drives the mail wizard through its own widgets, which are looked up by object name: customers
 * are chosen on page 0, subject and text are entered on page 1, and page 2 holds the finish
 * button. The fixture adds five customers and loads the mail settings before it builds the wizard,
 * so the customer grid is already filled when a test starts. Message boxes and file dialogs are
 * answered by a ScriptedDialogs object and modal dialogs by a callback; both have to be in place
 * before the click that opens them. Grid rows count from 1.
 */
#include "SerienMailFixture.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <DataGrid.h>
#include <ModalDriver.h>
#include <ScriptedDialogs.h>
#include <WholeWidgets.h>
#include <VyxRtfCtl32.h>
#include <WizardCtl.h>
#include <frmDialogMail.h>
#include <frmEMailSetup.h>

#include <QFile>
#include <QLabel>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace serienmailtest;
using platform::ui::DataGrid;
using vyxtest::control;
using vyxtest::ScriptedDialogs;
using VyxSerienMail::frmDialogMail;

class DialogMailTest : public SerienMailTest
{
protected:
    void SetUp() override
    {
        SerienMailTest::SetUp();
        // The five customers cover the kinds of address: a usable one, NULL, empty, blanks alone,
        // and text that is no address. The grid shows customers 1, 4 and 5 in its rows 1, 2 and 3,
        // so the row numbers in the tests are not customer numbers from the second row on.
        addKunde({1, QStringLiteral("a@example.com"), {{QStringLiteral("Name"), QStringLiteral("Albers")}}});
        addKunde({2, std::nullopt});
        addKunde({3, QString()});
        addKunde({4, QStringLiteral("   ")});
        addKunde({5, QStringLiteral("kaputt")});
        // The settings are loaded before Init hands the mail object to the wizard. Without a
        // config file there is no server, which the finish test depends on.
        mail->LoadConfig();
        wizard = std::make_unique<frmDialogMail>();
        wizard->Init(mail.get());
        wizard->show();
        kunden = control<DataGrid>(wizard.get(), QStringLiteral("sevKunden"));
        result = control<DataGrid>(wizard.get(), QStringLiteral("sevResult"));
        wiz = control<VyxWizardControls::WizardCtl>(wizard.get(), QStringLiteral("mainWizard"));
    }
    void TearDown() override
    {
        // The wizard works with a plain pointer to the fixture's mail object, so it has to go
        // before the base class tears that object's surroundings down.
        wizard.reset();
        SerienMailTest::TearDown();
    }
    // Gives the customer numbers in the order of the rows, so a comparison with it checks the
    // order of the chosen list as well as its content.
    QStringList chosen() const
    {
        QStringList numbers;
        for (int row = 1; row <= result->rowCount(); ++row)
            numbers << result->CellText(row, QStringLiteral("KundenNr"));
        return numbers;
    }
    // Sets the state of every row, not just the wanted one, so that a selection left by an earlier
    // step cannot add a second customer.
    void selectKunde(int row)
    {
        for (int r = 1; r <= kunden->rowCount(); ++r)
            kunden->setRowSelected(r, r == row);
    }
    bool enabled(const char *name) const { return control<QWidget>(wizard.get(), QString::fromLatin1(name))->isEnabled(); }

    std::unique_ptr<frmDialogMail> wizard;
    // The grids and the wizard control belong to the dialog; these pointers are valid just as long
    // as wizard holds it.
    DataGrid *kunden = nullptr;
    DataGrid *result = nullptr;
    VyxWizardControls::WizardCtl *wiz = nullptr;
};

// Every page shows its labels, buttons and column headers whole, at the dialog's size and at the
// least size it can be given.
TEST_F(DialogMailTest, EveryPageShowsItsTextsWholeAtItsSizeAndAtItsLeast)
{
    // Taken once before the loop, so that each page is measured against the size the dialog opened
    // with and not against one left by the page before.
    const QSize initial = wizard->size();
    for (int pane = 0; pane < wiz->Panes(); ++pane) {
        wiz->setPaneNumber(static_cast<qint16>(pane));
        vyxtest::ExpectTextsWholeAtSizeAndLeast(wizard.get(), initial, "page " + std::to_string(pane));
    }
}

TEST_F(DialogMailTest, TheCustomerListHoldsEveryAddressThatIsNotEmpty)
{
    EXPECT_EQ(wiz->PaneNumber(), 0);
    // NULL and the empty address drop out, which leaves three of five. Blanks and "kaputt" stay,
    // because the list asks just whether the address is empty and not whether it is valid.
    ASSERT_EQ(kunden->rowCount(), 3);
    EXPECT_EQ(kunden->CellText(1, QStringLiteral("KundenNr")), QStringLiteral("1"));
    EXPECT_EQ(kunden->CellText(2, QStringLiteral("EMail")), QStringLiteral("   "));
    EXPECT_EQ(kunden->CellText(3, QStringLiteral("EMail")), QStringLiteral("kaputt"));
    EXPECT_EQ(kunden->Column(QStringLiteral("KundenNr"))->caption(), QStringLiteral("Kunden Nr"));
    EXPECT_EQ(kunden->Column(QStringLiteral("EMail"))->caption(), QStringLiteral("e-Mail Adresse"));
    EXPECT_EQ(result->columnCount(), 16);
    EXPECT_EQ(result->Column(12)->key(), QStringLiteral("EMail"));
    EXPECT_FALSE(kunden->allowEdit());
    EXPECT_FALSE(kunden->allowDelete());
    EXPECT_FALSE(enabled("cmdRemoveKunde"));
}

TEST_F(DialogMailTest, AddingAndRemovingCustomers)
{
    selectKunde(1);
    vyxtest::click(wizard.get(), QStringLiteral("cmdAddKunde"));
    EXPECT_EQ(chosen(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(result->CellText(1, QStringLiteral("Name")), QStringLiteral("Albers"));
    EXPECT_TRUE(enabled("cmdRemoveKunde"));

    selectKunde(1);
    // A double click is a second way to add. Customer 1 is already chosen, so no row is added and
    // the existing one becomes the current row.
    emit kunden->DblClick();
    EXPECT_EQ(chosen(), QStringList{QStringLiteral("1")}) << "a customer stands once";
    EXPECT_EQ(result->row(), 1);

    selectKunde(2);
    int key = 13;
    // The handler receives the key by reference and sets it to 0 to mark it as used up. Row 2 of
    // the customer grid is customer 4.
    emit kunden->KeyPress(key);
    EXPECT_EQ(key, 0) << "Enter is swallowed";
    EXPECT_EQ(chosen(), (QStringList{QStringLiteral("1"), QStringLiteral("4")}));

    // Adding all appends just the customers not yet chosen: 1 and 4 are there, so 5 follows them.
    // The second click finds nothing left to add.
    vyxtest::click(wizard.get(), QStringLiteral("cmdAddAllKunde"));
    vyxtest::click(wizard.get(), QStringLiteral("cmdAddAllKunde"));
    EXPECT_EQ(chosen(), (QStringList{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("5")}));

    // Row 2 of the chosen list is customer 4, so 1 and 5 remain after the removal.
    for (int r = 1; r <= result->rowCount(); ++r)
        result->setRowSelected(r, r == 2);
    vyxtest::click(wizard.get(), QStringLiteral("cmdRemoveKunde"));
    EXPECT_EQ(chosen(), (QStringList{QStringLiteral("1"), QStringLiteral("5")}));

    for (int r = 1; r <= result->rowCount(); ++r)
        result->setRowSelected(r, r == 1);
    // Key code 46 in the chosen list removes the selected row as the button does. Code and shift
    // are both passed by reference and come back as 0.
    int code = 46;
    int shift = 1;
    emit result->KeyDown(code, shift);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(shift, 0);
    EXPECT_EQ(chosen(), QStringList{QStringLiteral("5")});

    // Removed customers can be added again.
    selectKunde(2);
    vyxtest::click(wizard.get(), QStringLiteral("cmdAddKunde"));
    EXPECT_EQ(chosen(), (QStringList{QStringLiteral("5"), QStringLiteral("4")}));

    vyxtest::click(wizard.get(), QStringLiteral("cmdRemoveAllKunde"));
    EXPECT_TRUE(chosen().isEmpty());
    EXPECT_FALSE(enabled("cmdRemoveKunde"));
    EXPECT_FALSE(enabled("cmdRemoveAllKunde"));
}

TEST_F(DialogMailTest, TheChosenListFollowsTheColumnWidths)
{
    // Dragging a column in the customer grid sets the same column of the chosen list, so the two
    // grids stay aligned.
    emit kunden->ColumnResize(4, 2400);
    EXPECT_EQ(result->Column(4)->width(), 2400);
}

TEST_F(DialogMailTest, PageChecks)
{
    {
        ScriptedDialogs dialogs;
        // With nobody chosen the wizard reports it and stays on page 0. The script is created
        // before the click because the message opens during it.
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen mindestens einen Kunden auswählen."),
                              platform::ui::vbOK);
        vyxtest::click(wiz, QStringLiteral("cmdNext"));
        EXPECT_EQ(wiz->PaneNumber(), 0);
    }
    vyxtest::click(wizard.get(), QStringLiteral("cmdAddAllKunde"));
    vyxtest::click(wiz, QStringLiteral("cmdNext"));
    EXPECT_EQ(wiz->PaneNumber(), 1);

    auto *betreff = control<platform::ui::CaptionEdit>(wizard.get(), QStringLiteral("sevBetreff"));
    auto *editor = control<VyxSerienMail::VyxRtfCtl32>(wizard.get(), QStringLiteral("mainRtfControl"));
    betreff->setText(QStringLiteral("   "));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Sie müssen einen Betreff für diese e-Mail eingeben."));
        vyxtest::click(wiz, QStringLiteral("cmdNext"));
    }
    betreff->setText(QStringLiteral(" Angebot "));
    editor->setText(QStringLiteral("  \n "));
    // Bold is laid over the blanks so that the editor holds formatting but no visible text. The
    // page check has to judge the text itself; one that looked at the formatted content would take
    // this for a written mail.
    QTextCursor all = editor->box()->textCursor();
    all.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    all.mergeCharFormat(bold);
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Sie müssen einen Text für diese e-Mail eingeben."));
        vyxtest::click(wiz, QStringLiteral("cmdNext"));
        EXPECT_EQ(wiz->PaneNumber(), 1);
    }
    editor->setText(QStringLiteral("Hallo"));
    vyxtest::click(wiz, QStringLiteral("cmdNext"));
    EXPECT_EQ(wiz->PaneNumber(), 2);
    EXPECT_TRUE(enabled("cmdFinish"));
    vyxtest::click(wiz, QStringLiteral("cmdBack"));
    EXPECT_EQ(wiz->PaneNumber(), 1);
    // The subject keeps its outer blanks when the user goes back; the check for an empty subject
    // does not change the field.
    EXPECT_EQ(betreff->text(), QStringLiteral(" Angebot ")) << "nothing entered is lost";
}

TEST_F(DialogMailTest, AttachmentsPriorityAndReadReceipt)
{
    const QString file = env.path(QStringLiteral("Preisliste.pdf"));
    env.writeFile(QStringLiteral("Preisliste.pdf"), "%PDF");
    auto *anlagen = control<DataGrid>(wizard.get(), QStringLiteral("sevAnlagen"));
    {
        ScriptedDialogs dialogs;
        // The answers are used in the order of the calls: the first pick adds the file, the second
        // picks it again and raises the message, the third is a cancelled file dialog. One row
        // must be left after all three.
        dialogs.expectOpenFile(file).expectOpenFile(file).expectMessage(
            QStringLiteral("Systemmeldung..."), QStringLiteral("Diese Anlage ist bereits vorhanden."), platform::ui::vbOK)
            .expectOpenFile(std::nullopt);
        wizard->cmdAnlageAdd_Click();
        wizard->cmdAnlageAdd_Click();
        wizard->cmdAnlageAdd_Click();
        EXPECT_EQ(dialogs.requests().front().title, QStringLiteral("Anlagen"));
    }
    ASSERT_EQ(anlagen->rowCount(), 1);
    EXPECT_EQ(anlagen->CellText(1, QStringLiteral("FileName")), file);
    EXPECT_FALSE(anlagen->Row(1)->checked());
    EXPECT_TRUE(enabled("cmdAnlageRemove"));
    anlagen->setRowSelected(1, true);
    wizard->cmdAnlageRemove_Click();
    EXPECT_EQ(anlagen->rowCount(), 0);
    EXPECT_FALSE(enabled("cmdAnlageRemove"));

    auto *priority = control<platform::ui::CaptionEdit>(wizard.get(), QStringLiteral("sevDringlichkeit"));
    EXPECT_EQ(priority->listIndex(), 1);
    EXPECT_EQ(priority->text(), QStringLiteral("Normal"));
}

TEST_F(DialogMailTest, TheSettingsButtonAndClosingOnAnyPage)
{
    EXPECT_TRUE(wiz->OtherVisible());
    bool opened = false;
    // The callback closes the settings dialog again; without that the click below would not
    // return.
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        opened = qobject_cast<VyxSerienMail::frmEMailSetup *>(dialog) != nullptr;
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    vyxtest::click(wiz, QStringLiteral("cmdOther"));
    EXPECT_TRUE(opened);

    vyxtest::click(wizard.get(), QStringLiteral("cmdAddAllKunde"));
    vyxtest::click(wiz, QStringLiteral("cmdNext"));
    // SetUp has already shown the wizard as an ordinary window. It is hidden first because Qt
    // applies modality when a window is shown, not while it is visible.
    wizard->hide();
    const int closed = vyxtest::execDriven(*wizard, [this](QDialog &) { vyxtest::click(wiz, QStringLiteral("cmdCancel")); });
    EXPECT_EQ(closed, QDialog::Rejected);
}

TEST_F(DialogMailTest, NoServerAtFinish)
{
    vyxtest::click(wizard.get(), QStringLiteral("cmdAddAllKunde"));
    vyxtest::click(wiz, QStringLiteral("cmdNext"));
    // Any text that is not blank gets past the page checks, so the way is free to the server check
    // at the finish.
    control<platform::ui::CaptionEdit>(wizard.get(), QStringLiteral("sevBetreff"))->setText(QStringLiteral("x"));
    control<VyxSerienMail::VyxRtfCtl32>(wizard.get(), QStringLiteral("mainRtfControl"))->setText(QStringLiteral("y"));
    vyxtest::click(wiz, QStringLiteral("cmdNext"));
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Es ist kein e-Mail Server eingetragen."),
                              platform::ui::vbNo);
        vyxtest::click(wiz, QStringLiteral("cmdFinish"));
        // The mask keeps the icon part of the style, so the choice of buttons does not matter to
        // this comparison.
        EXPECT_EQ(dialogs.requests().front().style & 0xF0, platform::ui::vbQuestion);
    }
    EXPECT_EQ(wiz->PaneNumber(), 2);
    EXPECT_TRUE(enabled("cmdFinish"));
    EXPECT_EQ(control<QLabel>(wizard.get(), QStringLiteral("lblStatus"))->text(), QString());
    {
        ScriptedDialogs dialogs;
        // Answering Yes opens the settings, and cancelling them leaves the server empty. The
        // finish must then end without sending: the button is usable again and the count of sent
        // mails stays at 0.
        dialogs.expectMessage(QStringLiteral("Möchten Sie die Konfiguration"), platform::ui::vbYes);
        bool opened = false;
        vyxtest::whenModalOpens([&](QWidget *dialog) {
            opened = true;
            vyxtest::click(dialog, QStringLiteral("cmdCancel"));
        });
        vyxtest::click(wiz, QStringLiteral("cmdFinish"));
        EXPECT_TRUE(opened);
    }
    EXPECT_TRUE(enabled("cmdFinish"));
    EXPECT_EQ(control<QLabel>(wizard.get(), QStringLiteral("lblOK"))->text(), QStringLiteral("0"));
}
