#include "frmDialogMail.h"

#include "CMail.h"
#include "KundenMail.h"
#include "VyxRtfCtl32.h"
#include "frmEMailSetup.h"

#include <Button.h>
#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <CheckBox.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <KeyCodes.h>
#include <ProgressBar.h>
#include <Recordset.h>
#include <SmtpSession.h>
#include <TabStrip.h>
#include <Windows.h>
#include <WizardCtl.h>
#include <WizardPane.h>
#include <ZipArchive.h>

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <functional>

Q_LOGGING_CATEGORY(lcSerienMail, "vyx.serienmail.wizard")

namespace VyxSerienMail {

using platform::ui::DataGrid;

namespace {

const QString Title = QStringLiteral("Systemmeldung...");
constexpr int MailsPerConnection = 50;
constexpr int FailuresShown = 20;
constexpr int RunTimeoutSeconds = 60;

const char *const Columns[] = {"KundenNr", "Anrede", "Vorname", "Name", "Firma", "Zusatz",
                               "AnsprechPartner", "Strasse", "PLZ", "Ort", "Land", "EMail",
                               "FreiFeld1", "FreiFeld2", "FreiFeld3", "PreisGruppe"};

void passOver(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &e) {
        qCInfo(lcSerienMail) << "set-up step skipped:" << e.what();
    }
}

platform::ui::Button *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new platform::ui::Button(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

void colourButton(platform::ui::Button *b, const VyxUtils::CColor &color)
{
    b->setBackColor(color.PanelBackColor());
    b->setBorderColor(color.TitleBackColor());
    b->setForeColor(color.ButtonForeColor());
}

void setTextColour(QWidget *w, platform::ui::OleColor ole)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, platform::ui::ColorFromOle(ole));
    w->setPalette(p);
}

} // namespace

// One send run: the session, the packed attachments and the row counter of the connection.
struct frmDialogMail::Run
{
    explicit Run(const mail::SmtpSettings &settings)
        : session(settings)
    {
    }
    mail::SmtpSession session;
    std::unique_ptr<QTemporaryDir> packFolder;
    SerienMailContent content;
    QDate today;
    QSet<int> failedRows; // rows of sevResult not sent in this run
};

frmDialogMail::frmDialogMail(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmDialogMail"));
    setWindowTitle(QStringLiteral("Assistent zur Erstellung von Serienmails..."));
    setModal(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_mainWizard = new VyxWizardControls::WizardCtl(this);
    m_mainWizard->setObjectName(QStringLiteral("mainWizard"));
    m_mainWizard->setAppearance(2);
    m_mainWizard->setBorderColor(7617536);
    m_mainWizard->setOtherCaption(QStringLiteral("E-Mail Einstellungen"));
    m_mainWizard->setOtherWidth(2100);
    outer->addWidget(m_mainWizard);
    for (int i = 0; i < 3; ++i) {
        m_wizPane[i] = new VyxWizardControls::WizardPane;
        m_wizPane[i]->setShowHeader(true);
        m_mainWizard->addPane(m_wizPane[i], i);
    }
    m_mainWizard->setPanes(3);
    buildPage0();
    buildPage1();
    buildPage2();
    resize(897, 597);

    connect(m_mainWizard, &VyxWizardControls::WizardCtl::NextClick, this, &frmDialogMail::mainWizard_NextClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::PreviousClick, this, &frmDialogMail::mainWizard_PreviousClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::CloseClick, this, &frmDialogMail::mainWizard_CloseClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::OtherClick, this, &frmDialogMail::mainWizard_OtherClick);
    connect(m_mainWizard, &VyxWizardControls::WizardCtl::FinishClick, this, &frmDialogMail::mainWizard_FinishClick);
}

frmDialogMail::~frmDialogMail()
{
    if (m_rsKunden)
        passOver([this] { m_rsKunden->Close(); });
}

void frmDialogMail::buildPage0()
{
    VyxWizardControls::WizardPane *page = m_wizPane[0];
    page->setHeaderTitle(QStringLiteral("Kundendaten auwählen..."));
    page->setHeaderDescription(QStringLiteral(
        "Markieren Sie oben die Kunden von-bis und klicken Sie auf 'Ausgewählte Kunden übernehmen' oder auf "
        "'Alle Kunden übernehmen' denen Sie eine Serienmail senden möchten. Richten Sie zuvor (einmalig) Ihr "
        "Mailkonto unter 'e-Mail Einstellungen' ein."));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 70, 8, 8);
    m_sevKunden = new DataGrid(page);
    m_sevKunden->setObjectName(QStringLiteral("sevKunden"));
    m_sevKunden->setCaption(QStringLiteral("Ihre Kunden mit eingetragener e-Mail Adresse..."));
    m_sevKunden->setMultiSelect(true);
    m_sevKunden->setAllowColumnSort(true);
    m_sevKunden->setAllowEdit(false);
    m_sevKunden->setAllowDelete(false);
    layout->addWidget(m_sevKunden, 1);
    auto *addRow = new QHBoxLayout;
    m_cmdAddKunde = button(page, "cmdAddKunde", QStringLiteral("Ausgewählte Kunden übernehmen"));
    m_cmdAddAllKunde = button(page, "cmdAddAllKunde", QStringLiteral("Alle Kunden übernehmen"));
    addRow->addWidget(m_cmdAddKunde);
    addRow->addWidget(m_cmdAddAllKunde);
    addRow->addStretch();
    layout->addLayout(addRow);
    m_sevResult = new DataGrid(page);
    m_sevResult->setObjectName(QStringLiteral("sevResult"));
    m_sevResult->setCaption(QStringLiteral("Kundenliste für Ihre Serienmail..."));
    m_sevResult->setMultiSelect(true);
    m_sevResult->setAllowColumnSort(true);
    m_sevResult->setAllowColumnResize(false);
    m_sevResult->setAllowEdit(false);
    m_sevResult->setAllowDelete(false);
    layout->addWidget(m_sevResult, 1);
    auto *removeRow = new QHBoxLayout;
    m_cmdRemoveKunde = button(page, "cmdRemoveKunde", QStringLiteral("Ausgewählten Kunden entfernen"));
    m_cmdRemoveAllKunde = button(page, "cmdRemoveAllKunde", QStringLiteral("Alle Kunden entfernen"));
    removeRow->addWidget(m_cmdRemoveKunde);
    removeRow->addWidget(m_cmdRemoveAllKunde);
    removeRow->addStretch();
    layout->addLayout(removeRow);

    connect(m_cmdAddKunde, &QAbstractButton::clicked, this, &frmDialogMail::cmdAddKunde_Click);
    connect(m_cmdAddAllKunde, &QAbstractButton::clicked, this, &frmDialogMail::cmdAddAllKunde_Click);
    connect(m_cmdRemoveKunde, &QAbstractButton::clicked, this, &frmDialogMail::cmdRemoveKunde_Click);
    connect(m_cmdRemoveAllKunde, &QAbstractButton::clicked, this, &frmDialogMail::cmdRemoveAllKunde_Click);
    connect(m_sevKunden, &DataGrid::DblClick, this, &frmDialogMail::cmdAddKunde_Click);
    connect(m_sevKunden, &DataGrid::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            cmdAddKunde_Click();
        }
    });
    connect(m_sevKunden, &DataGrid::ColumnResize, this, [this](int colIndex, int width) {
        passOver([&] {
            if (platform::ui::GridColumn *column = m_sevResult->Column(colIndex))
                column->setWidth(width);
        });
    });
    connect(m_sevResult, &DataGrid::KeyDown, this, [this](int &keyCode, int &shift) {
        if (keyCode == platform::ui::Vk::Delete) {
            keyCode = 0;
            shift = 0;
            cmdRemoveKunde_Click();
        }
    });
}

