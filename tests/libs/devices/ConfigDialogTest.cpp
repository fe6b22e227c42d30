/*
 * Opens the configuration dialog as the host does and works its controls by name, then checks the
 * lists, the layout, the ini file and the live devices. The fixture loads the configuration first,
 * and withDialog hands the open dialog to a callback while the modal call is running. Checks on
 * controls therefore belong inside the callback, checks on the saved file or the devices may
 * follow it. Message boxes and file dialogs are answered from a queue, so each expected one must
 * be announced before the click or choice that raises it. Serial devices are played by pseudo
 * terminals registered under a port number.
 */
#include "DeviceFixture.h"

#include <CCashDraw.h>
#include <CLineDisplay.h>
#include <CPrinter.h>
#include <CTerminal.h>
#include <content/CArtikel.h>
#include <content/EndBeleg.h>
#include <content/Kassenbon.h>
#include <frmObjects.h>

#include "LineDisplaySimulator.h"
#include "ModalDriver.h"
#include "ReceiptPrinterSimulator.h"
#include "WholeWidgets.h"

#include <AtomicFile_p.h>
#include <Button.h>
#include <CaptionEdit.h>
#include <InstallationSecret.h>
#include <ProfileString.h>
#include <RecordingEngine.h>
#include <TabStrip.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <cerrno>

using namespace devicetest;
using namespace VyxOposDllExt;
using platform::ui::CaptionEdit;

namespace {

// Title of the boxes raised by saving and by the device tests; the port check and the designer
// button use titles of their own.
const QString System = QStringLiteral("Systemmeldung...");

// The configuration dialog, opened the way the host opens it and driven by its controls.
class ConfigDialogTest : public DeviceTest
{
protected:
    // As at the program's start, the configuration is loaded before the dialog opens.
    ConfigDialogTest() { load(); }

    // Opens the dialog, runs drive on it and closes it with "A&bbrechen" unless drive closed
    // it (with "&Speichern").
    void withDialog(const std::function<void(QWidget *)> &drive, bool cancel = true)
    {
        // Turns true only after drive has returned, so a dialog that never opened fails the test
        // instead of passing with no check made.
        bool driven = false;
        // Must be registered before ShowConfigDialog: that call is modal and comes back only when
        // the dialog has closed, which is the callback's doing.
        vyxtest::whenModalOpens([&](QWidget *dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("frmConfigDlg"));
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Konfiguration"));
            // The helpers below look their controls up in m_dialog, so it has to be set before
            // drive runs.
            m_dialog = dialog;
            drive(dialog);
            driven = true;
            // With cancel false nothing here ends the modal call, so drive has to close the dialog
            // itself.
            if (cancel && dialog->isVisible())
                vyxtest::click(dialog, QStringLiteral("cmdCancel"));
        });
        app->ShowConfigDialog();
        EXPECT_TRUE(driven);
        // The helpers work only while the dialog is open; the pointer is not kept beyond that.
        m_dialog = nullptr;
    }

    CaptionEdit *field(const char *name) const { return vyxtest::control<CaptionEdit>(m_dialog, QString::fromLatin1(name)); }
    QStringList entries(const char *name) const
    {
        QStringList list;
        // A control that is missing under this name gives an empty list, which the comparison in
        // the test then reports, instead of a crash.
        CaptionEdit *f = field(name);
        for (int i = 0; f && i < f->ListCount(); ++i)
            list << f->List(i);
        return list;
    }
    // Selects by index, which sets off the dialog's own reaction to a change, so the layout
    // follows as it does for a user. An entry that is not in the list fails the assertion, but
    // this leaves only the helper: the test carries on with the old selection.
    void choose(const char *name, const QString &entry) const
    {
        CaptionEdit *f = field(name);
        ASSERT_GE(f->FindItem(entry), 0) << name << " has no " << entry.toStdString();
        f->setListIndex(f->FindItem(entry));
    }
    bool shown(const char *name) const
    {
        const QWidget *w = vyxtest::control(m_dialog, QString::fromLatin1(name));
        // isHidden asks whether the control itself was hidden, whereas isVisible would also be
        // false for a field on a tab that is not in front. The layout test needs this, since it
        // looks at all four tabs without turning the page. A name without a control counts as not
        // shown.
        return w && !w->isHidden();
    }
    // Which of the named controls are shown.
    QStringList shownOf(const QStringList &names) const
    {
        // The result keeps the order of the names passed in, so an expected list must follow that
        // order too.
        QStringList result;
        for (const QString &name : names)
            if (shown(name.toLatin1().constData()))
                result << name;
        return result;
    }
    // Tabs count from 1: printer, drawer, display, terminal.
    void page(int index) const { vyxtest::control<platform::ui::TabStrip>(m_dialog, QStringLiteral("sevRegister"))->setSelectedItem(index); }
    void test() const { vyxtest::click(m_dialog, QStringLiteral("cmdTest")); }
    QString label(const char *name) const { return vyxtest::control<QLabel>(m_dialog, QString::fromLatin1(name))->text(); }

    QWidget *m_dialog = nullptr;
};

// The type list sevPrinterName is left out, because it stays shown even for a switched-off
// printer.
const QStringList PrinterFields = {"sevPrinterPort",   "sevPrinterWindowsPrinter", "sevPrinterBaud", "sevPrinterBONBreite",
                                   "sevPrinterByte",   "sevPrinterParity",         "sevPrinterStop", "sevPrinterLine1",
                                   "sevPrinterLine2",  "sevBelegName",             "cmdPrinterBonSetup"};
