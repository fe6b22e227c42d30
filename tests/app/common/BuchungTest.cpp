/*
 * Tests the order's line collection: lines keep the order in which they were added and can be
 * reached by position, counted from 1, or by an optional collection key. That key is separate from
 * the line's own Key field, which may repeat.
 */
#include "common/Buchung.h"

#include <Error.h>

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(Buchung, KeepsOrderAndReachesItemsByPositionOrCollectionKey)
{
    Buchung buchung;
    EXPECT_EQ(buchung.Count(), 0);
    EXPECT_FALSE(buchung.begin() != buchung.end());

    // The order editor's way: the line ID in Key, no collection key, twice the same Key.
    BuchungDetail &a = buchung.Add(QStringLiteral("17"));
    a.setEAN(QStringLiteral("4001"));
    a.setMenge(2);
    buchung.Add(QStringLiteral("17")).setMenge(-1);
    BuchungDetail &c = buchung.Add(QStringLiteral("ID18"), QStringLiteral("k"));
    c.setEAN(QStringLiteral("4002"));
    ASSERT_EQ(buchung.Count(), 3);
    EXPECT_EQ(buchung.Item(1).EAN(), QStringLiteral("4001"));
    EXPECT_EQ(buchung.Item(2).Menge(), -1);
    // The lookup uses "k", while the line found carries "ID18" in Key.
    EXPECT_EQ(buchung.Item(QStringLiteral("k")).Key, QStringLiteral("ID18"));

    QStringList keys;
    for (const BuchungDetail &d : buchung)
        keys << d.Key;
    EXPECT_EQ(keys, (QStringList{"17", "17", "ID18"}));

    buchung.Remove(1);
    // Removing a line moves the later ones up, so the former second line is now at position 1.
    EXPECT_EQ(buchung.Item(1).Menge(), -1);
    buchung.Remove(QStringLiteral("k"));
    EXPECT_EQ(buchung.Count(), 1);
}

TEST(Buchung, UnknownPositionsAndKeysAndDuplicateKeysFail)
{
    Buchung buchung;
    buchung.Add(QStringLiteral("1"), QStringLiteral("a"));
    EXPECT_THROW(buchung.Item(0), platform::Error);
    EXPECT_THROW(buchung.Item(2), platform::Error);
    EXPECT_THROW(buchung.Item(QStringLiteral("b")), platform::Error);
    EXPECT_THROW(buchung.Remove(5), platform::Error);
    EXPECT_THROW(buchung.Add(QStringLiteral("2"), QStringLiteral("a")), platform::Error);
    // The refused duplicate and the failed removal left the collection as it was.
    EXPECT_EQ(buchung.Count(), 1);
}

} // namespace
