#include "TextCompare.h"

namespace ado::detail::TextCompare {

QString sortKey(QStringView text)
{
    bool plain = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80 || (c >= u'A' && c <= u'Z')) {
            plain = false;
            break;
        }
    }
    if (plain)
        return text.toString();
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString key;
    key.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c == u'ß') {
            key += QStringLiteral("ss");
            continue;
        }
        key += c.toCaseFolded();
    }
    return key;
}

int compare(QStringView a, QStringView b)
{
    return sortKey(a).compare(sortKey(b));
}

namespace {

bool likeFrom(QStringView text, qsizetype ti, QStringView pattern, qsizetype pi)
{
    while (pi < pattern.size()) {
        const QChar p = pattern[pi];
        if (p == u'%' || p == u'*') {
            while (pi < pattern.size() && (pattern[pi] == u'%' || pattern[pi] == u'*'))
                ++pi;
            if (pi == pattern.size())
                return true;
            for (qsizetype k = ti; k <= text.size(); ++k)
                if (likeFrom(text, k, pattern, pi))
                    return true;
            return false;
        }
        if (ti >= text.size())
            return false;
        if (p != u'_' && p != u'?' && p != text[ti])
            return false;
        ++ti;
        ++pi;
    }
    return ti == text.size();
}

} // namespace

bool like(QStringView text, QStringView pattern)
{
    const QString t = sortKey(text);
    const QString p = sortKey(pattern);
    return likeFrom(t, 0, p, 0);
}

} // namespace ado::detail::TextCompare
