#include "ImportRun.h"

#include "ImportValues.h"

#include <Connection.h>
#include <SuchStrukturPflege.h>

#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace VyxDataConnector {

namespace {

// Rows between two savepoints of a run. A savepoint makes SQLite keep the old content of every
// page that its rows change first: one per row costs about as much as the rows' own writing,
// and even one per few hundred rows keeps copies of the pages of every index the rows are spread
// over (an article's group, its PLU), again for each batch. A row refused before it wrote
// anything leaves its batch going on; only one refused after a write makes its batch run once
// more row by row.
constexpr int BatchRows = 4096;

} // namespace

RunOutcome RunImport(ado::Connection &connection, const std::vector<PreviewRow> &rows,
                     const std::function<void(const PreviewRow &)> &importRow,
                     const std::function<void(int, int)> &progress, const std::function<void(int)> &beforeRow,
                     const VyxRegeln::SuchStruktur::Struktur *bulkStructure)
{
    RunOutcome out;
    const int total = int(rows.size());
    bool begun = false;
    // The rows the hook and the progress have seen: each sees a row once, also when its batch
    // runs again.
    int reached = 0;
    auto firstMeeting = [&](int i) {
        if (i >= reached && beforeRow)
            beforeRow(i);
    };
    auto passed = [&](int i) {
        if (i < reached)
            return;
        reached = i + 1;
        if (progress)
            progress(i + 1, total);
    };
    // One row; its failure is returned, not thrown. byWriter tells the writer's own refusal
    // from a failure of the database (which may have ended more than the row's step).
    struct Failure
    {
        QString reason;
        bool byWriter = false;
    };
    auto attempt = [&](const PreviewRow &row) -> std::optional<Failure> {
        try {
            importRow(row);
            return std::nullopt;
        } catch (const RowRefused &refused) {
            return Failure{refused.reason(), true};
        } catch (const std::exception &e) {
            return Failure{QString::fromUtf8(e.what()), false};
        }
    };
    try {
        connection.BeginTrans();
        begun = true;
        std::optional<VyxRegeln::SuchStruktur::SammelPflege> structure;
        if (bulkStructure)
            structure.emplace(connection, *bulkStructure);
        for (int start = 0; start < total; start += BatchRows) {
            const int end = std::min(total, start + BatchRows);
            connection.BeginTrans();   // the batch's savepoint
            // Rows refused before they wrote anything: the database is as it was before them,
            // so the batch goes on past them.
            std::vector<std::pair<int, QString>> refused;
            int failed = -1;
            std::optional<Failure> failure;
            for (int i = start; i < end && failed < 0; ++i) {
                firstMeeting(i);
                const std::optional<qint64> before = connection.rowsChanged();
                failure = attempt(rows[std::size_t(i)]);
                if (!failure) {
                    passed(i);
                    continue;
                }
                const std::optional<qint64> after = connection.rowsChanged();
                if (failure->byWriter && before && after && *before == *after) {
                    refused.emplace_back(i, std::move(failure->reason));
                    passed(i);
                } else {
                    failed = i;
                }
            }
            if (failed < 0) {
                connection.CommitTrans();
                for (auto &[i, why] : refused)
                    out.failures.push_back(RowFailure{rows[std::size_t(i)].line, std::move(why)});
                out.imported += end - start - int(refused.size());
                continue;
            }
            // The batch again from its start, each row in a savepoint of its own as the rows
            // after the failing one may fail too. The rows before it land as they did; a failing
            // row is not run again (its writer may have told the user already).
            connection.RollbackTrans();
            refused.emplace_back(failed, std::move(failure->reason));
            auto next = refused.begin();
            for (int i = start; i < end; ++i) {
                const PreviewRow &row = rows[std::size_t(i)];
                if (next != refused.end() && next->first == i) {
                    out.failures.push_back(RowFailure{row.line, std::move(next->second)});
                    ++next;
                    passed(i);
                    continue;
                }
                firstMeeting(i);
                connection.BeginTrans();   // the row's savepoint
                if (std::optional<Failure> why = attempt(row)) {
                    connection.RollbackTrans();
                    out.failures.push_back(RowFailure{row.line, std::move(why->reason)});
                } else {
                    connection.CommitTrans();
                    ++out.imported;
                }
                passed(i);
            }
        }
        if (structure)
            structure->Nachfuehren();
        connection.CommitTrans();
        begun = false;
    } catch (const std::exception &e) {
        out.aborted = true;
        out.abortReason = QString::fromUtf8(e.what());
    }
    if (out.aborted) {
        try {
            while (begun && connection.transactionLevel() > 0)
                connection.RollbackTrans();
        } catch (const std::exception &) {
            // A connection that is gone has given its transaction back already.
        }
        out.imported = 0;
    }
    return out;
}

