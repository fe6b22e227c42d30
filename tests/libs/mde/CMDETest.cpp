/*
 * These tests check how MDE settings are loaded, how one semicolon-separated scanner line becomes
 * an Item, and how the Items collection counts, finds and removes entries. Two parameterised
 * suites run a single test body over tables of cases; the plain tests at the end use Item and
 * Items directly. In the record suite the line goes into a frmReadMDE dialog built on a CMDE, and
 * the result is read back from that CMDE: accepted records from items(), refused lines with their
 * reason from unreadable().
 */
#include "MDEFixture.h"

#include <CMDE.h>
#include <frmReadMDE.h>

#include <QDate>
#include <QFile>
#include <QTime>

#include <gtest/gtest.h>

using namespace VyxMDEDaten;

namespace {

struct SettingsCase
{
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // must be unique there and made of letters and digits.
    const char *name;
    const char *fileName; // "" = no file
    const char *content;
    qint32 port;
    qint32 deviceType;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its output;
// without it the struct would be shown as raw bytes.
void PrintTo(const SettingsCase &c, std::ostream *os)
{
    *os << c.name;
}

class CMDESettings : public mdetest::MDEFixture, public ::testing::WithParamInterface<SettingsCase>
{
};

TEST_P(CMDESettings, LoadConfigReadsPortAndModelWithTheirDefaults)
{
    const SettingsCase &c = GetParam();
    if (*c.fileName)
        env.writeFile(QStringLiteral("Firma/") + QString::fromLatin1(c.fileName), c.content);
    CMDE mde;
    // Values that no case expects are set first. An expected 0 or 1 can then come only from
    // LoadConfig, which has to reset both settings even when the file or the section is absent.
    mde.setPort(7);
    mde.setDeviceType(9);
    mde.setConfigFileName(configPath());
    mde.LoadConfig();
    EXPECT_EQ(mde.Port(), c.port);
    EXPECT_EQ(mde.DeviceType(), c.deviceType);
}

// A port that is missing or no number gives 0, a device type likewise 1. A Port in another section
// such as [GLOBAL] is not used, blanks around a value are dropped (" 5 " gives 5), and file,
// section and key names match in any letter case.
INSTANTIATE_TEST_SUITE_P(
    Cases, CMDESettings,
    ::testing::Values(
        SettingsCase{"NoFile", "", "", 0, 1},
        SettingsCase{"NoSection", "Config.ini", "[GLOBAL]\r\nPort=4\r\n", 0, 1},
        SettingsCase{"Letters", "Config.ini", "[MDEKonfig]\r\nPort=abc\r\nDeviceType=x\r\n", 0, 1},
        SettingsCase{"Zero", "Config.ini", "[MDEKonfig]\r\nPort=0\r\nDeviceType=2\r\n", 0, 2},
        SettingsCase{"Stored", "Config.ini", "[MDEKonfig]\r\nPort= 5 \r\nDeviceType=2\r\n", 5, 2},
        SettingsCase{"AnyLetterCase", "config.INI", "[mdekonfig]\r\nport=3\r\n", 3, 1}),
    [](const auto &info) { return std::string(info.param.name); });

struct RecordCase
{
    const char *name;
    const char *line;
    bool taken;
    const char *ean;
    double anzahl;
    QDate datum; // invalid: today
    // An invalid time makes the test accept a range around the moment of reading, since the exact
    // second cannot be known beforehand.
    QTime zeit;  // invalid: the current time
    const char *filed = "";   // not taken: the line filed with the records not booked, if any
};

void PrintTo(const RecordCase &c, std::ostream *os)
{
    *os << c.name;
}

class AddRecord : public mdetest::MDEFixture, public ::testing::WithParamInterface<RecordCase>
{
};

TEST_P(AddRecord, ParsesTheReadRecordByGermanRules)
{
    const RecordCase &c = GetParam();
    CMDE mde;
    frmReadMDE dialog(mde);
    // One second of slack on both sides keeps the comparison from failing when the clock ticks
    // between these calls and AddRecord.
    const QTime before = QTime::currentTime().addSecs(-1);
    dialog.AddRecord(QString::fromUtf8(c.line));
    const QTime after = QTime::currentTime().addSecs(1);
    if (!c.taken) {
        EXPECT_EQ(mde.items().Count(), 0);
        // A case without a filed text expects an empty list: AddRecord drops a line with the wrong
        // number of fields, as in ThreeFields and FiveFields, without noting it here.
        EXPECT_EQ(mde.unreadable(), *c.filed ? QStringList{QString::fromUtf8(c.filed)} : QStringList());
        return;
    }
    ASSERT_EQ(mde.items().Count(), 1);
    // The collection counts from 1, so this is the first and only record.
    const Item &item = mde.items().item(1);
    EXPECT_EQ(item.EAN, QString::fromUtf8(c.ean));
    EXPECT_EQ(item.Key, QString::fromUtf8(c.ean));
    EXPECT_DOUBLE_EQ(item.Anzahl, c.anzahl);
    EXPECT_EQ(item.Datum, c.datum.isValid() ? c.datum : QDate::currentDate());
    if (c.zeit.isValid()) {
        EXPECT_EQ(item.Zeit, c.zeit);
    } else {
        // The fallback time is cut to whole seconds, so the lower bound is cut too: with before at
        // 14:05:30.700, an item stamped 14:05:30 would otherwise look too early.
        EXPECT_EQ(item.Zeit.msec(), 0);
        EXPECT_TRUE(item.Zeit >= QTime(before.hour(), before.minute(), before.second()) && item.Zeit <= after)
            << item.Zeit.toString().toStdString();
    }
}

// A bad time is treated more mildly than a bad date: 25:00:00 falls back to the current time,
// while 32.13.2008 refuses the record. Short forms are completed, 24.12.08 to 2008 and 14:05 to
// 14:05:00. The bound for a quantity lies at 1000000000000000: 999999999999999,5 is still taken,
// the bound itself is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddRecord,
    ::testing::Values(
        RecordCase{"PointAsComma", "4006381333931;2.5;24.12.2008;14:05:30", true, "4006381333931", 2.5,
                   QDate(2008, 12, 24), QTime(14, 5, 30)},
        RecordCase{"Comma", "123;2,5;01.02.2009;08:00:00", true, "123", 2.5, QDate(2009, 2, 1), QTime(8, 0, 0)},
        // A quantity that is no number, and a date that is no date, are never booked as 1 or
        // today: the record is filed with its reason.
        RecordCase{"QuantityNoNumber", "123;x;01.02.2009;08:00:00", false, "", 0, QDate(), QTime(),
                   "123;x;01.02.2009;08:00:00;'x' ist keine Zahl (Anzahl)"},
        RecordCase{"QuantityWithUnit", "123;12 Stk;01.02.2009;08:00:00", false, "", 0, QDate(), QTime(),
                   "123;12 Stk;01.02.2009;08:00:00;'12 Stk' ist keine Zahl (Anzahl)"},
        RecordCase{"QuantityEmpty", "123;;01.02.2009;08:00:00", true, "123", 1, QDate(2009, 2, 1), QTime(8, 0, 0)},
        RecordCase{"ShortForms", "123;1;24.12.08;14:05", true, "123", 1, QDate(2008, 12, 24), QTime(14, 5, 0)},
        RecordCase{"NoDate", "123;1;32.13.2008;25:00:00", false, "", 0, QDate(), QTime(),
                   "123;1;32.13.2008;25:00:00;'32.13.2008' ist kein Datum (Datum)"},
        RecordCase{"NoTime", "123;1;01.02.2009;25:00:00", true, "123", 1, QDate(2009, 2, 1), QTime()},
        RecordCase{"EmptyDateAndTime", "123;3;;", true, "123", 3, QDate(), QTime()},
        RecordCase{"EanWithoutBlanksAround", " 12'3 ;3;;", true, "12'3", 3, QDate(), QTime()},
        RecordCase{"SignedCount", "123;-2;;", true, "123", -2, QDate(), QTime()},
        RecordCase{"NoWholeDigits", "123;.5;;", true, "123", 0.5, QDate(), QTime()},
        RecordCase{"NoDecimals", "123;2.;;", true, "123", 2, QDate(), QTime()},
        RecordCase{"SignAlone", "123;-;;", false, "", 0, QDate(), QTime(), "123;-;;;'-' ist keine Zahl (Anzahl)"},
        RecordCase{"CountJustBelowTheBound", "123;999999999999999,5;;", true, "123", 999999999999999.5, QDate(), QTime()},
        // Forms the general number reader takes are no count of a scanner file.
        RecordCase{"Exponent", "123;1e300;;", false, "", 0, QDate(), QTime(), "123;1e300;;;'1e300' ist keine Zahl (Anzahl)"},
        RecordCase{"ExponentD", "123;1D300;;", false, "", 0, QDate(), QTime(), "123;1D300;;;'1D300' ist keine Zahl (Anzahl)"},
        RecordCase{"Hex", "123;&HFFFFFFFF;;", false, "", 0, QDate(), QTime(),
                   "123;&HFFFFFFFF;;;'&HFFFFFFFF' ist keine Zahl (Anzahl)"},
        RecordCase{"Octal", "123;&O777;;", false, "", 0, QDate(), QTime(), "123;&O777;;;'&O777' ist keine Zahl (Anzahl)"},
        RecordCase{"BeyondAStockFigure", "123;1000000000000000;;", false, "", 0, QDate(), QTime(),
                   "123;1000000000000000;;;'1000000000000000' ist zu groß (Anzahl)"},
        // Field names are a header only as a file's first line (ReadMDETest); as a record they
        // are refused for their quantity.
        RecordCase{"HeaderLine", "EAN;Anzahl;Datum;Zeit", false, "", 0, QDate(), QTime(),
                   "EAN;Anzahl;Datum;Zeit;'Anzahl' ist keine Zahl (Anzahl)"},
        RecordCase{"ThreeFields", "123;3;01.02.2009", false, "", 0, QDate(), QTime()},
        RecordCase{"FiveFields", "123;3;01.02.2009;08:00:00;", false, "", 0, QDate(), QTime()},
        RecordCase{"Empty", "", false, "", 0, QDate(), QTime()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ItemText, FileFormsFollowGermanConventions)
{
    Item item;
    item.EAN = QStringLiteral("4006381333931");
    item.Anzahl = 2.5;
    item.Datum = QDate(2008, 12, 24);
    item.Zeit = QTime(14, 5, 30);
    EXPECT_EQ(item.RecordText(), QStringLiteral("4006381333931;2,5;24.12.2008;14:05:30"));
    // A whole quantity is written without a decimal part, so 3 must not become "3,0".
    item.Anzahl = 3;
    EXPECT_EQ(item.AnzahlText(), QStringLiteral("3"));
}

TEST(ItemsCollection, KeepsReadingOrderAndDuplicates)
{
    Items items;
    // Added without a key, so the same EAN may occur twice. An explicit key has to be unique and
    // ignores letter case: "kb" is found as "KB", and a second "kb" throws.
    items.Add(QStringLiteral("A")).EAN = QStringLiteral("A");
    items.Add(QStringLiteral("A")).EAN = QStringLiteral("A");
    items.Add(QStringLiteral("B"), QStringLiteral("kb")).EAN = QStringLiteral("B");
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items.item(QStringLiteral("KB")).EAN, QStringLiteral("B"));
    EXPECT_THROW(items.Add(QStringLiteral("C"), QStringLiteral("kb")), std::exception);
    // Removing by position closes the gap: B moves from 3 to 2, and position 3 then throws instead
    // of returning an old entry.
    items.Remove(1);
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(items.item(2).EAN, QStringLiteral("B"));
    EXPECT_THROW(items.item(3), std::exception);
}

} // namespace
