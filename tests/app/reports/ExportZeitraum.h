#pragma once

#include <ExportTables.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>

// What the DATEV and the GoBD export give for a period, read as the files carry it, for tests
// that export a period, change its bookings on a later day and export again.
namespace exporttest {

// The periods of these tests: the last month (its first and last day) and this month up to today.
struct Monate
{
    QDate heute = QDate::currentDate();
    QDate ersterTag = QDate(heute.year(), heute.month(), 1).addMonths(-1);
    QDate letzterTag = ersterTag.addMonths(1).addDays(-1);
    QDate monat = QDate(heute.year(), heute.month(), 1);
};

// Everything booked so far (heads, lines, the head versions kept) as if booked on that day.
void GebuchtAm(const QDate &tag);

// The DATEV export's rows of the period through its window, every column of the file joined
// by "|" (Datum, Zeit, Buchungstext, BelegNr, Belegart, Umsatz, SH, ...).
QStringList Datev(const QDate &von, const QDate &bis);
// A GoBD file's lines of the period as the export writes them, without the header.
QStringList GoBD(VyxGoBDExport::TableId id, const QDate &von, const QDate &bis);
// The documents' files: invoices, credit notes and register receipts, heads and lines, and
// the customers of the period.
using Tabellen = std::map<VyxGoBDExport::TableId, QStringList>;
Tabellen GoBD(const QDate &von, const QDate &bis);

// The DATEV rows' turnover of a kind in cents, credit ("H") counted positive.
qint64 DatevCent(const QStringList &rows, const QString &art);
// A GoBD detail file's gross totals in cents (column GPBrutto).
qint64 GoBDCent(const QStringList &rows);
// DATEV and GoBD of a period book the same per kind, to the cent (gtest expectations).
void ExpectGleich(const QStringList &datevRows, const Tabellen &tables);

// A DATEV row without its day and time; booked back (debit and credit swapped) or at another
// turnover.
QString OhneZeit(const QString &row);
QString Zurueck(const QString &row);
QString MitBetrag(const QString &row, const QString &betrag);

} // namespace exporttest
