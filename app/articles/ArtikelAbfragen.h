#pragma once

#include "common/SuchStruktur.h"

#include <QString>

namespace ado { class Connection; }

// The statements with which the program finds articles in tbArtikel. Each comes in two forms
// that give the same rows: the plain statement as written down for the search, which runs on
// SQL Server and wherever the search structures are missing, and on the embedded database a
// form that narrows the rows through its search structures (ArtikelSuchIndex) before it
// applies exactly the plain statement's conditions. Every value enters as a parameter.
namespace ArtikelAbfragen {

using Abfrage = SuchStruktur::Abfrage;

// The articles a scanned or typed code names: EAN or PLU equal to the code and, when the
// code has 8 or more characters, ScanCodes containing it (LIKE with "%" on both sides; "%"
// and "_" typed into the code keep their meaning). All columns. sortiert: by Bezeichnung,
// Zusatz1, Zusatz2, Zusatz3 (the article choice); otherwise in no order (the register's
// lookup). The register's lookup and choice dialog use it, and with them goods receipt and
// the order editor.
Abfrage NachCode(ado::Connection &connection, const QString &code, bool sortiert);
Abfrage NachCodeSchlicht(const QString &code, bool sortiert);

// The article search dialog's statement for the term as typed (blanks kept) and the search
// wildcard W: EAN, PLU or Konto equal to the term, from 8 characters on ScanCodes containing
// it (always with "%"), WarenGruppe beginning with it (term, W), Bezeichnung, LangText,
// Zusatz1, Zusatz2 or Zusatz3 containing it (W, term, W); wildcards typed into the term keep
// their meaning. All columns, by Bezeichnung, Zusatz1, Zusatz2, Zusatz3.
Abfrage NachSuchbegriff(ado::Connection &connection, const QString &term, const QString &wildCard);
Abfrage NachSuchbegriffSchlicht(const QString &term, const QString &wildCard);

// The in-store articles, whose EAN begins with "@@" (LIKE '@@%'), by EAN.
Abfrage PreisCodeArtikel(ado::Connection &connection);
Abfrage PreisCodeArtikelSchlicht();

} // namespace ArtikelAbfragen
