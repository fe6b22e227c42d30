#pragma once

#include <QString>

// Upkeep of the list-column catalogues of Settings.mdb (gSettingsConnection): the rows that
// newer database versions need, and the two stock-taking catalogues.
namespace mdlDezuzorurodu50 {

bool AddFieldDefinition(const QString &table, const QString &fieldName, const QString &alias, short pos,
                        bool visible, bool lockEdit, short width, bool intern);

// Removes the MD5Hash rows of three catalogues and gives each of the four receipt and document
// catalogues those of the nine TSE rows it lacks. Throws on a database error (a missing
// catalogue): the start-up reports it and ends.
void AddTSEListFields();
void AddScanCodesListFields();
void AddCleanUpListFields();
void AddWiegeWareListField(const QString &table);
// The internal row RetourDetailID of the register's sale catalogue tbFieldsBestellung: a return
// line's origin travels with the sale's recordset when the sale is parked and loaded again.
// A failure is logged; parking then refuses, as for any catalogue lacking a line column.
void AddRetourDetailListField();

// True when both stock-taking catalogues exist with all their 23 rows.
bool ExistsInventurFields();
void DropInventurFieldTables();
// Creates what is missing of tbFieldsInventur and tbFieldsInventurEasy and their 23 rows each,
// keeping rows that are there; all or nothing.
bool CreateInventurFieldTables();

} // namespace mdlDezuzorurodu50
