#pragma once

#include "vyxoposdllext_export.h"

#include <QByteArray>
#include <QString>

// The library's shared routines: the transcription of German special characters for devices
// that print or show plain 8-bit text, the bytes such a text goes out as, and the pointer
// placement of its dialogs.
namespace VyxOposDllExt::mdlGlobal {

// "Ü", "ü", "Ö", "ö", "Ä", "ä", "ß" become "Ue", "ue", "Oe", "oe", "Ae", "ae", "ss", in this
// order and exact in case; "€" is removed. Every other character passes unchanged.
VYXOPOSDLLEXT_EXPORT QString ReplaceUmlaute(const QString &text);

// Moves the pointer to (x, y) in screen twips, unless both are -1, then clicks button 1, 2 or
// 4 there; any other button only moves. The pointer always moves (no setting of the host).
VYXOPOSDLLEXT_EXPORT void SetMousePos(int button, int x, int y);

// The character set a receipt printer model prints its text in.
enum class PrinterCharset {
    Ascii,       // plain ASCII: a model that selects no code page
    Windows1252, // the model's initialisation selects WPC1252 (ESC t 16)
};

// The character set a model's initialisation codes select: ESC t 16 gives Windows1252; any
// other model, or one that selects another table, prints plain ASCII.
VYXOPOSDLLEXT_EXPORT PrinterCharset CharsetOfInit(const QByteArray &initCodes);

// text with each character the charset lacks written as its transliteration: "Ä", "Ö", "Ü",
// "ä", "ö", "ü", "ß" as "Ae", "Oe", "Ue", "ae", "oe", "ue", "ss", "€" as "EUR", a letter with
// an accent as its letter ("é" as "e"), typographic quotes, dashes and the ellipsis as their
// plain signs, and anything else as "?". CR, LF and other control characters pass (the
// device bytes make blanks of the others).
VYXOPOSDLLEXT_EXPORT QString PrinterText(const QString &text, PrinterCharset charset);

// Library-internal: a text as the bytes a device gets, Windows-1252 ("?" for a character the
// code page lacks). Control characters other than CR and LF become blanks, so that a text
// (an article name, a customer's name, a reason typed at the register) can never act as a
// device command: only the codes of the definition files reach a device as control bytes.
VYXOPOSDLLEXT_EXPORT QByteArray DeviceBytes(const QString &text);

} // namespace VyxOposDllExt::mdlGlobal
