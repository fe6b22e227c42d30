#pragma once

#include <QString>

namespace ado { class Connection; }

// Repairs and fixed rows the start-up ensures at every start: the parked-sales columns and the
// return lines' origin column of Order.mdb, the company table under its current name with
// RSVKActive, the system protocol table and the seventeen DATEV account rows. Each tests first
// and adds only what is missing.
namespace mdlDezuzorurodu50 {

// True when the connection lists a table of that name (letter case ignored).
bool TableExists(ado::Connection &connection, const QString &table);
// TableExists for a table the program makes where it is missing and never drops (looked for
// at every posting): once a connection has shown it, it is not looked for again on that
// connection. A table not found is looked for again the next time.
bool TableKnown(ado::Connection &connection, const QString &table);
// True when the embedded database holds an index of that name.
bool IndexExists(ado::Connection &connection, const QString &index);

bool ModifiedBestellungTemp();
// The column RetourDetailID of tbBestellung and tbBestellungTemp (the sold line a return line
// takes back), added where it is missing. False when it could not be added.
bool AddRetourDetailColumns();
bool ExistsFirmenDaten();
bool ExistsProtokoll();
bool ConvertFirmaTable();
bool AddRSVKActiveColumn();
// The column BestellID of tbArtikelWarenEingang (the purchase order a goods-receipt line was
// taken from), added where it is missing. False when it could not be added.
bool AddWarenEingangBestellColumn();
bool CreateProtokollTable();
void DropProtokoll();

// Adds the account row when no row with that KontoID exists; errors are ignored.
void AddDatevKonto(long kontoID, const QString &bezeichnung, const QString &ertragKonto,
                   const QString &sachKonto, const QString &gegenKonto, const QString &kostenStelle);
// The rows 1 to 17, their texts with the rates gFullSteuerSatz and gHalfSteuerSatz.
void AddDatevKonten();

// The station's register bookings (cash, card, cash in and out) from 01.01.2017 to today;
// 0 after an error.
long GetRKSVBuchungenCount(const QString &maschine);

} // namespace mdlDezuzorurodu50
