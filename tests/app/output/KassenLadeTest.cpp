/*
 * Checks that OpenKassenLade opens the cash drawer and adds one to KassenOeffnungen in the
 * register's open period, and that FocusKasseInput reaches the register. The fixture hangs a
 * counting drawer on gOpos and creates one open period for KASSE1. A test then makes a
 * KasseDouble, gives it a recordset on that period and calls the function. Results are read from
 * two sides: the drawer's own counter and the stored row.
 */
#include "KasseDouble.h"
#include "OutputFixture.h"

#include "common/Globals.h"
#include "output/KassenLade.h"
#include "shell/ModuleDispatch.h"

#include <CApplication.h>
#include <CCashDraw.h>
#include <CSystem.h>
#include <Connection.h>
#include <Recordset.h>

using namespace outputtest;

namespace {

// A drawer whose activity the test sets, counting its openings.
class DrawerDouble : public VyxOposDllExt::CCashDraw
{
public:
    bool active = true;
    int opened = 0;
    bool IsActive() const override { return active; }
    void OpenCashDrawer() override { ++opened; }
};

class KassenLadeTest : public OutputTest
{
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        // The base SetUp must have run, as it creates gOpos. The test keeps its share of the
        // drawer, so it can switch the drawer and read its count while gOpos uses it.
        gOpos->setCashDrawer(drawer);
        periodID = openPeriod(Currency());
    }

    // The register's till period as the register opens it.
    std::shared_ptr<ado::Recordset> periodOf(const QString &maschine)
    {
        auto rs = std::make_shared<ado::Recordset>();
        // With optimistic locking a change by another writer shows up only when the edit is saved,
        // which is what the failed-save test relies on.
        rs->Open(QStringLiteral("SELECT * FROM tbKassenAbschluss WHERE (Maschine=?) AND (IsAbschluss=0);"), gConnection,
                 ado::adOpenDynamic, ado::adLockOptimistic, {maschine});
        return rs;
    }
    // Reads by its own query instead of the register's recordset, so a pending edit that was not
    // saved does not count.
    int stored() { return value(QStringLiteral("SELECT KassenOeffnungen FROM tbKassenAbschluss WHERE AbschlussID=?;"),
                                {periodID}).toInt(); }

    std::shared_ptr<DrawerDouble> drawer = std::make_shared<DrawerDouble>();
    qint32 periodID = 0;
};

} // namespace

TEST_F(KassenLadeTest, AConfiguredDrawerOpensAndIsCountedInTheOpenPeriod)
{
    struct Case
    {
        const char *name;
        bool active;
        bool register_;
        std::function<std::shared_ptr<ado::Recordset>()> period;
        int opened;
        int counted;
    };
    const Case cases[] = {
        {"no drawer configured", false, true, [this] { return periodOf(QStringLiteral("KASSE1")); }, 0, 0},
        {"no register loaded", true, false, nullptr, 1, 0},
        {"the register has no period yet", true, true, []() -> std::shared_ptr<ado::Recordset> { return nullptr; }, 1, 0},
        {"the period is closed", true, true,
         [this] {
             auto rs = periodOf(QStringLiteral("KASSE1"));
             rs->Close();
             return rs;
         },
         1, 0},
        {"the period has no row yet", true, true, [this] { return periodOf(QStringLiteral("ANDERE")); }, 1,
         0},
        {"an open period", true, true, [this] { return periodOf(QStringLiteral("KASSE1")); }, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gConnection->Execute(QStringLiteral("UPDATE tbKassenAbschluss SET KassenOeffnungen=0;"));
        drawer->active = c.active;
        drawer->opened = 0;
        std::unique_ptr<KasseDouble> kasse;
        // Without a register the period function is empty, and calling it would throw. It runs
        // after the reset above, so the recordset starts from the stored 0; resetting later would
        // cause a save conflict.
        if (c.register_) {
            kasse = std::make_unique<KasseDouble>();
            kasse->period = c.period();
        }
        OpenKassenLade();
        EXPECT_EQ(drawer->opened, c.opened);
        EXPECT_EQ(stored(), c.counted);
    }

    // Each opening counts exactly once, stored at once.
    gConnection->Execute(QStringLiteral("UPDATE tbKassenAbschluss SET KassenOeffnungen=0;"));
    KasseDouble kasse;
    // The last table case left the count at 1, hence the reset before this recordset is opened.
    // Two openings on the same recordset must then give 2, so the first save has to leave it fit
    // for another edit.
    kasse.period = periodOf(QStringLiteral("KASSE1"));
    drawer->active = true;
    OpenKassenLade();
    OpenKassenLade();
    EXPECT_EQ(stored(), 2);
}

TEST_F(KassenLadeTest, AFailedSaveIsReportedAndLeavesTheRowAsStored)
{
    KasseDouble kasse;
    kasse.period = periodOf(QStringLiteral("KASSE1"));
    // Another writer changed the row meanwhile: the save is refused.
    gConnection->Execute(QStringLiteral("UPDATE tbKassenAbschluss SET KassenOeffnungen=5 WHERE AbschlussID=?;"), {periodID});
    dialogs.expectMessage(QStringLiteral("frmMDIMain.OpenKassenLade"), platform::ui::vbOK);
    OpenKassenLade();
    EXPECT_EQ(drawer->opened, 1) << "the drawer is open all the same";
    // 5 is the other writer's value: the refused save must not overwrite it.
    EXPECT_EQ(stored(), 5);
    EXPECT_EQ(kasse.period->EditMode(), ado::adEditNone) << "the pending edit is cancelled";
}

TEST_F(KassenLadeTest, TheLibrarysOwnDrawerCountsNothingUntilItCanOpen)
{
    // Replaces the double from SetUp. The drawer type has to be in the configuration file before
    // LoadConfig reads it.
    gOpos->setCashDrawer(std::make_shared<VyxOposDllExt::CCashDraw>());
    gSystem->WriteProfileString(QStringLiteral("CashDrawer"), QStringLiteral("Type"), QStringLiteral("Über BON Drucker"),
                                gOpos->ConfigFileName());
    gOpos->LoadConfig();
    KasseDouble kasse;
    kasse.period = periodOf(QStringLiteral("KASSE1"));
    OpenKassenLade();
    EXPECT_EQ(stored(), 0);
}

TEST_F(KassenLadeTest, TheNavigationLineOpensTheDrawerAndFocusesTheInputLine)
{
    EXPECT_TRUE(ModuleDispatch::IsRegistered(QStringLiteral("KASSE_OPEN")));
    FocusKasseInput(); // no register loaded: nothing happens
    KasseDouble kasse;
    FocusKasseInput();
    EXPECT_EQ(kasse.calls, QStringList{"SetFocusInput"});
}
