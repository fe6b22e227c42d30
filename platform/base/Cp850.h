#pragma once

#include "platform_base_export.h"

#include <QByteArray>
#include <QString>

// Code page 850, the German DOS ("OEM") code page in which supplier article files arrive.
// Bytes below 0x80 are ASCII; the upper half holds the accented letters (the umlauts where
// code page 437 has them), box-drawing characters and a few signs.
namespace Cp850 {

// Each byte becomes one character, so positions and lengths stay those of the bytes.
PLATFORM_BASE_EXPORT QString Decode(const QByteArray &bytes);

} // namespace Cp850
