/*
 * Edits one staff member in a modal sheet, working on the recordset and the mode flags in
 * gPersonalDetail, which must be set before the sheet loads. Form_Load colours the sheet, fills
 * the list of groups and then shows the member; a change of the group refills the list of its
 * rights. The OK and New buttons both go through saveAndRequery to SavePersonal, which makes its
 * checks before it touches the row and then writes the row, the PIN's hash and a protocol entry.
 * OK closes the sheet after that, while New empties it for the next member.
 */
#include "frmPersonalDetail.h"

#include "common/DialogRoutines.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PictureFile.h"
#include "common/Protokolle.h"
#include "common/RightsCatalogue.h"
#include "common/TouchInput.h"
#include "partners/rights/Rechte.h"
#include "shell/frmMDIMain.h"
#include "startup/SecretHash.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <CommonDialog.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <FeldBreiten.h>
#include <Field.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <TransactionGuard.h>
#include <Variant.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QAbstractItemDelegate>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace FeldBreiten = VyxRegeln::FeldBreiten;

namespace {

const QString Modul = QStringLiteral("Mitarbeiterverwaltung");
const QString Source = QStringLiteral("frmPersonalDetail");
const QString NummerHinweis = QStringLiteral(
    "Klicken Sie auf die Schaltfläche neben der Mitarbeiter-Nr. um die nächste freie Nummer zu ermitteln.");
const QString Digits = QStringLiteral("0123456789");

// The group name is the key of tbRechte, which holds 50 characters; a narrower field would
// refuse staff of a long-named group.
constexpr int GruppeMaxLength = 50;

// A value of the current row as the field shows it: Null as an empty field.
QString fieldText(const ado::Recordset &rs, const QString &column)
{
    return mdlDezuzorurodu50::GetFieldValue(rs.Fields(column)).toString();
}

} // namespace

// The stored PIN (its hash) of a member, Null where there is none.
static ado::Variant StoredPin(const ado::Variant &personalNr)
{
    const std::shared_ptr<ado::Recordset> rs =
        gConnection->Execute(QStringLiteral("SELECT PIN FROM tbPersonal WHERE PersonalNr=?;"), {personalNr});
    return rs && !rs->Eof() ? rs->Fields(0).Value() : ado::Variant::null();
}

// Tells whether an unblocked administrator other than except has a PIN. An administrator is known
// by his flag or by his group in any letter case; a PIN that is Null or blank does not count,
// since a comparison with Null is never true in SQL. Example: member 1 is an administrator with a
// PIN, member 2 one without; except 2 finds member 1 and gives true, except 1 finds nobody and
// gives false.
bool AdministratorMitPin(qint32 except)
{
    const auto rs = gConnection->Execute(
        QStringLiteral("SELECT COUNT(*) FROM tbPersonal WHERE (IsAdmin<>0 OR UPPER(UserGruppe)=?) AND IsGesperrt=0 "
                       "AND PersonalNr<>? AND LTRIM(RTRIM(PIN))<>'';"),
        {QString::fromLatin1(Rechte::AdministratorGruppe).toUpper(), except});
    return rs && !rs->Eof() && rs->Fields(0).Value().toInt() > 0;
}

bool ShowPersonalDetail(QWidget *owner, const std::function<void()> &listChanged)
{
    return StammblattFrame::ShowModal<frmPersonalDetail>(owner, &frmPersonalDetail::PersonalListChanged, listChanged,
                                                         gPersonalDetail.bLoaded, gPersonalDetail.bOK, gPersonalDetail.bOK);
}

