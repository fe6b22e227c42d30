#pragma once

#include "JornalFixture.h"

#include <CApplication.h>
#include <CCashDraw.h>

#include <Currency.h>
#include <Variant.h>

#include <memory>

namespace registertest {

// The register with the closing's calls of the terminal, the closing print and the sign-off
// recorded: the terminal answers schnitt, a closing print is written down as "X(<kind>)" or
// "Z(<kind>)" (and printed as built when druckeEcht), a sign-off counted. The journal's
// doubles (output kind druckArt, receipt prints in drucke) stay.
class KassenKasse : public JornalKasse
{
public:
    using frmKasse::KassenSchnittErgebnis;
    explicit KassenKasse(frmMDIMain &main);

    KassenSchnittErgebnis schnitt = KassenSchnittErgebnis::KeinTerminal;
    QStringList abschlussDrucke;
    bool druckeEcht = false;
    int abmeldungen = 0;
    int kassenSchnitte = 0;

protected:
    KassenSchnittErgebnis TerminalKassenSchnitt() override;
    bool AbschlussDrucken(qint32 nType, bool bAbschluss, bool bKopie) override;
    void AbschlussAbmelden() override;
};

// A drawer that is always there and counts its openings.
class LadeDouble : public VyxOposDllExt::CCashDraw
{
public:
    int opened = 0;
    bool IsActive() const override { return true; }
    void OpenCashDrawer() override { ++opened; }
};

// The journal's company with the closing's register, a drawer, and a colleague "chef" (PIN
// 2222) whose group holds every right, to grant what the signed-in user lacks.
class KassenTest : public JornalTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    JornalKasse *makeKasse() override;

    KassenKasse *kk() const { return static_cast<KassenKasse *>(kasse); }
    // A column of the register's till period row, as stored.
    ado::Variant periode(const char *column);
    // A cash sale of the period with its one line.
    qint32 barVerkauf(double brutto, qint32 nr = 1);
    // The grant dialog answered by the colleague.
    static void chefGewaehrt(QWidget *grant);

    // A new open period of the station for the register; one still open is set aside as closed.
    void neuePeriode(Currency wechselGeld = Currency());

    std::shared_ptr<LadeDouble> lade = std::make_shared<LadeDouble>();
    std::shared_ptr<VyxOposDllExt::CApplication> oposVorher;
    qint32 periodeID = 0;
};

Currency cents(qint64 c);

} // namespace registertest
