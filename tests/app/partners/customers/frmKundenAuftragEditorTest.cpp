// The customer window's order tools on the real order editor: a new offer, its carrying
// forward into an invoice and opening a document, each driven through the editor's pages.
#include "KundenWindowFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "orders/AuftragEditorRoutinen.h"
#include "orders/editor/frmAuftragDetail.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"

#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <gtest/gtest.h>

namespace kundentest {
namespace {

class AuftragEditorAnTest : public KundenWindowTest
{
protected:
    void SetUp() override
    {
        KundenWindowTest::SetUp();
        gRechte[Rechte::Auftrag] = true;
        AuftragEditor::Install(&routinen);
        kunde(1, QStringLiteral("Alpha"));
        gConnection->Execute(QStringLiteral("UPDATE tbKunden SET Strasse='Weg 1', PLZ='12345' WHERE KundenNr=1;"));
        addArtikel(QStringLiteral("A1"), 1, 100);
    }
    void TearDown() override
    {
        AuftragEditor::Install(nullptr);
        KundenWindowTest::TearDown();
    }

    // The next editor takes one line of A1 × 2 (when it has none) and is finished, or cancelled.
    static void editor(bool fertig)
    {
        vyxtest::whenModalOpens([fertig](QWidget *dialog) {
            auto *e = qobject_cast<frmAuftragDetail *>(dialog);
            ASSERT_NE(e, nullptr);
            if (!fertig) {
                e->mainWizard_CloseClick();
                return;
            }
            e->mainWizard_NextClick(0);
            ado::Recordset &rs = *e->WorkingLines();
            if (rs.RecordCount() == 0) {
                rs.AddNew();
                const std::pair<const char *, ado::Variant> werte[] = {
                    {"Pos", 1}, {"EAN", QStringLiteral("A1")}, {"Bezeichnung", QStringLiteral("Artikel A1")},
                    {"BasisMenge", 1.0}, {"Menge", 2.0}, {"SteuerSatz", 19.0}, {"EinzelPreis", 10.0},
                    {"GesamtPreis", 20.0}, {"GesamtPreisBrutto", 23.8}, {"IsLager", true}};
                for (const auto &[column, wert] : werte)
                    rs.Fields(QString::fromLatin1(column)).setValue(wert);
                rs.Update();
            }
            e->mainWizard_NextClick(1);
            e->mainWizard_FinishClick();
        });
    }
    void gotoBeleg(const QString &typ)
    {
        const qint32 id = count(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung WHERE BelegTyp=?;"), {typ});
        const int row = window->sevDetail()->FindRow(QStringLiteral("BuchungID"), QString::number(id));
        ASSERT_GT(row, 0) << typ.toStdString();
        window->sevDetail()->setRow(row);
    }

    AuftragEditorRoutinen routinen;
};

TEST_F(AuftragEditorAnTest, TheOrderToolsCreateCarryForwardAndOpenRealDocuments)
{
    openWindow();
    gotoKunde(1);
    clickMain("ViewAuftrag");
    editor(true);
    clickDetail("AuftragNewAG");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail d JOIN tbBuchung b ON b.BuchungID=d.BuchungID "
                                   "WHERE b.BelegTyp='AG' AND b.KundenNr=1;")),
              1);

    gotoBeleg(QStringLiteral("AG"));
    editor(true);
    clickDetail("AuftragToRG");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp='RG' AND SourceBelegTyp='AG';")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp='AG' AND IsInBeleg='RG1';")), 1);
    // An invoice from an offer books its stock out.
    EXPECT_EQ(count(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='A1';")), 98);
    EXPECT_EQ(detailColumn(QStringLiteral("BelegTyp")).size(), 2);

    // Opening the invoice and cancelling leaves it as it was.
    gotoBeleg(QStringLiteral("RG"));
    editor(false);
    clickDetail("AuftragOpen");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail d JOIN tbBuchung b ON b.BuchungID=d.BuchungID "
                                   "WHERE b.BelegTyp='RG';")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='A1';")), 98);
}

// The invoice cancelled at another station (its state, its DATEV revenue and the stock written
// there) while the window still shows it open: "Bearbeiten" names it and opens no editor; the
// stock stays as the other station left it.
TEST_F(AuftragEditorAnTest, BearbeitenRefusesADocumentCancelledElsewhere)
{
    openWindow();
    gotoKunde(1);
    clickMain("ViewAuftrag");
    editor(true);
    clickDetail("AuftragNewRG");
    ASSERT_EQ(count(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='A1';")), 98);
    gotoBeleg(QStringLiteral("RG"));

    ado::Connection other;
    other.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + gConnection->databasePath());
    other.Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1 WHERE BelegTyp='RG';"));
    other.Execute(QStringLiteral("UPDATE tbBuchungDetail SET Datev_Umsatz=0;"));
    other.Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=IstBestand+2 WHERE EAN='A1';"));
    other.Close();

    vyxtest::whenModalOpens([](QWidget *dialog) {
        ADD_FAILURE() << "opened: " << dialog->objectName().toStdString();
        if (auto *e = qobject_cast<frmAuftragDetail *>(dialog))
            e->mainWizard_CloseClick();
    }, 100000);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Rechnung Nr. 1 wurde inzwischen storniert."),
                          platform::ui::vbOK);
    clickDetail("AuftragOpen");
    EXPECT_EQ(vyxtest::dropWaitingModalDrivers(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='A1';")), 100);
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(Menge) FROM tbBuchungDetail;")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT SUM(Datev_Umsatz) FROM tbBuchungDetail;")), 0);
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
} // namespace kundentest