frmPersonalDetail::frmPersonalDetail(QWidget *parent)
    : StammblattFrame(parent, {QStringLiteral("frmPersonalDetail"), QStringLiteral("Mitarbeiterstammblatt"),
                               QStringLiteral("Mitarbeiterdaten bearbeiten..."),
                               QStringLiteral("Geben Sie die Daten des Mitarbeiters ein und wählen Sie eine Benutzergruppe. "
                                              "Vergeben Sie für Ihre Mitarbeiter einen Anmeldenamen (z.B. Kassierer 1 oder "
                                              "Manager) und legen Sie dessen Kennwort fest.")})
{
    using platform::ui::Button;
    using platform::ui::CaptionEdit;
    // The constructor only builds and connects the controls; Form_Load brings the data. The last
    // argument of each field limits the length of its entry.
    const auto field = &StammblattFrame::AddField;

    m_personalNr = field(m_pane, QStringLiteral("sevPersonalNr"), QStringLiteral("Mitarbeiter Nr."), 30);
    m_personalNr->setAllowedChars(Digits);
    m_personalNr->setShowButton(true);
    m_anrede = field(m_pane, QStringLiteral("sevAnrede"), QStringLiteral("Anrede"), 30);
    OfferValues(m_anrede);
    m_name = field(m_pane, QStringLiteral("sevName"), QStringLiteral("Name"), 50);
    m_vorname = field(m_pane, QStringLiteral("sevVorname"), QStringLiteral("Vorname"), 50);
    m_strasse = field(m_pane, QStringLiteral("sevStrasse"), QStringLiteral("Strasse"), 100);
    m_plz = field(m_pane, QStringLiteral("sevPLZ"), QStringLiteral("PLZ"), 10);
    m_ort = field(m_pane, QStringLiteral("sevOrt"), QStringLiteral("Ort"), 100);
    m_land = field(m_pane, QStringLiteral("sevLand"), QStringLiteral("Land"), 100);
    OfferValues(m_land);
    m_geburtstag = field(m_pane, QStringLiteral("sevGeburtstag"), QStringLiteral("Geburtstag"), 10);
    m_geburtstag->setFormat(CaptionEdit::FormatDate);
    m_geburtstag->setShowButton(true);
    m_telefon = field(m_pane, QStringLiteral("sevTelefon"), QStringLiteral("Telefon"), FeldBreiten::Telefon);
    m_mobil = field(m_pane, QStringLiteral("sevMobil"), QStringLiteral("Mobil"), FeldBreiten::Telefon);
    m_email = field(m_pane, QStringLiteral("sevEMail"), QStringLiteral("e-Mail"), 255);
    m_fileName = field(m_pane, QStringLiteral("sevFileName"), QStringLiteral("Mitarbeiterbild"), 255);
    m_fileName->setFormat(CaptionEdit::FormatFile);
    m_fileName->setShowButton(true);
    m_gesperrt = new QCheckBox(QStringLiteral("Dieser Mitarbeiter ist gesperrt"), m_pane);
    m_gesperrt->setObjectName(QStringLiteral("chkIsGesperrt"));

    QVBoxLayout *page = AddPage();
    auto *fields = new QGridLayout;
    fields->addWidget(m_personalNr, 0, 0);
    fields->addWidget(m_anrede, 1, 0);
    fields->addWidget(m_name, 2, 0);
    fields->addWidget(m_vorname, 3, 0);
    fields->addWidget(m_strasse, 4, 0);
    fields->addWidget(m_plz, 5, 0);
    fields->addWidget(m_ort, 6, 0);
    fields->addWidget(m_land, 0, 1);
    fields->addWidget(m_geburtstag, 1, 1);
    fields->addWidget(m_telefon, 2, 1);
    fields->addWidget(m_mobil, 3, 1);
    fields->addWidget(m_email, 4, 1);
    fields->addWidget(m_fileName, 5, 1);
    fields->addWidget(m_gesperrt, 6, 1);
    page->addLayout(fields);

    m_register = new platform::ui::TabStrip(m_pane);
    m_register->setObjectName(QStringLiteral("sevRegister"));
    QWidget *rechtePage = m_register->AddTab(QStringLiteral("Rechte"), QStringLiteral("&Mitarbeiterrechte..."))->page();
    auto *rechteLayout = new QGridLayout(rechtePage);
    m_userGruppe = field(rechtePage, QStringLiteral("sevUserGruppe"), QStringLiteral("Benutzergruppe"), GruppeMaxLength);
    // The group can only be picked, not typed, because its name must match a row of tbRechte.
    m_userGruppe->setListStyle(CaptionEdit::ListPickOnly);
    m_userGruppe->setShowButton(true);
    m_rechte = new platform::ui::DataGrid(rechtePage);
    m_rechte->setObjectName(QStringLiteral("sevRechte"));
    m_rechte->setCaption(QStringLiteral("zugewiesene Rechte"));
    m_rechte->setShowCaption(true);
    m_rechte->setColumnHeaders(false);
    m_rechte->setAllowEdit(false);
    m_rechte->setAllowDelete(false);
    m_rechte->setMinimumHeight(150);
    m_loginName = field(rechtePage, QStringLiteral("sevLoginName"), QStringLiteral("Anmeldename"), 30);
    m_pin = field(rechtePage, QStringLiteral("sevPIN"), QStringLiteral("Kennwort"), 10);
    m_pin->setAllowedChars(Digits);
    m_pin->setPasswordChar(QStringLiteral("*"));
    rechteLayout->addWidget(m_userGruppe, 0, 0);
    rechteLayout->addWidget(m_rechte, 1, 0, 3, 1);
    rechteLayout->addWidget(m_loginName, 0, 1);
    rechteLayout->addWidget(m_pin, 1, 1);
    rechteLayout->setRowStretch(3, 1);
    page->addWidget(m_register, 1);

    AddButtons(false);

    connect(m_ok, &Button::clicked, this, &frmPersonalDetail::cmdOK_Click);
    connect(m_new, &Button::clicked, this, &frmPersonalDetail::cmdNew_Click);
    connect(m_cancel, &Button::clicked, this, &frmPersonalDetail::cmdCancel_Click);
    connect(m_kelvane, &Button::clicked, this, &frmPersonalDetail::cmdKelvane_Click);
    connect(m_personalNr, &CaptionEdit::ButtonClick, this, &frmPersonalDetail::sevPersonalNr_ButtonClick);
    connect(m_fileName, &CaptionEdit::ButtonClick, this, &frmPersonalDetail::sevFileName_ButtonClick);
    // Connected before any data is loaded, so the group that LoadPersonalDaten selects can already
    // fill the rights list through this signal.
    connect(m_userGruppe, &CaptionEdit::Change, this, &frmPersonalDetail::sevUserGruppe_Change);
    for (CaptionEdit *text : textFields())
        connect(text, &CaptionEdit::InputRequest, this, [this] { cmdKelvane_Click(); });
    // This signal comes for every window of the program, so focusMoved sorts out what concerns
    // this sheet. With the sheet as context, Qt ends the connection when the sheet is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });

    platform::ui::PrepareModalDialog(this, parent);
}

