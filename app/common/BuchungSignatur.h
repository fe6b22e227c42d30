#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

// The one signing interface every register booking calls inside its transaction: the sale's
// posting, the receipt cancellation, the invoice payment and the cash movements. It answers an
// empty text on success, or the failure text that fails the booking and is shown. A German
// company uses the null implementation installed by default; the RKSV module installs its own.
namespace mdlDezuzorurodu50 {

class BuchungSignatur
{
public:
    virtual ~BuchungSignatur();
    // BuchungID is the receipt's row in tbBuchung; bStorno marks a cancellation; szDatum and
    // szZeit are the booking's date and time texts ("dd.mm.yyyy", "hh:mm:ss").
    virtual QString CreateBelegFromBuchung(qint32 BuchungID, bool bStorno, const QString &szDatum,
                                           const QString &szZeit) = 0;
};

// Installs the implementation bookings call from now on; null installs the null implementation
// again.
void SetBuchungSignatur(std::shared_ptr<BuchungSignatur> signatur);
// The implementation installed; never null.
std::shared_ptr<BuchungSignatur> CurrentBuchungSignatur();

} // namespace mdlDezuzorurodu50