// The line settings appear and vanish together: shown for a COM port, hidden for a parallel port
// or a file.
const QStringList Serial = {"sevPrinterBaud", "sevPrinterByte", "sevPrinterParity", "sevPrinterStop"};

} // namespace

// The type lists: the fixed entries, then the section names of the definition files (a
// line that begins with "[" and ends with "]") or, for the terminal, every line.
TEST_F(ConfigDialogTest, TypeListsFollowTheDefinitionFiles)
{
    // Two of these headings must not count: the one for Modell B begins with a blank and the one
    // for Modell C ends with one. In the last heading the inner brackets are dropped as well as
    // the outer ones, so "[Mod[ell] D]" is offered as "Modell D".
    writeDefinition(QStringLiteral("Printers.ini"), "[Modell A]\r\nRecLineChar=40\r\n [Modell B]\r\n[Modell C] \r\n[Mod[ell] D]\r\n");
    // A missing definition file is no error; the drawer list then holds just its two fixed
    // entries.
    QFile::remove(definitions() + QStringLiteral("CashDrawer.ini"));
    // Three lines give three entries after "Deaktiviert": the empty line becomes an empty entry
    // and the last one keeps its brackets, as no heading rule applies to this file.
    writeDefinition(QStringLiteral("Terminal.ini"), "ZVT-Terminal (RS-232)\r\n\r\n[Terminal B]\r\n");
    withDialog([&](QWidget *) {
        EXPECT_EQ(entries("sevPrinterName"),
                  (QStringList{"Deaktiviert", "Installierter Drucker", "Modell A", "Modell D"}));
        EXPECT_EQ(entries("sevCashName"), (QStringList{"Deaktiviert", "\u00dcber BON Drucker"}));
        EXPECT_EQ(entries("sevDisplayName"), (QStringList{"Deaktiviert", "Vyx Group\u00ae Generic (2 x 20 Zeichen)",
                                                          "Kundendisplay (2 x 20 Zeichen)",
                                                          "Kundendisplay am BON Drucker (2 x 20 Zeichen)"}));
        EXPECT_EQ(entries("sevTerminalName"), (QStringList{"Deaktiviert", "ZVT-Terminal (RS-232)", "", "[Terminal B]"}));
        // Fourteen ports and the closing entry that asks for a file. A file chosen there is put in
        // front of that entry, at index 14.
        EXPECT_EQ(entries("sevPrinterPort").size(), 15);
        EXPECT_EQ(entries("sevPrinterPort").last(), QStringLiteral("Datei..."));
        EXPECT_EQ(entries("sevCashPort").last(), QStringLiteral("Datei..."));
        EXPECT_EQ(entries("sevPrinterBaud").last(), QStringLiteral("115200"));
        // The drawer's rates end lower than the printer's, which is why a stored 57600 finds no
        // entry when the settings are loaded.
        EXPECT_EQ(entries("sevCashBaud").last(), QStringLiteral("38400"));
        EXPECT_EQ(entries("sevDisplayPort").first(), QStringLiteral("Com1:"));
        EXPECT_EQ(entries("sevTerminalPort").size(), 10);
        EXPECT_EQ(entries("sevPrinterWindowsPrinter"), (QStringList{"Bondrucker", "Etiketten"}));
        EXPECT_EQ(entries("sevPrinterParity"), (QStringList{"0", "1"}));
        EXPECT_EQ(entries("sevPrinterStop"), (QStringList{"0", "1", "2"}));
        EXPECT_EQ(label("lblVersion"), QStringLiteral("Vyx Group\u00ae OPOS Library Ext Ver 6.0.0"));
    });

    // In RKSV mode every type is offered, the models too: their receipts carry the RKSV data;
    // in the publisher mode the template printer is not offered.
    app->setRSVK_Active(true);
    // The flags are changed between two dialogs because the lists are checked as they stand on
    // opening.
    withDialog([&](QWidget *) {
        EXPECT_EQ(entries("sevPrinterName"),
                  (QStringList{"Deaktiviert", "Installierter Drucker", "Modell A", "Modell D"}));
    });
    app->setRSVK_Active(false);
    app->Printer()->setUseVerlagModus(true);
    withDialog([&](QWidget *) {
        EXPECT_EQ(entries("sevPrinterName"), (QStringList{"Deaktiviert", "Modell A", "Modell D"}));
        choose("sevPrinterName", QStringLiteral("Modell A"));
        EXPECT_TRUE(shown("sevPrinterPort"));
        EXPECT_FALSE(shown("sevPrinterWindowsPrinter"));
        EXPECT_FALSE(shown("sevBelegName"));
    });
}

