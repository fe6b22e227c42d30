/*
 * Lets a second staff member lend one missing right to the action at hand. Request and answer
 * travel through the global gRechteTemp: caption, right and the member to leave out go in before
 * the dialog loads, the granting member and bOK come out when it closes, so one request must end
 * before the next begins. The OK button and Enter in the PIN field both lead to LoginUser, the
 * only place that sets bOK to true. LoadPersonal opens the member list as one recordset shared
 * with the grid, and Form_QueryUnload closes it.
 */
#include "frmRechteTemp.h"

#include "common/Anmeldung.h"
#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ShellRoutines.h"
#include "startup/StartupSupport.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <FormEvents.h>
#include <Recordset.h>
#include <SystemSeam.h>
#include <Variant.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString LoginTitle = QStringLiteral("Anmeldung...");
const QString RechteTitle = QStringLiteral("Systemrechte...");
const QString Source = QStringLiteral("frmRechteTemp");

void showLoginError(const QString &text, const QString &title)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbCritical, title);
}

} // namespace

void SetRechteTempUser()
{
    // Cleared first, so that a return below, with no user row open, does not leave the member of
    // an earlier grant standing here.
    gRechteTemp.PersonalNr = 0;
    gRechteTemp.LoginName.clear();
    try {
        if (!gUser || gUser->State() != ado::adStateOpen || gUser->Eof() || gUser->Bof())
            return;
        const ado::Variant nr = gUser->Fields(QStringLiteral("PersonalNr")).Value();
        gRechteTemp.PersonalNr = nr.isNull() ? 0 : nr.toInt();
        gRechteTemp.LoginName = mdlDezuzorurodu50::GetFieldValue(gUser->Fields(QStringLiteral("LoginName"))).toString();
    } catch (const platform::Error &) {
        // Without a readable user row nobody is named; the grant dialog then lists everyone.
    }
}

// The caller's PersonalNr is left as it is, because LoadPersonal takes it as the member to
// exclude. The result of exec() is not looked at: bOK alone tells grant from refusal, so it starts
// as false and a true from an earlier request cannot count.
bool RequestRechteTemp(const QString &rechtName, const QString &caption, QWidget *owner)
{
    gRechteTemp.Caption = caption;
    gRechteTemp.RechtName = rechtName;
    gRechteTemp.bOK = false;
    frmRechteTemp dialog(owner ? owner->window() : nullptr);
    dialog.Form_Load();
    dialog.exec();
    return gRechteTemp.bOK;
}

// After a refusal gRechteTemp still names the signed-in user, because LoginUser writes the
// granting member only together with a grant.
bool CheckRecht(Rechte::Index recht, const QString &caption, QWidget *owner)
{
    SetRechteTempUser();
    // An index outside 0 to Count - 1 counts as a missing right; the range is tested first so that
    // it never reaches the array.
    if (recht >= 0 && recht < Rechte::Count && gRechte[std::size_t(recht)])
        return true;
    return RequestRechteTemp(Rechte::ColumnName(recht), caption, owner);
}

