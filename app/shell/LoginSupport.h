#pragma once

#include <QString>

class QDate;
class QTime;

namespace ado { class Variant; }

// The login window's greeting. The rules of the sign-in itself are in common/Anmeldung.h.
namespace LoginSupport {

// The greeting by the hour of time: 0 to 10 "Guten Morgen ", 11 to 17 "Guten Tag ", 18 to 23
// "Guten Abend ".
QString Greeting(const QTime &time);

// True when birthday holds a date whose day and month are those of today (29 February only on
// a 29 February). Null, empty and values that are no date give false.
bool IsBirthday(const ado::Variant &birthday, const QDate &today);

} // namespace LoginSupport
