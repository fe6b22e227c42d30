// The document print templates: listing and choosing, their management behind the template
// right, and an invoice written in the editor printed through them to a PDF.
#include "AuftragFixture.h"

#include "ModalDriver.h"
#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "orders/AuftragRoutinen.h"
#include "orders/frmAuftragPrintTemplate.h"
#include "output/AuftragPrint.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"

#include <CApplication.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <PrintConstants.h>
#include <PrintTestSupport.h>
#include <RecordingEngine.h>
#include <Recordset.h>
#include <Template.h>
#include <TemplateFiles.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace auftragtest {
namespace {

namespace ui = platform::ui;
using vyxtest::click;
using vyxtest::control;
using vyxtest::whenModalOpens;

// The invoice templates' folder of a company with a main window; the dialog is offered a
// template as the document print offers it.
class PrintTemplateTest : public AuftragDokumentTest
{
protected:
    // The base set-up runs first because the template folder is derived from gFirmenPath. All
    // rights are cleared except the one for editing templates, so a test can show its effect by
    // taking away just that one. The record handed to the dialog starts with no result, kind 1, no
    // file name and no path.
    void SetUp() override
    {
        AuftragDokumentTest::SetUp();
        main = std::make_unique<frmMDIMain>();
        gRechte.fill(false);
        gRechte[Rechte::VorlagenEdit] = true;
        // The company's own template folder: test programs running side by side share no templates.
        formularPath = gFormularPath;
        // The old value was saved one line above; TearDown puts it back so that later tests in
        // this process find their templates again.
        gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
        folder = gFormularPath + QStringLiteral("Rechnung/");
        // Templates left by an earlier run would appear in the lists and spoil the exact
        // comparisons. The folder itself is gone afterwards, so helpers that write into it have to
        // create it.
        QDir(folder).removeRecursively();
        gAuftragPrintTemplate = AuftragPrintTemplateRecord{false, 1, QString(), QString()};
    }
    void TearDown() override
    {
        // The main window goes before the globals are reset and before the base class takes the
        // company away, the reverse of the order in SetUp.
        main.reset();
        gRechte.fill(false);
        gAuftragPrintTemplate = AuftragPrintTemplateRecord{};
        gFormularPath = formularPath;
        AuftragDokumentTest::TearDown();
    }
    // Creates the folder on demand, since SetUp removed it. The content matters only where a test
    // reads it back; the listing goes by the file name, so one letter is enough. A failed ASSERT
    // leaves only this helper, not the calling test.
    void file(const QString &name, const QByteArray &content = "x")
    {
        QDir().mkpath(folder);
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty, so a missing file fails a comparison with
        // expected content instead of stopping the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList listed(frmAuftragPrintTemplate &dialog)
    {
        QStringList rows;
        // Grid rows count from 1. Callers that look a name up in the returned list therefore add 1
        // to its index before setting the row.
        for (int r = 1; r <= dialog.sevVorlage()->rowCount(); ++r)
            rows << dialog.sevVorlage()->CellText(r, QStringLiteral("Name"));
        return rows;
    }
    // The name prompt answered with typed.
    static void typeName(const QString &typed)
    {
        // Has to be called before the action that asks for the name: that action blocks in the
        // modal prompt, and this driver answers it from inside.
        whenModalOpens([typed](QWidget *input) {
            control<ui::CaptionEdit>(input, QStringLiteral("sevEingabe"))->setText(typed);
            click(input, QStringLiteral("cmdOK"));
        });
    }
    // A list template this program reads, written to path.
    static void listTemplate(const QString &path)
    {
        ASSERT_TRUE(print::SaveTemplateFile(path, print::NewTemplate(print::TemplateKind::List)));
    }

    std::unique_ptr<frmMDIMain> main;
    QString formularPath;
    QString folder;
};

TEST_F(PrintTemplateTest, ListsTheKindsTemplatesAndHandsTheChoiceBack)
{
    {
        // Constructing the dialog is enough to read the folder, fill the grid and write the path
        // into the shared record; it is not executed here. With nothing listed, only the commands
        // that need no selected template stay enabled.
        frmAuftragPrintTemplate dialog;
        EXPECT_TRUE(listed(dialog).isEmpty());
        EXPECT_EQ(gAuftragPrintTemplate.Path, folder);
        for (const char *name : {"cmdEdit", "cmdDelete", "cmdOK", "cmdCopy"})
            EXPECT_FALSE(control<QPushButton>(&dialog, QLatin1String(name))->isEnabled()) << name;
        for (const char *name : {"cmdNew", "cmdImport", "cmdCancel"})
            EXPECT_TRUE(control<QPushButton>(&dialog, QLatin1String(name))->isEnabled()) << name;
    }
    // Two templates differ in the case of their extension and both must be listed. The other three
    // names must not be, two of them although they share the template's base name.
    for (const char *name : {"rechnung.lst", "Anders.LST", "Zentral.lst", "Rechnung.~lst", "Rechnung.lsv", "notiz.txt"})
        file(QLatin1String(name));
    struct Case
    {
        const char *preset;
        int selected;
    } cases[] = {{"", 1}, {"Zentral.lst", 3}, {"rechnung.lst", 2}, {"Rechnung.lst", 1}, {"Weg.lst", 1}};
    for (const Case &c : cases) {
        // The preset is read while the dialog is constructed, so it is set before.
        gAuftragPrintTemplate.FileName = QLatin1String(c.preset);
        frmAuftragPrintTemplate dialog;
        EXPECT_EQ(listed(dialog), (QStringList{"Anders.LST", "rechnung.lst", "Zentral.lst"}));
        EXPECT_EQ(dialog.sevVorlage()->row(), c.selected) << c.preset;
    }

    // Taken, cancelled; each kind lists its own folder.
    gAuftragPrintTemplate = AuftragPrintTemplateRecord{false, 1, QStringLiteral("Zentral.lst"), QString()};
    {
        frmAuftragPrintTemplate dialog;
        vyxtest::execDriven(dialog, [](QDialog &d) { click(&d, QStringLiteral("cmdOK")); });
    }
    EXPECT_TRUE(gAuftragPrintTemplate.Result);
    EXPECT_EQ(gAuftragPrintTemplate.FileName, QStringLiteral("Zentral.lst"));
    {
        // The record still holds the True result of the dialog before, so this also shows that
        // cancelling resets it.
        frmAuftragPrintTemplate dialog;
        vyxtest::execDriven(dialog, [](QDialog &d) { click(&d, QStringLiteral("cmdCancel")); });
    }
    EXPECT_FALSE(gAuftragPrintTemplate.Result);
    const char *folders[] = {"Angebot/", "Lieferschein/", "Bestellung/", "Gutschrift/"};
    // Kind 1 was covered above by the Rechnung folder. The array starts at kind 2, hence the index
    // kind - 2: kind 4, for example, reads entry 2, Bestellung/.
    for (int kind = 2; kind <= 5; ++kind) {
        gAuftragPrintTemplate.BelegTyp = kind;
        frmAuftragPrintTemplate dialog;
        EXPECT_EQ(gAuftragPrintTemplate.Path, gFormularPath + QLatin1String(folders[kind - 2]));
    }
}

TEST_F(PrintTemplateTest, DuplicateAndImportAskBeforeReplacingAndTakeOnlyListTemplates)
{
    file(QStringLiteral("Rechnung.lst"), "vorlage");
    file(QStringLiteral("alt.lst"), "alt");
    // A duplicate: a new name, a name present in another letter case kept and replaced, a
    // name that leaves the folder.
    struct Copy
    {
        const char *typed;
        int answer; // 0: not asked
        const char *file;
        QByteArray content;
    } copies[] = {{"Kopie", 0, "Kopie.lst", "vorlage"},
                  {"ALT.LST", ui::vbNo, "alt.lst", "alt"},
                  {"Alt", ui::vbYes, "alt.lst", "vorlage"}};
    for (const Copy &c : copies) {
        frmAuftragPrintTemplate dialog;
        // The copy is made from the selected row, and its number shifts as soon as Kopie.lst is
        // added, so it is looked up anew in each pass.
        dialog.sevVorlage()->setRow(listed(dialog).indexOf(QStringLiteral("Rechnung.lst")) + 1);
        typeName(QLatin1String(c.typed));
        vyxtest::ScriptedDialogs dialogs;
        if (c.answer)
            dialogs.expectMessage(QStringLiteral("Die Vorlage 'alt.lst' ist bereits vorhanden. Möchten Sie die Vorlage "
                                                 "ersetzen?"),
                                  c.answer);
        dialog.cmdCopy_Click();
        EXPECT_EQ(read(folder + QLatin1String(c.file)), c.content) << c.typed;
        if (c.answer) {
            // The question presets its second button, so a hasty Enter does not take the first
            // one.
            EXPECT_TRUE(dialogs.requests().front().style & ui::vbDefaultButton2);
        }
    }
    // Three files and no more: replacing wrote into alt.lst and left no second file with another
    // spelling beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"alt.lst", "Kopie.lst", "Rechnung.lst"}));
    {
        frmAuftragPrintTemplate dialog;
        // Taken literally, this name would put the copy one level up in gFormularPath, which is
        // where its absence is checked.
        typeName(QStringLiteral("../Ausbruch"));
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Bitte geben Sie ein gültigen Namen für Ihre Vorlage ein."), ui::vbOK);
        dialog.cmdCopy_Click();
        EXPECT_FALSE(QFileInfo::exists(gFormularPath + QStringLiteral("Ausbruch.lst")));
    }

    // Import: a list template of this program (onto a present name only after Yes), a file of
    // another program refused, a cancelled choice.
    const QString outside = env.path(QStringLiteral("import/"));
    QDir().mkpath(outside);
    // Real templates written by the program's own routine, because an import looks at the content
    // and not only at the extension. KOPIE.lst collides with the Kopie.lst made above, apart from
    // its letter case.
    listTemplate(outside + QStringLiteral("Neu.lst"));
    listTemplate(outside + QStringLiteral("KOPIE.lst"));
    QFile fremd(outside + QStringLiteral("Fremd.lst"));
    ASSERT_TRUE(fremd.open(QIODevice::WriteOnly));
    fremd.write("\x01\x02 binary project of an old engine");
    fremd.close();
    frmAuftragPrintTemplate dialog;
    vyxtest::ScriptedDialogs dialogs;
    dialogs.expectOpenFile(outside + QStringLiteral("Neu.lst"));
    dialog.cmdImport_Click();
    EXPECT_EQ(read(folder + QStringLiteral("Neu.lst")), read(outside + QStringLiteral("Neu.lst")));
    EXPECT_TRUE(listed(dialog).contains(QStringLiteral("Neu.lst")));
    EXPECT_EQ(dialogs.requests().back().title, QStringLiteral("Vorlage importieren"));
    EXPECT_EQ(dialogs.requests().back().filter, QStringLiteral("Druckvorlagen (*.lst)|*.lst"));

    dialogs.expectOpenFile(outside + QStringLiteral("KOPIE.lst"));
    dialogs.expectMessage(QStringLiteral("Die Vorlage 'Kopie.lst' ist bereits vorhanden."), ui::vbNo);
    dialog.cmdImport_Click();
    // After No the file still holds the text copied earlier. After Yes, further down, it has the
    // imported bytes but keeps the name Kopie.lst.
    EXPECT_EQ(read(folder + QStringLiteral("Kopie.lst")), QByteArray("vorlage"));
    dialogs.expectOpenFile(outside + QStringLiteral("KOPIE.lst"));
    dialogs.expectMessage(QStringLiteral("Die Vorlage 'Kopie.lst' ist bereits vorhanden."), ui::vbYes);
    dialog.cmdImport_Click();
    EXPECT_EQ(read(folder + QStringLiteral("Kopie.lst")), read(outside + QStringLiteral("KOPIE.lst")));

    dialogs.expectOpenFile(outside + QStringLiteral("Fremd.lst"));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Die Datei 'Fremd.lst' ist keine Druckvorlage dieses Programms."), ui::vbOK);
    dialog.cmdImport_Click();
    // An empty optional stands for a file choice that was cancelled; no message is scripted for
    // it, as the import should simply end.
    dialogs.expectOpenFile(std::nullopt);
    dialog.cmdImport_Click();
    // Only Neu.lst has been added, so neither the refused file nor the cancelled choice left
    // anything behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{"alt.lst", "Kopie.lst", "Neu.lst", "Rechnung.lst"}));
}

TEST_F(PrintTemplateTest, NewEditAndDeleteBehindTheTemplateRight)
{
    auto recording = std::make_unique<vyxtest::RecordingEngine>();
    // The reference is taken before ownership moves to the main window. It stays usable because
    // the window keeps the engine until TearDown.
    vyxtest::RecordingEngine &engine = *recording;
    main->replaceMainLabel(std::move(recording));
    for (const char *name : {"Rechnung.lst", "Rechnung.~lst", "Rechnung.lsv", "Rechnung.lsp", "GROSS.LST", "GROSS.~LST",
                             "GROSS.LSP", "Rest.lst"})
        file(QLatin1String(name));

    // New with and without the extension opens the designer on the kind's list variables.
    struct New
    {
        const char *typed;
        const char *path;
    } news[] = {{"Muster", "Muster.lst"}, {"Neu.LST", "Neu.LST"}, {"rest", "Rest.lst"}};
    frmAuftragPrintTemplate dialog;
    for (const New &n : news) {
        // Cleared in each pass so that exactly one designer call can be demanded of this one
        // action.
        engine.calls.clear();
        typeName(QLatin1String(n.typed));
        dialog.cmdNew_Click();
        const QStringList designer = engine.calls.filter(QStringLiteral("openDesigner"));
        // An ASSERT rather than an EXPECT, since front() on an empty list is not allowed.
        ASSERT_EQ(designer.size(), 1) << n.typed;
        EXPECT_TRUE(designer.front().contains(folder + QLatin1String(n.path))) << designer.front().toStdString();
        EXPECT_TRUE(designer.front().contains(QStringLiteral("Design, %1, ").arg(print::Constants::ProjectList)));
        EXPECT_FALSE(engine.calls.filter(QStringLiteral("declare")).isEmpty()) << "the kind's variables first";
    }
    engine.calls.clear();
    dialog.sevVorlage()->setRow(listed(dialog).indexOf(QStringLiteral("Rest.lst")) + 1);
    dialog.cmdEdit_Click();
    EXPECT_EQ(engine.calls.filter(QStringLiteral("openDesigner")).size(), 1);
    EXPECT_TRUE(engine.calls.filter(QStringLiteral("openDesigner")).front().contains(folder + QStringLiteral("Rest.lst")));

    // Delete takes the side files, in any letter case, and nothing else.
    vyxtest::ScriptedDialogs dialogs;
    for (const char *name : {"Rechnung.lst", "GROSS.LST"}) {
        dialog.sevVorlage()->setRow(listed(dialog).indexOf(QLatin1String(name)) + 1);
        dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("Möchten Sie diese Vorlage wirklich löschen?"),
                              ui::vbYes);
        dialog.cmdDelete_Click();
    }
    // Rechnung.lst took its three side files with it and GROSS.LST its two with capital
    // extensions. Muster.lst and Neu.LST do not appear either: New only opened the designer, which
    // the recording engine notes without writing a file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"Rest.lst"});
    EXPECT_EQ(listed(dialog), QStringList{"Rest.lst"});

