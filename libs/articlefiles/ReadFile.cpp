/*
 * Loads the whole file into memory and walks its lines twice, once to count them and show them to
 * the learner, then to parse each into a row, a refused record or nothing; failures to open or
 * read return before either pass.
 */
#include "ReadFile.h"

#include <QFile>

namespace articlefiles {

ReadFileOutcome ReadFile(const QString &path, const LineParse &recordStep, const std::function<void(int)> &start,
                         const std::function<void(int)> &progress, const LineLearn &learn)
{
    ReadFileOutcome out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QStringLiteral("53\t") + file.errorString();
        return out;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        out.error = QStringLiteral("57\t") + file.errorString();
        return out;
    }
    ForEachLine(bytes, [&](QByteArrayView text) {
        ++out.lines;
        if (learn)
            learn(text);
    });
    if (out.lines == 0) {
        out.result = ReadFileOutcome::Result::NoLines;
        return out;
    }
    if (start)
        start(out.lines);
    int line = 0;
    ForEachLine(bytes, [&](QByteArrayView text) {
        ++line;
        LineResult result = recordStep(text);
        if (result.isRow()) {
            out.rows.append(std::move(result.cells));
            out.rowLines.append(line);
        } else if (!result.reason.isEmpty()) {
            out.skipped.push_back(VyxDataConnector::RowFailure{line, std::move(result.reason)});
        }
        if (progress)
            progress(line);
    });
    out.result = ReadFileOutcome::Result::Read;
    return out;
}

} // namespace articlefiles
