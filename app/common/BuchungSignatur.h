#pragma once

#include <QString>
#include <QtGlobal>

#include <map>
#include <memory>

namespace ado { class Connection; }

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

// A booking's gross amounts as its signature takes them from the books: the gross of its lines
// (tbBuchungDetail) by tax rate, the rate in hundredths of a percent, subtotal lines ("ZWS") left
// out; each rate's sum rounded to cents as RoundValue(x, 2) rounds the exact amount (halves
// towards plus infinity). A rate whose lines add up to 0 is there with 0. An invoice paid at the
// register ("RG") gives its amounts per rate as its head holds them (RechnungsSaetze). The signer negates the
// amounts of a withdrawal, and again those of a cancellation. Throws platform::Error when the
// books cannot be read.
std::map<qint32, qint64> SignedCentsByRate(ado::Connection &main, qint32 BuchungID);

} // namespace mdlDezuzorurodu50
