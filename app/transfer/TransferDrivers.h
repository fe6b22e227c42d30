#pragma once

#include "RowCopy.h"

#include <Error.h>
#include <Variant.h>

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace ado { class Connection; }

// The source check and the 21 table drivers of the company data transfer: each driver reads
// its rows from the source company's main database, empties its table in the current one and
// writes the rows through its row copy. The drivers run inside the caller's transaction and
// stop at the first failure, which they hand on with the row it happened at.
namespace Transfer {

// Which rows of the period a driver reads.
enum class Period {
    None,       // the whole table
    Closings,   // tbKassenAbschluss by StartDatum
    Heads,      // tbBuchung by Datum
    Lines,      // exactly the lines of the heads of the period
};

// One line of the driver table.
struct DriverLine
{
    const char *driver;          // "frmImportFromFirma.ImportTableRechte", ...
    const char *sourceTable;     // as the source query names it
    const char *targetTable;     // as the target statement names it
    const char *statusText;
    const char *progressPrefix;
    Period period;
    const char *identityOn;      // SQL Server's identity statements of the table, or nullptr
    const char *identityOff;
    const char *keyColumn;       // the source column that names a row in a report
    const RowCopySpec &(*rowCopy)();
};

// The 21 lines in the order of the run: 1 to 18 always, 19 to 21 with the booking data.
const std::vector<DriverLine> &DriverTable();
constexpr int MasterDataSteps = 18;

// Where a run writes: gConnection in the program.
class TransferTarget
{
public:
    virtual ~TransferTarget() = default;
    virtual void execute(const QString &sql, const ado::ParameterList &params = {}) = 0;
    virtual bool isSqlServer() const = 0;
    // The data-layer connection behind the target, when there is one.
    virtual ado::Connection *connection() { return nullptr; }
};

// A target on a data-layer connection.
class ConnectionTarget final : public TransferTarget
{
public:
    explicit ConnectionTarget(ado::Connection &connection) : m_connection(connection) {}
    void execute(const QString &sql, const ado::ParameterList &params) override;
    bool isSqlServer() const override;
    ado::Connection *connection() override { return &m_connection; }

private:
    ado::Connection &m_connection;
};

// A failure of a run: the error and, when it happened at a row, that row's progress text and
// its key ("Importiere Artikel 17 von 250..." and "EAN: 4001234567890").
class TransferFailure : public platform::Error
{
public:
    TransferFailure(const platform::Error &error, QString progressText, QString rowKey);
    const QString &progressText() const { return m_progressText; }
    const QString &rowKey() const { return m_rowKey; }

private:
    QString m_progressText;
    QString m_rowKey;
};

// What the drivers work with.
struct DriverContext
{
    std::shared_ptr<ado::Connection> source;
    TransferTarget *target = nullptr;
    CopyOptions options;
    QDate von;   // the period of steps 19 to 21, both days whole
    QDate bis;
    // The status text, and the position and count of the rows (0 and 0 outside the row loop).
    std::function<void(const QString &text, long position, long count)> progress;
    // Rows report their progress at most this often (0: every row); the status texts always.
    qint64 progressIntervalMs = 0;
    // Called before each row copy with the line's index (0-based) and the row's position: a
    // seam for tests, which may throw there.
    std::function<void(int line, long position)> beforeRow;
};

// SPVersion of the source's company row; 0 when it cannot be read.
int CheckSourceVersion(ado::Connection &source);

// Runs the driver of the line with that index. Throws TransferFailure.
void RunDriver(int lineIndex, DriverContext &context);

} // namespace Transfer
