#include "Rechte.h"

#include <array>

namespace Rechte {

namespace {

constexpr std::array<const char *, Count> Columns = {
    "Artikel",           "Kunden",          "Mitarbeiter",      "Lieferanten",   "FirmenDaten",
    "SystemRechte",      "ProgrammSetup",   "OPOSSetup",        "VorlagenEdit",  "Auftrag",
    "AuftragSimply",     "KassenAbschluesse", "PreisAktionen",  "Gutscheine",    "Berichte",
    "WarenEingang",      "KassenJornal",    "XBON",             "ZBON",          "KasseOeffnen",
    "Rabatt",            "PosEdit",         "FehlBuchung",      "BelegStorno",   "Einlage",
    "Entnahme",          "DivBuchung",      "SWTasten",         "VerkaufsGutschein", "ListenEinstellung",
    "",                  "ArtikelProtokoll", "GoBDBuchung",     "GoBDExport",    "Inventur",
    "InventurSecurity",  "EigenBedarf",
};

} // namespace

QString ColumnName(int index)
{
    if (index < 0 || index >= Count)
        return QString();
    return QString::fromLatin1(Columns[std::size_t(index)]);
}

bool IsAdministratorGruppe(const QString &gruppe)
{
    return gruppe.toUpper() == QString::fromLatin1(AdministratorGruppe).toUpper();
}

} // namespace Rechte
