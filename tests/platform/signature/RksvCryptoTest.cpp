/*
 * Checks the cryptographic texts of a cash register receipt against fixed expected values: the
 * chain value, the encrypted turnover, the key check value, the compact JWS and the
 * machine-readable code made from it. The data run in that order of use: a payload and a signature
 * become a JWS, the JWS becomes the receipt code, and the code becomes a QR image that an outside
 * reader must turn back into the same text. Bad keys and malformed JWS texts must give empty
 * results.
 */
#include <RksvCrypto.h>

#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <QProcess>

using namespace platform::signature;

namespace {

// The expected values below were computed apart from this code, with Python's hashlib and
// the cryptography package, from the byte forms the register rules prescribe.
const QString Key = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");

// Two fields reuse values checked below: f11tR6m0b2s= is the encrypted turnover of the first case
// and lDUkNhEeJKY= the chain value of DEMO-CASH-BOX524. The JWS tests only carry them as text.
const QString Payload = QStringLiteral(
    "_R1-AT0_KASSE-01_1_2026-12-17T10:00:00_12,50_3,00_0,00_0,00_0,00_f11tR6m0b2s=_1a2b_lDUkNhEeJKY=");

QByteArray counting(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i);
    return bytes;
}

} // namespace

TEST(RksvCrypto, ChainValueIsTheFirstEightBytesOfSha256InBase64)
{
    EXPECT_EQ(RksvCrypto::ChainValue(QStringLiteral("DEMO-CASH-BOX524")), QStringLiteral("lDUkNhEeJKY="));
    // The text is hashed as UTF-8.
    EXPECT_EQ(RksvCrypto::ChainValue(QString::fromUtf8("Kasse-Wien_\xc3\x84")), QStringLiteral("yWUwHUm8kHQ="));
}

TEST(RksvCrypto, TurnoverCounterEncryptsAndDecrypts)
{
    struct Case
    {
        const char *kassenId;
        const char *belegNr;
        qint64 cents;
        const char *expected;
    };
    // Each expected text has 12 characters with one pad, which is 8 bytes, the full width of a
    // qint64. The cases therefore cover zero, a negative sum and the largest value.
    const Case cases[] = {
        {"DEMO-CASH-BOX524", "1", 0, "f11tR6m0b2s="},
        {"DEMO-CASH-BOX524", "2", 1550, "FkU2DSm+wbs="},
        {"KASSE-01", "83", -5000, "bvCe6xRmHSg="},
        {"KASSE-01", "2147483647", std::numeric_limits<qint64>::max(), "rmKzQk2R1Pc="},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.belegNr);
        const QString encrypted =
            RksvCrypto::EncryptTurnover(Key, QString::fromLatin1(c.kassenId), QString::fromLatin1(c.belegNr), c.cents);
        EXPECT_EQ(encrypted, QString::fromLatin1(c.expected));
        EXPECT_EQ(RksvCrypto::DecryptTurnover(Key, QString::fromLatin1(c.kassenId), QString::fromLatin1(c.belegNr),
                                              encrypted),
                  c.cents);
    }
    // Another receipt number is another counter block: the text no longer decrypts to the sum.
    EXPECT_NE(RksvCrypto::DecryptTurnover(Key, QStringLiteral("DEMO-CASH-BOX524"), QStringLiteral("3"),
                                          QStringLiteral("FkU2DSm+wbs=")),
              1550);
}

TEST(RksvCrypto, KeysAreThirtyTwoBytesOfBase64)
{
    const QString fresh = RksvCrypto::GenerateAesKey();
    EXPECT_TRUE(RksvCrypto::IsAesKey(fresh));
    // Two calls in a row must differ, so a constant key would fail here although it has the right
    // form.
    EXPECT_NE(fresh, RksvCrypto::GenerateAesKey());
    EXPECT_TRUE(RksvCrypto::IsAesKey(Key));

    // Key has 44 characters with one pad, which is 32 bytes. The second text has two pads at the
    // same length, so 31 bytes, and the third comes to 34. The fourth has the right length but a *
    // outside the base64 alphabet, and the last carries a prefix in braces.
    const char *notKeys[] = {"", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHg==", "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gIQ==",
                             "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwd*h8=", "{AES256}c2VjcmV0"};
    for (const char *text : notKeys) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(RksvCrypto::IsAesKey(QString::fromLatin1(text)));
        // An unusable key gives an empty text, so callers have to test for that before they print
        // or store the result.
        EXPECT_TRUE(RksvCrypto::EncryptTurnover(QString::fromLatin1(text), QStringLiteral("K"), QStringLiteral("1"), 1)
                        .isEmpty());
    }
}

