#pragma once

#include <SuchStrukturPflege.h>
#include <Variant.h>

#include <QString>
#include <QStringList>

namespace ado { class Connection; }

// What the search structures of the embedded database share (the SQL scripts of
// resources/schema that derive lookup tables from the program's tables and keep them in step by
// triggers): the statements that narrow a search through a structure before they apply exactly
// the plain statement's conditions. SQL Server has no such structures: there the plain
// statements run.
namespace SuchStruktur {

// A statement with its bound values.
struct Abfrage
{
    QString sql;
    ado::ParameterList params;
};

// Adding the structures and keeping them in bulk are the rules library's, shared with the
// import libraries.
using VyxRegeln::SuchStruktur::ArtikelSuche;
using VyxRegeln::SuchStruktur::Einrichten;
using VyxRegeln::SuchStruktur::NeuaufbauGuard;
using VyxRegeln::SuchStruktur::SammelPflege;
using VyxRegeln::SuchStruktur::Vorhanden;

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
