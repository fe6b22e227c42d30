/*
 * Drives the registry replacement, which keeps its keys and values in a JSON file under the
 * configuration folder, through free functions that take a root, a key path and a value name. Both
 * tests run on the shared temporary-folder fixture, whose env supplies the place of that file. The
 * steps of a test build on each other: later reads, listings and deletions see what the earlier
 * writes left in the store.
 */
#include <RegistryStore.h>

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace platform::win::registry;

using RegistryStore = vyxtest::TempFolderTest;

namespace {
Value text(const char *s)
{
    return {ValueType::String, QByteArray(s)};
}
} // namespace

TEST_F(RegistryStore, KeysAndValuesMatchRegardlessOfCase)
{
    EXPECT_EQ(StoreFileName(), env.path("config/Vyx Group/Registry.json"));
    EXPECT_FALSE(SubKeys(Roots::CurrentUser, "Software\\Vyx"));

    ASSERT_TRUE(WriteValue(Roots::CurrentUser, "Software\\Vyx\\Kasse", "Name", text("eins")));
    // The same key and value in other letter case: "zwei" replaces "eins" while the first spelling
    // "Name" stays, so two values are listed below and not three.
    ASSERT_TRUE(WriteValue(Roots::CurrentUser, "software\\VYX\\kasse", "name", text("zwei")));
    // The explicit length 2 keeps the trailing zero byte; built from the literal alone, the array
    // would end after 0x0a.
    ASSERT_TRUE(WriteValue(Roots::CurrentUser, "Software\\Vyx\\Kasse", "Zahl",
                           {ValueType::Binary, QByteArray("\x0a\x00", 2)}));
    ASSERT_TRUE(WriteValue(Roots::CurrentUser, "Software\\Vyx\\Archiv", "A", text("x")));
    ASSERT_TRUE(WriteValue(Roots::CurrentUser, "Software\\Vyx\\Backup", "A", text("x")));

    // A slash separates keys as well as a backslash, and the sub keys come back sorted although
    // Kasse was written first.
    EXPECT_EQ(SubKeys(Roots::CurrentUser, "Software/Vyx"),
              QStringList({"Archiv", "Backup", "Kasse"}));
    // A key that exists without sub keys gives an empty list, unlike the missing key above, which
    // gave no list.
    EXPECT_EQ(SubKeys(Roots::CurrentUser, "Software\\Vyx\\Kasse"), QStringList());
    const auto values = Values(Roots::CurrentUser, "SOFTWARE\\vyx\\kasse");
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 2);
    EXPECT_EQ(values->at(0).name, "Name");
    EXPECT_EQ(values->at(0).value.data, "zwei");
    EXPECT_EQ(values->at(1).value.type, ValueType::Binary);
    EXPECT_EQ(values->at(1).value.data, QByteArray("\x0a\x00", 2));

    // Roots are separate trees; an unknown root has no keys and takes no writes.
    EXPECT_FALSE(ReadValue(Roots::LocalMachine, "Software\\Vyx\\Kasse", "Name"));
    EXPECT_FALSE(WriteValue(0x12345u, "Software", "X", text("x")));

    EXPECT_TRUE(DeleteValue(Roots::CurrentUser, "Software\\Vyx\\Kasse", "NAME"));
    EXPECT_FALSE(DeleteValue(Roots::CurrentUser, "Software\\Vyx\\Kasse", "Name"));
    EXPECT_FALSE(ReadValue(Roots::CurrentUser, "Software\\Vyx\\Kasse", "Name"));
    EXPECT_TRUE(ReadValue(Roots::CurrentUser, "Software\\Vyx\\Kasse", "Zahl"));
}

TEST_F(RegistryStore, UnreadableStoreReadsAsEmpty)
{
    env.writeFile("config/Vyx Group/Registry.json", "kein json");
    EXPECT_FALSE(SubKeys(Roots::CurrentUser, ""));
    ASSERT_TRUE(WriteValue(Roots::CurrentUser, "", "A", text("x")));
    EXPECT_EQ(ReadValue(Roots::CurrentUser, "", "a")->data, "x");

    // The unreadable file is not overwritten: it is kept beside the new store.
    const QStringList aside = QDir(env.path("config/Vyx Group"))
                                  .entryList({QStringLiteral("Registry-defekt-*.json")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(env.path("config/Vyx Group/") + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kein json");
}
