/*
 * Builds the two companies the transfer tests work on and turns databases and folders into lists
 * of text that can be compared whole. makeSource and makeTarget go the same way: company from the
 * templates, open, upgrade step by step, insert rows, write files. Both work through the same
 * globals (gConnection, gDatabasePath, gFirmenDaten), so the source is made first and closed
 * again, and the target is made last and stays open. After that the source is reached through
 * sourceFolder alone.
 */
#include "TransferFixture.h"

#include "common/Globals.h"
#include "startup/CompanyDatabases.h"
#include "startup/SchemaUpgrade.h"

#include <Connection.h>
#include <Recordset.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <iterator>
#include <stdexcept>

namespace transfertest {

namespace {

// Rows that show the copies' rules: an apostrophe and umlauts, Null in each kind of column,
// a head with a Null flag, a fractional customer discount, a sold serial number, a red quick
// key and group, a voucher at 19 %, a group restricted to offers and orders, a weighed
// article with scan codes, an open and a finished closing, heads and lines around the period
// 01.03.2026 to 31.03.2026.
const char *const SourceRows = R"(
DELETE FROM tbRechte; DELETE FROM tbPersonal; DELETE FROM tbLieferanten; DELETE FROM tbGutscheine;
DELETE FROM tbArtikel; DELETE FROM tbArtikelLieferanten; DELETE FROM tbArtikelSerienNummern;
DELETE FROM tbZahlArten; DELETE FROM tbKunden; DELETE FROM tbKundenAnsprechPartner;
DELETE FROM tbKundenLieferAdressen; DELETE FROM tbKundenNotiz; DELETE FROM tbBerichte; DELETE FROM tbMahnTexte;
DELETE FROM tbTextBausteine; DELETE FROM tbShortCutGroup; DELETE FROM tbShortCut; DELETE FROM tbDatevKonten;
DELETE FROM tbKassenAbschluss; DELETE FROM tbBuchung; DELETE FROM tbBuchungDetail;
INSERT INTO tbRechte (Bezeichnung, Artikel, ProgrammSetup, Auftrag, AuftragSimply) VALUES ('Administratoren', -1, -1, -1, 0);
INSERT INTO tbRechte (Bezeichnung, Artikel, Auftrag, AuftragSimply) VALUES ('Büro', 0, -1, -1);
INSERT INTO tbPersonal (PersonalNr, Anrede, Name, Vorname, Geburtstag, IsGesperrt, UserGruppe, LoginName, PIN, IsAdmin)
    VALUES (7, 'Herr', 'O''Brien', 'Jürgen', '1980-05-17', 0, 'Administratoren', 'jürgen', '4711', -1);
INSERT INTO tbPersonal (PersonalNr, Name, UserGruppe, LoginName, PIN, IsAdmin)
    VALUES (8, 'Weiß', 'Büro', 'grete', NULL, 0);
INSERT INTO tbLieferanten (LieferantNr, KundenNr, Firma, Ort) VALUES (30, 'K-1', 'Müller & Söhne', 'Köln');
INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (31, NULL);
INSERT INTO tbGutscheine (GutscheinID, PersonalNr, PersonalName, Bezeichnung, Datum, Betrag, IsGesperrt)
    VALUES (900, 7, 'jürgen', 'Einzweck 19 %', '2026-02-01', 25.5, 0);
INSERT INTO tbGutscheine (GutscheinID, Datum, Betrag) VALUES (901, '2026-02-02', NULL);
INSERT INTO tbArtikel (EAN, Bezeichnung, WarenGruppe, SteuerSatz, VKPreis1, SollBestand, IstBestand, IsWiegeWare, IsLager)
    VALUES ('4000000000017', 'Käse vom Stück', 'Feinkost', 7, 1.99, 3, 5.5, -1, -1);
INSERT INTO tbArtikel (EAN, Bezeichnung, VKPreis1, IstBestand) VALUES ('4000000000024', 'Brot''s Bestes', NULL, 2);
INSERT INTO tbArtikelLieferanten (ID, LieferantNr, EAN, BestellNr, EKPreis, LieferZeit) VALUES (70, 30, '4000000000017', 'B-1', 1.2, 3);
INSERT INTO tbArtikelSerienNummern (ID, EAN, ArtikelSN, ErfDatum, VKDatum, BelegTyp, BelegNr)
    VALUES (80, '4000000000017', 'SN-1', '2026-01-05', '2026-02-10', 'BN', 12);
INSERT INTO tbZahlArten (ZahlArt, ZahlungsBedingung) VALUES ('Bar', NULL);
INSERT INTO tbZahlArten (ZahlArt, ZahlungsBedingung) VALUES ('Überweisung', 'Zahlbar in 14 Tagen');
INSERT INTO tbKunden (KundenNr, Name, Vorname, Ort, Geburtstag, Rabatt, IsSteuerBar, IsGesperrt)
    VALUES (100, 'Schäfer', 'Anne-Marie', 'Düsseldorf', NULL, 2.5, -1, 0);
INSERT INTO tbKunden (KundenNr, Name) VALUES (101, NULL);
INSERT INTO tbKundenAnsprechPartner (ID, KundenNr, AnsprechPartner, Telefon) VALUES (55, 100, 'Frau Groß', NULL);
INSERT INTO tbKundenLieferAdressen (ID, KundenNr, Name, Ort) VALUES (56, 100, 'Lager', 'Neuss');
INSERT INTO tbKundenNotiz (NotizID, KundenNr, Datum, Zeit, PersonalNr, PersonalName, Notiz)
    VALUES (57, 100, '2026-02-03', '10:15:00', 7, 'jürgen', 'Ruft zurück');
INSERT INTO tbBerichte (BerichtID, Name, Beschreibung, SQLCode) VALUES (58, 'Umsatz', NULL, 'SELECT 1');
INSERT INTO tbMahnTexte (ID, Titel, MahnText, MahnSchlusstext) VALUES (1, 'Erinnerung', 'Bitte zahlen', NULL);
INSERT INTO tbMahnTexte (ID, Titel, MahnText, MahnSchlusstext) VALUES (3, 'Letzte Mahnung', 'Jetzt', 'Gruß');
INSERT INTO tbTextBausteine (ID, Name, LangText) VALUES (59, 'Gruß', 'Mit freundlichen Grüßen');
INSERT INTO tbShortCutGroup (IndexID, Bezeichnung, IsDefaultColor, BackColor, ForeColor) VALUES (4, 'Getränke', 0, 255, 65535);
INSERT INTO tbShortCut (ID, GroupID, IndexID, Bezeichnung, Value, IsDefaultColor, BackColor, ForeColor)
    VALUES (60, 4, 2, 'Wasser', '4000000000024', 0, 255, 65535);
INSERT INTO tbDatevKonten (KontoID, Bezeichnung, ErtragKonto, SachKonto, GegenKonto, KostenStelle)
    VALUES (8400, 'Erlöse 19 %', '8400', NULL, '1000', '');
INSERT INTO tbKassenAbschluss (AbschlussID, IsAbschluss, Maschine, PersonalNr, PersonalName, StartDatum, StartZeit,
    EndDatum, EndZeit, WechselGeld, SollBestand, IstBestand)
    VALUES (19, -1, 'KASSE 1', 7, 'jürgen', '2026-02-28', '08:00:00', '2026-02-28', '20:00:00', 100, 150, 150);
INSERT INTO tbKassenAbschluss (AbschlussID, IsAbschluss, Maschine, PersonalNr, PersonalName, StartDatum, StartZeit,
    EndDatum, EndZeit, WechselGeld, SollBestand, IstBestand)
    VALUES (20, -1, 'KASSE 1', 7, 'jürgen', '2026-03-01', '08:00:00', '2026-03-01', '20:00:00', 100, 212.4, 212.4);
INSERT INTO tbKassenAbschluss (AbschlussID, IsAbschluss, Maschine, PersonalNr, PersonalName, StartDatum, StartZeit,
    EndDatum, EndZeit, WechselGeld, SollBestand)
    VALUES (21, 0, 'KASSE 1', 7, 'jürgen', '2026-03-31', '08:00:00', NULL, NULL, 100, 99.9);
INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, Datum, Zeit, PersonalNr, PersonalName, Maschine, KundenNr, Name,
    KundenRabatt, IsSteuerBar, Brutto, Netto, Ust, Gegeben, RueckGeld, ZahlArt, IsVerbucht, AbschlussID, IsStorniert,
    IsGedruckt)
    VALUES (49, 1, 'BN', '2026-02-28', '12:00:00', 7, 'jürgen', 'KASSE 1', 0, 'vorher', 0, -1, 5, 4.2, 0.8, 5, 0, 'Bar',
            -1, 19, 0, -1);
INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, Datum, Zeit, PersonalNr, PersonalName, Maschine, KundenNr, Name,
    KundenRabatt, IsSteuerBar, Brutto, Netto, Ust, Gegeben, RueckGeld, ZahlArt, IsVerbucht, AbschlussID, IsStorniert,
    IsGedruckt, LieferDatum)
    VALUES (50, 2, 'BN', '2026-03-01', '09:30:00', 7, 'jürgen', 'KASSE 1', 100, NULL, 2.5, -1, 10.7, 10, 0.7, 20, 9.3,
            'Bar', -1, 20, NULL, -1, NULL);
INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, Datum, Zeit, PersonalNr, PersonalName, Maschine, KundenNr, Name,
    KundenRabatt, IsSteuerBar, Brutto, Netto, Ust, Gegeben, RueckGeld, ZahlArt, IsVerbucht, AbschlussID, IsStorniert,
    IsGedruckt)
    VALUES (51, 5, 'BN', '2026-03-31 18:30:00', '18:30:00', 8, 'grete', 'KASSE 1', 0, 'Laufkunde', 0, -1, 1.99, 1.86,
            0.13, 2, 0.01, 'Bar', -1, 21, 0, -1);
INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, Datum, Zeit, PersonalNr, PersonalName, Maschine, KundenNr, Name,
    KundenRabatt, IsSteuerBar, Brutto, Netto, Ust, Gegeben, RueckGeld, ZahlArt, IsVerbucht, AbschlussID, IsStorniert,
    IsGedruckt)
    VALUES (52, 9, 'BN', '2026-04-01', '08:00:00', 8, 'grete', 'KASSE 1', 0, 'danach', 0, -1, 3, 2.8, 0.2, 3, 0, 'Bar',
            -1, 21, 0, -1);
INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, Datum, Zeit, PersonalNr, Name, IsSteuerBar, IsVerbucht,
    IsStorniert, IsGedruckt)
    VALUES (53, 3, 'RE', '2026-03-10', '10:00:00', 7, 'Rechnung', -1, 0, 0, 0);
