/*
 * Drives the template chooser and the dialog that names a new template against real files in a
 * folder of the test. Both dialogs work through global records: gPrint hands in the folder and the
 * preset template and brings back the chosen output, and gPrintTemplateSelect does the same for a
 * new name. A record is therefore prepared before its dialog is built and read once the dialog is
 * done. Prompts opened from inside a click are answered by handlers armed before that click, and
 * expected message boxes are scripted beforehand as well.
 */
#include "reports/frmPrint.h"

#include "PrintFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"
#include "reports/frmPrintTemplateSelect.h"

#include <CaptionEdit.h>
#include <DataGrid.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;

// The chooser on the folder "Vorlagen/" of a company's template folder.
class frmPrintTest : public outputtest::PrintTest
{
protected:
    // Only the path is put together here, after the base set-up; the first test checks that the
    // folder itself exists once the dialog was built. All rights are cleared before the one for
    // templates is given, so no right left by another test counts.
    void SetUp() override
    {
        PrintTest::SetUp();
        gRechte.fill(false);
        gRechte[Rechte::VorlagenEdit] = true;
        gPrint = PrintRecord{};
        gPrint.Folder = QStringLiteral("Vorlagen/");
        folder = gFormularPath + gPrint.Folder;
    }
    // The records and rights are global and outlive the test, so they go back to their defaults,
    // including the record that only the test of new names fills.
    void TearDown() override
    {
        gRechte.fill(false);
        gPrint = PrintRecord{};
        gPrintTemplateSelect = PrintTemplateSelectRecord{};
        PrintTest::TearDown();
    }
    // Makes the folder on demand, so templates can be put there before a dialog was built. Opening
    // for writing truncates, so a file of the same name gets the new content.
    void file(const QString &name, const QByteArray &content = "x")
    {
        QDir().mkpath(folder);
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // Grid rows count from 1. A row becomes for example "Karte.crd:CARD", so one comparison covers
    // the order, the names and the types together.
    static QStringList listed(frmPrint &dialog)
    {
        QStringList rows;
        ui::DataGrid *grid = dialog.sevVorlage();
        for (int r = 1; r <= grid->rowCount(); ++r)
            rows << grid->CellText(r, QStringLiteral("Name")) + QLatin1Char(':') + grid->CellText(r, QStringLiteral("Typ"));
        return rows;
    }
    // A file that is missing or cannot be opened gives an empty array, so a match with non-empty
    // content also proves that the file exists.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString folder;
};

TEST_F(frmPrintTest, ListsTheTemplatesOfTheFolderWithTheirTypesAndSelection)
{
    {
        // On an empty folder the buttons that need a selected template are off, while new, import
        // and cancel stay usable.
        frmPrint dialog;
        EXPECT_TRUE(QDir(folder).exists());
        EXPECT_TRUE(listed(dialog).isEmpty());
        for (const char *name : {"cmdEdit", "cmdDelete", "cmdPrint", "cmdPreview", "cmdMail", "cmdCopy"})
            EXPECT_FALSE(vyxtest::control<QPushButton>(&dialog, QLatin1String(name))->isEnabled()) << name;
        for (const char *name : {"cmdNew", "cmdImport", "cmdCancel"})
            EXPECT_TRUE(vyxtest::control<QPushButton>(&dialog, QLatin1String(name))->isEnabled()) << name;
    }
    // Endings count in either case, so "Liste.LST" is a report. The text file and the "~lst"
    // companion must not show up, and the list comes sorted by name, not in the order written
    // here.
    for (const char *name : {"Liste.LST", "Etikett.lbl", "Karte.crd", "notiz.txt", "Liste.~lst"})
        file(QLatin1String(name));
    struct Case
    {
        QString preset;
        int selected;
    } cases[] = {{QString(), 1}, {QStringLiteral("Karte.crd"), 2}, {QStringLiteral("karte.crd"), 1}};
    // No preset selects row 1 and "Karte.crd" its own row 2. "karte.crd" differs in case, matches
    // no row and falls back to row 1.
    for (const Case &c : cases) {
        gPrint.Template = c.preset;
        frmPrint dialog;
        EXPECT_EQ(listed(dialog), (QStringList{"Etikett.lbl:LABEL", "Karte.crd:CARD", "Liste.LST:REPORT"}));
        EXPECT_EQ(dialog.sevVorlage()->row(), c.selected) << c.preset.toStdString();
    }

    struct Output
    {
        const char *button;
        int ausgabe;
    } outputs[] = {{"cmdPrint", 0}, {"cmdPreview", 1}, {"cmdMail", 2}};
    for (const Output &o : outputs) {
        // The record still holds the result of the round before: a leftover true would hide a
        // dialog that confirms nothing, and a leftover template would preset the selection.
        gPrint.bOK = false;
        gPrint.Template = QString();
        frmPrint dialog;
        // Row 3 is "Liste.LST", the report, which is why the mode expected below is 2 for each
        // output.
        dialog.sevVorlage()->setRow(3);
        vyxtest::execDriven(dialog, [&o](QDialog &d) { vyxtest::click(&d, QLatin1String(o.button)); });
        EXPECT_TRUE(gPrint.bOK);
        EXPECT_EQ(gPrint.Ausgabe, o.ausgabe);
        EXPECT_EQ(gPrint.Template, QStringLiteral("Liste.LST"));
        EXPECT_EQ(gPrint.Mode, 2);
    }
    // The last output round left bOK true, so the false expected after Cancel must come from this
    // dialog.
    frmPrint dialog;
    vyxtest::execDriven(dialog, [](QDialog &d) { vyxtest::click(&d, QStringLiteral("cmdCancel")); });
    EXPECT_FALSE(gPrint.bOK);
}

TEST_F(frmPrintTest, CopyNamesAndARefusedName)
{
    // "Adresse.lbl" sorts before every copy made below, so row 1 stays the source in each round.
    file(QStringLiteral("Adresse.lbl"), "vorlage");
    file(QStringLiteral("Vorhanden.lbl"), "alt");
    struct Case
    {
        // The source's ending is added unless the typed name already has it in either case:
        // "Gross.LBL" stays as typed, while "Liste.lst" has a foreign ending and becomes
        // "Liste.lst.lbl". "Vorhanden" meets an existing file, whose content "alt" is replaced.
        QString typed;
        QString written;
    } cases[] = {
        {QStringLiteral("Kopie"), QStringLiteral("Kopie.lbl")},
        {QStringLiteral("Gross.LBL"), QStringLiteral("Gross.LBL")},
        {QStringLiteral("Liste.lst"), QStringLiteral("Liste.lst.lbl")},
        {QStringLiteral("Vorhanden"), QStringLiteral("Vorhanden.lbl")},
    };
    for (const Case &c : cases) {
        frmPrint dialog;
        dialog.sevVorlage()->setRow(1);
        // Armed before the copy is started, because cmdCopy_Click opens the name prompt itself and
        // returns only after it was answered.
        vyxtest::whenModalOpens([&c](QWidget *input) {
            vyxtest::control<ui::CaptionEdit>(input, QStringLiteral("sevEingabe"))->setText(c.typed);
            vyxtest::click(input, QStringLiteral("cmdOK"));
        });
        dialog.cmdCopy_Click();
        EXPECT_EQ(read(folder + c.written), QByteArray("vorlage")) << c.typed.toStdString();
    }
    // The source has no "~lbl" companion, so the copy must not get one either.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Kopie.~lbl")));

    // A name that leaves the folder is refused.
    frmPrint dialog;
    dialog.sevVorlage()->setRow(1);
    vyxtest::whenModalOpens([](QWidget *input) {
        vyxtest::control<ui::CaptionEdit>(input, QStringLiteral("sevEingabe"))->setText(QStringLiteral("../Ausbruch"));
        vyxtest::click(input, QStringLiteral("cmdOK"));
    });
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Bitte geben Sie ein gültigen Namen für Ihre Vorlage ein."), ui::vbOK);
    dialog.cmdCopy_Click();
    // One level above the template folder is where "../Ausbruch" would have landed with the ending
    // added.
    EXPECT_FALSE(QFile::exists(gFormularPath + QStringLiteral("Ausbruch.lbl")));
}

TEST_F(frmPrintTest, DeleteTakesTheCompanionsAndTheActionsNeedTheRight)
{
    // The companions share the base name "Liste" and go with the template. "Rest.lst" has another
    // base name and has to stay.
    for (const char *name : {"Liste.lst", "Liste.~lst", "Liste.lsv", "Liste.lsp", "Rest.lst"})
        file(QLatin1String(name));
    {
        frmPrint dialog;
        dialog.sevVorlage()->setRow(1);
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("Möchten Sie diese Vorlage wirklich löschen?"),
                              ui::vbYes);
        dialog.cmdDelete_Click();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"Rest.lst"});
        EXPECT_EQ(listed(dialog), QStringList{"Rest.lst:REPORT"});

        // Deleted by another station meanwhile.
        QFile::remove(folder + QStringLiteral("Rest.lst"));
        // The row is still in the grid although its file is gone. The question comes first, then
        // the message that the template was not found, and the list is read again so that the
        // stale row disappears.
        dialogs.expectMessage(QStringLiteral("Möchten Sie diese Vorlage wirklich löschen?"), ui::vbYes);
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Diese Vorlage konnte nicht gefunden werden."), ui::vbOK);
        dialog.cmdDelete_Click();
        EXPECT_TRUE(listed(dialog).isEmpty());
    }

    // Without the right each template action asks for a grant; refused, nothing happens.
    file(QStringLiteral("Liste.lst"));
    gRechte[Rechte::VorlagenEdit] = false;
    frmPrint dialog;
    // Delete comes first in the list, so the file checked after the loop would be gone if a
    // refused grant did not stop it. The handler is armed anew for each action and checks the
    // dialog's name, so another prompt opening in its place is noticed.
    for (auto action : {&frmPrint::cmdDelete_Click, &frmPrint::cmdCopy_Click, &frmPrint::cmdNew_Click,
                        &frmPrint::cmdEdit_Click, &frmPrint::cmdImport_Click}) {
        vyxtest::whenModalOpens([](QWidget *grant) {
            EXPECT_EQ(grant->objectName(), QStringLiteral("frmRechteTemp"));
            vyxtest::click(grant, QStringLiteral("cmdCancel"));
        });
        (dialog.*action)();
    }
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Liste.lst")));
    // Choosing an output needs no right.
    vyxtest::execDriven(dialog, [](QDialog &d) { vyxtest::click(&d, QStringLiteral("cmdPreview")); });
    EXPECT_TRUE(gPrint.bOK);
}

