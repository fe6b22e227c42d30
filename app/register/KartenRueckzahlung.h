#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <set>

namespace ado { class Connection; }

// Card receipts whose payment went back to the card while their cancellation was not booked:
// written in this station's Order.mdb (only this station's journal cancels its receipts) right
// after the terminal's reversal and removed with the booked cancellation, so that cancelling
// such a receipt again, also after a restart or a crash, does not reverse the payment again,
// and no other way back (a return of its lines, a redemption of the vouchers it sold) pays the
// money out a second time. Each call throws platform::Error when Order.mdb is not open, except
// merken and vergessen, which log and go on.
// The other stations of the company learn of it through a mark in the main database's own
// tbKartenStorno: written with the local record in a short transaction of its own; where the
// main database cannot take it then (the cancellation failed for that very reason), the record
// is handed over at the next chance (abgleichen); the booked cancellation removes the mark in
// its own transaction (HauptVergessen).
namespace KartenRueckzahlung {

bool gemerkt(qint32 BuchungID);
// Every receipt kept.
std::set<qint32> alle();
// The caller keeps the reversal for its run as well: a record the order file cannot take
// must not make the next try reverse the payment again.
void merken(qint32 BuchungID) noexcept;
void vergessen(qint32 BuchungID) noexcept;
// Why a way back other than the cancellation is refused for receipt belegNr.
QString Meldung(const QString &belegNr);
// Why voucher nummer may not be redeemed: a receipt that sold it and stands is one of
// kartenZurueck; nothing when none is. Reads the main database main.
// The main database's mark table, created where it is missing; false (logged) when it cannot be.
bool HauptTabelleAnlegen(ado::Connection &main) noexcept;
// Hands this station's kept reversals the main database does not mark yet over to it, and
// drops the records of receipts whose cancellation was booked meanwhile. Logs and goes on.
// The station's kept reversals as they stand afterwards (as alle); nothing when they could not
// be read.
std::optional<std::set<qint32>> abgleichen() noexcept;
// The receipts the main database marks, for any station; none while it has no mark table.
// Inside a booking's transaction, after its lock, this is the mark as it stands.
std::set<qint32> Haupt(ado::Connection &main);
bool HauptGemerkt(ado::Connection &main, qint32 BuchungID);
// Removes the mark of receipt BuchungID, in the transaction of the cancellation that books it.
void HauptVergessen(ado::Connection &main, qint32 BuchungID);
std::optional<QString> GutscheinAbgelehnt(ado::Connection &main, qint32 nummer, const std::set<qint32> &kartenZurueck);

} // namespace KartenRueckzahlung
