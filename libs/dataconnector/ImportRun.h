#pragma once

#include "ImportData.h"

#include <functional>
#include <map>
#include <memory>

namespace ado {
class Connection;
}
namespace VyxRegeln::SuchStruktur {
struct Struktur;
}

namespace VyxDataConnector {

struct RunOutcome
{
    bool aborted = false;       // nothing of the run stayed
    QString abortReason;
    int imported = 0;
    std::vector<RowFailure> failures;
};

// The Finish run: one transaction on the connection. A row that fails leaves nothing of itself,
// is listed with its reason, and the run goes on; the other rows land. (The rows run in batches
// under one savepoint each. A row the writer refuses (RowRefused) before the connection changed
// a row lets its batch go on; a batch with a row that fails otherwise is undone and runs again,
// every row but the failing ones in a savepoint of its own, so importRow must give the same
// result when it runs a row again on the same data, and it never runs a failing row twice.)
// A failure outside a row (a savepoint, the commit, a lost connection) rolls the whole run back.
// progress(done, total) once after each row; beforeRow (tests) runs once before each row. A run
// that writes the table of a search structure (bulkStructure) keeps that structure in bulk
// inside its transaction: its triggers rest while the rows go in, and set statements bring it
// up to date for the rows the run touched before the commit.
VYXDATACONNECTOR_EXPORT RunOutcome RunImport(ado::Connection &connection, const std::vector<PreviewRow> &rows,
                                             const std::function<void(const PreviewRow &)> &importRow,
                                             const std::function<void(int done, int total)> &progress = {},
                                             const std::function<void(int index)> &beforeRow = {},
                                             const VyxRegeln::SuchStruktur::Struktur *bulkStructure = nullptr);

// What the writers of one run note about rows that land as they are (a shortened text, a new
// article without a sale price, whose price the register asks): one entry per line and text,
// listed for the rows that landed. A row the run writes again (its batch ran again) is noted once.
class VYXDATACONNECTOR_EXPORT LandedNotes
{
public:
    void note(int line, const QString &text);
    void clear() { m_notes.clear(); }
    // One entry per note of the rows that landed, by line.
    std::vector<RowFailure> landed(const RunOutcome &run) const;

private:
    std::map<int, QStringList> m_notes;
};

// The note of a new article whose record gave no sale price: its price is asked at the register.
VYXDATACONNECTOR_EXPORT QString WithoutSalePriceNote();
// The note of a stored article an import made without a sale price (its price asked at the
// register, all its sale prices 0) to which a record now gives one: the price is no longer asked.
VYXDATACONNECTOR_EXPORT QString PricedNowNote();
// Whether a stored article's mark for asking its price at the register is the one an import gave
// it for want of a price: the mark with all three sale prices 0. A mark beside a price is the
// shop's own.
VYXDATACONNECTOR_EXPORT bool AskedForWantOfPrice(bool isPreisAngabe, const double salePrices[3]);
// The note of a stored record whose file row left the fields named (their aliases) empty, or
// gave a sale price that rounds to nothing: their stored values stay.
VYXDATACONNECTOR_EXPORT QString KeptCellsNote(const QStringList &aliases);

// What the writers of one run shortened. A descriptive text (a name, a description, a note)
// longer than its field is shortened to it and its row listed with the field; a key, number or
// code that does not fit is never shortened (the writers refuse its row, see FitCode), as the
// shortened text would name another thing.
class VYXDATACONNECTOR_EXPORT ShortenedTexts
{
public:
    // The text as it fits a field of n characters; a text that does not is cut (never between
    // the halves of a surrogate pair) and noted for the row's line under the field's alias. A
    // row the run writes again (its batch ran again) is noted once.
    QString fit(int line, const QString &text, int n, const QString &alias);
    void clear() { m_notes.clear(); }
    // One entry per shortened field of the rows that landed: "<alias> auf <n> Zeichen gekürzt".
    std::vector<RowFailure> landed(const RunOutcome &run) const { return m_notes.landed(run); }

private:
    LandedNotes m_notes;
};
// The number of rows among the entries of ShortenedTexts::landed (or LandedNotes::landed).
VYXDATACONNECTOR_EXPORT int ShortenedRows(const std::vector<RowFailure> &landed);

// A file's rows whose key an earlier row of the same file used would write over that record:
// they are taken out of rows and returned, each listed as "<label> <key> steht schon in Zeile
// <line of the first>". keyOf gives the key of a row's trimmed field text as the writer finds
// the record by it (equal keys, one record); an empty key is none, and its row stays for the
// writer to refuse.
VYXDATACONNECTOR_EXPORT std::vector<RowFailure> LeaveOutRepeatedKeys(
    std::vector<PreviewRow> &rows, const QString &field, const QString &label,
    const std::function<QString(const QString &trimmed)> &keyOf);

// The summary of the last page: n records of the file, f of them not imported, s imported with
// a shortened text, p new articles without a sale price, k records whose empty cells left their
// values as they were, a articles whose price is no longer asked at the register since the file
// gives it (PricedNowNote), and the thanks for using the wizard named (the CSV import's "Import
// Assistent").
VYXDATACONNECTOR_EXPORT QString SummaryText(int n, int f, const QString &assistant = QStringLiteral("Import Assistent"),
                                            int s = 0, int p = 0, int k = 0, int a = 0);
// The text of page 4 after a run that was rolled back.
VYXDATACONNECTOR_EXPORT QString AbortText(const QString &reason);
// "Zeile <n>: <Grund>" per failure, by line number.
VYXDATACONNECTOR_EXPORT QString FailureList(std::vector<RowFailure> failures);

} // namespace VyxDataConnector
