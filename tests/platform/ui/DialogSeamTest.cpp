/*
 * Exercises the dialog functions at three levels: the helpers that decode a style or filter, calls
 * answered from a script, and real Qt boxes operated while they are modal. MsgBox, InputBox and
 * the file functions go through the current DialogProvider. A ScriptedDialogs takes that place
 * while it lives and gives it back on destruction, so it is kept in a local scope. With the real
 * boxes, whenModalOpens has to come before the blocking call, since that call returns only after
 * the callback has ended the dialog.
 */
#include <DialogSeam.h>

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace platform::ui;
using vyxtest::ScriptedDialogs;

TEST(DialogSeam, ButtonsDefaultAndEscapeOfEveryStyle)
{
    struct Case
    {
        int style;
        QList<int> buttons;
        int defaultAnswer;
        // Does not depend on the default button: Cancel where the style has one, otherwise No for
        // Yes/No, Abort for Abort/Retry/Ignore and OK for a lone OK button.
        int escapeAnswer;
    };
    const Case cases[] = {
        {vbOKOnly | vbInformation, {vbOK}, vbOK, vbOK},
        {vbOKCancel, {vbOK, vbCancel}, vbOK, vbCancel},
        {vbOKCancel | vbDefaultButton2, {vbOK, vbCancel}, vbCancel, vbCancel},
        {vbAbortRetryIgnore | vbCritical, {vbAbort, vbRetry, vbIgnore}, vbAbort, vbAbort},
        {vbAbortRetryIgnore | vbDefaultButton3, {vbAbort, vbRetry, vbIgnore}, vbIgnore, vbAbort},
        {vbYesNoCancel | vbQuestion, {vbYes, vbNo, vbCancel}, vbYes, vbCancel},
        {vbYesNo | vbQuestion | vbDefaultButton2, {vbYes, vbNo}, vbNo, vbNo},
        {vbRetryCancel | vbExclamation, {vbRetry, vbCancel}, vbRetry, vbCancel},
        // A default button the style does not have falls back to the first.
        {vbOKOnly | vbDefaultButton3, {vbOK}, vbOK, vbOK},
    };
    // The style is streamed as a number so that a failure tells which row of the table broke.
    for (const Case &c : cases) {
        EXPECT_EQ(ButtonsOf(c.style), c.buttons) << c.style;
        EXPECT_EQ(DefaultAnswerOf(c.style), c.defaultAnswer) << c.style;
        EXPECT_EQ(EscapeAnswerOf(c.style), c.escapeAnswer) << c.style;
    }
}

