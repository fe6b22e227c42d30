#pragma once

#include "vyxoposdllext_export.h"

#include <QByteArray>
#include <QString>

namespace VyxOposDllExt {

class CApplication;

// The command codes of the device definition files (Printers.ini, LineDisplay.ini,
// CashDrawer.ini): a value is a list of decimal byte values separated by ";", blanks around
// the value and around an item allowed. An item that is no number is skipped; a number is
// rounded to a whole number (halves to the even one) and stands for one byte.
namespace Internal::CodeList {

// The bytes of a value. A number outside 0 to 255 cannot be a byte: throws platform::Error 5.
VYXOPOSDLLEXT_EXPORT QByteArray Parse(const QString &value);

// Reads key in section of the definition file iniPath through the library's system object,
// anew at every call, and gives its bytes (empty when the file, section or key is missing).
// Throws platform::Error 91 without an entry object or system object, 5 as Parse.
VYXOPOSDLLEXT_EXPORT QByteArray Read(const CApplication *application, const QString &iniPath, const QString &section,
                const QString &key);

} // namespace Internal::CodeList
} // namespace VyxOposDllExt
