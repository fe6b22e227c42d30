#pragma once

#include "platform_csv_export.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform::csv {

// One record of a CSV file: its fields and the number of the file line it starts on
// (counted from 1; a line break inside a quoted field counts as a line).
struct Record
{
    int line = 0;
    QStringList fields;
    bool valid = true;   // false: its bytes are not valid in the file's encoding (UTF-8)
};

struct Document
{
    enum class Outcome {
        Read,           // the file was read to its end
        Unreadable,     // it could not be opened or read; reason says why
        UnclosedQuote,  // a quoted field runs to the end of the file; line is where it starts
    };
    Outcome outcome = Outcome::Read;
    QString reason;
    int line = 0;
    QString encoding;   // "UTF-8", "UTF-16" or "Windows-1252"
    std::vector<Record> records;
};

// Whether text without a byte-order mark is read as UTF-8: its bytes are valid UTF-8 (which
// plain ASCII is too, read alike in every 8-bit code page). Text that is not is read in the
// code page of its kind of file.
PLATFORM_CSV_EXPORT bool readsAsUtf8(QByteArrayView bytes);

// Reads a CSV file in one pass. The separator is one character; a field in double quotes may
// hold the separator, line breaks and doubled quotes; a quote or an apostrophe anywhere else
// is an ordinary character; no blank is trimmed. A record ends at CR LF, LF or CR; an empty
// line gives no record. Encoding: a UTF-8 or UTF-16 byte-order mark decides, else text that is
// valid UTF-8, or holds characters of UTF-8 beside bytes that are none, is read as UTF-8,
// anything else as Windows-1252. A record of a UTF-8 file with bytes that are no UTF-8 is
// marked not valid.
// progress (may be empty) gets the bytes parsed so far and the total, now and then.
PLATFORM_CSV_EXPORT Document readFile(const QString &path, QChar separator,
                                      const std::function<void(qint64 done, qint64 total)> &progress = {});
// The same over bytes already in memory.
PLATFORM_CSV_EXPORT Document readBytes(const QByteArray &bytes, QChar separator,
                                       const std::function<void(qint64 done, qint64 total)> &progress = {});

} // namespace platform::csv