// The fields shown follow the type and the port chosen, whichever was chosen last.
TEST_F(ConfigDialogTest, TheLayoutRules)
{
    // This flag is off in a new object; without it the template list and its button would be
    // missing from the expectations for the installed printer.
    app->setShowTemplateSetup(true);
    withDialog([&](QWidget *) {
        // A switched-off device shows its type alone.
        EXPECT_EQ(shownOf(PrinterFields), QStringList{});
        EXPECT_EQ(shownOf({"sevCashPort", "sevCashBaud"}), QStringList{});
        EXPECT_EQ(shownOf({"sevDisplayPort", "sevDisplayLine1", "sevDisplayLine2"}), QStringList{});
        EXPECT_EQ(shownOf({"sevTerminalPort", "sevTerminalPassword", "sevTerminalWKZ", "imgInfoTerminal",
                           "lblTerminalInfo", "chkTerminalProtokoll", "lblTerminalProtokoll"}),
                  QStringList{});

        choose("sevPrinterName", QStringLiteral("Installierter Drucker"));
        // This type prints through a queue, so the queue list takes the place of the port and its
        // line settings.
        EXPECT_EQ(shownOf(PrinterFields), (QStringList{"sevPrinterWindowsPrinter", "sevPrinterLine1", "sevPrinterLine2",
                                                       "sevBelegName", "cmdPrinterBonSetup"}));
        // "Gutschein" is in the list because ShowTemplateGutschein is on from the start; the case
        // at the end of this test switches it off.
        EXPECT_EQ(entries("sevBelegName"), (QStringList{"Kassenbon", "Kassenabschluss", "Gutschein"}));
        EXPECT_EQ(field("sevBelegName")->text(), QStringLiteral("Kassenbon"));

        choose("sevPrinterName", QStringLiteral("Thermodrucker 80 mm (48 Zeichen)"));
        // A parallel port has no baud rate, data bits, parity or stop bits, so only the port and
        // the two text lines remain.
        choose("sevPrinterPort", QStringLiteral("Lpt3:"));
        EXPECT_EQ(shownOf(PrinterFields), (QStringList{"sevPrinterPort", "sevPrinterLine1", "sevPrinterLine2"}));
        choose("sevPrinterPort", QStringLiteral("Com1:"));
        EXPECT_EQ(shownOf(Serial), Serial);
        choose("sevPrinterName", QStringLiteral("Thermodrucker 58 mm (32 Zeichen)"));
        EXPECT_EQ(shownOf(Serial), Serial) << "the type rule looks at the port chosen";
        choose("sevPrinterPort", QStringLiteral("Lpt4:"));
        EXPECT_EQ(shownOf(Serial), QStringList{});
        choose("sevPrinterName", QStringLiteral("Deaktiviert"));
        // The selection also works on a hidden list. The reaction to the port must look at the
        // type as well, or the four line settings would come back for a printer that is switched
        // off.
        choose("sevPrinterPort", QStringLiteral("Com2:"));
        EXPECT_EQ(shownOf(Serial), QStringList{}) << "a port shows the line only for a model";

        const QStringList cash = {"sevCashPort", "sevCashBaud", "sevCashByte", "sevCashParity", "sevCashStop"};
        choose("sevCashName", QStringLiteral("Kassenlade (Pin 2)"));
        choose("sevCashPort", QStringLiteral("Lpt1:"));
        EXPECT_EQ(shownOf(cash), QStringList{"sevCashPort"});
        // Unlike the printer's, the drawer's type rule does not look at the port: Lpt1: is still
        // chosen here, yet the baud rate and the other line settings return.
        choose("sevCashName", QStringLiteral("Kassenlade (Pin 5)"));
        EXPECT_EQ(shownOf(cash), cash) << "another model shows the line until the port changes";
        // A drawer on the receipt printer has no port of its own, so even the port list goes.
        choose("sevCashName", QStringLiteral("\u00dcber BON Drucker"));
        EXPECT_EQ(shownOf(cash), QStringList{});

        choose("sevDisplayName", QStringLiteral("Vyx Group\u00ae Generic (2 x 20 Zeichen)"));
        EXPECT_EQ(shownOf({"sevDisplayPort", "sevDisplayBaud", "sevDisplayLine1", "sevDisplayLine2"}),
                  (QStringList{"sevDisplayPort", "sevDisplayBaud", "sevDisplayLine1", "sevDisplayLine2"}));

        choose("sevTerminalName", QStringLiteral("ZVT-Terminal (RS-232)"));
        EXPECT_TRUE(shown("sevTerminalPassword"));
        EXPECT_EQ(label("lblTerminalInfo"),
                  QStringLiteral("Klicken Sie auf Testen um die Funktionsfähigkeit Ihres EC-Terminals zu prüfen."));
        choose("sevTerminalName", QStringLiteral("Deaktiviert"));
        EXPECT_EQ(label("lblTerminalInfo"), QString());
    });

    // Without the template set-up the list and its button stay hidden; in RKSV mode the list
    // ends with the four special receipts.
    app->setShowTemplateSetup(false);
    withDialog([&](QWidget *) {
        choose("sevPrinterName", QStringLiteral("Installierter Drucker"));
        EXPECT_FALSE(shown("sevBelegName"));
        EXPECT_FALSE(shown("cmdPrinterBonSetup"));
    });
    app->setShowTemplateSetup(true);
    // Two independent flags change together: one takes "Gutschein" away, the other appends four
    // receipts to the two that remain, which makes six entries.
    app->setShowTemplateGutschein(false);
    app->setRSVK_Active(true);
    withDialog([&](QWidget *) {
        choose("sevPrinterName", QStringLiteral("Installierter Drucker"));
        EXPECT_EQ(entries("sevBelegName"), (QStringList{"Kassenbon", "Kassenabschluss", "Startbeleg", "Monatsbeleg",
                                                        "Jahresbeleg", "EndBeleg"}));
    });
}

