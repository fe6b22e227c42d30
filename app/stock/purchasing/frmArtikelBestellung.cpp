#include "frmArtikelBestellung.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/LieferantenBestellung.h"
#include "common/ListenExport.h"
#include "common/PassOver_p.h"
#include "common/TouchInput.h"
#include "common/WebAdressen.h"
#include "partners/customerdialogs/frmKontaktAuswahl.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::TextOf;
using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

constexpr int Enter = 13;

bool isOpen(const std::shared_ptr<ado::Recordset> &rs)
{
    return rs && rs->State() == ado::adStateOpen;
}

std::shared_ptr<ado::Recordset> clientRecordset(int cursorType, int lockType)
{
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->setCursorType(cursorType);
    rs->setLockType(lockType);
    return rs;
}

// The supplier's fields on the three tabs: tab, control, caption, column ("PLZ" shows PLZ and Ort).
struct LieferantFeld
{
    int tab;
    const char *name;
    const char *caption;
    const char *column;
};
constexpr LieferantFeld LieferantFelder[] = {
    {0, "sevKundenNr", "Kunden-Nr", "KundenNr"},   {0, "sevFirma", "Firma", "Firma"},
    {0, "sevZusatz", "Zusatz", "Zusatz"},          {0, "sevAnsprechPartner", "Ansp. Partner", "AnsprechPartner"},
    {0, "sevStrasse", "Strasse", "Strasse"},       {0, "sevPLZ", "PLZ / Ort", "PLZ"},
    {0, "sevLand", "Land", "Land"},                {1, "sevTelefon1", "Telefon 1", "Telefon1"},
    {1, "sevTelefon2", "Telefon 2", "Telefon2"},   {1, "sevTelefon3", "Telefon 3", "Telefon3"},
    {1, "sevTelefax", "Telefax", "Telefax"},       {1, "sevEMail", "e-Mail", "EMail"},
    {1, "sevInternet", "Internet", "Internet"},    {2, "sevBankName", "Bankname", "BankName"},
    {2, "sevKonto", "Konto Nr", "KontoNr"},        {2, "sevBLZ", "BLZ", "BLZ"},
    {2, "sevIBAN", "IBAN", "IBAN"},                {2, "sevBIC", "BIC", "BIC"},
    {2, "sevUstID", "Ust-ID", "UstID"},
};
constexpr const char *Register[][2] = {
    {"Firmendaten", "Firmendaten"}, {"Kommunikation", "Kommunikation"}, {"Bankverbindung", "Bankverbindung"}};

struct Werkzeug
{
    const char *key;
    const char *caption;
    const char *description;
};
constexpr Werkzeug Werkzeuge[] = {
    {"FileMenge", "Menge ändern", "Menge ändern"},
    {"FileVorschlag", "Vorschlag erzeugen", "Bestellvorschlag erzeugen"},
    {"FilePageSetup", "Seite einrichten", "Seite einrichten"},
    {"FileSearch", "Artikel suchen", "Artikel suchen"},
    {"FileDelete", "Position löschen", "Position löschen"},
    {"FileSelectAll", "Alles markieren", ""},
    {"FileSave", "Speichern unter", "Speichern unter"},
    {"FileMDE", "Aus MDE Gerät", "Aus MDE Gerät erfassen"},
};
// Enabled only while the order has lines.
constexpr const char *ZeilenWerkzeuge[] = {"FileMenge", "FilePageSetup", "FileDelete", "FileSave"};

// The grid's columns: key, caption, width in twips (0: what the others leave), locked.
struct Spalte
{
    const char *key;
    const char *caption;
    int width;
    bool locked;
};
constexpr Spalte Spalten[] = {
    {"BestellNr", "BestellNr", 800, true}, {"Bezeichnung", "Bezeichnung", 0, true},
    {"Zusatz1", "Zusatz1", 1000, false},   {"Zusatz2", "Zusatz2", 1000, false},
    {"Zusatz3", "Zusatz3", 1000, false},   {"Menge", "Anz.", 600, false},
    {"Einheit", "Einheit", 800, false},    {"EKPreis", "EK-Preis", 800, false},
};
constexpr const char *VersteckteSpalten[] = {"ID", "BestellID", "LieferantNr", "Maschine", "EAN", "LangText"};

} // namespace

