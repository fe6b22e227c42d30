#pragma once

#include "RegisterFixture.h"

#include <Currency.h>
#include <Variant.h>

#include <QString>
#include <QStringList>

#include <functional>

// The tests describe receipts and lines by designated initializers and leave the other
// members at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace registertest {

// The register with the journal's calls of devices and printing recorded: the output dialog
// answers druckArt, a print marks the row printed (as the receipt print does) and is written
// down as "Druck(<BelegNr>, <IsStorniert>)", the terminal answers karte (or, with
// echtesTerminal, the register asks the terminal object of gOpos as it does in the shop).
class JornalKasse : public KasseDouble
{
public:
    explicit JornalKasse(frmMDIMain &main);

    qint32 druckArt = 0;
    KartenStorno karte = KartenStorno::KeinTerminal;
    bool echtesTerminal = false;
    QStringList drucke;
    int terminalStornos = 0;
    // Runs while the terminal reverses the payment (what happens elsewhere meanwhile).
    std::function<void()> waehrendTerminal;

protected:
    qint32 JornalPrinterDialog() override;
    bool JornalPrintKassenBeleg(ado::Recordset &xRS_Buchung, qint32 nType) override;
    KartenStorno TerminalStorno(qint32 BuchungID) override;
};

// A company with its register loaded (every right, messages as message boxes), and receipts
// written straight into tbBuchung and tbBuchungDetail as a posting leaves them.
class JornalTest : public RegisterTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The register the fixture loads; fixtures that record more put their own in its place.
    virtual JornalKasse *makeKasse();

    struct Beleg
    {
        QString typ = QStringLiteral("BN");
        qint32 nr = 1;
        double brutto = 10;
        QString zahlArt = QStringLiteral("BAR");
        bool storniert = false;
        // 0: the open period of this station; a Maschine other than the station's.
        qint32 abschluss = 0;
        QString maschine;
    };
    // The new receipt's BuchungID.
    qint32 beleg(const Beleg &b);

    struct Zeile
    {
        QString ean;
        double menge = 1;
        double brutto = 10; // GesamtPreisBrutto; GesamtPreis is the net at 19 %
        bool lager = false;
        QString serienNummer;
        qint32 aktionID = 0;
        bool negativ = false;
        QString bezeichnung = QStringLiteral("Artikel");
    };
    void zeile(qint32 buchungID, const Zeile &z);

    // The register's open period.
    qint32 abschlussID() const;
    // Reloads the journal as after a posting.
    void reload();
    // The journal grid.
    platform::ui::DataGrid *jornal() const;
    // Selects the journal row of the receipt.
    void waehle(qint32 buchungID);
    // For a cancellation that must be refused before it asks the reason: should the reason
    // dialog open, that fails the test and the dialog is cancelled. The caller drops the
    // waiting driver afterwards (vyxtest::dropWaitingModalDrivers).
    static void keinGrundGefragt();

    JornalKasse *kasse = nullptr;
};

} // namespace registertest
