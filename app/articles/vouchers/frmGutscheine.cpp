#include "frmGutscheine.h"

#include "frmGutscheinDetail.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"
#include "output/GutscheinPrint.h"
#include "output/MainLabel.h"
#include "output/PrintJobProcedure.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <CommandTable.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <PrintConstants.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <WizardPane.h>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

const QString Systemmeldung = QStringLiteral("Systemmeldung...");

void information(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, Systemmeldung);
}

struct Spalte
{
    const char *key;
    const char *caption; // nullptr: the key
    int width;           // twips; 0: the grid's
    int align;           // 0 left, 1 right, 2 centred
    bool shown;
};

// The grid's columns in the table's order.
const Spalte Spalten[] = {
    {"GutscheinID", "Nummer", 800, 1, true},
    {"PersonalNr", nullptr, 0, 0, false},
    {"PersonalName", nullptr, 0, 0, false},
    {"Bezeichnung", nullptr, 0, 0, true},
    {"LangText", nullptr, 0, 0, false},
    {"Datum", nullptr, 1000, 2, true},
    {"RetoureDatum", nullptr, 0, 0, false},
    {"Betrag", nullptr, 1000, 1, true},
    {"IsGesperrt", "Gesp.", 600, 2, true},
    {"SteuerSatz", "St-Satz", 750, 1, true},
};

const char *const RowTools[] = {"FileSave", "FilePageSetup", "FileDelete"};

} // namespace