    // Without the right each managing action asks for a grant; refused, nothing happens;
    // choosing needs no right.
    gRechte[Rechte::VorlagenEdit] = false;
    engine.calls.clear();
    // Pointers to the five click handlers, so each one goes through the same refused grant.
    for (auto action : {&frmAuftragPrintTemplate::cmdDelete_Click, &frmAuftragPrintTemplate::cmdCopy_Click,
                        &frmAuftragPrintTemplate::cmdNew_Click, &frmAuftragPrintTemplate::cmdEdit_Click,
                        &frmAuftragPrintTemplate::cmdImport_Click}) {
        // Filled by the driver while the action is still running. If an action opened no dialog,
        // the name would stay empty and the comparison below would fail.
        QString asked;
        whenModalOpens([&asked](QWidget *grant) {
            asked = grant->objectName();
            click(grant, QStringLiteral("cmdCancel"));
        });
        (dialog.*action)();
        EXPECT_EQ(asked, QStringLiteral("frmRechteTemp"));
    }
    // No designer was opened and nothing was declared, so the right is asked for before the engine
    // is touched.
    EXPECT_TRUE(engine.calls.isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"Rest.lst"});
    vyxtest::execDriven(dialog, [](QDialog &d) { click(&d, QStringLiteral("cmdOK")); });
    EXPECT_TRUE(gAuftragPrintTemplate.Result);
}


