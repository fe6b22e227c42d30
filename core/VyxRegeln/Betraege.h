#pragma once

#include "vyxregeln_export.h"

#include <QtGlobal>

// Amount rules of a sale line. Prices, quantities and totals of register lines are Doubles;
// the sale total read from them is Currency.
namespace VyxRegeln {

// floor(value * 10^decimals + 0.5) / 10^decimals in double precision, on purpose without any
// correction: halves go towards plus infinity (-2.5 -> -2), 1.005 to two decimals gives 1,
// negative decimals round to tens, hundreds. Throws platform::Error 6 when the value leaves
// the double range.
VYXREGELN_EXPORT double RoundValue(double value, qint16 decimals);

// A line total as a line stores it: the amount rounded to the cent half away from zero, the
// magnitude through RoundValue and the sign put back, so that a return refunds to the cent
// what its sale charged (1,485 -> 1,49 and -1,485 -> -1,49). Throws platform::Error 6 for a
// value that is no finite number.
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

} // namespace VyxRegeln
