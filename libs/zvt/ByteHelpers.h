#pragma once

#include <Currency.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

// The small routines that build and read the fields of ZVT messages. Received messages are
// byte arrays, class byte at index 0. Where a routine fails it throws platform::Error:
// number 6 (overflow) for a value that does not fit, 9 (out of range) for an index outside
// the bytes.
namespace VyxZVTBase::Internal {

// The library's run-time errors: 6 (a value that does not fit), 9 (a field or index
// outside the bytes), 13 (no message to read).
[[noreturn]] void ThrowOverflow();
[[noreturn]] void ThrowOutOfRange(const QString &description);
[[noreturn]] void ThrowNoMessage();

// Doubles every byte 10h (DLE) of bytes and adds the number of inserted bytes to counter.
void DoubleDLE(QByteArray &bytes, qint16 &counter);
// Undoes DoubleDLE: of two 10h bytes in a row the second goes; a single 10h stays.
QByteArray UndoubleDLE(const QByteArray &bytes);
// Fills bytes with 00 in front up to n bytes; n or more bytes stay as they are.
void PadLeft(QByteArray &bytes, int n);
// A value list as bytes; a value outside 0 to 255 (or no whole number) is an overflow.
QByteArray VariantsToBytes(const QVariantList &values);

// Each nibble written in decimal without padding: 09 78 gives "0978", 1F gives "115".
QString BCDToString(const QByteArray &bytes);
// BCDToString read as a number of cents; 0 when it is no number (the empty text). Throws
// when the number leaves the amount range.
Currency BCDToAmount(const QByteArray &bytes);
// Digits HHMMSS as a time on the zero day (30.12.1899); a part beyond its range carries
// into the next larger unit.
QDateTime BCDToTime(const QByteArray &bytes);
// Digits MMDD as a day at midnight; parts beyond their range carry as in BCDToTime. Of the
// years before, of and after today's, the one that puts the day nearest to today.
QDateTime BCDToDate(const QByteArray &bytes, const QDate &today = QDate::currentDate());
// The bytes as one unsigned big-endian number, in whole currency units. Throws beyond the
// amount range.
Currency BytesToNumber(const QByteArray &bytes);
// Digit pairs as packed BCD; an odd count gets a 0 in front, a character that is no digit
// counts 0. "" gives no bytes.
QByteArray StringToBCD(const QString &text);
// count bytes from start (-1: to the end); with cut, the result ends before its first 00.
QByteArray CutBytes(const QByteArray &values, int start, int count, bool cut);
// A variable field: lengthBytes bytes from start carry its length as decimal digits in their
// low nibbles; the field's bytes follow them.
QByteArray ReadLLVar(int start, int lengthBytes, const QByteArray &values);
// The length a variable field's length bytes give (their low nibbles as decimal digits).
int LLVarLength(int start, int lengthBytes, const QByteArray &values);
// Keyboard digits from start: each byte exclusive-or 30h in decimal, up to a byte 3Ah; a
// byte 3Bh first gives "".
QString DigitBytesToString(const QByteArray &values, int start);

// Milliseconds since the last reset of the library's one tick base, modulo 2^32; with
// reset, the base then restarts.
quint32 ElapsedTicks(bool reset);
// The clock itself (TickSource.h).
quint32 TickNow();

// Where a received message's data begin: 3, or 5 when the length byte is FFh (two length
// bytes follow it).
int DataStart(const QByteArray &message);

} // namespace VyxZVTBase::Internal
