/*
 * Checks a set of small routines for field values, rounding, key numbers, EAN check digits,
 * discounts and file dates. The field tests read a database made in a temporary folder, and the
 * file date test works on real files whose modification times it sets itself. The others are plain
 * calls, mostly driven by tables of input and expected result.
 */
#include "common/FieldRoutines.h"

#include "TestEnvironment.h"

#include <Connection.h>
#include <Currency.h>
#include <DatabaseFile.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <Variant.h>

#include <QDir>

#include <cmath>
#include <QFile>

#include <gtest/gtest.h>

using namespace mdlDezuzorurodu50;

namespace {

// Row 1 has only its ID, so the cursor starts on a record full of Nulls; row 2 holds the values.
// The ORDER BY keeps that sequence, and one MoveNext leads from the first test's record to the
// second's.
class GetFieldValueTest : public vyxtest::TempFolderTest
{
protected:
    void SetUp() override
    {
        const QString path = env.path(QStringLiteral("felder.mdb"));
        ado::createDatabase(path, QStringLiteral(
            "CREATE TABLE tbWerte (ID LONG NOT NULL PRIMARY KEY, B BYTE, S SHORT, L LONG, F SINGLE, D DOUBLE, "
            "C CURRENCY, N NUMERIC, J YESNO, T TEXT(20), M MEMO, DT DATETIME);"
            "INSERT INTO tbWerte (ID) VALUES (1);"
            "INSERT INTO tbWerte (ID, B, S, L, D, C, J, T) VALUES (2, 7, -3, 123456, 2.5, 11.9, -1, 'Apfel');"));
        connection = std::make_shared<ado::Connection>(
            QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1").arg(path));
        connection->Open();
        // Bound as a parameter, the date does not depend on how a date literal is written in SQL.
        // The update has to run before the recordset is opened, because a client-side cursor
        // fetches its rows at that point.
        connection->Execute(QStringLiteral("UPDATE tbWerte SET DT = ? WHERE ID = 2"), {ado::Variant(QDate(2026, 3, 5))});
        rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->setLockType(ado::adLockOptimistic);
        rs->Open(QStringLiteral("SELECT * FROM tbWerte ORDER BY ID"), connection);
    }
    void TearDown() override
    {
        // The recordset belongs to the connection and is therefore closed first.
        rs->Close();
        connection->Close();
    }

    std::shared_ptr<ado::Connection> connection;
    std::shared_ptr<ado::Recordset> rs;
};

TEST_F(GetFieldValueTest, NullGivesTheNeutralValueOfTheColumnType)
{
    // Numeric columns give the whole number 0, all others an empty text. (Yes/No columns
    // hold no Null here: they default to False.)
    for (const char *name : {"B", "S", "L", "F", "D", "C", "N"}) {
        const ado::Variant value = GetFieldValue(rs->Fields(QString::fromLatin1(name)));
        EXPECT_EQ(value.type(), ado::VarType::Long) << name;
        EXPECT_EQ(value.toInt(), 0) << name;
    }
    // A Null date counts among the texts, so a caller cannot rely on getting a date type back from
    // a date column.
    for (const char *name : {"T", "M", "DT"}) {
        const ado::Variant value = GetFieldValue(rs->Fields(QString::fromLatin1(name)));
        EXPECT_EQ(value.type(), ado::VarType::String) << name;
        EXPECT_EQ(value.toString(), "") << name;
    }
}

TEST_F(GetFieldValueTest, ValuesComeUnchangedAndAMissingFieldGivesZero)
{
    rs->MoveNext();
    EXPECT_EQ(GetFieldValue(rs->Fields(QStringLiteral("L"))).toInt(), 123456);
    EXPECT_EQ(GetFieldValue(rs->Fields(QStringLiteral("C"))).type(), ado::VarType::Currency);
    // The raw value counts ten-thousandths: 11.9 is 119000.
    EXPECT_EQ(GetFieldValue(rs->Fields(QStringLiteral("C"))).toCurrency(), Currency::fromRaw(119000));
    EXPECT_EQ(GetFieldValue(rs->Fields(QStringLiteral("J"))).type(), ado::VarType::Boolean);
    EXPECT_EQ(GetFieldValue(rs->Fields(QStringLiteral("T"))).toString(), "Apfel");
    EXPECT_EQ(GetFieldValue(rs->Fields(QStringLiteral("DT"))).toDate(), QDate(2026, 3, 5));

    // The cast selects the overload that takes a pointer. A missing field gives the same Long 0 as
    // a Null in a numeric column.
    const ado::Variant none = GetFieldValue(static_cast<const ado::Field *>(nullptr));
    EXPECT_EQ(none.type(), ado::VarType::Long);
    EXPECT_EQ(none.toInt(), 0);
}

TEST(RoundValue, HalvesGoAwayFromZeroOnTheDecimalValue)
{
    struct Case
    {
        double value;
        qint16 decimals;
        double expected;
    };
    // 1.005 is stored as a double slightly below that value, so rounding the binary number would
    // give 1.00; the expected 1.01 follows the decimal reading. Negative decimals round left of
    // the point: 1234.5678 at -2 becomes 1200. For 1e300 at 10 places, scaling by 1e10 would leave
    // the range of a double, yet the value has to come back unchanged.
    const Case cases[] = {
        {2.5, 0, 3},          {-2.5, 0, -3},    {1.005, 2, 1.01},   {1234.5678, -2, 1200},
        {2.345, 2, 2.35},     {-2.25, 1, -2.3}, {0.125, 2, 0.13},   {-0.4, 0, 0},
        {19.999, 2, 20},      {7, 3, 7},        {24.9 * 0.35, 2, 8.72}, {-24.9 * 0.35, 2, -8.72},
        {9.995, 2, 10},       {0.0049, 2, 0},   {99999.995, 2, 100000}, {1e300, 10, 1e300},
        {0.000012345, 7, 0.0000123},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(RoundValue(c.value, c.decimals), c.expected) << c.value << " / " << c.decimals;
    // Rounded to a multiple of 1e308, the largest double would become 2e308, which a double cannot
    // hold, so an error is raised. NaN is refused in the same way.
    EXPECT_THROW(RoundValue(1.7976931348623157e308, -308), platform::Error);
    EXPECT_THROW(RoundValue(std::nan(""), 2), platform::Error);
}

TEST(SmallValueRoutines, CommasAndKeys)
{
    EXPECT_EQ(GetKommaCount(QString()), 0);
    EXPECT_EQ(GetKommaCount(QStringLiteral("1,2,3")), 2);
    // Only commas are counted; the dot does not matter.
    EXPECT_EQ(GetKommaCount(QStringLiteral("1.234,5")), 1);

    struct Case
    {
        const char *key;
        qint32 prefix;
        qint32 expected;
    };
    // The prefix is the number of characters to skip: "ID_17" without its first 3 leaves 17.
    // Nothing left, letters, a number beyond 32 bits, and a prefix that is negative or longer than
    // the key all give 0 and no error. A dot is read as a thousands separator, so "1.234" is 1234.
    const Case cases[] = {
        {"ID_17", 3, 17}, {"ID_", 3, 0},  {"ID_A", 3, 0},          {"ID_99999999999", 3, 0},
        {"17", 0, 17},    {"ID_17", 9, 0}, {"ID_17", -1, 0},       {"ID_1.234", 3, 1234},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetKeyID(QString::fromLatin1(c.key), c.prefix), c.expected) << c.key << " / " << c.prefix;
}

TEST(CheckEAN, CheckDigitsOfRealCodes)
{
    struct Case
    {
        ado::Variant code;
        bool ean13;
        bool ean8;
    };
    // For 4006381333931 the first twelve digits, weighted 1 and 3 in turn, add up to 20 + 3 * 23 =
    // 89, and 1 is missing to the next ten. The seven digits 5512348 fit once a zero is put in
    // front: the weighted sum is 42 and the check digit 8.
    const Case cases[] = {
        {"4006381333931", true, false},  // EAN-13
        {"4006381333932", false, false}, // last digit raised
        {"036000291452", true, false},   // UPC-A
        {"036000291453", false, false},
        {"96385074", false, true},       // EAN-8
        {"96385075", false, false},
        {"5512348", false, true},        // seven digits with a fitting sum
        {"40063813339310", false, false}, // 14 characters
        {"", false, false},
        {ado::Variant::null(), false, false},
        {qint64(4006381333931), true, false}, // a number is taken as its text
    };
    for (const Case &c : cases) {
        const std::string name = c.code.isNull() ? "Null" : c.code.toString().toStdString();
        EXPECT_EQ(CheckEAN13(c.code), c.ean13) << name;
        EXPECT_EQ(CheckEAN8(c.code), c.ean8) << name;
    }
}

// The result is the difference relative to the first amount: (10 - 7.50) / 10 gives 25, and a
// higher second amount turns negative. A first amount of 0 gives 0 instead of a division by zero.
// In the last check, subtracting -10 from the largest raw value leaves the 64-bit range.
TEST(GetRabattProzent, PercentBelowTheFirstAmount)
{
    const auto money = [](double value) { return Currency::fromDouble(value, RoundingMode::Exact); };
    EXPECT_DOUBLE_EQ(GetRabattProzent(money(10.00), money(7.50)), 25.0);
    EXPECT_DOUBLE_EQ(GetRabattProzent(money(10.00), money(12.00)), -20.0);
    EXPECT_DOUBLE_EQ(GetRabattProzent(money(0), money(5)), 0.0);
    EXPECT_DOUBLE_EQ(GetRabattProzent(money(-4), money(-3)), 25.0);
    // A difference outside the money range is no error: 0.
    EXPECT_DOUBLE_EQ(GetRabattProzent(Currency::fromRaw(std::numeric_limits<qint64>::max()),
                                      Currency::fromRaw(-10)),
                     0.0);
}

class GetLastFileDateTest : public vyxtest::TempFolderTest
{
protected:
    // The trailing slash is needed because touch() appends the file name directly.
    QString folder() const { return env.path(QStringLiteral("backup")) + QLatin1Char('/'); }
    // The content is flushed before the time is set, since a later write would replace it with the
    // current time. A failed ASSERT leaves only this helper, not the calling test.
    void touch(const QString &name, const QDateTime &modified)
    {
        QDir().mkpath(folder());
        QFile file(folder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.flush();
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
};

TEST_F(GetLastFileDateTest, NewestMatchingFileOrNone)
{
    // The folder does not exist yet, as the first touch() creates it. A missing folder and a
    // folder without a matching file thus give the same text.
    EXPECT_EQ(GetLastFileDate(folder(), QStringLiteral("zip")), "NICHT VORHANDEN");
    touch(QStringLiteral("notiz.txt"), QDateTime(QDate(2026, 3, 9), QTime(8, 0)));
    EXPECT_EQ(GetLastFileDate(folder(), QStringLiteral("zip")), "NICHT VORHANDEN");

    touch(QStringLiteral("BACKUP_20260303.zip"), QDateTime(QDate(2026, 3, 3), QTime(18, 30, 5)));
    // The upper-case extension has to match "zip" too: this file is the newest so far, and its
    // time is the one expected below.
    touch(QStringLiteral("BACKUP_20260305.ZIP"), QDateTime(QDate(2026, 3, 5), QTime(17, 45, 10)));
    touch(QStringLiteral("alt.zip"), QDateTime(QDate(1979, 6, 1), QTime(12, 0)));
    EXPECT_EQ(GetLastFileDate(folder(), QStringLiteral("zip")), "05.03.2026 17:45:10");

    // A sub-folder does not count, and a date at midnight shows without a time.
    QDir().mkpath(folder() + QStringLiteral("neu.zip"));
    touch(QStringLiteral("KONFIG_20260306.zip"), QDateTime(QDate(2026, 3, 6), QTime(0, 0)));
    // The name before the extension plays no part: the KONFIG file wins over the BACKUP files
    // because it is newer.
    EXPECT_EQ(GetLastFileDate(folder(), QStringLiteral("zip")), "06.03.2026");
}

} // namespace
