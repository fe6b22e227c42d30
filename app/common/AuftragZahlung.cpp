#include "AuftragZahlung.h"

#include "ErrorReport.h"
#include "Globals.h"
#include "frmInputBox.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>

#include <QDate>

namespace mdlDezuzorurodu50 {

bool SetAuftragInBuchung(const std::shared_ptr<ado::Recordset> &rsAuftrag, QWidget *owner)
{
    try {
        gInputBox.bOK = false;
        gInputBox.InputType = 2;
        gInputBox.Value = ado::Variant(QDate::currentDate());
        gInputBox.Caption = QStringLiteral("Verbuchen");
        gInputBox.Title = QStringLiteral("Zahlungeingang verbuchen...");
        gInputBox.Description = QStringLiteral("Geben Sie das Datum ein, an dem die Zahlung erfasst wurde.");
        gInputBox.FieldCaption = QStringLiteral("Datum");
        frmInputBox(owner ? owner : frmMDIMain::instance()).exec();
        if (!gInputBox.bOK)
            return false;
        // The data layer writes the day as a date on either database.
        const ado::Variant value = gInputBox.Value;
        const QDate day = value.toDate();
        rsAuftrag->Fields(QStringLiteral("ZahlungEingang")).setValue(ado::Variant(day));
        rsAuftrag->Fields(QStringLiteral("IsVerbucht")).setValue(true);
        rsAuftrag->Update();
        return true;
    } catch (const platform::Error &e) {
        try {
            if (rsAuftrag && rsAuftrag->State() == ado::adStateOpen && rsAuftrag->EditMode() != ado::adEditNone)
                rsAuftrag->CancelUpdate();
        } catch (const platform::Error &) {
        }
        ShowError(e, QStringLiteral("mdlDezuzorurodu50.SetAuftragInBuchung"));
        return false;
    }
}

} // namespace mdlDezuzorurodu50
