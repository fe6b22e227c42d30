#pragma once

#include <functional>

class QWidget;

// The order editor's template dialog frmAuftragPrintTemplate ("Druckvorlagen") as order
// document printing opens it: modally over owner, with gAuftragPrintTemplate as the caller
// filled it; the dialog hands the chosen template back through that record. The order
// editor's own dialog is the one used unless another is installed in its place; installing an
// empty one puts the order editor's own back.
using AuftragPrintTemplateDialog = std::function<void(QWidget *owner)>;

void SetAuftragPrintTemplateDialog(AuftragPrintTemplateDialog dialog);
const AuftragPrintTemplateDialog &InstalledAuftragPrintTemplateDialog();
