#include "JetDialect.h"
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

template<typename Char>
bool isAscii(const Char *s, int n)
{
    for (int i = 0; i < n; ++i) {
        if (unsigned(s[i]) >= 0x80)
            return false;
    }
    return true;
}

template<typename Char>
int compareText(const Char *a, int na, const Char *b, int nb)
{
    const int n = na < nb ? na : nb;
    int i = 0;
    for (; i < n; ++i) {
        const unsigned ca = a[i];
        const unsigned cb = b[i];
        if ((ca | cb) >= 0x80)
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

template<typename Char>
bool likeText(const Char *pattern, int np, const Char *text, int nt, char32_t escape)
{
    thread_local std::vector<PatternItem> items;
    items.clear();
    if (escape == 0 && isAscii(pattern, np) && isAscii(text, nt)) {
        for (int i = 0; i < np; ++i) {
            const unsigned c = unsigned(pattern[i]);
            items.push_back({c == '%' ? PatternKind::Any : c == '_' ? PatternKind::One : PatternKind::Literal,
                             char32_t(AsciiLower.map[c])});
        }
        return wildcardMatch(items.data(), int(items.size()), text, nt,
                             [](char32_t p, Char t) { return p == AsciiLower.map[unsigned(t)]; });
    }
    const Char *p = pattern;
    const Char *pEnd = pattern + np;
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
    const Char *t = text;
    const Char *tEnd = text + nt;
    while (t < tEnd)
        folded.push_back(lowerCodePoint(decode(t, tEnd)));
    return wildcardMatch(items.data(), int(items.size()), folded.data(), int(folded.size()),
                         [](char32_t a, char32_t b) { return a == b; });
}

} // namespace

int compareNoCase(const unsigned char *a, int na, const unsigned char *b, int nb)
{
    return compareText(a, na, b, nb);
}

bool likeMatch(const unsigned char *pattern, int np, const unsigned char *text, int nt, char32_t escape)
{
    return likeText(pattern, np, text, nt, escape);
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

bool LikeMatch(QStringView text, QStringView pattern)
{
    return Internal::likeText(reinterpret_cast<const char16_t *>(pattern.utf16()), int(pattern.size()),
                              reinterpret_cast<const char16_t *>(text.utf16()), int(text.size()), 0);
}

} // namespace ado::jet
