#pragma once

#include <functional>

// The two dialogs the company loader opens: the company wizard (frmFirmenAssistent, result in
// gFirmenDatenDlg.bOK) and the company selection (frmSelectFirma, result in gSelectFirma).
// Both come with the company dialogs of the start-up; until they are installed here the loader
// says so and ends without a company.
namespace mdlDezuzorurodu50 {

struct CompanyDialogs
{
    std::function<void()> ShowFirmenAssistent;
    std::function<void()> ShowSelectFirma;
};

void SetCompanyDialogs(CompanyDialogs dialogs);
const CompanyDialogs &InstalledCompanyDialogs();

} // namespace mdlDezuzorurodu50
