/*
 * Fills the company and order databases with a small known set of customers, payment kinds and
 * articles, and gives tests the helpers to store documents and drive the editor on them. A test
 * stores a document with beleg, passes its id to uebergeben, which fills the global
 * gAuftragDetail, and then calls laden. The line helpers change a recordset of lines before the
 * save, and bestand and protokolle read back its effect on stock. Because gAuftragDetail is
 * shared, uebergeben has to come before laden, and SetUp and TearDown both reset it.
 */
#include "AuftragFixture.h"

#include "common/BelegNummern.h"
#include "common/Globals.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

#include <QDate>

#include <gtest/gtest.h>

namespace auftragtest {

void AuftragDokumentTest::SetUp()
{
    FirmaTest::SetUp();
    // Each customer serves a different case: 17 has a 14-day payment target, 5 percent discount
    // and price group 3, 18 is blocked (IsGesperrt=-1), and 19 has NULL for both target and
    // discount. Tests compare against these numbers directly.
    gConnection->Execute(QStringLiteral(
        "INSERT INTO tbKunden (KundenNr, Anrede, Name, Vorname, Firma, Strasse, PLZ, Ort, Land, EMail, IsGesperrt, "
        "BankName, BLZ, KontoNr, IBAN, BIC, IsSteuerBar, UstID, ZahlArt, ZahlZiel, Rabatt, PreisGruppe) VALUES "
        "(17, 'Herr', 'Kern', 'Otto', '', 'Am Markt 2', '30159', 'Hannover', 'Deutschland', 'o.kern@example.com', 0, "
        "'Stadtsparkasse', '25050180', '4711', 'DE02250501800000004711', 'SPKHDE2H', -1, '', 'Rechnung', 14, 5, 3), "
        "(18, '', '', '', 'Gesperrt GmbH', 'Weg 1', '10115', 'Berlin', '', '', -1, NULL, NULL, NULL, NULL, NULL, -1, "
        "'', '', NULL, NULL, 1), "
        "(19, '', 'Frei', '', '', 'Zollweg 3', '20095', 'Hamburg', '', '', 0, NULL, NULL, NULL, NULL, NULL, 0, "
        "'', 'Bar', NULL, NULL, 7);"));
    gConnection->Execute(QStringLiteral("DELETE FROM tbZahlArten;"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbZahlArten (ZahlArt, ZahlungsBedingung) VALUES "
                                        "('Bar', 'Betrag dankend erhalten.'), "
                                        "('Rechnung', 'Zahlbar bis #DATUM# auf #FIRMA_IBAN# (#IBAN#).');"));
    // The last argument is the opening stock: bestand gives 100 for A1 until a save books
    // something.
    addArtikel(QStringLiteral("A1"), 1, 100);
    addArtikel(QStringLiteral("A2"), 1, 50);
    addArtikel(QStringLiteral("A3"), 1, 10);
    // Without a WHERE clause this levels all articles, so they differ in stock but not in price,
    // tax rate or flags.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET Menge=1, SteuerSatz=19, VKPreis1=10, IsLager=-1, IsRabatt=-1;"));
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
    gAuftragDetail = AuftragDetailRecord{};
}

void AuftragDokumentTest::TearDown()
{
    // Lets go of the head recordset, which kopf opened on gConnection, before the base class tears
    // down.
    gAuftragDetail = AuftragDetailRecord{};
    FirmaTest::TearDown();
}

// Writes the rows directly and leaves tbArtikel alone, so a stored document has not moved any
// stock. Address and discount are literals, not read from tbKunden, so a later change to the
// customer does not reach the document.
qint32 AuftragDokumentTest::beleg(const QString &code, qint32 belegNr, const std::vector<Zeile> &zeilen,
                          const QString &sourceBelegTyp)
{
    gConnection->Execute(
        QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, KundenNr, Name, Strasse, PLZ, Ort, "
                       "KundenRabatt, IsSteuerBar, PreisGruppe, ZahlArt, ZahlungBis, IsGedruckt, IsInBeleg, "
                       "SourceBelegTyp, SourceBelegNr) VALUES (?, ?, ?, ?, 17, 'Kern', 'Am Markt 2', '30159', "
                       "'Hannover', 5, -1, 3, 'Rechnung', ?, 0, '', ?, 0);"),
        {belegNr, code, QDate(2026, 11, 2), QTime(9, 30), QDate(2026, 11, 16), sourceBelegTyp});
    // The new row is the one with the highest id, which holds as long as ids ascend and nothing
    // else inserts in between.
    const qint32 id = value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt();
    int i = 0;
    for (const Zeile &z : zeilen) {
        ++i;
        const double preis = 10;
        // A line without its own pos takes its place in the list: two such lines get 1 and 2.
        // Quantity 2 at price 10 is stored as 20 net and 23.80 gross.
        gConnection->Execute(
            QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, Pos, EAN, Bezeichnung, SerienNummer, "
                           "BasisMenge, Menge, Einheit, SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, "
                           "GesamtPreisBrutto, IsLager, Rabatt, OriginalPreis, AktionID) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, 'Stück', 19, ?, ?, ?, ?, ?, 0, ?, 0);"),
            {id, QDate(2026, 11, 2), QTime(9, 30), z.pos > 0 ? z.pos : double(i), z.ean, QStringLiteral("Artikel ") + z.ean,
             z.serie, z.menge, preis, preis * 1.19, preis * z.menge, preis * z.menge * 1.19, z.lager, preis});
    }
    return id;
}

