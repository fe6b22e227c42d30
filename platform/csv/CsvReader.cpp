#include "CsvReader.h"


#include <QByteArrayView>
#include <QFile>
#include <QStringDecoder>

#include <csv.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::csv {

namespace {

// Whether text without a byte-order mark is UTF-16: a file of Latin letters in UTF-16 has a zero
// byte beside nearly every letter, on the same side, where 8-bit text and UTF-8 have none. The
// byte order is that side's (little-endian: the zeros at odd places).
std::optional<QStringDecoder::Encoding> utf16WithoutMark(QByteArrayView bytes)
{
    const qsizetype size = bytes.size();
    if (size < 4)
        return std::nullopt;
    qsizetype zeros[2] = {0, 0};
    for (qsizetype i = 0; i < size; ++i) {
        if (bytes[i] == 0)
            ++zeros[i % 2];
    }
    const qsizetype half = size / 2;
    if (zeros[1] * 10 >= half * 9 && zeros[0] * 10 < half)
        return QStringDecoder::Utf16LE;
    if (zeros[0] * 10 >= half * 9 && zeros[1] * 10 < half)
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

// UTF-16 as the parser's UTF-8. A unit the decoder cannot read (a lone surrogate, an odd last
// byte) becomes a byte that is no UTF-8, so that its record is refused, never stored with a
// replacement character.
QByteArray fromUtf16(QByteArrayView bytes, QStringDecoder::Encoding encoding)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInvalidToNull);
    QString text = decoder.decode(bytes);
    bool invalid = decoder.hasError();
    if (bytes.size() % 2 != 0) {
        text.append(QChar(0));
        invalid = true;
    }
    // The decoder passes a surrogate without its other half.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            text[i] = QChar(0);
            invalid = true;
        }
    }
    QByteArray utf8 = text.toUtf8();
    if (invalid)
        utf8.replace('\0', '\xFF');
    return utf8;
}

// The lines of an 8-bit file that are read in another encoding than the file's
// (EncodingJudge::lineEncoding), by number from 1 in ascending order; none in a UTF-8 file.
using LineEncodings = std::vector<std::pair<int, Encoding>>;
LineEncodings otherLines(const QByteArray &bytes, const EncodingJudge &judge)
{
    LineEncodings lines;
    const Encoding file = judge.encoding();
    if (file == Encoding::Utf8)
        return lines;
    int number = 0;
    ForEachLine(bytes, [&](QByteArrayView line) {
        ++number;
        const Encoding own = judge.lineEncoding(line);
        if (own != file)
            lines.emplace_back(number, own);
    });
    return lines;
}

// The encoding of line number, going through lines in ascending order from at.
Encoding encodingOfLine(const LineEncodings &lines, std::size_t &at, int number, Encoding file)
{
    while (at < lines.size() && lines[at].first < number)
        ++at;
    return at < lines.size() && lines[at].first == number ? lines[at].second : file;
}

// The bytes the parser reads: UTF-8 text, or the file's own 8-bit bytes, which are decoded field
// by field (the separator, the quote and the line ends are the same bytes in all of them).
// lines gets the lines of an 8-bit file that are read in another encoding.
QByteArray parserText(const QByteArray &bytes, QString &encoding, Encoding &source, LineEncodings &lines,
                      bool *judged = nullptr)
{
    source = Encoding::Utf8;
    if (judged)
        *judged = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = QStringLiteral("UTF-8");
        return bytes.mid(3);
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        encoding = QStringLiteral("UTF-16");
        const bool little = bytes.startsWith("\xFF\xFE");
        return fromUtf16(QByteArrayView(bytes).sliced(2), little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    }
    if (const std::optional<QStringDecoder::Encoding> utf16 = utf16WithoutMark(bytes)) {
        // Judged: the file could be read another way.
        if (judged)
            *judged = true;
        encoding = QStringLiteral("UTF-16");
        return fromUtf16(bytes, *utf16);
    }
    if (bytes.isValidUtf8()) {
        encoding = QStringLiteral("UTF-8");
        return bytes;
    }
    EncodingJudge judge;
    judge.learnText(bytes);
    source = judge.encoding();
    encoding = EncodingName(source);
    if (judged)
        *judged = judge.judged();
    lines = otherLines(bytes, judge);
    return bytes;
}

