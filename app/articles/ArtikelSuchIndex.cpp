/*
 * Detects, builds and removes the article search structure on the embedded database. Anweisungen
 * cuts the script into statements; Einrichten runs them in its own transaction after Wegnehmen has
 * cleared any remnants. NeuaufbauGuard splits the same two steps around a bulk write and relies on
 * the caller's transaction instead.
 */
#include "ArtikelSuchIndex.h"

#include "ArtikelSuchIndexSql.h"

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QStringList>

namespace ArtikelSuchIndex {

namespace {

// Vorhanden binds these names one by one, so a name added here also needs a placeholder and an
// argument there.
const QStringList &Bestandteile()
{
    static const QStringList names = {
        QString::fromLatin1(Tabelle),
        QStringLiteral("vyx_ArtikelSuche_Insert"),
        QStringLiteral("vyx_ArtikelSuche_Delete"),
        QStringLiteral("vyx_ArtikelSuche_Update"),
        QStringLiteral("ixArtikelKonto"),
    };
    return names;
}

// Removes every part of the structure that stands.
void Wegnehmen(ado::Connection &connection)
{
    // IF EXISTS lets each statement pass over a missing part, so an incomplete structure can be
    // cleared too.
    connection.Execute(QStringLiteral("DROP TRIGGER IF EXISTS vyx_ArtikelSuche_Insert;"));
    connection.Execute(QStringLiteral("DROP TRIGGER IF EXISTS vyx_ArtikelSuche_Delete;"));
    connection.Execute(QStringLiteral("DROP TRIGGER IF EXISTS vyx_ArtikelSuche_Update;"));
    connection.Execute(QStringLiteral("DROP TABLE IF EXISTS vyx_ArtikelSuche;"));
    connection.Execute(QStringLiteral("DROP INDEX IF EXISTS ixArtikelKonto;"));
}

} // namespace

QStringList Anweisungen()
{
    // Blank lines separate the statements; comment lines are left out.
    QStringList statements;
    // Cutting at blank lines instead of semicolons keeps a trigger, whose body has semicolons of
    // its own, in one piece. A statement in the script must therefore hold no blank line.
    QString current;
    const QStringList lines = QString::fromUtf8(ArtikelSucheSql).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("--")))
            continue;
        if (trimmed.isEmpty()) {
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
            continue;
        }
        current += line + QLatin1Char('\n');
    }
    // The last statement need not be followed by a blank line.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

bool Vorhanden(ado::Connection &connection)
{
    if (connection.backend() != ado::Connection::Backend::Sqlite)
        return false;
    try {
        const auto rows = connection.Execute(
            QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN (?, ?, ?, ?, ?);"),
            {Bestandteile()[0], Bestandteile()[1], Bestandteile()[2], Bestandteile()[3], Bestandteile()[4]});
        // sqlite_master lists tables, triggers and indexes alike, so one count covers them; 4 of
        // the 5 names found counts as missing.
        return rows && !rows->Eof() && rows->Fields(0).Value().toInt() == int(Bestandteile().size());
    } catch (const std::exception &) {
        return false;
    }
}

void Einrichten(ado::Connection &connection)
{
    if (connection.backend() != ado::Connection::Backend::Sqlite || Vorhanden(connection))
        return;
    // A statement that throws skips commit(), and the rollback also undoes the drops, since
    // SQLite's schema changes are transactional.
    ado::TransactionGuard transaction(connection);
    Wegnehmen(connection);
    for (const QString &statement : Anweisungen())
        connection.Execute(statement);
    transaction.commit();
}

NeuaufbauGuard::NeuaufbauGuard(ado::Connection &connection) : m_connection(connection)
{
    // m_weggenommen stays false here, which makes Neuaufbauen() do nothing.
    if (!Vorhanden(connection))
        return;
    Wegnehmen(connection);
    m_weggenommen = true;
}

void NeuaufbauGuard::Neuaufbauen()
{
    if (!m_weggenommen)
        return;
    for (const QString &statement : Anweisungen())
        m_connection.Execute(statement);
    // Cleared only after the last statement succeeded; a second call then does nothing.
    m_weggenommen = false;
}

} // namespace ArtikelSuchIndex
