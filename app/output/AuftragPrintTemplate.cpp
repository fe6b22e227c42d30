#include "AuftragPrintTemplate.h"

namespace {

AuftragPrintTemplateDialog &installedDialog()
{
    static AuftragPrintTemplateDialog dialog;
    return dialog;
}

} // namespace

void SetAuftragPrintTemplateDialog(AuftragPrintTemplateDialog dialog)
{
    installedDialog() = std::move(dialog);
}

const AuftragPrintTemplateDialog &InstalledAuftragPrintTemplateDialog()
{
    return installedDialog();
}
