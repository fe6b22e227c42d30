/*
 * Runs the modal dialog that lists the print templates of one folder and lets the user create,
 * copy, import, design or delete them, or pick one for output. The global gPrint carries the data
 * both ways: its Folder and Template decide what is listed and selected, and the output buttons
 * write Template, Mode, Ausgabe and bOK back before closing. Nothing is printed here; that is left
 * to the caller. Commands that alter templates first check the user's right, and those that add or
 * remove files read the folder again. Before a designer opens, the catalogue registered for the
 * folder declares its variables or fields.
 */
#include "frmPrint.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/ShellRoutines.h"
#include "output/MainLabel.h"
#include "output/PrintJobProcedure.h"
#include "partners/rights/frmRechteTemp.h"
#include "reports/PrintCatalogues.h"
#include "reports/VorlagenDateien.h"
#include "reports/frmPrintTemplateSelect.h"
#include "shell/frmMDIMain.h"

#include <Button.h>
#include <CColor.h>
#include <CommonDialog.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <ReportEngine.h>
#include <WizardPane.h>
#include <Windows.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ui = platform::ui;

// Shared by the dialog and its callers. Folder has to be set before the dialog is built, because
// the constructor already lists that folder.
PrintRecord gPrint;

namespace {

const QString MessageTitle = QStringLiteral("Systemmeldung...");
// Put before the routine's name in every error report of this dialog.
const QString Form = QStringLiteral("frmPrint.");

// The three template types: extension, the type name the list shows, the project type.
struct TemplateType
{
    // With its dot, exactly four characters. typeOfFile compares the last four characters of a
    // name and cmdDelete_Click cuts four off, so a longer extension would break both.
    const char *extension;
    const char *name;
    // Handed to the designer as the project type and to declare(), where 2 selects the field list.
    int mode;
};
constexpr TemplateType Types[] = {{".lbl", "LABEL", 1}, {".lst", "REPORT", 2}, {".crd", "CARD", 3}};

// The listing takes the names ending in ".lst", ".lbl" or ".crd" in any letter case (a
// companion such as "Liste.~lst" is none).
const TemplateType *typeOfFile(const QString &fileName)
{
    // Both sides are compared in upper case: "Rechnung.Lst" gives ".LST" and finds the REPORT
    // entry.
    const QString ext = fileName.right(4).toUpper();
    for (const TemplateType &t : Types) {
        if (ext == QString::fromLatin1(t.extension).toUpper())
            return &t;
    }
    return nullptr;
}

// The way back from the text in the grid's Typ column to its entry. On nullptr the callers differ:
// copying stops, deleting removes no file, while designing and output go on with mode 2.
const TemplateType *typeOfName(const QString &typeName)
{
    const QString upper = typeName.toUpper();
    for (const TemplateType &t : Types) {
        if (upper == QLatin1String(t.name))
            return &t;
    }
    return nullptr;
}

// File names are appended directly to the result, so gPrint.Folder has to end with a separator,
// and so does gFormularPath unless Folder begins with one.
QString folder()
{
    return gFormularPath + gPrint.Folder;
}

// The parent owns the line and deletes it.
QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

frmPrint::frmPrint(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Drucken"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Druckvorlagen..."),
        QStringLiteral("Wählen Sie aus einer vorhandenen Vorlage aus oder erstellen Sie je nach Bedarf eine neue Vorlage "
                       "für Ihre ausgewählten Daten."));
    m_wizPane = frame.pane;

    // The helper creates the grid and its five buttons inside the dialog; the members only point
    // to them. They must be set before the connections below and before InitGUI, which uses them
    // all.
    const VorlagenDateien::Liste liste = VorlagenDateien::AddList(this, frame.fields);
    m_sevVorlage = liste.grid;
    m_cmdNew = liste.cmdNew;
    m_cmdCopy = liste.cmdCopy;
    m_cmdImport = liste.cmdImport;
    m_cmdEdit = liste.cmdEdit;
    m_cmdDelete = liste.cmdDelete;
    frame.fields->addWidget(rule(this));

    m_cmdPrint = VorlagenDateien::AddButton(this, "cmdPrint", QStringLiteral("&Drucken"));
    m_cmdMail = VorlagenDateien::AddButton(this, "cmdMail", QStringLiteral("per &eMail"));
    m_cmdPreview = VorlagenDateien::AddButton(this, "cmdPreview", QStringLiteral("&Vorschau"));
    m_cmdCancel = VorlagenDateien::AddButton(this, "cmdCancel", QStringLiteral("A&bbrechen"));
    m_cmdCancel->setCancel(true);
    for (ui::Button *b : {m_cmdPrint, m_cmdMail, m_cmdPreview, m_cmdCancel})
        frame.buttons->addWidget(b);

    connect(m_cmdNew, &ui::Button::clicked, this, &frmPrint::cmdNew_Click);
    connect(m_cmdCopy, &ui::Button::clicked, this, &frmPrint::cmdCopy_Click);
    connect(m_cmdImport, &ui::Button::clicked, this, &frmPrint::cmdImport_Click);
    connect(m_cmdEdit, &ui::Button::clicked, this, &frmPrint::cmdEdit_Click);
    connect(m_cmdDelete, &ui::Button::clicked, this, &frmPrint::cmdDelete_Click);
    connect(m_cmdPrint, &ui::Button::clicked, this, &frmPrint::cmdPrint_Click);
    connect(m_cmdPreview, &ui::Button::clicked, this, &frmPrint::cmdPreview_Click);
    connect(m_cmdMail, &ui::Button::clicked, this, &frmPrint::cmdMail_Click);
    connect(m_cmdCancel, &ui::Button::clicked, this, &frmPrint::cmdCancel_Click);

    DialogLook::FinishFrame(this, owner, QSize(8400, 5400), true);

    // Stays alive to the end of the constructor and so spans the first reading of the folder.
    const ui::Hourglass hourglass;
    InitGUI();
    // The columns must exist before LoadVorlagen runs. Their order is that of the tab-separated
    // parts of each row, and their keys are the ones the commands use to read a cell.
    m_sevVorlage->AddColumn(QStringLiteral("Name"), QStringLiteral("Name der Vorlage"));
    m_sevVorlage->AddColumn(QStringLiteral("Typ"), QStringLiteral("Typ"), 1300);
    m_sevVorlage->Column(QStringLiteral("Name"))->FillWidth();
    LoadVorlagen();
}

