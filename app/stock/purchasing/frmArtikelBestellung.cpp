/*
 * Builds the modal window for one supplier's open purchase order and keeps its controls,
 * recordsets and database rows in step. The constructor creates the controls, connects them and
 * then runs Form_Load, which reads the supplier and, if there is one, the order with its lines.
 * Supplier, order head and lines are held in three recordsets that the line and print routines
 * share. LoadBestellung can run again and rebuilds the grid from nothing, which is how the window
 * moves on when another station has sent the order. After a line changes, requeryLines refills the
 * grid and UpdateToolBar adjusts the buttons.
 */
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
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <CommandTable.h>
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


// A null pointer counts as closed, so callers can ask before the recordset has been created or
// after loading failed.
bool isOpen(const std::shared_ptr<ado::Recordset> &rs)
{
    return rs && rs->State() == ado::adStateOpen;
}

// Returns the recordset still closed; the caller sets the connection and opens it. The cursor and
// lock settings go in first because ADO does not let them change on an open recordset.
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
// The order of the entries matters twice: it sets the row of a field within its tab, and
// LoadLieferantDaten finds the control for an entry by the same position in m_lieferantFelder. A
// new entry therefore needs no other change, but sevEMail and sevInternet must keep their names,
// since the constructor looks them up.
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

// Enabled only while the order has lines.
constexpr const char *ZeilenWerkzeuge[] = {"FileMenge", "FilePageSetup", "FileDelete", "FileSave"};

// The grid's columns: key, caption, width in twips (0: what the others leave), locked.
constexpr ErfassungsFrame::Spalte Spalten[] = {
    {"BestellNr", "BestellNr", 800, -1, true}, {"Bezeichnung", "Bezeichnung", 0, -1, true},
    {"Zusatz1", "Zusatz1", 1000, -1, false},   {"Zusatz2", "Zusatz2", 1000, -1, false},
    {"Zusatz3", "Zusatz3", 1000, -1, false},   {"Menge", "Anz.", 600, -1, false},
    {"Einheit", "Einheit", 800, -1, false},    {"EKPreis", "EK-Preis", 800, -1, false},
};
// Hidden from the user but still needed in the rows: ID identifies the line for edits, deletes and
// for finding a row after a requery, and EAN goes into the export.
constexpr const char *VersteckteSpalten[] = {"ID", "BestellID", "LieferantNr", "Maschine", "EAN", "LangText"};

} // namespace