INSERT INTO tbBuchungDetail (ID, BuchungID, Datum, Zeit, Pos, EAN, Bezeichnung, Menge, EinzelPreisBrutto, GesamtPreisBrutto)
    VALUES (200, 49, '2026-02-28', '12:00:00', 1, '4000000000024', 'Brot', 1, 5, 5);
INSERT INTO tbBuchungDetail (ID, BuchungID, Datum, Zeit, Pos, EAN, Bezeichnung, Menge, EinzelPreisBrutto, GesamtPreisBrutto)
    VALUES (201, 50, '2026-03-01', '09:30:00', 2, '4000000000017', 'Käse', 0.5, 19.9, 9.95);
INSERT INTO tbBuchungDetail (ID, BuchungID, Datum, Zeit, Pos, EAN, Bezeichnung, Menge, EinzelPreisBrutto, GesamtPreisBrutto)
    VALUES (202, 50, '2026-04-05', '11:00:00', 1, '4000000000024', 'nachgetragen', 1, 0.75, 0.75);
INSERT INTO tbBuchungDetail (ID, BuchungID, Datum, Zeit, Pos, EAN, Bezeichnung, Menge, EinzelPreisBrutto, GesamtPreisBrutto)
    VALUES (203, 51, '2026-03-31', '18:30:00', 1, '4000000000017', 'Käse', 0.1, 19.9, 1.99);
INSERT INTO tbBuchungDetail (ID, BuchungID, Datum, Zeit, Pos, EAN, Bezeichnung, Menge, EinzelPreisBrutto, GesamtPreisBrutto)
    VALUES (204, 52, '2026-03-15', '08:00:00', 1, '4000000000024', 'Kopf außerhalb', 1, 3, 3);
)";

