#pragma once

#include "vyxregeln_export.h"

#include <QDateTime>

#include <string>

namespace ado { class Connection; }

// What a document's bookings were before a change on a later day. A line or a head booked on
// a day is never changed in place after that day: the change keeps what it replaces in a table
// of its own, written in the change's transaction, with the day and time of the change
// (ErsetztDatum, ErsetztZeit):
// - tbBuchungDetailAlt: a line as it was booked (its own Datum and Zeit, its amounts and DATEV
//   columns, DetailID its key in tbBuchungDetail), booked back on the day of the change. The
//   line that stands now, if any, is booked on that day too.
// - tbBuchungAlt: a head's exported columns (the customer's address among them) and those of its
//   payment at the register as they stood before the change.
// The exports read a period from these and from the documents as they stand, so that an
// earlier period exported again gives the same records and the change appears once, in its
// own period; the documents themselves show what stands now.
namespace VyxRegeln::BuchungStand {

// The columns of a line that tbBuchungDetailAlt keeps beside DetailID, BuchungID, Datum, Zeit
// and the day of the change, by their names in tbBuchungDetail, joined by ", ".
VYXREGELN_EXPORT const char *ZeilenSpalten();
// The columns of a head that tbBuchungAlt keeps beside the day of the change, by their names in
// tbBuchung (BuchungID among them), joined by ", ".
VYXREGELN_EXPORT const char *KopfSpalten();

// The line of that key as booked, kept as booked back at jetzt. Within the caller's transaction.
VYXREGELN_EXPORT void ZeileErsetzen(ado::Connection &connection, qint64 detailID, const QDateTime &jetzt);
// The head of the document as it stands, kept as replaced at jetzt, unless a version replaced
// on jetzt's day is kept already: that one stood at the end of every earlier day. Within the
// caller's transaction, before the head is changed.
VYXREGELN_EXPORT void KopfErsetzen(ado::Connection &connection, qint32 buchungID, const QDateTime &jetzt);

// SQL text for the exports. The heads of tbBuchung as they stood at the end of a period, under
// the name tbBuchung with the columns of KopfSpalten: "(SELECT ...) AS tbBuchung". It holds three
// pairs of "?", each the period's first day and the day after its last. auswahl, when given, is a
// condition on the column BuchungID (its own "?" in pairs of the same kind) that the heads as they
// stand now must meet, by which they are found instead of reading every head of the company; the
// versions kept in tbBuchungAlt are found by the day of their change.
VYXREGELN_EXPORT std::string KopfZumZeitraum(const std::string &auswahl = {});
// SQL text, a condition on tbBuchungAlt: the version kept there that stood at the end of a period
// (of a head changed after it). It holds two pairs of "?", each the period's first day and the
// day after its last.
VYXREGELN_EXPORT std::string KopfAltZumZeitraum();
// The lines kept in tbBuchungDetailAlt under the name tbBuchungDetail, with the columns of
// ZeilenSpalten, ID (their DetailID), BuchungID and, as Datum and Zeit, the day they were booked
// (gebucht) or the day they were booked back (otherwise): "(SELECT ...) AS tbBuchungDetail".
VYXREGELN_EXPORT std::string ErsetzteZeilen(bool gebucht);

} // namespace VyxRegeln::BuchungStand
