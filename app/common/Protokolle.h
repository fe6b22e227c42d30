#pragma once

#include <QString>

class Currency;

// The three audit protocols of the main database: stock (tbArtikelLagerProtokoll), prices
// (tbArtikelPreisProtokoll) and system events (tbProtokoll). Each row carries the station
// (the computer name of gSystem) and the signed-in user of gUser (PersonalNr, LoginName).
//
// Each writer appends one row on gConnection and so joins the caller's transaction when one is
// open: a caller that saves a change together with its protocol row opens an
// ado::TransactionGuard, and rolls back when the writer returns false. Texts longer than their
// column are cut to the column's width. Nothing is shown; a failure (no signed-in user, a
// database error) is logged and returns false, nothing being written.
namespace mdlDezuzorurodu50 {

// One stock protocol row. Menge is the quantity as the caller counted it; Datum comes from the
// column default.
bool AddLagerProtokoll(const QString &Modul, const QString &Aktion, const QString &EAN, double Menge,
                       const QString &Einheit, double OldBestand, double NewBestand);

// One price protocol row with the old and new purchase and sale prices; Datum comes from the
// column default.
bool AddPreisProtokoll(const QString &Modul, const QString &EAN, Currency EKPreis_Old, Currency EKPreis,
                       Currency VKPreis1_Old, Currency VKPreis1, Currency VKPreis2_Old, Currency VKPreis2,
                       Currency VKPreis3_Old, Currency VKPreis3, double SteuerSatz);

// One system protocol row, dated with the station's current date and time. Callers pass their
// area as Modul ("Firmendaten", "Programmeinstellungen", "Mitarbeiterverwaltung", ...).
// While rows are held (below) and nobody is signed in, the row waits in memory instead.
bool AddProtokoll(const QString &Modul, const QString &Aktion, const QString &Description);

// The start saves the company data and the administrator before anybody can sign in. From
// HoldProtokollRows on, system protocol rows written without a signed-in user are held, each
// with its own time; WriteHeldProtokollRows writes them with the given member as their user
// (false, logged, when that fails; the rows are gone either way) and DropHeldProtokollRows
// forgets them (the start ended without an administrator). Both end the holding.
void HoldProtokollRows();
bool WriteHeldProtokollRows(qint64 PersonalNr, const QString &LoginName);
void DropHeldProtokollRows();

} // namespace mdlDezuzorurodu50
