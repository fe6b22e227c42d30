/*
 * Creates the entry object by its registered name, points it at an OposConfig.ini in a temporary
 * folder and checks what its devices report. A test may write the ini text first, but the devices
 * take it over only when LoadConfig runs, so the order is write, load, then ask. Values the host
 * sets directly on the printer are outside that path and survive a load. A file sink serves as the
 * printer backend during each test, so the queue names are known.
 */
#include <CApplication.h>
#include <CCashDraw.h>
#include <CLineDisplay.h>
#include <CPrinter.h>
#include <CTerminal.h>

#include <CColor.h>
#include <CSystem.h>
#include <ComRegistry.h>
#include <PrinterBackend.h>
#include <TestEnvironment.h>

#include <gtest/gtest.h>

using namespace VyxOposDllExt;

namespace {

class CApplicationTest : public vyxtest::TempFolderTest
{
protected:
    CApplicationTest()
    {
        app = platform::com::CreateObject<CApplication>(QStringLiteral("VyxOposDllExt.CApplication"));
        config = env.path(QStringLiteral("Firma/OposConfig.ini"));
        // A failed creation leaves app null; the guard lets the first test report that with its
        // ASSERT instead of crashing here.
        if (app)
            app->setConfigFileName(config);
        print::SetPrinterBackend(&printers);
    }
    // The backend received a plain pointer to a member. This body runs before the members are
    // destroyed, so the pointer is cleared while printers still exists.
    ~CApplicationTest() override { print::SetPrinterBackend(nullptr); }

    // The relative path must stay the one config is built from, or LoadConfig would look at
    // another file.
    void write(const QByteArray &ini) { env.writeFile(QStringLiteral("Firma/OposConfig.ini"), ini); }

    // Declared before app, so it is built first and destroyed after it. Its queue name is also the
    // WinPrinter default that the missing file test expects.
    print::FileSinkPrinterBackend printers{env.path(QStringLiteral("Drucker")), {QStringLiteral("Bondrucker")},
                                           QStringLiteral("Bondrucker")};
    std::shared_ptr<CApplication> app;
    QString config;
};

} // namespace

TEST_F(CApplicationTest, ANewObjectHasItsDevicesAndDefaults)
{
    ASSERT_TRUE(app);
    EXPECT_TRUE(app->ShowTemplateGutschein());
    EXPECT_FALSE(app->ShowTemplateSetup());
    EXPECT_FALSE(app->TSE_Active());
    EXPECT_FALSE(app->RSVK_Active());
    EXPECT_TRUE(app->RSVK_DefaultQRCodePicture().isNull());
    EXPECT_TRUE(app->CSys());
    EXPECT_TRUE(app->Color());
    ASSERT_TRUE(app->Printer());
    EXPECT_EQ(app->Printer()->application(), app.get());
    EXPECT_EQ(app->Terminal()->application(), app.get());
    // Nothing is read before LoadConfig: every device inactive.
    EXPECT_FALSE(app->Printer()->IsActive());
    EXPECT_FALSE(app->CashDrawer()->IsActive());
    EXPECT_TRUE(app->PrintersIniPath().endsWith(QLatin1String("/Printers.ini")));

    // The host's colour object replaces the library's own, shared.
    auto color = std::make_shared<VyxUtils::CColor>();
    app->setColor(color);
    // Comparing shared pointers compares addresses, so this holds only for the same object, not
    // for an equal copy.
    EXPECT_EQ(app->Color(), color);

    // Devices the host still holds do not reach back into an ended entry object.
    const std::shared_ptr<CPrinter> printer = app->Printer();
    // The printer is still held here, yet the entry object ends: the way back from a device is no
    // owning reference and turns null instead of dangling.
    app.reset();
    EXPECT_EQ(printer->application(), nullptr);
}

TEST_F(CApplicationTest, AMissingFileGivesEveryDefault)
{
    app->LoadConfig();
    const auto printer = app->Printer();
    EXPECT_EQ(printer->PrinterType(), QStringLiteral("Deaktiviert"));
    EXPECT_FALSE(printer->IsActive());
    EXPECT_EQ(printer->DecimalFormat(), QStringLiteral("0.00"));
    EXPECT_EQ(printer->WinPrinter(), QStringLiteral("Bondrucker"));
    EXPECT_EQ(printer->BONWidth(), 72);
    EXPECT_EQ(printer->Port(), QStringLiteral("Lpt1:"));
    EXPECT_EQ(printer->Baud(), 9600);
    EXPECT_EQ(printer->DataByte(), 8);
    EXPECT_EQ(printer->Parity(), 0);
    EXPECT_EQ(printer->StopBit(), 0);
    EXPECT_EQ(app->CashDrawer()->Port(), QStringLiteral("Lpt1:"));
    EXPECT_EQ(app->Display()->Port(), QStringLiteral("Com1:"));
    EXPECT_EQ(app->Terminal()->Port(), QStringLiteral("Com1:"));
    EXPECT_FALSE(app->Terminal()->ProtokollActive());
    for (bool active : {app->CashDrawer()->IsActive(), app->Display()->IsActive(), app->Terminal()->IsActive()})
        EXPECT_FALSE(active);
}

