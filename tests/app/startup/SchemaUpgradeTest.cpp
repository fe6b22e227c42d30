#include "StartupFixture.h"

#include "articles/ArtikelSuchIndex.h"
#include "common/BelegNummern.h"
#include "common/Globals.h"
#include "partners/customerdialogs/KundenSuchIndex.h"
#include "startup/CompanyDatabases.h"
#include <ExportTable.h>
#include <InstallationSettings.h>
#include "startup/SchemaUpgrade.h"
#include "startup/SecretHash.h"
#include "startup/StartupSupport.h"
#include "startup/TableRepairs.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

using namespace mdlDezuzorurodu50;
using startuptest::firstValue;
using startuptest::sqliteShell;

namespace {

// Name and type of every column of a table, in order, as the data layer reports them.
QStringList columnsOf(const std::shared_ptr<ado::Connection> &connection, const QString &table)
{
    ado::Recordset probe;
    probe.Open(QStringLiteral("SELECT * FROM %1 WHERE 1=0;").arg(table), connection, ado::adOpenStatic,
               ado::adLockReadOnly);
    QStringList columns;
    for (const ado::Field &field : probe.Fields())
        columns.append(QStringLiteral("%1:%2").arg(field.Name()).arg(field.Type()));
    return columns;
}

int typeOf(const std::shared_ptr<ado::Connection> &connection, const QString &table, const QString &column)
{
    ado::Recordset probe;
    probe.Open(QStringLiteral("SELECT %1 FROM %2 WHERE 1=0;").arg(column, table), connection, ado::adOpenStatic,
               ado::adLockReadOnly);
    return probe.Fields(0).Type();
}

// The start-up window's statuses while the object lives, and how many had been shown when an
// event posted at status number postAt was taken.
struct RecordedStatuses
{
    explicit RecordedStatuses(int postAt)
    {
        SetStatusSink([this, postAt](const QString &text) {
            texts << text;
            if (texts.size() == postAt)
                QMetaObject::invokeMethod(
                    qApp, [this] { eventAt = int(texts.size()); }, Qt::QueuedConnection);
        });
    }
    ~RecordedStatuses() { SetStatusSink({}); }
    RecordedStatuses(const RecordedStatuses &) = delete;
    RecordedStatuses &operator=(const RecordedStatuses &) = delete;

    QStringList texts;
    int eventAt = -1;
};

class SchemaUpgradeTest : public startuptest::StartupTest
{
protected:
    // A company whose main database and Order.mdb have the oldest layout.
    void openOldCompany()
    {
        gFirmenPath = gBasePath + QStringLiteral("Altbestand/");
        gDatabasePath = gFirmenPath;
        createDatabase(gFirmenPath + "dbVyxKasse50.mdb", fixture("old_main.sql"));
        createDatabase(gFirmenPath + "Order.mdb", fixture("old_order.sql"));
        gOrderConnection = OpenCompanyDatabase(gFirmenPath, "Order.mdb");
        ASSERT_TRUE(OpenMainDatabase());
        ASSERT_TRUE(AddRSVKActiveColumn());
        openCompanyRow();
    }

    // A new company from the shipped templates, with the row the company data form writes.
    void openNewCompany()
    {
        makeCompanyFromTemplates("Sonnenschein");
        openCompanyDatabases();
        openCompanyRow(true);
    }

