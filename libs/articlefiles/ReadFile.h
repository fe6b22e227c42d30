#pragma once

#include <CsvReader.h>
#include <ImportData.h>

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace articlefiles {

// What the record step makes of one line: a preview row (its cells in column order, each as the
// file holds it: a text may hold any character, a TAB too); a record that is not taken, with the
// reason the closing page lists; or neither, for a line that is no record (a heading or closing
// line, a line without any value).
struct LineResult
{
    LineResult() = default;
    LineResult(QStringList previewCells) : cells(std::move(previewCells)) {}   // a step that only gives rows
    static LineResult refused(QString why)
    {
        LineResult r;
        r.reason = std::move(why);
        return r;
    }
    // Whether the result is a row: a cell that is not blank.
    bool isRow() const
    {
        for (const QString &cell : cells) {
            if (!cell.trimmed().isEmpty())
                return true;
        }
        return false;
    }
    QStringList cells;
    QString reason;
};

using LineParse = std::function<LineResult(QByteArrayView line)>;
using LineLearn = std::function<void(QByteArrayView line)>;

// The record step of one reading: parse makes each line's result; learn, when the format needs
// it, sees every line of the file before the first is parsed.
struct RecordStep
{
    LineParse parse;
    LineLearn learn;
    // After a reading: the encoding the file was read in where it was judged from the text,
    // which could be read another way; empty otherwise (or when the format fixes it).
    std::function<QString()> judgedEncoding;
};

// What reading an article file gave: the preview rows (their cells each) with the
// numbers of their file lines, the records not taken, the number of lines read, and the outcome.
struct ReadFileOutcome
{
    enum class Result { Read, NoLines, Failed };
    Result result = Result::Failed;
    int lines = 0;
    QList<QStringList> rows;
    QList<int> rowLines;                                  // the file line of each row, from 1
    std::vector<VyxDataConnector::RowFailure> skipped;   // records not taken, by line
    QString error;   // Failed: the error number, a TAB and the error text

    // Every record of the file: the rows and the records not taken.
    int records() const { return int(rows.size() + qsizetype(skipped.size())); }
};

// The reading frame of both imports. Reads the file's bytes, splits them into lines at CR LF,
// LF or CR, and hands each line to the format's record step; a step result with a cell that is
// not blank becomes a preview row, one with a reason a record not taken. learn, when
// given, sees every line while the lines are counted, before the first is parsed. progress(line)
// after each line, counting every line, taken or not; start(lines) once before the first.
ReadFileOutcome ReadFile(const QString &path, const LineParse &recordStep,
                         const std::function<void(int lines)> &start = {},
                         const std::function<void(int line)> &progress = {}, const LineLearn &learn = {});

// The lines of a file's bytes, without their ends; a last line end adds no empty line.
using platform::csv::ForEachLine;

} // namespace articlefiles
