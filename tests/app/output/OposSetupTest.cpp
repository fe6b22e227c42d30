/*
 * Checks the sample content that the device set-up shows in the template designer, and the start
 * of the set-up dialog. FillOposSampleContent fills the printer's receipt, voucher, till closing
 * and, in the Austrian mode, the special receipts; the tests read them back through printer(). The
 * company values come from the open gFirmenDaten row, the fiscal ones partly from gDEPAT. Mode
 * flags, gDEPAT and gAppPath are globals, so each test sets them before the call it checks.
 */
#include "DepatDouble.h"
#include "OutputFixture.h"

#include "common/Globals.h"
#include "output/OposSetup.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <CSystem.h>
#include <Connection.h>
#include <content/CArtikel.h>
#include <content/CGutschein.h>
#include <content/CKassenabschluss.h>
#include <content/CSteuer.h>
#include <content/EndBeleg.h>
#include <content/JahresBeleg.h>
#include <content/Kassenbon.h>
#include <content/MonatsBeleg.h>
#include <content/StartBeleg.h>

#include <QImage>
#include <QRegularExpression>

using namespace outputtest;

namespace {

Currency cents(qint64 c)
{
    // Currency counts in ten-thousandths, so one cent is 100 raw units: cents(1681) is raw 168100,
    // an amount of 16.81.
    return Currency::fromRaw(c * 100);
}

class OposSetupTest : public OutputTest
{
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        // The fax number is stored as Null and the account number as 123. Both are expected blank
        // on the sample receipt, while the bank name is carried over.
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1=?, Telefon=?, Telefax=?, Bank=?, KontoNr=?;"),
                             {QStringLiteral("Feinkost Sonnenschein"), QStringLiteral("0561 12345"), ado::Variant::null(),
                              QStringLiteral("Sparkasse"), QStringLiteral("123")});
        // As the company data form leaves it: the samples read the open row as it stands.
        gFirmenDaten->Requery();
        // The printout address must not reach the samples.
        gOverLoadCDataKassenbon = true;
        // A different company name in the override section, with the override switched on, makes a
        // wrong source visible: the samples must still show the name from tbFirmenDaten.
        gSystem->WriteProfileString(QStringLiteral("CompanyData"), QStringLiteral("FirmenName1"),
                                    QStringLiteral("Andere Adresse"), gFirmenPath + QStringLiteral("Config.ini"));
    }
};

} // namespace

