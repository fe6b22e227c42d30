#pragma once

#include <Variant.h>

#include <QString>

#include <functional>

class Currency;
namespace ado { class Connection; }

// Stock movements of articles and the small routines on article side data that the posting of
// a sale and the article windows share. Everything runs on gConnection.
namespace mdlDezuzorurodu50 {

// Moves the stock of one article and writes its stock protocol row: both land together or not
// at all. Inside the caller's transaction (a booking) the movement joins it; without one it
// runs in a transaction of its own.
//
// bZugang: goods in (stock rises), else goods out. bEinzelMenge: Menge is already in stock
// units (goods receipt); else Menge counts sale units and is divided by the article's VEMenge.
// The new stock is rounded to 4 decimals (RoundValue, halves away from zero). Aktion is the protocol's
// action text as passed; when it is empty or blank, "Lagerzugang" or "Lagerabgang".
// The protocol row keeps the stock's movement (in stock units, to 4 decimals: the difference
// of the stock before and after, which it keeps too) in the stock's unit (LagerEinheit).
//
// Returns true when the stock moved. Returns false, writing nothing, for an EAN without an
// article and for an article whose stock is empty or whose VEMenge is empty or 0 when a
// division is asked for: such articles can still be sold. The article's IsLager flag and the
// company's EnabledBestand are the caller's business. The movement locks the article row
// before reading it, so two stations moving the same article one after the other both count.
//
// Throws platform::Error when the stock or its protocol row cannot be written; nothing of the
// movement stays, and a caller inside a booking rolls the booking back and reports once.
//
// After the movement has landed it is mirrored into an open stock-taking
// (UpdateInventurBestand); a failure of the mirror leaves the movement in place. Inside a
// booking that holds an InventurSpiegel the mirror waits for the booking's commit.
bool UpdateLagerBestand(const QString &Modul, const QString &EAN, double Menge, bool bZugang,
                        bool bEinzelMenge, const QString &Aktion);

// Inside the caller's transaction on connection: takes the write lock on the rows of table
// matching where before they are read (column is written with its own value), so that the
// read, compute and write of two stations cannot interleave and lose one of the changes.
// table and column are plain names of the program's own; where holds "?" for params.
void LockRows(ado::Connection &connection, const QString &table, const QString &column, const QString &where,
              const ado::ParameterList &params);

// On gInventurConnection, for the article's rows of every open stock-taking (IsFinish 0) that a
// finish has not applied yet: sets the expected stock SollBestand, and carries the moved
// quantity (unrounded, in the counted unit: Menge times the packing quantity, see the source)
// into the counted IstBestand of rows already counted, and into their Bewegung: what a further
// part counted afterwards takes back out, since that count sees the movement on the shelf.
// Does nothing without a stock-taking database; a failure is logged and returns false.
bool UpdateInventurBestand(const QString &EAN, double SollBestand, double Menge, bool bZugang);

// The unit a stock figure of an article counts: its packing unit (VEEinheit); for a weighed
// article whose pack holds one of its units, that unit itself ("kg"), in which it is weighed,
// sold and counted. A blank packing unit gives the article's unit.
QString LagerEinheit(const QString &einheit, const QString &veEinheit, const ado::Variant &veMenge, bool wiegeWare);
// The same from the article's columns Einheit, VEEinheit, VEMenge and IsWiegeWare as column
// gives them (a row of a list, a recordset); a column it cannot give (throws platform::Error)
// counts as empty.
QString LagerEinheit(const std::function<ado::Variant(const QString &name)> &column);

// Writes the purchase price into the first supplier row of the article (no order imposed);
// other supplier rows keep theirs. Nothing happens without a supplier row. False on failure.
bool SetLieferantEKPreis(const QString &EAN, Currency EKPreis);

// The number of supplier rows of the article; 0 on failure.
long GetLieferantenCount(const QString &EAN);

// Adds (bAdd) or takes back one sale line's quantity and revenue on the promotion line with
// that ID and EAN. Adding to an empty counter gives the line's value, taking back from an empty
// counter gives 0; Menge and Erloes are judged separately. Nothing happens without such a line.
// Joins the caller's transaction when one is open. False on failure.
bool SetPreisAktionUmsatz(long AktionID, const QString &EAN, double Menge, Currency Erloes, bool bAdd);

namespace Internal {
// Called between the stock write and its protocol row: lets a test stop a process there.
void SetLagerBewegungProbe(std::function<void()> probe);
} // namespace Internal

} // namespace mdlDezuzorurodu50