    QString company(const QString &column) const
    {
        gFirmenDaten->Requery();
        const ado::Variant value = gFirmenDaten->Fields(column).Value();
        return value.isNull() ? QStringLiteral("<null>") : value.toString();
    }
};

TEST_F(SchemaUpgradeTest, TheOldestLayoutClimbsTheWholeLadderInOneStart)
{
    openOldCompany();
    gSystem->WriteProfileString("GLOBAL", "DatevIsActive", "2", gFirmenPath + "Config.ini");
    gSystem->WriteProfileString("GLOBAL", "DatevKassenKontoNr", "1000", gFirmenPath + "Config.ini");
    ASSERT_EQ(GetSPVersion(), -1);

    ASSERT_TRUE(RunSchemaUpgrade());
    EXPECT_EQ(GetSPVersion(), SchemaVersion::Current);

    // Step to 3: money columns DOUBLE in both files, values kept.
    for (const auto &[table, column] : {std::pair{"tbArtikel", "EKPreis"}, {"tbBuchung", "RueckGeld"},
                                        {"tbKassenAbschluss", "Kunden"}, {"tbPreisAktionDetail", "Erloes"},
                                        {"tbGutscheine", "Betrag"}, {"tbArtikelPrintContainer", "PfandVKPreis"}})
        EXPECT_EQ(typeOf(gConnection, table, column), ado::adDouble) << table << "." << column;
    for (const char *table : {"tbBestellung", "tbBestellungTemp", "tbBuchungDetail"})
        EXPECT_EQ(typeOf(gOrderConnection, table, "OriginalPreis"), ado::adDouble) << table;
    EXPECT_EQ(firstValue(*gConnection, "SELECT EKPreis FROM tbArtikel;"), "1,2345");
    // Step to 4: bank fields widened, price entry gross, stock locked.
    EXPECT_EQ(company("VKBrutto"), "1");
    EXPECT_EQ(company("EnabledBestand"), "0");
    EXPECT_EQ(company("KontoNr"), "1234567890");
    // Steps to 5 and 6: the administrators get the new rights, others not.
    EXPECT_EQ(firstValue(*gConnection, "SELECT GoBDExport FROM tbRechte WHERE Bezeichnung='Administratoren';"), "Wahr");
    EXPECT_EQ(firstValue(*gConnection, "SELECT EigenBedarf FROM tbRechte WHERE Bezeichnung='Administratoren';"), "Wahr");
    EXPECT_EQ(firstValue(*gConnection, "SELECT EigenBedarf FROM tbRechte WHERE Bezeichnung='Kasse';"), "Falsch");
    EXPECT_EQ(firstValue(*gConnection, "SELECT IsWiegeWare FROM tbArtikel;"), "Falsch");
    for (const char *table : {"tbArtikelLagerProtokoll", "tbArtikelPreisProtokoll", "tbStornos", "tbDatevKonten"})
        EXPECT_TRUE(TableExists(*gConnection, table)) << table;
    // Step to 7: the existing shortcut keys get their colours.
    EXPECT_EQ(firstValue(*gConnection, "SELECT BackColor FROM tbShortCut;"), "16777215");
    EXPECT_EQ(firstValue(*gConnection, "SELECT IsDefaultColor FROM tbShortCutGroup;"), "Wahr");
    // Steps 9 to 13.
    EXPECT_EQ(company("NK_BN"), "43") << "highest receipt number 42 + 1; invoices do not count";
    EXPECT_EQ(company("DatevActive"), "Wahr");
    EXPECT_EQ(company("DatevKonto"), "1000");
    EXPECT_EQ(company("GS_MZ"), "Wahr");
    EXPECT_EQ(firstValue(*gConnection, "SELECT SteuerSatz FROM tbGutscheine;"), "0");
    EXPECT_EQ(firstValue(*gConnection, "SELECT ScanCodes FROM tbArtikel;"), "");
    EXPECT_EQ(company("UniqID").size(), 36);
    EXPECT_EQ(company("CleanUpReady"), "Falsch");
    EXPECT_EQ(firstValue(*gConnection, "SELECT TSE_SignaturCount FROM tbBuchung WHERE BelegNr=41;"), "0");
    EXPECT_EQ(company("DR_SoapUrl"), InstallationSettings::DigitalReceiptUrl());
    EXPECT_TRUE(company("DR_SoapUrl").endsWith('/'));
    EXPECT_EQ(company("DR_SendZusatz"), "Wahr");
    // Step to 14: posted lines have no origin of a return, the voucher circle continues above
    // the highest stored voucher (1).
    EXPECT_EQ(firstValue(*gConnection, "SELECT RetourDetailID FROM tbBuchungDetail;"), "<null>");
    EXPECT_EQ(company("NK_Gutschein"), "2");
    // Step to 15: no stored document has a day of cancellation.
    EXPECT_EQ(firstValue(*gConnection, "SELECT StornoDatum FROM tbBuchung WHERE BelegNr=41;"), "<null>");
    EXPECT_EQ(firstValue(*gConnection, "SELECT StornoZeit FROM tbBuchung WHERE BelegNr=41;"), "<null>");
    // Step to 16: what later changes replace, empty, each found by its days through an index.
    for (const char *table : {"tbBuchungDetailAlt", "tbBuchungAlt"})
        EXPECT_EQ(firstValue(*gConnection, QStringLiteral("SELECT COUNT(*) FROM %1;").arg(QLatin1String(table))), "0")
            << table;
    for (const auto &[column, index] : {std::pair{"Datum", "ixBuchungDetailAltDatum"}, {"ErsetztDatum", "ixBuchungDetailAltErsetzt"}}) {
        const QString altPlan =
            vyxtest::rowValues(*gConnection, QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM tbBuchungDetailAlt WHERE "
                                                            "%1 >= '2026-10-01' AND %1 < '2026-11-01';")
                                                 .arg(QLatin1String(column)))
                .join(QLatin1Char('\n'));
        EXPECT_TRUE(altPlan.contains(QLatin1String(index))) << altPlan.toStdString();
    }
    // The invoices paid at the register in a period as they stood at its end, by their kind and
    // the moment of the payment.
    const QString zahlungPlan =
        vyxtest::rowValues(*gConnection, "EXPLAIN QUERY PLAN SELECT BuchungID FROM tbBuchungAlt WHERE BelegTyp='RG' AND "
                                         "(ZahlArt='BAR' OR ZahlArt='KARTE') AND ZahlungEingang >= '2026-10-01' AND "
                                         "ZahlungEingang < '2026-11-01' AND ErsetztDatum >= '2026-11-01';")
            .join(QLatin1Char('\n'));
    EXPECT_TRUE(zahlungPlan.contains(QStringLiteral("ixBuchungAltZahlung"))) << zahlungPlan.toStdString();
    const QString stornoPlan =
        vyxtest::rowValues(*gConnection, "EXPLAIN QUERY PLAN SELECT * FROM tbBuchung WHERE BelegTyp='BN' AND "
                                         "StornoDatum >= '2026-10-01' AND StornoDatum < '2026-11-01';")
            .join(QLatin1Char('\n'));
    EXPECT_TRUE(stornoPlan.contains(QStringLiteral("ixBuchungTypStorno"))) << stornoPlan.toStdString();
    // The template's index of the kind with the date, added by the start-up.
    EXPECT_EQ(firstValue(*gConnection, "SELECT sql FROM sqlite_master WHERE name='ixBuchungTypDatum';"),
              "CREATE INDEX ixBuchungTypDatum ON tbBuchung (BelegTyp, Datum)");
    // The lines of a voucher (its code as their EAN, in any letter case) and the returns of a
    // line are found through an index.
    EXPECT_EQ(firstValue(*gConnection, "SELECT sql FROM sqlite_master WHERE name='ixBuchungDetailEAN';"),
              "CREATE INDEX ixBuchungDetailEAN ON tbBuchungDetail (EAN)");
    EXPECT_EQ(firstValue(*gConnection, "SELECT sql FROM sqlite_master WHERE name='ixBuchungDetailRetourDetailID';"),
              "CREATE INDEX ixBuchungDetailRetourDetailID ON tbBuchungDetail (RetourDetailID)");
    const QString plan = vyxtest::rowValues(*gConnection, "EXPLAIN QUERY PLAN SELECT COUNT(*) FROM tbBuchungDetail d "
                                                           "INNER JOIN tbBuchung b ON b.BuchungID=d.BuchungID "
                                                           "WHERE d.EAN='wgs1' AND d.GesamtPreisBrutto>0;")
                             .join(QLatin1Char('\n'));
    EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX ixBuchungDetailEAN"))) << plan.toStdString();
    EXPECT_EQ(firstValue(*gConnection, "SELECT sql FROM sqlite_master WHERE name='ixBuchungStornoDatum';"),
              "CREATE INDEX ixBuchungStornoDatum ON tbBuchung (StornoDatum)");

