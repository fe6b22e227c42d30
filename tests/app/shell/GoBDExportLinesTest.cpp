/*
 * Checks how the navigation's two export lines prepare their export object, without opening an
 * export dialog. Recording classes are registered under the library's ProgIDs, so the program
 * creates them in place of the real ones. When ShowExportDialog is called, they copy their
 * properties into the fixture's Received, which the test compares with the company row and the
 * settings. The last test removes a registration instead and expects the error to be reported.
 */
#include "ShellFixture.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "shell/MainNavigation.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <Export.h>
#include <ExportDSFinVK.h>
#include <NavBar.h>
#include <Recordset.h>

#include <QDate>

#include <gtest/gtest.h>

namespace {

// What an export object was given before its ShowExportDialog.
struct Received
{
    std::shared_ptr<ado::Connection> connection;
    QString firma, ort, land, telefon, ansprechPartner, outputFolder, format, trennZeichen, wildCard;
    QDateTime from, to;
    bool showErrorDialog = false;
    // Stays empty unless the DSFinVK object was recorded, so "not read" and "read as false" can be
    // told apart.
    std::optional<bool> tseReady;
    int shown = 0;
};

// Derives from the real export class, so the program sets it up through the ordinary properties
// and only the dialog call is replaced.
template<class Entry>
class Recording : public Entry
{
public:
    // Keeps a reference, so the Received has to outlive the object; here it is a member of the
    // fixture.
    explicit Recording(Received &received) : m_received(received) {}
    // Called in place of the dialog once the caller has set the object up, so the values copied
    // here are those a user's export would start with.
    void ShowExportDialog(qint32) override
    {
        Received &r = m_received;
        r.connection = this->DBConn();
        r.firma = this->Firma();
        r.ort = this->Ort();
        r.land = this->Land();
        r.telefon = this->Telefon();
        r.ansprechPartner = this->AnsprechPartner();
        r.outputFolder = this->OutputFolder();
        r.from = this->DateFrom();
        r.to = this->DateTo();
        r.format = this->DBDatumFormat();
        r.trennZeichen = this->DBDatumTrennZeichen();
        r.wildCard = this->DBDatumWildCard();
        r.showErrorDialog = this->ShowErrorDialog();
        // Decided at compile time: the plain Export instance does not contain the TSEReady call at
        // all.
        if constexpr (std::is_same_v<Entry, VyxGoBDExport::ExportDSFinVK>)
            r.tseReady = this->TSEReady();
        ++r.shown;
    }

private:
    Received &m_received;
};

class GoBDExportLinesTest : public shelltest::ShellTest
{
protected:
    GoBDExportLinesTest()
    {
        // Replaces the seeded company row, so that the expected name, town, country and phone
        // number are known exactly.
        gConnection->Execute(QStringLiteral("DELETE FROM tbFirmenDaten;"));
        gConnection->Execute(QStringLiteral("INSERT INTO tbFirmenDaten (Firma1, Ort, Land, Telefon) VALUES (?, ?, ?, ?);"),
                             {QStringLiteral("Bäckerei & Café & Co"), QStringLiteral("Köln"), QStringLiteral("Deutschland"),
                              QStringLiteral("0221 12345")});
        // Opened only after the insert, because a static recordset does not show rows that are
        // added later.
        gFirmenDaten = std::make_shared<ado::Recordset>();
        gFirmenDaten->Open(QStringLiteral("SELECT * FROM tbFirmenDaten;"), gConnection, ado::adOpenStatic,
                           ado::adLockOptimistic);
        gDatumFormat = QStringLiteral("dd.mm.yyyy");
        gDatumTrennZeichen = QStringLiteral(".");
        gDatumWildCard = QStringLiteral("#");
        gShowGoBDExportError = true;
    }
    // Class registrations last beyond a test, and the recording factories capture this fixture.
    // They have to be replaced before it is gone.
    ~GoBDExportLinesTest() override
    {
        // The library's own classes behind the ProgIDs again.
        platform::com::RegisterClass(QStringLiteral("VyxGoBDExport.Export"), [] {
            return std::shared_ptr<platform::com::ComObject>(std::make_shared<VyxGoBDExport::Export>());
        });
        platform::com::RegisterClass(QStringLiteral("VyxGoBDExport.ExportDSFinVK"), [] {
            return std::shared_ptr<platform::com::ComObject>(std::make_shared<VyxGoBDExport::ExportDSFinVK>());
        });
        gShowGoBDExportError = false;
    }

