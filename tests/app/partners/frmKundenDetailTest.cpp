#include "KundenFixture.h"

#include "common/CKelvane.h"
#include "common/Globals.h"
#include "common/KelvaneKeyboard.h"
#include "partners/customerdialogs/frmKundenDetail.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <InstallationSettings.h>
#include <ModalDriver.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <WholeWidgets.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using platform::ui::CaptionEdit;

namespace {

enum class Mode { New, Copy, Edit };

const QString NummerHinweis =
    QStringLiteral("\r\n\r\nKlicken Sie auf die Schaltfläche neben der Kunden-Nr. um die nächste freie Nummer zu ermitteln.");

class KundenDetailTest : public partnerstest::KundenTest
{
protected:
    KundenDetailTest()
    {
        addZahlArt(QStringLiteral("Bar"));
        addZahlArt(QStringLiteral("Überweisung"));
        addKunde(1, QStringLiteral("Muster"), QStringLiteral("Muster GmbH"), QStringLiteral("34117"),
                 QStringLiteral("Kassel"));
        gConnection->Execute(QStringLiteral("UPDATE tbKunden SET Anrede='Herr', Vorname='Max', Land='Deutschland', "
                                            "Geburtstag=?, FileName='max.png', IsGesperrt=-1, IsSteuerBar=0, "
                                            "UstID='DE123', ZahlArt='Überweisung', ZahlZiel=30, Rabatt=2.5, "
                                            "PreisGruppe=2, EMail='max@muster.de' WHERE KundenNr=1;"),
                             {QDate(1970, 1, 31)});
    }

    ~KundenDetailTest() override
    {
        gKundenDetail = KundenDetailRecord{};
        if (m_rs && m_rs->State() != ado::adStateClosed)
            m_rs->Close();
    }

    // gKundenDetail as the customer list fills it, on customer nr.
    void prepare(Mode mode, bool fromList = true, int nr = 1)
    {
        if (m_rs && m_rs->State() != ado::adStateClosed)
            m_rs->Close();
        m_rs = std::make_shared<ado::Recordset>();
        m_rs->setCursorLocation(ado::adUseClient);
        m_rs->Open(QStringLiteral("SELECT * FROM tbKunden ORDER BY KundenNr;"), gConnection, ado::adOpenDynamic,
                   ado::adLockOptimistic);
        if (mode != Mode::New) {
            ASSERT_TRUE(m_rs->Find(QStringLiteral("KundenNr = %1").arg(nr)));
        }
        gKundenDetail = KundenDetailRecord{};
        gKundenDetail.bNew = mode != Mode::Edit;
        gKundenDetail.bCopy = mode == Mode::Copy;
        gKundenDetail.bFromList = fromList;
        gKundenDetail.RS_Kunde = m_rs;
    }

    std::unique_ptr<frmKundenDetail> open(Mode mode, bool fromList = true, int nr = 1)
    {
        prepare(mode, fromList, nr);
        auto dialog = std::make_unique<frmKundenDetail>();
        dialog->Form_Load();
        EXPECT_TRUE(gKundenDetail.bLoaded);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
        return dialog;
    }

    static CaptionEdit *field(const QWidget *dialog, const char *name)
    {
        return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
    }
    static void set(const QWidget *dialog, const char *name, const QString &text) { field(dialog, name)->setText(text); }
    static QCheckBox *check(const QWidget *dialog, const char *name)
    {
        return vyxtest::control<QCheckBox>(dialog, QString::fromLatin1(name));
    }

