// The register's small dialogs driven through their controls.
#include "RegisterFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "register/frmKasseDiverserArtikel.h"
#include "register/frmKassePreisAngabe.h"
#include "register/frmKasseRabatt.h"
#include "register/frmKasseSelectArtikel.h"
#include "register/frmKasseSerienNummer.h"
#include "register/frmKasseWiegeWare.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Panel.h>
#include <Recordset.h>

#include <QImage>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;
using registertest::KasseDouble;
using registertest::RegisterTest;

// Each test passes data the way the register does: it fills a global request struct, builds the
// dialog, clicks its buttons and reads the same struct back. The dialogs are never shown modally,
// so each one stays usable after a refused OK.
class DialogeTest : public RegisterTest
{
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        kasse = openKasse();
    }

    // Clicks the dialog's own keypad for each character: a digit goes to the number button with
    // that index, a comma to cmdDecimal, and anything else to cmdClear. "9,,75" is therefore five
    // clicks, two of them on the comma, and "C" empties the field.
    static void press(QWidget *dialog, const QString &keys)
    {
        for (const QChar key : keys) {
            if (key.isDigit()) {
                // The digit buttons share one object name, so they can only be told apart by their
                // control index.
                for (auto *button : dialog->findChildren<platform::ui::Button *>(QStringLiteral("cmdNumber"))) {
                    if (platform::ui::ControlIndex(button) == key.digitValue())
                        button->click();
                }
            } else {
                vyxtest::click(dialog, key == QLatin1Char(',') ? QStringLiteral("cmdDecimal") : QStringLiteral("cmdClear"));
            }
        }
    }
    static CaptionEdit *field(QWidget *dialog, const char *name)
    {
        return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
    }

    // Opened anew for each test. The price and discount dialogs take it by reference and write
    // their refusals to its messages; the other dialogs get the main window alone.
    KasseDouble *kasse = nullptr;
};

