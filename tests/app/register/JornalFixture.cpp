/*
 * Loads a register whose output dialog, receipt print and card terminal are answered by test
 * fields, and writes receipts straight into the database for the journal to show. A test inserts a
 * receipt with beleg, hangs lines on the returned BuchungID with zeile, calls reload so the grid
 * reads them, and picks the row with waehle. beleg may read the open period from the loaded
 * register, so it needs SetUp to have finished.
 */
#include "JornalFixture.h"
#include "ModalDriver.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "startup/ProgramSettings.h"

#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>

#include <QDateTime>

namespace registertest {

JornalKasse::JornalKasse(frmMDIMain &main)
    : KasseDouble(main)
{
}

qint32 JornalKasse::JornalPrinterDialog()
{
    return druckArt;
}

bool JornalKasse::JornalPrintKassenBeleg(ado::Recordset &xRS_Buchung, qint32)
{
    drucke << QStringLiteral("Druck(%1, %2)")
                  .arg(xRS_Buchung.Fields(QStringLiteral("BelegNr")).Value().toInt())
                  .arg(xRS_Buchung.Fields(QStringLiteral("IsStorniert")).Value().toBool() ? QStringLiteral("True")
                                                                                          : QStringLiteral("False"));
    xRS_Buchung.Fields(QStringLiteral("IsGedruckt")).setValue(true);
    xRS_Buchung.Update();
    return true;
}

frmKasse::KartenStorno JornalKasse::TerminalStorno(qint32 BuchungID)
{
    ++terminalStornos;
    // Runs after the call is counted and before the answer, so the register continues on data the
    // hook has already changed. An empty std::function would throw when called.
    if (waehrendTerminal)
        waehrendTerminal();
    return echtesTerminal ? KasseDouble::TerminalStorno(BuchungID) : karte;
}

void JornalTest::SetUp()
{
    RegisterTest::SetUp();
    mdlDezuzorurodu50::LoadFinanceConfig();
    // These globals outlive a single test, so each one starts from the same values.
    gRechte.fill(true);
    gAskStornoGrund = false;
    gRKSVActive = false;
    gUseGutscheinServer = false;
    gBelegStorno = BelegStornoRecord{};
    // Called here and not in a constructor, so a derived fixture's override is reached. The main
    // window becomes the Qt parent and deletes the register.
    kasse = makeKasse();
    kasse->setParent(main.get());
    kasse->hide();
    kasse->Form_Load();
    ASSERT_TRUE(gKasseLoaded);
    main->ShowModule(kasse);
    kasse->passThrough = true;
    gShowKassenMeldungToMsgBox = true;
}

JornalKasse *JornalTest::makeKasse()
{
    return new JornalKasse(*main);
}

void JornalTest::TearDown()
{
    gAskStornoGrund = false;
    gRKSVActive = false;
    RegisterTest::TearDown();
}

qint32 JornalTest::abschlussID() const
{
    return kasse->RS_KassenAbschluss->Fields(QStringLiteral("AbschlussID")).Value().toInt();
}

// Net and tax are derived at 19 % without rounding: 11.90 gross gives 10.00 and 1.90. An abschluss
// of 0 is replaced by the open period, so a stored AbschlussID of 0 cannot be asked for.
qint32 JornalTest::beleg(const Beleg &b)
{
    const QDateTime now(QDate(2026, 3, 7), QTime(9, 5, 3));
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, PersonalNr, PersonalName, "
                                        "Maschine, KundenNr, Brutto, Netto, Ust, Gegeben, RueckGeld, ZahlArt, KartenTyp, "
                                        "ZahlungEingang, IsVerbucht, AbschlussID, IsStorniert, StornoGrund, IsGedruckt) "
                                        "VALUES (?, ?, ?, ?, 1, 'kasse1', ?, 0, ?, ?, ?, ?, 0, ?, 'girocard', ?, -1, ?, ?, "
                                        "'', -1);"),
                         {b.nr, b.typ, now.date(), now.time(), b.maschine.isEmpty() ? station() : b.maschine, b.brutto,
                          b.brutto / 1.19, b.brutto - b.brutto / 1.19, b.brutto, b.zahlArt, now.date(),
                          b.abschluss == 0 ? abschlussID() : b.abschluss, b.storniert ? -1 : 0});
    return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt();
}

void JornalTest::zeile(qint32 buchungID, const Zeile &z)
{
    // The unit price is the total divided by the quantity: -10 for -2 pieces gives 5, with a
    // Datev_Umsatz of 10. Quantity 0 takes the total itself to avoid dividing by zero.
    // IsNegativBuchung follows negativ alone, not the sign.
    gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, Menge, Einheit, "
                                        "SteuerSatz, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, IsLager, "
                                        "SerienNummer, IsPreisAktion, AktionID, IsNegativBuchung, Datev_IsActiv, "
                                        "Datev_Umsatz) VALUES (?, ?, ?, ?, 'Stück', 19, ?, ?, ?, ?, ?, ?, ?, ?, -1, ?);"),
                         {buchungID, z.ean, z.bezeichnung, z.menge, z.menge == 0 ? z.brutto : z.brutto / z.menge,
                          z.brutto / 1.19, z.brutto, z.lager ? -1 : 0, z.serienNummer, z.aktionID != 0 ? -1 : 0,
                          z.aktionID, z.negativ ? -1 : 0, std::abs(z.brutto)});
}

void JornalTest::reload()
{
    kasse->LoadKasseBuchungen();
}

platform::ui::DataGrid *JornalTest::jornal() const
{
    return kasse->findChild<platform::ui::DataGrid *>(QStringLiteral("sevJornal"));
}

void JornalTest::waehle(qint32 buchungID)
{
    platform::ui::DataGrid *grid = jornal();
    const int row = grid->FindRow(QStringLiteral("BuchungID"), QString::number(buchungID));
    // A failure leaves only this function; the calling test runs on with the previous selection.
    ASSERT_GT(row, 0) << "receipt " << buchungID << " is not in the journal";
    grid->setRow(row);
}

void JornalTest::keinGrundGefragt()
{
    vyxtest::whenModalOpens([](QWidget *dialog) {
        // A non-fatal failure, so the click still follows and closes the dialog.
        ADD_FAILURE() << "the reason was asked";
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
}

} // namespace registertest