frmGutscheine::frmGutscheine(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    using platform::ui::CaptionEdit;
    setObjectName(QStringLiteral("frmGutscheine"));
    setWindowTitle(QStringLiteral("Gutscheinverwaltung"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Ihre Gutscheine..."),
        QStringLiteral("Erstellen Sie Gutscheine für Ihre Kunden z.B. als Geburtstags- oder Treue Gutschein. Diese werden "
                       "nicht in den Kassenbestand übernommen. Wenn Sie Gutscheine verkaufen möchten, dann verwenden Sie die "
                       "entsprechende Funktion im Kassenbetrieb."));
    m_wizPane = frame.pane;

    m_mainToolBar = new platform::ui::CommandBar(this);
    m_mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    frame.fields->addWidget(m_mainToolBar);
    platform::ui::BuildCommandBar(
        m_mainToolBar,
        {.tools = {{"Datei",
                    {{"FileSave", "Speichern unter", "Speichern unter"},
                     {"FilePageSetup", "Seite einrichten", "Seite einrichten"},
                     {"FileDelete", "Gutschein löschen", "Löschen"},
                     {"FileNew", "Neuen Gutschein erstellen", "Neuer Gutschein"},
                     {"DatabaseFirst", "Erster", "Erster Datensatz", "Bewegt den Cursor zum ersten Datensatz"},
                     {"DatabasePrevious", "Zurück", "einen Datensatz zurück", "Bewegt den Cursor zum vorherigen Datensatz"},
                     {"DatabaseNext", "Nächster", "Nächster Datensatz", "Bewegt den Cursor zum nächsten Datensatz"},
                     {"DatabaseLast", "Letzter", "Letzter Datensatz", "Bewegt den Cursor zum letzten Datensatz"},
                     {"FileRefresh", "Aktualisieren", "Aktualisieren"}}}},
         .bands = {{"tbDefault", "Standard", platform::ui::CommandBand::Toolbar,
                    {"FileSave", "FilePageSetup", "FileDelete", "FileNew", "DatabaseFirst", "DatabasePrevious",
                     "DatabaseNext", "DatabaseLast", "FileRefresh"}}}});

    m_sevGutscheinNr = new CaptionEdit(m_wizPane);
    m_sevGutscheinNr->setObjectName(QStringLiteral("sevGutscheinNr"));
    m_sevGutscheinNr->setCaption(QStringLiteral("Zum Suchen eines Gutschein geben Sie die Nummer ein"));
    m_sevGutscheinNr->setAllowedChars(QStringLiteral("0123456789"));
    m_cmdSearch = new Button(QStringLiteral("Jetzt &suchen"), m_wizPane);
    m_cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    m_cmdSearch->setAutoDefault(false);
    auto *search = new QHBoxLayout;
    search->addWidget(m_sevGutscheinNr, 1);
    search->addWidget(m_cmdSearch);
    frame.fields->addLayout(search);

    m_sevGutscheine = new platform::ui::DataGrid(m_wizPane);
    m_sevGutscheine->setObjectName(QStringLiteral("sevGutscheine"));
    m_sevGutscheine->setCaption(QStringLiteral("Gutscheinliste"));
    m_sevGutscheine->setShowCaption(true);
    m_sevGutscheine->setMultiSelect(true);
    m_sevGutscheine->setAllowDelete(true);
    m_sevGutscheine->setGridLines(true);
    frame.fields->addWidget(m_sevGutscheine, 1);

    m_sevRegister = new platform::ui::TabStrip(m_wizPane);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    QWidget *page = m_sevRegister->AddTab(QStringLiteral("Info"), QStringLiteral("Gutscheininfo..."))->page();
    auto *pageLayout = new QVBoxLayout(page);
    const auto detail = [this, pageLayout](const char *name, const char *caption) {
        auto *edit = new CaptionEdit(m_wizPane);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCaption(QString::fromUtf8(caption));
        edit->setLocked(true);
        pageLayout->addWidget(edit);
        return edit;
    };
    m_sevPersonalName = detail("sevPersonalName", "Mitarbeiter");
    m_sevDatum = detail("sevDatum", "Ausgestellt am");
    m_sevRetoureDatum = detail("sevRetoureDatum", "Eingelöst am");
    m_sevLangText = detail("sevLangText", "Zusatztext");
    m_sevLangText->setMultiLine(true);
    frame.fields->addWidget(m_sevRegister);

    m_cmdPrint = new Button(QStringLiteral("&Gutschein drucken"), m_wizPane);
    m_cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    m_cmdPrint->setAutoDefault(false);
    frame.buttons->addWidget(m_cmdPrint);
    m_cmdCancel = new Button(QStringLiteral("B&eenden"), m_wizPane);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setAutoDefault(false);
    frame.buttons->addWidget(m_cmdCancel);
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmGutscheine::mainToolBar_Click);
    connect(m_cmdPrint, &Button::clicked, this, &frmGutscheine::cmdPrint_Click);
    connect(m_cmdSearch, &Button::clicked, this, &frmGutscheine::cmdSearch_Click);
    connect(m_cmdCancel, &Button::clicked, this, &QDialog::reject);
    connect(m_cmdKelvane, &Button::clicked, this, &frmGutscheine::cmdKelvane_Click);
    connect(m_sevGutscheine, &platform::ui::DataGrid::RowChange, this, &frmGutscheine::sevGutscheine_RowChange);
    connect(m_sevGutscheine, &platform::ui::DataGrid::RowLoaded, this, &frmGutscheine::sevGutscheine_RowLoaded);
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, m_cmdKelvane, {m_sevGutscheinNr}, [this] { cmdKelvane_Click(); });

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(9000, 9000), true);
}

frmGutscheine::~frmGutscheine()
{
    PassOver([this] {
        if (RS_Gutscheine && RS_Gutscheine->State() != ado::adStateClosed)
            RS_Gutscheine->Close();
    });
}

std::shared_ptr<ado::Connection> frmGutscheine::connection() const
{
    return gUseGutscheinServer ? gGutscheinConnection : gConnection;
}