TEST_F(DialogeTest, ThePriceDialog)
{
    // Raw currency units are ten-thousandths, so 12 whole plus 9900 raw is 12.99, which the field
    // shows as "12,99".
    gKassePreisAngabe = {false, Currency::fromWhole(12) + Currency::fromRaw(9900)};
    frmKassePreisAngabe dialog(*kasse, main.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preisangabe"));
    CaptionEdit *preis = field(&dialog, "sevPreis");
    EXPECT_EQ(preis->text(), QStringLiteral("12,99"));
    // The first key replaces the offered price; one comma only, a typed second one goes again.
    press(&dialog, QStringLiteral("5"));
    EXPECT_EQ(preis->text(), QStringLiteral("5"));
    // Only the first key after opening replaces the text. These keys are appended to "5": first
    // "55", then "55,", and the second comma is dropped.
    press(&dialog, QStringLiteral("5,,"));
    EXPECT_EQ(preis->text(), QStringLiteral("55,"));
    // Setting the text goes past the keypad, so this shows that the field's change handling, and
    // not just the comma button, drops a second comma.
    preis->setText(QStringLiteral("55,1,"));
    EXPECT_EQ(preis->text(), QStringLiteral("55,1"));
    // An invalid price goes to the register's message line and the dialog stays.
    kasse->messages.clear();
    // Both entries hold no digit and are refused. The field is emptied each time, and the two
    // rounds leave exactly two messages in the list cleared above.
    for (const char *entry : {"", ","}) {
        preis->setText(QString::fromLatin1(entry));
        vyxtest::click(&dialog, QStringLiteral("cmdOK"));
        EXPECT_FALSE(gKassePreisAngabe.bOK);
        EXPECT_EQ(preis->text(), QString());
    }
    EXPECT_EQ(kasse->messages, (QStringList{"Ungültige Preisangabe.", "Ungültige Preisangabe."}));
    // A typed zero is a valid price, unlike an empty field: OK accepts it and hands back 0.
    press(&dialog, QStringLiteral("0"));
    vyxtest::click(&dialog, QStringLiteral("cmdOK"));
    EXPECT_TRUE(gKassePreisAngabe.bOK);
    EXPECT_EQ(gKassePreisAngabe.Preis, Currency());

    // Cancel discards both the offered 3 and the typed 77: the caller finds a price of 0 and must
    // go by bOK.
    gKassePreisAngabe = {false, Currency::fromWhole(3)};
    frmKassePreisAngabe cancelled(*kasse, main.get());
    press(&cancelled, QStringLiteral("77"));
    vyxtest::click(&cancelled, QStringLiteral("cmdCancel"));
    EXPECT_FALSE(gKassePreisAngabe.bOK);
    EXPECT_EQ(gKassePreisAngabe.Preis, Currency());
}

TEST_F(DialogeTest, TheDiscountAndWeightDialogs)
{
    gKasseRabatt = {false, 0};
    frmKasseRabatt rabatt(*kasse, main.get());
    CaptionEdit *prozent = field(&rabatt, "sevRabatt");
    EXPECT_EQ(prozent->unitText(), QStringLiteral("%"));
    press(&rabatt, QStringLiteral("101"));
    // Cleared after typing and before OK, so that the list compared next holds only what OK
    // reported.
    kasse->messages.clear();
    vyxtest::click(&rabatt, QStringLiteral("cmdOK"));
    EXPECT_EQ(kasse->messages, QStringList{"Ungültiger Rabattsatz."});
    EXPECT_EQ(prozent->text(), QString());
    EXPECT_FALSE(gKasseRabatt.bOK);
    // The refusal has emptied the field, so these keys start afresh. The second comma is dropped
    // and "9,75" comes back as the number 9.75.
    press(&rabatt, QStringLiteral("9,,75"));
    EXPECT_EQ(prozent->text(), QStringLiteral("9,75"));
    vyxtest::click(&rabatt, QStringLiteral("cmdOK"));
    EXPECT_TRUE(gKasseRabatt.bOK);
    EXPECT_DOUBLE_EQ(gKasseRabatt.Rabatt, 9.75);

    // The weight: the field starts empty whatever the caller passed; an empty one is 0.
    gWiegeWare = {false, 250, QStringLiteral("kg")};
    frmKasseWiegeWare wiege(main.get());
    CaptionEdit *menge = field(&wiege, "sevMenge");
    EXPECT_EQ(menge->text(), QString());
    EXPECT_EQ(menge->unitText(), QStringLiteral("kg"));
    press(&wiege, QStringLiteral("1,,5"));
    EXPECT_EQ(menge->text(), QStringLiteral("1,5"));
    // After the clear key OK works on an empty field. Unlike the price dialog, this one accepts
    // that and returns a weight of 0 with bOK set, so a caller has to expect 0.
    press(&wiege, QStringLiteral("C"));
    vyxtest::click(&wiege, QStringLiteral("cmdOK"));
    EXPECT_TRUE(gWiegeWare.bOK);
    EXPECT_DOUBLE_EQ(gWiegeWare.Menge, 0);
    // bOK starts out true here, so the false found after Cancel must have been written by the
    // dialog and is not just the starting value.
    gWiegeWare = {true, 250, QStringLiteral("kg")};
    frmKasseWiegeWare cancelled(main.get());
    vyxtest::click(&cancelled, QStringLiteral("cmdCancel"));
    EXPECT_FALSE(gWiegeWare.bOK);
    EXPECT_DOUBLE_EQ(gWiegeWare.Menge, 0);
}

TEST_F(DialogeTest, TheMiscellaneousArticleDialogChecksTextAmountAndRate)
{
    gKasseDiverserArtikel = {false, QStringLiteral("Diverser Artikel"), QString(), Currency::fromWhole(5), 19};
    frmKasseDiverserArtikel dialog(main.get());
    EXPECT_EQ(field(&dialog, "sevBetrag")->text(), QStringLiteral("5,00"));
    EXPECT_FALSE(vyxtest::control<platform::ui::Button>(&dialog, QStringLiteral("cmdKelvane"))->isVisible());
    struct Case
    {
        const char *bezeichnung;
        const char *betrag;
        const char *satz;
        const char *message;
    };
    // Each row corrects one more field than the row before, which pins the order of the checks:
    // the first row is wrong in all three fields, yet only the text is reported. Blanks count as
    // no text, 0,00 as no amount, and -1 as no valid rate.
    const Case cases[] = {
        {"   ", "0,00", "-1", "Sie müssen eine Bezeichnung für diesen Artikel eingeben."},
        {"Blumen", "0,00", "-1", "Sie müssen ein gültigen Betrag für diesen Artikel eingeben."},
        {"Blumen", "5,00", "-1", "Sie müssen ein gültigen Steuersatz für diesen Artikel eingeben."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        field(&dialog, "sevBezeichnung")->setText(QString::fromLatin1(c.bezeichnung));
        field(&dialog, "sevBetrag")->setText(QString::fromLatin1(c.betrag));
        field(&dialog, "sevSteuerSatz")->setText(QString::fromLatin1(c.satz));
        vyxtest::ScriptedDialogs dialogs;
        // Queued before the click, because the message box opens and is answered while the click
        // is still running.
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.message), platform::ui::vbOK);
        vyxtest::click(&dialog, QStringLiteral("cmdOK"));
        EXPECT_FALSE(gKasseDiverserArtikel.bOK);
    }
    // The same dialog goes on with the amount "5,00" left by the last row. A rate of 0 is accepted
    // where -1 was not, and the text is handed back with its outer blanks although a text of
    // blanks alone is refused.
    field(&dialog, "sevBezeichnung")->setText(QStringLiteral(" Blumen "));
    field(&dialog, "sevSteuerSatz")->setText(QStringLiteral("0,0"));
    vyxtest::click(&dialog, QStringLiteral("cmdOK"));
    EXPECT_TRUE(gKasseDiverserArtikel.bOK);
    EXPECT_EQ(gKasseDiverserArtikel.Bezeichnung, QStringLiteral(" Blumen "));
    EXPECT_EQ(gKasseDiverserArtikel.Betrag, Currency::fromWhole(5));
    EXPECT_DOUBLE_EQ(gKasseDiverserArtikel.SteuerSatz, 0);

    // With the setting, the rate is picked from the rates the articles use.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, SteuerSatz) VALUES ('1', 19), ('2', 7), ('3', 19);"));
    // The setting is needed only while the dialog is built, since the list is filled by then. It
    // is switched back at once so that the global does not carry over into other tests.
    gDisabledSteuerSatzAtKasse = true;
    frmKasseDiverserArtikel picked(main.get());
    gDisabledSteuerSatzAtKasse = false;
    CaptionEdit *satz = field(&picked, "sevSteuerSatz");
    EXPECT_EQ(satz->listStyle(), int(CaptionEdit::ListPickOnly));
    QStringList rates;
    for (int i = 0; i < satz->ListCount(); ++i)
        rates << satz->List(i);
    // Sorting makes the check independent of the list's order. The entries are compared as text,
    // so "19" comes before "7"; the rate 19, used by two articles, appears once.
    rates.sort();
    EXPECT_EQ(rates, (QStringList{"19", "7"}));
}