// Whether 8-bit or UTF-8 text is no text: it holds a zero byte, or more than one control
// character in a hundred bytes besides TAB, the line ends, the form feed and the end-of-file mark
// (0x1A) of old DOS files.
bool notText(QByteArrayView bytes)
{
    qsizetype controls = 0;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0)
            return true;
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != 0x1A)
            ++controls;
    }
    return controls * 100 > bytes.size();
}

int lineBreaks(const char *text, qsizetype size)
{
    int count = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] == '\r') {
            ++count;
            if (i + 1 < size && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            ++count;
        }
    }
    return count;
}

// The texts of short fields seen lately, per column: a file repeats its units, rates, flags
// and groups on every line, and each repetition shares the one text instead of holding its own.
class FieldTexts
{
public:
    // valid is cleared when the bytes hold one the code page does not define.
    QString text(const char *raw, qsizetype length, Encoding source, qsizetype column, bool &valid)
    {
        if (length > MaxLength || column >= MaxColumns)
            return decode(raw, length, source, valid);
        if (std::size_t(column) >= m_columns.size())
            m_columns.resize(std::size_t(column) + 1);
        std::uint32_t hash = 2166136261u;
        for (qsizetype i = 0; i < length; ++i)
            hash = (hash ^ static_cast<unsigned char>(raw[i])) * 16777619u;
        Slot &slot = m_columns[std::size_t(column)][hash % Slots];
        if (slot.used && slot.source == source && slot.length == length &&
            std::memcmp(slot.raw, raw, std::size_t(length)) == 0) {
            valid = valid && slot.valid;
            return slot.text;
        }
        slot.used = true;
        slot.source = source;
        slot.length = length;
        std::memcpy(slot.raw, raw, std::size_t(length));
        slot.valid = true;
        slot.text = decode(raw, length, source, slot.valid);
        valid = valid && slot.valid;
        return slot.text;
    }

    // The bytes in the file's 8-bit code page, or as UTF-8 (whose validity the reader checks
    // by the record).
    static QString decode(const char *raw, qsizetype length, Encoding source, bool &valid)
    {
        if (source == Encoding::Utf8)
            return QString::fromUtf8(raw, length);
        return Decode(QByteArrayView(raw, length), source, &valid);
    }

private:
    static constexpr qsizetype MaxLength = 16;
    static constexpr qsizetype MaxColumns = 256;
    static constexpr std::size_t Slots = 64;
    struct Slot
    {
        bool used = false;
        bool valid = true;
        Encoding source = Encoding::Utf8;
        qsizetype length = 0;
        char raw[MaxLength];
        QString text;
    };

    std::vector<std::array<Slot, Slots>> m_columns;
};

struct Collector
{
    Document *doc = nullptr;
    Encoding source = Encoding::Utf8;
    LineEncodings otherLines;   // the lines of an 8-bit file read in another encoding
    std::size_t nextOther = 0;  // the first of them not passed yet
    bool checkUtf8 = false; // UTF-8 text not valid throughout: each field is checked
    bool invalid = false;   // a field of the current record is not valid UTF-8
    int line = 1;           // the line the next record starts on
    int recordLine = 1;
    int extraLines = 0;     // line breaks inside the quoted fields of the current record
    bool inRecord = false;
    bool lastWasCR = false; // the last end of a line was a CR (a following LF completes it)
    QStringList fields;
    FieldTexts texts;
};

void onField(void *data, size_t length, void *user)
{
    auto *c = static_cast<Collector *>(user);
    const char *raw = static_cast<const char *>(data);
    if (!c->inRecord) {
        c->inRecord = true;
        c->recordLine = c->line;
    }
    // The line the field starts on: its encoding is that line's.
    const int line = c->line + c->extraLines;
    const Encoding source = encodingOfLine(c->otherLines, c->nextOther, line, c->source);
    c->extraLines += lineBreaks(raw, qsizetype(length));
    if (c->checkUtf8 && !QByteArrayView(raw, qsizetype(length)).isValidUtf8())
        c->invalid = true;
    bool valid = true;
    c->fields << c->texts.text(raw, qsizetype(length), source, c->fields.size(), valid);
    c->invalid = c->invalid || !valid;
    c->lastWasCR = false;
}