void frmDialogMail::buildPage1()
{
    VyxWizardControls::WizardPane *page = m_wizPane[1];
    page->setHeaderTitle(QStringLiteral("e-Mail Nachricht verfassen..."));
    page->setHeaderDescription(QStringLiteral(
        "Geben Sie den Betreff dieser Serienmail ein und verfassen Sie den gewünschten Text. Es stehen Ihnen zur "
        "Formatierung umfangreiche Textwerkzeuge zur Verfügung.     Natürlich können Sie an diese e-Mail beliebig "
        "viele Anhänge hinzufügen."));
    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(8, 70, 8, 8);
    m_sevBetreff = new platform::ui::CaptionEdit(page);
    m_sevBetreff->setObjectName(QStringLiteral("sevBetreff"));
    m_sevBetreff->setCaption(QStringLiteral("Betreff"));
    layout->addWidget(m_sevBetreff, 0, 0, 1, 2);
    m_mainRtfControl = new VyxRtfCtl32(page);
    m_mainRtfControl->setTitel(QStringLiteral("Text für Ihre Serienmail..."));
    m_mainRtfControl->setCaptionForeColor(16777215);
    m_mainRtfControl->setCaptionBackColor(16761024);
    m_mainRtfControl->setCaptionBackColorTo(8388608);
    QFont captionFont(QStringLiteral("MS Sans Serif"));
    captionFont.setPointSizeF(8.25);
    captionFont.setBold(true);
    m_mainRtfControl->setCaptionFont(captionFont);
    layout->addWidget(m_mainRtfControl, 1, 0, 1, 2);
    layout->setRowStretch(1, 3);
    m_sevAnlagen = new DataGrid(page);
    m_sevAnlagen->setObjectName(QStringLiteral("sevAnlagen"));
    m_sevAnlagen->setCaption(
        QStringLiteral("Anlagen - Markieren Sie die Dateien, die automatisch ins ZIP Format umgewandelt werden sollen."));
    m_sevAnlagen->setCheckBoxes(true);
    m_sevAnlagen->setColumnHeaders(false);
    m_sevAnlagen->setVerticalScrollBar(true);
    m_sevAnlagen->setMultiSelect(true);
    m_sevAnlagen->setAllowEdit(false);
    m_sevAnlagen->setAllowDelete(false);
    layout->addWidget(m_sevAnlagen, 2, 0, 3, 1);
    layout->setRowStretch(2, 1);
    m_cmdAnlageAdd = button(page, "cmdAnlageAdd", QStringLiteral("Anlage hinzufügen"));
    m_cmdAnlageRemove = button(page, "cmdAnlageRemove", QStringLiteral("Anlage entfernen"));
    layout->addWidget(m_cmdAnlageAdd, 2, 1);
    layout->addWidget(m_cmdAnlageRemove, 3, 1);
    m_sevDringlichkeit = new platform::ui::CaptionEdit(page);
    m_sevDringlichkeit->setObjectName(QStringLiteral("sevDringlichkeit"));
    m_sevDringlichkeit->setCaption(QStringLiteral("Dringlichkeit"));
    m_sevDringlichkeit->setListStyle(platform::ui::CaptionEdit::ListPickOnly);
    layout->addWidget(m_sevDringlichkeit, 4, 1);
    m_chkLeseBestaetigung = new platform::ui::CheckBox(QStringLiteral("Lesebestätigung anfordern"), page);
    m_chkLeseBestaetigung->setObjectName(QStringLiteral("chkLeseBestaetigung"));
    layout->addWidget(m_chkLeseBestaetigung, 5, 1);

    connect(m_cmdAnlageAdd, &QAbstractButton::clicked, this, &frmDialogMail::cmdAnlageAdd_Click);
    connect(m_cmdAnlageRemove, &QAbstractButton::clicked, this, &frmDialogMail::cmdAnlageRemove_Click);
}

