// The article record dialog driven through its controls, on a company made from the templates.
#include "ArtikelFensterDouble.h"
#include "FakeKelvane.h"
#include "FirmaFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"
#include "WholeWidgets.h"

#include "articles/frmArtikelDetail.h"
#include "common/Globals.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>
#include <TabStrip.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;

// open() turns these into the dialog's own flags: Edit becomes Mode 0, while New and Copy both
// become Mode -1 and differ in bCopy. Copy and Edit also need the recordset to stand on an
// existing article; New does not look for one.
enum class Mode { New, Copy, Edit };

// A valid EAN-13 and EAN-8 that no article has at the start.
const QString Espresso = QStringLiteral("4006381333931");
// The last digit is the check digit: the first twelve, weighted 1 and 3 in turn, add up to 31, so
// 9 completes 40.
const QString FreeEan13 = QStringLiteral("4012345000009");
// Here the weighting starts with 3: the first seven digits add up to 86, and the 4 completes 90.
const QString FreeEan8 = QStringLiteral("96385074");

class ArtikelDetailTest : public firmatest::FirmaTest
{
protected:
    // The base set-up must come first, because the lines after it already use env and gConnection.
    // The globals are set again for each test since dialogs read them and an earlier test may have
    // changed them.
    void SetUp() override
    {
        FirmaTest::SetUp();
        // The rate a new article starts with, for the goods as well as the deposit; both fields
        // then show "19,0".
        gFullSteuerSatz = 19;
        gSQLServerActive = false;
        gKelvane.reset();
        gPictureArtikelPath = env.path(QStringLiteral("Bilder/Artikel/"));
        QDir().mkpath(gPictureArtikelPath);
        // Net price entry and editable stock are the starting point. Tests that need gross prices
        // or a locked stock call setFirma again before they open the dialog.
        setFirma(0, 1);
        // The values are picked to expose rounding and nulls: 1.23456 and 7.25 have more decimals
        // than their fields show, VKPreis3 is NULL beside filled prices, and the flags use -1 for
        // true. Stock 10 and price 10 keep the sums in the tests easy to follow. The second
        // article, "B-1", is NULL in every column but EAN and Bezeichnung.
        gConnection->Execute(QStringLiteral(
            "INSERT INTO tbArtikel (EAN, PLU, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3, Menge, "
            "Einheit, VEMenge, VEEinheit, FileName, SteuerSatz, VKPreis1, VKPreis2, VKPreis3, EKPreis, Konto, "
            "SollBestand, IstBestand, IsPfand, PfandBezeichnung, PfandSteuerSatz, PfandVKPreis, PfandKonto, IsLager, "
            "IsRabatt, IsNegativBuchung, IsPreisAngabe, IsSNAngabe, IsWiegeWare, ScanCodes) VALUES "
            "('4006381333931', '11', 'Kaffee', 'Espresso', 'kräftig', 'z1', 'z2', 'z3', 1, 'Stück', 6, 'Karton', "
            "'bohne.png', 19, 10, 1.23456, NULL, 4, '8400', 2, 10, -1, 'Pfand', 7.25, 0.25, '8401', -1, -1, 0, 0, "
            "-1, 0, '12345678#87654321'), "
            "('B-1', NULL, NULL, 'Nullen', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"));
    }

    // Takes things down against the order of their use: the dialog goes before the recordset it
    // works on is closed, and the window after both. The global record is emptied as well, since
    // its RS would otherwise carry this test's recordset into the next one. The base comes last
    // because the connection belongs to its part of the set-up.
    void TearDown() override
    {
        dialog.reset();
        if (rs)
            rs->Close();
        window.reset();
        gArtikelDetail = ArtikelDetailRecord{};
        FirmaTest::TearDown();
    }

