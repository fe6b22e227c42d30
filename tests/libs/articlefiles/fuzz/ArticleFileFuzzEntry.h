#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace articlefilestest {

// Feeds one input to the record steps of both formats, line by line as the reading frame
// splits it: the line steps on the bytes and the parsers on the decoded text.
void FuzzArticleFiles(QByteArrayView data);

// The seeds: records of both formats as the tests' fixtures write them, lines of 127 to 129
// characters and of 68 to 71 fields, quotes, bytes 0x80 to 0xFF and numbers in every form.
QList<QByteArray> FuzzSeeds();

} // namespace articlefilestest