    std::shared_ptr<ado::Recordset> m_rs;
};

TEST_F(KundenDetailTest, ChecksRunInOrderAndRefuseWithoutWriting)
{
    struct Case
    {
        const char *what;
        const char *nummer;
        const char *name;
        const char *firma;
        bool steuerBar;
        int vatAnswer;          // 0: no question expected
        const char *message;    // nullptr: saved
        const char *focus;
        int storedAs;           // the number saved under
    };
    const Case cases[] = {
        {"empty", "", "Neu", "", true, 0, "Sie müssen eine Kunden-Nr. vergeben.", "sevKundenNr", 0},
        {"zero", "0", "Neu", "", true, 0, "Sie müssen eine Kunden-Nr. vergeben.", "sevKundenNr", 0},
        {"zeros", "000", "Neu", "", true, 0, "Sie müssen eine Kunden-Nr. vergeben.", "sevKundenNr", 0},
        {"duplicate", "1", "Neu", "", true, 0, "Diese Kunden-Nr. ist bereits einem anderen Kunden zugeordnet.",
         "sevKundenNr", 0},
        {"duplicate by value", "0001", "Neu", "", true, 0,
         "Diese Kunden-Nr. ist bereits einem anderen Kunden zugeordnet.", "sevKundenNr", 0},
        {"no name or company", "7", "  ", " ", true, 0,
         "Sie müssen einen Namen oder eine Firma für diesen Kunden vergeben.", "sevName", 0},
        {"too long after the name", "1000000000", "", "", true, 0,
         "Sie müssen einen Namen oder eine Firma für diesen Kunden vergeben.", "sevName", 0},
        {"too long", "1000000000", "Neu", "", true, 0, "Die von Ihnen eingegebene Kundennummer ist zu lang.",
         "sevKundenNr", 0},
        {"far too long", "123456789012345678901234567890", "Neu", "", true, 0,
         "Die von Ihnen eingegebene Kundennummer ist zu lang.", "sevKundenNr", 0},
        {"VAT id asked, Yes", "7", "Neu", "", false, platform::ui::vbYes, "", "sevUstID", 0},
        {"VAT id asked, No", "7", "Neu", "", false, platform::ui::vbNo, nullptr, nullptr, 7},
        {"highest", "999999999", "", "Firma", true, 0, nullptr, nullptr, 999999999},
        {"leading zeros", "0042", "Neu", "", true, 0, nullptr, nullptr, 42},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        gConnection->Execute(QStringLiteral("DELETE FROM tbKunden WHERE KundenNr<>1;"));
        auto dialog = open(Mode::New);
        set(dialog.get(), "sevKundenNr", QString::fromLatin1(c.nummer));
        set(dialog.get(), "sevName", QString::fromLatin1(c.name));
        set(dialog.get(), "sevFirma", QString::fromLatin1(c.firma));
        check(dialog.get(), "chkIsSteuerBar")->setChecked(c.steuerBar);
        if (c.vatAnswer) {
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Sie haben keine gültige Ust-Id-Nr für den Kunden angegeben. Möchten "
                                                 "Sie diese jetzt angeben?"),
                                  c.vatAnswer);
        }
        if (c.message && *c.message) {
            const bool aboutNumber = QByteArray(c.message).contains("Kunden-Nr. ");
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QString::fromUtf8(c.message) + (aboutNumber ? NummerHinweis : QString()),
                                  platform::ui::vbOK);
        }
        dialog->cmdOK_Click();
        if (c.message) {
            EXPECT_FALSE(gKundenDetail.bOK);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(field(dialog.get(), c.focus)->editorWidget()->hasFocus());
            EXPECT_EQ(kundenAnzahl(), 1);
            EXPECT_EQ(m_rs->EditMode(), ado::adEditNone);
            continue;
        }
        EXPECT_TRUE(gKundenDetail.bOK);
        EXPECT_EQ(gKundenDetail.KundenNr, c.storedAs);
        EXPECT_EQ(kunde(c.storedAs, QStringLiteral("KundenNr")), QString::number(c.storedAs));
        EXPECT_EQ(kundenAnzahl(), 2);
    }
}

// A customer's longest values of their kind (phone numbers, the IBAN as printed, the VAT number)
// stand whole on both tabs at the sheet's size and at its least.
TEST_F(KundenDetailTest, EveryFieldShowsTheLongestValueOfItsKindAtItsSizeAndAtItsLeast)
{
    auto dialog = open(Mode::New);
    const struct
    {
        const char *name;
        const char *text;
    } values[] = {
        {"sevKundenNr", "999999999"},           {"sevName", "Schröder-Meyerhoff"},
        {"sevPLZ", "80333"},                    {"sevGeburtstag", "28.02.1988"},
        {"sevTelefon1", "+49 (0)89 12345-6789"}, {"sevTelefon2", "+49 (0)171 1234567-8"},
        {"sevTelefon3", "+49 (0)89 12345-6790"}, {"sevTelefax", "+49 (0)89 12345-6791"},
        {"sevBLZ", "701 500 00"},               {"sevKontoNr", "1234567890"},
        {"sevIBAN", "DE89 3704 0044 0532 0130 00"}, {"sevBIC", "SSKMDEMMXXX"},
        {"sevUstID", "DE123456789"},
    };
    for (const auto &v : values)
        set(dialog.get(), v.name, QString::fromUtf8(v.text));
    auto *tabs = vyxtest::control<platform::ui::TabStrip>(dialog.get(), QStringLiteral("sevRegister"));
    ASSERT_NE(tabs, nullptr);
    for (const char *tab : {"Comm", "Finanz"}) {
        tabs->setSelectedItem(QString::fromLatin1(tab));
        QApplication::processEvents();
        vyxtest::ExpectTextsWholeAtSizeAndLeast(dialog.get(), dialog->size(), std::string("customer ") + tab);
    }
}