// The newcomer's devices: a receipt printer on a file, the drawer on the printer, a display and
// a card terminal on a port that does not exist. Every tab shows its texts and fields whole at
// the dialog's size and at its least.
TEST_F(ConfigDialogTest, EveryTabShowsItsTextsWholeAtItsSizeAndAtItsLeast)
{
    withDialog([&](QWidget *dialog) {
        // The devices are switched on first, since a tab of a switched-off device shows little
        // more than its type. Com1: is taken for the printer because a serial port brings its line
        // settings into view too.
        choose("sevPrinterName", QStringLiteral("Thermodrucker 80 mm (48 Zeichen)"));
        choose("sevPrinterPort", QStringLiteral("Com1:"));
        choose("sevCashName", QStringLiteral("\u00dcber BON Drucker"));
        choose("sevDisplayName", QStringLiteral("Vyx Group\u00ae Generic (2 x 20 Zeichen)"));
        choose("sevTerminalName", QStringLiteral("ZVT-Terminal (RS-232)"));
        auto *tabs = vyxtest::control<platform::ui::TabStrip>(dialog, QStringLiteral("sevRegister"));
        // A fatal failure returns from this lambda alone, so withDialog still goes on to close the
        // dialog.
        ASSERT_NE(tabs, nullptr);
        for (const char *tab : {"BonDrucker", "Kassenlade", "Display", "Terminal"}) {
            // The tab is picked by its key here, not by its number as in page.
            tabs->setSelectedItem(QString::fromLatin1(tab));
            // Lets the page change and its layout take effect before anything is measured;
            // otherwise the sizes could still be those of the tab before.
            QApplication::processEvents();
            vyxtest::ExpectTextsWholeAtSizeAndLeast(dialog, dialog->size(), std::string("devices ") + tab);
        }
    });
}

// The dialog opens with what the devices hold; stored values that match no entry leave the
// list without a selection.
TEST_F(ConfigDialogTest, LoadingTheDevicesSettings)
{
    writeConfig("[BonDrucker]\r\nType=Installierter Windows Drucker\r\nWinPrinter=etiketten\r\nSchlussText1=Danke\r\n"
                "[CashDrawer]\r\nType=Kassenlade (Pin 2)\r\nPort=Lpt2:\r\nBaud=57600\r\n"
                "[CostumerDisplay]\r\nType=Altes Display\r\nPort=Com3:\r\nTextLine1=Hallo\r\n"
                "[EC-Terminal]\r\nType=ZVT-Terminal (RS-232)\r\nPort=Com2:\r\nPWD=" + InstallationSecret::Protect("123456").toUtf8()
                + "\r\nWKZ=978\r\nProtokollActive=1\r\n");
    // The fixture has loaded once already, before this file was written. The dialog shows what the
    // devices hold, so without a second load it would show the defaults.
    load();
    withDialog([&](QWidget *dialog) {
        // The file stores "Installierter Windows Drucker" while the list offers "Installierter
        // Drucker", so the stored type is mapped to its entry when the dialog opens.
        EXPECT_EQ(field("sevPrinterName")->text(), QStringLiteral("Installierter Drucker"));
        // The file says "etiketten": the list finds the queue without regard to letter case and
        // shows the queue's own spelling. The drawer pulse through a queue is stricter and wants
        // the exact name.
        EXPECT_EQ(field("sevPrinterWindowsPrinter")->text(), QStringLiteral("Etiketten"));
        EXPECT_EQ(field("sevPrinterLine1")->text(), QStringLiteral("Danke"));
        EXPECT_EQ(field("sevPrinterBONBreite")->text(), QStringLiteral("72"));
        // The width is filled in although its field stays hidden; a save writes it as BONWidth all
        // the same.
        EXPECT_FALSE(shown("sevPrinterBONBreite"));
        EXPECT_EQ(field("sevCashPort")->text(), QStringLiteral("Lpt2:"));
        EXPECT_EQ(field("sevCashBaud")->listIndex(), -1) << "57600 is not offered";
        EXPECT_EQ(field("sevDisplayName")->listIndex(), -1);
        EXPECT_TRUE(shown("sevDisplayPort")) << "no selection: the model layout";
        EXPECT_EQ(field("sevDisplayLine1")->text(), QStringLiteral("Hallo"));
        // The file holds the protected form; the field gets the digits in clear and merely masks
        // them on the screen.
        EXPECT_EQ(field("sevTerminalPassword")->text(), QStringLiteral("123456"));
        EXPECT_EQ(field("sevTerminalPassword")->passwordChar(), QStringLiteral("*"));
        EXPECT_EQ(field("sevTerminalPassword")->allowedChars(), QStringLiteral("0123456789"));
        EXPECT_EQ(field("sevTerminalPassword")->maxLength(), 6);
        EXPECT_EQ(field("sevTerminalWKZ")->text(), QStringLiteral("978"));
        EXPECT_TRUE(vyxtest::control<QCheckBox>(dialog, QStringLiteral("chkTerminalProtokoll"))->isChecked());
        EXPECT_EQ(vyxtest::control<platform::ui::TabStrip>(dialog, QStringLiteral("sevRegister"))->selectedItem()->index(), 1);
    });
}