    // The next start finds nothing to do.
    ASSERT_TRUE(RunSchemaUpgrade());
    EXPECT_EQ(GetSPVersion(), SchemaVersion::Current);
}

TEST_F(SchemaUpgradeTest, TheTemplateClimbsFromEightAndMatchesTheLadder)
{
    openNewCompany();
    ASSERT_EQ(GetSPVersion(), SchemaVersion::NewCompany);
    // The template has the index and the customer search structure the start-up adds to older
    // databases; the article search structure needs the scan codes of the step to 11.
    EXPECT_EQ(firstValue(*gConnection, "SELECT sql FROM sqlite_master WHERE name='ixBuchungTypDatum';"),
              "CREATE INDEX ixBuchungTypDatum ON tbBuchung (BelegTyp, Datum)");
    EXPECT_EQ(firstValue(*gConnection, "SELECT sql FROM sqlite_master WHERE name='ixBuchungDetailEAN';"),
              "CREATE INDEX ixBuchungDetailEAN ON tbBuchungDetail (EAN)");
    EXPECT_TRUE(KundenSuchIndex::Vorhanden(*gConnection));
    EXPECT_FALSE(ArtikelSuchIndex::Vorhanden(*gConnection));
    ASSERT_TRUE(RunSchemaUpgrade());
    EXPECT_EQ(GetSPVersion(), SchemaVersion::Current);
    EXPECT_TRUE(ArtikelSuchIndex::Vorhanden(*gConnection));
    EXPECT_EQ(company("NK_BN"), "1") << "no receipts yet";
    EXPECT_EQ(company("NK_Gutschein"), "1") << "no vouchers yet";
    EXPECT_EQ(company("DatevActive"), "Falsch");
    EXPECT_EQ(company("DatevKonto"), "0");
    // A new company's documents cancelled in a period, with their lines, are found through the day of their
    // cancellation, not by reading every line.
    const QString reversals = vyxtest::rowValues(*gConnection, "EXPLAIN QUERY PLAN SELECT COUNT(*) FROM tbBuchungDetail d "
                                                               "INNER JOIN tbBuchung b ON b.BuchungID=d.BuchungID "
                                                               "WHERE b.IsStorniert<>0 AND b.StornoDatum >= '2025-02-01' "
                                                               "AND b.StornoDatum < '2025-03-01' AND d.Datev_IsActiv<>0;")
                                  .join(QLatin1Char('\n'));
    EXPECT_TRUE(reversals.contains(QStringLiteral("USING INDEX ixBuchungStornoDatum"))) << reversals.toStdString();
    EXPECT_FALSE(reversals.contains(QStringLiteral("SCAN d"))) << reversals.toStdString();
    // Each file of documents of a GoBD export finds the heads and lines of its period through the
    // indexes of their days (the invoices paid at the register by that of their payment): no table
    // is read whole, only the derived rows of the period by the outer query.
    for (const VyxGoBDExport::TableId id :
         {VyxGoBDExport::TableId::Rechnung, VyxGoBDExport::TableId::RechnungDetail, VyxGoBDExport::TableId::Gutschrift,
          VyxGoBDExport::TableId::GutschriftDetail, VyxGoBDExport::TableId::KassenBuchung,
          VyxGoBDExport::TableId::KassenBuchungDetail, VyxGoBDExport::TableId::Kunden}) {
        const VyxGoBDExport::ExportTable table(id);
        const QStringList rows = vyxtest::rowValues(*gConnection, QStringLiteral("EXPLAIN QUERY PLAN ") + table.Query(),
                                                    table.Parameters(QDate(2025, 2, 1), QDate(2025, 2, 28)));
        for (const QString &row : rows) {
            // id|parent|notused|detail
            const QStringList cells = row.split(QLatin1Char('|'));
            ASSERT_EQ(cells.size(), 4) << row.toStdString();
            EXPECT_FALSE(cells[3].startsWith(QStringLiteral("SCAN ")) && cells[1] != QStringLiteral("0"))
                << table.fileName().toStdString() << '\n' << rows.join(QLatin1Char('\n')).toStdString();
        }
        if (id == VyxGoBDExport::TableId::Rechnung) {
            EXPECT_TRUE(rows.join(QLatin1Char('\n')).contains(QStringLiteral("ixBuchungTypZahlung")))
                << rows.join(QLatin1Char('\n')).toStdString();
        }
    }
    const auto templateMain = gConnection;

    // The columns the steps 9 to 15 add look the same whichever start the database came from.
    gFirmenDaten->Close();
    gFirmenDaten.reset();
    gConnection.reset();
    gOrderConnection.reset();
    openOldCompany();
    ASSERT_TRUE(RunSchemaUpgrade());
    for (const char *table : {"tbFirmenDaten", "tbBuchung", "tbBuchungDetail", "tbArtikel", "tbGutscheine"}) {
        const QStringList fromOld = columnsOf(gConnection, table);
        const QStringList fromTemplate = columnsOf(templateMain, table);
        for (const QString &column : fromOld)
            EXPECT_TRUE(fromTemplate.contains(column)) << table << " " << column.toStdString();
    }
    templateMain->Close();
}

