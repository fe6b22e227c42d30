/*
 * Stores the names declared for printing and interprets their type codes and texts. NameSpace
 * pairs a hash for lookup with a list for the order, and set and clear keep the two in step. The
 * parsers return nothing for text they can't read, so a caller can tell that from a real 0 or
 * false.
 */
#include "Declarations.h"

#include "PrintConstants.h"

#include <GermanFormat.h>

#include <QLocale>

#include <cmath>

namespace print {

void NameSpace::clear()
{
    m_values.clear();
    m_order.clear();
}

void NameSpace::set(const QString &name, DeclaredValue value)
{
    // Declaring a name again replaces its value but keeps its place in the order.
    auto it = m_values.find(name);
    if (it == m_values.end()) {
        m_values.insert(name, std::move(value));
        m_order.append(name);
    } else {
        *it = std::move(value);
    }
}

const DeclaredValue *NameSpace::find(const QString &name) const
{
    const auto it = m_values.constFind(name);
    // The pointer leads into the hash, so it must not be kept across a later set or clear.
    return it == m_values.constEnd() ? nullptr : &*it;
}

ValueKind KindOfType(int type)
{
    switch (type) {
    case Constants::TypeNumber:
        return ValueKind::Number;
    case Constants::TypeBoolean:
        return ValueKind::Boolean;
    case Constants::TypeBarcode:
        return ValueKind::Barcode;
    case Constants::TypePicturePath:
        return ValueKind::PicturePath;
    case Constants::TypePictureMemory:
        return ValueKind::PictureMemory;
    default:
        return ValueKind::Text;
    }
}

bool IsKnownType(int type)
{
    // KindOfType also answers Text for unknown codes, so the real text code has to be compared by
    // itself.
    return type == Constants::TypeText || KindOfType(type) != ValueKind::Text;
}

std::optional<double> ParseNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    if (t.contains(QLatin1Char(','))) {
        const std::optional<double> german = GermanFormat::parseDouble(t);
        if (german && std::isfinite(*german))
            return german;
        return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    // The C locale also accepts "inf" and "nan", which must not get into sums.
    if (ok && std::isfinite(value))
        return value;
    return std::nullopt;
}

std::optional<bool> ParseBoolean(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("wahr") || t == QLatin1String("ja")
        || t == QLatin1String("-1") || t == QLatin1String("1")) {
        return true;
    }
    if (t == QLatin1String("false") || t == QLatin1String("falsch") || t == QLatin1String("nein")
        || t == QLatin1String("0")) {
        return false;
    }
    return std::nullopt;
}

} // namespace print