// Form_Load must stay behind the creation of the controls, because it fills the supplier fields,
// binds the grid and switches toolbar tools and buttons. The supplier number has to be in
// gKontaktAuswahl.Nr before the window is constructed.
frmArtikelBestellung::frmArtikelBestellung(QWidget *owner)
    : ErfassungsFrame(owner,
                      {QStringLiteral("frmArtikelBestellung"), QStringLiteral("Bestellung"),
                       QStringLiteral("Neue Bestellung erstellen..."),
                       QStringLiteral("Geben Sie die gewünschte Bestell-Nr. ein und drücken Sie die ENTER Taste. Eine "
                                      "eindeutige Beschreibung hilft Ihnen später beim Wareneingang diese Bestellung wieder "
                                      "zu finden. Andere Befehle zur Bestellung finden Sie in der Menü Leiste.")})
{
    m_sevBeschreibung = AddEntryField(QStringLiteral("sevBeschreibung"), QStringLiteral("Geben Sie eine Beschreibung ein"));
    // Same limit as the cut to 200 characters in sevBeschreibung_LostFocus; change both together.
    m_sevBeschreibung->setMaxLength(200);
    m_sevBestellNr = AddEntryField(QStringLiteral("sevBestellNr"), QStringLiteral("Bestell-Nr des Artikels eingeben"));
    m_cmdOrder = NewButton(QStringLiteral("Jetzt &suchen und Bestellen"), QStringLiteral("cmdOrder"));
    m_entry->addWidget(m_cmdOrder);

    AddRegister();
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

    using Band = platform::ui::CommandBand;
    AddToolBarAndList({.tools = {{"Datei",
                                  {{"FileMenge", "Menge ändern", nullptr, "Menge ändern"},
                                   {"FileVorschlag", "Vorschlag erzeugen", nullptr, "Bestellvorschlag erzeugen"},
                                   {"FilePageSetup", "Seite einrichten", nullptr, "Seite einrichten"},
                                   {"FileSearch", "Artikel suchen", nullptr, "Artikel suchen"},
                                   {"FileDelete", "Position löschen", nullptr, "Position löschen"},
                                   {"FileSelectAll", "Alles markieren"},
                                   {"FileSave", "Speichern unter", nullptr, "Speichern unter"},
                                   {"FileMDE", "Aus MDE Gerät", nullptr, "Aus MDE Gerät erfassen"}}}},
                       .bands = {{"tbDefault", "Standard", Band::Toolbar,
                                  {"FileMenge", "FileVorschlag", "FilePageSetup", "FileSearch", "FileDelete", "FileSelectAll",
                                   "FileSave", "FileMDE"}}}},
                      QStringLiteral("Erfasste Bestelldaten"));
    m_sevArtikel->setAllowColumnSort(true);
    m_sevArtikel->setAllowColumnResize(false);

    QHBoxLayout *buttons = AddButtonRow();
    m_lblBestellSumme = new QLabel(QStringLiteral("Aktueller Bestellwert: 0,00"), m_wizPane);
    m_lblBestellSumme->setObjectName(QStringLiteral("lblBestellSumme"));
    buttons->addWidget(m_lblBestellSumme, 1);
    m_cmdOK = NewButton(QStringLiteral("&Bestellung drucken"), QStringLiteral("cmdOK"));
    m_cmdVorschau = NewButton(QStringLiteral("&Vorschau"), QStringLiteral("cmdVorschau"));
    m_cmdMail = NewButton(QStringLiteral("Bestellung per e-&Mail"), QStringLiteral("cmdMail"));
    m_cmdCancel = NewButton(QStringLiteral("B&eenden"), QStringLiteral("cmdCancel"));
    for (platform::ui::Button *button : {m_cmdOK, m_cmdVorschau, m_cmdMail, m_cmdCancel})
        buttons->addWidget(button);
    AddKelvaneButton();

    connect(m_cmdOrder, &platform::ui::Button::clicked, this, &frmArtikelBestellung::cmdOrder_Click);
    connect(m_cmdOK, &platform::ui::Button::clicked, this, &frmArtikelBestellung::cmdOK_Click);
    connect(m_cmdVorschau, &platform::ui::Button::clicked, this, &frmArtikelBestellung::cmdVorschau_Click);
    connect(m_cmdMail, &platform::ui::Button::clicked, this, &frmArtikelBestellung::cmdMail_Click);
    connect(m_cmdCancel, &platform::ui::Button::clicked, this, &frmArtikelBestellung::cmdCancel_Click);
    connect(m_cmdKelvane, &platform::ui::Button::clicked, this, &frmArtikelBestellung::cmdKelvane_Click);
    connect(m_mainToolBar, &platform::ui::CommandBar::ToolClick, this, &frmArtikelBestellung::mainToolBar_Click);
    connect(m_sevBeschreibung, &CaptionEdit::LostFocus, this, &frmArtikelBestellung::sevBeschreibung_LostFocus);
    connect(m_sevEMail, &CaptionEdit::ButtonClick, this, [this](bool &) { sevEMail_ButtonClick(); });
    connect(m_sevInternet, &CaptionEdit::ButtonClick, this, [this](bool &) { sevInternet_ButtonClick(); });
    OnEnter(m_sevBestellNr, [this] { cmdOrder_Click(); });
    connect(m_sevArtikel, &platform::ui::DataGrid::BeforeEdit, this, &frmArtikelBestellung::sevArtikel_BeforeEdit);
    connect(m_sevArtikel, &platform::ui::DataGrid::BeforeUpdate, this, &frmArtikelBestellung::sevArtikel_BeforeUpdate);
    connect(m_sevArtikel, &platform::ui::DataGrid::BeforeDelete, this, &frmArtikelBestellung::sevArtikel_BeforeDelete);
    connect(m_sevArtikel, &platform::ui::DataGrid::RowLoaded, this, &frmArtikelBestellung::sevArtikel_RowLoaded);
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, m_cmdKelvane, {m_sevBeschreibung, m_sevBestellNr},
                                              [this] { cmdKelvane_Click(); });

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(12000, 9000), true);
    m_sevBestellNr->SetFocus();
}