void frmDialogMail::buildPage2()
{
    VyxWizardControls::WizardPane *page = m_wizPane[2];
    page->setHeaderTitle(QStringLiteral("Senden Ihrer e-Mails..."));
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(8, 110, 8, 8);

    m_sevRegisterVorgang = new platform::ui::TabStrip(page);
    m_sevRegisterVorgang->setObjectName(QStringLiteral("sevRegisterVorgang"));
    QWidget *current = m_sevRegisterVorgang->AddTab(QStringLiteral("Vorgang"), QStringLiteral("Aktueller Vorgang..."))->page();
    auto *currentGrid = new QGridLayout(current);
    auto caption = [this](QWidget *parent, const QString &text) {
        QLabel *l = label(parent, "lblBezeichnung", text);
        m_lblBezeichnung.append(l);
        return l;
    };
    QLabel *heading = caption(current, QStringLiteral("e-Mail wird an foldenden Kunden gesendet:"));
    QFont underlined = heading->font();
    underlined.setUnderline(true);
    heading->setFont(underlined);
    currentGrid->addWidget(heading, 0, 0, 1, 2);
    struct ValueRow
    {
        QString caption;
        const char *name;
        QLabel **target;
    };
    const ValueRow values[] = {
        {QStringLiteral("Kunden-Nr."), "lblKundenNr", &m_lblKundenNr},
        {QStringLiteral("Anrede"), "lblAnrede", &m_lblAnrede},
        {QStringLiteral("Vorname / Name"), "lblName", &m_lblName},
        {QStringLiteral("Firma"), "lblFirma", &m_lblFirma},
        {QStringLiteral("Zusatz"), "lblZusatz", &m_lblZusatz},
        {QStringLiteral("Strasse"), "lblStrasse", &m_lblStrasse},
        {QStringLiteral("PLZ / Ort"), "lblPLZ", &m_lblPLZ},
        {QStringLiteral("Land"), "lblLand", &m_lblLand},
        {QStringLiteral("e-Mail Adresse"), "lblEMail", &m_lblEMail},
    };
    int row = 1;
    for (const ValueRow &v : values) {
        currentGrid->addWidget(caption(current, v.caption), row, 0);
        *v.target = label(current, v.name);
        currentGrid->addWidget(*v.target, row++, 1);
    }
    currentGrid->setRowStretch(row, 1);
    layout->addWidget(m_sevRegisterVorgang, 1);

    m_sevRegisterStatus = new platform::ui::TabStrip(page);
    m_sevRegisterStatus->setObjectName(QStringLiteral("sevRegisterStatus"));
    QWidget *status = m_sevRegisterStatus->AddTab(QStringLiteral("Status"), QStringLiteral("Sendestatus..."))->page();
    auto *statusGrid = new QGridLayout(status);
    statusGrid->addWidget(caption(status, QStringLiteral("Gesendete Mails")), 0, 0);
    m_lblOK = label(status, "lblOK", QStringLiteral("0"));
    m_lblOK->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusGrid->addWidget(m_lblOK, 0, 1);
    statusGrid->addWidget(caption(status, QStringLiteral("Nicht gesendete Mails")), 1, 0);
    m_lblError = label(status, "lblError", QStringLiteral("0"));
    m_lblError->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusGrid->addWidget(m_lblError, 1, 1);
    statusGrid->addWidget(caption(status, QStringLiteral("Sendestatus")), 2, 0);
    m_mainProgressBar = new platform::ui::ProgressBar(status);
    m_mainProgressBar->setObjectName(QStringLiteral("mainProgressBar"));
    m_mainProgressBar->setMin(0);
    m_mainProgressBar->setMax(100);
    statusGrid->addWidget(m_mainProgressBar, 2, 1);
    QLabel *serverHeading = caption(status, QStringLiteral("Meldung des e-Mail Servers"));
    serverHeading->setFont(underlined);
    statusGrid->addWidget(serverHeading, 3, 0, 1, 2);
    m_lblStatus = label(status, "lblStatus");
    m_lblStatus->setWordWrap(true);
    m_lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statusGrid->addWidget(m_lblStatus, 4, 0, 1, 2);
    statusGrid->setRowStretch(4, 1);
    layout->addWidget(m_sevRegisterStatus, 1);
}

