#include "SuchStrukturPflege.h"

#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <SuchStrukturSql.h>

#include <QRegularExpression>
#include <QStringList>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace VyxRegeln::SuchStruktur {

namespace {

// The objects a script creates, as DROP names their kinds, in the order they are removed:
// triggers before what they write into, views before their tables.
std::vector<std::pair<QString, QString>> bestandteileLesen(const char *script)
{
    static const QRegularExpression create(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+|VIRTUAL\\s+)?(TABLE|VIEW|TRIGGER|INDEX)\\s+(\\w+)"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    std::vector<std::pair<QString, QString>> parts;
    const QString text = QString::fromUtf8(script);
    for (const char *kind : {"TRIGGER", "VIEW", "TABLE", "INDEX"}) {
        auto it = create.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(1).toUpper() == QLatin1String(kind))
                parts.emplace_back(QString::fromLatin1(kind), m.captured(2));
        }
    }
    return parts;
}

// A script's parts and the statement that counts those of them that stand, read once per
// script text: the register asks for every scan whether the article search stands.
struct Teile
{
    std::vector<std::pair<QString, QString>> parts;
    QString zaehlen;
    ado::ParameterList names;
};

const Teile &teileVon(const char *script)
{
    static std::mutex guard;
    static std::unordered_map<std::string, std::unique_ptr<const Teile>> gelesen;
    const std::lock_guard<std::mutex> lock(guard);
    std::unique_ptr<const Teile> &entry = gelesen[std::string(script)];
    if (!entry) {
        auto teile = std::make_unique<Teile>();
        teile->parts = bestandteileLesen(script);
        QStringList marks;
        for (const auto &part : teile->parts) {
            marks << QStringLiteral("?");
            teile->names.push_back(part.second);
        }
        teile->zaehlen =
            QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN (%1);").arg(marks.join(QLatin1Char(',')));
        entry = std::move(teile);
    }
    return *entry;
}

const std::vector<std::pair<QString, QString>> &bestandteile(const char *script)
{
    return teileVon(script).parts;
}

// Removes every part of the script's structure that stands.
void wegnehmen(ado::Connection &connection, const char *script)
{
    for (const auto &[kind, name] : bestandteile(script))
        connection.Execute(QStringLiteral("DROP %1 IF EXISTS %2;").arg(kind, name));
}

// The script's CREATE TRIGGER statements, each whole up to its END.
QStringList triggerAnweisungen(const char *script)
{
    static const QRegularExpression trigger(QStringLiteral("^\\s*CREATE\\s+TRIGGER\\b.*?^\\s*END;"),
                                            QRegularExpression::MultilineOption
                                                | QRegularExpression::DotMatchesEverythingOption
                                                | QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    auto it = trigger.globalMatch(QString::fromUtf8(script));
    while (it.hasNext())
        statements << it.next().captured(0).trimmed();
    return statements;
}

// The columns of the table whose change fires one of the script's update triggers; empty when
// one of them fires on every column.
QStringList updateSpalten(const QStringList &triggers)
{
    static const QRegularExpression update(QStringLiteral("\\bUPDATE\\s+(?:OF\\s+(.+?)\\s+)?ON\\s"),
                                           QRegularExpression::DotMatchesEverythingOption
                                               | QRegularExpression::CaseInsensitiveOption);
    QStringList columns;
    for (const QString &statement : triggers) {
        // Only the trigger's head, up to its body: the body's own UPDATE statements do not count.
        const QString head = statement.left(statement.indexOf(QRegularExpression(QStringLiteral("\\bBEGIN\\b"))));
        const QRegularExpressionMatch m = update.match(head);
        if (!m.hasMatch())
            continue;
        if (m.captured(1).isEmpty())
            return {};
        for (const QString &column : m.captured(1).split(QLatin1Char(',')))
            columns << column.trimmed();
    }
    columns.removeDuplicates();
    return columns;
}

// The script without its fill: the statements at the start of a line that put rows into the
// structure from the table's rows (a trigger's statements stand indented inside it).
QString ohneFuellung(const char *script)
{
    static const QRegularExpression fill(QStringLiteral("^INSERT\\b[^;]*;"), QRegularExpression::MultilineOption);
    return QString::fromUtf8(script).remove(fill);
}

qint64 zahl(ado::Connection &connection, const QString &sql, const ado::ParameterList &params = {})
{
    const auto rows = connection.Execute(sql, params);
    const ado::Variant value = rows && !rows->Eof() ? rows->Fields(0).Value() : ado::Variant::null();
    return value.isNull() || value.isEmpty() ? 0 : value.toLongLong();
}

constexpr char ArtikelEntfernen[] =
    "DELETE FROM vyx_ArtikelSuche WHERE rowid IN (SELECT Zeile FROM temp.vyx_Zeilen);\n"
    "DELETE FROM vyx_ArtikelScanCodes WHERE Artikel IN (SELECT Zeile FROM temp.vyx_Zeilen);\n";

// The script's fill, for the named rows: the texts lower-cased as its triggers lower-case them
// (LCASE is the same function), the scan-code pieces cut as its view cuts them, but sorted in
// the key's order: so they go into the table of pieces as appends (into an empty one) or one
// after the other along its key, where the rows in their own order would each go in at a new
// place, which for a large catalogue of unrelated codes means a page read and written for
// nearly every piece once the table outgrows the cache. The search table gathers the terms of the
// rows it takes in memory up to a bound of its settings (1 MB unless set) and writes them out
// as a segment whenever the bound is reached, merging segments as they pile up: a bulk fill of
// 100,000 articles would write and merge several of them. For the fill the bound is raised, so
// that its terms (a few MB for such a fill) go out as one segment when the next statement
// begins, and then set back and its setting taken out again, so that the table keeps the
// settings it was made with.
constexpr char ArtikelEinfuegen[] =
    "INSERT INTO vyx_ArtikelSuche (vyx_ArtikelSuche, rank) VALUES ('hashsize', 33554432);\n"
    "INSERT INTO vyx_ArtikelSuche (rowid, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3)\n"
    "    SELECT rowid, LCASE(WarenGruppe), LCASE(Bezeichnung), LCASE(LangText), LCASE(Zusatz1), LCASE(Zusatz2),\n"
    "        LCASE(Zusatz3) FROM tbArtikel WHERE rowid IN (SELECT Zeile FROM temp.vyx_Zeilen);\n"
    "INSERT INTO vyx_ArtikelSuche (vyx_ArtikelSuche, rank) VALUES ('hashsize', 1048576);\n"
    "DELETE FROM vyx_ArtikelSuche_config WHERE k = 'hashsize';\n"
    "INSERT OR IGNORE INTO vyx_ArtikelScanCodes (Teil, Artikel) SELECT piece, row FROM sorted_text_pieces(\n"
    "    (SELECT text_list(rowid, LCASE(ScanCodes)) FROM tbArtikel WHERE rowid IN (SELECT Zeile FROM temp.vyx_Zeilen)\n"
    "        AND length(ScanCodes) >= 8), '#', 8, 16);\n";

} // namespace

