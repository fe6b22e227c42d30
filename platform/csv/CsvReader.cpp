#include "CsvReader.h"

#include <Cp850.h>
#include <Windows1252.h>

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

enum class Source { Utf8, Windows1252, Cp850, Latin9 };

// The five bytes Windows-1252 leaves undefined.
bool undefinedIn1252(unsigned char b)
{
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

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

// Whether text that is not valid UTF-8 throughout is UTF-8 all the same: the bytes outside
// ASCII that form characters of UTF-8 outnumber those that form none (a tie is the code page).
// A file of a code page writes its letters in one byte each, and a pair of them that happens to
// be UTF-8 ("ß“") is outweighed by the rest of its letters; a UTF-8 file with a stray byte of a
// code page stays UTF-8 (that byte's line is refused, never the whole file read in the code
// page).
bool mostlyUtf8(QByteArrayView bytes)
{
    return countUtf8(bytes).mostlyUtf8();
}

// The bytes the parser reads: UTF-8 text, or the file's own 8-bit bytes, which are decoded field
// by field (the separator, the quote and the line ends are the same bytes in all of them).
QByteArray parserText(const QByteArray &bytes, QString &encoding, Source &source, bool *judged = nullptr)
{
    source = Source::Utf8;
    // Judged: the file could be read another way (no mark, and not UTF-8 throughout, nor ASCII).
    if (judged)
        *judged = true;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = QStringLiteral("UTF-8");
        if (judged)
            *judged = false;
        return bytes.mid(3);
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        encoding = QStringLiteral("UTF-16");
        if (judged)
            *judged = false;
        const bool little = bytes.startsWith("\xFF\xFE");
        return fromUtf16(QByteArrayView(bytes).sliced(2), little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    }
    if (const std::optional<QStringDecoder::Encoding> utf16 = utf16WithoutMark(bytes)) {
        encoding = QStringLiteral("UTF-16");
        return fromUtf16(bytes, *utf16);
    }
    if (readsAsUtf8(bytes)) {
        encoding = QStringLiteral("UTF-8");
        if (judged)
            *judged = false;
        return bytes;
    }
    if (mostlyUtf8(bytes)) {
        encoding = QStringLiteral("UTF-8");
        return bytes;
    }
    if (readsAsCp850(bytes)) {
        encoding = QStringLiteral("Codepage 850");
        source = Source::Cp850;
        return bytes;
    }
    if (readsAsLatin9(bytes)) {
        encoding = QStringLiteral("ISO-8859-15");
        source = Source::Latin9;
        return bytes;
    }
    encoding = QStringLiteral("Windows-1252");
    source = Source::Windows1252;
    return bytes;
}

// How much a character tells of text: a letter 1, a sign or a box-drawing character nothing.
// Every letter counts alike: a German letter weighed more would let code page 850's "ß" and "Ü"
// outweigh the "á" and "š" of a Windows-1252 list of wines ("Málaga", "Košice").
int letterWeight(QChar c)
{
    return c.isLetter() ? 1 : 0;
}

// ISO-8859-15 as Latin-1 with its eight characters of its own.
QString decodeLatin9(const char *raw, qsizetype length)
{
    QString text = QString::fromLatin1(raw, length);
    for (QChar &c : text) {
        switch (c.unicode()) {
        case 0xA4: c = QChar(0x20AC); break;
        case 0xA6: c = QChar(0x0160); break;
        case 0xA8: c = QChar(0x0161); break;
        case 0xB4: c = QChar(0x017D); break;
        case 0xB8: c = QChar(0x017E); break;
        case 0xBC: c = QChar(0x0152); break;
        case 0xBD: c = QChar(0x0153); break;
        case 0xBE: c = QChar(0x0178); break;
        default: break;
        }
    }
    return text;
}

// A byte that may belong to a word: an ASCII letter, or any byte outside ASCII.
bool wordByte(unsigned char b)
{
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b >= 0x80;
}

} // namespace

bool readsAsUtf8(QByteArrayView bytes)
{
    return bytes.isValidUtf8();
}

Utf8Count countUtf8(QByteArrayView bytes)
{
    Utf8Count count;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80)
            continue;
        const qsizetype length = b < 0xC2 || b > 0xF4 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (length > 0 && i + length <= size && QByteArrayView(bytes.data() + i, length).isValidUtf8()) {
            ++count.characters;
            i += length - 1;
        } else {
            ++count.strays;
        }
    }
    return count;
}

bool readsAsLatin9(QByteArrayView bytes)
{
    bool euro = false;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F)
            return false;
        euro = euro || b == 0xA4;
    }
    return euro;
}