    // The update has no WHERE and so reaches each row of the company table. vkBrutto 1 makes the
    // dialog show and take sale prices gross; enabledBestand 0 disables the stock field.
    static void setFirma(int vkBrutto, int enabledBestand)
    {
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET VKBrutto=?, EnabledBestand=?;"),
                             {vkBrutto, enabledBestand});
    }

    // gArtikelDetail as the article window fills it, the dialog loaded and shown.
    void open(Mode mode, const QString &ean = Espresso)
    {
        // A test may call open() several times, so the previous dialog is destroyed before its
        // recordset is closed and replaced.
        dialog.reset();
        if (rs)
            rs->Close();
        rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        // The dialog saves through this recordset, and the fixture keeps hold of it in rs. That
        // lets tests check afterwards which row it stands on and that no edit is left pending.
        rs->Open(QStringLiteral("SELECT * FROM tbArtikel ORDER BY EAN;"), gConnection, ado::adOpenDynamic,
                 ado::adLockOptimistic);
        if (mode != Mode::New) {
            // For Edit this is the row to change, for Copy the row to take values from. A failed
            // ASSERT_TRUE returns from the function it stands in, which is why open() has to
            // return void.
            ASSERT_TRUE(rs->Find(QStringLiteral("EAN = '%1'").arg(ean)));
        }
        // Starting from an empty record keeps results of the previous dialog, such as bOK or a
        // preset EAN, out of this one.
        gArtikelDetail = ArtikelDetailRecord{};
        gArtikelDetail.Mode = mode == Mode::Edit ? 0 : -1;
        gArtikelDetail.bCopy = mode == Mode::Copy;
        gArtikelDetail.RS = rs;
        // Window is null unless the test made one beforehand, so a test that wants the article
        // window to take part has to create it before calling open().
        gArtikelDetail.bArtikelWindow = window != nullptr;
        if (window)
            window->artikel = rs;
        // The record must be complete by now, because Form_Load works from it. Form_Load is called
        // by hand and reports success through bLoaded.
        dialog = std::make_unique<frmArtikelDetail>();
        dialog->Form_Load();
        ASSERT_TRUE(gArtikelDetail.bLoaded);
        dialog->show();
        // Several tests ask for hasFocus(), which Qt grants just to widgets of the active window.
        // Processing the events lets the showing and activation take effect before the test goes
        // on.
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
    }

    // Looks the control up in the current dialog on each call. A pointer kept from here is stale
    // after the next open(), which destroys the dialog it came from.
    CaptionEdit *field(const char *name) const
    {
        return vyxtest::control<CaptionEdit>(dialog.get(), QString::fromLatin1(name));
    }
    QCheckBox *check(const char *name) const
    {
        return vyxtest::control<QCheckBox>(dialog.get(), QString::fromLatin1(name));
    }
    QListWidget *scanCodes() const { return vyxtest::control<QListWidget>(dialog.get(), QStringLiteral("listScanCodes")); }
    void set(const char *name, const QString &text) const { field(name)->setText(text); }

    // A new article that passes every check.
    void fillValid(const QString &ean = QStringLiteral("777")) const
    {
        set("sevEAN", ean);
        set("sevBezeichnung", QStringLiteral("Tee"));
        set("sevWarenGruppe", QStringLiteral("Getränke"));
    }

    // The column name is put into the SQL text because a parameter can stand for a value but not
    // for a name; the number itself is bound. NULL and an empty text both come back as an empty
    // string, so a test that must tell them apart asks value() for isNull().
    QString column(const QString &ean, const char *name)
    {
        return value(QStringLiteral("SELECT %1 FROM tbArtikel WHERE EAN=?;").arg(QString::fromLatin1(name)), {ean})
            .toString();
    }
    // NULL reads as 0.0 here, so a result of zero alone does not prove that a zero is stored.
    double number(const QString &ean, const char *name)
    {
        return value(QStringLiteral("SELECT %1 FROM tbArtikel WHERE EAN=?;").arg(QString::fromLatin1(name)), {ean})
            .toDouble();
    }
    // Counts the whole table, the two articles from SetUp included: tbArtikel starts at 2.
    qint64 count(const QString &table)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
    // The stock protocol rows as "Aktion|Menge|Old|New".
    QStringList lagerProtokoll()
    {
        // Each row becomes six parts, the module first and the unit after the quantity, as in
        // "Artikelverwaltung|Lagerkorrektur Abgang|6|Stück|10|4". The quantity carries no sign;
        // the direction is in the action's name.
        QStringList rows;
        const auto found = gConnection->Execute(QStringLiteral(
            "SELECT Modul, Aktion, Menge, Einheit, OldBestand, NewBestand FROM tbArtikelLagerProtokoll ORDER BY ID;"));
        for (; !found->Eof(); found->MoveNext()) {
            QStringList parts;
            for (int i = 0; i < 6; ++i)
                parts << found->Fields(i).Value().toString();
            rows << parts.join(QLatin1Char('|'));
        }
        return rows;
    }
    // The price protocol rows: old and new EK, VK1, VK2, VK3 and the rate.
    std::vector<std::vector<double>> preisProtokoll()
    {
        // Each row holds old and new side by side, so an even index below 8 is an old price and
        // the odd one after it the new price: 0 and 1 for EK, 2 and 3 for VK1, and so on, with the
        // rate at 8. NULL would read as 0.
        std::vector<std::vector<double>> rows;
        const auto found = gConnection->Execute(QStringLiteral(
            "SELECT EKPreis_Old, EKPreis, VKPreis1_Old, VKPreis1, VKPreis2_Old, VKPreis2, VKPreis3_Old, VKPreis3, "
            "SteuerSatz FROM tbArtikelPreisProtokoll ORDER BY ID;"));
        for (; !found->Eof(); found->MoveNext()) {
            std::vector<double> row;
            for (int i = 0; i < 9; ++i)
                row.push_back(found->Fields(i).Value().toDouble());
            rows.push_back(row);
        }
        return rows;
    }

    // Expected answers are queued here before the call that raises the dialog. Members are
    // destroyed in reverse order, so this one outlives the dialog, the recordset and the window
    // even if TearDown did not run.
    vyxtest::ScriptedDialogs dialogs;
    std::unique_ptr<articlestest::ArtikelFensterDouble> window;
    std::shared_ptr<ado::Recordset> rs;
    std::unique_ptr<frmArtikelDetail> dialog;
};

// Opens the same article in each mode and compares every listed field with the text for that mode,
// then covers an article full of nulls and a number preset from outside.
TEST_F(ArtikelDetailTest, TheThreeModesFillTheFields)
{
    // One row per field with the text expected in Edit, Copy and New.
    struct Shown
    {
        const char *field;
        const char *edit;
        const char *copy;
        const char *fresh;
    };
    // Fields round for display: 1.23456 shows as "1,23", 7.25 as "7,3", and the stock keeps four
    // decimals. Copy differs from Edit in two rows, the number, which is empty, and the stock,
    // which is zero.
    const Shown shown[] = {
        {"sevEAN", "4006381333931", "", ""},
        {"sevPLU", "11", "11", ""},
        {"sevWarenGruppe", "Kaffee", "Kaffee", ""},
        {"sevBezeichnung", "Espresso", "Espresso", ""},
        {"sevLangText", "kräftig", "kräftig", ""},
        {"sevZusatz3", "z3", "z3", ""},
        {"sevMenge", "1,00", "1,00", "1,00"},
        {"sevEinheit", "Stück", "Stück", "Stück"},
        {"sevVEMenge", "6,00", "6,00", "1,00"},
        {"sevVEEinheit", "Karton", "Karton", "Stück"},
        {"sevFileName", "bohne.png", "bohne.png", ""},
        {"sevSteuerSatz", "19,0", "19,0", "19,0"},
        {"sevVKPreis1", "10,00", "10,00", "0,00"},
        {"sevVKPreis2", "1,23", "1,23", "0,00"},
        {"sevVKPreis3", "0,00", "0,00", "0,00"},
        {"sevEKPreis", "4,00", "4,00", "0,00"},
        {"sevKonto", "8400", "8400", "0"},
        {"sevSollBestand", "2,00", "2,00", "0,00"},
        {"sevIstBestand", "10,0000", "0,0000", "0,0000"},
        {"sevPfandBezeichnung", "Pfand", "Pfand", ""},
        {"sevPfandSteuerSatz", "7,3", "7,3", "19,0"},
        {"sevPfandVKPreis", "0,25", "0,25", "0,00"},
        {"sevPfandKonto", "8401", "8401", "0"},
    };
    // Copy has no column of its own because it takes over the flags of its source; the check below
    // uses edit for both modes.
    struct Flags
    {
        const char *box;
        bool edit;
        bool fresh;
    };
    const Flags flags[] = {
        {"chkIsLager", true, true},          {"chkIsRabatt", true, false},   {"chkIsNegativBuchung", false, false},
        {"chkIsPreisAngabe", false, false}, {"chkIsSNAngabe", true, false}, {"chkIsPfand", true, false},
        {"chkIsWiegeWare", false, false},
    };
    for (Mode mode : {Mode::Edit, Mode::Copy, Mode::New}) {
        SCOPED_TRACE(int(mode));
        open(mode);
        for (const Shown &s : shown) {
            const char *expected = mode == Mode::Edit ? s.edit : mode == Mode::Copy ? s.copy : s.fresh;
            EXPECT_EQ(field(s.field)->text(), QString::fromUtf8(expected)) << s.field;
        }
        for (const Flags &f : flags)
            EXPECT_EQ(check(f.box)->isChecked(), mode == Mode::New ? f.fresh : f.edit) << f.box;
        // The stored text "12345678#87654321" splits into two codes. A copy starts without them,
        // just as a new article does.
        EXPECT_EQ(scanCodes()->count(), mode == Mode::Edit ? 2 : 0);
        // The number is fixed once the article exists; new and copied articles get the button.
        EXPECT_EQ(field("sevEAN")->locked(), mode == Mode::Edit);
        EXPECT_EQ(field("sevEAN")->showButton(), mode != Mode::Edit);
    }
    EXPECT_EQ(scanCodes()->count(), 0);

    // Null columns open with the defaults, the product group as "Standard Warengruppe".
    open(Mode::Edit, QStringLiteral("B-1"));
    EXPECT_EQ(field("sevWarenGruppe")->text(), QStringLiteral("Standard Warengruppe"));
    EXPECT_EQ(field("sevEinheit")->text(), QStringLiteral("Stück"));
    EXPECT_EQ(field("sevMenge")->text(), QStringLiteral("1,00"));
    EXPECT_EQ(field("sevSteuerSatz")->text(), QStringLiteral("19,0"));
    // A NULL flag loads as unchecked, although a new article has this box checked: the default
    // belongs to new articles, not to missing values.
    EXPECT_FALSE(check("chkIsLager")->isChecked());
    // Saving makes the defaults permanent, so the NULL rate becomes 19 in the table. The prices
    // behave differently: another test shows a NULL VKPreis3 staying NULL when nothing is typed.
    dialog->cmdOK_Click();
    EXPECT_EQ(column(QStringLiteral("B-1"), "WarenGruppe"), QStringLiteral("Standard Warengruppe"));
    EXPECT_EQ(number(QStringLiteral("B-1"), "SteuerSatz"), 19.0);

    // The goods receipt's code is preset into a new article.
    gArtikelDetail.EAN = FreeEan13;
    // open() cannot be used here, as it empties gArtikelDetail and the preset number with it. The
    // record is changed in place and a second dialog is loaded from it.
    gArtikelDetail.Mode = -1;
    dialog = std::make_unique<frmArtikelDetail>();
    dialog->Form_Load();
    EXPECT_EQ(field("sevEAN")->text(), FreeEan13);
}