TEST_F(SchemaUpgradeTest, ACompanyWithoutTheCustomerSearchStructureGetsItFilledAtItsNextStart)
{
    openNewCompany();
    ASSERT_TRUE(RunSchemaUpgrade());
    // A company made before the structure existed, with its customers.
    for (const char *part : {"DROP TRIGGER vyx_KundenSuche_Insert;", "DROP TRIGGER vyx_KundenSuche_Delete;",
                             "DROP TRIGGER vyx_KundenSuche_Update;", "DROP TABLE vyx_KundenSuche;"})
        gConnection->Execute(part);
    gConnection->Execute("INSERT INTO tbKunden (KundenNr, Name, Ort) VALUES (1, 'Größer', 'Fürth');");
    ASSERT_FALSE(KundenSuchIndex::Vorhanden(*gConnection));

    ASSERT_TRUE(RunSchemaUpgrade());
    EXPECT_TRUE(KundenSuchIndex::Vorhanden(*gConnection));
    EXPECT_EQ(GetSPVersion(), SchemaVersion::Current) << "the version keeps its meaning";
    EXPECT_EQ(firstValue(*gConnection, "SELECT rowid FROM vyx_KundenSuche WHERE vyx_KundenSuche MATCH '\"röß\"';"),
              firstValue(*gConnection, "SELECT rowid FROM tbKunden WHERE KundenNr = 1;"));
}