TEST_F(KundenDetailTest, NumberButtonProposesTheHighestPlusOne)
{
    struct Case
    {
        std::vector<int> stored;
        const char *proposed;
    };
    const Case cases[] = {{{}, "1"}, {{1}, "2"}, {{1, 2, 10}, "11"}, {{999999999}, "1000000000"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.proposed);
        gConnection->Execute(QStringLiteral("DELETE FROM tbKunden;"));
        for (int nr : c.stored)
            addKunde(nr, QStringLiteral("K"));
        auto dialog = open(Mode::New);
        CaptionEdit *nummer = field(dialog.get(), "sevKundenNr");
        nummer->ClickButton();
        EXPECT_EQ(nummer->text(), QString::fromLatin1(c.proposed));
        EXPECT_TRUE(nummer->editorWidget()->hasFocus());
    }
    // The proposal beyond the limit is refused by the save.
    auto dialog = open(Mode::New);
    field(dialog.get(), "sevKundenNr")->ClickButton();
    set(dialog.get(), "sevName", QStringLiteral("Zu viel"));
    dialogs.expectMessage(QStringLiteral("Die von Ihnen eingegebene Kundennummer ist zu lang."), platform::ui::vbOK);
    dialog->cmdOK_Click();
    EXPECT_EQ(kundenAnzahl(), 1);
}

TEST_F(KundenDetailTest, EditShowsAndStoresTheRowAndCopyStartsFromIt)
{
    auto dialog = open(Mode::Edit);
    EXPECT_FALSE(field(dialog.get(), "sevKundenNr")->isEnabled());
    const struct { const char *field; const char *shown; } shown[] = {
        {"sevKundenNr", "1"}, {"sevAnrede", "Herr"}, {"sevName", "Muster"}, {"sevVorname", "Max"},
        {"sevFirma", "Muster GmbH"}, {"sevPLZ", "34117"}, {"sevLand", "Deutschland"}, {"sevGeburtstag", "31.01.1970"},
        {"sevFileName", "max.png"}, {"sevUstID", "DE123"}, {"sevZahlArt", "Überweisung"}, {"sevZahlZiel", "30"},
        {"sevRabatt", "2,5"}, {"sevPreisGruppe", "Preisgruppe 2 - VK 2"}, {"sevEMail", "max@muster.de"},
    };
    for (const auto &s : shown)
        EXPECT_EQ(field(dialog.get(), s.field)->text(), QString::fromUtf8(s.shown)) << s.field;
    EXPECT_TRUE(check(dialog.get(), "chkIsGesperrt")->isChecked());
    EXPECT_FALSE(check(dialog.get(), "chkIsSteuerBar")->isChecked());
    EXPECT_EQ(vyxtest::control<QWidget>(dialog.get(), QStringLiteral("cmdNew"))->isHidden(), false);

    set(dialog.get(), "sevName", QStringLiteral("  Neumann "));
    set(dialog.get(), "sevGeburtstag", QString());
    set(dialog.get(), "sevRabatt", QStringLiteral("7,5"));
    field(dialog.get(), "sevPreisGruppe")->setListIndex(-1);
    dialog->cmdOK_Click();
    EXPECT_TRUE(gKundenDetail.bOK);
    EXPECT_EQ(gKundenDetail.KundenNr, 1);
    EXPECT_EQ(kunde(1, QStringLiteral("Name")), QStringLiteral("Neumann"));
    EXPECT_EQ(kunde(1, QStringLiteral("Geburtstag")), QStringLiteral("<null>"));
    EXPECT_EQ(kunde(1, QStringLiteral("Rabatt")), QStringLiteral("7,5"));
    EXPECT_EQ(kunde(1, QStringLiteral("PreisGruppe")), QStringLiteral("0"));
    EXPECT_EQ(kundenAnzahl(), 1);

    // A copy takes everything but the number; the source row stays.
    dialog = open(Mode::Copy);
    EXPECT_TRUE(field(dialog.get(), "sevKundenNr")->isEnabled());
    EXPECT_TRUE(field(dialog.get(), "sevKundenNr")->text().isEmpty());
    EXPECT_EQ(field(dialog.get(), "sevFileName")->text(), QStringLiteral("max.png"));
    EXPECT_TRUE(check(dialog.get(), "chkIsGesperrt")->isChecked());
    set(dialog.get(), "sevKundenNr", QStringLiteral("2"));
    set(dialog.get(), "sevGeburtstag", QStringLiteral("01.02.1990"));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gKundenDetail.bOK);
    EXPECT_EQ(kunde(2, QStringLiteral("Name")), QStringLiteral("Neumann"));
    EXPECT_EQ(kunde(2, QStringLiteral("ZahlArt")), QStringLiteral("Überweisung"));
    EXPECT_EQ(kunde(2, QStringLiteral("IsGesperrt")), QStringLiteral("Wahr"));
    EXPECT_EQ(kunde(2, QStringLiteral("Geburtstag")), QStringLiteral("01.02.1990"));
    EXPECT_EQ(kunde(1, QStringLiteral("Geburtstag")), QStringLiteral("<null>"));

    // A stored payment kind that no longer exists shows, and is saved as, the first one.
    gConnection->Execute(QStringLiteral("UPDATE tbKunden SET ZahlArt='Scheck' WHERE KundenNr=1;"));
    dialog = open(Mode::Edit);
    EXPECT_EQ(field(dialog.get(), "sevZahlArt")->text(), QStringLiteral("Bar"));
    dialog->cmdOK_Click();
    EXPECT_EQ(kunde(1, QStringLiteral("ZahlArt")), QStringLiteral("Bar"));

    // An empty payment term cannot be written: reported, nothing stored, the dialog stays.
    dialog = open(Mode::Edit);
    set(dialog.get(), "sevZahlZiel", QString());
    set(dialog.get(), "sevName", QStringLiteral("Nie"));
    dialogs.expectMessage(QStringLiteral("frmKundenDetail.SaveKunde"), platform::ui::vbOK);
    dialog->cmdOK_Click();
    EXPECT_FALSE(gKundenDetail.bOK);
    EXPECT_EQ(m_rs->EditMode(), ado::adEditNone);
    EXPECT_EQ(kunde(1, QStringLiteral("Name")), QStringLiteral("Neumann"));
}