// The article sheet shows its texts and fields whole on every tab of its price register, at its
// size and at its least, with an EAN and a name as long as a shop types them.
TEST_F(ArtikelDetailTest, EveryTabShowsItsTextsWholeAtItsSizeAndAtItsLeast)
{
    open(Mode::Edit);
    set("sevEAN", QStringLiteral("4006381333931"));
    set("sevBezeichnung", QStringLiteral("Bio Vollkornbrot 750 g"));
    auto *tabs = vyxtest::control<platform::ui::TabStrip>(dialog.get(), QStringLiteral("sevRegister"));
    ASSERT_NE(tabs, nullptr);
    for (const char *tab : {"Preise", "Pfand", "ScanCodes"}) {
        // Selecting a tab changes which fields are on view, so events are processed before
        // measuring; otherwise the new page might not be laid out yet. The tab's name goes into
        // the label, so a failure tells which page it was.
        tabs->setSelectedItem(QString::fromLatin1(tab));
        QApplication::processEvents();
        vyxtest::ExpectTextsWholeAtSizeAndLeast(dialog.get(), dialog->size(), std::string("article ") + tab);
    }
}

// Each case starts from an article that would pass and spoils one field, so the message can come
// from that field alone. A refusal has to leave everything as it was: dialog open, bOK false, no
// new row and no pending edit.
TEST_F(ArtikelDetailTest, SaveRefusesFieldByFieldInOrder)
{
    const QString hinweis = QStringLiteral(
        "\r\n\r\nKlicken Sie auf die Schaltfläche neben der EAN / Artikel-Nr. um die nächste freie Nummer zu ermitteln.");
    // The flag hint says whether the message ends with the advice on finding the next free number,
    // which belongs to the three cases about the EAN.
    struct Case
    {
        const char *field;
        const char *text;
        const char *message;
        bool hint;
    };
    // "0" counts as no number at all, blanks count as empty, and a quantity has to be greater than
    // zero. The third case uses the number that the first fixture article already has.
    const Case cases[] = {
        {"sevEAN", "", "Sie müssen eine EAN / Artikel-Nr. vergeben.", true},
        {"sevEAN", "0", "Sie müssen eine EAN / Artikel-Nr. vergeben.", true},
        {"sevEAN", "4006381333931", "Diese EAN / Artikel-Nr. ist bereits einem anderen Artikel zugeordnet.", true},
        {"sevBezeichnung", "  ", "Sie müssen eine Bezeichnung für diesen Artikel eingeben.", false},
        {"sevWarenGruppe", " ", "Sie müssen eine Warengruppe für diesen Artikel eingeben.", false},
        {"sevMenge", "0", "Sie müssen eine gültige Menge für diesen Artikel eingeben.", false},
        {"sevMenge", "-1", "Sie müssen eine gültige Menge für diesen Artikel eingeben.", false},
        {"sevEinheit", " ", "Sie müssen eine Einheit für diesen Artikel eingeben.", false},
        {"sevVEMenge", "", "Sie müssen eine gültige Menge für die Verpackungseinheit eingeben.", false},
        {"sevVEEinheit", "", "Sie müssen eine Verpackungseinheit für diesen Artikel eingeben.", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
        open(Mode::New);
        // Has to run before the field under test is set, as it fills three of the fields used in
        // the cases and would otherwise mend the faulty entry.
        fillValid();
        set(c.field, QString::fromUtf8(c.text));
        // The answer is queued before the click, because the message box comes up inside
        // cmdOK_Click.
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QString::fromUtf8(c.message) + (c.hint ? hinweis : QString()), platform::ui::vbOK);
        dialog->cmdOK_Click();
        EXPECT_EQ(dialogs.requests().back().style, platform::ui::vbOKOnly | platform::ui::vbInformation);
        // The refused field gets the focus, so the user can correct it at once.
        EXPECT_TRUE(field(c.field)->editorWidget()->hasFocus());
        EXPECT_FALSE(gArtikelDetail.bOK);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(count(QStringLiteral("tbArtikel")), 2);
        // The caller goes on using this recordset, so a refused save must not leave it in the
        // middle of adding a row.
        EXPECT_EQ(rs->EditMode(), ado::adEditNone);
    }
    // In edit mode the number is not checked against itself.
    open(Mode::Edit);
    // The article's number is in the table, in its own row. A uniqueness check that did not allow
    // for this would refuse each save of an existing article.
    dialog->cmdOK_Click();
    EXPECT_TRUE(gArtikelDetail.bOK);
}

