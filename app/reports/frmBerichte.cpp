// The report window as a whole: controls, toolbar, load, colours, activation, keys, the tree,
// the run and the delete. Printing, packages and the result export live in files of their own.
#include "frmBerichte.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "common/ListenTools.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/ShellRoutines.h"
#include "reports/frmBerichtDetail.h"
#include "reports/mdlBerichte.h"
#include "shell/frmMDIMain.h"
#include "shell/ModuleWindow.h"

#include <AdoConstants.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <ImageList.h>
#include <Controls.h>
#include <Recordset.h>
#include <Splitter.h>
#include <TreeView.h>
#include <Twips.h>
#include <WizardPane.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

const QString StatusIdle = QStringLiteral("Abfragestatus...");
const QString KeyPrefix = QStringLiteral("ID_");

} // namespace

frmBerichte::frmBerichte(frmMDIMain &main, QWidget *parent)
    : ListenFrame(main, {QStringLiteral("frmBerichte"), QStringLiteral("Berichte"), Qt::Horizontal}, parent)
{
    buildControls();
}

frmBerichte::~frmBerichte() = default;

frmBerichte *frmBerichte::Loaded(frmMDIMain &main)
{
    return ModuleWindow::Loaded<frmBerichte>(main);
}

void frmBerichte::Open(frmMDIMain &main)
{
    ModuleWindow::Open<frmBerichte>(main);
}

void frmBerichte::buildControls()
{
    m_imgSmall = new platform::ui::ImageList(this);
    m_imgSmall->setObjectName(QStringLiteral("imgSmall"));
    m_imgSmall->Add(QStringLiteral("CloseFolder"), platform::ui::ThemeIcon(QStringLiteral("folder"), QStyle::SP_DirClosedIcon));
    m_imgSmall->Add(QStringLiteral("OpenFolder"),
                    platform::ui::ThemeIcon(QStringLiteral("folder-open"), QStyle::SP_DirOpenIcon));

    m_tvwBericht = new platform::ui::TreeView(m_mainSplitter);
    m_tvwBericht->setObjectName(QStringLiteral("tvwBericht"));
    m_tvwBericht->setImageList(m_imgSmall);

    auto *right = new platform::ui::Splitter(Qt::Vertical, m_mainSplitter);
    // Both panes show their titles in the header band, on the title background the scheme's
    // text colour is chosen for.
    m_wizPane = new VyxWizardControls::WizardPane(right);
    m_wizPane->setObjectName(QStringLiteral("wizPane"));
    m_wizPane->setShowHeader(true);
    // The result is read only: neither editing nor deleting in the grid.
    m_sevResult = AddReadGrid(right, QStringLiteral("sevResult"), QStringLiteral("Berichtsergebniss"), true);

    m_wizResult = new VyxWizardControls::WizardPane(right);
    m_wizResult->setObjectName(QStringLiteral("wizResult"));
    m_wizResult->setShowHeader(true);
    m_wizResult->setHeaderTitle(StatusIdle);
    m_wizResult->setHeaderDescription(QString());
    auto *status = new QVBoxLayout(m_wizResult);
    status->setContentsMargins(0, platform::ui::TwipsToPixelsY(330), 0, 0);
    m_sevMSG = new platform::ui::CaptionEdit(m_wizResult);
    m_sevMSG->setObjectName(QStringLiteral("sevMSG"));
    m_sevMSG->setCaptionVisible(false);
    m_sevMSG->setMultiLine(true);
    m_sevMSG->setLocked(true);
    m_sevMSG->setFont(QFont(QStringLiteral("Courier New"), 10));
    status->addWidget(m_sevMSG);

    right->AddPane(QStringLiteral("Kopf"), QString(), m_wizPane, 930);
    right->AddPane(QStringLiteral("Ergebnis"), QStringLiteral("Kopf"), m_sevResult);
    right->AddPane(QStringLiteral("Status"), QStringLiteral("Ergebnis"), m_wizResult, 3615);
    m_mainSplitter->AddPane(QStringLiteral("Berichte"), QString(), m_tvwBericht, 4320);
    m_mainSplitter->AddPane(QStringLiteral("Rechts"), QStringLiteral("Berichte"), right);

    buildToolBar();

    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmBerichte::mainToolBar_Click);
    connect(m_tvwBericht, &platform::ui::TreeView::NodeClick, this, &frmBerichte::tvwBericht_NodeClick);
}

