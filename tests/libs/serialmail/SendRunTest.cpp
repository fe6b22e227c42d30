/*
 * Drives the mail wizard through send runs against a loopback SMTP server and compares its
 * counters, buttons and failure texts with the mails the server received. A test fills the
 * customer table, starts a server, calls prepare() to choose the customers and type the mail, and
 * calls finish() to run the send. Customers must be in the table before prepare(), and whatever
 * answers the closing message box must exist before the run starts. The test for a second try
 * clicks through the last page itself, because it starts several runs from one wizard.
 */
#include "SerienMailFixture.h"

#include <CSystem.h>
#include <CommandBar.h>
#include <CaptionEdit.h>
#include <CheckBox.h>
#include <DataGrid.h>
#include <ModalDriver.h>
#include <ScriptedDialogs.h>
#include <VyxRtfCtl32.h>
#include <WizardCtl.h>
#include <frmDialogMail.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace serienmailtest;
using platform::ui::DataGrid;
using vyxtest::control;
using vyxtest::LoopbackSmtpServer;
using vyxtest::ScriptedDialogs;
using VyxSerienMail::frmDialogMail;

namespace {

// Answers every message box with OK and counts them.
class AnyMessage : public platform::ui::DialogProvider
{
public:
    // The constructor installs the object as the dialog provider; the destructor sets nullptr and
    // does not bring back an earlier provider. Keep its lifetime from overlapping with that of
    // another provider.
    AnyMessage() { platform::ui::SetDialogProvider(this); }
    ~AnyMessage() override { platform::ui::SetDialogProvider(nullptr); }
    platform::ui::DialogAnswer exec(const platform::ui::DialogRequest &request) override
    {
        // A request of another kind, such as a file choice, is reported as a failure but still
        // answered with OK, so the run goes on.
        EXPECT_EQ(request.kind, platform::ui::DialogRequest::Kind::Message);
        ++messages;
        return platform::ui::DialogAnswer{platform::ui::vbOK, {}, 0, 0};
    }
    int messages = 0;
};

} // namespace

// Adds the wizard window to the company and mail account of SerienMailTest. The window is owned
// here and gets a plain pointer to the mail; wiz points into the window and is usable only while
// that window lives.
class SendRunTest : public SerienMailTest
{
protected:
    void TearDown() override
    {
        // The wizard goes first because it was given mail.get(): the base TearDown releases the
        // mail and then the company beneath it.
        wizard.reset();
        SerienMailTest::TearDown();
    }
    // The wizard on the sending page with every customer chosen, subject and text typed.
    void prepare(const LoopbackSmtpServer &server, const QString &subject = QStringLiteral("Angebot"),
                 const QString &text = QStringLiteral("Hallo <#KD_NAME#>"))
    {
        mail->LoadConfig();
        // Comes after LoadConfig() so that the loopback account stands in the mail, whatever the
        // configuration file supplied.
        useServer(server, *mail);
        // A second prepare() replaces the earlier window, so pointers to controls of the old one
        // must not be kept.
        wizard = std::make_unique<frmDialogMail>();
        wizard->Init(mail.get());
        wizard->show();
        wiz = control<VyxWizardControls::WizardCtl>(wizard.get(), QStringLiteral("mainWizard"));
        // Chooses the customers in one click, which is why tests write their rows before they call
        // prepare().
        vyxtest::click(wizard.get(), QStringLiteral("cmdAddAllKunde"));
        vyxtest::click(wiz, QStringLiteral("cmdNext"));
        control<platform::ui::CaptionEdit>(wizard.get(), QStringLiteral("sevBetreff"))->setText(subject);
        editor()->setText(text);
    }
    // Looks the control up at each call, so it belongs to the current wizard even in a test that
    // builds several.
    VyxSerienMail::VyxRtfCtl32 *editor() const
    {
        return control<VyxSerienMail::VyxRtfCtl32>(wizard.get(), QStringLiteral("mainRtfControl"));
    }
    void finish()
    {
        vyxtest::click(wiz, QStringLiteral("cmdNext"));
        // An ASSERT in a helper leaves only the helper: if the page is wrong, Finish is not
        // clicked, but the calling test carries on with its own checks.
        ASSERT_EQ(wiz->PaneNumber(), 2);
        // The tests read labels and deliveries right after this returns, so they rely on the click
        // running the whole send.
        vyxtest::click(wiz, QStringLiteral("cmdFinish"));
    }
    // Labels are searched for in the whole window, the buttons of enabled() only inside the wizard
    // control.
    QString label(const char *name) const { return control<QLabel>(wizard.get(), QString::fromLatin1(name))->text(); }
    bool enabled(const char *name) const { return control<QWidget>(wiz, QString::fromLatin1(name))->isEnabled(); }