// Amounts as the printout shows them ("1.234,56").
double betrag(const QString &text)
{
    // The thousands dots have to go before the comma becomes a dot: "1.234,56" turns into
    // "1234,56" and then 1234.56. The other way round the decimal dot would be removed too, giving
    // 123456. It works on a copy because both calls change the string in place.
    return QString(text).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

TEST_F(PrintTemplateTest, AnInvoiceWrittenInTheEditorPrintsThroughItsTemplateToAPdf)
{
    // SetUp left the company's folder empty, so the shipped templates are brought in first; the
    // template dialog later finds the invoice's among them.
    print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
    gPDFPath = gFirmenPath + QStringLiteral("PDF/");
    QDir().mkpath(gPDFPath);
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1='Feinkost Sonnenschein', VKBrutto=0, IBAN=?;"),
                         {QStringLiteral("DE02520503530001234567")});
    // The update went past this recordset straight to the database; without reading it again the
    // program would go on with the old name, price mode and IBAN.
    gFirmenDaten->Requery();

    // Three times 0,335 at 19 % and ten times 0,333 at 7 %: each rate to the cent.
    qint32 id = 0;
    // Registered before AddNewAuftrag, which does not return until the editor is closed. The
    // driver enters both lines and finishes, and it notes the BuchungID while the editor still
    // exists.
    whenModalOpens([&id](QWidget *dialog) {
        auto *editor = qobject_cast<frmAuftragDetail *>(dialog);
        ASSERT_NE(editor, nullptr);
        id = editor->BuchungID();
        editor->mainWizard_NextClick(0);
        neueZeile(*editor, QStringLiteral("A1"), 3, 0.335, 19);
        neueZeile(*editor, QStringLiteral("A2"), 10, 0.333, 7);
        editor->mainWizard_NextClick(1);
        control<ui::CaptionEdit>(editor, QStringLiteral("sevSchlussText"))->setText(QStringLiteral("Danke für den Einkauf."));
        editor->mainWizard_FinishClick();
    });
    ASSERT_NE(mdlDezuzorurodu50::AddNewAuftrag(1, 17), 0);
    ASSERT_TRUE(gAuftragDetail.bOK);
    const auto kopfWert = [this, &id](const char *column) {
        // The column name is inserted into the text because a placeholder can stand only for a
        // value; the id is bound as one.
        return value(QStringLiteral("SELECT %1 FROM tbBuchung WHERE BuchungID=?;").arg(QLatin1String(column)), {id});
    };
    const QString nummer = kopfWert("BelegNr").toString();
    const QString bedingung = kopfWert("ZahlungsBedingung").toString();
    EXPECT_TRUE(bedingung.contains(QStringLiteral("DE02520503530001234567"))) << bedingung.toStdString();

    // The template dialog offers the kind's templates; the shipped one is taken.
    QStringList angeboten;
    // PrintAuftrag asks for the template in a modal dialog, so its answer is prepared before the
    // call. The offered names are noted first, as OK closes the dialog.
    whenModalOpens([&angeboten](QWidget *dialog) {
        angeboten = listed(*qobject_cast<frmAuftragPrintTemplate *>(dialog));
        click(dialog, QStringLiteral("cmdOK"));
    });
    PrintAuftrag(AuftragPrintType::Pdf, *kopf(id));
    EXPECT_EQ(angeboten, QStringList{"Rechnung.lst"});
    const QString pdf = gPDFPath + QStringLiteral("RE_%1.pdf").arg(nummer);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // The compatibility normalization turns ligatures and special spaces in the extracted text
    // into plain characters, without which the searches below could miss words that are printed
    // correctly.
    const QString text = vyxtest::PdfPages(pdf).join(QString()).normalized(QString::NormalizationForm_KC);
    for (const QString &part : {QStringLiteral("Rechnung Nr. %1").arg(nummer), QStringLiteral("Artikel A1"),
                                QStringLiteral("Artikel A2"), QStringLiteral("Danke für den Einkauf.")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    // The condition may be wrapped over several lines on the page, so runs of white space are
    // reduced to one blank on both sides before comparing.
    EXPECT_TRUE(text.simplified().contains(bedingung.simplified())) << text.toStdString();

    // One capture group: digits with optional thousands dots, a comma and two decimals. Patterns
    // built from it have to count this group.
    const QString zahl = QStringLiteral("(\\d[\\d.]*,\\d\\d)");
    const auto eine = [&text, &zahl](const QString &label) {
        // Takes the first amount after the label. Without a match the failure is recorded and the
        // capture is empty, which betrag turns into 0, so the test runs on.
        const QRegularExpressionMatch m = QRegularExpression(label + QStringLiteral("\\s+") + zahl).match(text);
        EXPECT_TRUE(m.hasMatch()) << label.toStdString();
        return betrag(m.captured(1));
    };
    const double netto = eine(QStringLiteral("Nettobetrag"));
    const double brutto = eine(QStringLiteral("Gesamtbetrag EUR"));
    double ust = 0;
    QStringList saetze;
    // Group 1 is the rate, group 2 the net amount and group 3 the tax, the last two coming from
    // the groups inside zahl.
    auto zeilen = QRegularExpression(QStringLiteral("zzgl\\. ([\\d,]+%) USt auf ") + zahl + QStringLiteral("\\s+") + zahl)
                      .globalMatch(text);
    while (zeilen.hasNext()) {
        const QRegularExpressionMatch m = zeilen.next();
        saetze << m.captured(1) + QLatin1Char(' ') + m.captured(2) + QLatin1Char(' ') + m.captured(3);
        ust += betrag(m.captured(3));
    }
    // Ten times 0,333 is 3,33, and 7 % of it is 0,2331, printed as 0,23. Three times 0,335 is
    // 1,005, rounded to 1,01, with 0,19 tax at 19 %. Net is therefore 3,33 + 1,01 = 4,34, and with
    // 0,42 tax the gross is 4,76.
    EXPECT_EQ(saetze, (QStringList{"7,0% 3,33 0,23", "19,0% 1,01 0,19"}));
    EXPECT_DOUBLE_EQ(netto, 4.34);
    EXPECT_DOUBLE_EQ(brutto, 4.76);
    // Sums of doubles carry tiny binary errors, so they are compared with a tolerance far below a
    // cent. The two checks after it tie the printed tax and gross to the amounts stored in the
    // head.
    EXPECT_NEAR(netto + ust, brutto, 1e-9);
    EXPECT_NEAR(ust, kopfWert("Ust").toDouble(), 1e-9);
    EXPECT_NEAR(brutto, kopfWert("Brutto").toDouble(), 1e-9);
}

} // namespace
} // namespace auftragtest
