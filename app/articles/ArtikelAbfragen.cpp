#include "ArtikelAbfragen.h"

#include "ArtikelSuchIndex.h"

#include "common/SuchStruktur.h"

#include <Connection.h>

#include <QStringList>

#include <algorithm>

namespace ArtikelAbfragen {

namespace {

const QString Sortierung = QStringLiteral(" ORDER BY Bezeichnung, Zusatz1, Zusatz2, Zusatz3 ASC");
// The length from which a code or term is looked for in the scan codes.
constexpr qsizetype ScanCodeLaenge = 8;
// The longest piece of the scan codes the structure keeps.
constexpr qsizetype ScanCodeTeilLaenge = 16;

QString scanMuster(const QString &code)
{
    return QLatin1Char('%') + code + QLatin1Char('%');
}

// The key of the scan-code pieces under which every article lies whose scan codes the pattern
// can match: the first sixteen characters of the pattern's longest run, lower-cased as the
// pieces are. Empty where the pieces cannot say: a run shorter than a piece's eight characters
// or one that reaches over a "#", and one with a character beyond the 16-bit range, whose
// lengths here (UTF-16 units) are not the pieces' lengths (characters).
QString scanCodeSchluessel(const QString &pattern)
{
    const QString run = SuchStruktur::FesterTeil(pattern);
    if (run.size() < ScanCodeLaenge || run.contains(QLatin1Char('#'))
        || std::any_of(run.cbegin(), run.cend(), [](QChar c) { return c.isSurrogate(); }))
        return QString();
    return run.left(ScanCodeTeilLaenge);
}

// The rows of the articles whose scan codes the pattern can match, through the scan-code pieces:
// every piece that begins with the key lies in the range from the key up to the key followed by
// the highest character (the pieces compare byte by byte, UTF-8 keeps the order of the
// characters). False where the pieces cannot say.
bool ueberScanCodes(const QString &pattern, QStringList &zeilen, ado::ParameterList &params)
{
    const QString schluessel = scanCodeSchluessel(pattern);
    if (schluessel.isEmpty())
        return false;
    zeilen << QStringLiteral("SELECT Artikel FROM %1 WHERE Teil >= ? AND Teil < ?")
                  .arg(QLatin1String(ArtikelSuchIndex::ScanCodeTabelle));
    params.push_back(schluessel);
    params.push_back(schluessel + QString::fromUcs4(U"\U0010FFFF", 1));
    return true;
}

// The rows found through the equality columns, the scan-code pieces (for a term of eight
// characters or more) and the full-text query, checked with the plain statement's conditions;
// the plain statement where the patterns hold no run long enough to narrow the rows, or where
// the scan-code pieces cannot say (the full-text texts leave the scan codes out).
Abfrage eingeschraenkt(const Abfrage &schlicht, const QStringList &gleich, const QString &wert,
                       const QStringList &muster)
{
    QStringList zeilen;
    ado::ParameterList params;
    for (const QString &spalte : gleich) {
        zeilen << QStringLiteral("SELECT rowid FROM tbArtikel WHERE %1 = ?").arg(spalte);
        params.push_back(wert);
    }
    if (wert.size() >= ScanCodeLaenge && !ueberScanCodes(scanMuster(wert), zeilen, params))
        return schlicht;
    if (!muster.isEmpty()) {
        const QString query = SuchStruktur::Trigramme(muster);
        if (query.isEmpty())
            return schlicht;
        zeilen << QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH ?").arg(QLatin1String(ArtikelSuchIndex::Tabelle));
        params.push_back(query);
    }
    return SuchStruktur::Eingeschraenkt(schlicht, zeilen, params);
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
    const Abfrage schlicht = NachCodeSchlicht(code, sortiert);
    // Equality alone goes through the keys of EAN and PLU as it stands.
    if (code.size() < ScanCodeLaenge || !ArtikelSuchIndex::Vorhanden(connection))
        return schlicht;
    return eingeschraenkt(schlicht, {QStringLiteral("EAN"), QStringLiteral("PLU")}, code, {});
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
    return eingeschraenkt(schlicht, {QStringLiteral("EAN"), QStringLiteral("PLU"), QStringLiteral("Konto")}, term,
                          {term + wildCard, wildCard + term + wildCard});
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
