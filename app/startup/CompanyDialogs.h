#pragma once

#include <functional>

// The dialogs the start-up opens for the company: the company wizard (frmFirmenAssistent,
// result in gFirmenDatenDlg.bOK), the company selection (frmSelectFirma, result in
// gSelectFirma) and the company data form in new-row mode for a database without a company
// row (frmFirmenDaten, gFirmenDatenDlg.Mode -1, result in gFirmenDatenDlg.bOK). The start-up
// installs them; without one the start ends without a company.
namespace mdlDezuzorurodu50 {

struct CompanyDialogs
{
    std::function<void()> ShowFirmenAssistent;
    std::function<void()> ShowSelectFirma;
    std::function<void()> ShowFirmenDaten;
};

void SetCompanyDialogs(CompanyDialogs dialogs);
const CompanyDialogs &InstalledCompanyDialogs();

} // namespace mdlDezuzorurodu50