frmPrint::~frmPrint() = default;

void frmPrint::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {},
                            {m_cmdNew, m_cmdCopy, m_cmdImport, m_cmdEdit, m_cmdDelete, m_cmdPrint, m_cmdMail,
                             m_cmdPreview, m_cmdCancel});
    // Colouring the grid is optional: without gColor it is skipped, and a failure is dropped so
    // that the dialog still opens.
    try {
        if (gColor)
            gColor->SetSevDataGridColor(m_sevVorlage);
    } catch (const platform::Error &) {
    }
}

// Rebuilds the whole list from the disk, so it also picks up templates that were added or removed
// elsewhere.
void frmPrint::LoadVorlagen()
{
    try {
        const QString path = folder();
        const QDir dir(path);
        // mkdir creates only the last level, so the parent folder must already exist. The error
        // thrown here is caught at the end of this method and shown to the user.
        if (!dir.exists() && !QDir().mkdir(path))
            throw platform::Error(76, QStringLiteral("frmPrint"),
                                  QStringLiteral("Der Ordner '%1' konnte nicht angelegt werden.").arg(path));
        m_sevVorlage->Clear(false);
        // Rows count from 1, and the first is selected unless gPrint.Template is found. Only
        // listed files are counted: with "A.lst", "B.txt" and "C.lbl" and the template "C.lbl",
        // count is 2 at the match and row 2 is selected.
        int select = 1;
        int count = 0;
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        for (const QString &file : files) {
            const TemplateType *type = typeOfFile(file);
            if (!type)
                continue;
            m_sevVorlage->AddRow(file + QLatin1Char('\t') + QLatin1String(type->name));
            ++count;
            if (file == gPrint.Template)
                select = count;
        }
        const bool any = count > 0;
        if (any)
            m_sevVorlage->setRow(select);
        // These commands work on the selected row. New and import need none and stay enabled, so
        // that an empty folder can be filled.
        for (ui::Button *b : {m_cmdEdit, m_cmdDelete, m_cmdPrint, m_cmdPreview, m_cmdMail, m_cmdCopy})
            b->setEnabled(any);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, Form + QStringLiteral("LoadVorlagen"));
    }
}

