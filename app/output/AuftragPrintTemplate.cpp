/*
 * Holds the one template dialog that order printing opens, beginning with the order editor's own,
 * which the setter can replace or restore at run time.
 */
#include "AuftragPrintTemplate.h"

#include "orders/frmAuftragPrintTemplate.h"

namespace {

AuftragPrintTemplateDialog &installedDialog()
{
    static AuftragPrintTemplateDialog dialog = ShowAuftragPrintTemplate;
    return dialog;
}

} // namespace

void SetAuftragPrintTemplateDialog(AuftragPrintTemplateDialog dialog)
{
    installedDialog() = dialog ? std::move(dialog) : AuftragPrintTemplateDialog(ShowAuftragPrintTemplate);
}

const AuftragPrintTemplateDialog &InstalledAuftragPrintTemplateDialog()
{
    return installedDialog();
}