void frmGutscheine::Form_Load()
{
    try {
        RS_Gutscheine = std::make_shared<ado::Recordset>();
        InitGUI();
        RS_Gutscheine->setCursorLocation(ado::adUseClient);
        RS_Gutscheine->setActiveConnection(connection());

        // The framework's delete and export on a grid of fixed columns: no catalogue, nothing
        // written back.
        ListenGrid::Setup setup;
        setup.connection = connection();
        setup.table = QStringLiteral("tbGutscheine");
        setup.shown = [] { return false; };
        m_liste = std::make_unique<ListenGrid>(m_sevGutscheine, setup);
        ListenFenster::Line line;
        line.formName = QStringLiteral("frmGutscheine");
        line.gridName = QStringLiteral("sevGutscheine");
        line.deleteQuestion = QStringLiteral("Möchten Sie den aktuellen Gutschein wirklich löschen?\r\n\r\n"
                                             "ACHTUNG: Diese Daten gehen unwiederbringlich verloren!");
        line.deleteTitle = QStringLiteral("Gutschein löschen...");
        line.plural = QStringLiteral("Gutscheine");
        line.afterDelete = [this] {
            ClearGutscheinInfo();
            PassOver([this] { UpdateToolBar(); });
        };
        line.exportColumns = ListenFenster::ExportColumns::Fixed;
        line.exportList = {QStringLiteral("GutscheinID"), QStringLiteral("PersonalName"), QStringLiteral("Bezeichnung"),
                           QStringLiteral("LangText"),    QStringLiteral("Datum"),        QStringLiteral("RetoureDatum"),
                           QStringLiteral("Betrag"),      QStringLiteral("IsGesperrt")};
        line.exportAsk = false;
        line.exportProcedure = QStringLiteral("SaveGutscheine");
        m_fenster = std::make_unique<ListenFenster>(m_liste.get(), std::move(line));
        LoadGutscheine();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGutscheine.Load"));
    }
}

void frmGutscheine::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {m_sevGutscheinNr, m_sevPersonalName, m_sevDatum, m_sevRetoureDatum, m_sevLangText},
                            {m_cmdSearch, m_cmdPrint, m_cmdCancel, m_cmdKelvane});
    m_cmdKelvane->hide();
    if (!gColor)
        return;
    PassOver([this] { m_mainToolBar->setBackColor(gColor->PanelBackColor()); });
    PassOver([this] { m_mainToolBar->setForeColor(gColor->ButtonForeColor()); });
    PassOver([this] { m_sevRegister->setBackColor(gColor->PanelBackColor()); });
    PassOver([this] { m_sevRegister->setBackColor2(gColor->BackColor()); });
    PassOver([this] { gColor->SetSevDataGridColor(m_sevGutscheine); });
}

void frmGutscheine::ClearGutscheinInfo()
{
    for (platform::ui::CaptionEdit *field : {m_sevPersonalName, m_sevDatum, m_sevRetoureDatum, m_sevLangText})
        PassOver([field] { field->setText(QString()); });
}

void frmGutscheine::LoadGutscheine()
{
    try {
        ClearGutscheinInfo();
        if (RS_Gutscheine->State() != ado::adStateClosed)
            RS_Gutscheine->Close();
        RS_Gutscheine->Open(QStringLiteral("SELECT * FROM tbGutscheine ORDER BY GutscheinID DESC;"), connection(),
                            ado::adOpenDynamic, ado::adLockOptimistic);
        m_sevGutscheine->Clear(true);
        for (const Spalte &spalte : Spalten) {
            const QString key = QString::fromLatin1(spalte.key);
            platform::ui::GridColumn *column =
                m_sevGutscheine->AddColumn(key, spalte.caption ? QString::fromUtf8(spalte.caption) : key, spalte.width);
            column->setAlignment(spalte.align);
            column->setVisible(spalte.shown);
            column->setLocked(true);
        }
        m_sevGutscheine->setDataSource(RS_Gutscheine);
        m_sevGutscheine->Refresh();
        PassOver([this] { m_sevGutscheine->Column(QStringLiteral("Bezeichnung"))->FillWidth(); });
        m_sevGutscheine->MoveFirst();
        UpdateToolBar();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGutscheine.LoadGutscheine"));
    }
}

