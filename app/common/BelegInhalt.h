#pragma once

#include "AuftragStatus.h"

#include <Currency.h>
#include <Variant.h>

#include <QList>

#include <vector>

namespace ado { class Recordset; }

// A document as stored, every column of its head and of each of its lines: what tells whether
// another station wrote it since it was read, also where its state (cancelled, paid, carried
// forward) stayed as it was, for instance a save that changed one line's quantity in place.
namespace mdlDezuzorurodu50 {

struct BelegZeilen
{
    // Each line's columns in the table's order, the lines by ascending ID.
    std::vector<std::vector<ado::Variant>> zeilen;
    friend bool operator==(const BelegZeilen &, const BelegZeilen &) = default;
};

struct BelegInhalt
{
    // False until read: an editor that never loaded a document has nothing to compare.
    bool gelesen = false;
    // The head's columns in the table's order; empty when the head is gone.
    std::vector<ado::Variant> kopf;
    BelegZeilen zeilen;
    friend bool operator==(const BelegInhalt &, const BelegInhalt &) = default;
};

// The document buchungID as stored now on gConnection.
BelegInhalt LeseBelegInhalt(qint32 buchungID);
// Its lines alone.
BelegZeilen LeseBelegZeilen(qint32 buchungID);
// The document as a recordset of its head (SELECT * FROM tbBuchung) shows it under the cursor,
// with its lines as stored now: what a window showed of a document it read itself.
BelegInhalt BelegInhaltAus(const ado::Recordset &kopf);

// "Rechnung Nr. 2 wurde inzwischen an einem anderen Arbeitsplatz geändert.": the sentence for a
// document written elsewhere while it was open here.
QString AnderswoGeaendert(const BelegStand &stand);

// Why a document read in the state gewaehlt and the content inhalt may not be written now:
// gone, cancelled, paid or carried forward (as BelegNichtBearbeitbar says), or any other
// column of its head or its lines changed; a plain sentence naming the document as stored now.
// Empty while it stands as read.
QString BelegNichtMehrWieGelesen(const BelegStand &gewaehlt, const BelegInhalt &inhalt);

// Why the payment of the document chosen as gewaehlt, shown for payment as gezeigt (its head,
// its lines) with the amount betrag, may not be booked now: gone, or any column of its head or
// its lines changed since (another station saved it with other lines or another amount); the
// sentence names the document and, where it differs, the amount it stands at now, and says
// that nothing was booked. Empty while it stands as shown. Read inside the payment's
// transaction; the state refusals (paid, cancelled meanwhile) are the caller's, before it.
QString ZahlungNichtMehrWieGezeigt(const BelegStand &gewaehlt, const BelegInhalt &gezeigt, Currency betrag);

// A document a new one is carried forward from, as the new one's editor took it over: open (not
// cancelled, not carried forward), with its lines as they were copied.
struct BelegQuelle
{
    BelegStand stand;
    BelegZeilen zeilen;
};

// The sources ids as stored now, each taken as open; their lines from kopiert (in the same
// order, as the copy read them inside its transaction), read now where kopiert has none.
QList<BelegQuelle> LeseQuellen(const QList<qint32> &ids, const QList<BelegZeilen> &kopiert);
// Why the new document may not bill its sources now: the first one gone, cancelled, carried
// forward, its payment changed (BelegGeaendert) or its lines changed since they were copied; a
// plain sentence naming it. Empty when each stands as copied. Read inside the caller's
// transaction, which then marks them.
QString QuellenGeaendert(const QList<BelegQuelle> &quellen);
// Marks each source as carried forward into the document marke ("RG12"), inside the caller's
// transaction.
void MarkiereQuellen(const QList<BelegQuelle> &quellen, const QString &marke);

} // namespace mdlDezuzorurodu50
