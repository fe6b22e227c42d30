#include <LogMask.h>
#include <cLogging.h>

#include "TestEnvironment.h"

#include <Windows1252.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

#include "ZvtBytes.h"

#include <gtest/gtest.h>

using VyxZVTBase::Internal::cLogging;
using VyxZVTBase::Internal::LogBytes;
using VyxZVTBase::Internal::MaskReceived;

using zvttest::bytes;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class LoggingTest : public vyxtest::TempFolderTest
{
protected:
    QString folder() const { return env.path("zvt"); }
    QString logFile() const { return folder() + "/cApplication.log"; }
    std::unique_ptr<cLogging> writer()
    {
        auto result = std::make_unique<cLogging>(folder());
        result->setFileName(logFile());
        return result;
    }
    QStringList backups() const { return QDir(folder() + "/LogBackup").entryList(QDir::Files, QDir::Name); }
};

} // namespace

TEST_F(LoggingTest, TextLinesAndDumpsInWindows1252WithCrLf)
{
    auto log = writer();
    QSignalSpy entries(log.get(), &cLogging::Protokoll);
    log->Log(QStringLiteral("Daten wurden vom höheren Layer empfangen"));
    log->Log(LogBytes::Shown(bytes("06 02 00")));

    const QByteArray file = readFile(logFile());
    const QString text = Windows1252::Decode(file);
    EXPECT_TRUE(file.contains("h\xF6heren")) << file.constData();
    const QRegularExpression line(
        QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d\\.\\d\\d\\.\\d\\d \\.\\.\\. Daten wurden vom höheren Layer "
                       "empfangen\r\n 06 02 00\r\n$"));
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();

    ASSERT_EQ(entries.count(), 2);
    EXPECT_TRUE(entries.at(0).at(0).toString().endsWith(" ... Daten wurden vom höheren Layer empfangen"));
    EXPECT_EQ(entries.at(1).at(0).toString(), " 06 02 00");
}

// 30 bytes a line in groups of ten; every line of a dump begins with a blank.
TEST_F(LoggingTest, DumpLayout)
{
    QByteArray bytes;
    for (int i = 0; i < 35; ++i)
        bytes += char(i);
    LogBytes logged = LogBytes::Shown(bytes);
    logged.mask(31, 33);
    EXPECT_EQ(cLogging::Dump(logged),
              " 00 01 02 03 04 05 06 07 08 09   0A 0B 0C 0D 0E 0F 10 11 12 13   14 15 16 17 18 19 1A 1B 1C 1D\r\n"
              " 1E ** ** 21 22");
}

TEST_F(LoggingTest, AnOldLogMovesToTheBackupAtTheFirstEntry)
{
    auto first = writer();
    EXPECT_TRUE(QDir(folder() + "/LogBackup").exists()); // made with the writer
    first->Log(QStringLiteral("eins"));
    first->Log(QStringLiteral("zwei"));
    EXPECT_TRUE(backups().isEmpty());

    auto second = writer();
    EXPECT_TRUE(backups().isEmpty()); // nothing moves before the first entry
    second->Log(QStringLiteral("drei"));
    ASSERT_EQ(backups().size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\d{8}_\\d{6}_cApplication\\.log$").match(backups()[0]).hasMatch())
        << backups()[0].toStdString();
    EXPECT_TRUE(readFile(folder() + "/LogBackup/" + backups()[0]).contains("zwei"));
    const QByteArray current = readFile(logFile());
    EXPECT_TRUE(current.contains("drei"));
    EXPECT_FALSE(current.contains("eins"));
}

// Two writers of one file within the same second: the later backup gets a running number
// instead of failing the terminal operation that was logging.
TEST_F(LoggingTest, ATakenBackupNameGetsARunningNumber)
{
    writer()->Log(QStringLiteral("alt"));
    // Every name the move could take in the next seconds is taken already.
    const QDateTime now = QDateTime::currentDateTime();
    QDir().mkpath(folder() + "/LogBackup");
    for (int second = 0; second < 5; ++second) {
        QFile taken(folder() + "/LogBackup/" + now.addSecs(second).toString("yyyyMMdd_hhmmss_") + "cApplication.log");
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    auto log = writer();
    EXPECT_NO_THROW(log->Log(QStringLiteral("neu")));
    const QStringList numbered = backups().filter(QRegularExpression("_cApplication_1\\.log$"));
    ASSERT_EQ(numbered.size(), 1) << backups().join(", ").toStdString();
    EXPECT_TRUE(readFile(folder() + "/LogBackup/" + numbered[0]).contains("alt"));
    EXPECT_TRUE(readFile(logFile()).contains("neu"));
}

TEST_F(LoggingTest, AnEntryThatCannotBeWrittenIsSkipped)
{
    cLogging log(folder());
    log.setFileName(folder()); // a folder, no file
    QSignalSpy entries(&log, &cLogging::Protokoll);
    EXPECT_NO_THROW(log.Log(QStringLiteral("verloren")));
    EXPECT_EQ(entries.count(), 1);
}

// What the application log may show of the terminal's messages.
TEST(LogMask, ReceivedMessages)
{
    struct Case
    {
        const char *message;
        const char *logged;
    };
    const Case cases[] = {
        // Acknowledgements, print lines and intermediate status as they are.
        {"80 00 00", " 80 00 00"},
        {"84 9C", " 84 9C"},
        {"06 D1 03 40 41 42", " 06 D1 03 40 41 42"},
        {"04 FF 01 0A", " 04 FF 01 0A"},
        // The card number but its last four digits; expiry date and tracks; length bytes kept.
        {"04 0F 0D 22 F0 F4 67 99 12 34 0E 27 12 87 00 42",
         " 04 0F 0D 22 F0 F4 ** ** 12 34   0E ** ** 87 00 42"},
        {"04 0F 0E 23 F0 F3 61 62 63 24 F0 F0 F1 64 2D F0 F1 65",
         " 04 0F 0E 23 F0 F3 ** ** ** 24   F0 F0 F1 ** 2D F0 F1 **"},
        // Fields the status record steps over keep their tag and length bytes, their values
        // are masked (the TLV container may carry card data), and the fields behind them read.
        {"06 0F 07 27 00 06 03 22 01 02", " 06 0F 07 27 00 06 03 ** ** **"},
        {"04 0F 0C A0 05 8B F0 F4 56 49 53 41 87 01 23", " 04 0F 0C A0 ** 8B F0 F4 ** **   ** ** 87 01 23"},
        // Behind a tag the walk cannot place, everything is masked.
        {"06 0F 07 27 00 FF 03 22 01 02", " 06 0F 07 27 00 FF ** ** ** **"},
        {"04 0F 04 8A 06 22 F0", " 04 0F 04 8A 06 22 **"},
        // The abort's result byte, then its fields.
        {"06 1E 05 6C 0E 27 12 8A", " 06 1E 05 6C 0E ** ** 8A"},
        // The extended length is header.
        {"04 0F FF 04 00 0E 27 12 8A", " 04 0F FF 04 00 0E ** ** 8A"},
        // Anything else: every data byte.
        {"06 D3 03 41 42 43", " 06 D3 03 ** ** **"},
        {"04 0A 01 00", " 04 0A 01 **"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cLogging::Dump(MaskReceived(bytes(c.message))), QString::fromLatin1(c.logged)) << c.message;
}
