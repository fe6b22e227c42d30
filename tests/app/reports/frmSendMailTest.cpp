/*
 * Checks the mail dialog from its first text to the record it leaves behind. The body starts with
 * the company's signature, in which the user's name takes the place of a marker; the text is
 * checked once alone through MailSignatureBody and once in a dialog fed from a small database.
 * Recipient and subject go in through gSendMail, and the edited values and bOK come back in the
 * same record, so each dialog needs a freshly preset one.
 */
#include "common/Globals.h"
#include "reports/frmSendMail.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <DatabaseFile.h>
#include <Recordset.h>
#include <ModalDriver.h>
#include <ScriptedDialogs.h>
#include <TestEnvironment.h>

#include <gtest/gtest.h>

#include <QApplication>

using platform::ui::CaptionEdit;

namespace {

// The body is compared with plain line feeds, so the result does not hang on which kind of line
// break the edit field hands back.
QString lf(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Replaces the whole record, so neither the body nor bOK of an earlier dialog carries over.
void preset(const QString &to, const QString &subject)
{
    gSendMail = SendMailRecord{};
    gSendMail.Title = QStringLiteral("Bericht senden...");
    gSendMail.MailTo = to;
    gSendMail.Subject = subject;
}

CaptionEdit *field(QWidget *dialog, const char *name)
{
    return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
}

} // namespace

TEST(frmSendMail, SignatureCarriesTheUsersName)
{
    const QString greeting = QStringLiteral("Mit freundlichen Grüßen\r\n<#USER#>");
    // The signature tells two cases apart: an empty text still gives the two leading line breaks,
    // while no value at all gives no body. The marker is replaced wherever it occurs, but only in
    // capitals, and an empty first name leaves its blank, as in " Berg".
    struct Case { std::optional<QString> signature; const char *first; const char *last; std::optional<QString> body; };
    const Case cases[] = {
        {greeting, "Anna", "Berg", QStringLiteral("\r\n\r\nMit freundlichen Grüßen\r\nAnna Berg")},
        {greeting, "", "Berg", QStringLiteral("\r\n\r\nMit freundlichen Grüßen\r\n Berg")},
        {QStringLiteral("<#USER#> / <#USER#>"), "Anna", "Berg", QStringLiteral("\r\n\r\nAnna Berg / Anna Berg")},
        {QStringLiteral("<#user#>"), "Anna", "Berg", QStringLiteral("\r\n\r\n<#user#>")},
        {QString(), "Anna", "Berg", QStringLiteral("\r\n\r\n")},
        {std::nullopt, "Anna", "Berg", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MailSignatureBody(c.signature, QString::fromUtf8(c.first), QString::fromUtf8(c.last)), c.body)
            << c.signature.value_or(QStringLiteral("(null)")).toStdString();
    }
}

TEST(frmSendMail, OpensWithTheCompanySignatureAndTheFocusOnTheMessage)
{
    vyxtest::TestEnvironment env;
    const QString db = env.path(QStringLiteral("db.mdb"));
    ado::createDatabase(db, QStringLiteral("CREATE TABLE tbFirmenDaten (ID COUNTER PRIMARY KEY, EMailSignatur MEMO);"
                                           "CREATE TABLE tbPersonal (ID COUNTER PRIMARY KEY, Vorname VARCHAR(50), Name VARCHAR(50));"
                                           "INSERT INTO tbPersonal (Vorname, Name) VALUES ('Anna', 'Berg');"));
    auto connection = std::make_shared<ado::Connection>();
    connection->Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(db));
    // The text goes in as a parameter, so its line break and umlaut need no quoting in the
    // statement.
    connection->Execute(QStringLiteral("INSERT INTO tbFirmenDaten (EMailSignatur) VALUES (?)"),
                        {ado::Variant(QStringLiteral("Gruß\r\n<#USER#>"))});
    // The dialog takes the signature and the name from these two global recordsets, so both are
    // open before it is built.
    gFirmenDaten = std::make_shared<ado::Recordset>();
    gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), connection);
    gUser = std::make_shared<ado::Recordset>();
    gUser->Open(QStringLiteral("SELECT * FROM tbPersonal;"), connection);

    preset(QStringLiteral("chef@laden.de"), QStringLiteral("Umsatz März"));
    frmSendMail dialog;
    bool focusInBody = false;
    QString title;
    vyxtest::execDriven(dialog, [&](QDialog &d) {
        // Lets waiting show and focus events arrive before the focus is read.
        QApplication::processEvents();
        // The focus may sit on an inner widget of the caption field, so the test asks for descent
        // instead of equality.
        focusInBody = field(&d, "sevBody")->isAncestorOf(QApplication::focusWidget());
        title = d.windowTitle();
        vyxtest::click(&d, QStringLiteral("cmdSend"));
    });
    // The window keeps its own title; the one preset in the record is not shown here.
    EXPECT_EQ(title, QStringLiteral("e-Mail senden"));
    EXPECT_TRUE(focusInBody);
    EXPECT_TRUE(gSendMail.bOK);
    EXPECT_EQ(lf(gSendMail.Body), QStringLiteral("\n\nGruß\nAnna Berg"));

    // Global recordsets would otherwise keep the database in the test folder in use after the
    // test's environment is gone.
    gFirmenDaten.reset();
    gUser.reset();
}