void frmDialogMail::Init(CMail *mail)
{
    m_mail = mail;
    SetupForm();
}

void frmDialogMail::SetupForm()
{
    const std::shared_ptr<VyxUtils::CColor> colorObject = m_mail ? m_mail->Color() : nullptr;
    const VyxUtils::CColor fallback;
    const VyxUtils::CColor &color = colorObject ? *colorObject : fallback;
    passOver([&] {
        m_mainWizard->setBackColor(color.PanelBackColor());
        m_mainWizard->setForeColor(color.ButtonForeColor());
        m_mainWizard->setBorderColor(color.TitleBackColor());
        m_mainWizard->setOtherVisible(true);
    });
    for (int i : {0, 1}) {
        m_wizPane[i]->setBackColor(color.PanelBackColor());
        m_wizPane[i]->setHeaderBackColor(color.TitleBackColor());
        m_wizPane[i]->setForeColor(color.ForeColor());
    }
    color.SetSevDataGridColor(m_sevKunden);
    color.SetSevDataGridColor(m_sevResult);
    for (platform::ui::Button *b : {m_cmdAddKunde, m_cmdAddAllKunde, m_cmdRemoveKunde, m_cmdRemoveAllKunde})
        colourButton(b, color);
    LoadKunden();
    passOver([&] {
        m_sevDringlichkeit->ClearList();
        for (const QString &entry : {QStringLiteral("Hoch"), QStringLiteral("Normal"), QStringLiteral("Niedrig")})
            m_sevDringlichkeit->AddItem(entry);
        m_sevDringlichkeit->setListIndex(1);
    });
    color.SetSevEingabeColor(m_sevBetreff, 3, true);
    color.SetSevEingabeColor(m_sevDringlichkeit, 3, true);
    color.SetSevDataGridColor(m_sevAnlagen);
    passOver([&] {
        QFont f = m_sevAnlagen->font();
        f.setBold(false);
        m_sevAnlagen->setGridFont(f);
    });
    QPalette p = m_chkLeseBestaetigung->palette();
    p.setColor(QPalette::WindowText, platform::ui::ColorFromOle(color.ButtonForeColor()));
    p.setColor(QPalette::Window, platform::ui::ColorFromOle(color.PanelBackColor()));
    m_chkLeseBestaetigung->setPalette(p);
    colourButton(m_cmdAnlageAdd, color);
    colourButton(m_cmdAnlageRemove, color);
    m_cmdAnlageRemove->setEnabled(false);
    m_mainRtfControl->setBackColor(color.PanelBackColor());
    m_mainRtfControl->setTitel(QStringLiteral("Text bearbeiten..."));
    m_mainRtfControl->setCaptionBackColor(color.BackColor());
    m_mainRtfControl->setCaptionBackColorTo(color.TitleBackColor());
    m_mainRtfControl->setCaptionForeColor(color.ForeColor());
    m_mainRtfControl->setBackColorWorkspace(color.ForeColor());
    passOver([&] {
        if (m_sevAnlagen->IndexOf(QStringLiteral("FileName")) < 0)
            m_sevAnlagen->AddColumn(QStringLiteral("FileName"), QString())->FillWidth();
    });
    m_wizPane[2]->setBackColor(color.PanelBackColor());
    m_wizPane[2]->setHeaderBackColor(color.TitleBackColor());
    m_wizPane[2]->setForeColor(color.ButtonForeColor());
    m_wizPane[2]->setHeaderDescription(QStringLiteral(
        "Der Assistent hat jetzt alle benötigten Daten für Ihre Serienmail. Klicken Sie auf 'Fertigstellen' um den "
        "Sendevorgang jetzt auszulösen.\r\n\r\n\r\nSie können den Status der einzelnen e-Mail in den unten "
        "eingeblendeten Informationsboxen einsehen.\r\n\r\nEs werden die Kundendaten der einzelnen e-Mail Nachricht "
        "angezeigt. Falls einige e-Mails nicht gesendet werden können, überprüfen Sie die Servermeldung und ggf. "
        "die e-Mail Adresse des Kunden."));
    for (platform::ui::TabStrip *strip : {m_sevRegisterVorgang, m_sevRegisterStatus}) {
        strip->setBackColor(color.PanelBackColor());
        strip->setBackColor2(color.BackColor());
    }
    for (QLabel *l : m_lblBezeichnung)
        setTextColour(l, color.ButtonForeColor());
    for (QLabel *l : {m_lblKundenNr, m_lblAnrede, m_lblName, m_lblFirma, m_lblZusatz, m_lblStrasse, m_lblPLZ,
                      m_lblLand, m_lblEMail, m_lblOK, m_lblError, m_lblStatus})
        setTextColour(l, color.ButtonForeColor());
    m_mainWizard->Reset();
}

