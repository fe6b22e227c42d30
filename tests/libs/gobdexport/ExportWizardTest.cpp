/*
 * Drives the export wizard through its widgets, found by object name, and checks what it shows,
 * what it writes into the export object and which steps it lets the user take. The fixture gets
 * the export object first and hands it to a fresh wizard for each test. The tests then set field
 * texts, click the buttons and read the outcome from the pane number, the four-digit button state
 * and the object. A message box is answered by an expectation that the test queues before the
 * click which raises it. Tests that watch a running export do so through a hook, whose checks run
 * while the click on Finish is still being handled.
 */
#include "GoBDFixture.h"

#include "common/Globals.h"

#include <Connection.h>

#include <CaptionEdit.h>
#include <Export.h>
#include <ModalDriver.h>
#include <RecordingSystem.h>
#include <WholeWidgets.h>
#include <WizardCtl.h>
#include <WizardPane.h>
#include <frmGoBDExport52.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using gobdtest::GoBDTest;
using platform::ui::CaptionEdit;
using VyxGoBDExport::frmGoBDExport52;

// The wizard separates the lines of its page descriptions with CR LF, and the expected texts are
// compared character by character.
const QString CrLf = QStringLiteral("\r\n");

class ExportWizardTest : public GoBDTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, then the object, then the wizard, which gets no more than
        // a raw pointer to the object and so must not outlive it.
        GoBDTest::SetUp();
        object = exportObject();
        wizard = std::make_unique<frmGoBDExport52>();
        wizard->setExportObject(object.get());
    }
    void TearDown() override
    {
        // The window goes while the base fixture still stands, so nothing the base takes down is
        // in use by an open wizard.
        wizard.reset();
        GoBDTest::TearDown();
    }

    // The widget belongs to the wizard, so the pointer is good only until wizard is reset. The
    // tests look the field up anew each time instead of keeping it.
    CaptionEdit *field(const char *name) const
    {
        return vyxtest::control<CaptionEdit>(wizard.get(), QString::fromLatin1(name));
    }
    QAbstractButton *button(const char *name) const
    {
        return vyxtest::control<QAbstractButton>(wizard.get(), QString::fromLatin1(name));
    }
    VyxWizardControls::WizardPane *page(int number) const
    {
        return gobdtest::wizardPage(wizard.get(), number);
    }
    VyxWizardControls::WizardCtl *control() const
    {
        return vyxtest::control<VyxWizardControls::WizardCtl>(wizard.get(), QStringLiteral("mainWizard"));
    }
    // Back, Next, Finish, Cancel: which are enabled.
    QString enabledButtons() const
    {
        QString state;
        // The digits follow the order of this list: "0101" means that just Next and Cancel are
        // enabled, "1011" that all but Next are.
        for (const char *name : {"cmdBack", "cmdNext", "cmdFinish", "cmdCancel"})
            state += button(name)->isEnabled() ? u'1' : u'0';
        return state;
    }
    // Needed before any check of the focus: QApplication::focusWidget() yields null while the
    // application has no active window. Processing the events lets the showing and the activation
    // take effect before the test goes on.
    void showActive()
    {
        wizard->show();
        QApplication::setActiveWindow(wizard.get());
        QApplication::processEvents();
    }

    // Declared before the wizard, so it is destroyed after it: members go in reverse order of
    // their declaration.
    std::shared_ptr<VyxGoBDExport::Export> object;
    std::unique_ptr<frmGoBDExport52> wizard;
};

// Every page shows its labels and buttons whole, at the wizard's size and at the least size it
// can be given.
TEST_F(ExportWizardTest, EveryPageShowsItsTextsWholeAtItsSizeAndAtItsLeast)
{
    wizard->show();
    // Taken once before the loop, so that each page is measured against the opening size, whatever
    // the checks of an earlier page did to the window.
    const QSize initial = wizard->size();
    for (int pane = 0; pane < control()->Panes(); ++pane) {
        // Jumps straight to the pane instead of clicking Next, so the input checks have no part in
        // this test.
        control()->setPaneNumber(static_cast<qint16>(pane));
        vyxtest::ExpectTextsWholeAtSizeAndLeast(wizard.get(), initial, "page " + std::to_string(pane));
    }
}