TEST_F(OposSetupTest, TheSamplesShowTheCompanyRecordAndSampleValues)
{
    // A voucher printed before: its bank members stay beside the samples.
    printer()->Gutschein()->setLand(QStringLiteral("Österreich"));
    printer()->Gutschein()->setBank(QStringLiteral("Alte Bank"));
    // Old text on the receipt, as a counterpart to the voucher values above: the receipt must lose
    // it, the voucher must keep its own.
    printer()->Kassenbon()->setInfoText(QStringLiteral("alt"));
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    // Saved in the database folder first, where the set-up must not pick it up. The same picture
    // goes into the company folder at the end of the test.
    ASSERT_TRUE(logo.save(gDatabasePath + QStringLiteral("Logo.bmp"), "BMP"));

    FillOposSampleContent();
    EXPECT_TRUE(printer()->Logo().isNull()) << "the set-up takes the logo from the company folder only";

    // Fetched only after the fill, because the fill is expected to yield a fresh receipt and a
    // pointer taken earlier could still show the old one.
    const auto bon = printer()->Kassenbon();
    EXPECT_EQ(bon->Firma1(), QStringLiteral("Feinkost Sonnenschein"));
    EXPECT_EQ(bon->Telefon(), QStringLiteral("0561 12345")) << "no label in the samples";
    EXPECT_TRUE(bon->Telefax().isEmpty());
    EXPECT_EQ(bon->Bank(), QStringLiteral("Sparkasse"));
    EXPECT_TRUE(bon->KontoNr().isEmpty());
    EXPECT_TRUE(bon->InfoText().isEmpty()) << "a fresh receipt";
    EXPECT_EQ(bon->Title(), QStringLiteral("Kassenbon"));
    EXPECT_EQ(bon->KD_Nummer(), 100234);
    EXPECT_EQ(bon->BelegNr(), QStringLiteral("12345"));
    // Only the shape is checked, as in 05.03.2027 - 14:05:09, so the test does not depend on the
    // clock.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} - \\d\\d:\\d\\d:\\d\\d$")).match(bon->Datum()).hasMatch());
    EXPECT_EQ(bon->PersonalName(), QStringLiteral("kasse7"));
    EXPECT_EQ(bon->Station(), gSystem->ComputerName());
    EXPECT_EQ(bon->GesamtNetto(), cents(1681));
    // The base SetUp leaves gRKSVActive off, so the fiscal fields of the Austrian mode have to
    // stay blank here.
    EXPECT_TRUE(bon->RSVK_KassenID().isEmpty());
    EXPECT_TRUE(bon->RSVK_QRCodePicture().isNull());
    EXPECT_TRUE(bon->TSE_Signatur().isEmpty());
    // The count is asserted because the next line reads the item. Items are numbered from 1.
    ASSERT_EQ(bon->ArtikelCount(), 1);
    EXPECT_EQ(bon->ArtikelItem(1)->OriginalPreis(), cents(2380));
    ASSERT_EQ(bon->SteuerSatzCount(), 1);
    EXPECT_EQ(bon->SteuerSatzItem(1)->SteuerText(), QStringLiteral("19,0%"));

    const auto g = printer()->Gutschein();
    EXPECT_EQ(g->GutscheinNr(), QStringLiteral("WGS1024"));
    EXPECT_EQ(g->Betrag(), cents(1000));
    EXPECT_EQ(g->Land(), QStringLiteral("Österreich")) << "left as it was";
    EXPECT_EQ(g->Bank(), QStringLiteral("Alte Bank"));
    EXPECT_TRUE(g->LangText().endsWith(QStringLiteral("entnommen. ")));

    const auto k = printer()->KassenAbschluss();
    EXPECT_EQ(k->Title(), QStringLiteral("Kassenabschluss"));
    EXPECT_EQ(k->AbschlussNr(), QStringLiteral("1"));
    EXPECT_EQ(k->SteuerSatzCount(), 0);
    EXPECT_EQ(k->BARBrutto(), Currency());

    // Every variable list the designer asks for holds on its sample.
    EXPECT_TRUE(printer()->DefineVarList_Kassenbon());
    EXPECT_TRUE(printer()->DefineVarList_KassenAbschluss());
    EXPECT_TRUE(printer()->DefineVarList_Gutschein());

    // With a logo in the company folder it becomes the printer's.
    ASSERT_TRUE(logo.save(gFirmenPath + QStringLiteral("logo.bmp"), "BMP"));
    FillOposSampleContent();
    EXPECT_FALSE(printer()->Logo().isNull());
}

