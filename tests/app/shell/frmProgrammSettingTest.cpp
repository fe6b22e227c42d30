/*
 * Opens the program settings form on a test database and checks what it shows, what it refuses and
 * what a save writes. A test sets globals, INI entries or the company row, calls open(), changes
 * fields by their control names and clicks cmdOK or cmdCancel. The form takes its values when it
 * opens, so such preparations come before open(). Results are read back from the INI files, the
 * settings globals, the colour object, the company row and the protocol. The list of writes made
 * by ProgrammSettingWriter::MakePlan is also tested alone, without a form.
 */
#include "FormFixture.h"

#include "FakeKelvane.h"
#include "common/Globals.h"
#include "shell/ModuleDispatch.h"
#include "shell/ProgrammSettingWriter.h"
#include "shell/frmProgrammSetting.h"
#include <InstallationSecret.h>
#include "startup/ProgramSettings.h"
#include "startup/ProtectionPassword.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <Field.h>
#include <ModalDriver.h>
#include <ProfileString.h>
#include <RecordingSystem.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <WholeWidgets.h>
#include <WizardPane.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using platform::ui::CaptionEdit;

// Returns a marker for a file that cannot be opened, so a missing file differs from an empty one
// and a save that merely creates the file is noticed.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Gives each test the same starting point and short ways to the form's controls and files. The
// controls are looked up by name on every call, so several forms can be open in one test.
class ProgrammSettingTest : public shelltest::FormTest
{
protected:
    void SetUp() override
    {
        // The base has to run first, since the line after it already builds on gFirmenPath.
        FormTest::SetUp();
        gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
        gShowFirmenDlg = true;
        gTSEDefaultBelegFormular = false;
        gSettingsSaved = false;
        gRKSVActive = false;
        // TSE mode is the default here; tests for the RKSV turn both switches round before they
        // open the form.
        gTSEActive = true;
        gColor->setColor(VyxUtils::csBlue);
        // These two calls fill the settings globals from the INI files. The test of a good save
        // uses the same pair to play a restart.
        mdlDezuzorurodu50::LoadFinanceConfig();
        mdlDezuzorurodu50::LoadGlobalConfig();
    }

    // Hands the form to the caller, who keeps it alive after it has closed. A test can therefore
    // still ask for isVisible and read the fields after cmdOK.
    std::unique_ptr<frmProgrammSetting> open()
    {
        auto form = std::make_unique<frmProgrammSetting>();
        showActive(form.get());
        return form;
    }

    // The settings are spread over three files in three folders: ShowDlg goes to Firmen.ini, the
    // password PWD to Def.ini and the other keys to Config.ini.
    static QString configIni() { return gFirmenPath + QStringLiteral("Config.ini"); }
    static QString firmenIni() { return gBasePath + QStringLiteral("Firmen.ini"); }
    static QString defIni() { return gDatabasePath + QStringLiteral("Def.ini"); }
    // Gives an empty string for a key that is not there, which the tests use to show that a key
    // was not written.
    static QString config(const char *section, const char *key)
    {
        return platform::ini::ReadProfileString(QString::fromLatin1(section), QString::fromLatin1(key), configIni());
    }

    static CaptionEdit *edit(const QWidget *form, const char *name)
    {
        return vyxtest::control<CaptionEdit>(form, QString::fromLatin1(name));
    }
    static QCheckBox *check(const QWidget *form, const char *name)
    {
        return vyxtest::control<QCheckBox>(form, QString::fromLatin1(name));
    }
    // The two voucher options share one name and differ by index: 0 is the single-purpose voucher
    // with a tax rate of its own, 1 the multi-purpose one.
    static QRadioButton *option(const QWidget *form, int index)
    {
        return qobject_cast<QRadioButton *>(platform::ui::FindControl(form, QStringLiteral("optGutscheinType"), index));
    }
    static platform::ui::TabStrip *strip(const QWidget *form)
    {
        return vyxtest::control<platform::ui::TabStrip>(form, QStringLiteral("sevRegister"));
    }