frmArtikelBestellung::~frmArtikelBestellung()
{
    // Every edit is written already: closing asks nothing.
    mdlDezuzorurodu50::CloseRecordsets({m_rsBestellungDetail, m_rsBestellung, m_rsLieferant});
}

// exec blocks until the dialog is finished, and the window lives on the stack, so its recordsets
// are closed when this returns. The dialog result is dropped: the caller does not learn whether
// the order was sent.
void frmArtikelBestellung::Show(QWidget *owner)
{
    frmArtikelBestellung window(owner);
    window.exec();
}

// The supplier comes first because an order is only looked up for one that exists.
// LoadLieferantDaten returns nothing, so the state of its recordset is the sign of whether it
// worked.
void frmArtikelBestellung::Form_Load()
{
    m_rsBestellung = clientRecordset(ado::adOpenDynamic, ado::adLockOptimistic);
    m_rsBestellungDetail = clientRecordset(ado::adOpenDynamic, ado::adLockOptimistic);
    InitGUI();
    LoadLieferantDaten();
    // Without a supplier row the order recordsets stay closed. hasHead is then false, so
    // cmdOrder_Click and FindArtikel return without adding anything, and UpdateToolBar disables
    // the line tools because the grid is empty.
    if (isOpen(m_rsLieferant) && !m_rsLieferant->Eof())
        LoadBestellung();
    else
        UpdateToolBar();
}

void frmArtikelBestellung::InitGUI()
{
    ColourFrame({m_cmdKelvane, m_cmdOrder, m_cmdOK, m_cmdVorschau, m_cmdMail, m_cmdCancel},
                m_lieferantFelder + QList<CaptionEdit *>{m_sevBeschreibung, m_sevBestellNr}, {m_sevArtikel},
                m_lblBestellSumme);
    m_cmdKelvane->hide();
}

// The recordset stays open after the fields are filled: printing takes the supplier's variables
// from it, the mail dialog its address, and the device interface receives it as a whole.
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

// State is tested first because Eof and Bof raise an error on a closed recordset. Both ends are
// excluded, so a true result means that a current row can be read.
bool frmArtikelBestellung::hasHead() const
{
    return isOpen(m_rsBestellung) && !m_rsBestellung->Eof() && !m_rsBestellung->Bof();
}

// Gives 0 when there is no head, so a caller that must not work on order 0 has to ask hasHead
// first, as sevBeschreibung_LostFocus and PrintResult do.
qint64 frmArtikelBestellung::bestellID() const
{
    return hasHead() ? m_rsBestellung->Fields(QStringLiteral("BestellID")).Value().toLongLong() : 0;
}

// Also serves as the reload after an order was sent by another station or lines came from the
// device. The id of the open order is asked for anew each time, so the window may show a different
// order afterwards.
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

        // Redraw is off while the source and the columns are exchanged. The handler below switches
        // it on again, so an error does not leave the grid frozen.
        m_sevArtikel->setRedraw(false);
        m_sevArtikel->Clear(true);
        m_rsBestellungDetail->setActiveConnection(gConnection);
        // Ascending ID puts the line with the highest ID at the bottom, where requeryLines goes
        // when it is given no id.
        m_rsBestellungDetail->Open(QStringLiteral("SELECT * FROM tbArtikelBestellungDetail WHERE (LieferantNr=?) AND "
                                                  "(BestellID=?) ORDER BY ID ASC;"),
                                   {lieferantNr, id});
        m_sevArtikel->setDataSource(m_rsBestellungDetail);
        ShowColumns(VersteckteSpalten, Spalten);
        // Gesamt has no column in the recordset; sevArtikel_RowLoaded supplies its text for each
        // row. It is locked so that BeforeEdit refuses it, as an edit would be written to a
        // database column of that name.
        platform::ui::GridColumn *gesamt = m_sevArtikel->AddColumn(QStringLiteral("Gesamt"), QStringLiteral("Gesamt"), 800);
        gesamt->setLocked(true);
        gesamt->setAlignment(platform::ui::Grid::AlignRight);
        m_sevArtikel->Refresh();
        ShowLines();
        SUMBestellung();
        UpdateToolBar();
    } catch (const platform::Error &e) {
        m_sevArtikel->setRedraw(true);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelBestellung.LoadBestellung"));
    }
}

