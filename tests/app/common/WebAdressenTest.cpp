// Web and e-mail addresses from the data: what is handed to the desktop, and what is refused.
#include "common/WebAdressen.h"

#include <gtest/gtest.h>

namespace {

TEST(WebAdressenTest, OnlyHttpAndHttpsPagesAreOpened)
{
    const struct
    {
        const char *text;
        const char *address;
    } cases[] = {
        {"www.example.de", "http://www.example.de"},
        {"  example.de/seite  ", "http://example.de/seite"},
        {"www.example.de:8080", "http://www.example.de:8080"},
        {"http://example.de", "http://example.de"},
        {"HTTPS://example.de/x?a=1", "HTTPS://example.de/x?a=1"},
        {"file:///etc/passwd", ""},
        {"/usr/bin/xterm", ""},
        {"javascript:x", ""},
        {"mailto:a@b.de", ""},
        {"ftp://example.de", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mdlDezuzorurodu50::InternetAdresse(QString::fromUtf8(c.text)), QString::fromUtf8(c.address)) << c.text;
}

TEST(WebAdressenTest, AMailAddressIsItsOneRecipient)
{
    const struct
    {
        const char *text;
        const char *mailto;
    } cases[] = {
        {" a@b.de ", "mailto:a@b.de"},
        {"a@b.de?attach=/etc/passwd", "mailto:a@b.de%3Fattach%3D%2Fetc%2Fpasswd"},
        {"a@b.de&bcc=c@d.de", "mailto:a@b.de%26bcc%3Dc@d.de"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(mdlDezuzorurodu50::EMailAdresse(QString::fromUtf8(c.text)), QString::fromUtf8(c.mailto)) << c.text;
}

} // namespace
