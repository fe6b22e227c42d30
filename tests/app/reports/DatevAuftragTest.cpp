// The DATEV export over documents saved through the order editor: an invoice's line is
// listed, the lines of an offer and a delivery note are not.
#include "AuftragFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "orders/AuftragRoutinen.h"
#include "reports/frmDatevExport.h"
#include "shell/frmMDIMain.h"

#include <Connection.h>
#include <DataGrid.h>
#include <Recordset.h>

#include <QDate>

#include <gtest/gtest.h>

namespace {

class DatevAuftragTest : public auftragtest::AuftragDokumentTest
{
protected:
    void SetUp() override
    {
        AuftragDokumentTest::SetUp();
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=-1, DatevKonto='1000';"));
        gFirmenDaten->Requery();
    }
    void TearDown() override
    {
        // Whatever the editor saved, the company database stays sound.
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
        AuftragDokumentTest::TearDown();
    }

    // A new document of the kind for customer 17 with one line of the article, finished.
    void dokument(qint32 kind, const QString &ean)
    {
        vyxtest::whenModalOpens([&](QWidget *dialog) {
            auto *editor = qobject_cast<frmAuftragDetail *>(dialog);
            ASSERT_NE(editor, nullptr);
            editor->mainWizard_NextClick(0);
            neueZeile(*editor, ean, 2, 10);
            editor->mainWizard_NextClick(1);
            editor->mainWizard_FinishClick();
        });
        ASSERT_NE(mdlDezuzorurodu50::AddNewAuftrag(kind, 17), 0) << kind;
    }
};

TEST_F(DatevAuftragTest, OnlyTheInvoiceOfTheSavedDocumentsIsListed)
{
    const struct
    {
        qint32 kind;
        const char *ean;
    } documents[] = {{1, "A1"}, {2, "A2"}, {3, "A3"}}; // invoice, offer, delivery note
    for (const auto &d : documents)
        dokument(d.kind, QString::fromLatin1(d.ean));
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail;")).toInt(), 3);

    frmMDIMain main;
    auto *window = new frmDatevExport(main);
    window->setParent(&main);
    window->hide();
    window->Form_Load();
    main.ShowModule(window);
    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    window->szDatumVon = heute;
    window->szDatumBis = heute;
    window->LoadDatevBuchungen();

    platform::ui::DataGrid *grid = window->sevDatev();
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->CellValue(1, QStringLiteral("Buchungstext")).toString(), QStringLiteral("Artikel A1"));
    EXPECT_EQ(grid->CellValue(1, QStringLiteral("Belegart")).toString(), QStringLiteral("RG"));
    EXPECT_EQ(grid->CellText(1, QStringLiteral("Umsatz")), QStringLiteral("23,80 €"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