    std::unique_ptr<frmDialogMail> wizard;
    VyxWizardControls::WizardCtl *wiz = nullptr;
};

// The run must open a new connection after 50 mails: 120 customers give 50 on the first, 50 on the
// second and the remaining 20 on the third.
TEST_F(SendRunTest, FiftyMailsPerConnection)
{
    addKunden(120);
    LoopbackSmtpServer server(LoopbackSmtpServer::StartTlsOptions());
    prepare(server);
    QString infoAfterThird;
    // The progress text has to be picked up during the run, since the progress display is hidden
    // at the end. When row 3 is reported, the text must still name mail 3. The lambda writes to a
    // local by reference, which is fine because finish() runs within this function.
    QObject::connect(wizard.get(), &frmDialogMail::RowHandled, wizard.get(), [&](int row, int) {
        if (row == 3)
            infoAfterThird = wiz->ProgressInfo();
    });
    finish();
    EXPECT_EQ(infoAfterThird, QStringLiteral("Sende e-Mail 3 von 120"));
    const auto deliveries = server.deliveries();
    ASSERT_EQ(deliveries.size(), 120u);
    // The map keeps connection numbers in ascending order, so the counts can be compared as a
    // sequence.
    std::map<int, int> perConnection;
    for (const auto &d : deliveries) {
        ++perConnection[d.connection];
        EXPECT_TRUE(d.encrypted);
    }
    std::vector<int> counts;
    for (const auto &[connection, count] : perConnection)
        counts.push_back(count);
    EXPECT_EQ(counts, (std::vector<int>{50, 50, 20}));
    EXPECT_EQ(label("lblOK"), QStringLiteral("120"));
    EXPECT_EQ(label("lblError"), QStringLiteral("0"));
    EXPECT_EQ(label("lblStatus"), QStringLiteral("Übertragung erfolgreich"));
    // After a normal end only "&Schließen" is on.
    EXPECT_FALSE(enabled("cmdBack"));
    EXPECT_FALSE(enabled("cmdNext"));
    EXPECT_FALSE(enabled("cmdFinish"));
    EXPECT_TRUE(enabled("cmdCancel"));
    EXPECT_EQ(control<QAbstractButton>(wiz, QStringLiteral("cmdCancel"))->text(), QStringLiteral("&Schließen"));
    EXPECT_TRUE(wiz->OtherVisible());
    EXPECT_FALSE(wiz->ProgressVisible());
}

