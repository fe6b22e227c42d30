#pragma once

#include <QString>

namespace ado { class Connection; }

// The search structures of the article table on the embedded database (the SQL text of
// resources/schema/artikelsuche.sql): the lower-cased search texts of every article with a
// trigram index, the pieces of every article's scan codes under an ordered key, both kept in
// step by triggers, and an index on the booking account. The article searches (ArtikelAbfragen)
// narrow their rows through them and check each row with their own conditions, so they find
// exactly what their plain statements find. SQL Server has none of this: there the plain
// statements run.
namespace ArtikelSuchIndex {

// The table of the search texts; its name is no table name of the program's data.
inline constexpr char Tabelle[] = "vyx_ArtikelSuche";
// The table of the scan-code pieces.
inline constexpr char ScanCodeTabelle[] = "vyx_ArtikelScanCodes";

// The script of the structure.
const char *Skript();

// Whether the connection's database holds the whole structure. False on SQL Server and on any
// failure. Never throws.
bool Vorhanden(ado::Connection &connection);

// Adds the structure to an embedded database that lacks it, or any part of it, in one
// transaction: what stands of it is removed first, then the script runs and fills the tables
// from tbArtikel. Does nothing where it stands whole, and nothing on SQL Server. Throws
// platform::Error when a statement fails; the database is then as before.
void Einrichten(ado::Connection &connection);

} // namespace ArtikelSuchIndex