TEST(DialogSeam, PipeFiltersBecomeQtFilters)
{
    // The caption already ends in its pattern, so the pattern is not appended a second time. The
    // pattern *.* turns into a plain *, which in Qt also matches names without a dot.
    EXPECT_EQ(QtFilterFromPipeFilter(QStringLiteral("CSV-Dateien (*.csv)|*.csv|Alle Dateien (*.*)|*.*")),
              QStringLiteral("CSV-Dateien (*.csv);;Alle Dateien (*)"));
    // Here the caption carries no pattern, so it is added in brackets, and the semicolon between
    // patterns becomes the space that Qt expects.
    EXPECT_EQ(QtFilterFromPipeFilter(QStringLiteral("Bilder|*.jpg;*.png")),
              QStringLiteral("Bilder (*.jpg *.png)"));
    EXPECT_EQ(QtFilterFromPipeFilter(QString()), QString());
}

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryRequest)
{
    ScriptedDialogs dialogs;
    // The steps are used up in the order queued. A message step compares its text as a part of the
    // prompt, so "löschen" is enough to match the whole question below.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("löschen"), vbYes)
        .expectInput(QStringLiteral("Menge"), QStringLiteral("3"))
        .expectSaveFile(QStringLiteral("/tmp/export.csv"))
        .expectOpenFile(std::nullopt)
        .expectFolder(QStringLiteral("/tmp"));

    EXPECT_EQ(MsgBox(QStringLiteral("Wollen Sie den Artikel wirklich löschen?"),
                     vbYesNo | vbQuestion, QStringLiteral("Systemmeldung...")),
              vbYes);
    EXPECT_EQ(InputBox(QStringLiteral("Bitte geben Sie die Menge ein:")), QStringLiteral("3"));
    EXPECT_EQ(GetSaveFileName({}), QStringLiteral("/tmp/export.csv"));
    // nullopt stands for a cancelled dialog, which keeps it distinct from a returned path.
    EXPECT_EQ(GetOpenFileName({}), std::nullopt);
    EXPECT_EQ(BrowseForFolder(QStringLiteral("Ordner")), QStringLiteral("/tmp"));

    // Must be an ASSERT, because the lines below index into the list and would read past its end
    // if requests were missing.
    ASSERT_EQ(dialogs.requests().size(), 5u);
    EXPECT_EQ(dialogs.requests()[0].style, vbYesNo | vbQuestion);
    EXPECT_EQ(dialogs.requests()[1].title, QStringLiteral("VyxTest")); // empty title: app name
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST(ScriptedDialogs, AnAnswerTheBoxDoesNotOfferBacksOut)
{
    ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Weiter?"), vbYes);
    // The scripted Yes has no button in an OK/Cancel box, so the call yields the escape answer of
    // the style instead, here vbCancel.
    EXPECT_EQ(MsgBox(QStringLiteral("Weiter?"), vbOKCancel), vbCancel);
}

TEST(ScriptedDialogs, UnexpectedMessageFailsTheTestAndShowsItsText)
{
    // The macro demands exactly one failure. The box nobody scripted must therefore still return
    // vbCancel, or the inner EXPECT_EQ would add a second one.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            EXPECT_EQ(MsgBox(QStringLiteral("Die Datei fehlt."), vbOKCancel,
                             QStringLiteral("Fehlermeldung...")),
                      vbCancel);
        },
        "unexpected message box titled \"Fehlermeldung...\" with text \"Die Datei fehlt.\"");
}

TEST(ScriptedDialogs, MismatchAndUnansweredStepsFail)
{
    // The first text lacks "gespeichert" and gives the one permitted failure. The step has to stay
    // queued after this mismatch so that the second box can use it; otherwise another failure
    // would follow and the count would be wrong.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            dialogs.expectMessage(QStringLiteral("gespeichert"));
            MsgBox(QStringLiteral("Der Datensatz wurde gelöscht."));
            MsgBox(QStringLiteral("Der Datensatz wurde gespeichert."));
        },
        "the script expected a message box containing \"gespeichert\"");
    // A step left over is reported when the double is destroyed, so its whole lifetime has to lie
    // inside the macro.
    EXPECT_NONFATAL_FAILURE({ ScriptedDialogs dialogs; dialogs.expectInput(QStringLiteral("PIN"), {}); },
                            "expected input box never came: \"PIN\"");
}

TEST(ScriptedDialogs, RemovingTheDoubleRestoresTheRealDialogs)
{
    // Taken before the double exists, to have the address that must be current again once the
    // inner scope ends.
    DialogProvider *real = &CurrentDialogProvider();
    {
        ScriptedDialogs dialogs;
        EXPECT_EQ(&CurrentDialogProvider(), &dialogs);
    }
    EXPECT_EQ(&CurrentDialogProvider(), real);
}

