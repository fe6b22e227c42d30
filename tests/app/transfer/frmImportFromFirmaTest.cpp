/*
 * Drives the import dialog through its named controls and checks what it leaves in the current
 * company, in the source and on its own pages. A test makes the source and then the target,
 * chooses source and options, calls cmdOK_Click and reads the result mostly from the database file
 * through the sqlite3 shell, and so sees committed data. Refusals and failures are judged by
 * targetState before and after, with the dialog back on its start page. To fail at a chosen row a
 * test sets the static row seam, which must not outlive it.
 */
#include "TransferFixture.h"

#include "articles/ArtikelAbfragen.h"
#include "articles/ArtikelSuchIndex.h"
#include "partners/customerdialogs/KundenSuchIndex.h"
#include "common/Globals.h"
#include "startup/CompanyDatabases.h"
#include "startup/SecretHash.h"
#include "transfer/TransferDrivers.h"
#include "transfer/TransferFolders.h"
#include "transfer/frmImportFromFirma.h"

#include <Button.h>
#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <CheckBox.h>
#include <Connection.h>
#include <DatabaseProbe.h>
#include <Error.h>
#include <InstallationSecret.h>
#include <ModalDriver.h>
#include <Panel.h>
#include <Recordset.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <gtest/gtest.h>

using startuptest::sqliteShell;
using transfertest::TransferTest;
using vyxtest::control;

namespace {

constexpr int Ok = platform::ui::vbOK;

// Joins the two companies of TransferTest with helpers that set the dialog and read its pages, so
// that the tests name controls in few places.
class ImportFromFirmaTest : public TransferTest
{
protected:
    // The seam is static. A test that leaves early through a failed ASSERT would otherwise hand
    // its throwing seam on to the next test.
    ~ImportFromFirmaTest() override { frmImportFromFirma::setRowSeam({}); }

    // The dialog with a source chosen, the options set as given and the period March 2026.
    static void choose(frmImportFromFirma &dialog, const QString &firma, bool stock, bool bookings,
                       const QString &von = QStringLiteral("01.03.2026"), const QString &bis = QStringLiteral("31.03.2026"))
    {
        auto *list = control<platform::ui::CaptionEdit>(&dialog, QStringLiteral("sevFirma"));
        list->setListIndex(list->FindItem(firma));
        control<platform::ui::CheckBox>(&dialog, QStringLiteral("chkLagerBestand"))->setChecked(stock);
        auto *all = control<platform::ui::CheckBox>(&dialog, QStringLiteral("chkImportAll"));
        // A click toggles, so it is done only when the box differs from the wanted state. It is a
        // click because the box also shows and hides the period fields.
        if (all->isChecked() != bookings)
            all->click();
        control<platform::ui::CaptionEdit>(&dialog, QStringLiteral("sevVon"))->setText(von);
        control<platform::ui::CaptionEdit>(&dialog, QStringLiteral("sevBis"))->setText(bis);
    }

    static bool finished(const frmImportFromFirma &dialog)
    {
        // The dialog is never shown on the screen here, so isVisible would be false throughout;
        // isVisibleTo tells whether the panel would show together with the dialog.
        return control<platform::ui::Panel>(&dialog, QStringLiteral("sspFinish"))->isVisibleTo(&dialog)
               && control<platform::ui::Button>(&dialog, QStringLiteral("cmdOK"))->isHidden()
               && control<platform::ui::Button>(&dialog, QStringLiteral("cmdCancel"))->text() == QStringLiteral("&Schließen");
    }

    // The page from which a user can try again: the start panel instead of the progress, and both
    // buttons usable.
    static bool atStart(const frmImportFromFirma &dialog)
    {
        return control<platform::ui::Panel>(&dialog, QStringLiteral("sspStart"))->isVisibleTo(&dialog)
               && !control<platform::ui::Panel>(&dialog, QStringLiteral("sspProgress"))->isVisibleTo(&dialog)
               && control<platform::ui::Button>(&dialog, QStringLiteral("cmdOK"))->isEnabled()
               && control<platform::ui::Button>(&dialog, QStringLiteral("cmdCancel"))->isEnabled();
    }

    // The current company as a run must leave it when it refuses or fails: every table and
    // the four folders.
    QStringList targetState() const
    {
        // Read by a second process from the file, so rows that a run left in an open transaction
        // do not count as changed.
        QStringList state = dump(mainDatabase(gDatabasePath));
        for (const QString &folder : {gFormularPath, gPictureArtikelPath, gPictureKundenPath, gPicturePersonalPath})
            state << "## " + folder << folderContent(folder);
        return state;
    }

    // Compares the copied columns of a table in source and target, row by row, as the sqlite3
    // shell with the program's extension prints them.
    void expectSame(const QString &table, const QString &columns, const QString &where = QString())
    {
        // Sorted by the compared columns themselves, so rows that got new keys in the target still
        // meet their source rows.
        const QString sql = "SELECT " + columns + " FROM " + table + (where.isEmpty() ? QString() : " WHERE " + where)
                            + " ORDER BY " + columns + ";";
        const QStringList source = sqliteShell(mainDatabase(sourceFolder), sql, true);
        // Two empty results would be equal, so an empty source would let any copy pass.
        EXPECT_FALSE(source.isEmpty()) << table.toStdString();
        EXPECT_EQ(sqliteShell(mainDatabase(gDatabasePath), sql, true), source) << sql.toStdString();
    }

