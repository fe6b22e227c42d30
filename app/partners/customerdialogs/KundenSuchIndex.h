#pragma once

namespace ado { class Connection; }

// The search structure of the customer table on the embedded database (the SQL text of
// resources/schema/kundensuche.sql): the lower-cased texts of the ten columns the customer
// search looks into, with a trigram index kept in step by triggers. The customer search narrows
// its rows through it and checks each row with its own conditions, so it finds exactly what
// its plain statement finds. SQL Server has none of this: there the plain statement runs.
namespace KundenSuchIndex {

// The table of the search texts; its name is no table name of the program's data.
inline constexpr char Tabelle[] = "vyx_KundenSuche";

// The script of the structure.
const char *Skript();

// Whether the connection's database holds the whole structure. False on SQL Server and on any
// failure. Never throws.
bool Vorhanden(ado::Connection &connection);

// Adds the structure to an embedded database that lacks it, or any part of it, in one
// transaction, filled from tbKunden. Does nothing where it stands whole, and nothing on SQL
// Server. Throws platform::Error when a statement fails; the database is then as before.
void Einrichten(ado::Connection &connection);

} // namespace KundenSuchIndex
