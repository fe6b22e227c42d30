#pragma once

#include <Connection.h>
#include <Variant.h>

#include <QString>

#include <functional>
#include <memory>
#include <ostream>

namespace ado {
// Readable values in failure messages.
void PrintTo(const Variant &value, std::ostream *os);
} // namespace ado

namespace adotest {

// A database file built with SQLite's own SQL, so that these tests stand apart from the Jet
// translation: the declared types are the Jet names the translated schema keeps.
void makeDatabase(const QString &path, const char *sqliteScript);

// "Provider=...;Data Source=<path>;Jet OLEDB:Database Password=..." as the program writes it.
QString jetConnectionString(const QString &path);

std::shared_ptr<ado::Connection> openJet(const QString &path);

// The number of the platform::Error that call throws; 0 when it throws none.
long errorNumberOf(const std::function<void()> &call);

// The article table most tests use.
extern const char *const ArtikelSchema;

} // namespace adotest
