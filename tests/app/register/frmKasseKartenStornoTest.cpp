// Cancelling a card receipt from the journal on a day the card terminal is configured but
// does not answer (COM3, a pseudo-terminal whose simulated terminal ignores the log-on): the
// cancellation asks, as the payment does, whether to cancel by hand; "Nein", the default,
// leaves the receipt whole and says so, "Ja" cancels it as a stand-alone set-up does.
#include "JornalFixture.h"
#include "ModalDriver.h"

#include "KartenTerminal.h"

#include "common/BuchungSignatur.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CApplication.h>
#include <CTerminal.h>
#include <CaptionEdit.h>
#include <Connection.h>


namespace registertest {
namespace {

class KeineSignatur final : public mdlDezuzorurodu50::BuchungSignatur
{
public:
    QString CreateBelegFromBuchung(qint32, bool, const QString &, const QString &) override { return {}; }
};

class KartenStornoTest : public JornalTest
{
protected:
    void SetUp() override
    {
        JornalTest::SetUp();
        mdlDezuzorurodu50::SetBuchungSignatur(std::make_shared<KeineSignatur>());
        zvt = std::make_unique<KartenTerminal>(env.path(QStringLiteral("OposConfig.ini")));
        // The log-on of the sign-in goes unanswered.
        zvt->simulator.expectAndIgnore(QByteArray::fromHex("06000473091508")).advanceClock(2000);
        zvt->terminal->TerminalOpen();
        EXPECT_TRUE(zvt->simulator.waitFinished());
        ASSERT_TRUE(zvt->terminal->IsActive());
        ASSERT_FALSE(zvt->terminal->IsTerminalOpen());
        kasse->echtesTerminal = true;
        kasse->druckArt = 1;
    }
    void TearDown() override
    {
        mdlDezuzorurodu50::SetBuchungSignatur(nullptr);
        zvt.reset();
        JornalTest::TearDown();
    }

    void stornieren(qint32 id, int antwort)
    {
        waehle(id);
        vyxtest::whenModalOpens([](QWidget *dialog) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevStornoText"))
                ->setText(QStringLiteral("Falscher Betrag"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        dialogs.expectMessage(QStringLiteral("ZVT Schnittstelle..."),
                              QStringLiteral("Ihr EC-Terminal steht im Moment nicht zur Verfügung.\n\nÜberprüfen Sie, "
                                             "ob das Terminal richtig konfiguriert ist und wiederholen Sie den Vorgang."
                                             "\n\nMöchten Sie die Kartenzahlung ohne Terminal von Hand stornieren?"),
                              antwort);
        // "Nein" (Enter) says that the receipt stands.
        if (antwort == platform::ui::vbNo)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Der Beleg wurde nicht storniert."),
                                  platform::ui::vbOK);
        const size_t vorher = dialogs.requests().size();
        kasse->cmdJornalStorno_Click();
        EXPECT_EQ(dialogs.pending(), 0u);
        ASSERT_GT(dialogs.requests().size(), vorher);
        EXPECT_EQ(dialogs.requests()[vorher].style & platform::ui::vbDefaultButton2, platform::ui::vbDefaultButton2)
            << "Enter alone cancels nothing";
    }
    ado::Variant kopf(qint32 id, const char *column)
    {
        return value(QStringLiteral("SELECT %1 FROM tbBuchung WHERE BuchungID=?;").arg(QString::fromLatin1(column)), {id});
    }

    std::unique_ptr<KartenTerminal> zvt;
};

} // namespace

// A card receipt booked by hand: "Nein" leaves it whole, says so and prints nothing; "Ja" cancels it,
// its stock goes back and the cancellation receipt is printed; nothing reached the terminal.
TEST_F(KartenStornoTest, WithoutItsTerminalACardReceiptIsCancelledByHandOnlyWhenTheCashierSaysSo)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, IsLager, IstBestand, Menge, VEMenge) "
                                        "VALUES ('4001', 'Brot', -1, 9, 1, 1);"));
    const qint32 id = beleg({.nr = 2, .brutto = 14.88, .zahlArt = QStringLiteral("KARTE")});
    zeile(id, {.ean = QStringLiteral("4001"), .brutto = 14.88, .lager = true});
    reload();

    stornieren(id, platform::ui::vbNo);
    EXPECT_FALSE(kopf(id, "IsStorniert").toBool());
    EXPECT_EQ(kopf(id, "StornoGrund").toString(), QString());
    EXPECT_EQ(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='4001';")).toDouble(), 9);
    EXPECT_TRUE(kasse->drucke.isEmpty());

    stornieren(id, platform::ui::vbYes);
    EXPECT_TRUE(kopf(id, "IsStorniert").toBool());
    EXPECT_EQ(kopf(id, "StornoGrund").toString(), QStringLiteral("Falscher Betrag"));
    EXPECT_EQ(value(QStringLiteral("SELECT IstBestand FROM tbArtikel WHERE EAN='4001';")).toDouble(), 10);
    EXPECT_EQ(kasse->drucke, QStringList{QStringLiteral("Druck(2, True)")});
    EXPECT_TRUE(kopf(id, "IsGedruckt").toBool());
    EXPECT_EQ(kasse->terminalStornos, 2);
    EXPECT_TRUE(zvt->simulator.problems().isEmpty()) << zvt->simulator.problems().join(QStringLiteral("; ")).toStdString();
}

} // namespace registertest