TEST(frmSendMail, SendingNeedsRecipientAndSubjectAndTrimsOnlyBlanks)
{
    vyxtest::ScriptedDialogs dialogs;
    // The order matters, as the recipient is checked before the subject. The first click meets a
    // recipient of blanks, which counts as empty. The second has a recipient but no subject.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen eine gültige e-Mail Adresse eingeben."),
                          platform::ui::vbOK);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen ein Betreff für diese e-Mail eingeben."),
                          platform::ui::vbOK);
    preset(QStringLiteral("   "), QString());
    frmSendMail dialog;
    bool stayedOpen = false;
    vyxtest::execDriven(dialog, [&](QDialog &d) {
        vyxtest::click(&d, QStringLiteral("cmdSend"));
        // An address without an at sign is accepted; only an empty one is refused.
        field(&d, "sevTo")->setText(QStringLiteral("  ohne-at-zeichen  "));
        vyxtest::click(&d, QStringLiteral("cmdSend"));
        stayedOpen = d.isVisible();
        field(&d, "sevSubject")->setText(QStringLiteral("  Umsatz  "));
        // Only blanks are cut off: the two leading line breaks survive and the two trailing blanks
        // go, leaving "Hallo" after two breaks.
        field(&d, "sevBody")->setText(QStringLiteral("\r\n\r\nHallo  "));
        vyxtest::click(&d, QStringLiteral("cmdSend"));
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(gSendMail.bOK);
    EXPECT_EQ(gSendMail.MailTo, QStringLiteral("ohne-at-zeichen"));
    EXPECT_EQ(gSendMail.Subject, QStringLiteral("Umsatz"));
    EXPECT_EQ(lf(gSendMail.Body), QStringLiteral("\n\nHallo"));

    preset(QStringLiteral("a@b.de"), QStringLiteral("x"));
    frmSendMail blankBody;
    vyxtest::execDriven(blankBody, [](QDialog &d) {
        // Four blanks are trimmed to an empty body.
        field(&d, "sevBody")->setText(QStringLiteral("    "));
        vyxtest::click(&d, QStringLiteral("cmdSend"));
    });
    EXPECT_TRUE(gSendMail.Body.isEmpty());

    preset(QStringLiteral("a@b.de"), QStringLiteral("x"));
    frmSendMail cancelled;
    vyxtest::execDriven(cancelled, [](QDialog &d) { vyxtest::click(&d, QStringLiteral("cmdCancel")); });
    EXPECT_FALSE(gSendMail.bOK);
}