// Saving writes all 29 keys at once, the password only protected, reloads the devices and
// closes; the label sections and DecimalFormat stay as they were.
TEST_F(ConfigDialogTest, SavingWritesEveryKeyInOneGo)
{
    // Neither key has a field in the dialog. They are the 2 added to the 29 in the count at the
    // end.
    writeConfig("[BonDrucker]\r\nDecimalFormat=#,##0.00\r\n[Bon]\r\nTotal=Summe\r\n");
    load();
    withDialog(
        [&](QWidget *dialog) {
            choose("sevPrinterName", QStringLiteral("Thermodrucker 80 mm (42 Zeichen)"));
            choose("sevPrinterPort", QStringLiteral("Com3:"));
            choose("sevPrinterBaud", QStringLiteral("19200"));
            field("sevPrinterLine1")->setText(QStringLiteral("Danke für Ihren Einkauf"));
            choose("sevCashName", QStringLiteral("\u00dcber BON Drucker"));
            choose("sevDisplayName", QStringLiteral("Kundendisplay (2 x 20 Zeichen)"));
            field("sevDisplayLine1")->setText(QStringLiteral("Willkommen"));
            choose("sevTerminalName", QStringLiteral("ZVT-Terminal (RS-232)"));
            choose("sevTerminalPort", QStringLiteral("Com5:"));
            field("sevTerminalPassword")->setText(QStringLiteral("482913"));
            vyxtest::control<QCheckBox>(dialog, QStringLiteral("chkTerminalProtokoll"))->setChecked(true);
            // Saving closes the dialog, so withDialog gets false and sends no cancel click of its
            // own.
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
            EXPECT_FALSE(dialog->isVisible());
        },
        false);
    // Reads back from the file and not from the devices, so these checks cover what reached the
    // disk.
    const auto key = [&](const char *section, const char *k) {
        return platform::ini::ReadProfileString(QString::fromLatin1(section), QString::fromLatin1(k), configFile());
    };
    EXPECT_EQ(key("BonDrucker", "Type"), QStringLiteral("Thermodrucker 80 mm (42 Zeichen)"));
    EXPECT_EQ(key("BonDrucker", "Port"), QStringLiteral("Com3:"));
    EXPECT_EQ(key("BonDrucker", "Baud"), QStringLiteral("19200"));
    // The chosen model prints through a port, so this queue field was hidden; its value is saved
    // nevertheless.
    EXPECT_EQ(key("BonDrucker", "WinPrinter"), QStringLiteral("Bondrucker"));
    EXPECT_EQ(key("BonDrucker", "BONWidth"), QStringLiteral("72"));
    EXPECT_EQ(key("BonDrucker", "DecimalFormat"), QStringLiteral("#,##0.00"));
    EXPECT_EQ(key("Bon", "Total"), QStringLiteral("Summe"));
    EXPECT_EQ(key("CashDrawer", "Type"), QStringLiteral("\u00dcber BON Drucker"));
    EXPECT_EQ(key("CashDrawer", "Port"), QStringLiteral("Lpt1:")) << "a drawer off the port keeps its values";
    EXPECT_EQ(key("CostumerDisplay", "TextLine1"), QStringLiteral("Willkommen"));
    EXPECT_EQ(key("EC-Terminal", "ProtokollActive"), QStringLiteral("1"));
    const QString pwd = key("EC-Terminal", "PWD");
    // Three checks belong together: the stored value is marked as protected, the digits stand
    // nowhere in the file, and revealing gives them back. The mark alone would not rule out a
    // clear copy elsewhere in the file.
    EXPECT_TRUE(InstallationSecret::IsProtected(pwd));
    EXPECT_FALSE(ReadFile(configFile()).contains("482913")) << "the password is never in clear";
    EXPECT_EQ(InstallationSecret::Reveal(pwd), QStringLiteral("482913"));
    // The test does not call load after saving, so the new values in the devices come from the
    // reload that the save does itself.
    EXPECT_EQ(app->Printer()->PrinterType(), QStringLiteral("Thermodrucker 80 mm (42 Zeichen)"));
    EXPECT_EQ(app->Terminal()->Password(), QStringLiteral("482913"));
    // Active only means that the type is not switched off. A port that cannot be opened neither
    // makes the save fail nor clears this state.
    EXPECT_TRUE(app->Terminal()->IsActive());
    EXPECT_FALSE(app->Terminal()->IsTerminalOpen()) << "COM5 holds no terminal";
    // All 29 device keys written.
    int count = 0;
    // Adds one for a line that holds an equals sign, however many it holds, so a protected
    // password with further ones still counts once. Section headings add nothing. The sum is 29
    // device keys plus DecimalFormat and Total, so 31.
    for (const QByteArray &line : ReadFile(configFile()).split('\n'))
        count += line.contains('=');
    EXPECT_EQ(count, 29 + 2);
}