void frmBerichte::buildToolBar()
{
    using Band = platform::ui::CommandBand;
    platform::ui::BuildCommandBar(
        m_mainToolBar,
        {.tools = {{"Menüs", {{"mnuFile", "&Datei"}}},
                   {"Datei",
                    {{"FileNew", "Neuer Bericht", "Neuer Bericht", nullptr, "Neu"},
                     {"FileOpen", "Bericht bearbeiten", "Bericht bearbeiten", nullptr, "Bearbeiten"},
                     {"FileSaveAs", "Speichern unter", "Speichern unter"},
                     {"FilePrint", "Drucken", "Drucken"},
                     {"FileEMail", "Per eMail versenden", "Per eMail versenden"},
                     {"FilePreview", "Vorschau", "Druckvorschau"},
                     {"FileRun", "Bericht ausführen", "Bericht ausführen"}}},
                   {"Datenbank", {}, ListenTools::DatabaseTools},
                   {"Datei",
                    {{"FileRefresh", "Aktualisieren", "Aktualisieren"},
                     {"FileImport", "Importieren"},
                     {"FileExport", "Exportieren"},
                     {"FilePageSetup", "Seite ein&richten...", "Seite einrichten", "Legt die Eigenschaften der Seite fest"},
                     {"FileDelete", "Löschen", "Bericht löschen"},
                     {"FileExit", "Berichte schließen"}}}},
         .subBands = {{"mnuFile", "popFile"}},
         .bands = {{"mnuDefault", "", Band::MenuBar, {"mnuFile"}},
                   {"tbDefault", "Standard", Band::Toolbar,
                    {"FileNew", "FileOpen", "FileSaveAs", "FilePrint", "FileEMail", "FilePreview", "FileRun", "DatabaseFirst",
                     "DatabasePrevious", "DatabaseNext", "DatabaseLast", "FileRefresh"}},
                   {"popFile", "Datei", Band::Popup,
                    {"FileRun", "FileNew", "FileOpen", "FileSaveAs", "FileImport", "FileExport", "FilePageSetup",
                     "FilePreview", "FilePrint", "FileEMail", "FileDelete", "FileExit"}}}});
}

// ---- Load, colours, activation, keys ------------------------------------------------------

void frmBerichte::Form_Load()
{
    m_bLoading = true;
    PassOver([this] { m_mainSplitter->setAutoSize(1); });
    PassOver([this] { InitGUI(); });
    RS_Berichte = std::make_shared<ado::Recordset>();
    RS_Berichte->setCursorLocation(ado::adUseClient);
    RS_Berichte->setCursorType(ado::adOpenDynamic);
    RS_Berichte->setLockType(ado::adLockOptimistic);
    RS_Berichte->setActiveConnection(gConnection);
    RS_Result = std::make_shared<ado::Recordset>();
    RS_Result->setActiveConnection(gConnection);
    m_bLoading = false;
}

void frmBerichte::InitGUI()
{
    if (!gColor)
        return;
    Colour({.bars = {m_mainToolBar}, .grids = {m_sevResult}, .trees = {m_tvwBericht}});
    for (VyxWizardControls::WizardPane *pane : {m_wizPane, m_wizResult}) {
        PassOver([&] { pane->setHeaderBackColor(gColor->TitleBackColor()); });
        PassOver([&] { pane->setForeColor(gColor->ForeColor()); });
    }
    PassOver([this] { gColor->SetSevEingabeColor(m_sevMSG, 0, false); });
}

void frmBerichte::showEvent(QShowEvent *event)
{
    ListenFrame::showEvent(event);
    if (m_activateConnected)
        return;
    auto *window = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = window ? window->mdiArea() : nullptr;
    if (!area)
        return;
    m_activateConnected = true;
    // Only a change of the area's active window counts: the focus coming back from a dialog,
    // the preview or the designer leaves the result as it is.
    connect(area, &QMdiArea::subWindowActivated, this, [this, window](QMdiSubWindow *active) {
        if (!active)
            return;
        if (active != window) {
            m_wasActive = false;
            return;
        }
        if (m_wasActive)
            return;
        m_wasActive = true;
        Form_Activate();
    });
    if (area->activeSubWindow() == window && !m_wasActive) {
        m_wasActive = true;
        Form_Activate();
    }
}

void frmBerichte::Form_Activate()
{
    if (m_bLoading)
        return;
    platform::ui::DoEvents();
    LoadBerichte();
}

// ---- The catalogue ------------------------------------------------------------------------

void frmBerichte::clearResult()
{
    if (RS_Result && RS_Result->State() == ado::adStateOpen)
        RS_Result->Close();
    m_sevResult->setDataSource(nullptr);
    m_sevResult->Clear(true);
}

void frmBerichte::setStatus(const QString &title, const QString &message)
{
    m_wizResult->setHeaderTitle(title);
    m_sevMSG->setText(message);
}

