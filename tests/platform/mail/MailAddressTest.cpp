/*
 * Pins down which texts count as a mail address and how a typed recipient line becomes a list.
 * IsValidAddress judges one address, while ParseRecipients splits a whole line and either returns
 * the list or fails with a German reason.
 */
#include <MailAddress.h>

#include <gtest/gtest.h>

using namespace mail;

TEST(MailAddress, AcceptsPlainAddressesOnly)
{
    struct Case { const char *address; bool valid; };
    const Case cases[] = {
        {"anna.berg@example.de", true},
        {"info+rechnung@laden-mueller.co.at", true},
        {"a@b.c", true},
        {"keinat.example.de", false},
        {"anna@localhost", false},               // no dot-separated domain
        {"anna berg@example.de", false},
        {"Anna <anna@example.de>", false},       // display names are not addresses
        {"-oProxyCommand@example.de", false},    // would read as an option of a program
        {"anna@-example.de", false},
        {"anna@example.de\r\nBcc: x@y.de", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsValidAddress(QString::fromUtf8(c.address)), c.valid) << c.address;
}

TEST(MailAddress, SplitsRecipientsAtCommaAndSemicolon)
{
    // Splitting gives five pieces; the empty ones between the two commas and after the last
    // semicolon are dropped, and blanks around the other three are trimmed.
    const auto list = ParseRecipients(QStringLiteral(" a@b.de; c@d.at ,, e@f.com;"));
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (QStringList{"a@b.de", "c@d.at", "e@f.com"}));
}

TEST(MailAddress, RefusesRecipientTextsThatAreNotAddresses)
{
    struct Case { const char *text; const char *reasonPart; };
    // Separators alone count as no recipient. One bad entry rejects the whole text and is quoted
    // in the reason, and a line break is refused even at the very end instead of being trimmed.
    const Case cases[] = {
        {"", "keine Empfängeradresse"},
        {" ; , ", "keine Empfängeradresse"},
        {"a@b.de; kaputt", "'kaputt' ist ungültig"},
        {"a@b.de\nb@c.de", "Zeilenumbruch"},
        {"a@b.de\r", "Zeilenumbruch"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(ParseRecipients(QString::fromUtf8(c.text), &error)) << c.text;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reasonPart))) << error.toStdString();
    }
}
