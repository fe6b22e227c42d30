#pragma once

// The set-up of the point-of-sale devices (frmMDIMain.ShowOposConfigDialog): sample content in
// every content object the template designer of the configuration dialog can ask for, then
// the dialog with the designer offered, the configuration read again however the dialog was
// closed, and the customer display's idle lines shown with the new settings. An error ends
// the routine at its step and is reported under "frmMDIMain.ShowOposConfigDialog".
void ShowOposConfigDialog();

// The sample content alone (the routine's first steps): the logo of the company folder, a
// receipt with one article line and one VAT line, a voucher, in the Austrian mode the four
// special receipts, and a closing, all with the company record's values as stored (no labels,
// no [CompanyData] address). Throws what a step raises.
void FillOposSampleContent();
