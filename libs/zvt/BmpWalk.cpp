#include "BmpWalk.h"

#include "ByteHelpers.h"

#include <array>

namespace VyxZVTBase::Internal {

namespace {

// The tags of the status information with the value forms of the ZVT standard.
constexpr std::array<BmpField, 23> StatusFields = {{
    {0x04, BmpForm::Fixed, 6},   // amount
    {0x0B, BmpForm::Fixed, 3},   // trace number
    {0x0C, BmpForm::Fixed, 3},   // time
    {0x0D, BmpForm::Fixed, 2},   // date
    {0x0E, BmpForm::Fixed, 2},   // expiry date
    {0x17, BmpForm::Fixed, 2},   // card sequence number
    {0x19, BmpForm::Fixed, 1},   // payment type
    {0x22, BmpForm::LLVar, 0},   // card number
    {0x23, BmpForm::LLVar, 0},   // track 2
    {0x24, BmpForm::LLLVar, 0},  // track 3
    {0x27, BmpForm::Fixed, 1},   // result code
    {0x29, BmpForm::Fixed, 4},   // terminal id
    {0x2A, BmpForm::Fixed, 15},  // contract number
    {0x2D, BmpForm::LLVar, 0},   // track 1
    {0x3B, BmpForm::Fixed, 8},   // authorisation attribute
    {0x3C, BmpForm::LLLVar, 0},  // additional text
    {0x49, BmpForm::Fixed, 2},   // currency code
    {0x87, BmpForm::Fixed, 2},   // receipt number
    {0x88, BmpForm::Fixed, 3},   // turnover record number
    {0x8A, BmpForm::Fixed, 1},   // card type
    {0x92, BmpForm::LLLVar, 0},  // additional data
    {0x99, BmpForm::KeyboardDigits, 0},
    {0xBA, BmpForm::Fixed, 5},   // AID parameter
}};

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
    case BmpForm::KeyboardDigits: {
        // The digits run up to a byte 3Ah (or the end); the walk moves on by the tag, the
        // digits' text and one byte, as the status record has always read the field.
        span.valueAt = at + 1;
        const qsizetype end = message.indexOf(char(0x3A), at + 1);
        span.valueEnd = int(end < 0 ? size : end);
        span.next = at + 2 + int(DigitBytesToString(message, at + 1).size());
        return BmpStep::Field;
    }
    }
    return span.valueEnd > size ? BmpStep::PastTheEnd : BmpStep::Field;
}

} // namespace VyxZVTBase::Internal
