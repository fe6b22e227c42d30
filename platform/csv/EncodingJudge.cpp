#include "EncodingJudge.h"

#include "CsvReader.h"

#include <Cp850.h>
#include <Windows1252.h>

#include <QStringView>

namespace platform::csv {

namespace {

using Table = std::array<char16_t, 256>;

Table tableOf(Encoding encoding)
{
    Table table{};
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        table[std::size_t(b)] = encoding == Encoding::Cp850 ? Cp850::Decode(one).front().unicode()
                                                            : Windows1252::Decode(one).front().unicode();
    }
    if (encoding == Encoding::Latin9) {
        // Latin-1 with eight characters of its own; 0x80 to 0x9F are control characters.
        for (int b = 0x80; b <= 0xFF; ++b)
            table[std::size_t(b)] = b <= 0x9F ? u'\uFFFD' : char16_t(b);
        table[0xA4] = u'\u20AC';
        table[0xA6] = u'\u0160';
        table[0xA8] = u'\u0161';
        table[0xB4] = u'\u017D';
        table[0xB8] = u'\u017E';
        table[0xBC] = u'\u0152';
        table[0xBD] = u'\u0153';
        table[0xBE] = u'\u0178';
    }
    return table;
}

const Table &table(Encoding encoding)
{
    static const Table windows = tableOf(Encoding::Windows1252);
    static const Table cp850 = tableOf(Encoding::Cp850);
    static const Table latin9 = tableOf(Encoding::Latin9);
    return encoding == Encoding::Cp850 ? cp850 : encoding == Encoding::Latin9 ? latin9 : windows;
}

bool ascii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// What a character outside ASCII is to text as shops write it.
enum class Kind {
    German,       // ä ö ü Ä Ö Ü ß
    Letter,       // the other letters of European names (Latin-1, Latin Extended-A)
    RareLetter,   // letters shops hardly write (Ã, Â, Ð, Þ, ª, º, µ, ı, Ÿ): neither for nor against
    Foreign,      // letters of other scripts
    Control,      // C1 control characters, a byte that is no text (U+FFFD)
    Graphic,      // box-drawing and block signs
    Never,        // signs shop text does not use (¬, ¦, ¨, ¸, ¯, ¤, ƒ, †, ‰, ¶, ¡, ¿, …)
    Apostrophe,   // ’ and ´, which many type for it
    OpenQuote,    // „ ‚
    CloseQuote,   // ”
    EitherQuote,  // “ ‘ « » ‹ ›
    Dash,         // – —
    Currency,     // € £ ¥ ¢
    Superscript,  // ¹ ² ³
    Fraction,     // ¼ ½ ¾
    Degree,       // °
    Mark,         // § © ® ™ ± × ÷ • · …
    Neutral,      // a no-break space, a byte-order mark
};

Kind kindOf(char16_t c)
{
    switch (c) {
    case u'ä': case u'ö': case u'ü': case u'Ä': case u'Ö': case u'Ü': case u'ß':
        return Kind::German;
    case u'Ã': case u'Â': case u'Ð': case u'Þ': case u'ð': case u'þ': case u'ª': case u'º': case u'µ':
    case u'\u0131': case u'\u0178':
        return Kind::RareLetter;
    case u'\u2019': case u'\u00B4':
        return Kind::Apostrophe;
    case u'\u201E': case u'\u201A':
        return Kind::OpenQuote;
    case u'\u201D':
        return Kind::CloseQuote;
    case u'\u201C': case u'\u2018': case u'«': case u'»': case u'\u2039': case u'\u203A':
        return Kind::EitherQuote;
    case u'\u2013': case u'\u2014':
        return Kind::Dash;
    case u'\u20AC': case u'£': case u'¥': case u'¢':
        return Kind::Currency;
    case u'¹': case u'²': case u'³':
        return Kind::Superscript;
    case u'¼': case u'½': case u'¾':
        return Kind::Fraction;
    case u'°':
        return Kind::Degree;
    case u'§': case u'©': case u'®': case u'\u2122': case u'±': case u'×': case u'÷': case u'\u2022': case u'·':
    case u'\u2026':
        return Kind::Mark;
    case u'\u00A0': case u'\uFEFF':
        return Kind::Neutral;
    case u'\uFFFD':
        return Kind::Control;
    default:
        break;
    }
    if (c < 0xA0)
        return Kind::Control;
    if (c >= 0x2500 && c <= 0x25FF)
        return Kind::Graphic;
    const QChar q(c);
    if (q.isLetter())
        return c <= 0x017F ? Kind::Letter : Kind::Foreign;
    return Kind::Never;
}

bool isVowel(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'a': case u'e': case u'i': case u'o': case u'u': case u'y': case u'ä': case u'ö': case u'ü':
        return true;
    default:
        return false;
    }
}

