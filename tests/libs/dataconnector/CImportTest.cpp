/*
 * Checks the import object by itself and as the source of the article wizard's settings. The first
 * test creates it through its ProgID, reads its defaults, then sets its properties and reads them
 * back. The second passes two edition flags through a fresh object into the wizard and gives the
 * same flags to the article mapping request, so that form and field list are held against one
 * table of cases.
 */
#include "ImportFixture.h"

#include "common/Globals.h"

#include <CColor.h>
#include <CImport.h>
#include <CheckBox.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <ModalDriver.h>
#include <frmImportArtikelCSV.h>

#include <gtest/gtest.h>

namespace importtest {

class CImportTest : public ImportTest
{
};

TEST_F(CImportTest, MembersDefaultsAndRoundTrips)
{
    const std::shared_ptr<CImport> created = platform::com::CreateObject<CImport>(QStringLiteral("VyxDataConnector.CImport"));
    ASSERT_TRUE(created) << "linking the library registers its ProgID";
    CImport &o = *created;
    EXPECT_FALSE(o.ADOConnection());
    EXPECT_FALSE(o.ADOConnectionSettings());
    EXPECT_FALSE(o.ADOConnectionDEP());
    ASSERT_TRUE(o.Color());
    EXPECT_EQ(o.Color()->FullSteuerSatz(), 0.0);
    EXPECT_EQ(o.Color()->BackColor(), platform::ui::OleColor(14007474));
    EXPECT_EQ(o.PersonalName(), QString());
    EXPECT_EQ(o.PersonalNr(), 0);
    EXPECT_FALSE(o.ShowErrorDialog());
    EXPECT_FALSE(o.IsEasy());
    EXPECT_FALSE(o.IsFilialManager());

    o.setADOConnection(gConnection);
    o.setADOConnectionSettings(gSettingsConnection);
    o.setADOConnectionDEP(gOrderConnection);
    auto color = std::make_shared<VyxUtils::CColor>();
    o.setColor(color);
    o.setPersonalName(QStringLiteral("kasse7"));
    o.setPersonalNr(-5);
    o.setShowErrorDialog(true);
    o.setIsEasy(true);
    o.setIsFilialManager(true);
    EXPECT_EQ(o.ADOConnection(), gConnection);
    EXPECT_EQ(o.ADOConnectionSettings(), gSettingsConnection);
    EXPECT_EQ(o.ADOConnectionDEP(), gOrderConnection);
    EXPECT_EQ(o.Color(), color);
    EXPECT_EQ(o.PersonalName(), "kasse7");
    EXPECT_EQ(o.PersonalNr(), -5);
    EXPECT_TRUE(o.ShowErrorDialog());
    EXPECT_TRUE(o.IsEasy());
    EXPECT_TRUE(o.IsFilialManager());
    // Two characters become four bytes, low byte first. The length 4 is spelled out because the
    // literal contains zero bytes, and a plain C string would end at the first one.
    EXPECT_EQ(o.ADO_EncodeUTF16(QStringLiteral("ab")), QString::fromLatin1("a\0b\0", 4));
}

TEST_F(CImportTest, EditionSwitchesShapeTheArticleWizard)
{
    // Easy outranks filial where both are set: the chkIstBestandUpdate box is hidden for filial
    // alone but visible in the fourth case.
    const struct
    {
        bool easy;
        bool filial;
        bool supplierVisible;
        bool istVisible;
        bool vk2Enabled;
        QString vk1Caption;
    } cases[] = {
        {false, false, true, true, true, "VK Preis 1 aktualisieren"},
        {true, false, false, true, false, "VK Preis aktualisieren"},
        {false, true, false, false, true, "VK Preis 1 aktualisieren"},
        {true, true, false, true, false, "VK Preis aktualisieren"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("easy %1 filial %2").arg(c.easy).arg(c.filial).toStdString());
        std::shared_ptr<CImport> object = importObject();
        object->setIsEasy(c.easy);
        object->setIsFilialManager(c.filial);
        // The wizard gets a raw pointer, so the object has to outlive it; declared later, the
        // wizard is destroyed first.
        frmImportArtikelCSV wizard;
        wizard.setImportObject(object.get());
        auto *supplier = vyxtest::control<platform::ui::CheckBox>(&wizard, QStringLiteral("chkLieferantUpdate"));
        auto *ist = vyxtest::control<platform::ui::CheckBox>(&wizard, QStringLiteral("chkIstBestandUpdate"));
        auto *vk1 = vyxtest::control<platform::ui::CheckBox>(&wizard, QStringLiteral("chkVK1Update"));
        auto *vk2 = vyxtest::control<platform::ui::CheckBox>(&wizard, QStringLiteral("chkVK2Update"));
        // The wizard is not shown here, and a child of an unshown window reports isVisible() as
        // false whatever its own setting. isHidden() tells whether it was hidden explicitly.
        EXPECT_EQ(!supplier->isHidden(), c.supplierVisible);
        EXPECT_EQ(!ist->isHidden(), c.istVisible);
        EXPECT_EQ(vk2->isEnabled(), c.vk2Enabled);
        EXPECT_EQ(vk2->isChecked(), c.vk2Enabled);
        EXPECT_EQ(vk1->text(), c.vk1Caption);
        EXPECT_TRUE(vk1->isChecked());
        // The mapping leaves out the switches' fields.
        const MappingRequest request = ArticleMappingRequest(false, c.easy, c.filial);
        // Here the two flags act independently: with both set, both fields are left out.
        EXPECT_EQ(request.leftOut(QStringLiteral("VKPreis2")), c.easy);
        EXPECT_EQ(request.leftOut(QStringLiteral("GPVKPreis1")), c.filial);
    }
}

} // namespace importtest
