#pragma once

#include "common/BelegInhalt.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace ado { class Recordset; }

// What the collective invoice writes, in one transaction on gConnection.
namespace SammelRechnungRoutinen {

// The invoice for the customer from the delivery notes, in this order: the invoice number
// (GetNewBelegNr for RG), the notes read again, the head from the customer row (text as its
// description, SourceBelegTyp "SR"), and every line of the notes with positions running from
// 1. The notes are marked by the editor's save, which bills them as they were copied here
// (zeilen, when given, gets each note's lines as copied, in the notes' order). The head's
// recordset standing on the new row; none when a note is no longer an open delivery note
// (nothing written; nichtOffen, when given, gets that note's BuchungID). Throws platform::Error
// on a failure (nothing written) or when the customer row is missing.
std::shared_ptr<ado::Recordset> ErstelleRechnung(qint32 kundenNr, const QList<qint32> &lieferscheine, const QString &text,
                                                 qint32 *nichtOffen = nullptr,
                                                 QList<mdlDezuzorurodu50::BelegZeilen> *zeilen = nullptr);

} // namespace SammelRechnungRoutinen