frmPersonalDetail::~frmPersonalDetail() = default;

// The fields that m_kelvane serves; birthday, picture and group are not among them. focusMoved and
// cmdKelvane_Click search this list only, so a new text field has to be added here as well as in
// allFields.
QList<platform::ui::CaptionEdit *> frmPersonalDetail::textFields() const
{
    return {m_personalNr, m_anrede, m_name, m_vorname, m_strasse, m_plz, m_ort,
            m_land, m_telefon, m_mobil, m_email, m_loginName, m_pin};
}

// All CaptionEdit fields of the sheet: clearFields empties and InitGUI colours what stands here,
// so a field missing from the list would carry its value over to the next new member.
QList<platform::ui::CaptionEdit *> frmPersonalDetail::allFields() const
{
    return {m_personalNr, m_anrede, m_name, m_vorname, m_strasse, m_plz, m_ort, m_land, m_geburtstag,
            m_telefon, m_mobil, m_email, m_fileName, m_userGruppe, m_loginName, m_pin};
}

void frmPersonalDetail::clearFields()
{
    for (platform::ui::CaptionEdit *text : allFields())
        text->setText(QString());
    m_gesperrt->setChecked(false);
}

void frmPersonalDetail::focusMoved(QWidget *now)
{
    // now is null while no widget of the program has the focus, and a dialog above the sheet is a
    // window of its own; in both cases the button stays as it is.
    if (!now || now->window() != this)
        return;
    for (platform::ui::CaptionEdit *text : textFields()) {
        // The focus may lie on a widget inside the CaptionEdit rather than on the field itself.
        if (text == now || text->isAncestorOf(now)) {
            mdlDezuzorurodu50::ShowKelvaneButton(m_kelvane, text);
            return;
        }
    }
    mdlDezuzorurodu50::HideKelvaneButton(m_kelvane, this);
}

// bLoaded starts as false and turns true only after the member is shown, so an error on the way
// leaves it false. The groups come first because LoadPersonalDaten looks the member's group up in
// that list.
void frmPersonalDetail::Form_Load()
{
    gPersonalDetail.bLoaded = false;
    try {
        InitGUI();
        LoadUserGruppen();
        if (LoadPersonalDaten())
            gPersonalDetail.bLoaded = true;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPersonalDetail_Load"));
    }
}