// Prepares the engine for the designer and returns whether to go on. A folder without a registered
// catalogue is no failure: the designer then opens without a declaration from here.
bool frmPrint::declare(int mode)
{
    const std::optional<PrintCatalogueRoutines> routines = FindPrintCatalogue(gPrint.Folder);
    if (!routines)
        return true;
    // Lists work with fields; labels and cards, modes 1 and 3, with variables.
    const std::function<bool()> &routine = mode == 2 ? routines->DefineFieldList : routines->DefineVarList;
    // A catalogue that lacks the routine for this mode counts as failed, just like one that
    // returns false. The message is shown here, so callers simply return.
    if (routine && routine())
        return true;
    ShowPrintVariablesFailure();
    return false;
}

void frmPrint::cmdNew_Click()
{
    try {
        if (!CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlagen bearbeiten..."), this))
            return;
        // Cleared first, so that a confirmation left from an earlier use cannot pass for one now.
        gPrintTemplateSelect.bOK = false;
        {
            // The inner block destroys the selection dialog before the designer opens; its result
            // survives in gPrintTemplateSelect.
            frmPrintTemplateSelect dialog(this);
            dialog.exec();
        }
        if (!gPrintTemplateSelect.bOK)
            return;
        const int type = gPrintTemplateSelect.Typ;
        // The declaration has to come before the designer, which otherwise would not have this
        // folder's variables or fields.
        if (!declare(type))
            return;
        MainLabel().openDesigner(this, QStringLiteral("Design"), type, folder() + gPrintTemplateSelect.FileName);
        LoadVorlagen();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, Form + QStringLiteral("cmdNew"));
    }
}

void frmPrint::cmdCopy_Click()
{
    try {
        if (!CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlagen bearbeiten..."), this))
            return;
        const int row = m_sevVorlage->row();
        if (row <= 0)
            return;
        const QString source = folder() + m_sevVorlage->CellText(row, QStringLiteral("Name"));
        // Its extension goes to the name prompt, so the copy is named for the same type as its
        // source.
        const TemplateType *type = typeOfName(m_sevVorlage->CellText(row, QStringLiteral("Typ")));
        if (!type)
            return;
        const std::optional<QString> name =
            VorlagenDateien::AskName(this, QStringLiteral("Druckvorlage duplizieren..."), QLatin1String(type->extension));
        if (!name)
            return;
        VorlagenDateien::ReplaceFile(source, folder() + *name);
        LoadVorlagen();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, Form + QStringLiteral("cmdCopy_Click"));
    }
}