std::vector<RowFailure> LeaveOutRepeatedKeys(std::vector<PreviewRow> &rows, const QString &field,
                                             const QString &label,
                                             const std::function<QString(const QString &)> &keyOf)
{
    std::vector<RowFailure> repeated;
    std::vector<PreviewRow> kept;
    kept.reserve(rows.size());
    QHash<QString, int> firstLine;
    for (PreviewRow &row : rows) {
        const QString text = ImportValues::Trimmed(row.cell(field));
        const QString key = keyOf(text);
        if (!key.isEmpty()) {
            const auto first = firstLine.constFind(key);
            if (first != firstLine.cend()) {
                repeated.push_back(
                    {row.line, QStringLiteral("%1 %2 steht schon in Zeile %3").arg(label, text).arg(*first)});
                continue;
            }
            firstLine.insert(key, row.line);
        }
        kept.push_back(std::move(row));
    }
    rows = std::move(kept);
    return repeated;
}

QString ShortenedTexts::fit(int line, const QString &text, int n, const QString &alias)
{
    if (text.size() <= n)
        return text;
    m_notes.note(line, QStringLiteral("%1 auf %2 Zeichen gekürzt").arg(alias).arg(n));
    return ImportValues::Cut(text, n);
}

void LandedNotes::note(int line, const QString &text)
{
    QStringList &notes = m_notes[line];
    if (!notes.contains(text))
        notes << text;
}

std::vector<RowFailure> LandedNotes::landed(const RunOutcome &run) const
{
    std::vector<RowFailure> out;
    if (run.aborted)
        return out;
    // The refused lines once, so that each note costs one look-up whatever their number.
    QSet<int> failed;
    failed.reserve(qsizetype(run.failures.size()));
    for (const RowFailure &f : run.failures)
        failed.insert(f.line);
    for (const auto &[line, notes] : m_notes) {
        if (failed.contains(line))
            continue;
        for (const QString &text : notes)
            out.push_back(RowFailure{line, text});
    }
    return out;
}

int ShortenedRows(const std::vector<RowFailure> &landed)
{
    int rows = 0;
    for (std::size_t i = 0; i < landed.size(); ++i) {
        if (i == 0 || landed[i].line != landed[i - 1].line)
            ++rows;
    }
    return rows;
}

QString WithoutSalePriceNote()
{
    return QStringLiteral("ohne Verkaufspreis in der Datei angelegt: der Preis wird an der Kasse abgefragt");
}

QString PricedNowNote()
{
    return QStringLiteral("Verkaufspreis aus der Datei: der Preis wird an der Kasse nicht mehr abgefragt");
}

bool AskedForWantOfPrice(bool isPreisAngabe, const double salePrices[3])
{
    return isPreisAngabe && salePrices[0] == 0 && salePrices[1] == 0 && salePrices[2] == 0;
}

QString KeptCellsNote(const QStringList &aliases)
{
    return QStringLiteral("ohne Wert in der Datei, der gespeicherte Wert bleibt: %1").arg(aliases.join(QStringLiteral(", ")));
}

QString SummaryText(int n, int f, const QString &assistant, int s, int p, int k, int a)
{
    QString text = f > 0 ? QStringLiteral("Der Assistent hat den Vorgang erfolgreich abgeschlossen. Von insgesamt %1 "
                                          "Datensätzen konnten %2 nicht importiert werden.")
                               .arg(n)
                               .arg(f)
                         : QStringLiteral("Der Assistent hat den Vorgang erfolgreich abgeschlossen.");
    if (s > 0)
        text += QStringLiteral(" Mit gekürzten Texten importiert (siehe Liste): %1.").arg(s);
    if (p > 0)
        text += QStringLiteral(" Ohne Verkaufspreis neu angelegt, der Preis wird an der Kasse abgefragt (siehe Liste): "
                               "%1.")
                    .arg(p);
    if (k > 0)
        text += QStringLiteral(" Ohne Wert in der Datei, die gespeicherten Werte blieben (siehe Liste): %1.").arg(k);
    if (a > 0)
        text += QStringLiteral(" Mit Verkaufspreis aus der Datei, der Preis wird an der Kasse nicht mehr abgefragt "
                               "(siehe Liste): %1.")
                    .arg(a);
    return text + QStringLiteral("\r\n\r\nVielen Dank für die Benutzung des Vyx Group® ") + assistant + u'!';
}

QString AbortText(const QString &reason)
{
    return QStringLiteral("Der Import wurde abgebrochen, es wurden keine Daten übernommen.\r\n\r\n") + reason;
}

QString FailureList(std::vector<RowFailure> failures)
{
    std::stable_sort(failures.begin(), failures.end(),
                     [](const RowFailure &a, const RowFailure &b) { return a.line < b.line; });
    QStringList lines;
    for (const RowFailure &f : failures)
        lines << QStringLiteral("Zeile %1: %2").arg(f.line).arg(f.reason);
    return lines.join(u'\n');
}

} // namespace VyxDataConnector
