// The DATEV export over documents saved through the order editor: an invoice's line is
// listed, the lines of an offer and a delivery note are not; a period exported again after a
// later change gives the same DATEV and GoBD records, and the change stands in its own period.
#include "AuftragFixture.h"
#include "ExportZeitraum.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "orders/AuftragRoutinen.h"
#include "orders/list/AuftragStornoRoutinen.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

#include <QDate>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace exporttest;

class DatevAuftragTest : public auftragtest::AuftragDokumentTest
{
protected:
    void SetUp() override
    {
        AuftragDokumentTest::SetUp();
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=-1, DatevKonto='1000';"));
        gFirmenDaten->Requery();
    }
    void TearDown() override
    {
        // Whatever the editor saved, the company database stays sound.
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
        AuftragDokumentTest::TearDown();
    }

    struct Position
    {
        const char *ean;
        double menge;
        double preis;
    };

    // A new document of the kind for customer 17 with its lines, finished; its BuchungID.
    qint32 dokument(qint32 kind, std::initializer_list<Position> positionen)
    {
        vyxtest::whenModalOpens([&](QWidget *dialog) {
            auto *editor = qobject_cast<frmAuftragDetail *>(dialog);
            ASSERT_NE(editor, nullptr);
            editor->mainWizard_NextClick(0);
            for (const Position &p : positionen)
                neueZeile(*editor, QString::fromLatin1(p.ean), p.menge, p.preis);
            editor->mainWizard_NextClick(1);
            editor->mainWizard_FinishClick();
        });
        const qint32 id = mdlDezuzorurodu50::AddNewAuftrag(kind, 17);
        EXPECT_NE(id, 0) << kind;
        return id;
    }
    void dokument(qint32 kind, const QString &ean)
    {
        const QByteArray text = ean.toLatin1();
        dokument(kind, {{text.constData(), 2, 10}});
    }

    // The stored document opened in the editor, its working lines changed (and the customer's
    // name where one is given), saved.
    void aendern(qint32 buchungID, const std::function<void(ado::Recordset &)> &aenderung, const QString &name = {})
    {
        uebergeben(buchungID, false);
        const auto editor = laden();
        if (!name.isEmpty())
            vyxtest::control<platform::ui::CaptionEdit>(editor.get(), QStringLiteral("sevName"))->setText(name);
        editor->mainWizard_NextClick(0);
        aenderung(*editor->WorkingLines());
        editor->mainWizard_NextClick(1);
        editor->mainWizard_FinishClick();
        ASSERT_TRUE(gAuftragDetail.bOK);
    }
    // The working line of the article at a new quantity, its totals with it.
    static void menge(ado::Recordset &rs, const char *ean, double menge)
    {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            if (rs.Fields(QStringLiteral("EAN")).Value().toString() == QLatin1String(ean)) {
                const double preis = rs.Fields(QStringLiteral("EinzelPreis")).Value().toDouble();
                const double satz = rs.Fields(QStringLiteral("SteuerSatz")).Value().toDouble();
                rs.Fields(QStringLiteral("Menge")).setValue(menge);
                rs.Fields(QStringLiteral("GesamtPreis")).setValue(preis * menge);
                rs.Fields(QStringLiteral("GesamtPreisBrutto")).setValue(preis * menge * (1 + satz / 100));
                rs.Update();
                return;
            }
        }
        ADD_FAILURE() << "no line " << ean;
    }
};

