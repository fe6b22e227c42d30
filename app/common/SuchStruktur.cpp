/*
 * Narrows a LIKE search to candidate rows before the original conditions test them. FesterTeil
 * picks the literal run of a pattern, Trigramme builds a full-text query from such runs, and
 * Eingeschraenkt puts row-id subqueries in front of a finished statement's conditions. The
 * functions keep no state between calls.
 */
#include "SuchStruktur.h"

#include <LowerCase.h>

namespace SuchStruktur {

QString FesterTeil(const QString &pattern)
{
    // Runs measured in characters, as the structures' pieces are.
    QStringView best;
    // Only a strictly longer run replaces the best, so the first of equal runs wins: "%Rot_Wein%"
    // gives "wein", "Rot%Bla" gives "rot".
    qsizetype bestLength = 0;
    qsizetype start = 0;
    qsizetype length = 0;
    // i goes one past the end so that the last run is closed just like one before a wildcard.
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
        // One pattern without a trigram voids the whole query, because the OR of the others would
        // miss its rows.
        if (run.size() < 3)
            return QString();
        QStringList terms;
        // A run "wein" gives the terms "wei" and "ein", which must both occur.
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
    // The parentheses keep an OR among the old conditions from bypassing the row-id test.
    a.sql = sql.left(where) + QStringLiteral(" WHERE rowid IN (") + zeilen.join(QStringLiteral(" UNION "))
            + QStringLiteral(") AND (") + bedingung + QLatin1Char(')') + ende + QLatin1Char(';');
    a.params = zeilenParams;
    a.params.insert(a.params.end(), schlicht.params.begin(), schlicht.params.end());
    return a;
}

} // namespace SuchStruktur
