/*
 * Lists the print templates of one order document kind, lets the user take one and offers the
 * tools to create, copy, import, edit and delete them. The global gAuftragPrintTemplate carries
 * the request in and the answer out: BelegTyp decides the folder, FileName the row selected at
 * first, and taking a template writes FileName and Result. The grid holds bare file names, which
 * the handlers join with folder() to reach the files. Handlers that may change the set of files
 * reload the list from disk afterwards, so the grid is never updated row by row.
 */
#include "frmAuftragPrintTemplate.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "output/AuftragPrint.h"
#include "output/MainLabel.h"
#include "output/PrintJobProcedure.h"
#include "partners/rights/Rechte.h"
#include "partners/rights/frmRechteTemp.h"
#include "reports/VorlagenDateien.h"

#include <Button.h>
#include <CColor.h>
#include <CommonDialog.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Folders.h>
#include <PrintConstants.h>
#include <ReportEngine.h>
#include <TemplateFiles.h>
#include <WizardPane.h>
#include <Windows.h>

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>

#include <optional>

namespace ui = platform::ui;

namespace {

const QString Form = QStringLiteral("frmAuftragPrintTemplate.");
const QString Extension = QStringLiteral(".lst");

// The kind's folder below the company's template folder, ending with "/".
QString folder()
{
    // BelegTyp counts from 1 and the array from 0: kind 4 reads SubFolders[3], "Bestellung/". A
    // kind outside 1 to 5 gets no subfolder, so the result is gFormularPath itself. The order of
    // the entries must match the numbers of the kinds.
    static const char *const SubFolders[] = {"Rechnung/", "Angebot/", "Lieferschein/", "Bestellung/", "Gutschrift/"};
    const int kind = gAuftragPrintTemplate.BelegTyp;
    return gFormularPath + (kind >= 1 && kind <= 5 ? QLatin1String(SubFolders[kind - 1]) : QLatin1String());
}

// Stands first in each of the five handlers that manage templates, so that without the right no
// name question, file dialog or designer comes up.
bool allowed(QWidget *owner)
{
    return CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlagen bearbeiten..."), owner);
}

} // namespace

frmAuftragPrintTemplate::frmAuftragPrintTemplate(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAuftragPrintTemplate"));
    setWindowTitle(QStringLiteral("Druckvorlagen"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Druckvorlagen"),
        QStringLiteral("Wählen Sie die gewünschte Druckvorlage aus, oder erstellen Sie bei Bedart eine auf Sie "
                       "zugeschnittene Vorlage."));
    m_wizPane = frame.pane;

    const VorlagenDateien::Liste liste = VorlagenDateien::AddList(this, frame.fields);
    m_sevVorlage = liste.grid;
    m_cmdNew = liste.cmdNew;
    m_cmdCopy = liste.cmdCopy;
    m_cmdImport = liste.cmdImport;
    m_cmdEdit = liste.cmdEdit;
    m_cmdDelete = liste.cmdDelete;

    m_cmdOK = VorlagenDateien::AddButton(this, "cmdOK", QStringLiteral("Über&nehmen"));
    m_cmdCancel = VorlagenDateien::AddButton(this, "cmdCancel", QStringLiteral("A&bbrechen"));
    m_cmdCancel->setCancel(true);
    frame.buttons->addWidget(m_cmdOK);
    frame.buttons->addWidget(m_cmdCancel);

    connect(m_cmdNew, &ui::Button::clicked, this, &frmAuftragPrintTemplate::cmdNew_Click);
    connect(m_cmdCopy, &ui::Button::clicked, this, &frmAuftragPrintTemplate::cmdCopy_Click);
    connect(m_cmdImport, &ui::Button::clicked, this, &frmAuftragPrintTemplate::cmdImport_Click);
    connect(m_cmdEdit, &ui::Button::clicked, this, &frmAuftragPrintTemplate::cmdEdit_Click);
    connect(m_cmdDelete, &ui::Button::clicked, this, &frmAuftragPrintTemplate::cmdDelete_Click);
    connect(m_cmdOK, &ui::Button::clicked, this, &frmAuftragPrintTemplate::cmdOK_Click);
    connect(m_cmdCancel, &ui::Button::clicked, this, &frmAuftragPrintTemplate::cmdCancel_Click);

    DialogLook::FinishFrame(this, owner, QSize(7800, 5000), true);

    // InitGUI must run before LoadVorlagen, since it adds the "Name" column that the rows are
    // filled into and selected() reads from.
    InitGUI();
    LoadVorlagen();
}

frmAuftragPrintTemplate::~frmAuftragPrintTemplate() = default;

void frmAuftragPrintTemplate::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {},
                            {m_cmdNew, m_cmdCopy, m_cmdImport, m_cmdEdit, m_cmdDelete, m_cmdOK, m_cmdCancel});
    // Colouring has its own try block, so that an error in it does not keep the column below from
    // being added.
    try {
        if (gColor)
            gColor->SetSevDataGridColor(m_sevVorlage);
    } catch (const platform::Error &) {
    }
    m_sevVorlage->AddColumn(QStringLiteral("Name"), QStringLiteral("Name der Vorlage"));
    m_sevVorlage->Column(QStringLiteral("Name"))->FillWidth();
}

