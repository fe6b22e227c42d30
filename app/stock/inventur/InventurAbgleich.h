#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Finishing a stock-taking into the article master: the counts become the articles' stock with
// stock protocol rows, prices and texts edited in the stock-taking reach the master with price
// protocol rows, counted articles missing from the master are added, and the uncounted ones
// are treated as the chosen option says.
//
// The two database files share no transaction, so the finish is recorded and resumable: the
// option is stored first (tbInventur.AbgleichOption), then the rows go in batches. A batch's
// rows are marked applied (IsAbgeglichen) in a transaction of the stock-taking database, the
// main transaction applies them and commits, and the marks commit right after. A row is
// applied as absolute values with protocol rows only for a change, so a batch applied twice
// (a crash between the two commits) leaves the same master and protocol. The last batch sets
// IsFinish. Any failure inside a batch rolls that batch back in both files and throws; the
// stock-taking then stays being finished, and a new run applies the rows not yet marked.
namespace InventurAbgleich {

enum Option {
    KeineAktion = 0,    // uncounted articles stay as they are
    LagerAus = 1,       // stock keeping off, stock 0
    BestandNull = 2,    // stock 0
    Loeschen = 3,       // the master row deleted; every other row about the article stays
};

constexpr int DefaultBatch = 250;

// The option of a finish begun and not ended, or none.
std::optional<int> StoredOption(qint32 InventurID);

// The counted rows not yet applied whose count cannot be divided: the packing quantity the
// finish divides by (the row's own when edited in the stock-taking or when the article is new,
// else the article's) is empty or 0. As "code – name", in the order of the rows.
QStringList MissingVEMenge(qint32 InventurID);
// The refusal for those rows: the first ten, then "… und n weitere".
QString MissingVEMengeMessage(const QStringList &rows);

// Runs or resumes the finish on gInventurConnection and gConnection. A stored option wins
// over Option. progress(done, total) after every batch. Throws platform::Error when a batch
// fails; the batches before it stay applied and marked.
void Run(qint32 InventurID, int Option, const std::function<void(int done, int total)> &progress = {},
         int batchSize = DefaultBatch);

} // namespace InventurAbgleich