TEST_F(ArtikelDetailTest, NewArticleIsStoredTrimmedWithItsProtocolRows)
{
    open(Mode::New);
    // The leading blank is there to show that the number, unlike the texts, is not trimmed.
    fillValid(QStringLiteral(" 777"));
    set("sevWarenGruppe", QStringLiteral(" Kaffee's Beste "));
    set("sevBezeichnung", QStringLiteral("  Tee "));
    set("sevPLU", QStringLiteral(" 5 "));
    set("sevVKPreis1", QStringLiteral("2,50"));
    set("sevIstBestand", QStringLiteral("5"));
    check("chkIsWiegeWare")->setChecked(true);
    dialog->cmdOK_Click();
    ASSERT_TRUE(gArtikelDetail.bOK);
    const QString ean = QStringLiteral(" 777");   // stored as entered
    // Trimmed, and the apostrophe is dropped too: " Kaffee's Beste " becomes "Kaffees Beste".
    EXPECT_EQ(column(ean, "WarenGruppe"), QStringLiteral("Kaffees Beste"));
    EXPECT_EQ(column(ean, "Bezeichnung"), QStringLiteral("Tee"));
    EXPECT_EQ(column(ean, "PLU"), QStringLiteral("5"));
    EXPECT_EQ(column(ean, "ScanCodes"), QString());
    // column() gives an empty string for NULL as well, so this line is what proves that an empty
    // text is stored.
    EXPECT_FALSE(value(QStringLiteral("SELECT ScanCodes FROM tbArtikel WHERE EAN=?;"), {ean}).isNull());
    // Compared with zero rather than with a set value, since a true flag may be stored as -1 or 1.
    EXPECT_NE(number(ean, "IsWiegeWare"), 0.0);
    EXPECT_NE(number(ean, "IsLager"), 0.0);
    EXPECT_EQ(number(ean, "VKPreis1"), 2.5);
    // The caller's recordset stands on the saved row.
    EXPECT_EQ(rs->Fields(QStringLiteral("EAN")).Value().toString(), ean);
    // From stock 0 to 5 is an addition of 5. The unit is the default "Stück", which the test never
    // typed.
    EXPECT_EQ(lagerProtokoll(), QStringList{QStringLiteral("Artikelverwaltung|Lagerkorrektur Zugang|5|Stück|0|5")});
    // Just VK1 moves, from 0 to 2.5, yet the row lists every price pair and ends with the rate of
    // 19.
    EXPECT_EQ(preisProtokoll(), (std::vector<std::vector<double>>{{0, 0, 0, 2.5, 0, 0, 0, 0, 19}}));

    // A new article at stock 0 and all prices 0 writes no protocol row.
    open(Mode::New);
    fillValid(QStringLiteral("778"));
    dialog->cmdOK_Click();
    EXPECT_EQ(lagerProtokoll().size(), 1);
    EXPECT_EQ(preisProtokoll().size(), 1u);
}

TEST_F(ArtikelDetailTest, AnUnchangedSaveWritesNothing)
{
    for (int brutto : {0, 1}) {
        SCOPED_TRACE(brutto);
        setFirma(brutto, 1);
        open(Mode::Edit);
        dialog->cmdOK_Click();
        ASSERT_TRUE(gArtikelDetail.bOK);
        // Values the fields show rounded are written back as stored.
        EXPECT_EQ(number(Espresso, "VKPreis2"), 1.23456);
        EXPECT_EQ(number(Espresso, "PfandSteuerSatz"), 7.25);
        EXPECT_EQ(number(Espresso, "PfandVKPreis"), 0.25);
        // The field shows "0,00" for this NULL, but opening and saving must not turn it into a
        // real zero.
        EXPECT_TRUE(value(QStringLiteral("SELECT VKPreis3 FROM tbArtikel WHERE EAN=?;"), {Espresso}).isNull());
        EXPECT_TRUE(lagerProtokoll().isEmpty());
        EXPECT_TRUE(preisProtokoll().empty());
    }
}

// Follows sale prices through both directions: net times 1.19 for display, typed gross divided by
// 1.19 for storage. It then changes the rate by itself and finally returns to net entry.
TEST_F(ArtikelDetailTest, GrossPricesAtNineteenPercent)
{
    setFirma(1, 1);
    open(Mode::Edit);
    // 10 net times 1.19. The deposit on the next line uses its own rate, not that of the article.
    EXPECT_EQ(field("sevVKPreis1")->text(), QStringLiteral("11,90"));
    EXPECT_EQ(field("sevPfandVKPreis")->text(), QStringLiteral("0,27"));   // 0,25 x 1,0725
    EXPECT_TRUE(vyxtest::control<QLabel>(dialog.get(), QStringLiteral("lblPreisInfo"))
                    ->text()
                    .endsWith(QStringLiteral("\r\n\r\n\r\nINFO: Alle VK Preise werden in Brutto gepflegt.")));

    // A typed gross price is stored net, unrounded; the purchase price stays net.
    set("sevVKPreis1", QStringLiteral("23,80"));
    set("sevEKPreis", QStringLiteral("5"));
    set("sevPfandSteuerSatz", QStringLiteral("19"));
    set("sevPfandVKPreis", QStringLiteral("0,25"));
    dialog->cmdOK_Click();
    ASSERT_TRUE(gArtikelDetail.bOK);
    // The same division is written out here so that an exact comparison of doubles can hold; a
    // rounded literal could fail in the last digit.
    EXPECT_EQ(number(Espresso, "VKPreis1"), 23.8 / 1.19);
    EXPECT_EQ(number(Espresso, "EKPreis"), 5.0);
    // The deposit rate was changed to 19 in the same save, so the new rate has to be used for the
    // division, not the stored 7.25.
    EXPECT_EQ(number(Espresso, "PfandVKPreis"), 0.25 / 1.19);
    // Old and new stand in pairs: EK 4 to 5, VK1 10 to 20, VK2 unchanged at 1.2346 after rounding
    // to four decimals, VK3 0 for NULL. All are net, even with gross entry.
    EXPECT_EQ(preisProtokoll(), (std::vector<std::vector<double>>{{4, 5, 10, 20, 1.2346, 1.2346, 0, 0, 19}}));

    // Only the rate changes: the gross prices shown stay, the net prices follow.
    gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelPreisProtokoll;"));
    // Brings both prices to round values: at 19 percent they show as 11,90 and 23,80. The protocol
    // was emptied just before, so that the next save's row is the only one.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET VKPreis1=10, VKPreis2=20 WHERE EAN=?;"), {Espresso});
    open(Mode::Edit);
    set("sevSteuerSatz", QStringLiteral("7"));
    dialog->cmdOK_Click();
    // The typed rate is 7, so 11.90 gross now means 11.9 / 1.07, about 11.1215 net. The user's
    // shelf price stays while the stored price rises.
    EXPECT_EQ(number(Espresso, "VKPreis1"), 11.9 / 1.07);
    EXPECT_EQ(number(Espresso, "VKPreis2"), 23.8 / 1.07);
    ASSERT_EQ(preisProtokoll().size(), 1u);
    EXPECT_EQ(preisProtokoll()[0][3], 11.1215);   // four decimals, as the protocol keeps money
    EXPECT_EQ(preisProtokoll()[0][8], 7.0);

    // Net entry: fields and columns hold the same values.
    setFirma(0, 1);
    open(Mode::Edit);
    // The stored 11.1215 from the step before, now shown as it is and rounded to two decimals.
    EXPECT_EQ(field("sevVKPreis1")->text(), QStringLiteral("11,12"));
    set("sevVKPreis1", QStringLiteral("11,90"));
    dialog->cmdOK_Click();
    // Typed and stored are equal, although the article's rate is 7: with net entry no rate is
    // applied.
    EXPECT_EQ(number(Espresso, "VKPreis1"), 11.9);
}