    // Gives one text per row, with the columns parted by "|", as in "50|1".
    QStringList target(const QString &sql) const { return sqliteShell(mainDatabase(gDatabasePath), sql, true); }
};

TEST_F(ImportFromFirmaTest, ListsOnlyOtherCompleteCompaniesInNameOrderAndPresetsThePeriod)
{
    gFirmenName = QStringLiteral("ZIEL");
    // ZIEL is the current company, "ziel" is the same name in other letter case, and HALB misses
    // OposConfig.ini. That leaves alpha and Beta for the list.
    for (const char *name : {"ZIEL", "ziel", "Beta", "alpha", "HALB"}) {
        for (const char *file : {"Order.mdb", "Settings.mdb", "Config.ini", "OposConfig.ini"}) {
            if (QLatin1String(name) != QLatin1String("HALB") || QLatin1String(file) != QLatin1String("OposConfig.ini"))
                writeFile(gBasePath + name + "/" + file, "x");
        }
    }
    {
        frmImportFromFirma dialog;
        auto *list = control<platform::ui::CaptionEdit>(&dialog, QStringLiteral("sevFirma"));
        ASSERT_EQ(list->ListCount(), 2);
        // The order ignores letter case; by character codes "Beta" (B is 66) would come before
        // "alpha" (a is 97).
        EXPECT_EQ(list->List(0), QStringLiteral("alpha"));
        EXPECT_EQ(list->List(1), QStringLiteral("Beta"));
        EXPECT_EQ(list->listIndex(), 0);
        EXPECT_TRUE(control<platform::ui::Button>(&dialog, QStringLiteral("cmdOK"))->isEnabled());

        auto *von = control<platform::ui::CaptionEdit>(&dialog, QStringLiteral("sevVon"));
        auto *bis = control<platform::ui::CaptionEdit>(&dialog, QStringLiteral("sevBis"));
        // The period is preset from the first of January of this year to today.
        EXPECT_EQ(von->value().toDate(), QDate(QDate::currentDate().year(), 1, 1));
        EXPECT_EQ(bis->value().toDate(), QDate::currentDate());
        auto *all = control<platform::ui::CheckBox>(&dialog, QStringLiteral("chkImportAll"));
        EXPECT_FALSE(all->isChecked());
        // The period matters for booking data alone, so its fields stay hidden until the box is
        // checked, and hide again with it.
        EXPECT_TRUE(von->isHidden());
        all->click();
        EXPECT_FALSE(von->isHidden());
        EXPECT_FALSE(bis->isHidden());
        all->click();
        EXPECT_TRUE(bis->isHidden());
        EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }
    // After this no folder is left that may be listed, and OK must be disabled as there is nothing
    // to choose.
    for (const char *name : {"ziel", "Beta", "alpha"})
        QDir(gBasePath + name).removeRecursively();
    frmImportFromFirma empty;
    EXPECT_EQ(control<platform::ui::CaptionEdit>(&empty, QStringLiteral("sevFirma"))->ListCount(), 0);
    EXPECT_FALSE(control<platform::ui::Button>(&empty, QStringLiteral("cmdOK"))->isEnabled());
}

TEST_F(ImportFromFirmaTest, RunCopiesEveryTableByItsRulesIntoOneCommittedStateAndLeavesTheSourceAsItWas)
{
    makeSource();
    makeTarget();
    // The hash covers the whole file, so even a write that changes no row would show.
    const QByteArray sourceHash = fileHash(mainDatabase(sourceFolder));
    frmImportFromFirma dialog;
    choose(dialog, QStringLiteral("QUELLE"), true, true);
    dialog.cmdOK_Click();
    ASSERT_TRUE(finished(dialog));
    EXPECT_EQ(fileHash(mainDatabase(sourceFolder)), sourceHash);

    // Keys kept, values with their types, Nulls as they were.
    expectSame("tbRechte", "Bezeichnung, Artikel, ProgrammSetup, Auftrag, AuftragSimply, EigenBedarf");
    expectSame("tbPersonal", "PersonalNr, Anrede, Name, Vorname, Geburtstag, IsGesperrt, UserGruppe, LoginName, IsAdmin");
    // The source's PIN in the clear arrives as its hash, and signs its member in; a Null stays.
    const QStringList pins = target("SELECT PersonalNr, ifnull(PIN, 'NULL') FROM tbPersonal ORDER BY 1;");
    // Two rows, so the target's own staff member 1 is gone.
    ASSERT_EQ(pins.size(), 2);
    EXPECT_EQ(pins.at(1), QStringLiteral("8|NULL"));
    // Takes everything behind the first "|", so the hash stays whole whatever characters it holds.
    const QString pin = pins.at(0).section(QLatin1Char('|'), 1);
    EXPECT_TRUE(SecretHash::IsHash(pin)) << pin.toStdString();
    EXPECT_TRUE(SecretHash::Matches(pin, QStringLiteral("4711")));
    EXPECT_FALSE(SecretHash::Matches(pin, QStringLiteral("4712")));
    expectSame("tbLieferanten", "LieferantNr, KundenNr, Firma, Ort");
    expectSame("tbGutscheine", "GutscheinID, PersonalNr, PersonalName, Bezeichnung, Datum, RetoureDatum, Betrag, IsGesperrt, SteuerSatz");
    expectSame("tbArtikel", "EAN, Bezeichnung, WarenGruppe, SteuerSatz, VKPreis1, SollBestand, IstBestand, IsWiegeWare, ScanCodes, IsLager");
    // ID is left out here and in the other tables that number their rows anew; a check further
    // down shows that the old key did not come.
    expectSame("tbArtikelLieferanten", "LieferantNr, EAN, BestellNr, EKPreis, LieferZeit");
    // VKDatum, BelegTyp and BelegNr are left out because the copy resets them, which is checked
    // below.
    expectSame("tbArtikelSerienNummern", "EAN, ArtikelSN, ErfDatum");
    expectSame("tbZahlArten", "ZahlArt, ZahlungsBedingung");
    expectSame("tbKunden", "KundenNr, Name, Vorname, Ort, Geburtstag, Rabatt, IsSteuerBar, IsGesperrt");
    expectSame("tbKundenAnsprechPartner", "KundenNr, AnsprechPartner, Telefon");
    expectSame("tbKundenLieferAdressen", "KundenNr, Name, Ort");
    expectSame("tbKundenNotiz", "KundenNr, Datum, Zeit, PersonalNr, PersonalName, Notiz");
    expectSame("tbBerichte", "Name, Beschreibung, SQLCode");
    expectSame("tbMahnTexte", "ID, Titel, MahnText, MahnSchlusstext");
    expectSame("tbTextBausteine", "Name, LangText");
    // The three colour columns are left out in both quick key tables, as the copy gives them fixed
    // values.
    expectSame("tbShortCutGroup", "IndexID, Bezeichnung");
    expectSame("tbShortCut", "IndexID, GroupID, Bezeichnung, Value");
    expectSame("tbDatevKonten", "KontoID, Bezeichnung, ErtragKonto, SachKonto, GegenKonto, KostenStelle");
    // Closings by StartDatum, with their expected cash; an open one keeps its Null end.
    expectSame("tbKassenAbschluss",
               "AbschlussID, IsAbschluss, Maschine, PersonalNr, PersonalName, StartDatum, StartZeit, EndDatum, "
               "EndZeit, WechselGeld, SollBestand, IstBestand",
               "StartDatum >= '2026-03-01' AND StartDatum < '2026-04-01'");
    // Closing 19 started on 28 February and stays out; 20 and 21 start on the first and the last
    // day of the period. The 1 marks closing 21, which is still open and has no end date.
    EXPECT_EQ(target("SELECT AbschlussID, EndDatum IS NULL, SollBestand FROM tbKassenAbschluss ORDER BY 1;"),
              (QStringList{"20|0|212.4", "21|1|99.9"}));
    // Heads by Datum, the end day whole; their lines exactly, whatever the lines' own dates.
    expectSame("tbBuchung",
               "BuchungID, BelegNr, BelegTyp, Datum, Zeit, LieferDatum, PersonalNr, KundenNr, KundenRabatt, "
               "IsSteuerBar, Brutto, Netto, Ust, Gegeben, RueckGeld, IsVerbucht, AbschlussID, IsGedruckt",
               "BuchungID IN (50, 51, 53)");
    // Compared for head 50 alone, the one with TSE values. In the other heads a Null text becomes
    // an empty text and would differ from the source. TSE_SignaturCount is missing for the same
    // reason: Null there, 0 here.
    expectSame("tbBuchung",
               "BuchungID, ZahlArt, TSE_SerienNummer, TSE_Signatur, TSE_ZeitFormat, TSE_HashAlgorithmus, "
               "TSE_PublicKey, TSE_Start, TSE_Stop, TSE_TransaktionNummer",
               "BuchungID = 50");
    // Heads 49 (28 February) and 52 (1 April) stay out. Head 51 carries the time 18:30 in its
    // Datum on the last day and still comes.
    EXPECT_EQ(target("SELECT BuchungID FROM tbBuchung ORDER BY 1;"), (QStringList{"50", "51", "53"}));
    // A head's Null text is the empty text, its Null flag False, its Null TSE counter 0; the
    // counter beyond 32 bits passes.
    EXPECT_EQ(target("SELECT quote(Name), IsStorniert, TSE_SignaturCount, TSE_TransaktionNummer FROM tbBuchung WHERE BuchungID=50;"),
              QStringList{"''|0|0|5000000000"});
    // Head 53 was inserted without a payment type and without TSE values, so it shows the same
    // rule for columns that were never filled.
    EXPECT_EQ(target("SELECT quote(ZahlArt), quote(TSE_Signatur), TSE_SignaturCount FROM tbBuchung WHERE BuchungID=53;"),
              QStringList{"''|''|0"});
    expectSame("tbBuchungDetail", "BuchungID, Datum, Zeit, Pos, EAN, Bezeichnung, Menge, EinzelPreisBrutto, GesamtPreisBrutto",
               "BuchungID IN (50, 51)");
    // The line dated 5 April comes because its head 50 is in the period. The line dated 15 March
    // stays out because its head 52 is not.
    EXPECT_EQ(target("SELECT BuchungID, Pos FROM tbBuchungDetail ORDER BY 1, 2;"), (QStringList{"50|1", "50|2", "51|1"}));

    // New keys where the database gives them, fixed values as the copies set them.
    EXPECT_EQ(target("SELECT COUNT(*) FROM tbArtikelLieferanten WHERE ID=70;"), QStringList{"0"});
    EXPECT_EQ(target("SELECT COUNT(*) FROM tbShortCut WHERE ID=60;"), QStringList{"0"});
    // The source has this serial number as sold with receipt 12; in the target it is unsold again.
    EXPECT_EQ(target("SELECT quote(VKDatum), quote(BelegTyp), BelegNr FROM tbArtikelSerienNummern;"),
              QStringList{"NULL|''|0"});
    // The source rows have flag 0 and the colours 255 and 65535. The copies must have the default
    // flag and the program's own panel colour, which is read here instead of being written down.
    const QString panel = QString::number(gColor->PanelBackColor());
    EXPECT_EQ(target("SELECT IsDefaultColor, BackColor, ForeColor FROM tbShortCutGroup;"), QStringList{"-1|" + panel + "|0"});
    EXPECT_EQ(target("SELECT IsDefaultColor, BackColor, ForeColor FROM tbShortCut;"), QStringList{"-1|" + panel + "|0"});
    // The target's own rows are gone; the receipt circle follows the highest receipt number.
    EXPECT_EQ(target("SELECT COUNT(*) FROM tbArtikel WHERE EAN='9000000000001';"), QStringList{"0"});
    // The receipts of type BN that came have the numbers 2 and 5, so the next one is 6. With head
    // 52, number 9 from outside the period, it would be 10.
    EXPECT_EQ(target("SELECT NK_BN FROM tbFirmenDaten;"), QStringList{"6"});
    // The program keeps this recordset open, so it has to show the new number without a restart.
    EXPECT_EQ(gFirmenDaten->Fields("NK_BN").Value().toInt(), 6);
    EXPECT_EQ(target("PRAGMA integrity_check;"), QStringList{"ok"});

    // Templates and pictures are the source's; a shipped template the source lacks is there.
    EXPECT_EQ(folderContent(gPictureArtikelPath), folderContent(sourceFolder + "PictureArtikel"));
    EXPECT_EQ(folderContent(gPictureKundenPath), folderContent(sourceFolder + "PictureKunden"));
    EXPECT_EQ(folderContent(gPicturePersonalPath), folderContent(sourceFolder + "PicturePersonal"));
    // The target may hold more templates than the source, so each source file is looked up instead
    // of comparing the two lists.
    const QStringList templates = folderContent(gFormularPath);
    for (const QString &entry : folderContent(sourceFolder + "Formulare"))
        EXPECT_TRUE(templates.contains(entry)) << entry.toStdString();
    // The target's own template must go: the folder is replaced and not merged.
    EXPECT_FALSE(QFile::exists(gFormularPath + "Rechnung/Alt.lst"));
    EXPECT_TRUE(QFile::exists(gFormularPath + "Kunden/Kundenliste.lst"));
    EXPECT_TRUE(QDir(gFormularPath + "Lieferschein").exists());
    // The new files are prepared in a staging folder, which must be gone after the exchange.
    EXPECT_FALSE(QDir(TransferFolders::stagingFor(gFormularPath)).exists());
}

// Articles beyond one statement's rows, with letter cases, umlauts, "ß", quotes and empty and
// missing texts: each arrives whole, and the search structure built once after them holds for
// every row the texts its triggers write (the lower-cased columns under the row's rowid), finds
// what the plain statements find, and its triggers keep it in step afterwards.
TEST_F(ImportFromFirmaTest, ManyArticlesArriveWholeAndTheSearchFindsThemAsItsTriggersWouldHave)
{
    makeSource();
    makeTarget();
    // One transaction around all rows, so that SQLite does not commit 150 times.
    QString rows = "BEGIN;";
    for (int i = 1; i <= 150; ++i) {
        // Row 12 as an example: EAN 7000000000012, "Gruppe 0", "ÄPFEL Straße 12", the long text,
        // an empty Zusatz1, Zusatz3 NULL, the scan code "#12000012#AB-CD", price 1.2 and stock 3.
        // The differing divisors mix missing, empty and filled texts. The doubled apostrophes
        // stand for one within an SQL text.
        rows += QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz3, "
                               "ScanCodes, SteuerSatz, VKPreis1, IstBestand) VALUES ('7%1', %2, '%3', %4, '%5', %6, "
                               "'%7', 19, %8, %9);")
                    .arg(i, 12, 10, QLatin1Char('0'))
                    .arg(i % 7 == 0 ? QStringLiteral("NULL") : QStringLiteral("'Gruppe %1'").arg(i % 4))
                    .arg(i % 3 == 0 ? QStringLiteral("ÄPFEL Straße %1").arg(i) : QStringLiteral("O''Neill''s Brot %1").arg(i))
                    .arg(i % 5 == 0 ? QStringLiteral("NULL") : QStringLiteral("'Große MÜSLI-Packung'"))
                    .arg(i % 2 ? QStringLiteral("Bühl") : QString())
                    .arg(i % 11 == 0 ? QStringLiteral("'50%_Rabatt'") : QStringLiteral("NULL"))
                    .arg(i % 4 == 0 ? QStringLiteral("#12%1#AB-CD").arg(i, 6, 10, QLatin1Char('0')) : QString())
                    .arg(double(i) / 10.0)
                    .arg(i % 9);
    }
    rows += "COMMIT;";
    ASSERT_EQ(sqliteShell(mainDatabase(sourceFolder), rows, true), QStringList());
    // Gives the target a search structure before the run, so that the run has one to take out and
    // build anew.
    ArtikelSuchIndex::Einrichten(*gConnection);
    frmImportFromFirma dialog;
    choose(dialog, QStringLiteral("QUELLE"), true, false);
    dialog.cmdOK_Click();
    ASSERT_TRUE(finished(dialog));
    expectSame("tbArtikel", "EAN, PLU, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3, SteuerSatz, "
                            "VKPreis1, IstBestand, ScanCodes");
    // The 150 rows from above and the two articles of the fixture.
    ASSERT_EQ(target("SELECT COUNT(*) FROM tbArtikel;"), QStringList{"152"});

