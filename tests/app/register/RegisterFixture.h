#pragma once

#include "FirmaFixture.h"
#include "RecordingSystem.h"

#include "register/frmKasse.h"

#include <QStringList>

#include <memory>

class QLineEdit;

namespace registertest {

// The register with its routines of the later parts replaced by recording doubles: each call
// is written down ("cmdBar_Click", "AuftragHandling(2)", "cmdEnter_Click(4001)" with the
// input line's text). Messages of the message line are written down too and still shown.
// With passThrough a routine runs as built instead (the refusals of the waits).
class KasseDouble : public frmKasse
{
public:
    explicit KasseDouble(frmMDIMain &main);

    QStringList calls;
    QStringList messages;
    bool passThrough = false;
    // What the article search hands back: taken when set.
    std::optional<QString> sucheResult;
    int lines = 0;

    QLineEdit *input() const;
    QLineEdit *mal() const;
    // Posts the open sale in cash and empties it; its BuchungID (0: refused, the sale stays).
    qint32 bucheBar();

    void ArtikelNotFound(const QString &szText) override;
    int BestellungCount() const override { return lines; }
    void cmdEnter_Click() override;
    void cmdStorno_Click() override;
    void cmdZwischenSumme_Click() override;
    void cmdKunde_Click() override;
    void cmdParken_Click() override;
    void cmdLaden_Click() override;
    void cmdSearch_Click() override;
    void cmdBestellungEdit_Click() override;
    void SetEinzelRabatt() override;
    void SetGesamtRabatt() override;
    void ShowGewinnDialog() override;
    void PreisAbfrage() override;
    void ShowArtikelSearch() override;
    void cmdBar_Click() override;
    void cmdKarte_Click() override;
    qint32 AddGutschein(bool bGeschenkGutschein, Currency curBetrag, bool bAnzahlung, bool bAddToBestellung,
                        bool bUseGutscheinSteuer) override;
    void GutscheinRetour() override;
    void WarenRueckgabe() override;
    void RechnungToKasse() override;
    void cmdJornalPrint_Click() override;
    void OpenKassenLade() override;
    void KassenAbschluss(bool bAbschluss) override;
    void AuftragHandling(int nKind) override;
    void PrintEtikettDirect() override;
    void LoadMDEBestellung() override;
    // The later parts the sale entry reaches: the customer display's lines are written down
    // ("Text1|Text2"); tickets can be offered when ticketsPossible is set.
    void CustomerDisplayOut(const QString &szLine1, int Align1, const QString &szLine2, int Align2) override;
    bool CanPrintTicket() const override { return ticketsPossible; }
    void PrintTicket() override;

    QStringList customerDisplay;
    bool ticketsPossible = false;

    // Vouchers: the voucher print is written down ("PrintGutschein(17)") and answers
    // gutscheinGedruckt; without an answer it prints as built.
    bool PrintGutschein(ado::Recordset &voucher) override;
    std::optional<bool> gutscheinGedruckt = true;
    // The invoice payment's receipt is written down ("RechnungBelegAusgabe(12)", the invoice
    // number) and answers true.
    bool RechnungBelegAusgabe(const std::shared_ptr<ado::Recordset> &rs) override;

private:
    void record(const QString &call);
};

// A company made from the templates, started up, with one signed-in user (FirmaTest), the
// main window (not shown) as owner, and the system seam recording sounds and pointer moves.
// The register's settings start at their defaults: no float dialog, messages as tones.
class RegisterTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A register as the opener loads it; the load must succeed.
    KasseDouble *loadKasse();
    // The register shown inside the main window, as after the opener.
    KasseDouble *openKasse();
    // The main window on screen (1024 x 768, active) with the user signed in (the sign-in
    // window gone, the navigation shown) and the register shown in it with the focus in its
    // input line, for tests that type and click through the window system.
    KasseDouble *showKasse();

    // The station's name, as written into Maschine.
    static QString station();
    // Config.ini of the company.
    static QString config(const QString &section, const QString &key);
    static void setConfig(const QString &section, const QString &key, const std::optional<QString> &value);
    // Deletes the windows unloaded meanwhile.
    static void flushDeletes();

    std::unique_ptr<frmMDIMain> main;
    vyxtest::RecordingSystem system;
};

} // namespace registertest