TEST_F(ArtikelDetailTest, StockChangesAreProtocolledAndCopiesStartAtZero)
{
    open(Mode::Edit);
    set("sevIstBestand", QStringLiteral("4"));
    dialog->cmdOK_Click();
    // From 10 down to 4 is a removal of 6.
    EXPECT_EQ(lagerProtokoll(), QStringList{QStringLiteral("Artikelverwaltung|Lagerkorrektur Abgang|6|Stück|10|4")});

    // A copy keeps texts, prices and options, not the number, stock or scan codes.
    open(Mode::Copy);
    set("sevEAN", QStringLiteral("999"));
    dialog->cmdOK_Click();
    ASSERT_TRUE(gArtikelDetail.bOK);
    const QString copy = QStringLiteral("999");
    EXPECT_EQ(column(copy, "PLU"), QStringLiteral("11"));
    // The source's full value arrives in the copy even though the field showed "1,23"; an
    // untouched price is not read back from its text.
    EXPECT_EQ(number(copy, "VKPreis2"), 1.23456);
    EXPECT_EQ(number(copy, "PfandSteuerSatz"), 7.25);
    EXPECT_EQ(number(copy, "IstBestand"), 0.0);
    EXPECT_EQ(column(copy, "ScanCodes"), QString());
    EXPECT_EQ(column(Espresso, "ScanCodes"), QStringLiteral("12345678#87654321"));
    // Still just the row from the first save: a copy starts at stock 0, so there is no change to
    // record.
    EXPECT_EQ(lagerProtokoll().size(), 1);
    // The copy's prices are new prices: one row with all old prices 0.
    ASSERT_EQ(preisProtokoll().size(), 1u);
    // Index 0 is the old EK and index 3 the new VK1. The first save changed the stock alone, so
    // the single price row here comes from the copy.
    EXPECT_EQ(preisProtokoll()[0][0], 0.0);
    EXPECT_EQ(preisProtokoll()[0][3], 10.0);

    // With EnabledBestand 0 the stock cannot be edited; the loaded value is kept.
    setFirma(0, 0);
    open(Mode::Edit);
    EXPECT_FALSE(field("sevIstBestand")->isEnabled());
    EXPECT_EQ(field("sevIstBestand")->text(), QStringLiteral("4,0000"));
}

// The purchase price lives in two places, the article and its supplier rows. With one supplier
// both are written; with two the field becomes a display that saving must leave out.
TEST_F(ArtikelDetailTest, PurchasePriceFollowsTheSupplierRows)
{
    // The article number is fixed to the fixture's first article; supplier number and price vary.
    const auto addLieferant = [](int nr, double preis) {
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, "
                                            "LieferZeit) VALUES (?, ?, 'B', ?, 2);"),
                             {nr, Espresso, preis});
    };
    // One supplier: a typed price goes to the article and to the supplier row.
    addLieferant(1, 3.5);
    open(Mode::Edit);
    EXPECT_TRUE(field("sevEKPreis")->isEnabled());
    EXPECT_EQ(field("sevEKPreis")->caption(), QStringLiteral("EK Preis Netto je VE"));
    set("sevEKPreis", QStringLiteral("4,20"));
    dialog->cmdOK_Click();
    EXPECT_EQ(number(Espresso, "EKPreis"), 4.2);
    EXPECT_EQ(value(QStringLiteral("SELECT EKPreis FROM tbArtikelLieferanten WHERE LieferantNr=1;")).toDouble(), 4.2);

    // Two suppliers: the price is their average, shown disabled and never written.
    addLieferant(2, 6.0);
    open(Mode::Edit);
    EXPECT_FALSE(field("sevEKPreis")->isEnabled());
    EXPECT_EQ(field("sevEKPreis")->caption(), QStringLiteral("Ø EK Preis Netto je VE"));
    set("sevVKPreis1", QStringLiteral("12"));
    dialog->cmdOK_Click();
    // The field showed the average of 4.20 and 6.00, which is 5.10. Storing it would overwrite the
    // article's own price, so 4.2 must still be there, and the sum below proves that neither
    // supplier row changed.
    EXPECT_EQ(number(Espresso, "EKPreis"), 4.2);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(EKPreis) FROM tbArtikelLieferanten;")).toDouble(), 10.2);

    // Save and new after such an article: an empty, editable number and an open price field.
    open(Mode::Edit);
    // Saves the open article and then turns the same dialog into one for a new article. Each thing
    // that loading changed has to be undone: the lock on the number, the disabled price and its
    // "Ø" caption, the texts and the scan codes.
    dialog->cmdNew_Click();
    // With Mode left at 0 the next save would write over the article just edited instead of adding
    // one.
    EXPECT_EQ(gArtikelDetail.Mode, -1);
    EXPECT_FALSE(gArtikelDetail.bCopy);
    EXPECT_EQ(field("sevEAN")->text(), QString());
    EXPECT_FALSE(field("sevEAN")->locked());
    EXPECT_TRUE(field("sevEAN")->showButton());
    EXPECT_TRUE(field("sevEAN")->editorWidget()->hasFocus());
    EXPECT_TRUE(field("sevEKPreis")->isEnabled());
    EXPECT_EQ(field("sevEKPreis")->caption(), QStringLiteral("EK Preis Netto je VE"));
    // The defaults of the dialog's first new article: its stock is kept.
    EXPECT_TRUE(check("chkIsLager")->isChecked());
    EXPECT_FALSE(check("chkIsWiegeWare")->isChecked());
    const struct { const char *field; const char *text; } cleared[] = {
        {"sevPLU", ""},        {"sevBezeichnung", ""}, {"sevMenge", "1,00"},    {"sevVEMenge", "1,00"},
        {"sevEinheit", "Stück"}, {"sevVEEinheit", "Stück"}, {"sevSteuerSatz", "19,0"}, {"sevPfandSteuerSatz", "19,0"},
        {"sevVKPreis1", "0,00"}, {"sevIstBestand", "0,0000"}, {"sevKonto", "0"},  {"sevWarenGruppe", ""},
    };
    for (const auto &c : cleared)
        EXPECT_EQ(field(c.field)->text(), QString::fromUtf8(c.text)) << c.field;
    EXPECT_EQ(scanCodes()->count(), 0);
    // The next save adds a row.
    fillValid(QStringLiteral("780"));
    // This call stores 780 and clears the dialog again, so the row is checked in the table and the
    // box in the fresh form.
    dialog->cmdNew_Click();
    EXPECT_EQ(column(QStringLiteral("780"), "Bezeichnung"), QStringLiteral("Tee"));
    EXPECT_TRUE(value(QStringLiteral("SELECT IsLager FROM tbArtikel WHERE EAN='780';")).toBool());
    EXPECT_TRUE(check("chkIsLager")->isChecked());
}

