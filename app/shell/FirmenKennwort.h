#pragma once

#include <QString>

// The company-management password ("Kennwort für Firmenverwaltung"): Def.ini of a company's
// database folder, section GLOBAL, key PWD. The company selection asks for it before it
// deletes or restores that company; an empty value means the company is not protected.
//
// The password only ever needs checking, so the file holds a salted hash of it (PBKDF2 with
// HMAC-SHA-256), never the password. Older Def.ini files may still hold a password in the
// clear: it keeps working until the settings are saved, which stores it hashed.
namespace FirmenKennwort {

namespace Constants {
constexpr const char *FileName = "Def.ini";
constexpr const char *Section = "GLOBAL";
constexpr const char *Key = "PWD";
// Marks a hashed value: prefix, iterations, "$", salt and hash in Base64 joined by "$".
constexpr const char *HashPrefix = "{PBKDF2-SHA256}";
constexpr int Iterations = 100000;
} // namespace Constants

// The stored form of a password as typed (blanks and letter case count): a new random salt
// each time. "" stays "" (no protection). Throws platform::Error when no random salt can be
// had.
QString Hash(const QString &plain);

bool IsHashed(const QString &stored);

// Whether typed is the password that stored stands for: a hashed value is compared by its
// hash, an older plain value as text. An empty stored value protects nothing: every typed
// text matches. A damaged hashed value matches nothing.
bool Matches(const QString &stored, const QString &typed);

// Def.ini of a database folder (ending with "/").
QString DefIni(const QString &databaseFolder);
// The stored value; "" when the file or key is missing.
QString ReadStored(const QString &databaseFolder);
// Writes an already stored form (from Hash or ReadStored) back; "" removes the protection.
void WriteStored(const QString &databaseFolder, const QString &stored);

// The two steps of the company selection: whether the company asks for a password at all,
// and whether the one typed opens it.
bool IsProtected(const QString &databaseFolder);
bool Check(const QString &databaseFolder, const QString &typed);

} // namespace FirmenKennwort
