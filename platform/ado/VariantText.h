#pragma once

#include "Variant.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// Date conversions shared by the variant, the backends and the SQL date helper.
namespace ado::Internal {

// The old runtime's date serial: days since 30.12.1899, the time as the fraction.
LocalDateTime dateFromSerial(double serial);
double serialFromDate(const LocalDateTime &value);

// CStr of a date: "05.03.2027", "14:05:09" or "05.03.2027 14:05:09".
QString dateText(const LocalDateTime &value);

// The stored forms "YYYY-MM-DD", "HH:MM:SS", "YYYY-MM-DD HH:MM:SS" (fractions and a 'T' read too).
std::optional<LocalDateTime> parseStoredDate(QStringView text);
// A stored form, else German date/time text.
std::optional<LocalDateTime> parseDateText(QStringView text);

// The one stored form of a date value: a day alone at midnight, a time alone on 30.12.1899,
// else both. Seconds are the finest unit kept.
QString storedDateText(const LocalDateTime &value);

} // namespace ado::Internal
