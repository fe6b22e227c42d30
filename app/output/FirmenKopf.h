#pragma once

#include <QString>

namespace VyxOposDllExt {
class CPrinter;
class FirmenKopfContent;
} // namespace VyxOposDllExt

// The company header of the receipt, the closing receipt and the voucher: sixteen address and
// bank members from the company record, or from Config.ini [CompanyData] when the content's
// setting asks for it. Runs inside its filling routine and leaves every error to it.
namespace FirmenKopf {

// Which members get their label in front when they are not empty.
enum class Labels {
    All,          // receipt and closing: "Tel. ", "Fax. ", "Bankverbindung: ", "BLZ ", "Konto ", "IBAN ", "BIC "
    TelefonOnly,  // voucher: "Tel. " and "Fax. ", the bank members bare
};

// Sets all sixteen members, empty or not. From the record (overLoad false) the row is read
// afresh first, so an edit of the company data, also at another station, shows at once; from
// [CompanyData] the keys are read from the file at each call.
void Fill(VyxOposDllExt::FirmenKopfContent &kopf, bool overLoad, Labels labels);

// The company logo: "Logo.bmp" of folder (found in any letter case) as the printer's Logo; no
// such file leaves the logo as it is. A file that is no readable picture throws
// platform::Error 481.
void LoadLogo(VyxOposDllExt::CPrinter &printer, const QString &folder);

} // namespace FirmenKopf
