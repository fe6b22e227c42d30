/*
 * Converts between bytes and UTF-16 units through one 32-entry table for 0x80 to 0x9F; other byte
 * values keep their number. Decode indexes the table, and encodeUnit searches it backwards for
 * both encoders. Encode ignores the exact flag, while EncodeExactly gives up at the first unit
 * that clears it.
 */
#include "Windows1252.h"

namespace Windows1252 {

namespace {

constexpr char16_t Undefined = 0xFFFD;

// The bytes 0x80 to 0x9F.
constexpr char16_t High[32] = {
    0x20AC, Undefined, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, Undefined, 0x017D, Undefined,
    Undefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, Undefined, 0x017E, 0x0178,
};

bool isLatin1Byte(char16_t unit)
{
    return unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF);
}

} // namespace

QString Decode(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, 0x80 would be negative and miss the table range without this cast.
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(High[b - 0x80]) : QChar(b));
    }
    return text;
}

namespace {

// The byte of one UTF-16 unit; exact says whether decoding the byte gives the unit back.
char encodeUnit(char16_t unit, bool &exact)
{
    exact = true;
    if (isLatin1Byte(unit))
        return char(unit);
    // U+0081 finds Undefined at index 1 and stays byte 0x81, yet is inexact because Decode turns
    // that byte into U+FFFD.
    if (unit >= 0x80 && unit < 0xA0 && High[unit - 0x80] == Undefined) {
        exact = false;
        return char(unit);
    }
    for (int i = 0; i < 32; ++i) {
        // Without the second test, U+FFFD would match index 1 and become 0x81 instead of "?".
        if (High[i] == unit && unit != Undefined)
            return char(0x80 + i);
    }
    exact = false;
    return '?';
}

} // namespace

QByteArray Encode(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool exact = true;
    for (const QChar ch : text)
        bytes.append(encodeUnit(ch.unicode(), exact));
    return bytes;
}

std::optional<QByteArray> EncodeExactly(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    bool exact = true;
    for (const QChar ch : text) {
        bytes.append(encodeUnit(ch.unicode(), exact));
        if (!exact)
            return std::nullopt;
    }
    return bytes;
}

} // namespace Windows1252
