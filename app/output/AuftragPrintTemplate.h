#pragma once

#include <functional>

class QWidget;

// The order editor's template dialog frmAuftragPrintTemplate ("Druckvorlagen") as order
// document printing opens it: modally over owner, with gAuftragPrintTemplate as the caller
// filled it; the dialog hands the chosen template back through that record. The order editor
// installs it when it is built; until then none is installed and order documents cannot be
// printed ("Die Auswahl der Druckvorlagen steht noch nicht zur Verfügung.").
using AuftragPrintTemplateDialog = std::function<void(QWidget *owner)>;

void SetAuftragPrintTemplateDialog(AuftragPrintTemplateDialog dialog);
const AuftragPrintTemplateDialog &InstalledAuftragPrintTemplateDialog();