void frmDialogMail::LoadKunden()
{
    try {
        m_sevKunden->Clear(true);
        m_sevResult->Clear(true);
        m_chosen.clear();
        m_rsKunden = std::make_shared<ado::Recordset>();
        m_rsKunden->setCursorLocation(ado::adUseClient);
        m_rsKunden->setLockType(ado::adLockBatchOptimistic);
        m_rsKunden->setCursorType(ado::adOpenStatic);
        m_rsKunden->Open(QStringLiteral("SELECT KundenNr, Anrede, Vorname, Name, Firma, Zusatz, AnsprechPartner, "
                                        "Strasse, PLZ, Ort, Land, EMail, FreiFeld1, FreiFeld2, FreiFeld3, PreisGruppe ")
                             + QStringLiteral("FROM tbKunden ") + QStringLiteral("WHERE EMail<>'' ")
                             + QStringLiteral("ORDER BY KundenNr ASC;"),
                         m_mail ? m_mail->ADOConnection() : nullptr);
        m_sevKunden->setDataSource(m_rsKunden);
        const std::pair<const char *, const char *> captions[] = {
            {"KundenNr", "Kunden Nr"}, {"AnsprechPartner", "Anspr. Partner"}, {"EMail", "e-Mail Adresse"},
            {"FreiFeld1", "Freifeld 1"}, {"FreiFeld2", "Freifeld 2"}, {"FreiFeld3", "Freifeld 3"}};
        for (const auto &[key, text] : captions) {
            if (platform::ui::GridColumn *column = m_sevKunden->Column(QString::fromLatin1(key)))
                column->setCaption(QString::fromLatin1(text));
        }
        m_sevKunden->Sort(QStringLiteral("KundenNr"), platform::ui::Grid::SortAscending);
        m_sevKunden->MoveFirst();
        for (int i = 1; i <= m_sevKunden->columnCount(); ++i) {
            const platform::ui::GridColumn *column = m_sevKunden->Column(i);
            m_sevResult->AddColumn(column->key(), column->caption(), column->width());
        }
        m_cmdAddKunde->setEnabled(m_sevKunden->rowCount() > 0);
        m_cmdRemoveKunde->setEnabled(m_sevResult->rowCount() > 0);
    } catch (const std::exception &e) {
        qCWarning(lcSerienMail) << "customer list not loaded:" << e.what();
    }
}

void frmDialogMail::cmdAddKunde_Click()
{
    addSelectedKunden();
}

void frmDialogMail::cmdAddAllKunde_Click()
{
    m_sevKunden->SelectAll();
    addSelectedKunden();
}

void frmDialogMail::addSelectedKunden()
{
    {
        platform::ui::Hourglass wait;
        m_cmdAddKunde->setEnabled(false);
        m_cmdAddAllKunde->setEnabled(false);
        platform::ui::DoEvents();
        try {
            QString lastFound;
            bool lastWasFound = false;
            const int count = m_sevKunden->selectedCount();
            // With every row selected the selection order is the rows' order; walking the rows
            // keeps "Alle Kunden übernehmen" linear (each look-up of a selected row by its
            // index goes through the whole selection).
            const bool all = count == m_sevKunden->rowCount();
            m_sevResult->setRedraw(false);
            for (int i = 0; i < count; ++i) {
                const int row = all ? i + 1 : m_sevKunden->SelectedRow(i);
                const QString nr = m_sevKunden->CellText(row, QStringLiteral("KundenNr"));
                // The chosen numbers are kept in a set: a customer stands once in the list,
                // and a long choice is not searched row by row.
                if (m_chosen.contains(nr)) {
                    lastFound = nr;
                    lastWasFound = true;
                    continue;
                }
                QStringList cells;
                for (const char *key : Columns)
                    cells.append(m_sevKunden->CellText(row, QString::fromLatin1(key)));
                if (cells.join(QString()).contains(QLatin1Char('\t'))) {
                    platform::ui::GridRow *added = m_sevResult->AddRow(nr);
                    for (int c = 1; c < int(std::size(Columns)); ++c)
                        added->setCell(QString::fromLatin1(Columns[c]), cells.at(c));
                } else {
                    m_sevResult->AddRow(cells.join(QLatin1Char('\t')));
                }
                m_chosen.insert(nr);
                lastWasFound = false;
            }
            m_sevResult->setRedraw(true);
            if (lastWasFound)
                m_sevResult->setRow(m_sevResult->FindRow(QStringLiteral("KundenNr"), lastFound));
            else if (m_sevResult->rowCount() > 0)
                m_sevResult->setRow(m_sevResult->rowCount());
        } catch (const std::exception &e) {
            m_sevResult->setRedraw(true);
            qCInfo(lcSerienMail) << "adding customers stopped:" << e.what();
        }
        m_cmdAddKunde->setEnabled(m_sevKunden->rowCount() > 0);
        m_cmdAddAllKunde->setEnabled(true);
        platform::ui::DoEvents();
        const bool any = m_sevResult->rowCount() > 0;
        m_cmdRemoveKunde->setEnabled(any);
        m_cmdRemoveAllKunde->setEnabled(any);
        passOver([this] { m_sevKunden->MoveNext(); });
    }
    m_sevKunden->setFocus();
}