// How much one character outside ASCII, between the characters before and after it, looks like
// shop text.
int characterScore(QChar prev, QChar c, QChar next)
{
    const bool letterBefore = prev.isLetter();
    const bool letterAfter = next.isLetter();
    const bool inWord = letterBefore && letterAfter;
    const bool blankBefore = !letterBefore && !prev.isDigit();
    const bool blankAfter = !letterAfter && !next.isDigit();
    const Kind kind = kindOf(c.unicode());
    switch (kind) {
    case Kind::German:
    case Kind::Letter:
    case Kind::RareLetter: {
        // A capital after a small letter, or a small letter before a capital, inside a word.
        if (c.isUpper() && prev.isLower())
            return -3;
        if (c.isLower() && next.isUpper())
            return -2;
        // German writes "ß" after a vowel only ("Maß", "Weißkohl", "Straße").
        if (c == u'ß' && !isVowel(prev))
            return -3;
        if (kind == Kind::RareLetter)
            return 0;
        // A letter standing alone ("à la") counts less than one inside a name.
        const int weight = kind == Kind::German ? 3 : 2;
        return letterBefore || letterAfter ? weight : weight - 1;
    }
    case Kind::Foreign:
        return -3;
    case Kind::Control:
        return -5;
    case Kind::Graphic:
        return -4;
    case Kind::Never:
        return inWord ? -3 : -2;
    case Kind::Apostrophe:
        return inWord ? 2 : letterBefore ? 1 : 0;
    case Kind::OpenQuote:
        if (letterBefore)
            return -3;
        return !blankAfter ? 1 : 0;
    case Kind::CloseQuote:
        if (inWord)
            return -3;
        return !blankBefore || prev.isPunct() ? 1 : 0;
    case Kind::EitherQuote:
        if (inWord)
            return -3;
        return letterBefore || letterAfter || prev.isDigit() || next.isDigit() ? 1 : 0;
    case Kind::Dash:
        return (inWord || (prev.isSpace() && next.isSpace()) || (prev.isDigit() && next.isDigit())) ? 1 : 0;
    case Kind::Currency:
        if (inWord)
            return -3;
        return prev.isDigit() || next.isDigit() || prev.isSpace() || next.isSpace() ? 1 : 0;
    case Kind::Superscript:
        // "m²", "10³"; never inside a word or before one.
        if (letterAfter)
            return -4;
        return letterBefore || prev.isDigit() ? 0 : -1;
    case Kind::Fraction:
        if (inWord)
            return -3;
        return letterBefore || letterAfter ? -2 : 0;
    case Kind::Degree:
        if (inWord)
            return -3;
        return prev.isDigit() ? 1 : 0;
    case Kind::Mark:
        return inWord ? -3 : 0;
    case Kind::Neutral:
        return 0;
    }
    return 0;
}

// How much the UTF-8 reading of a line looks like shop text; its characters outside ASCII are
// written in several bytes each.
qint64 textScore(QStringView text)
{
    qint64 score = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80)
            continue;
        const int s = characterScore(i > 0 ? text[i - 1] : QChar(u' '), c, i + 1 < size ? text[i + 1] : QChar(u' '));
        score += s > 0 ? s + 3 : s;
    }
    return score;
}

