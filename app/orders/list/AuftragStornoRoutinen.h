#pragma once

#include "common/AuftragStatus.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// What the order list writes when it cancels or deletes a document, each in one transaction on
// gConnection: all of it lands, or nothing (a failure throws platform::Error and rolls back).
namespace AuftragStornoRoutinen {

// The refusal of a cancellation for a document in this state, tested in this order:
// cancelled, a paid invoice, paid, carried forward; empty when it may be cancelled. Null flags
// count as False, a Null IsInBeleg as empty.
QString Verweigerung(const QString &belegTyp, bool storniert, bool verbucht, const QString &isInBeleg);

// The order list's refusal of what (for instance "Stornierung") for an invoice paid at the
// register ("Rechnung bezahlen"), as stored now; empty for any other document. Its payment
// belongs to a till period and its money to the drawer, so the order list neither resets its
// payment date nor cancels it: while the period is open the register journal's cancellation
// of the payment is the way back, once it is closed a credit note.
QString KassenZahlungVerweigerung(qint32 buchungID, const QString &was);

// Cancels the document chosen in the state gewaehlt: for a delivery note, invoice or credit
// note the stock of its IsLager lines back and, for a delivery note or invoice, its serial
// numbers released; then the head marked cancelled with the acting user, the reason and the
// day and time (StornoDatum, StornoZeit). Its lines keep their DATEV turnover: the DATEV export
// books their reversal on the cancellation's day. The documents it was carried forward from are free again
// (their IsInBeleg naming it emptied): they may be carried forward, cancelled or paid back as
// if it had never been made, while it keeps its SourceBelegTyp and SourceBelegNr.
// Read inside the transaction, as stored now: a document gone, cancelled, paid or carried
// forward since it was chosen, an invoice paid at the register, and every refusal of
// Verweigerung throw platform::Error BelegVerweigertFehler with the plain message naming the
// document; nothing is written then.
// An invoice that delivery notes were billed into moves only what it moved beyond its notes,
// keeps the serial numbers a note line carries, and frees its notes (IsInBeleg emptied).
void StorniereAuftrag(const mdlDezuzorurodu50::BelegStand &gewaehlt, qint32 personalNr, const QString &loginName,
                      const QString &grund);
// The document as stored now.
void StorniereAuftrag(qint32 buchungID, qint32 personalNr, const QString &loginName, const QString &grund);

// Several documents cancelled as above, as stored now, all of them or none.
void StorniereAuftraege(const QList<qint32> &buchungIDs, qint32 personalNr, const QString &loginName, const QString &grund);

// Deletes the document's head and lines; an uncancelled delivery note first gets its stock
// and serial numbers back as a cancellation gives them back. Read inside the transaction: a
// document gone, cancelled, paid or carried forward since it was chosen, an invoice or credit
// note, and one carried forward are refused as StorniereAuftrag refuses.
void LoescheAuftrag(const mdlDezuzorurodu50::BelegStand &gewaehlt);
void LoescheAuftrag(qint32 buchungID);

// The refusal of deleting a document in this state, empty when it may be deleted.
QString LoeschVerweigerung(const QString &belegTyp, const QString &isInBeleg);

} // namespace AuftragStornoRoutinen
