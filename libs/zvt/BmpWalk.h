#pragma once

#include <QByteArray>
#include <QtGlobal>

// The BMP fields of a status-information message: how each field of the public ZVT protocol
// lays out its value, so that a walk finds the next tag whatever order the terminal sends the
// fields in. Shared by the record of the status information and by the log masking, which
// must place the same bytes.
namespace VyxZVTBase::Internal {

enum class BmpForm {
    Fixed,         // a value of fixed length
    LLVar,         // 2 length bytes, then the value
    LLLVar,        // 3 length bytes, then the value
    Tlv,           // the TLV container (tag 06h): a BER length, then the value
    KeyboardDigits // keyboard digits 30h to 39h, ended by 3Ah, or 3Bh for no entry (tag 99h)
};

struct BmpField
{
    quint8 tag;
    BmpForm form;
    int length;    // the value's length for Fixed
    bool recorded; // the status record keeps the value; the walk only skips the others
};

// The field of tag, or nullptr for a tag whose length the walk cannot know (which ends the
// walk).
const BmpField *FindStatusBmp(quint8 tag);

// Where one field lies in a message: its tag at tagAt, its length bytes from lengthAt, its
// value from valueAt to valueEnd (exclusive), the next tag at next.
struct BmpSpan
{
    const BmpField *field = nullptr;
    int tagAt = 0;
    int lengthAt = 0;
    int valueAt = 0;
    int valueEnd = 0;
    int next = 0;
};

enum class BmpStep {
    Field,     // span describes the field
    Unknown,   // the field's length cannot be known (a tag outside the protocol, a TLV
               // length form the protocol does not use): the walk ends
    PastTheEnd, // the field's value or length bytes reach past the message's end
    Unreadable  // the field's bytes do not follow its form (a keyboard digit outside 30h
                // to 3Bh): where it ends, and so where the next tag lies, is not known
};

// The field at position at of message. Every field is looked at once, up to its own end:
// the work grows with the field, not with the rest of the message.
BmpStep NextStatusBmp(const QByteArray &message, int at, BmpSpan &span);

} // namespace VyxZVTBase::Internal