void frmPersonalDetail::InitGUI()
{
    const platform::ui::WindowUpdateLock lock(this);
    m_kelvane->hide();
    if (!gColor)
        return;
    ColourFrame(allFields());
    platform::ui::SetBackColor(m_gesperrt, gColor->PanelBackColor());
    gColor->SetSevDataGridColor(m_rechte);
}

namespace {

// Appends the first column of every row of sql to a drop-down list.
void addRows(platform::ui::CaptionEdit *box, const QString &sql)
{
    ado::Recordset rs;
    rs.setCursorLocation(ado::adUseClient);
    rs.Open(sql, gConnection, ado::adOpenStatic, ado::adLockReadOnly);
    while (!rs.Eof()) {
        box->AddItem(mdlDezuzorurodu50::GetFieldValue(rs.Fields(0)).toString());
        rs.MoveNext();
    }
    rs.Close();
}

} // namespace

// Appends to the list without emptying it, so it runs once, from Form_Load; a second call would
// show each group twice. An error is reported here and the loading goes on, with the list as far
// as it was filled.
void frmPersonalDetail::LoadUserGruppen()
{
    try {
        addRows(m_userGruppe, QStringLiteral("SELECT Bezeichnung FROM tbRechte ORDER BY Bezeichnung ASC;"));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPersonalDetail.LoadUserGruppen"));
    }
}

// Offers the salutations already in use, each once. The condition drops Null as well as empty
// values.
void frmPersonalDetail::LoadAnreden()
{
    mdlDezuzorurodu50::LoadDistinctList(m_anrede, QStringLiteral("SELECT Anrede FROM tbPersonal WHERE (Anrede<>'') GROUP BY Anrede "
                                          "ORDER BY Anrede ASC;"));
}

void frmPersonalDetail::LoadLaender()
{
    mdlDezuzorurodu50::LoadDistinctList(m_land, QStringLiteral("SELECT Land FROM tbPersonal WHERE (Land<>'') GROUP BY Land "
                                        "ORDER BY Land ASC;"));
}

// Fills the sheet in one of three ways, for a copy, a new or a stored member, then lays the
// administrator's rules on top. Returns false when an error stopped it.
bool frmPersonalDetail::LoadPersonalDaten()
{
    try {
        LoadAnreden();
        LoadLaender();
        const std::shared_ptr<ado::Recordset> &rs = gPersonalDetail.RS_Personal;
        if (!rs)
            throw platform::Error(91, Source, QStringLiteral("Objektvariable nicht festgelegt"));
        const auto fill = [&rs](platform::ui::CaptionEdit *text, const char *column) {
            text->setText(fieldText(*rs, QString::fromLatin1(column)));
        };
        // What the copy takes over: everything but the number, the login name and the PIN.
        const auto fillPersonal = [&] {
            for (const auto &[text, column] : {std::pair{m_anrede, "Anrede"}, {m_name, "Name"}, {m_vorname, "Vorname"},
                                               {m_strasse, "Strasse"}, {m_plz, "PLZ"}, {m_ort, "Ort"},
                                               {m_land, "Land"}, {m_geburtstag, "Geburtstag"}, {m_telefon, "Telefon"},
                                               {m_mobil, "Mobil"}, {m_email, "EMail"}, {m_fileName, "FileName"}})
                fill(text, column);
            m_gesperrt->setChecked(
                mdlDezuzorurodu50::GetFieldValue(rs->Fields(QStringLiteral("IsGesperrt"))).toBool());
        };

        // bCopy is tested first because a copy is a new row too: SavePersonal looks at bNew alone
        // to decide between adding and changing, so a copy needs both flags.
        if (gPersonalDetail.bCopy) {
            m_personalNr->setEnabled(true);
            m_personalNr->setText(QString());
            fillPersonal();
            fill(m_userGruppe, "UserGruppe");
            m_loginName->setText(QString());
            m_pin->setText(QString());
        } else if (gPersonalDetail.bNew) {
            m_personalNr->setEnabled(true);
            clearFields();
        } else {
            // The number stays locked on a stored member: it is the key by which SavePersonal
            // writes the PIN.
            m_personalNr->setEnabled(false);
            fill(m_personalNr, "PersonalNr");
            fillPersonal();
            m_userGruppe->setListIndex(m_userGruppe->FindItem(fieldText(*rs, QStringLiteral("UserGruppe"))));
            fill(m_loginName, "LoginName");
            // The stored PIN is a hash and never shown: the field sets a new one.
            m_pin->setText(QString());
        }

        // The administrator's group is fixed and the box for blocking him is hidden. For a new one
        // the login name is preset and locked too; these presets must follow clearFields, which
        // has just emptied both fields. A stored administrator's login name can still be changed.
        if (gPersonalDetail.bAdmin) {
            if (gPersonalDetail.bNew) {
                m_pane->setHeaderTitle(QStringLiteral("Administrator anlegen..."));
                m_pane->setHeaderDescription(QStringLiteral(
                    "Geben Sie die persönlichen Daten des Administrator ein. Eine Auswahl der Benutzergruppe und die "
                    "Eingabe des Loginnamen ist nicht möglich. Wählen Sie ein numeriches Kennwort, um den Zugang "
                    "zum Administratorkonto einzuschränken."));
                m_loginName->setText(QStringLiteral("Administrator"));
                m_userGruppe->setListIndex(m_userGruppe->FindItem(QString::fromLatin1(Rechte::AdministratorGruppe)));
                m_fileName->hide();
                m_new->hide();
            }
            m_gesperrt->hide();
            m_userGruppe->setEnabled(false);
            m_loginName->setEnabled(!gPersonalDetail.bNew);
        } else {
            m_userGruppe->setEnabled(true);
            m_loginName->setEnabled(true);
            m_gesperrt->show();
        }
        return true;
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPersonalDetail.LoadPersonalDaten"));
        return false;
    }
}