bool readsAsCp850(QByteArrayView bytes)
{
    // The letters of each byte outside ASCII read both ways, the decodings worked out once.
    static const auto weights = [] {
        std::array<std::array<int, 2>, 128> w{};
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QByteArray one(1, char(b));
            w[std::size_t(b - 0x80)] = {letterWeight(Cp850::Decode(one).front()),
                                        letterWeight(Windows1252::Decode(one).front())};
        }
        return w;
    }();
    // Only bytes inside a word count: a quote, a dash or a currency sign of Windows-1252 stands
    // beside a blank, where its byte in code page 850 would be a letter.
    qint64 cp850 = 0;
    qint64 windows = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80)
            continue;
        if (i == 0 || i + 1 == size || !wordByte(static_cast<unsigned char>(bytes[i - 1])) ||
            !wordByte(static_cast<unsigned char>(bytes[i + 1])))
            continue;
        // A byte Windows-1252 leaves undefined is a letter in code page 850 (0x81 is "ü") and
        // none in Windows-1252, where its line is refused; like every other byte, it counts
        // only inside a word.
        cp850 += weights[std::size_t(b - 0x80)][0];
        windows += weights[std::size_t(b - 0x80)][1];
    }
    return cp850 > windows;
}

namespace {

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
    QString text(const char *raw, qsizetype length, Source source, qsizetype column, bool &valid)
    {
        if (length > MaxLength || column >= MaxColumns)
            return decode(raw, length, source, valid);
        if (std::size_t(column) >= m_columns.size())
            m_columns.resize(std::size_t(column) + 1);
        std::uint32_t hash = 2166136261u;
        for (qsizetype i = 0; i < length; ++i)
            hash = (hash ^ static_cast<unsigned char>(raw[i])) * 16777619u;
        Slot &slot = m_columns[std::size_t(column)][hash % Slots];
        if (slot.used && slot.length == length && std::memcmp(slot.raw, raw, std::size_t(length)) == 0) {
            valid = valid && slot.valid;
            return slot.text;
        }
        slot.used = true;
        slot.length = length;
        std::memcpy(slot.raw, raw, std::size_t(length));
        slot.valid = true;
        slot.text = decode(raw, length, source, slot.valid);
        valid = valid && slot.valid;
        return slot.text;
    }

    // The bytes in the file's 8-bit code page, or as UTF-8.
    static QString decode(const char *raw, qsizetype length, Source source, bool &valid)
    {
        if (source == Source::Utf8 || length == 0)
            return QString::fromUtf8(raw, length);
        for (qsizetype i = 0; i < length; ++i) {
            if (static_cast<unsigned char>(raw[i]) < 0x80)
                continue;
            const QByteArray bytes = QByteArray::fromRawData(raw, length);
            if (source == Source::Cp850)
                return Cp850::Decode(bytes);
            if (source == Source::Latin9)
                return decodeLatin9(raw, length);
            for (qsizetype j = i; j < length; ++j)
                valid = valid && !undefinedIn1252(static_cast<unsigned char>(raw[j]));
            return Windows1252::Decode(bytes);
        }
        return QString::fromLatin1(raw, length);
    }

private:
    static constexpr qsizetype MaxLength = 16;
    static constexpr qsizetype MaxColumns = 256;
    static constexpr std::size_t Slots = 64;
    struct Slot
    {
        bool used = false;
        bool valid = true;
        qsizetype length = 0;
        char raw[MaxLength];
        QString text;
    };

    std::vector<std::array<Slot, Slots>> m_columns;
};

struct Collector
{
    Document *doc = nullptr;
    Source source = Source::Utf8;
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
    c->extraLines += lineBreaks(raw, qsizetype(length));
    if (c->checkUtf8 && !QByteArrayView(raw, qsizetype(length)).isValidUtf8())
        c->invalid = true;
    bool valid = true;
    c->fields << c->texts.text(raw, qsizetype(length), c->source, c->fields.size(), valid);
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
    Source source = Source::Utf8;
    const QByteArray text = parserText(bytes, doc.encoding, source, &doc.encodingJudged);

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
    collector.checkUtf8 = source == Source::Utf8 && !text.isValidUtf8();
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
    Source source = Source::Utf8;
    QByteArray text = parserText(bytes, out.encoding, source);
    int number = 0;
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        Line line;
        line.number = ++number;
        const char *raw = text.constData() + start;
        const qsizetype length = end - start;
        if (source == Source::Utf8) {
            line.valid = QByteArrayView(raw, length).isValidUtf8();
            line.text = QString::fromUtf8(raw, length);
        } else {
            line.text = FieldTexts::decode(raw, length, source, line.valid);
        }
        out.lines.push_back(std::move(line));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != '\r' && text.at(i) != '\n')
            continue;
        take(i);
        if (text.at(i) == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        take(text.size());
    return out;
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