void frmGutscheine::UpdateToolBar()
{
    const bool rows = m_sevGutscheine->rowCount() > 0;
    for (const char *key : RowTools)
        m_mainToolBar->Tools(key)->setEnabled(rows);
    m_cmdPrint->setEnabled(rows);
}

void frmGutscheine::sevGutscheine_RowLoaded(int, platform::ui::LoadedRow &rowObject)
{
    PassOver([&] {
        const ado::Variant betrag = rowObject.Value(QStringLiteral("Betrag"));
        rowObject.SetText(QStringLiteral("Betrag"),
                          GermanFormat::Format(betrag.isNull() ? 0.0 : betrag.toDouble(), QStringLiteral("Currency")));
    });
    PassOver([&] {
        const ado::Variant datum = rowObject.Value(QStringLiteral("Datum"));
        rowObject.SetText(QStringLiteral("Datum"), datum.isNull() ? QString() : GermanFormat::formatDate(datum.toDate()));
    });
    PassOver([&] {
        const ado::Variant satz = rowObject.Value(QStringLiteral("SteuerSatz"));
        rowObject.SetText(QStringLiteral("SteuerSatz"),
                          GermanFormat::formatNumber(satz.isNull() ? 0.0 : satz.toDouble(), 1) + QStringLiteral(" %"));
    });
}

void frmGutscheine::sevGutscheine_RowChange(int row)
{
    try {
        if (row <= 0)
            return;
        const auto text = [this, row](const char *key) {
            return mdlDezuzorurodu50::TextOf(m_sevGutscheine->CellValue(row, QString::fromLatin1(key)));
        };
        const auto day = [this, row](const char *key) {
            const ado::Variant value = m_sevGutscheine->CellValue(row, QString::fromLatin1(key));
            return value.isNull() || value.isEmpty() ? QString() : GermanFormat::formatDate(value.toDate());
        };
        m_sevPersonalName->setText(text("PersonalName"));
        m_sevDatum->setText(day("Datum"));
        m_sevRetoureDatum->setText(day("RetoureDatum"));
        m_sevLangText->setText(text("LangText"));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGutscheine.sevGutscheine_RowChange"));
    }
}

void frmGutscheine::mainToolBar_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString key = tool->name();
    try {
        if (key == QLatin1String("FileSave"))
            SaveGutscheine();
        else if (key == QLatin1String("FilePageSetup"))
            PageSetup();
        else if (key == QLatin1String("FileDelete"))
            m_fenster->DeleteSelected();
        else if (key == QLatin1String("FileNew"))
            NewGutschein();
        else if (key == QLatin1String("FileRefresh"))
            LoadGutscheine();
        else
            ListenFenster::MoveRecord(m_sevGutscheine, key);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGutscheine.mainToolBar_Click - ") + key);
    }
}

bool frmGutscheine::ShowGutscheinDetail()
{
    frmGutscheinDetail dialog(frmMDIMain::instance());
    dialog.exec();
    return gGutscheinDetail.bOK;
}

bool frmGutscheine::PrintGutschein(ado::Recordset &voucher)
{
    return ::PrintGutschein(voucher);
}

