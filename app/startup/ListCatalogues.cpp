/*
 * Adds missing rows to the column catalogues of the settings database and builds the two
 * stock-taking ones. Rows are probed by FieldName before they are inserted through
 * AddFieldDefinition, so a repeated run adds nothing twice and leaves existing rows as they are;
 * AddFieldDefinition itself inserts without probing. It reports failure as false, which addRow
 * turns into a platform::Error. AddTSEListFields lets that error through, the functions for single
 * rows log it, and CreateInventurFieldTables logs it and returns false. gSettingsConnection must
 * be open before the calls.
 */
#include "ListCatalogues.h"

#include "TableRepairs.h"
#include "common/Globals.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QLoggingCategory>

#include <vector>

Q_LOGGING_CATEGORY(lcCatalogues, "vyx.startup.catalogues")

namespace mdlDezuzorurodu50 {

namespace {

// One catalogue row as constant data. The texts point to UTF-8 literals, so copying a RowSpec
// copies pointers only.
struct RowSpec
{
    const char *fieldName;
    const char *alias;
    // The rows below use -1 together with visible = false; shown columns count from 1.
    short pos;
    bool visible;
    short width;
    bool intern;
};

// Catalogue names come from the program itself, never from outside; still only plain names
// reach the SQL text.
bool isPlainName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        // Blanks, quotes, brackets and semicolons fail: "tbFieldsArtikel" passes, "tbFields
        // Artikel" does not. Umlauts count as letters.
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

// The statement must hold exactly one placeholder, which takes fieldName.
bool hasRow(const QString &sql, const QString &fieldName)
{
    ado::Recordset probe;
    // The count below needs a cursor that knows its size, hence the static one; a forward-only ADO
    // cursor reports -1.
    probe.Open(sql, gSettingsConnection, ado::adOpenStatic, ado::adLockReadOnly, {ado::Variant(fieldName)});
    return probe.RecordCount() > 0;
}

// Throwing is what makes completeCatalogue leave before its commit. Rows stored this way have
// LockEdit set. The thrown text names only row and table; the database's own message is in the
// log.
void addRow(const QString &table, const RowSpec &row)
{
    if (!AddFieldDefinition(table, QString::fromUtf8(row.fieldName), QString::fromUtf8(row.alias), row.pos,
                            row.visible, true, row.width, row.intern))
        throw platform::Error(3022, QStringLiteral("VyxGroupTessaro"),
                              QStringLiteral("Die Zeile %1 der Tabelle %2 konnte nicht gespeichert werden.")
                                  .arg(QString::fromUtf8(row.fieldName), table));
}

// An internal row of a catalogue, added when the catalogue lacks it.
void addMissingRow(const QString &table, const RowSpec &row)
{
    if (!hasRow(QStringLiteral("SELECT * FROM %1 WHERE (FieldName=?);").arg(table), QString::fromUtf8(row.fieldName)))
        addRow(table, row);
}

const RowSpec TseRows[] = {
    {"TSE_SerienNummer", "TSE_Seriennummer", -1, false, 1000, true},
    {"TSE_Signatur", "TSE_Signatur", -1, false, 1000, true},
    {"TSE_ZeitFormat", "TSE_ZeitFormat", -1, false, 1000, true},
    {"TSE_HashAlgorithmus", "TSE_HashAlgorithmus", -1, false, 1000, true},
    {"TSE_PublicKey", "TSE_PublicKey", -1, false, 1000, true},
    {"TSE_Start", "TSE_Start", -1, false, 1000, true},
    {"TSE_Stop", "TSE_Stop", -1, false, 1000, true},
    {"TSE_TransaktionNummer", "TSE_TransaktionNummer", -1, false, 1000, true},
    {"TSE_SignaturCount", "TSE_SignaturCount", -1, false, 1000, true},
};

// The rows of the full catalogue, from which CreateInventurFieldTables derives the easy one.
// ExistsInventurFields expects each FieldName in both tables, so a row added here makes that check
// fail on an existing Settings.mdb, and the creation that follows adds just that row.
const RowSpec InventurRows[] = {
    {"ID", "ID", -1, false, 0, true},
    {"InventurID", "InventurID", -1, false, 0, true},
    {"EAN", "EAN Code", 1, true, 1200, false},
    {"WarenGruppe", "Warengruppe", -1, false, 1200, true},
    {"Bezeichnung", "Artikelname", 2, true, 2100, false},
    {"LangText", "Langtext", -1, false, 1200, false},
    {"Zusatz1", "Zusatz 1", 3, true, 1200, false},
    {"Zusatz2", "Zusatz 2", 3, true, 1200, false},
    {"Zusatz3", "Zusatz 3", 4, true, 1200, false},
    {"Menge", "Menge", 5, true, 1000, false},
    {"Einheit", "Einheit", 6, true, 1000, false},
    {"VEMenge", "VE Menge", 7, true, 1000, false},
    {"VEEinheit", "VE Einheit", 8, true, 1000, false},
    {"SteuerSatz", "Steuersatz", -1, false, 1000, false},
    {"EKPreis", "EK Preis", 9, true, 1000, false},
    {"VKPreis1", "VK Preis 1", 10, true, 1000, false},
    {"VKPreis2", "VK Preis 2", -1, false, 1000, false},
    {"VKPreis3", "VK Preis 3", -1, false, 1000, false},
    {"SollBestand", "Soll Bestand", -1, false, 1000, false},
    {"IstBestand", "akt. Bestand", 11, true, 1000, false},
    {"IsGezaehlt", "Gezählt", 12, true, 1000, false},
    {"Datum", "Datum", -1, false, 1000, false},
    {"Zeit", "Zeit", -1, false, 1000, false},
};

// Adds, in order, every row whose FieldName the catalogue lacks, all in one transaction: a
// catalogue left half-made by an earlier failure is completed instead of being skipped.
template <typename Rows>
void completeCatalogue(const QString &table, const Rows &rows)
{
    // When addRow throws at the fifth missing row, the guard goes out of scope uncommitted and the
    // four before it are given up too.
    ado::TransactionGuard transaction(*gSettingsConnection);
    for (const RowSpec &row : rows) {
        if (!hasRow(QStringLiteral("SELECT * FROM %1 WHERE FieldName=?;").arg(table), QString::fromUtf8(row.fieldName)))
            addRow(table, row);
    }
    transaction.commit();
}

// Follows the table name in CREATE TABLE. AddFieldDefinition fills all twelve columns, so a new
// NOT NULL column without a default needs a value there as well. No unique key covers FieldName;
// the probe before the insert keeps it single.
const char *const CatalogueColumns =
    "(FieldName VARCHAR(50) NOT NULL, Alias VARCHAR(50) NOT NULL, Pos INTEGER NOT NULL DEFAULT 0, Visible BIT, "
    "LockEdit BIT, Button BIT, Align BYTE NOT NULL DEFAULT 0, Width INTEGER NOT NULL DEFAULT 0, "
    "Description VARCHAR(100), Sort BYTE NOT NULL DEFAULT 0, Intern BIT, Typ INTEGER NOT NULL DEFAULT 0);";

} // namespace

bool AddFieldDefinition(const QString &table, const QString &fieldName, const QString &alias, short pos,
                        bool visible, bool lockEdit, short width, bool intern)
{
    if (!isPlainName(table))
        return false;
    ado::Recordset catalogue;
    try {
        // The condition is never true, so no rows are fetched: the recordset serves only to append
        // one.
        catalogue.Open(QStringLiteral("SELECT * FROM %1 WHERE 1=0;").arg(table), gSettingsConnection,
                       ado::adOpenDynamic, ado::adLockOptimistic);
        catalogue.AddNew();
        catalogue.Fields("FieldName") = fieldName;
        catalogue.Fields("Alias") = alias;
        catalogue.Fields("Pos") = pos;
        catalogue.Fields("Visible") = visible;
        catalogue.Fields("LockEdit") = lockEdit;
        catalogue.Fields("Button") = false;
        catalogue.Fields("Align") = 0;
        catalogue.Fields("Width") = width;
        catalogue.Fields("Description") = QString();
        catalogue.Fields("Sort") = 0;
        catalogue.Fields("Intern") = intern;
        catalogue.Fields("Typ") = 1;
        catalogue.Update();
        catalogue.Close();
        return true;
    } catch (const platform::Error &e) {
        qCWarning(lcCatalogues) << "row" << fieldName << "of" << table << "not stored:" << e.what();
        try {
            // A failed Update can leave the new row pending, so it is cancelled before the
            // recordset goes. An error in this step is passed over, as the first one is already
            // logged and the result is false either way.
            if (catalogue.State() == ado::adStateOpen && catalogue.EditMode() != ado::adEditNone)
                catalogue.CancelUpdate();
        } catch (const platform::Error &) {
        }
        return false;
    }
}

void AddTSEListFields()
{
    // These deletes run outside the transactions of completeCatalogue and find nothing once the
    // rows are gone. tbFieldsJornal gets the TSE rows below but is left out here.
    for (const char *table : {"tbFieldsKasseBuchung", "tbFieldsAuftragBuchung", "tbFieldsKundenAuftrag"})
        gSettingsConnection->Execute(QStringLiteral("DELETE FROM %1 WHERE FieldName='MD5Hash';").arg(QLatin1String(table)));
    // Each catalogue has its own transaction: if the third fails, the first two keep their rows
    // and a later run completes the rest.
    for (const char *name : {"tbFieldsKasseBuchung", "tbFieldsAuftragBuchung", "tbFieldsKundenAuftrag", "tbFieldsJornal"})
        completeCatalogue(QLatin1String(name), TseRows);
}

void AddScanCodesListFields()
{
    // One try covers both catalogues: a failure at tbFieldsArtikel skips tbFieldsArtikelKasse for
    // this run, and the next run probes both again.
    try {
        const RowSpec row{"ScanCodes", "Scan Codes", -1, false, 1000, true};
        addMissingRow(QStringLiteral("tbFieldsArtikel"), row);
        addMissingRow(QStringLiteral("tbFieldsArtikelKasse"), row);
    } catch (const platform::Error &e) {
        qCWarning(lcCatalogues) << "ScanCodes rows not added:" << e.what();
    }
}

void AddCleanUpListFields()
{
    // No transaction joins the two inserts, so a failure at the second leaves the first row
    // stored.
    try {
        const RowSpec row{"CleanUp", "CleanUp", -1, false, 1000, true};
        addMissingRow(QStringLiteral("tbFieldsArtikel"), row);
        addMissingRow(QStringLiteral("tbFieldsArtikelKasse"), row);
    } catch (const platform::Error &e) {
        qCWarning(lcCatalogues) << "CleanUp rows not added:" << e.what();
    }
}

void AddRetourDetailListField()
{
    try {
        addMissingRow(QStringLiteral("tbFieldsBestellung"),
                      RowSpec{"RetourDetailID", "Rückgabe von", -1, false, 1000, true});
    } catch (const platform::Error &e) {
        qCWarning(lcCatalogues) << "RetourDetailID row not added:" << e.what();
    }
}

void AddWiegeWareListField(const QString &table)
{
    try {
        // Tested here because addMissingRow puts the name into its probe SQL before
        // AddFieldDefinition would check it. A refused name leaves no log entry.
        if (!isPlainName(table))
            return;
        addMissingRow(table, RowSpec{"IsWiegeWare", "Wiegeware", -1, false, 1200, true});
    } catch (const platform::Error &e) {
        qCWarning(lcCatalogues) << "IsWiegeWare row not added to" << table << ":" << e.what();
    }
}

bool ExistsInventurFields()
{
    try {
        for (const char *table : {"tbFieldsInventur", "tbFieldsInventurEasy"}) {
            if (!TableExists(*gSettingsConnection, QLatin1String(table)))
                return false;
            for (const RowSpec &row : InventurRows) {
                // One query per row, up to 46 for both catalogues; the first gap ends the search.
                // Only FieldName is compared, so a changed alias or width does not count as
                // missing.
                if (!hasRow(QStringLiteral("SELECT * FROM %1 WHERE FieldName=?;").arg(QLatin1String(table)),
                            QString::fromUtf8(row.fieldName)))
                    return false;
            }
        }
        return true;
    } catch (const std::exception &) {
        // A check that fails counts as missing catalogues, which sends the start on to
        // CreateInventurFieldTables.
        return false;
    }
}

void DropInventurFieldTables()
{
    for (const char *table : {"tbFieldsInventur", "tbFieldsInventurEasy"}) {
        // One try per table, so that a failure at the first still lets the second be dropped. The
        // caller is not told.
        try {
            if (TableExists(*gSettingsConnection, QLatin1String(table)))
                gSettingsConnection->Execute(QStringLiteral("DROP TABLE %1;").arg(QLatin1String(table)));
        } catch (const platform::Error &) {
        }
    }
}

bool CreateInventurFieldTables()
{
    try {
        // The easy catalogue has the same 23 names, but VKPreis1 is headed "VK Preis" and the
        // other two prices become internal. These values reach newly added rows only.
        std::vector<RowSpec> easyRows(std::begin(InventurRows), std::end(InventurRows));
        for (RowSpec &row : easyRows) {
            if (qstrcmp(row.fieldName, "VKPreis1") == 0)
                row.alias = "VK Preis";
            if (qstrcmp(row.fieldName, "VKPreis2") == 0 || qstrcmp(row.fieldName, "VKPreis3") == 0)
                row.intern = true;
        }
        // Spans both tables and their rows. The transactions of completeCatalogue run inside this
        // one, so the commit at the end must stay the last step.
        ado::TransactionGuard transaction(*gSettingsConnection);
        for (const char *table : {"tbFieldsInventur", "tbFieldsInventurEasy"}) {
            if (!TableExists(*gSettingsConnection, QLatin1String(table)))
                gSettingsConnection->Execute(QStringLiteral("CREATE TABLE %1 %2").arg(QLatin1String(table), QLatin1String(CatalogueColumns)));
        }
        completeCatalogue(QStringLiteral("tbFieldsInventur"), InventurRows);
        completeCatalogue(QStringLiteral("tbFieldsInventurEasy"), easyRows);
        transaction.commit();
        return true;
    } catch (const platform::Error &e) {
        qCWarning(lcCatalogues) << "stock-taking catalogues not created:" << e.what();
        return false;
    }
}

} // namespace mdlDezuzorurodu50
