/*
 * Reads INI bytes into a list of text lines plus an index of folded section and key names, and
 * writes the lines back as bytes. Lookups use the index alone, while edits search and change the
 * lines, so comments, blank lines and order survive a round trip. Each edit that changes the lines
 * must rebuild the index before the next lookup. Where a section or key is repeated, its first
 * occurrence counts.
 */
#include "IniDocument.h"

#include <Windows1252.h>

#include <QStringDecoder>

namespace platform::ini::Internal {

namespace {

enum class LineKind { Blank, Comment, Section, Key };

struct Line
{
    LineKind kind = LineKind::Blank;
    QString name;  // section or key, trimmed
    QString value; // key value, trimmed
};

// Splits at the first "=", so "a=b=c" gives the name "a" and the value "b=c". A line without "="
// is a key with an empty value. A ";" starts a comment only at the front of a line; after a value
// it belongs to the value.
Line classify(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {LineKind::Blank, {}, {}};
    if (t.startsWith(QLatin1Char(';')))
        return {LineKind::Comment, {}, {}};
    if (t.startsWith(QLatin1Char('['))) {
        // The last bracket closes the name: "[a]b]" names "a]b", and text after it is dropped.
        // Without one, the rest of the line is the name.
        const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
        const QString name = close > 0 ? t.mid(1, close - 1) : t.mid(1);
        return {LineKind::Section, name.trimmed(), {}};
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return {LineKind::Key, t, {}};
    return {LineKind::Key, t.left(eq).trimmed(), t.mid(eq + 1).trimmed()};
}

QString decode(const QByteArray &bytes, bool *bom)
{
    QByteArray body = bytes;
    *bom = body.startsWith("\xEF\xBB\xBF");
    if (*bom)
        body.remove(0, 3);
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being held back for a next chunk.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    *bom = false;
    // Bytes that are not valid UTF-8 are read as Windows-1252; serialize still writes them as
    // UTF-8, without a mark.
    return Windows1252::Decode(body);
}

// The first line end found decides for the whole document, so mixed ones become uniform on
// writing.
QString detectLineEnd(const QString &text)
{
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    if (cr < 0 && lf < 0)
        return QStringLiteral("\n");
    if (cr >= 0 && (lf < 0 || cr < lf))
        return lf == cr + 1 ? QStringLiteral("\r\n") : QStringLiteral("\r");
    return QStringLiteral("\n");
}

} // namespace

QString fold(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

IniDocument IniDocument::parse(const QByteArray &bytes)
{
    IniDocument doc;
    QString text = decode(bytes, &doc.m_byteOrderMark);
    doc.m_lineEnd = detectLineEnd(text);
    // The pairs must go first, or each "\r\n" would turn into two line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    doc.m_lines = text.split(QLatin1Char('\n'));
    // A final line end leaves one empty piece behind; it is not a line of the file.
    if (!doc.m_lines.isEmpty() && doc.m_lines.constLast().isEmpty())
        doc.m_lines.removeLast();
    doc.rebuildIndex();
    return doc;
}

QByteArray IniDocument::serialize() const
{
    QString text;
    for (const QString &line : m_lines) {
        text += line;
        // The last line gets a line end too, even if the file read had none.
        text += m_lineEnd;
    }
    QByteArray bytes = text.toUtf8();
    if (m_byteOrderMark)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

void IniDocument::rebuildIndex()
{
    m_index.clear();
    QString current;
    bool reading = false;
    for (const QString &text : std::as_const(m_lines)) {
        const Line line = classify(text);
        if (line.kind == LineKind::Section) {
            // A section that appears twice is read from its first occurrence only.
            current = fold(line.name);
            // Keys above the first section, or in a repeated one, are left out of the index.
            reading = !m_index.contains(current);
            if (reading)
                m_index.insert(current, {});
        } else if (line.kind == LineKind::Key && reading) {
            QHash<QString, QString> &keys = m_index[current];
            const QString folded = fold(line.name);
            if (!keys.contains(folded))
                keys.insert(folded, line.value);
        }
    }
}

// Nothing means the section or key is missing; a key written as "key=" gives an empty string.
std::optional<QString> IniDocument::value(const QString &section, const QString &key) const
{
    const auto s = m_index.constFind(fold(section));
    if (s == m_index.constEnd())
        return std::nullopt;
    const auto k = s->constFind(fold(key));
    if (k == s->constEnd())
        return std::nullopt;
    return *k;
}

// Expects a name already folded. The range runs from the header up to, but not including, the next
// header or the end of the lines.
std::optional<IniDocument::SectionRange> IniDocument::findSection(const QString &folded,
                                                                  int from) const
{
    for (int i = from; i < m_lines.size(); ++i) {
        const Line line = classify(m_lines.at(i));
        if (line.kind != LineKind::Section || fold(line.name) != folded)
            continue;
        SectionRange range{i, i + 1};
        while (range.end < m_lines.size()
               && classify(m_lines.at(range.end)).kind != LineKind::Section)
            ++range.end;
        return range;
    }
    return std::nullopt;
}

int IniDocument::findKey(const SectionRange &range, const QString &folded) const
{
    for (int i = range.header + 1; i < range.end; ++i) {
        const Line line = classify(m_lines.at(i));
        if (line.kind == LineKind::Key && fold(line.name) == folded)
            return i;
    }
    return -1;
}

void IniDocument::setValue(const QString &section, const QString &key, const QString &value)
{
    const std::optional<SectionRange> range = findSection(fold(section));
    if (!range) {
        if (!m_lines.isEmpty() && !m_lines.constLast().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        m_lines.append(key + QLatin1Char('=') + value);
    } else if (const int at = findKey(*range, fold(key)); at >= 0) {
        // Keeps the key's spelling in the file, but not the spaces around it: "  Name = 1" set to
        // 2 becomes "Name=2".
        m_lines[at] = classify(m_lines.at(at)).name + QLatin1Char('=') + value;
    } else {
        // After the section's last entry, so that blank lines before the next section stay.
        int insertAt = range->end;
        // With a header at 0, a key at 1, a blank at 2 and the next header at 3, this goes from 3
        // to 2.
        while (insertAt > range->header + 1 && m_lines.at(insertAt - 1).trimmed().isEmpty())
            --insertAt;
        m_lines.insert(insertAt, key + QLatin1Char('=') + value);
    }
    rebuildIndex();
}

bool IniDocument::removeKey(const QString &section, const QString &key)
{
    const std::optional<SectionRange> range = findSection(fold(section));
    if (!range)
        return false;
    bool removed = false;
    // Every occurrence goes, or a duplicate further down would surface as the value.
    for (int i = range->end - 1; i > range->header; --i) {
        // Going backwards, a removal shifts only lines already checked.
        const Line line = classify(m_lines.at(i));
        if (line.kind == LineKind::Key && fold(line.name) == fold(key)) {
            m_lines.removeAt(i);
            removed = true;
        }
    }
    if (removed)
        rebuildIndex();
    return removed;
}

bool IniDocument::removeSection(const QString &section)
{
    bool removed = false;
    // Repeats go as well, or the next one would become the first and its keys would be read. Each
    // pass removes at least a header, so the loop ends.
    while (const std::optional<SectionRange> range = findSection(fold(section))) {
        m_lines.remove(range->header, range->end - range->header);
        removed = true;
    }
    if (removed)
        rebuildIndex();
    return removed;
}

} // namespace platform::ini::Internal