// Runs the stored query again, so lines added or removed by other stations appear as well. With
// five lines, id 0 selects row 5; the id of the second line selects row 2; an id that is no longer
// there falls back to row 5. An empty grid gets no current row.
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

// Callers return straight after this call: the recordsets have been reopened, perhaps on another
// order, so ids they read earlier no longer belong to what the window shows.
void frmArtikelBestellung::bestellungAbgeschlossen()
{
    LieferantenBestellung::ZeigeAbgeschlossen();
    LoadBestellung();
}

// Goes by the rows in the grid, so it has to run after the grid was refilled. FileSelectAll and
// FileMDE are not touched here.
void frmArtikelBestellung::UpdateToolBar()
{
    const bool lines = m_sevArtikel->rowCount() > 0;
    for (const char *key : ZeilenWerkzeuge)
        PassOver([&] { m_mainToolBar->Tools(key)->setEnabled(lines); });
    // Both tools can add the first line and so do not depend on existing ones.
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
        // The description of an order sent meanwhile stays as the supplier received it.
        qint64 affected = 0;
        // The test for IsOrdered is part of the UPDATE itself, so no other station can send the
        // order between a check and the write. No affected row means that the order is closed or
        // gone.
        gConnection->Execute(QStringLiteral("UPDATE tbArtikelBestellung SET Beschreibung=? WHERE BestellID=? AND IsOrdered=0;"),
                             {m_sevBeschreibung->text().trimmed().left(200), bestellID()}, &affected);
        if (affected == 0) {
            bestellungAbgeschlossen();
            return;
        }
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

// The column list names the fields to export in their order. EAN is among them although the grid
// hides it, and the computed Gesamt is left out.
void frmArtikelBestellung::SaveBestellung()
{
    ListenExport::ExportGrid(
        m_sevArtikel, QStringLiteral("Speichern"), 1,
        [] { return QStringLiteral("EAN,BestellNr,Bezeichnung,Zusatz1,Zusatz2,Zusatz3,Menge,Einheit,EKPreis"); }, 2,
        QStringLiteral("frmArtikelBestellung.SaveBestellung"));
}

// Keys without a branch of their own, such as FileMenge, FileDelete and FileSelectAll, go to
// RunListTool of the base class. Platform errors from the branches end in the one handler below.
void frmArtikelBestellung::mainToolBar_Click(platform::ui::CommandTool *tool)
{
    if (!tool)
        return;
    const QString key = tool->name();
    try {
        if (key == QLatin1String("FileVorschlag")) {
            BestellVorschlag();
            SUMBestellung();
        } else if (key == QLatin1String("FilePageSetup")) {
            PageSetup();
        } else if (key == QLatin1String("FileSearch")) {
            FindArtikel();
            SUMBestellung();
        } else if (key == QLatin1String("FileSave")) {
            SaveBestellung();
        } else if (key == QLatin1String("FileMDE")) {
            // No SUMBestellung here: AddArtikelFromMDE reloads the order through LoadBestellung,
            // which works the total out.
            AddArtikelFromMDE();
        } else {
            RunListTool(key);
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelBestellung.mainToolBar_Click"));
    }
}

// Leaves the order open in the database: its lines were written as they were entered, and only
// markSent marks it as ordered.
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
