// Printing the goods receipt's list through the shipped template, on a company made by the
// program's own code with the main window's engine.
#include "PrintFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "stock/goodsreceipt/frmArtikelWarenEingang.h"

#include <Connection.h>
#include <DialogSeam.h>
#include <PrintConstants.h>
#include <PrintTestSupport.h>
#include <Recordset.h>

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using print::Constants::DestinationPreview;
using print::Constants::DestinationPrinter;

class WarenEingangDruckTest : public outputtest::PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, VEEinheit, VEMenge, IstBestand) "
                                            "VALUES ('4000000000017', 'Saft', 'Karton', 6, 10);"));
    }
    void TearDown() override
    {
        window.reset();
        PrintTest::TearDown();
    }
    void lines(int count)
    {
        for (int i = 1; i <= count; ++i)
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelWarenEingang (Maschine, EAN, Bezeichnung, Menge, "
                                                "Einheit, IstBestand, IsVerbucht, EingangDatum) VALUES ('KASSE9', ?, ?, "
                                                "?, 'Karton', 10, 0, ?);"),
                                 {QStringLiteral("40000%1").arg(i, 8, 10, QLatin1Char('0')),
                                  QStringLiteral("Position %1 Ende").arg(i, 2, 10, QLatin1Char('0')), i,
                                  QDate(2026, 3, 2)});
        window = std::make_unique<frmArtikelWarenEingang>(main.get());
    }
    std::unique_ptr<frmArtikelWarenEingang> window;
};

TEST_F(WarenEingangDruckTest, TheCatalogueHoldsTheCompanyBlockAndTheSixFields)
{
    lines(2);
    vyxtest::RecordingEngine &engine = recording();
    ASSERT_TRUE(window->DefineFieldList());
    QStringList declared = engine.declarations().filter(QRegularExpression(QStringLiteral("^declare")));
    ASSERT_EQ(declared.size(), 22) << declared.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(declared[0].startsWith(QStringLiteral("declareVariable(Firmendaten.Firmenname1, Feinkost Sonnenschein")));
    EXPECT_TRUE(declared[15].startsWith(QStringLiteral("declareVariable(Firmendaten.UstID")));
    EXPECT_EQ(declared.mid(16), (QStringList{
                                    "declareField(EAN, 4000000000001, 0x10000000)",
                                    "declareField(Artikelname, Position 01 Ende, 0x10000000)",
                                    "declareField(Menge, 1, 0x08000000)",
                                    "declareField(Einheit, Karton, 0x10000000)",
                                    "declareField(Bestand, 10, 0x08000000)",
                                    "declareField(Eingang, 02.03.2026, 0x10000000)",
                                }));
    EXPECT_EQ(outputtest::Declared(engine, QStringLiteral("Firmendaten.Telefon")).left(4), QStringLiteral("0561"))
        << "no labels";
}

// 40 lines over several pages: each printed once; the company and every line in the PDF text.
TEST_F(WarenEingangDruckTest, TheShippedTemplatePrintsEveryLineOnce)
{
    ASSERT_TRUE(QFileInfo::exists(gFormularPath + QStringLiteral("WarenEingang.lst")));
    lines(40);
    windows.expectOutput([](print::OutputChoice &choice) { choice.destination = DestinationPrinter; });
    window->PrintResult(0);
    const QString text = lastPrintText();
    EXPECT_TRUE(text.contains(QStringLiteral("Feinkost Sonnenschein"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Seite 2 von"))) << text.toStdString();
    for (int i = 1; i <= 40; ++i) {
        const QString line = QStringLiteral("Position %1 Ende").arg(i, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(text.count(line), 1) << line.toStdString();
    }
}

TEST_F(WarenEingangDruckTest, TheProgressCountsTheLines)
{
    lines(8);
    vyxtest::RecordingEngine &engine = recording();
    window->PrintResult(1);
    EXPECT_TRUE(engine.calls.contains(QStringLiteral(
        "setProgressText(Datensatz 3 von 8 wird gedruckt. Bitte haben Sie einen Moment Geduld., 38)")))
        << engine.calls.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WarenEingangDruckTest, TheDesignerAsksForTheRightFirst)
{
    lines(1);
    gRechte[Rechte::VorlagenEdit] = false;
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("frmRechteTemp"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    int designed = 0;
    windows.designer = [&](print::DesignerRequest &) { ++designed; };
    window->PageSetup();
    EXPECT_EQ(designed, 0);
    EXPECT_EQ(gRechteTemp.Caption, QStringLiteral("Vorlagen bearbeiten..."));

    gRechte[Rechte::VorlagenEdit] = true;
    window->PageSetup();
    EXPECT_EQ(designed, 1);
}

} // namespace