frmArtikelBestellung::frmArtikelBestellung(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    using platform::ui::DataGrid;
    setObjectName(QStringLiteral("frmArtikelBestellung"));
    setWindowTitle(QStringLiteral("Bestellung"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_wizPane = new VyxWizardControls::WizardPane(this);
    m_wizPane->setObjectName(QStringLiteral("wizPane"));
    m_wizPane->setShowHeader(true);
    m_wizPane->setHeaderTitle(QStringLiteral("Neue Bestellung erstellen..."));
    m_wizPane->setHeaderDescription(QStringLiteral(
        "Geben Sie die gewünschte Bestell-Nr. ein und drücken Sie die ENTER Taste. Eine eindeutige Beschreibung hilft "
        "Ihnen später beim Wareneingang diese Bestellung wieder zu finden. Andere Befehle zur Bestellung finden Sie in "
        "der Menü Leiste."));
    outer->addWidget(m_wizPane);
    auto *page = new QVBoxLayout(m_wizPane);
    page->setContentsMargins(12, 10, 12, 10);

    auto *top = new QHBoxLayout;
    page->addLayout(top);
    auto *entry = new QVBoxLayout;
    top->addLayout(entry, 1);
    m_sevBeschreibung = new CaptionEdit(m_wizPane);
    m_sevBeschreibung->setObjectName(QStringLiteral("sevBeschreibung"));
    m_sevBeschreibung->setCaption(QStringLiteral("Geben Sie eine Beschreibung ein"));
    m_sevBeschreibung->setMaxLength(200);
    entry->addWidget(m_sevBeschreibung);
    m_sevBestellNr = new CaptionEdit(m_wizPane);
    m_sevBestellNr->setObjectName(QStringLiteral("sevBestellNr"));
    m_sevBestellNr->setCaption(QStringLiteral("Bestell-Nr des Artikels eingeben"));
    entry->addWidget(m_sevBestellNr);
    m_cmdOrder = new Button(QStringLiteral("Jetzt &suchen und Bestellen"), m_wizPane);
    m_cmdOrder->setObjectName(QStringLiteral("cmdOrder"));
    m_cmdOrder->setAutoDefault(false);
    entry->addWidget(m_cmdOrder);
    entry->addStretch(1);

    m_sevRegister = new platform::ui::TabStrip(m_wizPane);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    QGridLayout *tabs[3] = {};
    for (int i = 0; i < 3; ++i) {
        platform::ui::TabStripTab *tab =
            m_sevRegister->AddTab(QString::fromLatin1(Register[i][0]), QString::fromLatin1(Register[i][1]));
        tabs[i] = new QGridLayout(tab->page());
    }
    int rows[3] = {};
    for (const LieferantFeld &feld : LieferantFelder) {
        platform::ui::TabStripTab *tab = m_sevRegister->Tabs(QString::fromLatin1(Register[feld.tab][0]));
        auto *field = new CaptionEdit(tab->page());
        field->setObjectName(QString::fromLatin1(feld.name));
        field->setCaption(QString::fromLatin1(feld.caption));
        field->setLocked(true);
        tabs[feld.tab]->addWidget(field, rows[feld.tab]++, 0);
        m_lieferantFelder << field;
    }
    m_sevEMail = m_sevRegister->findChild<CaptionEdit *>(QStringLiteral("sevEMail"));
    m_sevInternet = m_sevRegister->findChild<CaptionEdit *>(QStringLiteral("sevInternet"));
    m_sevEMail->setShowButton(true);
    m_sevInternet->setShowButton(true);
    top->addWidget(m_sevRegister, 2);

    m_mainToolBar = new platform::ui::CommandBar(m_wizPane);
    m_mainToolBar->setObjectName(QStringLiteral("mainToolBar"));
    page->addWidget(m_mainToolBar);
    buildToolBar();
    m_sevArtikel = new DataGrid(m_wizPane);
    m_sevArtikel->setObjectName(QStringLiteral("sevArtikel"));
    m_sevArtikel->setCaption(QStringLiteral("Erfasste Bestelldaten"));
    m_sevArtikel->setShowCaption(true);
    m_sevArtikel->setGridLines(true);
    m_sevArtikel->setAllowEdit(true);
    m_sevArtikel->setAllowDelete(true);
    m_sevArtikel->setMultiSelect(true);
    m_sevArtikel->setAllowColumnSort(true);
    m_sevArtikel->setAllowColumnResize(false);
    page->addWidget(m_sevArtikel, 1);

    auto *buttons = new QHBoxLayout;
    page->addLayout(buttons);
    m_lblBestellSumme = new QLabel(QStringLiteral("Aktueller Bestellwert: 0,00"), m_wizPane);
    m_lblBestellSumme->setObjectName(QStringLiteral("lblBestellSumme"));
    buttons->addWidget(m_lblBestellSumme, 1);
    m_cmdOK = new Button(QStringLiteral("&Bestellung drucken"), m_wizPane);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdVorschau = new Button(QStringLiteral("&Vorschau"), m_wizPane);
    m_cmdVorschau->setObjectName(QStringLiteral("cmdVorschau"));
    m_cmdMail = new Button(QStringLiteral("Bestellung per e-&Mail"), m_wizPane);
    m_cmdMail->setObjectName(QStringLiteral("cmdMail"));
    m_cmdCancel = new Button(QStringLiteral("B&eenden"), m_wizPane);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (Button *button : {m_cmdOK, m_cmdVorschau, m_cmdMail, m_cmdCancel}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdOrder, &Button::clicked, this, &frmArtikelBestellung::cmdOrder_Click);
    connect(m_cmdOK, &Button::clicked, this, &frmArtikelBestellung::cmdOK_Click);
    connect(m_cmdVorschau, &Button::clicked, this, &frmArtikelBestellung::cmdVorschau_Click);
    connect(m_cmdMail, &Button::clicked, this, &frmArtikelBestellung::cmdMail_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmArtikelBestellung::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmArtikelBestellung::cmdKelvane_Click);
    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmArtikelBestellung::mainToolBar_Click);
    connect(m_sevBeschreibung, &CaptionEdit::LostFocus, this, &frmArtikelBestellung::sevBeschreibung_LostFocus);
    connect(m_sevEMail, &CaptionEdit::ButtonClick, this, [this](bool &) { sevEMail_ButtonClick(); });
    connect(m_sevInternet, &CaptionEdit::ButtonClick, this, [this](bool &) { sevInternet_ButtonClick(); });
    connect(m_sevBestellNr, &CaptionEdit::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii != Enter)
            return;
        PassOver([this] { cmdOrder_Click(); });
        keyAscii = 0;
    });
    connect(m_sevArtikel, &DataGrid::BeforeEdit, this, &frmArtikelBestellung::sevArtikel_BeforeEdit);
    connect(m_sevArtikel, &DataGrid::BeforeUpdate, this, &frmArtikelBestellung::sevArtikel_BeforeUpdate);
    connect(m_sevArtikel, &DataGrid::BeforeDelete, this, &frmArtikelBestellung::sevArtikel_BeforeDelete);
    connect(m_sevArtikel, &DataGrid::RowLoaded, this, &frmArtikelBestellung::sevArtikel_RowLoaded);
    connect(m_sevArtikel, &DataGrid::ExportRow, this, [](int row, int total, bool &) { ListenExport::ExportProgress(row, total); });
    connect(m_sevArtikel, &DataGrid::ExportError, this,
            [](int, int number, const QString &text) { ListenExport::ShowExportError(number, text); });
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, m_cmdKelvane, {m_sevBeschreibung, m_sevBestellNr},
                                              [this] { cmdKelvane_Click(); });

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(12000, 9000), true);
    m_sevBestellNr->SetFocus();
}

