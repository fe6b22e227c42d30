/*
 * Supports the database tests: builds SQLite files directly, opens them through ado::Connection,
 * and turns errors and values into something a test can compare or print.
 */
#include "AdoTestSupport.h"

#include <Error.h>

#include <QFile>

#include <sqlite3.h>

#include <stdexcept>

namespace ado {

// GoogleTest finds this through the namespace of Variant. A value that toString refuses is printed
// as Null, so that printing a failed comparison does not throw itself.
void PrintTo(const Variant &value, std::ostream *os)
{
    QString text;
    try {
        text = value.toString();
    } catch (const platform::Error &) {
        text = QStringLiteral("Null");
    }
    *os << "Variant(" << int(value.type()) << ", \"" << text.toStdString() << "\")";
}

} // namespace ado

namespace adotest {

// Only platform::Error is turned into a number; any other exception passes through to the test.
long errorNumberOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const platform::Error &e) {
        return e.number();
    }
    return 0;
}

// The third article has Null in EKPreis, Bestand and ErfDatum, and the second is locked with -1,
// so both Null and Jet's True can be read back.
const char *const ArtikelSchema = R"(
CREATE TABLE tbArtikel (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    EAN VARCHAR(13) NOT NULL UNIQUE COLLATE NOCASE,
    Bezeichnung VARCHAR(50) COLLATE NOCASE,
    WarenGruppe VARCHAR(50) COLLATE NOCASE,
    VKPreis DOUBLE NOT NULL DEFAULT 0,
    EKPreis CURRENCY,
    Bestand LONG DEFAULT 0,
    IsGesperrt BIT NOT NULL DEFAULT 0,
    ErfDatum DATETIME DEFAULT (date('now', 'localtime')),
    LangText MEMO);
INSERT INTO tbArtikel (EAN, Bezeichnung, WarenGruppe, VKPreis, EKPreis, Bestand, IsGesperrt, ErfDatum)
VALUES ('4001', 'Apfel', 'Obst', 1.5, 0.8, 10, 0, '2024-03-01'),
       ('4002', 'Birne', 'Obst', 2.25, 1.1, 5, -1, '2024-03-02'),
       ('4003', 'Möhre', 'Gemüse', 0.99, NULL, NULL, 0, NULL);
)";

void makeDatabase(const QString &path, const char *sqliteScript)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create the test database");
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sqliteScript, nullptr, nullptr, &message);
    // The text is copied before sqlite3_free releases it, and the database is closed before the
    // throw, so a failed script leaves no open handle.
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error("test schema failed: " + text);
}

QString jetConnectionString(const QString &path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Jet OLEDB:Database Password=geheim")
        .arg(path);
}

std::shared_ptr<ado::Connection> openJet(const QString &path)
{
    auto conn = std::make_shared<ado::Connection>();
    conn->setConnectionString(jetConnectionString(path));
    conn->Open();
    return conn;
}

} // namespace adotest