TEST_F(CApplicationTest, TheFourSectionsAreReadWithTheirRules)
{
    write("[BonDrucker]\r\nType= Epson TM-T88 \r\nWinPrinter=Kasse 2\r\nBONWidth=breit\r\nPort=Com2:\r\nBaud=\r\n"
          "Byte= 7 \r\nParity=1\r\nStopBit=1,5\r\nSchlussText1=Danke\r\nDecimalFormat=#0.00\r\n"
          "[CashDrawer]\r\nType=  DEAKTIVIERT \r\nPort=Com3:\r\nBaud=19200\r\n"
          "[CostumerDisplay]\r\nType=Vyx Group\xc2\xae Generic (2 x 20 Zeichen)\r\nTextLine1=Willkommen\r\n"
          "[EC-Terminal]\r\nType=Ingenico i3500\r\nWKZ=978\r\nProtokollActive=-1\r\n");
    app->LoadConfig();
    const auto printer = app->Printer();
    // The blanks around the value in the file are gone.
    EXPECT_EQ(printer->PrinterType(), QStringLiteral("Epson TM-T88"));
    EXPECT_TRUE(printer->IsActive());
    EXPECT_EQ(printer->WinPrinter(), QStringLiteral("Kasse 2"));
    EXPECT_EQ(printer->BONWidth(), 72) << "letters give the default";
    EXPECT_EQ(printer->Baud(), 9600) << "empty gives the default";
    EXPECT_EQ(printer->DataByte(), 7);
    // 1,5 is read with a decimal comma and lies halfway between 1 and 2, so it goes to the even 2;
    // 2,5 would give 2 as well.
    EXPECT_EQ(printer->StopBit(), 2) << "a fraction rounds half to even";
    EXPECT_EQ(printer->SchlussText1(), QStringLiteral("Danke"));
    EXPECT_EQ(printer->DecimalFormat(), QStringLiteral("#0.00"));

    // The name keeps the letter case of the file, while the comparison that switches the device
    // off ignores it.
    EXPECT_EQ(app->CashDrawer()->DrawerType(), QStringLiteral("DEAKTIVIERT"));
    EXPECT_FALSE(app->CashDrawer()->IsActive());
    EXPECT_EQ(app->CashDrawer()->Baud(), 19200);
    EXPECT_TRUE(app->Display()->IsActive());
    EXPECT_EQ(app->Display()->DisplayText1(), QStringLiteral("Willkommen"));
    EXPECT_TRUE(app->Terminal()->IsActive());
    EXPECT_EQ(app->Terminal()->WKZ(), QStringLiteral("978"));
    EXPECT_FALSE(app->Terminal()->ProtokollActive()) << "only \"1\" switches the protocol on";

    // DisabledAll takes effect at the next LoadConfig, and still reads every setting.
    app->setDisabledAll(true);
    EXPECT_TRUE(printer->IsActive());
    // The printer pointer fetched after the first load is still used below: loading updates the
    // devices in place and does not replace them.
    app->LoadConfig();
    for (bool active : {printer->IsActive(), app->Display()->IsActive(), app->Terminal()->IsActive()})
        EXPECT_FALSE(active);
    EXPECT_EQ(printer->PrinterType(), QStringLiteral("Epson TM-T88"));
    EXPECT_EQ(app->Display()->DisplayText1(), QStringLiteral("Willkommen"));
}

TEST_F(CApplicationTest, PrintOptionsAndTemplateNamesAreStoredAsSet)
{
    const auto printer = app->Printer();
    printer->setPrintEinzelPreis(true);
    printer->setPrintZusatz2(true);
    printer->setTemplateFilename_Kassenbon(QStringLiteral("/f/Formulare/KassenbonTSE_WinPrinter.lst"));
    printer->setTemplateFilename_EndBeleg(QStringLiteral("/f/Formulare/EndBeleg_AT.crd"));
    // Loading comes after the setters to show that it does not reset them; the two options left
    // unset stay false.
    app->LoadConfig();
    EXPECT_TRUE(printer->PrintEinzelPreis());
    EXPECT_FALSE(printer->PrintZusatz1());
    EXPECT_TRUE(printer->PrintZusatz2());
    EXPECT_FALSE(printer->PrintZusatz3());
    EXPECT_EQ(printer->TemplateFilename_Kassenbon(), QStringLiteral("/f/Formulare/KassenbonTSE_WinPrinter.lst"));
    EXPECT_EQ(printer->TemplateFilename_EndBeleg(), QStringLiteral("/f/Formulare/EndBeleg_AT.crd"));
}