TEST_F(DatevAuftragTest, OnlyTheInvoiceOfTheSavedDocumentsIsListed)
{
    const struct
    {
        qint32 kind;
        const char *ean;
    } documents[] = {{1, "A1"}, {2, "A2"}, {3, "A3"}}; // invoice, offer, delivery note
    for (const auto &d : documents)
        dokument(d.kind, QString::fromLatin1(d.ean));
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail;")).toInt(), 3);

    const QStringList rows = Datev(QDate::currentDate(), QDate::currentDate());
    ASSERT_EQ(rows.size(), 1);
    const QStringList f = rows[0].split(u'|');
    EXPECT_EQ(f[2], QStringLiteral("Artikel A1"));
    EXPECT_EQ(f[4], QStringLiteral("RG"));
    EXPECT_EQ(f[5], QStringLiteral("23,80 €"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// October's invoices and credit note, exported; in a later month a quantity raised, a line
// removed and the credit note's quantity doubled through the editor. October exported again
// gives the same DATEV rows and GoBD lines, heads included; the later month holds exactly the
// change: each changed or removed line booked back at its old amount, each changed line at its
// new one, on the day of the change; DATEV and GoBD agree per period to the cent, and the two
// periods add up to the documents as they stand.
TEST_F(DatevAuftragTest, ALaterChangeIsBookedInItsOwnPeriod)
{
    using VyxGoBDExport::TableId;
    const auto [heute, ersterTag, letzterTag, monat] = Monate{};
    const QDate tag = ersterTag.addDays(4);

    const qint32 rg1 = dokument(1, {{"A1", 2, 10}});
    const qint32 rg2 = dokument(1, {{"A2", 1, 20}, {"A3", 3, 5}});
    const qint32 gs1 = dokument(5, {{"A1", 1, 10}});
    ASSERT_FALSE(HasFailure());
    GebuchtAm(tag);
    const QStringList datevVorher = Datev(ersterTag, letzterTag);
    const Tabellen gobdVorher = GoBD(ersterTag, letzterTag);
    ASSERT_EQ(datevVorher.size(), 4);
    ASSERT_EQ(gobdVorher.at(TableId::Rechnung).size(), 2);
    ASSERT_EQ(gobdVorher.at(TableId::RechnungDetail).size(), 3);
    ASSERT_EQ(gobdVorher.at(TableId::GutschriftDetail).size(), 1);
    ExpectGleich(datevVorher, gobdVorher);
    EXPECT_TRUE(Datev(monat, heute).isEmpty());

    aendern(rg1, [](ado::Recordset &rs) { menge(rs, "A1", 3); });
    aendern(rg2, [](ado::Recordset &rs) { loeschen(rs, QStringLiteral("A3")); });
    aendern(gs1, [](ado::Recordset &rs) { menge(rs, "A1", 2); }, QStringLiteral("Kern-Neu"));
    if (HasFailure())
        return;

    // The earlier period as it was exported, to the character.
    EXPECT_EQ(Datev(ersterTag, letzterTag), datevVorher);
    EXPECT_EQ(GoBD(ersterTag, letzterTag), gobdVorher);

    // The later period: the change, once.
    const QStringList datevNachher = Datev(monat, heute);
    ASSERT_EQ(datevNachher.size(), 5) << datevNachher.join(u'\n').toStdString();
    for (const QString &row : datevNachher)
        EXPECT_EQ(row.section(u'|', 0, 0), heute.toString(QStringLiteral("dd.MM.yyyy"))) << row.toStdString();
    const QString vorherRg1 = datevVorher.filter(QStringLiteral("|23,80 €|")).filter(QStringLiteral("|RG|")).value(0);
    const QString vorherRg2A3 = datevVorher.filter(QStringLiteral("Artikel A3")).value(0);
    const QString vorherGs1 = datevVorher.filter(QStringLiteral("|GS|")).value(0);
    // Each row of the later period is a row of the earlier one booked back or booked anew.
    QStringList gegeben;
    for (const QString &row : datevNachher)
        gegeben << OhneZeit(row);
    QStringList erwartet = {MitBetrag(vorherRg1, QStringLiteral("35,70 €")), MitBetrag(vorherGs1, QStringLiteral("23,80 €")),
                            Zurueck(vorherRg1), Zurueck(vorherRg2A3), Zurueck(vorherGs1)};
    gegeben.sort();
    erwartet.sort();
    EXPECT_EQ(gegeben, erwartet);

    const Tabellen gobdNachher = GoBD(monat, heute);
    ExpectGleich(datevNachher, gobdNachher);
    EXPECT_EQ(gobdNachher.at(TableId::RechnungDetail).size(), 3);
    EXPECT_EQ(gobdNachher.at(TableId::GutschriftDetail).size(), 2);
    // The heads of the later period carry the documents as they stand now, the customer too.
    EXPECT_EQ(gobdVorher.at(TableId::Kunden).value(0).section(u';', 2, 2), QStringLiteral("Kern"));
    EXPECT_EQ(gobdNachher.at(TableId::Kunden).value(0).section(u';', 2, 2), QStringLiteral("Kern-Neu"));
    ASSERT_EQ(gobdNachher.at(TableId::Rechnung).size(), 2);
    EXPECT_EQ(gobdNachher.at(TableId::Rechnung)[0].section(u';', 9, 9), QStringLiteral("35,7000"));

    // Both periods together: the documents as they stand.
    const qint64 jetzt = qRound64(value(QStringLiteral("SELECT SUM(GesamtPreisBrutto) FROM tbBuchungDetail d INNER JOIN "
                                                       "tbBuchung b ON b.BuchungID=d.BuchungID WHERE b.BelegTyp='RG';"))
                                      .toDouble()
                                  * 100);
    EXPECT_EQ(DatevCent(datevVorher, QStringLiteral("RG")) + DatevCent(datevNachher, QStringLiteral("RG")), jetzt);
    EXPECT_EQ(jetzt, 3570 + 2380);
    // The documents themselves show what stands now: the editor's lines, stock.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE BuchungID=?;"), {rg2}), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetailAlt;")), 3);
}

// RG of two months ago (23,80), its quantity raised last month (35,70), cancelled through the
// order list now: each month exported again gives what it gave, and the three months add up to
// the document as it stands, cancelled: nothing; the cancellation books back 35,70.
TEST_F(DatevAuftragTest, ACancellationAfterAChangeBooksBackWhatStandsSoTheMonthsAddUp)
{
    using VyxGoBDExport::TableId;
    const Monate m;
    const QDate vorvorigerErster = m.ersterTag.addMonths(-1);
    const QDate vorvorigerLetzter = m.ersterTag.addDays(-1);
    const QDate geaendert = m.ersterTag.addDays(9);

    const qint32 rg = dokument(1, {{"A1", 2, 10}});
    ASSERT_FALSE(HasFailure());
    GebuchtAm(vorvorigerErster.addDays(4));
    const QStringList datevA = Datev(vorvorigerErster, vorvorigerLetzter);
    const Tabellen gobdA = GoBD(vorvorigerErster, vorvorigerLetzter);

    aendern(rg, [](ado::Recordset &rs) { menge(rs, "A1", 3); });
    if (HasFailure())
        return;
    // As if the change had been saved on the 10th of last month.
    for (const char *sql : {"UPDATE tbBuchungDetail SET Datum=? WHERE Datum>=?;",
                            "UPDATE tbBuchungDetailAlt SET ErsetztDatum=? WHERE ErsetztDatum>=?;",
                            "UPDATE tbBuchungAlt SET ErsetztDatum=? WHERE ErsetztDatum>=?;"})
        gConnection->Execute(QString::fromLatin1(sql), {geaendert, m.heute});
    const QStringList datevB = Datev(m.ersterTag, m.letzterTag);
    const Tabellen gobdB = GoBD(m.ersterTag, m.letzterTag);
    EXPECT_EQ(DatevCent(datevB, QStringLiteral("RG")), 3570 - 2380);

    AuftragStornoRoutinen::StorniereAuftrag(rg, 1, QStringLiteral("Chef"), QStringLiteral("Irrtum"));
    EXPECT_EQ(Datev(vorvorigerErster, vorvorigerLetzter), datevA);
    EXPECT_EQ(GoBD(vorvorigerErster, vorvorigerLetzter), gobdA);
    EXPECT_EQ(Datev(m.ersterTag, m.letzterTag), datevB);
    EXPECT_EQ(GoBD(m.ersterTag, m.letzterTag), gobdB);

    const QStringList datevC = Datev(m.monat, m.heute);
    const Tabellen gobdC = GoBD(m.monat, m.heute);
    ASSERT_EQ(datevC.size(), 1);
    EXPECT_EQ(OhneZeit(datevC[0]), Zurueck(datevB.filter(QStringLiteral("|35,70 €|")).value(0)));
    for (const auto &[datev, gobd] : {std::pair{&datevA, &gobdA}, {&datevB, &gobdB}, {&datevC, &gobdC}})
        ExpectGleich(*datev, *gobd);
    EXPECT_EQ(DatevCent(datevA, QStringLiteral("RG")) + DatevCent(datevB, QStringLiteral("RG"))
                  + DatevCent(datevC, QStringLiteral("RG")),
              0);
    // The head of each month as it stood then: written, changed, cancelled.
    const auto kopf = [](const Tabellen &t) {
        const QStringList f = t.at(TableId::Rechnung).value(0).split(u';');
        return f.value(9) + u';' + f.value(14);
    };
    EXPECT_EQ(kopf(gobdA), QStringLiteral("23,8000;0"));
    EXPECT_EQ(kopf(gobdB), QStringLiteral("35,7000;0"));
    EXPECT_EQ(kopf(gobdC), QStringLiteral("35,7000;-1"));
}

} // namespace
