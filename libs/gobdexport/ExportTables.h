#pragma once

#include "vyxgobdexport_export.h"

#include <vector>

// The thirteen CSV files of the GoBD data set, each described once: its columns (header name,
// SELECT item, field kind, line-break handling, name, description and type in index.xml), its
// query parts and its <Table> values. Header line, query, lines and <Table> element all come
// from these descriptions (ExportTable), so that they never disagree.
namespace VyxGoBDExport {

// How a column's value is written into the CSV file.
enum class FieldKind {
    Plain,      // the value's text; numbers in their shortest German form
    Date,       // "YYYYMMDD"
    Time,       // "HHMMSS"
    Fixed4,     // "0.0000" (amounts)
    Fixed3,     // "0.000" (quantities and stock)
    Fixed2,     // "0.00" (closing sums, rates and discounts in percent)
    Boolean,    // "-1" when not 0, else "0" (Null too)
};

// The decimals a field kind writes: what index.xml declares as the column's <Accuracy>, so
// that a reader takes the digits exactly as written. 0 for the kinds without a fixed form.
VYXGOBDEXPORT_EXPORT int Decimals(FieldKind kind);

// What becomes of the CR LF pairs of a text column before the common removal from the line.
enum class LineBreaks {
    Dropped,    // removed with the rest of the line's (every column)
    Removed,    // a free-text column: converted to text, its pairs removed
    Dash,       // a free-text column: converted to text, each pair becomes " - "
};

// The type element of a column in index.xml. A Numeric column declares the decimals of its
// field kind as its accuracy, a Date column the format of its kind ("YYYYMMDD" or "HHMMSS").
enum class IndexType { AlphaNumeric, Numeric, Date };

// One column: the same name heads it in the CSV file and names it in index.xml.
struct ExportColumn
{
    const char *header;        // the name in the CSV header line and in index.xml
    const char *select;        // the entry of the SELECT list
    FieldKind kind;
    const char *description;   // in index.xml
    IndexType type;
    LineBreaks lineBreaks = LineBreaks::Dropped;
};

struct ForeignKey
{
    const char *column;
    const char *references;
};

struct TableDefinition
{
    const char *name;           // table name; the file is name + ".csv"
    const char *statusText;     // shown while the file is written
    // " FROM ... " (with its blanks); the documents' lines: a derived table "Zeilen" whose
    // "?" pairs are the period's bounds.
    const char *from;
    // The period condition "(column >= ? AND column < ?)" on this column or expression of the
    // row; none (nullptr): the period is in from or condition (the documents: their pairs of
    // "?"), or every row is taken, and the query is "SELECT " + list + from alone.
    const char *periodColumn;
    // Joined to the period condition with AND, or the whole WHERE clause; may be nullptr. Each
    // pair of "?" in it stands for the period's first day and the day after its last.
    const char *condition;
    const char *orderBy;        // "ORDER BY ...;"
    // One line per value of the first column: of the rows the query orders by it, the first.
    bool firstRowPerKey;
    const char *description;    // in index.xml
    bool validity;              // <Validity> with the export period
    bool decimalSymbols;        // <DecimalSymbol> and <DigitGroupingSymbol>
    bool primaryKey;            // the first column is the VariablePrimaryKey
    std::vector<ExportColumn> columns;
    std::vector<ForeignKey> foreignKeys;
    // The run's failure text for the file: first and second line.
    const char *failureFirst;
    const char *failureSecond;
};

// In the order index.xml lists them (the article tables first).
enum class TableId {
    Artikel,
    ArtikelLagerProtokoll,
    ArtikelPreisProtokoll,
    Wareneingang,
    KassenAbschluss,
    KassenBuchung,
    KassenBuchungDetail,
    Rechnung,
    RechnungDetail,
    Gutschrift,
    GutschriftDetail,
    Kunden,
    SofortStornos,
};
constexpr int TableCount = 13;

VYXGOBDEXPORT_EXPORT const TableDefinition &Definition(TableId id);
// The order the run writes the CSV files in: the article files first (only when asked for),
// then the goods receipts, customers, invoices, credit notes, receipts, closings and instant
// cancellations.
VYXGOBDEXPORT_EXPORT std::vector<TableId> WritingOrder(bool withArticles);
// The order of the <Table> elements in index.xml.
VYXGOBDEXPORT_EXPORT std::vector<TableId> IndexOrder(bool withArticles);

} // namespace VyxGoBDExport