void onRecordEnd(int terminator, void *user)
{
    auto *c = static_cast<Collector *>(user);
    if (c->inRecord) {
        // The next record most likely has as many fields.
        const qsizetype count = c->fields.size();
        c->doc->records.push_back(Record{c->recordLine, std::move(c->fields), !c->invalid});
        c->invalid = false;
        c->fields = QStringList();
        c->fields.reserve(count);
        c->inRecord = false;
        c->line += c->extraLines + 1;
        c->extraLines = 0;
        c->lastWasCR = terminator == '\r';
        return;
    }
    // An end of a line outside a record: the LF of a CR LF, or an empty line.
    if (terminator == '\n' && c->lastWasCR) {
        c->lastWasCR = false;
        return;
    }
    if (terminator == '\r' || terminator == '\n') {
        ++c->line;
        c->lastWasCR = terminator == '\r';
    }
}

// libcsv's state while it is inside a field (its FIELD_BEGUN).
constexpr int FieldBegun = 2;

int noSpace(unsigned char)
{
    return 0;
}

} // namespace

Document readBytes(const QByteArray &bytes, QChar separator, const std::function<void(qint64, qint64)> &progress)
{
    Document doc;
    Encoding source = Encoding::Utf8;
    LineEncodings otherLines;
    const QByteArray text = parserText(bytes, doc.encoding, source, otherLines, &doc.encodingJudged);
    if (doc.encoding != QStringLiteral("UTF-16") && notText(text)) {
        doc.outcome = Document::Outcome::NotText;
        return doc;
    }

    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT_FINI | CSV_REPALL_NL) != 0) {
        doc.outcome = Document::Outcome::Unreadable;
        doc.reason = QStringLiteral("Der CSV-Leser konnte nicht angelegt werden.");
        return doc;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(separator.unicode()));
    csv_set_quote(&parser, '"');
    csv_set_space_func(&parser, noSpace);

    Collector collector;
    collector.doc = &doc;
    collector.source = source;
    collector.otherLines = std::move(otherLines);
    collector.checkUtf8 = source == Encoding::Utf8 && !text.isValidUtf8();
    constexpr qsizetype Chunk = 1 << 16;
    const qsizetype total = text.size();
    bool failed = false;
    for (qsizetype at = 0; at < total; at += Chunk) {
        const qsizetype n = std::min(Chunk, total - at);
        if (csv_parse(&parser, text.constData() + at, size_t(n), onField, onRecordEnd, &collector) != size_t(n)) {
            failed = true;
            break;
        }
        if (progress)
            progress(at + n, total);
    }
    // A quoted field still open at the end of the file: its quote is never closed.
    const bool unclosed = !failed && parser.pstate == FieldBegun && parser.quoted;
    if (!failed && !unclosed && csv_fini(&parser, onField, onRecordEnd, &collector) != 0)
        failed = true;
    if (failed || unclosed) {
        if (unclosed || csv_error(&parser) == CSV_EPARSE) {
            doc.outcome = Document::Outcome::UnclosedQuote;
            doc.line = collector.inRecord ? collector.recordLine : collector.line;
        } else {
            doc.outcome = Document::Outcome::Unreadable;
            doc.reason = QString::fromUtf8(csv_strerror(csv_error(&parser)));
        }
    }
    csv_free(&parser);
    if (progress && !failed && !unclosed)
        progress(total, total);
    return doc;
}

Lines readLines(const QByteArray &bytes)
{
    Lines out;
    Encoding source = Encoding::Utf8;
    LineEncodings otherLines;
    QByteArray text = parserText(bytes, out.encoding, source, otherLines);
    std::size_t next = 0;
    int number = 0;
    ForEachLine(text, [&](QByteArrayView bytesOfLine) {
        Line line;
        line.number = ++number;
        line.text = Decode(bytesOfLine, encodingOfLine(otherLines, next, line.number, source), &line.valid);
        out.lines.push_back(std::move(line));
    });
    return out;
}

void ForEachLine(QByteArrayView bytes, const std::function<void(QByteArrayView line)> &each)
{
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        each(bytes.sliced(start, i - start));
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        each(bytes.sliced(start));
}

QString EncodingRefused(const QString &encoding)
{
    return QStringLiteral("Die Zeile ist kein gültiger Text in der Kodierung der Datei (%1)").arg(encoding);
}

Document readFile(const QString &path, QChar separator, const std::function<void(qint64, qint64)> &progress)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Document doc;
        doc.outcome = Document::Outcome::Unreadable;
        doc.reason = file.errorString();
        return doc;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Document doc;
        doc.outcome = Document::Outcome::Unreadable;
        doc.reason = file.errorString();
        return doc;
    }
    return readBytes(bytes, separator, progress);
}

} // namespace platform::csv
