// The DATEV export over documents saved through the order editor: an invoice's line is
// listed, the lines of an offer and a delivery note are not; a period exported again after a
// later change gives the same DATEV and GoBD records, and the change stands in its own period.
#include "AuftragFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "orders/AuftragRoutinen.h"
#include "reports/frmDatevExport.h"
#include "shell/frmMDIMain.h"

#include <Connection.h>
#include <DataGrid.h>
#include <ExportTable.h>
#include <Field.h>
#include <Recordset.h>

#include <QDate>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include <functional>

namespace {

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

    // The stored document opened in the editor, its working lines changed, saved.
    void aendern(qint32 buchungID, const std::function<void(ado::Recordset &)> &aenderung)
    {
        uebergeben(buchungID, false);
        const auto editor = laden();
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

    // Everything booked so far as if it had been booked on that day.
    void gebuchtAm(const QDate &tag)
    {
        for (const char *sql : {"UPDATE tbBuchung SET Datum=?;", "UPDATE tbBuchungDetail SET Datum=?;",
                                "UPDATE tbBuchungAlt SET ErsetztDatum=?;"})
            gConnection->Execute(QString::fromLatin1(sql), {tag});
    }

    // The DATEV export's rows of the period, every column, as the grid gives them to the file.
    QStringList datev(const QDate &von, const QDate &bis)
    {
        frmMDIMain main;
        auto *window = new frmDatevExport(main);
        window->setParent(&main);
        window->hide();
        window->Form_Load();
        main.ShowModule(window);
        window->szDatumVon = von.toString(QStringLiteral("dd.MM.yyyy"));
        window->szDatumBis = bis.toString(QStringLiteral("dd.MM.yyyy"));
        window->LoadDatevBuchungen();
        platform::ui::DataGrid *grid = window->sevDatev();
        QStringList rows;
        for (int row = 1; row <= grid->rowCount(); ++row) {
            QStringList fields;
            for (const char *key : {"Datum", "Zeit", "Buchungstext", "BelegNr", "Belegart", "Umsatz", "SH", "KontoNr",
                                    "DebitorNr", "Ertragkonto", "Gegenkonto", "Sachkonto", "Kostenstelle"})
                fields << grid->CellText(row, QString::fromLatin1(key));
            rows << fields.join(QLatin1Char('|'));
        }
        return rows;
    }

    // A GoBD file's lines of the period, as the export writes them (without the header).
    static QStringList gobd(VyxGoBDExport::TableId id, const QDate &von, const QDate &bis)
    {
        const VyxGoBDExport::ExportTable table(id);
        ado::Recordset rs;
        rs.setCursorLocation(ado::adUseClient);
        rs.Open(table.Query(), gConnection, ado::adOpenStatic, ado::adLockReadOnly, table.Parameters(von, bis));
        QStringList rows;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList fields;
            for (std::size_t i = 0; i < table.definition().columns.size(); ++i)
                fields << VyxGoBDExport::ExportTable::FieldText(rs.Fields(int(i)).Value(), table.definition().columns[i]);
            rows << fields.join(QLatin1Char(';'));
        }
        return rows;
    }
    using Tabellen = std::map<VyxGoBDExport::TableId, QStringList>;
    static Tabellen gobd(const QDate &von, const QDate &bis)
    {
        using VyxGoBDExport::TableId;
        Tabellen tables;
        for (TableId id : {TableId::Rechnung, TableId::RechnungDetail, TableId::Gutschrift, TableId::GutschriftDetail,
                           TableId::KassenBuchung, TableId::KassenBuchungDetail})
            tables[id] = gobd(id, von, bis);
        return tables;
    }