void frmPrint::cmdImport_Click()
{
    try {
        if (!CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlagen bearbeiten..."), this))
            return;
        const QString chosen =
            VorlagenDateien::ChooseImport(QStringLiteral("Druckvorlagen (*.lst;*.crd;*.lbl)|*.lst;*.crd;*.lbl"));
        // Only the file's own name is kept, so the import lands in this folder wherever it came
        // from.
        VorlagenDateien::ReplaceFile(chosen, folder() + QFileInfo(chosen).fileName());
        ui::DoEvents();
        LoadVorlagen();
    } catch (const platform::Error &e) {
        // Abandoning the file choice arrives as an error with this number and ends the command
        // silently; every other error is shown.
        if (e.number() == ui::CommonDialog::CancelErrorNumber)
            return;
        mdlDezuzorurodu50::ShowError(e, Form + QStringLiteral("cmdImport_Click"));
    }
}

void frmPrint::cmdEdit_Click()
{
    try {
        if (!CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlagen bearbeiten..."), this))
            return;
        const int row = m_sevVorlage->row();
        if (row <= 0)
            return;
        const TemplateType *type = typeOfName(m_sevVorlage->CellText(row, QStringLiteral("Typ")));
        // Stored in gPrint, so the next reading of the list selects the template that was designed
        // last.
        gPrint.Template = m_sevVorlage->CellText(row, QStringLiteral("Name"));
        gPrint.Mode = type ? type->mode : 2;
        if (!declare(gPrint.Mode))
            return;
        MainLabel().openDesigner(this, QStringLiteral("Design"), gPrint.Mode, folder() + gPrint.Template);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, Form + QStringLiteral("cmdEdit_Click"));
    }
}

void frmPrint::cmdDelete_Click()
{
    try {
        if (!CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlagen bearbeiten..."), this))
            return;
        const int row = m_sevVorlage->row();
        if (row <= 0)
            return;
        if (ui::MsgBox(QStringLiteral("Möchten Sie diese Vorlage wirklich löschen?"), ui::vbYesNo | ui::vbQuestion,
                       QStringLiteral("Löschen..."))
            != ui::vbYes)
            return;
        const QString path = folder() + m_sevVorlage->CellText(row, QStringLiteral("Name"));
        const TemplateType *type = typeOfName(m_sevVorlage->CellText(row, QStringLiteral("Typ")));
        // Another user may have removed the file since the list was read. The user is then told,
        // and the list is read again below in either case.
        if (!QFileInfo(path).isFile()) {
            ui::MsgBox(QStringLiteral("Diese Vorlage konnte nicht gefunden werden. Wahrscheinlich wurde sie durch einen "
                                      "anderen Benutzer gelöscht."),
                       ui::vbOKOnly | ui::vbInformation, MessageTitle);
        } else if (type) {
            // Covers only the deletion and ends before the list is reloaded. The base name is the
            // path without its last four characters, "Liste.lst" becoming "Liste"; Companions
            // builds the files to delete from it and the extension.
            const ui::Hourglass hourglass;
            // A companion that does not exist is passed over.
            VorlagenDateien::DeleteFiles(
                VorlagenDateien::Companions(path.left(path.size() - 4), QLatin1String(type->extension)), this);
        }
        ui::DoEvents();
        LoadVorlagen();
    } catch (const platform::Error &e) {
        // Sets the normal pointer again before the error message appears.
        ui::SetMousePointer(ui::Pointer::Default);
        mdlDezuzorurodu50::ShowError(e, Form + QStringLiteral("cmdDelete_Click"));
    }
}

// Shared end of the three output buttons, which pass 0 for print, 1 for preview and 2 for mail.
// Without a selected row the dialog stays open and gPrint is unchanged.
void frmPrint::choose(int ausgabe, const QString &procedure)
{
    try {
        const int row = m_sevVorlage->row();
        if (row <= 0)
            return;
        const TemplateType *type = typeOfName(m_sevVorlage->CellText(row, QStringLiteral("Typ")));
        // A row whose type is not recognised is treated as a list.
        gPrint.Mode = type ? type->mode : 2;
        gPrint.Template = m_sevVorlage->CellText(row, QStringLiteral("Name"));
        gPrint.Ausgabe = ausgabe;
        gPrint.bOK = true;
        // Comes last, because the caller reads gPrint as soon as the dialog has closed.
        accept();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, Form + procedure);
    }
}

void frmPrint::cmdPrint_Click()
{
    choose(0, QStringLiteral("cmdPrint_Click"));
}

void frmPrint::cmdPreview_Click()
{
    choose(1, QStringLiteral("cmdPreview_Click"));
}

void frmPrint::cmdMail_Click()
{
    choose(2, QStringLiteral("cmdMail_Click"));
}

// Template and Mode are not restored, and designing a template may have changed them, so bOK alone
// tells the caller that nothing was chosen.
void frmPrint::cmdCancel_Click()
{
    gPrint.bOK = false;
    reject();
}

// Uses the top-level window around the owner as parent, so any widget inside a window may be
// passed; a null owner gives a dialog without a parent. exec() blocks until the dialog closes.
bool ShowPrintDialog(QWidget *owner)
{
    frmPrint dialog(owner ? owner->window() : nullptr);
    dialog.exec();
    return gPrint.bOK;
}