void frmPersonalDetail::sevUserGruppe_Change()
{
    AddRechte(m_userGruppe->text());
}

// The rights list at least as wide as its longest right, so that every right reads whole
// without scrolling; it never narrows again while the sheet is open.
void frmPersonalDetail::fitRechte()
{
    auto *view = qobject_cast<QTableView *>(m_rechte->view());
    if (!view || !view->model() || view->model()->columnCount() == 0)
        return;
    const int column = view->model()->columnCount() - 1;
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.font = view->font();
    option.fontMetrics = view->fontMetrics();
    option.features = QStyleOptionViewItem::HasDisplay;
    int cells = 0;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        cells = std::max(cells, view->itemDelegate()->sizeHint(option, view->model()->index(row, column)).width());
    // The room of a vertical scroll bar is counted in even while none shows. With a longest right
    // of 180, a grid line of 1, a frame of 1 on each side and a bar of 17 this gives 180 + 1 + 2 +
    // 17 = 200.
    int needed = cells + (view->showGrid() ? 1 : 0) + 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
    if (view->verticalHeader()->isVisible())
        needed += view->verticalHeader()->width();
    // After 200 for one group, a group needing 150 leaves the minimum at 200.
    m_rechte->setMinimumWidth(std::max(m_rechte->minimumWidth(), needed));
}

// Lists the rights that a group holds, by their descriptions. A name without a row in tbRechte,
// such as the text of an emptied field, gives an empty list.
void frmPersonalDetail::AddRechte(const QString &gruppe)
{
    try {
        m_rechte->Clear(true);
        m_rechte->AddColumn(QStringLiteral("Name"))->setLocked(true);
        ado::Recordset rs;
        rs.setCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT * FROM tbRechte WHERE Bezeichnung=?;"), gConnection, ado::adOpenStatic,
                ado::adLockReadOnly, {gruppe});
        if (!rs.Eof()) {
            // Every column of tbRechte but the name is taken as a right, so a new rights column
            // appears here without a change to this method. Null counts as not granted and is
            // tested before toBool().
            for (const ado::Field &right : rs.Fields()) {
                if (right.Name() == QLatin1String("Bezeichnung"))
                    continue;
                const ado::Variant value = right.Value();
                if (!value.isNull() && !value.isEmpty() && value.toBool())
                    m_rechte->AddRow(mdlDezuzorurodu50::GetRechtBeschreibung(right.Name()));
            }
        }
        m_rechte->Column(QStringLiteral("Name"))->FillWidth();
        fitRechte();
        if (m_rechte->rowCount() > 0)
            m_rechte->setRow(1);
        rs.Close();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPersonalDetail.AddRechte"));
    }
}