    // The DATEV rows' turnover of a kind in cents, credit ("H") counted positive.
    static qint64 datevCent(const QStringList &rows, const QString &art)
    {
        qint64 sum = 0;
        for (const QString &row : rows) {
            const QStringList f = row.split(QLatin1Char('|'));
            if (f[4] != art)
                continue;
            QString betrag = f[5];
            betrag.remove(QStringLiteral(" €")).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
            const qint64 cent = qRound64(betrag.toDouble() * 100);
            sum += f[6] == QLatin1String("S") ? -cent : cent;
        }
        return sum;
    }
    // A GoBD detail file's gross totals in cents (column GPBrutto).
    static qint64 gobdCent(const QStringList &rows)
    {
        qint64 sum = 0;
        for (const QString &row : rows)
            sum += qRound64(row.split(QLatin1Char(';'))[11].replace(QLatin1Char(','), QLatin1Char('.')).toDouble() * 100);
        return sum;
    }
    // DATEV and GoBD of a period book the same, per kind, to the cent.
    void gleich(const QStringList &datevRows, const Tabellen &tables)
    {
        using VyxGoBDExport::TableId;
        EXPECT_EQ(datevCent(datevRows, QStringLiteral("RG")), gobdCent(tables.at(TableId::RechnungDetail)));
        EXPECT_EQ(datevCent(datevRows, QStringLiteral("GS")), gobdCent(tables.at(TableId::GutschriftDetail)));
    }
    // A DATEV row without its day and time; booked back (debit and credit swapped) or at
    // another turnover.
    static QString ohneZeit(const QString &row) { return row.section(u'|', 2); }
    static QString zurueck(const QString &row)
    {
        QStringList f = row.split(QLatin1Char('|'));
        f[6] = f[6] == QLatin1String("H") ? QStringLiteral("S") : QStringLiteral("H");
        return ohneZeit(f.join(QLatin1Char('|')));
    }
    static QString mitBetrag(const QString &row, const QString &betrag)
    {
        QStringList f = row.split(QLatin1Char('|'));
        f[5] = betrag;
        return ohneZeit(f.join(QLatin1Char('|')));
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

    const QStringList rows = datev(QDate::currentDate(), QDate::currentDate());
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
    const QDate heute = QDate::currentDate();
    const QDate tag(heute.addMonths(-1).year(), heute.addMonths(-1).month(), 5);
    const QDate ersterTag(tag.year(), tag.month(), 1);
    const QDate letzterTag = ersterTag.addMonths(1).addDays(-1);
    const QDate monat(heute.year(), heute.month(), 1);

    const qint32 rg1 = dokument(1, {{"A1", 2, 10}});
    const qint32 rg2 = dokument(1, {{"A2", 1, 20}, {"A3", 3, 5}});
    const qint32 gs1 = dokument(5, {{"A1", 1, 10}});
    ASSERT_FALSE(HasFailure());
    gebuchtAm(tag);
    const QStringList datevVorher = datev(ersterTag, letzterTag);
    const Tabellen gobdVorher = gobd(ersterTag, letzterTag);
    ASSERT_EQ(datevVorher.size(), 4);
    ASSERT_EQ(gobdVorher.at(TableId::Rechnung).size(), 2);
    ASSERT_EQ(gobdVorher.at(TableId::RechnungDetail).size(), 3);
    ASSERT_EQ(gobdVorher.at(TableId::GutschriftDetail).size(), 1);
    gleich(datevVorher, gobdVorher);
    EXPECT_TRUE(datev(monat, heute).isEmpty());

    aendern(rg1, [](ado::Recordset &rs) { menge(rs, "A1", 3); });
    aendern(rg2, [](ado::Recordset &rs) { loeschen(rs, QStringLiteral("A3")); });
    aendern(gs1, [](ado::Recordset &rs) { menge(rs, "A1", 2); });
    if (HasFailure())
        return;

    // The earlier period as it was exported, to the character.
    EXPECT_EQ(datev(ersterTag, letzterTag), datevVorher);
    EXPECT_EQ(gobd(ersterTag, letzterTag), gobdVorher);

    // The later period: the change, once.
    const QStringList datevNachher = datev(monat, heute);
    ASSERT_EQ(datevNachher.size(), 5) << datevNachher.join(u'\n').toStdString();
    for (const QString &row : datevNachher)
        EXPECT_EQ(row.section(u'|', 0, 0), heute.toString(QStringLiteral("dd.MM.yyyy"))) << row.toStdString();
    const QString vorherRg1 = datevVorher.filter(QStringLiteral("|23,80 €|")).filter(QStringLiteral("|RG|")).value(0);
    const QString vorherRg2A3 = datevVorher.filter(QStringLiteral("Artikel A3")).value(0);
    const QString vorherGs1 = datevVorher.filter(QStringLiteral("|GS|")).value(0);
    // Each row of the later period is a row of the earlier one booked back or booked anew.
    QStringList gegeben;
    for (const QString &row : datevNachher)
        gegeben << ohneZeit(row);
    QStringList erwartet = {mitBetrag(vorherRg1, QStringLiteral("35,70 €")), mitBetrag(vorherGs1, QStringLiteral("23,80 €")),
                            zurueck(vorherRg1), zurueck(vorherRg2A3), zurueck(vorherGs1)};
    gegeben.sort();
    erwartet.sort();
    EXPECT_EQ(gegeben, erwartet);

    const Tabellen gobdNachher = gobd(monat, heute);
    gleich(datevNachher, gobdNachher);
    EXPECT_EQ(gobdNachher.at(TableId::RechnungDetail).size(), 3);
    EXPECT_EQ(gobdNachher.at(TableId::GutschriftDetail).size(), 2);
    // The heads of the later period carry the documents as they stand now.
    ASSERT_EQ(gobdNachher.at(TableId::Rechnung).size(), 2);
    EXPECT_EQ(gobdNachher.at(TableId::Rechnung)[0].section(u';', 9, 9), QStringLiteral("35,7000"));

    // Both periods together: the documents as they stand.
    const qint64 jetzt = qRound64(value(QStringLiteral("SELECT SUM(GesamtPreisBrutto) FROM tbBuchungDetail d INNER JOIN "
                                                       "tbBuchung b ON b.BuchungID=d.BuchungID WHERE b.BelegTyp='RG';"))
                                      .toDouble()
                                  * 100);
    EXPECT_EQ(datevCent(datevVorher, QStringLiteral("RG")) + datevCent(datevNachher, QStringLiteral("RG")), jetzt);
    EXPECT_EQ(jetzt, 3570 + 2380);
    // The documents themselves show what stands now: the editor's lines, stock.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE BuchungID=?;"), {rg2}), 1);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetailAlt;")), 3);
}

} // namespace
