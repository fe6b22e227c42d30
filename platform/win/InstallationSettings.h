#pragma once

#include "platform_win_export.h"

#include <QString>

// Settings of the installation rather than of a company: the passwords the program's files
// carry, the card terminal's default merchant password, the digital-receipt service's address
// and the ODBC driver of SQL Server. They live in "Installation.ini" in the
// data root (section INSTALLATION); a missing key gives the built-in default, so a fresh
// installation behaves as every installation always did. Passwords may be stored in the
// protected form of InstallationSecret.h or as plain text.
namespace InstallationSettings {

namespace Constants {
constexpr const char *FileName = "Installation.ini";
constexpr const char *Section = "INSTALLATION";
constexpr const char *DefaultDatabasePassword = "pxom-830295";
constexpr const char *DefaultZVTPassword = "730915";
constexpr const char *DefaultDigitalReceiptUrl = "https://belege.vyxgroup.example/api/";
} // namespace Constants

// The data root: the common application-data folder + "Vyx Group/Vyx Group Tessaro 6.0/".
PLATFORM_WIN_EXPORT QString DataRoot();

// The common password of the ZIP archives (backups, company templates, report packages).
PLATFORM_WIN_EXPORT QString ArchivePassword();
// The common password of a company's database files (not the DEP file). SQLite files carry
// none; the value still goes into the connection strings the program builds.
PLATFORM_WIN_EXPORT QString DatabasePassword();
// The merchant password a card terminal object sends until its host gives one (key
// ZVTDefaultPassword): six digits.
PLATFORM_WIN_EXPORT QString ZVTDefaultPassword();
// Base address of the digital-receipt service, ending with "/"; written into a company row
// by the schema step to version 13.
PLATFORM_WIN_EXPORT QString DigitalReceiptUrl();
// The ODBC driver that "Driver={SQL Server}" stands for on this machine (key SqlServerDriver):
// an odbcinst.ini name or a driver library path; the data layer's default when unset.
PLATFORM_WIN_EXPORT QString SqlServerDriver();
// The fixed text of the booking fingerprint (key MD5HashText): a key of the installation, kept
// like the passwords; empty when unset (the tax-audit export library then uses its default).
PLATFORM_WIN_EXPORT QString MD5HashText();

} // namespace InstallationSettings