// A save that cannot write leaves the file as it was, says why, and the dialog stays open.
TEST_F(ConfigDialogTest, ARefusedSaveLeavesTheFileAsItWas)
{
    writeConfig("[BonDrucker]\r\nType=Deaktiviert\r\n");
    const QByteArray before = ReadFile(configFile());
    // The rewrite does not reach the disk: its flush fails as on a full disk.
    platform::file::Internal::FailNextForTesting(platform::file::Internal::Step::Flush, ENOSPC);
    // The text given is matched as a part of the message: the name of the file also stands in it
    // and is checked separately below.
    dialogs.expectMessage(System, QStringLiteral("Die Gerätekonfiguration konnte nicht gespeichert werden."),
                          platform::ui::vbOK);
    withDialog([&](QWidget *dialog) {
        choose("sevPrinterName", QStringLiteral("Thermodrucker 80 mm (42 Zeichen)"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
        // The refused dialog is still open, so withDialog is left to end it with its cancel click.
        EXPECT_TRUE(dialog->isVisible());
    });
    // Compared byte for byte, so a file cut short or merely rewritten in another order would be
    // noticed.
    EXPECT_EQ(ReadFile(configFile()), before);
    EXPECT_EQ(dialogs.requests().back().style, int(platform::ui::vbOKOnly | platform::ui::vbInformation));
    EXPECT_TRUE(dialogs.requests().back().text.contains(QStringLiteral("OposConfig.ini")));
    EXPECT_EQ(app->Printer()->PrinterType(), QStringLiteral("Deaktiviert")) << "not reloaded";
}

// Each test refuses a switched-off device with its message; the printer, drawer and display
// tests check the port first.
TEST_F(ConfigDialogTest, TheTestsRefuseWhatTheyCannotTest)
{
    withDialog([&](QWidget *) {
        const char *refusals[] = {"Sie haben keinen Drucker ausgewählt.", "Sie haben keine Kassenlade ausgewählt.",
                                  "Sie haben kein Display ausgewählt.", "Sie haben kein EC-Terminal ausgewählt."};
        // The messages must stand in the order of the tabs: page 1 takes refusals[0], the
        // printer's, and page 4 takes refusals[3], the terminal's.
        for (int p = 1; p <= 4; ++p) {
            page(p);
            dialogs.expectMessage(System, QString::fromUtf8(refusals[p - 1]), platform::ui::vbOK);
            test();
            // The expectation carries no button and icon style, so the style is read from the last
            // request recorded.
            EXPECT_EQ(dialogs.requests().back().style, int(platform::ui::vbOKOnly | platform::ui::vbInformation));
        }
        const QString portMessage = QStringLiteral("Dieser Anschluss konnte nicht geöffnet werden.\n\nStellen Sie sicher, "
                                                   "dass dieser Anschluss existiert und nicht durch ein anderes Programm "
                                                   "exclusiv geöffnet ist.");
        page(1);
        choose("sevPrinterName", QStringLiteral("Thermodrucker 80 mm (48 Zeichen)"));
        choose("sevPrinterPort", QStringLiteral("Com7:"));
        dialogs.expectMessage(QStringLiteral("Anschluss nicht verfügbar..."), portMessage, platform::ui::vbOK);
        test();
        // The port is checked before the live printer is given the dialog's values, so a refusal
        // at this point leaves the device as it was.
        EXPECT_EQ(app->Printer()->PrinterType(), QStringLiteral("Deaktiviert")) << "nothing changed";
        page(2);
        choose("sevCashName", QStringLiteral("Kassenlade (Pin 2)"));
        choose("sevCashPort", QStringLiteral("Com8:"));
        dialogs.expectMessage(QStringLiteral("Anschluss nicht verfügbar..."), portMessage, platform::ui::vbOK);
        test();
        page(3);
        // No port is chosen, so the display's default Com1: is tried, which nothing serves yet.
        choose("sevDisplayName", QStringLiteral("Vyx Group\u00ae Generic (2 x 20 Zeichen)"));
        dialogs.expectMessage(QStringLiteral("Anschluss nicht verfügbar..."), portMessage, platform::ui::vbOK);
        test();
        // A port that opens as a file but takes no serial line: the display does not open.
        env.writeFile(QStringLiteral("kein-tty"), "");
        // Gives the name COM1 a path, so the same click now passes the port check and fails one
        // step later, when the display is opened.
        platform::ini::WriteProfileString(QStringLiteral("Ports"), QStringLiteral("COM1"), env.path(QStringLiteral("kein-tty")),
                                          env.path(QStringLiteral("commonappdata/Vyx Group/Vyx Group Tessaro 6.0/Ports.ini")));
        dialogs.expectMessage(System, QStringLiteral("Display konnte nicht geöffnet werden."), platform::ui::vbOK);
        test();
        // This time the port check passed, so the display has already taken over the dialog's type
        // although it did not open.
        EXPECT_EQ(app->Display()->DisplayType(), QStringLiteral("Vyx Group\u00ae Generic (2 x 20 Zeichen)"));
        // A failed test has to leave the button usable for the next try.
        EXPECT_TRUE(vyxtest::control<QWidget>(m_dialog, QStringLiteral("cmdTest"))->isEnabled());
    });
}

// The tests drive the live devices with the dialog's values: the sample receipt on the
// printer, the drawer through the printer, the idle texts centred on the display.
TEST_F(ConfigDialogTest, TheTestsDriveTheDevices)
{
    vyxtest::PseudoTerminal printerLine, displayLine;
    // The numbers make the pseudo terminals answer as Com2: and Com4:. They are registered before
    // the dialog opens, because its tests look for the port first.
    printerLine.registerAs(2);
    displayLine.registerAs(4);
    // The sample receipt begins with the company name of the live receipt object, so this text
    // identifies its first line.
    app->Printer()->Kassenbon()->setFirma1(QStringLiteral("Musterladen"));
    withDialog([&](QWidget *) {
        page(1);
        choose("sevPrinterName", QStringLiteral("Thermodrucker 58 mm (32 Zeichen)"));
        choose("sevPrinterPort", QStringLiteral("Com2:"));
        choose("sevPrinterBaud", QStringLiteral("38400"));
        field("sevPrinterLine1")->setText(QStringLiteral("Bis bald"));
        test();
        vyxtest::ReceiptPrinterSimulator printer;
        printer.feed(printerLine.readAvailable());
        EXPECT_TRUE(printer.styledLines().first().startsWith(QStringLiteral("[BH] ")));
        EXPECT_EQ(printer.lines().first().trimmed(), QStringLiteral("Musterladen"));
        // The closing line was typed into the dialog and never saved, so finding it on the receipt
        // shows that the test passes on the dialog's values and not those of the file.
        EXPECT_EQ(printer.lines().filter(QStringLiteral("Bis bald")).size(), 1);
        // Read from the line itself, which proves that the chosen rate reached the port and not
        // just the device object.
        EXPECT_EQ(printerLine.line().speed, 38400u);
        EXPECT_EQ(app->Printer()->Port(), QStringLiteral("Com2:"));

        // The drawer on the printer: the printer is inactive until the configuration is
        // loaded, so nothing opens.
        page(2);
        choose("sevCashName", QStringLiteral("\u00dcber BON Drucker"));
        test();
        // The read waits a while for one byte, since a look straight after the click might come
        // too early to prove silence.
        EXPECT_TRUE(printerLine.read(1, 200).isEmpty());
        // Type and port are still those the printer took over from the test on its own page, so
        // this flag is all that is missing for the pulse.
        app->Printer()->setIsActive(true);
        test();
        vyxtest::ReceiptPrinterSimulator drawer;
        drawer.feed(printerLine.read(7, 5000));
        EXPECT_EQ(drawer.drawerPulses(), QList<int>{0});

        page(3);
        choose("sevDisplayName", QStringLiteral("Kundendisplay (2 x 20 Zeichen)"));
        choose("sevDisplayPort", QStringLiteral("Com4:"));
        field("sevDisplayLine1")->setText(QStringLiteral(" Willkommen "));
        field("sevDisplayLine2")->setText(QStringLiteral("Grüß Gott"));
        test();
        vyxtest::LineDisplaySimulator screen;
        screen.feed(displayLine.readAvailable());
        // The text is trimmed and then centred on 20 columns: "Willkommen" has 10 characters, so 5
        // blanks go in front. The umlaut and the sharp s are replaced before centring: "Gruess
        // Gott" has 11 characters, and half of the remaining 9 is cut down to 4 blanks. Centring
        // the 9 characters typed would have given 5.
        EXPECT_EQ(screen.shown(), (QStringList{"     Willkommen", "    Gruess Gott"}));
        // The device keeps the trimmed text without the leading blanks; centring belongs to the
        // output alone.
        EXPECT_EQ(app->Display()->DisplayText1(), QStringLiteral("Willkommen"));
        // The test closes the display again and does not keep its port occupied.
        EXPECT_FALSE(app->Display()->IsOpen());
    });
    // Cancelling writes nothing.
    EXPECT_FALSE(QFile::exists(configFile()));
}

// A display switched off is never spoken to: neither saving nor testing another display
// sends anything to the port it names, where another device may stand.
TEST_F(ConfigDialogTest, ASwitchedOffDisplayIsNeverOpened)
{
    vyxtest::PseudoTerminal otherDevice, displayLine;
    // This terminal stands on Com1:, the very port that the switched-off display names, and
    // collects whatever is sent there by mistake.
    otherDevice.registerAs(1);
    displayLine.registerAs(4);
    writeConfig("[CostumerDisplay]\r\nType=Deaktiviert\r\nPort=Com1:\r\n");
    load();
    ASSERT_FALSE(app->Display()->IsActive());
    withDialog(
        [&](QWidget *dialog) {
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
            EXPECT_FALSE(dialog->isVisible());
        },
        false);
    // Saving reloads the devices, and that must not open the port of an inactive display.
    EXPECT_EQ(otherDevice.readAvailable(), QByteArray()) << "saving";
    withDialog([&](QWidget *) {
        page(3);
        choose("sevDisplayName", QStringLiteral("Kundendisplay (2 x 20 Zeichen)"));
        choose("sevDisplayPort", QStringLiteral("Com4:"));
        // The live display changes from Com1: to Com4: here. A farewell to the old port, such as
        // clearing the screen, would land on the other device.
        test();
    });
    EXPECT_EQ(otherDevice.readAvailable(), QByteArray()) << "testing another display";
    // Without this check, silence on Com1: could also mean that the button did nothing at all.
    EXPECT_FALSE(displayLine.readAvailable().isEmpty()) << "the display tested is spoken to";
}

// A file serves as the printer's port without Ports.ini: "Datei..." asks for it (a cancelled
// dialog keeps the port shown), the file stands in the list with no line settings, the test
// receipt is written into it, and it is saved and comes back into the list.
TEST_F(ConfigDialogTest, AFileIsAPort)
{
    const QString file = env.path(QStringLiteral("bon.txt"));
    app->Printer()->Kassenbon()->setFirma1(QStringLiteral("Musterladen"));
    withDialog(
        [&](QWidget *dialog) {
            page(1);
            choose("sevPrinterName", QStringLiteral("Thermodrucker 80 mm (48 Zeichen)"));
            choose("sevPrinterPort", QStringLiteral("Com1:"));
            // The answer is queued first because choosing the entry opens the file dialog at once.
            // No value means that the dialog is cancelled, and the list must then return to Com1:
            // with its line settings still shown.
            dialogs.expectSaveFile(std::nullopt);
            choose("sevPrinterPort", QStringLiteral("Datei..."));
            EXPECT_EQ(field("sevPrinterPort")->text(), QStringLiteral("Com1:"));
            EXPECT_EQ(shownOf(Serial), Serial);
            dialogs.expectSaveFile(file);
            choose("sevPrinterPort", QStringLiteral("Datei..."));
            EXPECT_EQ(field("sevPrinterPort")->text(), file);
            // "Datei..." stood at index 14 of 15 entries. The file takes that place and moves it
            // to 15, so the entry that asks for a file stays last.
            EXPECT_EQ(entries("sevPrinterPort").mid(14), (QStringList{file, QStringLiteral("Datei...")}));
            EXPECT_EQ(shownOf(Serial), QStringList{});
            test();
            vyxtest::ReceiptPrinterSimulator printer;
            // The file is read while the dialog is still open, so the receipt has to be written
            // out by the time the click returns.
            printer.feed(ReadFile(file));
            EXPECT_EQ(printer.lines().first().trimmed(), QStringLiteral("Musterladen"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        },
        false);
    EXPECT_EQ(platform::ini::ReadProfileString(QStringLiteral("BonDrucker"), QStringLiteral("Port"), configFile()), file);
    load();
    withDialog([&](QWidget *) {
        EXPECT_EQ(field("sevPrinterPort")->text(), file);
        // The saved path is no fixed entry and is put into the list again on opening: 15 and one
        // make 16. The drawer's list keeps its 15, as the file belongs to the printer alone.
        EXPECT_EQ(entries("sevPrinterPort").size(), 16);
        EXPECT_EQ(entries("sevCashPort").size(), 15);
    });
    // Both file dialog answers were used up; one left over would mean that a choice did not ask.
    EXPECT_EQ(dialogs.pending(), 0u);
}

// "Beleg einrichten" opens the designer on the template chosen, with its variables, unless
// the template is missing or its variables cannot be declared.
TEST_F(ConfigDialogTest, TheDesignerButton)
{
    auto recording = std::make_unique<vyxtest::RecordingEngine>();
    // Taken before the move, because the form owns the engine afterwards; the pointer is good only
    // while form lives.
    vyxtest::RecordingEngine *engine = recording.get();
    frmObjects form(std::move(recording));
    const std::shared_ptr<CPrinter> printer = app->Printer();
    printer->setObjectsForm(&form);
    // Creates the template and returns its full path. The file must exist, because the button
    // looks for it first; its content is not checked here.
    const auto templateFile = [&](const char *name) {
        env.writeFile(QStringLiteral("Formulare/") + QLatin1String(name), "{}");
        return env.path(QStringLiteral("Formulare/") + QLatin1String(name));
    };
    printer->setTemplateFilename_Kassenbon(templateFile("KassenbonTSE_WinPrinter.lst"));
    printer->setTemplateFilename_Gutschein(templateFile("Gutschein_WinPrinter.crd"));
    // No file is created under this name, which sets up the case of the missing template further
    // down.
    printer->setTemplateFilename_KassenAbschluss(env.path(QStringLiteral("Formulare/Fehlt.lst")));
    printer->setTemplateFilename_EndBeleg(templateFile("EndBeleg_AT.crd"));
    // The receipt needs at least this one article: without it the variables cannot be declared, as
    // the last case shows by removing it.
    auto line = printer->Kassenbon()->ArtikelAdd(QStringLiteral("1"));
    line->setArtikelname(QStringLiteral("Brot"));
    app->setShowTemplateSetup(true);
    app->setRSVK_Active(true);
    // In a new object this picture is null, so the test supplies one here and another for
    // EndBeleg. The pixels are left unset, as nothing checks them.
    app->setRSVK_DefaultQRCodePicture(QImage(8, 8, QImage::Format_RGB32));
    printer->EndBeleg()->setQRCodePicture(QImage(8, 8, QImage::Format_RGB32));
    const QString title = QStringLiteral("Vyx Group® OPOS Library Ext");
    withDialog([&](QWidget *dialog) {
        choose("sevPrinterName", QStringLiteral("Installierter Drucker"));
        // Pairs each entry with the one call the engine must record. The number in it is 2 for the
        // .lst template and 3 for the two .crd templates, and the path has to be that of the entry
        // chosen.
        const struct
        {
            const char *entry;
            QString call;
        } designs[] = {{"Kassenbon", "openDesigner(frmObjects, Design, 2, " + printer->TemplateFilename_Kassenbon() + ")"},
                       {"Gutschein", "openDesigner(frmObjects, Design, 3, " + printer->TemplateFilename_Gutschein() + ")"},
                       {"EndBeleg", "openDesigner(frmObjects, Design, 3, " + printer->TemplateFilename_EndBeleg() + ")"}};
        for (const auto &d : designs) {
            // Each round must see only its own calls, otherwise the second one would find two
            // designers opened.
            engine->calls.clear();
            choose("sevBelegName", QString::fromLatin1(d.entry));
            vyxtest::click(dialog, QStringLiteral("cmdPrinterBonSetup"));
            // Compared with a list of one, so a second opening fails just as a missing one does.
            EXPECT_EQ(engine->jobCalls().filter(QStringLiteral("openDesigner")), QStringList{d.call}) << d.entry;
            EXPECT_FALSE(engine->declarations().isEmpty()) << d.entry;
        }

        engine->calls.clear();
        choose("sevBelegName", QStringLiteral("Kassenabschluss"));
        // Only the end of the message is given, since the path in front of it depends on the
        // temporary folder.
        dialogs.expectMessage(title, QStringLiteral("Formulare/Fehlt.lst' nicht finden."), platform::ui::vbOK);
        vyxtest::click(dialog, QStringLiteral("cmdPrinterBonSetup"));
        EXPECT_TRUE(engine->calls.isEmpty()) << "the file is looked for before the variables";

        // Takes out the only article. The template file does exist, so this time it is the
        // declaration of the variables that refuses.
        printer->Kassenbon()->Remove(1);
        choose("sevBelegName", QStringLiteral("Kassenbon"));
        dialogs.expectMessage(title, QStringLiteral("Das System konnte die benötigten Variablen für den Kassenbeleg nicht "
                                                    "erstellen."),
                              platform::ui::vbOK);
        vyxtest::click(dialog, QStringLiteral("cmdPrinterBonSetup"));
        // Looks for the designer call alone, because the attempt to declare the variables may have
        // left other calls in the record.
        EXPECT_TRUE(engine->jobCalls().filter(QStringLiteral("openDesigner")).isEmpty());
    });
    // The printer belongs to app, which outlives this function, while form is a local; the link is
    // cut before form is destroyed.
    printer->setObjectsForm(nullptr);
}
