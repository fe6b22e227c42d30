/*
 * Gives register tests a frmKasse whose overridden routines write their calls down, plus the
 * fixture that owns its surroundings. A call lands in a double first, is noted in calls or
 * customerDisplay, and goes on to the real routine if passThrough is set; some output routines
 * follow their own rule instead. The fixture puts the global register settings into a known state,
 * creates the main window, and loads registers that belong to that window. On the way down the
 * window goes before the base fixture cleans up, with pending deletions carried out in between.
 */
#include "RegisterFixture.h"

#include "common/Globals.h"
#include "shell/frmLogin.h"
#include "shell/frmMDIMain.h"

#include <CSystem.h>
#include <Connection.h>
#include <Currency.h>
#include <Field.h>
#include <Recordset.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace registertest {

KasseDouble::KasseDouble(frmMDIMain &main)
    : frmKasse(main)
{
}

// Posts the total of the reloaded sale as "BAR", passing the same amount twice and a zero Currency
// last. Only a non-zero id empties tbBestellung; on 0 the rows stay, so a test can look at the
// refused sale.
qint32 KasseDouble::bucheBar()
{
    LoadBestellungen();
    const Currency gesamt = GetGesamtSumme();
    const qint32 id = AddBuchung(QStringLiteral("BAR"), QString(), QString(), gesamt, gesamt, Currency());
    if (id != 0)
        gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    // Needed in both cases: after the delete the register would otherwise still hold the lines
    // loaded above.
    LoadBestellungen();
    return id;
}

// Looked up by object name on each call; gives null when the register has no child of that name.
QLineEdit *KasseDouble::input() const
{
    return findChild<QLineEdit *>(QStringLiteral("txtInput"));
}

QLineEdit *KasseDouble::mal() const
{
    return findChild<QLineEdit *>(QStringLiteral("txtMal"));
}

void KasseDouble::record(const QString &call)
{
    calls << call;
}

// Not governed by passThrough: the text is noted and the real routine runs each time.
void KasseDouble::ArtikelNotFound(const QString &szText)
{
    messages << szText;
    frmKasse::ArtikelNotFound(szText);
}

