// Paying an invoice at the register: refusals, cash and card, the booking with its signature,
// and an accepted card payment whose booking fails.
#include "SaleFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/BuchungSignatur.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "shell/frmMDIMain.h"

#include <CApplication.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QDate>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using platform::ui::CaptionEdit;
using registertest::SaleTest;

class SignaturDouble : public mdlDezuzorurodu50::BuchungSignatur
{
public:
    QString CreateBelegFromBuchung(qint32 BuchungID, bool bStorno, const QString &szDatum, const QString &szZeit) override
    {
        calls << QStringLiteral("%1|%2|%3").arg(BuchungID).arg(bStorno ? 1 : 0).arg(szDatum);
        Q_UNUSED(szZeit);
        return answer;
    }
    QStringList calls;
    QString answer;
};

class RechnungTest : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        savedOpos = gOpos;
        gOpos = std::make_shared<VyxOposDllExt::CApplication>();
        signatur = std::make_shared<SignaturDouble>();
        mdlDezuzorurodu50::SetBuchungSignatur(signatur);
        gShowTotalDialog = false;
    }
    void TearDown() override
    {
        mdlDezuzorurodu50::SetBuchungSignatur(nullptr);
        gOpos = savedOpos;
        SaleTest::TearDown();
    }

    // An invoice row; its BuchungID.
    qint64 rechnung(qint64 nr, double brutto, bool gedruckt = true, bool verbucht = false, bool storniert = false,
                    std::optional<QDate> eingang = std::nullopt, const char *typ = "RG")
    {
        gConnection->Execute(
            QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Anrede, Vorname, Name, Firma, Strasse, PLZ, Ort, Brutto, "
                           "IsGedruckt, IsVerbucht, IsStorniert, ZahlungEingang, AbschlussID, Maschine) "
                           "VALUES (?, ?, 'Herr', 'Max', 'Meier', '', 'Hauptstr. 1', '12345', 'Musterstadt', ?, ?, ?, ?, ?, 0, "
                           "'BUERO');"),
            {nr, QString::fromLatin1(typ), brutto, gedruckt ? -1 : 0, verbucht ? -1 : 0, storniert ? -1 : 0,
             eingang ? ado::Variant(*eingang) : ado::Variant::null()});
        return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toLongLong();
    }
    ado::Variant spalte(qint64 id, const char *column)
    {
        return value(QStringLiteral("SELECT %1 FROM tbBuchung WHERE BuchungID=?;").arg(QLatin1String(column)), {id});
    }

    // The modal windows in the order they open, each driven by its step.
    static void nacheinander(std::vector<std::function<void(QWidget *)>> steps)
    {
        if (steps.empty())
            return;
        auto first = steps.front();
        steps.erase(steps.begin());
        vyxtest::whenModalOpens([first, steps](QWidget *dialog) {
            nacheinander(steps);
            first(dialog);
        });
    }
    static std::function<void(QWidget *)> nummer(const char *text)
    {
        return [text](QWidget *dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("frmInputBox"));
            vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevEingabe"))->setText(QString::fromLatin1(text));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        };
    }
    static std::function<void(QWidget *)> button(const char *name, const char *form)
    {
        return [name, form](QWidget *dialog) {
            EXPECT_EQ(dialog->objectName(), QString::fromLatin1(form));
            vyxtest::click(dialog, QString::fromLatin1(name));
        };
    }

    std::shared_ptr<VyxOposDllExt::CApplication> savedOpos;
    std::shared_ptr<SignaturDouble> signatur;
};

TEST_F(RechnungTest, InvoicesThatCannotBePaidAreRefusedInOrder)
{
    rechnung(5, 10, true, false, false, std::nullopt, "BN");
    rechnung(6, 10, true, true, true, QDate(2027, 2, 3));
    rechnung(7, 10, true, true, false, QDate(2027, 2, 3));
    rechnung(8, 10, true, true, false);
    rechnung(9, 10, false);
    const struct
    {
        const char *nummer;
        const char *text;
    } cases[] = {
        {"5", "Die gewünschte Rechnung konnte nicht gefunden werden."},
        {"6", "Die gewünschte Rechnung wurde Storniert."},
        {"7", "Die gewünschte Rechnung wurde bereits am 03.02.2027 verbucht."},
        {"8", "Die gewünschte Rechnung wurde bereits verbucht."},
        {"9", "Die gewünschte Rechnung wurde noch nicht ausgedruckt.\r\n\r\nDrucken Sie die Rechnung aus"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nummer);
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.text), platform::ui::vbOK);
        nacheinander({nummer(c.nummer)});
        kasse->RechnungToKasse();
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE ZahlArt IS NOT NULL;")).toInt(), 0);
    EXPECT_TRUE(signatur->calls.isEmpty());
}