bool Vorhanden(ado::Connection &connection, const char *script)
{
    if (connection.backend() != ado::Connection::Backend::Sqlite)
        return false;
    const Teile &teile = teileVon(script);
    try {
        const auto rows = connection.Execute(teile.zaehlen, teile.names);
        return rows && !rows->Eof() && rows->Fields(0).Value().toInt() == int(teile.parts.size());
    } catch (const std::exception &) {
        return false;
    }
}

void Einrichten(ado::Connection &connection, const char *script)
{
    if (connection.backend() != ado::Connection::Backend::Sqlite || Vorhanden(connection, script))
        return;
    ado::TransactionGuard transaction(connection);
    wegnehmen(connection, script);
    connection.executeScript(QString::fromUtf8(script));
    transaction.commit();
}

void Einrichten(ado::Connection &connection, const Struktur &struktur, int schritt,
                const std::function<void(qint64 fertig, qint64 gesamt)> &fortschritt)
{
    if (connection.backend() != ado::Connection::Backend::Sqlite || Vorhanden(connection, struktur.skript))
        return;
    const QString table = QString::fromLatin1(struktur.tabelle);
    ado::TransactionGuard transaction(connection);
    wegnehmen(connection, struktur.skript);
    connection.executeScript(ohneFuellung(struktur.skript));
    const qint64 gesamt = zahl(connection, QStringLiteral("SELECT COUNT(*) FROM main.%1;").arg(table));
    connection.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS temp.vyx_Zeilen (Zeile INTEGER PRIMARY KEY);"));
    qint64 fertig = 0;
    qint64 letzte = 0;
    for (;;) {
        connection.Execute(QStringLiteral("DELETE FROM temp.vyx_Zeilen;"));
        connection.Execute(QStringLiteral("INSERT INTO temp.vyx_Zeilen (Zeile) SELECT rowid FROM main.%1 "
                                          "WHERE rowid > ? ORDER BY rowid LIMIT ?;")
                               .arg(table),
                           {letzte, qMax(schritt, 1)});
        const qint64 zeilen = zahl(connection, QStringLiteral("SELECT COUNT(*) FROM temp.vyx_Zeilen;"));
        if (zeilen == 0)
            break;
        letzte = zahl(connection, QStringLiteral("SELECT max(Zeile) FROM temp.vyx_Zeilen;"));
        connection.executeScript(QString::fromUtf8(struktur.einfuegen));
        fertig += zeilen;
        if (fortschritt)
            fortschritt(fertig, qMax(gesamt, fertig));
    }
    connection.Execute(QStringLiteral("DROP TABLE temp.vyx_Zeilen;"));
    transaction.commit();
}