void frmDialogMail::cmdRemoveKunde_Click()
{
    removeSelectedKunden();
}

void frmDialogMail::cmdRemoveAllKunde_Click()
{
    m_sevResult->SelectAll();
    removeSelectedKunden();
}

void frmDialogMail::removeSelectedKunden()
{
    platform::ui::Hourglass wait;
    m_cmdRemoveKunde->setEnabled(false);
    m_cmdRemoveAllKunde->setEnabled(false);
    passOver([this] { m_sevResult->DeleteSelected(); });
    m_chosen.clear();
    for (int row = 1; row <= m_sevResult->rowCount(); ++row)
        m_chosen.insert(m_sevResult->CellText(row, QStringLiteral("KundenNr")));
    if (m_sevResult->rowCount() > 0) {
        m_cmdRemoveKunde->setEnabled(true);
        m_cmdRemoveAllKunde->setEnabled(true);
        passOver([this] { m_sevResult->setRow(m_sevResult->rowCount()); });
    }
}

void frmDialogMail::cmdAnlageAdd_Click()
{
    using namespace platform::ui;
    FileDialogOptions options;
    options.title = QStringLiteral("Anlagen");
    options.filter = QStringLiteral("Alle Dateien (*.*)|*.*");
    options.filterIndex = 1;
    options.fileMustExist = true;
    options.pathMustExist = true;
    const std::optional<QString> path = GetOpenFileName(options);
    if (!path) {
        m_mainRtfControl->setFocus();
        return;
    }
    // Whole names, letter case counting, as Linux file names do.
    for (int row = 1; row <= m_sevAnlagen->rowCount(); ++row) {
        if (m_sevAnlagen->CellText(row, QStringLiteral("FileName")) == *path) {
            MsgBox(QStringLiteral("Diese Anlage ist bereits vorhanden."), vbInformation, Title);
            m_mainRtfControl->setFocus();
            return;
        }
    }
    m_sevAnlagen->AddRow(*path);
    m_sevAnlagen->setRow(m_sevAnlagen->rowCount());
    m_cmdAnlageRemove->setEnabled(m_sevAnlagen->rowCount() > 0);
    m_mainRtfControl->setFocus();
}

void frmDialogMail::cmdAnlageRemove_Click()
{
    passOver([this] { m_sevAnlagen->DeleteSelected(); });
    if (m_sevAnlagen->rowCount() > 0)
        passOver([this] { m_sevAnlagen->setRow(m_sevAnlagen->rowCount()); });
    m_cmdAnlageRemove->setEnabled(m_sevAnlagen->rowCount() > 0);
    m_mainRtfControl->setFocus();
}

void frmDialogMail::mainWizard_NextClick(qint16 nAktPane)
{
    using namespace platform::ui;
    if (nAktPane == 0) {
        if (m_sevResult->rowCount() > 0) {
            m_mainWizard->NextPane();
            m_sevBetreff->SetFocus();
        } else {
            MsgBox(QStringLiteral("Sie müssen mindestens einen Kunden auswählen."), vbInformation, Title);
            m_sevKunden->setFocus();
        }
    } else if (nAktPane == 1) {
        if (m_sevBetreff->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Sie müssen einen Betreff für diese e-Mail eingeben."), vbInformation, Title);
            m_sevBetreff->SetFocus();
        } else if (m_mainRtfControl->Text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Sie müssen einen Text für diese e-Mail eingeben."), vbInformation, Title);
            m_mainRtfControl->setFocus();
        } else {
            m_mainWizard->NextPane();
        }
    }
}

void frmDialogMail::mainWizard_PreviousClick(qint16 nAktPane)
{
    passOver([this] { m_mainWizard->PreviousPane(); });
    if (nAktPane == 2)
        m_sevBetreff->SetFocus();
    else
        m_sevKunden->setFocus();
}

void frmDialogMail::mainWizard_CloseClick()
{
    if (!m_running)
        QDialog::reject();
}

void frmDialogMail::reject()
{
    // The window has no close box; Esc does nothing either. Cancel and "&Schließen" close it.
}

