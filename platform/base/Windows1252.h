#pragma once

#include "platform_base_export.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// Windows-1252, the code page of the files the program exchanges with the outside (its old
// INI files, text and CSV exports, DATEV, CSV imports). Bytes below 0x80 and from 0xA0 on are
// Latin-1; 0x80 to 0x9F hold the code page's own characters (0x80 is the euro sign).
namespace Windows1252 {

// Each byte becomes one character. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become U+FFFD, so a reader sees that they meant nothing.
PLATFORM_BASE_EXPORT QString Decode(const QByteArray &bytes);

// Each UTF-16 unit becomes one byte. A character the code page lacks becomes "?", except the
// five control characters U+0081, U+008D, U+008F, U+0090 and U+009D, which keep their number
// as Windows writes them.
PLATFORM_BASE_EXPORT QByteArray Encode(QStringView text);

// The bytes of text when the code page holds every character of it, so that a reader decoding
// them with the code page gets the text back; nothing otherwise (a character the code page
// lacks, or one of the five control characters above, which it does not define).
PLATFORM_BASE_EXPORT std::optional<QByteArray> EncodeExactly(QStringView text);

} // namespace Windows1252
