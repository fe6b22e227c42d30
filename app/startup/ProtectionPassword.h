#pragma once

#include "SecretHash.h"

#include <QString>

// The protection password of a company (Def.ini of its database folder, section GLOBAL, key
// PWD): asked before a company is deleted or restored; empty or missing means no protection.
// It is stored as a salted hash, never in the clear. A value written by an older program
// (the password itself) is still honoured until the settings save a new one.
namespace ProtectionPassword {

namespace Constants {
constexpr const char *FileName = "Def.ini";
constexpr const char *Section = "GLOBAL";
constexpr const char *Key = "PWD";
// Marks a stored hash (SecretHash).
constexpr const char *Prefix = SecretHash::Constants::Prefix;
} // namespace Constants

// The stored form of a password: a new random salt each time. "" for an empty password
// (no protection). Throws platform::Error when no random salt can be had.
QString Hash(const QString &password);

// True when the entry is the password the stored value stands for: compared exactly,
// letter case included; blanks around the stored value do not count.
bool Matches(const QString &stored, const QString &entry);

// Whether a stored value switches the protection on (anything but blanks).
bool IsSet(const QString &stored);

// Def.ini of a database folder (with or without its trailing slash).
QString ReadStored(const QString &databaseFolder);
// Writes the hash of password, or removes the key for an empty password.
void Write(const QString &databaseFolder, const QString &password);

} // namespace ProtectionPassword
