#pragma once

#include <Variant.h>

#include <QString>
#include <QStringList>

namespace ado { class Connection; }

// What the search structures of the embedded database share (the SQL scripts of
// resources/schema that derive lookup tables from the program's tables and keep them in step by
// triggers): adding a script's structure to a database that lacks it, and the statements that
// narrow a search through a structure before they apply exactly the plain statement's
// conditions. SQL Server has no such structures: there the plain statements run.
namespace SuchStruktur {

// A statement with its bound values.
struct Abfrage
{
    QString sql;
    ado::ParameterList params;
};

// Whether the connection's database holds every object the script creates (tables, views,
// triggers, indexes). False on SQL Server and on any failure. Never throws.
bool Vorhanden(ado::Connection &connection, const char *script);

// Adds the script's structure to an embedded database that lacks it, or any part of it, in one
// transaction: what stands of it is removed first, then the script runs (and fills its tables
// from the rows there are). Does nothing where it stands whole, and nothing on SQL Server.
// Throws platform::Error when a statement fails; the database is then as before.
void Einrichten(ado::Connection &connection, const char *script);

// A bulk write of a table without its structure kept row by row (the company transfer): made
// inside the caller's transaction, it takes the script's structure out where it stands whole on
// an embedded database, and Neuaufbauen() builds it again from the rows, once, as Einrichten
// builds it. Left without Neuaufbauen(), the structure is missing until the caller's
// transaction rolls back, which brings it back as it was; a caller that commits must have
// called Neuaufbauen(). Nothing happens on SQL Server or where the structure is not whole (the
// start-up repairs that). Throws platform::Error.
class NeuaufbauGuard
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

// The longest run (in characters) of a LIKE pattern without wildcards ('%' any run, '_' one
// character), lower-cased as the structures store their texts and as LIKE folds (ado::LowerCase). Every
// text the pattern matches holds it, lower-cased.
QString FesterTeil(const QString &pattern);

// The full-text query of a trigram structure (lower-cased texts) that finds every row one of
// the LIKE patterns matches; empty when a pattern holds no run of three characters, which
// cannot narrow the rows.
QString Trigramme(const QStringList &patterns);

// The plain statement "SELECT * FROM <table> WHERE <conditions> [ORDER BY ...];" narrowed to
// the rows the subqueries name (each gives row ids of the table), its conditions and order
// unchanged: the rows are the plain statement's whenever the subqueries name every row it
// finds. The subqueries' values come first.
Abfrage Eingeschraenkt(const Abfrage &schlicht, const QStringList &zeilen, const ado::ParameterList &zeilenParams);

} // namespace SuchStruktur
