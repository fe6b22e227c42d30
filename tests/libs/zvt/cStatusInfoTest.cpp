#include <cStatusInfo.h>

#include <Error.h>

#include "ZvtBytes.h"

#include <gtest/gtest.h>

#include <functional>

using VyxZVTBase::cStatusInfo;

using zvttest::bytes;

namespace {

// A status-information message 04 0F around the fields (the length byte as the terminal
// gives it; the walk reads to the message's end).
QByteArray statusInfo(const char *fields)
{
    const QByteArray data = bytes(fields);
    return QByteArray("\x04\x0F", 2) + char(data.size()) + data;
}

QString text(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

TEST(StatusInfo, ANewRecordHoldsItsDefaults)
{
    const cStatusInfo info;
    EXPECT_EQ(info.KartenName(), "unbekannte Karte(0)");
    EXPECT_EQ(info.Betrag().raw(), 0);
    EXPECT_EQ(info.BelegNr(), "");
    EXPECT_EQ(info.Datum(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(info.Uhrzeit(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_TRUE(info.Spur2().isEmpty());
}

TEST(StatusInfo, EveryFieldOfTheTable)
{
    struct Case
    {
        const char *fields;
        std::function<QString(const cStatusInfo &)> read;
        QString expected;
    };
    const Case cases[] = {
        {"04 000000012345", [](auto &i) { return QString::number(i.Betrag().raw()); }, "1234500"},
        {"0B 000123", [](auto &i) { return i.Trace(); }, "000123"},
        {"0C 143059", [](auto &i) { return i.Uhrzeit().toString("dd.MM.yyyy hh:mm:ss"); }, "30.12.1899 14:30:59"},
        {"0E 2712", [](auto &i) { return i.ExpDate(); }, "2712"},
        {"17 0001", [](auto &i) { return i.Folge(); }, "0001"},
        {"19 40", [](auto &i) { return QString::number(i.CC()); }, "64"},
        {"22 F0F8 6799990000001234", [](auto &i) { return i.PAN(); }, "6799990000001234"},
        {"22 F0F2 12EF", [](auto &i) { return i.PAN(); }, "121415"},
        {"23 F0F3 AABBCC", [](auto &i) { return text(i.Spur2()); }, "AA BB CC"},
        {"24 F0F0F2 AABB", [](auto &i) { return text(i.Spur3()); }, "AA BB"},
        {"27 6C", [](auto &i) { return QString::number(i.ReturnCode()); }, "108"},
        {"29 12345678", [](auto &i) { return QString::number(i.TerminalID()); }, "12345678"},
        {"2A 313233343536373839303132E42020", [](auto &i) { return i.Vertragsnummer(); }, "123456789012ä  "},
        {"2D F0F1 AA", [](auto &i) { return text(i.Spur1()); }, "AA"},
        {"3B 0102030405060708", [](auto &i) { return text(i.AID()); }, "01 02 03 04 05 06 07 08"},
        {"3C F0F0F3 C46F80", [](auto &i) { return i.Zusatztext(); }, "Äo€"},
        {"49 0978", [](auto &i) { return i.WKZ(); }, "0978"},
        {"87 1234", [](auto &i) { return i.BelegNr(); }, "1234"},
        {"87 0007", [](auto &i) { return i.BelegNr(); }, "7"},
        {"88 000123", [](auto &i) { return QString::number(i.Vorgangsnummer()); }, "123"},
        {"8A 2E", [](auto &i) { return i.KartenName(); }, "Maestro"},
        {"92 F0F0F2 00FF", [](auto &i) { return text(i.Zusatzdaten()); }, "00 FF"},
        {"99 3132333A", [](auto &i) { return i.TastaturEingabe(); }, "123"},
        {"BA 0102030405", [](auto &i) { return text(i.AIDpar()); }, "01 02 03 04 05"},
    };
    for (const Case &c : cases) {
        cStatusInfo info;
        info.setTransferData(statusInfo(c.fields));
        EXPECT_EQ(c.read(info), c.expected) << c.fields;
    }
}

TEST(StatusInfo, CardNames)
{
    const std::pair<const char *, const char *> names[] = {
        {"02", "EC-Karte"},  {"06", "Mastercard"}, {"08", "American Express"}, {"0A", "VISA"},
        {"0C", "Diners"},    {"0E", "JBC"},        {"2E", "Maestro"},          {"05", "unbekannte Karte(5)"},
        {"FF", "unbekannte Karte(255)"},
    };
    for (const auto &[byte, name] : names) {
        cStatusInfo info;
        info.setTransferData(statusInfo((QByteArray("8A ") + byte).constData()));
        EXPECT_EQ(info.KartenName(), QString::fromUtf8(name)) << byte;
    }
}

// How the walk moves on from one field to the next: the tag after a field is read only when
// the walk found its place.
TEST(StatusInfo, TheWalkFindsTheNextTag)
{
    struct Case
    {
        const char *fields;
        quint8 kartenart; // of a tag 8A behind the first field, 0 when it must not be read
    };
    const Case cases[] = {
        {"99 3132333A 8A 06", 6},     // keyboard digits up to 3A: on by 5
        {"99 3B 8A 06", 6},           // 3B: the empty text, on by 2
        {"23 F0F0 8A 06", 6},         // a variable field of length 0: on after its length bytes
        {"24 F0F0F0 8A 06", 6},
        {"06 0102 8A 06", 0},         // the TLV container is outside the table: the walk ends
        {"8B 00 8A 06", 0},
        {"04 000000000100 87 0042 8A 06", 6},
        {"8A 06", 6},                 // a field in the very last bytes
    };
    for (const Case &c : cases) {
        cStatusInfo info;
        info.setTransferData(statusInfo(c.fields));
        EXPECT_EQ(info.Kartenart(), c.kartenart) << c.fields;
    }
}

// After a length byte FF the two further length bytes are no tags: the data begin behind
// them, and receipt number and card name are read.
TEST(StatusInfo, TheExtendedLengthIsSkipped)
{
    cStatusInfo info;
    info.setTransferData(bytes("040F FF 0700 87 0042 8A 06 06 41"));
    EXPECT_EQ(info.BelegNr(), "42");
    EXPECT_EQ(info.KartenName(), "Mastercard");
    EXPECT_EQ(info.TransferData(), bytes("040F FF 0700 87 0042 8A 06 06 41"));
}

TEST(StatusInfo, AFieldPastTheEndFailsAndKeepsWhatWasRead)
{
    for (const char *fields : {"87 0042 04 0000", "87 0042 22 F0F5 12", "87 0042 24 F0"}) {
        cStatusInfo info;
        EXPECT_THROW(info.setTransferData(statusInfo(fields)), platform::Error) << fields;
        EXPECT_EQ(info.BelegNr(), "42") << fields;
    }
}

TEST(StatusInfo, ASecondWalkOverwritesWhatItCarries)
{
    cStatusInfo info;
    info.setTransferData(statusInfo("87 0042 8A 06"));
    info.setTransferData(statusInfo("87 0043"));
    EXPECT_EQ(info.BelegNr(), "43");
    EXPECT_EQ(info.KartenName(), "Mastercard");
}