void frmAuftragPrintTemplate::LoadVorlagen()
{
    // A folder that cannot be read lists nothing, without a message.
    const QString path = folder();
    // Callers find the chosen file by joining Path and FileName, so Path is renewed with each
    // listing.
    gAuftragPrintTemplate.Path = path;
    m_sevVorlage->Clear(false);
    // Grid rows count from 1. With the files "A.lst", "B.lst" and "C.lst" and FileName "B.lst",
    // select becomes 2; when FileName is empty or no longer there, it stays 1 and the first
    // template is selected.
    int select = 1;
    int count = 0;
    const QStringList files = QDir(path).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        // Compares the last four characters in any letter case, so "X.LST" is listed as well.
        // cmdDelete_Click relies on each listed name ending in these four characters.
        if (file.right(Extension.size()).compare(Extension, Qt::CaseInsensitive) != 0)
            continue;
        m_sevVorlage->AddRow(file);
        ++count;
        if (file == gAuftragPrintTemplate.FileName)
            select = count;
    }
    const bool any = count > 0;
    if (any)
        m_sevVorlage->setRow(select);
    // These four need a selected template. New and import are left out because they also work in
    // an empty folder and are the way to its first template.
    for (ui::Button *b : {m_cmdEdit, m_cmdDelete, m_cmdOK, m_cmdCopy})
        b->setEnabled(any);
}

QString frmAuftragPrintTemplate::selected() const
{
    // Row 0 or below means that nothing is selected. The empty string then tells the handlers to
    // do nothing.
    const int row = m_sevVorlage->row();
    return row > 0 ? m_sevVorlage->CellText(row, QStringLiteral("Name")) : QString();
}

bool frmAuftragPrintTemplate::place(const QString &source, const QString &name)
{
    // The search ignores letter case and yields the name as it is spelled on disk. The question
    // defaults to No, so a quick Enter keeps the present template.
    const QString present = VorlagenDateien::FindInFolder(folder(), name);
    if (!present.isEmpty()
        && ui::MsgBox(QStringLiteral("Die Vorlage '%1' ist bereits vorhanden. Möchten Sie die Vorlage ersetzen?").arg(present),
                      ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Systemmeldung..."))
               != ui::vbYes)
        return false;
    // Writes under the spelling already on disk: importing "kopf.lst" where "KOPF.LST" exists
    // replaces "KOPF.LST". Using the new spelling would leave two templates side by side on a file
    // system that tells upper from lower case.
    VorlagenDateien::ReplaceFile(source, folder() + (present.isEmpty() ? name : present));
    return true;
}

void frmAuftragPrintTemplate::openDesigner(const QString &name)
{
    // The designer offers the fields defined here for this document kind, so it is not opened when
    // defining them fails.
    if (!DefineFieldList_Auftrag(gAuftragPrintTemplate.BelegTyp)) {
        ShowPrintVariablesFailure();
        return;
    }
    // The folder of a kind may not exist yet when its first template is made, and the designer is
    // given a path inside it.
    platform::file::MakeFolder(folder());
    MainLabel().openDesigner(this, QStringLiteral("Design"), print::Constants::ProjectList, folder() + name);
}

void frmAuftragPrintTemplate::cmdNew_Click()
{
    try {
        if (!allowed(this))
            return;
        const std::optional<QString> name =
            VorlagenDateien::AskName(this, QStringLiteral("Neue Druckvorlage erstellen..."), Extension);
        // No value means that no name was given; the handler then ends without touching a file.
        if (!name)
            return;
        // A name present in another letter case opens that template.
        const QString present = VorlagenDateien::FindInFolder(folder(), *name);
        openDesigner(present.isEmpty() ? *name : present);
        LoadVorlagen();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, Form + QStringLiteral("cmdNew_Click"));
    }
}

