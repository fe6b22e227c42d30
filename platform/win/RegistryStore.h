#pragma once

#include "platform_win_export.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The registry, as a key/value store in one file of the user's configuration folder. Keys
// form a tree below each predefined root; key paths are separated by backslashes; key and
// value names match regardless of letter case and keep the spelling they were created with.
// Writes replace the file atomically.
namespace platform::win::registry {

// The predefined roots, by the handle values the system always passed.
namespace Roots {
constexpr quint32 ClassesRoot = 0x80000000u;
constexpr quint32 CurrentUser = 0x80000001u;
constexpr quint32 LocalMachine = 0x80000002u;
constexpr quint32 Users = 0x80000003u;
constexpr quint32 PerformanceData = 0x80000004u;
constexpr quint32 CurrentConfig = 0x80000005u;
constexpr quint32 DynData = 0x80000006u;
} // namespace Roots

// The registry's own type numbers.
enum class ValueType : int { String = 1, Binary = 3, DWord = 4 };

struct Value
{
    ValueType type = ValueType::String;
    // String: the text in UTF-8, without a terminating NUL. Others: the raw bytes (a DWord
    // as four bytes, low byte first).
    QByteArray data;
};

struct NamedValue
{
    QString name;
    Value value;
};

// <XDG config folder>/Vyx Group/Registry.json
PLATFORM_WIN_EXPORT QString StoreFileName();

// Nothing when root is no predefined root or the key does not exist.
PLATFORM_WIN_EXPORT std::optional<QStringList> SubKeys(quint32 root, const QString &path);
// In the order they were first written.
PLATFORM_WIN_EXPORT std::optional<QList<NamedValue>> Values(quint32 root, const QString &path);
PLATFORM_WIN_EXPORT std::optional<Value> ReadValue(quint32 root, const QString &path,
                                                   const QString &name);

// Creates the key (and the keys above it) when missing. False when root is no predefined
// root or the store cannot be written.
PLATFORM_WIN_EXPORT bool WriteValue(quint32 root, const QString &path, const QString &name,
                                    const Value &value);
// False when there was no such value or the store cannot be written.
PLATFORM_WIN_EXPORT bool DeleteValue(quint32 root, const QString &path, const QString &name);

} // namespace platform::win::registry
