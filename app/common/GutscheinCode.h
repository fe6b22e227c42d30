#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// A voucher's code: "WGS" followed by its number (tbGutscheine.GutscheinID). The same text is
// the EAN of a sale line that sells or redeems the voucher. Every place that reads a code or a
// voucher line's EAN reads it here, so that the input line, the posting, the cancellation and
// the voucher routines agree on which voucher a text names.
namespace GutscheinCode {

// "WGS"
QString Prefix();

// Whether the text begins with "WGS" in any letter case: a voucher line, whatever follows.
bool IstGutschein(const QString &ean);

// The voucher number of a code: "WGS" in any letter case followed by decimal digits only
// (leading zeros allowed: WGS17, wgs17 and WGS00017 all give 17) that fit a GutscheinID;
// nothing for any other text (no blanks, signs, decimals or thousands separators).
std::optional<qint32> Nummer(const QString &code);

// The code of a voucher number as the register writes it ("WGS17").
QString Code(qint32 nummer);

} // namespace GutscheinCode