// Sends one mail to one customer in three passes, with a different priority in each, and has
// readMail() take the result apart. The body must be filled with the customer's data, in plain
// text as typed and in HTML escaped.
TEST_F(SendRunTest, TheMessagesReadBackByAnOutsideParser)
{
    // The blanks around the address must be gone in the envelope and in the To header. The name
    // holds characters that have a meaning in HTML or in RTF, so a missing escape in either step
    // would change the text.
    addKunde({7, QStringLiteral(" anna@example.com "),
              {{QStringLiteral("Name"), QStringLiteral("<b>Wagner</b> & \\{Söhne}")},
               {QStringLiteral("Vorname"), QStringLiteral("Anna")}}});
    env.writeFile(QStringLiteral("Preisliste.txt"), "Preise\n");
    // The length is given because the content holds a zero byte, at which a plain C string would
    // end: 9 characters of text and 3 bytes make 12.
    env.writeFile(QStringLiteral("Übersicht.pdf"), QByteArray("%PDF-1.4 \x00\x01\xff", 12));
    const QString plainFile = env.path(QStringLiteral("Preisliste.txt"));
    const QString zippedFile = env.path(QStringLiteral("Übersicht.pdf"));

    // One pass: the entry to pick in the priority list, the two headers expected from it, and
    // whether a read receipt is asked for.
    struct Choice
    {
        int index;
        const char *xPriority;
        const char *importance;
        bool receipt;
    };
    const Choice choices[] = {{0, "1 (Highest)", "high", true}, {1, "3 (Normal)", "normal", false},
                              {2, "5 (Lowest)", "low", false}};
    for (const Choice &choice : choices) {
        SCOPED_TRACE(choice.index);
        LoopbackSmtpServer server(LoopbackSmtpServer::StartTlsOptions());
        prepare(server, QStringLiteral(" Grüße an <#KD_NAME#> "),
                QStringLiteral("Hallo <#KD_VORNAME#> <#KD_NAME#>, heute <#DATE#>."));
        QTextCursor all = editor()->box()->textCursor();
        all.select(QTextCursor::Document);
        // textCursor() returns a copy, so the selection takes effect only once it is set back.
        // Without it the bold tool would not cover the text, and the font-weight looked for in the
        // HTML below could be missing.
        editor()->box()->setTextCursor(all);
        editor()->toolBar()->ClickTool(QStringLiteral("FormatBold"));
        control<platform::ui::CaptionEdit>(wizard.get(), QStringLiteral("sevDringlichkeit"))->setListIndex(choice.index);
        control<platform::ui::CheckBox>(wizard.get(), QStringLiteral("chkLeseBestaetigung"))->setChecked(choice.receipt);
        {
            // The inner scope removes the scripted answers before the run. They are used in order,
            // so the plain file becomes row 1 and the file to be packed row 2.
            ScriptedDialogs dialogs;
            dialogs.expectOpenFile(plainFile).expectOpenFile(zippedFile);
            wizard->cmdAnlageAdd_Click();
            wizard->cmdAnlageAdd_Click();
        }
        // Checking a row asks for that attachment to be packed. Rows count from 1, so this is the
        // PDF, and the text file stays as it is.
        control<DataGrid>(wizard.get(), QStringLiteral("sevAnlagen"))->Row(2)->setChecked(true);
        finish();
        // Has to stop the test here, because front() on an empty list is undefined.
        ASSERT_EQ(server.deliveries().size(), 1u);
        const auto delivery = server.deliveries().front();
        EXPECT_EQ(delivery.recipients, QStringList{QStringLiteral("anna@example.com")});
        const QJsonObject m = readMail(delivery.data);
        const QJsonObject h = m[QStringLiteral("headers")].toObject();
        EXPECT_EQ(h[QStringLiteral("To")].toString(), QStringLiteral("anna@example.com"));
        // The subject is sent as typed: its outer blanks stay and the placeholder is not filled,
        // unlike the one in the body.
        EXPECT_EQ(h[QStringLiteral("Subject")].toString(), QStringLiteral(" Grüße an <#KD_NAME#> "));
        EXPECT_EQ(h[QStringLiteral("From")].toString(), QStringLiteral("Laden Müller <info@laden.de>"));
        EXPECT_EQ(h[QStringLiteral("Reply-To")].toString(), QStringLiteral("antwort@laden.de"));
        EXPECT_EQ(h[QStringLiteral("Organization")].toString(), QStringLiteral("Laden Müller GmbH"));
        EXPECT_EQ(h[QStringLiteral("X-Priority")].toString(), QString::fromLatin1(choice.xPriority));
        EXPECT_EQ(h[QStringLiteral("Importance")].toString(), QString::fromLatin1(choice.importance));
        // Without a receipt the header must be absent, not merely empty.
        EXPECT_EQ(h.contains(QStringLiteral("Disposition-Notification-To")), choice.receipt);
        if (choice.receipt) {
            EXPECT_EQ(h[QStringLiteral("Disposition-Notification-To")].toString(), QStringLiteral("info@laden.de"));
        }

        const QString plain = m[QStringLiteral("plain")].toString();
        const QString html = m[QStringLiteral("html")].toString();
        // The plain part shows the name without any escaping. The comparison stops before the
        // date, which is checked on its own below.
        EXPECT_TRUE(plain.startsWith(QStringLiteral("Hallo Anna <b>Wagner</b> & \\{Söhne}, heute ")))
            << plain.toStdString();
        EXPECT_TRUE(plain.contains(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))));
        EXPECT_FALSE(plain.contains(QStringLiteral("<#")));
        EXPECT_FALSE(html.contains(QStringLiteral("<#")));
        // In the HTML part the same name must appear as text: were its tags copied unescaped, part
        // of the name would turn into markup.
        EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;Wagner&lt;/b&gt;"))) << html.toStdString();
        EXPECT_FALSE(html.contains(QStringLiteral("<b>Wagner")));
        EXPECT_TRUE(html.contains(QStringLiteral("\\{Söhne}")));
        EXPECT_TRUE(html.contains(QStringLiteral("font-weight")));

        const QJsonArray attachments = m[QStringLiteral("attachments")].toArray();
        ASSERT_EQ(attachments.size(), 2);
        EXPECT_EQ(attachments[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Preisliste.txt"));
        // The contents come as base64, since a JSON string cannot carry arbitrary bytes.
        EXPECT_EQ(QByteArray::fromBase64(attachments[0].toObject()[QStringLiteral("data")].toString().toLatin1()),
                  QByteArray("Preise\n"));
        const QJsonObject zip = attachments[1].toObject();
        // Packing appends .zip to the full file name, while the single entry inside keeps the
        // original name and bytes.
        EXPECT_EQ(zip[QStringLiteral("name")].toString(), QStringLiteral("Übersicht.pdf.zip"));
        const QJsonObject entries = zip[QStringLiteral("zip")].toObject();
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(QByteArray::fromBase64(entries[QStringLiteral("Übersicht.pdf")].toString().toLatin1()),
                  QByteArray("%PDF-1.4 \x00\x01\xff", 12));
        EXPECT_EQ(zip[QStringLiteral("zip_methods")].toArray().first().toInt(), 8) << "deflate";
        // Ends the wizard while the server of this pass still exists, and before the check of the
        // temporary folder after the loop.
        wizard.reset();
    }
    // The packed archives are gone with the run.
    EXPECT_TRUE(QDir(VyxUtils::CSystem().TempPath()).entryList({QStringLiteral("VyxSerienMail-*")}, QDir::Dirs).isEmpty());
}