void frmBerichte::LoadBerichte()
{
    try {
        if (RS_Berichte->State() == ado::adStateOpen)
            RS_Berichte->Close();
        m_tvwBericht->Clear();
        m_wizPane->setHeaderTitle(QString());
        m_wizPane->setHeaderDescription(QString());
        m_sevMSG->setText(QString());
        m_sevResult->setCaption(QString());
        m_wizResult->setHeaderTitle(StatusIdle);

        RS_Berichte->Open(QStringLiteral("SELECT * FROM tbBerichte ORDER BY Name ASC;"));
        for (; !RS_Berichte->Eof(); RS_Berichte->MoveNext()) {
            const QString key = KeyPrefix + QString::number(RS_Berichte->Fields(QStringLiteral("BerichtID")).Value().toInt());
            m_tvwBericht->Add(QString(), platform::ui::TreeView::Last, key,
                              mdlDezuzorurodu50::TextOf(RS_Berichte->Fields(QStringLiteral("Name")).Value()),
                              QStringLiteral("CloseFolder"), QStringLiteral("OpenFolder"));
        }
        if (gColor)
            PassOver([this] { mdlDezuzorurodu50::SetTreeViewBackColor(m_tvwBericht, gColor->PanelBackColor(), true); });
        if (m_tvwBericht->count() > 0) {
            platform::ui::TreeNode *first = m_tvwBericht->Item(1);
            m_tvwBericht->setSelectedItem(first);
            tvwBericht_NodeClick(first);
        }
        UpdateToolBar();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmBerichte.LoadBerichte"));
    }
}