TEST(RksvCrypto, KeyCheckValueIsThreeBytesWithoutPadding)
{
    // Three bytes fill exactly four base64 characters, so no pad is needed.
    EXPECT_EQ(RksvCrypto::AesKeyCheckValue(Key), QStringLiteral("kF8o"));
}

TEST(RksvCrypto, CompactJwsAndMachineReadableCode)
{
    const QString jws = RksvCrypto::JwsCompact(Payload, counting(64));
    // All three parts are base64url without padding. The signature therefore ends in 0-Pw here,
    // while the receipt code below carries the same bytes in plain base64 and ends in 0+Pw==.
    EXPECT_EQ(jws, QStringLiteral("eyJhbGciOiJFUzI1NiJ9."
                                  "X1IxLUFUMF9LQVNTRS0wMV8xXzIwMjYtMTItMTdUMTA6MDA6MDBfMTIsNTBfMywwMF8wLDAwXzAsMDBfMCwwMF9"
                                  "mMTF0UjZtMGIycz1fMWEyYl9sRFVrTmhFZUpLWT0."
                                  "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0-Pw"));
    EXPECT_TRUE(jws.startsWith(QString::fromLatin1(RksvCrypto::JwsSigningInput(Payload)) + QLatin1Char('.')));
    EXPECT_EQ(RksvCrypto::JwsPayload(jws), Payload);
    EXPECT_EQ(RksvCrypto::MachineReadableCode(jws),
              Payload + QStringLiteral("_AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+Pw=="));
    EXPECT_FALSE(RksvCrypto::IsFailedSignature(jws));

    // In turn: nothing, two parts instead of three, a payload outside the alphabet, and four
    // parts.
    for (const char *broken : {"", "a.b", "eyJhbGciOiJFUzI1NiJ9.*.AAEC", "a.b.c.d"}) {
        SCOPED_TRACE(broken);
        EXPECT_TRUE(RksvCrypto::MachineReadableCode(QString::fromLatin1(broken)).isEmpty());
    }
}

TEST(RksvCrypto, FailedUnitAndCancellationMarkers)
{
    const QString failed = RksvCrypto::JwsCompactFailed(Payload);
    // Where a signature would stand, a failed unit leaves a fixed marker text. The JWS keeps its
    // three parts, so the receipt code is built from it in the usual way.
    EXPECT_TRUE(failed.endsWith(QStringLiteral(".U2ljaGVyaGVpdHNlaW5yaWNodHVuZyBhdXNnZWZhbGxlbg")));
    EXPECT_TRUE(RksvCrypto::IsFailedSignature(failed));
    EXPECT_EQ(RksvCrypto::MachineReadableCode(failed),
              Payload + QStringLiteral("_U2ljaGVyaGVpdHNlaW5yaWNodHVuZyBhdXNnZWZhbGxlbg=="));
    EXPECT_EQ(RksvCrypto::CancellationField(), QStringLiteral("U1RP"));
}

TEST(RksvCrypto, QrCodeReadsBackAsItsText)
{
    vyxtest::TestEnvironment env;
    const QString code = RksvCrypto::MachineReadableCode(RksvCrypto::JwsCompact(Payload, counting(64)));
    const QImage image = RksvCrypto::QrCode(code);
    ASSERT_FALSE(image.isNull());
    // Quiet zone of three modules of two pixels: the first six rows and columns are white.
    EXPECT_EQ(image.width(), image.height());
    // Two pixels per module make the width even whatever the size of the symbol.
    EXPECT_EQ(image.width() % 2, 0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(image.pixel(i, i), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(image.width() - 1 - i, i), qRgb(255, 255, 255));
    }
    EXPECT_EQ(image.pixel(6, 6), qRgb(0, 0, 0)); // the finder pattern's corner

    const QString file = env.path(QStringLiteral("qr.png"));
    ASSERT_TRUE(image.save(file));
    QProcess zbar;
    // With --raw the reader prints the bare text without the symbol type in front; trimmed() below
    // removes the line end it adds.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    ASSERT_TRUE(zbar.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), code);
}
