#include "ArtikelAbfragen.h"

#include "ArtikelSuchIndex.h"

#include <Connection.h>

#include <QStringList>

#include <algorithm>

namespace ArtikelAbfragen {

namespace {

const QString Sortierung = QStringLiteral(" ORDER BY Bezeichnung, Zusatz1, Zusatz2, Zusatz3 ASC");
// The length from which a code or term is looked for in the scan codes.
constexpr qsizetype ScanCodeLaenge = 8;

// The longest run of a LIKE pattern without wildcards ('%' any run, '_' one character),
// lower-cased as the search texts are stored, in code points. Every text the pattern matches
// holds it.
QList<char32_t> festerTeil(const QString &pattern)
{
    QList<char32_t> best;
    QList<char32_t> current;
    const QList<uint> codePoints = pattern.toUcs4();
    for (const uint cp : codePoints) {
        if (cp == '%' || cp == '_') {
            if (current.size() > best.size())
                best = current;
            current.clear();
            continue;
        }
        // One UTF-16 unit at a time, as the database's lower-casing of the stored texts does.
        char32_t lower = cp;
        if (cp < 0x10000)
            lower = QChar(char16_t(cp)).toLower().unicode();
        current.append(lower);
    }
    if (current.size() > best.size())
        best = current;
    return best;
}

// The full-text query for rows holding every trigram of the run; empty when the run has fewer
// than three characters (it cannot narrow the rows).
QString trigramme(const QList<char32_t> &run)
{
    if (run.size() < 3)
        return QString();
    QStringList terms;
    for (qsizetype i = 0; i + 3 <= run.size(); ++i) {
        QString trigram = QString::fromUcs4(run.constData() + i, 3);
        trigram.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        terms << QLatin1Char('"') + trigram + QLatin1Char('"');
    }
    terms.removeDuplicates();
    return QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

// The full-text query that finds every row one of the patterns matches; empty when a pattern
// holds no run long enough to narrow the rows.
QString volltext(const QStringList &patterns)
{
    QStringList queries;
    for (const QString &pattern : patterns) {
        const QString query = trigramme(festerTeil(pattern));
        if (query.isEmpty())
            return QString();
        queries << query;
    }
    queries.removeDuplicates();
    return queries.join(QStringLiteral(" OR "));
}

// The indexed form: the rows found through the equality columns and the full-text query,
// checked with the plain statement's conditions.
Abfrage eingeschraenkt(const QStringList &gleich, const QString &gleichWert,
                       const QString &query, const QString &bedingung, const ado::ParameterList &bedingungParams,
                       const QString &ende)
{
    Abfrage a;
    QStringList teile;
    for (const QString &spalte : gleich) {
        teile << QStringLiteral("SELECT rowid FROM tbArtikel WHERE %1 = ?").arg(spalte);
        a.params.push_back(gleichWert);
    }
    teile << QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH ?").arg(QLatin1String(ArtikelSuchIndex::Tabelle));
    a.params.push_back(query);
    a.sql = QStringLiteral("SELECT * FROM tbArtikel WHERE rowid IN (") + teile.join(QStringLiteral(" UNION "))
            + QStringLiteral(") AND (") + bedingung + QLatin1Char(')') + ende + QLatin1Char(';');
    a.params.insert(a.params.end(), bedingungParams.begin(), bedingungParams.end());
    return a;
}

QString scanMuster(const QString &code)
{
    return QLatin1Char('%') + code + QLatin1Char('%');
}

} // namespace

Abfrage NachCodeSchlicht(const QString &code, bool sortiert)
{
    Abfrage a;
    a.sql = QStringLiteral("SELECT * FROM tbArtikel WHERE EAN = ? OR PLU = ?");
    a.params = {code, code};
    if (code.size() >= ScanCodeLaenge) {
        a.sql += QStringLiteral(" OR ScanCodes LIKE ?");
        a.params.push_back(scanMuster(code));
    }
    a.sql += (sortiert ? Sortierung : QString()) + QLatin1Char(';');
    return a;
}

Abfrage NachCode(ado::Connection &connection, const QString &code, bool sortiert)
{
    // Equality alone goes through the keys of EAN and PLU as it stands.
    if (code.size() < ScanCodeLaenge || !ArtikelSuchIndex::Vorhanden(connection))
        return NachCodeSchlicht(code, sortiert);
    const QString query = volltext({scanMuster(code)});
    if (query.isEmpty())
        return NachCodeSchlicht(code, sortiert);
    const Abfrage schlicht = NachCodeSchlicht(code, sortiert);
    return eingeschraenkt({QStringLiteral("EAN"), QStringLiteral("PLU")}, code, query,
                          QStringLiteral("EAN = ? OR PLU = ? OR ScanCodes LIKE ?"), schlicht.params,
                          sortiert ? Sortierung : QString());
}

Abfrage NachSuchbegriffSchlicht(const QString &term, const QString &wildCard)
{
    Abfrage a;
    const QString enthaelt = wildCard + term + wildCard;
    QStringList bedingungen{QStringLiteral("EAN = ?"), QStringLiteral("PLU = ?")};
    a.params = {term, term};
    if (term.size() >= ScanCodeLaenge) {
        bedingungen << QStringLiteral("ScanCodes LIKE ?");
        a.params.push_back(scanMuster(term));
    }
    bedingungen << QStringLiteral("Konto = ?") << QStringLiteral("WarenGruppe LIKE ?");
    a.params.push_back(term);
    a.params.push_back(term + wildCard);
    for (const char *spalte : {"Bezeichnung", "LangText", "Zusatz1", "Zusatz2", "Zusatz3"}) {
        bedingungen << QString::fromLatin1(spalte) + QStringLiteral(" LIKE ?");
        a.params.push_back(enthaelt);
    }
    a.sql = QStringLiteral("SELECT * FROM tbArtikel WHERE ") + bedingungen.join(QStringLiteral(" OR ")) + Sortierung
            + QLatin1Char(';');
    return a;
}

Abfrage NachSuchbegriff(ado::Connection &connection, const QString &term, const QString &wildCard)
{
    const Abfrage schlicht = NachSuchbegriffSchlicht(term, wildCard);
    if (!ArtikelSuchIndex::Vorhanden(connection))
        return schlicht;
    QStringList muster{term + wildCard, wildCard + term + wildCard};
    if (term.size() >= ScanCodeLaenge)
        muster << scanMuster(term);
    const QString query = volltext(muster);
    if (query.isEmpty())
        return schlicht;
    // The plain statement's conditions, without its ORDER BY.
    QString bedingung = schlicht.sql;
    bedingung.remove(0, QStringLiteral("SELECT * FROM tbArtikel WHERE ").size());
    bedingung.chop(Sortierung.size() + 1);
    return eingeschraenkt({QStringLiteral("EAN"), QStringLiteral("PLU"), QStringLiteral("Konto")}, term, query,
                          bedingung, schlicht.params, Sortierung);
}

Abfrage PreisCodeArtikelSchlicht()
{
    return {QStringLiteral("SELECT * FROM tbArtikel WHERE EAN LIKE '@@%' ORDER BY EAN ASC;"), {}};
}

Abfrage PreisCodeArtikel(ado::Connection &connection)
{
    if (connection.backend() != ado::Connection::Backend::Sqlite)
        return PreisCodeArtikelSchlicht();
    // In the order of the key on EAN every code that begins with "@@" lies from "@@" on and
    // before "@A" (which the collation compares as "@a"); LIKE then keeps exactly those.
    return {QStringLiteral("SELECT * FROM tbArtikel WHERE EAN >= '@@' AND EAN < '@A' AND EAN LIKE '@@%' "
                           "ORDER BY EAN ASC;"),
            {}};
}

} // namespace ArtikelAbfragen