// Article, supplier price and protocol have to be saved together or not at all. The stock and
// price changes call for protocol rows, and the refusal of those must take the rest back too.
TEST_F(ArtikelDetailTest, AProtocolRowThatCannotBeWrittenTakesTheSaveBack)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, "
                                        "LieferZeit) VALUES (1, ?, 'B', 4, 2);"),
                         {Espresso});
    open(Mode::Edit);
    set("sevIstBestand", QStringLiteral("3"));
    set("sevEKPreis", QStringLiteral("9"));
    set("sevBezeichnung", QStringLiteral("Doppio"));
    gUser.reset();   // nobody signed in: the protocol writers refuse
    dialogs.expectMessage(QStringLiteral("frmArtikelDetail.SaveArtikel"), platform::ui::vbOK);
    dialog->cmdOK_Click();
    EXPECT_FALSE(gArtikelDetail.bOK);
    EXPECT_TRUE(dialog->isVisible());
    // The entries stay in the dialog so the user can try again, while the table keeps the old
    // name.
    EXPECT_EQ(field("sevBezeichnung")->text(), QStringLiteral("Doppio"));
    EXPECT_EQ(column(Espresso, "Bezeichnung"), QStringLiteral("Espresso"));
    EXPECT_EQ(number(Espresso, "IstBestand"), 10.0);
    EXPECT_EQ(value(QStringLiteral("SELECT EKPreis FROM tbArtikelLieferanten;")).toDouble(), 4.0);
    // The caller's recordset shows what is stored and stands on the article.
    EXPECT_EQ(rs->Fields(QStringLiteral("EAN")).Value().toString(), Espresso);
    EXPECT_EQ(rs->Fields(QStringLiteral("Bezeichnung")).Value().toString(), QStringLiteral("Espresso"));

    // A new article is not left behind either.
    open(Mode::New);
    // The stock set next is essential: a new article at stock 0 with all prices 0 writes no
    // protocol row, so nothing would be refused. gUser is still empty from above.
    fillValid();
    set("sevIstBestand", QStringLiteral("1"));
    dialogs.expectMessage(QStringLiteral("frmArtikelDetail.SaveArtikel"), platform::ui::vbOK);
    dialog->cmdOK_Click();
    EXPECT_EQ(count(QStringLiteral("tbArtikel")), 2);
    // The row count of the caller's recordset is checked beside the table, as a row that was added
    // and then taken back could linger there.
    EXPECT_EQ(rs->RecordCount(), 2);
}

// The button's number comes from comparing values, not texts, and has to cope with more digits
// than a 64-bit integer holds.
TEST_F(ArtikelDetailTest, NextFreeNumberIsTheGreatestDigitsOnlyNumberPlusOne)
{
    struct Case
    {
        QStringList eans;   // beside the two articles of the fixture, whose numbers are removed
        const char *next;
    };
    // Numbers with blanks, commas, letters or a sign are passed over. "0099" counts as 99 and
    // beats 7, giving 100. Twenty nines roll over to a one with twenty zeros. The last pair
    // differs in its eighteenth digit, which a double could not keep apart. No check digit is
    // worked out: the EAN ending in 931 simply leads to 932.
    const Case cases[] = {
        {{}, "1"},
        {{"abc", "1,5", "1e3", "-", " 12", "12 "}, "1"},
        {{"0099", "7", "abc"}, "100"},
        {{"4006381333931", "999"}, "4006381333932"},
        {{"99999999999999999999", "12345678901234567890"}, "100000000000000000000"},
        {{"123456789012345678", "123456789012345679"}, "123456789012345680"},
    };
    open(Mode::New);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.next);
        // The dialog stays open over all cases while the table changes beneath it, so each click
        // has to read the numbers afresh.
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
        for (const QString &ean : c.eans)
            gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN) VALUES (?);"), {ean});
        field("sevEAN")->ClickButton();
        EXPECT_EQ(field("sevEAN")->text(), QString::fromLatin1(c.next));
        // With the number filled in, the focus moves on to the next entry.
        EXPECT_TRUE(field("sevPLU")->editorWidget()->hasFocus());
    }
}

