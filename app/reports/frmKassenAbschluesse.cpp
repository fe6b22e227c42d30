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
#include "partners/rights/Rechte.h"
#include "reports/KassenListenLeiste.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"
#include "shell/ModuleWindow.h"

#include <AdoConstants.h>
#include <CApplication.h>
#include <CColor.h>
#include <CommandBar.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <KeyPreview.h>
#include <Recordset.h>
#include <Splitter.h>

#include <QDate>
#include <QFont>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

const QString DateForm = QStringLiteral("dd.MM.yyyy");

const KassenListenLeiste::ToolText Tools[] = {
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
    {"DatabaseFirst", "Erster Datensatz", "Erster", "Bewegt den Cursor zum ersten Datensatz"},
    {"DatabasePrevious", "einen Datensatz zurück", "Zurück", "Bewegt den Cursor zum vorherigen Datensatz"},
    {"DatabaseNext", "Nächster Datensatz", "Nächster", "Bewegt den Cursor zum nächsten Datensatz"},
    {"DatabaseLast", "Letzter Datensatz", "Letzter", "Bewegt den Cursor zum letzten Datensatz"},
};

} // namespace

frmKassenAbschluesse::frmKassenAbschluesse(frmMDIMain &main, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
{
    setObjectName(QStringLiteral("frmKassenAbschluesse"));
    setWindowTitle(QStringLiteral("Kassenabschlüsse"));
    buildControls();
    m_keyPreview = new platform::ui::KeyPreview(this);
    connect(m_keyPreview, &platform::ui::KeyPreview::KeyDown, this, &frmKassenAbschluesse::Form_KeyDown);
    connect(m_keyPreview, &platform::ui::KeyPreview::KeyUp, this, &frmKassenAbschluesse::Form_KeyUp);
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
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mainToolBar = new platform::ui::CommandBar(this);
    m_mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    layout->addWidget(m_mainToolBar);
    m_mainSplitter = new platform::ui::Splitter(Qt::Vertical, this);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    layout->addWidget(m_mainSplitter, 1);
    m_sevAbschluss = new platform::ui::DataGrid(m_mainSplitter);
    m_sevAbschluss->setObjectName(QStringLiteral("sevAbschluss"));
    m_sevAbschluss->setCaption(QStringLiteral("Kassenabschlüsse"));
    m_sevAbschluss->setShowCaption(true);
    m_sevAbschluss->setGridLines(true);
    m_sevAbschluss->setAllowEdit(false);
    m_sevAbschluss->setAllowDelete(false);
    m_sevAbschluss->setAllowColumnSort(true);
    m_sevAbschluss->setGridFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    m_mainSplitter->AddPane(QStringLiteral("Abschluss"), QString(), m_sevAbschluss);
    buildToolBar();
    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmKassenAbschluesse::mainToolbar_Click);
    connect(m_sevAbschluss, &platform::ui::DataGrid::RowLoaded, this, &frmKassenAbschluesse::sevAbschluss_RowLoaded);
    connect(m_mainSplitter, &platform::ui::Splitter::Resize, this, [this] { PassOver([this] { m_sevAbschluss->Refresh(); }); });
}

void frmKassenAbschluesse::buildToolBar()
{
    KassenListenLeiste::Build(m_mainToolBar, Tools, false);
}

void frmKassenAbschluesse::Form_Load()
{
    PassOver([this] { m_mainSplitter->setAutoSize(1); });
    InitGUI();
    const QDate today = QDate::currentDate();
    szDatumVon = QDate(today.year(), today.month(), 1).toString(DateForm);
    szDatumBis = today.toString(DateForm);
    rsAbschluesse = std::make_shared<ado::Recordset>();
    rsAbschluesse->setActiveConnection(gConnection);

    ListenGrid::Setup setup;
    setup.catalogue = QStringLiteral("tbFieldsKassenAbschluss");
    setup.connection = gConnection;
    setup.table = QStringLiteral("tbKassenAbschluss");
    setup.columnsProcedure = QStringLiteral("frmKassenAbschluesse.LoadSQLAbschlussFieldList");
    setup.listSettingsProcedure = QStringLiteral("frmKassenAbschluesse.mainToolbar_Click - ViewListe");
    setup.keepsSort = true;
    setup.reload = [this] { LoadAbschluesse(); };
    m_liste = std::make_unique<ListenGrid>(m_sevAbschluss, setup);

    ListenFenster::Line line;
    line.formName = QStringLiteral("frmKassenAbschluesse");
    line.gridName = QStringLiteral("sevAbschluss");
    line.exportColumns = ListenFenster::ExportColumns::AllFieldNames;
    line.exportOption = 2;
    line.exportFilterIndex = 1;
    line.exportAsk = false;
    line.exportProcedure = QStringLiteral("SaveAbschlussListe");
    m_fenster = std::make_unique<ListenFenster>(m_liste.get(), std::move(line));

    LoadSQLAbschlussFieldList();
    LoadAbschluesse();
}

