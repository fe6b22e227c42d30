#pragma once

#include <QString>

// The rights of a user group: one Boolean column of tbRechte per right. The sign-in copies the
// signed-in user's group row into gRechte by these indexes, and every rights test names its
// right by index (for gRechte) and by column (for the grant of frmRechteTemp); one table
// keeps the two in step.
namespace Rechte {

constexpr int Count = 37;

enum Index : int {
    Artikel = 0,
    Kunden = 1,
    Mitarbeiter = 2,
    Lieferanten = 3,
    FirmenDaten = 4,
    SystemRechte = 5,
    ProgrammSetup = 6,
    OPOSSetup = 7,
    VorlagenEdit = 8,
    Auftrag = 9,
    AuftragSimply = 10,   // read at sign-in only where the column exists
    KassenAbschluesse = 11,
    PreisAktionen = 12,
    Gutscheine = 13,
    Berichte = 14,
    WarenEingang = 15,
    KassenJornal = 16,
    XBON = 17,
    ZBON = 18,
    KasseOeffnen = 19,
    Rabatt = 20,
    PosEdit = 21,
    FehlBuchung = 22,
    BelegStorno = 23,
    Einlage = 24,
    Entnahme = 25,
    DivBuchung = 26,
    SWTasten = 27,
    VerkaufsGutschein = 28,
    ListenEinstellung = 29,
    JornalDelete = 30,    // no column: always False after a sign-in
    ArtikelProtokoll = 31,
    GoBDBuchung = 32,
    GoBDExport = 33,
    Inventur = 34,
    InventurSecurity = 35,
    EigenBedarf = 36,
};

// The tbRechte column of a right ("BelegStorno" for BelegStorno); empty for index 30, which
// has no column, and for an index outside 0..36.
QString ColumnName(int index);

// The name of the group whose rights nobody may change or delete, compared in capitals.
inline constexpr char AdministratorGruppe[] = "Administratoren";
bool IsAdministratorGruppe(const QString &gruppe);

} // namespace Rechte