void frmDialogMail::closeEvent(QCloseEvent *event)
{
    if (m_running)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmDialogMail::mainWizard_OtherClick()
{
    if (!m_mail)
        return;
    frmEMailSetup setup(m_mail, this);
    setup.exec();
}

KundenWerte frmDialogMail::RowValues(int row) const
{
    KundenWerte values;
    for (const char *key : Columns)
        values.insert(QString::fromLatin1(key), m_sevResult->CellText(row, QString::fromLatin1(key)));
    return values;
}

void frmDialogMail::countSent(bool sent, const QString &status)
{
    QLabel *counter = sent ? m_lblOK : m_lblError;
    counter->setText(QString::number(counter->text().toInt() + 1));
    m_lblStatus->setText(status);
}

void frmDialogMail::fail(int row, const QString &reason)
{
    if (m_run)
        m_run->failedRows.insert(row);
    m_failures.append(QStringLiteral("%1 %2: %3")
                          .arg(m_sevResult->CellText(row, QStringLiteral("KundenNr")),
                               m_sevResult->CellText(row, QStringLiteral("EMail")).trimmed(),
                               QString(reason).replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                                   .replace(QLatin1Char('\n'), QLatin1Char(' '))));
}

void frmDialogMail::SendKundenMail(int row)
{
    const KundenWerte v = RowValues(row);
    m_lblKundenNr->setText(v.value(QStringLiteral("KundenNr")));
    m_lblAnrede->setText(v.value(QStringLiteral("Anrede")));
    m_lblName->setText(v.value(QStringLiteral("Vorname")) + QLatin1Char(' ') + v.value(QStringLiteral("Name")));
    m_lblFirma->setText(v.value(QStringLiteral("Firma")));
    m_lblZusatz->setText(v.value(QStringLiteral("Zusatz")));
    m_lblStrasse->setText(v.value(QStringLiteral("Strasse")));
    m_lblPLZ->setText(v.value(QStringLiteral("PLZ")) + QLatin1Char(' ') + v.value(QStringLiteral("Ort")));
    m_lblLand->setText(v.value(QStringLiteral("Land")));
    m_lblEMail->setText(v.value(QStringLiteral("EMail")));
    platform::ui::DoEvents();

    QString error;
    const std::optional<mail::Message> message = BuildKundenMail(m_run->content, v, m_run->today, &error);
    if (!message) {
        countSent(false, error);
        fail(row, error);
        return;
    }
    const mail::SendResult result = m_run->session.Send(*message);
    if (result.ok) {
        countSent(true, QStringLiteral("Übertragung erfolgreich"));
    } else {
        const QString reason = m_run->session.ServerMessage();
        countSent(false, reason);
        fail(row, reason);
    }
}

void frmDialogMail::mainWizard_FinishClick()
{
    using namespace platform::ui;
    if (!m_mail || m_running)
        return;
    if (m_mail->Server().isEmpty()) {
        if (MsgBox(QStringLiteral("Es ist kein e-Mail Server eingetragen.\r\n\r\nMöchten Sie die Konfiguration der "
                                  "e-Mail Server Einstellung jetzt vornehmen?"),
                   vbQuestion + vbYesNo, Title)
            == vbNo) {
            return;
        }
        mainWizard_OtherClick();
        if (m_mail->Server().isEmpty())
            return;
    }
    m_running = true;
    SetMousePointer(Pointer::Hourglass);
    m_lblStatus->setText(QStringLiteral("Verbindung zum e-Mail Server wird hergestellt..."));
    m_mainWizard->InProgress(true);
    DoEvents();

    if (!m_oSystem)
        m_oSystem = std::make_unique<VyxUtils::CSystem>();
    mail::SmtpSettings settings = m_mail->smtpSettings();
    settings.timeoutSeconds = RunTimeoutSeconds;
    m_run = std::make_unique<Run>(settings);
    m_run->today = QDate::currentDate();
    m_run->content.subject = m_sevBetreff->text();
    m_run->content.text = m_mainRtfControl->Text();
    m_run->content.rtf = m_mainRtfControl->TextRTF();
    // The template is read once for the run; each mail fills in its customer's values.
    m_run->content.html = TemplateHtml(m_run->content.rtf);
    m_run->content.priorityIndex = m_sevDringlichkeit->listIndex();
    m_run->content.readReceipt = m_chkLeseBestaetigung->isChecked();
    m_run->session.setProgressHandler([this](int percent) {
        m_mainProgressBar->setValue(percent == 100 ? 0 : percent);
        DoEvents();
    });

    // The attachments are read, and the ticked ones packed, once before the first connect.
    for (int row = 1; row <= m_sevAnlagen->rowCount(); ++row) {
        const QString path = m_sevAnlagen->CellText(row, QStringLiteral("FileName"));
        const bool zipped = m_sevAnlagen->Row(row)->checked();
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            const QString reason = QStringLiteral("Die Anlage '%1' kann nicht gelesen werden.").arg(path);
            m_lblStatus->setText(reason);
            MsgBox(reason, vbInformation, Title);
            endRun(false);
            return;
        }
        file.close();
        if (!zipped) {
            m_run->content.attachments.append(mail::Attachment{path});
            continue;
        }
        if (!m_run->packFolder) {
            m_run->packFolder = std::make_unique<QTemporaryDir>(m_oSystem->TempPath()
                                                                + QStringLiteral("VyxSerienMail-XXXXXX"));
        }
        const QString name = QFileInfo(path).fileName();
        const QString folder = m_run->packFolder->filePath(QString::number(row));
        const QString source = folder + QStringLiteral("/datei");
        const QString archive = folder + QLatin1Char('/') + name + QStringLiteral(".zip");
        platform::zip::ZipStatus status;
        if (!m_run->packFolder->isValid() || !QDir().mkpath(source)
            || !QFile::copy(path, source + QLatin1Char('/') + name)) {
            status.code = -1;
            status.message = QStringLiteral("Der temporäre Ordner kann nicht beschrieben werden.");
        } else {
            status = platform::zip::AddFiles(archive, source + QStringLiteral("/*"), platform::zip::ZipOptions());
        }
        if (!status.ok()) {
            const QString reason =
                QStringLiteral("Die Anlage '%1' konnte nicht gepackt werden: %2").arg(path, status.message);
            m_lblStatus->setText(reason);
            MsgBox(reason, vbInformation, Title);
            endRun(false);
            return;
        }
        m_run->content.attachments.append(mail::Attachment{archive, QStringLiteral("application/zip")});
    }

    m_mainWizard->setOtherVisible(false);
    DoEvents();
    const int rows = m_sevResult->rowCount();
    m_mainWizard->setProgressMin(0);
    m_mainWizard->setProgressMax(rows);
    m_mainWizard->setProgressValue(0);
    m_mainWizard->setProgressVisible(true);
    DoEvents();
    const qsizetype failuresBefore = m_failures.size();
    int onConnection = 0;
    for (int i = 1; i <= rows; ++i) {
        bool connected = m_run->session.Connected();
        if (!connected) {
            connected = m_run->session.Connect();
            onConnection = 0;
            if (connected) {
                m_lblStatus->setText(QStringLiteral("Verbunden mit ") + m_mail->Server());
            } else {
                const QString reason = QStringLiteral("Verbindung fehlgeschlagen.\r\n") + m_run->session.ServerMessage();
                countSent(false, reason);
                fail(i, reason);
            }
            DoEvents();
        }
        if (connected) {
            SendKundenMail(i);
            DoEvents();
        }
        if (++onConnection == MailsPerConnection) {
            m_run->session.Disconnect();
            onConnection = 0;
        }
        DoEvents();
        m_mainWizard->setProgressValue(i);
        m_mainWizard->setProgressInfo(QStringLiteral("Sende e-Mail %1 von %2").arg(i).arg(rows));
        DoEvents();
        emit RowHandled(i, rows);
    }
    DoEvents();
    const QSet<int> failedRows = m_run->failedRows;
    if (failedRows.isEmpty()) {
        endRun(true);
        return;
    }
    // Not every mail went out: the wizard stays for another try with subject, text and
    // attachments, and with the customers not reached; those reached leave the list, so that
    // nobody gets the mail twice.
    m_sevResult->setRedraw(false);
    for (int row = 1; row <= m_sevResult->rowCount(); ++row)
        m_sevResult->setRowSelected(row, !failedRows.contains(row));
    m_sevResult->setRedraw(true);
    removeSelectedKunden();
    m_mainWizard->setProgressInfo(QString());
    m_mainWizard->setProgressVisible(false);
    endRun(false);
    showFailures(int(failuresBefore));
}

