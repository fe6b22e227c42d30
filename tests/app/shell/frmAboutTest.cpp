/*
 * Checks the about dialog's texts and how it closes, with and without the global error object. The
 * dialog takes the product name and version from gError and its header colour from gColor, so both
 * are set before it is built. A last test only looks up the module table.
 */
#include "common/Globals.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmAbout.h"

#include <CColor.h>
#include <CError.h>
#include <ModalDriver.h>
#include <WizardPane.h>

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AboutTest : public ::testing::Test
{
protected:
    AboutTest()
    {
        gError = std::make_shared<VyxErrObject::CError>();
        gColor = std::make_shared<VyxUtils::CColor>();
        // The header check compares with the colour object's own title colour, so it follows this
        // choice.
        gColor->setColor(VyxUtils::csRed);
    }
    ~AboutTest() override
    {
        gError.reset();
        gColor.reset();
    }
};

TEST_F(AboutTest, ShowsNameVersionAndOurReportEngineThenEscCloses)
{
    gError->setAppName(QStringLiteral("Vyx Group Tessaro"));
    gError->setAppVersion(QStringLiteral("6.0.1042"));
    frmAbout dialog;
    auto *pane = vyxtest::control<VyxWizardControls::WizardPane>(&dialog, QStringLiteral("wizPane"));
    EXPECT_EQ(pane->HeaderTitle(), QStringLiteral("Vyx Group Tessaro - Version 6.0.1042"));
    EXPECT_EQ(pane->HeaderBackColor(), gColor->TitleBackColor());
    const QStringList lines = vyxtest::control<QLabel>(&dialog, QStringLiteral("lblInfo"))->text().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Copyright")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Tessaro Report Engine")));

    // The lambda acts on the dialog while it is running modally; execDriven then returns the
    // dialog's result.
    const int result = vyxtest::execDriven(dialog, [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(AboutTest, OpensWithItsDesignTitleWithoutTheErrorObject)
{
    // Only the error object is taken away. Without a name and a version the header keeps its
    // design title.
    gError.reset();
    frmAbout dialog;
    EXPECT_EQ(vyxtest::control<VyxWizardControls::WizardPane>(&dialog, QStringLiteral("wizPane"))->HeaderTitle(),
              QStringLiteral("Informationen zum Produkt..."));
    const int result = vyxtest::execDriven(dialog, [](QDialog &d) { vyxtest::click(&d, QStringLiteral("cmdCancel")); });
    EXPECT_EQ(result, QDialog::Rejected);
}

// The main window reaches the three windows through its module table.
TEST(ShellFormLines, AboutCompanyDataAndSettingsAreInTheModuleTable)
{
    // Checks the registration only. No window is opened, so the test needs neither a database nor
    // a fixture.
    for (const QString &key : {QString::fromLatin1(ModuleDispatch::Keys::About), QStringLiteral("FIRMENDATEN"),
                              QStringLiteral("SETTINGS")})
        EXPECT_TRUE(ModuleDispatch::IsRegistered(key)) << key.toStdString();
}

} // namespace
