// The list of finished register closings: controls, toolbar, columns and load on the list
// framework, the period, the row format, the export and the reprint of one closing.
#include "frmKassenAbschluesse.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "output/KassenAbschlussFigures.h"
#include "output/KassenAbschlussPrint.h"
#include "reports/KassenListenLeiste.h"
#include "shell/frmMDIMain.h"
#include "shell/ModuleWindow.h"

#include <AdoConstants.h>
#include <CApplication.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <Splitter.h>

#include <QDate>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

// In Qt's format "MM" is the month while "mm" would be the minutes, so the case matters. The
// period strings szDatumVon and szDatumBis have the same day form.
const QString DateForm = QStringLiteral("dd.MM.yyyy");

// The two print tools differ in scope: FilePrint ends in PrintResult and puts out the list,
// FilePrintBeleg ends in PrintBeleg and concerns only the current closing.
const platform::ui::CommandToolRow Tools[] = {
    {"mnuFile", "&Datei", "", ""},
    {"mnuView", "&Ansicht", "", ""},
    {"FileSaveAs", "Speichern unter", "Speichern unter", ""},
    {"FilePageSetup", "Seite ein&richten...", "Seite einrichten", "Legt die Eigenschaften der Seite fest"},
    {"FilePrint", "Kassenabschlussliste drucken", "Kassenabschlussliste drucken", ""},
    {"FileEMail", "Per eMail versenden", "Per eMail versenden", ""},
    {"FilePreview", "Vorschau", "Vorschau", ""},
    {"FilePrintBeleg", "Abschlussbeleg drucken", "Abschlussbeleg drucken", ""},
    {"FileExit", "Kassenabschlüsse schließen", "", ""},
    {"ViewZeitraum", "Zeitraum wählen", "Zeitraum wählen", ""},
    {"ViewListe", "Listeneinstellungen", "Listeneinstellungen", ""},
    {"ViewRefresh", "Kassenabschlussliste aktualisieren", "Kassenabschlussiste aktualisieren", ""},
};

} // namespace

frmKassenAbschluesse::frmKassenAbschluesse(frmMDIMain &main, QWidget *parent)
    : ListenFrame(main, {QStringLiteral("frmKassenAbschluesse"), QStringLiteral("Kassenabschlüsse")}, parent)
{
    // Only the controls exist after this. The recordset, m_liste and m_fenster are made in
    // Form_Load, so loading, exporting and printing need Form_Load to have run first.
    buildControls();
}

frmKassenAbschluesse::~frmKassenAbschluesse() = default;

frmKassenAbschluesse *frmKassenAbschluesse::Loaded(frmMDIMain &main)
{
    return ModuleWindow::Loaded<frmKassenAbschluesse>(main);
}

void frmKassenAbschluesse::Open(frmMDIMain &main)
{
    ModuleWindow::Open<frmKassenAbschluesse>(main);
}

void frmKassenAbschluesse::buildControls()
{
    m_sevAbschluss = AddReadGrid(m_mainSplitter, QStringLiteral("sevAbschluss"), QStringLiteral("Kassenabschlüsse"), true);
    m_mainSplitter->AddPane(QStringLiteral("Abschluss"), QString(), m_sevAbschluss);
    buildToolBar();
    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmKassenAbschluesse::mainToolbar_Click);
    // Connected before Form_Load binds any data, so the rows of the first load are formatted too.
    connect(m_sevAbschluss, &platform::ui::DataGrid::RowLoaded, this, &frmKassenAbschluesse::sevAbschluss_RowLoaded);
}

void frmKassenAbschluesse::buildToolBar()
{
    KassenListenLeiste::Build(m_mainToolBar, Tools, false);
}

void frmKassenAbschluesse::Form_Load()
{
    PassOver([this] { m_mainSplitter->setAutoSize(1); });
    InitGUI();
    // The period has to stand before LoadAbschluesse runs at the end of this method, as both days
    // go into its query.
    KassenListenLeiste::MonatBisHeute(szDatumVon, szDatumBis);
    rsAbschluesse = std::make_shared<ado::Recordset>();
    rsAbschluesse->setActiveConnection(gConnection);

    // The callback loads the closings again through this window, so m_liste must not be used once
    // the window is gone.
    m_liste = std::make_unique<ListenGrid>(
        m_sevAbschluss, ListSetup(QStringLiteral("tbFieldsKassenAbschluss"), QStringLiteral("tbKassenAbschluss"),
                                  QStringLiteral("frmKassenAbschluesse.LoadSQLAbschlussFieldList"),
                                  QStringLiteral("frmKassenAbschluesse.mainToolbar_Click - ViewListe"),
                                  [this] { LoadAbschluesse(); }));

    ListenFenster::Line line;
    line.formName = QStringLiteral("frmKassenAbschluesse");
    line.gridName = QStringLiteral("sevAbschluss");
    line.exportColumns = ListenFenster::ExportColumns::AllFieldNames;
    line.exportOption = 2;
    line.exportFilterIndex = 1;
    line.exportAsk = false;
    line.exportProcedure = QStringLiteral("SaveAbschlussListe");
    // m_fenster receives a plain pointer to the list object and does not own it. m_liste therefore
    // has to be made first, and replacing it later would leave m_fenster with a dangling pointer.
    m_fenster = std::make_unique<ListenFenster>(m_liste.get(), std::move(line));

    // The columns are settled from the catalogue before the first load, which works on the same
    // m_liste.
    LoadSQLAbschlussFieldList();
    LoadAbschluesse();
}

void frmKassenAbschluesse::InitGUI()
{
    Colour({.bars = {m_mainToolBar}, .grids = {m_sevAbschluss}});
}

