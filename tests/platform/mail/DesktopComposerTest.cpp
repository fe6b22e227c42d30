/*
 * Checks how OpenInComposer turns a Message into a call of xdg-email and how the outcome comes
 * back as a SendResult. Two tests replace the process launch with a recorder and compare program
 * name and arguments, so nothing is started. The last one lets a program found on PATH run and
 * varies its exit code.
 */
#include <DesktopComposer.h>

#include <StandInProgram.h>

#include <gtest/gtest.h>

using namespace mail;

namespace {

// Registers itself as launcher on construction and unregisters on destruction, so it has to live
// across the OpenInComposer calls under test. Two at once would clash: destroying one also drops
// the other.
class RecordingLauncher final : public ProcessLauncher
{
public:
    RecordingLauncher() { SetProcessLauncher(this); }
    ~RecordingLauncher() override { SetProcessLauncher(nullptr); }
    bool handOver(const QString &program, const QStringList &arguments) override
    {
        calls.append({program, arguments});
        return succeed;
    }
    QList<std::pair<QString, QStringList>> calls;
    // The call is recorded before this is returned, so a simulated failed start still shows up in
    // calls.
    bool succeed = true;
};

} // namespace

TEST(DesktopComposer, HandsTheMailToXdgEmailAsArguments)
{
    RecordingLauncher launcher;
    Message m;
    m.to = {QStringLiteral("kunde@example.at"), QStringLiteral("buero@example.at")};
    // The shell characters must arrive unchanged within one list entry, with no quoting added.
    m.subject = QStringLiteral("Rechnung; rm -rf ~");
    // Looks like an option but has to stay the value after --body; the only real --attach belongs
    // to the PDF.
    m.body = QStringLiteral("--attach /etc/passwd");
    m.attachments = {{QStringLiteral("/tmp/pdf/RE_1.pdf"), QStringLiteral("application/pdf")}};

    ASSERT_TRUE(OpenInComposer(m).ok);
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls[0].first, QStringLiteral("xdg-email"));
    EXPECT_EQ(launcher.calls[0].second,
              (QStringList{"--utf8", "--subject", "Rechnung; rm -rf ~", "--body", "--attach /etc/passwd",
                           "--attach", "/tmp/pdf/RE_1.pdf", "kunde@example.at", "buero@example.at"}));
}

TEST(DesktopComposer, RefusesInvalidRecipientsAndReportsAFailedStart)
{
    RecordingLauncher launcher;
    Message m;
    // Recipients end up as bare arguments, where leading dashes would read as an option, so
    // nothing may be launched.
    m.to = {QStringLiteral("--exec=evil")};
    EXPECT_FALSE(OpenInComposer(m).ok);
    EXPECT_TRUE(launcher.calls.isEmpty());

    launcher.succeed = false;
    m.to = {QStringLiteral("kunde@example.at")};
    const SendResult result = OpenInComposer(m);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("nicht gestartet")));
}

// Without a test launcher xdg-email really runs (here a stand-in first on PATH) and how it ends
// counts: a desktop without a mail program makes it end with an error, which is no hand-over.
TEST(DesktopComposer, TheMailProgramMustTakeTheMessage)
{
    vyxtest::StandInProgram xdgEmail(QStringLiteral("xdg-email"), 0);
    Message m;
    m.to = {QStringLiteral("lieferant@example.at")};
    m.subject = QStringLiteral("Bestellung Nr. 7");
    for (const int exitCode : {0, 3, 4}) {
        xdgEmail.setExitCode(exitCode);
        const SendResult result = OpenInComposer(m);
        EXPECT_EQ(result.ok, exitCode == 0) << exitCode;
        EXPECT_EQ(result.error.isEmpty(), exitCode == 0) << exitCode;
        // No --body appears because the body was left empty.
        EXPECT_EQ(xdgEmail.arguments(), (QStringList{"--utf8", "--subject", "Bestellung Nr. 7", "lieferant@example.at"}));
    }
}
