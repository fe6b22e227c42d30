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

} // namespace
} // namespace kundentest
