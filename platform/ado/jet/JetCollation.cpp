#include "JetDialect.h"
#include "JetInternal.h"

#include <QByteArrayView>
#include <QChar>

#include <vector>

// The collation JETNOCASE is part of every company database: each index on a text column was
// built in its order. Its folding rule must therefore stay the same function for the life of
// a database; an index read under another rule is corrupt. Any change to what follows (the
// lower-casing, ß, the base letters, the tie-break on accents) must come with a schema step
// that runs REINDEX on every database, and with a change of the pinned table in the
// collation test.
namespace ado::jet::Internal {

namespace {

struct LowerTable
{
    unsigned char map[256];
    constexpr LowerTable() : map()
    {
        for (int i = 0; i < 256; ++i)
            map[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + 32 : i);
    }
};
constexpr LowerTable AsciiLower;

// One code point from UTF-8; a byte that does not start a valid sequence is taken as Latin-1,
// so that text of any origin still compares and matches deterministically.
inline char32_t decode(const unsigned char *&p, const unsigned char *end)
{
    const unsigned c = *p++;
    if (c < 0x80)
        return c;
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return c;
    }
    if (end - p < extra)
        return c;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return c;
    }
    for (int i = 0; i < extra; ++i)
        cp = (cp << 6) | (p[i] & 0x3F);
    p += extra;
    return cp;
}

inline char32_t decode(const char16_t *&p, const char16_t *end)
{
    char32_t c = *p++;
    if (c >= 0xD800 && c < 0xDC00 && p < end && *p >= 0xDC00 && *p < 0xE000)
        c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
    return c;
}

inline char32_t lowerCodePoint(char32_t c)
{
    if (c < 0x80)
        return AsciiLower.map[c];
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c < 0x100)
        return c;
    if (c == 0x1E9E) // capital sharp s
        return 0xDF;
    return QChar::toLower(c);
}

// Base letters of the Latin-1 lower-case letters U+00E0..U+00FF; 0 marks the two-letter ones.
constexpr char Base[32] = {'a', 'a', 'a', 'a', 'a', 'a', 0,   'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
                           'd', 'n', 'o', 'o', 'o', 'o', 'o', 0,   'o', 'u', 'u', 'u', 'u', 'y', 0,   'y'};

// Folded code points of a text, one at a time: lower case, ß as "ss"; at the primary level
// also accents dropped (ä -> a, æ -> ae, þ -> th).
template<typename Char>
class FoldStream
{
public:
    FoldStream(const Char *p, const Char *end, bool primary)
        : m_p(p), m_end(end), m_primary(primary)
    {
    }

    bool next(char32_t &out)
    {
        if (m_pending != 0) {
            out = m_pending;
            m_pending = 0;
            return true;
        }
        if (m_p >= m_end)
            return false;
        const char32_t c = lowerCodePoint(decode(m_p, m_end));
        if (c == 0xDF) {
            out = U's';
            m_pending = U's';
            return true;
        }
        if (m_primary && c >= 0xE0 && c <= 0xFF && c != 0xF7) {
            const char base = Base[c - 0xE0];
            if (base != 0) {
                out = char32_t(base);
            } else if (c == 0xE6) {
                out = U'a';
                m_pending = U'e';
            } else {
                out = U't';
                m_pending = U'h';
            }
            return true;
        }
        out = c;
        return true;
    }

private:
    const Char *m_p;
    const Char *m_end;
    bool m_primary;
    char32_t m_pending = 0;
};

