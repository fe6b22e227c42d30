#pragma once

#include <Currency.h>

#include <QString>

#include <optional>

namespace ado { class Connection; }

// The largest quantity and amount a register sale takes, checked where they are typed.
//
// A sale line holds its quantity and totals as Doubles; the sale total, the posting and every
// sum built on posted sales (X and Z closing per rate and per payment, journal, exports) are
// Currency, whose int64 of ten-thousandths ends at about 922 billion euros. Without a limit a
// typed quantity ("9999999999999999*") overflowed that on the way and left a total of 0,00
// and a payment that could not be posted. The limits keep every one of those sums far inside
// Currency (over a hundred thousand sales of the largest size before a period's sums come
// near it) and every amount cent-exact in the Double columns:
// - a line's quantity: at most 9.999.999,99 either way, what the line's quantity field (ten
//   characters, two decimals) shows;
// - a line's gross total and the sale's gross total: at most 99.999.999,99 € either way.
namespace KasseGrenzen {

inline constexpr double MaxMenge = 9'999'999.99;
inline constexpr Currency MaxBetrag = Currency::fromRaw(999'999'999'900); // 99.999.999,99

// The register message for a quantity outside the limit (also one that is no finite
// number); nullopt when it fits.
std::optional<QString> MengeAbgelehnt(double menge);

// The register message for a line of the quantity menge and the gross total brutto (rounded
// to the cent here, as the line stores it) in a sale whose other lines (subtotals left out)
// add up to uebrige; nullopt when it fits.
std::optional<QString> ZeileAbgelehnt(double menge, double brutto, Currency uebrige);

// The same for a line of the open sale in tbBestellung of order: the other lines are all but
// the line ohneBestellID (none for a new line). Lines beyond any sum, left from before the
// limits, let nothing join them.
std::optional<QString> ZeileImVerkaufAbgelehnt(ado::Connection &order, double menge, double brutto,
                                               std::optional<qint32> ohneBestellID);

} // namespace KasseGrenzen