// The handler takes the key by reference and sets it to 0 to swallow it; a key left at 13 goes on
// to its usual effect.
TEST_F(ArtikelDetailTest, EnterInTheNumberOfANewArticle)
{
    // A null in left means the typed text must remain unchanged.
    struct Case
    {
        QString typed;
        bool swallowed;
        bool message;
        const char *left;
    };
    // "12345" is neither an EAN-8 nor an EAN-13. The third case has a leading blank, which neither
    // spoils the recognition nor gets removed from the field.
    const Case cases[] = {
        {QStringLiteral("12345"), true, false, "12345"},              // no EAN: swallowed silently
        {Espresso, true, true, ""},                                   // exists: told and emptied
        {QStringLiteral(" ") + FreeEan13, false, false, nullptr},     // new: the key passes
        {FreeEan8, false, false, nullptr},
    };
    open(Mode::New);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        set("sevEAN", c.typed);
        if (c.message) {
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  QStringLiteral("Dieser Artikel ist bereits im im Artikelstamm angelegt."),
                                  platform::ui::vbOK);
        }
        int key = 13;
        dialog->sevEAN_KeyPress(key);
        EXPECT_EQ(key == 0, c.swallowed);
        EXPECT_EQ(field("sevEAN")->text(), c.left ? QString::fromLatin1(c.left) : c.typed);
    }
    // In edit mode Enter does nothing here.
    open(Mode::Edit);
    // The field holds a number that exists, which in a new article would bring the message and
    // empty the field; here the key must pass untouched.
    int key = 13;
    dialog->sevEAN_KeyPress(key);
    EXPECT_EQ(key, 13);
}

TEST_F(ArtikelDetailTest, ScanCodes)
{
    open(Mode::Edit);
    // The input box is modal and holds up cmdScanCodeAdd_Click until it closes, so the code that
    // fills and confirms it is arranged first. The text is captured by value because that code
    // runs later, from within the box.
    const auto add = [this](const QString &code) {
        vyxtest::whenModalOpens([code](QWidget *box) {
            vyxtest::control<CaptionEdit>(box, QStringLiteral("sevEingabe"))->setText(code);
            vyxtest::click(box, QStringLiteral("cmdOK"));
        });
        dialog->cmdScanCodeAdd_Click();
    };
    dialogs.expectMessage(QStringLiteral("mindestens 8 Zeichen"), platform::ui::vbOK);
    add(QStringLiteral("1234567"));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Ein Scancode darf das Zeichen '#' nicht enthalten."), platform::ui::vbOK);
    // The '#' joins the codes in the stored column, so a code containing it would come back as
    // two. With nine characters this one passes the length check and fails for the '#' alone.
    add(QStringLiteral("1234#5678"));
    add(QStringLiteral("11112222"));
    add(QStringLiteral("11112222"));   // twice is allowed
    // Two loaded codes and two added ones; both refused entries left no trace. The last one added
    // is selected, hence row 3.
    EXPECT_EQ(scanCodes()->count(), 4);
    EXPECT_EQ(scanCodes()->currentRow(), 3);
    EXPECT_EQ(gInputBox.Title, QStringLiteral("Neuen Scan Code hinzufügen"));

    // "Löschen" asks first; Yes removes the selected code and selects the first.
    scanCodes()->setCurrentRow(1);
    // Row 1 is "87654321". Answering No must keep it, answering Yes removes it from the list; the
    // column changes when the article is saved.
    dialogs.expectMessage(QStringLiteral("Möchten Sie den aktuellen Scan Code wirklich löschen?"), platform::ui::vbNo);
    dialog->cmdScanCodeDelete_Click();
    EXPECT_EQ(scanCodes()->count(), 4);
    dialogs.expectMessage(QStringLiteral("Möchten Sie den aktuellen Scan Code wirklich löschen?"), platform::ui::vbYes);
    dialog->cmdScanCodeDelete_Click();
    EXPECT_EQ(scanCodes()->currentRow(), 0);
    EXPECT_EQ(dialog->GetScanCodes(), QStringLiteral("12345678#11112222#11112222"));
    dialog->cmdOK_Click();
    EXPECT_EQ(column(Espresso, "ScanCodes"), QStringLiteral("12345678#11112222#11112222"));

    // An empty list still asks, and Yes changes nothing.
    open(Mode::New);
    dialogs.expectMessage(QStringLiteral("wirklich löschen?"), platform::ui::vbYes);
    dialog->cmdScanCodeDelete_Click();
    EXPECT_EQ(scanCodes()->count(), 0);
}