    ASSERT_TRUE(ArtikelSuchIndex::Vorhanden(*gConnection));
    const auto all = [](const QString &sql) { return vyxtest::rowValues(*gConnection, sql); };
    // Compares row by row under the rowid, with jet_case(…, 0) giving the lower-cased text that
    // the search structure must hold.
    EXPECT_EQ(all("SELECT rowid, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3 "
                  "FROM vyx_ArtikelSuche ORDER BY rowid;"),
              all("SELECT rowid, jet_case(WarenGruppe, 0), jet_case(Bezeichnung, 0), jet_case(LangText, 0), "
                  "jet_case(Zusatz1, 0), jet_case(Zusatz2, 0), jet_case(Zusatz3, 0) "
                  "FROM tbArtikel ORDER BY rowid;"));
    // This adds no row. The full-text module takes the insert into the column named like the table
    // as a command, and the statement fails when the index does not agree with its texts.
    gConnection->Execute(QStringLiteral("INSERT INTO vyx_ArtikelSuche (vyx_ArtikelSuche) VALUES ('integrity-check');"));
    // The customers' structure is built once after their rows the same way.
    ASSERT_TRUE(KundenSuchIndex::Vorhanden(*gConnection));
    EXPECT_EQ(all("SELECT rowid, Name, Vorname, Firma, Zusatz, AnsprechPartner, Strasse, PLZ, Ort, Land, EMail "
                  "FROM vyx_KundenSuche ORDER BY rowid;"),
              all("SELECT rowid, jet_case(Name, 0), jet_case(Vorname, 0), jet_case(Firma, 0), jet_case(Zusatz, 0), "
                  "jet_case(AnsprechPartner, 0), jet_case(Strasse, 0), jet_case(PLZ, 0), jet_case(Ort, 0), "
                  "jet_case(Land, 0), jet_case(EMail, 0) FROM tbKunden ORDER BY rowid;"));
    // Keeps the comparison above from passing on two empty lists.
    EXPECT_FALSE(all("SELECT rowid FROM tbKunden;").isEmpty());
    gConnection->Execute(QStringLiteral("INSERT INTO vyx_KundenSuche (vyx_KundenSuche) VALUES ('integrity-check');"));
    // Runs a term through the indexed and the plain query, expects the same articles from both and
    // returns how many there were.
    const auto finds = [&](const QString &term) {
        const auto found = [](const ArtikelAbfragen::Abfrage &abfrage) {
            QStringList eans;
            const auto rs = gConnection->Execute(abfrage.sql, abfrage.params);
            for (; rs && !rs->Eof(); rs->MoveNext())
                eans << rs->Fields(QStringLiteral("EAN")).Value().toString();
            // The two queries may give their rows in different order, and the order is not what is
            // compared.
            eans.sort();
            return eans;
        };
        const QStringList indexed = found(ArtikelAbfragen::NachSuchbegriff(*gConnection, term, QStringLiteral("%")));
        EXPECT_EQ(indexed, found(ArtikelAbfragen::NachSuchbegriffSchlicht(term, QStringLiteral("%")))) << term.toStdString();
        return indexed.size();
    };
    const qsizetype apples = finds(QStringLiteral("äpfel straße"));
    // Every third of the 150 rows is an "ÄPFEL Straße", which makes 50. The term is written in
    // small letters, so the umlaut must match across letter case.
    EXPECT_GE(apples, 50);
    // The terms cover an apostrophe, umlauts in either case, the LIKE characters % and _, a part
    // of a scan code (row 4 has "#12000004#AB-CD"), a group, a whole EAN and a single letter.
    for (const char *term : {"o'neill", "MÜSLI", "bühl", "50%_rab", "04#ab-cd", "gruppe 3", "7000000000006", "ß"})
        EXPECT_GT(finds(QString::fromUtf8(term)), 0) << term;
    // The triggers are back at work.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung) VALUES ('8', 'Zwetschge');"));
    // Row 3 was one of the "ÄPFEL Straße" articles. After the rename it must be found under its
    // new name and be missing under the old one, hence apples - 1 below.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Bezeichnung='Quitte' WHERE EAN='7000000000003';"));
    EXPECT_EQ(finds(QStringLiteral("zwetsch")), 1);
    EXPECT_EQ(finds(QStringLiteral("quitt")), 1);
    EXPECT_EQ(finds(QStringLiteral("äpfel straße")), apples - 1);
}