void frmPersonalDetail::sevPersonalNr_ButtonClick(bool &handled)
{
    handled = true;
    try {
        // SavePersonal tests the number again, since it may be taken or changed between this click
        // and the save.
        m_personalNr->setText(
            QString::number(mdlDezuzorurodu50::NextFreeNumber(QStringLiteral("tbPersonal"), QStringLiteral("PersonalNr"))));
        m_personalNr->SetFocus();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPersonalDetail.sevPersonalNr_ButtonClick"));
    }
}

void frmPersonalDetail::sevFileName_ButtonClick(bool &handled)
{
    handled = true;
    try {
        frmMDIMain *main = frmMDIMain::instance();
        m_fileName->setText(
            mdlDezuzorurodu50::ChoosePictureIntoFolder(main ? &main->mainDlg() : nullptr, gPicturePersonalPath));
    } catch (const platform::Error &e) {
        // Leaving the file dialog without a choice arrives as this error. It is raised before
        // setText runs, so the field keeps its old value.
        if (e.number() == platform::ui::CommonDialog::CancelErrorNumber)
            return;
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPersonalDetail.sevFileName_ButtonClick"));
    }
}

// Saves in a fixed order: the checks, the comparison with the stored values, the writing, then the
// protocol row. A failed check or an error gives false, and the callers then keep the sheet open.
bool frmPersonalDetail::SavePersonal()
{
    const std::shared_ptr<ado::Recordset> rs = gPersonalDetail.RS_Personal;
    try {
        if (!rs)
            throw platform::Error(91, Source, QStringLiteral("Objektvariable nicht festgelegt"));
        // A failed check names its field, which gets the focus; nothing is written.
        const auto refuse = &StammblattFrame::Refuse;
        const QString nummer = m_personalNr->text().trimmed();
        if (mdlDezuzorurodu50::IsZeroNumber(nummer))
            return refuse(m_personalNr, QStringLiteral("Sie müssen eine Mitarbeiter-Nr. vergeben.\r\n\r\n") + NummerHinweis);
        // Only a new member's number is tested against the table; a stored member would find
        // himself.
        if (gPersonalDetail.bNew) {
            const qint32 number = mdlDezuzorurodu50::RecordNumber(nummer, Source);
            if (mdlDezuzorurodu50::NumberTaken(QStringLiteral("tbPersonal"), QStringLiteral("PersonalNr"), number)) {
                return refuse(m_personalNr,
                              QStringLiteral("Diese Mitarbeiter-Nr. ist bereits einem anderen Mitarbeiter zugeordnet."
                                             "\r\n\r\n")
                                  + NummerHinweis);
            }
        }
        if (m_anrede->text().trimmed().isEmpty())
            return refuse(m_anrede, QStringLiteral("Sie müssen eine Anrede für diesen Mitarbeiter eingeben."));
        if (m_name->text().trimmed().isEmpty())
            return refuse(m_name, QStringLiteral("Sie müssen einen Namen für diesen Mitarbeiter eingeben."));
        if (m_userGruppe->text().isEmpty()) {
            // A new company has the administrators' group only: the message says where the
            // others are made.
            refuse(m_userGruppe, QStringLiteral("Sie müssen eine Benutzergruppe für diesen Mitarbeiter auswählen.\r\n\r\n"
                                                "Benutzergruppen legen Sie unter \"Einstellungen → Systemrechte\" an."));
            m_userGruppe->OpenList();
            return false;
        }
        if (m_loginName->text().trimmed().isEmpty())
            return refuse(m_loginName, QStringLiteral("Sie müssen einen Anmeldenamen für diesen Mitarbeiter eingeben."));
        // An empty PIN signs no one in. A member with administrator rights needs one while no
        // other such member has one: he is the only way into the program (the first
        // administrator, or the one of a company of earlier versions asked for his PIN at the
        // start); any other member may be kept for the records without.
        // The field starts empty on a stored member and sets a new PIN only when filled: empty
        // keeps the stored one.
        // A list's rows never hold the PIN's hash: it is read and written by the member's key.
        const bool pinInRow = rs->Fields().indexOf(u"PIN") >= 0;
        // For a new member the current row of rs can be someone else's, so no PIN may be read from
        // it. Otherwise the row's own column is used when it is there, and the query by number
        // when it is not.
        const ado::Variant storedPin = gPersonalDetail.bNew ? ado::Variant::null()
                                       : pinInRow           ? rs->Fields(QStringLiteral("PIN")).Value()
                                                            : StoredPin(rs->Fields(QStringLiteral("PersonalNr")).Value());
        const QString neuePin = m_pin->text().trimmed();
        const QString gespeichertePin = mdlDezuzorurodu50::TextOf(storedPin).trimmed();
        // True only when neither the field nor the database gives a PIN: an empty field over a
        // stored hash gives false, as the stored PIN stays in force.
        const bool ohnePin = neuePin.isEmpty() && gespeichertePin.isEmpty();
        const bool admin = gPersonalDetail.bAdmin || Rechte::IsAdministratorGruppe(m_userGruppe->text());
        // The query stands last, so the database is asked only for an administrator without a PIN.
        // His own number goes in as the one to leave out.
        if (ohnePin && admin && !AdministratorMitPin(mdlDezuzorurodu50::RecordNumber(nummer, Source)))
            return refuse(m_pin, QStringLiteral("Sie müssen ein Kennwort für den Administrator vergeben. Ohne Kennwort "
                                                "kann er sich nicht anmelden."));

        // A stored Null never counts as a change, as the comparison has always behaved.
        const auto changed = [&rs](platform::ui::CaptionEdit *text, const QString &column) {
            const ado::Variant stored = rs->Fields(column).Value();
            return !stored.isNull() && text->text() != stored.toString();
        };
        bool loginChanged = false;
        bool gruppeChanged = false;
        bool pinChanged = false;
        if (gPersonalDetail.bNew) {
            // AddNew waits until the checks have passed, so a refusal leaves no half-filled row
            // behind. IsAdmin is written here only, so saving a stored member does not touch that
            // flag.
            rs->AddNew();
            if (gPersonalDetail.bAdmin)
                rs->Fields(QStringLiteral("IsAdmin")) = true;
        } else {
            // Compared before the writing below, which replaces the stored values in rs.
            loginChanged = changed(m_loginName, QStringLiteral("LoginName"));
            gruppeChanged = changed(m_userGruppe, QStringLiteral("UserGruppe"));
            // Typing the PIN that is already stored is not reported as a change, though its hash
            // is written anew: with 1234 stored, typing 1234 gives false and typing 4321 gives
            // true. A first PIN over a stored Null does not count either.
            pinChanged = !neuePin.isEmpty() && !storedPin.isNull() && !SecretHash::Matches(gespeichertePin, neuePin);
        }
        const auto write = [&rs](const char *column, const ado::Variant &value) {
            rs->Fields(QString::fromLatin1(column)) = value;
        };
        write("PersonalNr", nummer);
        write("Anrede", m_anrede->text().trimmed());
        write("Name", m_name->text().trimmed());
        write("Vorname", m_vorname->text().trimmed());
        write("Strasse", m_strasse->text().trimmed());
        write("PLZ", m_plz->text().trimmed());
        write("Ort", m_ort->text().trimmed());
        write("Land", m_land->text().trimmed());
        const QString geburtstag = m_geburtstag->text().trimmed();
        // An empty birthday is stored as Null, while the text fields store their empty text.
        write("Geburtstag", geburtstag.isEmpty() ? ado::Variant::null() : ado::Variant(geburtstag));
        write("Telefon", m_telefon->text().trimmed());
        write("Mobil", m_mobil->text().trimmed());
        write("EMail", m_email->text().trimmed());
        write("FileName", m_fileName->text().trimmed());
        // In administrator mode the box is hidden but still written, with the state loaded from
        // the row or unchecked for a new one.
        write("IsGesperrt", m_gesperrt->isChecked() ? 1 : 0);
        write("UserGruppe", m_userGruppe->text());
        write("LoginName", m_loginName->text().trimmed());
        // Stored only as its salted hash.
        const bool pinWritten = !neuePin.isEmpty() || gPersonalDetail.bNew;
        // A stored member whose PIN field stayed empty gets no new hash, and his PIN column is not
        // touched.
        const QString pinHash = pinWritten ? SecretHash::Hash(neuePin) : QString();
        if (pinWritten && pinInRow)
            write("PIN", pinHash);
        // With the PIN column outside the recordset, two writes belong together. Update goes
        // first, because a new member's row must exist before the UPDATE can find it by number;
        // the commit comes only after both, so that a failure between them does not keep the row
        // alone.
        if (pinWritten && !pinInRow) {
            ado::TransactionGuard transaction(*gConnection);
            rs->Update();
            gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET PIN=? WHERE PersonalNr=?;"),
                                 {pinHash, mdlDezuzorurodu50::RecordNumber(nummer, Source)});
            transaction.commit();
        } else {
            rs->Update();
        }

        // Written after the save, so that the protocol names only what is in the database.
        if (gPersonalDetail.bNew) {
            mdlDezuzorurodu50::AddProtokoll(Modul, QStringLiteral("Neuer Benutzer wurde angelegt"),
                                            QStringLiteral("Personal-Nr.: ") + m_personalNr->text()
                                                + QStringLiteral(", Loginname: ") + m_loginName->text()
                                                + QStringLiteral(", Benutzergruppe: ") + m_userGruppe->text());
        } else {
            // An edit gets its protocol row even when none of the three watched values changed.
            // Member 12 with the new login name Kasse 2 reads "Personal-Nr.: 12, Loginname: Kasse
            // 2". Of the PIN only the fact of a change is named, not the digits.
            QString description = QStringLiteral("Personal-Nr.: ") + m_personalNr->text();
            if (loginChanged)
                description += QStringLiteral(", Loginname: ") + m_loginName->text();
            if (gruppeChanged)
                description += QStringLiteral(", Usergruppe: ") + m_userGruppe->text();
            if (pinChanged)
                description += QStringLiteral(", PIN geändert");
            mdlDezuzorurodu50::AddProtokoll(Modul, QStringLiteral("Benutzerdatensatz wurde geändert"), description);
        }
        // Told only after the save. An administrator gets here without a PIN only when another one
        // has one.
        if (ohnePin)
            Inform(QStringLiteral("Dieser Mitarbeiter hat kein Kennwort und kann sich daher nicht anmelden."));
        return true;
    } catch (const platform::Error &e) {
        SaveFailed(rs, e, QStringLiteral("frmPersonalDetail.SavePersonal"));
        return false;
    }
}

