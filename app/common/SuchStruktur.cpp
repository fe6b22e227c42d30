#include "SuchStruktur.h"

#include <Connection.h>
#include <Field.h>
#include <LowerCase.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QRegularExpression>

#include <utility>
#include <vector>

namespace SuchStruktur {

namespace {

// The objects a script creates, as DROP names their kinds, in the order they are removed:
// triggers before what they write into, views before their tables.
std::vector<std::pair<QString, QString>> bestandteile(const char *script)
{
    static const QRegularExpression create(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+|VIRTUAL\\s+)?(TABLE|VIEW|TRIGGER|INDEX)\\s+(\\w+)"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    std::vector<std::pair<QString, QString>> parts;
    for (const char *kind : {"TRIGGER", "VIEW", "TABLE", "INDEX"}) {
        auto it = create.globalMatch(QString::fromUtf8(script));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(1).toUpper() == QLatin1String(kind))
                parts.emplace_back(QString::fromLatin1(kind), m.captured(2));
        }
    }
    return parts;
}

// Removes every part of the script's structure that stands.
void wegnehmen(ado::Connection &connection, const char *script)
{
    for (const auto &[kind, name] : bestandteile(script))
        connection.Execute(QStringLiteral("DROP %1 IF EXISTS %2;").arg(kind, name));
}

} // namespace

bool Vorhanden(ado::Connection &connection, const char *script)
{
    if (connection.backend() != ado::Connection::Backend::Sqlite)
        return false;
    const auto parts = bestandteile(script);
    QStringList marks;
    ado::ParameterList names;
    for (const auto &part : parts) {
        marks << QStringLiteral("?");
        names.push_back(part.second);
    }
    try {
        const auto rows = connection.Execute(
            QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN (%1);").arg(marks.join(QLatin1Char(','))),
            names);
        return rows && !rows->Eof() && rows->Fields(0).Value().toInt() == int(parts.size());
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

QString FesterTeil(const QString &pattern)
{
    // Runs measured in characters, as the structures' pieces are.
    QStringView best;
    qsizetype bestLength = 0;
    qsizetype start = 0;
    qsizetype length = 0;
    for (qsizetype i = 0; i <= pattern.size(); ++i) {
        const bool ends = i == pattern.size() || pattern[i] == QLatin1Char('%') || pattern[i] == QLatin1Char('_');
        if (!ends) {
            length += !pattern[i].isLowSurrogate();
            continue;
        }
        if (length > bestLength) {
            best = QStringView(pattern).mid(start, i - start);
            bestLength = length;
        }
        start = i + 1;
        length = 0;
    }
    return ado::LowerCase(best);
}

QString Trigramme(const QStringList &patterns)
{
    QStringList queries;
    for (const QString &pattern : patterns) {
        const QList<uint> run = FesterTeil(pattern).toUcs4();
        if (run.size() < 3)
            return QString();
        QStringList terms;
        for (qsizetype i = 0; i + 3 <= run.size(); ++i) {
            QString trigram = QString::fromUcs4(reinterpret_cast<const char32_t *>(run.constData() + i), 3);
            trigram.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            terms << QLatin1Char('"') + trigram + QLatin1Char('"');
        }
        terms.removeDuplicates();
        queries << QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    queries.removeDuplicates();
    return queries.join(QStringLiteral(" OR "));
}

Abfrage Eingeschraenkt(const Abfrage &schlicht, const QStringList &zeilen, const ado::ParameterList &zeilenParams)
{
    const QString &sql = schlicht.sql;
    const qsizetype where = sql.indexOf(QLatin1String(" WHERE "));
    qsizetype order = sql.lastIndexOf(QLatin1String(" ORDER BY "));
    QString ende;
    if (order < 0) {
        order = sql.endsWith(QLatin1Char(';')) ? sql.size() - 1 : sql.size();
    } else {
        ende = sql.mid(order);
        if (ende.endsWith(QLatin1Char(';')))
            ende.chop(1);
    }
    const QString bedingung = sql.mid(where + 7, order - where - 7);
    Abfrage a;
    a.sql = sql.left(where) + QStringLiteral(" WHERE rowid IN (") + zeilen.join(QStringLiteral(" UNION "))
            + QStringLiteral(") AND (") + bedingung + QLatin1Char(')') + ende + QLatin1Char(';');
    a.params = zeilenParams;
    a.params.insert(a.params.end(), schlicht.params.begin(), schlicht.params.end());
    return a;
}

} // namespace SuchStruktur
