#include "frmRechteTemp.h"

#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/ShellRoutines.h"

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
#include <KeyCodes.h>
#include <Recordset.h>
#include <SystemSeam.h>
#include <Variant.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString LoginTitle = QStringLiteral("Anmeldung...");
const QString RechteTitle = QStringLiteral("Systemrechte...");
const QString Source = QStringLiteral("frmRechteTemp");

QString textOf(const ado::Variant &value)
{
    return value.isNull() || value.isEmpty() ? QString() : value.toString();
}

void showLoginError(const QString &text, const QString &title)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbCritical, title);
}

} // namespace

void SetRechteTempUser()
{
    gRechteTemp.PersonalNr = 0;
    gRechteTemp.LoginName.clear();
    try {
        if (!gUser || gUser->State() != ado::adStateOpen || gUser->Eof() || gUser->Bof())
            return;
        const ado::Variant nr = gUser->Fields(QStringLiteral("PersonalNr")).Value();
        gRechteTemp.PersonalNr = nr.isNull() ? 0 : nr.toInt();
        gRechteTemp.LoginName = textOf(gUser->Fields(QStringLiteral("LoginName")).Value());
    } catch (const platform::Error &) {
        // Without a readable user row nobody is named; the grant dialog then lists everyone.
    }
}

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