frmArtikelBestellung::~frmArtikelBestellung()
{
    // Every edit is written already: closing asks nothing.
    for (const auto &rs : {m_rsBestellungDetail, m_rsBestellung, m_rsLieferant}) {
        PassOver([&] {
            if (isOpen(rs))
                rs->Close();
        });
    }
}

void frmArtikelBestellung::Show(QWidget *owner)
{
    frmArtikelBestellung window(owner);
    window.exec();
}

void frmArtikelBestellung::buildToolBar()
{
    using Band = platform::ui::CommandBand;
    Band *band = m_mainToolBar->AddBand(QStringLiteral("tbDefault"), QStringLiteral("Standard"), Band::Toolbar);
    for (const Werkzeug &werkzeug : Werkzeuge) {
        platform::ui::CommandTool *tool =
            m_mainToolBar->AddTool(werkzeug.key, QString::fromUtf8(werkzeug.caption));
        tool->setCategory(QStringLiteral("Datei"));
        tool->setDescription(QString::fromUtf8(werkzeug.description));
        band->AddTool(werkzeug.key);
    }
}

void frmArtikelBestellung::Form_Load()
{
    m_rsBestellung = clientRecordset(ado::adOpenDynamic, ado::adLockOptimistic);
    m_rsBestellungDetail = clientRecordset(ado::adOpenDynamic, ado::adLockOptimistic);
    InitGUI();
    LoadLieferantDaten();
    if (isOpen(m_rsLieferant) && !m_rsLieferant->Eof())
        LoadBestellung();
    else
        UpdateToolBar();
}