NeuaufbauGuard::NeuaufbauGuard(ado::Connection &connection, const char *script)
    : m_connection(connection)
    , m_script(script)
{
    if (!Vorhanden(connection, script))
        return;
    wegnehmen(connection, script);
    m_weggenommen = true;
}

void NeuaufbauGuard::Neuaufbauen()
{
    if (!m_weggenommen)
        return;
    m_connection.executeScript(QString::fromUtf8(m_script));
    m_weggenommen = false;
}

const Struktur &ArtikelSuche()
{
    static const Struktur artikel{ArtikelSucheSql, "tbArtikel", ArtikelEntfernen, ArtikelEinfuegen};
    return artikel;
}

SammelPflege::SammelPflege(ado::Connection &connection, const Struktur &struktur)
    : m_connection(connection)
    , m_struktur(struktur)
    , m_ebene(connection.transactionLevel())
{
    if (m_ebene != 1)
        throw platform::Error(5, QStringLiteral("VyxRegeln.SuchStruktur"),
                              QStringLiteral("Die Sammelpflege der Suche muss in der Transaktion des Laufs beginnen, "
                                             "nicht außerhalb einer Transaktion und nicht in einem Sicherungspunkt."));
    if (!Vorhanden(connection, struktur.skript))
        return;
    const QString table = QString::fromLatin1(struktur.tabelle);
    m_letzteZeile = zahl(connection, QStringLiteral("SELECT max(rowid) FROM main.%1;").arg(table));

    const QStringList triggers = triggerAnweisungen(struktur.skript);
    for (const auto &[kind, name] : bestandteile(struktur.skript)) {
        if (kind == QLatin1String("TRIGGER"))
            connection.Execute(QStringLiteral("DROP TRIGGER IF EXISTS main.%1;").arg(name));
    }
    // The noting triggers live in this connection's temporary schema: every other connection
    // and every later write of this one meet the structure's own triggers again.
    const QStringList columns = updateSpalten(triggers);
    const QString noted = QStringLiteral(" ON main.%1 WHEN old.rowid <= %2 BEGIN INSERT OR IGNORE INTO "
                                         "vyx_Zeilen (Zeile) VALUES (old.rowid); END;")
                              .arg(table)
                              .arg(m_letzteZeile);
    connection.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS temp.vyx_Zeilen (Zeile INTEGER PRIMARY KEY);"));
    connection.Execute(QStringLiteral("DELETE FROM temp.vyx_Zeilen;"));
    connection.Execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.vyx_Zeilen_Update;"));
    connection.Execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.vyx_Zeilen_Delete;"));
    connection.Execute(QStringLiteral("CREATE TRIGGER temp.vyx_Zeilen_Update AFTER UPDATE")
                       + (columns.isEmpty() ? QString() : QStringLiteral(" OF ") + columns.join(QStringLiteral(", ")))
                       + noted);
    connection.Execute(QStringLiteral("CREATE TRIGGER temp.vyx_Zeilen_Delete AFTER DELETE") + noted);
    m_aktiv = true;
}

void SammelPflege::Nachfuehren()
{
    if (!m_aktiv)
        return;
    if (m_connection.transactionLevel() != m_ebene)
        throw platform::Error(5, QStringLiteral("VyxRegeln.SuchStruktur"),
                              QStringLiteral("Die Sammelpflege der Suche muss auf der Ebene der Transaktion "
                                             "abschließen, in der sie begonnen hat, nicht in einem Sicherungspunkt."));
    const auto noted = m_connection.Execute(QStringLiteral("SELECT EXISTS (SELECT 1 FROM temp.vyx_Zeilen);"));
    // Rows that were there before the run have structure rows to take out; added ones have none.
    if (noted && !noted->Eof() && noted->Fields(0).Value().toInt() != 0)
        m_connection.executeScript(QString::fromUtf8(m_struktur.entfernen));
    m_connection.Execute(QStringLiteral("INSERT OR IGNORE INTO temp.vyx_Zeilen (Zeile) SELECT rowid FROM main.%1 "
                                        "WHERE rowid > ?;")
                             .arg(QString::fromLatin1(m_struktur.tabelle)),
                         {m_letzteZeile});
    m_connection.executeScript(QString::fromUtf8(m_struktur.einfuegen));
    m_connection.Execute(QStringLiteral("DROP TRIGGER temp.vyx_Zeilen_Update;"));
    m_connection.Execute(QStringLiteral("DROP TRIGGER temp.vyx_Zeilen_Delete;"));
    m_connection.Execute(QStringLiteral("DROP TABLE temp.vyx_Zeilen;"));
    m_connection.executeScript(triggerAnweisungen(m_struktur.skript).join(QLatin1Char('\n')));
    m_aktiv = false;
}

} // namespace VyxRegeln::SuchStruktur
