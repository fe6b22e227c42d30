// Stock along the carry-forward chain: an article with stock 100 taken through the real order
// editor and the order list's commands (carry forward, cancel, delete, book the payment); at
// the end of each path its stock, the notes' marks and the lines left.
#include "AuftragListeFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "common/frmInputBox.h"
#include "orders/AuftragEditorRoutinen.h"
#include "orders/AuftragRoutinen.h"
#include "orders/editor/frmAuftragDetail.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"

#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <gtest/gtest.h>

#include <optional>

namespace auftraglistetest {
namespace {

class KetteTest : public AuftragListeTest
{
protected:
    void SetUp() override
    {
        AuftragListeTest::SetUp();
        gRechte[Rechte::BelegStorno] = true;
        AuftragEditor::Install(&routinen);
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=100, VEMenge=1;"));
    }
    void TearDown() override
    {
        AuftragEditor::Install(nullptr);
        AuftragListeTest::TearDown();
    }

public:
    // The next editor: its first working line set to menge (one line of A1 when it has none),
    // then finished.
    static void editor(std::optional<double> menge)
    {
        vyxtest::whenModalOpens([menge](QWidget *dialog) {
            auto *e = qobject_cast<frmAuftragDetail *>(dialog);
            ASSERT_NE(e, nullptr);
            ado::Recordset &rs = *e->WorkingLines();
            if (rs.RecordCount() == 0)
                neueZeile(*e, QStringLiteral("A1"), menge.value_or(1), 10);
            else if (menge) {
                rs.MoveFirst();
                rs.Fields(QStringLiteral("Menge")).setValue(*menge);
                rs.Fields(QStringLiteral("GesamtPreis")).setValue(*menge * 10);
                rs.Update();
            }
            zurLetztenSeite(*e);
            e->mainWizard_FinishClick();
        });
    }
    // A document of the kind for customer 17 with A1 × menge, made in the editor; the list shows it.
    qint32 neu(qint32 kind, double menge)
    {
        editor(menge);
        const qint32 id = mdlDezuzorurodu50::AddNewAuftrag(kind, 17);
        EXPECT_NE(id, 0);
        window->LoadAuftraege();
        window->LoadOPListe();
        return id;
    }
    // The document carried forward by the tool, its first line's quantity changed or not.
    qint32 weiter(qint32 von, const char *tool, std::optional<double> menge = std::nullopt)
    {
        gotoBeleg(von);
        editor(menge);
        click(tool);
        return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt();
    }
    void storno(qint32 id)
    {
        gotoBeleg(id);
        click("EditStorno");
        EXPECT_TRUE(value(QStringLiteral("SELECT IsStorniert FROM tbBuchung WHERE BuchungID=?;"), {id}).toBool()) << id;
    }
    void loesche(qint32 id)
    {
        gotoBeleg(id);
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("wirklich löschen?"), platform::ui::vbYes);
        click("EditDelete");
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BuchungID=?;"), {id}), 0);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE BuchungID=?;"), {id}), 0);
    }
    // The payment booked through the open items.
    void bezahle(qint32 id)
    {
        const int row = window->sevOPListe()->FindRow(QStringLiteral("BuchungID"), QString::number(id));
        ASSERT_GT(row, 0);
        window->sevOPListe()->setRow(row);
        vyxtest::whenModalOpens([](QWidget *dialog) {
            auto *box = qobject_cast<frmInputBox *>(dialog);
            ASSERT_NE(box, nullptr);
            box->cmdOK_Click();
        });
        clickOP("FileVerbuchen");
        EXPECT_TRUE(value(QStringLiteral("SELECT IsVerbucht FROM tbBuchung WHERE BuchungID=?;"), {id}).toBool());
    }
    double a1() { return bestand(QStringLiteral("A1")); }
    QString inBeleg(qint32 id)
    {
        return value(QStringLiteral("SELECT IsInBeleg FROM tbBuchung WHERE BuchungID=?;"), {id}).toString();
    }

    AuftragEditorRoutinen routinen;
};

TEST_F(KetteTest, StockFollowsEveryPathAlongTheChain)
{
    struct Pfad
    {
        const char *name;
        std::function<void(KetteTest &)> run;
        double bestand;
    };
    const Pfad pfade[] = {
        {"LS 5", [](KetteTest &t) { t.neu(3, 5); }, 95},
        {"LS 5 storniert", [](KetteTest &t) { t.storno(t.neu(3, 5)); }, 100},
        {"LS 5 -> RG", [](KetteTest &t) {
             const qint32 ls = t.neu(3, 5);
             t.weiter(ls, "AddToRG");
             EXPECT_TRUE(t.inBeleg(ls).startsWith(QStringLiteral("RG")));
         }, 95},
        {"LS 5 -> RG storniert, LS erneut berechnet", [](KetteTest &t) {
             const qint32 ls = t.neu(3, 5);
             t.storno(t.weiter(ls, "AddToRG"));
             EXPECT_EQ(t.inBeleg(ls), QString());
             EXPECT_EQ(t.a1(), 95);
             t.weiter(ls, "AddToRG");
         }, 95},
        {"LS 5 -> RG storniert, LS storniert", [](KetteTest &t) {
             const qint32 ls = t.neu(3, 5);
             t.storno(t.weiter(ls, "AddToRG"));
             t.storno(ls);
         }, 100},
        {"LS 5 -> RG 7 storniert", [](KetteTest &t) {
             const qint32 ls = t.neu(3, 5);
             const qint32 rg = t.weiter(ls, "AddToRG", 7);
             EXPECT_EQ(t.a1(), 93);
             t.storno(rg);
         }, 95},
        {"LS 5 gelöscht", [](KetteTest &t) { t.loesche(t.neu(3, 5)); }, 100},
        {"LS storniert, gelöscht", [](KetteTest &t) {
             const qint32 ls = t.neu(3, 5);
             t.storno(ls);
             t.loesche(ls);
         }, 100},
        {"AG -> RG 2 bezahlt -> GS storniert", [](KetteTest &t) {
             const qint32 rg = t.weiter(t.neu(2, 2), "AddToRG");
             EXPECT_EQ(t.a1(), 98);
             t.bezahle(rg);
             const qint32 gs = t.weiter(rg, "AddToGS");
             EXPECT_EQ(t.a1(), 100);
             t.storno(gs);
         }, 98},
    };
    for (const Pfad &p : pfade) {
        SCOPED_TRACE(p.name);
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=100;"));
        openWindow();
        p.run(*this);
        EXPECT_EQ(bestand(QStringLiteral("A1")), p.bestand);
        EXPECT_EQ(dialogs.pending(), 0u);
        main->UnloadForm(window);
    }
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail d WHERE NOT EXISTS "
                                    "(SELECT 1 FROM tbBuchung b WHERE b.BuchungID=d.BuchungID);")),
              0);
}

} // namespace
} // namespace auftraglistetest