// Run from version 11 on. A source of version 10 goes without these codes, and its article then
// arrives with ScanCodes NULL. The two codes stand in one text, parted by a semicolon.
const char *const SourceRowsFrom11 = R"(
UPDATE tbArtikel SET ScanCodes='2100000000012;2100000000029' WHERE EAN='4000000000017';
)";

// Run from version 13 on. The transaction number 5000000000 is above 4294967295, the largest
// unsigned 32-bit value, so a copy through a 32-bit number would show. The Null in
// TSE_SignaturCount is there to arrive as 0.
const char *const SourceRowsFrom13 = R"(
UPDATE tbBuchung SET TSE_SerienNummer='SER-1', TSE_Signatur='sig==', TSE_ZeitFormat='utcTime',
    TSE_HashAlgorithmus='ecdsa-plain-SHA384', TSE_PublicKey='pub', TSE_Start='2026-03-01T09:30:00',
    TSE_Stop='2026-03-01T09:30:02', TSE_TransaktionNummer=5000000000, TSE_SignaturCount=NULL WHERE BuchungID=50;
UPDATE tbGutscheine SET SteuerSatz=19 WHERE GutscheinID=900;
)";

// The current company's own rows, which a run replaces.
const char *const TargetRows = R"(
INSERT INTO tbPersonal (PersonalNr, Name, UserGruppe, LoginName, PIN, IsAdmin) VALUES (1, 'Alt', 'Administratoren', 'alt', '1', -1);
INSERT INTO tbArtikel (EAN, Bezeichnung, IstBestand) VALUES ('9000000000001', 'Altbestand', 4);
INSERT INTO tbKunden (KundenNr, Name) VALUES (1, 'Altkunde');
)";

// Runs the schema steps from 9 up to the given version in order, on the company that is open.
// Version 13 runs steps[0] to steps[4], that is SP9 to SP13; a version below 9 runs none. The
// version must not be above SchemaVersion::Current, as the array ends there.
void upgradeTo(int version)
{
    using namespace mdlDezuzorurodu50;
    bool (*const steps[])() = {ModifiedDBStrukturSP9,  ModifiedDBStrukturSP10, ModifiedDBStrukturSP11,
                               ModifiedDBStrukturSP12, ModifiedDBStrukturSP13, ModifiedDBStrukturSP14,
                               ModifiedDBStrukturSP15, ModifiedDBStrukturSP16};
    // Eight steps fit a current version of 16 (16 - 8 = 8). When Current is raised without a new
    // entry above, the build stops here instead of the loop reading past the array.
    static_assert(std::size(steps) == SchemaVersion::Current - 8);
    for (int v = 9; v <= version; ++v) {
        // A step reports failure by returning false. The exception ends the test at once, so that
        // no rows go into a half upgraded schema.
        if (!steps[v - 9]())
            throw std::runtime_error("schema step failed");
    }
}

// Closes the company row before the databases, because the recordset reads through the connection
// that CloseDatabases takes away. Without an open row only the databases are closed.
void closeCompany()
{
    if (gFirmenDaten) {
        gFirmenDaten->Close();
        gFirmenDaten.reset();
    }
    mdlDezuzorurodu50::CloseDatabases();
}

} // namespace

TransferTest::TransferTest() = default;

TransferTest::~TransferTest() = default;