// The server refuses customer 4 of 10. The run must go on to the others, giving 9 sent and 1
// failed, and must list the failure at the end.
TEST_F(SendRunTest, ARefusedRecipientStopsNoOtherMail)
{
    addKunden(10);
    LoopbackSmtpServer::Options options = LoopbackSmtpServer::StartTlsOptions();
    options.rejectRecipient = QStringLiteral("kunde4@example.com");
    LoopbackSmtpServer server(options);
    prepare(server);
    ScriptedDialogs dialogs;
    // The expected text stops after the colon, where the reason follows; the server's reply code
    // in it is checked through Failures().
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Folgende e-Mails konnten nicht gesendet werden:\r\n4 kunde4@example.com: "),
                          platform::ui::vbOK);
    finish();
    EXPECT_EQ(label("lblOK"), QStringLiteral("9"));
    EXPECT_EQ(label("lblError"), QStringLiteral("1"));
    EXPECT_EQ(server.deliveries().size(), 9u);
    EXPECT_EQ(wizard->Failures().size(), 1);
    EXPECT_TRUE(wizard->Failures().front().contains(QStringLiteral("550"))) << wizard->Failures().front().toStdString();
}

// Four rows, of which only the last holds one usable address. The other three must count as failed
// without a mail reaching the server.
TEST_F(SendRunTest, AnAddressThatIsNoSingleAddressNeverReachesTheServer)
{
    // If passed on unchecked, the comma would turn one row into two recipients, and the line break
    // in the next row would add a header line of its own.
    addKunde({1, QStringLiteral("a@example.com, b@example.com")});
    addKunde({2, QStringLiteral("c@example.com\r\nBcc: d@example.com")});
    addKunde({3, QStringLiteral("   ")});
    addKunde({4, QStringLiteral("ok@example.com")});
    LoopbackSmtpServer server(LoopbackSmtpServer::StartTlsOptions());
    prepare(server);
    ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Folgende e-Mails konnten nicht gesendet werden:"));
    finish();
    EXPECT_EQ(label("lblOK"), QStringLiteral("1"));
    EXPECT_EQ(label("lblError"), QStringLiteral("3"));
    ASSERT_EQ(server.deliveries().size(), 1u);
    EXPECT_EQ(server.deliveries().front().recipients, QStringList{QStringLiteral("ok@example.com")});
    EXPECT_TRUE(wizard->Failures().front().contains(QStringLiteral("ist ungültig.")));
    // One message box lists the three rejected rows together, each with its own reason.
    EXPECT_EQ(dialogs.requests().front().text.count(QStringLiteral("ist ungültig.")), 3);
}

