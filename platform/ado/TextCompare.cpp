/*
 * Forwards in-memory comparisons to the Jet dialect functions, first rewriting '*' in a pattern to
 * '%'.
 */
#include "TextCompare.h"

#include "JetDialect.h"

#include <QString>

namespace ado::detail::TextCompare {

int compare(QStringView a, QStringView b)
{
    return jet::CompareText(a, b);
}

bool like(QStringView text, QStringView pattern)
{
    if (!pattern.contains(u'*'))
        return jet::LikeMatch(text, pattern);
    QString jetPattern = pattern.toString();
    // "Mei*er" becomes "Mei%er".
    jetPattern.replace(u'*', u'%');
    return jet::LikeMatch(text, jetPattern);
}

} // namespace ado::detail::TextCompare
