#pragma once

#include "platform_csv_export.h"

#include "EncodingJudge.h"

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
    bool valid = true;   // false: its bytes are not valid in the file's encoding
};

struct Document
{
    enum class Outcome {
        Read,           // the file was read to its end
        Unreadable,     // it could not be opened or read; reason says why
        UnclosedQuote,  // a quoted field runs to the end of the file; line is where it starts
        NotText,        // the file is no text: it holds a zero byte, or control characters
                        // beyond what a text file may hold (a spreadsheet's own format, a picture)
    };
    Outcome outcome = Outcome::Read;
    QString reason;
    int line = 0;
    QString encoding;   // "UTF-8", "UTF-16", "Windows-1252", "ISO-8859-15" or "Codepage 850"
    // Whether the encoding was judged from the text, which could be read another way: no
    // byte-order mark, and neither ASCII nor UTF-8 throughout.
    bool encodingJudged = false;
    std::vector<Record> records;
};

// Reads a CSV file in one pass. The separator is one character; a field in double quotes may hold
// the separator, line breaks and doubled quotes; a quote or an apostrophe anywhere else is an
// ordinary character; no blank is trimmed. A record ends at CR LF, LF or CR; an empty line gives no
// record. Encoding, judged by the whole file: a UTF-8 or UTF-16 byte-order mark decides; text with
// a zero byte beside nearly every other byte is UTF-16 without its mark; text that is valid UTF-8
// is read as UTF-8; other text as EncodingJudge judges it (UTF-8, Windows-1252, code page 850 or
// ISO-8859-15; a tie is Windows-1252), a line of an 8-bit file that reads better as UTF-8 as
// UTF-8. A record with bytes that are not valid in the file's encoding (no UTF-8 in a UTF-8 file,
// a byte Windows-1252 leaves undefined, a unit UTF-16 cannot read) is marked not valid, never
// read with a replacement character.
// progress (may be empty) gets the bytes parsed so far and the total, now and then.
PLATFORM_CSV_EXPORT Document readFile(const QString &path, QChar separator,
                                      const std::function<void(qint64 done, qint64 total)> &progress = {});
// The same over bytes already in memory.
PLATFORM_CSV_EXPORT Document readBytes(const QByteArray &bytes, QChar separator,
                                       const std::function<void(qint64 done, qint64 total)> &progress = {});

// The lines of a text file, decoded as readBytes decodes a CSV file (its byte-order mark
// dropped): for files of one record per line that are split by their own rules. A line ends at
// CR LF, LF or CR; a last line without an end counts, and the end of the file after a line end
// adds none; an empty line is a line. Numbers count from 1.
struct Line
{
    int number = 0;
    QString text;
    bool valid = true;   // false: its bytes are not valid in the file's encoding
};
struct Lines
{
    QString encoding;   // as Document::encoding
    std::vector<Line> lines;
};
PLATFORM_CSV_EXPORT Lines readLines(const QByteArray &bytes);
// Each line of bytes without its end, as readLines counts them.
PLATFORM_CSV_EXPORT void ForEachLine(QByteArrayView bytes, const std::function<void(QByteArrayView line)> &each);

// Why a record or line is refused whose bytes are not valid in the file's encoding: "Die Zeile
// ist kein gültiger Text in der Kodierung der Datei (<encoding>)".
PLATFORM_CSV_EXPORT QString EncodingRefused(const QString &encoding);

} // namespace platform::csv