std::shared_ptr<ado::Recordset> AuftragDokumentTest::kopf(qint32 buchungID)
{
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
             ado::adLockOptimistic, {buchungID});
    return rs;
}

// The document must exist, since its BelegTyp is read to find the kind. The customer is set to 17
// regardless of the head row.
void AuftragDokumentTest::uebergeben(qint32 buchungID, bool positionenNeu)
{
    gAuftragDetail = AuftragDetailRecord{};
    gAuftragDetail.rsAuftrag = kopf(buchungID);
    gAuftragDetail.bPositionenNeu = positionenNeu;
    gAuftragDetail.bBelegNrEdit = positionenNeu;
    gAuftragDetail.nBelegTyp =
        mdlDezuzorurodu50::GetBelegTypIndex(gAuftragDetail.rsAuftrag->Fields(QStringLiteral("BelegTyp")).Value().toString());
    gAuftragDetail.nKundenNr = 17;
}

std::unique_ptr<frmAuftragDetail> AuftragDokumentTest::laden()
{
    auto editor = std::make_unique<frmAuftragDetail>();
    editor->Form_Load();
    return editor;
}

void AuftragDokumentTest::zurLetztenSeite(frmAuftragDetail &editor)
{
    editor.mainWizard_NextClick(0);
    editor.mainWizard_NextClick(1);
}

void AuftragDokumentTest::neueZeile(frmAuftragDetail &editor, const QString &ean, double menge, double preis, double satz)
{
    ado::Recordset &rs = *editor.WorkingLines();
    // Counted before AddNew so that the new record is not included; with two lines present the new
    // one gets 3.
    const qint32 pos = rs.RecordCount() + 1;
    rs.AddNew();
    const std::pair<const char *, ado::Variant> werte[] = {
        {"Pos", pos}, {"EAN", ean}, {"Bezeichnung", QStringLiteral("Artikel ") + ean}, {"BasisMenge", 1.0},
        {"Menge", menge}, {"Einheit", QStringLiteral("Stück")}, {"SteuerSatz", satz}, {"EinzelPreis", preis},
        {"EinzelPreisBrutto", preis * (1 + satz / 100)}, {"GesamtPreis", preis * menge},
        {"GesamtPreisBrutto", preis * menge * (1 + satz / 100)}, {"IsLager", true}, {"Rabatt", 0.0},
        {"OriginalPreis", preis}, {"AktionID", 0}, {"IsNew", true}};
    for (const auto &[column, wert] : werte)
        rs.Fields(QString::fromLatin1(column)).setValue(wert);
    rs.Update();
}

// Changes Menge of the first match only; the line's totals keep their old values. An unknown
// article is reported as a test failure.
void AuftragDokumentTest::setMenge(ado::Recordset &rs, const QString &ean, double menge)
{
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (rs.Fields(QStringLiteral("EAN")).Value().toString() == ean) {
            rs.Fields(QStringLiteral("Menge")).setValue(menge);
            rs.Update();
            return;
        }
    }
    ADD_FAILURE() << "no line " << ean.toStdString();
}

void AuftragDokumentTest::loeschen(ado::Recordset &rs, const QString &ean)
{
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        if (rs.Fields(QStringLiteral("EAN")).Value().toString() == ean) {
            // Returns at once, so the loop never moves on from a deleted record.
            rs.Delete();
            return;
        }
    }
    ADD_FAILURE() << "no line " << ean.toStdString();
}

double AuftragDokumentTest::bestand(const QString &ean)
{
    return value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN=?;"), {ean}).toDouble();
}

qint64 AuftragDokumentTest::protokolle(const QString &ean)
{
    return anzahl(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLagerProtokoll WHERE EAN=?;"), {ean});
}

qint64 AuftragDokumentTest::anzahl(const QString &sql, const ado::ParameterList &params)
{
    return value(sql, params).toLongLong();
}

} // namespace auftragtest