TEST_F(ImportFromFirmaTest, RefusalsChangeNothing)
{
    makeSource();
    makeTarget();
    const QString sourceIni = gBasePath + "QUELLE/Config.ini";
    const QString emptyFolder = gBasePath + "leer/";
    QDir().mkpath(emptyFolder);
    // The Database key in the source's Config.ini tells the dialog where that company's database
    // is, so a case can point it elsewhere and its undo sets it back to sourceFolder.
    auto setDatabase = [&](const QString &value) {
        gSystem->WriteProfileString(QStringLiteral("PATH"), QStringLiteral("Database"), value, sourceIni);
    };
    // A failed ASSERT leaves just this lambda; the case around it goes on.
    auto onSource = [&](const char *sql) {
        ASSERT_EQ(sqliteShell(mainDatabase(sourceFolder), QString::fromLatin1(sql), true), QStringList());
    };
    const QString cannotOpen = QStringLiteral("Das System konnte die Datenbank der ausgewählten Firma nicht öffnen.");
    // Compared as a part of the message, so it must stay letter by letter as the program writes
    // it.
    const QString older = QStringLiteral("in einen älteren Format gespeichert ist");
    // Each case brings its own arrange and undo, so that one refusal is not the result of the case
    // before it.
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        bool bookings;
        QString von;
        QString title;
        QString message;
        std::function<void()> undo;
    };
    // "same database" adds "./" to the path, so the folders differ as texts and still are the same
    // place. The unreadable company row counts as version 0 and gives the same message as version
    // 7. The last three cases need the booking data switched on, as receipts, closings and the
    // period matter only then.
    const Case cases[] = {
        {"empty Database key", [&] { setDatabase(QString()); }, false, "01.03.2026", "Systemmeldung", cannotOpen,
         [&] { setDatabase(sourceFolder); }},
        {"missing folder", [&] { setDatabase(gBasePath + "nirgends/"); }, false, "01.03.2026", "Systemmeldung",
         cannotOpen, [&] { setDatabase(sourceFolder); }},
        {"no main database", [&] { setDatabase(emptyFolder); }, false, "01.03.2026", "Systemmeldung", cannotOpen,
         [&] { setDatabase(sourceFolder); }},
        {"version 7", [&] { onSource("UPDATE tbFirmenDaten SET SPVersion=7;"); }, false, "01.03.2026",
         "Systemmeldung...", older, [&] { onSource("UPDATE tbFirmenDaten SET SPVersion=13;"); }},
        {"company row unreadable", [&] { onSource("ALTER TABLE tbFirmenDaten RENAME TO tbFirmenDatenWeg;"); }, false,
         "01.03.2026", "Systemmeldung...", older,
         [&] { onSource("ALTER TABLE tbFirmenDatenWeg RENAME TO tbFirmenDaten;"); }},
        {"same database", [&] { setDatabase(gDatabasePath + "./"); }, false, "01.03.2026", "Systemmeldung...",
         "dieselbe Datenbank wie die aktuelle Firma", [&] { setDatabase(sourceFolder); }},
        {"a receipt present",
         [&] { gConnection->Execute("INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, Datum) VALUES (1, 1, 'BN', '2026-01-02');"); },
         true, "01.03.2026", "Systemmeldung...", "enthält bereits Kassenabschlüsse oder Belege",
         [&] { gConnection->Execute("DELETE FROM tbBuchung;"); }},
        {"a finished closing present",
         [&] { gConnection->Execute("INSERT INTO tbKassenAbschluss (AbschlussID, IsAbschluss) VALUES (1, -1);"); }, true,
         "01.03.2026", "Systemmeldung...", "Entfernen Sie das Häkchen",
         [&] { gConnection->Execute("DELETE FROM tbKassenAbschluss;"); }},
        {"a period date that is no date", [] {}, true, "", "Systemmeldung...", "gültiges Datum", [] {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Taken after arrange, because some cases write their receipt or closing into the target
        // itself.
        const QStringList before = targetState();
        {
            frmImportFromFirma dialog;
            choose(dialog, QStringLiteral("QUELLE"), true, c.bookings, c.von);
            // Announced before the click, since the message box is answered while cmdOK_Click is
            // still running.
            dialogs.expectMessage(c.title, c.message, Ok);
            dialog.cmdOK_Click();
            // Nothing left waiting means that the expected message really came.
            EXPECT_EQ(dialogs.pending(), 0u);
            EXPECT_TRUE(atStart(dialog));
            // The dialog must let go of the source after a refusal, so that the next attempt can
            // open another one.
            EXPECT_FALSE(dialog.SourceConnection);
        }
        EXPECT_EQ(targetState(), before);
        c.undo();
    }

    // Only an open till period in the current company: the booking data come.
    gConnection->Execute("INSERT INTO tbKassenAbschluss (AbschlussID, IsAbschluss) VALUES (1, 0);");
    frmImportFromFirma dialog;
    choose(dialog, QStringLiteral("QUELLE"), false, true);
    dialog.cmdOK_Click();
    EXPECT_TRUE(finished(dialog));
    // The open period 1 did not stop the run and was replaced by the source's closings 20 and 21.
    EXPECT_EQ(target("SELECT AbschlussID FROM tbKassenAbschluss ORDER BY 1;"), (QStringList{"20", "21"}));
}

TEST_F(ImportFromFirmaTest, AFailureAtAnyStepRollsEveryStepBackAndNamesTheRow)
{
    makeSource();
    makeTarget();
    // The article search structure as the start-up adds it: the run takes it out and builds it
    // anew, so a failure must bring it back.
    ArtikelSuchIndex::Einrichten(*gConnection);
    const QStringList before = targetState();
    struct Case
    {
        int line;
        long row;
        QString progress;
        // The row as the message must name it. The first document line is ID 202 and not 201,
        // because 202 has Pos 1 and 201 has Pos 2 under the same head 50.
        QString key;
        bool byDatabase = false;   // the database refuses the row, written together with the others
    };
    // The articles (step 5, second row) and the document lines (step 21, first row); the
    // second article once more, refused by the database.
    for (const Case &c : {Case{4, 2, "Importiere Artikel 2 von 2...", "EAN: 4000000000024"},
                          Case{20, 1, "Importiere Buchungsdetails 1 von 3...", "ID: 202"},
                          Case{4, 2, "Importiere Artikel 2 von 2...", "EAN: 4000000000024", true}}) {
        SCOPED_TRACE(testing::Message() << c.line << (c.byDatabase ? " by the database" : ""));
        if (c.byDatabase) {
            // The seam is taken off for this case, so that the refusal comes from the trigger
            // alone.
            frmImportFromFirma::setRowSeam({});
            gConnection->Execute(QStringLiteral("CREATE TRIGGER test_refuse BEFORE INSERT ON tbArtikel WHEN "
                                                "NEW.EAN='4000000000024' BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END;"));
        } else {
            // The case is captured by value, as the seam is stored in a static place and can
            // outlive the loop variable.
            frmImportFromFirma::setRowSeam([c](int line, long row) {
                if (line == c.line && row == c.row)
                    throw platform::Error(3022, QStringLiteral("Test"), QStringLiteral("abgelehnt"));
            });
        }
        frmImportFromFirma dialog;
        choose(dialog, QStringLiteral("QUELLE"), true, true);
        // The fixture's list of requests goes on over the rounds, so the new message is found by
        // counting from here.
        const size_t asked = dialogs.requests().size();
        dialogs.expectMessage(QStringLiteral("frmImportFromFirma.cmdOK_Click"), Ok);
        dialog.cmdOK_Click();
        // Exactly one message: a second one would mean that the failure was reported twice, and
        // with none back() would read the wrong text.
        ASSERT_EQ(dialogs.requests().size(), asked + 1);
        const QString text = dialogs.requests().back().text;
        EXPECT_TRUE(text.contains("abgelehnt"));
        // The message names the progress text, then the key of the row, then the assurance that
        // nothing has changed, each on its own line.
        EXPECT_TRUE(text.contains(c.progress + "\r\n" + c.key + "\r\nDie Daten der aktuellen Firma wurden nicht verändert."))
            << text.toStdString();
        EXPECT_TRUE(atStart(dialog));
        // Dropped so that the trigger does not refuse articles in a later run.
        if (c.byDatabase)
            gConnection->Execute(QStringLiteral("DROP TRIGGER test_refuse;"));
        EXPECT_EQ(targetState(), before);
        // The article search structure the run took out is back whole.
        EXPECT_TRUE(ArtikelSuchIndex::Vorhanden(*gConnection));
        // A finished run would have set the number to 6; the open recordset must still show the
        // old 1.
        EXPECT_EQ(gFirmenDaten->Fields("NK_BN").Value().toInt(), 1);
        // A failure has to clear away the folders prepared for the exchange as well.
        for (const QString &folder : {gFormularPath, gPictureArtikelPath})
            EXPECT_FALSE(QDir(TransferFolders::stagingFor(folder)).exists());
    }
    frmImportFromFirma::setRowSeam({});

    // A staging copy that cannot be made: nothing changes either.
    writeFile(TransferFolders::stagingFor(gPictureKundenPath), "kein Ordner");
    // A file now stands where the staging folder for the customer pictures would be made, so the
    // run fails on the folders and not on a row.
    frmImportFromFirma dialog;
    choose(dialog, QStringLiteral("QUELLE"), true, false);
    dialogs.expectMessage(QStringLiteral("Die Daten der aktuellen Firma wurden nicht verändert."), Ok);
    dialog.cmdOK_Click();
    EXPECT_TRUE(atStart(dialog));
    QFile::remove(TransferFolders::stagingFor(gPictureKundenPath));
    EXPECT_EQ(targetState(), before);
}

TEST_F(ImportFromFirmaTest, VersionsAndThePeriodDecideWhatComes)
{
    struct Case
    {
        // Schema version of the source; the target has the current version in each case.
        int version;
        bool bookings;
        QStringList heads;   // BuchungID, TSE_SerienNummer, TSE_TransaktionNummer
        QString scanCodes;
        QString nkbn;
    };
    // TSE values exist from version 13 and scan codes from 11, so 12 lacks the first and 10 lacks
    // both. Without booking data the target keeps its receipt 7, and the next number is 7 + 1 = 8.
    const Case cases[] = {
        {12, true, {"50||0", "51||0", "53||0"}, "'2100000000012;2100000000029'", "6"},
        {13, true, {"50|SER-1|5000000000", "51||0", "53||0"}, "'2100000000012;2100000000029'", "6"},
        {10, true, {"50||0", "51||0", "53||0"}, "NULL", "6"},
        {13, false, {"7||0"}, "'2100000000012;2100000000029'", "8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << c.bookings);
        // The companies are made anew under the same names, so the old folders must go first. This
        // works because the end of each round closes the databases.
        QDir(gBasePath).removeRecursively();
        QDir().mkpath(gBasePath);
        makeSource(QStringLiteral("QUELLE"), c.version);
        makeTarget();
        // The current company's own receipt: stays without the booking data.
        gConnection->Execute("INSERT INTO tbBuchung (BuchungID, BelegNr, BelegTyp, Datum, TSE_SerienNummer, "
                             "TSE_TransaktionNummer) VALUES (7, 7, 'BN', '2026-01-02', '', 0);");
        // With booking data the run refuses a company that already has receipts, so the receipt is
        // taken out again for those cases.
        if (c.bookings)
            gConnection->Execute("DELETE FROM tbBuchung;");
        {
            frmImportFromFirma dialog;
            choose(dialog, QStringLiteral("QUELLE"), false, c.bookings);
            dialog.cmdOK_Click();
            EXPECT_TRUE(finished(dialog));
        }
        // A source without TSE values gives an empty serial number and the transaction number 0,
        // not Null.
        EXPECT_EQ(target("SELECT BuchungID, TSE_SerienNummer, TSE_TransaktionNummer FROM tbBuchung ORDER BY 1;"), c.heads);
        EXPECT_EQ(target("SELECT quote(ScanCodes) FROM tbArtikel WHERE EAN='4000000000017';"), QStringList{c.scanCodes});
        // The stock option is off here, so both articles start at 0 although the source holds 5.5
        // and 2.
        EXPECT_EQ(target("SELECT IstBestand FROM tbArtikel ORDER BY EAN;"), (QStringList{"0.0", "0.0"}));
        EXPECT_EQ(target("SELECT NK_BN FROM tbFirmenDaten;"), QStringList{c.nkbn});
        // The dialog is already destroyed at this point. The row is closed before its connection,
        // as in the fixture.
        gFirmenDaten->Close();
        gFirmenDaten.reset();
        mdlDezuzorurodu50::CloseDatabases();
    }
}

TEST_F(ImportFromFirmaTest, ASourceWithoutTemplatesLeavesTheCurrentOnes)
{
    makeSource();
    makeTarget();
    QDir(sourceFolder + "Formulare").removeRecursively();
    // Includes the target's own Alt.lst, which an ordinary run would remove and which has to stay
    // here.
    const QStringList templates = folderContent(gFormularPath);
    frmImportFromFirma dialog;
    choose(dialog, QStringLiteral("QUELLE"), false, false);
    dialog.cmdOK_Click();
    EXPECT_TRUE(finished(dialog));
    EXPECT_EQ(folderContent(gFormularPath), templates);
    // The missing template folder does not stop the rest: the pictures are still exchanged for the
    // source's.
    EXPECT_EQ(folderContent(gPicturePersonalPath), folderContent(sourceFolder + "PicturePersonal"));
}

} // namespace