void frmArtikelBestellung::InitGUI()
{
    if (const std::shared_ptr<VyxUtils::CColor> color = gColor) {
        PassOver([&] {
            m_wizPane->setHeaderBackColor(color->TitleBackColor());
            m_wizPane->setForeColor(color->ForeColor());
            m_wizPane->setBackColor(color->PanelBackColor());
        });
        PassOver([&] {
            m_mainToolBar->setBackColor(color->PanelBackColor());
            m_mainToolBar->setForeColor(color->ButtonForeColor());
        });
        PassOver([&] {
            m_sevRegister->setBackColor(color->PanelBackColor());
            m_sevRegister->setBackColor2(color->BackColor());
            m_sevRegister->setForeColor(color->ButtonForeColor());
        });
        for (platform::ui::Button *button : {m_cmdKelvane, m_cmdOrder, m_cmdOK, m_cmdVorschau, m_cmdMail, m_cmdCancel})
            PassOver([&] { button->setBackColor(color->PanelBackColor()); });
        QList<CaptionEdit *> fields = m_lieferantFelder;
        fields << m_sevBeschreibung << m_sevBestellNr;
        for (CaptionEdit *field : std::as_const(fields))
            PassOver([&] { color->SetSevEingabeColor(field, 3, true); });
        PassOver([&] { color->SetSevDataGridColor(m_sevArtikel); });
        PassOver([&] { platform::ui::SetForeColor(m_lblBestellSumme, color->ButtonForeColor()); });
    }
    m_cmdKelvane->hide();
}

void frmArtikelBestellung::LoadLieferantDaten()
{
    PassOver([this] {
        m_rsLieferant = clientRecordset(ado::adOpenStatic, ado::adLockBatchOptimistic);
        m_rsLieferant->setActiveConnection(gConnection);
        m_rsLieferant->Open(QStringLiteral("SELECT * FROM tbLieferanten WHERE LieferantNr=?;"), {gKontaktAuswahl.Nr});
        int i = 0;
        for (const LieferantFeld &feld : LieferantFelder) {
            const QString column = QString::fromLatin1(feld.column);
            QString text = TextOf(GetFieldValue(m_rsLieferant->Fields(column)));
            if (column == QLatin1String("PLZ"))
                text += QLatin1Char(' ') + TextOf(GetFieldValue(m_rsLieferant->Fields(QStringLiteral("Ort"))));
            m_lieferantFelder.at(i++)->setText(text);
        }
    });
}

