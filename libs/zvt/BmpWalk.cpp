#include "BmpWalk.h"

#include "ByteHelpers.h"

#include <array>
#include <optional>

namespace VyxZVTBase::Internal {

namespace {

constexpr BmpField kept(quint8 tag, BmpForm form, int length = 0)
{
    return {tag, form, length, true};
}

constexpr BmpField skipped(quint8 tag, BmpForm form, int length = 0)
{
    return {tag, form, length, false};
}

// Every bitmap of the public ZVT protocol with its length rule; the status record keeps the
// values of some and steps over the others. Terminals send them in any order, so a field the
// record does not use must not end the walk before the fields it does use.
constexpr std::array StatusFields = {
    skipped(0x01, BmpForm::Fixed, 1),  // time-out
    skipped(0x02, BmpForm::Fixed, 1),  // maximum of status informations
    skipped(0x03, BmpForm::Fixed, 1),  // service byte
    kept(0x04, BmpForm::Fixed, 6),     // amount
    skipped(0x05, BmpForm::Fixed, 1),  // pump number
    skipped(0x06, BmpForm::Tlv),       // TLV container
    kept(0x0B, BmpForm::Fixed, 3),     // trace number
    kept(0x0C, BmpForm::Fixed, 3),     // time
    kept(0x0D, BmpForm::Fixed, 2),     // date
    kept(0x0E, BmpForm::Fixed, 2),     // expiry date
    kept(0x17, BmpForm::Fixed, 2),     // card sequence number
    kept(0x19, BmpForm::Fixed, 1),     // payment type
    kept(0x22, BmpForm::LLVar),        // card number
    kept(0x23, BmpForm::LLVar),        // track 2
    kept(0x24, BmpForm::LLLVar),       // track 3
    kept(0x27, BmpForm::Fixed, 1),     // result code
    kept(0x29, BmpForm::Fixed, 4),     // terminal id
    kept(0x2A, BmpForm::Fixed, 15),    // contract number
    kept(0x2D, BmpForm::LLVar),        // track 1
    skipped(0x2E, BmpForm::LLLVar),    // synchronous chip data
    skipped(0x37, BmpForm::Fixed, 3),  // trace number of the original transaction
    skipped(0x3A, BmpForm::Fixed, 2),  // card verification value
    kept(0x3B, BmpForm::Fixed, 8),     // authorisation attribute
    kept(0x3C, BmpForm::LLLVar),       // additional text
    skipped(0x3D, BmpForm::Fixed, 3),  // password
    kept(0x49, BmpForm::Fixed, 2),     // currency code
    skipped(0x60, BmpForm::LLLVar),    // individual totals
    kept(0x87, BmpForm::Fixed, 2),     // receipt number
    kept(0x88, BmpForm::Fixed, 3),     // turnover record number
    kept(0x8A, BmpForm::Fixed, 1),     // card type
    skipped(0x8B, BmpForm::LLVar),     // card name
    skipped(0x8C, BmpForm::Fixed, 1),  // card type of the network operator
    kept(0x92, BmpForm::LLLVar),       // additional data
    kept(0x99, BmpForm::KeyboardDigits),
    skipped(0x9A, BmpForm::LLLVar),    // Geldkarte records
    skipped(0xA0, BmpForm::Fixed, 1),  // result code of the authorisation system
    skipped(0xA7, BmpForm::LLVar),     // chip data
    skipped(0xAA, BmpForm::Fixed, 3),  // date with year
    skipped(0xAF, BmpForm::LLLVar),    // EF_Info
    kept(0xBA, BmpForm::Fixed, 5),     // AID parameter
    skipped(0xD0, BmpForm::Fixed, 1),  // algorithm key
    skipped(0xD1, BmpForm::LLVar),     // card offset, PIN data
    skipped(0xD2, BmpForm::Fixed, 1),  // direction
    skipped(0xD3, BmpForm::Fixed, 1),  // key position
    skipped(0xE0, BmpForm::Fixed, 1),  // minimum length of an input
    skipped(0xE1, BmpForm::LLVar),     // text 2, lines 1 to 8
    skipped(0xE2, BmpForm::LLVar),
    skipped(0xE3, BmpForm::LLVar),
    skipped(0xE4, BmpForm::LLVar),
    skipped(0xE5, BmpForm::LLVar),
    skipped(0xE6, BmpForm::LLVar),
    skipped(0xE7, BmpForm::LLVar),
    skipped(0xE8, BmpForm::LLVar),
    skipped(0xE9, BmpForm::Fixed, 1),  // maximum length of an input
    skipped(0xEA, BmpForm::Fixed, 1),  // echo of an input
    skipped(0xEB, BmpForm::Fixed, 8),  // MAC over text 1 and text 2
    skipped(0xF0, BmpForm::Fixed, 1),  // display duration
    skipped(0xF1, BmpForm::LLVar),     // text 1, lines 1 to 8
    skipped(0xF2, BmpForm::LLVar),
    skipped(0xF3, BmpForm::LLVar),
    skipped(0xF4, BmpForm::LLVar),
    skipped(0xF5, BmpForm::LLVar),
    skipped(0xF6, BmpForm::LLVar),
    skipped(0xF7, BmpForm::LLVar),
    skipped(0xF8, BmpForm::LLVar),
    skipped(0xF9, BmpForm::Fixed, 1),  // number of beeps
    skipped(0xFA, BmpForm::Fixed, 1),  // status
    skipped(0xFB, BmpForm::Fixed, 1),  // confirmation of an input with OK
    skipped(0xFC, BmpForm::Fixed, 1),  // dialog control
};

// The BER length of a TLV container at lengthAt: the value's length and the number of length
// bytes, or nothing for a form the protocol does not use (80h, or more than two length bytes).
struct BerLength
{
    int length = 0;
    int bytes = 0;
};

std::optional<BerLength> berLength(const QByteArray &message, int lengthAt)
{
    const quint8 first = quint8(message[lengthAt]);
    if (first < 0x80)
        return BerLength{first, 1};
    const int following = first & 0x7F;
    if (following < 1 || following > 2)
        return std::nullopt;
    BerLength ber{0, 1 + following};
    for (int i = 1; i <= following && lengthAt + i < message.size(); ++i)
        ber.length = ber.length * 256 + quint8(message[lengthAt + i]);
    return ber;
}

} // namespace

const BmpField *FindStatusBmp(quint8 tag)
{
    for (const BmpField &field : StatusFields)
        if (field.tag == tag)
            return &field;
    return nullptr;
}

BmpStep NextStatusBmp(const QByteArray &message, int at, BmpSpan &span)
{
    span = BmpSpan();
    span.field = FindStatusBmp(quint8(message[at]));
    if (!span.field)
        return BmpStep::Unknown;
    span.tagAt = at;
    span.lengthAt = at + 1;
    const qsizetype size = message.size();
    switch (span.field->form) {
    case BmpForm::Fixed:
        span.valueAt = at + 1;
        span.valueEnd = span.valueAt + span.field->length;
        span.next = span.valueEnd;
        break;
    case BmpForm::LLVar:
    case BmpForm::LLLVar: {
        const int lengthBytes = span.field->form == BmpForm::LLVar ? 2 : 3;
        if (at + 1 + lengthBytes > size)
            return BmpStep::PastTheEnd;
        span.valueAt = at + 1 + lengthBytes;
        span.valueEnd = span.valueAt + LLVarLength(at + 1, lengthBytes, message);
        span.next = span.valueEnd;
        break;
    }
    case BmpForm::Tlv: {
        if (at + 1 >= size)
            return BmpStep::PastTheEnd;
        const std::optional<BerLength> ber = berLength(message, at + 1);
        if (!ber)
            return BmpStep::Unknown;
        if (at + 1 + ber->bytes > size)
            return BmpStep::PastTheEnd;
        span.valueAt = at + 1 + ber->bytes;
        span.valueEnd = span.valueAt + ber->length;
        span.next = span.valueEnd;
        break;
    }
    case BmpForm::KeyboardDigits: {
        // The digits run up to their end byte, 3Ah, or 3Bh for an entry withdrawn; without
        // one they run to the message's end. The next tag follows the end byte. Any other
        // byte is no keyboard digit: the field cannot be read, nor anything behind it.
        span.valueAt = at + 1;
        int i = span.valueAt;
        while (i < size && quint8(message[i]) >= 0x30 && quint8(message[i]) <= 0x39)
            ++i;
        span.valueEnd = i;
        if (i == size) {
            span.next = i;
            return BmpStep::Field;
        }
        const quint8 end = quint8(message[i]);
        if (end != 0x3A && end != 0x3B)
            return BmpStep::Unreadable;
        span.next = i + 1;
        return BmpStep::Field;
    }
    }
    return span.valueEnd > size ? BmpStep::PastTheEnd : BmpStep::Field;
}

} // namespace VyxZVTBase::Internal
