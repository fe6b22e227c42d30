/*
 * Builds the surroundings for the output tests: a company, the device library in gOpos with a
 * Windows receipt printer that ends in a file sink, and rows for receipts and till periods. SetUp
 * must finish before any helper is used, since printer() goes through gOpos and lastPrintText()
 * through the sink. A test typically posts a receipt, opens its row with buchung(), prints it and
 * reads the text back from the last job. TearDown returns the shared globals to their defaults,
 * because they outlive the single test.
 */
#include "OutputFixture.h"

#include "common/Globals.h"
#include "startup/FiscalSetup.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <CSystem.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <Recordset.h>

#include <QDir>

namespace outputtest {

void OutputTest::SetUp()
{
    firmatest::FirmaTest::SetUp();
    sink = std::make_unique<vyxtest::PrinterSink>(env.path(QStringLiteral("Drucker")));
    gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
    QDir().mkpath(gFormularPath);
    gAppName = QStringLiteral("Vyx Group Tessaro");
    gOpos = platform::com::CreateObject<VyxOposDllExt::CApplication>(QStringLiteral("VyxOposDllExt.CApplication"));
    ASSERT_TRUE(gOpos);
    gOpos->setColor(gColor);
    // The file name comes first: the entries below are written to whatever ConfigFileName()
    // returns, and LoadConfig reads them only after they are all there.
    gOpos->setConfigFileName(gFirmenPath + QStringLiteral("OposConfig.ini"));
    gSystem->WriteProfileString(QStringLiteral("BonDrucker"), QStringLiteral("Type"),
                                QStringLiteral("Installierter Windows Drucker"), gOpos->ConfigFileName());
    gSystem->WriteProfileString(QStringLiteral("BonDrucker"), QStringLiteral("WinPrinter"), QStringLiteral("Büro"),
                                gOpos->ConfigFileName());
    gSystem->WriteProfileString(QStringLiteral("BonDrucker"), QStringLiteral("SchlussText1"),
                                QStringLiteral("Vielen Dank für Ihren Einkauf"), gOpos->ConfigFileName());
    const std::shared_ptr<VyxOposDllExt::CPrinter> p = gOpos->Printer();
    p->setTemplateFilename_Gutschein(gFormularPath + QStringLiteral("Gutschein_WinPrinter.crd"));
    p->setTemplateFilename_KassenAbschluss(gFormularPath + QStringLiteral("KassenAbschluss_WinPrinter.lst"));
    gOpos->LoadConfig();
    // The German mode is in force when SetupReceiptOutput runs. Tests of the Austrian mode switch
    // over after this SetUp.
    gRKSVActive = false;
    mdlDezuzorurodu50::SetupReceiptOutput();
}

void OutputTest::TearDown()
{
    // The library goes before the sink that receives its print jobs, and the base class, which
    // owns the company, comes last.
    gOpos.reset();
    gDEPAT.reset();
    gRKSVActive = false;
    gTSEActive = false;
    gOverLoadCDataKassenbon = false;
    gOverLoadCDataKassenAbschluss = false;
    gOverLoadCDataGutschein = false;
    gKassenAbschluss = KassenAbschlussRecord();
    gKasseZahlung = KasseZahlungRecord();
    sink.reset();
    firmatest::FirmaTest::TearDown();
}

// Derives the totals from the lines, so a caller gives only gross amounts in cents. Without a
// given amount (-1) the gross total counts as paid and the change is 0; 500 given on 450 stores
// 5.00 and a change of 0.50.
qint64 OutputTest::post(const Beleg &b)
{
    qint64 brutto = 0;
    qint64 netto = 0;
    for (const Line &l : b.lines) {
        brutto += l.gesamtBruttoCents;
        // Net is rounded per line, then added, so the receipt's net equals the sum of its detail
        // rows. A line of 450 at 7 percent gives 421; two of them give 842, whereas rounding the
        // sum of 900 once would give 841.
        netto += qRound64(l.gesamtBruttoCents / (1 + l.steuerSatz / 100));
    }
    const auto cents = [](qint64 c) { return ado::Variant(Currency::fromRaw(c * 100).toDouble()); };
    const ado::Variant tseText = b.tseNull ? ado::Variant::null() : ado::Variant(QStringLiteral("-"));
    const ado::Variant tseNumber = b.tseNull ? ado::Variant::null() : ado::Variant(0);
    gConnection->Execute(
        QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, PersonalNr, PersonalName, Maschine, "
                       "KundenNr, Vorname, Name, Brutto, Netto, Ust, Gegeben, RueckGeld, ZahlArt, AbschlussID, "
                       "IsStorniert, StornoGrund, IsGedruckt, TSE_SerienNummer, TSE_Signatur, TSE_ZeitFormat, "
                       "TSE_HashAlgorithmus, TSE_PublicKey, TSE_Start, TSE_Stop, TSE_TransaktionNummer, "
                       "TSE_SignaturCount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?);"),
        {b.belegNr, b.belegTyp, b.datum, b.zeit, firmatest::PersonalNr, QString::fromLatin1(firmatest::LoginName),
         QStringLiteral("KASSE1"), b.kundenNr, b.vorname.isNull() ? ado::Variant::null() : ado::Variant(b.vorname),
         b.name.isNull() ? ado::Variant::null() : ado::Variant(b.name), cents(brutto), cents(netto),
         cents(brutto - netto), cents(b.gegebenCents < 0 ? brutto : b.gegebenCents),
         cents(b.gegebenCents < 0 ? 0 : b.gegebenCents - brutto), b.zahlArt, b.abschlussID, b.storniert,
         b.stornoGrund.isNull() ? ado::Variant::null() : ado::Variant(b.stornoGrund), b.gedruckt, tseText, tseText,
         tseText, tseText, tseText, tseText, tseText, tseNumber, tseNumber});
    // The highest ID is the row just inserted, as long as nothing else posts in between.
    const qint64 id = value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toLongLong();
    int pos = 0;
    for (const Line &l : b.lines) {
        const Currency gross = Currency::fromRaw(l.gesamtBruttoCents * 100);
        const Currency net = Currency::fromRaw(qRound64(l.gesamtBruttoCents / (1 + l.steuerSatz / 100)) * 100);
        // Guards the unit price against division by zero; the row itself still stores the quantity
        // 0. With quantity 3 and 450 gross the unit price is 1.50 gross and 4.21 / 3 net, left
        // unrounded.
        const double menge = l.menge == 0 ? 1 : l.menge;
        // The time of the detail rows is fixed and does not follow the receipt's own zeit.
        // Positions count from 1 in the order of the lines.
        gConnection->Execute(
            QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, Datum, Zeit, Pos, EAN, Bezeichnung, Menge, Einheit, "
                           "SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, Rabatt, "
                           "OriginalPreis, SerienNummer, Zusatz1, LangText) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);"),
            {id, b.datum, QTime(14, 5, 9), ++pos, l.ean, l.bezeichnung, l.menge,
             l.einheit, l.steuerSatz, net.toDouble() / menge, gross.toDouble() / menge, net.toDouble(), gross.toDouble(),
             0.0, net.toDouble() / menge, l.seriennummer, l.zusatz1, l.langText});
    }
    return id;
}

