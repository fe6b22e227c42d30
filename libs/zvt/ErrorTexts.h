#pragma once

#include <QString>

// The German texts of the library's error codes: the terminal's result codes (1 to 255) and
// the library's own (108, 501, 502, 599). 0 has empty texts; a code without a text gives
// "unbekannter Fehler vom Host" (0 to 99), "... vom Terminal" (100 to 254) or "... von
// Terminalschnittstelle" (any other).
namespace VyxZVTBase::Internal {

QString LongErrorText(qint32 code);
QString ShortErrorText(qint32 code);

} // namespace VyxZVTBase::Internal
