#pragma once

#include "UstAufteilung.h"

#include <QList>
#include <QtGlobal>

namespace ado { class Connection; }

// An invoice's amounts per VAT rate as its head holds them. The payment at the register takes
// the head's Brutto, so its receipt, its signature, the closings that count it and the receipt
// of its cancellation all carry these figures, to the cent, never a new sum of the lines.
namespace mdlDezuzorurodu50 {

// The rates come from the invoice's lines (subtotal lines left out). Their amounts are summed
// per rate by the rule the order editor wrote the head with (AuftragSummen, gross or net mode):
// a rule that gives the whole head (its Brutto and its Netto), else one that gives its Brutto,
// the gross mode first. A head that no rule explains (written elsewhere, or lines changed
// since) keeps its Brutto all the same: the difference goes to the rate with the largest gross,
// whose net is split from its gross again (UstAufteilung). An invoice without lines is its
// Brutto at rate 0. Rates ascending; rounding only where AuftragSummen and UstAufteilung round.
// Throws platform::Error when the invoice or its lines cannot be read.
QList<UstSatzBetrag> RechnungsSaetze(ado::Connection &connection, qint32 BuchungID);

} // namespace mdlDezuzorurodu50