TEST_F(OposSetupTest, InTheAustrianModeTheSpecialReceiptsGetTheirSamples)
{
    // Both the program's flag and the library's are switched on, and the signature unit is put in
    // place, before the samples are filled. The values expected below that turn blank without a
    // unit, such as the register ID and the checksum, depend on this double.
    gRKSVActive = true;
    gOpos->setRSVK_Active(true);
    gDEPAT = std::make_shared<DepatDouble>();
    FillOposSampleContent();
    const auto bon = printer()->Kassenbon();
    EXPECT_EQ(bon->RSVK_KassenID(), QStringLiteral("KASSE1"));
    EXPECT_EQ(bon->RSVK_BelegNr(), QStringLiteral("1"));
    EXPECT_FALSE(bon->RSVK_QRCodePicture().isNull());
    const auto start = printer()->StartBeleg();
    EXPECT_EQ(start->BelegNr(), QStringLiteral("1"));
    EXPECT_EQ(start->Betrag(), QStringLiteral("0,00"));
    EXPECT_TRUE(start->AESKey().isEmpty()) << "no key, not even in the sample";
    EXPECT_EQ(start->CheckSumme(), QStringLiteral("c0a1b2"));
    EXPECT_EQ(start->AnbieterInfo(), QStringLiteral("A-Trust: AT1"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")).match(start->UTCDatum()).hasMatch());
    EXPECT_EQ(printer()->EndBeleg()->Umsatz(), QStringLiteral("0,00"));
    EXPECT_EQ(printer()->MonatsBeleg()->UmsatzZaehler(), QStringLiteral("0,00"));
    EXPECT_EQ(printer()->JahresBeleg()->KassenID(), QStringLiteral("KASSE1"));
    // Each lambda has a type of its own, so they are wrapped in the same std::function type to
    // form one list for the loop. The calls run one by one in the body, after the samples are
    // filled.
    for (const auto &defineVarList : {std::function<bool()>([&] { return printer()->DefineVarList_Kassenbon(); }),
                                      std::function<bool()>([&] { return printer()->DefineVarList_StartBeleg(); }),
                                      std::function<bool()>([&] { return printer()->DefineVarList_MonatsBeleg(); }),
                                      std::function<bool()>([&] { return printer()->DefineVarList_JahresBeleg(); }),
                                      std::function<bool()>([&] { return printer()->DefineVarList_EndBeleg(); })})
        EXPECT_TRUE(defineVarList());
}

// The mode is on but gDEPAT stays null, as the fixture's TearDown clears it after each test. The
// fill must cope with that: fields that come from the unit are blank, while fixed sample values
// such as receipt number 1 and the amount 0,00 remain.
TEST_F(OposSetupTest, WithoutTheRksvUnitItsSamplesStayEmpty)
{
    gRKSVActive = true;
    gOpos->setRSVK_Active(true);
    FillOposSampleContent();
    EXPECT_TRUE(printer()->Kassenbon()->RSVK_KassenID().isEmpty());
    EXPECT_EQ(printer()->Kassenbon()->RSVK_BelegNr(), QStringLiteral("1"));
    const auto start = printer()->StartBeleg();
    EXPECT_TRUE(start->KassenID().isEmpty());
    EXPECT_TRUE(start->UTCDatum().isEmpty());
    EXPECT_TRUE(start->CheckSumme().isEmpty());
    EXPECT_EQ(start->Betrag(), QStringLiteral("0,00"));
    // The QR code does not depend on the unit: it is a sample picture found by way of gAppPath, as
    // the next test shows by moving that path.
    EXPECT_FALSE(start->QRCodePicture().isNull());
}

TEST_F(OposSetupTest, TheSetUpStopsAtAFailingStepAndGoesOnToTheDialogOtherwise)
{
    // Austrian mode without the sample QR picture: reported, the dialog does not open.
    gRKSVActive = true;
    gOpos->setRSVK_Active(true);
    gDEPAT = std::make_shared<DepatDouble>();
    // gAppPath outlives the test, so the real path is kept and put back before the second half,
    // which needs the sample picture again.
    const QString appPath = gAppPath;
    gAppPath = env.path(QStringLiteral("leer/"));
    dialogs.expectMessage(QStringLiteral("frmMDIMain.ShowOposConfigDialog"), platform::ui::vbOK);
    ShowOposConfigDialog();
    // Still false, so the failing step ended the set-up before the designer was offered. The
    // second run below has to turn this same flag to true.
    EXPECT_FALSE(gOpos->ShowTemplateSetup());

    // Otherwise the dialog is asked for with the designer offered; it is not built yet.
    gAppPath = appPath;
    dialogs.expectMessage(QStringLiteral("Die Einrichtung der Geräte steht noch nicht zur Verfügung."), platform::ui::vbOK);
    ShowOposConfigDialog();
    EXPECT_TRUE(gOpos->ShowTemplateSetup());
}
