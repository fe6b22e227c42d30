#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace ado { class Recordset; }

// What the collective invoice writes, each step in one transaction on gConnection.
namespace SammelRechnungRoutinen {

// The invoice for the customer from the delivery notes, in this order: the invoice number
// (GetNewBelegNr for RG), the notes read again, the head from the customer row (text as its
// description, SourceBelegTyp "SR"), every line of the notes with positions running from 1,
// and each note marked "RG" and the number. The head's recordset standing on the new row;
// none when a note is no longer an open delivery note (nothing written; nichtOffen, when given,
// gets that note's BuchungID). Throws platform::Error on a failure (nothing written) or when
// the customer row is missing.
std::shared_ptr<ado::Recordset> ErstelleRechnung(qint32 kundenNr, const QList<qint32> &lieferscheine, const QString &text,
                                                 qint32 *nichtOffen = nullptr);

// After a finished editor: the notes marked with the invoice's number as the editor left it.
void MarkiereLieferscheine(qint32 buchungID, const QList<qint32> &lieferscheine);

// After an editor that was cancelled or did not load: head, lines and the notes' marks gone.
void VerwerfeRechnung(qint32 buchungID, const QList<qint32> &lieferscheine);

} // namespace SammelRechnungRoutinen