TEST_F(DialogeTest, TheSerialNumberDialog)
{
    // BelegNr 0 marks a number as free; the other one is already tied to document 17.
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelSerienNummern (EAN, ArtikelSN, BelegTyp, BelegNr) VALUES "
                                        "('1000', 'SN-Frei', '', 0), ('1000', 'SN-Verkauft', 'BN', 17);"));
    // Every entry gets a fresh request and a fresh dialog. With a message the entry must be
    // refused with that text; with nullptr OK must go through without a message box.
    const auto run = [this](const char *entry, const char *message) {
        gKasseSerienNummer = {false, QStringLiteral("1000"), QString()};
        frmKasseSerienNummer dialog(main.get());
        field(&dialog, "sevSerienNummer")->setText(QString::fromLatin1(entry));
        if (message) {
            vyxtest::ScriptedDialogs dialogs;
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(message), platform::ui::vbOK);
            vyxtest::click(&dialog, QStringLiteral("cmdOK"));
            // A refused entry of blanks stays in the field, while a number that is already booked
            // is cleared. The entry's first character decides which of the two is expected.
            EXPECT_EQ(field(&dialog, "sevSerienNummer")->text(),
                      QString::fromLatin1(*entry == ' ' ? entry : ""));
        } else {
            vyxtest::click(&dialog, QStringLiteral("cmdOK"));
        }
    };
    run("   ", "Sie müssen eine gültige Seriennummer eingeben.");
    EXPECT_FALSE(gKasseSerienNummer.bOK);
    // The entry is in lower case but the stored number is not: the lookup ignores case, so a
    // different spelling cannot get round the check.
    run("sn-verkauft", "Diese Seriennummer wurde bereits mit einem anderen Beleg verbucht.");
    EXPECT_FALSE(gKasseSerienNummer.bOK);
    // A free number is taken as stored; a new one is recorded at once.
    run(" sn-frei ", nullptr);
    EXPECT_TRUE(gKasseSerienNummer.bOK);
    // " sn-frei " was typed; blanks and case are ignored for the lookup, and the caller gets the
    // stored spelling.
    EXPECT_EQ(gKasseSerienNummer.SerienNummer, QStringLiteral("SN-Frei"));
    run("SN-Neu", nullptr);
    EXPECT_EQ(gKasseSerienNummer.SerienNummer, QStringLiteral("SN-Neu"));
    // The new number is stored as a free one, with BelegNr 0 and no sale date, and with today as
    // its entry date.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbArtikelSerienNummern WHERE ArtikelSN='SN-Neu' AND BelegNr=0 "
                                   "AND VKDatum IS NULL AND ErfDatum=?;"),
                    {QDate::currentDate()})
                  .toInt(),
              1);
    // Both result fields start out filled, so the checks show that cancelling resets them.
    gKasseSerienNummer = {true, QStringLiteral("1000"), QStringLiteral("x")};
    frmKasseSerienNummer cancelled(main.get());
    vyxtest::click(&cancelled, QStringLiteral("cmdCancel"));
    EXPECT_FALSE(gKasseSerienNummer.bOK);
    EXPECT_EQ(gKasseSerienNummer.SerienNummer, QString());
}

