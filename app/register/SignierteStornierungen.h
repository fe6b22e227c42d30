#pragma once

namespace mdlDezuzorurodu50 {

// At the start, once the register's signature unit is active: the cancellations a restore
// behind the DEP noted (RestoreChecks::CancellationsToBook), each booked as the journal books
// one (the receipt cancelled, its vouchers, stock, serial numbers and promotion counters put
// back, a kept card reversal finished), at the moment this register's DEP signed it and without
// signing it again; a receipt whose cancellation this register's DEP does not hold signed stays
// as it is. Each booking is a transaction of its own; a failure is shown and the next goes on.
void SignierteStornierungenBuchen();

} // namespace mdlDezuzorurodu50