// A company whose article search is built again at its start (a structure of an older form)
// sees the build's progress in the start-up window, batch by batch, and the window's events are
// processed between the batches; the structure is then row for row what the triggers made.
TEST_F(SchemaUpgradeTest, TheArticleSearchBuiltAgainAtTheStartShowsItsProgress)
{
    openNewCompany();
    ASSERT_TRUE(RunSchemaUpgrade());
    const int articles = 2 * ArtikelSucheSchritt + 500;
    gConnection->BeginTrans();
    for (int i = 1; i <= articles; ++i)
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, ScanCodes) VALUES (?, ?, ?);"),
                             {QStringLiteral("T%1").arg(i), QStringLiteral("Tüte GROß %1").arg(i),
                              i % 2 ? ado::Variant(QStringLiteral("4000000%1#AB").arg(i, 6, 10, QLatin1Char('0')))
                                    : ado::Variant::null()});
    gConnection->CommitTrans();
    const auto structure = [] {
        QStringList rows;
        for (const char *sql : {"SELECT rowid, Bezeichnung FROM vyx_ArtikelSuche ORDER BY rowid;",
                                "SELECT Teil, Artikel FROM vyx_ArtikelScanCodes ORDER BY Artikel, Teil;"}) {
            for (auto rs = gConnection->Execute(sql); rs && !rs->Eof(); rs->MoveNext()) {
                QStringList cells;
                for (int c = 0; c < rs->Fields().Count(); ++c)
                    cells << (rs->Fields(c).Value().isNull() ? QStringLiteral("<null>") : rs->Fields(c).Value().toString());
                rows << cells.join(u'|');
            }
        }
        return rows;
    };
    const QStringList byTriggers = structure();
    gConnection->Execute("DROP VIEW vyx_ArtikelSuche_Faltung;");
    ASSERT_FALSE(ArtikelSuchIndex::Vorhanden(*gConnection));

    // Posted at the first batch's status: taken before the last batch's.
    const RecordedStatuses recorded(2);
    const QStringList &statuses = recorded.texts;
    EnsureArtikelSuche();

    EXPECT_TRUE(ArtikelSuchIndex::Vorhanden(*gConnection));
    EXPECT_EQ(structure(), byTriggers);
    const QString base = QStringLiteral("Suchindex der Artikel wird erstellt...");
    EXPECT_EQ(statuses, QStringList({base, base + QStringLiteral(" 2.000 von 4.500 Artikeln"),
                                     base + QStringLiteral(" 4.000 von 4.500 Artikeln"),
                                     base + QStringLiteral(" 4.500 von 4.500 Artikeln")}));
    EXPECT_EQ(recorded.eventAt, 2) << "the window's events are processed between the batches";
}

// Fifty PINs in the clear, as an earlier version kept them in a column too narrow for a hash, and
// the copies its staff list's print queue held: they become hashes while the start-up window
// tells how far it is and takes its events, and no clear PIN stays in the database's files, free
// pages and the log included.
TEST_F(SchemaUpgradeTest, ClearPinsBecomeHashesWithProgressAndLeaveNoTraceInTheFiles)
{
    openNewCompany();
    gConnection->Execute("ALTER TABLE tbPersonal ALTER COLUMN PIN VARCHAR(10) NULL;");
    QStringList pins;
    for (int nr = 101; nr <= 150; ++nr) {
        pins << QStringLiteral("Zq%1xk").arg(nr);
        const QString login = QStringLiteral("Kasse%1").arg(nr);
        gConnection->Execute("INSERT INTO tbPersonal (PersonalNr, Name, LoginName, PIN) VALUES (?, 'Kasse', ?, ?);",
                             {nr, login, pins.last()});
        gConnection->Execute("INSERT INTO tbPersonalPrintContainer (Maschine, Anzahl, PersonalNr, LoginName, PIN) "
                             "VALUES ('KASSE1', 1, ?, ?, ?);",
                             {nr, login, pins.last()});
    }

    const RecordedStatuses recorded(1);
    const QStringList &statuses = recorded.texts;
    EnsurePinHashes();

    EXPECT_EQ(firstValue(*gConnection, "SELECT COUNT(*) FROM tbPersonal WHERE PersonalNr > 100 AND PIN LIKE "
                                       "'{PBKDF2-SHA256}600000$%'"),
              "50");
    EXPECT_TRUE(SecretHash::Matches(firstValue(*gConnection, "SELECT PIN FROM tbPersonal WHERE PersonalNr=125"),
                                    QStringLiteral("Zq125xk")));
    EXPECT_EQ(firstValue(*gConnection, "SELECT COUNT(*) FROM tbPersonalPrintContainer WHERE PIN IS NULL"), "50")
        << "the queue's rows stay, without their PINs";
    const QString base = QStringLiteral("PINs der Mitarbeiter werden verschlüsselt...");
    ASSERT_GE(statuses.size(), 2);
    EXPECT_EQ(statuses.first(), base + QStringLiteral(" 0 von 50 Mitarbeitern"));
    EXPECT_EQ(statuses.last(), base + QStringLiteral(" 50 von 50 Mitarbeitern"));
    EXPECT_GE(recorded.eventAt, 1);
    EXPECT_LT(recorded.eventAt, statuses.size()) << "the window's events are taken while the PINs are hashed";

    for (const char *suffix : {"", "-wal"}) {
        QFile file(gDatabasePath + QStringLiteral("dbVyxKasse50.mdb") + QLatin1String(suffix));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        for (const QString &pin : std::as_const(pins))
            EXPECT_FALSE(bytes.contains(pin.toLatin1())) << pin.toStdString() << " stays in the file" << suffix;
    }
}

