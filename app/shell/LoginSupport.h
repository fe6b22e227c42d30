#pragma once

#include <QString>

class QDate;
class QTime;

namespace ado {
class Recordset;
class Variant;
} // namespace ado

// Small rules of the sign-in that the login window and the main window share.
namespace LoginSupport {

// The 0-based row of a staff list whose PersonalNr equals number; -1 when there is none.
long RowOfPersonalNr(const ado::Recordset &users, qint64 number);

// A login barcode: "USR" (upper case exactly) + PersonalNr + "-" + PIN, as printed on the staff
// list. Every "USR" is taken out of the text, the rest split at "-".
struct LoginBarcode
{
    bool isBarcode = false; // the text starts with "USR"
    bool wellFormed = false; // exactly two parts
    QString personalNr;
    QString pin;
};
LoginBarcode ParseLoginBarcode(const QString &entry);

// The greeting by the hour of time: 0 to 10 "Guten Morgen ", 11 to 17 "Guten Tag ", 18 to 23
// "Guten Abend ".
QString Greeting(const QTime &time);

// True when birthday holds a date whose day and month are those of today (29 February only on
// a 29 February). Null, empty and values that are no date give false.
bool IsBirthday(const ado::Variant &birthday, const QDate &today);

} // namespace LoginSupport
