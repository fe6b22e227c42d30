#pragma once

#include <QtGlobal>

// The shared routines of order documents that other windows call before they take a customer
// on (the register, the hand-over of a sale to order management, the order editor).
namespace mdlDezuzorurodu50 {

// Whether the customer counts as blocked: False for number 0 without a database access;
// otherwise the IsGesperrt of the customer's row in tbKunden (a Null reads as not blocked).
// A number without a row, and any failure of the read, count as blocked; nothing is
// reported. The number enters the statement as a parameter.
bool IsKundeGesperrt(qint32 KundenNr);

} // namespace mdlDezuzorurodu50