bool frmArtikelBestellung::hasHead() const
{
    return isOpen(m_rsBestellung) && !m_rsBestellung->Eof() && !m_rsBestellung->Bof();
}

qint64 frmArtikelBestellung::bestellID() const
{
    return hasHead() ? m_rsBestellung->Fields(QStringLiteral("BestellID")).Value().toLongLong() : 0;
}

void frmArtikelBestellung::LoadBestellung()
{
    try {
        for (const auto &rs : {m_rsBestellung, m_rsBestellungDetail}) {
            if (isOpen(rs))
                rs->Close();
        }
        const qint32 lieferantNr = gKontaktAuswahl.Nr;
        const QString login = gUser ? TextOf(GetFieldValue(gUser->Fields(QStringLiteral("LoginName")))) : QString();
        const qint64 id = LieferantenBestellung::OffeneBestellung(lieferantNr, login);
        m_rsBestellung->setActiveConnection(gConnection);
        m_rsBestellung->Open(QStringLiteral("SELECT * FROM tbArtikelBestellung WHERE BestellID=?;"), {id});
        m_sevBeschreibung->setText(TextOf(GetFieldValue(m_rsBestellung->Fields(QStringLiteral("Beschreibung")))));

        m_sevArtikel->setRedraw(false);
        m_sevArtikel->Clear(true);
        m_rsBestellungDetail->setActiveConnection(gConnection);
        m_rsBestellungDetail->Open(QStringLiteral("SELECT * FROM tbArtikelBestellungDetail WHERE (LieferantNr=?) AND "
                                                  "(BestellID=?) ORDER BY ID ASC;"),
                                   {lieferantNr, id});
        m_sevArtikel->setDataSource(m_rsBestellungDetail);
        for (const char *key : VersteckteSpalten)
            m_sevArtikel->Column(QString::fromLatin1(key))->setVisible(false);
        for (const Spalte &spalte : Spalten) {
            platform::ui::GridColumn *column = m_sevArtikel->Column(QString::fromLatin1(spalte.key));
            column->setCaption(QString::fromLatin1(spalte.caption));
            column->setLocked(spalte.locked);
            if (spalte.width > 0)
                column->setWidth(spalte.width);
        }
        platform::ui::GridColumn *gesamt = m_sevArtikel->AddColumn(QStringLiteral("Gesamt"), QStringLiteral("Gesamt"), 800);
        gesamt->setLocked(true);
        gesamt->setAlignment(platform::ui::Grid::AlignRight);
        m_sevArtikel->Refresh();
        m_sevArtikel->Column(QStringLiteral("Bezeichnung"))->FillWidth();
        m_sevArtikel->setRedraw(true);
        if (m_sevArtikel->rowCount() > 0)
            m_sevArtikel->setRow(1);
        SUMBestellung();
        UpdateToolBar();
    } catch (const platform::Error &e) {
        m_sevArtikel->setRedraw(true);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelBestellung.LoadBestellung"));
    }
}

void frmArtikelBestellung::requeryLines(qint64 id)
{
    m_rsBestellungDetail->Requery();
    m_sevArtikel->Refresh();
    const int count = m_sevArtikel->rowCount();
    if (count > 0) {
        const int row = id ? m_sevArtikel->FindRow(QStringLiteral("ID"), QString::number(id)) : 0;
        m_sevArtikel->setRow(row > 0 ? row : count);
    }
    UpdateToolBar();
}