void frmBerichte::tvwBericht_NodeClick(platform::ui::TreeNode *node)
{
    if (!node)
        return;
    try {
        if (RS_Berichte->State() == ado::adStateOpen)
            RS_Berichte->Close();
        const qint32 id = mdlDezuzorurodu50::GetKeyID(node->key(), 3);
        RS_Berichte->Open(QStringLiteral("SELECT * FROM tbBerichte WHERE BerichtID = ?;"), {ado::Variant(id)});
        if (RS_Berichte->Eof()) {
            const int answer = platform::ui::MsgBox(
                QStringLiteral("Dieser Bericht konnte nicht gefunden werden. Wahrscheinlich wurde dieser durch einen "
                               "anderen Benuzter gelöscht.\n\nMöchten Sie Ihre Ansicht jetzt aktualisieren?"),
                platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Aktualisieren..."));
            if (answer == platform::ui::vbYes)
                LoadBerichte();
            return;
        }
        const QString name = mdlDezuzorurodu50::TextOf(RS_Berichte->Fields(QStringLiteral("Name")).Value());
        m_wizPane->setHeaderTitle(name + QStringLiteral("..."));
        m_wizPane->setHeaderDescription(mdlDezuzorurodu50::TextOf(RS_Berichte->Fields(QStringLiteral("Beschreibung")).Value()));
        clearResult();
        m_sevResult->setCaption(name);
        setStatus(StatusIdle, QString());
        UpdateToolBar();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmBerichte.tvwBericht_NodeClick"));
    }
}

void frmBerichte::UpdateToolBar()
{
    const bool rows = m_sevResult->rowCount() > 0;
    for (const char *tool : {"FileSaveAs", "FilePageSetup", "FilePrint", "FileEMail", "FilePreview"})
        PassOver([&] { m_mainToolBar->Tools(tool)->setEnabled(rows); });
    const bool nodes = m_tvwBericht->count() > 0;
    for (const char *tool : {"FileOpen", "FileDelete", "FileRun", "FileExport"})
        PassOver([&] { m_mainToolBar->Tools(tool)->setEnabled(nodes); });
}

// ---- Run ----------------------------------------------------------------------------------

void frmBerichte::RunBericht()
{
    gBerichtInputCancel = false;
    clearResult();
    setStatus(StatusIdle, QString());
    if (RS_Berichte->State() != ado::adStateOpen || RS_Berichte->Eof())
        return;
    QString sql = mdlDezuzorurodu50::TextOf(RS_Berichte->Fields(QStringLiteral("SQLCode")).Value());
    const QString name = mdlDezuzorurodu50::TextOf(RS_Berichte->Fields(QStringLiteral("Name")).Value());
    // The caption: the period's title when it was asked, else the date's, else the name.
    const QString titel = mdlBerichte::ResolveAll(sql, name, window());
    if (gBerichtInputCancel)
        return;
    m_sevResult->setCaption(titel.isEmpty() ? name : titel);
    {
        platform::ui::Hourglass hourglass;
        try {
            RS_Result->OpenUserQuery(sql, gConnection);
            m_sevResult->setDataSource(RS_Result);
            m_sevResult->MoveFirst();
        } catch (const platform::Error &e) {
            clearResult();
            setStatus(QStringLiteral("Es ist ein Fehler in der Abfrage aufgetreten..."),
                      sql + QStringLiteral("\n\nFehlergrund: ") + e.description());
            return;
        }
    }
    UpdateToolBar();
    setStatus(QStringLiteral("Diese Abfrage wurde erfolgreich ausgeführt..."),
              QStringLiteral("Es wurden insgesamt %1 Datensätze gefunden.").arg(m_sevResult->rowCount()));
    if (m_sevResult->rowCount() > 0 && gReportAutoPreview)
        PrintResult(1);
}

// ---- Editor -------------------------------------------------------------------------------

void frmBerichte::OpenBericht(bool bNew)
{
    try {
        gBerichtDetail.bNew = bNew;
        gBerichtDetail.bOK = false;
        gBerichtDetail.RS = RS_Berichte;
        {
            frmBerichtDetail editor(window());
            if (!gBerichtDetail.bLoaded)
                return;
            editor.exec();
        }
        if (!gBerichtDetail.bOK)
            return;
        if (bNew) {
            LoadBerichte();
            return;
        }
        if (platform::ui::TreeNode *node = m_tvwBericht->selectedItem()) {
            node->setText(mdlDezuzorurodu50::TextOf(RS_Berichte->Fields(QStringLiteral("Name")).Value()));
            tvwBericht_NodeClick(node);
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmBerichte.OpenBericht"));
    }
}

// ---- Delete -------------------------------------------------------------------------------

QString frmBerichte::berichtFolder()
{
    return gFormularPath + QStringLiteral("Berichte/");
}

void frmBerichte::deleteBerichtFiles(const QString &name)
{
    // Another report of the same name shares the template: it stays.
    const auto others = gConnection->Execute(QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbBerichte WHERE Name = ?;"),
                                             {ado::Variant(name)});
    if (others && others->Fields(0).Value().toInt() > 0)
        return;
    // Exactly "<name>.<extension>"; the name is compared, never used as a pattern.
    const QDir folder(berichtFolder());
    const QString stem = name.toLower() + u'.';
    for (const QString &file : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QString lower = file.toLower();
        if (!lower.startsWith(stem))
            continue;
        const QString extension = lower.mid(stem.size());
        if (extension.isEmpty() || extension.contains(u'.'))
            continue;
        QFile::remove(folder.filePath(file));
    }
}

void frmBerichte::DeleteBericht()
{
    try {
        const int answer = platform::ui::MsgBox(
            QStringLiteral("Möchten Sie diesen Bericht und alle zugehörigen Druckvorlagen wirklich löschen?\n\nACHTUNG! "
                           "Diese Daten gehen unwiederbringlich verloren."),
            platform::ui::vbYesNo | platform::ui::vbDefaultButton2 | platform::ui::vbQuestion,
            QStringLiteral("Bericht löschen..."));
        if (answer != platform::ui::vbYes)
            return;
        const QString name = mdlDezuzorurodu50::TextOf(RS_Berichte->Fields(QStringLiteral("Name")).Value());
        RS_Berichte->Delete();
        if (BerichtNameUsable(name))
            deleteBerichtFiles(name);
        LoadBerichte();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmBerichte.DeleteBericht"));
    }
}

bool frmBerichte::BerichtNameUsable(const QString &name)
{
    if (mdlAPIDeclare::IsBareFileName(name))
        return true;
    platform::ui::MsgBox(QStringLiteral("Der Name dieses Berichts kann nicht als Dateiname verwendet werden."),
                         platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
    return false;
}

// ---- Tools --------------------------------------------------------------------------------

void frmBerichte::mainToolBar_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString name = tool->name();
    try {
        if (name == QLatin1String("FileNew"))
            OpenBericht(true);
        else if (name == QLatin1String("FileOpen"))
            OpenBericht(false);
        else if (name == QLatin1String("FileDelete"))
            DeleteBericht();
        else if (name == QLatin1String("FileRun"))
            RunBericht();
        else if (name == QLatin1String("FileRefresh"))
            LoadBerichte();
        else if (name == QLatin1String("FilePrint"))
            PrintResult(0);
        else if (name == QLatin1String("FilePreview"))
            PrintResult(1);
        else if (name == QLatin1String("FileEMail"))
            PrintResult(2);
        else if (name == QLatin1String("FilePageSetup"))
            PageSetup();
        else if (name == QLatin1String("FileSaveAs"))
            SaveResult();
        else if (name == QLatin1String("FileImport"))
            Import();
        else if (name == QLatin1String("FileExport"))
            Export();
        else if (name == QLatin1String("FileExit"))
            m_main.UnloadForm(this);
        else
            ListenFenster::MoveRecord(m_sevResult, name);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmBerichte.mainToolbar_Click - ") + name);
    }
}