// The server cuts connections during the run. How many mails fail depends on timing, so the test
// checks what must hold in any case: sent and failed add up to the 8 rows, and the sent count
// equals the mails the server holds.
TEST_F(SendRunTest, ADroppedConnectionIsOpenedAgainAndEachRowCountsOnce)
{
    addKunden(8);
    LoopbackSmtpServer server(LoopbackSmtpServer::StartTlsOptions());
    server.dropConnectionsAfter(3);
    prepare(server);
    // Whether the mail after a cut fails or finds the connection gone first is the network's
    // timing: the closing list may or may not come.
    AnyMessage dialogs;
    finish();
    const int sent = label("lblOK").toInt();
    const int failed = label("lblError").toInt();
    EXPECT_EQ(sent + failed, 8);
    EXPECT_EQ(int(server.deliveries().size()), sent);
    // Two connections at least show that the run connected again after a cut.
    EXPECT_GE(server.connections(), 2);
    // insert() reports false for an address already in the set, which would mean that a row was
    // sent again after a cut.
    std::set<QString> recipients;
    for (const auto &d : server.deliveries())
        EXPECT_TRUE(recipients.insert(d.recipients.join(QString())).second) << "no mail twice";
    // A run with failures ends with one message box, however many rows failed; a run without
    // failures shows none.
    EXPECT_EQ(dialogs.messages, failed > 0 ? 1 : 0);
}

TEST_F(SendRunTest, AnUnreachableServerCountsEveryRow)
{
    addKunden(3);
    LoopbackSmtpServer server(LoopbackSmtpServer::StartTlsOptions());
    prepare(server);
    // Must follow prepare(), which sets the port of the running server. The wizard works on the
    // same mail object, so the change reaches the run.
    mail->setPort(LoopbackSmtpServer::UnusedPort());
    ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Folgende e-Mails konnten nicht gesendet werden:"));
    finish();
    EXPECT_EQ(label("lblOK"), QStringLiteral("0"));
    EXPECT_EQ(label("lblError"), QStringLiteral("3"));
    // The status starts with the general text and a line break, after which the details may vary.
    EXPECT_TRUE(label("lblStatus").startsWith(QStringLiteral("Verbindung fehlgeschlagen.\r\n")));
    const QString list = dialogs.requests().front().text;
    for (int nr = 1; nr <= 3; ++nr)
        EXPECT_TRUE(list.contains(QStringLiteral("%1 kunde%1@example.com: Verbindung fehlgeschlagen.").arg(nr)))
            << list.toStdString();
}