namespace {

// Compares the caption exactly, so a mnemonic has to be given with its ampersand, as in "&Ja". A
// missing button records a non-fatal failure and gives null.
QAbstractButton *buttonWithText(QWidget *box, const QString &text)
{
    for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
        if (button->text() == text)
            return button;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

} // namespace

TEST(QtDialogs, MessageBoxShowsGermanButtonsAndGivesTheClickedAnswer)
{
    QString title;
    QString text;
    QStringList buttons;
    // Runs while MsgBox is still blocking, so the captured locals are alive. Title, text and
    // captions are copied out because the box is not available for checks after the call has
    // returned. A failing ASSERT_TRUE leaves only this lambda, not the test.
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_TRUE(box);
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        // vbDefaultButton2 counts within Yes, No, Cancel and so picks No.
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("&Nein"));
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        buttonWithText(box, QStringLiteral("&Ja"))->click();
    });
    const int answer = MsgBox(QStringLiteral("Möchten Sie das Programm beenden?"),
                              vbYesNoCancel | vbQuestion | vbDefaultButton2,
                              QStringLiteral("Systemmeldung..."));
    EXPECT_EQ(answer, vbYes);
    EXPECT_EQ(title, QStringLiteral("Systemmeldung..."));
    EXPECT_EQ(text, QStringLiteral("Möchten Sie das Programm beenden?"));
    // Sorting frees the comparison from the order in which Qt lists the buttons.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&Ja", "&Nein", "Abbrechen"}));
}

TEST(QtDialogs, EscapeOnAMessageBoxGivesTheBackingOutAnswer)
{
    vyxtest::whenModalOpens([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(MsgBox(QStringLiteral("Fortfahren?"), vbRetryCancel | vbExclamation), vbCancel);
}

TEST(QtDialogs, AYesNoBoxTakesNoEscAndNoCloseAndBreaksLinesAtCrLf)
{
    QString text;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        ASSERT_TRUE(box);
        text = box->text();
        // A Yes/No box has no Cancel, so neither Escape nor closing the window may end it. The
        // visibility check proves that it is still open, and the click on "&Nein" is what lets
        // MsgBox return.
        QTest::keyClick(dialog, Qt::Key_Escape);
        dialog->close();
        EXPECT_TRUE(dialog->isVisible());
        buttonWithText(box, QStringLiteral("&Nein"))->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Datensätze löschen?\r\n\r\nAnzahl:\t3"), vbYesNo | vbQuestion | vbDefaultButton2,
                     QStringLiteral("Löschen...")),
              vbNo);
    // Each CR LF pair arrives as a single line feed, while the tab is left alone.
    EXPECT_EQ(text, QStringLiteral("Datensätze löschen?\n\nAnzahl:\t3"));
}

TEST(QtDialogs, InputBoxGivesTheTypedTextOrNothing)
{
    vyxtest::whenModalOpens([](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>();
        ASSERT_TRUE(edit);
        // The third argument of InputBox is the text already in the field when it opens.
        EXPECT_EQ(edit->text(), QStringLiteral("1"));
        edit->setText(QStringLiteral("12,5"));
        buttonWithText(dialog, QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(InputBox(QStringLiteral("Menge:"), QStringLiteral("Eingabe"), QStringLiteral("1")),
              QStringLiteral("12,5"));

    vyxtest::whenModalOpens([](QWidget *dialog) { buttonWithText(dialog, QStringLiteral("Abbrechen"))->click(); });
    // Cancelling gives nullopt rather than an empty string, so a caller can tell it from an empty
    // entry.
    EXPECT_EQ(InputBox(QStringLiteral("Menge:")), std::nullopt);
}

TEST(ModalDriver, DrivesADialogByObjectName)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frmTest"));
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("cmdOK"));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    // The callback runs once the dialog is open. The click reaches the button by its object name,
    // triggers accept and thereby supplies the return value.
    const int result = vyxtest::execDriven(dialog, [](QDialog &d) { vyxtest::click(&d, QStringLiteral("cmdOK")); });
    EXPECT_EQ(result, QDialog::Accepted);

    EXPECT_NONFATAL_FAILURE(
        {
            QDialog empty;
            empty.setObjectName(QStringLiteral("frmLeer"));
            vyxtest::execDriven(empty, [](QDialog &d) {
                vyxtest::click(&d, QStringLiteral("cmdFehlt"));
                // No button was found to end this dialog, so the callback rejects it itself;
                // otherwise execDriven would keep waiting.
                d.reject();
            });
        },
        "no control \"cmdFehlt\" in frmLeer");
}
