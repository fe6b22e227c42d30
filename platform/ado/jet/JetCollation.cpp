#include "JetInternal.h"

#include <QChar>

#include <vector>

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
class FoldStream
{
public:
    FoldStream(const unsigned char *p, const unsigned char *end, bool primary)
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
    const unsigned char *m_p;
    const unsigned char *m_end;
    bool m_primary;
    char32_t m_pending = 0;
};

int compareLevel(const unsigned char *a, const unsigned char *aEnd, const unsigned char *b, const unsigned char *bEnd,
                 bool primary)
{
    FoldStream sa(a, aEnd, primary);
    FoldStream sb(b, bEnd, primary);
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

enum class PatternKind : unsigned char { Literal, One, Any };

struct PatternItem
{
    PatternKind kind;
    char32_t cp;
};

template<typename Item, typename Char, typename Same>
bool wildcardMatch(const Item *pattern, int np, const Char *text, int nt, Same same)
{
    int p = 0;
    int t = 0;
    int starP = -1;
    int starT = -1;
    while (t < nt) {
        if (p < np && pattern[p].kind == PatternKind::Any) {
            starP = p++;
            starT = t;
        } else if (p < np && (pattern[p].kind == PatternKind::One || same(pattern[p].cp, text[t]))) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < np && pattern[p].kind == PatternKind::Any)
        ++p;
    return p == np;
}

bool isAscii(const unsigned char *s, int n)
{
    for (int i = 0; i < n; ++i) {
        if (s[i] & 0x80)
            return false;
    }
    return true;
}

} // namespace

int compareNoCase(const unsigned char *a, int na, const unsigned char *b, int nb)
{
    const int n = na < nb ? na : nb;
    int i = 0;
    for (; i < n; ++i) {
        const unsigned ca = a[i];
        const unsigned cb = b[i];
        if ((ca | cb) & 0x80)
            break;
        const unsigned la = AsciiLower.map[ca];
        const unsigned lb = AsciiLower.map[cb];
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    if (i == n && (i == na || i == nb))
        return na == nb ? 0 : (na < nb ? -1 : 1);
    // The ASCII prefix is equal at both levels; the rest decides.
    const int primary = compareLevel(a + i, a + na, b + i, b + nb, true);
    if (primary != 0)
        return primary;
    return compareLevel(a + i, a + na, b + i, b + nb, false);
}

bool likeMatch(const unsigned char *pattern, int np, const unsigned char *text, int nt, char32_t escape)
{
    thread_local std::vector<PatternItem> items;
    items.clear();
    if (escape == 0 && isAscii(pattern, np) && isAscii(text, nt)) {
        for (int i = 0; i < np; ++i) {
            const unsigned char c = pattern[i];
            items.push_back({c == '%' ? PatternKind::Any : c == '_' ? PatternKind::One : PatternKind::Literal,
                             char32_t(AsciiLower.map[c])});
        }
        return wildcardMatch(items.data(), int(items.size()), text, nt,
                             [](char32_t p, unsigned char t) { return p == AsciiLower.map[t]; });
    }
    const unsigned char *p = pattern;
    const unsigned char *pEnd = pattern + np;
    while (p < pEnd) {
        const char32_t c = decode(p, pEnd);
        if (escape != 0 && c == escape && p < pEnd) {
            items.push_back({PatternKind::Literal, lowerCodePoint(decode(p, pEnd))});
        } else if (c == U'%') {
            items.push_back({PatternKind::Any, 0});
        } else if (c == U'_') {
            items.push_back({PatternKind::One, 0});
        } else {
            items.push_back({PatternKind::Literal, lowerCodePoint(c)});
        }
    }
    thread_local std::vector<char32_t> folded;
    folded.clear();
    const unsigned char *t = text;
    const unsigned char *tEnd = text + nt;
    while (t < tEnd)
        folded.push_back(lowerCodePoint(decode(t, tEnd)));
    return wildcardMatch(items.data(), int(items.size()), folded.data(), int(folded.size()),
                         [](char32_t a, char32_t b) { return a == b; });
}

QString errorSource()
{
    return QStringLiteral("JetSQL");
}

} // namespace ado::jet::Internal
