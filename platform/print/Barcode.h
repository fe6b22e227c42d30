#pragma once

#include "Template.h"
#include "platform_print_export.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace print {

// A symbol as dark rectangles in module units, with its quiet zone included in size.
struct BarcodeShape
{
    QList<QRectF> bars;
    QSizeF size;            // modules, quiet zone included
    bool twoDimensional = false;
    QString humanText;      // the text printed under a linear symbol
};

// Encodes content: Code 128 carries exactly the given text (no FNC1, no application
// identifiers, so a scanner returns the same text); EAN-13 takes 12 digits (check digit
// computed) or 13 (check digit verified), EAN-8 7 or 8; QR any UTF-8 text. Nothing for
// empty content or content the symbology cannot carry; error then says why.
PLATFORM_PRINT_EXPORT std::optional<BarcodeShape> MakeBarcode(Symbology symbology,
                                                              const QString &content,
                                                              QString *error = nullptr);

// The EAN check digit of the digits before it (12 for EAN-13, 7 for EAN-8).
PLATFORM_PRINT_EXPORT int EanCheckDigit(const QString &digits);

} // namespace print