    // What a save may change: the three INI files, the settings globals, the colour object
    // and the company row.
    static QStringList state()
    {
        // Collects everything as a list of strings, so two snapshots can be compared at once and a
        // failure points to the entry that differs.
        QStringList all{QString::fromUtf8(fileBytes(configIni())), QString::fromUtf8(fileBytes(firmenIni())),
                        QString::fromUtf8(fileBytes(defIni()))};
        for (bool on : {gShowTotalDialog, gShowBackupDialog, gAskKundenDaten, gAskPLZ, gAskStornoGrund,
                        gCompressGlobalDB, gCompressOrderDB, gLogoutAfterBuchung, gShowFirmenDlg,
                        gShowWechselGeldDialog, gVMPInstalled, gTSEDefaultBelegFormular})
            all << QString::number(on);
        for (const QString &text : {gBerichtToEMail, gKontoDiverses, gKontoEinlagen, gKontoEntnahmen, gKontoGutschein,
                                    gKontoPresse, gEHASTRA, gPresseCode, gPresseCodeExt, gAutoDruckWarenGruppe,
                                    gAutoDruckVorlage})
            all << text;
        all << QString::number(gHalfSteuerSatz) << QString::number(gFullSteuerSatz) << QString::number(gPresseFullSteuer)
            << QString::number(gPresseHalfSteuer) << QString::number(gColor->Color())
            << QString::number(gColor->HalfSteuerSatz()) << QString::number(gColor->FullSteuerSatz());
        // Reads all columns of the row rather than a chosen few, so a change to a column no test
        // names is noticed too.
        const auto row = gConnection->Execute(QStringLiteral("SELECT * FROM tbFirmenDaten;"));
        for (int i = 0; i < row->Fields().Count(); ++i) {
            const ado::Variant value = row->Fields(i).Value();
            // NULL gets its own text, because a save that turns NULL into an empty string is a
            // change as well.
            all << (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        return all;
    }
};

// Every tab of the program settings shows its texts and fields whole at the form's size and
// at its least; the digital receipt's sign-in among them.
TEST_F(ProgrammSettingTest, EveryTabShowsItsTextsWholeAtItsSizeAndAtItsLeast)
{
    auto form = open();
    platform::ui::TabStrip *tabs = strip(form.get());
    ASSERT_NE(tabs, nullptr);
    const auto *bar = qobject_cast<const QTabBar *>(tabs->tabBar());
    ASSERT_NE(bar, nullptr);
    // The strip counts its tabs from 1 and the tab bar from 0, hence the tab - 1 in the test for
    // hidden tabs.
    for (int tab = 1; tab <= tabs->tabCount(); ++tab) {
        if (!bar->isTabVisible(tab - 1))
            continue;
        tabs->setSelectedItem(tab);
        // The page brought to the front has to be laid out before its texts are measured.
        QApplication::processEvents();
        vyxtest::ExpectTextsWholeAtSizeAndLeast(form.get(), form->size(), "settings tab " + std::to_string(tab));
    }
}

// Sets globals and row columns to values that can be told apart, opens the form and compares field
// by field. A second form then shows how a stored password is displayed.
TEST_F(ProgrammSettingTest, LoadShowsGlobalsRowAndPasswordState)
{
    gKontoDiverses = QStringLiteral("8200");
    gFullSteuerSatz = 19;
    gHalfSteuerSatz = 7.5;
    gPresseFullSteuer = 4;
    gAskPLZ = true;
    gShowTotalDialog = false;
    gVMPInstalled = true;
    gTSEDefaultBelegFormular = true;
    // Two columns are set to NULL whose check boxes read a missing value in opposite ways:
    // DatevActive comes up unticked, DR_SendLangText ticked. The receipt password is stored
    // protected and has to appear in plain text in its field.
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=NULL, DatevKonto=1600, GS_MZ=0, "
                                        "GS_SteuerSatz=19, DR_SendLangText=NULL, DR_SendZusatz=0, DR_LoginPWD=?;"),
                         {InstallationSecret::Protect(QStringLiteral("geheim"))});
    // The UPDATE went past the open recordset, so without the requery the form would still see the
    // old row.
    gFirmenDaten->Requery();
    auto form = open();
    EXPECT_EQ(edit(form.get(), "sevKontoDiverses")->text(), QStringLiteral("8200"));
    EXPECT_EQ(edit(form.get(), "sevVollerSteuersatz")->value().toDouble(), 19.0);
    EXPECT_EQ(edit(form.get(), "sevHalberSteuersatz")->value().toDouble(), 7.5);
    EXPECT_EQ(edit(form.get(), "sevPresseVollerSteuersatz")->text(), QStringLiteral("4"));
    EXPECT_TRUE(check(form.get(), "chkAskPLZ")->isChecked());
    EXPECT_FALSE(check(form.get(), "chkShowTotalDialog")->isChecked());
    EXPECT_TRUE(check(form.get(), "chkVMPInstalled")->isChecked());
    EXPECT_TRUE(check(form.get(), "chkShowDlgFirma")->isChecked());
    EXPECT_EQ(edit(form.get(), "sevDatevKontoNr")->text(), QStringLiteral("1600"));
    EXPECT_FALSE(check(form.get(), "chkDatevAktiv")->isChecked()); // no value: not ticked
    // Option 0 follows from GS_MZ=0, and its rate field shows the stored 19.
    EXPECT_TRUE(option(form.get(), 0)->isChecked());
    EXPECT_EQ(edit(form.get(), "sevGSSteuerSatz")->value().toDouble(), 19.0);
    EXPECT_TRUE(check(form.get(), "chkDR_SendLangText")->isChecked()); // no value: ticked
    EXPECT_FALSE(check(form.get(), "chkDR_SendZusatz")->isChecked());
    EXPECT_EQ(edit(form.get(), "sevDR_LoginPWD")->text(), QStringLiteral("geheim"));
    EXPECT_EQ(edit(form.get(), "sevDR_LoginPWD")->maxLength(), 20);
    EXPECT_EQ(edit(form.get(), "sevTSEDefaultBelegTyp")->text(), QStringLiteral("Formulardruck A4"));
    EXPECT_EQ(edit(form.get(), "sevFarbschema")->text(), QStringLiteral("Blau"));
    // No Def.ini: no password.
    EXPECT_EQ(edit(form.get(), "sevPWD")->text(), QString());

    // Written after the first form was opened, so a second form is needed to see it. It shows the
    // fixed mask and not the password.
    ProtectionPassword::Write(gDatabasePath, QStringLiteral("chef"));
    auto protectedForm = open();
    EXPECT_EQ(edit(protectedForm.get(), "sevPWD")->text(), frmProgrammSetting::PasswordMask());
}

// Opens the form once for the RKSV and once for the TSE and checks what each mode hides, locks or
// explains.
TEST_F(ProgrammSettingTest, FiscalModeDecidesTabsListAndRateFields)
{
    struct Case
    {
        bool rksv;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.rksv ? "RKSV" : "TSE");
        // The two switches are set as opposites, so exactly one fiscal mode is on in each round.
        gRKSVActive = c.rksv;
        gTSEActive = !c.rksv;
        auto form = open();
        auto *bar = qobject_cast<QTabBar *>(strip(form.get())->tabBar());
        ASSERT_NE(bar, nullptr);
        // The sixth tab is hidden under the RKSV but not removed, so the count stays at 6 and the
        // numbers of the other tabs do not shift.
        EXPECT_EQ(bar->count(), 6);
        // Position 5 in the bar is tab 6 of the strip, the one with the digital receipt.
        EXPECT_EQ(bar->isTabVisible(5), !c.rksv);
        EXPECT_EQ(edit(form.get(), "sevTSEDefaultBelegTyp")->isHidden(), c.rksv);
        // Under the RKSV the rate fields stay in sight but are locked, and the info label tells
        // where the rates are edited instead.
        EXPECT_EQ(edit(form.get(), "sevVollerSteuersatz")->isEnabled(), !c.rksv);
        EXPECT_EQ(edit(form.get(), "sevHalberSteuersatz")->isEnabled(), !c.rksv);
        auto *info = vyxtest::control<QLabel>(form.get(), QStringLiteral("lblRSVKInfo"));
        EXPECT_EQ(info->isHidden(), !c.rksv);
        if (c.rksv) {
            EXPECT_TRUE(info->text().contains(QStringLiteral("'RKSV TSE' -> 'Steuersätze bearbeiten'")));
        }
        EXPECT_EQ(strip(form.get())->selectedItem()->index(), 1);
    }
}

