// DATEV accounts and the DATEV export over lines the register posts itself: cash sales, a
// payout of a returned article and a cash withdrawal, with DATEV on and off.
#include "SaleFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "reports/frmDatevExport.h"
#include "reports/frmDatevKonten.h"
#include "shell/frmMDIMain.h"

#include <CApplication.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Recordset.h>

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using registertest::ArtikelDaten;

class DatevBuchungTest : public registertest::SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        gTSEActive = false;
        gAskPLZ = false;
        gShowTotalDialog = false;
        gAskForGutschein = false;
        gMaxBetragValue = 9999;
        // No devices: each receipt output reports the missing device object.
        savedOpos = gOpos;
        gOpos.reset();
        datev(true);
        ArtikelDaten brot;
        brot.ean = QStringLiteral("4001");
        brot.bezeichnung = QStringLiteral("Brot");
        brot.vk1 = 10;
        artikel(brot);
    }
    void TearDown() override
    {
        gOpos = savedOpos;
        // Whatever was posted, the company database stays sound.
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
        SaleTest::TearDown();
    }

    static void datev(bool on)
    {
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=?, DatevKonto='1000';"), {on ? -1 : 0});
        gFirmenDaten->Requery();
    }

    // The article sold and paid in cash through the register, with a subtotal line if asked.
    void barVerkauf(bool zwischenSumme = false)
    {
        enter(QStringLiteral("4001"));
        if (zwischenSumme)
            kasse->cmdZwischenSumme_Click();
        dialogs.expectMessage(QStringLiteral("gOpos"));
        kasse->cmdBar_Click();
        ASSERT_EQ(dialogs.pending(), 0u);
    }

    // A returned article of 5,00 paid out in cash: a negative line.
    void auszahlung()
    {
        gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBestellung (EAN, Bezeichnung, BasisMenge, Menge, SteuerSatz, "
                                                 "EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto, KundenNr) "
                                                 "VALUES ('4001', 'Retoure', 1, -1, 19, 4.2, 5, -4.2, -5, 0);"));
        kasse->LoadBestellungen();
        dialogs.expectMessage(QStringLiteral("gOpos"));
        kasse->cmdBar_Click();
        ASSERT_EQ(dialogs.pending(), 0u);
    }

    // A withdrawal of 2,50 through its dialog.
    void entnahme()
    {
        vyxtest::whenModalOpens([](QWidget *dialog) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBezeichnung"))
                ->setText(QStringLiteral("Porto"));
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBetrag"))->setText(QStringLiteral("2,50"));
            // The receipt's output dialog that follows is closed: no print.
            vyxtest::whenModalOpens([](QWidget *output) { static_cast<QDialog *>(output)->reject(); });
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        // The movement asks for its receipt's output through the device object.
        gOpos = std::make_shared<VyxOposDllExt::CApplication>();
        kasse->KassenEntnahme();
        gOpos.reset();
    }

    // One column of the posted lines, in the order they were written.
    QStringList posted(const char *column)
    {
        QStringList out;
        auto rs = gConnection->Execute(
            QStringLiteral("SELECT %1 FROM tbBuchungDetail ORDER BY ID;").arg(QString::fromLatin1(column)));
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString();
        return out;
    }

    std::shared_ptr<VyxOposDllExt::CApplication> savedOpos;
};

// The revenue account of cash sales at the full rate edited in the table: the sale posted
// afterwards carries the new account, the one posted before keeps the old.
TEST_F(DatevBuchungTest, AnEditedAccountIsCarriedByTheNextPostedSale)
{
    barVerkauf();
    {
        frmDatevKonten dialog;
        dialog.show();
        dialog.sevKonten()->EditCell(1, QStringLiteral("ErtragKonto"));
        auto *editor = dialog.sevKonten()->view()->findChild<QLineEdit *>(QStringLiteral("txtCell"));
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("8401"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        dialog.cmdCancel_Click();
    }
    barVerkauf();
    EXPECT_EQ(posted("Datev_ErloesKonto"), (QStringList{"8400", "8401"}));
    EXPECT_EQ(posted("Datev_IsActiv <> 0"), (QStringList{"1", "1"}));
}

// What the export lists of the posted lines: a sale "H", the returned article's negative line
// without its sign as "S", a withdrawal "S"; the sale's subtotal line and a sale posted while
// DATEV was off are absent.
TEST_F(DatevBuchungTest, TheExportListsThePostedLinesWithTheirSide)
{
    barVerkauf(true);
    auszahlung();
    entnahme();
    datev(false);
    barVerkauf();
    datev(true);

    auto *window = new frmDatevExport(*main);
    window->setParent(main.get());
    window->hide();
    window->Form_Load();
    main->ShowModule(window);
    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    window->szDatumVon = heute;
    window->szDatumBis = heute;
    window->LoadDatevBuchungen();

    platform::ui::DataGrid *grid = window->sevDatev();
    const struct
    {
        const char *text;
        const char *umsatz;
        const char *sh;
    } expected[] = {
        {"Brot", "11,90 €", "H"},
        {"Retoure", "5,00 €", "S"},
        {"Porto", "2,50 €", "S"},
    };
    ASSERT_EQ(grid->rowCount(), int(std::size(expected)));
    for (int row = 1; row <= grid->rowCount(); ++row) {
        const auto &e = expected[row - 1];
        SCOPED_TRACE(e.text);
        EXPECT_EQ(grid->CellValue(row, QStringLiteral("Buchungstext")).toString(), QString::fromUtf8(e.text));
        EXPECT_EQ(grid->CellText(row, QStringLiteral("Umsatz")), QString::fromUtf8(e.umsatz));
        EXPECT_EQ(grid->CellValue(row, QStringLiteral("SH")).toString(), QString::fromLatin1(e.sh));
    }
    EXPECT_EQ(posted("Datev_IsActiv <> 0").count(QStringLiteral("0")), 2);
    EXPECT_EQ(posted("EAN").count(QStringLiteral("ZWS")), 1);
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
