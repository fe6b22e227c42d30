/*
 * Runs the tax rate dialog against a seeded rate object and checks what a refused and an accepted
 * entry leave behind. The fixture fills the globals before a test builds its dialog, because the
 * dialog shows the stored rates as soon as it is constructed. A result can land in three places:
 * the rate object, the program-wide rates and Config.ini. The tests read all three back.
 */
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"
#include "common/Globals.h"
#include "rksv/RksvDEPAT.h"
#include "rksv/frmRSVKSteuerSaetze.h"

#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <ComRegistry.h>

#include <gtest/gtest.h>

#include <QDir>

using platform::ui::CaptionEdit;

namespace {

class frmRSVKSteuerSaetzeTest : public vyxtest::TempFolderTest
{
protected:
    frmRSVKSteuerSaetzeTest()
    {
        // The trailing slash matters: config() appends the file name directly to this path.
        gFirmenPath = env.path(QStringLiteral("Firma/"));
        QDir().mkpath(gFirmenPath);
        gSystem = platform::com::CreateObject<VyxUtils::CSystem>(QStringLiteral("VyxUtils.CSystem"));
        gColor = platform::com::CreateObject<VyxUtils::CColor>(QStringLiteral("VyxUtils.CColor"));
        unit = std::make_shared<RksvDEPAT>();
        // These rates differ from the 19 and 7 set below, so a value in the dialog or in a global
        // shows which source it came from.
        unit->setSteuerSatz_Normal(20);
        unit->setSteuerSatz_Ermaessigt1(10);
        unit->setSteuerSatz_Ermaessigt2(13);
        unit->setSteuerSatz_Besonders(19);
        // unit and gDEPAT are the same object, so the tests see through unit what the dialog
        // stores through the global.
        gDEPAT = unit;
        gFullSteuerSatz = 19;
        gHalfSteuerSatz = 7;
    }
    ~frmRSVKSteuerSaetzeTest() override
    {
        gDEPAT.reset();
        gColor.reset();
        gSystem.reset();
        gFirmenPath.clear();
    }
    // Reads one setting back from the company's Config.ini. A key that was not written comes back
    // as an empty string, which the refusal test uses as proof that nothing was saved.
    QString config(const char *section, const char *key) const
    {
        return gSystem->ReadProfileString(QString::fromLatin1(section), QString::fromLatin1(key),
                                          gFirmenPath + QStringLiteral("Config.ini"));
    }

    vyxtest::ScriptedDialogs dialogs;
    std::shared_ptr<RksvDEPAT> unit;
};

} // namespace

TEST_F(frmRSVKSteuerSaetzeTest, RatesAreCheckedBeforeAnythingChanges)
{
    struct Case
    {
        const char *field;
        const char *text;
        const char *caption; // empty: taken over
    };
    // Each case breaks one field in a different way: empty, not a number, below 0 and above 100.
    // The other fields keep their valid seeded rates.
    const Case cases[] = {
        {"sevErmaessigt2", "", "Ermäßigter Steuersatz 2"},
        {"sevNormal", "zwanzig", "Normaler Steuersatz"},
        {"sevBesonders", "-1", "Besonderer Steuersatz"},
        {"sevErmaessigt1", "101", "Ermäßigter Steuersatz 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        frmRSVKSteuerSaetze dialog;
        dialog.findChild<CaptionEdit *>(QString::fromLatin1(c.field))->setText(QString::fromLatin1(c.text));
        dialogs.expectMessage(QStringLiteral("Steuersätze"),
                              QStringLiteral("Bitte geben Sie für '%1' einen Steuersatz zwischen 0 und 100 ein.")
                                  .arg(QString::fromUtf8(c.caption)),
                              platform::ui::vbOK);
        dialog.cmdOK_Click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(unit->SteuerSatz_Normal(), 20);
        EXPECT_EQ(unit->SteuerSatz_Ermaessigt1(), 10);
        EXPECT_EQ(gFullSteuerSatz, 19);
        EXPECT_EQ(config("RKSV", "SteuerSatz_Normal"), QString());
        dialog.reject(); // Escape does not end the dialog
    }
}

TEST_F(frmRSVKSteuerSaetzeTest, UebernehmenSetsTheSlotsTheProgramsRatesAndTheSixSettings)
{
    frmRSVKSteuerSaetze dialog;
    // 20 comes from the rate object; the program-wide rate is still 19 here.
    EXPECT_EQ(dialog.findChild<CaptionEdit *>(QStringLiteral("sevNormal"))->value().toDouble(), 20);
    dialog.findChild<CaptionEdit *>(QStringLiteral("sevErmaessigt1"))->setText(QStringLiteral("10,5"));
    // 0 is the lower bound and is accepted, while -1 is refused in the test above.
    dialog.findChild<CaptionEdit *>(QStringLiteral("sevBesonders"))->setText(QStringLiteral("0"));
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(unit->SteuerSatz_Normal(), 20);
    EXPECT_EQ(unit->SteuerSatz_Ermaessigt1(), 10.5);
    EXPECT_EQ(unit->SteuerSatz_Ermaessigt2(), 13);
    EXPECT_EQ(unit->SteuerSatz_Besonders(), 0);
    EXPECT_EQ(unit->SteuerSatz_Null(), 0);
    // The full rate follows the normal rate and the half rate follows the first reduced one, so
    // they move from 19 to 20 and from 7 to 10.5.
    EXPECT_EQ(gFullSteuerSatz, 20);
    EXPECT_EQ(gHalfSteuerSatz, 10.5);
    EXPECT_EQ(gColor->FullSteuerSatz(), 20);
    EXPECT_EQ(gColor->HalfSteuerSatz(), 10.5);
    EXPECT_EQ(config("FINANCE", "FullSteuerSatz"), QStringLiteral("20"));
    // Settings keep the decimal comma: 10,5 is typed, held as 10.5 and written as 10,5 again.
    EXPECT_EQ(config("FINANCE", "HalfSteuerSatz"), QStringLiteral("10,5"));
    EXPECT_EQ(config("RKSV", "SteuerSatz_Normal"), QStringLiteral("20"));
    EXPECT_EQ(config("RKSV", "SteuerSatz_Ermaessigt1"), QStringLiteral("10,5"));
    EXPECT_EQ(config("RKSV", "SteuerSatz_Ermaessigt2"), QStringLiteral("13"));
    EXPECT_EQ(config("RKSV", "SteuerSatz_Besonders"), QStringLiteral("0"));
}
