#include "ImportRun.h"

#include <Connection.h>

#include <algorithm>

namespace VyxDataConnector {

RunOutcome RunImport(ado::Connection &connection, const std::vector<PreviewRow> &rows,
                     const std::function<void(const PreviewRow &)> &importRow,
                     const std::function<void(int, int)> &progress, const std::function<void(int)> &beforeRow)
{
    RunOutcome out;
    const int total = int(rows.size());
    bool begun = false;
    try {
        connection.BeginTrans();
        begun = true;
        for (int i = 0; i < total; ++i) {
            const PreviewRow &row = rows[std::size_t(i)];
            if (beforeRow)
                beforeRow(i);
            connection.BeginTrans();   // the row's savepoint
            try {
                importRow(row);
                connection.CommitTrans();
                ++out.imported;
            } catch (const RowRefused &refused) {
                connection.RollbackTrans();
                out.failures.push_back(RowFailure{row.line, refused.reason()});
            } catch (const std::exception &e) {
                connection.RollbackTrans();
                out.failures.push_back(RowFailure{row.line, QString::fromUtf8(e.what())});
            }
            if (progress)
                progress(i + 1, total);
        }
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

QString SummaryText(int n, int f, const QString &assistant)
{
    QString text = f > 0 ? QStringLiteral("Der Assistent hat den Vorgang erfolgreich abgeschlossen. Von insgesamt %1 "
                                          "Datensätzen konnten %2 nicht importiert werden.")
                               .arg(n)
                               .arg(f)
                         : QStringLiteral("Der Assistent hat den Vorgang erfolgreich abgeschlossen.");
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
