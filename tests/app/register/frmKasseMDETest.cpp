// Register order from a mobile device: the add-in object receives the register's settings in
// order and its lines follow the sale's own; without the add-in the sale stays.
#include "SaleFixture.h"

#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "shell/frmMDIMain.h"
#include "register/CKasseBestellung.h"

#include <CColor.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

#include <gtest/gtest.h>

namespace {

using registertest::SaleTest;

const QString ProgId = QStringLiteral("VyxMDEDaten.CKasseBestellung");

// The add-in as a test stands it in: writes down what it receives and adds one line.
class MdeDouble final : public VyxMDEDaten::CKasseBestellung
{
public:
    explicit MdeDouble(QStringList &log) : m_log(log) {}
    std::shared_ptr<VyxUtils::CColor> Color() const override
    {
        m_log << QStringLiteral("Color");
        return m_color;
    }
    void setADOConnection(const std::shared_ptr<ado::Connection> &c) override
    {
        m_log << QStringLiteral("ADOConnection %1").arg(c == gConnection ? "main" : "other");
    }
    void setRS_KasseBestellung(const std::shared_ptr<ado::Recordset> &rs) override
    {
        m_sale = rs;
        m_log << QStringLiteral("RS_KasseBestellung");
    }
    void setConfigFileName(const QString &f) override { m_log << QStringLiteral("ConfigFileName ") + f; }
    void setKundenNr(qint32 n) override { m_log << QStringLiteral("KundenNr %1").arg(n); }
    void setRabatt(double r) override { m_log << QStringLiteral("Rabatt %1").arg(r); }
    void setPreisGruppe(qint16 p) override { m_log << QStringLiteral("PreisGruppe %1").arg(p); }
    void ShowDialog() override
    {
        m_log << QStringLiteral("ShowDialog %1").arg(m_color->SevBorderStyle());
        gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBestellung (EAN, WarenGruppe, Bezeichnung, BasisMenge, Menge, "
                                                 "SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, GesamtPreisBrutto) "
                                                 "VALUES ('MDE1', 'X', 'Gescannt', 1, 1, 19, 1, 1, 1, 1);"));
    }

private:
    QStringList &m_log;
    std::shared_ptr<VyxUtils::CColor> m_color = std::make_shared<VyxUtils::CColor>();
    std::shared_ptr<ado::Recordset> m_sale;
};

class MdeTest : public SaleTest
{
protected:
    void TearDown() override
    {
        platform::com::UnregisterClass(ProgId);
        SaleTest::TearDown();
    }
};

TEST_F(MdeTest, WithoutTheAddInTheSaleStays)
{
    {
        registertest::ArtikelDaten a;
        a.ean = QStringLiteral("4001");
        artikel(a);
    }
    enter(QStringLiteral("4001"));
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die Schnittstelle für das MDE Gerät konnte nicht initialisiert werden.\n\n"
                                         "Stellen Sie sicher, dass diese Schnittstelle korrekt installiert wurde."),
                          platform::ui::vbOK);
    kasse->DirectFunction(20);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(lineCount(), 1);
}

TEST_F(MdeTest, TheAddInGetsTheSettingsAndItsLinesFollow)
{
    QStringList log;
    platform::com::RegisterClass(ProgId, [&log] { return std::make_shared<MdeDouble>(log); });
    {
        registertest::ArtikelDaten a;
        a.ean = QStringLiteral("4001");
        artikel(a);
    }
    enter(QStringLiteral("4001"));
    gKasseKunde.KundenNr = 12;
    gKasseKunde.PreisGruppe = 2;
    gKasseKunde.Rabatt = 5;
    kasse->frmKasse::LoadMDEBestellung();
    EXPECT_EQ(log, (QStringList{QStringLiteral("Color"), QStringLiteral("ADOConnection main"),
                                QStringLiteral("RS_KasseBestellung"), QStringLiteral("ConfigFileName ") + gFirmenPath + "config.ini",
                                QStringLiteral("KundenNr 12"), QStringLiteral("Rabatt 5"), QStringLiteral("PreisGruppe 2"),
                                QStringLiteral("ShowDialog 3")}));
    const std::vector<ado::Variant> eans = column("EAN");
    ASSERT_EQ(eans.size(), 2u);
    EXPECT_EQ(eans[0].toString(), QStringLiteral("4001"));
    EXPECT_EQ(eans[1].toString(), QStringLiteral("MDE1"));
}

} // namespace