// Covers a chosen picture whose name is new to the article folder and one whose name is already
// taken there.
TEST_F(ArtikelDetailTest, PictureIsCopiedInButNeverOverwrites)
{
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString outside = env.path(QStringLiteral("Auswahl/"));
    QDir().mkpath(outside);
    ASSERT_TRUE(red.save(outside + QStringLiteral("neu.jpg"), "JPG"));
    ASSERT_TRUE(red.save(outside + QStringLiteral("bohne.jpg"), "JPG"));
    QFile existing(gPictureArtikelPath + QStringLiteral("bohne.jpg"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Text that no JPG file would contain, so reading it back shows whether the file was replaced.
    existing.write("alt");
    existing.close();

    open(Mode::Edit);
    CaptionEdit *bild = field("sevFileName");
    dialogs.expectOpenFile(outside + QStringLiteral("neu.jpg"));
    bild->ClickButton();
    // The field takes the bare file name, not the path it was chosen from.
    EXPECT_EQ(bild->text(), QStringLiteral("neu.jpg"));
    EXPECT_TRUE(QFile::exists(gPictureArtikelPath + QStringLiteral("neu.jpg")));

    dialogs.expectOpenFile(outside + QStringLiteral("bohne.jpg"));
    bild->ClickButton();
    // The name is accepted although nothing was copied: the article now refers to the file that
    // was already in the folder.
    EXPECT_EQ(bild->text(), QStringLiteral("bohne.jpg"));
    QFile kept(gPictureArtikelPath + QStringLiteral("bohne.jpg"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("alt"));

    // Cancelling leaves the field as it was, without a message.
    dialogs.expectOpenFile(std::nullopt);
    bild->ClickButton();
    EXPECT_EQ(bild->text(), QStringLiteral("bohne.jpg"));
    EXPECT_EQ(dialogs.requests().back().title, QStringLiteral("Grafik auswählen..."));
}

// Stock is counted in packs, while sevIst shows the same amount in base units; the display makes
// sense as long as a pack differs from the base unit.
TEST_F(ArtikelDetailTest, PackagingUnitsShowTheStockInBaseUnits)
{
    open(Mode::Edit);
    CaptionEdit *ist = field("sevIst");
    set("sevIstBestand", QStringLiteral("3"));
    set("sevVEMenge", QStringLiteral("12"));
    // 3 packs of 12 give 36.
    EXPECT_EQ(ist->text(), QStringLiteral("36,00"));
    EXPECT_EQ(ist->unitText(), QStringLiteral("Stück"));
    EXPECT_EQ(field("sevIstBestand")->unitText(), QStringLiteral("Karton"));
    // isHidden() reports whether this widget itself was hidden, whatever the state of the widgets
    // around it.
    EXPECT_FALSE(ist->isHidden());
    set("sevVEEinheit", QStringLiteral("Stück"));
    set("sevVEMenge", QStringLiteral("1"));
    // One "Stück" per "Stück" makes both amounts equal, so the extra displays go away.
    EXPECT_TRUE(ist->isHidden());
    EXPECT_TRUE(field("sevSoll")->isHidden());
    // The base unit alone neither recalculates nor shows the displays.
    set("sevEinheit", QStringLiteral("kg"));
    EXPECT_TRUE(ist->isHidden());
    // The pack size is counted in base units, so its unit label follows sevEinheit.
    EXPECT_EQ(field("sevVEMenge")->unitText(), QStringLiteral("kg"));
}

TEST_F(ArtikelDetailTest, TheArticleWindowFollowsTheSave)
{
    // Must exist before open(), which tells the dialog about the window and hands the window the
    // recordset.
    window = std::make_unique<articlestest::ArtikelFensterDouble>();
    window->nodes = {QStringLiteral("Kaffee"), QStringLiteral("Tee")};
    window->selected = QStringLiteral("Tee");

    open(Mode::New);
    // The product groups come from the tree, and the selected one is preset.
    QStringList gruppen;
    for (int i = 0; i < field("sevWarenGruppe")->ListCount(); ++i)
        gruppen << field("sevWarenGruppe")->List(i);
    EXPECT_EQ(gruppen, window->nodes);
    EXPECT_EQ(field("sevWarenGruppe")->text(), QStringLiteral("Tee"));

    // A known group (in another case): the tree selects it, the grid shows the article.
    fillValid(QStringLiteral("801"));
    set("sevWarenGruppe", QStringLiteral("kaffee"));
    dialog->cmdOK_Click();
    // "kaffee" finds the node "Kaffee", so LoadWarenGruppen gets 0 and the tree is not rebuilt; a
    // group that is not found leads to 1 in the next part. Finding the article comes last, once
    // its group is selected.
    EXPECT_EQ(window->calls, (QStringList{QStringLiteral("FindWarenGruppe(kaffee,1)"),
                                          QStringLiteral("LoadWarenGruppen(0,kaffee)"),
                                          QStringLiteral("LocateArtikel(801)")}));
    // A new group rebuilds the tree.
    window->calls.clear();
    open(Mode::New);
    fillValid(QStringLiteral("802"));
    set("sevWarenGruppe", QStringLiteral("Kakao's"));
    dialog->cmdOK_Click();
    // The window is given "Kakaos", the name as stored, not as typed; searching for the typed form
    // would miss the group.
    EXPECT_EQ(window->calls, (QStringList{QStringLiteral("FindWarenGruppe(Kakaos,1)"),
                                          QStringLiteral("LoadWarenGruppen(1,Kakaos)"),
                                          QStringLiteral("LocateArtikel(802)")}));
    // Save and new: a known group refreshes the grid, a new one rebuilds the tree.
    window->calls.clear();
    open(Mode::New);
    fillValid(QStringLiteral("803"));
    set("sevWarenGruppe", QStringLiteral("Tee"));
    dialog->cmdNew_Click();
    fillValid(QStringLiteral("804"));
    set("sevWarenGruppe", QStringLiteral("Neu"));
    dialog->cmdNew_Click();
    // Compared with OK, the search passes 0 instead of 1 and no article is located, since the
    // dialog stays open for the next entry.
    EXPECT_EQ(window->calls, (QStringList{QStringLiteral("FindWarenGruppe(Tee,0)"), QStringLiteral("RefreshArtikelGrid"),
                                          QStringLiteral("FindWarenGruppe(Neu,0)"),
                                          QStringLiteral("LoadWarenGruppen(1,)")}));
    // Save and new does not set bOK, and neither does cancelling afterwards, though two articles
    // were stored in between.
    EXPECT_FALSE(gArtikelDetail.bOK);
    dialog->cmdCancel_Click();
    EXPECT_FALSE(gArtikelDetail.bOK);
    // The two from SetUp and the four numbered 801 to 804; cancelling added none.
    EXPECT_EQ(count(QStringLiteral("tbArtikel")), 6);
}

TEST_F(ArtikelDetailTest, TouchInputOpensTheDialogThatFitsTheField)
{
    open(Mode::New);
    // Without a keyboard object the button stays out of sight, and focusing a field does not bring
    // it up either.
    EXPECT_FALSE(vyxtest::control<platform::ui::Button>(dialog.get(), QStringLiteral("cmdKelvane"))->isVisible());
    field("sevMenge")->SetFocus();
    QApplication::processEvents();
    EXPECT_FALSE(vyxtest::control<platform::ui::Button>(dialog.get(), QStringLiteral("cmdKelvane"))->isVisible());

    auto keyboard = std::make_shared<commontest::FakeKelvane>();
    // The text the fake hands back whenever one of its dialogs is asked for.
    keyboard->entered = QStringLiteral("3");
    gKelvane = keyboard;
    open(Mode::New);
    // Names the field, the keyboard method expected for it and whether the decimal key is offered.
    struct Case
    {
        const char *field;
        const char *dialog;
        bool decimal;
    };
    // Quantity and price take decimals, the account number is a whole number, and the long text
    // has a text dialog of its own.
    const Case cases[] = {
        {"sevBezeichnung", "ShowTextDialog", false}, {"sevLangText", "ShowTextDialogEx", false},
        {"sevMenge", "ShowNumericDialog", true},     {"sevKonto", "ShowNumericDialog", false},
        {"sevPfandVKPreis", "ShowNumericDialog", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // The touch request comes from the field that has the focus.
        field(c.field)->SetFocus();
        QApplication::processEvents();
        emit field(c.field)->InputRequest(0, 0);
        EXPECT_EQ(keyboard->dialogs.last(), QString::fromLatin1(c.dialog));
        EXPECT_EQ(keyboard->decimalVisible, c.decimal);
    }
    // What the keyboard returned has reached the field, so the request is followed through to the
    // entry.
    EXPECT_EQ(field("sevBezeichnung")->text(), QStringLiteral("3"));
    gKelvane.reset();
}

} // namespace
