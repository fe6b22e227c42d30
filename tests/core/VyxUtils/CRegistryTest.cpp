/*
 * Checks how CRegistry reads, lists, writes and deletes registry values. Values that SetValue does
 * not cover here, such as binary data and numbers, are written straight through the registry store
 * and then read back through CRegistry. Missing keys and values raise no error: reads give an
 * empty string, and lists give a single empty entry.
 */
#include <CRegistry.h>

#include "TestEnvironment.h"

#include <RegistryStore.h>

#include <gtest/gtest.h>

using namespace VyxUtils;
namespace store = platform::win::registry;

namespace {

class CRegistryTest : public vyxtest::TempFolderTest
{
protected:
    // Stores raw bytes under a chosen type in the fixture's key. A failed ASSERT in here leaves
    // only this helper; the test is marked as failed but runs on.
    static void put(const char *name, store::ValueType type, const QByteArray &data)
    {
        ASSERT_TRUE(store::WriteValue(HKEY_CURRENT_USER, Key, name, {type, data}));
    }
    static constexpr const char *Key = "Software\\Vyx\\Test";
    // Can be const because what SetValue and DeleteItem change lies in the registry, not in the
    // object.
    const CRegistry reg;
};

} // namespace

TEST_F(CRegistryTest, SubKeysAlwaysGiveAtLeastOneEntry)
{
    // A missing key and a key without subkeys give the same list of one empty string, so a caller
    // cannot tell them apart and must not take the count as the number of subkeys.
    EXPECT_EQ(reg.GetSubKeys(HKEY_CURRENT_USER, "Software\\Fehlt"), QStringList{""});
    reg.SetValue(HKEY_CURRENT_USER, "Software\\Vyx\\Leer", "A", "1");
    EXPECT_EQ(reg.GetSubKeys(HKEY_CURRENT_USER, "Software\\Vyx\\Leer"), QStringList{""});
    for (const char *sub : {"Drei", "Eins", "Zwei"})
        reg.SetValue(HKEY_CURRENT_USER, QString("Software\\Drei\\") + sub, "A", "1");
    EXPECT_EQ(reg.GetSubKeys(HKEY_CURRENT_USER, "Software\\Drei"),
              QStringList({"Drei", "Eins", "Zwei"}));
}

TEST_F(CRegistryTest, ValuesReadByType)
{
    put("Text", store::ValueType::String, "Hallo");
    put("Blanks", store::ValueType::String, "   ");
    // The length is needed because QByteArray would otherwise stop at the first NUL: 3 + 1 + 4 = 8
    // bytes. Reading cuts the text there and gives "vor".
    put("Nul", store::ValueType::String, QByteArray("vor\0nach", 8));
    put("Minus", store::ValueType::Binary, QByteArray("\xFF\xFF", 2));
    put("Ten", store::ValueType::Binary, QByteArray("\x0A\x00", 2));
    put("One", store::ValueType::Binary, QByteArray("\x05", 1));
    // Binary data reads as a signed 16-bit number, low byte first. Of these four bytes the first
    // two count, 0x0101 = 257; FF FF gives -1, and a single byte 05 gives 5.
    put("Long", store::ValueType::Binary, QByteArray("\x01\x01\xFF\xFF", 4));
    put("Word", store::ValueType::DWord, QByteArray("\x01\x00\x00\x00", 4));

    struct Case { const char *item; const char *expected; };
    // Value names match without regard to case, text of blanks alone comes back empty, and a DWord
    // is not converted but reads as empty, just like a missing value.
    const Case cases[] = {
        {"Text", "Hallo"}, {"text", "Hallo"}, {"Blanks", ""}, {"Nul", "vor"},
        {"Minus", "-1"},   {"Ten", "10"},     {"One", "5"},   {"Long", "257"},
        {"Word", ""},      {"Fehlt", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(reg.GetValue(HKEY_CURRENT_USER, Key, c.item), c.expected) << c.item;
    EXPECT_EQ(reg.GetValue(HKEY_CURRENT_USER, "Software\\Fehlt", "Text"), "");
}

TEST_F(CRegistryTest, SetCreatesDeleteRemovesQuietly)
{
    // Creates the missing keys along the path as well.
    reg.SetValue(HKEY_LOCAL_MACHINE, "Software\\Neu\\Key", "Wert", "abc");
    EXPECT_EQ(reg.GetValue(HKEY_LOCAL_MACHINE, "Software\\Neu\\Key", "Wert"), "abc");
    // Deleting a missing value, or a value under a missing key, passes without an error.
    reg.DeleteItem(HKEY_LOCAL_MACHINE, "Software\\Neu\\Key", "Fehlt");
    reg.DeleteItem(HKEY_LOCAL_MACHINE, "Software\\Fehlt", "Wert");
    reg.DeleteItem(HKEY_LOCAL_MACHINE, "Software\\Neu\\Key", "Wert");
    EXPECT_EQ(reg.GetValue(HKEY_LOCAL_MACHINE, "Software\\Neu\\Key", "Wert"), "");
}

TEST_F(CRegistryTest, AllKeysListNamesOrDataUpToTheFirstTooLargeValue)
{
    EXPECT_EQ(reg.GetAllKeys(HKEY_CURRENT_USER, Key, true), QStringList{""});
    put("A", store::ValueType::String, "x");
    put("B", store::ValueType::String, "y");
    EXPECT_EQ(reg.GetAllKeys(HKEY_CURRENT_USER, Key, true), QStringList({"A", "B"}));
    // The flag chooses between value names (true) and their data (false).
    EXPECT_EQ(reg.GetAllKeys(HKEY_CURRENT_USER, Key, false), QStringList({"x", "y"}));

    ASSERT_TRUE(store::DeleteValue(HKEY_CURRENT_USER, Key, "B"));
    // The listing ends at this value instead of skipping it, so C, written after it, is missing
    // too. The size of the data counts even though only names are asked for.
    put("Gross", store::ValueType::String, QByteArray(299, 'z')); // 300 bytes with its NUL
    put("C", store::ValueType::String, "c");
    EXPECT_EQ(reg.GetAllKeys(HKEY_CURRENT_USER, Key, true), QStringList({"A"}));
}