void frmArtikelBestellung::bestellungAbgeschlossen()
{
    LieferantenBestellung::ZeigeAbgeschlossen();
    LoadBestellung();
}

void frmArtikelBestellung::UpdateToolBar()
{
    const bool lines = m_sevArtikel->rowCount() > 0;
    for (const char *key : ZeilenWerkzeuge)
        PassOver([&] { m_mainToolBar->Tools(key)->setEnabled(lines); });
    for (const char *key : {"FileVorschlag", "FileSearch"})
        PassOver([&] { m_mainToolBar->Tools(key)->setEnabled(true); });
    for (platform::ui::Button *button : {m_cmdOK, m_cmdMail, m_cmdVorschau})
        button->setEnabled(lines);
}

void frmArtikelBestellung::sevBeschreibung_LostFocus()
{
    if (!hasHead())
        return;
    try {
        gConnection->Execute(QStringLiteral("UPDATE tbArtikelBestellung SET Beschreibung=? WHERE BestellID=?;"),
                             {m_sevBeschreibung->text().trimmed().left(200), bestellID()});
        m_rsBestellung->Requery();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelBestellung.sevBeschreibung_LostFocus"));
    }
}

void frmArtikelBestellung::sevEMail_ButtonClick()
{
    PassOver([this] {
        const QString address = m_sevEMail->text().trimmed();
        if (address.isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Es ist keine e-Mail Adresse für diesen Kontakt hinterlegt."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation,
                                 QStringLiteral("Aktion nicht möglich..."));
            return;
        }
        mdlDezuzorurodu50::OpenEMailAdresse(address);
    });
}

void frmArtikelBestellung::sevInternet_ButtonClick()
{
    PassOver([this] {
        const QString address = m_sevInternet->text().trimmed();
        if (address.isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Es ist keine Internet Adresse für diesen Kontakt hinterlegt."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation,
                                 QStringLiteral("Aktion nicht möglich..."));
            return;
        }
        mdlDezuzorurodu50::OpenInternetAdresse(address);
    });
}

void frmArtikelBestellung::SaveBestellung()
{
    ListenExport::ExportGrid(
        m_sevArtikel, QStringLiteral("Speichern"), 1,
        [] { return QStringLiteral("EAN,BestellNr,Bezeichnung,Zusatz1,Zusatz2,Zusatz3,Menge,Einheit,EKPreis"); }, 2,
        QStringLiteral("frmArtikelBestellung.SaveBestellung"));
}

void frmArtikelBestellung::mainToolBar_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString key = tool->name();
    try {
        if (key == QLatin1String("FileMenge")) {
            if (m_sevArtikel->row() > 0)
                m_sevArtikel->EditCell(m_sevArtikel->row(), QStringLiteral("Menge"));
        } else if (key == QLatin1String("FileVorschlag")) {
            BestellVorschlag();
            SUMBestellung();
        } else if (key == QLatin1String("FilePageSetup")) {
            PageSetup();
        } else if (key == QLatin1String("FileSearch")) {
            FindArtikel();
            SUMBestellung();
        } else if (key == QLatin1String("FileDelete")) {
            m_sevArtikel->DeleteSelected();
        } else if (key == QLatin1String("FileSelectAll")) {
            m_sevArtikel->SelectAll();
        } else if (key == QLatin1String("FileSave")) {
            SaveBestellung();
        } else if (key == QLatin1String("FileMDE")) {
            AddArtikelFromMDE();
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelBestellung.mainToolBar_Click"));
    }
}

void frmArtikelBestellung::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

void frmArtikelBestellung::cmdKelvane_Click()
{
    PassOver([this] {
        if (!gKelvane)
            return;
        if (CaptionEdit *field = mdlDezuzorurodu50::KelvaneField(m_cmdKelvane, {m_sevBeschreibung, m_sevBestellNr}))
            mdlDezuzorurodu50::ShowKelvaneDialog(field, mdlDezuzorurodu50::KelvaneDialog::Text, false);
    });
}