TEST_F(KundenDetailTest, ALongIbanAndPhoneNumbersTypedKeyByKeyAreStoredWhole)
{
    auto dialog = open(Mode::Edit);
    const struct
    {
        const char *field;
        const char *column;
        const char *typed;
    } typed[] = {
        {"sevIBAN", "IBAN", "IT60 X054 2811 1010 0000 0123 456"},
        {"sevTelefon1", "Telefon1", "+49 (0) 89 / 1234 5678-90"},
        {"sevTelefax", "Telefax", "+49 (0) 89 / 1234 5678-99"},
    };
    for (const auto &t : typed)
        QTest::keyClicks(field(dialog.get(), t.field)->editorWidget(), QString::fromUtf8(t.typed));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gKundenDetail.bOK);
    for (const auto &t : typed)
        EXPECT_EQ(kunde(1, QString::fromLatin1(t.column)), QString::fromUtf8(t.typed)) << t.column;
}

TEST_F(KundenDetailTest, SaveAndNewTwiceThenCancelKeepsTheRowsAndReturnsNotOK)
{
    auto dialog = open(Mode::Edit);
    std::vector<bool> refreshed;
    QObject::connect(dialog.get(), &frmKundenDetail::KundenListChanged, dialog.get(),
                     [&](bool afterNew) { refreshed.push_back(afterNew); });
    set(dialog.get(), "sevLand", QStringLiteral("Österreich"));
    dialog->cmdNew_Click();
    EXPECT_EQ(kunde(1, QStringLiteral("Land")), QStringLiteral("Österreich"));
    EXPECT_TRUE(gKundenDetail.bNew);
    EXPECT_FALSE(gKundenDetail.bCopy);
    // The new mode's starting values.
    EXPECT_TRUE(field(dialog.get(), "sevKundenNr")->isEnabled());
    EXPECT_TRUE(field(dialog.get(), "sevKundenNr")->editorWidget()->hasFocus());
    for (const char *name : {"sevKundenNr", "sevName", "sevFirma", "sevLand", "sevGeburtstag", "sevFileName", "sevUstID"})
        EXPECT_TRUE(field(dialog.get(), name)->text().isEmpty()) << name;
    EXPECT_EQ(field(dialog.get(), "sevZahlZiel")->text(), QStringLiteral("14"));
    EXPECT_EQ(field(dialog.get(), "sevRabatt")->text(), QStringLiteral("0,0"));
    EXPECT_EQ(field(dialog.get(), "sevPreisGruppe")->listIndex(), 0);
    EXPECT_TRUE(check(dialog.get(), "chkIsSteuerBar")->isChecked());
    EXPECT_FALSE(check(dialog.get(), "chkIsGesperrt")->isChecked());
    // The country just saved is offered.
    EXPECT_GE(field(dialog.get(), "sevLand")->FindItem(QStringLiteral("Österreich")), 0);

    for (const char *nummer : {"5", "6"}) {
        set(dialog.get(), "sevKundenNr", QString::fromLatin1(nummer));
        set(dialog.get(), "sevName", QStringLiteral("Neu ") + QString::fromLatin1(nummer));
        dialog->cmdNew_Click();
    }
    dialog->cmdCancel_Click();
    EXPECT_FALSE(gKundenDetail.bOK);
    EXPECT_EQ(refreshed, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(kundenAnzahl(), 3);
    EXPECT_EQ(kunde(6, QStringLiteral("Name")), QStringLiteral("Neu 6"));
    // The list's recordset was requeried and holds the new rows.
    EXPECT_EQ(m_rs->RecordCount(), 3);
}

TEST_F(KundenDetailTest, SaveAndNewResetsThePaymentKindAsTheNewModeDoes)
{
    struct Case
    {
        QStringList kinds;
        int index;
        const char *stored; // what the next save stores
    };
    const Case cases[] = {
        {{}, -1, ""},
        {{QStringLiteral("Bar")}, 0, "Bar"},
        {{QStringLiteral("Bar"), QStringLiteral("Überweisung")}, 0, "Bar"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kinds.join(QLatin1Char(',')).toStdString());
        gConnection->Execute(QStringLiteral("DELETE FROM tbZahlArten;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbKunden WHERE KundenNr<>1;"));
        for (const QString &kind : c.kinds)
            addZahlArt(kind);
        auto dialog = open(Mode::New);
        EXPECT_EQ(field(dialog.get(), "sevZahlArt")->listIndex(), c.index);
        set(dialog.get(), "sevKundenNr", QStringLiteral("8"));
        set(dialog.get(), "sevName", QStringLiteral("Acht"));
        field(dialog.get(), "sevZahlArt")->setListIndex(int(c.kinds.size()) - 1);
        dialog->cmdNew_Click();
        EXPECT_EQ(field(dialog.get(), "sevZahlArt")->listIndex(), c.index);
        set(dialog.get(), "sevKundenNr", QStringLiteral("9"));
        set(dialog.get(), "sevName", QStringLiteral("Neun"));
        dialog->cmdOK_Click();
        EXPECT_TRUE(gKundenDetail.bOK);
        EXPECT_EQ(kunde(9, QStringLiteral("ZahlArt")), QString::fromUtf8(c.stored));
    }
}

TEST_F(KundenDetailTest, OpenedFromTheSearchOffersNoSaveAndNew)
{
    auto dialog = open(Mode::New, false);
    EXPECT_TRUE(vyxtest::control<QWidget>(dialog.get(), QStringLiteral("cmdNew"))->isHidden());
    int refreshed = 0;
    QObject::connect(dialog.get(), &frmKundenDetail::KundenListChanged, dialog.get(), [&] { ++refreshed; });
    set(dialog.get(), "sevKundenNr", QStringLiteral("12"));
    set(dialog.get(), "sevFirma", QStringLiteral("Laden"));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gKundenDetail.bOK);
    EXPECT_EQ(gKundenDetail.KundenNr, 12);
    EXPECT_EQ(refreshed, 0);
}

