#include <cStatusInfo.h>

#include <Error.h>

#include "ZvtBytes.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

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

// How the walk moves on from one field to the next: every bitmap of the public protocol is
// stepped over by its own length rule, whether the record keeps it or not; only a field whose
// length cannot be known ends the walk.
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
        {"04 000000000100 87 0042 8A 06", 6},
        {"8A 06", 6},                 // a field in the very last bytes
        // Fields the record does not keep, of each length rule.
        {"A0 00 8A 06", 6},                   // fixed, 1 byte
        {"37 000123 8A 06", 6},               // fixed, 3 bytes
        {"EB 0102030405060708 8A 06", 6},     // fixed, 8 bytes
        {"8B F0F4 56495341 8A 06", 6},        // LLVAR
        {"60 F0F0F2 0102 8A 06", 6},          // LLLVAR
        {"06 02 1F10 8A 06", 6},              // TLV container, one length byte
        {"06 00 8A 06", 6},                   // an empty TLV container
        {"06 8102 1F10 8A 06", 6},            // BER length 81h: one more length byte
        {"06 820002 1F10 8A 06", 6},          // BER length 82h: two more, high byte first
        {"06 81 8A 06", 0},                   // 81h takes 8A as the length: past the end
        // A field whose length cannot be known ends the walk without an error.
        {"FF 01 8A 06", 0},                   // no bitmap of the protocol
        {"07 00 8A 06", 0},
        {"06 83000002 1F10 8A 06", 0},        // a BER length form the protocol does not use
        {"06 80 1F10 8A 06", 0},
    };
    for (const Case &c : cases) {
        cStatusInfo info;
        try {
            info.setTransferData(statusInfo(c.fields));
        } catch (const platform::Error &) {
            EXPECT_EQ(c.kartenart, 0) << c.fields;
        }
        EXPECT_EQ(info.Kartenart(), c.kartenart) << c.fields;
    }
}

// A terminal's status message that sends the result code of the authorisation system, a TLV
// container and the card name between the fields the register reads.
TEST(StatusInfo, AMessageIsReadWholeWhateverItsFieldsAre)
{
    cStatusInfo info;
    info.setTransferData(bytes("04 0F 2B 27 00 04 00 00 00 00 25 00 0C 10 20 30 0D 03 14 0E 27 12 22 F0 F6 EE EE EE "
                               "EE 12 34 A0 00 29 12 34 56 78 87 01 23 0B 00 01 23 8A 0A 8B F0 F4 56 49 53 41"));
    EXPECT_EQ(info.BelegNr(), "123");
    EXPECT_EQ(info.Trace(), "000123");
    EXPECT_EQ(info.TerminalID(), 12345678);
    EXPECT_EQ(info.Kartenart(), 0x0A);
    EXPECT_EQ(info.KartenName(), "VISA");
    EXPECT_EQ(info.Betrag().raw(), 250000);
    EXPECT_EQ(info.ExpDate(), "2712");
    EXPECT_EQ(info.Uhrzeit().time(), QTime(10, 20, 30));

    // The same fields behind a TLV container of a long BER length.
    const QByteArray tlv = bytes("06 8181") + QByteArray(0x81, '\x11');
    cStatusInfo behind;
    behind.setTransferData(bytes("04 0F FF 8900") + tlv + bytes("87 01 23 8A 0A"));
    EXPECT_EQ(behind.BelegNr(), "123");
    EXPECT_EQ(behind.KartenName(), "VISA");
}

// After a length byte FF the two further length bytes are no tags: the data begin behind
// them, and receipt number and card name are read.
TEST(StatusInfo, TheExtendedLengthIsSkipped)
{
    cStatusInfo info;
    info.setTransferData(bytes("040F FF 0700 87 0042 8A 06 07 41"));
    EXPECT_EQ(info.BelegNr(), "42");
    EXPECT_EQ(info.KartenName(), "Mastercard");
    EXPECT_EQ(info.TransferData(), bytes("040F FF 0700 87 0042 8A 06 07 41"));
}

TEST(StatusInfo, AFieldPastTheEndFailsAndKeepsWhatWasRead)
{
    for (const char *fields : {"87 0042 04 0000", "87 0042 22 F0F5 12", "87 0042 24 F0", "87 0042 06",
                               "87 0042 06 82 00", "87 0042 06 03 0102", "87 0042 8B F0F9 41"}) {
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

// Keyboard digits are the bytes 30h to 39h up to their end byte; a byte that is none makes the
// field unreadable, and the walk ends there instead of reading the bytes behind it as tags.
TEST(StatusInfo, AnUnreadableFieldEndsTheReading)
{
    for (const char *fields : {"27 00 99 00 3A 3C F0F1F0 F0F0F0 04 000000099900", "87 0042 99 31 FF 3A 04 000000099900",
                               "87 0042 99 99 99 3B 04 000000099900"}) {
        cStatusInfo info;
        EXPECT_THROW(info.setTransferData(statusInfo(fields)), platform::Error) << fields;
        EXPECT_FALSE(info.Lesbar()) << fields;
        EXPECT_FALSE(info.Genehmigt()) << fields;
        EXPECT_EQ(info.Betrag().raw(), 0) << "an amount read out of another field: " << fields;
    }
    cStatusInfo info;
    info.setTransferData(statusInfo("99 3132 3B 87 0042 27 00"));
    EXPECT_TRUE(info.Lesbar());
    EXPECT_EQ(info.TastaturEingabe(), "");
    EXPECT_EQ(info.BelegNr(), "42");
    EXPECT_TRUE(info.Genehmigt());
}

// Only a result code approves or refuses; a message without one does neither.
TEST(StatusInfo, TheResultCodeApprovesOrRefuses)
{
    const struct
    {
        const char *fields;
        bool genehmigt;
        bool abgelehnt;
    } cases[] = {
        {"27 00 04 000000000849 87 0107", true, false},
        {"04 000000000849 27 05 87 0107", false, true},
        {"04 000000000849", false, false},
        {"", false, false},
    };
    for (const auto &c : cases) {
        cStatusInfo info;
        info.setTransferData(statusInfo(c.fields));
        EXPECT_EQ(info.Genehmigt(), c.genehmigt) << c.fields;
        EXPECT_EQ(info.Abgelehnt(), c.abgelehnt) << c.fields;
    }
}

// A terminal that fills a keyboard-digit field with bytes that are no digits: the field is
// looked at once, not once for each of its bytes (which took seconds for such a message).
TEST(StatusInfo, ALongFieldIsWalkedOnce)
{
    const int size = 60000;
    const QByteArray message = QByteArray::fromHex("040FFF") + char(size & 0xFF) + char(size >> 8)
                               + QByteArray(size - 1, char(0x99)) + char(0x3B);
    QElapsedTimer timer;
    timer.start();
    cStatusInfo info;
    EXPECT_THROW(info.setTransferData(message), platform::Error);
    EXPECT_LT(timer.elapsed(), 1000);
}
