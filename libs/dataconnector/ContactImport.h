#pragma once

#include "ArticleImport.h"
#include "FieldMapping.h"
#include "ImportData.h"
#include "ImportRun.h"

#include <functional>
#include <memory>

namespace ado {
class Connection;
}

namespace VyxDataConnector {

// One field of a contact table: how the preparation fills its preview cell and how the import
// writes it.
struct ContactField
{
    enum class Prep {
        // A value that is there but cannot be read stays as written, for the import to refuse
        // its record with the value; an empty one (blanks only) gives the field's default.
        Copy,          // the file text as read
        Date,          // the text as read; the import refuses one that is no date
        Flag,          // a number as read; a yes or no word ("ja", "nein", "x", ...) gives "1" or "0"
        ZahlArt,       // a number gives "Vorkasse"; any text as read
        NumberOr,      // a number as read
        Days,          // a number as read, also with "Tage" after it ("30 Tage")
        Rabatt,        // a number as the import files' numbers are read, a percent sign allowed
        Blz,           // exactly "0" gives the empty text
    };
    enum class Write {
        Text,          // a descriptive text, trimmed; shortened to length and noted when longer
        Code,          // a number, code or address, trimmed; longer than length refuses the row
        TextUncut,
        Date,          // a birthday (with its year); Null for the empty text; any other text refuses the row
        Whole16,       // a 16-bit whole number (whole only: "14,5" refuses the row)
        PreisGruppe,   // a 16-bit whole number; 0 becomes 1; 1 to 3 only
        Rabatt,        // currency, 0 to 100
        Flag,          // a 16-bit whole number, or a yes or no word, stored as a Yes/No value
        PreviewOnly,   // shown, never written
    };
    const char *name;
    Prep prep;
    const char *unassigned;   // the preview text when no file column feeds the field
    Write write;
    int length = 0;
};

// A contact table and its wizard's texts.
struct VYXDATACONNECTOR_EXPORT ContactKind
{
    const char *table;
    const char *keyField;
    qint64 keyMax;                         // keys above are refused
    const char *catalogueSql;
    std::vector<ContactField> fields;      // after the key, in order
    bool staff = false;                    // new staff members get IsAdmin, PIN, LoginName, UserGruppe
    // Required assignments on page 2, with their messages.
    std::vector<std::pair<const char *, const char *>> required;
    // The fields of which a record the import makes or overwrites must give one (page 2's
    // "zwingend"): a record with all of them empty is refused, never stored as an empty one.
    std::vector<const char *> named;
    const char *caption;
    const char *page0Description;
    const char *page2Description;

    static const ContactKind &Personal();
    static const ContactKind &Kunden();
    static const ContactKind &Lieferanten();
};

VYXDATACONNECTOR_EXPORT MappingRequest ContactMappingRequest(const ContactKind &kind);

// One preview row per source row with a key (a row with an empty key is listed with its reason).
VYXDATACONNECTOR_EXPORT PrepareOutcome PrepareContacts(const ContactKind &kind, const SourceData &source,
                                                       const Mapping &mapping,
                                                       const std::function<void(int done)> &progress = {});

// Takes the rows out whose number an earlier row already used (as the writer reads the number:
// " 17" and "017" are 17), each listed as "<alias of the number> <number> steht schon in Zeile
// <n>": a file's second record never writes over its first.
VYXDATACONNECTOR_EXPORT std::vector<RowFailure> ContactRepeats(const ContactKind &kind, const Mapping &mapping,
                                                               std::vector<PreviewRow> &rows);

// What happens to a record that exists: optDuplikat's index.
enum class Duplicates { Overwrite = 0, UpdateChanges = 1, Skip = 2 };

// Writes prepared contact rows into the kind's table; throws RowRefused (or a database error)
// when the row cannot land.
class VYXDATACONNECTOR_EXPORT ContactWriter
{
public:
    ContactWriter(const ContactKind &kind, std::shared_ptr<ado::Connection> connection, Duplicates mode,
                  const Mapping &mapping);
    ~ContactWriter();

    // Where the writer notes the names and texts it shortened to their field; none: not noted.
    void setShortenedTexts(ShortenedTexts *shortened);
    // Where the writer notes the rows whose empty cells left a stored record's values as they
    // were ("nur Änderungen"); none: not noted.
    void setKeptCells(LandedNotes *kept);
    void importRow(const PreviewRow &row);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace VyxDataConnector
