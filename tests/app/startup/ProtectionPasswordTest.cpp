/*
 * Checks that a password is hashed into a salted, prefixed string, and that one hash then serves a
 * table of stored and typed pairs for Matches, including plain-text values.
 */
#include "startup/ProtectionPassword.h"

#include <gtest/gtest.h>

using namespace ProtectionPassword;

TEST(ProtectionPassword, StoredAsASaltedHashAndCheckedExactly)
{
    const QString stored = Hash(QStringLiteral("Geheim 1"));
    EXPECT_TRUE(stored.startsWith(QLatin1String(Constants::Prefix)));
    EXPECT_FALSE(stored.contains(QStringLiteral("Geheim")));
    EXPECT_LE(stored.size(), 254) << "an INI value";
    // Because of the salt, hashing an entry again and comparing strings cannot verify it; Matches
    // has to.
    EXPECT_NE(Hash(QStringLiteral("Geheim 1")), stored) << "a new salt each time";
    EXPECT_TRUE(IsSet(stored));
    EXPECT_TRUE(Hash(QString()).isEmpty());

    struct Case
    {
        QString stored;
        const char *entry;
        bool matches;
    };
    // The last row shows that the prefix decides: text after it is never compared as a plain
    // password, so typing "x$y" fails.
    const Case cases[] = {
        {stored, "Geheim 1", true},
        {"  " + stored + " ", "Geheim 1", true},
        {stored, "geheim 1", false},
        {stored, "Geheim 1 ", false},
        {stored, "", false},
        // As an older program wrote it: the password itself, blanks around it not counting.
        {QStringLiteral("  Alt123 "), "Alt123", true},
        {QStringLiteral("Alt123"), "alt123", false},
        // A damaged hash opens nothing.
        {QString(stored).replace(stored.size() - 6, 4, QStringLiteral("AAAA")), "Geheim 1", false},
        {QLatin1String(Constants::Prefix) + QStringLiteral("x$y"), "x$y", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Matches(c.stored, QString::fromUtf8(c.entry)), c.matches) << c.stored.toStdString() << " / " << c.entry;
    // Blanks alone count as no password, in line with the trimming above.
    EXPECT_FALSE(IsSet(QStringLiteral("   ")));
}