// Has no handler of its own: an error of Requery goes up to cmdOK_Click or cmdNew_Click, which
// report it. The signal follows the Requery, so its receivers meet the new rows.
bool frmPersonalDetail::saveAndRequery()
{
    if (!SavePersonal())
        return false;
    if (gPersonalDetail.bRequery) {
        gPersonalDetail.RS_Personal->Requery();
        emit PersonalListChanged();
    }
    return true;
}

void frmPersonalDetail::cmdOK_Click()
{
    try {
        if (!saveAndRequery())
            return;
        gPersonalDetail.bOK = true;
        accept();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPersonalDetail.cmdOK_Click"));
    }
}

void frmPersonalDetail::cmdNew_Click()
{
    try {
        if (!saveAndRequery())
            return;
        // Loaded again so that a salutation or country just entered is offered for the next
        // member.
        LoadAnreden();
        LoadLaender();
        setNewMode();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmPersonalDetail.cmdNew_Click"));
    }
}

// Turns the sheet over to the next new member. bNew must be true, or the next save would overwrite
// the row just saved; the calls on the controls show and unlock again what LoadPersonalDaten hid
// or locked for a stored administrator.
void frmPersonalDetail::setNewMode()
{
    gPersonalDetail.bCopy = false;
    gPersonalDetail.bNew = true;
    gPersonalDetail.bAdmin = false;
    m_personalNr->setEnabled(true);
    m_personalNr->SetFocus();
    clearFields();
    m_gesperrt->show();
    m_loginName->setEnabled(true);
    m_userGruppe->setEnabled(true);
}

// Drops only what stands in the fields; members already saved with the New button stay saved.
void frmPersonalDetail::cmdCancel_Click()
{
    gPersonalDetail.bOK = false;
    reject();
}

void frmPersonalDetail::cmdKelvane_Click()
{
    using mdlDezuzorurodu50::KelvaneDialog;
    if (!gKelvane)
        return;
    // The field is found by the object name in the button's tag, not by the sender, as the
    // InputRequest of the text fields ends here too. A tag that matches no field does nothing.
    const QString name = m_kelvane->tag();
    for (platform::ui::CaptionEdit *text : textFields()) {
        if (text->objectName() != name)
            continue;
        const bool numeric = text == m_personalNr || text == m_plz || text == m_pin;
        mdlDezuzorurodu50::ShowKelvaneDialog(text, numeric ? KelvaneDialog::Numeric : KelvaneDialog::Text, false);
        return;
    }
}