void frmKassenAbschluesse::LoadSQLAbschlussFieldList()
{
    m_liste->LoadSQLFieldList();
    // A copy for readers of the public member. LoadAbschluesse hands over m_liste and not this
    // string, so changing the string alone does not change the query.
    szSQLFieldList = m_liste->fieldList();
}

void frmKassenAbschluesse::LoadAbschluesse()
{
    try {
        // The upper bound is open, so for whole days it has to be the day after szDatumBis: for
        // 01.03.2024 to 31.03.2024 a closing that ended on 31.03. is found by EndDatum <
        // 01.04.2024, whatever its time. Only the end counts, so a closing begun on 29.02. and
        // ended on 01.03. is listed. Rows whose IsAbschluss is 0 or Null stay out.
        KassenListenLeiste::LoadZeitraum(*m_liste, rsAbschluesse, QStringLiteral("Kassenabschlüsse"), szDatumVon, szDatumBis,
                                         QStringLiteral(" WHERE (IsAbschluss<>0) AND (EndDatum >= ?) AND (EndDatum < ?);"),
                                         ado::adOpenStatic, ado::adLockReadOnly);
        platform::ui::DoEvents();
        // Has to follow the load, because it reads the grid's new row count.
        UpdateToolBar();
    } catch (const platform::Error &e) {
        // An exception skips the rest of the load, so the pointer is put back here before the
        // message appears.
        platform::ui::SetMousePointer(platform::ui::Pointer::Default);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKassenAbschluesse.LoadAbschluesse"));
    }
}

void frmKassenAbschluesse::UpdateToolBar()
{
    KassenListenLeiste::UpdateOutputTools(m_mainToolBar, m_sevAbschluss->rowCount() > 0);
}

void frmKassenAbschluesse::SaveAbschlussListe()
{
    m_fenster->Export(&m_main);
}

void frmKassenAbschluesse::sevAbschluss_RowLoaded(int, platform::ui::LoadedRow &rowObject)
{
    // Sets the shown text of one column from its value. A Null or empty value is left alone, so it
    // does not turn into a zero amount or a made-up date. PassOver stands around the single column
    // and not around the loops below.
    auto show = [&rowObject](const char *column, const std::function<QString(const ado::Variant &)> &text) {
        PassOver([&] {
            const QString key = QString::fromLatin1(column);
            const ado::Variant value = rowObject.Value(key);
            if (!value.isNull() && !value.isEmpty())
                rowObject.SetText(key, text(value));
        });
    };
    // Date and time are separate columns, and each shows only its own part: a value of 05.03.2024
    // 18:30:05 reads "05.03.2024" here and "18:30:05" in the time columns.
    for (const char *column : {"StartDatum", "EndDatum"})
        show(column, [](const ado::Variant &v) { return v.toDateTime().date().toString(DateForm); });
    for (const char *column : {"StartZeit", "EndZeit"})
        show(column, [](const ado::Variant &v) { return v.toDateTime().time().toString(QStringLiteral("HH:mm:ss")); });
    // Only amounts belong in this list. Counts such as KarteAnzahl or KundenAnzahl are left out,
    // as they would otherwise be shown as money.
    for (const char *column : {"WechselGeld", "KarteBrutto", "KarteNetto", "BARBrutto", "BARNetto", "Entnahmen", "Einlagen",
                               "Stornos", "SollBestand", "IstBestand", "Differenz", "Kunden"})
        show(column, [](const ado::Variant &v) { return GermanFormat::Format(v.toDouble(), QStringLiteral("Currency")); });
}

void frmKassenAbschluesse::ViewZeitraum()
{
    // The current period goes in and the chosen one comes back in the same two strings. The
    // closings are read again only when the choice reports true.
    if (KassenListenLeiste::ChooseZeitraum(&m_main, szDatumVon, szDatumBis))
        LoadAbschluesse();
}

qint32 frmKassenAbschluesse::PrinterDialog()
{
    // Without the device library the answer is 0, the same as choosing no output. Being virtual,
    // the choice can be replaced in a derived class.
    return gOpos ? gOpos->PrinterDialog() : 0;
}

void frmKassenAbschluesse::PrintBeleg()
{
    // The state is asked first, since ADO raises an error when Eof or Bof is read on a closed
    // recordset. Without a current closing the command ends silently.
    if (rsAbschluesse->State() != ado::adStateOpen || rsAbschluesse->Eof() || rsAbschluesse->Bof())
        return;
    const qint32 id = rsAbschluesse->Fields(QStringLiteral("AbschlussID")).Value().toInt();
    // Filling comes before printing: PrintKassenAbschluss gets no closing number and relies on
    // what was filled here. The output choice is asked for only after the filling succeeded, so a
    // failure shows just the message.
    if (!FillStruktur_KassenAbschluss(id, true)) {
        platform::ui::MsgBox(QStringLiteral("Der gewünschte Kassenabschluss konnte nicht gedruckt werden."),
                             platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
        return;
    }
    PrintKassenAbschluss(PrinterDialog(), true, true);
}

void frmKassenAbschluesse::mainToolbar_Click(platform::ui::CommandTool *tool)
{
    // Each entry ties one command to a method of this window. The kind passed to PrintResult is
    // the output kind: 0 prints, 1 previews, 2 mails.
    KassenListenLeiste::RunCommand(tool, this, *m_liste,
                                   {.save = [this] { SaveAbschlussListe(); },
                                    .pageSetup = [this] { PageSetup(); },
                                    .print = [this](int kind) { PrintResult(kind); },
                                    .printBeleg = [this] { PrintBeleg(); },
                                    .zeitraum = [this] { ViewZeitraum(); },
                                    .refresh = [this] { LoadAbschluesse(); }});
}