void frmAuftragPrintTemplate::cmdEdit_Click()
{
    try {
        if (!allowed(this))
            return;
        const QString name = selected();
        if (!name.isEmpty())
            openDesigner(name);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, Form + QStringLiteral("cmdEdit_Click"));
    }
}

void frmAuftragPrintTemplate::cmdCopy_Click()
{
    try {
        if (!allowed(this))
            return;
        const QString source = selected();
        if (source.isEmpty())
            return;
        const std::optional<QString> name =
            VorlagenDateien::AskName(this, QStringLiteral("Druckvorlage duplizieren..."), Extension);
        // The list is reloaded only after a copy was made; declining to replace an existing
        // template leaves the folder as it was.
        if (name && place(folder() + source, *name))
            LoadVorlagen();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, Form + QStringLiteral("cmdCopy_Click"));
    }
}

void frmAuftragPrintTemplate::cmdImport_Click()
{
    try {
        if (!allowed(this))
            return;
        // Cancelling the file dialog arrives as an exception with CancelErrorNumber, which the
        // handler below ends without a message.
        const QString chosen = VorlagenDateien::ChooseImport(QStringLiteral("Druckvorlagen (*.lst)|*.lst"));
        const QString name = QFileInfo(chosen).fileName();
        // A file of another program (an old engine's template) would fail every print.
        const print::LoadedTemplate loaded = print::LoadTemplateFile(chosen);
        // The check comes before place(), so a file that cannot be read as a list template never
        // replaces one that works.
        if (!loaded.tpl || loaded.tpl->kind != print::TemplateKind::List) {
            ui::MsgBox(QStringLiteral("Die Datei '%1' ist keine Druckvorlage dieses Programms.").arg(name),
                       ui::vbOKOnly | ui::vbInformation, QStringLiteral("Systemmeldung..."));
            return;
        }
        if (!place(chosen, name))
            return;
        ui::DoEvents();
        LoadVorlagen();
    } catch (const platform::Error &e) {
        if (e.number() == ui::CommonDialog::CancelErrorNumber)
            return;
        mdlDezuzorurodu50::ShowError(e, Form + QStringLiteral("cmdImport_Click"));
    }
}

void frmAuftragPrintTemplate::cmdDelete_Click()
{
    try {
        if (!allowed(this))
            return;
        // The name is taken before the question, and the deletion below works with this copy and
        // not with the grid.
        const QString name = selected();
        if (name.isEmpty())
            return;
        if (ui::MsgBox(QStringLiteral("Möchten Sie diese Vorlage wirklich löschen?"), ui::vbYesNo | ui::vbQuestion,
                       QStringLiteral("Löschen..."))
            != ui::vbYes)
            return;
        // The side files are found in any letter case, as the template itself ("X.LST").
        const QString base = name.left(name.size() - Extension.size());
        // The template goes in under its listed spelling. For "Kopf.LST" the base is "Kopf", and
        // the names of the side files are built from it.
        QStringList files{folder() + name};
        const QStringList companions = VorlagenDateien::Companions(base, Extension);
        // Starts at 1 because the template itself is already in the list above. Only side files
        // that exist are added.
        for (qsizetype i = 1; i < companions.size(); ++i) {
            const QString present = VorlagenDateien::FindInFolder(folder(), companions[i]);
            if (!present.isEmpty())
                files << folder() + present;
        }
        const ui::Hourglass hourglass;
        VorlagenDateien::DeleteFiles(files, this);
        ui::DoEvents();
        LoadVorlagen();
    } catch (const platform::Error &e) {
        ui::SetMousePointer(ui::Pointer::Default);
        mdlDezuzorurodu50::ShowError(e, Form + QStringLiteral("cmdDelete_Click"));
    }
}

void frmAuftragPrintTemplate::cmdOK_Click()
{
    const QString name = selected();
    if (name.isEmpty())
        return;
    // FileName is the bare name without folder; Path was set when the list was loaded.
    gAuftragPrintTemplate.FileName = name;
    gAuftragPrintTemplate.Result = true;
    accept();
}

void frmAuftragPrintTemplate::cmdCancel_Click()
{
    gAuftragPrintTemplate.Result = false;
    reject();
}

void ShowAuftragPrintTemplate(QWidget *owner)
{
    // Uses the top-level window of owner, so the dialog is modal over the whole window even when a
    // child control is passed. The dialog lives on the stack, and the answer is left in
    // gAuftragPrintTemplate.
    frmAuftragPrintTemplate dialog(owner ? owner->window() : nullptr);
    dialog.exec();
}
