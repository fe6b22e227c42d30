#pragma once

#include "vyxregeln_export.h"

#include <QtGlobal>

#include <functional>

namespace ado { class Connection; }

// Keeping the search structures of the embedded database (the SQL scripts of resources/schema
// that derive lookup tables from the program's tables and keep them in step by triggers): adding
// a script's structure to a database that lacks it, and keeping it in bulk while one run writes
// many rows of its table, for the main program and the import libraries alike. SQL Server has no
// such structures: there nothing of this does anything.
namespace VyxRegeln::SuchStruktur {

// Whether the connection's database holds every object the script creates (tables, views,
// triggers, indexes). False on SQL Server and on any failure. Never throws.
VYXREGELN_EXPORT bool Vorhanden(ado::Connection &connection, const char *script);

// Adds the script's structure to an embedded database that lacks it, or any part of it, in one
// transaction: what stands of it is removed first, then the script runs (and fills its tables
// from the rows there are). Does nothing where it stands whole, and nothing on SQL Server.
// Throws platform::Error when a statement fails; the database is then as before.
VYXREGELN_EXPORT void Einrichten(ado::Connection &connection, const char *script);

// A bulk write of a table without its structure kept row by row (the company transfer): made
// inside the caller's transaction, it takes the script's structure out where it stands whole on
// an embedded database, and Neuaufbauen() builds it again from the rows, once, as Einrichten
// builds it. Left without Neuaufbauen(), the structure is missing until the caller's
// transaction rolls back, which brings it back as it was; a caller that commits must have
// called Neuaufbauen(). Nothing happens on SQL Server or where the structure is not whole (the
// start-up repairs that). Throws platform::Error.
class VYXREGELN_EXPORT NeuaufbauGuard
{
public:
    NeuaufbauGuard(ado::Connection &connection, const char *script);
    NeuaufbauGuard(const NeuaufbauGuard &) = delete;
    NeuaufbauGuard &operator=(const NeuaufbauGuard &) = delete;
    void Neuaufbauen();

private:
    ado::Connection &m_connection;
    const char *m_script;
    bool m_weggenommen = false;
};

// A structure as the bulk upkeep knows it: its script, the table it derives its rows from, and
// the statements that take out and put in its rows for the table rows whose rowids the temporary
// table vyx_Zeilen (Zeile) names, with the same derivations the script's fill and triggers use.
struct Struktur
{
    const char *skript;
    const char *tabelle;
    const char *entfernen;
    const char *einfuegen;
};

// The article search structure (artikelsuche.sql: search texts and scan-code pieces).
VYXREGELN_EXPORT const Struktur &ArtikelSuche();

// Einrichten for a structure the bulk upkeep knows, its rows put in a batch of rows of its table
// at a time: after each batch, fortschritt is told how many of the table's rows stand in the
// structure and how many there are, so that a caller can show it and let its window's events
// through between the batches. One transaction, and the same structure as Einrichten builds.
// Does nothing where it stands whole, and nothing on SQL Server. Throws platform::Error when a
// statement fails, or what fortschritt throws; the database is then as before.
VYXREGELN_EXPORT void Einrichten(ado::Connection &connection, const Struktur &struktur, int schritt,
                                 const std::function<void(qint64 fertig, qint64 gesamt)> &fortschritt);

// A run that writes many rows of the structure's table (an import) keeps the structure in bulk:
// made inside the run's transaction before its rows, it takes the structure's triggers out where
// the structure stands whole on an embedded database, and temporary triggers of this connection
// note the rowids of the rows there were before whose derived columns the run changes or which
// it deletes; rows the run adds have rowids above every rowid there was. Nachfuehren(), after the
// rows and before the commit, takes out the structure's rows of the noted rows and puts in those
// of the noted and the added rows in a few set statements, then puts the triggers back: the
// structure is then, row for row, what the triggers would have made of the run, also where parts
// of the run were rolled back to a savepoint, and the triggers keep it in step afterwards. Left
// without Nachfuehren(), the structure misses the run's rows until the transaction rolls back,
// which brings everything back as it was; a caller that commits must have called Nachfuehren().
// Nothing happens on SQL Server or where the structure is not whole. Throws platform::Error.
// The triggers' going and their return belong to one transaction: the class starts only in the
// run's transaction itself (not outside one, not in a savepoint of it), and Nachfuehren() runs
// on that same level; elsewhere each refuses with platform::Error and changes nothing, since a
// savepoint rolled back between the two would leave the structure without its triggers.
class VYXREGELN_EXPORT SammelPflege
{
public:
    SammelPflege(ado::Connection &connection, const Struktur &struktur);
    SammelPflege(const SammelPflege &) = delete;
    SammelPflege &operator=(const SammelPflege &) = delete;
    void Nachfuehren();

private:
    ado::Connection &m_connection;
    const Struktur &m_struktur;
    qint64 m_letzteZeile = 0;   // the highest rowid of the table when the run began
    int m_ebene = 0;            // the connection's transaction level when the run began
    bool m_aktiv = false;
};

} // namespace VyxRegeln::SuchStruktur
