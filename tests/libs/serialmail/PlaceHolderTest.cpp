/*
 * Checks how placeholders such as KD_NAME turn into a customer's values, first as a plain
 * replacement and then through the building of a whole mail. One customer record and one fixed day
 * feed ReplacePlaceHolder and BuildKundenMail. RTF results go through RtfReader into a
 * QTextDocument, so the expectations compare the text a person would see and not the RTF source.
 * The last test covers which recipient strings are accepted and how an index maps to a mail
 * priority.
 */
#include <KundenMail.h>
#include <PlaceHolder.h>
#include <RtfReader.h>

#include <QTextDocument>

#include <gtest/gtest.h>

using namespace VyxSerienMail;

namespace {

// Fixed, so that the DATE token has one expected text: 05.03.2026, with day and month padded to
// two digits.
const QDate Day(2026, 3, 5);

// The keys are not the token names: KD_NUMMER, for one, is filled from KundenNr. Firma is a null
// string, which has to come out as empty text and not as a token left standing.
KundenWerte kunde(const QString &name = QStringLiteral("Schneider"))
{
    return {{QStringLiteral("KundenNr"), QStringLiteral("17")},
            {QStringLiteral("Anrede"), QStringLiteral("Herr")},
            {QStringLiteral("Vorname"), QStringLiteral("Thomas")},
            {QStringLiteral("Name"), name},
            {QStringLiteral("Firma"), QString()},
            {QStringLiteral("EMail"), QStringLiteral("t@example.com")}};
}

// The plain text of an RTF source read back.
QString readBack(const QString &rtf)
{
    QTextDocument document;
    RtfReader::read(rtf, &document);
    return document.toPlainText();
}

} // namespace

TEST(PlaceHolderTest, ReplacesInTableOrderAndCase)
{
    struct Case
    {
        const char *text;
        const char *expected;
    };
    // Tokens match by exact case, so KD_EMail is replaced while KD_EMAIL stays as typed. An
    // unknown token stays in the text too.
    const Case cases[] = {
        {"Guten Tag", "Guten Tag"},
        {"<#KD_NAME#> und <#KD_NAME#>", "Schneider und Schneider"},
        {"<#KD_EMAIL#> <#KD_Name#> <#kd_name#>", "<#KD_EMAIL#> <#KD_Name#> <#kd_name#>"},
        {"<#KD_VORNAME#> <#KD_NAME#>", "Thomas Schneider"},
        {"[<#KD_FIRMA#>]", "[]"},
        {"am <#DATE#>", "am 05.03.2026"},
        {"<#KD_EMail#>", "t@example.com"},
        {"<#KD_UNBEKANNT#> <#KD_NUMMER#>", "<#KD_UNBEKANNT#> 17"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReplacePlaceHolder(kunde(), QString::fromUtf8(c.text), Day, false), QString::fromUtf8(c.expected))
            << c.text;
    }
    // A value that holds a later token is replaced again.
    EXPECT_EQ(ReplacePlaceHolder(kunde(QStringLiteral("<#KD_EMail#>")), QStringLiteral("<#KD_NAME#>"), Day, false),
              QStringLiteral("t@example.com"));
}

TEST(PlaceHolderTest, ValuesAreTextInTheRtfAndInTheHtml)
{
    struct Case
    {
        const char *value;
        const char *plain;     // the document's plain text
    };
    // The values hold characters with a meaning in RTF or HTML, or outside ASCII, and have to
    // arrive as literal text.
    const Case cases[] = {
        {"Back\\slash", "Back\\slash"},
        {"{Klammer}", "{Klammer}"},
        {"Müller", "Müller"},
        {"5 €", "5 €"},
        {"<b>x</b>", "<b>x</b>"},
        {"Zeile1\nZeile2", "Zeile1\nZeile2"},
        {"Müller & Söhne \"Laden\"", "Müller & Söhne \"Laden\""},
        {"zwei  Blanks\tund Tab", "zwei  Blanks\tund Tab"},
    };
    SerienMailContent content;
    content.subject = QStringLiteral("Betreff <#KD_NAME#>");
    content.text = QStringLiteral("Hallo <#KD_NAME#>!");
    content.rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\pard {\\f0\\b Hallo <#KD_NAME#>!}\\par}");
    for (const Case &c : cases) {
        const QString value = QString::fromUtf8(c.value);
        SCOPED_TRACE(c.value);
        // With true as the last argument the value is escaped for RTF. Put in raw, a brace or
        // backslash would be read as a group or a control word.
        const QString rtf = ReplacePlaceHolder(kunde(value), content.rtf, Day, true);
        EXPECT_EQ(readBack(rtf), QStringLiteral("Hallo ") + QString::fromUtf8(c.plain) + QStringLiteral("!"));
        for (const QChar ch : rtf)
            EXPECT_LT(ch.unicode(), 0x80) << "the RTF source stays ASCII";

        QString error;
        const auto m = BuildKundenMail(content, kunde(value), Day, &error);
        ASSERT_TRUE(m) << error.toStdString();
        EXPECT_EQ(m->body, QStringLiteral("Hallo ") + value + QStringLiteral("!"));
        // The token in the subject is still there after the build, unlike the one in the body.
        EXPECT_EQ(m->subject, QStringLiteral("Betreff <#KD_NAME#>"));
        EXPECT_FALSE(m->html.contains(QStringLiteral("<b>x</b>")));

        // The template read once for the run gives each mail the HTML that reading the RTF
        // with the customer's values in it gives.
        QTextDocument filled;
        RtfReader::read(rtf, &filled);
        SerienMailContent prepared = content;
        prepared.html = TemplateHtml(content.rtf);
        const auto once = BuildKundenMail(prepared, kunde(value), Day, &error);
        ASSERT_TRUE(once);
        EXPECT_EQ(once->html, filled.toHtml());
        EXPECT_EQ(m->html, filled.toHtml());
    }
}

TEST(PlaceHolderTest, ARecipientIsOneAddress)
{
    // Two addresses joined by a comma or semicolon, a line break that would start a Bcc header,
    // blanks alone, and a text without an at sign.
    const char *refused[] = {"a@x.de, b@y.de", "a@x.de\nBcc: b@y.de", "   ", "ohne-at", "a@x.de;b@y.de"};
    SerienMailContent content;
    content.text = QStringLiteral("x");
    for (const char *address : refused) {
        KundenWerte k = kunde();
        k[QStringLiteral("EMail")] = QString::fromUtf8(address);
        QString error;
        EXPECT_FALSE(BuildKundenMail(content, k, Day, &error)) << address;
        EXPECT_EQ(error, QStringLiteral("Die e-Mail Adresse '%1' ist ungültig.").arg(QString::fromUtf8(address).trimmed()));
    }
    KundenWerte k = kunde();
    // Blanks around a single address are trimmed away and are no reason to refuse it.
    k[QStringLiteral("EMail")] = QStringLiteral("  t@example.com ");
    const auto m = BuildKundenMail(content, k, Day, nullptr);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->to, QStringList{QStringLiteral("t@example.com")});
    EXPECT_EQ(MailPriority(0), 1);
    EXPECT_EQ(MailPriority(1), 3);
    EXPECT_EQ(MailPriority(2), 5);
}