bool CheckRecht(Rechte::Index recht, const QString &caption, QWidget *owner)
{
    SetRechteTempUser();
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
    m_users = new platform::ui::DataGrid(m_pane);
    m_users->setObjectName(QStringLiteral("sevUsers"));
    m_users->setCaption(QStringLiteral(" Registrierte Benutzer..."));
    m_users->setShowCaption(true);
    m_users->setColumnHeaders(false);
    m_users->setAllowEdit(false);
    m_users->setAllowDelete(false);
    m_users->setMinimumSize(220, 260);
    page->addWidget(m_users, 1);

    auto *right = new QVBoxLayout;
    m_loginInfo = new QLabel(QStringLiteral("Anmeldeinformationen: Wählen Sie Ihren Benutzernamen aus der Liste aus "
                                            "und geben Sie Ihr persönliches Kennwort ein."),
                             m_pane);
    m_loginInfo->setObjectName(QStringLiteral("lblLoginInfo"));
    m_loginInfo->setWordWrap(true);
    right->addWidget(m_loginInfo);
    m_pin = new platform::ui::CaptionEdit(m_pane);
    m_pin->setObjectName(QStringLiteral("sevPIN"));
    m_pin->setCaption(QStringLiteral(" Kennwort"));
    m_pin->setPasswordChar(QStringLiteral("*"));
    m_pin->setEnterMovesFocus(false);
    right->addWidget(m_pin);

    auto *pad = new QGridLayout;
    for (int digit = 0; digit <= 9; ++digit) {
        auto *key = new Button(QString::number(digit), m_pane);
        key->setObjectName(QStringLiteral("cmdNumber"));
        key->setAutoDefault(false);
        key->setFocusPolicy(Qt::NoFocus);
        key->setMinimumHeight(36);
        platform::ui::SetControlIndex(key, digit);
        connect(key, &Button::clicked, this, [this, digit] { cmdNumber_Click(digit); });
        if (digit == 0)
            pad->addWidget(key, 3, 0);
        else
            pad->addWidget(key, 2 - (digit - 1) / 3, (digit - 1) % 3);
    }
    m_clear = new Button(QStringLiteral("C"), m_pane);
    m_clear->setObjectName(QStringLiteral("cmdClear"));
    m_clear->setAutoDefault(false);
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
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

frmRechteTemp::~frmRechteTemp()
{
    Form_QueryUnload();
}

void frmRechteTemp::Form_Load()
{
    // Each colour on its own: a failing step leaves the next to run.
    if (gColor) {
        m_pane->setHeaderBackColor(gColor->TitleBackColor());
        m_pane->setForeColor(gColor->ForeColor());
        m_pane->setBackColor(gColor->PanelBackColor());
        for (platform::ui::Button *button : {m_cancel, m_ok, m_clear})
            button->setBackColor(gColor->PanelBackColor());
        for (QWidget *key : platform::ui::ControlArray(this, QStringLiteral("cmdNumber"))) {
            if (auto *button = qobject_cast<platform::ui::Button *>(key))
                button->setBackColor(gColor->PanelBackColor());
        }
        gColor->SetSevDataGridColor(m_users);
        gColor->SetSevEingabeColor(m_pin, 3, true);
        platform::ui::SetForeColor(m_loginInfo, gColor->ButtonForeColor());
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
        m_rsUsers->Open(QStringLiteral("SELECT PersonalNr, LoginName, UserGruppe, PIN FROM tbPersonal "
                                       "WHERE (IsGesperrt=0) AND (PersonalNr<>?) ORDER BY LoginName ASC;"),
                        gConnection, ado::adOpenStatic, ado::adLockReadOnly, {gRechteTemp.PersonalNr});
        m_users->Clear(true);
        m_users->setDataSource(m_rsUsers);
        for (int column = 1; column <= m_users->columnCount(); ++column) {
            platform::ui::GridColumn *gridColumn = m_users->Column(column);
            gridColumn->setVisible(gridColumn->key().compare(QStringLiteral("LoginName"), Qt::CaseInsensitive) == 0);
        }
        if (platform::ui::GridColumn *login = m_users->Column(QStringLiteral("LoginName")))
            login->FillWidth();
        m_users->setCaption(QStringLiteral(" Registrierte Benutzer..."));
        if (m_users->rowCount() > 0)
            m_users->setRow(1);
        platform::ui::SetMousePointer(platform::ui::Pointer::Default);
    } catch (const platform::Error &e) {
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

bool frmRechteTemp::moveToPersonalNr(const QString &number)
{
    bool ok = false;
    const qint64 wanted = number.toLongLong(&ok);
    if (!ok || !m_rsUsers)
        return false;
    const int column = m_rsUsers->Fields().indexOf(u"PersonalNr");
    for (long row = 0; row < m_rsUsers->RecordCount(); ++row) {
        const ado::Variant value = m_rsUsers->valueAt(row, column);
        if (!value.isNull() && value.toLongLong() == wanted) {
            m_rsUsers->moveTo(row);
            return true;
        }
    }
    return false;
}

void frmRechteTemp::LoginUser(const QString &entry)
{
    try {
        QString pin = entry;
        if (entry.startsWith(QLatin1String("USR"))) {
            const QStringList parts = QString(entry).remove(QStringLiteral("USR")).split(QLatin1Char('-'));
            if (parts.size() != 2) {
                showLoginError(QStringLiteral("Anmeldung am ") + gAppName
                                   + QStringLiteral(" nicht möglich. Fehlerhafter Anmeldebarcode."),
                               LoginTitle);
                resetPin();
                return;
            }
            if (!moveToPersonalNr(parts.at(0))) {
                showLoginError(QStringLiteral("Anmeldung am ") + gAppName
                                   + QStringLiteral(" nicht möglich. Benutzer wurde nicht gefunden."),
                               LoginTitle);
                resetPin();
                return;
            }
            pin = parts.at(1);
        }

        if (!m_rsUsers)
            throw platform::Error(3704, Source, QStringLiteral("Die Benutzerliste ist nicht geöffnet."));
        // The PIN is kept in the clear: the login barcode on the staff card carries it.
        if (pin != textOf(m_rsUsers->Fields(QStringLiteral("PIN")).Value())) {
            showLoginError(QStringLiteral("Heraufstufung der Rechte nicht möglich. Kennwort falsch."), LoginTitle);
            resetPin();
            return;
        }

        const ado::Variant gruppe = m_rsUsers->Fields(QStringLiteral("UserGruppe")).Value();
        // The whole group row is read and the right taken by name, so the right's name never
        // becomes part of the statement.
        ado::Recordset rsRechte;
        rsRechte.setCursorLocation(ado::adUseClient);
        rsRechte.Open(QStringLiteral("SELECT * FROM tbRechte WHERE Bezeichnung=?;"), gConnection, ado::adOpenStatic,
                      ado::adLockReadOnly, {gruppe});
        if (rsRechte.Eof()) {
            rsRechte.Close();
            showLoginError(QStringLiteral("Heraufstufung der Rechte nicht möglich.\r\n\r\n"
                                          "Die benötigten Rechte der Benutzergruppe '")
                               + textOf(gruppe) + QStringLiteral("' konnten nicht gefunden werden"),
                           LoginTitle);
            resetPin();
            return;
        }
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
        gRechteTemp.LoginName = textOf(m_rsUsers->Fields(QStringLiteral("LoginName")).Value());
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
    QDialog::reject();
}

void frmRechteTemp::reject()
{
    cmdCancel_Click();
}

void frmRechteTemp::cmdNumber_Click(int index)
{
    m_pin->setText(m_pin->text() + QString::number(index));
    m_pin->SetFocus();
    m_pin->setSelStart(int(m_pin->text().size()));
}

void frmRechteTemp::cmdClear_Click()
{
    m_pin->setText(QString());
}

void frmRechteTemp::sevPIN_KeyPress(int &keyAscii)
{
    if (keyAscii != platform::ui::Vk::Return)
        return;
    keyAscii = 0;
    try {
        LoginUser(m_pin->text());
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmRechteTemp_sevPIN_KeyPress"));
    }
}

void frmRechteTemp::sevPIN_KeyDown(int &keyCode, int &shift)
{
    if (keyCode != platform::ui::Vk::Down && keyCode != platform::ui::Vk::Up)
        return;
    try {
        if (keyCode == platform::ui::Vk::Down)
            m_users->MoveNext();
        else
            m_users->MovePrevious();
    } catch (const platform::Error &) {
        // At either end of the list the key just does nothing.
    }
    keyCode = 0;
    shift = 0;
}

void frmRechteTemp::sevUsers_RowChange(int)
{
    m_pin->setText(QString());
    m_pin->SetFocus();
}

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
        m_users->setDataSource(nullptr);
        m_rsUsers->Close();
    } catch (const platform::Error &) {
    }
    m_rsUsers.reset();
}
