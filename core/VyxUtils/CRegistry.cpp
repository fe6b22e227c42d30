/*
 * Reads, writes and lists registry values through the platform's registry store, giving an empty
 * text where a key or usable data is missing. GetValue converts by the value's type, while
 * GetAllKeys hands out raw characters, so the binary bytes 41 00 (hex) read as "65" in the first
 * and as "A" in the second. Both listing members return at least one entry, so callers may read
 * the first without a test.
 */
#include "CRegistry.h"

#include <ComRegistry.h>
#include <RegistryStore.h>

#include <algorithm>

namespace VyxUtils {

namespace registry = platform::win::registry;

namespace {

namespace Limits {
constexpr int NameBuffer = 255;  // characters, the NUL included
constexpr int DataBuffer = 256;  // bytes, while listing
constexpr int QueryBuffer = 255; // bytes, when the listed value's data is read
} // namespace Limits

// The bytes the registry holds for a value; a string carries its terminating NUL.
QByteArray storedBytes(const registry::Value &value)
{
    // The added NUL counts towards the limits in GetAllKeys: a text of 255 bytes measures 256
    // there.
    if (value.type == registry::ValueType::String)
        return value.data + '\0';
    return value.data;
}

QString beforeFirstNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

} // namespace

CRegistry::CRegistry() = default;
CRegistry::~CRegistry() = default;

QStringList CRegistry::GetSubKeys(quint32 hKey, const QString &szFolder) const
{
    const std::optional<QStringList> keys = registry::SubKeys(hKey, szFolder);
    // A key that could not be read and a key without sub-keys end in the same result.
    if (!keys || keys->isEmpty())
        return {QString(QLatin1String(""))};
    return *keys;
}

QString CRegistry::GetValue(quint32 hKey, const QString &sPath, const QString &sItem) const
{
    const std::optional<registry::Value> value = registry::ReadValue(hKey, sPath, sItem);
    if (!value)
        return QString(QLatin1String(""));
    switch (value->type) {
    case registry::ValueType::String: {
        const QString text = QString::fromUtf8(value->data);
        // The test also holds for a text without characters. It looks at the whole text before the
        // cut at the first NUL, so blanks followed by a NUL and more characters are returned as
        // blanks.
        if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char(' '); }))
            return QString(QLatin1String(""));
        return beforeFirstNul(text);
    }
    case registry::ValueType::Binary: {
        // Never more than two bytes go into the number.
        const auto low = value->data.size() > 0 ? static_cast<quint8>(value->data.at(0)) : 0;
        const auto high = value->data.size() > 1 ? static_cast<quint8>(value->data.at(1)) : 0;
        // The bytes FE FF become 0xFFFE and read as "-2"; a single byte 05 reads as "5", and a
        // value without bytes as "0".
        return QString::number(static_cast<qint16>(static_cast<quint16>(low | (high << 8))));
    }
    default:
        return QString(QLatin1String(""));
    }
}

void CRegistry::SetValue(quint32 hKey, const QString &sPath, const QString &sItem,
                         const QString &sValue) const
{
    // GetValue decodes the data as UTF-8, so both sides must keep this encoding.
    registry::WriteValue(hKey, sPath, sItem, {registry::ValueType::String, sValue.toUtf8()});
}

void CRegistry::DeleteItem(quint32 hKey, const QString &sPath, const QString &sItem) const
{
    registry::DeleteValue(hKey, sPath, sItem);
}

QStringList CRegistry::GetAllKeys(quint32 hKey, const QString &sFolder, bool bValues) const
{
    const std::optional<QList<registry::NamedValue>> values = registry::Values(hKey, sFolder);
    QStringList entries;
    if (values) {
        for (const registry::NamedValue &v : *values) {
            const QByteArray bytes = storedBytes(v.value);
            // Ends the listing instead of skipping one value, so shorter values after it are left
            // out too. The name is measured in UTF-8 bytes: 127 umlauts (254 bytes) pass, 128 (256
            // bytes) do not.
            if (v.name.toUtf8().size() >= Limits::NameBuffer || bytes.size() > Limits::DataBuffer)
                break;
            if (bValues) {
                entries.append(v.name);
                continue;
            }
            // Data of exactly 256 bytes passes the limit above but not this one; it gives an empty
            // entry, so the value still has its place in the list.
            QByteArray data = bytes.size() > Limits::QueryBuffer ? QByteArray() : bytes;
            // Takes off the string's terminator and also zero bytes at the end of binary data.
            while (data.endsWith('\0'))
                data.chop(1);
            entries.append(v.value.type == registry::ValueType::String
                               ? QString::fromUtf8(data)
                               : QString::fromLatin1(data));
        }
    }
    if (entries.isEmpty())
        entries.append(QString(QLatin1String("")));
    return entries;
}

} // namespace VyxUtils

VYX_REGISTER_COM_CLASS("VyxUtils.CRegistry", VyxUtils::CRegistry)