TEST_F(frmPrintTest, NewTemplateNamesAndRefusals)
{
    // The whole file name decides about a clash: "Kundenliste" as a label becomes
    // "Kundenliste.lbl" and is accepted beside this report, but as a report it is refused.
    file(QStringLiteral("Kundenliste.lst"));
    struct Case
    {
        QString typed;
        // The option picks ending and type, and the two count differently: 0 gives ".lbl" and type
        // 1, 1 gives ".crd" and type 3, 2 gives ".lst" and type 2. Unlike in a copy, the ending is
        // added even if it was typed, hence "Kundenliste.lst.lst".
        int option;
        bool accepted;
        QString fileName;
        int typ;
        QString message;
    } cases[] = {
        {QStringLiteral("Kundenliste"), 0, true, QStringLiteral("Kundenliste.lbl"), 1, QString()},
        {QStringLiteral("Kundenliste.lst"), 2, true, QStringLiteral("Kundenliste.lst.lst"), 2, QString()},
        {QStringLiteral("Karte"), 1, true, QStringLiteral("Karte.crd"), 3, QString()},
        {QStringLiteral("Kundenliste"), 2, false, QStringLiteral("Kundenliste.lst"), 2,
         QStringLiteral("Es existiert bereits eine Datei mit diesem Namen.")},
        {QStringLiteral("../Kundenliste"), 2, false, QStringLiteral("../Kundenliste.lst"), 2,
         QStringLiteral("Bitte geben Sie ein gültigen Namen für Ihre Vorlage ein.")},
    };
    for (const Case &c : cases) {
        gPrintTemplateSelect = PrintTemplateSelectRecord{};
        frmPrintTemplateSelect dialog;
        vyxtest::control<ui::CaptionEdit>(&dialog, QStringLiteral("sevFileName"))->setText(c.typed);
        vyxtest::control<QRadioButton>(&dialog, QStringLiteral("optWahl%1").arg(c.option))->setChecked(true);
        vyxtest::ScriptedDialogs dialogs;
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, ui::vbOK);
        dialog.cmdOK_Click();
        EXPECT_EQ(gPrintTemplateSelect.bOK, c.accepted) << c.typed.toStdString();
        // Name and type are filled in on a refusal too, so a caller has to go by bOK.
        EXPECT_EQ(gPrintTemplateSelect.FileName, c.fileName);
        EXPECT_EQ(gPrintTemplateSelect.Typ, c.typ);
        // The first request is read only if one was recorded, so a missing message fails its
        // expectation without an access past the end.
        if (!c.message.isEmpty() && !dialogs.requests().empty()) {
            // The existence refusal has its two-dot title.
            const bool exists = c.message.startsWith(QStringLiteral("Es existiert"));
            EXPECT_EQ(dialogs.requests()[0].title,
                      exists ? QStringLiteral("Systemmeldung..") : QStringLiteral("Systemmeldung..."));
        }
    }
}

} // namespace
