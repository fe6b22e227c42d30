#include "SchemaUpgrade.h"

#include "common/ErrorReport.h"
#include <InstallationSettings.h>
#include "ProfileAccess.h"
#include "StartupSupport.h"
#include "SecretHash.h"
#include "TableRepairs.h"
#include "articles/ArtikelSuchIndex.h"
#include "common/SuchStruktur.h"
#include "partners/customerdialogs/KundenSuchIndex.h"
#include "common/Globals.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <FeldBreiten.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <utility>
#include <vector>

namespace mdlDezuzorurodu50 {

namespace {

Q_LOGGING_CATEGORY(lcSchema, "vyx.startup.schema")

enum class Report { ErrorReport, MessageBox, None };

struct Step
{
    const char *routine;
    int target;
    Report report;
    // The statements of the step, sent to gConnection inside the step's transaction.
    std::function<void(ado::Connection &)> statements;
    // Further columns of the company row, set after the row was read again.
    std::function<void(ado::Recordset &)> companyRow;
};

const QStringList LineMoneyColumns = {"EKPreis", "EinzelPreis", "EinzelPreisBrutto", "GesamtPreis",
                                      "GesamtPreisBrutto", "Rabatt", "OriginalPreis"};

void run(ado::Connection &connection, const QString &sql)
{
    connection.Execute(sql);
}

// Changes columns of a table ("IBAN VARCHAR(50) NULL" each). The embedded database copies the
// table for a change of its columns: there one statement changes them all with one copy; the
// server changes each in place.
void alterColumns(ado::Connection &connection, const QString &table, const QStringList &definitions)
{
    if (definitions.isEmpty())
        return;
    if (connection.backend() == ado::Connection::Backend::Sqlite) {
        run(connection, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2;").arg(table, definitions.join(QStringLiteral(", "))));
        return;
    }
    for (const QString &definition : definitions)
        run(connection, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2;").arg(table, definition));
}

void alterToDouble(ado::Connection &connection, const QString &table, const QStringList &columns)
{
    QStringList definitions;
    for (const QString &column : columns)
        definitions << column + QStringLiteral(" DOUBLE NULL");
    alterColumns(connection, table, definitions);
}

bool isDoubleColumn(const std::shared_ptr<ado::Connection> &connection, const QString &table, const QString &column)
{
    ado::Recordset probe;
    probe.Open(QStringLiteral("SELECT %1 FROM %2 WHERE 1=0;").arg(column, table), connection, ado::adOpenStatic,
               ado::adLockReadOnly);
    const bool isDouble = probe.State() == ado::adStateOpen && probe.Fields(0).Type() == ado::adDouble;
    probe.Close();
    return isDouble;
}

// Order.mdb is a file of its own that no transaction of the main database covers: its part of
// the step leaves a column that already is DOUBLE alone, so a repeated step finds nothing left
// to do there.
void orderMoneyColumnsToDouble()
{
    if (!gOrderConnection)
        throw platform::Error(3704, QStringLiteral("VyxGroupTessaro"),
                              QStringLiteral("Die Buchungsdatenbank Order.mdb ist nicht geöffnet."));
    ado::TransactionGuard transaction(*gOrderConnection);
    for (const char *table : {"tbBestellung", "tbBestellungTemp", "tbBuchungDetail"}) {
        QStringList columns;
        for (const QString &column : LineMoneyColumns) {
            if (!isDoubleColumn(gOrderConnection, QLatin1String(table), column))
                columns << column;
        }
        alterToDouble(*gOrderConnection, QLatin1String(table), columns);
    }
    transaction.commit();
}

const char *const ProtokollColumns =
    "ID AUTOINCREMENT(1, 1) PRIMARY KEY, Datum DATETIME DEFAULT NOW(), Maschine VARCHAR(50) NOT NULL, "
    "Modul VARCHAR(50) NOT NULL, PersonalNr LONG NOT NULL DEFAULT 0, PersonalName VARCHAR(50) NOT NULL, "
    "EAN VARCHAR(30) NOT NULL";

void stepTo3(ado::Connection &c)
{
    alterToDouble(c, "tbArtikel", {"EKPreis", "VKPreis1", "VKPreis2", "VKPreis3", "PfandVKPreis"});
    alterToDouble(c, "tbArtikelLieferanten", {"EKPreis"});
    alterToDouble(c, "tbArtikelPrintContainer", {"EKPreis", "VKPreis1", "VKPreis2", "VKPreis3", "PfandVKPreis"});
    alterToDouble(c, "tbBuchung", {"Brutto", "Netto", "Ust", "Gegeben", "RueckGeld"});
    alterToDouble(c, "tbBuchungDetail", LineMoneyColumns);
    alterToDouble(c, "tbGutscheine", {"Betrag"});
    alterToDouble(c, "tbKassenAbschluss", {"WechselGeld", "KarteBrutto", "KarteNetto", "BARBrutto", "BARNetto",
                                           "Entnahmen", "Einlagen", "Stornos", "SollBestand", "IstBestand",
                                           "Differenz", "Kunden"});
    alterToDouble(c, "tbPreisAktionDetail", {"AktionsPreis", "Erloes"});
    orderMoneyColumnsToDouble();
    run(c, "ALTER TABLE tbFirmenDaten ADD SPVersion Long NULL;");
}

void stepTo4(ado::Connection &c)
{
    const QStringList bankColumns = {QStringLiteral("BLZ VARCHAR(20)"), QStringLiteral("KontoNr VARCHAR(20)")};
    alterColumns(c, QStringLiteral("tbFirmenDaten"), bankColumns);
    if (gSQLServerActive) {
        run(c, "ALTER TABLE tbFirmenDaten ADD VKBrutto BIGINT NULL;");
        run(c, "ALTER TABLE tbFirmenDaten ADD EnabledBestand BIGINT NULL;");
    } else {
        run(c, "ALTER TABLE tbFirmenDaten ADD VKBrutto Long NULL;");
        run(c, "ALTER TABLE tbFirmenDaten ADD EnabledBestand Long NULL;");
    }
    for (const char *table : {"tbBuchung", "tbKunden", "tbKundenPrintContainer", "tbLieferanten",
                              "tbLieferantenPrintContainer"})
        alterColumns(c, QLatin1String(table), bankColumns);
}

void stepTo5(ado::Connection &c)
{
    // A repeated step starts without the two tables. Only tables that exist are dropped, so no
    // failing statement runs inside the step's transaction.
    for (const char *table : {"tbArtikelLagerProtokoll", "tbArtikelPreisProtokoll"}) {
        if (TableExists(c, QLatin1String(table)))
            run(c, QStringLiteral("DROP TABLE %1;").arg(QLatin1String(table)));
    }
    run(c, QStringLiteral("CREATE TABLE tbArtikelLagerProtokoll (%1, Aktion VARCHAR(50) NOT NULL, "
                          "Menge DOUBLE NOT NULL DEFAULT 0, Einheit VARCHAR(20) NOT NULL, "
                          "OldBestand DOUBLE NOT NULL DEFAULT 0, NewBestand DOUBLE NOT NULL DEFAULT 0);")
               .arg(QLatin1String(ProtokollColumns)));
    run(c, QStringLiteral("CREATE TABLE tbArtikelPreisProtokoll (%1, EKPreis_Old DOUBLE NOT NULL DEFAULT 0, "
                          "EKPreis DOUBLE NOT NULL DEFAULT 0, VKPreis1_Old DOUBLE NOT NULL DEFAULT 0, "
                          "VKPreis1 DOUBLE NOT NULL DEFAULT 0, VKPreis2_Old DOUBLE NOT NULL DEFAULT 0, "
                          "VKPreis2 DOUBLE NOT NULL DEFAULT 0, VKPreis3_Old DOUBLE NOT NULL DEFAULT 0, "
                          "VKPreis3 DOUBLE NOT NULL DEFAULT 0, SteuerSatz DOUBLE NOT NULL DEFAULT 0);")
               .arg(QLatin1String(ProtokollColumns)));
    for (const char *right : {"ArtikelProtokoll", "GoBDBuchung", "GoBDExport", "Inventur", "InventurSecurity"})
        run(c, QStringLiteral("ALTER TABLE tbRechte ADD %1 BIT;").arg(QLatin1String(right)));
    run(c, "UPDATE tbRechte SET ArtikelProtokoll=-1, GoBDBuchung=-1, GoBDExport=-1, Inventur=-1, "
           "InventurSecurity=-1 WHERE Bezeichnung='Administratoren';");
    run(c, "ALTER TABLE tbBuchung ADD MD5Hash VARCHAR(50);");
}

void stepTo6(ado::Connection &c)
{
    run(c, "ALTER TABLE tbArtikel ADD IsWiegeWare BIT 0;");
    run(c, "ALTER TABLE tbRechte ADD EigenBedarf BIT 0;");
    run(c, "UPDATE tbRechte SET ArtikelProtokoll=-1, GoBDBuchung=-1, GoBDExport=-1, Inventur=-1, "
           "InventurSecurity=-1, EigenBedarf=-1 WHERE Bezeichnung='Administratoren';");
    run(c, "CREATE TABLE tbStornos (ID AUTOINCREMENT(1, 1) PRIMARY KEY, Datum DATETIME DEFAULT NOW(), "
           "Maschine VARCHAR(50) NOT NULL, PersonalNr LONG NOT NULL DEFAULT 0, PersonalName VARCHAR(50) NOT NULL, "
           "EAN VARCHAR(30) NOT NULL, WarenGruppe VARCHAR(50) NOT NULL, ArtikelName VARCHAR(50) NOT NULL, "
           "BasisMenge DOUBLE NOT NULL DEFAULT 0, Menge DOUBLE NOT NULL DEFAULT 0, Einheit VARCHAR(20) NOT NULL, "
           "SteuerSatz DOUBLE NOT NULL DEFAULT 0, EKPreis DOUBLE NOT NULL DEFAULT 0, "
           "EinzelPreis DOUBLE NOT NULL DEFAULT 0, EinzelPreisBrutto DOUBLE NOT NULL DEFAULT 0, "
           "GesamtPreis DOUBLE NOT NULL DEFAULT 0, GesamtPreisBrutto DOUBLE NOT NULL DEFAULT 0);");
}

void stepTo7(ado::Connection &c)
{
    for (const char *table : {"tbShortCut", "tbShortCutGroup"}) {
        run(c, QStringLiteral("ALTER TABLE %1 ADD IsDefaultColor BIT 0;").arg(QLatin1String(table)));
        run(c, QStringLiteral("ALTER TABLE %1 ADD BackColor Long 16777215;").arg(QLatin1String(table)));
        run(c, QStringLiteral("ALTER TABLE %1 ADD ForeColor Long 0;").arg(QLatin1String(table)));
    }
    run(c, "UPDATE tbShortCut SET IsDefaultColor=-1, BackColor=16777215, ForeColor=0;");
    run(c, "UPDATE tbShortCutGroup SET IsDefaultColor=-1, BackColor=16777215, ForeColor=0;");
}

void stepTo8(ado::Connection &c)
{
    const bool sqlServer = gSQLServerActive;
    if (sqlServer)
        run(c, "CREATE TABLE tbDatevKonten ([KontoID] BIGINT NOT NULL PRIMARY KEY, [Bezeichnung] VARCHAR(100) NOT NULL, "
               "[ErtragKonto] VARCHAR(10), [SachKonto] VARCHAR(10), [GegenKonto] VARCHAR(10), [KostenStelle] VARCHAR(10));");
    else
        run(c, "CREATE TABLE tbDatevKonten (KontoID LONG NOT NULL DEFAULT 0 PRIMARY KEY, Bezeichnung VARCHAR(100) NOT NULL, "
               "ErtragKonto VARCHAR(10), SachKonto VARCHAR(10), GegenKonto VARCHAR(10), KostenStelle VARCHAR(10));");
    const struct
    {
        const char *column;
        const char *sqlServerType;
        const char *jetType;
    } columns[] = {
        {"Datev_IsActiv", "BIT", "BIT 0"},          {"Datev_IsExported", "BIT", "BIT 0"},
        {"Datev_Umsatz", "FLOAT(53)", "DOUBLE"},    {"Datev_SH", "VARCHAR(1)", "VARCHAR(1)"},
        {"Datev_BelegNr", "VARCHAR(15)", "VARCHAR(15)"}, {"Datev_BelegTyp", "VARCHAR(2)", "VARCHAR(2)"},
        {"Datev_KontoNr", "VARCHAR(10)", "VARCHAR(10)"}, {"Datev_DebitorNr", "VARCHAR(15)", "VARCHAR(15)"},
        {"Datev_ErloesKonto", "VARCHAR(10)", "VARCHAR(10)"}, {"Datev_GegenKonto", "VARCHAR(10)", "VARCHAR(10)"},
        {"Datev_SachKonto", "VARCHAR(10)", "VARCHAR(10)"}, {"Datev_KostenStelle", "VARCHAR(10)", "VARCHAR(10)"},
    };
    for (const auto &column : columns)
        run(c, QStringLiteral("ALTER TABLE tbBuchungDetail ADD [%1] %2;")
                   .arg(QLatin1String(column.column), QLatin1String(sqlServer ? column.sqlServerType : column.jetType)));
}

void stepTo9(ado::Connection &c)
{
    run(c, gSQLServerActive ? "ALTER TABLE tbFirmenDaten ADD NK_BN BIGINT NULL;"
                            : "ALTER TABLE tbFirmenDaten ADD NK_BN Long NULL;");
}

// The next receipt number as the numbering gives it up to version 8: the highest "BN" number
// plus 1, or 1 without receipts.
qint64 nextReceiptNumber()
{
    ado::Recordset numbers;
    numbers.Open(QStringLiteral("SELECT MAX(BelegNr) + 1 AS NewNumber FROM tbBuchung WHERE BelegTyp='BN';"),
                 gConnection, ado::adOpenStatic, ado::adLockReadOnly);
    const ado::Variant value = numbers.Eof() ? ado::Variant::null() : numbers.Fields("NewNumber").Value();
    return value.isNull() || value.isEmpty() ? 1 : value.toLongLong();
}

void stepTo10(ado::Connection &c)
{
    const bool sqlServer = gSQLServerActive;
    if (!ExistsGutscheinSteuerSatz()) {
        run(c, sqlServer ? "ALTER TABLE tbGutscheine ADD SteuerSatz FLOAT DEFAULT 0 NOT NULL ;"
                         : "ALTER TABLE tbGutscheine ADD SteuerSatz DOUBLE DEFAULT 0 NOT NULL;");
        run(c, "UPDATE tbGutscheine SET SteuerSatz=0;");
    }
    if (sqlServer) {
        run(c, "ALTER TABLE tbFirmenDaten ADD [DatevActive] BIT;");
        run(c, "ALTER TABLE tbFirmenDaten ADD [DatevKonto] BIGINT;");
        run(c, "ALTER TABLE tbFirmenDaten ADD [GS_MZ] BIT;");
        run(c, "ALTER TABLE tbFirmenDaten ADD [GS_SteuerSatz] FLOAT DEFAULT 0 NOT NULL;");
    } else {
        run(c, "ALTER TABLE tbFirmenDaten ADD [DatevActive] BIT 0;");
        run(c, "ALTER TABLE tbFirmenDaten ADD [DatevKonto] LONG;");
        run(c, "ALTER TABLE tbFirmenDaten ADD [GS_MZ] BIT 0;");
        run(c, "ALTER TABLE tbFirmenDaten ADD [GS_SteuerSatz] DOUBLE DEFAULT 0 NOT NULL;");
    }
}

void companyRowTo10(ado::Recordset &row)
{
    const QString config = gFirmenPath + QStringLiteral("Config.ini");
    const QString active = ReadProfile(QStringLiteral("GLOBAL"), QStringLiteral("DatevIsActive"), config);
    const QString konto = ReadProfile(QStringLiteral("GLOBAL"), QStringLiteral("DatevKassenKontoNr"), config);
    const bool datevActive = GermanFormat::IsNumeric(active) && active != QLatin1String("0");
    qint64 datevKonto = 0;
    if (const auto number = GermanFormat::CDbl(konto))
        datevKonto = qint64(std::nearbyint(*number));
    row.Fields("DatevActive") = datevActive;
    row.Fields("DatevKonto") = datevKonto;
    row.Fields("GS_MZ") = true;
    row.Fields("GS_SteuerSatz") = 0.0;
}

void stepTo11(ado::Connection &c)
{
    run(c, gSQLServerActive ? "ALTER TABLE tbArtikel ADD ScanCodes VARCHAR(MAX) NULL;"
                            : "ALTER TABLE tbArtikel ADD ScanCodes MEMO NULL;");
    run(c, "UPDATE tbArtikel SET ScanCodes='';");
}

void stepTo12(ado::Connection &c)
{
    run(c, "ALTER TABLE tbFirmenDaten ADD UniqID VARCHAR(50) NULL;");
    const char *const bit = gSQLServerActive ? "BIT DEFAULT 0" : "BIT 0";
    run(c, QStringLiteral("ALTER TABLE tbFirmenDaten ADD [CleanUp] %1;").arg(QLatin1String(bit)));
    run(c, QStringLiteral("ALTER TABLE tbFirmenDaten ADD [CleanUpReady] %1;").arg(QLatin1String(bit)));
    run(c, QStringLiteral("ALTER TABLE tbArtikel ADD [CleanUp] %1;").arg(QLatin1String(bit)));
    run(c, QStringLiteral("ALTER TABLE tbBuchung ADD [CleanUp] %1;").arg(QLatin1String(bit)));
    run(c, "UPDATE tbArtikel SET CleanUp=0;");
    run(c, "UPDATE tbBuchung SET CleanUp=0;");
}

void companyRowTo12(ado::Recordset &row)
{
    row.Fields("CleanUp") = false;
    row.Fields("CleanUpReady") = false;
    row.Fields("UniqID") = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void stepTo13(ado::Connection &c)
{
    const bool sqlServer = gSQLServerActive;
    const struct
    {
        const char *table;
        const char *column;
        const char *sqlServerType;
        const char *jetType;
    } columns[] = {
        {"tbBuchung", "TSE_SerienNummer", "VARCHAR(255)", "VARCHAR(255)"},
        {"tbBuchung", "TSE_Signatur", "VARCHAR(255)", "VARCHAR(255)"},
        {"tbBuchung", "TSE_ZeitFormat", "VARCHAR(50)", "VARCHAR(50)"},
        {"tbBuchung", "TSE_HashAlgorithmus", "VARCHAR(255)", "VARCHAR(255)"},
        {"tbBuchung", "TSE_PublicKey", "VARCHAR(255)", "VARCHAR(255)"},
        {"tbBuchung", "TSE_Start", "VARCHAR(255)", "VARCHAR(255)"},
        {"tbBuchung", "TSE_Stop", "VARCHAR(255)", "VARCHAR(255)"},
        {"tbBuchung", "TSE_TransaktionNummer", "BIGINT", "LONG"},
        {"tbBuchung", "TSE_SignaturCount", "BIGINT", "LONG"},
        {"tbFirmenDaten", "DR_SoapUrl", "VARCHAR(255)", "VARCHAR(255)"},
        {"tbFirmenDaten", "DR_LoginEMail", "VARCHAR(100)", "VARCHAR(100)"},
        // Wide enough for the password's protected form; the input field still takes 20.
        {"tbFirmenDaten", "DR_LoginPWD", "VARCHAR(255)", "VARCHAR(255)"},
        {"tbFirmenDaten", "DR_VertragNr", "VARCHAR(20)", "VARCHAR(20)"},
        {"tbFirmenDaten", "DR_SendLangText", "BIT", "BIT 0"},
        {"tbFirmenDaten", "DR_SendZusatz", "BIT", "BIT 0"},
    };
    for (const auto &column : columns)
        run(c, QStringLiteral("ALTER TABLE %1 ADD [%2] %3;")
                   .arg(QLatin1String(column.table), QLatin1String(column.column),
                        QLatin1String(sqlServer ? column.sqlServerType : column.jetType)));
    run(c, "UPDATE tbBuchung SET TSE_SerienNummer='', TSE_Signatur='', TSE_ZeitFormat='', TSE_HashAlgorithmus='', "
           "TSE_PublicKey='', TSE_Start='', TSE_Stop='', TSE_TransaktionNummer=0, TSE_SignaturCount=0;");
}

void companyRowTo13(ado::Recordset &row)
{
    row.Fields("DR_SoapUrl") = InstallationSettings::DigitalReceiptUrl();
    row.Fields("DR_LoginEMail") = QString();
    row.Fields("DR_LoginPWD") = QString();
    row.Fields("DR_VertragNr") = QString();
    row.Fields("DR_SendLangText") = true;
    row.Fields("DR_SendZusatz") = true;
}

void stepTo14(ado::Connection &c)
{
    const bool sqlServer = gSQLServerActive;
    // The sold line a return line took back (tbBuchungDetail.ID), Null on every other line.
    run(c, sqlServer ? "ALTER TABLE tbBuchungDetail ADD [RetourDetailID] BIGINT NULL;"
                     : "ALTER TABLE tbBuchungDetail ADD [RetourDetailID] LONG NULL;");
    // The voucher number circle beside the receipt circle NK_BN; it continues above the
    // highest voucher the company holds.
    run(c, sqlServer ? "ALTER TABLE tbFirmenDaten ADD [NK_Gutschein] BIGINT NULL;"
                     : "ALTER TABLE tbFirmenDaten ADD [NK_Gutschein] LONG NULL;");
    run(c, "UPDATE tbFirmenDaten SET NK_Gutschein=(SELECT COALESCE(MAX(GutscheinID), 0) + 1 FROM tbGutscheine);");
}

void stepTo15(ado::Connection &c)
{
    // The day and time a document was cancelled: its DATEV reversal is booked in that period,
    // while the period of the document keeps the bookings it was exported with.
    run(c, "ALTER TABLE tbBuchung ADD [StornoDatum] DATETIME NULL;");
    run(c, "ALTER TABLE tbBuchung ADD [StornoZeit] DATETIME NULL;");
}

void stepTo16(ado::Connection &c)
{
    // What a change on a later day replaced: the lines booked back on that day and the heads as
    // they stood before it (VyxRegeln::BuchungStand), found by the day of the booking and of the
    // change, and a head's versions by its document. The server's names of the column types.
    const bool sqlServer = gSQLServerActive;
    const auto table = [&c, sqlServer](const char *name, QString columns) {
        if (sqlServer) {
            columns.replace(QStringLiteral("AUTOINCREMENT(1, 1)"), QStringLiteral("INT IDENTITY(1,1)"))
                .replace(QStringLiteral(" LONG "), QStringLiteral(" BIGINT "))
                .replace(QStringLiteral(" DOUBLE "), QStringLiteral(" FLOAT(53) "))
                .replace(QStringLiteral(" MEMO "), QStringLiteral(" VARCHAR(8000) "));
        }
        run(c, QStringLiteral("CREATE TABLE %1 (%2);").arg(QLatin1String(name), columns));
    };
    table("tbBuchungDetailAlt",
          QStringLiteral("ID AUTOINCREMENT(1, 1) PRIMARY KEY, DetailID LONG NOT NULL, BuchungID LONG NOT NULL, "
                         "Datum DATETIME NULL, Zeit DATETIME NULL, ErsetztDatum DATETIME NOT NULL, ErsetztZeit DATETIME NULL, "
                         "Pos LONG NULL, EAN VARCHAR(30) NULL, WarenGruppe VARCHAR(50) NULL, Bezeichnung VARCHAR(100) NULL, "
                         "Konto VARCHAR(50) NULL, BasisMenge DOUBLE NULL, Menge DOUBLE NULL, Einheit VARCHAR(20) NULL, "
                         "SteuerSatz DOUBLE NULL, EinzelPreis DOUBLE NULL, EinzelPreisBrutto DOUBLE NULL, "
                         "GesamtPreis DOUBLE NULL, GesamtPreisBrutto DOUBLE NULL, IsNegativBuchung BIT DEFAULT 0, "
                         "Rabatt DOUBLE NULL, OriginalPreis DOUBLE NULL, RetourDetailID LONG NULL, "
                         "Datev_IsActiv BIT DEFAULT 0, Datev_Umsatz DOUBLE NULL, Datev_SH VARCHAR(1) NULL, "
                         "Datev_BelegNr VARCHAR(15) NULL, Datev_BelegTyp VARCHAR(2) NULL, Datev_KontoNr VARCHAR(10) NULL, "
                         "Datev_DebitorNr VARCHAR(15) NULL, Datev_ErloesKonto VARCHAR(10) NULL, "
                         "Datev_GegenKonto VARCHAR(10) NULL, Datev_SachKonto VARCHAR(10) NULL, "
                         "Datev_KostenStelle VARCHAR(10) NULL"));
    run(c, "CREATE INDEX ixBuchungDetailAltDatum ON tbBuchungDetailAlt (Datum);");
    run(c, "CREATE INDEX ixBuchungDetailAltErsetzt ON tbBuchungDetailAlt (ErsetztDatum);");
    table("tbBuchungAlt",
          QStringLiteral("ID AUTOINCREMENT(1, 1) PRIMARY KEY, ErsetztDatum DATETIME NOT NULL, ErsetztZeit DATETIME NULL, "
                         "BuchungID LONG NOT NULL, BelegTyp VARCHAR(2) NULL, BelegNr LONG NULL, AbschlussID LONG NULL, "
                         "Datum DATETIME NULL, Zeit DATETIME NULL, PersonalName VARCHAR(50) NULL, Maschine VARCHAR(50) NULL, "
                         "KundenNr LONG NULL, IsSteuerBar BIT DEFAULT 0, Netto DOUBLE NULL, Brutto DOUBLE NULL, "
                         "Ust DOUBLE NULL, Gegeben DOUBLE NULL, RueckGeld DOUBLE NULL, ZahlArt VARCHAR(50) NULL, "
                         "KartenTyp VARCHAR(50) NULL, ZahlungEingang DATETIME NULL, IsVerbucht BIT DEFAULT 0, "
                         "IsStorniert BIT DEFAULT 0, IsGedruckt BIT DEFAULT 0, StornoGrund MEMO NULL, StornoDatum DATETIME NULL, "
                         "StornoZeit DATETIME NULL, Anrede VARCHAR(30) NULL, Name VARCHAR(50) NULL, "
                         "Vorname VARCHAR(50) NULL, Firma VARCHAR(100) NULL, Zusatz VARCHAR(100) NULL, "
                         "Strasse VARCHAR(100) NULL, PLZ VARCHAR(10) NULL, Ort VARCHAR(100) NULL, Land VARCHAR(100) NULL, "
                         "KundenRabatt DOUBLE NULL, UstID VARCHAR(30) NULL"));
    run(c, "CREATE INDEX ixBuchungAltBuchung ON tbBuchungAlt (BuchungID, ErsetztDatum);");
    run(c, "CREATE INDEX ixBuchungAltErsetzt ON tbBuchungAlt (ErsetztDatum);");
    // The invoices paid at the register in a period as they stood, by their kind and that day.
    run(c, "CREATE INDEX ixBuchungAltZahlung ON tbBuchungAlt (BelegTyp, ZahlungEingang);");
    // The receipts cancelled in a period, which it books back, by their kind and that day.
    run(c, "CREATE INDEX ixBuchungTypStorno ON tbBuchung (BelegTyp, StornoDatum);");
}

bool runStep(const Step &step)
{
    ShowStatus(QStringLiteral("Datenbankstruktur wird jetzt angepasst..."));
    Pause(500);
    try {
        {
            ado::TransactionGuard transaction(*gConnection);
            step.statements(*gConnection);
            gFirmenDaten->Requery();
            if (step.companyRow)
                step.companyRow(*gFirmenDaten);
            gFirmenDaten->Fields("SPVersion") = step.target;
            gFirmenDaten->Update();
            transaction.commit();
        }
        gFirmenDaten->Requery();
        return true;
    } catch (const platform::Error &e) {
        // The transaction is rolled back by now: the row and the tables are as before the step.
        try {
            if (gFirmenDaten->EditMode() != ado::adEditNone)
                gFirmenDaten->CancelUpdate();
            gFirmenDaten->Requery();
        } catch (const platform::Error &) {
        }
        switch (step.report) {
        case Report::ErrorReport:
            ShowError(e.number(), e.source(), QString::fromLatin1(step.routine), e.description(), QString());
            break;
        case Report::MessageBox:
            platform::ui::MsgBox(e.description(), platform::ui::vbOKOnly);
            break;
        case Report::None:
            break;
        }
        return false;
    }
}

const Step Steps[] = {
    {"ModifiedDBStruktur", 3, Report::ErrorReport, stepTo3, {}},
    {"ModifiedDBStrukturSP4", 4, Report::ErrorReport, stepTo4,
     [](ado::Recordset &row) {
         row.Fields("VKBrutto") = 1;
         row.Fields("EnabledBestand") = 0;
     }},
    {"ModifiedDBStrukturSP5", 5, Report::ErrorReport, stepTo5, {}},
    {"ModifiedDBStrukturSP6", 6, Report::None, stepTo6, {}},
    {"ModifiedDBStrukturSP7", 7, Report::None, stepTo7, {}},
    {"ModifiedDBStrukturSP8", 8, Report::MessageBox, stepTo8, {}},
    {"ModifiedDBStrukturSP9", 9, Report::ErrorReport, stepTo9,
     [](ado::Recordset &row) { row.Fields("NK_BN") = nextReceiptNumber(); }},
    {"ModifiedDBStrukturSP10", 10, Report::ErrorReport, stepTo10, companyRowTo10},
    {"ModifiedDBStrukturSP11", 11, Report::ErrorReport, stepTo11, {}},
    {"ModifiedDBStrukturSP12", 12, Report::ErrorReport, stepTo12, companyRowTo12},
    {"ModifiedDBStrukturSP13", 13, Report::ErrorReport, stepTo13, companyRowTo13},
    {"ModifiedDBStrukturSP14", 14, Report::ErrorReport, stepTo14, {}},
    {"ModifiedDBStrukturSP15", 15, Report::ErrorReport, stepTo15, {}},
    {"ModifiedDBStrukturSP16", 16, Report::ErrorReport, stepTo16, {}},
};

// The version each step starts from, in the order of Steps.
constexpr int StepSources[] = {-1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

const Step *stepStartingAt(int version)
{
    for (std::size_t i = 0; i < std::size(StepSources); ++i) {
        if (StepSources[i] == version)
            return &Steps[i];
    }
    return nullptr;
}

bool runStepTo(int target)
{
    for (const Step &step : Steps) {
        if (step.target == target)
            return runStep(step);
    }
    return false;
}

} // namespace

int GetSPVersion()
{
    try {
        const ado::Variant value = gFirmenDaten->Fields("SPVersion").Value();
        if (value.isNull() || value.isEmpty())
            return 0;
        return int(value.toLongLong());
    } catch (const std::exception &) {
        return -1;
    }
}

bool ModifiedDBStruktur() { return runStepTo(3); }
bool ModifiedDBStrukturSP4() { return runStepTo(4); }
bool ModifiedDBStrukturSP5() { return runStepTo(5); }
bool ModifiedDBStrukturSP6() { return runStepTo(6); }
bool ModifiedDBStrukturSP7() { return runStepTo(7); }
bool ModifiedDBStrukturSP8() { return runStepTo(8); }
bool ModifiedDBStrukturSP9() { return runStepTo(9); }
bool ModifiedDBStrukturSP10() { return runStepTo(10); }
bool ModifiedDBStrukturSP11() { return runStepTo(11); }
bool ModifiedDBStrukturSP12() { return runStepTo(12); }
bool ModifiedDBStrukturSP13() { return runStepTo(13); }
bool ModifiedDBStrukturSP14() { return runStepTo(14); }
bool ModifiedDBStrukturSP15() { return runStepTo(15); }
bool ModifiedDBStrukturSP16() { return runStepTo(16); }

bool RunSchemaUpgrade()
{
    for (;;) {
        const Step *step = stepStartingAt(GetSPVersion());
        if (!step)
            break;
        if (!runStep(*step)) {
            platform::ui::MsgBox(QStringLiteral("Das System konnte Ihre Datenbankstruktur nicht anpassen.\n\n"
                                                "Bitte stellen Sie sicher, dass kein weiterer Benutzer auf das "
                                                "Kassensystem zugreift und wiederholen Sie den Vorgang."),
                                 platform::ui::vbExclamation, QStringLiteral("Systemmeldung..."));
            return false;
        }
        if (step->target == SchemaVersion::Current)
            break;
    }
    EnsureArtikelSuche();
    EnsureKundenSuche();
    EnsureBuchungIndizes();
    // The widths first: the staff table's PIN column widens with its phone columns in one copy.
    EnsureFeldBreiten();
    EnsurePinHashes();
    return true;
}

namespace {

// Adds the search structure of the script where it is missing on the embedded database, by
// build (by default the script's whole, in one go).
void ensureSuchStruktur(const char *script, const QString &status, const char *what,
                        const std::function<void()> &build = {})
{
    if (!gConnection || gConnection->backend() != ado::Connection::Backend::Sqlite
        || SuchStruktur::Vorhanden(*gConnection, script))
        return;
    ShowStatus(status);
    try {
        if (build)
            build();
        else
            SuchStruktur::Einrichten(*gConnection, script);
    } catch (const platform::Error &e) {
        // The searches then run their plain statements: slower, with the same rows. The next
        // start tries again.
        qCWarning(lcSchema) << "the" << what << "search structures could not be added:" << e.what();
    }
}

} // namespace

void EnsureArtikelSuche()
{
    // The search texts include the scan codes, which the step to 11 brings. A large catalogue
    // takes seconds: the rows go in batches, and after each the start-up window shows how far
    // the build is and takes its events.
    if (!gConnection || GetSPVersion() < 11)
        return;
    const QString status = QStringLiteral("Suchindex der Artikel wird erstellt...");
    ensureSuchStruktur(ArtikelSuchIndex::Skript(), status, "article", [&status] {
        SuchStruktur::Einrichten(*gConnection, SuchStruktur::ArtikelSuche(), ArtikelSucheSchritt,
                                 [&status](qint64 fertig, qint64 gesamt) {
                                     ShowStatus(QStringLiteral("%1 %2 von %3 Artikeln")
                                                    .arg(status, GermanFormat::formatInteger(fertig, true),
                                                         GermanFormat::formatInteger(gesamt, true)));
                                 });
    });
}

void EnsureKundenSuche()
{
    ensureSuchStruktur(KundenSuchIndex::Skript(), QStringLiteral("Suchindex der Kunden wird erstellt..."), "customer");
}

void EnsureBuchungIndizes()
{
    // The same statements as the template schema's; the origin of a return line, a column of
    // the step to 14, and the day of a document's cancellation, of the step to 15, have their
    // indexes here only. The lines of a voucher (its code as their EAN) and the returns of a line
    // are looked up by them at every posting and cancellation; the cancellations of a period by
    // the exports of its bookings, which book a cancelled document's reversal in that period, and
    // the invoices paid at the register in a period by the GoBD export, which lists them there.
    static const struct
    {
        const char *name;
        const char *ddl;
    } indexes[] = {
        {"ixBuchungTypDatum", "CREATE INDEX ixBuchungTypDatum ON tbBuchung (BelegTyp, Datum);"},
        {"ixBuchungDetailEAN", "CREATE INDEX ixBuchungDetailEAN ON tbBuchungDetail (EAN);"},
        {"ixBuchungDetailRetourDetailID",
         "CREATE INDEX ixBuchungDetailRetourDetailID ON tbBuchungDetail (RetourDetailID);"},
        {"ixBuchungStornoDatum", "CREATE INDEX ixBuchungStornoDatum ON tbBuchung (StornoDatum);"},
        {"ixBuchungTypZahlung", "CREATE INDEX ixBuchungTypZahlung ON tbBuchung (BelegTyp, ZahlungEingang);"},
    };
    if (!gConnection || gConnection->backend() != ado::Connection::Backend::Sqlite)
        return;
    for (const auto &index : indexes) {
        try {
            if (!IndexExists(*gConnection, QString::fromLatin1(index.name)))
                gConnection->Execute(QString::fromLatin1(index.ddl));
        } catch (const platform::Error &e) {
            qCWarning(lcSchema) << "the index" << index.name << "could not be added:" << e.what();
        }
    }
}

namespace {

// The clear PINs hashed, the start-up window told how far it is: each hash is a fifth of a
// second, and the staff of a shop is dozens. The hashes are made on as many threads as the
// computer runs at once while the window's thread shows the count and takes its events.
std::vector<QString> hashedPins(const std::vector<std::pair<ado::Variant, QString>> &clear)
{
    std::vector<QString> hashes(clear.size());
    if (clear.empty())
        return hashes;
    const QString status = QStringLiteral("PINs der Mitarbeiter werden verschlüsselt...");
    const auto show = [&status, total = clear.size()](std::size_t done) {
        ShowStatus(QStringLiteral("%1 %2 von %3 Mitarbeitern")
                       .arg(status, GermanFormat::formatInteger(qint64(done), true),
                            GermanFormat::formatInteger(qint64(total), true)));
    };
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < clear.size(); i = next++) {
            hashes[i] = SecretHash::Hash(clear[i].second.trimmed());
            ++done;
        }
    };
    const int threads = std::clamp(QThread::idealThreadCount(), 1, int(clear.size()));
    std::vector<std::future<void>> workers;
    for (int t = 0; t < threads; ++t)
        workers.push_back(std::async(std::launch::async, work));
    std::size_t shown = 0;
    show(shown);
    for (std::future<void> &worker : workers) {
        while (worker.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            if (const std::size_t now = done; now != shown)
                show(shown = now);
            else
                QCoreApplication::processEvents();
        }
    }
    for (std::future<void> &worker : workers)
        worker.get(); // a failure of any (no random salt) is the step's
    show(clear.size());
    return hashes;
}

// Whether tbPersonalPrintContainer still holds a PIN as earlier versions copied them there.
bool printContainerHoldsPins()
{
    try {
        const auto rows = gConnection->Execute(
            QStringLiteral("SELECT COUNT(*) FROM tbPersonalPrintContainer WHERE PIN IS NOT NULL AND PIN<>'';"));
        return rows && !rows->Eof() && rows->Fields(0).Value().toLongLong() > 0;
    } catch (const platform::Error &) {
        return false; // no such table or column: nothing kept there
    }
}

} // namespace

void EnsurePinHashes()
{
    try {
        ado::Recordset rs;
        rs.setCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT PersonalNr, PIN FROM tbPersonal;"), gConnection, ado::adOpenStatic,
                ado::adLockReadOnly);
        const long width = rs.Fields(QStringLiteral("PIN")).DefinedSize();
        std::vector<std::pair<ado::Variant, QString>> clear;
        for (; !rs.Eof(); rs.MoveNext()) {
            const ado::Variant pin = rs.Fields(QStringLiteral("PIN")).Value();
            const QString text = pin.isNull() || pin.isEmpty() ? QString() : pin.toString();
            if (!text.trimmed().isEmpty() && !SecretHash::IsHash(text))
                clear.emplace_back(rs.Fields(QStringLiteral("PersonalNr")).Value(), text);
        }
        rs.Close();
        const bool narrow = width > 0 && width < SecretHash::Constants::MaxLength;
        const bool printCopies = printContainerHoldsPins();
        if (clear.empty() && !narrow && !printCopies)
            return;
        const std::vector<QString> hashes = hashedPins(clear);
        // What the rewrite replaces or frees is overwritten in the file, so that no clear PIN
        // stays behind in a free page or a page's free space; SQLite keeps it otherwise.
        const bool sqlite = gConnection->backend() == ado::Connection::Backend::Sqlite;
        if (sqlite)
            run(*gConnection, QStringLiteral("PRAGMA secure_delete=ON;"));
        const auto plainDeletes = qScopeGuard([sqlite] {
            if (sqlite) {
                try {
                    run(*gConnection, QStringLiteral("PRAGMA secure_delete=OFF;"));
                } catch (const platform::Error &) {
                }
            }
        });
        ado::TransactionGuard transaction(*gConnection);
        if (narrow)
            run(*gConnection, QStringLiteral("ALTER TABLE tbPersonal ALTER COLUMN PIN VARCHAR(%1) NULL;")
                                  .arg(SecretHash::Constants::MaxLength));
        for (std::size_t i = 0; i < clear.size(); ++i)
            gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET PIN=? WHERE PersonalNr=? AND PIN=?;"),
                                 {hashes[i], clear[i].first, clear[i].second});
        // The staff list's print queue of earlier versions kept each PIN in the clear; the list
        // prints no PIN.
        if (printCopies)
            run(*gConnection, QStringLiteral("UPDATE tbPersonalPrintContainer SET PIN=NULL WHERE PIN IS NOT NULL;"));
        transaction.commit();
        // The new pages stand in the write-ahead log, the old ones in the file until a checkpoint
        // writes the new ones over them and empties the log.
        if (sqlite)
            gConnection->checkpoint();
    } catch (const platform::Error &e) {
        qCWarning(lcSchema) << "EnsurePinHashes:" << e.description();
    }
}

void EnsureFeldBreiten()
{
    using namespace VyxRegeln;
    // The columns by name; every table that has one of them copies it from another (a
    // customer's IBAN into a document's head, a row into its print queue), so all widen alike.
    // The staff's PIN holds its hash (EnsurePinHashes), in the staff table only.
    static const struct
    {
        const char *column;
        int width;
        const char *onlyTable;
    } columns[] = {
        {"IBAN", FeldBreiten::IBAN, nullptr},         {"Telefon", FeldBreiten::Telefon, nullptr},
        {"Telefon1", FeldBreiten::Telefon, nullptr},  {"Telefon2", FeldBreiten::Telefon, nullptr},
        {"Telefon3", FeldBreiten::Telefon, nullptr},  {"Telefax", FeldBreiten::Telefon, nullptr},
        {"Mobil", FeldBreiten::Telefon, nullptr},     {"PIN", SecretHash::Constants::MaxLength, "tbPersonal"},
    };
    static const char *const tables[] = {"tbFirmenDaten",          "tbBuchung",
                                         "tbKunden",               "tbKundenAnsprechPartner",
                                         "tbKundenPrintContainer", "tbLieferanten",
                                         "tbLieferantenPrintContainer", "tbPersonal",
                                         "tbPersonalPrintContainer"};
    if (!gConnection)
        return;
    // The narrow columns of each table, all found before the first change, so that the start-up
    // window can tell how many tables there are.
    std::vector<std::pair<QString, QStringList>> narrow;
    for (const char *table : tables) {
        const QString name = QString::fromLatin1(table);
        try {
            QStringList definitions;
            ado::Recordset probe;
            probe.Open(QStringLiteral("SELECT * FROM %1 WHERE 1=0;").arg(name), gConnection, ado::adOpenStatic,
                       ado::adLockReadOnly);
            for (const ado::Field &field : probe.Fields()) {
                for (const auto &c : columns) {
                    if (field.Name().compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0
                        && (!c.onlyTable || name == QLatin1String(c.onlyTable)) && field.DefinedSize() > 0
                        && field.DefinedSize() < c.width)
                        definitions << QStringLiteral("%1 VARCHAR(%2) NULL").arg(field.Name()).arg(c.width);
                }
            }
            if (!definitions.isEmpty())
                narrow.emplace_back(name, definitions);
        } catch (const platform::Error &e) {
            // A table an older layout lacks: nothing of it to widen.
            qCWarning(lcSchema) << "EnsureFeldBreiten:" << table << e.description();
        }
    }
    bool companyRowWidened = false;
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        const auto &[name, definitions] = narrow[i];
        // The embedded database copies the table, once for all its columns: the documents' heads
        // of a shop of some years take a moment.
        ShowStatus(QStringLiteral("Datenbankstruktur wird jetzt angepasst... %1 (Tabelle %2 von %3)")
                       .arg(name)
                       .arg(i + 1)
                       .arg(narrow.size()));
        try {
            ado::TransactionGuard transaction(*gConnection);
            alterColumns(*gConnection, name, definitions);
            transaction.commit();
            companyRowWidened = companyRowWidened || name == QLatin1String("tbFirmenDaten");
        } catch (const platform::Error &e) {
            // A column the server will not change: the forms still refuse a value longer than the
            // column before anything is stored.
            qCWarning(lcSchema) << "EnsureFeldBreiten:" << name << e.description();
        }
    }
    // The company row was read with the old widths, which its saving checks against.
    if (companyRowWidened && gFirmenDaten) {
        try {
            gFirmenDaten->Requery();
        } catch (const platform::Error &e) {
            qCWarning(lcSchema) << "EnsureFeldBreiten: the company row could not be read again:" << e.description();
        }
    }
}

bool ExistsGutscheinSteuerSatz()
{
    try {
        ado::Recordset vouchers;
        vouchers.setCursorLocation(ado::adUseClient);
        vouchers.Open(QStringLiteral("SELECT * FROM tbGutscheine;"), gConnection, ado::adOpenStatic,
                      ado::adLockReadOnly);
        for (const ado::Field &field : vouchers.Fields()) {
            if (field.Name().toUpper() == QLatin1String("STEUERSATZ"))
                return true;
        }
    } catch (const platform::Error &) {
    }
    return false;
}

void DropProtokollTables()
{
    for (const char *sql : {"DROP TABLE tbArtikelLagerProtokoll;", "DROP TABLE tbArtikelPreisProtokoll;"}) {
        try {
            gConnection->Execute(QString::fromLatin1(sql));
        } catch (const platform::Error &) {
        }
    }
}

} // namespace mdlDezuzorurodu50
