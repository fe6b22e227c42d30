/*
 * Turns voucher numbers into their text and back, with the prefix literal kept in one function
 * that reading and writing share.
 */
#include "GutscheinCode.h"

#include <limits>

namespace GutscheinCode {

QString Prefix()
{
    return QStringLiteral("WGS");
}

bool IstGutschein(const QString &ean)
{
    return ean.startsWith(Prefix(), Qt::CaseInsensitive);
}

std::optional<qint32> Nummer(const QString &code)
{
    if (!IstGutschein(code) || code.size() == Prefix().size())
        return std::nullopt;
    qint64 nummer = 0;
    for (const QChar c : QStringView(code).mid(Prefix().size())) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        nummer = nummer * 10 + (c.unicode() - '0');
        // Checked after each digit, so the 64-bit sum can't overflow however long the text is:
        // 2147483647 passes, 2147483648 gives nothing.
        if (nummer > std::numeric_limits<qint32>::max())
            return std::nullopt;
    }
    return qint32(nummer);
}

QString Code(qint32 nummer)
{
    return Prefix() + QString::number(nummer);
}

} // namespace GutscheinCode