// Each double writes its call down and, with passThrough, runs the routine as built.
#define VYX_DOUBLE(name)                                                                                   \
    void KasseDouble::name()                                                                               \
    {                                                                                                      \
        record(QStringLiteral(#name));                                                                     \
        if (passThrough)                                                                                   \
            frmKasse::name();                                                                              \
    }

// The macro turns the routine's name into the recorded text, so renaming a routine also changes
// what tests must expect in calls. The qualified frmKasse:: call bypasses virtual dispatch;
// without it the double would call itself endlessly.
VYX_DOUBLE(cmdStorno_Click)
VYX_DOUBLE(cmdZwischenSumme_Click)
VYX_DOUBLE(cmdKunde_Click)
VYX_DOUBLE(cmdParken_Click)
VYX_DOUBLE(cmdLaden_Click)
VYX_DOUBLE(cmdSearch_Click)
VYX_DOUBLE(cmdBestellungEdit_Click)
VYX_DOUBLE(SetEinzelRabatt)
VYX_DOUBLE(SetGesamtRabatt)
VYX_DOUBLE(ShowGewinnDialog)
VYX_DOUBLE(PreisAbfrage)
VYX_DOUBLE(cmdBar_Click)
VYX_DOUBLE(cmdKarte_Click)
VYX_DOUBLE(GutscheinRetour)
VYX_DOUBLE(WarenRueckgabe)
VYX_DOUBLE(RechnungToKasse)
VYX_DOUBLE(cmdJornalPrint_Click)
VYX_DOUBLE(OpenKassenLade)
VYX_DOUBLE(PrintEtikettDirect)
VYX_DOUBLE(LoadMDEBestellung)

#undef VYX_DOUBLE

void KasseDouble::cmdEnter_Click()
{
    // The input text is taken before the real routine runs, since that may change the line. An
    // input of 4001 is noted as "cmdEnter_Click(4001)".
    record(QStringLiteral("cmdEnter_Click(%1)").arg(input()->text()));
    if (passThrough)
        frmKasse::cmdEnter_Click();
}

// Three outcomes: with passThrough the real search runs and sucheResult is ignored; otherwise a
// set sucheResult is handed over through gSuche as a confirmed choice; with neither, gSuche keeps
// what it held before.
void KasseDouble::ShowArtikelSearch()
{
    record(QStringLiteral("ShowArtikelSearch"));
    if (passThrough) {
        frmKasse::ShowArtikelSearch();
    } else if (sucheResult) {
        gSuche.bOK = true;
        gSuche.szValue = *sucheResult;
    }
}

qint32 KasseDouble::AddGutschein(bool bGeschenkGutschein, Currency curBetrag, bool bAnzahlung, bool bAddToBestellung,
                                 bool bUseGutscheinSteuer)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    // The amount is noted as Currency's raw number, not as a formatted price, so expectations must
    // be written in that unit.
    record(QStringLiteral("AddGutschein(%1, %2, %3, %4, %5)")
               .arg(flag(bGeschenkGutschein), QString::number(curBetrag.raw()), flag(bAnzahlung), flag(bAddToBestellung),
                    flag(bUseGutscheinSteuer)));
    if (passThrough)
        return frmKasse::AddGutschein(bGeschenkGutschein, curBetrag, bAnzahlung, bAddToBestellung, bUseGutscheinSteuer);
    // Without passThrough no voucher is made, and the caller gets 0 as its id.
    return 0;
}

void KasseDouble::KassenAbschluss(bool bAbschluss)
{
    record(QStringLiteral("KassenAbschluss(%1)").arg(bAbschluss ? QStringLiteral("True") : QStringLiteral("False")));
    if (passThrough)
        frmKasse::KassenAbschluss(bAbschluss);
}

void KasseDouble::AuftragHandling(int nKind)
{
    record(QStringLiteral("AuftragHandling(%1)").arg(nKind));
    if (passThrough)
        frmKasse::AuftragHandling(nKind);
}

void KasseDouble::CustomerDisplayOut(const QString &szLine1, int Align1, const QString &szLine2, int Align2)
{
    // Goes to customerDisplay, not to calls, and leaves out the alignment: "Summe" and "1,19"
    // become "Summe|1,19".
    customerDisplay << szLine1 + QLatin1Char('|') + szLine2;
    if (passThrough)
        frmKasse::CustomerDisplayOut(szLine1, Align1, szLine2, Align2);
}

// Stays a pure recording even with passThrough, so no ticket is printed from here.
void KasseDouble::PrintTicket()
{
    record(QStringLiteral("PrintTicket"));
}

bool KasseDouble::PrintGutschein(ado::Recordset &voucher)
{
    record(QStringLiteral("PrintGutschein(%1)").arg(voucher.Fields(QStringLiteral("GutscheinID")).Value().toInt()));
    // Tests whether an answer is set, not whether it is true: a stored false is returned as a
    // failed print. Only an empty optional reaches the real print, whatever passThrough says.
    if (gutscheinGedruckt)
        return *gutscheinGedruckt;
    return frmKasse::PrintGutschein(voucher);
}

// Reports success without any output, regardless of passThrough. The recordset must stand on a
// row, as BelegNr is read from it.
bool KasseDouble::RechnungBelegAusgabe(const std::shared_ptr<ado::Recordset> &rs)
{
    record(QStringLiteral("RechnungBelegAusgabe(%1)").arg(rs->Fields(QStringLiteral("BelegNr")).Value().toInt()));
    return true;
}

// ---- Fixture ----------------------------------------------------------------------------------

void RegisterTest::SetUp()
{
    FirmaTest::SetUp();
    // These globals outlive a single test, so each is set here rather than trusted to be at its
    // default. The main window is created last and thus finds them settled.
    gShowWechselGeldDialog = false;
    gShowKassenMeldungToMsgBox = false;
    gBeepAtSoundKarte = false;
    gLogoutAfterBuchung = false;
    gSetMousePos = false;
    gKasseLoaded = false;
    gRechte.fill(false);
    gRechteTemp = RechteTempRecord{};
    gSuche = SucheRecord{};
    gKasseAddSWPLU = KasseAddSWPLURecord{};
    gKasseAddSWBericht = KasseAddSWBerichtRecord{};
    main = std::make_unique<frmMDIMain>();
}

void RegisterTest::TearDown()
{
    // Takes the registers parented to the window with it; pointers a test still holds to them are
    // dead from here on.
    main.reset();
    flushDeletes();
    gKasseLoaded = false;
    gRechte.fill(false);
    gShowWechselGeldDialog = false;
    gShowKassenMeldungToMsgBox = false;
    gBeepAtSoundKarte = false;
    gLogoutAfterBuchung = false;
    FirmaTest::TearDown();
}

// The register belongs to the main window, so tests must not delete it. A failed load is reported,
// but the pointer is still returned and the test goes on.
KasseDouble *RegisterTest::loadKasse()
{
    auto *kasse = new KasseDouble(*main);
    // Owned by the main window until the opener shows it in the window's area.
    kasse->setParent(main.get());
    kasse->hide();
    kasse->Form_Load();
    EXPECT_TRUE(gKasseLoaded);
    return kasse;
}

// The order matters: a widget gets the keyboard focus only in an active window, so the window is
// exposed and activated before the register is loaded and its input line awaited. The sign-in form
// is removed first so that it can't hold the focus.
KasseDouble *RegisterTest::showKasse()
{
    main->resize(1024, 768);
    main->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    for (QWidget *form : main->LoadedForms()) {
        if (qobject_cast<frmLogin *>(form))
            frmMDIMain::UnloadForm(form);
    }
    flushDeletes();
    main->ShowPanel(true);
    main->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([this] { return main->isActiveWindow(); }));
    KasseDouble *kasse = loadKasse();
    kasse->show(); // the load leaves the register visible
    main->ShowModule(kasse);
    EXPECT_TRUE(QTest::qWaitFor([kasse] { return kasse->input()->hasFocus(); }));
    return kasse;
}

// Unlike showKasse, neither shows the main window nor waits for focus, so it suits tests that call
// the routines directly.
KasseDouble *RegisterTest::openKasse()
{
    KasseDouble *kasse = loadKasse();
    main->ShowModule(kasse);
    return kasse;
}

QString RegisterTest::station()
{
    return gSystem->ComputerName();
}

QString RegisterTest::config(const QString &section, const QString &key)
{
    // The file name is appended without a separator, so gFirmenPath must end in one: "/tmp/firma/"
    // gives "/tmp/firma/Config.ini".
    return gSystem->ReadProfileString(section, key, gFirmenPath + QStringLiteral("Config.ini"));
}

void RegisterTest::setConfig(const QString &section, const QString &key, const std::optional<QString> &value)
{
    gSystem->WriteProfileString(section, key, value, gFirmenPath + QStringLiteral("Config.ini"));
}

void RegisterTest::flushDeletes()
{
    // Ordinary events run first, as they may themselves ask for deletions. Deferred deletes are
    // then sent explicitly, because processEvents alone leaves them waiting when called outside a
    // running event loop.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace registertest