    // Each object created under the ProgID is a new recorder, but they all write to the same
    // received.
    template<class Entry>
    void recordUnder(const char *progId)
    {
        platform::com::RegisterClass(QString::fromLatin1(progId), [this] {
            return std::shared_ptr<platform::com::ComObject>(std::make_shared<Recording<Entry>>(received));
        });
    }

    Received received;
};

TEST_F(GoBDExportLinesTest, BothLinesSetTheObjectUpFromTheCompanyAndTheSettings)
{
    // The expected period is the current year, from 1 January to 31 December, both at 00:00.
    const int year = QDate::currentDate().year();
    recordUnder<VyxGoBDExport::Export>("VyxGoBDExport.Export");
    recordUnder<VyxGoBDExport::ExportDSFinVK>("VyxGoBDExport.ExportDSFinVK");
    auto main = startMain();
    // The order matters for the check after the loop: the DSFinVK line runs last, so its tseReady
    // is the one left in received.
    for (const char *key : {"GoBD_Datentraeger", "GoBD_DSFinVK_Export"}) {
        SCOPED_TRACE(key);
        // Starts each round empty, so shown must be 1 again and no value can remain from the
        // previous line.
        received = Received();
        ASSERT_TRUE(ModuleDispatch::Open(QString::fromLatin1(key), *main));
        EXPECT_EQ(received.shown, 1);
        EXPECT_EQ(received.connection, gConnection);
        EXPECT_EQ(received.firma, QStringLiteral("Bäckerei & Café & Co"));
        EXPECT_EQ(received.ort, QStringLiteral("Köln"));
        EXPECT_EQ(received.land, QStringLiteral("Deutschland"));
        EXPECT_EQ(received.telefon, QStringLiteral("0221 12345"));
        EXPECT_EQ(received.ansprechPartner, QString());
        EXPECT_EQ(received.outputFolder, env.documents() + u'/');
        EXPECT_EQ(received.from, QDateTime(QDate(year, 1, 1), QTime(0, 0)));
        EXPECT_EQ(received.to, QDateTime(QDate(year, 12, 31), QTime(0, 0)));
        EXPECT_EQ(received.format, QStringLiteral("dd.mm.yyyy"));
        EXPECT_EQ(received.trennZeichen, QStringLiteral("."));
        EXPECT_EQ(received.wildCard, QStringLiteral("#"));
        EXPECT_TRUE(received.showErrorDialog);
    }
    EXPECT_EQ(received.tseReady, std::optional<bool>(false));
}

TEST_F(GoBDExportLinesTest, WithoutTheLibraryTheNavigationReportsTheError)
{
    // The fixture's destructor registers the class again for later tests.
    platform::com::UnregisterClass(QStringLiteral("VyxGoBDExport.Export"));
    auto main = startMain();
    gRechte[Rechte::GoBDExport] = true;
    dialogs.expectMessage(QStringLiteral("frmMDIMain.mainNavBar_ItemClick"), platform::ui::vbOK);
    // The row supplies the group, and the click handler then takes the group's and the item's
    // index instead of their keys.
    const MainNavigation::ItemRow *row = MainNavigation::FindItem(QStringLiteral("GoBD_Datentraeger"));
    platform::ui::NavBarItem *item =
        main->mainNavBar()->Groups(QString::fromLatin1(row->group))->Items(QStringLiteral("GoBD_Datentraeger"));
    EXPECT_TRUE(item->visible());
    main->mainNavBar_ItemClick(item->group()->index(), item->index(), 0);
    // Ends the test here if nothing was reported, because back() must not be called on an empty
    // list.
    ASSERT_FALSE(dialogs.requests().empty());
    EXPECT_TRUE(dialogs.requests().back().text.contains(QStringLiteral("429")));
    EXPECT_TRUE(dialogs.requests().back().text.contains(QStringLiteral("VyxGoBDExport.Export")));
}

} // namespace
