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

// The bytes of a command that carries data, such as a printer's QR code: a value as Parse
// reads it, in which the item "d" stands for the data and the items "pL" and "pH" (any
// letter case) for the low and the high byte of the count of bytes that follow "pH" up to
// the end of the data, or of the whole command where no "d" follows, as the printers'
// two-byte length fields count. A count above 65535 cannot be written: throws
// platform::Error 5, as a number outside 0 to 255 does.
VYXOPOSDLLEXT_EXPORT QByteArray ParseWithData(const QString &value, const QByteArray &data);

// Reads key in section of the definition file iniPath through the library's system object,
// anew at every call, and gives its bytes (empty when the file, section or key is missing).
// Throws platform::Error 91 without an entry object or system object, 5 as Parse.
VYXOPOSDLLEXT_EXPORT QByteArray Read(const CApplication *application, const QString &iniPath, const QString &section,
                const QString &key);
// Reads key as Read does and gives ParseWithData of it; empty when the key is missing or empty.
VYXOPOSDLLEXT_EXPORT QByteArray ReadWithData(const CApplication *application, const QString &iniPath,
                                             const QString &section, const QString &key, const QByteArray &data);

} // namespace Internal::CodeList
} // namespace VyxOposDllExt
