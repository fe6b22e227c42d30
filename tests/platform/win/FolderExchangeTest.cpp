/*
 * Checks that ReplaceFolder() puts a prepared folder in the target's place and that a failed
 * exchange leaves the folders as they were, told apart by the content of a single file in each.
 */
#include <FolderExchange.h>

#include <TestEnvironment.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class FolderExchangeTest : public vyxtest::TempFolderTest
{
protected:
    QString folderWith(const QString &name, const QByteArray &content)
    {
        env.writeFile(name + QStringLiteral("/daten.csv"), content);
        return env.path(name);
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        // The marker keeps a file that cannot be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<fehlt>");
    }
};

TEST_F(FolderExchangeTest, MovesTheNewFolderIntoPlaceAndRemovesTheOldOne)
{
    const QString target = env.path(QStringLiteral("GDPdU"));
    QString error;
    // The first exchange has no target yet, the second finds the folder left by this one.
    ASSERT_TRUE(platform::win::ReplaceFolder(folderWith(QStringLiteral(".neu1"), "erste"), target, &error))
        << error.toStdString();
    EXPECT_EQ(read(target + QStringLiteral("/daten.csv")), "erste");
    EXPECT_FALSE(QDir(env.path(QStringLiteral(".neu1"))).exists());

    ASSERT_TRUE(platform::win::ReplaceFolder(folderWith(QStringLiteral(".neu2"), "zweite"), target, &error))
        << error.toStdString();
    EXPECT_EQ(read(target + QStringLiteral("/daten.csv")), "zweite");
    EXPECT_TRUE(error.isEmpty());
    // The prepared folders start with a dot, so a leftover is only listed with QDir::Hidden.
    EXPECT_EQ(QDir(env.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(u"neu"),
              QStringList());
}

TEST_F(FolderExchangeTest, AFailedMoveLeavesTheTargetAsItWas)
{
    const QString target = folderWith(QStringLiteral("GDPdU"), "alt");
    QString error;
    // The source does not exist, so the old folder must still be in place afterwards, with its
    // content.
    EXPECT_FALSE(platform::win::ReplaceFolder(env.path(QStringLiteral(".fehlt")), target, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read(target + QStringLiteral("/daten.csv")), "alt");
    // A target below a folder that does not exist.
    EXPECT_FALSE(platform::win::ReplaceFolder(folderWith(QStringLiteral(".neu"), "neu"),
                                              env.path(QStringLiteral("fehlt/GDPdU")), &error));
    // After the failure the prepared folder is still there under its own name, so its content is
    // not lost.
    EXPECT_EQ(read(env.path(QStringLiteral(".neu/daten.csv"))), "neu");
}

} // namespace
