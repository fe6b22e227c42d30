#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

namespace articlefiles {

// What reading an article file gave: the preview rows (one TAB-joined text each), the number
// of lines read, and the outcome.
struct ReadFileOutcome
{
    enum class Result { Read, NoLines, Failed };
    Result result = Result::Failed;
    int lines = 0;
    QStringList rows;
    QString error;   // Failed: the error number, a TAB and the error text
};

// The reading frame of both imports. Reads the file's bytes, splits them into lines at CR LF,
// LF or CR, and hands each line to the format's record step; a step result that is not empty
// after trimming becomes a preview row. progress(line) after each line, counting every line,
// taken or not; start(lines) once before the first.
ReadFileOutcome ReadFile(const QString &path, const std::function<QString(QByteArrayView line)> &recordStep,
                         const std::function<void(int lines)> &start = {},
                         const std::function<void(int line)> &progress = {});

// The lines of a file's bytes, without their ends; a last line end adds no empty line.
void ForEachLine(QByteArrayView bytes, const std::function<void(QByteArrayView line)> &each);

} // namespace articlefiles
