#pragma once

#include "vyxdataconnector_export.h"

#include <QDate>
#include <QString>

#include <optional>

namespace VyxDataConnector::ImportValues {

// A number from a file as the preparation writes it: with a point and a comma, the last of the
// two is the decimal separator and the other groups digits ("1.000,50" and "1,000.50" both give
// "1000,50"); with one kind only, points become commas. Nothing when the text, so changed, is
// no number under German rules (the empty text included).
VYXDATACONNECTOR_EXPORT std::optional<QString> NumberText(const QString &value);
// The number the text stands for, read as NumberText reads it.
VYXDATACONNECTOR_EXPORT std::optional<double> Number(const QString &value);

// Blanks (the space character only) removed at both ends.
VYXDATACONNECTOR_EXPORT QString Trimmed(const QString &text);
// The first n characters, never between the halves of a surrogate pair.
VYXDATACONNECTOR_EXPORT QString Cut(const QString &text, int n);

// An optional sign followed by decimal digits only, inside 32 bits; else nothing.
VYXDATACONNECTOR_EXPORT std::optional<qint32> WholeKey(const QString &trimmed);
// A date under German rules ("31.12.1980"), else nothing.
VYXDATACONNECTOR_EXPORT std::optional<QDate> Date(const QString &text);

// "'<value>' ist keine Zahl (<alias>)" and "'<value>' ist als <alias> nicht zulässig".
VYXDATACONNECTOR_EXPORT QString NotANumber(const QString &value, const QString &alias);
VYXDATACONNECTOR_EXPORT QString NotAllowed(const QString &value, const QString &alias);

} // namespace VyxDataConnector::ImportValues
