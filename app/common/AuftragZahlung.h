#pragma once

#include <memory>

class QWidget;
namespace ado { class Recordset; }

namespace mdlDezuzorurodu50 {

// Books the payment of the invoice or credit note under rsAuftrag's cursor when called: asks
// the date the payment came in (frmInputBox naming the document, today preset) and writes it
// by the document's key as ZahlungEingang, a date value, with IsVerbucht True, in one
// transaction that reads the document again first. A document gone, paid, cancelled or
// carried forward since the list showed it is refused with a plain message naming it, before
// the dialog or at the write, and so is one saved elsewhere with another amount than the list
// shows or, while the dialog was open, with any other head or lines (the message gives the
// amount it stands at now); the cursor moving meanwhile (a list read again) changes nothing.
// True when the payment was written or refused for a change of the document (the list is to
// be read again either way); False when the user cancelled or the write failed (reported as
// "mdlDezuzorurodu50.SetAuftragInBuchung"). owner: the dialog's owner; none: the main window.
bool SetAuftragInBuchung(const std::shared_ptr<ado::Recordset> &rsAuftrag, QWidget *owner = nullptr);

} // namespace mdlDezuzorurodu50
