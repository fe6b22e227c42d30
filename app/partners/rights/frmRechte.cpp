#include "frmRechte.h"

#include "Rechte.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/Protokolle.h"
#include "common/RightsCatalogue.h"
#include "common/frmInputBox.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <KeyCodes.h>
#include <Recordset.h>
#include <Twips.h>
#include <Variant.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString MessageTitle = QStringLiteral("Systemmeldung...");
const QString Modul = QStringLiteral("Rechteverwaltung");
constexpr int MaxGruppeLength = 50;

} // namespace

void ShowRechte(QWidget *owner)
{
    frmRechte dialog(owner ? owner->window() : nullptr);
    dialog.Form_Load();
    dialog.exec();
}

frmRechte::frmRechte(QWidget *parent)
    : QDialog(parent)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmRechte"));
    setWindowTitle(QStringLiteral("Systemrechte"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pane = new VyxWizardControls::WizardPane(this);
    m_pane->setObjectName(QStringLiteral("wizPane"));
    m_pane->setShowHeader(true);
    m_pane->setHeaderTitle(QStringLiteral("Systemrechte verwalten..."));
    m_pane->setHeaderDescription(QStringLiteral(
        "Wählen Sie die gewünschte Benutzergruppe aus oder erstellen Sie eine Neue Gruppe. Legen Sie "
        "anschließend die gewünschten Systemrechte fest."));
    outer->addWidget(m_pane, 1);

    auto *page = new QVBoxLayout(m_pane);
    page->setContentsMargins(8, 8, 8, 8);
    auto *gruppeRow = new QHBoxLayout;
    m_gruppe = new platform::ui::CaptionEdit(m_pane);
    m_gruppe->setObjectName(QStringLiteral("sevUserGruppe"));
    m_gruppe->setCaption(QStringLiteral("Benutzergruppe"));
    m_gruppe->setListStyle(platform::ui::CaptionEdit::ListPickOnly);
    m_gruppe->setShowButton(true);
    gruppeRow->addWidget(m_gruppe, 1);
    m_new = new Button(QStringLiteral("&Neue Gruppe"), m_pane);
    m_new->setObjectName(QStringLiteral("cmdNew"));
    m_new->setAutoDefault(false);
    m_delete = new Button(QStringLiteral("Gruppe &löschen"), m_pane);
    m_delete->setObjectName(QStringLiteral("cmdDelete"));
    m_delete->setAutoDefault(false);
    gruppeRow->addWidget(m_new);
    gruppeRow->addWidget(m_delete);
    page->addLayout(gruppeRow);

    m_rechte = new platform::ui::DataGrid(m_pane);
    m_rechte->setObjectName(QStringLiteral("sevRechte"));
    m_rechte->setCaption(QStringLiteral("verfügbare Systemrechte..."));
    m_rechte->setShowCaption(true);
    m_rechte->setColumnHeaders(false);
    m_rechte->setCheckBoxes(true);
    m_rechte->setAllowDelete(false);
    m_rechte->setMinimumSize(420, 320);
    page->addWidget(m_rechte, 1);

    auto *infoRow = new QHBoxLayout;
    m_infoImage = new QLabel(m_pane);
    m_infoImage->setObjectName(QStringLiteral("imgInfo"));
    m_infoImage->setPixmap(VyxWizardControls::WizardPane::SymbolPicture(VyxWizardControls::pInfo));
    m_info = new QLabel(QStringLiteral("Diese Benutzergruppe kann nicht bearbeitet werden."), m_pane);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    infoRow->addWidget(m_infoImage);
    infoRow->addWidget(m_info, 1);
    m_cancel = new Button(QStringLiteral("&Schließen"), m_pane);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    m_cancel->setCancel(true);
    infoRow->addWidget(m_cancel);
    page->addLayout(infoRow);

    connect(m_gruppe, &platform::ui::CaptionEdit::Change, this, &frmRechte::sevUserGruppe_Change);
    connect(m_rechte, &platform::ui::DataGrid::OnCheckBoxChange, this, &frmRechte::sevRechte_OnCheckBoxChange);
    connect(m_rechte, &platform::ui::DataGrid::KeyDown, this, &frmRechte::sevRechte_KeyDown);
    connect(m_new, &Button::clicked, this, &frmRechte::cmdNew_Click);
    connect(m_delete, &Button::clicked, this, &frmRechte::cmdDelete_Click);
    connect(m_cancel, &Button::clicked, this, &frmRechte::cmdCancel_Click);

    resize(platform::ui::TwipsToPixels(QSize(7500, 7200)));
    platform::ui::PrepareModalDialog(this, parent);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

frmRechte::~frmRechte()
{
    if (m_rsGruppe) {
        try {
            m_rsGruppe->Close();
        } catch (const platform::Error &) {
        }
    }
}

void frmRechte::Form_Load()
{
    DialogLook::ApplyColors(m_pane, {m_gruppe}, {m_new, m_delete, m_cancel}, {m_info});
    if (gColor)
        gColor->SetSevDataGridColor(m_rechte);
    m_rsGruppe = std::make_shared<ado::Recordset>();
    m_rsGruppe->setCursorLocation(ado::adUseClient);
    m_rsGruppe->setLockType(ado::adLockOptimistic);
    m_rsGruppe->setCursorType(ado::adOpenDynamic);
    m_rsGruppe->setActiveConnection(gConnection);
    LoadUserGruppen(QString());
}

void frmRechte::LoadUserGruppen(const QString &name)
{
    ado::Recordset rs;
    try {
        m_fillingList = true;
        m_gruppe->ClearList();
        m_gruppe->setText(QString());
        rs.setCursorLocation(ado::adUseClient);
        rs.Open(QStringLiteral("SELECT Bezeichnung FROM tbRechte ORDER BY Bezeichnung ASC;"), gConnection,
                ado::adOpenStatic, ado::adLockReadOnly);
        while (!rs.Eof()) {
            const ado::Variant value = rs.Fields(0).Value();
            m_gruppe->AddItem(value.isNull() ? QString() : value.toString());
            rs.MoveNext();
        }
        rs.Close();
        if (m_gruppe->ListCount() > 0)
            m_gruppe->setListIndex(0);
        if (!name.trimmed().isEmpty()) {
            const int index = m_gruppe->FindItem(name);
            if (index >= 0)
                m_gruppe->setListIndex(index);
        }
        m_fillingList = false;
    } catch (const platform::Error &e) {
        m_fillingList = false;
        try {
            rs.Close();
        } catch (const platform::Error &) {
        }
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmRechte.LoadUserGruppen"));
    }
    // The window always shows the rights of the group in the field.
    LoadRechte(m_gruppe->text());
}

void frmRechte::sevUserGruppe_Change()
{
    if (!m_fillingList)
        LoadRechte(m_gruppe->text());
}

void frmRechte::LoadRechte(const QString &gruppe)
{
    try {
        if (m_rsGruppe->State() == ado::adStateOpen)
            m_rsGruppe->Close();
        m_isLoading = true;
        m_gruppeName = gruppe;
        m_rechte->Clear(true);
        m_rechte->AddColumn(QStringLiteral("Name"))->setLocked(true);
        m_rsGruppe->Open(QStringLiteral("SELECT * FROM tbRechte WHERE Bezeichnung=?;"), {gruppe});
        if (!m_rsGruppe->Eof()) {
            for (const ado::Field &field : m_rsGruppe->Fields()) {
                if (field.Name() == QLatin1String("Bezeichnung"))
                    continue;
                const ado::Variant value = field.Value();
                platform::ui::GridRow *row =
                    m_rechte->AddRow(mdlDezuzorurodu50::GetRechtBeschreibung(field.Name()), 0, QString(), field.Name());
                // A right without a value shows as not granted, as the sign-in reads it.
                row->setChecked(!value.isNull() && !value.isEmpty() && value.toBool());
            }
        }
        if (platform::ui::GridColumn *column = m_rechte->Column(QStringLiteral("Name")))
            column->FillWidth();
        if (m_rechte->rowCount() > 0)
            m_rechte->setRow(1);
        m_readOnly = Rechte::IsAdministratorGruppe(gruppe);
        m_info->setVisible(m_readOnly);
        m_infoImage->setVisible(m_readOnly);
        m_delete->setEnabled(!m_readOnly);
        m_isLoading = false;
    } catch (const platform::Error &e) {
        m_isLoading = false;
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmRechte.LoadRechte"));
    }
}

void frmRechte::sevRechte_OnCheckBoxChange(int row, bool newValue, bool &cancel)
{
    if (m_isLoading)
        return;
    if (m_readOnly) {
        cancel = true;
        return;
    }
    try {
        const QString column = m_rechte->Row(row)->key();
        m_rsGruppe->Fields(column) = newValue;
        m_rsGruppe->Update();
        mdlDezuzorurodu50::AddProtokoll(Modul, QStringLiteral("Rechteänderung der Benutzergruppe"),
                                        QStringLiteral("Das Benutzerrecht ") + column
                                            + QStringLiteral(" der Benutzergruppe ") + m_gruppeName
                                            + QStringLiteral(" wurde verändert"));
    } catch (const platform::Error &e) {
        try {
            if (m_rsGruppe->EditMode() != ado::adEditNone)
                m_rsGruppe->CancelUpdate();
        } catch (const platform::Error &) {
        }
        // The box keeps the value that is stored.
        cancel = true;
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmRechte.sevRechte_OnCheckBoxChange"));
    }
}

void frmRechte::sevRechte_KeyDown(int &keyCode, int &shift)
{
    if (keyCode != platform::ui::Vk::Space)
        return;
    try {
        if (m_rechte->row() > 0) {
            platform::ui::GridRow *row = m_rechte->Row(m_rechte->row());
            row->setChecked(!row->checked());
        }
    } catch (const platform::Error &) {
    }
    keyCode = 0;
    shift = 0;
}

void frmRechte::cmdNew_Click()
{
    try {
        gInputBox.bOK = false;
        gInputBox.InputType = 0;
        gInputBox.Value = QString();
        gInputBox.Caption = QStringLiteral("Benutzergruppe");
        gInputBox.Title = QStringLiteral("Neue Benutzergruppe...");
        gInputBox.Description =
            QStringLiteral("Geben Sie den Namen für die neue Benutzergruppe ein und klicken Sie auf 'OK'.");
        gInputBox.FieldCaption = QStringLiteral("Bezeichnung");
        frmInputBox input(this);
        input.exec();
        if (!gInputBox.bOK)
            return;
        const QString name = gInputBox.Value.toString().trimmed().left(MaxGruppeLength);
        const auto existing = gConnection->Execute(
            QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbRechte WHERE Bezeichnung=?;"), {name});
        if (existing && existing->Fields(0).Value().toLongLong() > 0) {
            platform::ui::MsgBox(QStringLiteral("Diese Benutzergruppe ist bereits im System vorhanden."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
        } else {
            gConnection->Execute(QStringLiteral("INSERT INTO tbRechte (Bezeichnung) VALUES (?);"), {name});
            mdlDezuzorurodu50::AddProtokoll(Modul, QStringLiteral("Benutzergruppe wurde hinzugefügt"),
                                            QStringLiteral("Die Benutzergruppe ") + name
                                                + QStringLiteral(" wurde hinzugefügt"));
        }
        LoadUserGruppen(name);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmRechte.cmdNew_Click"));
    }
}

void frmRechte::cmdDelete_Click()
{
    // The button is off for the administrators' group; a call from code must not get past it.
    if (m_readOnly)
        return;
    try {
        const QString gruppe = m_gruppe->text();
        if (platform::ui::MsgBox(QStringLiteral("Möchten Sie die Benutzergruppe '") + gruppe
                                     + QStringLiteral("' wirklich löschen?"),
                                 platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
                                 QStringLiteral("Löschen..."))
            == platform::ui::vbNo)
            return;
        const auto count = gConnection->Execute(
            QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbPersonal WHERE UserGruppe=?;"), {gruppe});
        const qint64 anzahl = count ? count->Fields(QStringLiteral("Anzahl")).Value().toLongLong() : 0;
        if (anzahl == 1) {
            platform::ui::MsgBox(QStringLiteral("Diese Benutzergruppe kann nicht gelöscht werden, da sich noch 1 "
                                                "Mitarbeiter in dieser Gruppe befindet."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
            return;
        }
        if (anzahl > 1) {
            platform::ui::MsgBox(QStringLiteral("Diese Benutzergruppe kann nicht gelöscht werden, da sich noch ")
                                     + QString::number(anzahl)
                                     + QStringLiteral(" Mitarbeiter in dieser Gruppe befinden."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
            return;
        }
        m_rsGruppe->Delete();
        mdlDezuzorurodu50::AddProtokoll(Modul, QStringLiteral("Benutergruppe wurde gelöscht"),
                                        QStringLiteral("Die Benutzergruppe ") + gruppe
                                            + QStringLiteral(" wurde aus dem System gelöscht"));
        LoadUserGruppen(QString());
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmRechte.cmdDelete_Click"));
    }
}

void frmRechte::cmdCancel_Click()
{
    accept();
}
