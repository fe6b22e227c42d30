#pragma once

#include <Betraege.h>
#include <FeldWert.h>

#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <memory>
#include <optional>

namespace ado {
class Field;
class Recordset;
class Variant;
} // namespace ado
class Currency;
class QDateTime;

// Small value routines that windows of every subsystem share. They report nothing: each
// either gives a neutral value on failure or lets the error reach the caller's trap, as its
// comment says.
namespace mdlDezuzorurodu50 {

// The null-safe column read (Null as 0 or "", never throwing) and the plain rounding of
// double values (on their decimal value, halves away from zero) are the business-rule
// library's, which the add-in libraries share; the program knows them under these names.
using VyxRegeln::GetFieldValue;
using VyxRegeln::RoundValue;

// A value as a text box shows it: Null (and Empty) as an empty text.
QString TextOf(const ado::Variant &value);

// The moment an invoice paid at the register was paid: its ZahlungEingang where that holds the
// time of the payment, as the register's payment stores it; nothing for a day alone (a payment
// booked in the order list, or stored before) or no value.
std::optional<QDateTime> ZahlungsMoment(const ado::Variant &zahlungEingang);
// The moment a journal row stands for, where it is not its Datum and Zeit: an invoice ("RG")
// paid at the register when it was paid (ZahlungsMoment); nothing for any other row.
std::optional<QDateTime> JornalMoment(const ado::Variant &belegTyp, const ado::Variant &zahlungEingang);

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

// Closes each recordset that is open, as a window lets go of its rows; a failure is passed over.
void CloseRecordsets(std::initializer_list<std::shared_ptr<ado::Recordset>> recordsets);

} // namespace mdlDezuzorurodu50
