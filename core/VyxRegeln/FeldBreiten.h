#pragma once

// The widths of the text columns that hold what people copy from a letterhead or a bank
// statement, shared by the schema's upkeep, the forms that edit them and the imports.
namespace VyxRegeln::FeldBreiten {

// An IBAN has up to 34 characters; as banks print it, in groups of four with a blank between,
// up to 42.
inline constexpr int IBAN = 50;

// A telephone, fax or mobile number as it is written: country code, the trunk prefix in
// brackets, slashes, blanks and an extension.
inline constexpr int Telefon = 50;

} // namespace VyxRegeln::FeldBreiten