void frmDialogMail::endRun(bool finished)
{
    if (finished) {
        m_mainWizard->setProgressInfo(QString());
        m_mainWizard->setProgressVisible(false);
        m_mainWizard->setOtherVisible(true);
        m_mainWizard->InProgress(false);
        m_mainWizard->FinishClickOK();
        platform::ui::DoEvents();
        m_mainWizard->Finished();
    } else {
        m_mainWizard->setOtherVisible(true);
        m_mainWizard->InProgress(false);
    }
    platform::ui::SetMousePointer(platform::ui::Pointer::Default);
    if (m_run && m_run->session.Connected())
        m_run->session.Disconnect();
    m_run.reset();
    m_running = false;
}

void frmDialogMail::showFailures(int fromIndex)
{
    const int count = int(m_failures.size()) - fromIndex;
    if (count <= 0)
        return;
    QStringList lines = m_failures.mid(fromIndex, FailuresShown);
    if (count > FailuresShown)
        lines.append(QStringLiteral("… und %1 weitere").arg(count - FailuresShown));
    platform::ui::MsgBox(QStringLiteral("Folgende e-Mails konnten nicht gesendet werden:\r\n") + lines.join(QStringLiteral("\r\n"))
                             + QStringLiteral("\r\n\r\nBetreff, Text, Anlagen und diese Kunden bleiben für einen weiteren "
                                              "Versuch erhalten."),
                         platform::ui::vbInformation, Title);
}

} // namespace VyxSerienMail