void frmGutscheine::NewGutschein()
{
    try {
        const bool mehrzweck =
            gFirmenDaten && mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QStringLiteral("GS_MZ"))).toBool();
        if (!mehrzweck
            && platform::ui::MsgBox(gMehrzweckGutscheinHinweis,
                                    platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
                                    QStringLiteral("Gutscheinerstellung"))
                   != platform::ui::vbYes)
            return;
        gGutscheinDetail = GutscheinDetailRecord{};
        if (gUser && gUser->State() == ado::adStateOpen && !gUser->Eof()) {
            gGutscheinDetail.PersonalNr = mdlDezuzorurodu50::GetFieldValue(gUser->Fields(QStringLiteral("PersonalNr"))).toInt();
            gGutscheinDetail.PersonalName = mdlDezuzorurodu50::TextOf(gUser->Fields(QStringLiteral("LoginName")).Value());
        }
        gGutscheinDetail.Bezeichnung = QStringLiteral("Gutschein");
        // Made here, a voucher is never sold: multi-purpose, without VAT, redeemable at once.
        gGutscheinDetail.SteuerSatz = 0;
        if (!ShowGutscheinDetail())
            return;
        ClearGutscheinInfo();
        RS_Gutscheine->Requery();
        m_sevGutscheine->Refresh();
        UpdateToolBar();
        const int row = m_sevGutscheine->FindRow(QStringLiteral("GutscheinID"), QString::number(gGutscheinDetail.GutscheinID));
        if (row <= 0)
            return;
        m_sevGutscheine->setRow(row);
        if (platform::ui::MsgBox(QStringLiteral("Möchten Sie Ihren Gutschein jetzt drucken?"),
                                 platform::ui::vbYesNo | platform::ui::vbQuestion, QStringLiteral("Gutschein drucken..."))
            == platform::ui::vbYes)
            cmdPrint_Click();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGutscheine.NewGutschein"));
    }
}

void frmGutscheine::cmdPrint_Click()
{
    try {
        const int row = m_sevGutscheine->row();
        if (row <= 0)
            return;
        if (m_sevGutscheine->CellValue(row, QStringLiteral("IsGesperrt")).toBool()) {
            information(QStringLiteral("Dieser Gutschein wurde bereits eingelöst und kann daher nicht gedruckt werden."));
            return;
        }
        RS_Gutscheine->moveTo(row - 1, false);
        PrintGutschein(*RS_Gutscheine);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGutscheine.cmdPrint_Click"));
    }
}

void frmGutscheine::cmdSearch_Click()
{
    try {
        const QString text = m_sevGutscheinNr->text().trimmed();
        if (text.isEmpty()) {
            information(QStringLiteral("Sie müssen eine Nummer für den zu suchenden Gutschein eingeben."));
            m_sevGutscheinNr->SetFocus();
            return;
        }
        QString digits;
        for (const QChar c : text) {
            if (c.isDigit())
                digits += c;
        }
        bool ok = false;
        const qint64 nummer = digits.toLongLong(&ok);
        int found = 0;
        for (int row = 1; ok && row <= m_sevGutscheine->rowCount(); ++row) {
            if (m_sevGutscheine->CellValue(row, QStringLiteral("GutscheinID")).toLongLong() == nummer) {
                found = row;
                break;
            }
        }
        m_sevGutscheinNr->setText(QString());
        if (found == 0) {
            information(QStringLiteral("Der von Ihnen gesuchte Gutschein konnte nicht gefunden werden."));
            m_sevGutscheinNr->SetFocus();
            return;
        }
        m_sevGutscheine->setRow(found);
        m_sevGutscheine->setFocus();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGutscheine.cmdSearch_Click"));
    }
}

void frmGutscheine::SaveGutscheine()
{
    m_fenster->Export(this);
}

void frmGutscheine::PageSetup()
{
    try {
        if (!CheckRecht(Rechte::VorlagenEdit, QStringLiteral("Vorlagen bearbeiten..."), this))
            return;
        DesignTemplate(MainLabel(), this, print::Constants::ProjectCard, gFormularPath + QStringLiteral("Gutschein.crd"),
                       [] { return DefineVarList_Gutschein(); });
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmGutscheine.PageSetup"));
    }
}

void frmGutscheine::cmdKelvane_Click()
{
    PassOver([this] {
        if (m_cmdKelvane->tag() == m_sevGutscheinNr->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevGutscheinNr, mdlDezuzorurodu50::KelvaneDialog::Numeric, false);
    });
}

void frmGutscheine::closeEvent(QCloseEvent *event)
{
    PassOver([this] {
        if (RS_Gutscheine && RS_Gutscheine->State() != ado::adStateClosed)
            RS_Gutscheine->Close();
    });
    QDialog::closeEvent(event);
}
