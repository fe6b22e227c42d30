#pragma once

#include <QString>

namespace ado { class Connection; }

// The search structures of the article table on the embedded database (the SQL text of
// resources/schema/artikelsuche.sql): the lower-cased search texts of every article with a
// trigram index, kept in step by triggers, and an index on the booking account. The article
// searches (ArtikelAbfragen) narrow their rows through them and check each row with their own
// conditions, so they find exactly what their plain statements find. SQL Server has none of
// this: there the plain statements run.
namespace ArtikelSuchIndex {

// The table of the search texts; its name is no table name of the program's data.
inline constexpr char Tabelle[] = "vyx_ArtikelSuche";

// Whether the connection's database holds the whole structure (table, its three triggers and
// the account index). False on SQL Server and on any failure. Never throws.
bool Vorhanden(ado::Connection &connection);

// Adds the structure to an embedded database that lacks it, or any part of it, in one
// transaction: what stands of it is removed first, then the script runs and fills the table
// from tbArtikel. Does nothing where it stands whole, and nothing on SQL Server. Throws
// platform::Error when a statement fails; the database is then as before.
void Einrichten(ado::Connection &connection);

// The statements of the script, in order.
QStringList Anweisungen();

// A bulk write of tbArtikel (the company transfer's article step) without the search structure
// kept row by row: made inside the caller's transaction, it takes the structure out (triggers,
// table and index) where it stands whole on an embedded database, and Neuaufbauen() builds it
// again from the rows as Einrichten builds it, once. Left without Neuaufbauen(), the structure
// is missing until the caller's transaction rolls back, which brings it back as it was; a
// caller that commits must have called Neuaufbauen(). Nothing happens on SQL Server or where
// the structure is not whole (the start-up repairs that). Throws platform::Error.
class NeuaufbauGuard
{
public:
    explicit NeuaufbauGuard(ado::Connection &connection);
    NeuaufbauGuard(const NeuaufbauGuard &) = delete;
    NeuaufbauGuard &operator=(const NeuaufbauGuard &) = delete;
    void Neuaufbauen();

private:
    ado::Connection &m_connection;
    bool m_weggenommen = false;
};

} // namespace ArtikelSuchIndex