TEST_F(KundenDetailTest, ChosenPictureIsCopiedIntoTheFolderOnce)
{
    const QString outside = env.path(QStringLiteral("Bilder/"));
    QDir().mkpath(outside);
    savePicture(outside + QStringLiteral("neu.png"));
    savePicture(outside + QStringLiteral("max.png"));
    QFile existing(gPictureKundenPath + QStringLiteral("max.png"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("kept");
    existing.close();

    auto dialog = open(Mode::Edit);
    CaptionEdit *bild = field(dialog.get(), "sevFileName");
    dialogs.expectOpenFile(outside + QStringLiteral("neu.png"));
    bild->ClickButton();
    EXPECT_EQ(bild->text(), QStringLiteral("neu.png"));
    EXPECT_TRUE(QFileInfo::exists(gPictureKundenPath + QStringLiteral("neu.png")));
    EXPECT_EQ(dialogs.requests().back().title, QStringLiteral("Grafik auswählen..."));

    dialogs.expectOpenFile(outside + QStringLiteral("max.png"));
    bild->ClickButton();
    EXPECT_EQ(bild->text(), QStringLiteral("max.png"));
    QFile kept(gPictureKundenPath + QStringLiteral("max.png"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));

    dialogs.expectOpenFile(std::nullopt);
    bild->ClickButton();
    EXPECT_EQ(bild->text(), QStringLiteral("max.png"));
}

// The station setting in Installation.ini; the component is made the way the start-up makes it.
void setTouchKeyboard(const QString &value)
{
    const QString root = InstallationSettings::DataRoot();
    QDir().mkpath(root);
    QFile ini(root + QStringLiteral("Installation.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[INSTALLATION]\r\nTouchKeyboard=%1\r\n").arg(value).toUtf8());
    ini.close();
    KelvaneKeyboard::Register();
    gKelvane = platform::com::CreateObject<VyxKelvane::CKelvane>(QStringLiteral("VyxKelvane.CKelvane"));
}

TEST_F(KundenDetailTest, TouchKeyboardOnlyWithTheStationSetting)
{
    for (const char *off : {"0", ""}) {
        setTouchKeyboard(QString::fromLatin1(off));
        EXPECT_FALSE(gKelvane);
        auto dialog = open(Mode::New);
        auto *button = vyxtest::control<platform::ui::Button>(dialog.get(), QStringLiteral("cmdKelvane"));
        for (const char *name : {"sevKundenNr", "sevName", "sevRabatt"}) {
            field(dialog.get(), name)->SetFocus();
            QApplication::processEvents();
            EXPECT_FALSE(button->isVisible()) << name;
        }
    }

    setTouchKeyboard(QStringLiteral("1"));
    ASSERT_TRUE(gKelvane);
    auto dialog = open(Mode::New);
    auto *button = vyxtest::control<platform::ui::Button>(dialog.get(), QStringLiteral("cmdKelvane"));
    CaptionEdit *nummer = field(dialog.get(), "sevKundenNr");
    nummer->SetFocus();
    QApplication::processEvents();
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->parentWidget(), nummer);
    vyxtest::whenModalOpens([](QWidget *keypad) {
        EXPECT_EQ(keypad->windowTitle(), QStringLiteral("Kunden-Nr."));
        // The keypad of the number field has no comma.
        for (auto *key : keypad->findChildren<QAbstractButton *>(QStringLiteral("cmdKey")))
            EXPECT_NE(key->text(), QStringLiteral(","));
        for (const char *digit : {"4", "2"}) {
            for (auto *key : keypad->findChildren<QAbstractButton *>(QStringLiteral("cmdKey"))) {
                if (key->text() == QLatin1String(digit))
                    key->click();
            }
        }
        vyxtest::click(keypad, QStringLiteral("cmdOK"));
    });
    button->click();
    EXPECT_EQ(nummer->text(), QStringLiteral("42"));

    // Cancelled: the field keeps its text.
    vyxtest::whenModalOpens([](QWidget *keypad) {
        for (auto *key : keypad->findChildren<QAbstractButton *>(QStringLiteral("cmdKey"))) {
            if (key->text() == QLatin1String("7"))
                key->click();
        }
        vyxtest::click(keypad, QStringLiteral("cmdCancel"));
    });
    button->click();
    EXPECT_EQ(nummer->text(), QStringLiteral("42"));

    // A field without touch input hides the button.
    QApplication::setActiveWindow(dialog.get());
    field(dialog.get(), "sevGeburtstag")->SetFocus();
    QApplication::processEvents();
    EXPECT_FALSE(button->isVisible());
    platform::com::UnregisterClass(QStringLiteral("VyxKelvane.CKelvane"));
}

} // namespace