TEST_F(ExportWizardTest, OpensOnTheInputPageWithTheObjectsValues)
{
    // The wizard has not been shown at this point: the fields hold their values as soon as
    // setExportObject() has run.
    EXPECT_EQ(field("sevFirma")->text(), QStringLiteral("Bäckerei Müller & Söhne"));
    EXPECT_EQ(field("sevOrt")->text(), QStringLiteral("Köln"));
    EXPECT_EQ(field("sevAnsprechPartner")->text(), QStringLiteral("Anna Schmidt"));
    EXPECT_EQ(field("sevTelefon")->text(), QStringLiteral("0221 12345"));
    EXPECT_EQ(field("sevDateFrom")->text(), QStringLiteral("01.01.2024"));
    EXPECT_EQ(field("sevDateTo")->text(), QStringLiteral("31.12.2024"));
    EXPECT_EQ(field("sevOutputFolder")->text(), outputFolder());
    EXPECT_TRUE(field("sevOutputFolder")->locked());
    EXPECT_EQ(field("sevDateFrom")->format(), CaptionEdit::FormatDate);
    EXPECT_EQ(field("sevOutputFolder")->format(), CaptionEdit::FormatFolder);
    EXPECT_TRUE(vyxtest::control<QCheckBox>(wizard.get(), QStringLiteral("chkArtikelExport"))->isChecked());
    EXPECT_EQ(control()->PaneNumber(), 0);
    // There is no page to go back to, and Finish stays off until the summary has been reached.
    EXPECT_EQ(enabledButtons(), QStringLiteral("0101"));
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("GoBD Datenträgerüberlassung"));
    EXPECT_EQ(page(0)->HeaderTitle(), QStringLiteral("Datenträgerüberlassung erstellen..."));
}

// The fields are checked in the order company, town, country, contact, telephone, and the first
// blank one ends the check. The row for sevOrt shows it: town, country, contact and telephone are
// all blank, yet the town alone is reported. A text of blanks counts as empty.
TEST_F(ExportWizardTest, TheInputChecksReportTheFirstEmptyFieldAndFocusIt)
{
    // Contact and telephone share this message, so in their two rows the focus alone tells which
    // field was found empty.
    const QString contact = QStringLiteral("Sie müssen für Rückfragen durch den Steuerprüfer einen Ansprechpartner und "
                                           "eine Telefonnummer angeben.");
    struct Case
    {
        const char *firma, *ort, *land, *ansprech, *telefon;
        const char *focused;
        QString message;
    };
    const Case cases[] = {
        {"", "Köln", "D", "Anna", "1", "sevFirma", QStringLiteral("Sie müssen einen gültigen Firmenname angeben.")},
        {"   ", "Köln", "D", "Anna", "1", "sevFirma", QStringLiteral("Sie müssen einen gültigen Firmenname angeben.")},
        {"Laden", "  ", "", "", "", "sevOrt", QStringLiteral("Sie müssen ein gültigen Ort angeben.")},
        {"Laden", "Köln", "", "Anna", "1", "sevLand", QStringLiteral("Sie müssen ein gültiges Land eingeben.")},
        {"Laden", "Köln", "D", " ", "1", "sevAnsprechPartner", contact},
        {"Laden", "Köln", "D", "Anna", "", "sevTelefon", contact},
    };
    showActive();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.focused);
        // The texts hold umlauts and are decoded as UTF-8. Each row sets all five fields, so
        // nothing typed for the row before it carries over.
        field("sevFirma")->setText(QString::fromUtf8(c.firma));
        field("sevOrt")->setText(QString::fromUtf8(c.ort));
        field("sevLand")->setText(QString::fromUtf8(c.land));
        field("sevAnsprechPartner")->setText(QString::fromUtf8(c.ansprech));
        field("sevTelefon")->setText(QString::fromUtf8(c.telefon));
        // Queued before the click, because the box is raised and answered while the click is still
        // being handled.
        dialogs.expectMessage(QStringLiteral("Vyx Group® GoBD Export"), c.message, platform::ui::vbOK);
        vyxtest::click(wizard.get(), QStringLiteral("cmdNext"));
        EXPECT_EQ(dialogs.requests().back().text, c.message);
        EXPECT_EQ(dialogs.requests().back().style, platform::ui::vbInformation | platform::ui::vbOKOnly);
        QWidget *focused = QApplication::focusWidget();
        // The focus may sit on the field itself or on a widget inside it, so either counts. The
        // null test comes first because there may be no focus widget at all.
        EXPECT_TRUE(focused && (focused == field(c.focused) || field(c.focused)->isAncestorOf(focused)));
        EXPECT_EQ(control()->PaneNumber(), 0);
        // Nothing is written back.
        EXPECT_EQ(object->Firma(), QStringLiteral("Bäckerei Müller & Söhne"));
    }
}

