/*
 * Checks how objects are created by ProgID through a registry that the whole process shares. A
 * linked library supplies the sample class, and the tests add, replace and remove factories of
 * their own. As changes outlive a test, each test that makes them undoes them before it ends.
 * Unknown names, a wrong type and a throwing factory all have to give a null pointer.
 */
#include <ComRegistry.h>

#include "sample/CSample.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace platform::com;

namespace {

// A valid ComObject that is not a CSample, so asking for it as CSample must fail.
class Other : public ComObject
{
};

} // namespace

TEST(ComRegistry, LinkedLibraryRegistersItsClassesOnLoad)
{
    // Nothing in this program names the sample library's registration; loading it is enough.
    ASSERT_TRUE(IsRegistered(QStringLiteral("VyxComSample.CSample")));
    const auto object = CreateObject<VyxComSample::CSample>(QStringLiteral("VyxComSample.CSample"));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->Name(), QStringLiteral("sample"));
}

TEST(ComRegistry, ProgIdMatchesRegardlessOfCase)
{
    // Case and surrounding spaces are both ignored.
    EXPECT_TRUE(CreateObject(QStringLiteral("vyxcomsample.csample")));
    EXPECT_TRUE(CreateObject(QStringLiteral(" VYXCOMSAMPLE.CSAMPLE ")));
}

// A registration replaced for a while goes back as it was found.
TEST(ComRegistry, AReplacedRegistrationIsPutBack)
{
    // Kept for restoring below; otherwise later tests would get an Other under this name.
    const Factory found = RegisteredFactory(QStringLiteral("vyxcomsample.csample"));
    ASSERT_TRUE(found);
    RegisterClass(QStringLiteral("VyxComSample.CSample"), [] { return std::make_shared<Other>(); });
    EXPECT_EQ(CreateObject<VyxComSample::CSample>(QStringLiteral("VyxComSample.CSample")), nullptr);
    RegisterClass(QStringLiteral("VyxComSample.CSample"), found);
    EXPECT_TRUE(CreateObject<VyxComSample::CSample>(QStringLiteral("VyxComSample.CSample")));
    EXPECT_FALSE(RegisteredFactory(QStringLiteral("VyxKelvane.CKelvane")));
}

TEST(ComRegistry, UnknownProgIdGivesNothing)
{
    EXPECT_FALSE(IsRegistered(QStringLiteral("VyxKelvane.CKelvane")));
    EXPECT_EQ(CreateObject(QStringLiteral("VyxKelvane.CKelvane")), nullptr);
    EXPECT_EQ(CreateObject(QString()), nullptr);
}

TEST(ComRegistry, WrongClassAndFailingFactoryGiveNothing)
{
    RegisterClass(QStringLiteral("Test.Other"), [] { return std::make_shared<Other>(); });
    // The exception must stay inside CreateObject, so the caller sees nullptr.
    RegisterClass(QStringLiteral("Test.Broken"),
                  []() -> std::shared_ptr<ComObject> { throw std::runtime_error("no device"); });
    EXPECT_TRUE(CreateObject(QStringLiteral("Test.Other")));
    EXPECT_EQ(CreateObject<VyxComSample::CSample>(QStringLiteral("Test.Other")), nullptr);
    EXPECT_EQ(CreateObject(QStringLiteral("Test.Broken")), nullptr);

    UnregisterClass(QStringLiteral("test.other"));
    UnregisterClass(QStringLiteral("Test.Broken"));
    EXPECT_EQ(CreateObject(QStringLiteral("Test.Other")), nullptr);
    EXPECT_FALSE(RegisteredProgIds().contains(QStringLiteral("Test.Broken")));
}

TEST(ComRegistry, ObjectsAreSharedAndReleasedWithTheirLastHolder)
{
    // The count covers the whole process, so only its change is compared.
    const int before = VyxComSample::CSample::instances();
    {
        auto first = CreateObject(QStringLiteral("VyxComSample.CSample"));
        auto second = first; // the host hands its object to a library
        first.reset();
        // Two holders shared one object, and the remaining one keeps it alive.
        EXPECT_EQ(VyxComSample::CSample::instances(), before + 1);
    }
    EXPECT_EQ(VyxComSample::CSample::instances(), before);
}