// After a run in which mails failed the wizard stays for another try: subject, text and the
// customers not reached are kept, those reached leave the list; Finish sends again to them
// only, and a run without failures ends the wizard.
TEST_F(SendRunTest, AfterAFailedRunTheMailIsKeptForAnotherTry)
{
    addKunden(4);
    LoopbackSmtpServer::Options options = LoopbackSmtpServer::StartTlsOptions();
    options.rejectRecipient = QStringLiteral("kunde3@example.com");
    // What a server refuses is fixed when it is created, so the successful last try needs a second
    // server.
    LoopbackSmtpServer refusing(options);
    LoopbackSmtpServer open(LoopbackSmtpServer::StartTlsOptions());
    prepare(refusing, QStringLiteral("Sommerfest"), QStringLiteral("Hallo <#KD_NAME#>, wir laden ein."));
    // The steps of finish() are split here: Next is clicked once, Finish in each pass, because the
    // wizard stays on its last page between the tries.
    vyxtest::click(wiz, QStringLiteral("cmdNext"));
    ASSERT_EQ(wiz->PaneNumber(), 2);
    // Reads the customer numbers in the result list from top to bottom; grid rows count from 1.
    const auto kunden = [this] {
        auto *grid = control<DataGrid>(wizard.get(), QStringLiteral("sevResult"));
        QStringList nr;
        for (int row = 1; row <= grid->rowCount(); ++row)
            nr << grid->CellText(row, QStringLiteral("KundenNr"));
        return nr;
    };
    // One try with the state expected after it. The mail counts are running totals, as both
    // servers live through all the passes.
    struct Versuch
    {
        const char *what;
        const LoopbackSmtpServer *server; // nullptr: a port nobody listens on
        const char *message;              // nullptr: none
        QStringList kept;
        std::size_t refused, opened; // mails each server holds afterwards
    };
    // First nobody is reached and all four customers stay. Then 1, 2 and 4 get their mail and
    // leave the list, while 3 is refused. Last, only 3 goes to the second server, so the first
    // still holds 3 mails. Customer 3 remains listed after that success, because the run without
    // failures ends the wizard instead of preparing another try.
    const Versuch versuche[] = {
        {"server not reached", nullptr, "bleiben für einen weiteren Versuch erhalten.", {"1", "2", "3", "4"}, 0, 0},
        {"one recipient refused", &refusing, "3 kunde3@example.com", {"3"}, 3, 0},
        {"the last one sent", &open, nullptr, {"3"}, 3, 1},
    };
    for (const Versuch &v : versuche) {
        SCOPED_TRACE(v.what);
        // Sets the port and the certificate file together, so the unused port of the first pass is
        // replaced and the certificate matches the server in use.
        if (v.server)
            useServer(*v.server, *mail);
        else
            mail->setPort(LoopbackSmtpServer::UnusedPort());
        ScriptedDialogs dialogs;
        if (v.message)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(v.message), platform::ui::vbOK);
        vyxtest::click(wiz, QStringLiteral("cmdFinish"));
        // Nothing pending means the expected message really appeared; in the last pass none was
        // expected.
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(refusing.deliveries().size(), v.refused);
        EXPECT_EQ(open.deliveries().size(), v.opened);
        EXPECT_EQ(control<platform::ui::CaptionEdit>(wizard.get(), QStringLiteral("sevBetreff"))->text(),
                  QStringLiteral("Sommerfest"));
        EXPECT_EQ(editor()->Text(), QStringLiteral("Hallo <#KD_NAME#>, wir laden ein."));
        EXPECT_EQ(kunden(), v.kept);
        // An expected message also marks a failed run: Finish and Back stay on and the last button
        // still cancels. After success they are off and the button closes.
        EXPECT_EQ(enabled("cmdFinish"), v.message != nullptr);
        EXPECT_EQ(enabled("cmdBack"), v.message != nullptr);
        EXPECT_EQ(control<QAbstractButton>(wiz, QStringLiteral("cmdCancel"))->text(),
                  v.message ? QStringLiteral("A&bbrechen") : QStringLiteral("&Schließen"));
        EXPECT_FALSE(wiz->ProgressVisible());
    }
    ASSERT_EQ(open.deliveries().size(), 1u);
    EXPECT_EQ(open.deliveries().front().recipients, QStringList{QStringLiteral("kunde3@example.com")});
}

// The attachment is found missing before the server is contacted, so there is no connection and
// both counters stay at 0.
TEST_F(SendRunTest, AnAttachmentGoneBeforeFinishEndsTheRunBeforeAnythingIsSent)
{
    addKunden(2);
    env.writeFile(QStringLiteral("weg.txt"), "x");
    LoopbackSmtpServer server(LoopbackSmtpServer::StartTlsOptions());
    prepare(server);
    {
        ScriptedDialogs dialogs;
        dialogs.expectOpenFile(env.path(QStringLiteral("weg.txt")));
        wizard->cmdAnlageAdd_Click();
    }
    // Deleted after it was added and before Finish, so the wizard still lists a file that can no
    // longer be read.
    QFile::remove(env.path(QStringLiteral("weg.txt")));
    ScriptedDialogs dialogs;
    // The expected text begins with the file name and leaves out the folder, which depends on the
    // test environment.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("weg.txt' kann nicht gelesen werden."),
                          platform::ui::vbOK);
    finish();
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(label("lblOK"), QStringLiteral("0"));
    EXPECT_EQ(label("lblError"), QStringLiteral("0"));
    // The run that an error ended can be started again.
    EXPECT_TRUE(enabled("cmdFinish"));
    EXPECT_TRUE(enabled("cmdBack"));
    EXPECT_TRUE(wiz->OtherVisible());
}