// The same for a line's reading in a code page, from its bytes.
qint64 textScore(QByteArrayView line, Encoding page)
{
    const Table &t = table(page);
    qint64 score = 0;
    const qsizetype size = line.size();
    auto at = [&](qsizetype i) { return QChar(t[static_cast<unsigned char>(line[i])]); };
    for (qsizetype i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(line[i]) < 0x80)
            continue;
        score += characterScore(i > 0 ? at(i - 1) : QChar(u' '), at(i), i + 1 < size ? at(i + 1) : QChar(u' '));
    }
    return score;
}

} // namespace

QString EncodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8: return QStringLiteral("UTF-8");
    case Encoding::Windows1252: return QStringLiteral("Windows-1252");
    case Encoding::Cp850: return QStringLiteral("Codepage 850");
    case Encoding::Latin9: return QStringLiteral("ISO-8859-15");
    }
    return QString();
}

QString Decode(QByteArrayView bytes, Encoding encoding, bool *valid)
{
    if (encoding == Encoding::Utf8) {
        if (valid && !bytes.isValidUtf8())
            *valid = false;
        return QString::fromUtf8(bytes);
    }
    if (ascii(bytes))
        return QString::fromLatin1(bytes);
    const Table &t = table(encoding);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    bool ok = true;
    for (const char c : bytes) {
        const char16_t u = t[static_cast<unsigned char>(c)];
        ok = ok && u != u'\uFFFD';
        *out++ = QChar(u);
    }
    if (valid && !ok)
        *valid = false;
    return text;
}

EncodingJudge::EncodingJudge(Encoding tie) : m_tie(tie) {}

void EncodingJudge::learnLine(QByteArrayView line)
{
    if (m_first && line.startsWith("\xEF\xBB\xBF"))
        m_marked = true;
    m_first = false;
    if (ascii(line))
        return;
    m_outsideAscii = true;
    const bool utf8 = line.isValidUtf8();
    const qint64 asUtf8 = utf8 ? textScore(QString::fromUtf8(line)) : 0;
    for (std::size_t k = 0; k < CodePages.size(); ++k) {
        const qint64 s = textScore(line, CodePages[k]);
        if (!utf8)
            m_invalid[k] += s;
        else if (asUtf8 > s)
            ++m_utf8Lines[k];
    }
    if (!utf8)
        ++m_invalidLines;
}

void EncodingJudge::learnText(QByteArrayView text)
{
    ForEachLine(text, [this](QByteArrayView line) { learnLine(line); });
}

Encoding EncodingJudge::codePage() const
{
    // The lines that are no UTF-8 tell the code page.
    const std::array<qint64, 3> &scores = m_invalid;
    std::size_t best = 0;
    for (std::size_t k = 0; k < CodePages.size(); ++k) {
        if (CodePages[k] == m_tie)
            best = k;
    }
    for (std::size_t k = 0; k < CodePages.size(); ++k) {
        if (scores[k] > scores[best])
            best = k;
    }
    return CodePages[best];
}

Encoding EncodingJudge::encoding() const
{
    if (m_marked)
        return Encoding::Utf8;
    if (m_invalidLines == 0)
        return m_outsideAscii ? Encoding::Utf8 : m_tie;
    const Encoding page = codePage();
    for (std::size_t k = 0; k < CodePages.size(); ++k) {
        if (CodePages[k] == page)
            return m_utf8Lines[k] > m_invalidLines ? Encoding::Utf8 : page;
    }
    return page;
}

Encoding EncodingJudge::lineEncoding(QByteArrayView line) const
{
    const Encoding file = encoding();
    if (file == Encoding::Utf8 || ascii(line))
        return file;
    const qint64 own = textScore(line, file);
    if (line.isValidUtf8() && textScore(QString::fromUtf8(line)) > own)
        return Encoding::Utf8;
    // A line that reads as no text in the file's code page but as text in another, by at least
    // a German letter's worth (a lone accented letter, "Endeì" for a byte Windows-1252 leaves
    // undefined, is too little to read a line otherwise than its file).
    Encoding best = file;
    qint64 bestScore = 2;
    if (own < 0) {
        for (const Encoding page : CodePages) {
            const qint64 s = page == file ? own : textScore(line, page);
            if (s > bestScore) {
                best = page;
                bestScore = s;
            }
        }
    }
    return best;
}

} // namespace platform::csv