frmRechteTemp::frmRechteTemp(QWidget *parent)
    : QDialog(parent)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmRechteTemp"));
    setWindowTitle(QStringLiteral("Fehlendes Systemrecht"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pane = new VyxWizardControls::WizardPane(this);
    m_pane->setObjectName(QStringLiteral("wizPane"));
    m_pane->setShowHeader(true);
    m_pane->setHeaderTitle(QStringLiteral("Fehlende Systemrechte..."));
    m_pane->setHeaderDescription(QStringLiteral(
        "Sie haben nicht die benötigten Rechte um diese Aktion auszuführen. Sie können das benötigte Recht "
        "für diese Aktion durch einen anderen Mitarbieter temporär heraufstufen lassen."));
    outer->addWidget(m_pane);

    auto *page = new QHBoxLayout(m_pane);
    page->setContentsMargins(8, 8, 8, 8);
    m_users = Anmeldung::NewUserList(m_pane);
    m_users->setMinimumSize(220, 260);
    page->addWidget(m_users, 1);

    auto *right = new QVBoxLayout;
    m_loginInfo = new QLabel(QStringLiteral("Anmeldeinformationen: Wählen Sie Ihren Benutzernamen aus der Liste aus "
                                            "und geben Sie Ihr persönliches Kennwort ein."),
                             m_pane);
    m_loginInfo->setObjectName(QStringLiteral("lblLoginInfo"));
    m_loginInfo->setWordWrap(true);
    right->addWidget(m_loginInfo);
    m_pin = Anmeldung::NewPinField(m_pane);
    right->addWidget(m_pin);

    auto *pad = new QGridLayout;
    Anmeldung::AddNumberKeys(*pad, m_pane, QSize(0, 36), [this](int digit) { cmdNumber_Click(digit); });
    m_clear = new Button(QStringLiteral("C"), m_pane);
    m_clear->setObjectName(QStringLiteral("cmdClear"));
    m_clear->setAutoDefault(false);
    // The key takes no focus, so the caret stays in the PIN field; cmdClear_Click relies on this
    // and does not set the focus itself.
    m_clear->setFocusPolicy(Qt::NoFocus);
    pad->addWidget(m_clear, 3, 1, 1, 2);
    right->addLayout(pad);
    right->addStretch(1);
    page->addLayout(right, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 8);
    buttons->addStretch(1);
    m_ok = new Button(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new Button(QStringLiteral("A&bbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    m_cancel->setCancel(true);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);

    connect(m_ok, &Button::clicked, this, &frmRechteTemp::cmdOK_Click);
    connect(m_cancel, &Button::clicked, this, &frmRechteTemp::cmdCancel_Click);
    connect(m_clear, &Button::clicked, this, &frmRechteTemp::cmdClear_Click);
    connect(m_pin, &platform::ui::CaptionEdit::KeyPress, this, &frmRechteTemp::sevPIN_KeyPress);
    connect(m_pin, &platform::ui::CaptionEdit::KeyDown, this, &frmRechteTemp::sevPIN_KeyDown);
    connect(m_users, &platform::ui::DataGrid::RowChange, this, &frmRechteTemp::sevUsers_RowChange);
    connect(new platform::ui::FormEvents(this), &platform::ui::FormEvents::Activate, this,
            &frmRechteTemp::Form_Activate);

    resize(520, 420);
    platform::ui::PrepareModalDialog(this, nullptr);
    // A grant ends by OK or Cancel only: no close box.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    mdlDezuzorurodu50::CentreOnScreen(this);
}

// Covers a dialog that is destroyed without having passed through done(). The grid still exists
// here, since Qt deletes the child widgets only after this body has run.
frmRechteTemp::~frmRechteTemp()
{
    Form_QueryUnload();
}

void frmRechteTemp::Form_Load()
{
    DialogLook::ApplyColors(m_pane, {m_pin}, {m_cancel, m_ok, m_clear}, {m_loginInfo});
    if (gColor) {
        for (QWidget *key : platform::ui::ControlArray(this, QStringLiteral("cmdNumber"))) {
            if (auto *button = qobject_cast<platform::ui::Button *>(key))
                button->setBackColor(gColor->PanelBackColor());
        }
        gColor->SetSevDataGridColor(m_users);
    }
    m_pane->setHeaderTitle(gRechteTemp.Caption);
    LoadPersonal();
}

void frmRechteTemp::LoadPersonal()
{
    platform::ui::SetMousePointer(platform::ui::Pointer::Hourglass);
    try {
        if (m_rsUsers)
            m_rsUsers->Close();
        m_rsUsers = std::make_shared<ado::Recordset>();
        m_rsUsers->setCursorLocation(ado::adUseClient);
        // The columns serve more than the list: Anmeldung::Check works on this same recordset, and
        // LoginUser reads the granting member's name and number from it. With 7 as PersonalNr the
        // row of member 7 is left out.
        m_rsUsers->Open(QStringLiteral("SELECT PersonalNr, LoginName, UserGruppe, PIN FROM tbPersonal "
                                       "WHERE (IsGesperrt=0) AND (PersonalNr<>?) ORDER BY LoginName ASC;"),
                        gConnection, ado::adOpenStatic, ado::adLockReadOnly, {gRechteTemp.PersonalNr});
        Anmeldung::BindUserList(*m_users, m_rsUsers);
        platform::ui::SetMousePointer(platform::ui::Pointer::Default);
    } catch (const platform::Error &e) {
        // Reset before the message, which would otherwise wait under the hourglass.
        platform::ui::SetMousePointer(platform::ui::Pointer::Default);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmRechteTemp_LoadPersonal"));
    }
}

void frmRechteTemp::Form_Activate()
{
    try {
        repaint();
        m_pin->SetFocus();
        // The pointer rests on OK, so a touch user confirms without searching for it.
        const QPoint centre = platform::ui::CentreOf(m_ok);
        mdlDezuzorurodu50::SetMousePos(0, centre.x(), centre.y());
    } catch (const platform::Error &) {
    }
}

void frmRechteTemp::resetPin()
{
    m_pin->setText(QString());
    m_pin->SetFocus();
}

// Works in two stages: Anmeldung::Check decides whether the entry signs a member in, then the
// rights row it returns must hold the wanted right. A refusal at either stage shows its message,
// empties the PIN field and keeps the dialog open.
void frmRechteTemp::LoginUser(const QString &entry)
{
    try {
        if (!m_rsUsers)
            throw platform::Error(3704, Source, QStringLiteral("Die Benutzerliste ist nicht geöffnet."));
        // Check can move the recordset through this callback, as a login barcode may name a member
        // other than the selected one. The name and number read further down come from the row
        // that is current then.
        const Anmeldung::Outcome outcome
            = Anmeldung::Check(*m_rsUsers, entry, [this](long row) { m_rsUsers->moveTo(row); });
        if (outcome.refusal != Anmeldung::Refusal::None) {
            showLoginError(Anmeldung::RefusalText(outcome, QStringLiteral("Heraufstufung der Rechte nicht möglich.")),
                           LoginTitle);
            resetPin();
            return;
        }
        // Dereferenced only now that no refusal stands. The value is read before the row is
        // closed, and the row is closed before a message can keep it open.
        ado::Recordset &rsRechte = *outcome.rechte;
        const bool granted = rsRechte.Fields(gRechteTemp.RechtName).Value().toBool();
        rsRechte.Close();
        if (!granted) {
            showLoginError(QStringLiteral("Heraufstufung der Rechte nicht möglich.\r\n\r\n"
                                          "Diesen Benutzer fehlt das Systemrecht '")
                               + gRechteTemp.Caption + QLatin1Char('\''),
                           RechteTitle);
            resetPin();
            return;
        }
        // Written only once the right is proven. bOK follows both reads, so an error in either
        // leaves the request ungranted, and accept() comes last because it closes m_rsUsers by way
        // of done().
        gRechteTemp.LoginName
            = mdlDezuzorurodu50::GetFieldValue(m_rsUsers->Fields(QStringLiteral("LoginName"))).toString();
        gRechteTemp.PersonalNr = m_rsUsers->Fields(QStringLiteral("PersonalNr")).Value().toInt();
        gRechteTemp.bOK = true;
        accept();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmRechteTemp.LoginUser"));
    }
}

void frmRechteTemp::cmdOK_Click()
{
    LoginUser(m_pin->text());
}

void frmRechteTemp::cmdCancel_Click()
{
    gRechteTemp.bOK = false;
    // Called with its class name: a plain reject() would reach the override below, which calls
    // this method again without end.
    QDialog::reject();
}

// Qt calls reject() for the Escape key too; the detour makes that way out clear bOK as well.
void frmRechteTemp::reject()
{
    cmdCancel_Click();
}

void frmRechteTemp::cmdNumber_Click(int index)
{
    m_pin->setText(m_pin->text() + QString::number(index));
    m_pin->SetFocus();
    // With 12 in the field, key 3 gives 123 and the caret goes to position 3, so typing on the
    // keyboard continues behind it.
    m_pin->setSelStart(int(m_pin->text().size()));
}

void frmRechteTemp::cmdClear_Click()
{
    m_pin->setText(QString());
}

void frmRechteTemp::sevPIN_KeyPress(int &keyAscii)
{
    // LoginUser reports its own errors.
    if (Anmeldung::TakeEnter(keyAscii))
        LoginUser(m_pin->text());
}

void frmRechteTemp::sevPIN_KeyDown(int &keyCode, int &shift)
{
    Anmeldung::StepUserList(*m_users, keyCode, shift);
}

// A PIN belongs to one member: digits typed for the previous row must not be tried on the next.
void frmRechteTemp::sevUsers_RowChange(int)
{
    resetPin();
}

// accept() and reject() both pass through here, so the list is released on either way out.
void frmRechteTemp::done(int result)
{
    Form_QueryUnload();
    QDialog::done(result);
}

void frmRechteTemp::Form_QueryUnload()
{
    if (!m_rsUsers)
        return;
    try {
        // The grid lets go of the recordset before it is closed. The reset at the end runs after
        // an error as well and turns a second call, from the destructor, into a plain return.
        m_users->setDataSource(nullptr);
        m_rsUsers->Close();
    } catch (const platform::Error &) {
    }
    m_rsUsers.reset();
}