// A company made while IBANs were kept in 30 characters and phone numbers in 20: its next start
// widens every such column, the values and the customers' search stay, and the company form's
// row takes an IBAN in its groups and a phone number with an extension at once.
TEST_F(SchemaUpgradeTest, NarrowIbanAndPhoneColumnsOfAnEarlierCompanyAreWidenedAtItsStart)
{
    openNewCompany();
    ASSERT_TRUE(RunSchemaUpgrade());
    const struct
    {
        const char *table;
        const char *column;
        int old;
    } narrowed[] = {
        {"tbFirmenDaten", "IBAN", 30},   {"tbFirmenDaten", "Telefon", 20}, {"tbBuchung", "IBAN", 30},
        {"tbKunden", "Telefon1", 20},    {"tbKunden", "IBAN", 30},         {"tbLieferanten", "Telefax", 20},
        {"tbLieferanten", "IBAN", 30},   {"tbPersonal", "Mobil", 20},      {"tbKundenAnsprechPartner", "Telefon", 20},
    };
    for (const auto &n : narrowed)
        gConnection->Execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 VARCHAR(%3) NULL;")
                                 .arg(QLatin1String(n.table), QLatin1String(n.column))
                                 .arg(n.old));
    for (const auto &[nr, name] : {std::pair{1, "Anger"}, {2, "Brehm"}, {3, "Zwölf"}})
        gConnection->Execute("INSERT INTO tbKunden (KundenNr, Name, Telefon1) VALUES (?, ?, '089 123');",
                             {nr, QString::fromUtf8(name)});
    gConnection->Execute("DELETE FROM tbKunden WHERE KundenNr = 2;");
    gConnection->Execute("UPDATE tbFirmenDaten SET IBAN='DE89 3704 0044 0532 0130 00', Telefon='089 1234';");
    gFirmenDaten->Requery();
    ASSERT_EQ(gFirmenDaten->Fields("IBAN").DefinedSize(), 30);

    {
        RecordedStatuses statuses(0);
        ASSERT_TRUE(RunSchemaUpgrade());
        // Each table is copied once for all its narrow columns, and the start-up window says
        // which table it is and how far the change is.
        const QString status = QStringLiteral("Datenbankstruktur wird jetzt angepasst... %1 (Tabelle %2 von 6)");
        EXPECT_EQ(statuses.texts, (QStringList{status.arg("tbFirmenDaten").arg(1), status.arg("tbBuchung").arg(2),
                                               status.arg("tbKunden").arg(3), status.arg("tbKundenAnsprechPartner").arg(4),
                                               status.arg("tbLieferanten").arg(5), status.arg("tbPersonal").arg(6)}));
    }
    for (const auto &n : narrowed) {
        ado::Recordset probe;
        probe.Open(QStringLiteral("SELECT %1 FROM %2 WHERE 1=0;").arg(QLatin1String(n.column), QLatin1String(n.table)),
                   gConnection, ado::adOpenStatic, ado::adLockReadOnly);
        EXPECT_EQ(probe.Fields(0).DefinedSize(), 50) << n.table << "." << n.column;
    }
    EXPECT_EQ(company("IBAN"), "DE89 3704 0044 0532 0130 00");
    EXPECT_EQ(firstValue(*gConnection, "SELECT rowid FROM vyx_KundenSuche WHERE vyx_KundenSuche MATCH '\"wöl\"';"),
              firstValue(*gConnection, "SELECT rowid FROM tbKunden WHERE KundenNr = 3;"))
        << "the customers keep the rowids their search structure knows them by";

    const QString italian = QStringLiteral("IT60 X054 2811 1010 0000 0123 456");
    const QString phone = QStringLiteral("+49 (0) 89 / 1234 5678-90");
    gFirmenDaten->Fields("IBAN") = italian;
    gFirmenDaten->Fields("Telefon") = phone;
    gFirmenDaten->Update();
    EXPECT_EQ(company("IBAN"), italian);
    EXPECT_EQ(company("Telefon"), phone);
}

