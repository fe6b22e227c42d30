#pragma once

#include <QString>

// The stored form of a secret that only ever needs checking (a staff PIN, the protection
// password of a company): PBKDF2-HMAC-SHA256 from OpenSSL with a random salt, stored with its
// parameters as "{PBKDF2-SHA256}" iterations "$" salt "$" hash (Base64), at most
// Constants::MaxLength characters.
namespace SecretHash {

namespace Constants {
constexpr const char *Prefix = "{PBKDF2-SHA256}";
constexpr int MaxLength = 100;
} // namespace Constants

// The stored form of secret, with a new random salt each time; "" for an empty secret.
// Throws platform::Error when no random salt can be had.
QString Hash(const QString &secret);

// Whether a stored value is a hash of this form (blanks around it do not count).
bool IsHash(const QString &stored);

// True when entry is the secret the stored value stands for: compared exactly, letter case
// included, in constant time; blanks around the stored value do not count. A stored value
// that is no hash (written by an older program, before its conversion) is the secret itself. A
// hash whose stored iteration count is beyond what a check may cost (above a million, against
// 600,000 today) matches nothing.
bool Matches(const QString &stored, const QString &entry);

} // namespace SecretHash