template<typename Char>
int compareLevel(const Char *a, const Char *aEnd, const Char *b, const Char *bEnd, bool primary)
{
    FoldStream<Char> sa(a, aEnd, primary);
    FoldStream<Char> sb(b, bEnd, primary);
    for (;;) {
        char32_t ca = 0;
        char32_t cb = 0;
        const bool ha = sa.next(ca);
        const bool hb = sb.next(cb);
        if (!ha || !hb)
            return ha ? 1 : (hb ? -1 : 0);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
}

// A unit that continues a character: a UTF-8 continuation byte or a low surrogate.
inline bool isTrailUnit(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

inline bool isTrailUnit(char16_t c)
{
    return c >= 0xDC00 && c < 0xE000;
}

template<typename Char>
int compareText(const Char *a, int na, const Char *b, int nb)
{
    const int n = na < nb ? na : nb;
    int i = 0;
    for (; i < n; ++i) {
        const unsigned ca = unsigned(a[i]);
        const unsigned cb = unsigned(b[i]);
        if (ca == cb)
            continue;
        if ((ca | cb) >= 0x80)
            break;
        const unsigned la = AsciiLower.map[ca];
        const unsigned lb = AsciiLower.map[cb];
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    if (i == n)
        return na == nb ? 0 : (na < nb ? -1 : 1);
    // The prefix is equal at both levels; the rest, from the start of the character that
    // differs, decides.
    while (i > 0 && (isTrailUnit(a[i]) || isTrailUnit(b[i])))
        --i;
    const int primary = compareLevel(a + i, a + na, b + i, b + nb, true);
    if (primary != 0)
        return primary;
    return compareLevel(a + i, a + na, b + i, b + nb, false);
}

// Matches text against a compiled pattern, reading the text character by character (UTF-8 or
// UTF-16) and lower-casing as it goes; on a mismatch after '%' it resumes one character later.
template<typename Char>
bool matchCompiled(const LikePattern &pattern, const Char *text, int nt)
{
    const std::vector<LikePattern::Item> &items = pattern.items;
    const int np = int(items.size());
    const Char *t = text;
    const Char *end = text + nt;
    int p = 0;
    int starP = -1;
    const Char *starT = nullptr;
    while (t < end) {
        if (p < np && items[size_t(p)].kind == LikePattern::Any) {
            starP = p++;
            starT = t;
            continue;
        }
        if (p < np) {
            const Char *next = t;
            const unsigned unit = unsigned(*t);
            const char32_t c = unit < 0x80 ? char32_t(AsciiLower.map[unit]) : lowerCodePoint(decode(next, end));
            if (unit < 0x80)
                ++next;
            if (items[size_t(p)].kind == LikePattern::One || items[size_t(p)].cp == c) {
                ++p;
                t = next;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP + 1;
        decode(starT, end); // the '%' takes one more character
        t = starT;
    }
    while (p < np && items[size_t(p)].kind == LikePattern::Any)
        ++p;
    return p == np;
}

template<typename Char>
LikePattern compilePattern(const Char *pattern, int np, char32_t escape)
{
    LikePattern compiled;
    const Char *p = pattern;
    const Char *end = pattern + np;
    while (p < end) {
        const char32_t c = decode(p, end);
        if (escape != 0 && c == escape && p < end)
            compiled.items.push_back({LikePattern::Literal, lowerCodePoint(decode(p, end))});
        else if (c == U'%')
            compiled.items.push_back({LikePattern::Any, 0});
        else if (c == U'_')
            compiled.items.push_back({LikePattern::One, 0});
        else
            compiled.items.push_back({LikePattern::Literal, lowerCodePoint(c)});
    }
    return compiled;
}

} // namespace

int compareNoCase(const unsigned char *a, int na, const unsigned char *b, int nb)
{
    return compareText(a, na, b, nb);
}

LikePattern compileLike(const unsigned char *pattern, int np, char32_t escape)
{
    return compilePattern(pattern, np, escape);
}

bool likeMatch(const LikePattern &pattern, const unsigned char *text, int nt)
{
    return matchCompiled(pattern, text, nt);
}

QString changeCase(QStringView text, bool upper)
{
    QString changed;
    changed.reserve(text.size());
    const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *end = p + text.size();
    while (p < end) {
        const char32_t c = decode(p, end);
        changed += QChar::fromUcs4(upper ? QChar::toUpper(c) : lowerCodePoint(c));
    }
    return changed;
}

qsizetype changeCaseUtf8(std::string_view text, bool upper, char *out)
{
    // Valid as the general way's conversion to QString takes it; then every sequence decodes.
    if (!QByteArrayView(text.data(), qsizetype(text.size())).isValidUtf8())
        return -1;
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    char *o = out;
    while (p < end) {
        const char32_t c = decode(p, end);
        const char32_t changed = upper ? QChar::toUpper(c) : lowerCodePoint(c);
        if (changed < 0x80) {
            *o++ = char(changed);
        } else if (changed < 0x800) {
            *o++ = char(0xC0 | (changed >> 6));
            *o++ = char(0x80 | (changed & 0x3F));
        } else if (changed < 0x10000) {
            *o++ = char(0xE0 | (changed >> 12));
            *o++ = char(0x80 | ((changed >> 6) & 0x3F));
            *o++ = char(0x80 | (changed & 0x3F));
        } else {
            *o++ = char(0xF0 | (changed >> 18));
            *o++ = char(0x80 | ((changed >> 12) & 0x3F));
            *o++ = char(0x80 | ((changed >> 6) & 0x3F));
            *o++ = char(0x80 | (changed & 0x3F));
        }
    }
    return o - out;
}

QString errorSource()
{
    return QStringLiteral("JetSQL");
}

} // namespace ado::jet::Internal

namespace ado::jet {

int CompareText(QStringView a, QStringView b)
{
    return Internal::compareText(reinterpret_cast<const char16_t *>(a.utf16()), int(a.size()),
                                 reinterpret_cast<const char16_t *>(b.utf16()), int(b.size()));
}

QString LowerCase(QStringView text)
{
    return Internal::changeCase(text, false);
}

bool LikeMatch(QStringView text, QStringView pattern)
{
    const Internal::LikePattern compiled =
        Internal::compilePattern(reinterpret_cast<const char16_t *>(pattern.utf16()), int(pattern.size()), 0);
    return Internal::matchCompiled(compiled, reinterpret_cast<const char16_t *>(text.utf16()), int(text.size()));
}

} // namespace ado::jet
