/*
 * Checks the two ways in which ShowError reports an error: a message box as long as gError is
 * empty, and the error dialog once gError holds an object. Both block until they are answered, so
 * each test arranges the answer before it calls ShowError. Box texts are read back from the
 * scripted dialogs, dialog texts from the open window and from gError.
 */
#include "common/ErrorReport.h"
#include "common/Globals.h"

#include "ModalDriver.h"
#include "RecordingSystem.h"
#include "ScriptedDialogs.h"

#include <CError.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>

#include <gtest/gtest.h>

namespace {

class ErrorReportTest : public ::testing::Test
{
protected:
    // Both globals outlive the test object. A gError left behind would send a following
    // message-box test in the same process to the error dialog instead.
    void TearDown() override
    {
        gError.reset();
        gAppName.clear();
    }

    vyxtest::RecordingSystem system;
    vyxtest::ScriptedDialogs dialogs;
};

TEST_F(ErrorReportTest, WarningBoxBeforeTheErrorObjectExists)
{
    const QString fixedLines = QStringLiteral(
        "Sollte dieses Problem weiterhin bestehen, wenden Sie sich bitte an die technische Hotline der Vyx Group®.\r\n\r\n");
    struct Case
    {
        QString appName;
        long number;
        QString description;
        QString extra;
        QString expected;
    };
    // The text is compared to the last character, tabs and CR LF included. An extra text is set
    // off from the description by one empty line. In the last case the empty description adds
    // nothing between the two separators, so four line breaks stand in a row before the extra
    // text.
    const Case cases[] = {
        {"Vyx Group Tessaro", 3021, "Kein aktueller Datensatz.", "",
         "Vyx Group Tessaro hat ein Problem entdeckt.\r\n" + fixedLines
             + "Fehlernummer: \t3021\r\nQuelle: \t\tDAO.Recordset\r\nModul:\t\tfrmKasse.cmdOK_Click\r\n\r\n"
               "Kein aktueller Datensatz."},
        // Without a product name the first line starts with the blank; -1 is shown as such.
        {"", -1, "Keine Verbindung.", "",
         " hat ein Problem entdeckt.\r\n" + fixedLines
             + "Fehlernummer: \t-1\r\nQuelle: \t\tDAO.Recordset\r\nModul:\t\tfrmKasse.cmdOK_Click\r\n\r\n"
               "Keine Verbindung."},
        // Blanks only count as no extra text.
        {"Tessaro", 5, "Ungültiger Aufruf", "   ",
         "Tessaro hat ein Problem entdeckt.\r\n" + fixedLines
             + "Fehlernummer: \t5\r\nQuelle: \t\tDAO.Recordset\r\nModul:\t\tfrmKasse.cmdOK_Click\r\n\r\n"
               "Ungültiger Aufruf"},
        // An extra text is shown unchanged, its blanks included; an empty description stays an empty line.
        {"Tessaro", 5, "", "  Bitte Verbindung prüfen ",
         "Tessaro hat ein Problem entdeckt.\r\n" + fixedLines
             + "Fehlernummer: \t5\r\nQuelle: \t\tDAO.Recordset\r\nModul:\t\tfrmKasse.cmdOK_Click\r\n\r\n"
               "\r\n\r\n  Bitte Verbindung prüfen "},
    };
    for (const Case &c : cases) {
        gAppName = c.appName;
        // The expectation matches on the part of the text that all cases share, so it also fits
        // the case without a product name. The full text is compared afterwards.
        dialogs.expectMessage(QStringLiteral("hat ein Problem entdeckt."), platform::ui::vbOK);
        mdlDezuzorurodu50::ShowError(c.number, QStringLiteral("DAO.Recordset"), QStringLiteral("frmKasse.cmdOK_Click"),
                                     c.description, c.extra);
        // The assertion ends the test here if no box was shown, because back() on an empty list is
        // undefined.
        ASSERT_FALSE(dialogs.requests().empty());
        const platform::ui::DialogRequest &shown = dialogs.requests().back();
        EXPECT_EQ(shown.text, c.expected) << c.expected.toStdString();
        EXPECT_EQ(shown.style, platform::ui::vbOKOnly | platform::ui::vbExclamation);
        // For the empty product name only text and style are checked, not the title.
        if (!c.appName.isEmpty()) {
            EXPECT_EQ(shown.title, c.appName);
        }
    }
}

TEST_F(ErrorReportTest, ErrorDialogOnceTheErrorObjectExists)
{
    gAppName = QStringLiteral("Vyx Group Tessaro");
    // The existence of this object is what makes ShowError choose the dialog.
    gError = std::make_shared<VyxErrObject::CError>();
    gError->setAppName(gAppName);
    gError->setShowSendButton(false);

    // The callback below holds a reference to this list, so it has to live until the dialog has
    // closed.
    QStringList shown;
    vyxtest::whenModalOpens([&shown](QWidget *dialog) {
        for (const char *name : {"sevNumber", "sevSource", "sevModul", "sevBeschreibung"}) {
            // A control that is not found adds nothing, which shows up below as a list that is too
            // short.
            if (auto *field = vyxtest::control<platform::ui::CaptionEdit>(dialog, QString::fromLatin1(name)))
                shown << field->text();
        }
        // Closing the dialog lets ShowError return; without the click the modal call would go on
        // waiting.
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    // A platform error with an extra text: the extra text follows the description after an empty line.
    mdlDezuzorurodu50::ShowError(platform::Error(-1, QStringLiteral("VyxGroupTessaro"), QStringLiteral("Fehler beim Öffnen.")),
                                 QStringLiteral("mdlDezuzorurodu50.OpenDatabase"), QStringLiteral("Datenbank prüfen"));

    // No message box: the scripted dialogs would have failed on one.
    EXPECT_EQ(gError->ErrorModul(), "mdlDezuzorurodu50.OpenDatabase");
    EXPECT_EQ(gError->ErrorNumber(), "-1");
    EXPECT_EQ(gError->ErrorSource(), "VyxGroupTessaro");
    EXPECT_EQ(gError->ErrorDescription(), "Fehler beim Öffnen.\r\n\r\nDatenbank prüfen");
    EXPECT_EQ(shown, (QStringList{"-1", "VyxGroupTessaro", "mdlDezuzorurodu50.OpenDatabase",
                                  "Fehler beim Öffnen.\n\nDatenbank prüfen"})); // the multi-line box shows CR LF as LF

    // Blanks only: the description alone; an empty description stays empty.
    vyxtest::whenModalOpens([](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
    mdlDezuzorurodu50::ShowError(94, QStringLiteral("DAO.Field"), QStringLiteral("frmInputBox.cmdOK_Click"), QString(),
                                 QStringLiteral("  "));
    // The same error object is used for both reports, so this also shows that number and
    // description of the first one are overwritten.
    EXPECT_EQ(gError->ErrorDescription(), "");
    EXPECT_EQ(gError->ErrorNumber(), "94");
}

} // namespace