TEST_F(RechnungTest, CashPaysTheAmountAsItIsAndCardToTheCent)
{
    registertest::ArtikelDaten brot;
    brot.ean = QStringLiteral("4000000000017");
    artikel(brot);
    enter(brot.ean);
    const int saleLines = lineCount();
    ASSERT_EQ(saleLines, 1);
    const qint64 bar = rechnung(10, 119.995);
    const qint64 karte = rechnung(11, 119.995);
    const qint64 abschluss = mdlDezuzorurodu50::GetFieldValue(kasse->RS_KassenAbschluss->Fields(QStringLiteral("AbschlussID"))).toLongLong();

    // Cancelling the payment kind writes nothing.
    nacheinander({nummer("10"), button("cmdCancel", "frmKasseRechnungsZahlung")});
    kasse->RechnungToKasse();
    EXPECT_FALSE(spalte(bar, "IsVerbucht").toBool());

    nacheinander({nummer("10"), [](QWidget *dialog) {
                      EXPECT_EQ(vyxtest::control<QLabel>(dialog, QStringLiteral("lblKundenDaten"))->text(),
                                QStringLiteral("Herr\r\nMax Meier\r\nHauptstr. 1\r\n\r\n12345 Musterstadt"));
                      vyxtest::click(dialog, QStringLiteral("cmdBar"));
                  }});
    kasse->RechnungToKasse();
    EXPECT_TRUE(spalte(bar, "IsVerbucht").toBool());
    EXPECT_EQ(spalte(bar, "ZahlArt").toString(), QStringLiteral("BAR"));
    EXPECT_EQ(spalte(bar, "KartenTyp").toString(), QString());
    EXPECT_DOUBLE_EQ(spalte(bar, "Gegeben").toDouble(), 119.995);
    EXPECT_DOUBLE_EQ(spalte(bar, "RueckGeld").toDouble(), 0);
    EXPECT_EQ(spalte(bar, "AbschlussID").toLongLong(), abschluss);
    EXPECT_EQ(spalte(bar, "Maschine").toString(), station());
    EXPECT_EQ(spalte(bar, "ZahlungEingang").toDate(), QDate::currentDate());
    EXPECT_TRUE(kasse->calls.contains(QStringLiteral("OpenKassenLade")));

    nacheinander({nummer("11"), button("cmdKarte", "frmKasseRechnungsZahlung"), button("cmdEC", "frmKartenZahlung")});
    kasse->RechnungToKasse();
    EXPECT_EQ(spalte(karte, "ZahlArt").toString(), QStringLiteral("KARTE"));
    EXPECT_EQ(spalte(karte, "KartenTyp").toString(), QStringLiteral("EC-Karte"));
    EXPECT_DOUBLE_EQ(spalte(karte, "Gegeben").toDouble(), 120);
    EXPECT_TRUE(kasse->customerDisplay.contains(QStringLiteral("Kartenzahlung|120,00")));

    // Signed in the booking, a receipt each; the open sale stays as it was.
    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(signatur->calls, (QStringList{QStringLiteral("%1|0|%2").arg(bar).arg(heute),
                                            QStringLiteral("%1|0|%2").arg(karte).arg(heute)}));
    EXPECT_EQ(kasse->calls.filter(QStringLiteral("RechnungBelegAusgabe")),
              (QStringList{"RechnungBelegAusgabe(10)", "RechnungBelegAusgabe(11)"}));
    EXPECT_EQ(lineCount(), saleLines);
}

TEST_F(RechnungTest, AnAcceptedCardWhoseBookingFailsIsToBeReversed)
{
    const qint64 id = rechnung(12, 50);
    signatur->answer = QStringLiteral("Die Signatureinheit antwortet nicht.");
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Die Signatureinheit antwortet nicht."));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die Kartenzahlung wurde angenommen, der Beleg konnte aber nicht gebucht werden."
                                         "\r\n\r\nBitte stornieren Sie die Kartenzahlung am Terminal."),
                          platform::ui::vbOK);
    nacheinander({nummer("12"), button("cmdKarte", "frmKasseRechnungsZahlung"), button("cmdVisa", "frmKartenZahlung")});
    kasse->RechnungToKasse();
    EXPECT_FALSE(spalte(id, "IsVerbucht").toBool());
    EXPECT_TRUE(spalte(id, "ZahlArt").isNull());
    EXPECT_TRUE(kasse->calls.filter(QStringLiteral("RechnungBelegAusgabe")).isEmpty());

    // Paid again once the unit answers: booked once.
    signatur->answer.clear();
    nacheinander({nummer("12"), button("cmdBar", "frmKasseRechnungsZahlung")});
    kasse->RechnungToKasse();
    EXPECT_TRUE(spalte(id, "IsVerbucht").toBool());
    EXPECT_EQ(signatur->calls.size(), 2);
}

} // namespace
