#pragma once

#include "reports/PrintoutOutput.h"

#include <QString>

namespace VyxOposDllExt {
class CPrinter;
class FirmenKopfContent;
} // namespace VyxOposDllExt

// The company data of the receipt, the closing receipt, the voucher and the order documents:
// sixteen address and bank values from the company record, or from Config.ini [CompanyData]
// when the document kind's setting asks for it. Runs inside its filling or declaring routine
// and leaves every error to it.
namespace FirmenKopf {

// Which members get their label in front when they are not empty.
enum class Labels {
    All,          // receipt and closing: "Tel. ", "Fax. ", "Bankverbindung: ", "BLZ ", "Konto ", "IBAN ", "BIC "
    TelefonOnly,  // voucher: "Tel. " and "Fax. ", the bank members bare
};

// The sixteen values as stored, in the order of the company block. From the record (overLoad
// false) the row is read afresh first, so an edit of the company data, also at another
// station, shows at once; from [CompanyData] the keys are read from the file at each call
// (each value at most 254 characters). The account number is column and key "KontoNr".
CompanyBlock::Values Values(bool overLoad);

// The sixteen values a content object holds, as they stand, in the order of the block.
CompanyBlock::Values Values(const VyxOposDllExt::FirmenKopfContent &kopf);

// Sets all sixteen members of a content object from Values(overLoad), empty or not, with the
// labels of its kind.
void Fill(VyxOposDllExt::FirmenKopfContent &kopf, bool overLoad, Labels labels);

// The company logo: "Logo.bmp" of folder (found in any letter case) as the printer's Logo; no
// such file leaves the logo as it is. A file that is no readable picture throws
// platform::Error 481.
void LoadLogo(VyxOposDllExt::CPrinter &printer, const QString &folder);

} // namespace FirmenKopf