// Choosing a colour scheme repaints this form only and leaves gColor as it was. The test then goes
// through the ways out of the form and what each does to gSettingsSaved.
TEST_F(ProgrammSettingTest, SchemePreviewColoursOnlyThisFormUntilSaved)
{
    auto form = open();
    // The list is on tab 3. Going there first makes it visible that the preview brings the form
    // back to tab 1.
    strip(form.get())->setSelectedItem(3);
    edit(form.get(), "sevFarbschema")->setListIndex(VyxUtils::csRed);
    // A second colour object set to the same scheme supplies the expected colour, so no colour
    // value has to be written into the test.
    VyxUtils::CColor rotbraun;
    rotbraun.setColor(VyxUtils::csRed);
    auto *pane = vyxtest::control<VyxWizardControls::WizardPane>(form.get(), QStringLiteral("wizPane"));
    EXPECT_EQ(pane->HeaderBackColor(), rotbraun.TitleBackColor());
    EXPECT_EQ(strip(form.get())->selectedItem()->index(), 1);
    EXPECT_EQ(gColor->Color(), VyxUtils::csBlue);

    // Set to true beforehand, since only then does the false after Cancel show that the button
    // resets it.
    gSettingsSaved = true;
    vyxtest::click(form.get(), QStringLiteral("cmdCancel"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(gSettingsSaved);
    EXPECT_EQ(gColor->Color(), VyxUtils::csBlue);

    // Esc and Enter do nothing of their own; the close box leaves gSettingsSaved alone.
    auto second = open();
    // The keys go to the inner editor, the widget that receives them when a user types.
    QTest::keyClick(edit(second.get(), "sevEMail")->editorWidget(), Qt::Key_Escape);
    QTest::keyClick(edit(second.get(), "sevEMail")->editorWidget(), Qt::Key_Return);
    EXPECT_TRUE(second->isVisible());
    // The counterpart to Cancel: the flag is true before the close box is used and has to be true
    // after it.
    gSettingsSaved = true;
    second->close();
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(gSettingsSaved);
    // Neither Cancel nor the close box may leave a protocol row.
    EXPECT_TRUE(protokoll().isEmpty());
}

// The group list is built from the articles, the template list from the files in the folder.
// Stored choices that no longer exist must not come back.
TEST_F(ProgrammSettingTest, TicketListsFromProductGroupsAndTemplateFolder)
{
    addArtikel(QStringLiteral("4000001"), 1, 0);
    addArtikel(QStringLiteral("4000002"), 1, 0);
    addArtikel(QStringLiteral("4000003"), 1, 0);
    addArtikel(QStringLiteral("4000004"), 1, 0);
    // Four articles give two entries: Backwaren is used twice but listed once, and the article
    // without a group adds nothing. "Kein Ticketdruck" stands in front of them.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET WarenGruppe='Getränke' WHERE EAN='4000001';"));
    gConnection->Execute(
        QStringLiteral("UPDATE tbArtikel SET WarenGruppe='Backwaren' WHERE EAN IN ('4000002', '4000003');"));
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET WarenGruppe=NULL WHERE EAN='4000004';"));
    const QString folder = gFormularPath + QStringLiteral("Artikel/");
    QDir().mkpath(folder);
    // Two label files with the ending in different case and one file of another kind. Both label
    // files have to be listed, liste.lst must not be.
    for (const char *name : {"regal.lbl", "Preis.LBL", "liste.lst"}) {
        QFile file(folder + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    struct Case
    {
        const char *storedGruppe;
        const char *shownGruppe;
        const char *storedVorlage;
        int vorlageIndex;
    };
    // The first case finds both stored values, regal.lbl at index 1 behind Preis.LBL. In the
    // second, the group falls back to "Kein Ticketdruck" and the template list has no selection
    // (-1).
    const Case cases[] = {
        {"Backwaren", "Backwaren", "regal.lbl", 1},
        {"Obst", "Kein Ticketdruck", "fehlt.lbl", -1}, // gone since: nothing that no longer exists
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.storedGruppe);
        gAutoDruckWarenGruppe = QString::fromUtf8(c.storedGruppe);
        gAutoDruckVorlage = QString::fromUtf8(c.storedVorlage);
        auto form = open();
        CaptionEdit *gruppen = edit(form.get(), "sevTicketDruckWarengruppe");
        QStringList entries;
        for (int i = 0; i < gruppen->ListCount(); ++i)
            entries << gruppen->List(i);
        EXPECT_EQ(entries, (QStringList{QStringLiteral("Kein Ticketdruck"), QStringLiteral("Backwaren"),
                                        QStringLiteral("Getränke")}));
        EXPECT_EQ(gruppen->text(), QString::fromUtf8(c.shownGruppe));
        CaptionEdit *vorlagen = edit(form.get(), "sevTicketDruckVorlage");
        // Has to hold before the entries 0 and 1 are read.
        ASSERT_EQ(vorlagen->ListCount(), 2);
        EXPECT_EQ(vorlagen->List(0), QStringLiteral("Preis.LBL"));
        EXPECT_EQ(vorlagen->List(1), QStringLiteral("regal.lbl"));
        EXPECT_EQ(vorlagen->listIndex(), c.vorlageIndex);
    }

    // Without the folder the form has to open with an empty list and without a message.
    QDir(folder).removeRecursively();
    auto form = open();
    EXPECT_EQ(edit(form.get(), "sevTicketDruckVorlage")->ListCount(), 0);
}

// Makes one entry invalid per round and saves. The form has to stay open and name the problem, and
// nothing a save could write may have changed.
TEST_F(ProgrammSettingTest, RefusedSaveChangesNothing)
{
    struct Case
    {
        const char *name;
        // Gets the open form and makes the entry that the save has to refuse.
        std::function<void(QWidget *)> change;
        const char *message;   // empty: an error report naming the save
        const char *title;
        int tab;
        const char *focus;
    };
    // Builds such a change for a single field. The returned lambda copies the two pointers, which
    // stay valid because they are passed string literals.
    const auto set = [](const char *field, const char *text) {
        return [=](QWidget *form) { edit(form, field)->setText(QString::fromUtf8(text)); };
    };
    const char *const rate = "Sie müssen ein gültigen Steuersatz angeben.";
    // The first case empties all four accounts with blanks and expects the message for Diverses
    // alone: blanks count as empty, and the check stops at the first fault. Rates of 0 and 99,1
    // are refused, while 99 passes in the test of a good save. The last case has no message of its
    // own and ends in the error report of the click handler.
    const Case cases[] = {
        {"all accounts empty",
         [](QWidget *form) {
             for (const char *name : {"sevKontoDiverses", "sevKontoEinlagen", "sevKontoEntnahmen", "sevKontoGutschein"})
                 edit(form, name)->setText(QStringLiteral("  "));
         },
         "Sie müssen ein Buchungskonto Diverses angeben.", "Systemmeldung", 2, "sevKontoDiverses"},
        {"Einlagen", set("sevKontoEinlagen", ""), "Sie müssen ein Buchungskonto Einlagen angeben.", "Systemmeldung...", 2,
         "sevKontoEinlagen"},
        {"Entnahmen", set("sevKontoEntnahmen", ""), "Sie müssen ein Buchungskonto Entnahmen angeben.",
         "Systemmeldung...", 2, "sevKontoEntnahmen"},
        {"Gutschein", set("sevKontoGutschein", ""), "Sie müssen ein Buchungskonto Gutscheine angeben.",
         "Systemmeldung...", 2, "sevKontoGutschein"},
        {"full rate 0", set("sevVollerSteuersatz", "0"), rate, "Systemmeldung...", 2, "sevVollerSteuersatz"},
        {"full rate 99,1", set("sevVollerSteuersatz", "99,1"), rate, "Systemmeldung...", 2, "sevVollerSteuersatz"},
        {"full rate empty", set("sevVollerSteuersatz", ""), rate, "Systemmeldung...", 2, "sevVollerSteuersatz"},
        {"half rate negative", set("sevHalberSteuersatz", "-7"), rate, "Systemmeldung...", 2, "sevHalberSteuersatz"},
        {"DATEV account", set("sevDatevKontoNr", ""), "Sie müssen eine Datev Konto-Nr. für diese Kasse eingeben.",
         "Systemmeldung...", 2, "sevDatevKontoNr"},
        {"press account with the module off", set("sevKontoPresse", " "),
         "Sie müssen ein Buchungskonto für Presseerzeugnisse angeben.", "Systemmeldung...", 3, "sevKontoPresse"},
        {"single-purpose voucher rate 0",
         [](QWidget *form) {
             option(form, 0)->setChecked(true);
             edit(form, "sevGSSteuerSatz")->setText(QStringLiteral("0"));
         },
         "Sie müssen einen gültigen Steuersatz für Ihre Gutscheine eingeben", "Systemmeldung...", 5, "sevGSSteuerSatz"},
        {"press VAT code empty", set("sevPresseVollerSteuersatz", ""), "", "", 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProtectionPassword::Write(gDatabasePath, QStringLiteral("alt"));
        // Taken after the password was written, so the password entry in Def.ini is part of the
        // comparison.
        const QStringList before = state();
        auto form = open();
        // Entries that a save would write, made before the refusal.
        check(form.get(), "chkShowTotalDialog")->setChecked(!gShowTotalDialog);
        check(form.get(), "chkShowDlgFirma")->setChecked(false);
        check(form.get(), "chkDatevAktiv")->setChecked(true);
        edit(form.get(), "sevEMail")->setText(QStringLiteral("chef@laden.de"));
        // An emptied password field would remove the protection if the save went through, so a
        // write to Def.ini made too early would show.
        edit(form.get(), "sevPWD")->setText(QString());
        edit(form.get(), "sevFarbschema")->setListIndex(VyxUtils::csSmaragd);
        // Comes last, so that none of the entries before it can overwrite the invalid value.
        c.change(form.get());
        if (*c.message) {
            dialogs.expectMessage(QString::fromUtf8(c.title), QString::fromUtf8(c.message), platform::ui::vbOK);
        } else {
            dialogs.expectMessage(QStringLiteral("frmProgrammSetting.cmdOK_Click"), platform::ui::vbOK);
        }
        vyxtest::click(form.get(), QStringLiteral("cmdOK"));
        if (*c.message) {
            // The style is read from the recorded request, since the expectation above covers only
            // title, text and answer.
            EXPECT_EQ(dialogs.requests().back().style, platform::ui::vbOKOnly | platform::ui::vbInformation);
            // The refused field has to be in front and focused, even though the form was on
            // another tab.
            EXPECT_EQ(strip(form.get())->selectedItem()->index(), c.tab);
            EXPECT_TRUE(edit(form.get(), c.focus)->editorWidget()->hasFocus());
        }
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(gSettingsSaved);
        // Compares all files, globals, colours and columns at once: the checks have to be finished
        // before the first write.
        EXPECT_EQ(state(), before);
        EXPECT_TRUE(protokoll().isEmpty());
    }
}

// Feeds hand-made entries to MakePlan and compares file, section and key of each planned write,
// and the columns of the row, with fixed lists. The sequence counts as well as the content.
TEST_F(ProgrammSettingTest, PlanWritesTheKeysInTheirOrder)
{
    ProgrammSettingWriter::Entries e;
    e.kontoDiverses = e.kontoEinlagen = e.kontoEntnahmen = e.kontoGutschein = e.kontoPresse = QStringLiteral("401");
    e.vollerSteuersatz = 19.0;
    e.halberSteuersatz = 7.0;
    e.datevKontoNr = QStringLiteral("0");
    e.presseVollerSteuersatz = QStringLiteral("4");
    e.presseHalberSteuersatz = QStringLiteral("9");
    e.mehrzweckGutschein = true;

    // Turns each write into text such as "Config.ini GLOBAL AskPLZ". The folder is cut off, so the
    // expected list does not depend on where the test runs.
    const auto keys = [](const ProgrammSettingWriter::Plan &plan) {
        QStringList all;
        for (const auto &write : plan.ini)
            all << QFileInfo(write.file).fileName() + QLatin1Char(' ') + write.section + QLatin1Char(' ') + write.key;
        return all;
    };
    // Takes the column names only; the values are checked by the test of a good save.
    const auto columns = [](const ProgrammSettingWriter::Plan &plan) {
        QStringList all;
        for (const auto &[column, value] : plan.row)
            all << column;
        return all;
    };
    QStringList expected{
        "Config.ini GLOBAL ShowTotalDialog",     "Config.ini GLOBAL ShowBackupDialog", "Config.ini GLOBAL AskKundenDaten",
        "Config.ini GLOBAL AskPLZ",              "Config.ini GLOBAL AskStornoGrund",   "Config.ini GLOBAL CompressGlobalDB",
        "Config.ini GLOBAL CompressOrderDB",     "Config.ini GLOBAL LogoutAfterBuchung", "Firmen.ini GLOBAL ShowDlg",
        "Def.ini GLOBAL PWD",                    "Config.ini GLOBAL ShowWechselGeldDialog",
        "Config.ini PRESSE VMPInstalled",        "Config.ini GLOBAL TSEDefaultBelegFormular",
        "Config.ini GLOBAL FarbSchema",          "Config.ini PATH BerichtToEMail",     "Config.ini FINANCE KontoDiverses",
        "Config.ini FINANCE KontoEinlagen",      "Config.ini FINANCE KontoEntnahmen",  "Config.ini FINANCE KontoGutschein",
        "Config.ini FINANCE KontoPresse",        "Config.ini FINANCE HalfSteuerSatz",  "Config.ini FINANCE FullSteuerSatz",
        "Config.ini PRESSE EHASTRA",             "Config.ini PRESSE Code",             "Config.ini PRESSE CodeExt",
        "Config.ini PRESSE FullSteuer",          "Config.ini PRESSE HalfSteuer",       "Config.ini AUTODRUCK WarenGruppe",
        "Config.ini AUTODRUCK Vorlage",
    };
    const QStringList tseColumns{"DatevActive", "DatevKonto",    "GS_MZ",        "GS_SteuerSatz",   "DR_SoapUrl",
                                 "DR_LoginEMail", "DR_LoginPWD", "DR_VertragNr", "DR_SendLangText", "DR_SendZusatz"};
    const ProgrammSettingWriter::Plan tse = ProgrammSettingWriter::MakePlan(e);
    EXPECT_EQ(keys(tse), expected);
    EXPECT_EQ(columns(tse), tseColumns);
    EXPECT_EQ(tse.drUrl, QStringLiteral("/")); // an empty address is stored as "/"

    // Under the RKSV neither the default receipt nor the digital-receipt columns are written.
    gRKSVActive = true;
    gTSEActive = false;
    // The same entries are planned again, so any difference comes from the two switches alone.
    const ProgrammSettingWriter::Plan rksv = ProgrammSettingWriter::MakePlan(e);
    // Of the 29 planned keys one drops out, and the order of the other 28 has to stay the same.
    expected.removeAll(QStringLiteral("Config.ini GLOBAL TSEDefaultBelegFormular"));
    EXPECT_EQ(keys(rksv), expected);
    // The first four names are the DATEV and voucher columns; the six after them, all beginning
    // with DR_, drop out.
    EXPECT_EQ(columns(rksv), tseColumns.mid(0, 4));
}

// Fills in fields on several tabs, saves, and follows each value to its places: the INI file, the
// global, the colour object and the company row. At the end the globals are wiped and loaded again
// from the files.
TEST_F(ProgrammSettingTest, GoodSaveWritesFilesGlobalsColourRowAndProtocol)
{
    ProtectionPassword::Write(gDatabasePath, QStringLiteral("alt"));
    auto form = open();
    edit(form.get(), "sevFarbschema")->setListIndex(VyxUtils::csRed);
    // The blanks around this address, and around the account and EHASTRA below, have to be gone in
    // what is stored.
    edit(form.get(), "sevEMail")->setText(QStringLiteral(" chef@laden.de "));
    check(form.get(), "chkShowDlgFirma")->setChecked(false);
    check(form.get(), "chkAskPLZ")->setChecked(true);
    check(form.get(), "chkShowTotalDialog")->setChecked(false);
    edit(form.get(), "sevKontoDiverses")->setText(QStringLiteral(" 8200 "));
    edit(form.get(), "sevHalberSteuersatz")->setText(QStringLiteral("7,5"));
    // The highest full rate tried here that is accepted; 99,1 is refused in the test above.
    edit(form.get(), "sevVollerSteuersatz")->setText(QStringLiteral("99"));
    check(form.get(), "chkDatevAktiv")->setChecked(true);
    edit(form.get(), "sevDatevKontoNr")->setText(QStringLiteral("1776"));
    check(form.get(), "chkVMPInstalled")->setChecked(true);
    edit(form.get(), "sevEHASTRA")->setText(QStringLiteral(" 123456 "));
    edit(form.get(), "sevPresseCode")->setText(QStringLiteral("42"));
    edit(form.get(), "sevPresseVollerSteuersatz")->setText(QStringLiteral("5"));
    edit(form.get(), "sevTSEDefaultBelegTyp")->setListIndex(1);
    option(form.get(), 0)->setChecked(true);
    // A rate below 1 is valid for the voucher as long as it is not 0: the text 0,5 has to reach
    // the row as the number 0.5.
    edit(form.get(), "sevGSSteuerSatz")->setText(QStringLiteral("0,5"));
    // Entered without a closing slash, which the save adds both in the field and in the row.
    edit(form.get(), "sevDR_Url")->setText(QStringLiteral("https://belege.example/api"));
    edit(form.get(), "sevDR_LoginEMail")->setText(QStringLiteral("laden@example.de"));
    edit(form.get(), "sevDR_LoginPWD")->setText(QStringLiteral("Service!2024"));
    edit(form.get(), "sevDR_VertragNr")->setText(QStringLiteral("0815"));
    check(form.get(), "chkDR_SendZusatz")->setChecked(false);
    vyxtest::click(form.get(), QStringLiteral("cmdOK"));

    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(gSettingsSaved);
    // The form has closed but is still owned by the test, so the field can show the address as it
    // was completed.
    EXPECT_EQ(edit(form.get(), "sevDR_Url")->text(), QStringLiteral("https://belege.example/api/"));
    // The files, in the forms the start-up reads.
    EXPECT_EQ(config("GLOBAL", "FarbSchema"), QStringLiteral("3"));
    EXPECT_EQ(config("GLOBAL", "AskPLZ"), QStringLiteral("1"));
    EXPECT_EQ(config("GLOBAL", "ShowTotalDialog"), QStringLiteral("0"));
    EXPECT_EQ(config("GLOBAL", "TSEDefaultBelegFormular"), QStringLiteral("1"));
    EXPECT_EQ(config("PATH", "BerichtToEMail"), QStringLiteral("chef@laden.de"));
    EXPECT_EQ(config("FINANCE", "KontoDiverses"), QStringLiteral("8200"));
    // The file keeps the decimal comma, while the global and the colour object hold the number
    // 7.5.
    EXPECT_EQ(config("FINANCE", "HalfSteuerSatz"), QStringLiteral("7,5"));
    EXPECT_EQ(config("FINANCE", "FullSteuerSatz"), QStringLiteral("99"));
    EXPECT_EQ(config("PRESSE", "VMPInstalled"), QStringLiteral("1"));
    EXPECT_EQ(config("PRESSE", "EHASTRA"), QStringLiteral("123456"));
    EXPECT_EQ(config("PRESSE", "FullSteuer"), QStringLiteral("5"));
    EXPECT_EQ(config("AUTODRUCK", "WarenGruppe"), QStringLiteral("Kein Ticketdruck"));
    EXPECT_EQ(platform::ini::ReadProfileString(QStringLiteral("GLOBAL"), QStringLiteral("ShowDlg"), firmenIni()),
              QStringLiteral("0"));
    // The password field was not touched, so the mask in it must not have become the new password:
    // "alt" still has to match.
    const QString pwd = ProtectionPassword::ReadStored(gDatabasePath);
    EXPECT_TRUE(pwd.startsWith(QLatin1String(ProtectionPassword::Constants::Prefix)));
    EXPECT_TRUE(ProtectionPassword::Matches(pwd, QStringLiteral("alt")));
    // Globals and the colour object act at once.
    EXPECT_EQ(gBerichtToEMail, QStringLiteral("chef@laden.de"));
    EXPECT_EQ(gKontoDiverses, QStringLiteral("8200"));
    EXPECT_FALSE(gShowFirmenDlg);
    EXPECT_TRUE(gTSEDefaultBelegFormular);
    EXPECT_EQ(gPresseFullSteuer, 5);
    EXPECT_EQ(gHalfSteuerSatz, 7.5);
    EXPECT_EQ(gColor->Color(), VyxUtils::csRed);
    // The colour object holds its own copy of the two rates, so a save has to update it besides
    // the globals.
    EXPECT_EQ(gColor->HalfSteuerSatz(), 7.5);
    EXPECT_EQ(gColor->FullSteuerSatz(), 99.0);
    // The company row.
    EXPECT_TRUE(flag(QStringLiteral("DatevActive")));
    EXPECT_EQ(column(QStringLiteral("DatevKonto")), QStringLiteral("1776"));
    EXPECT_FALSE(flag(QStringLiteral("GS_MZ")));
    EXPECT_EQ(number(QStringLiteral("GS_SteuerSatz")), 0.5);
    EXPECT_EQ(column(QStringLiteral("DR_SoapUrl")), QStringLiteral("https://belege.example/api/"));
    EXPECT_EQ(column(QStringLiteral("DR_VertragNr")), QStringLiteral("0815"));
    EXPECT_FALSE(flag(QStringLiteral("DR_SendZusatz")));
    // The receipt password must not be in the row as typed. It is checked twice: it has the
    // protected form, and revealing it gives back the text entered.
    const QString storedPwd = column(QStringLiteral("DR_LoginPWD"));
    EXPECT_TRUE(InstallationSecret::IsProtected(storedPwd));
    EXPECT_EQ(InstallationSecret::Reveal(storedPwd), QStringLiteral("Service!2024"));
    // One row for the whole save, however many settings have changed.
    EXPECT_EQ(protokoll(), QStringList{QStringLiteral("Programmeinstellungen|Datensatzänderung|Es wurden Änderungen in "
                                                      "den Programmeinstellungen vorgenommen")});

    // The start-up reads back what was saved.
    gKontoDiverses.clear();
    gHalfSteuerSatz = 0;
    gAskPLZ = false;
    gEHASTRA.clear();
    // Wiped like the globals around it, so the values expected below can only come from the files.
    gColor->setColor(0);
    mdlDezuzorurodu50::LoadFinanceConfig();
    mdlDezuzorurodu50::LoadGlobalConfig();
    EXPECT_EQ(gKontoDiverses, QStringLiteral("8200"));
    EXPECT_EQ(gHalfSteuerSatz, 7.5);
    EXPECT_TRUE(gAskPLZ);
    EXPECT_EQ(gEHASTRA, QStringLiteral("123456"));
    EXPECT_EQ(gColor->Color(), VyxUtils::csRed);
}

// Saves under the RKSV after changing only the voucher settings. Keys missing from the file are
// written all the same, and what belongs to the TSE stays untouched.
TEST_F(ProgrammSettingTest, SaveWithoutChangesWritesEveryKeyAndOneProtocolRow)
{
    // Writing no value removes the key. The "0" found after the save therefore was written by the
    // save.
    platform::ini::WriteProfileString(QStringLiteral("GLOBAL"), QStringLiteral("AskPLZ"), std::nullopt, configIni());
    gRKSVActive = true;
    gTSEActive = false;
    // Read before the save, to show afterwards that the digital receipt's address was left alone.
    const QString url = column(QStringLiteral("DR_SoapUrl"));
    auto form = open();
    option(form.get(), 1)->setChecked(true);
    edit(form.get(), "sevGSSteuerSatz")->setText(QStringLiteral("16")); // multi-purpose: stored as 0
    vyxtest::click(form.get(), QStringLiteral("cmdOK"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(config("GLOBAL", "AskPLZ"), QStringLiteral("0"));
    EXPECT_EQ(config("GLOBAL", "TSEDefaultBelegFormular"), QString()); // not under the RKSV
    EXPECT_EQ(column(QStringLiteral("DR_SoapUrl")), url);
    EXPECT_TRUE(flag(QStringLiteral("GS_MZ")));
    EXPECT_EQ(number(QStringLiteral("GS_SteuerSatz")), 0.0);
    EXPECT_EQ(protokoll().size(), 1);
}

// Each case starts from a given entry in Def.ini, leaves or changes the password field, saves, and
// then tests which password opens.
TEST_F(ProgrammSettingTest, PasswordMaskKeepsRemovesOrReplaces)
{
    struct Case
    {
        const char *name;
        QString stored;                     // Def.ini before
        std::optional<QString> typed;       // nothing: the field is left as it is
        QString opens;                      // a password that opens afterwards
        QString refused;                    // one that no longer does ("" skips)
        bool protectedAfter;
    };
    // Hashed once and kept, so that the case without a change can compare the stored text exactly.
    const QString hashedAlt = ProtectionPassword::Hash(QStringLiteral("alt"));
    // The plain "alt" of the fourth case is not retyped and still ends up hashed, with the same
    // password opening it. In the last case the blanks at both ends belong to the password:
    // without them it must not match.
    const Case cases[] = {
        {"left as it is", hashedAlt, std::nullopt, QStringLiteral("alt"), QStringLiteral("neu"), true},
        {"emptied", hashedAlt, QString(), QString(), QString(), false},
        {"typed anew", hashedAlt, QStringLiteral("neu"), QStringLiteral("neu"), QStringLiteral("alt"), true},
        {"an older plain one kept", QStringLiteral("alt"), std::nullopt, QStringLiteral("alt"), QStringLiteral("neu"),
         true},
        {"blanks count", QString(), QStringLiteral(" mit Blank "), QStringLiteral(" mit Blank "),
         QStringLiteral("mit Blank"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Goes straight to the INI file, because ProtectionPassword::Write could not be relied on
        // to leave a plain entry there.
        platform::ini::WriteProfileString(QStringLiteral("GLOBAL"), QStringLiteral("PWD"), c.stored, defIni());
        auto form = open();
        if (c.typed) {
            // Clears the mask first, so the new text does not join it. For the case "emptied" both
            // calls set an empty text.
            edit(form.get(), "sevPWD")->setText(QString());
            edit(form.get(), "sevPWD")->setText(*c.typed);
        }
        vyxtest::click(form.get(), QStringLiteral("cmdOK"));
        ASSERT_FALSE(form->isVisible());
        const QString stored = ProtectionPassword::ReadStored(gDatabasePath);
        EXPECT_EQ(ProtectionPassword::IsSet(stored), c.protectedAfter);
        // Without protection there is no stored text to match, so the round ends here.
        if (!c.protectedAfter)
            continue;
        EXPECT_TRUE(stored.startsWith(QLatin1String(ProtectionPassword::Constants::Prefix))); // never in the clear
        EXPECT_TRUE(ProtectionPassword::Matches(stored, c.opens));
        if (!c.refused.isEmpty()) {
            EXPECT_FALSE(ProtectionPassword::Matches(stored, c.refused));
        }
        // An untouched hash has to stay the same to the last character, which also shows that the
        // mask was not hashed in its place.
        if (!c.typed && c.stored == hashedAlt) {
            EXPECT_EQ(stored, hashedAlt);
        }
    }
}

// Lets the company row change between opening and saving, so that the update fails. The error is
// reported, the form stays open, and the other station's value wins.
TEST_F(ProgrammSettingTest, FailedRowUpdateCancelsTheRowChangeAndStaysOpen)
{
    auto form = open();
    // Another station sets its own account meanwhile: this save must not overwrite it.
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevKonto=1234;"));
    const QString konto = QStringLiteral("1234");
    edit(form.get(), "sevDatevKontoNr")->setText(QStringLiteral("4711"));
    dialogs.expectMessage(QStringLiteral("frmProgrammSetting.cmdOK_Click"), platform::ui::vbOK);
    vyxtest::click(form.get(), QStringLiteral("cmdOK"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(gSettingsSaved);
    // No edit may be left pending on the shared recordset, or the refused value could still be
    // written later by another user of it.
    EXPECT_EQ(gFirmenDaten->EditMode(), ado::adEditNone);
    EXPECT_EQ(column(QStringLiteral("DatevKonto")), konto);
    // The protocol row belongs to a completed save only.
    EXPECT_TRUE(protokoll().isEmpty());
}

// Moves the focus from field to field and checks whether the touch button shows, which input
// dialog a field asks for, and that the entered value arrives in the field.
TEST_F(ProgrammSettingTest, TouchInputOnTheThirteenFields)
{
    auto keyboard = std::make_shared<commontest::FakeKelvane>();
    // Set before the form is opened. The test keeps its own pointer to the fake, to read which
    // dialogs were asked for.
    gKelvane = keyboard;
    auto form = open();
    auto *button = vyxtest::control<platform::ui::Button>(form.get(), QStringLiteral("cmdKelvane"));
    struct Case
    {
        int tab;
        const char *field;
        const char *dialog; // nullptr: no touch input
        bool decimal;
    };
    // Only the two tax rates ask for a decimal key; the press code and the press tax code take
    // whole digits. The two fields without a dialog have to hide the button again.
    const Case cases[] = {
        {1, "sevEMail", "ShowTextDialog", false},
        {2, "sevKontoDiverses", "ShowTextDialog", false},
        {2, "sevVollerSteuersatz", "ShowNumericDialog", true},
        {2, "sevHalberSteuersatz", "ShowNumericDialog", true},
        {3, "sevEHASTRA", "ShowTextDialog", false},
        {3, "sevPresseCode", "ShowNumericDialog", false},
        {3, "sevPresseHalberSteuersatz", "ShowNumericDialog", false},
        {3, "sevPresseCodeExt", nullptr, false},
        {6, "sevDR_LoginEMail", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // Takes the focus away from the field of the round before, so that the SetFocus below is a
        // real change of focus.
        vyxtest::control<QWidget>(form.get(), QStringLiteral("cmdOK"))->setFocus();
        // A field on a page that is not in front cannot take the focus, so its tab is chosen
        // first.
        strip(form.get())->setSelectedItem(c.tab);
        CaptionEdit *field = edit(form.get(), c.field);
        field->SetFocus();
        QApplication::processEvents();
        EXPECT_EQ(button->isVisible(), c.dialog != nullptr);
        // The record is emptied in each round, so the list compared below holds only the dialog of
        // this field.
        keyboard->dialogs.clear();
        keyboard->entered = ado::Variant(QStringLiteral("12"));
        // Raises the field's request for input directly; the fake answers it with the 12 prepared
        // above.
        emit field->InputRequest(0, 0);
        if (!c.dialog) {
            EXPECT_TRUE(keyboard->dialogs.isEmpty());
            continue;
        }
        EXPECT_EQ(keyboard->dialogs, QStringList{QString::fromLatin1(c.dialog)});
        EXPECT_EQ(keyboard->decimalVisible, c.decimal);
        EXPECT_EQ(field->value().toDouble(), 12.0);
    }
    // A click on a check box's label hides the button.
    strip(form.get())->setSelectedItem(1);
    edit(form.get(), "sevEMail")->SetFocus();
    QApplication::processEvents();
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(qobject_cast<QWidget *>(platform::ui::FindControl(form.get(), QStringLiteral("lblBezeichnung"), 5)),
                      Qt::LeftButton);
    EXPECT_FALSE(button->isVisible());

    // With no touch keyboard set, a newly opened form must not show the button even while a text
    // field has the focus.
    gKelvane.reset();
    auto plain = open();
    edit(plain.get(), "sevEMail")->SetFocus();
    QApplication::processEvents();
    EXPECT_FALSE(vyxtest::control<QWidget>(plain.get(), QStringLiteral("cmdKelvane"))->isVisible());
}

// Clicks the web site button once with success and once with a failure, then compares the DATEV
// account button with the registered modules.
TEST_F(ProgrammSettingTest, WebSiteButtonAndDatevButton)
{
    // Stands in for the system while it exists and records the address, so no browser is started.
    // It has to be there before the click.
    vyxtest::RecordingSystem system;
    auto form = open();
    auto *site = vyxtest::control<platform::ui::Button>(form.get(), QStringLiteral("cmdDR_OpenWebSite"));
    EXPECT_EQ(site->caption(), frmProgrammSetting::DigitalReceiptWebSite());
    site->click();
    // Guards the access to the first entry in the lines below.
    ASSERT_EQ(system.opened().size(), 1u);
    EXPECT_EQ(system.opened()[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(system.opened()[0].host(), frmProgrammSetting::DigitalReceiptWebSite());

    // From here on opening fails. The click has to end in an error report, and the form stays
    // open.
    system.setOpenResult(false);
    dialogs.expectMessage(QStringLiteral("frmProgrammSetting.cmdDR_OpenWebSite_Click"), platform::ui::vbOK);
    site->click();
    EXPECT_TRUE(form->isVisible());

    // The DATEV account button shows only once the account table's window is there (on its
    // tab page, which need not be the one in front).
    const bool registered = ModuleDispatch::IsRegistered(QStringLiteral("DATEVKONTEN"));
    // Compares with the registration itself instead of a fixed answer, so the check holds with and
    // without a line for the account table.
    EXPECT_EQ(!vyxtest::control<QWidget>(form.get(), QStringLiteral("cmdDatevKonten"))->isHidden(), registered);
}

} // namespace
