#pragma once

#include "vyxregeln_export.h"

#include <QtGlobal>

// Amount rules of a sale line and of a document line: the one money routine of the register,
// the documents and the closings. Prices, quantities and totals of lines are Doubles; the
// totals read from them are Currency.
namespace VyxRegeln {

// value rounded to decimals places (negative decimals round to tens, hundreds) half away from
// zero, on its decimal value: the double is taken at its 15 significant digits, the precision
// a double holds, so that the binary neighbour of a decimal amount rounds as the amount does
// (24,90 x 0,350 = 8,715 -> 8,72; 1,005 -> 1,01; -2,5 -> -3). Throws platform::Error 6 when
// the value is no finite number or leaves the double range.
VYXREGELN_EXPORT double RoundValue(double value, qint16 decimals);

// A line total as a line stores it: the amount rounded to the cent half away from zero
// (RoundValue), so that a return refunds to the cent what its sale charged (1,485 -> 1,49 and
// -1,485 -> -1,49); -0 is stored as 0. Throws platform::Error 6 for a value that is no finite
// number.
VYXREGELN_EXPORT double LineTotal(double amount);

// dividend / divisor as the old runtime divided: a divisor of 0 is a failure (error 11, and 6
// for 0 / 0) instead of an infinite or undefined result, so that no line ever stores one.
VYXREGELN_EXPORT double Divide(double dividend, double divisor);

// The two totals of a line priced by its gross unit price per base quantity: the gross total
// is LineTotal(einzelPreisBrutto * menge / basisMenge), the net total LineTotal of that
// unrounded gross amount divided by (1 + steuerSatz / 100). A quantity changed at the register
// and a line returned in part are priced this way. Throws platform::Error as Divide does.
struct ZeilenSummen
{
    double GesamtPreis = 0;
    double GesamtPreisBrutto = 0;
};
VYXREGELN_EXPORT ZeilenSummen SummenAusBrutto(double einzelPreisBrutto, double menge, double basisMenge,
                                              double steuerSatz);

// The two totals of a line priced by its net unit price per base quantity, as a new register
// line and a document line store them: the net total LineTotal(einzelPreis * menge /
// basisMenge), the gross total LineTotal of that unrounded net amount times (1 + steuerSatz /
// 100). The signs are the product's. Throws platform::Error as Divide does.
VYXREGELN_EXPORT ZeilenSummen SummenAusNetto(double einzelPreis, double menge, double basisMenge, double steuerSatz);

// The totals of a line whose quantity changes to menge: the amounts SummenAusBrutto gives for
// the magnitudes of price and quantity, with the sign of bisherBrutto (the line's gross total
// before the change), so that a line that charged still charges and a return, raised or
// lowered, still refunds whatever signs its unit price and quantity carry. A line whose total
// was 0 takes the sign of its quantity. Throws platform::Error as Divide does.
VYXREGELN_EXPORT ZeilenSummen SummenFuerMenge(double einzelPreisBrutto, double menge, double basisMenge,
                                              double steuerSatz, double bisherBrutto);

} // namespace VyxRegeln