// The static cursor shows the row as it was when opened, so open it after the last direct UPDATE.
// An unknown ID yields an empty recordset.
std::shared_ptr<ado::Recordset> OutputTest::buchung(qint64 buchungID)
{
    auto rs = std::make_shared<ado::Recordset>();
    rs->Open(QStringLiteral("SELECT * FROM tbBuchung WHERE BuchungID=?;"), gConnection, ado::adOpenStatic,
             ado::adLockOptimistic, {buchungID});
    return rs;
}

// Each call adds another open period for KASSE1 and returns the newest ID; it does not close an
// earlier one.
qint32 OutputTest::openPeriod(Currency wechselGeld)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbKassenAbschluss (IsAbschluss, Maschine, PersonalNr, PersonalName, "
                                        "StartDatum, StartZeit, WechselGeld) VALUES (0, ?, ?, ?, ?, ?, ?);"),
                         {QStringLiteral("KASSE1"), 3, QStringLiteral("frueh"), QDate(2007, 1, 10), QTime(21, 36),
                          wechselGeld.toDouble()});
    return value(QStringLiteral("SELECT MAX(AbschlussID) FROM tbKassenAbschluss;")).toInt();
}

std::shared_ptr<VyxOposDllExt::CPrinter> OutputTest::printer() const
{
    return gOpos->Printer();
}

// Reports a missing job without ending the test and returns an empty string, since a fatal
// assertion cannot be used in a function that returns a value. The pages are joined without a
// separator.
QString OutputTest::lastPrintText()
{
    if (sink->jobs().isEmpty()) {
        ADD_FAILURE() << "nothing printed";
        return {};
    }
    // Ligatures ("ﬀ" of "Differenz") read as their letters.
    return vyxtest::PdfPages(sink->jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
}

} // namespace outputtest
