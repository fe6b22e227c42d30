#pragma once

#include <QString>

// The six document kinds and the numbers a new document, parked sale or voucher gets.
//
// Numbers are fiscal: a receipt or document number is never handed out twice. A booking
// therefore takes its number, advances the receipt circle and stores its head row inside one
// transaction on gConnection (ado::TransactionGuard). Within that transaction the read of the
// highest number or of the circle is serialised against every other station: SQLite's
// transaction holds the database's write lock from its start, and on SQL Server the number is
// read under an update lock that lasts until the commit. A failed booking rolls back and hands
// its number out again.
//
// A register receipt:
//     ado::TransactionGuard tx(*gConnection);
//     const qint32 belegNr = GetNewBelegNr(BelegTyp::BN, false);
//     if (belegNr == 0) ... book nothing
//     IncNK_BN(false);              // throws when the circle cannot be advanced
//     ... add the head with belegNr and its lines ...
//     tx.commit();
namespace mdlDezuzorurodu50 {

// The kind indexes by which routines, records and menus pass a kind.
namespace BelegTyp {
constexpr int BN = 0; // "Kassenbon": register receipt
constexpr int RG = 1; // "Rechnung"
constexpr int AG = 2; // "Angebot"
constexpr int LS = 3; // "Lieferschein"
constexpr int BS = 4; // "Kunden Bestellung"
constexpr int GS = 5; // "Gutschrift"
} // namespace BelegTyp

// The index of a kind code, compared without regard to case (blanks count); 0 for any other text.
int GetBelegTypIndex(const QString &szBelegTyp);
// The code ("BN" ... "GS") of an index; empty for an index outside 0 to 5.
QString GetBelegTypCode(int nBelegTyp);
// The display name of a kind code, compared without regard to case; empty for any other text.
QString GetBelegTypName(const QString &szBelegTyp);

// The number for the next document of the kind; 0 on failure or for an index outside 0 to 5.
// For receipts (index 0) on a schema newer than 8 and bMaxOnly false it is the receipt circle
// NK_BN of the company row, re-read first so that another station's advance is seen (a Null
// circle gives 0); the circle itself is not advanced here. Otherwise, and always with
// bMaxOnly, the highest stored number of the kind plus 1 (1 when there is none).
// Nothing is shown; see the top of this file for the transaction the caller holds.
qint32 GetNewBelegNr(int nBelegTyp, bool bMaxOnly);

// Advances the receipt circle NK_BN of the company row by 1 (unless bSkip) and re-reads the
// row. The advance only succeeds from the value the caller's GetNewBelegNr saw: when another
// station advanced the circle meanwhile, or the circle is Null, or the row cannot be written,
// it throws platform::Error and the caller rolls its booking back. On a schema of version 8 or
// older, where receipts are numbered without the circle, it does nothing.
void IncNK_BN(bool bSkip);

// The payment condition text of a payment kind; empty when there is none or on failure.
QString GetZahlungsBedingung(const QString &szZahlArt);

// The group number of the next parked sale in Order.mdb: the highest plus 1, 1 when none is
// parked; 0 on failure.
qint32 GetNewGroupID();

// The number of the next voucher, taken from the voucher circle, which never goes back: a
// deleted voucher's number is never given again. The circle is NK_Gutschein of the company row
// on gConnection, or with gUseGutscheinServer that of the one row of tbNummernKreise on
// gGutscheinConnection (made by OpenGutscheinServer); it is advanced here, and moved above the highest stored GutscheinID
// when it stands at or below it (an empty circle, vouchers taken over from another company).
// Call it inside the transaction that stores the voucher on that connection: a voucher that is
// not stored gives its number back, and two stations never draw the same one. 0 on failure.
// Neither opens nor closes the voucher server.
qint32 GetNewGutscheinID();

} // namespace mdlDezuzorurodu50