TEST_F(DialogeTest, TheArticleChoiceShowsTheCurrentArticle)
{
    // The path keeps its trailing slash because file names are appended to it directly.
    gPictureArtikelPath = env.path(QStringLiteral("Bilder/Artikel/"));
    QDir().mkpath(gPictureArtikelPath);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(gPictureArtikelPath + QStringLiteral("apfel.png"));
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, PLU, Bezeichnung, Zusatz1, Zusatz3, Menge, Einheit, "
                                        "VKPreis1, SteuerSatz, FileName) VALUES "
                                        "('4711', '1', 'Apfel', 'rot', '1 kg', 1, 'kg', 10, 19, 'apfel.png'), "
                                        "('1000', '4711', 'Apfel', 'grün', NULL, 1, 'kg', 10, 7, '../apfel.png'), "
                                        "('2000', '4711', 'Zahnpasta', NULL, NULL, 75, 'ml', NULL, 19, NULL);"));
    setConfig(QStringLiteral("ARTIKEL"), QStringLiteral("AutosizePicture"), QStringLiteral(" 1 "));
    // The code matches the first article by its EAN and the other two by their PLU, which makes
    // three rows.
    gSuche = {false, QStringLiteral("4711")};
    frmKasseSelectArtikel dialog(main.get());
    auto *grid = vyxtest::control<platform::ui::DataGrid>(&dialog, QStringLiteral("sevResult"));
    ASSERT_EQ(grid->rowCount(), 3);
    // The additions follow the name after " - " and are joined by commas; NULL ones are left out,
    // and without any the dash goes too. "grün" stands before "rot" although it was inserted
    // later.
    EXPECT_EQ(grid->CellText(1, QStringLiteral("Bezeichnung")), QStringLiteral("Apfel - grün"));
    EXPECT_EQ(grid->CellText(2, QStringLiteral("Bezeichnung")), QStringLiteral("Apfel - rot, 1 kg"));
    EXPECT_EQ(grid->CellText(3, QStringLiteral("Bezeichnung")), QStringLiteral("Zahnpasta"));
    EXPECT_FALSE(grid->Column(QStringLiteral("EAN"))->visible());
    auto *panel = vyxtest::control<platform::ui::Panel>(&dialog, QStringLiteral("sspPicture"));
    // The setting was stored as " 1 " and still counts as 1, so blanks around the value do no
    // harm.
    EXPECT_EQ(panel->pictureFit(), 1);
    // A name with a folder part is refused like a missing file.
    EXPECT_FALSE(panel->hasPicture());
    EXPECT_EQ(panel->caption(), QStringLiteral("Kein Artikelbild vorhanden"));
    // Changing the row refreshes picture, quantity and price together. The row's net price of 10
    // at 19 % is shown as 11,90 gross.
    grid->setRow(2);
    EXPECT_TRUE(panel->hasPicture());
    EXPECT_EQ(field(&dialog, "sevMenge")->text(), QStringLiteral("1 kg"));
    EXPECT_EQ(field(&dialog, "sevVKPreis")->text(), QStringLiteral("11,90"));
    // Enter takes the current row; the EAN as stored.
    int enter = 13;
    // The handler takes the key by reference and sets it to 0 once it has used it, so the key
    // needs a variable.
    dialog.sevResult_KeyPress(enter);
    EXPECT_EQ(enter, 0);
    EXPECT_TRUE(gSuche.bOK);
    EXPECT_EQ(gSuche.szValue, QStringLiteral("4711"));

    // Nothing found: Enter and a double click do nothing, "Über&nehmen" hands back the code.
    gSuche = {false, QStringLiteral("nichts")};
    frmKasseSelectArtikel empty(main.get());
    empty.sevResult_DblClick();
    EXPECT_FALSE(gSuche.bOK);
    vyxtest::click(&empty, QStringLiteral("cmdOK"));
    EXPECT_TRUE(gSuche.bOK);
    EXPECT_EQ(gSuche.szValue, QStringLiteral("nichts"));
    gSuche = {true, QStringLiteral("4711")};
    frmKasseSelectArtikel cancelled(main.get());
    vyxtest::click(&cancelled, QStringLiteral("cmdCancel"));
    EXPECT_FALSE(gSuche.bOK);
}

} // namespace
