#pragma once

#include <QString>
#include <QtGlobal>

namespace ado {
class Field;
class Variant;
} // namespace ado
class Currency;

// Small value routines that windows of every subsystem share. They report nothing: each
// either gives a neutral value on failure or lets the error reach the caller's trap, as its
// comment says.
namespace mdlDezuzorurodu50 {

// The field's value unchanged, or for Null the neutral value of its type: the whole number 0
// for the numeric and Boolean types, "" for every other type (text, dates, bytes, GUIDs). A
// value that cannot be read (the row was deleted) counts as Null; without a field (nullptr)
// the result is 0. Never throws.
ado::Variant GetFieldValue(const ado::Field &field);
ado::Variant GetFieldValue(const ado::Field *field);

// A value as a text box shows it: Null (and Empty) as an empty text.
QString TextOf(const ado::Variant &value);

// floor(value * 10^decimals + 0.5) / 10^decimals in double precision, on purpose without
// any correction: halves go towards plus infinity (-2.5 -> -2), 1.005 to two decimals gives
// 1, and negative decimals round to tens, hundreds. Throws platform::Error 6 when the value
// leaves the double range. The rule itself lives in the business-rule library
// (VyxRegeln::RoundValue), beside the line-total rounding built on it.
double RoundValue(double value, qint16 decimals);

// How many "," the text holds.
qint16 GetKommaCount(const QString &text);

// The number behind the first prefixLength characters of key ("ID_17", 3 -> 17), read by
// German number rules; 0 for an empty or non-numeric tail or one outside 32 bits.
qint32 GetKeyID(const QString &key, qint32 prefixLength);

// Whether the check digit of an EAN-13 or UPC-A code (13 or 12 characters), or of an EAN-8
// code (8 or 7 characters), is right: weights 1, 3, 1, 3 ... from the last character, each
// character counting its code minus that of "0", the sum divisible by 10. Null and other
// lengths give false. The characters are not tested to be digits; callers that need digits
// only check that themselves.
bool CheckEAN13(const ado::Variant &value);
bool CheckEAN8(const ado::Variant &value);

// By how many percent second lies below first: (first - second) / first * 100, the
// difference formed exactly in currency. 0 when first is 0 or anything fails.
double GetRabattProzent(Currency first, Currency second);

// The newest modification date of the files "*.<extension>" directly in folder (letter case
// of the extension ignored), as German general date text ("05.03.2026 14:10:00", the time
// left out at midnight); "NICHT VORHANDEN" without such a file newer than 01.01.1980 00:00.
QString GetLastFileDate(const QString &folder, const QString &extension);

} // namespace mdlDezuzorurodu50
