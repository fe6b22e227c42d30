#pragma once

#include <memory>

class QWidget;
namespace ado { class Recordset; }

namespace mdlDezuzorurodu50 {

// Books the payment of the invoice or credit note under rsAuftrag's cursor: asks the date
// the payment came in (frmInputBox, today preset) and writes it as ZahlungEingang, a date
// value, with IsVerbucht True. False when the user cancelled or the write failed (reported
// as "mdlDezuzorurodu50.SetAuftragInBuchung", the pending change cancelled). owner: the
// dialog's owner; none: the main window.
bool SetAuftragInBuchung(const std::shared_ptr<ado::Recordset> &rsAuftrag, QWidget *owner = nullptr);

} // namespace mdlDezuzorurodu50