void frmKassenAbschluesse::InitGUI()
{
    KassenListenLeiste::Colour(m_mainToolBar, m_mainSplitter, {m_sevAbschluss});
}

void frmKassenAbschluesse::Form_KeyDown(int &keyCode, int &shift)
{
    if (m_mainToolBar->OnKeyDown(keyCode, shift)) {
        keyCode = 0;
        shift = 0;
    }
}

void frmKassenAbschluesse::Form_KeyUp(int &keyCode, int &shift)
{
    if (m_mainToolBar->OnKeyUp(keyCode, shift)) {
        keyCode = 0;
        shift = 0;
    }
}

void frmKassenAbschluesse::LoadSQLAbschlussFieldList()
{
    m_liste->LoadSQLFieldList();
    szSQLFieldList = m_liste->fieldList();
}

void frmKassenAbschluesse::LoadAbschluesse()
{
    try {
        KassenListenLeiste::LoadZeitraum(*m_liste, rsAbschluesse, QStringLiteral("Kassenabschlüsse"), szDatumVon, szDatumBis,
                                         QStringLiteral(" WHERE (IsAbschluss<>0) AND (EndDatum >= ?) AND (EndDatum < ?);"),
                                         ado::adOpenStatic, ado::adLockReadOnly);
        platform::ui::DoEvents();
        UpdateToolBar();
    } catch (const platform::Error &e) {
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
    auto show = [&rowObject](const char *column, const std::function<QString(const ado::Variant &)> &text) {
        PassOver([&] {
            const QString key = QString::fromLatin1(column);
            const ado::Variant value = rowObject.Value(key);
            if (!value.isNull() && !value.isEmpty())
                rowObject.SetText(key, text(value));
        });
    };
    for (const char *column : {"StartDatum", "EndDatum"})
        show(column, [](const ado::Variant &v) { return v.toDateTime().date().toString(DateForm); });
    for (const char *column : {"StartZeit", "EndZeit"})
        show(column, [](const ado::Variant &v) { return v.toDateTime().time().toString(QStringLiteral("HH:mm:ss")); });
    for (const char *column : {"WechselGeld", "KarteBrutto", "KarteNetto", "BARBrutto", "BARNetto", "Entnahmen", "Einlagen",
                               "Stornos", "SollBestand", "IstBestand", "Differenz", "Kunden"})
        show(column, [](const ado::Variant &v) { return GermanFormat::Format(v.toDouble(), QStringLiteral("Currency")); });
}

void frmKassenAbschluesse::ViewZeitraum()
{
    if (KassenListenLeiste::ChooseZeitraum(&m_main, szDatumVon, szDatumBis))
        LoadAbschluesse();
}

qint32 frmKassenAbschluesse::PrinterDialog()
{
    return gOpos ? gOpos->PrinterDialog() : 0;
}

void frmKassenAbschluesse::PrintBeleg()
{
    if (rsAbschluesse->State() != ado::adStateOpen || rsAbschluesse->Eof() || rsAbschluesse->Bof())
        return;
    const qint32 id = rsAbschluesse->Fields(QStringLiteral("AbschlussID")).Value().toInt();
    if (!FillStruktur_KassenAbschluss(id, true)) {
        platform::ui::MsgBox(QStringLiteral("Der gewünschte Kassenabschluss konnte nicht gedruckt werden."),
                             platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
        return;
    }
    PrintKassenAbschluss(PrinterDialog(), true, true);
}

void frmKassenAbschluesse::mainToolbar_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString name = tool->name();
    try {
        if (name == QLatin1String("FileSaveAs")) {
            SaveAbschlussListe();
        } else if (name == QLatin1String("FilePageSetup")) {
            if (CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlagen bearbeiten..."), this))
                PageSetup();
        } else if (name == QLatin1String("FilePrint") || name == QLatin1String("FilePreview")
                   || name == QLatin1String("FileEMail")) {
            PrintResult(name == QLatin1String("FilePrint") ? 0 : name == QLatin1String("FilePreview") ? 1 : 2);
            m_sevAbschluss->MoveFirst();
        } else if (name == QLatin1String("FilePrintBeleg")) {
            PrintBeleg();
        } else if (name == QLatin1String("FileExit")) {
            m_main.UnloadForm(this);
        } else if (name == QLatin1String("ViewZeitraum")) {
            ViewZeitraum();
        } else if (name == QLatin1String("ViewListe")) {
            m_liste->EditListe(this);
        } else if (name == QLatin1String("ViewRefresh")) {
            LoadAbschluesse();
        } else if (name == QLatin1String("DatabaseFirst")) {
            m_sevAbschluss->MoveFirst();
        } else if (name == QLatin1String("DatabasePrevious")) {
            m_sevAbschluss->MovePrevious();
        } else if (name == QLatin1String("DatabaseNext")) {
            m_sevAbschluss->MoveNext();
        } else if (name == QLatin1String("DatabaseLast")) {
            m_sevAbschluss->MoveLast();
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKassenAbschluesse.mainToolbar_Click - ") + name);
    }
}