TEST_F(SchemaUpgradeTest, AFailingStepLeavesItsVersionAndRunsAgain)
{
    // Each case breaks the step that starts at `version` at a statement after its first one.
    struct Case
    {
        int version;
        const char *sabotage;
        const char *repair;
        const char *stepMessage; // nullptr: the step itself shows nothing
        const char *addedColumnTable;
        const char *addedColumn;
    };
    const Case cases[] = {
        {5, "CREATE TABLE tbStornos (ID LONG);", "DROP TABLE tbStornos;", nullptr, "tbArtikel", "IsWiegeWare"},
        {7, "CREATE TABLE tbDatevKonten (KontoID LONG);", "DROP TABLE tbDatevKonten;", "tbDatevKonten",
         "tbBuchungDetail", "Datev_SH"},
        {9, "ALTER TABLE tbFirmenDaten ADD GS_MZ BIT;", "ALTER TABLE tbFirmenDaten DROP COLUMN GS_MZ;",
         "ModifiedDBStrukturSP10", "tbFirmenDaten", "DatevActive"},
        {13, "ALTER TABLE tbFirmenDaten ADD NK_Gutschein LONG;", "ALTER TABLE tbFirmenDaten DROP COLUMN NK_Gutschein;",
         "ModifiedDBStrukturSP14", "tbBuchungDetail", "RetourDetailID"},
    };
    bool (*const steps[])() = {ModifiedDBStruktur,    ModifiedDBStrukturSP4,  ModifiedDBStrukturSP5,
                               ModifiedDBStrukturSP6, ModifiedDBStrukturSP7,  ModifiedDBStrukturSP8,
                               ModifiedDBStrukturSP9, ModifiedDBStrukturSP10, ModifiedDBStrukturSP11,
                               ModifiedDBStrukturSP12, ModifiedDBStrukturSP13};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        openOldCompany();
        for (bool (*step)() : steps) {
            if (GetSPVersion() == c.version)
                break;
            ASSERT_TRUE(step());
        }
        ASSERT_EQ(GetSPVersion(), c.version);
        gConnection->Execute(c.sabotage);
        if (c.stepMessage)
            dialogs.expectMessage(c.stepMessage, platform::ui::vbOK);
        dialogs.expectMessage("Systemmeldung...", "Das System konnte Ihre Datenbankstruktur nicht anpassen.",
                              platform::ui::vbOK);
        EXPECT_FALSE(RunSchemaUpgrade());
        EXPECT_EQ(GetSPVersion(), c.version) << "the version stays where the failed step started";
        EXPECT_FALSE(columnsOf(gConnection, c.addedColumnTable).join(' ').contains(QString(c.addedColumn) + ':'))
            << "the statements before the failing one were rolled back";

        gConnection->Execute(c.repair);
        ASSERT_TRUE(RunSchemaUpgrade());
        EXPECT_EQ(GetSPVersion(), SchemaVersion::Current);

        gFirmenDaten->Close();
        gFirmenDaten.reset();
        CloseDatabases();
        QDir(gFirmenPath).removeRecursively();
    }
}

TEST_F(SchemaUpgradeTest, TheOrderPartOfTheFirstStepIsSafeToRepeat)
{
    openOldCompany();
    // The step fails at its last statement, after Order.mdb, which no transaction of the main
    // database covers, was changed.
    gConnection->Execute("ALTER TABLE tbFirmenDaten RENAME TO tbFirmenDatenWeg;");
    dialogs.expectMessage("ModifiedDBStruktur", platform::ui::vbOK);
    dialogs.expectMessage("Das System konnte Ihre Datenbankstruktur nicht anpassen.", platform::ui::vbOK);
    EXPECT_FALSE(RunSchemaUpgrade());
    EXPECT_EQ(typeOf(gOrderConnection, "tbBestellung", "EKPreis"), ado::adDouble);
    EXPECT_EQ(typeOf(gConnection, "tbArtikel", "EKPreis"), ado::adCurrency) << "the main database is as before";

    gConnection->Execute("ALTER TABLE tbFirmenDatenWeg RENAME TO tbFirmenDaten;");
    openCompanyRow();
    EXPECT_EQ(GetSPVersion(), -1);
    ASSERT_TRUE(RunSchemaUpgrade());
    EXPECT_EQ(GetSPVersion(), SchemaVersion::Current);
    EXPECT_EQ(typeOf(gOrderConnection, "tbBuchungDetail", "Rabatt"), ado::adDouble);
}

