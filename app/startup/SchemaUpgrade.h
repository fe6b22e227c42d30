#pragma once

#include <QString>

// The schema version of the main database (tbFirmenDaten.SPVersion) and the upgrade steps that
// lift it one version at a time up to 16. Each step runs in one transaction together with the
// company row's new version: a step that fails leaves the database as it was and runs again
// at the next start.
namespace mdlDezuzorurodu50 {

namespace SchemaVersion {
constexpr int Current = 16;
// The version the company data form writes into a new company row.
constexpr int NewCompany = 8;
} // namespace SchemaVersion

// SPVersion of the current row of gFirmenDaten; Null reads 0, a missing column or any error
// -1. Does not requery.
int GetSPVersion();

// The step routines. True when every statement ran and the company row was saved; false after
// a failure, which is reported as the step's kind of report says.
bool ModifiedDBStruktur();    // -1 -> 3
bool ModifiedDBStrukturSP4(); // 3 -> 4
bool ModifiedDBStrukturSP5(); // 4 -> 5
bool ModifiedDBStrukturSP6(); // 5 -> 6
bool ModifiedDBStrukturSP7(); // 6 -> 7
bool ModifiedDBStrukturSP8(); // 7 -> 8
bool ModifiedDBStrukturSP9(); // 8 -> 9
bool ModifiedDBStrukturSP10(); // 9 -> 10
bool ModifiedDBStrukturSP11(); // 10 -> 11
bool ModifiedDBStrukturSP12(); // 11 -> 12
bool ModifiedDBStrukturSP13(); // 12 -> 13
// 13 -> 14: the origin of a return line (tbBuchungDetail.RetourDetailID) and the voucher
// number circle (tbFirmenDaten.NK_Gutschein), which starts above the highest stored voucher.
bool ModifiedDBStrukturSP14();
// 14 -> 15: the day and time a document was cancelled (tbBuchung.StornoDatum, StornoZeit).
bool ModifiedDBStrukturSP15();
// 15 -> 16: what a change on a later day replaced (tbBuchungDetailAlt, tbBuchungAlt), so that a
// period's bookings stay as they were exported.
bool ModifiedDBStrukturSP16();

// Runs the step for the version read, again and again, until 16 or a version without a step,
// then EnsureArtikelSuche, EnsureKundenSuche, EnsureBuchungIndizes, EnsureFeldBreiten and
// EnsurePinHashes. False after a failed step, once the failure message was shown: the
// start-up then ends.
bool RunSchemaUpgrade();

// On the embedded database from version 11 on: adds the article search structures
// (ArtikelSuchIndex) when they are missing, also to a company already at the current version, in one
// transaction; SPVersion is not touched. A failure is logged and the start goes on: the
// searches then run their plain statements, and the next start tries again.
// The rows go in batches of ArtikelSucheSchritt articles; after each, the start-up window's
// status (ShowStatus) tells "Suchindex der Artikel wird erstellt... <n> von <total> Artikeln" and
// the window's events are processed.
void EnsureArtikelSuche();
inline constexpr int ArtikelSucheSchritt = 2000;

// On the embedded database: adds the customer search structure (KundenSuchIndex), which the
// template has and older databases lack, with the template's own statements, in one
// transaction; SPVersion is not touched. A failure is logged and the start goes on as above.
void EnsureKundenSuche();

// On the embedded database: adds the indexes of tbBuchung and tbBuchungDetail that the template
// has and older databases lack (the document kind with the date, which the journal and the audit
// views of a period search by; a line's EAN, by which a voucher's lines are found), with the
// template's own statements, the index of a return line's origin (RetourDetailID) and that of a
// document's day of cancellation (tbBuchung.StornoDatum), by which the exports of a period find
// the cancellations booked in it, and that of an invoice's payment by its kind (BelegTyp,
// ZahlungEingang), by which the GoBD export finds the invoices paid at the register in it. A failure is logged and the start goes on: the lookups then
// read the whole table, and the next start tries again.
void EnsureBuchungIndizes();

// Stores every staff PIN (tbPersonal.PIN) as its salted hash (SecretHash): widens the column
// where it is narrower than a hash and replaces each PIN still in the clear (a company of an
// earlier version, the first start with this one) by its hash, and empties the clear copies
// earlier versions kept in tbPersonalPrintContainer.PIN, all in one transaction; SPVersion is
// not touched. The hashing shows its progress in the start-up window (ShowStatus). On the
// embedded database the rewrite overwrites what it frees and the log is checkpointed, so that no
// clear PIN stays in the file's free space. A failure is logged and the start goes on: a PIN not
// yet converted still signs in, and the next start tries again.
void EnsurePinHashes();

// Widens the columns of IBANs and of telephone, fax and mobile numbers to the widths of
// VyxRegeln::FeldBreiten, and the staff's PIN to the width of its hash, where a database of an
// earlier version has them narrower, in one transaction per table; the embedded database copies
// each such table once for all its columns, and the start-up window's status names the table
// and how many of how many it is ("Datenbankstruktur wird jetzt angepasst... tbKunden (Tabelle 3
// von 6)"). Values stay as they are and SPVersion is not touched. A failure is logged and the
// start goes on: the forms then refuse a value the column cannot take, and the next start tries
// again.
void EnsureFeldBreiten();

// True when tbGutscheine of the main database has a column SteuerSatz.
bool ExistsGutscheinSteuerSatz();
// Drops the two protocol tables, ignoring errors.
void DropProtokollTables();

} // namespace mdlDezuzorurodu50
