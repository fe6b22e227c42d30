#pragma once

#include "vyxutils_export.h"

#include <ComObject.h>

#include <QString>
#include <QStringList>

namespace VyxUtils {

// The predefined registry roots, by their handle values.
enum REG_KEYS : quint32 {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
    HKEY_PERFORMANCE_DATA = 0x80000004u,
    HKEY_CURRENT_CONFIG = 0x80000005u,
    HKEY_DYN_DATA = 0x80000006u,
};

// Registry access ("VyxUtils.CRegistry"), on the registry store of the user's configuration
// folder. Keeps no state. No member raises or reports: a key that cannot be opened reads
// as empty, and failed writes go unnoticed.
class VYXUTILS_EXPORT CRegistry : public platform::com::ComObject
{
public:
    CRegistry();
    ~CRegistry() override;

    // The names of the key's sub-keys; a list of one empty text when it has none or does
    // not exist.
    QStringList GetSubKeys(quint32 hKey, const QString &szFolder) const;
    // A string value ("" when it holds only blanks), a binary value as the signed 16-bit
    // number of its first two bytes (low byte first), "" for anything else or nothing.
    QString GetValue(quint32 hKey, const QString &sPath, const QString &sItem) const;
    // Writes a string value, creating the key when missing.
    void SetValue(quint32 hKey, const QString &sPath, const QString &sItem,
                  const QString &sValue) const;
    void DeleteItem(quint32 hKey, const QString &sPath, const QString &sItem) const;
    // One entry per value of the key: its name (bValues) or its data as raw characters.
    // The listing stops before the first value whose name or data would not have fitted
    // the old fixed buffers (254 characters of name, 256 bytes of data). A list of one
    // empty text when the key has no values or does not exist.
    QStringList GetAllKeys(quint32 hKey, const QString &sFolder, bool bValues) const;
};

} // namespace VyxUtils
