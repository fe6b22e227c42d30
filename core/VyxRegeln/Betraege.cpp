#include "Betraege.h"

#include <Error.h>

#include <cmath>

namespace VyxRegeln {

namespace {

const QString Source = QStringLiteral("VyxRegeln");

[[noreturn]] void overflow()
{
    throw platform::Error(6, Source, QStringLiteral("Überlauf"));
}

} // namespace

double RoundValue(double value, qint16 decimals)
{
    const double factor = std::pow(10.0, double(decimals));
    const double result = std::floor(value * factor + 0.5) / factor;
    if (!std::isfinite(result) && std::isfinite(value))
        overflow();
    return result;
}

double LineTotal(double amount)
{
    if (!std::isfinite(amount))
        overflow();
    const double magnitude = RoundValue(std::fabs(amount), 2);
    // -0 is stored as 0.
    return amount < 0 && magnitude != 0 ? -magnitude : magnitude;
}

double Divide(double dividend, double divisor)
{
    if (divisor == 0) {
        if (dividend == 0)
            overflow();
        throw platform::Error(11, Source, QStringLiteral("Division durch Null"));
    }
    const double result = dividend / divisor;
    if (!std::isfinite(result))
        overflow();
    return result;
}

ZeilenSummen SummenAusBrutto(double einzelPreisBrutto, double menge, double basisMenge, double steuerSatz)
{
    const double brutto = einzelPreisBrutto * Divide(menge, basisMenge);
    return {LineTotal(Divide(brutto, steuerSatz / 100 + 1)), LineTotal(brutto)};
}

} // namespace VyxRegeln
