/*
 * Builds mails with BuildMimeMessage and reads them back with ParseReceivedMail, so the checks
 * look at what a recipient would see and not at the encoded text. Covered are the round trip of
 * headers, body and attachment, line breaks inside a subject, and an attachment that cannot be
 * read.
 */
#include <MimeMessage.h>

#include <LoopbackSmtpServer.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace mail;

namespace {

SmtpSettings sender()
{
    SmtpSettings s;
    s.server = QStringLiteral("mail.example.de");
    s.senderAddress = QStringLiteral("laden@example.de");
    s.senderName = QStringLiteral("Müller & Söhne");
    return s;
}

} // namespace

TEST(MimeMessage, CarriesHeadersBodyAndAttachmentIntact)
{
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("Rechnung_Nr 4711 ä.pdf"));
    // After the header line come all 256 byte values, including NUL, CR and LF, so any treatment
    // of the attachment as text would change it.
    QByteArray pdf("%PDF-1.4\n");
    for (int i = 0; i < 256; ++i)
        pdf.append(char(i));
    QFile file(pdfPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    // Closing flushes the data; BuildMimeMessage reads the file by its path.
    file.close();

    Message message;
    message.to = {QStringLiteral("kunde@example.at"), QStringLiteral("buero@example.at")};
    message.subject = QStringLiteral("Ihre Rechnung über 12,50 € – vielen Dank");
    // Mixes LF, CRLF and a lone CR, with a single dot as one line. All three line ends are
    // expected back as CRLF and the dot as it was.
    message.body = QStringLiteral("Guten Tag,\nanbei die Rechnung.\r\n.\rGrüße");
    message.attachments = {{pdfPath, QStringLiteral("application/pdf")}};

    const auto text = BuildMimeMessage(sender(), message, QDateTime::currentDateTime());
    ASSERT_TRUE(text);
    const vyxtest::ReceivedMail mail = vyxtest::ParseReceivedMail(*text);
    EXPECT_EQ(mail.header(QStringLiteral("To")), QStringLiteral("kunde@example.at, buero@example.at"));
    // Blanks are removed on both sides, so the comparison does not depend on where a long encoded
    // subject is folded.
    EXPECT_EQ(mail.header(QStringLiteral("Subject")).remove(QLatin1Char(' ')),
              message.subject.remove(QLatin1Char(' ')));
    EXPECT_EQ(mail.header(QStringLiteral("From")), QStringLiteral("Müller & Söhne <laden@example.de>"));
    EXPECT_EQ(mail.body, QStringLiteral("Guten Tag,\r\nanbei die Rechnung.\r\n.\r\nGrüße"));
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_EQ(mail.attachments[0].first, QStringLiteral("Rechnung_Nr 4711 ä.pdf"));
    EXPECT_EQ(mail.attachments[0].second, pdf);
}

TEST(MimeMessage, LineBreaksInHeaderTextsCannotAddHeaders)
{
    Message message;
    message.to = {QStringLiteral("kunde@example.at")};
    // The CRLF has to shrink to one blank, which leaves the Bcc text as part of the subject.
    message.subject = QStringLiteral("Angebot\r\nBcc: fremder@example.com");
    const auto text = BuildMimeMessage(sender(), message, QDateTime::currentDateTime());
    ASSERT_TRUE(text);
    const vyxtest::ReceivedMail mail = vyxtest::ParseReceivedMail(*text);
    EXPECT_TRUE(mail.header(QStringLiteral("Bcc")).isEmpty());
    EXPECT_EQ(mail.header(QStringLiteral("Subject")), QStringLiteral("Angebot Bcc: fremder@example.com"));
}

TEST(MimeMessage, MissingAttachmentFailsWithItsPath)
{
    Message message;
    message.to = {QStringLiteral("kunde@example.at")};
    // The path does not exist; the build must fail as a whole and not send the mail without its
    // attachment.
    message.attachments = {{QStringLiteral("/nicht/da/Beleg.pdf"), QStringLiteral("application/pdf")}};
    QString error;
    EXPECT_FALSE(BuildMimeMessage(sender(), message, QDateTime::currentDateTime(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/nicht/da/Beleg.pdf")));
}