// Needs no company open beforehand and leaves none open. The rows go in after the upgrade, since
// the scripts name columns that depend on the version.
QString TransferTest::makeSource(const QString &name, int version)
{
    makeCompanyFromTemplates(name);
    openCompanyDatabases();
    openCompanyRow(true);
    upgradeTo(version);
    // The script holds umlauts and "ß" as UTF-8; read as Latin-1, each of them would arrive as two
    // wrong characters.
    gConnection->executeScript(QString::fromUtf8(SourceRows));
    if (version >= 11)
        gConnection->executeScript(QString::fromUtf8(SourceRowsFrom11));
    if (version >= 13)
        gConnection->executeScript(QString::fromUtf8(SourceRowsFrom13));
    // Kept in a member because makeTarget moves gDatabasePath on to the target company.
    sourceFolder = gDatabasePath;
    // The source must be closed before the tests take the hash of its file or change it from the
    // sqlite3 shell.
    closeCompany();
    // The picture files carry the keys of rows above: article 4000000000017, staff member 7 and
    // customer 100. Their bytes differ from the target's files, so an exchange shows in the
    // hashes.
    writeFile(sourceFolder + "Formulare/Rechnung/Rechnung.lst", "{\"quelle\": \"Rechnung\"}");
    writeFile(sourceFolder + "Formulare/Etikett.lbl", "{\"quelle\": \"Etikett\"}");
    writeFile(sourceFolder + "PictureArtikel/4000000000017.jpg", "käse");
    writeFile(sourceFolder + "PicturePersonal/7.png", "jürgen");
    writeFile(sourceFolder + "PictureKunden/100.bmp", "schäfer");
    return sourceFolder;
}

// Has to come after makeSource, since it leaves its company open and the path globals set to it,
// which the dialog and the checks then use.
void TransferTest::makeTarget(const QString &name)
{
    makeCompanyFromTemplates(name);
    openCompanyDatabases();
    openCompanyRow(true);
    upgradeTo(mdlDezuzorurodu50::SchemaVersion::Current);
    gConnection->executeScript(QString::fromUtf8(TargetRows));
    // The row was opened before the schema steps ran, so it is read again to match the upgraded
    // table.
    gFirmenDaten->Requery();
    gFirmenName = name;
    // The four folder globals are set here by hand from gDatabasePath. They end in "/", because
    // file names are simply appended to them.
    gFormularPath = gDatabasePath + "Formulare/";
    gPictureArtikelPath = gDatabasePath + "PictureArtikel/";
    gPictureKundenPath = gDatabasePath + "PictureKunden/";
    gPicturePersonalPath = gDatabasePath + "PicturePersonal/";
    // These files belong to the target's own rows (article 9000000000001, customer 1, staff member
    // 1) and must be gone or untouched after a run, depending on the test.
    writeFile(gFormularPath + "Rechnung/Alt.lst", "{\"ziel\": 1}");
    writeFile(gPictureArtikelPath + "9000000000001.jpg", "alt");
    writeFile(gPictureKundenPath + "1.bmp", "alt");
    writeFile(gPicturePersonalPath + "1.png", "alt");
}

// The folder must end in "/", since the file name is appended as it is.
QString TransferTest::mainDatabase(const QString &databaseFolder)
{
    return databaseFolder + QLatin1String(mdlDezuzorurodu50::DatabaseFiles::Main);
}

// A file that cannot be opened gives an empty hash and no error, so folderContent lists it as
// "name=" with nothing behind it.
QByteArray TransferTest::fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads from the device to its end, so a large file need not be held in memory as a whole.
    hash.addData(&file);
    return hash.result().toHex();
}

// Takes the table names from the database itself, so tables that a schema step or a search
// structure adds are compared too. SQLite's internal tables are left out. Triggers and indexes do
// not show in the result.
QStringList TransferTest::dump(const QString &database)
{
    QStringList lines;
    const QStringList tables = startuptest::sqliteShell(
        database, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name;", true);
    for (const QString &table : tables) {
        // The heading makes an empty table visible and keeps equal rows of two tables apart.
        lines << "== " + table;
        // Sorted by the first column, so that rows with different keys come in the same order
        // however they were written.
        lines << startuptest::sqliteShell(database, "SELECT * FROM \"" + table + "\" ORDER BY 1;", true);
    }
    return lines;
}

// Paths are relative to the folder, so two folders in different places give equal lists when their
// files are equal. Folders without files do not show, and a missing folder gives an empty list.
QStringList TransferTest::folderContent(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries << QDir(folder).relativeFilePath(path) + "=" + QString::fromLatin1(fileHash(path));
    }
    // The iterator promises no order, so two equal folders could give different lists without
    // this.
    entries.sort();
    return entries;
}

// Replaces a file that is already there and makes the folders above it. A short write throws as
// well, so a test does not go on with half a file.
void TransferTest::writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace transfertest