// The step to 14 with the server's statements, on the ODBC path (the SQLite ODBC driver standing
// in for SQL Server): the two columns come, the voucher circle starts above the stored vouchers
// and the next voucher is drawn from it.
TEST_F(SchemaUpgradeTest, TheStepToFourteenRunsOnTheServerPath)
{
    const QString driver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    if (!QFileInfo::exists(driver))
        GTEST_SKIP() << "no SQLite ODBC driver";
    openOldCompany();
    for (bool (*step)() : {ModifiedDBStruktur, ModifiedDBStrukturSP4, ModifiedDBStrukturSP5, ModifiedDBStrukturSP6,
                           ModifiedDBStrukturSP7, ModifiedDBStrukturSP8, ModifiedDBStrukturSP9, ModifiedDBStrukturSP10,
                           ModifiedDBStrukturSP11, ModifiedDBStrukturSP12, ModifiedDBStrukturSP13})
        ASSERT_TRUE(step());
    gConnection->Execute("INSERT INTO tbGutscheine (GutscheinID, Betrag) VALUES (9, 5);");
    gFirmenDaten->Close();
    // The company table with a key of its own, as a server table has one: the ODBC layer writes
    // a row back by its key.
    QStringList names;
    for (const QString &column : columnsOf(gConnection, "tbFirmenDaten"))
        names << column.section(QLatin1Char(':'), 0, 0);
    const QString list = names.join(", ");
    QString create = firstValue(*gConnection, "SELECT sql FROM sqlite_master WHERE name='tbFirmenDaten';");
    create.insert(create.indexOf(QLatin1Char('(')) + 1, QStringLiteral("FirmenKey INTEGER PRIMARY KEY, "));
    ASSERT_EQ(sqliteShell(gConnection->databasePath(),
                          QStringLiteral("ALTER TABLE tbFirmenDaten RENAME TO tbFirmenDatenAlt; %1; INSERT INTO tbFirmenDaten "
                                         "(%2) SELECT %2 FROM tbFirmenDatenAlt; DROP TABLE tbFirmenDatenAlt;")
                              .arg(create, list),
                          true),
              QStringList());
    const auto nativ = gConnection;
    gConnection = std::make_shared<ado::Connection>();
    gConnection->Open(QStringLiteral("Driver=%1;Database=%2;LoadExt=%3;")
                          .arg(driver, nativ->databasePath(), gAppPath + QStringLiteral("VyxJetSqlite.so")));
    ASSERT_EQ(gConnection->backend(), ado::Connection::Backend::Odbc);
    gSQLServerActive = true;
    const auto zurueck = qScopeGuard([&] {
        gSQLServerActive = false;
        gFirmenDaten->Close();
        gConnection->Close();
        gConnection = nativ;
    });
    openCompanyRow();
    ASSERT_EQ(GetSPVersion(), 13);

    ASSERT_TRUE(RunSchemaUpgrade());
    EXPECT_EQ(GetSPVersion(), SchemaVersion::Current);
    EXPECT_TRUE(columnsOf(gConnection, "tbBuchungDetail").join(' ').contains("RetourDetailID:"));
    for (const char *table : {"tbBuchungDetailAlt", "tbBuchungAlt"})
        EXPECT_TRUE(TableExists(*gConnection, table)) << table;
    EXPECT_EQ(company("NK_Gutschein"), "10");
    EXPECT_EQ(GetNewGutscheinID(), 10);
    EXPECT_EQ(company("NK_Gutschein"), "11");
}

TEST_F(SchemaUpgradeTest, VersionsWithoutAStepAreLeftAlone)
{
    openNewCompany();
    const QStringList before = columnsOf(gConnection, "tbFirmenDaten");
    for (const QVariant &version : {QVariant(0), QVariant(2), QVariant(16), QVariant()}) {
        gFirmenDaten->Fields("SPVersion") = version.isNull() ? ado::Variant::null() : ado::Variant(version.toInt());
        gFirmenDaten->Update();
        EXPECT_TRUE(RunSchemaUpgrade());
        EXPECT_EQ(GetSPVersion(), version.isNull() ? 0 : version.toInt());
        EXPECT_EQ(columnsOf(gConnection, "tbFirmenDaten"), before);
    }
}

TEST_F(SchemaUpgradeTest, TheVoucherRateIsAddedOnlyWhenMissing)
{
    openNewCompany();
    gConnection->Execute("ALTER TABLE tbGutscheine ADD SteuerSatz DOUBLE DEFAULT 0 NOT NULL;");
    gConnection->Execute("INSERT INTO tbGutscheine (GutscheinID, Betrag, SteuerSatz) VALUES (5, 20, 19);");
    ASSERT_TRUE(ExistsGutscheinSteuerSatz());
    ASSERT_TRUE(RunSchemaUpgrade());
    EXPECT_EQ(firstValue(*gConnection, "SELECT SteuerSatz FROM tbGutscheine WHERE GutscheinID=5;"), "19")
        << "no UPDATE either when the column was there";
}

TEST_F(SchemaUpgradeTest, DatevSettingsOfTheConfigFile)
{
    struct Case
    {
        const char *active;
        const char *konto;
        const char *expectedActive;
        const char *expectedKonto;
    };
    const Case cases[] = {
        {"1", "4711", "Wahr", "4711"}, {"0", "12,4", "Falsch", "12"}, {"ja", "abc", "Falsch", "0"}, {"", "", "Falsch", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.active);
        openNewCompany();
        gSystem->WriteProfileString("GLOBAL", "DatevIsActive", QString::fromUtf8(c.active), gFirmenPath + "Config.ini");
        gSystem->WriteProfileString("GLOBAL", "DatevKassenKontoNr", QString::fromUtf8(c.konto), gFirmenPath + "Config.ini");
        ASSERT_TRUE(RunSchemaUpgrade());
        EXPECT_EQ(company("DatevActive"), c.expectedActive);
        EXPECT_EQ(company("DatevKonto"), c.expectedKonto);
        gFirmenDaten->Close();
        gFirmenDaten.reset();
        CloseDatabases();
        QDir(gDatabasePath).removeRecursively();
        QDir(gFirmenPath).removeRecursively();
    }
}

} // namespace