TEST_F(ExportWizardTest, NextWritesBackAndShowsTheSummaryAndBackLetsItBeRebuilt)
{
    // The outer blanks are there to be trimmed: "  Bäckerei & Café  " must reach the object as
    // "Bäckerei & Café".
    field("sevFirma")->setText(QStringLiteral("  Bäckerei & Café  "));
    field("sevTelefon")->setText(QStringLiteral(" 0221 & 1 "));
    // The field opens locked, so the lock is lifted before a text is set.
    field("sevOutputFolder")->setLocked(false);
    // Unlike the company fields, the folder is not trimmed, since a blank may be part of a
    // folder's name. It just gets a closing slash: "Export " becomes "Export /".
    field("sevOutputFolder")->setText(QStringLiteral("/home/anna/Prüfung & Export "));
    vyxtest::control<QCheckBox>(wizard.get(), QStringLiteral("chkArtikelExport"))->setChecked(false);
    vyxtest::click(wizard.get(), QStringLiteral("cmdNext"));

    EXPECT_EQ(object->Firma(), QStringLiteral("Bäckerei & Café"));
    EXPECT_EQ(object->Telefon(), QStringLiteral("0221 & 1"));
    EXPECT_EQ(object->OutputFolder(), QStringLiteral("/home/anna/Prüfung & Export /"));
    EXPECT_FALSE(object->ExportArtikelDaten());
    EXPECT_EQ(control()->PaneNumber(), 1);
    // From the summary the way on is Finish, so Next is off while Back is open for corrections.
    EXPECT_EQ(enabledButtons(), QStringLiteral("1011"));
    EXPECT_EQ(page(1)->HeaderTitle(), QStringLiteral("Datenträgerüberlassung erstellen..."));
    // Every value as typed: the description label has no accelerator and shows "&" as it is.
    EXPECT_EQ(page(1)->HeaderDescription(),
              QStringLiteral("Der Assistent hat jetzt alle benötigten Informationen für die Datenträgerüberlassung.")
                  + CrLf + CrLf + QStringLiteral("Zeitraum von: 01.01.2024 bis 31.12.2024") + CrLf
                  + QStringLiteral("Ausgabeverzeichnis: /home/anna/Prüfung & Export /") + CrLf + CrLf
                  + QStringLiteral("Informationen zur Prüfung und Rückfragen durch den Steuerprüfer:") + CrLf + CrLf
                  + QStringLiteral("Bäckerei & Café") + CrLf + QStringLiteral("Köln/Deutschland") + CrLf
                  + QStringLiteral("Anna Schmidt, Tel: 0221 & 1") + CrLf + CrLf
                  + QStringLiteral("Klicken Sie auf Fertigstellen um die Datenträgerüberlassung jetzt zu erstellen."));

    // The first half needs no focus; the check after Back does, so the window is shown and
    // activated here.
    showActive();
    vyxtest::click(wizard.get(), QStringLiteral("cmdBack"));
    EXPECT_EQ(control()->PaneNumber(), 0);
    EXPECT_EQ(enabledButtons(), QStringLiteral("0101"));
    QWidget *focused = QApplication::focusWidget();
    EXPECT_TRUE(focused && field("sevFirma")->isAncestorOf(focused));
    // Changes one text and one date after going back. Both must show up after the second Next,
    // which proves that the summary is built again and not kept from the first time.
    field("sevOrt")->setText(QStringLiteral("Bonn"));
    field("sevDateFrom")->setText(QStringLiteral("01.03.2024"));
    vyxtest::click(wizard.get(), QStringLiteral("cmdNext"));
    // The line breaks in the searched texts tie the match to the end of a line here and to a whole
    // line below, so extra text beside the value would be noticed.
    EXPECT_TRUE(page(1)->HeaderDescription().contains(QStringLiteral("Zeitraum von: 01.03.2024 bis 31.12.2024\r\n")));
    EXPECT_TRUE(page(1)->HeaderDescription().contains(QStringLiteral("\r\nBonn/Deutschland\r\n")));
    // The first day is stored as its midnight.
    EXPECT_EQ(object->DateFrom(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
}

TEST_F(ExportWizardTest, ADateThatIsNoDateLeavesOnlyCancel)
{
    field("sevFirma")->setText(QStringLiteral("Neuer Name"));
    // Neither 32 nor 13 can be the month, so the text is no date whichever way day and month are
    // read.
    field("sevDateTo")->setText(QStringLiteral("32.13.2024"));
    vyxtest::click(wizard.get(), QStringLiteral("cmdNext"));
    EXPECT_EQ(enabledButtons(), QStringLiteral("0001"));
    EXPECT_EQ(control()->PaneNumber(), 0);
    // No message was queued, and none may come up: this input is answered by the state of the
    // buttons alone.
    EXPECT_TRUE(dialogs.requests().empty());
    // The company fields were written back before the date.
    EXPECT_EQ(object->Firma(), QStringLiteral("Neuer Name"));
    EXPECT_EQ(object->DateTo(), QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
}

// A period that ends before it begins holds nothing: it is refused on the input page instead
// of exporting an empty set as a success.
TEST_F(ExportWizardTest, APeriodEndingBeforeItBeginsIsRefused)
{
    showActive();
    // The end lies just one day before the beginning, the smallest period to be refused. The
    // single day further down is the smallest one to be accepted.
    field("sevDateFrom")->setText(QStringLiteral("01.07.2024"));
    field("sevDateTo")->setText(QStringLiteral("30.06.2024"));
    const QString message = QStringLiteral("Das Ende des Zeitraums (Ausgabe bis 30.06.2024) liegt vor seinem Beginn "
                                           "(Ausgabe von 01.07.2024). Bitte geben Sie einen gültigen Datumsbereich an.");
    dialogs.expectMessage(QStringLiteral("Vyx Group® GoBD Export"), message, platform::ui::vbOK);
    vyxtest::click(wizard.get(), QStringLiteral("cmdNext"));
    // Stops the test here if no message came, because back() on an empty list is undefined.
    ASSERT_FALSE(dialogs.requests().empty());
    EXPECT_EQ(dialogs.requests().back().text, message);
    EXPECT_EQ(control()->PaneNumber(), 0);
    EXPECT_EQ(enabledButtons(), QStringLiteral("0101"));
    QWidget *focused = QApplication::focusWidget();
    EXPECT_TRUE(focused && (focused == field("sevDateTo") || field("sevDateTo")->isAncestorOf(focused)));
    // Neither date may be written when the pair is refused, so the object keeps both of its old
    // bounds.
    EXPECT_EQ(object->DateFrom(), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    EXPECT_EQ(object->DateTo(), QDateTime(QDate(2024, 12, 31), QTime(0, 0)));

    // A single day is a period.
    field("sevDateTo")->setText(QStringLiteral("01.07.2024"));
    // The beginning still stands at 01.07.2024 in its field, so the period now runs from that day
    // to the same day and no message is expected.
    vyxtest::click(wizard.get(), QStringLiteral("cmdNext"));
    EXPECT_EQ(control()->PaneNumber(), 1);
    EXPECT_EQ(object->DateTo(), QDateTime(QDate(2024, 7, 1), QTime(0, 0)));
}

TEST_F(ExportWizardTest, TheDonePageOpensTheOutputFolderAndTheProgressFollowsTheRows)
{
    fillCompany();
    // Takes down each request to open something, and has to live to the end of the test, because
    // the clicks on cmdOpenOutputFolder are judged by its list.
    vyxtest::RecordingSystem system;
    QStringList progress;
    // The lambda holds progress by reference, so a run may take place only while this test body is
    // active.
    wizard->setRunStepHook([&](const QString &file) {
        progress << file + u' ' + control()->ProgressInfo() + u' ' + QString::number(control()->ProgressValue()) + u'/'
                        + QString::number(control()->ProgressMax());
        // Cancel is off as well: a run that has begun can't be left through the buttons.
        EXPECT_EQ(enabledButtons(), QStringLiteral("0000"));
        // This test never shows the wizard, so isVisible() would be false for every widget.
        // isVisibleTo() asks whether the label would be seen if the wizard were shown.
        EXPECT_TRUE(vyxtest::control<QLabel>(wizard.get(), QStringLiteral("lblProgressTitle"))->isVisibleTo(wizard.get()));
    });
    vyxtest::click(wizard.get(), QStringLiteral("cmdNext"));
    vyxtest::click(wizard.get(), QStringLiteral("cmdFinish"));
    EXPECT_TRUE(progress.contains(QStringLiteral("KassenBuchungDetail.csv Schreibe Datensatz 8 von 8 8/8")));
    // A file without rows: 0 of 1, the text of the file before it stays.
    EXPECT_TRUE(progress.contains(QStringLiteral("GutschriftDetail.csv Schreibe Datensatz 1 von 1 0/1")));

    // The result appears on the same pane as the summary, with title and description replaced.
    EXPECT_EQ(page(1)->HeaderTitle(), QStringLiteral("Vorgang abgeschlossen..."));
    EXPECT_EQ(page(1)->HeaderDescription(),
              QStringLiteral("Die Datenträgerüberlassung für den Zeitraum vom 01.01.2024 bis 31.12.2024 wurde "
                             "erfolgreich fertiggestellt.")
                  + CrLf + CrLf
                  + QStringLiteral("Wir empfehlen Ihnen diese Daten auf eine CD-ROM zu brennen. Sie sind nach GoBD "
                                   "verpflichtet, diese Daten 10 Jahre auzubewahren."));
    EXPECT_EQ(enabledButtons(), QStringLiteral("0001"));
    // The Cancel button stays in use as the way out and changes its caption only.
    EXPECT_EQ(button("cmdCancel")->text(), QStringLiteral("&Schließen"));
    EXPECT_FALSE(control()->ProgressVisible());
    for (const char *label : {"lblProgressTitle", "lblProgressMessage"})
        EXPECT_FALSE(vyxtest::control<QLabel>(wizard.get(), QString::fromLatin1(label))->isVisibleTo(wizard.get()));
    ASSERT_TRUE(button("cmdOpenOutputFolder")->isVisibleTo(wizard.get()));
    // The output folder that holds the period folder, as often as asked.
    vyxtest::click(wizard.get(), QStringLiteral("cmdOpenOutputFolder"));
    vyxtest::click(wizard.get(), QStringLiteral("cmdOpenOutputFolder"));
    ASSERT_EQ(system.opened().size(), 2u);
    EXPECT_EQ(system.opened()[0].toLocalFile(), outputFolder());
    EXPECT_EQ(system.opened()[1], system.opened()[0]);
    // A desktop with no program for folders: the user is told where the folder is.
    system.setOpenResult(false);
    // The expectation gives one sentence of the message; the check of the text below shows that
    // the message names the folder too, in the platform's own separators.
    dialogs.expectMessage(QStringLiteral("Vyx Group® GoBD Export"), QStringLiteral("Der Ausgabeordner konnte nicht geöffnet werden."),
                          platform::ui::vbOK);
    vyxtest::click(wizard.get(), QStringLiteral("cmdOpenOutputFolder"));
    // Zero means that the box did come up and used the queued answer.
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(dialogs.requests().back().text.contains(QDir::toNativeSeparators(outputFolder())));
}

TEST_F(ExportWizardTest, TheFailurePageOffersNoFolder)
{
    fillCompany();
    // The input checks and Next don't need this table, so the wizard gets as far as Finish and the
    // failure falls into the run itself.
    gConnection->Execute(QStringLiteral("DROP TABLE tbArtikelWarenEingang;"));
    vyxtest::click(wizard.get(), QStringLiteral("cmdNext"));
    vyxtest::click(wizard.get(), QStringLiteral("cmdFinish"));
    EXPECT_EQ(page(1)->HeaderTitle(), QStringLiteral("Export fehlgeschlagen..."));
    EXPECT_EQ(enabledButtons(), QStringLiteral("0001"));
    EXPECT_FALSE(button("cmdOpenOutputFolder")->isVisibleTo(wizard.get()));
    EXPECT_FALSE(control()->ProgressVisible());
}

TEST_F(ExportWizardTest, EscIsRefusedWhileTheRunGoesOn)
{
    fillCompany();
    showActive();
    int refused = 0;
    wizard->setRunStepHook([&](const QString &file) {
        // The attempt is made at one file alone, so the count is exactly 1 if the window withstood
        // it. It would be 0 if the window closed or if the hook was not called for this file.
        if (file != QStringLiteral("Kunden.csv"))
            return;
        // Tries both ways out, the key and the closing of the window, before looking whether the
        // wizard is still visible.
        QTest::keyClick(wizard.get(), Qt::Key_Escape);
        wizard->close();
        refused += wizard->isVisible() ? 1 : 0;
    });
    vyxtest::click(wizard.get(), QStringLiteral("cmdNext"));
    vyxtest::click(wizard.get(), QStringLiteral("cmdFinish"));
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(page(1)->HeaderTitle(), QStringLiteral("Vorgang abgeschlossen..."));
    // Afterwards Esc closes, as "Schließen" does.
    QTest::keyClick(wizard.get(), Qt::Key_Escape);
    EXPECT_FALSE(wizard->isVisible());
}

TEST_F(ExportWizardTest, CancelBeforeFinishWritesNothing)
{
    fillCompany();
    // ShowExportDialog() brings up a dialog of its own, so the fixture's wizard is dropped first.
    wizard.reset();
    // Has to be set up before ShowExportDialog(), which holds the test until the dialog is closed.
    // The two clicks are made from inside that call.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        vyxtest::click(dialog, QStringLiteral("cmdNext"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    object->ShowExportDialog(0);
    // Next changes the object alone; the output folder must still be empty after Cancel.
    EXPECT_EQ(entries(outputFolder()), QStringList());
    // What Next wrote back stays in the object.
    EXPECT_EQ(object->Firma(), QStringLiteral("Bäckerei Müller & Söhne"));
}

} // namespace
